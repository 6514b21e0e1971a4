// Global paste into a stored scene over the real model and scene library.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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
    std::vector<uint8_t> SceneBytes(uint32_t entry)
    {
        uint8_t* data = nullptr;
        EXPECT_EQ(scenes->EntryDataPointer(entry, &data), 0);
        return data ? std::vector<uint8_t>(data, data + scenes->DataSize()) : std::vector<uint8_t>();
    }
    // Every value of the current memory with its change flags.
    struct Value {
        uint32_t element, channel, parameter;
        int32_t value;
        bool changed;
        bool operator==(const Value& o) const { return value == o.value && changed == o.changed; }
    };
    std::vector<Value> CurrentMemory() const
    {
        std::vector<Value> out;
        for (uint32_t e = 1; e < m.model->ElementCount(); ++e) {
            CElement* x = m.E(e);
            if (x == nullptr || !x->HasStorage())
                continue;
            for (uint32_t c = 0; c < x->Instances(); ++c)
                for (uint32_t p = 0; p < x->ParamCount(); ++p)
                    out.push_back(Value {e, c, p, x->GetRawValue(c, p), x->IsChanged(c, p, kMaskAll)});
        }
        return out;
    }
    // The values that differ, as "element/channel/parameter" texts (the first few).
    static std::string Differences(const std::vector<Value>& a, const std::vector<Value>& b, uint32_t except = 0)
    {
        std::string out;
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size() && n < 8; ++i)
            if (!(a[i] == b[i]) && a[i].element != except) {
                out += std::to_string(a[i].element) + "/" + std::to_string(a[i].channel) + "/" +
                       std::to_string(a[i].parameter) + " ";
                ++n;
            }
        return out;
    }
    void ClearAllChanges() const
    {
        for (uint32_t e = 0; e < m.model->ElementCount(); ++e)
            if (CElement* x = m.E(e))
                x->ClearAllChanges(kMaskAll);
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
        // Names and icons lie after the input patches, where a scene is no plain image of the memory.
        {"a selected input's name", 3, {{kSetupGlobalPasteChSelIn, 2}}, kNameInputChannel, 2, 1, true},
        {"a selected stereo channel's name", 3, {{kSetupGlobalPasteChSelOut, 25}}, kNameStereoOutModule, 1, 0, true},
        {"a selected mix's icon", 3, {{kSetupGlobalPasteChSelOut, 5}}, kIconMixChannel, 5, 0, true},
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
        const std::vector<uint8_t> before = SceneBytes(scene);
        ASSERT_EQ(paste->PasteToScene(c.kind, scene, kMaskAll, 0), 0) << c.what;
        EXPECT_EQ(InScene(c.element, c.channel, c.parameter), c.pasted ? changed : stored) << c.what;
        // Nothing else of the scene changed: only the value's own bytes and the checksum.
        uint32_t at = 0, bit = 0, count = 0;
        ASSERT_EQ(scenes->LocateParam(scenes->CurrentLayout(), c.element, c.parameter, c.channel, &at, &bit, &count),
                  0);
        const uint32_t size = std::max<uint32_t>(m.E(c.element)->GetIndParamSize(c.parameter), 1);
        const std::vector<uint8_t> after = SceneBytes(scene);
        ASSERT_EQ(after.size(), before.size());
        for (uint32_t b = 0; b + 4 < after.size(); ++b)
            if (b < at || b >= at + size)
                ASSERT_EQ(after[b], before[b]) << c.what << ": byte " << b;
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

// The scene differs from the current memory in what a recall of it would set
// on the console (an LCR indicator, a channel on, an input's patch and so its
// head-amp copy, a pair): a paste into it leaves every value and every change
// flag of the current memory as it was, so that nothing goes to the console.
TEST_F(GlobalPasteTest, APasteLeavesTheCurrentMemoryAndTheConsoleAlone)
{
    constexpr uint32_t kSource = 9;
    for (uint32_t c = 0; c < m.E(kInputLCR)->Instances(); ++c)
        m.Put(kInputLCR, c, 0, c == 5 ? 1 : 0);
    m.Put(kInputOn, 4, 0, 1 - m.Raw(kInputOn, 4, 0));
    m.Put(kPatchInInput, 3, 0, kSource);
    m.Put(kMixPair, 6, 0, 1);
    ASSERT_EQ(scenes->StoreEntry(0, 0, scene, kMaskAll, 0), 0);
    const uint32_t other = scene + 1;
    ASSERT_EQ(scenes->StoreEntry(0, 0, other, kMaskAll, 0), 0);
    m.Put(kInputLCR, 5, 0, 0);
    m.Put(kInputOn, 4, 0, 1 - m.Raw(kInputOn, 4, 0));
    m.Put(kPatchInInput, 3, 0, 0);
    m.Put(kMixPair, 6, 0, 0);
    m.Put(kInputFader, 2, 0, 700);
    m.Put(kSetupGlobalPasteChSelIn, 2, 0, 1);
    m.Put(kSetupGlobalPasteChSelOut, 2, 0, 1);
    m.Put(kSetupGlobalPasteFilterIn, 0, 0, 1);
    m.Put(kSetupGlobalPasteFilterOut, 0, 0, 1);
    m.Put(kSetupGlobalPasteChSelOthers, 1, 0, 1);
    ASSERT_EQ(paste->Capture(kMaskAll, 0), 0);
    // Scene 'other' is the current one: its paste only announces it again.
    ASSERT_EQ(scenes->RecallEntry(0, 0, other, kMaskAll, 0, 0), 0);
    m.Put(kInputLCR, 5, 0, 0);
    m.Put(kInputOn, 4, 0, 1 - m.Raw(kInputOn, 4, 0));
    m.Put(kPatchInInput, 3, 0, 0);
    m.Put(kMixPair, 6, 0, 0);
    m.Put(kInputFader, 2, 0, 700);
    m.Put(kBackupIndicator, 0, 0, 0); // no input sends to the LCR bus
    ClearAllChanges();
    const std::vector<Value> before = CurrentMemory();
    for (uint32_t kind = 0; kind < 4; ++kind) {
        ASSERT_EQ(paste->PasteToScene(kind, scene, kMaskAll, 0), 0) << kind;
        EXPECT_EQ(Differences(CurrentMemory(), before), "") << "kind " << kind << " changed the current memory";
    }
    EXPECT_EQ(InScene(kInputFader, 2, 0), 700);
    EXPECT_EQ(InScene(kInputLCR, 5, 0), 1) << "the scene keeps what was not pasted";
    EXPECT_EQ(InScene(kPatchInInput, 3, 0), int32_t(kSource));
    // The current scene's paste changes the scene library's own state only: the
    // scene is announced again and its recall undo is gone.
    ASSERT_EQ(paste->PasteToScene(0, other, kMaskAll, 0), 0);
    EXPECT_TRUE(m.E(kBackupLibrary)->IsChanged(kLibraryScene, kLibNow, kMaskAll, false));
    EXPECT_EQ(Differences(CurrentMemory(), before, kBackupLibrary), "");
}

// A recall that refuses the captured data writes nothing and leaves the
// collection its filter and the model its own buffer.
TEST_F(GlobalPasteTest, ARefusedPasteLeavesTheSceneTheFilterAndTheBuffer)
{
    m.Put(kInputFader, 2, 0, 700);
    m.Put(kSetupGlobalPasteFilterIn, 0, 0, 1);
    m.Put(kSetupGlobalPasteChSelIn, 2, 0, 1);
    ASSERT_EQ(paste->Capture(kMaskAll, 0), 0);
    const ElementCallbackFn before = scenes->GetCallback();
    const std::vector<uint8_t> stored = SceneBytes(scene);
    uint8_t* captured = paste->GetCaptureBuffer();
    captured[40] = uint8_t(captured[40] ^ 0x5A); // the checksum no longer holds
    EXPECT_NE(paste->PasteToScene(0, scene, kMaskAll, 0), 0);
    EXPECT_TRUE(SceneBytes(scene) == stored);
    EXPECT_EQ(scenes->GetCallback(), before);
    EXPECT_TRUE(m.E(kInputFader)->ViewsHomeBuffer());
    EXPECT_TRUE(scenes->IsEntryValid(scene));
}

} // namespace
