// The patch grid: geometry and hit test, size and disabled-area strings, the
// three ways a cell is stored, the confirmation and undo protocol, bulk writes.

#include <QSignalSpy>
#include <QTest>

#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/tests/controls/widget_fixture.h"

namespace {
// Checks the grid on two levels: geometry and string parsing on an unbound grid, and stored values
// on one bound to the fixture's model. For the second, a test makes the grid with an address,
// shows the window and binds it, and only then clicks cells or calls bulk writes. Results are read
// from the model through the grid's bound element and parameter, not from the grid alone. Tests
// about undo first flush the model's undo buffers, since a step left from the setup would be taken
// for one of the grid's own.
QList<int> widths(const CGrid_qarn3& g)
{
    QList<int> out;
    for (int k = 0; k < g.cols(); ++k)
        out.append(g.cellWidth(k));
    return out;
}
} // namespace

class GridTest : public WidgetFixture {
protected:
    // The grid's setters are named after the lines, so the column count goes to setVerCount and
    // the row count to setHorCount. The grid belongs to the window, and is not bound until the
    // test calls bindWindow.
    CGrid_qarn3* grid(const char* address, int columns, int rows)
    {
        auto* g = new CGrid_qarn3(window.get());
        g->setVerCount(columns);
        g->setHorCount(rows);
        g->setNamedAddress(QString::fromLatin1(address));
        return g;
    }
    // The helper takes row before column, but the grid wants a point with the column as x, so the
    // two are swapped here.
    QPoint centre(CGrid_qarn3* g, int row, int col)
    {
        QRect r;
        g->index2PixelRect(QPoint(col, row), r);
        return r.center();
    }
    // Clicks the cell's middle, well away from the lines, and then runs the event loop so that
    // anything queued by the click is done before the test looks.
    void click(CGrid_qarn3* g, int row, int col)
    {
        QTest::mouseClick(g, Qt::LeftButton, {}, centre(g, row, col));
        QCoreApplication::processEvents();
    }
    // Reads the model directly, so a wrong write cannot hide behind the grid's own view. The
    // offset reaches the parameters after the bound one, as needed where each field has its own
    // parameter.
    int value(CGrid_qarn3* g, int channel, short parameterOffset = 0)
    {
        return model->MAPI_getValue(g->boundElement(), short(g->boundParameter() + parameterOffset), short(channel), 0,
                                    nullptr);
    }
    void set(CGrid_qarn3* g, int channel, int v, short parameterOffset = 0)
    {
        modelChange(g->boundElement(), short(g->boundParameter() + parameterOffset), short(channel), v);
    }
    // Ends with the values it found, so a test can still undo afterwards. It sees any step in the
    // buffer, not just the last click's, hence the flush before the action under test.
    bool undoAvailable()
    {
        // Undo and redo again: true when there was a step.
        if (model->MAPI_performUndoRedo(true) != S_OK)
            return false;
        model->MAPI_performUndoRedo(false);
        return true;
    }
};

TEST_F(GridTest, TheDefaultGridHasItsCellEdgesLinesAndHitTest)
{
    CGrid_qarn3 g(window.get());
    EXPECT_EQ(g.cols(), 16);
    EXPECT_EQ(g.rows(), 16);
    // Sixteen cells of 13 pixels plus 22 pixels of lines make 230. The lines differ in thickness:
    // column 1 starts at 13 + 1 = 14, column 2 at 14 + 13 + 2 = 29.
    EXPECT_EQ(g.width(), 16 * 13 + 22);
    EXPECT_EQ(g.height(), 16 * 13 + 30);
    EXPECT_EQ(g.cellLeft(1), 14);
    EXPECT_EQ(g.cellLeft(2), 29);
    EXPECT_EQ(g.cellTop(2), 30);
    EXPECT_EQ(g.pixelToIndexX(12), 0);
    EXPECT_EQ(g.pixelToIndexX(13), 1) << "a pixel on the line after column 0 belongs to column 1";
    // The right edge is the first pixel after the cell, already on the line, so it hits the next
    // column.
    EXPECT_EQ(g.pixelToIndexX(g.cellRight(3)), 4);
    EXPECT_EQ(g.pixelToIndexX(g.width() + 5), 16) << "beyond the last cell addresses no cell";
    QRect r;
    g.index2PixelRect(QPoint(2, 1), r);
    // The corners of a QRect are inclusive, so this is 14 pixels each way: the 13 of the cell and
    // the first one of the line after it.
    EXPECT_EQ(r, QRect(QPoint(29, 15), QPoint(42, 28)));
    g.setCursorThickness(1);
    g.setCursorThickness(14);
    EXPECT_EQ(g.cursorThickness(), 3);
}

