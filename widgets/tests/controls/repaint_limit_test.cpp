// The repaint limit of the model's deliveries: a window that receives changes
// every few milliseconds repaints at most once per 50 ms and ends showing the
// last value; a user's edit in it repaints at once. The tests run the limit
// on a clock of their own, so that they see each repaint at its exact time.

#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>

#include <vector>

#include "platform/memapi/mem_repaint_limit.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/test_clock.h"
#include "repaint_log.h"
#include "widget_fixture.h"
#include "widgets/controls/wdg_dial.h"

namespace {

constexpr int kSpacingMs = NS_RepaintLimit::kSpacingMs;
constexpr auto atMs = &RepaintLog::atMs;

// A widget that counts the pointer's entries and moves over it.
class PointerSpot : public QWidget {
public:
    explicit PointerSpot(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }
    int enters = 0, moves = 0;

protected:
    void enterEvent(QEnterEvent* e) override
    {
        ++enters;
        QWidget::enterEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        ++moves;
        QWidget::mouseMoveEvent(e);
    }
};

class RepaintLimitTest : public WidgetFixture {
protected:
    CDial_qarn3* dial(QWidget* parent)
    {
        auto* d = new CDial_qarn3(parent, "level");
        d->setGeometry(10, 10, 40, 40);
        d->setNamedAddress(QStringLiteral("FEkInputAttenuator/kAtt"));
        return d;
    }
    // The window shown and bound, its first picture painted and the limit's
    // 50 ms after it over: the next change comes after a quiet spell.
    void showAndBind()
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        bindWindow(0);
        clock.advance(kSpacingMs);
        ASSERT_EQ(NS_RepaintLimit::heldWindows(), 0);
    }
    // A change received from the console, delivered at once.
    void change(CDial_qarn3* d, int value)
    {
        modelChange(d->boundElement(), d->boundParameter(), d->boundChannel(), value);
    }
    int modelMinimum(CDial_qarn3* d)
    {
        return model->MAPI_getMinimum(d->boundElement(), d->boundParameter(), d->boundChannel(), nullptr);
    }
    int modelMaximum(CDial_qarn3* d)
    {
        return model->MAPI_getMaximum(d->boundElement(), d->boundParameter(), d->boundChannel(), nullptr);
    }
    // Away from the value the model starts with.
    int middle(CDial_qarn3* d) { return (modelMinimum(d) + modelMaximum(d)) / 2; }

    TTestClock clock;
};

TEST_F(RepaintLimitTest, ReceivedChangesRepaintOncePer50MsAndEndShowingTheLastValue)
{
    CDial_qarn3* d = dial(window.get());
    ASSERT_NO_FATAL_FAILURE(showAndBind());
    const int low = modelMinimum(d), high = modelMaximum(d);
    ASSERT_GT(high, low);
    RepaintLog log(window.get(), d);
    // A change every 4 ms for 400 ms (at 0, 4, ..., 396 ms).
    int value = low;
    for (int ms = 0; ms < 400; ms += 4) {
        value = value >= high ? low : value + 1;
        change(d, value);
        EXPECT_EQ(d->value(), value) << "the control takes each value at once";
        clock.advance(4);
    }
    // The first change after the quiet spell repaints at once, then the
    // window repaints every 50 ms, the last time with the last change.
    EXPECT_EQ(log.repaints, atMs({0, 50, 100, 150, 200, 250, 300, 350, 400}));
    EXPECT_EQ(log.paintedValue, value) << "it ends showing the last value";
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
    clock.advance(2 * kSpacingMs);
    EXPECT_EQ(log.repaints.size(), 9u) << "and repaints no more when the changes stop";
}

TEST_F(RepaintLimitTest, TheFirstChangeRepaintsAtOnceAndAUserEditEndsTheHold)
{
    CDial_qarn3* d = dial(window.get());
    d->setSingleStep(1);
    ASSERT_NO_FATAL_FAILURE(showAndBind());
    RepaintLog log(window.get(), d);
    const int low = middle(d);
    change(d, low);
    EXPECT_EQ(log.repaints, atMs({0})) << "a change after a quiet spell is not delayed";
    EXPECT_EQ(log.paintedValue, low);
    // A second change 10 ms later is held for the rest of the 50 ms ...
    clock.advance(10);
    change(d, low + 1);
    EXPECT_TRUE(NS_RepaintLimit::isHeld(window.get()));
    EXPECT_EQ(log.repaints.size(), 1u);
    // ... until the user edits in the window: the edit repaints at once.
    d->setFocus();
    QTest::keyClick(d, Qt::Key_Up);
    EXPECT_EQ(d->value(), low + 2);
    QCoreApplication::processEvents();
    // (The press repaints what was held, then the edit its new value: both
    // at once.)
    EXPECT_FALSE(NS_RepaintLimit::isHeld(window.get()));
    EXPECT_EQ(log.repaints, atMs({0, 10, 10}));
    EXPECT_EQ(log.paintedValue, low + 2);
}

