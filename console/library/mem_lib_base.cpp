/*
 * Keeps the stored entries of one library of the mixer model and moves data between them and the
 * live elements. Setup reads the descriptor and allocates the buffers, and until it sets m_ready
 * most entry calls return kMemNotAvailable. An entry number goes through StorageOf, which looks up
 * its slot in the index map, and then EntryPointer, which turns the slot into a block address;
 * edit commands reorder the map instead of moving blocks. Layout-dependent work uses the member
 * set chosen by SelectMemberSet, which is shared state that calls must set or restore. Undo
 * numbers and status live in the kBackupLibrary element, while the undo data sits in buffers here.
 */
#include "console/library/mem_lib_base.h"
#include "console/library/mem_lib_stagebox.h"

#include <cstring>
#include <vector>

#include "console/model/mem_proc_params.h"
#include "console/model/mem_user_access.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "console/model/mem_model_utils.h"
#include "platform/sdk/console_facts.h"

CLibraryBase::CLibraryBase(CMixerMemory* model) : CLibraryStorage(model) { }

CLibraryBase::~CLibraryBase()
{
    // Area memory is given back with the model; nothing is freed one by one.
}

// Before Setup has selected a member set there is no descriptor record, and the count is then 1
// rather than 0.
uint32_t CLibraryBase::EntryCount() const { return m_desc ? m_desc->entryCount : 1; }

// Library state is one row of the kBackupLibrary element, picked by m_index. A missing element
// reads as 0, which the undo code takes as no undo pending.
int32_t CLibraryBase::State(uint32_t parameter) const
{
    CElement* lib = m_model->Element(ElemIdx::kBackupLibrary);
    return lib ? lib->GetRawValue(m_index, parameter) : 0;
}

// Writes the same row that State reads. Without the element the write is dropped silently, so
// callers can't tell from this call whether the value was kept.
void CLibraryBase::SetState(uint32_t parameter, int32_t value, uint32_t mask, int origin)
{
    CElement* lib = m_model->Element(ElemIdx::kBackupLibrary);
    if (lib)
        lib->SetValue(m_index, parameter, value, mask, origin);
}

// The record is built and handed to the callback list of this event type, with the mask deciding
// which listeners are addressed. With notifications off in the model nothing is sent, so no caller
// may depend on an event for its own work.
void CLibraryBase::SendLibraryEvent(uint32_t event, uint32_t entry, uint32_t v1, uint32_t v2, uint32_t mask)
{
    if (!m_model->NotificationsEnabled())
        return;
    MemAPINotifyRec r {event, m_model, m_index, entry, v1, v2, 0, 0, 0};
    NotifyCallbackList(m_model->CallbackList(event), mask, &r);
}

// Entry number 0xFFFF stands for the current memory instead of a stored entry. A mask of 0 is
// widened to kMaskAll.
void CLibraryBase::NotifyChanged(uint32_t member, uint32_t mask)
{
    SendLibraryEvent(kEventLibDataChanged, 0xFFFF, m_currentMemberSet, member, mask ? mask : kMaskAll);
}

// Three fields change together here: the set number, its descriptor record and the preset block.
// CurrentSetSize and the preset addresses in EntryPointer follow this choice, so code that selects
// a set for a short task has to put the previous one back. An out-of-range variant leaves the
// earlier selection untouched.
int CLibraryBase::SelectMemberSet(uint32_t variant)
{
    if (m_header == nullptr || variant >= m_header->memberCount)
        return kMemOutOfRange;
    m_currentMemberSet = uint16_t(variant);
    m_desc = &m_members[variant];
    const uint8_t* const* blocks = m_model->DefaultBlocks();
    // Default block number 0 means the set has no presets; m_presetBlock is then null and
    // EntryPointer answers kMemNotAvailable for preset slots.
    m_presetBlock = (blocks && m_desc->defaultBlock) ? blocks[m_desc->defaultBlock] : nullptr;
    return 0;
}

// An unknown variant gives size 0 instead of an error. BlockChecksOut relies on that, since it
// refuses sizes below 32.
uint32_t CLibraryBase::VariantDataSize(uint32_t variant) const
{
    return (m_setSizes && variant < MemberSetCount()) ? m_setSizes[variant] : 0;
}

// The slot after the last preset, but never below the library's first entry. With last preset 0
// and first entry 1 the result is 1; with last preset 40 it is 41.
uint32_t CLibraryBase::FirstUserEntry() const
{
    uint32_t f = LastPresetEntry() + 1;
    return f < FirstEntry() ? FirstEntry() : f;
}

// A kind of undo counts as available when the descriptor grants it and its buffer was really
// allocated. Callers can therefore use the buffers without a null test once the matching bit is
// set.
uint32_t CLibraryBase::UndoCapabilities() const
{
    uint32_t bits = 0;
    if ((m_capabilities & kLibCapStoreUndo) && m_storeUndo)
        bits |= kUndoStore;
    // Both halves are required because ExecRecallUndo fills one while it applies the other.
    if ((m_capabilities & kLibCapRecallUndo) && m_recallUndo[0] && m_recallUndo[1])
        bits |= kUndoRecall;
    if ((m_capabilities & kLibCapClearUndo) && m_clearUndo)
        bits |= kUndoClear;
    if ((m_capabilities & kLibCapEdit) && m_copyBuffer && m_editUndo)
        bits |= kUndoEdit;
    return bits;
}

// Must run before the entry calls. It reads the descriptor, measures each member set, allocates
// the storage and sets m_ready last, so a Setup that returns early leaves m_ready as it was.
int CLibraryBase::Setup(CMixerMemory* model, const void* descriptor, uint32_t index)
{
    m_model = model;
    m_index = uint16_t(index);
    const uint32_t* words = static_cast<const uint32_t*>(descriptor);
    if (words == nullptr)
        return kMemNotAvailable;
    m_header = reinterpret_cast<const LibraryDescHeader*>(words);
    // The header takes two 32-bit words and the member records follow directly after it. The
    // records are used in place, so the descriptor has to outlive this object.
    m_members = reinterpret_cast<const MemberRecordDesc*>(words + 2);
    if (m_header->memberCount == 0)
        return kMemNotAvailable;
    // Capabilities and the element callback come from record 0 and hold for the whole library,
    // whichever member set is selected later.
    m_capabilities = m_members[0].flags;
    const ElementCallbackFn* callbacks = model->ElementCallbacks();
    uint16_t cb = m_members[0].elementCallback;
    // Callback numbers 1 to 6 index the model's table. Number 0 or a larger one means no callback.
    m_callback = (callbacks && cb >= 1 && cb <= 6) ? callbacks[cb] : nullptr;
    uint32_t n = m_header->memberCount;
    // The trailing parentheses zero both arrays, so a set without a layout keeps a null offset
    // table.
    m_setSizes = new uint32_t[n]();
    m_offsetTables = new uint32_t*[n]();
    m_entryLength = 0;
    uint32_t maxAll = 0;
    for (uint32_t v = 0; v < n; ++v) {
        // CurrentLayout and MaxMemberDataSize take no variant, so each set has to be selected
        // before it is measured.
        SelectMemberSet(v);
        const LayoutRec* layout = CurrentLayout();
        if (layout && layout->memberCount > 0)
            m_offsetTables[v] =
                static_cast<uint32_t*>(model->Allocate(layout->memberCount, kMemUnitWords, 0xA0000000u));
        m_setSizes[v] = MemberDataSize(layout);
        // The longest set decides the length of a user entry, so a block of any variant fits any
        // user slot. Sets of 100, 140 and 120 bytes give an entry length of 140.
        if (m_setSizes[v] > m_entryLength)
            m_entryLength = m_setSizes[v];
        uint32_t m = MaxMemberDataSize();
        if (m > maxAll)
            maxAll = m;
    }
    // The loop leaves the last set selected; set 0 is the starting state, and AllocateStorage
    // below works from it.
    SelectMemberSet(0);
    // Sizes the snapshot that WriteData converts into, which may have to hold more than a stored
    // entry does.
    m_largestSize = maxAll > m_entryLength ? maxAll : m_entryLength;
    AllocateStorage();
    SetState(kLibUndoStatus, 0, kMaskAll, kOriginUser);
    SetState(kLibEditUndoStatus, 0, kMaskAll, kOriginUser);
    m_ready = 1;
    return 0;
}

// Which buffers exist depends on the capability bits. A failed allocation isn't reported here: the
// pointer stays null, and UndoCapabilities or EntryPointer turns that into kMemNotAvailable later.
int CLibraryBase::AllocateStorage()
{
    // The model hands out half words, so byte counts are rounded up and the padding is cleared
    // too: 5 bytes become 3 half words and 6 bytes are zeroed. A size of 0 gives null without
    // asking the model.
    auto alloc = [&](uint32_t bytes, uint32_t area) -> uint8_t* {
        if (bytes == 0)
            return nullptr;
        auto* p = static_cast<uint8_t*>(m_model->Allocate((bytes + 1) / 2, kMemUnitHalfWords, area));
        if (p)
            std::memset(p, 0, (bytes + 1) / 2 * 2);
        return p;
    };
    // User entries lie back to back, each m_entryLength long, and the total is rounded up to a
    // multiple of 4. Ten entries of 33 bytes need 330 bytes and get 332.
    uint32_t userBytes = (UserEntryCount() * m_entryLength + 3) & ~3u;
    m_userEntries = alloc(userBytes, (m_capabilities & kLibCapSceneFields) ? 0x80000000u : 0x90000000u);
    m_snapshot = alloc(m_largestSize, 0x08000000u);
    if (m_capabilities & kLibCapStoreUndo) {
        m_storeUndo = alloc(m_entryLength, 0x08000000u);
        SetState(kLibStoreUndoNum, 0, kMaskAll, kOriginUser);
    }
    // Two halves are allocated so that the state before a recall and the state before its undo can
    // exist side by side. m_recallUndoHalf names the one that the next undo applies.
    if (m_capabilities & kLibCapRecallUndo) {
        m_recallUndo[0] = alloc(m_entryLength, 0x08000000u);
        m_recallUndo[1] = alloc(m_entryLength, 0x08000000u);
        m_recallUndoHalf = 0;
        SetState(kLibRecallUndoNum, 0, kMaskAll, kOriginUser);
        SetState(kLibRecallUndoVariant, 0, kMaskAll, kOriginUser);
        SetState(kLibRecallUndoCh, 0, kMaskAll, kOriginUser);
    }
    if (m_capabilities & kLibCapClearUndo) {
        m_clearUndo = alloc(m_entryLength, 0x08000000u);
        SetState(kLibClearUndoNum, 0, kMaskAll, kOriginUser);
    }
    if (m_capabilities & kLibCapEdit) {
        // Two bytes per entry from the first to the last entry, each holding a slot number in
        // big-endian order.
        uint32_t mapBytes = (LastEntry() - FirstEntry() + 1) * 2;
        m_indexMap = static_cast<uint8_t*>(m_model->Allocate(mapBytes, kMemUnitBytes, 0x60000000u));
        m_copyBuffer = alloc(m_entryLength, 0x08000000u);
        m_editUndo = alloc(m_entryLength, 0x08000000u);
        SetState(kLibEditUndoNum, 0, kMaskAll, kOriginUser);
        // A fresh map has to be the identity, otherwise StorageOf would send user entries to
        // whatever slot number the memory holds.
        ResetIndexMap();
    }
    // One bit per slot, counted from slot 0 even when the library starts at 1. With last entry 99
    // that is 100 bits, (99 + 1 + 7) / 8 = 13 bytes.
    m_validFlags = static_cast<uint8_t*>(m_model->Allocate((LastEntry() + 1 + 7) / 8, kMemUnitBytes, 0x08000000u));
    if (m_validFlags)
        std::memset(m_validFlags, 0, (LastEntry() + 1 + 7) / 8);
    if (m_members[0].extraBufferSize)
        m_scratch = alloc(m_members[0].extraBufferSize, 0x08000000u);
    return 0;
}

