/*
 * Takes CPU, switch, memory and load figures from /proc and the system's usage calls. threads()
 * reads one snapshot of a process's task directory; the sums by process and by name are built on
 * it, and processShareOver subtracts two such sums. These cover the threads alive at the snapshot,
 * whereas processCpuSeconds, which runFed measures with, also counts threads that have ended.
 */
#include "tests/support/thread_cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace NS_ThreadCpu {

namespace {
// The fields of /proc/<pid>/task/<tid>/stat after the name: utime and stime
// (in clock ticks) are the 14th and 15th of the whole line.
constexpr int kUserTicks = 11, kSystemTicks = 12;

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// The key must start the line, so voluntary_ctxt_switches does not match the
// nonvoluntary_ctxt_switches line. A missing key or an empty status gives 0.
long long statusValue(const QString& status, const QString& key)
{
    for (const QString& line : status.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed().toLongLong();
    return 0;
}
} // namespace

double processCpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double machineLoadPerCpu()
{
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    const long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
    // A load of 2 on 8 processors gives 0.25; when the processor count cannot be read, the load is
    // returned undivided.
    return cpus > 0 ? load / double(cpus) : load;
}

double residentMegabytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The kernel gives the figure in kB: "VmRSS: 20480 kB" yields 20480 / 1024 = 20.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

QList<TThread> threads(long long pid)
{
    QList<TThread> out;
    const double tick = double(sysconf(_SC_CLK_TCK));
    const QString task = pid ? QStringLiteral("/proc/%1/task/").arg(pid) : QStringLiteral("/proc/self/task/");
    for (const QString& tid : QDir(task).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString line = readAll(task + tid + QStringLiteral("/stat"));
        // The name stands in parentheses and may hold spaces and parentheses.
        const int open = int(line.indexOf(QLatin1Char('('))), close = int(line.lastIndexOf(QLatin1Char(')')));
        // A thread that ended after the directory was listed reads as an empty line, with no
        // parenthesis, and is left out.
        if (open < 0 || close < open)
            continue;
        // Skipping the parenthesis and the space makes rest[0] the state, the line's 3rd field, so
        // the 14th field is rest[11].
        const QStringList rest = line.mid(close + 2).split(QLatin1Char(' '));
        if (rest.size() <= kSystemTicks)
            continue;
        TThread t;
        t.name = line.mid(open + 1, close - open - 1);
        // The scheduler's run time when the kernel keeps it, else the ticks.
        const QString sched = readAll(task + tid + QStringLiteral("/schedstat"));
        // The first field of schedstat is in nanoseconds. The fallback adds both tick counts: 150
        // user and 50 system ticks at 100 a second make 2 s.
        t.seconds = sched.isEmpty() ? (rest[kUserTicks].toDouble() + rest[kSystemTicks].toDouble()) / tick
                                    : sched.section(QLatin1Char(' '), 0, 0).toDouble() / 1e9;
        const QString status = readAll(task + tid + QStringLiteral("/status"));
        t.voluntarySwitches = statusValue(status, QStringLiteral("voluntary_ctxt_switches"));
        t.involuntarySwitches = statusValue(status, QStringLiteral("nonvoluntary_ctxt_switches"));
        out.append(t);
    }
    return out;
}

namespace {
void addTo(TThread& sum, const TThread& t)
{
    sum.seconds += t.seconds;
    sum.voluntarySwitches += t.voluntarySwitches;
    sum.involuntarySwitches += t.involuntarySwitches;
}
} // namespace

TThread processTotal(long long pid)
{
    TThread sum;
    for (const TThread& t : threads(pid))
        addTo(sum, t);
    return sum;
}

TShare processShareOver(long long pid, int ms)
{
    const TThread before = processTotal(pid);
    QElapsedTimer clock;
    clock.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    const TThread after = processTotal(pid);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    // Divides by the time measured, not by ms, since the sleep may overrun: 0.25 s of CPU over 0.5
    // s is a share of 0.5.
    return {(after.seconds - before.seconds) / seconds, double(after.switches() - before.switches()) / seconds};
}

TThread threadsNamed(const QString& name)
{
    TThread sum;
    sum.name = name;
    for (const TThread& t : threads())
        if (t.name == name)
            addTo(sum, t);
    return sum;
}

std::map<QString, TThread> threadsByName()
{
    std::map<QString, TThread> sums;
    for (const TThread& t : threads()) {
        // The first thread of a name creates a zeroed entry; later ones of that name add to it.
        TThread& sum = sums[t.name];
        sum.name = t.name;
        addTo(sum, t);
    }
    return sums;
}

TThread ownThread()
{
    TThread t;
    timespec cpu {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    t.seconds = double(cpu.tv_sec) + double(cpu.tv_nsec) / 1e9;
    rusage u {};
    getrusage(RUSAGE_THREAD, &u);
    t.voluntarySwitches = u.ru_nvcsw;
    t.involuntarySwitches = u.ru_nivcsw;
    return t;
}

void printThreads(const char* prefix)
{
    for (const TThread& t : threads())
        std::printf("%s thread %s: %.3f s, %lld voluntary and %lld involuntary context switches\n", prefix,
                    qPrintable(t.name), t.seconds, t.voluntarySwitches, t.involuntarySwitches);
}

// feed runs on the feeder thread while the caller's event loop runs, so it must bear being called
// alongside that loop; count is called on the caller's thread.
TFedRun runFed(int runMs, int intervalMs, const std::function<void(int tick)>& feed, const std::function<int()>& count)
{
    TFedRun run;
    std::atomic<bool> stop {false};
    std::atomic<int> ticks {0};
    const int countBefore = count ? count() : 0;
    std::thread feeder([&] {
        auto next = std::chrono::steady_clock::now();
        while (!stop.load()) {
            feed(ticks.fetch_add(1));
            // The next time is reckoned from the schedule, not from when feed returned, so a slow
            // feed does not lower the rate: at 10 ms, after a feed of 25 ms, the overdue ticks
            // follow without a sleep.
            next += std::chrono::milliseconds(intervalMs);
            std::this_thread::sleep_until(next);
        }
    });
    QElapsedTimer wall;
    const double cpu0 = processCpuSeconds();
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(runMs, &loop, &QEventLoop::quit);
    loop.exec();
    // Read before the feeder is stopped, so that the wait in join() stays out of the CPU and wall
    // figures.
    run.cpuSeconds = processCpuSeconds() - cpu0;
    run.seconds = double(wall.nsecsElapsed()) / 1e9;
    stop = true;
    feeder.join();
    // With the feeder joined no more feeds can come; this delivers the events still posted to this
    // thread, so that what they cause is in the final count.
    QCoreApplication::processEvents();
    run.feeds = ticks.load();
    run.counted = count ? count() - countBefore : 0;
    return run;
}

} // namespace NS_ThreadCpu
