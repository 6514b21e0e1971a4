#include "platform/host/host_midi.h"
#include "platform/host/host_sysex_assembler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutexLocker>
#include <QTimer>

#include <RtMidi.h>
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {
// Namespace of the host's port identifiers.
const QUuid kPortNamespace(0x5a0e3c11, 0x42b7, 0x4c3e, 0x9a, 0x61, 0x0d, 0x7e, 0x23, 0x4b, 0x91, 0xc2);

// How often the system's ports are listed again.
constexpr int kPortRefreshMs = 2000;

QUuid portId(const QString& what) { return QUuid::createUuidV5(kPortNamespace, what); }

QString apiName(RtMidi::Api api)
{
    switch (api) {
    case RtMidi::LINUX_ALSA:
        return QStringLiteral("ALSA");
    case RtMidi::UNIX_JACK:
        return QStringLiteral("JACK");
    default:
        return QString::fromStdString(RtMidi::getApiName(api));
    }
}
} // namespace

// ---------------------------------------------------------------------------
// RtMidi ports
// ---------------------------------------------------------------------------
class HostRtMidi {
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
            in->assembler =
                std::make_unique<HostSysExAssembler>([p = in.get()](const QByteArray& m) { p->batch << m; });
            bool failed = false;
            in->midi->setErrorCallback(&HostRtMidi::onError, &failed);
            in->midi->setCallback(&HostRtMidi::onInput, in.get());
            in->midi->openPort(unsigned(index), "qarn-editor in");
            in->midi->setErrorCallback(&HostRtMidi::onLaterError, nullptr);
            if (failed || !in->midi->isPortOpen())
                return false;
            m_inputs[handle] = std::move(in);
            m_indices[handle].first = index;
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
            bool failed = false;
            out->setErrorCallback(&HostRtMidi::onError, &failed);
            out->openPort(unsigned(index), "qarn-editor out");
            out->setErrorCallback(&HostRtMidi::onLaterError, nullptr);
            if (failed || !out->isPortOpen())
                return false;
            m_outputs[handle] = std::move(out);
            m_indices[handle].second = index;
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
        m_indices.erase(handle);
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
        m_indices.clear();
    }

    // The system numbers the handle's ports were opened with (-1: not open).
    std::pair<int, int> openedIndices(uint32_t handle) const
    {
        std::pair<int, int> r {-1, -1};
        if (m_inputs.count(handle))
            r.first = m_indices.at(handle).first;
        if (m_outputs.count(handle))
            r.second = m_indices.at(handle).second;
        return r;
    }

    bool send(uint32_t handle, const QByteArray& message)
    {
        auto it = m_outputs.find(handle);
        if (it == m_outputs.end())
            return false;
        try {
            it->second->sendMessage(reinterpret_cast<const unsigned char*>(message.constData()),
                                    size_t(message.size()));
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
        QList<QByteArray> batch; // the messages one callback finished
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

    // RtMidi prints its errors unless a callback takes them; with one it
    // does not throw either, so the flag tells that the call failed.
    static void onError(RtMidiError::Type type, const std::string&, void* flag)
    {
        if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING)
            *static_cast<bool*>(flag) = true;
    }
    static void onLaterError(RtMidiError::Type, const std::string&, void*) { }

    static void onInput(double, std::vector<unsigned char>* message, void* user)
    {
        auto* in = static_cast<Input*>(user);
        if (!message || message->empty())
            return;
        in->assembler->feed(reinterpret_cast<const char*>(message->data()), int(message->size()));
        if (!in->batch.isEmpty()) {
            in->owner->deliver(in->handle, in->batch);
            in->batch.clear();
        }
    }

    HostMidiSystem* m_owner;
    RtMidi::Api m_api;
    std::unique_ptr<RtMidiIn> m_probeIn;
    std::unique_ptr<RtMidiOut> m_probeOut;
    std::map<uint32_t, std::unique_ptr<Input>> m_inputs;
    std::map<uint32_t, std::unique_ptr<RtMidiOut>> m_outputs;
    std::map<uint32_t, std::pair<int, int>> m_indices; // handle -> (input, output) system numbers
};

