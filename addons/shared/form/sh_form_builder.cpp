/*
 * Turns a tab-separated form table into live widgets under a caller's widget, collecting faults as
 * text and carrying on with the next row. Reading sorts the rows by kind and drops those with a
 * wrong column count or bad binding values; embedded tables are kept in a cache behind a mutex.
 * Building creates the controls in row order, so a parent must stand above its children, and then
 * connects the pairs and prepares the searchable popups. Notifier and popup rows travel on in the
 * result for bindNotifiers and attachPopups, which rely on the checks made here.
 */
#include "addons/shared/form/sh_form_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QMutex>
#include <QProgressBar>
#include <QStackedWidget>
#include <QWidget>

#include <functional>
#include <memory>

#include "addons/common/ac_searchable_popup.h"
#include "addons/shared/form/sh_form_rows.h"
#include "addons/shared/form/sh_panel_frame.h"
#include "platform/memapi/mem_proxy.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_shared_pixmaps.h"
#include "widgets/controls/librarylist/wdg_trans_label.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_frames.h"
#include "widgets/controls/wdg_head_amp.h"
#include "widgets/controls/wdg_hotspot_label.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_movie_label.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_pixmap_switcher.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_pulldown_menu.h"
#include "widgets/controls/wdg_radio_button.h"
#include "widgets/controls/wdg_select_button.h"
#include "widgets/controls/wdg_state_display.h"
#include "widgets/controls/wdg_state_display_bits.h"
#include "widgets/controls/wdg_text_slider.h"
#include "widgets/displays/curves/wdg_comp_curve.h"
#include "widgets/displays/curves/wdg_eq_curve.h"
#include "widgets/displays/curves/wdg_gate_curve.h"
#include "widgets/displays/curves/wdg_geq_curve.h"
#include "widgets/displays/meters/wdg_pixmap_meter.h"
#include "widgets/displays/reverb/wdg_reverb_graph.h"
#include "widgets/displays/meters/wdg_meter.h"
#include "widgets/displays/meters/wdg_threshold_meter.h"
#include "widgets/displays/visualeq/wdg_veq_graph.h"
#include "widgets/displays/wdg_bound_display.h"

