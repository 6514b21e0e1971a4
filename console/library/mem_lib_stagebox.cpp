/*
 * Rewrites whole scene blocks in place and reads or writes the user-key permission elements. The
 * two scene functions check their arguments before touching a byte, change values at fixed offsets
 * and reseal the checksum last, so a refused block stays as it was. The stage-box conversion only
 * exchanges or remaps values, which makes it its own inverse for the same bothSlots. The
 * permission functions work on a table of elements indexed by ElemIdx: SetUserKeyColumn writes one
 * key column, and InputsAccessibleToUserLevel reads the column the current user level selects.
 */
#include "console/library/mem_lib_stagebox.h"

#include "console/library/mem_lib_base.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_utility.h"

namespace {

constexpr uint32_t kConverterBits = 0;
constexpr uint32_t kConverterBytes = 1;

// Byte offsets inside a scene entry (header included).
constexpr uint32_t kHAPhantomAt = 625;
constexpr uint32_t kHAGainAt = 632;
constexpr uint32_t kESHPFFreqAt = 688;
constexpr uint32_t kESHPFAt = 744;
constexpr uint32_t kOmniOutAt = 14344;
constexpr uint32_t kSlotOutAt = 14376;
// Gains and filter frequencies take one byte per port and unit (8 x 6 = 48, so 14708 to 14755);
// the on/off settings take one byte per port with one bit per unit.
constexpr uint32_t kTallowGainAt = 14708;
constexpr uint32_t kTallowHPFAt = 14756;
constexpr uint32_t kTallowHPFFreqAt = 14764;
constexpr uint32_t kTallowPhantomAt = 14812;
constexpr uint32_t kSceneVersion = 2;

constexpr uint32_t kConvertedInputs = 48;
constexpr uint32_t kUnitPorts = 8;
constexpr uint32_t kUnitsPerPort = 6;
constexpr uint32_t kSlotsPerOutput = 3;
constexpr uint32_t kSlotOutputs = 16;

// The patch fields whose sources move between the head amps (1..48) and the units (57..104).
struct PatchField {
    uint32_t offset, count;
};
// The fields must not overlap: a byte visited twice would be moved by 56 and straight back.
constexpr PatchField kPatchFields[] = {{13669, 56}, {13725, 56}, {13781, 16}, {13797, 8}, {13805, 3},
                                       {13808, 16}, {13824, 8},  {13832, 3},  {13835, 2}};
constexpr uint32_t kOwnFirst = 1, kOwnLast = 48, kUnitFirst = 57, kUnitLast = 104, kUnitOffset = 56;

constexpr uint8_t kESOmniOut[kESOmniOutCount] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x19, 0x1A, 0x07, 0x08, 0x09,
                                                 0x0A, 0x0B, 0x0C, 0x19, 0x1A, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                                                 0x19, 0x1A, 0x11, 0x12, 0x13, 0x14, 0x1C, 0x1D, 0x19, 0x1A};

void SwapBytes(uint8_t* s, uint32_t a, uint32_t b) { CallBlockConverter(kConverterBytes, s, s, 1, a, b); }
// Takes bit offsets from the start of the block, so callers multiply the byte offset by 8.
void SwapBits(uint8_t* s, uint32_t bitA, uint32_t bitB) { CallBlockConverter(kConverterBits, s, s, 1, bitA, bitB); }

} // namespace

