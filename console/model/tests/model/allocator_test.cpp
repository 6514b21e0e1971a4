/*
 * Checks how the model hands out memory from its keyed areas. Each area has a base and a used
 * count that grows with each allocation, after rounding up to the unit's alignment. A request that
 * would reach the area's capacity is served from the heap instead and counted under key 1. Bad
 * keys or unit kinds give null.
 */
#include <gtest/gtest.h>

#include "console/model/tests/model/model_fixture.h"

// Area 0xB0000000 (32 bytes) holds nothing after a build: a clean place to allocate.
TEST(ModelAllocator, AlignsAfterOddSizesAndSendsAnExactFitToTheHeap)
{
    TestModel t(false);
    CMixerMemory& m = *t.model;
    const uint32_t key = 0xB0000000u;
    ASSERT_EQ(m.AreaUsed(key), 0u);
    uint8_t* base = m.AreaBase(key);
    ASSERT_NE(base, nullptr);

    EXPECT_EQ(m.Allocate(3, kMemUnitBytes, key), base);
    EXPECT_EQ(m.Allocate(1, kMemUnitWords, key), base + 4); // raised from 3 to 4
    EXPECT_EQ(m.AreaUsed(key), 8u);
    EXPECT_EQ(m.Allocate(1, kMemUnitBytes, key), base + 8);
    EXPECT_EQ(m.Allocate(1, kMemUnitHalfWords, key), base + 10); // raised from 9 to 10
    EXPECT_EQ(m.AreaUsed(key), 12u);

    // 12 + 20 == capacity: not strictly below, so the heap supplies it and the used count stays.
    uint32_t heapBefore = m.AreaUsed(1);
    void* heap = m.Allocate(20, kMemUnitBytes, key);
    ASSERT_NE(heap, nullptr);
    // The pointer must lie outside the 32 bytes of the area, on either side.
    EXPECT_TRUE(static_cast<uint8_t*>(heap) < base || static_cast<uint8_t*>(heap) >= base + 32);
    EXPECT_EQ(m.AreaUsed(1), heapBefore + 20);
    EXPECT_EQ(m.AreaUsed(key), 12u);
    // 12 + 19 < 32 fits.
    EXPECT_EQ(m.Allocate(19, kMemUnitBytes, key), base + 12);
}

TEST(ModelAllocator, RefusesUnknownKeysAndUnitKinds)
{
    TestModel t(false);
    EXPECT_EQ(t.model->Allocate(4, kMemUnitBytes, 0xC0000000u), nullptr);
    // The key is valid here, so the refusal comes from the unit kind alone.
    EXPECT_EQ(t.model->Allocate(4, 7, 0xB0000000u), nullptr);
    EXPECT_EQ(t.model->AreaUsed(0xC0000000u), 0u);
    EXPECT_EQ(t.model->AreaBase(0xC0000000u), nullptr);
    EXPECT_EQ(t.model->Release(t.model->AreaBase(0)), 0);
}

TEST(ModelAllocator, BlockSizesMatchTheAreaTable)
{
    EXPECT_EQ(CMixerMemory::BlockSize(0), 252836u);
    EXPECT_EQ(CMixerMemory::BlockSize(1), 4500004u);
    // The third block's size depends on the pointer width, so the exact figure holds for 4-byte
    // pointers and is a lower bound otherwise.
    if (sizeof(void*) == 4) {
        EXPECT_EQ(CMixerMemory::BlockSize(2), 195296u);
    }
    EXPECT_GE(CMixerMemory::BlockSize(2), 195296u);
}
