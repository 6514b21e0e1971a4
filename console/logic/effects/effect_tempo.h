#pragma once
// Tempo sync of effect parameters: which parameters of a tempo type are
// delay times, frequencies and their notes, and the conversions between a
// note length at a tempo and a time or a frequency.

#include <cstdint>

namespace EffectTempo {
constexpr int kRows = 28;
constexpr uint16_t kNoRole = 0x00FF;
// Roles (high byte of a role entry; the low byte names the partner).
enum Role : uint8_t {
    kTime = 1,
    kTimeOfSeveral = 2,
    kNoteOfTime = 4,
    kNoteOfSeveralTimes = 5,
    kFrequency = 6,
    kFrequencyOfSeveral = 7,
    kNoteOfFrequency = 9,
    kNoteOfSeveralFrequencies = 10,
};
// The role entry of a parameter index in a tempo row (kNoRole when none).
uint16_t RoleEntry(int row, int parameterIndex);
inline uint8_t RoleOf(uint16_t entry) { return uint8_t(entry >> 8); }
inline uint8_t PartnerOf(uint16_t entry) { return uint8_t(entry & 0xFF); }
inline bool IsTimeRole(uint8_t r) { return r == kTime || r == kTimeOfSeveral; }
inline bool IsFrequencyRole(uint8_t r) { return r == kFrequency || r == kFrequencyOfSeveral; }
// True for the roles that take part in the tempo base (0x00FF and 0 do not).
inline bool HasRole(uint16_t entry) { return entry != kNoRole && RoleOf(entry) != 0; }

// Note lengths in ticks of 1/48 quarter note, by note index 0..14.
int32_t NoteTicks(int note);
} // namespace EffectTempo

// Times in tenths of a millisecond, frequency values raw (0.05 Hz steps,
// offset 1), tempo in BPM.
int32_t TimeFromNote(int note, int32_t tempo);
int32_t FrequencyFromNote(int note, int32_t tempo);
int32_t NoteFromTime(int32_t time, int32_t tempo);
int32_t NoteFromFrequency(int32_t frequency, int32_t tempo);
// R(x / y): the rounded quotient (x x 10 / y + 5) / 10.
int64_t RoundedQuotient(int64_t x, int64_t y);
int32_t ScaleTime(int32_t base, int32_t baseTempo, int32_t tempo, uint32_t maximum);
int32_t ScaleFrequency(int32_t base, int32_t baseTempo, int32_t tempo, uint32_t maximum);
