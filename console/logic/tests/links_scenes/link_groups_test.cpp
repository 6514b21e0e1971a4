// Link group propagation, alignment and the group operations over the real model.
#include <gtest/gtest.h>

#include "console/logic/mem_link_groups.h"
#include "logic_fixture.h"

using namespace ElemIdx;

namespace {

// Bits 0 to 29 set. It serves both as a selector mask that turns everything on and as the bit
// argument of a change that should match the selection.
constexpr uint32_t kAll = 0x3FFFFFFF;
constexpr uint32_t kHAGain = 1, kHAConnected = 4;
// Fader positions, not levels. The level table gives them in hundredths of a decibel: 623 is
// -1000, 423 is -2000 and 823 is 0, so in this stretch 200 positions make 10 dB.
constexpr uint32_t kMinus10dB = 623, kMinus20dB = 423, k0dB = 823;

// Sets up groups and selector masks by direct stores, then hands one change to
// PropagateLinkedChange and looks at what the other members hold. Since the stores run no
// procedures, putting a channel in a group here copies no settings; the tests that need that go
// through ChangeGroupMembership or the model's set.
struct LinkTest : ::testing::Test {
    LogicModel m;
    // Group numbers start at 1 in the channel's entry, but the relative flags are indexed from 0,
    // hence group - 1. A group of 0 would wrap the unsigned index, so pass 1 or more.
    void Group(std::initializer_list<uint32_t> channels, uint32_t group, bool relative)
    {
        for (uint32_t c : channels)
            m.Put(kGroupID_Input, c, 0, int32_t(group));
        m.Put(kGroupIsRelative, group - 1, 0, relative ? 1 : 0);
    }
    // Parameter 0 of the selector holds the mask for channel parameters, parameter 1 the mask for
    // sends to the mixes.
    void Select(uint32_t parameters, uint32_t sends = kAll)
    {
        m.Put(kGroupSelectorMask, 0, 0, int32_t(parameters));
        m.Put(kGroupSelectorMask, 0, 1, int32_t(sends));
    }
    // Returns the number of values written to other channels, or -1 when the change is refused.
    // The record goes in as a variable because the call may lower its value; out hands that
    // adjusted record back. A reference of -1 means no element with reference positions is used.
    int Propagate(uint32_t element, uint32_t channel, uint32_t parameter, int32_t value, uint32_t bit,
                  int32_t reference = -1, ChangeRec* out = nullptr)
    {
        ChangeRec r {int32_t(element), int32_t(channel), int32_t(parameter), value};
        int n = m.Groups()->PropagateLinkedChange(kMaskAll, r, 0, bit, nullptr, reference, nullptr,
                                                  CChannelCopyPaste::kIdentityMapping);
        if (out)
            *out = r;
        return n;
    }
};

TEST(FaderLevels, FollowTheRule)
{
    const int16_t* t = FaderLevelTable();
    const struct {
        uint32_t position;
        int16_t level;
    } cases[] = {{0, -32768},  {1, -13800},  {15, -9600}, {33, -7800}, {223, -4000},
                 {423, -2000}, {623, -1000}, {823, 0},    {1023, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(t[c.position], c.level) << c.position;
    // The levels must rise strictly, or finding a position from a level would have more than one
    // answer.
    for (uint32_t p = 1; p < kFaderPositions; ++p)
        ASSERT_LT(t[p - 1], t[p]) << p;
    EXPECT_EQ(FaderPositionForLevel(t, 0), k0dB);
    EXPECT_EQ(FaderPositionForLevel(t, 2), k0dB); // between positions: the lower one
    EXPECT_EQ(FaderPositionForLevel(t, 5000), 1023u);
    // The lower-position rule again: -20000 lies between -32768 at position 0 and -13800 at
    // position 1.
    EXPECT_EQ(FaderPositionForLevel(t, -20000), 0u);
}

TEST_F(LinkTest, RelativeFaderKeepsTheOffsetAndStopsAtTheBottom)
{
    Group({0, 1}, 1, true);
    Select(kAll);
    m.Put(kInputFader, 0, 0, kMinus10dB);
    m.Put(kInputFader, 1, 0, kMinus20dB);
    // The reference positions match the faders, which fixes the offset of channel 1 at 10 dB below
    // channel 0.
    m.Put(kRP_Input_Fader, 0, 0, kMinus10dB);
    m.Put(kRP_Input_Fader, 1, 0, kMinus20dB);
    // Channel 0 goes to 0 dB, so channel 1 must land at -10 dB, position 623. The single value
    // counted is channel 1; its backup copy is written too but not counted.
    EXPECT_EQ(Propagate(kInputFader, 0, 0, k0dB, 0x20, kRP_Input_Fader), 1);
    EXPECT_EQ(m.Raw(kInputFader, 1, 0), int32_t(kMinus10dB));
    EXPECT_EQ(m.Raw(kBackupInputFader, 1, 0), int32_t(kMinus10dB));
    // Position 0 has the lowest level an int16_t can hold, so nothing lies 10 dB below it and the
    // partner stops at position 0 as well.
    EXPECT_EQ(Propagate(kInputFader, 0, 0, 0, 0x20, kRP_Input_Fader), 1);
    EXPECT_EQ(m.Raw(kInputFader, 1, 0), 0);
}

// The same relative link reached through the model's own set, as an edit in
// the editor or from the console reaches it: the input fader's procedure hands
// the change to the group.
TEST_F(LinkTest, AFaderEditThroughTheModelMovesTheLinkedChannel)
{
    Group({0, 1, 2}, 1, true);
    Select(kAll);
    m.Put(kInputFader, 0, 0, kMinus10dB);
    m.Put(kInputFader, 1, 0, kMinus20dB);
    m.Put(kInputFader, 2, 0, kMinus10dB);
    m.Put(kRP_Input_Fader, 0, 0, kMinus10dB);
    m.Put(kRP_Input_Fader, 1, 0, kMinus20dB);
    m.Put(kRP_Input_Fader, 2, 0, kMinus10dB);
    // Unlike Put, this runs the element's procedure. Channel 2 has the same reference as channel 0
    // and ends at the same position, while channel 1 keeps its distance.
    ASSERT_EQ(m.Set(kInputFader, 0, 0, k0dB), 0);
    EXPECT_EQ(m.Raw(kInputFader, 0, 0), int32_t(k0dB));
    EXPECT_EQ(m.Raw(kInputFader, 1, 0), int32_t(kMinus10dB)) << "10 dB below, as before";
    EXPECT_EQ(m.Raw(kInputFader, 2, 0), int32_t(k0dB));
    // Neither channel was given a value in this test, so they are compared with each other instead
    // of with a number.
    EXPECT_EQ(m.Raw(kInputFader, 3, 0), m.Raw(kInputFader, 4, 0)) << "channels outside the group stay";
}

TEST_F(LinkTest, HeldSelMovesOneChannelAndCapturesTheReferences)
{
    Group({0, 1}, 1, true);
    Select(kAll);
    m.Put(kInputFader, 1, 0, 500);
    // While the Sel key of channel 0 counts as held, the change is not passed on and the offset
    // may be altered.
    m.Put(kBackupSelPressIn, 0, 0, 1);
    EXPECT_EQ(Propagate(kInputFader, 0, 0, 700, 0x20, kRP_Input_Fader), 0);
    EXPECT_EQ(m.Raw(kInputFader, 1, 0), 500);
    // The edited channel's reference comes from the new value in the record, 700, and the
    // partner's from its present fader, 500. Later linked moves can then start from this new
    // offset.
    EXPECT_EQ(m.Raw(kRP_Input_Fader, 0, 0), 700);
    EXPECT_EQ(m.Raw(kRP_Input_Fader, 1, 0), 500);
}

TEST_F(LinkTest, RelativeHeadAmpGainIsLimitedOrRefused)
{
    Group({0, 1}, 1, true);
    Select(kAll);
    for (uint32_t c : {0u, 1u})
        m.Put(kBackupInputHA, c, kHAConnected, 1);
    m.Put(kBackupInputHA, 0, kHAGain, 60);
    m.Put(kBackupInputHA, 1, kHAGain, 70);
    ChangeRec r {};
    // Asking for 65 is a rise of 5, which would take the partner from 70 to 75. It stops at 72, so
    // only 2 are granted to both: the record comes back with 62.
    EXPECT_EQ(Propagate(kBackupInputHA, 0, kHAGain, 65, 0x01, -1, &r), 1);
    EXPECT_EQ(r.value, 62);
    EXPECT_EQ(m.Raw(kBackupInputHA, 1, kHAGain), 72);
    // The limited value is stored by hand, as the caller's part. With the partner at its top no
    // rise is left to grant, so 63 and 67 are both refused with -1 and nothing moves.
    m.Put(kBackupInputHA, 0, kHAGain, 62);
    EXPECT_EQ(Propagate(kBackupInputHA, 0, kHAGain, 63, 0x01), -1);
    EXPECT_EQ(Propagate(kBackupInputHA, 0, kHAGain, 67, 0x01), -1);
    EXPECT_EQ(m.Raw(kBackupInputHA, 1, kHAGain), 72);
    // A member without a head amp is left where it is.
    m.Put(kBackupInputHA, 1, kHAConnected, 0);
    // The partner at 72 no longer holds the change back: the answer is 0 values written, not -1.
    EXPECT_EQ(Propagate(kBackupInputHA, 0, kHAGain, 63, 0x01), 0);
}

TEST_F(LinkTest, SelectionAndPairOnlyItems)
{
    // Channels 2 and 3 are mono inputs, 48 and 49 the two halves of a stereo input. One mixed
    // group shows where the two kinds differ.
    Group({2, 3, 48, 49}, 4, false);
    const struct {
        const char* what;
        uint32_t selector;
        uint32_t element, channel, parameter;
        int32_t value;
        uint32_t bit;
        int reached; // values written
        uint32_t check; // a channel that must (not) follow
        bool follows;
    } cases[] = {
        {"selected on reaches every member", kAll, kInputOn, 2, 0, 1, 0x10, 3, 48, true},
        {"nothing selected: a mono input reaches nobody", 0, kInputOn, 2, 0, 0, 0x10, 0, 3, false},
        {"nothing selected: a stereo half still reaches its partner", 0, kInputOn, 48, 0, 0, 0x10, 1, 49, true},
        {"pan is pair only", kAll, kInputPan, 48, 1, 40, kAll, 1, 49, true},
        {"pan of a mono input goes nowhere", kAll, kInputPan, 2, 1, 41, kAll, 0, 3, false},
    };
    // The cases share one model, so their order matters. The first writes 1 to the members, which
    // lets the later cases with value 0 show whether a channel followed or stayed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selector);
        const int32_t before = m.Raw(c.element, c.check, c.parameter);
        EXPECT_EQ(Propagate(c.element, c.channel, c.parameter, c.value, c.bit), c.reached);
        EXPECT_EQ(m.Raw(c.element, c.check, c.parameter), c.follows ? c.value : before);
    }
    EXPECT_EQ(m.Raw(kBackupInputPan, 49, 1), 40);
    // Nothing for a channel in no group or a parameter that is not linked.
    EXPECT_EQ(Propagate(kInputOn, 10, 0, 0, 0x10), 0);
    EXPECT_EQ(Propagate(kInputPair, 2, 0, 1, kAll), 0);
}

TEST_F(LinkTest, SendsFollowTheMixMatrixSelection)
{
    Group({0, 1}, 2, false);
    constexpr uint32_t kMix1Level = 5;
    Select(kAll, 0x1 | (1u << 4)); // mix 1 levels only
    // Bit 0 stands for the level, bit 1 for the on switch and bit 4 for mix 1. The on mask shares
    // bit 4 with the selection and is still not passed on, so one common bit is not enough.
    uint32_t level = 0x1 | (1u << 4), on = 0x2 | (1u << 4);
    ChangeRec r {int32_t(kInputToMix), 0, int32_t(kMix1Level), 77};
    EXPECT_EQ(m.Groups()->PropagateLinkedChange(kMaskAll, r, 0, kAll, &level, -1, nullptr,
                                                CChannelCopyPaste::kIdentityMapping),
              1);
    r.value = 1;
    r.parameter = 3; // kMix1On
    EXPECT_EQ(
        m.Groups()->PropagateLinkedChange(kMaskAll, r, 0, kAll, &on, -1, nullptr, CChannelCopyPaste::kIdentityMapping),
        0);
    EXPECT_EQ(m.Raw(kInputToMix, 1, kMix1Level), 77);
}

TEST_F(LinkTest, JoiningTakesTheGroupsSettingsButKeepsRelativeLevels)
{
    Group({3}, 2, true);
    Select(kAll);
    // Seven steps above the minimum, so the value lies on the gain's own grid.
    const int32_t gain = m.E(kInputEQ)->GetIndParamMin(10, 3) + 35; // gains step by 5
    m.Put(kInputEQ, 3, 10, gain);
    m.Put(kInputFader, 3, 0, 900);
    m.Put(kInputFader, 5, 0, 100);
    ChangeRec r {int32_t(kGroupID_Input), 5, 0, 2};
    // Channel 5 joins group 2, where channel 3 already is. The equalizer gain is copied from
    // there, but in a relative group the fader stays at 100 and both present positions become the
    // references.
    EXPECT_EQ(m.Groups()->ChangeGroupMembership(kMaskAll, r, 0), 0);
    EXPECT_EQ(m.Raw(kInputEQ, 5, 10), gain);
    EXPECT_EQ(m.Raw(kInputFader, 5, 0), 100);
    EXPECT_EQ(m.Raw(kRP_Input_Fader, 5, 0), 100);
    EXPECT_EQ(m.Raw(kRP_Input_Fader, 3, 0), 900);
    EXPECT_EQ(m.Groups()->ChangeGroupMembership(kMaskAll, r, 1), -995);
}

TEST_F(LinkTest, AStereoInputReturnsToItsFixedGroup)
{
    Group({50, 51}, 5, false);
    ChangeRec r {int32_t(kGroupID_Input), 50, 0, 0};
    EXPECT_EQ(m.Groups()->ChangeGroupMembership(kMaskAll, r, 0), 0);
    // A stereo half cannot be without a group: the requested 0 is replaced in the record by the
    // fixed number, 28 for this pair. The partner is written directly.
    EXPECT_EQ(r.value, 28);
    EXPECT_EQ(m.Raw(kGroupID_Input, 51, 0), 28);
}

// The same rule through the model's set of the group number: the half that
// is unlinked and its partner both carry the fixed group; a half put into a
// user group takes its partner with it and both take the group's settings.
TEST_F(LinkTest, AGroupSetOnAStereoHalfMovesThePairTogether)
{
    Group({52, 53}, 4, false);
    ASSERT_EQ(m.Set(kGroupID_Input, 53, 0, 0), 0);
    EXPECT_EQ(m.Raw(kGroupID_Input, 53, 0), 29);
    EXPECT_EQ(m.Raw(kGroupID_Input, 52, 0), 29);

    Group({7}, 6, false);
    // The selection has to stand before the join, as it decides what is taken over. Group 6 is
    // absolute, so here the fader position is copied too, unlike in a relative group.
    Select(kAll);
    m.Put(kInputFader, 7, 0, 700);
    m.Put(kInputFader, 52, 0, 200);
    m.Put(kInputFader, 53, 0, 200);
    ASSERT_EQ(m.Set(kGroupID_Input, 52, 0, 6), 0);
    EXPECT_EQ(m.Raw(kGroupID_Input, 52, 0), 6);
    EXPECT_EQ(m.Raw(kGroupID_Input, 53, 0), 6);
    EXPECT_EQ(m.Raw(kInputFader, 52, 0), 700);
    EXPECT_EQ(m.Raw(kInputFader, 53, 0), 700);
    EXPECT_EQ(m.Raw(kInputFader, 7, 0), 700) << "joining does not move the group";

    // A mono input can leave its group.
    ASSERT_EQ(m.Set(kGroupID_Input, 7, 0, 0), 0);
    // A mono input has no fixed group to return to, so 0 is stored as asked.
    EXPECT_EQ(m.Raw(kGroupID_Input, 7, 0), 0);
}

TEST_F(LinkTest, GroupOperationsAnswerTheirCodes)
{
    CChannelCopyPaste* g = m.Groups();
    EXPECT_EQ(g->IsGroupAbsolute(0), -994);
    EXPECT_EQ(g->IsGroupAbsolute(31), -994);
    EXPECT_EQ(g->SetGroupRelative(31, 1), -994);
    // Accepting the flag returns 0; the 0 from the next call is an answer instead, that group 3 is
    // no longer absolute.
    EXPECT_EQ(g->SetGroupRelative(3, 1), 0);
    EXPECT_EQ(g->IsGroupAbsolute(3), 0);
    EXPECT_EQ(g->JoinGroup(3, 1, 0), -995);
    // Inputs run from 0 to 55, so 56 is one too many. Joining a group the channel is already in
    // has its own code, -999.
    EXPECT_EQ(g->JoinGroup(3, 0, 56), -997);
    EXPECT_EQ(g->JoinGroup(3, 0, 4), 0);
    EXPECT_EQ(g->JoinGroup(3, 0, 4), -999);
    EXPECT_EQ(g->FindFirstGroupMember(3, kGroupID_Input, 56), 4);
    EXPECT_EQ(g->FindFirstGroupMember(31, kGroupID_Input, 56), -1);
    uint32_t group = 3;
    // The number goes in and comes out. With 3, where channel 4 is already a member, the call
    // fails and clears it to 0; with that 0 the second call succeeds and reports group 1.
    EXPECT_EQ(g->JoinFreeGroup(0, 6, &group), -1000);
    EXPECT_EQ(group, 0u);
    EXPECT_EQ(g->JoinFreeGroup(0, 6, &group), 0);
    EXPECT_EQ(group, 1u);
    // Channel 7 was never put in a group here, so there is nothing to leave.
    EXPECT_EQ(g->LeaveGroup(0, 7), -998);
    EXPECT_EQ(g->LeaveGroup(0, 4), 0);
    EXPECT_EQ(m.Raw(kGroupID_Input, 4, 0), 0);
    EXPECT_EQ(g->SetForGroupMembers(kMaskAll, 4, kInputOn, 0, 0, 1), -995);
}

} // namespace
