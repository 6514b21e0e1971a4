// The editor's windows at scale, as the host program runs the editor (its
// host thread, socket port and event pusher, the console simulator's server
// on its thread, the real model), every figure with its ratio to its goal and
// the machine's load beside it. Diagnostics (each iteration's figures, the
// list of opens) go to standard error, so that standard output holds only
// the benchmark's report (valid JSON with --benchmark_format=json).
//
// The windows are laid out in one of two ways:
// - desktop: the editor's frame is a desktop of 2560x1440 pixels (the
//   offscreen platform's screen is made that size); the windows a user keeps
//   in sight (the Master, CH 1-16, CH17-32, the Selected Channel, MIX, the
//   Scene window: as many as fit) are tiled so that each shows whole, every
//   other window open behind them.
// - side_by_side: every window shown whole, side by side, on a frame as large
//   as that takes (larger than the screen; the platform allows it).
//
// A window is shown when its pixels have been flushed to the platform: the
// end of the update of its top-level window that painted it (see
// window_flush_log.h), not the start of a paint event. A recall is shown when
// the last window it changed is; an update that painted only controls that
// repaint by themselves (a blinking button: those the editor paints while it
// idles after the recall) shows nothing of it. After every recall a check
// grabs what each window that shows a part of itself shows of its content
// and compares it with a fresh render of the same rectangle
// (window_pictures.h); any difference is a lost update and fails the
// benchmark (both pictures are kept in the temporary folder for a look).
//
// - BM_OpenCloseEveryKind: every window kind of every add-on opened (create,
//   attach, first picture flushed) and closed, one after the other, each on a
//   quiet editor: the slowest open's wall time (goal: 50 ms), the most CPU of
//   an open over every thread of the process until its first picture was
//   flushed (goal: 50 ms; the images an editor decodes on other threads
//   meanwhile count), all opens (goal: 2 s). An
//   editor of an effect model opens for a unit that holds its effect (the
//   benchmark mounts the effect on the unit first, as the console does); the
//   time each kind leaves the editor busy after its close is listed with the
//   opens (QARN_BENCH_LIST_OPENS).
// - BM_SceneRecall/desktop and /side_by_side: every window open (an effect model's editors
//   only for the units that hold the model: one effect a unit); the console
//   recalls a scene that changes every parameter of its channels (every
//   parameter with a range of every element with more than one channel, but
//   the units' effect type and utility: the scene keeps the effects mounted)
//   to what the console holds after the change (it refuses some values and
//   changes others; an element that stores nothing, such as a meter, is left
//   out) and tells the editor so. Time from the last message until the last
//   changed window was shown (goal: 100 ms on the desktop; side by side the
//   figure is reported against the same 100 ms; the model must reach the
//   last changed value or the benchmark fails), the process's CPU
//   per changed parameter with the repaints (goal: under 10 us), the windows
//   that repainted and those whose pixels changed, the most repaints of one
//   window within 50 ms (goal: one), the windows open before and after (both
//   the kinds open, several kinds sharing one window, and the distinct
//   windows), the resident memory on the desktop (goal: 250 MB). Every
//   iteration's figures are reported (_1, _2) with the worse as the figure;
//   its painting by window and the GUI thread's share of the CPU are listed.
// - BM_SmallRecall/desktop: a recall of 10 changes that the windows in sight
//   show (faders, a channel's on, a gain): shown within 20 ms (its CPU per
//   change is listed without the recall's goal).
// - BM_ReceivedBurst/desktop: 10,000 of the scene's changes at once.
// - BM_IdleWithoutMeters: the meter windows closed, the others open on the
//   desktop, the console sending its alive message: the editor's threads'
//   CPU (goal: under 0.1 % of a core) and wake-ups (goal: under 5 a second).
//   With argument 1 the animated windows (a label playing a movie: the tape
//   deck's reels) are closed as well, which shows the editor's own idle cost.
// A window's repaint is an update of its top-level window that painted it or
// its controls (the workspace's frame paints all its windows in one update).
//
// No kind may start a program: the documents the editor hands to the
// desktop (Help's user guide) are caught and counted, and an open that
// leaves a child process fails the benchmark (the desktop's viewer would lie
// over the windows and outlive the run). On an X display the editor runs
// with the program's setting (its pixels go to the server over the
// connection, host_bench_editor.h).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLibrary>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMovie>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <vector>

#include "genericeditor/ge_ui_server.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/host/bench/host_bench_editor.h"
#include "platform/host/bench/window_flush_log.h"
#include "platform/host/bench/window_layout.h"
#include "platform/host/bench/window_pictures.h"
#include "platform/sdk/addon_interface.h"
#include "tests/support/console_simulator.h"
#include "tests/support/test_child_process.h"
#include "tests/support/thread_cpu.h"
#include "tests/support/window_shot/ws_window_shot.h"

