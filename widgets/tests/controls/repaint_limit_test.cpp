// The repaint limit of the model's deliveries: a window that receives changes
// every few milliseconds repaints at most once per 50 ms and ends showing the
// last value; a user's edit in it repaints at once.

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <vector>

#include "platform/memapi/mem_repaint_limit.h"
#include "tests/support/qarn_test_app.h"
#include "repaint_log.h"
#include "widget_fixture.h"
#include "widgets/controls/wdg_dial.h"

namespace {

class RepaintLimitTest : public WidgetFixture {
protected:
    static constexpr short kElement = 6, kParameter = 0;
    CDial_qarn3* dial(QWidget* parent)
    {
        auto* d = new CDial_qarn3(parent, "level");
        d->setGeometry(10, 10, 40, 40);
        d->setNamedAddress(QStringLiteral("FEkInputAttenuator/kAtt"));
        return d;
    }
    // Received changes every 4 ms for the time given, from low to high; the
    // last value sent.
    int streamChanges(CDial_qarn3* d, int ms)
    {
        QElapsedTimer t;
        t.start();
        const int low = modelMinimum(d), high = modelMaximum(d);
        int value = low;
        while (t.elapsed() < ms) {
            value = value >= high ? low : value + 1;
            modelChange(d->boundElement(), d->boundParameter(), d->boundChannel(), value);
            QTest::qWait(4);
        }
        return value;
    }
    int modelMinimum(CDial_qarn3* d)
    {
        return model->MAPI_getMinimum(d->boundElement(), d->boundParameter(), d->boundChannel(), nullptr);
    }
    int modelMaximum(CDial_qarn3* d)
    {
        return model->MAPI_getMaximum(d->boundElement(), d->boundParameter(), d->boundChannel(), nullptr);
    }
};

TEST_F(RepaintLimitTest, ReceivedChangesRepaintOncePer50MsAndEndShowingTheLastValue)
{
    CDial_qarn3* d = dial(window.get());
    window->show();
    bindWindow(0);
    ASSERT_GT(modelMaximum(d), modelMinimum(d));
    pumpEventsFor(100);
    RepaintLog log(window.get(), d);
    const int last = streamChanges(d, 400);
    const qint64 lastChangeUs = log.nowUs();
    pumpEventsFor(150);
    EXPECT_EQ(d->value(), last) << "the control takes each value at once";
    EXPECT_GE(log.repaints.size(), 4u) << "it repaints while the changes come";
    EXPECT_EQ(RepaintLog::mostIn50Ms(log.repaints), 1u) << ::testing::PrintToString(log.repaints);
    ASSERT_FALSE(log.repaints.empty());
    EXPECT_GT(log.repaints.back(), lastChangeUs) << "the last repaint comes after the last change";
    EXPECT_LE(log.repaints.back() - lastChangeUs, 60000) << "promptly";
    EXPECT_EQ(log.paintedValue, last) << "and shows it";
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
    EXPECT_TRUE(window->updatesEnabled());
}

TEST_F(RepaintLimitTest, TheFirstChangeRepaintsAtOnceAndAUserEditEndsTheHold)
{
    CDial_qarn3* d = dial(window.get());
    d->setSingleStep(1);
    window->show();
    bindWindow(0);
    pumpEventsFor(100);
    RepaintLog log(window.get(), d);
    // Away from the value the model starts with.
    const int low = (modelMinimum(d) + modelMaximum(d)) / 2;
    modelChange(d->boundElement(), d->boundParameter(), d->boundChannel(), low);
    pumpEventsFor(5);
    EXPECT_EQ(log.repaints.size(), 1u) << "a change after a quiet spell is not delayed";
    EXPECT_EQ(log.paintedValue, low);
    // A second change at once is held for the rest of the 50 ms ...
    modelChange(d->boundElement(), d->boundParameter(), d->boundChannel(), low + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 1);
    EXPECT_EQ(log.repaints.size(), 1u);
    // ... until the user edits in the window: the edit repaints at once.
    d->setFocus();
    QTest::keyClick(d, Qt::Key_Up);
    EXPECT_EQ(d->value(), low + 2);
    QCoreApplication::processEvents();
    // (The press repaints what was held, then the edit its new value: both
    // at once, in one turn of the event loop.)
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
    EXPECT_GE(log.repaints.size(), 2u);
    EXPECT_EQ(log.paintedValue, low + 2);
}

// A window shown while it is held paints at once: its first paint is not
// skipped (it would show undefined pixels until the hold ends).
TEST_F(RepaintLimitTest, AWindowShownWhileHeldPaintsAtOnce)
{
    CDial_qarn3* d = dial(window.get());
    bindWindow(0);
    pumpEventsFor(60);
    RepaintLog log(window.get(), d);
    const int low = (modelMinimum(d) + modelMaximum(d)) / 2;
    modelChange(d->boundElement(), d->boundParameter(), d->boundChannel(), low);
    modelChange(d->boundElement(), d->boundParameter(), d->boundChannel(), low + 1);
    ASSERT_EQ(NS_RepaintLimit::heldWindows(), 1);
    window->show();
    pumpEventsFor(10);
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
    EXPECT_TRUE(window->updatesEnabled());
    EXPECT_FALSE(log.repaints.empty()) << "painted when shown, not when the hold ends";
    EXPECT_EQ(log.paintedValue, low + 1);
}

// Holding a window costs nothing per control, and its repaint paints what
// changed: a control that did not change is not painted again.
TEST_F(RepaintLimitTest, AHeldRepaintPaintsOnlyWhatChanged)
{
    CDial_qarn3* d = dial(window.get());
    auto* still = new QWidget(window.get());
    still->setGeometry(200, 150, 60, 60);
    window->show();
    bindWindow(0);
    pumpEventsFor(100);
    RepaintLog log(window.get(), d);
    RepaintLog stillLog(still, nullptr);
    const int low = (modelMinimum(d) + modelMaximum(d)) / 2;
    modelChange(d->boundElement(), d->boundParameter(), d->boundChannel(), low);
    modelChange(d->boundElement(), d->boundParameter(), d->boundChannel(), low + 1);
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 1);
    EXPECT_TRUE(still->updatesEnabled()) << "the window's controls are left as they are";
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.paintedValue == low + 1; }, 5000))
        << "the held change was never painted";
    EXPECT_EQ(log.repaints.size(), 2u);
    EXPECT_TRUE(stillLog.repaints.empty()) << ::testing::PrintToString(stillLog.repaints);
}

