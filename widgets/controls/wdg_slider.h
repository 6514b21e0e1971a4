#pragma once
// CSlider_qarn3: the library's linear slider (style-drawn groove, handle and
// tick marks; click paging with auto-repeat; dragging with tracking), with
// the changes a mixing console needs: a right click only ends paging, every
// other press opens an alternative display (the value label shows the value
// while the slider is touched), the wheel gathers fractions of a step across
// notches, and bound sliders page nothing and never snap back. Abstract: the
// fader gives the value flip and the table id.

#include <QPointer>
#include <QWidget>

#include "widgets/controls/wdg_range_control.h"

class QStyleOptionSlider;
class QTimer;

class CSlider_qarn3 : public QWidget, public CRangeControl_qarn3 {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int lineStep READ lineStep WRITE setLineStep)
    Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(bool tracking READ tracking WRITE setTracking)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(TickSetting tickmarks READ tickmarks WRITE setTickmarks)
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval)
    Q_PROPERTY(bool horDir READ horDir WRITE setHorDir)
public:
    enum TickSetting { NoMarks = 0, Above = 1, Left = Above, Below = 2, Right = Below, Both = 3 };
    Q_ENUM(TickSetting)
    enum State { Idle = 0, Dragging = 1, TimingUp = 2, TimingDown = 3 };

    CSlider_qarn3(int minValue, int maxValue, int pageStep, int value, Qt::Orientation orientation,
                  QWidget* parent = nullptr, const char* name = nullptr);
    CSlider_qarn3(Qt::Orientation orientation, QWidget* parent = nullptr, const char* name = nullptr);
    explicit CSlider_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CSlider_qarn3() override;

    virtual void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const { return m_orientation; }
    virtual void setTracking(bool on) { m_tracking = on; }
    bool tracking() const { return m_tracking; }
    virtual QRect sliderRect() const;
    virtual void setTickmarks(TickSetting ticks);
    TickSetting tickmarks() const { return m_ticks; }
    virtual void setTickInterval(int interval);
    int tickInterval() const { return m_tickInterval; }
    bool horDir() const { return m_horDir; }
    void setHorDir(bool on) { m_horDir = on; }
    void setLineStep(int step) { setSteps(step, pageStep()); }
    void setPageStep(int step) { setSteps(lineStep(), step); }
    using CRangeControl_qarn3::setMaxValue;
    using CRangeControl_qarn3::setMinValue;
    int state() const { return m_state; }
    int sliderPosition() const { return m_sliderPos; }

    // The value mirrored as the slider shows it (identity when not flipped).
    virtual int applyFlipedTransformation(int value, int low, int high) const = 0;
    virtual int getSlideLength() const;
    virtual int getSlideThickness() const;
    virtual int available() const;
    virtual int tableId() const = 0;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    virtual void setValue(int value) { CRangeControl_qarn3::setValue(value); }
    void addStep() { addPage(); }
    void subtractStep() { subtractPage(); }
    void addLine() { CRangeControl_qarn3::addLine(); }
    void subtractLine() { CRangeControl_qarn3::subtractLine(); }

signals:
    void valueChanged(int);
    void sliderPressed();
    void sliderMoved(int);
    void sliderReleased();
    void alternativeDisplayBegin();
    void alternativeDisplayEnd();

private slots:
    void repeatTimeout();

protected:
    void valueChange() override;
    void rangeChange() override;
    virtual int positionFromValue(int value) const;
    virtual int valueFromPosition(int position) const;
    // True for sliders bound to the model (the fader): no paging, no snap-back.
    bool isBound() const;

    void initStyleOption(QStyleOptionSlider* option) const;
    void moveSlider(int position);
    void reallyMoveSlider(int position);
    void resetState();
    int goodPart(const QPoint& p) const { return m_orientation == Qt::Horizontal ? p.x() : p.y(); }
    bool mirrored() const { return m_orientation == Qt::Horizontal && layoutDirection() == Qt::RightToLeft; }

    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    int m_sliderPos = 0;
    int m_sliderVal = 0;

private:
    void init(Qt::Orientation orientation);
    void startRepeat();

    int m_startVal = 0;
    QTimer* m_timer = nullptr;
    int m_clickOffset = 0;
    int m_state = Idle;
    bool m_tracking = true;
    int m_tickOffset = 0;
    TickSetting m_ticks = NoMarks;
    int m_tickInterval = 0;
    bool m_horDir = false;
    Qt::Orientation m_orientation = Qt::Vertical;
};
