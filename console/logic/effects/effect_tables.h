#pragma once
// The console's effect types and parameter kinds: the 70 effect types (their
// records, names, parameter lists, tempo rows, inputs and outputs, are the
// model's table, mem_effect_types.h), their display orders, the parameter
// kinds with their ranges and text formats, and the translation between
// console addresses and the control numbers of the effect display.

#include <cstdint>

#include "console/model/mem_effect_types.h"

class CElement;

namespace EffectTables {
constexpr int kTypeCount = kQarnEffectTypeCount;
constexpr int kKindCount = 383;
constexpr int kParamCount = 32; // kEffectParam1..32
constexpr int kFirstParam = 11; // parameter number of kEffectParam1
constexpr uint8_t kNone = 255; // no parameter / no control
constexpr uint16_t kNoKind = 0xFFFF;
constexpr uint32_t kNoFormatter = 0xFFFF;
constexpr uint16_t kAliasKind = 142; // shows the parameter seven indices earlier
constexpr int kAliasDistance = 7;
} // namespace EffectTables

// Console element and parameter numbers the effect display uses.
namespace FxAddr {
constexpr uint32_t kEffect = 127;
constexpr uint32_t kBackupEffect = 350;
constexpr uint32_t kBackupKeySelect = 305;
constexpr uint32_t kBackupCurrentFs = 344;
constexpr uint32_t kSceneSurroundMode = 28;
constexpr uint32_t kRackMount = 125;
constexpr uint32_t kSetupTCEventParams = 253;
// kEffect
constexpr uint32_t kEffectBPM = 4;
constexpr uint32_t kEffectBypass = 6;
constexpr uint32_t kEffectUtility = 7;
constexpr uint32_t kEffectReserved = 8;
constexpr uint32_t kEffectMix = 9;
constexpr uint32_t kEffectType = 10;
// kBackupEffect
constexpr uint32_t kEffectMidiClkFlag = 0;
constexpr uint32_t kEffectPlayFlag = 2;
constexpr uint32_t kEffectRecFlag = 3;
constexpr uint32_t kEffectRecTimer = 4;
constexpr uint32_t kEffectPanTrig = 5;
constexpr uint32_t kEffectGRSelect = 6;
constexpr uint32_t kEffectTempoBasePrm1 = 10;
constexpr uint32_t kEffectTempoBaseBPM = 42;
// others
constexpr uint32_t kKeySelectEffLink = 47;
constexpr uint32_t kCurrentFs = 0;
constexpr uint32_t kSurroundMode = 0;
constexpr uint32_t kRackMountType = 0;
constexpr uint32_t kTCEventFrameRate = 5;
} // namespace FxAddr

// Format byte fields are kept apart: family (0..7), table flag, decimals.
struct EffectKindRec {
    const char* name; // up to 8 characters
    const char* unit; // 2 characters
    uint32_t maximum;
    int16_t offset;
    uint8_t family;
    uint8_t tableFlag;
    uint8_t decimals;
    uint32_t formatter;
    const char* maximumText; // null: derived from the formatted maximum
    const char* minimumText;
};

struct EffectAddress {
    uint32_t element;
    uint32_t parameter;
};

namespace EffectTables {
const EffectTypeRec* Type(int type); // null above 69
const EffectKindRec* Kind(uint16_t kind); // null for kNoKind
uint16_t KindOf(int type, int parameterIndex); // kNoKind when none
uint8_t DisplayMap(int type, int displayIndex); // parameter index or 255
uint8_t InverseMap(int type, int parameterIndex); // control number or 255
uint8_t GroupOf(int type, int displayIndex); // group byte or 255
bool IsTempoType(int type);
// The maximum of an effect parameter of a type, as the element's range
// handler gives it (no sampling-rate rule); false when the parameter is not
// one the type uses.
bool StaticParamMaximum(int type, int parameterIndex, uint32_t* maximum);
// Range ends as text (the kind's own, or derived from the formatter).
const char* MaximumText(uint16_t kind);
const char* MinimumText(uint16_t kind);
} // namespace EffectTables

// Lookups of the memory interface.
int GetEffectTypeName(int type, char* text); // 17 bytes; 1, or 2 for a bad type
int FindEffectType(const char* name, int* type, int* category);
uint8_t GetEffectParamIndex(int type, int displayIndex);
int EffectParamToAddress(int type, int control, EffectAddress* address);
int AddressToEffectParam(int type, const EffectAddress& address, uint8_t controls[2]);
int ClassifyRackType(int rack, int type);
uint16_t GetParamControls(int type, int parameterIndex);
// Range texts that depend on the sampling rate (index 0..3) or, for kind
// 206, on the room size (index) and the type.
int GetRangeText(uint16_t kind, int type, int index, const char** text, bool maximum);
