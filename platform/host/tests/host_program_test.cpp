// The two programs as a user starts them: qarn-editor against
// qarn-console-sim on a socket (the editor reconnects when the simulator comes
// back), and the help of both without a display.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "tests/support/qarn_test_app.h"
#include "tests/support/test_child_process.h"
#include "tests/support/thread_cpu.h"

#include <csignal>
#include <functional>
#include <memory>

namespace {

const QString kEditor = QStringLiteral(QARN_TEST_BUNDLE_DIR "/bin/qarn-editor");
const QString kSimulator = QStringLiteral(QARN_CONSOLE_SIM);

// A program that is stopped when the test ends, passed or failed.
class Program {
public:
    Program(const QString& path, const QStringList& args, const QProcessEnvironment& env,
            const QString& workingDir = QString())
    {
        m_process.setProcessEnvironment(env);
        endWithTheTest(m_process);
        if (!workingDir.isEmpty())
            m_process.setWorkingDirectory(workingDir);
        m_process.start(path, args);
        m_process.waitForStarted(5000);
    }
    ~Program() { stop(); }

    QProcess& process() { return m_process; }
    bool running() const { return m_process.state() == QProcess::Running; }

    // Standard output so far (kept across calls).
    QString output()
    {
        m_out += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_out;
    }
    QString errors()
    {
        m_err += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_err;
    }

    // SIGTERM, then SIGKILL when it does not end in time; true when it ended
    // by itself with code 0.
    bool stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
        m_process.terminate();
        if (m_process.waitForFinished(20000)) {
            output();
            errors();
            return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
        }
        m_process.kill();
        m_process.waitForFinished(5000);
        return false;
    }

    // Waits until the program runs as ours (its exec is done) and holds or
    // takes SIGTERM: from then on a quit signal ends it by its Quit command.
    // Before that no program can take a signal, and on a loaded machine the
    // exec can take longer than the milliseconds a test wants to quit after.
    bool waitUntilItTakesQuitSignals(int ms)
    {
        const QString status = QStringLiteral("/proc/%1/status").arg(m_process.processId());
        const QString exe = QStringLiteral("/proc/%1/exe").arg(m_process.processId());
        const quint64 term = quint64(1) << (SIGTERM - 1);
        QElapsedTimer t;
        t.start();
        while (running() && t.elapsed() < ms) {
            if (QFileInfo(QFileInfo(exe).symLinkTarget()).fileName().startsWith(QStringLiteral("qarn-editor"))) {
                QFile file(status);
                if (file.open(QIODevice::ReadOnly)) {
                    quint64 held = 0;
                    for (const QByteArray& line : file.readAll().split('\n'))
                        if (line.startsWith("SigBlk:") || line.startsWith("SigCgt:"))
                            held |= line.mid(7).trimmed().toULongLong(nullptr, 16);
                    if (held & term)
                        return true;
                }
            }
            QThread::usleep(100);
        }
        return false;
    }

    // Waits until the output has count lines equal to line.
    bool waitForLines(const QString& line, int count, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (output().split(QLatin1Char('\n')).count(line) < count) {
            if (t.elapsed() > ms || !running())
                return false;
            m_process.waitForReadyRead(100);
        }
        return true;
    }

private:
    QProcess m_process;
    QString m_out;
    QString m_err;
};

QProcessEnvironment environment(const QTemporaryDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    return env;
}

