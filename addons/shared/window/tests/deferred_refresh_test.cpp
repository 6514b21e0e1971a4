// The deferred refresh: a burst of requests gives one refresh, 100 ms after
// the first; its window repaints under the limit of the model's deliveries
// and ends showing the refreshed value; the window's refreshes of one burst
// repaint it once. The tests run on a clock of their own, so that they see
// each refresh and repaint at its exact time.

#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <vector>

#include "addons/shared/window/sh_deferred_refresh.h"
#include "platform/memapi/mem_clock.h"
#include "platform/memapi/mem_repaint_limit.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/test_clock.h"

#include <gtest/gtest.h>

namespace {

constexpr int kDelayMs = TDeferredRefresh::kDelayMs;
constexpr int kSpacingMs = NS_RepaintLimit::kSpacingMs;

// A child that logs its paints, by the milliseconds of the test's clock, and
// the value it painted last.
class TShown : public QWidget {
public:
    TShown(QWidget* parent, const TTestClock& clock) : QWidget(parent), m_clock(clock) { }
    int value = 0;
    int paintedValue = -1;
    std::vector<qint64> paintsMs;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(value, 0, 0));
        paintedValue = value;
        paintsMs.push_back(m_clock.elapsedMs());
    }

private:
    const TTestClock& m_clock;
};

// A window that shows its pending value on its deferred refresh, repainting
// at once as the fader banks do, and a second refresh of it (a redraw beside
// a rebinding).
class TRefreshed : public QWidget {
public:
    explicit TRefreshed(const TTestClock& clock) : shown(new TShown(this, clock)), m_clock(clock)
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
        refreshedMs.push_back(m_clock.elapsedMs());
        if (!refresh.take())
            return;
        shown->value = pending;
        shown->repaint();
    }
    void requestRedraw(int value)
    {
        pendingRedraw = value;
        redraw.request(this, &TRefreshed::doRedraw);
    }
    void doRedraw()
    {
        redrawnMs.push_back(m_clock.elapsedMs());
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
    std::vector<qint64> refreshedMs;
    std::vector<qint64> redrawnMs;

private:
    const TTestClock& m_clock;
};

// A delivery of a change to the window's control.
void deliver(TRefreshed& w, int value)
{
    NS_RepaintLimit::DeliveryScope scope;
    NS_RepaintLimit::touch(w.shown);
    w.shown->value = value;
    w.shown->update();
}

class DeferredRefresh : public ::testing::Test {
protected:
    void SetUp() override { qarnTestApp(); }
    // The window shown and painted (its paint log then starts empty).
    void show(TRefreshed& w)
    {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        clock.advance(0);
        w.shown->paintsMs.clear();
    }
    TTestClock clock;
};

} // namespace

TEST_F(DeferredRefresh, ARefreshRightAfterADeliveryRepaintIsHeldAndShowsTheRefreshedValue)
{
    TRefreshed w(clock);
    ASSERT_NO_FATAL_FAILURE(show(w));
    // A burst of requests, then a delivery that repaints the window 5 ms
    // before the refresh is due.
    for (int v = 1; v <= 20; ++v)
        w.request(v);
    clock.advance(kDelayMs - 5);
    deliver(w, 7);
    EXPECT_EQ(w.shown->paintsMs, std::vector<qint64>({kDelayMs - 5}))
        << "the delivery after a quiet spell repaints at once";
    clock.advance(5);
    EXPECT_EQ(w.refreshedMs, std::vector<qint64>({kDelayMs})) << "one refresh for the burst, 100 ms after it began";
    EXPECT_TRUE(NS_RepaintLimit::isHeld(&w)) << "its repaint is held";
    EXPECT_EQ(w.shown->paintedValue, 7);
    clock.advance(kSpacingMs - 5 - 1);
    EXPECT_EQ(w.shown->paintsMs.size(), 1u) << "for the window's 50 ms after the delivery's repaint";
    clock.advance(1);
    EXPECT_EQ(w.shown->paintsMs, std::vector<qint64>({kDelayMs - 5, kDelayMs - 5 + kSpacingMs})) << "then it is shown";
    EXPECT_EQ(w.shown->paintedValue, 20) << "the window ends showing the refreshed value";
    EXPECT_FALSE(NS_RepaintLimit::isHeld(&w));
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
}

TEST_F(DeferredRefresh, ARefreshAfterAQuietSpellRepaintsAtOnce)
{
    TRefreshed w(clock);
    ASSERT_NO_FATAL_FAILURE(show(w));
    w.request(4);
    clock.advance(30);
    w.request(5);
    clock.advance(kDelayMs - 30 - 1);
    EXPECT_TRUE(w.refreshedMs.empty()) << "not before its 100 ms";
    clock.advance(1);
    EXPECT_EQ(w.refreshedMs, std::vector<qint64>({kDelayMs})) << "the refresh comes 100 ms after the first request";
    EXPECT_EQ(w.shown->paintsMs, std::vector<qint64>({kDelayMs})) << "and repaints at once";
    EXPECT_EQ(w.shown->paintedValue, 5);
    EXPECT_FALSE(NS_RepaintLimit::isHeld(&w));
    clock.advance(2 * kDelayMs);
    EXPECT_EQ(w.refreshedMs.size(), 1u);
    EXPECT_EQ(w.shown->paintsMs.size(), 1u);
}

// The window's refreshes that fall due within the limit's 50 ms of the first
// run with it and repaint the window once; one due later runs at its own
// time.
TEST_F(DeferredRefresh, TheRefreshesOfOneBurstRepaintTheWindowOnce)
{
    struct Case {
        int redrawAfterMs; // the redraw asked for this long after the refresh
        bool takenAlong;
    } cases[] = {{0, true}, {30, true}, {kSpacingMs, true}, {kSpacingMs + 1, false}, {90, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.redrawAfterMs);
        TRefreshed w(clock);
        ASSERT_NO_FATAL_FAILURE(show(w));
        const qint64 start = clock.elapsedMs();
        w.request(5);
        clock.advance(c.redrawAfterMs);
        w.requestRedraw(9);
        clock.advance(kDelayMs - c.redrawAfterMs);
        EXPECT_EQ(w.refreshedMs, std::vector<qint64>({start + kDelayMs}));
        if (c.takenAlong) {
            EXPECT_EQ(w.redrawnMs, std::vector<qint64>({start + kDelayMs})) << "the redraw runs with the refresh";
            EXPECT_EQ(w.shown->paintsMs, std::vector<qint64>({start + kDelayMs})) << "one repaint for both";
            EXPECT_EQ(w.shown->paintedValue, 9);
            EXPECT_FALSE(NS_RepaintLimit::isHeld(&w)) << "nothing is held";
        } else {
            EXPECT_TRUE(w.redrawnMs.empty()) << "the redraw keeps its own 100 ms";
            clock.advance(c.redrawAfterMs - 1);
            EXPECT_TRUE(w.redrawnMs.empty());
            clock.advance(1);
            const qint64 redrawn = start + c.redrawAfterMs + kDelayMs;
            EXPECT_EQ(w.redrawnMs, std::vector<qint64>({redrawn}));
            EXPECT_EQ(w.shown->paintsMs, std::vector<qint64>({start + kDelayMs, redrawn}))
                << "more than 50 ms after the refresh's repaint, the redraw's is not held";
            EXPECT_EQ(w.shown->paintedValue, 9);
        }
        clock.advance(2 * kDelayMs);
        EXPECT_EQ(w.refreshedMs.size(), 1u);
        EXPECT_EQ(w.redrawnMs.size(), 1u);
        EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
    }
}