namespace NS_Form {

namespace {

using Maker = std::function<QWidget*(QWidget*)>;

// Wraps the constructor of one widget class. W must derive from QWidget and be constructible from
// a parent pointer alone; the parent then owns the new widget.
template <class W> Maker maker()
{
    return [](QWidget* parent) -> QWidget* { return new W(parent); };
}

// The classes a control row may name. A class that is not entered here yields an empty Maker, and
// buildControl then puts a marked frame in its place.
const QHash<QString, Maker>& makers()
{
    static const QHash<QString, Maker> m = {
        {QStringLiteral("QWidget"), maker<QWidget>()},
        {QStringLiteral("QFrame"), maker<QFrame>()},
        {QStringLiteral("QStackedWidget"), maker<QStackedWidget>()},
        {QStringLiteral("QProgressBar"), maker<QProgressBar>()},
        {QStringLiteral("CPixmapSwitcher_qarn3"), maker<CPixmapSwitcher_qarn3>()},
        {QStringLiteral("QLabel"), maker<QLabel>()},
        {QStringLiteral("CPanelFrame_qarn3"), maker<CPanelFrame_qarn3>()},
        {QStringLiteral("COnOffButton_qarn3"), maker<COnOffButton_qarn3>()},
        {QStringLiteral("CPopup_qarn3"), maker<CPopup_qarn3>()},
        {QStringLiteral("CSelectButton_qarn3"), maker<CSelectButton_qarn3>()},
        {QStringLiteral("CEqCurve_qarn3"), maker<CEqCurve_qarn3>()},
        {QStringLiteral("CGateCurve_qarn3"), maker<CGateCurve_qarn3>()},
        {QStringLiteral("CCompCurve_qarn3"), maker<CCompCurve_qarn3>()},
        {QStringLiteral("CGEQCurve_qarn3"), maker<CGEQCurve_qarn3>()},
        {QStringLiteral("CReverbGraph_qarn3"), maker<CReverbGraph_qarn3>()},
        {QStringLiteral("CPixmapMeter_qarn3"), maker<CPixmapMeter_qarn3>()},
        {QStringLiteral("CAnimMenu_qarn3"), maker<CAnimMenu_qarn3>()},
        {QStringLiteral("CPullDownMenu_qarn3"), maker<CPullDownMenu_qarn3>()},
        {QStringLiteral("CMeter_qarn3"), maker<CMeter_qarn3>()},
        {QStringLiteral("CThresholdMeter_qarn3"), maker<CThresholdMeter_qarn3>()},
        {QStringLiteral("CVEQGraph_qarn3"), maker<CVEQGraph_qarn3>()},
        {QStringLiteral("CMovieWidget_qarn3"), maker<CMovieWidget_qarn3>()},
        {QStringLiteral("CRadioButton_qarn3"), maker<CRadioButton_qarn3>()},
        {QStringLiteral("CCompositeAux_qarn3"), maker<CCompositeAux_qarn3>()},
        {QStringLiteral("CDial_qarn3"), maker<CDial_qarn3>()},
        {QStringLiteral("CHADial_qarn3"), maker<CHADial_qarn3>()},
        {QStringLiteral("CTextSlider_qarn3"), maker<CTextSlider_qarn3>()},
        {QStringLiteral("CFader_qarn3"), maker<CFader_qarn3>()},
        {QStringLiteral("CLabelDisplay_qarn3"), maker<CLabelDisplay_qarn3>()},
        {QStringLiteral("CHotspotLabel_qarn3"), maker<CHotspotLabel_qarn3>()},
        {QStringLiteral("CTransLabel_qarn3"), maker<CTransLabel_qarn3>()},
        {QStringLiteral("StateDisplayBit_qarn3"), maker<StateDisplayBit_qarn3>()},
        {QStringLiteral("StateDisplayWidget_qarn3"), maker<StateDisplayWidget_qarn3>()},
        {QStringLiteral("CNameEditor_qarn3"), maker<CNameEditor_qarn3>()},
        {QStringLiteral("CFrame_qarn3"), maker<CFrame_qarn3>()},
        {QStringLiteral("CGrid_qarn3"), maker<CGrid_qarn3>()},
        // The toolkit's own controls of the dialog forms.
        {QStringLiteral("QPushButton"), maker<QPushButton>()},
        {QStringLiteral("QRadioButton"), maker<QRadioButton>()},
        {QStringLiteral("QCheckBox"), maker<QCheckBox>()},
        {QStringLiteral("QComboBox"), maker<QComboBox>()},
        {QStringLiteral("QGroupBox"), maker<QGroupBox>()},
        {QStringLiteral("QLineEdit"), maker<QLineEdit>()},
        {QStringLiteral("QTreeWidget"), maker<QTreeWidget>()},
    };
    return m;
}

// ---- reading ----

struct TRowKind {
    // The row's first column, "@" included, compared exactly and with regard to case.
    const char* name;
    // The exact number of columns, counting the kind itself.
    int columns;
    // The list of TForm that takes the row. Four kinds share popups, so their rows stay in file
    // order among each other.
    QList<TFormRow> TForm::*rows;
};

// "@class" is not listed, because parseForm uses those rows up itself and they never reach the
// form.
const TRowKind kRowKinds[] = {
    {"@pair", kPairColumns, &TForm::pairs},        {"@notify", kNotifyColumns, &TForm::notifiers},
    {"@confirm", kConfirmColumns, &TForm::popups}, {"@range", kRangeColumns, &TForm::popups},
    {"@groups", kGroupsColumns, &TForm::popups},   {"@search", kSearchColumns, &TForm::popups},
};

// True only if the whole text is an int: empty text, "12a" and values beyond the range of int all
// fail.
bool isNumber(const QString& text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

// What is wrong with the values of a binding row (its columns are counted).
QString bindingRowFault(const QStringList& c)
{
    // An empty answer means the row is accepted. What bindNotifiers and attachPopups dereference
    // or convert without a test must be refused here.
    const QString& kind = c[0];
    if (kind == QLatin1String("@pair"))
        return c[kPairDirection] == QLatin1String("both") || c[kPairDirection] == QLatin1String("show") ||
                       c[kPairDirection] == QLatin1String("noUnit")
                   ? QString()
                   : QStringLiteral("direction %1").arg(c[kPairDirection]);
    if (kind == QLatin1String("@notify")) {
        const std::optional<TInstances> instances = instancesOf(c[kNotifyInstances]);
        if (!instances)
            return QStringLiteral("instances %1").arg(c[kNotifyInstances]);
        const std::optional<int> at = atOf(c[kNotifyAt]);
        // "#" takes the at value from the running instance, so it has no meaning without a range
        // of instances.
        if (!at || (*at == kAtInstance && !instances->perInstance))
            return QStringLiteral("at %1").arg(c[kNotifyAt]);
        // With a range, either the address or the at value has to vary. Otherwise "0-7" would
        // create eight notifiers for one and the same parameter.
        if (instances->perInstance && c[kNotifyAt] != QLatin1String("#") &&
            !c[kNotifyAddress].contains(QLatin1String("%02"), Qt::CaseInsensitive))
            return QStringLiteral("instances without an instance in the address or at");
        return isSlot(c[kNotifySlot]) ? QString() : QStringLiteral("slot %1").arg(c[kNotifySlot]);
    }
    if (kind == QLatin1String("@confirm"))
        return confirmKindOf(c[kConfirmKind]) ? QString() : QStringLiteral("confirmation %1").arg(c[kConfirmKind]);
    // The kinds from here on have a models column, where 0 stands for an unknown name.
    if (!modelsOf(c[kPopupModels]))
        return QStringLiteral("models %1").arg(c[kPopupModels]);
    if (kind == QLatin1String("@range"))
        return isNumber(c[kRangeFirst]) && isNumber(c[kRangeLast]) ? QString() : QStringLiteral("range");
    if (kind == QLatin1String("@search")) {
        if (!patchElementOf(c[kSearchElement]))
            return QStringLiteral("element %1").arg(c[kSearchElement]);
        for (int n : {int(kSearchColumnCount), int(kSearchRows), int(kSearchStartRow), int(kSearchOffset)})
            if (!isNumber(c[n]))
                return QStringLiteral("number %1").arg(c[n]);
    }
    // A @groups row ends here once its models are known; its override text is passed on to the
    // popup unchecked.
    return QString();
}

// ---- building ----

QColor colour(const QString& text)
{
    // Three parts are read as red, green and blue, so "255,128,0" is an orange. Anything else goes
    // to QColor as a name or "#rrggbb", and an unknown name gives an invalid colour.
    const QStringList p = text.split(QLatin1Char(','));
    return p.size() == 3 ? QColor(p[0].toInt(), p[1].toInt(), p[2].toInt()) : QColor(text);
}

// An enum or flag property's value from its key or "+"-joined keys.
std::optional<int> enumValue(const QMetaEnum& e, const QString& text)
{
    // A plain number is taken as it stands, without asking whether the enum has such a value.
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok)
        return n;
    // Keys are joined by "+" in the table because "|" already separates the settings of a row. Qt
    // expects "|", so "AlignRight+AlignTop" becomes "AlignRight|AlignTop", which gives 0x22.
    QByteArray keys = text.toLatin1();
    keys.replace('+', '|');
    // Only flag types accept several keys; for a plain enum the joined text matches no key and the
    // result is nullopt.
    const int v = e.isFlag() ? e.keysToValue(keys.constData(), &ok) : e.keyToValue(keys.constData(), &ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Serves both "bg" (filled) and "paletteBg" (not filled). Window and Base are set in either case,
// since text fields and lists paint on Base while most other widgets use Window.
void setBackgroundColour(QWidget* w, const QColor& c, bool filled)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    if (filled) {
        // What the widget fills its background with (a button: Button).
        p.setColor(w->backgroundRole(), c);
        // Without this flag Qt does not fill the widget before it paints, and the colour would
        // stay in the palette unseen unless the widget draws with it.
        w->setAutoFillBackground(true);
    } else {
        // A popup without an image is drawn as a plain button.
        p.setColor(QPalette::Button, c);
    }
    w->setPalette(p);
}

// Handles the keys that are shorthand or need more than a property write. False means the key is
// not known here or its value does not fit; buildControl then tries applyProperty before it
// reports an error.
bool applySpecial(QWidget* w, const QString& key, const QString& value)
{
    if (key == QLatin1String("fg")) {
        QPalette p = w->palette();
        const QColor c = colour(value);
        // Labels, text fields and buttons draw their text with different palette roles, so all
        // three are set and "fg" works on each of them.
        p.setColor(QPalette::WindowText, c);
        p.setColor(QPalette::Text, c);
        p.setColor(QPalette::ButtonText, c);
        w->setPalette(p);
        return true;
    }
    if (key == QLatin1String("bg") || key == QLatin1String("paletteBg")) {
        setBackgroundColour(w, colour(value), key == QLatin1String("bg"));
        return true;
    }
    if (key == QLatin1String("bgImage")) {
        const QPixmap image = NS_Utilities::loadPixmap(value);
        // A picture that did not load leaves the background as it was, and the setting still
        // counts as applied.
        if (!image.isNull()) {
            QPalette p = w->palette();
            p.setBrush(QPalette::Window, image);
            w->setPalette(p);
            w->setAutoFillBackground(true);
        }
        return true;
    }
    if (key == QLatin1String("paletteBgImage"))
        return setPaletteBackgroundPixmap(w, NS_Utilities::loadPixmap(value)), true;
    if (key == QLatin1String("points")) {
        // The font settings all start from the widget's current font, so points, bold and family
        // add up in whatever order they appear.
        QFont f = w->font();
        f.setPointSize(value.toInt());
        w->setFont(f);
        return true;
    }
    // The value is not looked at: the bare key "bold" is enough.
    if (key == QLatin1String("bold")) {
        QFont f = w->font();
        f.setBold(true);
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
        // Overrides the Qt::NoFocus that buildControl gives each control before its settings.
        static const QHash<QString, Qt::FocusPolicy> policies = {{QStringLiteral("click"), Qt::ClickFocus},
                                                                 {QStringLiteral("strong"), Qt::StrongFocus},
                                                                 {QStringLiteral("none"), Qt::NoFocus}};
        const auto p = policies.constFind(value);
        // The comma expression turns a void call into true, and the test before it keeps an
        // unknown policy from being dereferenced. The cursor and sizePolicy keys use the same
        // pattern.
        return p != policies.cend() && (w->setFocusPolicy(*p), true);
    }
    // A table row cannot hold a real line break, because the file is split at each one; hence the
    // escape. A widget that declares no text property keeps the value as a dynamic one.
    if (key == QLatin1String("text")) // a backslash and n break the line
        return w->setProperty("text", QString(value).replace(QLatin1String("\\n"), QLatin1String("\n"))), true;
    if (key == QLatin1String("align")) {
        // "left" and "center" include vertical centring. Key names set just what they say, so
        // "AlignRight" alone carries no vertical flag.
        Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter;
        if (value == QLatin1String("center"))
            a = Qt::AlignCenter;
        else if (value != QLatin1String("left")) {
            const std::optional<int> keys = enumValue(QMetaEnum::fromType<Qt::Alignment>(), value);
            if (!keys)
                return false;
            a = Qt::Alignment(*keys);
        }
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->setAlignment(a), true;
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit->setAlignment(a), true;
        // Other classes do not take "align", so buildControl reports the setting.
        return false;
    }
    if (key == QLatin1String("cursor")) {
        const std::optional<int> shape = enumValue(QMetaEnum::fromType<Qt::CursorShape>(), value);
        return shape && (w->setCursor(QCursor(Qt::CursorShape(*shape))), true);
    }
    if (key == QLatin1String("sizePolicy")) {
        // Horizontal policy first, then vertical, as in "Expanding/Fixed". Both parts must be
        // there and known, or the widget keeps its policy.
        const QStringList both = value.split(QLatin1Char('/'));
        const QMetaEnum e = QMetaEnum::fromType<QSizePolicy::Policy>();
        const std::optional<int> h = both.size() == 2 ? enumValue(e, both[0]) : std::nullopt;
        const std::optional<int> v = both.size() == 2 ? enumValue(e, both[1]) : std::nullopt;
        return h && v && (w->setSizePolicy(QSizePolicy::Policy(*h), QSizePolicy::Policy(*v)), true);
    }
    // The class is tested along with the key, so "eqPixmap" on any other control goes on to the
    // general property lookup.
    if (auto* curve = qobject_cast<CEqCurve_qarn3*>(w); curve && key == QLatin1String("eqPixmap")) {
        // The picture's name stays beside it, as for the other pictures.
        curve->setProperty("eqPixmapName", value);
        return curve->setPixmap(NS_Utilities::loadPixmap(value)), true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (key == QLatin1String("maxLength"))
            return edit->setMaxLength(value.toInt()), true;
        // Besides the frame this turns off dragging text out of the field and dropping text into
        // it.
        if (key == QLatin1String("noFrame"))
            return edit->setFrame(false), edit->setDragEnabled(false), edit->setAcceptDrops(false), true;
    }
    // The proxy is looked for at run time with dynamic_cast; a control without that base gives
    // null and the key falls through.
    if (auto* proxy = dynamic_cast<TMemProxy_qarn3*>(w); proxy && key == QLatin1String("numDefaultKind"))
        return proxy->setNumDefaultKind(value.toInt()), true;
    if (auto* label = qobject_cast<QLabel*>(w); label && key == QLatin1String("indent"))
        return label->setIndent(value.toInt()), true;
    return false;
}

// Writes a property the widget's class declares, converting the text to its type. Undeclared names
// are refused instead of becoming dynamic properties, so a misspelt key ends up in the errors.
bool applyProperty(QWidget* w, const QString& key, const QString& value)
{
    const QMetaObject* mo = w->metaObject();
    const int index = mo->indexOfProperty(key.toLatin1().constData());
    if (index < 0)
        return false;
    const QMetaProperty p = mo->property(index);
    if (p.metaType().id() == QMetaType::QPixmap) {
        // The picture's name stays beside it ("pixmapName"), for the review tools.
        w->setProperty((key + QLatin1String("Name")).toLatin1().constData(), value);
        // The property takes a QPixmap and a string does not convert to one, so the picture has to
        // be loaded first.
        return p.write(w, QVariant::fromValue(NS_Utilities::loadPixmap(value)));
    }
    if (p.metaType().id() == QMetaType::QColor)
        return p.write(w, QVariant::fromValue(colour(value)));
    if (p.metaType().id() == QMetaType::QRect) {
        const QStringList r = value.split(QLatin1Char(','));
        // x, y, width and height. With any other number of parts nothing is written and the
        // setting is reported.
        return r.size() == 4 && p.write(w, QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()));
    }
    if (p.metaType().id() == QMetaType::QSize) {
        const QStringList r = value.split(QLatin1Char(','));
        return r.size() == 2 && p.write(w, QSize(r[0].toInt(), r[1].toInt()));
    }
    if (p.isEnumType()) {
        const std::optional<int> v = enumValue(p.enumerator(), value);
        return v && p.write(w, *v);
    }
    // The remaining types rely on QVariant's conversion from text, such as "true" to bool or "12"
    // to int. If the text does not convert, write returns false.
    return p.write(w, value);
}

// Makes one control from its row and never returns null. Even an unknown class gives a widget, so
// the rows of its children still find their parent.
QWidget* buildControl(QWidget* parent, const QStringList& c, QStringList& errors)
{
    // For a class that is not in the table value() returns an empty function, which tests as
    // false.
    const Maker make = makers().value(c[kClass]);
    QWidget* w = make ? make(parent) : new QFrame(parent);
    w->setObjectName(c[kName]);
    // A stacked widget's children are its pages, in form order.
    if (auto* stack = qobject_cast<QStackedWidget*>(parent))
        stack->addWidget(w);
    // Controls take no focus unless the row asks for it. This must come before the settings, or it
    // would undo a "focus" among them.
    w->setFocusPolicy(Qt::NoFocus);
    if (!make) {
        // The frame that stands in for a class the builder does not know is
        // marked, so that the window shot fails on it too.
        w->setProperty("unknownClass", c[kClass]);
        errors << QStringLiteral("%1: class %2").arg(c[kName], c[kClass]);
        return w;
    }
    // Settings apply from left to right and a later one wins. The defaults of a @class row stand
    // first, so the row's own settings override them.
    for (const QString& setting : c[kSettings].split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // Split at the first "=": "points=12" gives the key "points" and the value "12". A bare
        // key such as "bold" has no "=", so left(-1) returns all of it and the value is empty.
        const int eq = int(setting.indexOf(QLatin1Char('=')));
        const QString key = setting.left(eq), value = eq < 0 ? QString() : setting.mid(eq + 1);
        // The special keys are tried first, so they take precedence over a declared property of
        // the same name, such as "text".
        if (!applySpecial(w, key, value) && !applyProperty(w, key, value))
            errors << QStringLiteral("%1: setting %2").arg(c[kName], setting);
    }
    // After the images: controls size themselves to their pictures.
    w->setGeometry(c[kX].toInt(), c[kY].toInt(), c[kW].toInt(), c[kH].toInt());
    // "-" marks a control without a parameter. An address on a widget that is no proxy is
    // reported, but the widget itself stays in the form.
    if (c[kAddress] != QLatin1String("-")) {
        if (auto* proxy = dynamic_cast<TMemProxy_qarn3*>(w))
            proxy->setNamedAddress(c[kAddress]);
        else
            errors << QStringLiteral("%1: not a bound control").arg(c[kName]);
    }
    return w;
}

// Connects a control with the display that shows its value. The classes are known only by name, so
// the connections are made from signatures at run time.
void connectPair(const TFormResult& r, const QStringList& c, QStringList& errors)
{
    QWidget* control = r.controls.value(c[kPairControl]);
    QWidget* display = r.controls.value(c[kPairDisplay]);
    // A null widget counts as lacking the method, so one test covers both an unknown name in the
    // pair row and a class that does not fit.
    const auto has = [](QWidget* w, const char* signature, bool signal) {
        const QByteArray normal = QMetaObject::normalizedSignature(signature);
        return w && (signal ? w->metaObject()->indexOfSignal(normal) : w->metaObject()->indexOfSlot(normal)) >= 0;
    };
    // Only "both" also connects the display back to the control. "show" and "noUnit" run one way
    // and differ in the slot that takes the text.
    const bool back = c[kPairDirection] == QLatin1String("both");
    const bool noUnit = c[kPairDirection] == QLatin1String("noUnit");
    const char* shows = noUnit ? "setTextNoUnit(QString)" : "setText(QString)";
    // All ends are checked before the first connect, so a pair is connected completely or not at
    // all, and a fault reaches the errors instead of being just a warning at run time.
    if (!has(control, "textualValueChange(QString)", true) || !has(display, shows, false) ||
        (back && (!has(display, "valueChanged(double)", true) || !has(control, "acceptNum(double)", false)))) {
        errors << QStringLiteral("pair %1, %2").arg(c[kPairControl], c[kPairDisplay]);
        return;
    }
    if (noUnit)
        QObject::connect(control, SIGNAL(textualValueChange(QString)), display, SLOT(setTextNoUnit(QString)));
    else
        QObject::connect(control, SIGNAL(textualValueChange(QString)), display, SLOT(setText(QString)));
    // The way back carries a number, not the displayed text, so the control does not have to parse
    // a unit.
    if (back)
        QObject::connect(display, SIGNAL(valueChanged(double)), control, SLOT(acceptNum(double)));
}

// The popup of a popup row, and its searchable popup where the row needs one.
void preparePopup(QWidget* form, TFormResult& r, const QStringList& c)
{
    // An unknown name gives null and a control of another class fails the cast, so both are
    // reported as no such popup.
    auto* popup = qobject_cast<CPopup_qarn3*>(r.controls.value(c[kPopup]));
    if (!popup) {
        r.errors << QStringLiteral("%1 %2: no such popup").arg(c[0], c[kPopup]);
        return;
    }
    const std::optional<ConfirmKind> confirm =
        c[0] == QLatin1String("@confirm") ? confirmKindOf(c[kConfirmKind]) : std::nullopt;
    // Search rows need a searchable popup, and so do all confirmations except InPatch.
    const bool searching = c[0] == QLatin1String("@search") || (confirm && searches(*confirm));
    // Several rows may name the same popup. The first one that needs a search creates it and the
    // others share it.
    if (searching && !r.searches.contains(c[kPopup])) {
        auto* search = new CSearchablePopup(form);
        search->setPopup(popup, false);
        r.searches.insert(c[kPopup], search);
    }
}

// Reads a whole table into rows sorted by kind. A file that cannot be opened gives a form with one
// error and no rows; a faulty row is reported and dropped, and reading goes on.
TForm parseForm(const QString& resource)
{
    TForm form;
    form.resource = resource;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        form.errors << QStringLiteral("no form table %1").arg(resource);
        return form;
    }
    // Filled while reading, so a @class row affects only the controls below it, and a second one
    // for the same class replaces the first from there on.
    QHash<QString, QString> classSettings;
    // Text mode has already turned CR LF into a plain line feed, so no carriage return is left in
    // the last column.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        // "#" starts a comment only as the very first character; further along it is ordinary
        // text, as in a colour or the at column.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Rows are counted from one, as editors do, blank and comment rows included. The split
        // keeps empty columns, so a row with empty settings still has its full count.
        TFormRow row {n + 1, line.split(QLatin1Char('\t'))};
        const QString& kind = row.columns[0];
        const auto fault = [&](const QString& what) {
            form.errors << QStringLiteral("line %1: %2").arg(row.line).arg(what);
        };
        // A row that does not begin with "@" describes a control.
        if (!kind.startsWith(QLatin1Char('@'))) {
            if (row.columns.size() != kControlColumns) {
                fault(QStringLiteral("%1 columns").arg(row.columns.size()));
                continue;
            }
            const QString defaults = classSettings.value(row.columns[kClass]);
            // Defaults go in front so that the row's own settings are applied later and win:
            // "points=10" from the class and "points=12" from the row give "points=10|points=12",
            // and 12 remains.
            if (!defaults.isEmpty())
                row.columns[kSettings] =
                    row.columns[kSettings].isEmpty() ? defaults : defaults + QLatin1Char('|') + row.columns[kSettings];
            form.controls << row;
            continue;
        }
        if (kind == QLatin1String("@class")) {
            if (row.columns.size() != kClassColumns)
                fault(QStringLiteral("%1 columns").arg(row.columns.size()));
            else
                classSettings.insert(row.columns[kClassName], row.columns[kClassSettings]);
            continue;
        }
        const TRowKind* k = std::find_if(std::begin(kRowKinds), std::end(kRowKinds),
                                         [&](const TRowKind& r) { return kind == QLatin1String(r.name); });
        if (k == std::end(kRowKinds)) {
            fault(QStringLiteral("row kind %1").arg(kind));
            continue;
        }
        if (row.columns.size() != k->columns) {
            fault(QStringLiteral("%1 columns").arg(row.columns.size()));
            continue;
        }
        // The column count was settled just above, so bindingRowFault may index the columns of
        // this kind freely.
        if (const QString why = bindingRowFault(row.columns); !why.isEmpty()) {
            fault(why);
            continue;
        }
        (form.*(k->rows)) << row;
    }
    return form;
}

