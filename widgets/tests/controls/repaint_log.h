#pragma once
// RepaintLog: the repaints of a window as the repaint limit's tests see them
// (stamped on TClock, the limit's own time), the paint events of each of its
// controls, and the value a dial held at its last paint.

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>

#include <initializer_list>
#include <vector>

#include "platform/memapi/mem_clock.h"
#include "platform/memapi/mem_repaint_limit.h"
#include "widgets/controls/wdg_dial.h"

class RepaintLog : public QObject {
public:
    explicit RepaintLog(QWidget* window, CDial_qarn3* dial = nullptr)
        : m_window(window), m_dial(dial), m_startNs(TClock::now())
    {
        qApp->installEventFilter(this);
    }
    ~RepaintLog() override { qApp->removeEventFilter(this); }
    // Microseconds since the log began.
    qint64 nowUs() const { return (TClock::now() - m_startNs) / 1000; }
    // A repaint is what one update request of the top-level window paints of
    // the window (the toolkit may paint it in several runs, further apart on
    // a loaded machine), stamped with the time of its first paint.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::UpdateRequest && o == m_window->window()) {
            m_requested = true;
            return false;
        }
        if (e->type() != QEvent::Paint || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (w != m_window && !m_window->isAncestorOf(w))
            return false;
        if (repaints.empty() || m_requested)
            repaints.push_back(nowUs());
        m_requested = false;
        ++paints[w];
        if (w == m_dial)
            paintedValue = m_dial->value();
        return false;
    }
    void clear()
    {
        repaints.clear();
        paints.clear();
    }
    int paintsOf(const QWidget* w) const { return paints.value(w); }

    // Repaint times, as the log holds them, of times given in milliseconds.
    static std::vector<qint64> atMs(std::initializer_list<int> ms)
    {
        std::vector<qint64> us;
        for (int m : ms)
            us.push_back(qint64(m) * 1000);
        return us;
    }

    std::vector<qint64> repaints;
    QHash<const QWidget*, int> paints; // paint events of the window and each of its controls
    int paintedValue = -1;

private:
    QWidget* m_window;
    CDial_qarn3* m_dial;
    qint64 m_startNs;
    bool m_requested = false;
};
