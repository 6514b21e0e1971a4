// The stated invariants of the console memory map: counts, the telling rows,
// the element ranges of the areas, the entry sizes and layouts, the library
// descriptors, the factory blocks and the name table.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "console/model/mem_desc_types.h"
#include "console/model/mem_names.h"
#include "console/model/tests/map/map_test_support.h"

using namespace maptest;

namespace {

// Reads exactly the first four characters, the first one most significant, so "QARN" gives
// 0x5141524E. The string must hold at least four characters; a longer one is cut without notice.
uint32_t Text(const char* s)
{
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
           uint8_t(s[3]);
}

// Turns a parameter key into its position by a linear search of the element's keys, so the first
// match wins when a key repeats. The tests below name fields by key this way and need no fixed
// parameter numbers.
unsigned ParamIndex(unsigned element, const char* key)
{
    // The bound is the descriptor's parameter count, not the length of the name list, which is
    // four longer for element 529.
    for (unsigned p = 0; p < Elements()[element]->paramCount; ++p) {
        if (std::strcmp(QarnParamKey(element, p), key) == 0) {
            return p;
        }
    }
    // ADD_FAILURE records the failure and carries on; the ASSERT macros cannot be used here
    // because they return without a value. The caller then continues with parameter 0, so a wrong
    // key can cause further mismatches after this message.
    ADD_FAILURE() << "no parameter " << key << " in element " << element;
    return 0;
}

// An unknown key yields the type of parameter 0, next to the failure that ParamIndex has recorded.
const ParamTypeRec& Type(unsigned element, const char* key) { return TypeOf(element, ParamIndex(element, key)); }

// Builds the value byte by byte and so does not depend on host byte order or alignment: the bytes
// 00 38 with n = 2 give 56. With n above 4 the leading bytes would be shifted out.
uint32_t ReadBE(const uint8_t* p, unsigned n)
{
    uint32_t v = 0;
    for (unsigned i = 0; i < n; ++i) {
        v = (v << 8) | p[i];
    }
    return v;
}

} // namespace

TEST(MapCounts, TablesHoldTheStatedNumberOfRecords)
{
    // Word 0 of the element, collection and library tables holds the number of records.
    EXPECT_EQ(kQarnElementDescTable[0], 530u);
    auto els = Elements();
    // Starts at 1 for the count word. The element records vary in length, so their word counts are
    // added up and must meet the table size exactly; a record with a wrong parameter count would
    // show here.
    size_t words = 1;
    for (const auto* d : els) {
        words += d->WordCount();
    }
    EXPECT_EQ(words, kQarnElementDescTableWords);
    // The type table has no count word. Its length comes from the array size, which works only
    // while the array itself, not a pointer to it, is visible here.
    EXPECT_EQ(sizeof(kQarnParamTypeTable) / sizeof(kQarnParamTypeTable[0]), 507u);
    EXPECT_EQ(kQarnCollectionDescTable[0], 36u);
    EXPECT_EQ(kQarnLibraryDescTable[0], 11u);
    EXPECT_EQ(QarnParamNameTotal(), 2550u);
}

TEST(MapCounts, EveryElementIsWithinItsAreaAndLimits)
{
    auto els = Elements();
    for (unsigned e = 0; e < els.size(); ++e) {
        const ElementDescRec* d = els[e];
        SCOPED_TRACE(QarnElementKey(e));
        // The element number alone decides the area: 0 to 161, 162 to 294, 295 to 465, and 466
        // upwards. An element inserted in the middle moves these limits.
        uint32_t area = e <= 161 ? 0x00000000u : e <= 294 ? 0x40000000u : e <= 465 ? 0x50000000u : 0xF8000000u;
        // For the last area the whole flags word is compared, which requires its top five bits to
        // be set and leaves the lower bits free. The other areas must match exactly after masking.
        if (area == 0xF8000000u) {
            EXPECT_GE(d->flags, 0xF8000000u);
        } else {
            EXPECT_EQ(d->flags & kElementAreaMask, area);
        }
        EXPECT_GE(d->instances, 1);
        EXPECT_LE(d->instances, 2000);
        EXPECT_GE(d->paramCount, 1);
        EXPECT_LE(d->paramCount, 88);
        EXPECT_GE(d->changeGroups, 1);
        EXPECT_LE(d->relatedProc, 131);
        // Element 529 has four names more than parameters. The name test below shows the effect:
        // keys looked up under kMeterEffectSigma lead partly to element 528 and partly to 529.
        EXPECT_EQ(QarnParamNameCount(e), d->paramCount + (e == 529 ? 4u : 0u));
        for (unsigned p = 0; p < d->paramCount; ++p) {
            EXPECT_LT(d->ParamType(p), kQarnParamTypeCount);
            // Group numbers start at 0, so an element with one change group must have every
            // parameter in group 0.
            EXPECT_LT(d->ParamGroup(p), d->changeGroups);
        }
    }
}

