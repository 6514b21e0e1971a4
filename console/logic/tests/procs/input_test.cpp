// Input channels: sends to paired and fixed buses, EQ flat, fader and pan
// backups, pan links, DCA counts, dynamics types, link group settings and the
// focus bit rule.
#include "console/logic/mem_proc_common.h"
#include "proc_fixture.h"

using RelatedProcs::SendLevel;
using RelatedProcs::SendOn;
using RelatedProcs::SendPos;

namespace {

class InputChannels : public ProcFixture { };

TEST(FocusBitRule, WholeChannelAndDetailsExcludeEachOther)
{
    struct Case {
        int32_t stored, value, result;
    };
    const Case cases[] = {
        {0x000, 0x7FF, 0x401}, // the whole channel keeps only bit 10 beside it
        {0x000, 0x001, 0x001}, {0x001, 0x003, 0x002}, // a detail clears the whole channel
        {0x401, 0x403, 0x402}, {0x401, 0x001, 0x001}, // clearing bit 10 leaves the rest
        {0x006, 0x004, 0x004}, // clearing a detail
        {0x001, 0x401, 0x401}, // bit 10 goes with the whole channel
    };
    for (const Case& c : cases)
        EXPECT_EQ(RelatedProcs::ApplyFocusBitRule(c.stored, c.value), c.result) << c.stored << " -> " << c.value;
}

TEST_F(InputChannels, RecallSafeTakesTheFocusBitRule)
{
    Seed(kSetupRecallSafeIn, 7, kRecallSafeMode, 0x6);
    ASSERT_EQ(Set(kSetupRecallSafeIn, 7, kRecallSafeMode, 0x7), 0);
    EXPECT_EQ(Get(kSetupRecallSafeIn, 7, kRecallSafeMode), 0x1);
}

TEST_F(InputChannels, ASendToAPairedMixReachesBothMixesOfThePair)
{
    ASSERT_EQ(Set(kMixPair, 4, kPair, 1), 0);
    ASSERT_EQ(Set(kInputToMix, 9, SendLevel(5), 640), 0);
    EXPECT_EQ(Get(kInputToMix, 9, SendLevel(4)), 640);
    EXPECT_EQ(Get(kInputToMix, 9, SendLevel(5)), 640);
    ASSERT_EQ(Set(kInputToMix, 9, SendOn(4), 0), 0);
    EXPECT_EQ(Get(kInputToMix, 9, SendOn(5)), 0);
    // The send's location and pan settings are the channel's own.
    const int32_t other = Get(kInputToMix, 9, kFollowPan);
    ASSERT_EQ(Set(kInputToMix, 8, kFollowPan, other == 0 ? 1 : 0), 0);
    EXPECT_EQ(Get(kInputToMix, 9, kFollowPan), other);
}

TEST_F(InputChannels, APositionSentToAFixedMatrixIsStoredZero)
{
    Seed(kMatrixBusType, 3, kBusType, 2);
    ASSERT_EQ(Set(kInputToMatrix, 20, SendPos(3), 1), 0);
    EXPECT_EQ(Get(kInputToMatrix, 20, SendPos(3)), 0);
    Seed(kMatrixBusType, 3, kBusType, 0);
    ASSERT_EQ(Set(kInputToMatrix, 20, SendPos(3), 1), 0);
    EXPECT_EQ(Get(kInputToMatrix, 20, SendPos(3)), 1);
}

TEST_F(InputChannels, EQFlatClearsGainsAndFiltersAndStaysMomentary)
{
    Seed(kInputEQ, 14, kEQ3G, -40);
    Seed(kInputEQ, 14, kEQ4LPFOn, 1);
    Seed(kInputHPF, 14, kEQHPFOn, 1);
    EXPECT_EQ(Set(kInputEQ, 14, kEQFlat, 1), kMemSameParam);
    EXPECT_EQ(Get(kInputEQ, 14, kEQFlat), 0);
    EXPECT_EQ(Get(kInputEQ, 14, kEQ3G), 0);
    EXPECT_EQ(Get(kInputEQ, 14, kEQ4LPFOn), 0);
    EXPECT_EQ(Get(kInputHPF, 14, kEQHPFOn), 0);
}

TEST_F(InputChannels, FaderAndPanKeepTheirBackups)
{
    ASSERT_EQ(Set(kInputFader, 3, kFader, 700), 0);
    EXPECT_EQ(Get(kBackupInputFader, 3, kFader), 700);
    // A pan-linked mix pair takes the channel pan into its send pan.
    ASSERT_EQ(Set(kMixPair, 2, kPair, 1), 0);
    ASSERT_EQ(Set(kMixFromInPanLink, 2, kVariPanLink, 1), 0);
    EXPECT_EQ(Get(kMixFromInPanLink, 3, kVariPanLink), 1);
    ASSERT_EQ(Set(kInputPan, 3, kChannelPan, -20), 0);
    EXPECT_EQ(Get(kBackupInputPan, 3, kChannelPan), -20);
    EXPECT_EQ(Get(kInputToMixPan, 3, 1), -20);
    EXPECT_EQ(Get(kInputToMixPan, 3, 0), 0) << "an unlinked pair keeps its pan";
    // And the send pan moves the channel pan back.
    ASSERT_EQ(Set(kInputToMixPan, 3, 1, 30), 0);
    EXPECT_EQ(Get(kInputPan, 3, kChannelPan), 30);
}

TEST_F(InputChannels, TheInputDCACountIncludesTheNewAssignment)
{
    Seed(kInputDCA, 0, 6, 1);
    Seed(kInputDCA, 40, 6, 1);
    ASSERT_EQ(Set(kInputDCA, 22, 6, 1), 0);
    EXPECT_EQ(Get(kDCAAssignNum, 6, kDCAAssignIn), 3);
}

TEST_F(InputChannels, ANewDynamicsTypeTakesItsDefaultsAndEndsTheKeyInCue)
{
    Seed(kInputDynamics1, 5, kDynaAttack, Get(kInputDynamics1, 5, kDynaAttack) + 3);
    Seed(kSetupCueKeyIn, 5, kCueOn, 1);
    const int32_t attack = t.E(kInputDynamics1)->GetIndParamDefault(5, kDynaAttack);
    ASSERT_EQ(Set(kInputDynamics1, 5, kDynaType, 2), 0);
    EXPECT_EQ(Get(kInputDynamics1, 5, kDynaAttack), attack);
    EXPECT_EQ(Get(kSetupCueKeyIn, 5, kCueOn), 0);
}

TEST_F(InputChannels, SelectingTheFaderRecordsTheReferencesOfGroupedChannels)
{
    Seed(kGroupID_Input, 1, kGroupID, 3);
    Seed(kGroupID_Input, 2, kGroupID, 3);
    Seed(kInputFader, 1, kFader, 500);
    Seed(kInputFader, 4, kFader, 600);
    ASSERT_EQ(Set(kGroupSelectorMask, 0, kSelectorMask, 0x20), 0);
    EXPECT_EQ(Get(kRP_Input_Fader, 1, kRP_Level), 500);
    EXPECT_NE(Get(kRP_Input_Fader, 4, kRP_Level), 600) << "channel 4 is in no group";
    // A group made relative records its own members.
    Seed(kInputFader, 2, kFader, 321);
    ASSERT_EQ(Set(kGroupIsRelative, 2, kIsRelative, 1), 0);
    EXPECT_EQ(Get(kRP_Input_Fader, 2, kRP_Level), 321);
}

TEST_F(InputChannels, APairedMixIsSelectedWithItsPartner)
{
    ASSERT_EQ(Set(kMixPair, 6, kPair, 1), 0);
    ASSERT_EQ(Set(kGroupSelectorMask, 0, kMixMatrixSelectorMask, 1 << (4 + 6)), 0);
    EXPECT_EQ(Get(kGroupSelectorMask, 0, kMixMatrixSelectorMask), (1 << (4 + 6)) | (1 << (4 + 7)));
}

} // namespace
