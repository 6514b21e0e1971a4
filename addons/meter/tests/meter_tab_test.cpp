// The meter tab: its two menu records, one window for both, each meter page
// opened only when first shown, the page brought to the front by the kind,
// and the current page kept with the window.

#include "addons/shared/window/tests/tab_addon_fixture.h"
#include "widgets/controls/wdg_vd_tab_widget.h"

namespace {
const QUuid kInput(QStringLiteral("{42D0D534-3D24-44F1-B668-B559CBFC18D5}"));
const QUuid kOutput(QStringLiteral("{C743D322-4638-4F51-9992-90DFE9B1DD45}"));
} // namespace

class MeterTabTest : public TabAddOnFixture {
protected:
    void publish() override { services.published = {kInput, kOutput}; }
};

TEST_F(MeterTabTest, TwoMenuItemsForOneWindow)
{
    expectTabMenuRecords(addOn, {.classId = QUuid(QStringLiteral("{43E8E2A4-68E3-4A4D-9030-5A1C02DEE859}")),
                                 .names = {QStringLiteral("Input Meter"), QStringLiteral("Output Meter")},
                                 .titlePrefix = QStringLiteral("Meter - "),
                                 .menuPrefix = QStringLiteral("&Windows[/]Meter[/]"),
                                 .menuOrder = 800,
                                 .windowTag = "METER___",
                                 .firstShortcut = "Ctrl+7",
                                 .flags = 0x1});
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
