/*
 * Turns the reverb parameters into a perspective drawing. Knobs and presets feed SetParameter,
 * which stores the value in the envelope model and marks the affected curves dirty; the next
 * repaint lets updateData rebuild just those point lists before anything is drawn. The zoom sets
 * the time span of the box's width, and AutoZoom can fit it to the length of the tail, but not
 * while a mouse button is held on the graph. The knobs are child objects found anew through
 * knobs(), whose order also decides which effect parameter each one is bound to.
 */
#include "widgets/displays/reverb/wdg_reverb_graph.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "widgets/displays/reverb/wdg_reverb_knob.h"

using namespace NS_Displays;

namespace {

// The box: front bottom left A (time 0, -60 dB, 20 Hz), back bottom left B
// (20 kHz), front bottom right D (end of the span), front top left E (0 dB).
constexpr QPoint kA(39, 293), kB(129, 203), kD(319, 293), kE(39, 209), kF(129, 119);
// Equals the height of the box's edges, kA.y() - kE.y() = 293 - 209 and kB.y() - kF.y() = 203 -
// 119, so it has to change together with the corners.
constexpr int kLevelPixels = 84; // 60 dB
constexpr float kLevelRangeDb = 60.0f;
const QColor kGuideColour(204, 255, 0);
// The knobs' value labels are 9 pixels high: the console's small font at a
// pixel size whose figures fit them whole.
constexpr int kLabelFontPixels = 9;
const QColor kCurveColour(255, 0, 255);

// Row fill colours by diffusion 0 .. 10; the entry of 10 is each row's hatch colour.
// clang-format off
const QColor kFillColours[11][3] = {
    {{7, 29, 43},  {7, 29, 43},  {7, 29, 43}},
    {{7, 27, 57},  {7, 36, 57},  {7, 40, 57}},
    {{7, 25, 70},  {7, 43, 70},  {7, 51, 70}},
    {{7, 23, 83},  {7, 50, 83},  {7, 63, 83}},
    {{7, 21, 96},  {7, 57, 96},  {7, 74, 96}},
    {{6, 19, 110}, {6, 64, 110}, {6, 85, 110}},
    {{6, 18, 123}, {6, 71, 132}, {6, 96, 123}},
    {{6, 16, 136}, {6, 78, 136}, {6, 108, 136}},
    {{6, 14, 149}, {6, 85, 149}, {6, 119, 149}},
    {{6, 12, 163}, {6, 92, 163}, {6, 130, 163}},
    {{6, 10, 176}, {6, 99, 176}, {6, 141, 176}},
};
// Outline colours up to the first diffusion value, when SetParameter replaces them with
// kLineColours.
const QColor kLineColoursAtCreation[3] = {{0, 0, 91}, {0, 34, 91}, {0, 51, 91}};
const QColor kLineColours[3] = {{0, 0, 255}, {0, 139, 255}, {0, 204, 255}};

// clang-format on

} // namespace

// clang-format off
const CReverbGraph_qarn3::Preset CReverbGraph_qarn3::kPresets[kPresetCount] = {
    {"Large Hall",  {0, 26, 10, 200, 0,  43, 30, 8, 12, 51, 127, 0, 32, 64}},
    {"Medium Hall", {0, 17, 10, 15,  0,  47, 25, 8, 12, 51, 127, 0, 32, 64}},
    {"Warm Room",   {0, 2,  9,  0,   8,  50, 19, 7, 10, 26, 127, 1, 32, 64}},
    {"Woody Room",  {0, 7,  8,  0,   0,  52, 23, 8, 9,  47, 127, 1, 32, 64}},
    {"Plate1",      {0, 25, 10, 0,   15, 47, 15, 4, 7,  0,  127, 2, 32, 64}},
    {"Plate2",      {0, 25, 10, 0,   15, 47, 15, 4, 7,  0,  127, 2, 32, 64}},
};
// clang-format on
const float CReverbGraph_qarn3::kZoomSpansMs[kZoomCount] = {500, 1000, 2000, 3000, 4000, 5000, 10000, 25000, 50000};
int CReverbGraph_qarn3::s_savedZoom = -1;

