// The console link's operations of PellorIMemAPI: library access and library
// events, synchronisation, the host document stream, meters, the user key
// file, the version check and the incoming library commands.

#include <QApplication>
#include <QBuffer>
#include <QMdiArea>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QVariant>
#include <QWidget>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "console/library/mem_lib_base.h"
#include "console/library/mem_lib_stagebox.h"
#include "console/model/mem_proc_params.h"
#include "console/memapi/mem_documents.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_lib_commands.h"
#include "console/memapi/mem_lib_info.h"
#include "console/memapi/mem_link_memapi.h"
#include "console/memapi/mem_meters.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/memapi/mem_qobject.h"
#include "console/memapi/mem_response_handlers.h"
#include "console/memapi/mem_sysex_cmd.h"
#include "console/memapi/mem_user_key_file.h"
#include "console/memapi/mem_version_check.h"
#include "console/model/mem_col_base.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_utility.h"
#include "platform/sdk/addon_interface.h"
#include "platform/sdk/client_services.h"
#include "utilities/utl_user_dialogs.h"
#include "platform/sdk/console_facts.h"
#include "platform/sdk/prefs_query.h"
#include "platform/appserver/app_server.h"
#include "platform/appserver/marshall_event.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/mem_task.h"

namespace {

// Every client bit but the console's. A library event whose record lacks the console bit gets
// toConsole false below, so its handler queues no command for the console.
constexpr unsigned kFromConsole = MAPI_ALL_CLIENTS & ~MAPI_CONSOLE_CLIENT;

// 2786BF57-952C-403C-ADDE-93E0F040CC0B
const QUuid kMasterEditorGuid(0x2786BF57, 0x952C, 0x403C, 0xAD, 0xDE, 0x93, 0xE0, 0xF0, 0x40, 0xCC, 0x0B);
// A66A9A88-F9E5-4454-8930-CEB67809D75D
constexpr CFUUIDBytes kHostServiceIid =
    MakeUUIDBytes(0xA66A9A88, 0xF9E5, 0x4454, 0x89, 0x30, 0xCE, 0xB6, 0x78, 0x09, 0xD7, 0x5D);

// Maps the non-library numbers to collections: -1 gives collection 0 and -36 gives collection 35,
// and the special library number also means collection 0. Everything else gives null, so callers
// can try this first and fall back to LibraryOf.
CCollectionBase* CollectionOf(PellorCMixerMemory* m, int library)
{
    if (!m)
        return nullptr;
    if (library == kSpecialLibraryNumber)
        return m->Collection(0);
    if (library < 0 && library >= -36)
        return m->Collection(uint32_t(-library - 1));
    return nullptr;
}

// Library objects exist for 0 and 3 to 9. Numbers such as 1, 2 and 10, and every negative one,
// give null, which callers must test before use.
CLibraryBase* LibraryOf(PellorCMixerMemory* m, int library)
{
    if (!m || !(library == 0 || (library >= 3 && library <= 9)))
        return nullptr;
    return m->Library(uint32_t(library));
}

// Without an application object this is false, so callers then take their queued path instead of
// calling directly.
bool OnGui()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void EmitRecalled(QObject* r, int a, int b, int c)
{
    if (auto* d = qobject_cast<PellorIMemAPIQObject*>(r))
        emit d->libRecalled(a, b, c);
}

void EmitAttrChanged(QObject* r, int a, int b, int c)
{
    if (auto* d = qobject_cast<PellorIMemAPIQObject*>(r))
        emit d->libAttrChanged(a, b, c);
}

// On the GUI thread the signal goes out inside this call, so directly connected slots run before
// it returns, possibly while the caller still holds the model mutex. Other threads hand the emit
// to the marshalling dispatcher as an event and go on at once.
void PostAttrChanged(PellorIMemAPIQObject* doc, int library, int entry, int channel, bool recalled = false)
{
    if (!doc)
        return;
    TMarshallEvent_qarn3::Int3Callback emitIt = recalled ? &EmitRecalled : &EmitAttrChanged;
    if (OnGui())
        emitIt(doc, library, entry, channel);
    else
        QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher,
                                    new TMarshallEvent_qarn3(doc, emitIt, library, entry, channel));
}

// The memory interface's libraries as the target of the console's library commands.
class TLinkCommandTarget : public ILibCommandTarget {
public:
    // The masks come from the command dispatcher and are passed on unchanged. An operation on a
    // library that LibraryOf does not know returns -3 without touching the model.
    explicit TLinkCommandTarget(PellorIMemAPI* o) : m(o) { }
    CLibraryBase* Lib(int l) { return LibraryOf(m->model(), l); }
    bool HasLibrary(int l) override { return Lib(l) != nullptr; }
    int StoreEntry(int l, int k, int i, int e, unsigned mask) override
    {
        return Lib(l) ? Lib(l)->StoreEntry(uint32_t(k), uint32_t(i), uint32_t(e), mask, 0) : -3;
    }
    int RecallEntry(int l, int k, int i, int e, unsigned mask) override
    {
        return Lib(l) ? Lib(l)->RecallEntry(uint32_t(k), uint32_t(i), uint32_t(e), mask, 0, 0) : -3;
    }
    int ClearEntry(int l, int e, unsigned mask) override
    {
        return Lib(l) ? Lib(l)->ClearEntry(uint32_t(e), mask, 0) : -3;
    }
    // The scenes clear through their edit commands; the console's clear
    // command also clears a protected entry.
    int ClearEntries(int l, int first, int count, unsigned mask) override
    {
        // Entries are cleared one by one and the loop stops at the first failure, whose code is
        // returned. With first 10 and count 3, a failure at 11 leaves 10 cleared and 12 untouched.
        // A count of 0 returns 0.
        CLibraryBase* lib = Lib(l);
        if (!lib)
            return -3;
        int r = 0;
        for (int e = first; e < first + count && r == 0; ++e)
            r = lib->ClearEntries(uint32_t(e), 1, mask, 0);
        return r;
    }
    // The scene library's undo and edit commands.
    int ExecStoreUndo(unsigned mask) override { return Lib(0) ? Lib(0)->ExecStoreUndo(mask, 0) : -3; }
    int ExecRecallUndo(unsigned mask) override { return Lib(0) ? Lib(0)->ExecRecallUndo(mask, 0, 0) : -3; }
    int CopyEntries(int e, unsigned mask) override { return Lib(0) ? Lib(0)->CopyEntries(uint32_t(e), mask, 0) : -3; }
    int PasteEntries(int e, unsigned mask) override { return Lib(0) ? Lib(0)->PasteEntries(uint32_t(e), mask, 0) : -3; }
    int CutEntries(int e, unsigned mask) override { return Lib(0) ? Lib(0)->CutEntries(uint32_t(e), 0, mask, 0) : -3; }
    int InsertEntries(int e, unsigned mask) override
    {
        return Lib(0) ? Lib(0)->InsertEntries(uint32_t(e), mask, 0) : -3;
    }
    int UndoEdit(unsigned mask) override { return Lib(0) ? Lib(0)->UndoEdit(mask, 0) : -3; }
    // The order of the arguments changes here: the command names the parameter before the
    // instance, the library call takes the instance before the parameter. Both are plain integers,
    // so a mix-up would still compile.
    int SetEntryAttributes(int l, int e, int el, int p, int in, int32_t v, unsigned mask) override
    {
        return Lib(l) ? Lib(l)->SetEntryAttributes(uint32_t(e), uint32_t(el), uint32_t(in), uint32_t(p), v, mask, 0, 0)
                      : -3;
    }
    // False selects the receive set; OnEntryWritten passes true for the upload set.
    // startSelectiveBulkReception later turns either set into a selective synchronisation.
    void MarkForReception(int l, int e) override
    {
        if (TLinkState* s = m->linkState())
            s->Mark(false, l, e);
    }
    void LibAttrChanged(int l, int e, int c) override { PostAttrChanged(m->documentObj(), l, e, c); }
    void Alert(int) override
    {
        if (MemAPITask_qarn3* t = m->MAPI_task(nullptr))
            t->alert();
    }
    bool WindowControlsOn() override
    {
        // Without a preference service the window controls count as off.
        IPrefsQuery* p = m->MAPI_prefs();
        return p && p->GetPref(10).toInt() != 0;
    }
    void WindowControl(const uint8_t* data, int length) override { m->handleWindowControl(data, length); }
    void ChannelCommand(const uint8_t* data, int length) override { m->handleChannelCommand(data, length); }

private:
    PellorIMemAPI* m;
};

} // namespace