// The image files the control rows name (their settings' values).
QStringList imagesOf(const TForm& form)
{
    // The class defaults are already merged into the settings at this point, so their pictures are
    // found too.
    QStringList images;
    for (const TFormRow& row : form.controls)
        for (const QString& setting : row.columns[kSettings].split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            // Everything after the first "="; a bare key gives empty text. A value counts as a
            // picture by its ending, whatever its key is.
            const QString value = setting.section(QLatin1Char('='), 1);
            if (value.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
                images << value;
        }
    return images;
}

// A form file as read, with the images its controls name.
struct TReadForm {
    TForm form;
    QStringList images;
};

// An embedded form never changes while the process runs: it is read once,
// however many strips or rows are built from it (a window of 16 strips
// read and split its form 16 times). Files on disk are read afresh.
TReadForm readOnce(const QString& resource)
{
    // A leading ":" marks a path into Qt's embedded resources.
    if (!resource.startsWith(QLatin1Char(':'))) {
        TReadForm read {parseForm(resource), {}};
        read.images = imagesOf(read.form);
        return read;
    }
    static QMutex lock;
    static QHash<QString, TReadForm> known;
    // Held during the parse as well, so two threads asking for the same form do not both read it.
    // A form with errors is kept too and returns the same errors each time.
    const QMutexLocker locked(&lock);
    auto it = known.find(resource);
    if (it == known.end()) {
        TReadForm read {parseForm(resource), {}};
        read.images = imagesOf(read.form);
        it = known.insert(resource, read);
    }
    // Returned as a copy made under the lock, since a later insert may move the entries of the
    // hash. Qt's containers share their data, so the copy is cheap.
    return *it;
}

} // namespace