CReverbGraph_qarn3::CReverbGraph_qarn3(QWidget* parent, const char*)
    : CBoundDisplayWidget_qarn3(parent), m_model(std::make_unique<ReverbEnvelopeModel>())
{
    QFont labels(QStringLiteral("Vandral Dot Font 1"));
    labels.setPixelSize(kLabelFontPixels);
    setFont(labels);
    m_model->setFamily(kReverbHall);
    for (int r = 0; r < 3; ++r) {
        // One point per column plus the start and end points on the baseline: 282 entries.
        m_rowPoints[r].resize(kColumns + 2);
        m_lineColour[r] = kLineColoursAtCreation[r];
    }
    m_reverbTimePoints.resize(kCurvePoints);
    m_filterPoints.resize(kCurvePoints);
    m_levels.resize(kColumns);
    m_reverbTimeValues.resize(kCurvePoints);
    m_filterValues.resize(kCurvePoints);
    setDiffusionColours(0);
    const float bandHz[3] = {100.0f, 1000.0f, 10000.0f};
    for (int r = 0; r < 3; ++r) {
        const int x = logPixel(bandHz[r], kA.x(), kB.x());
        // The depth edge from kA to kB climbs one pixel for each pixel to the right, 90 each way,
        // so a band at x 89 starts at y 293 - 50 = 243.
        m_rowStart[r] = QPoint(x, kA.y() - (x - kA.x()));
        m_rowEnd[r] = m_rowStart[r] + QPoint(kColumns, 0);
    }
    // Set by hand because setZoom returns early when the zoom does not change, and the model needs
    // a span before the first curve is computed.
    m_model->spanMs = kZoomSpansMs[m_zoom];
    m_model->columns = kColumns;
    // The graph is the parent, so it owns the knobs and knobs() can find them. They must exist
    // before setDefaults hands out the preset values.
    for (int i = 0; i < kReverbKnobCount; ++i)
        new ReverbKnob(i, this);
    setDefaults(0);
    takeNoEdits();
}

CReverbGraph_qarn3::~CReverbGraph_qarn3() = default;

void CReverbGraph_qarn3::setBackgroundPixmap(const QPixmap& pixmap)
{
    m_background = pixmap;
    invalidatePicture();
}

QList<ReverbKnob*> CReverbGraph_qarn3::knobs() const
{
    QList<ReverbKnob*> list;
    for (QObject* c : children())
        if (auto* k = qobject_cast<ReverbKnob*>(c))
            list.append(k);
    return list;
}

void CReverbGraph_qarn3::setSelectedKind(int kind)
{
    m_selectedKind = kind;
    invalidatePicture();
}

// Only flags are set here; the points are computed at the next paint, so several changes before it
// cost one rebuild per part.
void CReverbGraph_qarn3::markDirty(std::initializer_list<int> parts)
{
    for (int p : parts)
        m_dirty[p] = true;
    invalidatePicture();
}

void CReverbGraph_qarn3::setDiffusionColours(int diffusion)
{
    // The colour table has 11 entries, so the index is held to 0 .. 10.
    const int d = std::clamp(diffusion, 0, 10);
    for (int r = 0; r < 3; ++r)
        m_fillColour[r] = kFillColours[d][r];
}

void CReverbGraph_qarn3::setZoom(int zoom)
{
    if (zoom == m_zoom)
        return;
    // An index past the end is held to the last span: 12 becomes 8, which is 50000 ms.
    m_zoom = std::clamp(zoom, 0, kZoomCount - 1);
    m_model->spanMs = kZoomSpansMs[m_zoom];
    emit zoomUpdated(m_zoom);
    markDirty({kDirtyRow0, kDirtyRow1, kDirtyRow2, kDirtyReverbTime, kDirtyFilter});
}

// Chooses the shortest span in which the tail ends before 95 % of the width. It does nothing
// during a mouse action, and with auto zoom off it acts just for a change of family.
void CReverbGraph_qarn3::AutoZoom(int kind)
{
    if (!m_idle || !(m_autoZoom || kind == kReverbKindFamily))
        return;
    if (kind != -1 && kind != kReverbKindTime && kind != kReverbKindRoomSize && kind != kReverbKindFamily)
        return;
    // Reverb time in milliseconds plus the predelay. A tail of 1.9 s with 20 ms of predelay ends
    // at 1920: 2000 * 0.95 = 1900 is too short, so the 3000 ms span is taken.
    const float end = 1000.0f * reverbTimeSeconds(m_model->family, m_model->roomSize, m_model->rtIndex) +
                      m_model->current().predelayMs;
    // The longest span stands if none is long enough.
    int z = kZoomCount - 1;
    for (int i = 0; i < kZoomCount; ++i)
        if (kZoomSpansMs[i] * 0.95f > end) {
            z = i;
            break;
        }
    setZoom(z);
}

