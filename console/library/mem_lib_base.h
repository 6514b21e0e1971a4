// A console library: numbered entries of one block form (scenes, channel,
// EQ, dynamics, GEQ, effect, patch and head-amp libraries). Entries up to the
// last preset are read-only presets taken from the model's default blocks;
// user entries live in the model's areas. Every entry is a block with a
// 28-byte header, packed parameter data and a checksum in its last word.
#pragma once

#include <cstdint>

#include "console/model/mem_library_storage.h"

// The header of every entry block: the title, the layout version (big-endian),
// the attribute byte (bit 0: protected) and the member set the entry was
// stored from.
constexpr uint32_t kEntryTitleBytes = 16;
constexpr uint32_t kEntryVersionAt = 16;
constexpr uint32_t kEntryAttributeAt = 18;
constexpr uint32_t kEntryMemberSetAt = 19;
constexpr uint32_t kEntryHeaderBytes = 28;
constexpr uint8_t kEntryProtectBit = 1;

// The scene fields: the entry number that addresses the current memory in
// place of a stored scene, the field sizes, and the parameters of the
// scene's links to patch and head-amp library entries.
constexpr uint32_t kSceneCurrentState = 0xFFFF;
constexpr uint32_t kSceneCommentBytes = 32;
constexpr uint32_t kSceneMIDIWords = 20;
constexpr uint32_t kSceneLinkOn = 0, kSceneLinkNo = 1;

// Parameters of kBackupLibrary (one instance per library).
enum LibraryStateParam : uint32_t {
    kLibNow = 0,
    kLibLast = 1,
    kLibEditFlag = 2,
    kLibEditTitleFlag = 3,
    kLibUndoStatus = 4,
    kLibStoreUndoNum = 5,
    kLibRecallUndoNum = 6,
    kLibRecallUndoCh = 7,
    kLibRecallUndoVariant = 8,
    kLibClearUndoNum = 9,
    kLibEditCopyStatus = 10,
    kLibEditUndoStatus = 11,
    kLibEditUndoNum = 12
};

// The edit that the edit undo takes back (kLibEditUndoStatus; 0: none).
enum LibraryEditKind : int32_t { kEditCut = 1, kEditClear = 2, kEditInsert = 3, kEditPaste = 4 };

class CLibraryBase : public CLibraryStorage {
public:
    explicit CLibraryBase(CMixerMemory* model);
    ~CLibraryBase() override;

    // --- collection operations
    int Setup(CMixerMemory* model, const void* descriptor, uint32_t index) override;
    int AllocateStorage() override;
    uint32_t EntryCount() const override;
    uint32_t DataSize() const override { return m_entryLength; }
    int SelectMemberSet(uint32_t variant) override;
    uint32_t MemberSetCount() const override { return m_header ? m_header->memberCount : 1; }
    void NotifyChanged(uint32_t member, uint32_t mask) override;
    // Writes a received entry of a variant to the current state of a channel without storing it:
    // (variant, channel, mask, block, length, keep callback, user-level operation).
    int WriteData(uint32_t variant, uint32_t channel, uint32_t mask, const uint8_t* block, uint32_t size,
                  int keepCallback, int op) override;

    // --- numbering
    uint32_t FirstEntry() const { return m_header ? m_header->firstEntry : 0; }
    uint32_t LastEntry() const final { return m_header ? m_header->lastEntry : 0; }
    uint32_t LastPresetEntry() const final { return m_header ? m_header->lastPreset : 0; }
    // First entry above the read-only presets.
    uint32_t FirstUserEntry() const final;
    uint32_t PresetEntries() const { return LastPresetEntry() - FirstEntry() + 1; }
    uint32_t TotalEntries() const { return LastEntry() - FirstEntry() + 1; }
    uint32_t UserEntryCount() const { return LastEntry() > LastPresetEntry() ? LastEntry() - LastPresetEntry() : 0; }
    uint8_t Capabilities() const { return m_capabilities; }
    uint32_t UndoCapabilities() const final;
    uint32_t VariantDataSize(uint32_t variant) const;
    uint32_t LibraryNumber() const { return m_index; }

