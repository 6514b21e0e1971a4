/*
 * Draws a slider through the widget style and turns mouse, wheel and key input into values of its
 * range. Three fields work together: value() is the accepted value, m_sliderVal the one the handle
 * shows, and m_sliderPos the handle's pixel position. A drag goes through moveSlider(), which
 * passes the shown value on at once when m_tracking is set; otherwise resetState() does so at the
 * release. Changes from elsewhere come back through valueChange() and rangeChange(), which bring
 * the handle into line. m_state tells whether a press is dragging the handle or repeating steps.
 */
#include "widgets/controls/wdg_slider.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>

#include "platform/memapi/mem_proxy.h"
#include "widgets/controls/wdg_helpers.h"

namespace {
constexpr int kFirstRepeatMs = 300;
constexpr int kRepeatMs = 100;
constexpr int kHintLength = 84;
constexpr int kTickSpace = 5;
// angleDelta() counts eighths of a degree, so a usual wheel notch of 15 degrees is 120.
constexpr float kWheelNotch = 120.0f;

// The wheel's fraction of a step, shared by all sliders and reset when the
// wheel turns over another one.
float g_wheelAccumulator = 0.0f;
// The pointer is only compared, not followed. The destructor clears it so that a later slider at
// the same address does not inherit a leftover fraction.
const CSlider_qarn3* g_wheelSlider = nullptr;
} // namespace

CSlider_qarn3::CSlider_qarn3(int minValue, int maxValue, int pageStep, int value, Qt::Orientation orientation,
                             QWidget* parent, const char* name)
    : QWidget(parent), CRangeControl_qarn3(minValue, maxValue, 1, pageStep, value)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // The base constructor bounds the value without calling valueChange(), so the shown value is
    // copied here. The parameter hides value(), hence the this->.
    m_sliderVal = this->value();
    init(orientation);
}

CSlider_qarn3::CSlider_qarn3(Qt::Orientation orientation, QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    init(orientation);
}

CSlider_qarn3::CSlider_qarn3(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    init(Qt::Vertical);
}

CSlider_qarn3::~CSlider_qarn3()
{
    if (g_wheelSlider == this)
        g_wheelSlider = nullptr;
}

void CSlider_qarn3::init(Qt::Orientation orientation)
{
    m_orientation = orientation;
    m_tickOffset = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, nullptr, this);
    setFocusPolicy(Qt::ClickFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (orientation == Qt::Vertical)
        policy.transpose();
    setSizePolicy(policy);
    // setSizePolicy() sets this attribute. Clearing it marks the policy as the default one, which
    // setOrientation() may transpose; a policy set later by a caller sets it again and is then
    // left alone.
    setAttribute(Qt::WA_WState_OwnSizePolicy, false);
}

// The cast looks across to a second base of the complete object, so a derived class that also
// inherits TMemProxy_qarn3 counts as bound without any flag. Bound sliders do not step on groove
// presses and do not jump back when the pointer strays during a drag.
bool CSlider_qarn3::isBound() const { return dynamic_cast<const TMemProxy_qarn3*>(this) != nullptr; }

void CSlider_qarn3::initStyleOption(QStyleOptionSlider* option) const
{
    option->initFrom(this);
    option->orientation = m_orientation;
    option->minimum = minValue();
    option->maximum = maxValue();
    // The style expects a value here, not a pixel position, so the handle is drawn from
    // m_sliderVal even while value() still lags behind in a drag.
    option->sliderPosition = m_sliderVal;
    option->sliderValue = value();
    option->singleStep = lineStep();
    option->pageStep = pageStep();
    option->upsideDown = mirrored();
    option->tickPosition = QSlider::TickPosition(int(m_ticks));
    option->tickInterval = m_tickInterval;
    option->subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (m_ticks != NoMarks)
        option->subControls |= QStyle::SC_SliderTickmarks;
    if (m_state == Dragging)
        option->activeSubControls = QStyle::SC_SliderHandle;
    if (hasFocus())
        option->state |= QStyle::State_HasFocus;
}

