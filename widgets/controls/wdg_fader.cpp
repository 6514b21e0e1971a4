/*
 * Converts between fader value and thumb position and paints the thumb from a film strip over an
 * optional pixmap. Both conversions try the model's fader law first and fall back to linear
 * arithmetic when the model is not ready or the call does not return S_OK. Without a usable thumb,
 * geometry is left to CSlider_qarn3. Model values enter through applyModelValue(); valueChange()
 * writes the current value back and sends its text.
 */
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_helpers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

CFader_qarn3::CFader_qarn3(QWidget* parent, const char*)
    : CSlider_qarn3(0, 1023, 10, 0, Qt::Vertical, parent, nullptr), TBoundControl_qarn3(this)
{
    setFocusPolicy(Qt::WheelFocus);
}

CFader_qarn3::~CFader_qarn3() = default;

// With the flip on, 100 in 0..1023 becomes 923; a range that crosses zero changes the sign, so 5
// becomes -5; in -100..0, -30 becomes 30 - 100 = -70. Each branch undoes itself when applied
// twice, so both conversions can use it.
int CFader_qarn3::applyFlipedTransformation(int v, int low, int high) const
{
    if (!m_flip)
        return v;
    if (high > 0)
        return low >= 0 ? high - v : -v;
    return -v - int(std::abs(qint64(high) - qint64(low)));
}

void CFader_qarn3::setFlipValues(bool on)
{
    if (on == m_flip)
        return;
    m_flip = on;
    rangeChange();
    updateErasePixmap(nullptr);
}

void CFader_qarn3::useDisabledImage(bool on)
{
    if (on == m_useDisabledImage)
        return;
    m_useDisabledImage = on;
    updateErasePixmap(nullptr);
}

void CFader_qarn3::setPixmap(const QPixmap& pm)
{
    m_pixmap = pm;
    updateErasePixmap(nullptr);
}

// ---- geometry ----

QSize CFader_qarn3::handleSize() const { return {m_thumb.width(), m_thumb.height() / std::max(1, m_frames)}; }

QRect CFader_qarn3::sliderRect() const
{
    if (!hasThumb())
        return CSlider_qarn3::sliderRect();
    const QSize h = handleSize();
    return orientation() == Qt::Vertical ? QRect(0, m_sliderPos, h.width(), h.height())
                                         : QRect(m_sliderPos, 0, h.width(), h.height());
}

int CFader_qarn3::getSlideLength() const
{
    if (!hasThumb())
        return CSlider_qarn3::getSlideLength();
    return orientation() == Qt::Vertical ? handleSize().height() : handleSize().width();
}

int CFader_qarn3::getSlideThickness() const
{
    if (!hasThumb())
        return CSlider_qarn3::getSlideThickness();
    return orientation() == Qt::Vertical ? handleSize().width() : handleSize().height();
}

// Travel is the extent minus one handle: 300 pixels high with a two-frame strip 80 high leaves 300
// - 40 = 260. A widget smaller than its thumb gets 0, not a negative travel.
int CFader_qarn3::available() const
{
    if (!hasThumb())
        return CSlider_qarn3::available();
    const int extent = orientation() == Qt::Vertical ? height() : width();
    return std::max(0, extent - getSlideLength());
}

QSize CFader_qarn3::sizeHint() const
{
    if (!hasThumb())
        return CSlider_qarn3::sizeHint();
    const QSize h = handleSize();
    return orientation() == Qt::Vertical ? QSize(h.width(), 4 * h.height()) : QSize(4 * h.width(), h.height());
}

int CFader_qarn3::positionFromValue(int v) const
{
    const int a = available();
    if (memAPIReady()) {
        // Goes in holding the travel and comes back holding the position, which is then flipped:
        // with a travel of 260, 60 becomes 200.
        int position = a;
        if (m_memAPI->MAPI_faderValueToPos(&position, m_element, m_parameter, v) == S_OK)
            return applyFlipedTransformation(position, 0, a);
    }
    // No fader law for the element: linear.
    const int x = CRangeControl_qarn3::positionFromValue(applyFlipedTransformation(v, minValue(), maxValue()), a);
    return mirrored() ? a - x : x;
}

