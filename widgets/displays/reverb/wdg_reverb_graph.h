#pragma once
// CReverbGraph_qarn3: the picture of a reverb effect. A box in perspective
// whose width is time, height level and depth frequency holds the level
// envelope of the reverb tail in three bands (100 Hz at the front, 1 kHz,
// 10 kHz at the back), the reverb time across frequency on the floor and the
// response of the reverb's input filters on the left wall. Ten knobs around
// the box, bound to the effect's parameters 1 .. 10, show and change the
// reverb's parameters; while one is dragged a guide ties it to what it
// changes.

#include <QColor>
#include <QPointer>
#include <QVector>

#include "widgets/displays/dsp/reverb_envelope_model.h"
#include "widgets/displays/dsp/reverb_value_scales.h"
#include "widgets/displays/wdg_bound_display_widget.h"

class ReverbKnob;

class CReverbGraph_qarn3 : public CBoundDisplayWidget_qarn3 {
    Q_OBJECT
    Q_PROPERTY(revType reverbType READ reverbType WRITE setReverbType)
public:
    enum revType { Large_Hall = 0, Medium_Hall = 1, Warm_Room = 2, Woody_Room = 3, Plate_1 = 4, Plate_2 = 5 };
    Q_ENUM(revType)
    static constexpr int kZoomCount = 9;
    static const float kZoomSpansMs[kZoomCount];
    static constexpr int kColumns = 280;
    static constexpr int kCurvePoints = 90;
    // The preset of each reverb type: its name and the values of the kinds 0 .. 13.
    static constexpr int kPresetCount = 6;
    static constexpr int kPresetKinds = 14;
    struct Preset {
        const char* name;
        float values[kPresetKinds];
    };
    static const Preset kPresets[kPresetCount];

    explicit CReverbGraph_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CReverbGraph_qarn3() override;

    // The box artwork the window supplies; without one only a fill is drawn.
    void setBackgroundPixmap(const QPixmap& pixmap);
    QPixmap backgroundPixmap() const { return m_background; }
    revType reverbType() const { return revType(m_reverbType); }
    int zoom() const { return m_zoom; }
    float zoomSpanMs() const { return kZoomSpansMs[m_zoom]; }
    bool autoZoom() const { return m_autoZoom; }
    int selectedKind() const { return m_selectedKind; }
    void setSelectedKind(int kind);
    const NS_Displays::ReverbEnvelopeModel& model() const { return *m_model; }
    QList<ReverbKnob*> knobs() const;
    QColor lineColour(int row) const { return m_lineColour[row]; }
    QColor fillColour(int row) const { return m_fillColour[row]; }

    float GetParameter(int kind) const;
    void SetParameter(int kind, float value);
    void setDefaults(int preset);
    void AutoZoom(int kind);

    void connectMemAPI() override;
    void disconnectMemAPI() override { TMemProxy_qarn3::disconnectMemAPI(); }
    TMemProxy_qarn3* realMemoryProxy(QMouseEvent* e) override;
    void repaintScreenPrimitive(QPainter& painter) override;

    // The zoom index saved while the initial delay is dragged (-1 none), shared by all graphs.
    static int s_savedZoom;

signals:
    void zoomUpdated(int zoom);

public slots:
    void setZoom(int zoom);
    void setReverbType(const revType type);
    void setAutoZoom(bool on) { m_autoZoom = on; }
    // The graph follows no parameter of its own: its knobs do.
    void process(const quint8*, int, quint32) override { }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    enum Dirty { kDirtyRow0, kDirtyRow1, kDirtyRow2, kDirtyReverbTime, kDirtyFilter, kDirtyCount };
    ReverbKnob* knobAt(const QPoint& point) const;
    void markDirty(std::initializer_list<int> parts);
    void updateData();
    void UpdateEnvelopePoints(int row, QPoint start, QPoint end);
    void UpdateReverbTimePoints();
    void UpdateFilterPoints();
    void drawKnobs(QPainter& p);
    void DrawEditMarker(QPainter& p);
    void setDiffusionColours(int diffusion);

    std::unique_ptr<NS_Displays::ReverbEnvelopeModel> m_model;
    int m_selectedKind = -1;
    int m_zoom = 8;
    QPoint m_rowStart[3], m_rowEnd[3];
    QVector<QPoint> m_rowPoints[3];
    QVector<QPoint> m_reverbTimePoints, m_filterPoints;
    QVector<float> m_levels, m_reverbTimeValues, m_filterValues;
    bool m_dirty[kDirtyCount] = {};
    QColor m_lineColour[3], m_fillColour[3];
    int m_reverbType = Large_Hall;
    QPointer<ReverbKnob> m_draggedKnob;
    bool m_autoZoom = false;
    bool m_idle = true;
    QPixmap m_background;
};
