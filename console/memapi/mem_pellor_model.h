#pragma once
// PellorCMixerMemory: the console model root as the memory interface owns it:
// the model (CMixerMemory), a back pointer to its memory interface, the
// effect display and the three memory blocks the model lives in.

#include <cstdint>

#include "console/model/mem_mixer.h"

class PellorIMemAPI;
class CEffectDisp;

// The memory blocks outlive the model that lives in them: this base is
// destroyed after CMixerMemory.
struct PellorModelBlocks {
    uint8_t* m_memBlocks[3] = {nullptr, nullptr, nullptr};
    ~PellorModelBlocks();
};

class PellorCMixerMemory : private PellorModelBlocks, public CMixerMemory {
public:
    // With a memory interface the model is built from the description at once
    // (blocks allocated, BuildModel, reset, fader law, library-event callback).
    PellorCMixerMemory(PellorIMemAPI* owner, const MixerMemoryDescRec& description);
    ~PellorCMixerMemory() override;

    PellorIMemAPI* Owner() const { return m_owner; }
    CEffectDisp* EffectDisp() const { return m_effectDisp; }
    CEffectDisp** EffectDispSlot() { return &m_effectDisp; }
    bool Built() const { return m_builtOk; }
    // True when the change-flag events reach the memory interface (else every
    // pending-change pass sweeps all elements).
    bool ChangeHints() const { return m_changeHints; }

    // The model-wide callback that sees every change of the 57 lists except
    // those that concern only the console client (registered with mask 2031).
    static int LibraryEventCallback(MemAPINotifyRec* record);
    // The change-flag event of every client: tells the memory interface which
    // elements hold raised flags.
    static int ChangeFlagCallback(MemAPINotifyRec* record);
    // Flags raised without the event: the memory interface's next pass looks
    // at every element, and the notification task is told.
    void ChangesRaisedSilently() override;

private:
    PellorIMemAPI* m_owner;
    CEffectDisp* m_effectDisp = nullptr;
    bool m_builtOk = false;
    bool m_changeHints = false;
};
