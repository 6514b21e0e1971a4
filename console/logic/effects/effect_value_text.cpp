/*
 * Turns a raw parameter value into a fixed field of eight characters, six for the value and two
 * for the unit. FormatKindValue is the entry that prepares the field: it blanks the buffer, limits
 * the value, adds the kind's offset and picks a method by family. Families 2 to 4 go on to
 * FormatEffectValue, which selects by formatter number. Most number formats print an integer
 * right-aligned and then let InsertDecimalPoint shift digits to make room for the point.
 */
#include "console/logic/effects/effect_value_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "console/logic/effects/effect_format_tables.h"
#include "console/logic/effects/effect_tables.h"

using namespace EffectFormatTables;

namespace {

const int kSampleRates[4] = {44100, 48000, 88200, 96000};

// Copies exactly six characters and no terminator, so the source must have at least six.
void copy6(char* text, const char* s) { std::memcpy(text, s, 6); }

void appendUnit(char* text, const EffectKindRec& kind)
{
    // The second unit character is read only if the first is not the terminator, so an empty unit
    // gives two blanks without reading past its end.
    text[6] = kind.unit[0] ? kind.unit[0] : ' ';
    text[7] = kind.unit[0] && kind.unit[1] ? kind.unit[1] : ' ';
}

// "%6d" (or "%+6d") of n into characters 0-5.
void number6(char* text, int32_t n, bool sign = false)
{
    char b[16];
    std::snprintf(b, sizeof b, sign ? "%+6d" : "%6d", n);
    const size_t len = std::strlen(b);
    // A number wider than the field keeps its last six characters: 1234567 becomes "234567".
    std::memcpy(text, b + (len > 6 ? len - 6 : 0), 6);
}

void blankPlus(char* text)
{
    for (int i = 0; i < 6; ++i)
        if (text[i] == '+')
            text[i] = ' ';
}

// A blank, five characters, then the unit.
void five(char* text, const char* s, const EffectKindRec& kind)
{
    text[0] = ' ';
    std::memcpy(text + 1, s, 5);
    appendUnit(text, kind);
}

void word(char* text, const char* eight) { std::memcpy(text, eight, 8); }

// Limits the index to the table, so a value outside it shows the nearest end entry; an empty table
// gives 0.
int32_t entry(const std::vector<int32_t>& table, int32_t v)
{
    if (table.empty())
        return 0;
    if (v < 0)
        v = 0;
    if (v >= int32_t(table.size()))
        v = int32_t(table.size()) - 1;
    return table[size_t(v)];
}

const char* textEntry(int formatter, int32_t v)
{
    int count = 0;
    const char* const* t = Texts(formatter, &count);
    if (!t || count == 0)
        return nullptr;
    if (v < 0)
        v = 0;
    if (v >= count)
        v = count - 1;
    return t[v];
}

// The count must match the length of the list that R40 returns, since the index is limited by
// count and not by the list's size.
const char* r40Entry(int startTenthsHz, int count, int32_t v)
{
    const std::vector<const char*>& t = R40(startTenthsHz, count);
    if (v < 0)
        v = 0;
    if (v >= count)
        v = count - 1;
    return t[size_t(v)];
}

// Hold time T (10 microseconds) in 5 characters.
void holdText(int32_t t, char* out)
{
    char b[16];
    if (t < 1000)
        std::snprintf(b, sizeof b, "%d.%02dm", t / 100, t % 100);
    else if (t < 10000)
        std::snprintf(b, sizeof b, "%2d.%dm", t / 100, (t % 100) / 10);
    else if (t < 100000)
        std::snprintf(b, sizeof b, " %3dm", t / 100);
    else
        std::snprintf(b, sizeof b, " %d.%02d", t / 100000, (t % 100000) / 1000);
    std::memcpy(out, b, 5);
}

// Decay time (ms) in 4 characters.
void decayText(int32_t ms, char* out)
{
    char b[16];
    if (ms < 1000)
        std::snprintf(b, sizeof b, "%3dm", ms);
    else if (ms < 10000)
        std::snprintf(b, sizeof b, "%d.%02d", ms / 1000, (ms % 1000) / 10);
    else
        std::snprintf(b, sizeof b, "%2d.%d", ms / 1000, (ms % 1000) / 100);
    std::memcpy(out, b, 4);
}

// Position 0..6400 around the centre 3200, left/right or rear/front.
void positionText(int32_t value, char negative, char positive, char* text, const EffectKindRec& kind)
{
    if (value == 3200) {
        word(text, "CENTER  ");
        return;
    }
    const int32_t d = value - 3200, w = d / 10, f = d % 10;
    char b[16];
    // Division truncates toward zero, so just below the centre only the remainder carries the
    // sign: 3195 gives w = 0 and f = -5 and must still show as "  L0.5".
    const bool left = w < 0 || (w == 0 && f < 0);
    const char c = left ? negative : positive;
    const int32_t aw = w < 0 ? -w : w, af = f < 0 ? -f : f;
    if (aw <= 9)
        std::snprintf(b, sizeof b, "  %c%d.%d", c, aw, af);
    else if (aw <= 99)
        std::snprintf(b, sizeof b, " %c%2d.%d", c, aw, af);
    else
        std::snprintf(b, sizeof b, "%c%3d.%d", c, aw, af);
    std::memcpy(text, b, 6);
    appendUnit(text, kind);
}

void noteGlyphs(int32_t v, char* text)
{
    if (v <= 0) {
        copy6(text, " ---- ");
        return;
    }
    text[0] = text[1] = ' ';
    // Each note takes two consecutive character codes, so note 1 uses 0x82 and 0x83, and note 3
    // uses 0x86 and 0x87.
    text[2] = char(0x82 + 2 * (v - 1));
    text[3] = char(0x83 + 2 * (v - 1));
    text[4] = text[5] = ' ';
}

// A table number with the decimals a range of values asks for.
void tableNumber(char* text, int32_t n, int decimals, const EffectKindRec& kind)
{
    number6(text, n);
    InsertDecimalPoint(6, decimals, text);
    appendUnit(text, kind);
}

} // namespace

