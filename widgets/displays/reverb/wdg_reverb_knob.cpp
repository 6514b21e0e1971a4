/*
 * Turns mouse movement on one reverb handle into console writes, and console notifications into
 * graph values. A drag runs beginDrag, dragTo, endDrag: the press point and the knob's rectangle
 * are frozen first, and later pointer positions are measured against them. dragTo computes a graph
 * value and setValue converts it to console units, but neither changes the graph; it moves when
 * process sees the value change and calls SetParameter. m_lastValue, the last graph value cut to a
 * whole number, is what both directions compare with to drop repeats.
 */
#include "widgets/displays/reverb/wdg_reverb_knob.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "utilities/utl_helpers.h"
#include "widgets/displays/reverb/wdg_reverb_graph.h"

using namespace NS_Displays;

namespace {
const QColor kDraggedLabel(204, 255, 0);
const QColor kOutOfSpanLabel(106, 116, 121);
// The label box reaches 8 pixels below its top.
constexpr int kLabelBottom = 8;
} // namespace

// An index outside the table is clamped to the first or last row, so m_info points at an existing
// entry. The graph becomes the QObject parent: it deletes the knob, and graph() finds it again
// through that link.
ReverbKnob::ReverbKnob(int index, CReverbGraph_qarn3* graph)
    : QObject(graph), TBoundControl_qarn3(nullptr), m_info(&kReverbKnobs[std::clamp(index, 0, kReverbKnobCount - 1)])
{
    setObjectName(QString::fromLatin1(m_info->objectName));
    m_image = NS_Utilities::loadPixmap(QStringLiteral("qarn_revb_%1").arg(QLatin1String(m_info->image)));
    if (m_image.width() > 0) {
        m_imageWidth = m_image.width();
        m_halfHeight = m_image.height() / 2;
        // A strip without alpha gets a mask guessed from its own background colour; otherwise it
        // would cover the graph with an opaque rectangle.
        if (!m_image.hasAlphaChannel()) {
            const QBitmap mask = m_image.createHeuristicMask(true);
            if (!mask.isNull())
                m_image.setMask(mask);
        }
    }
    m_rect = QRect(0, 0, 0, 0).adjusted(0, 0, -1, -1);
}

ReverbKnob::~ReverbKnob() = default;

CReverbGraph_qarn3* ReverbKnob::graph() const { return qobject_cast<CReverbGraph_qarn3*>(parent()); }

float ReverbKnob::spanMs() const
{
    const CReverbGraph_qarn3* g = graph();
    return reverbKnobSpanMs(kind(), g ? g->zoomSpanMs() : CReverbGraph_qarn3::kZoomSpansMs[0]);
}

QRect ReverbKnob::knobRect() const
{
    const CReverbGraph_qarn3* g = graph();
    if (!g)
        return {};
    const QPoint at = reverbKnobPosition(g->model(), *m_info, g->GetParameter(kind()), g->zoomSpanMs());
    // A QRect built from two points includes both corners, so an m_imageWidth of 20 gives a
    // rectangle 21 pixels wide.
    return QRect(at, QPoint(at.x() + m_imageWidth, at.y() + m_halfHeight));
}

bool ReverbKnob::isShownInSpan() const
{
    const CReverbGraph_qarn3* g = graph();
    return g && reverbKnobShownInSpan(g->model(), kind(), g->zoomSpanMs());
}

QString ReverbKnob::labelText() const
{
    if (!m_memAPI)
        return QStringLiteral("None");
    const CReverbGraph_qarn3* g = graph();
    const int value = g ? int(g->GetParameter(kind())) : 0;
    // The model's value tables are shared with the threads that write the
    // model: the text is made under the model lock.
    m_memAPI->MAPI_lock(true);
    const QString text = valueText(0, value, nullptr, 0, true);
    // This unlock pairs with the lock above; a return added between the two would leave the model
    // locked for the threads that write it.
    m_memAPI->MAPI_lock(false);
    return text.trimmed();
}

