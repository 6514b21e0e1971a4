#include "console/logic/mem_channel_copy.h"

#include <cstring>

#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"

namespace {

struct ChannelPartRec {
    uint16_t element;
    uint16_t first;
    uint16_t last;
    uint16_t moveOnly;
};

constexpr uint16_t kChannelListEnd = 0x7FFF;

#include "console/logic/mem_channel_lists.inc"

constexpr uint32_t kChannelCount[4] = {56, 16, 8, 3};

const ChannelPartRec* ChannelList(uint32_t kind)
{
    switch (kind) {
    case 0:
        return kInputList;
    case 1:
        return kMixList;
    case 2:
        return kMatrixList;
    case 3:
        return kStereoList;
    default:
        return nullptr;
    }
}
const ChannelPartRec* SendList(uint32_t kind)
{
    return kind == 1 ? kMixSendList : kind == 2 ? kMatrixSendList : nullptr;
}

// The send parameter of a record for channel c of the bus kind.
uint32_t SendParameter(const ChannelPartRec& r, uint32_t c)
{
    return r.first == r.last ? r.first + 3 * c : r.first + c / 2;
}

} // namespace

CChannelCopyPaste::CChannelCopyPaste(CMixerMemory* model) : m_model(model), m_slots(new Slot[kSlotCount])
{
    ClearSlots();
}

CChannelCopyPaste::~CChannelCopyPaste()
{
    ClearSlots();
    delete[] m_slots;
}

void CChannelCopyPaste::ClearSlots()
{
    for (uint32_t i = 0; i < kSlotCount; ++i)
        EmptySlot(i);
}

void CChannelCopyPaste::EmptySlot(uint32_t slot)
{
    if (slot >= kSlotCount)
        return;
    m_slots[slot].kind = -1;
    std::memset(m_slots[slot].words, 0, sizeof(m_slots[slot].words));
}

void CChannelCopyPaste::Notify(uint8_t operation, uint32_t kind, uint32_t first, uint32_t count)
{
    if (!m_model->NotificationsEnabled())
        return;
    MemAPINotifyRec r {kEventChannelCopy, m_model, 0, 0, 0, 0, 0, 0, 0};
    // u8 operation, u8 0, u16 kind, u16 first channel, u16 count after the model pointer.
    uint8_t* raw = reinterpret_cast<uint8_t*>(&r.value);
    raw[0] = operation;
    raw[1] = 0;
    uint16_t k = uint16_t(kind), f = uint16_t(first), n = uint16_t(count);
    std::memcpy(raw + 2, &k, 2);
    std::memcpy(&r.element, &f, 2);
    std::memcpy(reinterpret_cast<uint8_t*>(&r.element) + 2, &n, 2);
    NotifyCallbackList(m_model->CallbackList(kEventChannelCopy), kMaskAll, &r);
}

int CChannelCopyPaste::CopyInto(uint32_t kind, uint32_t channel, uint32_t slot)
{
    const bool moveSlots = slot == 3 || slot == 4;
    const ChannelPartRec* list = moveSlots ? (kind == 0 ? kInputMoveList : nullptr) : ChannelList(kind);
    const ChannelPartRec* sends = moveSlots ? nullptr : SendList(kind);
    Slot& s = m_slots[slot];
    s.kind = int32_t(kind);
    if (list == nullptr) {
        s.kind = -1;
        return kChannelErrSlotTooSmall;
    }
    const bool takeMoveOnly = slot >= 1;
    uint32_t words = 0;
    for (const ChannelPartRec* r = list; r->element != kChannelListEnd; ++r)
        if (!r->moveOnly || takeMoveOnly)
            words += r->last - r->first + 1u;
    if (sends)
        for (const ChannelPartRec* r = sends; r->element != kChannelListEnd; ++r)
            words += 56;
    if (words > kSlotWords) {
        s.kind = -1;
        return kChannelErrSlotTooSmall;
    }
    uint32_t at = 0;
    for (const ChannelPartRec* r = list; r->element != kChannelListEnd; ++r) {
        if (r->moveOnly && !takeMoveOnly)
            continue;
        CElement* e = m_model->Element(r->element);
        for (uint32_t p = r->first; p <= r->last; ++p)
            s.words[at++] = e ? uint32_t(e->GetRawValue(channel, p)) : 0;
    }
    if (sends)
        for (const ChannelPartRec* r = sends; r->element != kChannelListEnd; ++r) {
            CElement* e = m_model->Element(r->element);
            uint32_t p = SendParameter(*r, channel);
            for (uint32_t i = 0; i < 56; ++i)
                s.words[at++] = (e && i < e->Instances()) ? uint32_t(e->GetRawValue(i, p)) : 0;
        }
    return 0;
}