// ---------------------------------------------------------------------------
// The socket port: a Unix-domain stream socket read by a thread of its own,
// which sleeps in poll() until bytes come, so that a reply reaches the editor
// without an event loop's turn in between. While the port is closed (the peer
// is not there yet, or went away) the thread tries again a few times, one
// retry interval apart, and then sleeps until the socket's folder changes
// under the socket's name: a listener binds its socket anew, so an editor
// left waiting for its console does not wake for nothing. A folder that
// cannot be watched keeps the retries going; the port keeps its identifier
// and handle throughout.
// ---------------------------------------------------------------------------
class HostSocketPort {
public:
    HostSocketPort(HostMidiSystem* owner, const QString& path)
        : m_owner(owner), m_path(path), m_id(portId(QStringLiteral("socket:") + path)),
          m_assembler([this](const QByteArray& m) { m_batch << m; })
    {
        m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        m_watchFd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        // A name without a folder lives in the temporary folder, as the
        // toolkit's local sockets (the simulator's server) place it.
        m_socketPath = QFile::encodeName(
            m_path.startsWith(QLatin1Char('/')) ? m_path : QDir::tempPath() + QLatin1Char('/') + m_path);
        const qsizetype slash = m_socketPath.lastIndexOf('/');
        m_folder = slash > 0 ? m_socketPath.left(slash) : QByteArray("/");
        m_name = m_socketPath.mid(slash + 1);
    }
    ~HostSocketPort()
    {
        stop();
        if (m_wakeFd >= 0)
            ::close(m_wakeFd);
        if (m_watchFd >= 0)
            ::close(m_watchFd);
    }

    void setHandle(uint32_t handle) { m_handle = handle; }
    uint32_t handle() const { return m_handle; }

    // Connects (waiting up to timeoutMs while the listener's queue is full),
    // then starts the thread. False with the reason when the peer is not
    // there; the retries go on.
    bool start(int timeoutMs, int retryMs, QString* error)
    {
        m_retryMs.store(retryMs);
        // Watched before the first attempt: a listener that comes between
        // the two is seen.
        watchFolder();
        const bool ok = attempt(timeoutMs);
        m_timedRetriesLeft = ok ? 0 : kTimedRetries;
        if (ok)
            unwatchFolder();
        if (error)
            *error = reason();
        m_thread = std::thread([this] { run(); });
        return ok;
    }

    bool connected() const { return m_connected.load(); }
    // Closed, its timed retries spent: it sleeps until its socket's name
    // changes in the folder (the console opens it) or Rescan asks.
    bool waiting() const { return m_waiting.load(); }
    // How many times the port tried to connect so far.
    quint64 attempts() const { return m_attempts.load(); }
    // Why the port is closed (empty while it is connected).
    QString reason() const
    {
        QMutexLocker lock(&m_reasonMutex);
        return m_reason;
    }

    // A closed port tries at once (returns at once).
    void reconnectNow()
    {
        m_reconnect.store(true);
        signal();
    }

    void setRetryInterval(int ms)
    {
        m_retryMs.store(ms);
        signal();
    }

    // Written on the calling thread, so that a request leaves at once. Waits
    // only while the socket's buffer is full.
    bool write(const QByteArray& data)
    {
        QMutexLocker lock(&m_writeMutex);
        if (!m_connected.load() || m_fd < 0)
            return false;
        const char* at = data.constData();
        qsizetype left = data.size();
        while (left > 0) {
            const ssize_t n = ::send(m_fd, at, size_t(left), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                at += n;
                left -= n;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                pollfd p {m_fd, POLLOUT, 0};
                if (::poll(&p, 1, kWriteWaitMs) <= 0)
                    return false;
            } else {
                return false; // the peer went away: the reading thread sees it close
            }
        }
        return true;
    }

    // Ends the thread and closes the socket (without a state change).
    void stop()
    {
        if (m_thread.joinable()) {
            m_stop.store(true);
            signal();
            m_thread.join();
        }
        QMutexLocker lock(&m_writeMutex);
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_connected = false;
    }

