/*
 * Keeps an ordered list of time-code events, each pairing a packed time word with a scene number,
 * and recalls the scenes from it. All state lives in model elements: event words, a valid flag per
 * place, and a settings row with the count and the current, last and next markers. Every edit
 * checks its arguments first, then calls SaveUndo, then shifts or writes events and corrects the
 * count and flags. UndoEdit copies that one snapshot back. RecallNextEvent picks a position, may
 * recall its scene, and moves the markers.
 */
#include "console/logic/mem_tc_event_list.h"

#include "console/library/mem_lib_base.h"
#include "console/logic/mem_proc_scene_setup.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"

using namespace ElemIdx;

namespace {

// kSetupTCEventParams
constexpr uint32_t kListEnable = 0, kFrameRate = 5;
// kSetupTCEventSetting
constexpr uint32_t kNow = 0, kLast = 1, kNextEvent = 2, kNumValid = 4, kCanUndo = 5;
// Instances of the settings element: the live row and its undo snapshot.
constexpr uint32_t kCurrentSetting = 0, kUndoSetting = 1;
// kSetupTCEvent
constexpr uint32_t kTime = 0, kSceneNumber = 1;
// The snapshot shares the event and valid elements with the live list: live place 3 is saved at
// place 1003.
constexpr uint32_t kUndoBase = 1000;

// The top two bits of a time word give its kind. Absolute times leave them clear because an hour
// of at most 23 fits in the lower six bits of its byte.
constexpr uint32_t kKindMask = 0xC0000000u;
constexpr uint32_t kRelativeKind = 0x80000000u;
constexpr uint32_t kNoTimeKind = 0xC0000000u;
constexpr uint32_t kMaxRelative = 9999;

constexpr int kBadPosition = -1, kNotAvailable = -3;

} // namespace

// Packs without checking, so callers run IsValid first; an hour of 64 or more would spill into the
// kind bits. 01:02:03:04 becomes 0x01020304, and a relative time of 100 becomes 0x80000064.
uint32_t CTimeCodeEventList::TimeWord(const TCEventRec& e)
{
    switch (e.kind) {
    case 0:
        return uint32_t(e.hours) << 24 | uint32_t(e.minutes) << 16 | uint32_t(e.seconds) << 8 | e.frames;
    case 1:
        return kRelativeKind | e.relative;
    default:
        return kNoTimeKind;
    }
}

// Clears the whole record first, so fields that the kind does not use read as zero. The unused bit
// pattern 01 yields kind 3, which IsValid refuses.
void CTimeCodeEventList::FromTimeWord(uint32_t word, TCEventRec* e)
{
    *e = TCEventRec {};
    switch (word & kKindMask) {
    case 0:
        e->hours = uint8_t(word >> 24);
        e->minutes = uint8_t(word >> 16);
        e->seconds = uint8_t(word >> 8);
        e->frames = uint8_t(word);
        e->kind = 0;
        break;
    case kRelativeKind:
        e->relative = uint16_t(word & 0x3FFFFFFFu);
        e->kind = 1;
        break;
    case kNoTimeKind:
        e->kind = 2;
        break;
    default:
        e->kind = 3;
        break;
    }
}

int32_t CTimeCodeEventList::Setting(uint32_t instance, uint32_t parameter) const
{
    return m_model->Element(kSetupTCEventSetting)->GetRawValue(instance, parameter);
}

void CTimeCodeEventList::SetSetting(uint32_t instance, uint32_t parameter, int32_t value)
{
    m_model->Element(kSetupTCEventSetting)->SetValueGuarded(instance, parameter, value, kMaskAll, kOriginUser);
}

void CTimeCodeEventList::SetValid(uint32_t place, int32_t on)
{
    m_model->Element(kSetupTCEventValid)->SetValueGuarded(place, 0, on, kMaskAll, kOriginUser);
}

// Expects the scene number in stored form, one above the scene index. The valid flag and the count
// are left to the caller.
void CTimeCodeEventList::WriteEvent(uint32_t place, uint32_t word, int32_t sceneNumber)
{
    CElement* events = m_model->Element(kSetupTCEvent);
    events->SetValueAndMark(place, kTime, int32_t(word), kMaskAll);
    events->SetValueAndMark(place, kSceneNumber, sceneNumber, kMaskAll);
}

