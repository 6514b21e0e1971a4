// The scene pre-recall's recall masks over the real model and scene library.
#include <gtest/gtest.h>

#include "console/library/mem_lib_base.h"
#include "console/logic/mem_related_proc.h"
#include "logic_fixture.h"

using namespace ElemIdx;

namespace {

// In both kinds of element, parameter 1 holds the mode, next to the switch in parameter 0.
constexpr uint32_t kFocusRecallMode = 1, kRecallSafeMode = 1;

// Stores the model's present state as the first user scene, changes the console's side, and runs
// ScenePreRecall to see which recall masks it sets. A set mask means the parameter keeps its
// present value when the scene is recalled. Recall-safe settings take effect from the console as
// it stands, while tests that need particular contents in the scene store it again before the
// call.
struct PreRecallTest : ::testing::Test {
    LogicModel m;
    uint32_t scene = 0;
    void SetUp() override
    {
        m.Put(kSceneFocusRecallMaster, 0, kFocusRecallMode, 0);
        CLibraryBase* scenes = m.model->Library(0);
        scene = scenes->FirstUserEntry();
        ASSERT_EQ(scenes->StoreEntry(0, 0, scene, kMaskAll, 0), 0);
        // Masks left from an earlier recall.
        m.E(kInputFader)->SetRecallMask(3, 0, true);
        // These masks must be gone after each pre-recall unless its own rules set them again, so
        // they show that old masks are cleared first.
        m.E(kMixOn)->SetRecallMask(2, 0, true);
    }
    int PreRecall(uint32_t entry)
    {
        RecallProcRec rec {0, 0, uint16_t(entry), 0, nullptr};
        return ScenePreRecall(m.El(), &rec, kMaskAll, 0, 1);
    }
    // Elements of memory area 0 with a recall-mask bit set, but those a stored scene never recalls.
    std::vector<uint32_t> MaskedElements() const
    {
        std::vector<uint32_t> masked;
        for (uint32_t e = 0; e < m.model->ElementCount(); ++e) {
            CElement* x = m.E(e);
            // The three elements named here are left out because a plain pre-recall still masks
            // parts of them, which would keep the list from ever being empty.
            if (x == nullptr || !x->HasStorage() || x->Area() != 0 || e == kSceneMuteMaster || e == kTallowHost ||
                e == kTallowSetup)
                continue;
            bool any = false;
            for (uint32_t c = 0; c < x->Instances() && !any; ++c)
                for (uint32_t p = 0; p < x->ParamCount() && !any; ++p)
                    any = x->GetRecallMask(c, p);
            if (any)
                masked.push_back(e);
        }
        return masked;
    }
};

TEST_F(PreRecallTest, NoFocusAndNoSafeRecallsEverything)
{
    EXPECT_EQ(PreRecall(scene), 0);
    EXPECT_TRUE(MaskedElements().empty());
    EXPECT_TRUE(m.E(kSceneMuteMaster)->GetRecallMask(0, 0));
    // Only part of this element is kept: parameter 2 is masked while parameter 0 is recalled.
    EXPECT_TRUE(m.E(kTallowSetup)->GetRecallMask(0, 2));
    EXPECT_FALSE(m.E(kTallowSetup)->GetRecallMask(0, 0));
}

TEST_F(PreRecallTest, AHeldSelKeyKeepsTheWholeStrip)
{
    // Holding the Sel key of input 3 acts on that strip alone, across its elements. Input 4 is
    // recalled, and the old mask on mix 2 is cleared.
    m.Put(kBackupSelPressIn, 3, 0, 1);
    EXPECT_EQ(PreRecall(scene), 0);
    for (uint32_t e : {kInputFader, kInputOn, kInputEQ, kInputDynamics1, kInputPan, kInputMute, kInputPhase})
        EXPECT_TRUE(m.E(e)->GetRecallMask(3, 0)) << e;
    EXPECT_TRUE(m.E(kInputEQ)->GetRecallMask(3, 10));
    EXPECT_FALSE(m.E(kInputFader)->GetRecallMask(4, 0));
    EXPECT_FALSE(m.E(kMixOn)->GetRecallMask(2, 0));
}

TEST_F(PreRecallTest, RecallSafeKeepsTheChosenGroupsOnly)
{
    constexpr int32_t kFaderGroup = 1 << 5;
    // Parameter 0 switches recall safe on for input 5 and parameter 1 says which groups of
    // settings it covers. Bit 5 covers the fader, so the equalizer of the same input is still
    // recalled.
    m.Put(kSetupRecallSafeIn, 5, 0, 1);
    m.Put(kSetupRecallSafeIn, 5, kRecallSafeMode, kFaderGroup);
    EXPECT_EQ(PreRecall(scene), 0);
    EXPECT_TRUE(m.E(kInputFader)->GetRecallMask(5, 0));
    EXPECT_FALSE(m.E(kInputEQ)->GetRecallMask(5, 10));
    EXPECT_FALSE(m.E(kInputFader)->GetRecallMask(6, 0));
}

TEST_F(PreRecallTest, FocusRecallsOnlyWhatItSelects)
{
    // Focus works the other way round from recall safe: what it selects is recalled and the rest
    // is masked. Mix 2 is selected, so mix 3 and the input faders keep their values.
    m.Put(kSceneFocusRecallMaster, 0, kFocusRecallMode, 32);
    m.Put(kSceneFocusRecallMix, 2, 0, 1);
    m.Put(kSceneFocusRecallMix, 2, kFocusRecallMode, 1);
    for (uint32_t c : {2u, 3u})
        m.Put(kMixPair, c, 0, 0); // paired mixes would keep their masks equal
    // Stored again so that the scene carries the focus settings made above.
    ASSERT_EQ(m.model->Library(0)->StoreEntry(0, 0, scene, kMaskAll, 0), 0);
    EXPECT_EQ(PreRecall(scene), 0);
    EXPECT_FALSE(m.E(kMixFader)->GetRecallMask(2, 0));
    EXPECT_TRUE(m.E(kMixFader)->GetRecallMask(3, 0));
    EXPECT_TRUE(m.E(kInputFader)->GetRecallMask(0, 0));
}

TEST_F(PreRecallTest, AnEarlyAnswerLeavesNoMaskBehind)
{
    // The call still answers 0, but it ends after clearing the old masks and before setting new
    // ones. Even the mask a normal run puts on kTallowSetup is absent.
    EXPECT_EQ(PreRecall(0xFFFF), 0); // user level 0
    EXPECT_TRUE(MaskedElements().empty());
    EXPECT_FALSE(m.E(kTallowSetup)->GetRecallMask(0, 2));
}

TEST_F(PreRecallTest, ASceneRecallLeavesTheSafeValuesAlone)
{
    constexpr int32_t kFaderGroup = 1 << 5;
    CLibraryBase* scenes = m.model->Library(0);
    m.Put(kInputFader, 5, 0, 100);
    m.Put(kInputFader, 6, 0, 100);
    // The scene holds 100 for both faders and the console is then moved to 900, so the result
    // tells which side won: input 5 keeps 900, input 6 goes back to 100.
    ASSERT_EQ(scenes->StoreEntry(0, 0, scene, kMaskAll, 0), 0);
    m.Put(kInputFader, 5, 0, 900);
    m.Put(kInputFader, 6, 0, 900);
    m.Put(kSetupRecallSafeIn, 5, 0, 1);
    m.Put(kSetupRecallSafeIn, 5, kRecallSafeMode, kFaderGroup);
    // This is the full recall, not just the pre-recall, so it checks that the masks are obeyed
    // when values are written.
    ASSERT_EQ(scenes->RecallEntry(0, 0, scene, kMaskAll, 0, 0), 0);
    EXPECT_EQ(m.Raw(kInputFader, 5, 0), 900);
    EXPECT_EQ(m.Raw(kInputFader, 6, 0), 100);
}

// The sends of every input to a pair of mixes keep equal masks: mix 4 keeps its
// sends (recall safe with the send bit), so its partner mix 5 keeps them too.
TEST_F(PreRecallTest, TheSendsToAPairOfMixesAreKeptTogether)
{
    constexpr int32_t kSendBit = 1 << 10;
    // Both mixes must be marked as paired, since the sharing of masks depends on it.
    for (uint32_t c : {4u, 5u})
        m.Put(kMixPair, c, 0, 1);
    m.Put(kSetupRecallSafeMix, 4, 0, 1);
    m.Put(kSetupRecallSafeMix, 4, kRecallSafeMode, kSendBit);
    ASSERT_EQ(m.model->Library(0)->StoreEntry(0, 0, scene, kMaskAll, 0), 0);
    EXPECT_EQ(PreRecall(scene), 0);
    // The names count mixes from 1, the indexes from 0: kMix5Level belongs to index 4. Three
    // parameters come first, then three for each mix with the level last, which gives 17, 20 and
    // 23.
    constexpr uint32_t kMix5Level = 3 + 3 * 4 + 2, kMix6Level = 3 + 3 * 5 + 2, kMix7Level = 3 + 3 * 6 + 2;
    ASSERT_TRUE(m.E(kInputToMix)->GetRecallMask(9, kMix5Level));
    EXPECT_TRUE(m.E(kInputToMix)->GetRecallMask(9, kMix6Level));
    EXPECT_FALSE(m.E(kInputToMix)->GetRecallMask(9, kMix7Level));
}

// Linked equalizers keep what one of them keeps.
TEST_F(PreRecallTest, LinkedEqualizersKeepTheirSettingsTogether)
{
    constexpr uint32_t kGEQLink = 1, kAGain = 10;
    // Equalizers 0 and 3 carry the same link number, 2. Only rack 0 is made recall safe, so a mask
    // on equalizer 3 can only come through the link, and equalizer 1 stays without one.
    for (uint32_t r : {0u, 3u})
        m.Put(kGEQ, r, kGEQLink, 2);
    m.Put(kSetupRecallSafeRack, 0, 0, 1);
    ASSERT_EQ(m.model->Library(0)->StoreEntry(0, 0, scene, kMaskAll, 0), 0);
    EXPECT_EQ(PreRecall(scene), 0);
    ASSERT_TRUE(m.E(kGEQ)->GetRecallMask(0, kAGain));
    EXPECT_TRUE(m.E(kGEQ)->GetRecallMask(3, kAGain));
    EXPECT_FALSE(m.E(kGEQ)->GetRecallMask(1, kAGain));
}

// Without the output patch safe, a patch from or to the output of a recall-safe
// mix is kept.
TEST_F(PreRecallTest, ThePatchesOfARecallSafeMixOutputAreKept)
{
    // As a patch source, mix 3 has the number 3, while its recall-safe entry has index 2.
    constexpr int32_t kMix3 = 3, kPatchBit = 1 << 2;
    CLibraryBase* scenes = m.model->Library(0);
    m.Put(kSetupRecallSafeMix, 2, 0, 1);
    m.Put(kSetupRecallSafeMix, 2, kRecallSafeMode, kPatchBit);
    // Output 5 has mix 3 in the scene and on the console, output 6 in the scene only. Either is
    // enough to keep the patch, so output 6 stays unpatched. Output 7 carries mix 4, which is not
    // safe, and is recalled.
    m.Put(kPatchOutOmniOutSrc, 5, 0, kMix3);
    m.Put(kPatchOutOmniOutSrc, 6, 0, kMix3);
    ASSERT_EQ(scenes->StoreEntry(0, 0, scene, kMaskAll, 0), 0);
    m.Put(kPatchOutOmniOutSrc, 6, 0, 0); // the scene patches mix 3 here, the console does not
    m.Put(kPatchOutOmniOutSrc, 7, 0, kMix3 + 1);
    EXPECT_EQ(PreRecall(scene), 0);
    EXPECT_TRUE(m.E(kPatchOutOmniOutSrc)->GetRecallMask(5, 0));
    EXPECT_TRUE(m.E(kPatchOutOmniOutSrc)->GetRecallMask(6, 0));
    EXPECT_FALSE(m.E(kPatchOutOmniOutSrc)->GetRecallMask(7, 0));
}

// A follow-pan switch that the recall changes takes the pan's mask into the send pans.
TEST_F(PreRecallTest, ARecalledFollowPanTakesThePansMaskIntoTheSendPans)
{
    constexpr uint32_t kFollowPan = 2;
    constexpr int32_t kPanBit = 1 << 7;
    CLibraryBase* scenes = m.model->Library(0);
    m.Put(kSetupRecallSafeIn, 7, 0, 1);
    m.Put(kSetupRecallSafeIn, 7, kRecallSafeMode, kPanBit);
    m.Put(kInputToMix, 7, kFollowPan, 1);
    ASSERT_EQ(scenes->StoreEntry(0, 0, scene, kMaskAll, 0), 0);
    // Turned off after the scene was stored with it on, so the recall would change the switch.
    m.Put(kInputToMix, 7, kFollowPan, 0);
    EXPECT_EQ(PreRecall(scene), 0);
    ASSERT_TRUE(m.E(kInputPan)->GetRecallMask(7, 1));
    // The switch itself is recalled. Its send pans would then follow an input pan that is kept, so
    // they are kept with it.
    EXPECT_FALSE(m.E(kInputToMix)->GetRecallMask(7, kFollowPan));
    EXPECT_TRUE(m.E(kInputToMixPan)->GetRecallMask(7, 0));
    EXPECT_TRUE(m.E(kInputToMixPan)->GetRecallMask(7, 7));
}

} // namespace
