// The model's side of a console library: the parser of the library records
// of the description (table 3) and the storage interface through which the
// model, its handlers and its procedures reach a library's entries. The
// library class (console/library) implements the interface; the model holds
// every library through it.
#pragma once

#include <cstdint>

#include "console/model/mem_col_base.h"

// The libraries of the console, by their place in the model's library array.
enum LibraryIndex : uint32_t {
    kLibraryScene = 0,
    kLibraryInputPatch = 1,
    kLibraryOutputPatch = 2,
    kLibraryInputChannel = 3,
    kLibraryOutputChannel = 4,
    kLibraryInputEQ = 5,
    kLibraryOutputEQ = 6,
    kLibraryDynamics = 7,
    kLibraryGEQ = 8,
    kLibraryEffect = 9,
    kLibraryHeadAmp = 10
};

// The undo buffers of a library, as bits of its undo capabilities, its undo
// status and the undo events.
enum LibraryUndoKind : uint32_t { kUndoStore = 1, kUndoRecall = 2, kUndoClear = 4, kUndoEdit = 8 };

class CLibraryDescParser {
public:
    explicit CLibraryDescParser(const void* table);
    virtual ~CLibraryDescParser();
    virtual uint32_t Count() const { return m_count; }
    // The record of library i (header words, then N member records); record 0 out of range.
    virtual const uint32_t* Get(uint32_t i) const;
    uint32_t TotalMembers() const { return m_totalMembers; }

private:
    uint32_t m_count = 0;
    uint32_t m_totalMembers = 0;
    const uint32_t** m_index = nullptr;
};

class CLibraryStorage : public CCollectionBase {
public:
    using CCollectionBase::CCollectionBase;

    // --- numbering
    // First entry above the read-only presets.
    virtual uint32_t FirstUserEntry() const = 0;
    virtual uint32_t LastEntry() const = 0;
    virtual uint32_t LastPresetEntry() const = 0;
    // Bit 0 store, bit 1 recall, bit 2 clear undo, bit 3 the edit buffers.
    virtual uint32_t UndoCapabilities() const = 0;

    // --- entries
    virtual int GetEntryValue(uint32_t entry, uint32_t element, uint32_t parameter, uint32_t instance,
                              int32_t* value) = 0;
    virtual int SetEntryValue(uint32_t entry, uint32_t element, uint32_t parameter, uint32_t instance, int32_t value,
                              int reserved) = 0;
    // The block of an entry as it is stored (presets point into the preset block).
    virtual int EntryAddress(uint32_t entry, uint8_t** address) const = 0;
    // 1 while a recall runs, with its entry.
    virtual int QueryState(uint16_t* entry) const = 0;
    virtual int RecallEntry(uint32_t variant, uint32_t channel, uint32_t entry, uint32_t mask, int libraryBuffer,
                            int op) = 0;

    // --- model build and reset
    virtual int ResetIndexMap() = 0;
    virtual int ClearUserEntries() = 0;
    virtual uint32_t ResetValidFlags() = 0;
    virtual uint32_t RebuildValidFlags() = 0;
};
