/*
 * Checks how an element's handlers change, redirect or refuse a write made through
 * SetValueGuarded. Starting state is either written the same way or planted with StoreRaw, and the
 * outcome is read back as a return code, a stored value or a bound. SetValueGuarded, GetRawValue,
 * StoreRaw and GetIndParamDefault take the instance before the parameter, while GetIndParamMin and
 * GetIndParamMax take the parameter first.
 */
#include <gtest/gtest.h>

#include "console/model/mem_handlers.h"
#include "console/model/tests/model/model_fixture.h"

using namespace ElemIdx;

// GoogleTest constructs the fixture anew for each TEST_F, so t is built and reset again and no
// test sees values left by another.
class Handlers : public ::testing::Test {
protected:
    TestModel t;
};

TEST_F(Handlers, EQGainsSnapInWholeStepsAwayFromTheCurrentValue)
{
    CElement* eq = t.E(kInputEQ);
    ASSERT_EQ(eq->GetRawValue(0, 10), 0);
    // 7 lies between two steps of 5 and goes on to 10, away from the current 0, although 5 is
    // nearer. The call still returns 0, so a caller must read the value back to learn what was
    // stored.
    EXPECT_EQ(eq->SetValueGuarded(0, 10, 7, kMaskAll, kOriginUser), 0);
    EXPECT_EQ(eq->GetRawValue(0, 10), 10);
    ASSERT_EQ(eq->GetRawValue(1, 10), 0);
    EXPECT_EQ(eq->SetValueGuarded(1, 10, -3, kMaskAll, kOriginUser), 0);
    EXPECT_EQ(eq->GetRawValue(1, 10), -5);
    EXPECT_EQ(SnapToStep(0, 7, 5), 10);
    EXPECT_EQ(SnapToStep(10, 10, 5), 10);
    EXPECT_EQ(SnapToStep(10, 9, 2), 8);
}

TEST_F(Handlers, BackupFaderWritesGoToTheLiveFader)
{
    CElement* live = t.E(kInputFader);
    // Change marks are cleared first, so a mark found below comes from the redirected write and
    // not from building the model.
    live->ClearAllChanges(kMaskAll);
    EXPECT_EQ(t.E(kBackupInputFader)->SetValueGuarded(3, 0, 512, kMaskAll, kOriginUser), 0);
    EXPECT_EQ(live->GetRawValue(3, 0), 512);
    EXPECT_TRUE(live->IsChanged(3, 0, 2));
    // The backup reads the live value through its constraint.
    EXPECT_EQ(t.E(kBackupInputFader)->GetValue(3, 0), 512);
}

TEST_F(Handlers, RefusalsOfTheSetChecks)
{
    EXPECT_EQ(t.E(kMixBalance)->SetValueGuarded(0, 0, 10, kMaskAll, kOriginUser), kMemOutOfRange);
    EXPECT_EQ(t.E(kBackupKeySelect)->SetValueGuarded(0, 44, 1, kMaskAll, kOriginUser), kMemNotAvailable);
    EXPECT_EQ(t.E(kInputPair)->SetValueGuarded(0, 0, 1, kMaskAll, kOriginUser), 0);
    if (t.E(kInputPair)->GetRawValue(50, 0) == 1) {
        EXPECT_EQ(t.E(kInputPair)->SetValueGuarded(50, 0, 0, kMaskAll, kOriginUser), kMemOutOfRange);
    }
    EXPECT_EQ(t.E(kSceneMIDIMessage)->SetValueGuarded(0, 0, 256, kMaskAll, kOriginUser), kMemOutOfRange);
}

TEST_F(Handlers, DefaultNamesOfInputChannels)
{
    CElement* names = t.E(kNameInputChannel);
    // Two instances share one Rt number, left before right: 55 = 48 + 2 * 3 + 1 is the right side
    // of the fourth. For the ch names the number is the instance plus one, padded with a space to
    // keep four characters.
    EXPECT_EQ(uint32_t(names->GetIndParamDefault(48, 0)), TextWord("Rt1L"));
    EXPECT_EQ(uint32_t(names->GetIndParamDefault(55, 0)), TextWord("Rt4R"));
    EXPECT_EQ(uint32_t(names->GetIndParamDefault(0, 0)), TextWord("ch 1"));
    EXPECT_EQ(uint32_t(names->GetIndParamDefault(9, 0)), TextWord("ch10"));
}

