#include "addons/stereo/st_strip.h"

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
// The head-amp background by the head amps present (bit 0 left, bit 1 right).
const char* const kHeadAmpBackgrounds[] = {"qarn_st_in_bak_1ch_hagain_disabled.png", "qarn_st_in_bak_1ch_hagain_l.png",
                                           "qarn_st_in_bak_1ch_hagain_r.png", "qarn_st_in_bak_1ch_hagain.png"};
} // namespace

CStin1_4::CStin1_4(QWidget* parent) : CStripBase_qarn3(parent)
{
    setObjectName(QStringLiteral("CStin1_4"));
    setFixedSize(kSize);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("CStin1_4Layout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    NS_Form::TFormResult form = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/st_strip.tsv"));
    for (const QString& e : form.errors)
        qWarning("CStin1_4: %s", qPrintable(e));
    m_controls = form.controls;
    if (QWidget* outline = control(QStringLiteral("frmMainOutline"))) {
        outline->setFixedSize(kSize);
        grid->addWidget(outline, 0, 0);
    }
    auto* vol = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("labVol")));
    if (CFader_qarn3* f = fader(); f && vol) {
        connect(f, &CFader_qarn3::textualValueChange, vol, &CLabelDisplay_qarn3::setText);
        connect(vol, &CLabelDisplay_qarn3::valueChanged, f, &CFader_qarn3::acceptNum);
    }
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
    auto* pan = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("labPan")));
    if (QWidget* dial = control(QStringLiteral("dialPan")); dial && pan)
        connect(dial, SIGNAL(textualValueChange(QString)), pan, SLOT(setText(QString)));
    if (CCompositeAux_qarn3* aux = sends(); aux && pan) {
        connect(aux, &CCompositeAux_qarn3::textualValueChange, pan, &CLabelDisplay_qarn3::setText);
        connect(aux, &CCompositeAux_qarn3::alternativeDisplayBegin, pan, &CLabelDisplay_qarn3::altDisplayBegin);
        connect(aux, &CCompositeAux_qarn3::alternativeDisplayEnd, pan, &CLabelDisplay_qarn3::altDisplayEnd);
    }
    if (auto* disp = qobject_cast<StateDisplayWidget_qarn3*>(control(QStringLiteral("sendStateDisp"))))
        connect(disp, &StateDisplayWidget_qarn3::clicked, this, &CStin1_4::handle_clickSendStateDisp);

    setAttribute(Qt::WA_StaticContents);
    const std::pair<const char*, const char*> layers[] = {{"Source", "Patch"},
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
                                                          {"Pan", "Balance"}};
    for (const auto& [widget, name] : layers)
        m_layers.appendUILayer(control(QLatin1String(widget)), true, name);
    m_layers.appendUILayer(control(QStringLiteral("Fader")), false, nullptr);
    setupNameEdit();
    if (auto* curve = qobject_cast<CEqCurve_qarn3*>(control(QStringLiteral("eqEqualiser"))))
        curve->setMustCatchHandle(true);
    auto notifier = [this](const char* address, auto slot) {
        auto* n = new CSimpleNotifier_qarn3(this);
        n->setNamedAddress(QLatin1String(address));
        connect(n, &CSimpleNotifier_qarn3::valueChanged, this, slot);
    };
    notifier("FCkInputStMonoLCR/kStMonoLCR", &CStin1_4::handle_LCRmode);
    notifier("FCkInputDynamics1/kDynaType", &CStin1_4::handle_Dynamics1);
    for (const char* a : {"FCkInputOn/kChannelOn", "00kBackupKeySelect/kKeySelectFaderFlip",
                          "00kBackupKeySelect/kKeySelectFaderFlipSel", "00kBackupKeySelect/kKeySelectEncMix",
                          "00kBackupKeySelect/kKeySelectEncMatrix"})
        notifier(a, &CStin1_4::updateOnOffButtonPixmap);
    if (auto* hot = qobject_cast<CHotspotLabel_qarn3*>(control(QStringLiteral("hotChan"))); hot && fader()) {
        new EditorOpener_qarn3(hot, fader(), SelectedChannelEditorGuid, kMainView, 0, 0);
        new EditorOpener_qarn3(hot, fader(), SelectedChannelEditorGuid, kAdditionalView,
                               EditorOpener_qarn3::kControlModifier, 0);
    }
}

CFader_qarn3* CStin1_4::fader() const { return qobject_cast<CFader_qarn3*>(control(QStringLiteral("fadFader"))); }

CCompositeAux_qarn3* CStin1_4::sends() const
{
    return qobject_cast<CCompositeAux_qarn3*>(control(QStringLiteral("CompositeAux")));
}

void CStin1_4::setLayerNumber(int number)
{
    m_number = number;
    if (auto* hot = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("hotChan"))))
        hot->setText(QString::number(number));
}