    const QString& path() const { return m_path; }
    // The port's identifier, made once: the host asks for it every second.
    const QUuid& id() const { return m_id; }

private:
    static constexpr int kWriteWaitMs = 1000;
    static constexpr int kReadBytes = 64 * 1024;
    static constexpr int kQueueFullWaitMs = 10;
    static constexpr int kNoSignalSleepMs = 200;
    static constexpr int kMinRetryMs = 10;
    // Attempts one retry interval apart after the port closed or its
    // socket's name changed in the folder (a listener may bind before it
    // listens, or drop a peer and stay).
    static constexpr int kTimedRetries = 5;
    // The longest sleep of a closed port whose folder is watched: a
    // safeguard for changes the folder's watch does not report.
    static constexpr int kWatchedRetryMs = 30000;
    static constexpr uint32_t kWatchedChanges = IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

    // Our own words for why the socket could not be reached.
    static QString ConnectErrorText(int error)
    {
        switch (error) {
        case ENOENT:
            return QStringLiteral("nothing is listening there (no socket yet)");
        case ECONNREFUSED:
            return QStringLiteral("nothing is listening there (connection refused)");
        case EACCES:
        case EPERM:
            return QStringLiteral("no permission to connect to it");
        case EAGAIN:
            return QStringLiteral("it did not answer in time");
        case ENAMETOOLONG:
            return QStringLiteral("the path is too long for a socket");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
        }
    }

    void signal()
    {
        if (m_wakeFd < 0)
            return;
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }

    // How long the thread sleeps at most: without its signal descriptor it
    // looks for a stop now and then.
    int sleepLimitMs(int ms) const
    {
        if (m_wakeFd >= 0)
            return ms;
        return ms < 0 || ms > kNoSignalSleepMs ? kNoSignalSleepMs : ms;
    }

