/*
 * Moves console values between the live elements and packed blocks whose shape comes from
 * versioned layout tables. WalkRuns turns a layout into runs of equally wide values with byte
 * offsets; filling, validating, converting, locating and applying all build on it and so agree on
 * positions. Setup must come first, as it picks the descriptor, measures the layout and allocates
 * m_snapshot. A received block is checked and converted into m_snapshot and applied from there.
 * Captures fill the same buffer, so one operation overwrites what another left in it.
 */
#include "console/model/mem_col_base.h"

#include <cstring>
#include <vector>

#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"

namespace {

// One value of a block at its packed position (kept inline: the block walks
// read and write millions of values).
inline int32_t GetPacked(const uint8_t* block, const BlockPosition& pos)
{
    // Packed values have the storage form of one instance, bits at their own position.
    return CElement::DecodeStored(block + pos.offset, pos.kind == kParamBit ? pos.bit : 0, pos.kind);
}

// Counterpart of GetPacked. A value wider than its kind is cut to the low bits without notice: 300
// written to a u8 position becomes 44. Callers that care must check the range first or read the
// value back, as SetBlockValue does.
inline void PutPacked(uint8_t* block, const BlockPosition& pos, int32_t value)
{
    uint8_t* p = block + pos.offset;
    switch (pos.kind) {
    case kParamBit:
        // The byte is read, changed in one bit and written back, because its other bits belong to
        // neighbouring instances.
        if (value != 0)
            *p = uint8_t(*p | (1u << pos.bit));
        else
            *p = uint8_t(*p & ~(1u << pos.bit));
        break;
    case kParamU8:
    case kParamS8:
        *p = uint8_t(value);
        break;
    case kParamU16:
    case kParamS16:
        WriteBE16(p, uint16_t(value));
        break;
    default:
        WriteBE32(p, uint32_t(value));
        break;
    }
}

// Index of the first of n non-bit values packed from src that lies outside
// [lo, hi] (unsigned comparison for u32 values), or n when all lie within.
inline uint32_t FirstOutOfRange(const uint8_t* src, uint8_t kind, uint32_t n, int32_t lo, int32_t hi)
{
    // There is no case for bits; they would fall into the 32-bit default and be read at the wrong
    // width, so the caller has to filter them out first.
    switch (kind) {
    case kParamU8:
        for (uint32_t k = 0; k < n; ++k)
            if (int32_t(src[k]) < lo || int32_t(src[k]) > hi)
                return k;
        return n;
    case kParamS8:
        for (uint32_t k = 0; k < n; ++k)
            if (int32_t(int8_t(src[k])) < lo || int32_t(int8_t(src[k])) > hi)
                return k;
        return n;
    case kParamU16:
        for (uint32_t k = 0; k < n; ++k) {
            int32_t v = ReadBE16(src + 2 * k);
            if (v < lo || v > hi)
                return k;
        }
        return n;
    case kParamS16:
        for (uint32_t k = 0; k < n; ++k) {
            // The cast restores the sign that the 16-bit read drops: stored 0xFFFE is 65534 as a
            // u16 but -2 here.
            int32_t v = int16_t(ReadBE16(src + 2 * k));
            if (v < lo || v > hi)
                return k;
        }
        return n;
    case kParamU32:
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t v = ReadBE32(src + 4 * k);
            // The bounds arrive as signed numbers, so both sides are compared unsigned. An upper
            // bound of -1 then stands for 0xFFFFFFFF and lets large values pass, where a signed
            // comparison would refuse them.
            if (v < uint32_t(lo) || v > uint32_t(hi))
                return k;
        }
        return n;
    default:
        for (uint32_t k = 0; k < n; ++k) {
            int32_t v = int32_t(ReadBE32(src + 4 * k));
            if (v < lo || v > hi)
                return k;
        }
        return n;
    }
}

} // namespace

// The table starts with a count word, followed by the records. A null table counts as empty.
// Members are initialised in the order of their declaration, so m_words has to be declared before
// m_count, which reads through it.
CCollectionDescParser::CCollectionDescParser(const void* table)
    : m_words(static_cast<const uint32_t*>(table)), m_count(m_words ? m_words[0] : 0)
{
}

// Null comes back only for an empty table. An index past the end yields record 0 instead, so a
// caller cannot detect the end of the table from the result and has to know the count.
const MemberRecordDesc* CCollectionDescParser::Get(uint32_t i) const
{
    if (m_count == 0)
        return nullptr;
    if (i >= m_count)
        i = 0;
    // Records are 7 words apart after the count word, so record 2 starts at word 15, which is byte
    // 60. The size of MemberRecordDesc has to stay in step with that stride.
    return reinterpret_cast<const MemberRecordDesc*>(m_words + 1 + 7 * i);
}

// ---------------------------------------------------------------------------

CCollectionBase::CCollectionBase(CMixerMemory* model) : m_model(model)
{
    // The first collection of a model creates the shared record and later ones find it through the
    // model. The count is raised in both cases, and the destructor relies on that to know who is
    // last.
    m_modelRec = model->CollectionRecord();
    if (m_modelRec == nullptr) {
        m_modelRec = new CollectionModelRec {model->ClientCount(), 0, 0, 0xFFFFFFFFu};
        model->SetCollectionRecord(m_modelRec);
    }
    ++m_modelRec->refCount;
}

CCollectionBase::~CCollectionBase()
{
    m_model->Release(m_snapshot);
    m_model->Release(m_extraBuffer);
    delete[] m_offsetTables;
    delete[] m_setSizes;
    // The last collection to go deletes the shared record. The model's pointer is cleared first,
    // and only if it still names this record, so the model is not left pointing at freed memory.
    if (m_modelRec != nullptr && --m_modelRec->refCount <= 0) {
        if (m_model->CollectionRecord() == m_modelRec)
            m_model->SetCollectionRecord(nullptr);
        delete m_modelRec;
    }
}

