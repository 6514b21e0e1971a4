// The console surface: the selected channel and fader banks, meter layers,
// LCD pages, selection bits, preferences and user levels, multi-part texts.
#include "proc_fixture.h"

namespace {

// Writes one control of the console surface per step and checks which other parameters the related
// procedures change with it. Seed lays down a starting state without running any procedure, Set
// makes the edit as a user would, and Get or Key reads the outcome. GoogleTest builds a new
// fixture, and so a new model, for each test, but inside a test the steps build on one another and
// their order matters. A Set under ASSERT must return 0, or the rest of that test is abandoned.
class Panel : public ProcFixture {
protected:
    int32_t Key(uint32_t p) const { return Get(kBackupKeySelect, 0, p); }
};

TEST_F(Panel, SelectingAChannelSetsItsKeysAndBank)
{
    Seed(kSetupPreference, 43, kPreference, 1); // a selection moves the fader bank
    struct Case {
        int32_t channel;
        uint32_t bank;
        uint32_t key; // the kind's own key
        int32_t keyValue;
    };
    // In these rows the bank is the channel divided by 8, so 60 gives 7 and 51 gives 6. The key
    // value counts from the start of the channel's own kind: 60 - 56 = 4 for a mix, 73 - 72 = 1
    // for a matrix, 81 - 80 = 1 for stereo A. Input 20 keeps its number, and 51 is the second side
    // of the pair 50/51, hence 1.
    const Case cases[] = {{60, 7, kKeySelectMix, 4},      {66, 8, kKeySelectMix, 10}, {73, 9, kKeySelectMatrix, 1},
                          {81, 10, kKeySelectStereoA, 1}, {20, 2, kKeySelectIn, 20},  {51, 6, kKeySelectStereoIn2, 1}};
    for (const Case& c : cases) {
        ASSERT_EQ(Set(kBackupKeySelect, 0, kKeySelectSelCh, c.channel), 0) << "channel " << c.channel;
        EXPECT_EQ(Key(c.key), c.keyValue) << "channel " << c.channel;
        EXPECT_EQ(Key(kKeySelectNavigationKey), int32_t(c.bank)) << "channel " << c.channel;
        // Each bank has its own remembered channel, indexed here by bank number rather than by
        // channel.
        EXPECT_EQ(Get(kBackupNavigationSel, c.bank, kNavigationSel), c.channel);
    }
    // Relies on 81 being the last row of the table, since the loop leaves that channel selected;
    // the output key counts from channel 56.
    EXPECT_EQ(Key(kKeySelectOut), 81 - 56) << "the output key of the stereo right channel";
}

TEST_F(Panel, ASelectionLeavesTheBankWithoutThePreference)
{
    Seed(kSetupPreference, 43, kPreference, 0);
    // Bank 2 differs from bank 7, where channel 60 lives, so an unwanted move of the bank would
    // show.
    Seed(kBackupKeySelect, 0, kKeySelectNavigationKey, 2);
    ASSERT_EQ(Set(kBackupKeySelect, 0, kKeySelectSelCh, 60), 0);
    EXPECT_EQ(Key(kKeySelectMix), 4);
    EXPECT_EQ(Key(kKeySelectNavigationKey), 2);
    EXPECT_EQ(Get(kBackupNavigationSel, 7, kNavigationSel), 60) << "the bank still remembers its channel";
}

TEST_F(Panel, InFaderFlipModeTheMixEncoderSelectsTheMix)
{
    Seed(kBackupKeySelect, 0, kKeySelectFaderFlip, 1);
    Seed(kBackupKeySelect, 0, kKeySelectFaderFlipSel, 0);
    // The encoder counts mixes from 0 and the selected channel is offset by 56: 56 + 11 = 67.
    ASSERT_EQ(Set(kBackupKeySelect, 0, kKeySelectEncMix, 11), 0);
    EXPECT_EQ(Key(kKeySelectSelCh), 67);
    EXPECT_EQ(Key(kKeySelectMix), 11);
    // Out of fader-flip mode the encoder selects nothing.
    Seed(kBackupKeySelect, 0, kKeySelectFaderFlip, 0);
    // Had the encoder still selected, the channel would now be 56 + 3 = 59; it stays at the 67
    // left by the first half.
    ASSERT_EQ(Set(kBackupKeySelect, 0, kKeySelectEncMix, 3), 0);
    EXPECT_EQ(Key(kKeySelectSelCh), 67);
}

// In fader-flip mode a new mix selection clears the cues and carries a mix cue
// to the new mix; the clear command itself is not kept.
TEST_F(Panel, TheCueFollowsTheFaderFlipSelection)
{
    Seed(kBackupKeySelect, 0, kKeySelectFaderFlip, 1);
    Seed(kBackupKeySelect, 0, kKeySelectFaderFlipSel, 0);
    Seed(kBackupKeySelect, 0, kKeySelectMix, 2);
    ASSERT_EQ(Set(kSetupCueMix, 2, kCueOn, 1), 0);
    ASSERT_EQ(Get(kSetupCue, 0, kCueActive), 6);
    // Moves the selection from mix 2 to mix 5. The active cue kind reads 6 before and after, so
    // the checks on the two mixes are what tell a carried cue from one that simply stayed.
    ASSERT_EQ(Set(kBackupKeySelect, 0, kKeySelectEncMix, 5), 0);
    EXPECT_EQ(Get(kSetupCueMix, 2, kCueOn), 0);
    EXPECT_EQ(Get(kSetupCueMix, 5, kCueOn), 1);
    EXPECT_EQ(Get(kSetupCue, 0, kCueActive), 6);
    EXPECT_EQ(Get(kSetupCue, 0, kClearCue), 0);
    EXPECT_EQ(Get(kBackupIndicator, 3, 0), 1) << "the mix cue indicator";

    // A DCA cue while neither mix is cued: cleared, and no mix is cued.
    ASSERT_EQ(Set(kSetupCueMix, 5, kCueOn, 0), 0);
    // Mix 5, the selected one, was just switched off, so there is no mix cue to carry; the DCA cue
    // gives the clearing something to remove.
    ASSERT_EQ(Set(kSetupCueDCA, 1, kCueOn, 1), 0);
    ASSERT_EQ(Set(kBackupKeySelect, 0, kKeySelectEncMix, 7), 0);
    EXPECT_EQ(Get(kSetupCueDCA, 1, kCueOn), 0);
    EXPECT_EQ(Get(kSetupCueMix, 7, kCueOn), 0);
    // With nothing carried over, the active kind drops to 0, unlike the first half, where it
    // stayed at 6.
    EXPECT_EQ(Get(kSetupCue, 0, kCueActive), 0);
    EXPECT_EQ(Get(kSetupCue, 0, kClearCue), 0);
}

// A cue that selects its mix (preference 46) is the cue logic moving the
// selection: the other mix cues stay.
TEST_F(Panel, ACueThatSelectsItsMixDoesNotClearTheOtherCues)
{
    Seed(kSetupPreference, 46, kPreference, 1);
    Seed(kBackupKeySelect, 0, kKeySelectFaderFlip, 1);
    Seed(kBackupKeySelect, 0, kKeySelectFaderFlipSel, 0);
    Seed(kBackupKeySelect, 0, kKeySelectMix, 1);
    ASSERT_EQ(Set(kSetupCueMix, 1, kCueOn, 1), 0);
    // Mix 1 is already selected, so this second cue is the one that moves the selection, to
    // channel 56 + 3 = 59. The encoder ends at 3 as well, yet without the clearing that a direct
    // encoder edit causes in the test above.
    ASSERT_EQ(Set(kSetupCueMix, 3, kCueOn, 1), 0);
    EXPECT_EQ(Get(kBackupKeySelect, 0, kKeySelectSelCh), 59);
    EXPECT_EQ(Get(kBackupKeySelect, 0, kKeySelectEncMix), 3);
    EXPECT_EQ(Get(kSetupCueMix, 1, kCueOn), 1);
    EXPECT_EQ(Get(kSetupCueMix, 3, kCueOn), 1);
    EXPECT_EQ(Get(kSetupCue, 0, kClearCue), 0);
}

TEST_F(Panel, MeterLayersFollowEachOtherUnlessThePreferenceSplitsThem)
{
    Seed(kSetupPreferenceByte, 0, kPreference, 0);
    ASSERT_EQ(Set(kBackupKeySelect, 0, kKeySelectLeftMeterLayer, 1), 0);
    EXPECT_EQ(Key(kKeySelectRightMeterLayer), 1);
    Seed(kSetupPreferenceByte, 0, kPreference, 2);
    // Both layers stand at 1 after the first half, so writing 0 to the left one makes a right
    // layer that still follows visible.
    ASSERT_EQ(Set(kBackupKeySelect, 0, kKeySelectLeftMeterLayer, 0), 0);
    EXPECT_EQ(Key(kKeySelectRightMeterLayer), 1);
}

TEST_F(Panel, LeavingAPageEndsItsCues)
{
    // The casts to int32_t keep the values unchanged, as all three lie below 0x80000000.
    const uint32_t eqPage = 0x49475245, effectPage = 0x45464641, otherEffectPage = 0x4546464C;
    Seed(kBackupLCD, 0, kLCDCurrentPage, int32_t(eqPage));
    Seed(kBackupUseCue, 0, kUseCueInEQ, 1);
    ASSERT_EQ(Set(kBackupLCD, 0, kLCDCurrentPage, int32_t(effectPage)), 0);
    EXPECT_EQ(Get(kBackupUseCue, 0, kUseCueInEQ), 0);
    // Seeded while an effect page is already current, so the next two page changes alone decide
    // whether the cue survives.
    Seed(kSetupCueEffect, 2, kCueOn, 1);
    ASSERT_EQ(Set(kBackupLCD, 0, kLCDCurrentPage, int32_t(otherEffectPage)), 0);
    EXPECT_EQ(Get(kSetupCueEffect, 2, kCueOn), 1) << "moving between the effect pages keeps the cue";
    ASSERT_EQ(Set(kBackupLCD, 0, kLCDCurrentPage, int32_t(eqPage)), 0);
    EXPECT_EQ(Get(kSetupCueEffect, 2, kCueOn), 0);
}

TEST_F(Panel, StereoInputSelectionBitsGoWithTheirPartner)
{
    ASSERT_EQ(Set(kBackupSelBitIn, 50, 0, 1), 0);
    EXPECT_EQ(Get(kBackupSelBitIn, 51, 0), 1);
    // Channel 10 is even like 50, so this catches a pairing made by parity alone that ignores the
    // kind of channel.
    ASSERT_EQ(Set(kBackupSelBitIn, 10, 0, 1), 0);
    EXPECT_EQ(Get(kBackupSelBitIn, 11, 0), 0) << "a mono input is on its own";
}

TEST_F(Panel, PreferencesGoIntoTheCopyOfTheUserLevel)
{
    Seed(kUK_UserLevel, 0, kUserLevel, 0);
    ASSERT_EQ(Set(kSetupPreference, 5, kPreference, 1), 0);
    EXPECT_EQ(Get(kBackupPreferenceAdmin, 5, kPreference), 1);
    // Switching to a guest without a guest key copies nothing back.
    Seed(kUK_UserSetup_Load, 0, kGuestKey, 0);
    // The guest's copy holds 1 while the live preference 7 is still 0, so any copying back would
    // be seen in the live value.
    Seed(kBackupPreferenceGuest, 7, kPreference, 1);
    ASSERT_EQ(Set(kUK_UserLevel, 0, kUserLevel, 1), 0);
    EXPECT_EQ(Get(kSetupPreference, 7, kPreference), 0);
    // With a guest key the guest's preferences come back.
    Seed(kUK_UserLevel, 0, kUserLevel, 0);
    // The level was seeded back to 0 just above, so that the write of 1 below is again a change of
    // level and not a repeat.
    Seed(kUK_UserSetup_Load, 0, kGuestKey, 1);
    ASSERT_EQ(Set(kUK_UserLevel, 0, kUserLevel, 1), 0);
    EXPECT_EQ(Get(kSetupPreference, 7, kPreference), 1);
    // Preference 5 was set to 1 at level 0. The guest's copy holds 0 there, so loading it replaces
    // this value too and does not merely add the guest's ones.
    EXPECT_EQ(Get(kSetupPreference, 5, kPreference), 0) << "the guest's own value";
}

TEST_F(Panel, APartOfANameMarksTheWholeName)
{
    // Without this, a mark left from earlier could satisfy the check on part 1, which the write
    // below does not touch directly.
    ClearMarks();
    ASSERT_EQ(Set(kNameMixModule, 3, 0, 0x41424344), 0);
    EXPECT_TRUE(Marked(kNameMixModule, 3, 1, kMaskObservers)) << "the other part travels too";
    EXPECT_FALSE(Marked(kNameMixModule, 4, 1, kMaskObservers));
}

TEST_F(Panel, UseCueKindsExcludeEachOther)
{
    ASSERT_EQ(Set(kBackupUseCue, 0, kUseCueMute, 1), 0);
    EXPECT_EQ(Key(kKeySelectMuteDCAGroup), 1);
    // The mute kind is still on from the step above; this write has to switch it off as well as
    // move the group key from 1 to 2.
    ASSERT_EQ(Set(kBackupUseCue, 0, kUseCueDCA, 1), 0);
    EXPECT_EQ(Key(kKeySelectMuteDCAGroup), 2);
    EXPECT_EQ(Get(kBackupUseCue, 0, kUseCueMute), 0);
}

} // namespace

