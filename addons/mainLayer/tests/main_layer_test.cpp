// The input channel overviews over the real model: the three records, kind 3
// refused on a 32-channel console, sixteen strips bound to their channels,
// the folding of the sections and of the send blocks, the sends-on-fader
// captions and the on button and fader that become the selected send, the
// mix and matrix sends, the LCR buttons and the head-amp group.

#include "addons/common/ac_addon_entry.h"
#include "addons/mainLayer/ml_window.h"
#include "addons/shared/overview/sh_sends_on_fader.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "addons/common/tests/bound_to.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/memapi.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

#include <QElapsedTimer>
#include <QKeySequence>

class MainLayerTest : public AddOnWindowFixture<LayerIEditorExtensions> {
protected:
    // The base SetUp() has to run first, as it supplies the add-on and the model that are joined
    // here.
    void SetUp() override
    {
        AddOnWindowFixture::SetUp();
        addOn->Initialise(model.get(), nullptr);
    }
    void open(unsigned kind) { openWindow(kind); }
    CLayerChannel* strip(int i) const { return static_cast<CLayerChannel*>(window->stripGroup()->strips().value(i)); }
    // Gives null when the strip has no control of that name or the control is of another class.
    template <class W> W* control(int i, const char* name) const
    {
        return dynamic_cast<W*>(strip(i)->control(QLatin1String(name)));
    }
};

