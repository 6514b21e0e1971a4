/*
 * Keeps an integer inside a range whose ends stay ordered, and calls the virtual hooks after the
 * fields have changed. The step methods all pass through moveBy() and setValue().
 */
#include "widgets/controls/wdg_range_control.h"

#include <algorithm>

CRangeControl_qarn3::CRangeControl_qarn3() = default;

CRangeControl_qarn3::CRangeControl_qarn3(int minValue, int maxValue, int lineStep, int pageStep, int value)
    : m_min(minValue), m_max(std::max(minValue, maxValue)), m_line(lineStep), m_page(pageStep)
{
    // No hook runs here, so a derived class has to copy the starting value itself.
    m_value = m_prev = bound(value);
}

CRangeControl_qarn3::~CRangeControl_qarn3() = default;

// std::clamp needs m_min <= m_max, which the constructor and setRange() ensure.
int CRangeControl_qarn3::bound(int value) const { return std::clamp(value, m_min, m_max); }

void CRangeControl_qarn3::setValue(int value)
{
    const int v = bound(value);
    if (v == m_value)
        return;
    m_prev = m_value;
    m_value = v;
    valueChange();
}

void CRangeControl_qarn3::moveBy(qint64 delta)
{
    // The sum is taken in 64 bits: 2147483640 plus a step of 10 would overflow an int before it
    // could be bounded.
    const qint64 target = std::clamp(qint64(m_value) + delta, qint64(m_min), qint64(m_max));
    setValue(int(target));
}

void CRangeControl_qarn3::addLine() { moveBy(m_line); }
void CRangeControl_qarn3::subtractLine() { moveBy(-qint64(m_line)); }
void CRangeControl_qarn3::addPage() { moveBy(m_page); }
void CRangeControl_qarn3::subtractPage() { moveBy(-qint64(m_page)); }

void CRangeControl_qarn3::setRange(int minValue, int maxValue)
{
    if (maxValue < minValue)
        maxValue = minValue;
    if (minValue == m_min && maxValue == m_max)
        return;
    m_min = minValue;
    m_max = maxValue;
    const int v = bound(m_value);
    // The hook sees the new ends but the old value: when 0..99 shrinks to 0..50, a value of 80
    // becomes 50 only afterwards.
    rangeChange();
    if (v != m_value) {
        m_prev = m_value;
        m_value = v;
        valueChange();
    }
}

void CRangeControl_qarn3::setSteps(int lineStep, int pageStep)
{
    if (lineStep == m_line && pageStep == m_page)
        return;
    m_line = lineStep;
    m_page = pageStep;
    stepChange();
}

int CRangeControl_qarn3::positionFromValue(int value, int span) const
{
    const qint64 width = rangeWidth();
    if (span <= 0 || width <= 0)
        return 0;
    const qint64 offset = qint64(bound(value)) - m_min;
    // Half the divisor is added to round: in 0..99 over 200 pixels, value 50 gives 10049 / 99 =
    // 101.
    return int((offset * span + width / 2) / width);
}

int CRangeControl_qarn3::valueFromPosition(int position, int span) const
{
    const qint64 width = rangeWidth();
    if (span <= 0 || position <= 0)
        return m_min;
    if (position >= span)
        return m_max;
    return int(m_min + (qint64(position) * width + span / 2) / span);
}
