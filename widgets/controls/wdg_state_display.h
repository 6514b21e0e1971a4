#pragma once
// StateDisplayWidget_qarn3: a bound display that shows one row of a vertical
// film strip chosen by its parameter's value (or, in boolean mode, row 1
// while the value equals a compare value) and reports left clicks with the
// window's channel index.

#include <QFrame>
#include <QPixmap>

#include "widgets/controls/wdg_bound_control.h"

class StateDisplayWidget_qarn3 : public QFrame, public TBoundControl_qarn3 {
    Q_OBJECT
    Q_PROPERTY(bool booleanLogic READ booleanLogic WRITE setBooleanLogic)
    Q_PROPERTY(int cmpValue READ cmpValue WRITE setCmpValue)
    QARN_BOUND_CONTROL_PROPERTIES
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
public:
    // The value shown before the first read differs from every real value.
    static constexpr int kNoValue = int(0x80000001u);

    explicit StateDisplayWidget_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~StateDisplayWidget_qarn3() override;

    bool booleanLogic() const { return m_boolean; }
    int cmpValue() const { return m_cmp; }
    QPixmap combinedImage() const { return m_strip; }
    int nSubImages() const { return m_subImages; }
    int value() const { return m_value; }
    // The strip row of a value.
    int pixmapId(int value) const;
    void repaintScreenPrimitive(QPainter& painter) const;
    // With a pixmap: that pixmap is the background() answered. Without: the
    // display's own picture again (it paints itself directly and keeps none).
    void updateErasePixmap(QPixmap* pm = nullptr);
    // The pixmap set as the background, or else the display's picture drawn now.
    QPixmap background() const;

public slots:
    QARN_BOUND_CONTROL_SLOTS
    void setValue(int value);
    // Writes the value to the parameter; the display follows when the model reports it.
    void setValueFromData(int value);
    void setBooleanLogic(bool on) { m_boolean = on; }
    void setCmpValue(int value) { m_cmp = value; }
    void setCombinedImage(const QPixmap& strip) { m_strip = strip; }
    void setnSubImages(int n) { m_subImages = quint8(std::clamp(n, 0, 255)); }

signals:
    void clicked(int channelNumber);

protected:
    void applyModelValue(int value, int, bool) override { setValue(value); }
    bool servesType(int type) const override { return type == kProcessValueChanged; }
    bool readsOnConnect() const override { return true; }
    bool autoShows() const override { return false; }

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int m_cmp = 0;
    bool m_boolean = false;
    quint8 m_subImages = 1;
    QPixmap m_strip;
    int m_value = kNoValue;
    bool m_pressed = false;
    QPixmap m_background; // set by updateErasePixmap(pm) only
};
