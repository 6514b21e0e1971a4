#include "platform/memapi/mem_repaint_limit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QSet>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <utility>

namespace NS_RepaintLimit {
namespace {

constexpr qint64 kSpacingNs = qint64(kSpacingMs) * 1000000;
constexpr qint64 kNeverNs = std::numeric_limits<qint64>::min() / 2;

bool onWidgetGuiThread()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The limit's state, on the GUI thread only.
class TLimiter : public QObject {
public:
    explicit TLimiter(QObject* parent) : QObject(parent)
    {
        m_clock.start();
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { flushDue(); });
    }

    int depth = 0;

    void touch(QObject* observer)
    {
        QWidget* window = windowOf(observer);
        if (!window)
            return;
        auto it = m_windows.find(window);
        if (it == m_windows.end()) {
            // A window whose updates someone else disabled is left alone.
            if (!window->updatesEnabled())
                return;
            it = m_windows.insert(window, Held {window, kNeverNs, false});
            if (!m_filtering) {
                qApp->installEventFilter(this);
                m_filtering = true;
            }
        }
        if (!it->gated && it->window) {
            it->gated = true;
            window->setUpdatesEnabled(false);
        }
    }

    void addAfter(QObject* receiver, Callback callback)
    {
        const auto key = std::make_pair(static_cast<const void*>(receiver), reinterpret_cast<const void*>(callback));
        if (m_afterKeys.contains(key))
            return;
        m_afterKeys.insert(key);
        m_after.append(After {receiver, callback});
    }
    // The outermost delivery ends: the work asked for after it runs (still
    // inside it, so that what it changes is held as well); then each held
    // window repaints when its 50 ms are over (now when they are).
    void deliveryEnding()
    {
        for (qsizetype i = 0; i < m_after.size(); ++i) {
            const After a = m_after[i];
            if (!a.receiver)
                continue;
            touch(a.receiver);
            a.callback(a.receiver);
        }
        m_after.clear();
        m_afterKeys.clear();
    }
    void deliveryEnded() { flushDue(); }

    int held() const
    {
        return int(std::count_if(m_windows.cbegin(), m_windows.cend(), [](const Held& h) { return h.gated; }));
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A held window that is shown paints at once: held, its first paint
        // would be skipped and it would show undefined pixels until the
        // hold ends.
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto it = m_windows.find(static_cast<QWidget*>(o));
            if (it != m_windows.end())
                flush(*it);
            return false;
        }
        if (isUserInput(e) && o->isWidgetType()) {
            QWidget* window = windowOf(o);
            auto it = m_windows.find(window);
            if (it != m_windows.end()) {
                flush(*it);
                it->lastFlushNs = kNeverNs; // the answer to the edit is not held either
            }
        }
        return false;
    }

private:
    struct After {
        QPointer<QObject> receiver;
        Callback callback;
    };
    QList<After> m_after;
    QSet<std::pair<const void*, const void*>> m_afterKeys;
    struct Held {
        QPointer<QWidget> window;
        qint64 lastFlushNs;
        bool gated;
    };

    static bool isUserInput(QEvent* e)
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        case QEvent::MouseMove:
            return static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton;
        default:
            return false;
        }
    }

    // The window an observer's changes are painted in: its workspace
    // sub-window, or its own window unless that holds the workspace.
    QWidget* windowOf(QObject* o)
    {
        while (o && !o->isWidgetType())
            o = o->parent();
        for (QWidget* w = static_cast<QWidget*>(o); w; w = w->parentWidget()) {
            if (qobject_cast<QMdiSubWindow*>(w))
                return w;
            if (w->isWindow())
                return holdsWorkspace(w) ? nullptr : w;
        }
        return nullptr;
    }
    bool holdsWorkspace(QWidget* window)
    {
        auto it = m_holdsWorkspace.constFind(window);
        if (it != m_holdsWorkspace.cend())
            return *it;
        const bool holds = window->findChild<QMdiArea*>() != nullptr;
        m_holdsWorkspace.insert(window, holds);
        connect(window, &QObject::destroyed, this, [this, window] { m_holdsWorkspace.remove(window); });
        return holds;
    }

    void flush(Held& h)
    {
        if (!h.gated)
            return;
        h.gated = false;
        // Enabling the updates again repaints the whole window; it paints
        // now, and its 50 ms count from the end of that paint, so that the
        // next repaint starts 50 ms or more after this one started, however
        // long either takes.
        if (h.window) {
            h.window->setUpdatesEnabled(true);
            h.window->repaint();
        }
        h.lastFlushNs = m_clock.nsecsElapsed();
    }

    void flushDue()
    {
        const qint64 now = m_clock.nsecsElapsed();
        for (auto it = m_windows.begin(); it != m_windows.end();) {
            if (!it->window) {
                it = m_windows.erase(it);
                continue;
            }
            if (it->gated && now - it->lastFlushNs >= kSpacingNs)
                flush(*it);
            // A window whose hold is over and that has nothing to show leaves the list.
            if (!it->gated && now - it->lastFlushNs >= kSpacingNs)
                it = m_windows.erase(it);
            else
                ++it;
        }
        schedule();
    }

    void schedule()
    {
        const qint64 now = m_clock.nsecsElapsed();
        qint64 next = std::numeric_limits<qint64>::max();
        bool any = false;
        for (const Held& h : m_windows) {
            any = true;
            // A window whose hold ends with nothing to show only leaves the list.
            next = std::min(next, std::max<qint64>(0, h.lastFlushNs + kSpacingNs - now));
        }
        if (!any) {
            m_timer.stop();
            if (m_filtering) {
                qApp->removeEventFilter(this);
                m_filtering = false;
            }
            return;
        }
        const int nextMs = int((next + 999999) / 1000000); // never early
        if (!m_timer.isActive() || m_timer.remainingTime() > nextMs)
            m_timer.start(nextMs);
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    QHash<QWidget*, Held> m_windows;
    QHash<QWidget*, bool> m_holdsWorkspace;
    bool m_filtering = false;
};

// Goes with the application; made on the GUI thread on first use.
QPointer<TLimiter> g_limiter;

TLimiter& limiter()
{
    if (!g_limiter)
        g_limiter = new TLimiter(qApp);
    return *g_limiter;
}

} // namespace

DeliveryScope::DeliveryScope() : m_counted(onWidgetGuiThread())
{
    if (m_counted)
        ++limiter().depth;
}

DeliveryScope::~DeliveryScope()
{
    if (!m_counted)
        return;
    TLimiter& l = limiter();
    if (l.depth == 1)
        l.deliveryEnding();
    if (--l.depth == 0)
        l.deliveryEnded();
}

bool delivering() { return onWidgetGuiThread() && limiter().depth > 0; }

void touch(QObject* observer)
{
    if (observer && delivering())
        limiter().touch(observer);
}

bool onceAfterDelivery(QObject* receiver, Callback callback)
{
    if (!receiver || !callback || !delivering())
        return false;
    limiter().addAfter(receiver, callback);
    return true;
}

int heldWindows() { return onWidgetGuiThread() ? limiter().held() : 0; }

} // namespace NS_RepaintLimit
