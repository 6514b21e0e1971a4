/*
 * Keeps one logical position, m_position, in step between the mouse, the bound model and the
 * listeners. A drag or setXY stores a new position and calls emitValueChanged, which writes it to
 * the model, sends the signals and feeds the ghost trail. Model changes come the other way through
 * process, which stores the position and sends the signals with m_silent raised, so nothing is
 * written back. Pixel placement goes through m_geometry, which polishGeometry must rebuild
 * whenever an image or the frame count changes.
 */
#include "widgets/displays/panner/wdg_surround.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QMouseEvent>
#include <QPainter>

#include "platform/appserver/app_server.h"
#include "platform/appserver/marshall_event.h"
#include "platform/memapi/mem_task.h"
#include "utilities/utl_helpers.h"

using namespace NS_Displays;

CSurround_qarn3::CSurround_qarn3(QWidget* parent, const char*) : CBoundDisplayWidget_qarn3(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    polishGeometry();
}

CSurround_qarn3::~CSurround_qarn3() = default;

void CSurround_qarn3::polishGeometry()
{
    m_geometry = SurroundGeometry::from(m_bgnd.isNull() ? QSize() : m_bgnd.size(), m_frames,
                                        m_main.isNull() ? QSize() : m_main.size());
    setFixedSize(m_geometry.cell);
    invalidatePicture();
}

bool CSurround_qarn3::event(QEvent* e)
{
    if (e->type() == QEvent::Polish)
        polishGeometry();
    return QWidget::event(e);
}

void CSurround_qarn3::setPixmapBgnd(const QPixmap& image)
{
    m_bgnd = image;
    polishGeometry();
}

void CSurround_qarn3::setPixmapMain(const QPixmap& image)
{
    m_main = image;
    polishGeometry();
}

void CSurround_qarn3::setnSubImages(int n)
{
    m_frames = n;
    polishGeometry();
}

void CSurround_qarn3::setGhosts(int n)
{
    if (n == m_trail.maximum())
        return;
    if (n == 0) {
        // No trail: the ghosts go and the timer stops.
        m_trail = SurroundTrail();
        m_timer.stop();
    } else if (!m_trail.setMaximum(n)) {
        // A refused maximum leaves the position as it was and asks for no repaint.
        return;
    }
    m_position = QPoint();
    invalidatePicture();
}

void CSurround_qarn3::setInterval(int ms)
{
    // Values outside 1 to 255 are ignored; a running timer keeps its old period until
    // emitValueChanged starts it again.
    if (ms >= 1 && ms <= 255)
        m_interval = ms;
}

void CSurround_qarn3::setXY(int x, int y)
{
    if (QPoint(x, y) == m_position)
        return;
    m_position = QPoint(x, y);
    emitValueChanged(true);
}

void CSurround_qarn3::getXYMemIndex(short& x, short& y) const
{
    // Without a model x and y stay as the caller set them, so the callers here start them at 0.
    if (!memAPIReady())
        return;
    if (m_kind == FxSurr) {
        x = m_parameter;
        y = short(m_parameter + 1);
    } else {
        x = kSurroundInputX;
        y = kSurroundInputY;
    }
}

// Index 0 is the puck and index n is ghost n - 1: with 3 ghosts, index 3 reads g[2] and index 4
// gives (0, 0).
QPoint CSurround_qarn3::calcOrigin(int index) const
{
    if (index == 0)
        return m_geometry.puckOrigin(m_position);
    const QList<QPoint>& g = m_trail.ghosts();
    return index - 1 < g.size() ? m_geometry.puckOrigin(g[index - 1]) : QPoint();
}

QList<quint32> CSurround_qarn3::observedKeys() const
{
    short x = 0, y = 0;
    getXYMemIndex(x, y);
    return {keyOf(x), keyOf(y)};
}

// Takes over the model's position through the default branch of process, which does not read the
// null bytes.
void CSurround_qarn3::connected() { process(nullptr, kProcessValueChanged, 0); }

void CSurround_qarn3::writePosition()
{
    if (m_silent != 0 || !memAPIReady())
        return;
    IMemAPI* model = m_memAPI;
    // The two values change together: under the lock, notifications held back.
    model->MAPI_lock(true);
    model->MAPI_suspendNotifications(true);
    const QList<SurroundWrite> writes = surroundWrites(m_kind, m_parameter, m_position);
    for (const SurroundWrite& w : writes)
        model->MAPI_setValue(m_element, short(w.parameter), m_channel, w.value, model->MAPI_allClientsMask(nullptr), 1);
    model->MAPI_suspendNotifications(false);
    // If the model reports itself blocked, the task is told of each written parameter first and
    // alerted once afterwards, still under the lock.
    if (MemAPITask_qarn3* task = model->MAPI_task(nullptr); task && model->MAPI_blocked()) {
        for (const SurroundWrite& w : writes)
            task->alertProxy(m_element, short(w.parameter), m_channel);
        task->alert();
    }
    model->MAPI_lock(false);
}