// Works in place and keeps the width: the characters before the point move one place left, and the
// first one is dropped. "   123" with two decimals becomes "  1.23". Zero decimals, or too many
// for the width, leave the text unchanged.
void InsertDecimalPoint(int width, int decimals, char* text)
{
    if (decimals <= 0 || decimals >= width - 1)
        return;
    const int point = width - decimals - 1;
    std::memmove(text, text + 1, size_t(point));
    text[point] = '.';
    auto isSign = [](char c) { return c == '-' || c == '+'; };
    // The decimals: blanks become zeros; a sign moves two places before the point.
    for (int i = point + 1; i < width; ++i) {
        // Small numbers leave blanks or the sign behind the point. With two decimals "     5"
        // becomes "  0.05" and "    -5" becomes " -0.05".
        if (text[i] == ' ') {
            text[i] = '0';
        } else if (isSign(text[i])) {
            if (point >= 2)
                text[point - 2] = text[i];
            text[i] = '0';
        }
    }
    // At least one digit before the point.
    if (point >= 1) {
        if (text[point - 1] == ' ') {
            text[point - 1] = '0';
        } else if (isSign(text[point - 1])) {
            if (point >= 2)
                text[point - 2] = text[point - 1];
            text[point - 1] = '0';
        }
    }
}

