// The input insert patch window over the real model: its record, both grids
// by console, the insert send and return values, the confirmation's
// ask/no-ask table, the GEQ rack conflict, and the coupled scrolling.

#include <QScrollArea>
#include <QScrollBar>

#include "addons/common/ac_patch_elements.h"
#include "addons/shared/patch/sh_insert_patch_window.h"
#include "addons/shared/patch/sh_patch_ports.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "widgets/controls/patchgrid/wdg_grid.h"

using namespace NSPatchCommon;

// Drives both grids of the insert patch window through connectionChange(row, column, true), the
// way a click on a cell would, and reads the result back from the model. Rows are channels and
// columns are ports, both counted from 0.
class InputInsertPatchTest : public AddOnWindowFixture<CInsertPatchWindow_qarn3> {
protected:
    // Sets the console model before the window is built, because grid sizes and port lists depend
    // on it. All output ports, rack inputs and insert returns are cleared to 0 as well, so a
    // prompt or a value seen in a test comes from that test's own steps. Models 0, 1 and 2 are the
    // 32-channel, 48-channel and ES consoles.
    CInsertPatchWindow_qarn3* open(int consoleModel)
    {
        model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(consoleModel);
        for (short ch = 0; ch < 32; ++ch)
            set(kPatchOutOmniOutSrc, 0, ch, 0);
        for (short p = 0; p < 16; ++p)
            set(kPatchOutSlotOutSrc, p, 0, 0);
        for (short rack = 0; rack < 8; ++rack) {
            set(kRackMount, 0, rack, 0);
            set(kPatchOutRackSrc, 0, rack, 0);
            set(kPatchOutRackSrc, 1, rack, 0);
        }
        for (short ch = 0; ch < 56; ++ch)
            set(kPatchInInsertInput, 0, ch, 0);
        return openWindow(1);
    }
    CGrid_qarn3* out() const { return window->outEditor()->grid; }
    CGrid_qarn3* in() const { return window->inEditor()->grid; }
    // With always off and steal on, a change is questioned only when it would replace an existing
    // patch or meets a rack conflict.
    void preferences(bool always, bool steal)
    {
        withPreferences();
        prefs.SetPref(kPrefPatchConfirmation, always);
        prefs.SetPref(kPrefStealConfirmation, steal);
    }
};

TEST_F(InputInsertPatchTest, RecordAndGridsOfEachConsole)
{
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{3F5455D4-9D40-4322-BA87-F8A59DD25B03}")));
    EXPECT_EQ(*info->title, QStringLiteral("InputInsert Editor"));
    EXPECT_EQ(info->menuPath, nullptr);
    EXPECT_EQ(info->flags, 0);
    addOn->FreeEditorInfo(info);

    const struct {
        int consoleModel, rows, columns, firstReturn;
        const char* firstPort;
    } cases[] = {{0, 32, 64, 57, "SLOT1-1"}, {1, 48, 64, 57, "SLOT1-1"}, {2, 48, 72, 49, "OMNI 1"}};
    // Each pass needs a window built for its own console, so the old one is deleted at the end and
    // the pointer cleared to avoid leaving it dangling.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.consoleModel);
        open(c.consoleModel);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Input Insert Patch"));
        EXPECT_GE(window->width(), 692);
        for (CGrid_qarn3* g : {out(), in()}) {
            EXPECT_EQ(g->rows(), c.rows);
            EXPECT_EQ(g->cols(), c.columns);
        }
        EXPECT_EQ(window->ports().name(*model, 0), QLatin1String(c.firstPort));
        // The last column's left edge plus 13 must equal the header's width, otherwise headings
        // and cells drift apart.
        EXPECT_EQ(out()->cellLeft(c.columns - 1) + 13, window->outEditor()->columnHeader->width());
        EXPECT_EQ(in()->cellLeft(c.columns - 1) + 13, window->inEditor()->columnHeader->width());
        // The INSERT IN grid has no row header of its own; the one beside INSERT OUT serves both.
        EXPECT_EQ(window->inEditor()->rowHeader, nullptr);
        EXPECT_EQ(window->rowHeaders().size(), c.rows);
        // A return is stored under the row's channel as the first return value plus the column, so
        // row 1, column 0 writes 57 to channel 1, or 49 on the ES console.
        in()->connectionChange(1, 0, true);
        EXPECT_EQ(get(kPatchInInsertInput, 0, 1), c.firstReturn) << "the first INSERT IN column";
        out()->connectionChange(2, 0, true);
        // The first port is omni output channel 24 on the ES console and parameter 0 of the slot
        // outputs on the others. Slots count ports by parameter, omni outputs by channel.
        const short e = c.consoleModel == 2 ? kPatchOutOmniOutSrc : kPatchOutSlotOutSrc;
        const short ch = c.consoleModel == 2 ? 24 : 0;
        EXPECT_EQ(get(e, 0, ch), 79 + 2) << "INS CH3 feeds the first port";
        // Repeating the same cell takes the patch off again, which stores 0.
        out()->connectionChange(2, 0, true);
        EXPECT_EQ(get(e, 0, ch), 0);
        delete window;
        window = nullptr;
    }
}

