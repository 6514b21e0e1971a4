/*
 * Creates the controls of a form from a table resource, row by row. For each row buildForm looks
 * up a maker for the class, creates the widget under its parent and offers every setting first to
 * applySpecial and, if that declines, to applyProperty; geometry and address come last. A bad row
 * or setting adds an error and the work goes on, so a caller can receive a partly built form
 * together with its errors. The controls found so far also serve as the lookup for later parents,
 * which makes row order matter.
 */
#include "addons/shared/sh_form_builder.h"

#include <QFile>
#include <QFrame>
#include <QMetaProperty>
#include <QWidget>

#include <functional>

#include "widgets/controls/wdg_hotspot_label.h"
#include "addons/shared/sh_panel_frame.h"
#include "platform/memapi/mem_proxy.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_frames.h"
#include "widgets/controls/wdg_head_amp.h"
#include "widgets/controls/wdg_text_slider.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_pixmap_switcher.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_select_button.h"
#include "widgets/controls/wdg_state_display.h"
#include "widgets/controls/wdg_state_display_bits.h"
#include "widgets/displays/curves/wdg_eq_curve.h"
#include "widgets/displays/meters/wdg_threshold_meter.h"

namespace NS_Form {

namespace {

// The order is that of the table's columns. kColumns is their count, 9, and buildForm rejects rows
// of any other size, so a new column must go before it and into every table.
enum Column { kName, kClass, kParent, kX, kY, kW, kH, kSettings, kAddress, kColumns };

using Maker = std::function<QWidget*(QWidget*)>;

// The class must have a constructor that can be called with the parent widget alone.
template <class W> Maker maker()
{
    return [](QWidget* parent) -> QWidget* { return new W(parent); };
}

// Built once, on the first call. A class name that is not listed yields an empty function, which
// buildForm reports as an error, so a new control class has to be added here before a table can
// use it.
const QHash<QString, Maker>& makers()
{
    static const QHash<QString, Maker> m = {
        {QStringLiteral("QFrame"), maker<QFrame>()},
        {QStringLiteral("QLabel"), maker<QLabel>()},
        {QStringLiteral("CFrame_qarn3"), maker<CFrame_qarn3>()},
        {QStringLiteral("CPixmapSwitcher_qarn3"), maker<CPixmapSwitcher_qarn3>()},
        {QStringLiteral("CPanelFrame_qarn3"), maker<CPanelFrame_qarn3>()},
        {QStringLiteral("COnOffButton_qarn3"), maker<COnOffButton_qarn3>()},
        {QStringLiteral("CPopup_qarn3"), maker<CPopup_qarn3>()},
        {QStringLiteral("CSelectButton_qarn3"), maker<CSelectButton_qarn3>()},
        {QStringLiteral("CEqCurve_qarn3"), maker<CEqCurve_qarn3>()},
        {QStringLiteral("CThresholdMeter_qarn3"), maker<CThresholdMeter_qarn3>()},
        {QStringLiteral("CCompositeAux_qarn3"), maker<CCompositeAux_qarn3>()},
        {QStringLiteral("CDial_qarn3"), maker<CDial_qarn3>()},
        {QStringLiteral("CHADial_qarn3"), maker<CHADial_qarn3>()},
        {QStringLiteral("CTextSlider_qarn3"), maker<CTextSlider_qarn3>()},
        {QStringLiteral("CFader_qarn3"), maker<CFader_qarn3>()},
        {QStringLiteral("CLabelDisplay_qarn3"), maker<CLabelDisplay_qarn3>()},
        {QStringLiteral("CHotspotLabel_qarn3"), maker<CHotspotLabel_qarn3>()},
        {QStringLiteral("StateDisplayBit_qarn3"), maker<StateDisplayBit_qarn3>()},
        {QStringLiteral("StateDisplayWidget_qarn3"), maker<StateDisplayWidget_qarn3>()},
        {QStringLiteral("CNameEditor_qarn3"), maker<CNameEditor_qarn3>()},
    };
    return m;
}

// Three comma-separated parts are read as red, green and blue, so "255,128,0" is orange; other
// text goes to QColor as a colour name such as "#ff8000".
QColor colour(const QString& text)
{
    const QStringList p = text.split(QLatin1Char(','));
    return p.size() == 3 ? QColor(p[0].toInt(), p[1].toInt(), p[2].toInt()) : QColor(text);
}

// Handles the keys that need more than one property write or a class-specific call. False means
// the key was not handled here, and buildForm then tries it as a property.
bool applySpecial(QWidget* w, const QString& key, const QString& value)
{
    if (key == QLatin1String("fg") || key == QLatin1String("bg")) {
        QPalette p = w->palette();
        const QColor c = colour(value);
        if (key == QLatin1String("fg")) {
            p.setColor(QPalette::WindowText, c);
            p.setColor(QPalette::Text, c);
            p.setColor(QPalette::ButtonText, c);
        } else {
            p.setColor(QPalette::Window, c);
            p.setColor(QPalette::Base, c);
            // What the widget fills its background with (a button: Button).
            p.setColor(w->backgroundRole(), c);
            // Without this a child widget does not fill its background from the palette, and its
            // parent shows through.
            w->setAutoFillBackground(true);
        }
        w->setPalette(p);
        return true;
    }
    if (key == QLatin1String("points")) {
        QFont f = w->font();
        f.setPointSize(value.toInt());
        w->setFont(f);
        return true;
    }
    if (key == QLatin1String("family")) {
        QFont f = w->font();
        f.setFamily(value);
        w->setFont(f);
        return true;
    }
    if (key == QLatin1String("focus")) {
        w->setFocusPolicy(value == QLatin1String("click") ? Qt::ClickFocus : Qt::NoFocus);
        return true;
    }
    if (key == QLatin1String("text"))
        return w->setProperty("text", value), true;
    if (key == QLatin1String("align")) {
        const Qt::Alignment a = value == QLatin1String("center") ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->setAlignment(a), true;
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit->setAlignment(a), true;
        // Neither a label nor a line edit: the key goes on to applyProperty and ends as an error
        // unless the class has a property of that name.
        return false;
    }
    if (auto* curve = qobject_cast<CEqCurve_qarn3*>(w); curve && key == QLatin1String("eqPixmap"))
        return curve->setPixmap(NS_Utilities::loadPixmap(value)), true;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (key == QLatin1String("maxLength"))
            return edit->setMaxLength(value.toInt()), true;
        // The value is not read, so the bare word "noFrame" is enough; it also turns off dragging
        // and dropping text.
        if (key == QLatin1String("noFrame"))
            return edit->setFrame(false), edit->setDragEnabled(false), edit->setAcceptDrops(false), true;
    }
    if (auto* label = qobject_cast<QLabel*>(w); label && key == QLatin1String("indent"))
        return label->setIndent(value.toInt()), true;
    return false;
}

// Looks the key up among the class's declared Qt properties and converts the text to the
// property's type. False, for an unknown key, a wrong number of parts or a refused write, becomes
// an error in buildForm.
bool applyProperty(QWidget* w, const QString& key, const QString& value)
{
    const QMetaObject* mo = w->metaObject();
    const int index = mo->indexOfProperty(key.toLatin1().constData());
    if (index < 0)
        return false;
    const QMetaProperty p = mo->property(index);
    if (p.metaType().id() == QMetaType::QPixmap)
        return p.write(w, QVariant::fromValue(NS_Utilities::loadPixmap(value)));
    if (p.metaType().id() == QMetaType::QColor)
        return p.write(w, QVariant::fromValue(colour(value)));
    // "4,6,30,12" becomes x 4, y 6, width 30 and height 12. The text is split here because
    // QVariant has no conversion from a string to a rectangle or a size.
    if (p.metaType().id() == QMetaType::QRect) {
        const QStringList r = value.split(QLatin1Char(','));
        return r.size() == 4 && p.write(w, QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()));
    }
    if (p.metaType().id() == QMetaType::QSize) {
        const QStringList r = value.split(QLatin1Char(','));
        return r.size() == 2 && p.write(w, QSize(r[0].toInt(), r[1].toInt()));
    }
    // Tables give enum values as numbers. Passed on as text, "2" would be looked up as the name of
    // an enum key and not be found.
    if (p.isEnumType())
        return p.write(w, value.toInt());
    // For the remaining types QMetaProperty converts the string itself, for example "12" for an
    // int property.
    return p.write(w, value);
}

} // namespace