// Doubles as the version check for received blocks, whose version word is passed in as read. The
// number is therefore compared with the table's count before it is used as an index, and a version
// above the descriptor's highest is refused even if the table has it.
const LayoutRec* CCollectionBase::LayoutOf(uint32_t version) const
{
    if (m_desc == nullptr || m_model->LayoutKinds() == nullptr)
        return nullptr;
    const LayoutKindRec& k = m_model->LayoutKinds()[m_desc->kind];
    if (version >= k.versionCount || k.versions == nullptr || version > m_desc->highestVersion)
        return nullptr;
    return reinterpret_cast<const LayoutRec*>(k.versions[version].layout);
}

const LayoutRec* CCollectionBase::CurrentLayout() const { return m_desc ? LayoutOf(m_desc->currentVersion) : nullptr; }

uint32_t CCollectionBase::SelectedFirst(const LayoutMemberRec& m, uint32_t memberSet, uint32_t channel, CElement* e,
                                        uint32_t* count) const
{
    // 0x8000 stands for all channels. Positions are then worked out as for channel 0, and
    // ApplyBlockToElements spreads the values over the other channels itself.
    if (channel == 0x8000)
        channel = 0;
    uint32_t n = m.instances;
    switch (m.memberFlags & kMemberSelectMask) {
    case kMemberSelectChannel:
        *count = n;
        return channel;
    case kMemberSelectBase:
        *count = n;
        return m_desc ? m_desc->instanceBase : 0;
    // The element's instances are shared out among the member sets, with rounding that leaves no
    // gap and no overlap. With 10 instances and 4 sets the first instances are 0, 2, 5 and 7 and
    // the counts 2, 3, 2 and 3. An unknown set number falls back to set 0.
    case kMemberSelectDivided: {
        uint32_t inst = e ? e->Instances() : 0;
        uint32_t sets = MemberSetCount() ? MemberSetCount() : 1;
        uint32_t s = memberSet < sets ? memberSet : 0;
        uint32_t first = s * inst / sets;
        *count = (s + 1) * inst / sets - first;
        return first;
    }
    default:
        *count = n;
        return 0;
    }
}

// Calls fn once per parameter of each layout member and returns the size of the data, rounded up
// to an even number. When fn returns false the walk stops and the offset of that run is returned,
// so the result is a size only for a complete walk.
template <typename Fn>
uint32_t CCollectionBase::WalkRuns(const LayoutRec* layout, uint32_t memberSet, uint32_t channel, Fn&& fn) const
{
    if (layout == nullptr)
        return 0;
    uint32_t off = 0;
    const LayoutMemberRec* members = layout->Members();
    for (uint32_t mi = 0; mi < layout->memberCount; ++mi) {
        const LayoutMemberRec& m = members[mi];
        CElement* e = m_model->Element(m.element);
        // An element the model lacks takes no room, and neither do parameters beyond its count, so
        // the offsets after it depend on which elements the model holds.
        if (e == nullptr)
            continue;
        uint32_t count = 0;
        uint32_t first = SelectedFirst(m, memberSet, channel, e, &count);
        const uint32_t params = e->ParamCount();
        for (uint32_t p = m.firstParam; p <= m.lastParam && p < params; ++p) {
            uint8_t kind = m.PackedKind(e->TypeCodeOf(p));
            // The low seven bits of the kind are the width in bytes, and 0 means bits.
            uint32_t size = kind & 0x7F;
            // Bits: a partly used byte is closed before the next parameter; other
            // types start at a multiple of their size.
            if (size != 0)
                off = (off + size - 1) / size * size;
            if (!fn(LayoutRun {mi, &m, e, p, first, count, off, kind}))
                return off;
            // Three u16 values that would start at offset 5 are moved to 6 and end at 12; ten bits
            // after them take bytes 12 and 13, and the next parameter starts at 14 or later.
            off += size == 0 ? (count + 7) / 8 : count * size;
        }
    }
    return (off + 1) & ~1u;
}

// Breaks the runs of WalkRuns into single values. fn gets both the element's instance and k, the
// place within the run. A false from fn passes through the inner loop and ends the whole walk, not
// just the current run.
template <typename Fn>
uint32_t CCollectionBase::WalkLayout(const LayoutRec* layout, uint32_t memberSet, uint32_t channel, Fn&& fn) const
{
    return WalkRuns(layout, memberSet, channel, [&](const LayoutRun& r) {
        for (uint32_t k = 0; k < r.count; ++k)
            if (!fn(r.memberIndex, *r.member, r.element, r.parameter, r.first + k, k, r.Position(k)))
                return false;
        return true;
    });
}

// ---------------------------------------------------------------------------

int CCollectionBase::Setup(CMixerMemory* model, const void* descriptor, uint32_t index)
{
    // The order below matters: the descriptor is needed to find the layout, the layout to measure
    // the data, and the size to allocate the buffers. m_ready is set last, so the methods that
    // test it refuse to work after a Setup that stopped early.
    m_model = model;
    m_desc = static_cast<const MemberRecordDesc*>(descriptor);
    m_index = uint16_t(index);
    if (m_desc == nullptr)
        return kMemNotAvailable;
    // Callback number 0 means none, and numbers above 6 are treated the same way instead of
    // indexing past the accepted range.
    const ElementCallbackFn* callbacks = model->ElementCallbacks();
    m_callback = (callbacks && m_desc->elementCallback >= 1 && m_desc->elementCallback <= 6)
                     ? callbacks[m_desc->elementCallback]
                     : nullptr;
    // At least one set is assumed, so that index 0 exists in both arrays even when the class
    // reports no sets. Both arrays start zeroed: a set that was not measured has size 0 and no
    // offset table.
    uint32_t sets = MemberSetCount() ? MemberSetCount() : 1;
    m_setSizes = new uint32_t[sets]();
    m_offsetTables = new uint32_t*[sets]();
    const LayoutRec* layout = CurrentLayout();
    if (layout != nullptr && layout->memberCount > 0)
        m_offsetTables[0] = static_cast<uint32_t*>(model->Allocate(layout->memberCount, kMemUnitWords, 0xA0000000u));
    // MemberDataSize chooses the offset table and the instances by the current set, so the set has
    // to be fixed before measuring.
    m_currentMemberSet = 0;
    m_setSizes[0] = MemberDataSize(layout);
    m_largestSize = m_setSizes[0];
    AllocateStorage();
    m_ready = 1;
    return 0;
}