// A window shown while it is held paints at once: its first paint is not
// skipped (it would show undefined pixels until the hold ends).
TEST_F(RepaintLimitTest, AWindowShownWhileHeldPaintsAtOnce)
{
    CDial_qarn3* d = dial(window.get());
    bindWindow(0);
    clock.advance(kSpacingMs);
    RepaintLog log(window.get(), d);
    const int low = middle(d);
    change(d, low);
    change(d, low + 1);
    ASSERT_TRUE(NS_RepaintLimit::isHeld(window.get()));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_FALSE(NS_RepaintLimit::isHeld(window.get()));
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
    EXPECT_EQ(log.repaints, atMs({0})) << "painted when shown, not when the hold ends";
    EXPECT_EQ(log.paintedValue, low + 1);
    clock.advance(kSpacingMs);
    EXPECT_EQ(log.repaints.size(), 1u) << "and not again when it would have ended";
}

// Holding a window costs nothing per control, and its repaint paints what
// changed: a control that did not change is not painted again.
TEST_F(RepaintLimitTest, AHeldRepaintPaintsOnlyWhatChanged)
{
    CDial_qarn3* d = dial(window.get());
    auto* still = new QWidget(window.get());
    still->setGeometry(200, 150, 60, 60);
    ASSERT_NO_FATAL_FAILURE(showAndBind());
    RepaintLog log(window.get(), d);
    RepaintLog stillLog(still, nullptr);
    const int low = middle(d);
    change(d, low);
    change(d, low + 1);
    EXPECT_TRUE(NS_RepaintLimit::isHeld(window.get()));
    clock.advance(kSpacingMs - 1);
    EXPECT_EQ(log.paintedValue, low) << "the second change is held for the 50 ms";
    clock.advance(1);
    EXPECT_EQ(log.paintedValue, low + 1) << "and painted when they are over";
    EXPECT_EQ(log.repaints, atMs({0, kSpacingMs}));
    EXPECT_EQ(log.paintsOf(d), 2);
    EXPECT_TRUE(stillLog.repaints.empty()) << ::testing::PrintToString(stillLog.repaints);
}

// A window whose controls a delivery touches in great number (a scene recall
// changes nearly all of them) repaints whole, once per 50 ms as any other:
// a control that did not change is painted with it. Below that number only
// what changed is painted.
TEST_F(RepaintLimitTest, AWindowTouchedInGreatNumberRepaintsWhole)
{
    for (const int touched : {NS_RepaintLimit::kWholeWindowTouches - 1, NS_RepaintLimit::kWholeWindowTouches}) {
        SCOPED_TRACE(testing::Message() << touched << " controls touched");
        const bool whole = touched >= NS_RepaintLimit::kWholeWindowTouches;
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        // The dials follow one parameter: each change touches them all.
        std::vector<CDial_qarn3*> dials;
        for (int i = 0; i < touched; ++i) {
            dials.push_back(dial(window.get()));
            dials.back()->setGeometry(10 + (i % 16) * 24, 10 + (i / 16) * 24, 20, 20);
        }
        auto* still = new QWidget(window.get());
        still->setGeometry(200, 150, 60, 60);
        ASSERT_NO_FATAL_FAILURE(showAndBind());
        RepaintLog log(window.get(), dials.back());
        RepaintLog stillLog(still, nullptr);
        const int low = middle(dials[0]);
        change(dials[0], low);
        EXPECT_EQ(log.repaints, atMs({0})) << "after a quiet spell at once";
        clock.advance(10);
        change(dials[0], low + 1);
        EXPECT_TRUE(NS_RepaintLimit::isHeld(window.get()));
        clock.advance(kSpacingMs - 10 - 1);
        EXPECT_EQ(log.paintedValue, low) << "the second change is held for the 50 ms";
        clock.advance(1);
        EXPECT_FALSE(NS_RepaintLimit::isHeld(window.get()));
        EXPECT_EQ(log.paintedValue, low + 1) << "and painted when they are over";
        EXPECT_EQ(log.repaints, atMs({0, kSpacingMs}));
        for (CDial_qarn3* d : dials)
            ASSERT_EQ(log.paintsOf(d), 2);
        EXPECT_EQ(stillLog.paintsOf(still), whole ? 2 : 0);
        clock.advance(kSpacingMs);
        EXPECT_EQ(log.repaints.size(), 2u) << "nothing more";
    }
}

