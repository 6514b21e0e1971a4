// User-level access rights of the console's user keys: which key elements
// grant a change of a parameter or an operation at the current user level.
#pragma once

#include <cstdint>

#include "console/model/mem_proc_types.h"

class CMixerMemory;

struct AccessRuleRec {
    uint16_t element;
    int16_t parameter; // -1: every parameter of the element
    uint16_t firstKey;
    uint16_t secondKey; // 0: none
};

// The operations that the user level governs (the operation of IsAllowed).
enum UserLevelOperation : int {
    kUserOpNone = 0, // no check
    kUserOpLibraryOwn = 1, // the library's own operation code (CLibraryBase::CheckUserLevel)
    kUserOpParamEdit = 2,
    kUserOpUserSetupLoad = 3,
    kUserOpSystemSetupLoad = 4,
    kUserOpMIDITableLoad = 5,
    kUserOpCurrentSceneLoad = 6,
    kUserOpSceneListLoad = 7,
    kUserOpSceneRecall = 8,
    kUserOpSceneStore = 9, // store and sort
    kUserOpLibraryListLoad = 10,
    kUserOpLibraryRecall = 11,
    kUserOpLibraryStore = 12, // store and clear
    kUserOpRack = 13
};

class CUserLevelAccessTable {
public:
    explicit CUserLevelAccessTable(CMixerMemory* model);
    ~CUserLevelAccessTable() = default;

    // kUserOpParamEdit checks a parameter edit; kUserOpUserSetupLoad ..
    // kUserOpRack the library and scene operations; any other is allowed.
    bool IsAllowed(int32_t level, int operation, ElementAddressRec address, uint32_t channel, int32_t value) const;

    static const AccessRuleRec* FindRule(uint16_t element, int16_t parameter);
    static uint32_t RuleCount();

private:
    bool KeyBit(uint16_t key, int32_t level, int32_t instance) const;
    CMixerMemory* m_model;
};