TEST(MapCounts, EveryTypeIsConsistent)
{
    std::set<uint8_t> codes = {0x00, 0x01, 0x02, 0x04, 0x81, 0x82, 0x84};
    for (unsigned i = 0; i < kQarnParamTypeCount; ++i) {
        const ParamTypeRec& t = kQarnParamTypeTable[i];
        SCOPED_TRACE(i);
        // Ends the test on an unknown code, because the choice of limits below relies on the code
        // being one of this set.
        ASSERT_TRUE(codes.count(t.typeCode));
        EXPECT_LE(t.setCheck, 58);
        EXPECT_LE(t.rangeHandler, 25);
        EXPECT_LE(t.defaultHandler, 18);
        EXPECT_LE(t.constraint, 14);
        EXPECT_LE(t.initialFill, 3);
        // These values use the full 32 bits and are compared as unsigned. Read as signed, the same
        // bits from 0x80000000 upwards would be negative and turn the order round.
        if (t.typeCode == 0x04) {
            EXPECT_LE(uint32_t(t.min), uint32_t(t.max));
            EXPECT_LE(uint32_t(t.min), uint32_t(t.def));
            EXPECT_LE(uint32_t(t.def), uint32_t(t.max));
        } else {
            // The starting limits 0 and 1 serve code 0x00, the only one that reaches the default
            // case: 0x04 is handled above and unknown codes have ended the test. The wide type
            // lets both 65535 and INT32_MIN be compared without conversion trouble.
            long long lo = 0, hi = 1;
            switch (t.typeCode) {
            case 0x01:
                hi = 255;
                break;
            case 0x02:
                hi = 65535;
                break;
            case 0x81:
                lo = -128;
                hi = 127;
                break;
            case 0x82:
                lo = -32768;
                hi = 32767;
                break;
            case 0x84:
                lo = INT32_MIN;
                hi = INT32_MAX;
                break;
            default:
                break;
            }
            // Together the five checks give lo <= min <= max <= hi with the default between min
            // and max, so a type can neither exceed its storage nor start outside its own range.
            EXPECT_LE(lo, t.min);
            EXPECT_LE(t.min, t.max);
            EXPECT_LE(t.max, hi);
            EXPECT_LE(t.min, t.def);
            EXPECT_LE(t.def, t.max);
        }
    }
}

TEST(MapTellingRows, ElementDescriptors)
{
    // The short fields are, in order, the instances, the related procedure, the parameter count
    // and the change groups, as the checks below pair them. Element 66, for example, has 56
    // instances of 51 parameters in 19 groups.
    struct Row {
        unsigned e;
        const char* key;
        uint32_t flags;
        uint16_t inst, rp, n, g;
    };
    const Row rows[] = {
        {0, "kNumModules", 0x00000000, 1, 0, 13, 13},       {1, "kSceneComment", 0x00000012, 1, 17, 8, 1},
        {39, "kInputPair", 0x0000001F, 56, 79, 1, 1},       {50, "kInputFader", 0x0000061F, 56, 38, 1, 1},
        {66, "kInputToMix", 0x0000001F, 56, 51, 51, 19},    {305, "kBackupKeySelect", 0x5000063B, 1, 52, 56, 56},
        {335, "kBackupLibrary", 0x5000063E, 11, 7, 13, 13}, {437, "kBackupModelName", 0x50000010, 1, 73, 2, 1},
        {520, "kMeterOscSigma", 0xF8000000, 2, 0, 1, 1},
    };
    auto els = Elements();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        // The key is compared along with the numbers, so a shift of the element numbering shows up
        // as a wrong name and not only as odd values.
        EXPECT_STREQ(QarnElementKey(r.e), r.key);
        EXPECT_EQ(els[r.e]->flags, r.flags);
        EXPECT_EQ(els[r.e]->instances, r.inst);
        EXPECT_EQ(els[r.e]->relatedProc, r.rp);
        EXPECT_EQ(els[r.e]->paramCount, r.n);
        EXPECT_EQ(els[r.e]->changeGroups, r.g);
    }
}

TEST(MapTellingRows, ParameterTypes)
{
    // Minimum, maximum and default are all 56, so the range admits a single value and the
    // parameter acts as a constant.
    const ParamTypeRec& modules = Type(0, "kInputModuleNum");
    EXPECT_EQ(modules.typeCode, kParamU16);
    EXPECT_EQ(modules.min, 56);
    EXPECT_EQ(modules.max, 56);
    EXPECT_EQ(modules.def, 56);
    EXPECT_EQ(modules.initialFill, kFillDefault);

    const ParamTypeRec& pair = Type(39, "kPair");
    EXPECT_EQ(pair.typeCode, kParamBit);
    EXPECT_EQ(pair.max, 1);
    EXPECT_EQ(pair.setCheck, 27);

    const ParamTypeRec& panMode = Type(49, "kPanMode");
    EXPECT_EQ(panMode.typeCode, kParamU8);
    EXPECT_EQ(panMode.min, 0);
    EXPECT_EQ(panMode.max, 3);
    EXPECT_EQ(panMode.setCheck, 40);
    EXPECT_EQ(panMode.pairRule, 1);

    const ParamTypeRec& pan = Type(49, "kChannelPan");
    EXPECT_EQ(pan.typeCode, kParamS8);
    EXPECT_EQ(pan.min, -63);
    EXPECT_EQ(pan.max, 63);
    EXPECT_EQ(pan.pairRule, 4);

    // The element number is streamed into each message because this loop sets no trace; without it
    // a failure would not tell which of the five faders differs.
    for (unsigned e : {50u, 77u, 94u, 108u, 121u}) {
        const ParamTypeRec& fader = Type(e, "kFader");
        EXPECT_EQ(fader.typeCode, kParamU16) << e;
        EXPECT_EQ(fader.min, 0) << e;
        EXPECT_EQ(fader.max, 1023) << e;
    }
    for (int m = 1; m <= 16; ++m) {
        // The temporary string lives until the end of the full expression, which covers the whole
        // lookup. The reference that is kept refers to the type record and not to the text.
        const ParamTypeRec& on = Type(66, ("kMix" + std::to_string(m) + "On").c_str());
        EXPECT_EQ(on.typeCode, kParamBit);
        EXPECT_EQ(on.def, 1);
        EXPECT_EQ(on.setCheck, 32);
        EXPECT_EQ(on.defaultHandler, 17);
    }
    const ParamTypeRec& now = Type(335, "kLibNow");
    EXPECT_EQ(now.typeCode, kParamU16);
    EXPECT_EQ(now.max, 300);
    EXPECT_EQ(now.rangeHandler, 15);
    EXPECT_EQ(now.defaultHandler, 9);

    const ParamTypeRec& undo = Type(335, "kLibUndoStatus");
    EXPECT_EQ(undo.typeCode, kParamU8);
    EXPECT_EQ(undo.max, 7);
    EXPECT_EQ(undo.constraint, 14);
    EXPECT_EQ(undo.initialFill, kFillMinimum);

    const ParamTypeRec& user = Type(407, "kUserName1");
    EXPECT_EQ(user.typeCode, kParamU32);
    EXPECT_EQ(user.setCheck, 58);
    EXPECT_EQ(uint32_t(user.max), 0x7E7E7E7Eu);

    // Equal minimum and maximum fix this word to one text.
    const ParamTypeRec& model1 = Type(437, "kModelName1");
    EXPECT_EQ(uint32_t(model1.min), Text("QARN"));
    EXPECT_EQ(uint32_t(model1.max), Text("QARN"));
    // Text words compare like numbers: "-32 " is 0x2D333220 and "-ES " is 0x2D455320, so the
    // minimum stays below the maximum as the consistency test requires. The default is the upper
    // end.
    const ParamTypeRec& model2 = Type(437, "kModelName2");
    EXPECT_EQ(uint32_t(model2.min), Text("-32 "));
    EXPECT_EQ(uint32_t(model2.max), Text("-ES "));
    EXPECT_EQ(uint32_t(model2.def), Text("-ES "));
}

