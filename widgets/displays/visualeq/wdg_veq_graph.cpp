/*
 * Draws the equaliser picture and turns handle drags into parameter writes. Console changes enter
 * through process, which reloads the whole local model from the raw values, adjusts the frequency
 * axis and marks the cached picture stale; the next paint renders it again through
 * repaintScreenPrimitive. In the other direction a press stores the hit handle, moves derive new
 * values from that stored hit, and valueChanged has the binding translate them into console
 * parameters. The model is not touched by a drag, so curves and handles move only after the
 * console reports back. The binding needs the console's parameter ranges, which connected()
 * supplies.
 */
#include "widgets/displays/visualeq/wdg_veq_graph.h"

#include <QDataStream>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "utilities/utl_helpers.h"

using namespace NS_Displays;

namespace {

// clang-format off
const QColor kBandColours[14] = {
    {255, 255, 255}, {255, 255, 255}, // the whole equaliser
    {255, 0, 0},     {120, 9, 11},    // band 1 selected, unselected
    {255, 152, 0},   {120, 78, 12},
    {255, 255, 0},   {108, 112, 13},
    {0, 255, 0},     {6, 112, 13},
    {0, 255, 255},   {6, 112, 115},
    {204, 0, 255},   {108, 8, 139},
};
// clang-format on
const QColor kScaleColour(103, 119, 132);
// Frequency and gain parameters of bands 1 .. 6: what reset, copy and paste cover.
constexpr int kBandList[] = {12, 13, 16, 17, 20, 21, 24, 25, 28, 29, 32, 33};
// Six unselected frames, one per band, followed by six selected ones.
constexpr int kPointerFrames = 12;
constexpr double kTopLevel = 18.0;

// Each band owns two neighbouring entries, selected first: band 3 unselected is entry 2 * 3 + 1 =
// 7.
QColor bandColour(int band, bool selected) { return kBandColours[2 * band + (selected ? 0 : 1)]; }

} // namespace

CVEQGraph_qarn3::CVEQGraph_qarn3(QWidget* parent, const char*) : QLabel(parent), TBoundDisplay_qarn3(this)
{
    // Qt then skips erasing the background, which is sound as long as paintPicture covers the
    // whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPointerImgFilename(QStringLiteral("qarn_keseq_VEQPointer.png"));
    m_axes.top = kTopLevel;
    m_axes.bottom = -kTopLevel;
    m_model.applyPreset(VEQModel::initPreset());
    // Must follow applyPreset, because the upper frequency limit comes from the model's sample
    // rate.
    ChangeHighFreq();
    setNumDefaultKind(0);
}

CVEQGraph_qarn3::~CVEQGraph_qarn3() = default;

void CVEQGraph_qarn3::setPointerImgFilename(const QString& name)
{
    m_pointerName = name;
    m_pointer = NS_Utilities::loadPixmap(name);
}

QSize CVEQGraph_qarn3::sizeHint() const
{
    const QPixmap pm = pixmap();
    return pm.isNull() ? QSize(40, 30) : pm.size();
}

// Resets the local model only; no console parameter is written, unlike doDefault.
void CVEQGraph_qarn3::setDefault() { m_model.applyPreset(VEQModel::initPreset()); }

QList<quint32> CVEQGraph_qarn3::observedKeys() const
{
    QList<quint32> keys;
    for (int i = 0; i < kVeqParamCount; ++i)
        keys.append(keyOf(kVeqFirstParam + i));
    return keys;
}

void CVEQGraph_qarn3::copyParameters(QDataStream& stream, unsigned)
{
    if (!memAPIReady())
        return;
    // Records go out in ascending parameter order, and cover the whole followed range rather than
    // just kBandList.
    for (int i = 0; i < kVeqParamCount; ++i) {
        TParamInfo info;
        info.element = m_element;
        info.channel = m_channel;
        info.parameter = qint16(kVeqFirstParam + i);
        info.value = paramValue(kVeqFirstParam + i);
        TParamInfoWriter_qarn3(info, stream);
    }
}

void CVEQGraph_qarn3::connectMemAPI()
{
    if (!memAPIReady())
        return;
    // The lock spans the registration of all keys and the connected() call made by the base class,
    // so the ranges read there belong to the same locked stretch.
    m_memAPI->MAPI_lock(true);
    TBoundDisplay_qarn3::connectMemAPI();
    m_memAPI->MAPI_lock(false);
}

void CVEQGraph_qarn3::connected()
{
    InitialiseEffect();
    // Connecting may happen more than once; the unique connection keeps one sample rate change
    // from running the handler several times.
    if (QObject* fs = m_memAPI->MAPI_fsNotifier(nullptr))
        connect(fs, SIGNAL(valueChanged(int)), this, SLOT(handle_sampleFreqChange(int)), Qt::UniqueConnection);
}