void CStin1_4::postInitialize()
{
    changeEnabledStatus4gain(true);
    if (IMemAPI* model = fader() ? fader()->memAPI() : nullptr)
        model->MAPI_signalSlot(SIGNAL(selChLinkChanged()), this, SLOT(handle_selChLinkChanged()), true);
    handle_selChLinkChanged();
}

void CStin1_4::setupNameEdit()
{
    const std::pair<const char*, const char*> names[] = {{"edNameL", "FCkNameInputChannel/kNameShort1"},
                                                         {"edNameR", "FBkNameInputChannel/kNameShort1"}};
    for (const auto& [editor, address] : names)
        if (auto* e = qobject_cast<CNameEditor_qarn3*>(control(QLatin1String(editor)))) {
            e->setTrancateMode(CNameEditor_qarn3::TrancateBoth);
            TNameObserver_qarn3::CreateAndConnect(e, QLatin1String(address), true, kNameParameters, false);
        }
}

void CStin1_4::changeEnabledStatus4gain(bool)
{
    // Each side's head amp is present while its dial has not hidden itself.
    int present = 0;
    for (int side = 0; side < 2; ++side) {
        const QLatin1String s(side == 0 ? "L" : "R");
        QWidget* dial = control(QStringLiteral("dialHaGain") + s);
        const bool shown = dial && !dial->isHidden();
        present |= shown ? 1 << side : 0;
        for (const char* name : {"onof48v", "dialHaGain", "labHaGain"})
            if (QWidget* w = control(QLatin1String(name) + s))
                w->setVisible(shown);
    }
    if (auto* panel = qobject_cast<CPanelFrame_qarn3*>(control(QStringLiteral("HA_Gain"))))
        panel->setBackgroundImage(QLatin1String(kHeadAmpBackgrounds[present]));
}

void CStin1_4::handle_clickSendStateDisp(int) { emit sendStateDispClicked(); }

void CStin1_4::setSendState(int state)
{
    CCompositeAux_qarn3* aux = sends();
    IMemAPI* model = aux && aux->memAPIReady() ? aux->memAPI() : nullptr;
    if (!model)
        return;
    const int channel = aux->boundChannel();
    aux->setNumChildren(state ? kMatrixSends : kMixSends);
    aux->setNamedAddress(state ? QStringLiteral("FEkInputToMatrix/kMatrix%1Level")
                               : QStringLiteral("FEkInputToMix/kMix%1Level"));
    aux->setPixmap(NS_Utilities::loadPixmap(state ? QStringLiteral("qarn_st_in_bak_1ch_send_matrix.png")
                                                  : QStringLiteral("qarn_st_in_bak_1ch_send_mix.png")));
    model->MAPI_connectWidgetTree(aux, channel);
    if (auto* disp = qobject_cast<StateDisplayWidget_qarn3*>(control(QStringLiteral("sendStateDisp"))))
        disp->setValue(state ? 1 : 0);
    updateOnOffButtonPixmap();
}

void CStin1_4::handle_LCRmode(int mode)
{
    if (QWidget* lcr = control(QStringLiteral("onofLCR")))
        lcr->setVisible(mode != 0);
    for (const char* name : {"onofStereo", "onofMono"})
        if (QWidget* w = control(QLatin1String(name)))
            w->setVisible(mode == 0);
}

void CStin1_4::handle_Dynamics1(int type)
{
    auto* left = qobject_cast<CThresholdMeter_qarn3*>(control(QStringLiteral("threshGateL")));
    auto* right = qobject_cast<CThresholdMeter_qarn3*>(control(QStringLiteral("threshGateR")));
    if (!left || !right || !left->memAPIReady() || !right->memAPIReady())
        return;
    IMemAPI* model = left->memAPI();
    for (CThresholdMeter_qarn3* meter : {left, right}) {
        meter->disconnectMemAPI();
        if (type == 0) {
            meter->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral("qarn_st_in_lmt_gate.png")));
            meter->setProperty("nSubImages", 4);
            meter->setMeterThresholdTableId(0);
        } else if (type >= 1 && type <= 3) {
            meter->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral("qarn_st_in_lmt_comp.png")));
            meter->setProperty("nSubImages", 7);
            meter->setMeterThresholdTableId(6);
        }
        model->MAPI_connectWidgetTree(meter, 2 * (m_number - 1));
        meter->update();
    }
}

void CStin1_4::handle_selChLinkChanged()
{
    IMemAPI* model = fader() ? fader()->memAPI() : nullptr;
    IMemAPIxtnd* xtnd = model ? model->MAPI_xtnd(nullptr) : nullptr;
    if (QWidget* cue = control(QStringLiteral("onofCue")))
        cue->setVisible(xtnd && xtnd->MAPI_selChLink(nullptr));
}

void CStin1_4::updateOnOffButtonPixmap()
{
    CFader_qarn3* f = fader();
    if (f && f->memAPIReady())
        NS_SendsOnFader::apply(f->memAPI(), f->boundChannel(),
                               qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("onofOn"))), f, sends(),
                               {"qarn_st_in_btn_on.png", "qarn_st_in_fdr_knob.png"});
}
