// The DCA overview over the real model: its record, eight strips bound to
// DCAs 0-7, the recall-safe lamp rule, the nominal lamp, the grey knob of a
// muted DCA, the CUE buttons and the empty layer menu.

#include "addons/common/ac_addon_entry.h"
#include "addons/masterDCA/dca_strip.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "addons/common/tests/bound_to.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/memapi.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_state_display.h"

#include <QKeySequence>
#include <QMenu>

// The helpers take zero-based strip indexes and need open() first, since they go through the
// window without a null check. A control name that is missing or of another type gives null from
// control(), which lamp() would dereference.
class MasterDCATest : public AddOnWindowFixture<QWidget> {
protected:
    void open() { openWindow(1); }
    CLayerWindow_qarn3* layers() const { return dynamic_cast<CLayerWindow_qarn3*>(window); }
    CMasterDCA* strip(int k) const { return static_cast<CMasterDCA*>(layers()->stripGroup()->strips().value(k)); }
    template <class W> W* control(int k, const char* name) const
    {
        return dynamic_cast<W*>(strip(k)->control(QLatin1String(name)));
    }
    int lamp(int k) const { return control<StateDisplayWidget_qarn3>(k, "RecallSafePixmap")->value(); }
};

TEST_F(MasterDCATest, RecordAndEightStrips)
{
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{BA017FF8-2A53-42CA-B39C-E56EA927E017}")));
    EXPECT_EQ(*info->title, QStringLiteral("DCA"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Overview[/]DCA"));
    EXPECT_EQ(*info->shortcut, QKeySequence(QStringLiteral("Ctrl+Alt+8")));
    EXPECT_STREQ(info->windowTag, "OVERVIEW");
    EXPECT_EQ(info->menuGroup, 300);
    EXPECT_EQ(info->menuOrder, 308);
    EXPECT_EQ(info->flags, 0x1);
    EXPECT_EQ(info->windowControlNumber, 7u);
    addOn->FreeEditorInfo(info);
    // The add-on has a single record, so number 2 is already past the end and must give null with
    // E_FAIL.
    int hr = 0;
    EXPECT_EQ(addOn->GetEditorInfo(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);

    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("DCA"));
    EXPECT_EQ(layers()->layerCount(), 8);
    // Eight slots of 54 pixels plus 2 make 434 by 205, the largest size the window may take.
    EXPECT_EQ(window->maximumSize(), QSize(8 * 54 + 2, 203 + 2));
    CMasterDCA* last = strip(7);
    EXPECT_EQ(last->objectName(), QStringLiteral("ChannelStrip8"));
    EXPECT_EQ(last->dcaIndex(), 7);
    EXPECT_EQ(control<CLabelDisplay_qarn3>(7, "hotTitle")->text(), QStringLiteral("8"));
    EXPECT_EQ(last->x(), 7 * 54);
    // Shown, the strips lie side by side: each outline at its strip's slot,
    // although a strip is wider than its outline.
    window->show();
    // Lets the pending show and layout events run, so that the positions read below are those of
    // the shown window.
    QCoreApplication::processEvents();
    for (int k = 0; k < 8; ++k) {
        const QWidget* outline = strip(k)->control(QStringLiteral("frame190"));
        ASSERT_NE(outline, nullptr);
        // Mapping the outline's own corner into the group counts its offset inside the strip as
        // well as the strip's position, so strip 3 must give x = 162. Checking the strip's x alone
        // would miss a shifted outline.
        EXPECT_EQ(outline->mapTo(layers()->stripGroup(), QPoint(0, 0)), QPoint(k * 54, 0)) << "strip " << k;
    }
    for (int k = 0; k < 8; ++k) {
        // The model index is the zero-based k, while the title counts from one: the strip titled 8
        // is bound to DCA 7.
        EXPECT_TRUE(boundTo(model.get(), control<CFader_qarn3>(k, "fadFader"), "kDCAFader/kFader", k));
        EXPECT_TRUE(boundTo(model.get(), control<COnOffButton_qarn3>(k, "onofOn"), "kDCAMute/kDCAMuteOn", k));
    }
    // No foldable section: the layer menu's commands are disabled.
    QMenu menu;
    // The handler returns false yet still adds at least one action, which the next line needs:
    // value(0) of an empty list would be a null pointer.
    EXPECT_FALSE(layers()->layerMenuHandler()->populateLayerMenu(&menu, layers()));
    EXPECT_FALSE(menu.actions().value(0)->isEnabled());
}

TEST_F(MasterDCATest, RecallSafeLampNominalLampAndMutedKnob)
{
    open();
    EXPECT_EQ(lamp(2), 0);
    // The flag for all DCAs is also read at the strip's own index, so writing it at index 2 lights
    // strip 2 and leaves strip 3 dark.
    writeDelivered("kSetupRecallSafeDCAAll/kRecallSafeOn", 2, 1);
    EXPECT_EQ(lamp(2), 1) << "all DCAs recall safe lights it";
    EXPECT_EQ(lamp(3), 0);
    // Cleared before the DCA's own flag is set, so that the last lamp check can pass only through
    // that flag; the lamp is the OR of the two.
    writeDelivered("kSetupRecallSafeDCAAll/kRecallSafeOn", 2, 0);
    EXPECT_EQ(lamp(2), 0);
    writeDelivered("kSetupRecallSafeDCA/kRecallSafeOn", 2, 1);
    EXPECT_EQ(lamp(2), 1);

    auto* nominal = control<StateDisplayWidget_qarn3>(4, "NominalDisplay");
    // The neighbouring values 822 and 823 pin the exact step at which the lamp's picture changes
    // from 0 to 1.
    writeDelivered("kDCAFader/kFader", 4, 822);
    EXPECT_EQ(nominal->pixmapId(nominal->value()), 0);
    writeDelivered("kDCAFader/kFader", 4, 823);
    EXPECT_EQ(nominal->pixmapId(nominal->value()), 1);

    // The knob is compared by its pixels with the grey picture. Strip 6, never muted here, shows
    // that muting DCA 5 does not reach its neighbour, and the last check shows that unmuting takes
    // the grey away again.
    const QImage grey = NS_Utilities::loadPixmap(QStringLiteral("qarn_sends_fdr_knob_gray.png")).toImage();
    writeDelivered("kDCAMute/kDCAMuteOn", 5, 1);
    EXPECT_EQ(control<CFader_qarn3>(5, "fadFader")->thumbImage().toImage(), grey);
    EXPECT_NE(control<CFader_qarn3>(6, "fadFader")->thumbImage().toImage(), grey);
    writeDelivered("kDCAMute/kDCAMuteOn", 5, 0);
    EXPECT_NE(control<CFader_qarn3>(5, "fadFader")->thumbImage().toImage(), grey);
}

TEST_F(MasterDCATest, CueButtonsFollowTheSelectedChannelLink)
{
    withPreferences();
    open();
    IMemAPIxtnd* xtnd = model->MAPI_xtnd(nullptr);
    ASSERT_NE(xtnd, nullptr);
    xtnd->MAPI_setSelChLink(false);
    deliver();
    // isHidden reads the button's own state, so the result does not depend on the window being on
    // screen; isVisible would be false for every button in an unshown window. Switching the link
    // off and then on checks both directions, whatever the state at opening.
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(control<QWidget>(k, "onofCue")->isHidden()) << k;
    xtnd->MAPI_setSelChLink(true);
    deliver();
    for (int k = 0; k < 8; ++k)
        EXPECT_FALSE(control<QWidget>(k, "onofCue")->isHidden()) << k;
}