    // --- entries
    bool IsPresetEntry(uint32_t entry) const { return entry <= LastPresetEntry(); }
    bool IsEntryValid(uint32_t entry, bool checkData = false) const;
    bool ValidFlag(uint32_t entry) const;
    void SetValidFlag(uint32_t entry, bool on);
    uint32_t StorageOf(uint32_t entry) const;
    // Pointer to the block of a storage slot; presets point into the preset block.
    int EntryPointer(uint32_t slot, uint8_t** pointer) const;
    int EntryDataPointer(uint32_t entry, uint8_t** pointer) const;
    int EntryAddress(uint32_t entry, uint8_t** address) const final { return EntryDataPointer(entry, address); }
    int EntryVariant(uint32_t entry, uint32_t* variant) const;
    bool IsEntryProtected(uint32_t entry) const;

    int ResetIndexMap() final;
    int ClearSlot(uint32_t slot);
    int ClearUserEntries() final;
    uint32_t ResetValidFlags() final;
    uint32_t RebuildValidFlags() final;
    uint32_t FirstEmptyEntry() const;
    // Whether a recall is running, and its entry; also the library's state query.
    bool RecallState(uint16_t* entry) const;
    int QueryState(uint16_t* entry) const final { return RecallState(entry) ? 1 : 0; }

    // --- commands
    int StoreEntry(uint32_t variant, uint32_t channel, uint32_t entry, uint32_t mask, int op);
    int RecallEntry(uint32_t variant, uint32_t channel, uint32_t entry, uint32_t mask, int libraryBuffer, int op) final;
    int ClearEntry(uint32_t entry, uint32_t mask, int op);
    int ReadEntryData(uint32_t entry, uint8_t* buffer, uint32_t* length, int setLength = 1);
    int WriteEntryData(uint32_t entry, const uint8_t* data, uint32_t length, uint32_t mask, int force, int op = 0);
    int ReadEntryParam(uint32_t entry, uint32_t element, uint32_t parameter, uint32_t channel, int32_t* value);
    int WriteEntryParam(uint32_t entry, uint32_t element, uint32_t parameter, uint32_t channel, int32_t value);
    // The names under which the model's handlers and procedures call them.
    int GetEntryValue(uint32_t entry, uint32_t element, uint32_t parameter, uint32_t instance, int32_t* value) final
    {
        return ReadEntryParam(entry, element, parameter, instance, value);
    }
    int SetEntryValue(uint32_t entry, uint32_t element, uint32_t parameter, uint32_t instance, int32_t value, int) final
    {
        return WriteEntryParam(entry, element, parameter, instance, value);
    }
    // One parameter of a stored entry; starts from the parameter's default.
    int EntryParamValue(uint32_t entry, uint32_t element, uint32_t instance, uint32_t parameter, int32_t* value);
    int GetEntryTitle(uint32_t entry, char* text17);
    int SetEntryTitle(uint32_t entry, const char* title16, uint32_t mask, int op);
    int GetCurrentTitle(char* text17) const;
    int SetCurrentTitle(const char* title16, uint32_t mask, int origin);
    uint32_t RecallMask() const { return GetApplyMask(); }
    int ReadBlockParam(uint32_t element, uint32_t parameter, uint32_t channel, int32_t* value, const uint8_t* block);
    void SealBlock(uint8_t* block);
    bool CheckBlock(const uint8_t* block) const;
    int ExecStoreUndo(uint32_t mask, int op);
    int ExecRecallUndo(uint32_t mask, int libraryBuffer, int op);
    // Stores one element parameter value inside a stored entry.
    int SetEntryAttributes(uint32_t entry, uint32_t element, uint32_t instance, uint32_t parameter, int32_t value,
                           uint32_t mask, int force, int origin);
    // The undo status of the library's kBackupLibrary instance (bit 2 hidden in preview mode).
    uint32_t UndoStatus() const;
    // --- edit commands of a library with edit buffers (the scenes)
    int CopyEntries(uint32_t entry, uint32_t mask, int op = 0);
    int PasteEntries(uint32_t entry, uint32_t mask, int op = 0);
    int InsertEntries(uint32_t entry, uint32_t mask, int op = 0);
    int CutEntries(uint32_t entry, int force, uint32_t mask, int op = 0);
    int ClearEntries(uint32_t entry, int force, uint32_t mask, int op = 0);
    int UndoEdit(uint32_t mask, int op = 0);
    void DropEditUndo();
    void DropEditUndoIfEntry(uint32_t entry);
    void DropStoreUndoIfEntry(uint32_t entry);
    const uint8_t* IndexMap() const { return m_indexMap; }
    void DropStoreUndo();
    void DropRecallUndo();
    // True (after event 55) when the current user level forbids the operation.
    bool CheckUserLevel(int operation, int sceneCode, int libraryCode);
    // 1 when the user-level table is in force and refuses the operation code (no event); 0 for code 0.
    int IsOperationRefused(int code) const;