// Expects an already limited value with the offset added, and a text of at least eight characters.
// Some formatters write only the first six, so the caller must have blanked the rest. Returns 1,
// or kBadIndex with the text untouched.
int FormatEffectValue(int32_t v, char* text, const EffectKindRec& kind, const EffectFormatContext& context)
{
    const int f = int(kind.formatter);
    // These numbers have no formatter here. The upper limit also catches kNoFormatter, and 45 is
    // handled by family 6 in FormatKindValue.
    if (f == 0 || f == 45 || f == 49 || f == 61 || f > 98 || f < 0)
        return EffectTextStatus::kBadIndex;
    char b[16];
    switch (f) {
    case 1:
        if (v == 0) {
            word(text, "   OFF  ");
        } else {
            number6(text, v - 61);
            appendUnit(text, kind);
        }
        return 1;
    case 2:
        // The open position is the top of the range here, while formatter 3 has it at 0.
        // Formatters 43 and 42 differ in the same way.
        if (v == int32_t(kind.maximum))
            word(text, "  Thru  ");
        else
            five(text, r40Entry(500, 105, v), kind);
        return 1;
    case 3:
        if (v == 0)
            word(text, "  Thru  ");
        else
            five(text, r40Entry(200, 105, v), kind);
        return 1;
    case 4:
        text[0] = ' ';
        holdText(entry(HoldTimes(context.fs), v), text + 1);
        appendUnit(text, kind);
        return 1;
    case 5:
        text[0] = text[1] = ' ';
        decayText(entry(DecayTimes(context.fs), v), text + 2);
        appendUnit(text, kind);
        return 1;
    case 8:
        tableNumber(text, v * 5, kind.decimals, kind);
        return 1;
    case 10:
        five(text, r40Entry(1000, 77, v), kind);
        return 1;
    case 11:
    case 51:
        number6(text, v * 5, true);
        InsertDecimalPoint(6, kind.decimals, text);
        // Zero is shown without a plus sign, although the signed format prints one.
        if (v == 0)
            blankPlus(text);
        appendUnit(text, kind);
        return 1;
    case 12:
        copy6(text, textEntry(12, v));
        appendUnit(text, kind);
        return 1;
    case 13:
    case 39:
        five(text, r40Entry(212, 104, v), kind);
        return 1;
    case 14:
        five(text, r40Entry(500, 101, v), kind);
        return 1;
    case 15:
        // Steps of 562.5 rounded to whole numbers: 1 gives 563, 4 gives 2250.
        tableNumber(text, (v * 5625 + 5) / 10, kind.decimals, kind);
        return 1;
    case 27:
        five(text, r40Entry(280, 111, v), kind);
        return 1;
    case 28: {
        const int rate = context.fs >= 0 && context.fs <= 3 ? kSampleRates[context.fs] : 48000;
        // Converts a count of samples to tenths of a millisecond: 441 at 44.1 kHz gives 100. An
        // unknown rate index counts as 48 kHz.
        tableNumber(text, int32_t(double(v) * 10000.0 / rate + 0.5), kind.decimals, kind);
        return 1;
    }
    case 41:
        if (v == 1) {
            word(text, "   OFF  ");
            return 1;
        }
        number6(text, v, true);
        InsertDecimalPoint(6, kind.decimals, text);
        if (v == 0)
            blankPlus(text);
        appendUnit(text, kind);
        return 1;
    case 42:
        if (v == 0)
            word(text, "  Thru  ");
        else
            five(text, kFilterTable[v < 0 ? 0 : (v > 60 ? 60 : v)], kind);
        return 1;
    case 43:
        if (v == 60)
            word(text, "  Thru  ");
        else
            five(text, kFilterTable[v < 0 ? 0 : (v > 60 ? 60 : v)], kind);
        return 1;
    case 44:
        five(text, kFilterTable[v < 0 ? 0 : (v > 60 ? 60 : v)], kind);
        return 1;
    case 46:
        number6(text, -entry(Numbers(46), v));
        // The precision falls as the index rises: one decimal below 5, two up to 199, none from
        // 200 on. These limits belong to the table's contents and must move with it, as must those
        // of formatters 48, 60 and 62.
        if (v <= 199)
            InsertDecimalPoint(6, v < 5 ? 1 : 2, text);
        appendUnit(text, kind);
        return 1;
    case 48:
        tableNumber(text, entry(Numbers(48), v), v <= 104 ? 3 : 2, kind);
        return 1;
    case 56:
        five(text, r40Entry(160, 137, v), kind);
        return 1;
    case 58:
        tableNumber(text, 2 * v - 600, kind.decimals, kind);
        return 1;
    case 60:
        tableNumber(text, entry(Numbers(60), v), v <= 213 ? 3 : 2, kind);
        return 1;
    case 62: {
        const int32_t n = entry(Numbers(62), v);
        // The entry 3000 is shown as a two-character symbol instead of a number.
        if (n == 3000) {
            copy6(text, "    \x10\x11");
            appendUnit(text, kind);
        } else {
            tableNumber(text, n, v <= 85 ? 2 : (v <= 114 ? 1 : 0), kind);
        }
        return 1;
    }
    case 63:
        tableNumber(text, 2 * v - 200, kind.decimals, kind);
        return 1;
    case 69: {
        const int32_t fps = context.frameRate == 4 ? 25 : (context.frameRate == 5 ? 24 : 30);
        // Seconds and frames: 100 at 30 frames per second is "003.10". Seconds wrap at 1000 to
        // keep three digits.
        std::snprintf(b, sizeof b, "%03d.%02d", (v / fps) % 1000, v % fps);
        std::memcpy(text, b, 6);
        appendUnit(text, kind);
        return 1;
    }
    case 71:
        tableNumber(text, v, kind.decimals, kind);
        return 1;
    case 72:
        positionText(v, 'L', 'R', text, kind);
        return 1;
    case 73:
        positionText(v, 'R', 'F', text, kind);
        return 1;
    case 82:
    case 83:
    case 89:
    case 91:
        if (v == 0)
            word(text, "  SYNC  ");
        else
            tableNumber(text, entry(Numbers(f), v), 3, kind);
        return 1;
    case 84:
    case 85:
    case 86:
    case 87:
    case 92:
    case 93:
        tableNumber(text, entry(Numbers(f), v), 2, kind);
        return 1;
    case 88:
        number6(text, 2 * v + 4);
        appendUnit(text, kind);
        return 1;
    case 96:
    case 97:
    case 98:
        noteGlyphs(v, text);
        return 1;
    default:
        break;
    }
    // The 6-character text tables.
    if (const char* t = textEntry(f, v)) {
        copy6(text, t);
        return 1;
    }
    return EffectTextStatus::kBadIndex;
}

