// The idle editor as a user runs it: the real qarn-editor program, started
// as a process on the platform of this run (offscreen, or xcb when the
// benchmark runs on an X server), left alone, and measured from outside over
// every thread of its process (/proc/PID/task): its CPU as a share of one
// core (goal: under 0.1 %) and its wake-ups (voluntary and forced context
// switches; goal: under 5 a second), each with its ratio to the goal.
//
// Four cases: online (qarn-console-sim on the editor's socket, sending its
// alive message every second) and offline (the same socket with no console
// behind it: the editor keeps trying it), each with no window open
// (--no-restore) and with Master and CH 1-16 open (the kept session of a run
// that opened them, restored at start).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <memory>

#include "genericeditor/ge_ui_server.h"
#include "platform/host/bench/host_bench_editor.h"
#include "platform/sdk/addon_interface.h"
#include "tests/support/test_child_process.h"
#include "tests/support/thread_cpu.h"

namespace {

constexpr double kIdleCpuGoalPct = 0.1;
constexpr double kIdleWakeGoalPerSecond = 5;
constexpr int kIdleMs = 5000;
constexpr int kStartMs = 30000;
// The start is over once a second passes with less than this share of a core.
constexpr double kSettledShare = 0.01;

const QString kEditorProgram = QStringLiteral(QARN_TEST_BUNDLE_DIR "/bin/qarn-editor");
const QString kSimulatorProgram = QStringLiteral(QARN_CONSOLE_SIM);

// Where the program keeps its last session under a data home.
QString keptSessionFile(const QString& dataHome)
{
    return dataHome + QStringLiteral("/qarn-editor/qarn-editor/last-session.qarnsession");
}

// A session with Master and CH 1-16 open, made by the editor as the host
// runs it in this process; empty on failure.
QString sessionWithWindows(const QString& path)
{
    Editor& e = editor();
    if (!e.error.isEmpty() || !e.session)
        return QString();
    auto* plugin = static_cast<CompIMPInitialise*>(e.session->Plugin());
    int opened = 0;
    for (TAddOnDescriptor* d : plugin->Descriptors()) {
        const unsigned n = d->addOn->GetEditorCount(nullptr);
        for (unsigned k = 1; k <= n; ++k) {
            EditorInfo* info = d->addOn->GetEditorInfo(k, nullptr);
            if (!info)
                continue;
            const QString title = info->title ? *info->title : QString();
            const QUuid id = info->classId.toQUuid();
            d->addOn->FreeEditorInfo(info);
            QWidget* w = nullptr;
            if ((title == QLatin1String("Master") || title == QLatin1String("CH 1-16")) &&
                (plugin->UIServer()->FindEditor(id, int(k), &w) == S_OK ||
                 plugin->UIServer()->OpenEditor(id, int(k), &w, nullptr, 1) == S_OK) &&
                w)
                ++opened;
        }
    }
    if (opened != 2)
        return QString();
    pump([] { return false; }, 500);
    QSignalSpy saved(e.session, &HostSession::sessionSaved);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QMetaObject::invokeMethod(e.session, "saveSession", Qt::QueuedConnection, Q_ARG(QString, path));
    if (!pump([&] { return saved.count() > 0; }, 20000) || !saved.at(0).at(0).toBool())
        return QString();
    return path;
}

void RunProgramIdle(benchmark::State& state)
{
    const bool online = state.range(0) != 0;
    const bool windows = state.range(1) != 0;
    QTemporaryDir home;
    const QString dataHome = home.filePath(QStringLiteral("data"));
    if (windows && sessionWithWindows(keptSessionFile(dataHome)).isEmpty()) {
        state.SkipWithError("no session with Master and CH 1-16 open could be made");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    const QString socket = home.filePath(QStringLiteral("console.sock"));
    QProcess simulator, program;
    for (QProcess* p : {&simulator, &program}) {
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        endWithTheTest(*p);
    }
    if (online) {
        simulator.start(kSimulatorProgram, {socket});
        if (!simulator.waitForReadyRead(20000)) {
            state.SkipWithError("the console simulator did not start");
            return;
        }
    }
    QStringList args {QStringLiteral("--midi-socket"), socket};
    if (!windows)
        args << QStringLiteral("--no-restore");
    program.start(kEditorProgram, args);
    if (!program.waitForStarted(10000)) {
        state.SkipWithError("qarn-editor did not start");
        return;
    }
    if (online) {
        QElapsedTimer t;
        t.start();
        QByteArray said;
        while (!said.contains("client speaks") && t.elapsed() < kStartMs) {
            simulator.waitForReadyRead(100);
            said += simulator.readAll();
        }
        if (!said.contains("client speaks")) {
            state.SkipWithError("the editor did not come online");
            return;
        }
    }
    const qint64 pid = program.processId();
    QElapsedTimer settle;
    settle.start();
    while (NS_ThreadCpu::processShareOver(pid, 1000).core >= kSettledShare && settle.elapsed() < kStartMs) { }
    NS_ThreadCpu::TShare idle;
    for (auto _ : state)
        idle = NS_ThreadCpu::processShareOver(pid, kIdleMs);
    const bool running = program.state() == QProcess::Running;
    stopProcess(program);
    stopProcess(simulator);
    if (!running) {
        state.SkipWithError("qarn-editor ended by itself");
        return;
    }
    state.counters["process_cpu_pct"] = 100 * idle.core;
    state.counters["cpu_goal_ratio"] = 100 * idle.core / kIdleCpuGoalPct;
    state.counters["wakes_per_s"] = idle.wakesPerSecond;
    state.counters["wake_goal_ratio"] = idle.wakesPerSecond / kIdleWakeGoalPerSecond;
    NS_ThreadCpu::addMachineLoad(state.counters);
}

} // namespace

BENCHMARK(RunProgramIdle)
    ->Name("BM_ProgramIdle")
    ->ArgNames({"online", "windows"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