TEST(MapLayouts, EntrySizesAreTheStatedOnes)
{
    // A member count of 0 means that the count is not checked for that row; only the size is.
    struct Row {
        unsigned kind, version;
        uint32_t size;
        uint32_t members;
    };
    const Row rows[] = {
        {0, 2, 14824, 167},
        {0, 1, 14744, 167},
        {3, 1, 328, 42},
        {4, 0, 172, 0},
        {5, 0, 124, 0},
        {6, 0, 164, 0},
        {20, 2, 1820, 103},
        {21, 0, 512, 6},
        {27, 0, 64, 7},
        {42, 1, 564, 36},
        {43, 1, 536, 18},
        {44, 1, 92, 18},
        // Older versions, as the converters read them: a version-0 scene with the
        // insert locations as bits, setup and mixer-setting blocks with u16
        // recall-safe modes, fewer omni outputs and port levels.
        {0, 0, 14676, 167},
        {3, 0, 328, 42},
        {20, 1, 1576, 102},
        {20, 0, 1576, 0},
        {42, 0, 388, 36},
        {43, 0, 464, 0},
        {44, 0, 88, 17},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("kind " + std::to_string(r.kind) + " version " + std::to_string(r.version));
        EXPECT_EQ(QarnLayoutDataSize(r.kind, r.version), r.size);
        // Skips the rows that state no member count.
        if (r.members) {
            EXPECT_EQ(Layout(r.kind, r.version)->memberCount, r.members);
        }
    }
}

TEST(MapLayouts, EveryLayoutHasTheHeaderAndTheChecksum)
{
    for (unsigned k = 0; k < kQarnLayoutKindCount; ++k) {
        for (unsigned v = 0; v < kQarnLayoutGroups[k].versionCount; ++v) {
            SCOPED_TRACE("kind " + std::to_string(k) + " version " + std::to_string(v));
            const LayoutRec* l = Layout(k, v);
            // Four header members, at least one member of content and the checksum make six. The
            // assert also keeps the fixed indexes 0 to 3 and the last index below inside the
            // member list.
            ASSERT_GE(l->memberCount, 6u);
            const LayoutMemberRec* m = l->Members();
            const unsigned header[] = {323, 324, 325, 326};
            for (unsigned i = 0; i < 4; ++i) {
                EXPECT_EQ(m[i].element, header[i]);
                EXPECT_EQ(m[i].instances, 1);
                EXPECT_EQ(m[i].memberFlags & kMemberSelectMask, kMemberSelectBase);
            }
            EXPECT_EQ(m[l->memberCount - 1].element, 334);
            // The header's last field tested here lies at 24; in the key and equalizer layouts
            // below, the first content field follows at 28.
            EXPECT_EQ(OffsetOf(l, 326, 2), 24);
            uint32_t size = QarnLayoutDataSize(k, v);
            EXPECT_EQ(size % 2, 0u);
            // Sizes are only required to be even, so the checksum goes into the last whole word: a
            // size of 64 puts it at 60, while a size of 130 would put it at 124 and leave two
            // bytes behind it.
            EXPECT_EQ(OffsetOf(l, 334, 0), long((size & ~3u) - 4));
            for (uint32_t i = 0; i < l->memberCount; ++i) {
                // An assert, because the element number is used as an index into the descriptors
                // on the next lines.
                ASSERT_LT(m[i].element, 530);
                EXPECT_LE(m[i].firstParam, m[i].lastParam);
                // The last parameter is inclusive, hence "less than" the count here, while the
                // instances are a count and may equal the element's own. A member may cover fewer
                // instances than its element has.
                EXPECT_LT(m[i].lastParam, Elements()[m[i].element]->paramCount);
                EXPECT_LE(m[i].instances, Elements()[m[i].element]->instances);
            }
        }
    }
}

