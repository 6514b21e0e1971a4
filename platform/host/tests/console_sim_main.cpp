// qarn-console-sim: serves the console simulator on a Unix-domain socket, so
// that the editor can be tried against a console:
//
//   qarn-console-sim /tmp/qarn.sock &
//   qarn-editor --midi-socket /tmp/qarn.sock

#include "platform/host/tests/host_sim_server.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SOCKET-PATH\n", argv[0]);
        return 2;
    }
    HostSimulatorServer server(QString::fromLocal8Bit(argv[1]));
    if (!server.listening()) {
        std::fprintf(stderr, "cannot listen on %s: %s\n", argv[1], qPrintable(server.errorString()));
        return 1;
    }
    std::printf("console simulator on %s (Ctrl+C ends it)\n", argv[1]);
    std::fflush(stdout);
    static volatile std::sig_atomic_t stop = 0;
    std::signal(SIGINT, [](int) { stop = 1; });
    std::signal(SIGTERM, [](int) { stop = 1; });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [] {
        if (stop)
            QCoreApplication::quit();
    });
    poll.start(200);
    return app.exec();
}
