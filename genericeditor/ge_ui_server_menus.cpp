// The menus: the add-ons' items under their menu paths, the Windows menu
// and the View menu's layers.
#include "genericeditor/ge_ui_server.h"
#include "platform/sdk/addon_interface.h"
#include "genericeditor/ge_plugin.h"
#include "platform/memapi/imemapi.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_layers.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>
#include <vector>

// The add-ons' menu records are collected, sorted and turned into menu items, with submenus shared
// through m_menus by title. The Windows menu's own items are then put on top, and YieldMenuKeys
// comes after that because it needs the keys of the finished menus. A chosen item goes through its
// TSlotRouter to editor_helper, which opens the editor by its index. The Windows menu's enabled
// state and the View menu's layers are worked out when those menus are about to show.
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
        // Editor indices start at 1; OpenAddOnEditors takes 0 to mean the add-on's start windows.
        for (unsigned i = 1; i <= n; ++i) {
            EditorInfo* rec = d->addOn->GetMenuEditorInfo(i, &hr);
            if (!rec)
                continue;
            if (rec->windowTag[0] && m_model) {
                char tag[9];
                // The tag may fill all eight bytes without an end mark, so it is copied into nine
                // bytes and closed there. A shorter tag ends at its own null.
                std::memcpy(tag, rec->windowTag, 8);
                tag[8] = 0;
                m_model->MAPI_registerWindowControl(QString::fromLatin1(tag), rec->classId.toQUuid(),
                                                    rec->windowControlParam, quint16(rec->windowControlNumber));
            }
            // A record with a menu path stays allocated in the queue until its item is built; one
            // without is freed here, after its class id has been copied.
            if (rec->menuPath) {
                queue.push_back({rec, d, i});
            } else {
                d->classId = rec->classId;
                d->addOn->FreeEditorInfo(rec);
            }
        }
    }
    // Group decides first, then order, then path: group 1 with order 5 comes before group 2 with
    // order 1. Records equal in all three keep the order in which the add-ons gave them.
    std::stable_sort(queue.begin(), queue.end(), [](const Queued& a, const Queued& b) {
        if (a.record->menuGroup != b.record->menuGroup)
            return a.record->menuGroup < b.record->menuGroup;
        if (a.record->menuOrder != b.record->menuOrder)
            return a.record->menuOrder < b.record->menuOrder;
        return *a.record->menuPath < *b.record->menuPath;
    });
    for (const Queued& q : queue) {
        EditorInfo* rec = q.record;
        // A path such as "&View[/]Tools[/]Scope" gives the menu &View, the submenu Tools in it and
        // the item Scope. A path with a single part names no menu, so no item is made for it.
        const QStringList parts = rec->menuPath->split(QStringLiteral("[/]"), Qt::SkipEmptyParts);
        QMenuBar* bar = server->MenuBar();
        QMenu* parentMenu = nullptr;
        QMenu* submenu = nullptr;
        for (int p = 0; p + 1 < parts.size(); ++p) {
            // The title alone is the key, so a title met again gives the same menu, and the
            // inserted flag keeps it under the parent that took it first.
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
            // The separator is left out while the submenu is empty, so that no menu starts with
            // one.
            if ((rec->flags & kEditorSeparatorBefore) && !submenu->actions().isEmpty())
                submenu->addSeparator();
            // The triggered signal does not say which add-on or editor is meant, so each item gets
            // a router that holds the index and descriptor. The server is its parent and deletes
            // it.
            auto* router = new TSlotRouter(q.index, q.descriptor, server);
            QAction* item = submenu->addAction(parts.last());
            QObject::connect(item, &QAction::triggered, router, &TSlotRouter::menuActionRouter);
            if (rec->shortcut)
                item->setShortcut(*rec->shortcut);
            item->setData(rec->menuItemId);
        }
        q.descriptor->classId = rec->classId;
        // The record's path, shortcut and ids have all been read by now. Records that produced no
        // item are freed here too.
        q.descriptor->addOn->FreeEditorInfo(rec);
    }
    // The Windows menu is in the menu bar only when an add-on's menu path
    // put it there.
    server->BuildWindowsMenu();
    // Runs after the Windows menu is built, so that its keys are also taken away from the open
    // frames.
    server->YieldMenuKeys();
    NotifyAddOns(kHostNotifyMenusBuilt);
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

