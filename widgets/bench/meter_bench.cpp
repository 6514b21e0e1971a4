// Level meters under the console's meter traffic.
//
// BM_LevelMeters120: 120 bar meters of a meter window (56 input channels at
// two meter points and the 8 matrices) bound to the console's meter
// parameters through the real memory interface. A feeder thread plays the
// host's event thread: every 50 ms (the console's rate of 20 readings a
// second per meter) the console simulator sends the readings of every
// requested meter point, and the loopback link hands them to the model's
// receive path under the model lock. The GUI thread runs the event loop and
// paints the meters offscreen. The CPU time of the whole process (every
// thread) over the run, as a share of one core, is compared with the goal
// of 5 %: "ratio_to_goal" below 1 meets it.
#include <benchmark/benchmark.h>

#include <QWidget>

#include <cstdio>
#include <numeric>

#include "console/memapi/mem_imemapi.h"
#include "platform/memapi/memapi.h"
#include "platform/memapi/named_address.h"
#include "platform/sdk/console_facts.h"
#include "tests/support/console_simulator.h"
#include "tests/support/loopback_port.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/test_prefs.h"
#include "tests/support/thread_cpu.h"
#include "utilities/utl_helpers.h"
#include "widgets/displays/meters/wdg_meter.h"

namespace {

using ConsoleFacts::kInputChannels, ConsoleFacts::kMatrices;
constexpr int kFeedIntervalMs = 50; // 20 readings a second per meter
constexpr double kGoalCoreShare = 0.05;
constexpr int kRunMs = 6000;
// Meter types and points of the console's meter messages.
constexpr int kInputType = 0, kMatrixType = 2;
constexpr int kInPreFader = 6, kInPostOn = 5, kOutPreFader = 4;

QByteArray readings(int channels, int tick, int salt)
{
    QByteArray levels(channels, 0);
    for (int c = 0; c < channels; ++c)
        levels[c] = char(40 + (c * 7 + tick * 13 + salt) % 88);
    return levels;
}

void BM_LevelMeters120(benchmark::State& state)
{
    qarnTestApp();
    for (auto _ : state) {
        TestPrefs prefs;
        ConsoleSimulator sim;
        auto* model = new PellorIMemAPI;
        QWidget window;
        window.resize(940, 515);
        QList<CMeter_qarn3*> meters;
        const QPixmap lit = NS_Utilities::loadPixmap(QStringLiteral("qarn_metr_lmt_on.png"));
        const QPixmap dark = NS_Utilities::loadPixmap(QStringLiteral("qarn_metr_lmt_off.png"));
        auto add = [&](const QString& address, int x, int y) {
            auto* m = new CMeter_qarn3(&window);
            m->setMeterSelector(CMeter_qarn3::eMtr_Normal);
            m->setMeterBgndImage(dark);
            m->setMeterImage(lit);
            m->setNamedAddress(address);
            m->move(x, y);
            meters.append(m);
        };
        for (int c = 0; c < kInputChannels; ++c) {
            add(namedAddress(c, QStringLiteral("kMeterInput/kMeterInPreFader")), 10 + c * 16, 10);
            add(namedAddress(c, QStringLiteral("kMeterInput/kMeterInPostOn")), 10 + c * 16, 160);
        }
        for (int c = 0; c < kMatrices; ++c)
            add(namedAddress(c, QStringLiteral("kMeterMatrix/kMeterOutPreFader")), 10 + c * 16, 320);
        state.counters["meters"] = double(meters.size());

        {
            LoopbackLink link(model, &sim, &prefs);
            sim.sendAlive();
            link.pump();
            QCoreApplication::processEvents();
            window.show();
            model->MAPI_connectWidgetTree(&window, 0);
            link.pump();
            QCoreApplication::processEvents();
            int bound = 0;
            for (CMeter_qarn3* m : meters)
                bound += m->memAPIReady() ? 1 : 0;
            if (bound != meters.size()) {
                state.SkipWithError("a meter did not bind");
                break;
            }

            const NS_ThreadCpu::TFedRun run = NS_ThreadCpu::runFed(
                kRunMs, kFeedIntervalMs,
                [&](int t) {
                    sim.sendMeterData(kInputType, kInPreFader, readings(kInputChannels, t, 0));
                    sim.sendMeterData(kInputType, kInPostOn, readings(kInputChannels, t, 5));
                    sim.sendMeterData(kMatrixType, kOutPreFader, readings(kMatrices, t, 9));
                    link.pump();
                },
                [&] {
                    return std::accumulate(meters.begin(), meters.end(), 0,
                                           [](int n, CMeter_qarn3* m) { return n + m->renderCount(); });
                });
            NS_ThreadCpu::addCounters(state.counters, run, "renders_per_s", kGoalCoreShare);
            const double share = run.coreShare();
            std::printf("meter_bench: %d meters, %.1f renders/s, CPU %.2f %% of one core; ratio to the 5 %% goal: "
                        "%.3f\n",
                        int(meters.size()), run.countedPerSecond(), 100.0 * share, share / kGoalCoreShare);
            NS_ThreadCpu::printThreads("meter_bench:  ");
            if (run.counted == 0)
                state.SkipWithError("no meter was painted");
            window.hide();
        }
        qDeleteAll(meters);
        model->Release();
    }
}

} // namespace

BENCHMARK(BM_LevelMeters120)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
