#pragma once
// TDeferredRefresh: one rebuild for a burst of change notifications.
//
// A window that rebuilds itself on notifications counts the requests; only
// the first request after a rebuild starts a 100 ms single-shot timer to the
// window's deferred slot, which takes the count (take() answers whether
// there was a request) and does the work once. The timer is a child of the
// window, so that a pending refresh goes with it; it runs on TClock, as the
// repaint limit does.
//
// The refresh shows the model's changes late: its window repaints under the
// same limit as the deliveries of those changes (at most once per 50 ms, see
// NS_RepaintLimit), so that a refresh right after a delivery's repaint (a
// scene recall) is held until the window's 50 ms are over, then shown.
//
// A window may have several deferred refreshes that one burst starts
// together (a rebinding and a redraw, the two sides of an equalizer); their
// timers run out a few milliseconds apart, and the second would find the
// window's repaint of the first less than 50 ms old and hold the window
// meanwhile. The one that runs first also runs the window's others that are
// due within the limit's 50 ms, under the same hold, so that the burst
// repaints the window once.

#include <QObject>
#include <QPointer>

#include <functional>

#include "platform/memapi/mem_clock.h"
#include "platform/memapi/mem_repaint_limit.h"

class TDeferredRefresh {
public:
    static constexpr int kDelayMs = 100;

    template <class Receiver, class Slot> void request(Receiver* receiver, Slot slot)
    {
        if (!m_timer) {
            auto* timer = new Timer(receiver, [receiver, slot] { (receiver->*slot)(); });
            m_timer = timer;
            QObject::connect(timer, &TClockTimer::timeout, receiver, [timer, receiver] { runDue(receiver, timer); });
        }
        if (m_pending++ == 0)
            m_timer->start();
    }
    // True when a refresh was requested; the count starts again from 0.
    bool take()
    {
        const bool requested = m_pending > 0;
        m_pending = 0;
        return requested;
    }
    int pending() const { return m_pending; }

private:
    // A refresh's timer, with the work it runs; a child of the window.
    class Timer : public TClockTimer {
    public:
        Timer(QObject* window, std::function<void()> slot) : TClockTimer(window), work(std::move(slot))
        {
            setObjectName(QLatin1String(kTimerName));
            setInterval(kDelayMs);
        }
        std::function<void()> work;
    };
    static constexpr const char* kTimerName = "deferredRefresh";

    // The fired refresh and the window's others due within the limit's
    // spacing, in one hold of the window.
    static void runDue(QObject* window, Timer* fired)
    {
        QList<QPointer<Timer>> due {fired};
        for (TClockTimer* t :
             window->findChildren<TClockTimer*>(QLatin1String(kTimerName), Qt::FindDirectChildrenOnly)) {
            auto* other = dynamic_cast<Timer*>(t);
            if (other && other != fired && other->isActive() && other->remainingTime() <= NS_RepaintLimit::kSpacingMs)
                due << other;
        }
        NS_RepaintLimit::DeliveryScope limitRepaints;
        NS_RepaintLimit::touch(window);
        for (const QPointer<Timer>& t : due)
            if (t) {
                t->stop();
                t->work();
            }
    }

    int m_pending = 0;
    QPointer<TClockTimer> m_timer;
};
