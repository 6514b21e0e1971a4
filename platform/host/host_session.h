#pragma once
// The host's session: it loads the editor plug-in from the bundle's lib/
// folder, creates the plug-in object through MacLoaderFactory, connects it to
// the host's MIDI ports, shows its property page in the host window, saves
// and loads the session through IPersistStream, runs synchronisations with a
// progress handler and finally disconnects and releases everything.
//
// Every call into the plug-in is made on the session's own thread (the host
// thread), as a host does; MIDI events are handed to the plug-in's event
// filter on the threads that receive them. Slots are invoked queued from the
// GUI thread; results come back as signals.
//
// A session file holds exactly the host document stream of the plug-in
// (a 4-byte big-endian length, then the plug-in's bytes), at most
// 16 MiB + 4 bytes.

#include "platform/sdk/host_interfaces.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QReadWriteLock>
#include <QRect>
#include <QString>
#include <QUuid>

#include <atomic>

class HostMidiSystem;
class HostObject;
class HostAsyncOutput;
class QLibrary;
class QTimer;

// The bundle: <root>/bin, <root>/lib, <root>/Resources. The root is
// QARN_BUNDLE_DIR when it names a directory, else the parent of the
// executable's directory.
QString HostBundleRoot();

class HostSession : public QObject, public IMPClientProgressHandler {
    Q_OBJECT
public:
    explicit HostSession(HostMidiSystem* midi, QObject* parent = nullptr);
    ~HostSession() override;

    // The default session file (kept across restarts).
    static QString DefaultSessionFile();

    // After start: the plug-in object (for tests in the same process).
    IMPInitialise* Plugin() const { return m_plugin; }
    HostObject* Host() const { return m_host; }
    bool Started() const { return m_started; }

    // Cancels a running synchronisation, the host's or one the editor runs
    // itself (any thread).
    void cancelSynchronisation();

    // IMPClientProgressHandler (called on the synchronisation's threads)
    HRESULT MPProgress(void* refCon, int progress, int total, const unsigned short* text) override;
    HRESULT MPResult(void* refCon, HRESULT code) override;

public slots:
    // Loads the plug-in, connects it and shows its page in the window with
    // the native handle (0: the page makes its own window). When
    // restoreFile is not empty and exists, the session is loaded from it
    // before the page is shown.
    void start(int windowHandle, const QRect& rect, const QString& restoreFile);
    void resizePage(const QRect& rect);
    void saveSession(const QString& path);
    void loadSession(const QString& path);
    void synchronise(bool upload);
    void notifyPortsChanged();
    // The MIDI ports' state changed (a socket closed or came back): the
    // online state is looked at again at once.
    void notifyMidiStatusChanged();
    // Looks at the editor's unsaved changes now and emits dirtyReported.
    void reportDirty();
    // The same for a quit that asks first: emits dirtyBeforeQuit.
    void reportDirtyBeforeQuit();
    // Saves to autosaveFile (when not empty), then disconnects and releases
    // the plug-in. Emits finished().
    void shutdown(const QString& autosaveFile);

signals:
    void started(bool ok, const QString& message);
    void sessionSaved(bool ok, const QString& message);
    void sessionLoaded(bool ok, const QString& message);
    void onlineChanged(bool online);
    // The online state with its reason and the console port's name
    // ("Online: console on Socket /tmp/q.sock", "Offline: ..."), emitted
    // together with onlineChanged and whenever the text changes.
    void connectionChanged(bool online, const QString& text);
    void progress(int done, int total, const QString& text);
    void synchronised(int code, const QString& message);
    void dirtyChanged(bool dirty);
    // The answer to reportDirty (false without an editor).
    void dirtyReported(bool dirty);
    // The answer to reportDirtyBeforeQuit (false without an editor).
    void dirtyBeforeQuit(bool dirty);
    void statusIcons(const QString& offUrl, const QString& onUrl);
    void finished();

private:
    void deliver(uint32_t handle, const QList<QByteArray>& messages);
    // On the socket's thread: the console port came back; the editor is told
    // before the new peer's first message reaches it.
    void portReconnected(const QUuid& port);
    void poll();
    // Whether the editor has unsaved changes now; emits dirtyChanged when
    // that differs from the last look.
    bool lookAtDirty();
    QString connectionText(bool offline, bool speaking, bool* online) const;
    HRESULT writeSession(const QString& path, QString* message);
    HRESULT readSession(const QString& path, QString* message);
    template <class T> T* query(const CFUUIDBytes& iid);

    HostMidiSystem* m_midi;
    QLibrary* m_library = nullptr;
    MacLoaderFactoryFunction m_factory = nullptr;
    IMPInitialise* m_plugin = nullptr;
    IPropertyPage* m_page = nullptr;
    IPersistStream* m_persist = nullptr;
    // Set and released by the host thread; the GUI thread's cancel of a
    // synchronisation reads it under the lock.
    QReadWriteLock m_servicesLock;
    IMPServices* m_services = nullptr; // written under m_servicesLock
    HostObject* m_host = nullptr;
    HostAsyncOutput* m_output = nullptr;
    QReadWriteLock m_filterLock;
    IMPEventFilter* m_filter = nullptr; // guarded by m_filterLock
    tagMPFILTERCONTEXT m_context {};
    QTimer* m_poll = nullptr;
    bool m_started = false;
    int m_lastOnline = -1;
    QString m_lastConnectionText;
    quint64 m_lastReceived = 0;
    QElapsedTimer m_lastTraffic;
    int m_lastDirty = -1;
    std::atomic<bool> m_syncing {false};
    // The step of the running synchronisation last reported (the step a
    // failed one stopped at); progress comes on the synchronisation's threads.
    QMutex m_stepMutex;
    QString m_lastSyncStep;
};
