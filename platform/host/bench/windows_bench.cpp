// The editor's windows at scale, as the host program runs the editor (its
// host thread, socket port and event pusher, the console simulator's server
// on its thread, the real model), every figure with its ratio to its goal and
// the machine's load beside it:
// - BM_OpenCloseEveryKind: every window kind of every add-on opened (create,
//   attach, first paint) and closed, one after the other (goal: each under
//   50 ms, all under 2 s).
// - BM_SceneRecallAllOpen: every window open; the console recalls a scene
//   that changes every parameter of its channels (every parameter with a
//   range of every element with more than one channel) and tells the editor
//   so. Time from the last message until the last window repainted (goal:
//   100 ms), the process's CPU per changed parameter with the repaints (goal:
//   under 10 us), the repaints of the busiest window and the most repaints of
//   one window within 50 ms (goal: one), the resident memory (goal: 250 MB).
// - BM_ReceivedBurstAllOpen: 10,000 of those changes at once, likewise.
// - BM_IdleWithoutMeters: the meter windows closed, the others open, the
//   console sending its alive message: the editor's threads' CPU (goal: under
//   0.1 % of a core) and wake-ups (goal: under 5 a second). With argument 1
//   the animated windows (a label playing a movie: the tape deck's reels)
//   are closed as well, which shows the editor's own idle cost.
// A window's repaint is a run of paint events of it or its controls with no
// gap of more than 2 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLibrary>
#include <QMovie>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <map>
#include <vector>

#include "genericeditor/ge_ui_server.h"
#include "platform/host/bench/host_bench_editor.h"
#include "platform/sdk/addon_interface.h"
#include "tests/support/console_simulator.h"
#include "tests/support/thread_cpu.h"
#include "tests/support/window_shot/ws_window_shot.h"

namespace {

constexpr double kShownGoalMs = 100;
constexpr double kCpuPerParamGoalUs = 10;
constexpr double kRepaintsPer50MsGoal = 1;
constexpr double kOpenGoalMs = 50;
constexpr double kOpenAllGoalMs = 2000;
constexpr double kResidentGoalMb = 250;
constexpr double kIdleCpuGoalPct = 0.1;
constexpr double kIdleWakeGoalPerSecond = 5;
constexpr int kBurst = 10000;
constexpr int kIdleMs = 4000;
constexpr int kQuietMs = 300; // no paint for this long: every window is done
constexpr qint64 kRepaintGapNs = 2000000;
constexpr qint64 kSpacingNs = 50000000;
constexpr int kCodecElement = 460;

// The paints of the tracked windows, from the application's event filter.
class PaintLog : public QObject {
public:
    PaintLog()
    {
        m_clock.start();
        qApp->installEventFilter(this);
    }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    qint64 now() const { return m_clock.nsecsElapsed(); }
    // A window the editor closes by itself (a kind that closes its add-on's
    // others) leaves the log with it.
    void track(QWidget* window)
    {
        m_windows[window];
        connect(window, &QObject::destroyed, this, [this, window] { untrack(window); });
    }
    void untrack(QWidget* window) { m_windows.remove(window); }
    bool painted(QWidget* window) const { return !m_windows.value(window).empty(); }
    void clear()
    {
        for (auto& r : m_windows)
            r.clear();
        m_lastNs = 0;
    }
    qint64 lastPaintNs() const { return m_lastNs; }
    // The repaints (their first paints' times) of every tracked window.
    const QHash<QWidget*, std::vector<qint64>>& windows() const { return m_windows; }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || !o->isWidgetType())
            return false;
        for (QWidget* w = static_cast<QWidget*>(o); w; w = w->parentWidget()) {
            auto it = m_windows.find(w);
            if (it == m_windows.end())
                continue;
            const qint64 t = now();
            if (it->empty() || t - m_lastOf[w] > kRepaintGapNs)
                it->push_back(t);
            m_lastOf[w] = t;
            m_lastNs = t;
            break;
        }
        return false;
    }

private:
    QElapsedTimer m_clock;
    QHash<QWidget*, std::vector<qint64>> m_windows;
    QHash<QWidget*, qint64> m_lastOf;
    qint64 m_lastNs = 0;
};

struct Kind {
    QUuid classId;
    int number = 0;
    QString name;
    bool meter = false;
    bool window = true; // false: a command or a menu switch, no window
};

