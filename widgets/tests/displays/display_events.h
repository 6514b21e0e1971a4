#pragma once
// Mouse events of the display tests, sent straight to the widget with the
// buttons held as a user holds them while dragging.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

inline void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
inline void press(QWidget* w, QPoint at) { sendMouse(w, QEvent::MouseButtonPress, at); }
inline void move(QWidget* w, QPoint at) { sendMouse(w, QEvent::MouseMove, at); }
inline void release(QWidget* w, QPoint at) { sendMouse(w, QEvent::MouseButtonRelease, at); }
