#include "addons/mixer/mx_strip.h"

#include <QGridLayout>

#include "addons/common/ac_searchable_popup.h"
#include "addons/shared/sh_form_builder.h"
#include "addons/shared/sh_hotspot_label.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_dial.h"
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
} // namespace

MixerChannelStrip::MixerChannelStrip(QWidget* parent) : CStripBase_qarn3(parent)
{
    setObjectName(QStringLiteral("MixerChannelStrip"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("MixerChannelStripLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    NS_Form::TFormResult form = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/mx_strip.tsv"));
    for (const QString& e : form.errors)
        qWarning("MixerChannelStrip: %s", qPrintable(e));
    m_controls = form.controls;
    if (QWidget* whole = control(QStringLiteral("wholeStrip"))) {
        whole->setFixedSize(kSize);
        grid->addWidget(whole, 0, 0);
    }
    auto* status = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("mix_status")));
    auto* level = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("fader_display")));
    if (CFader_qarn3* f = fader(); f && level) {
        connect(f, &CFader_qarn3::textualValueChange, level, &CLabelDisplay_qarn3::setText);
        connect(level, &CLabelDisplay_qarn3::valueChanged, f, &CFader_qarn3::acceptNum);
    }
    if (QWidget* pan = control(QStringLiteral("Pan")); pan && status)
        connect(pan, SIGNAL(textualValueChange(QString)), status, SLOT(setText(QString)));
    if (auto* aux = qobject_cast<CCompositeAux_qarn3*>(control(QStringLiteral("CompositeAux"))); aux && status) {
        connect(aux, &CCompositeAux_qarn3::alternativeDisplayBegin, status, &CLabelDisplay_qarn3::altDisplayBegin);
        connect(aux, &CCompositeAux_qarn3::alternativeDisplayEnd, status, &CLabelDisplay_qarn3::altDisplayEnd);
        connect(aux, &CCompositeAux_qarn3::textualValueChange, status, &CLabelDisplay_qarn3::setText);
    }

    setAttribute(Qt::WA_StaticContents);
    const std::pair<const char*, const char*> layers[] = {{"Port", "Patch"},
                                                          {"EQ", "EQ"},
                                                          {"Dynamics1", "Dynamics 1"},
                                                          {"Insert", "Insert"},
                                                          {"CompositeAux", "Send 1-4"},
                                                          {"CompositeAux", "Send 5-8"},
                                                          {"MixPan", "Pan/Balance"}};
    for (const auto& [widget, name] : layers)
        m_layers.appendUILayer(control(QLatin1String(widget)), true, name);
    m_layers.appendUILayer(control(QStringLiteral("VariFix")), false, nullptr);
    m_layers.appendUILayer(control(QStringLiteral("MixFader")), false, nullptr);

    setupNameEdit();
    if (auto* curve = qobject_cast<CEqCurve_qarn3*>(control(QStringLiteral("eqCurve"))))
        curve->setMustCatchHandle(true);
    m_portSearch = new CSearchablePopup(this);
    if (auto* port = qobject_cast<CPopup_qarn3*>(control(QStringLiteral("port_popup"))))
        m_portSearch->setPopup(port, false);
    auto* lcr = new CSimpleNotifier_qarn3(this);
    lcr->setNamedAddress(QStringLiteral("FEkMixStMonoLCR/kStMonoLCR"));
    connect(lcr, &CSimpleNotifier_qarn3::valueChanged, this, &MixerChannelStrip::handle_LCRmode);
    if (auto* hot = qobject_cast<CHotspotLabel_qarn3*>(control(QStringLiteral("hotChannel"))); hot && fader()) {
        new EditorOpener_qarn3(hot, fader(), SelectedChannelEditorGuid, kAdditionalView,
                               EditorOpener_qarn3::kControlModifier, kFirstMixChannel);
        new EditorOpener_qarn3(hot, fader(), SelectedChannelEditorGuid, kMainView, 0, kFirstMixChannel);
    }
    auto* on = new CSimpleNotifier_qarn3(this);
    on->setNamedAddress(QStringLiteral("FEkMixOn/kChannelOn"));
    connect(on, &CSimpleNotifier_qarn3::valueChanged, this, &MixerChannelStrip::updateFaderThumb);
}

CFader_qarn3* MixerChannelStrip::fader() const { return qobject_cast<CFader_qarn3*>(control(QStringLiteral("fader"))); }

void MixerChannelStrip::setLayerNumber(int number)
{
    m_number = number;
    if (auto* hot = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("hotChannel"))))
        hot->setText(QString::number(number));
}

QString MixerChannelStrip::panAddress(bool paired, int channel)
{
    static const QString balance = QStringLiteral("kMixBalance/kBalance");
    static const QString pan = QStringLiteral("FEkMixToStereo/kMixToStereoPan");
    if (!paired)
        return pan;
    // Both buses of a pair address the balance of the pair's odd instance.
    const int odd = channel % 2 ? channel : channel + 1;
    return QStringLiteral("%1").arg(odd, 2, 16, QLatin1Char('0')).toUpper() + balance;
}

void MixerChannelStrip::postInitialize()
{
    // The bus in the editor's channel numbering is the value the output
    // patches hold for it (after the sections' offset).
    m_portSearch->setSearchValue(m_number + kFirstMixChannel - 1);
    m_portSearch->selectValue(m_number + kFirstMixChannel - 1);
    if (IMemAPI* model = fader() ? fader()->memAPI() : nullptr)
        model->MAPI_signalSlot(SIGNAL(selChLinkChanged()), this, SLOT(handle_selChLinkChanged()), true);
    handle_selChLinkChanged();
}

void MixerChannelStrip::setVariText(const QString& text, const QColor& colour)
{
    if (auto* label = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("VariFixText")))) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colour);
        label->setPalette(p);
        label->setText(text);
    }
}

void MixerChannelStrip::setupNameEdit()
{
    if (auto* name = qobject_cast<CNameEditor_qarn3*>(control(QStringLiteral("nameEdName")))) {
        name->setTrancateMode(CNameEditor_qarn3::TrancateBoth);
        TNameObserver_qarn3::CreateAndConnect(name, QStringLiteral("FEkNameMixModule/kNameShort1"), true,
                                              kNameParameters, false);
    }
}

void MixerChannelStrip::handle_LCRmode(int mode)
{
    if (QWidget* lcr = control(QStringLiteral("onofLCR")))
        lcr->setVisible(mode != 0);
    for (const char* name : {"onofStereo", "onofMono"})
        if (QWidget* w = control(QLatin1String(name)))
            w->setVisible(mode == 0);
}

void MixerChannelStrip::handle_selChLinkChanged()
{
    IMemAPI* model = fader() ? fader()->memAPI() : nullptr;
    IMemAPIxtnd* xtnd = model ? model->MAPI_xtnd(nullptr) : nullptr;
    if (QWidget* cue = control(QStringLiteral("cueButton")))
        cue->setVisible(xtnd && xtnd->MAPI_selChLink(nullptr));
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
    pan->setNamedAddress(panAddress(paired, channel));
    if (model)
        model->MAPI_connectProxy(pan, channel);
}

void MixerChannelStrip::updateFaderThumb(int on)
{
    if (CFader_qarn3* f = fader()) {
        f->setThumbImage(NS_Utilities::loadPixmap(on ? QStringLiteral("qarn_mix_fdr_knob.png")
                                                     : QStringLiteral("qarn_sends_fdr_knob_gray.png")));
        f->updateErasePixmap(nullptr);
        f->update();
    }
}
