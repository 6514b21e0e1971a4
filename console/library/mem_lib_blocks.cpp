// Capture and apply by storage slot, the checksum, version, attribute and
// title helpers of stored blocks, and the reserved scene operations.
#include <cstring>

#include "console/library/mem_lib_base.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "console/model/mem_utility.h"

// The buffer is zeroed before the other checks, so a refused call leaves zeros and not old data.
// The whole length is cleared, even beyond the entry length, so length must not exceed the real
// size of the buffer.
int CLibraryBase::ReadData(uint32_t variant, uint32_t channel, uint8_t* buffer, uint32_t length)
{
    if (buffer != nullptr)
        std::memset(buffer, 0, length);
    if (!m_ready)
        return kMemNotAvailable;
    // A null buffer is reported here as too small, but only once the library is ready; before that
    // the answer is kMemNotAvailable.
    if (buffer == nullptr || length < m_entryLength)
        return kMemBufferTooSmall;
    return CaptureToBuffer(variant, channel, buffer, true);
}

int CLibraryBase::CaptureEntry(uint32_t channel, uint32_t slot)
{
    if (slot > LastEntry())
        return kMemOutOfRange;
    uint8_t* block = nullptr;
    int rc = EntryPointer(slot, &block);
    if (rc != 0)
        return rc;
    // EntryPointer also succeeds for presets and then points into the preset block, so this test
    // must stand before PackEntry writes. The last preset itself still counts as read-only.
    if (slot <= LastPresetEntry())
        return kMemReadOnly;
    return PackEntry(channel, block, false);
}

// The variant argument is ignored: the entry is applied in the member set that is selected at the
// time of the call.
int CLibraryBase::ApplyEntry(int lead, uint32_t, uint32_t channel, uint32_t slot, uint32_t mask)
{
    return ApplyEntryEx(lead, channel, slot, mask, 1);
}

int CLibraryBase::ApplyEntryEx(int lead, uint32_t channel, uint32_t slot, uint32_t mask, int unpack)
{
    if (slot > LastEntry())
        return kMemOutOfRange;
    uint8_t* block = nullptr;
    int rc = EntryPointer(slot, &block);
    if (rc != 0)
        return rc;
    // The checksum is taken over the size of the current member set, not over m_entryLength, and
    // is tested only while m_crossVariant is clear. The :: is needed because the member of the
    // same name hides the free function.
    if (!m_crossVariant && !::CheckBlockChecksum(block, CurrentSetSize()))
        return kMemBadChecksum;
    return UnpackEntry(lead, channel, mask, unpack, block);
}

int CLibraryBase::ApplyInitialEntry(uint32_t channel, uint32_t mask)
{
    // ApplyEntry and ApplyEntryEx do not test m_ready themselves, so it is done here.
    if (!m_ready)
        return kMemNotAvailable;
    return ApplyEntry(0, m_currentMemberSet, channel, 0, mask);
}

// ---------------------------------------------------------------------------
// Checksums

uint32_t CLibraryBase::ComputeEntryChecksum(uint32_t slot, uint32_t size) const
{
    uint8_t* block = nullptr;
    // 0 is also the answer for a bad slot or size, so it cannot be told apart from a computed
    // checksum of 0.
    if (EntryPointer(slot, &block) != 0 || block == nullptr || size > m_entryLength)
        return 0;
    return BlockChecksum(block, size);
}

// Writes the value it is given and computes nothing; the caller gets it from ComputeEntryChecksum
// with the same size.
int CLibraryBase::StoreEntryChecksum(uint32_t slot, uint32_t value, uint32_t size)
{
    if (slot <= LastPresetEntry())
        return kMemReadOnly;
    uint8_t* block = nullptr;
    int rc = EntryPointer(slot, &block);
    if (rc != 0)
        return rc;
    return StoreBlockChecksum(slot, block, value, size);
}

uint32_t CLibraryBase::ReadEntryChecksum(uint32_t slot, uint32_t size) const
{
    uint8_t* block = nullptr;
    if (EntryPointer(slot, &block) != 0)
        return 0;
    return ReadBlockChecksum(slot, block, size);
}

bool CLibraryBase::CheckEntryChecksum(uint32_t slot, uint32_t size) const
{
    uint8_t* block = nullptr;
    if (EntryPointer(slot, &block) != 0)
        return false;
    return CheckBlockChecksum(slot, block, size);
}

uint32_t CLibraryBase::ComputeBlockChecksum(uint32_t entry, const uint8_t* block, uint32_t size) const
{
    if (entry > LastEntry() || block == nullptr || size < 4)
        return 0;
    return BlockChecksum(block, size);
}

int CLibraryBase::StoreBlockChecksum(uint32_t entry, uint8_t* block, uint32_t value, uint32_t size) const
{
    if (entry > LastEntry())
        return kMemOutOfRange;
    // Sizes 0 to 3 round down to 0, and the write below would then land four bytes before the
    // block.
    if (block == nullptr || (size & ~3u) < 4)
        return kMemNotAvailable;
    // The checksum fills the last whole word, big-endian. With size 30 the size rounds down to 28
    // and the value goes to bytes 24 to 27.
    WriteBE32(block + (size & ~3u) - 4, value);
    return 0;
}

// Rounds the size as StoreBlockChecksum does, so both address the same word. 0 also stands for a
// refused request.
uint32_t CLibraryBase::ReadBlockChecksum(uint32_t entry, const uint8_t* block, uint32_t size) const
{
    if (entry > LastEntry() || block == nullptr || (size & ~3u) < 4)
        return 0;
    return ReadBE32(block + (size & ~3u) - 4);
}

