// The console link's objects of one memory interface, and the memory
// interface as the link's model (ILinkModel over PellorIMemAPI).
#pragma once

#include <QBitArray>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "console/memapi/mem_documents.h"
#include "console/memapi/mem_lib_commands.h"
#include "console/memapi/mem_link_model.h"
#include "console/memapi/mem_sync_task.h"
#include "platform/memapi/mem_response_handler.h"

class PellorIMemAPI;
class CPellorLibInfoBase;
class CUserKeyFile;
class FirmVersionInfo;
class MemVersionInfo;
class TMeterObserverProxy;

// A console link response handler carried by the memory-API library's handler.
class TLinkHandlerBridge : public TResponseHandler_qarn3 {
public:
    TLinkHandlerBridge(IMemAPI* model, TLinkResponseHandler* inner);
    // s is the message from its sub-id (or byte-count) byte on, as the receive
    // dispatcher offers it; the four bytes before it belong to the same message.
    bool match(const unsigned char* s, int length) override;
    bool match(short element, short parameter, short channel) override;

    TLinkResponseHandler* Inner() const { return m_inner; }
    // On a successful reply the link sends the request that follows (see
    // ILinkModel::TNextRequest).
    void SetFollowUp(class TMemApiLinkModel* link) { m_followUp.store(link, std::memory_order_release); }

protected:
    void completing(long result) override;

private:
    void Complete();
    TLinkResponseHandler* m_inner;
    std::atomic<class TMemApiLinkModel*> m_followUp {nullptr};
};

class TMemApiLinkModel : public ILinkModel {
public:
    explicit TMemApiLinkModel(PellorIMemAPI* owner) : m_owner(owner) { }

    int elementCount() override;
    int paramCount(int element) override;
    int channelCount(int element) override;
    int value(int element, int parameter, int channel, long* err = nullptr) override;
    long setValue(int element, int parameter, int channel, int value, unsigned mask, bool send) override;
    long sendParamChange(int element, int parameter, int channel, uint32_t value) override;
    bool selChLink() override;
    bool setProceduresEnabled(bool on) override;
    QString translateErrorCode(long code) override;
    uint8_t deviceNumber() override;
    bool connected() override;
    quint32 onlineState() override;
    void setOnlineState(quint32 state) override;
    QWidget* dialogParent() override;
    long sendMIDI(const uint8_t* bytes, int length) override;
    long sendMIDIWithoutWaiting(const uint8_t* bytes, int length) override;
    long waitReply(TLinkResponseHandler* handler, const uint8_t* msg, int length, int timeoutMs) override;
    long waitReplyThen(TLinkResponseHandler* handler, const uint8_t* msg, int length, int timeoutMs,
                       const TNextRequest& next) override;
    void dropNextRequest() override;
    void abortReply(long code) override;
    // On the thread that matched the reply of `done` (under its lock): sends
    // the request that follows it.
    void SendNextRequest(TLinkHandlerBridge* done);
    long libInfo(int library, TMemLibCounts_qarn3* counts) override;
    long readLibData(bool raw, int library, int entry, QByteArray* out) override;
    long entryBuffer(int library, int entry, QByteArray* out) override;
    long writeLibData(int library, int entry, const void* data, int length, int flag) override;
    long checkLibData(int library, int entry, const void* data, int length) override;
    void alertNotifications() override;
    void lockModel(bool on) override;
    QString codeString(int element, int source) override;
    long setCodeString(int element, const QString& code, int destination) override;
    bool codesMatch() override;

private:
    PellorIMemAPI* m_owner;
    // The memory interface offers replies to one handler at a time: waits of
    // the synchronisation task and of library commands take turns.
    // The turn stays with the waiting thread while the request that follows
    // its wait is pending (m_turnKeeper).
    QMutex m_waitMutex;
    QMutex m_bridgeMutex;
    TLinkHandlerBridge* m_bridge = nullptr;
    // The request that follows the one waited for now: its handler's bridge
    // and message, and whether the matching thread sent it.
    QMutex m_nextMutex;
    std::unique_ptr<TLinkHandlerBridge> m_next;
    std::vector<uint8_t> m_nextMsg;
    const std::atomic<bool>* m_nextCancelled = nullptr;
    bool m_nextSent = false;
    std::atomic<Qt::HANDLE> m_turnKeeper {nullptr}; // the thread that kept the turn
    void TakeTurn();
    void EndTurn();
    long Wait(TLinkHandlerBridge* bridge, bool sent, const uint8_t* msg, int length, int timeoutMs);
    std::unique_ptr<TLinkHandlerBridge> TakeNext(TLinkResponseHandler* handler, bool* sent);
};

// The editor document's neighbours in the memory interface and the host
// bridge: selections, preferences, window list, console model.
class TMemApiDocumentHost : public IEditorDocumentHost {
public:
    explicit TMemApiDocumentHost(PellorIMemAPI* owner) : m(owner) { }
    int currentEffectRack() override;
    void setCurrentEffectRack(int rack) override;
    bool hasPreferences() override;
    long savePreferences(QDataStream& s, int flag) override;
    long loadPreferences(QDataStream& s, int flag) override;
    long checkPreferences(QDataStream& s, int flag) override;
    bool hasClientServices() override;
    long saveWindows(QDataStream& s) override;
    long loadWindows(QDataStream& s) override;
    long checkWindows(QDataStream& s) override;
    int consoleModel() override;
    void setConsoleModel(int model) override;
    int preferredConsoleModel() override;
    void reassociatePort() override;

private:
    PellorIMemAPI* m;
};

// Library commands that wait for the console's answer are sent from a thread
// of their own, so that the model mutex is never held while waiting.
class TLinkCommandQueue : public QThread {
public:
    TLinkCommandQueue();
    ~TLinkCommandQueue() override;
    void Post(std::function<void()> job);
    void Stop();
    // Waits until every posted job ran (tests).
    void Drain();

protected:
    void run() override;

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_jobs;
    bool m_stop = false;
    bool m_busy = false;
};

class TLinkState {
public:
    explicit TLinkState(PellorIMemAPI* owner);
    ~TLinkState();

    PellorIMemAPI* owner;
    TMemApiLinkModel link;
    TSyncRunner sync;
    TLinkCommandQueue commands;
    FirmVersionInfo* firm = nullptr;
    MemVersionInfo* version = nullptr;
    TMeterObserverProxy* meters = nullptr;
    int meterUsers = 0;
    CUserKeyFile* userKeyFile = nullptr;
    bool commandMapHeld = false;
    // Selective reception: library -> entries, to fetch and to send.
    QMap<int, QBitArray> receiveSet, uploadSet;
    QTimer* selectiveTimer = nullptr;
    // Selections handed to the synchronisation window, by token.
    QMap<unsigned, TSyncSelection> selections;
    unsigned nextToken = 1;
    // Library info objects by key (library << 16) + entry * 4 + access.
    QMap<int, CPellorLibInfoBase*> infos;

    void ClearLibraryObjects();
    void Mark(bool upload, int library, int entry);
};
