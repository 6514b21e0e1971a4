// The input patch window over the real model: its record, the grid of each
// console (rows, columns, the 32-channel console's stereo rows and source
// columns), the patch confirmation, clear all, the factory preset, the
// channels it watches, and a patch that reaches the console.

#include "addons/inputpatch/ip_window.h"
#include "addons/common/ac_patch_elements.h"
#include "addons/shared/patch/sh_patch_editor.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_onoff_button.h"

using namespace NSPatchCommon;

namespace {

// The stored value is the source number, with 0 for no patch. On the consoles with 120 columns,
// column c stands for source c + 1, so column 4 stores 5.
constexpr short kPatch = 138; // kPatchInInput, parameter kPatchIn

} // namespace

// The tests click through the grid's own connectionChange and then read the patch back from the
// model, so a check covers the whole way from cell to stored value, with the confirmation in
// between.
class InputPatchTest : public AddOnWindowFixture<InputPatchIEditorExtensions> {
protected:
    // The console model is set before the window is made, because the numbers of rows and columns
    // follow from it. The patches of channels 0-55 are zeroed too, so a test starts from free
    // channels and a value it finds later is one it caused.
    InputPatchIEditorExtensions* open(int consoleModel)
    {
        model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(consoleModel);
        for (short ch = 0; ch < 56; ++ch)
            set(kPatch, 0, ch, 0);
        return openWindow(1);
    }
    // Looked up afresh on each call, since the tests that loop over consoles delete the window and
    // open another; a grid pointer kept across that would dangle.
    CGrid_qarn3* grid() const { return window->patchEditor()->grid; }
    // With "always" a change of any channel asks; with "steal" alone the question comes when a
    // channel that already has a source gets a different one.
    void preferences(bool always, bool steal)
    {
        withPreferences();
        prefs.SetPref(kPrefPatchConfirmation, always);
        prefs.SetPref(kPrefStealConfirmation, steal);
    }
    // Clicks the cell of a row (channel row) and a column (source).
    void click(int row, int column) { grid()->connectionChange(row, column, true); }
    // The model's own text for an entry of a table. Table 23 holds the channel names, indexed by
    // channel from 0: entry 49 is STIN1R, the second stereo input.
    QString text(int table, int value)
    {
        QString t;
        model->MAPI_valueToText(0, table, &t, nullptr, value, 0, 0, 0);
        return t;
    }
};

