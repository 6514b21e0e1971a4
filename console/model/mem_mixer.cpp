#include "console/model/mem_mixer.h"

#include <cstring>
#include <memory>
#include <vector>

#include "console/library/mem_lib_base.h"
#include "console/logic/mem_channel_copy.h"
#include "console/logic/mem_global_paste.h"
#include "console/logic/mem_patch_helper.h"
#include "console/logic/mem_user_access.h"
#include "console/model/mem_col_base.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_init_procs.h"
#include "console/model/mem_recall_procs.h"

namespace {
using HeapBlocks = std::vector<std::unique_ptr<uint8_t[]>>;
}

// ---------------------------------------------------------------------------
// The default factory.

CElement* CMemAPIFactory::NewElement(const ElementDescRec* descriptor, CMixerMemory* model, uint32_t index) {
  return new CElement(descriptor, model, index);
}
CLibraryBase* CMemAPIFactory::NewLibrary(CMixerMemory* model) { return new CLibraryBase(model); }
CCollectionBase* CMemAPIFactory::NewCollection(CMixerMemory* model) { return new CCollectionBase(model); }
CGlobalPaste* CMemAPIFactory::NewGlobalPaste(CMixerMemory* model) { return new CGlobalPaste(model); }

// ---------------------------------------------------------------------------

CMixerMemory::CMixerMemory() {
  mNotificationsEnabled = 0;
  mRangeChecksOff = 1;
  mUserLevelAccess = new CUserLevelAccessTable(this);
  mChannelCopyPaste = new CChannelCopyPaste(this);
}

CMixerMemory::~CMixerMemory() {
  mNotificationsEnabled = 0;
  if (mCallbackLists != nullptr) {
    for (uint32_t i = 0; i < kNumCallbackLists; ++i) delete mCallbackLists[i];
    delete[] mCallbackLists;
    mCallbackLists = nullptr;
  }
  if (mCallbackNodeRepository != nullptr) {
    MEM_ASSERT(GetMaxNumCallback() == mCallbackNodeRepository->size());
    delete mCallbackNodeRepository;
    mCallbackNodeRepository = nullptr;
  }
  DeleteParts();
  delete mUserLevelAccess;
  mUserLevelAccess = nullptr;
  delete mChannelCopyPaste;
  mChannelCopyPaste = nullptr;
  delete static_cast<HeapBlocks*>(mHeapBlocks);
  ReleaseRecallFilterState(this);
}

void CMixerMemory::DeleteParts() {
  delete mGlobalPaste;
  mGlobalPaste = nullptr;
  for (uint32_t i = 0; i < mCollectionCount; ++i) delete mCollections[i];
  mCollectionCount = 0;
  for (uint32_t i = 0; i < mLibraryCount; ++i) delete mLibraries[i];
  mLibraryCount = 0;
  for (uint32_t i = 0; i < mElementCount; ++i) delete mElements[i];
  mElementCount = 0;
  for (auto& p : mPatchers) {
    delete p;
    p = nullptr;
  }
}

// ---------------------------------------------------------------------------
// Areas

bool CMixerMemory::FindArea(uint32_t key, MemoryAreaRec* area) const {
  uint32_t offset[3] = {0, 0, 0};
  for (const ModelAreaDef& a : kModelAreas) {
    uint8_t* block = mBlocks.block[a.block];
    if (a.key == key) {
      if (block == nullptr) return false;
      area->used = reinterpret_cast<uint32_t*>(block + offset[a.block]);
      area->start = block + offset[a.block] + 4;
      area->capacity = a.capacity;
      return true;
    }
    offset[a.block] += 4 + a.capacity;
  }
  return false;
}

void* CMixerMemory::Allocate(uint32_t count, uint16_t unitKind, uint32_t areaKey) {
  MemoryAreaRec area;
  if (!FindArea(areaKey, &area)) return nullptr;
  return AllocateInArea(count, unitKind, area);
}

void* CMixerMemory::AllocateInArea(uint32_t count, uint16_t unitKind, MemoryAreaRec area) {
  uint32_t used = *area.used;
  uint64_t size;
  switch (unitKind) {
    case kMemUnitBytes:
      size = count;
      break;
    case kMemUnitHalfWords:
      while (used & 1) ++used;
      size = uint64_t(count) * 2;
      break;
    case kMemUnitWords:
      while (used & 3) ++used;
      size = uint64_t(count) * 4;
      break;
    case kMemUnitPointers:
      while ((reinterpret_cast<uintptr_t>(area.start) + used) % alignof(void*)) ++used;
      size = uint64_t(count) * sizeof(void*);
      break;
    default:
      return nullptr;
  }
  *area.used = used;
  if (uint64_t(used) + size < area.capacity) {
    *area.used = used + uint32_t(size);
    return area.start + used;
  }
  // The area is full: the block comes from the heap and is counted.
  if (mHeapBlocks == nullptr) mHeapBlocks = new HeapBlocks();
  auto* heap = static_cast<HeapBlocks*>(mHeapBlocks);
  heap->emplace_back(new uint8_t[size ? size : 1]());
  if (mHeapOverflow != nullptr) {
    uint32_t total;
    std::memcpy(&total, mHeapOverflow, 4);
    total += uint32_t(size);
    std::memcpy(mHeapOverflow, &total, 4);
  }
  return heap->back().get();
}

