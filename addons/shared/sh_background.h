#pragma once
// The background colour of a window part: the palette's window colour,
// filled before the part paints.

#include <QPalette>
#include <QWidget>

inline void fillBackground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