// ---------------------------------------------------------------------------

int CLibraryBase::ResetIndexMap()
{
    if (m_indexMap == nullptr)
        return kMemNotAvailable;
    uint32_t count = LastEntry() - FirstEntry() + 1;
    for (uint32_t i = 0; i < count; ++i)
        WriteBE16(m_indexMap + 2 * i, uint16_t(FirstEntry() + i));
    return 0;
}

// Translates an entry number to the slot its block lies in. Presets, numbers outside the library
// and libraries without a map pass through unchanged, so callers still have to check the range.
// With first entry 1, entry 5 is read from byte 8 of the map.
uint32_t CLibraryBase::StorageOf(uint32_t entry) const
{
    if (m_indexMap == nullptr || IsPresetEntry(entry) || entry > LastEntry() || entry < FirstEntry())
        return entry;
    return ReadBE16(m_indexMap + 2 * (entry - FirstEntry()));
}

// Looks at the flag and not at the data. Presets count as valid, and so does an entry in range
// when the flag memory is missing.
bool CLibraryBase::ValidFlag(uint32_t entry) const
{
    if (entry > LastEntry())
        return false;
    if (IsPresetEntry(entry) || m_validFlags == nullptr)
        return true;
    // Flags are kept by slot, so they stay with their block when ShiftDown or ShiftUp reorders the
    // map. Slot 13 is bit 5 of byte 1.
    uint32_t slot = StorageOf(entry);
    return (m_validFlags[slot >> 3] >> (slot & 7)) & 1;
}

// Takes an entry number and finds the slot itself. After a shift the same number means another
// slot, so the order of this call and the shift matters.
void CLibraryBase::SetValidFlag(uint32_t entry, bool on)
{
    if (entry > LastEntry() || m_validFlags == nullptr)
        return;
    uint32_t slot = StorageOf(entry);
    if (on)
        m_validFlags[slot >> 3] = uint8_t(m_validFlags[slot >> 3] | (1u << (slot & 7)));
    else
        m_validFlags[slot >> 3] = uint8_t(m_validFlags[slot >> 3] & ~(1u << (slot & 7)));
}

// Takes a slot, not an entry number, and clears the pointer first so that a failed call leaves
// null. A null pointer argument is allowed when the return code is enough.
int CLibraryBase::EntryPointer(uint32_t slot, uint8_t** pointer) const
{
    if (pointer)
        *pointer = nullptr;
    if (slot > LastEntry())
        return kMemOutOfRange;
    if (slot <= LastPresetEntry()) {
        if (m_presetBlock == nullptr)
            return kMemNotAvailable;
        uint32_t first = 0; // the entries of a preset block are counted from entry 0
        // Preset blocks are spaced by the size of the selected member set, so selecting another
        // set changes where a preset is found.
        if (pointer)
            *pointer = const_cast<uint8_t*>(m_presetBlock) + (slot - first) * CurrentSetSize();
        return 0;
    }
    if (m_userEntries == nullptr)
        return kMemNotAvailable;
    // User slots are counted from the one after the last preset and spaced by the full entry
    // length. With last preset 3, slot 5 starts one entry length into the area.
    if (pointer)
        *pointer = m_userEntries + (slot - (LastPresetEntry() + 1)) * m_entryLength;
    return 0;
}

// The entry-number form of EntryPointer. It checks readiness and range, but not whether the entry
// holds anything.
int CLibraryBase::EntryDataPointer(uint32_t entry, uint8_t** pointer) const
{
    if (!m_ready)
        return kMemNotAvailable;
    if (entry > LastEntry())
        return kMemOutOfRange;
    return EntryPointer(StorageOf(entry), pointer);
}

// A block passes for a variant when the checksum over that variant's size is right and the block
// names the same variant. The second test matters because sets can have different sizes, and the
// checksum alone doesn't tell which one was stored.
bool CLibraryBase::BlockChecksOut(const uint8_t* block, uint32_t variant) const
{
    uint32_t size = VariantDataSize(variant);
    if (block == nullptr || size < 32)
        return false;
    return ::CheckBlockChecksum(block, size) && block[kEntryMemberSetAt] == variant;
}

// Two depths of checking: the flag alone, or the block's own contents tried against each member
// set. The second ignores the flag, which makes it the source for setting flags after a block was
// changed as a whole.
bool CLibraryBase::IsEntryValid(uint32_t entry, bool checkData) const
{
    if (!m_ready || entry > LastEntry() || entry < FirstEntry())
        return false;
    if (!checkData)
        return ValidFlag(entry);
    if (IsPresetEntry(entry))
        return true;
    uint8_t* block = nullptr;
    if (EntryPointer(StorageOf(entry), &block) != 0)
        return false;
    for (uint32_t v = 0; v < MemberSetCount(); ++v)
        if (BlockChecksOut(block, v))
            return true;
    return false;
}

// A user entry names its variant in the block. A preset is read with the selected member set, so
// that set's number is returned for it.
int CLibraryBase::EntryVariant(uint32_t entry, uint32_t* variant) const
{
    uint8_t* block = nullptr;
    int rc = StoredEntryData(entry, &block);
    if (rc != 0)
        return rc;
    if (variant)
        *variant = IsPresetEntry(entry) ? m_currentMemberSet : block[kEntryMemberSetAt];
    return 0;
}

// An entry beyond the library counts as protected, while an empty one doesn't. The protect bit is
// read from the block only after the entry proved valid, because a cleared or unused block says
// nothing.
bool CLibraryBase::IsEntryProtected(uint32_t entry) const
{
    if (!m_ready)
        return false;
    if (entry > LastEntry())
        return true;
    if (!IsEntryValid(entry))
        return false;
    uint8_t* block = nullptr;
    if (EntryPointer(StorageOf(entry), &block) != 0 || block == nullptr)
        return false;
    return (block[kEntryAttributeAt] & kEntryProtectBit) != 0;
}

// Works on a slot number and clears its flag directly, without going through the index map. Preset
// slots are refused before the block is touched, since their memory is the model's constant
// default data.
int CLibraryBase::ClearSlot(uint32_t slot)
{
    uint8_t* block = nullptr;
    int rc = EntryPointer(slot, &block);
    if (rc != 0 || slot <= LastPresetEntry())
        return rc != 0 ? rc : kMemReadOnly;
    std::memset(block, 0, m_entryLength);
    if (m_validFlags)
        m_validFlags[slot >> 3] = uint8_t(m_validFlags[slot >> 3] & ~(1u << (slot & 7)));
    return 0;
}

// Walks the slots, not the entries, so the order of the index map doesn't matter. It stops at the
// first slot that can't be cleared.
int CLibraryBase::ClearUserEntries()
{
    for (uint32_t slot = LastPresetEntry() + 1; slot <= LastEntry(); ++slot) {
        int rc = ClearSlot(slot);
        if (rc != 0)
            return rc;
    }
    return 0;
}

uint32_t CLibraryBase::ResetValidFlags()
{
    if (m_validFlags) {
        std::memset(m_validFlags, 0, (LastEntry() + 1 + 7) / 8);
        // Entry number and slot are the same for presets, so their bits can be set without a
        // lookup.
        for (uint32_t e = 0; e <= LastPresetEntry(); ++e)
            m_validFlags[e >> 3] = uint8_t(m_validFlags[e >> 3] | (1u << (e & 7)));
    }
    return LastEntry() + 1;
}

// Derives the user flags from the stored blocks again: each gets the result of the full data
// check. The return value is the number of flags, not the number of valid entries.
uint32_t CLibraryBase::RebuildValidFlags()
{
    ResetValidFlags();
    for (uint32_t e = LastPresetEntry() + 1; e <= LastEntry(); ++e)
        SetValidFlag(e, IsEntryValid(e, true));
    return LastEntry() + 1;
}

// When no user entry is free the result is one past the last entry, which callers have to compare
// with LastEntry.
uint32_t CLibraryBase::FirstEmptyEntry() const
{
    for (uint32_t e = LastPresetEntry() + 1; e <= LastEntry(); ++e)
        if (!ValidFlag(e))
            return e;
    return LastEntry() + 1;
}

// The number is the one that was requested, with the flag bits RecallEntry accepts. It is held as
// a signed 16-bit value, and the cast brings it back: 0x8003 comes out as 0x8003.
bool CLibraryBase::RecallState(uint16_t* entry) const
{
    if (entry)
        *entry = uint16_t(m_recallEntry);
    return m_recalling != 0;
}

// Returns 1 for refused and 0 otherwise. A missing table or level element, range checks switched
// off, or a level outside 1 to 3 all mean that no operation is refused.
int CLibraryBase::IsOperationRefused(int code) const
{
    if (code == 0)
        return 0;
    CUserLevelAccessTable* table = m_model->UserLevelAccessTable();
    CElement* levelElement = m_model->Element(ElemIdx::kUK_UserLevel);
    if (table == nullptr || levelElement == nullptr || m_model->IsRangeCheckOff())
        return 0;
    CElement* e0 = m_model->Element(kSharedStateElement);
    // Writes made while notifications are muted aren't checked, except during a recall, where the
    // level still counts. WriteData sets both marks while it applies a block.
    if (e0->IsNotifyMuted() && !e0->IsRecalling())
        return 0;
    int32_t level = levelElement->GetRawValue(0, 0);
    if (level < 1 || level > 3)
        return 0;
    return table->IsAllowed(level, code, ElementAddressRec {0, -1, 0}, m_index, 0) ? 0 : 1;
}

