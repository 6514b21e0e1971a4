// The DCA group window over the real model: its record, the grid, the row
// heads (the DCA names, highlighted with the cursor's row), the 32-channel
// console's disabled columns, clearing after the question, and an
// assignment that reaches the console simulator.

#include "addons/dca/dca_window.h"
#include "addons/shared/patch/sh_cursor_label.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/wdg_name_editor.h"

#include <QAbstractButton>
#include <QTest>

// Opens the window for a chosen console model and moves the pointer over grid cells by sending
// events, so the tests do not depend on the real mouse.
class DcaGroupTest : public AddOnWindowFixture<DCAIEditorExtensions> {
protected:
    void SetUp() override
    {
        AddOnWindowFixture::SetUp();
        // Both records are the first address of a series, but they count differently. An
        // assignment of DCA n to an input is parameter dca.parameter + n - 1 with the input as
        // channel; a name keeps its parameter and takes the DCA as channel.
        dca = resolve("kInputDCA/kDCAAssign1");
        name = resolve("kDCAName/kNameShort1");
    }
    DCAIEditorExtensions* open(int consoleModel)
    {
        // The console model is set before the window opens, so the window is built for that
        // console's channels.
        model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(consoleModel);
        openWindow(1);
        window->show();
        return window;
    }
    CGrid_qarn3* grid() const { return window->grid(0); }
    QPoint cellCentre(int row, int column) const
    {
        QRect cell;
        // The grid takes column as x and row as y, the reverse of the argument order used by the
        // helpers here.
        grid()->index2PixelRect(QPoint(column, row), cell);
        return cell.center();
    }
    void moveTo(int row, int column)
    {
        const QPoint at = cellCentre(row, column);
        QMouseEvent move(QEvent::MouseMove, at, grid()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid(), &move);
    }
    void leave()
    {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(grid(), &e);
    }
    QColor headBackground(int row) const { return window->rowHeads(0)[row]->palette().color(QPalette::Base); }
    QString dcaName(int dcaIndex) const
    {
        // A name spans two parameters, read as one string. Trimming keeps blanks at the ends out
        // of the comparisons, so a blank name equals an empty string.
        return model->MAPI_xtnd(nullptr)
            ->MAPI_getStringParams(name.element, name.parameter, short(name.parameter + 1), short(dcaIndex), nullptr)
            .trimmed();
    }
    TMemNameTableRec_qarn3 dca, name;
};

TEST_F(DcaGroupTest, RecordAndWindow)
{
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{B34A07CB-20C2-4691-A483-4F1A793172AD}")));
    EXPECT_EQ(*info->title, QStringLiteral("DCA Group"));
    EXPECT_EQ(info->menuPath, nullptr);
    // The record obtained above is handed back to the add-on, which is why its fields are checked
    // first.
    addOn->FreeEditorInfo(info);
    open(1);
    EXPECT_EQ(window->objectName(), QStringLiteral("DCAMuteGroupAssign"));
    EXPECT_EQ(window->minimumWidth(), 530);
    EXPECT_EQ(window->maximumWidth(), 1117);
    EXPECT_EQ(window->rowHeads(0).size(), 8);
    EXPECT_EQ(grid()->cols(), 56);
    // Row 6 is DCA 7 and column 20 is input 21, since both count from zero: the click must land in
    // parameter + 6, channel 20.
    QTest::mouseClick(grid(), Qt::LeftButton, {}, cellCentre(6, 20));
    EXPECT_EQ(get(dca.element, short(dca.parameter + 6), 20), 1) << "input 21 in DCA 7";
}

TEST_F(DcaGroupTest, TheCursorRowsHeadIsHighlighted)
{
    open(1);
    const QColor normal = CGroupGridWindow_qarn3::kHeadNameBackground;
    const QColor lit = CGroupGridWindow_qarn3::kHeadHighlight;
    moveTo(3, 10);
    EXPECT_EQ(window->highlightedRow(0), 3);
    EXPECT_EQ(headBackground(3), lit);
    // Moving to another row has to do two things, restore the colours of head 3 and light head 5;
    // the checks cover background and text of both.
    moveTo(5, 12);
    EXPECT_EQ(headBackground(3), normal) << "row head 4 back to yellow on black";
    EXPECT_EQ(window->rowHeads(0)[3]->palette().color(QPalette::Text), CGroupGridWindow_qarn3::kHeadNameText);
    EXPECT_EQ(headBackground(5), lit);
    EXPECT_EQ(window->rowHeads(0)[5]->palette().color(QPalette::Text), CGroupGridWindow_qarn3::kHeadHighlightText);
    EXPECT_EQ(window->channelStrip(0)->cursorIndex(), 12);
    leave();
    // Outside the grid, the row and the cursor of the strips are -1, not the last position.
    EXPECT_EQ(window->highlightedRow(0), -1);
    EXPECT_EQ(headBackground(5), normal);
    EXPECT_EQ(window->groupStrip(0)->cursorIndex(), -1);
    // The same cell as before leaving. If the window still remembered row 5 as current, it would
    // see no change here and the head would stay dark.
    moveTo(5, 12);
    EXPECT_EQ(headBackground(5), lit) << "re-entering on the same row highlights it again";
    // Rows 0 to 7 are accepted; the values just outside and one far outside give false.
    for (int row : {-1, 8, 100})
        EXPECT_FALSE(window->setHeaderSelected(row, true)) << row;
    EXPECT_TRUE(window->setHeaderSelected(7, true));
}

