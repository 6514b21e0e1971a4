/*
 * Ties a film-strip picture to a bound parameter. A model value arrives in setValue, which stores
 * it and schedules a repaint, and paintEvent then picks the strip row through pixmapId. Clicks
 * only emit a signal, while setValueFromData writes to the model and leaves m_value alone. The
 * strip and its row count should be set before the widget is polished, because the fixed size is
 * worked out there.
 */
#include "widgets/controls/wdg_state_display.h"

#include <QMouseEvent>
#include <QPainter>

#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_helpers.h"

StateDisplayWidget_qarn3::StateDisplayWidget_qarn3(QWidget* parent, const char*)
    : QFrame(parent), TBoundControl_qarn3(this)
{
    TMemProxy_qarn3::setNumDefaultKind(0);
    TMemProxy_qarn3::setUndoEnable(false);
    setFocusPolicy(Qt::ClickFocus);
}

StateDisplayWidget_qarn3::~StateDisplayWidget_qarn3() = default;

int StateDisplayWidget_qarn3::pixmapId(int v) const
{
    // Negative values, kNoValue among them, fall to row 0 and high ones stop at the last row: with
    // 4 rows, 9 gives row 3.
    const int row = m_boolean ? (v == m_cmp ? 1 : 0) : std::max(0, v);
    return std::min(row, std::max(0, int(m_subImages) - 1));
}

void StateDisplayWidget_qarn3::repaintScreenPrimitive(QPainter& painter) const
{
    NS_Utilities::drawPartialPixmap(painter, QPoint(0, pixmapId(m_value)), m_strip, QSize(1, m_subImages), nullptr);
}

void StateDisplayWidget_qarn3::updateErasePixmap(QPixmap* pm) { m_background = pm ? *pm : QPixmap(); }

QPixmap StateDisplayWidget_qarn3::background() const
{
    if (!m_background.isNull())
        return m_background;
    return NS_Widgets::renderedPicture(size().expandedTo(QSize(1, 1)),
                                       [this](QPainter& p) { repaintScreenPrimitive(p); });
}

void StateDisplayWidget_qarn3::setValue(int v)
{
    if (!NS_Utilities::mainThreadRunning() || v == m_value)
        return;
    m_value = v;
    update();
}

void StateDisplayWidget_qarn3::setValueFromData(int v)
{
    if (!memAPIReady())
        return;
    m_memAPI->MAPI_setValue(m_element, m_parameter, m_channel, v, m_memAPI->MAPI_allClientsMask(nullptr), 1);
}

bool StateDisplayWidget_qarn3::event(QEvent* e)
{
    const bool result = QFrame::event(e);
    if (e->type() == QEvent::Polish) {
        // A row count of zero is allowed by the setter and would divide by zero here.
        if (m_subImages != 0 && m_strip.width() > 0)
            setFixedSize(m_strip.width(), m_strip.height() / m_subImages);
    }
    return result;
}

void StateDisplayWidget_qarn3::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    repaintScreenPrimitive(p);
}

void StateDisplayWidget_qarn3::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_pressed = true;
}

void StateDisplayWidget_qarn3::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    emit clicked(channelIndex());
}
