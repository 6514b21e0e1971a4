// The plug-in object end to end with the real console model: the factory,
// the add-on loader's filters, aggregation, connect, menus, windows and the
// window list, persistence and services, and the teardown.

#include "platform/sdk/addon_interface.h"
#include "genericeditor/ge_event_filter.h"
#include "genericeditor/ge_input_output.h"
#include "genericeditor/ge_persist.h"
#include "genericeditor/ge_plugin.h"
#include "genericeditor/ge_property_page.h"
#include "genericeditor/ge_ui_server.h"
#include "genericeditor/tests/ge_test_support.h"
#include "tests/support/test_dialogs.h"
#include "platform/appserver/appserver.h"
#include "console/model/mem_element_index.h"
#include "platform/memapi/imemapi.h"

#include <QAction>
#include <QBuffer>
#include <QDataStream>
#include <QDialog>
#include <QDirIterator>
#include <QKeySequence>
#include <QLibrary>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace ge_test;

namespace {

// An in-memory stream with one buffer and one read position. Writing appends and does not touch
// the read position, so a test can save into a fresh stream and load from it straight away,
// reading from the first byte. Its initial position is 0; a second load from the same object needs
// `pos` set back.
class MemStream : public IStream {
public:
    QByteArray data;
    qsizetype pos = 0;
    HRESULT QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants because the object lives on a test's stack: a Release must not
    // delete it.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    // A short read still hands over the bytes that are there but returns E_FAIL. With 10 bytes,
    // `pos` 8 and a count of 4, two bytes are copied, `pos` becomes 10, `done` is 2 and the call
    // fails. This is how a loader notices a cut stream.
    HRESULT Read(void* buffer, uint32_t count, uint32_t* done) override
    {
        // The result is negative if `pos` lies past the end, hence the test before the copy and
        // the lower bound of 0 below.
        const qsizetype n = qMin<qsizetype>(count, data.size() - pos);
        if (n > 0)
            std::memcpy(buffer, data.constData() + pos, size_t(n));
        pos += qMax<qsizetype>(n, 0);
        if (done)
            *done = uint32_t(qMax<qsizetype>(n, 0));
        return n == qsizetype(count) ? S_OK : E_FAIL;
    }
    HRESULT Write(const void* buffer, uint32_t count, uint32_t* done) override
    {
        data.append(static_cast<const char*>(buffer), count);
        if (done)
            *done = count;
        return S_OK;
    }
};

// Linux keeps one directory per live thread of the process here, so the number of entries is the
// number of threads, whoever started them.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The factory returns a void pointer to the IMPInitialise interface. It must go back through that
// type first, because a cast straight from void to the class would not adjust the address for the
// base. The caller owns the one reference.
CompIMPInitialise* newPlugin()
{
    return static_cast<CompIMPInitialise*>(static_cast<IMPInitialise*>(MacLoaderFactory(nullptr, &IMPInitialiseUUID)));
}

// Releases the last reference and waits for the teardown on the GUI thread.
bool releasePlugin(CompIMPInitialise* plugin)
{
    // The count is read before the release, since the teardown may lower it at any moment
    // afterwards. The result is false if it has not dropped by the time the pump gives up, which
    // also happens when the caller's reference was not the last one.
    const int before = CAppServer_qarn3::useCount();
    plugin->Release();
    return pump([&] { return CAppServer_qarn3::useCount() < before; });
}

bool isLoaded(const QString& path)
{
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
    // load it. A handle that is given counts as a reference and must be closed, or the check
    // itself would keep the library loaded.
    void* h = dlopen(path.toLocal8Bit().constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

// Reads a counter inside the add-on. The same path resolves to the library the plug-in uses, so
// the numbers are those of the running add-on. The tests read 0 as windows attached, 1 as commands
// executed, 3 as menus-built calls, 5 as windows-reopened calls and 6 as records not yet returned;
// -1 means the symbol was not found.
int addonStat(const QString& path, int which)
{
    // Resolving loads the file if needed, and the destructor of QLibrary does not unload it. A
    // test that checks for unloading should therefore not call this first.
    QLibrary lib(path);
    auto f = reinterpret_cast<int (*)(int)>(lib.resolve("ge_test_addon_stat"));
    return f ? f(which) : -1;
}

class PluginTest : public ::testing::Test {
protected:
    // Widgets and event processing need the application object, so it is asked for before each
    // test body runs.
    void SetUp() override { qarnTestApp(); }
};

} // namespace

TEST_F(PluginTest, FactoryMakesObjectsByTypeUUID)
{
    TempBundle bundle;
    auto* page = static_cast<IPropertyPage*>(MacLoaderFactory(nullptr, &IPropertyPageUUID));
    ASSERT_NE(page, nullptr);
    void* p = nullptr;
    // The query adds a reference to the one from the factory, so two releases follow.
    EXPECT_EQ(page->QueryInterface(IPropertyPageUUID, &p), S_OK);
    EXPECT_EQ(p, page);
    page->Release();
    page->Release();

    // The factory goes by the interface type of the object to make. Event filter and persistence
    // are no such types, although a plug-in object answers for both through QueryInterface, and
    // the class id of the page is refused as well.
    for (const CFUUIDBytes& other : {IMPEventFilterUUID, IPersistStreamUUID, PropertyPageClassId, IUnknownUUID})
        EXPECT_EQ(MacLoaderFactory(nullptr, &other), nullptr);
    EXPECT_EQ(MacLoaderFactory(nullptr, nullptr), nullptr);

    CompIMPInitialise* plugin = newPlugin();
    ASSERT_NE(plugin, nullptr);
    // The aggregated persistence answers through the plug-in object and
    // counts on the plug-in object.
    void* persist = nullptr;
    ASSERT_EQ(plugin->QueryInterface(IPersistStreamUUID, &persist), S_OK);
    ASSERT_NE(persist, nullptr);
    EXPECT_NE(persist, static_cast<void*>(static_cast<IMPInitialise*>(plugin)));
    // The count goes from 1 to 2 with the query and back to 1 when the persistence pointer is
    // released, although that pointer has another address than the plug-in's.
    EXPECT_EQ(plugin->UseCount(), 2);
    static_cast<IPersistStream*>(persist)->Release();
    EXPECT_EQ(plugin->UseCount(), 1);
    for (const CFUUIDBytes& id :
         {IMPEventFilterUUID, IMPNotificationSinkUUID, IMPServicesUUID, ISpecifyPropertyPagesUUID}) {
        // Each interface begins with the three IUnknown methods, so it can be released through
        // that type. A reference left over from one of these rounds would show in the count of 1
        // expected further down.
        void* q = nullptr;
        ASSERT_EQ(plugin->QueryInterface(id, &q), S_OK);
        static_cast<IUnknown*>(q)->Release();
    }
    // The pointer starts out non-null so that the test can tell a refused query that writes null
    // from one that leaves the output alone.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(plugin->QueryInterface(IStreamUUID, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(plugin->UseCount(), 1);
    EXPECT_TRUE(releasePlugin(plugin));
}

TEST_F(PluginTest, AddOnLoaderFilters)
{
    TempBundle bundle;
    // Three copies of the same good library differ only in name and place: an upper-case suffix is
    // accepted, a further suffix after it is not, and subfolders are searched. Of all the files
    // installed here, two end up as descriptors.
    const QString upper = bundle.install(QStringLiteral(GE_TEST_ADDON), QStringLiteral("A.SO"));
    const QString bak = bundle.install(QStringLiteral(GE_TEST_ADDON), QStringLiteral("b.so.bak"));
    const QString sub = bundle.install(QStringLiteral(GE_TEST_ADDON), QStringLiteral("sub/c.so"));
    // These are real libraries whose factory gives nothing, so they have to be loaded to be found
    // out and must then be unloaded again.
    const QString null1 = bundle.install(QStringLiteral(GE_TEST_ADDON_NULL), QStringLiteral("null1.so"));
    const QString null2 = bundle.install(QStringLiteral(GE_TEST_ADDON_NULL), QStringLiteral("null2.so"));
    const QString writable = bundle.install(QStringLiteral(GE_TEST_ADDON), QStringLiteral("w.so"));
    // The existing permissions are kept and one bit is added, so that the refusal can only come
    // from the file being writable by others.
    QFile::setPermissions(writable, QFile::permissions(writable) | QFile::WriteOther);
    {
        // The library suffix stands inside this name but not at its end.
        QFile text(bundle.plugins() + QStringLiteral("notes.so.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not an add-on");
    }
    // The opposite case: the name is that of an add-on, the content is not, so it is the loading
    // that has to fail without stopping the scan.
    QFile junk(bundle.plugins() + QStringLiteral("junk.so"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library either");
    junk.close();

    EXPECT_TRUE(CompIMPInitialise::IsLoadableAddOnFile(upper));
    EXPECT_FALSE(CompIMPInitialise::IsLoadableAddOnFile(bak));
    EXPECT_FALSE(CompIMPInitialise::IsLoadableAddOnFile(writable));
    // Stays empty unless the test runs as root, and the later check for this file is skipped in
    // that case.
    QString foreign;
    if (::geteuid() == 0) { // only root can give a file away
        foreign = bundle.install(QStringLiteral(GE_TEST_ADDON), QStringLiteral("foreign.so"));
        ASSERT_EQ(::chown(foreign.toLocal8Bit().constData(), 65534, 65534), 0);
        EXPECT_FALSE(CompIMPInitialise::IsLoadableAddOnFile(foreign));
    }

    // Making the plug-in object already scans the folder: the descriptors are there without any
    // connect. Each file must therefore be in place before this line.
    CompIMPInitialise* plugin = newPlugin();
    ASSERT_EQ(plugin->Descriptors().size(), 2);
    EXPECT_EQ(plugin->Descriptors()[0]->library->fileName(), upper);
    EXPECT_EQ(plugin->Descriptors()[1]->library->fileName(), sub);
    // An add-on's directory is the folder of its own library, here the subfolder, not the root of
    // the plug-in folder.
    EXPECT_EQ(plugin->Descriptors()[1]->directory.absolutePath(), QFileInfo(sub).absolutePath());
    // Loading alone does not fill in the class id. Once the plug-in is connected and its page
    // activated, the menu test finds it set.
    EXPECT_TRUE(plugin->Descriptors()[0]->classId.isNull());
    // Null factories, missing symbols and skipped files leave nothing loaded.
    EXPECT_FALSE(isLoaded(null1));
    EXPECT_FALSE(isLoaded(null2));
    EXPECT_FALSE(isLoaded(bak));
    EXPECT_FALSE(isLoaded(writable));
    if (!foreign.isEmpty()) {
        EXPECT_FALSE(isLoaded(foreign));
    }
    EXPECT_TRUE(isLoaded(upper));
    EXPECT_TRUE(releasePlugin(plugin));
    // The teardown unloads every add-on.
    EXPECT_FALSE(isLoaded(upper));
    EXPECT_FALSE(isLoaded(sub));
}

TEST_F(PluginTest, ConnectArgumentsFlagsAndPorts)
{
    TempBundle bundle;
    FakeHost host;
    // Index 0 holds the input ports and index 1 the output ports, each with a number, an id and a
    // name.
    host.ports[0] = {{7, QUuid::createUuid(), QStringLiteral("in")}};
    host.ports[1] = {{8, QUuid::createUuid(), QStringLiteral("out")}};
    FakeOutput output;
    CompIMPInitialise* plugin = newPlugin();
    // A marker value: the refused calls below must leave it as it is, and only the successful
    // connect may write the flags.
    int flags = 0xFF;
    EXPECT_EQ(plugin->MPConnect(host.unknown(), &output, nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(plugin->MPConnect(nullptr, &output, nullptr, nullptr, &flags), E_INVALIDARG);
    EXPECT_EQ(flags, 0xFF);
    EXPECT_EQ(plugin->Model(), nullptr);

    ASSERT_EQ(plugin->MPConnect(host.unknown(), &output, nullptr, nullptr, &flags), S_OK);
    EXPECT_EQ(flags, 0x40);
    ASSERT_NE(plugin->Model(), nullptr);
    ASSERT_NE(plugin->Port(0), nullptr);
    // Valid port indexes run from 0 to one less than the number of proxies the model needs. The
    // number itself is the first index out of range and answers null.
    EXPECT_EQ(plugin->Port(plugin->Model()->MAPI_proxiesNeeded()), nullptr);
    EXPECT_TRUE(plugin->EventFilter()->Enabled());
    // A plug is looked up by the port's id and its text is the number and the name joined by a
    // semicolon, so port 7 named "in" reads "7;in".
    EXPECT_EQ(plugin->Port(0)->plugs(false).value(host.ports[0][0].id), QStringLiteral("7;in"));

    // A second connect disconnects first and builds the ports again.
    int again = 0xFF;
    ASSERT_EQ(plugin->MPConnect(host.unknown(), &output, nullptr, nullptr, &again), S_OK);
    ASSERT_NE(plugin->Port(0), nullptr);

    EXPECT_EQ(plugin->MPDisconnect(), S_OK);
    EXPECT_EQ(plugin->Port(0), nullptr);
    EXPECT_FALSE(plugin->EventFilter()->Enabled());
    EXPECT_EQ(plugin->Host(), nullptr);
    EXPECT_TRUE(releasePlugin(plugin));
    // The fake host starts with its own single reference. Two connects, one disconnect and the
    // teardown must have given back whatever they took, so the count is 1 again.
    EXPECT_EQ(host.refs, 1);
}

namespace {
// A connected plug-in with the test add-on, its page activated.
struct Editor {
    // The destructor body releases the plug-in before the members are destroyed, so the add-on
    // folder, the host and the output outlive the object that uses them.
    TempBundle bundle;
    FakeHost host;
    FakeOutput output;
    CompIMPInitialise* plugin = nullptr;
    IPropertyPage* page = nullptr;
    QString addon;

    // The order matters: the add-on is installed before the plug-in scans the folder, the plug-in
    // is connected before the page is activated, and the page is given its plug-in before
    // Activate. Activating builds the menus; no window is open until a test calls Show.
    Editor()
    {
        addon = bundle.install(QStringLiteral(GE_TEST_ADDON), QStringLiteral("test_addon.so"));
        plugin = newPlugin();
        int flags = 0x40;
        plugin->MPConnect(host.unknown(), &output, nullptr, nullptr, &flags);
        page = static_cast<IPropertyPage*>(MacLoaderFactory(nullptr, &IPropertyPageUUID));
        // The cast names one base, because the class has several interfaces and each of them leads
        // to an IUnknown.
        IUnknown* objects[1] = {static_cast<IMPInitialise*>(plugin)};
        page->SetObjects(1, objects);
        const RECT r {0, 0, 996, 716};
        page->Activate(0, &r, false);
    }
    // The page goes first, so that no reference of the page can outlast it and the one given up in
    // releasePlugin is the last.
    ~Editor()
    {
        page->Deactivate();
        page->Release();
        releasePlugin(plugin);
    }
    CUserInterfaceServer* server() { return plugin->UIServer(); }
    QMdiArea* workspace() { return server()->Workspace(); }
    // Without a workspace the answer is an empty list, so tests can compare sizes without checking
    // for null first.
    QList<QMdiSubWindow*> windows() { return workspace() ? workspace()->subWindowList() : QList<QMdiSubWindow*>(); }
    // Searches the top level of the menu bar only, by the exact title with its ampersand. Null
    // thus means "not in the bar"; the menu may still exist on the server.
    QMenu* menu(const QString& title)
    {
        auto* frame = qobject_cast<QMainWindow*>(static_cast<CompIPropertyPage*>(page)->Frame());
        for (QAction* a : frame->menuBar()->actions())
            if (a->menu() && a->menu()->title() == title)
                return a->menu();
        return nullptr;
    }
};

// Separators become "-", so one comparison checks the items, their order and the grouping
// together.
QStringList texts(QMenu* m)
{
    QStringList out;
    for (QAction* a : m->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}
} // namespace

TEST_F(PluginTest, MenusSortedByGroupAndOrderWithPaths)
{
    Editor e;
    QMenu* windows = e.menu(QStringLiteral("&Windows"));
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(texts(windows), (QStringList {QStringLiteral("Close"), QStringLiteral("Close All"), QStringLiteral("-"),
                                            QStringLiteral("Tile"), QStringLiteral("Cascade"), QStringLiteral("-"),
                                            QStringLiteral("Selected Channel")}));
    // An item path with more parts than menu and item makes a submenu, reached here through the
    // action that stands for it.
    QMenu* selected = windows->actions().last()->menu();
    ASSERT_NE(selected, nullptr);
    // Group 300: order 10 before order 20.
    EXPECT_EQ(texts(selected), (QStringList {QStringLiteral("Overview"), QStringLiteral("Main View")}));
    EXPECT_EQ(selected->actions().last()->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
    // Group 100 comes first in the bar; the separator of an empty submenu is dropped.
    auto* frame = qobject_cast<QMainWindow*>(static_cast<CompIPropertyPage*>(e.page)->Frame());
    ASSERT_GE(frame->menuBar()->actions().size(), 2);
    EXPECT_EQ(frame->menuBar()->actions()[0]->text(), QStringLiteral("Tools"));
    EXPECT_EQ(texts(e.menu(QStringLiteral("Tools"))), (QStringList {QStringLiteral("First"), QStringLiteral("Run")}));
    // A single-part path makes no item and no menu.
    EXPECT_EQ(e.menu(QStringLiteral("Single")), nullptr);
    EXPECT_FALSE(e.server()->Menus().contains(QStringLiteral("Single")));
    // Every record went back to the add-on; the descriptor holds the class.
    EXPECT_EQ(addonStat(e.addon, 6), 0);
    EXPECT_FALSE(e.plugin->Descriptors()[0]->classId.isNull());
    EXPECT_EQ(addonStat(e.addon, 3), 1); // told that the menus are built
    // A menu asked for by title alone exists but is not in the bar.
    QMenu* extra = nullptr;
    EXPECT_EQ(e.server()->GetMenu(QStringLiteral("Extra"), &extra), S_OK);
    EXPECT_NE(extra, nullptr);
    EXPECT_EQ(e.menu(QStringLiteral("Extra")), nullptr);
}

// A workspace window's frame has the desktop's close keys for its own Close,
// which the toolkit makes keys of the frame while the focus is inside it:
// the frame keeps those that no menu item holds, the Windows menu's Close
// key (Ctrl+W) is the menu's alone, and so is a key an item takes later once
// the frames give way again.
TEST_F(PluginTest, AFrameGivesUpTheKeysOfTheMenus)
{
    // The frame exists only once the page is shown, which opens one window.
    Editor e;
    e.page->Show(kShowNormal);
    ASSERT_EQ(e.windows().size(), 1);
    QMdiSubWindow* frame = e.windows()[0];
    const auto frameKeys = [frame] {
        QList<QKeySequence> keys;
        // An action can hold several keys and may lose just some of them, so the whole list is
        // collected and not only the first key.
        for (QAction* a : frame->actions())
            keys << a->shortcuts();
        return keys;
    };
    // The expected keys are computed from the platform's own list, and the comparison includes
    // their order. If the platform closes with Ctrl+F4 and Ctrl+W, `kept` is Ctrl+F4 at first and
    // empty after the late item has taken that key.
    QList<QKeySequence> kept = QKeySequence::keyBindings(QKeySequence::Close);
    const QKeySequence closeItem(Qt::CTRL | Qt::Key_W);
    ASSERT_TRUE(kept.contains(closeItem));
    kept.removeAll(closeItem);
    EXPECT_EQ(frameKeys(), kept);
    // (The platform's close keys besides Ctrl+W: Ctrl+F4 offscreen, none on X.)
    if (kept.isEmpty())
        return;

    QMenu* extra = nullptr;
    ASSERT_EQ(e.server()->GetMenu(QStringLiteral("Extra"), &extra), S_OK);
    extra->addAction(QStringLiteral("Late"))->setShortcut(kept.first());
    e.server()->YieldMenuKeys();
    kept.removeFirst();
    EXPECT_EQ(frameKeys(), kept);
}

TEST_F(PluginTest, WindowsOpenReopenAndCommands)
{
    Editor e;
    // Read before the first Show, so the difference of 2 further down covers the window opened at
    // start and editor 2. The repeated opening of editor 1 must add nothing.
    const int attachedBefore = addonStat(e.addon, 0);
    e.page->Show(kShowNormal);
    // First show without a list: the editors flagged to open at start.
    ASSERT_EQ(e.windows().size(), 1);
    EXPECT_EQ(e.windows()[0]->widget()->objectName(), QStringLiteral("TestEditor1"));
    const QUuid cls = e.plugin->Descriptors()[0]->classId.toQUuid();
    QWidget* w = nullptr;
    ASSERT_EQ(e.server()->OpenEditor(cls, 2, &w, nullptr, 1), S_OK);
    // A single-instance editor opened again is the same window, attached once.
    QWidget* again = nullptr;
    e.server()->OpenEditor(cls, 1, &again, nullptr, 1);
    EXPECT_EQ(again, e.windows()[0]->widget());
    EXPECT_EQ(addonStat(e.addon, 0), attachedBefore + 2);
    ASSERT_EQ(e.windows().size(), 2);
    QWidget* found = nullptr;
    EXPECT_EQ(e.server()->FindEditor(cls, 2, &found), S_OK);
    EXPECT_EQ(found, w);
    // The number is part of the search: the class is right, but no open window has number 0, and
    // that is a failure, not the first window found.
    EXPECT_EQ(e.server()->FindEditor(cls, 0, &found), E_FAIL);

    // A command runs and leaves no window.
    const int executed = addonStat(e.addon, 1);
    e.server()->editor_helper(5, e.plugin->Descriptors()[0], 0);
    // A condition that is never true turns the pump into a plain wait of 50 ms, which gives
    // deferred work time to run. Its result is ignored on purpose.
    pump([] { return false; }, 50);
    EXPECT_EQ(addonStat(e.addon, 1), executed + 1);
    EXPECT_EQ(e.windows().size(), 2);

    // Deactivate keeps the list; activate and show reopen both, in the
    // list's (stacking) order, with their private data.
    QStringList stacking;
    // The stacking order lists the topmost window last. Reopening in this order puts the same
    // window on top again, so it is compared with the creation order of the new windows below.
    for (QMdiSubWindow* s : e.workspace()->subWindowList(QMdiArea::StackingOrder))
        stacking << s->widget()->objectName();
    e.page->Deactivate();
    // Closing may finish in the event loop, so the page is not activated again until the server
    // holds no editor.
    pump([&] { return e.server()->CreatedEditors().isEmpty(); });
    EXPECT_TRUE(e.server()->CreatedEditors().isEmpty());
    IUnknown* objects[1] = {static_cast<IMPInitialise*>(e.plugin)};
    e.page->SetObjects(1, objects);
    const RECT r {0, 0, 996, 716};
    e.page->Activate(0, &r, false);
    e.page->Show(kShowShow);
    ASSERT_EQ(e.windows().size(), 2);
    QStringList names;
    for (QMdiSubWindow* s : e.workspace()->subWindowList(QMdiArea::CreationOrder))
        names << s->widget()->objectName();
    EXPECT_EQ(names, stacking);
    for (QMdiSubWindow* s : e.workspace()->subWindowList()) {
        // The last character of the object name is the editor's number: "TestEditor2" gives "2"
        // and the expected private data "data-2-".
        const QString kind = s->widget()->objectName().right(1);
        EXPECT_EQ(s->widget()->property("loadedPrivateData").toString(), QStringLiteral("data-%1-").arg(kind));
    }
    EXPECT_EQ(addonStat(e.addon, 5), 2); // told twice that windows were reopened
}

// A window opened, drawn and closed again and again keeps nothing of its
// pictures: over 300 rounds the heap in use grows by less than 512 bytes a
// round (the toolkit's pixmap cache kept the scaled title bar icon of every
// frame drawn, some 2 KiB a round, while each frame had its own copy).
TEST_F(PluginTest, AWindowOpenedDrawnAndClosedAgainAndAgainKeepsNothing)
{
    Editor e;
    e.page->Show(kShowNormal);
    const QUuid cls = e.plugin->Descriptors()[0]->classId.toQUuid();
    // One round opens editor 2, draws its frame, closes it and waits until the widget is really
    // deleted. Without that wait, windows still due for deletion would be counted as growth.
    auto round = [&] {
        QWidget* w = nullptr;
        e.server()->OpenEditor(cls, 2, &w, nullptr, 1);
        // The guarded pointer becomes null when the widget is deleted, which the raw pointer would
        // not show.
        QPointer<QWidget> window(w);
        if (w && w->parentWidget())
            w->parentWidget()->grab(); // the frame's title bar with its icon
        e.server()->CloseEditor(w);
        e.server()->destroyHiddenWindows();
        return pump([&] { return window.isNull(); });
    };
    // The first rounds fill caches and make allocations that happen once, so they run before the
    // heap is measured.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(round());
    constexpr int kRounds = 300;
    // This field counts the bytes handed out by malloc, so freed memory that the process keeps
    // does not disturb the result. The limit is 300 * 512 = 153600 bytes, while 2 KiB kept in each
    // round would come to 614400.
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < kRounds; ++i)
        ASSERT_TRUE(round());
    const size_t after = mallinfo2().uordblks;
    // The difference is taken signed because the heap in use may also have shrunk.
    const long grown = long(after) - long(before);
    EXPECT_LT(grown, kRounds * 512) << grown / kRounds << " bytes a round";
}

// The opener's record flags: hidden instead of deleted (0x100) until the
// hidden windows are destroyed, the add-on's other windows closed first
// (0x200), a command's widget handed to the caller (0x08 | 0x20), and a
// saved rectangle without height reopened 100 high.
TEST_F(PluginTest, OpenerFlagsAndAFlatSavedRectangle)
{
    Editor e;
    e.page->Show(kShowNormal);
    ASSERT_EQ(e.windows().size(), 1);
    const QUuid cls = e.plugin->Descriptors()[0]->classId.toQUuid();

    QWidget* w = nullptr;
    // Editor 6 is the one that is hidden on closing.
    ASSERT_EQ(e.server()->OpenEditor(cls, 6, &w, nullptr, 1), S_OK);
    QPointer<QWidget> hidden(w);
    e.server()->CloseEditor(w);
    // The wait gives a deferred deletion its chance, so a widget that is still there afterwards
    // was kept and not merely waiting to be deleted.
    pump([] { return false; }, 50);
    ASSERT_FALSE(hidden.isNull());
    EXPECT_TRUE(hidden->parentWidget()->isHidden());
    QWidget* again = nullptr;
    ASSERT_EQ(e.server()->OpenEditor(cls, 6, &again, nullptr, 1), S_OK);
    EXPECT_EQ(again, hidden.data());
    EXPECT_FALSE(hidden->parentWidget()->isHidden());
    // Closing only hides the window once more; it takes the call after it to delete the widget.
    e.server()->CloseEditor(again);
    e.server()->destroyHiddenWindows();
    EXPECT_TRUE(pump([&] { return hidden.isNull(); }));

    QWidget* only = nullptr;
    ASSERT_EQ(e.server()->OpenEditor(cls, 2, &only, nullptr, 1), S_OK);
    ASSERT_EQ(e.windows().size(), 2);
    // Editors 1 and 2 are open at this point. Opening editor 7 closes both, and the variable now
    // points to the new window, the one expected to remain.
    ASSERT_EQ(e.server()->OpenEditor(cls, 7, &only, nullptr, 1), S_OK);
    EXPECT_TRUE(pump([&] { return e.windows().size() == 1; }));
    // The lookup that tolerates an empty list keeps a failed wait above from turning into a read
    // past the end.
    EXPECT_EQ(e.windows().value(0) ? e.windows()[0]->widget() : nullptr, only);

    const int executed = addonStat(e.addon, 1);
    QWidget* handed = nullptr;
    // Editor 8 is a command. Its widget comes back without a parent, is not executed and gets no
    // window, so the caller owns it and deletes it below.
    ASSERT_EQ(e.server()->OpenEditor(cls, 8, &handed, nullptr, 1), S_OK);
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(handed->parentWidget(), nullptr);
    EXPECT_EQ(addonStat(e.addon, 1), executed);
    EXPECT_EQ(e.windows().size(), 1);
    delete handed;

    QByteArray list;
    {
        // A window takes four values: its key, its rectangle, its private data and a number. Two
        // invalid values end the list. The rectangle is given by its corners, both inclusive, so
        // it is 249 - 30 + 1 = 220 wide but only 40 - 40 + 1 = 1 high.
        QDataStream out(&list, QIODevice::WriteOnly);
        out << QVariant(CUserInterfaceServer::MakeWindowKey(2, cls)) << QVariant(QRect(QPoint(30, 40), QPoint(249, 40)))
            << QVariant() << QVariant(uint(0)) << QVariant() << QVariant();
    }
    QDataStream in(list);
    e.server()->LoadEditorWindows(in);
    EXPECT_EQ(e.server()->SavedWindows().size(), 4);
    e.server()->ReopenSavedEditors(false);

    QWidget* flat = nullptr;
    // Looked up by name, because other windows may still be open beside it.
    for (QMdiSubWindow* s : e.windows())
        if (s->widget()->objectName() == QStringLiteral("TestEditor2"))
            flat = s->widget();
    ASSERT_NE(flat, nullptr);
    // The width of 220 is kept and the height is raised to 100. The saved size applies to the
    // editor widget, the saved position to the frame around it.
    EXPECT_EQ(flat->size(), QSize(220, 100));
    EXPECT_EQ(flat->parentWidget()->pos(), QPoint(30, 40));
}

TEST_F(PluginTest, WindowListRoundTripAndTerminator)
{
    Editor e;
    // No windows: exactly the two invalid values.
    QByteArray empty;
    {
        QDataStream out(&empty, QIODevice::WriteOnly);
        e.server()->StreamEditorWindows(false, out);
    }
    {
        QDataStream in(empty);
        QVariant a, b;
        in >> a >> b;
        EXPECT_FALSE(a.isValid());
        EXPECT_FALSE(b.isValid());
        EXPECT_TRUE(in.atEnd());
    }

    e.page->Show(kShowNormal);
    const QUuid cls = e.plugin->Descriptors()[0]->classId.toQUuid();
    QWidget* w = nullptr;
    e.server()->OpenEditor(cls, 2, &w, nullptr, 1);
    ASSERT_EQ(e.windows().size(), 2);
    QByteArray list;
    {
        // The first argument gives the direction: false writes the open windows, true reads into
        // the saved list without opening anything. The extra value behind the list shows whether
        // the reader takes too much.
        QDataStream out(&list, QIODevice::WriteOnly);
        e.server()->StreamEditorWindows(false, out);
        out << QVariant(QStringLiteral("after the list"));
    }
    QDataStream in(list);
    e.server()->StreamEditorWindows(true, in);
    const QList<QVariant>& saved = e.server()->SavedWindows();
    // Two windows with four values each. Indexes 0 and 4 are the keys, 1 the first rectangle and 2
    // the first private data; the terminator is not kept.
    ASSERT_EQ(saved.size(), 8);
    EXPECT_EQ(saved[0].toString(), CUserInterfaceServer::MakeWindowKey(1, cls));
    EXPECT_EQ(saved[4].toString(), CUserInterfaceServer::MakeWindowKey(2, cls));
    EXPECT_EQ(saved[2].toString(), QStringLiteral("data-1-"));
    EXPECT_EQ(saved[1].toRect().size(), e.windows()[0]->widget()->size());
    // The reader stopped at the terminator: the next value is still there.
    QVariant next;
    in >> next;
    EXPECT_EQ(next.toString(), QStringLiteral("after the list"));

    // A cut list is refused whole: the list held before stays.
    QDataStream cut(list.left(list.size() / 2));
    EXPECT_NE(e.server()->StreamEditorWindows(true, cut), 0);
    EXPECT_EQ(e.server()->SavedWindows().size(), 8);
    // Each attempt gets a stream of its own, since the one before has already moved its position.
    QDataStream check(list.left(list.size() / 2));
    EXPECT_NE(e.server()->CheckEditorWindows(check), S_OK);
    QDataStream whole(list);
    EXPECT_EQ(e.server()->CheckEditorWindows(whole), S_OK);
}

// The host saves the session on its own thread while the GUI thread opens and
// closes windows: every list it writes is whole, and the last one reopens the
// windows that were open.
TEST_F(PluginTest, SessionSavedOnTheHostThreadWhileWindowsOpenAndClose)
{
    Editor e;
    e.page->Show(kShowNormal);
    ASSERT_EQ(e.windows().size(), 1);
    const QUuid cls = e.plugin->Descriptors()[0]->classId.toQUuid();
    void* p = nullptr;
    ASSERT_EQ(e.plugin->QueryInterface(IPersistStreamUUID, &p), S_OK);
    auto* persist = static_cast<IPersistStream*>(p);

    std::atomic<bool> stop = false;
    std::atomic<int> saves = 0, damaged = 0, failed = 0;
    QByteArray last;
    // The host's side: it saves without pause until told to stop. The thread uses the persistence
    // pointer and the local variables by reference, so it has to be joined before any of them
    // goes.
    std::thread host([&] {
        while (!stop) {
            MemStream session;
            if (persist->Save(&session, false) != S_OK)
                ++failed;
            // The window list is also written on its own, because inside the session it sits
            // between other data and could not be checked by itself.
            QByteArray list;
            {
                QDataStream out(&list, QIODevice::WriteOnly);
                e.server()->SaveEditorWindows(out);
            }
            QDataStream in(list);
            QList<QVariant> windows;
            // One or both windows, four values each, every one of its kind.
            if (!CUserInterfaceServer::ReadWindowList(in, &windows) || !in.atEnd() ||
                (windows.size() != 4 && windows.size() != 8))
                ++damaged;
            // A plain byte array without a lock: the host thread alone touches it while it runs,
            // and the test reads it only after the join.
            last = list;
            ++saves;
        }
    });
    for (int i = 0; i < 30; ++i) {
        QWidget* w = nullptr;
        e.server()->OpenEditor(cls, 2, &w, nullptr, 1);
        pump([] { return false; }, 5);
        if (QMdiSubWindow* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr) {
            // Every round moves the window to another place, so the saves meet changing positions
            // as well as windows that come and go.
            sub->move(10 + i, 20 + i);
            pump([] { return false; }, 5);
            sub->close();
        }
        pump([] { return false; }, 5);
    }
    QWidget* kept = nullptr;
    e.server()->OpenEditor(cls, 2, &kept, nullptr, 1);
    ASSERT_NE(kept, nullptr);
    kept->parentWidget()->move(70, 80);
    pump([] { return false; }, 50);
    // A save that is under way here may have read the old position. Waiting for two more means
    // that the second began after the move. With `before` at 5, save 6 may be stale and the wait
    // ends at 7.
    const int before = saves;
    EXPECT_TRUE(pump([&] { return saves > before + 1; }));
    stop = true;
    host.join();
    persist->Release();
    EXPECT_GT(saves, 0);
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(failed, 0);

    // The last list holds both windows and the moved one's place, and it
    // reopens them when the page is shown again.
    e.page->Deactivate();
    pump([&] { return e.server()->CreatedEditors().isEmpty(); });
    IUnknown* objects[1] = {static_cast<IMPInitialise*>(e.plugin)};
    e.page->SetObjects(1, objects);
    const RECT r {0, 0, 996, 716};
    e.page->Activate(0, &r, false);
    QDataStream in(last);
    // Loaded after Deactivate, so that the host thread's list replaces the one the page kept when
    // it closed its windows.
    ASSERT_EQ(e.server()->LoadEditorWindows(in), S_OK);
    const QList<QVariant> saved = e.server()->SavedWindows();
    ASSERT_EQ(saved.size(), 8);
    EXPECT_EQ(saved[4].toString(), CUserInterfaceServer::MakeWindowKey(2, cls));
    // The position is that of the frame, which is what was moved to (70, 80), not the place of the
    // editor within it.
    EXPECT_EQ(saved[5].toRect().topLeft(), QPoint(70, 80));
    e.page->Show(kShowShow);
    EXPECT_TRUE(pump([&] { return e.windows().size() == 2; }));
    QStringList names;
    for (QMdiSubWindow* sub : e.windows())
        names << sub->widget()->objectName();
    // Which windows came back matters here, not their order.
    names.sort();
    EXPECT_EQ(names, QStringList({QStringLiteral("TestEditor1"), QStringLiteral("TestEditor2")}));
}

TEST_F(PluginTest, PersistenceRoundTripAndBounds)
{
    Editor e;
    void* p = nullptr;
    ASSERT_EQ(e.plugin->QueryInterface(IPersistStreamUUID, &p), S_OK);
    auto* persist = static_cast<IPersistStream*>(p);
    uint64_t max = 0;
    EXPECT_EQ(persist->GetSizeMax(&max), S_OK);
    EXPECT_EQ(max, 0x1000000u);
    CLSID cls;
    EXPECT_EQ(persist->GetClassID(&cls), S_OK);
    EXPECT_TRUE(cls == EditorFrameworkClassId);

    // Marked dirty first, so that the answer after saving shows that Save with true has cleared
    // the mark. An unchanged document answers E_FAIL here.
    e.plugin->SetDocumentDirty(true);
    MemStream stream;
    ASSERT_EQ(persist->Save(&stream, true), S_OK);
    EXPECT_EQ(persist->IsDirty(), E_FAIL);
    ASSERT_GT(stream.data.size(), 4);
    const auto* b = reinterpret_cast<const unsigned char*>(stream.data.constData());
    // The stream starts with four bytes, highest first, that give the length of all that follows.
    // The bytes 00 00 01 2C mean 300, in a stream of 304 bytes.
    const uint32_t n = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    EXPECT_EQ(qsizetype(n) + 4, stream.data.size());
    // The same stream can be loaded at once, since writing left its read position at 0. The load
    // has to consume it to the last byte.
    EXPECT_EQ(persist->Load(&stream), S_OK);
    EXPECT_EQ(stream.pos, stream.data.size());

    // A length beyond GetSizeMax is refused before anything else is read.
    MemStream huge;
    // The length is 0x01000001, one more than the maximum of 0x1000000. The explicit size is
    // needed because the bytes contain zeros, which would end a plain string. A position of 4
    // afterwards shows that only the length was read.
    huge.data = QByteArray("\x01\x00\x00\x01", 4) + QByteArray(64, 'x');
    EXPECT_EQ(persist->Load(&huge), E_FAIL);
    EXPECT_EQ(huge.pos, 4);
    // A cut stream is an error.
    MemStream cut;
    // The length in front is unchanged and now promises three bytes more than there are.
    cut.data = stream.data.left(stream.data.size() - 3);
    EXPECT_NE(persist->Load(&cut), S_OK);
    persist->Release();
}

// A session whose window list is damaged loads in part: its console data and
// preferences are taken, the window list is refused and the one held stays.
TEST_F(PluginTest, SessionWithADamagedWindowListIsRefusedInThatPartOnly)
{
    // Declared before the editor, so it is destroyed after it and can still take messages during
    // the teardown.
    TestDialogs dialogs;
    Editor e;
    void* p = nullptr;
    ASSERT_EQ(e.plugin->QueryInterface(IPersistStreamUUID, &p), S_OK);
    auto* persist = static_cast<IPersistStream*>(p);
    e.page->Show(kShowNormal);
    const QUuid cls = e.plugin->Descriptors()[0]->classId.toQUuid();
    QWidget* w = nullptr;
    e.server()->OpenEditor(cls, 2, &w, nullptr, 1);
    IMemAPI* model = e.plugin->Model();
    ASSERT_NE(model, nullptr);
    // The value 9 goes into the session and is changed to 3 before loading, so reading 9 again
    // later can only come from the stream.
    ASSERT_EQ(model->MAPI_setValue(ElemIdx::kBackupKeySelect, 18, 0, 9, MAPI_ALL_CLIENTS, 0), 0);
    MemStream saved;
    ASSERT_EQ(persist->Save(&saved, true), S_OK);

    // The list ends with two null values; the last one loses its bytes.
    MemStream damaged;
    // Unlike in a merely cut stream, the length in front is corrected too. The session is then
    // complete as a block and the damage is confined to the window list.
    damaged.data = saved.data.left(saved.data.size() - 3);
    const uint32_t n = uint32_t(damaged.data.size() - 4);
    // The length is rewritten as eight hex digits, padded on the left: 300 becomes "0000012c" and
    // so the bytes 00 00 01 2C, the order in which Save writes them.
    damaged.data.replace(0, 4, QByteArray::fromHex(QByteArray::number(n, 16).rightJustified(8, '0')));
    QByteArray held;
    {
        // A list with a single window, four values, while the saved session holds two windows and
        // eight. The size alone tells later which of the lists is held.
        QDataStream out(&held, QIODevice::WriteOnly);
        out << QVariant(CUserInterfaceServer::MakeWindowKey(1, cls)) << QVariant(QRect(0, 0, 200, 100)) << QVariant()
            << QVariant(uint(0)) << QVariant() << QVariant();
    }
    QDataStream in(held);
    ASSERT_EQ(e.server()->LoadEditorWindows(in), S_OK);
    ASSERT_EQ(model->MAPI_setValue(ElemIdx::kBackupKeySelect, 18, 0, 3, MAPI_ALL_CLIENTS, 0), 0);

    // S_FALSE stands apart from both S_OK and an error: part of the session was taken. The message
    // to the user comes through the event loop, so it is waited for.
    EXPECT_EQ(persist->Load(&damaged), S_FALSE);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kBackupKeySelect, 18, 0, 0, nullptr), 9) << "the console data loaded";
    ASSERT_TRUE(pump([&] { return !dialogs.informed.isEmpty(); })) << "the user is told";
    EXPECT_TRUE(dialogs.informed[0].contains(QLatin1String("window list"))) << qPrintable(dialogs.informed[0]);
    ASSERT_EQ(e.server()->SavedWindows().size(), 4) << "the window list held stays";
    EXPECT_EQ(e.server()->SavedWindows()[0].toString(), CUserInterfaceServer::MakeWindowKey(1, cls));
    saved.pos = 0;
    EXPECT_EQ(persist->Load(&saved), S_OK);
    // The undamaged session replaces the held list, so four values become eight.
    EXPECT_EQ(e.server()->SavedWindows().size(), 8);
    persist->Release();
}

TEST_F(PluginTest, ServicesAnswers)
{
    Editor e;
    void* p = nullptr;
    ASSERT_EQ(e.plugin->QueryInterface(IMPServicesUUID, &p), S_OK);
    auto* services = static_cast<IMPServices*>(p);
    OLEString text = nullptr;
    // Texts are handed out as UTF-16 strings on the C heap. The caller owns each one and frees it,
    // here and in the calls below.
    ASSERT_EQ(services->MPFormatNumber(-12, &text), S_OK);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(text)), QStringLiteral("-12"));
    std::free(text);
    EXPECT_EQ(services->MPCancelRecall(), E_ABORT);
    OLEString options = nullptr;
    // The answers that the caller does not want may be null pointers.
    EXPECT_EQ(services->MPGetRecallOptions(nullptr, &options, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(options)), QStringLiteral("All;Current"));
    std::free(options);
    OLEString off = nullptr, on = nullptr;
    EXPECT_EQ(services->MPGetStatusIcons(&off, &on), S_OK);
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(on)).endsWith(QStringLiteral("icon_host_on.png")));
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(off)).startsWith(QStringLiteral("file:")));
    std::free(off);
    std::free(on);
    services->Release();
}

