// Pairs and output channels: faders and their tracking offsets, pairing and
// unpairing, partner copies, balance, bus types, DCA counts and EQ flat.
#include "console/logic/mem_proc_common.h"

#include <utility>

#include "proc_fixture.h"

using RelatedProcs::SendLevel;
using RelatedProcs::SendOn;
using RelatedProcs::SendPos;

namespace {

// Checks the fader table and what an edit of a mix or matrix channel does to other records: its
// partner, backups, sends, cue and counts. Seed places starting values without running the
// procedures, Set makes the edit that runs them, and Get reads the edited record and those that
// followed. The partners are an even channel and the odd one after it. Set answers 0 for an edit
// that is kept, kMemSameParam for a momentary command and kMemOutOfRange for a value that a fixed
// bus refuses.
TEST(FaderLevelTable, FollowsTheConsolesFaderLaw)
{
    const int16_t* level = RelatedProcs::FaderLevels();
    // Levels are in hundredths of a dB: position 823 is 0 dB and 1023 is +10 dB. Neighbours such
    // as 423 and 424 mark where the step changes, there from 10 to 5 hundredths.
    const std::pair<int, int> points[] = {{0, -32768},  {1, -13800}, {2, -13500},  {15, -9600},  {16, -9500},
                                          {33, -7800},  {34, -7780}, {223, -4000}, {224, -3990}, {423, -2000},
                                          {424, -1995}, {823, 0},    {1023, 1000}};
    for (const auto& p : points)
        EXPECT_EQ(level[p.first], p.second) << "position " << p.first;
    // Strictly rising levels mean that no two positions share one, so a level leads back to a
    // single position.
    for (int i = 1; i < RelatedProcs::kFaderPositions; ++i)
        ASSERT_LT(level[i - 1], level[i]) << "position " << i;
}

class OutputChannels : public ProcFixture {
protected:
    // Pairs through Set, so the pairing procedure runs and the odd partner follows. A failed
    // ASSERT leaves this helper but not the test that called it.
    void PairMixes(uint32_t even) { ASSERT_EQ(Set(kMixPair, even, kPair, 1), 0); }
};

// Tracking recall keeps each fader's offset from the level it was recalled at,
// in tenths of a dB and limited to 15 dB either way.
TEST_F(OutputChannels, FaderMovesUpdateTheTrackingOffset)
{
    struct Case {
        int32_t tracked, position, offset;
    };
    // The first two columns are fader positions, the last is in tenths of a dB. From 823 to 843 is
    // 20 steps of 0.05 dB, so 1 dB or 10 tenths; from 423 to 1023 is 30 dB, cut to 150.
    const Case cases[] = {
        {823, 843, 10}, // +1.00 dB
        {823, 1023, 100}, // +10 dB
        {423, 1023, 150}, // +30 dB is limited to +15 dB
        {823, 824, 0}, // +0.05 dB truncates to 0
        {0, 0, 0}, // both at minus infinity
        {423, 523, 50}, // -20 dB to -15 dB
    };
    Seed(kSetupTrackingRecallMix, 4, kTrackingOn, 1);
    for (const Case& c : cases) {
        Seed(kBackupTrackingMixFader, 4, kFader, c.tracked);
        // No case expects 77, so an offset that was not recalculated is noticed.
        Seed(kSetupTrackingRecallMix, 4, kTrackingOffset, 77);
        // The fader must start somewhere other than its target, so that the Set is a real change.
        Seed(kMixFader, 4, kFader, c.position == 500 ? 501 : 500);
        ASSERT_EQ(Set(kMixFader, 4, kFader, c.position), 0);
        EXPECT_EQ(Get(kSetupTrackingRecallMix, 4, kTrackingOffset), c.offset)
            << "tracked " << c.tracked << " moved to " << c.position;
        EXPECT_EQ(Get(kBackupMixFader, 4, kFader), c.position) << "the fader backup follows";
    }
    // The offset lock and a channel without tracking keep the offset.
    Seed(kSetupTrackingRecallMaster, 0, kTrackingOffsetLock, 1);
    // Builds on the last case: tracked at 423 with an offset of 50. If the offset were updated,
    // this move and the one to 1023 would both give 150.
    ASSERT_EQ(Set(kMixFader, 4, kFader, 843), 0);
    EXPECT_EQ(Get(kSetupTrackingRecallMix, 4, kTrackingOffset), 50);
    // The lock is taken off first, so that the second move tests the missing tracking alone.
    Seed(kSetupTrackingRecallMaster, 0, kTrackingOffsetLock, 0);
    Seed(kSetupTrackingRecallMix, 4, kTrackingOn, 0);
    ASSERT_EQ(Set(kMixFader, 4, kFader, 1023), 0);
    EXPECT_EQ(Get(kSetupTrackingRecallMix, 4, kTrackingOffset), 50);
}

TEST_F(OutputChannels, APairedFaderMovesBothChannelsAndRaisingItReleasesTheCue)
{
    PairMixes(6);
    Seed(kSetupCue, 0, kFaderCueRelease, 1);
    Seed(kSetupCueMix, 7, kCueOn, 1);
    // The cue is released on a rise from position 0, so the fader has to start there.
    Seed(kMixFader, 7, kFader, 0);
    // The edit is made on the odd channel, which shows that the even one follows it as well.
    ASSERT_EQ(Set(kMixFader, 7, kFader, 600), 0);
    EXPECT_EQ(Get(kMixFader, 6, kFader), 600);
    EXPECT_EQ(Get(kBackupMixFader, 6, kFader), 600);
    EXPECT_EQ(Get(kBackupMixFader, 7, kFader), 600);
    EXPECT_EQ(Get(kSetupCueMix, 7, kCueOn), 0) << "raised from minus infinity: the cue is released";
    // An unpaired fader moves alone.
    ASSERT_EQ(Set(kMixFader, 9, kFader, 300), 0);
    EXPECT_NE(Get(kMixFader, 8, kFader), 300);
}

TEST_F(OutputChannels, PairingCentresThePansAndUnpairingRestoresThem)
{
    // Only channel 2 is prepared, so whatever channel 3 holds after pairing was copied from it.
    Seed(kMixOn, 2, kChannelOn, 0);
    Seed(kInputToMix, 10, SendLevel(2), 700);
    Seed(kInputToMix, 10, SendOn(2), 1);
    Seed(kMixAttenuator, 2, kAtt, 40);
    PairMixes(2);
    EXPECT_EQ(Get(kMixPair, 3, kPair), 1) << "the partner is paired too";
    EXPECT_EQ(Get(kMixToStereo, 2, kMixToStereoPan), -63) << "the even channel goes left";
    EXPECT_EQ(Get(kMixToStereo, 3, kMixToStereoPan), 63) << "the odd channel goes right";
    EXPECT_EQ(Get(kMixOn, 3, kChannelOn), 0) << "the partner takes the channel's settings";
    EXPECT_EQ(Get(kInputToMix, 10, SendLevel(3)), 700) << "every input's send follows";
    EXPECT_EQ(Get(kInputToMix, 10, SendOn(3)), 1);
    EXPECT_EQ(Get(kMixAttenuator, 3, kAtt), 40);
    EXPECT_EQ(Get(kMixAttenuator, 2, kAttGang), 1);
    EXPECT_EQ(Get(kMixAttenuator, 3, kAttGang), 1);

    // Send pans are numbered by pair: parameter 1 belongs to mixes 2 and 3.
    Seed(kInputToMixPan, 10, 1, 20);
    Seed(kMixBalance, 2, kBalance, 5);
    // Unpairing from the odd channel must undo the pair for both.
    ASSERT_EQ(Set(kMixPair, 3, kPair, 0), 0);
    EXPECT_EQ(Get(kMixPair, 2, kPair), 0);
    EXPECT_EQ(Get(kMixToStereo, 2, kMixToStereoPan), 0);
    EXPECT_EQ(Get(kMixToStereo, 3, kMixToStereoPan), 0);
    EXPECT_EQ(Get(kInputToMixPan, 10, 1), 0) << "every input's send pan to the pair is centred";
    EXPECT_EQ(Get(kMixAttenuator, 2, kAttGang), 0);
    EXPECT_EQ(Get(kMixBalance, 2, kBalance), 0);
}

TEST_F(OutputChannels, BalanceMovesThePartnerTheOtherWayWithinItsRange)
{
    struct Case {
        int32_t partner, value, stored, partnerAfter;
    };
    // With the partner at -50, a move of +20 would take it to -70; only 13 steps remain before
    // -63, so the edit is stored as 13. With the partner at 60, -10 shrinks to -3 in the same way.
    const Case cases[] = {{0, 20, 20, -20}, {-50, 20, 13, -63}, {60, -10, -3, 63}};
    // Seeding one channel does not pair the other, so both are set.
    Seed(kMatrixPair, 0, kPair, 1); // a balance belongs to a pair
    Seed(kMatrixPair, 1, kPair, 1);
    for (const Case& c : cases) {
        Seed(kMatrixBalance, 0, kBalance, 0);
        Seed(kMatrixBalance, 1, kBalance, c.partner);
        ASSERT_EQ(Set(kMatrixBalance, 0, kBalance, c.value), 0);
        EXPECT_EQ(Get(kMatrixBalance, 0, kBalance), c.stored) << "partner at " << c.partner;
        EXPECT_EQ(Get(kMatrixBalance, 1, kBalance), c.partnerAfter);
    }
}

TEST_F(OutputChannels, GangedAttenuatorsFollowRelatively)
{
    // The gang flag on the edited channel is enough here for the partner to follow. The rise of 20
    // would take 240 to 260, so both move by 15 to stay within 255.
    Seed(kMatrixAttenuator, 4, kAttGang, 1);
    Seed(kMatrixAttenuator, 4, kAtt, 10);
    Seed(kMatrixAttenuator, 5, kAtt, 240);
    ASSERT_EQ(Set(kMatrixAttenuator, 4, kAtt, 30), 0);
    EXPECT_EQ(Get(kMatrixAttenuator, 4, kAtt), 25) << "the partner can rise only 15 more";
    EXPECT_EQ(Get(kMatrixAttenuator, 5, kAtt), 255);
}

TEST_F(OutputChannels, ASendToAFixedBusStandsAtUnity)
{
    Seed(kInputToMix, 3, SendOn(4), 1);
    Seed(kInputToMix, 3, SendLevel(5), 100);
    // Type 2 makes the bus fixed. The values seeded before, on and 100, differ from those
    // expected, so the change is visible.
    ASSERT_EQ(Set(kMixBusType, 4, kBusType, 2), 0);
    EXPECT_EQ(Get(kMixBusType, 5, kBusType), 2) << "both channels of the bus pair";
    EXPECT_EQ(Get(kInputToMix, 3, SendOn(4)), 0);
    EXPECT_EQ(Get(kInputToMix, 3, SendLevel(5)), 823);
    // A position or level sent to a fixed bus stays at 0 and 823.
    EXPECT_EQ(Set(kInputToMix, 3, SendPos(4), 1), kMemOutOfRange);
    EXPECT_EQ(Get(kInputToMix, 3, SendPos(4)), 0);
    EXPECT_EQ(Set(kInputToMix, 3, SendLevel(4), 200), kMemOutOfRange);
    EXPECT_EQ(Get(kInputToMix, 3, SendLevel(4)), 823);
    // Back to a variable bus: the sends are on at minus infinity.
    ASSERT_EQ(Set(kMixBusType, 4, kBusType, 0), 0);
    EXPECT_EQ(Get(kInputToMix, 3, SendOn(4)), 1);
    // The sends are switched on again but at position 0, so the earlier levels do not come back.
    EXPECT_EQ(Get(kInputToMix, 3, SendLevel(5)), 0);
}

TEST_F(OutputChannels, TheDCACountIncludesTheNewAssignment)
{
    Seed(kMatrixDCA, 2, 3, 1);
    Seed(kStereoDCA, 0, 3, 1);
    Seed(kMixDCA, 9, 3, 1);
    // Counts mixes 8 and 9, matrix 2 and stereo 0, which makes 4; clearing mix 9 then leaves 3.
    ASSERT_EQ(Set(kMixDCA, 8, 3, 1), 0);
    EXPECT_EQ(Get(kDCAAssignNum, 3, kDCAAssignOut), 4);
    ASSERT_EQ(Set(kMixDCA, 9, 3, 0), 0);
    EXPECT_EQ(Get(kDCAAssignNum, 3, kDCAAssignOut), 3) << "the channel's old assignment is not counted";
}

TEST_F(OutputChannels, EQFlatClearsThePairsGainsAndStaysMomentary)
{
    PairMixes(0);
    for (uint32_t c : {0u, 1u}) {
        Seed(kMixEQ, c, kEQ2G, 30);
        Seed(kMixEQ, c, kEQ1HPFOn, 1);
    }
    // Drops the marks left by pairing and seeding, so the one found below comes from the command.
    ClearMarks();
    EXPECT_EQ(Set(kMixEQ, 0, kEQFlat, 1), kMemSameParam);
    EXPECT_EQ(Get(kMixEQ, 0, kEQFlat), 0) << "the command is not kept";
    EXPECT_TRUE(Marked(kMixEQ, 0, kEQFlat, 2)) << "but the clients see it";
    for (uint32_t c : {0u, 1u}) {
        EXPECT_EQ(Get(kMixEQ, c, kEQ2G), 0) << "channel " << c;
        EXPECT_EQ(Get(kMixEQ, c, kEQ1HPFOn), 0) << "channel " << c;
    }
}

TEST_F(OutputChannels, MixMinusSendsEveryInputButTheOwn)
{
    // The record names the mix and the input that the command works on, so both must be in place
    // before it is given.
    Seed(kBackupMixMinus, 0, kMixChannel, 5);
    Seed(kBackupMixMinus, 0, kInputChannel, 12);
    EXPECT_EQ(Set(kBackupMixMinus, 0, kDoMixMinus, 1), kMemSameParam);
    EXPECT_EQ(Get(kBackupMixMinus, 0, kDoMixMinus), 0);
    EXPECT_EQ(Get(kMixPostToStereo, 5, kPostToStereo), 1);
    EXPECT_EQ(Get(kInputToMix, 12, SendLevel(5)), 0);
    // Input 11 stands for the other inputs: its send is on at 823, which is 0 dB, while the own
    // input's send is at 0.
    EXPECT_EQ(Get(kInputToMix, 11, SendLevel(5)), 823);
    EXPECT_EQ(Get(kInputToMix, 11, SendOn(5)), 1);
}

} // namespace