// Runs the steps of positionFromValue() in reverse: the flip comes before the law here, and last
// in the linear case. A change to either method needs its counterpart in the other, or thumb and
// value drift apart.
int CFader_qarn3::valueFromPosition(int p) const
{
    const int a = available();
    if (memAPIReady()) {
        int v = a;
        if (m_memAPI->MAPI_faderPosToValue(&v, m_element, m_parameter, applyFlipedTransformation(p, 0, a)) == S_OK)
            return v;
    }
    int v = CRangeControl_qarn3::valueFromPosition(p, a);
    if (mirrored())
        v = maxValue() + minValue() - v;
    return applyFlipedTransformation(v, minValue(), maxValue());
}

// ---- values ----

void CFader_qarn3::applyModelValue(int value, int, bool forced)
{
    const int before = this->value();
    setValue(value);
    // A forced update to the value already held must still refresh the thumb and resend the text.
    if (forced && this->value() == before) {
        rangeChange();
        emit_textualValueChange();
    }
}

void CFader_qarn3::valueChange()
{
    CSlider_qarn3::valueChange();
    if (memAPIReady()) {
        writeValue(value());
        // The timer is bound to this fader and is dropped with it. If signals are still blocked
        // when it fires, no text is sent.
        if (signalsBlocked())
            QTimer::singleShot(kLateTextMs, this, &CFader_qarn3::emit_textualValueChange);
        else
            emit_textualValueChange();
    }
    updateErasePixmap(nullptr);
}

void CFader_qarn3::emit_textualValueChange()
{
    if (signalsBlocked())
        return;
    QString text;
    if (memAPIReady())
        text = valueText(m_tableId, value(), nullptr, 0, false);
    else
        text = QString::number(value());
    emit textualValueChange(text);
}

void CFader_qarn3::acceptNum(double number)
{
    if (!memAPIReady())
        return;
    const int v = m_memAPI->MAPI_valueFromReal(m_tableId, number, 0);
    // Comes before setValue(), while the fader still holds its old value.
    if (isUndoEnable())
        m_memAPI->MAPI_save4undo(this);
    setValue(v);
}

// ---- drawing ----

void CFader_qarn3::repaintScreenPrimitive(QPainter& painter) const
{
    if (!m_pixmap.isNull())
        painter.drawPixmap(0, 0, m_pixmap);
    // Otherwise nothing is filled: what lies under the fader shows.
    if (!hasThumb())
        return;
    const QSize h = handleSize();
    // The last frame is the disabled look: with three frames of 40 pixels, the source starts at
    // row 80. A single-frame strip uses frame 0 for both.
    const int frame = (!isEnabled() || m_useDisabledImage) ? m_frames - 1 : 0;
    const QPoint at = orientation() == Qt::Vertical ? QPoint(0, m_sliderPos) : QPoint(m_sliderPos, 0);
    painter.drawPixmap(at, m_thumb, QRect(0, frame * h.height(), h.width(), h.height()));
}

void CFader_qarn3::updateErasePixmap(QPixmap* pm)
{
    m_background = pm ? *pm : QPixmap();
    update();
}

QPixmap CFader_qarn3::background() const
{
    if (!m_background.isNull() || width() <= 0 || height() <= 0)
        return m_background;
    return NS_Widgets::renderedPicture(size(), [this](QPainter& p) { repaintScreenPrimitive(p); });
}

void CFader_qarn3::paintEvent(QPaintEvent* e)
{
    if (!hasThumb() && m_pixmap.isNull()) {
        CSlider_qarn3::paintEvent(e);
        return;
    }
    QPainter p(this);
    repaintScreenPrimitive(p);
}

bool CFader_qarn3::event(QEvent* e)
{
    const bool result = CSlider_qarn3::event(e);
    // setThumbImage() and setnSubImages() only store their values, so the layout is brought up to
    // date here, before the fader is first shown.
    if (e->type() == QEvent::Polish) {
        rangeChange();
        updateErasePixmap(nullptr);
        emit_textualValueChange();
    }
    return result;
}

void CFader_qarn3::resizeEvent(QResizeEvent* e)
{
    CSlider_qarn3::resizeEvent(e);
    updateErasePixmap(nullptr);
}

void CFader_qarn3::changeEvent(QEvent* e)
{
    CSlider_qarn3::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        updateErasePixmap(nullptr);
}

void CFader_qarn3::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