TEST_F(PluginTest, PageAnswers)
{
    Editor e;
    PROPPAGEINFO info {};
    EXPECT_EQ(e.page->GetPageInfo(nullptr), E_INVALIDARG);
    // The rectangle is given by its edges, so the size is 1010 - 10 = 1000 by 736 - 20 = 716.
    const RECT r {10, 20, 1010, 736};
    EXPECT_EQ(e.page->Move(&r), S_OK);
    ASSERT_EQ(e.page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(info.size.cx, 1000);
    EXPECT_EQ(info.size.cy, 716);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(info.pszTitle)), QStringLiteral("QARN V3"));
    // The three strings of the page info belong to the caller.
    std::free(info.pszTitle);
    std::free(info.pszDocString);
    std::free(info.pszHelpFile);
    EXPECT_EQ(e.page->Show(3), E_INVALIDARG);
    // From a host thread the move returns at once and happens on the GUI thread.
    HRESULT moved = E_FAIL;
    const RECT small {0, 0, 640, 480};
    std::thread host([&] { moved = e.page->Move(&small); });
    host.join();
    EXPECT_EQ(moved, S_OK);
    // The GUI thread is this one and has not processed events since the call, so the old width
    // must still be there. The pump below lets the posted move happen.
    EXPECT_EQ(e.plugin->Width(), 1000);
    EXPECT_TRUE(pump([&] { return e.plugin->Width() == 640; }));
    EXPECT_EQ(e.plugin->Height(), 480);
    // A second activation builds nothing new.
    QWidget* frame = static_cast<CompIPropertyPage*>(e.page)->Frame();
    const RECT full {0, 0, 996, 716};
    // The page is already active, so this call may change the size but must keep the frame that
    // was built first.
    e.page->Activate(0, &full, false);
    EXPECT_EQ(static_cast<CompIPropertyPage*>(e.page)->Frame(), frame);
    auto* fresh = static_cast<IPropertyPage*>(MacLoaderFactory(nullptr, &IPropertyPageUUID));
    // This page has never been given a plug-in through SetObjects, so it refuses to show anything.
    EXPECT_EQ(fresh->Show(1), E_UNEXPECTED);
    fresh->Release();
}