    // Watches the socket's folder while the port is closed (no watch while
    // it is connected: the folder's other files would fill the queue).
    void watchFolder()
    {
        if (m_watchFd < 0 || m_watch >= 0)
            return;
        m_watch = ::inotify_add_watch(m_watchFd, m_folder.constData(), kWatchedChanges);
    }
    void unwatchFolder()
    {
        if (m_watch >= 0)
            ::inotify_rm_watch(m_watchFd, m_watch);
        m_watch = -1;
        drainWatch();
    }
    // Reads what the folder's watch reported: true when the socket's name
    // changed. A folder that went away is watched again when it is back.
    bool drainWatch()
    {
        if (m_watchFd < 0)
            return false;
        bool named = false;
        alignas(inotify_event) char events[4096];
        ssize_t n;
        while ((n = ::read(m_watchFd, events, sizeof events)) > 0) {
            for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_Q_OVERFLOW)) {
                    named = true;
                    if (e->wd == m_watch && (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)))
                        m_watch = -1;
                } else if (e->len > 0 && m_name == e->name) {
                    named = true;
                }
                at += ssize_t(sizeof(inotify_event)) + ssize_t(e->len);
            }
        }
        return named;
    }

    // Sleeps until signalled or ms have passed (-1: no limit).
    void waitSignal(int ms)
    {
        pollfd p {m_wakeFd, POLLIN, 0};
        if (::poll(&p, 1, sleepLimitMs(ms)) > 0)
            drainSignal();
    }

    // The closed port's sleep before its next attempt: a retry interval
    // while timed retries are left or the folder is not watched, otherwise
    // until the socket's name changes in the folder (the folder's other
    // files do not end it). A signal ends it at once.
    void waitToRetry()
    {
        const int retryMs = std::max(m_retryMs.load(), kMinRetryMs);
        watchFolder();
        const bool watched = m_watch >= 0;
        setWaiting(m_timedRetriesLeft == 0 && watched);
        const int ms = m_timedRetriesLeft > 0 || !watched ? retryMs : std::max(retryMs, kWatchedRetryMs);
        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
            pollfd p[2] = {{m_wakeFd, POLLIN, 0}, {m_watchFd, POLLIN, 0}};
            const int ready = ::poll(p, watched ? 2 : 1, sleepLimitMs(std::max(0, int(left.count()))));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 0 && std::chrono::steady_clock::now() < due)
                continue; // a sleep cut short for want of a signal descriptor
            if (ready == 0) {
                if (m_timedRetriesLeft > 0)
                    --m_timedRetriesLeft;
                return;
            }
            if (ready < 0 || p[0].revents) {
                drainSignal();
                return;
            }
            if (drainWatch()) {
                m_timedRetriesLeft = kTimedRetries;
                setWaiting(false);
                return;
            }
        }
    }

    void drainSignal()
    {
        if (m_wakeFd < 0)
            return;
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &count, sizeof count);
    }

    // One connection attempt; on success the port is connected.
    bool attempt(int timeoutMs)
    {
        m_attempts.fetch_add(1);
        const QByteArray& path = m_socketPath;
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path) {
            setReason(ConnectErrorText(path.isEmpty() ? ENOENT : ENAMETOOLONG));
            return false;
        }
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            setReason(ConnectErrorText(errno));
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        int result;
        // A Unix-domain connect answers at once; only a full listener queue
        // (EAGAIN) is worth waiting for.
        while ((result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address)) != 0 &&
               (errno == EINTR || (errno == EAGAIN && waited.elapsed() < timeoutMs)))
            std::this_thread::sleep_for(std::chrono::milliseconds(kQueueFullWaitMs));
        if (result != 0) {
            setReason(ConnectErrorText(errno));
            ::close(fd);
            return false;
        }
        {
            QMutexLocker lock(&m_writeMutex);
            m_fd = fd;
        }
        setConnected(true);
        return true;
    }

    // The socket went away: closed here, and the retries begin.
    void closeSocket()
    {
        {
            QMutexLocker lock(&m_writeMutex);
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = -1;
        }
        m_timedRetriesLeft = kTimedRetries; // the sleep before the next attempt watches the folder
        setConnected(false);
    }

    void run()
    {
        pthread_setname_np(pthread_self(), "MIDI socket");
        std::vector<char> buffer(kReadBytes);
        while (!m_stop.load()) {
            if (m_fd < 0) {
                // Closed: the next attempt when the sleep before it is over,
                // at once when asked.
                if (!m_reconnect.exchange(false))
                    waitToRetry();
                m_reconnect.store(false);
                if (!m_stop.load() && attempt(0))
                    unwatchFolder();
                continue;
            }
            pollfd p[2] = {{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
            if (::poll(p, 2, sleepLimitMs(-1)) < 0) {
                if (errno == EINTR)
                    continue;
                closeSocket();
                continue;
            }
            if (p[1].revents)
                drainSignal(); // stop, a new retry interval, or a reconnect (nothing to do while connected)
            m_reconnect.store(false);
            if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::read(m_fd, buffer.data(), buffer.size());
            if (n > 0) {
                // Every message this read finished goes to the editor in one call.
                m_assembler.feed(buffer.data(), int(n));
                if (!m_batch.isEmpty()) {
                    m_owner->deliver(m_handle, m_batch);
                    m_batch.clear();
                }
            } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                closeSocket();
        }
    }

    void setConnected(bool connected)
    {
        if (connected == m_connected.load())
            return;
        m_assembler.reset(); // a message cut off by the close is not finished by the next peer
        m_connected = connected;
        m_waiting = false;
        setReason(connected ? QString() : QStringLiteral("the other side closed it"));
        // A peer that connects is told of before anything it says is read.
        if (connected)
            m_owner->socketConnected(m_id);
        m_owner->socketStateChanged();
    }

    // The closed port's state changes between trying again and waiting: the
    // status says which.
    void setWaiting(bool waiting)
    {
        if (m_waiting.exchange(waiting) != waiting)
            m_owner->socketStateChanged();
    }

    void setReason(const QString& reason)
    {
        QMutexLocker lock(&m_reasonMutex);
        m_reason = reason;
    }

    HostMidiSystem* m_owner;
    QString m_path;
    QUuid m_id;
    std::thread m_thread;
    int m_wakeFd = -1;
    int m_watchFd = -1; // inotify: the socket's folder while the port is closed
    int m_watch = -1;
    QByteArray m_socketPath, m_folder, m_name;
    int m_timedRetriesLeft = 0; // reading thread only (and before it runs)
    std::atomic<quint64> m_attempts {0};
    std::atomic<bool> m_stop {false};
    std::atomic<bool> m_reconnect {false};
    std::atomic<int> m_retryMs {1000};
    std::atomic<bool> m_connected {false};
    std::atomic<bool> m_waiting {false};
    QMutex m_writeMutex;
    int m_fd = -1; // changed by the reading thread under m_writeMutex (and before and after it runs)
    mutable QMutex m_reasonMutex;
    QString m_reason;
    uint32_t m_handle = 0;
    HostSysExAssembler m_assembler;
    QList<QByteArray> m_batch; // the messages of one read (reading thread only)
};

// ---------------------------------------------------------------------------
HostMidiSystem::HostMidiSystem(QObject* parent) : QObject(parent) { }

HostMidiSystem::~HostMidiSystem() { shutdown(); }

void HostMidiSystem::shutdown()
{
    if (m_refresh)
        m_refresh->stop();
    if (m_socket)
        m_socket->stop();
    std::unique_ptr<HostRtMidi> rt;
    {
        QMutexLocker lock(&m_mutex);
        rt = std::move(m_rt);
        m_openCount.clear();
        m_lost.clear();
    }
    rt.reset(); // closes the ports outside the mutex (see HostRtMidi::take)
}

void HostMidiSystem::setReceiver(Receiver receiver)
{
    QMutexLocker lock(&m_mutex);
    m_receiver = std::move(receiver);
}

void HostMidiSystem::setReconnectHandler(ReconnectHandler handler)
{
    QMutexLocker lock(&m_mutex);
    m_reconnectHandler = std::move(handler);
}

void HostMidiSystem::socketConnected(const QUuid& id)
{
    ReconnectHandler handler;
    {
        QMutexLocker lock(&m_mutex);
        handler = m_reconnectHandler;
    }
    if (handler && !id.isNull())
        handler(id);
}

namespace {
void quietAlsa(const char*, int, const char*, int, const char*, ...) { }
void quietJack(const char*) { }

// The MIDI libraries print what goes wrong on the terminal, and JACK starts
// a server when none runs. The editor reports what it found itself.
void quietMidiLibraries()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (qEnvironmentVariableIsEmpty("JACK_NO_START_SERVER"))
        qputenv("JACK_NO_START_SERVER", "1");
    snd_lib_error_set_handler(&quietAlsa);
    jack_set_error_function(&quietJack);
    jack_set_info_function(&quietJack);
}

// Whether the system can be used, before RtMidi (which prints) is asked.
bool systemAnswers(RtMidi::Api api, QString* why)
{
    if (api == RtMidi::LINUX_ALSA) {
        snd_seq_t* seq = nullptr;
        const int r = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0);
        if (r < 0) {
            *why = QStringLiteral("ALSA: no sequencer (%1)").arg(QString::fromLocal8Bit(snd_strerror(r)));
            return false;
        }
        snd_seq_close(seq);
        return true;
    }
    if (api == RtMidi::UNIX_JACK) {
        jack_status_t status {};
        jack_client_t* client = jack_client_open("qarn-editor-probe", JackNoStartServer, &status);
        if (!client) {
            *why = QStringLiteral("JACK: no server");
            return false;
        }
        jack_client_close(client);
        return true;
    }
    return true;
}
} // namespace

