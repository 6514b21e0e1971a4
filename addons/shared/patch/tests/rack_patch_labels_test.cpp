// The names beside a rack's patch popups: which channel a source value and
// a destination entry stand for, the colour of each, and the label that
// follows the channel's short name in the real model.

#include <gtest/gtest.h>

#include <QLabel>

#include "addons/common/tests/addon_fixture.h"
#include "addons/shared/patch/sh_rack_patch_labels.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

using namespace NSRackPatch;

// Three value ranges carry channels, each with its own offset. Values 1-27 give channels 56-82 (16
// + 55 = 71), 79-126 give 0-47 (126 - 79 = 47), and 127-153 give 56-82 again (153 - 71 = 82). The
// cases sit on both ends of each range and just outside them, so an offset or bound that is wrong
// by one shows up.
TEST(RackPatchLabels, SourceValuesMapToTheirChannels)
{
    const struct {
        int source, channel;
    } cases[] = {
        {0, kNoChannel}, {1, 56},   {16, 71},  {17, 72},  {27, 82},          {28, kNoChannel},  {78, kNoChannel},
        {79, 0},         {126, 47}, {127, 56}, {153, 82}, {154, kNoChannel}, {182, kNoChannel}, {-1, kNoChannel},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sourceChannel(c.source), c.channel) << "source " << c.source;
}

// Entries 1-56 map to channels 0-55, 57-104 to 0-47 and 105-131 to 56-82. Channel 0 is therefore
// reached from both entry 1 and entry 57, and the mapping cannot be inverted from the channel
// alone.
TEST(RackPatchLabels, DestinationEntriesMapToTheirChannels)
{
    const struct {
        int entry, channel;
    } cases[] = {
        {0, kNoChannel}, {1, 0}, {56, 55}, {57, 0}, {104, 47}, {105, 56}, {131, 82}, {132, kNoChannel},
    };
    for (const auto& c : cases)
        EXPECT_EQ(destinationChannel(c.entry), c.channel) << "entry " << c.entry;
}

// The two hex digits count from 0 within the module, not over all channels. Channel 66 is 66 - 56
// = 10, written 0A; channel 79 is 79 - 72 = 7; channel 82 is 82 - 80 = 2. Channel 83 is one past
// the last and gives an empty address.
TEST(RackPatchLabels, ShortNameAddressesCarryTheInstanceInUpperCaseHex)
{
    EXPECT_EQ(shortNameAddress(0), QStringLiteral("00kNameInputChannel/kNameShort1"));
    EXPECT_EQ(shortNameAddress(55), QStringLiteral("37kNameInputChannel/kNameShort1"));
    EXPECT_EQ(shortNameAddress(66), QStringLiteral("0AkNameMixModule/kNameShort1")); // mix 11
    EXPECT_EQ(shortNameAddress(79), QStringLiteral("07kNameMatrixModule/kNameShort1"));
    EXPECT_EQ(shortNameAddress(82), QStringLiteral("02kNameStereoOutModule/kNameShort1"));
    EXPECT_TRUE(shortNameAddress(83).isEmpty());
    EXPECT_TRUE(shortNameAddress(kNoChannel).isEmpty());
}

// The colour does not simply follow from having a channel: source 28 has none and is pale, source
// 154 has none and is white, and destination 154 is orange although entries from 132 on have no
// channel.
TEST(RackPatchLabels, PopupsAreColouredByWhatTheySelect)
{
    const struct {
        int value;
        QColor source, destination;
    } cases[] = {
        {0, kPale, kPale},       {1, kOrange, kPale},    {27, kOrange, kPale},  {28, kPale, kPale},
        {100, kPale, kPale},     {104, kPale, kPale},    {105, kPale, kOrange}, {130, kOrange, kOrange},
        {153, kOrange, kOrange}, {154, kWhite, kOrange},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sourceColour(c.value), c.source) << "source " << c.value;
        EXPECT_EQ(destinationColour(c.value), c.destination) << "entry " << c.value;
    }
}

