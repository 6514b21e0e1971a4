// The patch grid parts: the cursor strip's cell offsets, highlight and
// painting; the grid helpers' captions, short-name addresses and address
// order; the patch grid editor's gaps, row header cells, scrolled headers,
// column cursor and scroll bar filler.

#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "addons/common/tests/addon_fixture.h"
#include "addons/shared/patch/sh_cursor_label.h"
#include "addons/shared/patch/sh_grid_helpers.h"
#include "addons/shared/patch/sh_patch_editor.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_shared_pixmaps.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"

using namespace NSGridCommon;

namespace {

// A picture the images lookup finds by name.
void provide(const QString& name, const QSize& size, const QColor& colour)
{
    QPixmap p(size);
    p.fill(colour);
    NS_Utilities::TSharedPixmaps::instance().insert(QLatin1String(NS_Utilities::kImageResourcePrefix) + name, p);
}

// Renders onto a transparent image and leaves out the window background flag, so a pixel the
// widget does not paint keeps alpha 0. The test of a strip without its on picture depends on this.
QImage render(QWidget* w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

std::vector<int> offsets(const CCursorLabel& label)
{
    std::vector<int> out;
    for (int i = 0; i < label.cellCount(); ++i)
        out.push_back(label.cellOffset(i));
    return out;
}

} // namespace

// The pitches are the distances between cell starts and repeat from the first when used up: 14 and
// 15 give 0, 14, 29, 43, 58. The last of 56 cells lies 55 steps in, 28 of 14 and 27 of 15, which
// is 392 + 405 = 797.
TEST(CursorLabelTest, CellOffsetsFollowTheCyclicPitches)
{
    qarnTestApp();
    const CCursorLabel columns(nullptr, "c", QString(), QString(), 56, 13, 13, QStringLiteral("14;15"), true, 0, 0);
    const std::vector<int> c = offsets(columns);
    EXPECT_EQ(std::vector<int>(c.begin(), c.begin() + 5), (std::vector<int> {0, 14, 29, 43, 58}));
    EXPECT_EQ(c.back(), 797) << "56 cells span 797 + 13 = 810 pixels";
    const CCursorLabel groups(nullptr, "g", QString(), QString(), 8, 13, 13, QStringLiteral("15;15;15;17"), false, 0,
                              0);
    EXPECT_EQ(offsets(groups), (std::vector<int> {0, 15, 30, 45, 62, 77, 92, 107}));
    // An index outside the strip gives 0, the same as cell 0, so the offset alone does not tell a
    // caller that the index was bad.
    EXPECT_EQ(groups.cellOffset(8), 0) << "outside the strip";
    EXPECT_EQ(groups.cellOffset(-1), 0);
}

// Each change keeps the index it leaves as the previous one. Index 13 on 8 cells is clamped to 7
// with 3 as the previous index, and hiding the cursor has the same effect as setting -1.
TEST(CursorLabelTest, HighlightMovesClampsAndHides)
{
    qarnTestApp();
    CCursorLabel label(nullptr, "c", QString(), QString(), 8, 13, 13, QStringLiteral("15"), true, 0, 0);
    EXPECT_EQ(label.cursorIndex(), -1);
    label.setCursorIndex(3);
    label.setCursorIndex(8 + 5);
    EXPECT_EQ(label.cursorIndex(), 7) << "beyond the strip: the last cell";
    EXPECT_EQ(label.previousIndex(), 3);
    label.setCursorIndex(-1);
    EXPECT_EQ(label.cursorIndex(), -1);
    EXPECT_EQ(label.previousIndex(), 7);
    label.setCursorIndex(2);
    label.hideCursor();
    EXPECT_EQ(label.cursorIndex(), -1);
    EXPECT_EQ(label.previousIndex(), 2);

    CCursorLabel empty(nullptr, "e", QString(), QString(), 0, 13, 13, QStringLiteral("15"), true, 0, 0);
    empty.setCursorIndex(1);
    EXPECT_EQ(empty.cursorIndex(), -1) << "a strip without cells ignores the cursor";
}

TEST(CursorLabelTest, PaintsTheOffPictureAndTheHighlightedCell)
{
    qarnTestApp();
    provide(QStringLiteral("test_strip_off.png"), QSize(120, 13), Qt::black);
    provide(QStringLiteral("test_strip_on.png"), QSize(120, 13), Qt::white);
    CCursorLabel label(nullptr, "c", QStringLiteral("test_strip_off.png"), QStringLiteral("test_strip_on.png"), 8, 13,
                       13, QStringLiteral("15;15;15;17"), true, 0, 0);
    label.resize(120, 13);
    label.setCursorIndex(4);
    const QImage lit = render(&label);
    // Four pitches add up to 15 + 15 + 15 + 17 = 62, and the cell is 13 pixels wide. It therefore
    // covers 62-74, and the pixels at 61 and 75 on either side must still come from the off
    // picture.
    EXPECT_EQ(lit.pixel(62, 5), QColor(Qt::white).rgba()) << "the fifth cell starts at 62";
    EXPECT_EQ(lit.pixel(61, 5), QColor(Qt::black).rgba());
    EXPECT_EQ(lit.pixel(74, 5), QColor(Qt::white).rgba());
    EXPECT_EQ(lit.pixel(75, 5), QColor(Qt::black).rgba());

    // The off picture is available here, so the empty result comes from the missing on picture
    // alone.
    CCursorLabel noOn(nullptr, "n", QStringLiteral("test_strip_off.png"), QString(), 8, 13, 13, QStringLiteral("15"),
                      true, 0, 0);
    noOn.resize(120, 13);
    EXPECT_EQ(render(&noOn).pixelColor(5, 5).alpha(), 0) << "without the on picture nothing is drawn";
}

class GridHelpersTest : public AddOnFixture {
protected:
    void consoleModel(int m) { model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(m); }
};

// Output channels count from 1: mixes 1-16, matrices 17-24, the stereo outputs 25-27, then the
// monitors. Mix numbers are padded to two places, hence "MIX 9" but "MIX10".
TEST_F(GridHelpersTest, OutputCaptions)
{
    const struct {
        int channel;
        const char* caption;
    } cases[] = {{1, "MIX 1"}, {9, "MIX 9"}, {10, "MIX10"},   {16, "MIX16"},     {17, "MATRIX1"},  {24, "MATRIX8"},
                 {25, "ST L"}, {26, "ST R"}, {27, "MONO(C)"}, {28, "MONITOR L"}, {30, "MONITOR C"}};
    for (const auto& c : cases)
        EXPECT_EQ(channelCaption(model.get(), false, static_cast<signed char>(c.channel), 0), QLatin1String(c.caption))
            << c.channel;
    EXPECT_TRUE(channelCaption(nullptr, true, 3, 0).isEmpty()) << "an input caption needs the model";
}

// Captions count rows from 1 and addresses count them from 0, so caption 33 and address 32 are the
// same row. On console 1 that row is input 32 (hex 20); on console 0 it jumps to 48 (hex 30),
// while the row before it stays at 31 (hex 1f).
TEST_F(GridHelpersTest, InputCaptionsAndShortNamesOnEachConsole)
{
    // Takes the expected text from the model's own list, so the test checks which entry is chosen
    // and not its wording.
    auto listText = [&](int index) {
        QString t;
        model->MAPI_valueToText(0, 23, &t, nullptr, index, 0, 0, 0);
        return t;
    };
    consoleModel(1);
    EXPECT_EQ(channelCaption(model.get(), true, 33, 0), listText(32));
    EXPECT_EQ(channelShortNameAddress(32, model.get()), QStringLiteral("20kNameInputChannel/kNameShort1"));
    consoleModel(0);
    EXPECT_EQ(channelCaption(model.get(), true, 33, 0), listText(48)) << "the first stereo input";
    EXPECT_EQ(channelShortNameAddress(32, model.get()), QStringLiteral("30kNameInputChannel/kNameShort1"));
    EXPECT_EQ(channelShortNameAddress(31, model.get()), QStringLiteral("1fkNameInputChannel/kNameShort1"));
    // On this console the output rows follow the 64 input rows: 64 is the first mix, 87 the eighth
    // matrix and 88 the first stereo output, each with an instance counted from 0 within its
    // module.
    EXPECT_EQ(channelShortNameAddress(64, model.get()), QStringLiteral("00kNameMixModule/kNameShort1"));
    EXPECT_EQ(channelShortNameAddress(87, model.get()), QStringLiteral("07kNameMatrixModule/kNameShort1"));
    EXPECT_EQ(channelShortNameAddress(88, model.get()), QStringLiteral("00kNameStereoOutModule/kNameShort1"));

    // A monitor row has no stored name, so its editor is made read-only and gets no observer. The
    // stereo output's editor takes 8 characters and gets a single observer.
    CNameEditor_qarn3 monitor(nullptr, "m");
    connectChannelShortName(&monitor, 92, model.get());
    EXPECT_TRUE(monitor.isReadOnly());
    EXPECT_TRUE(monitor.findChildren<TNameObserver_qarn3*>().isEmpty());
    CNameEditor_qarn3 stereo(nullptr, "s");
    connectChannelShortName(&stereo, 88, model.get());
    EXPECT_EQ(stereo.maxLength(), 8);
    EXPECT_EQ(stereo.findChildren<TNameObserver_qarn3*>().size(), 1);
}

TEST_F(GridHelpersTest, AddressesRunChannelByChannelEachChannelsParametersInARow)
{
    CGrid_qarn3 grid(nullptr, "g");
    model->MAPI_connectWidgetTree(&grid, 0);
    TMemNameTableRec_qarn3 names[] = {
        {"kPatchOutSlotOutSrc/kSlotOut1", -1, -1}, {"kPatchOutSlotOutSrc/kSlotOut1", -1, -1}, {nullptr, 0, 0}};
    // Resolving fills in the element and parameter numbers in place of the -1 entries, and the
    // null name ends the table. The numbers are read back below, so this must come first.
    model->MAPI_resolveNameTable(names);
    const GridShape shapes[] = {{2, 2, 1, 0}, {2, 2, 1, 0}};
    EXPECT_EQ(appendGridAddresses(nullptr, names, shapes, 2), 0);
    // Each of the two shapes adds 2 channels of 2 parameters, hence 8 addresses. The cells then
    // run channel 0 first parameter, channel 0 second, channel 1 first, channel 1 second. The grid
    // reads a value back as its row, one less than the value: 5 gives row 4 and 7 gives row 6.
    ASSERT_EQ(appendGridAddresses(&grid, names, shapes, 2), 8);
    const short e = names[0].element, p0 = names[0].parameter;
    set(e, short(p0 + 1), 0, 5);
    set(e, p0, 1, 7);
    EXPECT_EQ(grid.getValue(1, true), 4) << "cell 1: channel 0, second parameter";
    EXPECT_EQ(grid.getValue(2, true), 6) << "cell 2: channel 1, first parameter";
}

// Each digit is a gap in pixels, written out once per cell with a comma after the last one too; an
// empty pattern stays empty.
TEST(PatchEditorTest, GapPatternExpandsCyclically)
{
    EXPECT_EQ(CPatchEditor::expandGapPattern(QStringLiteral("2224"), 6), QStringLiteral("2,2,2,4,2,2,"));
    EXPECT_TRUE(CPatchEditor::expandGapPattern(QString(), 6).isEmpty());
}

class PatchEditorFixture : public AddOnFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes up first, and the pictures are registered before a test builds an
        // editor that names them. Their sizes match a grid of 48 rows and 64 columns, 740 pixels
        // high and 926 wide, which the geometry test compares.
        AddOnFixture::SetUp();
        provide(QStringLiteral("test_corner.png"), QSize(121, 43), Qt::darkGray);
        provide(QStringLiteral("test_columns.png"), QSize(926, 43), Qt::gray);
        provide(QStringLiteral("test_rows.png"), QSize(121, 740), Qt::gray);
        provide(QStringLiteral("test_cells_off.png"), QSize(926, 13), Qt::black);
        provide(QStringLiteral("test_cells_on.png"), QSize(926, 13), Qt::white);
        host = std::make_unique<QWidget>();
        host->resize(500, 300);
        new QGridLayout(host.get());
    }
    void TearDown() override
    {
        // The host goes first, taking its child widgets with it, so that name editors bound to the
        // model are gone before the base fixture is torn down.
        host.reset();
        AddOnFixture::TearDown();
    }
    CPatchEditor* build(bool rowHeader)
    {
        TPatchImages images {QStringLiteral("test_corner.png"),
                             QStringLiteral("test_columns.png"),
                             rowHeader ? QStringLiteral("test_rows.png") : QString(),
                             QString(),
                             QStringLiteral("test_cells_off.png"),
                             QStringLiteral("test_cells_on.png")};
        // The header is made without a model, so its name editors stay unbound until
        // connectHeaderNames is called. Its 48 rows must agree with the row count given to the
        // editor below.
        header = rowHeader
                     ? new inputPatchRowHeader(nullptr, host.get(), QPoint(0, 0), 0, 48, 1, 2, 2, true, QPoint(0, 0))
                     : nullptr;
        return new CPatchEditor(host.get(), nullptr, QStringLiteral("FEkPatchInInput/kPatchIn"), 48, 64, images,
                                QStringLiteral("2224"), QString(), header, nullptr);
    }
    std::unique_ptr<QWidget> host;
    inputPatchRowHeader* header = nullptr;
};