CUserInterfaceServer::MenuRecord* CUserInterfaceServer::FindOrCreateMenuWithId(const QString& title, int id)
{
    MenuRecord* r = m_menus.value(title);
    if (!r) {
        r = new MenuRecord;
        // The workspace becomes the menu's parent. Without one the menu has no parent, which is
        // how clearMenus tells that it must delete the menu itself.
        r->menu = new QMenu(title, m_workspace.data());
        if (title == QLatin1String("&View"))
            connect(r->menu.data(), &QMenu::aboutToShow, this, &CUserInterfaceServer::layerMenuAboutToShow);
        m_menus.insert(title, r);
    }
    // The id is set on a found record as well, so the last caller's id stays: a menu made with 7
    // and asked for again with 80 ends as 80.
    r->id = id;
    return r;
}

CUserInterfaceServer::MenuRecord* CUserInterfaceServer::FindOrCreateMenu(const QString& title)
{
    return FindOrCreateMenuWithId(title, -1);
}

void CUserInterfaceServer::BuildWindowsMenu()
{
    // The translated title is the key, and windowsMenuAboutToShow looks the menu up by the same
    // translation. An add-on's path joins this menu when its part equals that text.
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
        const char* text; // null: a separator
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
    // Same order as m_itemIds: Close All, Close, Cascade, Tile, which differs from the order in
    // the menu.
    m_windowsActions = {byId.value(81), byId.value(82), byId.value(83), byId.value(84)};
    // A repeated build may find the same menu again; the unique connection keeps the slot from
    // running twice per showing.
    connect(menu, &QMenu::aboutToShow, this, &CUserInterfaceServer::windowsMenuAboutToShow, Qt::UniqueConnection);
}

namespace {
// The keys of the menu's items and of its submenus' items.
void addMenuKeys(const QMenu* menu, QList<QKeySequence>* keys)
{
    // Submenus are followed to any depth, and the action that opens a submenu adds no key of its
    // own.
    for (const QAction* a : menu->actions()) {
        if (a->menu())
            addMenuKeys(a->menu(), keys);
        else
            *keys << a->shortcuts();
    }
}
} // namespace

void CUserInterfaceServer::YieldMenuKeys(QMdiSubWindow* frame)
{
    // Qt treats a key held by two active actions as ambiguous and triggers neither, so the frame's
    // action gives way to the menu's. With Ctrl+W in the menu, a frame action with Ctrl+W and
    // Ctrl+F4 keeps Ctrl+F4.
    QList<QKeySequence> taken;
    for (const MenuRecord* r : std::as_const(m_menus))
        if (r->menu)
            addMenuKeys(r->menu, &taken);
    // A given frame is handled alone, as when it has just been opened; with none given, every
    // frame of the workspace is gone through.
    QList<QMdiSubWindow*> frames;
    if (frame)
        frames << frame;
    else if (m_workspace)
        frames = m_workspace->subWindowList();
    for (QMdiSubWindow* f : std::as_const(frames))
        for (QAction* own : f->actions()) {
            QList<QKeySequence> keys = own->shortcuts();
            if (keys.removeIf([&](const QKeySequence& k) { return taken.contains(k); }) > 0)
                own->setShortcuts(keys);
        }
}

void CUserInterfaceServer::windowsMenuAboutToShow()
{
    MenuRecord* r = m_menus.value(tr("&Windows"));
    if (!r || !r->menu || !m_workspace)
        return;
    // One frame that is not hidden is enough to enable all four actions. Frames that were closed
    // by hiding do not count.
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
    // The items belong to the window that was active at the last showing, so they go first. The
    // menu stays empty when the active window has no layers.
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
    // The modifier keys are read at the moment of the click and arrive in OpenAddOnEditors as its
    // opener flags.
    emit trigger_editor_helper(m_id, m_descriptor, quint32(NS_Utilities::modifierState()));
}