TLinkState* PellorIMemAPI::linkState() const { return m_linkState; }

// ---- documents ---------------------------------------------------------------------

HRESULT PellorIMemAPI::MAPI_serviceFrequentTasks()
{
    if (m_document)
        emit m_document->frequentServiceEvent();
    return S_OK;
}

HRESULT PellorIMemAPI::MAPI_saveViaStream(QDataStream& stream)
{
    // The model mutex is held for the whole save, so changes made under that mutex cannot fall
    // between two parts of the stream.
    QMutexLocker lock(&modelMutex());
    if (!m_linkState)
        return E_FAIL;
    TMemApiDocumentHost host(this);
    long r = SaveEditorDocument(stream, kDocHostStream, &m_linkState->link, &host);
    return r == 0 ? S_OK : HRESULT(r);
}

HRESULT PellorIMemAPI::MAPI_loadViaStream(QDataStream& stream)
{
    QMutexLocker lock(&modelMutex());
    if (!m_linkState)
        return E_FAIL;
    TMemApiDocumentHost host(this);
    QString why;
    // Three outcomes follow. 0 resets the document state and returns S_OK, kDocPartRefused resets
    // it too but returns S_FALSE and tells the user, and any other code returns E_FAIL without a
    // reset. The reason text names the refused parts.
    long r = LoadEditorDocument(stream, kDocHostStream, &m_linkState->link, &host, {}, &why);
    if (r != 0)
        qWarning("qarn: session refused in part (%s)", qPrintable(why));
    if (r == kDocPartRefused) {
        // The damaged parts keep what they held; the rest was loaded. The
        // user hears which parts (on the GUI thread: the host may load from
        // a thread of its own).
        if (m_document) {
            m_document->linkResetDocument();
            // "preferences, window list" reads "preferences and window list".
            QString parts = why;
            // The last separator alone is replaced, so "a, b, c" becomes "a, b and c". A single
            // name has no separator, lastIndexOf gives -1 and the text stays as it is.
            if (const qsizetype last = parts.lastIndexOf(QLatin1String(", ")); last >= 0)
                parts.replace(last, 2, QStringLiteral(" and "));
            const QString text = QStringLiteral("The session was loaded, but not all of it: its %1 could not be "
                                                "restored, as that part of it is damaged. The editor keeps what it "
                                                "held there.")
                                     .arg(parts);
            // The message runs later from the event queue, and the workspace may be gone by then.
            // The guarded pointer turns null in that case, and the call itself is dropped if the
            // document object is deleted first.
            QPointer<QWidget> parent(MAPI_workspace(nullptr));
            QMetaObject::invokeMethod(
                m_document,
                [text, parent] {
                    NS_Utilities::userDialogs()->inform(parent.data(), NS_Utilities::IUserDialogs_qarn3::Warning,
                                                        QStringLiteral("QARN V3"), text);
                },
                Qt::QueuedConnection);
        }
        // S_FALSE passes the usual SUCCEEDED test. A caller that must tell a partial load from a
        // full one has to compare with S_OK.
        return S_FALSE;
    }
    if (r == 0 && m_document)
        m_document->linkResetDocument();
    return r == 0 ? S_OK : E_FAIL;
}

QObject* PellorIMemAPI::MAPI_fsNotifier(int* err)
{
    if (err)
        *err = S_OK;
    QMutexLocker lock(&modelMutex());
    // The notifier is built at the first call that finds both a model and a document, and is kept.
    // The signal is connected in the same branch, because connecting on each call would run the
    // slot several times per change.
    if (!m_fsNotifier && m_model && m_document) {
        CSimpleNotifier_qarn3* n =
            CSimpleNotifier_qarn3::Create(*this, m_document, QStringLiteral("00kBackupCurrentFs/kCurrentFs"), 0,
                                          SLOT(doKillUndo(int)), nullptr, nullptr);
        if (n)
            QObject::connect(n, SIGNAL(valueChanged(int)), m_document, SLOT(doFrequencyChangedNotifications(int)));
        m_fsNotifier = n;
    }
    // A failed creation stores null, so the next call tries again. The error is reported through
    // err as well as by the null return.
    if (!m_fsNotifier && err)
        *err = E_FAIL;
    return m_fsNotifier;
}

// ---- library access ------------------------------------------------------------------

HRESULT PellorIMemAPI::MAPI_readLibData(bool raw, int library, int entry, int, void* buffer, int size, int* dataSize)
{
    // Serves three kinds of data: a collection, the current data of a library, and a stored entry.
    // With a null buffer it reports just the size, so a caller can ask first, allocate, and call
    // again.
    QMutexLocker lock(&modelMutex());
    if (CCollectionBase* col = CollectionOf(m_model, library)) {
        if (dataSize)
            *dataSize = int(col->DataSize());
        if (!buffer)
            return S_OK;
        if (size < int(col->DataSize()))
            return E_FAIL;
        // Collections take the low 9 bits of the entry as the item: 5 stays 5, and 512 + 5 = 517
        // also gives 5. Raw reads the data as held, otherwise FillData builds it.
        int rc = raw ? col->ReadData(0, uint32_t(entry & 0x1FF), static_cast<uint8_t*>(buffer), uint32_t(size))
                     : col->FillData(0, uint32_t(entry & 0x1FF), static_cast<uint8_t*>(buffer), false);
        return rc == 0 ? S_OK : E_FAIL;
    }
    CLibraryBase* lib = LibraryOf(m_model, library);
    if (!lib || entry < 0)
        return E_FAIL;
    if (dataSize)
        *dataSize = int(lib->DataSize());
    if (!buffer)
        return S_OK;
    int rc;
    // Numbers beyond the last entry mean the library's current data, not a stored entry. The
    // channel is counted from 512 or from 256: entry 515 reads channel 3, entry 263 reads channel
    // 7.
    if (uint32_t(entry) > lib->LastEntry()) {
        int channel = entry >= 512 ? entry - 512 : entry - 256;
        rc = lib->ReadData(0, uint32_t(channel), static_cast<uint8_t*>(buffer), uint32_t(size));
    } else {
        // The length goes in as the buffer's capacity and comes back as the bytes of this entry,
        // so after a successful read dataSize can differ from the general DataSize that a
        // null-buffer query reports.
        uint32_t length = uint32_t(size);
        rc = lib->ReadEntryData(uint32_t(entry), static_cast<uint8_t*>(buffer), &length, 1);
        if (dataSize && rc == 0)
            *dataSize = int(length);
    }
    return rc == 0 ? S_OK : E_FAIL;
}