// With no host the editor leaves its parts null, which is why users of an editor test its grid
// before touching it.
TEST_F(PatchEditorFixture, NullHostBuildsNothing)
{
    CPatchEditor editor(nullptr, nullptr, QString(), 4, 4, {}, QString(), QString(), nullptr, nullptr);
    EXPECT_EQ(editor.grid, nullptr);
    EXPECT_EQ(editor.scrollView, nullptr);
    EXPECT_EQ(editor.columnHeader, nullptr);
}

TEST_F(PatchEditorFixture, RowsAndHeaderCellsShareTheWiderLineAfterEveryFourth)
{
    CPatchEditor* editor = build(true);
    ASSERT_NE(editor->grid, nullptr);
    CGrid_qarn3* grid = editor->grid;
    EXPECT_EQ(grid->rows(), 48);
    EXPECT_EQ(grid->cols(), 64);
    const QList<QFrame*> cells = editor->rowHeader->findChildren<QFrame*>(QStringLiteral("baseFrameIn"));
    ASSERT_EQ(cells.size(), 48);
    // Rows are 13 high with gaps of 2, 2, 2 and 4, so four rows span 62 pixels: row 4 starts at 62
    // and row 8 at 124. The header cells must start at the same places, or captions would drift
    // away from their rows.
    const int expected[] = {0, 15, 30, 45, 62, 77, 92, 107, 124};
    for (int i = 0; i < int(std::size(expected)); ++i) {
        EXPECT_EQ(grid->cellTop(i), expected[i]) << "row " << i;
        EXPECT_EQ(cells[i]->geometry(), QRect(0, expected[i], 121, 13)) << "header cell " << i;
    }
    // Row 47 starts at 11 * 62 + 45 = 727, and its 13 pixels end at 740; there is no gap after the
    // last row.
    EXPECT_EQ(grid->cellTop(47) + 13, 740) << "the row header picture's height";
    // The columns alternate between pitches of 14 and 15: 31 pairs make 899, one more 14 makes
    // 913, and the cell itself ends at 926.
    EXPECT_EQ(grid->cellLeft(63) + 13, 926) << "the column header picture's width";
    // The strip covers the lowest 13 pixels of the 43 pixel high column header, hence its top at
    // 30.
    EXPECT_EQ(editor->cursorLabel->geometry(), QRect(0, 30, 926, 13));
    EXPECT_EQ(editor->cursorLabel->cellOffset(63), grid->cellLeft(63)) << "the strip follows the grid's columns";
    auto* label = editor->rowHeader->findChild<CLabelDisplay_qarn3*>(QStringLiteral("chDisplay"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), QRect(0, 0, 56, 13));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(102, 204, 255));
}

