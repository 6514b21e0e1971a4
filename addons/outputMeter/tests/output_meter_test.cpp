// The output meter window over the real model: its record, the cells and
// their places, and the binding of every meter to the meter point chosen.

#include "addons/common/ac_addon_entry.h"
#include "addons/outputMeter/om_window.h"
#include "addons/shared/meter/sh_meter_cells.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "addons/common/tests/bound_to.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/memapi.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_text_slider.h"
#include "widgets/displays/meters/wdg_meter.h"

using NS_Meter::cellMeter;
using NS_Meter::cellText;

// Checks bindings by cell number. Cells 0 to 15 are the mixes, 16 to 23 the matrices, 24 to 26
// stereo L, R and mono, 27 to 29 the monitor outputs, and 30 and 31 the cue outputs.
class OutputMeterTest : public AddOnWindowFixture<outputMeterIEditorExtensions> {
protected:
    void SetUp() override
    {
        AddOnWindowFixture::SetUp();
        // Fills in the element and parameter numbers of both records, which setPoint() and the
        // tests then use directly.
        model->MAPI_resolveNameTable(names);
    }
    outputMeterIEditorExtensions* open() { return openWindow(1); }
    // Record 0 is the output meter point and record 1 the cue point. Delivering at once lets the
    // window rebind its meters before the next check.
    void setPoint(int record, int value)
    {
        set(names[record].element, names[record].parameter, 0, value);
        deliver();
    }
    // Compares the address of the cell's meter 0, the level meter, with the key and instance
    // given.
    testing::AssertionResult level(int cell, const char* key, int channel) const
    {
        return boundTo(model.get(), cellMeter(window->cells()[cell], 0), key, channel);
    }
    // The same for meter 1, the overload meter, which the monitor and cue cells do not have.
    testing::AssertionResult sigma(int cell, const char* key, int channel) const
    {
        return boundTo(model.get(), cellMeter(window->cells()[cell], 1), key, channel);
    }

    // The -1 values are placeholders until SetUp() resolves the names. The empty last record
    // closes the table, which is passed on without a count.
    TMemNameTableRec_qarn3 names[3] = {
        {"kSetupMeterSetup/kMeterSetupOutPoint", -1, -1}, {"kSetupMeterSetup/kMeterSetupCuePoint", -1, -1}, {}};
};

