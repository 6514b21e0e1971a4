/*
 * Sets up a running plug-in for a test in its constructor and takes it down in its destructor.
 * Between the two, a test finds a menu item by its texts, triggers it and looks up the resulting
 * window by name. The lookups walk the live menus and workspace at each call and keep nothing, and
 * they give null or an empty list when a step on the way is missing.
 */
#pragma once
// The host bridge with add-ons of the bundle: the given add-on libraries
// copied into the plug-in folder of a temporary bundle, the plug-in connected
// to a fake host, its page activated and shown; the Windows menu's items, the
// workspace's windows and the model, as a user of the host reaches them.

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <initializer_list>

#include "genericeditor/ge_plugin.h"
#include "genericeditor/ge_property_page.h"
#include "genericeditor/ge_ui_server.h"
#include "genericeditor/tests/ge_test_support.h"
#include "platform/appserver/appserver.h"

namespace ge_test {

struct HostWithAddOns {
    TempBundle bundle;
    FakeHost host;
    FakeOutput output;
    CompIMPInitialise* plugin = nullptr;
    IPropertyPage* page = nullptr;

    explicit HostWithAddOns(std::initializer_list<const char*> addOns)
    {
        // The libraries are copied before the plug-in is created, so they are in place when it
        // connects.
        for (const char* file : addOns)
            bundle.install(QString::fromUtf8(file), QFileInfo(QString::fromUtf8(file)).fileName());
        // The pointer stands for the interface asked for, so it is cast to that interface first
        // and only then down to the class.
        plugin =
            static_cast<CompIMPInitialise*>(static_cast<IMPInitialise*>(MacLoaderFactory(nullptr, &IMPInitialiseUUID)));
        int flags = 0x40;
        plugin->MPConnect(host.unknown(), &output, nullptr, nullptr, &flags);
        page = static_cast<IPropertyPage*>(MacLoaderFactory(nullptr, &IPropertyPageUUID));
        IUnknown* objects[1] = {static_cast<IMPInitialise*>(plugin)};
        page->SetObjects(1, objects);
        const RECT r {0, 0, 1200, 800};
        page->Activate(0, &r, false);
        page->Show(kShowNormal);
    }
    // The page goes before the plug-in it was given. The use count is read before the release, so
    // that the wait can see it drop while events are pumped. The bundle, host and output are
    // members, so they outlive this body.
    ~HostWithAddOns()
    {
        if (page) {
            page->Deactivate();
            page->Release();
        }
        const int before = CAppServer_qarn3::useCount();
        plugin->Release();
        pump([&] { return CAppServer_qarn3::useCount() < before; });
    }
    IMemAPI* model() const { return plugin->Model(); }
    QMainWindow* frame() const
    {
        return page ? qobject_cast<QMainWindow*>(static_cast<CompIPropertyPage*>(page)->Frame()) : nullptr;
    }
    QMenu* windowsMenu()
    {
        QMainWindow* f = frame();
        // The title is compared with its mnemonic mark, so the ampersand is part of the match.
        for (QAction* a : f ? f->menuBar()->actions() : QList<QAction*>())
            if (a->menu() && a->menu()->title() == QLatin1String("&Windows"))
                return a->menu();
        return nullptr;
    }
    // Both texts must match exactly, and the first match wins; a submenu of the right name without
    // the item does not end the search.
    QAction* item(const QString& submenu, const QString& text)
    {
        QMenu* windows = windowsMenu();
        for (QAction* a : windows ? windows->actions() : QList<QAction*>())
            if (a->menu() && a->text() == submenu)
                for (QAction* i : a->menu()->actions())
                    if (i->text() == text)
                        return i;
        return nullptr;
    }
    // An entry is null where a subwindow holds no widget, so callers check each one.
    QList<QWidget*> windows()
    {
        QList<QWidget*> out;
        if (QMdiArea* area = plugin->UIServer() ? plugin->UIServer()->Workspace() : nullptr)
            for (QMdiSubWindow* s : area->subWindowList())
                out << s->widget();
        return out;
    }
    QWidget* window(const QString& name)
    {
        // Either the object name or the title may match, and the first window in the list wins.
        for (QWidget* w : windows())
            if (w && (w->objectName() == name || w->windowTitle() == name))
                return w;
        return nullptr;
    }
};

} // namespace ge_test
