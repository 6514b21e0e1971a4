// The root of the console memory model: builds every element, library and
// collection from the model description and owns the memory areas in which
// all parameter values live.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/model/mem_desc_types.h"
#include "console/model/mem_proc_types.h"
#include "console/model/mem_utility.h"

class CElement;
class CLibraryBase;
class CLibraryStorage;
class CCollectionBase;
class CGlobalPaste;
class CPatcher;
class CChannelCopyPaste;
class CUserLevelAccessTable;
class CMixerMemory;
struct CElementClientTable;
struct CollectionModelRec;

// Unit kinds of an allocation.
enum MemUnitKind : uint16_t {
    kMemUnitBytes = 0,
    kMemUnitHalfWords = 1,
    kMemUnitWords = 2,
    // This build's pointers: the address is aligned to alignof(void*). The
    // areas that hold pointer arrays are sized for them.
    kMemUnitPointers = 3
};

struct MemoryAreaRec {
    uint32_t* used; // the area's used count
    uint8_t* start;
    uint32_t capacity;
};

struct MixerMemoryBlocksRec {
    uint8_t* block[3];
};

using CurrentClientFn = uint32_t (*)(CMixerMemory* model);

// Creates the parts of a model; a caller may derive its own. A library it
// makes is a CLibraryBase or derived from it; the defaults are those that
// the library storage and the parameter logic register (mem_model_parts.h).
class CMemAPIFactory {
public:
    virtual CElement* NewElement(const ElementDescRec* descriptor, CMixerMemory* model, uint32_t index);
    virtual CLibraryStorage* NewLibrary(CMixerMemory* model);
    virtual CCollectionBase* NewCollection(CMixerMemory* model);
    virtual CGlobalPaste* NewGlobalPaste(CMixerMemory* model);
    virtual ~CMemAPIFactory() = default;
};

struct ModelAreaDef {
    uint32_t key;
    uint8_t block; // 0..2
    uint32_t capacity; // bytes after the u32 used count
};

// Pointer-holding areas are sized for this build's pointers.
constexpr uint32_t kPointerScale = sizeof(void*) / 4;

inline constexpr ModelAreaDef kModelAreas[] = {
    {0x00000000u, 0, 16640},
    {0x10000000u, 0, 32},
    {0x20000000u, 0, 32},
    {0x30000000u, 0, 32},
    {0x40000000u, 0, 40224},
    {0x50000000u, 0, 8192},
    {0x60000000u, 0, 1024},
    {0x70000000u, 0, 1024},
    {0x90000000u, 0, 185600},
    {0x80000000u, 1, 4500000},
    {0xA0000000u, 2, 38400 * kPointerScale},
    {0xB0000000u, 2, 32},
    {0xD0000000u, 2, 3072 * kPointerScale},
    {0xE0000000u, 2, 128 * kPointerScale},
    {0xF0000000u, 2, 160 * kPointerScale},
    {0x08000000u, 2, 131072},
    {0x18000000u, 2, 22400},
};
inline constexpr unsigned kModelAreaCount = sizeof(kModelAreas) / sizeof(kModelAreas[0]);
constexpr uint32_t kHeapOverflowKey = 1;

class CMixerMemory {
public:
    CMixerMemory();
    virtual ~CMixerMemory();

    // Bytes of memory block 0..2 that the caller allocates (block 3 also holds
    // the heap overflow total in its last u32).
    static constexpr uint32_t BlockSize(unsigned block)
    {
        uint32_t size = 0;
        for (const ModelAreaDef& a : kModelAreas)
            if (a.block == block)
                size += 4 + a.capacity;
        return block == 2 ? size + 4 : size;
    }