// Returns true when the operation is refused, and tells the listeners in that case.
// kUserOpLibraryOwn is replaced by the scene code or the library code according to this library's
// index; another operation that matches neither code is checked as a scene store.
bool CLibraryBase::CheckUserLevel(int operation, int sceneCode, int libraryCode)
{
    if (operation == kUserOpNone)
        return false;
    int code = operation == kUserOpLibraryOwn ? (m_index == kLibraryScene ? sceneCode : libraryCode) : operation;
    if (code != sceneCode && code != libraryCode)
        code = kUserOpSceneStore;
    if (IsOperationRefused(code) == 0)
        return false;
    if (m_model->NotificationsEnabled()) {
        MemAPINotifyRec r {kEventAccessRefused, m_model, uint32_t(code), 0, 0, 0, 0, 0, 0};
        NotifyCallbackList(m_model->CallbackList(kEventAccessRefused), kMaskAll, &r);
    }
    return true;
}

// Procedure number 0 means that the member set has none. That, a number past the table and an
// empty table place all return 0, so callers needn't check before calling.
int CLibraryBase::RunProc(const RecallProcFn* table, unsigned count, uint32_t index, RecallProcRec* rec, uint32_t mask,
                          int a, int b)
{
    if (table == nullptr || index == 0 || index >= count || table[index] == nullptr)
        return 0;
    return table[index](m_model->Elements(), rec, mask, a, b);
}

void CLibraryBase::SealBlock(uint8_t* block)
{
    if (block == nullptr)
        return;
    // The checksum covers the size of the variant the block names. A block naming an unknown
    // variant is sealed with the size of variant 0, and CheckBlock makes the same choice, so the
    // two agree.
    uint32_t v = block[kEntryMemberSetAt] < MemberSetCount() ? block[kEntryMemberSetAt] : 0;
    SealBlockChecksum(block, VariantDataSize(v));
}

bool CLibraryBase::CheckBlock(const uint8_t* block) const
{
    if (block == nullptr)
        return false;
    uint32_t v = block[kEntryMemberSetAt] < MemberSetCount() ? block[kEntryMemberSetAt] : 0;
    return ::CheckBlockChecksum(block, VariantDataSize(v));
}

// Forgets the undo by clearing its number and its status bit; the buffer keeps its bytes. Other
// status bits survive because just the store bit is masked out.
void CLibraryBase::DropStoreUndo()
{
    if (!(m_capabilities & kLibCapStoreUndo))
        return;
    SetState(kLibStoreUndoNum, 0, kMaskAll, kOriginUser);
    SetState(kLibUndoStatus, State(kLibUndoStatus) & ~int32_t(kUndoStore), kMaskAll, kOriginUser);
}

// Like DropStoreUndo, and it also goes back to half 0, the one the next recall will fill.
void CLibraryBase::DropRecallUndo()
{
    if (!(m_capabilities & kLibCapRecallUndo))
        return;
    m_recallUndoHalf = 0;
    SetState(kLibRecallUndoNum, 0, kMaskAll, kOriginUser);
    SetState(kLibUndoStatus, State(kLibUndoStatus) & ~int32_t(kUndoRecall), kMaskAll, kOriginUser);
}

// ---------------------------------------------------------------------------
// Titles

int CLibraryBase::GetCurrentTitle(char* text17) const
{
    if (text17 == nullptr)
        return kMemOutOfRange;
    CElement* t = m_model->Element(ElemIdx::kBackupLibraryTitle);
    for (uint32_t i = 0; i < 4; ++i)
        WriteBE32(text17 + 4 * i, t ? uint32_t(t->GetRawValue(m_index, i)) : 0x20202020u);
    text17[16] = 0;
    return 0;
}

// Reads exactly 16 bytes; the title needs no end mark but has to be padded to that length.
int CLibraryBase::SetCurrentTitle(const char* title16, uint32_t mask, int origin)
{
    CElement* t = m_model->Element(ElemIdx::kBackupLibraryTitle);
    if (t == nullptr || title16 == nullptr)
        return kMemNotAvailable;
    for (uint32_t i = 0; i < 4; ++i)
        t->SetValue(m_index, i, int32_t(ReadBE32(title16 + 4 * i)), mask, origin);
    return 0;
}

// Number 0xFFFF asks for the title of the current memory. An empty entry isn't an error: it gives
// sixteen spaces and the return code 0.
int CLibraryBase::GetEntryTitle(uint32_t entry, char* text17)
{
    if (!m_ready)
        return kMemNotAvailable;
    if (entry == 0xFFFF)
        return GetCurrentTitle(text17);
    if (entry > LastEntry())
        return kMemOutOfRange;
    // Entries 55 to 57 of the effect library show a fixed text whatever their blocks hold. The 17
    // bytes copied include the end mark.
    if (m_index == kLibraryEffect && entry >= 55 && entry <= 57) {
        std::memcpy(text17, "Reserved        ", 17);
        return 0;
    }
    uint8_t* block = nullptr;
    if (!IsEntryValid(entry) || EntryDataPointer(entry, &block) != 0 || block == nullptr) {
        std::memset(text17, ' ', 16);
    } else {
        std::memcpy(text17, block, 16);
    }
    text17[16] = 0;
    return 0;
}

// The refusals come in a fixed order: user level, range, preset, empty, protected. The access
// event can therefore go out for an entry that would be refused anyway.
int CLibraryBase::SetEntryTitle(uint32_t entry, const char* title16, uint32_t mask, int op)
{
    if (!m_ready)
        return kMemNotAvailable;
    if (CheckUserLevel(op, kUserOpSceneStore, kUserOpLibraryStore))
        return kMemUserLevelRefused;
    if (entry == 0xFFFF)
        return SetCurrentTitle(title16, mask, kOriginInternal);
    if (entry > LastEntry())
        return kMemOutOfRange;
    if (IsPresetEntry(entry))
        return kMemReadOnly;
    if (!IsEntryValid(entry))
        return kMemNotAvailable;
    if (IsEntryProtected(entry))
        return kMemProtected;
    uint8_t* block = nullptr;
    int rc = EntryDataPointer(entry, &block);
    if (rc != 0)
        return rc;
    std::memcpy(block, title16, 16);
    // The title is the first 16 bytes of the block, so the checksum has to be written again or the
    // next full check would find the entry invalid.
    SealBlock(block);
    SendLibraryEvent(kEventLibTitle, entry, 0, 0, mask);
    return 0;
}

// ---------------------------------------------------------------------------
// Values inside stored entries

int CLibraryBase::ReadBlockParam(uint32_t element, uint32_t parameter, uint32_t channel, int32_t* value,
                                 const uint8_t* block)
{
    if (block == nullptr)
        return kMemNotAvailable;
    uint32_t named = block[kEntryMemberSetAt];
    if (named < MemberSetCount())
        SelectMemberSet(named);
    int rc = GetBlockValue(element, parameter, channel, value, block);
    // Out of range means that this layout doesn't have the parameter, which is the one result
    // worth trying another set for. Success and other errors are final.
    if (rc != kMemOutOfRange)
        return rc;
    for (uint32_t v = 0; v < MemberSetCount(); ++v) {
        if (v == named)
            continue;
        SelectMemberSet(v);
        rc = GetBlockValue(element, parameter, channel, value, block);
        if (rc != kMemOutOfRange)
            return rc;
    }
    return kMemOutOfRange;
}

int CLibraryBase::ReadEntryParam(uint32_t entry, uint32_t element, uint32_t parameter, uint32_t channel, int32_t* value)
{
    // Cleared first, so a caller that ignores the return code gets 0 and not an old value when the
    // entry can't be read.
    if (value)
        *value = 0;
    uint8_t* block = nullptr;
    int rc = StoredEntryData(entry, &block);
    if (rc != 0)
        return rc;
    uint16_t saved = m_currentMemberSet;
    rc = ReadBlockParam(element, parameter, channel, value, block);
    SelectMemberSet(saved);
    return rc;
}

int CLibraryBase::WriteEntryParam(uint32_t entry, uint32_t element, uint32_t parameter, uint32_t channel, int32_t value)
{
    if (int rc = HeldEntryCheck(entry, kMemBadChecksum); rc != 0)
        return rc;
    if (IsPresetEntry(entry))
        return kMemReadOnly;
    uint8_t* block = nullptr;
    int rc = EntryDataPointer(entry, &block);
    if (rc != 0)
        return rc;
    // The block's own layout decides where the value lies, so its set is selected for the write
    // and the previous one restored on success and on failure alike.
    uint16_t saved = m_currentMemberSet;
    if (block[kEntryMemberSetAt] < MemberSetCount())
        SelectMemberSet(block[kEntryMemberSetAt]);
    rc = SetBlockValue(element, parameter, channel, value, block);
    // A refused value leaves the block as it was, so sealing is needed after a successful write
    // only.
    if (rc == 0)
        SealBlock(block);
    SelectMemberSet(saved);
    return rc;
}

// ---------------------------------------------------------------------------
// Whole entries

int CLibraryBase::ReadEntryData(uint32_t entry, uint8_t* buffer, uint32_t* length, int setLength)
{
    if (!m_ready)
        return kMemNotAvailable;
    if (entry > LastEntry())
        return kMemOutOfRange;
    if (buffer == nullptr || length == nullptr || *length < m_entryLength)
        return kMemBufferTooSmall;
    uint8_t* block = nullptr;
    int rc = EntryDataPointer(entry, &block);
    if (rc != 0)
        return rc;
    uint32_t variant = block[kEntryMemberSetAt] < MemberSetCount() ? block[kEntryMemberSetAt] : 0;
    uint32_t size = VariantDataSize(variant);
    std::memcpy(buffer, block, size);
    // Bytes beyond the variant's size are zeroed, so nothing left over in the slot reaches the
    // caller. A 100-byte variant in a 140-byte entry is followed by 40 zero bytes.
    std::memset(buffer + size, 0, m_entryLength - size);
    if (setLength)
        *length = m_entryLength;
    // The ES model's initial scene sends its own omni outputs.
    if (m_index == kLibraryScene && entry == 0 && m_model->IsESModel())
        return ApplyESOmniOutDefaults(buffer, length);
    return 0;
}

