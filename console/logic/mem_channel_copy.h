// Channel copy, paste, move and clear as the console performs them; the
// editor repeats the console's channel commands on its model.
#pragma once

#include <cstdint>

#include "console/model/mem_proc_types.h"

class CElement;
class CMixerMemory;

// Result codes of the channel commands and the link groups.
// The channel commands, as the channel-copy event names them.
enum ChannelCommand : uint8_t {
    kChannelCommandCopy = 0,
    kChannelCommandPaste = 1,
    kChannelCommandMove = 2,
    kChannelCommandClear = 3
};

enum : int {
    kChannelErrSlotTooSmall = -993, // the kind has no part list, or its parts do not fit a slot
    kChannelErrBadGroup = -994,
    kChannelErrBadKind = -995, // no such channel kind, or the slot holds another kind
    kChannelErrBadChannel = -997, // a channel out of range, or a pair half onto a single channel
    kChannelErrNotInGroup = -998,
    kChannelErrInGroup = -999,
    kChannelErrNoEmptyGroup = -1000
};

// Called once per channel that a link propagation wrote: (elements, first
// argument, second argument, channel, change mask).
struct LinkCallbackRec {
    void (*function)(CElement** elements, int32_t first, int32_t second, uint32_t channel, uint32_t mask);
    int32_t first;
    int32_t second;
};

// The two link selection words: kSelectorMask and kMixMatrixSelectorMask.
struct LinkSelectorMasks {
    uint32_t parameters;
    uint32_t sends;
};

class CChannelCopyPaste {
public:
    static constexpr unsigned kSlotCount = 5;
    static constexpr unsigned kSlotWords = 760;

    explicit CChannelCopyPaste(CMixerMemory* model);
    ~CChannelCopyPaste();

    int CopyChannel(uint32_t kind, uint32_t channel, uint32_t slot, bool quiet);
    int PasteChannels(uint32_t kind, uint32_t first, int32_t count, uint32_t mask, uint32_t slot, bool all, bool quiet);
    int MoveChannel(uint32_t kind, uint32_t from, uint32_t to, uint32_t mask, bool quiet);
    int ClearChannels(uint32_t kind, uint32_t first, int32_t count, uint32_t mask, bool quiet);
    void ClearSlots();
    void EmptySlot(uint32_t slot);
    int32_t SlotKind(uint32_t slot) const { return slot < kSlotCount ? m_slots[slot].kind : -1; }

    // --- channel link groups (mem_link_groups.cpp)
    // The reference mapping code that indexes the reference element by the channel itself.
    static constexpr uint32_t kIdentityMapping = 20021965;
    // Carries a change of one input to the other members of its link group;
    // the number of values changed, 0 when nothing was carried, -1 when a
    // relative head-amp gain change cannot be carried.
    int PropagateLinkedChange(uint32_t mask, ChangeRec& rec, uint32_t kind, uint32_t linkBit, const uint32_t* sendMask,
                              int32_t referenceElement, const LinkCallbackRec* callback, uint32_t mapping);
    int ChangeGroupMembership(uint32_t mask, ChangeRec& rec, uint32_t kindFlag);
    int AlignLinkedParameters(LinkSelectorMasks masks, uint32_t target, uint32_t source, uint32_t kindFlag,
                              uint32_t mask);
    void AlignAllGroups(uint32_t kind, LinkSelectorMasks masks);
    void CaptureReferenceLevels(uint32_t mask, uint32_t kind, LinkSelectorMasks masks, uint32_t group,
                                uint32_t channel);
    int FindFirstGroupMember(uint32_t group, uint32_t groupElement, uint32_t channelCount) const;
    int IsGroupAbsolute(uint32_t group) const;
    int SetGroupRelative(uint32_t group, uint32_t on);
    int JoinGroup(uint32_t group, uint32_t kindFlag, uint32_t channel);
    int LeaveGroup(uint32_t kindFlag, uint32_t channel);
    int JoinFreeGroup(uint32_t kindFlag, uint32_t channel, uint32_t* group);
    int SetForGroupMembers(uint32_t mask, uint32_t kind, uint32_t element, uint32_t parameter, uint32_t channel,
                           uint8_t value);
    static uint32_t GetGroupElement(uint32_t kind, uint32_t* channelCount);
    LinkSelectorMasks ReadSelectorMasks() const;

private:
    struct Slot {
        int32_t kind;
        uint32_t words[kSlotWords];
    };
    int CopyInto(uint32_t kind, uint32_t channel, uint32_t slot);
    int PasteFrom(uint32_t kind, uint32_t channel, uint32_t mask, uint32_t slot, bool all);
    void Notify(uint8_t operation, uint32_t kind, uint32_t first, uint32_t count);
    void RenumberOutputPatch(uint32_t element, uint32_t a, uint32_t b, int32_t dir, bool pairs, uint32_t mask);

    CMixerMemory* m_model;
    Slot* m_slots;
    // Channel + 1 of the (up to two) channels joining a group; 0 = none.
    uint32_t m_excludeFromPresentGroup[2] = {0, 0};
};