qint16 PellorIMemAPI::MAPI_writeLibData(int library, int entry, int, const void* data, int length, int flag)
{
    QMutexLocker lock(&modelMutex());
    const unsigned mask = kFromConsole;
    // The library's file flag has the opposite sense of the caller's flag: 1 becomes 0 and 0
    // becomes 1.
    const int fileFlag = flag ^ 1;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The data is checked on a copy (the check converts it in place).
    auto valid = [&](CCollectionBase* col) {
        // With no bytes there is nothing to check, and for a stored entry length 0 is the request
        // to clear it.
        if (length <= 0)
            return true;
        std::vector<uint8_t> copy(bytes, bytes + length);
        return col->ValidateData(copy.data(), uint32_t(length)) == 0;
    };
    int rc = 0;
    // Reading accepts the special library number, writing does not: the collection is left null
    // for it and the call ends with -3.
    if (library < 0 || library == kSpecialLibraryNumber) {
        CCollectionBase* col = library == kSpecialLibraryNumber ? nullptr : CollectionOf(m_model, library);
        if (!col || (!data && length > 0))
            return -3;
        // The check comes before any change, so refused data leaves the model as it was.
        if (!valid(col))
            return -3;
        rc = col->WriteData(0, uint32_t(entry & 0x1FF), mask, bytes, uint32_t(length > 0 ? length : 0), fileFlag, 0);
    } else {
        CLibraryBase* lib = LibraryOf(m_model, library);
        if (!lib || entry < 0)
            return -3;
        // Stored entries end at LastEntry. Higher numbers address current data, where the block
        // table tells the sub-block and the first item number. If a row starts at item 512, entry
        // 515 is written to item 3 of that sub-block.
        if (uint32_t(entry) > lib->LastEntry()) {
            const TDataBlockRec* row = FindBlockByItem(library, entry);
            if (!row)
                return -3;
            // For current data a length of 0 or less writes nothing and still ends as success,
            // unlike a stored entry, where 0 clears.
            if (length > 0) {
                if (!data || !valid(lib))
                    return -3;
                lib->SelectMemberSet(row->subBlock);
                rc = lib->WriteData(row->subBlock, uint32_t(entry - row->firstModelItem), mask, bytes, uint32_t(length),
                                    fileFlag, 0);
            }
        } else if (length != 0) {
            // A negative length has no meaning for a stored entry and is refused before the data
            // is looked at.
            if (!data || length < 0 || !valid(lib))
                return -3;
            rc = lib->WriteEntryData(uint32_t(entry), bytes, uint32_t(length), mask, 1);
        } else {
            // The scenes clear through their edit commands.
            rc = library == 0 ? lib->ClearEntries(uint32_t(entry), 1, mask, 0)
                              : lib->ClearEntry(uint32_t(entry), mask, 0);
            // A clear answered with -2 or -3 is taken as done, so the caller gets 0 and the
            // document is told as after any other clear. Other codes are passed on.
            if (rc == -2 || rc == -3)
                rc = 0;
        }
    }
    // The notification task and the document hear of successful writes alone. The document is told
    // channel 0, whatever part of the library was written.
    if (rc == 0) {
        if (MemAPITask_qarn3* t = MAPI_task(nullptr))
            t->alert();
        PostAttrChanged(m_document, library, entry, 0);
    }
    return qint16(rc);
}

// Answers whether MAPI_writeLibData would take the same arguments, without changing anything. The
// number ranges and length rules repeat those of the write, so a change to one has to be made in
// the other, or a document could pass the check and then fail halfway through writing.
qint16 PellorIMemAPI::checkLibData(int library, int entry, const void* data, int length)
{
    QMutexLocker lock(&modelMutex());
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    auto valid = [&](CCollectionBase* col) {
        if (length <= 0)
            return true;
        // Bytes are promised but no pointer is given: refused here, because the copy below would
        // read from null.
        if (!data)
            return false;
        std::vector<uint8_t> copy(bytes, bytes + length);
        return col->ValidateData(copy.data(), uint32_t(length)) == 0;
    };
    if (library < 0 || library == kSpecialLibraryNumber) {
        CCollectionBase* col = library == kSpecialLibraryNumber ? nullptr : CollectionOf(m_model, library);
        return qint16(col && valid(col) ? 0 : -3);
    }
    CLibraryBase* lib = LibraryOf(m_model, library);
    if (!lib || entry < 0)
        return -3;
    if (uint32_t(entry) > lib->LastEntry())
        return qint16(FindBlockByItem(library, entry) && valid(lib) ? 0 : -3);
    // Length 0 passes for a stored entry because the write treats it as a clear. A negative length
    // is refused, as there.
    return qint16(length >= 0 && valid(lib) ? 0 : -3);
}

HRESULT PellorIMemAPI::MAPI_getLibInfo(int library, short entry, CPellorLibInfoBase** info, TMemLibCounts_qarn3* counts,
                                       bool fileSide)
{
    QMutexLocker lock(&modelMutex());
    // The pointer is set to null first and stays null on several successful paths, such as
    // collections and entries above 0x3FFF. Callers must test it even after S_OK.
    if (info)
        *info = nullptr;
    if (CCollectionBase* col = CollectionOf(m_model, library)) {
        // For a collection the second field holds the number of entries, whereas a library puts
        // its last entry number there. The first and third fields are 0.
        if (counts)
            *counts = {0, quint16(col->EntryCount()), 0, col->DataSize()};
        return S_OK;
    }
    CLibraryBase* lib = LibraryOf(m_model, library);
    if (!lib)
        return E_FAIL;
    if (counts)
        *counts = {quint16(lib->FirstUserEntry()), quint16(lib->LastEntry()), quint16(lib->LastPresetEntry()),
                   lib->DataSize()};
    // Entry numbers are 14-bit: the key keeps the library in its upper half.
    // The patch and head-amp libraries (1, 2, 10) have no entry objects.
    const bool hasObjects = library == 0 || (library >= 3 && library <= 9);
    if (info && m_linkState && hasObjects && entry >= 0 && entry <= 0x3FFF) {
        // The entry takes two bits more than its number, with bit 0 for the file side. Library 3,
        // entry 5, file side gives 196608 + 20 + 1 = 196629. The largest entry, 16383, gives at
        // most 65533, so it cannot spill into the library half.
        int key = (library << 16) + entry * 4 + (fileSide ? 1 : 0);
        CPellorLibInfoBase*& slot = m_linkState->infos[key];
        // One object per key is made on first use and then shared, so every caller asking for the
        // same entry and side gets the same pointer. The link state keeps it; callers must not
        // delete it.
        if (!slot) {
            CLibAccessBase* access = fileSide ? static_cast<CLibAccessBase*>(new CLibAccessFile(this, library, lib))
                                              : new CLibAccessMapi(this, library, lib);
            slot = library == 0 ? new CPellorLibInfo(this, access, entry, &modelMutex())
                                : new CPellorLibInfoBase(this, access, entry, &modelMutex());
        }
        *info = slot;
    }
    return S_OK;
}

HRESULT PellorIMemAPI::MAPI_recallEffectLib(int entry, int rack)
{
    QMutexLocker lock(&modelMutex());
    // A negative rack means the rack currently selected. The result is then clamped, so a rack of
    // 7 recalls into rack 3 instead of failing.
    if (rack < 0)
        rack = MAPI_currentEffectRack(nullptr);
    rack = qBound(0, rack, 3);
    CLibraryBase* lib = LibraryOf(m_model, 9);
    // The mask includes the console bit here, unlike the default of MAPI_recallLibEntry, which
    // leaves it out unless allClients is set.
    if (!lib || entry < 0 || lib->RecallEntry(0, uint32_t(rack), uint32_t(entry), MAPI_ALL_CLIENTS, 0, 0) != 0)
        return E_FAIL;
    alertAddress(ElemIdx::kEffect, ParamIdx::kEffectType, short(rack));
    return S_OK;
}

HRESULT PellorIMemAPI::MAPI_recallLibEntry(int library, int entry, int destination, int subKind, int allClients)
{
    int sub = 0, index = destination;
    // Splits the output destinations into three runs and counts the index from the start of each:
    // 56 to 71, 72 to 79, and 80 to 82. Base is the sub-block of the first run. Destination 74
    // with base 0 gives sub-block 1 and index 2. False means that the destination is no output.
    auto outputs = [&](int base) {
        if (destination >= 56 && destination <= 71) {
            sub = base;
            index = destination - 56;
        } else if (destination >= 72 && destination <= 79) {
            sub = base + 1;
            index = destination - 72;
        } else if (destination >= 80 && destination <= 82) {
            sub = base + 2;
            index = destination - 80;
        } else {
            return false;
        }
        return true;
    };
    switch (library) {
    case 0:
        if (destination != 0)
            return E_FAIL;
        break;
    case 3:
    case 5:
        if (destination < 0 || destination > 55)
            return E_FAIL;
        break;
    case 4:
    case 6:
        if (!outputs(0))
            return E_FAIL;
        break;
    case 7:
        // Library 7 holds both kinds. Destinations 0 to 55 use sub-block 0 or 1 as subKind
        // selects, outputs start at sub-block 2, so destination 74 becomes sub-block 3, index 2.
        // SubKind plays no part for outputs.
        if (destination >= 0 && destination <= 55)
            sub = subKind ? 1 : 0;
        else if (!outputs(2))
            return E_FAIL;
        break;
    case 8:
        if (destination < 0 || destination > 7)
            return E_FAIL;
        break;
    case 9:
        if (destination < 0 || destination > 3)
            return E_FAIL;
        break;
    default:
        return E_FAIL;
    }
    // The destination is checked before the lock is taken, so an invalid one costs no wait for the
    // model. The entry is checked together with the recall itself.
    QMutexLocker lock(&modelMutex());
    CLibraryBase* lib = LibraryOf(m_model, library);
    if (!lib || entry < 0 ||
        lib->RecallEntry(uint32_t(sub), uint32_t(index), uint32_t(entry), allClients ? MAPI_ALL_CLIENTS : kFromConsole,
                         0, 0) != 0)
        return E_FAIL;
    if (MemAPITask_qarn3* t = MAPI_task(nullptr))
        t->alert();
    return S_OK;
}

