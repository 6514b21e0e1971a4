/*
 * Turns a tab-separated form table into a tree of widgets. Rows are parsed by readTable, build
 * creates and styles a widget for each, applyTexts fills in texts and parameter addresses, and
 * connectPairs links controls with their value displays. The link between these steps is the hash
 * from row name to widget that build returns, so build has to run before the last two. Settings
 * travel as plain strings such as "table 5" and are interpreted by prefix, which means a misspelt
 * setting is ignored without an error.
 */
#include "addons/selectedChannel/form/sc_form_builder.h"

#include "utilities/utl_helpers.h"
#include "widgets/controls/librarylist/wdg_trans_label.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_head_amp.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_state_display.h"
#include "widgets/displays/curves/wdg_comp_curve.h"
#include "widgets/displays/curves/wdg_eq_curve.h"
#include "widgets/displays/curves/wdg_gate_curve.h"
#include "widgets/displays/meters/wdg_meter.h"

#include <QFile>
#include <QMetaEnum>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// The default look of a QLabel row; the setting "no colours set" keeps a label from getting it.
const QColor kCaptionText(69, 176, 176);
const QColor kCaptionBackground(32, 33, 43);

// Reads the three numbers that follow the words in what. From "text colour RGB 255, 255, 0 on RGB
// 0, 0, 0", the word "on" yields black. When the words are absent the result is an invalid QColor,
// which setColours takes as "leave this colour alone", so a text colour may be given without a
// background.
QColor rgbOf(const QString& setting, const char* what)
{
    // The words go into the pattern unescaped, so they must not contain regular expression
    // characters. The separators must be a comma and one space.
    const QRegularExpression re(QString::fromLatin1(what) + QStringLiteral(" RGB (\\d+), (\\d+), (\\d+)"));
    const QRegularExpressionMatch m = re.match(setting);
    if (!m.hasMatch())
        return QColor();
    return QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// The quoted text of a setting such as: button text "slot".
QString quoted(const QString& setting)
{
    // Takes the text from the first quote to the last, so quotes inside it survive. For button
    // text "slot" the quotes are at 12 and 17, and mid(13, 4) gives slot. With a single quote a
    // equals b, and the result is empty.
    const int a = setting.indexOf(QLatin1Char('"'));
    const int b = setting.lastIndexOf(QLatin1Char('"'));
    return a >= 0 && b > a ? setting.mid(a + 1, b - a - 1) : QString();
}

void setBackground(QWidget* w, const QPixmap& pixmap)
{
    // A null pixmap must not reach the palette, where it would replace the present background.
    if (pixmap.isNull())
        return;
    QPalette p = w->palette();
    p.setBrush(QPalette::Window, pixmap);
    w->setPalette(p);
    // A child widget does not paint its Window brush by itself; without this the pixmap would stay
    // invisible.
    w->setAutoFillBackground(true);
}

void setColours(QWidget* w, const QColor& text, const QColor& background)
{
    // Starts from the widget's current palette, so a call with one valid colour keeps what an
    // earlier call set for the other.
    QPalette p = w->palette();
    // Labels, buttons and line edits take their text colour from different palette roles, so the
    // three are set together and the caller need not know the kind of widget.
    if (text.isValid()) {
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::ButtonText, text);
        p.setColor(QPalette::Text, text);
    }
    if (background.isValid()) {
        p.setColor(QPalette::Window, background);
        p.setColor(QPalette::Base, background);
        // A popup without an image is drawn as a plain button.
        p.setColor(QPalette::Button, background);
    }
    w->setPalette(p);
}

} // namespace

// Splits the settings column at semicolons that stand outside double quotes, so table 5; text
// "a;b" gives two settings. The quotes stay in the parts because quoted() needs them later. Empty
// parts are dropped, and an unclosed quote makes the rest of the column one setting.
QStringList CFormBuilder_qarn3::splitSettings(const QString& text)
{
    QStringList out;
    QString part;
    bool inQuote = false;
    for (QChar ch : text) {
        if (ch == QLatin1Char('"'))
            inQuote = !inQuote;
        if (ch == QLatin1Char(';') && !inQuote) {
            if (!part.trimmed().isEmpty())
                out << part.trimmed();
            part.clear();
            continue;
        }
        part += ch;
    }
    if (!part.trimmed().isEmpty())
        out << part.trimmed();
    return out;
}

