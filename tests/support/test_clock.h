#pragma once
// TTestClock: a clock that the test moves on, in place of the monotonic one
// while it lives (see TClock). The repaint limit, the deferred refreshes,
// the time display and the model's blinking phase then go by it: their
// spacing is what the test makes it, to the nanosecond, however loaded the
// machine is.

#include <QCoreApplication>

#include <algorithm>

#include "platform/memapi/mem_clock.h"

class TTestClock : public TClock {
public:
    TTestClock() : m_startNs(TClock::now()), m_nowNs(m_startNs) { TClock::install(this); }
    ~TTestClock() override { TClock::install(nullptr); }
    TTestClock(const TTestClock&) = delete;
    TTestClock& operator=(const TTestClock&) = delete;

    qint64 nowNs() const override { return m_nowNs; }
    // Milliseconds since it was made.
    qint64 elapsedMs() const { return (m_nowNs - m_startNs) / 1000000; }

    // Moves the clock on by ms as an event loop lives them: the events posted
    // are delivered, then each timer that comes due meanwhile times out at
    // its own time, in order, and the events it posted are delivered after
    // it. advance(0) runs what is due now.
    void advance(int ms)
    {
        const qint64 end = m_nowNs + qint64(ms) * 1000000;
        QCoreApplication::processEvents();
        while (TClockTimer* timer = firstDue(end)) {
            m_nowNs = std::max(m_nowNs, timer->dueNs());
            timeOut(timer);
            QCoreApplication::processEvents();
        }
        m_nowNs = end;
        QCoreApplication::processEvents();
    }

private:
    const qint64 m_startNs;
    qint64 m_nowNs;
};