// Passes allClients as 1, so the recall's mask includes the console bit. The destination rules are
// those of the dynamics library in MAPI_recallLibEntry.
HRESULT PellorIMemAPI::MAPI_recallChannelPreset(int kind, int destination, int subKind)
{
    // The dynamics library's preset of the kind.
    return MAPI_recallLibEntry(kLibraryDynamics, ConsoleFacts::dynamicsPresetEntry(kind), destination, subKind, 1);
}

HRESULT PellorIMemAPI::MAPI_clearLibInfoUndo(int library)
{
    QMutexLocker lock(&modelMutex());
    if (!m_linkState)
        return S_OK;
    // The upper half of the key is the library number, as MAPI_getLibInfo builds it, so one
    // comparison finds both the memory and the file side objects of every entry.
    for (auto it = m_linkState->infos.begin(); it != m_linkState->infos.end(); ++it)
        if ((it.key() >> 16) == library)
            it.value()->ClearUndo();
    return S_OK;
}

HRESULT PellorIMemAPI::MAPI_libDataSize(int library, int* size)
{
    if (!size)
        return E_FAIL;
    QMutexLocker lock(&modelMutex());
    if (CCollectionBase* col = CollectionOf(m_model, library)) {
        *size = int(col->DataSize());
        return S_OK;
    }
    if (CLibraryBase* lib = LibraryOf(m_model, library)) {
        *size = int(lib->DataSize());
        return S_OK;
    }
    return E_FAIL;
}

HRESULT PellorIMemAPI::MAPI_convertLibData(int library, const void* data, unsigned long size, void* out,
                                           unsigned long outSize)
{
    QMutexLocker lock(&modelMutex());
    CCollectionBase* col = CollectionOf(m_model, library);
    // A library is used as a collection here, since ConvertData belongs to the common base.
    // Collections are tried first, and their numbers do not overlap with the libraries'.
    if (!col)
        col = LibraryOf(m_model, library);
    if (!col || !data || !out)
        return E_FAIL;
    return col->ConvertData(static_cast<const uint8_t*>(data), uint32_t(size), static_cast<uint8_t*>(out),
                            uint32_t(outSize)) == 0
               ? S_OK
               : E_FAIL;
}

HRESULT PellorIMemAPI::MAPI_convertStageBoxData(bool bothSlots)
{
    CLibraryBase* scenes = LibraryOf(m_model, 0);
    // The conversion changes stored data locally, so it is refused while the console is connected.
    if (isConnected() || !scenes)
        return E_FAIL;
    {
        QMutexLocker lock(&modelMutex());
        // Every stored user scene in place, then the current state.
        for (uint32_t e = scenes->FirstUserEntry(); e <= scenes->LastEntry(); ++e) {
            // The pointer leads into the stored entry itself, so FinalizeDataBlock edits the scene
            // in place and no write call follows. Empty and preset entries are skipped.
            uint8_t* data = nullptr;
            if (scenes->IsEntryValid(e) && !scenes->IsPresetEntry(e) && scenes->EntryDataPointer(e, &data) == 0 && data)
                FinalizeDataBlock(data, bothSlots);
        }
        // The current state is converted in a copy and written back through WriteData, with the
        // mask of all clients. If reading or converting fails, the write is skipped and the state
        // stays as it was.
        std::vector<uint8_t> current(scenes->DataSize());
        const uint32_t size = uint32_t(current.size());
        if (scenes->ReadData(0, 0, current.data(), size) == 0 && FinalizeDataBlock(current.data(), bothSlots) == 0)
            scenes->WriteData(0, 0, MAPI_ALL_CLIENTS, current.data(), size, 0, 0);
    }
    // The task is alerted once, after the block has released the model mutex and all scenes are
    // converted.
    if (MemAPITask_qarn3* t = MAPI_task(nullptr))
        t->alert();
    return S_OK;
}

// ---- synchronisation -------------------------------------------------------------------

HRESULT PellorIMemAPI::MAPI_totalRecall(unsigned items, bool direction, unsigned flags,
                                        IMPClientProgressHandler* progress, long* cancel)
{
    return HRESULT(MAPI_synchronize(items, direction, flags, progress, cancel, nullptr));
}

long PellorIMemAPI::MAPI_synchronize(unsigned items, bool upload, unsigned flags, IMPClientProgressHandler* progress,
                                     long* cancel, QProgressDialog*)
{
    // Fails before any selection is taken, so a token remains usable.
    if (!m_linkState)
        return long(E_FAIL);
    TSyncSelection selection;
    bool selective = false;
    {
        // The items may be a token left by startSelectiveBulkReception. If it is found, its
        // selection replaces the item set and is erased, so a token works for one run. The lock
        // covers just this lookup and is released before the run.
        QMutexLocker lock(&modelMutex());
        auto it = m_linkState->selections.find(items);
        if (items && it != m_linkState->selections.end()) {
            selection = *it;
            selective = true;
            m_linkState->selections.erase(it);
        }
    }
    // Fast Sync needs both preferences set. If either is zero, or there is no preference service,
    // the flags pass through as the caller gave them.
    if (IPrefsQuery* prefs = MAPI_prefs())
        if (prefs->GetPref(14).toInt() && prefs->GetPref(15).toInt())
            flags |= kSyncFastSyncAllowed;
    IUnknown* framework = nullptr;
    if (IClientServices* cs = MAPI_cs()) {
        // The host hands its object out without a reference; the run holds
        // one of its own until it ends.
        framework = cs->GetFrameworkObject();
        if (framework)
            framework->AddRef();
        // No add-on of this editor offers the host's compression service: an
        // answer is released, and every block travels raw.
        if (IUnknown* service = cs->QueryAddOns(&kHostServiceIid))
            service->Release();
    }
    long r = m_linkState->sync.Synchronize(selective ? &selection : nullptr, upload, flags, progress, cancel, framework,
                                           deviceNumber());
    // The reference is given back after Synchronize has returned, as the run uses the object until
    // then.
    if (framework)
        framework->Release();
    return r;
}

HRESULT PellorIMemAPI::MAPI_cancelRecall()
{
    if (m_linkState)
        m_linkState->sync.CancelRecall(10000);
    return S_OK;
}

bool PellorIMemAPI::linkSynchronisationRunning() { return m_linkState && m_linkState->sync.Running(); }

// ---- meters ----------------------------------------------------------------------------

