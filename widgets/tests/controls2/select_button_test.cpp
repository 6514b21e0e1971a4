// The channel select button: its select number, lighting, clicks, and the
// blinking of linked channels (same group, pair partner) in the model's
// shared phase, repainted once per turn of it.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <vector>

#include "platform/memapi/mem_repaint_limit.h"
#include "tests/support/shown_widgets.h"
#include "tests/support/test_clock.h"
#include "widgets/controls/wdg_select_button.h"
#include "widgets/tests/controls/repaint_log.h"
#include "widgets/tests/controls/widget_fixture.h"

namespace {
constexpr int kSpacingMs = NS_RepaintLimit::kSpacingMs;
}

// Counts the update requests a top-level window takes.
class UpdateRequests : public QObject {
public:
    explicit UpdateRequests(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~UpdateRequests() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_window && e->type() == QEvent::UpdateRequest)
            ++count;
        return false;
    }
    int count = 0;

private:
    QWidget* m_window;
};

class SelectButtonTest : public WidgetFixture {
protected:
    static constexpr const char* kAddress = "FEkBackupKeySelect/kKeySelectSelCh";
    CSelectButton_qarn3* button(int channel, uint offset = 0, QWidget* parent = nullptr)
    {
        auto* b = new CSelectButton_qarn3(parent ? parent : window.get(), "sel");
        b->resize(24, 11);
        b->setselBaseOffset(offset);
        b->setNamedAddress(QString::fromLatin1(kAddress));
        window->show();
        b->bind(model.get(), channel);
        QCoreApplication::processEvents();
        return b;
    }
    void select(CSelectButton_qarn3* any, int number)
    {
        modelChange(any->boundElement(), any->boundParameter(), 0, number);
    }
    // Writes a parameter of a channel found by name.
    void setNamed(const char* address, int channel, int value)
    {
        TMemAddressRecord_qarn3 rec;
        ASSERT_EQ(model->MAPI_resolveNamedAddress(&rec, QString::fromLatin1(address)), S_OK);
        ASSERT_GT(rec.count, 0);
        const TMemAddressEntry_qarn3 e = rec.entries[0];
        rec.clear();
        modelChange(e.element, e.parameter, short(channel), value);
    }
    // A turn of the model's blinking phase, as its clock makes it.
    void toggle() { QMetaObject::invokeMethod(model->documentObject(), "toggleBlinkOnOffState", Qt::DirectConnection); }
    bool phase()
    {
        bool on = false;
        model->MAPI_blinkingTimer(&on, nullptr);
        return on;
    }

    // The repaint limit and the blinking phase go by it.
    TTestClock clock;
};

