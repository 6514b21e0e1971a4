#pragma once
// Small helpers of the controls.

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

} // namespace NS_Widgets
