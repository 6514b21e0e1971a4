// The one fake model of the console link's tests: an in-memory ILinkModel
// over a TLinkStore. What it sends goes to the console simulator attached to
// it; what the simulator says comes back through Deliver(): parameter changes
// are stored and offered to the waiting handler's parameter match, every other
// message to its byte match, as the memory interface does.
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "console/memapi/mem_link_model.h"
#include "console/model/mem_element_index.h"
#include "tests/support/link_store.h"

class ConsoleSimulator;

// A small run-length codec standing in for the host's compression service:
// pairs of (count 1..255, byte). Code "RLE1".
class TLinkTestCodec : public ILinkCompression {
public:
    long MaxCompressedSize(unsigned long inLength, unsigned long* outLength) override;
    long CodecId(char code[4]) override;
    long Compress(const uint8_t* src, unsigned long length, uint8_t* dst, unsigned long* dstLength) override;
    long Decompress(const uint8_t* src, unsigned long length, uint8_t* dst, unsigned long* dstLength) override;
    static uint32_t Code() { return (uint32_t('R') << 24) | (uint32_t('L') << 16) | (uint32_t('E') << 8) | '1'; }
    int compressed = 0, decompressed = 0;
};

class TLinkTestModel : public ILinkModel {
public:
    TLinkTestModel();
    ~TLinkTestModel() override;

    // Joins the model to a console simulator: the model's sends reach it, and
    // its replies come back through Deliver() on the simulator's delivery
    // thread (threaded) or at once on the sending thread. Detached by
    // Detach() or the model's destruction.
    void Attach(ConsoleSimulator& console, bool threaded = true);
    void Detach();

    TLinkStore store;
    std::map<int, TMemLibCounts_qarn3> libCounts;
    int params = 2; // parameters of every element
    int channels = 2; // channels of every element
    bool isConnected = true;
    bool link = false;
    bool procedures = true;
    std::map<int, QString> codes; // source -> code of element 413
    std::vector<std::vector<uint8_t>> sent; // every message sent, in order
    int writeFailures = 0; // the next n writes of library data fail with -3
    std::function<void(int library, int entry)> onRead; // called before every read of library data
    // The memory interface's send pacing: at most 48 sends closer than 30 ms
    // to each other pass before a pause of 30 ms.
    bool pacing = false;
    int pacingPauses = 0;
    int heldBack = 0; // sends without waiting that a due pause held back

    // A message from the console: a parameter change is stored and offered to
    // the waiting handler's parameter match, any other message to its byte match.
    void Deliver(const uint8_t* msg, int length);

    int elementCount() override { return ElemIdx::kElementCount; }
    int paramCount(int) override { return params; }
    int channelCount(int) override { return channels; }
    int value(int e, int p, int c, long* err = nullptr) override;
    long setValue(int e, int p, int c, int v, unsigned mask, bool send) override;
    long sendParamChange(int e, int p, int c, uint32_t v) override;
    // With pacing, kSendWouldWait (nothing sent) when the send would pause.
    long sendMIDIWithoutWaiting(const uint8_t* bytes, int length) override;
    bool selChLink() override { return link; }
    bool setProceduresEnabled(bool on) override;
    QString translateErrorCode(long code) override { return QStringLiteral("Error (%1)").arg(code); }
    uint8_t deviceNumber() override { return 0; }
    bool connected() override { return isConnected; }
    quint32 online = 3;
    quint32 onlineState() override { return online; }
    void setOnlineState(quint32 state) override { online = state; }
    QWidget* dialogParent() override { return nullptr; }
    long sendMIDI(const uint8_t* bytes, int length) override;
    long waitReply(TLinkResponseHandler* handler, const uint8_t* msg, int length, int timeoutMs) override;
    void abortReply(long code) override;
    long libInfo(int library, TMemLibCounts_qarn3* counts) override;
    long readLibData(bool raw, int library, int entry, QByteArray* out) override;
    long entryBuffer(int library, int entry, QByteArray* out) override;
    long writeLibData(int library, int entry, const void* data, int length, int flag) override;
    long checkLibData(int, int, const void*, int) override { return 0; }
    QString codeString(int element, int source) override;
    long setCodeString(int element, const QString& code, int destination) override;
    bool codesMatch() override;

    int ReplyWaits();

private:
    std::recursive_mutex m_data;
    std::mutex m_handlerMutex;
    TLinkResponseHandler* m_handler = nullptr;
    ConsoleSimulator* m_console = nullptr;
    int m_waits = 0;
    std::chrono::steady_clock::time_point m_lastSend {};
    bool m_sendClockStarted = false;
    int m_sendCounter = 0;
};
