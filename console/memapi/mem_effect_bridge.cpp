#include "console/memapi/mem_effect_bridge.h"

#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_pellor_model.h"

// The effect display (CEffectDisp) belongs to the parameter logic. This model
// is built without it for now: PellorCMixerMemory::EffectDisp() stays null and
// every address of element 127 is an ordinary parameter of the element.

namespace MemEffectBridge {

bool query(PellorIMemAPI* model, int, int, Query, int*) {
  return model && model->model() && model->model()->EffectDisp() != nullptr && false;
}

bool set(PellorIMemAPI* model, int, int, int, unsigned) {
  return model && model->model() && model->model()->EffectDisp() != nullptr && false;
}

bool setLocal(PellorIMemAPI* model, int, int, int, unsigned, bool* paired, int* partner) {
  if (paired) *paired = false;
  if (partner) *partner = -1;
  return model && model->model() && model->model()->EffectDisp() != nullptr && false;
}

}  // namespace MemEffectBridge