TEST_F(MainLayerTest, ThreeRecordsAndKindThreeRefusedOnAThirtyTwoChannelConsole)
{
    int hr = -1;
    EXPECT_EQ(addOn->GetEditorCount(&hr), 3u);
    const char* titles[] = {"CH 1-16", "CH17-32", "CH33-48"};
    // Kinds count from 1 while the window control number and parameter count from 0, hence the k -
    // 1 below.
    for (unsigned k = 1; k <= 3; ++k) {
        EditorInfo* info = addOn->GetEditorInfo(k, &hr);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{26A83D06-6359-4AEE-BD8E-1E48D9A5BE6B}")));
        EXPECT_EQ(*info->title, QLatin1String(titles[k - 1]));
        EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Overview[/]") + QLatin1String(titles[k - 1]));
        EXPECT_EQ(*info->shortcut, QKeySequence(QStringLiteral("Ctrl+Alt+%1").arg(k)));
        EXPECT_EQ(info->menuGroup, 300);
        EXPECT_EQ(info->menuOrder, 300 + k);
        // The first window alone carries kEditorOpenAtStart, which accounts for the difference of
        // 0x40 between the two values.
        EXPECT_EQ(info->flags, k == 1 ? 0x141 : 0x101);
        EXPECT_STREQ(info->windowTag, "OVERVIEW");
        EXPECT_EQ(info->windowControlNumber, k - 1);
        EXPECT_EQ(info->windowControlParam, int(k - 1));
        addOn->FreeEditorInfo(info);
    }
    // One number on each side of the valid range 1 to 3. The add-on's Fail policy turns both into
    // a null record and E_FAIL.
    for (unsigned bad : {0u, 4u}) {
        EXPECT_EQ(addOn->GetEditorInfo(bad, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
    }
    // Kind 3 still has its record after this change, but its availability test now fails, so
    // creating the window is what gets refused.
    ASSERT_EQ(model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(0), S_OK);
    EXPECT_EQ(addOn->CreateEditor(3, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    // The model must be switched before the window opens, because attached() cuts the patch popups
    // once, by the model it finds then.
    open(2);
    // The input patch popups lose the entries 33-48.
    auto* patch = control<CPopup_qarn3>(0, "patchinput_popup");
    EXPECT_EQ(patch->indexFromRaw(40), -1);
    // Entry 20 guards against a cut that takes too much.
    EXPECT_NE(patch->indexFromRaw(20), -1);
}

TEST_F(MainLayerTest, StripsAreBoundToTheirChannels)
{
    // Kind 3 starts at channel 3 * 16 - 15 = 33, which is index 32 in the model.
    open(3);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("CH33-48"));
    EXPECT_EQ(window->layerCount(), 16);
    EXPECT_EQ(strip(0)->objectName(), QStringLiteral("ChannelStrip33"));
    EXPECT_EQ(control<CLabelDisplay_qarn3>(15, "hotChannel")->text(), QStringLiteral("48"));
    // The last strip is 32 + 15 = 47 by index, and the label above shows the same channel as 48.
    EXPECT_TRUE(boundTo(model.get(), control<TMemProxy_qarn3>(15, "fadFader"), "kInputFader/kFader", 47));
    EXPECT_TRUE(boundTo(model.get(), control<TMemProxy_qarn3>(0, "onofEQ"), "kInputEQ/kEQOn", 32));
    // Sixteen strips of 54 make 864 pixels; the window adds 2 in each direction.
    EXPECT_EQ(window->maximumSize(), QSize(16 * 54 + 2, 648 + 2));
}

TEST_F(MainLayerTest, FoldingMovesTheSectionsBelowAndGivesTheCompositeItsMask)
{
    open(1);
    QWidget* pan = strip(4)->control(QStringLiteral("Pan"));
    auto* aux = control<CCompositeAux_qarn3>(4, "CompositeAux");
    EXPECT_EQ(pan->y(), 390);
    // A layer passed with true is folded away, as the checks on the hidden HA_Gain panel show.
    window->setLayerShown(1, true); // "HA"
    EXPECT_TRUE(strip(4)->control(QStringLiteral("HA_Gain"))->isHidden());
    EXPECT_EQ(strip(4)->control(QStringLiteral("High_Pass_Filter"))->y(), 14);
    // The folded head-amp section is 38 pixels high, so the composite moves up from 215 to 177.
    EXPECT_EQ(aux->y(), 215 - 38);
    const int full = aux->height();
    window->setLayerShown(9, true); // "Send 9-12": the third block of sends
    EXPECT_LT(aux->height(), full);
    // Pan sits directly under the composite, so it must follow both the composite's move and its
    // loss of height.
    EXPECT_EQ(pan->y(), aux->y() + aux->height());
    EXPECT_EQ(strip(15)->control(QStringLiteral("Pan"))->y(), pan->y()) << "every strip alike";
    // A mask of -1 has every bit set and brings all sections back, so the starting positions must
    // return exactly.
    window->setLayerMask(-1);
    EXPECT_EQ(pan->y(), 390);
    EXPECT_EQ(aux->height(), full);
}

TEST_F(MainLayerTest, SendsOnFaderCaptions)
{
    open(1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("CH 1-16"));
    // The target and its partner are zero-based bus indexes; a pairWith of -1 stands for an
    // unpaired target.
    struct Case {
        int matrix, target, pairWith;
        const char* caption;
    };
    // Target 9 alone reads MIX 10. A pair is named lower bus first whichever half is selected:
    // target 1 with partner 0 still gives MIX 1/MIX 2.
    const Case cases[] = {
        {0, 9, -1, "SENDS ON FADER CH 1-16 to MIX 10"},         {0, 10, 11, "SENDS ON FADER CH 1-16 to MIX11/MIX12"},
        {0, 8, 9, "SENDS ON FADER CH 1-16 to MIX 9/MIX 10"},    {0, 1, 0, "SENDS ON FADER CH 1-16 to MIX 1/MIX 2"},
        {1, 3, 2, "SENDS ON FADER CH 1-16 to MATRIX3/MATRIX4"}, {1, 2, 3, "SENDS ON FADER CH 1-16 to MATRIX3/MATRIX4"}};
    for (const Case& c : cases) {
        // The model lives on from case to case, so the pair flags are cleared first; otherwise a
        // pair set by one case would still stand in the next.
        for (int i = 0; i < 16; ++i)
            write("kMixPair/kPair", i, 0);
        for (int i = 0; i < 8; ++i)
            write("kMatrixPair/kPair", i, 0);
        // The flag is written to both halves of the pair.
        if (c.pairWith >= 0) {
            write(c.matrix ? "kMatrixPair/kPair" : "kMixPair/kPair", c.target, 1);
            write(c.matrix ? "kMatrixPair/kPair" : "kMixPair/kPair", c.pairWith, 1);
        }
        write("kBackupKeySelect/kKeySelectFaderFlipSel", 0, c.matrix);
        write(c.matrix ? "kBackupKeySelect/kKeySelectEncMatrix" : "kBackupKeySelect/kKeySelectEncMix", 0, c.target);
        write("kBackupKeySelect/kKeySelectFaderFlip", 0, 1);
        deliver();
        window->updateCaption();
        EXPECT_EQ(window->windowTitle(), QLatin1String(c.caption));
    }
    // No direct call of updateCaption() this time: the plain title has to come back through the
    // window's own watch on the key.
    write("kBackupKeySelect/kKeySelectFaderFlip", 0, 0);
    deliver();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("CH 1-16"));
}

TEST_F(MainLayerTest, TheOnButtonAndFaderBecomeTheSelectedSend)
{
    open(1);
    // Selects the mix sends with target index 5, which is the sixth mix.
    write("kBackupKeySelect/kKeySelectFaderFlipSel", 0, 0);
    write("kBackupKeySelect/kKeySelectEncMix", 0, 5);
    write("kInputOn/kChannelOn", 2, 1);
    write("kBackupKeySelect/kKeySelectFaderFlip", 0, 1);
    deliver();
    auto* fader = control<CFader_qarn3>(2, "fadFader");
    auto* on = control<COnOffButton_qarn3>(2, "onofOn");
    // The channel stays 2 while the element changes: target 5 leads to kMix6Level and kMix6On.
    EXPECT_TRUE(boundTo(model.get(), fader, "kInputToMix/kMix6Level", 2));
    EXPECT_TRUE(boundTo(model.get(), on, "kInputToMix/kMix6On", 2));
    EXPECT_EQ(fader->thumbImage().toImage(),
              NS_Utilities::loadPixmap(QStringLiteral("qarn_sends_fdr_knob_blue.png")).toImage());
    EXPECT_EQ(NS_SendsOnFader::buttonImage(5), QStringLiteral("qarn_sends_btn_blue.png"));
    EXPECT_EQ(NS_SendsOnFader::buttonImage(1), QStringLiteral("qarn_sends_btn_reddish.png"));
    EXPECT_EQ(NS_SendsOnFader::knobImage(13), QStringLiteral("qarn_sends_fdr_knob_purple.png"));
    EXPECT_EQ(control<CCompositeAux_qarn3>(2, "CompositeAux")->selectedIndex(), 5);

    // Matrix sends shown: the mix target is not marked among them.
    window->handle_sendStateDispClicked();
    deliver();
    // The composite's sends are replaced, not just relabelled: eight for the matrices here,
    // sixteen again after the second click.
    EXPECT_EQ(control<CCompositeAux_qarn3>(2, "CompositeAux")->findChildren<CAuxChild_qarn3*>().size(), 8);
    EXPECT_EQ(control<CCompositeAux_qarn3>(2, "CompositeAux")->selectedIndex(), -1);
    window->handle_sendStateDispClicked();
    deliver();
    EXPECT_EQ(control<CCompositeAux_qarn3>(2, "CompositeAux")->findChildren<CAuxChild_qarn3*>().size(), 16);

    // Leaving the mode must give the fader and the button back to the channel's own level and on
    // state, and clear the mark in the composite.
    write("kBackupKeySelect/kKeySelectFaderFlip", 0, 0);
    deliver();
    EXPECT_TRUE(boundTo(model.get(), fader, "kInputFader/kFader", 2));
    EXPECT_TRUE(boundTo(model.get(), on, "kInputOn/kChannelOn", 2));
    EXPECT_EQ(control<CCompositeAux_qarn3>(2, "CompositeAux")->selectedIndex(), -1);
}

TEST_F(MainLayerTest, LcrButtonAndHeadAmpGroup)
{
    open(1);
    // One button takes the place of two: with LCR set the stereo and mono buttons must both be
    // hidden.
    write("kInputStMonoLCR/kStMonoLCR", 7, 1);
    deliver();
    EXPECT_FALSE(strip(7)->control(QStringLiteral("onofLCR"))->isHidden());
    EXPECT_TRUE(strip(7)->control(QStringLiteral("onofStereo"))->isHidden());
    EXPECT_TRUE(strip(7)->control(QStringLiteral("onofMono"))->isHidden());
    // The slot is called directly, so no patch change is needed. The phase button is not among the
    // three controls it hides and must remain.
    strip(3)->changeEnabledStatus4gain(false);
    EXPECT_TRUE(strip(3)->control(QStringLiteral("dialHaGain"))->isHidden());
    EXPECT_TRUE(strip(3)->control(QStringLiteral("onof48v"))->isHidden());
    EXPECT_FALSE(strip(3)->control(QStringLiteral("OnOffPhase"))->isHidden());
}

// With no mix selected the send area shows the channel's sixteen mix sends at
// their levels: a send at its minimum draws no bar, one above it does.
TEST_F(MainLayerTest, SendAreaShowsTheMixSendLevelsWithNoMixSelected)
{
    open(1);
    window->show();
    auto* aux = control<CCompositeAux_qarn3>(2, "CompositeAux");
    ASSERT_NE(aux, nullptr);
    const QList<CAuxChild_qarn3*> sends = aux->findChildren<CAuxChild_qarn3*>();
    ASSERT_EQ(sends.size(), 16);
    // The first and last sends are checked, which pins the order of the children to the order of
    // the mixes.
    EXPECT_TRUE(boundTo(model.get(), sends[0], "kInputToMix/kMix1Level", 2));
    EXPECT_TRUE(boundTo(model.get(), sends[15], "kInputToMix/kMix16Level", 2));
    EXPECT_EQ(aux->selectedIndex(), -1);
    // The composite lays itself out after a delay, so events are processed for twice that time; a
    // picture taken earlier could still show the old state.
    auto settle = [] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 2 * CCompositeAux_qarn3::kLayoutDelayMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    settle();
    const QImage atMinimum = aux->grab().toImage();
    // Only mix 1 of channel index 2 is raised, so a difference between the two pictures can be put
    // down to that send.
    write("kInputToMix/kMix1Level", 2, 600);
    deliver();
    settle();
    const QImage raised = aux->grab().toImage();
    EXPECT_NE(raised, atMinimum) << "mix 1's bar is drawn";
    // Mix 1's bar lies within the top 30 rows. From row 30 down the two pictures must be
    // identical, which shows that no other send was redrawn differently.
    EXPECT_EQ(raised.copy(0, 30, raised.width(), raised.height() - 30),
              atMinimum.copy(0, 30, raised.width(), raised.height() - 30))
        << "only its own bar";
}
