#pragma once
// The host program's session as its tests run it: on a host thread of its
// own (HostRun), with the test's thread pumping the events (pump()), and the
// console simulator on a socket that the host's MIDI system reaches
// (SocketConsole).

#include "platform/host/host_midi.h"
#include "platform/host/host_session.h"
#include "platform/host/tests/host_sim_server.h"
#include "platform/host/tests/host_test_spy.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRect>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

inline bool pump(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}

// Settings of the test's own (a configuration folder that goes with the
// test) and the build's bundle, for the host runs of a test.
struct HostTestSettings {
    QTemporaryDir config;
    HostTestSettings()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        if (qEnvironmentVariableIsEmpty("QARN_BUNDLE_DIR"))
            qputenv("QARN_BUNDLE_DIR", QByteArray(QARN_TEST_BUNDLE_DIR));
    }
};

// One session on a host thread of its own, as the program runs it. The
// MIDI system is shut down with it.
struct HostRun {
    HostMidiSystem& midi;
    QThread thread;
    HostSession* session;
    QueuedSpy<bool, QString> started;
    QueuedSpy<> finished;
    explicit HostRun(HostMidiSystem& m)
        : midi(m), session(new HostSession(&m)), started(session, &HostSession::started),
          finished(session, &HostSession::finished)
    {
        session->moveToThread(&thread);
        thread.start();
    }
    ~HostRun()
    {
        // A test that ended early (a failed assertion) still ends the
        // session: the editor's threads stop before the MIDI system and the
        // session go.
        if (finished.isEmpty())
            shutdown();
        thread.quit();
        thread.wait();
        midi.shutdown();
        delete session;
    }
    // Starts in the window with the handle (0: a window of its own); true
    // when the session says it started.
    bool start(int handle, const QRect& rect, const QString& restore = QString())
    {
        QMetaObject::invokeMethod(session, "start", Qt::QueuedConnection, Q_ARG(int, handle), Q_ARG(QRect, rect),
                                  Q_ARG(QString, restore));
        return pump([&] { return started.count() > 0; }, 20000) && started.at(0).at(0).toBool();
    }
    QString message() const
    {
        return started.isEmpty() ? QStringLiteral("not started") : started.at(0).at(1).toString();
    }
    bool shutdown(const QString& kept = QString())
    {
        QMetaObject::invokeMethod(session, "shutdown", Qt::QueuedConnection, Q_ARG(QString, kept));
        return pump([&] { return finished.count() > 0; }, 20000);
    }
};

// The console simulator on a socket of a temporary folder (alive message every
// 200 ms) and the host's MIDI system with that socket as its port. Declared
// before the HostRun of the MIDI system.
struct SocketConsole {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("console.sock"));
    HostSimulatorServer server {path, 200};
    HostMidiSystem midi;
    QString error = server.listening() ? QString() : server.errorString();
    bool connected = server.listening() && midi.addSocketPort(path, &error);
};

// The editor's page in a host window: its frame, the workspace and the
// frame's menus, as a user finds them.
struct PageWindows {
    QMainWindow* frame = nullptr;
    QMdiArea* workspace = nullptr;
    // Waits for the page's frame in the container.
    bool find(QWidget* container)
    {
        if (!pump([&] { return (frame = container->findChild<QMainWindow*>()) != nullptr; }, 20000))
            return false;
        workspace = frame->findChild<QMdiArea*>();
        return workspace != nullptr;
    }
    QList<QMdiSubWindow*> visible() const
    {
        QList<QMdiSubWindow*> shown;
        for (QMdiSubWindow* s : workspace->subWindowList())
            if (s->isVisible())
                shown << s;
        return shown;
    }
    // The titles of the visible windows, sorted.
    QStringList titles() const
    {
        QStringList t;
        for (QMdiSubWindow* s : visible())
            t << s->widget()->windowTitle();
        t.sort();
        return t;
    }
    QMdiSubWindow* window(const QString& title) const
    {
        for (QMdiSubWindow* s : visible())
            if (s->widget()->windowTitle() == title)
                return s;
        return nullptr;
    }
    // The item of the frame's menus at the path ("&Windows", "Master").
    QAction* item(const QStringList& path) const
    {
        QList<QAction*> actions = frame->menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& part : path) {
            found = nullptr;
            for (QAction* a : actions)
                if (a->text() == part || (a->menu() && a->menu()->title() == part))
                    found = a;
            if (!found)
                return nullptr;
            actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
        }
        return found;
    }
    // Closes the window with the Windows menu's Close, as a user does.
    bool close(QMdiSubWindow* window) const
    {
        QPointer<QMdiSubWindow> w(window);
        QAction* closeItem = nullptr;
        if (QAction* menu = item({QStringLiteral("&Windows")}))
            for (QAction* a : menu->menu()->actions())
                if (a->text() == QLatin1String("Close"))
                    closeItem = a;
        if (!w || !closeItem)
            return false;
        workspace->setActiveSubWindow(w);
        emit item({QStringLiteral("&Windows")})->menu()->aboutToShow(); // its items are enabled as it opens
        closeItem->trigger();
        return pump([&] { return !w || !w->isVisible(); }, 15000);
    }
};
