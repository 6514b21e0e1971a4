// The console link's view of the model: the operations that documents, the
// synchronisation task, the response handlers and the incoming library
// commands call on the memory interface. The memory interface answers it
// through TMemApiLinkModel (mem_link_memapi.h); tests answer it with a small
// in-memory model and a console peer of their own.
//
// Reply waiting: a sender builds a TLinkResponseHandler, and waitReply()
// installs it so that every incoming message is offered to it, sends the
// message, and blocks until the handler completes or the time runs out
// (kResultTimeout). The sender owns the handler and deletes it after the wait.
#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <cstdint>

class QWidget;

#include "platform/memapi/memapi_types.h"
#include "platform/sdk/result_codes.h"

inline bool IsLinkCancel(long r) { return r == kResultCancelled || r == kResultUserCancel; }

// Base of the response handlers: the reply matching is the subclass's, the
// completion and the waiting are here. Matching runs on the thread that
// delivers incoming messages, the wait on the sender's thread.
class TLinkResponseHandler {
public:
    virtual ~TLinkResponseHandler() = default;

    // A whole received message, F0 included (length counts every byte). True
    // when the handler took it.
    virtual bool matchMessage(const uint8_t* msg, int length) { return false; }
    // A received parameter change.
    virtual bool matchParam(short element, short parameter, short channel) { return false; }

    // Completes the wait with a result (the first completion wins).
    void msgReceived(long result);
    // Blocks until completed or timeoutMs pass; kResultTimeout then.
    long waitCompleted(int timeoutMs);
    bool completed();
    // Makes the handler ready for another wait.
    void reset();

private:
    QMutex m_mutex;
    QWaitCondition m_done;
    bool m_completed = false;
    long m_result = kResultTimeout;
};

// Sets the host's progress text and advances the progress (the synchronisation task).
class ILinkProgressSink {
public:
    virtual ~ILinkProgressSink() = default;
    virtual QString ProgressText() = 0;
    virtual void SetProgressText(const QString& text) = 0;
    virtual void AdvanceProgress(int steps, const QString* text, bool post) = 0;
};

// The host's compression service (Fast Sync). Every operation returns 0 on success.
class ILinkCompression {
public:
    virtual ~ILinkCompression() = default;
    virtual long MaxCompressedSize(unsigned long inLength, unsigned long* outLength) = 0;
    virtual long CodecId(char code[4]) = 0;
    virtual long Compress(const uint8_t* src, unsigned long length, uint8_t* dst, unsigned long* dstLength) = 0;
    // dstLength holds the capacity on entry; a result that does not fit fails.
    virtual long Decompress(const uint8_t* src, unsigned long length, uint8_t* dst, unsigned long* dstLength) = 0;
};

class ILinkModel {
public:
    virtual ~ILinkModel() = default;

    // ---- values
    virtual int elementCount() = 0;
    virtual int paramCount(int element) = 0;
    virtual int channelCount(int element) = 0;
    virtual int value(int element, int parameter, int channel, long* err = nullptr) = 0;
    virtual long setValue(int element, int parameter, int channel, int value, unsigned mask, bool send) = 0;
    virtual long sendParamChange(int element, int parameter, int channel, uint32_t value) = 0;
    virtual bool selChLink() = 0;
    // Switches the model's set-check and related-parameter procedures; returns the previous state.
    virtual bool setProceduresEnabled(bool on) = 0;
    virtual QString translateErrorCode(long code) = 0;

    // ---- link
    virtual uint8_t deviceNumber() = 0;
    virtual bool connected() = 0;
    // The online bits: 1 a console port is associated, 2 the console answers.
    virtual quint32 onlineState() = 0;
    virtual void setOnlineState(quint32 state) = 0;
    // Parent of the link's message boxes (the active modal widget or the workspace); may be null.
    virtual QWidget* dialogParent() = 0;
    virtual long sendMIDI(const uint8_t* bytes, int length) = 0;
    // sendMIDI when the message can leave at once; kSendWouldWait (nothing
    // sent) when another send is under way or a pacing pause is due, so that
    // a caller that must not sleep (the GUI thread) can send it later.
    static constexpr long kSendWouldWait = 1;
    virtual long sendMIDIWithoutWaiting(const uint8_t* bytes, int length) { return sendMIDI(bytes, length); }
    virtual long waitReply(TLinkResponseHandler* handler, const uint8_t* msg, int length, int timeoutMs) = 0;
    // waitReply with the request that follows it: when the reply completes
    // handler with 0, the thread that matched it installs next's handler and
    // sends next's message at once (unless *cancelled is set or the send
    // would have to wait: another send is under way or a pacing pause is
    // due), so that it leaves without waiting for this thread to wake. The
    // following waitReply (or waitReplyThen) for next's handler then sends only when that did
    // not happen. A next that is never waited for is dropped with
    // dropNextRequest. The default ignores next.
    struct TNextRequest {
        TLinkResponseHandler* handler;
        const uint8_t* msg;
        int length;
        const std::atomic<bool>* cancelled;
    };
    virtual long waitReplyThen(TLinkResponseHandler* handler, const uint8_t* msg, int length, int timeoutMs,
                               const TNextRequest& next)
    {
        Q_UNUSED(next);
        return waitReply(handler, msg, length, timeoutMs);
    }
    // Forgets a request passed as next (removing its handler when it was sent).
    virtual void dropNextRequest() { }
    // Removes the installed handler, completing its wait with the code.
    virtual void abortReply(long code) = 0;

    // ---- libraries and blocks (the memory interface's library slots)
    virtual long libInfo(int library, TMemLibCounts_qarn3* counts) = 0;
    virtual long readLibData(bool raw, int library, int entry, QByteArray* out) = 0;
    // The complete data of a stored entry (the info object's "lib_buffer"); empty when none.
    virtual long entryBuffer(int library, int entry, QByteArray* out) = 0;
    virtual long writeLibData(int library, int entry, const void* data, int length, int flag) = 0;
    // 0 when writeLibData would take the data, changing nothing; a document
    // checks every record with it before it writes the first one.
    virtual long checkLibData(int library, int entry, const void* data, int length) = 0;
    // Wakes the model's notification task for the writes whose alerts the
    // calling thread held back (MemAPITask_qarn3::HoldAlerts).
    virtual void alertNotifications() { }
    // Takes (or gives back) the model lock around a group of writes.
    virtual void lockModel(bool on) { Q_UNUSED(on); }

    // ---- administrator codes (element 413): source 0 the model, 1 the preferences, 2 the user key file
    virtual QString codeString(int element, int source) = 0;
    virtual long setCodeString(int element, const QString& code, int destination) = 0;
    virtual bool codesMatch() = 0;
};