// Returns the rows in file order, which build relies on for parents. A file that cannot be opened
// gives an empty list, and comment lines, empty lines and lines with too few fields are skipped
// silently.
QList<TFormRow_qarn3> CFormBuilder_qarn3::readTable(const QString& resource)
{
    QList<TFormRow_qarn3> rows;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream in(&file);
    const QRegularExpression quotedName(QStringLiteral("\"([^\"]+)\""));
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        // Splitting keeps empty fields, so a row without an address still counts 11 fields as long
        // as its tabs are there. A row whose trailing tabs were stripped is lost.
        if (f.size() < 11)
            continue;
        TFormRow_qarn3 r;
        // Text that is not a number becomes 0 here and in the geometry fields below.
        r.order = f[0].toInt();
        r.name = f[1];
        r.className = f[2];
        r.parent = f[3];
        r.x = f[4].toInt();
        r.y = f[5].toInt();
        r.w = f[6].toInt();
        r.h = f[7].toInt();
        // Each quoted name in the column is one image, in the order written. That order matters:
        // applySettings takes the first as the main image and, for faders, meters and gate curves,
        // the second as the additional one.
        for (const QRegularExpressionMatch& m : quotedName.globalMatch(f[8]))
            r.images << m.captured(1);
        if (f[8].contains(QLatin1String("(label pixmap)")))
            r.imageRole = QStringLiteral("label pixmap");
        else if (f[8].contains(QLatin1String("(background)")))
            r.imageRole = QStringLiteral("background");
        r.settings = splitSettings(f[9]);
        r.address = f[10];
        rows << r;
    }
    return rows;
}

// Must be kept in step with create(). A class added there but not here is built properly yet
// marked as unknown; a class added here but not there becomes a plain QFrame without the mark.
bool CFormBuilder_qarn3::classAvailable(const QString& c)
{
    static const QStringList available {
        QStringLiteral("QFrame"),
        QStringLiteral("QLabel"),
        QStringLiteral("COnOffButton_qarn3"),
        QStringLiteral("CPopup_qarn3"),
        QStringLiteral("CDial_qarn3"),
        QStringLiteral("CLabelDisplay_qarn3"),
        QStringLiteral("StateDisplayWidget_qarn3"),
        QStringLiteral("CNameEditor_qarn3"),
        QStringLiteral("CFader_qarn3"),
        QStringLiteral("CHADial_qarn3"),
        QStringLiteral("CTransLabel_qarn3"),
        QStringLiteral("CMeter_qarn3"),
        QStringLiteral("CEqCurve_qarn3"),
        QStringLiteral("CGateCurve_qarn3"),
        QStringLiteral("CCompCurve_qarn3"),
    };
    return available.contains(c);
}

