// The two meter windows under the console's meter traffic.
//
// BM_MeterWindows: the input meter window (56 cells) and the output meter
// window (32 cells), each made by its own add-on library as the host makes
// them (factory, CreateEditor, Attach), shown together and online with the
// console simulator. A feeder thread plays the host's event thread: every
// 50 ms (the console's rate of 20 readings a second per meter) the simulator
// sends the readings of every meter point the windows request, and the
// loopback link hands them to the model's receive path. The GUI thread runs
// the event loop and paints the windows offscreen. The CPU time of the whole
// process (every thread) over the run, as a share of one core, is compared
// with the goal of 5 %: "ratio_to_goal" below 1 meets it.
#include <benchmark/benchmark.h>

#include <QLibrary>
#include <QWidget>

#include <cstdio>
#include <numeric>

#include "console/memapi/mem_imemapi.h"
#include "platform/memapi/memapi.h"
#include "platform/sdk/addon_interface.h"
#include "tests/support/console_simulator.h"
#include "tests/support/loopback_port.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/test_prefs.h"
#include "tests/support/thread_cpu.h"
#include "widgets/displays/meters/wdg_meter.h"

namespace {

constexpr int kFeedIntervalMs = 50; // 20 readings a second per meter
constexpr double kGoalCoreShare = 0.05;
constexpr int kRunMs = 6000;
// The console's meter messages: type, point (the meter parameter) and
// channels of each kind the windows show at the "PRE FADER" points.
struct Feed {
    int type, point, channels;
};
constexpr Feed kFeeds[] = {{0, 6, 56}, {1, 4, 16}, {2, 4, 8}, {3, 4, 3}, {4, 0, 3}, {5, 0, 3}};
constexpr int kSigmaType = 16, kAllPoints = 0x7F, kSigmaBytes = 8 * 4;
constexpr int kPreFaderPoint = 1;

QByteArray readings(int count, int tick, int salt)
{
    QByteArray levels(count, 0);
    for (int c = 0; c < count; ++c)
        levels[c] = char(40 + (c * 7 + tick * 13 + salt) % 88);
    return levels;
}

// A window of an add-on library, made and attached as the host does.
struct AddOnWindow {
    QLibrary library;
    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    QWidget* window = nullptr;

    bool open(const char* file, IMemAPI* model)
    {
        library.setFileName(QString::fromUtf8(file));
        using Factory = IGenericEditorPluginInterface_qarn3* (*)();
        auto factory = reinterpret_cast<Factory>(library.resolve("qarn3_factory"));
        addOn = factory ? factory() : nullptr;
        if (!addOn)
            return false;
        addOn->Initialise(model, nullptr);
        window = addOn->CreateEditor(1, nullptr);
        IEditorExtensions_qarn3* ext = window ? addOn->GetEditorExtensions(window, nullptr) : nullptr;
        return ext && ext->Attach(model) == 0;
    }
    void close()
    {
        delete window;
        window = nullptr;
        if (addOn)
            addOn->Release();
        addOn = nullptr;
    }
};

void setPoint(IMemAPI* model, const char* key, int point)
{
    TMemNameTableRec_qarn3 names[2] = {{key, -1, -1}, {}};
    model->MAPI_resolveNameTable(names);
    model->MAPI_setValue(names[0].element, names[0].parameter, 0, point, MAPI_ALL_CLIENTS, 0);
}

void BM_MeterWindows(benchmark::State& state)
{
    qarnTestApp();
    for (auto _ : state) {
        TestPrefs prefs;
        ConsoleSimulator sim;
        auto* model = new PellorIMemAPI;
        setPoint(model, "kSetupMeterSetup/kMeterSetupInpPoint", kPreFaderPoint);
        setPoint(model, "kSetupMeterSetup/kMeterSetupOutPoint", kPreFaderPoint);
        AddOnWindow input, output;
        {
            LoopbackLink link(model, &sim, &prefs);
            sim.sendAlive();
            link.pump();
            QCoreApplication::processEvents();
            if (!input.open(QARN_INPUT_METER_ADDON, model) || !output.open(QARN_OUTPUT_METER_ADDON, model)) {
                state.SkipWithError("a meter window did not open");
                break;
            }
            input.window->show();
            output.window->show();
            link.pump();
            QCoreApplication::processEvents();
            QList<CMeter_qarn3*> meters = input.window->findChildren<CMeter_qarn3*>();
            meters += output.window->findChildren<CMeter_qarn3*>();
            int bound = 0;
            for (CMeter_qarn3* m : meters)
                bound += m->memAPIReady() ? 1 : 0;
            state.counters["meters"] = double(meters.size());
            if (bound != meters.size()) {
                state.SkipWithError("a meter did not bind");
                break;
            }

            const NS_ThreadCpu::TFedRun run = NS_ThreadCpu::runFed(
                kRunMs, kFeedIntervalMs,
                [&](int t) {
                    for (const Feed& f : kFeeds)
                        sim.sendMeterData(f.type, f.point, readings(f.channels, t, f.type));
                    sim.sendMeterData(kSigmaType, kAllPoints, readings(kSigmaBytes, t, 3));
                    link.pump();
                },
                [&] {
                    return std::accumulate(meters.begin(), meters.end(), 0,
                                           [](int n, CMeter_qarn3* m) { return n + m->renderCount(); });
                });
            NS_ThreadCpu::addCounters(state.counters, run, "renders_per_s", kGoalCoreShare);
            const double share = run.coreShare();
            std::printf("meter_windows_bench: %d meters in the input and output meter windows, %.1f renders/s, "
                        "CPU %.2f %% of one core; ratio to the 5 %% goal: %.3f\n",
                        int(meters.size()), run.countedPerSecond(), 100.0 * share, share / kGoalCoreShare);
            NS_ThreadCpu::printThreads("meter_windows_bench:  ");
            if (run.counted == 0)
                state.SkipWithError("no meter was painted");
            input.close();
            output.close();
        }
        model->Release();
    }
}

} // namespace

BENCHMARK(BM_MeterWindows)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