// No display of any kind, and no platform chosen: a program that opens one fails.
QProcessEnvironment withoutDisplay(const QTemporaryDir& home)
{
    QProcessEnvironment env = environment(home);
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// The window keys ("%1;{class id}") of the sessions kept under the folder,
// sorted: the texts of the window list, read in both alignments of the
// stream's UTF-16 strings.
QStringList keptWindowKeys(const QString& folder)
{
    QStringList keys;
    QDirIterator it(folder, {QStringLiteral("last-session.qarnsession")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        static const QRegularExpression key(QStringLiteral("\\d+;\\{[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\}"));
        for (int shift = 0; shift < 2; ++shift) {
            QStringDecoder utf16(QStringDecoder::Utf16BE);
            const QString text = utf16(bytes.mid(shift));
            for (auto m = key.globalMatch(text); m.hasNext();)
                keys << m.next().captured();
        }
    }
    keys.sort();
    return keys;
}

void removeKeptSessions(const QString& folder)
{
    QDirIterator it(folder, {QStringLiteral("last-session.qarnsession")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::remove(it.next());
}

struct Finished {
    int code = -1;
    QString out, err;
};

Finished runToEnd(const QString& path, const QStringList& args, const QProcessEnvironment& env, const QString& dir)
{
    Program p(path, args, env, dir);
    Finished r;
    if (!p.process().waitForFinished(20000))
        return r;
    r.code = p.process().exitStatus() == QProcess::NormalExit ? p.process().exitCode() : -1;
    r.out = p.output();
    r.err = p.errors();
    return r;
}

} // namespace

// Both programs print their usage and end without a display; a wrong option
// is refused with the usage, and nothing is started (no socket named after
// the option).
TEST(HostPrograms, HelpAndWrongOptionsNeedNoDisplay)
{
    qarnTestApp();
    QTemporaryDir home;
    const QProcessEnvironment env = withoutDisplay(home);
    struct Case {
        QString program;
        QStringList args;
        int code;
        bool usageOnStdout;
    };
    const Case cases[] = {
        {kEditor, {QStringLiteral("--help")}, 0, true},
        {kEditor, {QStringLiteral("-h")}, 0, true},
        {kEditor, {QStringLiteral("--bogus")}, 2, false},
        {kEditor, {QStringLiteral("stray")}, 2, false},
        {kEditor, {QStringLiteral("--midi-socket")}, 2, false},
        {kSimulator, {QStringLiteral("--help")}, 0, true},
        {kSimulator, {QStringLiteral("--bogus")}, 2, false},
        {kSimulator, {}, 2, false},
        {kSimulator, {QStringLiteral("a.sock"), QStringLiteral("b.sock")}, 2, false},
        {kSimulator, {QStringLiteral("--damage-bytes"), QStringLiteral("2"), QStringLiteral("a.sock")}, 2, false},
        {kSimulator, {QStringLiteral("--lose-replies"), QStringLiteral("x"), QStringLiteral("a.sock")}, 2, false},
        {kSimulator, {QStringLiteral("--silence"), QStringLiteral("5"), QStringLiteral("a.sock")}, 2, false},
        {kSimulator, {QStringLiteral("a.sock"), QStringLiteral("--reply-delay")}, 2, false},
    };
    for (const Case& c : cases) {
        const QString what = QFileInfo(c.program).fileName() + QLatin1Char(' ') + c.args.join(QLatin1Char(' '));
        const Finished r = runToEnd(c.program, c.args, env, home.path());
        EXPECT_EQ(r.code, c.code) << qPrintable(what) << ": " << qPrintable(r.err);
        const QString& usage = c.usageOnStdout ? r.out : r.err;
        EXPECT_TRUE(usage.contains(QStringLiteral("Usage: ") + QFileInfo(c.program).fileName()))
            << qPrintable(what) << ": " << qPrintable(usage);
        EXPECT_FALSE(r.err.contains(QStringLiteral("xcb"))) << qPrintable(what) << ": " << qPrintable(r.err);
        // The simulator offers the faults of a bad line.
        if (c.program == kSimulator && c.code == 0) {
            for (const char* option : {"--lose-replies", "--damage-replies", "--lose-requests", "--damage-bytes",
                                       "--seed", "--silence", "--reply-delay"})
                EXPECT_TRUE(usage.contains(QString::fromLatin1(option))) << option;
        }
    }
    EXPECT_EQ(QDir(home.path()).entryList(QDir::System | QDir::Files), QStringList())
        << "a program made a file (a socket?) in its working folder";
}

// The editor starts before the console simulator, reaches it when it comes,
// and reaches it again after the simulator was restarted: after a pause long
// enough for the editor to take the console for offline, and at once (the
// editor still holds the console for online; the port's reconnection makes it
// greet the console as one switched on). At start it says in one line what it
// found, and the MIDI libraries say nothing.
TEST(HostPrograms, EditorReconnectsWhenTheSimulatorComesBack)
{
    qarnTestApp();
    QTemporaryDir home;
    const QString socket = home.filePath(QStringLiteral("console.sock"));
    const QProcessEnvironment env = environment(home);
    Program editor(kEditor, {QStringLiteral("--midi-socket"), socket, QStringLiteral("--no-restore")}, env);
    ASSERT_TRUE(editor.running()) << qPrintable(editor.process().errorString());
    QThread::msleep(1500); // the socket is not there yet
    ASSERT_TRUE(editor.running()) << qPrintable(editor.errors());
    {
        Program simulator(kSimulator, {socket}, env);
        ASSERT_TRUE(simulator.waitForLines(QStringLiteral("client speaks"), 1, 20000))
            << "the editor did not come to the simulator: " << qPrintable(simulator.output());
        EXPECT_TRUE(simulator.stop());
    }
    // Gone long enough for the editor to take the console for offline.
    QThread::msleep(6000);
    {
        Program simulator(kSimulator, {socket}, env);
        ASSERT_TRUE(simulator.waitForLines(QStringLiteral("client speaks"), 1, 20000))
            << "the editor did not come back to the restarted simulator: " << qPrintable(simulator.output());
        EXPECT_TRUE(simulator.stop());
    }
    {
        // This one is on a bad line: it loses one reply in three and damages
        // 1 % of its bytes, and says so when it ends.
        Program simulator(kSimulator,
                          {QStringLiteral("--lose-replies"), QStringLiteral("3"), QStringLiteral("--damage-bytes"),
                           QStringLiteral("0.01"), socket},
                          env);
        ASSERT_TRUE(simulator.waitForLines(QStringLiteral("client connected"), 1, 20000))
            << qPrintable(simulator.output());
        EXPECT_TRUE(simulator.waitForLines(QStringLiteral("client speaks"), 1, 5000))
            << "the editor did not greet the simulator restarted at once: " << qPrintable(simulator.output());
        QThread::msleep(1500); // the console's alive messages and answers go out
        EXPECT_TRUE(editor.stop()) << qPrintable(editor.errors());
        EXPECT_TRUE(simulator.stop());
        EXPECT_TRUE(simulator.output().contains(QStringLiteral("faults: "))) << qPrintable(simulator.output());
    }
    const QStringList lines = editor.errors().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList ours;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("qarn-editor: ")))
            ours << line;
        for (const char* noise : {"ALSA lib", "jack", "Jack", "JACK server", "MidiIn", "MidiOut"})
            EXPECT_FALSE(line.contains(QString::fromLatin1(noise))) << qPrintable(line);
    }
    ASSERT_EQ(ours.size(), 1) << qPrintable(lines.join(QLatin1Char('\n')));
    EXPECT_TRUE(ours[0].contains(QStringLiteral("socket ") + socket)) << qPrintable(ours[0]);
}