// One call with two jobs: with undoNow set it carries out the recall undo, otherwise it captures
// the current values into the active half and notes kLibLast as the entry to go back to.
int CLibraryBase::SaveRecallUndo(uint32_t variant, uint32_t channel, int undoNow, uint32_t mask)
{
    if (undoNow)
        return ExecRecallUndo(mask, 0, 0);
    if (!(UndoCapabilities() & kUndoRecall))
        return kMemNotAvailable;
    int rc = CaptureToBuffer(variant, channel, m_recallUndo[m_recallUndoHalf], true);
    if (rc != 0)
        return rc;
    SetState(kLibRecallUndoNum, State(kLibLast), mask, kOriginInternal);
    return 0;
}

// Replaces a whole entry with outside data, converted to the stored form. The force argument skips
// the protection test but not the user level.
int CLibraryBase::WriteEntryData(uint32_t entry, const uint8_t* data, uint32_t length, uint32_t mask, int force, int op)
{
    if (!m_ready)
        return kMemNotAvailable;
    if (entry > LastEntry())
        return kMemOutOfRange;
    if (IsPresetEntry(StorageOf(entry)))
        return kMemReadOnly;
    if (CheckUserLevel(op, kUserOpSceneListLoad, kUserOpLibraryListLoad))
        return kMemUserLevelRefused;
    if (!force && IsEntryValid(entry) && IsEntryProtected(entry))
        return kMemProtected;
    uint8_t* block = nullptr;
    int rc = EntryDataPointer(entry, &block);
    if (rc != 0)
        return rc;
    // Conversion writes straight into the slot, so the valid flag and the undo states are touched
    // only after it succeeded.
    rc = ConvertData(data, length, block, m_entryLength);
    if (rc != 0)
        return rc;
    SetValidFlag(entry, true);
    // The store undo buffer holds what this entry contained before an earlier store. Keeping it
    // would let an undo replace the newly written data, so it is dropped when it belongs to this
    // entry.
    if (State(kLibStoreUndoNum) == int32_t(entry))
        DropStoreUndo();
    DropRecallUndo();
    if (HasEditBuffers())
        DropEditUndo();
    SendLibraryEvent(kEventLibEntryWritten, entry, 0xFFFF, 0, mask);
    return 0;
}

// Captures the current values into an entry. The low 12 bits are the entry number and the high 4
// bits are flags: 0x8005 is entry 5 with flag 0x8000, which the two patch libraries and the
// head-amp library accept.
int CLibraryBase::StoreEntry(uint32_t variant, uint32_t channel, uint32_t entry, uint32_t mask, int op)
{
    if (!m_ready)
        return kMemNotAvailable;
    if ((entry & 0xF000) == 0x8000 &&
        !(m_index == kLibraryInputPatch || m_index == kLibraryOutputPatch || m_index == kLibraryHeadAmp))
        return kMemOutOfRange;
    uint32_t number = entry & 0x0FFF;
    if (number > LastEntry())
        return kMemOutOfRange;
    if (IsPresetEntry(number))
        return kMemReadOnly;
    if (IsEntryValid(number) && IsEntryProtected(number))
        return kMemProtected;
    if (CheckUserLevel(op, kUserOpSceneStore, kUserOpLibraryStore))
        return kMemUserLevelRefused;
    int rc = SelectMemberSet(variant);
    if (rc != 0)
        return rc;
    CElement* e0 = m_model->Element(kSharedStateElement);
    bool muted = e0->IsNotifyMuted();
    // The steps below write many state values. Shared notifications stay muted until the end, and
    // each return from here on has to restore the earlier setting.
    e0->SetNotifyMuted(true);
    CElement* lib = m_model->Element(ElemIdx::kBackupLibrary);
    if (lib && lib->SetValue(m_index, kLibNow, int32_t(number), kMaskAll, kOriginUser) == 0)
        lib->MarkChanged(m_index, kLibNow, mask);
    if (m_index == kLibraryEffect)
        if (CElement* fx = m_model->Element(ElemIdx::kBackupEffectLibrary))
            fx->SetValue(channel, 0, int32_t(number), kMaskAll, kOriginUser);
    uint32_t slot = StorageOf(number);
    uint8_t* block = nullptr;
    EntryPointer(slot, &block);
    // The old block must be saved before ClearSlot wipes it. If the entry was empty there is
    // nothing to go back to, and an older undo is dropped so that it can't be applied to the wrong
    // store.
    if ((m_capabilities & kLibCapStoreUndo) && m_storeUndo) {
        if (IsEntryValid(number) && block) {
            std::memcpy(m_storeUndo, block, m_entryLength);
            SetState(kLibStoreUndoNum, int32_t(number), mask, kOriginUser);
            SetState(kLibUndoStatus, State(kLibUndoStatus) | int32_t(kUndoStore), mask, kOriginUser);
            SendLibraryEvent(kEventLibUndoState, number, 0, kUndoStore, mask);
            if (HasEditBuffers())
                DropEditUndo();
        } else {
            DropStoreUndo();
        }
    }
    RecallProcRec rec {uint16_t(variant), uint16_t(channel), uint16_t(number), 0, nullptr};
    const PreReadProcFn* pre = m_model->PreReadProcs();
    // Pre-read procedures take no a and b arguments, so RunProc can't call them and its checks on
    // the number and the table place are repeated here.
    if (pre && m_desc->preRead && m_desc->preRead < kQarnPreReadProcCount && pre[m_desc->preRead])
        pre[m_desc->preRead](m_model->Elements(), &rec, mask);
    // This also clears the valid flag, so if the capture below fails the entry is left empty
    // instead of half written and still marked valid.
    ClearSlot(slot);
    if (block == nullptr) {
        e0->SetNotifyMuted(muted);
        return kMemNotAvailable;
    }
    rc = CaptureEntry(channel, slot);
    if (rc != 0) {
        e0->SetNotifyMuted(muted);
        return rc;
    }
    // Sealing has to follow the capture, since the checksum covers the captured values, and the
    // flag is set only once the block is complete.
    SealBlockChecksum(block, CurrentSetSize());
    SetValidFlag(number, true);
    RunProc(m_model->PostReadProcs(), kQarnPostReadProcCount, m_desc->postRead, &rec, mask, 0, 0);
    // Storing into another entry changes the one the console counts as last recalled or stored.
    // The recall undo refers to the old one, so it is dropped.
    if (State(kLibLast) != int32_t(number)) {
        SetState(kLibLast, int32_t(number), kMaskAll, kOriginUser);
        DropRecallUndo();
    }
    SetState(kLibEditFlag, 0, kMaskAll, kOriginUser);
    SetState(kLibEditTitleFlag, 0, kMaskAll, kOriginUser);
    e0->SetNotifyMuted(muted);
    // The event carries the entry as requested, flag bits included, while the state values hold
    // the plain number.
    SendLibraryEvent(kEventLibStore, entry, variant, channel, mask);
    return 0;
}

