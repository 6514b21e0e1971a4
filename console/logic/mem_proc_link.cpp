// The input procedures' hand-over to the channel link groups, which the
// model's channel copy object carries (mem_link_groups.cpp).
#include "console/logic/mem_channel_copy.h"
#include "console/logic/mem_proc_common.h"
#include "console/model/mem_element.h"
#include "console/model/mem_mixer.h"

namespace RelatedProcs {

namespace {

// Each stage of the lookup may be missing, and the result is then null. The callers below test for
// it and do nothing.
CChannelCopyPaste* LinkGroups(CElement** el)
{
    CMixerMemory* model = el && el[0] ? el[0]->Model() : nullptr;
    return model ? model->ChannelCopyPaste() : nullptr;
}

} // namespace

static_assert(kOwnParameter == CChannelCopyPaste::kIdentityMapping, "one code for the own channel");
static_assert(sizeof(LinkStepRec) == sizeof(LinkCallbackRec), "a step is handed over as the groups' callback");

// Gives 0 without a link group object or record, the same answer as from ChangeInputGroup in that
// case.
int PropagateInput(CElement** el, uint32_t mask, ChangeRec* r, uint32_t linkKind, const uint32_t* sendSelector,
                   int32_t referenceElement, const LinkStepRec* step, uint32_t destination)
{
    CChannelCopyPaste* groups = LinkGroups(el);
    if (groups == nullptr || r == nullptr)
        return 0;
    // The step is copied field by field into a local record that lives until the call below
    // returns. Its address is passed just when there is a step; otherwise the groups get null.
    LinkCallbackRec callback {};
    if (step != nullptr)
        callback = LinkCallbackRec {step->step, step->first, step->second};
    return groups->PropagateLinkedChange(mask, *r, 0, linkKind, sendSelector, referenceElement,
                                         step != nullptr ? &callback : nullptr, destination);
}

int ChangeInputGroup(CElement** el, uint32_t mask, ChangeRec* r)
{
    CChannelCopyPaste* groups = LinkGroups(el);
    return groups && r ? groups->ChangeGroupMembership(mask, *r, 0) : 0;
}

void AlignLinkGroups(CElement** el, uint32_t selectorMask, uint32_t sendMask)
{
    // The two masks stay separate: channel settings in the first, send kinds with their
    // destinations in the second.
    if (CChannelCopyPaste* groups = LinkGroups(el))
        groups->AlignAllGroups(0, LinkSelectorMasks {selectorMask, sendMask});
}

} // namespace RelatedProcs
