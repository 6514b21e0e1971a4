#include "widgets/controls/wdg_helpers.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace NS_Widgets {

void focusEditorWindow(QWidget* widget)
{
    if (!widget)
        return;
    QWidget* target = widget->window();
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            target = w;
            break;
        }
    }
    if (target && target != widget)
        target->setFocus(Qt::OtherFocusReason);
}

QSize stripCellSize(const QPixmap& strip, int columns, int rows)
{
    if (strip.isNull() || columns < 1 || rows < 1)
        return {};
    return {strip.width() / columns, strip.height() / rows};
}

QPixmap stripCell(const QPixmap& strip, int column, int row, int columns, int rows)
{
    const QSize cell = stripCellSize(strip, columns, rows);
    if (cell.isEmpty() || column < 0 || column >= columns || row < 0 || row >= rows)
        return {};
    return strip.copy(column * cell.width(), row * cell.height(), cell.width(), cell.height());
}

} // namespace NS_Widgets
