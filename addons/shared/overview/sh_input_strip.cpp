/*
 * Adds to the form strip what input channels need: a composite that changes between mix and matrix
 * sends, an on button and fader that follow sends-on-fader, and a dynamics meter that changes its
 * look. The strip does not switch its sends itself: a click is passed on as a signal, and the
 * window answers by calling setSendState on its strips. The composite and the meter are connected
 * to the model again after a change, at a channel number, so both must already be bound.
 */
#include "addons/shared/overview/sh_input_strip.h"

#include "addons/shared/overview/sh_sends_on_fader.h"
#include "platform/memapi/imemapi.h"
#include "platform/sdk/console_facts.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_state_display.h"
#include "widgets/displays/meters/wdg_threshold_meter.h"

namespace {
constexpr int kMixSends = ConsoleFacts::kMixes, kMatrixSends = ConsoleFacts::kMatrices;
// Each count belongs to one meter picture and goes to the meter with it, so a picture with another
// number of sub-images needs its count changed too.
constexpr int kGateImages = 4, kCompImages = 7;
constexpr int kGateThresholds = 0, kCompThresholds = 6;
} // namespace

CInputStrip_qarn3::CInputStrip_qarn3(QWidget* parent, const TNames& names, QSize outlineSize, const TImages& images,
                                     const char* channel)
    : CFormStrip_qarn3(parent, names, outlineSize), m_images(images)
{
    if (auto* disp = qobject_cast<StateDisplayWidget_qarn3*>(control(QStringLiteral("sendStateDisp"))))
        connect(disp, &StateDisplayWidget_qarn3::clicked, this, &CInputStrip_qarn3::handle_clickSendStateDisp);
    const QString own = QLatin1String(channel);
    // Six notifiers in all: the LCR mode, the channel's on switch and the four key selections. The
    // last five share one slot, which reads the present state itself and ignores the value
    // delivered.
    notify(own + QStringLiteral("kInputStMonoLCR/kStMonoLCR"), &CInputStrip_qarn3::handle_LCRmode);
    notify(own + QStringLiteral("kInputOn/kChannelOn"), &CInputStrip_qarn3::updateOnOffButtonPixmap);
    for (const char* key : {"kKeySelectFaderFlip", "kKeySelectFaderFlipSel", "kKeySelectEncMix", "kKeySelectEncMatrix"})
        notify(QStringLiteral("00kBackupKeySelect/") + QLatin1String(key), &CInputStrip_qarn3::updateOnOffButtonPixmap);
}

CCompositeAux_qarn3* CInputStrip_qarn3::sends() const
{
    return qobject_cast<CCompositeAux_qarn3*>(control(QStringLiteral("CompositeAux")));
}

void CInputStrip_qarn3::appendInputLayers(const char* patch, const char* pan)
{
    // Foldable entries 0 to 11, then the fader as entry 12. The composite is listed four times, as
    // entries 7 to 10, so that each group of four sends has its own mask bit and menu name; the
    // group still places it once. Saved layer masks refer to sections by position, so inserting or
    // reordering one changes what an older mask folds.
    appendLayers({{patch, "Patch"},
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
                  {"Pan", pan}},
                 {"Fader"});
}

void CInputStrip_qarn3::handle_clickSendStateDisp(int) { emit sendStateDispClicked(); }

void CInputStrip_qarn3::setSendState(int state)
{
    CCompositeAux_qarn3* aux = sends();
    // With no bound composite the method leaves everything as it was, including the send display,
    // so display and sends do not drift apart.
    IMemAPI* model = aux && aux->memAPIReady() ? aux->memAPI() : nullptr;
    if (!model)
        return;
    // The channel is read first because the composite is connected again with it below.
    const int channel = aux->boundChannel();
    aux->setNumChildren(state ? kMatrixSends : kMixSends);
    aux->setNamedAddress(state ? QStringLiteral("FEkInputToMatrix/kMatrix%1Level")
                               : QStringLiteral("FEkInputToMix/kMix%1Level"));
    aux->setPixmap(NS_Utilities::loadPixmap(QLatin1String(state ? m_images.matrixSends : m_images.mixSends)));
    // Comes after the new count and address, so that the children are connected to the sends they
    // now stand for.
    model->MAPI_connectWidgetTree(aux, channel);
    if (auto* disp = qobject_cast<StateDisplayWidget_qarn3*>(control(QStringLiteral("sendStateDisp"))))
        disp->setValue(state ? 1 : 0);
    // Sends-on-fader works with the composite as well, so it is applied again to the changed
    // sends.
    updateOnOffButtonPixmap();
}

void CInputStrip_qarn3::updateOnOffButtonPixmap()
{
    CFader_qarn3* f = fader();
    // The notifiers are made in the constructor, before the strip is bound; until the fader is
    // ready a report is ignored.
    if (!f || !f->memAPIReady())
        return;
    NS_SendsOnFader::apply(f->memAPI(), f->boundChannel(),
                           qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("onofOn"))), f, sends(),
                           {m_images.onButton, m_images.knob});
}

void CInputStrip_qarn3::showDynamicsType(CThresholdMeter_qarn3* meter, int type, int channel) const
{
    IMemAPI* model = meter && meter->memAPIReady() ? meter->memAPI() : nullptr;
    if (!model)
        return;
    // The meter is disconnected while its picture, image count and threshold table change, so no
    // level is shown with a mixed set. The model pointer was taken beforehand for the
    // reconnection.
    meter->disconnectMemAPI();
    if (type == 0) {
        meter->setCombinedImage(NS_Utilities::loadPixmap(QLatin1String(m_images.gateMeter)));
        meter->setProperty("nSubImages", kGateImages);
        // Type 2, for example, takes the other branch: the compressor picture with 7 images and
        // table 6. Type 4 takes neither, yet is still reconnected and repainted.
        meter->setMeterThresholdTableId(kGateThresholds);
    } else if (type >= 1 && type <= 3) {
        meter->setCombinedImage(NS_Utilities::loadPixmap(QLatin1String(m_images.compMeter)));
        meter->setProperty("nSubImages", kCompImages);
        meter->setMeterThresholdTableId(kCompThresholds);
    }
    model->MAPI_connectWidgetTree(meter, channel);
    meter->update();
}
