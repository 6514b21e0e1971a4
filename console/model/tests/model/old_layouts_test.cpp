// Blocks in an older layout version: they have the sizes the console stored,
// keep their values at their old places and widths, and convert into a sealed
// block of the current version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/library/mem_lib_base.h"
#include "console/model/mem_col_base.h"
#include "console/model/mem_utility.h"
#include "model_fixture.h"

namespace {

struct OldCase {
    const char* what;
    int library, collection; // the owner: a library (variant 0) or a collection
    uint32_t version, size;
    uint32_t element, parameter, instance;
    int32_t value;
};

const OldCase kCases[] = {
    // A version-0 scene holds the insert location as one bit per channel; it becomes a byte.
    {"scene v0 kInsertLocation", 0, -1, 0, 14676, ElemIdx::kInputInsert, 1, 0, 1},
    {"scene v0 kInsertLocation of a mix", 0, -1, 0, 14676, ElemIdx::kMixInsert, 1, 15, 1},
    {"scene v1 kInsertLocation", 0, -1, 1, 14744, ElemIdx::kInputInsert, 1, 3, 2},
    {"input channel v0 kHAGain", 3, -1, 0, 328, ElemIdx::kInputHA, 1, 0, 40},
    // Recall-safe modes were u16: zero-extended.
    {"setup v1 kRecallSafeMode", -1, 0, 1, 1576, ElemIdx::kSetupRecallSafeIn, 1, 5, 0x1234},
    {"setup v1 kMonitorDigitalAssign", -1, 0, 1, 1576, ElemIdx::kSetupMonitor, 20, 0, 1},
    {"setup v0 kSetupSlotDelay time", -1, 0, 0, 1576, ElemIdx::kSetupSlotDelay, 2, 47, 900},
    {"mixer setting v0 kRecallSafeMode", -1, 22, 0, 388, ElemIdx::kSetupRecallSafeMix, 1, 3, 0x1234},
    {"output port v0 omni delay", -1, 23, 0, 464, ElemIdx::kSetupOmniDelay, 2, 15, 1000},
    {"monitor v0 delay time", -1, 24, 0, 88, ElemIdx::kSetupMonitorDelay, 2, 0, 500},
};

CCollectionBase* Owner(const TestModel& t, const OldCase& c)
{
    return c.library >= 0 ? static_cast<CCollectionBase*>(t.model->Library(uint32_t(c.library)))
                          : t.model->Collection(uint32_t(c.collection));
}

} // namespace

TEST(OldLayouts, BlocksOfOlderVersionsConvertWithTheirValues)
{
    TestModel t;
    for (const OldCase& c : kCases) {
        SCOPED_TRACE(c.what);
        CCollectionBase* owner = Owner(t, c);
        ASSERT_NE(owner, nullptr);
        const uint32_t current = owner->Descriptor()->currentVersion;
        ASSERT_LT(c.version, current);
        ASSERT_EQ(QarnLayoutDataSize(owner->Descriptor()->kind, c.version), c.size);
        // An old block: the current header, the old version number, the value at its old place.
        std::vector<uint8_t> now(owner->DataSize());
        ASSERT_EQ(owner->ReadData(0, 0, now.data(), uint32_t(now.size())), 0);
        std::vector<uint8_t> old(c.size, 0);
        std::copy(now.begin(), now.begin() + 28, old.begin());
        WriteBE16(old.data() + 16, uint16_t(c.version));
        ASSERT_EQ(owner->SetBlockValue(c.element, c.parameter, c.instance, c.value, old.data()), 0);
        int32_t back = 0;
        ASSERT_EQ(owner->GetBlockValue(c.element, c.parameter, c.instance, &back, old.data()), 0);
        EXPECT_EQ(back, c.value);
        SealBlockChecksum(old.data(), c.size);

        std::vector<uint8_t> converted(owner->DataSize(), 0xEE);
        ASSERT_EQ(owner->ConvertData(old.data(), c.size, converted.data(), uint32_t(converted.size())), 0);
        EXPECT_TRUE(owner->WasConverted());
        EXPECT_EQ(ReadBE16(converted.data() + 16), current);
        EXPECT_TRUE(std::equal(old.begin(), old.begin() + 16, converted.begin())) << "the title is kept";
        EXPECT_TRUE(CheckBlockChecksum(converted.data(), uint32_t(converted.size())));
        int32_t value = 0;
        ASSERT_EQ(owner->GetBlockValue(c.element, c.parameter, c.instance, &value, converted.data()), 0);
        EXPECT_EQ(value, c.value);
    }
}

TEST(OldLayouts, ABitOfAnOldSceneDoesNotSpillIntoItsNeighbours)
{
    TestModel t;
    CLibraryBase* scenes = t.model->Library(0);
    std::vector<uint8_t> old(14676, 0);
    WriteBE16(old.data() + 16, 0);
    // Channel 9's insert location bit set: channel 9 reads 1, its neighbours 0.
    ASSERT_EQ(scenes->SetBlockValue(ElemIdx::kInputInsert, 1, 9, 1, old.data()), 0);
    SealBlockChecksum(old.data(), 14676);
    std::vector<uint8_t> converted(scenes->DataSize());
    ASSERT_EQ(scenes->ConvertData(old.data(), 14676, converted.data(), uint32_t(converted.size())), 0);
    for (uint32_t ch : {8u, 9u, 10u}) {
        int32_t v = -1;
        ASSERT_EQ(scenes->GetBlockValue(ElemIdx::kInputInsert, 1, ch, &v, converted.data()), 0);
        EXPECT_EQ(v, ch == 9 ? 1 : 0) << ch;
    }
}
