// Everything the model build places from the description fits its memory
// area: values, pointer arrays, change-flag and recall-mask arrays, collection
// snapshots, library entries, buffers, valid flags and index maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "console/model/mem_desc_types.h"
#include "console/model/mem_mixer.h"
#include "console/model/tests/map/map_test_support.h"

using namespace maptest;

namespace {

// Area capacities, as the model lays out its blocks (the areas that hold
// pointer arrays are sized for the pointers of this build).
std::map<uint32_t, uint32_t> Capacities()
{
    std::map<uint32_t, uint32_t> c;
    for (const ModelAreaDef& a : kModelAreas) {
        c[a.key] = a.capacity;
    }
    return c;
}

struct Placement {
    std::map<uint32_t, uint32_t> used;
    void Take(uint32_t key, uint32_t bytes, uint32_t align)
    {
        uint32_t& u = used[key];
        while (u % align) {
            ++u;
        }
        u += bytes;
    }
};

uint32_t LargestSize(unsigned kind)
{
    uint32_t m = 0;
    for (unsigned v = 0; v < kQarnLayoutGroups[kind].versionCount; ++v) {
        m = std::max(m, QarnLayoutDataSize(kind, v));
    }
    return m;
}

Placement Place()
{
    Placement pl;
    const uint32_t ptr = sizeof(void*);
    for (const ElementDescRec* d : Elements()) {
        if (!d->HasStorage()) {
            continue;
        }
        pl.Take(0xA0000000u, ptr * d->paramCount, ptr);
        for (unsigned p = 0; p < d->paramCount; ++p) {
            const ParamTypeRec& t = kQarnParamTypeTable[d->ParamType(p)];
            unsigned size = t.typeCode & 0x7Fu;
            pl.Take(d->Area(), size == 0 ? (d->instances + 7u) / 8u : size * d->instances, std::max(size, 1u));
        }
        for (unsigned k = 0; k < 11; ++k) {
            if (d->flags >> k & 1u) {
                pl.Take(0x18000000u, (d->instances * (k == 0 ? d->changeGroups : d->paramCount) + 7u) / 8u, 1);
            }
        }
        if (d->Area() == 0) {
            pl.Take(0x18000000u, (d->instances * d->paramCount + 7u) / 8u, 1);
        }
    }
    pl.Take(0xD0000000u, ptr * kQarnElementCount, ptr);
    pl.Take(0xE0000000u, ptr * kQarnLibraryCount, ptr);
    pl.Take(0xF0000000u, ptr * kQarnCollectionCount, ptr);
    for (unsigned c = 0; c < kQarnCollectionCount; ++c) {
        const MemberRecordDesc* m = Collection(c);
        pl.Take(0xA0000000u, LargestSize(m->kind), 2);
        if (m->extraBufferSize) {
            pl.Take(0x08000000u, m->extraBufferSize, 2);
        }
    }
    for (const LibraryView& l : Libraries()) {
        uint32_t entry = 0, capture = 0;
        for (unsigned v = 0; v < l.header->memberCount; ++v) {
            entry = std::max(entry, QarnLayoutDataSize(l.members[v].kind, l.members[v].currentVersion));
            capture = std::max(capture, LargestSize(l.members[v].kind));
        }
        const uint8_t flags = l.members[0].flags;
        uint32_t users = l.header->lastEntry - l.header->lastPreset;
        pl.Take(flags & kLibCapSceneFields ? 0x80000000u : 0x90000000u, (users * entry + 3u) & ~3u, 2);
        pl.Take(0x08000000u, capture, 2);
        if (flags & kLibCapStoreUndo)
            pl.Take(0x08000000u, entry, 2);
        if (flags & kLibCapRecallUndo)
            pl.Take(0x08000000u, 2 * entry, 2);
        if (flags & kLibCapClearUndo)
            pl.Take(0x08000000u, entry, 2);
        if (flags & kLibCapEdit) {
            pl.Take(0x60000000u, (l.header->lastEntry - l.header->firstEntry) * 2u + 2u, 1);
            pl.Take(0x08000000u, 2 * entry, 2);
        }
        pl.Take(0x08000000u, (l.header->lastEntry + 1u + 7u) / 8u, 2);
        if (l.members[0].extraBufferSize)
            pl.Take(0x08000000u, l.members[0].extraBufferSize, 2);
    }
    return pl;
}

} // namespace

TEST(MapPlacement, EveryAreaHoldsWhatTheBuildPlacesThere)
{
    Placement pl = Place();
    const auto capacity = Capacities();
    // The capacities of the stated layout, pointer areas scaled to this build.
    const uint32_t scale = sizeof(void*) / 4;
    EXPECT_EQ(capacity.at(0x00000000u), 16640u);
    EXPECT_EQ(capacity.at(0x40000000u), 40224u);
    EXPECT_EQ(capacity.at(0x50000000u), 8192u);
    EXPECT_EQ(capacity.at(0x80000000u), 4500000u);
    EXPECT_EQ(capacity.at(0x90000000u), 185600u);
    EXPECT_EQ(capacity.at(0x08000000u), 131072u);
    EXPECT_EQ(capacity.at(0x18000000u), 22400u);
    EXPECT_EQ(capacity.at(0xA0000000u), 38400u * scale);
    EXPECT_EQ(capacity.at(0xD0000000u), 3072u * scale);
    for (const auto& [key, used] : pl.used) {
        ASSERT_TRUE(capacity.count(key)) << std::hex << key;
        // An allocation whose end would reach the capacity goes to the heap.
        EXPECT_LT(used, capacity.at(key)) << "area 0x" << std::hex << key;
    }
    // The description places nothing in the areas meant for other uses.
    for (uint32_t key : {0x10000000u, 0x20000000u, 0x30000000u, 0x70000000u, 0xB0000000u}) {
        EXPECT_EQ(pl.used.count(key), 0u) << std::hex << key;
    }
}

TEST(MapPlacement, SceneEntriesFillTheirAreaAsStated)
{
    // 300 user scenes of 14824 bytes in the scene storage area of 4500000 bytes.
    Placement pl = Place();
    EXPECT_EQ(pl.used[0x80000000u], 300u * 14824u);
    // The scene image (without header and checksum) is part of the scene area.
    EXPECT_LE(14824u - 32u, pl.used[0x00000000u]);
}