// Measures the layout for the current member set and, where that set has an offset table, notes in
// it the byte offset at which each visited member starts.
uint32_t CCollectionBase::MemberDataSize(const LayoutRec* layout)
{
    if (layout == nullptr)
        return 0;
    uint32_t* table =
        (m_offsetTables && m_currentMemberSet < MemberSetCount()) ? m_offsetTables[m_currentMemberSet] : nullptr;
    int32_t lastMember = -1;
    return WalkLayout(
        layout, m_currentMemberSet, 0,
        [&](uint32_t mi, const LayoutMemberRec&, CElement*, uint32_t, uint32_t, uint32_t k, const BlockPosition& pos) {
            // k is 0 again for each further parameter of a member, so lastMember is needed as well
            // to keep the offset of the first parameter from being overwritten.
            if (table && int32_t(mi) != lastMember && k == 0) {
                table[mi] = pos.offset;
                lastMember = int32_t(mi);
            }
            return true;
        });
}

// Finds the room needed for the largest version, for buffers that may have to take any of them. It
// walks the layouts directly instead of calling MemberDataSize, so the offset tables keep the
// values of the current layout.
uint32_t CCollectionBase::MaxMemberDataSize()
{
    if (m_desc == nullptr)
        return 0;
    uint32_t best = 0;
    uint16_t saved = m_currentMemberSet;
    for (uint32_t v = 0; v <= m_desc->highestVersion; ++v) {
        const LayoutRec* l = LayoutOf(v);
        if (l == nullptr)
            continue;
        uint32_t size = WalkLayout(l, saved, 0, [](auto&&...) { return true; });
        if (size > best)
            best = size;
    }
    return best;
}

// Sizes are rounded up to whole 32-bit words: 10 bytes of data become 3 words, and all 12 bytes of
// the snapshot are zeroed. A failed allocation does not change the result of 0; the capture
// methods and ConvertData test for the null buffer later.
int CCollectionBase::AllocateStorage()
{
    if (m_largestSize > 0) {
        m_snapshot = static_cast<uint8_t*>(m_model->Allocate((m_largestSize + 3) / 4, kMemUnitWords, 0xA0000000u));
        if (m_snapshot)
            std::memset(m_snapshot, 0, (m_largestSize + 3) / 4 * 4);
    }
    if (m_desc && m_desc->extraBufferSize > 0) {
        m_extraBuffer =
            static_cast<uint8_t*>(m_model->Allocate((m_desc->extraBufferSize + 3) / 4, kMemUnitWords, 0x08000000u));
        if (m_extraBuffer)
            std::memset(m_extraBuffer, 0, m_desc->extraBufferSize);
    }
    return 0;
}

uint32_t CCollectionBase::EntryCount() const { return m_desc ? m_desc->entryCount : 0; }

// Gives 0 before Setup and for a set outside the class's count, so size checks built on it refuse
// data instead of reading past m_setSizes.
uint32_t CCollectionBase::CurrentSetSize() const
{
    return m_setSizes && m_currentMemberSet < MemberSetCount() ? m_setSizes[m_currentMemberSet] : 0;
}

uint32_t CCollectionBase::DataSize() const { return CurrentSetSize(); }

uint32_t CCollectionBase::ExtraBufferSize() const { return m_desc ? m_desc->extraBufferSize : 0; }

uint32_t CCollectionBase::GetInstanceBase() const { return m_desc ? m_desc->instanceBase : 0; }

// The number is ignored here and success is reported, so m_currentMemberSet keeps its value.
int CCollectionBase::SelectMemberSet(uint32_t) { return 0; }

// The flag sits in the shared record, so setting it through one collection changes how all
// collections of the model apply stereo and matrix balance.
void CCollectionBase::SetBalanceSwap(bool on) { m_modelRec->balanceSwap = on ? 1 : 0; }

bool CCollectionBase::RegisterCallbackAll(uint32_t mask, MemAPICallback function)
{
    return m_model->RegisterCallbackAll(mask, function);
}
int CCollectionBase::RegisterCallback(uint32_t list, uint32_t mask, MemAPICallback function)
{
    return m_model->RegisterCallback(list, mask, function);
}
int CCollectionBase::RemoveCallback(uint32_t list, uint32_t mask, MemAPICallback function)
{
    return m_model->RemoveCallback(list, mask, function);
}
void CCollectionBase::SetNotificationsEnabled(bool on) { m_model->SetNotificationsEnabled(on); }
bool CCollectionBase::NotificationsEnabled() const { return m_model->NotificationsEnabled(); }
// The mask is kept inverted so that it can be ANDed straight into a client mask: excluding bits
// 0x3 stores 0xFFFFFFFC. Like the balance swap, it holds for all collections of the model.
void CCollectionBase::SetApplyMaskExclusion(uint32_t bits) { m_modelRec->applyMaskComplement = ~bits; }
uint32_t CCollectionBase::GetApplyMaskExclusion() const { return ~m_modelRec->applyMaskComplement; }
uint32_t CCollectionBase::GetApplyMask() const { return m_modelRec->applyMaskComplement; }

void CCollectionBase::NotifyChanged(uint32_t member, uint32_t mask)
{
    if (!m_model->NotificationsEnabled())
        return;
    // The event names the collection by its index and the changed member, not an element. A mask
    // of 0 is widened to all clients.
    MemAPINotifyRec r {kEventCollectionChanged, m_model, m_index, 0, 0xFFFF, member, 0, 0, 0};
    NotifyCallbackList(m_model->CallbackList(kEventCollectionChanged), mask ? mask : kMaskAll, &r);
}

