// The saveload add-on over the real model: its eight records, the file
// commands deferred under the model lock (given back on every path), the
// boxes of failed commands, the working directory kept in the preferences,
// undo and redo, help and the View menu of layers.

#include "addons/common/tests/addon_fixture.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <thread>

#include "addons/common/ac_editor_guids.h"
#include "addons/saveload/sl_session_commands.h"
#include "addons/shared/window/sh_button_undo.h"
#include "platform/sdk/addon_interface.h"
#include "platform/sdk/client_services.h"
#include "platform/sdk/prefs_query.h"
#include "utilities/utl_docu_save_load.h"
#include "utilities/utl_layers.h"
#include "widgets/controls/wdg_onoff_button.h"

extern "C" IGenericEditorPluginInterface_qarn3* qarn3_factory();

namespace {

// The host's services as the session commands use them.
class SessionServices : public IClientServices {
public:
    std::unique_ptr<QMenu> view; // made once the application is there
    QWidget* active = nullptr;
    QStringList help;
    QList<bool> reopened;
    int menuCalls = 0;
    int closedAll = 0;
    HRESULT helpResult = S_OK;
    HRESULT loadWindowsResult = S_OK;

    HRESULT GetMenu(const QString& title, QMenu** out) override
    {
        ++menuCalls;
        if (!out || title != QLatin1String("&View"))
            return E_FAIL;
        *out = view.get();
        return S_OK;
    }
    HRESULT GetActiveEditor(QWidget** out) override { return out ? (*out = active, S_OK) : E_FAIL; }
    HRESULT ShowHelp(const QString& topic) override { return help << topic, helpResult; }
    HRESULT ReopenSavedEditors(bool restore) override { return reopened << restore, S_OK; }
    HRESULT GetMainWindow(QWidget**) override { return E_FAIL; }
    HRESULT GetAddOnDirectory(IGenericEditorPluginInterface_qarn3*, QString*) override { return E_FAIL; }
    HRESULT FindAddOn(const W_GUID_qarn3*, IGenericEditorPluginInterface_qarn3**) override { return E_FAIL; }
    HRESULT FindEditor(const QUuid&, int, QWidget**) override { return E_FAIL; }
    HRESULT ReparentEditor(QWidget*, QWidget*, const QPoint&, bool) override { return E_FAIL; }
    HRESULT OpenEditor(const QUuid&, int, QWidget**, const QRect*, int) override { return E_FAIL; }
    HRESULT CloseEditor(QWidget* editor) override { return closedAll += editor ? 0 : 1, S_OK; }
    HRESULT GetMenuById(int, QMenu**) override { return E_FAIL; }
    HRESULT UpdatePortInformation() override { return S_OK; }
    HRESULT CloseMainWindow() override { return S_OK; }
    HRESULT SaveEditorWindows(QDataStream&) override { return S_OK; }
    HRESULT LoadEditorWindows(QDataStream&) override { return loadWindowsResult; }
    IUnknown* GetFrameworkObject() override { return nullptr; }
    IUnknown* QueryAddOns(const CFUUIDBytes*) override { return nullptr; }
};

// An overview window with two foldable layers.
class LayeredWindow : public QWidget, public layerBase_qarn3 {
public:
    LayeredWindow() { new CLayerHandler(this); }
    const char* layerName(unsigned& cursor) override
    {
        static const char* const names[] = {"EQ", "DYNAMICS"};
        return cursor < 2 ? names[cursor] : nullptr;
    }
    bool isLayerShown(unsigned layer) override { return !(m_mask & (1u << layer)); }
    bool hasLayer(unsigned layer) override { return layer < 2; }
    void setLayerShown(int layer, bool fold) override
    {
        m_mask = fold ? m_mask & ~(1u << layer) : m_mask | (1u << layer);
    }
    int layerCount() override { return 2; }
    void setLayerMask(int mask) override { m_mask = unsigned(mask); }
    int layerMask() override { return int(m_mask); }
    QWidget* layerMenuWidget() override { return this; }

private:
    unsigned m_mask = 3;
};

} // namespace

