// The effect type and kind tables and the address translation.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "console/logic/effects/effect_tables.h"

using namespace EffectTables;

// Checks the effect tables in three directions: display positions to parameters and back, stored
// addresses to control numbers and back, and type names or value kinds to their texts and limits.
// Type 70, the number just past the last type, is used throughout as the refused input, and the
// lookups refuse it in different ways: a null pointer, kNone, false or a result code. The tests
// share no state, so they can run in any order.
TEST(EffectTables, DisplayOrdersNameEachUsedParameterOnce)
{
    for (int t = 0; t < kTypeCount; ++t) {
        const EffectTypeRec* type = Type(t);
        ASSERT_NE(type, nullptr);
        // Names are padded to 16 characters because FindEffectType compares that many bytes.
        EXPECT_EQ(std::strlen(type->name), 16u) << t;
        std::set<int> seen;
        for (int d = 0; d < kParamCount; ++d) {
            // A display position may be empty, and gaps are skipped instead of ending the scan, so
            // used positions can follow an empty one.
            const int p = DisplayMap(t, d);
            if (p == kNone)
                continue;
            EXPECT_LT(p, type->paramCount) << "type " << t << " display " << d;
            EXPECT_TRUE(seen.insert(p).second) << "type " << t << " shows parameter " << p << " twice";
            // The way back must give the same position, which holds only if no parameter is shown
            // twice.
            EXPECT_EQ(InverseMap(t, p), d);
            EXPECT_NE(KindOf(t, p), kNoKind) << t;
            EXPECT_NE(GroupOf(t, d), kNone) << t;
        }
    }
    EXPECT_EQ(Type(70), nullptr);
    EXPECT_EQ(GetEffectParamIndex(0, 0), 1);
    EXPECT_EQ(GetEffectParamIndex(0, 32), kNone);
    EXPECT_EQ(GetEffectParamIndex(70, 0), kNone);
    // The parameters that have a special control instead of a display index.
    EXPECT_EQ(InverseMap(49, 29), 81);
    EXPECT_EQ(InverseMap(56, 26), 87);
    EXPECT_EQ(InverseMap(18, 7), 155);
    EXPECT_EQ(GroupOf(0, 8), 32);
    EXPECT_EQ(GroupOf(56, 24), 6);
}

TEST(EffectTables, AddressesAndControls)
{
    // Result 1 means a control was found, 0 that the address has none, and 2 that the type is
    // unknown. In element 127 the parameter number is 11 above the effect's own: address 40 of
    // type 49 is parameter 29, whose control is 81.
    struct Case {
        int type;
        EffectAddress address;
        int result, primary, secondary;
    } cases[] = {
        {41, {127, 16}, 1, 5, 12}, // a freeze point and its sample count
        {41, {127, 23}, 1, 13, 255}, // the sample count itself
        {0, {127, 12}, 1, 0, 255}, // REV TIME is shown first
        {0, {127, 9}, 1, 64, 255},   {0, {127, 6}, 1, 65, 255},   {7, {127, 4}, 1, 66, 255},
        {0, {127, 4}, 0, 255, 255},  {7, {350, 0}, 1, 67, 255},   {45, {350, 5}, 1, 79, 255},
        {50, {350, 6}, 1, 85, 255},  {49, {350, 6}, 0, 255, 255}, {43, {305, 47}, 1, 72, 255},
        {0, {127, 40}, 0, 255, 255}, // a parameter the type does not use
        {49, {127, 40}, 1, 81, 255}, {70, {127, 12}, 2, -1, -1},
    };
    for (const Case& c : cases) {
        // Starting from 0 proves that the call itself writes 255 for a missing control, even when
        // it answers 0.
        uint8_t controls[2] = {0, 0};
        EXPECT_EQ(AddressToEffectParam(c.type, c.address, controls), c.result) << c.type << "/" << c.address.parameter;
        // A primary of -1 marks the unknown type, where only the result is checked.
        if (c.primary < 0)
            continue;
        EXPECT_EQ(controls[0], c.primary) << c.type << "/" << c.address.parameter;
        EXPECT_EQ(controls[1], c.secondary) << c.type << "/" << c.address.parameter;
    }
    // The address is filled even when the control has no parameter: results 0 and 256 both come
    // with element 127, parameter 8.
    struct Back {
        int type, control, result;
        EffectAddress address;
    } back[] = {
        {56, 87, 1, {127, 37}},  {0, 87, 0, {127, 8}}, {7, 68, 256, {127, 8}}, {0, 66, 0, {127, 8}},
        {41, 70, 256, {127, 8}}, {0, 0, 1, {127, 12}}, {0, 14, 0, {127, 8}},   {61, 83, 1, {127, 42}},
    };
    for (const Back& b : back) {
        EffectAddress a {0, 0};
        EXPECT_EQ(EffectParamToAddress(b.type, b.control, &a), b.result) << b.type << "/" << b.control;
        EXPECT_EQ(a.element, b.address.element) << b.type << "/" << b.control;
        EXPECT_EQ(a.parameter, b.address.parameter) << b.type << "/" << b.control;
    }
    // The type has to be refused before the address is written, since the pointer is null here.
    EXPECT_EQ(EffectParamToAddress(70, 0, nullptr), 2);
    // Two numbers are packed into one result, the first in the low byte: 0x0D06 holds 6 and 13. A
    // byte of 0xFF means there is none.
    EXPECT_EQ(GetParamControls(41, 6), 0x0D06);
    EXPECT_EQ(GetParamControls(0, 0), 0xFF01);
    EXPECT_EQ(GetParamControls(0, 32), 0xFFFF);
}

