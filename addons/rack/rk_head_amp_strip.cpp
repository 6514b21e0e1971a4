/*
 * Shows one external head-amp unit by binding the controls of a loaded form to model addresses.
 * The constructor builds the form and ties each gain dial to its value label; setUnit then picks
 * the addresses by console model, replaces the notifiers and connects the widgets. The notifiers
 * call updateWidgets, which reads the unit's type, port and phantom master and shows or hides the
 * parts to match. The window must be attached to the model before setUnit is called, since without
 * one no notifier is made and nothing is connected.
 */
#include "addons/rack/rk_head_amp_strip.h"

#include <QLabel>

#include "addons/shared/form/sh_form_builder.h"
#include "addons/shared/effect/sh_rack_elements.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_pixmap_switcher.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

using namespace NSRackElements;

namespace {
const QColor kBackground {51, 51, 51};
constexpr int kPortCategories = 7;

// Puts the instance in front of the key as two lower-case hex digits, padded with 0: channel 10
// with "kInputHA/kHAGain" gives "0akInputHA/kHAGain".
QString address(int instance, const char* key)
{
    return QStringLiteral("%1").arg(instance, 2, 16, QLatin1Char('0')) + QLatin1String(key);
}

// Does nothing for a null widget or one that is not a memory proxy, so callers may pass the result
// of a lookup unchecked.
void setAddress(QWidget* w, const QString& a)
{
    if (auto* proxy = dynamic_cast<TMemProxy_qarn3*>(w))
        proxy->setNamedAddress(a);
}
} // namespace

ExternalHARack::ExternalHARack(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent) : CRackWindow(addOn, parent)
{
    setObjectName(QStringLiteral("ExternalHARack"));
    setWindowTitle(QStringLiteral("ExternalHARack"));
    QPalette p = palette();
    p.setColor(QPalette::Window, kBackground);
    setPalette(p);
    setAutoFillBackground(true);
    // Controls are found by name in the form's table. A name the form lacks gives null, which is
    // why every use below checks its pointer.
    m_controls = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/rk_head_amp_strip.tsv")).controls;
    setFixedSize(kSize);
    for (int k = 0; k < kChannels; ++k) {
        TChannelRow& row = m_rows[k];
        const QString n = QString::number(k + 1);
        row.gain = qobject_cast<CDial_qarn3*>(control(QStringLiteral("knobGain") + n));
        row.gainValue = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("labelDisplayGain") + n));
        row.phantom = qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("onOffPhantom") + n));
        row.hpf = qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("onOffHPF") + n));
        // The link runs both ways: the dial's text goes to the label, and a number entered in the
        // label goes back to the dial.
        if (row.gain && row.gainValue) {
            connect(row.gain, &CDial_qarn3::textualValueChange, row.gainValue, &CLabelDisplay_qarn3::setText);
            connect(row.gainValue, &CLabelDisplay_qarn3::valueChanged, row.gain, &CDial_qarn3::acceptNum);
        }
    }
}