// Gives the value in the scale the model stores, for some kinds an index and not seconds or hertz.
// An unknown kind gives 0.
float CReverbGraph_qarn3::GetParameter(int kind) const
{
    const ReverbEnvelopeModel& m = *m_model;
    switch (kind) {
    case kReverbKindTime:
        return m.rtIndex;
    case kReverbKindDiffusion:
        return m.diffusion;
    case kReverbKindInitialDelay:
        return m.initialDelay;
    case kReverbKindHpf:
        return m.hpfIndex;
    case kReverbKindLpf:
        return m.lpfIndex;
    case kReverbKindRoomSize:
        return m.roomSize;
    case kReverbKindHiRatio:
        return m.hiRatio;
    case kReverbKindLowRatio:
        return m.lowRatio;
    case kReverbKindDelay:
        return m.delay;
    case kReverbKindExtra:
        return m.extra;
    case kReverbKindFamily:
        return m.family;
    case kReverbKindLowFreq:
        return m.lowFreqIndex;
    default:
        return 0;
    }
}

// Cuts the value to an int, stores it in the model and marks the parts of the picture that depend
// on it. A new kind needs its own set of parts here, or its curves keep their old shape until
// something else marks them.
void CReverbGraph_qarn3::SetParameter(int kind, float value)
{
    const int v = int(value);
    ReverbEnvelopeModel& m = *m_model;
    const std::initializer_list<int> rows = {kDirtyRow0, kDirtyRow1, kDirtyRow2};
    switch (kind) {
    case kReverbKindTime:
        m.setReverbTimeIndex(v);
        markDirty({kDirtyRow0, kDirtyRow1, kDirtyRow2, kDirtyReverbTime});
        break;
    case kReverbKindDiffusion:
        m.setDiffusion(v);
        markDirty(rows);
        break;
    case kReverbKindInitialDelay:
        m.setInitialDelay(v);
        markDirty({kDirtyRow0, kDirtyRow1, kDirtyRow2, kDirtyReverbTime});
        break;
    case kReverbKindHpf:
        m.setHpf(v);
        markDirty({kDirtyRow0, kDirtyRow1, kDirtyRow2, kDirtyFilter});
        break;
    case kReverbKindLpf:
        m.setLpf(v);
        markDirty({kDirtyRow0, kDirtyRow1, kDirtyRow2, kDirtyFilter});
        break;
    case kReverbKindRoomSize:
        m.setRoomSize(v);
        markDirty({kDirtyRow0, kDirtyRow1, kDirtyRow2, kDirtyReverbTime});
        break;
    // The high ratio reshapes just the 10 kHz row at the back and the curve on the floor; the low
    // ratio below does the same for the two front rows.
    case kReverbKindHiRatio:
        m.setHiRatio(v);
        markDirty({kDirtyRow2, kDirtyReverbTime});
        break;
    case kReverbKindLowRatio:
        m.setLowRatio(v);
        markDirty({kDirtyRow0, kDirtyRow1, kDirtyReverbTime});
        break;
    case kReverbKindDelay:
        m.setDelay(v);
        markDirty(rows);
        break;
    // No part of the picture is marked for this value.
    case kReverbKindExtra:
        m.setExtra(v);
        break;
    case kReverbKindFamily:
        m.setFamily(v);
        markDirty(rows);
        break;
    case kReverbKindLowFreq:
        m.setLowFreq(v);
        markDirty({kDirtyRow0, kDirtyRow1, kDirtyRow2, kDirtyReverbTime});
        break;
    default:
        break;
    }
    // AutoZoom itself drops the kinds that do not change the length of the tail.
    if (kind >= 0 && kind <= 13)
        AutoZoom(kind);
    if (kind == kReverbKindDiffusion) {
        for (int r = 0; r < 3; ++r)
            m_lineColour[r] = kLineColours[r];
        setDiffusionColours(v);
    }
}

// Loads a preset into the knobs and the model; an index outside the table changes nothing.
void CReverbGraph_qarn3::setDefaults(int preset)
{
    if (preset < 0 || preset >= kPresetCount)
        return;
    const QList<ReverbKnob*> all = knobs();
    for (int kind = 0; kind < kPresetKinds; ++kind) {
        const float v = kPresets[preset].values[kind];
        for (ReverbKnob* k : all)
            if (k->kind() == kind) {
                // The knob gets the value cut to an int, just as SetParameter cuts it for the
                // model, so the two agree.
                k->setLastValue(int(v));
                SetParameter(kind, v);
                break;
            }
        // Reaches the kinds that have no knob as well.
        SetParameter(kind, v);
    }
}