class RackPatchLabelModelTest : public AddOnFixture {
protected:
    // Writes the text at the last short name parameter and delivers the notification at once, so a
    // caller can check a label that is already bound straight after this returns.
    void name(short element, int channel, const QString& text)
    {
        model->MAPI_xtnd(nullptr)->MAPI_setStringParams(element, 0, kShortNameParameters - 1, short(channel), text,
                                                        MAPI_ALL_CLIENTS, 0);
        deliver();
    }
    // Resolves a name key to its element number, which the model writes back into the first
    // record. The empty second record ends the table, as the call receives no length.
    short element(const char* key)
    {
        TMemNameTableRec_qarn3 names[2] = {{key, -1, -1}, {}};
        model->MAPI_resolveNameTable(names);
        return names[0].element;
    }
};

TEST_F(RackPatchLabelModelTest, TheLabelFollowsTheShortNameOfTheChannel)
{
    QLabel label;
    TNameObserver_qarn3* observer =
        TNameObserver_qarn3::CreateAndConnect(&label, QString(), true, kShortNameParameters, true);
    ASSERT_NE(observer, nullptr);
    // The name is written before the label is bound, so the label has to fetch the current value.
    // Source 11 is channel 11 + 55 = 66, which is mix instance 66 - 56 = 10, the instance named
    // here.
    name(element("kNameMixModule/kNameShort1"), 10, QStringLiteral("DRUMS"));
    showChannelName(model.get(), &label, observer, sourceChannel(11)); // mix 11
    deliver();
    // A label without a parent starts hidden, so this holds only if showChannelName has shown it.
    EXPECT_FALSE(label.isHidden());
    EXPECT_EQ(label.text(), QStringLiteral("DRUMS"));
    // No new binding is made here: the observer must pass on a later change by itself.
    name(element("kNameMixModule/kNameShort1"), 10, QStringLiteral("KEYS"));
    EXPECT_EQ(label.text(), QStringLiteral("KEYS"));

    // Rebinding the same observer to another module must replace the mix name with the input's.
    name(element("kNameInputChannel/kNameShort1"), 0, QStringLiteral("KICK"));
    showChannelName(model.get(), &label, observer, destinationChannel(57)); // the insert input of input 1
    deliver();
    EXPECT_EQ(label.text(), QStringLiteral("KICK"));

    showChannelName(model.get(), &label, observer, sourceChannel(28));
    EXPECT_TRUE(label.isHidden());
}

TEST_F(RackPatchLabelModelTest, NothingHappensWithoutAModelOrAnObserver)
{
    QLabel label(QStringLiteral("kept"));
    // The label has to be visible first, or the last check could not tell whether showChannelName
    // left it alone. With a model, kNoChannel would hide it.
    label.show();
    TNameObserver_qarn3* observer =
        TNameObserver_qarn3::CreateAndConnect(&label, QString(), true, kShortNameParameters, true);
    bindNameLabel(nullptr, observer, 3);
    bindNameLabel(model.get(), nullptr, 3);
    EXPECT_TRUE(observer->namedAddress().isEmpty());
    showChannelName(nullptr, &label, observer, kNoChannel);
    EXPECT_EQ(label.text(), QStringLiteral("kept"));
    EXPECT_FALSE(label.isHidden());
}

TEST(RackPatchLabels, ColouringAPopupUsesItsRawSelection)
{
    // Qt needs the application object before the first widget is constructed.
    qarnTestApp();
    CPopup_qarn3 popup;
    popup.setRawSelection(130);
    colourSourcePopup(&popup);
    EXPECT_EQ(popup.buttonTextColor(), kOrange);
    colourDestinationPopup(&popup);
    EXPECT_EQ(popup.buttonTextColor(), kOrange);
    // Going back to a pale value shows that the colour is set anew on each call and that orange
    // does not stick.
    popup.setRawSelection(100);
    colourSourcePopup(&popup);
    EXPECT_EQ(popup.buttonTextColor(), kPale);
}
