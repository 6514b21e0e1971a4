// The Selected Channel add-on in the host: its windows open from the host's
// Windows menu, attached to the console model; the main view is one window,
// each locked view a window of its own.

#include "genericeditor/ge_plugin.h"
#include "genericeditor/ge_property_page.h"
#include "genericeditor/ge_ui_server.h"
#include "genericeditor/tests/ge_test_support.h"
#include "platform/appserver/appserver.h"
#include "platform/memapi/mem_proxy.h"
#include "platform/sdk/addon_interface.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace ge_test;

namespace {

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
    bundle.install(QStringLiteral(GE_SELECTED_CHANNEL_ADDON), QStringLiteral("libqarn3_selectedChannel_addon.so"));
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
    const int before = int(workspace->subWindowList().size());
    mainView->trigger();
    mainView->trigger();
    pump([&] { return int(workspace->subWindowList().size()) > before; });
    ASSERT_EQ(int(workspace->subWindowList().size()), before + 1) << "the main view is one window";
    QWidget* main = workspace->subWindowList().last()->widget();
    EXPECT_EQ(main->objectName(), QStringLiteral("selectedChannel"));
    auto* fader = dynamic_cast<TMemProxy_qarn3*>(main->findChild<QWidget*>(QStringLiteral("stereoFader")));
    ASSERT_NE(fader, nullptr);
    EXPECT_TRUE(fader->memAPIReady()) << "the window was attached to the console model";

    additional->trigger();
    additional->trigger();
    pump([&] { return int(workspace->subWindowList().size()) >= before + 3; });
    ASSERT_EQ(int(workspace->subWindowList().size()), before + 3) << "every locked view is a window of its own";
    EXPECT_EQ(workspace->subWindowList().last()->widget()->windowTitle(), QStringLiteral("Selected Channel [Locked]"));

    page->Deactivate();
    page->Release();
    const int count = CAppServer_qarn3::useCount();
    plugin->Release();
    pump([&] { return CAppServer_qarn3::useCount() < count; });
}
