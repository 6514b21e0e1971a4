// What the model takes from the layers built on it. The parameter logic
// (console/logic) and the library storage (console/library) each register
// their part once, when the console library is loaded, before any model is
// built; the model reaches them only through these records, so that nothing
// in the model depends on the code that uses it. Every function of a
// registered record is set.
#pragma once

#include <cstdint>

#include "console/model/mem_proc_types.h"

class CMixerMemory;
class CElement;
class CLibraryStorage;
class CUserLevelAccessTable;
class CChannelCopyPaste;
class CGlobalPaste;
class CPatcher;

// The parameter logic: the procedures of the built-in description that it
// holds, and the helpers that every model owns.
struct ModelLogicRec {
    const RelatedProcFn* relatedProcs; // description table 6, kQarnRelatedProcCount entries
    const PreReadProcFn* preStoreProcs; // description table 12, kQarnPreReadProcCount entries
    RecallProcFn scenePreRecall; // entry kScenePreRecallProc of description table 14

    // The user-level rights of the console's user keys.
    CUserLevelAccessTable* (*newUserAccess)(CMixerMemory* model);
    void (*deleteUserAccess)(CUserLevelAccessTable* table);
    // Whether a user level (1..3) grants an operation (2: a parameter edit) on an address.
    bool (*isAllowed)(const CUserLevelAccessTable* table, int32_t level, int operation, ElementAddressRec address,
                      uint32_t channel, int32_t value);

    CChannelCopyPaste* (*newChannelCopy)(CMixerMemory* model);
    void (*deleteChannelCopy)(CChannelCopyPaste* copier);

    // The factory's default global paste, and the set-up the model runs on any.
    CGlobalPaste* (*newGlobalPaste)(CMixerMemory* model);
    int (*allocateGlobalPasteBuffers)(CGlobalPaste* paste);
    void (*deleteGlobalPaste)(CGlobalPaste* paste);

    // Patcher 0..3 of the console's patch descriptions.
    CPatcher* (*newPatcher)(unsigned index);
    void (*buildPatchCache)(CPatcher* patcher, CElement** elements);
    void (*deletePatcher)(CPatcher* patcher);
};

// The library storage: the factory's default library, and the converters of
// stored blocks of older data versions (null: a kind's versions convert value
// by value through their layouts).
struct ModelLibraryRec {
    CLibraryStorage* (*newLibrary)(CMixerMemory* model);
    BlockConverterFn (*converterOf)(unsigned kind, unsigned version);
};

void RegisterModelLogic(const ModelLogicRec& logic);
void RegisterModelLibrary(const ModelLibraryRec& library);

// The registered parts; a model built before both are registered is a fault
// of the program and stops it with an assertion.
const ModelLogicRec& ModelLogic();
const ModelLibraryRec& ModelLibrary();
