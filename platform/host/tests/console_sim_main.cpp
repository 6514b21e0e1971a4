// qarn-console-sim: serves the console simulator on a Unix-domain socket, so
// that the editor can be tried against a console:
//
//   qarn-console-sim /tmp/qarn.sock &
//   qarn-editor --midi-socket /tmp/qarn.sock
//
// It says on its standard output when a client connects, when the client's
// first message arrives and when the client goes away. Its options inject the
// faults of a bad line, or make it play a console (see kUsage); at the end it
// says how many faults it made.

#include "platform/host/tests/host_sim_player.h"
#include "platform/host/tests/host_sim_server.h"
#include "tests/support/console_simulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
const char kUsage[] = "Usage: qarn-console-sim [OPTIONS] SOCKET-PATH\n"
                      "Serves the console simulator on the Unix-domain socket at SOCKET-PATH (raw\n"
                      "MIDI bytes both ways, one client at a time) until Ctrl+C or SIGTERM.\n"
                      "\n"
                      "Options (faults of a bad line are each off unless given):\n"
                      "  --play                Play a console: send the levels of the meters the\n"
                      "                        editor asks for at the console's rate, and move a\n"
                      "                        fader or switch a channel now and then.\n"
                      "  --lose-replies N      lose one reply of the console in every N\n"
                      "  --damage-replies N    damage one reply in every N (a data byte becomes a\n"
                      "                        status byte, which cuts the message)\n"
                      "  --lose-requests N     lose one message of the editor in every N\n"
                      "  --damage-bytes RATE   flip one bit of each byte the console says with the\n"
                      "                        probability RATE (0.001: 0.1 % of the bytes)\n"
                      "  --seed N              seed of --damage-bytes (default 1)\n"
                      "  --silence START:SECONDS\n"
                      "                        say nothing (no replies, no alive message) for SECONDS\n"
                      "                        from START seconds after a client connected\n"
                      "  --reply-delay MS      say every reply MS milliseconds late\n"
                      "  -h, --help            Print this help and exit.\n";

// --play: the simulator plays a console for as long as the program runs.
void startPlaying(ConsoleSimulator& simulator, QObject* owner)
{
    // The player is no child of owner, so the handler of owner's destroyed signal deletes it,
    // while the timer goes as owner's child. The player keeps working on the simulator passed in,
    // so the timer may only fire while that simulator exists.
    auto* player = new HostSimPlayer(simulator);
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner, [player] { player->tick(); });
    QObject::connect(owner, &QObject::destroyed, [player] { delete player; });
    timer->start(HostSimPlayer::kMeterPeriodMs);
}

// Returns the exit code of a wrong command line, so that parse() can report and leave in one
// statement.
int usageError(const char* what, const char* arg)
{
    std::fprintf(stderr, "qarn-console-sim: %s '%s'\n\n%s", what, arg, kUsage);
    return 2;
}

// What the command line asked for; the defaults leave everything off. path points into argv and is
// not copied. silenceStart is -1 rather than 0 when no silence is wanted, because 0 is a valid
// start: "0:5" is silent from the moment of connection.
struct Options {
    const char* path = nullptr;
    ConsoleSimulator::LineFaults faults;
    int replyDelayMs = 0;
    double silenceStart = -1;
    double silenceSeconds = 0;
    bool play = false;
};

// Accepts text only if the whole of it is a number from low to high, both included. On failure
// *out keeps its value, so a default set before the call stays.
bool number(const char* text, double low, double high, double* out)
{
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // end == text catches an empty text and *end a rest such as the "x" of "12x". The range is
    // tested in the negated form because strtod also reads "nan", for which each comparison is
    // false.
    if (!end || end == text || *end || !(v >= low && v <= high))
        return false;
    *out = v;
    return true;
}

// Reads a whole number from 0 to 1e9 by way of double: "1e3" gives 1000, while "2.5" is refused
// since int(2.5) is 2. The upper limit is tested first and keeps the conversion to int in range.
bool count(const char* text, int* out)
{
    double v = 0;
    if (!number(text, 0, 1e9, &v) || v != double(int(v)))
        return false;
    *out = int(v);
    return true;
}

