#pragma once
// The memory interface's door to the effect display of the parameter logic:
// for element 127 (kEffect) the controls of the effect loaded in a rack are
// valued, ranged and stored by the effect display. Each call answers false
// when the address is not one of the rack effect's controls (or when the
// model has no effect display); the caller then treats the address as an
// ordinary parameter.

class PellorIMemAPI;

namespace MemEffectBridge {
// True when the model has an effect display.
bool available(PellorIMemAPI* model);
enum Query { kValue = 1, kMaximum = 2, kMinimum = 4, kDefault = 0x8000 };
bool query(PellorIMemAPI* model, int rack, int parameter, Query what, int* out);
// A user write (the display stores the value and marks it changed).
bool set(PellorIMemAPI* model, int rack, int parameter, int value, unsigned mask);
// A write from the console; paired controls also store the partner.
bool setLocal(PellorIMemAPI* model, int rack, int parameter, int value, unsigned mask, bool* paired, int* partner);
// The control number of (kEffect, parameter) in the rack (the second control
// of a shared address when asked), -1 when none.
int controlOf(PellorIMemAPI* model, int rack, int parameter, bool secondary);
// The display's text of a value of a control and its status (bit 0 text,
// 0x20/0x40/0x80 an image); 0 when there is no display.
int valueText(PellorIMemAPI* model, int rack, int control, int value, char text[9]);
} // namespace MemEffectBridge