// Every window kind of every add-on the editor loaded.
QList<Kind> everyKind(CompIMPInitialise* plugin)
{
    QList<Kind> kinds;
    for (TAddOnDescriptor* d : plugin->Descriptors()) {
        const unsigned n = CWindowShot::recordCount(d->addOn);
        for (unsigned k = 1; k <= n; ++k) {
            EditorInfo* info = d->addOn->GetEditorInfo(k, nullptr);
            if (!info)
                continue;
            Kind kind;
            kind.classId = info->classId.toQUuid();
            kind.number = int(k);
            kind.name = QStringLiteral("%1/%2 %3")
                            .arg(d->library ? QFileInfo(d->library->fileName()).baseName() : QString())
                            .arg(k)
                            .arg(info->title ? *info->title : QString());
            kind.meter = kind.name.contains(QStringLiteral("meter"), Qt::CaseInsensitive);
            // A command runs its dialog and makes no window.
            kind.window = !(info->flags & kEditorCommand);
            d->addOn->FreeEditorInfo(info);
            // QARN_BENCH_KINDS (a regular expression) keeps the kinds whose
            // names match, to profile a few.
            static const QRegularExpression only(qEnvironmentVariable("QARN_BENCH_KINDS"));
            if (!only.pattern().isEmpty() && !kind.name.contains(only))
                continue;
            kinds << kind;
        }
    }
    return kinds;
}

// Closes whatever modal dialog a window opens on its way (the benchmark
// answers no question).
struct ModalCloser {
    QTimer timer;
    ModalCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        timer.start(20);
    }
};

struct Windows {
    PaintLog paints;
    ModalCloser modal;
    QList<Kind> kinds;
    QList<QPointer<QWidget>> open; // by kind; null: no window
    std::vector<double> openMs;
    std::vector<double> openCpuMs; // of every thread of the process
    double lastOpenCpuMs = -1;
    QString error;

    CUserInterfaceServer* server() { return plugin()->UIServer(); }
    CompIMPInitialise* plugin() { return static_cast<CompIMPInitialise*>(editor().session->Plugin()); }

    // Opens the kind and waits for its first paint; its time in ms (-1: none).
    // A kind that makes no window (a menu switch such as "Offline Edit") is
    // not opened again, and what it switched is switched back.
    double openKind(int i)
    {
        Kind& k = kinds[i];
        if (!k.window)
            return -1;
        // A window the editor opened by itself (its start) opens afresh.
        QWidget* existing = nullptr;
        if (!open[i] && server()->FindEditor(k.classId, k.number, &existing) == S_OK && existing) {
            server()->CloseEditor(existing);
            pump([] { return false; }, 50);
        }
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = NS_ThreadCpu::processCpuSeconds();
        QWidget* w = nullptr;
        IMemAPI* model = editor().model;
        const quint32 online = model->MAPI_online();
        if (server()->OpenEditor(k.classId, k.number, &w, nullptr, 1) != S_OK || !w) {
            k.window = false;
            if (model->MAPI_online() != online)
                model->MAPI_setOnline(online);
            return -1;
        }
        paints.track(w);
        pump([&] { return paints.painted(w); }, 5000);
        open[i] = w;
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        lastOpenCpuMs = (NS_ThreadCpu::processCpuSeconds() - cpuBefore) * 1e3;
        return ms;
    }
    void closeKind(int i)
    {
        if (QWidget* w = open[i]) {
            paints.untrack(w);
            server()->CloseEditor(w);
        }
        open[i] = nullptr;
        QCoreApplication::processEvents();
    }
    bool ready()
    {
        Editor& e = editor();
        if (!e.error.isEmpty() || !e.session) {
            error = e.error.isEmpty() ? QStringLiteral("no session") : e.error;
            return false;
        }
        if (kinds.isEmpty()) {
            kinds = everyKind(plugin());
            open.resize(kinds.size());
        }
        return !kinds.isEmpty();
    }
    void openAll()
    {
        for (int i = 0; i < kinds.size(); ++i)
            if (!open[i])
                openKind(i);
        pump([] { return false; }, 500);
    }
};

Windows& windows()
{
    editor(); // the application and the editor come first
    static Windows* w = new Windows;
    return *w;
}

// The parameters a scene recall changes: every parameter with a range of
// every element with more than one channel, but the codec's.
struct Change {
    short element, parameter, channel;
    int low, high;
};
std::vector<Change> sceneParameters(IMemAPI* model)
{
    std::vector<Change> all;
    const int elements = model->MAPI_elementCount(nullptr);
    for (short e = 1; e < elements; ++e) {
        const int channels = model->MAPI_channelCount(e, nullptr);
        if (channels < 2 || e == kCodecElement)
            continue;
        for (short p = 0; p < model->MAPI_paramCount(e, nullptr); ++p) {
            for (short c = 0; c < channels; ++c) {
                const int lo = model->MAPI_getMinimum(e, p, c, nullptr);
                const int hi = model->MAPI_getMaximum(e, p, c, nullptr);
                if (hi > lo)
                    all.push_back({e, p, c, lo, hi});
            }
        }
    }
    return all;
}

