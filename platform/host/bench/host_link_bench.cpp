// A full synchronisation as the editor runs it: the host session drives the
// plug-in (its memory interface, synchronisation task, port objects, event
// filter and event pusher) on a host thread of its own; the socket port carries
// the bytes to the console simulator's server on its thread; the simulator
// answers from its full console model.
//
// The bound is what the rules and the console impose on the same run's
// messages: a 30 ms pause for every pacing pause the memory interface made,
// 3 ms before every epilogue value sent, 50 ms after each switch to Fast
// Sync, and the console's own time to answer (the simulator's time on what it
// received; it adds no reply delay here). "ratio" is the synchronisation's
// time over that bound, "goal_ratio" that ratio over its goal of 1.05;
// "pacing_ratio" leaves the console's time out of the bound.
//
// "floor_ratio" is what the same run would take with no work at all on the
// way of a reply, over that bound: every request that waits for its reply
// crosses three threads (the console's, the host's MIDI reader, the event
// pusher, which sends the next request), and the machine's own cost of such
// a round trip is measured before the runs on three bare threads that only
// pass a byte along (a socket pair, then a condition variable), as
// "floor_us" a round trip. A floor_ratio near the goal leaves nothing for
// the work itself.
//
// BM_ReceivedChangeThroughHost: one parameter change from the console, one
// a millisecond, through the whole product: the host's socket reader hands
// it to the event filter, the event pusher feeds it to the model (whose pass
// runs there and posts the delivery), and the GUI thread, asleep in its event
// loop, is woken and alerts the fader's bound observer (and repaints the
// windows of the session that show the fader). "editor_us_per_change" is the
// run time of the editor's side a change over that of the same rounds without
// one, and beside it each thread's share: the host's reader, the event
// pusher, the notification task, the GUI thread (with its repaints) and the
// toolkit's pooled threads (that painting wakes); "latency_us" is the median
// time from the console's send until the observer has the value. "wake_floor_us" beside them: what this
// machine spends on each wake-up of a thread that sleeps (a bare eventfd
// ping between two threads, one a millisecond, both threads' run time); the
// change wakes two of the editor's threads that sleep (the pusher and the GUI
// thread) after the host's reader, which the socket wakes.
//
// BM_IdleOnline / BM_IdleOffline: the editor left alone for a few seconds,
// with the console sending its alive message every second, then with the
// console gone. The editor's own threads (the GUI thread, the notification
// task, the event pusher) are counted by their run time (goal: under 0.05 %
// of a core) and wake-ups (voluntary and forced context switches; goal: at
// most 5 a second); the whole process's CPU (with the host's status poll, its
// socket port and the simulator's server) and the others' wake-ups are shown
// beside them.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRect>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "console/memapi/mem_imemapi.h"
#include "console/model/mem_element_index.h"
#include "genericeditor/ge_plugin.h"
#include "platform/host/host_midi.h"
#include "platform/host/host_session.h"
#include "platform/host/tests/host_sim_server.h"
#include "platform/memapi/mem_proxy.h"
#include "tests/support/console_simulator.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/thread_cpu.h"
#include "platform/host/bench/host_bench_editor.h"

