#pragma once
// The memory interface's door to the parameter logic's effect tables and user
// code scrambler. Each call answers "not available" (false, empty text, -1)
// when the model has no such service.

#include <QByteArray>
#include <QString>

class PellorIMemAPI;

namespace MemCodeBridge {
// With a name: the effect type of the 16-character blank-padded name (its
// category in *inOut), -1 when unknown. Without: the position of the type in
// *inOut within the console's effect type list, written back.
int lookupEffectType(const char* name, int* inOut);
QString rackEffectName(PellorIMemAPI* model, int rack);
QString effectTypeName(int type);
QString effectTypeIOText(int type);
bool effectParamInfo(PellorIMemAPI* model, int* pairFlag, int* index, QString* name, short* element,
                     short* parameter, int rack, bool* shown);
// User codes: 8 bytes <-> two 32-bit numbers, and the codes kept in the
// user-key password elements 413 to 415.
bool scramble(quint32 first, quint32 second, QByteArray* code);
bool unscramble(const QByteArray& code, quint32* first, quint32* second);
bool setScrambledCode(PellorIMemAPI* model, int element, const QByteArray& code);
bool getScrambledCode(PellorIMemAPI* model, int element, QByteArray* code);
}  // namespace MemCodeBridge
