// The reverb add-on: its 27 kinds and editor associations (three types by
// nine units), the instance selection that picks the unit and marks the
// title; the hall, room and plate forms: their zoom start and clamping, the
// parameter panel that opens at the attach and slides on the panel button,
// the reverb time's text that follows the room size, the bindings to the
// unit; and that nothing reaches a window once it is gone.

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include <thread>

#include "addons/common/ac_editor_guids.h"
#include "addons/reverb/rv_reverb_form.h"
#include "addons/shared/effect/sh_effect_model_entry.h"
#include "addons/shared/effect/tests/effect_model_fixture.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_pixmap_switcher.h"
#include "widgets/controls/wdg_pulldown_menu.h"
#include "widgets/controls/wdg_text_slider.h"
#include "widgets/displays/meters/wdg_pixmap_meter.h"
#include "widgets/displays/reverb/wdg_reverb_graph.h"

namespace {
using HallWindow = AddOnEffect_IEditorExtensions<reverbEffect>;
using RoomWindow = AddOnEffect_IEditorExtensions<reverbRoomEffect>;
using PlateWindow = AddOnEffect_IEditorExtensions<reverbPlateEffect>;
// Effect parameter n is numbered 10 + n, so the reverb time (1) is 11, the room size (6) is 16,
// and the decay (7) is the 17 read further down.
constexpr short kParam1 = 11, kRoomSize = 16; // kEffectParam1, kEffectParam6

// What each of the three types shows.
struct TType {
    // Each type owns nine consecutive kinds, one per unit: kind = firstKind + unit. The plate of
    // unit 8 is 19 + 8 = 27, the last kind.
    unsigned firstKind;
    const char* objectName;
    const char* title;
    int code; // the effect type code
    // This list position, not the type code, is what the model is asked with when it looks up the
    // associated editor.
    int position; // in the effect type list
    int graphType;
    // Serves both as the graph's zoom index and as the image ID of the grid behind it, which have
    // to agree.
    int startZoom;
    const char* prefix;
};
const TType kTypes[] = {
    {1, "SPIRE HALL", "Spire Hall", 58, 45, CReverbGraph_qarn3::Large_Hall, 4, "largeHall"},
    {10, "SPIRE ROOM", "Spire Room", 59, 46, CReverbGraph_qarn3::Warm_Room, 1, "warmRoom"},
    {19, "SPIRE PLATE", "Spire Plate", 60, 47, CReverbGraph_qarn3::Plate_1, 3, "plate1"},
};
} // namespace

class ReverbTest : public EffectModelFixture {
protected:
    // The kind has to match the unit by hand: the room of unit 2 is openKind(12, 2), as 10 + 2 =
    // 12. Nothing here derives one from the other.
    CReverbForm_qarn3* openKind(unsigned kind, int unit, bool show = true)
    {
        return open<CReverbForm_qarn3>(unit, show, kind);
    }
    // Runs the panel's slide to its end.
    static void slide(CAnimMenu_qarn3* panel)
    {
        // Steps the animation directly instead of waiting for a timer. The cap of 200 steps keeps
        // a slide that never ends from hanging the test; the status checks after the call fail
        // instead.
        for (int i = 0; i < 200 && panel->animating(); ++i)
            panel->animProc();
    }
};

