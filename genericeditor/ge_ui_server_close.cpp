// Closing windows and the workspace's actions: close, close all, cascade and
// tile; hidden and closed windows go away with the model locked.
#include "genericeditor/ge_ui_server.h"
#include "genericeditor/ge_plugin.h"
#include "genericeditor/ge_ui_server_helpers.h"
#include "genericeditor/ge_workspace_tile.h"
#include "platform/appserver/app_server.h"
#include "platform/memapi/imemapi.h"
#include "utilities/utl_helpers.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

// Windows leave the workspace in two stages here: closeFrame closes a frame, drops the key of one
// that closed for good and queues it in m_closingFrames, and destroyHiddenWindows deletes the
// queued frames and the windows found hidden. The event filter watches editors and their frames,
// asks for a new window snapshot when one changes, and stores the geometry at close. Closing,
// arranging and deleting run with the model locked, while pending events run before that lock is
// taken or after it is released.
bool CUserInterfaceServer::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::WindowStateChange:
    case QEvent::WindowDeactivate:
    case QEvent::FocusOut:
        scheduleWindowSnapshot();
        break;
    default:
        break;
    }
    if (event->type() == QEvent::Close) {
        QWidget* w = qobject_cast<QWidget*>(watched);
        // The filter sits on both the editor and its frame. A frame's event is mapped to the
        // editor inside, because m_createdEditors holds editors, not frames.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(watched))
            w = sub->widget();
        const QString key = m_createdEditors.key(w);
        if (w && !key.isEmpty()) {
            QMdiSubWindow* sub = subWindowOf(w);
            // Position comes from the frame, size from the editor inside it, the same split that
            // OpenAddOnEditors uses to put a hidden window back. A frame at (40, 30) around a 300
            // by 200 editor is stored as (40, 30, 300 x 200).
            m_lastGeometry[key] = QRect(sub ? sub->pos() : QPoint(0, 0), w->size());
        }
    } else if (event->type() == QEvent::DeferredDelete) {
        // The model stays locked while a window and its controls go away;
        // the destroyed handler releases the lock.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(watched)) {
            QWidget* w = sub->widget();
            if (w && m_windowKinds.contains(w) && m_windowKinds.value(w) >= 0 && m_owner && m_owner->Model() &&
                !sub->property("qarn_locked").toBool()) {
                // The property marks the frame as locked, so that a second deferred delete event
                // does not take another lock: the destroyed connection below releases one lock per
                // connection.
                sub->setProperty("qarn_locked", true);
                m_owner->Model()->MAPI_lock(true);
                connect(sub, &QObject::destroyed, this, [this] { lockModel(false); });
            }
        }
    }
    return false;
}

void CUserInterfaceServer::createdEditorsDestroyedHandler(QObject* o)
{
    IMemAPI* model = m_owner ? m_owner->Model() : nullptr;
    if (model)
        model->MAPI_suspendNotifications(true);
    for (auto it = m_createdEditors.begin(); it != m_createdEditors.end(); ++it) {
        // The object is already in its QObject destructor, so its address is compared and used as
        // a map key but nothing of the widget is touched. A second window of the same key was not
        // entered in m_createdEditors, and the loop then finds nothing.
        if (it.value() == o) {
            m_createdEditors.erase(it);
            break;
        }
    }
    m_windowKinds.remove(static_cast<QWidget*>(o));
    if (model)
        model->MAPI_suspendNotifications(false);
    scheduleWindowSnapshot();
    if (m_workspace && !m_workspace->activeSubWindow())
        m_workspace->setFocus();
}

