// Single parameters and scene fields inside stored entries and free buffers.
// Every value is reached through the packed layout of the block's own data
// version. (The scene layout keeps the console's offsets, which the model's
// image of the scene part does not everywhere: its wider links take bytes
// that the layout gives up in a reserved span, so the image cannot stand in
// for a stored scene.)
#include <cstring>
#include <vector>

#include "console/library/mem_lib_base.h"
#include "console/library/mem_lib_stagebox.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "console/model/mem_utility.h"

namespace {
// The comment text is spread over eight parameters of one instance, four characters to a
// parameter, so 8 * 4 = 32 bytes.
constexpr uint32_t kCommentParams = 8;
// The date and time take six instances of parameter 0, one byte to an instance, unlike the
// comment, which uses several parameters of a single instance.
constexpr uint32_t kDateTimeBytes = 6;
constexpr uint32_t kElementArea0 = 0;

// Parameters of the scene field elements.
constexpr uint32_t kRemoteAssign = 0, kRemoteTransport = 1;

// Reads count values with read(k, &value) into out[k]; the first failure stops and is returned.
template <typename T, typename Read> int readInstances(uint32_t count, T* out, Read&& read)
{
    // On a failure the values read before it stay in out and the later ones are left as they were,
    // so callers that promise zeros clear out beforehand.
    for (uint32_t k = 0; k < count; ++k) {
        int32_t v = 0;
        if (int rc = read(k, &v))
            return rc;
        // The value is narrowed to the caller's type: a read of 0x1234 into a uint8_t array would
        // keep 0x34.
        out[k] = T(v);
    }
    return 0;
}

// Writes values[k] with write(k, value) for k < count until one fails; that result, or 0.
template <typename T, typename Write> int writeInstances(uint32_t count, const T* values, Write&& write)
{
    int rc = 0;
    // Testing rc in the loop condition stops after the first failing write. Values written earlier
    // are not rolled back, which is why the buffer setters seal even after a failure. With count 0
    // nothing is written and the result is 0.
    for (uint32_t k = 0; k < count && rc == 0; ++k)
        rc = write(k, int32_t(values[k]));
    return rc;
}

// Output channel variants: the element that holds one role in a mix, matrix
// and stereo entry (0: the variant has none).
struct OutputRole {
    // Indexed by variant number: 0 is mix, 1 is matrix, 2 is stereo. Convert uses the same numbers
    // as member sets.
    uint16_t element[3];
};
// Convert searches the target variant's column and takes the stored variant's column of the same
// row. Going from mix to stereo, kStereoFader is found in column 2 and leads to kMixFader in
// column 0. Going from matrix to mix, kMixToMatrix leads to 0, so the target gets defaults there.
// An element missing from the table is treated the same way.
constexpr OutputRole kOutputRoles[] = {
    {{ElemIdx::kBackupLibraryTitle, ElemIdx::kBackupLibraryTitle, ElemIdx::kBackupLibraryTitle}},
    {{ElemIdx::kBackupLibraryVersion, ElemIdx::kBackupLibraryVersion, ElemIdx::kBackupLibraryVersion}},
    {{ElemIdx::kBackupLibraryAttribute, ElemIdx::kBackupLibraryAttribute, ElemIdx::kBackupLibraryAttribute}},
    {{ElemIdx::kBackupLibraryExtra, ElemIdx::kBackupLibraryExtra, ElemIdx::kBackupLibraryExtra}},
    {{ElemIdx::kMixFadeTime, ElemIdx::kMatrixFadeTime, ElemIdx::kStereoFadeTime}},
    {{ElemIdx::kMixInsert, ElemIdx::kMatrixInsert, ElemIdx::kStereoInsert}},
    {{ElemIdx::kMixOn, ElemIdx::kMatrixOn, ElemIdx::kStereoOn}},
    {{ElemIdx::kMixBalance, ElemIdx::kMatrixBalance, ElemIdx::kStereoBalance}},
    {{ElemIdx::kMixFader, ElemIdx::kMatrixFader, ElemIdx::kStereoFader}},
    {{ElemIdx::kMixAttenuator, ElemIdx::kMatrixAttenuator, ElemIdx::kStereoAttenuator}},
    {{ElemIdx::kMixDynaPair, ElemIdx::kMatrixDynaPair, ElemIdx::kStereoDynaPair}},
    {{ElemIdx::kMixDynaLink, ElemIdx::kMatrixDynaLink, ElemIdx::kStereoDynaLink}},
    {{ElemIdx::kMixDynamics, ElemIdx::kMatrixDynamics, ElemIdx::kStereoDynamics}},
    {{ElemIdx::kMixEQLink, ElemIdx::kMatrixEQLink, ElemIdx::kStereoEQLink}},
    {{ElemIdx::kMixEQ, ElemIdx::kMatrixEQ, ElemIdx::kStereoEQ}},
    {{ElemIdx::kMixToMatrix, 0, ElemIdx::kStereoToMatrix}},
    {{ElemIdx::kMixToMatrixPan, 0, ElemIdx::kStereoToMatrixPan}},
    {{ElemIdx::kMixGroup, ElemIdx::kMatrixGroup, ElemIdx::kStereoGroup}},
    {{ElemIdx::kMixDCA, ElemIdx::kMatrixDCA, ElemIdx::kStereoDCA}},
    {{ElemIdx::kBackupMatrixPair, 0, ElemIdx::kBackupMatrixPair}},
    {{ElemIdx::kBackupLibraryCheckSum, ElemIdx::kBackupLibraryCheckSum, ElemIdx::kBackupLibraryCheckSum}},
};
} // namespace

// ---------------------------------------------------------------------------
// Single parameters

int CLibraryBase::FieldGet(const uint8_t* block, uint32_t element, uint32_t channel, uint32_t parameter, int32_t* value)
{
    // The range test comes before the choice between block and live state, so both paths refuse a
    // bad element, channel or parameter with kMemOutOfRange.
    CElement* e = m_model->Element(element);
    if (e == nullptr || channel >= e->Instances() || parameter >= e->ParamCount())
        return kMemOutOfRange;
    // A null block stands for the live state of the model. Callers that mean a real block must
    // therefore rule out null themselves; otherwise they would read the current state instead.
    if (block == nullptr) {
        *value = e->GetRawValue(channel, parameter);
        return 0;
    }
    // The selected member set is shared by the whole library object, so it is put back after the
    // read, whatever ReadBlockParam selected for this block.
    const uint16_t saved = m_currentMemberSet;
    const int rc = ReadBlockParam(element, parameter, channel, value, block);
    SelectMemberSet(saved);
    return rc;
}

