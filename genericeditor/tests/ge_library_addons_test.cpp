// The library and scene windows in the host bridge, as a user works them:
// opened from the Windows menu, entries stored by clicking their rows and
// the Store button, the window closed and opened again.

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "console/library/mem_lib_base.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_pellor_model.h"
#include "genericeditor/tests/ge_host_with_addons.h"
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
    // The console list of the window's hosted list editor, once it is filled.
    CListWidge_qarn3* consoleList(const QString& window)
    {
        CListWidge_qarn3* list = nullptr;
        pump([&] {
            QWidget* w = this->window(window);
            list = w ? w->findChild<CListWidge_qarn3*>(QStringLiteral("cListInternal")) : nullptr;
            return list && list->rowCount() > 0;
        });
        return list && list->rowCount() > 0 ? list : nullptr;
    }
    // Opens the window from its menu item; its console list.
    CListWidge_qarn3* open(const QString& submenu, const QString& item, const QString& window)
    {
        QAction* action = this->item(submenu, item);
        if (!action)
            return nullptr;
        action->trigger();
        CListWidge_qarn3* list = consoleList(window);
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
