/*
 * Hands a reply's result from the thread that matches messages to the thread that waits for it.
 * One mutex guards the flag and the result; whichever of reply and timeout sets the flag first
 * decides the result until reset() allows another wait.
 */
#include "console/memapi/mem_link_model.h"

#include <QDeadlineTimer>

void TLinkResponseHandler::msgReceived(long result)
{
    QMutexLocker lock(&m_mutex);
    if (m_completed)
        return;
    m_completed = true;
    m_result = result;
    m_done.wakeAll();
}

long TLinkResponseHandler::waitCompleted(int timeoutMs)
{
    QMutexLocker lock(&m_mutex);
    QDeadlineTimer deadline(timeoutMs < 0 ? 0 : timeoutMs);
    while (!m_completed) {
        if (!m_done.wait(&m_mutex, deadline))
            break;
    }
    if (!m_completed) {
        // Late replies after the timeout are not taken any more.
        m_completed = true;
        m_result = kResultTimeout;
    }
    return m_result;
}

bool TLinkResponseHandler::completed()
{
    QMutexLocker lock(&m_mutex);
    return m_completed;
}

void TLinkResponseHandler::reset()
{
    QMutexLocker lock(&m_mutex);
    m_completed = false;
    m_result = kResultTimeout;
}
