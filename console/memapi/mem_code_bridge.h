#pragma once
// The memory interface's door to the parameter logic's effect tables.
//
// Names, texts and addresses of the effect types and of a rack's controls.

#include <QString>

class PellorIMemAPI;

namespace MemCodeBridge {
// The console's effect type list ("001" to "054"): position p shows the
// type whose factory preset is entry p + 1 of the effect library.
constexpr int kEffectListLength = 54;
// The effect type at a position of the list; -1 outside it.
int effectTypeAtListPosition(int position);
// With a name: the effect type of the 16-character blank-padded name (its
// category in *inOut), -1 when unknown. Without: the position of the type in
// *inOut within the console's effect type list, written back.
int lookupEffectType(const char* name, int* inOut);
QString rackEffectName(PellorIMemAPI* model, int rack);
QString effectTypeName(int type);
QString effectTypeIOText(PellorIMemAPI* model, int type);
bool effectParamInfo(PellorIMemAPI* model, int* pairFlag, int* index, QString* name, short* element, short* parameter,
                     int rack, bool* shown);
} // namespace MemCodeBridge
