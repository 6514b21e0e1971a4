// Collections: named groups of element parameters that travel as one data
// block (bulk dumps, document contents, library entries). A collection packs
// the current values into a block, validates and converts received blocks,
// applies them to the elements and seals blocks with a checksum.
#pragma once

#include <cstdint>

#include "console/model/mem_desc_types.h"
#include "console/model/mem_proc_types.h"
#include "console/model/mem_utility.h"

class CMixerMemory;
class CElement;

// One per model, shared by the collections (and libraries).
struct CollectionModelRec {
    uint8_t clientCount;
    uint8_t balanceSwap;
    int16_t refCount;
    uint32_t applyMaskComplement; // the exclusion bits held complemented
};

class CCollectionDescParser {
public:
    explicit CCollectionDescParser(const void* table);
    virtual ~CCollectionDescParser() = default;
    virtual uint32_t Count() const { return m_count; }
    virtual const MemberRecordDesc* Get(uint32_t i) const;

private:
    const uint32_t* m_words;
    uint32_t m_count;
};

// The byte position of one value inside a block.
struct BlockPosition {
    uint32_t offset;
    uint32_t bit; // bit parameters: the bit within the byte
    uint8_t kind; // type code
};

// The selected instances of one parameter of one layout member, as they are
// packed in a block: value k (instance first + k) lies at offset + k * size,
// or for bit parameters at bit k % 8 of byte offset + k / 8.
struct LayoutRun {
    uint32_t memberIndex;
    const LayoutMemberRec* member;
    CElement* element;
    uint32_t parameter;
    uint32_t first; // first selected instance
    uint32_t count; // selected instances
    uint32_t offset; // block offset of the first value
    uint8_t kind; // type code
    // How many of the run's instances lie below the element's instance count.
    uint32_t CountWithin(uint32_t instances) const
    {
        if (first >= instances)
            return 0;
        return count < instances - first ? count : instances - first;
    }
    BlockPosition Position(uint32_t k) const
    {
        uint32_t size = kind & 0x7Fu;
        return size == 0 ? BlockPosition {offset + k / 8, k % 8, kind} : BlockPosition {offset + k * size, 0, kind};
    }
};

class CCollectionBase {
public:
    explicit CCollectionBase(CMixerMemory* model);
    virtual ~CCollectionBase();

    virtual int Setup(CMixerMemory* model, const void* descriptor, uint32_t index);
    virtual uint32_t MemberDataSize(const LayoutRec* layout);
    virtual uint32_t MaxMemberDataSize();
    virtual int AllocateStorage();
    virtual uint32_t EntryCount() const;
    virtual uint32_t DataSize() const;
    virtual uint8_t* CaptureCurrent(uint32_t memberSet);
    virtual int ReadData(uint32_t memberSet, uint32_t channel, uint8_t* buffer, uint32_t size);
    virtual int WriteData(uint32_t unused, uint32_t channel, uint32_t mask, const uint8_t* block, uint32_t size,
                          int procedureFlag, int origin);
    virtual void NotifyChanged(uint32_t member, uint32_t mask);
    virtual int FillBlock(uint32_t memberSet, uint32_t channel, uint8_t* buffer, bool raw);
    virtual int ApplyBlockMuted(int origin, uint32_t memberSet, uint32_t channel, uint32_t mask, const uint8_t* block);
    virtual void SetElementCallback(ElementCallbackFn callback) { m_callback = callback; }
    virtual ElementCallbackFn GetCallback() const { return m_callback; }
    virtual void SetBalanceSwap(bool on);
    virtual bool IsApplying() const { return m_applying != 0; }
    virtual int SelectMemberSet(uint32_t memberSet);
    virtual uint32_t MemberSetCount() const { return 1; }
    virtual int ValidateData(uint8_t* block, uint32_t size);
    virtual int SetBlockValue(uint32_t element, uint32_t parameter, uint32_t instance, int32_t value, uint8_t* block);
    virtual uint32_t ExtraBufferSize() const;
    virtual uint8_t* ExtraBuffer() const { return m_extraBuffer; }
    virtual int GetBlockValue(uint32_t element, uint32_t parameter, uint32_t instance, int32_t* value,
                              const uint8_t* block);
    virtual bool RegisterCallbackAll(uint32_t mask, MemAPICallback function);
    virtual int RegisterCallback(uint32_t list, uint32_t mask, MemAPICallback function);
    virtual int RemoveCallback(uint32_t list, uint32_t mask, MemAPICallback function);
    virtual void SetNotificationsEnabled(bool on);
    virtual bool NotificationsEnabled() const;
    virtual void SetApplyMaskExclusion(uint32_t bits);
    virtual uint32_t GetApplyMaskExclusion() const;
    virtual uint32_t GetApplyMask() const;
    virtual uint32_t GetInstanceBase() const;
    virtual int ConvertData(const uint8_t* block, uint32_t size, uint8_t* destination, uint32_t destinationSize);
    virtual int ApplyParamImage(uint32_t element, uint32_t parameter, uint32_t count, uint32_t mask,
                                const uint8_t* image);
    virtual int CaptureEntry(uint32_t memberSet);
    virtual int FillData(uint32_t memberSet, uint32_t channel, uint8_t* buffer, bool raw);
    virtual int ApplyEntry(int origin, uint32_t memberSet, uint32_t mask);
    virtual int ApplyEntryEx(int origin, uint32_t memberSet, const uint8_t* block, uint32_t mask, int applyFlag);
    virtual int ApplyBlockToElements(int origin, uint32_t memberSet, uint32_t mask, int applyFlag,
                                     const uint8_t* block);
    virtual int MarkMembersChanged(uint32_t memberSet, uint32_t mask);
    virtual int LocateValue(const LayoutRec* layout, uint32_t element, uint32_t parameter, uint32_t instance,
                            uint32_t* byteOffset, uint32_t* bit, uint32_t* count);