HRESULT PellorIMemAPI::MAPI_reqMeterData(bool on, TMemProxyBasic_qarn3* proxy, short element, short parameter,
                                         short channel)
{
    QMutexLocker lock(&modelMutex());
    if (!m_linkState)
        return E_FAIL;
    TLinkState* s = m_linkState;
    // The meter proxy is made at the first request, and the preference is read just then. Later
    // changes reach it through MAPI_enableMeters, which fails as long as no request has been made.
    if (!s->meters) {
        bool enabled = true;
        if (IPrefsQuery* prefs = MAPI_prefs()) {
            // A preference store without the meter key keeps meters on.
            const QVariant v = prefs->GetPref(22);
            enabled = v.isValid() ? v.toBool() : true;
        }
        s->meters = new TMeterObserverProxy(&s->link, this, enabled);
    }
    // The proxy type does not give a QObject by itself, so the cast looks across to the object's
    // other base. A proxy that is no QObject cannot be connected and is refused before any count
    // changes.
    QObject* control = dynamic_cast<QObject*>(proxy);
    if (!control)
        return E_FAIL;
    CMeterObserverElement* observer = s->meters->ObserverFor(element, parameter, channel);
    // Disconnecting first serves both directions. For an off it is the whole removal, and for an
    // on it keeps a control that asks twice from receiving each reading twice.
    if (observer)
        QObject::disconnect(observer, SIGNAL(trigger(const quint8*, int, quint32)), control,
                            SLOT(process(const quint8*, int, quint32)));
    // Counted for every on and every off, even without an observer, so that the uses of a range
    // stay balanced. The result tells whether this is the range's first user.
    const int uses = s->meters->CountRequest(on, element, parameter);
    if (on) {
        // The first user starts the requests; after that only a range no
        // meter used yet is requested: the console sends the others already,
        // and the re-request timer keeps them all going. (Requesting every
        // range for every new meter paced a window of many meters for
        // hundreds of milliseconds.)
        if (s->meterUsers++ == 0) {
            // The observer is registered before the request goes out, so that it is already in
            // place when the first readings arrive.
            MAPI_registerObserver(nullptr, MAPI_METER_OBSERVER_KEY, s->meters);
            s->meters->postMeterRequest();
        } else if (uses == 1) {
            s->meters->requestRange(element, parameter);
        }
        if (observer) {
            QObject::connect(observer, SIGNAL(trigger(const quint8*, int, quint32)), control,
                             SLOT(process(const quint8*, int, quint32)));
            // The meter shows at once what the meters bound to the address
            // show (the reading held, or the rest levels), not only after the
            // next reading the console sends.
            quint8 shown[kMeterReadingBytes];
            observer->ShownReading(shown);
            // The reading is copied to the local buffer under the lock, and the control's own code
            // then runs without the model mutex, so it cannot hold up other threads that need the
            // model.
            lock.unlock();
            proxy->process(shown, kMeterReadingBytes, 0);
        }
    } else if (s->meterUsers > 0 && --s->meterUsers == 0) {
        // The last user has left, so the observer is taken off the list, but the meter object
        // stays for the next request. The test for a positive count keeps an unmatched off from
        // driving it below zero.
        MAPI_unregisterObserver(s->meters, MAPI_METER_OBSERVER_KEY);
    }
    return S_OK;
}

HRESULT PellorIMemAPI::MAPI_enableMeters(bool on)
{
    QMutexLocker lock(&modelMutex());
    if (!m_linkState || !m_linkState->meters)
        return E_FAIL;
    m_linkState->meters->Enable(on);
    return S_OK;
}

// ---- user key file ------------------------------------------------------------------

HRESULT PellorIMemAPI::MAPI_saveUserKeyFile(QWidget* parent)
{
    if (!m_linkState)
        return E_FAIL;
    // The key file object is made on first use and kept in the link state, so later saves use the
    // same one.
    if (!m_linkState->userKeyFile)
        m_linkState->userKeyFile = new CUserKeyFile(&m_linkState->link);
    long r = m_linkState->userKeyFile->DSL_saveAs(parent, 0);
    return r == 0 ? S_OK : HRESULT(r);
}

// ---- life cycle ----------------------------------------------------------------------

void PellorIMemAPI::linkSetUp()
{
    // A second call does nothing, so existing timers, version objects and connections are not
    // doubled.
    if (m_linkState)
        return;
    m_linkState = new TLinkState(this);
    TLinkState* s = m_linkState;
    if (m_document)
        m_document->linkInitDocument();
    s->firm = new FirmVersionInfo(&s->link);
    s->version = new MemVersionInfo(&s->link);
    QCoreApplication* app = QCoreApplication::instance();
    // Setting up may run on another thread. These objects are moved to the application's thread,
    // where linkVersionTimerStart also runs the check. An object can be pushed away only by the
    // thread it lives in, so the move must happen here, right after creation.
    if (app && s->version->thread() != app->thread()) {
        s->version->moveToThread(app->thread());
        s->firm->moveToThread(app->thread());
    }
    s->selectiveTimer = new QTimer;
    // Single shot, because startSelectiveBulkReception starts the timer again itself whenever work
    // is left over.
    s->selectiveTimer->setSingleShot(true);
    // The timer needs a thread with an event loop, and Qt allows it to be started only from the
    // thread it belongs to.
    if (app && s->selectiveTimer->thread() != app->thread())
        s->selectiveTimer->moveToThread(app->thread());
    QObject::connect(s->selectiveTimer, &QTimer::timeout, m_document,
                     &PellorIMemAPIQObject::startSelectiveBulkReception);
    // The hooks let the runner reach meters, signals and undo data without knowing the memory
    // interface. They capture bare pointers, which holds as long as the runner, itself part of the
    // link state, does not outlive either.
    TSyncRunner::Hooks hooks;
    hooks.suspendMeters = [s] {
        if (s->meters)
            s->meters->Suspend();
    };
    hooks.resumeMeters = [s] {
        if (s->meters)
            s->meters->Resume();
    };
    hooks.startSynchronize = [this] {
        if (m_document)
            emit m_document->startSynchronize();
    };
    hooks.synchronized = [this] {
        if (m_document)
            emit m_document->synchronized();
    };
    hooks.clearUndo = [this] {
        // The hook takes the model mutex itself, since other threads may add info objects through
        // MAPI_getLibInfo while the list is being walked.
        QMutexLocker lock(&modelMutex());
        if (m_linkState)
            for (CPellorLibInfoBase* info : m_linkState->infos)
                info->ClearUndo();
    };
    s->sync.SetHooks(hooks);
}

void PellorIMemAPI::linkBeforeModelTeardown()
{
    if (!m_linkState)
        return;
    // A running synchronisation uses the model: it is stopped and its thread
    // joined before the model goes away.
    m_linkState->sync.StopAndJoin();
    // The info objects were built around pointers to the model's libraries, so they have to go
    // before the model does, and after the runner, whose hook clears their undo data.
    m_linkState->ClearLibraryObjects();
    // The flag pairs each ReleaseCommandMap with one AcquireCommandMap, so the model can be torn
    // down and rebuilt several times without the count drifting.
    if (m_linkState->commandMapHeld) {
        ReleaseCommandMap();
        m_linkState->commandMapHeld = false;
    }
}

void PellorIMemAPI::linkAfterModelBuild()
{
    // The link state outlives a single model, so the map is taken here again after each rebuild,
    // unless it is still held.
    if (m_linkState && !m_linkState->commandMapHeld) {
        AcquireCommandMap();
        m_linkState->commandMapHeld = true;
    }
    // The library model's first empty entries are looked up once.
    if (m_model)
        for (int l : {0, 3, 4, 5, 6, 7, 8, 9})
            if (CLibraryBase* lib = LibraryOf(m_model, l))
                lib->FirstEmptyEntry();
}

void PellorIMemAPI::linkFinalTeardown()
{
    if (!m_linkState)
        return;
    // The meters are taken off the observer list before the link state is deleted, or the list
    // would keep a pointer to a deleted object.
    if (m_linkState->meters) {
        MAPI_unregisterObserver(m_linkState->meters, MAPI_METER_OBSERVER_KEY);
    }
    if (m_linkState->commandMapHeld)
        ReleaseCommandMap();
    delete m_linkState;
    // Set to null so that the guards at the start of the link functions turn later calls away.
    m_linkState = nullptr;
}

// ---- version check ---------------------------------------------------------------------

bool PellorIMemAPI::linkVersionCheckBegin()
{
    if (!m_linkState || !m_linkState->version)
        return false;
    // The mark is cleared before the check begins, so an answer to an earlier check is not taken
    // for this one. linkCompatibilityAnswer sets it again.
    m_linkState->version->SetReceived(false);
    return true;
}

void PellorIMemAPI::linkVersionTimerStart()
{
    if (!m_linkState || !m_linkState->version)
        return;
    MemVersionInfo* v = m_linkState->version;
    // The check must start in the thread the version object was moved to. From elsewhere it is
    // queued with that object as context, so the call is dropped if the object is deleted first.
    if (OnGui())
        v->StartCheck();
    else
        QMetaObject::invokeMethod(
            v, [v] { v->StartCheck(); }, Qt::QueuedConnection);
}