namespace {

constexpr double kShownGoalMs = 100;
constexpr double kSmallShownGoalMs = 20;
constexpr size_t kCpuGoalMinChanges = 1000; // the CPU per parameter's goal applies from here
constexpr double kCpuPerParamGoalUs = 10;
constexpr double kRepaintsPer50MsGoal = 1;
constexpr double kOpenGoalMs = 50;
constexpr double kOpenCpuGoalMs = 50;
constexpr double kOpenAllGoalMs = 2000;
constexpr double kResidentGoalMb = 250;
constexpr double kIdleCpuGoalPct = 0.1;
constexpr double kIdleWakeGoalPerSecond = 5;
constexpr QSize kDesktop(2560, 1440);
constexpr double kSideBySideAspect = 16.0 / 9.0; // of the workspace that holds every window
constexpr int kBurst = 10000;
constexpr int kIdleMs = 4000;
constexpr int kQuietMs = 300; // no window shown for this long: every window is done
constexpr qint64 kSpacingNs = 50000000;
constexpr int kCodecElement = 460;
constexpr int kEffectUnits = 9;
constexpr int kQuietSliceMs = 50; // the editor is quiet: a slice with little CPU ...
constexpr double kQuietCpuShare = 0.05; // ... of one core
constexpr int kQuietLimitMs = 5000;
constexpr int kResizeLimitMs = 5000;
// A window whose picture differs from a fresh render is looked at again after
// each further update of its top-level, as long as one comes within this.
constexpr int kRecheckMs = 300;
constexpr int kRechecks = 10;
constexpr int kPaintListed = 12; // the windows whose painting is listed
// The controls that repaint while the editor idles are learnt over this
// time: two turns of the shared blinking phase (500 ms each) and some.
constexpr int kLearnAnimatedMs = 1200;

enum class Layout { Desktop, SideBySide };
const char* layoutName(Layout l) { return l == Layout::Desktop ? "desktop" : "side_by_side"; }

// The windows a user keeps in sight, by add-on library and kind, in the
// order they are given room on the desktop.
struct InSight {
    const char* library;
    int kind;
};
constexpr InSight kInSight[] = {
    {"libqarn3_master_addon", 1}, // Master
    {"libqarn3_editor_mainLayer_addon", 1}, // CH 1-16
    {"libqarn3_editor_mainLayer_addon", 2}, // CH17-32
    {"libqarn3_selectedChannel_addon", 1}, // Selected Channel
    {"libqarn3_mixer_addon", 1}, // MIX
    {"libqarn3_scene_addon", 1}, // Scene
};

// The small recall: parameters that the windows in sight show.
struct Shown {
    const char* name;
    short channel;
};
constexpr Shown kSmallRecall[] = {
    {"kInputFader/kFader", 0},  {"kInputFader/kFader", 5},  {"kInputFader/kFader", 11},  {"kInputFader/kFader", 17},
    {"kInputFader/kFader", 26}, {"kInputOn/kChannelOn", 2}, {"kInputOn/kChannelOn", 20}, {"kMixFader/kFader", 0},
    {"kInputFader/kFader", 30}, {"kInputHA/kHAGain", 0},
};

// The offscreen platform's screen as the desktop (its own is 800x800): set
// before the application is made. On a display (QT_QPA_PLATFORM=xcb) the
// screen is what it is.
void useDesktopScreen()
{
    if (QCoreApplication::instance())
        return;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return;
    static QTemporaryDir dir; // read when the application is made
    const QString path = dir.filePath(QStringLiteral("screen.json"));
    const QJsonObject screen {{"name", "desktop"},
                              {"x", 0},
                              {"y", 0},
                              {"width", kDesktop.width()},
                              {"height", kDesktop.height()},
                              {"logicalDpi", 96},
                              {"logicalBaseDpi", 96},
                              {"dpr", 1.0}};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(QJsonObject {{"screens", QJsonArray {screen}}}).toJson());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toUtf8());
}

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

// A window that shows a part of itself: the rectangle of its top-level
// window that holds what it shows of its content (all of it, or of a window
// shown in part the largest rectangle of its content in sight; the frame's
// title bar and borders are the toolkit's, drawn by its style), and whether
// all of the window shows.
struct ShownWindow {
    QPointer<QWidget> window;
    QPointer<QWidget> top;
    QRect inTop;
    bool whole = false;
    QString title;
};

struct Windows {
    FlushLog flushes;
    ModalCloser modal;
    QList<Kind> kinds;
    QList<QPointer<QWidget>> open; // by kind; null: no window
    std::vector<double> openMs;
    std::vector<double> openCpuMs; // of every thread of the process
    std::vector<double> busyAfterMs; // until the editor is quiet after the close
    double lastOpenCpuMs = -1;
    // The programs a kind's open started, with the kind: none may be (the
    // desktop's viewer of a document would lie over the windows and outlive
    // the benchmark).
    QStringList startedPrograms;
    QString error;
    std::optional<Layout> layout; // of the open windows
    QList<ShownWindow> shown; // after the layout

    CUserInterfaceServer* server() { return plugin()->UIServer(); }
    CompIMPInitialise* plugin() { return static_cast<CompIMPInitialise*>(editor().session->Plugin()); }
    QMdiArea* workspace() { return server()->Workspace(); }
    QWidget* frame()
    {
        QMdiArea* ws = workspace();
        return ws ? ws->window() : nullptr;
    }

    // The effect each unit holds for the open windows (empty: none asked for).
    QString unitEffect[kEffectUnits];

