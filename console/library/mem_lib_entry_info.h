// The property object of one library entry: windows read and write its
// lib_* properties by name; reads fetch from the entry at that moment, writes
// change it at once through the object's accessor (console or file side) and
// record what they replaced, so that writing lib_undo switches the entry
// back and, written again, forth.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <cstdint>

#include "console/library/mem_lib_access.h"

// A forward declaration is enough, since this header only holds and passes a pointer to it.
class IMemAPI;

// Some properties are commands rather than values: writing lib_clear, lib_store, lib_recall_lib or
// lib_clear_undo acts on the entry or its records, while reading them gives a constant false or 0.
// An object serves one entry at a time, and lib_index_buffer moves it to another.
class CPellorLibInfoBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lib_title READ lib_title WRITE set_lib_title)
    Q_PROPERTY(bool lib_protect READ lib_protect WRITE set_lib_protect)
    Q_PROPERTY(bool lib_read_only READ lib_read_only)
    Q_PROPERTY(int lib_index_buffer READ lib_index_buffer WRITE set_lib_index_buffer)
    Q_PROPERTY(QByteArray lib_buffer READ lib_buffer WRITE set_lib_buffer)
    Q_PROPERTY(bool lib_clear READ lib_clear WRITE set_lib_clear)
    Q_PROPERTY(bool lib_undo READ lib_undo WRITE set_lib_undo)
    Q_PROPERTY(bool lib_clear_undo READ lib_clear_undo WRITE set_lib_clear_undo)
    Q_PROPERTY(bool lib_valid READ lib_valid)
    Q_PROPERTY(bool lib_has_undo READ lib_has_undo)
    Q_PROPERTY(int lib_recall_lib READ lib_recall_lib WRITE set_lib_recall_lib)
    Q_PROPERTY(int lib_store READ lib_store WRITE set_lib_store)
    Q_PROPERTY(QDateTime lib_data_time READ lib_data_time WRITE set_lib_data_time)
    Q_PROPERTY(bool lib_recallorsafe READ lib_recallorsafe)
    Q_PROPERTY(bool lib_recallsafeonoff READ lib_recallsafeonoff WRITE set_lib_recallsafeonoff)
    Q_PROPERTY(QString lib_recallstoreerr READ lib_recallstoreerr)
    Q_PROPERTY(int lib_type READ lib_type)
    Q_PROPERTY(int lib_ha_phantom READ lib_ha_phantom)