void ReverbKnob::drawKnob(QPainter& painter) const
{
    // Frames are stacked vertically: 0 at rest, 1 pressed, 2 outside the zoom span. A three-frame
    // strip 60 pixels high gives fh = 20, and the pressed frame then takes rows 20 to 38, leaving
    // out the last row of the frame.
    const int fh = m_image.height() / (m_info->threeFrames ? 3 : 2);
    const bool shown = isShownInSpan();
    QColor label = m_dragging ? kDraggedLabel : QColor(255, 255, 255);
    if (m_image.width() > 0) {
        if (!shown) {
            painter.drawPixmap(QPoint(0, 0), m_image, QRect(0, 2 * fh, m_image.width(), fh - 1));
            label = kOutOfSpanLabel;
        } else if (m_pressState == 0 || m_pressState == 1) {
            painter.drawPixmap(QPoint(0, 0), m_image, QRect(0, m_pressState * fh, m_image.width(), fh - 1));
        }
    }
    painter.setPen(QPen(label, 0, Qt::SolidLine));
    painter.drawText(labelRect(), Qt::AlignHCenter, labelText());
}

QRect ReverbKnob::labelRect() const
{
    const QPoint l = m_info->labelPos;
    // The right corner is inclusive, hence the minus one: a labelWidth of 30 at x = 5 spans
    // columns 5 to 34.
    return QRect(l, QPoint(l.x() + m_info->labelWidth - 1, l.y() + kLabelBottom));
}

void ReverbKnob::beginDrag(QMouseEvent* e)
{
    m_dragging = true;
    m_pressPos = e->position().toPoint();
    // Kept for the whole drag, because knobRect() follows the parameter and would shift the origin
    // under dragTo after each echoed value.
    m_rect = knobRect();
    m_pressState = 1;
    CReverbGraph_qarn3* g = graph();
    if (!g)
        return;
    g->setSelectedKind(kind());
    // The initial delay is dragged at zoom 0. The zoom in use is parked in a static member, shared
    // by all graphs, until endDrag puts it back.
    if (kind() == kReverbKindInitialDelay) {
        CReverbGraph_qarn3::s_savedZoom = g->zoom();
        g->setZoom(0);
    }
}

void ReverbKnob::dragTo(QMouseEvent* e)
{
    CReverbGraph_qarn3* g = graph();
    if (!m_dragging || !g)
        return;
    const QPoint m = e->position().toPoint();
    // Press-time corner plus pointer travel plus the fixed knob offset. With the corner at x =
    // 100, a press at 104 and the pointer at 110, the x is 106 plus the offset, so the knob does
    // not jump to the pointer.
    const QPoint h(kReverbKnobOffset.x() + m_rect.left() + m.x() - m_pressPos.x(),
                   kReverbKnobOffset.y() + m_rect.top() + m.y() - m_pressPos.y());
    const ReverbEnvelopeModel& model = g->model();
    const float tMs = reverbDragTimeMs(*m_info, g->zoomSpanMs(), h);
    const float f = reverbDragFrequency(*m_info, h);
    float v = 0;
    switch (kind()) {
    case kReverbKindTime:
        v = float(rtIndexForTime(model, tMs));
        break;
    case kReverbKindInitialDelay:
        v = float(initialDelayForTime(tMs));
        break;
    case kReverbKindHpf:
        v = float(hpfIndexFor(f));
        break;
    case kReverbKindLpf:
        v = float(lpfIndexFor(f));
        break;
    case kReverbKindLowFreq:
        v = float(lowFreqIndexFor(f));
        break;
    case kReverbKindRoomSize:
        v = float(sizeForTime(model, tMs));
        break;
    case kReverbKindHiRatio:
        v = float(hiRatioForTime(model, tMs));
        break;
    case kReverbKindLowRatio:
        v = float(lowRatioForTime(model, tMs));
        break;
    case kReverbKindDelay:
        v = float(delayForTime(model, tMs));
        break;
    default:
        // The remaining kinds use the pointer's own x, not the displaced point h.
        v = reverbDragDiffusion(*m_info, m.x());
        break;
    }
    v = std::clamp(v, m_info->minValue, m_info->maxValue);
    // Only a change of the whole part is written: going from 12.2 to 12.9 sends nothing.
    // m_lastValue is not updated here but when the console's change arrives in process.
    if (int(v) != m_lastValue)
        setValue(v);
}