    // Opens the kind on a quiet editor and waits until its first picture was
    // flushed; its time in ms (-1: none). A kind that makes no window (a menu switch such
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
            noteStartedPrograms(k);
            return -1;
        }
        flushes.track(w);
        pump([&] { return flushes.flushed(w); }, 5000);
        open[i] = w;
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        lastOpenCpuMs = (NS_ThreadCpu::processCpuSeconds() - cpuBefore) * 1e3;
        noteStartedPrograms(k);
        return ms;
    }
    // (Looked for once the open's time is taken.)
    void noteStartedPrograms(const Kind& k)
    {
        for (const QString& program : childPrograms())
            startedPrograms << QStringLiteral("%1 started %2").arg(k.name, program);
    }
    void closeKind(int i)
    {
        if (QWidget* w = open[i]) {
            flushes.untrack(w);
            server()->CloseEditor(w);
        }
        open[i] = nullptr;
        QCoreApplication::processEvents();
    }
    // False, and the benchmark fails, when an open started a program.
    bool startedNone(benchmark::State& state) const
    {
        if (startedPrograms.isEmpty())
            return true;
        state.SkipWithError(qPrintable(startedPrograms.join(QStringLiteral("; "))));
        return false;
    }
    bool ready()
    {
        Editor& e = editor();
        if (!e.error.isEmpty() || !e.session) {
            error = e.error.isEmpty() ? QStringLiteral("no session") : e.error;
            return false;
        }
        if (kinds.isEmpty()) {
            // The windows open on the desktop, as large as it lets them.
            if (!resizeFrame(kDesktop)) {
                error = QStringLiteral("the editor's frame did not take the desktop's size");
                return false;
            }
            kinds = everyKind(plugin());
            open.resize(kinds.size());
        }
        return !kinds.isEmpty();
    }
    // The host resizes the editor's page (its frame) as the host program's
    // window does when a user resizes it.
    bool resizeFrame(const QSize& size)
    {
        QWidget* f = frame();
        if (!f)
            return false;
        QMetaObject::invokeMethod(editor().session, "resizePage", Qt::QueuedConnection,
                                  Q_ARG(QRect, QRect(QPoint(0, 0), size)));
        const bool resized = pump([&] { return f->size() == size; }, kResizeLimitMs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return resized;
    }
    // Every kind open, but the editors of an effect model that another
    // effect's editor left out: each unit holds the effect of the first
    // such editor asked for it. Then the windows are laid out (see layOut).
    bool openAll(Layout l)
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
        if (!layOut(l))
            return false;
        waitQuiet();
        findShown();
        return true;
    }

    // The distinct open windows (several kinds may share one), each once,
    // in the order of their kinds.
    QList<QWidget*> distinctWindows() const
    {
        QList<QWidget*> list;
        for (const auto& w : open)
            if (w && !list.contains(w.data()))
                list << w.data();
        return list;
    }
    int subWindowsOpen() const
    {
        const QList<QWidget*> list = distinctWindows();
        return int(std::count_if(list.cbegin(), list.cend(),
                                 [](QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }));
    }
    int openCount() const
    {
        return int(std::count_if(open.cbegin(), open.cend(), [](const QPointer<QWidget>& p) { return !p.isNull(); }));
    }
    static bool isKind(const Kind& k, const InSight& s)
    {
        return k.name.startsWith(QStringLiteral("%1/%2 ").arg(QLatin1String(s.library)).arg(s.kind));
    }
    // The workspace's windows of the open kinds, the windows in sight first
    // (in the order kInSight gives them); how many are in sight.
    QList<QMdiSubWindow*> frames(qsizetype* inSight) const
    {
        QList<QMdiSubWindow*> all;
        const auto add = [&](const QPointer<QWidget>& w) {
            if (auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; sub && !all.contains(sub))
                all << sub;
        };
        for (const InSight& s : kInSight)
            for (int i = 0; i < kinds.size(); ++i)
                if (isKind(kinds[i], s))
                    add(open[i]);
        *inSight = all.size();
        for (const auto& w : open)
            add(w);
        return all;
    }
    // The places of the windows of the given sizes on the desktop: as many
    // of the first (those in sight) as fit whole, the first first.
    QList<std::optional<QPoint>> desktopPlaces(const QList<QSize>& sizes, qsizetype inSight)
    {
        const QSize room = workspace()->viewport()->size();
        QList<std::optional<QPoint>> at;
        for (qsizetype n = inSight; n > 0; --n) {
            at = packBoxes(sizes.mid(0, n), room.width(), room.height());
            if (std::all_of(at.cbegin(), at.cend(), [](const auto& p) { return p.has_value(); }))
                break;
        }
        at.resize(sizes.size());
        return at;
    }
    // The places of every window side by side, in a workspace of the given
    // aspect as large as that takes; and that size.
    static QList<std::optional<QPoint>> sideBySidePlaces(const QList<QSize>& sizes, QSize* room)
    {
        qint64 area = 0;
        int widest = 0;
        for (const QSize& s : sizes) {
            area += qint64(s.width()) * s.height();
            widest = std::max(widest, s.width());
        }
        const int width = std::max(widest, int(std::ceil(std::sqrt(double(area) * kSideBySideAspect))));
        const QList<std::optional<QPoint>> at = packBoxes(sizes, width);
        *room = QSize();
        for (qsizetype i = 0; i < sizes.size(); ++i)
            *room = room->expandedTo(QSize(at[i]->x() + sizes[i].width(), at[i]->y() + sizes[i].height()));
        return at;
    }
    bool layOut(Layout l)
    {
        qsizetype inSight = 0;
        const QList<QMdiSubWindow*> all = frames(&inSight);
        if (all.isEmpty())
            return false;
        QList<QSize> sizes;
        for (QMdiSubWindow* sub : all)
            sizes << sub->size();
        QList<std::optional<QPoint>> at;
        if (l == Layout::Desktop) {
            if (!resizeFrame(kDesktop))
                return false;
            at = desktopPlaces(sizes, inSight);
            for (qsizetype i = 0; i < inSight; ++i)
                if (!at[i])
                    std::fprintf(stderr, "layout %s: no room for %s (%dx%d)\n", layoutName(l),
                                 qPrintable(all[i]->widget() ? all[i]->widget()->windowTitle() : QString()),
                                 sizes[i].width(), sizes[i].height());
        } else {
            QSize room;
            at = sideBySidePlaces(sizes, &room);
            const QSize decoration = frame()->size() - workspace()->viewport()->size();
            if (!resizeFrame(room + decoration))
                return false;
        }
        // The windows without a place behind, at the workspace's corner; then
        // the placed ones over them.
        for (const bool placed : {false, true})
            for (qsizetype i = 0; i < all.size(); ++i) {
                if (at[i].has_value() != placed)
                    continue;
                all[i]->move(at[i].value_or(QPoint(0, 0)));
                all[i]->raise();
            }
        layout = l;
        return true;
    }
    // The windows that show a part of themselves now.
    void findShown()
    {
        shown.clear();
        QMdiArea* ws = workspace();
        const QHash<QMdiSubWindow*, QRegion> parts = visibleParts(ws);
        for (QWidget* w : distinctWindows()) {
            ShownWindow s;
            s.window = w;
            s.title = w->windowTitle();
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
                const QRect content(sub->mapTo(ws->viewport(), w->pos()), w->size());
                const QRegion part = parts.value(sub);
                const QRegion inSight = part & content;
                if (inSight.isEmpty())
                    continue;
                QRect largest;
                for (const QRect& r : inSight)
                    if (qint64(r.width()) * r.height() > qint64(largest.width()) * largest.height())
                        largest = r;
                s.top = sub->window();
                s.inTop = QRect(ws->viewport()->mapTo(s.top, largest.topLeft()), largest.size());
                s.whole = part == QRegion(sub->geometry());
            } else if (w->isWindow() && w->isVisible()) {
                s.top = w;
                s.inTop = w->rect();
                s.whole = true;
            } else {
                continue;
            }
            shown << s;
        }
    }
    int wholeCount() const
    {
        return int(std::count_if(shown.cbegin(), shown.cend(), [](const ShownWindow& s) { return s.whole; }));
    }
    void printLayout()
    {
        std::fprintf(stderr, "layout %s: frame %dx%d, %d windows shown whole, %d in part:", layoutName(*layout),
                     frameSize().width(), frameSize().height(), wholeCount(), int(shown.size()) - wholeCount());
        for (const ShownWindow& s : shown)
            if (s.whole)
                std::fprintf(stderr, " %s (%dx%d)", qPrintable(s.title), s.inTop.width(), s.inTop.height());
        std::fprintf(stderr, "\n");
    }
    QSize frameSize()
    {
        QWidget* f = frame();
        return f ? f->size() : QSize();
    }

    // What the shown windows show now, by window.
    QList<QImage> shownPictures() const
    {
        QList<QImage> pictures;
        for (const ShownWindow& s : shown)
            pictures << (s.top ? shownPixels(s.top, s.inTop) : QImage());
        return pictures;
    }
    // The shown windows whose picture differs from a fresh render of them,
    // each with the pixels that differ: the updates lost. A window that
    // differs is looked at again after a further update of a top-level
    // window (one may still have been on its way), as long as one comes
    // within kRecheckMs.
    QStringList lostUpdates()
    {
        QList<int> left(shown.size());
        std::iota(left.begin(), left.end(), 0);
        QHash<int, std::pair<QImage, QImage>> pictures; // shown, fresh
        for (int round = 1;; ++round) {
            QList<int> still;
            for (int i : left) {
                // The two back to back: nothing changes the window between
                // them (a control that reads a blinking phase when it paints
                // reads the same one).
                const ShownWindow& s = shown[i];
                const QImage now = s.top ? shownPixels(s.top, s.inTop) : QImage();
                flushes.setIgnoring(true);
                const QImage fresh = s.top ? freshPixels(s.top, s.inTop) : QImage();
                flushes.setIgnoring(false);
                if (differingPixels(now, fresh) == 0)
                    continue;
                still << i;
                pictures.insert(i, {now, fresh});
            }
            left = still;
            if (left.isEmpty() || round == kRechecks || !anotherUpdateWithin(kRecheckMs))
                break;
        }
        QStringList lost;
        for (int i : left) {
            const auto& [now, fresh] = pictures[i];
            const QString kept = keepPictures(shown[i].title, now, fresh);
            const QRect r = differingRect(now, fresh);
            lost << QStringLiteral("%1 (%2 pixels differ within %3x%4 at %5,%6; see %7)")
                        .arg(shown[i].title)
                        .arg(differingPixels(now, fresh))
                        .arg(r.width())
                        .arg(r.height())
                        .arg(r.x())
                        .arg(r.y())
                        .arg(kept);
        }
        return lost;
    }
    bool anotherUpdateWithin(int ms)
    {
        const quint64 before = flushes.totalUpdates();
        return pump([&] { return flushes.totalUpdates() != before; }, ms);
    }
    // Of the shown windows, those whose pixels differ between two sets of
    // pictures.
    int changedBetween(const QList<QImage>& before, const QList<QImage>& after) const
    {
        int n = 0;
        for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i)
            n += differingPixels(before[i], after[i]) > 0 ? 1 : 0;
        return n;
    }
};

