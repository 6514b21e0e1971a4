// The patch tab: its six menu records, one window for all, kind n at page
// n - 1, kinds 0 and 7 refused, each page's editor opened only when its page
// is first shown, and the current page kept with the window.

#include "addons/common/ac_editor_guids.h"
#include "addons/shared/window/tests/tab_addon_fixture.h"
#include "widgets/controls/wdg_vd_tab_widget.h"

namespace {
// In page order, since the tests look up the editor of a kind as kPages[kind - 1].
const W_GUID_qarn3* const kPages[] = {&InputPatchEditorGuid,       &OutputPatchEditorGuid,
                                      &InputInsertPatchEditorGuid, &OutputInsertPatchEditorGuid,
                                      &DirectOutPatchEditorGuid,   &PatchListEditorGuid};
} // namespace

class PatchTabTest : public TabAddOnFixture {
protected:
    // Makes the six editor ids known to the test's client services, whose list of opened editors
    // the tests then inspect.
    void publish() override
    {
        for (const W_GUID_qarn3* id : kPages)
            services.published << id->toQUuid();
    }
};

TEST_F(PatchTabTest, SixMenuItemsForOneWindow)
{
    expectTabMenuRecords(addOn, {.classId = QUuid(QStringLiteral("{E3243B44-E7C9-4A79-AB1F-0538A4F2DAB1}")),
                                 .names = {QStringLiteral("Input Patch"), QStringLiteral("Output Patch"),
                                           QStringLiteral("Input Insert Patch"), QStringLiteral("Output Insert Patch"),
                                           QStringLiteral("Direct Out Patch"), QStringLiteral("Patch List")},
                                 .titlePrefix = QStringLiteral("Patch Editor -"),
                                 .menuPrefix = QStringLiteral("&Windows[/]Patch Editor[/]"),
                                 .menuOrder = 600,
                                 .windowTag = "PTCHEDIT",
                                 .firstShortcut = "Ctrl+5"});
    // The two numbers just outside the valid range of 1 to 6.
    expectKindsRefused(addOn, {0u, 7u});
}

TEST_F(PatchTabTest, EachKindOpensItsPageAndOnlyItsEditor)
{
    // Starting with the last kind shows that the window goes straight to page 5 and does not open
    // the first page's editor on the way.
    create(6);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("PatchEditorWindow"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Patch Editor"));
    EXPECT_EQ(window->minimumSize(), QSize(860, 594));
    EXPECT_EQ(window->tabWidget()->titleString(),
              QStringLiteral("INPUT PATCH;OUTPUT PATCH;INPUT INSERT PATCH;OUTPUT INSERT PATCH;DIRECT OUT PATCH;"
                             "PATCH LIST"));
    settle();
    EXPECT_EQ(window->currentPage(), 5);
    EXPECT_EQ(services.opened, QList<QUuid> {PatchListEditorGuid.toQUuid()}) << "the patch list page only";
    // Kind 6 is selected a second time here, yet the count after the loop must stay at six:
    // returning to a page does not open its editor again. The loop also has to end on kind 6,
    // because the saved page is expected to be 5.
    for (unsigned kind = 1; kind <= 6; ++kind) {
        EXPECT_EQ(addOn->SelectEditorInstance(window, kind), S_OK);
        settle();
        EXPECT_EQ(window->currentPage(), int(kind) - 1);
        EXPECT_TRUE(services.opened.contains(kPages[kind - 1]->toQUuid()));
    }
    EXPECT_EQ(services.opened.size(), 6) << "each editor opened once";
    // A missing window and a kind without a page both fail.
    EXPECT_EQ(addOn->SelectEditorInstance(nullptr, 1), E_FAIL);
    EXPECT_EQ(addOn->SelectEditorInstance(window, 7), E_FAIL);

    QVariant out;
    EXPECT_EQ(window->SavePrivateData(out), S_OK);
    EXPECT_EQ(out.toInt(), 5);
    // Restoring takes the same zero-based page number that saving gives, so 2 brings up the third
    // page.
    EXPECT_EQ(window->LoadPrivateData(QVariant(2)), S_OK);
    settle();
    EXPECT_EQ(window->currentPage(), 2);
    IGenericEditorPluginInterface_qarn3* owner = nullptr;
    EXPECT_EQ(window->GetAddOn(&owner), S_OK);
    // The window must report the very add-on that created it, not merely succeed.
    EXPECT_EQ(owner, addOn);
}
