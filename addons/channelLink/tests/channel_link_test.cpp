// The channel link window over the real model: its record, the link map
// (instances, the stereo inputs' "none" values, values from the console,
// the 32-channel console's map), the two masks' buttons, clear all, and a
// link that reaches the console simulator and follows it.

#include "addons/channelLink/cl_window.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_state_display.h"

#include <QAbstractButton>

using Window = ChannelLinkIEditorExtensions;

// Shared ground for the tests: SetUp resolves the three parameters by name, open() brings model
// and window to a known state, and pick() stands in for the user. The tests then compare what the
// window wrote with what it shows.
class ChannelLinkTest : public AddOnWindowFixture<Window> {
protected:
    void SetUp() override
    {
        AddOnWindowFixture::SetUp();
        group = resolve("kGroupID_Input/kGroupID");
        selector = resolve("kGroupSelectorMask/kSelectorMask");
        mixMatrix = resolve("kGroupSelectorMask/kMixMatrixSelectorMask");
    }
    // Opens the window with console model 0 (32 channels) or 1 (all 48 inputs). The model number
    // and the start values go in before the window opens, so its first display already comes from
    // them.
    Window* open(int consoleModel)
    {
        model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(consoleModel);
        // No entry starts in a group: mono inputs get 0, stereo entries their own none value, so
        // entry 49 puts 28 into instance 50.
        for (int i = 0; i < Window::kEntries; ++i)
            set(group.element, group.parameter, short(Window::instanceOf(i)), i >= 48 ? 27 + i - 48 : 0);
        set(selector.element, selector.parameter, 0, 0);
        openWindow(1);
        window->show();
        // Forgets the writes made so far, so a test counts only those it causes itself.
        model->clearWrites();
        return window;
    }
    // The user picks entry s in the list of map entry i.
    void pick(int i, int s)
    {
        // The popup's signal is emitted directly, without showing the list. It carries the popup
        // itself, as clickLinkMap expects.
        CPopup_qarn3* popup = window->linkPopups()[i];
        emit popup->selectionChanged(s, popup);
        deliver();
    }
    QList<RecordingMemAPI::Write> groupWrites() const { return model->writesTo(group.element, group.parameter); }
    TMemNameTableRec_qarn3 group, selector, mixMatrix;
};

TEST_F(ChannelLinkTest, RecordAndMap)
{
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{4704273C-5D2D-41B6-981A-379606ECA298}")));
    EXPECT_EQ(*info->title, QStringLiteral("ChannelLInk"));
    EXPECT_EQ(info->menuPath, nullptr);
    addOn->FreeEditorInfo(info);
    // Starts as S_OK so that the E_FAIL checked below can only come from the call.
    int hr = S_OK;
    EXPECT_EQ(addOn->CreateEditor(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    open(1);
    EXPECT_EQ(window->objectName(), QStringLiteral("ChannelLink"));
    ASSERT_EQ(window->linkCells().size(), 52);
    EXPECT_EQ(window->linkCells()[0]->geometry(), QRect(13, 53, 39, 14));
    EXPECT_EQ(window->linkCells()[15]->geometry().x(), 13 + 621);
    EXPECT_EQ(window->linkCells()[48]->geometry().y(), 53 + 146);
    EXPECT_EQ(window->linkCells()[51]->objectName(), QStringLiteral("link_btn_52"));
    EXPECT_EQ(window->param1Buttons().size(), 6);
    EXPECT_EQ(window->param2Buttons().size(), 28);
    // Group C for input channel 17 writes 3 to instance 10 (hex).
    pick(16, 3);
    ASSERT_EQ(groupWrites().size(), 1);
    EXPECT_EQ(groupWrites()[0].channel, 0x10);
    EXPECT_EQ(groupWrites()[0].value, 3);
    // The cell changes through the notifier, not through the pick, so this also checks that the
    // write came back to the window.
    EXPECT_EQ(window->linkCells()[16]->value(), 3);
}

TEST_F(ChannelLinkTest, StereoInputsWithoutAGroup)
{
    // open() leaves the stereo inputs at 27-30 already. Group 5 is written first so that each pick
    // of none really changes a value.
    open(1);
    // NONE for stereo inputs 1-4 writes 27-30 to their first channels.
    for (int s = 0; s < 4; ++s)
        write("kGroupID_Input/kGroupID", 48 + 2 * s, 5);
    deliver();
    model->clearWrites();
    for (int s = 0; s < 4; ++s)
        pick(48 + s, 0);
    const auto writes = groupWrites();
    ASSERT_EQ(writes.size(), 4);
    // For s = 2, the third stereo input, the write must be 29 to instance 52.
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(writes[s].channel, 48 + 2 * s);
        EXPECT_EQ(writes[s].value, 27 + s);
    }
    // 28 from the console: sub-image 28, the list on NONE; above 30 ignored.
    writeDelivered("kGroupID_Input/kGroupID", 50, 4);
    // Instance 50 belongs to entry 49 (2 * 49 - 48). The 4 before it makes the 28 a change; the
    // cell keeps the raw 28 while the list maps it to its first entry, 0.
    writeDelivered("kGroupID_Input/kGroupID", 50, 28);
    EXPECT_EQ(window->linkCells()[49]->value(), 28);
    EXPECT_EQ(window->linkPopups()[49]->currentSelection(), 0);
    writeDelivered("kGroupID_Input/kGroupID", 2, 7);
    EXPECT_EQ(window->linkPopups()[2]->currentSelection(), 7);
}

TEST_F(ChannelLinkTest, MaskButtonsShowAndSetTheirBits)
{
    open(1);
    // 9 is binary 001001: bits 0 and 3, so only ha_btn and eq_btn light up.
    writeDelivered("kGroupSelectorMask/kSelectorMask", 0, 9);
    const char* const names[] = {"ha_btn", "bynamics1_btn", "bynamics2_btn", "eq_btn", "chon_btn", "fader_btn"};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(window->param1Buttons()[k]->isOn(), k == 0 || k == 3) << names[k];
    EXPECT_TRUE(model->writes().isEmpty()) << "showing the mask writes nothing";
    auto* fader = qobject_cast<COnOffButton_qarn3*>(window->control(QStringLiteral("fader_btn")));
    fader->click();
    deliver();
    // fader_btn is bit 5, so 9 + 32 = 41: the click must keep the bits that were already set.
    EXPECT_EQ(get(selector.element, selector.parameter, 0), 41);
    window->param1Buttons()[0]->click();
    deliver();
    EXPECT_EQ(get(selector.element, selector.parameter, 0), 40) << "bit 0 cleared";
    // Matrix 8 is bit 27 of the mix/matrix mask.
    window->param2Buttons()[27]->click();
    deliver();
    // Only bit 27 is compared, because open() resets the selector mask but not this one.
    EXPECT_EQ(get(mixMatrix.element, mixMatrix.parameter, 0) & (1 << 27), 1 << 27);
    EXPECT_EQ(window->param2Buttons()[27]->objectName(), QStringLiteral("matrix8_btn"));
}

// One mono input is in group 1, all others have none. A single write also proves that stereo
// inputs holding 27-30 count as unlinked and are left alone.
TEST_F(ChannelLinkTest, ClearAllWritesOnlyTheLinkedCells)
{
    open(1);
    writeDelivered("kGroupID_Input/kGroupID", 4, 1);
    model->clearWrites();
    qobject_cast<QAbstractButton*>(window->control(QStringLiteral("clear_all_btn")))->click();
    deliver();
    const auto writes = groupWrites();
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0].channel, 4);
    EXPECT_EQ(writes[0].value, 0);
}

