// Benchmarks of the console link's hot paths, on the real memory interface over
// the real model with its notification task running, joined to the console
// simulator through the loopback port. The benchmark's thread is the GUI
// thread: it edits as a control does, receives as the event pusher does
// (under the model lock) and delivers the observers' alerts from its event
// loop.
//
// Every figure is the CPU of the whole process (getrusage: every thread,
// the notification task's passes included), printed with its ratio to the
// goal:
// - BM_EditToSysEx: one edit to its SysEx bytes at the port, one edit every
//   millisecond (so that each wakes the task); the same loop without edits is
//   measured first and taken off (goal: under 5 us an edit).
// - BM_ReceivedChangeToObservers: one received change to the model and its
//   bound observer, one a millisecond, likewise (goal: under 5 us).
// - BM_PostedCallFloor: what one empty call posted to the GUI thread's loop
//   costs in the same rounds (the floor of the one above: the wake-up of the
//   loop's event descriptor and the dispatch of one posted event).
// - BM_ReceivedBurst: 10,000 distinct changes in one delivery, to the model
//   and the observers of the last (goal: each at the cost of one change, under
//   5 us).
// - BM_DocumentSave / BM_DocumentLoad: the console file of a full model (every
//   library entry stored) written to and read from a real file through the
//   document's own save and load, with bound observers on the faders as an
//   open window has them; the load counts until every observer has seen its
//   new value (goal: under 50 ms each).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QTemporaryDir>
#include <time.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "console/library/mem_lib_base.h"
#include "console/memapi/mem_imemapi.h"
#include "console/model/mem_element_index.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/memapi/mem_qobject.h"
#include "platform/memapi/memapi.h"
#include "tests/support/console_simulator.h"
#include "tests/support/loopback_port.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/recording_memapi.h"
#include "tests/support/test_dialogs.h"
#include "tests/support/test_prefs.h"
#include "tests/support/thread_cpu.h"