int CChannelCopyPaste::PasteFrom(uint32_t kind, uint32_t channel, uint32_t mask, uint32_t slot, bool all)
{
    const bool moveSlots = slot == 3 || slot == 4;
    const ChannelPartRec* list = moveSlots ? (kind == 0 ? kInputMoveList : nullptr) : ChannelList(kind);
    const ChannelPartRec* sends = moveSlots ? nullptr : SendList(kind);
    const Slot& s = m_slots[slot];
    if (list == nullptr || s.kind != int32_t(kind))
        return kChannelErrBadKind;
    bool channelPart = true, sendPart = true;
    if (!all && sends != nullptr) {
        CElement* filter = m_model->Element(ElemIdx::kSetupPasteFilterOut);
        channelPart = filter && filter->GetRawValue(0, 0) != 0;
        sendPart = filter && filter->GetRawValue(15, 0) != 0;
    }
    const bool takeMoveOnly = slot >= 1;
    const int origin = slot == 0 ? kOriginPaste : kOriginInternal;
    uint32_t at = 0;
    for (const ChannelPartRec* r = list; r->element != kChannelListEnd; ++r) {
        if (r->moveOnly && !takeMoveOnly)
            continue;
        CElement* e = m_model->Element(r->element);
        for (uint32_t p = r->first; p <= r->last; ++p) {
            int32_t v = int32_t(s.words[at++]);
            if (!channelPart || e == nullptr)
                continue;
            if (moveSlots)
                e->SetValueByIndex(r->element, channel, p, v, mask);
            else
                e->SetValueGuarded(channel, p, v, mask, origin);
        }
    }
    if (sends)
        for (const ChannelPartRec* r = sends; r->element != kChannelListEnd; ++r) {
            CElement* e = m_model->Element(r->element);
            uint32_t p = SendParameter(*r, channel);
            for (uint32_t i = 0; i < 56; ++i) {
                int32_t v = int32_t(s.words[at++]);
                if (sendPart && e && i < e->Instances())
                    e->SetValueGuarded(i, p, v, mask, origin);
            }
        }
    return 0;
}

int CChannelCopyPaste::CopyChannel(uint32_t kind, uint32_t channel, uint32_t slot, bool quiet)
{
    if (kind > 3 || ChannelList(kind) == nullptr || slot >= kSlotCount)
        return kChannelErrBadKind;
    if (channel >= kChannelCount[kind])
        return kChannelErrBadChannel;
    EmptySlot(slot);
    int rc = CopyInto(kind, channel, slot);
    if (rc == 0 && !quiet)
        Notify(kChannelCommandCopy, kind, channel, 1);
    return rc;
}

int CChannelCopyPaste::PasteChannels(uint32_t kind, uint32_t first, int32_t count, uint32_t mask, uint32_t slot,
                                     bool all, bool quiet)
{
    if (kind > 3 || ChannelList(kind) == nullptr || slot >= kSlotCount || m_slots[slot].kind != int32_t(kind))
        return kChannelErrBadKind;
    if (count <= 0 || first + uint32_t(count) - 1 >= kChannelCount[kind])
        return kChannelErrBadChannel;
    for (int32_t i = 0; i < count; ++i) {
        int rc = PasteFrom(kind, first + uint32_t(i), mask, slot, all);
        if (rc != 0)
            return rc;
    }
    if (!quiet)
        Notify(kChannelCommandPaste, kind, first, uint32_t(count));
    return 0;
}

int CChannelCopyPaste::ClearChannels(uint32_t kind, uint32_t first, int32_t count, uint32_t mask, bool quiet)
{
    const ChannelPartRec* list = kind <= 3 ? ChannelList(kind) : nullptr;
    if (list == nullptr)
        return kChannelErrBadKind;
    if (first >= kChannelCount[kind])
        return kChannelErrBadChannel;
    // The console's count may run past the last channel: only channels that exist are cleared and announced.
    const uint32_t room = kChannelCount[kind] - first;
    const uint32_t n = count > 0 ? (uint32_t(count) < room ? uint32_t(count) : room) : 0;
    if (!quiet)
        Notify(kChannelCommandClear, kind, first, n);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t c = first + i;
        for (const ChannelPartRec* r = list; r->element != kChannelListEnd; ++r) {
            if (r->moveOnly)
                continue;
            CElement* e = m_model->Element(r->element);
            if (e == nullptr)
                continue;
            for (uint32_t p = r->first; p <= r->last; ++p)
                e->SetValueGuarded(c, p, e->GetIndParamDefault(c, p), mask, kOriginUser);
        }
    }
    return 0;
}