TEST_F(GridTest, SizeStringsTakeDefaultsForEmptyMissingAndOutOfRangeEntries)
{
    CGrid_qarn3 g(window.get());
    g.setVerCount(4);
    // Of four columns the first takes 20. The second entry is empty, the third is out of range and
    // the fourth is missing, so all three get the default 13.
    g.setCellWidths(QStringLiteral("20,,99"));
    EXPECT_EQ(widths(g), (QList<int> {20, 13, 13, 13}));
    // Blanks around a number are ignored, so 3 is taken; 15 is out of range and becomes 1.
    g.setGridWidths(QStringLiteral(" 3 , 15"));
    EXPECT_EQ(g.gridWidth(0), 3);
    EXPECT_EQ(g.gridWidth(1), 1);
    // The line after the last column does not count towards the width: 20 + 3 + 13 + 1 + 13 + 1 +
    // 13 = 64.
    EXPECT_EQ(g.width(), 20 + 3 + 13 + 1 + 13 + 1 + 13);
    g.setVerCount(5);
    EXPECT_EQ(widths(g), (QList<int> {20, 13, 13, 13, 13})) << "custom sizes stay; the new column is (13, 1)";
    EXPECT_EQ(g.gridWidth(0), 3);
    EXPECT_EQ(g.gridWidth(4), 1);
}

TEST_F(GridTest, DisabledRectanglesAreAcceptedOnlyInTheirBracketForm)
{
    CGrid_qarn3 g(window.get());
    // An entry reads left column, top row, columns, rows, so the first covers columns 1 to 3 and
    // rows 2 to 5. The malformed and empty entries do not end the parsing, as the last one still
    // disables the cell at 9, 9.
    g.setDisabledRects(QStringLiteral("(1, 2, 3, 4);1,2,3,4;(1,2,3);;(9,9,1,1)"));
    // The arguments are row, then column: row 2, column 1 is the rectangle's top left cell.
    EXPECT_TRUE(g.isCellDisabled(2, 1));
    EXPECT_TRUE(g.isCellDisabled(5, 3));
    EXPECT_FALSE(g.isCellDisabled(6, 3));
    EXPECT_FALSE(g.isCellDisabled(2, 4));
    EXPECT_TRUE(g.isCellDisabled(9, 9));
    EXPECT_FALSE(g.isCellDisabled(1, 1));
}

TEST_F(GridTest, BitMaskModeTogglesTheFieldsBitAndReportsTheNewState)
{
    auto* g = grid("FEkGroupSelectorMask/kSelectorMask", 8, 16);
    // Column 2 is disabled over all sixteen rows, for the click near the end of the test.
    g->setDisabledRects(QStringLiteral("(2,0,1,16)"));
    window->show();
    bindWindow(0);
    ASSERT_TRUE(g->memAPIReady());
    set(g, 1, 0x0005);
    QSignalSpy updated(g, &CGrid_qarn3::patchUpdated);
    click(g, 3, 1);
    // Columns are channels and rows are bits. Channel 1 held 0x5, bits 0 and 2; row 3 adds bit 3,
    // so 0x5 + 0x8 = 0xD, and a second click takes just that bit away again.
    EXPECT_EQ(value(g, 1), 0x000D);
    ASSERT_EQ(updated.size(), 1);
    // The signal carries field, channel and new state, in that order.
    EXPECT_EQ(updated[0], (QList<QVariant> {3, 1, true}));
    EXPECT_TRUE(g->valueAt(3, 1, nullptr));
    click(g, 3, 1);
    EXPECT_EQ(value(g, 1), 0x0005);
    EXPECT_EQ(updated[1][2].toBool(), false);
    // A press on one cell and a release on another, and a disabled cell, change nothing.
    model->clearWrites();
    QTest::mousePress(g, Qt::LeftButton, {}, centre(g, 4, 1));
    QTest::mouseRelease(g, Qt::LeftButton, {}, centre(g, 5, 1));
    click(g, 4, 2);
    EXPECT_TRUE(model->writes().isEmpty());
    EXPECT_EQ(value(g, 2), 0);
}

