// The group and link tab: its three menu records for one window, kind n at
// page n - 1 and other kinds refused, the window's own shape, the pages'
// editors opened when first shown with their own colours, a missing editor
// leaving its page empty, and the current page kept with the window.

#include <QStackedWidget>

#include "addons/common/ac_editor_guids.h"
#include "addons/shared/window/tests/tab_addon_fixture.h"
#include "widgets/controls/wdg_vd_tab_widget.h"

namespace {
// The order is that of the pages, so the index is also the page number counted from zero.
const W_GUID_qarn3* const kPages[] = {&DCAGroupEditorGuid, &MuteGroupEditorGuid, &ChannelLinkEditorGuid};
// A colour that differs from the window's own page colour, so an editor that had been recoloured
// would be noticed.
const QColor kEditorColour(10, 20, 30);
} // namespace

// Replaces the real editors with bare widgets that carry one known colour, so the tests look at
// the tab window alone.
class GroupLinkTabTest : public TabAddOnFixture {
protected:
    void publish() override
    {
        for (const W_GUID_qarn3* id : kPages)
            services.published << id->toQUuid();
        services.maker = [](const QUuid&) {
            auto* editor = new QWidget;
            QPalette p = editor->palette();
            p.setColor(QPalette::Window, kEditorColour);
            editor->setPalette(p);
            return editor;
        };
    }
    QWidget* editorOf(int page) const
    {
        // The lookup relies on the hosted widget carrying its id text as object name; the maker
        // above sets none.
        return window->page(page)->page->findChild<QWidget*>(kPages[page]->toQUuid().toString());
    }
};

TEST_F(GroupLinkTabTest, ThreeMenuItemsForOneWindow)
{
    expectTabMenuRecords(
        addOn, {.classId = QUuid(QStringLiteral("{5CF11C6F-513E-4B18-BAEF-743A90DE9DDB}")),
                .names = {QStringLiteral("DCA Group"), QStringLiteral("Mute Group"), QStringLiteral("Channel Link")},
                .titlePrefix = QStringLiteral("DCA/Mute Group -"),
                .menuPrefix = QStringLiteral("&Windows[/]Group/Link[/]"),
                .menuOrder = 900,
                .windowTag = "GR_LINK_",
                .firstShortcut = "Ctrl+8",
                .flags = kEditorSingleInstance});
    // The kinds run from 1 to 3, so 0 and 4 are the nearest numbers outside on either side.
    expectKindsRefused(addOn, {0u, 4u});
}

TEST_F(GroupLinkTabTest, TheWindowAndItsPages)
{
    create(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("DCAMuteGroupAssign"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Group/Link"));
    EXPECT_EQ(window->size(), QSize(800, 600));
    EXPECT_EQ(window->minimumSize(), QSize(780, 600));
    EXPECT_EQ(window->maximumSize(), QSize(1320, 600));
    EXPECT_EQ(window->tabWidget()->objectName(), QStringLiteral("cPellorDcaMuteTabWidget"));
    EXPECT_EQ(window->tabWidget()->titleString(), QStringLiteral("DCA GROUP ASSIGN;MUTE GROUP ASSIGN;CHANNEL LINK"));
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(window->page(n)->page->objectName(), QStringLiteral("page%1").arg(n + 1));
    settle();
    EXPECT_EQ(window->currentPage(), 0);
    // Creating the window has opened one editor, that of the page in front; the other two are not
    // asked for until their pages show.
    EXPECT_EQ(services.opened, QList<QUuid> {DCAGroupEditorGuid.toQUuid()});
    ASSERT_NE(editorOf(0), nullptr);
    EXPECT_EQ(editorOf(0)->palette().color(QPalette::Window), kEditorColour) << "the editor keeps its colour";
    // SelectEditorInstance(i) raises page i - 1.
    for (unsigned instance : {3u, 2u, 1u}) {
        // The loop starts at 3 because the window stands on page 0: each round then is a real
        // change, through pages 2, 1 and 0.
        EXPECT_EQ(addOn->SelectEditorInstance(window, instance), S_OK);
        settle();
        EXPECT_EQ(window->currentPage(), int(instance) - 1);
        EXPECT_EQ(window->pageStack()->currentIndex(), int(instance) - 1);
    }
    // Page 0 was shown at the start and again at the end of the loop; its editor was kept, so the
    // total stays at three.
    EXPECT_EQ(services.opened.size(), 3) << "each editor opened once";
    // Selecting needs a window of this kind; null and a plain widget are both refused.
    EXPECT_EQ(addOn->SelectEditorInstance(nullptr, 1), E_FAIL);
    QWidget other;
    EXPECT_EQ(addOn->SelectEditorInstance(&other, 1), E_FAIL);
}

TEST_F(GroupLinkTabTest, AMissingEditorLeavesItsPageEmptyAndTheSavedPageReopens)
{
    // The id is withdrawn before the window exists, so the window never sees the channel link
    // editor as available.
    services.published.removeAll(ChannelLinkEditorGuid.toQUuid());
    // As the host opens the "Mute Group" entry: kind 1, then instance 2.
    create(1);
    addOn->SelectEditorInstance(window, 2);
    settle();
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_TRUE(window->page(1)->created);
    addOn->SelectEditorInstance(window, 3);
    settle();
    EXPECT_EQ(window->currentPage(), 2) << "the tab switches all the same";
    EXPECT_FALSE(window->page(2)->created);
    // Back to a page with an editor before saving, so that the reopened window has something to
    // create.
    addOn->SelectEditorInstance(window, 2);
    settle();
    QVariant saved;
    EXPECT_EQ(window->SavePrivateData(saved), S_OK);
    // The saved number is the page counted from zero, so the mute group gives 1 although its
    // instance is 2.
    EXPECT_EQ(saved.toInt(), 1);
    delete window;
    // The fixture's pointer is cleared along with the window, so nothing uses the deleted one
    // before the next create.
    window = nullptr;
    settle();
    services.opened.clear();
    create(1);
    // Loading comes before settle(); a new window would otherwise come up on page 0, as the test
    // above shows.
    EXPECT_EQ(window->LoadPrivateData(saved), S_OK);
    settle();
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_TRUE(window->page(1)->created);
}
