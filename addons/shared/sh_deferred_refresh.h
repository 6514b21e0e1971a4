#pragma once
// TDeferredRefresh: one rebuild for a burst of change notifications.
//
// A window that rebuilds itself on notifications counts the requests; only
// the first request after a rebuild starts a 100 ms single-shot timer to the
// window's deferred slot, which takes the count (take() answers whether
// there was a request) and does the work once. The timer is a child of the
// window, so that a pending refresh goes with it.
//
// The refresh shows the model's changes late: its window repaints under the
// same limit as the deliveries of those changes (at most once per 50 ms, see
// NS_RepaintLimit), so that a refresh right after a delivery's repaint (a
// scene recall) is held until the window's 50 ms are over, then shown.

#include <QPointer>
#include <QTimer>

#include "platform/memapi/mem_repaint_limit.h"

class TDeferredRefresh {
public:
    static constexpr int kDelayMs = 100;

    template <class Receiver, class Slot> void request(Receiver* receiver, Slot slot)
    {
        if (!m_timer) {
            m_timer = new QTimer(receiver);
            m_timer->setSingleShot(true);
            m_timer->setInterval(kDelayMs);
            QObject::connect(m_timer, &QTimer::timeout, receiver, [receiver, slot] {
                NS_RepaintLimit::DeliveryScope limitRepaints;
                NS_RepaintLimit::touch(receiver);
                (receiver->*slot)();
            });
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
    int m_pending = 0;
    QPointer<QTimer> m_timer;
};