bool HostMidiSystem::startSystem(const QString& only)
{
    quietMidiLibraries();
    m_only = only;
    m_systemWanted = true;
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    QStringList tried;
    QStringList why;
    for (RtMidi::Api api : {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK}) {
        if (std::find(apis.begin(), apis.end(), api) == apis.end())
            continue;
        if (!only.isEmpty() && only != apiName(api))
            continue;
        tried << apiName(api);
        QString reason;
        if (!systemAnswers(api, &reason)) {
            why << reason;
            continue;
        }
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
            auto quiet = [](RtMidiError::Type, const std::string&, void*) {};
            in->setErrorCallback(quiet, nullptr);
            out->setErrorCallback(quiet, nullptr);
            if (failed) {
                why << QStringLiteral("%1 not available").arg(apiName(api));
                continue;
            }
            {
                QMutexLocker lock(&m_mutex);
                m_rt = std::make_unique<HostRtMidi>(this, api, std::move(in), std::move(out));
                m_systemName = apiName(api);
                m_systemError.clear();
            }
            if (!m_refresh) {
                m_refresh = new QTimer(this);
                connect(m_refresh, &QTimer::timeout, this, &HostMidiSystem::refreshPorts);
            }
            m_refresh->start(kPortRefreshMs);
            refreshPorts();
            emit statusChanged(statusText());
            return true;
        } catch (const RtMidiError& e) {
            why << QStringLiteral("%1: %2").arg(apiName(api), QString::fromStdString(e.getMessage()));
        }
    }
    {
        QMutexLocker lock(&m_mutex);
        m_systemName.clear();
        m_systemError = tried.isEmpty() ? QStringLiteral("no MIDI system compiled in") : why.join(QStringLiteral("; "));
    }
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
    HostSocketPort* port = socket.get();
    const QUuid id = port->id();
    {
        QMutexLocker lock(&m_mutex);
        port->setHandle(handleFor(id));
        m_socket = std::move(socket);
    }
    const bool ok = port->start(timeoutMs, m_socketRetryMs, error);
    refreshPorts();
    emit statusChanged(statusText());
    return ok;
}

