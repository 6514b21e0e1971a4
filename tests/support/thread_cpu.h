#pragma once
// Where a benchmark's CPU went: the whole process's CPU time (every thread,
// user and system, from getrusage) and, per thread of the process (from
// /proc/self/task), its name, CPU time and context switches: a thread that
// a benchmark wakes more often than it should shows many switches for
// little time.

#include <QList>
#include <QString>

namespace NS_ThreadCpu {

// The CPU seconds of the whole process so far.
double processCpuSeconds();

struct TThread {
    QString name;
    double seconds = 0; // user and system
    long long voluntarySwitches = 0, involuntarySwitches = 0;
};

// Every thread of the process now.
QList<TThread> threads();

// Prints one line a thread to stdout, each line after prefix.
void printThreads(const char* prefix);

} // namespace NS_ThreadCpu
