/*
 * Builds the text and number tables that turn a small table index into what a control shows,
 * chosen by formatter number or by sample-rate row. Most are computed from short rules or
 * geometric curves on first use and then kept in function-local statics, so later calls return the
 * same storage. Formatter texts come from a literal list first and from a generator second, while
 * numeric tables hold plain integers whose unit can change partway through the index range. An
 * unknown formatter gives an empty table or a null pointer, so callers need to check the size or
 * count before indexing.
 */
#include "console/logic/effects/effect_format_tables.h"

#include <array>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace EffectFormatTables {

namespace {

// R40 mantissas (hundredths) of one decade.
const int kR40[40] = {100, 106, 112, 118, 125, 132, 140, 150, 160, 170, 180, 190, 200, 212,
                      224, 236, 250, 265, 280, 300, 315, 335, 355, 375, 400, 425, 450, 475,
                      500, 530, 560, 600, 630, 670, 710, 750, 800, 850, 900, 950};

// 5 characters: "20.0 ", " 100 ", "1.25k", "12.5k" for a value in tenths of a Hz.
std::string r40Text(int mantissa, int decade)
{
    // value = mantissa / 100 x 10^decade Hz
    char b[24];
    // The decade picks where the decimal point goes, so mantissa 125 gives "12.5 ", " 125 ",
    // "1.25k" and "12.5k" for decades 1 to 4. The last branch takes whatever is left, so a decade
    // above 4 would print like decade 4.
    if (decade == 1)
        std::snprintf(b, sizeof b, "%2d.%d ", mantissa / 10, mantissa % 10);
    else if (decade == 2)
        std::snprintf(b, sizeof b, " %3d ", mantissa);
    else if (decade == 3)
        std::snprintf(b, sizeof b, "%d.%02dk", mantissa / 100, mantissa % 100);
    else
        std::snprintf(b, sizeof b, "%2d.%dk", mantissa / 10, mantissa % 10);
    return b;
}

// The key must cover everything that make captures, because a second call with the same key
// returns the first table without running make.
template <typename Make> const std::vector<const char*>& cached(int key, Make make)
{
    // Tables are built once; the strings live as long as the process.
    static std::mutex mutex;
    // Statics in a template exist once per Make type, so the lambdas of R40 and Texts each have
    // their own map and mutex and their keys cannot clash.
    static std::map<int, std::pair<std::vector<std::string>, std::vector<const char*>>> tables;
    // The lock stays held while make runs, so make must not come back here with the same Make
    // type: the mutex is not recursive and would deadlock.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = tables.find(key);
    if (it == tables.end()) {
        // The strings go into their final place in the map before any c_str() is taken. Short
        // strings keep their characters inside the object, so a pointer taken earlier could dangle
        // once the string moved.
        it = tables.emplace(key, std::make_pair(make(), std::vector<const char*>())).first;
        for (const std::string& s : it->second.first)
            it->second.second.push_back(s.c_str());
    }
    // The reference is used after the lock is released. That works because map nodes do not move
    // when other keys are inserted and a finished entry is not changed again.
    return it->second.second;
}

// Rounded geometric curve from a to b over n entries.
std::vector<int32_t> curve(double a, double b, int n)
{
    std::vector<int32_t> v(static_cast<size_t>(n));
    // Both ends are hit exactly and equal index steps multiply by an equal ratio: curve(100, 900,
    // 65) gives 300 at index 32, halfway. It needs n of at least 2 and non-zero ends of the same
    // sign, since it divides by n - 1 and by a.
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = int32_t(std::lround(a * std::pow(b / a, double(i) / (n - 1))));
    return v;
}

// Gives 127 texts with "CENTER" at index 63, so the index minus 63 is the signed position. With
// 'L' and 'R', index 0 is L63 and index 126 is R63.
std::vector<std::string> positions(char negative, char positive)
{
    std::vector<std::string> t;
    char b[24];
    // The comma expression formats into b first and then yields b, which push_back copies into a
    // new string, so the one buffer can be reused on each pass.
    for (int i = 63; i >= 1; --i)
        t.push_back((std::snprintf(b, sizeof b, "%5c%d", negative, i), b));
    t.push_back("CENTER");
    for (int i = 1; i <= 63; ++i)
        t.push_back((std::snprintf(b, sizeof b, "%5c%d", positive, i), b));
    for (std::string& s : t) {
        // right-align "L63" style texts in 6 characters
        std::string core = s.substr(s.find_first_not_of(' '));
        // The subtraction is unsigned, so a core longer than 6 characters would wrap to a huge
        // count. The longest here is "CENTER", which gets no padding.
        s = std::string(6 - core.size(), ' ') + core;
    }
    return t;
}

// The position in the returned vector is the parameter's table index, so adding or dropping an
// entry shifts the texts after it. Texts are padded to six characters, like the literal ones.
std::vector<std::string> generatedTexts(int formatter)
{
    std::vector<std::string> t;
    char b[16];
    switch (formatter) {
    case 16:
        for (int v = 0; v < 8; ++v)
            t.push_back((std::snprintf(b, sizeof b, "%6d", 2 * v + 2), b));
        break;
    case 19:
        return positions('L', 'R');
    case 33:
        return positions('F', 'R');
    case 78:
        return positions('R', 'F');
    case 31: {
        static const char* const names[12] = {"C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#", "A ", "A#", "B "};
        t.push_back("   OFF");
        // 61 notes run from "C 1" to "C 6", twelve to an octave. Index 0 is OFF, so n = 13 ("C#2")
        // sits at index 14 and ALL ends the table at index 62.
        for (int n = 0; n < 61; ++n)
            t.push_back((std::snprintf(b, sizeof b, "   %s%d", names[n % 12], 1 + n / 12), b));
        t.push_back("   ALL");
        break;
    }
    case 35:
        t = {"   OFF", "  HOLD"};
        for (int i = 1; i <= 6; ++i)
            t.push_back((std::snprintf(b, sizeof b, "INPUT%d", i), b));
        t.push_back("  MIDI");
        break;
    case 57:
        // Twelve steps double the value: 0.50 at index 0, 1.00 at 12 and 16.00 at 60.
        for (int v = 0; v <= 60; ++v)
            t.push_back((std::snprintf(b, sizeof b, "%6.2f", 0.5 * std::pow(2.0, v / 12.0)), b));
        break;
    case 64:
        // The ratios mirror around "1/1" at index 30, from " 1/4.0" at index 0 to " 4.0/1" at
        // index 60.
        for (int i = 40; i >= 11; --i)
            t.push_back((std::snprintf(b, sizeof b, " 1/%d.%d", i / 10, i % 10), b));
        t.push_back("   1/1");
        for (int i = 11; i <= 40; ++i)
            t.push_back((std::snprintf(b, sizeof b, " %d.%d/1", i / 10, i % 10), b));
        break;
    case 70: {
        // 3..30 km in steps of 1, 32..90 in steps of 2, 93, 95, 97, then a
        // rounded geometric run from 100 to 900 and 950, 1000.
        std::vector<int> km;
        for (int k = 3; k <= 30; ++k)
            km.push_back(k);
        for (int k = 32; k <= 90; k += 2)
            km.push_back(k);
        km.insert(km.end(), {93, 95, 97});
        // The five runs add up to 28 + 30 + 3 + 65 + 2 = 128 entries, so changing the length of
        // one moves the distances that follow it.
        for (int32_t k : curve(100, 900, 65))
            km.push_back(int(k));
        km.insert(km.end(), {950, 1000});
        for (int k : km)
            t.push_back((std::snprintf(b, sizeof b, "%4dkm", k), b));
        break;
    }
    case 75:
        for (int i = 1; i <= 10; ++i)
            t.push_back((std::snprintf(b, sizeof b, "  %d.%02d", i / 10, (i % 10) * 10), b));
        t.back() = "  1.00";
        // The upper half holds reciprocals of the lower: index 8 is 0.90 and index 10 is 1.11,
        // around 1.00 at index 9. The final 10.0 is a literal because "%6.2f" would give it two
        // decimals.
        for (int i = 9; i >= 1; --i) {
            const double r = 10.0 / i;
            t.push_back(r >= 10.0 ? std::string("  10.0") : (std::snprintf(b, sizeof b, "%6.2f", r), std::string(b)));
        }
        break;
    case 76:
        t.push_back("   OFF");
        for (int i = 1; i <= 10; ++i)
            t.push_back((std::snprintf(b, sizeof b, "%6d", i), b));
        break;
    default:
        break;
    }
    return t;
}

struct FixedTexts {
    int formatter;
    std::vector<const char*> texts;
};

const std::vector<FixedTexts>& fixedTexts()
{
    // The rows point at string literals, which need no owner or copy. Row order does not matter,
    // as Texts searches by formatter number, but the order of texts inside a row is the
    // parameter's index.
    static const std::vector<FixedTexts> t = {
        {6, {"S-Hall", "L-Hall", "Random", "Revers", " Plate", "Spring", "Type-A", "Type-B"}},
        {7, {"   OFF", "    ON"}},
        {9, {"  Sine", "   Tri", "Square"}},
        {12,
         {"  10.0", "   9.0", "   8.0", "   7.0", "   6.3", "   5.6", "   5.0", "   4.5", "   4.0", "   3.5", "   3.2",
          "   2.8", "   2.5", "   2.2", "   2.0", "   1.8", "   1.6", "   1.4", "   1.2", "   1.1", "   1.0", "  0.90",
          "  0.80", "  0.70", "  0.63", "  0.56", "  0.50", "  0.45", "  0.40", "  0.35", "  0.32", "  0.28", "  0.25",
          "  0.22", "  0.20", "  0.18", "  0.16", "  0.14", "  0.12", "  0.11", "  0.10"}},
        {17, {" L<->R", " L-->R", " L<--R", "Turn L", "Turn R"}},
        {18, {"    UP", "  DOWN"}},
        {20, {"  STOP", " START"}},
        {21, {"  SLOW", "  FAST"}},
        {22, {"   OSC", "  SELF"}},
        {23, {" INPUT", "  MIDI"}},
        {24, {"   LPF", "   HPF", "   BPF"}},
        {25, {"  DST1", "  DST2", "  OVD1", "  OVD2", "CRUNCH"}},
        {26, {"STK-M1", "STK-M2", "THRASH", "MIDBST", "CMB-PG", "CMB-VR", "CMB-DX", "CMB-TW", "  MINI", "  FLAT"}},
        {29, {"MANUAL", " INPUT"}},
        {30, {"MOMENT", "CONTI.", " INPUT"}},
        {32, {"  Hall", "  Room", " Stage", " Plate"}},
        {34, {"   OFF", "NORMAL", "INVERT"}},
        {36,
         {"   1:1", " 1.1:1", " 1.3:1", " 1.5:1", " 1.7:1", "   2:1", " 2.5:1", "   3:1", " 3.5:1", "   4:1", "   5:1",
          "   6:1", "   8:1", "  10:1", "  20:1", "  \x10\x11:1"}},
        {37, {"   5.1", "   5.0", "   3+2", "   2+2"}},
        {38, {"  -6dB", " -12dB"}},
        {40, {"  Soft", "  Hard"}},
        {47, {"   2:1", "   4:1", "   8:1", "  12:1", "  20:1"}},
        {50, {"Swss70", "Swss78", "Swss85", "Amer70"}},
        {52, {"   15i", "   30i"}},
        {53, {"   Old", "   New"}},
        {54, {" HPF-2", " HPF-1", " LSH-1", " LSH-2"}},
        {55, {" LPF-2", " LPF-1", " HSH-1", " HSH-2"}},
        {59, {"  SOFT", "MEDIUM", "  HARD"}},
        {65, {"  OMNI", "  WIDE", "NARROW"}},
        {66, {"MANUAL", "FORWRD", "   LIS"}},
        {67, {"MANUAL", "FORWRD", "   SRC"}},
        {68, {"   SRC", "   OFF", "   LIS"}},
        {74,
         {"     1", "     2", "     3", "     6", "    10", "    20", "    30", "    45", "    60", "    90",
          "   120"}},
        {77, {"LINEAR", "CIRCLE"}},
        {79, {"  STOP", "  PLAY", "   RTZ"}},
        {80, {"  ONCE", "GO&REV", "  LOOP"}},
        {81, {"  ONCE", "GO&REV"}},
        {90, {"  Sine", "Square"}},
        {94, {"  LFO1", "  LFO2"}},
        {95, {"  NORM", "   REV"}},
    };
    return t;
}

// Returns scaled integers by table index. Where a case changes unit partway, the reader has to
// switch its divisor at the same index, because the numbers themselves do not show the change.
std::vector<int32_t> numbersOf(int formatter)
{
    std::vector<int32_t> v;
    switch (formatter) {
    case 0: // reverb time in tenths of a second
        for (int i = 3; i <= 50; ++i)
            v.push_back(i);
        for (int i = 55; i <= 100; i += 5)
            v.push_back(i);
        for (int i = 110; i <= 200; i += 10)
            v.push_back(i);
        for (int i = 250; i <= 950; i += 50)
            v.push_back(i);
        v.push_back(990);
        break;
    case 46: { // level below 0 dB: tenths for the first five, then hundredths
        v = {1800, 1380, 1200, 1094, 1019};
        // Index 4 holds 1019 (101.9 in tenths) and index 5 holds 9612 (96.12 in hundredths), so
        // the stored number rises while the level goes on falling. Index 200 gives exactly 0.
        for (int i = 5; i <= 200; ++i) {
            const double r = (200 - i) / 195.0;
            v.push_back(int32_t(std::lround(13.0 * (200 - i) * (1.0 + 2.79172 * r * r))));
        }
        break;
    }
    case 48: { // attack: thousandths of a ms up to 104, then hundredths
        // Index 0 is 22 (0.022 ms) and index 200 is 5040 (50.40 ms). At the unit change, index 104
        // stores 1229 for 1.229 ms and index 105 stores 128 for 1.28 ms.
        for (int i = 0; i <= 200; ++i) {
            const double t = 0.022 * std::pow(50.40 / 0.022, i / 200.0);
            v.push_back(int32_t(std::lround(i <= 104 ? t * 1000.0 : t * 100.0)));
        }
        break;
    }
    case 49:
        v = curve(1088, 54422, 201);
        break; // hundredths of a ms
    case 60: // thousandths of a ms up to 213, then hundredths
        for (int i = 0; i <= 283; ++i) {
            const double t = 0.010 * std::pow(80.0 / 0.010, i / 283.0);
            v.push_back(int32_t(std::lround(i <= 213 ? t * 1000.0 : t * 100.0)));
        }
        break;
    case 61:
        v = curve(62, 9990, 301);
        break; // tenths of a ms
    case 62: // ratio: hundredths to 85, tenths to 114, then whole, 3000 = infinite
        for (int i = 0; i <= 85; ++i)
            v.push_back(100 + 5 * i);
        // Index 85 is 525 (5.25), index 86 is 55 (5.5) and index 114 is 195 (19.5). Index 115 then
        // holds 20 as a whole number, and the table ends at index 120.
        for (int i = 86; i <= 114; ++i)
            v.push_back(55 + 5 * (i - 86));
        v.insert(v.end(), {20, 25, 30, 50, 100, 3000});
        break;
    case 82:
    case 83:
        // Zero is added by hand because a geometric curve cannot start from it. With the 251 curve
        // points the table has 252 entries.
        v.push_back(0);
        for (int32_t x : curve(100, 10000, 251))
            v.push_back(x);
        break;
    case 89:
        v = {0, 67, 78};
        for (int32_t x : curve(85, 19705, 248))
            v.push_back(x);
        v.push_back(20000);
        break;
    case 91:
        v = {0, 111, 128};
        for (int32_t x : curve(139, 19732, 248))
            v.push_back(x);
        v.push_back(20000);
        break;
    case 84:
    case 85:
    case 86:
    case 87:
    case 93:
        for (int i = 0; i <= 250; ++i)
            v.push_back(4 * i);
        break;
    case 92:
        for (int i = 0; i <= 250; ++i)
            v.push_back(int32_t(std::lround(100 + 3.6 * i)));
        break;
    default:
        break;
    }
    return v;
}

} // namespace