// The writing twin of FieldGet: a null block sets the live model, where mask and the user origin
// go along for notification; any other block is changed in place. The block's seal is not renewed
// here, so the caller does that once after its last write.
int CLibraryBase::FieldPut(uint8_t* block, uint32_t element, uint32_t channel, uint32_t parameter, int32_t value,
                           uint32_t mask)
{
    CElement* e = m_model->Element(element);
    if (e == nullptr || channel >= e->Instances() || parameter >= e->ParamCount())
        return kMemOutOfRange;
    int rc = 0;
    if (block == nullptr) {
        rc = e->SetValue(channel, parameter, value, mask, kOriginUser);
    } else {
        const uint16_t saved = m_currentMemberSet;
        // The block names its own member set, and the packed position of a parameter depends on
        // it. A number outside the known sets is ignored and the current selection is used.
        if (block[kEntryMemberSetAt] < MemberSetCount())
            SelectMemberSet(block[kEntryMemberSetAt]);
        rc = WriteBlockParam(element, parameter, channel, value, block);
        SelectMemberSet(saved);
    }
    // Writing a value that is already there counts as success. Without this, a two-part write
    // would stop at an unchanged first part and never reach the second.
    return rc == kMemSameParam ? 0 : rc;
}

// Turns the pseudo entry kSceneCurrentState into the null block that FieldGet and FieldPut take as
// the live state. EntryDataOrNull can also give null, so callers check a stored entry first.
uint8_t* CLibraryBase::SceneBlock(uint32_t entry)
{
    return entry == kSceneCurrentState ? nullptr : EntryDataOrNull(entry);
}

// Reads parameter 0 of one instance, from the model or from a stored scene. For the current state
// an absent element yields 0 with a success result, while a stored scene reports its error.
int CLibraryBase::SceneFieldValue(uint32_t entry, uint32_t element, uint32_t instance, int32_t* value)
{
    if (entry == kSceneCurrentState) {
        CElement* e = m_model->Element(element);
        *value = e ? e->GetRawValue(instance, 0) : 0;
        return 0;
    }
    return EntryParamValue(entry, element, instance, 0, value);
}

// Common gate for writes to stored entries. The entry must pass UserEntryCheck even when force is
// set; force lifts only the protection.
int CLibraryBase::WriteChecks(uint32_t entry, uint32_t element, uint32_t parameter, int force, bool wholeElement) const
{
    if (int rc = UserEntryCheck(entry); rc != 0)
        return rc;
    // The attribute element stays writable on a protected entry. A single-parameter write has this
    // exemption for parameter 0 only, a write of a parameter range has it wherever the range
    // starts.
    const bool attribute = element == ElemIdx::kBackupLibraryAttribute && (wholeElement || parameter == 0);
    if (!force && !attribute && IsEntryProtected(entry))
        return kMemProtected;
    return 0;
}

// Writes one parameter of a stored entry and tells the listeners. The callback goes out only when
// WriteEntryParam returns 0, so a value that was already stored raises none. The last argument is
// not used.
int CLibraryBase::SetEntryAttributes(uint32_t entry, uint32_t element, uint32_t channel, uint32_t parameter,
                                     int32_t value, uint32_t mask, int force, int)
{
    int rc = WriteChecks(entry, element, parameter, force, false);
    if (rc != 0)
        return rc;
    rc = WriteEntryParam(entry, element, parameter, channel, value);
    // A scene value already stored is no failure (the console's own scene
    // writes answer so); the other libraries report it.
    if (rc == kMemSameParam && (m_capabilities & kLibCapSceneFields))
        return 0;
    if (rc == 0 && m_model->NotificationsEnabled()) {
        MemAPINotifyRec r {kEventLibEntryParam, m_model, m_index, entry, uint32_t(value), element,
                           parameter,           channel, 0};
        NotifyCallbackList(m_model->CallbackList(kEventLibEntryParam), mask, &r);
    }
    return rc;
}

// Reads one parameter of a stored entry. The output receives the element's default first, or 0
// without an element, and is replaced only by a successful read, so a caller that ignores the
// result still gets a defined value.
int CLibraryBase::EntryParamValue(uint32_t entry, uint32_t element, uint32_t channel, uint32_t parameter,
                                  int32_t* value)
{
    CElement* e = m_model->Element(element);
    if (value)
        *value = e ? e->GetIndParamDefault(channel, parameter) : 0;
    if (int rc = HeldEntryCheck(entry, kMemNotAvailable); rc != 0)
        return rc;
    // On ES models, scene 0 takes its omni output sources from a fixed table instead of the stored
    // data. A channel beyond the table falls through to the normal read.
    if (m_index == kLibraryScene && entry == 0 && element == ElemIdx::kPatchOutOmniOutSrc && parameter == 0 && e &&
        channel < e->Instances() && channel < kESOmniOutCount && m_model->IsESModel()) {
        if (value)
            *value = ESOmniOutDefaults()[channel];
        return 0;
    }
    // Read into a local so that a failing read cannot overwrite the default already placed in the
    // output.
    int32_t read = 0;
    int rc = ReadEntryParam(entry, element, parameter, channel, &read);
    if (rc == 0 && value)
        *value = read;
    return rc;
}

// Copies one parameter of an element, over its instances, in the packed form the entry holds. No
// conversion takes place, so the width of a value is that of the stored parameter.
int CLibraryBase::GetEntryParamArray(uint32_t entry, uint32_t element, uint32_t parameter, uint32_t length,
                                     uint8_t* buffer)
{
    if (int rc = HeldEntryCheck(entry, kMemNotAvailable); rc != 0)
        return rc;
    CElement* e = m_model->Element(element);
    if (e == nullptr || buffer == nullptr)
        return kMemOutOfRange;
    // Same exception as in EntryParamValue, for the whole array: length bytes come from the table
    // and the stored entry is not read. A length above the table size or the instance count goes
    // on to the stored data.
    if (m_index == kLibraryScene && entry == 0 && element == ElemIdx::kPatchOutOmniOutSrc && parameter == 0 &&
        e->Instances() >= length && length <= kESOmniOutCount && m_model->IsESModel()) {
        std::memcpy(buffer, ESOmniOutDefaults(), length);
        return 0;
    }
    uint8_t* at = nullptr;
    uint32_t bytes = 0;
    if (int rc = EntryParamArea(entry, *e, element, parameter, length, &at, &bytes))
        return rc;
    // Copies the stored size, not length. With 16 stored bytes and a length of 20, the last four
    // bytes of the buffer keep their content.
    std::memcpy(buffer, at, bytes);
    return 0;
}

