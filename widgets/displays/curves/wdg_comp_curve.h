#pragma once
// CCompCurve_qarn3: the static transfer curve of a compressor, expander or
// compander, bound to the kDynaThreshold parameter of a dynamics element and
// redrawn whenever a parameter that shapes the curve changes. It draws only;
// it takes no input.

#include "widgets/displays/dsp/dynamics_curves.h"
#include "widgets/displays/curves/wdg_curve_display.h"

class CCompCurve_qarn3 : public CCurveDisplay_qarn3 {
    Q_OBJECT
public:
    // Parameters of the dynamics elements that shape the curve.
    enum Param { kDynaType = 1, kDynaRatio = 13, kDynaGain = 14, kDynaKnee = 15 };

    explicit CCompCurve_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CCompCurve_qarn3() override;

    void repaintScreenPrimitive(QPainter& painter) override;
    const NS_Displays::CompCurveParams& curveParams() const { return m_params; }

public slots:
    void process(const quint8* bytes, int type, quint32 flags) override;

protected:
    QList<quint32> observedKeys() const override;
    void connected() override;

private:
    NS_Displays::CompCurveParams m_params;
    int m_gainMin = 0;
    int m_kneeMin = 0, m_kneeMax = 0;
    int m_ratioMin = 0, m_ratioMax = 0;
};