TEST_F(SelectButtonTest, TheButtonOfTheSelectedChannelIsLitAndStaysLitWhenClicked)
{
    auto* b5 = button(5);
    auto* b6 = button(6);
    auto* master = button(0, 48);
    ASSERT_TRUE(b5->memAPIReady());
    EXPECT_EQ(b5->selectNumber(), 5);
    EXPECT_EQ(master->selectNumber(), 48);
    select(b5, 5);
    EXPECT_TRUE(b5->isChecked());
    EXPECT_FALSE(b6->isChecked());
    model->clearWrites();
    QTest::mouseClick(b5, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(b5->isChecked());
    EXPECT_TRUE(model->writes().isEmpty());
    QTest::mouseClick(b6, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(model->writes().size(), 1);
    EXPECT_EQ(model->writes().first().value, 6);
    EXPECT_EQ(model->writes().first().channel, 0);
    model->servicePendingChanges();
    QCoreApplication::processEvents();
    EXPECT_FALSE(b5->isChecked());
}

TEST_F(SelectButtonTest, APairPartnerBlinksWhileTheOtherIsSelected)
{
    setNamed("FEkInputPair/kPair", 4, 1);
    setNamed("FEkInputPair/kPair", 5, 1);
    auto* b4 = button(4);
    auto* b5 = button(5);
    auto* b7 = button(7);
    EXPECT_TRUE(b5->pairMode());
    select(b4, 4);
    EXPECT_TRUE(b5->blinkingMode());
    EXPECT_FALSE(b4->blinkingMode()) << "the selected channel itself is lit, not blinking";
    EXPECT_FALSE(b7->blinkingMode());
    setNamed("FEkInputPair/kPair", 5, 0);
    EXPECT_FALSE(b5->blinkingMode()) << "unpairing stops it";
}

TEST_F(SelectButtonTest, ChannelsOfOneGroupBlinkButGroupZeroNever)
{
    auto* b2 = button(2);
    auto* b9 = button(9);
    auto* b10 = button(10);
    select(b2, 2);
    EXPECT_FALSE(b9->blinkingMode()) << "group 0 links nothing";
    setNamed("FEkGroupID_Input/kGroupID", 2, 3);
    setNamed("FEkGroupID_Input/kGroupID", 9, 3);
    EXPECT_TRUE(b9->blinkingMode());
    EXPECT_FALSE(b10->blinkingMode());
    select(b2, 9);
    EXPECT_TRUE(b2->blinkingMode());
    EXPECT_FALSE(b9->blinkingMode());
}

// A blinking button that no sibling after it overlaps is stacked last among
// its siblings, so that its repaints walk none of them; one that a sibling
// after it overlaps keeps its place: the sibling stays on top of it, shown
// over it as it blinks and taking the presses where it lies over it.
TEST_F(SelectButtonTest, ABlinkingButtonIsStackedLastOnlyWhereNoSiblingAboveOverlapsIt)
{
    auto* freePanel = new QWidget(window.get());
    auto* coveredPanel = new QWidget(window.get());
    coveredPanel->move(0, 100);
    auto* selected = button(2);
    selected->move(200, 0); // away from the panels
    auto* free = button(3, 0, freePanel);
    auto* covered = button(4, 0, coveredPanel);
    QPixmap lit(covered->size().width(), 4 * covered->size().height()); // its four pictures, all alike
    lit.fill(Qt::green);
    covered->setCombinedImage(lit);
    covered->setnSubImages(4);
    QWidget* below = colouredWidget(freePanel, QRect(0, 20, 24, 11), Qt::blue); // beside the button, not over it
    QWidget* over = colouredWidget(coveredPanel, QRect(20, 8, 10, 10), Qt::magenta); // over a corner of the button
    (void)new QObject(freePanel); // a child that is no widget
    for (int ch : {2, 3, 4})
        setNamed("FEkGroupID_Input/kGroupID", ch, 3);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    clock.advance(kSpacingMs);
    ASSERT_EQ(freePanel->children().first(), free);
    select(selected, 2);
    ASSERT_TRUE(free->blinkingMode());
    ASSERT_TRUE(covered->blinkingMode());
    EXPECT_EQ(freePanel->children().last(), free) << "stacked last";
    const QPoint overlap(21, 9), ownCorner(2, 2); // in the covered button
    ASSERT_TRUE(over->geometry().contains(covered->mapTo(coveredPanel, overlap)));
    ASSERT_FALSE(over->geometry().contains(covered->mapTo(coveredPanel, ownCorner)));
    // Shown as it blinks: the sibling over the button, the button elsewhere.
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn == 0 ? "when it starts blinking" : "after a turn");
        EXPECT_EQ(shownColourAt(covered, overlap), QColor(Qt::magenta));
        EXPECT_EQ(shownColourAt(covered, ownCorner), QColor(Qt::green));
        toggle();
        clock.advance(kSpacingMs);
    }
    // A press where the sibling lies over the button reaches the sibling; one
    // beside it, the button, which selects its channel.
    model->clearWrites();
    EXPECT_EQ(widgetPressedAt(covered, overlap), over);
    EXPECT_TRUE(model->writes().isEmpty());
    EXPECT_EQ(widgetPressedAt(covered, ownCorner), covered);
    ASSERT_EQ(model->writes().size(), 1);
    EXPECT_EQ(model->writes().first().value, 4);
    EXPECT_EQ(widgetPressedAt(free, QPoint(5, 5)), free);
    EXPECT_EQ(widgetPressedAt(below, QPoint(5, 5)), below);
}

