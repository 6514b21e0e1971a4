#include "genericeditor/ge_ui_server.h"
#include "genericeditor/ge_addon_interface.h"
#include "genericeditor/ge_input_output.h"
#include "genericeditor/ge_plugin.h"
#include "genericeditor/ge_prefs.h"
#include "platform/appserver/appserver.h"
#include "platform/memapi/imemapi.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_layers.h"
#include "utilities/utl_modal_observer.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <cstdlib>

namespace {
QMdiSubWindow* subWindowOf(QWidget* w)
{
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

void processPendingEvents()
{
    if (QCoreApplication::instance() && NS_Utilities::mainThreadRunning())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
}  // namespace

CUserInterfaceServer::CUserInterfaceServer(CompIMPInitialise* owner)
    : QObject(nullptr), m_owner(owner), m_dialogObserver(new TModalDialogObserver_qarn3(this))
{
    setObjectName(QString());
}

CUserInterfaceServer::~CUserInterfaceServer()
{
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
    return QStringLiteral("%1;%2").arg(number).arg(classId.toString());
}

void CUserInterfaceServer::lockModel(bool on)
{
    if (IMemAPI* m = m_owner ? m_owner->Model() : nullptr)
        m->MAPI_lock(on);
}

QWidget* CUserInterfaceServer::HiddenParent(bool create)
{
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
    return S_OK;
}

HRESULT CUserInterfaceServer::ReparentEditor(QWidget* editor, QWidget* parent, const QPoint& pos, bool show)
{
    if (!editor)
        return E_FAIL;
    editor->setParent(parent);
    editor->move(pos);
    if (show)
        editor->show();
    const int k = std::abs(m_windowKinds.value(editor, 0));
    m_windowKinds[editor] = parent ? -k : k;
    return S_OK;
}

HRESULT CUserInterfaceServer::OpenEditor(const QUuid& classId, int number, QWidget** out, const QRect* rect, int show)
{
    if (!out || !m_owner)
        return E_FAIL;
    *out = nullptr;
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
    return S_OK;
}

HRESULT CUserInterfaceServer::ShowHelp(const QString& topic)
{
    QString bundleId = QStringLiteral("qarn3.genericeditor");
    NS_Utilities::ShowHelpDocumentation(QStringLiteral("QARN V3"), nullptr, QStringLiteral("%1.pdf").arg(topic), &bundleId);
    return S_OK;
}

HRESULT CUserInterfaceServer::SaveEditorWindows(QDataStream& stream)
{
    return StreamEditorWindows(false, stream);
}

HRESULT CUserInterfaceServer::LoadEditorWindows(QDataStream& stream)
{
    return StreamEditorWindows(true, stream);
}

IUnknown* CUserInterfaceServer::GetFrameworkObject()
{
    return m_owner ? static_cast<IUnknown*>(static_cast<IMPInitialise*>(m_owner)) : nullptr;
}

IUnknown* CUserInterfaceServer::QueryAddOns(const CFUUIDBytes* id)
{
    if (!m_owner)
        return nullptr;
    QMutexLocker lock(m_owner->Mutex());
    for (TAddOnDescriptor* d : m_owner->Descriptors())
        if (d->addOn)
            if (IUnknown* answer = d->addOn->QueryAddOn(id))
                return answer;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Opening windows

void CompIMPInitialise::BuildAddOnMenus(CUserInterfaceServer* server)
{
    if (!server)
        return;
    QMutexLocker lock(m_mutex);
    InitialiseAddOns(server);
    struct Queued {
        EditorInfo* record;
        TAddOnDescriptor* descriptor;
        unsigned index;
    };
    std::vector<Queued> queue;
    for (TAddOnDescriptor* d : m_descriptors) {
        if (!d->addOn)
            continue;
        int hr = 0;
        const unsigned n = d->addOn->GetEditorCount(&hr);
        for (unsigned i = 1; i <= n; ++i) {
            EditorInfo* rec = d->addOn->GetMenuEditorInfo(i, &hr);
            if (!rec)
                continue;
            if (rec->windowTag[0] && m_model) {
                char tag[9];
                std::memcpy(tag, rec->windowTag, 8);
                tag[8] = 0;
                m_model->MAPI_registerWindowControl(QString::fromLatin1(tag), rec->classId.toQUuid(),
                                                    rec->windowControlParam, quint16(rec->windowControlNumber));
            }
            if (rec->menuPath) {
                queue.push_back({rec, d, i});
            } else {
                d->classId = rec->classId;
                d->addOn->FreeEditorInfo(rec);
            }
        }
    }
    std::stable_sort(queue.begin(), queue.end(), [](const Queued& a, const Queued& b) {
        if (a.record->menuGroup != b.record->menuGroup)
            return a.record->menuGroup < b.record->menuGroup;
        if (a.record->menuOrder != b.record->menuOrder)
            return a.record->menuOrder < b.record->menuOrder;
        return *a.record->menuPath < *b.record->menuPath;
    });
    for (const Queued& q : queue) {
        EditorInfo* rec = q.record;
        const QStringList parts = rec->menuPath->split(QStringLiteral("[/]"), Qt::SkipEmptyParts);
        QMenuBar* bar = server->MenuBar();
        QMenu* parentMenu = nullptr;
        QMenu* submenu = nullptr;
        for (int p = 0; p + 1 < parts.size(); ++p) {
            CUserInterfaceServer::MenuRecord* m = server->FindOrCreateMenuWithId(parts[p], rec->menuId);
            submenu = m->menu.data();
            if (!m->inserted && submenu && (parentMenu || bar)) {
                m->inserted = true;
                submenu->setTitle(parts[p]);
                QAction* a = parentMenu ? parentMenu->addMenu(submenu) : bar->addMenu(submenu);
                a->setData(m->id);
            }
            parentMenu = submenu;
        }
        if (submenu && parts.size() > 1) {
            if ((rec->flags & kEditorSeparatorBefore) && !submenu->actions().isEmpty())
                submenu->addSeparator();
            auto* router = new TSlotRouter(q.index, q.descriptor, server);
            QAction* item = submenu->addAction(parts.last());
            QObject::connect(item, &QAction::triggered, router, &TSlotRouter::menuActionRouter);
            if (rec->shortcut)
                item->setShortcut(*rec->shortcut);
            item->setData(rec->menuItemId);
        }
        q.descriptor->classId = rec->classId;
        q.descriptor->addOn->FreeEditorInfo(rec);
    }
    // The Windows menu is in the menu bar only when an add-on's menu path
    // put it there.
    server->BuildWindowsMenu();
    NotifyAddOns(kHostNotifyMenusBuilt);
}

void CUserInterfaceServer::OpenAddOnEditors(bool show, int kind, TAddOnDescriptor* descriptor, QWidget** out,
                                            const QRect* rect, int openerFlags)
{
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
        IGenericEditorPluginInterface_qarn3* creator = rec->creator ? rec->creator : addOn;
        if (kind == 0 && !(rec->flags & kEditorOpenAtStart)) {
            creator->FreeEditorInfo(rec);
            continue;
        }
        const uint16_t flags = rec->flags;
        const bool command = flags & kEditorCommand;
        const bool handOver = command && (flags & kEditorHandOver);
        const bool quiet = flags & kEditorQuiet;
        if (!quiet)
            model->MAPI_lock(true);
        const int number = rec->editorKind > 0 ? rec->editorKind : int(i & 0x3FFF);
        const QString key = MakeWindowKey(number, rec->classId.toQUuid());
        const uint32_t instance = rec->instance;
        const unsigned kindArg = rec->editorKind > 0 ? unsigned(rec->editorKind) : i;
        const QString caption = rec->title ? *rec->title : QStringLiteral("QARN V3");
        if (flags & kEditorCloseOthers) {
            const unsigned n = creator->GetEditorCount(&hr);
            for (unsigned j = 1; j <= n; ++j) {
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
                QFont f = window->font();
                f.setPointSize(8);
                window->setFont(f);
                NS_Utilities::changeFontPointSize(window);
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
                    Qt::WindowFlags wf = (flags & kEditorToolWindow) ? (Qt::Tool | Qt::WindowStaysOnTopHint)
                                                                     : Qt::WindowFlags();
                    QMdiSubWindow* sub = m_workspace->addSubWindow(window, wf);
                    if (window->maximumSize() == window->minimumSize())
                        sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMaximizeButtonHint);
                    sub->setAttribute(Qt::WA_DeleteOnClose, !(flags & kEditorHideOnClose));
                    sub->installEventFilter(this);
                    if (rect) {
                        // The frame's decoration: its title bar and borders
                        // around the window, once its layout has placed it.
                        if (sub->layout())
                            sub->layout()->activate();
                        const QSize decoration = sub->size() - window->size();
                        sub->move(rect->topLeft());
                        if (rect->topLeft() == QPoint(0, 0) && rect->size() + decoration == m_workspace->viewport()->size())
                            sub->showMaximized();
                        else
                            sub->resize(rect->size() + decoration);
                    }
                    if (show)
                        sub->show();
                }
            } else if (!handOver || !out) {
                if (!quiet)
                    model->MAPI_lock(false);
                if (created && ext)
                    ext->Execute();
                window->deleteLater();
                return;
            }
        }
        if (!quiet)
            model->MAPI_lock(false);
        if (window) {
            if (out)
                *out = window;
            creator->SelectEditorInstance(window, instance ? instance : i);
            if (show && !command) {
                QMdiSubWindow* sub = subWindowOf(window);
                QWidget* frame = sub ? static_cast<QWidget*>(sub) : window;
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
    if (guard)
        windowsMenuAboutToShow();
}

QWidget* CUserInterfaceServer::OpenEditorByKey(const QString& key, const QRect* rect, int openerFlags)
{
    const QStringList parts = key.split(QLatin1Char(';'));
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
        lockModel(false);
        processPendingEvents();
        if (guard)
            lockModel(true);
    }
    return window.data();
}

bool CUserInterfaceServer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close) {
        QWidget* w = qobject_cast<QWidget*>(watched);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(watched))
            w = sub->widget();
        const QString key = m_createdEditors.key(w);
        if (w && !key.isEmpty()) {
            QMdiSubWindow* sub = subWindowOf(w);
            m_lastGeometry[key] = QRect(sub ? sub->pos() : QPoint(0, 0), w->size());
        }
    } else if (event->type() == QEvent::DeferredDelete) {
        // The model stays locked while a window and its controls go away;
        // the destroyed handler releases the lock.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(watched)) {
            QWidget* w = sub->widget();
            if (w && m_windowKinds.contains(w) && m_windowKinds.value(w) >= 0 && m_owner && m_owner->Model()
                && !sub->property("qarn_locked").toBool()) {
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
        if (it.value() == o) {
            m_createdEditors.erase(it);
            break;
        }
    }
    m_windowKinds.remove(static_cast<QWidget*>(o));
    if (model)
        model->MAPI_suspendNotifications(false);
    if (m_workspace && !m_workspace->activeSubWindow())
        m_workspace->setFocus();
}