QUuid HostMidiSystem::socketPortId() const { return m_socket ? m_socket->id() : QUuid(); }

bool HostMidiSystem::socketConnected() const { return m_socket && m_socket->connected(); }

bool HostMidiSystem::socketWaiting() const { return m_socket && m_socket->waiting(); }

QString HostMidiSystem::closedSocketPlan(bool waiting)
{
    return waiting ? QStringLiteral("waiting for the console to open it, or for Rescan")
                   : QStringLiteral("trying again");
}

quint64 HostMidiSystem::socketAttempts() const { return m_socket ? m_socket->attempts() : 0; }

void HostMidiSystem::setSocketRetryInterval(int ms)
{
    m_socketRetryMs = ms;
    if (m_socket)
        m_socket->setRetryInterval(ms);
}

void HostMidiSystem::socketStateChanged() { emit statusChanged(statusText()); }

void HostMidiSystem::rescan()
{
    if (m_systemWanted && !m_rt)
        startSystem(m_only);
    if (m_socket)
        m_socket->reconnectNow();
    refreshPorts();
    emit statusChanged(statusText());
}

void HostMidiSystem::refreshPorts()
{
    QList<HostPortInfo> lists[2];
    std::vector<HostRtMidi::Taken> closing;
    bool changed = false;
    {
        QMutexLocker lock(&m_mutex);
        if (m_rt) {
            std::vector<std::pair<QString, int>> ins, outs;
            m_rt->list(ins, outs);
            const QString sys = apiName(m_rt->api());
            for (int d = 0; d < 2; ++d) {
                for (const auto& [name, index] : (d ? outs : ins)) {
                    HostPortInfo p;
                    p.id = portId(
                        QStringLiteral("%1:%2:%3").arg(sys, d ? QStringLiteral("out") : QStringLiteral("in"), name));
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
                p.id = m_socket->id();
                p.handle = handleFor(p.id);
                p.name = QStringLiteral("Socket %1").arg(m_socket->path());
                p.output = d == 1;
                p.socket = true;
                lists[d].append(p);
            }
        }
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
        // An open port whose system number moved (another port came or went)
        // is opened again at its new number; one that is gone is closed and
        // opened again when it comes back, while its client keeps it open.
        if (changed && m_rt) {
            for (const auto& [id, count] : m_openCount) {
                const uint32_t handle = m_handles[id];
                const auto [inIndex, outIndex] = m_rt->openedIndices(handle);
                int nowIn = -1, nowOut = -1;
                for (const HostPortInfo& p : lists[0])
                    if (p.id == id && !p.socket)
                        nowIn = p.systemIndex;
                for (const HostPortInfo& p : lists[1])
                    if (p.id == id && !p.socket)
                        nowOut = p.systemIndex;
                auto lostIt = m_lost.find(handle);
                const bool lostIn = lostIt != m_lost.end() && lostIt->second.first;
                const bool lostOut = lostIt != m_lost.end() && lostIt->second.second;
                const bool reopen = (inIndex >= 0 && nowIn != inIndex) || (outIndex >= 0 && nowOut != outIndex) ||
                                    (lostIn && nowIn >= 0) || (lostOut && nowOut >= 0);
                if (!reopen)
                    continue;
                const bool wantIn = inIndex >= 0 || lostIn;
                const bool wantOut = outIndex >= 0 || lostOut;
                closing.push_back(m_rt->take(handle));
                const bool stillLostIn = wantIn && !(nowIn >= 0 && m_rt->openInput(handle, nowIn));
                const bool stillLostOut = wantOut && !(nowOut >= 0 && m_rt->openOutput(handle, nowOut));
                if (stillLostIn || stillLostOut)
                    m_lost[handle] = {stillLostIn, stillLostOut};
                else if (lostIt != m_lost.end())
                    m_lost.erase(lostIt);
            }
        }
    }
    closing.clear(); // closes the old ports outside the mutex (see HostRtMidi::take)
    if (changed) {
        emit portsChanged();
        emit statusChanged(statusText());
    }
}

QString HostMidiSystem::portName(const QUuid& id) const
{
    QMutexLocker lock(&m_mutex);
    for (int d = 0; d < 2; ++d)
        for (const HostPortInfo& p : m_ports[d])
            if (p.id == id)
                return p.name;
    return QString();
}

bool HostMidiSystem::portAvailable(const QUuid& id) const
{
    if (id.isNull())
        return false;
    if (id == socketPortId())
        return socketConnected();
    return !portName(id).isEmpty();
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
                const bool ok =
                    d ? m_rt->openOutput(p.handle, p.systemIndex) : m_rt->openInput(p.handle, p.systemIndex);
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
        if (h != m_handles.end())
            m_lost.erase(h->second);
        if (m_rt && h != m_handles.end())
            closing = m_rt->take(h->second);
    }
    lock.unlock();
    return true; // closing closes the ports here, unlocked
}