    virtual void BuildModel(MixerMemoryDescRec description, MixerMemoryBlocksRec blocks, uint8_t clientCount,
                            CurrentClientFn currentClient, CMemAPIFactory* factory);
    virtual void ResetModel(uint8_t clearUserEntries);
    virtual void* Allocate(uint32_t count, uint16_t unitKind, uint32_t areaKey);
    virtual int Release(void* address);
    virtual uint32_t AreaUsed(uint32_t areaKey) const;
    virtual uint8_t* AreaBase(uint32_t areaKey) const;
    virtual void* AllocateInArea(uint32_t count, uint16_t unitKind, MemoryAreaRec area);

    // The built-in description (both copies point at the same tables).
    static const MixerMemoryDescRec& BuiltInDescription();

    bool RegisterCallbackAll(uint32_t mask, MemAPICallback function);
    int RegisterCallback(uint32_t list, uint32_t mask, MemAPICallback function);
    int RemoveCallback(uint32_t list, uint32_t mask, MemAPICallback function);
    MemAPICallbackList* CallbackList(uint32_t index) const
    {
        return (m_callbackLists != nullptr && index < kNumCallbackLists) ? m_callbackLists[index] : nullptr;
    }
    // Sends a record on the list of its event code when notifications are on.
    void Notify(MemAPINotifyRec* record, uint32_t mask);
    static constexpr uint32_t GetMaxNumCallback() { return kCallbackNodeCount; }
    uint32_t FreeCallbackNodes() const;

    CElement** Elements() const { return m_elements; }
    CElement* Element(uint32_t index) const { return index < m_elementCount ? m_elements[index] : nullptr; }
    // The libraries as the model holds them: through their storage interface.
    CLibraryStorage** Libraries() const { return m_libraries; }
    CLibraryStorage* LibraryStorage(uint32_t index) const
    {
        return index < m_libraryCount ? m_libraries[index] : nullptr;
    }
    // A library as its own class (console/library/mem_lib_base.h): every
    // library of a model is one, whichever factory made it.
    template <class LibraryClass = CLibraryBase> LibraryClass* Library(uint32_t index) const
    {
        return static_cast<LibraryClass*>(LibraryStorage(index));
    }
    CCollectionBase** Collections() const { return m_collections; }
    CCollectionBase* Collection(uint32_t index) const
    {
        return index < m_collectionCount ? m_collections[index] : nullptr;
    }
    uint32_t ElementCount() const { return m_elementCount; }
    uint32_t LibraryCount() const { return m_libraryCount; }
    uint32_t CollectionCount() const { return m_collectionCount; }

    bool NotificationsEnabled() const { return m_notificationsEnabled != 0; }
    // Called when change flags were raised without the change-flag event
    // (notifications off or muted: recalls, resets, bulk loads), so that
    // whoever follows the flags through that event can look at every element.
    virtual void ChangesRaisedSilently() { }
    void SetNotificationsEnabled(bool on) { m_notificationsEnabled = on ? 1 : 0; }
    bool IsRangeCheckOff() const { return m_rangeChecksOff != 0; }
    void SetRangeCheckOff(bool off) { m_rangeChecksOff = off ? 1 : 0; }

    uint32_t CurrentClient() { return m_currentClient ? m_currentClient(this) : 0; }
    uint8_t ClientCount() const { return m_clientCount; }

