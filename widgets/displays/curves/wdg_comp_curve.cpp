/*
 * Reads the dynamics parameters behind a compressor-type curve, keeps them as one set and draws
 * the curve from that set. An accepted value notification makes process() read everything again
 * and invalidate the picture only when something differs. repaintScreenPrimitive() then works from
 * the stored set alone, without asking the model.
 */
#include "widgets/displays/curves/wdg_comp_curve.h"

#include <QPainter>

namespace {
// The curve colour of every compressor curve.
const QColor kCompCurveColour(51, 204, 0);
} // namespace

CCompCurve_qarn3::CCompCurve_qarn3(QWidget* parent, const char*) : CCurveDisplay_qarn3(parent) { }

CCompCurve_qarn3::~CCompCurve_qarn3() = default;

QList<quint32> CCompCurve_qarn3::observedKeys() const
{
    // Covers the bound parameter and the four others that process() reads; one left out could
    // change without the curve following it.
    return {observerKey(), keyOf(kDynaGain), keyOf(kDynaKnee), keyOf(kDynaRatio), keyOf(kDynaType)};
}

void CCompCurve_qarn3::connected() { invalidatePicture(); }

void CCompCurve_qarn3::process(const quint8*, int type, quint32)
{
    if (!memAPIReady() || type != kProcessValueChanged || !onGuiThreadOrRepost())
        return;
    const int p = m_parameter;
    NS_Displays::CompCurveParams n = m_params;
    n.thresholdMin = paramMinimum(p);
    n.thresholdMax = paramMaximum(p);
    n.gainMax = paramMaximum(kDynaGain);
    const int gainMin = paramMinimum(kDynaGain);
    const int kneeMin = paramMinimum(kDynaKnee), kneeMax = paramMaximum(kDynaKnee);
    const int ratioMin = paramMinimum(kDynaRatio), ratioMax = paramMaximum(kDynaRatio);
    n.threshold = paramValue(p);
    n.gain = paramValue(kDynaGain);
    n.knee = paramValue(kDynaKnee);
    n.ratio = paramValue(kDynaRatio);
    n.curveType = NS_Displays::compCurveTypeFor(m_element, paramValue(kDynaType));
    // Limits are compared as well as values: the threshold is clamped to its range and the
    // compander offset depends on gainMax, so a new range can move the curve at unchanged
    // settings.
    const bool changed = n.threshold != m_params.threshold || n.thresholdMin != m_params.thresholdMin ||
                         n.thresholdMax != m_params.thresholdMax || n.gain != m_params.gain ||
                         n.gainMax != m_params.gainMax || n.knee != m_params.knee || n.ratio != m_params.ratio ||
                         n.curveType != m_params.curveType || gainMin != m_gainMin || kneeMin != m_kneeMin ||
                         kneeMax != m_kneeMax || ratioMin != m_ratioMin || ratioMax != m_ratioMax;
    // Stored before the picture is invalidated, so that a redraw finds the new set.
    m_params = n;
    m_gainMin = gainMin;
    m_kneeMin = kneeMin;
    m_kneeMax = kneeMax;
    m_ratioMin = ratioMin;
    m_ratioMax = ratioMax;
    if (changed)
        invalidatePicture();
}

void CCompCurve_qarn3::repaintScreenPrimitive(QPainter& painter)
{
    const QPixmap& bg = background();
    painter.drawPixmap(0, 0, bg);
    painter.setPen(QPen(kCompCurveColour, 0, Qt::SolidLine));
    const QList<QPoint> dots = NS_Displays::compCurveDots(m_params, width(), height());
    for (const QPoint& d : dots)
        painter.drawLine(d, d);
}