// Finds where a parameter starts at instance 0 and how many bytes its instances take. Shared by
// the array getter and setter, so both apply the same size rule.
int CLibraryBase::EntryParamArea(uint32_t entry, CElement& e, uint32_t element, uint32_t parameter, uint32_t length,
                                 uint8_t** at, uint32_t* bytes)
{
    uint32_t count = 0;
    if (int rc = LocateEntryParam(entry, element, parameter, 0, at, &count))
        return rc;
    *bytes = e.GetIndParamByteSize(parameter, count);
    // length is the caller's capacity and may exceed the area; only a smaller one is refused. No
    // partial copy is made.
    return length < *bytes ? kMemBufferTooSmall : 0;
}

// Raw counterpart of GetEntryParamArray: values must already be in the packed form of the entry's
// data version. The bytes go in as they are, without a range check per value and without the
// callback that SetEntryAttributes sends.
int CLibraryBase::SetEntryParamArray(uint32_t entry, uint32_t element, uint32_t parameter, uint32_t length,
                                     const uint8_t* values, uint32_t mask, int force)
{
    int rc = WriteChecks(entry, element, parameter, force, false);
    if (rc != 0)
        return rc;
    CElement* e = m_model->Element(element);
    if (e == nullptr || values == nullptr)
        return kMemOutOfRange;
    uint8_t* at = nullptr;
    uint32_t bytes = 0;
    if ((rc = EntryParamArea(entry, *e, element, parameter, length, &at, &bytes)) != 0)
        return rc;
    std::memcpy(at, values, bytes);
    // Sealing has to follow the copy, since the seal must cover the new bytes.
    return ResealEntry(entry);
}

// Writes parameters first to last of one channel, both ends included, from consecutive big-endian
// 32-bit words. The range is checked before anything is written.
int CLibraryBase::SetEntryParamValues(uint32_t entry, uint32_t element, uint32_t channel, uint32_t first, uint32_t last,
                                      const uint8_t* values, uint32_t mask, int force, int)
{
    int rc = WriteChecks(entry, element, first, force, true);
    if (rc != 0)
        return rc;
    CElement* e = m_model->Element(element);
    if (e == nullptr || values == nullptr || first > last || last >= e->ParamCount())
        return kMemOutOfRange;
    // The words are counted from first, not from parameter 0: with first = 2, parameter 3 comes
    // from byte offset 4. Going through SetEntryAttributes gives every changed parameter its own
    // callback.
    for (uint32_t p = first; p <= last; ++p)
        rc = SetEntryAttributes(entry, element, channel, p, int32_t(ReadBE32(values + 4 * (p - first))), mask, 0, 0);
    return rc;
}

// Reads parameters first to last as big-endian words and adds a zero byte, so that text held in
// parameters comes out as a terminated string. The buffer needs 4 * (last - first + 1) + 1 bytes:
// 33 for parameters 0 to 7.
int CLibraryBase::GetEntryParamValues(uint32_t entry, uint32_t element, uint32_t channel, uint32_t first, uint32_t last,
                                      uint8_t* buffer)
{
    if (buffer == nullptr)
        return kMemOutOfRange;
    // Makes the buffer an empty string before the checks, for callers that use it as text after an
    // error.
    buffer[0] = 0;
    if (int rc = HeldEntryCheck(entry, kMemNotAvailable); rc != 0)
        return rc;
    CElement* e = m_model->Element(element);
    if (e == nullptr || first > last || last >= e->ParamCount())
        return kMemOutOfRange;
    for (uint32_t p = first; p <= last; ++p) {
        int32_t v = 0;
        // The result is not examined: EntryParamValue has put the default into v if the read
        // fails, and that default is what gets written.
        EntryParamValue(entry, element, channel, p, &v);
        WriteBE32(buffer + 4 * (p - first), uint32_t(v));
    }
    // Terminator directly behind the last word, at offset 32 for the eight comment parameters.
    buffer[4 * (last - first + 1)] = 0;
    return 0;
}

// ---------------------------------------------------------------------------
// Scene fields of stored scenes

int CLibraryBase::SceneFieldCheck(uint32_t entry, bool setter) const
{
    // The library must offer scene fields and be ready before even the current state is accepted.
    if (!(m_capabilities & kLibCapSceneFields) || !m_ready)
        return kMemNotAvailable;
    // The current state is no stored entry, so it has to pass before the preset, range and
    // validity tests.
    if (entry == kSceneCurrentState)
        return 0;
    // Presets can be read but not written, hence the test applies to setters only.
    if (setter && IsPresetEntry(entry))
        return kMemReadOnly;
    if (entry > LastEntry())
        return kMemOutOfRange;
    if (!IsEntryValid(entry))
        return kMemNotAvailable;
    return 0;
}

// Common body of the three link setters. The element says which link is written; library serves
// only to check the number, and event is what listeners receive for a stored scene, with on and
// number as its values.
int CLibraryBase::SetLink(uint32_t element, uint32_t library, uint32_t event, uint32_t entry, uint32_t number, bool on,
                          uint32_t mask)
{
    int rc = SceneFieldCheck(entry, true);
    if (rc != 0)
        return rc;
    CLibraryStorage* linked = m_model->LibraryStorage(library);
    // One past the last entry of the linked library is still accepted: with a last entry of 10,
    // number 11 passes and 12 is refused.
    if (linked == nullptr || number > linked->LastEntry() + 1)
        return kMemOutOfRange;
    // The lambda gets null for the current state and the entry's data otherwise, so one write
    // expression serves both.
    return WriteSceneFields(entry, event, on ? 1 : 0, number, mask, [&](uint8_t* block) {
        return FieldPutTwo(block, element, kSceneLinkOn, on ? 1 : 0, kSceneLinkNo, int32_t(number), mask);
    });
}

