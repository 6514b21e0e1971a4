/*
 * Turns a slider value into a frame of a film strip and user input into a new value. Mouse, wheel,
 * keys and typed numbers end in setValue; from there sliderChange runs emitValueChanges, which
 * writes to the model, takes the value read back and emits it as text or pixmap. Emitting marks
 * the cached picture stale, and the next paint or call of background() renders it through
 * currentIndex. Model updates enter by applyModelValue and take the same path. Rendering works
 * only once the widget is polished, and emitting only once memAPIReady() holds.
 */
#include "widgets/controls/wdg_dial.h"

#include <QApplication>
#include <QBitmap>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QWheelEvent>
#include <cmath>

#include "platform/appserver/app_server.h"
#include "platform/appserver/marshall_event.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_cache_server.h"
#include "widgets/controls/wdg_helpers.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTravelDegrees = 270.0;
constexpr double kHalfTravelDegrees = 135.0;
constexpr double kLargestJump = 2.356194490192345; // 3/4 pi: larger pointer jumps are ignored
// Long enough that a pointer path around the knob meets the ray; it is a finite segment because
// CalcIntersection tests segments, not lines.
constexpr double kLimitRayLength = 999.9;
constexpr int kWheelNotch = 120;
constexpr int kVerticalFineRange = 129; // below this range width a pixel is one step
constexpr int kVerticalSteps = 128;
const QColor kTipBackground(255, 255, 60);
bool g_verticalMode = false;

double Degree(double x) { return x * 180.0 / kPi; }
double Radian(double x) { return x * kPi / 180.0; }
} // namespace

CDialTip::CDialTip(QWidget* parent) : QLabel(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kTipBackground);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    // Without this a label does not paint its Window colour, and the tip would show no yellow
    // background.
    setAutoFillBackground(true);
    setAlignment(Qt::AlignCenter);
    hide();
}

CDial_qarn3::CDial_qarn3(QWidget* parent, const char* name) : QDial(parent), TBoundControl_qarn3(this)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // The range must be set before the value: setValue clamps to the current range, so the
    // sentinel minimum would otherwise be lost.
    setRange(kSentinelMinimum, kSentinelMaximum);
    setPageStep(10);
    setValue(kSentinelMinimum);
    setWrapping(false);
    setFocusPolicy(Qt::WheelFocus);
}

// The tip belongs to the knob's parent, which may already have destroyed it; the QPointer is then
// null and the delete does nothing.
CDial_qarn3::~CDial_qarn3() { delete m_tip.data(); }

void CDial_qarn3::setVerticalMode(bool on) { g_verticalMode = on; }
bool CDial_qarn3::verticalMode() { return g_verticalMode; }

double CDial_qarn3::GetAngle() const { return Degree(m_angle); }

// ---- frames and drawing ----

int CDial_qarn3::currentIndex() const
{
    const int n = m_subImages;
    const int d = m_disabledIndex;
    // A disabled frame takes no part in the value mapping. At index 0 it shifts the others up by
    // one; with any other index there is no shift, so values use frames 0 to n - 2.
    const int usable = d >= 0 ? n - 1 : n;
    if (usable < 1)
        return 0;
    // The range may span the whole 32-bit set (the unbound sentinel range):
    // differences are taken in 64 bits before the single-precision division.
    const float width = float(qint64(maximum()) - qint64(minimum()));
    const float offset = float(qint64(value()) - qint64(minimum()));
    // With range 0..127 and 31 frames, one frame covers about 4.1 values: value 64 gives 15. The
    // maximum divides out to 31, one past the end, which is why the clamp follows.
    int k = width > 0 ? int(offset / (width / float(usable))) : 0;
    k = std::clamp(k, 0, usable - 1);
    int index = d == 0 ? k + 1 : k;
    if (m_inverted)
        index = n - 1 - index;
    return index;
}

int CDial_qarn3::getAttKnobIndex(int v) const
{
    constexpr int kUnity = -300; // the frame of -300 is the middle of the strip
    const float minimum = float(this->minimum());
    const int maximum = this->maximum();
    // Sixteen equal sections run from the minimum up to -300. With a minimum of -960 a section is
    // 41.25 wide, so -630 gives frame 8.
    if (v < kUnity)
        return int((float(v) - minimum) / ((float(kUnity) - minimum) * 0.0625f));
    // Handled apart because the formula above would give 16 here instead of 15.
    if (v == kUnity)
        return 15;
    // One frame per 30 units. The 660 fits a minimum of -960, where the sum becomes (v + 300) / 30
    // + 15: -150 gives frame 20.
    if (v < 0)
        return int((float(v) - minimum - 660.0f) / 30.0f + 15.0f);
    if (v == 0)
        return 24;
    // Six sections lie above zero: with a maximum of 120, value 60 gives 60 / 20 + 24 = 27.
    if (v < maximum)
        return int(float(v) / float(maximum / 6) + 24.0f);
    return 30;
}