int CMixerMemory::Release(void*) { return 0; }

uint32_t CMixerMemory::AreaUsed(uint32_t areaKey) const {
  if (areaKey == kHeapOverflowKey) {
    if (mHeapOverflow == nullptr) return 0;
    uint32_t total;
    std::memcpy(&total, mHeapOverflow, 4);
    return total;
  }
  MemoryAreaRec area;
  if (!FindArea(areaKey, &area)) return 0;
  return *area.used;
}

uint8_t* CMixerMemory::AreaBase(uint32_t areaKey) const {
  MemoryAreaRec area;
  if (!FindArea(areaKey, &area)) return nullptr;
  return area.start;
}

// ---------------------------------------------------------------------------
// Callbacks

bool CMixerMemory::RegisterCallbackAll(uint32_t mask, MemAPICallback function) {
  bool all = true;
  for (uint32_t i = 0; i < kNumCallbackLists; ++i)
    if (AddToCallbackList(CallbackList(i), mask, function) == 0) all = false;
  return all;
}

int CMixerMemory::RegisterCallback(uint32_t list, uint32_t mask, MemAPICallback function) {
  return AddToCallbackList(CallbackList(list), mask, function);
}

int CMixerMemory::RemoveCallback(uint32_t list, uint32_t mask, MemAPICallback function) {
  return RemoveFromCallbackList(CallbackList(list), mask, function);
}

void CMixerMemory::Notify(MemAPINotifyRec* record, uint32_t mask) {
  if (!NotificationsEnabled() || record == nullptr) return;
  record->model = this;
  NotifyCallbackList(CallbackList(record->event), mask, record);
}

uint32_t CMixerMemory::FreeCallbackNodes() const {
  return mCallbackNodeRepository ? mCallbackNodeRepository->size() : 0;
}

// ---------------------------------------------------------------------------

bool CMixerMemory::IsESModel() const {
  CElement* e = Element(ElemIdx::kBackupModelName);
  return e != nullptr && uint32_t(e->GetRawValue(0, 1)) == TextWord("-ES ");
}

void CMixerMemory::RebuildPatchCaches() {
  CElement** elements = mElements;
  if (elements == nullptr || mElementCount == 0) return;
  CPatcher* first = IsESModel() ? mPatchers[1] : mPatchers[0];
  if (first) first->BuildCache(elements);
  if (mPatchers[2]) mPatchers[2]->BuildCache(elements);
  if (mPatchers[3]) mPatchers[3]->BuildCache(elements);
}