Windows& windows()
{
    useDesktopScreen();
    editor(); // the application and the editor come first
    static Windows* w = new Windows;
    return *w;
}

void BM_OpenCloseEveryKind(benchmark::State& state)
{
    Windows& w = windows();
    if (!w.ready()) {
        state.SkipWithError(qPrintable(w.error));
        return;
    }
    double slowest = 0, slowestCpu = 0, total = 0;
    int opened = 0;
    QString slowestName, slowestCpuName;
    for (auto _ : state) {
        slowest = slowestCpu = total = 0;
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
            if (!w.startedNone(state))
                return;
            if (ms < 0)
                continue;
            ++opened;
            total += ms;
            if (ms > slowest) {
                slowest = ms;
                slowestName = w.kinds[i].name;
            }
            if (w.lastOpenCpuMs > slowestCpu) {
                slowestCpu = w.lastOpenCpuMs;
                slowestCpuName = w.kinds[i].name;
            }
        }
    }
    state.counters["kinds"] = w.kinds.size();
    state.counters["documents_caught"] = editor().documents.files.size();
    // The editors of an effect model for a unit that cannot hold the model.
    state.counters["unreachable"] =
        int(std::count_if(w.kinds.cbegin(), w.kinds.cend(), [](const Kind& k) { return k.unreachable; }));
    state.counters["opened"] = opened;
    state.counters["slowest_open_ms"] = slowest;
    state.counters["open_goal_ratio"] = slowest / kOpenGoalMs;
    state.counters["slowest_open_cpu_ms"] = slowestCpu;
    state.counters["open_cpu_goal_ratio"] = slowestCpu / kOpenCpuGoalMs;
    state.counters["all_open_ms"] = total;
    state.counters["all_goal_ratio"] = total / kOpenAllGoalMs;
    NS_ThreadCpu::addMachineLoad(state.counters);
    state.SetLabel(("slowest: " + slowestName + "; most CPU: " + slowestCpuName).toStdString());
    if (qEnvironmentVariableIsSet("QARN_BENCH_LIST_OPENS")) {
        for (int i = 0; i < w.kinds.size(); ++i)
            std::fprintf(stderr, "%8.1f ms  %8.1f ms CPU  %8.1f ms busy after  %s\n", w.openMs[size_t(i)],
                         w.openCpuMs[size_t(i)], w.busyAfterMs[size_t(i)], qPrintable(w.kinds[i].name));
    }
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