TEST_F(DcaGroupTest, RowHeadsEditTheDcaNames)
{
    open(1);
    model->MAPI_xtnd(nullptr)->MAPI_setStringParams(name.element, name.parameter, short(name.parameter + 1), 4,
                                                    QStringLiteral("DRUMS"), MAPI_ALL_CLIENTS, 0);
    deliver();
    CNameEditor_qarn3* head5 = window->rowHeads(0)[4];
    EXPECT_EQ(head5->text(), QStringLiteral("DRUMS"));
    EXPECT_EQ(head5->maxLength(), 8);
    head5->setText(QStringLiteral("VOX"));
    // QLineEdit does not emit editingFinished on setText, so the test emits it to stand for the
    // user finishing the edit.
    emit head5->editingFinished();
    deliver();
    EXPECT_EQ(dcaName(4), QStringLiteral("VOX"));
    // The neighbouring DCA keeps its empty name, which shows that the edit went to the channel of
    // its own head.
    EXPECT_EQ(dcaName(3), QString());
    // A new model gets one observer per head.
    auto other = RecordingMemAPI::create();
    window->Attach(other.get());
    // The window returns to the first model before the second one is destroyed at the end of the
    // test. After two more attachments, a head that kept its old observers would have three.
    window->Attach(model.get());
    deliver();
    EXPECT_EQ(head5->findChildren<TNameObserver_qarn3*>().size(), 1);
}

TEST_F(DcaGroupTest, NarrowConsoleAndClear)
{
    open(0);
    // The rectangle reads as column, row, width, height: columns 32 to 47 are disabled over all
    // eight rows, while the stereo inputs from column 48 on stay usable.
    EXPECT_EQ(grid()->disabledRects(), QStringLiteral("(32, 0, 16, 8)"));
    set(dca.element, short(dca.parameter + 1), 40, 1);
    set(dca.element, short(dca.parameter + 1), 2, 1);
    deliver();
    model->clearWrites();
    // Column 33 lies in the disabled range, so the click must not write.
    QTest::mouseClick(grid(), Qt::LeftButton, {}, cellCentre(0, 33));
    EXPECT_TRUE(model->writes().isEmpty());
    // The button's number counts from 1, so clear2 belongs to row 1 and to parameter + 1.
    auto* clear2 = qobject_cast<QAbstractButton*>(window->control(QStringLiteral("dcag_in_clear2")));
    clear2->click();
    EXPECT_EQ(dialogs.asked.value(0), QStringLiteral("Clear DCA 2 Assigns?"));
    EXPECT_TRUE(model->writes().isEmpty()) << "No writes nothing";
    dialogs.standardAnswer = QMessageBox::Yes;
    clear2->click();
    EXPECT_EQ(get(dca.element, short(dca.parameter + 1), 2), 0);
    // Clearing takes away the assignment of input 3 but leaves the one in disabled column 40.
    EXPECT_EQ(get(dca.element, short(dca.parameter + 1), 40), 1);
}

TEST_F(DcaGroupTest, AnAssignmentReachesTheConsole)
{
    goOnline();
    open(1);
    // The model's task is set running before the click, so the change can go out to the simulator.
    model->MAPI_task(nullptr)->setPaused(false);
    QTest::mouseClick(grid(), Qt::LeftButton, {}, cellCentre(2, 48));
    // Column 48 is the first one after the 48 mono inputs. The value arrives with a delay, so the
    // test pumps the link until it is there instead of reading at once.
    EXPECT_TRUE(link->pumpUntil([&] { return sim.value(dca.element, dca.parameter + 2, 48) == 1; }))
        << "stereo input 1L in DCA 3 on the console";
}