void PellorIMemAPI::linkVersionReply(int unit, const char* text8)
{
    // Eight bytes are read whatever they hold, so the text needs no terminating zero but must be
    // at least eight bytes long.
    if (m_linkState && m_linkState->firm && text8)
        m_linkState->firm->SetVersionText(unit, QString::fromLatin1(text8, 8));
}

void PellorIMemAPI::linkCompatibilityAnswer(quint32 answer)
{
    if (!m_linkState || !m_linkState->version)
        return;
    m_linkState->version->SetReceived(true);
    m_linkState->version->SetAnswer(answer);
}

// ---- incoming library commands -------------------------------------------------------------

void PellorIMemAPI::linkIncomingCommand(const quint8* s, int length)
{
    if (!m_linkState || !m_model)
        return;
    // The target lives on the stack for this one dispatch, so nothing called from it may keep its
    // address.
    TLinkCommandTarget target(this);
    DispatchLibCommand(&target, s, length);
}

// ---- library events ------------------------------------------------------------------------

namespace {

// The handler that awaits a command's reply.
enum class TReplyKind { kEdit, kStoreRecall, kAttribute };

// Sends a command message; with a reply id, through a handler that waits for it.
// Every command leaves from the queue's thread, so the model mutex (which is
// also the library info objects' mutex) is never held while an answer is
// awaited. The info objects themselves stay: windows keep them until the
// memory interface goes away.
void QueueCommand(TLinkState* s, TSysExBytes msg, const char* replyId = nullptr, const char* dataTypeId = nullptr,
                  short entry = 0, TReplyKind kind = TReplyKind::kEdit)
{
    // A builder that produced no bytes leaves nothing to send, and the command is dropped here for
    // all callers.
    if (msg.empty())
        return;
    // The message is copied into the job, but the two id strings are captured as pointers and read
    // later on the queue's thread. They must outlive the call: literals and the block table's ids
    // do, a local buffer would not.
    s->commands.Post([s, msg, replyId, dataTypeId, entry, kind] {
        if (!replyId) {
            s->link.sendMIDI(msg.data(), int(msg.size()));
            return;
        }
        // The limit applies to commands that await a reply. A longer one is dropped unsent, while
        // a message without a reply id has left above at any length.
        if (int(msg.size()) > kMaxHandledMessage)
            return;
        std::unique_ptr<TLinkResponseHandler> h;
        if (kind == TReplyKind::kStoreRecall)
            h = std::make_unique<TLibStoreRecallResponseHandler>(dataTypeId, entry, replyId);
        else if (kind == TReplyKind::kAttribute)
            h = std::make_unique<TLibAttrResponseHandler>(dataTypeId, entry, replyId, ElemIdx::kBackupLibraryAttribute,
                                                          0, 0);
        else
            h = std::make_unique<TLibEditResponseHandler>(dataTypeId, entry, replyId);
        // Blocks the queue's thread until the reply arrives or ten seconds pass, so commands
        // behind it wait as long. The handler belongs to this job and is deleted after the wait.
        // The result is not used, so a timeout simply lets the queue go on.
        s->link.waitReply(h.get(), msg.data(), int(msg.size()), 10000);
    });
}

// "LibAtrbt" with the value an entry stores for one element parameter; false
// when the value cannot be read or sent.
bool QueueEntryValue(PellorIMemAPI* m, TLinkState* s, int library, int entry, int element, int parameter, int instance)
{
    const TDataBlockRec* row = FindBlockByNumber(library);
    CLibraryBase* lib = LibraryOf(m->model(), library);
    // Needs both a block row, for the message's type id, and a library object, for the value. A
    // negative entry names no stored entry.
    if (!row || !lib || library >= 11 || entry < 0)
        return false;
    int32_t value = 0;
    if (lib->EntryParamValue(uint32_t(entry), uint32_t(element), uint32_t(instance), uint32_t(parameter), &value) != 0)
        return false;
    TSysExBytes msg;
    if (BuildLibAttribute(msg, s->link.deviceNumber(), row->id, entry, element, parameter, instance, uint32_t(value)))
        return false;
    // The console's reply is awaited for one case, parameter 0 of the library attribute element.
    // For the others the reply id is null, and QueueCommand sends and goes on.
    bool answered = element == ElemIdx::kBackupLibraryAttribute && parameter == 0;
    QueueCommand(s, msg, answered ? "RLibAtrb" : nullptr, row->id, short(entry), TReplyKind::kAttribute);
    return true;
}

// One library event as its handler sees it (under the model mutex).
struct TLibEvent {
    PellorIMemAPI* m;
    TLinkState* s;
    // A reference to the notifier's record, valid while the handler runs. Anything a queued
    // command needs later must be copied out of it.
    const MemAPINotifyRec& r;
    int library;
    int entry;
    bool toConsole; // the event mask holds the console bit
    uint8_t device;
    const TDataBlockRec* row; // the library's data-block row, null when it has none
};

void AttrChanged(const TLibEvent& ev) { PostAttrChanged(ev.m->documentObj(), ev.library, ev.entry, 0); }

void MarkModified(const TLibEvent& ev)
{
    if (PellorIMemAPIQObject* doc = ev.m->documentObj())
        doc->markModified(true);
}

// The effect rack of the channel field shows its recalled effect type again.
void RefreshRack(const TLibEvent& ev)
{
    ev.m->alertAddress(ElemIdx::kEffect, ParamIdx::kEffectType, short(ev.r.channel));
}

// The entry's values of one attribute element, parameters 0..params-1 of
// instances 0..instances-1; stops at the first one that fails.
void QueueAttributeValues(const TLibEvent& ev, int element, int params, int instances)
{
    // Instances run inside parameters. The scene date, with 1 parameter and 6 instances, is sent
    // as (0,0) to (0,5), and the scene title, with 8 parameters and 1 instance, as (0,0) to (7,0).
    for (int p = 0; p < params; ++p)
        for (int i = 0; i < instances; ++i)
            if (!QueueEntryValue(ev.m, ev.s, ev.library, ev.entry, element, p, i))
                return;
}

// Events that repeat attribute values of an entry at the console.
struct TAttributeEventRow {
    MemAPIEvent event;
    int element;
    int params;
    int instances;
};

// A row takes effect only if its event also leads to OnAttributeEvent in kLibEventHandlers, so a
// new attribute event needs an entry in both tables.
const TAttributeEventRow kAttributeEvents[] = {
    {kEventLibTitle, ElemIdx::kBackupLibraryTitle, 4, 1},
    {kEventLibProtect, ElemIdx::kBackupLibraryAttribute, 1, 1},
    {kEventSceneInPatchLink, ElemIdx::kSceneInPatchLink, 2, 1},
    {kEventSceneOutPatchLink, ElemIdx::kSceneOutPatchLink, 2, 1},
    {kEventSceneHALink, ElemIdx::kSceneHALink, 2, 1},
    {kEventSceneTitle, ElemIdx::kBackupLibraryTitle, 8, 1},
    {kEventSceneDateTime, ElemIdx::kSceneDateTime, 1, 6},
    {kEventSceneRemoteTransport, ElemIdx::kSceneRemoteTransport, 2, 1},
    {kEventSceneFocusMaster, ElemIdx::kSceneFocusRecallMaster, 2, 1},
};

void OnAttributeEvent(const TLibEvent& ev)
{
    // Without the console bit nothing is sent, but the document is still told of the change below.
    if (ev.toConsole)
        for (const TAttributeEventRow& row : kAttributeEvents)
            if (row.event == ev.r.event)
                QueueAttributeValues(ev, row.element, row.params, row.instances);
    AttrChanged(ev);
}

// Library states (parameters of kBackupLibrary at a channel) that a store or
// a recall set reach their observers (the last scene on the Master strip, its
// edit lamp): a store usually keeps the last entry's number (a write of the
// same value changes no flag), and a recall sets them while the model's
// notifications are muted. They are marked changed for every client but the
// console, which the store or recall command tells itself, and alerted.
void NoteLibraryStates(PellorIMemAPI* m, short channel, std::initializer_list<short> states)
{
    if (CElement* backup = m->elementAt(ElemIdx::kBackupLibrary)) {
        // All flags are set before the first alert, so an observer woken for one state finds the
        // others marked as well. SetChanged takes the channel before the parameter, alertAddress
        // the parameter before the channel.
        for (const short state : states)
            backup->SetChanged(uint32_t(channel), uint32_t(state), kFromConsole);
        m->noteChangedElement(ElemIdx::kBackupLibrary);
    }
    for (const short state : states)
        m->alertAddress(ElemIdx::kBackupLibrary, state, channel);
}

// A store sends "LibStr__" (scenes first send their date and time) and marks
// the last stored entry changed.
void OnStore(const TLibEvent& ev)
{
    PellorIMemAPI* m = ev.m;
    // The six date and time values are sent from here, and the store command is queued after them.
    // In the other order the console could store the scene with the old date.
    if (ev.toConsole && ev.row) {
        if (ev.library == 0)
            for (short c = 0; c < 6; ++c)
                m->MAPI_sendParamChange(
                    ElemIdx::kSceneDateTime, ParamIdx::kDateTime, c,
                    quint32(m->MAPI_getValue(ElemIdx::kSceneDateTime, ParamIdx::kDateTime, c, 0, nullptr)));
        TSysExBytes msg;
        // The record's parameter and channel fields hold the sub-block and the index that were
        // stored. LibItemFor turns them into the item number that the message carries.
        BuildLibStoreRecall(msg, ev.device, "LibStr__", ev.row->id, ev.entry,
                            LibItemFor(ev.library, int(ev.r.parameter), int(ev.r.channel)));
        QueueCommand(ev.s, msg, "RLibStr_", ev.row->id, short(ev.entry), TReplyKind::kStoreRecall);
    }
    // The last stored entry, at the scenes' channel.
    AttrChanged(ev);
    NoteLibraryStates(m, 0, {kLibLast});
    MarkModified(ev);
    m->MAPI_flushUndoBuffers();
}

void OnRecall(const TLibEvent& ev)
{
    if (ev.toConsole && ev.row) {
        TSysExBytes msg;
        BuildLibStoreRecall(msg, ev.device, "LibRcl__", ev.row->id, ev.entry,
                            LibItemFor(ev.library, int(ev.r.parameter), int(ev.r.channel)));
        // No reply id is given, so a recall is sent without waiting for the console, whereas a
        // store waits for "RLibStr_".
        QueueCommand(ev.s, msg);
    }
    if (ev.library == 9)
        RefreshRack(ev);
    // The last argument selects the libRecalled signal instead of libAttrChanged, and the real
    // channel goes with it.
    PostAttrChanged(ev.m->documentObj(), ev.library, ev.entry, int(ev.r.channel), true);
    // A recall marks the states at the channel that equals the library number, while a store uses
    // channel 0 for every library.
    NoteLibraryStates(ev.m, short(ev.library), {kLibNow, kLibLast, kLibEditFlag, kLibEditTitleFlag});
    MarkModified(ev);
    ev.m->MAPI_flushUndoBuffers();
}

// An entry written locally with mask bit 11 waits in the upload set.
void OnEntryWritten(const TLibEvent& ev)
{
    // Without this bit the entry is not put in the upload set and the document is not marked
    // modified, but listeners still hear of the change.
    if (ev.r.mask & 0x800) {
        ev.s->Mark(true, ev.library, ev.entry);
        MarkModified(ev);
    }
    AttrChanged(ev);
}

void OnClear(const TLibEvent& ev)
{
    if (ev.toConsole && ev.row) {
        TSysExBytes msg;
        // Edit code 2 is the clear, and code 0 in OnCopy the copy. Both clear events come here,
        // and each record names one entry.
        BuildLibEdit(msg, ev.device, 2, ev.entry, 0, 0, ev.row->id);
        QueueCommand(ev.s, msg, "RLibClr_", ev.row->id, short(ev.entry));
    }
    AttrChanged(ev);
}

// An undone store or recall is repeated at the console.
void OnUndoState(const TLibEvent& ev)
{
    // The channel field tells what was undone, 1 or 2, and goes into the message unchanged. Other
    // values, or a parameter of 0, send nothing, but the document is still told and marked
    // modified.
    if (ev.toConsole && ev.row && ev.r.parameter != 0 && (ev.r.channel == 1 || ev.r.channel == 2)) {
        TSysExBytes msg;
        BuildLibUndo(msg, ev.device, int(ev.r.channel), ev.row->id);
        QueueCommand(ev.s, msg);
    }
    AttrChanged(ev);
    MarkModified(ev);
}

void OnCopy(const TLibEvent& ev)
{
    if (ev.toConsole && ev.row) {
        TSysExBytes msg;
        BuildLibEdit(msg, ev.device, 0, ev.entry, 0, 0, ev.row->id);
        // A copy changes nothing that is waited for here, so it is sent without a reply id.
        QueueCommand(ev.s, msg);
    }
    AttrChanged(ev);
}

// The scene's MIDI messages up to the count in the parameter field, then its MIDI transmit switch.
void OnSceneMIDI(const TLibEvent& ev)
{
    if (ev.toConsole) {
        // The count is inclusive: a parameter of 3 sends messages 0 to 3, four in all, and at most
        // 128 are sent. A value that fails ends the loop, but the transmit switch after it is
        // still tried.
        for (int i = 0; i <= int(ev.r.parameter) && i < 128; ++i)
            if (!QueueEntryValue(ev.m, ev.s, ev.library, ev.entry, ElemIdx::kSceneMIDIMessage, 0, i))
                break;
        QueueEntryValue(ev.m, ev.s, ev.library, ev.entry, ElemIdx::kSceneMIDITx, 0, 0);
    }
    AttrChanged(ev);
}

void OnSceneGPIOut(const TLibEvent& ev)
{
    // The record's channel names the one output that changed, so a single value is sent, not the
    // whole set.
    if (ev.toConsole)
        QueueEntryValue(ev.m, ev.s, ev.library, ev.entry, ElemIdx::kSceneGPIOut, 0, int(ev.r.channel));
    AttrChanged(ev);
}

// A pair made or broken: "ChlPirCp" with both channels counted from the pair
// element's channel base.
void OnPairChange(const TLibEvent& ev)
{
    if (!ev.toConsole)
        return;
    // For pair events the value field holds the pair element, so the library and row that
    // linkLibraryEvent derived from it mean nothing here.
    const uint32_t pairElement = ev.r.value;
    // The base moves both channels into the console's common numbering. Mix channels 2 and 3 are
    // sent as 258 and 259, matrix channels 0 and 1 as 512 and 513. Any other element gives -1 and
    // is left out.
    const int base = pairElement == ElemIdx::kInputPair    ? 0
                     : pairElement == ElemIdx::kMixPair    ? 256
                     : pairElement == ElemIdx::kMatrixPair ? 512
                                                           : -1;
    if (base < 0)
        return;
    // A broken pair has one id. For a new pair, a nonzero channel field selects "PAIRONRS" and
    // zero "PAIRONCP".
    const char* id = ev.r.event == kEventPairBroken ? "PAIROFF_" : (ev.r.channel ? "PAIRONRS" : "PAIRONCP");
    TSysExBytes msg;
    BuildChannelPair(msg, ev.device, int(ev.r.element) + base, int(ev.r.parameter) + base, id);
    QueueCommand(ev.s, msg);
}

// Data written into a library's current block: the current effect rack shows it.
void OnDataChanged(const TLibEvent& ev)
{
    // Other racks are not refreshed, but the document counts as modified whichever library's data
    // changed.
    if (ev.library == 9 && int(ev.r.channel) == ev.m->MAPI_currentEffectRack(nullptr))
        RefreshRack(ev);
    MarkModified(ev);
}

// An entry's parameter written: (value, element, parameter, channel) after the entry.
void OnEntryParam(const TLibEvent& ev)
{
    // The channel field carries the element here, extra1 the parameter and extra2 the instance.
    if (ev.toConsole)
        QueueEntryValue(ev.m, ev.s, ev.library, ev.entry, int(ev.r.channel), int(ev.r.extra1), int(ev.r.extra2));
    AttrChanged(ev);
}

using TLibEventHandler = void (*)(const TLibEvent&);

struct TLibEventRow {
    MemAPIEvent event;
    TLibEventHandler handler;
};

// Other events are ignored.
const TLibEventRow kLibEventHandlers[] = {
    {kEventLibStore, OnStore},
    {kEventLibRecall, OnRecall},
    {kEventLibEntryWritten, OnEntryWritten},
    {kEventLibClear, OnClear},
    {kEventLibClearEntries, OnClear},
    {kEventLibUndoState, OnUndoState},
    {kEventLibTitle, OnAttributeEvent},
    {kEventLibProtect, OnAttributeEvent},
    {kEventLibCopy, OnCopy},
    {kEventSceneInPatchLink, OnAttributeEvent},
    {kEventSceneOutPatchLink, OnAttributeEvent},
    {kEventSceneHALink, OnAttributeEvent},
    {kEventSceneTitle, OnAttributeEvent},
    {kEventSceneMIDI, OnSceneMIDI},
    {kEventSceneDateTime, OnAttributeEvent},
    {kEventSceneGPIOut, OnSceneGPIOut},
    {kEventSceneRemoteTransport, OnAttributeEvent},
    {kEventSceneFocusMaster, OnAttributeEvent},
    {kEventPairMade, OnPairChange},
    {kEventPairBroken, OnPairChange},
    {kEventLibDataChanged, OnDataChanged},
    {kEventLibEntryParam, OnEntryParam},
};

// The handler row of an event, looked up by its code: the callback sees
// every event the model sends (several for each stored value).
const TLibEventRow* LibEventRow(uint32_t event)
{
    // Built once, at the first call; the language guarantees that this is done by a single thread.
    // The highest index is kEventChannelCopy: a row with a larger code would not be entered, and
    // of two rows with the same code the first counts.
    static const std::array<const TLibEventRow*, kEventChannelCopy + 1> table = [] {
        std::array<const TLibEventRow*, kEventChannelCopy + 1> t {};
        for (const TLibEventRow& r : kLibEventHandlers)
            if (uint32_t(r.event) < t.size() && !t[r.event])
                t[r.event] = &r;
        return t;
    }();
    // Codes beyond the table and codes without a row both give null, which the caller takes as an
    // event to ignore.
    return event < table.size() ? table[event] : nullptr;
}

} // namespace

