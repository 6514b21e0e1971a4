/*
 * Shows an integer as text and lets the mouse, wheel, keys or a typed number change it. Input sets
 * the number in the range base, whose valueChange hook writes it to the model, rebuilds m_text,
 * redraws and emits valueChanged. Numbers from the model enter through applyModelValue and go to
 * the same setter. Drawing has two stages: repaintScreenPrimitive renders into the m_background
 * pixmap and paintEvent only copies it. So a new look must pass through updateErasePixmap, and
 * m_text must be current before that.
 */
#include "widgets/controls/wdg_text_slider.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>

#include "utilities/utl_num_edit.h"
#include "utilities/utl_shared_pixmaps.h"
#include "widgets/controls/wdg_helpers.h"

namespace {
// Qt reports 120 units of angle for one notch of a common wheel, so a delta of 240 moves the value
// by 2.
constexpr int kWheelNotch = 120;
constexpr int kWideRange = 126;
constexpr int kVeryWideRange = 999;
const QColor kGreyText(128, 128, 128);

// The step cursors: a triangle pointing up or down, black outline, white inside.
QCursor stepCursor(bool up)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QPolygon triangle;
    if (up)
        triangle << QPoint(7, 3) << QPoint(12, 7) << QPoint(3, 7);
    else
        triangle << QPoint(3, 8) << QPoint(12, 8) << QPoint(7, 12);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPolygon(triangle);
    // The hot spot is the centre of the 16 pixel square, not the tip of the triangle.
    return QCursor(pm, 8, 8);
}

} // namespace

CTextSlider_qarn3::CTextSlider_qarn3(QWidget* parent, const char*, Qt::WindowFlags flags)
    : QWidget(parent, flags), TBoundControl_qarn3(this)
{
    initWidget();
}

CTextSlider_qarn3::CTextSlider_qarn3(int minValue, int maxValue, int pageStep, int value, QWidget* parent,
                                     const char* name)
    : QWidget(parent), CRangeControl_qarn3(minValue, maxValue, 1, pageStep, value), TBoundControl_qarn3(this)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    initWidget();
}

CTextSlider_qarn3::~CTextSlider_qarn3() = default;

void CTextSlider_qarn3::initWidget()
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::WheelFocus);
    m_lookup = nullptr;
}

void CTextSlider_qarn3::setClickStepping(bool on)
{
    m_clickStepping = on;
    // Without mouse tracking Qt sends no move events while the buttons are up, and the cursor
    // could not show the step direction before a click.
    if (on)
        setMouseTracking(true);
}

// ---- text ----

bool CTextSlider_qarn3::valueLookup(QString& text, int value) const
{
    if (m_lookup)
        m_lookup(text, value);
    else
        text = QStringLiteral(" ");
    return true;
}

// A lookup function wins over everything and needs no model. After it the match label overrides
// both the table text and the formula. With neither a lookup function nor a model, out keeps its
// old text. With the default divisor and format, 125 becomes 12.5.
void CTextSlider_qarn3::stringForValue(int v, QString& out) const
{
    if (m_lookup) {
        m_lookup(out, v);
        return;
    }
    if (!m_memAPI)
        return;
    const bool match = !m_matchLabel.isEmpty() && v == m_matchValue;
    if (m_useTableId) {
        const QString text = valueText(m_tableId, v, nullptr, 0, true);
        out = match ? m_matchLabel : text;
        return;
    }
    if (match) {
        out = m_matchLabel;
        return;
    }
    // The unit becomes part of the printf format, so a literal percent sign in it has to be
    // doubled.
    const QString format = m_formatLabel + m_valueLabel;
    // With m_rangeDiv at 0 and a rate of 48000, the value 24000 reads 0.5.
    const float divisor = m_rangeDiv >= 1 ? float(m_rangeDiv) : float(m_memAPI->MAPI_sampleRate(nullptr));
    if (divisor == 0.0f)
        return;
    out = QString::asprintf(format.toLocal8Bit().constData(), double(float(v) / divisor));
}

void CTextSlider_qarn3::updateText() { stringForValue(value(), m_text); }

// ---- drawing ----