// Editor kinds count from 1 and there is a single one here, so 0 and 2 are the nearest wrong kinds
// on either side; both must give null and set E_FAIL.
TEST_F(InputPatchTest, RecordHasNoMenuItem)
{
    EXPECT_EQ(addOn->GetEditorCount(nullptr), 1u);
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{9685401C-26EC-4E11-9E8C-8992B298984F}")));
    EXPECT_EQ(*info->title, QStringLiteral("InputPatch Editor"));
    EXPECT_EQ(info->menuPath, nullptr);
    EXPECT_EQ(info->flags, 0);
    addOn->FreeEditorInfo(info);
    int hr = 0;
    EXPECT_EQ(addOn->GetEditorInfo(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(addOn->CreateEditor(0, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
}

TEST_F(InputPatchTest, GridOfEachConsole)
{
    const struct {
        int consoleModel, rows, columns;
        const char* firstColumnHeader;
    } cases[] = {{0, 40, 104, "qarn_input_patch_upperframe_32.png"},
                 {1, 56, 120, "qarn_input_patch_upperframe.png"},
                 {2, 56, 120, "qarn_input_patch_upperframe_es.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.consoleModel);
        open(c.consoleModel);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Input Patch"));
        EXPECT_EQ(grid()->rows(), c.rows);
        EXPECT_EQ(grid()->cols(), c.columns);
        EXPECT_EQ(window->rowHeaders().size(), c.rows);
        const QPixmap header = NS_Utilities::loadPixmap(QLatin1String(c.firstColumnHeader));
        EXPECT_EQ(window->patchEditor()->columnHeader->size(), header.size());
        // The left edge of the last column plus 13 pixels must meet the right edge of the header
        // image. A change to the column count or the cell spacing therefore needs a matching
        // image.
        EXPECT_EQ(grid()->cellLeft(c.columns - 1) + 13, header.width()) << "the header covers every column";
        // The window goes before the next console is opened, and the pointer is cleared so that
        // the fixture does not hold a deleted window.
        delete window;
        window = nullptr;
    }
}

TEST_F(InputPatchTest, NarrowConsoleStereoRowsAndSourceColumns)
{
    open(0);
    click(0, 0);
    EXPECT_EQ(get(kPatch, 0, 0), 1) << "IN 1";
    // From column 32 on, the source is column + 17 rather than column + 1: 32 gives 49, and the
    // last column, 103, gives 120.
    click(3, 32);
    EXPECT_EQ(get(kPatch, 0, 3), 49) << "column 32 is STIN1L on the 32-channel console";
    // The rows have a jump of their own: from row 32 on, the channel is row + 16, so row 32 writes
    // to channel 48 and row 39 would write to 55.
    click(32, 103);
    EXPECT_EQ(get(kPatch, 0, 48), 120) << "row 32 is the first stereo input, channel 48";
    click(32, 103);
    EXPECT_EQ(get(kPatch, 0, 48), 0) << "clicking the patched cell removes it";
    EXPECT_EQ(get(kPatch, 0, 32), 0) << "channel 32 is not on the 32-channel console";
    // The rows it shows are the rows it watches.
    QStringList watched;
    // Notifiers bound to other elements are left out. Both lists are sorted as text, which is not
    // numeric order but is the same for both, and a channel watched twice would show up as a
    // difference.
    for (const CSimpleNotifier_qarn3* n : window->findChildren<CSimpleNotifier_qarn3*>())
        if (n->boundElement() == kPatch)
            watched << QString::number(n->boundChannel());
    watched.sort();
    QStringList expected;
    for (int ch : window->shownChannels())
        expected << QString::number(ch);
    expected.sort();
    EXPECT_EQ(watched, expected);
    EXPECT_TRUE(window->shownChannels().contains(55));
    EXPECT_FALSE(window->shownChannels().contains(32));
}

TEST_F(InputPatchTest, ConfirmationAsksByThePreferences)
{
    open(1);
    set(kPatch, 0, 2, 3); // CH 3 fed by IN 3
    preferences(false, true);
    // Channel 0 holds no source, so the steal preference has nothing to protect and source 5 goes
    // in at once.
    click(0, 4);
    EXPECT_TRUE(dialogs.asked.isEmpty()) << "patching a free channel steals nothing";
    EXPECT_EQ(get(kPatch, 0, 0), 5);
    // Column 56 is source 57, the first one after the 48 inputs and the 8 sources that follow
    // them. Channel 2 already holds 3, so this is a steal and is asked about.
    click(2, 56);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("Change patch?\n[CH 3] : IN 3 -> SLOT1-1"));
    EXPECT_EQ(get(kPatch, 0, 2), 3) << "No keeps the patch";
    // Column 2 is source 3, the one patched, so this click removes the patch instead of replacing
    // it.
    click(2, 2);
    EXPECT_EQ(dialogs.asked.size(), 1) << "removing a patch asks nothing with the steal preference alone";
    EXPECT_EQ(get(kPatch, 0, 2), 0);

    // Channel 1 is free, so the steal preference would stay silent; the second question can come
    // only from the general one. The answer must now be Yes for the patch to land.
    prefs.SetPref(kPrefPatchConfirmation, true);
    dialogs.standardAnswer = QMessageBox::Yes;
    click(1, 0);
    EXPECT_EQ(dialogs.asked.size(), 2) << "every change asks";
    EXPECT_EQ(get(kPatch, 0, 1), 1);
}

TEST_F(InputPatchTest, NarrowStereoRowsAreNamedInTheQuestion)
{
    open(0);
    preferences(true, false);
    // Row 33 is channel 49, so the question has to name the channel and not the row.
    click(33, 0);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("Change patch?\n[%1] : NONE -> IN 1").arg(text(23, 49)));
    // Pins the name itself; otherwise the comparison above would also hold if the table gave an
    // empty or wrong text to both sides.
    EXPECT_EQ(text(23, 49), QStringLiteral("STIN1R"));
}

TEST_F(InputPatchTest, ClearAllAndFactoryPresetAfterYes)
{
    for (int consoleModel : {1, 0}) {
        SCOPED_TRACE(consoleModel);
        open(consoleModel);
        auto* preset = window->findChild<COnOffButton_qarn3*>(QStringLiteral("presetButton"));
        auto* clear = window->findChild<COnOffButton_qarn3*>(QStringLiteral("clearAllButton"));
        ASSERT_NE(preset, nullptr);
        ASSERT_NE(clear, nullptr);
        set(kPatch, 0, 32, 7);
        // Channel 32 was given 7, which is neither 0 nor its factory source 33, so a preset or a
        // clear that ran in spite of the refusal would show.
        preset->click();
        EXPECT_EQ(get(kPatch, 0, 32), 7) << "No loads nothing";
        dialogs.standardAnswer = QMessageBox::Yes;
        // The expected values jump at the stereo inputs: channel 47 gets 48, channel 48 gets 48 +
        // 65 = 113 and channel 55 gets 120.
        preset->click();
        EXPECT_EQ(dialogs.asked.last(), QStringLiteral("Load Factory Presets to All Input Patches?"));
        // All 56 channels, the 32-channel console's channels 32-47 too.
        for (short ch = 0; ch < 56; ++ch)
            EXPECT_EQ(get(kPatch, 0, ch), ch < 48 ? ch + 1 : ch + 65) << "channel " << ch;
        clear->click();
        EXPECT_EQ(dialogs.asked.last(), QStringLiteral("Clear All Input Patches?"));
        // Takes back the Yes, so that the next console's pass again begins with a refused preset.
        dialogs.standardAnswer = QMessageBox::NoButton;
        for (int ch : window->shownChannels())
            EXPECT_EQ(get(kPatch, 0, short(ch)), 0) << "channel " << ch;
        delete window;
        window = nullptr;
    }
}

TEST_F(InputPatchTest, RowHeaderFollowsTheCursorAndThePairMode)
{
    open(1);
    // The signal gives the column first and the row second: row 6 is highlighted, not row 4.
    emit grid()->cursorMoved(4, 6);
    EXPECT_EQ(window->highlightedRow(), 6);
    auto* label = window->rowHeaders()[6]->findChild<CLabelDisplay_qarn3*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(10, 109, 255));
    emit grid()->cursorOff();
    EXPECT_EQ(window->highlightedRow(), -1);
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(51, 51, 51));
    // The cursor leaving must also forget the last row; otherwise a return to row 6 would look
    // like no change and the header would stay dark.
    emit grid()->cursorMoved(4, 6);
    EXPECT_EQ(window->highlightedRow(), 6) << "back on the same row highlights it again";
    EXPECT_EQ(label->text(), text(23, 6)) << "captions from the console's channel list";
}

TEST_F(InputPatchTest, PatchInTheGridReachesTheConsole)
{
    model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(1);
    goOnline();
    openWindow(1);
    model->MAPI_task(nullptr)->setPaused(false);
    const int before = sim.value(kPatch, 0, 5);
    // Picks a source the console does not hold yet. If it held 10, a click on column 9 would
    // remove that patch, so column 11 (source 12) is used; in the other cases column 9 gives
    // source 10.
    const int column = before == 10 ? 11 : 9;
    click(5, column);
    EXPECT_TRUE(link->pumpUntil([&] { return sim.value(kPatch, 0, 5) == column + 1; }))
        << "console holds " << sim.value(kPatch, 0, 5);
    sim.setValue(kPatch, 0, 5, 0);
    // The grid holds columns, not sources, so the console's 0 for no patch arrives as -1.
    EXPECT_TRUE(link->pumpUntil([&] { return grid()->getValue(5, true) == -1; })) << "the grid follows the console";
}