// Gives the rows without building any widget; the form's errors field tells whether reading went
// well.
TForm readForm(const QString& resource) { return readOnce(resource).form; }

// Uses the same cache as readForm, so asking for the images of an embedded form and then building
// it parses the table once.
QStringList formImages(const QString& resource) { return readOnce(resource).images; }

// Builds the table's controls under the given widget and returns them by name, together with the
// rows and all errors, those of reading first. A fault does not stop it, so the caller has to look
// at the errors.
TFormResult buildForm(QWidget* form, const QString& tableResource)
{
    TFormResult result;
    const TReadForm read = readOnce(tableResource);
    result.form = read.form;
    result.errors = result.form.errors;
    // The form's images decoded side by side before its controls take them.
    NS_Utilities::preloadPixmaps(read.images);
    for (const TFormRow& row : std::as_const(result.form.controls)) {
        const QStringList& c = row.columns;
        // "-" places the control directly on the form. Any other name must belong to a control
        // already built.
        QWidget* parent = c[kParent] == QLatin1String("-") ? form : result.controls.value(c[kParent]);
        // A control without its parent is left out, and rows naming it as their parent are then
        // reported in turn.
        if (!parent) {
            result.errors << QStringLiteral("line %1: parent %2").arg(row.line).arg(c[kParent]);
            continue;
        }
        result.controls.insert(c[kName], buildControl(parent, c, result.errors));
    }
    // Pairs and popups wait until all controls exist, so their rows may stand anywhere in the
    // table.
    for (const TFormRow& row : std::as_const(result.form.pairs))
        connectPair(result, row.columns, result.errors);
    for (const TFormRow& row : std::as_const(result.form.popups))
        preparePopup(form, result, row.columns);
    return result;
}

// Builds the form on a throwaway widget and returns just the error texts, which outlast the
// widgets. It makes real widgets, so a QApplication must exist. Slots of @notify rows are checked
// only for their form, as there is no receiver here; bindNotifiers looks them up.
QStringList checkForm(const QString& path)
{
    const auto scratch = std::make_unique<QWidget>();
    return buildForm(scratch.get(), path).errors;
}

} // namespace NS_Form
