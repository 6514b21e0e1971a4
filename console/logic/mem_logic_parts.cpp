// The parameter logic's part of every model: registered with the model when
// the console library is loaded.
#include "console/logic/mem_channel_copy.h"
#include "console/logic/mem_global_paste.h"
#include "console/logic/mem_patch_helper.h"
#include "console/logic/mem_related_proc.h"
#include "console/model/mem_user_access.h"
#include "console/model/mem_model_parts.h"

namespace {

// Each entry that creates an object is paired here with one that deletes it, so allocation and
// release of these classes stay together in this file. The lambdas capture nothing and work only
// on their arguments. newPatcher accepts an index outside the four descriptions: PatchDescription
// then gives null and the patcher is built without ports.
const ModelLogicRec kLogic = {
    .relatedProcs = kRelatedProcTable,
    .preStoreProcs = kPreStoreProcTable,
    .scenePreRecall = ScenePreRecall,
    .newUserAccess = [](CMixerMemory* model) { return new CUserLevelAccessTable(model); },
    .deleteUserAccess = [](CUserLevelAccessTable* table) { delete table; },
    .isAllowed = [](const CUserLevelAccessTable* table, int32_t level, int operation, ElementAddressRec address,
                    uint32_t channel,
                    int32_t value) { return table->IsAllowed(level, operation, address, channel, value); },
    .newChannelCopy = [](CMixerMemory* model) { return new CChannelCopyPaste(model); },
    .deleteChannelCopy = [](CChannelCopyPaste* copier) { delete copier; },
    .newGlobalPaste = [](CMixerMemory* model) { return new CGlobalPaste(model); },
    .allocateGlobalPasteBuffers = [](CGlobalPaste* paste) { return paste->AllocateBuffers(); },
    .deleteGlobalPaste = [](CGlobalPaste* paste) { delete paste; },
    .newPatcher = [](unsigned index) { return new CPatcher(PatchDescription(index)); },
    .buildPatchCache = [](CPatcher* patcher, CElement** elements) { patcher->BuildCache(elements); },
    .deletePatcher = [](CPatcher* patcher) { delete patcher; },
};

// Initializing this constant makes the registration call at load time; the comma operator drops
// the call's result and yields true. It must stay below kLogic, which it passes on.
[[maybe_unused]] const bool kRegistered = (RegisterModelLogic(kLogic), true);

} // namespace