namespace {

constexpr double kEditGoalUs = 5;
constexpr double kReceiveGoalUs = 5;
constexpr double kDocumentGoalMs = 50;
constexpr int kSpacingNs = 1000000; // one edit or change a millisecond
constexpr int kBurst = 10000;
constexpr int kInputChannels = 56; // the input faders of a 48-channel console
constexpr short kObservedChannel = 9; // the fader the received changes are observed on

double processCpuUs() { return NS_ThreadCpu::processCpuSeconds() * 1e6; }

// The run time of the threads of the process with this name, in us.
double namedThreadsUs(const QString& name) { return NS_ThreadCpu::threadsNamed(name).seconds * 1e6; }

class Observer : public QObject, public TMemProxy_qarn3 {
public:
    explicit Observer(const QString& address) { setNamedAddress(address); }
    void process(const quint8*, int, quint32) override
    {
        if (memAPIReady())
            last = currentValue();
        ++alerts;
    }
    int last = -1;
    int alerts = 0;
};

struct Connected {
    Connected() : model(RecordingMemAPI::create())
    {
        qarnTestApp();
        prefs.SetPref(26, 0);
        model->setRecording(false);
        link = std::make_unique<LoopbackLink>(model.get(), &sim, &prefs);
        sim.sendAlive();
        link->pump();
        model->MAPI_task(nullptr); // the notification task runs
        settle();
        link->port().clearWritten();
    }
    // Until the task's passes and the posted alerts are done.
    void settle()
    {
        for (int i = 0; i < 20; ++i) {
            link->pump();
            QCoreApplication::processEvents();
            timespec t {0, 2000000};
            nanosleep(&t, nullptr);
        }
    }
    void receiveAsPusher(const QByteArray& bytes)
    {
        model->MAPI_lock(true);
        link->port().read(int(bytes.size()), bytes.constData(), false, false);
        model->MAPI_lock(false);
    }
    TestPrefs prefs;
    RecordingMemAPI::Ptr model;
    ConsoleSimulator sim;
    std::unique_ptr<LoopbackLink> link;
};

// Processes the GUI thread's events until done() or the time is up, sleeping
// between events (a timer looks at done() every 5 ms).
bool waitEvents(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(5);
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

// The CPU of the calling thread so far, in us (no system call but the clock's).
double ownCpuUs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// What spacedRun found: the CPU of a step, and that of the loop itself.
struct TSpaced {
    double stepUs = 0; // of a step and the events it left, over an empty round
    double wholeRoundUs = 0; // the same taken over whole rounds, sleeps included
    double emptyRoundUs = 0; // an empty round, sleep included
};

// Runs 2n rounds one millisecond apart on an absolute clock, each with the
// GUI thread's events processed after it: step(i) in every other round, the
// rounds between as they are. A round costs what this thread spent from the
// step until its events were done, and whatever every other thread of the
// process spent in the whole round (a thread the step woke may run on while
// this one sleeps). Taken off is the same of an empty round, so that what
// the loop itself costs, and the load of the machine, go alike.
// The loop's own sleep is left out of this thread's part: on this virtual
// machine the kernel's return from a 1 ms sleep costs 10-30 us, varying
// by more than the step costs, in either kind of round; wholeRoundUs keeps
// the figure taken over whole rounds to show it.
TSpaced spacedRun(int n, const std::function<void(int)>& step)
{
    timespec next {};
    clock_gettime(CLOCK_MONOTONIC, &next);
    double withStep = 0, without = 0, wholeWith = 0, wholeWithout = 0;
    for (int round = 0; round < 2 * n; ++round) {
        const double before = processCpuUs();
        const double ownBefore = ownCpuUs();
        if (round % 2)
            step(round / 2);
        QCoreApplication::processEvents();
        const double ownWork = ownCpuUs() - ownBefore;
        next.tv_nsec += kSpacingNs;
        if (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        const double ownRound = ownCpuUs() - ownBefore;
        const double whole = processCpuUs() - before;
        const double others = std::max(0.0, whole - ownRound);
        (round % 2 ? withStep : without) += ownWork + others;
        (round % 2 ? wholeWith : wholeWithout) += whole;
    }
    TSpaced r;
    r.stepUs = (withStep - without) / n;
    r.wholeRoundUs = (wholeWith - wholeWithout) / n;
    r.emptyRoundUs = wholeWithout / n;
    return r;
}

void BM_EditToSysEx(benchmark::State& state)
{
    Connected c;
    const int n = int(state.range(0));
    double perEdit = 0, taskUs = 0, wholeRound = 0;
    int sent = 0;
    for (auto _ : state) {
        const int before = int(c.link->port().written().size());
        const double taskBefore = namedThreadsUs(QStringLiteral("MemAPITask"));
        const int passesBefore = c.model->existingTask()->passes();
        const TSpaced run = spacedRun(n, [&](int i) {
            // A fader of every channel in turn: each edit is its own message.
            const short channel = short(i % kInputChannels);
            c.model->MAPI_setValue(ElemIdx::kInputFader, 0, channel, 100 + (i / kInputChannels) % 2, MAPI_ALL_CLIENTS,
                                   1);
        });
        perEdit = run.stepUs;
        wholeRound = run.wholeRoundUs;
        taskUs = (namedThreadsUs(QStringLiteral("MemAPITask")) - taskBefore) / n;
        state.counters["task_passes"] = c.model->existingTask()->passes() - passesBefore;
        c.settle();
        sent = int(c.link->port().written().size()) - before;
        state.counters["empty_round_us"] = run.emptyRoundUs;
        c.link->port().takeOutgoing();
    }
    if (sent < n)
        state.SkipWithError("an edit was not sent");
    state.counters["process_us_per_edit"] = perEdit;
    state.counters["whole_round_us"] = wholeRound;
    state.counters["task_us"] = taskUs;
    state.counters["goal_ratio"] = perEdit / kEditGoalUs;
    NS_ThreadCpu::addMachineLoad(state.counters);
    state.counters["sent"] = sent;
}
BENCHMARK(BM_EditToSysEx)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReceivedChangeToObservers(benchmark::State& state)
{
    Connected c;
    Observer observer(QStringLiteral("FEkInputFader/kFader"));
    c.model->MAPI_connectProxy(&observer, kObservedChannel);
    const QByteArray a = ConsoleSimulator::paramChange(0, ElemIdx::kInputFader, 0, kObservedChannel, 300);
    const QByteArray b = ConsoleSimulator::paramChange(0, ElemIdx::kInputFader, 0, kObservedChannel, 301);
    const int n = int(state.range(0));
    double perChange = 0, wholeRound = 0;
    for (auto _ : state) {
        const int alertsBefore = observer.alerts;
        const TSpaced run = spacedRun(n, [&](int i) { c.receiveAsPusher(i % 2 ? a : b); });
        perChange = run.stepUs;
        wholeRound = run.wholeRoundUs;
        c.settle();
        if (observer.alerts - alertsBefore < n / 2)
            state.SkipWithError("the observer was not alerted");
    }
    if (observer.last != 300 && observer.last != 301)
        state.SkipWithError("the observer did not follow");
    state.counters["process_us_per_change"] = perChange;
    state.counters["whole_round_us"] = wholeRound;
    state.counters["goal_ratio"] = perChange / kReceiveGoalUs;
    NS_ThreadCpu::addMachineLoad(state.counters);
}
BENCHMARK(BM_ReceivedChangeToObservers)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor under BM_ReceivedChangeToObservers: the same rounds, whose step
// only posts an empty call to the GUI thread's event loop, as the model posts
// its delivery of alerts. What is left of the figure above this is the
// model's own work.
void BM_PostedCallFloor(benchmark::State& state)
{
    qarnTestApp();
    const int n = int(state.range(0));
    int calls = 0;
    TSpaced run;
    for (auto _ : state)
        run = spacedRun(n, [&](int) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&calls] { ++calls; }, Qt::QueuedConnection);
        });
    if (calls < n)
        state.SkipWithError("a posted call did not run");
    state.counters["process_us_per_call"] = run.stepUs;
    state.counters["whole_round_us"] = run.wholeRoundUs;
    state.counters["share_of_goal"] = run.stepUs / kReceiveGoalUs;
    NS_ThreadCpu::addMachineLoad(state.counters);
}
BENCHMARK(BM_PostedCallFloor)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

