/*
 * Ties a two-state button to one value of a bound parameter and draws it from pictures. A change
 * of the checked state, by a click or by applyModelValue(), passes through toggled and
 * stateChanged into handleStateChanged(), which writes the value or switches the button back on.
 * The pressed look lives in m_pressed, apart from Qt's own down state, so that it can outlast the
 * click until a timer clears it.
 */
#include "widgets/controls/wdg_radio_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>

#include "utilities/utl_helpers.h"

namespace {
constexpr int kStateOff = 0;
constexpr int kStateOn = 2;
constexpr int kStripRows = 3; // on, off, pressed
} // namespace

CRadioButton_qarn3::CRadioButton_qarn3(QWidget* parent, const char*) : QRadioButton(parent), TBoundControl_qarn3(this)
{
    setFocusPolicy(Qt::NoFocus);
    // Bound buttons of one selector follow the model's value; the toolkit's
    // exclusivity would switch the others before the value is written.
    setAutoExclusive(false);
    TMemProxy_qarn3::setNumDefaultKind(0);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { emit stateChanged(on ? kStateOn : kStateOff); });
    connect(this, &CRadioButton_qarn3::stateChanged, this, &CRadioButton_qarn3::handleStateChanged);
}

CRadioButton_qarn3::~CRadioButton_qarn3() = default;

void CRadioButton_qarn3::setOffState(const QPixmap& pm)
{
    m_off = pm;
    if (!pm.isNull())
        setFixedSize(pm.size());
}

void CRadioButton_qarn3::handleStateChanged(int state)
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    if (state == kStateOn) {
        // A model update that switches the button on arrives here too, because applyModelValue()
        // also goes through setChecked().
        writeValue(m_onValue);
    } else if (memAPIReady() && currentValue() == m_onValue) {
        // A selector button is switched off only by another value.
        TMemSilentHelper_qarn3 silent(m_silent);
        // This re-enters the handler with kStateOn while m_silent is still held.
        setChecked(true);
    }
    update();
}

void CRadioButton_qarn3::mousePressEvent(QMouseEvent* e)
{
    // While the delayed look still shows, a second press is swallowed and starts no new click.
    if (m_pressed) {
        e->accept();
        return;
    }
    m_pressed = true;
    QRadioButton::mousePressEvent(e);
    update();
}

void CRadioButton_qarn3::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_tracking.isNull()) {
        if (!m_delayTimer) {
            m_delayTimer = new QTimer(this);
            m_delayTimer->setSingleShot(true);
            connect(m_delayTimer, &QTimer::timeout, this, &CRadioButton_qarn3::clickDelayDone);
        }
        // Starting a running timer again restarts it, so the look lasts m_clickDelay (100 ms by
        // default) from the latest release.
        m_delayTimer->start(m_clickDelay);
    } else {
        m_pressed = false;
    }
    QRadioButton::mouseReleaseEvent(e);
    update();
}

void CRadioButton_qarn3::clickDelayDone()
{
    m_pressed = false;
    update();
}

QPixmap CRadioButton_qarn3::currentPicture() const
{
    if (m_strip.width() > 0 && m_subImages >= kStripRows) {
        const int row = m_pressed ? 2 : (isChecked() ? 0 : 1);
        // A strip 90 pixels high with 3 sub-images gives rows of 30, and the pressed row starts at
        // 60.
        const int h = m_strip.height() / m_subImages;
        return m_strip.copy(0, row * h, m_strip.width(), h);
    }
    if (m_pressed && !m_tracking.isNull())
        return m_tracking;
    return isChecked() ? m_on : m_off;
}

void CRadioButton_qarn3::paintEvent(QPaintEvent* e)
{
    const QPixmap picture = currentPicture();
    if (picture.isNull()) {
        QRadioButton::paintEvent(e);
        return;
    }
    QPainter p(this);
    const bool fromStrip = m_strip.width() > 0 && m_subImages >= kStripRows;
    if (fromStrip && !isEnabled())
        p.drawImage(0, 0, NS_Utilities::applyGreyTransformation(picture));
    else
        p.drawPixmap(0, 0, picture);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(QPalette::WindowText);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}