// A quit at any moment of the start ends the editor cleanly: SIGTERM at 2 to
// 400 ms after its launcher holds the quit signals, while the editor loads
// its libraries (the first few milliseconds), builds its page, connects and
// restores the last session. The quit signals are not held by the test.
// (Before the launcher's first instruction no program can take a signal; on
// a loaded machine the exec alone can take longer than 2 ms.) The session
// kept at each quit still holds the window list of the session it restored,
// whether the quit came before, during or after its windows were reopened.
TEST(HostPrograms, QuitRightAfterStartEndsCleanly)
{
    qarnTestApp();
    QTemporaryDir home;
    const QProcessEnvironment env = environment(home);
    // A first run keeps a session with its windows (those that open at
    // start), which the others restore. It is quit once its start is over:
    // the editor has taken the quit signals and then goes idle (under a
    // hundredth of a core for half a second), which it does only once its
    // windows are open. A run that was quit before its windows opened all
    // the same (a machine so loaded that the editor starved) kept a session
    // without windows, which the next run would restore as such: it is
    // removed and the first run made again.
    constexpr double kStartedShare = 0.01;
    constexpr int kSettleWindowMs = 500;
    constexpr int kStartMs = 30000;
    QStringList windows;
    for (int run = 1; run <= 3 && windows.isEmpty(); ++run) {
        removeKeptSessions(home.path());
        Program editor(kEditor, {}, env, home.path());
        ASSERT_TRUE(editor.waitUntilItTakesQuitSignals(20000)) << qPrintable(editor.errors());
        const qint64 pid = editor.process().processId();
        QElapsedTimer start;
        start.start();
        while (NS_ThreadCpu::processShareOver(pid, kSettleWindowMs).core >= kStartedShare &&
               start.elapsed() < kStartMs) { }
        ASSERT_TRUE(editor.stop()) << qPrintable(editor.errors());
        windows = keptWindowKeys(home.path());
    }
    ASSERT_FALSE(windows.isEmpty()) << "no run kept a session with windows";
    for (const int ms : {2, 3, 4, 6, 8, 10, 15, 17, 25, 50, 100, 150, 200, 224, 300, 400}) {
        Program editor(kEditor, {}, env, home.path());
        ASSERT_TRUE(editor.running()) << qPrintable(editor.process().errorString());
        ASSERT_TRUE(editor.waitUntilItTakesQuitSignals(20000)) << qPrintable(editor.errors());
        QThread::msleep(ms);
        EXPECT_TRUE(editor.stop()) << "quit " << ms << " ms after start: exit status "
                                   << int(editor.process().exitStatus()) << ", code " << editor.process().exitCode()
                                   << "\n"
                                   << qPrintable(editor.errors());
        EXPECT_EQ(keptWindowKeys(home.path()), windows) << "quit " << ms << " ms after start";
    }
}

