#pragma once
// Programs that a test starts (the editor, the console simulator, a JACK
// server) end with the test: each gets SIGTERM when the test program ends, by
// any means (a failed assertion, a sanitizer's abort, a time-out's kill), and
// a stop sends SIGTERM, then SIGKILL when the program does not end in time.

#include <QProcess>

#include <csignal>
#include <functional>
#include <sys/prctl.h>
#include <unistd.h>

// Call before start(): the child is told when its parent ends. extraSetup
// (may be empty) runs in the child after that, before the program.
inline void endWithTheTest(QProcess& process, std::function<void()> extraSetup = {})
{
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent, extraSetup] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) // the test ended already
            ::_exit(1);
        if (extraSetup)
            extraSetup();
    });
}

// SIGTERM, then SIGKILL after termMs; true when the program had ended or ended in time.
inline bool stopProcess(QProcess& process, int termMs = 20000)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    process.terminate();
    if (process.waitForFinished(termMs))
        return true;
    process.kill();
    process.waitForFinished(5000);
    return false;
}
