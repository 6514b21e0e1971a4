#pragma once
// CBoundDisplayWidget_qarn3: the widget of a parameter-bound display. It
// publishes the binding as Qt properties and setter slots, paints all of its
// area (opaque paint events) and draws the display's cached picture in its
// paintEvent.

#include <QWidget>

#include "widgets/displays/wdg_bound_display.h"

class CBoundDisplayWidget_qarn3 : public QWidget, public TBoundDisplay_qarn3 {
    Q_OBJECT
    QARN_BOUND_CONTROL_PROPERTIES
public:
    explicit CBoundDisplayWidget_qarn3(QWidget* parent);
    ~CBoundDisplayWidget_qarn3() override;

public slots:
    QARN_BOUND_CONTROL_SETTER_SLOTS

protected:
    // A display that only shows: defaults, paste and undo do not reach it.
    void takeNoEdits();
    void paintEvent(QPaintEvent*) override;
};