class SaveLoadTest : public AddOnFixture {
protected:
    void SetUp() override
    {
        AddOnFixture::SetUp();
        withPreferences();
        services.view = std::make_unique<QMenu>(QStringLiteral("&View"));
        doc = sessionDocument(model.get());
        ASSERT_NE(doc, nullptr);
        addOn = qarn3_factory();
        addOn->Initialise(model.get(), &services);
    }
    void TearDown() override
    {
        if (addOn)
            addOn->Release();
        AddOnFixture::TearDown();
    }
    // Chooses the menu item of the kind and waits for its deferred run.
    int choose(unsigned kind)
    {
        int hr = -1;
        EXPECT_EQ(addOn->CreateEditor(kind, &hr), nullptr);
        // A deferred command holds the model lock until it has run.
        if (kind <= kSessionSaveAs) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return lockFree(); }, 20000)) << "the command did not run";
        }
        QCoreApplication::processEvents();
        return hr;
    }
    // Whether another thread could take the model lock now.
    bool lockFree()
    {
        bool free = false;
        std::thread other([&] {
            free = model->MAPI_tryLock();
            if (free)
                model->MAPI_lock(false);
        });
        other.join();
        return free;
    }
    QStringList boxes() const { return dialogs.informed; }

    SessionServices services;
    NS_Utilities::TDocuSaveLoad_qarn3* doc = nullptr;
    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    QTemporaryDir dir;
};

