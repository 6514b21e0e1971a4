#pragma once
// TBoundDisplay_qarn3: what every parameter-bound display of the widget
// library shares, on top of the bound-control core.
//
// A display follows several parameters of its bound element and channel (or
// of a neighbouring element): connectMemAPI() registers one observer per
// packed address that observedKeys() lists, with the silent counter raised,
// and disconnectMemAPI() removes them again. Any change of one of them brings
// process(nullptr, kProcessValueChanged, flags); displays re-read what they
// draw.
//
// The picture: a display renders its whole image into a cached pixmap of its
// own size (repaintScreenPrimitive) whenever what it shows changes, and its
// paintEvent only draws that pixmap (paintPicture). invalidatePicture() marks
// the cache stale and schedules a paint; the pixmap is rendered again at the
// next paint, so a burst of changes costs one rendering.

#include <QList>
#include <QPixmap>

#include "widgets/controls/wdg_bound_control.h"

class QPainter;

class TBoundDisplay_qarn3 : public TBoundControl_qarn3 {
public:
    explicit TBoundDisplay_qarn3(QWidget* widget);
    ~TBoundDisplay_qarn3() override;

    void connectMemAPI() override;
    void disconnectMemAPI() override;

    // With a pixmap: that pixmap becomes the display's picture. Without: the
    // picture is rendered again now through repaintScreenPrimitive.
    void updateErasePixmap(const QPixmap* pixmap = nullptr);
    // Draws the whole display (background included) at the widget's size.
    virtual void repaintScreenPrimitive(QPainter& painter) = 0;
    const QPixmap& picture() const { return m_picture; }
    // Renderings of the picture so far (tests and benchmarks).
    int renderCount() const { return m_renders; }

protected:
    // The packed addresses the display follows (default: the bound parameter).
    virtual QList<quint32> observedKeys() const;
    // After the observers were registered (still with the silent counter raised).
    virtual void connected() { }
    // Before the observers are removed, while still bound.
    virtual void disconnecting() { }
    void applyModelValue(int, int, bool) override { }

    // Values of parameters of the bound element and channel (0 while not ready).
    int paramValue(int parameter) const;
    int paramMinimum(int parameter) const;
    int paramMaximum(int parameter) const;
    int paramDefault(int parameter) const;
    int valueAt(short element, short parameter, short channel) const;
    // Writes for all clients and sends to the console (only while ready).
    void setParam(int parameter, int value) const;
    void setValueAt(short element, short parameter, short channel, int value) const;
    quint32 keyOf(int parameter) const { return MAPI_ObserverKey(m_element, short(parameter), m_channel); }

    // Marks the picture stale and schedules a paint.
    void invalidatePicture();
    // paintEvent: renders a stale picture, then draws it.
    void paintPicture();

    // The stream of a copy or paste call (data of process), or null.
    static QDataStream* streamOf(const quint8* data)
    {
        return reinterpret_cast<QDataStream*>(const_cast<quint8*>(data));
    }
    // The background picture the palette of the widget carries (null when none).
    QPixmap paletteBackground() const;

private:
    void unregisterAll();
    QList<quint32> m_keys;
    QPixmap m_picture;
    bool m_stale = true;
    int m_renders = 0;
};

// Sets a background picture in a widget's palette (the window brush's texture).
void setPaletteBackgroundPixmap(QWidget* widget, const QPixmap& pixmap);
