// Channel copy, paste, move and clear as the console performs them; the
// editor repeats the console's channel commands on its model.
#pragma once

#include <cstdint>

class CMixerMemory;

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
};
