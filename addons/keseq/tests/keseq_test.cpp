// The branded equalizer add-on and, through it, the frame every effect model
// add-on shares: the nine editor associations and kinds, the instance
// selection, the private data, the effect check on a type change or a
// utility of 0 (and off the GUI thread), the band 1 and 6 gains that the
// filter types take away, the flat button's undo step, its held defaults and
// its timer that every release stops.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <thread>

#include "addons/common/ac_editor_guids.h"
#include "addons/keseq/kq_keseq.h"
#include "addons/shared/effect/sh_effect_model_entry.h"
#include "addons/shared/effect/tests/effect_model_fixture.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_onoff_button.h"

namespace {
using KeseqWindow = AddOnEffect_IEditorExtensions<Keseq>;
// The effect has two numbers that must not be mixed up. The window reports the code 56 as its
// effect type, while the editor association is looked up by the position 52. Written to a unit as
// its type, 52 counts as another effect and closes the editor.
constexpr int kKeseqCode = 56, kKeseqPosition = 52;
constexpr short kParam1 = 11; // kEffectParam1
// The gains of bands 1 to 6 lie four parameters apart: 13 + 4 * 5 = 33 for band 6.
constexpr short kGains[] = {13, 17, 21, 25, 29, 33};
} // namespace

class KeseqTest : public EffectModelFixture { };

