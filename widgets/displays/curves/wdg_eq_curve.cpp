/*
 * Draws an equaliser response with draggable handles and turns drags into parameter writes.
 * Notifications enter through process(), which copies, pastes or resets values, or asks for a
 * repaint; requestRepaint() merges a burst of them into one recalculation. Painting rebuilds the
 * band set from the model, computes one level per column and draws area, line and handles.
 * Dragging never draws by itself: it writes to the model and relies on the resulting notification.
 * Presses pick from the band set, so it is rebuilt before handles are searched.
 */
#include "widgets/displays/curves/wdg_eq_curve.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QDataStream>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include "platform/appserver/app_server.h"
#include "platform/appserver/marshall_event.h"
#include "platform/memapi/mem_repaint_limit.h"
#include "utilities/utl_helpers.h"

using namespace NS_Displays;

namespace {
const QColor kCurveColour(51, 204, 0);
const QColor kAreaColour(0, 122, 31);
const QColor kHandleColour(0, 65, 16);
// The background size whose area is blended into the picture.
constexpr QSize kBlendSize(192, 178);
// Equals the length of m_levels; a curve with more points would be written past the end of that
// array.
constexpr int kMaxPoints = 571;
constexpr int kMinHandleWidth = 100;
// The console's EQ bank key: which bank of a mix or stereo EQ its knobs edit.
constexpr short kBackupKeySelectElement = 305;
constexpr short kKeySelectEQUpperParam = 49;
// Handles above this number belong to the upper bank.
constexpr int kLastLowerBankHandle = 3;
} // namespace

CEqCurve_qarn3::CEqCurve_qarn3(QWidget* parent, const char*) : CBoundDisplayWidget_qarn3(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    m_axes.fmin = 0;
    m_axes.fmax = 254;
}

CEqCurve_qarn3::~CEqCurve_qarn3() = default;

QSize CEqCurve_qarn3::sizeHint() const { return m_pixmap.size(); }

void CEqCurve_qarn3::setHandleImage(const QPixmap& strip)
{
    m_handleImage = strip;
    if (!strip.isNull()) {
        // The colour of the strip's top left pixel counts as transparent, so that pixel must
        // belong to the background of the first cell.
        const QImage img = strip.toImage();
        m_handleImage.setMask(QBitmap::fromImage(img.createMaskFromColor(img.pixel(0, 0), Qt::MaskInColor)));
    }
}

void CEqCurve_qarn3::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Fixed at the size the form gave.
    setFixedSize(size());
    invalidatePicture();
}

QList<quint32> CEqCurve_qarn3::observedKeys() const
{
    QList<quint32> keys;
    // The high-pass filter of an input channel lives in an element of its own, so its two
    // parameters, 0 and 1, need keys built from that element.
    if (isInput())
        for (int p : {0, 1})
            keys.append(MAPI_ObserverKey(kEqInputHpfElement, p, m_channel));
    for (int p = 0; p <= kEQLastParam; ++p)
        keys.append(keyOf(p));
    return keys;
}

EqChannelValues CEqCurve_qarn3::channelValues() const
{
    EqChannelValues v;
    v.element = m_element;
    v.eqType = paramValue(kEQType);
    v.band1Type = paramValue(kEQ1Type);
    v.band4Type = paramValue(kEQ4Type);
    v.band1Switch = paramValue(kEQ1HPFOn);
    v.band4Switch = paramValue(kEQ4LPFOn);
    for (int b = 0; b < kEqBands; ++b) {
        v.bypass[b] = paramValue(eqBandParam(b + 1, kEqBypass));
        v.q[b] = paramValue(eqBandParam(b + 1, kEqQ));
        v.freq[b] = paramValue(eqBandParam(b + 1, kEqFreq));
        v.gain[b] = paramValue(eqBandParam(b + 1, kEqGain));
    }
    // On other elements the two filter fields keep what EqChannelValues starts with.
    if (isInput()) {
        v.hpfOn = valueAt(kEqInputHpfElement, 0, m_channel);
        v.hpfFreq = valueAt(kEqInputHpfElement, 1, m_channel);
    }
    return v;
}

void CEqCurve_qarn3::buildBandSet()
{
    // Without a ready memory API the band set is a default one, so drawing can go on without
    // touching the model. The axes are refreshed here too, because handle positions depend on the
    // current size.
    m_bands = memAPIReady() ? eqBandSet(channelValues()) : T_EQ_DATASET {};
    m_axes.count = width() - 1;
    m_axes.height = height();
}

