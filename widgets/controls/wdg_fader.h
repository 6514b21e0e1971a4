#pragma once
// CFader_qarn3: the bound fader. A film-strip thumb over a background, laid
// out by the console's fader law where the model has one for the element and
// linearly otherwise; optionally flipped so that the maximum sits at the top.

#include <QPixmap>

#include "widgets/controls/wdg_bound_control.h"
#include "widgets/controls/wdg_slider.h"

class CFader_qarn3 : public CSlider_qarn3, public TBoundControl_qarn3 {
    Q_OBJECT
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(QPixmap thumbImage READ thumbImage WRITE setThumbImage)
    Q_PROPERTY(bool flipValues READ flipValues WRITE setFlipValues)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    QARN_BOUND_CONTROL_PROPERTIES
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(bool numberToolTip READ numberToolTip WRITE setNumberToolTip)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
public:
    // While signals are blocked (binding) the text follows after this delay.
    static constexpr int kLateTextMs = 50;

    explicit CFader_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CFader_qarn3() override;

    int nSubImages() const { return m_frames; }
    QPixmap thumbImage() const { return m_thumb; }
    bool flipValues() const { return m_flip; }
    int tableId() const override { return m_tableId; }
    QColor focusColor() const { return QColor(); }
    bool numberToolTip() const { return m_numberToolTip; }
    QPixmap pixmap() const { return m_pixmap; }
    bool usesDisabledImage() const { return m_useDisabledImage; }

    int applyFlipedTransformation(int value, int low, int high) const override;
    QRect sliderRect() const override;
    int getSlideLength() const override;
    int getSlideThickness() const override;
    int available() const override;
    QSize sizeHint() const override;
    // Sets pm as the background; without one the background is the fader
    // itself (thumb included), drawn when asked for: the fader paints
    // itself directly, so that a picture kept per fader would only cost a
    // rendering at each value and its memory.
    void updateErasePixmap(QPixmap* pm = nullptr);
    QPixmap background() const;

public slots:
    QARN_BOUND_CONTROL_SLOTS
    void setThumbImage(const QPixmap& thumb) { m_thumb = thumb; }
    void setFlipValues(bool on);
    void setTableId(int id) { m_tableId = id; }
    void setFocusColor(const QColor&) { }
    void setNumberToolTip(bool on) { m_numberToolTip = on; }
    void setnSubImages(int n) { m_frames = std::clamp(n, 0, 31); }
    void useDisabledImage(bool on);
    void emit_textualValueChange();
    void acceptNum(double number);
    void setPixmap(const QPixmap& pm);

signals:
    void textualValueChange(const QString&);

protected:
    void applyModelValue(int value, int type, bool forced) override;
    bool hasModelRange() const override { return true; }
    void applyModelRange(int minimum, int maximum) override { setRange(minimum, maximum); }

    void valueChange() override;
    int positionFromValue(int value) const override;
    int valueFromPosition(int position) const override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void repaintScreenPrimitive(QPainter& painter) const;

private:
    QSize handleSize() const;
    bool hasThumb() const { return !m_thumb.isNull() && m_frames > 0; }

    int m_frames = 1;
    bool m_flip = false;
    bool m_useDisabledImage = false;
    bool m_numberToolTip = false;
    int m_tableId = 5;
    QPixmap m_thumb;
    QPixmap m_pixmap;
    QPixmap m_background; // set by updateErasePixmap(pm) only
};
