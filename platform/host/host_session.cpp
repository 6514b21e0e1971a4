/*
 * Runs the editor plug-in for the host: start resolves the factory, connects the plug-in object
 * and shows its page, and shutdown takes them down again in a fixed order. In between, a timer and
 * several slots lead into poll, which compares the plug-in's state with the last one seen and
 * signals the changes. MIDI input and the cancel come in on other threads, so the filter and
 * services pointers have read-write locks that make shutdown wait for calls in progress. A start
 * that fails early leaves pointers null, and the later slots test for that.
 */
#include "platform/host/host_session.h"
#include "platform/host/host_midi.h"
#include "platform/host/host_objects.h"
#include "platform/sdk/save_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdlib>

namespace {
constexpr qint64 kSessionLimit = 0x1000000 + 4;
// How often the online state and the unsaved changes are looked at: once a
// second, like the console's alive message (a port that closes or comes
// back is looked at at once).
constexpr int kPollMs = 1000;

// Takes over the string by default: the text is copied into the QString first, then the buffer is
// freed, so the caller must not touch s afterwards. A null string gives an empty text.
QString fromOle(OLEString s, bool free = true)
{
    if (!s)
        return QString();
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(s));
    if (free)
        std::free(s);
    return text;
}
// What a synchronisation's result code says happened; empty for a code the
// host has no words for.
QString syncFailureCause(HRESULT code)
{
    // The value and the high-bit labels are cast to the same signed type so that they can match:
    // 0x80000007 is compared as -2147483641.
    switch (qint32(code)) {
    case qint32(kResultTimeout):
        return QStringLiteral("the console did not answer in time");
    case qint32(kResultDamagedData):
        return QStringLiteral("the data arrived damaged");
    case qint32(0x80000007):
    case 1223:
        return QStringLiteral("it was cancelled");
    case -666:
    case -665:
        return QStringLiteral("the console is busy");
    case -664:
        return QStringLiteral("the administrator codes of the editor and the console differ");
    default:
        return QString();
    }
}

// The progress texts that end a synchronisation rather than name a step of it.
bool isSyncEndText(const QString& text)
{
    return text.startsWith(QLatin1String("Failure [")) || text.startsWith(QLatin1String("Operation succeeded"));
}
} // namespace

QString HostBundleRoot()
{
    // A variable that names no existing directory is ignored. Otherwise a program in /opt/q/bin
    // gives the root /opt/q.
    const QString env = qEnvironmentVariable("QARN_BUNDLE_DIR");
    if (!env.isEmpty() && QFileInfo(env).isDir())
        return QDir(env).absolutePath();
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    return dir.absolutePath();
}

HostSession::HostSession(HostMidiSystem* midi, QObject* parent) : QObject(parent), m_midi(midi) { m_context.flags = 0; }

// Releases none of the plug-in's interfaces; shutdown must have run before.
HostSession::~HostSession() = default;

QString HostSession::DefaultSessionFile()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(QStringLiteral("last-session.qarnsession"));
}

template <class T> T* HostSession::query(const CFUUIDBytes& iid)
{
    // The pointer returned carries a reference that the caller must release. The cast from void*
    // is unchecked, so iid has to be the identifier of T.
    if (!m_plugin)
        return nullptr;
    void* p = nullptr;
    if (m_plugin->QueryInterface(iid, &p) != S_OK)
        return nullptr;
    return static_cast<T*>(p);
}