TEST_F(GridTest, BitOrdersAndTheGroupStartMapFieldsToBits)
{
    CGrid_qarn3 g(window.get());
    // Each group is a list of channels, a colon, and the bit for each field in turn. For channels
    // 0 and 7, field 0 is bit 3 and field 3 is bit 0.
    g.setBitOrder(QStringLiteral(" 0,7 : 3,2,1,0 ; bad ; 9:1 ; 10,11:40,5"));
    // The string is kept with its blanks removed, and an entry that cannot be read stays in it
    // without having any effect.
    EXPECT_EQ(g.bitOrder(), QStringLiteral("0,7:3,2,1,0;bad;9:1;10,11:40,5"));
    EXPECT_EQ(g.getMemApiBitMask(0, 0), 1u << 3);
    EXPECT_EQ(g.getMemApiBitMask(7, 3), 1u << 0);
    EXPECT_EQ(g.getMemApiBitMask(7, 4), 1u << 4) << "fields beyond the list are their own bit";
    // Channel 8 is in no group, so its fields keep their own bit numbers.
    EXPECT_EQ(g.getMemApiBitMask(8, 0), 1u << 0);
    EXPECT_EQ(g.getMemApiBitMask(10, 0), 1u << 0) << "a bit number of 32 or more counts as its position";
    EXPECT_EQ(g.getMemApiBitMask(11, 1), 1u << 5);
    EXPECT_EQ(g.getMemApiBitMask(20, 31), 0x80000000u) << "the top bit is an unsigned mask";
    // The start counts from 1, so 2 moves each field up by one bit, wrapping at 32: field 3 uses
    // bit 4, and field 31 comes round to bit 0.
    g.setGroupIndexStart(2);
    EXPECT_EQ(g.getMemApiBitMask(20, 31), 1u << 0);
    EXPECT_EQ(g.getMemApiBitMask(20, 3), 1u << 4);
}

TEST_F(GridTest, ChannelNumberModeConnectsOneFieldPerChannel)
{
    auto* g = grid("FEkPatchInInput/kPatchIn", 8, 8);
    g->setValueAsBitMask(false);
    // Channels now run down the rows and fields along the columns, the other way round from the
    // bit mask tests.
    g->setOrientation(CGrid_qarn3::ChannelsDown);
    window->show();
    bindWindow(0);
    set(g, 3, 5);
    // The stored value is the field number plus 1, leaving 0 for no connection: value 5 is field
    // 4. Clicking the connected cell writes 0, and clicking field 2 writes 3.
    EXPECT_TRUE(g->valueAt(3, 4, nullptr));
    click(g, 3, 4);
    EXPECT_EQ(value(g, 3), 0);
    set(g, 3, 5);
    click(g, 3, 2);
    EXPECT_EQ(value(g, 3), 3);
    // Takes out fields 4 and 5, so the column at position 4 now stands for field 6. These numbers
    // count from 0, without the 1 that is added when storing.
    g->removeFieldRange(4, 5);
    EXPECT_EQ(g->fieldToValue(3), 3);
    EXPECT_EQ(g->fieldToValue(4), 6) << "fields from the removed range on are shown after it";
}

