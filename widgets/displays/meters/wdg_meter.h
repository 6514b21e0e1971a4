#pragma once
// CMeter_qarn3: the bar meter. Bound to a console meter address, it asks the
// model's meter service for the address's readings and shows each as a lit
// part of its lit image over its background image, by one of ten level
// tables chosen by the meter selector: level meters light from the bottom up
// (selector 2 is an on/off lamp), gain-reduction meters from the top down.
// A level meter can also show the held peak as one lit segment.

#include "widgets/displays/dsp/meter_tables.h"
#include "widgets/displays/meters/wdg_meter_display.h"

class CMeter_qarn3 : public CMeterDisplay_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QPixmap meterImage READ meterImage WRITE setMeterImage)
    Q_PROPERTY(QPixmap meterBgndImage READ meterBgndImage WRITE setMeterBgndImage)
    Q_PROPERTY(EMeterSelector meterSelector READ meterSelector WRITE setMeterSelector)
    Q_PROPERTY(bool peakHoldEnabled READ peakHoldEnabled WRITE setPeakHoldEnabled)
public:
    enum EMeterSelector {
        eMtr_Normal_Offset = NS_Displays::eMtr_Normal_Offset,
        eMtr_Normal = NS_Displays::eMtr_Normal,
        eMtr_Sigma = NS_Displays::eMtr_Sigma,
        eMtr_Layer = NS_Displays::eMtr_Layer,
        eMtr_SelCh = NS_Displays::eMtr_SelCh,
        eMtr_CompOut = NS_Displays::eMtr_CompOut,
        eMtr_Normal_Eff = NS_Displays::eMtr_Normal_Eff,
        eMtr_GR_Offset = NS_Displays::eMtr_GR_Offset,
        eMtr_GR = NS_Displays::eMtr_GR,
        eMtr_CompGR = NS_Displays::eMtr_CompGR,
        eMtr_GR_SelCh = NS_Displays::eMtr_GR_SelCh,
        eMtr_GR_Eff = NS_Displays::eMtr_GR_Eff,
    };
    Q_ENUM(EMeterSelector)

    explicit CMeter_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CMeter_qarn3() override;

    void setMeterImage(const QPixmap& image);
    void setMeterBgndImage(const QPixmap& image) { m_background = image; }
    // Another lit image of the same size; the caller schedules the repaint.
    void setChangeMeterImage(const QPixmap& image) { m_lit = image; }
    QPixmap meterImage() const { return m_lit; }
    QPixmap meterBgndImage() const { return m_background; }
    void setMeterSelector(EMeterSelector selector);
    EMeterSelector meterSelector() const { return EMeterSelector(m_scale.selector()); }
    bool peakHoldEnabled() const { return m_scale.peakHoldEnabled(); }
    // The meter's length along its axis.
    int available() const { return m_vertical ? height() : width(); }
    const NS_Displays::MeterScale& scale() const { return m_scale; }

    void repaintScreenPrimitive(QPainter& painter) override;

public slots:
    void process(const quint8* bytes, int type, quint32 flags) override;
    void setPeakHoldEnabled(bool on);
    void resetMeter();

protected:
    void applyOnline(bool online) override;
    void connected() override;
    void paintEvent(QPaintEvent*) override;

private:
    void valueChange();
    void drawSpan(QPainter& painter, const NS_Displays::MeterSpan& span);

    NS_Displays::MeterScale m_scale;
    QPixmap m_lit;
    QPixmap m_background;
    bool m_vertical = true;
};
