#include "platform/host/host_midi.h"
#include "platform/host/host_sysex_assembler.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QMutexLocker>
#include <QThread>

#include <RtMidi.h>

#include <algorithm>
#include <vector>

namespace {
// Namespace of the host's port identifiers.
const QUuid kPortNamespace(0x5a0e3c11, 0x42b7, 0x4c3e, 0x9a, 0x61, 0x0d, 0x7e, 0x23, 0x4b, 0x91, 0xc2);

QUuid portId(const QString& what)
{
    return QUuid::createUuidV5(kPortNamespace, what);
}

QString apiName(RtMidi::Api api)
{
    switch (api) {
    case RtMidi::LINUX_ALSA: return QStringLiteral("ALSA");
    case RtMidi::UNIX_JACK: return QStringLiteral("JACK");
    default: return QString::fromStdString(RtMidi::getApiName(api));
    }
}
}  // namespace

// ---------------------------------------------------------------------------
// RtMidi ports
// ---------------------------------------------------------------------------
class HostRtMidi
{
    struct Input;

public:
    HostRtMidi(HostMidiSystem* owner, RtMidi::Api api, std::unique_ptr<RtMidiIn> probeIn,
               std::unique_ptr<RtMidiOut> probeOut)
        : m_owner(owner), m_api(api), m_probeIn(std::move(probeIn)), m_probeOut(std::move(probeOut))
    {
    }
    ~HostRtMidi() { closeAll(); }

    RtMidi::Api api() const { return m_api; }

    // Lists the ports: (name, index) per direction.
    void list(std::vector<std::pair<QString, int>>& inputs, std::vector<std::pair<QString, int>>& outputs)
    {
        try {
            const unsigned ni = m_probeIn->getPortCount();
            for (unsigned i = 0; i < ni; ++i)
                inputs.emplace_back(QString::fromStdString(m_probeIn->getPortName(i)), int(i));
            const unsigned no = m_probeOut->getPortCount();
            for (unsigned i = 0; i < no; ++i)
                outputs.emplace_back(QString::fromStdString(m_probeOut->getPortName(i)), int(i));
        } catch (const RtMidiError&) {
        }
    }

    bool openInput(uint32_t handle, int index)
    {
        if (m_inputs.count(handle))
            return true;
        try {
            auto in = std::make_unique<Input>();
            in->owner = m_owner;
            in->handle = handle;
            in->midi = std::make_unique<RtMidiIn>(m_api, "qarn-editor");
            // System-exclusive messages are wanted; timing and active sensing are not.
            in->midi->ignoreTypes(false, true, true);
            in->assembler = std::make_unique<HostSysExAssembler>(
                [p = in.get()](const QByteArray& m) { p->owner->deliver(p->handle, m); });
            in->midi->setCallback(&HostRtMidi::onInput, in.get());
            in->midi->openPort(unsigned(index), "qarn-editor in");
            m_inputs[handle] = std::move(in);
            return true;
        } catch (const RtMidiError&) {
            return false;
        }
    }

    bool openOutput(uint32_t handle, int index)
    {
        if (m_outputs.count(handle))
            return true;
        try {
            auto out = std::make_unique<RtMidiOut>(m_api, "qarn-editor");
            out->openPort(unsigned(index), "qarn-editor out");
            m_outputs[handle] = std::move(out);
            return true;
        } catch (const RtMidiError&) {
            return false;
        }
    }

    // The ports of the handle, taken out of the tables. The caller closes
    // them (by dropping them) after it has let go of the system's mutex:
    // closing an input joins the thread that may be waiting for that mutex
    // to deliver a message.
    struct Taken {
        std::unique_ptr<RtMidiOut> output;
        std::unique_ptr<Input> input;
    };
    Taken take(uint32_t handle)
    {
        Taken t;
        if (auto it = m_inputs.find(handle); it != m_inputs.end()) {
            t.input = std::move(it->second);
            m_inputs.erase(it);
        }
        if (auto it = m_outputs.find(handle); it != m_outputs.end()) {
            t.output = std::move(it->second);
            m_outputs.erase(it);
        }
        return t;
    }

    void closeAll()
    {
        m_inputs.clear();
        m_outputs.clear();
    }

