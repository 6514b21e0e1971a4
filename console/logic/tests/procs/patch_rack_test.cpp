// Patching, head amps and converters, racks, graphic equalizers and effects.
#include "proc_fixture.h"

namespace {

// Checks that patches, converters, head amps, racks, equalizers and effects stay consistent when
// one of them is edited. Tests seed both ends of a connection without procedures, change one end
// with Set and read the other, often in both directions. Values of one patch parameter address
// several kinds of source, so the sums written in the tests, such as 127 + 5, are the first number
// of a kind plus an index. Converter seeds a unit's port in the two elements that hold it, so that
// they agree before the edit.
class PatchAndRacks : public ProcFixture {
protected:
    // Converter unit u on port p (valid), type 1.
    void Converter(uint32_t u, int32_t port)
    {
        Seed(kSetupTallow, u, kTallowPort, port);
        Seed(kSetupTallow, u, kTallowPortValidity, 1);
        Seed(kTallowSetup, u, kTallowPort, port);
    }
};

TEST_F(PatchAndRacks, AConverterOfType2RoundsItsGainsToWholeSteps)
{
    struct Case {
        int32_t gain, rounded;
    };
    // Gains go to the nearest multiple of 6, and a gain halfway goes up: 33 lies between 30 and 36
    // and becomes 36, while 32 falls to 30 and 5 rises to 6.
    const Case cases[] = {{33, 36}, {32, 30}, {30, 30}, {34, 36}, {31, 30}, {0, 0}, {5, 6}};
    for (const Case& c : cases) {
        // The previous round left the type at 2; it must go back to 1 so that the write below is a
        // change that triggers the rounding.
        Seed(kTallow, 2, kTallowType, 1);
        Seed(kTallow, 2, kTallowGain1 + 3, c.gain);
        ASSERT_EQ(Set(kTallow, 2, kTallowType, 2), 0);
        EXPECT_EQ(Get(kTallow, 2, kTallowGain1 + 3), c.rounded) << "gain " << c.gain;
    }
    // The setup's converter type does the same.
    Seed(kTallow, 4, kTallowType, 1);
    Seed(kTallow, 4, kTallowGain1, 33);
    // Here the type is written to another element; both the type and the rounded gain must arrive
    // in kTallow.
    ASSERT_EQ(Set(kSetupTallowType, 4, kTallowType, 2), 0);
    EXPECT_EQ(Get(kTallow, 4, kTallowType), 2);
    EXPECT_EQ(Get(kTallow, 4, kTallowGain1), 36);
}

TEST_F(PatchAndRacks, GangedConverterGainsMoveTogetherAndReachThePatchedInputs)
{
    Converter(1, 3);
    // Input 9 is patched from port 3, converter channel 2 (source 57 + 16 + 2).
    Seed(kPatchInInput, 9, kPatchIn, 57 + 16 + 2);
    Seed(kTallow, 1, kTallowGainGang34, 1);
    Seed(kTallow, 1, kTallowGain1 + 2, 20);
    Seed(kTallow, 1, kTallowGain1 + 3, 250);
    // Asks for a rise of 10, from 20 to 30. The partner at 250 has room for 5 up to 255, so both
    // move by 5. The write still returns 0, so the caller has to read the gain back to learn what
    // was applied.
    ASSERT_EQ(Set(kTallow, 1, kTallowGain1 + 2, 30), 0);
    EXPECT_EQ(Get(kTallow, 1, kTallowGain1 + 2), 25) << "the partner can rise only 5 more";
    EXPECT_EQ(Get(kTallow, 1, kTallowGain1 + 3), 255);
    EXPECT_EQ(Get(kBackupInputHA, 9, kHAGain), 25) << "the input's head-amp copy follows";
    ASSERT_EQ(Set(kTallow, 1, kTallowPhantom1 + 2, 1), 0);
    EXPECT_EQ(Get(kBackupInputHA, 9, kHAPhantom), 1);
}

TEST_F(PatchAndRacks, AConverterPortInUseIsTakenFromTheOtherConverter)
{
    Converter(0, 2);
    Converter(3, 5);
    ASSERT_EQ(Set(kTallowSetup, 3, kTallowPort, 2), 0);
    // The unit that loses its port goes to 0; it is not given port 5, which the other unit has
    // just left.
    EXPECT_EQ(Get(kTallowSetup, 0, kTallowPort), 0);
    EXPECT_EQ(Get(kTallowSetup, 3, kTallowPort), 2);
}

TEST_F(PatchAndRacks, AnInputTakesTheHeadAmpItIsPatchedFrom)
{
    Seed(kInputHA, 17, kHAGain, 40);
    Seed(kInputHA, 17, kHAPhantom, 1);
    // Patch sources count head amps from 1, because 0 means no source: source 18 is head amp 17.
    ASSERT_EQ(Set(kPatchInInput, 4, kPatchIn, 18), 0);
    EXPECT_EQ(Get(kBackupInputHA, 4, kHAGain), 40);
    EXPECT_EQ(Get(kBackupInputHA, 4, kHAPhantom), 1);
    EXPECT_EQ(Get(kBackupInputHA, 4, kHAConnected), 1);
    // The head amp's changes reach the copy.
    ASSERT_EQ(Set(kInputHA, 17, kHAGain, 45), 0);
    EXPECT_EQ(Get(kBackupInputHA, 4, kHAGain), 45);
    // And the copy's changes reach the head amp.
    ASSERT_EQ(Set(kBackupInputHA, 4, kHAGain, 50), 0);
    EXPECT_EQ(Get(kInputHA, 17, kHAGain), 50);
    // A source without a head amp.
    ASSERT_EQ(Set(kPatchInInput, 4, kPatchIn, 0), 0);
    EXPECT_EQ(Get(kBackupInputHA, 4, kHAConnected), 0);
    EXPECT_EQ(Get(kBackupInputHA, 4, kHAPhantom), 0);
    // With the input unpatched the write is turned down with kMemSameParam, although 10 is a new
    // request; callers can't read that code as proof that the value was already there.
    EXPECT_EQ(Set(kBackupInputHA, 4, kHAGain, 10), kMemSameParam) << "nothing to control";
}

TEST_F(PatchAndRacks, AnEqualizerPatchedIntoAnInsertIsPatchedBothWays)
{
    Seed(kRackMount, 2, kRackMountType, 1);
    // Rack 2's first output (109) into the insert return of mix 5.
    ASSERT_EQ(Set(kPatchInInsertMix, 5, kPatchIn, 109), 0);
    // Just the insert return was written; the rack's input and the insert switch follow from it.
    EXPECT_EQ(Get(kPatchOutRackSrc, 2, kRackIn1), 127 + 5) << "the insert send feeds the equalizer";
    EXPECT_EQ(Get(kMixInsert, 5, kInsertOn), 1);
    // The rack's input patched to input 7's insert send takes the output away from mix 5.
    ASSERT_EQ(Set(kPatchOutRackSrc, 2, kRackIn1, 79 + 7), 0);
    // Writing the rack's input works the other way round: 79 + 7 is the insert send of input 7, so
    // the rack's output 109 goes to that input's insert return. An output serves one insert here,
    // hence mix 5 is unpatched and switched off.
    EXPECT_EQ(Get(kPatchInInsertInput, 7, kPatchIn), 109);
    EXPECT_EQ(Get(kInputInsert, 7, kInsertOn), 1);
    EXPECT_EQ(Get(kPatchInInsertMix, 5, kPatchIn), 0);
    EXPECT_EQ(Get(kMixInsert, 5, kInsertOn), 0);
    // Unpatching the insert return clears the rack input.
    ASSERT_EQ(Set(kPatchInInsertInput, 7, kPatchIn, 0), 0);
    EXPECT_EQ(Get(kPatchOutRackSrc, 2, kRackIn1), 0);
    EXPECT_EQ(Get(kInputInsert, 7, kInsertOn), 0);
}

TEST_F(PatchAndRacks, AFlexibleEqualizerCountsItsFreeBands)
{
    ASSERT_EQ(Set(kRackMount, 1, kRackMountType, 2), 0);
    EXPECT_EQ(Get(kGEQ, 1, kGEQType), 1);
    // Puts the count at a known 15, so that the steps below test the change by one band.
    Seed(kGEQ, 1, kAvailableBandsL, 15);
    ASSERT_EQ(Set(kGEQ, 1, kGEQGainL1, 20), 0);
    EXPECT_EQ(Get(kGEQ, 1, kAvailableBandsL), 14) << "a band in use";
    ASSERT_EQ(Set(kGEQ, 1, kGEQGainL1, 0), 0);
    EXPECT_EQ(Get(kGEQ, 1, kAvailableBandsL), 15) << "and free again";
    // Fifteen bands in use leave none; flattening the side frees them all.
    for (uint32_t b = 0; b < 15; ++b)
        Seed(kGEQ, 1, kGEQGainL1 + 2 * b, 20);
    // Seeding the gains runs no counting, so the count has to be seeded to match them.
    Seed(kGEQ, 1, kAvailableBandsL, 0);
    // The command returns kMemSameParam although gains and count have changed, so the result has
    // to be judged by reading them.
    EXPECT_EQ(Set(kGEQ, 1, kGEQFlatL, 1), kMemSameParam);
    EXPECT_EQ(Get(kGEQ, 1, kAvailableBandsL), 15);
    // Offset 28 is the last band seeded above, 2 * 14.
    EXPECT_EQ(Get(kGEQ, 1, kGEQGainL1 + 28), 0);
    EXPECT_EQ(Get(kGEQ, 1, kGEQFlatL), 0) << "the flat command is not kept";
    // The count is only derived.
    EXPECT_NE(Set(kGEQ, 1, kAvailableBandsL, 3), 0);
    EXPECT_EQ(Get(kGEQ, 1, kAvailableBandsL), 15);
}

TEST_F(PatchAndRacks, AnEffectRackThatBecomesEmptyResetsTheEffectAndItsCue)
{
    Seed(kRackMount, 5, kRackMountType, 3);
    // One above the current value, so that a reset to the default can be seen.
    Seed(kEffect, 1, kEffectParam1, Get(kEffect, 1, kEffectParam1) + 1);
    Seed(kSetupCueEffect, 1, kCueOn, 1);
    Seed(kPatchOutRackSrc, 5, kRackIn1, 80);
    // Each rack has two outputs numbered from 105, so rack 5 starts at 105 + 2 * 5 = 115, just as
    // rack 2 starts at 109 in the insert test.
    Seed(kPatchInInput, 30, kPatchIn, 105 + 10);
    // GetIndParamDefault takes the channel first and the parameter second, the reverse of
    // GetIndParamMin.
    const int32_t param1 = t.E(kEffect)->GetIndParamDefault(1, kEffectParam1);
    ASSERT_EQ(Set(kRackMount, 5, kRackMountType, 0), 0);
    EXPECT_EQ(Get(kEffect, 1, kEffectParam1), param1);
    EXPECT_EQ(Get(kSetupCueEffect, 1, kCueOn), 0);
    EXPECT_EQ(Get(kPatchOutRackSrc, 5, kRackIn1), 0);
    EXPECT_EQ(Get(kPatchInInput, 30, kPatchIn), 0) << "nothing stays patched from the empty rack";
}

TEST_F(PatchAndRacks, AnEffectTypeChangeTakesTheDefaults)
{
    Seed(kEffect, 2, kEffectParam5, Get(kEffect, 2, kEffectParam5) + 1);
    Seed(kEffect, 2, kEffectBypass, 1);
    const int32_t type = Get(kEffect, 2, kEffectType);
    // Picks a type other than the present one, whatever the model starts with, so that the write
    // is a real change.
    ASSERT_EQ(Set(kEffect, 2, kEffectType, type == 0 ? 1 : 0), 0);
    // The default is asked after the change, so it is the one the element gives under the new
    // type.
    EXPECT_EQ(Get(kEffect, 2, kEffectParam5), t.E(kEffect)->GetIndParamDefault(2, kEffectParam5));
    EXPECT_EQ(Get(kEffect, 2, kEffectBypass), 1) << "the bypass is the unit's own";
}

} // namespace