// Chooses the widget by exact class name, and a name that matches no branch ends as a QFrame,
// which is also how real QFrame rows are made. The parent passed in owns the new widget in the
// usual Qt way.
QWidget* CFormBuilder_qarn3::create(const TFormRow_qarn3& row, QWidget* parent)
{
    const QByteArray name = row.name.toLatin1();
    const QString& c = row.className;
    QWidget* w = nullptr;
    if (c == QLatin1String("COnOffButton_qarn3"))
        w = new COnOffButton_qarn3(parent, name.constData());
    else if (c == QLatin1String("CPopup_qarn3"))
        w = new CPopup_qarn3(parent, name.constData());
    else if (c == QLatin1String("CHADial_qarn3"))
        w = new CHADial_qarn3(parent, name.constData());
    else if (c == QLatin1String("CDial_qarn3"))
        w = new CDial_qarn3(parent, name.constData());
    else if (c == QLatin1String("CLabelDisplay_qarn3"))
        w = new CLabelDisplay_qarn3(parent, name.constData());
    else if (c == QLatin1String("StateDisplayWidget_qarn3"))
        w = new StateDisplayWidget_qarn3(parent, name.constData());
    else if (c == QLatin1String("CNameEditor_qarn3"))
        w = new CNameEditor_qarn3(parent, name.constData());
    else if (c == QLatin1String("CFader_qarn3"))
        w = new CFader_qarn3(parent, name.constData());
    else if (c == QLatin1String("CTransLabel_qarn3"))
        w = new CTransLabel_qarn3(parent, name.constData());
    else if (c == QLatin1String("QLabel"))
        w = new QLabel(parent);
    else if (c == QLatin1String("CMeter_qarn3"))
        w = new CMeter_qarn3(parent, name.constData());
    else if (c == QLatin1String("CEqCurve_qarn3"))
        w = new CEqCurve_qarn3(parent, name.constData());
    else if (c == QLatin1String("CGateCurve_qarn3"))
        w = new CGateCurve_qarn3(parent, name.constData());
    else if (c == QLatin1String("CCompCurve_qarn3"))
        w = new CCompCurve_qarn3(parent, name.constData());
    else
        w = new QFrame(parent);
    // QLabel and QFrame take no name in their constructors, so the object name is set here for the
    // whole chain.
    w->setObjectName(row.name);
    // A class the widget library does not know is a fault of the table: the
    // frame that stands in for it is marked, and the window shot fails on it.
    if (!classAvailable(c))
        w->setProperty("unknownClass", c);
    return w;
}

// Creates the widgets in row order and returns them by name. With a repeated name the later widget
// replaces the earlier one in the hash, while the earlier one stays on the form and can no longer
// be reached by name.
QHash<QString, QWidget*> CFormBuilder_qarn3::build(QWidget* form, const QList<TFormRow_qarn3>& rows)
{
    QHash<QString, QWidget*> controls;
    for (const TFormRow_qarn3& row : rows) {
        // The parent is looked up among the widgets made so far, so its row must come before those
        // of its children. Otherwise the child lands directly on the form, and its x and y, meant
        // relative to the parent, are counted from the form's corner.
        QWidget* parent = row.parent == QLatin1String("window") ? form : controls.value(row.parent, form);
        QWidget* w = create(row, parent);
        w->setGeometry(row.x, row.y, row.w, row.h);
        applySettings(w, row);
        controls.insert(row.name, w);
    }
    return controls;
}

