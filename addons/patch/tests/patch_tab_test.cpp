// The patch tab: its six menu records, one window for all, kind n at page
// n - 1, kinds 0 and 7 refused, each page's editor opened only when its page
// is first shown, and the current page kept with the window.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeySequence>

#include "addons/common/ac_editor_guids.h"
#include "addons/shared/sh_tab_dialog.h"
#include "addons/shared/tests/page_services.h"
#include "tests/support/qarn_test_app.h"
#include "widgets/controls/wdg_vd_tab_widget.h"

extern "C" IGenericEditorPluginInterface_qarn3* qarn3_factory();

namespace {
const W_GUID_qarn3* const kPages[] = {&InputPatchEditorGuid,       &OutputPatchEditorGuid,
                                      &InputInsertPatchEditorGuid, &OutputInsertPatchEditorGuid,
                                      &DirectOutPatchEditorGuid,   &PatchListEditorGuid};
const char* const kNames[] = {"Input Patch",         "Output Patch",     "Input Insert Patch",
                              "Output Insert Patch", "Direct Out Patch", "Patch List"};
} // namespace

class PatchTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qarnTestApp();
        for (const W_GUID_qarn3* id : kPages)
            services.published << id->toQUuid();
        addOn = qarn3_factory();
        addOn->Initialise(nullptr, &services);
    }
    void TearDown() override
    {
        delete window;
        QCoreApplication::processEvents();
        addOn->Release();
    }
    NSTabCommon::CTabDialog* create(unsigned kind)
    {
        int hr = -1;
        window = dynamic_cast<NSTabCommon::CTabDialog*>(addOn->CreateEditor(kind, &hr));
        EXPECT_EQ(hr, S_OK);
        return window;
    }
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    TPageServices services;
    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    NSTabCommon::CTabDialog* window = nullptr;
};

TEST_F(PatchTabTest, SixMenuItemsForOneWindow)
{
    ASSERT_EQ(addOn->GetEditorCount(nullptr), 6u);
    for (unsigned kind = 1; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        EditorInfo* info = addOn->GetEditorInfo(kind, nullptr);
        ASSERT_NE(info, nullptr);
        const QString name = QLatin1String(kNames[kind - 1]);
        EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{E3243B44-E7C9-4A79-AB1F-0538A4F2DAB1}")));
        EXPECT_EQ(*info->title, QStringLiteral("Patch Editor -") + name);
        EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Patch Editor[/]") + name);
        EXPECT_EQ(info->menuGroup, 300);
        EXPECT_EQ(info->menuOrder, 600 + kind);
        EXPECT_STREQ(info->windowTag, "PTCHEDIT");
        EXPECT_EQ(info->windowControlNumber, kind - 1);
        EXPECT_EQ(info->windowControlParam, int(kind - 1));
        EXPECT_EQ(info->editorKind, 1);
        if (kind == 1)
            EXPECT_EQ(*info->shortcut, QKeySequence(QStringLiteral("Ctrl+5")));
        else
            EXPECT_EQ(info->shortcut, nullptr);
        addOn->FreeEditorInfo(info);
    }
    for (unsigned kind : {0u, 7u}) {
        int hr = S_OK;
        EXPECT_EQ(addOn->GetEditorInfo(kind, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
        hr = S_OK;
        EXPECT_EQ(addOn->CreateEditor(kind, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
    }
}

TEST_F(PatchTabTest, EachKindOpensItsPageAndOnlyItsEditor)
{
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
    for (unsigned kind = 1; kind <= 6; ++kind) {
        EXPECT_EQ(addOn->SelectEditorInstance(window, kind), S_OK);
        settle();
        EXPECT_EQ(window->currentPage(), int(kind) - 1);
        EXPECT_TRUE(services.opened.contains(kPages[kind - 1]->toQUuid()));
    }
    EXPECT_EQ(services.opened.size(), 6) << "each editor opened once";
    EXPECT_EQ(addOn->SelectEditorInstance(nullptr, 1), E_FAIL);
    EXPECT_EQ(addOn->SelectEditorInstance(window, 7), E_FAIL);

    QVariant out;
    EXPECT_EQ(window->SavePrivateData(out), S_OK);
    EXPECT_EQ(out.toInt(), 5);
    EXPECT_EQ(window->LoadPrivateData(QVariant(2)), S_OK);
    settle();
    EXPECT_EQ(window->currentPage(), 2);
    IGenericEditorPluginInterface_qarn3* owner = nullptr;
    EXPECT_EQ(window->GetAddOn(&owner), S_OK);
    EXPECT_EQ(owner, addOn);
}
