// The idle editor as a user runs it: the real qarn-editor program, started
// as a process on the platform of this run (offscreen, or xcb when the
// benchmark runs on an X server), left alone, and measured from outside over
// every thread of its process (/proc/PID/task): its CPU as a share of one
// core (goal: under 0.1 %) and its wake-ups (voluntary and forced context
// switches; goal: under 5 a second), each with its ratio to the goal.
//
// Online (qarn-console-sim on the editor's socket, sending its alive message
// every second) and offline (the same socket with no console behind it: the
// editor waits for it to come), each with no window open (--no-restore), with
// Master and CH 1-16 open, and with CH 1-16 and CH17-32 open while input 1
// is selected and inputs 1-32 are in one channel group, so that the select
// buttons of 31 channels blink (windows 2). The windows, the group and the
// selection are the kept session of a run that made them, restored at start.
// The blinking case runs the program twice, with the same windows ungrouped
// and grouped: what the blinking adds to the wake-ups is the grouped run's
// figure above the ungrouped one's (goal: under 5 a second).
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

// The windows a case opens, and whether it groups and selects channels.
enum class Windows { None = 0, MasterAndCh1To16 = 1, BlinkingLayers = 2 };
constexpr int kGroupedInputs = 32; // CH 1-16 and CH17-32
constexpr int kGroup = 1;
constexpr int kSelectedInput = 0; // CH 1

QStringList windowTitles(Windows windows)
{
    if (windows == Windows::MasterAndCh1To16)
        return {QStringLiteral("Master"), QStringLiteral("CH 1-16")};
    return {QStringLiteral("CH 1-16"), QStringLiteral("CH17-32")};
}

// The inputs' channel group and the selected channel.
TMemNameTableRec_qarn3* linkTable(IMemAPI* model)
{
    static TMemNameTableRec_qarn3 table[] = {
        {"kGroupID_Input/kGroupID", -1, -1},
        {"kBackupKeySelect/kKeySelectSelCh", -1, -1},
        {nullptr, -1, -1},
    };
    if (table[0].element == -1)
        model->MAPI_resolveNameTable(table);
    return table[0].element >= 0 && table[1].element >= 0 ? table : nullptr;
}

// Inputs 1-32 in one group (or none) and input 1 selected, in the editor
// this process runs; false when the model has no such parameters.
bool groupInputs(IMemAPI* model, bool grouped)
{
    TMemNameTableRec_qarn3* t = linkTable(model);
    if (!t)
        return false;
    for (int ch = 0; ch < kGroupedInputs; ++ch)
        model->MAPI_setValue(t[0].element, t[0].parameter, short(ch), grouped ? kGroup : 0, MAPI_ALL_CLIENTS, 0);
    model->MAPI_setValue(t[1].element, t[1].parameter, 0, kSelectedInput, MAPI_ALL_CLIENTS, 0);
    return true;
}

// A session with the case's windows open (and its channels grouped or not),
// made by the editor as the host runs it in this process; empty on failure.
// The editor's windows and groups are left as the session has them.
QString sessionWithWindows(const QString& path, Windows windows, bool grouped)
{
    Editor& e = editor();
    if (!e.error.isEmpty() || !e.session)
        return QString();
    if (windows == Windows::BlinkingLayers && !groupInputs(e.model, grouped))
        return QString();
    const QStringList titles = windowTitles(windows);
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
            // (A window not open is found as none.)
            QWidget* w = nullptr;
            plugin->UIServer()->FindEditor(id, int(k), &w);
            if (!titles.contains(title)) {
                if (w)
                    plugin->UIServer()->CloseEditor(w);
                continue;
            }
            if (!w && plugin->UIServer()->OpenEditor(id, int(k), &w, nullptr, 1) != S_OK)
                w = nullptr;
            if (w)
                ++opened;
        }
    }
    if (opened != titles.size())
        return QString();
    pump([] { return false; }, 500);
    QSignalSpy saved(e.session, &HostSession::sessionSaved);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QMetaObject::invokeMethod(e.session, "saveSession", Qt::QueuedConnection, Q_ARG(QString, path));
    if (!pump([&] { return saved.count() > 0; }, 20000) || !saved.at(0).at(0).toBool())
        return QString();
    return path;
}

// One run of the program left alone: its share of a core and wake-ups, or
// the reason it could not be measured.
struct Run {
    NS_ThreadCpu::TShare idle;
    QString error;
};

Run runProgram(bool online, Windows windows, bool grouped)
{
    Run run;
    QTemporaryDir home;
    const QString dataHome = home.filePath(QStringLiteral("data"));
    if (windows != Windows::None && sessionWithWindows(keptSessionFile(dataHome), windows, grouped).isEmpty()) {
        run.error = QStringLiteral("no session with %1 open could be made").arg(windowTitles(windows).join(" and "));
        return run;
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
            run.error = QStringLiteral("the console simulator did not start");
            return run;
        }
    }
    QStringList args {QStringLiteral("--midi-socket"), socket};
    if (windows == Windows::None)
        args << QStringLiteral("--no-restore");
    program.start(kEditorProgram, args);
    if (!program.waitForStarted(10000)) {
        run.error = QStringLiteral("qarn-editor did not start");
        return run;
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
            run.error = QStringLiteral("the editor did not come online");
            return run;
        }
    }
    const qint64 pid = program.processId();
    QElapsedTimer settle;
    settle.start();
    while (NS_ThreadCpu::processShareOver(pid, 1000).core >= kSettledShare && settle.elapsed() < kStartMs) { }
    run.idle = NS_ThreadCpu::processShareOver(pid, kIdleMs);
    const bool running = program.state() == QProcess::Running;
    stopProcess(program);
    stopProcess(simulator);
    if (!running)
        run.error = QStringLiteral("qarn-editor ended by itself");
    return run;
}

void RunProgramIdle(benchmark::State& state)
{
    const bool online = state.range(0) != 0;
    const auto windows = Windows(state.range(1));
    const bool blinking = windows == Windows::BlinkingLayers;
    Run ungrouped, run;
    for (auto _ : state) {
        if (blinking)
            ungrouped = runProgram(online, windows, false);
        run = runProgram(online, windows, blinking);
    }
    if (blinking)
        groupInputs(editor().model, false);
    for (const Run* r : {&ungrouped, &run}) {
        if (!r->error.isEmpty()) {
            state.SkipWithError(r->error.toStdString().c_str());
            return;
        }
    }
    state.counters["process_cpu_pct"] = 100 * run.idle.core;
    state.counters["cpu_goal_ratio"] = 100 * run.idle.core / kIdleCpuGoalPct;
    state.counters["wakes_per_s"] = run.idle.wakesPerSecond;
    state.counters["wake_goal_ratio"] = run.idle.wakesPerSecond / kIdleWakeGoalPerSecond;
    if (blinking) {
        // The blinking's own wake-ups: above those of the same windows ungrouped.
        const double above = run.idle.wakesPerSecond - ungrouped.idle.wakesPerSecond;
        state.counters["ungrouped_cpu_pct"] = 100 * ungrouped.idle.core;
        state.counters["ungrouped_wakes_per_s"] = ungrouped.idle.wakesPerSecond;
        state.counters["blink_wakes_per_s"] = above;
        state.counters["blink_wake_goal_ratio"] = above / kIdleWakeGoalPerSecond;
    }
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
    ->Args({0, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
