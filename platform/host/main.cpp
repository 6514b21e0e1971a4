// qarn-editor: the host program of the qarn console editor.
//
//   qarn-editor [--midi-socket PATH] [--no-restore]
//
// It loads the editor from the bundle, connects it to the MIDI ports (RtMidi
// over ALSA or JACK; offline when there is no MIDI system) and shows it in
// its main window. --midi-socket connects to a Unix-domain socket that
// carries raw MIDI bytes both ways and makes it the editor's console port
// for this run; it reconnects by itself when the other side comes back. The
// last session is restored at start and kept at quit unless --no-restore is
// given, which starts an untitled session.
//
// The options are read before Qt opens the display, so that --help and a
// wrong option need none.

#include "platform/host/host_allocator.h"
#include "platform/host/host_display.h"
#include "platform/host/host_midi.h"
#include "platform/host/host_session.h"
#include "platform/host/host_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

const char kUsage[] = "Usage: qarn-editor [--midi-socket PATH] [--no-restore]\n"
                      "Remote editor for qarn mixing consoles.\n"
                      "\n"
                      "Options:\n"
                      "  --midi-socket PATH  Use the Unix-domain socket at PATH, carrying raw MIDI\n"
                      "                      bytes both ways, as the console port; it reconnects by\n"
                      "                      itself when the other side comes back.\n"
                      "  --no-restore        Start with a new, untitled session instead of the last\n"
                      "                      one, and do not keep it at quit.\n"
                      "  -h, --help          Print this help and exit.\n"
                      "\n"
                      "Qt's own options (-platform NAME, -display NAME, -style NAME, ...) are passed\n"
                      "on to Qt.\n";

// Qt's options that take a value, accepted and left to QApplication.
const char* const kQtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin",     "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "display",  "geometry",           "style",         "stylesheet", "session",         "title"};
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

struct Options {
    QString socket;
    bool noRestore = false;
};

// Reads the options without a QCoreApplication; exits with the usage on
// --help (0) or a wrong argument (2).
Options parseOptions(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
    const QCommandLineOption socket(QStringLiteral("midi-socket"), QString(), QStringLiteral("path"));
    const QCommandLineOption noRestore(QStringLiteral("no-restore"));
    parser.addOptions({help, socket, noRestore});
    for (const char* name : kQtValueOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char* name : kQtFlagOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    QString error;
    if (!parser.parse(args))
        error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        error = QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst());
    if (error.isEmpty() && parser.isSet(help)) {
        std::fputs(kUsage, stdout);
        std::exit(0);
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "qarn-editor: %s\n\n%s", qPrintable(error), kUsage);
        std::exit(2);
    }
    Options o;
    o.socket = parser.value(socket);
    o.noRestore = parser.isSet(noRestore);
    return o;
}
} // namespace

int main(int argc, char** argv)
{
    NS_Host::returnLargeBlocksToTheSystem();
    // SIGINT and SIGTERM quit like the Quit command, also when they come
    // while the editor is still starting: the handlers are in place first,
    // then the two signals are unblocked (bin/qarn-editor, launcher.cpp,
    // holds them while this program's libraries load; a signal held since
    // then arrives now); the window reads the byte once it is there.
    const bool signalPipe = ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) == 0;
    if (signalPipe) {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        sigset_t quitSignals;
        sigemptyset(&quitSignals);
        sigaddset(&quitSignals, SIGINT);
        sigaddset(&quitSignals, SIGTERM);
        ::sigprocmask(SIG_UNBLOCK, &quitSignals, nullptr);
    }
    const Options options = parseOptions(argc, argv);
    NS_Host::sendPixelsOverTheConnection();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("qarn-editor"));
    QApplication::setApplicationName(QStringLiteral("qarn-editor"));
    QApplication::setApplicationDisplayName(QStringLiteral("qarn editor"));

    HostMidiSystem midi;
    midi.startSystem();
    QString socketError;
    if (!options.socket.isEmpty() && !midi.addSocketPort(options.socket, &socketError))
        socketError = QStringLiteral("The MIDI socket %1 could not be reached: %2; the editor keeps trying.")
                          .arg(options.socket, socketError);
    // One line of our own on what was found (the MIDI libraries are kept quiet).
    std::fprintf(stderr, "%s\n", qPrintable(midi.probeSummary()));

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
    QObject::connect(&midi, &HostMidiSystem::statusChanged, session, &HostSession::notifyMidiStatusChanged,
                     Qt::QueuedConnection);
    QObject::connect(&window, &HostMainWindow::rescanRequested, &midi, &HostMidiSystem::rescan);
    window.show();
    if (!socketError.isEmpty()) {
        window.showMessage(socketError);
        // Once the socket is reached the message has had its day.
        QObject::connect(&midi, &HostMidiSystem::statusChanged, &window, [&window, &midi, socketError] {
            if (midi.socketConnected() && window.message() == socketError)
                window.showMessage(QString());
        });
    }

    if (signalPipe) {
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &window);
        QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
            char c;
            [[maybe_unused]] ssize_t n = ::read(g_signalPipe[0], &c, 1);
            window.requestQuit(false);
        });
    }

    const bool restore = !options.noRestore;
    const QString restoreFile = restore ? HostSession::DefaultSessionFile() : QString();
    window.setAutosaveFile(restoreFile); // empty: nothing is kept at quit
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
