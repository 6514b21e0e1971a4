#include "console/memapi/mem_imemapi.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutexLocker>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cstring>

#include "console/memapi/mem_link_memapi.h"
#include "console/memapi/mem_name_lookup.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/memapi/mem_qobject.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "platform/sdk/prefs_query.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/mem_task.h"

namespace {
// Longest time between two full sweeps of the pending-change pass.

} // namespace

// ---- construction and set-up ----

PellorIMemAPI::PellorIMemAPI(IUnknown* outer, const CFUUIDBytes* factoryId, bool registerInstance) : m_outer(outer)
{
    if (registerInstance && factoryId) {
        // There is no platform plug-in instance count on this system; the identifier
        // is kept so that the registration and its removal stay paired.
        m_registered = true;
        m_factoryId = *factoryId;
    }
    setUp();
}

PellorIMemAPI::~PellorIMemAPI() = default;

void PellorIMemAPI::setUp()
{
    // The shared name lookup.
    MemNameLookup::acquire();
    m_refreshPending.storeRelaxed(0);
    m_sendCounter.storeRelaxed(0);
    m_errorTexts = nullptr;
    initialize();
    // Members start null.
    // The document object, then the console link's own objects.
    m_document = new PellorIMemAPIQObject(this);
    setDocumentObject(m_document);
    linkSetUp();
    // The model.
    rebuildModel(true);
    // A port may be associated; the console is not yet known to answer.
    MAPI_setOnline(1);
    // The notifiers.
    createNotifiers();
}

void PellorIMemAPI::createNotifiers()
{
    MAPI_fsNotifier(nullptr);
    if (!m_modelNameNotifier && m_model && m_document) {
        m_modelNameNotifier =
            CSimpleNotifier_qarn3::Create(*this, m_document, QStringLiteral("00kBackupModelName/kModelName2"), 0,
                                          SLOT(doModelNameChange(int)), nullptr, nullptr);
    }
}

void PellorIMemAPI::deleteNotifiers()
{
    delete m_fsNotifier;
    m_fsNotifier = nullptr;
    delete m_modelNameNotifier;
    m_modelNameNotifier = nullptr;
}

CElement* PellorIMemAPI::elementAt(short element) const
{
    if (!m_model || element < 0)
        return nullptr;
    return m_model->Element(uint32_t(element));
}

// ---- model (re)build and teardown ----