// 10,000 distinct changes, as the console sends them after a recall, in one
// delivery: the sends of every input channel and more, then the fader that
// the observer follows.
QByteArray burstOf(PellorIMemAPI* model, int generation, int* faderValue)
{
    QByteArray all;
    int count = 0;
    for (short e : {short(66), short(68), short(84), short(115), short(77), short(94)}) {
        for (short p = 0; p < model->MAPI_paramCount(e, nullptr) && count < kBurst - 1; ++p) {
            for (short ch = 0; ch < model->MAPI_channelCount(e, nullptr) && count < kBurst - 1; ++ch) {
                const int lo = model->MAPI_getMinimum(e, p, ch, nullptr);
                const int hi = model->MAPI_getMaximum(e, p, ch, nullptr);
                if (hi <= lo)
                    continue;
                all += ConsoleSimulator::paramChange(0, e, p, ch, generation % 2 ? hi : lo);
                ++count;
            }
        }
    }
    *faderValue = generation % 2 ? 700 : 300;
    all += ConsoleSimulator::paramChange(0, ElemIdx::kInputFader, 0, kObservedChannel, *faderValue);
    return all;
}

void BM_ReceivedBurst(benchmark::State& state)
{
    Connected c;
    Observer fader(QStringLiteral("FEkInputFader/kFader"));
    c.model->MAPI_connectProxy(&fader, kObservedChannel);
    int generation = 0;
    double perChange = 0, wallMs = 0;
    for (auto _ : state) {
        int v = 0;
        const QByteArray burst = burstOf(c.model.get(), ++generation, &v);
        c.settle();
        const double before = processCpuUs();
        QElapsedTimer clock;
        clock.start();
        c.receiveAsPusher(burst);
        waitEvents([&] { return fader.last == v; }, 60000);
        perChange = (processCpuUs() - before) / kBurst;
        wallMs = double(clock.nsecsElapsed()) / 1e6;
        if (fader.last != v)
            state.SkipWithError("the burst's last change did not reach its observer");
    }
    state.counters["process_us_per_change"] = perChange;
    state.counters["burst_ms"] = wallMs;
    state.counters["goal_ratio"] = perChange / kReceiveGoalUs;
    NS_ThreadCpu::addMachineLoad(state.counters);
}
BENCHMARK(BM_ReceivedBurst)->Iterations(4)->Unit(benchmark::kMillisecond);