TEST_F(PatchEditorFixture, HeadersFollowTheScrolledGridAndTheCursorColumn)
{
    CPatchEditor* editor = build(true);
    // Shown and given its events first, because the layout must have sized the scroll area before
    // the scroll bars have a range. The host of 500 x 300 is smaller than the grid both ways, so
    // both bars can move.
    host->show();
    QCoreApplication::processEvents();
    editor->scrollView->horizontalScrollBar()->setValue(100);
    editor->scrollView->verticalScrollBar()->setValue(60);
    EXPECT_EQ(editor->columnHeader->x(), -100);
    EXPECT_EQ(editor->rowHeader->y(), -60);
    // Positions are absolute and do not add to the earlier scrolling: after 100 the header goes to
    // -7, not -107.
    editor->scroll(7, 9);
    EXPECT_EQ(editor->columnHeader->pos().x(), -7);
    EXPECT_EQ(editor->rowHeader->pos().y(), -9);

    // The grid's signals are emitted directly to test only the editor's reaction. Column 200 is
    // clamped to the last of the 64 columns, and cursorOff clears the highlight.
    emit editor->grid->cursorMoved(5, 2);
    EXPECT_EQ(editor->cursorLabel->cursorIndex(), 5) << "the grid names the column first";
    emit editor->grid->cursorMoved(200, 2);
    EXPECT_EQ(editor->cursorLabel->cursorIndex(), 63);
    emit editor->grid->cursorOff();
    EXPECT_EQ(editor->cursorLabel->cursorIndex(), -1);

    ASSERT_NE(editor->scrollBarFiller, nullptr);
    ASSERT_EQ(editor->watchedScrollBar, editor->scrollView->horizontalScrollBar());
    EXPECT_TRUE(editor->scrollBarFiller->isVisible()) << "the grid is wider than the host";
    // The bar is hidden and shown by hand to prove that the filler follows the bar's own
    // visibility and not only the first layout.
    editor->watchedScrollBar->hide();
    EXPECT_FALSE(editor->scrollBarFiller->isVisible());
    editor->watchedScrollBar->show();
    EXPECT_TRUE(editor->scrollBarFiller->isVisible());
}

