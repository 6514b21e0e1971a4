/*
 * Sends a message to the model and blocks the caller until a reply completes the handler or the
 * timeout passes. wait() installs the handler, sends and goes on to awaitReply(), which sleeps
 * until msgReceived() stores a result. The mutex guards the completion flag and result, and the
 * first completion wins.
 */
#include "platform/memapi/mem_response_handler.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include "platform/memapi/std_imemapi.h"

TResponseHandler_qarn3::TResponseHandler_qarn3(IMemAPI* model) : m_model(model) { }

TResponseHandler_qarn3::~TResponseHandler_qarn3()
{
    // A handler destroyed while still installed must not be offered replies.
    if (m_model && StdIMemAPI_qarn3::isLiveInterface(m_model)) {
        if (auto* base = dynamic_cast<StdIMemAPI_qarn3*>(m_model))
            base->releaseResponseHandler(this);
    }
}

long TResponseHandler_qarn3::wait(const void* message, int length, int timeoutMs)
{
    if (!m_model || !message || length <= 0)
        return E_FAIL;
    // Installed before sending, so that a reply arriving during the send already finds it.
    m_model->MAPI_setResponseHandler(this);
    const HRESULT sent = m_model->MAPI_sendMIDI(static_cast<const quint8*>(message), length);
    if (sent != S_OK) {
        release();
        return sent;
    }
    return awaitReply(timeoutMs);
}

long TResponseHandler_qarn3::awaitReply(int timeoutMs)
{
    if (!m_model)
        return E_FAIL;
    // A negative timeout counts as 0: QDeadlineTimer would take -1 as forever.
    QDeadlineTimer deadline(timeoutMs < 0 ? 0 : timeoutMs);
    long result;
    {
        QMutexLocker lock(&m_mutex);
        // Testing the flag first catches a reply that came before this call; looping absorbs
        // spurious wake-ups.
        while (!m_completed) {
            if (!m_done.wait(&m_mutex, deadline))
                break;
        }
        if (!m_completed) {
            // A reply after the timeout completes nothing any more.
            m_completed = true;
            m_result = kResultTimeout;
        }
        result = m_result;
    }
    release();
    return result;
}

void TResponseHandler_qarn3::release()
{
    if (auto* base = dynamic_cast<StdIMemAPI_qarn3*>(m_model))
        base->releaseResponseHandler(this);
    else
        m_model->MAPI_setResponseHandler(nullptr);
}

bool TResponseHandler_qarn3::match(const unsigned char*, int) { return false; }

bool TResponseHandler_qarn3::match(short, short, short) { return false; }

void TResponseHandler_qarn3::msgReceived(long result)
{
    QMutexLocker lock(&m_mutex);
    if (m_completed)
        return;
    m_completed = true;
    m_result = result;
    // Runs with the mutex held, before the waiter can return; calling completed() from it would
    // deadlock.
    completing(result);
    m_done.wakeAll();
}

bool TResponseHandler_qarn3::completed() const
{
    QMutexLocker lock(&m_mutex);
    return m_completed;
}