    const uint8_t* PresetBlock() const { return m_presetBlock; }

    // --- small entry operations
    int FormatEntryNumber(int32_t entry, char text5[5]) const;
    uint8_t* EntryDataOrNull(uint32_t entry) const;
    int ReadEntryAsVariant(uint32_t variant, uint32_t entry, uint8_t* buffer, uint32_t* length, int setLength);
    int ReadUndoBuffer(uint32_t kind, uint8_t* buffer, uint32_t length) const;
    int WriteUndoBuffer(uint32_t kind, const uint8_t* buffer, uint32_t length);
    uint32_t IndexMapSize() const;
    int ReadIndexMap(uint8_t* buffer, uint32_t length) const;
    int WriteIndexMap(const uint8_t* map, uint32_t length);
    uint32_t MapEntryNumber(uint32_t entry) const { return StorageOf(entry); }
    int ResealEntry(uint32_t entry);
    int ClearUserSlot(uint32_t entry);
    int CopyEntryData(uint32_t sourceSlot, uint32_t targetSlot);
    bool IsPresetIndex(uint32_t number) const { return (number & 0x0FFF) <= LastPresetEntry(); }
    uint32_t StorageIndex(uint32_t slot) const { return slot - (LastPresetEntry() + 1); }
    int GetEntryVersion(uint32_t entry, uint16_t* version) const;
    int SetEntryVersion(uint32_t entry, uint16_t version);
    int GetEntryAttribute(uint32_t entry, uint8_t* on) const;
    int SetEntryAttribute(uint32_t entry, bool on);
    int SetEntryProtect(uint32_t entry, bool on, uint32_t mask, int op);
    int StoreEntryWithTitle(uint32_t variant, uint32_t channel, uint32_t entry, const char* title16, uint32_t mask,
                            int op);
    int GetBlockTitle(int32_t entry, char text17[17], const uint8_t* block) const;
    int RunPostRecallProc(uint32_t variant, uint32_t channel, uint32_t entry, uint32_t mask);
    uint8_t BufferVariant(const uint8_t* buffer) const { return buffer ? buffer[19] : 0; }
    int ExecClearUndo(uint32_t mask, int op);
    // Keeps the current state of a channel as the recall undo (or, with undoNow, undoes the last recall).
    int SaveRecallUndo(uint32_t variant, uint32_t channel, int undoNow, uint32_t mask);

    // --- capture and apply by storage slot
    using CLibraryStorage::ApplyEntry;
    using CLibraryStorage::ApplyEntryEx;
    using CLibraryStorage::CaptureEntry;
    // Captures the current state of a channel as an entry of the current variant and seals it.
    int ReadData(uint32_t variant, uint32_t channel, uint8_t* buffer, uint32_t length) override;
    // Packs a channel into a stored block: take-current parameters get their value, the others their default.
    int CaptureEntry(uint32_t channel, uint32_t slot);
    int ApplyEntry(int lead, uint32_t variant, uint32_t channel, uint32_t slot, uint32_t mask);
    int ApplyEntryEx(int lead, uint32_t channel, uint32_t slot, uint32_t mask, int unpack);
    // Applies entry 0 (the initial data) to a channel.
    int ApplyInitialEntry(uint32_t channel, uint32_t mask);