void ReverbKnob::endDrag()
{
    m_dragging = false;
    m_pressState = 0;
    CReverbGraph_qarn3* g = graph();
    if (!g)
        return;
    g->setSelectedKind(-1);
    // -1 means that no zoom is parked, so ending the drag of another knob leaves the zoom alone.
    if (CReverbGraph_qarn3::s_savedZoom >= 0) {
        g->setZoom(CReverbGraph_qarn3::s_savedZoom);
        CReverbGraph_qarn3::s_savedZoom = -1;
    }
}

void ReverbKnob::setValue(float value)
{
    // A knob outside the zoom span is not written, nor is anything while m_silent is non-zero.
    if (!isShownInSpan() || !memAPIReady() || m_silent != 0)
        return;
    const int v = reverbConsoleValue(kind(), value, m_paramMin, m_paramMax, *m_info);
    m_memAPI->MAPI_setValue(m_element, m_parameter, m_channel, v, m_memAPI->MAPI_allClientsMask(nullptr), 1);
}

void ReverbKnob::connectMemAPI()
{
    if (!memAPIReady())
        return;
    TMemProxy_qarn3::connectMemAPI();
    m_paramMax = m_memAPI->MAPI_getMaximum(m_element, m_parameter, m_channel, nullptr);
    m_paramMin = m_memAPI->MAPI_getMinimum(m_element, m_parameter, m_channel, nullptr);
}

void ReverbKnob::process(const quint8* bytes, int type, quint32)
{
    if (!memAPIReady() || type > kProcessResetAltDefault || !onGuiThreadOrRepost())
        return;
    switch (type) {
    case kProcessValueChanged: {
        // The value is read afresh from the console rather than taken from the notification, then
        // converted with the range fetched in connectMemAPI.
        const int console = m_memAPI->MAPI_getValue(m_element, m_parameter, m_channel, 0, nullptr);
        const float v = reverbGraphValue(kind(), console, m_paramMin, m_paramMax, *m_info);
        CReverbGraph_qarn3* g = graph();
        if (g && int(v) != m_lastValue) {
            m_lastValue = int(v);
            g->SetParameter(kind(), v);
        }
        break;
    }
    case kProcessResetDefault:
    case kProcessResetAltDefault:
        // Only the console is written here; the graph follows through a later value change.
        m_memAPI->MAPI_setValue(m_element, m_parameter, m_channel,
                                m_memAPI->MAPI_getDefault(m_element, m_parameter, m_channel, 0, nullptr),
                                m_memAPI->MAPI_allClientsMask(nullptr), 1);
        break;
    case kProcessPaste:
        if (bytes) {
            TParamInfoReader_qarn3 reader(bytes);
            // A record from an incompatible parameter is dropped and the current value stays.
            if (reader.ok() && m_memAPI->MAPI_pasteCompatible(m_element, m_parameter, reader.parameter(), nullptr))
                m_memAPI->MAPI_setValue(m_element, m_parameter, m_channel, reader.value(),
                                        m_memAPI->MAPI_allClientsMask(nullptr), 1);
        }
        break;
    case kProcessCopy:
        if (bytes)
            TParamInfoWriter_qarn3(this, m_memAPI->MAPI_getValue(m_element, m_parameter, m_channel, 0, nullptr), bytes,
                                   -1);
        break;
    default:
        break;
    }
}