// A whole repaint leaves nothing in the way of the window: after two of them
// the window shows what a fresh render of it shows, and the control under a
// point is the one a press there reaches (what the limit lays over the window
// to paint it whole paints nothing and takes no input).
TEST_F(RepaintLimitTest, AWholeRepaintLeavesTheWindowAsItWas)
{
    std::vector<CDial_qarn3*> dials;
    for (int i = 0; i < NS_RepaintLimit::kWholeWindowTouches; ++i) {
        dials.push_back(dial(window.get()));
        dials.back()->setGeometry(10 + (i % 16) * 24, 10 + (i / 16) * 24, 20, 20);
    }
    ASSERT_NO_FATAL_FAILURE(showAndBind());
    RepaintLog log(window.get(), dials.back());
    const int low = middle(dials[0]);
    for (int i = 0; i < 2; ++i) {
        change(dials[0], low + i);
        clock.advance(kSpacingMs);
    }
    ASSERT_EQ(log.repaints, atMs({0, kSpacingMs}));
    // A press on a control reaches it, one beside the controls the window.
    const QWidget* top = window->childAt(dials[5]->geometry().center());
    EXPECT_EQ(top, dials[5]) << (top ? qPrintable(top->objectName()) : "nothing");
    const QWidget* beside = window->childAt(QPoint(5, 5));
    EXPECT_EQ(beside, nullptr) << (beside ? qPrintable(beside->objectName()) : "");
    // The pixels the window flushed are those of a fresh render of it.
    const QImage shown = window->screen()
                             ->grabWindow(window->winId(), 0, 0, window->width(), window->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, window->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// In the workspace the sub-window is held, never the frame that holds the
// workspace; its other windows share the frame's painting and repaint with
// the frame's next repaint, 50 ms after its last.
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    model->MAPI_connectWidgetTree(editor, 0);
    clock.advance(kSpacingMs);
    RepaintLog log(sub, d);
    RepaintLog otherLog(otherSub, nullptr);
    const int low = middle(d);
    change(d, low);
    EXPECT_EQ(log.paintedValue, low) << "the first change repaints at once";
    change(d, low + 1);
    EXPECT_TRUE(NS_RepaintLimit::isHeld(sub));
    EXPECT_FALSE(NS_RepaintLimit::isHeld(window.get())) << "the frame is not held";
    EXPECT_FALSE(NS_RepaintLimit::isHeld(otherSub));
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 1);
    EXPECT_EQ(log.paintedValue, low) << "the second is held";
    other->update();
    clock.advance(kSpacingMs - 1);
    EXPECT_TRUE(otherLog.repaints.empty()) << "the frame repaints at most once per 50 ms";
    EXPECT_EQ(log.paintedValue, low);
    clock.advance(1);
    EXPECT_EQ(otherLog.repaints, atMs({kSpacingMs})) << "the other window repaints with the frame";
    EXPECT_EQ(log.paintedValue, low + 1) << "and so does the held change";
    EXPECT_EQ(log.repaints, atMs({0, kSpacingMs}));
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
}