void HostSession::start(int windowHandle, const QRect& rect, const QString& restoreFile)
{
    const QString path = QDir(HostBundleRoot()).filePath(QStringLiteral("lib/libqarn3_genericeditor.so"));
    m_library = new QLibrary(path, this);
    // The library stays loaded until the process ends: its objects finish
    // their teardown on the GUI thread after the last release.
    m_library->setLoadHints(QLibrary::PreventUnloadHint);
    m_factory = reinterpret_cast<MacLoaderFactoryFunction>(m_library->resolve("MacLoaderFactory"));
    if (!m_factory) {
        emit started(false,
                     QStringLiteral("The editor could not be loaded from %1: %2").arg(path, m_library->errorString()));
        return;
    }
    m_plugin = static_cast<IMPInitialise*>(m_factory(nullptr, &IMPInitialiseUUID));
    if (!m_plugin) {
        emit started(false, QStringLiteral("The editor did not create its plug-in object."));
        return;
    }
    m_host = new HostObject(m_midi);
    // Set before MPConnect, so the override is in place when the plug-in is first handed the host
    // object.
    if (!m_midi->socketPortId().isNull())
        m_host->setConsolePortOverride(m_midi->socketPortId());
    m_output = new HostAsyncOutput(m_midi);
    // Passed in with all bits set and by pointer; whatever MPConnect leaves here becomes the
    // context that goes with each filtered event list.
    int flags = int(0xFFFFFFFF);
    const HRESULT connected = m_plugin->MPConnect(m_host, m_output, nullptr, nullptr, &flags);
    m_context.flags = uint32_t(flags);
    {
        // The filter is stored before the receiver is installed below, so the first message
        // delivered can already find it.
        QWriteLocker lock(&m_filterLock);
        m_filter = query<IMPEventFilter>(IMPEventFilterUUID);
    }
    m_midi->setReceiver([this](uint32_t handle, const QList<QByteArray>& messages) { deliver(handle, messages); });
    m_midi->setReconnectHandler([this](const QUuid& port) { portReconnected(port); });
    m_persist = query<IPersistStream>(IPersistStreamUUID);
    {
        QWriteLocker lock(&m_servicesLock);
        m_services = query<IMPServices>(IMPServicesUUID);
    }

    QString message;
    // A failed connect does not stop the start: the text goes out with started(true). A restore
    // that fails or is partial replaces it, while a full restore leaves it standing.
    if (connected != S_OK)
        message = QStringLiteral("The editor could not build its console model (0x%1); it runs without one.")
                      .arg(uint32_t(connected), 8, 16, QLatin1Char('0'));
    if (!restoreFile.isEmpty() && QFileInfo::exists(restoreFile)) {
        QString loadMessage;
        if (readSession(restoreFile, &loadMessage) != S_OK)
            message = loadMessage;
    }

    // The page: its class from the plug-in, then the page object itself.
    if (auto* specify = query<ISpecifyPropertyPages>(ISpecifyPropertyPagesUUID)) {
        CAUUID pages {0, nullptr};
        // The class list serves just to show that there is a page; the page itself is made by the
        // factory from the interface identifier. The list is the caller's to free.
        if (specify->GetPages(&pages) == S_OK && pages.cElems >= 1)
            m_page = static_cast<IPropertyPage*>(m_factory(nullptr, &IPropertyPageUUID));
        std::free(pages.pElems);
        specify->Release();
    }
    if (!m_page) {
        emit started(false, QStringLiteral("The editor offers no property page."));
        return;
    }
    // The page gets its plug-in object before it is activated, as property pages expect.
    IUnknown* objects[1] = {m_plugin};
    m_page->SetObjects(1, objects);
    PROPPAGEINFO info {};
    // The texts of the page info are not used here, but they belong to the caller and have to be
    // freed.
    if (m_page->GetPageInfo(&info) == S_OK) {
        std::free(info.pszTitle);
        std::free(info.pszDocString);
        std::free(info.pszHelpFile);
    }
    // RECT edges lie one past the last pixel, while QRect::right() is the last pixel itself. A
    // rect at 0 with width 996 must give 996 here; right() would give 995.
    const RECT r {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    m_page->Activate(windowHandle, &r, false);
    m_page->Show(kShowNormal);

    if (m_services) {
        OLEString off = nullptr, on = nullptr;
        if (m_services->MPGetStatusIcons(&off, &on) == S_OK)
            emit statusIcons(fromOle(off), fromOle(on));
    }
    // Made here and not in the constructor, so that the timer runs on the thread that runs start.
    m_poll = new QTimer(this);
    connect(m_poll, &QTimer::timeout, this, &HostSession::poll);
    m_poll->start(kPollMs);
    m_started = true;
    // m_lastOnline begins at -1, which equals neither state, so with services present the first
    // look reports the connection before started is emitted.
    poll();
    emit started(true, message);
}

void HostSession::resizePage(const QRect& rect)
{
    if (!m_page)
        return;
    const RECT r {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    m_page->Move(&r);
}

void HostSession::deliver(uint32_t handle, const QList<QByteArray>& messages)
{
    // Readers share the lock, so several ports can deliver at once; shutdown's write lock waits
    // until they are out.
    QReadLocker lock(&m_filterLock);
    if (!m_filter)
        return;
    // The messages of one read in one list: the filter wakes its pusher once for them.
    HostEventList list;
    for (const QByteArray& message : messages)
        list.append(HostMakeMidiEvent(handle, message));
    m_filter->MPFilterEvents(&list, &m_context);
    // Records the filter did not take are freed by the list.
}

void HostSession::portReconnected(const QUuid& port)
{
    // The filter's lock keeps the session's objects while the editor is told
    // (they go after the filter at shutdown).
    QReadLocker lock(&m_filterLock);
    if (m_filter && m_host && port == m_host->selectedPort(-1))
        m_host->notifyPortReconnected(port);
}

void HostSession::poll()
{
    // A poll that comes in while MPTotalRecall is still running is dropped; synchronise polls
    // again once the flag is cleared.
    if (!m_services || m_syncing)
        return;
    // Starts as true, so a call that leaves it untouched counts as offline.
    bool offline = true;
    OLEString options = nullptr;
    m_services->MPGetRecallOptions(nullptr, &options, nullptr, &offline, nullptr);
    std::free(options);
    // The editor's flag says whether a console port is associated; the
    // console counts as online while its messages keep arriving (the
    // console sends its alive message every few hundred milliseconds).
    const quint64 received = m_midi->receivedCount();
    // The count is remembered even if the port turns out closed below, so old messages are not
    // taken for new traffic when the port returns.
    if (received != m_lastReceived) {
        m_lastReceived = received;
        m_lastTraffic.start();
    }
    // Traffic from before a port closed does not make the next peer online.
    if (m_host && !m_midi->portAvailable(m_host->selectedPort(-1)))
        m_lastTraffic.invalidate();
    // A count that moves to 41 and stays there keeps the console speaking at 4000 ms, and no
    // longer at 5000 ms. An invalidated timer has no usable elapsed time, hence the first test.
    const bool speaking = m_lastTraffic.isValid() && m_lastTraffic.elapsed() < 5000;
    bool isOnline = false;
    const QString text = connectionText(offline, speaking, &isOnline);
    const int online = isOnline ? 1 : 0;
    if (online != m_lastOnline || text != m_lastConnectionText) {
        // The text can change while the state does not, for example from "no answer" to "is
        // closed". Then connectionChanged is emitted alone, without onlineChanged.
        const bool flipped = online != m_lastOnline;
        m_lastOnline = online;
        m_lastConnectionText = text;
        emit connectionChanged(isOnline, text);
        if (flipped)
            emit onlineChanged(isOnline);
    }
    lookAtDirty();
}

QString HostSession::connectionText(bool offline, bool speaking, bool* online) const
{
    *online = false;
    // The editor's console port is port 0, which it selects as channel -1.
    const QUuid port = m_host ? m_host->selectedPort(-1) : QUuid();
    // The MIDI label beside the state gives the ports' details: the state
    // says only why no console is reached.
    if (offline || port.isNull())
        return m_midi->canReachConsole() ? QStringLiteral("Offline: no console port is chosen")
                                         : QStringLiteral("Offline: no MIDI system or console socket");
    const QString name = m_midi->portName(port);
    // The tests run from the port to the peer: a closed port is named as the reason before silence
    // is, since it explains the silence.
    if (!m_midi->portAvailable(port)) {
        if (port == m_midi->socketPortId())
            return QStringLiteral("Offline: %1 is closed; %2")
                .arg(name, HostMidiSystem::closedSocketPlan(m_midi->socketWaiting()));
        return QStringLiteral("Offline: the console port is gone; waiting for it to come back");
    }
    if (!speaking)
        return QStringLiteral("Offline: no answer from the console on %1").arg(name);
    *online = true;
    return QStringLiteral("Online: console on %1").arg(name);
}

void HostSession::notifyMidiStatusChanged() { poll(); }

bool HostSession::lookAtDirty()
{
    // S_OK means changed; S_FALSE and error codes both count as unchanged.
    const bool dirty = m_persist && m_persist->IsDirty() == S_OK;
    // The first look with a persist interface is always signalled, because -1 matches neither 0
    // nor 1.
    if (m_persist && int(dirty) != m_lastDirty) {
        m_lastDirty = dirty ? 1 : 0;
        emit dirtyChanged(dirty);
    }
    return dirty;
}

// Answers even when nothing has changed, since the caller waits for the signal; a dirtyChanged, if
// due, goes out before it.
void HostSession::reportDirty() { emit dirtyReported(lookAtDirty()); }

void HostSession::reportDirtyBeforeQuit() { emit dirtyBeforeQuit(lookAtDirty()); }

HRESULT HostSession::writeSession(const QString& path, QString* message)
{
    if (!m_persist) {
        *message = QStringLiteral("The editor keeps no session.");
        return E_FAIL;
    }
    // This reference is ours, so both the failure path and the normal path release it.
    auto* stream = HostMemoryStream::create();
    const HRESULT r = m_persist->Save(stream, true);
    if (r != S_OK) {
        stream->Release();
        *message =
            QStringLiteral("The editor could not save its session (0x%1).").arg(uint32_t(r), 8, 16, QLatin1Char('0'));
        return r;
    }
    const QByteArray bytes = stream->data();
    stream->Release();
    // The folder may not exist yet, as on the first save to the default session file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    TSaveFile_qarn3 file(path);
    // The order matters: commit is reached when the file opened and took every byte, so a short
    // write is never committed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *message = QStringLiteral("The session could not be written to %1: %2").arg(path, file.errorString());
        return E_FAIL;
    }
    *message = QStringLiteral("Session saved to %1.").arg(path);
    return S_OK;
}

HRESULT HostSession::readSession(const QString& path, QString* message)
{
    if (!m_persist) {
        *message = QStringLiteral("The editor keeps no session.");
        return E_FAIL;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *message = QStringLiteral("The session %1 could not be opened: %2").arg(path, file.errorString());
        return E_FAIL;
    }
    // Refused before anything is read into memory. A file of 16777220 bytes passes, one of
    // 16777221 does not.
    if (file.size() > kSessionLimit) {
        *message = QStringLiteral("The session %1 is too large to be a session of this editor.").arg(path);
        return E_FAIL;
    }
    // Bounded again, in case the file grows after its size was checked.
    const QByteArray bytes = file.read(kSessionLimit);
    auto* stream = HostMemoryStream::create(bytes);
    const HRESULT r = m_persist->Load(stream);
    stream->Release();
    // Kept apart from the failures: part of the session was taken, and loadSession relies on this
    // code to show the page again.
    if (r == S_FALSE) {
        *message = QStringLiteral("The session %1 was loaded in part: a damaged part of it was refused, and the editor "
                                  "keeps what it held there.")
                       .arg(path);
        return r;
    }
    if (r != S_OK) {
        *message = QStringLiteral("The session %1 could not be read (0x%2); the editor keeps what it held.")
                       .arg(path)
                       .arg(uint32_t(r), 8, 16, QLatin1Char('0'));
        return r;
    }
    *message = QStringLiteral("Session loaded from %1.").arg(path);
    return S_OK;
}

void HostSession::saveSession(const QString& path)
{
    QString message;
    const HRESULT r = writeSession(path, &message);
    // Polled first, so that a changed unsaved state is signalled ahead of sessionSaved.
    poll();
    emit sessionSaved(r == S_OK, message);
}

void HostSession::loadSession(const QString& path)
{
    QString message;
    const HRESULT r = readSession(path, &message);
    // Show again: the windows of the loaded list reopen.
    if ((r == S_OK || r == S_FALSE) && m_page)
        m_page->Show(kShowNormal);
    poll();
    // A partial load reports false although the page was shown again; the message tells it from a
    // full failure.
    emit sessionLoaded(r == S_OK, message);
}

void HostSession::synchronise(bool upload)
{
    if (!m_services) {
        emit synchronised(int(E_UNEXPECTED), QStringLiteral("The editor offers no synchronisation."));
        return;
    }
    {
        QMutexLocker lock(&m_stepMutex);
        // Otherwise a run that fails before its first step would name a step of the run before.
        m_lastSyncStep.clear();
    }
    m_syncing = true;
    // Blocks until the run ends. This object is the progress handler, so MPProgress and MPResult
    // are called meanwhile from other threads.
    const HRESULT r = m_services->MPTotalRecall(upload, this, 0);
    m_syncing = false;
    OLEString text = nullptr;
    m_services->MPFormatNumber(int(r), &text);
    const QString code = fromOle(text);
    QString message = QStringLiteral("Synchronisation finished.");
    if (r != S_OK) {
        const QString cause = syncFailureCause(r);
        QString step;
        {
            // Copied under the lock, as the handler's threads write it.
            QMutexLocker lock(&m_stepMutex);
            step = m_lastSyncStep;
        }
        // For code -665 at a step named Scenes, with the number formatted as -665, this gives:
        // Synchronisation ended: the console is busy (code -665), at "Scenes".
        message = cause.isEmpty() ? QStringLiteral("Synchronisation ended with code %1").arg(code)
                                  : QStringLiteral("Synchronisation ended: %1 (code %2)").arg(cause, code);
        if (!step.isEmpty())
            message += QStringLiteral(", at \"%1\"").arg(step);
        message += QLatin1Char('.');
    }
    emit synchronised(int(r), message);
    poll();
}

void HostSession::cancelSynchronisation()
{
    // Called from the GUI thread, while the host thread waits in the host's
    // synchronisation or the editor runs one of its own; with none running
    // the editor has nothing to cancel. The host thread may be setting the
    // services up or releasing them meanwhile (a quit right after start).
    QReadLocker lock(&m_servicesLock);
    if (m_services)
        m_services->MPCancelRecall();
}

HRESULT HostSession::MPProgress(void*, int done, int total, const unsigned short* text)
{
    const QString step = text ? QString::fromUtf16(reinterpret_cast<const char16_t*>(text)) : QString();
    // End texts are still emitted as progress but not remembered, so the last real step stays
    // available for the failure message.
    if (!step.isEmpty() && !isSyncEndText(step)) {
        QMutexLocker lock(&m_stepMutex);
        m_lastSyncStep = step;
    }
    emit progress(done, total, step);
    return S_OK;
}

HRESULT HostSession::MPResult(void*, HRESULT code)
{
    // Both counts are -1 because a result has no position in the run; S_OK passes without a
    // signal.
    if (code != S_OK)
        emit progress(-1, -1, QStringLiteral("Result %1").arg(code));
    return S_OK;
}

void HostSession::notifyPortsChanged()
{
    if (m_host)
        m_host->notifyPortConfigurationChanged();
}

void HostSession::shutdown(const QString& autosaveFile)
{
    // Stopped first, so no timed look reaches the interfaces released below. The timer is null if
    // start did not get that far.
    if (m_poll)
        m_poll->stop();
    // Has to come before the releases, as it needs the persist interface. A failed save does not
    // hold up the shutdown; its message is dropped.
    if (!autosaveFile.isEmpty() && m_persist) {
        QString message;
        writeSession(autosaveFile, &message);
    }
    // The page was given the plug-in object, so it goes before the plug-in does.
    if (m_page) {
        m_page->Deactivate();
        m_page->Release();
        m_page = nullptr;
    }
    {
        // Waits for deliveries already inside the filter; later ones test the pointer under the
        // same lock.
        QWriteLocker lock(&m_filterLock);
        ReleaseInterface(m_filter);
    }
    // Both handlers capture this session, so they are withdrawn while it still exists.
    m_midi->setReceiver(nullptr);
    m_midi->setReconnectHandler(nullptr);
    ReleaseInterface(m_persist);
    {
        // Waits for a cancel that is still inside the services on the GUI thread.
        QWriteLocker lock(&m_servicesLock);
        ReleaseInterface(m_services);
    }
    if (m_plugin) {
        m_plugin->MPDisconnect();
        m_plugin->Release(); // the last reference: the editor tears down on the GUI thread
        m_plugin = nullptr;
    }
    // The output and the host were handed over in MPConnect, so they are kept until the plug-in
    // has disconnected.
    ReleaseInterface(m_output);
    ReleaseInterface(m_host);
    m_started = false;
    // Emitted last, and also after a failed start: the window quits the application on it.
    emit finished();
}