int CSlider_qarn3::available() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_SliderSpaceAvailable, &option, this);
}

int CSlider_qarn3::getSlideLength() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
}

int CSlider_qarn3::getSlideThickness() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_SliderThickness, &option, this);
}

QRect CSlider_qarn3::sliderRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

int CSlider_qarn3::positionFromValue(int v) const
{
    const int a = available();
    const int x = CRangeControl_qarn3::positionFromValue(v, a);
    // The base mapping grows from 0, so a mirrored slider measures from the other end: with 200
    // pixels of travel, the minimum lies at 200.
    return mirrored() ? a - x : x;
}

int CSlider_qarn3::valueFromPosition(int p) const
{
    const int v = CRangeControl_qarn3::valueFromPosition(p, available());
    // Reflects the value within the range: in 0..99, 25 becomes 74.
    return mirrored() ? maxValue() + minValue() - v : v;
}

void CSlider_qarn3::setOrientation(Qt::Orientation orientation)
{
    if (orientation == m_orientation)
        return;
    if (!testAttribute(Qt::WA_WState_OwnSizePolicy)) {
        QSizePolicy policy = sizePolicy();
        policy.transpose();
        setSizePolicy(policy);
        setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    }
    m_orientation = orientation;
    // The travel length depends on the orientation, so the pixel position has to be worked out
    // again for the same value.
    rangeChange();
    update();
}

void CSlider_qarn3::setTickmarks(TickSetting ticks)
{
    m_ticks = ticks;
    rangeChange();
    update();
}

void CSlider_qarn3::setTickInterval(int interval)
{
    m_tickInterval = std::max(0, interval);
    update();
}

void CSlider_qarn3::rangeChange()
{
    const int position = positionFromValue(value());
    if (position != m_sliderPos)
        reallyMoveSlider(position);
}

void CSlider_qarn3::valueChange()
{
    // When moveSlider() caused the change, m_sliderVal already matches and the pixel position is
    // left alone. In an unmirrored 0..99 over 200 pixels, dragging to 102 gives 50, whose own
    // position is 101; m_sliderPos stays at 102.
    if (m_sliderVal != value()) {
        const int position = positionFromValue(value());
        m_sliderVal = value();
        reallyMoveSlider(position);
    }
    emit valueChanged(value());
}

void CSlider_qarn3::reallyMoveSlider(int position)
{
    const QRect before = sliderRect();
    m_sliderPos = position;
    update(before);
    update(sliderRect());
}

void CSlider_qarn3::moveSlider(int position)
{
    const int a = available();
    // The inner maximum keeps the bounds in order for std::clamp when the widget is too small to
    // leave any travel.
    int newPos = std::clamp(position, 0, std::max(0, a));
    const int newVal = valueFromPosition(newPos);
    if (style()->styleHint(QStyle::SH_Slider_SnapToValue, nullptr, this))
        newPos = positionFromValue(newVal);
    if (m_sliderPos != newPos)
        reallyMoveSlider(newPos);
    if (m_sliderVal != newVal) {
        m_sliderVal = newVal;
        emit sliderMoved(m_sliderVal);
    }
    // m_sliderVal is set before this call, so valueChange() only emits, and sliderMoved comes
    // before valueChanged.
    if (m_tracking && m_sliderVal != value())
        setValue(m_sliderVal);
}

void CSlider_qarn3::resetState()
{
    if (m_timer) {
        m_timer->stop();
        m_timer->disconnect();
    }
    switch (m_state) {
    case TimingUp:
    case TimingDown:
    case Idle:
        break;
    case Dragging:
        // With m_tracking off, this is where a drag reaches value(). The signal follows, so its
        // receivers read the final value.
        setValue(valueFromPosition(m_sliderPos));
        emit sliderReleased();
        break;
    default:
        qWarning("CSlider: (%s) in wrong state", objectName().isEmpty() ? "unnamed" : qPrintable(objectName()));
    }
    m_state = Idle;
}

