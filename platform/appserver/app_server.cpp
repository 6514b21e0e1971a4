#include "platform/appserver/app_server.h"

#include "platform/appserver/marshall_event.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QAtomicInt>
#include <QCursor>
#include <QEvent>
#include <QThread>
#include <QTimer>

namespace {

// Receives the marshalled calls and runs them on its thread, the GUI thread.
class TMarshallDispatcher : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == TMarshallEvent_qarn3::eventType()) {
            static_cast<TMarshallEvent_qarn3*>(e)->run();
            return true;
        }
        return QObject::event(e);
    }
};

QAtomicInt g_useCount;
QMutex g_instanceMutex;
bool g_busyCursor = false;

// Arguments of an application the server had to create itself; they must
// outlive it.
int g_argc = 1;
char g_arg0[] = "qarn-editor";
char* g_argv[] = {g_arg0, nullptr};

} // namespace

// Both exist from the moment the library is loaded and are never deleted:
// callers post to the dispatcher and lock the mutex at any time, also during
// the process's exit.
QMutex* CAppServer_qarn3::s_lock = new QMutex;
QObject* CAppServer_qarn3::s_marshallDispatcher = new TMarshallDispatcher;

CAppServer_qarn3* CAppServer_qarn3::Instance()
{
    static CAppServer_qarn3 server;
    QMutexLocker lock(&g_instanceMutex);
    if (!QCoreApplication::instance())
        new QApplication(g_argc, g_argv);
    QThread* gui = QCoreApplication::instance()->thread();
    if (s_marshallDispatcher->thread() != gui) {
        // The library was loaded on another thread than the GUI thread.
        if (s_marshallDispatcher->thread() == QThread::currentThread()) {
            s_marshallDispatcher->moveToThread(gui);
        } else {
            // It cannot be pulled over from here: a new one is pushed there
            // (the old one is left, never deleted, as posters may hold it).
            QObject* dispatcher = new TMarshallDispatcher;
            dispatcher->moveToThread(gui);
            s_marshallDispatcher = dispatcher;
        }
    }
    g_useCount.fetchAndAddOrdered(1);
    return &server;
}

void CAppServer_qarn3::release()
{
    // A release without its Instance() is ignored rather than driving the
    // count below zero.
    for (;;) {
        int n = g_useCount.loadAcquire();
        if (n <= 0)
            return;
        if (g_useCount.testAndSetOrdered(n, n - 1))
            return;
    }
}

int CAppServer_qarn3::useCount() { return g_useCount.loadAcquire(); }

QThread* CAppServer_qarn3::guiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app ? app->thread() : nullptr;
}

void CAppServer_qarn3::PrepareForBusyAction()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || QThread::currentThread() != guiThread())
        return;
    if (g_busyCursor)
        return;
    g_busyCursor = true;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // The zero-delay timer fires once the event loop has handled what is
    // pending, that is when the busy action is over.
    QTimer::singleShot(0, qApp, [] {
        if (g_busyCursor) {
            g_busyCursor = false;
            QApplication::restoreOverrideCursor();
        }
    });
}

bool CAppServer_qarn3::busyActionPending() { return g_busyCursor; }

void CAppServer_qarn3::wakeUpGuiThread()
{
    QThread* gui = guiThread();
    if (!gui)
        return;
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(gui))
        d->wakeUp();
}
