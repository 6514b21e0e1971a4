#include "console/memapi/mem_effect_bridge.h"

#include "console/logic/effects/effect_display.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/model/mem_element.h"

// Every call runs under the model mutex of the memory interface (the
// callers hold it), so that a load-apply-store of the effect display never
// interleaves with another on the console link's thread.

namespace MemEffectBridge {

namespace {

constexpr int kOriginConsole = 1; // the effect display's sets come from the editor or the console

CEffectDisp* display(PellorIMemAPI* model) { return model && model->model() ? model->model()->EffectDisp() : nullptr; }

// The control of the rack's effect at (kEffect, parameter): primary and
// secondary; false when the address is none of the effect's controls.
bool controlsOf(CEffectDisp* disp, int rack, int parameter, uint8_t controls[2])
{
    if (!disp || rack < 0 || rack > 3 || parameter < 0)
        return false;
    CElement** el = disp->Elements();
    if (!el || !el[FxAddr::kEffect])
        return false;
    const int type = el[FxAddr::kEffect]->GetRawValue(uint32_t(rack), FxAddr::kEffectType);
    return AddressToEffectParam(type, {FxAddr::kEffect, uint32_t(parameter)}, controls) == 1 &&
           controls[0] != EffectTables::kNone;
}

} // namespace

bool available(PellorIMemAPI* model) { return display(model) != nullptr; }

bool query(PellorIMemAPI* model, int rack, int parameter, Query what, int* out)
{
    CEffectDisp* disp = display(model);
    uint8_t controls[2];
    if (!out || !controlsOf(disp, rack, parameter, controls))
        return false;
    EffectParamDisplayRec record {};
    if (!(disp->GetParamDisplay(rack, controls[0], &record, uint32_t(what)) & 1))
        return false;
    switch (what) {
    case kValue:
        *out = record.value;
        break;
    case kMaximum:
        *out = record.maximum;
        break;
    case kMinimum:
        *out = record.minimum;
        break;
    case kDefault:
        *out = record.defaultValue;
        break;
    }
    return true;
}

bool set(PellorIMemAPI* model, int rack, int parameter, int value, unsigned mask)
{
    CEffectDisp* disp = display(model);
    uint8_t controls[2];
    if (!controlsOf(disp, rack, parameter, controls))
        return false;
    disp->SetParamValue(rack, controls[0], value, mask, kOriginConsole);
    return true;
}

bool setLocal(PellorIMemAPI* model, int rack, int parameter, int value, unsigned mask, bool* paired, int* partner)
{
    if (paired)
        *paired = false;
    if (partner)
        *partner = -1;
    CEffectDisp* disp = display(model);
    uint8_t controls[2];
    if (!controlsOf(disp, rack, parameter, controls))
        return false;
    disp->SetParamValue(rack, controls[0], value, mask, kOriginConsole);
    if (controls[1] != EffectTables::kNone) {
        // The paired control (a freeze point's sample count) shows the same value.
        disp->SetParamChanged(rack, controls[1], mask);
        if (paired)
            *paired = true;
        if (partner)
            *partner = parameter + EffectTables::kAliasDistance;
    }
    return true;
}

int controlOf(PellorIMemAPI* model, int rack, int parameter, bool secondary)
{
    CEffectDisp* disp = display(model);
    uint8_t controls[2];
    if (!controlsOf(disp, rack, parameter, controls))
        return -1;
    const uint8_t c = controls[secondary ? 1 : 0];
    return c == EffectTables::kNone ? -1 : c;
}

int valueText(PellorIMemAPI* model, int rack, int control, int value, char text[9])
{
    CEffectDisp* disp = display(model);
    if (!disp || control < 0)
        return 0;
    EffectParamDisplayRec record {};
    const int result = disp->GetParamDisplay(rack, control, &record, EffectDisplayFlag::kText, &value);
    for (int i = 0; i < 9; ++i)
        text[i] = record.text[i];
    text[8] = 0;
    return result;
}

} // namespace MemEffectBridge
