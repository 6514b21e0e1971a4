// The direct-out patch window over the real model: its record, rows and
// ports by console, the direct-output values, and when moving a direct
// output asks.

#include "addons/common/ac_patch_elements.h"
#include "addons/shared/patch/sh_patch_editor.h"
#include "addons/shared/patch/sh_patch_ports.h"
#include "addons/shared/patch/sh_port_patch_window.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "widgets/controls/patchgrid/wdg_grid.h"

using namespace NSPatchCommon;

// Opens the patch window for a chosen console and drives the grid by row and column.
class DirectOutPatchTest : public AddOnWindowFixture<CPortPatchWindow_qarn3> {
protected:
    CPortPatchWindow_qarn3* open(int consoleModel)
    {
        model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(consoleModel);
        // Clears 32 omni outs, the number on the widest console, so that patches already in the
        // model neither block a click nor raise a question.
        for (short ch = 0; ch < 32; ++ch)
            set(kPatchOutOmniOutSrc, 0, ch, 0);
        return openWindow(1);
    }
    CGrid_qarn3* grid() const { return window->patchEditor()->grid; }
    // Calls the grid's connection handler directly, so no pixel positions are involved.
    void click(int row, int column) { grid()->connectionChange(row, column, true); }
};

TEST_F(DirectOutPatchTest, RecordRowsAndPortsOfEachConsole)
{
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{5ECEF38A-3EAD-4567-B96E-D9C1C652635F}")));
    EXPECT_EQ(*info->title, QStringLiteral("DirectOutPatch Editor"));
    EXPECT_EQ(info->menuPath, nullptr);
    EXPECT_EQ(info->flags, 0);
    addOn->FreeEditorInfo(info);

    const struct {
        int consoleModel, rows, columns;
    } cases[] = {{0, 32, 64}, {1, 48, 64}, {2, 48, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.consoleModel);
        open(c.consoleModel);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Direct Out Patch"));
        EXPECT_EQ(grid()->rows(), c.rows);
        EXPECT_EQ(grid()->cols(), c.columns);
        EXPECT_EQ(window->rowHeaders().size(), c.rows);
        // The last column starts 13 pixels before the right edge of the header, so header picture
        // and grid stay aligned.
        EXPECT_EQ(grid()->cellLeft(c.columns - 1) + 13, window->patchEditor()->columnHeader->width());
        if (c.consoleModel == 2)
            EXPECT_EQ(window->ports().name(*model, 24), QStringLiteral("OMNI 1"));
        // Each console needs a new window, because rows and ports are chosen when it opens.
        delete window;
        window = nullptr;
    }
}

TEST_F(DirectOutPatchTest, DirectOutputValuesAndConfirmation)
{
    open(0);
    click(0, 0);
    EXPECT_EQ(get(kPatchOutOmniOutSrc, 0, 0), 31) << "DIR CH1 to OMNI 1";
    // A second click on a connected cell takes the patch away and leaves 0.
    click(0, 0);
    EXPECT_EQ(get(kPatchOutOmniOutSrc, 0, 0), 0);
    click(31, 63);
    // Column 63 less 16 omni outs is 47, which is 2 * 16 + 15: slot 3, output 16. Row 31 gives the
    // value 31 + 31 = 62.
    EXPECT_EQ(get(kPatchOutSlotOutSrc, 15, 2), 62) << "DIR CH32 to SLOT3-16";

    withPreferences();
    prefs.SetPref(kPrefStealConfirmation, true);
    set(kPatchOutOmniOutSrc, 0, 0, 1); // MIX1
    click(1, 0);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("Change patch?\n[OMNI 1] : MIX1 -> DIR CH2"));
    // The question was not answered with Yes, so the old source stays.
    EXPECT_EQ(get(kPatchOutOmniOutSrc, 0, 0), 1);
    set(kPatchOutOmniOutSrc, 0, 2, 33); // DIR CH3
    click(4, 2);
    EXPECT_EQ(dialogs.asked.size(), 2) << "moving a direct output to another channel asks";
    // Value 33 belongs to row 33 - 31 = 2, so this click hits the connected cell itself and
    // removes the patch without a question.
    click(2, 2);
    EXPECT_EQ(dialogs.asked.size(), 2) << "removing it does not";
    EXPECT_EQ(get(kPatchOutOmniOutSrc, 0, 2), 0);
}
