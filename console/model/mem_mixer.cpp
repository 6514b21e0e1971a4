/*
 * Builds the element, library and collection objects of a mixer model from a description and gives
 * them memory out of three blocks that the caller supplies. FindArea turns an area key into a
 * place in a block, and AllocateInArea moves that area's used count forward or falls back to the
 * heap. BuildModel runs once and creates elements, then libraries, then collections; ResetModel
 * later refills the values of those same objects. Both keep notifications and range checks off
 * while they write initial values, and rebuild the patch caches once the values are settled.
 */
#include "console/model/mem_mixer.h"

#include <cstring>
#include <memory>
#include <vector>

#include "console/model/mem_col_base.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_init_procs.h"
#include "console/model/mem_library_storage.h"
#include "console/model/mem_model_parts.h"
#include "console/model/mem_recall_procs.h"
#include "platform/sdk/console_facts.h"

namespace {
using HeapBlocks = std::vector<std::unique_ptr<uint8_t[]>>;
}

// ---------------------------------------------------------------------------
// The default factory.

CElement* CMemAPIFactory::NewElement(const ElementDescRec* descriptor, CMixerMemory* model, uint32_t index)
{
    // The model takes ownership: DeleteParts frees the object with plain delete, so a derived
    // factory must also return something made with new.
    return new CElement(descriptor, model, index);
}
CLibraryStorage* CMemAPIFactory::NewLibrary(CMixerMemory* model) { return ModelLibrary().newLibrary(model); }
// The collection comes back without its descriptor; BuildModel calls Setup on it once it is in the
// model's array.
CCollectionBase* CMemAPIFactory::NewCollection(CMixerMemory* model) { return new CCollectionBase(model); }
CGlobalPaste* CMemAPIFactory::NewGlobalPaste(CMixerMemory* model) { return ModelLogic().newGlobalPaste(model); }

// ---------------------------------------------------------------------------

CMixerMemory::CMixerMemory()
{
    m_notificationsEnabled = 0;
    // Range checks stay off until BuildModel has finished with the initial values, and a model
    // without elements keeps them off.
    m_rangeChecksOff = 1;
    m_userLevelAccess = ModelLogic().newUserAccess(this);
    m_channelCopyPaste = ModelLogic().newChannelCopy(this);
}

// Callback lists go before the node repository they were built on, and parts go before the heap
// blocks, because the arrays DeleteParts walks may themselves lie in a heap block.
CMixerMemory::~CMixerMemory()
{
    m_notificationsEnabled = 0;
    if (m_callbackLists != nullptr) {
        for (uint32_t i = 0; i < kNumCallbackLists; ++i)
            delete m_callbackLists[i];
        delete[] m_callbackLists;
        m_callbackLists = nullptr;
    }
    if (m_callbackNodeRepository != nullptr) {
        // Holds only if deleting the lists has put every node back; a node still out at this point
        // makes the sizes differ.
        MEM_ASSERT(GetMaxNumCallback() == m_callbackNodeRepository->size());
        delete m_callbackNodeRepository;
        m_callbackNodeRepository = nullptr;
    }
    DeleteParts();
    ModelLogic().deleteUserAccess(m_userLevelAccess);
    m_userLevelAccess = nullptr;
    ModelLogic().deleteChannelCopy(m_channelCopyPaste);
    m_channelCopyPaste = nullptr;
    // The cast matters: the member is a void pointer, and only the real vector type runs the
    // destructors that free the blocks.
    delete static_cast<HeapBlocks*>(m_heapBlocks);
    ReleaseRecallFilterState(this);
}