void CUserInterfaceServer::destroyHiddenWindows()
{
    QPointer<CUserInterfaceServer> guard(this);
    processPendingEvents();
    if (!guard || !m_owner || !m_owner->Model())
        return;
    lockModel(true);
    const QList<QPointer<QWidget>> closing = m_closingFrames;
    m_closingFrames.clear();
    for (const QPointer<QWidget>& frame : closing)
        delete frame.data();
    bool again = true;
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

void CUserInterfaceServer::window_close(int)
{
    doCloseWindow();
}

void CUserInterfaceServer::arrangeWorkspace(const std::function<void(QMdiArea*)>& action)
{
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
        for (QMdiSubWindow* sub : workspace->subWindowList())
            closeFrame(sub->widget() ? sub->widget() : sub);
    });
}

void CUserInterfaceServer::window_closeAll(int)
{
    doCloseAllWindows();
}

void CUserInterfaceServer::doCascadeWindows()
{
    arrangeWorkspace(&QMdiArea::cascadeSubWindows);
}

void CUserInterfaceServer::doTileWindows()
{
    arrangeWorkspace(&QMdiArea::tileSubWindows);
}

void CUserInterfaceServer::editor_helper(quint32 id, TAddOnDescriptor* desc, quint32 modifierFlags)
{
    OpenAddOnEditors(true, int(id), desc, nullptr, nullptr, int(modifierFlags));
}