// The text is blanked and terminated first, so each path, even one that writes nothing, leaves a
// valid string of eight characters.
int FormatKindValue(uint16_t kindNumber, const EffectKindRec& kind, int32_t value, const EffectFormatContext& context,
                    char text[9])
{
    std::memset(text, ' ', 8);
    text[8] = 0;
    // Negative values go first, because the unsigned comparison below would take them for huge
    // ones and show the maximum.
    if (value < 0)
        value = 0;
    if (uint32_t(value) > kind.maximum)
        value = int32_t(kind.maximum);
    // The offset is added after limiting, so maximum refers to the stored value and not to the
    // displayed one.
    const int32_t v = kind.offset + value;
    int status = 1;
    switch (kind.family) {
    case 0: {
        const int32_t n = kind.tableFlag ? entry(Numbers(int(kind.formatter)), v) : v;
        number6(text, n);
        InsertDecimalPoint(6, kind.decimals, text);
        appendUnit(text, kind);
        break;
    }
    case 1:
        number6(text, v, true);
        InsertDecimalPoint(6, kind.decimals, text);
        if (v == 0)
            blankPlus(text);
        appendUnit(text, kind);
        break;
    case 2:
        status = FormatEffectValue(v, text, kind, context);
        // Family 2 writes the unit over characters 6 and 7 whatever the formatter put there;
        // family 3 keeps the formatter's own ending.
        appendUnit(text, kind);
        break;
    case 3:
        status = FormatEffectValue(v, text, kind, context);
        break;
    case 4:
        // The extra status bits tell the caller which note list applies: 0x41 for a maximum of 12,
        // 0x21 for 13 or 14. With another maximum the text stays blank and the status is 1.
        if (kind.maximum == 12)
            status = FormatEffectValue(v, text, kind, context) | 0x41;
        else if (kind.maximum == 13 || kind.maximum == 14)
            status = 1 | FormatEffectValue(v, text, kind, context) | 0x20;
        break;
    case 5:
        status = 0x81;
        break;
    case 6:
        if (kind.formatter == 45 && kindNumber == 206) {
            // At the base room size the table value is shown unscaled. Each size below it
            // multiplies by 0.965 and each size above by 1.035: type 58 at size 28 is two below
            // 30, so 30.00 becomes 27.94, as in kSpireMax.
            const int base = context.type == 58 ? 30 : (context.type == 59 ? 19 : 15);
            const int a = base - context.roomSize;
            const double factor = a > 0 ? std::pow(0.965, a) : std::pow(1.035, -a);
            number6(text, int32_t(factor * entry(Numbers(0), v) * 10.0 + 0.5));
            InsertDecimalPoint(6, kind.decimals, text);
            appendUnit(text, kind);
        } else {
            status = EffectTextStatus::kBadIndex;
        }
        break;
    default:
        break;
    }
    text[8] = 0;
    return status;
}
