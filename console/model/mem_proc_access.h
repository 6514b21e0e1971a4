// Short accessors over the model's element array that the handler, recall,
// initialise and related procedures share. Every one tolerates an element
// the model does not have.
#pragma once

#include <cstdint>

#include "console/model/mem_element.h"
#include "console/model/mem_mixer.h"

namespace ProcAccess {

inline CMixerMemory* M(CElement** el) { return el[0]->Model(); }
inline CElement* E(CElement** el, uint32_t i) { return M(el)->Element(i); }
inline CLibraryStorage* Lib(CElement** el, uint32_t i) { return M(el)->LibraryStorage(i); }
// The stored value, 0 for a missing element.
inline int32_t Raw(CElement** el, uint32_t e, uint32_t c, uint32_t p)
{
    CElement* x = E(el, e);
    return x ? x->GetRawValue(c, p) : 0;
}
// The element's instance count, 0 for a missing element.
inline uint32_t Inst(CElement** el, uint32_t e)
{
    CElement* x = E(el, e);
    return x ? x->Instances() : 0;
}

} // namespace ProcAccess