void CUserInterfaceServer::SetWorkspace(QMenuBar* menuBar, QMdiArea* workspace)
{
    m_menuBar = menuBar;
    m_workspace = workspace;
    clearMenus();
    if (!NS_Utilities::mainThreadRunning())
        return;
    IMemAPI* model = m_owner ? m_owner->Model() : nullptr;
    if (model && model->MAPI_closingDown(false) != 0)
        return;
    destroyHiddenWindows();
}

void CUserInterfaceServer::clearMenus()
{
    for (MenuRecord* r : std::as_const(m_menus)) {
        // Menus made without a workspace have no owner but us.
        if (r->menu && !r->menu->parent())
            delete r->menu.data();
        delete r;
    }
    m_menus.clear();
    m_windowsActions.clear();
}

// ---------------------------------------------------------------------------
// Menus

CUserInterfaceServer::MenuRecord* CUserInterfaceServer::FindOrCreateMenuWithId(const QString& title, int id)
{
    MenuRecord* r = m_menus.value(title);
    if (!r) {
        r = new MenuRecord;
        r->menu = new QMenu(title, m_workspace.data());
        if (title == QLatin1String("&View"))
            connect(r->menu.data(), &QMenu::aboutToShow, this, &CUserInterfaceServer::layerMenuAboutToShow);
        m_menus.insert(title, r);
    }
    r->id = id;
    return r;
}

