#pragma once
// CGateCurve_qarn3: the static transfer curve of a gate or ducker, bound to
// the kDynaThreshold parameter of a dynamics element, one pixel per dB. It
// draws only; it takes no input.

#include "widgets/displays/dsp/dynamics_curves.h"
#include "widgets/displays/curves/wdg_curve_display.h"

class CGateCurve_qarn3 : public CCurveDisplay_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
public:
    enum Param { kDynaType = 1, kDynaRange = 10 };

    explicit CGateCurve_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CGateCurve_qarn3() override;

    void setPixmap(const QPixmap& pixmap) { m_pixmap = pixmap; }
    QPixmap pixmap() const { return m_pixmap; }
    void repaintScreenPrimitive(QPainter& painter) override;
    const NS_Displays::GateCurveParams& curveParams() const { return m_params; }

public slots:
    void process(const quint8* bytes, int type, quint32 flags) override;

protected:
    QList<quint32> observedKeys() const override;
    QPixmap sizingPicture() const override { return m_pixmap; }

private:
    NS_Displays::GateCurveParams m_params;
    QPixmap m_pixmap;
};