void PellorIMemAPI::linkLibraryEvent(MemAPINotifyRec* record)
{
    if (!record || !m_linkState || !m_model)
        return;
    // Most events the model sends (every stored value, every raised flag)
    // are none of the library's: they leave before anything is looked up.
    const TLibEventRow* row = LibEventRow(record->event);
    if (!row)
        return;
    // The lock covers the whole handler, so handlers must not wait for the console; they queue
    // commands instead.
    QMutexLocker lock(&modelMutex());
    const int library = int(record->value);
    // Filled by position, so the order must match the fields of TLibEvent. The library comes from
    // the record's value and the entry from its element: value 3 and element 12 mean entry 12 of
    // library 3.
    const TLibEvent ev {this,
                        m_linkState,
                        *record,
                        library,
                        int(record->element),
                        (record->mask & MAPI_CONSOLE_CLIENT) != 0,
                        deviceNumber(),
                        FindBlockByNumber(library)};
    row->handler(ev);
}

// ---- document object slots of the library side ------------------------------------------------

void PellorIMemAPIQObject::doModelNameChange(int)
{
    PellorIMemAPI* model = owner();
    if (!model)
        return;
    const int selected = model->MAPI_getValue(ElemIdx::kBackupKeySelect, ParamIdx::kKeySelectSelCh, 0, 0, nullptr);
    model->MAPI_setValue(ElemIdx::kBackupKeySelect, ParamIdx::kKeySelectSelCh, 0, selected, MAPI_ALL_CLIENTS, 1);
    // The model is saved in the preferences before the windows are closed and reopened.
    if (IPrefsQuery* prefs = model->MAPI_prefs())
        prefs->SetPref(kPrefConsoleModel, model->MAPI_consoleModel(nullptr));
    doUpdateModel();
}