TEST_F(SaveLoadTest, EightRecordsUnderOneClass)
{
    ASSERT_EQ(addOn->GetEditorCount(nullptr), 8u);
    const struct {
        const char* path;
        const char* shortcut;
        int group, order;
    } records[] = {{"&File[/]New Session", "Ctrl+N", 100, 100},
                   {"&File[/]Open Session...", "Ctrl+O", 100, 200},
                   {"&File[/]Save Session...", "Ctrl+S", 100, 300},
                   {"&File[/]Save Session As...", "Ctrl+Shift+S", 100, 400},
                   {"&Help[/]Help", "F1", 600, 100},
                   {"&Edit[/]Undo", "Ctrl+Z", 200, 100},
                   {"&Edit[/]Redo", "Ctrl+Y", 200, 200},
                   {"&View[/]N/A", nullptr, 500, 100}};
    for (unsigned k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        EditorInfo* info = addOn->GetEditorInfo(k, nullptr);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->classId.toQUuid(), SessionCommandsGuid.toQUuid());
        EXPECT_EQ(*info->title, QStringLiteral("SaveLoad Actions"));
        EXPECT_EQ(*info->menuPath, QLatin1String(records[k - 1].path));
        if (records[k - 1].shortcut)
            EXPECT_EQ(*info->shortcut, QKeySequence(QString::fromLatin1(records[k - 1].shortcut)));
        else
            EXPECT_TRUE(!info->shortcut || info->shortcut->isEmpty());
        EXPECT_EQ(info->menuGroup, records[k - 1].group);
        EXPECT_EQ(info->menuOrder, records[k - 1].order);
        EXPECT_EQ(info->flags, 0x11);
        addOn->FreeEditorInfo(info);
    }
    for (unsigned k : {0u, 9u}) {
        int hr = 0;
        EXPECT_EQ(addOn->GetEditorInfo(k, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
    }
    int hr = 0;
    EXPECT_EQ(addOn->CreateEditor(9, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(choose(8), S_OK);
}

// Without client services (or without the model's document) every command
// fails and does nothing: no lock, no help, no undo.
TEST_F(SaveLoadTest, WithoutServicesEveryCommandFails)
{
    IGenericEditorPluginInterface_qarn3* bare = qarn3_factory();
    bare->Initialise(model.get(), nullptr);
    for (unsigned k = 1; k <= 8; ++k) {
        int hr = 0;
        EXPECT_EQ(bare->CreateEditor(k, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL) << k;
        EXPECT_TRUE(lockFree()) << k;
    }
    bare->Release();
    EXPECT_TRUE(services.help.isEmpty());
}

TEST_F(SaveLoadTest, HelpUndoAndRedo)
{
    services.helpResult = E_NOTIMPL;
    EXPECT_EQ(choose(5), E_NOTIMPL);
    EXPECT_EQ(services.help, QStringList {QStringLiteral("VD_QARN_V3")});

    // Nothing to undo yet.
    EXPECT_EQ(choose(6), E_FAIL);
    // One button switched as an undo step.
    QWidget root;
    auto* button = new COnOffButton_qarn3(&root);
    button->setNamedAddress(QStringLiteral("00kSetupRecallSafeInputPatch/kRecallSafeOn"));
    model->MAPI_connectWidgetTree(&root, 0);
    TMemNameTableRec_qarn3 names[2] = {{"kSetupRecallSafeInputPatch/kRecallSafeOn", -1, -1}, {}};
    model->MAPI_resolveNameTable(names);
    const auto value = [&] { return get(names[0].element, names[0].parameter, 0); };
    set(names[0].element, names[0].parameter, 0, 0);
    deliver();
    const NSButtonUndo::ButtonGroup group {button};
    NSButtonUndo::switchButtons(model.get(), {&group}, true, true);
    deliver();
    ASSERT_EQ(value(), 1);
    EXPECT_EQ(choose(6), S_OK);
    EXPECT_EQ(value(), 0) << "Undo did not undo";
    EXPECT_EQ(choose(7), S_OK);
    EXPECT_EQ(value(), 1) << "Redo did not redo";
}

// A file command waits 50 ms with the model locked, then runs unlocked; the
// lock is given back also when the add-on goes before the command ran.
TEST_F(SaveLoadTest, FileCommandsRunDeferredUnderTheModelLock)
{
    dialogs.saveFileName = dir.filePath(QStringLiteral("show"));
    int hr = -1;
    addOn->CreateEditor(kSessionSave, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_FALSE(lockFree()) << "the model is not locked while the save waits";
    EXPECT_TRUE(dialogs.asked.isEmpty()) << "the save ran at once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return lockFree(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("show.WSE")))) << qPrintable(dialogs.asked.join('|'));
    EXPECT_TRUE(boxes().isEmpty()) << qPrintable(boxes().join('|'));

    dialogs.asked.clear();
    dialogs.saveFileName = dir.filePath(QStringLiteral("never"));
    addOn->CreateEditor(kSessionSaveAs, &hr);
    EXPECT_FALSE(lockFree());
    addOn->Release();
    addOn = nullptr;
    EXPECT_TRUE(lockFree()) << "the lock of a command that never ran is still held";
    QTest::qWait(kSessionCommandDelayMs + 60);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("never.WSE"))));
}

// What the user is told after each command, and the working directory kept
// in the preferences whatever the outcome.
TEST_F(SaveLoadTest, BoxesOfFailedCommandsAndTheWorkingDirectory)
{
    const QString start = dir.filePath(QStringLiteral("start"));
    QDir().mkpath(start);
    prefs.SetPref(kPrefDocumentDirectory, start);

    // Cancelled save: no box; the dialog opened in the preference's folder.
    dialogs.saveFileName.clear();
    choose(kSessionSave);
    EXPECT_TRUE(boxes().isEmpty()) << qPrintable(boxes().join('|'));
    EXPECT_TRUE(doc->DSL_getWorkingDirectry().startsWith(start)) << qPrintable(doc->DSL_getWorkingDirectry());

    // A save that cannot write gives 0x80000008, shown as a signed number.
    dialogs.saveFileName = dir.filePath(QStringLiteral("missing/folder/show"));
    choose(kSessionSaveAs);
    ASSERT_FALSE(boxes().isEmpty());
    EXPECT_EQ(boxes().last(), QStringLiteral("Action failed!\n\n[error:-2147483640]"));
    EXPECT_TRUE(prefs.GetPref(kPrefDocumentDirectory).toString().startsWith(start));

    // A save that works moves the working directory with it.
    dialogs.informed.clear();
    const QString other = dir.filePath(QStringLiteral("other"));
    QDir().mkpath(other);
    dialogs.saveFileName = other + QStringLiteral("/show");
    choose(kSessionSaveAs);
    EXPECT_TRUE(boxes().isEmpty()) << qPrintable(boxes().join('|'));
    EXPECT_TRUE(prefs.GetPref(kPrefDocumentDirectory).toString().startsWith(other))
        << qPrintable(prefs.GetPref(kPrefDocumentDirectory).toString());

    // A cancelled open: no box, and the window list comes back.
    dialogs.openFileName.clear();
    choose(kSessionOpen);
    EXPECT_TRUE(boxes().isEmpty()) << qPrintable(boxes().join('|'));
    EXPECT_EQ(services.reopened, QList<bool> {true});

    // A file that is no document: one box of the load; the windows are
    // asked back (the windows held, which the refusal left as they were).
    QFile junk(other + QStringLiteral("/junk.WSE"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an editor file at all");
    junk.close();
    dialogs.openFileName = junk.fileName();
    choose(kSessionOpen);
    const QStringList loadBoxes = boxes().filter(QStringLiteral("Load operation not complete due to an error.\n\n"));
    EXPECT_EQ(loadBoxes.size(), 1) << qPrintable(boxes().join('|'));
    EXPECT_TRUE(boxes().filter(QStringLiteral("Action failed!")).isEmpty()) << qPrintable(boxes().join('|'));
    EXPECT_EQ(services.reopened, (QList<bool> {true, true}));

    // The saved document loads, and its window list comes back.
    dialogs.informed.clear();
    dialogs.openFileName = other + QStringLiteral("/show.WSE");
    choose(kSessionOpen);
    EXPECT_TRUE(boxes().isEmpty()) << qPrintable(boxes().join('|'));
    EXPECT_EQ(services.reopened, (QList<bool> {true, true, true}));
    EXPECT_TRUE(lockFree());
}

// A load that fails once it has closed the windows (here the window list
// cannot be read) says so once and asks for the windows back: those held
// before the load, which the closing kept.
TEST_F(SaveLoadTest, ALoadThatFailsAfterClosingTheWindowsAsksForThemBack)
{
    ASSERT_EQ(model->MAPI_associate(&link->port(), &prefs, 0, &services), S_OK);
    dialogs.saveFileName = dir.filePath(QStringLiteral("show"));
    choose(kSessionSaveAs);
    ASSERT_TRUE(boxes().isEmpty()) << qPrintable(boxes().join('|'));
    services.loadWindowsResult = E_FAIL;
    dialogs.openFileName = dir.filePath(QStringLiteral("show.WSE"));
    choose(kSessionOpen);
    EXPECT_EQ(services.closedAll, 1) << "the load did not close the windows";
    EXPECT_EQ(boxes().filter(QStringLiteral("Load operation not complete due to an error.")).size(), 1)
        << qPrintable(boxes().join('|'));
    EXPECT_EQ(services.reopened, QList<bool> {true});
    EXPECT_TRUE(lockFree());
}

// The View menu lists the active overview's layers each time it opens, and
// is empty with another window active; one connection however often the
// host reads the records.
TEST_F(SaveLoadTest, ViewMenuOfLayers)
{
    services.view->addAction(QStringLiteral("N/A"));
    for (int i = 0; i < 3; ++i)
        addOn->FreeEditorInfo(addOn->GetEditorInfo(8, nullptr));
    QWidget plain;
    services.active = &plain;
    services.menuCalls = 0;
    emit services.view->aboutToShow();
    EXPECT_EQ(services.menuCalls, 1) << "the View menu is filled more than once per opening";
    EXPECT_TRUE(services.view->actions().isEmpty());

    LayeredWindow overview;
    services.active = &overview;
    emit services.view->aboutToShow();
    QStringList items;
    for (QAction* a : services.view->actions())
        if (!a->isSeparator())
            items << a->text();
    EXPECT_EQ(items, (QStringList {QStringLiteral("Show All"), QStringLiteral("Hide All"), QStringLiteral("EQ"),
                                   QStringLiteral("DYNAMICS")}));

    services.active = nullptr;
    emit services.view->aboutToShow();
    EXPECT_TRUE(services.view->actions().isEmpty());
}
