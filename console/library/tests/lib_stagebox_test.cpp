// The stage-box conversion of scene blocks and the ES model's omni outputs.
#include "console/library/mem_lib_stagebox.h"
#include "library_fixture.h"

namespace {
// Offsets from the start of a scene block: one byte for each input's patch source, and one for
// each omni output's source.
constexpr uint32_t kPatchInInputAt = 13669;
constexpr uint32_t kOmniOutAt = 14344;

std::vector<uint8_t> PatternScene()
{
    // Bytes 28 onwards get i * 7 + 3 modulo 256, so byte 28 holds 199 and byte 29 holds 206.
    // Neighbours differ, and a byte moved to the wrong place shows up. The last four bytes are
    // left for the seal.
    std::vector<uint8_t> scene(kSceneEntryBytes);
    for (uint32_t i = 28; i < kSceneEntryBytes - 4; ++i)
        scene[i] = uint8_t(i * 7 + 3);
    // Marks the block as version 2, the one the conversion accepts here; it must be written before
    // sealing.
    WriteBE16(scene.data() + 16, 2);
    SealBlockChecksum(scene.data(), kSceneEntryBytes);
    return scene;
}
} // namespace

TEST(StageBox, ConvertingTwiceGivesTheSceneBack)
{
    for (bool bothSlots : {false, true}) {
        const std::vector<uint8_t> original = PatternScene();
        std::vector<uint8_t> scene = original;
        ASSERT_EQ(ConvertSceneStageBox(scene.data(), bothSlots), 0);
        // Without this check a conversion that did nothing would pass the comparison after the
        // second call.
        EXPECT_NE(scene, original);
        EXPECT_TRUE(CheckBlockChecksum(scene.data(), kSceneEntryBytes));
        ASSERT_EQ(ConvertSceneStageBox(scene.data(), bothSlots), 0);
        EXPECT_EQ(scene, original) << "both slots " << bothSlots;
    }
}

TEST(StageBox, PatchSourcesMoveBetweenHeadAmpsAndUnits)
{
    struct Case {
        // The rows stand at the edges of the ranges: 1 to 48 and 57 to 104 change places by adding
        // or taking away 56, while 0, 49 to 56 and everything from 105 stay.
        uint8_t before, after;
    } const cases[] = {{0, 0}, {1, 57}, {48, 104}, {49, 49}, {56, 56}, {57, 1}, {104, 48}, {105, 105}, {200, 200}};
    std::vector<uint8_t> scene = PatternScene();
    for (size_t i = 0; i < std::size(cases); ++i)
        scene[kPatchInInputAt + i] = cases[i].before;
    // The block was not sealed again after the sources were written, so the conversion has to
    // accept a stale checksum.
    const std::vector<uint8_t> before = scene;
    ASSERT_EQ(ConvertSceneStageBox(scene.data(), false), 0);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(scene[kPatchInInputAt + i], cases[i].after) << i;
    // With bothSlots false, outputs 17 to 32 must stay as they were.
    for (uint32_t o = 16; o < 32; ++o)
        EXPECT_EQ(scene[kOmniOutAt + o], before[kOmniOutAt + o]) << "omni " << o + 1;
}

TEST(StageBox, OtherVersionsAreLeftAlone)
{
    std::vector<uint8_t> scene = PatternScene();
    WriteBE16(scene.data() + 16, 1);
    const std::vector<uint8_t> before = scene;
    // A refused block is not even sealed again, so the comparison covers all its bytes.
    EXPECT_EQ(ConvertSceneStageBox(scene.data(), true), -1);
    EXPECT_EQ(scene, before);
}

TEST(StageBox, ESOmniOutDefaultsNeedAWholeScene)
{
    std::vector<uint8_t> scene = PatternScene();
    // One byte short is enough for a refusal, before any output is written.
    uint32_t length = kSceneEntryBytes - 1;
    EXPECT_EQ(ApplyESOmniOutDefaults(scene.data(), &length), -16);
    length = kSceneEntryBytes;
    ASSERT_EQ(ApplyESOmniOutDefaults(scene.data(), &length), 0);
    EXPECT_EQ(scene[kOmniOutAt + 6], 0x19);
    EXPECT_EQ(scene[kOmniOutAt + 31], 0x1A);
    EXPECT_TRUE(CheckBlockChecksum(scene.data(), kSceneEntryBytes));
}

TEST_F(LibraryTest, UserKeyColumnsAndInputAccess)
{
    CElement** elements = t.model->Elements();
    EXPECT_EQ(SetUserKeyColumn(elements, 3, 1, kMaskAll), -1);
    EXPECT_TRUE(InputsAccessibleToUserLevel(elements, 0, 7)) << "no user level";
    // Column 0 filled with 0 takes the permissions away, but this has no effect until a user level
    // is set below.
    ASSERT_EQ(SetUserKeyColumn(elements, 0, 0, kMaskAll), 0);
    EXPECT_EQ(Get(ElemIdx::kUK_Remote, 0, 0), 0);
    Set(ElemIdx::kUK_UserLevel, 0, 0, 1);
    EXPECT_FALSE(InputsAccessibleToUserLevel(elements, 0, 7));
    // The level is put back to 0 while the column changes. With the column filled with 1, the same
    // level then opens the inputs.
    Set(ElemIdx::kUK_UserLevel, 0, 0, 0);
    ASSERT_EQ(SetUserKeyColumn(elements, 0, 1, kMaskAll), 0);
    Set(ElemIdx::kUK_UserLevel, 0, 0, 1);
    EXPECT_TRUE(InputsAccessibleToUserLevel(elements, 0, 7));
    EXPECT_EQ(Get(ElemIdx::kUK_Preference, 0, 0), 0) << "not a permission column";
}
