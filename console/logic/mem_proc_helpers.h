// Small write helpers that the related procedures of the parameter logic share.
#pragma once

#include <cstdint>

#include "console/model/mem_element.h"
#include "console/model/mem_proc_access.h"

namespace ProcWrite {

// Store if changed, mark changed and notify: no further procedure runs.
inline int ByIndex(CElement** el, uint32_t e, uint32_t c, uint32_t p, int32_t v, uint32_t mask)
{
    return el[0]->SetValueByIndex(e, c, p, v, mask);
}
// The full set with origin 2: the target's own checks and procedure run.
inline int Guarded(CElement** el, uint32_t e, uint32_t c, uint32_t p, int32_t v, uint32_t mask)
{
    CElement* x = ProcAccess::E(el, e);
    return x ? int(x->SetValueGuarded(c, p, v, mask, kOriginUser)) : int(kMemOutOfRange);
}
// Whether channel c is paired in a pair element (kPair of its kind).
inline bool Paired(CElement** el, uint32_t pairElement, uint32_t c)
{
    CElement* x = ProcAccess::E(el, pairElement);
    return x != nullptr && c < x->Instances() && x->GetRawValue(c, 0) != 0;
}

} // namespace ProcWrite
