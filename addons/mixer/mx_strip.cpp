/*
 * Builds one bus strip from its form table and wires the widgets to each other and to the model.
 * The constructor does the wiring that is the same for every bus, and postInitialize adds what
 * depends on the strip's number. After that the LCR mode and the fader knob follow notifications
 * registered here, while the type label and the pan knob change when setVariText and change_Pair
 * are called.
 */
#include "addons/mixer/mx_strip.h"

#include "addons/common/ac_searchable_popup.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/named_address.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/displays/curves/wdg_eq_curve.h"

namespace {
const CFormStrip_qarn3::TNames kNames = {
    "MixerChannelStrip", ":/qarn/forms/mx_strip.tsv", "wholeStrip", "fader", "hotChannel", "cueButton"};
} // namespace

MixerChannelStrip::MixerChannelStrip(QWidget* parent) : CFormStrip_qarn3(parent, kNames, kSize)
{
    linkFaderLabel("fader_display");
    auto* status = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("mix_status")));
    if (QWidget* pan = control(QStringLiteral("Pan")); pan && status)
        connect(pan, SIGNAL(textualValueChange(QString)), status, SLOT(setText(QString)));
    showSendValues(qobject_cast<CCompositeAux_qarn3*>(control(QStringLiteral("CompositeAux"))), "mix_status");
    // CompositeAux is listed twice, so one control serves two layers: sends 1-4 and sends 5-8.
    appendLayers({{"Port", "Patch"},
                  {"EQ", "EQ"},
                  {"Dynamics1", "Dynamics 1"},
                  {"Insert", "Insert"},
                  {"CompositeAux", "Send 1-4"},
                  {"CompositeAux", "Send 5-8"},
                  {"MixPan", "Pan/Balance"}},
                 {"VariFix", "MixFader"});
    setupNameEditor("nameEdName", QStringLiteral("FEkNameMixModule/kNameShort1"));
    if (auto* curve = qobject_cast<CEqCurve_qarn3*>(control(QStringLiteral("eqCurve"))))
        curve->setMustCatchHandle(true);
    notify(QStringLiteral("FEkMixStMonoLCR/kStMonoLCR"), &MixerChannelStrip::handle_LCRmode);
    addEditorOpeners(kFirstMixChannel);
    notify(QStringLiteral("FEkMixOn/kChannelOn"), &MixerChannelStrip::updateFaderThumb);
}

// Channels count from 0, so a pair is an even channel and the odd one after it: 2 and 3 both give
// instance 3. The unpaired address names no bus of its own, so the same string serves every strip
// and the bus comes from the channel used to connect the knob.
QString MixerChannelStrip::panAddress(bool paired, int channel)
{
    static const QString balance = QStringLiteral("kMixBalance/kBalance");
    static const QString pan = QStringLiteral("FEkMixToStereo/kMixToStereoPan");
    if (!paired)
        return pan;
    // Both buses of a pair address the balance of the pair's odd instance.
    const int odd = channel % 2 ? channel : channel + 1;
    return namedAddress(odd, balance);
}

void MixerChannelStrip::postInitialize()
{
    // The bus in the editor's channel numbering is the value the output
    // patches hold for it (after the sections' offset).
    if (CSearchablePopup* port = portSearchPopup()) {
        // m_number counts from 1, so the first strip searches for 1 + 56 - 1 = 56.
        port->setSearchValue(m_number + kFirstMixChannel - 1);
        port->selectValue(m_number + kFirstMixChannel - 1);
    }
    CFormStrip_qarn3::postInitialize();
}

void MixerChannelStrip::setVariText(const QString& text, const QColor& colour)
{
    if (auto* label = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("VariFixText")))) {
        // The palette is changed in a copy and set back, which keeps the label's other colours.
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colour);
        label->setPalette(p);
        label->setText(text);
    }
}

void MixerChannelStrip::change_Pair(bool paired, int channel, IMemAPI* model)
{
    auto* pan = qobject_cast<CDial_qarn3*>(control(QStringLiteral("Pan")));
    if (!pan)
        return;
    pan->setCombinedImage(NS_Utilities::loadPixmap(paired ? QStringLiteral("qarn_mix_knob_balance_61.png")
                                                          : QStringLiteral("qarn_mix_knob_st_61.png")));
    pan->updateErasePixmap(nullptr);
    pan->update();
    // The new address has to be in place before the knob is connected below. Without a model the
    // knob still gets its picture and address, but no connection.
    pan->setNamedAddress(panAddress(paired, channel));
    if (model)
        model->MAPI_connectProxy(pan, channel);
}

void MixerChannelStrip::updateFaderThumb(int on)
{
    setFaderKnob(on ? QStringLiteral("qarn_mix_fdr_knob.png") : QStringLiteral("qarn_sends_fdr_knob_gray.png"));
}