    // --- checksums, versions, attributes and titles of stored blocks
    uint32_t ComputeEntryChecksum(uint32_t slot, uint32_t size) const;
    int StoreEntryChecksum(uint32_t slot, uint32_t value, uint32_t size);
    uint32_t ReadEntryChecksum(uint32_t slot, uint32_t size) const;
    bool CheckEntryChecksum(uint32_t slot, uint32_t size) const;
    uint32_t ComputeBlockChecksum(uint32_t entry, const uint8_t* block, uint32_t size) const;
    int StoreBlockChecksum(uint32_t entry, uint8_t* block, uint32_t value, uint32_t size) const;
    uint32_t ReadBlockChecksum(uint32_t entry, const uint8_t* block, uint32_t size) const;
    bool CheckBlockChecksum(uint32_t entry, const uint8_t* block, uint32_t size) const;
    int SetBlockVersion(uint8_t* block, uint16_t version);
    int GetBlockVersion(const uint8_t* block, uint16_t* version) const;
    int SetBlockAttribute(uint8_t* block, bool on);
    int GetBlockAttribute(const uint8_t* block, uint8_t* on) const;
    int SetBlockTitle(uint32_t entry, const char* title16, uint8_t* block, uint32_t mask);
    int SetFirstSlotTitle(const char* title16, uint32_t mask);
    // Where a parameter lies inside a stored entry: a pointer to its first byte and its value count.
    // Where the values of all instances of a parameter lie in a stored entry
    // and their size; kMemBufferTooSmall when length bytes cannot hold them.
    int EntryParamArea(uint32_t entry, CElement& e, uint32_t element, uint32_t parameter, uint32_t length, uint8_t** at,
                       uint32_t* bytes);
    int LocateEntryParam(uint32_t entry, uint32_t element, uint32_t parameter, uint32_t channel, uint8_t** pointer,
                         uint32_t* count);

    // --- reserved scene and buffer operations (recall safe per scene is not kept here)
    int SceneReserved1(uint32_t entry, bool on, uint32_t mask);
    int SceneReserved2(uint32_t entry, uint8_t* out);
    int SceneReserved3(uint32_t entry, uint8_t* on, uint8_t* recallOrSafe);
    int BufferReserved1(uint8_t* buffer, bool on);
    int BufferReserved2(const uint8_t* buffer, uint8_t* out);
    int BufferReserved3(const uint8_t* buffer, uint8_t* on, uint8_t* recallOrSafe);

    // --- single parameters inside stored entries
    int GetEntryParamArray(uint32_t entry, uint32_t element, uint32_t parameter, uint32_t length, uint8_t* buffer);
    int SetEntryParamArray(uint32_t entry, uint32_t element, uint32_t parameter, uint32_t length, const uint8_t* values,
                           uint32_t mask, int force);
    int SetEntryParamValues(uint32_t entry, uint32_t element, uint32_t channel, uint32_t first, uint32_t last,
                            const uint8_t* values, uint32_t mask, int force, int origin);
    int GetEntryParamValues(uint32_t entry, uint32_t element, uint32_t channel, uint32_t first, uint32_t last,
                            uint8_t* buffer);

    // --- scene fields of stored scenes (entry 0xFFFF: the current state)
    int SetSceneInPatchLink(uint32_t entry, uint32_t number, bool on, uint32_t mask);
    int GetSceneInPatchLink(uint32_t entry, uint16_t* number, uint8_t* on);
    int SetSceneOutPatchLink(uint32_t entry, uint32_t number, bool on, uint32_t mask);
    int GetSceneOutPatchLink(uint32_t entry, uint16_t* number, uint8_t* on);
    int SetSceneHALink(uint32_t entry, uint32_t number, bool on, uint32_t mask);
    int GetSceneHALink(uint32_t entry, uint16_t* number, uint8_t* on);
    int SetSceneComment(uint32_t entry, const char* text, uint32_t length, uint32_t mask, int origin);
    int GetSceneComment(uint32_t entry, char* text33);
    int SetSceneMIDIMessage(uint32_t entry, const uint16_t* values, bool txOn, uint32_t mask);
    int GetSceneMIDIMessage(uint32_t entry, uint16_t* values, uint8_t* txOn);
    int SetSceneDateTime(uint32_t entry, const uint8_t* six, uint32_t mask);
    int GetSceneDateTime(uint32_t entry, uint8_t* six);
    int SetSceneGPIOut(uint32_t entry, uint32_t port, uint32_t value, uint32_t mask);
    int GetSceneGPIOut(uint32_t entry, uint32_t port, uint8_t* value);
    int SetSceneRemoteTransport(uint32_t entry, uint32_t assign, uint32_t transport, uint32_t mask);
    int GetSceneRemoteTransport(uint32_t entry, uint8_t* assign, uint8_t* transport);
    // Instances of the MIDI message of a scene.
    uint32_t SceneMIDIMessageCount() const;