public:
    // One undo record: what one write replaced.
    class CUndoData : public QObject {
    public:
        // kRecallUndone and kNoData are never asked for by a setter; they are states a record
        // moves into. Capture picks kNoData when it has no entry data to hold, and Replay sets
        // kRecallUndone once a recall has been undone.
        enum Kind { kData = 0, kRecall = 3, kRecallUndone = 4, kTitle = 7, kNoData = 8 };
        CUndoData(CPellorLibInfoBase* owner, ILibAccessor* accessor, QRecursiveMutex* mutex);
        // Can run again on the same record: Replay calls it to exchange the old data for the
        // present data.
        void Capture(uint16_t entry, int kind, int targetFlag);
        void Replay();
        uint16_t Entry() const { return m_entry; }
        int Kind() const { return m_kind; }
        // False when the last capture found nothing to replay or a recall could not be undone.
        bool Armed() const { return m_armed != 0; }

    private:
        // Plain pointers to what the owner holds. The owner deletes its records before its
        // accessor, so neither pointer outlives its target.
        CPellorLibInfoBase* m_owner;
        ILibAccessor* m_accessor;
        uint8_t m_armed = 0;
        QByteArray m_data;
        uint32_t m_length = 0;
        // The entry number at capture time, kept because the owner may be pointed at another entry
        // later.
        uint16_t m_entry = 0;
        int m_kind = kNoData;
        // Used by title records only; each replay exchanges it with the entry's present title.
        QString m_title;
        QRecursiveMutex* m_mutex;
    };

    // The accessor passes into the object's ownership.
    CPellorLibInfoBase(IMemAPI* memApi, ILibAccessor* accessor, int entry, QRecursiveMutex* mutex);
    // Deletes the accessor, so a pointer obtained from Accessor() must not be used after the
    // object is gone.
    ~CPellorLibInfoBase() override;

    QString lib_title() const;
    bool lib_protect() const;
    bool lib_read_only() const;
    // Gives the full number as set, while accessor calls use the 16-bit form from Entry16.
    int lib_index_buffer() const { return m_entry; }
    QByteArray lib_buffer() const;
    bool lib_clear() const { return false; }
    // Reading tells whether a replay has anything to work on, for undo and redo alike: records
    // stay in the list after they are replayed.
    bool lib_undo() const { return m_accessor != nullptr && !m_undo.isEmpty(); }
    bool lib_clear_undo() const { return false; }
    bool lib_valid() const;
    bool lib_has_undo() const { return !m_undo.isEmpty(); }
    int lib_recall_lib() const { return 0; }
    int lib_store() const { return 0; }
    QDateTime lib_data_time() const;
    // Not const, because the fetched flags are cached in members before being returned.
    bool lib_recallorsafe();
    bool lib_recallsafeonoff();
    // Text from the accessor; the setters return nothing, so this is where a caller can look after
    // a failed recall or store.
    QString lib_recallstoreerr() const { return m_accessor ? m_accessor->LastError() : QString(); }
    int lib_type() const;
    int lib_ha_phantom() const;

    // What the memory interface uses of the object.
    QByteArray libBuffer() const { return lib_buffer(); }
    void ClearUndo() { set_lib_clear_undo(true); }
    int UndoCount() const { return int(m_undo.size()); }
    // Ownership stays with the object. Writes made directly through this pointer add no undo
    // record.
    ILibAccessor* Accessor() const { return m_accessor; }
    // The most undo records an object keeps; the oldest go first.
    static constexpr int kMaxUndoRecords = 64;

public slots:
    void set_lib_recallsafeonoff(const bool bSafe);
    void set_lib_title(const QString& title);
    void set_lib_protect(const bool& bProtect);
    // Set this before the other properties when the object is to work on a different entry.
    void set_lib_index_buffer(const int iIndexOrBuffer);
    // An empty array clears the entry.
    void set_lib_buffer(const QByteArray& data);
    void set_lib_recall_lib(const int extId);
    // Acts on false as well as true, as do set_lib_undo and set_lib_clear_undo: the argument is
    // not looked at.
    void set_lib_clear(const bool bClear);
    void set_lib_undo(const bool bUndo);
    void set_lib_clear_undo(const bool b);
    void set_lib_store(const int extId);
    void set_lib_data_time(const QDateTime& rDateTime);
    // Null when the object was made without one; its calls then run unlocked.
    QRecursiveMutex* mutex() const { return m_mutex; }

protected:
    // Runs fn while holding the object's mutex (none: unlocked).
    template <typename Fn> auto Locked(Fn&& fn) const -> decltype(fn());
    // Adds an undo record of a kind for the present entry (nothing while replaying).
    void AddUndo(int kind, int targetFlag = 0);
    // For setters that change the entry's content: the whole data block is captured, not just the
    // one field being written.
    void RecordData() { AddUndo(CUndoData::kData); }
    // Both stamp helpers need an accessor and are meant to follow a write that gave 0.
    void Stamp();
    void RewriteStamp();
    // Keeps the low 16 bits, so an index of -1 reaches the accessor as 65535.
    uint16_t Entry16() const { return uint16_t(m_entry); }

    // Owned, and may be null; methods test it before use.
    ILibAccessor* m_accessor;
    // Held wider than the accessor's entry numbers, so that lib_index_buffer gives back the value
    // that was set.
    int32_t m_entry;
    QRecursiveMutex* m_mutex;
    IMemAPI* m_memApi;
    // Oldest first. Both the order of replay and the trimming at kMaxUndoRecords depend on this.
    QList<CUndoData*> m_undo;
    uint8_t m_recallOrSafe = 0;
    uint8_t m_recallSafe = 0;
    // Nonzero only during set_lib_undo; AddUndo then records nothing.
    uint8_t m_replaying = 0;
    // 1 when the next replay undoes, 0 when it redoes. It starts at 1, flips after each replay and
    // returns to 1 when the records are cleared.
    uint8_t m_reverseNext = 1;

