/*
 * Looks up records in one constant table filled from the .inc file, by type number or by preset
 * entry; entry 0 means no preset and is never matched.
 */
#include "console/model/mem_effect_types.h"

namespace {
const EffectTypeRec kTypes[kQarnEffectTypeCount] = {
#include "console/model/mem_effect_types.inc"
};
} // namespace

const EffectTypeRec* QarnEffectType(int type)
{
    return type >= 0 && type < kQarnEffectTypeCount ? &kTypes[type] : nullptr;
}

int QarnEffectTypeOfPreset(unsigned entry)
{
    if (entry == 0) {
        return -1;
    }
    for (int type = 0; type < kQarnEffectTypeCount; ++type) {
        if (kTypes[type].presetEntry == entry) {
            return type;
        }
    }
    return -1;
}
