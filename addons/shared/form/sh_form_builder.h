#pragma once
// addons/shared/form/: the form files every window base is built from (rows, builder, bindings, panels).
//
// The form builder: every add-on keeps its forms as tables in this one
// format, read, built and bound here.
//
// A form file is a tab-separated resource, one row a line, read top to
// bottom; empty lines and lines starting with "#" are comments. A row whose
// first column starts with "@" is one of the row kinds below; any other row
// is a control. A row names only controls of earlier rows.
//
// Control rows (9 columns), in creation order (a later control lies on top
// of an earlier one where they overlap):
//   name  class  parent  x  y  w  h  settings  address
//   name      the control's object name, unique in the form
//   class     QFrame, QLabel, CPanelFrame_qarn3, CHotspotLabel_qarn3,
//             CTransLabel_qarn3, CLabelDisplay_qarn3, CNameEditor_qarn3,
//             COnOffButton_qarn3, CSelectButton_qarn3, CPopup_qarn3,
//             CDial_qarn3, CHADial_qarn3, CTextSlider_qarn3, CFader_qarn3,
//             CCompositeAux_qarn3, StateDisplayWidget_qarn3,
//             StateDisplayBit_qarn3, CEqCurve_qarn3, CGateCurve_qarn3,
//             CCompCurve_qarn3, CGEQCurve_qarn3, CReverbGraph_qarn3,
//             CMeter_qarn3, CThresholdMeter_qarn3, CPixmapMeter_qarn3,
//             CFrame_qarn3, CAnimMenu_qarn3, CPullDownMenu_qarn3,
//             CPixmapSwitcher_qarn3, CGrid_qarn3, CVEQGraph_qarn3,
//             CMovieWidget_qarn3, CRadioButton_qarn3, and the toolkit's
//             QWidget, QPushButton, QRadioButton, QCheckBox, QComboBox,
//             QGroupBox, QLineEdit, QTreeWidget, QProgressBar and
//             QStackedWidget (whose children are its pages, in form order)
//   parent    an earlier control's name; "-" is the form itself
//   x y w h   the geometry in the parent, set after the settings (a control
//             that sizes itself to its picture keeps that size)
//   settings  "key=value" items separated by "|" (a value holds no "|"),
//             applied in order; empty for none
//   address   a bound control's named address; "-" leaves it unbound
// A setting is any Qt property of the class, written from its text: an
// image property takes an image file name, a colour "r,g,b", a size "w,h",
// a rectangle "x,y,w,h", an enum or flag property its key ("NoFrame") or
// keys joined by "+", or a number. Or it is one of
//   fg              text colour "r,g,b" (the palette's text roles)
//   bg              background colour, filled (Window, Base and the
//                   control's background role)
//   paletteBg       background colour of the palette only (Window, Base,
//                   Button), for a control that paints its own background
//   bgImage         background image, filled (the palette's Window brush)
//   paletteBgImage  the brush of the control's background role, not filled
//   points, family  the font's point size and family
//   bold            a bold font (no value)
//   text            the control's text (a backslash and n break the line)
//   align           "center", "left", or Qt alignment keys joined by "+"
//                   (a label or line edit)
//   focus           "click", "strong" or "none" (a control starts with none)
//   eqPixmap        an EQ curve's background image
//   maxLength       a line edit's longest text; noFrame: a line edit
//                   without frame, drag or drop
//   indent          a label's text indent
//   cursor          the mouse cursor's shape key ("ArrowCursor")
//   sizePolicy      horizontal and vertical policy keys joined by "/"
//                   ("MinimumExpanding/Fixed")
//   numDefaultKind  a bound control's kinds of default value (what a
//                   double-click or a key sets it to)
//
// Rows of the form itself:
//   @class  class  settings
//           settings for every later control row of exactly that class,
//           applied before the row's own
//   @pair  control  display  both|show|noUnit
//           the control's value text shows on the display; with "both" a
//           number typed into the display goes to the control; with
//           "noUnit" the display shows the text without its unit
//
// Binding rows, applied when the window attaches to the console model:
//   @notify  group  address  instances  at  slot
//           a notifier on a parameter that reports its value to a slot of
//           the window, once right away and then on every change
//     group      the step of the window's attach that binds the row ("-"
//                the one step of most windows)
//     address    a named address; "%02X" (or "%02x") stands for the instance
//                in two hexadecimal digits
//     instances  "-" for one notifier, "first-last" for one per instance
//     at         the channel index the notifier binds at: a number, -1 the
//                receiver's channel, "#" the instance
//     slot       the receiver's slot: "name(int)" or "name()"
//   @confirm  popup  kind
//           the confirmation a patch popup asks before it commits: inPatch
//           (the popup's own input patch), or one that searches the port
//           tables through the popup's searchable popup: outPatch,
//           directOut, insertIn, insertOut
//   @range  popup  models  first  last
//           the entries first-last taken from the popup's menu on consoles
//           of those models
//   @groups  popup  models  override
//           the popup's menu groups on consoles of those models
//   @search  popup  models  element  columns  rows  startRow  pattern  offset
//           a section of the popup's searchable popup, which finds the
//           channel in a port table (see ac_searchable_popup.h): the
//           element (a patch element of ac_patch_elements.h by name), its
//           columns, end row (exclusive) and first row, the parameter
//           pattern ("%1" = column + 1) and the offset of a cell's value
//   models  the console models: all, or 32, 48 and ES joined by "+"
// A popup named by a @search row or by a searching @confirm row has a
// searchable popup, made with the form (the result's searches) and bound to
// the model with the popup rows.
//
// Using a form: the window (or strip) builds it in its constructor
// (buildForm; CFormStrip_qarn3 does it for a strip), warns of its errors,
// and when attached binds its notifier rows group by group (bindNotifiers)
// and its popup rows (attachPopups; CFormStrip_qarn3::attachForm). A window
// made of strips keeps its own binding rows in a form file without control
// rows (readForm, then bindNotifiers). Every ".tsv" file below addons/ is a
// form file: the form file test builds each one and fails on any error
// above (an unknown class, setting, row kind or binding value, a wrong
// number of columns, a parent, pair or popup that is not there).

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class CSearchablePopup;
class IMemAPI;
class QObject;
class QWidget;