// The editor left alone, online with the simulator and no window open,
// sleeps: over 5 s the whole process (every thread) uses well under 5 % of a
// core (a loose bound that a loaded machine meets; an editor that keeps
// rebuilding something in a loop takes the whole core).
TEST(HostPrograms, IdleOnlineEditorSleeps)
{
    constexpr int kMeasureMs = 5000;
    constexpr double kBoundShare = 0.05;
    qarnTestApp();
    QTemporaryDir home;
    const QString socket = home.filePath(QStringLiteral("console.sock"));
    const QProcessEnvironment env = environment(home);
    Program simulator(kSimulator, {socket}, env);
    ASSERT_TRUE(
        simulator.waitForLines(QStringLiteral("console simulator on %1 (Ctrl+C ends it)").arg(socket), 1, 20000))
        << qPrintable(simulator.output());
    Program editor(kEditor, {QStringLiteral("--midi-socket"), socket, QStringLiteral("--no-restore")}, env);
    ASSERT_TRUE(editor.running()) << qPrintable(editor.process().errorString());
    ASSERT_TRUE(simulator.waitForLines(QStringLiteral("client speaks"), 1, 20000))
        << "the editor did not come online: " << qPrintable(simulator.output());
    const qint64 pid = editor.process().processId();
    // Coming online goes on for a moment (the editor's first requests and
    // the console's answers); then nothing happens but the alive messages.
    QElapsedTimer settle;
    settle.start();
    while (NS_ThreadCpu::processShareOver(pid, 1000).core >= kBoundShare && settle.elapsed() < 30000) { }
    const NS_ThreadCpu::TShare idle = NS_ThreadCpu::processShareOver(pid, kMeasureMs);
    ASSERT_TRUE(editor.running()) << qPrintable(editor.errors());
    EXPECT_LT(idle.core, kBoundShare) << "the idle editor used " << 100 * idle.core << " % of a core, "
                                      << idle.wakesPerSecond << " wake-ups a second";
    EXPECT_TRUE(editor.stop()) << qPrintable(editor.errors());
}