bool CLibraryBase::CheckBlockChecksum(uint32_t entry, const uint8_t* block, uint32_t size) const
{
    if (entry > LastEntry() || block == nullptr)
        return false;
    return ::CheckBlockChecksum(block, size);
}

// ---------------------------------------------------------------------------
// Header fields of a block

int CLibraryBase::SetBlockVersion(uint8_t* block, uint16_t version)
{
    if (block == nullptr)
        return kMemNotAvailable;
    WriteBE16(block + kEntryVersionAt, version);
    // Sealing has to follow the header write, so that the stored checksum is renewed for the
    // changed block.
    SealBlock(block);
    return 0;
}

int CLibraryBase::GetBlockVersion(const uint8_t* block, uint16_t* version) const
{
    if (block == nullptr)
        return kMemNotAvailable;
    if (version)
        *version = ReadBE16(block + kEntryVersionAt);
    return 0;
}

int CLibraryBase::SetBlockAttribute(uint8_t* block, bool on)
{
    if (block == nullptr)
        return kMemNotAvailable;
    // Only bit 0 changes: an attribute byte of 6 becomes 7 with on, and 7 goes back to 6 without
    // it.
    block[kEntryAttributeAt] = uint8_t((block[kEntryAttributeAt] & ~kEntryProtectBit) | (on ? kEntryProtectBit : 0u));
    SealBlock(block);
    return 0;
}

int CLibraryBase::GetBlockAttribute(const uint8_t* block, uint8_t* on) const
{
    if (block == nullptr)
        return kMemNotAvailable;
    // Gives 0 or 1, without the other attribute bits.
    if (on)
        *on = block[kEntryAttributeAt] & kEntryProtectBit;
    return 0;
}

int CLibraryBase::SetBlockTitle(uint32_t entry, const char* title16, uint8_t* block, uint32_t mask)
{
    if (block == nullptr || title16 == nullptr)
        return kMemNotAvailable;
    if (entry > LastEntry())
        return kMemOutOfRange;
    // Exactly 16 bytes are copied and no terminator is looked for, so a shorter title must come
    // padded to 16 bytes.
    std::memcpy(block, title16, kEntryTitleBytes);
    SealBlock(block);
    // The event goes out after sealing, so whoever reads the block in response finds title and
    // checksum in step.
    SendLibraryEvent(kEventLibTitle, entry, 0, 0, mask);
    return 0;
}

int CLibraryBase::SetFirstSlotTitle(const char* title16, uint32_t mask)
{
    if (m_userEntries == nullptr)
        return kMemNotAvailable;
    return SetBlockTitle(0, title16, m_userEntries, mask);
}

// The pointer leads into the stored block itself, not a copy; after writing through it the caller
// has to reseal the entry.
int CLibraryBase::LocateEntryParam(uint32_t entry, uint32_t element, uint32_t parameter, uint32_t channel,
                                   uint8_t** pointer, uint32_t* count)
{
    // Cleared first, so that every failure below leaves a null pointer; count is not cleared here.
    if (pointer)
        *pointer = nullptr;
    uint8_t* block = nullptr;
    int rc = StoredEntryData(entry, &block);
    if (rc != 0)
        return rc;
    uint16_t saved = m_currentMemberSet;
    // A user entry is read in the member set it was stored from. With two sets, a stored 1 selects
    // set 1, while a stored 5 is out of range and keeps the current set. Presets always use the
    // current set.
    if (!IsPresetEntry(entry) && block[kEntryMemberSetAt] < MemberSetCount())
        SelectMemberSet(block[kEntryMemberSetAt]);
    const LayoutRec* layout = LayoutOf(ReadBE16(block + kEntryVersionAt));
    if (layout == nullptr) {
        // The selection is shared state of the library, so this early exit must restore it too.
        SelectMemberSet(saved);
        return kMemWrongVersion;
    }
    uint32_t offset = 0;
    rc = LocateParam(layout, element, parameter, channel, &offset, nullptr, count);
    // Restored before rc is tested, so a failed lookup does not leave the entry's member set
    // selected.
    SelectMemberSet(saved);
    if (rc != 0)
        return rc;
    if (pointer)
        *pointer = block + offset;
    return 0;
}

// ---------------------------------------------------------------------------
// Recall safe per scene is not kept by this console: the reserved operations
// answer "not available" and clear what they would give back.

int CLibraryBase::SceneReserved1(uint32_t, bool, uint32_t) { return kMemNotAvailable; }

int CLibraryBase::SceneReserved2(uint32_t, uint8_t* out)
{
    if (out)
        *out = 0;
    return kMemNotAvailable;
}

int CLibraryBase::SceneReserved3(uint32_t, uint8_t* on, uint8_t* recallOrSafe)
{
    // Each output is tested separately, so a caller may pass null for the one it does not want.
    if (on)
        *on = 0;
    if (recallOrSafe)
        *recallOrSafe = 0;
    return kMemNotAvailable;
}

int CLibraryBase::BufferReserved1(uint8_t*, bool) { return kMemNotAvailable; }

int CLibraryBase::BufferReserved2(const uint8_t*, uint8_t* out)
{
    if (out)
        *out = 0;
    return kMemNotAvailable;
}

// The buffer is never read, so the answer is the same for a null buffer.
int CLibraryBase::BufferReserved3(const uint8_t*, uint8_t* on, uint8_t* recallOrSafe)
{
    if (on)
        *on = 0;
    if (recallOrSafe)
        *recallOrSafe = 0;
    return kMemNotAvailable;
}