void CReverbGraph_qarn3::setReverbType(const revType type)
{
    if (int(type) == m_reverbType || type < Large_Hall || type > Plate_2)
        return;
    m_reverbType = type;
    // The type doubles as the preset index, so revType and kPresets must keep the same order.
    setDefaults(type);
    // Two types share each family: Warm_Room (2) and Woody_Room (3) both give 1, the plates 4 and
    // 5 give 2.
    m_model->setFamily(type / 2);
    markDirty({kDirtyRow0, kDirtyRow1, kDirtyRow2, kDirtyReverbTime, kDirtyFilter});
}

void CReverbGraph_qarn3::connectMemAPI()
{
    if (!memAPIReady())
        return;
    int n = 0;
    for (ReverbKnob* k : knobs()) {
        ++n;
        // The address is numbered from 1 by the knob's place in knobs(), so a change in the order
        // of the children binds knobs to other parameters. It is set before the knob is connected.
        k->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam%1").arg(n));
        m_memAPI->MAPI_connectProxy(k, channelIndex());
    }
    invalidatePicture();
}

// The search goes on after a hit, so where knobs overlap the last one wins, which is also the one
// drawKnobs paints on top.
ReverbKnob* CReverbGraph_qarn3::knobAt(const QPoint& point) const
{
    ReverbKnob* hit = nullptr;
    for (ReverbKnob* k : knobs()) {
        const QRect r = k->knobRect();
        if (point.x() >= r.left() && point.x() <= r.right() && point.y() >= r.top() && point.y() <= r.bottom())
            hit = k;
    }
    return hit;
}

TMemProxy_qarn3* CReverbGraph_qarn3::realMemoryProxy(QMouseEvent* e)
{
    // The graph has no parameter of its own, so the knob under the mouse stands in for it; a null
    // event or a miss gives null.
    return e ? knobAt(e->position().toPoint()) : nullptr;
}

void CReverbGraph_qarn3::mousePressEvent(QMouseEvent* e)
{
    m_draggedKnob = nullptr;
    if (e->button() != Qt::LeftButton)
        return;
    // Holds AutoZoom off until the release, so the time scale does not shift under the knob being
    // dragged.
    m_idle = false;
    m_draggedKnob = knobAt(e->position().toPoint());
    if (m_draggedKnob)
        m_draggedKnob->beginDrag(e);
}

void CReverbGraph_qarn3::mouseMoveEvent(QMouseEvent* e)
{
    // m_draggedKnob is a QPointer and turns null if the knob is destroyed during the drag.
    if (!m_draggedKnob)
        return;
    m_idle = false;
    m_draggedKnob->dragTo(e);
}

void CReverbGraph_qarn3::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_draggedKnob) {
        m_idle = true;
        return;
    }
    // Must be set before AutoZoom, which returns at once while a mouse action is marked; the call
    // below makes up for the zoom held back during the drag.
    m_idle = true;
    m_draggedKnob->endDrag();
    AutoZoom(m_selectedKind);
    m_draggedKnob = nullptr;
}

// Builds one band's outline: the start point, one point per column at the height of its level,
// then the end point. The row index is held to 0 .. 2.
void CReverbGraph_qarn3::UpdateEnvelopePoints(int row, QPoint start, QPoint end)
{
    row = std::clamp(row, 0, 2);
    m_model->envelopeLevels(row, m_levels.data());
    QVector<QPoint>& pts = m_rowPoints[row];
    pts[0] = start;
    for (int i = 0; i < kColumns; ++i) {
        const float level = m_levels[i];
        // Height above the floor in dB, from 0 at -60 dB or less to 60 at 0 dB or more.
        const float w = level <= -kLevelRangeDb ? 0.0f : std::min(level, 0.0f) + kLevelRangeDb;
        // At -30 dB w is 30, which makes 30 * 84 / 60 = 42 pixels: y 251 for a baseline at 293.
        // The outer min keeps the point from falling below the baseline.
        const int y = std::min(start.y(), start.y() - int(w * kLevelPixels / kLevelRangeDb));
        pts[i + 1] = QPoint(start.x() + i, y);
    }
    pts[kColumns + 1] = end;
}