void PellorIMemAPI::rebuildModel(bool build)
{
    // Pending events are processed once (user input excluded).
    if (onGuiThread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The notification task ends before the model mutex is taken: a pass
    // of the task waits for that mutex, so waiting for the task while holding it
    // would stall for the whole timeout.
    stopTask(10000);
    // A running synchronisation is stopped and joined before the model mutex
    // is taken: its thread may be waiting for that mutex.
    if (m_linkState)
        m_linkState->sync.StopAndJoin();
    QMutexLocker lock(&modelMutex());
    // The console link's objects: synchronisation task, selective
    // reception, library info objects.
    linkBeforeModelTeardown();
    m_intSettings.clear();
    m_textSettings.clear();
    // The device number from preference 0.
    quint8 device = 0;
    if (IPrefsQuery* prefs = MAPI_prefs())
        device = quint8(prefs->GetPref(0).toInt() & 0x0F);
    setDeviceNumber(device);
    MAPI_flushUndoBuffers();
    // The model and its description copy.
    m_meterObserverCache = nullptr;
    m_timeCodeObserverCache = nullptr;
    delete m_model;
    m_model = nullptr;
    for (auto& p : m_descriptionCopy)
        p = nullptr;
    m_refreshPending.storeRelaxed(0);
    deleteNotifiers();
    // A new model from the built-in description.
    if (build) {
        const MixerMemoryDescRec& desc = CMixerMemory::BuiltInDescription();
        for (int i = 0; i < 16; ++i)
            m_descriptionCopy[i] = desc.table[i];
        MixerMemoryDescRec copy;
        for (int i = 0; i < 16; ++i)
            copy.table[i] = m_descriptionCopy[i];
        m_model = new PellorCMixerMemory(this, copy);
        if (!m_model->Built()) {
            delete m_model;
            m_model = nullptr;
        }
    }
    // No pending console or alert changes after a build.
    m_dirtyOverflow.store(true); // the next pass sweeps the new model
    if (m_model) {
        linkAfterModelBuild();
        for (int e = int(m_model->ElementCount()) - 1; e >= 0; --e) {
            if (CElement* el = m_model->Element(uint32_t(e)))
                el->ClearAllChanges(MAPI_CONSOLE_CLIENT | MAPI_ALERT_CLIENT);
        }
        createNotifiers();
    }
}

void PellorIMemAPI::finalTeardown()
{
    // The notification task.
    stopTask(10000);
    // The console link's objects (synchronisation task, version objects,
    // user key file, meter observer).
    linkFinalTeardown();
    deleteNotifiers();
    MAPI_flushUndoBuffers();
    // The model.
    {
        QMutexLocker lock(&modelMutex());
        MAPI_closingDown(true);
        rebuildModel(false);
    }
    // The document object: shut down (and deleted) on its own thread.
    if (m_document) {
        PellorIMemAPIQObject* doc = m_document;
        doc->detachOwner(); // late posted events find no interface
        m_document = nullptr;
        setDocumentObject(nullptr);
        if (QCoreApplication::instance() == nullptr || doc->thread() == QThread::currentThread()) {
            doc->shutDown();
            delete doc;
        } else {
            QMetaObject::invokeMethod(
                doc,
                [doc]() {
                    doc->shutDown();
                    doc->deleteLater();
                },
                Qt::QueuedConnection);
        }
    }
    terminate();
    MemNameLookup::release();
    delete m_errorTexts;
    m_errorTexts = nullptr;
    for (QBuffer* b : m_undoList)
        delete b;
    for (QBuffer* b : m_redoList)
        delete b;
    m_undoList.clear();
    m_redoList.clear();
}

// ---- IUnknown ----

HRESULT PellorIMemAPI::QueryInterface(REFIID iid, void** out)
{
    if (m_outer)
        return m_outer->QueryInterface(iid, out);
    if (!out)
        return E_NOINTERFACE;
    if (iid == IUnknownUUID || iid == IMemAPI_IID) {
        AddRef();
        *out = static_cast<IMemAPI*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG PellorIMemAPI::AddRef()
{
    if (m_outer)
        return m_outer->AddRef();
    return ULONG(m_refCount.fetchAndAddOrdered(1) + 1);
}

ULONG PellorIMemAPI::Release()
{
    if (m_outer)
        return m_outer->Release();
    const int count = m_refCount.fetchAndAddOrdered(-1) - 1;
    if (count == 0) {
        finalTeardown();
        m_registered = false;
        delete this;
    }
    return ULONG(count < 0 ? 0 : count);
}

// ---- error texts ----

void PellorIMemAPI::buildErrorTexts()
{
    static const struct {
        long code;
        const char* text;
    } kTexts[] = {
        {-1, "Parameter out of range error."},
        {-2, "Checksum error."},
        {-3, "Not available error."},
        {-4, "Same parameter error."},
        {-5, "Read only error."},
        {-6, "Data size error."},
        {-7, "Different Kinds of Data!"},
        {-8, "Cancel error."},
        {-9, "Version error."},
        {-10, "Edit flag error."},
        {-11, "Protected error."},
        {-12, "Effect not available error."},
        {-13, "Effect not installed error."},
        {-14, "Effect disappeared error."},
        {-15, "Not enough memory error."},
        {-16, "Not enough buffer error."},
        {-17, "Farmat error."},
        {-18, "Parameter locked error."},
        {-19, "Processed by exception error."},
        {-20, "Replaced same time error."},
        {-21, "Event number overflow error."},
        {-22, "Redirect to another CPU error."},
        {long(E_POINTER), "NULL pointer error."},
        {9, "Invalid data length error."},
        {1413, "Invalid index error."},
        {23, "Checksum error."},
        {long(E_FAIL), "Failure error."},
        {kResultTimeout, "Timeout error."},
        {-666, "Initializaton (power up) sequence."},
        {-665, "Data load operation from external source."},
        {-664, "Admin password error."},
    };
    m_errorTexts = new QMap<long, QString>;
    for (const auto& t : kTexts)
        m_errorTexts->insert(t.code, QString::fromLatin1(t.text));
}

HRESULT PellorIMemAPI::MAPI_translateErrorCode(long code, QString* text)
{
    if (!text)
        return E_FAIL;
    QMutexLocker lock(&modelMutex());
    if (!m_errorTexts)
        buildErrorTexts();
    // Codes are 32-bit: 0x80000008 passed as a positive long means the same code.
    const long key = long(qint32(quint32(code)));
    const QString message = m_errorTexts->value(key, QStringLiteral("unknown error"));
    *text = QStringLiteral("%1 (%2)").arg(message).arg(key);
    return S_OK;
}

IMemAPIxtnd* PellorIMemAPI::MAPI_xtnd(int* err)
{
    if (err)
        *err = S_OK;
    return this;
}

int PellorIMemAPI::MAPI_constant84(int* err)
{
    if (err)
        *err = S_OK;
    return 84;
}

// ---- window controls ----

HRESULT PellorIMemAPI::MAPI_registerWindowControl(const QString& id, const QUuid& classId, int kind, quint16 key)
{
    if (id.size() != 8)
        return E_FAIL;
    QMutexLocker lock(&modelMutex());
    m_windowControls.insert(id + QStringLiteral(";%1").arg(key), qMakePair(classId, kind));
    return S_OK;
}

HRESULT PellorIMemAPI::MAPI_sendWindowControl(const QString&, quint16) { return E_NOTIMPL; }

bool PellorIMemAPI::windowControl(const QString& id, quint16 key, QUuid* classId, int* kind)
{
    QMutexLocker lock(&modelMutex());
    auto it = m_windowControls.constFind(id + QStringLiteral(";%1").arg(key));
    if (it == m_windowControls.constEnd())
        return false;
    if (classId)
        *classId = it->first;
    if (kind)
        *kind = it->second;
    return true;
}

// ---- the pending-change walk over the element's storage ----

namespace {
// Walks the raised bits of arrays 1..10 selected by the mask (one bit per
// instance and parameter: instance * N + parameter) and clears them.
void collectElement(CElement* el, short element, unsigned mask, QVector<StdIMemAPI_qarn3::TChange>& out);
} // namespace

void PellorIMemAPI::collectChanges(short element, unsigned mask, QVector<TChange>& out)
{
    CElement* el = elementAt(element);
    if (el && el->KeepsArrays() && el->HasChanges(mask))
        collectElement(el, element, mask, out);
}

void PellorIMemAPI::noteChangedElement(uint32_t element)
{
    if (element < uint32_t(kDirtyWords) * 64u)
        m_dirtyElements[element >> 6].fetch_or(quint64(1) << (element & 63u), std::memory_order_relaxed);
    else
        m_dirtyOverflow.store(true, std::memory_order_relaxed);
}

void PellorIMemAPI::noteSilentChanges()
{
    m_dirtyOverflow.store(true, std::memory_order_relaxed);
    if (MemAPITask_qarn3* task = existingTask())
        task->alert();
}

void PellorIMemAPI::collectAllChanges(unsigned mask, QVector<TChange>& out)
{
    if (!m_model)
        return;
    CElement** elements = m_model->Elements();
    const uint32_t count = m_model->ElementCount();
    auto visit = [&](uint32_t e) {
        CElement* el = elements[e];
        if (!el)
            return;
        if ((el->ChangeSummary() & mask) && el->KeepsArrays())
            collectElement(el, short(e), mask, out);
        // Flags the pass did not take (the console's while offline) keep the
        // element in the hint.
        if (el->ChangeSummary() & (MAPI_CONSOLE_CLIENT | MAPI_ALERT_CLIENT))
            noteChangedElement(e);
    };
    // The hint of the change-flag events; after flags raised silently (the
    // model's notifications muted) every element is looked at.
    const bool sweep = m_dirtyOverflow.exchange(false, std::memory_order_relaxed) || !m_model->ChangeHints();
    quint64 hint[kDirtyWords];
    for (int w = 0; w < kDirtyWords; ++w)
        hint[w] = m_dirtyElements[w].exchange(0, std::memory_order_relaxed);
    if (sweep) {
        for (uint32_t e = 1; e < count; ++e)
            visit(e);
        return;
    }
    for (int w = 0; w < kDirtyWords; ++w) {
        for (quint64 bits = hint[w]; bits; bits &= bits - 1) {
            const uint32_t e = uint32_t(w) * 64u + uint32_t(__builtin_ctzll(bits));
            if (e >= 1 && e < count)
                visit(e);
        }
    }
}

namespace {
void collectElement(CElement* el, short element, unsigned mask, QVector<StdIMemAPI_qarn3::TChange>& out)
{
    const uint32_t params = el->ParamCount();
    const uint32_t total = el->Instances() * params;
    const uint32_t bytes = (total + 7) / 8;
    for (unsigned k = 1; k < 11; ++k) {
        const unsigned bit = 1u << k;
        if (!(mask & bit) || !(el->ChangeSummary() & bit))
            continue;
        const bool sendsValue = bit == MAPI_CONSOLE_CLIENT;
        const uint8_t* bits = el->ChangeArray(k);
        if (!bits)
            continue;
        // Eight flag bytes at a time; every raised flag is taken, so the
        // array is cleared as a whole at the end (the pass holds the model).
        for (uint32_t byte = 0; byte < bytes;) {
            if (byte + 8 <= bytes) {
                uint64_t word;
                std::memcpy(&word, bits + byte, sizeof word);
                if (!word) {
                    byte += 8;
                    continue;
                }
            }
            for (uint32_t end = std::min(byte + 8, bytes); byte < end; ++byte) {
                for (unsigned flags = bits[byte]; flags; flags &= flags - 1) {
                    const uint32_t i = byte * 8 + uint32_t(__builtin_ctz(flags));
                    if (i >= total)
                        break;
                    const uint32_t c = i / params, p = i % params;
                    // Only what goes to the console needs its value (read with
                    // its range check); an alert names just the address.
                    const int32_t value = sendsValue ? el->GetValue(c, p) : 0;
                    out.append(StdIMemAPI_qarn3::TChange {element, qint16(p), qint16(c), value, quint16(bit)});
                }
            }
        }
        el->ClearAllChanges(bit);
    }
}
} // namespace

void PellorIMemAPI::restoreChange(const TChange& change, unsigned mask)
{
    if (CElement* el = elementAt(change.element))
        el->SetChanged(uint32_t(change.channel), uint32_t(change.parameter), mask);
    noteChangedElement(uint32_t(change.element));
}