bool HostMidiSystem::isOpen(const QUuid& id) const
{
    QMutexLocker lock(&m_mutex);
    return m_openCount.count(id) > 0;
}

void HostMidiSystem::deliver(uint32_t handle, const QList<QByteArray>& messages)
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
    m_received += quint64(messages.size());
    ++m_deliveries;
    if (receiver)
        receiver(handle, messages);
}

bool HostMidiSystem::send(uint32_t handle, const QByteArray& message)
{
    bool ok = false;
    {
        QMutexLocker lock(&m_mutex);
        // The socket port's handle, as handleFor(socketPortId()) gave it.
        if (m_socket) {
            if (m_socket->handle() == handle) {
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
    QStringList parts;
    if (!m_systemName.isEmpty()) {
        const int socketPorts = m_socket ? 1 : 0;
        parts << QStringLiteral("MIDI: %1 %2 in / %3 out")
                     .arg(m_systemName)
                     .arg(m_ports[0].size() - socketPorts)
                     .arg(m_ports[1].size() - socketPorts);
    } else if (m_systemWanted) {
        parts << QStringLiteral("no MIDI system (%1)").arg(m_systemError);
    }
    if (m_socket) {
        if (m_socket->connected())
            parts << QStringLiteral("socket %1 connected").arg(m_socket->path());
        else
            parts << QStringLiteral("socket %1 closed: %2; %3")
                         .arg(m_socket->path(), m_socket->reason(), closedSocketPlan(m_socket->waiting()));
    }
    if (parts.isEmpty())
        parts << QStringLiteral("no MIDI ports");
    return parts.join(QStringLiteral("; "));
}

bool HostMidiSystem::canReachConsole() const
{
    // Without a system and without a connected socket nothing can reach a console.
    QMutexLocker lock(&m_mutex);
    return !m_systemName.isEmpty() || (m_socket && m_socket->connected());
}

QString HostMidiSystem::probeSummary() const { return QStringLiteral("qarn-editor: ") + statusText(); }