// Lays the reverb time across frequency on the floor, where each step of i goes one pixel back in
// depth.
void CReverbGraph_qarn3::UpdateReverbTimePoints()
{
    m_model->reverbTimeCurve(m_reverbTimeValues.data(), kCurvePoints);
    const float span = zoomSpanMs();
    for (int i = 0; i < kCurvePoints; ++i) {
        // Time becomes a distance along the front edge, held inside the box: 1500 ms in a 3000 ms
        // span gives 39 + 140 = 179. The slant then adds i, so at i = 30 the point is (209, 263).
        const int x = std::clamp(kA.x() + int(m_reverbTimeValues[i] / span * float(kD.x() - kA.x())), kA.x(), kD.x());
        const int y = kA.y() - i;
        m_reverbTimePoints[i] = QPoint(x + (kA.y() - y), y);
    }
}

void CReverbGraph_qarn3::UpdateFilterPoints()
{
    m_model->filterCurve(m_filterValues.data(), kCurvePoints);
    for (int i = 0; i < kCurvePoints; ++i) {
        // Same dB scale as the envelope, but on the left wall, where the slant lifts each point by
        // its distance from the front edge: -30 dB at i = 45 gives y 251, then the point (84,
        // 206).
        const float w = std::clamp(m_filterValues[i], -kLevelRangeDb, 0.0f) + kLevelRangeDb;
        const int y = std::clamp(kA.y() - int(w * kLevelPixels / kLevelRangeDb), kE.y(), kA.y());
        const int x = kA.x() + i;
        m_filterPoints[i] = QPoint(x, y - (x - kA.x()));
    }
}

// Rebuilds the parts marked dirty and clears their flags. It runs just when there is a background
// to draw on; until then the flags stay set.
void CReverbGraph_qarn3::updateData()
{
    for (int row : {2, 1, 0})
        if (m_dirty[row]) {
            UpdateEnvelopePoints(row, m_rowStart[row], m_rowEnd[row]);
            m_dirty[row] = false;
        }
    if (m_dirty[kDirtyReverbTime]) {
        UpdateReverbTimePoints();
        m_dirty[kDirtyReverbTime] = false;
    }
    if (m_dirty[kDirtyFilter]) {
        UpdateFilterPoints();
        m_dirty[kDirtyFilter] = false;
    }
}

void CReverbGraph_qarn3::drawKnobs(QPainter& p)
{
    for (ReverbKnob* k : knobs()) {
        p.save();
        // Moves the origin to the knob's corner so it can draw in its own coordinates; save and
        // restore keep its painter changes from the next knob.
        p.translate(k->knobRect().topLeft());
        k->drawKnob(p);
        p.restore();
    }
}