void CTimeCodeEventList::CopyEvent(uint32_t from, uint32_t to)
{
    CElement* events = m_model->Element(kSetupTCEvent);
    WriteEvent(to, uint32_t(events->GetRawValue(from, kTime)), events->GetRawValue(from, kSceneNumber));
}

int32_t CTimeCodeEventList::Count() const { return Setting(kCurrentSetting, kNumValid); }

// Replaces kCurrent by the current marker, in the caller's variable. It checks against the list's
// capacity, not its count, so callers still compare the result with Count().
bool CTimeCodeEventList::Resolve(int32_t* position) const
{
    if (*position == kCurrent)
        *position = Setting(kCurrentSetting, kNow);
    return *position >= 0 && *position < kMaxEvents;
}

// Returns 0 for a valid time, not true. The frame limit follows the frame rate set at the moment
// of the call.
int CTimeCodeEventList::IsValidTime(uint32_t h, uint32_t m, uint32_t s, uint32_t f) const
{
    const int32_t rate = m_model->Element(kSetupTCEventParams)->GetRawValue(0, kFrameRate);
    return (h <= 23 && m < 60 && s < 60 && f < TimeCodeFrameLimit(rate)) ? 0 : kBadPosition;
}

bool CTimeCodeEventList::IsValid(const TCEventRec& e) const
{
    switch (e.kind) {
    case 0:
        return IsValidTime(e.hours, e.minutes, e.seconds, e.frames) == 0;
    case 1:
        // A relative time of 0 is refused.
        return e.relative >= 1 && e.relative <= kMaxRelative;
    case 2:
        return true;
    default:
        return false;
    }
}

// Must run before an edit changes anything, and after its checks, so that a refused edit leaves
// the previous snapshot intact.
void CTimeCodeEventList::SaveUndo()
{
    CElement* setting = m_model->Element(kSetupTCEventSetting);
    const int32_t n = Count();
    // Read before the loop below overwrites it with the current count.
    const int32_t old = Setting(kUndoSetting, kNumValid);
    for (uint32_t p = 0; p < setting->ParamCount(); ++p)
        SetSetting(kUndoSetting, p, Setting(kCurrentSetting, p));
    // Also switches off flags left by a longer snapshot. With 5 events saved earlier and 3 now,
    // places 1000 to 1002 go on and 1003 and 1004 go off.
    for (int32_t i = 0; i < n || i < old; ++i)
        SetValid(kUndoBase + uint32_t(i), i < n ? 1 : 0);
    for (int32_t i = 0; i < n; ++i)
        CopyEvent(uint32_t(i), kUndoBase + uint32_t(i));
    SetSetting(kCurrentSetting, kCanUndo, 1);
    // UndoEdit copies this zero into the live row, so a second undo in a row is refused.
    SetSetting(kUndoSetting, kCanUndo, 0);
}

int CTimeCodeEventList::GetEventKind(int32_t position, uint8_t* kind) const
{
    if (!Resolve(&position))
        return kBadPosition;
    if (position >= Count())
        return kNotAvailable;
    TCEventRec e;
    FromTimeWord(uint32_t(m_model->Element(kSetupTCEvent)->GetRawValue(uint32_t(position), kTime)), &e);
    if (kind)
        *kind = e.kind;
    return 0;
}

// With resolve set, a relative event also gets its absolute time filled in, while its kind stays
// 1. If no absolute time can be reached, it still returns 0 and the time fields stay zero.
int CTimeCodeEventList::GetEvent(int32_t position, TCEventRec* out, bool resolve) const
{
    if (!Resolve(&position))
        return kBadPosition;
    if (position >= Count())
        return kNotAvailable;
    CElement* events = m_model->Element(kSetupTCEvent);
    FromTimeWord(uint32_t(events->GetRawValue(uint32_t(position), kTime)), out);
    out->scene = uint16_t(events->GetRawValue(uint32_t(position), kSceneNumber) - 1);
    if (!resolve || out->kind != 1)
        return 0;
    // A relative time counts from the last absolute time before it.
    const uint32_t fps = TimeCodeFrameLimit(m_model->Element(kSetupTCEventParams)->GetRawValue(0, kFrameRate));
    uint64_t frames = out->relative;
    // Walks back, adding up relative times until an absolute one is found. At 25 frames per
    // second, 00:00:59:20 followed by a relative 10 gives 1505 frames, which is 00:01:00:05.
    for (int32_t i = position - 1; i >= 0; --i) {
        TCEventRec before;
        FromTimeWord(uint32_t(events->GetRawValue(uint32_t(i), kTime)), &before);
        if (before.kind == 1) {
            frames += before.relative;
            continue;
        }
        // An event without a time breaks the chain, so nothing before it can serve as a base.
        if (before.kind != 0)
            return 0;
        frames += ((uint64_t(before.hours) * 60 + before.minutes) * 60 + before.seconds) * fps + before.frames;
        out->frames = uint8_t(frames % fps);
        frames /= fps;
        out->seconds = uint8_t(frames % 60);
        frames /= 60;
        out->minutes = uint8_t(frames % 60);
        // Hours wrap past midnight.
        out->hours = uint8_t((frames / 60) % 24);
        return 0;
    }
    return 0;
}