    int RefreshFromDefaults(uint32_t memberSet, uint32_t mask);

    // The names under which the libraries' callers know the same operations.
    int CaptureToBuffer(uint32_t variant, uint32_t channel, uint8_t* buffer, bool current)
    {
        return FillBlock(variant, channel, buffer, current);
    }
    int ApplyBuffer(int origin, uint32_t variant, uint32_t channel, uint32_t mask, const uint8_t* buffer)
    {
        return ApplyBlockMuted(origin, variant, channel, mask, buffer);
    }
    int PackEntry(uint32_t channel, uint8_t* buffer, bool current)
    {
        return FillData(m_currentMemberSet, channel, buffer, current);
    }
    int UnpackEntry(int origin, uint32_t channel, uint32_t mask, int flag, const uint8_t* buffer)
    {
        return ApplyBlockToElements(origin, channel, mask, flag, buffer);
    }
    int LocateParam(const LayoutRec* layout, uint32_t element, uint32_t parameter, uint32_t channel, uint32_t* offset,
                    uint32_t* bit, uint32_t* count)
    {
        return LocateValue(layout, element, parameter, channel, offset, bit, count);
    }
    int WriteBlockParam(uint32_t element, uint32_t parameter, uint32_t channel, int32_t value, uint8_t* block)
    {
        return SetBlockValue(element, parameter, channel, value, block);
    }
    void SetLinkedObject(ElementCallbackFn callback) { SetElementCallback(callback); }
    // Data size of the member set in force (a library's variant).
    uint32_t CurrentSetSize() const;

    // --- facts
    CMixerMemory* Model() const { return m_model; }
    uint32_t Index() const { return m_index; }
    bool IsReady() const { return m_ready != 0; }
    bool WasConverted() const { return m_converted != 0; }
    const MemberRecordDesc* Descriptor() const { return m_desc; }
    uint8_t* SnapshotBuffer() const { return m_snapshot; }
    uint32_t CurrentMemberSet() const { return m_currentMemberSet; }
    // The layout of a version of this collection's kind; null when it never existed.
    const LayoutRec* LayoutOf(uint32_t version) const;
    const LayoutRec* CurrentLayout() const;
    CollectionModelRec* ModelRecord() const { return m_modelRec; }

protected:
    // Visits every value of a layout in packing order.
    // fn(member, element, parameter, instance, position) -> false stops the walk.
    template <typename Fn>
    uint32_t WalkLayout(const LayoutRec* layout, uint32_t memberSet, uint32_t channel, Fn&& fn) const;
    // The same walk one parameter run at a time: fn(const LayoutRun&) -> false stops the walk.
    // Returns the block size (or, when stopped, the offset of the run that stopped it).
    template <typename Fn>
    uint32_t WalkRuns(const LayoutRec* layout, uint32_t memberSet, uint32_t channel, Fn&& fn) const;
    uint32_t SelectedFirst(const LayoutMemberRec& m, uint32_t memberSet, uint32_t channel, CElement* e,
                           uint32_t* count) const;
    int RunPreRead(uint32_t memberSet, uint32_t channel, uint8_t* buffer);
    // Converts a block of an older layout into the current one value by value.
    int ConvertByLayout(const LayoutRec* old, const uint8_t* source, uint32_t size, uint8_t* destination);
    int RunPostRead(uint32_t memberSet, uint32_t channel, uint8_t* buffer);
    // The packed position and width of a value in a block of the layout.
    int LocatePosition(const LayoutRec* layout, uint32_t element, uint32_t parameter, uint32_t instance,
                       BlockPosition* at, uint32_t* count) const;

    uint8_t* m_extraBuffer = nullptr;
    uint8_t* m_snapshot = nullptr;
    uint32_t* m_setSizes = nullptr;
    uint32_t m_largestSize = 0;
    CMixerMemory* m_model;
    uint32_t** m_offsetTables = nullptr;
    uint8_t m_converted = 0;
    uint8_t m_ready = 0;
    uint8_t m_applying = 0;
    uint8_t m_spare = 0;
    ElementCallbackFn m_callback = nullptr;
    const MemberRecordDesc* m_desc = nullptr;
    uint16_t m_index = 0;
    uint16_t m_currentMemberSet = 0;
    CollectionModelRec* m_modelRec = nullptr;
    bool m_deliveringFactoryData = false;
};
