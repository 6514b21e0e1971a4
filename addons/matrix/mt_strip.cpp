/*
 * Builds one matrix strip from its form and switches its upper block of sends between five
 * sources. The constructor finds the form's controls by name and wires their signals. A choice in
 * the send popup changes nothing here: it is only emitted as sendStateChanged, and the change
 * comes back through setSendState, which re-addresses the sends and binds them to the model.
 * Controls are looked up with checked casts at each use, so a missing one skips its own step.
 */
#include "addons/matrix/mt_strip.h"

#include "platform/memapi/imemapi.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/displays/curves/wdg_eq_curve.h"

namespace {
// The fader is given no range of its own in the form (the range once drawn
// there had a negative minimum): it takes its parameter's range.
const CFormStrip_qarn3::TNames kNames = {
    "MatrixChannelStrip", ":/qarn/forms/mt_strip.tsv", "wholeStrip", "fader", "chIndex_Display", "cueButton"};

// The send sources of the upper composite, by send state.
struct SendSource {
    // The first child is numbered from 1 while model channels count from 0: first child 17 is
    // bound to channel 16, and the sixteenth child to channel 31.
    int children, firstChild;
    const char* address;
    const char* background;
};
// Indexed directly by ESendState, so the rows must stay in the order of that enum, with the stereo
// inputs last as the fallback row.
constexpr SendSource kSources[] = {
    {16, 1, "%1kMixToMatrix/@kMatrix1Level", "qarn_mtrx_bak_ch1_send_mix.png"},
    {16, 1, "%1kInputToMatrix/@kMatrix1Level", "qarn_mtrx_bak_ch1_send_ch1_16.png"},
    {16, 17, "%1kInputToMatrix/@kMatrix1Level", "qarn_mtrx_bak_ch1_send_ch17_32.png"},
    {16, 33, "%1kInputToMatrix/@kMatrix1Level", "qarn_mtrx_bak_ch1_send_ch33_48.png"},
    {8, 49, "%1kInputToMatrix/@kMatrix1Level", "qarn_mtrx_bak_ch1_send_stin.png"},
};
} // namespace

MatrixChannelStrip::MatrixChannelStrip(QWidget* parent) : CFormStrip_qarn3(parent, kNames, kSize)
{
    showSendValues(qobject_cast<CCompositeAux_qarn3*>(control(QStringLiteral("CompositeAux"))), "labSend");
    auto* send = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("labSend")));
    // The stereo sends write to the same label as the upper sends, so it shows whichever value
    // text arrived last.
    if (auto* st = qobject_cast<CCompositeAux_qarn3*>(control(QStringLiteral("Stereo"))); st && send)
        connect(st, &CCompositeAux_qarn3::textualValueChange, send, &CLabelDisplay_qarn3::setText);
    linkFaderLabel("faderDisplay");
    if (auto* popup = qobject_cast<CPopup_qarn3*>(control(QStringLiteral("sendStatePopup"))))
        connect(popup, &CPopup_qarn3::rawSelectionChanged, this, &MatrixChannelStrip::handle_sendStateSelectionChanged);
    // The first four layers all name the one composite, whose sixteen sends they take in groups of
    // four.
    appendLayers({{"CompositeAux", "Send 1-4"},
                  {"CompositeAux", "Send 5-8"},
                  {"CompositeAux", "Send 9-12"},
                  {"CompositeAux", "Send 13-16"},
                  {"Stereo", "Send Stereo"},
                  {"EQ", "EQ"},
                  {"Comp", "Dynamics 1"},
                  {"Insert", "Insert"}},
                 {"MatrixFader"});
    setupNameEditor("nameEdName", QStringLiteral("FEkNameMatrixModule/kNameShort1"));
    if (auto* curve = qobject_cast<CEqCurve_qarn3*>(control(QStringLiteral("eqCurve"))))
        curve->setMustCatchHandle(true);
    addEditorOpeners(kFirstMatrixChannel);
    notify(QStringLiteral("FEkMatrixOn/kChannelOn"), &MatrixChannelStrip::updateFaderThumb);
}

void MatrixChannelStrip::handle_sendStateSelectionChanged(int index) { emit sendStateChanged(index); }

// Needs a bound composite: without a model it returns before touching anything, popup included.
void MatrixChannelStrip::setSendState(int state)
{
    auto* aux = qobject_cast<CCompositeAux_qarn3*>(control(QStringLiteral("CompositeAux")));
    IMemAPI* model = aux && aux->memAPIReady() ? aux->memAPI() : nullptr;
    if (!model)
        return;
    // Any state outside 0 to 3 selects the stereo inputs, so -1 or 7 reads row 4 and never runs
    // past the table.
    const SendSource& s = kSources[state >= eMix && state < eStereoInputs ? state : eStereoInputs];
    // Count and first number go in before the address, because setting the address is what
    // addresses the children.
    aux->setNumChildren(s.children);
    aux->setChildIndexStart(s.firstChild);
    // The composite addresses its children only when the pattern changes; the
    // input sources share one pattern, so it is cleared first.
    aux->setNamedAddress(QString());
    aux->setNamedAddress(QLatin1String(s.address));
    aux->setPixmap(NS_Utilities::loadPixmap(QLatin1String(s.background)));
    // The re-addressed children need connecting again; the channel is the strip's number less one,
    // so strip 3 connects at channel 2.
    model->MAPI_connectWidgetTree(aux, m_number - 1);
    // Strips in which the user chose nothing must show the new source too; the index is limited as
    // above.
    if (auto* popup = qobject_cast<CPopup_qarn3*>(control(QStringLiteral("sendStatePopup"))))
        popup->setCurrentImage(state >= eMix && state < eStereoInputs ? state : eStereoInputs);
}

void MatrixChannelStrip::updateFaderThumb(int on)
{
    setFaderKnob(on ? QStringLiteral("qarn_mtrx_fdr_knob.png") : QStringLiteral("qarn_sends_fdr_knob_gray.png"));
}
