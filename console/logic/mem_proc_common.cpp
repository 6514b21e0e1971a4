/*
 * Derives further parameter writes from one change, mostly through Put, so that no other procedure
 * runs for them. The record holds the new value while the model still holds the old one, and
 * FollowRelative needs both to work out the difference. The focus rule is plain bit arithmetic and
 * touches no model state.
 */
#include "console/logic/mem_proc_common.h"
#include "console/logic/mem_link_groups.h"

#include <array>

#include "console/model/mem_model_utils.h"

namespace RelatedProcs {

void ResetInstance(CElement** el, uint32_t e, uint32_t c, uint32_t mask, bool typeDefaults)
{
    CElement* x = E(el, e);
    if (x == nullptr || c >= x->Instances())
        return;
    for (uint32_t p = 0; p < x->ParamCount(); ++p)
        Put(el, e, c, p, typeDefaults ? x->GetIndParamTypeDefault(p) : x->GetIndParamDefault(c, p), mask);
}

bool CopyToPairPartner(CElement** el, const ChangeRec* r, uint32_t pairElement, uint32_t mask)
{
    CElement* x = E(el, uint32_t(r->element));
    const uint32_t c = uint32_t(r->channel);
    if (x == nullptr || x->GetIndParamLinkClass(uint32_t(r->parameter)) == 0 || !Paired(el, pairElement, c))
        return false;
    return Put(el, uint32_t(r->element), c ^ 1, uint32_t(r->parameter), r->value, mask) == 0;
}

void UpdateActiveOn(CElement** el, uint32_t onElement, uint32_t copyElement, uint32_t c, uint32_t mask)
{
    if (c >= Inst(el, onElement))
        return;
    Put(el, copyElement, c, kChannelOn, GetEffectiveOn(el, onElement, c), mask);
}

void UpdateAllActiveOn(CElement** el, uint32_t mask) { UpdateEffectiveOnStates(el, mask); }

void FollowRelative(CElement** el, ChangeRec* r, uint32_t partner, int sign, uint32_t mask)
{
    const uint32_t e = uint32_t(r->element), p = uint32_t(r->parameter);
    if (partner >= Inst(el, e))
        return;
    const int32_t old = Stored(el, r);
    const int32_t other = Raw(el, e, partner, p);
    const int32_t lo = Min(el, e, partner, p), hi = Max(el, e, partner, p);
    int32_t delta = r->value - old;
    // Example with sign -1: old 0, new 10, partner -60, low limit -63. Moving to -70 goes too far,
    // so delta shrinks to 3, the record takes 3 and the partner lands on -63.
    const int32_t moved = other + sign * delta;
    if (moved < lo)
        delta = sign * (lo - other);
    if (moved > hi)
        delta = sign * (hi - other);
    r->value = old + delta;
    Put(el, e, partner, p, other + sign * delta, mask);
}

int32_t ApplyFocusBitRule(int32_t stored, int32_t value)
{
    // Only newly set bits decide: stored 0x406 with value 0x407 adds bit 0 and gives 0x401; stored
    // 0x401 with value 0x403 adds bit 1 and gives 0x402.
    const int32_t added = value & ~stored;
    if ((added & 1) != 0)
        return value & 0x401;
    if ((added & ~0x401) != 0)
        return value & ~1;
    return value;
}

const int16_t* FaderLevels() { return FaderLevelTable(); }

} // namespace RelatedProcs
