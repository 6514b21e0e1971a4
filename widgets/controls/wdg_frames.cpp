/*
 * Animates a sliding panel and draws a rounded frame. For the panel, startAnimation() picks the
 * direction from the current status, the timer drives animProc(), which moves m_offset and settles
 * the final status, and paintEvent() composes the picture from those two. setOpen() reaches either
 * end state without sliding.
 */
#include "widgets/controls/wdg_frames.h"

#include <QPainter>
#include <QTimer>

// ---- CAnimMenu_qarn3 ----

CAnimMenu_qarn3::CAnimMenu_qarn3(QWidget* parent, const char*) : QFrame(parent)
{
    // Not opaque: the panel images have rounded corners, and what lies behind
    // them must show there.
    emit showMenu(false);
}

void CAnimMenu_qarn3::fitTo(const QPixmap& image)
{
    // A null image leaves the size alone; otherwise the image set last decides the widget's fixed
    // size.
    if (image.width() != 0)
        setFixedSize(image.size());
}

void CAnimMenu_qarn3::setCloseImage(const QPixmap& image)
{
    m_close = image;
    fitTo(image);
}
void CAnimMenu_qarn3::setMoveImage(const QPixmap& image)
{
    m_move = image;
    fitTo(image);
}
void CAnimMenu_qarn3::setOpenImage(const QPixmap& image)
{
    m_open = image;
    fitTo(image);
}

bool CAnimMenu_qarn3::animating() const { return m_timer && m_timer->isActive(); }

void CAnimMenu_qarn3::setAnimStatus(AnimWindowStatus status)
{
    m_status = status;
    emit stateChanged(status);
}

void CAnimMenu_qarn3::setOpen(bool open)
{
    if (open) {
        setAnimStatus(eOpen);
        // Leaves the offset at the full height, so that a later closing slide starts from there.
        m_offset = m_close.height();
    } else {
        setAnimStatus(eClosed);
        m_offset = 0;
    }
    emit showMenu(open);
    update();
}

void CAnimMenu_qarn3::startAnimation()
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &CAnimMenu_qarn3::animProc);
    }
    m_timer->start(kTickMs);
    // The menu is told to hide before the panel starts to close over it. A call during a slide
    // keeps its direction.
    if (m_status == eOpen) {
        emit showMenu(false);
        setAnimStatus(eClosing);
    } else if (m_status == eClosed) {
        setAnimStatus(eOpening);
    }
}

void CAnimMenu_qarn3::animProc()
{
    if (!animating())
        return;
    m_offset += m_status == eOpening ? kStepPixels : -kStepPixels;
    // At height 100, opening runs 2, 4, ... 100 and ends at 102; closing from there ends at 0.
    if (m_offset > 0 && m_offset <= height()) {
        repaint();
        return;
    }
    // Stopped before the last repaint, because paintEvent() shows the open or closed image only
    // once the timer is inactive. The menu is announced after that, on top of the finished
    // picture.
    m_timer->stop();
    if (m_status == eOpening)
        setAnimStatus(eOpen);
    else if (m_status == eClosing)
        setAnimStatus(eClosed);
    repaint();
    if (m_status == eOpen)
        emit showMenu(true);
}

void CAnimMenu_qarn3::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (animating()) {
        // The lower m_offset rows of the moving image fill the top: with height 100 and offset 30,
        // rows 70 to 99 land at y 0, and the closed image keeps its rows from 30 down.
        p.drawPixmap(0, 0, m_move, 0, m_move.height() - m_offset, m_move.width(), m_offset);
        p.drawPixmap(0, m_offset, m_close, 0, m_offset, m_close.width(), m_close.height() - m_offset);
        return;
    }
    const QPixmap& image = m_status == eOpen ? m_open : m_close;
    if (image.width() != 0)
        p.drawPixmap(0, 0, image);
}

// ---- CFrame_qarn3 ----

CFrame_qarn3::CFrame_qarn3(QWidget* parent, const char*) : QFrame(parent) { }

void CFrame_qarn3::setxRnd(uint v)
{
    // The radii are percentages for Qt::RelativeSize, so 100 and above are ignored.
    if (v >= 100 || v == m_xRnd)
        return;
    m_xRnd = v;
    update();
}

void CFrame_qarn3::setyRnd(uint v)
{
    if (v >= 100 || v == m_yRnd)
        return;
    m_yRnd = v;
    update();
}

void CFrame_qarn3::setinsideColor(const QColor& c)
{
    if (c == m_inside)
        return;
    m_inside = c;
    update();
}

void CFrame_qarn3::paintEvent(QPaintEvent* event)
{
    if (m_xRnd == 0 && m_yRnd == 0) {
        QFrame::paintEvent(event);
        return;
    }
    QPainter p(this);
    QRect r = frameRect();
    const int line = lineWidth();
    // The pen is centred on the outline, so a width of 4 shrinks the rectangle by 4 and shifts it
    // by 2 to keep the stroke inside the frame.
    if (line / 2 > 0) {
        r.setSize(r.size() - QSize(line, line));
        r.translate(line / 2, line / 2);
    }
    p.setPen(QPen(palette().color(QPalette::WindowText), line));
    p.setBrush(m_inside.isValid() ? QBrush(m_inside) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(r, m_xRnd, m_yRnd, Qt::RelativeSize);
}
