#pragma once
// CGEQCurve_qarn3: the response of one side of a 31-band graphic equaliser
// as a bar graph blended over its background, bound to the side's band 1
// gain ("FEkGEQ/kGEQGainL1"). Copy, paste and reset of the side's 31 band
// gains go through it; it takes no other input.

#include "widgets/displays/dsp/geq_curve.h"
#include "widgets/displays/curves/wdg_curve_display.h"

class CGEQCurve_qarn3 : public CCurveDisplay_qarn3 {
    Q_OBJECT
public:
    // The display mode (the side's on switch kGEQOnL) and the parameters 0 .. 7 it follows.
    static constexpr int kModeParam = 3;
    static constexpr int kHeaderParams = 8;

    explicit CGEQCurve_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CGEQCurve_qarn3() override;

    void repaintScreenPrimitive(QPainter& painter) override;
    // The response last drawn (1/512 dB per position).
    const NS_Displays::GeqLevels& levels() const { return m_levels; }

public slots:
    void process(const quint8* bytes, int type, quint32 flags) override;

protected:
    QList<quint32> observedKeys() const override;

private:
    NS_Displays::GeqGains gains() const;
    NS_Displays::GeqLevels m_levels {};
};