// In the workspace the sub-window is held, never the frame that holds the
// workspace: its other windows keep repainting.
TEST_F(RepaintLimitTest, TheWorkspaceSubWindowIsHeldNotTheFrame)
{
    auto* area = new QMdiArea(window.get());
    area->setGeometry(0, 0, 400, 300);
    auto* editor = new QWidget;
    editor->resize(120, 80);
    CDial_qarn3* d = dial(editor);
    QMdiSubWindow* sub = area->addSubWindow(editor);
    auto* other = new QWidget;
    QMdiSubWindow* otherSub = area->addSubWindow(other);
    window->show();
    sub->setGeometry(0, 0, 160, 130);
    sub->show();
    otherSub->setGeometry(200, 0, 150, 120);
    otherSub->show();
    model->MAPI_connectWidgetTree(editor, 0);
    pumpEventsFor(60);
    RepaintLog log(sub, d);
    RepaintLog otherLog(otherSub, nullptr);
    const int low = (modelMinimum(d) + modelMaximum(d)) / 2;
    modelChange(d->boundElement(), d->boundParameter(), d->boundChannel(), low);
    EXPECT_EQ(log.paintedValue, low) << "the first change repaints at once";
    modelChange(d->boundElement(), d->boundParameter(), d->boundChannel(), low + 1);
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 1);
    EXPECT_EQ(log.paintedValue, low) << "the second is held";
    EXPECT_TRUE(window->updatesEnabled());
    other->update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !otherLog.repaints.empty(); }, 5000))
        << "the other window never repainted";
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.paintedValue == low + 1; }, 5000))
        << "the held change was never painted";
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
    EXPECT_EQ(RepaintLog::mostIn50Ms(log.repaints), 1u) << ::testing::PrintToString(log.repaints);
}

// For 50 ms after a delivery's repaint the window repaints for nothing else
// either: a control's own update then is shown once the 50 ms are over, not
// before and not never.
TEST_F(RepaintLimitTest, AnUpdateDuringTheSpacingAfterARepaintIsShownWhenItEnds)
{
    CDial_qarn3* d = dial(window.get());
    auto* other = new QWidget(window.get());
    other->setGeometry(200, 150, 60, 60);
    window->show();
    bindWindow(0);
    pumpEventsFor(100);
    RepaintLog log(window.get(), d);
    const int low = (modelMinimum(d) + modelMaximum(d)) / 2;
    modelChange(d->boundElement(), d->boundParameter(), d->boundChannel(), low);
    ASSERT_EQ(log.repaints.size(), 1u) << "the delivery repainted at once";
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0) << "nothing is left held";
    other->update();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.paintsOf(other), 0) << "not within the 50 ms";
    QElapsedTimer t;
    t.start();
    while (log.paintsOf(other) == 0 && t.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(log.paintsOf(other), 1) << "shown once the 50 ms were over";
    ASSERT_EQ(log.repaints.size(), 2u);
    EXPECT_GE(log.repaints[1] - log.repaints[0], (NS_RepaintLimit::kSpacingMs - 1) * 1000);
    EXPECT_LT(log.repaints[1] - log.repaints[0], 500 * 1000) << "promptly";
}

} // namespace

// A delivery whose model has the next delivery's changes queued already (a
// stream still arriving) leaves its window held for that delivery: the
// window repaints once, at the end of the stream, with both; a next delivery
// that does not come holds it no longer than kFollowMs.
TEST_F(RepaintLimitTest, ADeliveryWithAnotherQueuedRepaintsOnceWithIt)
{
    CDial_qarn3* d = dial(window.get());
    window->show();
    bindWindow(0);
    pumpEventsFor(100);
    RepaintLog log(window.get(), d);
    const auto deliver = [&](bool another) {
        NS_RepaintLimit::DeliveryScope delivery;
        NS_RepaintLimit::touch(d);
        d->update();
        if (another)
            NS_RepaintLimit::anotherDeliveryQueued();
    };
    deliver(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.repaints.empty()) << "held for the next delivery";
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 1);
    deliver(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(log.repaints.size(), 1u) << "repainted at the end of the stream";
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);

    pumpEventsFor(2 * NS_RepaintLimit::kSpacingMs);
    log.repaints.clear();
    const qint64 startUs = log.nowUs();
    deliver(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.repaints.size() == size_t(1); }, 5000))
        << "the window never repainted once";
    EXPECT_GE(log.repaints.front() - startUs, (NS_RepaintLimit::kFollowMs - 1) * 1000)
        << "it waited for the queued delivery";
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
}