CUserInterfaceServer::MenuRecord* CUserInterfaceServer::FindOrCreateMenu(const QString& title)
{
    return FindOrCreateMenuWithId(title, -1);
}

void CUserInterfaceServer::BuildWindowsMenu()
{
    MenuRecord* r = FindOrCreateMenuWithId(tr("&Windows"), 80);
    QMenu* menu = r ? r->menu.data() : nullptr;
    if (!menu)
        return;
    auto insertTop = [menu](QAction* a) {
        QList<QAction*> actions = menu->actions();
        if (actions.isEmpty())
            menu->addAction(a);
        else
            menu->insertAction(actions.first(), a);
    };
    // Inserted each at the top, so that the menu reads Close, Close All,
    // separator, Tile, Cascade, separator, then the add-ons' items.
    struct Item {
        const char* text;  // null: a separator
        QKeyCombination key;
        void (CUserInterfaceServer::*slot)();
        int id;
    };
    const Item items[] = {
        {nullptr, {}, nullptr, 0},
        {QT_TR_NOOP("Cascade"), Qt::CTRL | Qt::ALT | Qt::Key_T, &CUserInterfaceServer::doCascadeWindows, 83},
        {QT_TR_NOOP("Tile"), Qt::CTRL | Qt::Key_T, &CUserInterfaceServer::doTileWindows, 84},
        {nullptr, {}, nullptr, 0},
        {QT_TR_NOOP("Close All"), Qt::CTRL | Qt::ALT | Qt::Key_W, &CUserInterfaceServer::doCloseAllWindows, 81},
        {QT_TR_NOOP("Close"), Qt::CTRL | Qt::Key_W, &CUserInterfaceServer::doCloseWindow, 82},
    };
    QMap<int, QAction*> byId;
    for (const Item& item : items) {
        auto* a = new QAction(menu);
        if (!item.text) {
            a->setSeparator(true);
        } else {
            a->setText(tr(item.text));
            a->setShortcut(QKeySequence(item.key));
            a->setData(item.id);
            connect(a, &QAction::triggered, this, item.slot);
            byId.insert(item.id, a);
        }
        insertTop(a);
    }
    m_itemIds[0] = 81;
    m_itemIds[1] = 82;
    m_itemIds[2] = 83;
    m_itemIds[3] = 84;
    m_windowsActions = {byId.value(81), byId.value(82), byId.value(83), byId.value(84)};
    connect(menu, &QMenu::aboutToShow, this, &CUserInterfaceServer::windowsMenuAboutToShow, Qt::UniqueConnection);
}

