// The editor's windows at scale, as the host program runs the editor (its
// host thread, socket port and event pusher, the console simulator's server
// on its thread, the real model), every figure with its ratio to its goal and
// the machine's load beside it:
// - BM_OpenCloseEveryKind: every window kind of every add-on opened (create,
//   attach, first paint) and closed, one after the other, each on a quiet
//   editor (goal: each under 50 ms, all under 2 s). An editor of an effect
//   model opens for a unit that holds its effect (the benchmark mounts the
//   effect on the unit first, as the console does); the time each kind
//   leaves the editor busy after its close is listed with the opens.
// - BM_SceneRecallAllOpen: every window open (an effect model's editors only
//   for the units that hold the model: one effect a unit), tiled in the
//   workspace so that each shows a part of itself; the console recalls a
//   scene that changes every parameter of its channels (every parameter
//   with a range of every element with more than one channel, but the units'
//   effect type and utility: the scene keeps the effects mounted) to what
//   the console holds after the change (it refuses some values and changes
//   others; an element that stores nothing, such as a meter, is left out)
//   and tells the editor so. Time from the last message until the last
//   window repainted (goal: 100 ms; the model must reach the last changed
//   value or the benchmark fails), the process's CPU per changed parameter
//   with the repaints (goal: under 10 us), the windows that repainted, the
//   repaints of the busiest window and the most repaints of one window
//   within 50 ms (goal: one), the windows still open after the recall, the
//   resident memory (goal: 250 MB).
// - BM_ReceivedBurstAllOpen: 10,000 of those changes at once, likewise.
// - BM_IdleWithoutMeters: the meter windows closed, the others open, the
//   console sending its alive message: the editor's threads' CPU (goal: under
//   0.1 % of a core) and wake-ups (goal: under 5 a second). With argument 1
//   the animated windows (a label playing a movie: the tape deck's reels)
//   are closed as well, which shows the editor's own idle cost.
// A window's repaint is what one update of its top-level window paints of
// it or its controls (the workspace's frame paints all its windows in one
// update, and one of them may be painted in several runs there).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLibrary>
#include <QMdiArea>
#include <QMovie>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "genericeditor/ge_ui_server.h"
#include "platform/memapi/imemapi_xtnd.h"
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
constexpr qint64 kSpacingNs = 50000000;
constexpr int kCodecElement = 460;
constexpr int kEffectUnits = 9;
constexpr int kQuietSliceMs = 50; // the editor is quiet: a slice with little CPU ...
constexpr double kQuietCpuShare = 0.05; // ... of one core
constexpr int kQuietLimitMs = 5000;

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
        if (e->type() == QEvent::UpdateRequest && o->isWidgetType()) {
            ++m_update;
            return false;
        }
        if (e->type() != QEvent::Paint || !o->isWidgetType())
            return false;
        for (QWidget* w = static_cast<QWidget*>(o); w; w = w->parentWidget()) {
            auto it = m_windows.find(w);
            if (it == m_windows.end())
                continue;
            const qint64 t = now();
            quint64& last = m_updateOf[w];
            if (it->empty() || last != m_update)
                it->push_back(t);
            last = m_update;
            m_lastNs = t;
            break;
        }
        return false;
    }

private:
    QElapsedTimer m_clock;
    QHash<QWidget*, std::vector<qint64>> m_windows;
    QHash<QWidget*, quint64> m_updateOf; // the update that painted a window last
    quint64 m_update = 0; // the update requests that reached a window
    qint64 m_lastNs = 0;
};

struct Kind {
    QUuid classId;
    int number = 0;
    QString name;
    bool meter = false;
    bool window = true; // false: a command or a menu switch, no window
    // Known once the kind was opened: an editor of an effect model (its
    // effect's name, as the console's type list has it) and its unit.
    bool probed = false;
    QString effect;
    int unit = -1;
    bool unreachable = false; // the console refuses the effect on the unit
};

// The effect units' type and utility.
struct EffectAddresses {
    short element = -1, type = -1, utility = -1;
};
EffectAddresses effectAddresses(IMemAPI* model)
{
    static TMemNameTableRec_qarn3 table[] = {
        {"kEffect/kEffectType", -1, -1},
        {"kEffect/kEffectUtility", -1, -1},
        {nullptr, -1, -1},
    };
    if (table[0].element == -1)
        model->MAPI_resolveNameTable(table);
    return {table[0].element, table[0].parameter, table[1].parameter};
}

