#include "addons/mainLayer/ml_strip.h"

#include <QGridLayout>

#include "addons/shared/sh_form_builder.h"
#include "addons/shared/sh_hotspot_label.h"
#include "addons/shared/sh_panel_frame.h"
#include "addons/shared/sh_sends_on_fader.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_head_amp.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_state_display.h"
#include "widgets/displays/curves/wdg_eq_curve.h"
#include "widgets/displays/meters/wdg_threshold_meter.h"

namespace {
// 95304B36-33F5-4803-B8D7-8DFFC9E2C22B
const W_GUID_qarn3 SelectedChannelEditorGuid(0x95304B36, 0x33F5, 0x4803, 0xB8, 0xD7, 0x8D, 0xFF, 0xC9, 0xE2, 0xC2,
                                             0x2B);
constexpr int kMainView = 1, kAdditionalView = 2;
constexpr int kNameParameters = 2;
constexpr int kMixSends = 16, kMatrixSends = 8;
} // namespace

CLayerChannel::CLayerChannel(QWidget* parent) : CStripBase_qarn3(parent)
{
    setObjectName(QStringLiteral("CLayerChannel"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("CLayerChannelLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    NS_Form::TFormResult form = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/ml_strip.tsv"));
    for (const QString& e : form.errors)
        qWarning("CLayerChannel: %s", qPrintable(e));
    m_controls = form.controls;
    if (QWidget* outline = control(QStringLiteral("frmMainOutline"))) {
        outline->setFixedSize(kSize);
        grid->addWidget(outline, 0, 0);
    }
    auto* level = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("labelSliderValue")));
    if (CFader_qarn3* f = fader(); f && level) {
        connect(f, &CFader_qarn3::textualValueChange, level, &CLabelDisplay_qarn3::setText);
        connect(level, &CLabelDisplay_qarn3::valueChanged, f, &CFader_qarn3::acceptNum);
    }
    auto* pan = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("lblPan")));
    if (CCompositeAux_qarn3* aux = sends(); aux && pan) {
        connect(aux, &CCompositeAux_qarn3::alternativeDisplayBegin, pan, &CLabelDisplay_qarn3::altDisplayBegin);
        connect(aux, &CCompositeAux_qarn3::textualValueChange, pan, &CLabelDisplay_qarn3::setText);
        connect(aux, &CCompositeAux_qarn3::alternativeDisplayEnd, pan, &CLabelDisplay_qarn3::altDisplayEnd);
    }
    if (QWidget* dial = control(QStringLiteral("dialPan")); dial && pan)
        connect(dial, SIGNAL(textualValueChange(QString)), pan, SLOT(setText(QString)));
    if (auto* disp = qobject_cast<StateDisplayWidget_qarn3*>(control(QStringLiteral("sendStateDisp"))))
        connect(disp, &StateDisplayWidget_qarn3::clicked, this, &CLayerChannel::handle_clickSendStateDisp);
    auto* ha = qobject_cast<CHADial_qarn3*>(control(QStringLiteral("dialHaGain")));
    auto* haLabel = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("lblHaGain")));
    if (ha && haLabel) {
        connect(ha, SIGNAL(textualValueChange(QString)), haLabel, SLOT(setText(QString)));
        connect(haLabel, SIGNAL(valueChanged(double)), ha, SLOT(acceptNum(double)));
    }

    setAttribute(Qt::WA_StaticContents);
    const std::pair<const char*, const char*> layers[] = {{"Patch_Input", "Patch"},
                                                          {"HA_Gain", "HA"},
                                                          {"High_Pass_Filter", "HPF"},
                                                          {"Insert", "Insert/D.Out"},
                                                          {"Equalizer", "EQ"},
                                                          {"Gate", "Dynamics 1"},
                                                          {"Compressor", "Dynamics 2"},
                                                          {"CompositeAux", "Send 1-4"},
                                                          {"CompositeAux", "Send 5-8"},
                                                          {"CompositeAux", "Send 9-12"},
                                                          {"CompositeAux", "Send 13-16"},
                                                          {"Pan", "Pan"}};
    for (const auto& [widget, name] : layers)
        m_layers.appendUILayer(control(QLatin1String(widget)), true, name);
    m_layers.appendUILayer(control(QStringLiteral("Fader")), false, nullptr);
    setupNameEdit();
    if (ha)
        connect(ha, &CHADial_qarn3::changePatchIn, this, &CLayerChannel::changeEnabledStatus4gain);
    if (auto* curve = qobject_cast<CEqCurve_qarn3*>(control(QStringLiteral("cEqCurve1"))))
        curve->setMustCatchHandle(true);
    auto notifier = [this](const QString& address, void (CLayerChannel::*slot)(int)) {
        auto* n = new CSimpleNotifier_qarn3(this);
        n->setNamedAddress(address);
        connect(n, &CSimpleNotifier_qarn3::valueChanged, this, slot);
    };
    notifier(QStringLiteral("FEkInputStMonoLCR/kStMonoLCR"), &CLayerChannel::handle_LCRmode);
    notifier(QStringLiteral("FEkInputDynamics1/kDynaType"), &CLayerChannel::handle_Dyna1);
    if (auto* hot = qobject_cast<CHotspotLabel_qarn3*>(control(QStringLiteral("hotChannel"))); hot && fader()) {
        new EditorOpener_qarn3(hot, fader(), SelectedChannelEditorGuid, kAdditionalView,
                               EditorOpener_qarn3::kControlModifier, 0);
        new EditorOpener_qarn3(hot, fader(), SelectedChannelEditorGuid, kMainView, 0, 0);
    }
    for (const char* address : {"FEkInputOn/kChannelOn", "00kBackupKeySelect/kKeySelectFaderFlip",
                                "00kBackupKeySelect/kKeySelectFaderFlipSel", "00kBackupKeySelect/kKeySelectEncMix",
                                "00kBackupKeySelect/kKeySelectEncMatrix"}) {
        auto* n = new CSimpleNotifier_qarn3(this);
        n->setNamedAddress(QLatin1String(address));
        connect(n, &CSimpleNotifier_qarn3::valueChanged, this, &CLayerChannel::updateOnOffButtonPixmap);
    }
}

