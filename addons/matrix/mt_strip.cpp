#include "addons/matrix/mt_strip.h"

#include <QGridLayout>

#include "addons/shared/sh_form_builder.h"
#include "addons/shared/sh_hotspot_label.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/displays/curves/wdg_eq_curve.h"

namespace {
// 95304B36-33F5-4803-B8D7-8DFFC9E2C22B
const W_GUID_qarn3 SelectedChannelEditorGuid(0x95304B36, 0x33F5, 0x4803, 0xB8, 0xD7, 0x8D, 0xFF, 0xC9, 0xE2, 0xC2,
                                             0x2B);
constexpr int kMainView = 1, kAdditionalView = 2;
constexpr int kNameParameters = 2;

// The send sources of the upper composite, by send state.
struct SendSource {
    int children, firstChild;
    const char* address;
    const char* background;
};
constexpr SendSource kSources[] = {
    {16, 1, "%1kMixToMatrix/@kMatrix1Level", "qarn_mtrx_bak_ch1_send_mix.png"},
    {16, 1, "%1kInputToMatrix/@kMatrix1Level", "qarn_mtrx_bak_ch1_send_ch1_16.png"},
    {16, 17, "%1kInputToMatrix/@kMatrix1Level", "qarn_mtrx_bak_ch1_send_ch17_32.png"},
    {16, 33, "%1kInputToMatrix/@kMatrix1Level", "qarn_mtrx_bak_ch1_send_ch33_48.png"},
    {8, 49, "%1kInputToMatrix/@kMatrix1Level", "qarn_mtrx_bak_ch1_send_stin.png"},
};
} // namespace

MatrixChannelStrip::MatrixChannelStrip(QWidget* parent) : CStripBase_qarn3(parent)
{
    setObjectName(QStringLiteral("MatrixChannelStrip"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("MatrixChannelStripLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The fader is given no range of its own in the form (the range once
    // drawn there had a negative minimum): it takes its parameter's range.
    NS_Form::TFormResult form = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/mt_strip.tsv"));
    for (const QString& e : form.errors)
        qWarning("MatrixChannelStrip: %s", qPrintable(e));
    m_controls = form.controls;
    if (QWidget* whole = control(QStringLiteral("wholeStrip"))) {
        whole->setFixedSize(kSize);
        grid->addWidget(whole, 0, 0);
    }
    auto* send = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("labSend")));
    if (auto* aux = qobject_cast<CCompositeAux_qarn3*>(control(QStringLiteral("CompositeAux"))); aux && send) {
        connect(aux, &CCompositeAux_qarn3::alternativeDisplayBegin, send, &CLabelDisplay_qarn3::altDisplayBegin);
        connect(aux, &CCompositeAux_qarn3::alternativeDisplayEnd, send, &CLabelDisplay_qarn3::altDisplayEnd);
        connect(aux, &CCompositeAux_qarn3::textualValueChange, send, &CLabelDisplay_qarn3::setText);
    }
    if (auto* st = qobject_cast<CCompositeAux_qarn3*>(control(QStringLiteral("Stereo"))); st && send)
        connect(st, &CCompositeAux_qarn3::textualValueChange, send, &CLabelDisplay_qarn3::setText);
    auto* level = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("faderDisplay")));
    if (CFader_qarn3* f = fader(); f && level) {
        connect(f, &CFader_qarn3::textualValueChange, level, &CLabelDisplay_qarn3::setText);
        connect(level, &CLabelDisplay_qarn3::valueChanged, f, &CFader_qarn3::acceptNum);
    }
    if (auto* popup = qobject_cast<CPopup_qarn3*>(control(QStringLiteral("sendStatePopup"))))
        connect(popup, &CPopup_qarn3::rawSelectionChanged, this, &MatrixChannelStrip::handle_sendStateSelectionChanged);

    setAttribute(Qt::WA_StaticContents);
    const std::pair<const char*, const char*> layers[] = {{"CompositeAux", "Send 1-4"},  {"CompositeAux", "Send 5-8"},
                                                          {"CompositeAux", "Send 9-12"}, {"CompositeAux", "Send 13-16"},
                                                          {"Stereo", "Send Stereo"},     {"EQ", "EQ"},
                                                          {"Comp", "Dynamics 1"},        {"Insert", "Insert"}};
    for (const auto& [widget, name] : layers)
        m_layers.appendUILayer(control(QLatin1String(widget)), true, name);
    m_layers.appendUILayer(control(QStringLiteral("MatrixFader")), false, nullptr);
    setupNameEdit();
    if (auto* curve = qobject_cast<CEqCurve_qarn3*>(control(QStringLiteral("eqCurve"))))
        curve->setMustCatchHandle(true);
    if (auto* hot = qobject_cast<CHotspotLabel_qarn3*>(control(QStringLiteral("chIndex_Display"))); hot && fader()) {
        new EditorOpener_qarn3(hot, fader(), SelectedChannelEditorGuid, kAdditionalView,
                               EditorOpener_qarn3::kControlModifier, kFirstMatrixChannel);
        new EditorOpener_qarn3(hot, fader(), SelectedChannelEditorGuid, kMainView, 0, kFirstMatrixChannel);
    }
    auto* on = new CSimpleNotifier_qarn3(this);
    on->setNamedAddress(QStringLiteral("FEkMatrixOn/kChannelOn"));
    connect(on, &CSimpleNotifier_qarn3::valueChanged, this, &MatrixChannelStrip::updateFaderThumb);
}

