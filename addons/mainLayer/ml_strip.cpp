/*
 * Builds one input strip from its form and ties the controls together by name. The constructor
 * links dials, labels, the name editor and the observers; postInitialize() comes later, after the
 * window has prepared the strip's patch popup and channel font. Head-amp changes arrive through
 * changeEnabledStatus4gain(), and changes of the dynamics type through handle_Dyna1(). Each
 * control is fetched by name and cast, and a null result leaves its link out.
 */
#include "addons/mainLayer/ml_strip.h"

#include "addons/shared/form/sh_panel_frame.h"
#include "widgets/controls/wdg_head_amp.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/displays/curves/wdg_eq_curve.h"
#include "widgets/displays/meters/wdg_threshold_meter.h"

namespace {
const CFormStrip_qarn3::TNames kNames = {
    "CLayerChannel", ":/qarn/forms/ml_strip.tsv", "frmMainOutline", "fadFader", "hotChannel", "onofCue"};
const CInputStrip_qarn3::TImages kImages = {"qarn_over_bak_1ch_send_mix.png", "qarn_over_bak_1ch_send_matrix.png",
                                            "qarn_over_btn_on.png",           "qarn_over_fdr_knob.png",
                                            "qarn_over_lmt_gate.png",         "qarn_over_lmt_comp.png"};
} // namespace

CLayerChannel::CLayerChannel(QWidget* parent) : CInputStrip_qarn3(parent, kNames, kSize, kImages, "FE")
{
    linkFaderLabel("labelSliderValue");
    showSendValues(sends(), "lblPan");
    auto* pan = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("lblPan")));
    if (QWidget* dial = control(QStringLiteral("dialPan")); dial && pan)
        connect(dial, SIGNAL(textualValueChange(QString)), pan, SLOT(setText(QString)));
    auto* ha = qobject_cast<CHADial_qarn3*>(control(QStringLiteral("dialHaGain")));
    auto* haLabel = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("lblHaGain")));
    // The link runs both ways: the dial's text goes to the label, and a number entered in the
    // label goes back to the dial.
    if (ha && haLabel) {
        connect(ha, SIGNAL(textualValueChange(QString)), haLabel, SLOT(setText(QString)));
        connect(haLabel, SIGNAL(valueChanged(double)), ha, SLOT(acceptNum(double)));
    }
    appendInputLayers("Patch_Input", "Pan");
    setupNameEditor("nameEdName", QStringLiteral("FEkNameInputChannel/kNameShort1"));
    if (ha)
        connect(ha, &CHADial_qarn3::changePatchIn, this, &CLayerChannel::changeEnabledStatus4gain);
    if (auto* curve = qobject_cast<CEqCurve_qarn3*>(control(QStringLiteral("cEqCurve1"))))
        curve->setMustCatchHandle(true);
    notify(QStringLiteral("FEkInputDynamics1/kDynaType"), &CLayerChannel::handle_Dyna1);
    addEditorOpeners(0);
}

void CLayerChannel::postInitialize()
{
    // A dial that is already hidden keeps the group as it stands; otherwise the group gets its
    // shown state before the base class finishes.
    if (QWidget* ha = control(QStringLiteral("dialHaGain")); ha && !ha->isHidden())
        changeEnabledStatus4gain(true);
    CInputStrip_qarn3::postInitialize();
}

void CLayerChannel::changeEnabledStatus4gain(bool show)
{
    if (auto* panel = qobject_cast<CPanelFrame_qarn3*>(control(QStringLiteral("HA_Gain"))))
        panel->setBackgroundImage(show ? QStringLiteral("qarn_over_bak_1ch_hagain.png")
                                       : QStringLiteral("qarn_over_bak_1ch_hagain_disabled.png"));
    // Just these three follow the head amp; the phase button stays visible.
    for (const char* name : {"onof48v", "dialHaGain", "lblHaGain"})
        if (QWidget* w = control(QLatin1String(name)))
            w->setVisible(show);
}

void CLayerChannel::handle_Dyna1(int type)
{
    auto* meter = qobject_cast<CThresholdMeter_qarn3*>(control(QStringLiteral("gate_meter")));
    // boundChannel() is read only after memAPIReady() holds, so a type reported earlier is dropped
    // here.
    if (meter && meter->memAPIReady())
        showDynamicsType(meter, type, meter->boundChannel());
}
