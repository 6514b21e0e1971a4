// qarn-console-sim: serves the console simulator on a Unix-domain socket, so
// that the editor can be tried against a console:
//
//   qarn-console-sim /tmp/qarn.sock &
//   qarn-editor --midi-socket /tmp/qarn.sock
//
// It says on its standard output when a client connects, when the client's
// first message arrives and when the client goes away.

#include "platform/host/tests/host_sim_player.h"
#include "platform/host/tests/host_sim_server.h"
#include "tests/support/console_simulator.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {
const char kUsage[] = "Usage: qarn-console-sim SOCKET-PATH\n"
                      "Serves the console simulator on the Unix-domain socket at SOCKET-PATH (raw\n"
                      "MIDI bytes both ways, one client at a time) until Ctrl+C or SIGTERM.\n"
                      "\n"
                      "Options:\n"
                      "  --play      Play a console: send the levels of the meters the editor asks\n"
                      "              for at the console's rate, and move a fader or switch a channel\n"
                      "              now and then.\n"
                      "  -h, --help  Print this help and exit.\n";

// --play: the simulator plays a console for as long as the program runs.
void startPlaying(ConsoleSimulator& simulator, QObject* owner)
{
    auto* player = new HostSimPlayer(simulator);
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner, [player] { player->tick(); });
    QObject::connect(owner, &QObject::destroyed, [player] { delete player; });
    timer->start(HostSimPlayer::kMeterPeriodMs);
}

int usageError(const char* what, const char* arg)
{
    std::fprintf(stderr, "qarn-console-sim: %s '%s'\n\n%s", what, arg, kUsage);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    // The arguments are read before anything starts.
    const char* path = nullptr;
    bool options = true;
    bool play = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (options && (!std::strcmp(a, "-h") || !std::strcmp(a, "--help") || !std::strcmp(a, "-?"))) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (options && !std::strcmp(a, "--play")) {
            play = true;
            continue;
        }
        if (options && !std::strcmp(a, "--")) {
            options = false; // a path that starts with '-' follows
            continue;
        }
        if (options && a[0] == '-')
            return usageError("unknown option", a);
        if (path)
            return usageError("unexpected argument", a);
        path = a;
    }
    if (!path) {
        std::fprintf(stderr, "qarn-console-sim: no socket path given\n\n%s", kUsage);
        return 2;
    }

    QCoreApplication app(argc, argv);
    HostSimulatorServer server(QString::fromLocal8Bit(path));
    if (!server.listening()) {
        std::fprintf(stderr, "cannot listen on %s: %s\n", path, qPrintable(server.errorString()));
        return 1;
    }
    if (play)
        startPlaying(server.simulator(), &app);
    std::printf("console simulator on %s (Ctrl+C ends it)\n", path);
    std::fflush(stdout);
    static volatile std::sig_atomic_t stop = 0;
    std::signal(SIGINT, [](int) { stop = 1; });
    std::signal(SIGTERM, [](int) { stop = 1; });
    QTimer poll;
    bool connected = false;
    bool spoke = false;
    int receivedBefore = 0; // what the clients before this one sent
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (stop) {
            QCoreApplication::quit();
            return;
        }
        const bool now = server.clientConnected();
        const int received = int(server.simulator().receivedTotal());
        if (now != connected) {
            connected = now;
            spoke = false;
            if (!now)
                receivedBefore = received;
            std::printf(now ? "client connected\n" : "client gone\n");
        }
        if (connected && !spoke && received > receivedBefore) {
            spoke = true;
            std::printf("client speaks\n");
        }
        std::fflush(stdout);
    });
    poll.start(200);
    return app.exec();
}
