// The MATRIX overview over the real model: its record, eight strips bound to
// the matrices, the send source chosen for all strips with each send at its
// matrix's parameter, the 32-channel popup, and the fader's range.

#include "addons/common/ac_addon_entry.h"
#include "addons/matrix/mt_window.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "addons/common/tests/bound_to.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/memapi.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_select_button.h"

#include <QKeySequence>

class MatrixTest : public AddOnWindowFixture<MatrixIEditorExtensions> {
protected:
    void open() { openWindow(0); }
    // The cast is unchecked, so the index must be that of an existing strip, 0 to 7, and the
    // window must be open.
    MatrixChannelStrip* strip(int i) const
    {
        return static_cast<MatrixChannelStrip*>(window->stripGroup()->strips().value(i));
    }
    CCompositeAux_qarn3* sends(int i) const
    {
        return static_cast<CCompositeAux_qarn3*>(strip(i)->control(QStringLiteral("CompositeAux")));
    }
    // Returns a snapshot of the children present now; fetch it again after a change of source,
    // which can change their number.
    QList<CAuxChild_qarn3*> children(int i) const { return sends(i)->findChildren<CAuxChild_qarn3*>(); }
    // Parameter and element are looked up by name in the model, so the expectations hold no raw
    // numbers.
    short parameter(const char* key) const { return resolve(key).parameter; }
    short element(const char* key) const { return resolve(key).element; }
};