// The parameters of the small recall, at the end of their range the console
// does not hold (so that each changes).
std::vector<Change> smallRecallParameters(IMemAPI* model)
{
    static TMemNameTableRec_qarn3 table[std::size(kSmallRecall) + 1] = {};
    if (!table[0].name) {
        for (size_t i = 0; i < std::size(kSmallRecall); ++i)
            table[i] = {kSmallRecall[i].name, -1, -1};
        table[std::size(kSmallRecall)] = {nullptr, -1, -1};
        model->MAPI_resolveNameTable(table);
    }
    std::vector<Change> all;
    for (size_t i = 0; i < std::size(kSmallRecall); ++i) {
        const short e = table[i].element, p = table[i].parameter, c = kSmallRecall[i].channel;
        if (e < 0)
            continue;
        all.push_back({e, p, c, model->MAPI_getMinimum(e, p, c, nullptr), model->MAPI_getMaximum(e, p, c, nullptr)});
    }
    return all;
}

// One recall: the changes the console made, in one stream for the editor,
// and the last of them that the editor's model did not hold yet (the one to
// wait for).
struct Recall {
    struct Held {
        short element, parameter, channel;
        int value;
    };
    QByteArray stream;
    size_t sent = 0;
    std::optional<Held> last;
};

// The console takes each change as it can (it refuses some values, changes
// others, and an element that stores nothing, such as a meter, refuses all)
// and tells the editor what it holds then. value(change, held) is the value
// asked for, held the console's now.
Recall consoleRecalls(const std::vector<Change>& changes, const std::function<int(const Change&, int)>& value)
{
    Editor& e = editor();
    ConsoleSimulator& sim = e.server->simulator();
    Recall r;
    for (const Change& c : changes) {
        if (!sim.setValue(c.element, c.parameter, c.channel, value(c, sim.value(c.element, c.parameter, c.channel)),
                          false))
            continue;
        const int v = sim.value(c.element, c.parameter, c.channel);
        r.stream += ConsoleSimulator::paramChange(sim.deviceNumber(), c.element, c.parameter, c.channel, v);
        ++r.sent;
        int err = 0;
        if (e.model->MAPI_getValue(c.element, c.parameter, c.channel, 0, &err) != v)
            r.last = Recall::Held {c.element, c.parameter, c.channel, v};
    }
    return r;
}