TEST(MapLayouts, SceneFieldsLieAtTheirStatedOffsets)
{
    const LayoutRec* scene = Layout(0, 2);
    struct Row {
        unsigned e;
        const char* key;
        long offset;
    };
    // The distances tell the packing. From 625 to 632 are 7 bytes, room for 56 switches packed as
    // bits, and from 632 to 688 are 56 bytes, one for each of 56 gains. kOmniOut spans 32 bytes up
    // to kSlotOut1, matching the 32 instances that member 149 has in this version.
    const Row rows[] = {
        {41, "kHAPhantom", 625},         {41, "kHAGain", 632},
        {41, "kESHPFFreq", 688},         {41, "kESHPF", 744},
        {138, "kPatchIn", 13669},        {139, "kPatchIn", 13725},
        {140, "kPatchIn", 13781},        {141, "kPatchIn", 13797},
        {142, "kPatchIn", 13805},        {143, "kPatchIn", 13808},
        {144, "kPatchIn", 13824},        {145, "kPatchIn", 13832},
        {146, "kPatchIn", 13835},        {149, "kOmniOut", 14344},
        {150, "kSlotOut1", 14376},       {161, "kTallowGain1", 14708},
        {161, "kTallowHPF1", 14756},     {161, "kTallowHPFFreq1", 14764},
        {161, "kTallowPhantom1", 14812},
    };
    for (const Row& r : rows) {
        // OffsetOf gives -1 for a field that the layout lacks, so a dropped member fails here as
        // well as a moved one.
        EXPECT_EQ(OffsetOf(scene, r.e, ParamIndex(r.e, r.key)), r.offset) << r.key;
    }
    // The scene is 14824 bytes long, which puts its checksum word at 14820.
    EXPECT_EQ(OffsetOf(scene, 334, 0), 14820);
}

TEST(MapLayouts, WorkedBlocksOfTheCollections)
{
    const LayoutRec* eq = Layout(27, 0);
    struct Row {
        const char* key;
        unsigned e;
        long offset;
    };
    // The gains take two bytes and lie on even offsets. Band 1 runs 37, 38, 39 and has its gain at
    // 40, directly behind. Band 2 starts at 42, and its gain lies at 46, not 45, because one byte
    // is skipped. The last gain at 58 ends at 60, where the checksum starts.
    const Row rows[] = {
        {"kEQHPFOn", 59, 28},   {"kEQHPFFreq", 59, 29}, {"kEQFlat", 60, 30},  {"kEQType", 60, 31},
        {"kEQOn", 60, 32},      {"kEQ1Type", 60, 33},   {"kEQ4Type", 60, 34}, {"kEQ1HPFOn", 60, 35},
        {"kEQ4LPFOn", 60, 36},  {"kEQ1Bypass", 60, 37}, {"kEQ1Q", 60, 38},    {"kEQ1F", 60, 39},
        {"kEQ1G", 60, 40},      {"kEQ2Bypass", 60, 42}, {"kEQ2G", 60, 46},    {"kEQ3G", 60, 52},
        {"kEQ4Bypass", 60, 54}, {"kEQ4G", 60, 58},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(OffsetOf(eq, r.e, ParamIndex(r.e, r.key)), r.offset) << r.key;
    }
    EXPECT_EQ(OffsetOf(eq, 334, 0), 60);
    const LayoutRec* keys = Layout(21, 0);
    // The four fields span 48, 48, 192 and 192 bytes, so the last two are four times as wide as
    // the first two. The span of kUdefParam3 ends at 508, exactly where the checksum lies.
    EXPECT_EQ(OffsetOf(keys, 181, ParamIndex(181, "kUdefFunc")), 28);
    EXPECT_EQ(OffsetOf(keys, 181, ParamIndex(181, "kUdefParam1")), 76);
    EXPECT_EQ(OffsetOf(keys, 181, ParamIndex(181, "kUdefParam2")), 124);
    EXPECT_EQ(OffsetOf(keys, 181, ParamIndex(181, "kUdefParam3")), 316);
    EXPECT_EQ(OffsetOf(keys, 334, 0), 508);
}

TEST(MapLayouts, OlderVersionsDifferAsStated)
{
    // Finds the first member of an element in layout order. An element may be split over several
    // members, so a non-negative second argument picks the one starting at that parameter; -1
    // accepts the first. The result is nullptr when none fits, which the checks for missing
    // members use.
    auto member = [](const LayoutRec* l, unsigned e, int first = -1) -> const LayoutMemberRec* {
        for (uint32_t i = 0; i < l->memberCount; ++i) {
            const LayoutMemberRec& m = l->Members()[i];
            if (m.element == e && (first < 0 || m.firstParam == first)) {
                return &m;
            }
        }
        return nullptr;
    };
    for (unsigned v : {0u, 1u}) {
        const LayoutRec* old = Layout(0, v);
        ASSERT_NE(member(old, 41), nullptr);
        // Only parameters 0 and 1 are stored in the older scenes, against 0 to 3 in version 2.
        EXPECT_EQ(member(old, 41)->lastParam, 1);
        EXPECT_EQ(member(old, 149)->instances, 16);
        EXPECT_EQ(member(old, 159)->lastParam, 0);
        // Compared with the 0xC800 of version 2 below, only bit 0x4000 differs.
        EXPECT_EQ(member(old, 159)->memberFlags, 0x8800);
        EXPECT_EQ(member(old, 160)->lastParam, 1);
    }
    const LayoutRec* scene = Layout(0, 2);
    EXPECT_EQ(member(scene, 41)->lastParam, 3);
    EXPECT_EQ(member(scene, 149)->instances, 32);
    EXPECT_EQ(member(scene, 159)->memberFlags, 0xC800);
    EXPECT_EQ(member(scene, 159)->lastParam, 2);

    EXPECT_EQ(member(Layout(3, 0), 41)->lastParam, 1);
    EXPECT_EQ(member(Layout(3, 0), 41)->instances, 1);

    const LayoutRec* s0 = Layout(20, 0);
    const LayoutRec* s1 = Layout(20, 1);
    const LayoutRec* s2 = Layout(20, 2);
    // Index 4 is the first place after the four header members, so element 159 opens the content
    // of the current setup block.
    EXPECT_EQ(s2->Members()[4].element, 159);
    EXPECT_EQ(member(s1, 159, 1), nullptr);
    EXPECT_EQ(member(s0, 159, 1), nullptr);
    // 66 against 82 instances is a difference of 16, the same step as the omni outputs make from
    // 16 to 32 between the scene versions.
    EXPECT_EQ(member(s0, 259)->instances, 66);
    EXPECT_EQ(member(s2, 259)->instances, 82);
    EXPECT_EQ(member(s0, 282)->instances, 16);
    EXPECT_EQ(member(s0, 287)->instances, 16);
    // Asks only for a member that starts at parameter 20. Another member of element 279 may still
    // be present in version 0.
    EXPECT_EQ(member(s0, 279, 20), nullptr);
    EXPECT_NE(member(s2, 279, 20), nullptr);
    EXPECT_EQ(member(Layout(43, 0), 259)->instances, 66);
    EXPECT_EQ(member(Layout(43, 0), 287)->instances, 16);
    EXPECT_EQ(member(Layout(44, 0), 279, 20), nullptr);
}

