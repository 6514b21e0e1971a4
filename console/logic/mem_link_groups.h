// The fader level table of the channel link groups: the level of each fader
// position in hundredths of a dB, and the position of a level.
#pragma once

#include <cstdint>

constexpr uint32_t kFaderPositions = 1024;
constexpr int16_t kFaderMinusInfinity = -32768;
// The level that stands for minus infinity wherever a level is computed.
constexpr int32_t kFaderLowestLevel = -14400;

// Position 0 is minus infinity, 823 is 0 dB, 1023 is +10 dB; strictly ascending.
const int16_t* FaderLevelTable();
// The largest position whose level is the given level or less (1023 above the top).
uint32_t FaderPositionForLevel(const int16_t* table, int32_t level);