TEST_F(PluginTest, TeardownLeavesNoThread)
{
    TempBundle bundle;
    // Counted before the plug-in exists, so that the threads of the connection and of the event
    // pusher are both part of the comparison at the end.
    const int before = threadCount();
    FakeHost host;
    host.ports[0] = {{7, QUuid::createUuid(), QStringLiteral("in")}};
    FakeOutput output;
    CompIMPInitialise* plugin = newPlugin();
    int flags = 0x40;
    ASSERT_EQ(plugin->MPConnect(host.unknown(), &output, nullptr, nullptr, &flags), S_OK);
    // The first id picks the host's input port, the null id leaves the other place unset. The port
    // is selected before its record is sent.
    const QUuid ids[2] = {host.ports[0][0].id, QUuid()};
    plugin->Port(0)->selectPorts(ids, 0);
    // A record of the port starts the event pusher.
    struct List : IMPEventList {
        // A list on the stack with exactly one record: the count is 1, the first call reports that
        // no more follow, and asking for another one fails. `given` shows that the filter really
        // fetched the record.
        tagMPEVENT rec {};
        bool given = false;
        HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        uint32_t MPEventCount() override { return 1; }
        HRESULT MPFirstEvent(void** pos, tagMPEVENT* r, int* more, uint32_t) override
        {
            *r = rec;
            *pos = &rec;
            *more = 0;
            given = true;
            return S_OK;
        }
        HRESULT MPNextEvent(void**, tagMPEVENT*, int*, uint32_t) override { return E_FAIL; }
    } list;
    list.rec.kind = kMPEventMIDIData;
    // The same number as the input port of the fake host, which ties the record to the selected
    // port.
    list.rec.port = 7;
    list.rec.payload = static_cast<unsigned char*>(std::malloc(3));
    list.rec.payload[0] = 0x43;
    list.rec.payload[1] = 0x10;
    list.rec.payload[2] = 0xF7;
    list.rec.length = 3;
    tagMPFILTERCONTEXT ctx {};
    ctx.flags = uint32_t(flags);
    EXPECT_EQ(plugin->EventFilter()->MPFilterEvents(&list, &ctx), S_OK);
    EXPECT_TRUE(list.given);
    ASSERT_NE(plugin->EventFilter()->Pusher(), nullptr);
    // The buffer empties when the pusher has taken the record, so that thread is known to have run
    // before the threads are counted.
    EXPECT_TRUE(pump([&] { return plugin->EventFilter()->Buffer()->isEmpty(); }));
    EXPECT_GT(threadCount(), before);
    EXPECT_TRUE(releasePlugin(plugin));
    // A thread may disappear from the list a little after the teardown is reported, so the count
    // is polled.
    EXPECT_TRUE(pump([&] { return threadCount() <= before; }));
}