int CTimeCodeEventList::SetEvent(int32_t position, const TCEventRec& event)
{
    if (!Resolve(&position) || position >= Count() || !IsValid(event))
        return kBadPosition;
    SaveUndo();
    WriteEvent(uint32_t(position), TimeWord(event), int32_t(event.scene) + 1);
    return 0;
}

// A position equal to the count appends.
int CTimeCodeEventList::InsertEvent(int32_t position, const TCEventRec& event)
{
    const int32_t n = Count();
    if (!Resolve(&position) || position > n || !IsValid(event))
        return kBadPosition;
    if (n + 1 > kMaxEvents)
        return kErrTooMany;
    SaveUndo();
    // Runs from the end down, so each event is copied before its place is overwritten.
    for (int32_t i = n; i > position; --i)
        CopyEvent(uint32_t(i - 1), uint32_t(i));
    WriteEvent(uint32_t(position), TimeWord(event), int32_t(event.scene) + 1);
    SetValid(uint32_t(n), 1);
    SetSetting(kCurrentSetting, kNumValid, n + 1);
    return 0;
}

// Inserts one event without a time for each valid scene in the range, both ends included. If the
// range holds none, the call still succeeds and takes a snapshot.
int CTimeCodeEventList::InsertScenes(int32_t position, uint32_t firstScene, uint32_t lastScene)
{
    CLibraryBase* scenes = m_model->Library(kLibraryScene);
    if (scenes == nullptr)
        return kNotAvailable;
    const int32_t n = Count();
    // Resolve is not used here because it would refuse positions past the capacity, which this
    // method clamps to the end.
    if (position == kCurrent)
        position = Setting(kCurrentSetting, kNow);
    if (position < 0)
        return kBadPosition;
    if (position > n)
        position = n; // beyond the end: appended
    int32_t add = 0;
    for (uint32_t s = firstScene; s <= lastScene && s <= scenes->LastEntry(); ++s)
        add += scenes->IsEntryValid(s) ? 1 : 0;
    if (n + add > kMaxEvents)
        return kErrTooManyScenes;
    SaveUndo();
    // Opens a gap of add places, last event first. With 3 events, position 1 and 2 scenes, event 2
    // goes to 4 and event 1 to 3, freeing places 1 and 2.
    for (int32_t i = n - 1; i >= position; --i)
        CopyEvent(uint32_t(i), uint32_t(i + add));
    int32_t at = position;
    for (uint32_t s = firstScene; s <= lastScene && s <= scenes->LastEntry(); ++s)
        if (scenes->IsEntryValid(s))
            WriteEvent(uint32_t(at++), kNoTimeKind, int32_t(s) + 1);
    for (int32_t i = n; i < n + add; ++i)
        SetValid(uint32_t(i), 1);
    SetSetting(kCurrentSetting, kNumValid, n + add);
    return 0;
}

int CTimeCodeEventList::DeleteEvent(int32_t position)
{
    const int32_t n = Count();
    // A position equal to the number of events names no event.
    if (!Resolve(&position) || position >= n)
        return kBadPosition;
    SaveUndo();
    // Runs upwards, closing the gap. The last place keeps its old words; the count and its flag
    // take it out of the list.
    for (int32_t i = position; i + 1 < n; ++i)
        CopyEvent(uint32_t(i + 1), uint32_t(i));
    SetSetting(kCurrentSetting, kNumValid, n - 1);
    SetValid(uint32_t(n - 1), 0);
    return 0;
}

