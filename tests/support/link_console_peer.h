// A console peer for the console link's tests: an in-memory model that
// answers ILinkModel, and the console's side of the bulk protocol (parameter
// requests, bulk dump requests and dumps, acknowledgements, "LibExist",
// "LibClr__"), with faults to inject: silence, lost blocks, late replies and
// bad checksums. Replies travel on a delivery thread of their own, as the
// host's event thread carries them in the editor.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "console/memapi/mem_link_model.h"

// What the console holds: values and the data of items and entries.
struct TLinkStore {
    std::map<uint32_t, int> values;                  // key element << 20 | parameter << 10 | channel
    std::map<int, std::map<int, QByteArray>> blocks; // library / block number -> item or entry -> data

    static uint32_t Key(int e, int p, int c) { return (uint32_t(e) << 20) | (uint32_t(p & 0x3FF) << 10) | uint32_t(c & 0x3FF); }
    int Value(int e, int p, int c) const;
    bool operator==(const TLinkStore& o) const { return values == o.values && blocks == o.blocks; }
};

// Faults the console peer injects.
struct TLinkFaults {
    bool silent = false;          // answers nothing at all
    int loseBlocks = 0;           // the next n bulk blocks it sends are lost
    int loseBlockIndex = -1;      // only the block with this index is lost (-1: any)
    int badChecksums = 0;         // the next n blocks it sends carry a wrong checksum
    int lateMs = 0;               // every reply is delivered this late
    int dropAcks = 0;             // the next n acknowledgements of received blocks are lost
    int cancelAfterMessages = -1; // calls onMessage hook after this many messages (-1 off)
};

class TLinkTestModel;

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

class TLinkConsolePeer {
public:
    explicit TLinkConsolePeer(TLinkTestModel* model);
    ~TLinkConsolePeer();

    TLinkStore console;
    TLinkFaults faults;
    // Libraries the console knows: counts used for "LibExist" answers.
    std::map<int, int> lastEntry;

    // A message the editor sent.
    void Receive(const uint8_t* msg, int length);
    int MessagesReceived();
    int BlocksSent();
    int RequestsReceived(char letter);
    // Waits until every queued reply is delivered.
    void Drain();

    std::function<void(int messages)> onMessage;
    // Replies are delivered at once, on the sending thread (benchmarks: no
    // thread hand-over in the measured time). Faults with delays are ignored then.
    bool inlineReplies = false;

private:
    void Queue(std::vector<uint8_t> msg, bool param = false, int e = 0, int p = 0, int c = 0);
    void DeliveryLoop();
    void SendDump(char letter, int item);
    void HandleBlock(const uint8_t* msg, int length);

    TLinkTestModel* m_model;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    struct Pending {
        std::chrono::steady_clock::time_point due;
        std::vector<uint8_t> msg;
        bool param;
        int e, p, c;
    };
    std::deque<Pending> m_queue;
    bool m_stop = false;
    bool m_busy = false;
    int m_messages = 0;
    int m_blocksSent = 0;
    std::map<char, int> m_requests;
    // Reassembly of a dump the editor sends.
    std::vector<uint8_t> m_incoming;
    bool FastSync() const { return console.Value(460, 1, 0) != 0; }
public:
    TLinkTestCodec* codec = nullptr; // the console's side of Fast Sync (null: raw blocks)
private:
    std::thread m_thread;
};

// An in-memory model over TLinkStore that answers the console link.
class TLinkTestModel : public ILinkModel {
public:
    TLinkTestModel();
    ~TLinkTestModel() override;

    TLinkStore store;
    std::map<int, TMemLibCounts_qarn3> libCounts;
    int params = 2;   // parameters of every element
    int channels = 2; // channels of every element
    bool isConnected = true;
    bool link = false;
    bool procedures = true;
    std::map<int, QString> codes; // source -> code of element 413
    TLinkConsolePeer* peer = nullptr;
    std::vector<std::vector<uint8_t>> sent; // every message sent, in order
    int writeFailures = 0;                 // the next n writes of library data fail with -3
    std::function<void(int library, int entry)> onRead; // called before every read of library data
    // The memory interface's send pacing: at most 48 sends closer than 30 ms
    // to each other pass before a pause of 30 ms.
    bool pacing = false;
    int pacingPauses = 0;

    // Incoming message from the console peer: offered to the waiting handler.
    void Deliver(const uint8_t* msg, int length);
    void DeliverParam(int e, int p, int c, int value);

    int elementCount() override { return 530; }
    int paramCount(int) override { return params; }
    int channelCount(int) override { return channels; }
    int value(int e, int p, int c, long* err = nullptr) override;
    long setValue(int e, int p, int c, int v, unsigned mask, bool send) override;
    long sendParamChange(int e, int p, int c, uint32_t v) override;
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
    QString codeString(int element, int source) override;
    long setCodeString(int element, const QString& code, int destination) override;
    bool codesMatch() override;

    int ReplyWaits();

private:
    std::recursive_mutex m_data;
    std::mutex m_handlerMutex;
    TLinkResponseHandler* m_handler = nullptr;
    int m_waits = 0;
    std::chrono::steady_clock::time_point m_lastSend{};
    bool m_sendClockStarted = false;
    int m_sendCounter = 0;
};
