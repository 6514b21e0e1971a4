// The output patch window over the real model: its record, ports by console,
// bus values, the disabled monitor cells, port texts and the sources that
// count as none in the confirmation.

#include "addons/shared/patch/sh_port_patch_window.h"
#include "addons/common/ac_patch_elements.h"
#include "addons/shared/patch/sh_patch_editor.h"
#include "addons/shared/patch/sh_patch_ports.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "widgets/controls/patchgrid/wdg_grid.h"

using namespace NSPatchCommon;

// Columns are addressed by number in these tests. On the narrow layout 0 to 15 are omni outputs,
// 16 to 63 slot outputs, 64 to 79 rack inputs, and 80 and 81 the two-track outputs.
class OutputPatchTest : public AddOnWindowFixture<CPortPatchWindow_qarn3> {
protected:
    // Clears all 32 omni channels, although the narrow layout shows 16, and the 16 ports of slot
    // 1. Rack inputs and two-track outputs keep what the model holds, so a test that uses them
    // must not assume zero.
    CPortPatchWindow_qarn3* open(int consoleModel)
    {
        model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(consoleModel);
        for (short ch = 0; ch < 32; ++ch)
            set(kPatchOutOmniOutSrc, 0, ch, 0);
        for (short p = 0; p < 16; ++p)
            set(kPatchOutSlotOutSrc, p, 0, 0);
        return openWindow(1);
    }
    // Fetched anew on each call, because the grid belongs to the window currently open.
    CGrid_qarn3* grid() const { return window->patchEditor()->grid; }
    void preferences(bool always, bool steal)
    {
        withPreferences();
        prefs.SetPref(kPrefPatchConfirmation, always);
        prefs.SetPref(kPrefStealConfirmation, steal);
    }
    void click(int row, int column) { grid()->connectionChange(row, column, true); }
};

TEST_F(OutputPatchTest, RecordAndPortsOfEachConsole)
{
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{B64E22E7-5004-4657-B393-2A824D1B36E4}")));
    EXPECT_EQ(*info->title, QStringLiteral("OutputPatch Editor"));
    EXPECT_EQ(info->menuPath, nullptr);
    EXPECT_EQ(info->flags, 0);
    addOn->FreeEditorInfo(info);

    // Column 16 tells the layouts apart: it is the first slot port after 16 omni columns, but
    // still an ES-network port where the omni run is 32 wide.
    const struct {
        int consoleModel, columns;
        const char* column16;
    } cases[] = {{1, 82, "SLOT1-1"}, {0, 82, "SLOT1-1"}, {2, 98, "ES17"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.consoleModel);
        open(c.consoleModel);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Output Patch"));
        EXPECT_EQ(grid()->rows(), 30);
        EXPECT_EQ(grid()->cols(), c.columns);
        EXPECT_EQ(window->ports().name(*model, 0),
                  c.consoleModel == 2 ? QStringLiteral("ES 1") : QStringLiteral("OMNI 1"));
        EXPECT_EQ(window->ports().name(*model, 16), QLatin1String(c.column16));
        EXPECT_EQ(window->ports().name(*model, c.columns - 1), QStringLiteral("2TROUT R"));
        delete window;
        window = nullptr;
    }
}

TEST_F(OutputPatchTest, BusValuesAndDisabledMonitorCells)
{
    open(1);
    click(0, 0);
    EXPECT_EQ(get(kPatchOutOmniOutSrc, 0, 0), 1) << "MIX1 to OMNI 1";
    // Column 17 is 16 omni columns plus 1, so it lands on parameter 1 of the first slot; row 26
    // stores 26 + 1 = 27.
    click(26, 17);
    EXPECT_EQ(get(kPatchOutSlotOutSrc, 1, 0), 27) << "MONO(C) to SLOT1-2";
    // The last row and last column together: 16 + 48 + 16 + 1 = 81 is the second two-track output,
    // and row 29 stores 30.
    click(29, 81);
    EXPECT_EQ(get(kPatchOutD2trSrc, 0, 1), 30) << "MONITOR C to 2TROUT R";
    const short rackIn = kPatchOutRackSrc;
    // Read first and compared afterwards, since open() does not reset the rack inputs.
    const int before = get(rackIn, 0, 0);
    click(27, 64);
    EXPECT_EQ(get(rackIn, 0, 0), before) << "a monitor cannot feed a rack input";
    // The three checks mark the edges of the disabled rectangle: its first cell, the row just
    // above it and the column just after its 16.
    EXPECT_TRUE(grid()->isCellDisabled(27, 64));
    EXPECT_FALSE(grid()->isCellDisabled(26, 64));
    EXPECT_FALSE(grid()->isCellDisabled(27, 80));
    set(kPatchOutOmniOutSrc, 0, 3, 35); // DIR CH5
    // Value 35 lies above the bus values 1 to 30, so no row may match it.
    for (int row = 0; row < 30; ++row)
        EXPECT_FALSE(grid()->valueAt(row, 3, nullptr)) << "a direct output shows no ball, row " << row;
}

TEST_F(OutputPatchTest, ConfirmationTextsAndSourcesThatCountAsNone)
{
    open(1);
    // With "always" off, a question can come only from what the port already holds.
    preferences(false, true);
    set(kPatchOutOmniOutSrc, 0, 0, 35); // DIR CH5
    click(0, 0);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("Change patch?\n[OMNI 1] : DIR CH5 -> MIX 1"));
    // The value is still 35 after the question, so asking comes before the write.
    EXPECT_EQ(get(kPatchOutOmniOutSrc, 0, 0), 35);

    dialogs.asked.clear();
    set(kPatchOutOmniOutSrc, 0, 1, 79); // an insert output: not a source of the 48-channel omni ports
    // 79 is one above the limit of 78 for these ports and counts as none, so the patch goes
    // through without a question.
    click(0, 1);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(get(kPatchOutOmniOutSrc, 0, 1), 1);

    // This click also prepares the next one: it stores 29 in the free port, which row 27 then
    // tries to replace.
    click(28, 2);
    EXPECT_TRUE(dialogs.asked.isEmpty()) << "a free port";
    click(27, 2);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("Change patch?\n[OMNI 3] : MONITOR R -> MONITOR L"));
}