void CDial_qarn3::repaintScreenPrimitive(QPainter& painter)
{
    const int categories = std::max(1, m_categories);
    const int column = std::max(0, m_currentImage);
    // A disabled knob shows its own frame if the strip has one; otherwise the frame of the current
    // value is drawn greyed further down.
    if (!isEnabled() && m_disabledIndex >= 0) {
        NS_Utilities::drawPartialPixmap(painter, QPoint(column, m_disabledIndex), m_strip,
                                        QSize(categories, m_subImages), nullptr);
        return;
    }
    const int index = currentIndex();
    if (index < 0 || index >= m_subImages || m_strip.isNull())
        return;
    if (!isEnabled()) {
        const QPixmap cell = NS_Widgets::stripCell(m_strip, 0, index, categories, m_subImages);
        painter.drawImage(0, 0, NS_Utilities::applyGreyTransformation(cell));
        return;
    }
    NS_Utilities::drawPartialPixmap(painter, QPoint(column, index), m_strip, QSize(categories, m_subImages), nullptr);
}

void CDial_qarn3::repaintScreen(const QRect*) { update(); }

QPixmap CDial_qarn3::background() const
{
    // Rendering on demand changes only the cached picture, hence the cast in a const getter.
    if (m_backgroundStale)
        const_cast<CDial_qarn3*>(this)->renderBackground();
    return m_background;
}

void CDial_qarn3::updateErasePixmap(QPixmap* pm)
{
    // A picture passed in replaces the rendered one and clears the stale mark, so it stays until
    // the next emission or re-rendering.
    if (pm) {
        m_background = *pm;
        m_backgroundStale = false;
        update();
        return;
    }
    if (renderBackground())
        update();
}

bool CDial_qarn3::renderBackground()
{
    // Before the polish the size is not settled yet. The stale mark is left as it was, so a later
    // call can still render.
    if (!testAttribute(Qt::WA_WState_Polished))
        return false;
    m_backgroundStale = false;
    QString caption;
    TCacheServer::find(this, &caption);
    QString key;
    // Without a caption the key stays empty and the picture is neither looked up nor stored. The
    // key holds the frame index, not the value, so values that share a frame share one picture.
    if (!caption.isEmpty()) {
        // The enabled state and the image category belong to the key too:
        // knobs of one name in one window may differ in both.
        key = caption + QStringLiteral("qarn3-CDial-%1%2").arg(objectName()).arg(currentIndex());
        key += QStringLiteral("-%1%2").arg(m_currentImage).arg(isEnabled() ? 'e' : 'd');
        QPixmap cached;
        if (QPixmapCache::find(key, &cached)) {
            m_background = cached;
            return true;
        }
    }
    const QPixmap rendered = NS_Widgets::renderedPicture(size(), [this](QPainter& p) { repaintScreenPrimitive(p); });
    if (!key.isEmpty() && m_subImages > 0 && m_categories >= 1)
        QPixmapCache::insert(key, rendered);
    m_background = rendered;
    return true;
}

void CDial_qarn3::updateMask()
{
    if (m_transparent && !m_strip.isNull() && m_subImages > 0) {
        // The first frame of a strip of square frames.
        const int side = m_strip.height() / m_subImages;
        const QPixmap first = m_strip.copy(0, 0, side, m_strip.width());
        setMask(first.createHeuristicMask());
    } else {
        // Removes an earlier mask, which would otherwise go on clipping the knob.
        clearMask();
    }
}

void CDial_qarn3::paintEvent(QPaintEvent* e)
{
    // Without a strip the knob keeps the stock QDial look.
    if (m_strip.isNull()) {
        QDial::paintEvent(e);
        return;
    }
    if (m_background.isNull() || m_backgroundStale)
        renderBackground();
    QPainter p(this);
    // The picture can still be null when renderBackground declined before the polish; the frame is
    // then drawn directly.
    if (!m_background.isNull())
        p.drawPixmap(0, 0, m_background);
    else
        repaintScreenPrimitive(p);
}

