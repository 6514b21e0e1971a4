#pragma once
// TResponseHandler_qarn3: base of the objects that send a request to the
// console and wait for its reply.
//
// wait() installs the handler (IMemAPI::MAPI_setResponseHandler), sends the
// message with IMemAPI::MAPI_sendMIDI, and blocks the calling thread until a
// match operation completes it with msgReceived(result) or the time runs out;
// it then removes the handler (when it is still the installed one) and
// returns the result: 0 or the reply's code, kResultTimeout (1460) when no
// reply came in time, or the send's failure when the message could not be
// sent. It never runs on the thread that delivers replies. A handler whose
// wait timed out takes no later reply. awaitReply() is the waiting half, for
// a request that someone else sent while the handler was installed.
//
// The receive dispatcher offers every command reply and bulk dump to the byte
// match (message from its sub-id or byte-count byte on) and every received
// parameter change to the three-number match; a handler that takes the
// message calls msgReceived() and returns true. Matches run on the receiving
// thread under the model mutex.
//
// Ownership: the sender owns the handler and deletes it after wait() has
// returned (a std::unique_ptr is the usual form); wait() does not touch the
// object after it returns, and the dispatcher no longer sees it then.
// A handler serves one wait().

#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include "platform/memapi/memapi_types.h"

class TResponseHandler_qarn3 : public QObject {
    Q_OBJECT
public:
    explicit TResponseHandler_qarn3(IMemAPI* model);
    ~TResponseHandler_qarn3() override;

    virtual long wait(const void* message, int length, int timeoutMs);
    long awaitReply(int timeoutMs);
    // Removes the handler when it is still the installed one (waits while a
    // message is being offered to it).
    void release();
    virtual bool match(const unsigned char* message, int length);
    virtual bool match(short element, short parameter, short channel);

    // Completes the wait with the result (the first completion counts).
    void msgReceived(long result);
    bool completed() const;
    IMemAPI* model() const { return m_model; }

protected:
    // Called once under the handler's lock when a reply completes the wait
    // (before the waiter wakes; never for a timeout).
    virtual void completing(long result) { Q_UNUSED(result); }
    IMemAPI* m_model;

private:
    mutable QMutex m_mutex;
    QWaitCondition m_done;
    bool m_completed = false;
    long m_result = 0;
};
