// The recall safe window over the real model: its record, the bits the grid
// columns set, the 32-channel rule, the captions and the global SET ALL and
// CLEAR ALL with their undo.

#include "addons/common/ac_editor_guids.h"
#include "addons/recallsafe/rs_window.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "tests/support/window_shot/ws_window_shot.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/wdg_onoff_button.h"

#include <QLabel>
#include <QTest>

// Drives the window through real mouse clicks on its form buttons and then reads the model to see
// which recall safe bits and switches changed. Each test calls open first, which chooses the
// console model, zeroes the mode words of all four channel families and only then opens the
// window. click and value do the rest: one presses a button by its form name, the other resolves a
// parameter name and returns a channel's value. The undo tests go one step back in the model and
// compare again.
class RecallSafeTest : public AddOnWindowFixture<RecallSafe> {
protected:
    RecallSafe* open(int consoleModel)
    {
        // Must precede openWindow: the window asks for the console's width once, at its first
        // attach, to decide which rows and grid cells it offers.
        model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(consoleModel);
        // Starting from zero lets a test read a set bit as the work of its own click. The loops
        // cover 56 inputs and 16 + 8 + 3 = 27 outputs, the row counts of the two grids.
        for (short ch = 0; ch < 56; ++ch)
            write("kSetupRecallSafeIn/kRecallSafeMode", ch, 0);
        for (short ch = 0; ch < 16; ++ch)
            write("kSetupRecallSafeMix/kRecallSafeMode", ch, 0);
        for (short ch = 0; ch < 8; ++ch)
            write("kSetupRecallSafeMatrix/kRecallSafeMode", ch, 0);
        for (short ch = 0; ch < 3; ++ch)
            write("kSetupRecallSafeStereo/kRecallSafeMode", ch, 0);
        return openWindow(1);
    }
    int value(const char* key, int channel)
    {
        const TMemNameTableRec_qarn3 n = resolve(key);
        return get(n.element, n.parameter, short(channel));
    }
    // The ASSERT macros return from this helper only, so after a missing or hidden button the
    // failure is recorded and the calling test goes on.
    void click(const char* button)
    {
        auto* b = window->control<COnOffButton_qarn3>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        // A child counts as visible only once its window is shown, so this has to come before the
        // check.
        window->show();
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        deliver();
    }
};

