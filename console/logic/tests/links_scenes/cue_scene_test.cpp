// Cue, monitor, scene, setup and time-code procedures through the model's set.
#include <gtest/gtest.h>

#include <vector>

#include "console/logic/mem_proc_cue_solo.h"
#include "logic_fixture.h"

using namespace ElemIdx;

namespace {

// Checks the values that the model derives when a single one is written. A test places its
// starting state with Put, makes the write under test with Set, which runs the procedure, and
// reads the outcome with Raw. The table-driven tests build a new model for each case, so that
// values derived in one cannot leak into the next. The cue tests instead make several writes in a
// row, because cues depend on what was cued before.
constexpr uint32_t kCueLast = 2, kCueActive = 4, kClearCue = 14;
constexpr uint32_t kIndicatorInput = 2, kIndicatorMix = 3;

// The framework builds a new fixture for each test, so no cue survives from one to the next.
struct CueTest : ::testing::Test {
    LogicModel m;
    int Cue(uint32_t element, uint32_t channel, int32_t on) { return m.Set(element, channel, 0, on); }
    int32_t On(uint32_t element, uint32_t channel) const { return m.Raw(element, channel, 0); }
    int32_t Indicator(uint32_t channel) const { return m.Raw(kBackupIndicator, channel, 0); }
};

TEST_F(CueTest, AnInputCueSavesAndRestoresTheMixCues)
{
    Cue(kSetupCueMix, 2, 1);
    Cue(kSetupCueMix, 5, 1);
    // The active field tells which group of cues is in force: 6 for mixes, 4 for inputs.
    EXPECT_EQ(m.Raw(kSetupCue, 0, kCueActive), 6);
    EXPECT_EQ(Indicator(kIndicatorMix), 1);
    Cue(kSetupCueInput, 7, 1);
    EXPECT_EQ(m.Raw(kSetupCue, 0, kCueActive), 4);
    EXPECT_EQ(On(kSetupCueMix, 2), 0);
    EXPECT_EQ(On(kSetupCueMix, 5), 0);
    EXPECT_EQ(On(kSetupCueInput, 7), 1);
    EXPECT_EQ(Indicator(kIndicatorInput), 1);
    EXPECT_EQ(Indicator(kIndicatorMix), 0);
    // The displaced group is remembered here, which is how releasing the last input cue finds its
    // way back to the mixes. It returns to 0 once they are restored.
    EXPECT_EQ(m.Raw(kSetupCueStack, 0, 0), 6);
    Cue(kSetupCueInput, 7, 0);
    EXPECT_EQ(m.Raw(kSetupCue, 0, kCueActive), 6);
    EXPECT_EQ(On(kSetupCueMix, 2), 1);
    EXPECT_EQ(On(kSetupCueMix, 5), 1);
    EXPECT_EQ(On(kSetupCueInput, 7), 0);
    EXPECT_EQ(Indicator(kIndicatorInput), 0);
    EXPECT_EQ(Indicator(kIndicatorMix), 1);
    EXPECT_EQ(m.Raw(kSetupCueStack, 0, 0), 0);
}

TEST_F(CueTest, LastCueModeCuesThePartnerToo)
{
    // In this mode a new cue replaces the earlier ones, across mixes and inputs alike. The pair
    // mark is set on both channels, and the partner counts as part of the new cue, so it is not
    // switched off.
    m.Put(kSetupCue, 0, kCueLast, 1);
    m.Put(kInputPair, 10, 0, 1);
    m.Put(kInputPair, 11, 0, 1);
    Cue(kSetupCueMix, 3, 1);
    Cue(kSetupCueInput, 2, 1);
    Cue(kSetupCueInput, 10, 1);
    EXPECT_EQ(On(kSetupCueMix, 3), 0);
    EXPECT_EQ(On(kSetupCueInput, 2), 0);
    EXPECT_EQ(On(kSetupCueInput, 10), 1);
    EXPECT_EQ(On(kSetupCueInput, 11), 1);
}

TEST_F(CueTest, ClearingSwitchesEverythingOffAndKeepsNoCommand)
{
    Cue(kSetupCueMix, 1, 1);
    Cue(kSetupCueExternal, 0, 1);
    EXPECT_EQ(Indicator(9), 1);
    EXPECT_EQ(m.Set(kSetupCue, 0, kClearCue, 1), 0);
    // The command succeeds but reads back as 0, so the same write can be given again.
    EXPECT_EQ(m.Raw(kSetupCue, 0, kClearCue), 0);
    EXPECT_EQ(m.Raw(kSetupCue, 0, kCueActive), 0);
    EXPECT_EQ(On(kSetupCueMix, 1), 0);
    EXPECT_EQ(On(kSetupCueExternal, 0), 0);
    for (uint32_t i = 2; i <= 9; ++i)
        EXPECT_EQ(Indicator(i), 0) << i;
}

TEST_F(CueTest, SoloBusesKeepOneOn)
{
    constexpr uint32_t kMonitorBusSolo = 41, kMonitorBusOnBK = 3;
    m.Put(kSceneSurroundMode, 0, 0, 1); // four buses
    m.Set(kSetupSurrMonitor, 0, kMonitorBusSolo, 1);
    for (uint32_t b = 0; b < 4; ++b)
        EXPECT_EQ(m.Raw(kSetupSurrMoniBus, b, kMonitorBusOnBK), 1) << b;
    // Writing the value already stored must not count as a new solo, or the other three buses
    // would go off.
    m.Set(kSetupSurrMoniBus, 2, kMonitorBusOnBK, 1); // already on: no change
    // With several buses on, switching one off is taken as choosing it: bus 1 is written 0 and
    // ends up as the only one at 1.
    m.Set(kSetupSurrMoniBus, 1, kMonitorBusOnBK, 0); // several on: bus 1 stays on alone
    for (uint32_t b = 0; b < 4; ++b)
        EXPECT_EQ(m.Raw(kSetupSurrMoniBus, b, kMonitorBusOnBK), b == 1 ? 1 : 0) << b;
    m.Set(kSetupSurrMoniBus, 3, kMonitorBusOnBK, 1); // another one on: the others off
    for (uint32_t b = 0; b < 4; ++b)
        EXPECT_EQ(m.Raw(kSetupSurrMoniBus, b, kMonitorBusOnBK), b == 3 ? 1 : 0) << b;
    // Switching off the last bus would leave silence, so the solo is dropped and all four come
    // back.
    m.Set(kSetupSurrMoniBus, 3, kMonitorBusOnBK, 0); // the only one off: all on
    for (uint32_t b = 0; b < 4; ++b)
        EXPECT_EQ(m.Raw(kSetupSurrMoniBus, b, kMonitorBusOnBK), 1) << b;
}

TEST(SceneSetup, TheDateClampsTheDay)
{
    // Months and days count from zero: month 1 is February, and day 28 is the 29th. Years 0 and 4
    // are leap years while 100 is not, as with 2000, 2004 and 2100. A day that fits the new month
    // stays, as 20 does.
    const struct {
        int32_t year, storedDay;
        int32_t month;
        int32_t day;
    } cases[] = {{4, 30, 1, 28}, {5, 30, 1, 27}, {100, 30, 1, 27}, {0, 30, 1, 28},
                 {5, 30, 3, 29}, {5, 20, 1, 20}, {5, 30, 0, 30}};
    for (const auto& c : cases) {
        LogicModel m;
        m.Put(kSceneDateTime, 0, 0, c.year);
        m.Put(kSceneDateTime, 2, 0, c.storedDay);
        // December accepts day 30, so the starting date is valid and the write of the month is a
        // real change.
        m.Put(kSceneDateTime, 1, 0, 11);
        m.Set(kSceneDateTime, 1, 0, c.month);
        EXPECT_EQ(m.Raw(kSceneDateTime, 2, 0), c.day) << c.year << " " << c.month;
    }
}

TEST(SceneSetup, TimeCodeFramesStayBelowTheRate)
{
    constexpr uint32_t kFrameRate = 5, kOffset = 6, kStart = 7;
    // The highest frame depends on the rate: 24 for rate 4, 23 for rate 5, 29 for rate 0 and 28
    // for rate 2. A frame already within the limit is kept.
    const struct {
        int32_t rate;
        int32_t frame;
        int32_t limited;
    } cases[] = {{4, 27, 24}, {4, 25, 24}, {4, 24, 24}, {5, 24, 23}, {0, 29, 29}, {0, 30, 29}, {2, 29, 28}};
    for (const auto& c : cases) {
        LogicModel m;
        // The offset holds another field above the frame, and only the low byte may be limited:
        // 0x031B becomes 0x0318 at rate 4.
        m.Put(kSetupTCEventParams, 0, kOffset, 0x0300 | c.frame);
        m.Put(kSetupTCEventParams, 0, kStart, c.frame);
        // The stored rate is made to differ from the one written next, so that the write is a
        // change.
        m.Put(kSetupTCEventParams, 0, kFrameRate, c.rate == 1 ? 0 : 1);
        m.Set(kSetupTCEventParams, 0, kFrameRate, c.rate);
        EXPECT_EQ(m.Raw(kSetupTCEventParams, 0, kOffset), 0x0300 | c.limited) << c.rate << " " << c.frame;
        EXPECT_EQ(m.Raw(kSetupTCEventParams, 0, kStart), c.limited);
    }
}

TEST(SceneSetup, FocusMasterOffSwitchesEveryFocusOn)
{
    LogicModel m;
    m.Put(kSceneFocusRecallMaster, 0, 1, 5);
    m.Set(kSceneFocusRecallMaster, 0, 1, 0);
    for (uint32_t e : {kSceneFocusRecallHA, kSceneFocusRecallIn, kSceneFocusRecallMix, kSceneFocusRecallMatrix,
                       kSceneFocusRecallStereo, kSceneFocusRecallRack, kSceneFocusRecallDCAAll,
                       kSceneFocusRecallInputPatch, kSceneFocusRecallOutputPatch})
        for (uint32_t c = 0; c < m.E(e)->Instances(); ++c)
            ASSERT_EQ(m.Raw(e, c, 0), 1) << e << " " << c;
    for (uint32_t e : {kSceneFocusRecallIn, kSceneFocusRecallMix, kSceneFocusRecallMatrix, kSceneFocusRecallStereo})
        EXPECT_EQ(m.Raw(e, 0, 1), 1) << e;
    // The single DCA focus stays off although the one for all DCAs goes on.
    EXPECT_EQ(m.Raw(kSceneFocusRecallDCA, 0, 0), 0);
}

TEST(SceneSetup, SafeAllAndSafeDCAExcludeEachOther)
{
    LogicModel m;
    m.Put(kSetupRecallSafeDCA, 3, 0, 1);
    // The exclusion is tried in both directions on the same channel, since each of the two
    // elements must clear the other.
    m.Set(kSetupRecallSafeDCAAll, 3, 0, 1);
    EXPECT_EQ(m.Raw(kSetupRecallSafeDCA, 3, 0), 0);
    m.Set(kSetupRecallSafeDCA, 3, 0, 1);
    EXPECT_EQ(m.Raw(kSetupRecallSafeDCAAll, 3, 0), 0);
}

TEST(SceneSetup, APortInUseIsTakenFromTheHostApplication)
{
    LogicModel m;
    m.Put(kSetupVandralPort, 0, 0, 2);
    m.Put(kSetupVandralPort, 0, 1, 3);
    m.Put(kSetupMIDIRx, 0, 0, 2);
    // A port is named by two numbers, and both must match before the host application loses it:
    // 2/4 leaves its 2/3 alone, while 2/3 resets both of its numbers to 0.
    m.Set(kSetupMIDIRx, 0, 1, 4); // another port: kept
    EXPECT_EQ(m.Raw(kSetupVandralPort, 0, 0), 2);
    m.Set(kSetupMIDIRx, 0, 1, 3);
    EXPECT_EQ(m.Raw(kSetupVandralPort, 0, 0), 0);
    EXPECT_EQ(m.Raw(kSetupVandralPort, 0, 1), 0);
    EXPECT_EQ(m.Raw(kSetupMIDIRx, 0, 1), 3);
}

} // namespace

