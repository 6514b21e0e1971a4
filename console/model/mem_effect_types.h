#pragma once
// The console's 70 effect types, numbered as kEffectType holds them: name
// and attributes of each, and the entry of the effect library that holds
// the type's factory preset. The effect display's tables and the factory
// presets of the effect library are both read from this one table.

#include <cstdint>

struct EffectTypeRec {
    char name[17];
    uint8_t mapIndex;
    uint8_t paramCount;
    uint8_t tempoRow;
    uint8_t inCode;
    uint8_t outCode;
    uint8_t mountCode;
    uint16_t presetEntry; // 0: none
};

constexpr int kQarnEffectTypeCount = 70;

// Null outside 0..69.
const EffectTypeRec* QarnEffectType(int type);
// The type whose factory preset an effect library entry holds; -1 when no
// type has its preset there.
int QarnEffectTypeOfPreset(unsigned entry);