TEST(MapLibraries, DescriptorsAreTheStatedOnes)
{
    struct Row {
        uint16_t last, first, variants, lastPreset;
        uint8_t flags;
        uint32_t scratch;
        uint16_t highest;
    };
    // One row for each library in order: last entry, first entry, variants, last preset, then the
    // flags, scratch size and highest version that its variants share. Library 7, for example, has
    // entries 1 to 199, five variants and presets up to 41.
    const Row rows[] = {
        {300, 0, 1, 0, 0x5d, 0, 2},  {1, 0, 1, 0, 0x11, 0, 0},    {1, 0, 1, 0, 0x11, 0, 0},
        {199, 0, 1, 0, 0x02, 16, 1}, {199, 0, 3, 0, 0x02, 8, 0},  {199, 1, 1, 40, 0x00, 0, 0},
        {199, 1, 3, 3, 0x00, 0, 0},  {199, 1, 5, 41, 0x00, 0, 0}, {199, 0, 2, 0, 0x00, 0, 0},
        {199, 1, 1, 57, 0x00, 0, 0}, {1, 0, 1, 0, 0x10, 16, 0},
    };
    auto libs = Libraries();
    // The loop below indexes the libraries up to 10, so a wrong count has to end the test here.
    ASSERT_EQ(libs.size(), 11u);
    unsigned group = 0;
    unsigned members = 0;
    for (unsigned l = 0; l < 11; ++l) {
        SCOPED_TRACE("library " + std::to_string(l));
        const Row& r = rows[l];
        EXPECT_EQ(libs[l].header->lastEntry, r.last);
        EXPECT_EQ(libs[l].header->firstEntry, r.first);
        EXPECT_EQ(libs[l].header->memberCount, r.variants);
        EXPECT_EQ(libs[l].header->lastPreset, r.lastPreset);
        if (r.first == 1) {
            // Read as one host word, the header start holds the first entry 1 in its upper half
            // and the last entry 199 (0xC7) in its lower half. This pins the order of the two
            // fields as well as their values.
            EXPECT_EQ(*reinterpret_cast<const uint32_t*>(libs[l].header), 0x100C7u);
        }
        for (unsigned v = 0; v < r.variants; ++v) {
            const MemberRecordDesc& m = libs[l].members[v];
            EXPECT_EQ(m.flags, r.flags);
            EXPECT_EQ(m.extraBufferSize, r.scratch);
            EXPECT_EQ(m.highestVersion, r.highest);
            EXPECT_EQ(m.currentVersion, r.highest);
            // Layout kinds run on through the variants of all libraries without a gap: library 4
            // with three variants has kinds 4, 5 and 6, and library 5 goes on at 7. The macro
            // evaluates its argument once, so the counter moves by one per variant.
            EXPECT_EQ(m.kind, group++);
            EXPECT_EQ(m.instanceBase, l);
            EXPECT_EQ(m.entryCount, 1);
            ++members;
        }
    }
    EXPECT_EQ(group, 20u);
    EXPECT_EQ(members, 20u);
    // post-store, pre-store, post-recall, pre-recall; callbacks; preset blocks
    auto procs = [&](unsigned l, unsigned v) {
        const MemberRecordDesc& m = libs[l].members[v];
        // Joining the four indexes into one string compares them at once and shows all four when
        // one differs.
        return std::to_string(m.postRead) + "," + std::to_string(m.preRead) + "," + std::to_string(m.recall) + "," +
               std::to_string(m.preRecall);
    };
    EXPECT_EQ(procs(0, 0), "1,1,1,1");
    EXPECT_EQ(procs(3, 0), "2,2,2,2");
    for (unsigned v = 0; v < 3; ++v)
        EXPECT_EQ(procs(4, v), "0,3,3,3");
    EXPECT_EQ(procs(6, 0), "0,4,4,0");
    EXPECT_EQ(procs(6, 1), "0,4,0,0");
    EXPECT_EQ(procs(6, 2), "0,4,4,0");
    EXPECT_EQ(procs(7, 0), "0,5,5,0");
    // The later variants of library 7 share the pre-store index of variant 0 but have recall index
    // 0, so only variant 0 names recall procedure 5.
    for (unsigned v = 1; v < 5; ++v)
        EXPECT_EQ(procs(7, v), "0,5,0,0");
    EXPECT_EQ(procs(8, 0), "0,0,0,4");
    EXPECT_EQ(procs(8, 1), "0,0,0,0");
    EXPECT_EQ(procs(9, 0), "0,6,6,0");
    EXPECT_EQ(procs(10, 0), "0,7,7,5");
    for (unsigned l : {1u, 2u, 5u})
        EXPECT_EQ(procs(l, 0), "0,0,0,0");
    EXPECT_EQ(libs[0].members[0].elementCallback, 1);
    EXPECT_EQ(libs[3].members[0].elementCallback, 2);
    for (unsigned v = 0; v < 3; ++v)
        EXPECT_EQ(libs[4].members[v].elementCallback, 3 + v);
    // Block numbers in the order the nested loops visit the variants, 20 in all. Library 6 repeats
    // block 9 three times and library 7 repeats block 10 five times, which is the sharing that the
    // next test builds on.
    const unsigned presets[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 10, 10, 10, 10, 10, 11, 12, 13, 14};
    unsigned i = 0;
    for (unsigned l = 0; l < 11; ++l) {
        for (unsigned v = 0; v < libs[l].header->memberCount; ++v) {
            EXPECT_EQ(libs[l].members[v].defaultBlock, presets[i++]) << l << "/" << v;
        }
    }
}