CFader_qarn3* CLayerChannel::fader() const { return qobject_cast<CFader_qarn3*>(control(QStringLiteral("fadFader"))); }

CCompositeAux_qarn3* CLayerChannel::sends() const
{
    return qobject_cast<CCompositeAux_qarn3*>(control(QStringLiteral("CompositeAux")));
}

void CLayerChannel::setLayerNumber(int number)
{
    if (auto* hot = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("hotChannel"))))
        hot->setText(QString::number(number));
}

void CLayerChannel::postInitialize()
{
    if (QWidget* ha = control(QStringLiteral("dialHaGain")); ha && !ha->isHidden())
        changeEnabledStatus4gain(true);
    if (IMemAPI* model = fader() ? fader()->memAPI() : nullptr)
        model->MAPI_signalSlot(SIGNAL(selChLinkChanged()), this, SLOT(handle_selChLinkChanged()), true);
    handle_selChLinkChanged();
}

void CLayerChannel::updateOnOffButtonPixmap()
{
    CFader_qarn3* f = fader();
    if (f && f->memAPIReady())
        NS_SendsOnFader::apply(f->memAPI(), f->boundChannel(),
                               qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("onofOn"))), f, sends(),
                               {"qarn_over_btn_on.png", "qarn_over_fdr_knob.png"});
}

void CLayerChannel::changeEnabledStatus4gain(bool show)
{
    if (auto* panel = qobject_cast<CPanelFrame_qarn3*>(control(QStringLiteral("HA_Gain"))))
        panel->setBackgroundImage(show ? QStringLiteral("qarn_over_bak_1ch_hagain.png")
                                       : QStringLiteral("qarn_over_bak_1ch_hagain_disabled.png"));
    for (const char* name : {"onof48v", "dialHaGain", "lblHaGain"})
        if (QWidget* w = control(QLatin1String(name)))
            w->setVisible(show);
}

void CLayerChannel::handle_selChLinkChanged()
{
    IMemAPI* model = fader() ? fader()->memAPI() : nullptr;
    IMemAPIxtnd* xtnd = model ? model->MAPI_xtnd(nullptr) : nullptr;
    if (QWidget* cue = control(QStringLiteral("onofCue")))
        cue->setVisible(xtnd && xtnd->MAPI_selChLink(nullptr));
}

void CLayerChannel::setupNameEdit()
{
    if (auto* name = qobject_cast<CNameEditor_qarn3*>(control(QStringLiteral("nameEdName")))) {
        name->setTrancateMode(CNameEditor_qarn3::TrancateBoth);
        TNameObserver_qarn3::CreateAndConnect(name, QStringLiteral("FEkNameInputChannel/kNameShort1"), true,
                                              kNameParameters, false);
    }
}

void CLayerChannel::handle_clickSendStateDisp(int) { emit sendStateDispClicked(); }

void CLayerChannel::setSendState(int state)
{
    CCompositeAux_qarn3* aux = sends();
    IMemAPI* model = aux && aux->memAPIReady() ? aux->memAPI() : nullptr;
    if (!model)
        return;
    const int channel = aux->boundChannel();
    aux->setNumChildren(state ? kMatrixSends : kMixSends);
    aux->setNamedAddress(state ? QStringLiteral("FEkInputToMatrix/kMatrix%1Level")
                               : QStringLiteral("FEkInputToMix/kMix%1Level"));
    aux->setPixmap(NS_Utilities::loadPixmap(state ? QStringLiteral("qarn_over_bak_1ch_send_matrix.png")
                                                  : QStringLiteral("qarn_over_bak_1ch_send_mix.png")));
    model->MAPI_connectWidgetTree(aux, channel);
    if (auto* disp = qobject_cast<StateDisplayWidget_qarn3*>(control(QStringLiteral("sendStateDisp"))))
        disp->setValue(state ? 1 : 0);
    updateOnOffButtonPixmap();
}

void CLayerChannel::handle_LCRmode(int mode)
{
    if (QWidget* lcr = control(QStringLiteral("onofLCR")))
        lcr->setVisible(mode != 0);
    for (const char* name : {"onofStereo", "onofMono"})
        if (QWidget* w = control(QLatin1String(name)))
            w->setVisible(mode == 0);
}

void CLayerChannel::handle_Dyna1(int type)
{
    auto* meter = qobject_cast<CThresholdMeter_qarn3*>(control(QStringLiteral("gate_meter")));
    IMemAPI* model = meter && meter->memAPIReady() ? meter->memAPI() : nullptr;
    if (!model)
        return;
    const int channel = meter->boundChannel();
    meter->disconnectMemAPI();
    if (type == 0) {
        meter->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral("qarn_over_lmt_gate.png")));
        meter->setProperty("nSubImages", 4);
        meter->setMeterThresholdTableId(0);
    } else if (type >= 1 && type <= 3) {
        meter->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral("qarn_over_lmt_comp.png")));
        meter->setProperty("nSubImages", 7);
        meter->setMeterThresholdTableId(6);
    }
    model->MAPI_connectWidgetTree(meter, channel);
    meter->update();
}