// What one recall did, from its last message on.
struct RecallFigures {
    size_t changes = 0;
    double shownMs = 0; // until the last changed window was shown
    double wallMs = 0; // from the first message
    double cpuMs = 0, guiCpuMs = 0; // of the process, of the GUI thread
    double cpuUsPerParam = 0;
    double updateMs = 0; // the updates' time: finding what to paint, painting it inside and outside the windows
    double preparingMs = 0, untrackedPaintMs = 0;
    int repainted = 0, changedVisibly = 0;
    int animatedControls = 0; // that repaint by themselves after the recall
    size_t maxRepaints = 0, maxIn50 = 0;
    QString busiest, crowded; // the most repaints; the most within 50 ms
    std::vector<std::pair<double, QString>> paintMs; // by window, the most first
    int kindsOpen = 0, kindsOpenAfter = 0, windowsOpen = 0, windowsOpenAfter = 0;
};

// The controls that repaint by themselves (a blinking button, a clock): those
// that the editor paints while it idles for kLearnAnimatedMs.
QSet<const QWidget*> animatedControls(FlushLog& log)
{
    log.clear();
    pump([] { return false; }, kLearnAnimatedMs);
    QSet<const QWidget*> animated;
    for (const FlushLog::Update& u : log.updates())
        for (const QList<const QWidget*>& controls : u.painted)
            for (const QWidget* c : controls)
                animated.insert(c);
    return animated;
}

// Whether the update painted a control of the window that does not repaint
// by itself: it showed a change of the window (a blink shows none).
bool showsChange(const FlushLog::Update& u, QWidget* window, const QSet<const QWidget*>& animated)
{
    const QList<const QWidget*> controls = u.painted.value(window);
    return std::any_of(controls.cbegin(), controls.cend(), [&](const QWidget* c) { return !animated.contains(c); });
}

// When each window was shown changed, from the recall's updates: the end of
// every update that showed a change of it.
QHash<QWidget*, std::vector<qint64>> changesShown(const std::vector<FlushLog::Update>& updates,
                                                  const QSet<const QWidget*>& animated)
{
    QHash<QWidget*, std::vector<qint64>> shown;
    for (const FlushLog::Update& u : updates)
        for (auto it = u.painted.cbegin(); it != u.painted.cend(); ++it)
            if (showsChange(u, it.key(), animated))
                shown[it.key()].push_back(u.endNs);
    return shown;
}

// The repaints of each window that showed a change: how many, and the most
// within 50 ms.
void countRepaints(const QHash<QWidget*, std::vector<qint64>>& shown, RecallFigures& f)
{
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        const std::vector<qint64>& r = it.value();
        ++f.repainted;
        if (r.size() > f.maxRepaints) {
            f.maxRepaints = r.size();
            f.busiest = it.key()->windowTitle();
        }
        for (size_t i = 0, j = 0; i < r.size(); ++i) {
            while (r[i] - r[j] >= kSpacingNs)
                ++j;
            if (i - j + 1 > f.maxIn50) {
                f.maxIn50 = i - j + 1;
                f.crowded = it.key()->windowTitle();
            }
        }
    }
}

// The painting of each window the recall's updates painted.
void paintByWindow(const FlushLog& log, RecallFigures& f)
{
    QSet<QWidget*> painted;
    for (const FlushLog::Update& u : log.updates())
        for (auto it = u.painted.cbegin(); it != u.painted.cend(); ++it)
            painted.insert(it.key());
    for (QWidget* w : painted)
        f.paintMs.emplace_back(double(log.paintNs(w)) / 1e6, w->windowTitle());
    std::sort(f.paintMs.begin(), f.paintMs.end(), std::greater<>());
}

void printRecall(int iteration, const char* what, const RecallFigures& f, double goalMs)
{
    std::fprintf(stderr,
                 "%s iteration %d: %zu changes, %d kinds (%d windows) open before, %d (%d) after, %d repainted, %d "
                 "changed visibly, shown after %.1f ms (%.2f of the goal), %.1f ms CPU (the GUI thread %.0f %%), "
                 "updates %.1f ms; %d controls repaint by themselves\n",
                 what, iteration, f.changes, f.kindsOpen, f.windowsOpen, f.kindsOpenAfter, f.windowsOpenAfter,
                 f.repainted, f.changedVisibly, f.shownMs, f.shownMs / goalMs, f.cpuMs,
                 f.cpuMs > 0 ? 100.0 * f.guiCpuMs / f.cpuMs : 0.0, f.updateMs, f.animatedControls);
}

void printPainting(const RecallFigures& f)
{
    std::fprintf(stderr,
                 "  %.1f ms of updates: %.1f ms finding what to paint, %.1f ms painting outside the windows (the "
                 "workspace, the frames), and by window:\n",
                 f.updateMs, f.preparingMs, f.untrackedPaintMs);
    for (size_t i = 0; i < f.paintMs.size() && i < size_t(kPaintListed); ++i)
        std::fprintf(stderr, "  %8.1f ms  %s\n", f.paintMs[i].first, qPrintable(f.paintMs[i].second));
}