TEST(MapLibraries, OutputChannelVariantsAndSharedPresetBlocks)
{
    // Variants that share one preset block have one data size, so that entry n
    // of the block lies at n times that size for each of them.
    auto libs = Libraries();
    for (unsigned l : {6u, 7u}) {
        // Version 0 is the only layout version of these two libraries, as their rows above give 0
        // for the highest.
        uint32_t size = QarnLayoutDataSize(libs[l].members[0].kind, 0);
        for (unsigned v = 1; v < libs[l].header->memberCount; ++v) {
            EXPECT_EQ(QarnLayoutDataSize(libs[l].members[v].kind, 0), size) << l << "/" << v;
        }
    }
}

TEST(MapDefaults, FactoryBlocksAreSealedEntriesOfTheirKind)
{
    const uint8_t* const* blocks = QarnDefaultBlockTable();
    EXPECT_EQ(blocks[0], nullptr);
    // Collects the block numbers in use. The set drops repeats, so a block shared by several
    // variants is checked once.
    std::set<unsigned> named;
    for (unsigned c = 0; c < kQarnCollectionCount; ++c) {
        // A collection may carry block number 0, whose table slot is null, and is then left out.
        if (Collection(c)->defaultBlock)
            named.insert(Collection(c)->defaultBlock);
    }
    for (const auto& l : Libraries()) {
        for (unsigned v = 0; v < l.header->memberCount; ++v)
            named.insert(l.members[v].defaultBlock);
    }
    for (unsigned i : named) {
        SCOPED_TRACE("block " + std::to_string(i));
        // The asserts come before the accesses they guard: the index before the table, the pointer
        // before the bytes and the entry count before the division.
        ASSERT_LT(i, kQarnDefaultBlockCount);
        ASSERT_NE(blocks[i], nullptr);
        uint32_t entries = QarnDefaultBlockEntries(i);
        ASSERT_GT(entries, 0u);
        uint32_t size = QarnDefaultBlockSize(i) / entries;
        // The division drops a remainder, so multiplying back fails unless the block consists of
        // whole entries.
        EXPECT_EQ(QarnDefaultBlockSize(i), size * entries);
        for (uint32_t n = 0; n < entries; ++n) {
            const uint8_t* entry = blocks[i] + size * n;
            // Recomputes the seal independently: the sum of the big-endian words before the last
            // whole word, wrapping at 32 bits, then complemented. Words 1 and 2 would give ~3,
            // that is 0xFFFFFFFC.
            uint32_t sum = 0;
            uint32_t last = (size & ~3u) - 4;
            for (uint32_t o = 0; o < last; o += 4)
                sum += ReadBE(entry + o, 4);
            EXPECT_EQ(ReadBE(entry + last, 4), ~sum) << "entry " << n;
        }
    }
    // Preset blocks hold the entries 0 .. last preset of their library.
    auto libs = Libraries();
    for (const auto& l : libs) {
        // The count is one more than the last preset because entry 0 has its place too, even where
        // the library starts at entry 1: last preset 41 gives 42 entries.
        EXPECT_EQ(QarnDefaultBlockEntries(l.members[0].defaultBlock), l.header->lastPreset + 1u);
        EXPECT_EQ(QarnDefaultBlockSize(l.members[0].defaultBlock),
                  (l.header->lastPreset + 1u) * QarnLayoutDataSize(l.members[0].kind, l.members[0].currentVersion));
    }
    // The scene's initial data is a whole scene entry of the current version.
    EXPECT_EQ(QarnDefaultBlockSize(1), 14824u);
    EXPECT_EQ(ReadBE(blocks[1] + 16, 2), 2u);
    EXPECT_EQ(ReadBE(blocks[1] + 28, 2), 56u); // kInputModuleNum defaults to 56
    // The effect presets carry one effect type each, so that the effect
    // defaults can be found by type.
    const LayoutRec* fx = Layout(18, 0);
    long typeOffset = OffsetOf(fx, 127, ParamIndex(127, "kEffectType"));
    // A missing field gives -1, which would make the reads below start one byte before the
    // intended entry.
    ASSERT_GE(typeOffset, 0);
    uint32_t fxSize = QarnLayoutDataSize(18, 0);
    // Entry n starts at n times the entry size. Entry 1 holds type 0 and entry 5 type 4, so at
    // these two samples the type is one less than the entry number.
    EXPECT_EQ(blocks[13][fxSize * 1 + typeOffset], 0);
    EXPECT_EQ(blocks[13][fxSize * 5 + typeOffset], 4);
}