namespace {

TEST_F(Panel, ANavigationLockKeepsThePanelStripsOfItsBank)
{
    Seed(kBackupKeySelect, 0, kKeySelectNavigationLock, 1);
    // Bank 7 starts at channel 7 * 8 = 56, while the lock holds bank 1.
    ASSERT_EQ(Set(kBackupKeySelect, 0, kKeySelectNavigationKey, 7), 0);
    EXPECT_EQ(Get(kBackupQuellane, 0, kLCDChStrip), 56) << "the LCD shows the new bank";
    // The lock was seeded, so its procedure did not lay out the panel; the check therefore asks
    // just that bank 7 did not reach strip 0, not which channel stands there.
    EXPECT_NE(Get(kBackupQuellane, 0, kPanelChStrip), 56) << "the panel stays with the locked bank";
    ASSERT_EQ(Set(kBackupKeySelect, 0, kKeySelectNavigationKey, 1), 0);
    EXPECT_EQ(Get(kBackupQuellane, 0, kLCDChStrip), 8);
    EXPECT_EQ(Get(kBackupQuellane, 0, kPanelChStrip), 8);
}

// Without a lock (-1) the panel's eight strips follow every bank: the stereo
// bank fills three and clears five, the bank after it starts at channel 83.
TEST_F(Panel, WithoutALockThePanelStripsFollowEveryBank)
{
    // Goes through Set, unlike the seeded lock in the test above, so the procedure of the lock
    // itself runs with the negative value.
    ASSERT_EQ(Set(kBackupKeySelect, 0, kKeySelectNavigationLock, -1), 0);
    ASSERT_EQ(Get(kBackupKeySelect, 0, kKeySelectNavigationLock), -1);
    ASSERT_EQ(Set(kBackupKeySelect, 0, kKeySelectNavigationKey, 10), 0);
    const int32_t stereo[8] = {80, 81, 82, -1, -1, -1, -1, -1};
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(Get(kBackupQuellane, i, kPanelChStrip), stereo[i]) << "strip " << i;
        EXPECT_EQ(Get(kBackupQuellane, i, kLCDChStrip), stereo[i]) << "strip " << i;
    }
    ASSERT_EQ(Set(kBackupKeySelect, 0, kKeySelectNavigationKey, 11), 0);
    for (uint32_t i = 0; i < 8; ++i) {
        // Bank 10 holds just channels 80 to 82, so bank 11 starts at 83 and not at 11 * 8 = 88;
        // strip 7 shows 90.
        EXPECT_EQ(Get(kBackupQuellane, i, kPanelChStrip), 83 + int32_t(i)) << "strip " << i;
        EXPECT_EQ(Get(kBackupQuellane, i, kLCDChStrip), stereo[i]) << "the LCD keeps the stereo bank";
    }
    // A lock at bank 9, set while bank 11 is shown, puts the matrices on the panel.
    ASSERT_EQ(Set(kBackupKeySelect, 0, kKeySelectNavigationLock, 9), 0);
    // The last strip of bank 9 is 9 * 8 + 7 = 79, where bank 11 had put 90; writing the lock alone
    // relays the strips, with no new bank key.
    EXPECT_EQ(Get(kBackupQuellane, 7, kPanelChStrip), 79);
}