void PellorIMemAPIQObject::doUpdateModel()
{
    PellorIMemAPI* model = owner();
    if (!model || !model->MAPI_workspace(nullptr))
        return;
    // Windows may be touched only on the GUI thread. From another thread the call queues itself
    // there, and all checks run again when it arrives.
    if (!OnGui()) {
        QMetaObject::invokeMethod(this, &PellorIMemAPIQObject::doUpdateModel, Qt::QueuedConnection);
        return;
    }
    // Closing windows under an open modal dialog is put off by half a second. The cast comes first
    // because activeModalWidget belongs to QApplication, and the program may run with a plain
    // QCoreApplication.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget()) {
        QTimer::singleShot(500, this, [this] {
            if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !QApplication::activeModalWidget())
                doUpdateModel();
        });
        return;
    }
    IClientServices* cs = model->MAPI_cs();
    if (!cs || !inService())
        return;
    // An editor file being loaded changes the model on its way; the windows
    // it brings are made once it is loaded, for the model it holds.
    if (m_loadingEditorFile)
        return;
    // Closing the editors runs events, among them a shutdown that releases
    // the model and deletes the services: hold the model until the reopening
    // is done, and reopen only while the services are still there.
    QPointer<QObject> services(dynamic_cast<QObject*>(cs));
    // If the services are no QObject, the guarded pointer is null from the start and cannot tell
    // anything. The flag separates that case from services that were deleted in the meantime.
    const bool watched = !services.isNull();
    model->AddRef();
    model->MAPI_setIgnoreIntermediateChanges(true);
    cs->CloseEditor(nullptr);
    if (inService() && (!watched || services) && model->MAPI_cs() == cs)
        cs->ReopenSavedEditors(false);
    // The setting is taken back on every path, also when the editors were not reopened.
    model->MAPI_setIgnoreIntermediateChanges(false);
    // This may give up the last reference, so the model must not be used after it.
    model->Release();
}

void PellorIMemAPIQObject::startSelectiveBulkReception()
{
    PellorIMemAPI* model = owner();
    if (!model)
        return;
    TLinkState* s = model->linkState();
    if (!s)
        return;
    bool upload = false;
    TSyncSelection set;
    {
        QMutexLocker lock(&model->modelMutex());
        // One synchronisation runs at a time. The sets stay as they are, and the timer tries again
        // in 1.5 seconds.
        if (s->sync.Running()) {
            s->selectiveTimer->start(1500);
            return;
        }
        // One run has one direction, so reception goes first. If uploads wait as well, the timer
        // is started again and they follow in a later round.
        if (!s->receiveSet.isEmpty()) {
            set = s->receiveSet;
            s->receiveSet.clear();
            if (!s->uploadSet.isEmpty())
                s->selectiveTimer->start(1500);
        } else if (!s->uploadSet.isEmpty()) {
            set = s->uploadSet;
            s->uploadSet.clear();
            upload = true;
        }
    }
    IClientServices* cs = model->MAPI_cs();
    if (set.isEmpty() || !model->isConnected() || !cs)
        return;
    unsigned token;
    {
        QMutexLocker lock(&model->modelMutex());
        token = s->nextToken++;
        // Token 0 is skipped when the counter stands there, because MAPI_synchronize reads items
        // of 0 as no selection.
        if (token == 0)
            token = s->nextToken++;
        s->selections.insert(token, set);
    }
    QWidget* window = nullptr;
    if (cs->OpenEditor(kMasterEditorGuid, 3, &window, nullptr, 0) != 0 || !window)
        return;
    // The window hands the token back to MAPI_synchronize as its item set.
    window->setProperty("recall_selective", token);
    // Both properties must be set before Execute, which is what starts the window's work.
    window->setProperty("recall_upload", upload);
    if (auto* ext = dynamic_cast<IEditorExtensions_qarn3*>(window))
        ext->Execute();
}
