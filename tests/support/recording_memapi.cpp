/*
 * Wraps the real memory interface and notes the calls tests ask about, then lets the base class do
 * the work. One mutex guards the logs and read counts, and it is never held during a base call.
 * Pausing the recording affects the log of writes alone; reads and conversions are still noted.
 */
#include "tests/support/recording_memapi.h"

#include <QMutexLocker>

HRESULT RecordingMemAPI::MAPI_setValue(short element, short parameter, short channel, int value, unsigned changeMask,
                                       int send)
{
    // Forwarded first because the entry includes the result, so refused writes are logged too, and
    // entries stand in the order the calls finished.
    const HRESULT result = PellorIMemAPI::MAPI_setValue(element, parameter, channel, value, changeMask, send);
    if (m_recording) {
        QMutexLocker lock(&m_mutex);
        m_writes.append(Write {element, parameter, channel, value, changeMask, send, result});
    }
    return result;
}

int RecordingMemAPI::MAPI_getValue(short element, short parameter, short channel, int unused, int* err)
{
    {
        // Counted before the call, so a read that reports an error counts as well.
        QMutexLocker lock(&m_mutex);
        ++m_reads[element];
    }
    return PellorIMemAPI::MAPI_getValue(element, parameter, channel, unused, err);
}

int RecordingMemAPI::readsOf(short element) const
{
    QMutexLocker lock(&m_mutex);
    return m_reads.value(element);
}

void RecordingMemAPI::clearReads()
{
    QMutexLocker lock(&m_mutex);
    m_reads.clear();
}

QList<RecordingMemAPI::Write> RecordingMemAPI::writes() const
{
    QMutexLocker lock(&m_mutex);
    return m_writes;
}

QList<RecordingMemAPI::Write> RecordingMemAPI::writesTo(short element, short parameter) const
{
    QMutexLocker lock(&m_mutex);
    // Compares element and parameter only; writes to every channel are returned, in logged order.
    QList<Write> out;
    for (const Write& w : m_writes)
        if (w.element == element && w.parameter == parameter)
            out.append(w);
    return out;
}

void RecordingMemAPI::clearWrites()
{
    QMutexLocker lock(&m_mutex);
    m_writes.clear();
}

HRESULT RecordingMemAPI::MAPI_setCodeString(short element, const QString& code, int destination)
{
    if (m_refuseCodes)
        return E_FAIL;
    return PellorIMemAPI::MAPI_setCodeString(element, code, destination);
}

HRESULT RecordingMemAPI::MAPI_convertStageBoxData(bool toOrFromES)
{
    {
        // Noted before the conversion runs, whatever its result.
        QMutexLocker lock(&m_mutex);
        m_conversions.append(toOrFromES);
    }
    return PellorIMemAPI::MAPI_convertStageBoxData(toOrFromES);
}

QList<bool> RecordingMemAPI::stageBoxConversions() const
{
    QMutexLocker lock(&m_mutex);
    return m_conversions;
}