// Frees the objects but not the pointer arrays, which came from Allocate. Each count drops to zero
// after its loop, so later lookups by index give null instead of a deleted object.
void CMixerMemory::DeleteParts()
{
    ModelLogic().deleteGlobalPaste(m_globalPaste);
    m_globalPaste = nullptr;
    for (uint32_t i = 0; i < m_collectionCount; ++i)
        delete m_collections[i];
    m_collectionCount = 0;
    for (uint32_t i = 0; i < m_libraryCount; ++i)
        delete m_libraries[i];
    m_libraryCount = 0;
    for (uint32_t i = 0; i < m_elementCount; ++i)
        delete m_elements[i];
    m_elementCount = 0;
    for (auto& p : m_patchers) {
        ModelLogic().deletePatcher(p);
        p = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Areas

bool CMixerMemory::FindArea(uint32_t key, MemoryAreaRec* area) const
{
    // One running offset per block, since areas of different blocks may be mixed in the table.
    // Each area takes 4 bytes for its used count plus its capacity. Key 0x10000000 follows the
    // 16640-byte area in block 0, so its count sits at 16644 and its data starts at 16648.
    // Changing the table's order or a capacity moves every later area of that block.
    uint32_t offset[3] = {0, 0, 0};
    for (const ModelAreaDef& a : kModelAreas) {
        uint8_t* block = m_blocks.block[a.block];
        if (a.key == key) {
            if (block == nullptr)
                return false;
            area->used = reinterpret_cast<uint32_t*>(block + offset[a.block]);
            area->start = block + offset[a.block] + 4;
            area->capacity = a.capacity;
            return true;
        }
        offset[a.block] += 4 + a.capacity;
    }
    return false;
}

// Returns null for an unknown key or when the area's block was not supplied.
void* CMixerMemory::Allocate(uint32_t count, uint16_t unitKind, uint32_t areaKey)
{
    MemoryAreaRec area;
    if (!FindArea(areaKey, &area))
        return nullptr;
    return AllocateInArea(count, unitKind, area);
}

// The record is passed by value, but its used pointer refers to the count inside the block, so the
// allocation persists. An unknown unit kind returns null and leaves the count as it was.
void* CMixerMemory::AllocateInArea(uint32_t count, uint16_t unitKind, MemoryAreaRec area)
{
    uint32_t used = *area.used;
    uint64_t size;
    switch (unitKind) {
    case kMemUnitBytes:
        size = count;
        break;
    case kMemUnitHalfWords:
        while (used & 1)
            ++used;
        size = uint64_t(count) * 2;
        break;
    case kMemUnitWords:
        while (used & 3)
            ++used;
        size = uint64_t(count) * 4;
        break;
    case kMemUnitPointers:
        // Aligns the address, not the count, because the data starts 4 bytes after the count. With
        // 8-byte pointers and an area whose data starts at an address ending in 4, a count of 0
        // moves to 4 first.
        while ((reinterpret_cast<uintptr_t>(area.start) + used) % alignof(void*))
            ++used;
        size = uint64_t(count) * sizeof(void*);
        break;
    default:
        return nullptr;
    }
    *area.used = used;
    // The sum is 64-bit, so a huge count cannot wrap and appear to fit. The comparison is strict:
    // in an empty 32-byte area a 31-byte request fits, while one of 32 bytes goes to the heap.
    if (uint64_t(used) + size < area.capacity) {
        *area.used = used + uint32_t(size);
        return area.start + used;
    }
    // The area is full: the block comes from the heap and is counted.
    if (m_heapBlocks == nullptr)
        m_heapBlocks = new HeapBlocks();
    auto* heap = static_cast<HeapBlocks*>(m_heapBlocks);
    // The trailing parentheses zero the memory, which an area allocation does not do. A zero-sized
    // request still gets a block of its own.
    heap->emplace_back(new uint8_t[size ? size : 1]());
    if (m_heapOverflow != nullptr) {
        uint32_t total;
        // The total has no type of its own, only raw bytes at the end of block 2, so it is copied
        // in and out instead of being read through a cast pointer.
        std::memcpy(&total, m_heapOverflow, 4);
        total += uint32_t(size);
        std::memcpy(m_heapOverflow, &total, 4);
    }
    return heap->back().get();
}

// Single allocations are not given back; area space stays taken and heap blocks last until the
// model is destroyed.
int CMixerMemory::Release(void*) { return 0; }

// The figure includes alignment padding but not the 4-byte count itself. The heap overflow key is
// not in the area table, so it is answered first.
uint32_t CMixerMemory::AreaUsed(uint32_t areaKey) const
{
    if (areaKey == kHeapOverflowKey) {
        if (m_heapOverflow == nullptr)
            return 0;
        uint32_t total;
        std::memcpy(&total, m_heapOverflow, 4);
        return total;
    }
    MemoryAreaRec area;
    if (!FindArea(areaKey, &area))
        return 0;
    return *area.used;
}

uint8_t* CMixerMemory::AreaBase(uint32_t areaKey) const
{
    MemoryAreaRec area;
    if (!FindArea(areaKey, &area))
        return nullptr;
    return area.start;
}

// ---------------------------------------------------------------------------
// Callbacks

bool CMixerMemory::RegisterCallbackAll(uint32_t mask, MemAPICallback function)
{
    // A refusal by one list does not stop the loop, so after a false result the function may still
    // be registered on other lists.
    bool all = true;
    for (uint32_t i = 0; i < kNumCallbackLists; ++i)
        if (AddToCallbackList(CallbackList(i), mask, function) == 0)
            all = false;
    return all;
}

int CMixerMemory::RegisterCallback(uint32_t list, uint32_t mask, MemAPICallback function)
{
    return AddToCallbackList(CallbackList(list), mask, function);
}

int CMixerMemory::RemoveCallback(uint32_t list, uint32_t mask, MemAPICallback function)
{
    return RemoveFromCallbackList(CallbackList(list), mask, function);
}

void CMixerMemory::Notify(MemAPINotifyRec* record, uint32_t mask)
{
    if (!NotificationsEnabled() || record == nullptr)
        return;
    record->model = this;
    // The event code is used directly as the list index.
    NotifyCallbackList(CallbackList(record->event), mask, record);
}

uint32_t CMixerMemory::FreeCallbackNodes() const
{
    return m_callbackNodeRepository ? m_callbackNodeRepository->size() : 0;
}

// ---------------------------------------------------------------------------

bool CMixerMemory::IsESModel() const
{
    constexpr uint32_t kModelName2 = 1; // the second word of the model name
    CElement* e = Element(ElemIdx::kBackupModelName);
    // Without the model name element, as before the model is built, the answer is false.
    return e != nullptr && uint32_t(e->GetRawValue(0, kModelName2)) == ConsoleFacts::kModelNameES;
}

void CMixerMemory::RebuildPatchCaches()
{
    CElement** elements = m_elements;
    if (elements == nullptr || m_elementCount == 0)
        return;
    // The first two patchers are alternatives, so one call never rebuilds both.
    CPatcher* first = IsESModel() ? m_patchers[1] : m_patchers[0];
    const ModelLogicRec& logic = ModelLogic();
    if (first)
        logic.buildPatchCache(first, elements);
    if (m_patchers[2])
        logic.buildPatchCache(m_patchers[2], elements);
    if (m_patchers[3])
        logic.buildPatchCache(m_patchers[3], elements);
}

void CMixerMemory::BuildModel(MixerMemoryDescRec description, MixerMemoryBlocksRec blocks, uint8_t clientCount,
                              CurrentClientFn currentClient, CMemAPIFactory* factory)
{
    if (m_built)
        return; // a model is built once
    m_built = true;
    m_blocks = blocks;
    // An empty first table selects the built-in description as a whole; tables are not merged one
    // by one.
    m_description = description.table[0] == nullptr ? BuiltInDescription() : description;
    m_heapOverflow = m_blocks.block[2] ? m_blocks.block[2] + BlockSize(2) - 4 : nullptr;
    m_callbackNodeRepository = new MemAPICallbackRepository(kCallbackNodeCount);
    m_callbackLists = new MemAPICallbackList*[kNumCallbackLists];
    for (uint32_t i = 0; i < kNumCallbackLists; ++i)
        m_callbackLists[i] = new MemAPICallbackList(m_callbackNodeRepository);
    // All four are made whatever the console model, because the name element that tells the models
    // apart does not exist yet.
    for (unsigned i = 0; i < 4; ++i)
        m_patchers[i] = ModelLogic().newPatcher(i);
    // The caller's blocks may hold anything, so every count must be cleared before the first
    // Allocate below.
    for (const ModelAreaDef& a : kModelAreas) {
        MemoryAreaRec area;
        if (FindArea(a.key, &area))
            *area.used = 0;
    }
    if (m_heapOverflow)
        std::memset(m_heapOverflow, 0, 4);
    m_clientCount = clientCount == 0 ? 1 : clientCount;
    m_currentClient = currentClient;

    CMemAPIFactory defaultFactory;
    CMemAPIFactory* f = factory ? factory : &defaultFactory;

    auto* elementParser = new CElementDescParser(m_description.table[kDescElements]);
    uint32_t elementTotal = elementParser->Count();
    m_elements = static_cast<CElement**>(Allocate(elementTotal ? elementTotal : 1, kMemUnitPointers, 0xD0000000u));
    auto* libraryParser = new CLibraryDescParser(m_description.table[kDescLibraries]);
    uint32_t libraryTotal = libraryParser->Count();
    m_libraries =
        static_cast<CLibraryStorage**>(Allocate(libraryTotal ? libraryTotal : 1, kMemUnitPointers, 0xE0000000u));
    for (uint32_t i = 0; i < elementTotal; ++i) {
        m_elements[i] = f->NewElement(elementParser->Get(i), this, i);
        // Raised after construction, so Element(i) still gives null while element i is being
        // constructed.
        ++m_elementCount;
    }
    delete elementParser;
    if (m_elementCount > 0) {
        CElement* e0 = m_elements[0];
        if (m_clientTable)
            m_clientTable->homeBuffer = AreaBase(0x00000000u);
        e0->SetClientBuffer(AreaBase(0x00000000u), true);
        if (m_clientTable)
            m_clientTable->relatedMask = kMaskAllButConsole;
    }
    for (uint32_t i = 0; i < libraryTotal; ++i) {
        m_libraries[i] = f->NewLibrary(this);
        // Raised before Setup, so the library can already be found through the model while it sets
        // itself up. Collections follow the same order.
        m_libraryCount = i + 1;
        m_libraries[i]->Setup(this, libraryParser->Get(i), i);
    }
    delete libraryParser;
    auto* collectionParser = new CCollectionDescParser(m_description.table[kDescCollections]);
    uint32_t collectionTotal = collectionParser->Count();
    m_collections =
        static_cast<CCollectionBase**>(Allocate(collectionTotal ? collectionTotal : 1, kMemUnitPointers, 0xF0000000u));
    for (uint32_t i = 0; i < collectionTotal; ++i) {
        m_collections[i] = f->NewCollection(this);
        m_collectionCount = i + 1;
        m_collections[i]->Setup(this, collectionParser->Get(i), i);
    }
    if (m_collectionCount > 0)
        m_collections[0]->SetApplyMaskExclusion(308);
    delete collectionParser;
    m_globalPaste = f->NewGlobalPaste(this);
    if (m_globalPaste)
        ModelLogic().allocateGlobalPasteBuffers(m_globalPaste);
    // Notifications are still off here, so Notify drops any record this write leads to.
    if (CElement* keys = Element(ElemIdx::kBackupKeySelect)) {
        if (keys->GetRawValue(0, 44) == 1)
            keys->SetValueGuarded(0, 44, 0, kMaskAll, kOriginUser);
    }
    if (m_elementCount == 0)
        return;
    m_elements[0]->SetProceduresEnabled(true, true);
    for (uint32_t i = 0; i < m_elementCount; ++i)
        if (m_elements[i]->Flags() & kMaskInitialise)
            m_elements[i]->MarkAllChanged(kMaskInitialise);
    // Runs after the initialise marks are set and before notifications go on, so Notify sends
    // nothing for the initial values.
    RunPostInitialise(m_elements);
    m_notificationsEnabled = 1;
    m_elements[0]->SetModified(false, true);
    m_rangeChecksOff = 0;
    for (uint32_t i = 0; i < m_libraryCount; ++i)
        m_libraries[i]->RebuildValidFlags();
    RebuildPatchCaches();
}

// Does nothing on a model without elements. With a zero argument the user entries of the libraries
// are kept.
void CMixerMemory::ResetModel(uint8_t clearUserEntries)
{
    if (m_elementCount == 0)
        return;
    static const uint32_t kValueAreas[] = {0x00000000u, 0x10000000u, 0x20000000u, 0x30000000u,
                                           0x40000000u, 0x50000000u, 0x60000000u, 0x70000000u};
    for (uint32_t key : kValueAreas) {
        MemoryAreaRec area;
        // Only the data is cleared. The used counts stay, so memory handed out earlier remains
        // allocated at the same addresses.
        if (FindArea(key, &area))
            std::memset(area.start, 0, area.capacity);
    }
    // Testing before decrementing lets an unsigned index count down to 0: three libraries are
    // visited as 2, 1, 0, and none gives no pass.
    for (uint32_t i = m_libraryCount; i-- > 0;)
        m_libraries[i]->ResetIndexMap();
    if (clearUserEntries) {
        for (uint32_t i = 0; i < m_libraryCount; ++i) {
            m_libraries[i]->ClearUserEntries();
            m_libraries[i]->ResetValidFlags();
        }
    }
    m_notificationsEnabled = 0;
    m_elements[0]->SetProceduresEnabled(false, true);
    m_rangeChecksOff = 1;
    for (uint32_t i = m_elementCount; i-- > 0;) {
        CElement* e = m_elements[i];
        uint32_t area = e->Area();
        // Elements of other areas get no defaults here; those in a cleared area hold zeros until a
        // later step writes them.
        if (area != 0x40000000u && area != 0x50000000u && area != 0x70000000u)
            continue;
        e->SetRangeOverride(true);
        for (uint32_t p = 0; p < e->ParamCount(); ++p) {
            int32_t def = e->GetIndParamTypeDefault(p);
            for (uint32_t c = 0; c < e->Instances(); ++c)
                e->SetValue(c, p, def, 0, kOriginUser);
        }
        e->SetRangeOverride(false);
    }
    // Must come before the scene recall below, so that no mask set before the reset is still in
    // place when it runs.
    for (uint32_t i = m_elementCount; i-- > 0;)
        m_elements[i]->SetAllRecallMask(0);
    if (m_libraryCount > 0)
        m_libraries[kLibraryScene]->RecallEntry(0, 0, 0, 3, 0, 0);
    if (CElement* lib = Element(ElemIdx::kBackupLibrary)) {
        for (uint32_t c : {0u, 1u, 2u, 10u})
            lib->SetValue(c, 4, 0, kMaskAll, kOriginUser);
    }
    for (uint32_t i = 0; i < m_collectionCount; ++i)
        m_collections[i]->RefreshFromDefaults(0x8000, 0);
    RunInitialiseToDefault(m_elements);
    RunPostInitialise(m_elements);
    m_rangeChecksOff = 0;
    m_elements[0]->SetProceduresEnabled(true, true);
    // Switched on only after the procedures have run, so listeners get no records through Notify
    // for the values rewritten since it was switched off.
    m_notificationsEnabled = 1;
    RebuildPatchCaches();
}