    bool send(uint32_t handle, const QByteArray& message)
    {
        auto it = m_outputs.find(handle);
        if (it == m_outputs.end())
            return false;
        try {
            it->second->sendMessage(reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()));
            return true;
        } catch (const RtMidiError&) {
            return false;
        }
    }

private:
    struct Input {
        HostMidiSystem* owner = nullptr;
        uint32_t handle = 0;
        std::unique_ptr<RtMidiIn> midi;
        std::unique_ptr<HostSysExAssembler> assembler;
        ~Input()
        {
            if (midi) {
                try {
                    midi->cancelCallback();
                    midi->closePort();
                } catch (const RtMidiError&) {
                }
            }
        }
    };

    static void onInput(double, std::vector<unsigned char>* message, void* user)
    {
        auto* in = static_cast<Input*>(user);
        if (message && !message->empty())
            in->assembler->feed(reinterpret_cast<const char*>(message->data()), int(message->size()));
    }

    HostMidiSystem* m_owner;
    RtMidi::Api m_api;
    std::unique_ptr<RtMidiIn> m_probeIn;
    std::unique_ptr<RtMidiOut> m_probeOut;
    std::map<uint32_t, std::unique_ptr<Input>> m_inputs;
    std::map<uint32_t, std::unique_ptr<RtMidiOut>> m_outputs;
};

// ---------------------------------------------------------------------------
// The socket port: a QLocalSocket on a thread of its own.
// ---------------------------------------------------------------------------
class HostSocketPort : public QObject
{
public:
    HostSocketPort(HostMidiSystem* owner, const QString& path)
        : m_owner(owner), m_path(path), m_assembler([this](const QByteArray& m) { m_owner->deliver(m_handle, m); })
    {
        m_thread.setObjectName(QStringLiteral("MIDI socket"));
        moveToThread(&m_thread);
        m_thread.start();
    }
    ~HostSocketPort() override { stop(); }

    void setHandle(uint32_t handle) { m_handle = handle; }

    bool connectTo(int timeoutMs, QString* error)
    {
        bool ok = false;
        QString err;
        QMetaObject::invokeMethod(
            this,
            [&] {
                m_socket = new QLocalSocket(this);
                m_socket->connectToServer(m_path);
                ok = m_socket->waitForConnected(timeoutMs);
                if (!ok) {
                    err = m_socket->errorString();
                    delete m_socket;
                    m_socket = nullptr;
                    return;
                }
                m_connected = true;
                QObject::connect(m_socket, &QLocalSocket::readyRead, this, [this] {
                    const QByteArray data = m_socket->readAll();
                    m_assembler.feed(data);
                });
                QObject::connect(m_socket, &QLocalSocket::disconnected, this, [this] {
                    m_connected = false;
                    m_owner->socketClosed();
                });
            },
            Qt::BlockingQueuedConnection);
        if (error)
            *error = err;
        return ok;
    }

    bool connected() const { return m_connected.load(); }

    // Queued: the write runs on the socket's thread; returns at once.
    bool write(const QByteArray& data)
    {
        if (!m_connected.load())
            return false;
        QMetaObject::invokeMethod(
            this,
            [this, data] {
                if (m_socket && m_socket->state() == QLocalSocket::ConnectedState)
                    m_socket->write(data);
            },
            Qt::QueuedConnection);
        return true;
    }

    void stop()
    {
        if (!m_thread.isRunning())
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_socket) {
                    m_socket->disconnect(this);
                    m_socket->flush();
                    m_socket->abort();
                    delete m_socket;
                    m_socket = nullptr;
                }
                m_connected = false;
                moveToThread(nullptr);
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    const QString& path() const { return m_path; }

private:
    HostMidiSystem* m_owner;
    QString m_path;
    QThread m_thread;
    QLocalSocket* m_socket = nullptr;
    std::atomic<bool> m_connected{false};
    uint32_t m_handle = 0;
    HostSysExAssembler m_assembler;
};

// ---------------------------------------------------------------------------
HostMidiSystem::HostMidiSystem(QObject* parent) : QObject(parent) {}

HostMidiSystem::~HostMidiSystem()
{
    shutdown();
}

void HostMidiSystem::shutdown()
{
    if (m_socket)
        m_socket->stop();
    std::unique_ptr<HostRtMidi> rt;
    {
        QMutexLocker lock(&m_mutex);
        rt = std::move(m_rt);
        m_openCount.clear();
    }
    rt.reset();  // closes the ports outside the mutex (see HostRtMidi::take)
}

