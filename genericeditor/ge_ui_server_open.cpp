// Opening windows: an add-on's editors from their editor records, placed
// in the workspace, or a window by its key.
#include "genericeditor/ge_ui_server.h"
#include "platform/sdk/addon_interface.h"
#include "genericeditor/ge_plugin.h"
#include "genericeditor/ge_ui_server_helpers.h"
#include "platform/appserver/app_server.h"
#include "platform/memapi/imemapi.h"
#include "utilities/utl_helpers.h"

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <vector>

// An editor is opened from its add-on's record: OpenAddOnEditors copies what it needs, frees the
// record, then shows the window already held under the key or has the creator make a new one. A
// normal editor gets a frame in the workspace, while a command is executed and its window deleted,
// or handed to the caller. OpenEditorByKey comes in from a saved key and editor_helper from a menu
// item. Unless the record is quiet, the model is locked while the window is made and placed. Code
// run on the way may delete the server, hence the guards.
void CUserInterfaceServer::OpenAddOnEditors(bool show, int kind, TAddOnDescriptor* descriptor, QWidget** out,
                                            const QRect* rect, int openerFlags)
{
    // Cleared first, so that the early returns and an executed command leave the caller with null.
    if (out)
        *out = nullptr;
    IMemAPI* model = m_owner ? m_owner->Model() : nullptr;
    if (!descriptor || !descriptor->addOn || !model)
        return;
    QPointer<CUserInterfaceServer> guard(this);
    IGenericEditorPluginInterface_qarn3* addOn = descriptor->addOn;
    int hr = 0;
    std::vector<unsigned> indices;
    if (kind != 0) {
        indices.push_back(unsigned(kind));
    } else {
        const unsigned n = addOn->GetEditorCount(&hr);
        for (unsigned i = 1; i <= n; ++i)
            indices.push_back(i);
    }
    // The opener flags choose which of the add-on's two records is read, and the siblings to be
    // closed are read the same way.
    auto readRecord = [openerFlags](IGenericEditorPluginInterface_qarn3* a, unsigned i) {
        int h = 0;
        return (openerFlags & kEditorCloseOthers) ? a->GetMenuEditorInfo(i, &h) : a->GetEditorInfo(i, &h);
    };
    for (unsigned i : indices) {
        if (!guard)
            return;
        EditorInfo* rec = readRecord(addOn, i);
        if (!rec)
            continue;
        // A record may name another add-on as creator. That one then frees the record, lists the
        // siblings and makes the window.
        IGenericEditorPluginInterface_qarn3* creator = rec->creator ? rec->creator : addOn;
        // Kind 0 goes through all editors but opens those flagged for the start; a kind given by
        // number opens whatever this flag says.
        if (kind == 0 && !(rec->flags & kEditorOpenAtStart)) {
            creator->FreeEditorInfo(rec);
            continue;
        }
        // Flags, ids and caption are copied from here on because the record is freed before the
        // window is made.
        const uint16_t flags = rec->flags;
        const bool command = flags & kEditorCommand;
        const bool handOver = command && (flags & kEditorHandOver);
        const bool quiet = flags & kEditorQuiet;
        if (!quiet)
            model->MAPI_lock(true);
        // The key uses the record's own kind when it is positive, otherwise the low 14 bits of the
        // index: 5 stays 5, 0x4001 becomes 1. CreateEditor gets the index uncut.
        const int number = rec->editorKind > 0 ? rec->editorKind : int(i & 0x3FFF);
        const QString key = MakeWindowKey(number, rec->classId.toQUuid());
        const uint32_t instance = rec->instance;
        const unsigned kindArg = rec->editorKind > 0 ? unsigned(rec->editorKind) : i;
        const QString caption = rec->title ? *rec->title : QStringLiteral("QARN V3");
        if (flags & kEditorCloseOthers) {
            const unsigned n = creator->GetEditorCount(&hr);
            for (unsigned j = 1; j <= n; ++j) {
                // The editor being opened is left alone when it was asked for by number.
                if (kind != 0 && j == unsigned(kind))
                    continue;
                EditorInfo* other = readRecord(creator, j);
                if (!other)
                    continue;
                QWidget* w = nullptr;
                if (FindEditor(other->classId.toQUuid(), int(j), &w) == S_OK && w)
                    CloseEditor(w);
                creator->FreeEditorInfo(other);
            }
        }
        creator->FreeEditorInfo(rec);
        // Looked up after the siblings were closed, so that a window whose key went with its
        // closing is not taken for an existing one.
        QWidget* existing = qobject_cast<QWidget*>(m_createdEditors.value(key));
        if (!command && !quiet)
            CAppServer_qarn3::PrepareForBusyAction();
        QWidget* window = nullptr;
        bool reused = false;
        bool created = false;
        if ((flags & kEditorSingleInstance) && existing) {
            window = existing;
            reused = true;
        } else if (m_workspace) {
            window = creator->CreateEditor(kindArg, &hr);
            if (window) {
                created = true;
                if (!command && (flags & kEditorToolWindow))
                    window->setWindowFlags(window->windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
                NS_Utilities::setEditorWindowFonts(window);
                // The key stays with its first window. A further window of the same key is entered
                // in m_windowKinds alone, since an insert would replace the first one.
                if (!existing) {
                    if (flags & kEditorHideOnClose)
                        window->setAttribute(Qt::WA_DeleteOnClose, false);
                    m_createdEditors.insert(key, window);
                }
                m_windowKinds[window] = int(kindArg);
                connect(window, &QObject::destroyed, this, &CUserInterfaceServer::createdEditorsDestroyedHandler);
                window->installEventFilter(this);
                if (window->windowTitle().isEmpty())
                    window->setWindowTitle(caption);
            }
        }
        if (window && !reused) {
            IEditorExtensions_qarn3* ext = creator->GetEditorExtensions(window, &hr);
            if (ext)
                ext->Attach(model);
            if (!command) {
                if (!window->parentWidget() && m_workspace) {
                    Qt::WindowFlags wf =
                        (flags & kEditorToolWindow) ? (Qt::Tool | Qt::WindowStaysOnTopHint) : Qt::WindowFlags();
                    // A new window opens at its form's size (the size it gave
                    // itself), within the workspace.
                    const QSize form = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
                    // The form's size was read before this call, because the frame's layout may
                    // resize the window.
                    QMdiSubWindow* sub = m_workspace->addSubWindow(window, wf);
                    sub->setWindowIcon(frameIcon());
                    // Equal minimum and maximum sizes mean a fixed-size form, which has no use for
                    // a maximize button.
                    if (window->maximumSize() == window->minimumSize())
                        sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMaximizeButtonHint);
                    // closeFrame reads this attribute from the frame to tell a window closed for
                    // good from one that hides and keeps its key.
                    sub->setAttribute(Qt::WA_DeleteOnClose, !(flags & kEditorHideOnClose));
                    sub->installEventFilter(this);
                    // The menus may have been built before this frame existed, so their keys are
                    // taken from its actions now.
                    YieldMenuKeys(sub);
                    // The frame's decoration: its title bar and borders
                    // around the window, once its layout has placed it.
                    if (sub->layout())
                        sub->layout()->activate();
                    const QSize decoration = sub->size() - window->size();
                    if (!rect) {
                        // A 300 by 200 form with 8 by 30 of decoration gets a 308 by 230 frame,
                        // cut to the viewport if that is smaller. An empty viewport sets no limit.
                        const QSize room = m_workspace->viewport()->size();
                        if (form.isValid())
                            sub->resize((form + decoration).boundedTo(room.isEmpty() ? form + decoration : room));
                    } else {
                        // The rectangle holds the frame's position and the editor's own size, as
                        // the window list saves them, so the decoration is added back. In an 800
                        // by 600 viewport with 8 by 30 of decoration, 792 by 570 at (0, 0) fills
                        // it exactly and is shown maximized.
                        sub->move(rect->topLeft());
                        if (rect->topLeft() == QPoint(0, 0) &&
                            rect->size() + decoration == m_workspace->viewport()->size())
                            sub->showMaximized();
                        else
                            sub->resize(rect->size() + decoration);
                    }
                    if (show)
                        sub->show();
                }
            } else if (!handOver || !out) {
                // The lock is released before the command runs, so that Execute does not start
                // under the lock taken here.
                if (!quiet)
                    model->MAPI_lock(false);
                // A command may delete its window itself (closed while it
                // runs): only a window still there is deleted here.
                QPointer<QWidget> stillThere(window);
                if (created && ext)
                    ext->Execute();
                if (stillThere)
                    stillThere->deleteLater();
                // A command ends the whole call: any indices still left are not opened.
                return;
            }
        }
        if (!quiet)
            model->MAPI_lock(false);
        if (window) {
            if (out)
                *out = window;
            // An instance of 0 means that the record names none, and the editor's index is passed
            // instead.
            creator->SelectEditorInstance(window, instance ? instance : i);
            if (show && !command) {
                QMdiSubWindow* sub = subWindowOf(window);
                QWidget* frame = sub ? static_cast<QWidget*>(sub) : window;
                // This brings a window that was hidden on closing back to its last place. A frame
                // shown just above is no longer hidden and keeps the place it was given.
                if (frame->isHidden() && m_lastGeometry.contains(key)) {
                    const QRect g = m_lastGeometry.value(key);
                    window->resize(g.size());
                    frame->move(g.topLeft());
                }
                frame->show();
                window->show();
                if (sub && m_workspace)
                    m_workspace->setActiveSubWindow(sub);
            }
        }
    }
    // The Windows menu's actions are enabled or disabled to match the frames now open.
    if (guard)
        windowsMenuAboutToShow();
}

