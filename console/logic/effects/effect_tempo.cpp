/*
 * Converts between note lengths, times and frequencies at a tempo, and tells which parameters of a
 * tempo row belong together. The pair list is expanded once into a table of role entries, in which
 * a value and its note point at each other. The conversions are plain integer functions without
 * state, and all note handling rests on one list of tick lengths.
 */
#include "console/logic/effects/effect_tempo.h"

#include <array>
#include <cstddef>

namespace EffectTempo {

namespace {

// A time or frequency parameter and its note, per tempo row (rows 0..24;
// rows 25-27, the phasers, take no part).
struct Pair {
    // Both value and note are parameter indices within the row, not lengths or times.
    uint8_t row;
    uint8_t value;
    uint8_t note;
    bool frequency;
};
const Pair kPairs[] = {
    {0, 0, 6, false}, // type 7
    {1, 0, 8, false},   {1, 1, 9, false}, // type 8
    {2, 0, 9, false},   {2, 3, 10, true}, // type 9
    {3, 0, 12, false},  {3, 1, 13, false},   {3, 2, 14, false},  {3, 3, 15, false}, // type 10
    {4, 0, 12, false},  {4, 1, 13, false},   {4, 2, 14, false},  {4, 3, 15, false}, // type 11
    {5, 0, 13, true},   {6, 0, 13, true},    {7, 0, 12, true},   {8, 0, 11, true}, // types 12-15
    {9, 0, 12, true},   {10, 0, 11, true}, // types 16, 17
    {11, 2, 6, false}, // type 18
    {12, 4, 14, false}, {12, 10, 15, false}, // type 19
    {13, 2, 5, true},   {14, 0, 8, true}, // types 21, 22
    {15, 8, 14, true},  {16, 8, 14, true},   {17, 8, 13, true},  {18, 8, 13, true}, // types 28-34
    {19, 0, 16, false}, {19, 1, 17, false},  {19, 2, 18, false}, // types 35, 36
    {20, 0, 14, false}, {20, 1, 15, false},  {20, 2, 16, false}, // types 37, 38
    {21, 5, 12, false}, {21, 8, 13, true}, // type 39
    {22, 0, 8, true},   {23, 0, 8, true},    {24, 0, 7, true}, // types 46-48
};

using Row = std::array<uint16_t, 32>;

const std::array<Row, kRows>& table()
{
    static const auto rows = [] {
        std::array<Row, kRows> a {};
        for (int r = 0; r < kRows; ++r)
            a[size_t(r)].fill(r >= 25 ? 0 : kNoRole);
        // Pairs are counted per row before any role is assigned, because the role depends on
        // whether the row has more than one pair of the same sort. Row 2 has one time and one
        // frequency, so neither counts as several.
        std::array<int, kRows> times {}, frequencies {};
        for (const Pair& p : kPairs)
            (p.frequency ? frequencies : times)[p.row]++;
        for (const Pair& p : kPairs) {
            const bool several = (p.frequency ? frequencies : times)[p.row] > 1;
            const uint8_t valueRole =
                p.frequency ? (several ? kFrequencyOfSeveral : kFrequency) : (several ? kTimeOfSeveral : kTime);
            const uint8_t noteRole = p.frequency ? (several ? kNoteOfSeveralFrequencies : kNoteOfFrequency)
                                                 : (several ? kNoteOfSeveralTimes : kNoteOfTime);
            // Row 0 pairs time 0 with note 6, which stores 0x0106 at index 0 and 0x0400 at index
            // 6. A low byte of 0 is thus a real partner.
            a[p.row][p.value] = uint16_t(valueRole << 8 | p.note);
            a[p.row][p.note] = uint16_t(noteRole << 8 | p.value);
        }
        return a;
    }();
    return rows;
}

// Lengths must rise with the index, as the limits in NoteFromTime and NoteFromFrequency are laid
// out between them. Index 9 is the quarter note.
const int32_t kTicks[15] = {0, 4, 8, 12, 16, 18, 24, 32, 36, 48, 72, 96, 144, 192, 384};

} // namespace

uint16_t RoleEntry(int row, int parameterIndex)
{
    if (row < 0 || row >= kRows || parameterIndex < 0 || parameterIndex >= 32)
        return kNoRole;
    return table()[size_t(row)][size_t(parameterIndex)];
}

int32_t NoteTicks(int note) { return note >= 0 && note < 15 ? kTicks[note] : 0; }

} // namespace EffectTempo

using EffectTempo::NoteTicks;

int32_t TimeFromNote(int note, int32_t tempo)
{
    if (tempo <= 0)
        return 0;
    // A quarter note at 120 BPM gives 48 * 600000 / (120 * 48) = 5000, which is 500 ms.
    return int32_t(int64_t(NoteTicks(note)) * 600000 / (int64_t(tempo) * 48));
}

int32_t FrequencyFromNote(int note, int32_t tempo)
{
    // Frequency notes start two places further on in the tick list, so note 7 is the quarter note.
    // Only notes 0 to 12 have a length here.
    const int32_t ticks = NoteTicks(note + 2);
    if (ticks == 0)
        return 0;
    const int32_t f = int32_t(int64_t(tempo) * 960 / (int64_t(ticks) * 60));
    // The raw value is one less than the number of 0.05 Hz steps. Note 7 at 120 BPM gives 40
    // steps, so 39, which is 2 Hz.
    return f != 0 ? f - 1 : 0;
}

int32_t NoteFromTime(int32_t time, int32_t tempo)
{
    if (time == 0)
        return 0;
    // Turns the time back into ticks: 5000 at 120 BPM is 48, which first fits under the limit 70
    // and gives note 9.
    const int64_t q = int64_t(time) * tempo / 12500;
    static const int64_t bounds[13] = {6, 10, 14, 16, 22, 30, 34, 46, 70, 94, 142, 190, 382};
    for (int i = 0; i < 13; ++i)
        if (q <= bounds[i])
            return i + 1;
    return 14;
}

int32_t NoteFromFrequency(int32_t frequency, int32_t tempo)
{
    // Zero is answered with the longest note, which also keeps it out of the division below.
    if (frequency == 0)
        return 12;
    const int64_t q = int64_t(tempo) * 960 / (int64_t(frequency) * 60);
    static const int64_t bounds[12] = {10, 14, 16, 22, 30, 34, 46, 70, 94, 142, 190, 382};
    for (int i = 0; i < 12; ++i)
        if (q <= bounds[i])
            return i;
    return 12;
}

// One extra decimal digit is carried for rounding: 7 / 2 becomes 35, then 40, then 4. A zero
// divisor gives 0.
int64_t RoundedQuotient(int64_t x, int64_t y) { return y == 0 ? 0 : (x * 10 / y + 5) / 10; }

// Time shrinks as the tempo rises: 5000 set at 120 BPM becomes 6000 at 100 BPM, limited to
// maximum.
int32_t ScaleTime(int32_t base, int32_t baseTempo, int32_t tempo, uint32_t maximum)
{
    const int64_t t = RoundedQuotient(int64_t(baseTempo) * base, tempo);
    return int32_t(t > int64_t(maximum) ? int64_t(maximum) : t);
}

int32_t ScaleFrequency(int32_t base, int32_t baseTempo, int32_t tempo, uint32_t maximum)
{
    // Scaling works on the real step count, so one is added before and taken off after: 39 at 120
    // BPM is 40 steps, 20 at 60 BPM, stored as 19.
    int64_t f = RoundedQuotient(int64_t(tempo) * (base + 1), baseTempo);
    if (f > 0)
        f -= 1;
    return int32_t(f > int64_t(maximum) ? int64_t(maximum) : f);
}
