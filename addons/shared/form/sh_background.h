#pragma once
// The background colour of a window part: the palette's window colour, set
// alone (the part's parent or its own painting fills it) or filled before
// the part paints.

#include <QPalette>
#include <QWidget>

inline void setWindowColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

inline void fillBackground(QWidget* w, const QColor& colour)
{
    setWindowColour(w, colour);
    w->setAutoFillBackground(true);
}
