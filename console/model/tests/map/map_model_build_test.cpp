// The model built from the built-in description fits its memory blocks and
// holds the map's values.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "console/library/mem_lib_base.h"
#include "console/model/mem_col_base.h"
#include "console/model/mem_element.h"
#include "console/model/mem_mixer.h"

namespace {

struct BuiltModel {
    // Holds the memory the model works in. It is declared before the model, so the model is
    // destroyed first and its blocks outlive it.
    std::vector<std::unique_ptr<uint8_t[]>> blocks;
    std::unique_ptr<CMixerMemory> model;
    BuiltModel()
    {
        MixerMemoryBlocksRec rec {};
        for (unsigned i = 0; i < 3; ++i) {
            // The trailing parentheses zero the block, so the build and reset start from an
            // all-zero image.
            blocks.emplace_back(new uint8_t[CMixerMemory::BlockSize(i)]());
            rec.block[i] = blocks.back().get();
        }
        model = std::make_unique<CMixerMemory>();
        MixerMemoryDescRec none {};
        model->BuildModel(none, rec, 1, nullptr, nullptr);
        model->ResetModel(1);
    }
};

BuiltModel& Shared()
{
    // Built on the first call and shared by the tests here, which only read it. A test that
    // changed a value would make the results depend on test order.
    static BuiltModel m;
    return m;
}

} // namespace

TEST(MapModelBuild, EverythingFitsItsAreas)
{
    CMixerMemory& m = *Shared().model;
    EXPECT_EQ(m.AreaUsed(1), 0u);
    EXPECT_EQ(m.ElementCount(), 530u);
    EXPECT_EQ(m.LibraryCount(), 11u);
    EXPECT_EQ(m.CollectionCount(), 36u);
    EXPECT_GT(m.AreaUsed(0x00000000u), 14824u - 32u);
    // 300 user scenes of 14824 bytes make 4447200 bytes; the initial scene, entry 0, takes no room
    // here.
    EXPECT_EQ(m.AreaUsed(0x80000000u), 300u * 14824u);
}

TEST(MapModelBuild, ValuesStartAtTheMapDefaults)
{
    CMixerMemory& m = *Shared().model;
    EXPECT_EQ(m.Element(0)->GetValue(0, 0), 56); // kInputModuleNum
    EXPECT_EQ(uint32_t(m.Element(437)->GetValue(0, 0)), 0x5141524Eu); // "QARN"
    EXPECT_EQ(uint32_t(m.Element(437)->GetValue(0, 1)), 0x2D455320u); // "-ES "
    EXPECT_EQ(m.Element(50)->Instances(), 56u);
    EXPECT_FALSE(m.Element(466)->HasStorage());
}

TEST(MapModelBuild, BlockSizesAgreeWithTheMap)
{
    CMixerMemory& m = *Shared().model;
    const uint32_t* cols = kQarnCollectionDescTable + 1;
    for (unsigned c = 0; c < m.CollectionCount(); ++c) {
        // Records are seven words each after the leading count word, so collection 2 starts at
        // word 1 + 14 = 15 of the table.
        const auto* d = reinterpret_cast<const MemberRecordDesc*>(cols + 7 * c);
        EXPECT_EQ(m.Collection(c)->DataSize(), QarnLayoutDataSize(d->kind, d->currentVersion)) << "collection " << c;
    }
    EXPECT_EQ(m.Library(0)->DataSize(), 14824u);
    EXPECT_EQ(m.Library(3)->DataSize(), 328u);
    EXPECT_EQ(m.Library(4)->VariantDataSize(0), 172u);
    EXPECT_EQ(m.Library(4)->VariantDataSize(1), 124u);
    EXPECT_EQ(m.Library(4)->VariantDataSize(2), 164u);
    // An entry must hold whichever variant is stored, so the size is the largest of 172, 124 and
    // 164.
    EXPECT_EQ(m.Library(4)->DataSize(), 172u);
}