namespace {

constexpr double kPacingPauseMs = 30;
constexpr double kEpiloguePauseMs = 3;
constexpr double kFastSyncSettleMs = 50;
constexpr double kGoalRatio = 1.05;
constexpr int kCodecElement = 460;
constexpr double kIdleCpuGoalPct = 0.05;
constexpr double kIdleWakeGoalPerSecond = 5;
constexpr int kIdleMs = 4000;
constexpr double kReceivedChangeGoalUs = 5;

double processCpuMs() { return NS_ThreadCpu::processCpuSeconds() * 1e3; }

// One round trip over the three hops a reply takes, with no work on them: the
// sender writes a request to a socket pair, the console's thread reads it and
// writes its reply, the reader thread reads that and wakes the sender through
// a condition variable. Microseconds a round trip, the median of five runs.
double threeHopRoundTripUs()
{
    constexpr int kRoundTrips = 5000;
    constexpr int kRuns = 5;
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
            return 0;
        std::mutex mutex;
        std::condition_variable replied;
        bool reply = false;
        std::thread console([&] {
            char b[64];
            for (int i = 0; i < kRoundTrips; ++i)
                if (::read(pair[1], b, sizeof b) <= 0 || ::write(pair[1], b, 18) != 18)
                    return;
        });
        std::thread reader([&] {
            char b[64];
            for (int i = 0; i < kRoundTrips; ++i) {
                if (::read(pair[0], b, sizeof b) <= 0)
                    return;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    reply = true;
                }
                replied.notify_one();
            }
        });
        QElapsedTimer clock;
        clock.start();
        const char request[13] = {};
        for (int i = 0; i < kRoundTrips; ++i) {
            if (::send(pair[0], request, sizeof request, MSG_NOSIGNAL) != qsizetype(sizeof request))
                break;
            std::unique_lock<std::mutex> lock(mutex);
            replied.wait(lock, [&] { return reply; });
            reply = false;
        }
        runs.push_back(double(clock.nsecsElapsed()) / 1e3 / kRoundTrips);
        console.join();
        reader.join();
        ::close(pair[0]);
        ::close(pair[1]);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Messages of a run that wait for a reply (all but parameter changes).
int roundTrips(const QList<ConsoleSimulator::Message>& received)
{
    int n = 0;
    for (const ConsoleSimulator::Message& m : received)
        if (!(m.ours && m.deviceClass == 0x10 && m.subId == 0x01))
            ++n;
    return n;
}

// The pauses and waits the rules impose on what this run said.
double BoundMs(const QList<ConsoleSimulator::Message>& received, int pacingPauses, bool send)
{
    double ms = pacingPauses * kPacingPauseMs;
    for (const ConsoleSimulator::Message& m : received) {
        if (!m.ours || m.deviceClass != 0x10 || m.subId != 0x01 || m.bytes.size() < 18)
            continue;
        const int element = (int(quint8(m.bytes[6])) << 7) | int(quint8(m.bytes[7]));
        const int parameter = (int(quint8(m.bytes[8])) << 7) | int(quint8(m.bytes[9]));
        const bool on = quint8(m.bytes[16]) == 1;
        if (element == kCodecElement) {
            if (parameter == 1 && on)
                ms += kFastSyncSettleMs;
        } else if (send) {
            ms += kEpiloguePauseMs;
        }
    }
    return ms;
}

void RunSync(benchmark::State& state, bool send)
{
    Editor& e = editor();
    if (!e.error.isEmpty() || !e.session) {
        state.SkipWithError(qPrintable(e.error));
        return;
    }
    QSignalSpy synced(e.session, &HostSession::synchronised);
    const double floorUs = threeHopRoundTripUs();
    double totalMs = 0, boundMs = 0, cpuMs = 0, consoleMs = 0, floorMs = 0;
    int messages = 0;
    for (auto _ : state) {
        e.server->simulator().clearReceived();
        const int pausesBefore = e.pellor->pacingPauses();
        const qint64 answeringBefore = e.server->answeringNs();
        const int before = int(synced.size());
        const double cpuBefore = processCpuMs();
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(e.session, "synchronise", Qt::QueuedConnection, Q_ARG(bool, send));
        if (!pump([&] { return synced.size() > before; }, 120000)) {
            state.SkipWithError("the synchronisation did not end");
            return;
        }
        totalMs += double(clock.nsecsElapsed()) / 1e6;
        cpuMs += processCpuMs() - cpuBefore;
        if (synced.at(before).at(0).toInt() != 0) {
            state.SkipWithError(qPrintable(synced.at(before).at(1).toString()));
            return;
        }
        const QList<ConsoleSimulator::Message> received = e.server->simulator().received();
        messages = int(received.size());
        floorMs += roundTrips(received) * floorUs / 1e3;
        boundMs += BoundMs(received, e.pellor->pacingPauses() - pausesBefore, send);
        consoleMs += double(e.server->answeringNs() - answeringBefore) / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["total_ms"] = totalMs / n;
    state.counters["bound_ms"] = (boundMs + consoleMs) / n;
    state.counters["console_ms"] = consoleMs / n;
    state.counters["pacing_ratio"] = boundMs > 0 ? totalMs / boundMs : 0;
    state.counters["cpu_ms"] = cpuMs / n;
    state.counters["messages"] = messages;
    const double ratio = boundMs > 0 ? totalMs / (boundMs + consoleMs) : 0;
    state.counters["ratio"] = ratio;
    state.counters["goal_ratio"] = ratio / kGoalRatio;
    state.counters["floor_us"] = floorUs;
    state.counters["floor_ratio"] = boundMs > 0 ? (boundMs + consoleMs + floorMs) / (boundMs + consoleMs) : 0;
    NS_ThreadCpu::addMachineLoad(state.counters);
}

// The threads of the editor itself (the rest belong to the host program and
// to the simulator's server).
QString guiThreadName() { return QStringLiteral("host_link_bench"); }

bool editorThread(const QString& name)
{
    return name == QStringLiteral("MemAPITask") || name == QStringLiteral("EventPusher") || name == guiThreadName();
}

void RunIdle(benchmark::State& state)
{
    Editor& e = editor();
    std::map<QString, NS_ThreadCpu::TThread> before, after;
    NS_ThreadCpu::TThread guiBefore, guiAfter;
    double cpuMs = 0, seconds = 0;
    for (auto _ : state) {
        pump([] { return false; }, 500); // what the last step left settles
        before = NS_ThreadCpu::threadsByName();
        guiBefore = NS_ThreadCpu::ownThread();
        const double cpuBefore = processCpuMs();
        QElapsedTimer clock;
        clock.start();
        bool done = false;
        QTimer::singleShot(kIdleMs, [&] { done = true; });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        guiAfter = NS_ThreadCpu::ownThread();
        seconds = double(clock.nsecsElapsed()) / 1e9;
        cpuMs = processCpuMs() - cpuBefore;
        after = NS_ThreadCpu::threadsByName();
    }
    // The GUI thread by its own figures; the others by their files.
    long long editorWakes = guiAfter.switches() - guiBefore.switches(), otherWakes = 0;
    double editorNs = (guiAfter.seconds - guiBefore.seconds) * 1e9;
    for (const auto& [name, use] : after) {
        const NS_ThreadCpu::TThread was = before.count(name) ? before[name] : NS_ThreadCpu::TThread {};
        if (name == guiThreadName())
            continue;
        if (editorThread(name)) {
            editorWakes += use.switches() - was.switches();
            editorNs += (use.seconds - was.seconds) * 1e9;
        } else {
            otherWakes += use.switches() - was.switches();
        }
    }
    const double cpuPct = 100.0 * editorNs / (seconds * 1e9);
    state.counters["online"] = (e.model->MAPI_online() & 3u) == 3u ? 1 : 0;
    state.counters["editor_cpu_pct"] = cpuPct;
    state.counters["cpu_goal_ratio"] = cpuPct / kIdleCpuGoalPct;
    state.counters["process_cpu_pct"] = 100.0 * cpuMs / (seconds * 1000.0);
    state.counters["editor_wakes_per_s"] = double(editorWakes) / seconds;
    state.counters["wake_goal_ratio"] = double(editorWakes) / seconds / kIdleWakeGoalPerSecond;
    state.counters["host_and_sim_wakes_per_s"] = double(otherWakes) / seconds;
    NS_ThreadCpu::addMachineLoad(state.counters);
}

// Advances an absolute clock by one millisecond and sleeps until then.
void sleepToNextMs(timespec& next)
{
    next.tv_nsec += 1000000;
    if (next.tv_nsec >= 1000000000) {
        next.tv_nsec -= 1000000000;
        ++next.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
}

// The machine's cost of waking a thread that sleeps: an eventfd written one a
// millisecond, the other thread asleep in poll() reads it. The run time of
// both threads a ping over that of the same loop without pings, in us.
double eventfdWakeUs()
{
    constexpr int kPings = 2000;
    const int fd = ::eventfd(0, 0);
    if (fd < 0)
        return 0;
    auto pingCpuUs = [fd](bool ping) {
        std::thread woken([fd, ping] {
            for (int i = 0; ping && i < kPings; ++i) {
                pollfd p {fd, POLLIN, 0};
                quint64 v = 0;
                if (::poll(&p, 1, 1000) <= 0 || ::read(fd, &v, sizeof v) != sizeof v)
                    return;
            }
        });
        const double before = NS_ThreadCpu::processCpuSeconds();
        timespec next {};
        clock_gettime(CLOCK_MONOTONIC, &next);
        for (int i = 0; i < kPings; ++i) {
            sleepToNextMs(next);
            const quint64 one = 1;
            if (ping && ::write(fd, &one, sizeof one) != sizeof one)
                break;
        }
        woken.join();
        return (NS_ThreadCpu::processCpuSeconds() - before) * 1e6;
    };
    const double without = pingCpuUs(false);
    const double with = pingCpuUs(true);
    ::close(fd);
    return std::max(0.0, with - without) / kPings;
}

class FaderObserver : public QObject, public TMemProxy_qarn3 {
public:
    FaderObserver() { setNamedAddress(QStringLiteral("FEkInputFader/kFader")); }
    void process(const quint8*, int, quint32) override
    {
        if (memAPIReady())
            last = currentValue();
    }
    int last = -1;
};

// The run time of each named thread of the process between two readings, in
// us (a thread that has gone counts 0).
std::map<QString, double> runUs(const std::map<QString, NS_ThreadCpu::TThread>& from,
                                const std::map<QString, NS_ThreadCpu::TThread>& to)
{
    std::map<QString, double> us;
    for (const auto& [name, use] : to) {
        const auto was = from.find(name);
        us[name] = (use.seconds - (was == from.end() ? 0.0 : was->second.seconds)) * 1e6;
    }
    return us;
}

void BM_ReceivedChangeThroughHost(benchmark::State& state)
{
    Editor& e = editor();
    if (!e.error.isEmpty() || !e.session || !e.server) {
        state.SkipWithError(qPrintable(e.error));
        return;
    }
    constexpr short kChannel = 9;
    const int n = int(state.range(0));
    FaderObserver observer;
    e.model->MAPI_connectProxy(&observer, kChannel);
    const QByteArray changes[2] = {ConsoleSimulator::paramChange(0, ElemIdx::kInputFader, 0, kChannel, 300),
                                   ConsoleSimulator::paramChange(0, ElemIdx::kInputFader, 0, kChannel, 301)};
    QTimer guard; // a lost change ends its round's wait
    guard.start(50);
    std::map<QString, double> idle, busy;
    std::vector<double> latencies;
    double asking = 0;
    int lost = 0;
    for (auto _ : state) {
        pump([] { return false; }, 200);
        latencies.clear();
        lost = 0;
        // Rounds without a change: the GUI thread's own tick and events.
        timespec next {};
        clock_gettime(CLOCK_MONOTONIC, &next);
        auto before = NS_ThreadCpu::threadsByName();
        for (int i = 0; i < n; ++i) {
            sleepToNextMs(next);
            QCoreApplication::processEvents();
        }
        idle = runUs(before, NS_ThreadCpu::threadsByName());
        // Rounds with one change each. The GUI thread's cost of asking the
        // console's thread to send it is the benchmark's and is taken off.
        asking = 0;
        clock_gettime(CLOCK_MONOTONIC, &next);
        before = NS_ThreadCpu::threadsByName();
        for (int i = 0; i < n; ++i) {
            sleepToNextMs(next);
            QCoreApplication::processEvents();
            const int v = 300 + i % 2;
            QElapsedTimer clock;
            clock.start();
            const double askBefore = NS_ThreadCpu::ownThread().seconds;
            e.server->simulator().send(changes[i % 2]);
            asking += (NS_ThreadCpu::ownThread().seconds - askBefore) * 1e6;
            while (observer.last != v && clock.elapsed() < 200)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            if (observer.last == v)
                latencies.push_back(double(clock.nsecsElapsed()) / 1e3);
            else
                ++lost;
        }
        busy = runUs(before, NS_ThreadCpu::threadsByName());
    }
    if (lost)
        state.SkipWithError("a change did not reach its observer");
    // A change's share of each thread: its rounds over the rounds without one.
    const auto perChange = [&](const QString& name) {
        const double taken = name == guiThreadName() ? asking : 0;
        return std::max(0.0, busy[name] - taken - idle[name]) / n;
    };
    const double reader = perChange(QStringLiteral("MIDI socket"));
    const double pusher = perChange(QStringLiteral("EventPusher"));
    const double task = perChange(QStringLiteral("MemAPITask"));
    const double gui = perChange(guiThreadName());
    const double pool = perChange(QStringLiteral("Thread (pooled)"));
    const double editorUs = reader + pusher + task + gui + pool;
    std::sort(latencies.begin(), latencies.end());
    state.counters["editor_us_per_change"] = editorUs;
    state.counters["reader_us"] = reader;
    state.counters["pusher_us"] = pusher;
    state.counters["task_us"] = task;
    state.counters["gui_us"] = gui;
    state.counters["toolkit_pool_us"] = pool;
    state.counters["latency_us"] = latencies.empty() ? 0 : latencies[latencies.size() / 2];
    state.counters["wake_floor_us"] = eventfdWakeUs();
    state.counters["goal_ratio"] = editorUs / kReceivedChangeGoalUs;
    NS_ThreadCpu::addMachineLoad(state.counters);
}

void BM_IdleOnline(benchmark::State& state)
{
    Editor& e = editor();
    if (!e.error.isEmpty() || !e.session) {
        state.SkipWithError(qPrintable(e.error));
        return;
    }
    RunIdle(state);
}

void BM_IdleOffline(benchmark::State& state)
{
    Editor& e = editor();
    if (!e.error.isEmpty() || !e.session) {
        state.SkipWithError(qPrintable(e.error));
        return;
    }
    // The console goes away; the editor notices after its five seconds.
    e.server.reset();
    if (!pump([&] { return (e.model->MAPI_online() & 2u) == 0; }, 20000)) {
        state.SkipWithError("the editor did not go offline");
        return;
    }
    RunIdle(state);
}

void BM_SyncConsoleToPc(benchmark::State& state) { RunSync(state, false); }
void BM_SyncPcToConsole(benchmark::State& state) { RunSync(state, true); }

} // namespace

BENCHMARK(BM_SyncConsoleToPc)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SyncPcToConsole)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReceivedChangeThroughHost)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IdleOnline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IdleOffline)->Unit(benchmark::kMillisecond)->Iterations(1);
