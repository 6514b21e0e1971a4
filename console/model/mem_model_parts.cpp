#include "console/model/mem_model_parts.h"

#include "console/model/mem_assert.h"

namespace {

// Zero until registered; both are constant-initialised, so a registration
// made while the console library is loaded always finds them ready.
ModelLogicRec g_logic {};
ModelLibraryRec g_library {};

bool Complete(const ModelLogicRec& l)
{
    return l.relatedProcs && l.preStoreProcs && l.scenePreRecall && l.newUserAccess && l.deleteUserAccess &&
           l.isAllowed && l.newChannelCopy && l.deleteChannelCopy && l.newGlobalPaste && l.allocateGlobalPasteBuffers &&
           l.deleteGlobalPaste && l.newPatcher && l.buildPatchCache && l.deletePatcher;
}

} // namespace

void RegisterModelLogic(const ModelLogicRec& logic)
{
    MEM_ASSERT(Complete(logic));
    g_logic = logic;
}

void RegisterModelLibrary(const ModelLibraryRec& library)
{
    MEM_ASSERT(library.newLibrary != nullptr);
    g_library = library;
}

const ModelLogicRec& ModelLogic()
{
    MEM_ASSERT(g_logic.newUserAccess != nullptr);
    return g_logic;
}

const ModelLibraryRec& ModelLibrary()
{
    MEM_ASSERT(g_library.newLibrary != nullptr);
    return g_library;
}