void CDial_qarn3::doPolish()
{
    if (m_subImages > 0 && m_categories >= 1 && !m_strip.isNull()) {
        // The knob takes the size of one strip cell: a 40 x 1240 strip with 31 frames and one
        // category gives 40 x 40.
        setFixedSize(m_strip.width() / m_categories, m_strip.height() / m_subImages);
        if (m_categories == 1)
            m_currentImage = 0;
    }
    updateErasePixmap(nullptr);
}

bool CDial_qarn3::event(QEvent* e)
{
    // The base class goes first: its handling of Polish sets WA_WState_Polished, without which
    // renderBackground would refuse the call made by doPolish.
    const bool result = QDial::event(e);
    if (e->type() == QEvent::Polish)
        doPolish();
    return result;
}

QSize CDial_qarn3::sizeHint() const
{
    const QSize cell = NS_Widgets::stripCellSize(m_strip, std::max(1, m_categories), std::max(1, m_subImages));
    if (cell.width() > 0 && cell.height() > 0)
        return cell;
    return {40, 30};
}

void CDial_qarn3::resizeEvent(QResizeEvent* e)
{
    QDial::resizeEvent(e);
    updateErasePixmap(nullptr);
}

void CDial_qarn3::changeEvent(QEvent* e)
{
    QDial::changeEvent(e);
    // The enabled state decides which picture is drawn and is part of the cache key.
    if (e->type() == QEvent::EnabledChange)
        updateErasePixmap(nullptr);
}

// ---- setters ----

void CDial_qarn3::setCombinedImage(const QPixmap& strip)
{
    m_strip = strip;
    if (testAttribute(Qt::WA_WState_Polished))
        doPolish();
    if (isVisible())
        updateErasePixmap(nullptr);
    updateMask();
}

void CDial_qarn3::setnSubImages(int n)
{
    m_subImages = n;
    if (testAttribute(Qt::WA_WState_Polished))
        doPolish();
    if (isVisible())
        updateErasePixmap(nullptr);
    updateMask();
}

void CDial_qarn3::setnImageCategories(int n)
{
    // Keeps the low three bits, so 0 to 7 can result. The knob is not resized here; doPolish does
    // that, for instance when the strip or the frame count is set.
    m_categories = n & 7;
    updateErasePixmap(nullptr);
}

void CDial_qarn3::setTransparent(bool on)
{
    m_transparent = on;
    updateMask();
}

void CDial_qarn3::setCurrentImage(int n)
{
    // An index outside the categories is ignored and the current one stays.
    if (n < 0 || n >= m_categories)
        return;
    m_currentImage = n;
    updateErasePixmap(nullptr);
}

void CDial_qarn3::setNumberToolTip(bool on)
{
    if (on) {
        if (!m_tip) {
            m_tip = new CDialTip(isWindow() ? nullptr : parentWidget());
            m_tip->move(geometry().bottomLeft());
        }
        // Fills the new tip with the current text without writing to the model.
        emitValueChanges(false);
    } else {
        delete m_tip.data();
    }
}

void CDial_qarn3::changeAltAddressMode(bool on)
{
    const bool current = (m_flags & kAltAddressMode) != 0;
    if (on == current)
        return;
    // Remembered until applyModelValue next gets an unchanged value, which must then still be
    // emitted because its text differs in the new mode.
    m_flags |= kModeChanged;
    if (on)
        m_flags |= kAltAddressMode;
    else
        m_flags &= ~kAltAddressMode;
}

void CDial_qarn3::handle_changeAltNamedValue(int)
{
    emitValueChanges(false);
    update();
}

// ---- values ----

void CDial_qarn3::processOffThread(int type, quint32 flags)
{
    // Only counts. applyModelValue answers however many requests have gathered with one emission
    // and resets the counter, which is atomic because the two may run on different threads.
    if (type == kProcessValueChanged && flags == kProcessRefresh)
        m_pendingRefresh.fetchAndAddOrdered(1);
}

void CDial_qarn3::applyModelValue(int v, int, bool forced)
{
    // setValue does nothing for an equal value, so a change of mode or an active fx transform has
    // to trigger the emission directly.
    if (v == value() && (m_flags & kModeChanged || m_fxTransform)) {
        m_flags &= ~kModeChanged;
        triggerEmitValueChanged(true);
    } else {
        setValue(v);
    }
    if (forced || m_pendingRefresh.loadAcquire() > 0) {
        emitValueChanges(false);
        m_pendingRefresh.storeRelease(0);
    }
}