TEST_F(GridTest, PerFieldModeWritesChannelPlusOffsetAndTheAlternativeFromTheThreshold)
{
    auto* g = grid("FEkPatchInInput/kPatchIn", 48, 4);
    window->show();
    bindWindow(0);
    // The element and parameter are known only once the grid is bound, so the field addresses have
    // to be added after bindWindow.
    const short e = g->boundElement(), p = g->boundParameter();
    // Each row gets its own model channel, 10 to 13, and two offsets: 1 for the normal range and
    // 65 from the threshold on.
    for (short f = 0; f < 4; ++f)
        g->appendAddress(e, p, short(10 + f), 1, 65);
    g->setAltChannelThreshold(32);
    click(g, 0, 6);
    EXPECT_EQ(value(g, 10), 7);
    // getValue takes the offset off again: the stored 7 is column 6.
    EXPECT_EQ(g->getValue(0, false), 6);
    EXPECT_TRUE(g->valueAt(0, 6, nullptr));
    click(g, 0, 6);
    EXPECT_EQ(value(g, 10), 0);
    click(g, 1, 40);
    // Column 40 is past the threshold of 32, so the second offset applies to the whole number: 40
    // + 65 = 105. Column 31 is still below it and gives 31 + 1 = 32.
    EXPECT_EQ(value(g, 11), 105);
    click(g, 2, 31);
    EXPECT_EQ(value(g, 12), 32);
    EXPECT_EQ(g->getValue(9, false), -1) << "no field 9";
    g->clearAll();
    EXPECT_EQ(value(g, 11), 0);
    EXPECT_EQ(value(g, 12), 0);
    // One undo brings back both rows, so clearing everything is a single step.
    model->MAPI_performUndoRedo(true);
    EXPECT_EQ(value(g, 11), 105) << "clear-all keeps an undo step";
    EXPECT_EQ(value(g, 12), 32);
}

TEST_F(GridTest, ARefusedConfirmationWritesNothingAndLeavesNoUndo)
{
    auto* g = grid("FEkGroupSelectorMask/kSelectorMask", 8, 16);
    window->show();
    bindWindow(0);
    model->MAPI_flushUndoBuffers();
    int asked = 0;
    QList<int> proposed;
    QObject::connect(g, &CGrid_qarn3::aboutToChangeValue, g, [&](CGrid_qarn3* grid, int channel, int field, int v) {
        ++asked;
        proposed = {channel, field, v};
        // Only the first question is refused. The second goes through without the test resetting
        // the flag, which shows that the grid clears it itself.
        if (asked == 1)
            grid->setChangeOperationCancelled(true);
    });
    click(g, 2, 4);
    EXPECT_EQ(asked, 1);
    // The handler is told channel 4, field 2 and the full value about to be stored, 1 << 2 = 4,
    // before anything is written.
    EXPECT_EQ(proposed, (QList<int> {4, 2, 4}));
    EXPECT_EQ(value(g, 4), 0);
    EXPECT_FALSE(undoAvailable());
    click(g, 2, 4);
    EXPECT_EQ(value(g, 4), 4) << "the cancel flag is cleared for the next change";
    ASSERT_TRUE(undoAvailable());
    model->MAPI_performUndoRedo(true);
    EXPECT_EQ(value(g, 4), 0);
}

TEST_F(GridTest, AFailedWriteKeepsNoUndoStep)
{
    auto* g = grid("FEkPatchInInput/kPatchIn", 8, 2);
    window->show();
    bindWindow(0);
    g->appendAddress(g->boundElement(), g->boundParameter(), 100, 1, 0); // an instance the element does not have
    model->MAPI_flushUndoBuffers();
    QSignalSpy updated(g, &CGrid_qarn3::patchUpdated);
    // The cell is valid for the grid, so the write is attempted and it is the model that refuses
    // it. The asserts on the last write make sure of that; without them the test would also pass
    // if nothing had been tried.
    click(g, 0, 3);
    const auto writes = model->writes();
    ASSERT_FALSE(writes.isEmpty());
    ASSERT_LT(writes.last().result, 0);
    EXPECT_TRUE(updated.isEmpty());
    EXPECT_FALSE(undoAvailable());
}

TEST_F(GridTest, BulkWritesSkipDisabledCellsAndUndoAsOneStep)
{
    auto* g = grid("FEkGroupSelectorMask/kSelectorMask", 6, 16);
    g->setDisabledRects(QStringLiteral("(4,0,1,16)"));
    window->show();
    bindWindow(0);
    model->MAPI_flushUndoBuffers();
    set(g, 0, 0x2);
    // Sets bit 5 in every enabled channel and leaves the other bits alone: 0x2 becomes 0x22 in
    // channel 0, and 0x20 in channel 3, which was empty.
    g->setAllChannelsForField(5, true);
    EXPECT_EQ(value(g, 0), 0x22);
    EXPECT_EQ(value(g, 3), 0x20);
    EXPECT_EQ(value(g, 4), 0) << "a disabled cell is skipped";
    g->setAllChannelsForField(1, false);
    EXPECT_EQ(value(g, 0), 0x20);
    // Two bulk calls were made, so two undos lead back to the start, through 0x22 to 0x2, however
    // many channels each call wrote.
    model->MAPI_performUndoRedo(true);
    model->MAPI_performUndoRedo(true);
    EXPECT_EQ(value(g, 0), 0x2);
    EXPECT_EQ(value(g, 3), 0);
    set(g, 1, 0x3);
    g->clearAll();
    EXPECT_EQ(value(g, 1), 0);
    model->MAPI_performUndoRedo(true);
    EXPECT_EQ(value(g, 1), 0x3) << "clear-all keeps an undo step";
}