void CTextSlider_qarn3::repaintScreenPrimitive(QPainter& p)
{
    p.fillRect(rect(), palette().color(backgroundRole()));
    p.setPen((!isEnabled() && m_greyOnDisable) ? kGreyText : palette().color(foregroundRole()));
    // A value too wide for the box is drawn condensed, as the value displays do.
    NS_Widgets::fullTextAsToolTip(this, m_text, NS_Widgets::drawFittedText(p, rect(), Qt::AlignCenter, m_text));
    if (hasFocus() && m_focusRect) {
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        opt.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
}

void CTextSlider_qarn3::updateErasePixmap(QPixmap* pixmap)
{
    if (pixmap) {
        m_background = *pixmap;
        return;
    }
    // A painter cannot open an empty pixmap, so a widget of zero size still gets one pixel.
    QPixmap canvas(size().expandedTo(QSize(1, 1)));
    QPainter p(&canvas);
    repaintScreenPrimitive(p);
    p.end();
    m_background = NS_Utilities::sharedPicture(canvas);
}

void CTextSlider_qarn3::repaintScreen(const QRect*)
{
    updateErasePixmap(nullptr);
    repaint();
}

void CTextSlider_qarn3::paintEvent(QPaintEvent*)
{
    // Catches a resize, and also a pixmap handed in with another size, which is then replaced by
    // the widget's own rendering.
    if (m_background.size() != size())
        updateErasePixmap(nullptr);
    QPainter p(this);
    p.drawPixmap(0, 0, m_background);
}

void CTextSlider_qarn3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The label and format setters only store their values, so the text is rebuilt here before the
    // widget is seen.
    updateText();
    updateErasePixmap(nullptr);
}

void CTextSlider_qarn3::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        repaintScreen(nullptr);
}

// The focus frame is part of the cached pixmap, so gaining or losing focus needs a new rendering.
void CTextSlider_qarn3::focusInEvent(QFocusEvent*) { repaintScreen(nullptr); }
void CTextSlider_qarn3::focusOutEvent(QFocusEvent*) { repaintScreen(nullptr); }

// ---- value ----

void CTextSlider_qarn3::valueChange()
{
    int v = value();
    // After a write the number is read back from the model. The signal carries that number, while
    // the text is built from value(). The model pointer is used unchecked, so this relies on
    // writeValue returning true only when bound.
    if (writeValue(v))
        v = m_memAPI->MAPI_getValue(m_element, m_parameter, m_channel, 0, nullptr);
    updateText();
    repaintScreen(nullptr);
    emit valueChanged(v);
}

void CTextSlider_qarn3::rangeChange() { repaintScreen(nullptr); }

void CTextSlider_qarn3::applyModelValue(int v, int, bool forced)
{
    const int before = value();
    setValue(v);
    // A forced update must refresh and emit even if the number stayed the same; when it moved,
    // valueChange has that task.
    if (forced && before == value()) {
        updateText();
        repaintScreen(nullptr);
        emit valueChanged(value());
    }
}

void CTextSlider_qarn3::connectMemAPI()
{
    if (!memAPIReady())
        return;
    // Declared ahead of the base call so that it spans both the connection and the valueChange
    // after it.
    TMemSilentHelper_qarn3 silent(m_silent);
    TMemProxy_qarn3::connectMemAPI();
    valueChange();
}

void CTextSlider_qarn3::forceUpdate()
{
    if (!m_memAPI)
        return;
    process(nullptr, kProcessValueChanged, 0);
    updateText();
    repaintScreen(nullptr);
}

// ---- dragging ----

int CTextSlider_qarn3::valueFromPoint(const QPoint& p) const
{
    // The distance is taken from the press point, not from the last move. At height 14, a press at
    // y 10 gives an offset of -3; moving to y 4 gives (7 - 4 + 3) / 2 = 3 steps. That is 3 for a
    // range up to 126, 30 up to 999 and 300 above, unless Shift was held at the press.
    qint64 steps = (height() / 2 - p.y() - m_pressOffset) / kPixelsPerStep;
    const qint64 range = rangeWidth();
    if (!(m_pressModifiers & Qt::ShiftModifier) && range > kWideRange)
        steps *= range > kVeryWideRange ? 100 : 10;
    // The sum is made in 64 bits and clamped before the cast, so a long drag cannot overflow int;
    // bound then applies the control's range.
    return bound(int(std::clamp<qint64>(qint64(m_pressValue) + steps, INT_MIN, INT_MAX)));
}

void CTextSlider_qarn3::setValueBase(int v, int, int y)
{
    m_pressValue = v;
    m_pressOffset = height() / 2 - y;
}

void CTextSlider_qarn3::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (!m_dragging && event->button() == Qt::LeftButton) {
        m_pressModifiers = event->modifiers();
        m_dragging = true;
        setValueBase(value(), pos.x(), pos.y());
        // At the press point the distance is zero, so this starts from the current value, within
        // the range.
        setValue(valueFromPoint(pos));
        emit dialPressed();
    }
    m_lastY = pos.y();
}