void CVEQGraph_qarn3::InitialiseEffect() { m_binding.rebuild(rawRanges()); }

VEQRawValues CVEQGraph_qarn3::rawValues() const
{
    VEQRawValues v {};
    // Index i stands for parameter kVeqFirstParam + i, here and in rawRanges; the binding receives
    // both arrays in this order.
    for (int i = 0; i < kVeqParamCount; ++i)
        v[i] = paramValue(kVeqFirstParam + i);
    return v;
}

VEQRawRanges CVEQGraph_qarn3::rawRanges() const
{
    VEQRawRanges r {};
    for (int i = 0; i < kVeqParamCount; ++i)
        r[i] = {paramMinimum(kVeqFirstParam + i), paramMaximum(kVeqFirstParam + i)};
    return r;
}

void CVEQGraph_qarn3::write(const QList<VEQParamWrite>& writes)
{
    for (const VEQParamWrite& w : writes)
        setParam(w.parameter, w.value);
}

void CVEQGraph_qarn3::process(const quint8* bytes, int type, quint32)
{
    if (!memAPIReady() || !onGuiThreadOrRepost())
        return;
    switch (type) {
    case kProcessValueChanged: {
        const double rate = VEQBinding::sampleRateFor(m_memAPI->MAPI_sampleRate(nullptr));
        // Every change reloads all parameters, whichever one triggered it, so the model cannot
        // keep a mix of old and new values from missed notifications. The axis limit is refreshed
        // afterwards since it depends on the rate just applied.
        m_binding.apply(m_model, rate, rawValues());
        ChangeHighFreq();
        break;
    }
    case kProcessResetDefault:
    case kProcessResetAltDefault:
        // Every band frequency and gain is written with its default.
        for (int p : kBandList)
            setParam(p, paramDefault(p));
        break;
    case kProcessCopy:
        if (bytes)
            for (int p : kBandList)
                TParamInfoWriter_qarn3(TParamInfo {m_element, m_channel, qint16(p), paramValue(p)}, *streamOf(bytes));
        break;
    case kProcessPaste:
        if (bytes) {
            QDataStream& stream = *streamOf(bytes);
            // Records carry no band position of their own for this loop: they are matched by
            // order, so paste must walk the same list as copy. An unreadable record ends the loop,
            // while an incompatible one is consumed and skipped, keeping the later ones aligned.
            for (int p : kBandList) {
                TParamInfoReader_qarn3 reader(stream);
                if (!reader.ok())
                    break;
                if (m_memAPI->MAPI_pasteCompatible(m_element, short(p), reader.parameter(), nullptr))
                    setParam(p, reader.value());
            }
        }
        break;
    default:
        break;
    }
    invalidatePicture();
}

void CVEQGraph_qarn3::doFlat()
{
    if (!memAPIReady())
        return;
    // The writes are worked out from the current model, whose curves flatten once the console's
    // changes come back through process.
    write(m_binding.flatWrites(m_model));
    update();
}

void CVEQGraph_qarn3::doDefault()
{
    if (!memAPIReady())
        return;
    // Walks a consecutive run starting at the first parameter, whereas the reset in process covers
    // only the frequencies and gains in kBandList.
    for (int p = kVeqFirstParam; p <= kVeqLastDefaultParam; ++p)
        setParam(p, paramDefault(p));
    update();
}

void CVEQGraph_qarn3::handle_sampleFreqChange(int)
{
    if (!memAPIReady())
        return;
    // The model and the axis take the new rate first; only then are the parameter writes for it
    // computed from the raw values.
    process(nullptr, kProcessValueChanged, 0);
    write(VEQBinding::sampleRateWrites(rawValues()));
    update();
}

void CVEQGraph_qarn3::ZoomIn()
{
    // Stops before the range would shrink to 2 or less: from 36 it goes to 18, 9, 4.5 and 2.25,
    // and the next step is refused. Scaling both ends by the same factor keeps the zero line at
    // its height, even after a shift.
    if ((m_axes.top - m_axes.bottom) / 2 > 2.0) {
        m_axes.top /= 2;
        m_axes.bottom /= 2;
    }
}

void CVEQGraph_qarn3::ZoomOut()
{
    // The range stays below 200: 36 grows to 72 and 144, and 288 is refused.
    if ((m_axes.top - m_axes.bottom) * 2 < 200.0) {
        m_axes.top *= 2;
        m_axes.bottom *= 2;
    }
}

void CVEQGraph_qarn3::ShiftUp()
{
    // One eighth of the range is one interval of the vertical scale. From 18 / -18 the step is
    // 4.5, and after four shifts the axis is 0 / -36 and stops, so the zero line stays on the
    // axis. Lowering both ends moves the curves up.
    const double step = (m_axes.top - m_axes.bottom) / 8;
    if (m_axes.top > 0) {
        m_axes.top -= step;
        m_axes.bottom -= step;
    }
}

