#pragma once
// CGEQCurve_qarn3: the response of one side of a 31-band graphic equaliser
// as a bar graph blended over its background, bound to the side's band 1
// gain ("FEkGEQ/kGEQGainL1"). Copy, paste and reset of the side's 31 band
// gains go through it; it takes no other input.

#include <QWidget>

#include "widgets/displays/dsp/geq_curve.h"
#include "widgets/displays/wdg_bound_display.h"

class CGEQCurve_qarn3 : public QWidget, public TBoundDisplay_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    // The display mode (the side's on switch kGEQOnL) and the parameters 0 .. 7 it follows.
    static constexpr int kModeParam = 3;
    static constexpr int kHeaderParams = 8;

    explicit CGEQCurve_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CGEQCurve_qarn3() override;

    QSize sizeHint() const override;
    void repaintScreenPrimitive(QPainter& painter) override;
    // The response last drawn (1/512 dB per position).
    const NS_Displays::GeqLevels& levels() const { return m_levels; }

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
    NS_Displays::GeqGains gains() const;
    NS_Displays::GeqLevels m_levels {};
    QPixmap m_background;
};
