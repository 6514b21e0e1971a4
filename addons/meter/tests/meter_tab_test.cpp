// The meter tab: its two menu records, one window for both, each meter page
// opened only when first shown, the page brought to the front by the kind,
// and the current page kept with the window.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeySequence>

#include "addons/shared/sh_tab_dialog.h"
#include "addons/shared/tests/page_services.h"
#include "widgets/controls/wdg_vd_tab_widget.h"
#include "tests/support/qarn_test_app.h"

extern "C" IGenericEditorPluginInterface_qarn3* qarn3_factory();

namespace {
const QUuid kInput(QStringLiteral("{42D0D534-3D24-44F1-B668-B559CBFC18D5}"));
const QUuid kOutput(QStringLiteral("{C743D322-4638-4F51-9992-90DFE9B1DD45}"));
} // namespace

class MeterTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qarnTestApp();
        services.published = {kInput, kOutput};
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

TEST_F(MeterTabTest, TwoMenuItemsForOneWindow)
{
    ASSERT_EQ(addOn->GetEditorCount(nullptr), 2u);
    const char* names[] = {"Input Meter", "Output Meter"};
    for (unsigned kind = 1; kind <= 2; ++kind) {
        EditorInfo* info = addOn->GetEditorInfo(kind, nullptr);
        ASSERT_NE(info, nullptr);
        const QString name = QLatin1String(names[kind - 1]);
        EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{43E8E2A4-68E3-4A4D-9030-5A1C02DEE859}")));
        EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Meter[/]") + name);
        EXPECT_EQ(*info->title, QStringLiteral("Meter - ") + name);
        EXPECT_EQ(info->menuGroup, 300);
        EXPECT_EQ(info->menuOrder, 800 + kind);
        EXPECT_STREQ(info->windowTag, "METER___");
        EXPECT_EQ(info->windowControlNumber, kind - 1);
        EXPECT_EQ(info->windowControlParam, int(kind - 1));
        EXPECT_EQ(info->editorKind, 1);
        EXPECT_EQ(info->instance, 0u);
        EXPECT_EQ(info->flags, 0x1);
        if (kind == 1)
            EXPECT_EQ(*info->shortcut, QKeySequence(QStringLiteral("Ctrl+7")));
        else
            EXPECT_EQ(info->shortcut, nullptr);
        addOn->FreeEditorInfo(info);
    }
    EXPECT_EQ(addOn->HostNotify(0), E_NOTIMPL);
}

TEST_F(MeterTabTest, OutputMeterFirstLeavesTheInputMeterUnopened)
{
    create(2);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("Meter"));
    EXPECT_EQ(window->size(), QSize(1000, 602));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    // The host then selects the record's page.
    EXPECT_EQ(addOn->SelectEditorInstance(window, 2), S_OK);
    settle();
    EXPECT_EQ(services.opened, QList<QUuid> {kOutput});
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_EQ(window->tabWidget()->titleString(), QStringLiteral("INPUT METER;OUTPUT METER"));

    // "Input Meter" chosen while the window is open brings its page forward.
    EXPECT_EQ(addOn->SelectEditorInstance(window, 1), S_OK);
    settle();
    EXPECT_EQ(window->currentPage(), 0);
    EXPECT_EQ(services.opened, (QList<QUuid> {kOutput, kInput}));
    EXPECT_EQ(addOn->SelectEditorInstance(window, 2), S_OK);
    settle();
    EXPECT_EQ(services.opened.size(), 2) << "each meter window is opened once";

    QWidget other;
    EXPECT_EQ(addOn->SelectEditorInstance(nullptr, 1), E_FAIL);
    EXPECT_EQ(addOn->SelectEditorInstance(&other, 1), E_FAIL);
    EXPECT_EQ(window->currentPage(), 1);
}

TEST_F(MeterTabTest, TheCurrentPageIsKeptWithTheWindow)
{
    create(1);
    settle();
    EXPECT_EQ(window->currentPage(), 0);
    window->Attach(reinterpret_cast<IMemAPI*>(&services));
    EXPECT_EQ(window->attachedModel(), reinterpret_cast<IMemAPI*>(&services));
    const QVariant saved(1);
    // Switching to the saved page is a success.
    EXPECT_EQ(window->LoadPrivateData(saved), S_OK);
    settle();
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_EQ(services.opened.last(), kOutput);
    QVariant out;
    EXPECT_EQ(window->SavePrivateData(out), S_OK);
    EXPECT_EQ(out.toInt(), 1);
    IGenericEditorPluginInterface_qarn3* owner = nullptr;
    EXPECT_EQ(window->GetAddOn(&owner), S_OK);
    EXPECT_EQ(owner, addOn);
    EXPECT_EQ(window->GetAddOn(nullptr), E_FAIL);
    EXPECT_EQ(window->Execute(), E_NOTIMPL);
}