void CVEQGraph_qarn3::ShiftDown()
{
    const double step = (m_axes.top - m_axes.bottom) / 8;
    if (m_axes.bottom < 0) {
        m_axes.top += step;
        m_axes.bottom += step;
    }
}

void CVEQGraph_qarn3::doZoomIn()
{
    ZoomIn();
    invalidatePicture();
}

void CVEQGraph_qarn3::doZoomOut()
{
    ZoomOut();
    invalidatePicture();
}

bool CVEQGraph_qarn3::gainEditable(int band) const
{
    if (band == 1)
        return m_g1Editable;
    if (band == kVeqBands)
        return m_g6Editable;
    return true;
}

QPoint CVEQGraph_qarn3::handlePoint(int band) const
{
    // A band whose gain cannot be edited has its handle on the zero line, whatever gain the model
    // holds.
    const double gain = gainEditable(band) ? m_model.bandGain(band) : 0.0;
    return {kVeqPlotLeft + m_axes.column(m_model.bandFrequency(band)), kVeqPlotTop + m_axes.row(gain)};
}

void CVEQGraph_qarn3::drawVerticalScale(QPainter& p)
{
    const QRect r = kGraphRect;
    const int h = r.bottom() - r.top() - 1;
    const double step = h / 8.0;
    // Whole numbers would be too coarse for a narrow axis: 9 / -9 is labelled with decimals, 18 /
    // -18 without.
    const bool decimals = m_axes.bottom > -10 && m_axes.top < 10;
    for (int i = 0; i <= 8; ++i) {
        const int y = r.top() + 1 + std::clamp(int(i * step), 0, h);
        p.drawLine(r.left() - 2, y, r.left() + 1, y);
        const double level = m_axes.top - (m_axes.top - m_axes.bottom) * i / 8;
        QString text;
        if (decimals) {
            if (level <= -0.05)
                text = QString::asprintf("%2.1f", level);
            else if (level < 0.05)
                text = QStringLiteral("0dB");
            else
                text = QString::asprintf("+%2.1f", level);
        } else {
            // The cast cuts towards zero, so half is added away from zero first: 13.5 becomes +14
            // and -4.5 becomes -5. The middle branch keeps a level near zero from showing a sign.
            if (level <= -0.5)
                text = QString::number(int(level - 0.5));
            else if (level < 0.5)
                text = QStringLiteral("0dB");
            else
                text = QStringLiteral("+%1").arg(int(level + 0.5));
        }
        p.drawText(QRect(QPoint(r.left() - 26, y - 5), QPoint(r.left() - 7, y + 4)), Qt::AlignRight | Qt::AlignVCenter,
                   text);
    }
}

void CVEQGraph_qarn3::drawHorizontalScale(QPainter& p)
{
    const QRect r = kGraphRect;
    const int w = r.right() - r.left() - 1;
    int f = int(m_axes.fmin + 0.5);
    // g is the power of ten nearest to f on the log scale and serves as the step. Starting at 20,
    // log10 is 1.3, plus 0.5 is cut to 1, so g = 10 and the ticks run 20, 30, 40 and on.
    int g = int(std::pow(10.0, int(std::log10(double(f)) + 0.5)) + 0.5);
    const int last = int(m_axes.fmax + 0.5);
    while (f <= last) {
        const int x = r.left() + 1 + std::clamp(veqFreqToBin(f, m_axes.fmin, m_axes.fmax, w), 0, w);
        const int q = f / g;
        // Labels go to 1, 2, 5 and 10 times the step, and to the end of the axis if a tick lands
        // on it. At 100 with g = 10, q is 10; g then grows to 100 and the next tick is 200.
        if (q == 1 || q == 2 || q == 5 || q == 10 || f == last) {
            p.drawLine(x, r.bottom(), x, r.bottom() + 4);
            const QString text = f > 999 ? QStringLiteral("%1k").arg(f / 1000) : QString::number(f);
            p.drawText(QRect(QPoint(x - 10, r.bottom() + 6), QPoint(x + 9, r.bottom() + 15)), Qt::AlignHCenter, text);
        } else {
            p.drawLine(x, r.bottom(), x, r.bottom() + 2);
        }
        if (f >= 10 * g)
            g *= 10;
        f += g;
    }
}

void CVEQGraph_qarn3::drawCurve(QPainter& p, int selector, const QColor& colour)
{
    p.setPen(QPen(colour, 1));
    QPoint previous;
    for (int x = 0; x < kVeqPlotWidth; ++x) {
        // One sample per pixel column, in plot coordinates: the caller must have translated the
        // painter. Selector 0 gives the whole equaliser, 1 and up a single band.
        const QPoint point(x, m_axes.row(m_model.responseDb(m_axes.frequencyAt(x), selector)));
        if (x > 0)
            p.drawLine(previous, point);
        previous = point;
    }
}