// Each of the four remote selections ends the learning of its own remote.
TEST_F(Panel, ARemoteSelectionEndsTheLearningOfItsRemote)
{
    for (uint32_t r = 0; r < 4; ++r)
        Seed(kSetupRemote, r, kSetupRemoteFdLearn, 1);
    // The parameter's name counts remotes from 1 and the element's channels from 0, so this
    // selection belongs to channel 2.
    ASSERT_EQ(Set(kBackupKeySelect, 0, kKeySelectSelRmt3, 1), 0);
    EXPECT_EQ(Get(kSetupRemote, 2, kSetupRemoteFdLearn), 0);
    EXPECT_EQ(Get(kSetupRemote, 3, kSetupRemoteFdLearn), 1);
    EXPECT_EQ(Get(kSetupRemote, 0, kSetupRemoteFdLearn), 1);
}

TEST_F(Panel, ANewUserKeyFunctionStartsWithItsParametersAtTheirMinimum)
{
    Seed(kUK_UserLevel, 0, kUserLevel, 0);
    Seed(kSetupUserDefine, 3, kUdefParam1, 5);
    ASSERT_EQ(Set(kSetupUserDefine, 3, kUdefFunc, 2), 0);
    // The minimum is asked from the element after the function has changed. GetIndParamMin takes
    // the parameter first and the channel second.
    EXPECT_EQ(Get(kSetupUserDefine, 3, kUdefParam1), t.E(kSetupUserDefine)->GetIndParamMin(kUdefParam1, 3));
    EXPECT_EQ(Get(kBackupUserDefineAdmin, 3, kUdefFunc), 2) << "the administrator's copy";
}

} // namespace