// The console changes the parameters (to their low or high end by
// generation) and tells the editor in one stream; the figures until every
// window repainted.
void RunChanges(benchmark::State& state, size_t limit)
{
    Windows& w = windows();
    if (!w.ready()) {
        state.SkipWithError(qPrintable(w.error));
        return;
    }
    Editor& e = editor();
    w.openAll();
    std::vector<Change> changes = sceneParameters(e.model);
    if (changes.size() > limit)
        changes.resize(limit);
    ConsoleSimulator& sim = e.server->simulator();
    static int generation = 0;
    double shownMs = 0, cpuUsPerParam = 0, wallMs = 0;
    size_t maxRepaints = 0, maxIn50 = 0;
    bool reached = false;
    QString busiest, crowded; // the most repaints; the most within 50 ms
    for (auto _ : state) {
        ++generation;
        QByteArray stream;
        for (const Change& c : changes) {
            const int v = generation % 2 ? c.high : c.low;
            sim.setValue(c.element, c.parameter, c.channel, v, false);
            stream += ConsoleSimulator::paramChange(sim.deviceNumber(), c.element, c.parameter, c.channel, v);
        }
        const Change& last = changes.back();
        const int lastValue = generation % 2 ? last.high : last.low;
        pump([] { return false; }, kQuietMs);
        w.paints.clear();
        const double cpuBefore = NS_ThreadCpu::processCpuSeconds();
        const qint64 start = w.paints.now();
        sim.send(stream);
        const qint64 sent = w.paints.now();
        reached = pump(
            [&] {
                int err = 0;
                return e.model->MAPI_getValue(last.element, last.parameter, last.channel, 0, &err) == lastValue;
            },
            10000);
        // Until no window paints any more.
        pump([&] { return w.paints.now() - std::max(w.paints.lastPaintNs(), sent) > qint64(kQuietMs) * 1000000; },
             60000);
        cpuUsPerParam = (NS_ThreadCpu::processCpuSeconds() - cpuBefore) * 1e6 / changes.size();
        shownMs = double(std::max(w.paints.lastPaintNs(), sent) - sent) / 1e6;
        wallMs = double(w.paints.lastPaintNs() - start) / 1e6;
        maxRepaints = maxIn50 = 0;
        crowded.clear();
        for (auto it = w.paints.windows().cbegin(); it != w.paints.windows().cend(); ++it) {
            const std::vector<qint64>& r = it.value();
            if (r.size() > maxRepaints) {
                maxRepaints = r.size();
                busiest = it.key()->windowTitle();
            }
            for (size_t i = 0, j = 0; i < r.size(); ++i) {
                while (r[i] - r[j] >= kSpacingNs)
                    ++j;
                if (i - j + 1 > maxIn50) {
                    maxIn50 = i - j + 1;
                    crowded = it.key()->windowTitle();
                }
            }
        }
    }
    int openCount = 0;
    for (const auto& p : w.open)
        openCount += p ? 1 : 0;
    state.counters["windows_open"] = openCount;
    state.counters["changes"] = double(changes.size());
    state.counters["last_value_reached"] = reached ? 1 : 0;
    state.counters["shown_ms"] = shownMs;
    state.counters["shown_goal_ratio"] = shownMs / kShownGoalMs;
    state.counters["wall_ms"] = wallMs;
    state.counters["cpu_us_per_param"] = cpuUsPerParam;
    state.counters["cpu_goal_ratio"] = cpuUsPerParam / kCpuPerParamGoalUs;
    state.counters["max_repaints_of_a_window"] = double(maxRepaints);
    state.counters["max_repaints_in_50ms"] = double(maxIn50);
    state.counters["repaint_goal_ratio"] = double(maxIn50) / kRepaintsPer50MsGoal;
    const double rss = NS_ThreadCpu::residentMegabytes();
    state.counters["resident_mb"] = rss;
    state.counters["resident_goal_ratio"] = rss / kResidentGoalMb;
    NS_ThreadCpu::addMachineLoad(state.counters);
    state.SetLabel(("busiest: " + busiest + "; most within 50 ms: " + crowded).toStdString());
}

