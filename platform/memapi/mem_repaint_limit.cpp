#include "platform/memapi/mem_repaint_limit.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QSet>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QRegion>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/memapi/mem_clock.h"

namespace NS_RepaintLimit {
namespace {

constexpr qint64 kSpacingNs = qint64(kSpacingMs) * 1000000;
constexpr qint64 kFollowNs = qint64(kFollowMs) * 1000000;
constexpr qint64 kNeverNs = std::numeric_limits<qint64>::min() / 2;

// Only a widget whose window type is a sub-window's is cast: a cast at every
// level of a walk up cost more than the rest of the walk.
bool isSubWindow(const QWidget* w) { return w->windowType() == Qt::SubWindow && qobject_cast<const QMdiSubWindow*>(w); }

bool onWidgetGuiThread()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The limit's state, on the GUI thread only.
//
// A window paints through the backing store of its top-level window: its
// controls' update() calls collect their regions there, and the top-level
// paints them all when it takes its update request. The limit holds a
// window by holding the update requests of its top-level: what changes
// meanwhile stays collected, and the top-level paints it (only that) when
// it is due. So holding a window costs nothing per control, and a repaint
// paints the regions that changed, not the whole window.
//
// The windows of the workspace share the frame's backing store: a held
// sub-window holds the frame's painting, which then paints at most once per
// 50 ms with every window in it.
class TLimiter : public QObject {
public:
    explicit TLimiter(QObject* parent) : QObject(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &TClockTimer::timeout, this, [this] { flushDue(); });
    }

    int depth = 0;
    bool followed = false; // another delivery is queued (see anotherDeliveryQueued)
    bool streaming = false; // the last delivery was followed
    bool ending = false; // in the work after the outermost delivery

    void touch(QObject* observer)
    {
        // The controls of one parent are alerted one after the other: the
        // parent last touched holds their window already (a window of its
        // own, such as a dialog of the parent, is looked up).
        QObject* o = observer;
        while (o && !o->isWidgetType())
            o = o->parent();
        QWidget* parent = o ? static_cast<QWidget*>(o)->parentWidget() : nullptr;
        if (parent && parent == m_lastParent && !static_cast<QWidget*>(o)->isWindow()) {
            continueRun();
            return;
        }
        QWidget* window = windowOf(o);
        // (A window touched itself leaves the controls of the parent before
        // it to be looked up again.)
        m_lastParent = !window || window != o ? parent : nullptr;
        // The controls of one window's many parents (the select buttons of
        // its strips) continue the run of the window held last.
        if (window && window == m_runWindow) {
            continueRun();
            return;
        }
        endRun();
        if (!window) {
            m_runWindow = nullptr;
            m_runWholeAt = std::numeric_limits<int>::max();
            return;
        }
        QWidget* top = window->window();
        auto it = m_tops.find(top);
        if (it == m_tops.end() || !it->window) { // (a window gone left its address to another)
            it = m_tops.insert(top, Top {top, kNeverNs, 0, false, false, {}, {}});
            if (!m_filtering) {
                qApp->installEventFilter(this);
                m_filtering = true;
            }
        }
        if (it->held.isEmpty())
            it->heldSinceNs = TClock::now();
        // The controls of the same parent that follow count for this window.
        m_runWindow = window;
        m_runTouches = 0;
        countTouches(*it, window, 1);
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
        ending = true;
        for (qsizetype i = 0; i < m_after.size(); ++i) {
            const After a = m_after[i];
            if (!a.receiver)
                continue;
            touch(a.receiver);
            a.callback(a.receiver);
        }
        m_after.clear();
        m_afterKeys.clear();
        ending = false;
    }
    void deliveryEnded()
    {
        endRun();
        forgetLastTouched();
        m_seen.clear();
        m_waitForNext = followed;
        streaming = followed;
        followed = false;
        flushDue();
        m_waitForNext = false;
    }

    bool outOfSight(const QWidget* control)
    {
        // The control's place in its sub-window, on the way up to it.
        QPoint offset;
        const QWidget* sub = control;
        for (; sub && !sub->isWindow() && !isSubWindow(sub); sub = sub->parentWidget())
            offset += sub->pos();
        if (!sub || !isSubWindow(sub) || !sub->parentWidget())
            return false;
        return !seenOf(sub).intersects(QRect(sub->pos() + offset, control->size()));
    }

    int held() const
    {
        int n = 0;
        for (const Top& t : m_tops)
            n += int(t.held.size());
        return n;
    }
    bool isHeld(const QObject* window) const
    {
        for (const Top& t : m_tops)
            if (t.held.contains(const_cast<QWidget*>(static_cast<const QWidget*>(window))))
                return true;
        return false;
    }

