#include "console/logic/mem_related_proc.h"

#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "console/model/mem_proc_access.h"

using namespace ElemIdx;
using namespace ProcAccess;

namespace {

// A related procedure whose rule is not carried out by the editor: the write
// goes on as requested.
int RelatedPassThrough(CElement**, ParamAccessRec*, uint32_t) { return 1; }

// Copies every parameter of every instance of one element into another.
void CopyAll(CElement** el, uint32_t from, uint32_t to, uint32_t mask, bool byIndex)
{
    CElement* s = E(el, from);
    CElement* t = E(el, to);
    if (s == nullptr || t == nullptr)
        return;
    for (uint32_t c = 0; c < s->Instances(); ++c)
        for (uint32_t p = 0; p < s->ParamCount(); ++p) {
            int32_t v = s->GetRawValue(c, p);
            if (byIndex)
                el[0]->SetValueByIndex(to, c, p, v, mask);
            else
                t->SetValue(c, p, v, mask, kOriginUser);
        }
}

int Store0(CElement**, RecallProcRec*, uint32_t) { return 0; }
int Store1(CElement** el, RecallProcRec*, uint32_t mask)
{
    CopyAll(el, kSetupTallow, kTallowSetup, mask, true);
    return 0;
}
int Store2(CElement** el, RecallProcRec*, uint32_t mask)
{
    CopyAll(el, kSceneSurroundMode, kBackupSurroundMode, mask, false);
    CopyAll(el, kMixPair, kBackupMixPair, mask, false);
    CopyAll(el, kMixBusType, kBackupMixBusType, mask, false);
    CopyAll(el, kSetupSurrBusGroup, kBackupSurrBusGroup, mask, false);
    CopyAll(el, kSetupSurrBusAssign, kBackupSurrBusAssign, mask, false);
    return 0;
}
int SetVariant(CElement** el, uint32_t channel, int32_t v, uint32_t mask)
{
    if (CElement* x = E(el, kBackupLibraryExtra))
        x->SetValue(channel, 0, v, mask, kOriginUser);
    return 0;
}
int Store3(CElement** el, RecallProcRec* r, uint32_t mask)
{
    SetVariant(el, 4, r->memberSet, mask);
    CopyAll(el, kMatrixPair, kBackupMatrixPair, mask, false);
    return 0;
}
int Store4(CElement** el, RecallProcRec* r, uint32_t mask) { return SetVariant(el, 6, r->memberSet, mask); }
int Store5(CElement** el, RecallProcRec* r, uint32_t mask) { return SetVariant(el, 7, r->memberSet, mask); }
int Store6(CElement** el, RecallProcRec* r, uint32_t mask)
{
    if (r->entry == 0xFFFF)
        return 0;
    CElement* title = E(el, kBackupLibraryTitle);
    CElement* fx = E(el, kEffect);
    if (title == nullptr || fx == nullptr)
        return 0;
    for (uint32_t p = 0; p < 4; ++p)
        fx->SetValue(r->channel, p, title->GetRawValue(9, p), mask, kOriginUser);
    return 0;
}
int Store7(CElement** el, RecallProcRec*, uint32_t mask)
{
    CopyAll(el, kSetupTallow, kTallowSetup, mask, false);
    return 0;
}
int Store8(CElement** el, RecallProcRec* r, uint32_t mask)
{
    CElement* src = E(el, kSetupRemoteTitle);
    CElement* title = E(el, kBackupLibraryTitle);
    if (src == nullptr || title == nullptr)
        return 0;
    for (uint32_t p = 0; p < 4; ++p)
        title->SetValue(13, p, src->GetRawValue(r->channel, p), mask, kOriginUser);
    return 0;
}

} // namespace

bool RelatedProcHasBody(unsigned) { return false; }

#define RP RelatedPassThrough
#define RP10 RP, RP, RP, RP, RP, RP, RP, RP, RP, RP
const RelatedProcFn kRelatedProcTable[kQarnRelatedProcCount] = {RP, // entry 0 is never called
                                                                RP10,   RP10, RP10, RP10, RP10, RP10, RP10,
                                                                RP10,   RP10, RP10, RP10, RP10, RP10, // 1..130
                                                                RP, // 131
                                                                nullptr};
#undef RP10
#undef RP

const PreReadProcFn kPreStoreProcTable[kQarnPreReadProcCount] = {Store0, Store1, Store2, Store3, Store4,
                                                                 Store5, Store6, Store7, Store8};