void CMixerMemory::BuildModel(MixerMemoryDescRec description, MixerMemoryBlocksRec blocks, uint8_t clientCount,
                              CurrentClientFn currentClient, CMemAPIFactory* factory) {
  if (mBuilt) return;  // a model is built once
  mBuilt = true;
  // 1.
  mBlocks = blocks;
  mDescription = description.table[0] == nullptr ? BuiltInDescription() : description;
  mHeapOverflow = mBlocks.block[2] ? mBlocks.block[2] + BlockSize(2) - 4 : nullptr;
  // 2.
  mCallbackNodeRepository = new MemAPICallbackRepository(kCallbackNodeCount);
  mCallbackLists = new MemAPICallbackList*[kNumCallbackLists];
  for (uint32_t i = 0; i < kNumCallbackLists; ++i) mCallbackLists[i] = new MemAPICallbackList(mCallbackNodeRepository);
  // 3.
  for (unsigned i = 0; i < 4; ++i) mPatchers[i] = new CPatcher(PatchDescription(i));
  // 4.
  for (const ModelAreaDef& a : kModelAreas) {
    MemoryAreaRec area;
    if (FindArea(a.key, &area)) *area.used = 0;
  }
  if (mHeapOverflow) std::memset(mHeapOverflow, 0, 4);
  // 5.
  mClientCount = clientCount == 0 ? 1 : clientCount;
  mCurrentClient = currentClient;

  CMemAPIFactory defaultFactory;
  CMemAPIFactory* f = factory ? factory : &defaultFactory;

  // 6.
  auto* elementParser = new CElementDescParser(mDescription.table[kDescElements]);
  uint32_t elementTotal = elementParser->Count();
  mElements = static_cast<CElement**>(Allocate(elementTotal ? elementTotal : 1, kMemUnitPointers, 0xD0000000u));
  auto* libraryParser = new CLibraryDescParser(mDescription.table[kDescLibraries]);
  uint32_t libraryTotal = libraryParser->Count();
  mLibraries = static_cast<CLibraryBase**>(Allocate(libraryTotal ? libraryTotal : 1, kMemUnitPointers, 0xE0000000u));
  // 7.
  for (uint32_t i = 0; i < elementTotal; ++i) {
    mElements[i] = f->NewElement(elementParser->Get(i), this, i);
    ++mElementCount;
  }
  delete elementParser;
  // 8.
  if (mElementCount > 0) {
    CElement* e0 = mElements[0];
    if (mClientTable) mClientTable->homeBuffer = AreaBase(0x00000000u);
    e0->SetClientBuffer(AreaBase(0x00000000u), true);
    if (mClientTable) mClientTable->relatedMask = kMaskAllButConsole;
  }
  // 9.
  for (uint32_t i = 0; i < libraryTotal; ++i) {
    mLibraries[i] = f->NewLibrary(this);
    mLibraryCount = i + 1;
    mLibraries[i]->Setup(this, libraryParser->Get(i), i);
  }
  delete libraryParser;
  // 10.
  auto* collectionParser = new CCollectionDescParser(mDescription.table[kDescCollections]);
  uint32_t collectionTotal = collectionParser->Count();
  mCollections =
      static_cast<CCollectionBase**>(Allocate(collectionTotal ? collectionTotal : 1, kMemUnitPointers, 0xF0000000u));
  for (uint32_t i = 0; i < collectionTotal; ++i) {
    mCollections[i] = f->NewCollection(this);
    mCollectionCount = i + 1;
    mCollections[i]->Setup(this, collectionParser->Get(i), i);
  }
  // 11.
  if (mCollectionCount > 0) mCollections[0]->SetApplyMaskExclusion(308);
  delete collectionParser;
  // 12.
  mGlobalPaste = f->NewGlobalPaste(this);
  if (mGlobalPaste) mGlobalPaste->AllocateBuffers();
  // 13.
  if (CElement* keys = Element(ElemIdx::kBackupKeySelect)) {
    if (keys->GetRawValue(0, 44) == 1) keys->SetValueGuarded(0, 44, 0, kMaskAll, kOriginUser);
  }
  if (mElementCount == 0) return;
  // 14.
  mElements[0]->SetProceduresEnabled(true, true);
  // 15.
  for (uint32_t i = 0; i < mElementCount; ++i)
    if (mElements[i]->Flags() & kMaskInitialise) mElements[i]->MarkAllChanged(kMaskInitialise);
  // 16.
  RunPostInitialise(mElements);
  // 17.
  mNotificationsEnabled = 1;
  // 18.
  mElements[0]->SetModified(false, true);
  // 19.
  mRangeChecksOff = 0;
  // 20.
  for (uint32_t i = 0; i < mLibraryCount; ++i) mLibraries[i]->RebuildValidFlags();
  // 21.
  RebuildPatchCaches();
}

void CMixerMemory::ResetModel(uint8_t clearUserEntries) {
  if (mElementCount == 0) return;
  // 1.
  static const uint32_t kValueAreas[] = {0x00000000u, 0x10000000u, 0x20000000u, 0x30000000u,
                                         0x40000000u, 0x50000000u, 0x60000000u, 0x70000000u};
  for (uint32_t key : kValueAreas) {
    MemoryAreaRec area;
    if (FindArea(key, &area)) std::memset(area.start, 0, area.capacity);
  }
  // 2.
  for (uint32_t i = mLibraryCount; i-- > 0;) mLibraries[i]->ResetIndexMap();
  if (clearUserEntries) {
    for (uint32_t i = 0; i < mLibraryCount; ++i) {
      mLibraries[i]->ClearUserEntries();
      mLibraries[i]->ResetValidFlags();
    }
  }
  // 3.
  mNotificationsEnabled = 0;
  mElements[0]->SetProceduresEnabled(false, true);
  mRangeChecksOff = 1;
  // 4.
  for (uint32_t i = mElementCount; i-- > 0;) {
    CElement* e = mElements[i];
    uint32_t area = e->Area();
    if (area != 0x40000000u && area != 0x50000000u && area != 0x70000000u) continue;
    e->SetRangeOverride(true);
    for (uint32_t p = 0; p < e->ParamCount(); ++p) {
      int32_t def = e->GetIndParamTypeDefault(p);
      for (uint32_t c = 0; c < e->Instances(); ++c) e->SetValue(c, p, def, 0, kOriginUser);
    }
    e->SetRangeOverride(false);
  }
  // 5.
  for (uint32_t i = mElementCount; i-- > 0;) mElements[i]->SetAllRecallMask(0);
  // 6.
  if (mLibraryCount > 0) mLibraries[0]->RecallEntry(0, 0, 0, 3, 0, 0);
  // 7.
  if (CElement* lib = Element(ElemIdx::kBackupLibrary)) {
    for (uint32_t c : {0u, 1u, 2u, 10u}) lib->SetValue(c, 4, 0, kMaskAll, kOriginUser);
  }
  // 8.
  for (uint32_t i = 0; i < mCollectionCount; ++i) mCollections[i]->RefreshFromDefaults(0x8000, 0);
  // 9.
  RunInitialiseToDefault(mElements);
  RunPostInitialise(mElements);
  // 10.
  mRangeChecksOff = 0;
  mElements[0]->SetProceduresEnabled(true, true);
  mNotificationsEnabled = 1;
  // 11.
  RebuildPatchCaches();
}
