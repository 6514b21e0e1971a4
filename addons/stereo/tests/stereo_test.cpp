// The ST IN overview over the real model: its record, four strips bound to
// the stereo-input channel pairs, the captions of the sends-on-fader views,
// the surround and bus-type marks of the sends, the head-amp backgrounds and
// the folding of the balance section.

#include "addons/common/ac_addon_entry.h"
#include "addons/shared/form/sh_panel_frame.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "addons/common/tests/bound_to.h"
#include "addons/stereo/st_window.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/memapi.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

#include <QKeySequence>

class StereoTest : public AddOnWindowFixture<StereoIEditorExtensions> {
protected:
    void open() { openWindow(1); }
    CStin1_4* strip(int i) const { return static_cast<CStin1_4*>(window->stripGroup()->strips().value(i)); }
    QList<bool> fixedSends(int i) const
    {
        QList<bool> out;
        for (CAuxChild_qarn3* c : strip(i)->sends()->findChildren<CAuxChild_qarn3*>())
            out << c->isFixed();
        return out;
    }
};

TEST_F(StereoTest, RecordAndFourStrips)
{
    int hr = -1;
    EXPECT_EQ(addOn->GetEditorCount(&hr), 1u);
    EditorInfo* info = addOn->GetEditorInfo(1, &hr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{957F37B6-DC40-499B-8D9F-069D930BF602}")));
    EXPECT_EQ(*info->title, QStringLiteral("ST IN"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Overview[/]ST IN"));
    EXPECT_EQ(*info->shortcut, QKeySequence(QStringLiteral("Ctrl+Alt+4")));
    EXPECT_EQ(info->menuOrder, 304);
    EXPECT_EQ(info->flags, 0x101);
    EXPECT_EQ(info->windowControlNumber, 3u);
    addOn->FreeEditorInfo(info);
    EXPECT_EQ(addOn->GetEditorInfo(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);

    open();
    EXPECT_EQ(window->layerCount(), 4);
    EXPECT_EQ(window->maximumSize(), QSize(4 * 108 + 2, 648 + 2));
    // Strip 3: left channel 52, right 53.
    EXPECT_TRUE(boundTo(model.get(), dynamic_cast<TMemProxy_qarn3*>(strip(2)->control(QStringLiteral("popSourceL"))),
                        "kPatchInInput/kPatchIn", 52));
    EXPECT_TRUE(boundTo(model.get(), dynamic_cast<TMemProxy_qarn3*>(strip(2)->control(QStringLiteral("onof48vR"))),
                        "kBackupInputHA/kHAPhantom", 53));
    EXPECT_TRUE(boundTo(model.get(), dynamic_cast<TMemProxy_qarn3*>(strip(2)->control(QStringLiteral("fadFader"))),
                        "kInputFader/kFader", 52));
    // Folding "Balance" moves the fader section up by 38.
    QWidget* fader = strip(0)->control(QStringLiteral("Fader"));
    EXPECT_EQ(fader->y(), 428);
    window->setLayerShown(11, true);
    EXPECT_EQ(fader->y(), 390);
}

TEST_F(StereoTest, SendsOnFaderCaptions)
{
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ST IN"));
    write("kBackupKeySelect/kKeySelectFaderFlipSel", 0, 0);
    write("kBackupKeySelect/kKeySelectEncMix", 0, 9);
    write("kBackupKeySelect/kKeySelectFaderFlip", 0, 1);
    deliver();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("SENDS ON FADER ST IN to MIX 10"));
    write("kBackupKeySelect/kKeySelectEncMix", 0, 10);
    deliver();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("SENDS ON FADER ST IN to MIX11"));
    write("kMixPair/kPair", 10, 1);
    write("kMixPair/kPair", 11, 1);
    write("kBackupKeySelect/kKeySelectEncMix", 0, 11);
    deliver();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("SENDS ON FADER ST IN to MIX11/MIX12"));
    // The on button of a strip is the send switch of the selected mix.
    EXPECT_TRUE(boundTo(model.get(), dynamic_cast<TMemProxy_qarn3*>(strip(1)->control(QStringLiteral("onofOn"))),
                        "kInputToMix/kMix12On", 50));
}

// With sends on fader off the on button and the fader take the layer's
// pictures: the on button and, while the channel is on, the knob.
TEST_F(StereoTest, SendsOnFaderOffShowsTheLayersOnButtonAndKnob)
{
    open();
    write("kInputOn/kChannelOn", 50, 1);
    write("kBackupKeySelect/kKeySelectFaderFlip", 0, 1);
    deliver();
    write("kBackupKeySelect/kKeySelectFaderFlip", 0, 0);
    deliver();
    auto* on = qobject_cast<COnOffButton_qarn3*>(strip(1)->control(QStringLiteral("onofOn")));
    auto* fader = qobject_cast<CFader_qarn3*>(strip(1)->control(QStringLiteral("fadFader")));
    ASSERT_TRUE(on && fader);
    const QPixmap button = NS_Utilities::loadPixmap(QStringLiteral("qarn_over_btn_on.png"));
    const QPixmap knob = NS_Utilities::loadPixmap(QStringLiteral("qarn_over_fdr_knob.png"));
    ASSERT_FALSE(button.isNull() || knob.isNull()) << "the pictures are embedded";
    EXPECT_EQ(on->combinedImage().cacheKey(), button.cacheKey());
    EXPECT_EQ(fader->thumbImage().cacheKey(), knob.cacheKey());
    EXPECT_TRUE(boundTo(model.get(), on, "kInputOn/kChannelOn", 50));
    write("kInputOn/kChannelOn", 50, 0);
    deliver();
    EXPECT_EQ(fader->thumbImage().cacheKey(),
              NS_Utilities::loadPixmap(QStringLiteral("qarn_sends_fdr_knob_gray.png")).cacheKey());
}

TEST_F(StereoTest, SurroundAndBusTypeMarks)
{
    open();
    write("kSetupSurrBusGroup/kSurrBusGroup", 0, 1);
    write("kSceneSurroundMode/kSurroundMode", 0, 2);
    deliver();
    QList<bool> expected;
    for (int s = 0; s < 16; ++s)
        expected << (s >= 8 && s < 14);
    EXPECT_EQ(fixedSends(1), expected) << "sends 9-14 fixed";
    write("kSceneSurroundMode/kSurroundMode", 0, 0);
    deliver();
    EXPECT_EQ(fixedSends(1), QList<bool>(16, false));

    write("kMixBusType/kBusType", 2, 2);
    deliver();
    EXPECT_TRUE(fixedSends(0).value(2) && fixedSends(0).value(3));
    // Twice round the send display: mix sends again with the marks re-applied.
    window->handle_sendStateDispClicked();
    EXPECT_EQ(strip(0)->sends()->findChildren<CAuxChild_qarn3*>().size(), 8);
    window->handle_sendStateDispClicked();
    EXPECT_EQ(strip(0)->sends()->findChildren<CAuxChild_qarn3*>().size(), 16);
    EXPECT_TRUE(fixedSends(0).value(2) && fixedSends(0).value(3));
    EXPECT_FALSE(fixedSends(0).value(4));
}

TEST_F(StereoTest, ARecallOfEveryBusTypeAndPairMarksAndCaptionsOnce)
{
    // A recall changes every bus type and pair in one delivery: the sends
    // are marked once, after it, as one change of each leaves them, and the
    // caption names the last pair.
    open();
    write("kBackupKeySelect/kKeySelectFaderFlipSel", 0, 0);
    write("kBackupKeySelect/kKeySelectEncMix", 0, 4);
    write("kBackupKeySelect/kKeySelectFaderFlip", 0, 1);
    deliver();
    const int before = window->fixedSendMarkings();
    for (int type : {2, 0}) {
        for (int mix = 0; mix < 16; mix += 2)
            write("kMixBusType/kBusType", mix, mix % 4 ? type : 2 - type);
        for (int mix = 0; mix < 16; ++mix)
            write("kMixPair/kPair", mix, type ? 1 : (mix / 2) % 2);
    }
    deliver();
    EXPECT_EQ(window->fixedSendMarkings(), before + 1) << "one marking for the whole delivery";
    QList<bool> expected;
    for (int s = 0; s < 16; ++s)
        expected << ((s / 2) % 2 == 0);
    EXPECT_EQ(fixedSends(0), expected) << "mixes 1-2, 5-6, 9-10, 13-14 fixed";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("SENDS ON FADER ST IN to MIX 5"));
    write("kMixPair/kPair", 4, 1);
    write("kMixPair/kPair", 5, 1);
    deliver();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("SENDS ON FADER ST IN to MIX 5/MIX 6"));
}

