// The Selected Channel add-on in the host: its windows open from the host's
// Windows menu, attached to the console model; the main view is one window,
// each locked view a window of its own.

#include "genericeditor/ge_plugin.h"
#include "genericeditor/ge_property_page.h"
#include "genericeditor/ge_ui_server.h"
#include "genericeditor/tests/ge_host_with_addons.h"
#include "genericeditor/tests/ge_test_support.h"
#include "platform/appserver/appserver.h"
#include "platform/memapi/mem_proxy.h"
#include "platform/sdk/addon_interface.h"

#include <QAbstractButton>
#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace ge_test;

namespace {

// Each test brings up the plug-in with real add-on libraries, drives it through menu actions or
// mouse clicks, and judges the result by the windows found in the workspace. Menus and widgets are
// looked up by their text or object name, so those strings are part of what is tested. Windows may
// appear only after events have run, so a trigger or press is followed by pump() with the expected
// state as its condition. The lookup helper here accepts a null menu and then finds nothing, which
// lets a missing submenu end in a failed assertion instead of a crash.
QAction* item(QMenu* menu, const QString& text)
{
    for (QAction* a : menu ? menu->actions() : QList<QAction*>())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

TEST(SelectedChannelInTheHost, OpensFromTheWindowsMenu)
{
    qarnTestApp();
    TempBundle bundle;
    FakeHost host;
    FakeOutput output;
    // The add-on is copied before MPConnect and Activate, so it is already in the folder that
    // QARN_BUNDLE_DIR names whenever the plug-in looks there.
    bundle.install(QStringLiteral(GE_SELECTED_CHANNEL_ADDON), QStringLiteral("libqarn3_selectedChannel_addon.so"));
    // The pointer is first taken as the interface whose id was requested and only then cast down
    // to the class, because the second cast may have to adjust the address.
    auto* plugin =
        static_cast<CompIMPInitialise*>(static_cast<IMPInitialise*>(MacLoaderFactory(nullptr, &IMPInitialiseUUID)));
    int flags = 0x40;
    plugin->MPConnect(host.unknown(), &output, nullptr, nullptr, &flags);
    auto* page = static_cast<IPropertyPage*>(MacLoaderFactory(nullptr, &IPropertyPageUUID));
    IUnknown* objects[1] = {static_cast<IMPInitialise*>(plugin)};
    page->SetObjects(1, objects);
    const RECT r {0, 0, 996, 716};
    page->Activate(0, &r, false);
    page->Show(kShowNormal);

    auto* frame = qobject_cast<QMainWindow*>(static_cast<CompIPropertyPage*>(page)->Frame());
    ASSERT_NE(frame, nullptr);
    QMenu* windows = nullptr;
    // Only actions that carry a menu are considered, and the title is compared with its ampersand,
    // as QMenu::title() returns it.
    for (QAction* a : frame->menuBar()->actions())
        if (a->menu() && a->menu()->title() == QStringLiteral("&Windows"))
            windows = a->menu();
    ASSERT_NE(windows, nullptr);
    QAction* submenu = item(windows, QStringLiteral("Selected Channel"));
    ASSERT_NE(submenu, nullptr);
    QAction* mainView = item(submenu->menu(), QStringLiteral("Main View"));
    QAction* additional = item(submenu->menu(), QStringLiteral("Additional View"));
    ASSERT_TRUE(mainView && additional);
    EXPECT_EQ(mainView->shortcut(), QKeySequence(QStringLiteral("Ctrl+3")));

    QMdiArea* workspace = plugin->UIServer()->Workspace();
    ASSERT_NE(workspace, nullptr);
    // The workspace may already hold windows, so the checks below count from this number and not
    // from zero.
    const int before = int(workspace->subWindowList().size());
    mainView->trigger();
    // The second trigger must not add a window: with 2 windows before, the count has to be exactly
    // 3.
    mainView->trigger();
    pump([&] { return int(workspace->subWindowList().size()) > before; });
    ASSERT_EQ(int(workspace->subWindowList().size()), before + 1) << "the main view is one window";
    // subWindowList() lists windows in creation order by default, so last() is the newest one.
    QWidget* main = workspace->subWindowList().last()->widget();
    EXPECT_EQ(main->objectName(), QStringLiteral("selectedChannel"));
    // findChild() looks for a plain QWidget and the dynamic_cast crosses over to the proxy base.
    // The result is null both when the fader is missing and when it is of another type, so one
    // assertion covers both.
    auto* fader = dynamic_cast<TMemProxy_qarn3*>(main->findChild<QWidget*>(QStringLiteral("stereoFader")));
    ASSERT_NE(fader, nullptr);
    EXPECT_TRUE(fader->memAPIReady()) << "the window was attached to the console model";

    additional->trigger();
    additional->trigger();
    // One main view and two locked views make before + 3. The wait accepts more, and the exact
    // comparison after it rejects a surplus window.
    pump([&] { return int(workspace->subWindowList().size()) >= before + 3; });
    ASSERT_EQ(int(workspace->subWindowList().size()), before + 3) << "every locked view is a window of its own";
    EXPECT_EQ(workspace->subWindowList().last()->widget()->windowTitle(), QStringLiteral("Selected Channel [Locked]"));

    page->Deactivate();
    page->Release();
    // Read before the plug-in's last Release, so that the wait below sees the count fall relative
    // to it. The wait gives the teardown time to run its events while host, output and bundle
    // still exist, since they are destroyed only when the test returns.
    const int count = CAppServer_qarn3::useCount();
    plugin->Release();
    pump([&] { return CAppServer_qarn3::useCount() < count; });
}

// The window's LIBRARY buttons, pressed with the mouse, open the one library
// window at their page; the gate's and the compressor's choose Dynamics 1 or
// 2 on the dynamics page's list, also when the window opens with that press
// and the page's list comes later.
TEST(SelectedChannelInTheHost, LibraryButtonsOpenTheirPage)
{
    qarnTestApp();
    constexpr int kSlow = 30000; // a library window opens two add-ons' windows
    HostWithAddOns host({GE_SELECTED_CHANNEL_ADDON, GE_LIBRARY_ADDON, GE_LIBTEMPLATE_ADDON});
    QAction* mainView = host.item(QStringLiteral("Selected Channel"), QStringLiteral("Main View"));
    ASSERT_NE(mainView, nullptr);
    mainView->trigger();
    QWidget* main = nullptr;
    // The condition also stores the window it finds, so main is valid once this assertion has
    // passed.
    ASSERT_TRUE(pump([&] { return (main = host.window(QStringLiteral("selectedChannel"))) != nullptr; }));
    QMdiArea* workspace = host.plugin->UIServer()->Workspace();
    workspace->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(main->parentWidget()));
    // press() insists on a visible button, which needs its window to be shown first.
    pump([&] { return main->isVisible(); });

    // Looked up anew on every call, because the library window is deleted and opened again during
    // the test and a kept pointer would dangle.
    auto libraryWindow = [&] { return host.window(QStringLiteral("Library Window")); };
    // Copes with a missing window, stack or page, so it can be polled while the library window is
    // still being built.
    auto shownPage = [&]() -> QString {
        QWidget* library = libraryWindow();
        auto* stack = library ? library->findChild<QStackedWidget*>(QStringLiteral("pageStack")) : nullptr;
        return stack && stack->currentWidget() ? stack->currentWidget()->objectName() : QString();
    };
    // False means either unchecked or not there yet. The EXPECT_FALSE checks below therefore come
    // after a wait for the other button to be checked, when the list exists.
    auto dynamicsOn = [&](int n) {
        QWidget* library = libraryWindow();
        QWidget* list = library ? library->findChild<QWidget*>(QStringLiteral("page_Dynamics")) : nullptr;
        auto* button = list ? list->findChild<QAbstractButton*>(QStringLiteral("onoffDynamics%1").arg(n)) : nullptr;
        return button && button->isChecked();
    };
    // A failed ASSERT leaves only this lambda, which must return void for the macro to compile.
    auto press = [&](const char* name) {
        auto* button = main->findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    };

    // The compressor's button opens the window: its dynamics list comes with
    // the window's first page, after the press.
    press("compLibraryButton");
    EXPECT_TRUE(pump([&] { return shownPage() == QStringLiteral("page_Dynamics") && dynamicsOn(2); }, kSlow))
        << qPrintable(shownPage());
    EXPECT_FALSE(dynamicsOn(1));
    press("eqLibraryButton");
    EXPECT_TRUE(pump([&] { return shownPage() == QStringLiteral("page_InputEq"); }, kSlow)) << qPrintable(shownPage());
    // The EQ press has left the dynamics page, so this one has to bring the page back and also
    // move the choice from 2 to 1.
    press("gateLibraryButton");
    EXPECT_TRUE(pump([&] { return shownPage() == QStringLiteral("page_Dynamics") && dynamicsOn(1); }, kSlow))
        << qPrintable(shownPage());
    EXPECT_FALSE(dynamicsOn(2));
    // The dynamics page is already showing here, so only the choice in its list has to change.
    press("compLibraryButton");
    EXPECT_TRUE(pump([&] { return dynamicsOn(2); }, kSlow));
    press("csLibraryButton");
    EXPECT_TRUE(pump([&] { return shownPage() == QStringLiteral("page_InputChan"); }, kSlow))
        << qPrintable(shownPage());

    // The window closed, the gate's button opens it again at Dynamics 1.
    delete libraryWindow()->parentWidget();
    // Deleting the subwindow takes the library widget inside it along. The next press must find no
    // window, or it would not test opening a new one.
    pump([&] { return libraryWindow() == nullptr; });
    press("gateLibraryButton");
    EXPECT_TRUE(pump([&] { return shownPage() == QStringLiteral("page_Dynamics") && dynamicsOn(1); }, kSlow))
        << qPrintable(shownPage());
}