// Twenty steps make a decade, half the density of the R40 series: " 100 " is index 14, "1.00k"
// index 34 and "10.0k" index 54.
const char* const kFilterTable[61] = {
    "20.0 ", "22.0 ", "25.0 ", "28.0 ", "32.0 ", "36.0 ", "40.0 ", "45.0 ", "50.0 ", "56.0 ", "63.0 ", "70.0 ", "80.0 ",
    "90.0 ", " 100 ", " 110 ", " 125 ", " 140 ", " 160 ", " 180 ", " 200 ", " 225 ", " 250 ", " 280 ", " 315 ", " 355 ",
    " 400 ", " 450 ", " 500 ", " 560 ", " 630 ", " 700 ", " 800 ", " 900 ", "1.00k", "1.10k", "1.20k", "1.40k", "1.60k",
    "1.80k", "2.00k", "2.20k", "2.50k", "2.80k", "3.20k", "3.60k", "4.00k", "4.50k", "5.00k", "5.60k", "6.30k", "7.00k",
    "8.00k", "9.00k", "10.0k", "11.0k", "12.0k", "14.0k", "16.0k", "18.0k", "20.0k"};

// Gives count consecutive texts of the series from a start in tenths of a Hz: R40(200, 121) runs
// from "20.0 " to "20.0k". The run should end within decade 4, the last that r40Text can tell
// apart.
const std::vector<const char*>& R40(int startTenthsHz, int count)
{
    // Count must stay below 1000, or two requests could share a key: start 200 with count 1121
    // equals start 201 with count 121.
    return cached(startTenthsHz * 1000 + count, [=] {
        // find the series position of the start
        int decade = 1, index = 0;
        // The four decades do not overlap, so at most one position matches and no break is needed.
        // A start that is not in the series leaves the defaults, and the run begins at 10.0 Hz.
        for (int d = 1; d <= 4; ++d)
            for (int i = 0; i < 40; ++i)
                if (int(std::lround(kR40[i] * std::pow(10.0, d) / 10.0)) == startTenthsHz)
                    decade = d, index = i;
        std::vector<std::string> t;
        for (int n = 0; n < count; ++n) {
            t.push_back(r40Text(kR40[index], decade));
            if (++index == 40)
                index = 0, ++decade;
        }
        return t;
    });
}