// While a delivery runs, a control that cannot be seen in its workspace
// sub-window (outside the workspace, or wholly under a sub-window stacked
// above it) is out of sight; seen in part, or not in the workspace at all,
// it is not, and outside a delivery nothing is.
TEST_F(RepaintLimitTest, AControlIsOutOfSightOnlyWhileWhollyHiddenInTheWorkspace)
{
    auto* area = new QMdiArea(window.get());
    area->setGeometry(0, 0, 400, 300);
    auto* editor = new QWidget;
    editor->resize(600, 100);
    QMdiSubWindow* lower = area->addSubWindow(editor);
    QMdiSubWindow* upper = area->addSubWindow(new QWidget);
    auto* control = new QWidget(editor);
    auto* frameControl = new QWidget(window.get());
    frameControl->setGeometry(0, 0, 10, 10);
    window->show();
    lower->setGeometry(0, 0, 640, 150); // wider than the workspace
    lower->show();
    upper->setGeometry(150, 0, 120, 300);
    upper->show();
    QCoreApplication::processEvents();
    QWidget* viewport = area->viewport();
    ASSERT_LT(viewport->width(), 500);
    const QPoint origin = editor->mapTo(viewport, QPoint());
    const QRect under(160, origin.y() + 10, 40, 20); // in the viewport
    const QRegion holed = QRegion(upper->rect()) - QRect(under.topLeft() - upper->pos(), under.size());
    const struct {
        const char* what;
        QRect place; // in the viewport
        bool upperShown;
        QRegion upperMask;
        bool out;
    } cases[] = {
        {"beside the upper window", QRect(20, origin.y() + 10, 40, 20), true, {}, false},
        {"wholly under it", under, true, {}, true},
        {"partly under it", QRect(130, origin.y() + 10, 40, 20), true, {}, false},
        {"under it while it is hidden", under, false, {}, false},
        {"under a hole of its mask", under, true, holed, false},
        {"outside the workspace", QRect(viewport->width() + 20, origin.y() + 10, 40, 20), true, {}, true},
        {"partly outside the workspace", QRect(viewport->width() - 20, origin.y() + 10, 40, 20), true, {}, false},
    };
    for (const auto& c : cases) {
        control->setGeometry(c.place.translated(-origin));
        upper->setVisible(c.upperShown);
        if (c.upperMask.isEmpty())
            upper->clearMask();
        else
            upper->setMask(c.upperMask);
        QCoreApplication::processEvents();
        EXPECT_FALSE(NS_RepaintLimit::outOfSight(control)) << c.what << ", outside a delivery";
        NS_RepaintLimit::DeliveryScope delivery;
        EXPECT_EQ(NS_RepaintLimit::outOfSight(control), c.out) << c.what;
        EXPECT_FALSE(NS_RepaintLimit::outOfSight(frameControl))
            << c.what << ", a control of the frame, not of the workspace";
    }
}

// For 50 ms after a delivery's repaint the window repaints for nothing else
// either: a control's own update then is shown once the 50 ms are over, not
// before and not never.
TEST_F(RepaintLimitTest, AnUpdateDuringTheSpacingAfterARepaintIsShownWhenItEnds)
{
    CDial_qarn3* d = dial(window.get());
    auto* other = new QWidget(window.get());
    other->setGeometry(200, 150, 60, 60);
    ASSERT_NO_FATAL_FAILURE(showAndBind());
    RepaintLog log(window.get(), d);
    change(d, middle(d));
    ASSERT_EQ(log.repaints, atMs({0})) << "the delivery repainted at once";
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0) << "nothing is left held";
    clock.advance(10);
    other->update();
    clock.advance(kSpacingMs - 10 - 1);
    EXPECT_EQ(log.paintsOf(other), 0) << "not within the 50 ms";
    clock.advance(1);
    EXPECT_EQ(log.paintsOf(other), 1) << "shown once the 50 ms were over";
    EXPECT_EQ(log.repaints, atMs({0, kSpacingMs}));
}

// A change held some time after a repaint is shown when that repaint's 50 ms
// are over, not later (only a window waiting for a queued delivery waits on).
TEST_F(RepaintLimitTest, AChangeHeldAfterARepaintIsShownWhenItsSpacingEnds)
{
    CDial_qarn3* d = dial(window.get());
    ASSERT_NO_FATAL_FAILURE(showAndBind());
    const int value = middle(d);
    for (int heldAtMs : {1, 20, kSpacingMs - 1}) {
        clock.advance(2 * kSpacingMs);
        {
            RepaintLog first(window.get(), d);
            change(d, value);
            ASSERT_EQ(first.repaints, atMs({0})) << "after a quiet spell at once";
        }
        RepaintLog log(window.get(), d); // its times count from that repaint
        clock.advance(heldAtMs);
        change(d, value + 1);
        EXPECT_TRUE(NS_RepaintLimit::isHeld(window.get())) << heldAtMs;
        clock.advance(kSpacingMs - heldAtMs - 1);
        EXPECT_TRUE(log.repaints.empty()) << "held " << heldAtMs << " ms after: not within the 50 ms";
        clock.advance(1);
        EXPECT_EQ(log.repaints, atMs({kSpacingMs})) << "held " << heldAtMs << " ms after: shown at 50 ms";
        EXPECT_EQ(log.paintedValue, value + 1);
        EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
    }
}