// Runs events until the editor is quiet (its process took less than 5 % of
// a core over 50 ms), so that a measurement is not charged with what came
// before it; the time that took in ms.
double waitQuiet()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < kQuietLimitMs) {
        const double before = NS_ThreadCpu::processCpuSeconds();
        QElapsedTimer slice;
        slice.start();
        pump([] { return false; }, kQuietSliceMs);
        const double share = (NS_ThreadCpu::processCpuSeconds() - before) / (double(slice.nsecsElapsed()) / 1e9);
        if (share < kQuietCpuShare)
            break;
    }
    return std::max(0.0, double(t.elapsed() - kQuietSliceMs));
}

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
    std::vector<double> busyAfterMs; // until the editor is quiet after the close
    double lastOpenCpuMs = -1;
    QString error;

    CUserInterfaceServer* server() { return plugin()->UIServer(); }
    CompIMPInitialise* plugin() { return static_cast<CompIMPInitialise*>(editor().session->Plugin()); }

    // The effect each unit holds for the open windows (empty: none asked for).
    QString unitEffect[kEffectUnits];

    // Opens the kind on a quiet editor and waits for its first paint; its
    // time in ms (-1: none). A kind that makes no window (a menu switch such
    // as "Offline Edit") is not opened again, and what it switched is
    // switched back. An effect model's editor opens for a unit that holds
    // its effect: the first open tells the kind's effect and unit, and
    // unless the unit holds that effect, the window closes, the console
    // mounts the effect on the unit and the window opens again (only when
    // mount is true; otherwise the kind stays closed and -1 is answered).
    double openKind(int i, bool mount = true)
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
        if (!k.probed) {
            waitQuiet();
            const double ms = openNow(i);
            if (ms < 0 || !open[i])
                return ms;
            k.probed = true;
            if (open[i]->inherits("CEffectModelForm_qarn3")) {
                k.effect = open[i]->objectName();
                k.unit = (k.number - 1) % kEffectUnits;
            }
            if (k.effect.isEmpty())
                return ms; // opened as any other window: nothing charged it
            closeKind(i);
        }
        if (!k.effect.isEmpty() && !holdsEffect(k)) {
            if (!mount)
                return -1;
            k.unreachable = !mountEffect(k);
            if (k.unreachable)
                return -1;
        }
        waitQuiet();
        return openNow(i);
    }
    // Whether the kind's unit holds its effect, mounted and in use.
    bool holdsEffect(const Kind& k)
    {
        IMemAPI* model = editor().model;
        const EffectAddresses a = effectAddresses(model);
        IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
        if (!x || a.element < 0)
            return false;
        int err = 0;
        const int type = x->MAPI_lookupEffectType(k.effect.toLatin1().constData(), nullptr, &err);
        return (model->MAPI_getValue(a.element, a.type, short(k.unit), 0, &err) & 0xFF) == type &&
               model->MAPI_getValue(a.element, a.utility, short(k.unit), 0, &err) != 0;
    }
    // The console mounts the kind's effect on its unit and puts it in use;
    // true when the editor's model holds it.
    bool mountEffect(const Kind& k)
    {
        Editor& e = editor();
        const EffectAddresses a = effectAddresses(e.model);
        IMemAPIxtnd* x = e.model->MAPI_xtnd(nullptr);
        if (!x || a.element < 0)
            return false;
        int err = 0;
        const int type = x->MAPI_lookupEffectType(k.effect.toLatin1().constData(), nullptr, &err);
        if (err != 0 || type < 0)
            return false;
        ConsoleSimulator& sim = e.server->simulator();
        sim.setValue(a.element, a.type, k.unit, type);
        if (sim.value(a.element, a.utility, k.unit) == 0)
            sim.setValue(a.element, a.utility, k.unit, 1);
        // A unit that cannot hold the effect: the console refuses it.
        if ((sim.value(a.element, a.type, k.unit) & 0xFF) != type || sim.value(a.element, a.utility, k.unit) == 0)
            return false;
        return pump([&] { return holdsEffect(k); }, 5000);
    }
    double openNow(int i)
    {
        Kind& k = kinds[i];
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
    // Every kind open, but the editors of an effect model that another
    // effect's editor left out: each unit holds the effect of the first
    // such editor asked for it. Then the windows are laid out so that each
    // shows a part of itself (see layOut).
    void openAll()
    {
        for (int i = 0; i < kinds.size(); ++i) {
            if (open[i])
                continue;
            Kind& k = kinds[i];
            if (!k.probed)
                openKind(i, false); // tells the effect; stays open where its unit holds it
            else if (k.effect.isEmpty())
                openKind(i);
            if (k.effect.isEmpty())
                continue;
            QString& held = unitEffect[k.unit];
            if (!held.isEmpty() && held != k.effect) {
                closeKind(i);
                continue;
            }
            if (!open[i])
                openKind(i, true);
            if (open[i])
                held = k.effect;
        }
        layOut();
        waitQuiet();
        shownWindows = 0;
        for (const auto& w : open)
            shownWindows += w && !w->visibleRegion().isEmpty() ? 1 : 0;
    }
    // The workspace's windows, most of them larger than a tile of it, in a
    // grid of as many cells as windows: each window's top left corner in a
    // cell of its own, each window over those before it (the workspace's
    // own tiling leaves windows larger than their tiles outside or under
    // others, where they never paint).
    void layOut()
    {
        QMdiArea* workspace = server()->Workspace();
        QList<QWidget*> frames;
        for (const auto& w : open)
            if (w && w->parentWidget())
                frames << w->parentWidget();
        if (!workspace || frames.isEmpty())
            return;
        const QSize room = workspace->viewport()->size();
        const int columns =
            std::max(1, int(std::ceil(std::sqrt(double(frames.size()) * room.width() / std::max(1, room.height())))));
        const int rows = (int(frames.size()) + columns - 1) / columns;
        const QSize cell(room.width() / columns, room.height() / std::max(1, rows));
        for (int i = 0; i < frames.size(); ++i) {
            frames[i]->move((i % columns) * cell.width(), (i / columns) * cell.height());
            frames[i]->raise();
        }
    }
    int shownWindows = 0; // of the open windows, those that show a part of themselves
    int openCount() const
    {
        return int(std::count_if(open.cbegin(), open.cend(), [](const QPointer<QWidget>& p) { return !p.isNull(); }));
    }
};