TEST(MapDescription, DataDescriptionPointsAtTheTables)
{
    // The pointers are compared, not the contents: the description must refer to the very tables
    // and hold no copies.
    MixerMemoryDescRec d = QarnDataDescription();
    EXPECT_EQ(d.table[kDescElements], kQarnElementDescTable);
    EXPECT_EQ(d.table[kDescParamTypes], kQarnParamTypeTable);
    EXPECT_EQ(d.table[kDescCollections], kQarnCollectionDescTable);
    EXPECT_EQ(d.table[kDescLibraries], kQarnLibraryDescTable);
    EXPECT_EQ(d.table[kDescDefaultBlocks], QarnDefaultBlockTable());
    for (int i : {4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15})
        EXPECT_EQ(d.table[i], nullptr) << i;
}

TEST(MapNames, EveryKeyResolvesToItsAddressAndBack)
{
    auto els = Elements();
    std::set<std::string> elementKeys;
    for (unsigned e = 0; e < els.size(); ++e) {
        const char* key = QarnElementKey(e);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key[0], 'k');
        // The insertion fails on a repeated key. Element keys have to be unique, or the reverse
        // lookup on the next line could not lead back to each element.
        EXPECT_TRUE(elementKeys.insert(key).second) << key;
        EXPECT_EQ(QarnElementByKey(key), std::optional<uint16_t>(e));
        for (unsigned p = 0; p < els[e]->paramCount; ++p) {
            const char* pk = QarnParamKey(e, p);
            ASSERT_NE(pk, nullptr);
            auto addr = QarnParamByKey(key, pk);
            // The address is read through the optional below, so an unresolved key must end the
            // test first.
            ASSERT_TRUE(addr.has_value()) << key << "/" << pk;
            // This element's name list is four longer than its parameter list, so the plain round
            // trip does not apply. Exact addresses reached through kMeterEffectSigma are checked
            // after the loop.
            if (e == 529) {
                continue;
            }
            EXPECT_EQ(addr->element, e);
            // A key that repeats inside one list resolves to its first parameter.
            EXPECT_EQ(std::strcmp(QarnParamKey(e, addr->parameter), pk), 0);
        }
    }
    // The braces stand in parentheses because the preprocessor would otherwise split the macro's
    // argument at the comma.
    EXPECT_EQ(QarnParamByKey("kNumModules", "kInputModuleNum"), (QarnParamAddress {0, 0}));
    EXPECT_EQ(QarnParamByKey("kNumModules", "kPEQModuleNum"), (QarnParamAddress {0, 12}));
    EXPECT_EQ(QarnParamNameCount(2), 1u);
    EXPECT_STREQ(QarnParamKey(2, 0), "kDateTime");
    // One past the last name gives nullptr rather than a neighbour's key; the element lookup at
    // 530 below checks the same limit.
    EXPECT_EQ(QarnParamKey(2, 1), nullptr);
    EXPECT_EQ(QarnParamByKey("kMeterEffectSigma", "kMeterRackSendL"), (QarnParamAddress {528, 0}));
    EXPECT_EQ(QarnParamByKey("kMeterEffectSigma", "kMeterRackReturnR"), (QarnParamAddress {528, 3}));
    EXPECT_EQ(QarnParamByKey("kMeterEffectSigma", "kMeterGR1"), (QarnParamAddress {529, 0}));
    EXPECT_EQ(QarnParamByKey("kSetupRecallSafeHA", "kRecallSafeOn"), (QarnParamAddress {294, 0}));
    EXPECT_FALSE(QarnParamByKey("kNoSuchElement", "kFader").has_value());
    EXPECT_FALSE(QarnParamByKey("kInputFader", "kNoSuchParam").has_value());
    EXPECT_EQ(QarnElementKey(530), nullptr);
}

TEST(MapLayouts, SetupAndMonitorSpansLieWhereStated)
{
    const LayoutRec* setup = Layout(20, 2);
    // Gives the offset of a field by its key, or -1 when the layout does not store it.
    auto at = [&](const LayoutRec* l, unsigned e, const char* key) { return OffsetOf(l, e, ParamIndex(e, key)); };
    EXPECT_EQ(at(setup, 279, "kMonitorDigitalAssign"), 1566);
    EXPECT_EQ(at(setup, 280, "kMonitorDefineAssign"), 1567);
    EXPECT_EQ(at(setup, 281, "kDelayOn"), 1571);
    EXPECT_EQ(at(setup, 281, "kDelayGang"), 1577);
    EXPECT_EQ(at(setup, 281, "kDelayTime"), 1584);
    // Versions 0 and 1 of the setup block hold the span from the digital assign
    // at the same places.
    for (unsigned v : {0u, 1u}) {
        SCOPED_TRACE(v);
        const LayoutRec* old = Layout(20, v);
        // The offsets of this span are all 206 lower than in version 2, for example 1567 against
        // 1361, so the span can be moved as one piece between the versions.
        EXPECT_EQ(at(old, 280, "kMonitorDefineAssign"), 1361);
        EXPECT_EQ(at(old, 281, "kDelayOn"), 1365);
        EXPECT_EQ(at(old, 281, "kDelayGang"), 1371);
        EXPECT_EQ(at(old, 281, "kDelayTime"), 1378);
    }
    EXPECT_EQ(at(Layout(20, 1), 279, "kMonitorDigitalAssign"), 1360);
    // Version 0 has no such field, yet the fields after it lie where version 1 has them, so the
    // byte at 1360 stays unassigned by this key.
    EXPECT_EQ(at(Layout(20, 0), 279, "kMonitorDigitalAssign"), -1);
    // A version-0 monitor block lacks the digital assign: the define-assign bits
    // and the monitor delay switches sit one byte earlier, the times two.
    const LayoutRec* m0 = Layout(44, 0);
    const LayoutRec* m1 = Layout(44, 1);
    EXPECT_EQ(at(m1, 280, "kMonitorDefineAssign") - at(m0, 280, "kMonitorDefineAssign"), 1);
    EXPECT_EQ(at(m1, 284, "kDelayOn") - at(m0, 284, "kDelayOn"), 1);
    EXPECT_EQ(at(m1, 284, "kDelayGang") - at(m0, 284, "kDelayGang"), 1);
    // One missing byte moves the times by two, which fits two-byte values that are kept on even
    // offsets.
    EXPECT_EQ(at(m1, 284, "kDelayTime") - at(m0, 284, "kDelayTime"), 2);
}

