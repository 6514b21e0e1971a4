#include "console/memapi/mem_pellor_model.h"

#include <cstring>
#include <new>

#include "console/memapi/mem_imemapi.h"
#include "console/model/mem_element.h"

namespace {
constexpr uint32_t kMaskAllClients = 2047;
}  // namespace

PellorCMixerMemory::PellorCMixerMemory(PellorIMemAPI* owner, const MixerMemoryDescRec& description)
    : mOwner(owner) {
  if (!owner) return;
  // The three memory blocks, zeroed.
  for (unsigned i = 0; i < 3; ++i) {
    const uint32_t size = BlockSize(i);
    mMemBlocks[i] = new (std::nothrow) uint8_t[size];
    if (!mMemBlocks[i]) return;
    std::memset(mMemBlocks[i], 0, size);
  }
  MixerMemoryBlocksRec blocks{{mMemBlocks[0], mMemBlocks[1], mMemBlocks[2]}};
  CMemAPIFactory factory;
  BuildModel(description, blocks, 1, nullptr, &factory);
  if (ElementCount() == 0 || Element(0) == nullptr) return;
  // The model's reset with user entries cleared.
  ResetModel(1);
  // (The effect display and its callbacks are set up by the parameter logic
  //    when it is part of the build; see PellorIMemAPI::rebuildModel.)
  // The fader law of element 0.
  Element(0)->SetFaderLawTable(PellorIMemAPI::faderLawTable());
  // The library-event callback sees every change but the console client's.
  Element(0)->RegisterCallbackAll(kMaskAllButConsole, &PellorCMixerMemory::LibraryEventCallback);
  // The pending-change pass starts from the elements whose flags were raised.
  mChangeHints =
      Element(0)->RegisterCallback(kEventChangeFlags, kMaskAllClients, &PellorCMixerMemory::ChangeFlagCallback) != 0;
  mBuiltOk = true;
}

PellorCMixerMemory::~PellorCMixerMemory() = default;

int PellorCMixerMemory::ChangeFlagCallback(MemAPINotifyRec* record) {
  if (!record || !record->model) return 0;
  auto* root = static_cast<PellorCMixerMemory*>(record->model);
  if (root->mOwner) root->mOwner->noteChangedElement(record->element);
  return 0;
}

PellorModelBlocks::~PellorModelBlocks() {
  for (uint8_t*& block : mMemBlocks) {
    delete[] block;
    block = nullptr;
  }
}

int PellorCMixerMemory::LibraryEventCallback(MemAPINotifyRec* record) {
  if (!record || !record->model) return 0;
  auto* root = static_cast<PellorCMixerMemory*>(record->model);
  if (root->mOwner) root->mOwner->linkLibraryEvent(record);
  return 0;
}