namespace {

TEST(TalkbackDimmer, ChannelZeroIsTheOrOfTheOthers)
{
    LogicModel m;
    m.Set(kSetupTalkbackDimmer, 2, 0, 1);
    m.Set(kSetupTalkbackDimmer, 3, 0, 1);
    EXPECT_EQ(m.Raw(kSetupTalkbackDimmer, 0, 0), 1);
    // Channel 3 still holds the common flag up, so it must be worked out from all the channels and
    // not copied from the last write.
    m.Set(kSetupTalkbackDimmer, 2, 0, 0);
    EXPECT_EQ(m.Raw(kSetupTalkbackDimmer, 0, 0), 1);
    m.Set(kSetupTalkbackDimmer, 3, 0, 0);
    EXPECT_EQ(m.Raw(kSetupTalkbackDimmer, 0, 0), 0);
}

TEST(CueFlag, IsDownAfterAFaderCueRelease)
{
    constexpr uint32_t kFaderCueRelease = 13;
    LogicModel m;
    m.Put(kSetupCue, 0, kFaderCueRelease, 1);
    m.Put(kMixFader, 4, 0, 600);
    m.Set(kSetupCueMix, 4, 0, 1);
    m.Set(kSetupCueInput, 1, 0, 1);
    m.Set(kSetupCueInput, 1, 0, 0); // the mix cue comes back and is released: its fader is up
    EXPECT_EQ(m.Raw(kSetupCueMix, 4, 0), 0);
    // Releasing the input cue brings back the mix cue, which is then released in turn. The running
    // flag has to be down after this nested path as well.
    EXPECT_FALSE(CueProcedureRunning());
}

} // namespace