// A delivery whose model has the next delivery's changes queued already (a
// stream still arriving) leaves its window held for that delivery: the
// window repaints once, at the end of the stream, with both; a next delivery
// that does not come holds it no longer than kFollowMs.
TEST_F(RepaintLimitTest, ADeliveryWithAnotherQueuedRepaintsOnceWithIt)
{
    CDial_qarn3* d = dial(window.get());
    ASSERT_NO_FATAL_FAILURE(showAndBind());
    RepaintLog log(window.get(), d);
    const auto deliver = [&](bool another) {
        NS_RepaintLimit::DeliveryScope delivery;
        NS_RepaintLimit::touch(d);
        d->update();
        if (another)
            NS_RepaintLimit::anotherDeliveryQueued();
    };
    deliver(true);
    clock.advance(10);
    EXPECT_TRUE(log.repaints.empty()) << "held for the next delivery";
    EXPECT_TRUE(NS_RepaintLimit::isHeld(window.get()));
    deliver(false);
    clock.advance(0);
    EXPECT_EQ(log.repaints, atMs({10})) << "repainted at the end of the stream";
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);

    clock.advance(2 * kSpacingMs);
    deliver(true);
    clock.advance(NS_RepaintLimit::kFollowMs - 1);
    EXPECT_EQ(log.repaints.size(), 1u) << "it waits for the queued delivery";
    clock.advance(1);
    EXPECT_EQ(log.repaints, atMs({10, 10 + 2 * kSpacingMs + NS_RepaintLimit::kFollowMs}))
        << "no longer than the follow time";
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
}

// A delivery that shows a control under the resting pointer (a recall
// clicked in the window shows and hides hundreds) does not have the toolkit
// look for the control under the pointer at each (on X each look asks the
// server where the pointer is, a round trip): the control is entered when
// the pointer next moves. A pointer event during a delivery (a dialog that
// it runs) still reaches its receiver, and a grab that another widget holds
// stays its own.
TEST_F(RepaintLimitTest, AControlShownDuringADeliveryIsEnteredWhenThePointerMoves)
{
    const QPoint pointerWas = QCursor::pos();
    const QRect place(100, 100, 80, 80);
    // The pointer comes to rest on the first, the second is shown over it.
    auto* under = new PointerSpot(window.get());
    under->setGeometry(place);
    auto* spot = new PointerSpot(window.get());
    spot->setGeometry(place);
    spot->hide();
    auto* other = new PointerSpot(window.get());
    other->setGeometry(250, 100, 80, 80);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QPoint over = place.center();
    QCursor::setPos(window->mapToGlobal(over));
    ASSERT_TRUE(QTest::qWaitFor([&] { return under->enters > 0; }));
    // A move of the pointer with no button held, as the window system hands it to the window.
    const auto moveTo = [&](const QPoint& at) {
        QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &move);
    };

    // Outside a delivery the toolkit enters a control shown under the pointer at once.
    spot->show();
    EXPECT_EQ(spot->enters, 1);
    spot->hide();
    spot->enters = 0;

    {
        NS_RepaintLimit::DeliveryScope delivery;
        spot->show();
        EXPECT_EQ(spot->enters, 0) << "the pointer is not looked up for each control shown";
        moveTo(other->geometry().center());
        EXPECT_EQ(other->moves, 1) << "a pointer event during the delivery reaches the control under it";
    }
    EXPECT_EQ(spot->enters, 0);
    moveTo(over + QPoint(1, 1));
    EXPECT_EQ(spot->enters, 1) << "entered when the pointer moves";

    other->grabMouse();
    {
        NS_RepaintLimit::DeliveryScope delivery;
        EXPECT_EQ(QWidget::mouseGrabber(), other);
    }
    EXPECT_EQ(QWidget::mouseGrabber(), other) << "another widget's grab stays its own";
    other->releaseMouse();
    QCursor::setPos(pointerWas);
}

} // namespace