    // While the outermost delivery runs, the toolkit does not look for the
    // control under the pointer each time a control is shown or hidden.
    // It would ask the window system where the pointer is for each (on X a
    // round trip to the server, some 100 us), and a scene recall shows and
    // hides hundreds of controls while the pointer rests on the editor, as
    // it does after a click on RECALL: 30-40 ms on X. The toolkit leaves
    // that look out while a widget holds the mouse grab, so a widget of the
    // limit's own holds it: never shown and without a window of the window
    // system, its grab reaches no server and takes no event from anyone.
    // A control shown under the resting pointer is entered when the pointer
    // next moves, as when a control moves under it. Someone else's grab is
    // left alone, and the hold ends before any pointer event is delivered (a
    // dialog that a delivery runs gets its mouse), not later than the
    // delivery's end.
    void holdPointerLook()
    {
        if (QWidget::mouseGrabber())
            return;
        lookHolder()->grabMouse();
        m_lookHeld = true;
        if (!m_filtering) {
            qApp->installEventFilter(this);
            m_filtering = true;
        }
    }
    void endPointerLook()
    {
        if (!m_lookHeld)
            return;
        m_lookHeld = false;
        lookHolder()->releaseMouse(); // (only its own grab: one taken meanwhile stays)
        if (m_filtering && m_tops.isEmpty()) {
            qApp->removeEventFilter(this);
            m_filtering = false;
        }
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (m_lookHeld && (e->isPointerEvent() || e->type() == QEvent::Leave))
            endPointerLook();
        if (e->type() == QEvent::UpdateRequest && o->isWidgetType()) {
            if (o == m_flushing)
                return false;
            auto it = m_tops.find(static_cast<QWidget*>(o));
            if (it == m_tops.end() || !it->window || !holding(*it))
                return false;
            // Held: what was collected stays collected until the top-level
            // is due.
            it->pending = true;
            if (!m_timer.isActive())
                schedule();
            return true;
        }
        // A window shown while held paints at once, as after an edit: its
        // first picture is never left to the hold.
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (!w->isWindow() && !qobject_cast<QMdiSubWindow*>(w))
                return false;
            auto it = m_tops.find(w->window());
            if (it != m_tops.end() && it->window) {
                flush(*it);
                it->lastFlushNs = kNeverNs;
                schedule();
            }
            return false;
        }
        if (isUserInput(e) && o->isWidgetType()) {
            auto it = m_tops.find(static_cast<QWidget*>(o)->window());
            if (it != m_tops.end() && it->window) {
                flush(*it);
                it->lastFlushNs = kNeverNs; // the answer to the edit is not held either
                schedule();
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
    // A top-level window whose painting the limit follows: the end of its
    // last repaint, whether an update request waits, and its windows that
    // the deliveries changed since.
    struct Top {
        QPointer<QWidget> window;
        qint64 lastFlushNs;
        qint64 heldSinceNs; // the first of its held windows since its last repaint
        bool pending;
        bool awaitsNext; // its held windows wait for a delivery queued already
        QHash<QWidget*, int> held; // and how often each was touched
        QList<QPointer<QWidget>> whole; // held windows whose updates are off
    };

    // The controls of the parent touched last count for its window; the
    // count is settled when another parent's control is touched, when it
    // reaches what the window lacks to be painted whole, and when the window
    // repaints.
    void endRun()
    {
        const int touches = m_runTouches;
        m_runTouches = 0;
        QWidget* window = m_runWindow;
        if (!touches || !window)
            return;
        auto it = m_tops.find(window->window());
        if (it == m_tops.end())
            return;
        if (it->held.contains(window))
            countTouches(*it, window, touches);
    }
    // One more touch in the run: settled at once when it brings the window
    // to a whole repaint.
    void continueRun()
    {
        if (++m_runTouches >= m_runWholeAt)
            endRun();
    }
    // Touches of a held window: at kWholeWindowTouches it repaints whole; the
    // run that follows is settled when it would reach that count.
    void countTouches(Top& t, QWidget* window, int n)
    {
        int& touches = t.held[window];
        touches += n;
        if (touches >= kWholeWindowTouches)
            paintWhole(t, window);
        m_runWholeAt = t.whole.contains(window) ? std::numeric_limits<int>::max() : kWholeWindowTouches - touches;
    }
    // A window whose controls the deliveries touch in great number (a scene
    // recall changes nearly all of them) repaints whole: its updates are
    // switched off until its repaint, so that its controls' updates cost
    // nothing meanwhile, and switching them on then marks it dirty once,
    // whole (the toolkit would otherwise unite thousands of small regions
    // one at a time to find what to paint). A window whose updates someone
    // else switched off is left as it is.
    void paintWhole(Top& t, QWidget* window)
    {
        if (t.whole.contains(window) || !window->updatesEnabled())
            return;
        window->setUpdatesEnabled(false);
        t.whole.append(window);
    }

    // Switching a window's updates on again marks every control in it dirty,
    // each with its own rectangle, and the toolkit would sort out thousands
    // of them one at a time to find what to paint (a window of many
    // controls). A window repainted whole is first marked for repainting as
    // one area of its top-level: a cover under all its controls, which paints
    // nothing and takes no input, scrolls by a pixel, so that each control's
    // update then falls within an area already to be painted and costs
    // nothing. Under everything, the cover overlaps no control: moving,
    // scrolling and repainting a control go on as before.
    //
    // This relies on the toolkit's repaint manager in two ways. A widget
    // that is not opaque cannot move its pixels when it scrolls, so its
    // scroll marks the whole area it covers as one rectangle of the
    // top-level's dirty area, and an update that lies within that rectangle
    // is then dropped as already dirty. And clearing WA_UpdatesDisabled
    // directly switches the cover's updates on while the window's are still
    // off, as its scroll needs (a widget whose updates are off marks
    // nothing); setUpdatesEnabled(true) does nothing to a widget whose
    // parent's updates are off. A version of the toolkit that changed either
    // would show only in the time: switching the window's updates on marks
    // the window and each of its controls dirty whatever the cover did, so
    // the pixels stay right (the repaint limit's tests compare them with a
    // fresh render), and the window repaints as slowly as it would without
    // the cover (windows_bench's scene recall shows it).
    static void enableWhole(QWidget* window)
    {
        QWidget* cover = coverOf(window);
        // Neither moving nor resizing the cover marks anything while its
        // updates are off (it took the window's state when they were switched
        // off, or when it was made).
        cover->setGeometry(window->rect());
        cover->setAttribute(Qt::WA_UpdatesDisabled, false);
        cover->scroll(1, 0);
        window->setUpdatesEnabled(true);
    }
    // Made on first use; lives with the process, so that it is gone neither
    // while the toolkit may know it as the grabber nor after the application.
    static QWidget* lookHolder()
    {
        static QWidget* const holder = new QWidget;
        return holder;
    }
    static QWidget* coverOf(QWidget* window)
    {
        if (auto* cover = window->findChild<QWidget*>(QLatin1String(kCoverName), Qt::FindDirectChildrenOnly))
            return cover;
        auto* cover = new QWidget(window);
        cover->setObjectName(QLatin1String(kCoverName));
        cover->setAttribute(Qt::WA_TransparentForMouseEvents);
        cover->setFocusPolicy(Qt::NoFocus);
        cover->setGeometry(window->rect());
        cover->lower();
        cover->show();
        return cover;
    }
    static constexpr const char* kCoverName = "qarn_repaint_cover";

    // Its update requests wait while its windows are held, and for 50 ms
    // after each of its repaints.
    bool holding(const Top& t) const { return !t.held.isEmpty() || TClock::now() - t.lastFlushNs < kSpacingNs; }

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
            if (isSubWindow(w))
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

    // What is seen of a sub-window, in the workspace's viewport, remembered
    // for the rest of the delivery: the part inside the viewport that no
    // sub-window stacked above it covers (a sub-window is opaque; one with a
    // mask covers only that).
    const QRegion& seenOf(const QWidget* sub)
    {
        for (const Seen& s : m_seen)
            if (s.window == sub)
                return s.region;
        const QWidget* area = sub->parentWidget();
        QRegion seen = QRegion(sub->geometry()) & area->rect();
        const QObjectList& stack = area->children(); // bottom to top
        for (qsizetype i = stack.indexOf(const_cast<QWidget*>(sub)) + 1; i < stack.size() && !seen.isEmpty(); ++i) {
            if (!stack.at(i)->isWidgetType())
                continue;
            const auto* above = static_cast<const QWidget*>(stack.at(i));
            if (!above->isVisible() || !isSubWindow(above))
                continue;
            const QRegion mask = above->mask();
            seen -= mask.isEmpty() ? QRegion(above->geometry()) : mask.translated(above->pos());
        }
        m_seen.append(Seen {sub, seen});
        return m_seen.last().region;
    }

    void forgetLastTouched()
    {
        m_lastParent = nullptr;
        m_runWindow = nullptr;
    }

    // The top-level paints what its windows collected, now; its 50 ms count
    // from the end of that paint, so that the next repaint starts 50 ms or
    // more after this one started, however long either takes.
    void flush(Top& t)
    {
        endRun();
        forgetLastTouched(); // its windows are no longer held
        const bool due = t.pending || !t.held.isEmpty();
        t.held.clear();
        t.pending = false;
        t.awaitsNext = false;
        if (!due || !t.window)
            return;
        m_flushing = t.window;
        for (const QPointer<QWidget>& w : std::exchange(t.whole, {}))
            if (w)
                enableWhole(w);
        // What the deliveries posted for their controls goes first: the
        // layouts of controls shown, hidden or resized, and the updates that
        // those and shown controls post for later (they would otherwise reach
        // the backing store after this repaint and be held 50 ms for
        // nothing). Then the request posted meanwhile, then one of the limit's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        QCoreApplication::sendPostedEvents(t.window, QEvent::UpdateRequest);
        if (t.window) {
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(t.window, &request);
        }
        m_flushing = nullptr;
        t.lastFlushNs = TClock::now();
    }

    void flushDue()
    {
        endRun();
        forgetLastTouched();
        const qint64 now = TClock::now();
        for (auto it = m_tops.begin(); it != m_tops.end();) {
            if (!it->window) {
                it = m_tops.erase(it);
                continue;
            }
            if ((it->pending || !it->held.isEmpty()) && now - it->lastFlushNs >= kSpacingNs) {
                if (waitsForNext(*it, now))
                    it->awaitsNext = true;
                else
                    flush(*it);
            }
            // A top-level whose hold is over and that has nothing to show leaves the list.
            if (!it->pending && it->held.isEmpty() && TClock::now() - it->lastFlushNs >= kSpacingNs)
                it = m_tops.erase(it);
            else
                ++it;
        }
        schedule();
    }

    // A held top-level waits for the next delivery that is queued already,
    // for at most kFollowMs since it was first held.
    bool waitsForNext(const Top& t, qint64 now) const
    {
        return m_waitForNext && !t.held.isEmpty() && now - t.heldSinceNs < kFollowNs;
    }

    void schedule()
    {
        const qint64 now = TClock::now();
        qint64 next = std::numeric_limits<qint64>::max();
        bool any = false;
        for (const Top& t : m_tops) {
            // A top-level with nothing to show is left to the clock: its hold
            // ends by itself, and it leaves the list at a later pass, not by
            // a wake-up of its own 50 ms after each repaint (a blink's turn
            // woke the GUI thread twice).
            if (!t.pending && t.held.isEmpty())
                continue;
            any = true;
            // Held windows repaint when the 50 ms after the last repaint are
            // over; those waiting for a queued delivery, when it ends or, if
            // it does not come, kFollowMs after they were first held.
            qint64 due = t.lastFlushNs + kSpacingNs;
            if (t.awaitsNext)
                due = std::max(due, t.heldSinceNs + kFollowNs);
            next = std::min(next, std::max<qint64>(0, due - now));
        }
        if (!any) {
            m_timer.stop();
            if (m_filtering && m_tops.isEmpty() && !m_lookHeld) {
                qApp->removeEventFilter(this);
                m_filtering = false;
            }
            return;
        }
        const int nextMs = int((next + 999999) / 1000000); // never early
        if (!m_timer.isActive() || m_timer.remainingTime() > nextMs)
            m_timer.start(nextMs);
    }

    TClockTimer m_timer;
    QHash<QWidget*, Top> m_tops;
    QHash<QWidget*, bool> m_holdsWorkspace;
    struct Seen {
        QPointer<const QWidget> window;
        QRegion region;
    };
    QList<Seen> m_seen; // during a delivery
    // The parent of the control last touched while nothing was repainted
    // since (only compared, never followed).
    const QWidget* m_lastParent = nullptr;
    // Its window, and the touches of its controls since that one (see endRun).
    QPointer<QWidget> m_runWindow;
    int m_runTouches = 0;
    int m_runWholeAt = std::numeric_limits<int>::max();
    QPointer<QWidget> m_flushing;
    bool m_filtering = false;
    bool m_lookHeld = false; // see holdPointerLook
    bool m_waitForNext = false; // while the end of a followed delivery flushes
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
    if (m_counted && limiter().depth++ == 0)
        limiter().holdPointerLook();
}

DeliveryScope::~DeliveryScope()
{
    if (!m_counted)
        return;
    TLimiter& l = limiter();
    if (l.depth == 1)
        l.deliveryEnding();
    if (--l.depth == 0) {
        l.deliveryEnded();
        l.endPointerLook();
    }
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

void anotherDeliveryQueued()
{
    if (delivering())
        limiter().followed = true;
}

bool streamEnding()
{
    if (!delivering())
        return false;
    const TLimiter& l = limiter();
    return l.ending && l.streaming && !l.followed;
}

bool outOfSight(const QWidget* control) { return control && delivering() && limiter().outOfSight(control); }

int heldWindows() { return onWidgetGuiThread() ? limiter().held() : 0; }

bool isHeld(const QObject* window) { return window && onWidgetGuiThread() && limiter().isHeld(window); }

} // namespace NS_RepaintLimit
