#pragma once
// CRangeControl_qarn3: an integer value held within a range, with line and
// page steps, and the mapping between values and pixel positions over a span.
// The slider and the value controls derive from it besides their widget base
// and are told of changes through the three virtual hooks.
//
// Every difference of two ends (maximum - minimum, position spans) is
// computed in 64 bits: a range may cover the whole 32-bit value set.

#include <QtGlobal>

class CRangeControl_qarn3 {
public:
    CRangeControl_qarn3();
    CRangeControl_qarn3(int minValue, int maxValue, int lineStep, int pageStep, int value);
    virtual ~CRangeControl_qarn3();

    int value() const { return m_value; }
    // Sets the value, bounded to the range; valueChange() runs when it changed.
    void setValue(int value);
    // Adds or subtracts one line or one page step (bounded, without overflow).
    void addLine();
    void subtractLine();
    void addPage();
    void subtractPage();

    int minValue() const { return m_min; }
    int maxValue() const { return m_max; }
    // A maximum below the minimum becomes the minimum. rangeChange() runs when
    // the range changed; the value is bounded to the new range afterwards.
    void setRange(int minValue, int maxValue);
    void setMinValue(int minValue) { setRange(minValue, m_max); }
    void setMaxValue(int maxValue) { setRange(m_min, maxValue); }

    int lineStep() const { return m_line; }
    int pageStep() const { return m_page; }
    void setSteps(int lineStep, int pageStep);

    int bound(int value) const;
    // The pixel position (0 .. span) of a value, rounded to the nearest pixel.
    int positionFromValue(int value, int span) const;
    // The value (within the range) at a pixel position of a span.
    int valueFromPosition(int position, int span) const;
    // The width of the range as a 64-bit number (maximum - minimum).
    qint64 rangeWidth() const { return qint64(m_max) - qint64(m_min); }

protected:
    // Sets the value without bounding it or calling valueChange().
    void directSetValue(int value) { m_value = value; }
    int prevValue() const { return m_prev; }

    virtual void valueChange() { }
    virtual void rangeChange() { }
    virtual void stepChange() { }

private:
    void moveBy(qint64 delta);
    int m_min = 0;
    int m_max = 99;
    int m_line = 1;
    int m_page = 10;
    int m_value = 0;
    int m_prev = 0;
};
