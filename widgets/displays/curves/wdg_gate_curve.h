#pragma once
// CGateCurve_qarn3: the static transfer curve of a gate or ducker, bound to
// the kDynaThreshold parameter of a dynamics element, one pixel per dB. It
// draws only; it takes no input.

#include <QWidget>

#include "widgets/displays/dsp/dynamics_curves.h"
#include "widgets/displays/wdg_bound_display.h"

class CGateCurve_qarn3 : public QWidget, public TBoundDisplay_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
public:
    enum Param { kDynaType = 1, kDynaRange = 10 };

    explicit CGateCurve_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CGateCurve_qarn3() override;

    void setPixmap(const QPixmap& pixmap) { m_pixmap = pixmap; }
    QPixmap pixmap() const { return m_pixmap; }
    QSize sizeHint() const override;
    void repaintScreenPrimitive(QPainter& painter) override;
    const NS_Displays::GateCurveParams& curveParams() const { return m_params; }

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
    void paintEvent(QPaintEvent*) override;

private:
    NS_Displays::GateCurveParams m_params;
    QPixmap m_pixmap;
};
