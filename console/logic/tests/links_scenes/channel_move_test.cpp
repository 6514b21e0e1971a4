// Channel move and clear as the console commands them, over the real model.
#include <gtest/gtest.h>

#include "console/model/mem_utility.h"
#include "logic_fixture.h"

using namespace ElemIdx;

namespace {

// Checks that moving a channel carries its name, patch references and group membership along, and
// that clearing restores defaults and reports how many channels were cleared. The count arrives in
// a callback, which leaves it in this variable; -1 means no report came.
int gCleared = -1;
int OnChannelEvent(MemAPINotifyRec* r)
{
    // The event is packed: the first byte of the value tells its kind, and the count sits in the
    // third and fourth bytes of the element field.
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&r->value);
    if (raw[0] == 3) {
        uint16_t count = 0;
        std::memcpy(&count, reinterpret_cast<const uint8_t*>(&r->element) + 2, 2);
        gCleared = count;
    }
    return 0;
}

TEST(ChannelMove, RenumbersPatchSourcesAndRealignsTheGroups)
{
    LogicModel m;
    constexpr int32_t kDirectOutOfChannel = 31;
    m.Put(kNameInputChannel, 2, 0, 0x41424344);
    m.Put(kPatchOutOmniOutSrc, 0, 0, kDirectOutOfChannel + 2);
    m.Put(kPatchOutOmniOutSrc, 1, 0, kDirectOutOfChannel + 4);
    m.Put(kPatchOutOmniOutSrc, 2, 0, kDirectOutOfChannel + 9);
    // Channels 4 and 5 share a group; after the move the group's first member leads it.
    m.Put(kGroupSelectorMask, 0, 0, 0x3FFFFFFF);
    m.Put(kGroupID_Input, 4, 0, 1);
    m.Put(kGroupID_Input, 5, 0, 1);
    m.Put(kInputOn, 4, 0, 1);
    m.Put(kInputOn, 5, 0, 0);
    // Channel 2 goes to 5 and channels 3 to 5 each move down by one, so a source naming channel 4
    // must name 3 afterwards, while channel 9 lies outside the span.
    ASSERT_EQ(m.Groups()->MoveChannel(0, 2, 5, kMaskAll, true), 0);
    EXPECT_EQ(m.Raw(kNameInputChannel, 5, 0), 0x41424344);
    EXPECT_EQ(m.Raw(kPatchOutOmniOutSrc, 0, 0), kDirectOutOfChannel + 5);
    EXPECT_EQ(m.Raw(kPatchOutOmniOutSrc, 1, 0), kDirectOutOfChannel + 3);
    EXPECT_EQ(m.Raw(kPatchOutOmniOutSrc, 2, 0), kDirectOutOfChannel + 9);
    // Old channels 4 and 5 are now 3 and 4, and 4 follows 3.
    EXPECT_EQ(m.Raw(kGroupID_Input, 3, 0), 1);
    EXPECT_EQ(m.Raw(kGroupID_Input, 4, 0), 1);
    EXPECT_EQ(m.Raw(kInputOn, 4, 0), 1);
    EXPECT_EQ(m.Groups()->MoveChannel(0, 48, 3, kMaskAll, true), -997);
}

TEST(ChannelClear, ClearsAndAnnouncesOnlyChannelsThatExist)
{
    LogicModel m;
    m.model->SetNotificationsEnabled(true);
    m.model->RegisterCallback(56, kMaskAll, OnChannelEvent);
    const int32_t fader = m.E(kMixFader)->GetIndParamDefault(15, 0);
    // The value must differ from the default, or the clear would leave no trace.
    m.Put(kMixFader, 15, 0, fader == 100 ? 200 : 100);
    EXPECT_EQ(m.Groups()->ClearChannels(1, 14, 1000, kMaskAll, false), 0);
    // From channel 14 only 14 and 15 exist, so the requested 1000 is cut to 2.
    EXPECT_EQ(gCleared, 2);
    EXPECT_EQ(m.Raw(kMixFader, 15, 0), fader);
    EXPECT_EQ(m.Groups()->ClearChannels(1, 16, 1, kMaskAll, false), -997);
}

} // namespace
