#pragma once
// The memory interface's door to the parameter logic's effect tables.
//
// Names, texts and addresses of the effect types and of a rack's controls.

#include <QString>

class PellorIMemAPI;

namespace MemCodeBridge {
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
