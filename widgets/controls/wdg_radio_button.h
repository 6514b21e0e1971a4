#pragma once
// CRadioButton_qarn3: a bound button that stands for one value of its
// parameter: on while the parameter equals onValue, and switching it on
// writes that value. Buttons on one address form a selector; the model's
// value, not the toolkit's exclusivity, decides which one is on.

#include <QPixmap>
#include <QRadioButton>

#include "widgets/controls/wdg_bound_control.h"

class QTimer;

class CRadioButton_qarn3 : public QRadioButton, public TBoundControl_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QPixmap offState READ offState WRITE setOffState)
    Q_PROPERTY(QPixmap trackingState READ trackingState WRITE setTrackingState)
    Q_PROPERTY(QPixmap onState READ onState WRITE setOnState)
    Q_PROPERTY(int onValue READ onValue WRITE setOnValue)
    Q_PROPERTY(int clickDelay READ clickDelay WRITE setClickDelay)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    QARN_BOUND_CONTROL_PROPERTIES
public:
    explicit CRadioButton_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CRadioButton_qarn3() override;

    QPixmap offState() const { return m_off; }
    QPixmap trackingState() const { return m_tracking; }
    QPixmap onState() const { return m_on; }
    int onValue() const { return m_onValue; }
    int clickDelay() const { return m_clickDelay; }
    QPixmap combinedImage() const { return m_strip; }
    int nSubImages() const { return m_subImages; }
    bool isPressedLook() const { return m_pressed; }
    // The picture the button shows now (null: the toolkit's own look).
    QPixmap currentPicture() const;

public slots:
    QARN_BOUND_CONTROL_SLOTS
    void setOffState(const QPixmap& pm);
    void setTrackingState(const QPixmap& pm) { m_tracking = pm; }
    void setOnState(const QPixmap& pm) { m_on = pm; }
    void setOnValue(int value) { m_onValue = value; }
    void setClickDelay(int ms) { m_clickDelay = ms; }
    void setCombinedImage(const QPixmap& strip) { m_strip = strip; }
    void setnSubImages(int n) { m_subImages = n; }
    void handleStateChanged(int state);

signals:
    // 0 off, 2 on, after every change of the button's state.
    void stateChanged(int);

protected slots:
    void clickDelayDone();

protected:
    void applyModelValue(int value, int, bool) override { setChecked(value == m_onValue); }
    AltDefault altDefaultRule() const override { return AltDefault::CurrentValue; }

    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPixmap m_off, m_tracking, m_on, m_strip;
    int m_subImages = 0;
    int m_onValue = 0;
    int m_clickDelay = 100;
    bool m_pressed = false;
    QTimer* m_delayTimer = nullptr;
};