int CEqCurve_qarn3::handleCount() const { return int(handles(true).size()); }

QPoint CEqCurve_qarn3::handlePoint(int h) const
{
    const QList<Handle> hs = handles(true);
    return h >= 0 && h < hs.size() ? hs[h].point : QPoint();
}

// Builds the handles in record order, leaving out records without a code, so a handle's number is
// its place in this list and not the record index. With fromModel the position comes from the
// current parameters, otherwise from the values held in the record.
QList<CEqCurve_qarn3::Handle> CEqCurve_qarn3::handles(bool fromModel) const
{
    QList<Handle> list;
    for (int r = 0; r < m_bands.count; ++r) {
        const T_EQ_BAND& band = m_bands.bands[r];
        if (band.code == kEqBandNone)
            continue;
        const int h = int(list.size());
        const bool pass = band.code == kEqBandHpf || band.code == kEqBandLpf;
        int position = band.position, gain = band.gain;
        if (fromModel) {
            // Parameters are scaled to the axis units: a frequency value of 100 becomes position
            // 200 and a gain value of 5 becomes 50. mouseMoveEvent() divides by the same 2 and 10,
            // and the two places must stay in step.
            if (h <= 3) {
                position = paramValue(eqBandParam(h + 1, kEqFreq)) * 2;
                gain = paramValue(eqBandParam(h + 1, kEqGain)) * 10;
            } else if (h == 4 && isInput()) {
                position = valueAt(kEqInputHpfElement, 1, m_channel) * 2;
                gain = 0;
            } else {
                continue;
            }
        }
        // A pass filter has no gain to show, so its handle sits on the zero line whatever its gain
        // parameter holds.
        list.append({r, QPoint(m_axes.freqMemToXPos(position), m_axes.gainMemToYPos(pass ? 0 : gain)), pass});
    }
    return list;
}

void CEqCurve_qarn3::process(const quint8* bytes, int type, quint32)
{
    if (!memAPIReady() || !onGuiThreadOrRepost())
        return;
    const short hpf = kEqInputHpfElement;
    switch (type) {
    // Returns without a repaint request; the curve follows the notifications that the writes
    // cause.
    case kProcessResetDefault:
        for (int p = kEQ1Type; p <= kEQLastParam; ++p)
            setParam(p, paramDefault(p));
        return;
    case kProcessPaste: {
        if (!bytes)
            break;
        QDataStream& stream = *streamOf(bytes);
        // Reads one record and writes it only if it is compatible. An incompatible record is still
        // consumed and reported as read, which keeps the stream aligned for the next parameter;
        // only a failed read returns false.
        auto pasteOne = [&](short element, short parameter) {
            TParamInfoReader_qarn3 reader(stream);
            if (reader.ok() && m_memAPI->MAPI_pasteCompatible(element, parameter, reader.parameter(), nullptr))
                setValueAt(element, parameter, m_channel, reader.value());
            return reader.ok();
        };
        for (int p = kEQ1Type; p <= kEQLastParam; ++p)
            if (!pasteOne(m_element, short(p)))
                break;
        if (isInput())
            for (short p : {0, 1})
                pasteOne(hpf, p);
        break;
    }
    case kProcessCopy:
        if (!bytes)
            return;
        // The order written here, band parameters first and then the two filter parameters on an
        // input, is the order in which paste reads them back.
        for (int p = kEQ1Type; p <= kEQLastParam; ++p)
            TParamInfoWriter_qarn3(TParamInfo {m_element, m_channel, qint16(p), paramValue(p)}, *streamOf(bytes));
        if (isInput())
            for (short p : {0, 1})
                TParamInfoWriter_qarn3(TParamInfo {hpf, m_channel, p, valueAt(hpf, p, m_channel)}, *streamOf(bytes));
        return;
    default:
        break;
    }
    requestRepaint();
}