namespace {

TEST_F(PatchAndRacks, LinkedEqualizersShareTheirSettings)
{
    Seed(kRackMount, 2, kRackMountType, 1);
    Seed(kRackMount, 3, kRackMountType, 1);
    Seed(kGEQ, 2, kGEQGainL1 + 4, 40);
    // Fader assignments are indexed by rack and side, two per rack: rack 2 has 4 and 5, rack 3 has
    // 6 and 7.
    Seed(kBackupKeySelectGEQ, 4, kKeySelectGEQFaderAssign, 2);
    // Linking rack 3 to rack 2 (user number 3) copies rack 2 into rack 3.
    ASSERT_EQ(Set(kGEQ, 3, kGEQLink, 3), 0);
    // The link was written to rack 3 alone; rack 2 takes the same value.
    EXPECT_EQ(Get(kGEQ, 2, kGEQLink), 3);
    EXPECT_EQ(Get(kGEQ, 3, kGEQGainL1 + 4), 40);
    EXPECT_EQ(Get(kBackupKeySelectGEQ, 6, kKeySelectGEQFaderAssign), 2);
    // A gain of one reaches the other, and so does a fader assignment.
    ASSERT_EQ(Set(kGEQ, 2, kGEQGainR1 + 7, -30), 0);
    EXPECT_EQ(Get(kGEQ, 3, kGEQGainR1 + 7), -30);
    ASSERT_EQ(Set(kBackupKeySelectGEQ, 4, kKeySelectGEQFaderAssign, 1), 0);
    EXPECT_EQ(Get(kBackupKeySelectGEQ, 6, kKeySelectGEQFaderAssign), 1);
    // Unlinking one unlinks the other.
    ASSERT_EQ(Set(kGEQ, 2, kGEQLink, 0), 0);
    // The link was made from rack 3 and is undone from rack 2, so either end can break it.
    EXPECT_EQ(Get(kGEQ, 3, kGEQLink), 0);
}

TEST_F(PatchAndRacks, AStereoLinkCopiesOneSideToTheOther)
{
    Seed(kRackMount, 0, kRackMountType, 2);
    Seed(kGEQ, 0, kGEQGainL1 + 10, 25);
    // One band was seeded in use, so 14 of 15 are free; the link must carry this count over with
    // the gains, or the right side would disagree with its own bands.
    Seed(kGEQ, 0, kAvailableBandsL, 14);
    Seed(kBackupKeySelectGEQ, 0, kKeySelectGEQFaderAssign, 3);
    ASSERT_EQ(Set(kGEQ, 0, kGEQLRLink, 1), 0);
    EXPECT_EQ(Get(kGEQ, 0, kGEQGainR1 + 10), 25);
    EXPECT_EQ(Get(kGEQ, 0, kAvailableBandsR), 14);
    EXPECT_EQ(Get(kBackupKeySelectGEQ, 1, kKeySelectGEQFaderAssign), 3);
    // Linked sides switch together.
    ASSERT_EQ(Set(kGEQ, 0, kGEQOnL, Get(kGEQ, 0, kGEQOnL) == 0 ? 1 : 0), 0);
    EXPECT_EQ(Get(kGEQ, 0, kGEQOnR), Get(kGEQ, 0, kGEQOnL));
}

} // namespace