// May be called again for another unit: addresses are overwritten and the notifiers replaced.
void ExternalHARack::setUnit(int unit)
{
    m_unit = unit;
    IMemAPI* model = memAPI();
    IMemAPIxtnd* x = model ? model->MAPI_xtnd(nullptr) : nullptr;
    m_es = x && x->MAPI_consoleModel(nullptr) == kESModel;
    for (int k = 0; k < kChannels; ++k) {
        const TChannelRow& row = m_rows[k];
        if (m_es) {
            // On this model the head amps are numbered straight through the units: unit 2, k 3 is
            // channel 19, written as hex 13 in the address.
            const int channel = unit * kChannels + k;
            setAddress(row.phantom, address(channel, "kInputHA/kHAPhantom"));
            setAddress(row.gain, address(channel, "kInputHA/kHAGain"));
            setAddress(row.hpf, address(channel, "kInputHA/kESHPF"));
        } else {
            // Here the instance is the unit and the channel is a suffix counted from 1, so the
            // first gain of unit 2 is "02kTallow/kTallowGain1".
            const QString n = QString::number(k + 1);
            setAddress(row.phantom, address(unit, "kTallow/kTallowPhantom") + n);
            setAddress(row.gain, address(unit, "kTallow/kTallowGain") + n);
            setAddress(row.hpf, address(unit, "kTallow/kTallowHPF") + n);
        }
    }
    // One set of notifiers for the unit the strip shows.
    qDeleteAll(m_notifiers);
    m_notifiers.clear();
    if (model) {
        QStringList watched = {address(unit, "kSetupTallowType/kTallowType"),
                               address(unit, "kBackupPhantomMaster/kPhantomMaster")};
        // The port popup is bound and watched only here, as the ES model shows a channel range in
        // its place.
        if (!m_es) {
            setAddress(control(QStringLiteral("popupSlot")), address(unit, "kSetupTallow/kTallowPort"));
            watched.prepend(address(unit, "kSetupTallow/kTallowPort"));
        }
        for (const QString& a : watched)
            if (QObject* n =
                    CSimpleNotifier_qarn3::Create(*model, this, a, -1, SLOT(updateWidgets()), nullptr, nullptr))
                m_notifiers << n;
        // Comes after all the addresses are set, so that the widgets are connected to the current
        // unit.
        model->MAPI_connectWidgetTree(this, 0);
    }
    if (auto* number = qobject_cast<CPixmapSwitcher_qarn3*>(control(QStringLiteral("pixmapSwitcherRackNo"))))
        number->setCurrentImage(unit);
    // Fills the strip at once, without waiting for one of the watched values to change.
    updateWidgets();
}

void ExternalHARack::updateWidgets()
{
    IMemAPI* model = memAPI();
    if (!model)
        return;
    const short u = short(m_unit);
    // Type 0 means that no device is present; it hides the channels and the lamp further down.
    const int type = model->MAPI_getValue(kSetupTallowType, 0, u, 0, nullptr);
    const bool present = type != 0;
    if (auto* t = qobject_cast<CPixmapSwitcher_qarn3*>(control(QStringLiteral("pixmapSwitcherType"))))
        t->setCurrentImage(type);
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    const bool es = x && x->MAPI_consoleModel(nullptr) == kESModel;
    auto* popup = qobject_cast<CPopup_qarn3*>(control(QStringLiteral("popupSlot")));
    QWidget* esFrame = control(QStringLiteral("frameEsSlot"));
    if (es) {
        // Channels are counted from 1 across the units: unit 0 reads "1-8" and unit 5 "41-48".
        if (auto* l = qobject_cast<QLabel*>(control(QStringLiteral("labelSlotNo"))))
            l->setText(QStringLiteral("%1-%2").arg(m_unit * kChannels + 1).arg(m_unit * kChannels + kChannels));
        if (esFrame)
            esFrame->show();
        if (popup)
            popup->hide();
    } else {
        if (popup) {
            popup->show();
            // A port outside 0 to 6 leaves the popup on the image it had.
            const int port = model->MAPI_getValue(kSetupTallow, 0, u, 0, nullptr);
            if (port >= 0 && port < kPortCategories)
                popup->setCurrentImage(port);
        }
        if (esFrame)
            esFrame->hide();
    }
    if (auto* m = qobject_cast<CPixmapSwitcher_qarn3*>(control(QStringLiteral("pixmapSwitcherModule"))))
        m->setCurrentImage(present ? 0 : 1);
    // Hiding the common panel is enough, because a child that shows itself stays invisible while
    // its parent is hidden.
    if (QWidget* channels = control(QStringLiteral("widgetChannels")))
        channels->setVisible(present);
    if (auto* lamp = qobject_cast<CPixmapSwitcher_qarn3*>(control(QStringLiteral("pixmapSwitcherPhantomMaster")))) {
        // The images run opposite to the value: 0 shows image 1 and anything else image 0. Without
        // a device the image is left alone, as the lamp is hidden anyway.
        if (present)
            lamp->setCurrentImage(model->MAPI_getValue(kBackupPhantomMaster, 0, u, 0, nullptr) == 0 ? 1 : 0);
        lamp->setVisible(present);
    }
}