// ---------------------------------------------------------------------------
// Filling blocks

int CCollectionBase::FillData(uint32_t memberSet, uint32_t channel, uint8_t* buffer, bool raw)
{
    // With raw set the block gets the live values, otherwise the defaults, except for members
    // flagged kMemberTakeCurrent, which are live in both cases. The checksum is left to the
    // caller.
    const LayoutRec* layout = CurrentLayout();
    if (layout == nullptr || buffer == nullptr)
        return kMemOutOfRange;
    // Clearing first gives the alignment gaps and unused bits a fixed value, so equal settings
    // produce equal bytes and checksums. The buffer has to hold DataSize() bytes, as that much is
    // written whatever the layout covers.
    std::memset(buffer, 0, DataSize());
    WalkRuns(layout, memberSet, channel, [&](const LayoutRun& r) {
        CElement* e = r.element;
        uint8_t* out = buffer + r.offset;
        const uint32_t size = r.kind & 0x7Fu;
        if (raw || (r.member->memberFlags & kMemberTakeCurrent)) {
            // The current values, taken straight from the client's view of the
            // parameter's storage; instances past the element's count give 0.
            const uint8_t* values = e->ViewArray(r.parameter);
            // With no view of the storage present becomes 0, so the null pointer is not read below
            // and the run is filled with zeros.
            const uint32_t present = values == nullptr ? 0 : r.CountWithin(e->Instances());
            if (size == 0) {
                // Eight instances to a byte, least significant bit first, from the run's first byte.
                for (uint32_t k = 0; k < r.count; ++k) {
                    uint32_t i = r.first + k;
                    uint8_t bit = uint8_t(1u << (k & 7));
                    if (k < present && ((values[i >> 3] >> (i & 7)) & 1) != 0)
                        out[k >> 3] = uint8_t(out[k >> 3] | bit);
                    else
                        out[k >> 3] = uint8_t(out[k >> 3] & ~bit);
                }
            } else {
                // Storage and block both hold big-endian values of the same width.
                if (present != 0)
                    std::memcpy(out, values + size_t(r.first) * size, size_t(present) * size);
                std::memset(out + size_t(present) * size, 0, size_t(r.count - present) * size);
            }
            return true;
        }
        // A default common to all instances is fetched once per run; otherwise each instance is
        // asked for its own.
        int32_t fixed = 0;
        if (e->GetIndParamStaticDefault(r.parameter, &fixed)) {
            for (uint32_t k = 0; k < r.count; ++k)
                PutPacked(buffer, r.Position(k), fixed);
        } else {
            for (uint32_t k = 0; k < r.count; ++k)
                PutPacked(buffer, r.Position(k), e->GetIndParamDefault(r.first + k, r.parameter));
        }
        return true;
    });
    return 0;
}

int CCollectionBase::RunPreRead(uint32_t memberSet, uint32_t channel, uint8_t* buffer)
{
    // Procedure number 0 means none. That, a number beyond the table or an empty slot counts as
    // success with nothing done.
    const PreReadProcFn* procs = m_model->PreReadProcs();
    if (m_desc == nullptr || procs == nullptr || m_desc->preRead == 0 || m_desc->preRead >= kQarnPreReadProcCount ||
        procs[m_desc->preRead] == nullptr)
        return 0;
    RecallProcRec r {uint16_t(memberSet), uint16_t(channel), 0xFFFF, uint16_t(memberSet), buffer};
    return procs[m_desc->preRead](m_model->Elements(), &r, kMaskAll);
}

int CCollectionBase::RunPostRead(uint32_t memberSet, uint32_t channel, uint8_t* buffer)
{
    const RecallProcFn* procs = m_model->PostReadProcs();
    if (m_desc == nullptr || procs == nullptr || m_desc->postRead == 0 || m_desc->postRead >= kQarnPostReadProcCount ||
        procs[m_desc->postRead] == nullptr)
        return 0;
    // The post-read procedure gets the buffer by pointer after it has been filled and may change
    // it, so the checksum has to be taken afterwards.
    RecallProcRec r {uint16_t(memberSet), uint16_t(channel), 0xFFFF, uint16_t(memberSet), buffer};
    return procs[m_desc->postRead](m_model->Elements(), &r, kMaskAll, 0, 0);
}

int CCollectionBase::FillBlock(uint32_t memberSet, uint32_t channel, uint8_t* buffer, bool raw)
{
    if (!m_ready)
        return kMemNotAvailable;
    int rc = SelectMemberSet(memberSet);
    if (rc != 0)
        return rc;
    // FillData clears the buffer right after this call, so the pre-read procedure can influence
    // the block through the elements but not by writing to the buffer. The results of both
    // procedures are ignored.
    RunPreRead(memberSet, channel, buffer);
    rc = FillData(memberSet, channel, buffer, raw);
    if (rc != 0)
        return rc;
    RunPostRead(memberSet, channel, buffer);
    SealBlockChecksum(buffer, CurrentSetSize());
    return 0;
}

// Takes the live state into m_snapshot and returns that buffer, which stays owned by the
// collection. The pointer is good until the destructor, its contents only until the next capture,
// validation or write. The member set number also serves as the channel.
uint8_t* CCollectionBase::CaptureCurrent(uint32_t memberSet)
{
    if (m_snapshot == nullptr)
        return nullptr;
    FillBlock(memberSet, memberSet, m_snapshot, true);
    return m_snapshot;
}

int CCollectionBase::ReadData(uint32_t memberSet, uint32_t channel, uint8_t* buffer, uint32_t size)
{
    if (!m_ready)
        return kMemNotAvailable;
    // FillData clears DataSize() bytes before it writes, so a smaller buffer has to be turned away
    // here.
    if (buffer == nullptr || size < DataSize())
        return kMemOutOfRange;
    return FillBlock(memberSet, channel, buffer, true);
}