// What the recall's changes are asked to be, by iteration.
using RecallValues = std::function<int(const Change&, int held, int iteration)>;
using RecallChanges = std::function<std::vector<Change>(IMemAPI*)>;

// The console sends the recall; its figures until no window paints any more
// (f), or what went wrong.
QString measureRecall(Windows& w, const Recall& recall, RecallFigures& f)
{
    Editor& e = editor();
    waitQuiet();
    f.changes = recall.sent;
    f.kindsOpen = w.openCount();
    f.windowsOpen = int(w.distinctWindows().size());
    const QList<QImage> before = w.shownPictures();
    w.flushes.clear();
    const double cpuBefore = NS_ThreadCpu::processCpuSeconds();
    const NS_ThreadCpu::TThread guiBefore = NS_ThreadCpu::ownThread();
    const qint64 start = w.flushes.now();
    e.server->simulator().send(recall.stream);
    const qint64 sentNs = w.flushes.now();
    const Recall::Held last = *recall.last;
    const bool reached = pump(
        [&] {
            int err = 0;
            return e.model->MAPI_getValue(last.element, last.parameter, last.channel, 0, &err) == last.value;
        },
        10000);
    if (!reached)
        return QStringLiteral("the editor never held the last change (%1/%2/%3 = %4)")
            .arg(last.element)
            .arg(last.parameter)
            .arg(last.channel)
            .arg(last.value);
    // Until no window paints any more.
    const auto lastUpdateNs = [&] {
        return w.flushes.updates().empty() ? sentNs : std::max(sentNs, w.flushes.updates().back().endNs);
    };
    pump([&] { return w.flushes.now() - lastUpdateNs() > qint64(kQuietMs) * 1000000; }, 60000);
    f.cpuMs = (NS_ThreadCpu::processCpuSeconds() - cpuBefore) * 1e3;
    f.guiCpuMs = (NS_ThreadCpu::ownThread().seconds - guiBefore.seconds) * 1e3;
    f.cpuUsPerParam = f.cpuMs * 1e3 / double(recall.sent);
    for (const FlushLog::Update& u : w.flushes.updates())
        f.updateMs += double(u.endNs - u.startNs) / 1e6;
    f.untrackedPaintMs = double(w.flushes.untrackedPaintNs()) / 1e6;
    f.preparingMs = double(w.flushes.preparingNs()) / 1e6;
    paintByWindow(w.flushes, f);
    // The window last shown changed ends the recall's time: a control
    // that repaints by itself (a blink) changes nothing the recall did.
    const std::vector<FlushLog::Update> updates = w.flushes.updates();
    const QSet<const QWidget*> animated = animatedControls(w.flushes);
    f.animatedControls = int(animated.size());
    const QHash<QWidget*, std::vector<qint64>> changed = changesShown(updates, animated);
    countRepaints(changed, f);
    qint64 shownNs = sentNs;
    for (const std::vector<qint64>& times : changed)
        shownNs = std::max(shownNs, times.back());
    f.shownMs = double(shownNs - sentNs) / 1e6;
    f.wallMs = double(shownNs - start) / 1e6;
    f.kindsOpenAfter = w.openCount();
    f.windowsOpenAfter = int(w.distinctWindows().size());
    f.changedVisibly = w.changedBetween(before, w.shownPictures());
    return QString();
}

