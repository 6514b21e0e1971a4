#pragma once
// When the pixels of the benchmark's windows reach the platform, and what
// painting them took.
//
// A window's controls collect what changed in the backing store of its
// top-level window (the workspace's frame for its windows); the top-level
// paints it and flushes it to the platform when it takes its update request:
// the toolkit answers an update request by painting every dirty region and
// then flushing it, both in that one call (and a window shown anew paints
// and flushes on the platform's expose of it). So the log delivers each
// update request of a top-level, and each expose, itself, from the
// application's event filter, and reads the clock when that delivery
// returns: the end of an update that painted a tracked window is when that
// window's new pixels were flushed.
// An update request that another filter holds back (the repaint limit holds
// a window's requests for up to 50 ms) paints nothing and is not logged;
// the limit's own delivery of it later is.
//
// The paint events within an update follow one another (a widget's paint
// event returns before the next widget's starts), so the time from the
// start of one to the start of the next, or to the end of the update, is
// charged to the window of the first: the painting of each window. The
// time before an update's first paint event is the toolkit's, finding what
// to paint.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QSet>
#include <QWidget>

#include <vector>

namespace {

class FlushLog : public QObject {
public:
    // An update that painted a tracked window: when it started and when its
    // pixels were flushed, and the controls it painted, by tracked window.
    struct Update {
        qint64 startNs = 0, endNs = 0;
        QHash<QWidget*, QList<const QWidget*>> painted;
    };

    FlushLog()
    {
        m_clock.start();
        qApp->installEventFilter(this);
    }
    ~FlushLog() override { qApp->removeEventFilter(this); }

    qint64 now() const { return m_clock.nsecsElapsed(); }
    // A window the editor closes by itself (a kind that closes its add-on's
    // others) leaves the log with it.
    void track(QWidget* window)
    {
        m_windows[window];
        connect(window, &QObject::destroyed, this, [this, window] { untrack(window); });
    }
    void untrack(QWidget* window) { m_windows.remove(window); }
    // Whether the window's pixels were flushed since the last clear().
    bool flushed(QWidget* window) const { return m_windows.value(window).updates > 0; }
    void clear()
    {
        for (Window& w : m_windows)
            w = Window();
        m_updates.clear();
        m_preparingNs = 0;
        m_untrackedPaintNs = 0;
    }
    // Since the last clear().
    const std::vector<Update>& updates() const { return m_updates; }
    qint64 paintNs(QWidget* window) const { return m_windows.value(window).paintNs; }
    // What the updates took before their first paint event, and what they
    // painted outside the tracked windows (the workspace's background, the
    // frames).
    qint64 preparingNs() const { return m_preparingNs; }
    qint64 untrackedPaintNs() const { return m_untrackedPaintNs; }
    // Every update that painted anything, never cleared.
    quint64 totalUpdates() const { return m_totalUpdates; }
    // While true, paints are not logged: the benchmark's own renders.
    void setIgnoring(bool ignoring) { m_ignoring = ignoring; }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (m_ignoring)
            return false;
        if (!m_inUpdate && paintsAndFlushes(o, e)) {
            deliverUpdate(o, e);
            return true;
        }
        if (e->type() == QEvent::Paint && m_inUpdate && o->isWidgetType())
            paintStarting(static_cast<QWidget*>(o));
        return false;
    }

private:
    struct Window {
        int updates = 0; // that painted it
        qint64 paintNs = 0; // its paint events' time
    };

    // An update request of a top-level window, or the platform's expose of
    // a window (a window shown anew paints on it, not on a request).
    static bool paintsAndFlushes(QObject* o, QEvent* e)
    {
        if (e->type() == QEvent::UpdateRequest && o->isWidgetType())
            return static_cast<QWidget*>(o)->isWindow();
        return e->type() == QEvent::Expose && o->isWindowType();
    }
    void deliverUpdate(QObject* top, QEvent* e)
    {
        m_inUpdate = true;
        m_update = Update();
        m_painting = nullptr;
        m_paintedAny = false;
        m_update.startNs = m_paintStartNs = now();
        QCoreApplication::sendEvent(top, e);
        m_update.endNs = now();
        m_inUpdate = false;
        if (!m_paintedAny)
            return;
        ++m_totalUpdates;
        charge(m_update.endNs);
        if (m_update.painted.isEmpty())
            return;
        for (auto it = m_update.painted.cbegin(); it != m_update.painted.cend(); ++it)
            ++m_windows[it.key()].updates;
        m_updates.push_back(std::move(m_update));
    }
    void paintStarting(QWidget* widget)
    {
        const qint64 t = now();
        if (m_paintedAny)
            charge(t);
        else
            m_preparingNs += t - m_paintStartNs;
        m_paintedAny = true;
        m_paintStartNs = t;
        m_painting = trackedWindowOf(widget);
        if (m_painting)
            m_update.painted[m_painting] << widget;
    }
    // The paint that started last ends at t.
    void charge(qint64 t)
    {
        auto it = m_painting ? m_windows.find(m_painting) : m_windows.end();
        if (it != m_windows.end())
            it->paintNs += t - m_paintStartNs;
        else
            m_untrackedPaintNs += t - m_paintStartNs;
    }
    QWidget* trackedWindowOf(QWidget* widget) const
    {
        for (QWidget* w = widget; w; w = w->parentWidget())
            if (m_windows.contains(w))
                return w;
        return nullptr;
    }

    QElapsedTimer m_clock;
    QHash<QWidget*, Window> m_windows;
    std::vector<Update> m_updates;
    // The update being delivered, the tracked window painting now and when
    // that paint started.
    Update m_update;
    QWidget* m_painting = nullptr;
    qint64 m_paintStartNs = 0;
    bool m_paintedAny = false;
    bool m_inUpdate = false;
    bool m_ignoring = false;
    qint64 m_preparingNs = 0;
    qint64 m_untrackedPaintNs = 0;
    quint64 m_totalUpdates = 0;
};

} // namespace