TEST_F(ChannelLinkTest, TheNarrowConsoleHidesInputs33To48)
{
    open(0);
    // Entries 32-47 are inputs 33-48 and must be hidden; the stereo entries 48-51 stay.
    // isVisible() is true only in a shown window, which is why open() calls show().
    for (int i = 0; i < Window::kEntries; ++i)
        EXPECT_EQ(window->linkCells()[i]->isVisible(), i < 32 || i >= 48) << i;
    EXPECT_EQ(window->linkPopups()[0]->labels().split(QLatin1Char(';')).last(), QStringLiteral("R"));
    // A new model gets one map and one pair of mask notifiers.
    auto other = RecordingMemAPI::create();
    // Attaching a second model must replace the map, not add to it. findChildren searches the
    // whole widget tree, so cells or notifiers left over from the first model would raise the
    // counts.
    window->Attach(other.get());
    deliver();
    EXPECT_EQ(window->linkCells().size(), 52);
    EXPECT_EQ(window->findChildren<StateDisplayWidget_qarn3*>().size(), 52);
    // 52 link notifiers plus one for each of the two masks.
    EXPECT_EQ(window->findChildren<CSimpleNotifier_qarn3*>().size(), 54);
    EXPECT_EQ(window->linkPopups()[0]->labels().split(QLatin1Char(';')).last(), QStringLiteral("Z"));
    // The second model is local to this test, so the window goes back to the fixture's model
    // before that one is released.
    window->Attach(model.get());
    deliver();
}

TEST_F(ChannelLinkTest, ALinkReachesTheConsoleAndFollowsIt)
{
    goOnline();
    open(1);
    model->MAPI_task(nullptr)->setPaused(false);
    pick(0, 2);
    pick(1, 2);
    // The link takes time to carry the writes, so the simulator is polled until both inputs hold
    // group 2 (B).
    EXPECT_TRUE(link->pumpUntil([&] {
        return sim.value(group.element, group.parameter, 0) == 2 && sim.value(group.element, group.parameter, 1) == 2;
    })) << "inputs 1 and 2 in link group B on the console";
    // Now the other direction: the value is set on the console, and instance 7 is input 8.
    ASSERT_TRUE(sim.setValue(group.element, group.parameter, 7, 4));
    EXPECT_TRUE(link->pumpUntil([&] {
        // Delivery belongs inside the condition: the cell can change only once the notification
        // that arrived during pumping has been handed over.
        deliver();
        return window->linkCells()[7]->value() == 4;
    })) << "the console's link of input 8 shows";
}
