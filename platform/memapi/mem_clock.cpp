/*
 * Runs single-shot timers against one replaceable time source: an installed clock, or a
 * process-wide monotonic one when none is installed. Starting a timer lists it with an absolute
 * due time; its QTimer is armed only on the monotonic clock. Under an installed clock, firstDue
 * picks from that list and timeOut fires the pick. The list and the start counter have no lock,
 * while the clock pointer is atomic.
 */
#include "platform/memapi/mem_clock.h"

#include <QAtomicInteger>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

constexpr qint64 kNsPerMs = 1000000;

class TMonotonicClock final : public TClock {
public:
    TMonotonicClock() { m_elapsed.start(); }
    qint64 nowNs() const override { return m_elapsed.nsecsElapsed() + m_offsetNs.loadRelaxed(); }
    // From now on never less than ns.
    void notBefore(qint64 ns)
    {
        // nowNs() already includes the offset, so just the shortfall is added: at 500 with 800
        // wanted, 300. A clock already past ns is left alone.
        const qint64 behind = ns - nowNs();
        if (behind > 0)
            m_offsetNs.fetchAndAddRelaxed(behind);
    }

private:
    QElapsedTimer m_elapsed;
    QAtomicInteger<qint64> m_offsetNs {0};
};

TMonotonicClock& monotonic()
{
    static TMonotonicClock clock;
    return clock;
}

std::atomic<TClock*> g_installed {nullptr};
// The running timers, on the GUI thread.
std::vector<TClockTimer*> g_running;
quint64 g_started = 0;

int msUntil(qint64 dueNs)
{
    const qint64 left = dueNs - TClock::now();
    // Rounding up avoids waking early: 1,500,000 ns left gives 2 ms. An overdue timer gives 0.
    return left <= 0 ? 0 : int((left + kNsPerMs - 1) / kNsPerMs);
}

} // namespace

qint64 TClock::now()
{
    const TClock* clock = g_installed.load(std::memory_order_acquire);
    return clock ? clock->nowNs() : monotonic().nowNs();
}

void TClock::install(TClock* clock)
{
    // Must be read before the store; afterwards now() answers from the new clock.
    const qint64 before = now();
    g_installed.store(clock, std::memory_order_release);
    if (!clock)
        monotonic().notBefore(before);
    for (TClockTimer* t : g_running) {
        if (clock)
            t->m_wake.stop();
        else
            t->m_wake.start(msUntil(t->m_dueNs));
    }
}

TClockTimer* TClock::firstDue(qint64 limitNs)
{
    TClockTimer* first = nullptr;
    for (TClockTimer* t : g_running)
        if (t->m_dueNs <= limitNs &&
            (!first || t->m_dueNs < first->m_dueNs || (t->m_dueNs == first->m_dueNs && t->m_order < first->m_order)))
            first = t;
    return first;
}

void TClock::timeOut(TClockTimer* timer)
{
    timer->stop();
    emit timer->timeout();
}

TClockTimer::TClockTimer(QObject* parent) : QObject(parent), m_wake(this)
{
    m_wake.setSingleShot(true);
    connect(&m_wake, &QTimer::timeout, this, [this] {
        // Stopping first lets a slot of timeout() start the timer again without that new run being
        // cancelled.
        stop();
        emit timeout();
    });
}

TClockTimer::~TClockTimer() { stop(); }

void TClockTimer::start(int ms)
{
    ms = std::max(ms, 0);
    // A restart must not list the timer twice, since stop() erases one entry.
    if (!m_active)
        g_running.push_back(this);
    m_active = true;
    m_dueNs = TClock::now() + qint64(ms) * kNsPerMs;
    m_order = ++g_started;
    if (g_installed.load(std::memory_order_relaxed))
        m_wake.stop();
    else
        m_wake.start(ms);
}

void TClockTimer::stop()
{
    m_wake.stop();
    if (!m_active)
        return;
    m_active = false;
    g_running.erase(std::find(g_running.begin(), g_running.end(), this));
}

int TClockTimer::remainingTime() const { return m_active ? msUntil(m_dueNs) : -1; }
