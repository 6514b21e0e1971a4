/*
 * Carries reads and writes of one library entry's properties to the entry's accessor, running the
 * entry calls under an optional shared mutex. A setter that can be undone first captures what it
 * is about to replace, then writes. Replaying the records swaps held and present state, backwards
 * through the list to undo and forwards to redo, so the same list serves both directions. A failed
 * recall or store drops the records. The scene fields follow the same pattern and, once a write
 * has succeeded, either stamp the entry with the present time or write its existing stamp again.
 */
#include "console/library/mem_lib_entry_info.h"

#include <QMutexLocker>

#include <cstring>

#include "console/library/mem_lib_base.h"
#include "console/model/mem_element.h"
#include "platform/memapi/imemapi.h"

namespace {
constexpr int kTitleBytes = int(kEntryTitleBytes);
constexpr int kCommentBytes = int(kSceneCommentBytes);
constexpr int kMidiWords = int(kSceneMIDIWords);
constexpr int kRemoteTable = 258, kTransportTable = 259;
// Indexed by LinkKind, so the order must follow kInLink, kOutLink, kHaLink; a swapped pair would
// fetch link titles from another library.
constexpr int kPatchLibraries[] = {kLibraryInputPatch, kLibraryOutputPatch, kLibraryHeadAmp};
} // namespace

// Hands back the result of fn, so callers can test the accessor's return code in the same
// expression. The template body stands in this source file, so a class elsewhere that calls Locked
// would not link.
template <typename Fn> auto CPellorLibInfoBase::Locked(Fn&& fn) const -> decltype(fn())
{
    if (m_mutex == nullptr)
        return fn();
    // The mutex is recursive, so a locked function may call a getter that locks again, as
    // RewriteStamp does through lib_data_time; a plain mutex would deadlock there.
    QMutexLocker lock(m_mutex);
    return fn();
}

// ---------------------------------------------------------------------------
// Undo records

CPellorLibInfoBase::CUndoData::CUndoData(CPellorLibInfoBase* owner, ILibAccessor* accessor, QRecursiveMutex* mutex)
    : m_owner(owner), m_accessor(accessor), m_mutex(mutex)
{
}

// Takes the state that the coming write replaces, so it has to run before that write. An unarmed
// record stays in the list, but Replay passes over it. targetFlag matters only to a recall.
void CPellorLibInfoBase::CUndoData::Capture(uint16_t entry, int kind, int targetFlag)
{
    if (m_accessor == nullptr)
        return;
    m_entry = entry;
    m_data = QByteArray();
    m_length = 0;
    m_kind = kind;
    m_armed = 0;
    switch (kind) {
    case kData: {
        bool valid = false;
        if (m_owner->Locked([&] { return m_accessor->IsEntryValid(entry, &valid); }) == 0 && valid) {
            QByteArray data;
            if (m_owner->Locked([&] { return m_accessor->ReadEntryData(entry, &data); }) == 0) {
                m_data = data;
                m_length = uint32_t(data.size());
            } else {
                m_kind = kNoData;
            }
        } else {
            // The kind changes from the one asked for: undoing a write to an entry without valid
            // data means clearing it, as there are no old bytes to put back.
            m_kind = kNoData;
        }
        m_armed = 1;
        break;
    }
    case kRecall:
        // No bytes are held here; the accessor prepares the undo itself, and the record is armed
        // only when that call gives 0.
        m_armed = m_owner->Locked([&] { return m_accessor->PrepareRecallUndo(targetFlag); }) == 0 ? 1 : 0;
        break;
    case kTitle:
        m_title = m_owner->lib_title();
        m_armed = m_title.isEmpty() ? 0 : 1;
        break;
    default:
        break;
    }
}

