// The text slider (drag scaling, click steps, texts, time-based page steps,
// numeric entry) and the pull-down menu (entries, sorted mode, the written
// value).

#include <QMenu>
#include <QTest>

#include "widgets/controls/wdg_pulldown_menu.h"
#include "widgets/controls/wdg_text_slider.h"
#include "widgets/tests/controls/widget_fixture.h"

class TextSliderTest : public WidgetFixture {
protected:
    // kBackupCurrentFs/kCurrentFs: 1 is 48 kHz.
    static constexpr short kCurrentFsElement = 344;
    // Presses at one height, moves once and releases at the other. The move event is built by hand
    // so that it reports the left button as held and carries the modifiers; its changed button is
    // NoButton, as Qt has it for moves.
    void drag(CTextSlider_qarn3* s, int fromY, int toY, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(s, Qt::LeftButton, mods, QPoint(10, fromY));
        QMouseEvent move(QEvent::MouseMove, QPointF(10, toY), s->mapToGlobal(QPointF(10, toY)), Qt::NoButton,
                         Qt::LeftButton, mods);
        QApplication::sendEvent(s, &move);
        QTest::mouseRelease(s, Qt::LeftButton, mods, QPoint(10, toY));
    }
};

// Each case drags up by 2 pixels, from 7 to 5. That is worth 1 in a range of 100, 10 in a range of
// 500 and 100 in a range of 2000; Shift brings the widest range back to 1. A fresh slider per case
// keeps the start value at 0.
TEST_F(TextSliderTest, DraggingScalesWithTheRangeUnlessShiftIsHeld)
{
    struct Case {
        int maximum;
        Qt::KeyboardModifiers mods;
        int expected;
    };
    for (const Case& c :
         {Case {2000, {}, 100}, Case {2000, Qt::ShiftModifier, 1}, Case {500, {}, 10}, Case {100, {}, 1}}) {
        CTextSlider_qarn3 s(0, c.maximum, 10, 0, window.get());
        s.resize(40, 14);
        drag(&s, 7, 5, c.mods);
        EXPECT_EQ(s.value(), c.expected) << "range 0.." << c.maximum;
    }
}

// The half of the slider that is clicked gives the direction: at a height of 14, row 2 steps up
// and row 12 steps down.
TEST_F(TextSliderTest, AClickWithClickSteppingStepsByALine)
{
    CTextSlider_qarn3 s(0, 100, 10, 50, window.get());
    s.resize(40, 14);
    s.setClickStepping(true);
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(10, 2));
    EXPECT_EQ(s.value(), 51);
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(10, 12));
    EXPECT_EQ(s.value(), 50);
    QTest::keyClick(&s, Qt::Key_End);
    EXPECT_EQ(s.value(), 100);
    QTest::keyClick(&s, Qt::Key_Home);
    EXPECT_EQ(s.value(), 0);
}

// The left and right keys must leave the value alone and also stay unaccepted, since Qt passes an
// ignored key press on to the parent widget.
TEST_F(TextSliderTest, UpAndDownStepByALineLeftAndRightGoToTheWindow)
{
    struct Case {
        Qt::Key key;
        int expected;
        bool accepted;
    };
    for (const Case& c : {Case {Qt::Key_Up, 51, true}, Case {Qt::Key_Down, 49, true}, Case {Qt::Key_Left, 50, false},
                          Case {Qt::Key_Right, 50, false}}) {
        CTextSlider_qarn3 s(0, 100, 10, 50, window.get());
        // The event is a local object, not a QTest::keyClick, because its accepted flag is read
        // after delivery.
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(&s, &press);
        EXPECT_EQ(s.value(), c.expected) << "key " << c.key;
        EXPECT_EQ(press.isAccepted(), c.accepted) << "key " << c.key;
    }
}

