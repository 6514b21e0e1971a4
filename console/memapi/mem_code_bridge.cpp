#include "console/memapi/mem_code_bridge.h"

// The effect type tables (names, categories, controls) belong to the effect
// display of the parameter logic, which this build does not contain yet, so
// those lookups answer "not available". The order of the console's effect
// type list is known here.

namespace MemCodeBridge {

namespace {
// Effect type codes in the order of the console's 54-entry effect type list.
int effectTypeAtPosition(int position)
{
    static const int kTail[11] = {49, 61, 58, 59, 60, 52, 53, 54, 55, 56, 57};
    if (position >= 0 && position <= 42)
        return position;
    if (position >= 43 && position <= 53)
        return kTail[position - 43];
    return -1;
}
} // namespace

int lookupEffectType(const char* name, int* inOut)
{
    if (name)
        return -1; // the names are the effect display's
    if (!inOut)
        return 54;
    int position = 54;
    for (int p = 0; p < 54; ++p) {
        if (effectTypeAtPosition(p) == *inOut) {
            position = p;
            break;
        }
    }
    *inOut = position;
    return position;
}
QString rackEffectName(PellorIMemAPI*, int) { return QString(); }
QString effectTypeName(int) { return QString(); }
QString effectTypeIOText(int) { return QString(); }
bool effectParamInfo(PellorIMemAPI*, int* pairFlag, int*, QString* name, short*, short*, int, bool* shown)
{
    if (pairFlag)
        *pairFlag = 0;
    if (name)
        name->clear();
    if (shown)
        *shown = false;
    return false;
}

} // namespace MemCodeBridge