    // --- the same fields on a free entry-format buffer (sealed after every write)
    int SetBufferTitle(uint8_t* buffer, const char* title16);
    int GetBufferTitle(const uint8_t* buffer, char* text17);
    int SetBufferProtect(uint8_t* buffer, bool on);
    bool IsBufferProtected(const uint8_t* buffer) const;
    int SetBufferInPatchLink(uint8_t* buffer, uint32_t number, bool on);
    int GetBufferInPatchLink(const uint8_t* buffer, uint16_t* number, uint8_t* on);
    int SetBufferOutPatchLink(uint8_t* buffer, uint32_t number, bool on);
    int GetBufferOutPatchLink(const uint8_t* buffer, uint16_t* number, uint8_t* on);
    int SetBufferHALink(uint8_t* buffer, uint32_t number, bool on);
    int GetBufferHALink(const uint8_t* buffer, uint16_t* number, uint8_t* on);
    int SetBufferComment(uint8_t* buffer, const char* text, uint32_t length);
    int GetBufferComment(const uint8_t* buffer, char* text33);
    int SetBufferMIDIMessage(uint8_t* buffer, const uint16_t* values, bool txOn);
    int GetBufferMIDIMessage(const uint8_t* buffer, uint16_t* values, uint8_t* txOn);
    int SetBufferDateTime(uint8_t* buffer, const uint8_t* six);
    int GetBufferDateTime(const uint8_t* buffer, uint8_t* six);
    int SetBufferGPIOut(uint8_t* buffer, uint32_t port, uint32_t value);
    int GetBufferGPIOut(const uint8_t* buffer, uint32_t port, uint8_t* value);
    int SetBufferRemoteTransport(uint8_t* buffer, uint32_t assign, uint32_t transport);
    int GetBufferRemoteTransport(const uint8_t* buffer, uint8_t* assign, uint8_t* transport);