int CCollectionBase::CaptureEntry(uint32_t memberSet)
{
    if (memberSet >= EntryCount())
        return kMemOutOfRange;
    if (m_snapshot == nullptr)
        return kMemNotAvailable;
    // An entry is built from defaults, without the pre-read and post-read procedures that
    // CaptureCurrent runs.
    int rc = FillData(memberSet, memberSet, m_snapshot, false);
    if (rc != 0)
        return rc;
    SealBlockChecksum(m_snapshot, CurrentSetSize());
    return 0;
}

// ---------------------------------------------------------------------------
// Received blocks

int CCollectionBase::ConvertData(const uint8_t* block, uint32_t size, uint8_t* destination, uint32_t destinationSize)
{
    // The checks run from cheap to costly, and each makes the next possible: the size covers the
    // header, the header gives the version, and the checksum is verified before the content is
    // used. The destination is not written until they have passed.
    if (block == nullptr || destination == nullptr || m_desc == nullptr)
        return kMemNotAvailable;
    // A block holds at least its header and its checksum word.
    constexpr uint32_t kHeaderAndChecksum = 32;
    if (size < kHeaderAndChecksum)
        return kMemWrongSize;
    uint32_t version = ReadBE16(block + 16);
    if (LayoutOf(version) == nullptr)
        return kMemWrongVersion;
    if (!CheckBlockChecksum(block, size))
        return kMemBadChecksum;
    // A block of an older version is refused, before anything is written, when
    // it is shorter than that version's data.
    if (version != m_desc->currentVersion && size < MemberDataSize(LayoutOf(version)))
        return kMemWrongSize;
    // Tells afterwards whether the data had to be converted. It is reset only once the checks have
    // passed, so after an early refusal it still describes the block before.
    m_converted = 0;
    // A library block names its variant (member set) in byte 19.
    uint32_t named = block[19] < MemberSetCount() ? block[19] : 0;
    // The set has to be selected before sizes are compared, because the current set decides
    // CurrentSetSize() and the layout positions used in the conversion.
    if (MemberSetCount() > 1)
        SelectMemberSet(named);
    if (version == m_desc->currentVersion) {
        uint32_t expected = m_setSizes ? m_setSizes[named] : 0;
        // A block of the current version must match the size of its set exactly, shorter or longer
        // is refused.
        if (size != expected || destinationSize < size)
            return kMemWrongSize;
        // Source and destination may be the same buffer or overlap, hence the test and memmove
        // instead of memcpy.
        if (destination != block)
            std::memmove(destination, block, size);
        return 0;
    }
    const LayoutKindRec& k = m_model->LayoutKinds()[m_desc->kind];
    BlockConverterFn conv = k.versions[version].converter;
    std::vector<uint8_t> source(block, block + size); // the destination may be the source
    if (destinationSize < CurrentSetSize())
        return kMemWrongSize;
    std::memset(destination, 0, destinationSize);
    // A converter listed for the version takes precedence; without one the fields are matched by
    // layout. On failure the destination has already been cleared and no longer holds its earlier
    // data.
    int rc = conv != nullptr ? conv(source.data(), size, destination, destinationSize)
                             : ConvertByLayout(LayoutOf(version), source.data(), size, destination);
    if (rc != 0)
        return rc;
    m_converted = 1;
    return 0;
}

int CCollectionBase::ConvertByLayout(const LayoutRec* old, const uint8_t* source, uint32_t size, uint8_t* destination)
{
    // Field by field: every value the old layout holds that the current layout
    // also holds is carried over; the others keep their default.
    const LayoutRec* current = CurrentLayout();
    if (old == nullptr || current == nullptr)
        return kMemWrongVersion;
    CElement** elements = m_model->Elements();
    // The defaults go in first, so that skipping a value in the walk below is enough to leave it
    // at its default.
    FillData(m_currentMemberSet, m_currentMemberSet, destination, false);
    WalkLayout(
        current, m_currentMemberSet, 0,
        [&](uint32_t, const LayoutMemberRec&, CElement* e, uint32_t p, uint32_t, uint32_t k, const BlockPosition& pos) {
            // The value where and as wide as the old layout packed it (a bit
            // that became a byte gives 0 or 1, a u16 that became a u32 is
            // zero-extended).
            BlockPosition from {};
            // Values are matched by element, parameter and place in the run, not by offset, so
            // members may have moved between versions. An instance the old layout did not have is
            // not found and is skipped.
            if (LocatePosition(old, e->Index(), p, k, &from, nullptr) != 0)
                return true;
            // Bits count as one byte here. A u16 at offset 30 of a 31-byte source ends at 32 and
            // is skipped, so nothing is read beyond the block.
            if (from.offset + ((from.kind & 0x7F) ? (from.kind & 0x7F) : 1) > size)
                return true;
            PutPacked(destination, pos, GetPacked(source, from));
            return true;
        });
    (void)elements;
    // Later readers choose the layout by this word, and the walk may have carried the old version
    // number over. It has to be corrected before sealing, since the checksum covers the finished
    // block.
    WriteBE16(destination + 16, uint16_t(m_desc->currentVersion));
    SealBlockChecksum(destination, CurrentSetSize());
    return 0;
}