// Applies a stored entry to the live elements. The early part only resolves the number and checks
// the entry; from kEventLibBeforeRecall on, shared marks are changed and the sequence runs to its
// end, so that they are restored even if applying fails. The result of the apply step is what the
// caller gets.
int CLibraryBase::RecallEntry(uint32_t variant, uint32_t channel, uint32_t entry, uint32_t mask, int libraryBuffer,
                              int op)
{
    if (!m_ready)
        return kMemNotAvailable;
    if (CheckUserLevel(op, kUserOpSceneRecall, kUserOpLibraryRecall))
        return kMemUserLevelRefused;
    m_crossVariant = 0;
    uint32_t number = entry & 0x0FFF;
    uint32_t flags = entry & 0xF000;
    // Flags 0x1000 and 0x2000 ask for the next or previous valid entry, for scenes and effects.
    // Other libraries take plain numbers up to 4095 or flag 0x8000.
    if (m_index != kLibraryScene && m_index != kLibraryEffect) {
        if (entry > 4095 && flags != 0x8000)
            return kMemOutOfRange;
    } else if (flags == 0x1000 || flags == 0x2000) {
        int32_t reference = State(kLibLast);
        // Each effect channel remembers its own entry, so stepping starts from that channel's
        // number and not from the library-wide one.
        if (m_index == kLibraryEffect)
            if (CElement* fx = m_model->Element(ElemIdx::kBackupEffectLibrary))
                reference = fx->GetRawValue(channel, 0);
        if (flags == 0x1000) {
            uint32_t n = uint32_t(reference) + 1;
            // Empty entries are skipped: with reference 5, entry 6 empty and 7 valid, entry 7 is
            // recalled. Entry 0 is passed over as well, which matters when the reference is -1.
            while (n <= LastEntry() && (n == 0 || !IsEntryValid(n)))
                ++n;
            if (n > LastEntry())
                return kMemOutOfRange;
            number = n;
        } else {
            if (reference <= 0)
                return kMemNotAvailable;
            int32_t n = reference - 1;
            // The search downward ends before entry 0, and scenes also stop short of the presets.
            // Finding nothing is reported as not available, whereas the upward search reports out
            // of range.
            while (n > 0 && !IsEntryValid(uint32_t(n)))
                --n;
            if (n <= 0 || (m_index == kLibraryScene && uint32_t(n) < PresetEntries()))
                return kMemNotAvailable;
            number = uint32_t(n);
        }
    }
    if (number > LastEntry())
        return kMemOutOfRange;
    // A user entry may have been stored from another variant than the one it is recalled into. The
    // checks below decide for which libraries that matters; for a preset the two are the same.
    uint32_t stored = variant;
    if (!IsPresetEntry(number)) {
        int rc = EntryVariant(number, &stored);
        if (rc != 0)
            return rc;
    }
    if (m_index == kLibraryOutputEQ && !IsPresetEntry(number) && stored != variant) {
        if (variant > 2)
            return kMemDifferentKind;
        if (stored > 2)
            return kMemOutOfRange;
        // Set when exactly one of the two variants is 1: stored 0 into variant 1 sets it, stored 0
        // into variant 2 doesn't. It holds for this recall and is cleared again at the end.
        if ((variant == 1) != (stored == 1))
            m_crossVariant = 1;
    } else if (m_index == kLibraryOutputChannel && !IsPresetEntry(number) && stored != variant) {
        // Mix, matrix and stereo entries recall into each other through a converted block.
        if (variant >= MemberSetCount())
            return kMemDifferentKind;
        if (stored >= MemberSetCount())
            return kMemOutOfRange;
    }
    int rc = SelectMemberSet(variant);
    if (rc != 0)
        return rc;
    if (!IsEntryValid(number))
        return kMemBadChecksum;
    uint8_t* block = nullptr;
    rc = EntryPointer(StorageOf(number), &block);
    if (rc != 0)
        return rc;
    if (m_index == kLibraryEffect) {
        int32_t type = 0;
        rc = ReadBlockParam(ElemIdx::kEffect, 10, 0, &type, block);
        // ReadBlockParam may have selected another set while searching, so the requested one is
        // selected again before its result is even looked at.
        SelectMemberSet(variant);
        if (rc != 0)
            return rc;
        // These two effect types can't be recalled on channels 1 and 3. The entry number is still
        // noted as current and last, so a next or previous request continues from here, but no
        // values are applied.
        if ((type == 18 || type == 41) && (channel == 1 || channel == 3)) {
            if (CElement* fx = m_model->Element(ElemIdx::kBackupEffectLibrary))
                fx->SetValue(channel, 0, int32_t(number), 0, kOriginUser);
            SetState(kLibNow, int32_t(number), mask, kOriginInternal);
            SetState(kLibLast, int32_t(number), mask, kOriginInternal);
            return kMemEffectNotAvailable;
        }
    }
    CElement* e0 = m_model->Element(kSharedStateElement);
    bool libraryBufferActive = e0->IsLibraryBufferActive();
    if (libraryBuffer)
        e0->SetLibraryBufferActive(true);
    SendLibraryEvent(kEventLibBeforeRecall, number, variant, channel, mask);
    m_recalling = 1;
    m_recallEntry = int16_t(entry);
    bool modified = e0->IsModified();
    if (m_index == kLibraryScene)
        e0->SetModified(true, false);
    // Element writes go out with the caller's mask narrowed by RecallMask, while events and
    // procedures get the full mask.
    uint32_t effective = mask & RecallMask();
    bool muted = e0->IsNotifyMuted();
    e0->SetNotifyMuted(true);
    SetState(kLibNow, int32_t(number), effective, kOriginInternal);
    if (m_index == kLibraryEffect)
        if (CElement* fx = m_model->Element(ElemIdx::kBackupEffectLibrary))
            fx->SetValue(channel, 0, int32_t(number), 0, kOriginUser);
    CElement* keys = m_model->Element(ElemIdx::kBackupKeySelect);
    bool preview = keys && keys->GetRawValue(0, ParamIdx::kKeySelectPreview) != 0;
    // The current values must be captured before the pre-recall procedure or the apply step
    // changes them. kLibLast still holds the earlier entry here, which makes it the number to
    // return to. In preview no undo is kept, and an earlier one stays as it was.
    if ((m_capabilities & kLibCapRecallUndo) && m_recallUndo[m_recallUndoHalf] && !preview) {
        FillData(variant, channel, m_recallUndo[m_recallUndoHalf], true);
        SealBlockChecksum(m_recallUndo[m_recallUndoHalf], CurrentSetSize());
        SetState(kLibRecallUndoNum, State(kLibLast), effective, kOriginInternal);
        SetState(kLibUndoStatus, State(kLibUndoStatus) | int32_t(kUndoRecall), effective, kOriginInternal);
        SetState(kLibRecallUndoVariant, int32_t(variant), effective, kOriginInternal);
        SetState(kLibRecallUndoCh, int32_t(channel), effective, kOriginInternal);
    }
    RecallProcRec rec {uint16_t(variant), uint16_t(channel), uint16_t(number), uint16_t(stored), nullptr};
    RunProc(m_model->PreRecallProcs(), kQarnPreRecallProcCount, m_desc->preRecall, &rec, mask, 0, 1);
    int result;
    if (m_index == kLibraryOutputChannel && !IsPresetEntry(number) && stored != variant) {
        // The converted block is a temporary of full entry length, applied from memory, so the
        // stored entry keeps its own variant.
        std::vector<uint8_t> converted(m_entryLength, 0);
        Convert(block, stored, converted.data(), variant);
        result = ApplyBuffer(0, variant, channel, effective, converted.data());
    } else {
        result = ApplyEntry(0, variant, channel, StorageOf(number), effective);
    }
    // The entry's title becomes the current title before the recall
    // procedure runs: the effect library's copies the current title into the
    // unit's title, which would otherwise get the entry recalled before.
    char title[17];
    if (GetEntryTitle(number, title) == 0)
        SetCurrentTitle(title, effective, kOriginInternal);
    RunProc(m_model->RecallProcs(), kQarnRecallProcCount, m_desc->recall, &rec, mask, 0, 1);
    SetState(kLibNow, int32_t(number), effective, kOriginInternal);
    SetState(kLibLast, int32_t(number), effective, kOriginInternal);
    SetState(kLibEditFlag, 0, effective, kOriginInternal);
    SetState(kLibEditTitleFlag, 0, effective, kOriginInternal);
    e0->SetNotifyMuted(muted);
    SendLibraryEvent(kEventLibRecall, number, variant, channel, mask);
    if (m_index == kLibraryScene)
        e0->SetModified(modified, false);
    m_crossVariant = 0;
    m_recalling = 0;
    e0->SetLibraryBufferActive(libraryBufferActive);
    return result;
}

// For libraries without the edit capability; those with it use ClearEntries, which has its own
// undo buffer.
int CLibraryBase::ClearEntry(uint32_t entry, uint32_t mask, int op)
{
    if (m_capabilities & kLibCapEdit)
        return kMemNotAvailable;
    if (int rc = HeldEntryCheck(entry, kMemBadChecksum); rc != 0)
        return rc;
    if (IsPresetEntry(entry))
        return kMemReadOnly;
    if (IsEntryProtected(entry))
        return kMemProtected;
    if (CheckUserLevel(op, kUserOpSceneStore, kUserOpLibraryStore))
        return kMemUserLevelRefused;
    uint32_t slot = StorageOf(entry);
    uint8_t* block = nullptr;
    EntryPointer(slot, &block);
    if ((m_capabilities & kLibCapClearUndo) && m_clearUndo && block) {
        CElement* e0 = m_model->Element(kSharedStateElement);
        bool muted = e0->IsNotifyMuted();
        e0->SetNotifyMuted(true);
        // The copy has to be taken before ClearSlot. It includes the checksum, so ExecClearUndo
        // can tell from the data that the entry is valid again.
        std::memcpy(m_clearUndo, block, m_entryLength);
        SetState(kLibClearUndoNum, int32_t(entry), mask, kOriginUser);
        SetState(kLibUndoStatus, State(kLibUndoStatus) | int32_t(kUndoClear), mask, kOriginUser);
        SendLibraryEvent(kEventLibUndoState, entry, 0, kUndoClear, mask);
        e0->SetNotifyMuted(muted);
    }
    ClearSlot(slot);
    SendLibraryEvent(kEventLibClear, entry, 0, 0, mask);
    return 0;
}

// Applies a block from outside to the elements without storing it as an entry. The block is
// converted into m_snapshot first, so the caller's memory is only read, and a failed conversion
// changes no element.
int CLibraryBase::WriteData(uint32_t variant, uint32_t channel, uint32_t mask, const uint8_t* block, uint32_t size,
                            int keepCallback, int op)
{
    if (!m_ready || m_desc == nullptr || m_desc->entryCount == 0 || m_snapshot == nullptr)
        return kMemNotAvailable;
    if (CheckUserLevel(op, kUserOpCurrentSceneLoad, kUserOpNone))
        return kMemUserLevelRefused;
    if (block == nullptr || size > m_largestSize)
        return kMemOutOfRange;
    int rc = ConvertData(block, size, m_snapshot, m_largestSize);
    if (rc != 0)
        return rc;
    rc = SelectMemberSet(variant);
    if (rc != 0)
        return rc;
    m_applying = 1;
    ElementCallbackFn callback = m_callback;
    // The element callback is put aside for the time of the apply step unless the caller wants it,
    // and is put back afterwards.
    if (!keepCallback)
        m_callback = nullptr;
    CElement* e0 = m_model->Element(kSharedStateElement);
    bool muted = e0->IsNotifyMuted();
    bool recalling = e0->IsRecalling();
    e0->SetNotifyMuted(true);
    e0->SetRecalling(true);
    // A stored entry selected as the client's buffer (a paste into a scene)
    // takes the block's values as they are. The recall's procedures and the
    // steps after it belong to the live console: the pre-recall writes the
    // block's pairs and focus past the filter, the recall procedure and the
    // steps below set effective on states, indicators, cue, patch caches and
    // head-amp copies of the current memory from what the buffer holds.
    const bool intoEntry = !e0->ViewsHomeBuffer();
    // Entry number 0xFFFF tells the procedures that the data comes from no stored entry. The
    // fourth field is the variant the block names, which may differ from the one requested.
    RecallProcRec rec {uint16_t(variant), uint16_t(channel), 0xFFFF, m_snapshot[kEntryMemberSetAt], m_snapshot};
    if (!intoEntry)
        RunProc(m_model->PreRecallProcs(), kQarnPreRecallProcCount, m_desc->preRecall, &rec, mask, 0, 1);
    int result = ApplyBlockToElements(kOriginInternal, channel, mask & RecallMask(), 1, m_snapshot);
    if (!intoEntry)
        RunProc(m_model->RecallProcs(), kQarnRecallProcCount, m_desc->recall, &rec, mask, 0, 1);
    e0->SetRecalling(recalling);
    e0->SetNotifyMuted(muted);
    m_callback = callback;
    m_applying = 0;
    if (intoEntry)
        return result;
    UpdateEffectiveOnStates(m_model->Elements(), mask);
    // Each indicator is 1 as soon as one channel of its LCR element is on, and 0 when none is.
    bool input = false, mix = false;
    if (CElement* lcr = m_model->Element(ElemIdx::kInputLCR))
        for (uint32_t c = 0; c < lcr->Instances(); ++c)
            input = input || lcr->GetRawValue(c, 0) != 0;
    if (CElement* lcr = m_model->Element(ElemIdx::kMixLCR))
        for (uint32_t c = 0; c < lcr->Instances(); ++c)
            mix = mix || lcr->GetRawValue(c, 0) != 0;
    if (CElement* ind = m_model->Element(ElemIdx::kBackupIndicator)) {
        ind->SetValue(0, 0, input ? 1 : 0, mask, kOriginUser);
        ind->SetValue(1, 0, mix ? 1 : 0, mask, kOriginUser);
    }
    SendLibraryEvent(kEventLibDataChanged, 0xFFFF, variant, channel, mask);
    return result;
}

