// The output insert patch window over the real model: the same window as
// the input insert patch with the buses' rows, values and texts.

#include "addons/common/ac_patch_elements.h"
#include "addons/shared/patch/sh_insert_patch_window.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/wdg_label_display.h"

using namespace NSPatchCommon;

// The tests click through connectionChange on the two grids and read the result back from the
// model, so they check the stored values and not just the display.
class OutputInsertPatchTest : public AddOnWindowFixture<CInsertPatchWindow_qarn3> {
protected:
    // The console model is set before the window is opened, so the window is built under it. The
    // 16 ports of slot 1 are cleared, which lets a test start from free output columns.
    CInsertPatchWindow_qarn3* open(int consoleModel)
    {
        model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(consoleModel);
        for (short p = 0; p < 16; ++p)
            set(kPatchOutSlotOutSrc, p, 0, 0);
        return openWindow(1);
    }
    CGrid_qarn3* out() const { return window->outEditor()->grid; }
    CGrid_qarn3* in() const { return window->inEditor()->grid; }
};

TEST_F(OutputInsertPatchTest, TwentySevenBusRowsOnEveryConsole)
{
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{FBAA4A47-502F-4D8D-919F-369E1B12D850}")));
    EXPECT_EQ(*info->title, QStringLiteral("OutputInsert Editor"));
    addOn->FreeEditorInfo(info);
    for (int consoleModel : {0, 2}) {
        SCOPED_TRACE(consoleModel);
        open(consoleModel);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Output Insert Patch"));
        EXPECT_EQ(out()->rows(), 27);
        EXPECT_EQ(in()->rows(), 27);
        ASSERT_EQ(window->rowHeaders().size(), 27);
        const auto caption = [&](int row) { return window->rowHeaders()[row]->findChild<CLabelDisplay_qarn3*>(); };
        EXPECT_EQ(caption(0)->text(), QStringLiteral("MIX 1"));
        EXPECT_EQ(caption(16)->text(), QStringLiteral("MATRIX1"));
        EXPECT_EQ(caption(26)->text(), QStringLiteral("MONO(C)"));
        EXPECT_EQ(caption(26)->palette().color(QPalette::WindowText), QColor(255, 153, 0));
        // The pointer is cleared after the delete so that nothing reaches the destroyed window
        // before the next pass opens its own.
        delete window;
        window = nullptr;
    }
}

TEST_F(OutputInsertPatchTest, BusValuesAndTexts)
{
    open(1);
    // Row 26 is the last bus, and the insert outputs of the buses start at 127, so 127 + 26 gives
    // 153. Column 1 is the second port of slot 1, stored as parameter 1 of channel 0.
    out()->connectionChange(26, 1, true);
    EXPECT_EQ(get(kPatchOutSlotOutSrc, 1, 0), 153) << "INS M(C)";
    const struct {
        int row;
        short element;
        int channel;
    } returns[] = {{0, kPatchInInsertMix, 0}, {16, kPatchInInsertMatrix, 0}, {25, kPatchInInsertStereo, 1}};
    // Rows map to an element and a channel within it: row 16 is the first matrix, row 25 the
    // second stereo side. Slot 1 starts at source value 57, so column 2 stores 59 for each of
    // them.
    for (const auto& r : returns) {
        in()->connectionChange(r.row, 2, true);
        EXPECT_EQ(get(r.element, 0, short(r.channel)), 59) << "SLOT1-3 returns to row " << r.row;
    }

    withPreferences();
    prefs.SetPref(kPrefStealConfirmation, true);
    set(kPatchOutSlotOutSrc, 0, 0, 127 + 2); // INS MIX3
    out()->connectionChange(0, 0, true);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("Change patch?\n[SLOT1-1] : INS MIX3 -> INS MIX1"));
    // The old source in this question, SLOT1-3, was not set here: it is the 59 that the loop above
    // stored for row 0. Moving that loop would change the expected text.
    in()->connectionChange(0, 5, true);
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[1], QStringLiteral("Change patch?\n[INS MIX1] : SLOT1-3 -> SLOT1-6"));
}
