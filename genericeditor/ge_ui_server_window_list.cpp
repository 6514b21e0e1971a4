// The window list: written to and read from a document, kept while the
// editor's page is taken down and shown again, and its windows reopened.
#include "genericeditor/ge_ui_server.h"
#include "platform/sdk/addon_interface.h"
#include "genericeditor/ge_input_output.h"
#include "genericeditor/ge_plugin.h"
#include "genericeditor/ge_prefs.h"
#include "genericeditor/ge_ui_server_helpers.h"
#include "platform/appserver/app_server.h"
#include "platform/appserver/marshall_event.h"
#include "platform/memapi/imemapi.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_plain_variant.h"

#include <QDataStream>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMutexLocker>

#include <cstdlib>

QList<QVariant> CUserInterfaceServer::collectWindowList()
{
    QList<QVariant> records;
    lockModel(true);
    if (m_workspace) {
        for (QMdiSubWindow* sub : m_workspace->subWindowList(QMdiArea::StackingOrder)) {
            QWidget* w = sub->widget();
            auto* ext = dynamic_cast<IEditorExtensions_qarn3*>(w);
            if (!ext || sub->isHidden())
                continue;
            IGenericEditorPluginInterface_qarn3* addOn = nullptr;
            if (ext->GetAddOn(&addOn) != S_OK || !addOn)
                continue;
            const int k = std::abs(m_windowKinds.value(w, 0));
            int hr = 0;
            EditorInfo* rec = addOn->GetEditorInfo(unsigned(k), &hr);
            if (!rec)
                continue;
            if (!(rec->flags & kEditorCommand) && k != 0) {
                if (EditorInfo* menuRec = addOn->GetMenuEditorInfo(unsigned(k), &hr)) {
                    const QString key = MakeWindowKey(k, menuRec->classId.toQUuid());
                    addOn->FreeEditorInfo(menuRec);
                    QVariant privateData;
                    ext->SavePrivateData(privateData);
                    records << QVariant(key) << QVariant(QRect(sub->pos(), w->size())) << privateData
                            << QVariant(uint(sub->windowState()));
                }
            }
            addOn->FreeEditorInfo(rec);
        }
    }
    lockModel(false);
    return records;
}

void CUserInterfaceServer::refreshWindowSnapshot()
{
    m_snapshotPending = false;
    {
        // A list that waits to be reopened is what a save writes until it
        // has been: the windows open meanwhile are only part of it.
        QMutexLocker locker(&m_snapshotMutex);
        if (m_listPending)
            return;
    }
    QList<QVariant> records = collectWindowList();
    QMutexLocker locker(&m_snapshotMutex);
    m_windowSnapshot.swap(records);
}

void CUserInterfaceServer::holdPendingList(bool pending)
{
    {
        QMutexLocker locker(&m_snapshotMutex);
        m_listPending = pending;
        if (pending)
            m_windowSnapshot = m_savedWindows;
    }
    if (!pending && NS_Utilities::mainThreadRunning())
        refreshWindowSnapshot();
}

void CUserInterfaceServer::scheduleWindowSnapshot()
{
    if (!NS_Utilities::mainThreadRunning()) {
        QMetaObject::invokeMethod(
            this, [this] { refreshWindowSnapshot(); }, Qt::QueuedConnection);
        return;
    }
    if (m_snapshotPending)
        return;
    m_snapshotPending = true;
    QMetaObject::invokeMethod(
        this, [this] { refreshWindowSnapshot(); }, Qt::QueuedConnection);
}

int CUserInterfaceServer::StreamEditorWindows(bool load, QDataStream& stream)
{
    if (!load) {
        // On the GUI thread the list is taken now; on another thread the GUI
        // thread's last copy is written, whole. While a list waits to be
        // reopened, or is being reopened, that list is written as it was
        // read: a session saved then (a quit right after the start) keeps
        // every window of the session it restores.
        if (NS_Utilities::mainThreadRunning())
            refreshWindowSnapshot();
        QList<QVariant> records;
        {
            QMutexLocker locker(&m_snapshotMutex);
            records = m_windowSnapshot;
        }
        for (const QVariant& v : std::as_const(records))
            stream << v;
        stream << QVariant() << QVariant();
        return 0;
    }

    if (m_reopening)
        return 0;
    QList<QVariant> collected;
    if (!ReadWindowList(stream, &collected))
        return E_FAIL; // a damaged list changes nothing: the windows stay as they were
    if (m_owner) {
        if (TInputOutput_qarn3* port = m_owner->Port(0)) {
            if (EditorIPrefsQuery* prefs = m_owner->Prefs()) {
                const QUuid ids[2] = {prefs->GetMIDIPortId(false), prefs->GetMIDIPortId(true)};
                port->selectPorts(ids, 0);
            }
        }
    }
    lockModel(true);
    m_savedWindows = collected;
    lockModel(false);
    holdPendingList(true);
    return 0;
}

bool CUserInterfaceServer::ReadWindowList(QDataStream& stream, QList<QVariant>* windows)
{
    // Four values per window (key, rectangle, private data, state), ended by
    // two null values. Every value must be whole, plain and of its kind.
    using NS_Utilities::readPlainVariant;
    for (;;) {
        QVariant key;
        if (!readPlainVariant(stream, &key))
            return false;
        if (!key.isValid() || key.isNull()) {
            QVariant second; // the terminator's second value; nothing after it is read
            return readPlainVariant(stream, &second);
        }
        QVariant rect, data, state;
        if (!readPlainVariant(stream, &rect) || !readPlainVariant(stream, &data) || !readPlainVariant(stream, &state) ||
            key.typeId() != QMetaType::QString || rect.typeId() != QMetaType::QRect || !state.canConvert<uint>())
            return false;
        *windows << key << rect << data << state;
    }
}

