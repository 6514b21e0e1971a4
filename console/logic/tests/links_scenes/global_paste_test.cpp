// Global paste into a stored scene over the real model and scene library.
#include <gtest/gtest.h>

#include <vector>

#include "console/library/mem_lib_base.h"
#include "console/logic/mem_global_paste.h"
#include "logic_fixture.h"

using namespace ElemIdx;

namespace {

constexpr uint32_t kFaderFilter = 6;

struct GlobalPasteTest : ::testing::Test {
    LogicModel m;
    CLibraryBase* scenes = nullptr;
    CGlobalPaste* paste = nullptr;
    uint32_t scene = 0;
    void SetUp() override
    {
        scenes = m.model->Library(0);
        paste = m.model->GlobalPaste();
        ASSERT_NE(paste, nullptr);
        scene = scenes->FirstUserEntry();
        ASSERT_EQ(scenes->StoreEntry(0, 0, scene, kMaskAll, 0), 0);
    }
    int32_t InScene(uint32_t e, uint32_t c, uint32_t p)
    {
        int32_t v = 0;
        EXPECT_EQ(scenes->ReadEntryParam(scene, e, p, c, &v), 0);
        return v;
    }
};

TEST_F(GlobalPasteTest, PastesTheSelectedGroupOfTheSelectedChannels)
{
    const int32_t eq = InScene(kInputEQ, 2, 10);
    const int32_t untouched = InScene(kInputFader, 3, 0);
    m.Put(kInputFader, 2, 0, 700);
    m.Put(kInputFader, 3, 0, 701);
    m.Put(kInputEQ, 2, 10, eq + 10);
    m.Put(kSetupGlobalPasteChSelIn, 2, 0, 1);
    m.Put(kSetupGlobalPasteChSelIn, 3, 0, 0);
    m.Put(kSetupGlobalPasteFilterIn, 0, 0, 0);
    m.Put(kSetupGlobalPasteFilterIn, kFaderFilter, 0, 1);
    ASSERT_EQ(paste->Capture(kMaskAll, 0), 0);
    EXPECT_EQ(paste->PasteToScene(0, scene, kMaskAll, 0), 0);
    EXPECT_EQ(InScene(kInputFader, 2, 0), 700);
    EXPECT_EQ(InScene(kInputFader, 3, 0), untouched);
    EXPECT_EQ(InScene(kInputEQ, 2, 10), eq);
    EXPECT_EQ(m.Raw(kInputFader, 2, 0), 700); // the current memory is the model's own again
    EXPECT_TRUE(scenes->IsEntryValid(scene));
}

TEST_F(GlobalPasteTest, RefusesWhatCannotBePasted)
{
    EXPECT_EQ(paste->PasteToScene(0, scene, kMaskAll, 0), -3); // nothing captured
    ASSERT_EQ(paste->Capture(kMaskAll, 0), 0);
    const struct {
        uint32_t kind, scene;
        int result;
    } cases[] = {
        {4, scene, -1}, // no filter for kind 4
        {5, scene, -1},
        {0, 0, -5}, // the preset
        {0, scenes->UserEntryCount(), -1},
        {0, scene + 1, -3}, // no data
    };
    for (const auto& c : cases)
        EXPECT_EQ(paste->PasteToScene(c.kind, c.scene, kMaskAll, 0), c.result) << c.kind << " " << c.scene;
    EXPECT_EQ(paste->PasteToScene(3, scene, kMaskAll, 0), 0);
}

// A paste into the current scene: the recall undo no longer applies, the
// current scene is announced again, and the entry's checksum holds.
TEST_F(GlobalPasteTest, APasteIntoTheCurrentSceneFinishesTheEntry)
{
    m.Put(kSetupGlobalPasteFilterIn, kFaderFilter, 0, 1);
    m.Put(kSetupGlobalPasteChSelIn, 2, 0, 1);
    ASSERT_EQ(scenes->RecallEntry(0, 0, scene, kMaskAll, 0, 0), 0);
    ASSERT_EQ(m.Raw(kBackupLibrary, 0, kLibNow), int32_t(scene));
    ASSERT_NE(scenes->UndoStatus() & 2, 0u) << "the recall can be undone";
    m.E(kBackupLibrary)->ClearAllChanges(kMaskAll);
    ASSERT_EQ(m.Set(kInputFader, 2, 0, 700), 0);
    ASSERT_EQ(paste->Capture(kMaskAll, 0), 0);
    ASSERT_EQ(paste->PasteToScene(0, scene, kMaskAll, 0), 0);
    EXPECT_EQ(InScene(kInputFader, 2, 0), 700);
    EXPECT_EQ(scenes->UndoStatus() & 2, 0u) << "the recall undo is gone";
    EXPECT_TRUE(m.E(kBackupLibrary)->IsChanged(0, kLibNow, kMaskAll, false)) << "the current scene is read again";
    uint8_t* data = nullptr;
    ASSERT_EQ(scenes->EntryDataPointer(scene, &data), 0);
    EXPECT_TRUE(scenes->CheckBlock(data));

    // A scene that is not the current one: the current scene is not announced.
    const uint32_t other = scene + 1;
    ASSERT_EQ(scenes->StoreEntry(0, 0, other, kMaskAll, 0), 0);
    ASSERT_EQ(scenes->RecallEntry(0, 0, scene, kMaskAll, 0, 0), 0);
    m.E(kBackupLibrary)->ClearAllChanges(kMaskAll);
    ASSERT_EQ(paste->PasteToScene(0, other, kMaskAll, 0), 0);
    EXPECT_FALSE(m.E(kBackupLibrary)->IsChanged(0, kLibNow, kMaskAll, false));

    // A protected scene takes no paste.
    ASSERT_EQ(scenes->SetEntryProtect(other, true, kMaskAll, 0), 0);
    EXPECT_EQ(paste->PasteToScene(0, other, kMaskAll, 0), -11);
}

TEST_F(GlobalPasteTest, CarriesTheHeadAmpOfAPastedInput)
{
    constexpr uint32_t kHeadAmpFilter = 16, kHAGain = 1;
    m.Put(kPatchInInput, 2, 0, 4); // input 3 hears the console's own head amp 4
    ASSERT_EQ(scenes->StoreEntry(0, 0, scene, kMaskAll, 0), 0);
    const int32_t stored = InScene(kInputHA, 3, kHAGain);
    m.Put(kInputHA, 3, kHAGain, stored + 6);
    m.Put(kSetupGlobalPasteChSelIn, 2, 0, 1);
    m.Put(kSetupGlobalPasteFilterIn, 0, 0, 0);
    m.Put(kSetupGlobalPasteFilterIn, kHeadAmpFilter, 0, 1);
    ASSERT_EQ(paste->Capture(kMaskAll, 0), 0);
    EXPECT_EQ(paste->PasteToScene(0, scene, kMaskAll, 0), 0);
    EXPECT_EQ(InScene(kInputHA, 3, kHAGain), stored + 6);
    m.Put(kSetupGlobalPasteChSelIn, 2, 0, 0);
    m.Put(kInputHA, 3, kHAGain, stored + 12);
    ASSERT_EQ(paste->Capture(kMaskAll, 0), 0);
    EXPECT_EQ(paste->PasteToScene(0, scene, kMaskAll, 0), 0);
    EXPECT_EQ(InScene(kInputHA, 3, kHAGain), stored + 6);
}

// Each kind's filter decides, element by element, which captured values reach the scene.
TEST_F(GlobalPasteTest, EachKindsFiltersChooseTheValuesThatArePasted)
{
    constexpr uint32_t kAll = 0, kEqFilter = 2, kSendFilter = 15, kFirstMixSendFilter = 18;
    constexpr uint32_t kMix3Level = 11, kMix3 = 2, kFixedBus = 2, kEffectParam1 = 11;
    struct Setting {
        uint32_t element, instance;
    };
    const struct Case {
        const char* what;
        uint32_t kind;
        std::vector<Setting> on; // settings switched on, everything else of the global paste off
        uint32_t element, channel, parameter;
        bool pasted;
        int32_t mix3BusType = 0;
    } cases[] = {
        {"fader group, channel selected",
         0,
         {{kSetupGlobalPasteFilterIn, kFaderFilter}, {kSetupGlobalPasteChSelIn, 2}},
         kInputFader,
         2,
         0,
         true},
        {"fader group, channel not selected", 0, {{kSetupGlobalPasteFilterIn, kFaderFilter}}, kInputFader, 2, 0, false},
        {"fader group leaves the EQ",
         0,
         {{kSetupGlobalPasteFilterIn, kFaderFilter}, {kSetupGlobalPasteChSelIn, 2}},
         kInputEQ,
         2,
         10,
         false},
        {"EQ group", 0, {{kSetupGlobalPasteFilterIn, kEqFilter}, {kSetupGlobalPasteChSelIn, 2}}, kInputEQ, 2, 10, true},
        {"all, but never a pair",
         0,
         {{kSetupGlobalPasteFilterIn, kAll}, {kSetupGlobalPasteChSelIn, 2}},
         kInputPair,
         2,
         0,
         false},
        {"the send to a selected mix",
         0,
         {{kSetupGlobalPasteFilterIn, kSendFilter},
          {kSetupGlobalPasteFilterIn, kFirstMixSendFilter + kMix3},
          {kSetupGlobalPasteChSelIn, 2}},
         kInputToMix,
         2,
         kMix3Level,
         true},
        {"the send to a mix not selected",
         0,
         {{kSetupGlobalPasteFilterIn, kSendFilter}, {kSetupGlobalPasteChSelIn, 2}},
         kInputToMix,
         2,
         kMix3Level,
         false},
        {"no send to a fixed bus, even with all",
         0,
         {{kSetupGlobalPasteFilterIn, kAll}, {kSetupGlobalPasteChSelIn, 2}},
         kInputToMix,
         2,
         kMix3Level,
         false,
         kFixedBus},
        {"inputs leave the mixes",
         0,
         {{kSetupGlobalPasteFilterIn, kAll}, {kSetupGlobalPasteChSelIn, 2}},
         kMixFader,
         2,
         0,
         false},
        {"a selected mix's fader",
         1,
         {{kSetupGlobalPasteFilterOut, kFaderFilter}, {kSetupGlobalPasteChSelOut, 2}},
         kMixFader,
         2,
         0,
         true},
        {"a mix not selected", 1, {{kSetupGlobalPasteFilterOut, kFaderFilter}}, kMixFader, 2, 0, false},
        {"a selected rack's effect", 2, {{kSetupGlobalPasteChSelOthers, 1}}, kEffect, 1, kEffectParam1, true},
        {"a rack not selected", 2, {{kSetupGlobalPasteChSelOthers, 2}}, kEffect, 1, kEffectParam1, false},
        {"a selected input's patch", 3, {{kSetupGlobalPasteChSelIn, 2}}, kPatchInInput, 2, 0, true},
        {"an input's patch not selected", 3, {{kSetupGlobalPasteChSelIn, 3}}, kPatchInInput, 2, 0, false},
        {"patching leaves the faders", 3, {{kSetupGlobalPasteChSelIn, 2}}, kInputFader, 2, 0, false},
    };
    const uint32_t settings[] = {kSetupGlobalPasteFilterIn, kSetupGlobalPasteFilterOut, kSetupGlobalPasteChSelIn,
                                 kSetupGlobalPasteChSelOut, kSetupGlobalPasteChSelOthers};
    for (const Case& c : cases) {
        for (uint32_t e : settings)
            for (uint32_t i = 0; i < m.E(e)->Instances(); ++i)
                m.Put(e, i, 0, 0);
        for (const Setting& on : c.on)
            m.Put(on.element, on.instance, 0, 1);
        m.Put(kMixBusType, kMix3, 0, c.mix3BusType);
        const int32_t stored = InScene(c.element, c.channel, c.parameter);
        const int32_t changed =
            stored < m.E(c.element)->GetIndParamMax(c.parameter, c.channel) ? stored + 1 : stored - 1;
        m.Put(c.element, c.channel, c.parameter, changed);
        ASSERT_EQ(m.Raw(c.element, c.channel, c.parameter), changed) << c.what;
        ASSERT_EQ(paste->Capture(kMaskAll, 0), 0);
        ASSERT_EQ(paste->PasteToScene(c.kind, scene, kMaskAll, 0), 0) << c.what;
        EXPECT_EQ(InScene(c.element, c.channel, c.parameter), c.pasted ? changed : stored) << c.what;
        m.Put(c.element, c.channel, c.parameter, stored);
        ASSERT_EQ(scenes->StoreEntry(0, 0, scene, kMaskAll, 0), 0);
    }
}

// The paste recalls through the scene collection with the kind's filter and
// then gives the collection its own filter back and the model its own buffer.
TEST_F(GlobalPasteTest, APasteGivesTheSceneCollectionBackItsFilterAndTheModelItsBuffer)
{
    m.Put(kInputFader, 2, 0, 700);
    m.Put(kSetupGlobalPasteFilterIn, 0, 0, 0);
    m.Put(kSetupGlobalPasteFilterIn, kFaderFilter, 0, 1);
    m.Put(kSetupGlobalPasteChSelIn, 2, 0, 1);
    const ElementCallbackFn before = scenes->GetCallback();
    ASSERT_NE(before, nullptr) << "the scene library filters its recalls";
    ASSERT_EQ(paste->Capture(kMaskAll, 0), 0);
    m.Put(kInputFader, 2, 0, 100);
    ASSERT_EQ(paste->PasteToScene(0, scene, kMaskAll, 0), 0);
    EXPECT_EQ(InScene(kInputFader, 2, 0), 700);
    EXPECT_EQ(scenes->GetCallback(), before);
    EXPECT_TRUE(m.E(kInputFader)->ViewsHomeBuffer());
    EXPECT_EQ(m.Raw(kInputFader, 2, 0), 100) << "the current memory is untouched";
}

} // namespace