// The stored status bits, with the recall undo hidden while preview is on. The bit itself isn't
// cleared, so the undo is offered again when preview ends.
uint32_t CLibraryBase::UndoStatus() const
{
    if (UndoCapabilities() == 0)
        return 0;
    uint32_t status = uint32_t(State(kLibUndoStatus));
    CElement* keys = m_model->Element(ElemIdx::kBackupKeySelect);
    if ((UndoCapabilities() & kUndoRecall) && keys && keys->GetRawValue(0, ParamIdx::kKeySelectPreview) != 0)
        status &= ~uint32_t(kUndoRecall);
    return status;
}

// Undoes the last store by exchanging the buffer with the entry. The status bit stays set, which
// is what makes a second call act as a redo.
int CLibraryBase::ExecStoreUndo(uint32_t mask, int op)
{
    if (!(UndoCapabilities() & kUndoStore) || !(UndoStatus() & kUndoStore))
        return kMemNotAvailable;
    uint32_t entry = uint32_t(State(kLibStoreUndoNum));
    if (entry > LastEntry() || IsPresetEntry(entry))
        return kMemNotAvailable;
    if (IsEntryValid(entry) && IsEntryProtected(entry))
        return kMemProtected;
    if (CheckUserLevel(op, kUserOpSceneStore, kUserOpLibraryStore))
        return kMemUserLevelRefused;
    SendLibraryEvent(kEventLibBeforeUndo, entry, 1, kUndoStore, mask);
    uint8_t* block = nullptr;
    int rc = EntryPointer(StorageOf(entry), &block);
    if (rc != 0 || block == nullptr)
        return rc != 0 ? rc : kMemNotAvailable;
    // The buffer and the stored block exchange their contents: a second undo restores the first.
    MemSwap(m_storeUndo, block, m_entryLength);
    // The bytes changed under the flag, so it is taken from a full check of the data now in the
    // slot.
    SetValidFlag(entry, IsEntryValid(entry, true));
    SendLibraryEvent(kEventLibUndoState, entry, 1, kUndoStore, mask);
    return 0;
}

// Goes back to the values before the last recall, and a second call returns to the recalled ones.
// If entry 5 was recalled after 3, the first undo applies the saved values, sets last to 3 and the
// undo number to 5.
int CLibraryBase::ExecRecallUndo(uint32_t mask, int libraryBuffer, int op)
{
    if (!(UndoCapabilities() & kUndoRecall) || !(UndoStatus() & kUndoRecall))
        return kMemNotAvailable;
    if (CheckUserLevel(op, kUserOpSceneRecall, kUserOpLibraryRecall))
        return kMemUserLevelRefused;
    CElement* e0 = m_model->Element(kSharedStateElement);
    bool libraryBufferActive = e0->IsLibraryBufferActive();
    if (libraryBuffer)
        e0->SetLibraryBufferActive(true);
    int32_t n = State(kLibRecallUndoNum);
    uint32_t variant = uint32_t(State(kLibRecallUndoVariant));
    uint32_t channel = uint32_t(State(kLibRecallUndoCh));
    SendLibraryEvent(kEventLibBeforeUndo, uint32_t(n), 1, kUndoRecall, mask);
    m_recalling = 1;
    m_recallEntry = int16_t(n);
    int rc = SelectMemberSet(variant);
    int result = rc;
    if (rc == 0) {
        // The present values go into the other half before the active one is applied. Filling the
        // active half would destroy the very data the undo needs.
        uint8_t other = uint8_t(m_recallUndoHalf ^ 1);
        FillData(variant, channel, m_recallUndo[other], true);
        SealBlockChecksum(m_recallUndo[other], CurrentSetSize());
        bool muted = e0->IsNotifyMuted();
        e0->SetNotifyMuted(true);
        uint32_t effective = mask & RecallMask();
        RecallProcRec rec {uint16_t(variant), uint16_t(channel), uint16_t(State(kLibLast)), 0, nullptr};
        RunProc(m_model->PreRecallProcs(), kQarnPreRecallProcCount, m_desc->preRecall, &rec, mask, 0, 1);
        result = ApplyBlockToElements(kOriginInternal, channel, effective, 1, m_recallUndo[m_recallUndoHalf]);
        RunProc(m_model->RecallProcs(), kQarnRecallProcCount, m_desc->recall, &rec, mask, 0, 1);
        // Reads kLibLast while it still names the entry being left; two lines further down it is
        // overwritten.
        SetState(kLibRecallUndoNum, State(kLibLast), effective, kOriginInternal);
        SetState(kLibNow, n, effective, kOriginInternal);
        SetState(kLibLast, n, effective, kOriginInternal);
        // From now on the half just filled is the one to apply, so the next undo reverses this
        // one.
        m_recallUndoHalf = other;
        if (m_index == kLibraryEffect)
            if (CElement* fx = m_model->Element(ElemIdx::kBackupEffectLibrary))
                fx->SetValue(channel, 0, n, kMaskAll, kOriginUser);
        e0->SetNotifyMuted(muted);
        // The values now in the console come from a buffer and not from the stored entry, so the
        // edit flag is set, where a recall clears it.
        SetState(kLibEditFlag, 1, effective, kOriginInternal);
        SendLibraryEvent(kEventLibUndoState, uint32_t(State(kLibRecallUndoNum)), 1, kUndoRecall, mask);
    }
    m_recalling = 0;
    e0->SetLibraryBufferActive(libraryBufferActive);
    return result;
}

// ---------------------------------------------------------------------------
// Edit commands

uint8_t* CLibraryBase::SlotBlock(uint32_t entry)
{
    uint8_t* block = nullptr;
    EntryPointer(StorageOf(entry), &block);
    return block;
}

// Rotates the map from p to the last entry by one place, so the last entry's slot ends up at p.
// With entries 1 to 5 in slots 1 2 3 4 5 and p = 3 the map becomes 1 2 5 3 4. No block is copied.
// The kind passed to the hook is 1 for an insert and 2 for undoing a cut.
void CLibraryBase::ShiftDown(uint32_t p, int kind)
{
    EditMoveHook(0, p, kind);
    uint32_t first = FirstEntry(), last = LastEntry();
    uint16_t remembered = ReadBE16(m_indexMap + 2 * (last - first));
    // Runs from the end towards p so that each place is read before it is overwritten.
    for (uint32_t i = last; i > p; --i)
        WriteBE16(m_indexMap + 2 * (i - first), ReadBE16(m_indexMap + 2 * (i - 1 - first)));
    WriteBE16(m_indexMap + 2 * (p - first), remembered);
    EditMoveHook(1, p, kind);
}

// The reverse of ShiftDown: the slot at p goes to the end and the entries behind it move up. Slots
// 1 2 5 3 4 with p = 3 become 1 2 3 4 5 again. The hook's kind is 0 for a cut and 3 for undoing an
// insert.
void CLibraryBase::ShiftUp(uint32_t p, int kind)
{
    EditMoveHook(0, p, kind);
    uint32_t first = FirstEntry(), last = LastEntry();
    uint16_t remembered = ReadBE16(m_indexMap + 2 * (p - first));
    for (uint32_t i = p; i < last; ++i)
        WriteBE16(m_indexMap + 2 * (i - first), ReadBE16(m_indexMap + 2 * (i + 1 - first)));
    WriteBE16(m_indexMap + 2 * (last - first), remembered);
    EditMoveHook(1, p, kind);
}

void CLibraryBase::DropEditUndo()
{
    SetState(kLibEditUndoNum, 0, kMaskAll, kOriginUser);
    SetState(kLibEditUndoStatus, 0, kMaskAll, kOriginUser);
}

// Leaves an undo alone that belongs to another entry.
void CLibraryBase::DropEditUndoIfEntry(uint32_t entry)
{
    if (HasEditBuffers() && State(kLibEditUndoNum) == int32_t(entry))
        DropEditUndo();
}

void CLibraryBase::DropStoreUndoIfEntry(uint32_t entry)
{
    if ((UndoCapabilities() & kUndoStore) && State(kLibStoreUndoNum) == int32_t(entry))
        DropStoreUndo();
}

int CLibraryBase::CopyEntries(uint32_t entry, uint32_t mask, int op)
{
    if (!m_ready || !HasEditBuffers())
        return kMemNotAvailable;
    if (entry > LastEntry())
        return kMemOutOfRange;
    if (!IsEntryValid(entry))
        return kMemBadChecksum;
    if (CheckUserLevel(op, kUserOpSceneStore, kUserOpLibraryStore))
        return kMemUserLevelRefused;
    uint8_t* block = SlotBlock(entry);
    if (block == nullptr)
        return kMemNotAvailable;
    // A preset is only as long as the selected member set, so copying the full entry length could
    // run into the next preset.
    std::memcpy(m_copyBuffer, block, IsPresetEntry(entry) ? CurrentSetSize() : m_entryLength);
    if (entry == 0) {
        // The initial data is normalised as the console does it: with
        // preference 20 every input fader at 0 dB, and the head-amp units as the
        // setup holds them. Written by the copy's layout (the model's image of
        // the scene part does not lie as a stored scene does).
        CElement* preference = m_model->Element(ElemIdx::kSetupPreference);
        if (preference && preference->GetRawValue(20, 0) == 1)
            if (CElement* fader = m_model->Element(ElemIdx::kInputFader))
                for (uint32_t c = 0; c < fader->Instances(); ++c)
                    FieldPut(m_copyBuffer, ElemIdx::kInputFader, c, 0, ConsoleFacts::kFaderNominal, 0);
        if (CElement* units = m_model->Element(ElemIdx::kSetupTallow))
            for (uint32_t c = 0; c < units->Instances(); ++c)
                for (uint32_t p = 0; p < units->ParamCount(); ++p)
                    FieldPut(m_copyBuffer, ElemIdx::kTallowSetup, c, p, units->GetRawValue(c, p), 0);
    }
    // Protection belongs to the source entry. Without this a pasted entry would arrive locked. The
    // bit lies inside the block, so it is changed before sealing.
    m_copyBuffer[kEntryAttributeAt] = uint8_t(m_copyBuffer[kEntryAttributeAt] & ~kEntryProtectBit);
    SealBlockChecksum(m_copyBuffer, m_entryLength);
    SetState(kLibEditCopyStatus, 1, mask, kOriginUser);
    SendLibraryEvent(kEventLibCopy, entry, 0, 0, mask);
    return 0;
}

