// The compiled description tables hold exactly what the readable map tables say.
#include <gtest/gtest.h>

#include <map>

#include "console/model/mem_desc_types.h"
#include "console/model/mem_names.h"
#include "console/model/tests/map/map_test_support.h"

using namespace maptest;

namespace {

// Turns a type name of the map tables into the code used in the compiled records. The low seven
// bits are the byte size and 0x80 marks a signed type, so "s16" gives 0x82. A text word shares
// 0x04 with "u32", and "bit" has size 0. An unknown name gives 0xFF, which matches none of the
// listed codes and so shows up as a failed comparison.
uint8_t CodeOf(const std::string& name)
{
    static const std::map<std::string, uint8_t> codes = {{"bit", 0x00},  {"u8", 0x01}, {"u16", 0x02}, {"u32", 0x04},
                                                         {"text", 0x04}, {"s8", 0x81}, {"s16", 0x82}, {"s32", 0x84}};
    auto it = codes.find(name);
    return it == codes.end() ? 0xFF : it->second;
}

} // namespace

TEST(MapTables, ElementsMatchTheElementTable)
{
    auto rows = ReadTable("elements.tsv");
    auto els = Elements();
    ASSERT_EQ(rows.size(), els.size());
    for (const Row& r : rows) {
        ASSERT_GE(r.size(), 8u);
        // The first cell is the element's index, so rows are matched by number and not by their
        // position in the table. Num accepts decimal and 0x forms and throws on a cell that is not
        // a number.
        unsigned e = static_cast<unsigned>(Num(r[0]));
        ASSERT_LT(e, els.size());
        SCOPED_TRACE(r[1]);
        // The cast keeps the low 32 bits of the parsed value, so flags with the top bit set
        // compare as unsigned words.
        EXPECT_EQ(els[e]->flags, static_cast<uint32_t>(Num(r[2])));
        EXPECT_EQ(els[e]->instances, Num(r[3]));
        EXPECT_EQ(els[e]->relatedProc, Num(r[4]));
        EXPECT_EQ(els[e]->paramCount, Num(r[5]));
        EXPECT_EQ(els[e]->changeGroups, Num(r[6]));
        EXPECT_STREQ(QarnElementKey(e), r[1].c_str());
    }
}

TEST(MapTables, ParametersMatchTheElementTable)
{
    auto rows = ReadTable("params.tsv");
    auto els = Elements();
    size_t total = 0;
    for (const auto* d : els) {
        // The parameter table has one row per parameter of each element, so its length must equal
        // the sum of the parameter counts. This catches rows left out, which the loop below would
        // not see.
        total += d->paramCount;
    }
    ASSERT_EQ(rows.size(), total);
    for (const Row& r : rows) {
        unsigned e = static_cast<unsigned>(Num(r[0]));
        unsigned p = static_cast<unsigned>(Num(r[1]));
        ASSERT_LT(e, els.size());
        // Checked before the descriptor is indexed: ParamType, ParamGroup and the key lookup below
        // all rely on a parameter number within the element.
        ASSERT_LT(p, els[e]->paramCount);
        EXPECT_EQ(els[e]->ParamType(p), Num(r[3])) << r[2];
        EXPECT_EQ(els[e]->ParamGroup(p), Num(r[4])) << r[2];
        EXPECT_STREQ(QarnParamKey(e, p), r[2].c_str());
    }
}

TEST(MapTables, TypesMatchTheTypeTable)
{
    auto rows = ReadTable("types.tsv");
    ASSERT_EQ(rows.size(), kQarnParamTypeCount);
    for (const Row& r : rows) {
        unsigned i = static_cast<unsigned>(Num(r[0]));
        ASSERT_LT(i, kQarnParamTypeCount);
        const ParamTypeRec& t = kQarnParamTypeTable[i];
        SCOPED_TRACE(r[1]);
        EXPECT_EQ(t.typeCode, CodeOf(r[2]));
        // Limits and default are compared as 32-bit patterns, so the table may write the same
        // value either way: -1 and 0xFFFFFFFF both become 0xFFFFFFFF.
        EXPECT_EQ(static_cast<uint32_t>(t.min), static_cast<uint32_t>(Num(r[3])));
        EXPECT_EQ(static_cast<uint32_t>(t.max), static_cast<uint32_t>(Num(r[4])));
        EXPECT_EQ(static_cast<uint32_t>(t.def), static_cast<uint32_t>(Num(r[5])));
        EXPECT_EQ(t.setCheck, Num(r[6]));
        EXPECT_EQ(t.rangeHandler, Num(r[7]));
        EXPECT_EQ(t.defaultHandler, Num(r[8]));
        EXPECT_EQ(t.constraint, Num(r[9]));
        EXPECT_EQ(t.linkClass, Num(r[10]));
        EXPECT_EQ(t.pairRule, Num(r[11]));
        EXPECT_EQ(t.initialFill, Num(r[12]));
    }
}