// -1: go on; else the exit code.
int parse(int argc, char** argv, Options* o)
{
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (options && (!std::strcmp(a, "-h") || !std::strcmp(a, "--help") || !std::strcmp(a, "-?"))) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Handled ahead of the general option branch, which takes the next argument as a value;
        // --play has none.
        if (options && !std::strcmp(a, "--play")) {
            o->play = true;
            continue;
        }
        if (options && !std::strcmp(a, "--")) {
            options = false; // a path that starts with '-' follows
            continue;
        }
        // The next argument is the value even if it starts with '-': "--seed -1" reads -1 and
        // fails on the range, not as an unknown option.
        if (options && a[0] == '-') {
            const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
            if (!v)
                return usageError("a value is missing after", a);
            bool ok = false;
            double d = 0;
            if (!std::strcmp(a, "--lose-replies")) {
                ok = count(v, &o->faults.loseReplyEvery);
            } else if (!std::strcmp(a, "--damage-replies")) {
                ok = count(v, &o->faults.damageReplyEvery);
            } else if (!std::strcmp(a, "--lose-requests")) {
                ok = count(v, &o->faults.loseRequestEvery);
            } else if (!std::strcmp(a, "--damage-bytes")) {
                ok = number(v, 0, 1, &o->faults.damageByteRate);
            } else if (!std::strcmp(a, "--seed")) {
                // The range test comes first, so the cast only sees what 32 bits can hold;
                // comparing with the cast value then refuses fractions such as 1.5. After a
                // refusal the seed may still be written, but the failed ok ends the parse below.
                ok = number(v, 0, 4294967295.0, &d) && d == double(quint32(d));
                o->faults.seed = quint32(d);
            } else if (!std::strcmp(a, "--reply-delay")) {
                ok = count(v, &o->replyDelayMs);
            } else if (!std::strcmp(a, "--silence")) {
                const char* colon = std::strchr(v, ':');
                // The part before the colon is copied because number() refuses text with anything
                // left over. "10:2.5" gives start 10 and length 2.5, so the silence covers 10 s up
                // to, but not including, 12.5 s.
                ok = colon && number(std::string(v, colon).c_str(), 0, 1e6, &o->silenceStart) &&
                     number(colon + 1, 0, 1e6, &o->silenceSeconds);
            } else {
                return usageError("unknown option", a);
            }
            if (!ok)
                return usageError("a wrong value for", a);
            // Steps over the value; the loop's own ++i then moves to the next argument.
            ++i;
            continue;
        }
        if (o->path)
            return usageError("unexpected argument", a);
        o->path = a;
    }
    if (!o->path) {
        std::fprintf(stderr, "qarn-console-sim: no socket path given\n\n%s", kUsage);
        return 2;
    }
    return -1;
}
} // namespace

int main(int argc, char** argv)
{
    // The arguments are read before anything starts.
    Options o;
    // Help gives 0 and a wrong argument 2, both of which end the program here; only -1 goes on.
    if (const int code = parse(argc, argv, &o); code >= 0)
        return code;
    const char* path = o.path;

    QCoreApplication app(argc, argv);
    HostSimulatorServer server(QString::fromLocal8Bit(path));
    if (!server.listening()) {
        std::fprintf(stderr, "cannot listen on %s: %s\n", path, qPrintable(server.errorString()));
        return 1;
    }
    server.simulator().setLineFaults(o.faults);
    if (o.replyDelayMs > 0)
        server.setReplyDelay(o.replyDelayMs);
    if (o.play)
        startPlaying(server.simulator(), &app);
    std::printf("console simulator on %s (Ctrl+C ends it)\n", path);
    // Output to a pipe or file is buffered in blocks, so without the flush a script waiting for
    // this line would not see it yet.
    std::fflush(stdout);
    // The handlers only set this flag, since Qt must not be called from a signal handler; the poll
    // below turns it into quit() within one period. It is static so that the lambdas without
    // captures can reach it.
    static volatile std::sig_atomic_t stop = 0;
    std::signal(SIGINT, [](int) { stop = 1; });
    std::signal(SIGTERM, [](int) { stop = 1; });
    QTimer poll;
    bool connected = false;
    bool spoke = false;
    int receivedBefore = 0; // what the clients before this one sent
    QElapsedTimer since; // the client's connection
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (stop) {
            QCoreApplication::quit();
            return;
        }
        const bool now = server.clientConnected();
        const int received = int(server.simulator().receivedTotal());
        // A change of connection is handled before the test for the first message, so "client
        // connected" is printed first even when one tick sees both. If the total stands at 40 when
        // a client goes, the next one counts as speaking from 41 on.
        if (now != connected) {
            connected = now;
            spoke = false;
            if (!now)
                receivedBefore = received;
            else
                since.start();
            std::printf(now ? "client connected\n" : "client gone\n");
        }
        if (connected && !spoke && received > receivedBefore) {
            spoke = true;
            std::printf("client speaks\n");
        }
        if (o.silenceStart >= 0) {
            // Without a client the time is -1, below every start that parse() accepts, so the
            // silence is lifted and begins anew with the next connection.
            const double at = connected ? since.elapsed() / 1000.0 : -1;
            server.simulator().setSilent(at >= o.silenceStart && at < o.silenceStart + o.silenceSeconds);
        }
        std::fflush(stdout);
    });
    // A timed silence starts and ends on a tick, so it gets the finer period of 50 ms.
    poll.start(o.silenceStart >= 0 ? 50 : 200);
    const int code = app.exec();
    const ConsoleSimulator::LineFaultCounts n = server.simulator().lineFaultCounts();
    if (n.lostReplies || n.damagedReplies || n.lostRequests || n.damagedBytes)
        std::printf("faults: %d replies lost, %d replies damaged, %d messages of the editor lost, %d bytes damaged\n",
                    n.lostReplies, n.damagedReplies, n.lostRequests, n.damagedBytes);
    return code;
}
