// Function forms of the handler and procedure tables of the model description
// (indices 4..9 and 12..15) and the records they receive.
#pragma once

#include <cstdint>

class CElement;
class CLibraryStorage;

// The record handed to range, set-check, constraint and related procedures.
struct ParamAccessRec {
    int32_t element;
    int32_t channel;
    int32_t parameter;
    int32_t value;
};
using ChangeRec = ParamAccessRec;

// The record handed to pre-read (pre-store), post-read, pre-recall and recall
// procedures: {member set, channel, entry (0xFFFF: a block handed directly),
// member set of the entry, block}.
struct RecallProcRec {
    uint16_t memberSet;
    uint16_t channel;
    uint16_t entry;
    uint16_t entryMemberSet;
    uint8_t* block;
};
using StoreRec = RecallProcRec;

// Table 4: (elements, record with the static bound as value, 0 minimum / 1 maximum) -> bound.
// A maximum below the minimum (compared signed, whatever the parameter's
// width) means the parameter allows no value in the element's current state.
constexpr int32_t kRangeNothingAllowed = -1;
using RangeHandlerFn = int32_t (*)(CElement** elements, ParamAccessRec* rec, int which);
// Table 5: (elements, libraries, element, parameter, channel) -> default.
using DefaultHandlerFn = int32_t (*)(CElement** elements, CLibraryStorage** libraries, uint32_t element,
                                     uint32_t parameter, uint32_t channel);
// Table 6: (elements, record, mask) -> nonzero lets the write go on.
using RelatedProcFn = int (*)(CElement** elements, ParamAccessRec* rec, uint32_t mask);
// Table 7: (elements, record, mask) -> 0 accept, -18 refused by rights, -19 drop, other refuse.
using SetCheckFn = int (*)(CElement** elements, ParamAccessRec* rec, uint32_t mask);
// Table 8: (elements, record) -> 0 with the value in the record replaced or kept.
using ConstraintFn = int (*)(CElement** elements, ParamAccessRec* rec);
// Table 9: (elements, element, parameter, instance, 0) -> true to let a collection apply it.
using ElementCallbackFn = bool (*)(CElement** elements, uint32_t element, uint32_t parameter, uint32_t instance,
                                   int reserved);
// Table 12: pre-read / pre-store procedures (result ignored).
using PreReadProcFn = int (*)(CElement** elements, RecallProcRec* rec, uint32_t mask);
// Tables 13, 14, 15: (elements, record, mask, 0, flag).
using RecallProcFn = int (*)(CElement** elements, RecallProcRec* rec, uint32_t mask, int zero, int flag);

// Table 11: per layout kind, one record per stored version.
using BlockConverterFn = int (*)(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                                 uint32_t destinationLength);
struct LayoutVersionRec {
    const uint32_t* layout; // LayoutRec words; null: the version never existed
    BlockConverterFn converter; // null for the current version
};
struct LayoutKindRec {
    uint16_t versionCount;
    const LayoutVersionRec* versions;
};

// A parameter address of the model: {element, parameter (-1 none), channel}.
struct ElementAddressRec {
    uint16_t element;
    int16_t parameter;
    uint16_t channel;
};
