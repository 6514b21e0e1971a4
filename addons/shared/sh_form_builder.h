#pragma once
// The form builder of the strips and windows whose forms are tables.
//
// A form table (a tab-separated resource) has one control per row, in
// creation order: object name, class, parent (an earlier row's name, or "-"
// for the form itself), x, y, width, height, settings and named address.
// The children of a QStackedWidget row are its pages, in form order.
// Settings are "key=value" separated by "|": any property of the class
// (image properties take an image file name), or one of
//   fg, bg        palette colours "r,g,b" (text and background)
//   points        font point size
//   text          the control's text
//   align         "center" or "left"
//   focus         "click" or "none" (the default: no keyboard focus)
//   eqPixmap      an EQ curve's background image
//   maxLength     a name editor's longest name
//   noFrame       a line edit without frame
// A named address of "-" leaves the control unbound.

#include <QHash>
#include <QString>
#include <QStringList>

class QWidget;

namespace NS_Form {

struct TFormResult {
    QHash<QString, QWidget*> controls;
    QStringList errors; // unknown classes, parents and settings
};

TFormResult buildForm(QWidget* form, const QString& tableResource);

} // namespace NS_Form