Windows& windows()
{
    editor(); // the application and the editor come first
    static Windows* w = new Windows;
    return *w;
}

// The parameters a scene recall changes: every parameter with a range of
// every element with more than one channel, but the codec's and the effect
// units' type and utility (the scene keeps the mounted effects).
struct Change {
    short element, parameter, channel;
    int low, high;
};
std::vector<Change> sceneParameters(IMemAPI* model)
{
    std::vector<Change> all;
    const EffectAddresses effect = effectAddresses(model);
    const int elements = model->MAPI_elementCount(nullptr);
    for (short e = 1; e < elements; ++e) {
        const int channels = model->MAPI_channelCount(e, nullptr);
        if (channels < 2 || e == kCodecElement)
            continue;
        for (short p = 0; p < model->MAPI_paramCount(e, nullptr); ++p) {
            if (e == effect.element && (p == effect.type || p == effect.utility))
                continue;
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
    size_t maxRepaints = 0, maxIn50 = 0, sent = 0;
    int painted = 0, openBefore = 0, openAfter = 0;
    QString busiest, crowded; // the most repaints; the most within 50 ms
    for (auto _ : state) {
        ++generation;
        // The console takes each change as it can (it refuses some values,
        // changes others, and an element that stores nothing, such as a
        // meter, refuses all) and tells the editor what it holds then. The
        // last change to wait for is the last that the editor's model does
        // not hold yet.
        QByteArray stream;
        sent = 0;
        struct Held {
            short element, parameter, channel;
            int value;
        };
        std::optional<Held> last;
        for (const Change& c : changes) {
            if (!sim.setValue(c.element, c.parameter, c.channel, generation % 2 ? c.high : c.low, false))
                continue;
            const int v = sim.value(c.element, c.parameter, c.channel);
            stream += ConsoleSimulator::paramChange(sim.deviceNumber(), c.element, c.parameter, c.channel, v);
            ++sent;
            int err = 0;
            if (e.model->MAPI_getValue(c.element, c.parameter, c.channel, 0, &err) != v)
                last = Held {c.element, c.parameter, c.channel, v};
        }
        if (!last) {
            state.SkipWithError("the scene changes nothing the editor holds");
            return;
        }
        waitQuiet();
        openBefore = w.openCount();
        w.paints.clear();
        const double cpuBefore = NS_ThreadCpu::processCpuSeconds();
        const qint64 start = w.paints.now();
        sim.send(stream);
        const qint64 sentNs = w.paints.now();
        const bool reached = pump(
            [&] {
                int err = 0;
                return e.model->MAPI_getValue(last->element, last->parameter, last->channel, 0, &err) == last->value;
            },
            10000);
        if (!reached) {
            state.SkipWithError(qPrintable(QStringLiteral("the editor never held the last change (%1/%2/%3 = %4)")
                                               .arg(last->element)
                                               .arg(last->parameter)
                                               .arg(last->channel)
                                               .arg(last->value)));
            return;
        }
        // Until no window paints any more.
        pump([&] { return w.paints.now() - std::max(w.paints.lastPaintNs(), sentNs) > qint64(kQuietMs) * 1000000; },
             60000);
        cpuUsPerParam = (NS_ThreadCpu::processCpuSeconds() - cpuBefore) * 1e6 / double(sent);
        shownMs = double(std::max(w.paints.lastPaintNs(), sentNs) - sentNs) / 1e6;
        wallMs = double(std::max(w.paints.lastPaintNs(), sentNs) - start) / 1e6;
        openAfter = w.openCount();
        maxRepaints = maxIn50 = 0;
        painted = 0;
        crowded.clear();
        for (auto it = w.paints.windows().cbegin(); it != w.paints.windows().cend(); ++it) {
            const std::vector<qint64>& r = it.value();
            painted += r.empty() ? 0 : 1;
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
        std::printf("iteration %d: %zu changes, %d windows open before, %d after, %d repainted, shown after %.1f ms "
                    "(%.2f of the goal)\n",
                    generation, sent, openBefore, openAfter, painted, shownMs, shownMs / kShownGoalMs);
    }
    state.counters["windows_open"] = openBefore;
    state.counters["windows_open_after"] = openAfter;
    state.counters["windows_repainted"] = painted;
    state.counters["windows_shown"] = w.shownWindows;
    state.counters["changes"] = double(sent);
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
        w.busyAfterMs.assign(size_t(w.kinds.size()), -1);
        for (int i = 0; i < w.kinds.size(); ++i) {
            const double ms = w.openKind(i);
            w.openMs[size_t(i)] = ms;
            w.openCpuMs[size_t(i)] = ms < 0 ? -1 : w.lastOpenCpuMs;
            w.closeKind(i);
            w.busyAfterMs[size_t(i)] = waitQuiet();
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
    // The editors of an effect model for a unit that cannot hold the model.
    state.counters["unreachable"] =
        int(std::count_if(w.kinds.cbegin(), w.kinds.cend(), [](const Kind& k) { return k.unreachable; }));
    state.counters["opened"] = opened;
    state.counters["slowest_open_ms"] = slowest;
    state.counters["open_goal_ratio"] = slowest / kOpenGoalMs;
    state.counters["all_open_ms"] = total;
    state.counters["all_goal_ratio"] = total / kOpenAllGoalMs;
    NS_ThreadCpu::addMachineLoad(state.counters);
    state.SetLabel(("slowest: " + slowestName).toStdString());
    if (qEnvironmentVariableIsSet("QARN_BENCH_LIST_OPENS")) {
        for (int i = 0; i < w.kinds.size(); ++i)
            std::printf("%8.1f ms  %8.1f ms CPU  %8.1f ms busy after  %s\n", w.openMs[size_t(i)],
                        w.openCpuMs[size_t(i)], w.busyAfterMs[size_t(i)], qPrintable(w.kinds[i].name));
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

// QARN_BENCH_OPENS: every kind opened that many times over (the figures are
// the last round's), to profile the opens.
BENCHMARK(BM_OpenCloseEveryKind)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(std::max(1, qEnvironmentVariableIntValue("QARN_BENCH_OPENS")));
// QARN_BENCH_RECALLS: more recalls than two, to profile them.
BENCHMARK(BM_SceneRecallAllOpen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(std::max(2, qEnvironmentVariableIntValue("QARN_BENCH_RECALLS")));
BENCHMARK(BM_ReceivedBurstAllOpen)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_IdleWithoutMeters)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);