void HostMidiSystem::setReceiver(Receiver receiver)
{
    QMutexLocker lock(&m_mutex);
    m_receiver = std::move(receiver);
}

bool HostMidiSystem::startSystem(const QString& only)
{
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    QStringList tried;
    for (RtMidi::Api api : {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK}) {
        if (std::find(apis.begin(), apis.end(), api) == apis.end())
            continue;
        if (!only.isEmpty() && only != apiName(api))
            continue;
        tried << apiName(api);
        try {
            auto in = std::make_unique<RtMidiIn>(api, "qarn-editor");
            auto out = std::make_unique<RtMidiOut>(api, "qarn-editor");
            // JACK only warns when its server is not running (the client
            // connects on the first port question): a JACK without a server
            // is no MIDI system.
            bool failed = false;
            auto onError = [](RtMidiError::Type type, const std::string&, void* flag) {
                if (type != RtMidiError::DEBUG_WARNING)
                    *static_cast<bool*>(flag) = true;
            };
            in->setErrorCallback(onError, &failed);
            out->setErrorCallback(onError, &failed);
            in->getPortCount();
            out->getPortCount();
            in->setErrorCallback(nullptr, nullptr);
            out->setErrorCallback(nullptr, nullptr);
            if (failed) {
                m_systemError = QStringLiteral("%1 not available").arg(apiName(api));
                continue;
            }
            {
                QMutexLocker lock(&m_mutex);
                m_rt = std::make_unique<HostRtMidi>(this, api, std::move(in), std::move(out));
                m_systemName = apiName(api);
            }
            rescan();
            emit statusChanged(statusText());
            return true;
        } catch (const RtMidiError& e) {
            m_systemError = QString::fromStdString(e.getMessage());
        }
    }
    m_systemName.clear();
    if (tried.size() > 1 || m_systemError.isEmpty())
        m_systemError = tried.isEmpty() ? QStringLiteral("no MIDI system compiled in")
                                        : QStringLiteral("%1 not available").arg(tried.join(QStringLiteral(", ")));
    emit statusChanged(statusText());
    return false;
}

uint32_t HostMidiSystem::handleFor(const QUuid& id)
{
    auto it = m_handles.find(id);
    if (it != m_handles.end())
        return it->second;
    const uint32_t h = m_nextHandle++;
    m_handles[id] = h;
    return h;
}

bool HostMidiSystem::addSocketPort(const QString& path, QString* error, int timeoutMs)
{
    if (m_socket) {
        if (error)
            *error = QStringLiteral("a socket port exists already");
        return false;
    }
    auto socket = std::make_unique<HostSocketPort>(this, path);
    const QUuid id = portId(QStringLiteral("socket:") + path);
    uint32_t handle;
    {
        QMutexLocker lock(&m_mutex);
        handle = handleFor(id);
    }
    socket->setHandle(handle);
    if (!socket->connectTo(timeoutMs, error))
        return false;
    m_socket = std::move(socket);
    rescan();
    emit statusChanged(statusText());
    return true;
}

QUuid HostMidiSystem::socketPortId() const
{
    return m_socket ? portId(QStringLiteral("socket:") + m_socket->path()) : QUuid();
}

bool HostMidiSystem::socketConnected() const
{
    return m_socket && m_socket->connected();
}

void HostMidiSystem::socketClosed()
{
    emit statusChanged(statusText());
}