// Works in two stages: defaults for the widget's class first, then the row's own settings, so that
// a row can override a default. A dial gets 61 sub-images, for example, and a setting "nSubImages
// 31" then replaces that number. Swapping the stages would undo the row's settings.
void CFormBuilder_qarn3::applySettings(QWidget* w, const TFormRow_qarn3& row)
{
    const QPixmap image = row.images.isEmpty() ? QPixmap() : NS_Utilities::loadPixmap(row.images.first());
    // Compares whole settings, case included; a setting with extra words does not match.
    auto has = [&row](const char* s) { return row.settings.contains(QString::fromLatin1(s)); };

    if (auto* frame = qobject_cast<QFrame*>(w); frame && row.className == QLatin1String("QFrame")) {
        frame->setFrameShape(QFrame::NoFrame);
        frame->setFrameShadow(has("frame shadow Plain") ? QFrame::Plain : QFrame::Raised);
    }
    if (row.imageRole == QLatin1String("background"))
        setBackground(w, image);

    // A popup passes this cast as well, so it shares the focus policy and image handling here and
    // is told apart by the inner casts.
    if (auto* b = qobject_cast<COnOffButton_qarn3*>(w)) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setCombinedImage(image);
        // On/off buttons have three frames unless their row says otherwise;
        // a popup has none unless its row gives an image strip.
        if (!qobject_cast<CPopup_qarn3*>(w))
            b->setProperty("nSubImages", 3);
        if (qobject_cast<CPopup_qarn3*>(w)) {
            setColours(w, QColor(255, 255, 255), QColor(0, 0, 0));
            QFont f = w->font();
            f.setPointSize(8);
            w->setFont(f);
        }
    } else if (auto* d = qobject_cast<CDial_qarn3*>(w)) {
        d->setFocusPolicy(Qt::ClickFocus);
        d->setCombinedImage(image);
        d->setProperty("nSubImages", 61);
    } else if (auto* s = qobject_cast<StateDisplayWidget_qarn3*>(w)) {
        s->setCombinedImage(image);
    } else if (auto* l = qobject_cast<CLabelDisplay_qarn3*>(w)) {
        setColours(w, QColor(255, 255, 255), QColor(0, 0, 0));
        QFont f = w->font();
        f.setPointSize(8);
        w->setFont(f);
        if (!image.isNull())
            l->setProperty("combinedImage", image);
        // Displays accept typing unless the row says "not editable".
        l->setEditable(!has("not editable"));
    } else if (auto* fader = qobject_cast<CFader_qarn3*>(w)) {
        if (!image.isNull())
            fader->setPixmap(image);
        if (row.images.size() > 1)
            fader->setThumbImage(NS_Utilities::loadPixmap(row.images.at(1)));
    } else if (auto* meter = qobject_cast<CMeter_qarn3*>(w)) {
        // The lit image has the meter's size, the background is the off image.
        meter->setMeterImage(image);
        if (row.images.size() > 1)
            meter->setMeterBgndImage(NS_Utilities::loadPixmap(row.images.at(1)));
    } else if (auto* eq = qobject_cast<CEqCurve_qarn3*>(w)) {
        eq->setPixmap(image);
    } else if (auto* gate = qobject_cast<CGateCurve_qarn3*>(w)) {
        // The curve takes the second image of the row; with fewer than two it is given none here.
        if (row.images.size() > 1)
            gate->setPixmap(NS_Utilities::loadPixmap(row.images.at(1)));
    } else if (qobject_cast<CTransLabel_qarn3*>(w)) {
        // Transparent: no caption colours, no background of its own.
        w->setAutoFillBackground(false);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!row.settings.contains(QStringLiteral("no colours set")))
            setColours(w, kCaptionText, kCaptionBackground);
        if (!image.isNull())
            label->setPixmap(image);
        label->setAlignment(Qt::AlignCenter);
        if (row.settings.contains(QStringLiteral("background pixmap = the same image")))
            setBackground(w, image);
    }

    // Finds the first whole number in a setting, with its sign: "table 12" gives 12 and
    // "setNumDefaultKind(3)" gives 3. A setting without a number yields 0.
    static const QRegularExpression number(QStringLiteral("(-?\\d+)"));
    // The first matching branch handles a setting, and repeated settings take effect in row order,
    // the last one winning. Where a branch also tests the class, a setting on an unsuitable widget
    // falls through and normally has no effect. Text settings match nothing here and wait for
    // applyTexts. Note that setProperty with a name the class does not declare merely stores a
    // dynamic property, so a misplaced setting raises no error.
    for (const QString& s : row.settings) {
        const QRegularExpressionMatch n = number.match(s);
        const int value = n.hasMatch() ? n.captured(1).toInt() : 0;
        if (s.startsWith(QLatin1String("table ")))
            w->setProperty("tableId", value);
        else if (s.startsWith(QLatin1String("nSubImages ")))
            w->setProperty("nSubImages", value);
        else if (s.startsWith(QLatin1String("nImageCategories ")))
            w->setProperty("nImageCategories", value);
        else if (s.startsWith(QLatin1String("momentary")))
            w->setProperty("checkable", false);
        else if (s == QLatin1String("auto-repeat"))
            w->setProperty("autoRepeat", true);
        else if (s.startsWith(QLatin1String("imagesSwapped ")))
            w->setProperty("imagesSwapped", s.endsWith(QLatin1String("true")));
        else if (s.startsWith(QLatin1String("hasDisableImage ")))
            w->setProperty("hasDisableImage", s.endsWith(QLatin1String("true")));
        else if (s.startsWith(QLatin1String("hasOffState ")))
            w->setProperty("hasOffState", s.endsWith(QLatin1String("true")));
        else if (s.startsWith(QLatin1String("undoEnable ")))
            w->setProperty("undoEnable", s.endsWith(QLatin1String("true")));
        else if (s.startsWith(QLatin1String("boolClipValue ")))
            w->setProperty("boolClipValue", value);
        else if (s.startsWith(QLatin1String("onStateTrigger ")) && qobject_cast<COnOffButton_qarn3*>(w))
            static_cast<COnOffButton_qarn3*>(w)->setOnStateTrigger(COnOffButton_qarn3::TOnOffStateTrigger(value));
        else if (s.endsWith(QLatin1String(" columns")) || s.endsWith(QLatin1String(" column")))
            w->setProperty("columnsCount", value);
        else if (s.startsWith(QLatin1String("cells "))) {
            // Needs both numbers, while value holds just the first: "cells 40 x 16" becomes
            // QSize(40, 16).
            static const QRegularExpression cells(QStringLiteral("cells (\\d+) x (\\d+)"));
            const QRegularExpressionMatch m = cells.match(s);
            if (auto* p = qobject_cast<CPopup_qarn3*>(w); p && m.hasMatch())
                p->setLabelSize(QSize(m.captured(1).toInt(), m.captured(2).toInt()));
        } else if (s.startsWith(QLatin1String("cell spacing ")) && qobject_cast<CPopup_qarn3*>(w))
            static_cast<CPopup_qarn3*>(w)->setCellSpacing(value);
        else if (s == QLatin1String("grey when disabled") && qobject_cast<CLabelDisplay_qarn3*>(w))
            static_cast<CLabelDisplay_qarn3*>(w)->setGreyOnDisable(true);
        else if (s == QLatin1String("ClickFocus"))
            w->setFocusPolicy(Qt::ClickFocus);
        else if (s.startsWith(QLatin1String("text colour RGB")))
            setColours(w, rgbOf(s, "text colour"), rgbOf(s, "on"));
        else if (s.startsWith(QLatin1String("background colour RGB")))
            setColours(w, QColor(), rgbOf(s, "background colour"));
        else if (s.startsWith(QLatin1String("font \""))) {
            // Only the family comes from the setting; the size is fixed at 8 points, whatever else
            // the setting says.
            QFont f = w->font();
            f.setFamily(quoted(s));
            f.setPointSize(8);
            w->setFont(f);
        } else if (s.startsWith(QLatin1String("at most ")) && qobject_cast<QLineEdit*>(w))
            static_cast<QLineEdit*>(w)->setMaxLength(value);
        else if (s == QLatin1String("setFlipValues(true)") && qobject_cast<CFader_qarn3*>(w))
            static_cast<CFader_qarn3*>(w)->setFlipValues(true);
        else if (s.startsWith(QLatin1String("setNumDefaultKind(")) && dynamic_cast<TMemProxy_qarn3*>(w))
            dynamic_cast<TMemProxy_qarn3*>(w)->setNumDefaultKind(value);
        else if (s.startsWith(QLatin1String("line width ")) && qobject_cast<QFrame*>(w))
            static_cast<QFrame*>(w)->setLineWidth(value);
        else if (s.startsWith(QLatin1String("selector ")) && qobject_cast<CMeter_qarn3*>(w)) {
            // The setting names an enumerator of EMeterSelector, and mid(9) drops the nine
            // characters of "selector ". Renaming an enumerator therefore breaks tables that use
            // it: the key is no longer found, ok stays false and the meter keeps its selector.
            const QMetaEnum selectors = QMetaEnum::fromType<CMeter_qarn3::EMeterSelector>();
            bool ok = false;
            const int selector = selectors.keyToValue(s.mid(9).trimmed().toLatin1().constData(), &ok);
            if (ok)
                static_cast<CMeter_qarn3*>(w)->setMeterSelector(CMeter_qarn3::EMeterSelector(selector));
        } else if (s == QLatin1String("peak hold off") && qobject_cast<CMeter_qarn3*>(w))
            static_cast<CMeter_qarn3*>(w)->setPeakHoldEnabled(false);
        else if (s.startsWith(QLatin1String("background pixmap \"")))
            setPaletteBackgroundPixmap(w, NS_Utilities::loadPixmap(quoted(s)));
        else if (s.startsWith(QLatin1String("nHandleImages ")) && qobject_cast<CEqCurve_qarn3*>(w))
            static_cast<CEqCurve_qarn3*>(w)->setnHandleImages(value);
        else if (s.startsWith(QLatin1String("alignment ")) && qobject_cast<QLabel*>(w)) {
            // Starts from no flags and so replaces the centring given to labels above instead of
            // adding to it. AlignHCenter and AlignTop are the two names recognised.
            Qt::Alignment a;
            if (s.contains(QLatin1String("AlignHCenter")))
                a |= Qt::AlignHCenter;
            if (s.contains(QLatin1String("AlignTop")))
                a |= Qt::AlignTop;
            static_cast<QLabel*>(w)->setAlignment(a);
        }
    }
}

