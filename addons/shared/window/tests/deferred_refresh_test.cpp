// The deferred refresh: a burst of requests gives one refresh, 100 ms after
// the first; its window repaints under the limit of the model's deliveries
// and ends showing the refreshed value; the window's refreshes of one burst
// repaint it once.

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "addons/shared/window/sh_deferred_refresh.h"
#include "platform/memapi/mem_repaint_limit.h"
#include "tests/support/qarn_test_app.h"

#include <gtest/gtest.h>

namespace {

QElapsedTimer& testClock()
{
    static QElapsedTimer c = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return c;
}

// A child that logs its repaints and the value it painted last.
class TShown : public QWidget {
public:
    using QWidget::QWidget;
    int value = 0;
    int paintedValue = -1;
    std::vector<qint64> paintsMs; // the repaints, by the time of their first paint

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(value, 0, 0));
        paintedValue = value;
        // Paint events within 2 ms of each other belong to one repaint.
        const qint64 now = testClock().nsecsElapsed();
        if (paintsMs.empty() || now - m_lastNs > 2000000)
            paintsMs.push_back(now / 1000000);
        m_lastNs = now;
    }

private:
    qint64 m_lastNs = 0;
};

// A window that shows its pending value on its deferred refresh, repainting
// at once as the fader banks do.
class TRefreshed : public QWidget {
public:
    TRefreshed() : shown(new TShown(this))
    {
        resize(60, 40);
        shown->setGeometry(10, 10, 20, 20);
    }
    void request(int value)
    {
        pending = value;
        refresh.request(this, &TRefreshed::doRefresh);
    }
    void doRefresh()
    {
        ++refreshes;
        refreshMs = testClock().elapsed();
        if (!refresh.take())
            return;
        shown->value = pending;
        shown->repaint();
    }
    // The refresh's timer, due now: a refresh that comes right after a
    // delivery, however late the loaded machine serves the test's timers.
    void makeRefreshDueNow()
    {
        QTimer* timer = findChild<QTimer*>();
        ASSERT_TRUE(timer && timer->isActive());
        timer->start(0);
    }
    // A second refresh of the window (a redraw beside a rebinding).
    void requestRedraw(int value)
    {
        pendingRedraw = value;
        redraw.request(this, &TRefreshed::doRedraw);
    }
    void doRedraw()
    {
        ++redraws;
        redrawnMs = testClock().elapsed();
        if (!redraw.take())
            return;
        shown->value = pendingRedraw;
        shown->repaint();
    }
    TShown* shown;
    TDeferredRefresh refresh;
    TDeferredRefresh redraw;
    int pending = 0;
    int pendingRedraw = 0;
    int refreshes = 0;
    qint64 refreshMs = -1;
    int redraws = 0;
    qint64 redrawnMs = 0;
};

// Pumps events for ms and answers whether the window was held meanwhile.
bool heldWhilePumping(const QWidget& w, int ms)
{
    bool held = false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        held = held || !w.updatesEnabled();
    }
    return held;
}

// A delivery of a change to the window's control.
void deliver(TRefreshed& w, int value)
{
    NS_RepaintLimit::DeliveryScope scope;
    NS_RepaintLimit::touch(w.shown);
    w.shown->value = value;
    w.shown->update();
}

} // namespace

TEST(DeferredRefresh, ARefreshRightAfterADeliveryRepaintIsHeldAndShowsTheRefreshedValue)
{
    qarnTestApp();
    testClock();
    TRefreshed w;
    w.show();
    pumpEventsFor(100);
    w.shown->paintsMs.clear();
    // A burst of requests, then a delivery that repaints the window, and the
    // refresh due right after it.
    for (int v = 1; v <= 20; ++v)
        w.request(v);
    deliver(w, 7);
    ASSERT_EQ(w.shown->paintsMs.size(), 1u) << "the delivery after a quiet spell repaints at once";
    const qint64 deliveryPaint = w.shown->paintsMs.back();
    w.makeRefreshDueNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.shown->paintedValue == 20; }, 10000))
        << "the window ends showing the refreshed value";
    pumpEventsFor(NS_RepaintLimit::kSpacingMs + 20);
    EXPECT_EQ(w.refreshes, 1) << "one refresh for the burst";
    ASSERT_EQ(w.shown->paintsMs.size(), 2u);
    EXPECT_GE(w.shown->paintsMs.back() - deliveryPaint, NS_RepaintLimit::kSpacingMs)
        << "the refresh's repaint waits for the window's 50 ms";
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
    EXPECT_TRUE(w.updatesEnabled());
}

TEST(DeferredRefresh, ARefreshAfterAQuietSpellRepaintsAtOnce)
{
    qarnTestApp();
    TRefreshed w;
    w.show();
    pumpEventsFor(100);
    w.shown->paintsMs.clear();
    const qint64 start = testClock().elapsed();
    w.request(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.refreshes == 1; }, 10000));
    // A coarse timer may fire up to 5 % early.
    EXPECT_GE(w.refreshMs - start, TDeferredRefresh::kDelayMs * 95 / 100)
        << "the refresh comes 100 ms after the request";
    ASSERT_EQ(w.shown->paintsMs.size(), 1u);
    EXPECT_EQ(w.shown->paintedValue, 5);
    // A held repaint would come 50 ms later; one at once comes with the
    // refresh's own call, however loaded the machine.
    EXPECT_LT(w.shown->paintsMs.back() - w.refreshMs, NS_RepaintLimit::kSpacingMs) << "the refresh is not held";
}

TEST(DeferredRefresh, TheRefreshesOfOneBurstRepaintTheWindowOnce)
{
    qarnTestApp();
    TRefreshed w;
    w.show();
    pumpEventsFor(100);
    w.shown->paintsMs.clear();
    w.request(5);
    w.requestRedraw(9);
    EXPECT_FALSE(heldWhilePumping(w, TDeferredRefresh::kDelayMs + 60)) << "one repaint for both: nothing is held";
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.redraws == 1; }, 10000));
    EXPECT_EQ(w.refreshes, 1);
    EXPECT_EQ(w.redraws, 1);
    EXPECT_EQ(w.shown->paintedValue, 9);
    EXPECT_EQ(w.shown->paintsMs.size(), 1u);
    // A redraw asked for well after the rebinding keeps its own 100 ms, less
    // at most the limit's 50 ms by which the rebinding may take it along.
    w.request(6);
    pumpEventsFor(90);
    const qint64 asked = testClock().elapsed();
    w.requestRedraw(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.redraws == 2; }, 10000));
    EXPECT_GE(w.redrawnMs - asked, TDeferredRefresh::kDelayMs - NS_RepaintLimit::kSpacingMs);
    EXPECT_EQ(w.refreshes, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.shown->paintedValue == 10; }, 10000));
}
