// Benchmarks of the console link: an edit to its SysEx bytes, and a received
// change to the model and its observers. Both run the real memory interface
// over the real model; the notification task is paused so that the work is
// measured on the benchmark's own thread.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "console/memapi/mem_imemapi.h"
#include "platform/memapi/memapi.h"
#include "tests/support/console_simulator.h"
#include "tests/support/loopback_port.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/recording_memapi.h"
#include "tests/support/test_prefs.h"

namespace {

class Observer : public QObject, public TMemProxy_qarn3 {
public:
    explicit Observer(const QString& address) { setNamedAddress(address); }
    void process(const quint8*, int, quint32) override
    {
        if (memAPIReady())
            last = currentValue();
    }
    int last = -1;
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
        model->MAPI_task(nullptr)->setPaused(true);
        model->servicePendingChanges();
        link->pump();
        link->port().clearWritten();
    }
    TestPrefs prefs;
    RecordingMemAPI::Ptr model;
    ConsoleSimulator sim;
    std::unique_ptr<LoopbackLink> link;
};

// A control's write, the pending-change pass and the paced send to the port.
void BM_EditToSysEx(benchmark::State& state)
{
    Connected c;
    int value = 100;
    for (auto _ : state) {
        value ^= 1;
        c.model->MAPI_setValue(50, 0, 7, value, MAPI_ALL_CLIENTS, 1);
        const int sent = c.model->servicePendingChanges();
        if (sent < 1)
            state.SkipWithError("the edit was not sent");
        benchmark::DoNotOptimize(c.link->port().takeOutgoing());
        c.link->port().clearWritten();
    }
}
// The 50th send of a quick burst pauses 30 ms (the console's pacing), so the
// real time is mostly those pauses; the goal is the CPU time (under 5 us). A
// fixed count keeps the run short.
BENCHMARK(BM_EditToSysEx)->Iterations(3000);

// The dispatcher, the raw write into the model and the alert of a bound
// observer (goal: under 5 us of CPU).
void BM_ReceivedChangeToObservers(benchmark::State& state)
{
    Connected c;
    Observer observer(QStringLiteral("FEkInputFader/kFader"));
    c.model->MAPI_connectProxy(&observer, 9);
    const QByteArray a = ConsoleSimulator::paramChange(0, 50, 0, 9, 300);
    const QByteArray b = ConsoleSimulator::paramChange(0, 50, 0, 9, 301);
    bool flip = false;
    for (auto _ : state) {
        const QByteArray& m = flip ? a : b;
        flip = !flip;
        c.model->MAPI_receiveSysEx(reinterpret_cast<const quint8*>(m.constData()), int(m.size()), false, false);
        c.model->deliverAlerts();
        benchmark::DoNotOptimize(observer.last);
    }
    if (observer.last != 300 && observer.last != 301)
        state.SkipWithError("the observer was not alerted");
}
BENCHMARK(BM_ReceivedChangeToObservers);

} // namespace
