#include "platform/host/host_menu_merge.h"

#include <QAction>
#include <QChildEvent>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {
// A menu's title without its mnemonic marks, for comparing titles.
QString plainTitle(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('&'));
    return t.trimmed().toCaseFolded();
}

bool isMenuEvent(QEvent::Type t)
{
    return t == QEvent::ActionAdded || t == QEvent::ActionRemoved || t == QEvent::ActionChanged;
}
} // namespace

HostMenuMerge::HostMenuMerge(QMenuBar* hostBar, QWidget* container, QObject* parent)
    : QObject(parent), m_hostBar(hostBar), m_container(container)
{
    for (QAction* a : m_hostBar->actions()) {
        m_ownMenus << a;
        m_ownItems << (a->menu() ? a->menu()->actions() : QList<QAction*>());
    }
    if (m_container) {
        m_container->installEventFilter(this);
        if (auto* f = m_container->findChild<QMainWindow*>())
            adopt(f);
    }
}

void HostMenuMerge::watch(QObject* o)
{
    if (!o || m_watched.contains(o))
        return;
    o->installEventFilter(this);
    m_watched << o;
}

void HostMenuMerge::adopt(QMainWindow* frame)
{
    if (m_frame == frame)
        return;
    m_frame = frame;
    m_frameObject = frame;
    // The frame's bar is made here if the frame has none yet, so that the
    // menus the editor adds later land in a bar that is watched.
    QMenuBar* bar = frame->menuBar();
    m_frameBar = bar;
    bar->hide();
    watch(bar);
    scheduleUpdate();
}

bool HostMenuMerge::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_container && event->type() == QEvent::ChildRemoved) {
        // The frame's menus go with it. Other children come and go all the
        // time (the layouts' animations live there): they change no menu.
        if (static_cast<QChildEvent*>(event)->child() == m_frameObject) {
            m_frameObject = nullptr;
            scheduleUpdate();
        }
    } else if (watched == m_container && event->type() == QEvent::ChildAdded && !m_frame) {
        // The frame is made a child before it is complete: look once the
        // current events have run.
        QTimer::singleShot(0, this, [this] {
            if (m_container && !m_frame)
                if (auto* f = m_container->findChild<QMainWindow*>())
                    adopt(f);
        });
    } else if (!m_updating && isMenuEvent(event->type())) {
        // Also a change the bar does not show (an item of a menu that
        // stands in the bar as a whole): update() finds nothing to do then.
        scheduleUpdate();
    } else if (m_frameBar && watched == m_frameBar && event->type() == QEvent::Show) {
        // The frame shows its bar again when it is shown: keep it hidden.
        // (The frame itself is not asked: this runs while it is destroyed too.)
        QTimer::singleShot(0, this, [this] {
            if (QMenuBar* bar = frameBar())
                bar->hide();
        });
    }
    return QObject::eventFilter(watched, event);
}

void HostMenuMerge::scheduleUpdate()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] { update(); });
}

HostMenuMerge::Layout HostMenuMerge::frameLayout() const
{
    Layout layout;
    QMenuBar* bar = m_frame ? frameBar() : nullptr;
    if (!bar)
        return layout;
    for (QAction* frameMenu : bar->actions()) {
        QMenu* menu = frameMenu->menu();
        int same = -1;
        for (int i = 0; menu && i < m_ownMenus.size(); ++i)
            if (m_ownMenus.at(i)->menu() && plainTitle(m_ownMenus.at(i)->text()) == plainTitle(frameMenu->text()))
                same = i;
        layout.menus << Layout::Menu {frameMenu, same, same >= 0 ? menu->actions() : QList<QAction*>()};
    }
    return layout;
}

void HostMenuMerge::update()
{
    m_pending = false;
    Layout layout = frameLayout();
    if (m_built && layout == m_layout)
        return;
    m_built = true;
    m_layout = layout;
    m_updating = true;
    // Start again from the host's own menus and items.
    m_hostBar->clear();
    qDeleteAll(m_separators);
    m_separators.clear();
    for (int i = 0; i < m_ownMenus.size(); ++i) {
        QAction* own = m_ownMenus.at(i);
        if (QMenu* menu = own->menu()) {
            for (QAction* a : menu->actions())
                if (!m_ownItems.at(i).contains(a))
                    menu->removeAction(a);
        }
        m_hostBar->addAction(own);
    }
    for (const Layout::Menu& m : std::as_const(m_layout.menus)) {
        if (QMenu* menu = m.action->menu())
            watch(menu);
        if (m.hostMenu < 0) {
            m_hostBar->addAction(m.action);
            continue;
        }
        // The editor's items come first (New ... Save As), then a
        // separator and the host's own (its Quit stays last).
        if (m.items.isEmpty())
            continue;
        QMenu* hostMenu = m_ownMenus.at(m.hostMenu)->menu();
        QAction* firstOwn = hostMenu->actions().value(0);
        hostMenu->insertActions(firstOwn, m.items);
        if (firstOwn) {
            auto* separator = new QAction(hostMenu);
            separator->setSeparator(true);
            hostMenu->insertAction(firstOwn, separator);
            m_separators << separator;
        }
    }
    m_updating = false;
}
