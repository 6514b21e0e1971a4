#pragma once
// The application server: owns the toolkit application and its GUI thread.
//
// CAppServer_qarn3::Instance() returns the server and counts one use; each call
// is paired with one later release(). When no application object exists yet,
// Instance() creates a QApplication on the calling thread, which then is the
// GUI thread (the caller runs its event loop); normally the host program has
// created the application already and Instance() only adopts it. The
// application is never destroyed by the server.
//
// s_marshallDispatcher exists from the moment the library is loaded, on the
// thread that loaded it (the main thread of the process); Instance() moves it
// to the application's thread when they differ and it can. Events posted to it
// before the event loop runs wait in the queue.
//
// s_lock is an application-wide mutex (never null in this implementation).

#include <QMutex>
#include <QObject>

class QThread;

class CAppServer_qarn3 {
public:
    // Counts one use and makes sure the application exists. Any thread.
    static CAppServer_qarn3* Instance();
    // Ends one use counted by Instance(). Any thread. The server object
    // stays valid (the dispatcher may still hold posted events).
    static void release();
    // Number of Instance() calls not yet released.
    static int useCount();

    // Called on the GUI thread before a lengthy window or document action:
    // shows the busy cursor until the event loop is idle again. Elsewhere
    // it does nothing.
    static void PrepareForBusyAction();
    // True while the busy cursor of PrepareForBusyAction is up.
    static bool busyActionPending();

    // Wakes the GUI thread's event loop (the toolkit call of that name is
    // gone); harmless when it is awake. Any thread.
    static void wakeUpGuiThread();

    // The GUI thread (the application's thread), null without an application.
    static QThread* guiThread();

    static QMutex* s_lock;
    static QObject* s_marshallDispatcher;

private:
    CAppServer_qarn3() = default;
};