TEST_F(StereoTest, HeadAmpBackgroundFollowsTheHeadAmpsPresent)
{
    open();
    // (Whether a head amp is present is the dial's own decision; here the
    // test makes it.)
    strip(0)->control(QStringLiteral("dialHaGainL"))->show();
    strip(0)->control(QStringLiteral("dialHaGainR"))->show();
    strip(0)->changeEnabledStatus4gain(true);
    auto* panel = static_cast<CPanelFrame_qarn3*>(strip(0)->control(QStringLiteral("HA_Gain")));
    EXPECT_EQ(panel->backgroundImage(), QStringLiteral("qarn_st_in_bak_1ch_hagain.png"));
    strip(0)->control(QStringLiteral("dialHaGainR"))->hide();
    strip(0)->changeEnabledStatus4gain(false);
    EXPECT_EQ(panel->backgroundImage(), QStringLiteral("qarn_st_in_bak_1ch_hagain_l.png"));
    EXPECT_TRUE(strip(0)->control(QStringLiteral("onof48vR"))->isHidden());
    EXPECT_TRUE(strip(0)->control(QStringLiteral("labHaGainR"))->isHidden());
    strip(0)->control(QStringLiteral("dialHaGainL"))->hide();
    strip(0)->changeEnabledStatus4gain(false);
    EXPECT_EQ(panel->backgroundImage(), QStringLiteral("qarn_st_in_bak_1ch_hagain_disabled.png"));
}