void CDial_qarn3::sliderChange(SliderChange change)
{
    // Reached through setValue whatever the source of the change. The model is written here,
    // before QAbstractSlider emits valueChanged.
    if (change == SliderValueChange && NS_Utilities::mainThreadRunning())
        triggerEmitValueChanged(true);
    QDial::sliderChange(change);
}

void CDial_qarn3::triggerEmitValueChanged(bool write)
{
    if (NS_Utilities::mainThreadRunning())
        emitValueChanges(write);
}

int CDial_qarn3::changeMemApiValue()
{
    // The model may settle on another value than the one written; callers go on with the value
    // read back.
    writeValue(value());
    return currentValue();
}

void CDial_qarn3::emitLater(QObject* receiver)
{
    // The write has already been done when the event was posted, so this only emits. The cast
    // gives null for a null or foreign receiver.
    if (auto* dial = qobject_cast<CDial_qarn3*>(receiver))
        dial->emitValueChanges(false);
}

void CDial_qarn3::emitValueChanges(bool write)
{
    if (!memAPIReady())
        return;
    // While m_silent is non-zero nothing is written, even when asked for.
    const int v = write && m_silent == 0 ? changeMemApiValue() : value();
    if (signalsBlocked()) {
        // The binding walk blocks the knob's signals: the texts follow once it is done.
        QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher, new TMarshallEvent_qarn3(this, &emitLater));
        return;
    }
    emit memoryAPIValueChange(v);
    int textValue = v;
    // Shifts a range that starts below zero to start at 0 for the table: with -64..63, value 0 is
    // looked up as 64. acceptNum shifts back.
    if (m_tableId >= 0 && minimum() < 0)
        textValue = v - minimum();
    QString text;
    QPixmap pixmap;
    if (m_flags & kAltAddressMode)
        text = v == minimum() ? QStringLiteral("OFF") : QStringLiteral("ON");
    else
        text = valueText(m_tableId, textValue, &pixmap, m_tableId == kTableFiveStep && maximum() == 5, true);
    // A pixmap takes the place of the text, and the tip then keeps its old content.
    if (!pixmap.isNull()) {
        emit pixmapValueChange(pixmap);
    } else {
        emit textualValueChange(text);
        if (m_tip) {
            const QSize s = QFontMetrics(m_tip->font()).boundingRect(text).size() + QSize(2, 2);
            m_tip->resize(s);
            m_tip->setText(text);
        }
    }
    emit altAddressMode(v == minimum());
    m_backgroundStale = true;
    update();
}

void CDial_qarn3::acceptNum(double number)
{
    if (!memAPIReady())
        return;
    int v = m_memAPI->MAPI_valueFromReal(m_tableId, number, 0);
    // The undo state must be saved before setValue, which writes the new value to the model
    // through sliderChange.
    if (isUndoEnable())
        m_memAPI->MAPI_save4undo(this);
    if (m_tableId >= 0 && minimum() < 0)
        v += minimum();
    setValue(v);
}

void CDial_qarn3::stepBy(int step)
{
    if (m_tableId == kTableTimeInSamples && memAPIReady()) {
        // Round to 100 ms and move by step x 100 ms. 64 bits: at 48 kHz the
        // products pass 32 bits above about 4.47 s.
        const qint64 rate = m_memAPI->MAPI_sampleRate(nullptr);
        const qint64 tenthsPerSample = qint64(double(rate) * 10.0);
        const qint64 perMille = qint64(double(rate) * 1000.0);
        if (tenthsPerSample <= 0)
            return;
        const qint64 v = value();
        // At 48 kHz, 5000 samples are 104 ms: 5000 * 10000 / 480000 = 104, and (104 + 50) / 100 =
        // 1 step of 100 ms. With step 1 the target is 2 * 48000000 / 10000 = 9600 samples.
        const qint64 steps = (v * 10000 / tenthsPerSample + 50) / 100 + step;
        const qint64 target = steps * perMille / 10000;
        setValue(int(std::clamp<qint64>(target, minimum(), maximum())));
        return;
    }
    // Added in 64 bits, since a value near the end of the sentinel range could overflow an int
    // before the clamp.
    setValue(int(std::clamp<qint64>(qint64(value()) + step, minimum(), maximum())));
}

// ---- mouse ----

