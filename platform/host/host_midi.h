#pragma once
// The host's MIDI ports: the ports of the MIDI system (RtMidi over ALSA, else
// JACK) and, when asked, one Unix-domain socket port that carries raw MIDI
// bytes both ways. Every port has a stable identifier (derived from its
// system, direction and name, or from the socket path) and a handle that
// stays the same for the identifier during the run.
//
// Incoming bytes are cut into whole system-exclusive messages and handed to
// the receiver, on the thread that read them (RtMidi's callback thread or the
// socket's thread), only for ports that a client has opened.
//
// Without a MIDI system the ports list holds only the socket port (if any)
// and statusText() says that the host is offline.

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

struct HostPortInfo {
    uint32_t handle = 0;
    QUuid id;
    QString name;
    bool output = false;
    bool socket = false;
    int systemIndex = -1;  // RtMidi port number
};

class HostMidiSystem : public QObject
{
    Q_OBJECT
public:
    using Receiver = std::function<void(uint32_t handle, const QByteArray& sysex)>;

    explicit HostMidiSystem(QObject* parent = nullptr);
    ~HostMidiSystem() override;

    void setReceiver(Receiver receiver);

    // Looks for a MIDI system (ALSA, then JACK; only the one named when
    // only is "ALSA" or "JACK"). False: offline.
    bool startSystem(const QString& only = QString());
    // Connects to the socket at path (waits up to timeoutMs) and offers it as
    // a port in both directions. False with an error text when it fails.
    bool addSocketPort(const QString& path, QString* error, int timeoutMs = 3000);
    // The socket port's identifier (null when there is none).
    QUuid socketPortId() const;
    bool socketConnected() const;

    // Enumerates the system's ports again; emits portsChanged when they changed.
    void rescan();

    QList<HostPortInfo> ports(bool output) const;
    // Opens (counts one more user of) or closes the port; false when unknown
    // or the system refused.
    bool openPort(const QUuid& id);
    bool closePort(const QUuid& id);
    bool isOpen(const QUuid& id) const;

    // Sends one whole message (F0 ... F7) to the output port with the handle.
    bool send(uint32_t handle, const QByteArray& message);

    QString statusText() const;
    bool online() const { return m_systemName.size() > 0; }

    // Number of messages received and sent so far.
    quint64 receivedCount() const { return m_received.load(); }
    quint64 sentCount() const { return m_sent.load(); }

    // Stops the socket thread and closes every port.
    void shutdown();

signals:
    void portsChanged();
    void statusChanged(const QString& text);

private:
    friend class HostRtMidi;
    friend class HostSocketPort;
    void deliver(uint32_t handle, const QByteArray& message);
    uint32_t handleFor(const QUuid& id);
    void socketClosed();

    mutable QMutex m_mutex;
    Receiver m_receiver;
    std::unique_ptr<HostRtMidi> m_rt;
    std::unique_ptr<HostSocketPort> m_socket;
    QString m_systemName;
    QString m_systemError;
    QList<HostPortInfo> m_ports[2];
    std::map<QUuid, uint32_t> m_handles;
    std::map<QUuid, int> m_openCount;
    uint32_t m_nextHandle = 1;
    std::atomic<quint64> m_received{0};
    std::atomic<quint64> m_sent{0};
};