// The blinking buttons of a group follow the model's shared blinking phase:
// each repaints once when the phase turns and never between, and the window
// they are in repaints once per turn, at most once per 50 ms.
class SelectButtonBlinkTest : public SelectButtonTest {
protected:
    static constexpr int kStrip = 16, kSelected = 0, kGroup = 3, kOutsider = 15;
    void SetUp() override
    {
        SelectButtonTest::SetUp();
        // The phase turns only when a test toggles it, unless it sets a period.
        model->setBlinkPeriod(0);
    }
    // A strip of 16 select buttons; all but the last in one group, the first
    // selected: 14 blink.
    void makeStrip(QWidget* parent = nullptr)
    {
        for (int ch = 0; ch < kStrip; ++ch) {
            buttons.push_back(button(ch, 0, parent));
            buttons.back()->move(ch * 24, 0); // side by side, as on a channel window
            setNamed("FEkGroupID_Input/kGroupID", ch, ch == kOutsider ? 0 : kGroup);
        }
        select(buttons[0], kSelected);
        for (int ch = 0; ch < kStrip; ++ch)
            ASSERT_EQ(buttons[ch]->blinkingMode(), ch != kSelected && ch != kOutsider) << ch;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        clock.advance(2 * kSpacingMs); // past the hold of the strip's first pictures
    }
    bool blinks(int ch) const { return ch != kSelected && ch != kOutsider; }
    // Every blinking button painted n times and the others not at all.
    void expectPaints(const RepaintLog& log, int n, const char* when)
    {
        for (int ch = 0; ch < kStrip; ++ch)
            EXPECT_EQ(log.paintsOf(buttons[ch]), blinks(ch) ? n : 0) << "button " << ch << ", " << when;
    }
    std::vector<CSelectButton_qarn3*> buttons;
};

TEST_F(SelectButtonBlinkTest, EachTurnOfThePhaseRepaintsTheBlinkingButtonsOnceAndNothingElseDoes)
{
    makeStrip();
    RepaintLog log(window.get());
    clock.advance(350);
    expectPaints(log, 0, "with the phase left as it is");
    EXPECT_TRUE(log.repaints.empty());
    // A turn every 50 ms: the window repaints at each, at once.
    std::vector<qint64> turnedAtUs;
    for (int turn = 1; turn <= 4; ++turn) {
        const bool before = phase();
        turnedAtUs.push_back(log.nowUs());
        toggle();
        ASSERT_NE(phase(), before);
        clock.advance(0);
        expectPaints(log, turn, "after a turn");
        EXPECT_EQ(log.repaints, turnedAtUs) << "the window once per turn, when it turns";
        clock.advance(kSpacingMs);
    }
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
    // A button that stops blinking shows its own state once (so do the one
    // no longer selected and the one selected now), then follows no turn.
    select(buttons[0], kOutsider);
    EXPECT_FALSE(buttons[1]->blinkingMode());
    clock.advance(kSpacingMs);
    for (int ch = 0; ch < kStrip; ++ch)
        EXPECT_EQ(log.paintsOf(buttons[ch]), blinks(ch) ? 5 : 1) << "button " << ch << " once they stop blinking";
    EXPECT_EQ(log.repaints.size(), 5u);
    log.clear();
    toggle();
    clock.advance(kSpacingMs);
    for (CSelectButton_qarn3* b : buttons)
        EXPECT_EQ(log.paintsOf(b), 0) << "no button blinks now";
    EXPECT_TRUE(log.repaints.empty());
}

TEST_F(SelectButtonBlinkTest, TurnsComingFastRepaintTheWindowOncePer50MsEndingOnTheLastPhase)
{
    makeStrip();
    RepaintLog log(window.get());
    // A turn every 15 ms for 400 ms (at 0, 15, ..., 390 ms): at most four
    // turns (56 touched buttons) within a window's 50 ms, so that it repaints
    // its blinking buttons alone (64 touched controls repaint a window whole).
    constexpr int kTurnEveryMs = 15, kTurningMs = 400;
    static_assert(4 * (kStrip - 2) < NS_RepaintLimit::kWholeWindowTouches);
    for (int ms = 0; ms < kTurningMs; ms += kTurnEveryMs) {
        toggle();
        clock.advance(kTurnEveryMs);
    }
    clock.advance(2 * kSpacingMs);
    // The first turn is shown at once, then the window every 50 ms, the last
    // time with the last turn (the buttons read the phase when they paint).
    EXPECT_EQ(log.repaints, RepaintLog::atMs({0, 50, 100, 150, 200, 250, 300, 350, 400}));
    expectPaints(log, int(log.repaints.size()), "after fast turns");
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
}