const std::vector<int32_t>& Numbers(int formatter)
{
    // All 99 tables are built together on the first call. Initialisation of a local static is
    // thread-safe and the tables are constant afterwards, so lookups need no lock.
    static const auto tables = [] {
        std::array<std::vector<int32_t>, 99> a;
        for (int f = 0; f < 99; ++f)
            a[size_t(f)] = numbersOf(f);
        return a;
    }();
    static const std::vector<int32_t> none;
    // A number outside 0..98 and a number without a case both give an empty vector, so test the
    // size before indexing.
    return formatter >= 0 && formatter < 99 ? tables[size_t(formatter)] : none;
}

// Hold: from 0.02 ms (0.01 ms at the double rates) to the longest hold of
// each rate; decay: from 6, 5, 3, 3 ms to 46.0, 42.3, 23.0, 21.1 s.
const std::vector<int32_t>& HoldTimes(int fs)
{
    static const auto rows = [] {
        const double first[4] = {2, 2, 1, 1}, last[4] = {213000, 196000, 106000, 98100};
        std::array<std::vector<int32_t>, 4> a;
        for (int r = 0; r < 4; ++r) {
            // Entries are hundredths of a ms. Rounding makes the short end repeat, as indices 0 to
            // 4 of row 0 all hold 2, so a value does not always lead back to a single index.
            a[size_t(r)] = curve(first[r], last[r], 216);
            // From index 180 the values become multiples of ten but keep their unit: 32364 becomes
            // 32360 and 32365 becomes 32370.
            for (size_t i = 180; i < 216; ++i)
                a[size_t(r)][i] = (a[size_t(r)][i] + 5) / 10 * 10; // stored in tens
            a[size_t(r)][215] = int32_t(last[r]);
        }
        return a;
    }();
    // An index outside 0..3 falls back to row 1 instead of reading past the array.
    return rows[size_t(fs >= 0 && fs <= 3 ? fs : 1)];
}

const std::vector<int32_t>& DecayTimes(int fs)
{
    static const auto rows = [] {
        const double first[4] = {6, 5, 3, 3}, last[4] = {46000, 42300, 23000, 21100};
        std::array<std::vector<int32_t>, 4> a;
        // Entries are whole milliseconds, 160 to a row, with row 0 running from 6 to 46000.
        for (int r = 0; r < 4; ++r)
            a[size_t(r)] = curve(first[r], last[r], 160);
        return a;
    }();
    return rows[size_t(fs >= 0 && fs <= 3 ? fs : 1)];
}

// Always writes count, so it must not be null. The returned array belongs to the static tables and
// must not be freed.
const char* const* Texts(int formatter, int* count)
{
    for (const FixedTexts& f : fixedTexts()) {
        if (f.formatter == formatter) {
            *count = int(f.texts.size());
            return f.texts.data();
        }
    }
    const std::vector<const char*>& g = cached(-1 - formatter, [=] { return generatedTexts(formatter); });
    *count = int(g.size());
    // A formatter without texts gives a null pointer and a count of 0. Its empty table is cached
    // as well, so asking again does not rebuild it.
    return g.empty() ? nullptr : g.data();
}

} // namespace EffectFormatTables
