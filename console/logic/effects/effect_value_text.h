#pragma once
// Value texts of effect parameters: the 8-character texts the console shows
// (6 characters of value, 2 of unit, a terminating zero), by the kind's
// format family and formatter.

#include <cstdint>

struct EffectKindRec;

// What a text depends on beyond the value: the sampling-rate index
// (kCurrentFs), the time-code frame rate code, and for the reverb time of
// types 58-60 the type and the room size.
struct EffectFormatContext {
    int fs = 0;
    int frameRate = 0;
    int type = 0;
    int roomSize = 0;
};

// Status bits beyond bit 0 (success): show an image instead of the text.
namespace EffectTextStatus {
constexpr int kOk = 1;
constexpr int kBadType = 2;
constexpr int kBadIndex = 4;
constexpr int kImage = 0x20; // the image numbered by the value
constexpr int kImage100 = 0x40; // the image of value + 100
constexpr int kImage200 = 0x80; // (without 0x40) the image of value + 200
} // namespace EffectTextStatus

// Inserts a decimal point into a right-aligned number of the given width.
void InsertDecimalPoint(int width, int decimals, char* text);
// The formatter of a kind, for v = offset + value; 1, or 4 for a formatter
// index without text.
int FormatEffectValue(int32_t v, char* text, const EffectKindRec& kind, const EffectFormatContext& context);
// The whole text of a raw value (already limited to the kind's maximum).
int FormatKindValue(uint16_t kindNumber, const EffectKindRec& kind, int32_t value, const EffectFormatContext& context,
                    char text[9]);