TFormResult buildForm(QWidget* form, const QString& tableResource)
{
    TFormResult result;
    QFile file(tableResource);
    // Text mode turns CR LF into LF. Otherwise a carriage return would stay on the last column,
    // and an address of "-" would no longer compare equal.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        result.errors << QStringLiteral("no form table %1").arg(tableResource);
        return result;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Skipped lines are counted too, so the n + 1 in an error is the line's real number in the
    // table.
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Empty fields are kept, so a row without settings still needs all eight tabs.
        const QStringList c = line.split(QLatin1Char('\t'));
        if (c.size() != kColumns) {
            result.errors << QStringLiteral("line %1: %2 columns").arg(n + 1).arg(c.size());
            continue;
        }
        const Maker make = makers().value(c[kClass]);
        // An unknown name gives null. When a row is rejected, the rows that name it as parent are
        // therefore rejected as well, each with its own error.
        QWidget* parent = c[kParent] == QLatin1String("-") ? form : result.controls.value(c[kParent]);
        if (!make || !parent) {
            result.errors << QStringLiteral("line %1: class %2, parent %3").arg(n + 1).arg(c[kClass], c[kParent]);
            continue;
        }
        QWidget* w = make(parent);
        w->setObjectName(c[kName]);
        // Set before the settings are applied, so that "focus=click" can override it.
        w->setFocusPolicy(Qt::NoFocus);
        for (const QString& setting : c[kSettings].split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            // Only the first "=" separates, so "text=A=B" sets the text "A=B". Without one,
            // left(-1) returns the whole setting as the key and the value is empty.
            const int eq = int(setting.indexOf(QLatin1Char('=')));
            const QString key = setting.left(eq), value = eq < 0 ? QString() : setting.mid(eq + 1);
            if (!applySpecial(w, key, value) && !applyProperty(w, key, value))
                result.errors << QStringLiteral("%1: setting %2").arg(c[kName], setting);
        }
        // After the images: controls size themselves to their pictures.
        w->setGeometry(c[kX].toInt(), c[kY].toInt(), c[kW].toInt(), c[kH].toInt());
        if (c[kAddress] != QLatin1String("-")) {
            // The proxy is a separate base that QWidget knows nothing of, so only a dynamic_cast
            // finds it. A control without it stays in the form, unbound.
            if (auto* proxy = dynamic_cast<TMemProxy_qarn3*>(w))
                proxy->setNamedAddress(c[kAddress]);
            else
                result.errors << QStringLiteral("%1: not a bound control").arg(c[kName]);
        }
        // The hash holds plain pointers; the widgets belong to their Qt parents and go with the
        // form. If a name occurs twice, the later control takes the entry and becomes the parent
        // for the rows that follow, while the earlier widget stays in the form.
        result.controls.insert(c[kName], w);
    }
    return result;
}

} // namespace NS_Form