    const MixerMemoryDescRec& Description() const { return m_description; }
    const ParamTypeRec* ParamTypes() const
    {
        return static_cast<const ParamTypeRec*>(m_description.table[kDescParamTypes]);
    }
    const RangeHandlerFn* RangeHandlers() const
    {
        return static_cast<const RangeHandlerFn*>(m_description.table[kDescRangeHandlers]);
    }
    const DefaultHandlerFn* DefaultHandlers() const
    {
        return static_cast<const DefaultHandlerFn*>(m_description.table[kDescDefaultHandlers]);
    }
    const RelatedProcFn* RelatedProcs() const
    {
        return static_cast<const RelatedProcFn*>(m_description.table[kDescRelatedProcs]);
    }
    const SetCheckFn* SetChecks() const { return static_cast<const SetCheckFn*>(m_description.table[kDescSetChecks]); }
    const ConstraintFn* Constraints() const
    {
        return static_cast<const ConstraintFn*>(m_description.table[kDescConstraints]);
    }
    const ElementCallbackFn* ElementCallbacks() const
    {
        return static_cast<const ElementCallbackFn*>(m_description.table[kDescCollectionCallbacks]);
    }
    const uint8_t* const* DefaultBlocks() const
    {
        return static_cast<const uint8_t* const*>(m_description.table[kDescDefaultBlocks]);
    }
    const LayoutKindRec* LayoutKinds() const
    {
        return static_cast<const LayoutKindRec*>(m_description.table[kDescConverters]);
    }
    const PreReadProcFn* PreReadProcs() const
    {
        return static_cast<const PreReadProcFn*>(m_description.table[kDescPreReadProcs]);
    }
    const RecallProcFn* PostReadProcs() const
    {
        return static_cast<const RecallProcFn*>(m_description.table[kDescPostReadProcs]);
    }
    const RecallProcFn* PreRecallProcs() const
    {
        return static_cast<const RecallProcFn*>(m_description.table[kDescPreRecallProcs]);
    }
    const RecallProcFn* RecallProcs() const
    {
        return static_cast<const RecallProcFn*>(m_description.table[kDescRecallProcs]);
    }

    CElementClientTable* ClientTable() const { return m_clientTable; }
    void SetClientTable(CElementClientTable* table) { m_clientTable = table; }
    CollectionModelRec* CollectionRecord() const { return m_collectionRecord; }
    void SetCollectionRecord(CollectionModelRec* rec) { m_collectionRecord = rec; }

    CChannelCopyPaste* ChannelCopyPaste() const { return m_channelCopyPaste; }
    CUserLevelAccessTable* UserLevelAccessTable() const { return m_userLevelAccess; }
    CGlobalPaste* GlobalPaste() const { return m_globalPaste; }
    CPatcher* Patcher(unsigned i) const { return i < 4 ? m_patchers[i] : nullptr; }
    uint8_t* Block(unsigned i) const { return i < 3 ? m_blocks.block[i] : nullptr; }

    // Rebuilds the caches of the four patchers (the first on the 32- and
    // 48-channel models, the second on the ES model, then the third and fourth).
    void RebuildPatchCaches();
    bool IsESModel() const;

private:
    bool FindArea(uint32_t key, MemoryAreaRec* area) const;
    void DeleteParts();

    CElement** m_elements = nullptr;
    CLibraryStorage** m_libraries = nullptr;
    CCollectionBase** m_collections = nullptr;
    MemAPICallbackList** m_callbackLists = nullptr;
    MemAPICallbackRepository* m_callbackNodeRepository = nullptr;
    uint8_t m_notificationsEnabled = 0;
    uint8_t m_rangeChecksOff = 1;
    uint32_t m_elementCount = 0;
    uint32_t m_libraryCount = 0;
    uint32_t m_collectionCount = 0;
    CChannelCopyPaste* m_channelCopyPaste = nullptr;
    CUserLevelAccessTable* m_userLevelAccess = nullptr;
    CGlobalPaste* m_globalPaste = nullptr;
    CPatcher* m_patchers[4] = {nullptr, nullptr, nullptr, nullptr};
    MixerMemoryBlocksRec m_blocks = {{nullptr, nullptr, nullptr}};
    CurrentClientFn m_currentClient = nullptr;
    uint8_t m_clientCount = 1;
    CElementClientTable* m_clientTable = nullptr;
    CollectionModelRec* m_collectionRecord = nullptr;
    MixerMemoryDescRec m_description = {};
    uint8_t* m_heapOverflow = nullptr;
    bool m_built = false;
    void* m_heapBlocks = nullptr; // list of blocks taken from the heap (freed with the model)
};