// Draws the guide from the selected knob to the points it acts on. It reads the point lists, so it
// has to run after updateData. Without a selection, or with the knob outside the shown span,
// nothing is drawn.
void CReverbGraph_qarn3::DrawEditMarker(QPainter& p)
{
    if (m_selectedKind == -1)
        return;
    ReverbKnob* knob = nullptr;
    for (ReverbKnob* k : knobs())
        if (k->kind() == m_selectedKind && k->isShownInSpan()) {
            knob = k;
            break;
        }
    if (!knob)
        return;
    const QRect r = knob->knobRect();
    p.setPen(QPen(kGuideColour, 0));
    auto square = [&](QPoint c) { p.drawRect(c.x() - 2, c.y() - 2, 4, 4); };
    // Entry 0 is the start point, so column c sits at c + 1; the clamp keeps knobs near the edges
    // inside the list.
    auto rowPoint = [&](int row, int c) { return m_rowPoints[row][std::clamp(c + 1, 0, kColumns + 1)]; };
    auto curvePoint = [](const QVector<QPoint>& pts, int i) { return pts[std::clamp(i, 0, int(pts.size()) - 1)]; };
    switch (m_selectedKind) {
    case kReverbKindTime:
    case kReverbKindInitialDelay:
    case kReverbKindDelay: {
        // Column under the knob, measured from the box's left edge: a knob with its left side at
        // 139 gives c = 103 and a guide at x 142.
        const int c = r.left() - kA.x() + 3;
        p.drawLine(kA.x() + c, r.top(), kA.x() + c, kA.y());
        p.drawLine(kA.x() + c, kA.y(), kB.x() + c, kB.y());
        for (int row = 0; row < 3; ++row) {
            const QPoint pt = rowPoint(row, c);
            // Stops 2 pixels below the curve point, at the lower edge of its square.
            p.drawLine(m_rowStart[row].x() + c, m_rowStart[row].y(), m_rowStart[row].x() + c, pt.y() + 2);
            square(pt);
        }
        break;
    }
    case kReverbKindHpf: {
        const int c = r.left() - kA.x() + 3;
        const QPoint pt = curvePoint(m_filterPoints, c);
        p.drawLine(kA.x() + c, r.bottom(), pt.x(), pt.y() + 2);
        square(pt);
        break;
    }
    case kReverbKindLpf: {
        const int c = r.right() - kA.x() - 5;
        // The filter curve has one point per pixel of x, so a column offset serves as its index.
        const QPoint pt = curvePoint(m_filterPoints, c - 1);
        p.drawLine(kA.x() + c, r.bottom(), pt.x(), pt.y() + 2);
        square(pt);
        break;
    }
    case kReverbKindRoomSize: {
        const int c = r.left() - kA.x() + 3;
        // A closed outline of the box's cross-section at this time: down the front, back along the
        // floor, up the rear and forward along the top.
        const QPoint slice[] = {{kA.x() + c, r.top()}, {kA.x() + c, kA.y()}, {kB.x() + c, kB.y()},
                                {kF.x() + c, kF.y()},  {kE.x() + c, kE.y()}, {kA.x() + c, r.top()}};
        p.drawPolyline(slice, 6);
        break;
    }
    case kReverbKindHiRatio: {
        const int c = r.left() - kB.x() + 3;
        p.drawLine(kB.x() + c, r.bottom(), kB.x() + c, kB.y() - 2);
        square(QPoint(kB.x() + c, kB.y()));
        break;
    }
    case kReverbKindLowRatio: {
        const int c = r.left() - kB.x() + 3;
        p.drawLine(kB.x() + c, r.bottom(), kB.x() + c, kB.y());
        p.drawLine(kB.x() + c, kB.y(), kA.x() + c, kA.y());
        square(QPoint(kA.x() + c, kA.y()));
        break;
    }
    case kReverbKindLowFreq: {
        const int e = r.left() - kD.x();
        // The right floor edge slants one to one, so the knob's distance from kD gives the depth.
        // A left side at 350 gives e = 31 and y = 263, the same y as curve point 30 read below.
        const int y = kD.y() + 1 - e;
        const int x = curvePoint(m_reverbTimePoints, e - 1).x();
        p.drawLine(r.left(), r.top(), r.left(), y);
        p.drawLine(r.left(), y, x + 3, y);
        square(QPoint(x + 1, y));
        break;
    }
    default:
        break;
    }
}

void CReverbGraph_qarn3::repaintScreenPrimitive(QPainter& p)
{
    if (m_background.isNull() || m_background.width() == 0) {
        p.fillRect(rect(), palette().color(backgroundRole()));
        return;
    }
    updateData();
    p.drawPixmap(0, 0, m_background);
    // Rows go from back to front so that nearer bands cover farther ones. All three fills come
    // before the outlines, so a rear band's lines stay visible over a front fill.
    for (int row : {2, 1, 0}) {
        p.setPen(QPen(m_fillColour[row], 0));
        p.setBrush(m_fillColour[row]);
        p.drawPolygon(m_rowPoints[row].constData(), int(m_rowPoints[row].size()));
    }
    p.setBrush(Qt::NoBrush);
    for (int row : {2, 1, 0}) {
        const QVector<QPoint>& pts = m_rowPoints[row];
        p.setPen(QPen(m_lineColour[row], 0));
        p.drawPolyline(pts.constData(), int(pts.size()));
        p.drawLine(pts.last(), pts.first());
        p.setPen(QPen(kFillColours[10][row], 0));
        const int baseline = m_rowStart[row].y();
        // Every third column is hatched, shifted by row so the bands do not share columns: row 0
        // takes x 90 and 93, row 1 takes 91 and 94, row 2 takes 92 and 95.
        for (int i = 1; i <= kColumns; ++i)
            if (pts[i].x() % 3 == row)
                p.drawLine(pts[i].x(), baseline, pts[i].x(), pts[i].y());
    }
    p.setPen(QPen(kCurveColour, 0));
    p.drawPolyline(m_reverbTimePoints.constData(), int(m_reverbTimePoints.size()));
    p.drawPolyline(m_filterPoints.constData(), int(m_filterPoints.size()));
    // Knobs and guide come last so that no curve covers them.
    drawKnobs(p);
    DrawEditMarker(p);
}