    // Converts an output channel entry of one variant into a block of another (checksum left 0).
    void Convert(const uint8_t* stored, uint32_t storedVariant, uint8_t* target, uint32_t targetVariant);

private:
    void SetState(uint32_t parameter, int32_t value, uint32_t mask, int origin);
    int32_t State(uint32_t parameter) const;
    void SendLibraryEvent(uint32_t event, uint32_t entry, uint32_t v1, uint32_t v2, uint32_t mask);
    int RunProc(const RecallProcFn* table, unsigned count, uint32_t index, RecallProcRec* rec, uint32_t mask, int a,
                int b);
    bool BlockChecksOut(const uint8_t* block, uint32_t variant) const;
    // The undo buffer of one kind: kMemOutOfRange for no such kind, kMemNotAvailable when the library keeps none.
    int UndoBufferOf(uint32_t kind, uint8_t** buffer) const;
    // fn(the data of the entry), or kMemOutOfRange without data; a write
    // (writes) of a preset is kMemReadOnly.
    template <typename Fn> int OnEntryBlock(uint32_t entry, bool writes, Fn&& fn) const;
    // An entry that holds data: kMemNotAvailable (not ready), kMemOutOfRange or, for an entry without data, emptyCode.
    int HeldEntryCheck(uint32_t entry, int emptyCode) const;
    // A user entry that holds data: kMemNotAvailable (not ready or empty), kMemOutOfRange or kMemReadOnly (a preset).
    int UserEntryCheck(uint32_t entry) const;
    // The data of a stored entry: kMemNotAvailable (not ready), kMemOutOfRange or kMemBadChecksum.
    int StoredEntryData(uint32_t entry, uint8_t** block) const;
    bool HasEditBuffers() const { return (m_capabilities & kLibCapEdit) && m_copyBuffer && m_editUndo && m_indexMap; }
    // The checks before an edit writes an entry, in this order: the edit
    // buffers, a user entry (no preset), data in the copy buffer (needsCopy),
    // the entry unprotected (refuseProtected), the user level. 0 or the refusal.
    int EditWriteChecks(uint32_t entry, bool needsCopy, bool refuseProtected, int op);
    // Keeps the block in the edit undo buffer, then writes source over it (zeros for null).
    void OverwriteKeepingUndo(uint8_t* block, const uint8_t* source);
    // Records which edit the undo buffer undoes, and at which entry.
    void NoteEditUndo(int32_t kind, uint32_t entry, uint32_t mask);
    // Overwrites the entry's block keeping the edit undo (of kind), and drops
    // the store undo. kMemNotAvailable when the entry has no block.
    int ReplaceEntryBlock(uint32_t entry, const uint8_t* source, int32_t kind, uint32_t mask);
    void ShiftDown(uint32_t p, int kind);
    void ShiftUp(uint32_t p, int kind);
    uint8_t* SlotBlock(uint32_t entry);
    void EditMoveHook(int, uint32_t, int) { }
    // A value of the scene fields in a block by its layout, or in the current state (null block).
    int FieldGet(const uint8_t* block, uint32_t element, uint32_t channel, uint32_t parameter, int32_t* value);
    int FieldPut(uint8_t* block, uint32_t element, uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask);
    // The stored block of a scene, null for the current state (0xFFFF).
    uint8_t* SceneBlock(uint32_t entry);
    // One value (parameter 0) of a scene field: of the current memory for kSceneCurrentState, else of the entry.
    int SceneFieldValue(uint32_t entry, uint32_t element, uint32_t instance, int32_t* value);
    // Writes fields of the current state, or of a stored scene muted, resealed and then notified.
    template <typename Fn>
    int WriteSceneFields(uint32_t entry, uint32_t event, uint32_t v1, uint32_t v2, uint32_t mask, Fn&& write);
    int ReadLink(const uint8_t* block, uint32_t element, uint16_t* number, uint8_t* on);
    int ReadRemote(const uint8_t* block, uint8_t* assign, uint8_t* transport);
    int BufferCheck(const uint8_t* buffer) const;
    int SetLink(uint32_t element, uint32_t library, uint32_t event, uint32_t entry, uint32_t number, bool on,
                uint32_t mask);
    int GetLink(uint32_t element, uint32_t entry, uint16_t* number, uint8_t* on);
    // Checks shared by the scene field setters and getters: -3 without the scene capability, and so on.
    int SceneFieldCheck(uint32_t entry, bool setter) const;
    // SceneFieldCheck, then the element of the field (kMemNotAvailable without it).
    int SceneFieldElement(uint32_t entry, bool setter, uint32_t element, CElement*& e) const;
    // Values of the instances 0 .. count - 1 of a scene field (parameter 0): of
    // the current state (e) or of a stored scene.
    template <typename T>
    int PutSceneFieldValues(uint32_t entry, CElement& e, uint32_t element, uint32_t count, const T* values,
                            uint32_t mask);
    template <typename T> int ReadSceneFieldValues(uint32_t entry, uint32_t element, uint32_t count, T* out);
    // Two parameters of instance 0 of a scene field, the second only when the first succeeded.
    int FieldPutTwo(uint8_t* block, uint32_t element, uint32_t first, int32_t firstValue, uint32_t second,
                    int32_t secondValue, uint32_t mask);
    int FieldGetTwo(const uint8_t* block, uint32_t element, uint32_t first, int32_t* firstValue, uint32_t second,
                    int32_t* secondValue);
    int SetBufferLink(uint8_t* buffer, uint32_t element, uint32_t library, uint32_t number, bool on);
    int GetBufferLink(const uint8_t* buffer, uint32_t element, uint16_t* number, uint8_t* on);
    int WriteChecks(uint32_t entry, uint32_t element, uint32_t parameter, int force, bool wholeElement) const;

    const LibraryDescHeader* m_header = nullptr;
    const MemberRecordDesc* m_members = nullptr;
    uint8_t m_capabilities = 0;
    uint32_t m_entryLength = 0;
    const uint8_t* m_presetBlock = nullptr;
    uint8_t* m_userEntries = nullptr;
    uint8_t* m_storeUndo = nullptr;
    uint8_t* m_recallUndo[2] = {nullptr, nullptr};
    uint8_t m_recallUndoHalf = 0;
    uint8_t* m_clearUndo = nullptr;
    uint8_t* m_copyBuffer = nullptr;
    uint8_t* m_editUndo = nullptr;
    uint8_t* m_indexMap = nullptr;
    uint8_t* m_validFlags = nullptr;
    uint8_t m_recalling = 0;
    int16_t m_recallEntry = 0;
    uint8_t m_crossVariant = 0;
    uint8_t* m_scratch = nullptr;
};