// Each iteration's figures, and the worse (the longer shown) as the figure.
void reportRecall(benchmark::State& state, Windows& w, Layout layout, const std::vector<RecallFigures>& runs,
                  double goalMs)
{
    if (runs.empty())
        return;
    const auto worse = std::max_element(runs.cbegin(), runs.cend(), [](const RecallFigures& a, const RecallFigures& b) {
        return a.shownMs < b.shownMs;
    });
    printPainting(*worse);
    for (size_t i = 0; i < runs.size(); ++i) {
        const std::string n = "_" + std::to_string(i + 1);
        state.counters["changes" + n] = double(runs[i].changes);
        state.counters["shown_ms" + n] = runs[i].shownMs;
        state.counters["cpu_us_per_param" + n] = runs[i].cpuUsPerParam;
        state.counters["windows_repainted" + n] = runs[i].repainted;
        state.counters["windows_changed_visibly" + n] = runs[i].changedVisibly;
    }
    double cpuWorst = 0;
    size_t in50Worst = 0;
    for (const RecallFigures& f : runs) {
        cpuWorst = std::max(cpuWorst, f.cpuUsPerParam);
        in50Worst = std::max(in50Worst, f.maxIn50);
    }
    state.counters["shown_ms"] = worse->shownMs;
    state.counters["shown_goal_ratio"] = worse->shownMs / goalMs;
    state.counters["wall_ms"] = worse->wallMs;
    state.counters["cpu_us_per_param"] = cpuWorst;
    // The CPU goal per changed parameter is one of recalls: a few changes
    // carry the whole repaint of what they change, and get no ratio.
    if (worse->changes >= kCpuGoalMinChanges)
        state.counters["cpu_goal_ratio"] = cpuWorst / kCpuPerParamGoalUs;
    state.counters["gui_thread_cpu_share"] = worse->cpuMs > 0 ? worse->guiCpuMs / worse->cpuMs : 0;
    state.counters["update_ms"] = worse->updateMs;
    state.counters["update_preparing_ms"] = worse->preparingMs;
    state.counters["max_repaints_of_a_window"] = double(worse->maxRepaints);
    state.counters["max_repaints_in_50ms"] = double(in50Worst);
    state.counters["repaint_goal_ratio"] = double(in50Worst) / kRepaintsPer50MsGoal;
    state.counters["kinds_open"] = worse->kindsOpen;
    state.counters["kinds_open_after"] = worse->kindsOpenAfter;
    state.counters["windows_open"] = worse->windowsOpen;
    state.counters["windows_open_after"] = worse->windowsOpenAfter;
    state.counters["subwindows_open"] = w.subWindowsOpen();
    state.counters["top_level_windows_open"] = double(w.distinctWindows().size()) - w.subWindowsOpen();
    state.counters["windows_shown_whole"] = w.wholeCount();
    state.counters["windows_shown_in_part"] = double(w.shown.size()) - w.wholeCount();
    if (layout == Layout::Desktop) {
        const double rss = NS_ThreadCpu::residentMegabytes();
        state.counters["resident_mb"] = rss;
        state.counters["resident_goal_ratio"] = rss / kResidentGoalMb;
    }
    NS_ThreadCpu::addMachineLoad(state.counters);
    state.SetLabel(("busiest: " + worse->busiest + "; most within 50 ms: " + worse->crowded).toStdString());
    state.SetLabel(("busiest: " + worse->busiest + "; most within 50 ms: " + worse->crowded).toStdString());
}

// The console makes the changes and tells the editor in one stream; the
// figures until every changed window was shown. Each iteration's figures are
// reported with the worse as the figure; any window that lost an update
// fails the benchmark.
void RunRecall(benchmark::State& state, Layout layout, const RecallChanges& changesOf, const RecallValues& values,
               double goalMs)
{
    Windows& w = windows();
    if (!w.ready()) {
        state.SkipWithError(qPrintable(w.error));
        return;
    }
    const std::vector<Change> changes = changesOf(editor().model);
    if (!w.openAll(layout)) {
        state.SkipWithError("the windows could not be laid out");
        return;
    }
    if (!w.startedNone(state))
        return;
    w.printLayout();
    static int generation = 0;
    std::vector<RecallFigures> runs;
    for (auto _ : state) {
        ++generation;
        const Recall recall =
            consoleRecalls(changes, [&](const Change& c, int held) { return values(c, held, generation); });
        if (!recall.last) {
            state.SkipWithError("the recall changes nothing the editor holds");
            return;
        }
        RecallFigures f;
        if (const QString error = measureRecall(w, recall, f); !error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        printRecall(int(runs.size()) + 1, layoutName(layout), f, goalMs);
        runs.push_back(f);
        if (const QStringList lost = w.lostUpdates(); !lost.isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("lost updates: ") + lost.join(QStringLiteral(", "))));
            return;
        }
        if (f.changedVisibly == 0) {
            state.SkipWithError("the recall changed no pixel of a shown window");
            return;
        }
    }
    reportRecall(state, w, layout, runs, goalMs);
}

// The scene's changes to the low or the high end of their ranges, by
// iteration.
int sceneValue(const Change& c, int, int iteration) { return iteration % 2 ? c.high : c.low; }

void BM_SceneRecall(benchmark::State& state, Layout layout)
{
    RunRecall(state, layout, sceneParameters, sceneValue, kShownGoalMs);
}
void BM_ReceivedBurst(benchmark::State& state, Layout layout)
{
    const auto burst = [](IMemAPI* model) {
        std::vector<Change> changes = sceneParameters(model);
        if (changes.size() > size_t(kBurst))
            changes.resize(kBurst);
        return changes;
    };
    RunRecall(state, layout, burst, sceneValue, kShownGoalMs);
}
void BM_SmallRecall(benchmark::State& state, Layout layout)
{
    RunRecall(
        state, layout, smallRecallParameters,
        [](const Change& c, int held, int) { return held == c.high ? c.low : c.high; }, kSmallShownGoalMs);
}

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
    if (!w.openAll(Layout::Desktop)) {
        state.SkipWithError("the windows could not be laid out");
        return;
    }
    if (!w.startedNone(state))
        return;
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
BENCHMARK_CAPTURE(BM_SceneRecall, desktop, Layout::Desktop)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(std::max(2, qEnvironmentVariableIntValue("QARN_BENCH_RECALLS")));
BENCHMARK_CAPTURE(BM_SmallRecall, desktop, Layout::Desktop)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(std::max(2, qEnvironmentVariableIntValue("QARN_BENCH_RECALLS")));
BENCHMARK_CAPTURE(BM_ReceivedBurst, desktop, Layout::Desktop)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_SceneRecall, side_by_side, Layout::SideBySide)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(std::max(2, qEnvironmentVariableIntValue("QARN_BENCH_RECALLS")));
BENCHMARK(BM_IdleWithoutMeters)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);
