#pragma once
// Programs that a test starts (the editor, the console simulator, a JACK
// server) end with the test: each gets SIGTERM when the test program ends, by
// any means (a failed assertion, a sanitizer's abort, a time-out's kill), and
// a stop sends SIGTERM, then SIGKILL when the program does not end in time.
// And the programs a test's process has started and not yet reaped.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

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

// The programs this process started that have not been reaped yet (running,
// or ended and waiting for their status), each as its process id and
// command line: the processes of /proc whose parent is this one.
inline QStringList childPrograms()
{
    QStringList children;
    const QString self = QString::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.front() < QLatin1Char('0') || pid.front() > QLatin1Char('9'))
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 2 || QString::fromLatin1(fields[1]) != self)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        QByteArray command = cmdline.open(QIODevice::ReadOnly) ? cmdline.readAll() : QByteArray();
        command.replace('\0', ' ');
        children << QStringLiteral("%1 %2").arg(pid, QString::fromLocal8Bit(command.trimmed()));
    }
    return children;
}
