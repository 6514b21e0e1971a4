/*
 * Decides whether a user level may edit a parameter or run an operation, by mapping the request to
 * one or two key elements and reading their bits in the mixer model. Edits get their keys from a
 * rule table searched by element and parameter, library and scene operations from a fixed list. A
 * refusal by either key refuses the request, while a request without a rule or key is allowed.
 * Constructing a CUserLevelAccessTable sorts the shared rule table, which must happen before the
 * first lookup.
 */
#include "console/model/mem_user_access.h"

#include <algorithm>
#include <mutex>

#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"

namespace {

// Not const, because the constructor sorts it in place. Of two entries with the same element and
// parameter, the earlier one wins, as the sort is stable.
AccessRuleRec gRules[] = {
#include "console/model/mem_user_access_rules.inc"
};
constexpr uint32_t kRuleCount = sizeof(gRules) / sizeof(gRules[0]);
std::once_flag gSorted;

bool RuleLess(const AccessRuleRec& a, const AccessRuleRec& b)
{
    if (a.element != b.element)
        return a.element < b.element;
    return a.parameter < b.parameter;
}

// The key elements of kUserOpUserSetupLoad .. kUserOpRack.
const uint16_t kOperationKeys[] = {
    ElemIdx::kUK_UserSetup_Load,          ElemIdx::kUK_SystemSetup_Load, ElemIdx::kUK_MIDITable_Load,
    ElemIdx::kUK_CurrentScene_Load,       ElemIdx::kUK_SceneList_Load,   ElemIdx::kUK_SceneList_Recall,
    ElemIdx::kUK_SceneList_Store_Sort,    ElemIdx::kUK_LibraryList_Load, ElemIdx::kUK_LibraryList_Recall,
    ElemIdx::kUK_LibraryList_Store_Clear, ElemIdx::kUK_Rack1_8};

struct EsRule {
    uint16_t patch;
    uint16_t insert;
};
const EsRule kEsHeadAmpRule[] = {{ElemIdx::kPatchInInsertInput, ElemIdx::kInputInsert},
                                 {ElemIdx::kPatchInInsertMix, ElemIdx::kMixInsert},
                                 {ElemIdx::kPatchInInsertMatrix, ElemIdx::kMatrixInsert},
                                 {ElemIdx::kPatchInInsertStereo, ElemIdx::kStereoInsert}};

} // namespace

CUserLevelAccessTable::CUserLevelAccessTable(CMixerMemory* model) : m_model(model)
{
    std::call_once(gSorted, [] { std::stable_sort(gRules, gRules + kRuleCount, RuleLess); });
}

uint32_t CUserLevelAccessTable::RuleCount() { return kRuleCount; }

// A binary search finds the element's first rule, then a scan looks for the parameter. A -1 rule
// sorts ahead of parameters from 0 up, so it overrides the element's rules for those.
const AccessRuleRec* CUserLevelAccessTable::FindRule(uint16_t element, int16_t parameter)
{
    const AccessRuleRec* first =
        std::lower_bound(gRules, gRules + kRuleCount, AccessRuleRec {element, INT16_MIN, 0, 0}, RuleLess);
    if (first == gRules + kRuleCount || first->element != element)
        return nullptr;
    if (parameter == -1)
        return first;
    for (const AccessRuleRec* r = first; r < gRules + kRuleCount && r->element == element; ++r)
        if (r->parameter == -1 || r->parameter == parameter)
            return r;
    return nullptr;
}

// A key element that is absent or has no instances grants access. Level 1 reads parameter 0,
// levels 2 and 3 both read parameter 1. The instance wraps: with 8 instances, 10 reads 2 and -1
// reads 7.
bool CUserLevelAccessTable::KeyBit(uint16_t key, int32_t level, int32_t instance) const
{
    CElement* e = m_model->Element(key);
    if (e == nullptr || e->Instances() == 0)
        return true;
    int32_t n = instance % int32_t(e->Instances());
    if (n < 0)
        n += int32_t(e->Instances());
    return e->GetRawValue(uint32_t(n), level == 1 ? 0 : 1) != 0;
}

