/*
 * Runs a simulated console behind a local socket, with the server, client and timer all used on
 * one thread. The constructor starts that thread and does the setup there through a blocking call,
 * so the listening result and error text are final when it returns. Received bytes go into the
 * simulator, whose output callback writes back to the current client. The other methods that touch
 * the client or the bulk faults block in the same way, so calling them from the server's own
 * thread would deadlock.
 */
#include "platform/host/tests/host_sim_server.h"
#include "tests/support/console_simulator.h"
#include "tests/support/link_sim_bulk.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QElapsedTimer>
#include <QTimer>

namespace {
// The server's objects and slots live under one context object of a class of
// ours (rather than a plain QObject), so that the thread sanitizer's build
// sees what the blocking calls below hand back to their caller.
class ServerContext : public QObject { };
} // namespace

HostSimulatorServer::HostSimulatorServer(const QString& path, int aliveMs)
    : m_simulator(std::make_unique<ConsoleSimulator>()), m_bulk(std::make_unique<TLinkSimBulk>(*m_simulator))
{
    m_thread.setObjectName(QStringLiteral("simulator socket"));
    m_thread.start();
    m_context = new ServerContext;
    // Possible only because the context has no parent; the objects created under it below are made
    // on the thread already.
    m_context->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        m_context,
        [this, path, aliveMs] {
            // A socket file left by a run that crashed would make listen fail.
            QLocalServer::removeServer(path);
            m_server = new QLocalServer(m_context);
            m_listening = m_server->listen(path);
            if (!m_listening)
                m_error = m_server->errorString();
            m_alive = new QTimer(m_context);
            QObject::connect(m_alive, &QTimer::timeout, m_context, [this] {
                if (m_client)
                    m_simulator->sendAlive();
            });
            m_alive->start(aliveMs);
            m_simulator->setOutput([this](const QByteArray& bytes) {
                // A reply to what the server reads leaves at once, as a
                // console answers; a message from another thread is written
                // on the server's thread.
                const auto write = [this, bytes] {
                    // Looked at when the write runs, not when it was queued, since the client may
                    // have gone in between.
                    if (m_client) {
                        m_client->write(bytes);
                        m_client->flush();
                    }
                };
                if (QThread::currentThread() == &m_thread)
                    write();
                else
                    QMetaObject::invokeMethod(m_context, write);
            });
            QObject::connect(m_server, &QLocalServer::newConnection, m_context, [this] {
                QLocalSocket* s = m_server->nextPendingConnection();
                // The first client keeps the connection; a later one is taken off the queue and
                // cut at once.
                if (m_client) {
                    s->abort();
                    s->deleteLater();
                    return;
                }
                m_client = s;
                QObject::connect(s, &QLocalSocket::readyRead, m_context, [this, s] {
                    const QByteArray data = s->readAll();
                    QElapsedTimer answering;
                    answering.start();
                    m_simulator->receiveBytes(data.constData(), int(data.size()));
                    m_answeringNs += answering.nsecsElapsed();
                });
                QObject::connect(s, &QLocalSocket::disconnected, m_context, [this, s] {
                    // Once cleared, the next connection is accepted as the client.
                    if (m_client == s)
                        m_client = nullptr;
                    s->deleteLater();
                });
                m_simulator->sendAlive();
            });
        },
        Qt::BlockingQueuedConnection);
}

HostSimulatorServer::~HostSimulatorServer()
{
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            // Taken away first, so that no later message uses the context deleted next.
            m_simulator->setOutput(nullptr);
            delete m_context; // server, client and timer go with it
            m_context = nullptr;
            // Deleting the context cuts its connections before its children go, so the
            // disconnected handler does not clear this.
            m_client = nullptr;
        },
        Qt::BlockingQueuedConnection);
    // The event loop ends only after the blocking call above, which needs it running.
    m_thread.quit();
    m_thread.wait();
}

bool HostSimulatorServer::clientConnected() const
{
    bool connected = false;
    QMetaObject::invokeMethod(
        m_context, [&] { connected = m_client != nullptr; }, Qt::BlockingQueuedConnection);
    return connected;
}

void HostSimulatorServer::setReplyDelay(int ms)
{
    m_simulator->setDelivery(ConsoleSimulator::Delivery::Thread);
    m_simulator->setReplyDelay(ms);
}

void HostSimulatorServer::setBulkFaults(const TLinkSimFaults& faults)
{
    // The faults are captured by value and assigned between two events of the server's thread, not
    // in the middle of a dump being said there.
    QMetaObject::invokeMethod(
        m_context, [this, faults] { m_bulk->faults = faults; }, Qt::BlockingQueuedConnection);
}

void HostSimulatorServer::dropClient()
{
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            // m_client is cleared by the disconnected handler, which may run after this returns if
            // bytes are still waiting to be written.
            if (m_client)
                m_client->disconnectFromServer();
        },
        Qt::BlockingQueuedConnection);
}