void HostMidiSystem::rescan()
{
    QList<HostPortInfo> lists[2];
    {
        QMutexLocker lock(&m_mutex);
        if (m_rt) {
            std::vector<std::pair<QString, int>> ins, outs;
            m_rt->list(ins, outs);
            const QString sys = apiName(m_rt->api());
            for (int d = 0; d < 2; ++d) {
                for (const auto& [name, index] : (d ? outs : ins)) {
                    HostPortInfo p;
                    p.id = portId(QStringLiteral("%1:%2:%3").arg(sys, d ? QStringLiteral("out") : QStringLiteral("in"), name));
                    p.handle = handleFor(p.id);
                    p.name = name;
                    p.output = d == 1;
                    p.systemIndex = index;
                    lists[d].append(p);
                }
            }
        }
        if (m_socket) {
            for (int d = 0; d < 2; ++d) {
                HostPortInfo p;
                p.id = portId(QStringLiteral("socket:") + m_socket->path());
                p.handle = handleFor(p.id);
                p.name = QStringLiteral("Socket %1").arg(m_socket->path());
                p.output = d == 1;
                p.socket = true;
                lists[d].append(p);
            }
        }
    }
    bool changed = false;
    {
        QMutexLocker lock(&m_mutex);
        for (int d = 0; d < 2; ++d) {
            if (lists[d].size() != m_ports[d].size()) {
                changed = true;
            } else {
                for (int i = 0; i < lists[d].size(); ++i)
                    if (lists[d][i].id != m_ports[d][i].id || lists[d][i].systemIndex != m_ports[d][i].systemIndex)
                        changed = true;
            }
            m_ports[d] = lists[d];
        }
    }
    if (changed)
        emit portsChanged();
}

QList<HostPortInfo> HostMidiSystem::ports(bool output) const
{
    QMutexLocker lock(&m_mutex);
    return m_ports[output ? 1 : 0];
}

bool HostMidiSystem::openPort(const QUuid& id)
{
    QMutexLocker lock(&m_mutex);
    bool known = false;
    for (int d = 0; d < 2; ++d) {
        for (const HostPortInfo& p : m_ports[d]) {
            if (p.id != id)
                continue;
            known = true;
            if (!p.socket && m_rt) {
                const bool ok = d ? m_rt->openOutput(p.handle, p.systemIndex) : m_rt->openInput(p.handle, p.systemIndex);
                if (!ok)
                    return false;
            }
        }
    }
    if (!known)
        return false;
    ++m_openCount[id];
    return true;
}

bool HostMidiSystem::closePort(const QUuid& id)
{
    HostRtMidi::Taken closing;
    QMutexLocker lock(&m_mutex);
    auto it = m_openCount.find(id);
    if (it == m_openCount.end())
        return false;
    if (--it->second <= 0) {
        m_openCount.erase(it);
        auto h = m_handles.find(id);
        if (m_rt && h != m_handles.end())
            closing = m_rt->take(h->second);
    }
    lock.unlock();
    return true;  // closing closes the ports here, unlocked
}

bool HostMidiSystem::isOpen(const QUuid& id) const
{
    QMutexLocker lock(&m_mutex);
    return m_openCount.count(id) > 0;
}

void HostMidiSystem::deliver(uint32_t handle, const QByteArray& message)
{
    Receiver receiver;
    {
        QMutexLocker lock(&m_mutex);
        bool open = false;
        for (const auto& [id, count] : m_openCount) {
            auto h = m_handles.find(id);
            if (count > 0 && h != m_handles.end() && h->second == handle)
                open = true;
        }
        if (!open)
            return;
        receiver = m_receiver;
    }
    ++m_received;
    if (receiver)
        receiver(handle, message);
}

bool HostMidiSystem::send(uint32_t handle, const QByteArray& message)
{
    bool ok = false;
    {
        QMutexLocker lock(&m_mutex);
        if (m_socket) {
            auto h = m_handles.find(socketPortId());
            if (h != m_handles.end() && h->second == handle) {
                ok = m_socket->write(message);
                if (ok)
                    ++m_sent;
                return ok;
            }
        }
        if (m_rt)
            ok = m_rt->send(handle, message);
    }
    if (ok)
        ++m_sent;
    return ok;
}

QString HostMidiSystem::statusText() const
{
    QMutexLocker lock(&m_mutex);
    QString text;
    if (m_systemName.isEmpty())
        text = m_socket ? QStringLiteral("No MIDI system (%1)").arg(m_systemError)
                        : QStringLiteral("Offline: no MIDI system (%1)").arg(m_systemError);
    else
        text = QStringLiteral("MIDI: %1, %2 in / %3 out").arg(m_systemName).arg(m_ports[0].size() - (m_socket ? 1 : 0)).arg(m_ports[1].size() - (m_socket ? 1 : 0));
    if (m_socket)
        text += m_socket->connected() ? QStringLiteral("; socket %1 connected").arg(m_socket->path())
                                      : QStringLiteral("; socket %1 closed").arg(m_socket->path());
    return text;
}