void CSurround_qarn3::emitValueChanged(bool trail)
{
    writePosition();
    // With signals blocked the emission is put off: the event carries the bridge function and this
    // widget to the dispatcher, and postEvent takes ownership of it.
    if (signalsBlocked())
        QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher,
                                    new TMarshallEvent_qarn3(this, &CSurround_qarn3::emitSignals_bridge));
    else
        emitSignals();
    // A caller passing false gets neither ghosts nor a repaint here and has to repaint itself, as
    // process does.
    if (!trail || !isEnabled())
        return;
    if (m_trail.moved(m_position))
        m_timer.start(m_interval, this);
    invalidatePicture();
}

void CSurround_qarn3::emitSignals_bridge(QObject* receiver)
{
    if (auto* s = qobject_cast<CSurround_qarn3*>(receiver))
        s->emitSignals();
}

void CSurround_qarn3::emitSignals()
{
    QString text;
    if (isEnabled()) {
        text = surroundPositionText(m_position);
        emit positionChange(m_position);
    }
    emit textualPositionChange(text);
}

void CSurround_qarn3::process(const quint8* bytes, int type, quint32)
{
    if (!memAPIReady() || !onGuiThreadOrRepost())
        return;
    short px = 0, py = 0;
    getXYMemIndex(px, py);
    switch (type) {
    case kProcessResetDefault:
        for (short p : {px, py})
            setParam(p, paramDefault(p));
        return;
    case kProcessPaste:
        if (bytes) {
            // For paste and copy the bytes stand for a stream. Copy writes the px record before
            // the py record, and paste must read them in that same order.
            QDataStream& stream = *streamOf(bytes);
            for (short p : {px, py}) {
                TParamInfoReader_qarn3 reader(stream);
                if (reader.ok() && m_memAPI->MAPI_pasteCompatible(m_element, p, reader.parameter(), nullptr))
                    setParam(p, reader.value());
            }
        }
        return;
    case kProcessCopy:
        if (bytes) {
            const int x = paramValue(px), y = paramValue(py);
            TParamInfoWriter_qarn3(TParamInfo {m_element, m_channel, px, x}, *streamOf(bytes));
            TParamInfoWriter_qarn3(TParamInfo {m_element, m_channel, py, y}, *streamOf(bytes));
        }
        return;
    default:
        break;
    }
    const QPoint p = surroundPositionFrom(m_kind, paramValue(px), paramValue(py));
    if (p == m_position)
        return;
    m_position = p;
    {
        // Raised around the signals so that writePosition returns at once and the value just read
        // is not written back.
        TMemSilentHelper_qarn3 silent(m_silent);
        emitValueChanged(false);
    }
    invalidatePicture();
}

void CSurround_qarn3::repaintScreenPrimitive(QPainter& painter)
{
    painter.fillRect(rect(), palette().color(backgroundRole()));
    const QPoint at(0, 0);
    NS_Utilities::drawPartialPixmap(painter, QPoint(0, isEnabled() ? 0 : 1), m_bgnd, QSize(1, std::max(1, m_frames)),
                                    &at);
    if (!isEnabled() || m_main.isNull())
        return;
    // The OR of source and destination merges overlapping pucks with the background: black puck
    // pixels leave it unchanged, and 0x40 over 0x81 gives 0xC1.
    painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    // The bound is inclusive because index 0 is the puck: 3 ghosts make 4 draws.
    for (int i = 0; i <= m_trail.ghosts().size(); ++i)
        painter.drawPixmap(calcOrigin(i), m_main);
}

void CSurround_qarn3::mousePressEvent(QMouseEvent* e)
{
    if (m_dragging || e->button() != Qt::LeftButton || m_main.isNull())
        return;
    m_dragging = m_geometry.puckContains(m_position, e->position().toPoint(), m_main.size());
    m_trail.pressed();
}

void CSurround_qarn3::dragTo(const QPoint& point)
{
    // Neighbouring pixels can map to one logical position; such moves end here without a write or
    // a signal.
    const QPoint p = scrnPos2LogicalPos(point);
    if (p == m_position)
        return;
    m_position = p;
    emitValueChanged(true);
}

void CSurround_qarn3::mouseMoveEvent(QMouseEvent* e)
{
    if (m_dragging)
        dragTo(e->position().toPoint());
}

void CSurround_qarn3::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_dragging)
        return;
    // The release point still counts, so the last position is sent before the drag ends.
    dragTo(e->position().toPoint());
    m_dragging = false;
}

void CSurround_qarn3::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_timer.timerId())
        return QWidget::timerEvent(e);
    // The picture is redrawn even on the tick that stops the timer, so the trail's last state gets
    // shown.
    if (m_trail.tick())
        m_timer.stop();
    invalidatePicture();
}

void CSurround_qarn3::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Held while listeners are brought up to date, so a slot that moves the panner in direct reply
    // does not write to the model.
    TMemSilentHelper_qarn3 silent(m_silent);
    emitSignals();
}

void CSurround_qarn3::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::EnabledChange)
        return;
    invalidatePicture();
    TMemSilentHelper_qarn3 silent(m_silent);
    // After disabling, this sends an empty text and no point; after enabling, it sends both again.
    emitSignals();
}
