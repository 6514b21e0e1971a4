// The mute group window over the real model: its record, the grids' cells
// (input instances, outputs), the 32-channel console's disabled columns and
// mute safes, the mute safe addresses, clearing a group after the question,
// the cursor strips, one set of notifiers per model, and assignments that
// reach the console simulator and follow its changes.

#include "addons/mute/mt_window.h"
#include "addons/shared/patch/sh_cursor_label.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/wdg_onoff_button.h"

#include <QAbstractButton>
#include <QTest>

// Each record names the assignment of group 1 for one kind of channel. The other groups are the
// parameters that follow it, so tests add a group index of 0 to 7 to the parameter and pass the
// channel as the instance.
class MuteGroupTest : public AddOnWindowFixture<MuteIEditorExtensions> {
protected:
    // The console model is set before the window opens, so the window meets it on its first
    // attach. Model 0 is the narrow console with 32 mono inputs, model 1 the wide one with 48.
    MuteIEditorExtensions* open(int consoleModel)
    {
        model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(consoleModel);
        openWindow(1);
        window->resize(1117, 550);
        window->show();
        return window;
    }
    CGrid_qarn3* grid(int n) const { return window->grid(n); }
    // Clicks the centre of a cell. The grid takes the position as a point, so the column goes in
    // as x and the row as y. The closing deliver() lets the click's effects arrive before the
    // caller looks at them.
    void click(int n, int row, int column)
    {
        QRect cell;
        grid(n)->index2PixelRect(QPoint(column, row), cell);
        QTest::mouseClick(grid(n), Qt::LeftButton, {}, cell.center());
        deliver();
    }
    // Group and channel count from 0: assign("kInputMute/kMuteAssign1", 2, 50) reads group 3 of
    // input instance 50.
    int assign(const char* element, int group, int channel)
    {
        const TMemNameTableRec_qarn3 name = resolve(element);
        return get(name.element, short(name.parameter + group), short(channel));
    }
    // Keeps the recorded writes that touch an assignment element and drops the rest, so an empty
    // list means that no assignment was written, whatever else the window wrote. The element alone
    // is compared, which covers all groups and channels.
    QList<RecordingMemAPI::Write> assignWrites() const
    {
        QList<RecordingMemAPI::Write> out;
        for (const auto& w : model->writes())
            if (w.element == in.element || w.element == mix.element || w.element == matrix.element ||
                w.element == stereo.element)
                out << w;
        return out;
    }
    void SetUp() override
    {
        AddOnWindowFixture::SetUp();
        in = resolve("kInputMute/kMuteAssign1");
        mix = resolve("kMixGroup/kMuteAssign1");
        matrix = resolve("kMatrixGroup/kMuteAssign1");
        stereo = resolve("kStereoGroup/kMuteAssign1");
    }
    TMemNameTableRec_qarn3 in, mix, matrix, stereo;
};