void CChannelCopyPaste::RenumberOutputPatch(uint32_t element, uint32_t a, uint32_t b, int32_t dir, bool pairs,
                                            uint32_t mask)
{
    CElement* e = m_model->Element(element);
    if (e == nullptr)
        return;
    int32_t lo = int32_t(a < b ? a : b), hi = int32_t(a < b ? b : a);
    if (pairs) {
        lo &= ~1;
        hi |= 1;
    }
    for (uint32_t c = e->Instances(); c-- > 0;)
        for (uint32_t p = e->ParamCount(); p-- > 0;) {
            int32_t v = e->GetRawValue(c, p);
            int32_t base;
            if (v >= 31 && v <= 78)
                base = 31;
            else if (v >= 79 && v <= 126)
                base = 79;
            else
                continue;
            int32_t l = v - base;
            if (l < lo || l > hi)
                continue;
            // The moved channel lands on the far end; the channels between shift by one step.
            int32_t start = dir > 0 ? lo : hi - (pairs ? 1 : 0);
            int32_t end = dir > 0 ? hi - (pairs ? 1 : 0) : lo;
            if (l == start || (pairs && l == start + 1))
                l = end + (l - start);
            else
                l -= dir;
            e->SetValueGuarded(c, p, base + l, mask, kOriginInternal);
        }
}

int CChannelCopyPaste::MoveChannel(uint32_t kind, uint32_t from, uint32_t to, uint32_t mask, bool quiet)
{
    if (kind > 3)
        return kChannelErrBadKind;
    auto half = [&](uint32_t c) { return (kind == 0 && c >= 48) || (kind == 3 && c < 2); };
    bool pairs = half(from) && half(to);
    uint32_t step = pairs ? 2 : 1;
    uint32_t a = pairs ? (from & ~1u) : from, b = pairs ? (to & ~1u) : to;
    if (a == b || a >= kChannelCount[kind] || b >= kChannelCount[kind])
        return kChannelErrBadChannel;
    if ((kind == 0 || kind == 3) && half(from) != half(to))
        return kChannelErrBadChannel;
    int32_t dir = a < b ? int32_t(step) : -int32_t(step);
    if (kind == 0) {
        CopyInto(kind, a, 3);
        if (pairs)
            CopyInto(kind, a + 1, 4);
    }
    int rc = CopyInto(kind, a, 1);
    if (rc != 0)
        return rc;
    if (pairs)
        CopyInto(kind, a + 1, 2);
    auto shift = [&](const ChannelPartRec* list, bool moveOnlyToo) {
        for (int32_t c = int32_t(a); c != int32_t(b); c += dir) {
            for (uint32_t h = 0; h < (pairs ? 2u : 1u); ++h)
                for (const ChannelPartRec* r = list; r->element != kChannelListEnd; ++r) {
                    if (r->moveOnly && !moveOnlyToo)
                        continue;
                    CElement* e = m_model->Element(r->element);
                    if (e == nullptr)
                        continue;
                    for (uint32_t p = r->first; p <= r->last; ++p)
                        e->SetValueByIndex(r->element, uint32_t(c) + h, p, e->GetRawValue(uint32_t(c + dir) + h, p),
                                           mask);
                }
        }
    };
    if (kind == 0) {
        shift(kInputMoveList, true);
        PasteFrom(kind, b, mask, 3, true);
        if (pairs)
            PasteFrom(kind, b + 1, mask, 4, true);
    }
    shift(ChannelList(kind), true);
    int result = PasteFrom(kind, b, mask, 1, true);
    if (pairs)
        PasteFrom(kind, b + 1, mask, 2, true);
    if (kind == 0)
        for (uint32_t e : {uint32_t(ElemIdx::kPatchOutOmniOutSrc), uint32_t(ElemIdx::kPatchOutSlotOutSrc),
                           uint32_t(ElemIdx::kPatchOutRackSrc)})
            RenumberOutputPatch(e, a, b, dir, pairs, mask);
    if (kind == 0) {
        // Every group takes its first member's linked settings again; the stereo inputs keep their fixed groups.
        AlignAllGroups(0, ReadSelectorMasks());
        if (pairs) {
            CElement* group = m_model->Element(ElemIdx::kGroupID_Input);
            for (uint32_t st = 4; st >= 1 && group != nullptr; --st) {
                uint32_t left = 48 + 2 * (st - 1);
                if (group->GetRawValue(left, 0) > 26) {
                    group->SetValueByIndex(ElemIdx::kGroupID_Input, left, 0, int32_t(27 + st - 1), mask);
                    group->SetValueByIndex(ElemIdx::kGroupID_Input, left + 1, 0, int32_t(27 + st - 1), mask);
                }
            }
        }
        uint32_t lo = a < b ? a : b, hi = a < b ? b : a;
        if (pairs) {
            lo &= ~1u;
            hi |= 1u;
        }
        for (uint32_t e : {uint32_t(ElemIdx::kInputDynamics1), uint32_t(ElemIdx::kInputDynamics2)}) {
            CElement* dyn = m_model->Element(e);
            for (uint32_t c = lo; dyn != nullptr && c <= hi && c < dyn->Instances(); ++c)
                if (dyn->GetRawValue(c, 4) > 5)
                    dyn->SetValueByIndex(e, c, 4, 1, mask);
        }
    }
    if (!quiet)
        Notify(kChannelCommandMove, kind, a, b);
    return result;
}