TEST_F(InputInsertPatchTest, ConfirmationAsksOnlyWhenAPatchIsTaken)
{
    open(1);
    preferences(false, true);
    // INSERT OUT: a free port, a port holding another source, a port
    // carrying a channel's insert send.
    out()->connectionChange(0, 0, true);
    EXPECT_TRUE(dialogs.asked.isEmpty()) << "a free port";
    set(kPatchOutSlotOutSrc, 1, 0, 3); // MIX3
    out()->connectionChange(0, 1, true);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("Change patch?\n[SLOT1-2] : MIX3 -> INS CH1"));
    out()->connectionChange(5, 0, true);
    ASSERT_EQ(dialogs.asked.size(), 2) << "re-patching a port that carries INS CH1";
    // The prompt is answered with a refusal here, so the port keeps 79, the send of INS CH1,
    // instead of taking 84.
    EXPECT_EQ(get(kPatchOutSlotOutSrc, 0, 0), 79);
    out()->connectionChange(0, 0, true);
    EXPECT_EQ(dialogs.asked.size(), 2) << "removing asks nothing";
    EXPECT_EQ(get(kPatchOutSlotOutSrc, 0, 0), 0);

    // INSERT IN.
    in()->connectionChange(3, 0, true);
    EXPECT_EQ(dialogs.asked.size(), 2) << "a channel without a return";
    in()->connectionChange(3, 1, true);
    ASSERT_EQ(dialogs.asked.size(), 3);
    EXPECT_EQ(dialogs.asked[2], QStringLiteral("Change patch?\n[INS CH4] : SLOT1-1 -> SLOT1-2"));
    // Refused as well: the channel keeps 57 (SLOT1-1) rather than 58.
    EXPECT_EQ(get(kPatchInInsertInput, 0, 3), 57);
}

TEST_F(InputInsertPatchTest, AGEQRackInputAlreadyFedIsNamed)
{
    open(1);
    preferences(false, true);
    set(kRackMount, 0, 1, 1); // rack 2 holds a 31-band GEQ
    set(kRackMount, 0, 0, 2);
    set(kPatchOutRackSrc, 1, 0, 79 + 4); // rack 1 B already takes INS CH5
    // Rack ports start at column 48 with two per rack, so 50 is RACK2A. That port is free, and the
    // prompt appears only because INS CH5 (79 + 4 = 83) already feeds RACK1B.
    out()->connectionChange(4, 48 + 2, true); // INS CH5 to rack 2 A
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0],
              QStringLiteral("Change patch?\n[RACK2A] : NONE -> INS CH5\n\nRACK1B is already patched to INS OUT CH5"));
}

TEST_F(InputInsertPatchTest, TheGridsScrollTogether)
{
    open(1);
    window->resize(700, 540);
    window->show();
    // The scroll ranges are worked out only once the shown window has been laid out, so pending
    // events must run before the bars are read.
    QCoreApplication::processEvents();
    QScrollBar* left = window->outEditor()->scrollView->verticalScrollBar();
    QScrollBar* right = window->inEditor()->scrollView->verticalScrollBar();
    // A maximum below 100 would clamp setValue(100) and make the following checks meaningless.
    ASSERT_GT(right->maximum(), 100);
    right->setValue(100);
    EXPECT_EQ(left->value(), 100);
    EXPECT_EQ(window->outEditor()->rowHeader->y(), -100) << "the row header follows";
    // The second move starts from the other bar, which shows that the coupling works both ways.
    left->setValue(40);
    EXPECT_EQ(right->value(), 40);
    EXPECT_EQ(window->outEditor()->rowHeader->y(), -40);
}