TEST_F(RecallSafeTest, RecordAndWindow)
{
    int hr = 0;
    // The add-on has a single kind, numbered 1, and its policy for unknown kinds is to fail; 2 is
    // therefore refused here and by CreateEditor below.
    EXPECT_EQ(addOn->GetEditorInfo(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    EditorInfo* info = addOn->GetEditorInfo(1, &hr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), RecallSafeEditorGuid.toQUuid());
    EXPECT_EQ(*info->title, QStringLiteral("RecallSafe Editor"));
    // No menu path, as the window is reached by its class id.
    EXPECT_EQ(info->menuPath, nullptr);
    addOn->FreeEditorInfo(info);
    EXPECT_EQ(addOn->CreateEditor(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    open(1);
    EXPECT_TRUE(window->formErrors().isEmpty()) << window->formErrors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Recall Safe Editor"));
    EXPECT_EQ(window->inputCaptions().size(), 56);
    // A second attach builds nothing again.
    window->Attach(nullptr);
    window->Attach(model.get());
    EXPECT_EQ(window->inputCaptions().size(), 56);
    EXPECT_EQ(window->findChildren<QLabel*>(QStringLiteral("output_ch_1")).size(), 1);
}

// Column set-all writes the bit the column stands for, on the rows it may.
TEST_F(RecallSafeTest, ColumnsSetTheirBits)
{
    open(1);
    const struct {
        const char* button;
        const char* key;
        // The bit must be set on the channels from firstRow on, rows of them, and stay clear on
        // the rest of the channels checked. A count of 0 means that the column does not apply to
        // the family at all, as for "withmixsend" on the stereo outputs.
        int bit, firstRow, rows, channels;
    } cases[] = {
        {"input_set_all_all", "kSetupRecallSafeIn/kRecallSafeMode", 0, 0, 56, 56},
        {"input_set_all_ha", "kSetupRecallSafeIn/kRecallSafeMode", 11, 0, 56, 56},
        {"input_set_all_insert", "kSetupRecallSafeIn/kRecallSafeMode", 14, 0, 48, 56},
        {"input_set_all_direct_out", "kSetupRecallSafeIn/kRecallSafeMode", 16, 0, 48, 56},
        {"input_set_all_mixsend", "kSetupRecallSafeIn/kRecallSafeMode", 6, 0, 56, 56},
        {"input_set_all_chon", "kSetupRecallSafeIn/kRecallSafeMode", 5, 0, 56, 56},
        {"output_set_all_output_patch", "kSetupRecallSafeMix/kRecallSafeMode", 17, 0, 16, 16},
        {"output_set_all_withmixsend", "kSetupRecallSafeMix/kRecallSafeMode", 10, 0, 16, 16},
        {"output_set_all_withmixsend", "kSetupRecallSafeMatrix/kRecallSafeMode", 10, 0, 8, 8},
        {"output_set_all_withmixsend", "kSetupRecallSafeStereo/kRecallSafeMode", 10, 0, 0, 3},
        {"output_set_all_matrixon", "kSetupRecallSafeMix/kRecallSafeMode", 9, 0, 16, 16},
        {"output_set_all_matrixon", "kSetupRecallSafeMatrix/kRecallSafeMode", 9, 0, 0, 8},
        {"output_set_all_fader", "kSetupRecallSafeStereo/kRecallSafeMode", 4, 0, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        SCOPED_TRACE(c.key);
        click(c.button);
        // For "input_set_all_insert" channel 47 must have bit 14 set, while channel 50 lies
        // outside 0 to 47 and must read 0.
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_EQ((value(c.key, ch) >> c.bit) & 1, ch >= c.firstRow && ch < c.firstRow + c.rows ? 1 : 0) << ch;
        // Turns "input_set_all_ha" into "input_clr_all_ha". The clear is tested this way and also
        // leaves the column empty for the next case, which may use the same button with another
        // family.
        QByteArray clear(c.button);
        clear.replace("_set_", "_clr_");
        click(clear.constData());
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_EQ((value(c.key, ch) >> c.bit) & 1, 0) << ch;
    }
}

TEST_F(RecallSafeTest, NarrowConsoleRefusesMostSafesOfInputs33To48)
{
    open(0);
    CGrid_qarn3* grid = window->inputGrid();
    // Both sides of each edge: rows 31 and 48 lie just outside the refused block, 32 and 47 just
    // inside, and column 12 is the first one still allowed.
    for (int row : {31, 32, 47, 48})
        for (int column : {0, 11, 12, 15})
            EXPECT_EQ(grid->isCellDisabled(row, column), row >= 32 && row < 48 && column < 12) << row << "," << column;
    // 56 rows less the 16 left out.
    EXPECT_EQ(window->inputSafes().size(), 40);
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("chsafe_onoff_33")), nullptr);
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("name_edit_48")), nullptr);
    EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("name_edit_49")), nullptr);
    EXPECT_EQ(window->inputCaptions().size(), 56) << "captions stay";
    // Channel 40 lies in the refused rows, 20 before and 50 after them, so the column button has
    // to skip the block and carry on behind it.
    click("input_set_all_all");
    EXPECT_EQ(value("kSetupRecallSafeIn/kRecallSafeMode", 20) & 1, 1);
    EXPECT_EQ(value("kSetupRecallSafeIn/kRecallSafeMode", 40) & 1, 0);
    EXPECT_EQ(value("kSetupRecallSafeIn/kRecallSafeMode", 50) & 1, 1);
    click("input_clr_all_all");
    // Column 12 is open to every input. Comparing the whole word with 1 << 9 also shows that the
    // clear before it left no other bit behind.
    click("input_set_all_matrixon");
    EXPECT_EQ(value("kSetupRecallSafeIn/kRecallSafeMode", 40), 1 << 9);
    EXPECT_EQ(value("kSetupRecallSafeIn/kRecallSafeMode", 20), 1 << 9);
    // On the wide console the same rows take every item.
    delete window;
    // The pointer is the fixture's; cleared, it no longer refers to the deleted window when open
    // is called again.
    window = nullptr;
    open(1);
    EXPECT_FALSE(window->inputGrid()->isCellDisabled(40, 0));
    EXPECT_EQ(window->inputSafes().size(), 56);
}

TEST_F(RecallSafeTest, OutputCaptions)
{
    const char* expected[] = {"MIX 1",   "MIX 2",   "MIX 3",   "MIX 4",   "MIX 5",   "MIX 6",   "MIX 7",
                              "MIX 8",   "MIX 9",   "MIX10",   "MIX11",   "MIX12",   "MIX13",   "MIX14",
                              "MIX15",   "MIX16",   "MATRIX1", "MATRIX2", "MATRIX3", "MATRIX4", "MATRIX5",
                              "MATRIX6", "MATRIX7", "MATRIX8", "ST L",    "ST R",    "MONO(C)"};
    open(1);
    // Stops here on a wrong count, as the loop below indexes the list up to 26.
    ASSERT_EQ(window->outputCaptions().size(), 27);
    for (int r = 0; r < 27; ++r)
        EXPECT_EQ(window->outputCaptions()[r]->text(), QLatin1String(expected[r])) << r;
    EXPECT_FALSE(window->inputCaptions()[0]->text().isEmpty());
}