int ConvertSceneStageBox(uint8_t* scene, bool bothSlots)
{
    if (scene == nullptr || ReadBE16(scene + kEntryVersionAt) != kSceneVersion)
        return kMemOutOfRange;
    // Head amps of inputs 1..48 against unit (c-1)/8, port (c-1)%8+1.
    for (uint32_t i = 0; i < kConvertedInputs; ++i) {
        const uint32_t unit = i / kUnitPorts, port = i % kUnitPorts;
        // Input 10 has i = 9, hence unit 1 and port 1: its gain at 641 trades places with 14708 +
        // 6 + 1 = 14715.
        SwapBits(scene, kHAPhantomAt * 8 + i, (kTallowPhantomAt + port) * 8 + unit);
        SwapBytes(scene, kHAGainAt + i, kTallowGainAt + kUnitsPerPort * port + unit);
        SwapBytes(scene, kESHPFFreqAt + i, kTallowHPFFreqAt + kUnitsPerPort * port + unit);
        SwapBits(scene, kESHPFAt * 8 + i, (kTallowHPFAt + port) * 8 + unit);
    }
    for (const PatchField& f : kPatchFields) {
        for (uint32_t k = 0; k < f.count; ++k) {
            uint8_t& v = scene[f.offset + k];
            // The else-if moves a source once only: 12 becomes 68 and 68 becomes 12, while 0, 49
            // to 56 and values above 104 stay.
            if (v >= kOwnFirst && v <= kOwnLast)
                v = uint8_t(v + kUnitOffset);
            else if (v >= kUnitFirst && v <= kUnitLast)
                v = uint8_t(v - kUnitOffset);
        }
    }
    // Each slot output owns three bytes. For o = 2, omni byte 14346 pairs with 14382 and, with
    // bothSlots, 14362 with 14383; the third byte is not touched.
    for (uint32_t o = 0; o < kSlotOutputs; ++o) {
        SwapBytes(scene, kOmniOutAt + o, kSlotOutAt + kSlotsPerOutput * o);
        if (bothSlots)
            SwapBytes(scene, kOmniOutAt + kSlotOutputs + o, kSlotOutAt + kSlotsPerOutput * o + 1);
    }
    SealBlockChecksum(scene, kSceneEntryBytes);
    return 0;
}

const uint8_t* ESOmniOutDefaults() { return kESOmniOut; }

int ApplyESOmniOutDefaults(uint8_t* scene, uint32_t* length)
{
    if (scene == nullptr || length == nullptr || *length < kSceneEntryBytes)
        return kMemBufferTooSmall;
    for (uint32_t i = 0; i < kESOmniOutCount; ++i)
        scene[kOmniOutAt + i] = kESOmniOut[i];
    SealBlockChecksum(scene, kSceneEntryBytes);
    return 0;
}

namespace {
// kUK_Input_Processing .. kUK_LibraryList_Store_Clear and kUK_System_Setup .. kUK_Remote.
bool IsPermissionElement(uint32_t e)
{
    return (e >= ElemIdx::kUK_Input_Processing && e <= ElemIdx::kUK_LibraryList_Store_Clear) ||
           (e >= ElemIdx::kUK_System_Setup && e <= ElemIdx::kUK_Remote);
}
// The values are column numbers, and kCreateKey, the highest, is the upper bound SetUserKeyColumn
// checks against.
enum : uint32_t { kGuestKey = 0, kCurrentKey = 1, kCreateKey = 2 };
} // namespace

int SetUserKeyColumn(CElement** elements, uint32_t column, int32_t value, uint32_t mask)
{
    if (column > kCreateKey)
        return kMemOutOfRange;
    if (elements == nullptr)
        return kMemNotAvailable;
    // The index range runs across the gap between the two permission groups, so the elements in
    // between have to be filtered out.
    for (uint32_t e = ElemIdx::kUK_Input_Processing; e <= ElemIdx::kUK_Remote; ++e) {
        if (!IsPermissionElement(e) || elements[e] == nullptr)
            continue;
        for (uint32_t c = 0; c < elements[e]->Instances(); ++c)
            elements[e]->SetValue(c, column, value, mask, kOriginUser);
    }
    return 0;
}

bool InputsAccessibleToUserLevel(CElement** elements, uint32_t first, uint32_t last)
{
    if (elements == nullptr || elements[ElemIdx::kUK_UserLevel] == nullptr)
        return false;
    uint32_t column = 0;
    // Level 0 needs no key, and an unknown level is denied.
    switch (elements[ElemIdx::kUK_UserLevel]->GetRawValue(0, 0)) {
    case 0:
        return true;
    case 1:
        column = kGuestKey;
        break;
    case 2:
    case 3:
        column = kCurrentKey;
        break;
    default:
        return false;
    }
    // One zero in any of these three elements denies the whole range.
    const uint32_t checked[] = {ElemIdx::kUK_Input_Processing, ElemIdx::kUK_Input_On_Fad, ElemIdx::kUK_HA};
    for (uint32_t e : checked) {
        CElement* el = elements[e];
        if (el == nullptr || el->Instances() < last)
            return false;
        for (uint32_t c = first; c <= last && c < el->Instances(); ++c)
            if (el->GetRawValue(c, column) == 0)
                return false;
    }
    return true;
}