TEST(EffectTables, NamesTypesAndRackClasses)
{
    int type = 5, category = 0;
    // The comparison covers 16 bytes: an unpadded name is not found.
    EXPECT_EQ(FindEffectType("REVERB HALL", &type, &category), 2);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(FindEffectType("SPIRE ROOM      ", &type, &category), 1);
    EXPECT_EQ(type, 59);
    EXPECT_EQ(category, 54);
    type = 12;
    // Without a name, the type is an input and its category is looked up; with no category pointer
    // either, nothing is left to answer and the result is 2.
    EXPECT_EQ(FindEffectType(nullptr, &type, &category), 1);
    EXPECT_EQ(category, 8);
    EXPECT_EQ(FindEffectType(nullptr, &type, nullptr), 2);
    char name[17];
    EXPECT_EQ(GetEffectTypeName(69, name), 1);
    EXPECT_STREQ(name, "15BAND GEQ      ");
    EXPECT_EQ(GetEffectTypeName(70, name), 2);
    // The answer depends on the rack as well as the type: type 18 gives 0 in rack 0 but 2 in rack
    // 1. Type 70 and rack 4 are both answered with 1.
    struct Class {
        int rack, type, result;
    } classes[] = {{0, 18, 0}, {1, 18, 2}, {3, 41, 2}, {2, 41, 0}, {0, 60, 0}, {0, 66, 3},
                   {0, 43, 1}, {0, 70, 1}, {4, 0, 1},  {0, 42, 0}, {1, 62, 1}};
    for (const Class& c : classes)
        EXPECT_EQ(ClassifyRackType(c.rack, c.type), c.result) << c.rack << "/" << c.type;
}

TEST(EffectTables, RangeTexts)
{
    EXPECT_STREQ(MaximumText(9), "Thru");
    EXPECT_STREQ(MinimumText(14), "SHall");
    // Kinds without texts of their own show their formatted ends.
    EXPECT_STREQ(MaximumText(5), "100");
    EXPECT_STREQ(MinimumText(164), "-18.0");
    EXPECT_STREQ(MaximumText(163), "359");
    const char* text = "";
    EXPECT_EQ(GetRangeText(12, 0, 3, &text, true), 1);
    EXPECT_STREQ(text, "981m");
    EXPECT_EQ(GetRangeText(266, 0, 2, &text, false), 1);
    EXPECT_STREQ(text, "1.0k");
    text = "kept";
    EXPECT_EQ(GetRangeText(139, 41, 0, &text, false), 1); // the stored text stays
    EXPECT_STREQ(text, "kept");
    // For this kind the type and the third argument, a room size, move the ends of the range.
    EXPECT_EQ(GetRangeText(206, 59, 28, &text, true), 1);
    EXPECT_STREQ(text, "40.89");
    EXPECT_EQ(GetRangeText(206, 60, 0, &text, false), 1);
    EXPECT_STREQ(text, "0.18");
    EXPECT_EQ(GetRangeText(0, 0, 0, &text, true), 4);
}

TEST(EffectTables, ParameterMaximaByType)
{
    uint32_t maximum = 0;
    ASSERT_TRUE(StaticParamMaximum(0, 1, &maximum)); // REV TIME
    // The maximum is a raw step, not a time: kind 0 shows raw 83 as 99.0s.
    EXPECT_EQ(maximum, 83u);
    ASSERT_TRUE(StaticParamMaximum(41, 12, &maximum)); // an alias takes its source's kind
    EXPECT_EQ(maximum, 262000u);
    EXPECT_FALSE(StaticParamMaximum(0, 20, &maximum));
    EXPECT_FALSE(StaticParamMaximum(68, 0, &maximum));
    EXPECT_FALSE(StaticParamMaximum(70, 0, &maximum));
}
