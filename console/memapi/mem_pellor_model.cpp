#include "console/memapi/mem_pellor_model.h"

#include <cstring>
#include <new>

#include "console/logic/effects/effect_display.h"
#include "console/logic/effects/effect_rules.h"
#include "console/memapi/mem_imemapi.h"
#include "console/model/mem_element.h"

namespace {
constexpr uint32_t kMaskAllClients = 2047;
} // namespace

PellorCMixerMemory::PellorCMixerMemory(PellorIMemAPI* owner, const MixerMemoryDescRec& description) : m_owner(owner)
{
    if (!owner)
        return;
    // The three memory blocks, zeroed.
    for (unsigned i = 0; i < 3; ++i) {
        const uint32_t size = BlockSize(i);
        m_memBlocks[i] = new (std::nothrow) uint8_t[size];
        if (!m_memBlocks[i])
            return;
        std::memset(m_memBlocks[i], 0, size);
    }
    MixerMemoryBlocksRec blocks {{m_memBlocks[0], m_memBlocks[1], m_memBlocks[2]}};
    CMemAPIFactory factory;
    BuildModel(description, blocks, 1, nullptr, &factory);
    if (ElementCount() == 0 || Element(0) == nullptr)
        return;
    // The model's reset with user entries cleared.
    ResetModel(1);
    // The derived effect values and their recall callbacks, then the effect display.
    SetupEffectCallbacks(Elements(), Libraries());
    CreateEffectDisp(&m_effectDisp, Elements());
    // The fader law of element 0.
    Element(0)->SetFaderLawTable(PellorIMemAPI::faderLawTable());
    // The library-event callback sees every change but the console client's.
    Element(0)->RegisterCallbackAll(kMaskAllButConsole, &PellorCMixerMemory::LibraryEventCallback);
    // The pending-change pass starts from the elements whose flags were raised.
    m_changeHints =
        Element(0)->RegisterCallback(kEventChangeFlags, kMaskAllClients, &PellorCMixerMemory::ChangeFlagCallback) != 0;
    m_builtOk = true;
}

PellorCMixerMemory::~PellorCMixerMemory() { delete m_effectDisp; }

int PellorCMixerMemory::ChangeFlagCallback(MemAPINotifyRec* record)
{
    if (!record || !record->model)
        return 0;
    auto* root = static_cast<PellorCMixerMemory*>(record->model);
    if (root->m_owner)
        root->m_owner->noteChangedElement(record->element);
    return 0;
}

void PellorCMixerMemory::ChangesRaisedSilently()
{
    if (m_owner)
        m_owner->noteSilentChanges();
}

PellorModelBlocks::~PellorModelBlocks()
{
    for (uint8_t*& block : m_memBlocks) {
        delete[] block;
        block = nullptr;
    }
}

int PellorCMixerMemory::LibraryEventCallback(MemAPINotifyRec* record)
{
    if (!record || !record->model)
        return 0;
    auto* root = static_cast<PellorCMixerMemory*>(record->model);
    if (root->m_owner)
        root->m_owner->linkLibraryEvent(record);
    return 0;
}
