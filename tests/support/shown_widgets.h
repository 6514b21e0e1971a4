#pragma once
// What a user meets at a point of a shown window: the colour it shows there
// (the pixels its top-level flushed, as the screen grabs them) and the widget
// that a press of the mouse there reaches (sent through the top-level's
// platform window, so that the toolkit finds the widget on top, as for a
// user's press).

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>

// A widget of the parent, shown at the place, that paints it in one colour
// (and passes a press on to its parent).
inline QWidget* colouredWidget(QWidget* parent, const QRect& place, Qt::GlobalColor colour)
{
    auto* w = new QWidget(parent);
    w->setGeometry(place);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->show();
    return w;
}

// at: in w's coordinates.
inline QColor shownColourAt(QWidget* w, QPoint at)
{
    QWidget* top = w->window();
    const QPoint p = w->mapTo(top, at);
    QScreen* screen = top->screen();
    const QImage pixel = screen ? screen->grabWindow(top->winId(), p.x(), p.y(), 1, 1).toImage() : QImage();
    return pixel.isNull() ? QColor() : pixel.pixelColor(0, 0);
}

// The first widget that a click of the left button at the point gets the
// press of (a widget that ignores it passes it on to its parent).
inline QWidget* widgetPressedAt(QWidget* w, QPoint at)
{
    class FirstPress : public QObject {
    public:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonPress && o->isWidgetType() && !pressed)
                pressed = static_cast<QWidget*>(o);
            return false;
        }
        QWidget* pressed = nullptr;
    } first;
    QWidget* top = w->window();
    qApp->installEventFilter(&first);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, at));
    qApp->removeEventFilter(&first);
    return first.pressed;
}
