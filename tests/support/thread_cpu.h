#pragma once
// Where a benchmark's CPU went: the whole process's CPU time (every thread,
// user and system, from getrusage) and, per thread of the process (from
// /proc/self/task), its name, CPU time and context switches: a thread that
// a benchmark wakes more often than it should shows many switches for
// little time. And the run of a benchmark fed at the console's rate.

#include <QList>
#include <QString>

#include <functional>
#include <map>

namespace NS_ThreadCpu {

// The CPU seconds of the whole process so far.
double processCpuSeconds();

// The machine's load beside a benchmark's figures: the one-minute load
// average (runnable threads of the whole machine) per processor, so that a
// figure taken on a busy machine reads as such (0: quiet, 1: every
// processor busy).
double machineLoadPerCpu();
// The process's resident memory now, in MiB (VmRSS).
double residentMegabytes();
template <class Counters> void addMachineLoad(Counters& counters)
{
    counters["machine_load_per_cpu"] = machineLoadPerCpu();
}

struct TThread {
    QString name;
    double seconds = 0; // on a processor (the scheduler's count, in nanoseconds)
    long long voluntarySwitches = 0, involuntarySwitches = 0;
    long long switches() const { return voluntarySwitches + involuntarySwitches; }
};

// Every thread of the process now (pid 0: this process, else another one
// that the caller may read, such as a program a test started).
QList<TThread> threads(long long pid = 0);
// Every thread of that process summed: its whole CPU time and wake-ups.
TThread processTotal(long long pid);
// What that process takes over the next ms milliseconds (the caller sleeps
// meanwhile): its CPU as a share of one core and its wake-ups a second.
struct TShare {
    double core = 0, wakesPerSecond = 0;
};
TShare processShareOver(long long pid, int ms);
// The threads of this name, summed.
TThread threadsNamed(const QString& name);
// Every thread of the process, summed by name.
std::map<QString, TThread> threadsByName();
// The calling thread alone, read without opening a file (so that taking the
// figures at the edges of a measured time costs the thread next to nothing).
TThread ownThread();

// Prints one line a thread to stdout, each line after prefix.
void printThreads(const char* prefix);

// A run of the GUI thread's event loop for runMs while a feeder thread plays
// the host's event thread, calling feed(tick) every intervalMs (tick 0
// first); count, when given, is read before and after the run (what the
// benchmark counts, such as meter renders).
struct TFedRun {
    double seconds = 0; // wall time
    double cpuSeconds = 0; // of the whole process, every thread
    int feeds = 0;
    int counted = 0;
    double coreShare() const { return seconds > 0 ? cpuSeconds / seconds : 0; }
    double feedsPerSecond() const { return seconds > 0 ? feeds / seconds : 0; }
    double countedPerSecond() const { return seconds > 0 ? counted / seconds : 0; }
};
// The run's figures as a benchmark's counters (benchmark::State::counters):
// feeds and counted (named countedName) per second, the CPU as a share of
// one core in percent and that share as a ratio to the goal share.
template <class Counters>
void addCounters(Counters& counters, const TFedRun& run, const char* countedName, double goalCoreShare)
{
    counters["feeds_per_s"] = run.feedsPerSecond();
    counters[countedName] = run.countedPerSecond();
    counters["cpu_pct_of_core"] = 100.0 * run.coreShare();
    counters["ratio_to_goal"] = run.coreShare() / goalCoreShare;
}
TFedRun runFed(int runMs, int intervalMs, const std::function<void(int tick)>& feed,
               const std::function<int()>& count = {});

} // namespace NS_ThreadCpu
