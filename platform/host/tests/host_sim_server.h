#pragma once
// Serves the console simulator on a Unix-domain socket: raw MIDI bytes both
// ways, one client at a time, on a thread of its own. The simulator sends its
// alive message when a client connects and then every aliveMs milliseconds,
// and plays the console's side of the bulk protocol (synchronisation).

#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

class ConsoleSimulator;
class TLinkSimBulk;
struct TLinkSimFaults;
class QLocalServer;
class QLocalSocket;
class QTimer;

class HostSimulatorServer {
public:
    explicit HostSimulatorServer(const QString& path, int aliveMs = 1000);
    ~HostSimulatorServer();

    bool listening() const { return m_listening; }
    QString errorString() const { return m_error; }
    ConsoleSimulator& simulator() { return *m_simulator; }
    bool clientConnected() const;
    // Closes the client's connection (the console goes away).
    void dropClient();
    // Every reply leaves ms milliseconds late (said on the simulator's
    // delivery thread from then on).
    void setReplyDelay(int ms);
    // The faults of the console's bulk dumps (handed to the server's thread,
    // which says the dumps).
    void setBulkFaults(const TLinkSimFaults& faults);
    // The time the simulator spent on what it received (taking in the
    // editor's messages and saying its replies), in nanoseconds: the
    // console's own time to answer.
    qint64 answeringNs() const { return m_answeringNs.load(); }

private:
    std::unique_ptr<ConsoleSimulator> m_simulator;
    std::unique_ptr<TLinkSimBulk> m_bulk;
    QThread m_thread;
    QObject* m_context = nullptr; // lives on m_thread
    QLocalServer* m_server = nullptr;
    QLocalSocket* m_client = nullptr;
    QTimer* m_alive = nullptr;
    bool m_listening = false;
    std::atomic<qint64> m_answeringNs {0};
    QString m_error;
};
