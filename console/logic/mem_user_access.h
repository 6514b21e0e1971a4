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

class CUserLevelAccessTable {
public:
    explicit CUserLevelAccessTable(CMixerMemory* model);
    ~CUserLevelAccessTable() = default;

    // Operation 2 checks a parameter edit; 3..13 the library and scene
    // operations; any other operation is allowed.
    bool IsAllowed(int32_t level, int operation, ElementAddressRec address, uint32_t channel, int32_t value) const;

    static const AccessRuleRec* FindRule(uint16_t element, int16_t parameter);
    static uint32_t RuleCount();

private:
    bool KeyBit(uint16_t key, int32_t level, int32_t instance) const;
    CMixerMemory* m_model;
};
