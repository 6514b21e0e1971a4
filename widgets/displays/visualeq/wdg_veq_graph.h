#pragma once
// CVEQGraph_qarn3: the graph of a six-band equaliser effect: a log frequency
// axis, a level axis, one response curve per band, the curve of the whole
// equaliser and a draggable handle per band. It binds the console parameters
// 11 .. 36 of its effect element; the curves come from a local model of the
// equaliser, resynchronised from the console on every change. Dragging a
// handle writes the band's frequency (and gain, where allowed) to the
// console; the graph follows only the console's echo.

#include <QLabel>

#include "widgets/displays/dsp/veq_binding.h"
#include "widgets/displays/dsp/veq_graph_geometry.h"
#include "widgets/displays/wdg_bound_display.h"

class CVEQGraph_qarn3 : public QLabel, public TBoundDisplay_qarn3 {
    Q_OBJECT
    QARN_BOUND_CONTROL_PROPERTIES
    Q_PROPERTY(QString pointerImgFilename READ pointerImgFilename WRITE setPointerImgFilename)
public:
    // The graph's frame in widget pixels.
    static constexpr QRect kGraphRect {NS_Displays::kVeqGraphLeft, NS_Displays::kVeqGraphTop,
                                       NS_Displays::kVeqGraphWidth, NS_Displays::kVeqGraphHeight};

    explicit CVEQGraph_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CVEQGraph_qarn3() override;

    QString pointerImgFilename() const { return m_pointerName; }
    void setDefault();
    QSize sizeHint() const override;
    void ZoomIn();
    void ZoomOut();
    void ShiftUp();
    void ShiftDown();
    void ChangeHighFreq() { m_axes.fmax = NS_Displays::VEQBinding::maxFrequencyFor(m_model.sampleRate()); }
    static int GetFreqTag(int band) { return NS_Displays::VEQModel::frequencyCode(band); }
    static int GetLevTag(int band) { return NS_Displays::VEQModel::gainCode(band); }
    static int GetQTag(int band) { return NS_Displays::VEQModel::qCode(band); }
    void GetVolatileData(long& code, float& value) const
    {
        code = m_currentCode;
        value = m_currentValue;
    }
    void SetVolatileData(long code, float value)
    {
        m_currentCode = code;
        m_currentValue = value;
    }

    const NS_Displays::VEQModel& model() const { return m_model; }
    const NS_Displays::VEQAxes& axes() const { return m_axes; }
    int selectedBand() const { return m_selectedBand; }
    // The widget point of a band's handle as drawn.
    QPoint handlePoint(int band) const;

    void connectMemAPI() override;
    // Records every parameter the graph follows (an undo step of a flat).
    void copyParameters(QDataStream& stream, unsigned flags) override;
    void repaintScreenPrimitive(QPainter& painter) override;

public slots:
    void process(const quint8* bytes, int type, quint32 flags) override;
    QARN_BOUND_CONTROL_SETTER_SLOTS
    void setPointerImgFilename(const QString& name);
    void doFlat();
    void doDefault();
    void handle_sampleFreqChange(int);
    void doZoomIn();
    void doZoomOut();
    void setG1Status(int type) { m_g1Editable = type > 1; }
    void setG6Status(int type) { m_g6Editable = type > 1; }

signals:
    void setEq1SelDisabled(bool);
    void setEq6SelDisabled(bool);

protected:
    QList<quint32> observedKeys() const override;
    void connected() override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void InitialiseEffect();
    void valueChanged();
    void write(const QList<NS_Displays::VEQParamWrite>& writes);
    NS_Displays::VEQRawValues rawValues() const;
    NS_Displays::VEQRawRanges rawRanges() const;
    bool gainEditable(int band) const;
    void drawVerticalScale(QPainter& p);
    void drawHorizontalScale(QPainter& p);
    void drawGraph(QPainter& p);
    void drawCurve(QPainter& p, int selector, const QColor& colour);

    NS_Displays::VEQBinding m_binding;
    NS_Displays::VEQModel m_model;
    NS_Displays::VEQAxes m_axes;
    QString m_pointerName;
    QPixmap m_pointer;
    int m_selectedBand = 0;
    bool m_g1Editable = true, m_g6Editable = true;
    long m_currentCode = -1;
    float m_currentValue = 0;
    NS_Displays::VEQHit m_hit;
    bool m_gainDragAllowed = false;
    bool m_dragging = false;
    QPoint m_press;
};