void BM_OpenCloseEveryKind(benchmark::State& state)
{
    Windows& w = windows();
    if (!w.ready()) {
        state.SkipWithError(qPrintable(w.error));
        return;
    }
    double slowest = 0, total = 0;
    int opened = 0;
    QString slowestName;
    for (auto _ : state) {
        slowest = total = 0;
        opened = 0;
        w.openMs.assign(size_t(w.kinds.size()), -1);
        w.openCpuMs.assign(size_t(w.kinds.size()), -1);
        for (int i = 0; i < w.kinds.size(); ++i) {
            const double ms = w.openKind(i);
            w.openMs[size_t(i)] = ms;
            w.openCpuMs[size_t(i)] = ms < 0 ? -1 : w.lastOpenCpuMs;
            w.closeKind(i);
            if (ms < 0)
                continue;
            ++opened;
            total += ms;
            if (ms > slowest) {
                slowest = ms;
                slowestName = w.kinds[i].name;
            }
        }
    }
    state.counters["kinds"] = w.kinds.size();
    state.counters["opened"] = opened;
    state.counters["slowest_open_ms"] = slowest;
    state.counters["open_goal_ratio"] = slowest / kOpenGoalMs;
    state.counters["all_open_ms"] = total;
    state.counters["all_goal_ratio"] = total / kOpenAllGoalMs;
    NS_ThreadCpu::addMachineLoad(state.counters);
    state.SetLabel(("slowest: " + slowestName).toStdString());
    if (qEnvironmentVariableIsSet("QARN_BENCH_LIST_OPENS")) {
        for (int i = 0; i < w.kinds.size(); ++i)
            std::printf("%8.1f ms  %8.1f ms CPU  %s\n", w.openMs[size_t(i)], w.openCpuMs[size_t(i)],
                        qPrintable(w.kinds[i].name));
    }
}

void BM_SceneRecallAllOpen(benchmark::State& state) { RunChanges(state, size_t(-1)); }
void BM_ReceivedBurstAllOpen(benchmark::State& state) { RunChanges(state, kBurst); }

// The threads of the editor itself (the host program's and the simulator's are the others).
bool editorThread(const QString& name)
{
    return name == QStringLiteral("MemAPITask") || name == QStringLiteral("EventPusher") ||
           name == QStringLiteral("windows_bench");
}

// A window with a label that plays a movie.
bool playsMovie(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->movie() && label->movie()->state() == QMovie::Running)
            return true;
    return false;
}

void BM_IdleWithoutMeters(benchmark::State& state)
{
    Windows& w = windows();
    if (!w.ready()) {
        state.SkipWithError(qPrintable(w.error));
        return;
    }
    w.openAll();
    const bool closeAnimated = state.range(0) != 0;
    int animated = 0;
    for (int i = 0; i < w.kinds.size(); ++i) {
        const bool playing = w.open[i] && playsMovie(w.open[i]);
        animated += playing ? 1 : 0;
        if (w.kinds[i].meter || (closeAnimated && playing))
            w.closeKind(i);
    }
    double seconds = 0, editorNs = 0;
    long long editorWakes = 0;
    // The benchmark's own modal closer wakes the GUI thread every 20 ms: it
    // rests while the editor idles (nothing opens a dialog then).
    w.modal.timer.stop();
    for (auto _ : state) {
        pump([] { return false; }, 1000);
        const auto before = NS_ThreadCpu::threadsByName();
        const NS_ThreadCpu::TThread guiBefore = NS_ThreadCpu::ownThread();
        QElapsedTimer clock;
        clock.start();
        bool done = false;
        QTimer::singleShot(kIdleMs, [&] { done = true; });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const NS_ThreadCpu::TThread guiAfter = NS_ThreadCpu::ownThread();
        seconds = double(clock.nsecsElapsed()) / 1e9;
        const auto after = NS_ThreadCpu::threadsByName();
        editorWakes = guiAfter.switches() - guiBefore.switches();
        editorNs = (guiAfter.seconds - guiBefore.seconds) * 1e9;
        for (const auto& [name, use] : after) {
            if (!editorThread(name) || name == QStringLiteral("windows_bench"))
                continue;
            const auto was = before.find(name);
            const NS_ThreadCpu::TThread zero;
            const NS_ThreadCpu::TThread& b = was == before.end() ? zero : was->second;
            editorWakes += use.switches() - b.switches();
            editorNs += (use.seconds - b.seconds) * 1e9;
        }
    }
    w.modal.timer.start();
    int openCount = 0;
    for (const auto& p : w.open)
        openCount += p ? 1 : 0;
    const double pct = 100.0 * editorNs / (seconds * 1e9);
    state.counters["windows_open"] = openCount;
    state.counters["animated_windows"] = animated;
    state.counters["online"] = (editor().model->MAPI_online() & 3u) == 3u ? 1 : 0;
    state.counters["editor_cpu_pct"] = pct;
    state.counters["cpu_goal_ratio"] = pct / kIdleCpuGoalPct;
    state.counters["editor_wakes_per_s"] = double(editorWakes) / seconds;
    state.counters["wake_goal_ratio"] = double(editorWakes) / seconds / kIdleWakeGoalPerSecond;
    NS_ThreadCpu::addMachineLoad(state.counters);
}

} // namespace

BENCHMARK(BM_OpenCloseEveryKind)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SceneRecallAllOpen)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReceivedBurstAllOpen)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_IdleWithoutMeters)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);
