// The tab dialog: pages and their titles, editors opened once and only when
// their page is first shown, failures that leave the page empty, deferred
// requests that settle on the page asked for last, and the saved page.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStackedWidget>

#include "addons/shared/window/sh_tab_dialog.h"
#include "addons/shared/window/tests/page_services.h"
#include "tests/support/qarn_test_app.h"
#include "widgets/controls/wdg_vd_tab_widget.h"

using NSTabCommon::CTabDialog;

namespace {
// Each id fills its fields with one repeated digit, so the three differ everywhere and their
// string forms are easy to tell apart in a failed check.
const W_GUID_qarn3 kDca(0x11111111, 0x1111, 0x1111, 1, 1, 1, 1, 1, 1, 1, 1);
const W_GUID_qarn3 kMute(0x22222222, 0x2222, 0x2222, 2, 2, 2, 2, 2, 2, 2, 2);
const W_GUID_qarn3 kLink(0x33333333, 0x3333, 0x3333, 3, 3, 3, 3, 3, 3, 3, 3);
// The rows leave out the kind and the object name, so each page asks for editor kind 1 and its
// widget is named by its number.
const NSTabCommon::TTabPage kPages[] = {
    {kDca, "DCA GROUP ASSIGN"}, {kMute, "MUTE GROUP ASSIGN"}, {kLink, "CHANNEL LINK"}};
} // namespace

// Holds one three-page dialog over recording page services. Neither needs a real add-on: the
// dialog gets null for it, and the services build plain widgets.
class TabDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qarnTestApp();
        // All three ids are published before the dialog exists; a test that wants an opening to
        // fail takes its id out again.
        services.published = {kDca.toQUuid(), kMute.toQUuid(), kLink.toQUuid()};
        dialog = std::make_unique<CTabDialog>(nullptr, &services, NSTabCommon::TTabForm {.pages = kPages});
    }
    void TearDown() override
    {
        // The dialog goes first, so events still queued are run while the services are alive but
        // the dialog is not.
        dialog.reset();
        QCoreApplication::processEvents();
    }
    void settle()
    {
        // Several rounds, because an event handled in one round may post another.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Counts attempts, not successes: the services record a class id before they decide whether
    // the opening fails.
    int openedCount(const W_GUID_qarn3& id) const { return int(services.opened.count(id.toQUuid())); }

    // Declared before the dialog, and so destroyed after it, since the dialog keeps a plain
    // pointer to the services.
    TPageServices services;
    std::unique_ptr<CTabDialog> dialog;
};

TEST_F(TabDialogTest, PagesAreNamedAndEmptyUntilShown)
{
    EXPECT_EQ(dialog->tabWidget()->titleString(), QStringLiteral("DCA GROUP ASSIGN;MUTE GROUP ASSIGN;CHANNEL LINK"));
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(dialog->page(n)->page->objectName(), QStringLiteral("page%1").arg(n));
        EXPECT_FALSE(dialog->page(n)->created);
    }
    // Lets anything posted during construction run, so that the next check would also catch a late
    // opening.
    settle();
    EXPECT_TRUE(services.opened.isEmpty()) << "adding pages opens nothing";
    // A page beyond the capacity is refused: no record, no tab, no page.
    EXPECT_FALSE(dialog->addPage(kDca, QStringLiteral("EXTRA")));
    EXPECT_EQ(dialog->pageCount(), 3);
    EXPECT_EQ(dialog->tabWidget()->titleString(), QStringLiteral("DCA GROUP ASSIGN;MUTE GROUP ASSIGN;CHANNEL LINK"));
    EXPECT_EQ(dialog->pageStack()->count(), 3);
}

TEST_F(TabDialogTest, AnEditorIsOpenedOnceOnItsFirstShow)
{
    dialog->showPage(1);
    EXPECT_TRUE(services.opened.isEmpty()) << "a page number is only a request";
    settle();
    EXPECT_EQ(openedCount(kMute), 1);
    EXPECT_EQ(openedCount(kDca), 0);
    EXPECT_EQ(dialog->currentPage(), 1);
    ASSERT_TRUE(dialog->page(1)->created);
    // The services name each editor by its class id, so finding that name below the page widget
    // shows that the editor was moved into this page.
    QWidget* editor = dialog->page(1)->page->findChild<QWidget*>(kMute.toQUuid().toString());
    ASSERT_NE(editor, nullptr);
    // The form leaves its colours invalid and editorColours false, so the hosted editor takes the
    // dialog's default background.
    EXPECT_EQ(editor->palette().color(QPalette::Window), CTabDialog::kDefaultColour);
    dialog->showPage(1);
    settle();
    EXPECT_EQ(openedCount(kMute), 1);
    // A click on a tab shows its page through the same path.
    dialog->tabWidget()->changeTab(2);
    settle();
    EXPECT_EQ(openedCount(kLink), 1);
    EXPECT_EQ(dialog->pageStack()->currentIndex(), 2);
}