// In the workspace, the blinking buttons that a window stacked above covers
// follow no turn; uncovered, they are painted (with the phase of that time).
TEST_F(SelectButtonBlinkTest, ButtonsUnderAnotherWindowArePaintedWhenUncoveredNotAtTheTurns)
{
    constexpr int kFirstCovered = 8;
    auto* area = new QMdiArea(window.get());
    area->setGeometry(0, 0, 400, 300);
    auto* editor = new QWidget;
    editor->resize(kStrip * 24, 40);
    QMdiSubWindow* sub = area->addSubWindow(editor);
    QMdiSubWindow* cover = area->addSubWindow(new QWidget);
    window->show();
    sub->setGeometry(0, 0, kStrip * 24 + 20, 90);
    sub->show();
    makeStrip(editor);
    const int coverLeft = buttons[kFirstCovered]->mapTo(area->viewport(), QPoint()).x();
    cover->setGeometry(coverLeft, 0, area->viewport()->width() - coverLeft, 200);
    cover->show();
    clock.advance(2 * kSpacingMs);
    RepaintLog log(window.get());
    constexpr int kTurns = 3;
    for (int turn = 1; turn <= kTurns; ++turn) {
        toggle();
        clock.advance(kSpacingMs);
        for (int ch = 0; ch < kStrip; ++ch)
            EXPECT_EQ(log.paintsOf(buttons[ch]), blinks(ch) && ch < kFirstCovered ? turn : 0)
                << "button " << ch << " after turn " << turn;
        EXPECT_EQ(log.repaints.size(), size_t(turn)) << "the window once per turn";
    }
    cover->hide();
    clock.advance(kSpacingMs);
    for (int ch = 0; ch < kStrip; ++ch)
        EXPECT_EQ(log.paintsOf(buttons[ch]), ch < kFirstCovered ? (blinks(ch) ? kTurns : 0) : 1)
            << "button " << ch << " once uncovered";
    EXPECT_EQ(log.repaints.size(), size_t(kTurns + 1));
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
    // Wholly covered, the blinking buttons ask for no repaint at a turn: the
    // frame gets no update request at all.
    cover->setGeometry(0, 0, area->viewport()->width(), area->viewport()->height());
    cover->show();
    clock.advance(2 * kSpacingMs);
    UpdateRequests requests(window.get());
    for (int turn = 1; turn <= kTurns; ++turn) {
        toggle();
        clock.advance(kSpacingMs);
    }
    EXPECT_EQ(requests.count, 0);
    EXPECT_EQ(NS_RepaintLimit::heldWindows(), 0);
}

// On the clock: the model turns the phase every period and announces each
// turn once, when it comes, with the phase it turned to; each blinking button
// repaints once per turn.
TEST_F(SelectButtonBlinkTest, TheClockTurnsThePhaseEveryPeriodAndEachTurnRepaintsOnce)
{
    constexpr int kPeriodMs = 120, kTurns = 4;
    model->setBlinkPeriod(kPeriodMs);
    makeStrip();
    // Past a turn and its repaint: the next turn is kPeriodMs - kSpacingMs away.
    clock.advance(model->msToBlinkTurn() + kSpacingMs);
    RepaintLog log(window.get());
    QSignalSpy turns(model->documentObject(), SIGNAL(blinkOnOffStateChanged(bool)));
    ASSERT_TRUE(turns.isValid()) << "the model announces the turns of its blinking phase";
    std::vector<qint64> turnedAtUs;
    for (int turn = 1; turn <= kTurns; ++turn) {
        const bool before = phase();
        clock.advance((turn == 1 ? kPeriodMs - kSpacingMs : kPeriodMs) - 1);
        EXPECT_EQ(turns.size(), turn - 1) << "not before the period is over";
        EXPECT_EQ(phase(), before);
        clock.advance(1);
        ASSERT_EQ(turns.size(), turn) << "once when it is over";
        EXPECT_NE(phase(), before);
        EXPECT_EQ(turns.last().at(0).toBool(), phase()) << "announced with the phase it turned to";
        turnedAtUs.push_back(log.nowUs());
    }
    EXPECT_EQ(log.repaints, turnedAtUs) << "the window once per turn, when it turns";
    expectPaints(log, kTurns, "after the clock's turns");
    // Stopped with the phase it shows: no more turns, no more repaints.
    const bool shown = phase();
    model->setBlinkPeriod(0);
    if (phase() != shown)
        model->toggleBlinkState();
    clock.advance(3 * kPeriodMs);
    EXPECT_EQ(turns.size(), kTurns);
    EXPECT_EQ(log.repaints.size(), size_t(kTurns));
    expectPaints(log, kTurns, "once the clock stopped");
}
