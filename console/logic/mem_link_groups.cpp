// Channel link groups: carrying a change of one input to the other members of
// its group, aligning a joining channel with its group, the reference levels
// of relative groups and the small group operations of the grouping object.
#include "console/logic/mem_link_groups.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "console/logic/mem_channel_copy.h"
#include "console/model/mem_proc_params.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "platform/sdk/console_facts.h"

using namespace ElemIdx;

namespace {

// Item flags.
constexpr uint8_t kLinkStereoHalf = 0x01;
// The item links mono inputs. Aligning needs the flags of both channels' kinds, so a copy between
// a mono and a stereo input takes 0x03.
constexpr uint8_t kLinkMono = 0x02;
// The item passes only between the two halves of one stereo pair, never to other members of the
// group.
constexpr uint8_t kLinkPairOnly = 0x04;
// The item is a level. Aligning skips it in a relative group, whose members keep their own
// offsets.
constexpr uint8_t kLinkLevel = 0x80;

// Has two uses: as the selector of an alignment entry it means the entry is copied whatever the
// mask says; as the parameter mask read from the console it means every parameter is linked.
constexpr uint32_t kSelectAll = 0x3FFFFFFF;
constexpr uint32_t kSelectFader = 0x20;
constexpr uint32_t kInputChannels = ConsoleFacts::kInputChannels;
constexpr uint32_t kMonoInputs = ConsoleFacts::kMonoInputs;
// The group numbers above this one, up to kGroups, are the fixed groups of the stereo input pairs,
// which ChangeGroupMembership computes.
constexpr uint32_t kUserGroups = 26;
constexpr uint32_t kGroups = 30;
constexpr int32_t kHAGainTop = 72;

// Parameters read here.
using ConsoleFacts::kSendParams;
using ParamIdx::kHAGain, ParamIdx::kHAConnected;
using ParamIdx::kIsRelative, ParamIdx::kGroupID, ParamIdx::kRP_Level, ParamIdx::kFader;
using ParamIdx::kSelectorMask, ParamIdx::kMixMatrixSelectorMask;

// One linked parameter. The secondary element receives the same values once the main write has
// changed something; the condition element, read at the moving channel, suspends the link while it
// is nonzero. Both are stored plus one, so readers subtract 1.
struct LinkItemRec {
    uint8_t parameter;
    uint8_t flags;
    uint16_t secondary; // element + 1, 0 none
    uint16_t condition; // element + 1, 0 none
};

struct LinkEntry {
    int16_t element;
    std::vector<LinkItemRec> items; // sorted by parameter
};

// Both ends are included. The counter is wider than uint8_t, so a last of 255 would still end the
// loop.
std::vector<LinkItemRec> Range(uint8_t first, uint8_t last, uint8_t flags, uint16_t secondary = 0,
                               uint16_t condition = 0)
{
    std::vector<LinkItemRec> v;
    for (unsigned p = first; p <= last; ++p)
        v.push_back({uint8_t(p), flags, secondary, condition});
    return v;
}
// Parameters 3 and 4 are left out, so each channel keeps its own values for them.
std::vector<LinkItemRec> Dynamics()
{
    auto v = Range(0, 2, 0x03);
    auto w = Range(5, 16, 0x03);
    v.insert(v.end(), w.begin(), w.end());
    return v;
}

// The linked parameters by element, sorted by element for the lookups.
const std::vector<LinkEntry>& PropagationTable()
{
    static const std::vector<LinkEntry> table = [] {
        std::vector<LinkEntry> t = {
            {int16_t(kInputFader), Range(0, 0, 0x83, kBackupInputFader + 1, kBackupSelPressIn + 1)},
            {int16_t(kSceneFocusRecallIn), Range(0, 1, 0x01)},
            {int16_t(kInputStMonoLCR), Range(0, 0, 0x05)},
            {int16_t(kInputLCR), Range(0, 1, 0x05)},
            {int16_t(kInputFadeTime), {{0, 0x05, 0, 0}, {2, 0x05, 0, 0}}},
            {int16_t(kInputInsert), Range(0, 1, 0x01)},
            {int16_t(kInputDirectOut), Range(0, 1, 0x01)},
            {int16_t(kInputOn), Range(0, 0, 0x03)},
            {int16_t(kInputPan), Range(1, 1, 0x05, kBackupInputPan + 1)},
            {int16_t(kInputAttenuator), Range(0, 1, 0x03)},
            {int16_t(kInputDynamics1), Dynamics()},
            {int16_t(kInputDynamics2), Dynamics()},
            {int16_t(kInputHPF), Range(0, 1, 0x03)},
            {int16_t(kInputEQ), Range(1, 22, 0x03)},
            {int16_t(kInputMute), Range(0, 7, 0x05)},
            {int16_t(kInputDCA), Range(0, 7, 0x05)},
            {int16_t(kInputToStereo), Range(0, 0, 0x05)},
            {int16_t(kInputToMono), Range(0, 0, 0x05)},
            {int16_t(kInputToMix), Range(3, 50, 0x03)},
            {int16_t(kInputToMixPan), Range(0, 7, 0x05)},
            {int16_t(kInputToMatrix), Range(3, 26, 0x03)},
            {int16_t(kInputToMatrixPan), Range(0, 3, 0x05)},
            {int16_t(kSetupGlobalPasteChSelIn), Range(0, 0, 0x05)},
            {int16_t(kMuteSafeInput), Range(0, 0, 0x05)},
            {int16_t(kSetupRecallSafeIn), Range(0, 1, 0x05)},
            {int16_t(kBackupInputHA), Range(kHAGain, kHAGain, 0x83, 0, kBackupSelPressIn + 1)},
            {int16_t(kBackupActiveInputOn), Range(0, 0, 0x03)},
        };
        // FindItem searches by halving, so the entries must be in element order. The item lists
        // are not sorted here: each has to be written with rising parameter numbers.
        std::sort(t.begin(), t.end(), [](const LinkEntry& a, const LinkEntry& b) { return a.element < b.element; });
        return t;
    }();
    return table;
}

// Two binary searches, first for the element, then for the low eight bits of the parameter. Null
// means the parameter is not linked. The result points into the static table and stays valid.
const LinkItemRec* FindItem(uint32_t element, uint32_t parameter)
{
    const auto& t = PropagationTable();
    auto e = std::lower_bound(t.begin(), t.end(), int32_t(element),
                              [](const LinkEntry& x, int32_t v) { return x.element < v; });
    if (e == t.end() || uint32_t(e->element) != element)
        return nullptr;
    auto i = std::lower_bound(e->items.begin(), e->items.end(), uint8_t(parameter & 0xFF),
                              [](const LinkItemRec& x, uint8_t v) { return x.parameter < v; });
    if (i == e->items.end() || i->parameter != (parameter & 0xFF))
        return nullptr;
    return &*i;
}

// An element that is not in the propagation table gives an empty list, so an alignment entry built
// from it would copy nothing. That is why the cue elements below spell out their ranges.
const std::vector<LinkItemRec>& ItemsOf(uint32_t element)
{
    static const std::vector<LinkItemRec> none;
    for (const LinkEntry& e : PropagationTable())
        if (uint32_t(e.element) == element)
            return e.items;
    return none;
}

// The selector must share a bit with the parameter mask, unless it is kSelectAll. A nonzero
// sendBits must be found in the send mask with all its bits.
struct AlignEntry {
    uint32_t element;
    std::vector<LinkItemRec> items;
    uint32_t selector;
    uint32_t sendBits;
};

// What a joining channel takes over from its group, in the order it is copied.
const std::vector<AlignEntry>& AlignmentTable()
{
    static const std::vector<AlignEntry> table = [] {
        std::vector<AlignEntry> t;
        // Copies the propagation items with their flags, so a change to that table changes the
        // alignment too.
        auto same = [&](uint32_t e, uint32_t selector) { t.push_back({e, ItemsOf(e), selector, 0}); };
        same(kSetupRecallSafeIn, kSelectAll);
        t.push_back({kBackupInputHA, Range(kHAGain, kHAGain, 0x83), 0x01, 0});
        same(kInputStMonoLCR, kSelectAll);
        same(kInputLCR, kSelectAll);
        same(kInputFadeTime, kSelectAll);
        same(kInputInsert, 0x40);
        same(kInputDirectOut, 0x80);
        t.push_back({kInputOn, Range(0, 0, 0x03), 0x10, 0});
        t.push_back({kInputFader, Range(0, 0, 0x83), 0x20, 0});
        same(kInputAttenuator, 0x08);
        same(kInputDynamics1, 0x02);
        same(kInputDynamics2, 0x04);
        same(kInputHPF, 0x08);
        same(kInputEQ, 0x08);
        same(kInputMute, kSelectAll);
        same(kInputDCA, kSelectAll);
        // One entry per send parameter: on, position, level of each bus.
        for (uint32_t p = ParamIdx::kMix1On; p <= ParamIdx::kMix16Level; ++p) {
            // Splits the offset into bus and role. With three parameters per bus, offset 7 is mix
            // 2 (counted from 0), role 1.
            uint32_t mix = (p - ParamIdx::kMix1On) / kSendParams, what = (p - ParamIdx::kMix1On) % kSendParams;
            // Bits 4 to 19 name the mix, and the low bits the role: 0x2 for on, 0x1 for the other
            // two. Offset 7 gives 1 << 6 with 0x1, that is 0x41.
            t.push_back({kInputToMix, Range(uint8_t(p), uint8_t(p), 0x03), kSelectAll,
                         (1u << (4 + mix)) | (what == 0 ? 0x2u : 0x1u)});
        }
        same(kInputToMixPan, kSelectAll);
        for (uint32_t p = ParamIdx::kMatrix1On; p <= ParamIdx::kMatrix8Level; ++p) {
            uint32_t matrix = (p - ParamIdx::kMatrix1On) / kSendParams, what = (p - ParamIdx::kMatrix1On) % kSendParams;
            // Matrices follow the mixes in bits 20 to 27, with 0x8 for on and 0x4 for the rest.
            // Offset 4 is matrix 1, role 1, and gives 0x200004.
            t.push_back({kInputToMatrix, Range(uint8_t(p), uint8_t(p), 0x03), kSelectAll,
                         (1u << (20 + matrix)) | (what == 0 ? 0x8u : 0x4u)});
        }
        same(kInputToMatrixPan, kSelectAll);
        same(kInputToStereo, kSelectAll);
        same(kInputToMono, kSelectAll);
        same(kSetupGlobalPasteChSelIn, kSelectAll);
        t.push_back({kSetupCueInput, Range(0, 0, 0x01), kSelectAll, 0});
        t.push_back({kSetupCueKeyIn, Range(0, 0, 0x01), kSelectAll, 0});
        same(kMuteSafeInput, kSelectAll);
        same(kSceneFocusRecallIn, kSelectAll);
        same(kInputPan, kSelectAll);
        return t;
    }();
    return table;
}

// Clamps the position into the table. Position 0 counts as kFaderLowestLevel and not as the
// table's minus-infinity entry, so differences of levels use that floor.
inline int32_t Level(const int16_t* t, int32_t position)
{
    position = std::clamp(position, 0, int32_t(kFaderPositions - 1));
    return position == 0 ? kFaderLowestLevel : t[position];
}

// The low half of the mapping is an offset and the high half a factor: 0x00020005 takes channel 3
// to 5 + 2 * 3 = 11. The identity mapping is tested first because it is a marker and not such a
// pair.
inline uint32_t Mapped(uint32_t mapping, uint32_t channel)
{
    if (mapping == CChannelCopyPaste::kIdentityMapping)
        return channel;
    return (mapping & 0xFFFF) + (mapping >> 16) * channel;
}

} // namespace