// A null from SceneBlock makes ReadLink read the live state; SceneFieldCheck has already turned
// away entries that are not valid.
int CLibraryBase::GetLink(uint32_t element, uint32_t entry, uint16_t* number, uint8_t* on)
{
    int rc = SceneFieldCheck(entry, false);
    if (rc != 0)
        return rc;
    return ReadLink(SceneBlock(entry), element, number, on);
}

// Writes two parameters of instance 0 in the given order. If the first fails the second is not
// tried; if the second fails the first stays written.
int CLibraryBase::FieldPutTwo(uint8_t* block, uint32_t element, uint32_t first, int32_t firstValue, uint32_t second,
                              int32_t secondValue, uint32_t mask)
{
    const int rc = FieldPut(block, element, 0, first, firstValue, mask);
    return rc != 0 ? rc : FieldPut(block, element, 0, second, secondValue, mask);
}

int CLibraryBase::FieldGetTwo(const uint8_t* block, uint32_t element, uint32_t first, int32_t* firstValue,
                              uint32_t second, int32_t* secondValue)
{
    const int rc = FieldGet(block, element, 0, first, firstValue);
    return rc != 0 ? rc : FieldGet(block, element, 0, second, secondValue);
}

// Serves stored scenes, free buffers and, with a null block, the live state. Either output may be
// null, and neither is touched unless both parameters could be read. The switch is reduced to 0 or
// 1.
int CLibraryBase::ReadLink(const uint8_t* block, uint32_t element, uint16_t* number, uint8_t* on)
{
    int32_t n = 0, o = 0;
    if (int rc = FieldGetTwo(block, element, kSceneLinkNo, &n, kSceneLinkOn, &o); rc != 0)
        return rc;
    if (number)
        *number = uint16_t(n);
    if (on)
        *on = o != 0 ? 1 : 0;
    return 0;
}

// Frame for a direct write to a scene. For the current state it only calls write with null,
// because the model's own SetValue does the notifying. For a stored scene it mutes the shared
// element, writes, seals the entry again and sends one library event for the whole change.
template <typename Fn>
int CLibraryBase::WriteSceneFields(uint32_t entry, uint32_t event, uint32_t v1, uint32_t v2, uint32_t mask, Fn&& write)
{
    if (entry == kSceneCurrentState)
        return write(nullptr);
    uint8_t* block = SceneBlock(entry);
    // A stored entry without data must stop here: passing its null on to write would change the
    // live state instead.
    if (block == nullptr)
        return kMemNotAvailable;
    CElement* e0 = m_model->Element(kSharedStateElement);
    // The former mute state is remembered and restored rather than simply switched off, so a
    // caller that had already muted the element finds it still muted.
    const bool muted = e0->IsNotifyMuted();
    e0->SetNotifyMuted(true);
    const int rc = write(block);
    // Sealed whatever write returned, since a two-part write may have changed the block before it
    // failed.
    ResealEntry(entry);
    e0->SetNotifyMuted(muted);
    SendLibraryEvent(event, entry, v1, v2, mask);
    return rc;
}

// Combines the entry check with the element lookup, for setters and getters that need the element
// itself. The entry's error takes precedence, and e is set only after that check has passed.
int CLibraryBase::SceneFieldElement(uint32_t entry, bool setter, uint32_t element, CElement*& e) const
{
    if (int rc = SceneFieldCheck(entry, setter); rc != 0)
        return rc;
    e = m_model->Element(element);
    return e ? 0 : kMemNotAvailable;
}

// Writes values[k] to parameter 0 of instance k. For the current state the results of SetValue are
// not collected and the answer is 0. For a stored scene the writes go through SetEntryAttributes
// without force, so a protected scene refuses the first one and the loop ends there.
template <typename T>
int CLibraryBase::PutSceneFieldValues(uint32_t entry, CElement& e, uint32_t element, uint32_t count, const T* values,
                                      uint32_t mask)
{
    if (entry == kSceneCurrentState) {
        for (uint32_t k = 0; k < count; ++k)
            e.SetValue(k, 0, values[k], mask, kOriginUser);
        return 0;
    }
    return writeInstances(count, values, [&](uint32_t k, int32_t value) {
        return SetEntryAttributes(entry, element, k, 0, value, mask, 0, 0);
    });
}

// Reading twin of PutSceneFieldValues: instance k of parameter 0 goes to out[k], from the live
// state or a stored scene as SceneFieldValue decides.
template <typename T> int CLibraryBase::ReadSceneFieldValues(uint32_t entry, uint32_t element, uint32_t count, T* out)
{
    return readInstances(count, out, [&](uint32_t k, int32_t* v) { return SceneFieldValue(entry, element, k, v); });
}

// Element, library and event have to belong together in these link setters: the wrong library
// would check number against another library's size, the wrong event would mislead the listeners.
int CLibraryBase::SetSceneInPatchLink(uint32_t entry, uint32_t number, bool on, uint32_t mask)
{
    return SetLink(ElemIdx::kSceneInPatchLink, kLibraryInputPatch, kEventSceneInPatchLink, entry, number, on, mask);
}
int CLibraryBase::GetSceneInPatchLink(uint32_t entry, uint16_t* number, uint8_t* on)
{
    return GetLink(ElemIdx::kSceneInPatchLink, entry, number, on);
}
int CLibraryBase::SetSceneOutPatchLink(uint32_t entry, uint32_t number, bool on, uint32_t mask)
{
    return SetLink(ElemIdx::kSceneOutPatchLink, kLibraryOutputPatch, kEventSceneOutPatchLink, entry, number, on, mask);
}
int CLibraryBase::GetSceneOutPatchLink(uint32_t entry, uint16_t* number, uint8_t* on)
{
    return GetLink(ElemIdx::kSceneOutPatchLink, entry, number, on);
}
int CLibraryBase::SetSceneHALink(uint32_t entry, uint32_t number, bool on, uint32_t mask)
{
    return SetLink(ElemIdx::kSceneHALink, kLibraryHeadAmp, kEventSceneHALink, entry, number, on, mask);
}
int CLibraryBase::GetSceneHALink(uint32_t entry, uint16_t* number, uint8_t* on)
{
    return GetLink(ElemIdx::kSceneHALink, entry, number, on);
}