double CDial_qarn3::angleOfValue(int v) const
{
    const double width = double(qint64(maximum()) - qint64(minimum()));
    if (width <= 0)
        return Radian(-kHalfTravelDegrees);
    // Maps the range linearly to -135..135 degrees with 0 at twelve o'clock; the empty range has
    // been caught above to avoid a division by zero.
    return Radian(double(qint64(v) - qint64(minimum())) * kTravelDegrees / width - kHalfTravelDegrees);
}

int CDial_qarn3::valueFromAngle(double degrees) const
{
    const double width = double(qint64(maximum()) - qint64(minimum()));
    // Inverse of angleOfValue, rounded by adding 0.5: for 0..127, 0 degrees gives trunc(63.5 +
    // 0.5) = 64.
    const double v = double(minimum()) + std::trunc(width * (degrees + kHalfTravelDegrees) / kTravelDegrees + 0.5);
    return int(std::clamp(v, double(minimum()), double(maximum())));
}

void CDial_qarn3::setHandleFromAngle()
{
    // A point one unit from the centre is enough, as only its direction is used. Cosine is
    // subtracted because screen y grows downwards.
    m_handle = QPointF(m_centre.x() + std::sin(m_angle), m_centre.y() - std::cos(m_angle));
}

double CDial_qarn3::CalcAngle(const QPointF& c, const QPointF& p) { return std::atan2(p.x() - c.x(), c.y() - p.y()); }

double CDial_qarn3::CalcVectorAngle(const QPointF& c, const QPointF& a, const QPointF& b)
{
    double d = std::fabs(std::atan2(a.y() - c.y(), a.x() - c.x()) - std::atan2(b.y() - c.y(), b.x() - c.x()));
    // Takes the shorter way round: directions at 170 and -170 degrees differ by 340, which becomes
    // 20.
    if (d > kPi)
        d = 2 * kPi - d;
    return d;
}

bool CDial_qarn3::CalcIntersection(const QPointF& a1, const QPointF& a2, const QPointF& b1, const QPointF& b2,
                                   QPointF* at)
{
    const QPointF r = a2 - a1;
    const QPointF s = b2 - b1;
    // The denominator is the cross product of both directions; near zero they are parallel and
    // have no single crossing. t and u are the positions along each segment, 0 to 1 from start to
    // end.
    const double denominator = r.x() * s.y() - r.y() * s.x();
    if (std::fabs(denominator) < 1e-12)
        return false;
    const QPointF q = b1 - a1;
    const double t = (q.x() * s.y() - q.y() * s.x()) / denominator;
    const double u = (q.x() * r.y() - q.y() * r.x()) / denominator;
    if (t < 0 || t > 1 || u < 0 || u > 1)
        return false;
    if (at)
        *at = a1 + t * r;
    return true;
}

void CDial_qarn3::mousePressMoveStart(double minDegrees, double maxDegrees, bool fromHandle, const QPointF& pointer)
{
    // Global coordinates, to match the global pointer positions passed here and to
    // mousePressMoveTrace.
    m_centre = QPointF(mapToGlobal(QPoint(0, 0))) + QPointF(width() / 2.0, height() / 2.0);
    m_minAngle = Radian(minDegrees);
    m_maxAngle = Radian(maxDegrees);
    m_startAngle = m_angle = angleOfValue(value());
    m_last = pointer;
    setHandleFromAngle();
    m_traceFromHandle = fromHandle;
    // Tracing from the pointer rather than the handle keeps the knob from jumping to the place of
    // the click.
    m_trace = fromHandle ? m_handle : m_last;
}

void CDial_qarn3::mousePressMoveTrace(const QPointF& m)
{
    const QPointF& c = m_centre;
    const QPointF t = m_trace;
    const QPointF p = m_handle;
    const double alpha = CalcVectorAngle(c, t, m);
    // The signs give the turning direction, negative for clockwise: from a trace 10 above the
    // centre, a move 5 to the right gives s1 = -50. s2 tells in the same way on which side of the
    // handle the pointer is. Opposite signs mean it is turning towards the handle without having
    // reached it, so the angle stays.
    const double s1 = (m.y() - t.y()) * (c.x() - t.x()) - (c.y() - t.y()) * (m.x() - t.x());
    const double s2 = (m.y() - p.y()) * (c.x() - p.x()) - (c.y() - p.y()) * (m.x() - p.x());
    if (s1 * s2 < 0) {
        // The pointer crossed the ray behind the limit: hold the trace on that ray.
        const double limit = s1 < 0 ? m_maxAngle : m_minAngle;
        const QPointF far(c.x() - kLimitRayLength * std::sin(limit), c.y() + kLimitRayLength * std::cos(limit));
        QPointF crossing;
        m_trace = CalcIntersection(c, far, t, m, &crossing) ? crossing : m;
        return;
    }
    // The trace follows even when the jump is too large to turn the knob; the next move is then
    // measured from the new place.
    m_trace = m;
    if (alpha <= kLargestJump) {
        if (s1 < 0)
            m_angle = std::min(m_angle + alpha, m_maxAngle);
        else
            m_angle = std::max(m_angle - alpha, m_minAngle);
        setHandleFromAngle();
    }
}