// Second pass over the same rows, for texts, popup entries, edit formats and addresses. Widgets
// are found by name in the hash, and rows without a widget there are skipped.
void CFormBuilder_qarn3::applyTexts(const QHash<QString, QWidget*>& controls, const QList<TFormRow_qarn3>& rows)
{
    for (const TFormRow_qarn3& row : rows) {
        QWidget* w = controls.value(row.name);
        if (!w)
            continue;
        // The test for a plain text includes the opening quote, which keeps it apart from settings
        // such as "text colour RGB".
        for (const QString& s : row.settings) {
            if (s.startsWith(QLatin1String("button text ")))
                w->setProperty("text", quoted(s));
            else if (s.startsWith(QLatin1String("text \"")))
                w->setProperty("text", quoted(s));
            else if (s.startsWith(QLatin1String("entry labels ")) && qobject_cast<CPopup_qarn3*>(w))
                static_cast<CPopup_qarn3*>(w)->setLabels(quoted(s));
            else if (s.startsWith(QLatin1String("group override ")) && qobject_cast<CPopup_qarn3*>(w))
                static_cast<CPopup_qarn3*>(w)->setGroupOverride(quoted(s));
            else if (s.startsWith(QLatin1String("edit format ")) && qobject_cast<CLabelDisplay_qarn3*>(w))
                static_cast<CLabelDisplay_qarn3*>(w)->setEditFormat(quoted(s));
        }
        // An empty address column leaves the widget's address as it is, whereas "-" explicitly
        // sets an empty one.
        if (row.address.isEmpty())
            continue;
        const QString address = row.address == QLatin1String("-") ? QString() : row.address;
        // The address interface is a base class beside QWidget, so dynamic_cast is used to reach
        // it; a widget without that base, such as a plain QLabel, gives null and is passed over.
        if (auto* proxy = dynamic_cast<TMemProxy_qarn3*>(w))
            proxy->setNamedAddress(address);
    }
}