// While there is no workspace the icon stays null, and a later call tries again.
const QIcon& CUserInterfaceServer::frameIcon()
{
    // Every frame shows the same title bar icon. A frame without an icon of
    // its own takes a new copy of the style's, and the toolkit's pixmap
    // cache keeps the scaled picture of each copy it has drawn: some 40 KiB
    // more for every round of windows opened and closed.
    if (m_frameIcon.isNull() && m_workspace)
        m_frameIcon = m_workspace->style()->standardIcon(QStyle::SP_TitleBarMenuButton, nullptr, m_workspace);
    return m_frameIcon;
}

QWidget* CUserInterfaceServer::OpenEditorByKey(const QString& key, const QRect* rect, int openerFlags)
{
    const QStringList parts = key.split(QLatin1Char(';'));
    // A key reads "number;class id", and one with fewer than two parts opens nothing. A number
    // that does not parse becomes 0, the number the reopening uses for the start windows.
    if (parts.size() < 2 || !m_owner)
        return nullptr;
    const QUuid classId = QUuid::fromString(parts[1]);
    const int number = parts[0].toInt();
    QPointer<QWidget> window;
    QWidget* w = nullptr;
    QPointer<CUserInterfaceServer> guard(this);
    m_owner->OpenEditors(openerFlags, true, classId, number, &w, this, rect);
    window = w;
    if (guard && QCoreApplication::instance() && NS_Utilities::mainThreadRunning()) {
        // The order is unlock, then lock: UI_reopenSavedEditorWindows calls this with the model
        // locked, and the pending events should not run under that lock.
        lockModel(false);
        processPendingEvents();
        if (guard)
            lockModel(true);
    }
    // The events may have deleted the window, and the guarded pointer then gives null where the
    // plain one would dangle.
    return window.data();
}

void CUserInterfaceServer::editor_helper(quint32 id, TAddOnDescriptor* desc, quint32 modifierFlags)
{
    // With no out pointer, even a command flagged for handing over is executed and deleted here.
    OpenAddOnEditors(true, int(id), desc, nullptr, nullptr, int(modifierFlags));
}