TEST(MapTables, CollectionsAndLibrariesMatchTheirTables)
{
    auto cols = ReadTable("collections.tsv");
    ASSERT_EQ(cols.size(), kQarnCollectionCount);
    for (const Row& r : cols) {
        // The first cell goes straight into the record address, so it must be a collection index
        // below the count checked above.
        const MemberRecordDesc* c = Collection(static_cast<unsigned>(Num(r[0])));
        SCOPED_TRACE("collection " + r[0]);
        EXPECT_EQ(c->kind, Num(r[1]));
        EXPECT_EQ(c->highestVersion, Num(r[2]));
        EXPECT_EQ(c->currentVersion, Num(r[3]));
        EXPECT_EQ(c->elementCallback, Num(r[4]));
        EXPECT_EQ(c->defaultBlock, Num(r[5]));
        EXPECT_EQ(c->preRead, Num(r[6]));
        EXPECT_EQ(c->postRead, Num(r[7]));
        EXPECT_EQ(c->preRecall, Num(r[8]));
        EXPECT_EQ(c->recall, Num(r[9]));
        EXPECT_EQ(c->instanceBase, Num(r[10]));
        EXPECT_EQ(c->entryCount, Num(r[11]));
        EXPECT_EQ(c->flags, Num(r[12]));
        EXPECT_EQ(c->extraBufferSize, Num(r[13]));
    }
    auto libs = Libraries();
    auto rows = ReadTable("libraries.tsv");
    for (const Row& r : rows) {
        unsigned l = static_cast<unsigned>(Num(r[0]));
        // A library has one row per variant, so a row is found by library and variant together.
        // The entry range in its cells 2 to 4 belongs to the library header and is repeated on
        // each variant's row.
        unsigned v = static_cast<unsigned>(Num(r[1]));
        ASSERT_LT(l, libs.size());
        ASSERT_LT(v, libs[l].header->memberCount);
        SCOPED_TRACE("library " + r[0] + " variant " + r[1]);
        EXPECT_EQ(libs[l].header->firstEntry, Num(r[2]));
        EXPECT_EQ(libs[l].header->lastEntry, Num(r[3]));
        EXPECT_EQ(libs[l].header->lastPreset, Num(r[4]));
        const MemberRecordDesc& m = libs[l].members[v];
        EXPECT_EQ(m.flags, Num(r[5]));
        EXPECT_EQ(m.extraBufferSize, Num(r[6]));
        EXPECT_EQ(m.kind, Num(r[7]));
        EXPECT_EQ(m.highestVersion, Num(r[8]));
        EXPECT_EQ(m.currentVersion, Num(r[9]));
        EXPECT_EQ(m.elementCallback, Num(r[10]));
        EXPECT_EQ(m.defaultBlock, Num(r[11]));
        // The order differs from the collections table: here the post-read cell comes before the
        // pre-read cell, and recall before pre-recall. Swapping them to match the other test would
        // compare the wrong fields.
        EXPECT_EQ(m.postRead, Num(r[12]));
        EXPECT_EQ(m.preRead, Num(r[13]));
        EXPECT_EQ(m.recall, Num(r[14]));
        EXPECT_EQ(m.preRecall, Num(r[15]));
        // These two have no cell in the table. A library variant carries its own library's index
        // as instance base and a single entry.
        EXPECT_EQ(m.instanceBase, l);
        EXPECT_EQ(m.entryCount, 1);
    }
}

TEST(MapTables, LayoutsMatchTheLayoutTable)
{
    auto rows = ReadTable("layouts.tsv");
    // Counts the table rows seen for each kind and version, to be compared with the compiled
    // member counts at the end.
    std::map<std::pair<unsigned, unsigned>, unsigned> members;
    for (const Row& r : rows) {
        unsigned k = static_cast<unsigned>(Num(r[0]));
        unsigned v = static_cast<unsigned>(Num(r[1]));
        unsigned j = static_cast<unsigned>(Num(r[2]));
        ASSERT_LT(k, kQarnLayoutKindCount);
        ASSERT_LT(v, kQarnLayoutGroups[k].versionCount);
        const LayoutRec* lay = Layout(k, v);
        // Members are addressed by position inside the layout, so the position is checked before
        // the pointer is used.
        ASSERT_LT(j, lay->memberCount);
        const LayoutMemberRec& m = lay->Members()[j];
        SCOPED_TRACE("kind " + r[0] + " version " + r[1] + " member " + r[2]);
        EXPECT_EQ(m.instances, Num(r[3]));
        EXPECT_EQ(m.element, Num(r[4]));
        EXPECT_EQ(m.lastParam, Num(r[5]));
        EXPECT_EQ(m.firstParam, Num(r[6]));
        EXPECT_EQ(m.memberFlags, Num(r[7]));
        // an older layout's member may pack its values other than bits in another form
        EXPECT_EQ(m.storedKind, r.size() > 8 && r[8] != "-" ? kMemberStoredAs | CodeOf(r[8]) : 0) << r[8];
        ++members[{k, v}];
    }
    for (unsigned k = 0; k < kQarnLayoutKindCount; ++k) {
        for (unsigned v = 0; v < kQarnLayoutGroups[k].versionCount; ++v) {
            // Indexing the map gives 0 for a layout without rows, so a layout with members that is
            // missing from the table fails here. The extra parentheses keep the comma in the
            // braces from splitting the macro's arguments.
            EXPECT_EQ((members[{k, v}]), Layout(k, v)->memberCount) << "kind " << k << " version " << v;
        }
    }
}
