#pragma once
// One menu bar for the host and the editor. The editor's frame sits in the
// host's page container as a main window of its own, with the menus that the
// add-ons' records name in its menu bar. The merger hides that bar and shows
// its menus in the host's bar, after the host's own, in the frame's order; a
// frame menu whose title is that of a host menu (File, say) puts its items
// into the host's menu, before the host's own items and a separator, instead
// of standing beside it. The bars stay in step as the add-ons add, remove or
// rename menus and items.

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMainWindow;
class QMenu;
#include <QMenuBar>
class QWidget;

class HostMenuMerge : public QObject {
    Q_OBJECT
public:
    // hostBar: the host window's bar; container: where the editor's frame appears.
    HostMenuMerge(QMenuBar* hostBar, QWidget* container, QObject* parent = nullptr);

    // The frame whose menus are shown (null: none yet).
    QMainWindow* frame() const { return m_frame; }
    // Brings the host's bar in step with the frame's now (the merger also
    // does it after each change). The bar is rebuilt only when what it
    // shows changed: a menu of the frame came, went or was renamed, or an
    // item came or went in a menu whose items join a host menu.
    void update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the host's bar shows of the frame's: each menu of the frame's
    // bar, the host menu its items join (-1: it stands in the bar itself)
    // and those items.
    struct Layout {
        struct Menu {
            QAction* action;
            int hostMenu;
            QList<QAction*> items;
            bool operator==(const Menu&) const = default;
        };
        QList<Menu> menus;
        bool operator==(const Layout&) const = default;
    };
    Layout frameLayout() const;
    void adopt(QMainWindow* frame);
    void scheduleUpdate();
    void watch(QObject* o);
    QMenuBar* frameBar() const { return qobject_cast<QMenuBar*>(m_frameBar.data()); }

    QMenuBar* m_hostBar;
    QPointer<QWidget> m_container;
    QPointer<QMainWindow> m_frame;
    // The frame as an object, to know it among the container's children
    // that go (it is no main window any more then).
    QObject* m_frameObject = nullptr;
    // The frame's bar as an object: it is compared with the objects the
    // filter sees, also while it is being destroyed (and no longer a bar).
    QPointer<QObject> m_frameBar;
    // The host's own menus and, per menu, the host's own items.
    QList<QAction*> m_ownMenus;
    QList<QList<QAction*>> m_ownItems;
    QList<QPointer<QObject>> m_watched;
    // The separators before the frame's items in a host menu.
    QList<QAction*> m_separators;
    // What the bar shows now (m_built: it was built once).
    Layout m_layout;
    bool m_built = false;
    bool m_pending = false;
    bool m_updating = false;
};