// The filler and the watched scroll bar exist only beside a row header, so both stay null here.
TEST_F(PatchEditorFixture, WithoutRowHeaderTheLayoutHasOneColumn)
{
    CPatchEditor* editor = build(false);
    EXPECT_EQ(editor->rowHeader, nullptr);
    EXPECT_EQ(editor->scrollBarFiller, nullptr);
    EXPECT_EQ(editor->watchedScrollBar, nullptr);
    auto* layout = qobject_cast<QGridLayout*>(editor->outerFrame->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->columnCount(), 1);
    EXPECT_EQ(layout->rowCount(), 3) << "corner, column header and grid stacked";
}

TEST_F(PatchEditorFixture, NameEditorsWaitForTheModel)
{
    CPatchEditor* editor = build(true);
    const QList<CNameEditor_qarn3*> names = editor->rowHeader->findChildren<CNameEditor_qarn3*>();
    ASSERT_EQ(names.size(), 48);
    EXPECT_TRUE(names[0]->findChildren<TNameObserver_qarn3*>().isEmpty());
    // The flag must match the kind of header: false asks for output rows, so these input rows stay
    // unbound. With true each of the names checked gets its binding, one observer on the first and
    // a limit of 8 characters on the last.
    editor->connectHeaderNames(model.get(), false);
    EXPECT_TRUE(names[0]->findChildren<TNameObserver_qarn3*>().isEmpty()) << "output rows only";
    editor->connectHeaderNames(model.get(), true);
    EXPECT_EQ(names[0]->findChildren<TNameObserver_qarn3*>().size(), 1);
    EXPECT_EQ(names[47]->maxLength(), 8);
}