// The value is a count of samples, so every conversion depends on the sample rate. The rate is
// therefore set and asserted before any text or step is checked.
TEST_F(TextSliderTest, BoundTextsPageStepsAndNumericEntryUseOneUnit)
{
    auto* s = new CTextSlider_qarn3(window.get());
    s->setNamedAddress(QStringLiteral("FEkSetupOmniDelay/kDelayTime"));
    s->resize(60, 14);
    window->show();
    bindWindow(0);
    ASSERT_TRUE(s->memAPIReady());
    modelChange(kCurrentFsElement, 0, 0, 1);
    ASSERT_EQ(model->MAPI_sampleRate(nullptr), 48000);
    s->setRangeDiv(1);
    // The page step is in tenths of a millisecond: 44.1 ms at 48 kHz is 2116.8 samples, cut to
    // 2116, so 480 becomes 2596. Page down takes off the same 2116 and lands on 480 again;
    // rounding differently in the two directions would drift.
    s->setPageStep(441);
    s->setValue(480); // 10.0 ms
    EXPECT_EQ(modelValue(*s), 480);
    QTest::keyClick(s, Qt::Key_PageUp);
    EXPECT_EQ(s->value(), 2596) << "480 samples + 44.1 ms at 48 kHz";
    QTest::keyClick(s, Qt::Key_PageDown);
    EXPECT_EQ(s->value(), 480);

    s->setFormatLabel(QStringLiteral("%.1f"));
    s->setValueLabel(QStringLiteral("ms"));
    // 48 samples make a millisecond at 48 kHz, so 96 shows as 2.0.
    s->setRangeDiv(48);
    s->setValue(96);
    EXPECT_EQ(s->text(), QStringLiteral("2.0ms"));
    // The match label replaces the whole text at the match value, the unit included: "OFF", not
    // "OFFms".
    s->setMatchLabel(QStringLiteral("OFF"));
    s->setMatchValue(0);
    s->setValue(0);
    EXPECT_EQ(s->text(), QStringLiteral("OFF"));
    // With a divisor of 0 the shown number is in seconds: 24000 / 48000 = 0.500. Entry runs the
    // other way, 0.25 * 48000 = 12000.
    s->setRangeDiv(0);
    s->setFormatLabel(QStringLiteral("%.3f"));
    s->setValueLabel(QStringLiteral("s"));
    s->setValue(24000);
    EXPECT_EQ(s->text(), QStringLiteral("0.500s"));
    s->acceptNum(0.25);
    EXPECT_EQ(s->value(), 12000) << "a typed number is read in the shown unit";
}

class PullDownTest : public WidgetFixture { };

// Entry i stands for the value minimum + i. The minimum here is 2, not 0, so mixing up an index
// and a value shows: entry 2 writes 4, and a model value of 5 selects entry 3.
TEST_F(PullDownTest, EntriesStandForTheRangeFromTheMinimumAndAmpersandsShow)
{
    auto* p = new CPullDownMenu_qarn3(window.get());
    p->setNamedAddress(QStringLiteral("FEkInputDynamics2/kDynaType")); // 2..6
    p->resize(60, 14);
    window->show();
    bindWindow(3);
    ASSERT_TRUE(p->memAPIReady());
    ASSERT_EQ(model->MAPI_getMinimum(p->boundElement(), p->boundParameter(), p->boundChannel(), nullptr), 2);
    p->setMenuItemList(QStringLiteral("GATE;DUCK;COMP & EXP;EXPAND;DE-ESSER"));
    // Qt takes a single ampersand in an action's text as the mark of a shortcut letter; doubled,
    // it is drawn as one.
    EXPECT_EQ(p->menuTexts().at(2), QStringLiteral("COMP && EXP")) << "shown as an ampersand, not an accelerator";
    p->menu()->actions().at(2)->trigger();
    EXPECT_EQ(modelValue(*p), 4) << "entry 2 is minimum + 2";
    modelChange(p->boundElement(), p->boundParameter(), p->boundChannel(), 5);
    EXPECT_EQ(p->selectedItem(), 3);
    EXPECT_TRUE(p->menu()->actions().at(3)->isChecked());
    // With two entries left, the value 6 would be entry 4, so the selection stays at 3, although
    // that index is itself beyond the short list.
    p->setMenuItemList(QStringLiteral("GATE;DUCK"));
    modelChange(p->boundElement(), p->boundParameter(), p->boundChannel(), 6);
    EXPECT_EQ(p->selectedItem(), 3) << "a value beyond the entries changes nothing";
    p->setMenuItemList(QStringLiteral(";;"));
    EXPECT_EQ(p->items(), 2) << "an empty list keeps the entries";
}

// Sorting changes only the order shown. The written value still comes from the place in the list
// as set, so the menu has to map positions both ways.
TEST_F(PullDownTest, SortedModeListsNumbersAscendingAndWritesTheirListPosition)
{
    auto* p = new CPullDownMenu_qarn3(window.get());
    p->setNamedAddress(QStringLiteral("FEkInputDynamics2/kDynaType"));
    p->setSorted(true);
    window->show();
    bindWindow(0);
    // Sorted as numbers this is 2, 10, 33; sorted as text, 10 would come before 2.
    p->setMenuItemList(QStringLiteral("10;2;33"));
    EXPECT_EQ(p->menuTexts(), (QStringList {QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("33")}));
    p->menu()->actions().at(1)->trigger();
    EXPECT_EQ(modelValue(*p), 2) << "10 is entry 0 of the list as set: minimum + 0";
    // Menu position 1 shows "10", entry 0 of the list as set; entry 1 of that list, "2", is at
    // menu position 0.
    EXPECT_EQ(p->menuToMemapi(1), 0);
    EXPECT_EQ(p->memapiToMenu(1), 0);
}
