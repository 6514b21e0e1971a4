#pragma once
// Small helpers of the controls.

#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QSize>

class QWidget;

namespace NS_Widgets {

// Gives the keyboard focus to the editor window that holds the widget: the
// nearest ancestor that is the widget of an MDI sub-window, or else the
// widget's top-level window.
void focusEditorWindow(QWidget* widget);

// The cell (column, row) of a strip of columns x rows equal cells; null when
// the strip is empty or the cell lies outside.
QPixmap stripCell(const QPixmap& strip, int column, int row, int columns, int rows);

// The size of one cell of a strip of columns x rows; an empty size for counts below 1.
QSize stripCellSize(const QPixmap& strip, int columns, int rows);

// A transparent picture of the given size drawn by draw(QPainter&): the
// background that a control renders once and paints from.
template <class Draw> QPixmap renderedPicture(const QSize& size, Draw&& draw)
{
    QPixmap rendered(size);
    rendered.fill(Qt::transparent);
    QPainter painter(&rendered);
    draw(painter);
    painter.end();
    return rendered;
}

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
