// The input procedures' hand-over to the channel link groups. The link
// propagation, the group change and the alignment belong to the model's
// grouping object; until it carries them, a change reaches no other channel of
// a link group (the procedures' own work before and after is unaffected).
#include "console/logic/mem_proc_common.h"

namespace RelatedProcs {

int PropagateInput(CElement**, uint32_t, ChangeRec*, uint32_t, const uint32_t*, int32_t, const LinkStepRec*, uint32_t)
{
    return 0;
}

int ChangeInputGroup(CElement**, uint32_t, ChangeRec*) { return 0; }

void AlignLinkGroups(CElement**, uint32_t, uint32_t) { }

} // namespace RelatedProcs