namespace NS_Form {

// One row of a form file, split into its columns.
struct TFormRow {
    int line = 0;
    QStringList columns;
};

// A form file as read: its rows by kind, in the file's order.
struct TForm {
    QString resource;
    QList<TFormRow> controls; // with the @class settings in front of their own
    QList<TFormRow> pairs;
    QList<TFormRow> notifiers;
    QList<TFormRow> popups; // @confirm, @range, @groups and @search rows
    QStringList errors; // rows of unknown kinds or with wrong columns
};

struct TFormResult {
    QHash<QString, QWidget*> controls;
    // The searchable popups, by the name of their popup.
    QHash<QString, CSearchablePopup*> searches;
    QStringList errors; // unknown classes, parents, settings and rows
    TForm form;
};

TForm readForm(const QString& resource);
// The image files the form's control rows name (buildForm decodes them side
// by side before it builds the controls; a window that loads images of its
// own can have them decoded in the same go, with preloadPixmaps).
QStringList formImages(const QString& resource);
// Builds the controls below the form and wires their pairs.
TFormResult buildForm(QWidget* form, const QString& tableResource);
// The notifier rows of that group, to slots of the receiver; the rows whose
// slot the receiver lacks (each also a warning).
QStringList bindNotifiers(const TForm& form, IMemAPI& model, QObject* receiver,
                          const QString& group = QStringLiteral("-"));
// The popup rows for the model's console, then the searchable popups on the
// model; owner is the confirmations' parent (their message boxes' too).
void attachPopups(const TFormResult& built, IMemAPI& model, QObject* owner);
// Everything wrong with a form file: what readForm and buildForm report and
// binding rows naming controls that are missing or of the wrong kind.
QStringList checkForm(const QString& path);

} // namespace NS_Form
