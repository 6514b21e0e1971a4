// Value texts: the 8 characters the console shows for a raw value.

#include <gtest/gtest.h>

#include <string>

#include "console/logic/effects/effect_tables.h"
#include "console/logic/effects/effect_value_text.h"
#include "effect_fixture.h"

namespace {

// Checks how raw values become the fixed eight-character texts of the display. Most tests call the
// formatter directly through this helper, which packs sampling rate, effect type and room size
// into a context and hands back the text and, on request, the status. The last test goes through
// the display object instead, where type and rate come from the rack's settings.
std::string text(uint16_t kind, int32_t raw, int fs = 0, int* status = nullptr, int type = 0, int room = 0)
{
    EffectFormatContext context;
    context.fs = fs;
    context.type = type;
    context.roomSize = room;
    char out[9];
    const int s = FormatKindValue(kind, *EffectTables::Kind(kind), raw, context, out);
    if (status)
        *status = s;
    // The length is given explicitly, so padding blanks and special character codes are compared
    // too.
    return std::string(out, 8);
}

} // namespace

TEST(EffectValueText, KindsRawValuesAndRates)
{
    // Many kinds store an offset step. Kind 19 is raw minus 99, so 0 shows -99% and 198 shows
    // +99%; kind 324 is (raw - 3200) / 10 metres, so 3195 is 0.5 m left. Kind 139 counts samples:
    // 44100 last 1000.0ms at rate 0, but 44100 / 48 = 918.8ms at rate 1.
    struct Case {
        uint16_t kind;
        int32_t raw;
        int fs;
        const char* expected;
    } cases[] = {
        {0, 0, 0, "   0.3s "},       {0, 83, 0, "  99.0s "},         {0, 40, 0, "   4.3s "}, // reverb time, seconds
        {10, 0, 0, "   OFF  "},      {10, 1, 0, "   -60dB"},         {10, 61, 0, "     0dB"}, // gate level
        {19, 99, 0, "     0% "},     {19, 0, 0, "   -99% "},         {19, 198, 0, "   +99% "}, // feedback, percent
        {247, 0, 0, " -18.0dB"},     {247, 180, 0, "   0.0dB"},      {247, 360, 0, " +18.0dB"}, // dB with a decimal
        {9, 101, 0, "  Thru  "},     {9, 0, 0, " 50.0 Hz"},          {8, 0, 0, "  Thru  "},
        {8, 104, 0, " 8.00kHz"},     {246, 136, 0, " 40.0kHz"},      {246, 0, 0, " 16.0 Hz"},
        {185, 0, 0, " 21.2 Hz"},     {1, 5000, 0, " 500.0ms"},       {139, 44100, 0, "1000.0ms"},
        {139, 44100, 1, " 918.8ms"}, // milliseconds
        {48, 799, 0, " 40.00Hz"},    {48, 0, 0, "  0.05Hz"},         {324, 3195, 0, "  L0.5m "},
        {324, 3200, 0, "CENTER  "},  {324, 3205, 0, "  R0.5m "},     {324, 0, 0, "L320.0m "},
        {325, 3300, 0, " F10.0m "}, // rear/front
        {299, 0, 0, "   L63  "},     {299, 63, 0, "CENTER  "},       {299, 126, 0, "   R63  "}, // left/centre/right
        {12, 0, 0, " 0.02ms "},      {12, 215, 0, "  2.13s "},       {12, 215, 3, "  981ms "},
        {13, 0, 0, "    6ms "},      {13, 159, 0, "  46.0s "},       {14, 5, 0, "Spring  "},
        {39, 1, 0, "    ON  "},      {144, 62, 0, "   ALL  "},       {144, 1, 0, "   C 1  "},
        {215, 4, 0, "  20:1  "},     {171, 15, 0, "  \x10\x11:1  "}, {214, 200, 0, "     0dB"},
        {214, 0, 0, "-180.0dB"},     {214, 5, 0, "-96.12dB"},        {308, 30, 0, "   1/1  "},
        {308, 0, 0, " 1/4.0  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.kind, c.raw, c.fs), c.expected) << "kind " << c.kind << " raw " << c.raw;
}

TEST(EffectValueText, ReverbTimeFollowsTheRoomSize)
{
    // The same raw 69 stands for 10.30s here and 46.92s with type 60 and room size 28, so a raw
    // value of this kind means nothing without its context.
    EXPECT_EQ(text(206, 69, 0, nullptr, 58, 0), " 10.30s ");
    EXPECT_EQ(text(206, 0, 0, nullptr, 58, 0), "  0.10s ");
    EXPECT_EQ(text(206, 69, 0, nullptr, 60, 28), " 46.92s ");
}

TEST(EffectValueText, ImagesAndStatus)
{
    int status = 0;
    EXPECT_EQ(text(37, 0, 0, &status), " ----   ");
    EXPECT_EQ(status, 0x21);
    const std::string note = text(38, 0, 0, &status); // frequency notes start two further
    EXPECT_EQ(status, 0x41);
    // The cast matters where char is signed: 0x84 would otherwise compare as a negative number.
    EXPECT_EQ(quint8(note[2]), 0x84);
    EXPECT_EQ(quint8(note[3]), 0x85);
    // Raw 1000 is limited to 83 and still reports plain success, so the status does not tell a
    // caller that the value was out of range.
    text(0, 1000, 0, &status); // beyond the kind: its maximum
    EXPECT_EQ(status, 1);
    EXPECT_EQ(text(0, 1000), "  99.0s ");
}

TEST(EffectValueText, DecimalPoint)
{
    // The width stays at six: the point takes the place of a leading blank, missing digits become
    // zeros and the sign moves left. "    -5" with three decimals becomes "-0.005", which uses up
    // all the blanks.
    struct Case {
        const char* in;
        int decimals;
        const char* out;
    } cases[] = {{"    83", 1, "   8.3"}, {"     5", 2, "  0.05"}, {"    -5", 2, " -0.05"}, {"    -5", 1, "  -0.5"},
                 {" -9612", 2, "-96.12"}, {"    -5", 3, "-0.005"}, {"    +0", 1, "  +0.0"}, {"   123", 0, "   123"}};
    for (const Case& c : cases) {
        char b[8];
        std::snprintf(b, sizeof b, "%s", c.in);
        InsertDecimalPoint(6, c.decimals, b);
        EXPECT_STREQ(b, c.out) << c.in << " with " << c.decimals;
    }
}

TEST_F(EffectFixture, AnAliasShowsTheSampleCountItMirrors)
{
    setType(0, 41);
    setSampleRate(0);
    setParam(0, 5, 44100); // START
    EffectParamDisplayRec rec {};
    // Display 13 has no value of its own here: it shows the raw count written to parameter 5,
    // which display 5 shows as a time.
    ASSERT_EQ(disp->GetParamDisplay(0, 13, &rec, EffectDisplayFlag::kText | EffectDisplayFlag::kName), 1);
    EXPECT_STREQ(rec.name, "[SAMPLE]");
    EXPECT_STREQ(rec.text, " 44100  ");
    ASSERT_EQ(disp->GetParamDisplay(0, 5, &rec, EffectDisplayFlag::kText), 1);
    EXPECT_STREQ(rec.text, "1000.0ms");
    // The rack's sampling rate counts.
    setSampleRate(3);
    // Nothing was written to the parameter again, so the time must be worked out on reading: 44100
    // / 96 = 459.4ms.
    ASSERT_EQ(disp->GetParamDisplay(0, 5, &rec, EffectDisplayFlag::kText), 1);
    EXPECT_STREQ(rec.text, " 459.4ms");
}