int CCollectionBase::ValidateData(uint8_t* block, uint32_t size)
{
    if (!m_ready)
        return kMemNotAvailable;
    // 20 bytes are the least that make byte 19, the member set, readable.
    if (block == nullptr || size < 20 || size > DataSize() || block[19] >= MemberSetCount())
        return kMemOutOfRange;
    // The checks below run on the converted copy in m_snapshot; the caller's block is changed only
    // when a module count is repaired.
    int rc = ConvertData(block, size, m_snapshot, DataSize());
    if (rc != 0)
        return rc;
    rc = SelectMemberSet(block[19]);
    if (rc != 0)
        return rc;
    const LayoutRec* layout = CurrentLayout();
    int result = 0;
    bool repaired = false;
    WalkRuns(layout, block[19], 0, [&](const LayoutRun& r) {
        CElement* e = r.element;
        // Bits need no check; the user-defined keys are not checked and the
        // checksum word is not a value of the console.
        if (r.kind == kParamBit || e->Index() == ElemIdx::kSetupUserDefine ||
            e->Index() == ElemIdx::kBackupLibraryCheckSum)
            return true;
        // Only instances the element has are checked.
        const uint32_t checked = r.CountWithin(e->Instances());
        const bool u = r.kind == kParamU32;
        const bool repairable = e->Index() == ElemIdx::kNumModules && r.parameter == 0 && r.kind == kParamU16;
        // A value outside its bounds fails the block; only a module count is repaired.
        auto outOfRange = [&](uint32_t k, int32_t hi) {
            // Returning false stops the walk at the first bad value, so result keeps that one
            // error. A repaired value lets the walk go on.
            if (!repairable) {
                result = kMemOutOfRange;
                return false;
            }
            const BlockPosition pos = r.Position(k);
            // The count is set to the upper bound whichever side it missed, in the snapshot and,
            // where it fits, in the caller's block. That outdates the block's checksum, which is
            // why it is sealed again after the walk.
            PutPacked(m_snapshot, pos, hi);
            if (pos.offset + 2 <= size)
                PutPacked(block, pos, hi);
            repaired = true;
            return true;
        };
        int32_t lo = 0, hi = 0;
        if (e->GetIndParamStaticRange(r.parameter, &lo, &hi)) {
            // Bounds without a range handler are the same for every instance.
            const uint32_t width = r.kind & 0x7Fu;
            for (uint32_t k = 0; k < checked; ++k) {
                // The search resumes after each hit. With 8 values and the fourth bad, k goes from
                // 0 to 3, the value is repaired and the next search covers the remaining 4. With
                // no hit the result is checked - k, which puts k at the end.
                k += FirstOutOfRange(m_snapshot + r.offset + k * width, r.kind, checked - k, lo, hi);
                if (k < checked && !outOfRange(k, hi))
                    return false;
            }
            return true;
        }
        for (uint32_t k = 0; k < checked; ++k) {
            int32_t v = GetPacked(m_snapshot, r.Position(k));
            // Bounds belong to the element's instance, hence r.first + k, while the position in
            // the block counts from the start of the run.
            lo = e->GetIndParamMin(r.parameter, r.first + k);
            hi = e->GetIndParamMax(r.parameter, r.first + k);
            bool out = u ? (uint32_t(v) < uint32_t(lo) || uint32_t(v) > uint32_t(hi)) : (v < lo || v > hi);
            if (out && !outOfRange(k, hi))
                return false;
        }
        return true;
    });
    if (repaired)
        SealBlockChecksum(block, size);
    return result;
}

int CCollectionBase::WriteData(uint32_t, uint32_t channel, uint32_t mask, const uint8_t* block, uint32_t size,
                               int procedureFlag, int origin)
{
    if (!m_ready)
        return kMemNotAvailable;
    if (size > DataSize())
        return kMemOutOfRange;
    // From here on m_snapshot holds the block in the current version, and the procedures and the
    // apply step work on that copy. The caller's block stays as it is.
    int rc = ConvertData(block, size, m_snapshot, DataSize());
    if (rc != 0)
        return rc;
    m_applying = 1;
    CElement* e0 = m_model->Element(kSharedStateElement);
    // The earlier states are saved and put back instead of being cleared, so a write made during
    // another recall does not end the outer one's muting.
    bool muted = e0->IsNotifyMuted();
    bool recalling = e0->IsRecalling();
    e0->SetNotifyMuted(true);
    e0->SetRecalling(true);
    // Both procedures get the snapshot through this record. The one before can still change what
    // will be applied; the one after sees the elements with the new values.
    RecallProcRec rec {0, uint16_t(channel), 0xFFFF, 0xFFFF, m_snapshot};
    const RecallProcFn* pre = m_model->PreRecallProcs();
    if (pre && m_desc->preRecall > 0 && m_desc->preRecall < kQarnPreRecallProcCount && pre[m_desc->preRecall])
        pre[m_desc->preRecall](m_model->Elements(), &rec, mask, 0, procedureFlag);
    // The exclusion applies to the values written to the elements. The procedures and the final
    // event still get the full mask. The channel travels on in the member set parameter.
    int result = ApplyEntry(origin, channel, mask & GetApplyMask());
    const RecallProcFn* post = m_model->RecallProcs();
    if (post && m_desc->recall > 0 && m_desc->recall < kQarnRecallProcCount && post[m_desc->recall])
        post[m_desc->recall](m_model->Elements(), &rec, mask, 0, procedureFlag);
    e0->SetRecalling(recalling);
    e0->SetNotifyMuted(muted);
    NotifyChanged(channel, mask);
    m_applying = 0;
    return result;
}

int CCollectionBase::ApplyBlockMuted(int origin, uint32_t memberSet, uint32_t channel, uint32_t mask,
                                     const uint8_t* block)
{
    // The block is applied as it is, without the checksum test, conversion or recall procedures of
    // WriteData, so the caller has to supply a block that has passed ConvertData or was captured
    // here.
    if (!m_ready)
        return kMemNotAvailable;
    int rc = SelectMemberSet(memberSet);
    if (rc != 0)
        return rc;
    CElement* e0 = m_model->Element(kSharedStateElement);
    bool muted = e0->IsNotifyMuted();
    e0->SetNotifyMuted(true);
    rc = ApplyBlockToElements(origin, channel, mask, 1, block);
    e0->SetNotifyMuted(muted);
    return rc;
}

int CCollectionBase::ApplyEntry(int origin, uint32_t memberSet, uint32_t mask)
{
    return ApplyEntryEx(origin, memberSet, m_snapshot, mask, 1);
}

int CCollectionBase::ApplyEntryEx(int origin, uint32_t memberSet, const uint8_t* block, uint32_t mask, int applyFlag)
{
    return ApplyBlockToElements(origin, memberSet, mask, applyFlag, block);
}