// Units count from 0 but instances and kinds from 1, so unit 8 belongs to instance 9.
TEST_F(KeseqTest, NineUnitsAreAssociatedAndNineAlikeKindsMadeOnlyForThem)
{
    for (short unit = 0; unit < 9; ++unit) {
        QUuid id;
        int instance = 0;
        ASSERT_EQ(model->MAPI_getAssociatedEditor(kEffect, kEffectType, unit, kKeseqPosition, id, instance), S_OK);
        EXPECT_EQ(id, KeseqEditorGuid.toQUuid());
        EXPECT_EQ(instance, unit + 1);
    }
    EXPECT_EQ(addOn->GetEditorCount(nullptr), 9u);
    EditorInfo* first = addOn->GetEditorInfo(1, nullptr);
    EditorInfo* last = addOn->GetEditorInfo(9, nullptr);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(*first->title, QStringLiteral("KESEQUALIZER"));
    EXPECT_EQ(*last->title, *first->title);
    EXPECT_EQ(first->classId.toQUuid(), KeseqEditorGuid.toQUuid());
    EXPECT_EQ(first->flags, 0x1u);
    EXPECT_EQ(first->menuPath, nullptr);
    EXPECT_EQ(last->editorKind, 0);
    addOn->FreeEditorInfo(first);
    addOn->FreeEditorInfo(last);
    // The nearest numbers outside 1 to 9.
    for (unsigned kind : {0u, 10u}) {
        int hr = 0;
        EXPECT_EQ(addOn->GetEditorInfo(kind, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
        EXPECT_EQ(addOn->CreateEditor(kind, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
    }
    // A widget the add-on did not make has no extensions, and an instance cannot be selected for
    // it; the two calls report this with different codes.
    QWidget plain;
    int hr = 0;
    EXPECT_EQ(addOn->GetEditorExtensions(&plain, &hr), nullptr);
    EXPECT_EQ(hr, E_UNEXPECTED);
    EXPECT_EQ(addOn->SelectEditorInstance(&plain, 1), E_FAIL);
}

TEST_F(KeseqTest, TheInstanceSetsTheUnitWithinOneToNineAndThePrivateDataKeepsIt)
{
    auto* w = open<KeseqWindow>(0, false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("KESEQUALIZER"));
    EXPECT_EQ(w->effectType(), kKeseqCode);
    EXPECT_EQ(w->size(), QSize(530, 400));
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "a fixed size";
    EXPECT_EQ(addOn->SelectEditorInstance(w, 9), S_OK);
    EXPECT_EQ(w->unit(), 8);
    // A refused instance must leave the unit as it was, here 8 from instance 9.
    for (unsigned bad : {0u, 10u}) {
        EXPECT_EQ(addOn->SelectEditorInstance(w, bad), E_FAIL);
        EXPECT_EQ(w->unit(), 8);
    }
    addOn->SelectEditorInstance(w, 6);
    QVariant saved;
    w->SavePrivateData(saved);
    // The second editor has no instance selected, so its unit 5 (instance 6 less one) can come
    // only from the saved data.
    auto* again = static_cast<KeseqWindow*>(addOn->CreateEditor(2, nullptr));
    again->LoadPrivateData(saved);
    EXPECT_EQ(again->unit(), 5);
    delete again;

    // Without a model no instance is selected.
    IGenericEditorPluginInterface_qarn3* bare = qarn3_factory();
    bare->Initialise(nullptr, nullptr);
    QWidget* orphan = bare->CreateEditor(1, nullptr);
    // The instance number is valid here, so the failure is due to the missing model alone. The
    // widget is then deleted before the add-on that made it is released.
    EXPECT_EQ(bare->SelectEditorInstance(orphan, 1), E_FAIL);
    delete orphan;
    bare->Release();
}

TEST_F(KeseqTest, TheEditorGoesWhenItsUnitTakesAnotherEffectOrItsUtilityDrops)
{
    // The editor deletes itself in this test. QPointer turns null when that happens, where a plain
    // pointer would dangle and could not be checked.
    QPointer<KeseqWindow> w = open<KeseqWindow>(3);
    const int notifiers = int(w->findChildren<CSimpleNotifier_qarn3*>().size());
    // A second Attach to the same model must add no notifiers, or each change would be handled
    // twice.
    w->Attach(model.get());
    EXPECT_EQ(int(w->findChildren<CSimpleNotifier_qarn3*>().size()), notifiers) << "attached once";
    set(kEffect, kEffectUtility, 3, 2);
    deliver();
    settle();
    ASSERT_FALSE(w.isNull()) << "another utility value keeps it";
    set(kEffect, kEffectType, 1, 0); // another unit
    // The type changes on unit 1 while the editor shows unit 3, so a check that ignored the unit
    // would close it wrongly.
    deliver();
    settle();
    ASSERT_FALSE(w.isNull());
    set(kEffect, kEffectType, 3, 52);
    deliver();
    settle();
    EXPECT_TRUE(w.isNull()) << "another effect on the unit";

    // The first editor is gone by now, so the utility case needs a fresh one.
    w = open<KeseqWindow>(3);
    set(kEffect, kEffectUtility, 3, 0);
    deliver();
    settle();
    EXPECT_TRUE(w.isNull()) << "utility 0";
}

TEST_F(KeseqTest, ACheckFromAWorkerThreadRunsOnTheGuiThreadAndIsDroppedForADeletedEditor)
{
    QPointer<KeseqWindow> w = open<KeseqWindow>(2);
    set(kEffect, kEffectType, 2, 0);
    // join() makes sure the call has ended before the pointer is looked at, so an editor that is
    // still there means the worker left it alone, not that it was slow.
    std::thread([&] { w->effectChanged(); }).join();
    ASSERT_FALSE(w.isNull()) << "nothing happens on the worker";
    settle();
    settle();
    EXPECT_TRUE(w.isNull()) << "the GUI thread ran the check with the current type";

    w = open<KeseqWindow>(2);
    set(kEffect, kEffectType, 2, 0);
    std::thread([&] { w->effectChanged(); }).join();
    // Deleting the editor here puts its end between the posting of the check and its run, which is
    // the case under test.
    delete w.data();
    settle(); // the posted check finds no editor and is dropped
    // Getting this far is the result: a check that still reached for the deleted editor could
    // crash in settle().
    SUCCEED();
}

TEST_F(KeseqTest, LowAndHighFilterTypesUpToOneTakeTheBandGainAway)
{
    auto* w = open<KeseqWindow>(1);
    struct Case {
        short typeParameter;
        const char *gain, *label;
    };
    for (const Case& c : {Case {kParam1, "volumeDialG1", "G1Label"}, Case {31, "volumeDialG6", "G6Label"}}) {
        // The values cross the border between 1 and 2 in both directions; the final 1 after 3
        // shows that a gain once given is taken away again.
        for (int type : {0, 1, 2, 3, 1}) {
            set(kEffect, c.typeParameter, 1, type);
            deliver();
            const bool has = type > 1;
            // The dial is judged by being enabled and the label by being visible, since a dial
            // without a gain stays in view.
            EXPECT_EQ(w->control(QLatin1String(c.gain))->isEnabled(), has) << c.gain << " type " << type;
            EXPECT_EQ(w->control(QLatin1String(c.label))->isVisible(), has) << c.label << " type " << type;
        }
    }
}

TEST_F(KeseqTest, FlatIsOneUndoStepHeldItSetsTheDefaultsEverySecondAndAnyReleaseStopsIt)
{
    auto* w = open<KeseqWindow>(3);
    set(kEffect, kParam1, 3, 2); // band 1 with a gain
    set(kEffect, 31, 3, 2);
    for (short g : kGains)
        set(kEffect, g, 3, model->MAPI_getMinimum(kEffect, g, 3, nullptr) + 3);
    deliver();
    // The gains are read back from the model instead of being assumed, so the later comparison
    // uses what it really stored.
    int before[6];
    for (int i = 0; i < 6; ++i)
        before[i] = get(kEffect, kGains[i], 3);
    auto* flat = w->control<COnOffButton_qarn3>("flatToggle");
    // Press and release follow at once: the press flattens and starts the timer, and the release
    // stops it long before the first second is over.
    QTest::mouseClick(flat, Qt::LeftButton);
    deliver();
    EXPECT_FALSE(w->flatTimer()->isActive()) << "a click stops it";
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(get(kEffect, kGains[i], 3), before[i]) << "gain " << i << " flattened";
    // A single undo has to bring back the six gains together; had the button recorded one step per
    // parameter, just one of them would return.
    ASSERT_EQ(model->MAPI_performUndoRedo(true), S_OK);
    deliver();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(get(kEffect, kGains[i], 3), before[i]) << "one undo step restores gain " << i;

    // Held: the defaults every second, twice in 2.5 s.
    const short frequency = 12; // kEffectParam2
    // The frequency is then moved off its default, to 5 if the default is 0 and to 0 otherwise.
    // Without that the check after the hold would pass even if no defaults had been set.
    const int defaultFrequency = model->MAPI_getDefault(kEffect, frequency, 3, 0, nullptr);
    set(kEffect, frequency, 3, defaultFrequency == 0 ? 5 : 0);
    QSignalSpy defaults(w->flatTimer(), &QTimer::timeout);
    QElapsedTimer held;
    held.start();
    QTest::mousePress(flat, Qt::LeftButton);
    // Waits for two timeouts instead of a fixed time, so a slow machine does not fail the test;
    // the 20 seconds are just the limit for giving up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return defaults.count() >= 2; }, 20000));
    // A coarse timer may fire up to 5 % early.
    EXPECT_GE(held.elapsed(), 2 * w->flatTimer()->interval() * 95 / 100) << "every second, not faster";
    EXPECT_EQ(get(kEffect, frequency, 3), defaultFrequency);
    // Released off the button: no click, but the timer stops all the same.
    QTest::mouseRelease(flat, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(w->flatTimer()->isActive());
}

TEST_F(KeseqTest, TheTypeSwitchTogglesTheDriveCleanLedAndKnobsShowTheirTexts)
{
    auto* w = open<KeseqWindow>(0);
    set(kEffect, 37, 0, 0);
    deliver();
    auto* type = w->control<COnOffButton_qarn3>("typeToggle");
    // Two clicks go from 0 to 1 and back to 0, which shows that the button toggles and does not
    // merely switch on.
    QTest::mouseClick(type, Qt::LeftButton);
    deliver();
    EXPECT_EQ(get(kEffect, 37, 0), 1);
    QTest::mouseClick(type, Qt::LeftButton);
    deliver();
    EXPECT_EQ(get(kEffect, 37, 0), 0);

    auto* f3 = w->control<CDial_qarn3>("volumeDialF3");
    QSignalSpy text(f3, SIGNAL(textualValueChange(QString)));
    f3->setValue(f3->value() + 2);
    deliver();
    // Stops the test here if no text was sent, because last() on an empty list is not allowed.
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(w->control<CLabelDisplay_qarn3>("F3_Label")->text(), text.last().at(0).toString());
}

// The fold is run both ways because the controls move by a relative shift: the bar goes from 380
// to 188 and must return to exactly 380, which a shift applied twice or with the wrong sign would
// miss.
TEST_F(KeseqTest, TheCloseBarFoldsTheGraphAwayAndBack)
{
    auto* w = open<KeseqWindow>(0);
    QWidget* graph = w->control(QStringLiteral("VEQGraphBG"));
    QWidget* bar = w->control(QStringLiteral("closeBarLabel"));
    w->handleCloseBar();
    EXPECT_TRUE(w->collapsed());
    EXPECT_EQ(w->height(), 400 - 192);
    EXPECT_FALSE(graph->isVisible());
    EXPECT_EQ(bar->y(), 380 - 192);
    w->handleCloseBar();
    EXPECT_EQ(w->height(), 400);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_EQ(bar->y(), 380);
}