// The caption of the row under the grid cursor is white on its green
// highlight, in both sections; every other text reads.
TEST_F(RecallSafeTest, HighlightedCaptionsAreWhiteOnGreen)
{
    open(1);
    window->show();
    // The slots are called directly, so no pointer has to be moved. Both rows differ from the
    // starting row 0, because a report of an unchanged row leaves the captions alone.
    window->inputCursorMoved(2, 3);
    window->outputCursorMoved(1, 2);
    for (QLabel* caption : {window->inputCaptions()[3], window->outputCaptions()[2]}) {
        EXPECT_EQ(caption->palette().color(QPalette::Window), QColor(0, 204, 0));
        EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
    QStringList unreadable = CWindowShot::unreadableTexts(window);
    // Leaves out the two lit captions, whose colours were checked above. The space after the name
    // matters: without it "input_ch_4" would also hide lines about "input_ch_40" to "input_ch_49".
    unreadable.removeIf([this](const QString& line) {
        return line.startsWith(window->inputCaptions()[3]->objectName() + QLatin1Char(' ')) ||
               line.startsWith(window->outputCaptions()[2]->objectName() + QLatin1Char(' '));
    });
    EXPECT_EQ(unreadable, QStringList());
}

// SET ALL leaves the DCA level-on safes; CLEAR ALL clears them too, and one
// undo brings back the global group but not the DCA level-on safes, which
// CLEAR ALL cleared outside its undo step.
TEST_F(RecallSafeTest, GlobalSetAllAndClearAllUndo)
{
    open(1);
    // Everything starts off, so that a 1 after SET ALL can only come from the click.
    for (int ch = 0; ch < 8; ++ch) {
        write("kSetupRecallSafeDCA/kRecallSafeOn", ch, 0);
        write("kSetupRecallSafeDCAAll/kRecallSafeOn", ch, 0);
        write("kSetupRecallSafeRack/kRecallSafeOn", ch, 0);
    }
    write("kSetupRecallSafeInputPatch/kRecallSafeOn", 0, 0);
    deliver();
    click("other_set_all");
    EXPECT_EQ(value("kSetupRecallSafeInputPatch/kRecallSafeOn", 0), 1);
    EXPECT_EQ(value("kSetupRecallSafeOutputName/kRecallSafeOn", 0), 1);
    for (int ch = 0; ch < 8; ++ch) {
        EXPECT_EQ(value("kSetupRecallSafeDCAAll/kRecallSafeOn", ch), 1) << ch;
        EXPECT_EQ(value("kSetupRecallSafeRack/kRecallSafeOn", ch), 1) << ch;
        // This is the DCA level safe, whose buttons form a separate group that SET ALL does not
        // pass on.
        EXPECT_EQ(value("kSetupRecallSafeDCA/kRecallSafeOn", ch), 0) << ch;
    }
    // Two level safes are switched on by hand, since after SET ALL there would be nothing for
    // CLEAR ALL to clear in that group.
    write("kSetupRecallSafeDCA/kRecallSafeOn", 2, 1);
    write("kSetupRecallSafeDCA/kRecallSafeOn", 5, 1);
    deliver();
    click("other_clr_all");
    for (int ch = 0; ch < 8; ++ch) {
        EXPECT_EQ(value("kSetupRecallSafeDCA/kRecallSafeOn", ch), 0) << ch;
        EXPECT_EQ(value("kSetupRecallSafeRack/kRecallSafeOn", ch), 0) << ch;
    }
    // A single step back must restore all the buttons checked below, which shows that CLEAR ALL
    // recorded them together.
    ASSERT_EQ(model->MAPI_performUndoRedo(true), S_OK);
    deliver();
    for (int ch = 0; ch < 8; ++ch) {
        EXPECT_EQ(value("kSetupRecallSafeRack/kRecallSafeOn", ch), 1) << ch;
        EXPECT_EQ(value("kSetupRecallSafeDCA/kRecallSafeOn", ch), 0) << ch;
    }
    EXPECT_EQ(value("kSetupRecallSafeInputPatch/kRecallSafeOn", 0), 1);
}

// The channel safes of a section switch as one undo step.
TEST_F(RecallSafeTest, ChannelSafesSetAllUndo)
{
    open(1);
    // Only channel 3 starts on. With this mixed pattern the undo has to bring back each channel's
    // own value; switching them all off would not pass.
    for (int ch = 0; ch < 16; ++ch)
        write("kSetupRecallSafeMix/kRecallSafeOn", ch, ch == 3);
    deliver();
    click("output_set_all_ch_safe_onoff");
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_EQ(value("kSetupRecallSafeMix/kRecallSafeOn", ch), 1);
    // Stereo channel 2 is output row 26, the last one, so the button covers the whole section and
    // not just the mixes.
    EXPECT_EQ(value("kSetupRecallSafeStereo/kRecallSafeOn", 2), 1);
    ASSERT_EQ(model->MAPI_performUndoRedo(true), S_OK);
    deliver();
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_EQ(value("kSetupRecallSafeMix/kRecallSafeOn", ch), ch == 3 ? 1 : 0) << ch;
}
