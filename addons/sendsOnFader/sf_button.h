#pragma once
// CSendsOnFaderButton: a button of the sends-on-fader palette. It paints the
// short name of its mix or matrix (or of both members of a pair, "A/B")
// over its picture, black while on and white while off. Its state comes
// only from the console: a click does not toggle it, and a press on the
// button that is already on only reports pressedWhileOn() (the window then
// switches the mode on) and goes no further.

#include "widgets/controls/wdg_onoff_button.h"

class CSendsOnFaderButton : public COnOffButton_qarn3 {
    Q_OBJECT
public:
    explicit CSendsOnFaderButton(QWidget* parent);

    void setNameText(const QString& text);
    QString nameText() const { return m_text; }

signals:
    void pressedWhileOn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void nextCheckState() override { }

private:
    QString m_text;
};