TEST_F(GridTest, MultiModeSpreadsTheBitsOverConsecutiveParameters)
{
    auto* g = grid("FEkInputDCA/kDCAAssign1", 4, 8);
    g->setMultiMode(true);
    window->show();
    bindWindow(0);
    set(g, 2, 1, 5);
    // Collects the separate on/off parameters into one mask: the parameter 5 after the bound one
    // is set, so the result is 1 << 5 = 32.
    EXPECT_EQ(g->getBitParam(g->boundElement(), g->boundParameter(), 2), 1 << 5);
    EXPECT_TRUE(g->valueAt(5, 2, nullptr));
    click(g, 3, 2);
    // Only the parameter of the clicked row changes; the one at offset 5 keeps its 1.
    EXPECT_EQ(value(g, 2, 3), 1);
    EXPECT_EQ(value(g, 2, 5), 1);
    TParamInfo info;
    // The info names the parameter that really holds the cell, the bound one plus the row, which a
    // caller needs because the bound one alone is row 0.
    g->valueAt(3, 2, &info);
    EXPECT_EQ(info.parameter, g->boundParameter() + 3);
    EXPECT_EQ(info.value, 1);
}

TEST_F(GridTest, ClearingARowAsksForEveryConnectedCell)
{
    auto* g = grid("FEkGroupSelectorMask/kSelectorMask", 6, 8);
    window->show();
    bindWindow(0);
    for (int c : {0, 2, 5})
        set(g, c, 1 << 3);
    set(g, 1, 1 << 2);
    // Has to come after the values are set up, or their steps could be mistaken for one left by
    // the refused clear.
    model->MAPI_flushUndoBuffers();
    int asked = 0;
    bool refuse = true;
    QObject::connect(g, &CGrid_qarn3::aboutToChangeValue, g, [&](CGrid_qarn3* grid, int, int, int) {
        ++asked;
        // The flag is set at each question, so three questions show that a refusal skips its own
        // cell and does not end the loop over the row.
        grid->setChangeOperationCancelled(refuse);
    });
    g->clearRow(3);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(value(g, 0), 1 << 3);
    EXPECT_FALSE(undoAvailable()) << "every change refused: no undo step";
    refuse = false;
    asked = 0;
    // Channel 1 has bit 2 and not bit 3, so it is neither asked about nor changed; the three
    // others lose bit 3.
    g->clearRow(3);
    EXPECT_EQ(asked, 3);
    for (int c : {0, 2, 5})
        EXPECT_EQ(value(g, c), 0);
    EXPECT_EQ(value(g, 1), 1 << 2);
    model->MAPI_performUndoRedo(true);
    for (int c : {0, 2, 5})
        EXPECT_EQ(value(g, c), 1 << 3) << "the row comes back as one step";
}

TEST_F(GridTest, KeysMoveTheCursorInsideTheGridAndSpaceToggles)
{
    auto* g = grid("FEkGroupSelectorMask/kSelectorMask", 3, 3);
    window->show();
    bindWindow(0);
    QSignalSpy kb(g, &CGrid_qarn3::kbCursorMoved);
    // The cursor starts at the top left cell. Left is blocked, Down goes to row 1, and of the
    // three Rights the last is blocked at column 2. The signal still comes for all five keys.
    QTest::keyClick(g, Qt::Key_Left);
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Right);
    QTest::keyClick(g, Qt::Key_Right);
    QTest::keyClick(g, Qt::Key_Right);
    EXPECT_EQ(g->cursorCell(), QPoint(2, 1));
    EXPECT_EQ(kb.size(), 5);
    QTest::keyClick(g, Qt::Key_Space);
    // Space acts on the cursor's cell: channel 2, bit 1.
    EXPECT_EQ(value(g, 2), 1 << 1);
}