void CTextSlider_qarn3::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_dragging) {
        if (!m_tracking || !(event->buttons() & Qt::LeftButton))
            return;
        if (m_clickStepping) {
            // Zero stands for no earlier position. Otherwise the triangle points down if the mouse
            // moved down, and up if it moved up or stayed level.
            if (m_lastY != 0)
                setCursor(stepCursor(!(m_lastY < pos.y())));
            m_lastY = pos.y();
        }
        setValue(valueFromPoint(pos));
        emit dialMoved(value());
    } else if (m_clickStepping) {
        setCursor(stepCursor(pos.y() <= height() / 2));
    }
}

void CTextSlider_qarn3::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_dragging) {
        m_dragging = false;
        // Sets the final value before dialReleased, so that listeners read the finished number;
        // with tracking off this is where the drag takes effect.
        setValue(valueFromPoint(pos));
        emit dialReleased();
        // A release at the height of the press counts as a click: below the middle steps down, at
        // the middle or above steps up, as the hover cursor shows.
        if (m_clickStepping && m_pressOffset == height() / 2 - pos.y()) {
            if (m_pressOffset < 0)
                subtractLine();
            else
                addLine();
        }
    }
    m_lastY = 0;
}

void CTextSlider_qarn3::wheelEvent(QWheelEvent* event)
{
    setValue(value() + event->angleDelta().y() / kWheelNotch);
    NS_Widgets::focusEditorWindow(this);
    event->accept();
}

void CTextSlider_qarn3::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Home:
        setValue(minValue());
        break;
    case Qt::Key_End:
        setValue(maxValue());
        break;
    default:
        if (!NS_Widgets::stepByKey(*this, event->key(), false)) {
            // An ignored key event goes on to the parent widget.
            event->ignore();
            return;
        }
    }
    event->accept();
}

// ---- page steps in tenths of a millisecond ----

void CTextSlider_qarn3::pageBy(int direction)
{
    if (!m_memAPI) {
        direction > 0 ? CRangeControl_qarn3::addPage() : CRangeControl_qarn3::subtractPage();
        return;
    }
    // Works in tenths of a millisecond, rounded to the nearest. At 48000 Hz m is 480 and k is
    // 48000: the value 480 gives (10000 + 50) / 100 = 100 tenths, a page step of 10 makes 110, and
    // 48000 * 110 / 10000 sets 528.
    const double kHz = m_memAPI->MAPI_sampleRate(nullptr) / 1000.0;
    const qint64 m = qint64(kHz * 10);
    const qint64 k = qint64(kHz * 1000);
    // A rate below 100 Hz, zero included, makes m zero, and the division below would fail.
    if (m == 0)
        return;
    const qint64 tenths = ((qint64(value()) * 10000) / m + 50) / 100;
    const qint64 next = (k * (tenths + direction * qint64(pageStep()))) / 10000;
    setValue(int(std::clamp<qint64>(next, INT_MIN, INT_MAX)));
}

void CTextSlider_qarn3::addPage() { pageBy(1); }
void CTextSlider_qarn3::subtractPage() { pageBy(-1); }

// ---- numeric entry ----

void CTextSlider_qarn3::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_editable) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The editor is made on the first double click and then reused, so the signal is connected
    // just once.
    if (!m_numEdit) {
        m_numEdit = new NS_Utilities::CNumEdit_qarn3(this, "numEdit");
        connect(m_numEdit, &NS_Utilities::CNumEdit_qarn3::numberProposed, this, &CTextSlider_qarn3::acceptNum);
    }
    // The byte array must outlive the doEdit call, which receives a pointer into it.
    const QByteArray format = (m_editFormat.isEmpty() ? QStringLiteral("%.1f") : m_editFormat).toLatin1();
    m_numEdit->doEdit(m_text, format.constData());
}

void CTextSlider_qarn3::acceptNum(double number)
{
    if (!m_memAPI)
        return;
    int v = 0;
    if (m_useTableId) {
        v = m_memAPI->MAPI_valueFromReal(m_tableId, double(float(number)), 0);
    } else {
        // The same unit as the shown text: the divisor, or the sampling rate in Hz.
        const float f = m_rangeDiv > 0 ? float(m_rangeDiv) : float(m_memAPI->MAPI_sampleRate(nullptr));
        // The inverse of the formula in stringForValue: 12.5 with divisor 10 gives 125. The cast
        // drops any remaining fraction.
        v = int(f * float(number));
    }
    setFocus();
    setValue(v);
    updateErasePixmap(nullptr);
    update();
}