// The last release while a modal dialog runs: the dialog is cancelled and
// the teardown completes only once it has closed.
TEST_F(PluginTest, ReleaseWithAModalDialogOpenWaitsForTheDialog)
{
    TempBundle bundle;
    CompIMPInitialise* plugin = newPlugin();
    const int before = CAppServer_qarn3::useCount();
    // Becomes null when the server is destroyed, which lets the test look for the teardown without
    // touching a deleted object.
    QPointer<CUserInterfaceServer> server(plugin->UIServer());
    // Starts as true, so the test fails if the timer below never gets to record the real state.
    bool tornDownWhileOpen = true;
    bool cancelled = true;
    QDialog dialog;
    // A timer of 0 ms fires inside the dialog's own event loop, so the release happens while the
    // dialog is running. The dialog is also the context of both timers, so neither can fire after
    // it has been destroyed.
    QTimer::singleShot(0, &dialog, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        plugin->Release();
        tornDownWhileOpen = server.isNull();
    });
    // Should nothing cancel the dialog, the test ends it.
    QTimer::singleShot(5000, &dialog, [&] {
        cancelled = false;
        dialog.reject();
    });
    // The fallback timer rejects the dialog as well, so this result alone proves little;
    // `cancelled` tells the two cases apart.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(tornDownWhileOpen);
    EXPECT_TRUE(pump([&] { return CAppServer_qarn3::useCount() < before; }));
}