// Stores up to kSceneCommentBytes characters; text needs no terminator. A null text with length 0
// is allowed and clears the comment.
int CLibraryBase::SetSceneComment(uint32_t entry, const char* text, uint32_t length, uint32_t mask, int origin)
{
    int rc = SceneFieldCheck(entry, true);
    if (rc != 0)
        return rc;
    if (length > kSceneCommentBytes || (text == nullptr && length != 0))
        return kMemOutOfRange;
    // The zeroed field pads shorter text, so no characters of a longer earlier comment survive:
    // "Hi" is stored as two letters and 30 zero bytes.
    uint8_t field[kSceneCommentBytes] = {};
    if (length)
        std::memcpy(field, text, length);
    if (entry == kSceneCurrentState) {
        CElement* e = m_model->Element(ElemIdx::kSceneComment);
        // The live comment is set in one packed call over parameters 0 to 7, and here origin is
        // passed on; the stored path does not use it.
        return e ? e->SetPackedParams(0, 0, kCommentParams - 1, field, mask, origin) : kMemNotAvailable;
    }
    rc = SetEntryParamValues(entry, ElemIdx::kSceneComment, 0, 0, kCommentParams - 1, field, mask, 0, origin);
    SendLibraryEvent(kEventSceneTitle, entry, 0, 0, mask);
    return rc;
}

// text33 must hold 33 bytes. It is cleared before the entry check, so after a refused entry the
// caller has an empty string, and the extra byte ends a comment that fills all 32 characters.
int CLibraryBase::GetSceneComment(uint32_t entry, char* text33)
{
    if (text33 == nullptr)
        return kMemOutOfRange;
    std::memset(text33, 0, kSceneCommentBytes + 1);
    int rc = SceneFieldCheck(entry, false);
    if (rc != 0)
        return rc;
    auto* out = reinterpret_cast<uint8_t*>(text33);
    if (entry == kSceneCurrentState) {
        CElement* e = m_model->Element(ElemIdx::kSceneComment);
        return e ? e->GetPackedParams(0, 0, kCommentParams - 1, out) : kMemNotAvailable;
    }
    return GetEntryParamValues(entry, ElemIdx::kSceneComment, 0, 0, kCommentParams - 1, out);
}

uint32_t CLibraryBase::SceneMIDIMessageCount() const
{
    CElement* e = m_model->Element(ElemIdx::kSceneMIDIMessage);
    return e ? e->Instances() : 0;
}

// values must hold as many messages as the element has instances, the number SceneMIDIMessageCount
// reports. The transmit switch is written last and only if the messages went in.
int CLibraryBase::SetSceneMIDIMessage(uint32_t entry, const uint16_t* values, bool txOn, uint32_t mask)
{
    int rc = SceneFieldCheck(entry, true);
    if (rc != 0)
        return rc;
    CElement* msg = m_model->Element(ElemIdx::kSceneMIDIMessage);
    CElement* tx = m_model->Element(ElemIdx::kSceneMIDITx);
    if (msg == nullptr || tx == nullptr || values == nullptr)
        return kMemNotAvailable;
    const uint32_t count = msg->Instances();
    const uint8_t txValue = txOn ? 1 : 0;
    rc = PutSceneFieldValues(entry, *msg, ElemIdx::kSceneMIDIMessage, count, values, mask);
    if (rc == 0)
        rc = PutSceneFieldValues(entry, *tx, ElemIdx::kSceneMIDITx, 1, &txValue, mask);
    // The current state leaves before the library event, which is meant for stored scenes; its
    // changes are announced by SetValue.
    if (entry == kSceneCurrentState)
        return rc;
    // The event carries the byte size of the message array and the switch, not the messages, so a
    // listener that wants them has to read them back.
    if (rc == 0)
        SendLibraryEvent(kEventSceneMIDI, entry, msg->GetIndParamByteSize(0, count), txOn ? 1 : 0, mask);
    return rc;
}

// The messages are zeroed before the checks, so values is defined even when the entry is refused.
// txOn may be null and is written only after everything has been read.
int CLibraryBase::GetSceneMIDIMessage(uint32_t entry, uint16_t* values, uint8_t* txOn)
{
    CElement* msg = m_model->Element(ElemIdx::kSceneMIDIMessage);
    const uint32_t count = msg ? msg->Instances() : 0;
    if (values)
        std::memset(values, 0, count * sizeof(uint16_t));
    int rc = SceneFieldCheck(entry, false);
    if (rc != 0)
        return rc;
    if (msg == nullptr || values == nullptr)
        return kMemNotAvailable;
    if ((rc = ReadSceneFieldValues(entry, ElemIdx::kSceneMIDIMessage, count, values)) != 0)
        return rc;
    int32_t on = 0;
    if ((rc = SceneFieldValue(entry, ElemIdx::kSceneMIDITx, 0, &on)) != 0)
        return rc;
    if (txOn)
        *txOn = on != 0 ? 1 : 0;
    return 0;
}

// Takes six bytes, one for each instance of the element, and sends a single event after a
// successful write to a stored scene.
int CLibraryBase::SetSceneDateTime(uint32_t entry, const uint8_t* six, uint32_t mask)
{
    CElement* e = nullptr;
    if (int rc = SceneFieldElement(entry, true, ElemIdx::kSceneDateTime, e); rc != 0)
        return rc;
    if (six == nullptr)
        return kMemNotAvailable;
    const int rc = PutSceneFieldValues(entry, *e, ElemIdx::kSceneDateTime, kDateTimeBytes, six, mask);
    if (entry == kSceneCurrentState)
        return rc;
    // The six bytes travel as two 24-bit numbers, first byte highest: 1, 2, 3, 4, 5, 6 become
    // 0x010203 and 0x040506.
    if (rc == 0)
        SendLibraryEvent(kEventSceneDateTime, entry, (uint32_t(six[0]) << 16) | (uint32_t(six[1]) << 8) | six[2],
                         (uint32_t(six[3]) << 16) | (uint32_t(six[4]) << 8) | six[5], mask);
    return rc;
}