namespace {

// One write and what the procedure derives from it.
struct Put3 {
    uint32_t element, channel, parameter;
    int32_t value;
};
// The values in before are placed without running procedures, then the one write is made. Only
// what is listed in after is checked, so the written value itself is covered only where it is
// listed.
struct ProcCase {
    const char* what;
    std::vector<Put3> before;
    Put3 write;
    int result;
    std::vector<Put3> after;
};

TEST(SceneSetup, DerivedValues)
{
    constexpr uint32_t kMonitorStereoA = 1, kMonitorStereoB = 2, kMonitorStereoLCR = 3, kMonitorLevel = 13;
    constexpr uint32_t kDefineL = 4, kDefineR = 5, kDelayTime = 2, kGPIFunc = 1, kGPIParam = 2;
    constexpr uint32_t kFadeTimeMaster = 3, kFadeTime = 2, kOscForm = 1, kOscLevel1 = 2, kOscLevel2 = 3;
    // Define sources fall into ranges that cannot be mixed between left and right: 3 beside 14
    // clears the right side, while 3 beside 5 leaves it. In the paste tables, mixes start at 18 in
    // the input filter and matrices at 16 in the output selection, so 18 + 4 is mix 4.
    const ProcCase cases[] = {
        {"stereo B switches A and LCR off",
         {{kSetupMonitor, 0, kMonitorStereoA, 1}, {kSetupMonitor, 0, kMonitorStereoLCR, 1}},
         {kSetupMonitor, 0, kMonitorStereoB, 1},
         0,
         {{kSetupMonitor, 0, kMonitorStereoA, 0}, {kSetupMonitor, 0, kMonitorStereoLCR, 0}}},
        {"a define source of the other range clears the other side",
         {{kSetupMonitor, 0, kDefineR, 14}},
         {kSetupMonitor, 0, kDefineL, 3},
         0,
         {{kSetupMonitor, 0, kDefineR, 0}}},
        {"a define source of the same range stays",
         {{kSetupMonitor, 0, kDefineR, 5}},
         {kSetupMonitor, 0, kDefineL, 3},
         0,
         {{kSetupMonitor, 0, kDefineR, 5}}},
        {"the monitor level is stored by the procedure",
         {},
         {kSetupMonitor, 0, kMonitorLevel, 7},
         -4,
         {{kSetupMonitor, 0, kMonitorLevel, 7}}},
        {"the delays follow each other",
         {},
         {kSetupMonitorDelay, 0, kDelayTime, 20},
         0,
         {{kSetupCueDelay, 0, kDelayTime, 20}}},
        {"a new GPI function clears its parameter",
         {{kSetupGPIInput, 3, kGPIParam, 4}},
         {kSetupGPIInput, 3, kGPIFunc, 2},
         0,
         {{kSetupGPIInput, 3, kGPIParam, 0}}},
        {"the exclude trigger is momentary",
         {},
         {kBackupExcludeTrigger, 0, 0, 1},
         0,
         {{kBackupExcludeTrigger, 0, 0, 0}}},
        {"the fade time master reaches every fade time",
         {},
         {kSceneFadeTimeEnable, 0, kFadeTimeMaster, 35},
         0,
         {{kInputFadeTime, 55, kFadeTime, 35}, {kDCAFadeTime, 7, kFadeTime, 35}, {kStereoFadeTime, 2, kFadeTime, 35}}},
        {"an oscillator form copies the first level",
         {{kSetupOscSetting, 0, kOscLevel1, 11}},
         {kSetupOscSetting, 0, kOscForm, 1},
         0,
         {{kSetupOscSetting, 0, kOscLevel2, 11}}},
        {"all in the paste filter clears the groups",
         {{kSetupPasteFilterIn, 0, 0, 0}, {kSetupPasteFilterIn, 3, 0, 1}, {kSetupPasteFilterIn, 16, 0, 1}},
         {kSetupPasteFilterIn, 0, 0, 1},
         0,
         {{kSetupPasteFilterIn, 3, 0, 0}, {kSetupPasteFilterIn, 16, 0, 0}}},
        {"a group in the paste filter clears all",
         {{kSetupGlobalPasteFilterOut, 0, 0, 1}},
         {kSetupGlobalPasteFilterOut, 7, 0, 1},
         0,
         {{kSetupGlobalPasteFilterOut, 0, 0, 0}}},
        {"a paired mix in the paste filter takes its partner",
         {{kMixPair, 4, 0, 1}, {kMixPair, 5, 0, 1}},
         {kSetupPasteFilterIn, 18 + 4, 0, 1},
         0,
         {{kSetupPasteFilterIn, 18 + 5, 0, 1}}},
        {"a paired matrix in the global paste selection takes its partner",
         {{kMatrixPair, 2, 0, 1}, {kMatrixPair, 3, 0, 1}},
         {kSetupGlobalPasteChSelOut, 16 + 3, 0, 1},
         0,
         {{kSetupGlobalPasteChSelOut, 16 + 2, 0, 1}}},
    };
    for (const ProcCase& c : cases) {
        SCOPED_TRACE(c.what);
        LogicModel m;
        for (const Put3& p : c.before)
            m.Put(p.element, p.channel, p.parameter, p.value);
        // The result is part of the contract: the monitor level answers -4 although its value is
        // stored, so a caller cannot take every nonzero result as a lost write.
        EXPECT_EQ(m.Set(c.write.element, c.write.channel, c.write.parameter, c.write.value), c.result);
        for (const Put3& p : c.after)
            EXPECT_EQ(m.Raw(p.element, p.channel, p.parameter), p.value) << p.element << " " << p.channel;
    }
}

} // namespace