void CUserInterfaceServer::destroyHiddenWindows()
{
    // The pending events may delete this server, so the guard is tested before any member is read.
    QPointer<CUserInterfaceServer> guard(this);
    processPendingEvents();
    if (!guard || !m_owner || !m_owner->Model())
        return;
    lockModel(true);
    // The list is copied and emptied first, so that frames queued while these are deleted go into
    // a fresh list. A frame that is already gone reads as null, and deleting null does nothing.
    const QList<QPointer<QWidget>> closing = m_closingFrames;
    m_closingFrames.clear();
    for (const QPointer<QWidget>& frame : closing)
        delete frame.data();
    bool again = true;
    // Deleting a window runs handlers that may change the map, so the scan starts again after each
    // deletion instead of going on with the iterator. Three hidden windows take four passes, the
    // last one finding none.
    while (again) {
        again = false;
        for (auto it = m_createdEditors.begin(); it != m_createdEditors.end(); ++it) {
            QWidget* w = qobject_cast<QWidget*>(it.value());
            QMdiSubWindow* sub = subWindowOf(w);
            QWidget* frame = sub ? static_cast<QWidget*>(sub) : w;
            if (w && frame->isHidden()) {
                m_createdEditors.erase(it);
                m_windowKinds.remove(w);
                delete frame;
                again = true;
                break;
            }
        }
    }
    lockModel(false);
}

void CUserInterfaceServer::CloseEditorWindow(QWidget* window)
{
    if (!window)
        return;
    lockModel(true);
    // When the popups cannot be cancelled nothing is closed, but the lock is still released below.
    if (NS_Utilities::cancelPopupWidgets()) {
        CAppServer_qarn3::PrepareForBusyAction();
        closeFrame(window);
    }
    lockModel(false);
    processPendingEvents();
}

void CUserInterfaceServer::closeFrame(QWidget* window)
{
    QMdiSubWindow* sub = subWindowOf(window);
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : window;
    // A window that closed for good is deleted later: it is no longer the
    // window of its key, so that opening the key again makes a new one
    // instead of showing the one about to go.
    // (Closing clears the attribute when it schedules the deletion.)
    const bool deletedOnClose = frame->testAttribute(Qt::WA_DeleteOnClose);
    // A window that refuses to close keeps its key, and so does one that merely hides, so a
    // single-instance editor can be shown again.
    if (frame->close() && deletedOnClose) {
        const QString key = m_createdEditors.key(window);
        if (!key.isEmpty())
            m_createdEditors.remove(key);
        // Still deleted with the hidden windows: no window may outlive the
        // add-on library that made it.
        m_closingFrames.append(frame);
    }
}

void CUserInterfaceServer::doCloseWindow()
{
    if (m_workspace)
        if (QMdiSubWindow* sub = m_workspace->activeSubWindow())
            CloseEditorWindow(sub->widget());
}

void CUserInterfaceServer::window_close(int) { doCloseWindow(); }

void CUserInterfaceServer::arrangeWorkspace(const std::function<void(QMdiArea*)>& action)
{
    // The lock is taken before the workspace is tested, so that one release at the end serves both
    // outcomes.
    lockModel(true);
    if (m_workspace && NS_Utilities::cancelPopupWidgets()) {
        CAppServer_qarn3::PrepareForBusyAction();
        action(m_workspace.data());
    }
    lockModel(false);
}

void CUserInterfaceServer::doCloseAllWindows()
{
    arrangeWorkspace([this](QMdiArea* workspace) {
        // subWindowList returns a copy, so closing frames does not disturb the loop. An empty
        // frame is passed as the window itself, and closeFrame then closes it directly.
        for (QMdiSubWindow* sub : workspace->subWindowList())
            closeFrame(sub->widget() ? sub->widget() : sub);
    });
}

void CUserInterfaceServer::window_closeAll(int) { doCloseAllWindows(); }

void CUserInterfaceServer::doCascadeWindows() { arrangeWorkspace(&QMdiArea::cascadeSubWindows); }

void CUserInterfaceServer::doTileWindows() { arrangeWorkspace(&NS_WorkspaceTile::tileWorkspace); }

void CUserInterfaceServer::SetWorkspace(QMenuBar* menuBar, QMdiArea* workspace)
{
    m_menuBar = menuBar;
    m_workspace = workspace;
    clearMenus();
    scheduleWindowSnapshot();
    // Deleting widgets belongs to the GUI thread, so a call from another thread stops after the
    // pointers and menus are reset.
    if (!NS_Utilities::mainThreadRunning())
        return;
    IMemAPI* model = m_owner ? m_owner->Model() : nullptr;
    if (model && model->MAPI_closingDown(false) != 0)
        return;
    destroyHiddenWindows();
}