void CSlider_qarn3::startRepeat()
{
    if (!m_timer)
        m_timer = new QTimer(this);
    m_timer->disconnect();
    connect(m_timer, &QTimer::timeout, this, &CSlider_qarn3::repeatTimeout);
    m_timer->setSingleShot(true);
    m_timer->start(kFirstRepeatMs);
}

void CSlider_qarn3::repeatTimeout()
{
    // The first timeout takes no step; it only swaps the slot and the interval. A held press
    // therefore steps at once, then after about 400 ms, and then every 100 ms.
    m_timer->disconnect();
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_state == TimingDown)
            subtractStep();
        else if (m_state == TimingUp)
            addStep();
    });
    m_timer->setSingleShot(false);
    m_timer->start(kRepeatMs);
}

void CSlider_qarn3::mousePressEvent(QMouseEvent* e)
{
    resetState();
    // Taken after resetState(), which may still finish an earlier drag and change the shown value.
    // mouseMoveEvent() returns to this value when the pointer strays too far.
    m_startVal = m_sliderVal;
    if (e->button() == Qt::RightButton)
        return;
    emit alternativeDisplayBegin();
    // Called directly, so valueChanged is emitted on this press even if the value is the same.
    valueChange();
    const QRect handle = sliderRect();
    const QPoint pos = e->position().toPoint();
    if (handle.contains(pos)) {
        m_state = Dragging;
        // Keeps the gripped point under the pointer: grabbed at 57 with the handle at 50, the
        // offset is 7, and moving to 77 puts the handle at 70.
        m_clickOffset = goodPart(pos) - m_sliderPos;
        emit sliderPressed();
    } else if (e->button() == Qt::MiddleButton) {
        const int length = getSlideLength();
        // A middle press centres the handle on the pointer and goes on as a drag.
        moveSlider(goodPart(pos) - length / 2);
        m_state = Dragging;
        m_clickOffset = length / 2;
    } else if (!isBound()) {
        const bool before = m_orientation == Qt::Horizontal ? pos.x() < handle.left() : pos.y() < handle.top();
        const bool after = m_orientation == Qt::Horizontal ? pos.x() > handle.right() : pos.y() > handle.bottom();
        if (before || after) {
            // In a left-to-right layout, a press left of or above the handle calls subtractStep();
            // a right-to-left layout reverses this.
            const bool down = before != (layoutDirection() == Qt::RightToLeft);
            if (down) {
                m_state = TimingDown;
                subtractStep();
            } else {
                m_state = TimingUp;
                addStep();
            }
            startRepeat();
        }
    }
    update(sliderRect());
}

void CSlider_qarn3::mouseMoveEvent(QMouseEvent* e)
{
    if (m_state != Dragging)
        return;
    const QPoint pos = e->position().toPoint();
    if (!isBound()) {
        QRect r = rect();
        const int m = style()->pixelMetric(QStyle::PM_MaximumDragDistance, nullptr, this);
        // A negative distance from the style turns the jump back off. With 30, a horizontal slider
        // tolerates 30 pixels beyond either end, 20 above and 70 below.
        if (m >= 0) {
            if (m_orientation == Qt::Horizontal)
                r.setRect(r.x() - m, r.y() - 2 * m / 3, r.width() + 2 * m, r.height() + 3 * m);
            else
                r.setRect(r.x() - 2 * m / 3, r.y() - m, r.width() + 3 * m, r.height() + 2 * m);
            if (!r.contains(pos)) {
                // The drag stays active, so the handle follows again once the pointer returns to
                // the tolerated area.
                moveSlider(positionFromValue(m_startVal));
                return;
            }
        }
    }
    moveSlider(goodPart(pos) - m_clickOffset);
}

