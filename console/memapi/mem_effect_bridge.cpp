#include "console/memapi/mem_effect_bridge.h"

#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_pellor_model.h"

// The effect display (CEffectDisp) belongs to the parameter logic, which this
// build does not contain yet: the model root holds no effect display, so no
// address of element 127 is an effect control and the callers treat every
// one as an ordinary parameter of the element. When the effect display joins
// the build, these calls ask it.

namespace MemEffectBridge {

bool available(PellorIMemAPI* model) { return model && model->model() && model->model()->EffectDisp() != nullptr; }

bool query(PellorIMemAPI*, int, int, Query, int*) { return false; }

bool set(PellorIMemAPI*, int, int, int, unsigned) { return false; }

bool setLocal(PellorIMemAPI*, int, int, int, unsigned, bool* paired, int* partner)
{
    if (paired)
        *paired = false;
    if (partner)
        *partner = -1;
    return false;
}

} // namespace MemEffectBridge