// Each line holds a control name, a display name and two yes/no fields, one per direction. The
// result counts the connections actually made, up to two per line, and is 0 if the file cannot be
// opened. Qt allows duplicate connections, so a second call on the same controls would deliver
// each change twice.
int CFormBuilder_qarn3::connectPairs(const QHash<QString, QWidget*>& controls, const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    int made = 0;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 4)
            continue;
        QWidget* control = controls.value(f[0]);
        // Casting null gives null, so a missing name and a widget of another class are both caught
        // by the test below.
        auto* display = qobject_cast<CLabelDisplay_qarn3*>(controls.value(f[1]));
        if (!control || !display)
            continue;
        // Control to display: the control's value text is shown as it changes. Signals named by
        // string are checked at run time, so a control lacking this signal makes connect return
        // false and is not counted.
        if (f[2] == QLatin1String("yes") &&
            QObject::connect(control, SIGNAL(textualValueChange(QString)), display, SLOT(setText(QString))))
            ++made;
        // Display to control: a number entered in the display is handed to the control. With "yes"
        // in the third field and "no" here, the line adds one to the count.
        if (f[3] == QLatin1String("yes") &&
            QObject::connect(display, SIGNAL(valueChanged(double)), control, SLOT(acceptNum(double))))
            ++made;
    }
    return made;
}
