/*
 * Answers questions about effect types and rack controls from the effect tables and the model's
 * effect display, and hands names back as Qt strings. The functions that take a model reach its
 * element array through one helper, which gives null when the model is missing. Effect types and
 * list positions are separate numberings, and the code converts between them in both directions.
 */
#include "console/memapi/mem_code_bridge.h"

#include <QMutexLocker>
#include <cstring>

#include "console/logic/effects/effect_display.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/model/mem_effect_types.h"
#include "console/model/mem_element.h"

namespace MemCodeBridge {

namespace {
CElement** elementsOf(PellorIMemAPI* model) { return model && model->model() ? model->model()->Elements() : nullptr; }
} // namespace

int effectTypeAtListPosition(int position)
{
    // Presets count from 1 and positions from 0, so position 0 asks for preset 1 and position 53
    // for preset 54, while 54 already gives -1.
    return position >= 0 && position < kEffectListLength ? QarnEffectTypeOfPreset(unsigned(position + 1)) : -1;
}

int lookupEffectType(const char* name, int* inOut)
{
    if (name) {
        char padded[17];
        std::memset(padded, ' ', 16);
        padded[16] = 0;
        // Stops at 16 characters, so a longer name is cut and a shorter one keeps its blanks: a
        // 4-character name is followed by 12 of them.
        const size_t length = strnlen(name, 16);
        std::memcpy(padded, name, length);
        int type = -1, category = 0;
        if (FindEffectType(padded, &type, &category) != 1)
            return -1;
        if (inOut)
            *inOut = category;
        return type;
    }
    if (!inOut)
        return kEffectListLength;
    // Stays at 54, one past the last position, when no entry has the wanted type.
    int position = kEffectListLength;
    for (int p = 0; p < kEffectListLength; ++p) {
        if (effectTypeAtListPosition(p) == *inOut) {
            position = p;
            break;
        }
    }
    *inOut = position;
    return position;
}

QString rackEffectName(PellorIMemAPI* model, int rack)
{
    char text[17] = {0};
    if (CEffectDisp::GetRackEffectName(elementsOf(model), rack, text) != 1)
        return QString();
    return QString::fromLatin1(text);
}

QString effectTypeName(int type)
{
    char text[17] = {0};
    return GetEffectTypeName(type, text) == 1 ? QString::fromLatin1(text) : QString();
}

QString effectTypeIOText(PellorIMemAPI* model, int type)
{
    char text[32] = {0};
    // A QMutexLocker given null locks nothing, so the call also works without a model.
    QMutexLocker lock(model ? &model->modelMutex() : nullptr);
    return CEffectDisp::GetInOutText(elementsOf(model), type, text) == 1 ? QString::fromLatin1(text) : QString();
}

bool effectParamInfo(PellorIMemAPI* model, int* pairFlag, int* index, QString* name, short* element, short* parameter,
                     int rack, bool* shown)
{
    if (pairFlag)
        *pairFlag = 0;
    if (name)
        name->clear();
    if (shown)
        *shown = false;
    CEffectDisp* disp = model && model->model() ? model->model()->EffectDisp() : nullptr;
    CElement** el = elementsOf(model);
    if (!disp || !el || !el[FxAddr::kEffect] || !index || rack < 0 || rack > 3)
        return false;
    // Kept apart because *index is overwritten below, while the display and address lookups still
    // need the control number.
    const int control = *index;
    const int type = el[FxAddr::kEffect]->GetRawValue(uint32_t(rack), FxAddr::kEffectType);
    if (control >= 0 && control < 64)
        *index = GetEffectParamIndex(type, control);
    EffectParamDisplayRec record {};
    const int rc =
        disp->GetParamDisplay(rack, control, &record, EffectDisplayFlag::kName | EffectDisplayFlag::kPresent);
    if (rc & 1) {
        if (name && record.present)
            *name = QString::fromLatin1(record.name).simplified();
        if (shown)
            *shown = record.present != 0;
    }
    EffectAddress address {};
    if (EffectParamToAddress(type, control, &address) != 1)
        return false;
    if (element)
        *element = short(address.element);
    if (parameter)
        *parameter = short(address.parameter);
    uint8_t controls[2];
    // An address can belong to two controls: with controls {4, 5}, control 4 gives 1 and control 5
    // gives -1. Without a second control the flag stays 0.
    if (pairFlag && AddressToEffectParam(type, address, controls) == 1 && controls[1] != EffectTables::kNone)
        *pairFlag = controls[0] == control ? 1 : (controls[1] == control ? -1 : 0);
    return true;
}

} // namespace MemCodeBridge
