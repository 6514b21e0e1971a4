/*
 * Decides when a set of the channel selector reaches the console, and supplies the two lookup
 * tables that Pair<T>::showChild searches with. A read records that the console has left the held
 * value, and the next set uses up that record to tell a needless repeat from a real pick.
 */
#include "addons/selectedChannel/form/sc_form_support.h"

#include "platform/memapi/imemapi.h"
#include "utilities/utl_helpers.h"

CValueRangeProxyEx::CValueRangeProxyEx(QObject* parent, const char* name) : CValueRangeProxy_qarn3(parent, name) { }

int CValueRangeProxyEx::value() const
{
    const int v = CValueRangeProxy_qarn3::value();
    // The flag latches: a value that leaves and comes back still counts until the next set clears
    // it.
    if (!m_changedSinceSet)
        m_changedSinceSet = cachedValue() != v;
    return v;
}

void CValueRangeProxyEx::setValue(int v)
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    v = clampValue(v);
    const bool canWrite = isActive() && memAPIReady() && !m_silent;
    // While 5 is held, a set of 5 returns silently, but after a read that saw 9 it goes on and
    // writes 5 if the console still differs.
    if (v == cachedValue()) {
        if (!m_changedSinceSet)
            return;
        m_changedSinceSet = false;
        // The console moved away from the held value since it was set: the
        // pick is written again rather than lost.
        if (canWrite && currentValue() != v)
            m_memAPI->MAPI_setValue(m_element, m_parameter, m_channel, v, m_memAPI->MAPI_allClientsMask(nullptr), 1);
    } else {
        m_changedSinceSet = false;
        setCachedValue(v);
        if (canWrite)
            m_memAPI->MAPI_setValue(m_element, m_parameter, m_channel, v, m_memAPI->MAPI_allClientsMask(nullptr), 1);
    }
    // Reached without a write too, so listeners still learn of a new held value when the console
    // cannot be written.
    triggerValueChanged();
}

const char* pairClassName(int classIndex)
{
    static const char* const names[kPairClassCount] = {"CDial_qarn3", "COnOffButton_qarn3", "CLabelDisplay_qarn3"};
    return classIndex >= 0 && classIndex < kPairClassCount ? names[classIndex] : "";
}

QString pairNamePattern(int classIndex)
{
    static const QString patterns[kPairClassCount] = {QString(), QStringLiteral("preButton_%1"),
                                                      QStringLiteral("mixDialDisplay_%1")};
    return classIndex >= 0 && classIndex < kPairClassCount ? patterns[classIndex] : QString();
}