private:
    void RefreshRecallSafe();
};

// The scene library's object: the scene fields besides.
class CPellorLibInfo : public CPellorLibInfoBase {
    Q_OBJECT
    Q_PROPERTY(int lib_in_patch_num READ lib_in_patch_num WRITE set_lib_in_patch_num)
    Q_PROPERTY(QString lib_in_patch_string READ lib_in_patch_string)
    Q_PROPERTY(int lib_out_patch_num READ lib_out_patch_num WRITE set_lib_out_patch_num)
    Q_PROPERTY(QString lib_out_patch_string READ lib_out_patch_string)
    Q_PROPERTY(int lib_ha_patch_num READ lib_ha_patch_num WRITE set_lib_ha_patch_num)
    Q_PROPERTY(QString lib_ha_patch_string READ lib_ha_patch_string)
    Q_PROPERTY(QString lib_comment READ lib_comment WRITE set_lib_comment)
    Q_PROPERTY(QByteArray lib_midi_msg READ lib_midi_msg WRITE set_lib_midi_msg)
    Q_PROPERTY(bool lib_tx_on READ lib_tx_on WRITE set_lib_tx_on)
    Q_PROPERTY(int lib_gpi_0 READ lib_gpi_0 WRITE set_lib_gpi_0)
    Q_PROPERTY(int lib_gpi_1 READ lib_gpi_1 WRITE set_lib_gpi_1)
    Q_PROPERTY(int lib_gpi_2 READ lib_gpi_2 WRITE set_lib_gpi_2)
    Q_PROPERTY(int lib_gpi_3 READ lib_gpi_3 WRITE set_lib_gpi_3)
    Q_PROPERTY(int lib_gpi_4 READ lib_gpi_4 WRITE set_lib_gpi_4)
    Q_PROPERTY(int lib_gpi_5 READ lib_gpi_5 WRITE set_lib_gpi_5)
    Q_PROPERTY(int lib_gpi_6 READ lib_gpi_6 WRITE set_lib_gpi_6)
    Q_PROPERTY(int lib_gpi_7 READ lib_gpi_7 WRITE set_lib_gpi_7)
    Q_PROPERTY(int lib_gpi_8 READ lib_gpi_8 WRITE set_lib_gpi_8)
    Q_PROPERTY(int lib_gpi_9 READ lib_gpi_9 WRITE set_lib_gpi_9)
    Q_PROPERTY(int lib_gpi_10 READ lib_gpi_10 WRITE set_lib_gpi_10)
    Q_PROPERTY(int lib_gpi_11 READ lib_gpi_11 WRITE set_lib_gpi_11)
    Q_PROPERTY(int lib_transport READ lib_transport WRITE set_lib_transport)
    Q_PROPERTY(QString lib_transport_string READ lib_transport_string)
    Q_PROPERTY(int lib_remote READ lib_remote WRITE set_lib_remote)
    Q_PROPERTY(QString lib_remote_string READ lib_remote_string)
    Q_PROPERTY(int lib_focusrecall READ lib_focusrecall WRITE set_lib_focusrecall)
    Q_PROPERTY(bool lib_fadetime_level_on READ lib_fadetime_level_on WRITE set_lib_fadetime_level_on)
    Q_PROPERTY(int lib_fadetime_master READ lib_fadetime_master WRITE set_lib_fadetime_master)

public:
    using CPellorLibInfoBase::CPellorLibInfoBase;

