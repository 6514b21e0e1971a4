/*
 * Answers the add-ons' requests about editor windows, menus and one another, from the owner's
 * descriptors and this object's own maps. An editor is found under a key made of its kind number
 * and class id. Closing everything first puts the open windows' records into the saved list, which
 * a later reopening works from. Descriptors are walked under the owner's mutex, while the saved
 * list is changed here under the model lock.
 */
#include "genericeditor/ge_ui_server.h"
#include "platform/sdk/addon_interface.h"
#include "genericeditor/ge_plugin.h"
#include "genericeditor/ge_ui_server_helpers.h"
#include "platform/memapi/imemapi.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_modal_observer.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMutexLocker>

#include <cstdlib>

CUserInterfaceServer::CUserInterfaceServer(CompIMPInitialise* owner)
    : QObject(nullptr), m_owner(owner), m_dialogObserver(new TModalDialogObserver_qarn3(this))
{
    setObjectName(QString());
}

CUserInterfaceServer::~CUserInterfaceServer()
{
    // The workspace is let go first, while the maps and the hidden parent still exist. The closing
    // frames are held by QPointer, so one that is already gone reads as null and its delete does
    // nothing.
    SetWorkspace(nullptr, nullptr);
    for (const QPointer<QWidget>& frame : std::as_const(m_closingFrames))
        delete frame.data();
    m_closingFrames.clear();
    delete m_keptBuffer;
    m_keptBuffer = nullptr;
    delete m_hiddenParent;
    m_hiddenParent = nullptr;
}

QString CUserInterfaceServer::MakeWindowKey(int number, const QUuid& classId)
{
    // The UUID's text has braces, so number 2 gives "2;{...}".
    return QStringLiteral("%1;%2").arg(number).arg(classId.toString());
}

void CUserInterfaceServer::lockModel(bool on)
{
    // Without an owner or a model this does nothing, so callers need no check of their own, but
    // each true needs its matching false.
    if (IMemAPI* m = m_owner ? m_owner->Model() : nullptr)
        m->MAPI_lock(on);
}

QWidget* CUserInterfaceServer::HiddenParent(bool create)
{
    // Widgets may only be made on the GUI thread, so elsewhere the result is null unless the
    // parent already exists.
    if (!m_hiddenParent && create && NS_Utilities::mainThreadRunning()) {
        m_hiddenParent = new QWidget(nullptr);
        m_hiddenParent->hide();
    }
    return m_hiddenParent;
}

// ---------------------------------------------------------------------------
// IClientServices

HRESULT CUserInterfaceServer::GetMainWindow(QWidget** out)
{
    if (!out)
        return E_FAIL;
    *out = m_workspace.data();
    return S_OK;
}