void CSlider_qarn3::mouseReleaseEvent(QMouseEvent*)
{
    resetState();
    emit alternativeDisplayEnd();
    update(sliderRect());
}

void CSlider_qarn3::wheelEvent(QWheelEvent* e)
{
    if (!rect().contains(e->position().toPoint()))
        return;
    if (g_wheelSlider != this) {
        g_wheelAccumulator = 0.0f;
        g_wheelSlider = this;
    }
    const int delta = e->angleDelta().y();
    const int signedDelta = m_horDir ? delta : -delta;
    // Small turns add up until they make a whole step: with a larger step of 3, a delta of 30 adds
    // 0.75, so the second such event reaches 1.5, moves by 1 and keeps 0.5.
    g_wheelAccumulator += float(signedDelta * std::max(lineStep(), pageStep())) / kWheelNotch;
    if (g_wheelAccumulator > -1.0f && g_wheelAccumulator < 1.0f)
        return;
    const int steps = int(g_wheelAccumulator);
    g_wheelAccumulator -= float(steps);
    // The steps are added to the transformed value, and the sum goes through the same
    // transformation again before it is set.
    const int shown = applyFlipedTransformation(value(), minValue(), maxValue());
    setValue(applyFlipedTransformation(shown + steps, minValue(), maxValue()));
    e->accept();
    NS_Widgets::focusEditorWindow(this);
}

void CSlider_qarn3::keyPressEvent(QKeyEvent* e)
{
    const int saved = m_state;
    // Code reached from the value change sees a drag in progress. The old state must be put back
    // below, or the next resetState() would end a drag that never began and emit sliderReleased.
    m_state = Dragging;
    const bool sloppy = style()->styleHint(QStyle::SH_Slider_SloppyKeyEvents, nullptr, this);
    const bool horizontal = m_orientation == Qt::Horizontal;
    bool handled = true;
    switch (e->key()) {
    case Qt::Key_Home:
        // With m_horDir off the ends swap: in 0..99, Home sets 99.
        setValue(m_horDir ? minValue() : maxValue());
        break;
    case Qt::Key_End:
        setValue(m_horDir ? maxValue() : minValue());
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (sloppy || horizontal)
            e->key() == Qt::Key_Left ? subtractLine() : addLine();
        else
            handled = false;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (sloppy || !horizontal)
            e->key() == Qt::Key_Up ? addLine() : subtractLine();
        else
            handled = false;
        break;
    case Qt::Key_PageUp:
        addStep();
        break;
    case Qt::Key_PageDown:
        subtractStep();
        break;
    default:
        handled = false;
    }
    m_state = saved;
    if (handled)
        e->accept();
    else
        e->ignore();
}

void CSlider_qarn3::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The travel length changed with the size, so the pixel position is recomputed while the value
    // stays.
    rangeChange();
    m_tickOffset = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, nullptr, this);
}

void CSlider_qarn3::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    style()->drawComplexControl(QStyle::CC_Slider, &option, &p, this);
}

QSize CSlider_qarn3::sizeHint() const
{
    // The style's metrics are reliable only after polishing, and a layout may ask for the hint
    // before the widget is first shown.
    ensurePolished();
    int thickness = getSlideThickness();
    if (m_ticks & Above)
        thickness += kTickSpace;
    if (m_ticks & Below)
        thickness += kTickSpace;
    QSize hint = m_orientation == Qt::Horizontal ? QSize(kHintLength, thickness) : QSize(thickness, kHintLength);
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_Slider, &option, hint, this);
}

QSize CSlider_qarn3::minimumSizeHint() const
{
    QSize hint = sizeHint();
    // Along its length the slider may shrink until only the handle fits; the thickness stays as in
    // sizeHint().
    const int length = getSlideLength();
    if (m_orientation == Qt::Horizontal)
        hint.setWidth(length);
    else
        hint.setHeight(length);
    return hint;
}
