// qarn-editor: the host program of the qarn console editor.
//
//   qarn-editor [--midi-socket PATH] [--no-restore]
//
// It loads the editor from the bundle, connects it to the MIDI ports (RtMidi
// over ALSA or JACK; offline when there is no MIDI system) and shows it in
// its main window. --midi-socket connects to a Unix-domain socket that
// carries raw MIDI bytes both ways and makes it the editor's console port
// for this run. The last session is restored at start and kept at quit
// unless --no-restore is given.

#include "platform/host/host_midi.h"
#include "platform/host/host_session.h"
#include "platform/host/host_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &c, 1);
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("qarn-editor"));
    QApplication::setApplicationName(QStringLiteral("qarn-editor"));
    QApplication::setApplicationDisplayName(QStringLiteral("qarn editor"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Remote editor for qarn mixing consoles."));
    parser.addHelpOption();
    QCommandLineOption socketOption(QStringLiteral("midi-socket"),
                                    QStringLiteral("Use the Unix-domain socket at <path> as the console port."),
                                    QStringLiteral("path"));
    QCommandLineOption noRestoreOption(QStringLiteral("no-restore"),
                                       QStringLiteral("Start with a new session; do not keep it at quit."));
    parser.addOption(socketOption);
    parser.addOption(noRestoreOption);
    parser.process(app);

    HostMidiSystem midi;
    midi.startSystem();
    QString socketError;
    if (parser.isSet(socketOption) && !midi.addSocketPort(parser.value(socketOption), &socketError))
        socketError = QStringLiteral("The MIDI socket %1 could not be reached: %2")
                          .arg(parser.value(socketOption), socketError);

    QThread hostThread;
    hostThread.setObjectName(QStringLiteral("host"));
    auto* session = new HostSession(&midi);
    session->moveToThread(&hostThread);
    hostThread.start();

    HostMainWindow window(session);
    window.setMidiStatus(midi.statusText());
    QObject::connect(&midi, &HostMidiSystem::statusChanged, &window, &HostMainWindow::setMidiStatus);
    QObject::connect(&midi, &HostMidiSystem::portsChanged, session, &HostSession::notifyPortsChanged,
                     Qt::QueuedConnection);
    QObject::connect(&window, &HostMainWindow::rescanRequested, &midi, &HostMidiSystem::rescan);
    window.show();
    if (!socketError.isEmpty())
        window.statusBar()->showMessage(socketError);

    // SIGINT and SIGTERM quit like the Quit command.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &window);
        QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
            char c;
            [[maybe_unused]] ssize_t n = ::read(g_signalPipe[0], &c, 1);
            window.requestQuit();
        });
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }

    const bool restore = !parser.isSet(noRestoreOption);
    const QString restoreFile = restore ? HostSession::DefaultSessionFile() : QString();
    window.setAutosaveFile(restoreFile);  // empty: nothing is kept at quit
    const int handle = window.PageHandle();
    const QRect rect = window.PageRect();
    QMetaObject::invokeMethod(session, "start", Qt::QueuedConnection, Q_ARG(int, handle), Q_ARG(QRect, rect),
                              Q_ARG(QString, restoreFile));

    const int code = app.exec();
    hostThread.quit();
    hostThread.wait();
    // No MIDI thread may call into the session once it is gone.
    midi.shutdown();
    delete session;
    return code;
}