// Common checks of the edit commands that write. Presets count as out of range here, and the user
// level comes last, so the access event goes out only for an edit that would otherwise be
// possible.
int CLibraryBase::EditWriteChecks(uint32_t entry, bool needsCopy, bool refuseProtected, int op)
{
    if (!m_ready || !HasEditBuffers())
        return kMemNotAvailable;
    if (entry > LastEntry() || IsPresetEntry(entry))
        return kMemOutOfRange;
    if (needsCopy && State(kLibEditCopyStatus) == 0)
        return kMemNotAvailable;
    if (refuseProtected && IsEntryValid(entry) && IsEntryProtected(entry))
        return kMemProtected;
    if (CheckUserLevel(op, kUserOpSceneStore, kUserOpLibraryStore))
        return kMemUserLevelRefused;
    return 0;
}

// Saves the old block before replacing it, which is what the edit undo writes back. A null source
// means clear. There is one undo buffer, so each edit replaces the undo of the one before.
void CLibraryBase::OverwriteKeepingUndo(uint8_t* block, const uint8_t* source)
{
    std::memcpy(m_editUndo, block, m_entryLength);
    if (source)
        std::memcpy(block, source, m_entryLength);
    else
        std::memset(block, 0, m_entryLength);
}

// The kind tells UndoEdit how to reverse the edit and the number tells it where. Kind 0 means
// nothing to undo.
void CLibraryBase::NoteEditUndo(int32_t kind, uint32_t entry, uint32_t mask)
{
    SetState(kLibEditUndoStatus, kind, mask, kOriginUser);
    SetState(kLibEditUndoNum, int32_t(entry), mask, kOriginUser);
}

int CLibraryBase::ReplaceEntryBlock(uint32_t entry, const uint8_t* source, int32_t kind, uint32_t mask)
{
    uint8_t* block = SlotBlock(entry);
    if (block == nullptr)
        return kMemNotAvailable;
    OverwriteKeepingUndo(block, source);
    NoteEditUndo(kind, entry, mask);
    // Edits of whole blocks and the store undo don't mix: its buffer would bring back a state from
    // before this edit.
    DropStoreUndo();
    return 0;
}

int CLibraryBase::PasteEntries(uint32_t entry, uint32_t mask, int op)
{
    if (int rc = EditWriteChecks(entry, true, true, op))
        return rc;
    if (int rc = ReplaceEntryBlock(entry, m_copyBuffer, kEditPaste, mask))
        return rc;
    SetValidFlag(entry, true);
    SendLibraryEvent(kEventLibPaste, entry, 0, 0, mask);
    return 0;
}

// Opens a place at the given entry and fills it from the copy buffer. The last entry is pushed out
// of the library and its block kept for the undo: with five entries and an insert at 3, the old 3
// and 4 become 4 and 5.
int CLibraryBase::InsertEntries(uint32_t entry, uint32_t mask, int op)
{
    if (int rc = EditWriteChecks(entry, true, false, op))
        return rc;
    SendLibraryEvent(kEventLibBeforeInsert, entry, 0, 0, mask);
    DropStoreUndo();
    ShiftDown(entry, 1);
    uint8_t* block = SlotBlock(entry);
    if (block == nullptr)
        return kMemNotAvailable;
    // After the shift this block is the one that belonged to the last entry, so it is that content
    // which goes into the undo buffer.
    OverwriteKeepingUndo(block, m_copyBuffer);
    NoteEditUndo(kEditInsert, entry, mask);
    // A copy status of 2 means an empty entry was cut, and inserting it has to give an empty entry
    // again.
    SetValidFlag(entry, State(kLibEditCopyStatus) == 1);
    SendLibraryEvent(kEventLibInsert, entry, 0, 0, mask);
    return 0;
}

// Moves the entry into the copy buffer and closes the gap. Its emptied slot becomes the last
// entry.
int CLibraryBase::CutEntries(uint32_t entry, int force, uint32_t mask, int op)
{
    if (int rc = EditWriteChecks(entry, false, !force, op))
        return rc;
    // Read before the flag is cleared below; the copy status needs it to tell a cut entry with
    // data (1) from an empty one (2).
    const bool valid = IsEntryValid(entry);
    SendLibraryEvent(kEventLibBeforeCut, entry, uint32_t(force), 0, mask);
    uint8_t* block = SlotBlock(entry);
    if (block == nullptr)
        return kMemNotAvailable;
    std::memcpy(m_copyBuffer, block, m_entryLength);
    OverwriteKeepingUndo(block, nullptr);
    SetState(kLibEditCopyStatus, valid ? 1 : 2, mask, kOriginUser);
    NoteEditUndo(kEditCut, entry, mask);
    DropStoreUndo();
    // Has to come before the shift. Afterwards the same number names the entry that moved up, and
    // its flag would be cleared instead.
    SetValidFlag(entry, false);
    ShiftUp(entry, 0);
    SendLibraryEvent(kEventLibCut, entry, uint32_t(force), 0, mask);
    return 0;
}

int CLibraryBase::ClearEntries(uint32_t entry, int force, uint32_t mask, int op)
{
    if (int rc = EditWriteChecks(entry, false, !force, op))
        return rc;
    if (int rc = ReplaceEntryBlock(entry, nullptr, kEditClear, mask))
        return rc;
    SetValidFlag(entry, false);
    SendLibraryEvent(kEventLibClearEntries, entry, uint32_t(force), 0, mask);
    return 0;
}

// Reverses the last cut, insert, clear or paste, once: the kind is set to 0 at the end, so unlike
// the store undo a second call doesn't redo the edit.
int CLibraryBase::UndoEdit(uint32_t mask, int op)
{
    if (!m_ready || !HasEditBuffers())
        return kMemNotAvailable;
    uint32_t n = uint32_t(State(kLibEditUndoNum));
    int32_t kind = State(kLibEditUndoStatus);
    if (kind < kEditCut || kind > kEditPaste || n > LastEntry() || IsPresetEntry(n))
        return kMemNotAvailable;
    // Undoing an insert or a paste throws away what the entry holds now, so a protected entry is
    // refused.
    if ((kind == kEditInsert || kind == kEditPaste) && IsEntryValid(n) && IsEntryProtected(n))
        return kMemProtected;
    if (CheckUserLevel(op, kUserOpSceneStore, kUserOpLibraryStore))
        return kMemUserLevelRefused;
    SendLibraryEvent(kEventLibBeforeEditUndo, n, 0, 0, mask);
    switch (kind) {
    case kEditCut:
        // The cut left its emptied slot at the end; shifting down brings that slot back to place
        // n, where the saved block is written into it.
        ShiftDown(n, 2);
        if (uint8_t* block = SlotBlock(n))
            std::memcpy(block, m_editUndo, m_entryLength);
        SetValidFlag(n, State(kLibEditCopyStatus) == 1);
        break;
    case kEditInsert:
        // Shifting up sends the inserted slot to the end, where it takes back the block of the
        // last entry that the insert pushed out. The block is written to the last entry for that
        // reason, not to n.
        ShiftUp(n, 3);
        if (uint8_t* block = SlotBlock(LastEntry()))
            std::memcpy(block, m_editUndo, m_entryLength);
        SetValidFlag(n, IsEntryValid(n, true));
        SetValidFlag(LastEntry(), IsEntryValid(LastEntry(), true));
        break;
    default:
        if (uint8_t* block = SlotBlock(n))
            std::memcpy(block, m_editUndo, m_entryLength);
        SetValidFlag(n, IsEntryValid(n, true));
        break;
    }
    SetState(kLibEditUndoStatus, 0, mask, kOriginUser);
    SendLibraryEvent(kEventLibEditUndo, n, uint32_t(kind), 0, mask);
    return 0;
}

// ---------------------------------------------------------------------------
// Small entry operations

int CLibraryBase::FormatEntryNumber(int32_t entry, char text5[5]) const
{
    if (!m_ready)
        return kMemNotAvailable;
    if (entry == -1 || entry == 0xFFFF) {
        std::memcpy(text5, "  U.", 5);
        return 0;
    }
    if (entry < 0 || uint32_t(entry) > LastEntry())
        return kMemOutOfRange;
    // The lists number their rows by entry ("%03d" of the entry), whether the
    // library starts at 0 (the scenes) or at 1.
    uint32_t shown = uint32_t(entry);
    uint32_t h = shown / 100 % 10, t = shown / 10 % 10, u = shown % 10;
    text5[0] = h ? char('0' + h) : ' ';
    // A zero in the tens place is shown when a hundreds digit precedes it, so 105 doesn't turn
    // into "1 5.".
    text5[1] = (t || h) ? char('0' + t) : ' ';
    text5[2] = char('0' + u);
    text5[3] = '.';
    text5[4] = 0;
    return 0;
}

uint8_t* CLibraryBase::EntryDataOrNull(uint32_t entry) const
{
    uint8_t* p = nullptr;
    if (EntryDataPointer(entry, &p) != 0)
        return nullptr;
    return p;
}

// Like ReadEntryData, but the caller chooses the variant and so the number of bytes taken,
// whatever the block names. The chosen member set stays selected afterwards.
int CLibraryBase::ReadEntryAsVariant(uint32_t variant, uint32_t entry, uint8_t* buffer, uint32_t* length, int setLength)
{
    if (!m_ready)
        return kMemNotAvailable;
    if (entry > LastEntry())
        return kMemOutOfRange;
    if (buffer == nullptr || length == nullptr || *length < m_entryLength)
        return kMemBufferTooSmall;
    if (variant >= MemberSetCount())
        return kMemOutOfRange;
    SelectMemberSet(variant);
    uint8_t* block = nullptr;
    int rc = EntryDataPointer(entry, &block);
    if (rc != 0)
        return rc;
    uint32_t size = CurrentSetSize();
    std::memcpy(buffer, block, size);
    std::memset(buffer + size, 0, m_entryLength - size);
    if (setLength)
        *length = m_entryLength;
    return 0;
}

// Finds the buffer behind one undo kind. For a recall that is the half the next undo would apply,
// and the edit buffer counts only while an edit can be undone. On failure *buffer isn't written.
int CLibraryBase::UndoBufferOf(uint32_t kind, uint8_t** buffer) const
{
    uint8_t* undo = nullptr;
    switch (kind) {
    case kUndoStore:
        undo = m_storeUndo;
        break;
    case kUndoRecall:
        undo = m_recallUndo[m_recallUndoHalf];
        break;
    case kUndoClear:
        undo = m_clearUndo;
        break;
    case kUndoEdit:
        undo = State(kLibEditUndoStatus) != 0 ? m_editUndo : nullptr;
        break;
    default:
        return kMemOutOfRange;
    }
    if (undo == nullptr || !(UndoCapabilities() & kind))
        return kMemNotAvailable;
    *buffer = undo;
    return 0;
}

