#pragma once
// ReverbKnob: one parameter handle of the reverb graph. A small film strip
// with a value label, drawn by the graph where its parameter's value lies on
// the picture and dragged to change it; at the same time the bound proxy of
// that console parameter: the console's changes reach the graph through it,
// and dragged values go back to the console through it.

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>

#include "widgets/controls/wdg_bound_control.h"
#include "widgets/displays/dsp/reverb_value_scales.h"

class CReverbGraph_qarn3;
class QMouseEvent;
class QPainter;

class ReverbKnob : public QObject, public TBoundControl_qarn3 {
    Q_OBJECT
    QARN_BOUND_CONTROL_PROPERTIES
public:
    // The knob of row index of the knob table, child of the graph.
    ReverbKnob(int index, CReverbGraph_qarn3* graph);
    ~ReverbKnob() override;

    const NS_Displays::ReverbKnobInfo& info() const { return *m_info; }
    int kind() const { return m_info->kind; }
    int lastValue() const { return m_lastValue; }
    void setLastValue(int v) { m_lastValue = v; }
    bool dragging() const { return m_dragging; }
    int paramMin() const { return m_paramMin; }
    int paramMax() const { return m_paramMax; }

    // Where the knob lies for its current graph value.
    QRect knobRect() const;
    bool isShownInSpan() const;
    // The painter is translated to the knob's top-left.
    void drawKnob(QPainter& painter) const;
    void beginDrag(QMouseEvent* e);
    void dragTo(QMouseEvent* e);
    void endDrag();
    // The label the knob shows, and its box relative to the knob's top-left.
    QString labelText() const;
    QRect labelRect() const;

    void connectMemAPI() override;

public slots:
    void process(const quint8* bytes, int type, quint32 flags) override;
    QARN_BOUND_CONTROL_SETTER_SLOTS
    // Writes a graph value to the console.
    void setValue(float value);

protected:
    void applyModelValue(int, int, bool) override { }

private:
    CReverbGraph_qarn3* graph() const;
    float spanMs() const;

    const NS_Displays::ReverbKnobInfo* m_info;
    QPixmap m_image;
    int m_pressState = 0;
    bool m_dragging = false;
    int m_lastValue = 0;
    QPoint m_pressPos;
    int m_paramMin = 0, m_paramMax = 0;
    int m_imageWidth = 0, m_halfHeight = 0;
    QRect m_rect;
};