void CDial_qarn3::mousePressEvent(QMouseEvent* e)
{
    // An ignored press is passed on to the parent widget.
    if (e->button() != Qt::LeftButton || e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier) ||
        m_flags & kPressPending) {
        e->ignore();
        return;
    }
    m_flags |= kPressPending;
    m_verticalStarted = false;
    mousePressMoveStart(-kHalfTravelDegrees, kHalfTravelDegrees, false, e->globalPosition());
    e->accept();
    emit dialPressed();
}

void CDial_qarn3::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton))
        return;
    // Tracking starts with the first move, so a click without movement leaves the value alone.
    if (m_flags & kPressPending) {
        m_flags &= ~kPressPending;
        m_flags |= kTracking;
    }
    if (!(m_flags & kTracking))
        return;
    if (g_verticalMode) {
        const QPointF pos = e->position();
        // m_last still holds the global point of the press, while this mode works in widget
        // coordinates. The first move therefore only sets a new reference.
        if (!m_verticalStarted) {
            m_verticalStarted = true;
            m_last = pos;
            setValue(value());
        } else {
            // Moving up and moving right both raise the value. On a range 1024 wide, one pixel
            // counts 1 * 1024 / 128 = 8 steps.
            qint64 delta = qint64((m_last.y() - pos.y()) + (pos.x() - m_last.x()));
            const qint64 width = qint64(maximum()) - qint64(minimum());
            if (width >= kVerticalFineRange)
                delta = delta * width / kVerticalSteps;
            setValue(int(std::clamp<qint64>(qint64(value()) + delta, minimum(), maximum())));
            m_last = pos;
        }
    } else {
        mousePressMoveTrace(QPointF(e->globalPosition()));
        // m_angle keeps its fraction between moves and is not recomputed from the value, so small
        // movements add up.
        setValue(valueFromAngle(Degree(m_angle)));
    }
    emit dialMoved(value());
}

void CDial_qarn3::mouseReleaseEvent(QMouseEvent* e)
{
    // A press that never became a drag still gets its dialReleased, to match the dialPressed sent
    // before.
    if (m_flags & kPressPending) {
        m_flags &= ~kPressPending;
        emit dialReleased();
    } else if (e->button() == Qt::LeftButton && m_flags & kTracking) {
        m_flags &= ~kTracking;
        emit dialReleased();
    }
}

void CDial_qarn3::wheelEvent(QWheelEvent* e)
{
    if (!rect().contains(e->position().toPoint()))
        return;
    // An angle delta of 240 gives two steps; anything below 120 truncates to 0 and leaves the
    // value as it is.
    const int notches = e->angleDelta().y() / kWheelNotch;
    setValue(int(std::clamp<qint64>(qint64(value()) + notches, minimum(), maximum())));
    e->accept();
    NS_Widgets::focusEditorWindow(this);
}

void CDial_qarn3::keyPressEvent(QKeyEvent* e)
{
    if (!NS_Widgets::stepByKey(*this, e->key(), true)) {
        QDial::keyPressEvent(e);
        return;
    }
    e->accept();
}

void CDial_qarn3::enterEvent(QEnterEvent* e)
{
    QDial::enterEvent(e);
    if (m_tip) {
        // Placed anew on each entry, since the knob may have moved. geometry() is in the parent's
        // coordinates, which the tip shares as its sibling.
        m_tip->move(geometry().bottomLeft());
        m_tip->show();
        m_tip->raise();
    }
}

void CDial_qarn3::leaveEvent(QEvent* e)
{
    QDial::leaveEvent(e);
    if (m_tip)
        m_tip->hide();
}

void CDial_qarn3::showEvent(QShowEvent* e)
{
    QDial::showEvent(e);
    // Lasts until the function returns, so showing the knob reports its value without writing to
    // the model.
    TMemSilentHelper_qarn3 silent(m_silent);
    emitValueChanges(false);
}