void CEqCurve_qarn3::requestRepaint()
{
    // A hidden curve draws nothing now: it draws its picture afresh when it
    // is shown. (Drawn at once in a window not shown yet, the curve painted
    // that window before the window's own first paint, which then painted
    // all of it a second time.)
    if (!isVisible()) {
        invalidatePicture();
        return;
    }
    if (m_repaintPending)
        return;
    // Set before the recalculation is handed over; until the bridge clears it, further requests
    // return early and share that one run.
    m_repaintPending = true;
    // During a delivery the curve is redrawn once at its end, so that the
    // delivery's repaint shows it.
    if (NS_RepaintLimit::onceAfterDelivery(this, &CEqCurve_qarn3::ForceUpdateRecalc_bridge))
        return;
    // The dispatcher drops the event when this display is gone before it runs.
    QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher,
                                new TMarshallEvent_qarn3(this, &CEqCurve_qarn3::ForceUpdateRecalc_bridge));
}

void CEqCurve_qarn3::ForceUpdateRecalc_bridge(QObject* receiver)
{
    auto* curve = qobject_cast<CEqCurve_qarn3*>(receiver);
    if (!curve)
        return;
    // Cleared before drawing, so that a request made during the repaint is queued anew instead of
    // being swallowed.
    curve->m_repaintPending = false;
    curve->repaintScreen();
}

void CEqCurve_qarn3::repaintScreen()
{
    updateErasePixmap(nullptr);
    repaint();
}

void CEqCurve_qarn3::drawArea(QPainter& painter, const QList<QPoint>& p, const QList<QPoint>& q, int mid)
{
    painter.setPen(QPen(kAreaColour, 0));
    painter.setBrush(kAreaColour);
    for (int i = 0; i < p.size(); ++i) {
        // One slice of the area: from the zero line up or down to the curve, along the segment p
        // to q, and back to the zero line.
        const QPoint poly[4] = {QPoint(p[i].x(), mid), p[i], q[i], QPoint(q[i].x(), mid)};
        painter.drawPolygon(poly, 4);
    }
}

void CEqCurve_qarn3::repaintScreenPrimitive(QPainter& painter)
{
    buildBandSet();
    if (!m_pixmap.isNull())
        painter.drawPixmap(0, 0, m_pixmap);
    else
        painter.fillRect(rect(), palette().color(backgroundRole()));
    const int count = width() - 1;
    // Widgets one pixel wide or less, or too wide for m_levels, show the background alone.
    if (count < 1 || count > kMaxPoints)
        return;
    T_EQ_CURVE curve;
    curve.data = m_levels.data();
    curve.count = count;
    curve.fmin = uint16_t(m_axes.fmin);
    curve.fmax = uint16_t(m_axes.fmax);
    disp_CalcEqCurve(curve, m_bands);

    const int h1 = height() - 1;
    const int mid = (h1 + 1) / 2;
    // A span of 25600 level units fills the height. At height 178, h1 is 177 and mid is 89, so a
    // level of 12800 gives 88.5, cut to 88, and lands on row 1.
    const float scale = float(h1) / 25600.0f;
    QList<QPoint> p, q;
    // Segment i runs from column i + 1 to i + 2. The last one has no successor and shrinks to a
    // point, which keeps the read of m_levels[i + 1] inside the computed levels.
    for (int i = 0; i < count; ++i) {
        p.append(QPoint(i + 1, mid - int(float(m_levels[i]) * scale)));
        q.append(i + 1 < count ? QPoint(i + 2, mid - int(float(m_levels[i + 1]) * scale)) : p.last());
    }
    if (m_pixmap.size() == kBlendSize && size() == kBlendSize) {
        // The area blended: 0.6 area over 0.4 background.
        QImage area(kBlendSize, QImage::Format_RGB32);
        // Black marks pixels outside the area. The loop below skips them, which works because the
        // area colour itself is not black.
        area.fill(Qt::black);
        {
            QPainter ap(&area);
            drawArea(ap, p, q, mid);
        }
        QImage picture = m_pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) {
                const QRgb a = area.pixel(x, y);
                if ((a & 0xFFFFFF) == 0)
                    continue;
                const QRgb b = picture.pixel(x, y);
                // Over a black background the area's green of 122 becomes int(73.2) = 73 and its
                // blue of 31 becomes int(18.6) = 18.
                picture.setPixel(x, y,
                                 qRgb(int(0.6 * qRed(a) + 0.4 * qRed(b)), int(0.6 * qGreen(a) + 0.4 * qGreen(b)),
                                      int(0.6 * qBlue(a) + 0.4 * qBlue(b))));
            }
        painter.drawImage(0, 0, picture);
    } else {
        drawArea(painter, p, q, mid);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kCurveColour, 0));
    for (int i = 0; i < count; ++i)
        painter.drawLine(p[i], q[i]);

    if (width() < kMinHandleWidth)
        return;
    const QList<Handle> hs = handles(true);
    painter.setPen(QPen(kHandleColour, 0));
    painter.setBrush(kHandleColour);
    // Drawn from the last to the first, so that of overlapping handles the lowest number lies on
    // top. A press at equal distances also takes the lowest number.
    for (int h = int(hs.size()) - 1; h >= 0; --h) {
        const QPoint at = hs[h].point;
        if (m_handleImage.isNull()) {
            painter.drawEllipse(at.x(), at.y(), 5, 5);
            continue;
        }
        const int cells = std::max(1, m_nHandleImages);
        // The input filter's handle uses the last cell of the strip, however many cells there are;
        // the others use the cell of their own number.
        const int cell = (isInput() && h == 4) ? cells - 1 : h;
        const int cellHeight = m_handleImage.height() / cells;
        const QPoint topLeft(at.x() - 4, at.y() - cellHeight / 2);
        NS_Utilities::drawPartialPixmap(painter, QPoint(0, cell), m_handleImage, QSize(1, cells), &topLeft);
    }
}

