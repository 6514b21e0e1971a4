// The input meter window over the real model: its record, the 56 cells and
// their places, the binding to the input meter point, and the 32-channel
// console that has no channels 33-48.

#include "addons/common/ac_addon_entry.h"
#include "addons/inputMeter/im_window.h"
#include "addons/shared/meter/sh_meter_cells.h"
#include "addons/shared/form/sh_panel_frame.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "addons/common/tests/bound_to.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/memapi.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_text_slider.h"
#include "widgets/displays/meters/wdg_meter.h"

using NS_Meter::cellMeter;
using NS_Meter::cellText;

// Opens the window on the fixture's model, where a cell's index is also its channel index. Tests
// write the meter point through the resolved names entry and then look at what the cells are bound
// to.
class InputMeterTest : public AddOnWindowFixture<inputMeterIEditorExtensions> {
protected:
    // The base SetUp has to run first because it supplies the model. Resolving then replaces the
    // -1 placeholders in names, which the tests pass to set() as element and parameter.
    void SetUp() override
    {
        AddOnWindowFixture::SetUp();
        model->MAPI_resolveNameTable(names);
    }
    inputMeterIEditorExtensions* open() { return openWindow(1); }
    // Selects a cell's level meter with which = 0 and its sigma meter with which = 1, and expects
    // it to be bound to key at the channel equal to the cell index.
    testing::AssertionResult meter(int cell, int which, const char* key) const
    {
        return boundTo(model.get(), cellMeter(window->cells()[cell], which), key, cell);
    }

    TMemNameTableRec_qarn3 names[2] = {{"kSetupMeterSetup/kMeterSetupInpPoint", -1, -1}, {}};
};

TEST_F(InputMeterTest, PublishesOneWindowWithoutMenuItem)
{
    // Editor records are numbered from 1, so the only one is fetched with index 1 and must be
    // handed back through FreeEditorInfo.
    EXPECT_EQ(addOn->GetEditorCount(nullptr), 1u);
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{42D0D534-3D24-44F1-B668-B559CBFC18D5}")));
    EXPECT_EQ(*info->title, QStringLiteral("input Meter"));
    EXPECT_EQ(info->menuPath, nullptr);
    EXPECT_EQ(info->shortcut, nullptr);
    EXPECT_EQ(info->flags, 0x1);
    EXPECT_EQ(info->menuGroup, 2100);
    addOn->FreeEditorInfo(info);
    open();
    // The name is the entry's kWindowName, not the form's objectName, which starts with a small
    // letter.
    EXPECT_EQ(window->objectName(), QStringLiteral("InputMeter"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("METER"));
    QVariant data;
    EXPECT_EQ(window->SavePrivateData(data), E_NOTIMPL);
    EXPECT_EQ(window->Execute(), E_NOTIMPL);
}

TEST_F(InputMeterTest, CellsOfFiftySixChannelsInTwoRows)
{
    open();
    const QList<QWidget*>& cells = window->cells();
    ASSERT_EQ(cells.size(), 56);
    // Cells are 25 apart, with 11 extra after each group of eight: cell 7 is at 175, cell 8 at 200
    // + 11 = 211 and cell 31 at 775 + 33 = 808.
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(cells[k]->pos(), QPoint(25 * k + 11 * (k / 8), 0)) << k;
    // Channels 33-48 under channels 1-16, 49-56 under channels 25-32.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(cells[32 + k]->pos(), QPoint(cells[k]->x(), 202)) << k;
    // 633 is the x of cell 24 (600 + 33), so cell 55 lands at 633 + 175 = 808, right under cell
    // 31.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(cells[48 + k]->pos(), QPoint(633 + 25 * k, 202)) << k;
    EXPECT_EQ(cells[55]->x(), cells[31]->x());
    EXPECT_TRUE(cells[0]->parentWidget()->rect().contains(cells[55]->geometry()));
    // The input sigma meters are 10 high.
    EXPECT_EQ(cellMeter(cells[0], 1)->geometry(), QRect(9, 1, 6, 10));
    // The fader texts use the adjusted small font, read-only.
    CTextSlider_qarn3* text = cellText(cells[55]);
    EXPECT_EQ(text->font().pointSize(), NS_Utilities::adjustFontSizeForMac(8));
    EXPECT_FALSE(text->isEnabled());
    // 0x37 is 55, the channel of the last cell.
    EXPECT_TRUE(boundTo(model.get(), text, "kInputFader/kFader", 0x37));
    // A 48-channel console shows every cell.
    for (QWidget* cell : cells)
        EXPECT_FALSE(cell->isHidden());
    EXPECT_EQ(window->base()->backgroundImage(), QStringLiteral("qarn_metr_bak_input.png"));
}

TEST_F(InputMeterTest, MetersFollowTheInputMeterPoint)
{
    set(names[0].element, names[0].parameter, 0, 1);
    // The point is set to 1 before opening, so these checks prove that the window picks up the
    // current point by itself. Later changes reach it only after deliver().
    open();
    EXPECT_TRUE(meter(55, 0, "kMeterInput/kMeterInPreFader"));
    EXPECT_TRUE(meter(55, 1, "kMeterInputSigma/kMeterInPreFader"));
    EXPECT_TRUE(meter(0, 0, "kMeterInput/kMeterInPreFader"));
    set(names[0].element, names[0].parameter, 0, 0);
    deliver();
    EXPECT_TRUE(meter(20, 0, "kMeterInput/kMeterInPreHpf"));
    set(names[0].element, names[0].parameter, 0, 2);
    deliver();
    EXPECT_TRUE(meter(47, 1, "kMeterInputSigma/kMeterInPostOn"));
    // A point out of range leaves the meters as they are.
    window->handle_meterModeInputChange(5);
    EXPECT_TRUE(meter(47, 1, "kMeterInputSigma/kMeterInPostOn"));
}

TEST_F(InputMeterTest, ThirtyTwoChannelConsoleHidesChannels33To48)
{
    // Model 0 is the 32-channel console. It must be set before open(), since a change made
    // afterwards would not alter the cells already shown.
    ASSERT_EQ(model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(0), S_OK);
    ASSERT_FALSE(model->MAPI_xtnd(nullptr)->MAPI_isModel48orES(nullptr));
    open();
    for (int i = 0; i < 56; ++i)
        EXPECT_EQ(window->cells()[i]->isHidden(), i >= 32 && i <= 47) << i;
    EXPECT_EQ(window->base()->backgroundImage(), QStringLiteral("qarn_metr_bak_input_32.png"));
    // The hidden meters are bound all the same.
    EXPECT_TRUE(meter(40, 0, "kMeterInput/kMeterInPreHpf"));
}
