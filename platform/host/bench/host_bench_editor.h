#pragma once
// The editor as the host program runs it, for the benchmarks: the host
// session drives the plug-in on a host thread of its own, the socket port
// carries the bytes to the console simulator's server on its thread. Made
// once and kept to the end of the program (editor()).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRect>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

#include "console/memapi/mem_imemapi.h"
#include "genericeditor/ge_plugin.h"
#include "platform/host/host_allocator.h"
#include "platform/host/host_display.h"
#include "platform/host/host_midi.h"
#include "platform/host/host_session.h"
#include "platform/host/tests/host_sim_server.h"
#include "tests/support/document_catcher.h"
#include "tests/support/qarn_test_app.h"

namespace {

constexpr int kSettleMs = 1000;

// Runs the GUI thread's events until done() or the time is up. The thread
// sleeps between events (a timer looks at done() every 10 ms), so that it
// takes no CPU from the threads it waits for.
bool pump(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    QTimer tick;
    tick.start(10);
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The editor on its socket port, connected to the simulator's server.
struct Editor {
    // Help opens the user guide here, not in the desktop's viewer.
    DocumentCatcher documents;
    QTemporaryDir dir, config;
    std::unique_ptr<HostSimulatorServer> server;
    std::unique_ptr<HostMidiSystem> midi;
    QThread thread;
    HostSession* session = nullptr;
    IMemAPI* model = nullptr;
    PellorIMemAPI* pellor = nullptr;
    QString error;

    Editor()
    {
        // As the host program does first.
        NS_Host::returnLargeBlocksToTheSystem();
        NS_Host::sendPixelsOverTheConnection();
        qarnTestApp();
        QStandardPaths::setTestModeEnabled(true);
        if (qEnvironmentVariableIsEmpty("QARN_BUNDLE_DIR"))
            qputenv("QARN_BUNDLE_DIR", QByteArray(QARN_TEST_BUNDLE_DIR));
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        const QString path = dir.filePath(QStringLiteral("console.sock"));
        server = std::make_unique<HostSimulatorServer>(path, 1000);
        midi = std::make_unique<HostMidiSystem>();
        if (!server->listening() || !midi->addSocketPort(path, &error))
            return;
        session = new HostSession(midi.get());
        session->moveToThread(&thread);
        thread.start();
        QSignalSpy started(session, &HostSession::started);
        QMetaObject::invokeMethod(session, "start", Qt::QueuedConnection, Q_ARG(int, 0),
                                  Q_ARG(QRect, QRect(0, 0, 996, 716)), Q_ARG(QString, QString()));
        if (!pump([&] { return started.count() > 0; }, 20000) || !started.at(0).at(0).toBool()) {
            error = QStringLiteral("the session did not start");
            return;
        }
        model = static_cast<CompIMPInitialise*>(session->Plugin())->Model();
        pellor = dynamic_cast<PellorIMemAPI*>(model);
        if (!model || !pellor || !pump([&] { return (model->MAPI_online() & 3u) == 3u; }, 20000))
            error = QStringLiteral("the editor did not go online");
        // Going online goes on for a moment (the console's answers to the
        // editor's first requests reopen its windows for the console's
        // model); a user synchronises after that.
        pump([] { return false; }, kSettleMs);
    }
    ~Editor()
    {
        if (session) {
            QSignalSpy finished(session, &HostSession::finished);
            QMetaObject::invokeMethod(session, "shutdown", Qt::QueuedConnection, Q_ARG(QString, QString()));
            pump([&] { return finished.count() > 0; }, 20000);
        }
        thread.quit();
        thread.wait();
        midi->shutdown();
        delete session;
    }
};

Editor& editor()
{
    static Editor* e = new Editor; // lives to the end of the program
    return *e;
}

} // namespace
