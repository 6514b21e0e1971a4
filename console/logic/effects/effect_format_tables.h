#pragma once
// The text and number tables behind the effect value formatters.

#include <cstdint>
#include <vector>

namespace EffectFormatTables {
// R40 preferred frequencies as 5-character texts, starting at the value
// start x 10 (e.g. 200 = 20.0 Hz), as many as count.
const std::vector<const char*>& R40(int startTenthsHz, int count);
// The 61-entry filter frequency table of formatters 42-44.
extern const char* const kFilterTable[61];
// Number tables, indexed by the formatter index (0, 46, 48, 49, 60, 61, 62,
// 82-87, 89, 91-93); empty for other indices.
const std::vector<int32_t>& Numbers(int formatter);
// Hold time in units of 10 microseconds (formatter 4), decay time in
// milliseconds (formatter 5), by sampling-rate index 0..3.
const std::vector<int32_t>& HoldTimes(int fs);
const std::vector<int32_t>& DecayTimes(int fs);
// The 6-character text tables of the formatters that have one (null
// otherwise), with their entry count.
const char* const* Texts(int formatter, int* count);
} // namespace EffectFormatTables