// With a valid pointer, six is zeroed before the entry check. A null pointer is reported only
// after that check, so a bad entry gives its own error first.
int CLibraryBase::GetSceneDateTime(uint32_t entry, uint8_t* six)
{
    if (six)
        std::memset(six, 0, kDateTimeBytes);
    CElement* e = nullptr;
    if (int rc = SceneFieldElement(entry, false, ElemIdx::kSceneDateTime, e); rc != 0)
        return rc;
    if (six == nullptr)
        return kMemNotAvailable;
    return ReadSceneFieldValues(entry, ElemIdx::kSceneDateTime, kDateTimeBytes, six);
}

int CLibraryBase::SetSceneGPIOut(uint32_t entry, uint32_t port, uint32_t value, uint32_t mask)
{
    CElement* e = nullptr;
    if (int rc = SceneFieldElement(entry, true, ElemIdx::kSceneGPIOut, e); rc != 0)
        return rc;
    // The port is an instance of the element and its value is parameter 0, so the port is checked
    // against the instance count and the value against the maximum of that parameter for this
    // port.
    if (port >= e->Instances() || int32_t(value) > e->GetIndParamMax(0, port))
        return kMemOutOfRange;
    return WriteSceneFields(entry, kEventSceneGPIOut, port, value, mask, [&](uint8_t* block) {
        return FieldPut(block, ElemIdx::kSceneGPIOut, port, 0, int32_t(value), mask);
    });
}

int CLibraryBase::GetSceneGPIOut(uint32_t entry, uint32_t port, uint8_t* value)
{
    int rc = SceneFieldCheck(entry, false);
    if (rc != 0)
        return rc;
    int32_t v = 0;
    // The port needs no check here because FieldGet refuses one beyond the instance count.
    rc = FieldGet(SceneBlock(entry), ElemIdx::kSceneGPIOut, port, 0, &v);
    if (rc == 0 && value)
        *value = uint8_t(v);
    return rc;
}

int CLibraryBase::SetSceneRemoteTransport(uint32_t entry, uint32_t assign, uint32_t transport, uint32_t mask)
{
    CElement* e = nullptr;
    if (int rc = SceneFieldElement(entry, true, ElemIdx::kSceneRemoteTransport, e); rc != 0)
        return rc;
    // Both values are checked before either is written, so a transport out of range does not leave
    // a changed assign behind.
    if (int32_t(assign) > e->GetIndParamMax(kRemoteAssign, 0) ||
        int32_t(transport) > e->GetIndParamMax(kRemoteTransport, 0))
        return kMemOutOfRange;
    return WriteSceneFields(entry, kEventSceneRemoteTransport, assign, transport, mask, [&](uint8_t* block) {
        return FieldPutTwo(block, ElemIdx::kSceneRemoteTransport, kRemoteAssign, int32_t(assign), kRemoteTransport,
                           int32_t(transport), mask);
    });
}

int CLibraryBase::GetSceneRemoteTransport(uint32_t entry, uint8_t* assign, uint8_t* transport)
{
    int rc = SceneFieldCheck(entry, false);
    if (rc != 0)
        return rc;
    return ReadRemote(SceneBlock(entry), assign, transport);
}

// Shared by the scene and the buffer getter. Both parameters are read before an output is set, so
// a failure changes neither; a null output is skipped.
int CLibraryBase::ReadRemote(const uint8_t* block, uint8_t* assign, uint8_t* transport)
{
    int32_t a = 0, t = 0;
    if (int rc = FieldGetTwo(block, ElemIdx::kSceneRemoteTransport, kRemoteAssign, &a, kRemoteTransport, &t); rc != 0)
        return rc;
    if (assign)
        *assign = uint8_t(a);
    if (transport)
        *transport = uint8_t(t);
    return 0;
}

// ---------------------------------------------------------------------------
// Free buffers

namespace {
// True for a non-null address that is a multiple of four: 0x1004 passes, 0x1002 leaves the
// remainder 2 and is refused.
bool Aligned(const uint8_t* buffer) { return buffer != nullptr && (reinterpret_cast<uintptr_t>(buffer) & 3u) == 0; }
} // namespace

// Copies exactly 16 bytes to the start of the block, so title16 must have 16 readable bytes;
// shorter titles have to be padded by the caller. The block is sealed afterwards because
// CheckBlock guards the title on reading.
int CLibraryBase::SetBufferTitle(uint8_t* buffer, const char* title16)
{
    if (!Aligned(buffer) || title16 == nullptr)
        return kMemNotAvailable;
    std::memcpy(buffer, title16, 16);
    SealBlock(buffer);
    return 0;
}

int CLibraryBase::GetBufferTitle(const uint8_t* buffer, char* text17)
{
    if (!Aligned(buffer) || text17 == nullptr)
        return kMemNotAvailable;
    // The title is handed out only from a block whose checksum holds; otherwise text17 stays
    // untouched.
    if (!CheckBlock(buffer))
        return kMemBadChecksum;
    std::memcpy(text17, buffer, 16);
    // The stored title has no terminator of its own when it uses all 16 characters, hence the
    // seventeenth byte.
    text17[16] = 0;
    return 0;
}

int CLibraryBase::SetBufferProtect(uint8_t* buffer, bool on)
{
    if (!Aligned(buffer))
        return kMemNotAvailable;
    return SetBlockAttribute(buffer, on);
}

bool CLibraryBase::IsBufferProtected(const uint8_t* buffer) const
{
    // A null, misaligned or damaged buffer answers false, the same as an unprotected one, so false
    // alone does not prove that the buffer holds a valid block.
    return Aligned(buffer) && CheckBlock(buffer) && (buffer[kEntryAttributeAt] & kEntryProtectBit) != 0;
}

namespace {
// The scene fields of a free buffer, written with mask 0 as the console's own edits.
constexpr uint32_t kBufferMask = 0;
} // namespace

// Keeps null away from FieldGet and FieldPut, which would take it for the live state: without this
// check, a buffer call with null would read or change the current scene.
int CLibraryBase::BufferCheck(const uint8_t* buffer) const
{
    return (m_capabilities & kLibCapSceneFields) && buffer != nullptr ? 0 : kMemNotAvailable;
}