TEST_F(OutputMeterTest, PublishesOneWindowWithoutMenuItem)
{
    EXPECT_EQ(addOn->GetEditorCount(nullptr), 1u);
    // Starts as neither expected result, so S_OK below must have been written by the call.
    int hr = -1;
    EditorInfo* info = addOn->GetEditorInfo(1, &hr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{C743D322-4638-4F51-9992-90DFE9B1DD45}")));
    EXPECT_EQ(*info->title, QStringLiteral("output Meter"));
    EXPECT_EQ(info->menuPath, nullptr);
    EXPECT_EQ(info->shortcut, nullptr);
    EXPECT_STREQ(info->windowTag, "");
    EXPECT_EQ(info->flags, 0x1);
    EXPECT_EQ(info->menuGroup, 2100);
    EXPECT_EQ(info->menuOrder, 2100);
    addOn->FreeEditorInfo(info);
    EXPECT_EQ(addOn->GetEditorInfo(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(addOn->CreateEditor(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(addOn->HostNotify(0), S_OK);

    open();
    EXPECT_EQ(window->objectName(), QStringLiteral("OutputMeter"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("METER"));
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    // Lower bounds and not exact sizes, so the window may come up larger.
    EXPECT_GE(window->width(), 942);
    EXPECT_GE(window->height(), 517);
    QVariant data;
    // The result comes from the privateData entry of the window's form, not from a failed save.
    EXPECT_EQ(window->SavePrivateData(data), E_FAIL);
    IGenericEditorPluginInterface_qarn3* owner = nullptr;
    EXPECT_EQ(window->GetAddOn(&owner), S_OK);
    EXPECT_EQ(owner, addOn);
}

TEST_F(OutputMeterTest, CellsLieInTwoGroupsOfRows)
{
    open();
    const QList<QWidget*>& cells = window->cells();
    ASSERT_EQ(cells.size(), 32);
    // Mix n and matrix n share a column; an 11-pixel gap after every eighth.
    for (int k = 0; k < 16; ++k) {
        // The gap appears from the second eight on: cell 7 lies at 175, cell 8 at 200 + 11 = 211.
        const int x = 25 * k + 11 * (k / 8);
        EXPECT_EQ(cells[k]->pos(), QPoint(x, 0)) << k;
        if (k < 8) {
            EXPECT_EQ(cells[16 + k]->pos(), QPoint(x, 202)) << k;
        }
    }
    // Measured within the second group: stereo L and R, mono, the three monitor outputs, then the
    // two cue outputs.
    const int masters[] = {0, 25, 75, 160, 185, 210, 300, 325};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(cells[24 + k]->pos(), QPoint(masters[k], 0)) << k;
    // The groups sit at their origins within the panel and show every cell.
    EXPECT_EQ(cells[0]->parentWidget()->pos(), QPoint(62, 78));
    EXPECT_EQ(cells[24]->parentWidget()->pos(), QPoint(531, 78));
    // The last mix cell reaches furthest right, 386 + 24 = 410, so the group must be at least that
    // wide to show it uncut.
    EXPECT_TRUE(cells[0]->parentWidget()->rect().contains(cells[15]->geometry()));
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(cells[i]->size(), QSize(24, 160));
        // The 27 bus cells have an overload meter and a fader text. The five monitor and cue cells
        // have the level meter alone.
        const bool full = i < 27;
        EXPECT_EQ(cellMeter(cells[i], 1) != nullptr, full) << i;
        EXPECT_EQ(cellText(cells[i]) != nullptr, full) << i;
        EXPECT_EQ(cellMeter(cells[i], 0)->geometry(), QRect(9, 9, 6, 136));
    }
    EXPECT_EQ(cellMeter(cells[0], 1)->geometry(), QRect(9, 1, 6, 3));
    EXPECT_EQ(cellMeter(cells[0], 1)->meterSelector(), CMeter_qarn3::eMtr_Sigma);
    EXPECT_EQ(cellText(cells[0])->geometry(), QRect(0, 149, 24, 11));
}

TEST_F(OutputMeterTest, MetersFollowTheOutputMeterPoint)
{
    set(names[0].element, names[0].parameter, 0, 2);
    // The point was set to 2 before the window opened, so no change follows. The bindings below
    // must come from the value reported when the model is attached.
    open();
    // Mix 12, matrix 1, stereo channel 2, with lower-case hex prefixes.
    EXPECT_TRUE(level(11, "kMeterMix/kMeterOutPostOn", 0x0b));
    EXPECT_TRUE(sigma(11, "kMeterMixSigma/kMeterOutPostOn", 0x0b));
    EXPECT_TRUE(level(16, "kMeterMatrix/kMeterOutPostOn", 0x00));
    // The instance is the cell number less the first cell of its kind: 26 - 24 = 2, the mono bus.
    EXPECT_TRUE(level(26, "kMeterStereo/kMeterOutPostOn", 0x02));
    EXPECT_TRUE(sigma(26, "kMeterStereoSigma/kMeterOutPostOn", 0x02));
    EXPECT_TRUE(level(27, "kMeterMonitor/kMeter", 0x00));
    // Cue cells start at 30, so cell 31 is instance 1.
    EXPECT_TRUE(level(31, "kMeterCue/kMeter", 0x01));
    for (QWidget* cell : window->cells())
        EXPECT_TRUE(cellMeter(cell, 0)->memAPIReady());

    // The points 0, 1 and 2 select the keys ending in PreAtt, PreFader and PostOn, and the level
    // and overload meters change together.
    setPoint(0, 0);
    EXPECT_TRUE(level(0, "kMeterMix/kMeterOutPreAtt", 0x00));
    EXPECT_TRUE(sigma(23, "kMeterMatrixSigma/kMeterOutPreAtt", 0x07));
    setPoint(0, 1);
    EXPECT_TRUE(level(15, "kMeterMix/kMeterOutPreFader", 0x0f));
    EXPECT_TRUE(cellMeter(window->cells()[15], 0)->memAPIReady());

    // A point out of range binds nothing; the cue point re-binds monitor and
    // cue to the same addresses whatever its value.
    window->handle_meterModeOutputChange(3);
    // The slot was called directly with 3, one past the last point, and the meters keep the
    // PreFader binding made by point 1.
    EXPECT_TRUE(level(15, "kMeterMix/kMeterOutPreFader", 0x0f));
    setPoint(1, 2);
    EXPECT_TRUE(level(29, "kMeterMonitor/kMeter", 0x02));
    EXPECT_TRUE(level(30, "kMeterCue/kMeter", 0x00));
}

TEST_F(OutputMeterTest, FaderTextsAreReadOnlyViewsOfTheFaders)
{
    open();
    // Cell 11 is mix 12, instance 0x0b. The fader text uses the same instance as the cell's meters
    // but is bound in the constructor, so the meter point has no effect on its address.
    CTextSlider_qarn3* mix12 = cellText(window->cells()[11]);
    EXPECT_TRUE(boundTo(model.get(), mix12, "kMixFader/kFader", 0x0b));
    EXPECT_TRUE(boundTo(model.get(), cellText(window->cells()[17]), "kMatrixFader/kFader", 0x01));
    EXPECT_TRUE(boundTo(model.get(), cellText(window->cells()[26]), "kStereoFader/kFader", 0x02));
    // Being disabled is what makes the slider a view: it follows the fader but takes no input.
    EXPECT_FALSE(mix12->isEnabled());
    EXPECT_EQ(mix12->tableId(), 103);
    EXPECT_TRUE(mix12->memAPIReady());
    EXPECT_TRUE(boundTo(model.get(), window->meterPointPopup(), "kSetupMeterSetup/kMeterSetupOutPoint", 0x00));
    EXPECT_TRUE(window->meterPointPopup()->memAPIReady());
    EXPECT_TRUE(window->peakHoldButton()->memAPIReady());
    // A second attach with the same model changes nothing.
    const int notifiers = int(window->findChildren<CSimpleNotifier_qarn3*>().size());
    // Attaching the same model again must not add a second set of notifiers, or each change would
    // be handled twice.
    window->Attach(model.get());
    EXPECT_EQ(window->findChildren<CSimpleNotifier_qarn3*>().size(), notifiers);
}
