/*
 * Builds one stereo strip from its form table and ties the controls of its left and right channel
 * together. The constructor makes the connections by control name and skips those whose controls
 * are not found. Visibility of the head-amp controls is worked out later, in postInitialize() and
 * whenever a head-amp dial reports a new patch. The dynamics type of the left channel drives the
 * gate meters of both sides.
 */
#include "addons/stereo/st_strip.h"

#include "addons/shared/form/sh_panel_frame.h"
#include "widgets/controls/wdg_head_amp.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/displays/curves/wdg_eq_curve.h"
#include "widgets/displays/meters/wdg_threshold_meter.h"

namespace {
const CFormStrip_qarn3::TNames kNames = {
    "CStin1_4", ":/qarn/forms/st_strip.tsv", "frmMainOutline", "fadFader", "hotChan", "onofCue"};
const CInputStrip_qarn3::TImages kImages = {"qarn_st_in_bak_1ch_send_mix.png",
                                            "qarn_st_in_bak_1ch_send_matrix.png",
                                            "qarn_over_btn_on.png",
                                            "qarn_over_fdr_knob.png",
                                            "qarn_st_in_lmt_gate.png",
                                            "qarn_st_in_lmt_comp.png"};
// The head-amp background by the head amps present (bit 0 left, bit 1 right).
const char* const kHeadAmpBackgrounds[] = {"qarn_st_in_bak_1ch_hagain_disabled.png", "qarn_st_in_bak_1ch_hagain_l.png",
                                           "qarn_st_in_bak_1ch_hagain_r.png", "qarn_st_in_bak_1ch_hagain.png"};
} // namespace

CStin1_4::CStin1_4(QWidget* parent) : CInputStrip_qarn3(parent, kNames, kSize, kImages, "FC")
{
    setFixedSize(kSize);
    linkFaderLabel("labVol");
    // Dial and label work both ways: the dial's text goes to the label, and a number entered in
    // the label goes back to the dial. The string form of connect() is matched at run time, so it
    // works on plain QWidget pointers, but a wrong signature is not caught by the compiler.
    for (const char* side : {"L", "R"}) {
        QWidget* dial = control(QStringLiteral("dialHaGain") + QLatin1String(side));
        QWidget* label = control(QStringLiteral("labHaGain") + QLatin1String(side));
        if (dial && label) {
            connect(dial, SIGNAL(textualValueChange(QString)), label, SLOT(setText(QString)));
            connect(label, SIGNAL(valueChanged(double)), dial, SLOT(acceptNum(double)));
        }
        if (auto* ha = qobject_cast<CHADial_qarn3*>(dial))
            connect(ha, &CHADial_qarn3::changePatchIn, this, &CStin1_4::changeEnabledStatus4gain);
    }
    // One way only: the label shows the balance dial's text and sends nothing back to it.
    auto* pan = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("labPan")));
    if (QWidget* dial = control(QStringLiteral("dialPan")); dial && pan)
        connect(dial, SIGNAL(textualValueChange(QString)), pan, SLOT(setText(QString)));
    showSendValues(sends(), "labPan");
    appendInputLayers("Source", "Balance");
    setupNameEdit();
    if (auto* curve = qobject_cast<CEqCurve_qarn3*>(control(QStringLiteral("eqEqualiser"))))
        curve->setMustCatchHandle(true);
    notify(QStringLiteral("FCkInputDynamics1/kDynaType"), &CStin1_4::handle_Dynamics1);
    addEditorOpeners(0);
}

void CStin1_4::postInitialize()
{
    // The argument is ignored; the call only triggers the first evaluation of the dials.
    changeEnabledStatus4gain(true);
    CInputStrip_qarn3::postInitialize();
}

void CStin1_4::setupNameEdit()
{
    // Each side edits the name of its own channel, "FC" for the left and "FB" for the right.
    setupNameEditor("edNameL", QStringLiteral("FCkNameInputChannel/kNameShort1"));
    setupNameEditor("edNameR", QStringLiteral("FBkNameInputChannel/kNameShort1"));
}

void CStin1_4::changeEnabledStatus4gain(bool)
{
    // Each side's head amp is present while its dial has not hidden itself.
    int present = 0;
    for (int side = 0; side < 2; ++side) {
        const QLatin1String s(side == 0 ? "L" : "R");
        QWidget* dial = control(QStringLiteral("dialHaGain") + s);
        // isHidden() is used because isVisible() would also be false while the window itself is
        // not shown yet. A missing dial counts as no head amp.
        const bool shown = dial && !dial->isHidden();
        // Left sets 1 and right sets 2, so present runs from 0 to 3 and is a valid index of the
        // four backgrounds. With only the left dial shown it is 1, the "hagain_l" picture.
        present |= shown ? 1 << side : 0;
        for (const char* name : {"onof48v", "dialHaGain", "labHaGain"})
            if (QWidget* w = control(QLatin1String(name) + s))
                w->setVisible(shown);
    }
    if (auto* panel = qobject_cast<CPanelFrame_qarn3*>(control(QStringLiteral("HA_Gain"))))
        panel->setBackgroundImage(QLatin1String(kHeadAmpBackgrounds[present]));
}

void CStin1_4::handle_Dynamics1(int type)
{
    auto* left = qobject_cast<CThresholdMeter_qarn3*>(control(QStringLiteral("threshGateL")));
    auto* right = qobject_cast<CThresholdMeter_qarn3*>(control(QStringLiteral("threshGateR")));
    // A type that arrives before both meters are bound is dropped.
    if (!left || !right || !left->memAPIReady() || !right->memAPIReady())
        return;
    // Both gate meters follow the left channel's dynamics.
    for (CThresholdMeter_qarn3* meter : {left, right})
        showDynamicsType(meter, type, 2 * (m_number - 1));
}