void CEqCurve_qarn3::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || (e->modifiers() & Qt::ControlModifier))
        return;
    const int count = width() - 1;
    if (count < 1 || count > kMaxPoints)
        return;
    buildBandSet();
    m_pressed = true;
    m_selectedHandle = -1;
    const QPoint m = e->position().toPoint();
    const QList<Handle> hs = handles(false);
    // The catch distance grows with the widget: a width of 192 gives 9, and since the test is a
    // strict less-than, a handle up to 8 pixels away on both axes is caught.
    int radius = std::clamp(width() / 20, 3, 10);
    if (m_mustCatchHandle)
        radius = width();
    // The radius shrinks to each closer handle found, so the nearest one remains selected at the
    // end. In must-catch mode pass filters are passed over, and handle 0 is the fallback when
    // nothing was caught.
    for (int h = 0; h < hs.size(); ++h) {
        if (m_mustCatchHandle && hs[h].pass)
            continue;
        const int d = std::max(std::abs(m.x() - hs[h].point.x()), std::abs(m.y() - hs[h].point.y()));
        if (d < radius) {
            radius = d;
            selectHandle(h);
        }
    }
    if (m_mustCatchHandle && m_selectedHandle < 0)
        selectHandle(0);
}

// A press can call this several times while it finds closer handles; the last call decides both
// the selection and the bank key.
void CEqCurve_qarn3::selectHandle(int h)
{
    m_selectedHandle = h;
    // On a mix or stereo EQ the console's bank key follows the band taken.
    if (m_element == kEqMixElement || m_element == kEqStereoElement)
        setValueAt(kBackupKeySelectElement, kKeySelectEQUpperParam, 0, h > kLastLowerBankHandle ? 1 : 0);
}

void CEqCurve_qarn3::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_pressed || m_selectedHandle < 0 || !memAPIReady())
        return;
    const QPoint m = e->position().toPoint();
    const int freq = m_axes.xPosToFreqMem(m.x()) / 2;
    const int gain = m_axes.yPosToGainMem(m.y()) / 10;
    const int h = m_selectedHandle;
    const int band4Type = paramValue(kEQ4Type);
    const int band1Type = paramValue(kEQ1Type);
    const bool band4Pass = band4Type == 2 || band4Type == 3;
    const bool band1Pass = band1Type == 2 || band1Type == 3;
    // The input filter has only a frequency to drag, and it is written to the filter's own
    // element.
    if (isInput() && h == 4) {
        setValueAt(kEqInputHpfElement, 1, m_channel, freq);
        return;
    }
    if (h > 3)
        return;
    setParam(eqBandParam(h + 1, kEqFreq), freq);
    // A band acting as a pass filter keeps its gain parameter during a drag. For band 1 this holds
    // only away from the input element; on an input its gain is still written.
    const bool noGain = (h == 3 && band4Pass) || (!isInput() && h == 0 && band1Pass);
    if (!noGain)
        setParam(eqBandParam(h + 1, kEqGain), gain);
}

void CEqCurve_qarn3::mouseReleaseEvent(QMouseEvent*) { m_pressed = false; }
