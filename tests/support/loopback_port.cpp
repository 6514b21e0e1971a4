/*
 * Carries messages between a memory interface and the simulator through two queues, one for each
 * direction. The port's write fills the queue to the console, and the simulator's output callback
 * fills the one to the editor. Only pump empties them into the other side, so the calling thread
 * sets the pace. Each queue has its own mutex, since the simulator may answer from another thread.
 */
#include "tests/support/loopback_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>

#include "platform/memapi/imemapi.h"
#include "tests/support/console_simulator.h"

LoopbackPort::LoopbackPort(IMemAPI* model, int portNumber) : m_model(model), m_port(portNumber) { }

LoopbackPort::~LoopbackPort() = default;

int LoopbackPort::read(int length, const void* bytes, bool withoutF0, bool ignore)
{
    if (!m_model)
        return 0;
    return m_model->MAPI_readMIDIFromPort(m_port, static_cast<const quint8*>(bytes), length, withoutF0, ignore) == 0
               ? length
               : 0;
}

int LoopbackPort::write(int length, const void* bytes)
{
    if (m_writeFails || !bytes || length <= 0)
        return 0;
    QByteArray message(static_cast<const char*>(bytes), length);
    // The message goes into both lists: m_written is the log that clearWritten empties, m_outgoing
    // the queue that takeOutgoing empties. Clearing one leaves the other alone.
    QMutexLocker lock(&m_mutex);
    m_written.append(message);
    m_outgoing.append(message);
    return 1;
}

QUuid LoopbackPort::portIdentity(int direction)
{
    return direction == 0 || direction == 1 ? m_ids[direction] : QUuid();
}

int LoopbackPort::selectPorts(const QUuid ids[2], int)
{
    m_ids[0] = ids[0];
    m_ids[1] = ids[1];
    return 0;
}

QList<QByteArray> LoopbackPort::written() const
{
    QMutexLocker lock(&m_mutex);
    return m_written;
}

QList<QByteArray> LoopbackPort::takeOutgoing()
{
    QMutexLocker lock(&m_mutex);
    QList<QByteArray> out;
    out.swap(m_outgoing);
    return out;
}

void LoopbackPort::clearWritten()
{
    QMutexLocker lock(&m_mutex);
    m_written.clear();
}

LoopbackLink::LoopbackLink(IMemAPI* model, ConsoleSimulator* simulator, IPrefsQuery* prefs)
    : m_model(model), m_simulator(simulator), m_port(model, 0)
{
    if (m_simulator) {
        m_simulator->setOutput([this](const QByteArray& message) {
            QMutexLocker lock(&m_mutex);
            m_toEditor.append(message);
        });
    }
    if (m_model)
        m_model->MAPI_associate(&m_port, prefs, 0, nullptr);
}

LoopbackLink::~LoopbackLink()
{
    // The callback captures this, so it goes first. The model then lets go of the port while it
    // still exists, as members are destroyed after this body.
    if (m_simulator)
        m_simulator->setOutput(nullptr);
    if (m_model)
        m_model->MAPI_associate(nullptr, m_model->MAPI_prefs(), 0, m_model->MAPI_cs());
}

int LoopbackLink::pendingForEditor() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_toEditor.size());
}

int LoopbackLink::pump(int maxRounds)
{
    int moved = 0;
    for (int round = 0; round < maxRounds; ++round) {
        // Each queue is taken whole before delivery, so what a delivery adds to it waits for the
        // next round. If one query gets one inline reply, the first round moves both, the second
        // finds nothing, and the result is 2.
        const QList<QByteArray> toConsole = m_port.takeOutgoing();
        for (const QByteArray& m : toConsole) {
            if (m_simulator)
                m_simulator->receive(m);
            ++moved;
        }
        QList<QByteArray> toEditor;
        {
            QMutexLocker lock(&m_mutex);
            toEditor.swap(m_toEditor);
        }
        for (const QByteArray& m : toEditor) {
            // As the event pusher: the model lock around each delivery.
            m_model->MAPI_lock(true);
            m_port.read(int(m.size()), m.constData(), false, false);
            m_model->MAPI_lock(false);
            ++moved;
        }
        if (toConsole.isEmpty() && toEditor.isEmpty())
            break;
    }
    return moved;
}

bool LoopbackLink::pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        pump();
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Event handlers may have written messages; this second pass moves them before done() is
        // asked. Since done() comes before the clock, it is tried at least once even with a
        // timeout of 0.
        pump();
        if (done())
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(1);
    }
}
