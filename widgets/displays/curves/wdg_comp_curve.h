#pragma once
// CCompCurve_qarn3: the static transfer curve of a compressor, expander or
// compander, bound to the kDynaThreshold parameter of a dynamics element and
// redrawn whenever a parameter that shapes the curve changes. It draws only;
// it takes no input.

#include <QWidget>

#include "widgets/displays/dsp/dynamics_curves.h"
#include "widgets/displays/wdg_bound_display.h"

class CCompCurve_qarn3 : public QWidget, public TBoundDisplay_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    // Parameters of the dynamics elements that shape the curve.
    enum Param { kDynaType = 1, kDynaRatio = 13, kDynaGain = 14, kDynaKnee = 15 };

    explicit CCompCurve_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CCompCurve_qarn3() override;

    QSize sizeHint() const override;
    void repaintScreenPrimitive(QPainter& painter) override;
    const NS_Displays::CompCurveParams& curveParams() const { return m_params; }

    QString namedAddress() const override { return TMemProxy_qarn3::namedAddress(); }
    bool isUndoEnable() const override { return TMemProxy_qarn3::isUndoEnable(); }
    void setUndoEnable(bool on) override { TMemProxy_qarn3::setUndoEnable(on); }
    int numDefaultKind() const override { return TMemProxy_qarn3::numDefaultKind(); }
    void setNumDefaultKind(int kinds) override { TMemProxy_qarn3::setNumDefaultKind(kinds); }
    void setNamedAddress(const QString& address) override { TMemProxy_qarn3::setNamedAddress(address); }

public slots:
    void process(const quint8* bytes, int type, quint32 flags) override;

protected:
    QList<quint32> observedKeys() const override;
    void connected() override;
    void paintEvent(QPaintEvent*) override;

private:
    NS_Displays::CompCurveParams m_params;
    int m_gainMin = 0;
    int m_kneeMin = 0, m_kneeMax = 0;
    int m_ratioMin = 0, m_ratioMax = 0;
    QPixmap m_background;
};