// The full model with every user entry of every library stored, observers on
// the faders, and two console files on disk that differ in the faders.
struct Documents {
    Documents() : model(RecordingMemAPI::create())
    {
        qarnTestApp();
        model->setRecording(false);
        model->MAPI_task(nullptr);
        for (uint32_t l : {0u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) {
            CLibraryBase* lib = model->model() ? model->model()->Library(l) : nullptr;
            if (!lib)
                continue;
            for (uint32_t e = lib->FirstUserEntry() + lib->LastPresetEntry() + (lib->FirstUserEntry() == 0 ? 1 : 0);
                 e <= lib->LastEntry(); ++e)
                lib->StoreEntry(0, 0, e, 2031, 0);
        }
        for (int ch = 0; ch < kInputChannels; ++ch) {
            auto o = std::make_unique<Observer>(QStringLiteral("FEkInputFader/kFader"));
            model->MAPI_connectProxy(o.get(), ch);
            observers.push_back(std::move(o));
        }
        for (int i = 0; i < 2; ++i) {
            files[i] = dir.filePath(QStringLiteral("show%1.QAR").arg(i));
            setFaders(i ? 200 : 100);
            save(files[i]);
        }
    }
    void setFaders(int v)
    {
        for (short ch = 0; ch < kInputChannels; ++ch)
            model->MAPI_setValue(ElemIdx::kInputFader, 0, ch, v, MAPI_ALL_CLIENTS, 0);
    }
    long save(const QString& path)
    {
        dialogs.saveFileName = path;
        return model->documentObj()->DSL_saveAs(nullptr, 0);
    }
    long load(const QString& path)
    {
        dialogs.openFileName = path;
        model->documentObj()->DSL_setDocumentDirty(false);
        return model->documentObj()->DSL_load(nullptr, 0);
    }
    bool observersAt(int v) const
    {
        for (const auto& o : observers)
            if (o->last != v)
                return false;
        return true;
    }
    QTemporaryDir dir;
    TestDialogs dialogs;
    RecordingMemAPI::Ptr model;
    std::vector<std::unique_ptr<Observer>> observers;
    QString files[2];
};

Documents& documents()
{
    static Documents* d = new Documents; // lives to the end of the program
    return *d;
}

void BM_DocumentSave(benchmark::State& state)
{
    Documents& d = documents();
    double cpuUs = 0;
    for (auto _ : state) {
        const double before = processCpuUs();
        if (d.save(d.dir.filePath(QStringLiteral("saved.QAR"))) != 0)
            state.SkipWithError("save failed");
        cpuUs += processCpuUs() - before;
    }
    const double ms = cpuUs / 1000.0 / double(state.iterations());
    state.counters["process_cpu_ms"] = ms;
    state.counters["goal_ratio"] = ms / kDocumentGoalMs;
    NS_ThreadCpu::addMachineLoad(state.counters);
    state.counters["bytes"] = double(QFileInfo(d.model->documentObj()->DSL_documentName()).size());
}
BENCHMARK(BM_DocumentSave)->Unit(benchmark::kMillisecond);

void BM_DocumentLoad(benchmark::State& state)
{
    Documents& d = documents();
    int which = 0;
    double cpuUs = 0;
    for (auto _ : state) {
        which ^= 1;
        const int want = which ? 200 : 100;
        const double before = processCpuUs();
        if (d.load(d.files[which]) != 0)
            state.SkipWithError("load failed");
        waitEvents([&] { return d.observersAt(want); }, 10000);
        cpuUs += processCpuUs() - before;
        if (!d.observersAt(want))
            state.SkipWithError("the observers did not see the loaded values");
    }
    const double ms = cpuUs / 1000.0 / double(state.iterations());
    state.counters["process_cpu_ms"] = ms;
    state.counters["goal_ratio"] = ms / kDocumentGoalMs;
    NS_ThreadCpu::addMachineLoad(state.counters);
}
BENCHMARK(BM_DocumentLoad)->Unit(benchmark::kMillisecond);

} // namespace