int CCollectionBase::ApplyBlockToElements(int origin, uint32_t memberSet, uint32_t mask, int applyFlag,
                                          const uint8_t* block)
{
    // With the flag off no value is written; the members are only marked as changed, and the block
    // may be null.
    if (!applyFlag)
        return MarkMembersChanged(memberSet, mask);
    if (block == nullptr)
        return kMemNotAvailable;
    // The layout is that of the block's own version, so an older block can be applied without
    // being converted first.
    const LayoutRec* layout = LayoutOf(ReadBE16(block + 16));
    if (layout == nullptr)
        return kMemWrongVersion;
    CallApplyIdleHook();
    CElement* e0 = m_model->Element(kSharedStateElement);
    ElementClientRec* client = e0->Client();
    const bool procedures = client->proceduresEnabled != 0;
    // Direct storing skips the guarded set with its range check and related procedures, and marks
    // the change itself.
    const bool direct = (m_desc->flags & 0x04) != 0 || m_model->IsRangeCheckOff();
    // A stored entry selected as the client's buffer takes the values at their
    // places in its own layout, as they are: a related procedure would carry
    // them to other channels past the collection's filter and write derived
    // values into the live areas, which the entry does not hold.
    uint8_t* const entry = e0->SelectedEntryBlock();
    const LayoutRec* entryLayout = entry ? LayoutOf(ReadBE16(entry + 16)) : nullptr;
    if (entry != nullptr && entryLayout == nullptr)
        return kMemWrongVersion;
    const bool allInstances = memberSet == 0x8000;
    const bool swap = m_modelRec->balanceSwap != 0;
    CElement** elements = m_model->Elements();

    auto applyToEntry = [&](CElement* e, uint32_t p, uint32_t inst, int32_t v, const BlockPosition& pos,
                            bool samePlace) {
        // The position from the walk fits the entry only if the instance was not redirected and
        // both blocks use the same layout. Otherwise it is looked up in the entry's layout, and a
        // value the entry has no place for is dropped.
        BlockPosition at = pos;
        if ((!samePlace || entryLayout != layout) &&
            LocatePosition(entryLayout, e->Index(), p, inst, &at, nullptr) != 0)
            return;
        // Turned into 0 or 1 before comparing, so that a nonzero value and a set bit count as
        // equal.
        if (at.kind == kParamBit)
            v = v != 0 ? 1 : 0;
        if (GetPacked(entry, at) == v)
            return;
        // The callback can veto a value by returning 0. It is asked after the comparison, so it
        // sees only real changes.
        if (m_callback != nullptr && !m_callback(elements, e->Index(), p, inst, 0))
            return;
        PutPacked(entry, at, v);
    };
    auto applyOne = [&](CElement* e, uint32_t p, uint32_t inst, int32_t v) {
        // A run can reach past the element's last instance, for instance from a high channel;
        // those values are dropped.
        if (inst >= e->Instances())
            return;
        int32_t cur = e->GetRawValue(inst, p);
        if (e->GetIndParamKind(p) == kParamBit)
            v = v != 0 ? 1 : 0;
        if (cur == v)
            return;
        if (m_callback != nullptr && !m_callback(elements, e->Index(), p, inst, 0))
            return;
        if (direct) {
            e->StoreBytes(inst, p, v);
            e->MarkChanged(inst, p, mask);
        } else {
            // The guard is put back to its earlier value, not to 0, so a write nested in another
            // guarded set leaves the outer one's mark in place.
            uint8_t guard = client->inSetGuard;
            client->inSetGuard = 1;
            e->SetValueGuarded(inst, p, v, mask, origin);
            client->inSetGuard = guard;
        }
    };

    // One number serves two purposes: it is the set for divided members and the channel for
    // channel members. For 0x8000 the current set takes the first role.
    WalkLayout(layout, memberSet == 0x8000 ? m_currentMemberSet : memberSet, memberSet,
               [&](uint32_t, const LayoutMemberRec& m, CElement* e, uint32_t p, uint32_t inst, uint32_t k,
                   const BlockPosition& pos) {
                   if (!(m.memberFlags & kMemberApplied))
                       return true;
                   bool flag4 = (m_desc->flags & 0x04) != 0;
                   if (flag4)
                       client->proceduresEnabled = 0;
                   // The override, like the procedure switch above, is set for one value at a time
                   // and undone at the end of this lambda. A return added in between would leave
                   // the element or the client in the wrong state.
                   e->SetRangeOverride(true);
                   int32_t v = GetPacked(block, pos);
                   uint32_t target = inst;
                   // Flipping the lowest bit exchanges the two instances of a pair: the value for
                   // 4 goes to 5 and the one for 5 to 4.
                   if (swap && e->GetIndParamKind(p) == kParamS16 &&
                       (e->Index() == ElemIdx::kMatrixBalance || e->Index() == ElemIdx::kStereoBalance))
                       target ^= 1u;
                   if (allInstances && (m.memberFlags & kMemberSelectMask) == kMemberSelectChannel && m.instances > 0) {
                       // Repeats the block's channel data over the whole element. With m.instances
                       // of 2, the value at k = 1 goes to instances 1, 3, 5 and so on. Only the
                       // first of them is at the position the walk gave.
                       for (uint32_t j = k; j < e->Instances(); j += m.instances)
                           entry ? applyToEntry(e, p, j, v, pos, j == inst) : applyOne(e, p, j, v);
                   } else {
                       entry ? applyToEntry(e, p, target, v, pos, target == inst) : applyOne(e, p, target, v);
                   }
                   e->SetRangeOverride(false);
                   client->proceduresEnabled = procedures ? 1 : 0;
                   return true;
               });
    return 0;
}