TEST_F(Handlers, DaysOfFebruary)
{
    // Months count from 0, so 1 is February, and the subtraction turns a number of days into the
    // highest zero-based day: 29 days in 2008 give 28. 2100 divides by 100 but not by 400, so it
    // has 28 days and gives 27.
    EXPECT_EQ(DaysInMonth(2008, 1) - 1, 28);
    EXPECT_EQ(DaysInMonth(2100, 1) - 1, 27);
    EXPECT_EQ(DaysInMonth(2000, 1) - 1, 28);
    CElement* dt = t.E(kSceneDateTime);
    if (dt->Instances() >= 3) {
        dt->SetValueGuarded(0, 0, 8, kMaskAll, kOriginUser); // 2008
        dt->SetValueGuarded(1, 0, 1, kMaskAll, kOriginUser); // February
        // Instance 2 is the day, and its maximum follows the year in instance 0, counted from
        // 2000, and the month in instance 1.
        EXPECT_EQ(dt->GetIndParamMax(0, 2), 28);
        dt->SetValueGuarded(0, 0, 100, kMaskAll, kOriginUser);
        EXPECT_EQ(dt->GetIndParamMax(0, 2), 27);
    }
}

TEST_F(Handlers, UserLevelRightsRefuseUserEditsOnly)
{
    CElement* key = t.E(kUK_Input_On_Fad);
    for (uint32_t c = 0; c < key->Instances(); ++c)
        key->StoreRaw(c, 0, c == 5 ? 0 : 1, 0);
    t.E(kUK_UserLevel)->StoreRaw(0, 0, 1, 0);
    CElement* fader = t.E(kInputFader);
    EXPECT_EQ(fader->SetValueGuarded(5, 0, 300, kMaskAll, kOriginUser), kMemAccessDenied);
    EXPECT_NE(fader->GetRawValue(5, 0), 300);
    EXPECT_EQ(fader->SetValueGuarded(4, 0, 300, kMaskAll, kOriginUser), 0);
    EXPECT_EQ(fader->SetValueGuarded(5, 0, 300, kMaskAll, kOriginInternal), 0);
    // Level 0 may change everything.
    t.E(kUK_UserLevel)->StoreRaw(0, 0, 0, 0);
    // 301 differs from the 300 stored just before, so this write is a real change and not a repeat
    // of the same value.
    EXPECT_EQ(fader->SetValueGuarded(5, 0, 301, kMaskAll, kOriginUser), 0);
    // A DCA assignment checks the DCA's instance of the key, not the channel's.
    CElement* dcaKey = t.E(kUK_DCA_Assign);
    for (uint32_t c = 0; c < dcaKey->Instances(); ++c)
        dcaKey->StoreRaw(c, 0, c == 3 ? 0 : 1, 0);
    t.E(kUK_UserLevel)->StoreRaw(0, 0, 1, 0);
    // The instance is the channel and the parameter is the DCA. Channel 2 to DCA 3 meets the 0 in
    // key instance 3, while channel 3 to DCA 2 passes, so mixing up the two indices would fail
    // both checks.
    EXPECT_EQ(t.E(kInputDCA)->SetValueGuarded(2, 3, 1, kMaskAll, kOriginUser), kMemAccessDenied);
    EXPECT_EQ(t.E(kInputDCA)->SetValueGuarded(3, 2, 1, kMaskAll, kOriginUser), 0);
}