TEST_F(ReverbTest, TwentySevenKindsThreeTypesByNineUnitsEachAssociatedWithItsKind)
{
    EXPECT_EQ(addOn->GetEditorCount(nullptr), 27u);
    for (const TType& t : kTypes) {
        for (short unit = 0; unit < 9; ++unit) {
            QUuid id;
            int instance = 0;
            // The model has to answer with the add-on's own numbering. For the room (position 46)
            // and unit 4 that is instance 10 + 4 = 14.
            ASSERT_EQ(model->MAPI_getAssociatedEditor(kEffect, kEffectType, unit, t.position, id, instance), S_OK);
            EXPECT_EQ(id, ReverbEditorGuid.toQUuid());
            EXPECT_EQ(instance, int(t.firstKind) + unit) << t.objectName << " unit " << unit;
        }
        // The two ends of each block are enough to catch a shifted boundary: 1 and 9 are halls, 10
        // and 18 rooms, 19 and 27 plates.
        for (unsigned kind : {t.firstKind, t.firstKind + 8}) {
            int hr = -1;
            QWidget* w = addOn->CreateEditor(kind, &hr);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(hr, S_OK);
            EXPECT_EQ(w->objectName(), QLatin1String(t.objectName)) << "kind " << kind;
            // Closing has to destroy the window as well. The last test relies on this when it
            // expects its pointer to be null after a close.
            EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
            delete w;
        }
    }
    EditorInfo* info = addOn->GetEditorInfo(10, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(*info->title, QStringLiteral("SPIRE COMPOSITE - 10"));
    EXPECT_EQ(info->editorKind, 10);
    EXPECT_EQ(info->instance, 0u);
    EXPECT_EQ(info->flags, 0x1u);
    EXPECT_EQ(info->menuPath, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), ReverbEditorGuid.toQUuid());
    addOn->FreeEditorInfo(info);
    // Kinds count from 1, so 0 and 28 are the nearest numbers outside the range. hr starts at 0 so
    // that E_FAIL can only come from the call.
    for (unsigned kind : {0u, 28u}) {
        int hr = 0;
        EXPECT_EQ(addOn->GetEditorInfo(kind, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
        EXPECT_EQ(addOn->CreateEditor(kind, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
    }
    // Without a model nothing is registered and no window is made.
    IGenericEditorPluginInterface_qarn3* bare = qarn3_factory();
    // The factory's new add-on never gets Initialise, so it has no model, and even the valid kind
    // 9 has to fail.
    int hr = 0;
    EXPECT_EQ(bare->CreateEditor(9, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    bare->Release();
}

TEST_F(ReverbTest, TheInstancePicksTheUnitAndMarksTheTitleOnce)
{
    // Kind 3 is the hall of unit 2. The title counts units from 1 and therefore says Unit 3.
    auto* w = openKind(3, 2, false);
    ASSERT_NE(dynamic_cast<HallWindow*>(w), nullptr);
    EXPECT_EQ(w->unit(), 2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Spire Hall [Unit 3] [Locked]"));
    // Only the unit is taken from the instance, by its place in a block of nine: (12 - 1) % 9 = 2.
    // That 12 lies in the room's block does not matter to this hall window.
    EXPECT_EQ(addOn->SelectEditorInstance(w, 12), S_OK);
    EXPECT_EQ(w->unit(), 2) << "instance 12 is unit 2";
    EXPECT_EQ(addOn->SelectEditorInstance(w, 9), S_OK);
    EXPECT_EQ(w->unit(), 8);
    // The window now works on unit 8, but a title that is already marked is left alone, so it
    // still names the unit of the first selection.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Spire Hall [Unit 3] [Locked]")) << "marked once";
    // A refused instance must leave the earlier unit in place, which the next check confirms.
    EXPECT_EQ(addOn->SelectEditorInstance(w, 0), E_FAIL);
    EXPECT_EQ(w->unit(), 8);
    // A widget that is not one of the add-on's windows, and a null one, are refused even with a
    // valid instance.
    QWidget plain;
    EXPECT_EQ(addOn->SelectEditorInstance(&plain, 1), E_FAIL);
    EXPECT_EQ(addOn->SelectEditorInstance(nullptr, 1), E_FAIL);

    // Unit number 9 shows as unit 1; the private data keeps the unit.
    QWidget* plate = addOn->CreateEditor(27, nullptr);
    ASSERT_NE(dynamic_cast<PlateWindow*>(plate), nullptr);
    EXPECT_EQ(addOn->SelectEditorInstance(plate, 27), S_OK);
    EXPECT_EQ(dynamic_cast<CReverbForm_qarn3*>(plate)->unit(), 8);
    EXPECT_EQ(plate->windowTitle(), QStringLiteral("Spire Plate [Unit 1] [Locked]"));
    QVariant saved;
    addOn->GetEditorExtensions(plate, nullptr)->SavePrivateData(saved);
    QWidget* restored = addOn->CreateEditor(19, nullptr);
    // The unit comes from the saved data alone. SelectEditorInstance is never called on this
    // window, so its title carries no unit mark.
    addOn->GetEditorExtensions(restored, nullptr)->LoadPrivateData(saved);
    EXPECT_EQ(dynamic_cast<CReverbForm_qarn3*>(restored)->unit(), 8);
    EXPECT_EQ(restored->windowTitle(), QStringLiteral("Spire Plate"));
    delete plate;
    delete restored;
}

TEST_F(ReverbTest, EachFormStartsAtItsZoomWithItsGraphTypeAndClampsItsZoomSteps)
{
    for (const TType& t : kTypes) {
        SCOPED_TRACE(t.objectName);
        QWidget* w = addOn->CreateEditor(t.firstKind, nullptr);
        auto* form = dynamic_cast<CReverbForm_qarn3*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QLatin1String(t.title));
        EXPECT_EQ(form->size(), QSize(530, 450));
        EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "a fixed size";
        EXPECT_EQ(form->unit(), 0);
        EXPECT_EQ(form->graph()->reverbType(), t.graphType);
        EXPECT_EQ(form->graph()->zoom(), t.startZoom);
        // The part named Graph is also a pixmap switcher whose images are the grids. Comparing its
        // image ID with the zoom shows that curve and grid cover the same time span.
        auto* grid = qobject_cast<CPixmapSwitcher_qarn3*>(form->part("Graph"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getCurrentImageID(), t.startZoom);
        EXPECT_TRUE(form->parameterFrame()->isHidden()) << "hidden before the attach";
        EXPECT_EQ(form->panelMenu()->status(), CAnimMenu_qarn3::eClosed);
        EXPECT_NE(form->meter('L'), nullptr);
        EXPECT_NE(form->meter('R'), nullptr);
        EXPECT_NE(qobject_cast<CFader_qarn3*>(form->part("MixFader")), nullptr);

        // The "-" steps to longer spans, the "+" to shorter, within 0-8.
        auto* longer = qobject_cast<COnOffButton_qarn3*>(form->part("IncZoomTgl"));
        // part() puts the form's prefix in front, so only the suffix is chosen here. The room
        // form's button has its own spelling, and the lookup has to use the name in the form.
        auto* shorter = qobject_cast<COnOffButton_qarn3*>(
            form->part(QByteArray(t.prefix) == "warmRoom" ? "DecZomTgl" : "DecZoomTgl"));
        ASSERT_TRUE(longer && shorter);
        // Twelve presses are more than the whole range needs, so the surplus tests the limit: the
        // hall goes from 4 to 8 in four presses, and the other eight must change nothing.
        for (int i = 0; i < 12; ++i)
            emit longer->pressed();
        EXPECT_EQ(form->graph()->zoom(), 8);
        EXPECT_EQ(grid->getCurrentImageID(), 8);
        for (int i = 0; i < 12; ++i)
            emit shorter->pressed();
        EXPECT_EQ(form->graph()->zoom(), 0);
        EXPECT_EQ(form->zoomMenu()->currentIndex(), 0);
        // Emits the menu's signal by hand with the first index past the end. The zoom has to stay
        // at 0 and not jump or be clamped to 8.
        form->zoomMenu()->indexChanged(9); // outside the list
        EXPECT_EQ(form->graph()->zoom(), 0);
        delete w;
    }
    // A form made without a name is named after its class.
    reverbRoomEffect unnamed;
    EXPECT_EQ(unnamed.objectName(), QStringLiteral("reverbRoomEffect"));
}

TEST_F(ReverbTest, ThePanelOpensAtTheAttachAndSlidesOnThePanelButtonIgnoringPressesMidway)
{
    for (const TType& t : kTypes) {
        SCOPED_TRACE(t.objectName);
        // Unit 1 is the second of each block, hence firstKind + 1: kinds 2, 11 and 20.
        CReverbForm_qarn3* form = openKind(t.firstKind + 1, 1);
        ASSERT_NE(form, nullptr);
        CAnimMenu_qarn3* panel = form->panelMenu();
        CPixmapSwitcher_qarn3* label = form->openCloseLabel();
        auto* button = qobject_cast<COnOffButton_qarn3*>(form->part("AnimDial"));
        ASSERT_TRUE(panel && label && button);
        EXPECT_TRUE(form->isMenuOpen()) << "open without sliding";
        EXPECT_FALSE(panel->animating());
        EXPECT_TRUE(form->parameterFrame()->isVisible());
        EXPECT_EQ(label->getCurrentImageID(), 1);

        emit button->pressed();
        EXPECT_EQ(panel->status(), CAnimMenu_qarn3::eClosing);
        EXPECT_TRUE(form->parameterFrame()->isHidden()) << "hidden as the panel starts closing";
        // The label changes only when the slide is complete, so image 1 has to last through the
        // whole closing.
        EXPECT_EQ(label->getCurrentImageID(), 1);
        // One step puts the panel between its two end positions, so the next press arrives during
        // a real slide.
        panel->animProc();
        emit button->pressed(); // midway: nothing
        EXPECT_EQ(panel->status(), CAnimMenu_qarn3::eClosing);
        // The slide still ends closed, which shows that the ignored press neither reversed it nor
        // was kept for later.
        slide(panel);
        EXPECT_EQ(panel->status(), CAnimMenu_qarn3::eClosed);
        EXPECT_EQ(label->getCurrentImageID(), 0);
        EXPECT_FALSE(form->isMenuOpen());

        emit button->pressed();
        EXPECT_EQ(panel->status(), CAnimMenu_qarn3::eOpening);
        EXPECT_EQ(label->getCurrentImageID(), 1) << "from the start of opening";
        EXPECT_TRUE(form->parameterFrame()->isHidden());
        slide(panel);
        EXPECT_TRUE(form->isMenuOpen());
        EXPECT_TRUE(form->parameterFrame()->isVisible()) << "shown once open";

        // Unlike the button, this call passes through no eClosing state: the panel is closed and
        // its frame hidden as soon as it returns, with no slide to run.
        form->setMenuStatus(0);
        EXPECT_EQ(panel->status(), CAnimMenu_qarn3::eClosed);
        EXPECT_TRUE(form->parameterFrame()->isHidden());
        // Each type opens a window of its own, so this one is removed before the next round.
        delete window.data();
        settle();
    }
}

TEST_F(ReverbTest, TheControlsAreBoundToTheUnitAndTheRoomSizeRefreshesTheReverbTime)
{
    CReverbForm_qarn3* form = openKind(12, 2); // the room of unit 2
    ASSERT_NE(dynamic_cast<RoomWindow*>(form), nullptr);
    // Pairs each slider's name with its parameter number n; the address, the table ID and the
    // number format expected below all follow from n.
    const struct {
        const char* suffix;
        int n;
    } kSliders[] = {{"ParamReverbTime", 1}, {"ParamInitialDelay", 2}, {"ParamHiRatio", 3}, {"ParamLowRatio", 4},
                    {"ParamDiffusion", 5},  {"ParamRoomSize", 6},     {"ParamDecay", 7},   {"ParamLowFreq", 8},
                    {"ParamHPF", 9},        {"ParamLPF", 10}};
    for (const auto& s : kSliders) {
        auto* slider = qobject_cast<CTextSlider_qarn3*>(form->part(s.suffix));
        ASSERT_NE(slider, nullptr) << s.suffix;
        EXPECT_TRUE(bindsTo(slider, QStringLiteral("FEkEffect/kEffectParam%1").arg(s.n), 2)) << s.suffix;
        // The table IDs are negative and run from -101 for the reverb time to -110 for the
        // low-pass slider.
        EXPECT_EQ(slider->tableId(), -(100 + s.n)) << s.suffix;
        EXPECT_EQ(slider->pageStep(), 441);
        // Compares two truth values, so it fails both when sliders 5 to 7 lack the whole-number
        // format and when another slider has it.
        EXPECT_EQ(slider->formatLabel() == QStringLiteral("%3.0f"), s.n >= 5 && s.n <= 7) << s.suffix;
    }
    // part() returns a plain QWidget, so the proxy side of the fader is reached by a dynamic cast
    // across its base classes.
    EXPECT_TRUE(
        bindsTo(dynamic_cast<TMemProxy_qarn3*>(form->part("MixFader")), QStringLiteral("FEkEffect/kEffectMix"), 2));
    // The graph is bound to the element's bare prefix and not to one parameter, since its handles
    // change several.
    EXPECT_TRUE(bindsTo(form->graph(), QStringLiteral("FEkEffect/"), 2));

    // The reverb time's text follows the room size that the console changes.
    CTextSlider_qarn3* time = form->reverbTimeSlider();
    set(kEffect, kParam1, 2, 60);
    set(kEffect, kRoomSize, 2, 0);
    // Delivers the size 0 before the text is read; otherwise both readings could come from the
    // same room size.
    deliver();
    const QString small = time->text();
    set(kEffect, kRoomSize, 2, 28);
    deliver();
    EXPECT_NE(time->text(), small) << "the reverb time reads its text again";
    // The parameter itself is still 60, so the new text can come only from the changed room size.
    EXPECT_EQ(model->MAPI_getValue(kEffect, kParam1, 2, 0, nullptr), 60);

    // A slider's edit is the unit's parameter.
    auto* decay = qobject_cast<CTextSlider_qarn3*>(form->part("ParamDecay"));
    const int before = model->MAPI_getValue(kEffect, 17, 2, 0, nullptr);
    // Steps down when a step up would pass the maximum, so the value changes wherever the slider
    // stands: at the maximum it becomes one less.
    decay->setValue(before + 1 <= decay->maxValue() ? before + 1 : before - 1);
    EXPECT_NE(model->MAPI_getValue(kEffect, 17, 2, 0, nullptr), before);
}

TEST_F(ReverbTest, NothingReachesAWindowThatIsGone)
{
    // The room-size notifier ends with its window.
    CReverbForm_qarn3* form = openKind(1, 0);
    // A QPointer becomes null when its object is destroyed, so it can show the notifier's end
    // without touching freed memory.
    QPointer<CSimpleNotifier_qarn3> roomSize = form->roomSizeNotifier();
    ASSERT_FALSE(roomSize.isNull());
    EXPECT_EQ(roomSize->parent(), form);
    delete window.data();
    EXPECT_TRUE(roomSize.isNull());
    set(kEffect, kRoomSize, 0, 12);
    // The room size changes after the window is gone. There is nothing left to compare; the test
    // passes if the delivery reaches no destroyed object.
    deliver();

    // A type check posted from a worker thread for a window deleted before
    // the GUI thread runs it is dropped.
    QPointer<HallWindow> hall = dynamic_cast<HallWindow*>(openKind(2, 1));
    ASSERT_FALSE(hall.isNull());
    set(kEffect, kEffectType, 1, 59);
    // The join makes sure the call has returned before the window is deleted, so the check it
    // posted is still waiting at that moment. settle() then gives it the chance to run.
    std::thread([&] { hall->effectChanged(); }).join();
    delete hall.data();
    settle();
    EXPECT_TRUE(hall.isNull());

    // A hall on a unit that now holds the room closes; the room stays.
    QPointer<QWidget> stays = openKind(11, 1);
    set(kEffect, kEffectType, 1, 59);
    // 59 is the room's type code, which suits this window of kind 11 (10 + unit 1), so it has to
    // survive. The hall's 58 further down does not suit it.
    deliver();
    settle();
    EXPECT_FALSE(stays.isNull());
    set(kEffect, kEffectType, 1, 58);
    deliver();
    settle();
    EXPECT_TRUE(stays.isNull()) << "another type closes the window";
}