// Swaps an event with its neighbour, up meaning towards place 0. An event with an absolute time
// cannot be moved itself, though a neighbour may be one.
int CTimeCodeEventList::MoveEvent(int32_t position, bool up)
{
    const int32_t n = Count();
    if (!Resolve(&position) || position >= n)
        return kBadPosition;
    uint8_t kind = 0;
    GetEventKind(position, &kind);
    if ((up && position == 0) || (!up && position + 1 >= n) || kind == 0 || kind > 2)
        return kNotAvailable;
    SaveUndo();
    const int32_t other = up ? position - 1 : position + 1;
    CElement* events = m_model->Element(kSetupTCEvent);
    // Held in locals because the next copy overwrites this place.
    const uint32_t word = uint32_t(events->GetRawValue(uint32_t(position), kTime));
    const int32_t scene = events->GetRawValue(uint32_t(position), kSceneNumber);
    CopyEvent(uint32_t(other), uint32_t(position));
    WriteEvent(uint32_t(other), word, scene);
    // The current marker follows the moved event.
    SetSetting(kCurrentSetting, kNow, other);
    return 0;
}

int CTimeCodeEventList::ClearEvents()
{
    if (Count() == 0)
        return kNotAvailable;
    SaveUndo();
    SetSetting(kCurrentSetting, kNow, 0);
    // A marker equal to kMaxEvents names no event.
    SetSetting(kCurrentSetting, kLast, kMaxEvents);
    SetSetting(kCurrentSetting, kNumValid, 0);
    for (uint32_t i = 0; i < uint32_t(kMaxEvents); ++i)
        SetValid(i, 0);
    return 0;
}

int CTimeCodeEventList::UndoEdit()
{
    if (Setting(kCurrentSetting, kCanUndo) == 0)
        return kNotAvailable;
    CElement* setting = m_model->Element(kSetupTCEventSetting);
    CElement* valid = m_model->Element(kSetupTCEventValid);
    for (uint32_t p = 0; p < setting->ParamCount(); ++p)
        SetSetting(kCurrentSetting, p, Setting(kUndoSetting, p));
    // Counted after the settings are copied back, so this is the restored number of events.
    const int32_t n = Count();
    // Covers the full capacity, so places beyond the restored count lose their flags.
    for (uint32_t i = 0; i < uint32_t(kMaxEvents); ++i)
        SetValid(i, valid->GetRawValue(kUndoBase + i, 0));
    for (int32_t i = 0; i < n; ++i)
        CopyEvent(kUndoBase + uint32_t(i), uint32_t(i));
    return 0;
}

int CTimeCodeEventList::RecallNextEvent(int32_t code, int flag)
{
    const int32_t enable = m_model->Element(kSetupTCEventParams)->GetRawValue(0, kListEnable);
    if (enable == 0)
        return kNotAvailable;
    const int32_t n = Count();
    int32_t position;
    if (code == kPrevious) {
        const int32_t next = Setting(kCurrentSetting, kNextEvent);
        // Takes the event before the next one: next 3 gives 2. When the end was reached, last + 1
        // stands in for next, so last 4 gives 4.
        position = (next < kMaxEvents ? next : Setting(kCurrentSetting, kLast) + 1) - 1;
    } else if (code == kNext) {
        position = Setting(kCurrentSetting, kNextEvent);
    } else if (code == kCurrent) {
        position = Setting(kCurrentSetting, kNow);
    } else {
        position = code;
    }
    if (position < 0 || position >= n)
        return kBadPosition;
    int rc = 0;
    // Enable 2 recalls regardless of flag, enable 1 needs flag to be 0. Otherwise the markers
    // below still advance without a recall.
    if (enable == 2 || (enable == 1 && flag == 0)) {
        const int32_t scene = m_model->Element(kSetupTCEvent)->GetRawValue(uint32_t(position), kSceneNumber) - 1;
        // A stored scene number of 0 becomes -1 here and recalls nothing.
        if (CLibraryBase* scenes = m_model->Library(kLibraryScene); scenes != nullptr && scene >= 0)
            rc = scenes->RecallEntry(0, 0, uint32_t(scene), kMaskAll, 0, 0);
    }
    // The markers move even when the recall returned an error, which is passed on through rc.
    SetSetting(kCurrentSetting, kLast, position);
    SetSetting(kCurrentSetting, kNextEvent, position + 1 < n ? position + 1 : kMaxEvents);
    SetSetting(kCurrentSetting, kNow, position);
    return rc;
}
