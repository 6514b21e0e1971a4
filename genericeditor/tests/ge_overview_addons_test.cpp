// The meter and overview add-ons in the host bridge: the add-on libraries of
// the bundle loaded from the plug-in folder, their menu items under the
// Windows menu, and their windows opened from those items, attached to the
// model and placed in the workspace; the meter tab opens each meter page's
// window only when that page is shown.

#include <gtest/gtest.h>

#include "genericeditor/tests/ge_host_with_addons.h"
#include "platform/memapi/mem_proxy.h"
#include "tests/support/qarn_test_app.h"

using namespace ge_test;

namespace {

// The meter and overview add-ons of the bundle.
struct OverviewHost : HostWithAddOns {
    OverviewHost()
        : HostWithAddOns({QARN_INPUT_METER_ADDON, QARN_OUTPUT_METER_ADDON, QARN_METER_ADDON, QARN_MAIN_STEREO_ADDON,
                          QARN_MASTER_DCA_ADDON, QARN_MIXER_ADDON, QARN_MATRIX_ADDON, QARN_MAIN_LAYER_ADDON,
                          QARN_STEREO_ADDON})
    {
    }
};

class OverviewAddOnsTest : public ::testing::Test {
protected:
    void SetUp() override { qarnTestApp(); }
};

} // namespace

TEST_F(OverviewAddOnsTest, MeterTabOpensFromTheWindowsMenuWithOnlyTheChosenPage)
{
    OverviewHost h;
    QAction* output = h.item(QStringLiteral("Meter"), QStringLiteral("Output Meter"));
    QAction* input = h.item(QStringLiteral("Meter"), QStringLiteral("Input Meter"));
    ASSERT_TRUE(output && input);
    EXPECT_EQ(input->shortcut(), QKeySequence(QStringLiteral("Ctrl+7")));
    EXPECT_TRUE(output->shortcut().isEmpty());

    output->trigger();
    ASSERT_TRUE(pump([&] {
        QWidget* tab = h.window(QStringLiteral("Meter"));
        return tab && tab->findChild<QWidget*>(QStringLiteral("OutputMeter"));
    }));
    QWidget* tab = h.window(QStringLiteral("Meter"));
    EXPECT_EQ(tab->findChild<QWidget*>(QStringLiteral("InputMeter")), nullptr);
    // The hosted meters are attached: their meters are bound.
    auto* outputWindow = tab->findChild<QWidget*>(QStringLiteral("OutputMeter"));
    int bound = 0;
    for (QObject* o : outputWindow->findChildren<QObject*>())
        if (auto* p = dynamic_cast<TMemProxy_qarn3*>(o);
            p && QByteArray(o->metaObject()->className()) == "CMeter_qarn3")
            bound += p->memAPIReady() ? 1 : 0;
    EXPECT_EQ(bound, 27 * 2 + 5);

    // "Input Meter" reuses the one window and brings its page forward.
    input->trigger();
    ASSERT_TRUE(pump([&] { return tab->findChild<QWidget*>(QStringLiteral("InputMeter")) != nullptr; }));
    int tabs = 0;
    for (QWidget* w : h.windows())
        tabs += w->objectName() == QLatin1String("Meter") ? 1 : 0;
    EXPECT_EQ(tabs, 1);
    // The pages' editors live in the tab window only: the workspace holds
    // no empty frame that they left, and Close All closes every window at once.
    QMdiArea* area = h.plugin->UIServer()->Workspace();
    for (QMdiSubWindow* sub : area->subWindowList())
        EXPECT_TRUE(sub->widget() && sub->widget()->parentWidget() == sub)
            << "an empty frame titled " << sub->windowTitle().toStdString();
    h.plugin->UIServer()->CloseEditor(nullptr);
    pump([&] { return area->subWindowList().isEmpty(); });
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(OverviewAddOnsTest, OverviewsOpenFromTheWindowsMenu)
{
    OverviewHost h;
    // The Overview menu in menu order; each item's window by its caption.
    QStringList items;
    QMenu* windows = h.windowsMenu();
    ASSERT_NE(windows, nullptr);
    for (QAction* a : windows->actions())
        if (a->menu() && a->text() == QLatin1String("Overview"))
            for (QAction* i : a->menu()->actions())
                if (!i->isSeparator())
                    items << i->text();
    EXPECT_EQ(items, (QStringList {QStringLiteral("CH 1-16"), QStringLiteral("CH17-32"), QStringLiteral("CH33-48"),
                                   QStringLiteral("ST IN"), QStringLiteral("MIX"), QStringLiteral("MATRIX"),
                                   QStringLiteral("STEREO/MONO"), QStringLiteral("DCA")}));
    const std::pair<const char*, const char*> overviews[] = {
        {"CH 1-16", "CH 1-16"}, {"CH17-32", "CH17-32"}, {"CH33-48", "CH33-48"},     {"ST IN", "ST IN"},
        {"MIX", "MIX"},         {"MATRIX", "MATRIX"},   {"STEREO/MONO", "ST/MONO"}, {"DCA", "DCA"}};
    for (const auto& [title, caption] : overviews) {
        QAction* item = h.item(QStringLiteral("Overview"), QLatin1String(title));
        ASSERT_NE(item, nullptr) << title;
        item->trigger();
        const QString name = QLatin1String(caption);
        ASSERT_TRUE(pump([&] { return h.window(name) != nullptr; })) << title;
        // It opens at the size of its strips, as far as the workspace has
        // room, not at a default size with scroll bars.
        QWidget* w = h.window(name);
        const QSize room = h.plugin->UIServer()->Workspace()->viewport()->size();
        const QSize decoration = w->parentWidget()->size() - w->size();
        EXPECT_EQ(w->size(), w->maximumSize().boundedTo(room - decoration)) << title;
    }
    QWidget* dca = h.window(QStringLiteral("DCA"));
    int bound = 0, controls = 0;
    for (QObject* o : dca->findChildren<QObject*>())
        if (auto* p = dynamic_cast<TMemProxy_qarn3*>(o); p && !p->namedAddress().isEmpty()) {
            ++controls;
            bound += p->memAPIReady() ? 1 : 0;
        }
    EXPECT_GT(controls, 0);
    EXPECT_EQ(bound, controls) << "every named address of the DCA strips resolves";
    EXPECT_EQ(controls, 8 * 8);
}