// User-defined keys: the key's function and sub-mode bound the parameters
// after the sub-mode; a range that allows nothing holds its minimum and
// refuses the rest, in every width.
TEST_F(Handlers, UserKeyParametersFollowTheKeysFunctionAndSubMode)
{
    constexpr uint32_t kSubMode = 1, kSecond = 2, kThird = 3;
    constexpr int32_t kPageCodeOverview = 0x4D564557; // "MVEW"
    constexpr int32_t kStaticU8 = 255, kStaticU32 = 2147483647;
    // A row gives the key's state, the bounds expected for one parameter, and one write with its
    // return code and stored value. A write outside usable bounds is pulled to the nearer one and
    // returns kMemOK: 301 against a maximum of 300 stores 300.
    struct Case {
        int32_t function, subMode;
        uint32_t parameter;
        int32_t minimum, maximum, write;
        int rc;
        int32_t stored;
    } cases[] = {
        // PAGE CHANGE / PAGE BOOKMARK: the sub-mode is kept as written, the page
        // code is the console's, the third parameter allows nothing.
        {11, 0, kSubMode, 0, kStaticU8, 0, kMemSameParam, 0},
        {11, 0, kSubMode, 0, kStaticU8, 1, kMemOK, 1},
        {11, 0, kSecond, 0, kStaticU32, kPageCodeOverview, kMemOK, kPageCodeOverview},
        {11, 0, kThird, 0, kRangeNothingAllowed, 5, kMemOutOfRange, 0},
        {11, 0, kThird, 0, kRangeNothingAllowed, 0, kMemSameParam, 0},
        // SELECTED CH ASSIGN of talkback, oscillator and monitor.
        {2, 1, kSubMode, 0, kStaticU8, 1, kMemSameParam, 1},
        {2, 1, kSubMode, 0, kStaticU8, 0, kMemOK, 0},
        {2, 1, kSecond, 0, kRangeNothingAllowed, 3, kMemOutOfRange, 0},
        {3, 1, kSecond, 0, kRangeNothingAllowed, 1, kMemOutOfRange, 0},
        {5, 1, kSecond, 0, kRangeNothingAllowed, 200, kMemOutOfRange, 0},
        {5, 1, kThird, 0, kRangeNothingAllowed, 7, kMemOutOfRange, 0},
        // Bounded second parameters.
        {1, 2, kSecond, 0, 300, 301, kMemOK, 300},
        {1, 2, kSecond, 0, 300, 150, kMemOK, 150},
        {2, 0, kSecond, 0, 1, 5, kMemOK, 1},
        {5, 2, kSecond, 1, 8, 0, kMemOK, 1},
        {5, 2, kSecond, 1, 8, 9, kMemOK, 8},
        {5, 2, kThird, 0, 8, 9, kMemOK, 8},
        {18, 1, kSecond, 0, 7, 9, kMemOK, 7},
        {18, 1, kSubMode, 0, kStaticU8, 9, kMemOK, 9},
        // Other functions keep the bounds of the types.
        {4, 0, kSecond, 0, kStaticU32, kPageCodeOverview, kMemOK, kPageCodeOverview},
        {8, 3, kSubMode, 0, kStaticU8, 7, kMemOK, 7},
    };
    for (uint32_t e : {kSetupUserDefine, kBackupUserDefineAdmin, kBackupUserDefineGuest}) {
        CElement* keys = t.E(e);
        for (const Case& c : cases) {
            const uint32_t key = 4;
            keys->StoreRaw(key, 0, c.function, 0);
            keys->StoreRaw(key, kSubMode, c.subMode, 0);
            // A row that tests the sub-mode starts from the value just stored: with function 2 and
            // sub-mode 1, writing 1 must return kMemSameParam, and clearing it here would turn
            // that into a change. Other parameters are cleared because all rows reuse the same
            // key.
            if (c.parameter != kSubMode)
                keys->StoreRaw(key, c.parameter, 0, 0);
            const std::string what = "element " + std::to_string(e) + " function " + std::to_string(c.function) +
                                     " sub-mode " + std::to_string(c.subMode) + " parameter " +
                                     std::to_string(c.parameter) + " write " + std::to_string(c.write);
            EXPECT_EQ(keys->GetIndParamMin(c.parameter, key), c.minimum) << what;
            EXPECT_EQ(keys->GetIndParamMax(c.parameter, key), c.maximum) << what;
            EXPECT_EQ(keys->SetValueGuarded(key, c.parameter, c.write, kMaskAll, kOriginUser), c.rc) << what;
            EXPECT_EQ(keys->GetRawValue(key, c.parameter), c.stored) << what;
            EXPECT_EQ(keys->GetValue(key, c.parameter), c.stored) << what;
        }
    }
}