// Same rules as SetLink, but for a block the caller owns: no entry check and no library event.
// library is used only for the limit of number; element decides which link is written.
int CLibraryBase::SetBufferLink(uint8_t* buffer, uint32_t element, uint32_t library, uint32_t number, bool on)
{
    if (int rc = BufferCheck(buffer))
        return rc;
    CLibraryStorage* linked = m_model->LibraryStorage(library);
    if (linked == nullptr || number > linked->LastEntry() + 1)
        return kMemOutOfRange;
    int rc = FieldPut(buffer, element, 0, kSceneLinkOn, on ? 1 : 0, kBufferMask);
    if (rc == 0)
        rc = FieldPut(buffer, element, 0, kSceneLinkNo, int32_t(number), kBufferMask);
    // Sealed even if the second write failed, because the first may already have changed the
    // block.
    SealBlock(buffer);
    return rc;
}

int CLibraryBase::GetBufferLink(const uint8_t* buffer, uint32_t element, uint16_t* number, uint8_t* on)
{
    if (int rc = BufferCheck(buffer))
        return rc;
    return ReadLink(buffer, element, number, on);
}

int CLibraryBase::SetBufferInPatchLink(uint8_t* buffer, uint32_t number, bool on)
{
    return SetBufferLink(buffer, ElemIdx::kSceneInPatchLink, 1, number, on);
}
int CLibraryBase::GetBufferInPatchLink(const uint8_t* buffer, uint16_t* number, uint8_t* on)
{
    return GetBufferLink(buffer, ElemIdx::kSceneInPatchLink, number, on);
}
int CLibraryBase::SetBufferOutPatchLink(uint8_t* buffer, uint32_t number, bool on)
{
    return SetBufferLink(buffer, ElemIdx::kSceneOutPatchLink, 2, number, on);
}
int CLibraryBase::GetBufferOutPatchLink(const uint8_t* buffer, uint16_t* number, uint8_t* on)
{
    return GetBufferLink(buffer, ElemIdx::kSceneOutPatchLink, number, on);
}
int CLibraryBase::SetBufferHALink(uint8_t* buffer, uint32_t number, bool on)
{
    return SetBufferLink(buffer, ElemIdx::kSceneHALink, 10, number, on);
}
int CLibraryBase::GetBufferHALink(const uint8_t* buffer, uint16_t* number, uint8_t* on)
{
    return GetBufferLink(buffer, ElemIdx::kSceneHALink, number, on);
}

// Same limits and zero padding as SetSceneComment, written parameter by parameter into the
// caller's block.
int CLibraryBase::SetBufferComment(uint8_t* buffer, const char* text, uint32_t length)
{
    if (int rc = BufferCheck(buffer))
        return rc;
    if (length > kSceneCommentBytes || (text == nullptr && length != 0))
        return kMemOutOfRange;
    uint8_t field[kSceneCommentBytes] = {};
    if (length)
        std::memcpy(field, text, length);
    int rc = 0;
    // Four characters form one big-endian word: "ABCD" becomes 0x41424344 in parameter 0, and the
    // next four come from offset 4. GetBufferComment reverses this with WriteBE32, so the
    // characters keep their order on any host.
    for (uint32_t p = 0; p < kCommentParams && rc == 0; ++p)
        rc = FieldPut(buffer, ElemIdx::kSceneComment, 0, p, int32_t(ReadBE32(field + 4 * p)), kBufferMask);
    SealBlock(buffer);
    return rc;
}

// The 33 bytes are cleared first, so the text is terminated in any case. If a later parameter
// fails, the part read up to then stays in text33.
int CLibraryBase::GetBufferComment(const uint8_t* buffer, char* text33)
{
    if (text33 == nullptr)
        return kMemOutOfRange;
    std::memset(text33, 0, kSceneCommentBytes + 1);
    if (int rc = BufferCheck(buffer))
        return rc;
    for (uint32_t p = 0; p < kCommentParams; ++p) {
        int32_t v = 0;
        if (int rc = FieldGet(buffer, ElemIdx::kSceneComment, 0, p, &v))
            return rc;
        WriteBE32(text33 + 4 * p, uint32_t(v));
    }
    return 0;
}

// values must hold SceneMIDIMessageCount() messages. The switch is written only after the last
// message went in, and the block is sealed whether or not a write failed.
int CLibraryBase::SetBufferMIDIMessage(uint8_t* buffer, const uint16_t* values, bool txOn)
{
    if (int rc = BufferCheck(buffer))
        return rc;
    if (values == nullptr)
        return kMemOutOfRange;
    int rc = writeInstances(SceneMIDIMessageCount(), values, [&](uint32_t k, int32_t value) {
        return FieldPut(buffer, ElemIdx::kSceneMIDIMessage, k, 0, value, kBufferMask);
    });
    if (rc == 0)
        rc = FieldPut(buffer, ElemIdx::kSceneMIDITx, 0, 0, txOn ? 1 : 0, kBufferMask);
    SealBlock(buffer);
    return rc;
}

int CLibraryBase::GetBufferMIDIMessage(const uint8_t* buffer, uint16_t* values, uint8_t* txOn)
{
    if (values == nullptr)
        return kMemOutOfRange;
    // The count comes from the model, not from the buffer, and it is 0 without the element; then
    // nothing is cleared or read for the messages.
    const uint32_t count = SceneMIDIMessageCount();
    std::memset(values, 0, count * sizeof(uint16_t));
    if (int rc = BufferCheck(buffer))
        return rc;
    if (int rc = readInstances(count, values, [&](uint32_t k, int32_t* v) {
            return FieldGet(buffer, ElemIdx::kSceneMIDIMessage, k, 0, v);
        }))
        return rc;
    int32_t on = 0;
    if (int rc = FieldGet(buffer, ElemIdx::kSceneMIDITx, 0, 0, &on))
        return rc;
    if (txOn)
        *txOn = on != 0 ? 1 : 0;
    return 0;
}

int CLibraryBase::SetBufferDateTime(uint8_t* buffer, const uint8_t* six)
{
    if (int rc = BufferCheck(buffer))
        return rc;
    if (six == nullptr)
        return kMemOutOfRange;
    // Byte k goes to instance k of parameter 0, the same arrangement PutSceneFieldValues uses for
    // stored scenes, so a block can be read back either way.
    const int rc = writeInstances(kDateTimeBytes, six, [&](uint32_t k, int32_t value) {
        return FieldPut(buffer, ElemIdx::kSceneDateTime, k, 0, value, kBufferMask);
    });
    SealBlock(buffer);
    return rc;
}