int CUserInterfaceServer::KeepEditorWindows()
{
    delete m_keptBuffer;
    m_keptBuffer = nullptr;
    if (m_reopening || !QCoreApplication::instance() || !m_owner || !m_owner->Model())
        return 0;
    lockModel(true);
    if (m_workspace) {
        m_keptBuffer = new QBuffer;
        m_keptBuffer->open(QIODevice::WriteOnly);
        QDataStream out(m_keptBuffer);
        out.setVersion(QDataStream::Qt_6_4);
        StreamEditorWindows(false, out);
        m_keptBuffer->close();
    }
    lockModel(false);
    return 0;
}

int CUserInterfaceServer::RestoreKeptEditorWindows()
{
    if (!NS_Utilities::mainThreadRunning())
        return 0;
    if (m_keptBuffer && !m_keptBuffer->buffer().isEmpty()) {
        m_keptBuffer->open(QIODevice::ReadOnly);
        QDataStream in(m_keptBuffer);
        in.setVersion(QDataStream::Qt_6_4);
        StreamEditorWindows(true, in);
        m_keptBuffer->close();
    }
    delete m_keptBuffer;
    m_keptBuffer = nullptr;
    ScheduleReopen(false);
    return 0;
}

namespace {
void reopenCallback(QObject* server)
{
    if (auto* s = qobject_cast<CUserInterfaceServer*>(server))
        s->UI_reopenSavedEditorWindows();
}
} // namespace

bool CUserInterfaceServer::ScheduleReopen(bool force)
{
    const bool wanted = (m_owner && m_owner->FirstStart()) || force;
    const int n = int(m_savedWindows.size());
    if (n == 0 && !wanted)
        return false;
    // The reopening under way (this request came from the events it runs)
    // takes the saved windows too: one reopening at a time.
    if (m_reopening && NS_Utilities::mainThreadRunning())
        return n != 0;
    const long before = InterlockedExchangeAdd(&m_reopenRequests, 1);
    if (before > 0 && !NS_Utilities::mainThreadRunning())
        return n != 0;
    if (NS_Utilities::mainThreadRunning())
        UI_reopenSavedEditorWindows();
    else
        QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher,
                                    new TMarshallEvent_qarn3(this, &reopenCallback));
    return n != 0;
}

bool CUserInterfaceServer::UI_reopenSavedEditorWindows()
{
    if (!NS_Utilities::mainThreadRunning())
        return false;
    QPointer<CUserInterfaceServer> guard(this);
    m_reopening = true;
    bool result = false;
    bool locked = false;
    IMemAPI* model = m_owner ? m_owner->Model() : nullptr;
    if (m_workspace) {
        CAppServer_qarn3::PrepareForBusyAction();
        // The windows flagged to open at start open once, at the first
        // reopening and only when it has no list: a later reopening (a new
        // document, the console's model changed) never brings back a start
        // window that the user closed.
        bool startWindows = m_owner && m_owner->FirstStart();
        if (m_owner)
            m_owner->ClearFirstStart();
        const int count = int(m_savedWindows.size());
        holdPendingList(true);
        if (model) {
            model->MAPI_lock(true);
            locked = true;
        }
        // Pending events run with the model lock released, so that the event
        // pusher is not held up for the whole reopen; false when the server
        // went away meanwhile (the host released the plug-in).
        auto processUnlocked = [&] {
            if (locked)
                model->MAPI_lock(false);
            processPendingEvents();
            if (!guard)
                return false;
            if (locked)
                model->MAPI_lock(true);
            return true;
        };
        // Windows that were closed while this reopening ran events (all
        // closed, to be opened again) join the saved windows: the loop goes
        // on until none is left.
        while (guard) {
            while (guard && m_savedWindows.size() >= 4) {
                const QString key = m_savedWindows.takeFirst().toString();
                QRect rect = m_savedWindows.takeFirst().toRect();
                const QVariant data = m_savedWindows.takeFirst();
                m_savedWindows.takeFirst(); // the window state is not applied
                if (rect.top() == rect.bottom() || rect.height() <= 0)
                    rect.setHeight(100);
                if (!processUnlocked())
                    return result;
                QPointer<QWidget> window = OpenEditorByKey(key, &rect, kEditorCloseOthers);
                if (!guard)
                    return result;
                if (window) {
                    if (auto* p = dynamic_cast<IPersistPrivateData_qarn3*>(window.data()))
                        p->LoadPrivateData(data);
                    if (!processUnlocked())
                        return result;
                    result = true;
                }
            }
            if (count == 0 && startWindows) {
                startWindows = false;
                OpenEditorByKey(QStringLiteral("0;") + QUuid().toString(), nullptr, 0);
                continue;
            }
            // The hidden windows go; the events that runs may close all
            // windows again.
            destroyHiddenWindows();
            if (!guard || m_savedWindows.size() < 4)
                break;
        }
        if (!guard)
            return result;
        m_savedWindows.clear();
        holdPendingList(false);
    }
    if (guard) {
        // The copy holds the reopened windows before a save on the host's
        // thread may write it.
        refreshWindowSnapshot();
        m_reopening = false;
        if (locked)
            model->MAPI_lock(false);
        m_reopenRequests = 0;
        if (m_owner)
            m_owner->NotifyAddOns(kHostNotifyWindowsReopened);
    }
    return result;
}