bool CUserLevelAccessTable::IsAllowed(int32_t level, int operation, ElementAddressRec a, uint32_t channel,
                                      int32_t value) const
{
    if (level < 1 || level > 3)
        return true;
    // The ES model's head amps follow the inserts patched to them.
    if (m_model->IsESModel() && a.element == ElemIdx::kInputHA && a.parameter >= 0 && a.parameter <= 3 &&
        channel >= 48 && channel <= 55) {
        // Patch values count from 1, so channel 48 matches a patch value of 49. One refused insert
        // refuses the head amp; if none is refused, the ordinary rule below still applies.
        for (const EsRule& r : kEsHeadAmpRule) {
            CElement* p = m_model->Element(r.patch);
            if (p == nullptr)
                continue;
            for (uint32_t i = 0; i < p->Instances(); ++i)
                if (uint32_t(p->GetRawValue(i, 0)) == channel + 1 &&
                    !IsAllowed(level, operation, ElementAddressRec {r.insert, -1, 0}, i, 0))
                    return false;
        }
    }
    // The key elements that grant the edit or the operation.
    uint16_t k1, k2;
    if (operation == kUserOpParamEdit) {
        const AccessRuleRec* rule = FindRule(a.element, a.parameter);
        if (rule == nullptr)
            return true;
        k1 = rule->firstKey;
        k2 = rule->secondKey;
    } else if (operation >= kUserOpUserSetupLoad && operation <= kUserOpRack) {
        k1 = kOperationKeys[operation - kUserOpUserSetupLoad];
        k2 = 0;
    } else {
        return true;
    }
    // The key instance: by channel, by DCA or mute group, by rack.
    int32_t n = int32_t(channel);
    switch (a.element) {
    case ElemIdx::kInputMute:
    case ElemIdx::kInputDCA:
    case ElemIdx::kMixDCA:
    case ElemIdx::kMatrixDCA:
    case ElemIdx::kStereoDCA:
        n = a.parameter;
        break;
    case ElemIdx::kEffect:
        n = int32_t(channel) + 4;
        break;
    case ElemIdx::kPatchOutOmniOutSrc:
    case ElemIdx::kPatchOutSlotOutSrc:
    case ElemIdx::kPatchOutRackSrc:
    case ElemIdx::kPatchOutD2trSrc: {
        CElement* e = m_model->Element(a.element);
        // The value held now picks the first key, the requested one the second, and zero drops
        // that key. Going from 0 to 40 thus depends on the input module key alone.
        int32_t s = e ? e->GetRawValue(channel, uint32_t(a.parameter < 0 ? 0 : a.parameter)) : 0;
        if (s == 0)
            k1 = 0;
        else if (s < 31 || s > 126)
            k1 = ElemIdx::kUK_Output_Module_Patch;
        if (value == 0)
            k2 = 0;
        else if (value >= 31 && value <= 126)
            k2 = ElemIdx::kUK_Input_Module_Patch;
        break;
    }
    default:
        break;
    }
    // With one key only, that key decides.
    if (k1 == 0 || k1 == k2) {
        if (k2 == 0)
            return true;
        k1 = k2;
        k2 = 0;
    }
    if (!KeyBit(k1, level, n))
        return false;
    if (k2 == 0)
        return true;
    // A send key counts by the send (a pan pair by its pair).
    if (k2 == ElemIdx::kUK_With_Mix_Send || k2 == ElemIdx::kUK_With_Matrix_Send) {
        switch (a.element) {
        case ElemIdx::kInputToMixPan:
        case ElemIdx::kInputToMatrixPan:
        case ElemIdx::kMixToMatrixPan:
        case ElemIdx::kStereoToMatrixPan:
            n = 2 * a.parameter;
            break;
        default:
            // Parameters 3 to 5 give send 0, 6 to 8 send 1. Division truncates toward zero, so
            // parameter 0 gives -1, which needs no second key.
            n = (a.parameter - 3) / 3;
            break;
        }
        if (n == -1)
            return true;
    }
    return KeyBit(k2, level, n);
}