HRESULT CUserInterfaceServer::GetAddOnDirectory(IGenericEditorPluginInterface_qarn3* addOn, QString* out)
{
    if (!addOn || !m_owner)
        return E_FAIL;
    QMutexLocker lock(m_owner->Mutex());
    for (TAddOnDescriptor* d : m_owner->Descriptors()) {
        if (d->addOn == addOn) {
            // A null out is accepted: the result then only tells whether the add-on is known.
            if (out)
                *out = d->directory.absolutePath();
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CUserInterfaceServer::FindAddOn(const W_GUID_qarn3* classId, IGenericEditorPluginInterface_qarn3** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    if (!classId || !m_owner)
        return E_FAIL;
    QMutexLocker lock(m_owner->Mutex());
    for (TAddOnDescriptor* d : m_owner->Descriptors()) {
        if (d->classId == *classId) {
            *out = d->addOn;
            // The first descriptor with this class id ends the search, even when it holds no
            // add-on, which gives E_FAIL.
            return *out ? S_OK : E_FAIL;
        }
    }
    return E_FAIL;
}

HRESULT CUserInterfaceServer::FindEditor(const QUuid& classId, int number, QWidget** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    if (number <= 0)
        return E_FAIL;
    *out = qobject_cast<QWidget*>(m_createdEditors.value(MakeWindowKey(number, classId)));
    // An editor that is not open is no error: the result is S_OK with a null window, so callers
    // must test the pointer.
    return S_OK;
}

HRESULT CUserInterfaceServer::ReparentEditor(QWidget* editor, QWidget* parent, const QPoint& pos, bool show)
{
    if (!editor)
        return E_FAIL;
    // A window that moves into another (a page of a tab window) leaves the
    // workspace frame it was opened in: the empty frame goes, instead of
    // staying in the workspace's list for every window moved so.
    QMdiSubWindow* frame = subWindowOf(editor);
    // The frame is looked up before this call because the editor's parent changes here.
    editor->setParent(parent);
    if (frame && parent && parent != frame) {
        if (m_workspace)
            m_workspace->removeSubWindow(frame);
        frame->deleteLater();
    }
    editor->move(pos);
    // Changing the parent hides a widget even if it was visible, so without show the editor stays
    // hidden.
    if (show)
        editor->show();
    // The sign tells whether the editor has a parent: kind 3 is stored as -3 inside one and as 3
    // without. Taking the absolute value first keeps repeated calls from flipping it.
    const int k = std::abs(m_windowKinds.value(editor, 0));
    m_windowKinds[editor] = parent ? -k : k;
    return S_OK;
}

HRESULT CUserInterfaceServer::OpenEditor(const QUuid& classId, int number, QWidget** out, const QRect* rect, int show)
{
    if (!out || !m_owner)
        return E_FAIL;
    *out = nullptr;
    // Nothing is opened while the workspace is absent or hidden; out then stays null and the call
    // reports E_FAIL.
    if (m_workspace && m_workspace->isVisible())
        m_owner->OpenEditors(0, show != 0, classId, number, out, this, rect);
    return *out ? S_OK : E_FAIL;
}

HRESULT CUserInterfaceServer::CloseEditor(QWidget* editor)
{
    if (!NS_Utilities::mainThreadRunning())
        return E_FAIL;
    if (editor) {
        CloseEditorWindow(editor);
        return S_OK;
    }
    // All windows closed at once (a new document, the console's model
    // changed): they are the saved windows that the next reopening opens
    // again, before those still waiting, and the list a save writes until then.
    if (m_workspace) {
        // The records are collected while the windows still exist. With A and B open and C
        // waiting, the saved list becomes A, B, C.
        const QList<QVariant> open = collectWindowList();
        lockModel(true);
        m_savedWindows = open + m_savedWindows;
        lockModel(false);
        holdPendingList(true);
    }
    // Processing events can delete this object, so no member may be touched afterwards unless the
    // guard is still set.
    QPointer<CUserInterfaceServer> guard(this);
    doCloseAllWindows();
    processPendingEvents();
    if (guard)
        destroyHiddenWindows();
    return S_OK;
}

HRESULT CUserInterfaceServer::ReopenSavedEditors(bool restore)
{
    if (restore)
        RestoreKeptEditorWindows();
    else
        ScheduleReopen(true);
    return S_OK;
}

HRESULT CUserInterfaceServer::GetMenu(const QString& title, QMenu** out)
{
    MenuRecord* r = FindOrCreateMenu(title);
    if (!out)
        return E_FAIL;
    *out = r ? r->menu.data() : nullptr;
    return *out ? S_OK : E_FAIL;
}

HRESULT CUserInterfaceServer::GetMenuById(int id, QMenu** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    // This only searches and creates nothing, unlike GetMenu. A record whose menu was destroyed
    // also yields E_FAIL.
    for (auto it = m_menus.cbegin(); it != m_menus.cend(); ++it) {
        if (it.value()->id == id) {
            *out = it.value()->menu.data();
            return *out ? S_OK : E_FAIL;
        }
    }
    return E_FAIL;
}

HRESULT CUserInterfaceServer::GetActiveEditor(QWidget** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    if (m_workspace)
        if (QMdiSubWindow* sub = m_workspace->activeSubWindow())
            *out = sub->widget();
    // With no active window the result is still S_OK and out is null.
    return S_OK;
}

HRESULT CUserInterfaceServer::UpdatePortInformation()
{
    if (!m_owner)
        return E_FAIL;
    m_owner->UpdatePortInformation();
    return S_OK;
}

HRESULT CUserInterfaceServer::CloseMainWindow()
{
    if (!m_workspace)
        return E_FAIL;
    if (QWidget* top = m_workspace->window())
        top->close();
    // The result of close() is not passed on, so S_OK does not mean that the window has gone.
    return S_OK;
}

HRESULT CUserInterfaceServer::ShowHelp(const QString& topic)
{
    QString bundleId = QStringLiteral("qarn3.genericeditor");
    NS_Utilities::ShowHelpDocumentation(QStringLiteral("QARN V3"), nullptr, QStringLiteral("%1.pdf").arg(topic),
                                        &bundleId);
    return S_OK;
}

HRESULT CUserInterfaceServer::SaveEditorWindows(QDataStream& stream) { return StreamEditorWindows(false, stream); }

HRESULT CUserInterfaceServer::LoadEditorWindows(QDataStream& stream) { return StreamEditorWindows(true, stream); }

HRESULT CUserInterfaceServer::CheckEditorWindows(QDataStream& stream)
{
    // The records go into a throwaway list, so the saved windows stay as they are, but the
    // stream's position moves on.
    QList<QVariant> windows;
    return ReadWindowList(stream, &windows) ? S_OK : E_FAIL;
}

IUnknown* CUserInterfaceServer::GetFrameworkObject()
{
    // No reference is added for the caller.
    return m_owner ? static_cast<IUnknown*>(static_cast<IMPInitialise*>(m_owner)) : nullptr;
}

IUnknown* CUserInterfaceServer::QueryAddOns(const CFUUIDBytes* id)
{
    if (!m_owner)
        return nullptr;
    // The mutex stays held while the add-ons are asked, and the first one with a non-null answer
    // ends the search.
    QMutexLocker lock(m_owner->Mutex());
    for (TAddOnDescriptor* d : m_owner->Descriptors())
        if (d->addOn)
            if (IUnknown* answer = d->addOn->QueryAddOn(id))
                return answer;
    return nullptr;
}
