#pragma once
// CEqCurve_qarn3: the frequency response of a channel's four-band parametric
// EQ (and, on input channels, its high-pass filter), bound to the EQ element
// as a whole ("FEkInputEQ;10FEkMixEQ;..."). Dragging a band's handle writes
// its frequency and gain; the curve itself follows only the model's
// notifications, which arrive as one marshalled recalculation per burst.

#include <array>

#include "widgets/displays/dsp/eq_band_set.h"
#include "widgets/displays/wdg_bound_display_widget.h"

class CEqCurve_qarn3 : public CBoundDisplayWidget_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QPixmap handleImage READ handleImage WRITE setHandleImage)
    Q_PROPERTY(int nHandleImages READ nHandleImages WRITE setnHandleImages)
public:
    explicit CEqCurve_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CEqCurve_qarn3() override;

    void setPixmap(const QPixmap& pixmap) { m_pixmap = pixmap; }
    QPixmap pixmap() const { return m_pixmap; }
    QPixmap handleImage() const { return m_handleImage; }
    int nHandleImages() const { return m_nHandleImages; }
    void setMustCatchHandle(bool on) { m_mustCatchHandle = on; }
    QSize sizeHint() const override;
    // Recalculates and repaints now.
    void repaintScreen();
    void repaintScreenPrimitive(QPainter& painter) override;

    // The band set last drawn, the handle being dragged (-1 none), whether a
    // recalculation is posted.
    const NS_Displays::T_EQ_DATASET& bandSet() const { return m_bands; }
    int selectedHandle() const { return m_selectedHandle; }
    bool repaintPending() const { return m_repaintPending; }
    const NS_Displays::EqCurveAxes& axes() const { return m_axes; }
    // The widget point of handle h as drawn (band records with a code, in order).
    QPoint handlePoint(int h) const;
    int handleCount() const;

    // The recalculation that a posted event runs on the GUI thread.
    static void ForceUpdateRecalc_bridge(QObject* receiver);

public slots:
    void process(const quint8* bytes, int type, quint32 flags) override;
    void setHandleImage(const QPixmap& strip);
    void setnHandleImages(int n) { m_nHandleImages = n; }

protected:
    QList<quint32> observedKeys() const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    struct Handle {
        int record;
        QPoint point;
        bool pass; // a high-pass or low-pass record
    };
    bool isInput() const { return m_element == NS_Displays::kEqInputElement; }
    NS_Displays::EqChannelValues channelValues() const;
    void buildBandSet();
    // Handles from the band records (press) or from the model (drawing).
    QList<Handle> handles(bool fromModel) const;
    void requestRepaint();
    void selectHandle(int h);
    void drawArea(QPainter& painter, const QList<QPoint>& p, const QList<QPoint>& q, int mid);

    bool m_pressed = false;
    int m_selectedHandle = -1;
    std::array<int32_t, 571> m_levels {};
    NS_Displays::EqCurveAxes m_axes;
    NS_Displays::T_EQ_DATASET m_bands;
    bool m_repaintPending = false;
    QPixmap m_pixmap;
    QPixmap m_handleImage;
    int m_nHandleImages = 1;
    bool m_mustCatchHandle = false;
};