int CLibraryBase::GetBufferDateTime(const uint8_t* buffer, uint8_t* six)
{
    if (six == nullptr)
        return kMemOutOfRange;
    // Cleared before BufferCheck, so a refused buffer leaves six zero bytes rather than old
    // content.
    std::memset(six, 0, kDateTimeBytes);
    if (int rc = BufferCheck(buffer))
        return rc;
    return readInstances(kDateTimeBytes, six,
                         [&](uint32_t k, int32_t* v) { return FieldGet(buffer, ElemIdx::kSceneDateTime, k, 0, v); });
}

int CLibraryBase::SetBufferGPIOut(uint8_t* buffer, uint32_t port, uint32_t value)
{
    if (int rc = BufferCheck(buffer))
        return rc;
    CElement* e = m_model->Element(ElemIdx::kSceneGPIOut);
    // A refused port or value returns before the block is touched, so its seal stays as it was.
    if (port >= e->Instances() || int32_t(value) > e->GetIndParamMax(0, port))
        return kMemOutOfRange;
    const int rc = FieldPut(buffer, ElemIdx::kSceneGPIOut, port, 0, int32_t(value), kBufferMask);
    SealBlock(buffer);
    return rc;
}

int CLibraryBase::GetBufferGPIOut(const uint8_t* buffer, uint32_t port, uint8_t* value)
{
    if (int rc = BufferCheck(buffer))
        return rc;
    int32_t v = 0;
    const int rc = FieldGet(buffer, ElemIdx::kSceneGPIOut, port, 0, &v);
    // value may be null, which turns the call into a test of whether the port can be read.
    if (rc == 0 && value)
        *value = uint8_t(v);
    return rc;
}

int CLibraryBase::SetBufferRemoteTransport(uint8_t* buffer, uint32_t assign, uint32_t transport)
{
    if (int rc = BufferCheck(buffer))
        return rc;
    CElement* e = m_model->Element(ElemIdx::kSceneRemoteTransport);
    // As for stored scenes, both limits are tested first, so a refusal leaves the block and its
    // seal unchanged.
    if (int32_t(assign) > e->GetIndParamMax(kRemoteAssign, 0) ||
        int32_t(transport) > e->GetIndParamMax(kRemoteTransport, 0))
        return kMemOutOfRange;
    int rc = FieldPut(buffer, ElemIdx::kSceneRemoteTransport, 0, kRemoteAssign, int32_t(assign), kBufferMask);
    if (rc == 0)
        rc = FieldPut(buffer, ElemIdx::kSceneRemoteTransport, 0, kRemoteTransport, int32_t(transport), kBufferMask);
    SealBlock(buffer);
    return rc;
}

int CLibraryBase::GetBufferRemoteTransport(const uint8_t* buffer, uint8_t* assign, uint8_t* transport)
{
    if (int rc = BufferCheck(buffer))
        return rc;
    return ReadRemote(buffer, assign, transport);
}

// ---------------------------------------------------------------------------
// Conversion between output channel variants

void CLibraryBase::Convert(const uint8_t* stored, uint32_t storedVariant, uint8_t* target, uint32_t targetVariant)
{
    // Variants above 2 would index past the three columns of kOutputRoles.
    if (stored == nullptr || target == nullptr || m_index != kLibraryOutputChannel || storedVariant > 2 ||
        targetVariant > 2)
        return;
    const uint16_t saved = m_currentMemberSet;
    // target must have room for m_entryLength bytes; clearing them all leaves gaps between layout
    // members at zero. stored and target must not overlap, since this would wipe the source.
    std::memset(target, 0, m_entryLength);
    std::memcpy(target, stored, kEntryHeaderBytes);
    // The copied header still names the stored variant, so this byte must be overwritten after the
    // copy. FieldPut, among others, chooses the packed layout by it.
    target[kEntryMemberSetAt] = uint8_t(targetVariant);
    SelectMemberSet(targetVariant);
    // Looked up with the target's member set selected but with the stored block's version, which
    // the header copy has given to target as well. If no such layout is found, target keeps only
    // the header and zeros.
    const LayoutRec* layout = LayoutOf(ReadBE16(stored + kEntryVersionAt));
    if (layout != nullptr) {
        const LayoutMemberRec* m = layout->Members();
        for (uint32_t i = 0; i < layout->memberCount; ++i) {
            const uint32_t element = m[i].element;
            // These elements are not carried over value by value: the header was copied as a whole
            // above, and the last four bytes are cleared at the end.
            if (element == ElemIdx::kBackupLibraryTitle || element == ElemIdx::kBackupLibraryVersion ||
                element == ElemIdx::kBackupLibraryAttribute || element == ElemIdx::kBackupLibraryExtra ||
                element == ElemIdx::kBackupLibraryCheckSum)
                continue;
            CElement* e = m_model->Element(element);
            if (e == nullptr)
                continue;
            // The element that holds the same role in the stored variant.
            uint32_t from = 0;
            // For a stereo entry built from a mix, kStereoOn finds its row through column 2 and
            // yields kMixOn from column 0. A result of 0 means that there is no source.
            for (const OutputRole& r : kOutputRoles)
                if (r.element[targetVariant] == element)
                    from = r.element[storedVariant];
            // lastParam is included, while instances is a count, hence the different loop
            // conditions.
            for (uint32_t p = m[i].firstParam; p <= m[i].lastParam; ++p) {
                for (uint32_t k = 0; k < m[i].instances; ++k) {
                    // The starting value is the default of instance 0, used for every instance k.
                    // It remains if the role has no source or the stored block cannot supply this
                    // parameter and instance.
                    int32_t value = e->GetIndParamDefault(0, p);
                    if (from != 0) {
                        // Reading needs the stored variant's layout and writing the target's, so
                        // the selection changes around each read. It must be back on the target
                        // before SetBlockValue, or the value would be placed by the wrong layout.
                        SelectMemberSet(storedVariant);
                        int32_t v = 0;
                        if (GetBlockValue(from, p, k, &v, stored) == 0)
                            value = v;
                        SelectMemberSet(targetVariant);
                    }
                    SetBlockValue(element, p, k, value, target);
                }
            }
        }
    }
    // Clears the last four bytes of the target variant's data. Convert does not seal the block
    // itself, so a caller that needs a valid checksum has to do so afterwards.
    WriteBE32(target + VariantDataSize(targetVariant) - 4, 0);
    // The selection from before the call is restored, as other methods of the library depend on
    // it.
    SelectMemberSet(saved);
}