// Works as a switch, not a one-way restore. If the entry held A and was then given B, the record
// holds A; the first replay captures B and writes A, the second captures A and writes B. The owner
// must have m_replaying set, because the setters called here would otherwise append records of
// their own.
void CPellorLibInfoBase::CUndoData::Replay()
{
    if (!m_armed)
        return;
    switch (m_kind) {
    case kData: {
        // Capture overwrites m_data, so the old bytes need a copy that outlives it.
        const QByteArray old = m_data;
        m_data = QByteArray();
        m_armed = 0;
        // Must come before the write, or the record would capture the very bytes it puts back and
        // the redo would be lost.
        Capture(m_entry, kData, 0);
        m_owner->Locked([&] {
            return m_accessor->WriteEntryData(m_entry, reinterpret_cast<const uint8_t*>(old.constData()),
                                              uint32_t(old.size()), kMaskAll, 1);
        });
        break;
    }
    case kRecall:
    case kRecallUndone:
        // The same accessor call serves undo and redo, so the kind only notes that the recall has
        // been undone at least once. A failure disarms the record and later replays skip it.
        if (m_owner->Locked([&] { return m_accessor->UndoRecall(kMaskAll, 1); }) == 0)
            m_kind = kRecallUndone;
        else
            m_armed = 0;
        break;
    case kTitle: {
        // The present title is read before the setter replaces it, then kept for the next replay.
        const QString present = m_owner->lib_title();
        m_owner->set_lib_title(m_title);
        m_title = present;
        break;
    }
    case kNoData:
        // Captures what the entry holds now, then clears it. After a store into an empty entry the
        // first replay turns this into a kData record with the stored bytes, and the second replay
        // writes them back.
        m_kind = kData;
        Capture(m_entry, kData, 0);
        m_owner->set_lib_clear(true);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// The object

CPellorLibInfoBase::CPellorLibInfoBase(IMemAPI* memApi, ILibAccessor* accessor, int entry, QRecursiveMutex* mutex)
    : m_accessor(accessor), m_entry(uint16_t(entry)), m_mutex(mutex), m_memApi(memApi)
{
}

// Records and accessor belong to the object; the mutex and the memory interface do not and are
// left alone. The records have no QObject parent, so they must be deleted by hand.
CPellorLibInfoBase::~CPellorLibInfoBase()
{
    qDeleteAll(m_undo);
    m_undo.clear();
    delete m_accessor;
}

// Called by the setters before they write. The early return while replaying keeps an undo from
// recording itself and growing the list it is walking through.
void CPellorLibInfoBase::AddUndo(int kind, int targetFlag)
{
    if (m_replaying || m_accessor == nullptr)
        return;
    // While the next replay undoes, an entry's first data record already holds
    // the state before every later change of that entry, and a title record
    // the title before every later title: a new one would add nothing.
    if (m_reverseNext && (kind == CUndoData::kData || kind == CUndoData::kTitle)) {
        for (const CUndoData* r : m_undo) {
            // A data capture may have ended as kNoData, so both kinds count as the entry's data
            // record.
            const bool sameKind = kind == CUndoData::kTitle
                                      ? r->Kind() == CUndoData::kTitle
                                      : (r->Kind() == CUndoData::kData || r->Kind() == CUndoData::kNoData);
            if (sameKind && r->Entry() == Entry16() && r->Armed())
                return;
        }
    }
    auto* record = new CUndoData(this, m_accessor, m_mutex);
    record->Capture(Entry16(), kind, targetFlag);
    m_undo.append(record);
    // The limit is applied after the append: with 64 records held, a 65th pushes out the first,
    // and the oldest change can no longer be undone.
    while (m_undo.size() > kMaxUndoRecords)
        delete m_undo.takeFirst();
}

QString CPellorLibInfoBase::lib_title() const
{
    if (m_accessor == nullptr)
        return QString();
    // One zeroed byte more than the title field, so a title that fills the field still ends in a
    // zero. The length stops at the first zero, which drops the padding.
    char text[kTitleBytes + 1] = {};
    if (Locked([&] { return m_accessor->GetEntryTitle(Entry16(), text); }) != 0)
        return QString();
    return QString::fromLatin1(text, qsizetype(strnlen(text, kTitleBytes)));
}

bool CPellorLibInfoBase::lib_protect() const
{
    bool on = false;
    return m_accessor && Locked([&] { return m_accessor->GetEntryProtect(Entry16(), &on); }) == 0 && on;
}

bool CPellorLibInfoBase::lib_read_only() const
{
    bool on = false;
    return m_accessor && Locked([&] { return m_accessor->GetEntryReadOnly(Entry16(), &on); }) == 0 && on;
}

QByteArray CPellorLibInfoBase::lib_buffer() const
{
    if (m_accessor == nullptr)
        return QByteArray();
    // Validity test and read share one lock, so no other holder of this mutex can clear the entry
    // between them.
    return Locked([&] {
        bool valid = false;
        QByteArray data;
        if (m_accessor->IsEntryValid(Entry16(), &valid) != 0 || !valid ||
            m_accessor->ReadEntryData(Entry16(), &data) != 0)
            return QByteArray();
        return data;
    });
}

bool CPellorLibInfoBase::lib_valid() const
{
    bool valid = false;
    return m_accessor && Locked([&] { return m_accessor->IsEntryValid(Entry16(), &valid); }) == 0 && valid;
}

QDateTime CPellorLibInfoBase::lib_data_time() const
{
    QDateTime when;
    if (m_accessor == nullptr || Locked([&] { return m_accessor->GetTimeStamp(Entry16(), &when); }) != 0)
        return QDateTime();
    return when;
}

// Fetches both recall flags into the members that the two getters then return. An invalid entry
// resets both to 0, so flags of an entry looked at earlier do not linger.
void CPellorLibInfoBase::RefreshRecallSafe()
{
    if (m_accessor == nullptr)
        return;
    Locked([&] {
        bool valid = false;
        if (m_accessor->IsEntryValid(Entry16(), &valid) != 0 || !valid) {
            m_recallSafe = m_recallOrSafe = 0;
            return 0;
        }
        return int(m_accessor->GetRecallSafe(Entry16(), &m_recallSafe, &m_recallOrSafe));
    });
}

bool CPellorLibInfoBase::lib_recallorsafe()
{
    RefreshRecallSafe();
    return m_recallOrSafe != 0;
}

bool CPellorLibInfoBase::lib_recallsafeonoff()
{
    RefreshRecallSafe();
    return m_recallSafe != 0;
}

int CPellorLibInfoBase::lib_type() const
{
    int16_t v = 0;
    if (m_accessor)
        Locked([&] { return m_accessor->GetEntryType(Entry16(), &v); });
    return v;
}

int CPellorLibInfoBase::lib_ha_phantom() const
{
    int16_t v = 0;
    if (m_accessor)
        Locked([&] { return m_accessor->GetHaPhantom(Entry16(), &v); });
    return v;
}

// Does not test m_accessor; callers must have done so. It takes the lock anew, after the write it
// follows has released it.
void CPellorLibInfoBase::Stamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    Locked([&] { return m_accessor->SetTimeStamp(Entry16(), now, 0); });
}

// Reads the entry's stamp and sets the same value again, so the time shown does not move, unlike
// Stamp. One outer lock covers the read and the write.
void CPellorLibInfoBase::RewriteStamp()
{
    Locked([&] {
        const QDateTime present = lib_data_time();
        return m_accessor->SetTimeStamp(Entry16(), present, 0);
    });
}

// Unlike the title, protect and data setters, this adds no undo record.
void CPellorLibInfoBase::set_lib_recallsafeonoff(const bool bSafe)
{
    if (m_accessor)
        Locked([&] { return m_accessor->SetRecallSafe(Entry16(), bSafe, kMaskAll); });
}

void CPellorLibInfoBase::set_lib_title(const QString& title)
{
    if (m_accessor == nullptr)
        return;
    // Zeroed first, so a short title is padded with zeros. A title of full length has no
    // terminator here; lib_title supplies one when reading.
    char bytes[kTitleBytes] = {};
    const QByteArray latin = title.toLatin1().left(kTitleBytes);
    std::memcpy(bytes, latin.constData(), size_t(latin.size()));
    AddUndo(CUndoData::kTitle);
    Locked([&] { return m_accessor->SetEntryTitle(Entry16(), bytes, kMaskAll); });
}

void CPellorLibInfoBase::set_lib_protect(const bool& bProtect)
{
    if (m_accessor == nullptr)
        return;
    RecordData();
    Locked([&] { return m_accessor->SetEntryProtect(Entry16(), bProtect, kMaskAll); });
}

// Only redirects later reads and writes; nothing is loaded. Data records already made keep the
// entry number they captured.
void CPellorLibInfoBase::set_lib_index_buffer(const int iIndexOrBuffer) { m_entry = iIndexOrBuffer; }

void CPellorLibInfoBase::set_lib_buffer(const QByteArray& data)
{
    if (m_accessor == nullptr)
        return;
    RecordData();
    Locked([&] {
        // An empty array means clear, not a write of zero bytes.
        if (data.isEmpty())
            return m_accessor->ClearEntry(Entry16());
        return m_accessor->WriteEntryData(Entry16(), reinterpret_cast<const uint8_t*>(data.constData()),
                                          uint32_t(data.size()), kMaskAll, 1);
    });
}

void CPellorLibInfoBase::set_lib_recall_lib(const int extId)
{
    if (m_accessor == nullptr)
        return;
    // A recall record is made only for library 0 on an accessor that does not work on a file;
    // other recalls go ahead without one.
    if (m_accessor->LibraryNumber() == 0 && !m_accessor->IsFileAccessor())
        AddUndo(CUndoData::kRecall, extId);
    // After a failed recall the records may no longer match the present state, so they are all
    // dropped.
    if (Locked([&] { return m_accessor->RecallEntry(Entry16(), extId, kMaskAll); }) != 0)
        set_lib_clear_undo(true);
}

void CPellorLibInfoBase::set_lib_clear(const bool)
{
    if (m_accessor == nullptr)
        return;
    RecordData();
    Locked([&] { return m_accessor->ClearEntry(Entry16()); });
}

// The value written is ignored: each write replays all records and turns the direction round.
void CPellorLibInfoBase::set_lib_undo(const bool)
{
    if (m_accessor == nullptr)
        return;
    m_replaying = 1;
    // With records r1 and r2, undo runs r2 then r1, so the earliest state is written last and
    // wins; redo runs r1 then r2 and ends at the latest state.
    const QList<CUndoData*> records = m_undo;
    if (m_reverseNext) {
        for (auto it = records.crbegin(); it != records.crend(); ++it)
            (*it)->Replay();
    } else {
        for (CUndoData* r : records)
            r->Replay();
    }
    m_reverseNext = m_reverseNext ? 0 : 1;
    m_replaying = 0;
}

// Also resets the direction, so that the next replay after new changes is an undo.
void CPellorLibInfoBase::set_lib_clear_undo(const bool)
{
    m_reverseNext = 1;
    qDeleteAll(m_undo);
    m_undo.clear();
}

void CPellorLibInfoBase::set_lib_store(const int extId)
{
    if (m_accessor == nullptr)
        return;
    // The record must hold the entry as it was before the store overwrites it.
    RecordData();
    if (Locked([&] { return m_accessor->StoreEntry(Entry16(), extId, kMaskAll); }) != 0)
        set_lib_clear_undo(true);
}

void CPellorLibInfoBase::set_lib_data_time(const QDateTime& rDateTime)
{
    if (m_accessor == nullptr)
        return;
    RecordData();
    Locked([&] { return m_accessor->SetTimeStamp(Entry16(), rDateTime, 0); });
}

// ---------------------------------------------------------------------------
// The scene fields

int CPellorLibInfo::LinkNumber(LinkKind kind) const
{
    if (m_accessor == nullptr)
        return -2;
    uint16_t number = 0;
    bool on = false;
    const long rc = Locked([&] {
        switch (kind) {
        case kInLink:
            return m_accessor->GetInPatchLink(Entry16(), &number, &on);
        case kOutLink:
            return m_accessor->GetOutPatchLink(Entry16(), &number, &on);
        default:
            return m_accessor->GetHaPatchLink(Entry16(), &number, &on);
        }
    });
    // Stored links count from 1 and 0 stands for none: a stored 5 gives 4 and a stored 0 gives -1.
    // A failed call gives -2, apart from both.
    return rc == 0 ? int(number) - 1 : -2;
}

// Looks up the linked entry's own object through the memory interface and asks it for its title.
// The object is not deleted here.
QString CPellorLibInfo::LinkTitle(LinkKind kind) const
{
    const int n = LinkNumber(kind);
    if (m_memApi == nullptr || n == -1)
        return QString();
    CPellorLibInfoBase* linked = nullptr;
    if (m_memApi->MAPI_getLibInfo(kPatchLibraries[kind], short(uint16_t(n)), &linked, nullptr, false) != 0 ||
        linked == nullptr)
        return QString();
    return linked->lib_title();
}

void CPellorLibInfo::SetLink(LinkKind kind, int number)
{
    if (m_accessor == nullptr)
        return;
    RecordData();
    // The reverse of LinkNumber: 4 is stored as 5, and -1 becomes 0, which removes the link.
    const uint16_t link = uint16_t(number + 1);
    const long rc = Locked([&] {
        switch (kind) {
        case kInLink:
            return m_accessor->SetInPatchLink(Entry16(), link, true, 0);
        case kOutLink:
            return m_accessor->SetOutPatchLink(Entry16(), link, true, 0);
        default:
            return m_accessor->SetHaPatchLink(Entry16(), link, true, 0);
        }
    });
    if (rc == 0)
        Stamp();
}

int CPellorLibInfo::lib_in_patch_num() const { return LinkNumber(kInLink); }
QString CPellorLibInfo::lib_in_patch_string() const { return LinkTitle(kInLink); }
int CPellorLibInfo::lib_out_patch_num() const { return LinkNumber(kOutLink); }
QString CPellorLibInfo::lib_out_patch_string() const { return LinkTitle(kOutLink); }
int CPellorLibInfo::lib_ha_patch_num() const { return LinkNumber(kHaLink); }
QString CPellorLibInfo::lib_ha_patch_string() const { return LinkTitle(kHaLink); }
void CPellorLibInfo::set_lib_in_patch_num(const int iInPatch) { SetLink(kInLink, iInPatch); }
void CPellorLibInfo::set_lib_out_patch_num(const int iOutPatch) { SetLink(kOutLink, iOutPatch); }
void CPellorLibInfo::set_lib_ha_patch_num(const int iHaPacth) { SetLink(kHaLink, iHaPacth); }

QString CPellorLibInfo::lib_comment() const
{
    if (m_accessor == nullptr)
        return QString();
    char text[kCommentBytes + 1] = {};
    if (Locked([&] { return m_accessor->GetEntryComment(Entry16(), text); }) != 0)
        return QString();
    return QString::fromLatin1(text, qsizetype(strnlen(text, kCommentBytes)));
}

void CPellorLibInfo::set_lib_comment(const QString& rComnt)
{
    if (m_accessor == nullptr)
        return;
    char bytes[kCommentBytes] = {};
    // The first cut spares converting text that would be dropped; the second bounds the byte count
    // for the copy into the fixed buffer.
    const QByteArray latin = rComnt.left(kCommentBytes).toLatin1().left(kCommentBytes);
    std::memcpy(bytes, latin.constData(), size_t(latin.size()));
    RecordData();
    if (Locked([&] { return m_accessor->SetEntryComment(Entry16(), bytes, kCommentBytes, 0); }) == 0)
        RewriteStamp();
}

// An invalid entry empties the cached message and flag; a failed read of a valid entry leaves them
// as they were. Without an accessor lib_valid is false, so the call below is never reached.
void CPellorLibInfo::RefreshMidi()
{
    if (!lib_valid()) {
        m_txOn = 0;
        m_midi = QByteArray();
        return;
    }
    uint16_t words[kMidiWords] = {};
    bool on = false;
    if (Locked([&] { return m_accessor->GetMidiMessage(Entry16(), words, &on); }) == 0) {
        m_midi = QByteArray(reinterpret_cast<const char*>(words), kMidiMessageBytes);
        m_txOn = on ? 1 : 0;
    }
}

void CPellorLibInfo::WriteMidi()
{
    if (m_accessor == nullptr)
        return;
    uint16_t words[kMidiWords] = {};
    // Copies at most 40 bytes, so the array needs room for 20 words. A 3-byte message fills the
    // first three bytes and leaves the rest zero; a longer one is cut.
    std::memcpy(words, m_midi.constData(), size_t(qMin<qsizetype>(m_midi.size(), kMidiMessageBytes)));
    RecordData();
    if (Locked([&] { return m_accessor->SetMidiMessage(Entry16(), words, m_txOn != 0, kMaskAll); }) == 0)
        Stamp();
}

QByteArray CPellorLibInfo::lib_midi_msg()
{
    RefreshMidi();
    return m_midi;
}

bool CPellorLibInfo::lib_tx_on()
{
    RefreshMidi();
    return m_txOn != 0;
}

void CPellorLibInfo::set_lib_midi_msg(const QByteArray& rMidi)
{
    m_midi = rMidi;
    WriteMidi();
}

void CPellorLibInfo::set_lib_tx_on(const bool bTxOn)
{
    m_txOn = bTxOn ? 1 : 0;
    WriteMidi();
}

int CPellorLibInfo::Gpi(int index) const
{
    uint8_t value = 0;
    if (m_accessor == nullptr || Locked([&] { return m_accessor->GetGpiOut(Entry16(), uint8_t(index), &value); }) != 0)
        return 0;
    return value;
}

void CPellorLibInfo::SetGpi(int index, int value)
{
    if (m_accessor == nullptr)
        return;
    RecordData();
    // Index and value each travel as one byte, so only 0 to 255 arrive unchanged.
    if (Locked([&] { return m_accessor->SetGpiOut(Entry16(), uint8_t(index), uint8_t(value), 0); }) == 0)
        Stamp();
}

// Fetches the pair under one lock, so both values come from the same state of the entry. A failed
// read keeps the earlier pair.
void CPellorLibInfo::RefreshRemote()
{
    if (m_accessor == nullptr)
        return;
    Locked([&] {
        bool valid = false;
        if (m_accessor->IsEntryValid(Entry16(), &valid) != 0 || !valid) {
            m_remote = m_transport = 0;
            return 0;
        }
        uint8_t remote = 0, transport = 0;
        if (m_accessor->GetRemoteTransport(Entry16(), &remote, &transport) == 0) {
            m_remote = remote;
            m_transport = transport;
        }
        return 0;
    });
}

int CPellorLibInfo::lib_transport()
{
    RefreshRemote();
    return int(m_transport);
}

int CPellorLibInfo::lib_remote()
{
    RefreshRemote();
    return int(m_remote);
}

QString CPellorLibInfo::lib_transport_string()
{
    RefreshRemote();
    QString text;
    // The remote value decides here too: while it is 0 the transport text stays empty, whatever
    // the transport value is.
    if (m_memApi && m_remote != 0)
        m_memApi->MAPI_valueToText(0, kTransportTable, &text, nullptr, int(m_transport), 0, 0, 0);
    return text;
}

QString CPellorLibInfo::lib_remote_string()
{
    RefreshRemote();
    QString text;
    if (m_memApi && m_remote != 0)
        m_memApi->MAPI_valueToText(0, kRemoteTable, &text, nullptr, int(m_remote), 0, 0, 0);
    return text;
}

void CPellorLibInfo::set_lib_remote(const int iVal)
{
    if (m_accessor == nullptr)
        return;
    RecordData();
    // The accessor takes both values in one call, so the transport half is sent along from the
    // member.
    if (Locked([&] { return m_accessor->SetRemoteTransport(Entry16(), uint8_t(iVal), uint8_t(m_transport), 0); }) == 0)
        Stamp();
}

void CPellorLibInfo::set_lib_transport(const int iVal)
{
    if (m_accessor == nullptr)
        return;
    RecordData();
    if (Locked([&] { return m_accessor->SetRemoteTransport(Entry16(), uint8_t(m_remote), uint8_t(iVal), 0); }) == 0)
        Stamp();
}

int CPellorLibInfo::lib_focusrecall() const
{
    int16_t v = 0;
    if (m_accessor)
        Locked([&] { return m_accessor->GetFocusRecallMode(Entry16(), &v); });
    return v;
}

bool CPellorLibInfo::lib_fadetime_level_on() const
{
    bool on = false;
    if (m_accessor)
        Locked([&] { return m_accessor->GetFadeLevelOn(Entry16(), &on); });
    return on;
}

int CPellorLibInfo::lib_fadetime_master() const
{
    uint16_t v = 0;
    if (m_accessor)
        Locked([&] { return m_accessor->GetFadeTimeMaster(Entry16(), &v); });
    return v;
}

void CPellorLibInfo::set_lib_focusrecall(const int iVal)
{
    if (m_accessor == nullptr)
        return;
    RecordData();
    // The entry keeps its time after this change, as with the comment and the fade settings;
    // links, MIDI, GPI and remote changes stamp the present time instead.
    if (Locked([&] { return m_accessor->SetFocusRecallMode(Entry16(), int16_t(iVal), kMaskAll); }) == 0)
        RewriteStamp();
}

void CPellorLibInfo::set_lib_fadetime_level_on(const bool bOn)
{
    if (m_accessor == nullptr)
        return;
    RecordData();
    if (Locked([&] { return m_accessor->SetFadeLevelOn(Entry16(), bOn, kMaskAll); }) == 0)
        RewriteStamp();
}

void CPellorLibInfo::set_lib_fadetime_master(const int iVal)
{
    if (m_accessor == nullptr)
        return;
    RecordData();
    if (Locked([&] { return m_accessor->SetFadeTimeMaster(Entry16(), uint16_t(iVal), kMaskAll); }) == 0)
        RewriteStamp();
}