TEST_F(TabDialogTest, FailuresAndPagesOutOfRange)
{
    // Withdrawn before its first show, so page 2 has an editor that cannot be opened.
    services.published.removeAll(kLink.toQUuid());
    // ~2 is -3; a negative argument shows its page at once, which is why no settle() comes before
    // the checks.
    dialog->showPage(~2);
    EXPECT_EQ(openedCount(kLink), 1);
    EXPECT_FALSE(dialog->page(2)->created);
    EXPECT_EQ(dialog->currentPage(), 2) << "the tab switches all the same";
    // Page 0 is shown in between so that page 2 is left and then shown anew.
    dialog->showPage(~0);
    dialog->showPage(~2);
    EXPECT_EQ(openedCount(kLink), 2) << "tried again at the next show";
    const int before = dialog->currentPage();
    dialog->showPage(~5);
    settle();
    EXPECT_EQ(dialog->currentPage(), before);
    // The three attempts are page 2, page 0 and page 2 again; the request for page 5, outside 0 to
    // 2, adds none.
    EXPECT_EQ(services.opened.size(), 3);
}

TEST_F(TabDialogTest, PendingRequestsSettleOnTheLastAndTheSavedPageRestores)
{
    // The host asks for page 1, then the saved page 0 is restored.
    dialog->showPage(1);
    const QVariant saved(0);
    EXPECT_EQ(dialog->restoreCurrentPage(&saved), S_OK);
    settle();
    EXPECT_EQ(dialog->currentPage(), 0);
    EXPECT_TRUE(dialog->page(0)->created);
    EXPECT_FALSE(dialog->page(1)->created) << "the superseded request opened nothing";
    QVariant out;
    EXPECT_EQ(dialog->saveCurrentPage(&out), S_OK);
    EXPECT_EQ(out.toInt(), 0);
    // A null pointer is refused in both directions.
    EXPECT_EQ(dialog->saveCurrentPage(nullptr), E_FAIL);
    EXPECT_EQ(dialog->restoreCurrentPage(nullptr), E_FAIL);
    const QVariant two(2);
    EXPECT_EQ(dialog->restoreCurrentPage(&two), S_OK);
    settle();
    EXPECT_EQ(dialog->currentPage(), 2);
    EXPECT_EQ(openedCount(kLink), 1);
}

TEST_F(TabDialogTest, ARequestForADestroyedDialogIsDropped)
{
    // The request is still queued when the dialog is destroyed. Had it run, page 0 would have
    // recorded an opening.
    dialog->showPage(0);
    dialog.reset();
    settle();
    EXPECT_TRUE(services.opened.isEmpty());
}

TEST_F(TabDialogTest, AFormGivesItsPagesTheirEditorKindsItsSizeAndItsColours)
{
    // The first page asks for editor kind 8, the second takes the default 1.
    const NSTabCommon::TTabPage pages[] = {{kDca, "DYNAMICS", 8}, {kMute, "INPUT EQ"}};
    const NSTabCommon::TTabForm form = {.name = "Library",
                                        .pages = pages,
                                        .fixedSize = {900, 648},
                                        .page = QColor(51, 51, 51),
                                        .tab = QColor(102, 102, 102)};
    CTabDialog library(nullptr, &services, form);
    EXPECT_EQ(library.objectName(), QStringLiteral("Library"));
    // The form has no caption, so the window title falls back to its name.
    EXPECT_EQ(library.windowTitle(), QStringLiteral("Library"));
    EXPECT_EQ(library.size(), QSize(900, 648));
    EXPECT_EQ(library.minimumSize(), library.maximumSize());
    EXPECT_EQ(library.tabWidget()->titleString(), QStringLiteral("DYNAMICS;INPUT EQ"));
    // The tab colour becomes the window's own background, while the page colour goes to the page
    // stack.
    EXPECT_EQ(library.palette().color(QPalette::Window), QColor(102, 102, 102));
    EXPECT_EQ(library.pageStack()->palette().color(QPalette::Window), QColor(51, 51, 51));
    library.showPage(~1);
    library.showPage(~0);
    // Page 1 is shown first, hence 1 before 8. The services refuse kind 8 but still record it, so
    // only page 1 is checked for a created editor.
    EXPECT_EQ(services.openedKinds, (QList<int> {1, 8}));
    EXPECT_TRUE(library.page(1)->created);
    // The dialog without a size of its own keeps its default colours and is resizable.
    EXPECT_NE(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->palette().color(QPalette::Window), CTabDialog::kDefaultColour);
}