    int lib_in_patch_num() const;
    QString lib_in_patch_string() const;
    int lib_out_patch_num() const;
    QString lib_out_patch_string() const;
    int lib_ha_patch_num() const;
    QString lib_ha_patch_string() const;
    QString lib_comment() const;
    // The MIDI and remote getters are not const, since each refreshes the cached members first.
    QByteArray lib_midi_msg();
    bool lib_tx_on();
    // The twelve numbered getters and setters exist because each property needs a named accessor
    // of its own; the index passed to Gpi or SetGpi must match the number in the name.
    int lib_gpi_0() const { return Gpi(0); }
    int lib_gpi_1() const { return Gpi(1); }
    int lib_gpi_2() const { return Gpi(2); }
    int lib_gpi_3() const { return Gpi(3); }
    int lib_gpi_4() const { return Gpi(4); }
    int lib_gpi_5() const { return Gpi(5); }
    int lib_gpi_6() const { return Gpi(6); }
    int lib_gpi_7() const { return Gpi(7); }
    int lib_gpi_8() const { return Gpi(8); }
    int lib_gpi_9() const { return Gpi(9); }
    int lib_gpi_10() const { return Gpi(10); }
    int lib_gpi_11() const { return Gpi(11); }
    int lib_transport();
    QString lib_transport_string();
    int lib_remote();
    QString lib_remote_string();
    int lib_focusrecall() const;
    bool lib_fadetime_level_on() const;
    int lib_fadetime_master() const;

    // Twenty 16-bit words, the form in which the accessor takes and gives the message.
    static constexpr int kMidiMessageBytes = 40;

public slots:
    void set_lib_in_patch_num(const int iInPatch);
    void set_lib_out_patch_num(const int iOutPatch);
    void set_lib_ha_patch_num(const int iHaPacth);
    void set_lib_comment(const QString& rComnt);
    void set_lib_midi_msg(const QByteArray& rMidi);
    void set_lib_tx_on(const bool bTxOn);
    void set_lib_gpi_0(const int iVal) { SetGpi(0, iVal); }
    void set_lib_gpi_1(const int iVal) { SetGpi(1, iVal); }
    void set_lib_gpi_2(const int iVal) { SetGpi(2, iVal); }
    void set_lib_gpi_3(const int iVal) { SetGpi(3, iVal); }
    void set_lib_gpi_4(const int iVal) { SetGpi(4, iVal); }
    void set_lib_gpi_5(const int iVal) { SetGpi(5, iVal); }
    void set_lib_gpi_6(const int iVal) { SetGpi(6, iVal); }
    void set_lib_gpi_7(const int iVal) { SetGpi(7, iVal); }
    void set_lib_gpi_8(const int iVal) { SetGpi(8, iVal); }
    void set_lib_gpi_9(const int iVal) { SetGpi(9, iVal); }
    void set_lib_gpi_10(const int iVal) { SetGpi(10, iVal); }
    void set_lib_gpi_11(const int iVal) { SetGpi(11, iVal); }
    void set_lib_remote(const int iVal);
    void set_lib_transport(const int iVal);
    void set_lib_focusrecall(const int iVal);
    void set_lib_fadetime_level_on(const bool bOn);
    void set_lib_fadetime_master(const int iVal);

private:
    // The values index the table of patch libraries in the source file, so a new kind needs a
    // table entry and a case in both link switches.
    enum LinkKind { kInLink, kOutLink, kHaLink };
    // Gives a number from 0, -1 for no link, or -2 when it can't be read.
    int LinkNumber(LinkKind kind) const;
    QString LinkTitle(LinkKind kind) const;
    void SetLink(LinkKind kind, int number);
    int Gpi(int index) const;
    void SetGpi(int index, int value);
    // Message and on flag are fetched together, so one refresh serves both getters.
    void RefreshMidi();
    void WriteMidi();
    void RefreshRemote();

    uint8_t m_txOn = 0;
    // Raw bytes of the words in the machine's own byte order, as copied from the accessor's array.
    QByteArray m_midi;
    // This and m_remote are filled by RefreshRemote only; the setters write to the entry and leave
    // the members as they are until the next read.
    uint32_t m_transport = 0;
    uint32_t m_remote = 0;
};