// Built once, on the first call. The steps get finer towards the top: position 1 is -13800, 15 is
// -9600, 33 is -7800, 223 is -4000 and 423 is -2000. Levels must keep rising with the position,
// since FaderPositionForLevel searches by halving.
const int16_t* FaderLevelTable()
{
    static const auto table = [] {
        static int16_t t[kFaderPositions];
        t[0] = kFaderMinusInfinity;
        int32_t level = -13800;
        for (uint32_t p = 1; p < kFaderPositions; ++p) {
            if (p > 1)
                level += p <= 15 ? 300 : p <= 33 ? 100 : p <= 223 ? 20 : p <= 423 ? 10 : 5;
            t[p] = int16_t(level);
        }
        return t;
    }();
    return table;
}

// Rounds down between two positions: -9550 gives position 15 (-9600), because 16 is already -9500.
// A level above the table gives the top position, one below it gives 0.
uint32_t FaderPositionForLevel(const int16_t* t, int32_t v)
{
    if (t[kFaderPositions - 1] < v)
        return kFaderPositions - 1;
    // The largest position whose level is v or less; entry 0 is below every level.
    uint32_t lo = 0, hi = kFaderPositions - 1;
    while (lo < hi) {
        // Rounded up on purpose: with hi one above lo, rounding down would pick lo again and the
        // loop would not end.
        uint32_t mid = (lo + hi + 1) / 2;
        if (t[mid] <= v)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Without the mask element both masks are 0, and aligning then copies only the kSelectAll entries
// that have no send bits.
LinkSelectorMasks CChannelCopyPaste::ReadSelectorMasks() const
{
    CElement* sel = m_model->Element(kGroupSelectorMask);
    if (sel == nullptr)
        return {0, 0};
    return {uint32_t(sel->GetRawValue(0, kSelectorMask)), uint32_t(sel->GetRawValue(0, kMixMatrixSelectorMask))};
}

uint32_t CChannelCopyPaste::GetGroupElement(uint32_t kind, uint32_t* channelCount)
{
    uint32_t element = kGroupID_Input, count = kInputChannels;
    if (kind == 1) {
        element = kGroupID_Mix;
        count = ConsoleFacts::kMixes;
    } else if (kind == 2) {
        element = kGroupID_Matrix;
        count = ConsoleFacts::kMatrices;
    } else if (kind > 2) {
        element = kGroupID_Stereo;
        count = ConsoleFacts::kStereoChannels;
    }
    if (channelCount)
        *channelCount = count;
    return element;
}

// Returns the lowest channel of the group, which the aligning code uses as the source. Group 0
// means no group and gives -1, so ungrouped channels are never taken for members of one.
int CChannelCopyPaste::FindFirstGroupMember(uint32_t group, uint32_t groupElement, uint32_t channelCount) const
{
    if (group < 1 || group > kGroups)
        return -1;
    CElement* g = m_model->Element(groupElement);
    if (g == nullptr)
        return -1;
    for (uint32_t c = 0; c < channelCount && c < g->Instances(); ++c)
        if (uint32_t(g->GetRawValue(c, kGroupID)) == group)
            return int(c);
    return -1;
}

// Three results: 1 absolute, 0 relative, or an error for a bad number, so callers test for 0 to
// find a relative group. Group 1 is kept in instance 0. Without the element a group counts as
// absolute.
int CChannelCopyPaste::IsGroupAbsolute(uint32_t group) const
{
    if (group < 1 || group > kGroups)
        return kChannelErrBadGroup;
    CElement* rel = m_model->Element(kGroupIsRelative);
    return (rel != nullptr && rel->GetRawValue(group - 1, kIsRelative) != 0) ? 0 : 1;
}

int CChannelCopyPaste::SetGroupRelative(uint32_t group, uint32_t on)
{
    if (group < 1 || group > kGroups)
        return kChannelErrBadGroup;
    if (CElement* rel = m_model->Element(kGroupIsRelative))
        rel->SetValue(group - 1, kIsRelative, int32_t(on & 0xFF), kMaskAll, kOriginUser);
    return 0;
}

// Refuses a channel that already has a group; to move it, call LeaveGroup first.
int CChannelCopyPaste::JoinGroup(uint32_t group, uint32_t kindFlag, uint32_t channel)
{
    if (kindFlag != 0)
        return kChannelErrBadKind;
    if (channel >= kInputChannels)
        return kChannelErrBadChannel;
    CElement* g = m_model->Element(kGroupID_Input);
    if (g->GetRawValue(channel, kGroupID) != 0)
        return kChannelErrInGroup;
    g->SetValueGuarded(channel, kGroupID, int32_t(group), kMaskAll, kOriginUser);
    return 0;
}

int CChannelCopyPaste::LeaveGroup(uint32_t kindFlag, uint32_t channel)
{
    if (kindFlag != 0)
        return kChannelErrBadKind;
    if (channel >= kInputChannels)
        return kChannelErrBadChannel;
    CElement* g = m_model->Element(kGroupID_Input);
    if (g->GetRawValue(channel, kGroupID) == 0)
        return kChannelErrNotInGroup;
    g->SetValueGuarded(channel, kGroupID, 0, kMaskAll, kOriginUser);
    return 0;
}

// On entry group may hold a wanted number, on return it holds the group joined, or 0 on failure. A
// wanted number from 1 to 30 is the only one tried, with no fallback if it has members; any other
// value searches all groups from 1 up.
int CChannelCopyPaste::JoinFreeGroup(uint32_t kindFlag, uint32_t channel, uint32_t* group)
{
    // Read before the next lines clear it, because the same variable carries the request and the
    // answer.
    uint32_t wanted = group ? *group : 0;
    if (group)
        *group = 0;
    if (kindFlag != 0)
        return kChannelErrBadKind;
    uint32_t first = 1, last = kGroups;
    if (wanted >= 1 && wanted <= kGroups)
        first = last = wanted;
    for (uint32_t g = first; g <= last; ++g) {
        if (FindFirstGroupMember(g, kGroupID_Input, kInputChannels) != -1)
            continue;
        // Checked only once an empty group is found, so when there is none a bad channel gets
        // kChannelErrNoEmptyGroup.
        if (channel >= kInputChannels)
            return kChannelErrBadChannel;
        m_model->Element(kGroupID_Input)->SetValueGuarded(channel, kGroupID, int32_t(g), kMaskAll, kOriginUser);
        if (group)
            *group = g;
        return 0;
    }
    return kChannelErrNoEmptyGroup;
}

// Writes the value to the other members of the channel's group; the channel itself is left to the
// caller. An ungrouped or out-of-range channel writes nothing and returns 0.
int CChannelCopyPaste::SetForGroupMembers(uint32_t mask, uint32_t kind, uint32_t element, uint32_t parameter,
                                          uint32_t channel, uint8_t value)
{
    if (kind > 3)
        return kChannelErrBadKind;
    uint32_t count = 0;
    uint32_t groupElement = GetGroupElement(kind, &count);
    CElement* g = m_model->Element(groupElement);
    if (g == nullptr || channel >= count)
        return 0;
    uint32_t group = uint32_t(g->GetRawValue(channel, kGroupID));
    int first = FindFirstGroupMember(group, groupElement, count);
    if (first < 0)
        return 0;
    // No channel below the first member can belong to the group, so the scan starts there.
    for (uint32_t c = uint32_t(first); c < count; ++c)
        if (c != channel && uint32_t(g->GetRawValue(c, kGroupID)) == group)
            m_model->Element(kSharedStateElement)->SetValueByIndex(element, c, parameter, value, mask);
    return 0;
}

// Stores present fader positions as the references from which PropagateLinkedChange measures moves
// in a relative group. Does nothing unless the fader bit is set in the parameter mask.
void CChannelCopyPaste::CaptureReferenceLevels(uint32_t mask, uint32_t kind, LinkSelectorMasks masks, uint32_t group,
                                               uint32_t channel)
{
    if (group > kGroups || (masks.parameters & kSelectFader) == 0)
        return;
    uint32_t count = 0;
    CElement* g = m_model->Element(GetGroupElement(kind, &count));
    CElement* fader = m_model->Element(kInputFader);
    if (g == nullptr || fader == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t gi = uint32_t(g->GetRawValue(i, kGroupID));
        // Group 0 takes every grouped channel. The given channel is taken whatever its stored
        // group says, since a joining channel's new number may not be stored yet.
        if (i == channel || (gi != 0 && (group == 0 || gi == group)))
            m_model->Element(kSharedStateElement)
                ->SetValueByIndex(kRP_Input_Fader, i, kRP_Level, fader->GetRawValue(i, kFader), mask);
    }
}

// Carries one input's change to the rest of its group: collects a value for each member that may
// follow, then writes them in one call. Returns 0 when nothing follows, -1 when a relative gain
// step cannot be made, else the result of that write. It may shorten rec.value, so the caller must
// use the value as it stands afterwards.
int CChannelCopyPaste::PropagateLinkedChange(uint32_t mask, ChangeRec& rec, uint32_t kind, uint32_t linkBit,
                                             const uint32_t* sendMask, int32_t referenceElement,
                                             const LinkCallbackRec* callback, uint32_t mapping)
{
    if (kind > 0)
        return 0;
    CElement** el = m_model->Elements();
    const uint32_t ch = uint32_t(rec.channel) & 0xFFFF;
    // The excluded channels are stored plus one, so 0 excludes none. ChangeGroupMembership sets
    // them while it aligns, so that values copied to a joining channel do not go out to the group
    // again.
    if (ch + 1 == m_excludeFromPresentGroup[0] || ch + 1 == m_excludeFromPresentGroup[1] || ch >= kInputChannels)
        return 0;
    CElement* groups = m_model->Element(kGroupID_Input);
    CElement* target = m_model->Element(uint32_t(rec.element));
    if (groups == nullptr || target == nullptr)
        return 0;
    const uint32_t id = uint32_t(groups->GetRawValue(ch, kGroupID));
    if (id == 0)
        return 0;
    const LinkItemRec* item = FindItem(uint32_t(rec.element), uint32_t(rec.parameter));
    if (item == nullptr)
        return 0;
    const uint8_t flags = item->flags;
    const bool mono = ch < kMonoInputs;
    const bool half = !mono;
    if ((flags & (kLinkMono | kLinkStereoHalf)) == 0)
        return 0;
    const bool relative = IsGroupAbsolute(id) == 0;
    const bool relativeGain = uint32_t(rec.element) == kBackupInputHA && relative;
    CElement* ref = referenceElement >= 0 ? m_model->Element(uint32_t(referenceElement)) : nullptr;
    const bool useRef = ref != nullptr && relative;
    const uint32_t param = uint32_t(rec.parameter);

    auto storeAndMark = [&](CElement* e, uint32_t c, uint32_t p, int32_t v) {
        if (e->StoreIfChanged(c, p, v, mask) == 0)
            e->MarkChanged(c, p, mask);
    };

    // A held SEL key: the channel moves alone and the references are captured anew.
    if (item->condition != 0) {
        CElement* cond = m_model->Element(item->condition - 1u);
        if (cond != nullptr && cond->GetRawValue(uint32_t(rec.channel), 0) != 0) {
            const uint32_t rc = Mapped(mapping, uint32_t(rec.channel));
            if (relativeGain || !useRef)
                return 0;
            storeAndMark(ref, rc, 0, rec.value);
            // The partner's value is stored before the loop below, which visits the partner too
            // and reads its reference back from the target.
            if (half) {
                storeAndMark(ref, rc ^ 1, 0, rec.value);
                storeAndMark(target, rc ^ 1, param, rec.value);
            }
            // The other members' references become their present positions, so the next normal
            // move starts from the new offsets.
            for (uint32_t i = 0; i < kInputChannels; ++i)
                if (i != rc && uint32_t(groups->GetRawValue(i, kGroupID)) == id)
                    storeAndMark(ref, i, 0, target->GetRawValue(i, param));
            return 0;
        }
    }

    const LinkSelectorMasks masks = ReadSelectorMasks();
    const bool selected = masks.parameters == kSelectAll || (linkBit & masks.parameters) != 0;
    // A stereo input goes on even when the parameter is not selected, because its other half must
    // still follow.
    if (mono && !selected)
        return 0;

    const int16_t* table = FaderLevelTable();
    int32_t delta = 0;
    // The move is measured in level and from the reference, not from the last position. A move
    // from reference 423 (-2000) to 223 (-4000) gives -2000; a member with reference 33 (-7800)
    // then goes to -9800, which is position 14. Since members are also computed from their
    // references, rounding does not add up over many moves.
    if (useRef)
        delta = Level(table, rec.value) - Level(table, ref->GetRawValue(Mapped(mapping, ch), 0));

    CElement* ha = m_model->Element(kBackupInputHA);
    int32_t d0 = 0, g = 0;
    int passes = 1;
    if (relativeGain) {
        // Works only while the element still holds the old gain, so this has to run before the
        // change is stored.
        d0 = rec.value - ha->GetRawValue(ch, kHAGain);
        g = d0;
        // A step of two or more may be shortened, which takes a second pass; a step of one has
        // nothing between it and no move.
        passes = std::abs(d0) >= 2 ? 2 : 1;
    }

    // {value, channel} records for the model's multi-channel write.
    int32_t list[2 * kInputChannels];
    uint32_t n = 0;
    for (int pass = 0; pass < passes; ++pass) {
        // The list starts anew in each pass, since values from the first one may use a step that
        // was shortened later.
        n = 0;
        bool further = false;
        for (uint32_t i = (flags & kLinkPairOnly) ? kMonoInputs : 0; i < kInputChannels; ++i) {
            if (i == ch || uint32_t(groups->GetRawValue(i, kGroupID)) != id)
                continue;
            // Clearing the lowest bit gives both halves of a pair the same number: 50 and 51 both
            // give 50.
            const bool partner = half && (i & 0xFFE) == (ch & 0xFFE);
            if (!selected && i < kMonoInputs)
                continue;
            if (flags & kLinkPairOnly) {
                if (!partner)
                    continue;
            } else if (!partner && sendMask != nullptr && *sendMask != 0) {
                // The sent parameter's role and bus bits must both survive the send mask. For
                // 0x41, a mask of 0x40 keeps the bus but no role and the member is skipped; 0x41
                // lets it follow. The other half of a stereo pair does not go through this test.
                const uint32_t q = *sendMask;
                if (masks.sends == 0)
                    continue;
                const uint32_t t = q & masks.sends;
                if ((q & 0x5) ? (t & 0x5) == 0 : (t & 0xA) == 0)
                    continue;
                if ((t & 0x0FFFFFF0u) == 0)
                    continue;
            }
            if (half && !selected && i != (ch ^ 1))
                continue;
            if (i + 1 == m_excludeFromPresentGroup[0] || i + 1 == m_excludeFromPresentGroup[1])
                continue;
            int32_t value = rec.value;
            if (relativeGain) {
                const int32_t gain = ha->GetRawValue(i, kHAGain);
                const int32_t s = gain + g;
                if (s < 0 || s > kHAGainTop) {
                    // A head amp that is not connected drops out and does not hold the group back.
                    if (ha->GetRawValue(i, kHAConnected) == 0)
                        continue;
                    if (pass == 0 && passes == 2) {
                        // The room left in the direction of the move becomes the step for
                        // everyone. Gain 60 to 65 with a member at 70: 75 is over 72, so the step
                        // drops from 5 to 2, and a later member at 71 would cut it to 1. A member
                        // already at the limit stops the whole move with -1.
                        const int32_t u = s < 0 ? -gain : kHAGainTop - gain;
                        if (u == 0)
                            return -1;
                        g = u;
                        further = true;
                        continue;
                    }
                    return -1;
                }
                value = s;
            } else if (useRef) {
                value = int32_t(
                    FaderPositionForLevel(table, Level(table, ref->GetRawValue(Mapped(mapping, i), 0)) + delta));
            }
            list[2 * n] = value;
            list[2 * n + 1] = int32_t(i);
            ++n;
        }
        if (!further)
            break;
    }
    if (n == 0)
        return 0;
    // The moving channel takes the shortened step too: in the case above 65 becomes 65 + 2 - 5 =
    // 62, which keeps the offsets in the group.
    if (g != d0)
        rec.value += g - d0;
    int changed = target->SetValuesForChannels(param, list, list + 2 * n, mask);
    if (changed <= 0)
        return changed;
    if (callback != nullptr && callback->function != nullptr)
        for (uint32_t k = 0; k < n; ++k)
            callback->function(el, callback->first, callback->second, uint32_t(list[2 * k + 1]), mask);
    // Runs after the main write and only if that changed something; its own result is not
    // returned.
    if (item->secondary != 0)
        if (CElement* second = m_model->Element(item->secondary - 1u))
            second->SetValuesForChannels(param, list, list + 2 * n, mask);
    return changed;
}

// Handles a new group number for an input. It writes the number only to the stereo partner; the
// channel's own number stays in rec.value, which may be changed here. Then it captures the
// references and copies the group's settings to the joining channel or pair.
int CChannelCopyPaste::ChangeGroupMembership(uint32_t mask, ChangeRec& rec, uint32_t kindFlag)
{
    if (kindFlag != 0)
        return kChannelErrBadKind;
    const uint32_t c = uint32_t(rec.channel);
    if (c >= kInputChannels)
        return kChannelErrBadChannel;
    uint32_t g = uint32_t(rec.value);
    // Looked up before the partner's number is written, or the partner could be found as the first
    // member of a group that was empty.
    const int first = FindFirstGroupMember(g, kGroupID_Input, kInputChannels);
    uint32_t p = c;
    int result = 0;
    CElement* fader = m_model->Element(kInputFader);
    if (c >= kMonoInputs) {
        p = c ^ 1;
        if (g == 0) {
            // A stereo input never leaves its fixed group.
            g = kUserGroups + 1 + (c - kMonoInputs) / 2;
            // The first stereo pair gets group 27, the second 28. Written back so that the caller
            // sees the fixed group in place of 0.
            rec.value = int32_t(g);
        }
        result = m_model->Element(kSharedStateElement)
                     ->SetValueByIndex(uint32_t(rec.element), p, uint32_t(rec.parameter), int32_t(g), mask);
        m_model->Element(kSharedStateElement)
            ->SetValueByIndex(kRP_Input_Fader, p, kRP_Level, fader->GetRawValue(p, kFader), mask);
    }
    if (g != 0 && result == 0)
        CaptureReferenceLevels(mask, 0, {kSelectAll, kSelectAll}, g, c);
    if (first == -1)
        return result;
    // Must be set before aligning: PropagateLinkedChange then ignores the joining channels, both
    // as the source of a change and as members.
    m_excludeFromPresentGroup[0] = c + 1;
    m_excludeFromPresentGroup[1] = p != c ? p + 1 : 0;
    const LinkSelectorMasks masks = ReadSelectorMasks();
    AlignLinkedParameters(masks, c, uint32_t(first), 0, mask);
    if (p != c)
        AlignLinkedParameters(masks, p, uint32_t(first), 0, mask);
    // Without this reset both channels would stay cut off from their group.
    m_excludeFromPresentGroup[0] = m_excludeFromPresentGroup[1] = 0;
    return result;
}

// Copies the selected linked parameters from channel s to channel t. Equal channels are refused,
// which also covers a joining channel that is itself the first member.
int CChannelCopyPaste::AlignLinkedParameters(LinkSelectorMasks masks, uint32_t t, uint32_t s, uint32_t kindFlag,
                                             uint32_t mask)
{
    if (kindFlag != 0 || t == s)
        return kChannelErrBadKind;
    if (t >= kInputChannels || s >= kInputChannels)
        return kChannelErrBadChannel;
    CElement* groups = m_model->Element(kGroupID_Input);
    const uint32_t sg = uint32_t(groups->GetRawValue(s, kGroupID));
    const bool rel = sg >= 1 && sg <= kGroups && IsGroupAbsolute(sg) == 0;
    // Holds the kinds of both channels, and an item must allow all of them: mono to stereo gives
    // 0x03, so an item with flags 0x05 is skipped.
    const uint8_t cls =
        uint8_t((t < kMonoInputs ? kLinkMono : kLinkStereoHalf) | (s < kMonoInputs ? kLinkMono : kLinkStereoHalf));
    const bool samePair = t >= kMonoInputs && s >= kMonoInputs && (t & ~1u) == (s & ~1u);
    for (const AlignEntry& a : AlignmentTable()) {
        if (a.selector != kSelectAll && (a.selector & masks.parameters) == 0)
            continue;
        if (a.sendBits != 0 && (a.sendBits & masks.sends) != a.sendBits)
            continue;
        CElement* e = m_model->Element(a.element);
        if (e == nullptr)
            continue;
        for (const LinkItemRec& item : a.items) {
            // In a relative group fader and head-amp gain are not copied, since that would wipe
            // out the offsets between members.
            if ((item.flags & kLinkLevel) && rel)
                continue;
            if ((item.flags & cls) != cls)
                continue;
            if ((item.flags & kLinkPairOnly) && !samePair)
                continue;
            e->SetValueGuarded(t, item.parameter, e->GetRawValue(s, item.parameter), mask, kOriginUser);
        }
    }
    return 0;
}

// Makes each group's lowest channel the source for its other members. The kind is passed on, and
// AlignLinkedParameters refuses any but 0.
void CChannelCopyPaste::AlignAllGroups(uint32_t kind, LinkSelectorMasks masks)
{
    uint32_t count = 0;
    const uint32_t groupElement = GetGroupElement(kind, &count);
    CElement* groups = m_model->Element(groupElement);
    if (groups == nullptr)
        return;
    for (uint32_t g = 1; g <= kGroups; ++g) {
        const int f = FindFirstGroupMember(g, groupElement, count);
        if (f < 0)
            continue;
        for (uint32_t j = 0; j < count; ++j)
            if (j != uint32_t(f) && uint32_t(groups->GetRawValue(j, kGroupID)) == g)
                AlignLinkedParameters(masks, j, uint32_t(f), kind, kMaskAll);
    }
}