int CCollectionBase::MarkMembersChanged(uint32_t memberSet, uint32_t mask)
{
    if (mask == 0)
        return 0;
    const LayoutRec* layout = CurrentLayout();
    if (layout == nullptr)
        return kMemOutOfRange;
    // Marks the applied members of the current layout whether or not their values differ, since
    // there is no block to compare with.
    WalkLayout(layout, memberSet == 0x8000 ? m_currentMemberSet : memberSet, memberSet,
               [&](uint32_t, const LayoutMemberRec& m, CElement* e, uint32_t p, uint32_t inst, uint32_t,
                   const BlockPosition&) {
                   if (m.memberFlags & kMemberApplied)
                       e->MarkChanged(inst, p, mask);
                   return true;
               });
    return 0;
}

int CCollectionBase::LocateValue(const LayoutRec* layout, uint32_t element, uint32_t parameter, uint32_t instance,
                                 uint32_t* byteOffset, uint32_t* bit, uint32_t* count)
{
    BlockPosition pos {};
    // On failure the byte offset and bit are left untouched. The output pointers may be null.
    int rc = LocatePosition(layout, element, parameter, instance, &pos, count);
    if (rc != 0)
        return rc;
    if (byteOffset)
        *byteOffset = pos.offset;
    if (bit)
        *bit = pos.bit;
    return 0;
}

int CCollectionBase::LocatePosition(const LayoutRec* layout, uint32_t element, uint32_t parameter, uint32_t instance,
                                    BlockPosition* at, uint32_t* count) const
{
    if (layout == nullptr)
        return kMemOutOfRange;
    // Run by run rather than value by value: a scene written value by value
    // would otherwise walk its layout once for every value. The first run of
    // the element's parameter that reaches the instance holds it.
    bool found = false;
    // The walk assumes channel 0 and the current member set, so instance is the place within the
    // run, counted from its first value.
    WalkRuns(layout, m_currentMemberSet, 0, [&](const LayoutRun& r) {
        if (r.element->Index() != element || r.parameter != parameter || instance >= r.count)
            return true;
        *at = r.Position(instance);
        if (count)
            *count = r.member->instances;
        found = true;
        return false;
    });
    return found ? 0 : kMemOutOfRange;
}

int CCollectionBase::GetBlockValue(uint32_t element, uint32_t parameter, uint32_t instance, int32_t* value,
                                   const uint8_t* block)
{
    // Cleared first, so the caller reads 0 after a failure.
    if (value)
        *value = 0;
    if (block == nullptr)
        return kMemNotAvailable;
    const LayoutRec* layout = LayoutOf(ReadBE16(block + 16));
    if (layout == nullptr)
        return kMemWrongVersion;
    // The position and width of the block's own version.
    BlockPosition pos {};
    if (LocatePosition(layout, element, parameter, instance, &pos, nullptr) != 0)
        return kMemOutOfRange;
    if (value)
        *value = GetPacked(block, pos);
    return 0;
}

int CCollectionBase::SetBlockValue(uint32_t element, uint32_t parameter, uint32_t instance, int32_t value,
                                   uint8_t* block)
{
    if (block == nullptr)
        return kMemNotAvailable;
    const LayoutRec* layout = LayoutOf(ReadBE16(block + 16));
    if (layout == nullptr)
        return kMemWrongVersion;
    BlockPosition pos {};
    int rc = LocatePosition(layout, element, parameter, instance, &pos, nullptr);
    if (rc != 0)
        return rc;
    // The old value is read before writing and compared with what is read back, not with the
    // argument. Writing 300 over a u8 that holds 44 stores 44 again and so gives kMemSameParam.
    // The checksum is not renewed; a changed block has to be sealed before it goes to ConvertData.
    int32_t now = GetPacked(block, pos);
    int32_t want = pos.kind == kParamBit ? (value != 0) : value;
    PutPacked(block, pos, want);
    if (GetPacked(block, pos) == now)
        return kMemSameParam;
    return 0;
}

int CCollectionBase::ApplyParamImage(uint32_t element, uint32_t parameter, uint32_t count, uint32_t mask,
                                     const uint8_t* image)
{
    CElement* e = m_model->Element(element);
    // The image mirrors the storage of area 0, so only elements of that area can be looked up in
    // it by their storage offset.
    if (e == nullptr || image == nullptr || e->Area() != 0x00000000u || parameter >= e->ParamCount())
        return kMemOutOfRange;
    uint32_t offset = 0, size = 0, bitPos = 0;
    if (e->GetValueOffset(0, parameter, &offset, &size, &bitPos) != 0)
        return kMemOutOfRange;
    const uint8_t* src = image + offset;
    uint8_t kind = e->GetIndParamKind(parameter);
    if (count > e->Instances())
        count = e->Instances();
    CElement** elements = m_model->Elements();
    for (uint32_t c = 0; c < count; ++c) {
        // src points at instance 0 of the parameter, and DecodeStored finds instance c from there
        // in storage form. No layout is involved, unlike with packed blocks.
        int32_t v = CElement::DecodeStored(src, c, kind);
        if (v == e->GetRawValue(c, parameter))
            continue;
        // A veto skips this one instance and the loop goes on. Accepted values are stored
        // directly, without the guarded set.
        if (m_callback != nullptr && !m_callback(elements, element, parameter, c, 0))
            continue;
        e->StoreBytes(c, parameter, v);
        e->MarkChanged(c, parameter, mask);
    }
    return 0;
}

int CCollectionBase::RefreshFromDefaults(uint32_t memberSet, uint32_t mask)
{
    const uint8_t* const* blocks = m_model->DefaultBlocks();
    if (m_desc == nullptr || m_desc->defaultBlock == 0 || blocks == nullptr || blocks[m_desc->defaultBlock] == nullptr)
        return kMemNotAvailable;
    // Delivery must not start again while it is running, for instance from a callback or procedure
    // set off by the values being applied. The flag has to be cleared on the way out, so no return
    // may be added before that.
    MEM_ASSERT(!m_deliveringFactoryData);
    m_deliveringFactoryData = true;
    int rc = ApplyBlockToElements(kOriginPaste, memberSet, mask, 1, blocks[m_desc->defaultBlock]);
    m_deliveringFactoryData = false;
    return rc;
}
