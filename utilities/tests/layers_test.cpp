// Layers: the layer menu, toggling, and the default mask in the settings.
#include "utilities/utl_layers.h"
#include "utilities/utl_helpers.h"

#include "tests/support/qarn_test_app.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QWidget>

namespace {

// A window with four sections that serves as its own layer base, so the handler's effect can be
// read straight from mask. Two numberings meet here: data.layeredMask has a bit per section, while
// mask has a bit per layered section. "EQ" is section 3 but layer 2, because "Fixed" is not
// layered.
class StripWindow : public QWidget, public layerBase_qarn3 {
public:
    explicit StripWindow(bool withLayers)
    {
        setObjectName("StripWindow");
        layerKey = objectName();
        for (const char* n : {"Patch", "Insert_D", "Fixed", "EQ"}) {
            auto* s = new QWidget(this);
            s->setObjectName(n);
            sections.push_back(s);
        }
        // A null name makes the section take its widget's object name, while the fourth one is
        // listed as "EQ_Section". The null widget at the end adds no section.
        data.appendUILayer(sections[0], withLayers, nullptr);
        data.appendUILayer(sections[1], withLayers, nullptr);
        data.appendUILayer(sections[2], false, nullptr);
        data.appendUILayer(sections[3], withLayers, "EQ_Section");
        data.appendUILayer(nullptr, true, "Nothing");
    }

    // With layeredMask 0xB, cursor 2 skips section 2 and lands on section 3. A cursor past the
    // last layered section gives null.
    const char* layerName(unsigned& cursor) override
    {
        // cursor counts layered sections; find the cursor-th one.
        unsigned seen = 0;
        for (int i = 0; i < data.size(); ++i) {
            if (!(data.layeredMask & (1u << i)))
                continue;
            if (seen++ == cursor) {
                // The bytes are stored in a member because the returned pointer must stay valid
                // after the call; those of a temporary would be gone.
                names[i] = data.sectionNames[i].toUtf8();
                return names[i].constData();
            }
        }
        return nullptr;
    }
    // A set bit in mask means visible in the menu, so this returns true for a folded layer.
    // setLayerShown() is inverted to match, clearing the bit when flag is true; change both
    // together or not at all.
    bool isLayerShown(unsigned layer) override { return !(mask & (1 << layer)); }
    bool hasLayer(unsigned) override { return true; }
    void setLayerShown(int layer, bool flag) override
    {
        if (flag)
            mask &= ~(1 << layer);
        else
            mask |= (1 << layer);
    }
    int layerCount() override { return 3; }
    void setLayerMask(int m) override { mask = m; }
    int layerMask() override { return mask; }
    QWidget* layerMenuWidget() override { return this; }

    CLayerData_qarn3 data;
    std::vector<QWidget*> sections;
    QByteArray names[8];
    int mask = 0x5;
};

QStringList texts(QMenu& menu)
{
    QStringList out;
    for (QAction* a : menu.actions())
        out << (a->isSeparator() ? QString("|") : a->text());
    return out;
}

TEST(LayersTest, MenuTogglesLayers)
{
    qarnTestApp(QarnTestSettings::Private);
    StripWindow window(true);
    EXPECT_EQ(window.data.size(), 4);
    EXPECT_EQ(window.data.sectionNames, QStringList({"Patch", "Insert_D", "Fixed", "EQ_Section"}));
    // Sections 0, 1 and 3 are layered: 1 + 2 + 8 = 0xB.
    EXPECT_EQ(window.data.layeredMask, 0xBu);

    CLayerHandler handler(&window);
    EXPECT_EQ(handler.getCurrentLayerBase(), &window);
    // A child widget leads to its window, even when the child is not a layered section.
    EXPECT_EQ(CLayerHandler::findLayer(window.sections[2]), &window);

    QMenu menu;
    ASSERT_TRUE(handler.populateLayerMenu(&menu, &window));
    // Underscores in section names appear as hyphens.
    EXPECT_EQ(texts(menu), QStringList({"Show All", "Hide All", "|", "Patch", "Insert-D", "EQ-Section"}));
    const auto actions = menu.actions();
    EXPECT_TRUE(actions[3]->isChecked()); // mask 0x5: layers 0 and 2 visible
    EXPECT_FALSE(actions[4]->isChecked());
    EXPECT_TRUE(actions[5]->isChecked());

    // Entry 5 is layer 2, after two commands and a separator: 0x5 without bit 2 leaves 0x1.
    actions[5]->trigger(); // a visible layer folds
    EXPECT_EQ(window.mask, 0x1);
    actions[5]->trigger(); // and shows again
    EXPECT_EQ(window.mask, 0x5);
    actions[0]->trigger();
    // "Show All" sets every bit, not just those of the three layers.
    EXPECT_EQ(window.mask, -1);
    actions[1]->trigger();
    EXPECT_EQ(window.mask, 0);

    StripWindow bare(false);
    CLayerHandler bareHandler(&bare);
    EXPECT_FALSE(bareHandler.populateLayerMenu(&menu, &bare));
    // The menu is reused, so this also shows that filling it drops the earlier entries.
    EXPECT_EQ(texts(menu), QStringList({"Show All", "Hide All", "|"}));
    EXPECT_FALSE(menu.actions()[0]->isEnabled());
    EXPECT_FALSE(menu.actions()[1]->isEnabled());
    EXPECT_FALSE(bareHandler.populateLayerMenu(&menu, nullptr));
    EXPECT_TRUE(menu.actions().isEmpty());
}

TEST(LayersTest, DefaultMaskInTheSettings)
{
    qarnTestApp(QarnTestSettings::Private);
    StripWindow window(true);
    CLayerHandler handler(&window);
    EXPECT_EQ(CLayerHandler::defaultKey(&window), "StripWindow/Preferences/LayerDefault");
    QSettings settings(QSettings::UserScope, NS_Utilities::kSettingsOrganisation, "Pellor Editor Component");
    // Clears what an earlier run may have stored, since the first check needs an absent value.
    settings.remove("StripWindow");
    settings.sync();

    // Nothing stored: the mask stays.
    window.mask = 0x6;
    handler.applyDefaultLayering(&window);
    EXPECT_EQ(window.mask, 0x6);

    // Takes no window: it stores the mask of the base the handler was constructed with.
    handler.setDefault();
    settings.sync();
    EXPECT_EQ(settings.value("StripWindow/Preferences/LayerDefault").toInt(), 0x6);

    // Moves the mask away from 0x6, so getting 0x6 back proves that it was read from the settings.
    window.mask = -1;
    handler.applyDefaultLayering(&window);
    EXPECT_EQ(window.mask, 0x6);

    // A stored 0 is a default too (everything folded).
    settings.setValue("StripWindow/Preferences/LayerDefault", 0);
    settings.sync();
    handler.applyDefaultLayering(&window);
    EXPECT_EQ(window.mask, 0);
    settings.remove("StripWindow");
}

} // namespace