void CUserInterfaceServer::windowsMenuAboutToShow()
{
    MenuRecord* r = m_menus.value(tr("&Windows"));
    if (!r || !r->menu || !m_workspace)
        return;
    bool enabled = false;
    for (QMdiSubWindow* sub : m_workspace->subWindowList())
        if (!sub->isHidden())
            enabled = true;
    for (const QPointer<QAction>& a : std::as_const(m_windowsActions))
        if (a)
            a->setEnabled(enabled);
}

void CUserInterfaceServer::layerMenuAboutToShow()
{
    QMenu* menu = nullptr;
    GetMenu(QStringLiteral("&View"), &menu);
    if (!menu)
        return;
    menu->clear();
    QWidget* active = nullptr;
    GetActiveEditor(&active);
    if (auto* layer = dynamic_cast<layerBase_qarn3*>(active)) {
        CLayerHandler* handler = active->findChild<CLayerHandler*>();
        if (!handler)
            handler = new CLayerHandler(active);
        handler->populateLayerMenu(menu, layer);
    }
}

TSlotRouter::TSlotRouter(quint32 id, TAddOnDescriptor* descriptor, CUserInterfaceServer* server)
    : QObject(server), m_descriptor(descriptor), m_id(id)
{
    setObjectName(QString());
    connect(this, &TSlotRouter::trigger_editor_helper, server, &CUserInterfaceServer::editor_helper);
}

void TSlotRouter::menuActionRouter()
{
    emit trigger_editor_helper(m_id, m_descriptor, quint32(NS_Utilities::modifierState()));
}

// ---------------------------------------------------------------------------
// The window list

int CUserInterfaceServer::StreamEditorWindows(bool load, QDataStream& stream)
{
    if (!load) {
        if (!m_reopening) {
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
                            stream << QVariant(key) << QVariant(QRect(sub->pos(), w->size())) << privateData
                                   << QVariant(uint(sub->windowState()));
                        }
                    }
                    addOn->FreeEditorInfo(rec);
                }
            }
            lockModel(false);
        }
        stream << QVariant() << QVariant();
        return 0;
    }

    if (m_reopening)
        return 0;
    QList<QVariant> collected;
    for (;;) {
        QVariant key;
        stream >> key;
        if (stream.status() != QDataStream::Ok)
            break;
        if (!key.isValid() || key.isNull()) {
            QVariant second;  // the terminator's second value; nothing after it is read
            stream >> second;
            break;
        }
        QVariant rect, data, state;
        stream >> rect >> data >> state;
        if (stream.status() != QDataStream::Ok)
            break;  // a cut list: the complete windows before it are kept
        collected << key << rect << data << state;
    }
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
    return 0;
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
}  // namespace

bool CUserInterfaceServer::ScheduleReopen(bool force)
{
    const bool wanted = (m_owner && m_owner->FirstStart()) || force;
    const int n = int(m_savedWindows.size());
    if (n == 0 && !wanted)
        return false;
    const long before = InterlockedExchangeAdd(&m_reopenRequests, 1);
    if (before > 0 && !NS_Utilities::mainThreadRunning())
        return n != 0;
    if (NS_Utilities::mainThreadRunning())
        UI_reopenSavedEditorWindows();
    else
        QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher, new TMarshallEvent_qarn3(this, &reopenCallback));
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
        if (m_owner)
            m_owner->ClearFirstStart();
        const int count = int(m_savedWindows.size());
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
        while (guard && m_savedWindows.size() >= 4) {
            const QString key = m_savedWindows.takeFirst().toString();
            QRect rect = m_savedWindows.takeFirst().toRect();
            const QVariant data = m_savedWindows.takeFirst();
            m_savedWindows.takeFirst();  // the window state is not applied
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
        m_savedWindows.clear();
        if (count == 0 && guard)
            OpenEditorByKey(QStringLiteral("0;") + QUuid().toString(), nullptr, 0);
        if (guard)
            destroyHiddenWindows();
    }
    if (guard) {
        m_reopening = false;
        if (locked)
            model->MAPI_lock(false);
        m_reopenRequests = 0;
        if (m_owner)
            m_owner->NotifyAddOns(kHostNotifyWindowsReopened);
    }
    return result;
}