TEST_F(MatrixTest, RecordAndEightStrips)
{
    // Kinds are counted from 1 here, so this is the only record of the add-on; it is handed back
    // with FreeEditorInfo once checked.
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{A10B8F09-8960-4E7F-998D-EC4BE8E35FC5}")));
    EXPECT_EQ(*info->title, QStringLiteral("MATRIX"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Overview[/]MATRIX"));
    EXPECT_EQ(*info->shortcut, QKeySequence(QStringLiteral("Ctrl+Alt+6")));
    EXPECT_EQ(info->menuOrder, 306);
    EXPECT_EQ(info->flags, 0x101);
    EXPECT_EQ(info->windowControlNumber, 5u);
    addOn->FreeEditorInfo(info);

    open();
    ASSERT_NE(window, nullptr) << "any kind opens the window";
    EXPECT_EQ(window->layerCount(), 8);
    // Eight strips of 54 by 561 with 2 pixels added each way: 434 by 563.
    EXPECT_EQ(window->maximumSize(), QSize(8 * 54 + 2, 561 + 2));
    // Strip 0 selects editor channel 72, the first matrix; the fader below is checked on the last
    // strip, at matrix channel 7.
    EXPECT_EQ(static_cast<CSelectButton_qarn3*>(strip(0)->control(QStringLiteral("selectButton")))->selectNumber(), 72);
    EXPECT_TRUE(boundTo(model.get(), dynamic_cast<TMemProxy_qarn3*>(strip(7)->control(QStringLiteral("fader"))),
                        "kMatrixFader/kFader", 7));
    // The fader takes its parameter's range, not the form's.
    auto* fader = static_cast<CFader_qarn3*>(strip(2)->control(QStringLiteral("fader")));
    // The limits are read for channel 2 because the fader belongs to strip 2; another channel
    // would compare the wrong matrix.
    const short e = element("kMatrixFader/kFader"), p = parameter("kMatrixFader/kFader");
    EXPECT_EQ(fader->minValue(), model->MAPI_getMinimum(e, p, 2, nullptr));
    EXPECT_EQ(fader->maxValue(), model->MAPI_getMaximum(e, p, 2, nullptr));
    EXPECT_GE(fader->minValue(), 0);
    // The stereo sends: three from the stereo and mono buses.
    auto* stereo = static_cast<CCompositeAux_qarn3*>(strip(2)->control(QStringLiteral("Stereo")));
    EXPECT_EQ(stereo->findChildren<CAuxChild_qarn3*>().size(), 3);
    for (CAuxChild_qarn3* c : stereo->findChildren<CAuxChild_qarn3*>())
        EXPECT_TRUE(c->memAPIReady());
}

TEST_F(MatrixTest, TheSendSourceAppliesToAllStripsAtTheirMatrix)
{
    // No source is chosen first, so this checks the state that the form itself gives.
    open();
    // New windows show the MIX sends: mix n's send to matrix 1.
    ASSERT_EQ(children(0).size(), 16);
    // Index 4 is the fifth send, that of mix 5, which is channel 4 in the model.
    EXPECT_EQ(children(0)[4]->boundElement(), element("kMixToMatrix/kMatrix1Level"));
    EXPECT_EQ(children(0)[4]->boundChannel(), 4);

    // "CH17-32" chosen in strip 3.
    strip(2)->handle_sendStateSelectionChanged(MatrixChannelStrip::eCh17to32);
    // The choice was made through strip 3's own slot, so it has to travel by signal to the window
    // and back to all strips before the checks below.
    deliver();
    EXPECT_EQ(window->sendState(), 2);
    for (int s = 0; s < 8; ++s) {
        // The count is asserted before indexing, since c[15] would be out of range on a shorter
        // list.
        const QList<CAuxChild_qarn3*> c = children(s);
        ASSERT_EQ(c.size(), 16) << s;
        EXPECT_EQ(c[0]->boundElement(), element("kInputToMatrix/kMatrix1Level")) << s;
        // The block starts at input 17, so its first channel is 17 - 1 = 0x10 and its last is 32 -
        // 1 = 0x1f.
        EXPECT_EQ(c[0]->boundChannel(), 0x10) << s;
        EXPECT_EQ(c[15]->boundChannel(), 0x1f) << s;
        EXPECT_TRUE(c[0]->memAPIReady());
    }
    // Strip 3's sends are at matrix 3's level parameter.
    EXPECT_EQ(children(2)[0]->boundParameter(), parameter("kInputToMatrix/kMatrix3Level"));
    // Together with the check on strip 3, this shows that one address pattern gives each strip its
    // own matrix: the same input, but level 1 here and level 3 there.
    EXPECT_EQ(children(0)[0]->boundParameter(), parameter("kInputToMatrix/kMatrix1Level"));

    // From one input block to another (the same address pattern).
    window->handle_sendStateChanged(MatrixChannelStrip::eCh33to48);
    // Input 33 is channel 0x20. The children would stay at 0x10 if setSendState did not clear the
    // unchanged pattern before setting it again.
    EXPECT_EQ(children(1)[0]->boundChannel(), 0x20);
    window->handle_sendStateChanged(MatrixChannelStrip::eStereoInputs);
    // The composite has to shrink from sixteen children to eight; leftovers from the input block
    // would fail here.
    ASSERT_EQ(children(5).size(), 8);
    // The stereo block starts at child 49, so its eight sends cover channels 48 to 55, or 0x30 to
    // 0x37.
    EXPECT_EQ(children(5)[0]->boundChannel(), 0x30);
    EXPECT_EQ(children(5)[7]->boundChannel(), 0x37);
}

TEST_F(MatrixTest, AThirtyTwoChannelConsoleOffersNoThirdInputBlock)
{
    // The console model is set before the window opens, so the popup is built for it from the
    // start.
    ASSERT_EQ(model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(0), S_OK);
    open();
    auto* popup = static_cast<CPopup_qarn3*>(strip(0)->control(QStringLiteral("sendStatePopup")));
    // CH33-48 is missing from the middle, so STIN 1-4 is the fourth entry here although its send
    // state is still 4, counted from 0.
    EXPECT_EQ(popup->entries(), (QStringList {QStringLiteral("MIX"), QStringLiteral("CH 1-16"),
                                              QStringLiteral("CH17-32"), QStringLiteral("STIN 1-4")}));
}
