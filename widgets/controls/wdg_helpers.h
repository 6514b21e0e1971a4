#pragma once
// Small helpers of the controls.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QSize>

#include "utilities/utl_shared_pixmaps.h"

class QWidget;

namespace NS_Widgets {

// Gives the keyboard focus to the editor window that holds the widget: the
// nearest ancestor that is the widget of an MDI sub-window, or else the
// widget's top-level window.
void focusEditorWindow(QWidget* widget);

// The cell (column, row) of a strip of columns x rows equal cells, shared
// with every control that shows the same cell; null when the strip is empty
// or the cell lies outside.
QPixmap stripCell(const QPixmap& strip, int column, int row, int columns, int rows);

// The size of one cell of a strip of columns x rows; an empty size for counts below 1.
QSize stripCellSize(const QPixmap& strip, int columns, int rows);

// A transparent picture of the given size drawn by draw(QPainter&): the
// background that a control renders once and paints from, shared with the
// controls that drew the same pixels.
template <class Draw> QPixmap renderedPicture(const QSize& size, Draw&& draw)
{
    QPixmap canvas(size);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    draw(painter);
    painter.end();
    return NS_Utilities::sharedPicture(canvas);
}

// A text that does not fit the width of its box is drawn condensed, down to
// this share of its font's width (per cent), so that a long value or name
// stays whole in the fixed layouts; beyond that it is elided.
inline constexpr int kNarrowestTextStretch = 85;

// The font in which the text (each of its lines) fits the width: the font
// itself, or the font condensed as far as it must be (not below the
// narrowest stretch).
QFont fittedFont(const QFont& font, const QString& text, int width);

// Draws the text in the box as QPainter::drawText does, in the font that
// fits it to the box's width; a one-line text that does not fit even so is
// elided at its end. Returns whether the text is shown whole.
bool drawFittedText(QPainter& painter, const QRect& box, int alignment, const QString& text);

// After drawFittedText: an elided text is the widget's tool tip in full; the
// tip goes again when the text is shown whole (a tip of the widget's own
// stays).
void fullTextAsToolTip(QWidget* widget, const QString& text, bool whole);

// The contrast of two colours (1 to 21), from their relative luminance, as
// the usual readability rules measure it.
double contrastRatio(const QColor& a, const QColor& b);
// The least contrast a text keeps against what lies behind it.
inline constexpr double kReadableContrast = 3.0;
// The text colour as given when it reads on the background, else black or
// white, whichever reads better.
QColor readableTextColour(const QColor& text, const QColor& background);

// The steps the value controls take from the keyboard: Up and Down one line
// step up and down, Page Up and Page Down one page step; with arrowsAcross,
// Right and Left as Up and Down. True when the key was one of these (the
// control stepped).
template <class Control> bool stepByKey(Control& control, int key, bool arrowsAcross)
{
    if (!arrowsAcross && (key == Qt::Key_Left || key == Qt::Key_Right))
        return false;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        control.subtractLine();
        return true;
    case Qt::Key_Right:
    case Qt::Key_Up:
        control.addLine();
        return true;
    case Qt::Key_PageUp:
        control.addPage();
        return true;
    case Qt::Key_PageDown:
        control.subtractPage();
        return true;
    default:
        return false;
    }
}

} // namespace NS_Widgets