TEST(MapLibraries, OutputChannelVariantsHoldTheirOwnMembers)
{
    // Looks only at layout version 0, which kinds 3 to 6 used below all have.
    auto has = [](unsigned kind, unsigned element) {
        const LayoutRec* l = Layout(kind, 0);
        for (uint32_t i = 0; i < l->memberCount; ++i) {
            if (l->Members()[i].element == element)
                return true;
        }
        return false;
    };
    // kinds 4, 5, 6: mix, matrix, stereo variants of the output channel library
    for (unsigned e : {70u, 71u, 72u, 84u, 85u, 86u, 87u}) {
        EXPECT_TRUE(has(4, e)) << e;
        EXPECT_FALSE(has(5, e)) << e;
    }
    EXPECT_TRUE(has(4, 333));
    EXPECT_TRUE(has(6, 333));
    EXPECT_FALSE(has(5, 333));
    EXPECT_TRUE(has(6, 115));
    EXPECT_TRUE(has(6, 116));
    EXPECT_TRUE(has(3, 41));
    // library entries store the channel's current values
    for (unsigned k = 0; k < 20; ++k) {
        const LayoutRec* l = Layout(k, CurrentVersion(k));
        // Starts behind the four header members and stops before the checksum, neither of which is
        // channel data. Writing i + 1 on the left avoids an unsigned wrap if a layout had no
        // members.
        for (uint32_t i = 4; i + 1 < l->memberCount; ++i) {
            EXPECT_TRUE(l->Members()[i].memberFlags & kMemberTakeCurrent) << "kind " << k << " member " << i;
        }
    }
}

TEST(MapCounts, InstancesAndRangesHoldWhatTheResetWrites)
{
    // element, instances needed, parameter, largest value written
    struct Row {
        unsigned e;
        unsigned instances;
        unsigned param;
        long long value;
    };
    // The values are held in a wide signed type so that both text words such as 0x53543453 and
    // small signed limits fit. The first row, for example, needs 11 instances of element 318 and
    // room for 80 in parameter 0.
    const Row rows[] = {
        {318, 11, 0, 80},         {166, 1, 0, 1},           {169, 1, 0, 1},    {163, 8, 0, 5},   {162, 48, 0, 1},
        {182, 6, 0, 6},           {290, 2, 2, 0},           {173, 6, 7, 0x58}, {211, 30, 2, 1},  {258, 8, 2, 6},
        {462, 2, 1, 955},         {181, 12, 1, 24},         {454, 12, 1, 25},  {455, 12, 2, 1},  {326, 1, 2, 523},
        {324, 36, 0, 2},          {323, 47, 0, 0x20202020}, {335, 11, 1, 300}, {431, 121, 0, 0}, {432, 183, 0, 0},
        {201, 56, 0, 0x53543453}, {202, 48, 1, 0x20202020}, {293, 6, 0, 59},
    };
    auto els = Elements();
    for (const Row& r : rows) {
        SCOPED_TRACE(QarnElementKey(r.e));
        EXPECT_GE(els[r.e]->instances, r.instances);
        // Checked before TypeOf takes the parameter number as an index.
        ASSERT_LT(r.param, els[r.e]->paramCount);
        const ParamTypeRec& t = TypeOf(r.e, r.param);
        if (t.typeCode == kParamU32) {
            EXPECT_LE(uint32_t(r.value), uint32_t(t.max));
        } else {
            EXPECT_LE(r.value, t.max);
            EXPECT_GE(r.value, t.min);
        }
    }
}

TEST(MapCounts, ProcedureAndBlockIndexesNameExistingEntries)
{
    // The same limits hold for collections and library variants, since both use the same record
    // type. The procedure numbers are held to the sizes of four separate tables, so equal numbers
    // in different fields do not name the same procedure.
    auto check = [](const MemberRecordDesc& m) {
        EXPECT_LT(m.kind, kQarnLayoutKindCount);
        // Versions count from 0, so the highest version plus one is the number of layouts: the
        // scene with highest version 2 has three.
        EXPECT_EQ(m.highestVersion + 1u, kQarnLayoutGroups[m.kind].versionCount);
        EXPECT_LE(m.currentVersion, m.highestVersion);
        EXPECT_LT(m.elementCallback, kQarnCollectionCallbackCount);
        EXPECT_LT(m.defaultBlock, kQarnDefaultBlockCount);
        EXPECT_LT(m.postRead, kQarnPostReadProcCount);
        EXPECT_LT(m.preRead, kQarnPreReadProcCount);
        EXPECT_LT(m.recall, kQarnRecallProcCount);
        EXPECT_LT(m.preRecall, kQarnPreRecallProcCount);
    };
    for (unsigned c = 0; c < kQarnCollectionCount; ++c) {
        SCOPED_TRACE("collection " + std::to_string(c));
        check(*Collection(c));
        // Collections go on where the libraries end: kinds 0 to 19 belong to the library variants
        // and instance bases 0 to 10 to the libraries. The last collection, 35, therefore has kind
        // 55 and base 46.
        EXPECT_EQ(Collection(c)->kind, 20u + c);
        EXPECT_EQ(Collection(c)->instanceBase, 11u + c);
    }
    for (const auto& l : Libraries()) {
        for (unsigned v = 0; v < l.header->memberCount; ++v)
            check(l.members[v]);
    }
}
