#pragma once
// The host's MIDI ports: the ports of the MIDI system (RtMidi over ALSA, else
// JACK) and, when asked, one Unix-domain socket port that carries raw MIDI
// bytes both ways. Every port has a stable identifier (derived from its
// system, direction and name, or from the socket path) and a handle that
// stays the same for the identifier during the run.
//
// Incoming bytes are cut into whole system-exclusive messages and handed to
// the receiver, on the thread that read them (RtMidi's callback thread or the
// socket's thread), only for ports that a client has opened: every message
// finished by one read in one call, in the order they came.
//
// Without a MIDI system the ports list holds only the socket port (if any)
// and canReachConsole() is false. statusText() describes the MIDI system and
// the socket; the online state of the status bar says the rest.
//
// Ports come back by themselves: the socket port reconnects while it is
// closed (its identifier and handle stay; it tries a few times, then waits
// for the console to open its socket, and statusText() says which), and the
// system's ports are listed again every few seconds, so that a port that
// reappears is offered again and an open port whose system number moved is
// reopened. The probe of the MIDI
// libraries keeps them quiet (no ALSA or JACK messages on the terminal, no
// JACK server started).

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QUuid>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class HostSocketPort;
class HostRtMidi;
class QTimer;

struct HostPortInfo {
    uint32_t handle = 0;
    QUuid id;
    QString name;
    bool output = false;
    bool socket = false;
    int systemIndex = -1; // RtMidi port number
};

class HostMidiSystem : public QObject {
    Q_OBJECT
public:
    using Receiver = std::function<void(uint32_t handle, const QList<QByteArray>& messages)>;
    using ReconnectHandler = std::function<void(const QUuid& port)>;

    explicit HostMidiSystem(QObject* parent = nullptr);
    ~HostMidiSystem() override;

    void setReceiver(Receiver receiver);
    // Called on the socket's thread each time the socket port connects, before
    // any byte of the new peer is read.
    void setReconnectHandler(ReconnectHandler handler);

    // Looks for a MIDI system (ALSA, then JACK; only the one named when
    // only is "ALSA" or "JACK"). False: offline.
    bool startSystem(const QString& only = QString());
    // What the probe found, in one line ("MIDI: ALSA 2 in / 2 out; JACK: no
    // server; socket /tmp/q.sock connected").
    QString probeSummary() const;
    // Offers the socket at path as a port in both directions and connects to
    // it (waits up to timeoutMs). False with an error text when it is not
    // connected now; the port stays and keeps trying to connect.
    bool addSocketPort(const QString& path, QString* error, int timeoutMs = 3000);
    // The socket port's identifier (null when there is none).
    QUuid socketPortId() const;
    bool socketConnected() const;
    // The closed socket port has spent its timed retries and waits for the
    // console to open its socket (or for Rescan).
    bool socketWaiting() const;
    // What a closed socket port does next, in the status texts' words:
    // "trying again", or (waiting) that it waits for the console or Rescan.
    static QString closedSocketPlan(bool waiting);
    // How many times the socket port tried to connect so far.
    quint64 socketAttempts() const;
    // Time between two connection attempts of a closed socket port, for its
    // first attempts after it closed (or its socket's name changed in the
    // folder); then it waits for that change.
    void setSocketRetryInterval(int ms);

    // The File menu's rescan: probes the MIDI system again when there was
    // none, reconnects a closed socket port at once and lists the ports
    // again. Emits statusChanged, and portsChanged when the ports changed.
    void rescan();
    // Lists the system's ports again (every few seconds while a system is
    // there); emits portsChanged when they changed.
    void refreshPorts();

    // The name of a port, empty when it is not offered now.
    QString portName(const QUuid& id) const;
    // Whether the port is offered now and, for the socket port, connected.
    bool portAvailable(const QUuid& id) const;

    QList<HostPortInfo> ports(bool output) const;
    // Opens (counts one more user of) or closes the port; false when unknown
    // or the system refused.
    bool openPort(const QUuid& id);
    bool closePort(const QUuid& id);
    bool isOpen(const QUuid& id) const;

    // Sends one whole message (F0 ... F7) to the output port with the handle.
    bool send(uint32_t handle, const QByteArray& message);

    QString statusText() const;
    bool canReachConsole() const;
    bool online() const { return m_systemName.size() > 0; }

    // Number of messages received and sent so far, and of receiver calls.
    quint64 receivedCount() const { return m_received.load(); }
    quint64 sentCount() const { return m_sent.load(); }
    quint64 deliveryCount() const { return m_deliveries.load(); }

    // Stops the socket thread and closes every port.
    void shutdown();

signals:
    void portsChanged();
    void statusChanged(const QString& text);

private:
    friend class HostRtMidi;
    friend class HostSocketPort;
    void deliver(uint32_t handle, const QList<QByteArray>& messages);
    uint32_t handleFor(const QUuid& id);
    void socketStateChanged();
    void socketConnected(const QUuid& id);

    mutable QMutex m_mutex;
    Receiver m_receiver;
    ReconnectHandler m_reconnectHandler;
    std::unique_ptr<HostRtMidi> m_rt;
    std::unique_ptr<HostSocketPort> m_socket;
    QString m_systemName;
    QString m_systemError;
    QString m_only;
    bool m_systemWanted = false;
    QTimer* m_refresh = nullptr;
    int m_socketRetryMs = 1000;
    QList<HostPortInfo> m_ports[2];
    std::map<QUuid, uint32_t> m_handles;
    std::map<QUuid, int> m_openCount;
    // Open system ports that are gone: handle -> (input, output) to reopen.
    std::map<uint32_t, std::pair<bool, bool>> m_lost;
    uint32_t m_nextHandle = 1;
    std::atomic<quint64> m_received {0};
    std::atomic<quint64> m_sent {0};
    std::atomic<quint64> m_deliveries {0};
};
