// The library and scene windows in the host bridge, as a user works them:
// opened from the Windows menu, entries stored by clicking their rows and
// the Store button, the window closed and opened again; and the editor
// closing them itself (quit, model rebuild, New Session) while a library
// file is unsaved.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "console/library/mem_lib_base.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/memapi/mem_qobject.h"
#include "genericeditor/tests/ge_host_with_addons.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "tests/support/test_dialogs.h"
#include "widgets/controls/librarylist/wdg_list_widget.h"
#include "widgets/controls/wdg_onoff_button.h"

using namespace ge_test;

namespace {

constexpr int kSceneLibrary = 0;
constexpr int kDynamicsLibrary = 7;

// The library, scene and library-list add-ons of the bundle.
struct LibraryHost : HostWithAddOns {
    LibraryHost()
        : HostWithAddOns({QARN_LIBRARY_ADDON, QARN_LIBTEMPLATE_ADDON, QARN_SCENE_ADDON, QARN_RECALLSAFE_ADDON})
    {
    }
    CLibraryBase* library(int number) const
    {
        auto* pellor = dynamic_cast<PellorIMemAPI*>(model());
        return pellor && pellor->model() ? pellor->model()->Library(uint32_t(number)) : nullptr;
    }
    // A list of the window's hosted list editor ("cListInternal": the
    // console's, "cListFile": the library file's), once it is filled.
    CListWidge_qarn3* list(const QString& window, const char* name = "cListInternal")
    {
        CListWidge_qarn3* list = nullptr;
        pump([&] {
            QWidget* w = this->window(window);
            list = w ? w->findChild<CListWidge_qarn3*>(QString::fromLatin1(name)) : nullptr;
            return list && list->rowCount() > 0;
        });
        return list && list->rowCount() > 0 ? list : nullptr;
    }
    bool unsaved(int library) const { return model()->MAPI_xtnd(nullptr)->MAPI_intSetting(library, nullptr) != 0; }
    // Opens the window from its menu item; its console list.
    CListWidge_qarn3* open(const QString& submenu, const QString& item, const QString& window)
    {
        QAction* action = this->item(submenu, item);
        if (!action)
            return nullptr;
        action->trigger();
        CListWidge_qarn3* list = this->list(window);
        if (QMainWindow* f = frame()) {
            f->show();
            QApplication::setActiveWindow(f);
        }
        return list;
    }
    void close(const QString& window)
    {
        QWidget* w = this->window(window);
        ASSERT_NE(w, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        QPointer<QWidget> gone(w);
        sub->close();
        ASSERT_TRUE(pump([&] { return this->window(window) == nullptr; })) << window.toStdString();
        // The window and its hosted editors are destroyed with their frame.
        ASSERT_TRUE(pump([&] { return gone.isNull(); })) << window.toStdString();
    }
};

CListWidgeItem_qarn3* rowOf(CListWidge_qarn3* list, int entry)
{
    for (int i = 0; i < list->rowCount(); ++i)
        if (CListWidgeItem_qarn3* r = list->row(i); r && !r->isSpacer() && r->entryNumber() == entry)
            return r;
    return nullptr;
}

// Clicks the rows of the entries (the first alone, the rest with Ctrl), then Store.
void clickAndStore(CListWidge_qarn3* list, const QList<int>& entries)
{
    for (int i = 0; i < entries.size(); ++i) {
        CListWidgeItem_qarn3* row = rowOf(list, entries[i]);
        ASSERT_NE(row, nullptr) << entries[i];
        list->scrollToItem(row);
        const QRect rect = list->visualItemRect(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          rect.center());
        ASSERT_TRUE(row->isSelected()) << entries[i];
    }
    ASSERT_TRUE(list->hasFocus());
    // The Store button of the list's own editor.
    COnOffButton_qarn3* store = nullptr;
    for (QWidget* w = list->parentWidget(); w && !store; w = w->parentWidget())
        store = w->findChild<COnOffButton_qarn3*>(QStringLiteral("onoffStore"));
    ASSERT_TRUE(store && store->isEnabled());
    QTest::mouseClick(store, Qt::LeftButton);
}

void expectStored(LibraryHost& h, CListWidge_qarn3* list, int library, const QList<int>& entries, const char* when)
{
    for (int entry : entries) {
        CListWidgeItem_qarn3* row = rowOf(list, entry);
        ASSERT_NE(row, nullptr) << entry;
        EXPECT_TRUE(row->isEntryValid()) << when << ": the list's entry " << entry;
        EXPECT_TRUE(h.library(library)->IsEntryValid(uint32_t(entry))) << when << ": the model's entry " << entry;
    }
}

class LibraryAddOnsTest : public ::testing::Test {
protected:
    void SetUp() override { qarnTestApp(); }
    TestDialogs dialogs;
};

} // namespace

// Entries stored from the window are the model's: closing the window and
// opening it again finds them in the list and in the library.
TEST_F(LibraryAddOnsTest, StoredEntriesOutliveTheirWindow)
{
    LibraryHost h;
    dialogs.buttonAnswer = 0; // Yes, where a store asks
    const QList<int> dynamics = {45, 46, 50, 51};
    const QList<int> scenes = {1};
    const struct {
        const char* submenu;
        const char* item;
        const char* window;
        int library;
        const QList<int>& entries;
    } cases[] = {{"Library", "Dynamics Library", "Library", kDynamicsLibrary, dynamics},
                 {"Scene", "Scene Memory", "Scene", kSceneLibrary, scenes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const QString window = QString::fromLatin1(c.window);
        CListWidge_qarn3* list = h.open(QString::fromLatin1(c.submenu), QString::fromLatin1(c.item), window);
        ASSERT_NE(list, nullptr);
        for (int entry : c.entries)
            ASSERT_FALSE(h.library(c.library)->IsEntryValid(uint32_t(entry))) << entry;
        clickAndStore(list, c.entries);
        expectStored(h, list, c.library, c.entries, "after the store");
        h.close(window);
        for (int entry : c.entries)
            EXPECT_TRUE(h.library(c.library)->IsEntryValid(uint32_t(entry))) << "after the close: " << entry;
        list = h.open(QString::fromLatin1(c.submenu), QString::fromLatin1(c.item), window);
        ASSERT_NE(list, nullptr);
        expectStored(h, list, c.library, c.entries, "opened again");
    }
}

namespace {

constexpr int kSave = 0;
constexpr int kDontSave = 1;

// A window whose library file is made unsaved: its menu item, its caption,
// the library, the file entry stored and the warning it gives.
struct TUnsavedCase {
    const char* submenu;
    const char* item;
    const char* window;
    int library;
    int entry;
    const char* warning;
};
const TUnsavedCase kDynamicsFile = {
    "Library", "Dynamics Library", "Library", kDynamicsLibrary, 45, "Library is not saved yet !\n\n(Dynamics)"};
const TUnsavedCase kSceneFile = {"Scene", "Scene Memory", "Scene", kSceneLibrary, 5, "Scene is not saved yet !"};

// The window with an entry stored into its library file, which is unsaved.
QPointer<QWidget> openWithUnsavedFile(LibraryHost& h, const TUnsavedCase& c)
{
    const QString window = QString::fromLatin1(c.window);
    if (!h.open(QString::fromLatin1(c.submenu), QString::fromLatin1(c.item), window))
        return nullptr;
    CListWidge_qarn3* file = h.list(window, "cListFile");
    if (!file)
        return nullptr;
    clickAndStore(file, {c.entry});
    if (!h.unsaved(c.library) || !rowOf(file, c.entry)->isEntryValid())
        return nullptr;
    return h.window(window);
}

QStringList filesIn(const QTemporaryDir& dir) { return QDir(dir.path()).entryList(QDir::Files); }

} // namespace

// The editor closes the windows itself when it quits and when its model is
// rebuilt: a window with an unsaved library file asks whether to save it,
// saves or drops it as answered, and closes; no window stays behind.
TEST_F(LibraryAddOnsTest, UnsavedLibraryIsSavedOrDroppedWhenTheEditorClosesTheWindows)
{
    for (const TUnsavedCase* c : {&kDynamicsFile, &kSceneFile})
        for (const bool quit : {true, false})
            for (const int answer : {kSave, kDontSave}) {
                SCOPED_TRACE(std::string(c->window) + (quit ? ", quit, " : ", model rebuild, ") +
                             (answer == kSave ? "Save" : "Don't Save"));
                const QString warning = QString::fromLatin1(c->warning);
                LibraryHost h;
                QTemporaryDir dir;
                dialogs.buttonAnswer = 0; // Yes, where the store asks
                QPointer<QWidget> window = openWithUnsavedFile(h, *c);
                ASSERT_FALSE(window.isNull());
                dialogs.asked.clear();
                dialogs.buttonAnswer = answer;
                dialogs.saveFileName = dir.filePath(QStringLiteral("library"));
                if (quit) {
                    h.page->Deactivate();
                } else {
                    auto* pellor = dynamic_cast<PellorIMemAPI*>(h.model());
                    ASSERT_TRUE(QMetaObject::invokeMethod(pellor->documentObj(), "doUpdateModel"));
                }
                EXPECT_TRUE(pump([&] { return window.isNull(); })) << "the window is left behind";
                // Asked once (Save then asks for the file's name).
                EXPECT_EQ(dialogs.asked.count(warning), 1) << dialogs.asked.join(u'|').toStdString();
                EXPECT_EQ(dialogs.asked.size(), answer == kSave ? 2 : 1) << dialogs.asked.join(u'|').toStdString();
                EXPECT_FALSE(h.unsaved(c->library));
                EXPECT_EQ(filesIn(dir).size(), answer == kSave ? 1 : 0) << filesIn(dir).join(u' ').toStdString();
            }
}

// New Session asks about the unsaved library files first: No cancels it as a
// whole (the window and its file stay), Yes drops them and the windows close
// without asking again.
TEST_F(LibraryAddOnsTest, NewSessionWithAnUnsavedLibraryGoesOnOrStopsAsAWhole)
{
    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn ? "Yes" : "No");
        LibraryHost h;
        dialogs.buttonAnswer = 0;
        QPointer<QWidget> window = openWithUnsavedFile(h, kDynamicsFile);
        ASSERT_FALSE(window.isNull());
        dialogs.asked.clear();
        dialogs.buttonAnswer = goOn ? 0 : 1;
        dialogs.standardAnswer = QMessageBox::No; // the session itself is not saved
        auto* pellor = dynamic_cast<PellorIMemAPI*>(h.model());
        pellor->documentObj()->DSL_newDocument();
        ASSERT_FALSE(dialogs.asked.isEmpty());
        EXPECT_TRUE(dialogs.asked.first().startsWith(QLatin1String("Library file has been modified.")));
        EXPECT_FALSE(dialogs.asked.contains(QString::fromLatin1(kDynamicsFile.warning)))
            << "asked once, not again by the window";
        if (goOn) {
            EXPECT_TRUE(pump([&] { return window.isNull(); })) << "the window is left behind";
            EXPECT_FALSE(h.unsaved(kDynamicsLibrary));
        } else {
            pump([] { return false; }, 200);
            EXPECT_FALSE(window.isNull());
            EXPECT_TRUE(h.unsaved(kDynamicsLibrary));
            CListWidge_qarn3* file = h.list(QStringLiteral("Library"), "cListFile");
            ASSERT_NE(file, nullptr);
            EXPECT_TRUE(rowOf(file, 45)->isEntryValid());
        }
    }
}