void CVEQGraph_qarn3::drawGraph(QPainter& p)
{
    p.save();
    p.setClipRect(kGraphRect);
    p.translate(kVeqPlotLeft, kVeqPlotTop);
    const int y0 = m_axes.row(0.0);
    p.drawLine(0, y0, kVeqPlotWidth, y0);
    // Drawing order decides what stays visible: unselected bands, then the overall curve, then the
    // selected band on top.
    for (int b = kVeqBands; b >= 1; --b)
        if (m_model.bandOn(b) && b != m_selectedBand)
            drawCurve(p, b, bandColour(b, false));
    drawCurve(p, 0, kBandColours[0]);
    if (m_selectedBand >= 1 && m_selectedBand <= kVeqBands && m_model.bandOn(m_selectedBand))
        drawCurve(p, m_selectedBand, bandColour(m_selectedBand, true));
    // Handles are placed in widget coordinates and may reach over the frame, so the translation
    // and clipping have to end first.
    p.restore();
    if (m_pointer.isNull())
        return;
    const int fh = m_pointer.height() / kPointerFrames;
    for (int b = 1; b <= kVeqBands; ++b) {
        if (!m_model.bandOn(b))
            continue;
        const QPoint at = handlePoint(b);
        // Band 2 uses frame 1 when unselected and frame 7 when selected.
        const int frame = b == m_selectedBand ? b + 5 : b - 1;
        p.drawPixmap(QPoint(at.x() - m_pointer.width() / 2, at.y() - fh / 2), m_pointer,
                     QRect(0, frame * fh, m_pointer.width(), fh));
    }
}

void CVEQGraph_qarn3::repaintScreenPrimitive(QPainter& p)
{
    const QPixmap background = pixmap();
    if (!background.isNull())
        p.drawPixmap(0, 0, background);
    else
        p.fillRect(rect(), p.background());
    QFont font(QStringLiteral("Arial"), 7, QFont::Light);
    p.setFont(font);
    p.setPen(QPen(kScaleColour, 1, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws an outline one pixel larger than the rectangle, so it is reduced to
    // stay within kGraphRect.
    p.drawRect(kGraphRect.adjusted(0, 0, -1, -1));
    drawVerticalScale(p);
    drawHorizontalScale(p);
    drawGraph(p);
}

void CVEQGraph_qarn3::paintEvent(QPaintEvent*) { paintPicture(); }

void CVEQGraph_qarn3::mousePressEvent(QMouseEvent* e)
{
    const QPoint m = e->position().toPoint();
    if (!kGraphRect.contains(m))
        return;
    m_dragging = true;
    m_currentCode = -1;
    m_currentValue = 0;
    m_press = m;
    m_selectedBand = 0;
    m_hit = veqSearchHandle(m_model, m_axes, m.x(), m.y());
    // Band 0 means no handle was hit; mouseMoveEvent tests for it too, so the drag then has no
    // effect.
    if (m_hit.band == 0)
        return;
    m_selectedBand = m_hit.band;
    m_gainDragAllowed = gainEditable(m_hit.band);
    m_currentCode = m_hit.frequencyCode;
    m_currentValue = float(m_hit.frequency);
    if (kGraphRect.adjusted(1, 1, -1, -1).contains(m)) {
        invalidatePicture();
        repaint();
    }
}

void CVEQGraph_qarn3::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_dragging || m_hit.band == 0)
        return;
    const QPoint m = e->position().toPoint();
    if (m_gainDragAllowed) {
        m_currentCode = m_hit.gainCode;
        // Both coordinates are computed from the values at the press and the total travel, so
        // rounding does not build up from move to move and a late echo cannot disturb the drag.
        m_currentValue = float(veqDraggedGain(m_axes, m_hit.gain, m_press.y(), m.y()));
        valueChanged();
    }
    m_currentCode = m_hit.frequencyCode;
    m_currentValue = float(veqDraggedFrequency(m_axes, m_hit.frequency, m_press.x(), m.x()));
    valueChanged();
}

void CVEQGraph_qarn3::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
    m_selectedBand = 0;
    m_hit = VEQHit();
    m_currentCode = -1;
    m_currentValue = 0;
    invalidatePicture();
}

void CVEQGraph_qarn3::valueChanged()
{
    if (!memAPIReady())
        return;
    VEQParamWrite w {};
    // Nothing is sent when the binding offers no write for the current code and value.
    if (m_binding.writeFor(int(m_currentCode), m_currentValue, &w))
        setParam(w.parameter, w.value);
}