TEST_F(MuteGroupTest, RecordAndKinds)
{
    // Kinds are numbered from 1, so with a single kind 2 is the first number that must fail.
    EXPECT_EQ(addOn->GetEditorCount(nullptr), 1u);
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{06D49FCF-8ADF-4313-BD37-FA2237CFA773}")));
    EXPECT_EQ(*info->title, QStringLiteral("Mute Group"));
    EXPECT_EQ(info->menuPath, nullptr);
    addOn->FreeEditorInfo(info);
    // Starts as success, so that the failure expected below has to come from the call.
    int hr = S_OK;
    EXPECT_EQ(addOn->GetEditorInfo(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(addOn->CreateEditor(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
}

TEST_F(MuteGroupTest, CellsAreGroupsOfInputsAndOutputs)
{
    open(1);
    EXPECT_EQ(window->objectName(), QStringLiteral("MuteGroupAssign"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Mute Group"));
    ASSERT_EQ(grid(0)->cols(), 56);
    ASSERT_EQ(grid(1)->cols(), 27);
    // Sets group 6 alone on this column and clears the other seven. After the click on row 2
    // exactly groups 3 and 6 must be set, which shows that the click neither drops nor adds a
    // neighbour.
    for (int g = 0; g < 8; ++g)
        set(in.element, short(in.parameter + g), 50, g == 5);
    deliver();
    // Row 2, column 50: group 3 of stereo input 2L; the other groups keep theirs.
    click(0, 2, 50);
    for (int g = 0; g < 8; ++g)
        EXPECT_EQ(assign("kInputMute/kMuteAssign1", g, 50), g == 2 || g == 5) << "group " << g + 1;
    const auto writes = assignWrites();
    ASSERT_FALSE(writes.isEmpty());
    // The last assignment write must be one that is sent on, with a mask that reaches every client
    // of the model.
    EXPECT_EQ(writes.last().send, 1);
    EXPECT_EQ(writes.last().mask, unsigned(model->MAPI_allClientsMask()));
    // Output column 16 is matrix 1, column 26 the mono output.
    click(1, 0, 16);
    // Output columns run through mixes, matrices and stereo in turn, and each kind counts its
    // instances from 0. Column 26 is therefore stereo instance 26 - 24 = 2, and row 7 is group 8.
    click(1, 7, 26);
    click(1, 1, 3);
    EXPECT_EQ(assign("kMatrixGroup/kMuteAssign1", 0, 0), 1);
    EXPECT_EQ(assign("kStereoGroup/kMuteAssign1", 7, 2), 1);
    EXPECT_EQ(assign("kMixGroup/kMuteAssign1", 1, 3), 1);
}

TEST_F(MuteGroupTest, TheNarrowConsoleHasNoInputs33To48)
{
    open(0);
    // The rectangle reads as column, row, width and height: 16 columns from column 32 over all 8
    // rows, which is inputs 33 to 48.
    EXPECT_EQ(grid(0)->disabledRects(), QStringLiteral("(32, 0, 16, 8)"));
    EXPECT_TRUE(grid(1)->disabledRects().isEmpty());
    // Ids 48 to 55 are the stereo inputs. They stay enabled on the narrow console, so the disabled
    // ids form a gap in the middle and not a tail.
    for (int id = 0; id < MuteIEditorExtensions::kInputs; ++id)
        EXPECT_EQ(window->inputMuteSafe(id)->isEnabled(), id < 32 || id >= 48) << "mute safe id " << id;
    // Sets group 4 straight in the model, because the grid would refuse these columns. The enabled
    // columns 10 and 50 lie on either side of the gap, so the clear below has to skip the gap and
    // carry on after it.
    for (int c : {32, 40, 47})
        set(in.element, short(in.parameter + 3), short(c), 1);
    set(in.element, short(in.parameter + 3), 10, 1);
    set(in.element, short(in.parameter + 3), 50, 1);
    deliver();
    // Forgets the writes made by the setup, so that the list checked next holds nothing but what
    // the click causes.
    model->clearWrites();
    click(0, 0, 40);
    EXPECT_TRUE(assignWrites().isEmpty()) << "a click on input 41 does nothing";
    // The answer must be in place before clearGroup(), which asks the question during the call.
    // The group argument counts from 0, the question from 1: group 3 asks about master 4.
    dialogs.standardAnswer = QMessageBox::Yes;
    window->clearGroup(MuteIEditorExtensions::kInputGrid, 3);
    EXPECT_EQ(dialogs.asked.value(0), QStringLiteral("Clear MUTE MASTER 4 Assigns?"));
    deliver();
    EXPECT_EQ(assign("kInputMute/kMuteAssign1", 3, 10), 0);
    EXPECT_EQ(assign("kInputMute/kMuteAssign1", 3, 50), 0);
    for (int c : {32, 40, 47})
        EXPECT_EQ(assign("kInputMute/kMuteAssign1", 3, c), 1) << "disabled column " << c << " kept";
    // The wide console after a new attach: every column and mute safe again.
    auto other = RecordingMemAPI::create();
    other->MAPI_task(nullptr)->setPaused(true);
    window->Attach(other.get());
    deliver();
    EXPECT_TRUE(grid(0)->disabledRects().isEmpty());
    EXPECT_TRUE(window->inputMuteSafe(40)->isEnabled());
    // The second model belongs to this test's scope while the window belongs to the fixture, so
    // the window goes back to the fixture's model before the second one is destroyed.
    window->Attach(model.get());
    deliver();
}

TEST_F(MuteGroupTest, MuteSafeAddressesAndMasters)
{
    // Opened without a model, so the addresses read below come from the constructor and not from
    // an attach.
    openWindow(1, false);
    auto* safe5 = qobject_cast<COnOffButton_qarn3*>(window->inputMuteSafe(5));
    ASSERT_NE(safe5, nullptr);
    EXPECT_EQ(safe5->namedAddress(), QStringLiteral(" 5kMuteSafeInput/kMuteSafeOn"));
    // Id 50 is hexadecimal 32, which fills both digits and needs no space.
    EXPECT_EQ(qobject_cast<COnOffButton_qarn3*>(window->inputMuteSafe(50))->namedAddress(),
              QStringLiteral("32kMuteSafeInput/kMuteSafeOn"));
    EXPECT_EQ(window->inputMuteSafe(50)->objectName(), QStringLiteral("mutg_in_safe_2L"));
    window->Attach(model.get());
    deliver();
    writeDelivered("kMuteSafeInput/kMuteSafeOn", 5, 1);
    EXPECT_TRUE(safe5->isChecked()) << "the space reads as 0: instance 5";
    // The neighbour must stay off, which shows that the button is tied to its own instance and not
    // to the element as a whole.
    EXPECT_FALSE(qobject_cast<COnOffButton_qarn3*>(window->inputMuteSafe(4))->isChecked());
    // Both master columns show the same eight masters.
    writeDelivered("kSceneMuteMaster/kMuteMaster", 6, 1);
    // Master instance 6 is button 7. The names differ in form: the input side carries the suffix
    // "_2", the output side none.
    for (const char* name : {"mutg_in_mute7_2", "mutg_out_mute7"})
        EXPECT_TRUE(qobject_cast<COnOffButton_qarn3*>(window->control(QLatin1String(name)))->isChecked()) << name;
}

TEST_F(MuteGroupTest, AClearAnsweredNoWritesNothing)
{
    open(1);
    set(mix.element, short(mix.parameter + 7), 4, 1);
    deliver();
    model->clearWrites();
    // Button names count from 1, so this button clears group index 7, the one set above.
    auto* clear8 = qobject_cast<QAbstractButton*>(window->control(QStringLiteral("mutg_out_clear8")));
    ASSERT_NE(clear8, nullptr);
    clear8->click();
    EXPECT_EQ(dialogs.asked, QStringList {QStringLiteral("Clear MUTE MASTER 8 Assigns?")});
    EXPECT_TRUE(model->writes().isEmpty());
    EXPECT_EQ(assign("kMixGroup/kMuteAssign1", 7, 4), 1);
    dialogs.standardAnswer = QMessageBox::Yes;
    // The same button with the answer changed to Yes. Without this half, a button that does
    // nothing at all would pass the checks above.
    clear8->click();
    EXPECT_EQ(assign("kMixGroup/kMuteAssign1", 7, 4), 0);
}

TEST_F(MuteGroupTest, CursorStripsFollowTheGridCursor)
{
    open(1);
    QRect cell;
    grid(0)->index2PixelRect(QPoint(9, 4), cell);
    QTest::mouseMove(grid(0), cell.center());
    // The move is also sent straight to the grid, so the strips receive it without depending on
    // the real pointer.
    QMouseEvent move(QEvent::MouseMove, cell.center(), grid(0)->mapToGlobal(cell.center()), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(grid(0), &move);
    EXPECT_EQ(window->channelStrip(0)->cursorIndex(), 9);
    EXPECT_EQ(window->groupStrip(0)->cursorIndex(), 4);
    // An index of -1 means no cursor. The output grid's strip must not react to a move over the
    // input grid.
    EXPECT_EQ(window->channelStrip(1)->cursorIndex(), -1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(grid(0), &leave);
    EXPECT_EQ(window->channelStrip(0)->cursorIndex(), -1);
    EXPECT_EQ(window->groupStrip(0)->cursorIndex(), -1);
    // Leaving clears the current index but keeps the last one, column 9, as the previous index.
    EXPECT_EQ(window->channelStrip(0)->previousIndex(), 9);
}

TEST_F(MuteGroupTest, ANewModelReplacesTheNotifiers)
{
    open(1);
    const int notifiers = window->findChildren<CSimpleNotifier_qarn3*>().size();
    // One notifier for each group and channel: 8 * 83 = 664.
    EXPECT_EQ(notifiers, 8 * (56 + 16 + 8 + 3));
    auto other = RecordingMemAPI::create();
    other->MAPI_task(nullptr)->setPaused(true);
    window->Attach(other.get());
    deliver();
    // Notifiers kept from the first model would double the count to 1328.
    EXPECT_EQ(window->findChildren<CSimpleNotifier_qarn3*>().size(), notifiers);
    window->Attach(model.get());
    deliver();
    // The grid repaints on a console change: the cell shows it.
    writeDelivered("kInputMute/kMuteAssign1", 7, 1);
    // valueAt() takes the row first: row 0, column 7 is group 1 of input 8, the value just
    // written.
    EXPECT_TRUE(grid(0)->valueAt(0, 7, nullptr));
}

TEST_F(MuteGroupTest, AssignmentsReachTheConsoleAndFollowIt)
{
    goOnline();
    open(1);
    // The task has to run here, because the checks below wait for values to cross the link to the
    // simulator.
    model->MAPI_task(nullptr)->setPaused(false);
    sim.clearReceived();
    click(0, 1, 12);
    EXPECT_TRUE(link->pumpUntil([&] { return sim.value(in.element, in.parameter + 1, 12) == 1; }))
        << "input 13 in mute group 2 on the console";
    // The other direction: the change starts in the simulator and has to arrive in the window's
    // output grid.
    ASSERT_TRUE(sim.setValue(mix.element, mix.parameter + 4, 9, 1));
    // deliver() sits inside the condition so that each pass hands over what has arrived before the
    // cell is read.
    EXPECT_TRUE(link->pumpUntil([&] {
        deliver();
        return grid(1)->valueAt(4, 9, nullptr);
    })) << "the console's assignment of mix 10 to group 5 shows";
}
