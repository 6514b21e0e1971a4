/*
 * Draws a gate or ducker curve from a parameter set that process() refills at each accepted value
 * notification. Unlike the compressor curve it compares nothing and invalidates the picture every
 * time. The drawing step clamps the stored set before the dots are computed, so curveParams() can
 * return different values after a paint.
 */
#include "widgets/displays/curves/wdg_gate_curve.h"

#include <QPainter>

#include <algorithm>

CGateCurve_qarn3::CGateCurve_qarn3(QWidget* parent, const char*) : CCurveDisplay_qarn3(parent) { }

CGateCurve_qarn3::~CGateCurve_qarn3() = default;

QList<quint32> CGateCurve_qarn3::observedKeys() const { return {observerKey(), keyOf(kDynaRange), keyOf(kDynaType)}; }

void CGateCurve_qarn3::process(const quint8*, int type, quint32)
{
    if (!memAPIReady() || type != kProcessValueChanged || !onGuiThreadOrRepost())
        return;
    m_params.thresholdMin = paramMinimum(m_parameter);
    m_params.thresholdMax = paramMaximum(m_parameter);
    m_params.rangeMin = paramMinimum(kDynaRange);
    m_params.rangeMax = paramMaximum(kDynaRange);
    m_params.threshold = paramValue(m_parameter);
    m_params.range = paramValue(kDynaRange);
    m_params.gateType = paramValue(kDynaType);
    invalidatePicture();
}

void CGateCurve_qarn3::repaintScreenPrimitive(QPainter& painter)
{
    // The fields keep the values clamped to their ranges.
    m_params.threshold = std::clamp(m_params.threshold, std::min(m_params.thresholdMin, m_params.thresholdMax),
                                    std::max(m_params.thresholdMin, m_params.thresholdMax));
    // std::clamp needs its lower limit not to exceed the upper one, so the two limits are put in
    // order first.
    m_params.range = std::clamp(m_params.range, std::min(m_params.rangeMin, m_params.rangeMax),
                                std::max(m_params.rangeMin, m_params.rangeMax));
    // Uses the pixmap set on this widget, which also gives the size hint, and not the shared
    // background().
    if (!m_pixmap.isNull())
        painter.drawPixmap(0, 0, m_pixmap);
    else
        painter.fillRect(rect(), painter.background());
    painter.setPen(QPen(QColor(255, 255, 0), 0, Qt::SolidLine));
    const QList<QPoint> dots = NS_Displays::gateCurveDots(m_params, width(), height());
    for (const QPoint& d : dots)
        painter.drawLine(d, d);
}