int CLibraryBase::ReadUndoBuffer(uint32_t kind, uint8_t* buffer, uint32_t length) const
{
    uint8_t* from = nullptr;
    int rc = UndoBufferOf(kind, &from);
    if (rc != 0)
        return rc;
    if (buffer == nullptr || length < m_entryLength)
        return kMemBufferTooSmall;
    std::memcpy(buffer, from, m_entryLength);
    return 0;
}

// Reading accepts a larger buffer, but writing wants exactly the entry length, so a block of
// another size can't be taken for undo data.
int CLibraryBase::WriteUndoBuffer(uint32_t kind, const uint8_t* buffer, uint32_t length)
{
    uint8_t* to = nullptr;
    int rc = UndoBufferOf(kind, &to);
    if (rc != 0)
        return rc;
    if (buffer == nullptr || length != m_entryLength)
        return kMemBufferTooSmall;
    std::memcpy(to, buffer, m_entryLength);
    return 0;
}

// Two bytes for each entry: first 1 and last 100 give 99 * 2 + 2 = 200. Without a map the size is
// 0.
uint32_t CLibraryBase::IndexMapSize() const { return m_indexMap ? (LastEntry() - FirstEntry()) * 2 + 2 : 0; }

int CLibraryBase::ReadIndexMap(uint8_t* buffer, uint32_t length) const
{
    if (m_indexMap == nullptr)
        return kMemNotAvailable;
    if (buffer == nullptr || length < IndexMapSize())
        return kMemBufferTooSmall;
    std::memcpy(buffer, m_indexMap, IndexMapSize());
    return 0;
}

// The whole map is checked before anything is copied, so a refused map leaves the old order in
// force.
int CLibraryBase::WriteIndexMap(const uint8_t* map, uint32_t length)
{
    if (m_indexMap == nullptr)
        return kMemNotAvailable;
    if (map == nullptr || length != IndexMapSize())
        return kMemWrongSize;
    // Every slot must appear once, and the presets map to themselves.
    std::vector<uint8_t> seen(LastEntry() + 1, 0);
    for (uint32_t i = 0; i <= LastEntry() - FirstEntry(); ++i) {
        uint32_t slot = ReadBE16(map + 2 * i);
        uint32_t entry = FirstEntry() + i;
        // There are as many slots as entries, so if no slot is out of range or repeated, each is
        // used once. The range tests stand first because seen is indexed by the slot.
        if (slot > LastEntry() || slot < FirstEntry() || seen[slot] || (IsPresetEntry(entry) && slot != entry))
            return kMemOutOfRange;
        seen[slot] = 1;
    }
    std::memcpy(m_indexMap, map, IndexMapSize());
    SendLibraryEvent(kEventLibIndexMap, 0, 0, 0, kMaskAll);
    return 0;
}

// Writes the checksum again after a block was changed in place. The valid flag isn't touched.
int CLibraryBase::ResealEntry(uint32_t entry)
{
    if (entry > LastEntry() || IsPresetEntry(entry))
        return kMemOutOfRange;
    uint8_t* block = SlotBlock(entry);
    if (block == nullptr)
        return kMemNotAvailable;
    SealBlock(block);
    return 0;
}

// Zeroes the data of an entry and leaves its valid flag alone, whereas ClearSlot changes both.
int CLibraryBase::ClearUserSlot(uint32_t entry)
{
    if (entry > LastEntry())
        return kMemOutOfRange;
    if (IsPresetEntry(entry))
        return kMemNotAvailable;
    uint8_t* block = SlotBlock(entry);
    if (block == nullptr)
        return kMemNotAvailable;
    std::memset(block, 0, m_entryLength);
    return 0;
}

// Both numbers are slots and bypass the index map. The flags aren't copied along, and a preset can
// be a source but not a target.
int CLibraryBase::CopyEntryData(uint32_t sourceSlot, uint32_t targetSlot)
{
    if (sourceSlot > LastEntry() || targetSlot > LastEntry() || targetSlot <= LastPresetEntry())
        return kMemOutOfRange;
    uint8_t *from = nullptr, *to = nullptr;
    if (EntryPointer(sourceSlot, &from) != 0 || EntryPointer(targetSlot, &to) != 0)
        return kMemNotAvailable;
    // A preset source supplies just the selected set's size, so the rest of the target keeps its
    // bytes. Moving instead of copying allows source and target to be the same slot.
    std::memmove(to, from, sourceSlot <= LastPresetEntry() ? CurrentSetSize() : m_entryLength);
    return 0;
}

// Shared path of the version and attribute calls: it refuses writes to presets, finds the block
// and returns what fn returns. A block that can't be found gives kMemOutOfRange whatever the
// reason was.
template <typename Fn> int CLibraryBase::OnEntryBlock(uint32_t entry, bool writes, Fn&& fn) const
{
    if (writes && IsPresetEntry(entry))
        return kMemReadOnly;
    uint8_t* block = EntryDataOrNull(entry);
    return block == nullptr ? kMemOutOfRange : fn(block);
}

int CLibraryBase::GetEntryVersion(uint32_t entry, uint16_t* version) const
{
    return OnEntryBlock(entry, false, [&](uint8_t* block) { return GetBlockVersion(block, version); });
}

int CLibraryBase::SetEntryVersion(uint32_t entry, uint16_t version)
{
    return OnEntryBlock(entry, true, [&](uint8_t* block) { return SetBlockVersion(block, version); });
}

int CLibraryBase::GetEntryAttribute(uint32_t entry, uint8_t* on) const
{
    return OnEntryBlock(entry, false, [&](uint8_t* block) { return GetBlockAttribute(block, on); });
}

int CLibraryBase::SetEntryAttribute(uint32_t entry, bool on)
{
    return OnEntryBlock(entry, true, [&](uint8_t* block) { return SetBlockAttribute(block, on); });
}

// Callers choose the code for an empty entry, because some report it as a bad checksum and others
// as not available.
int CLibraryBase::HeldEntryCheck(uint32_t entry, int emptyCode) const
{
    if (!m_ready)
        return kMemNotAvailable;
    if (entry > LastEntry())
        return kMemOutOfRange;
    if (!IsEntryValid(entry))
        return emptyCode;
    return 0;
}

int CLibraryBase::UserEntryCheck(uint32_t entry) const
{
    if (int rc = HeldEntryCheck(entry, kMemNotAvailable); rc != 0)
        return rc;
    if (IsPresetEntry(entry))
        return kMemReadOnly;
    return 0;
}

// Adds the valid-flag check that EntryDataPointer leaves out, so that reads don't take values from
// an empty slot.
int CLibraryBase::StoredEntryData(uint32_t entry, uint8_t** block) const
{
    if (int rc = HeldEntryCheck(entry, kMemBadChecksum); rc != 0)
        return rc;
    return EntryDataPointer(entry, block);
}

int CLibraryBase::SetEntryProtect(uint32_t entry, bool on, uint32_t mask, int op)
{
    if (int rc = UserEntryCheck(entry); rc != 0)
        return rc;
    if (CheckUserLevel(op, kUserOpSceneStore, kUserOpLibraryStore))
        return kMemUserLevelRefused;
    int rc = SetEntryAttribute(entry, on);
    if (rc == 0)
        SendLibraryEvent(kEventLibProtect, entry, on ? 1 : 0, 0, mask);
    return rc;
}

// The title is set after the store because SetEntryTitle refuses an entry that isn't valid yet. A
// failed store, or a null title, ends the call there.
int CLibraryBase::StoreEntryWithTitle(uint32_t variant, uint32_t channel, uint32_t entry, const char* title16,
                                      uint32_t mask, int op)
{
    int rc = StoreEntry(variant, channel, entry, mask, op);
    if (rc != 0 || title16 == nullptr)
        return rc;
    // SetEntryTitle takes a plain number, so the flag bits that StoreEntry accepts are removed
    // first.
    SetEntryTitle(entry & 0x0FFF, title16, mask, 0);
    SetCurrentTitle(title16, mask, kOriginInternal);
    return 0;
}

// The text comes from the block passed in, while the entry number decides whether it is shown: an
// entry that isn't valid gives spaces.
int CLibraryBase::GetBlockTitle(int32_t entry, char text17[17], const uint8_t* block) const
{
    if (entry == -1 || entry == 0xFFFF) {
        std::memcpy(text17, "   Undo Data    ", 17);
        return 0;
    }
    if (entry < 0 || uint32_t(entry) > LastEntry())
        return kMemOutOfRange;
    if (block == nullptr || !IsEntryValid(uint32_t(entry)))
        std::memset(text17, ' ', 16);
    else
        std::memcpy(text17, block, 16);
    text17[16] = 0;
    return 0;
}

int CLibraryBase::RunPostRecallProc(uint32_t variant, uint32_t channel, uint32_t entry, uint32_t mask)
{
    if (variant >= MemberSetCount())
        return kMemOutOfRange;
    // The record is taken directly from the member table, so the selected member set doesn't
    // change.
    const MemberRecordDesc& m = m_members[variant];
    RecallProcRec rec {uint16_t(variant), uint16_t(channel), uint16_t(entry), uint16_t(variant), nullptr};
    return RunProc(m_model->RecallProcs(), kQarnRecallProcCount, m.recall, &rec, mask, 0, 1);
}

// Exchanges the clear undo buffer with the entry. The first call brings the data back and leaves
// the zeros of the cleared slot in the buffer; a second call puts the zeros into the entry again,
// and the data check then marks it empty.
int CLibraryBase::ExecClearUndo(uint32_t mask, int op)
{
    if (!(UndoCapabilities() & kUndoClear) || !(UndoStatus() & kUndoClear))
        return kMemNotAvailable;
    if (CheckUserLevel(op, kUserOpSceneStore, kUserOpLibraryStore))
        return kMemUserLevelRefused;
    uint32_t entry = uint32_t(State(kLibClearUndoNum));
    uint8_t* block = SlotBlock(entry);
    if (block == nullptr || IsPresetEntry(entry))
        return kMemNotAvailable;
    SendLibraryEvent(kEventLibBeforeUndo, entry, 1, kUndoClear, mask);
    MemSwap(m_clearUndo, block, m_entryLength);
    SetValidFlag(entry, IsEntryValid(entry, true));
    SendLibraryEvent(kEventLibUndoState, entry, 1, kUndoClear, mask);
    return 0;
}