CFader_qarn3* MatrixChannelStrip::fader() const
{
    return qobject_cast<CFader_qarn3*>(control(QStringLiteral("fader")));
}

void MatrixChannelStrip::setLayerNumber(int number)
{
    m_number = number;
    if (auto* label = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("chIndex_Display"))))
        label->setText(QString::number(number));
}

void MatrixChannelStrip::postInitialize()
{
    if (IMemAPI* model = fader() ? fader()->memAPI() : nullptr)
        model->MAPI_signalSlot(SIGNAL(selChLinkChanged()), this, SLOT(handle_selChLinkChanged()), true);
    handle_selChLinkChanged();
}

void MatrixChannelStrip::setupNameEdit()
{
    if (auto* name = qobject_cast<CNameEditor_qarn3*>(control(QStringLiteral("nameEdName")))) {
        name->setTrancateMode(CNameEditor_qarn3::TrancateBoth);
        TNameObserver_qarn3::CreateAndConnect(name, QStringLiteral("FEkNameMatrixModule/kNameShort1"), true,
                                              kNameParameters, false);
    }
}

void MatrixChannelStrip::handle_sendStateSelectionChanged(int index) { emit sendStateChanged(index); }

void MatrixChannelStrip::handle_selChLinkChanged()
{
    IMemAPI* model = fader() ? fader()->memAPI() : nullptr;
    IMemAPIxtnd* xtnd = model ? model->MAPI_xtnd(nullptr) : nullptr;
    if (QWidget* cue = control(QStringLiteral("cueButton")))
        cue->setVisible(xtnd && xtnd->MAPI_selChLink(nullptr));
}

void MatrixChannelStrip::setSendState(int state)
{
    auto* aux = qobject_cast<CCompositeAux_qarn3*>(control(QStringLiteral("CompositeAux")));
    IMemAPI* model = aux && aux->memAPIReady() ? aux->memAPI() : nullptr;
    if (!model)
        return;
    const SendSource& s = kSources[state >= eMix && state < eStereoInputs ? state : eStereoInputs];
    aux->setNumChildren(s.children);
    aux->setChildIndexStart(s.firstChild);
    // The composite addresses its children only when the pattern changes; the
    // input sources share one pattern, so it is cleared first.
    aux->setNamedAddress(QString());
    aux->setNamedAddress(QLatin1String(s.address));
    aux->setPixmap(NS_Utilities::loadPixmap(QLatin1String(s.background)));
    model->MAPI_connectWidgetTree(aux, m_number - 1);
    if (auto* popup = qobject_cast<CPopup_qarn3*>(control(QStringLiteral("sendStatePopup"))))
        popup->setCurrentImage(state >= eMix && state < eStereoInputs ? state : eStereoInputs);
}

void MatrixChannelStrip::updateFaderThumb(int on)
{
    if (CFader_qarn3* f = fader()) {
        f->setThumbImage(NS_Utilities::loadPixmap(on ? QStringLiteral("qarn_mtrx_fdr_knob.png")
                                                     : QStringLiteral("qarn_sends_fdr_knob_gray.png")));
        f->updateErasePixmap(nullptr);
        f->update();
    }
}
