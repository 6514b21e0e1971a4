#pragma once
// TDeferredRefresh: one rebuild for a burst of change notifications.
//
// A window that rebuilds itself on notifications counts the requests; only
// the first request after a rebuild starts a 100 ms single shot to the
// window's deferred slot, which takes the count (take() answers whether
// there was a request) and does the work once.

#include <QTimer>

class TDeferredRefresh {
public:
    static constexpr int kDelayMs = 100;

    template <class Receiver, class Slot> void request(Receiver* receiver, Slot slot)
    {
        if (m_pending++ == 0)
            QTimer::singleShot(kDelayMs, receiver, slot);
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
};
