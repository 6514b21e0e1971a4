// Console link benchmarks.
//
// BM_FullSyncReceive / BM_FullSyncSend: a full synchronisation with the
// console simulator over a model that paces its sends as the memory interface does
// (48 close sends, then 30 ms). The counter "pacing_ms" is the time the pacing
// rules alone impose on the same messages (the pacing pauses, and the 3 ms
// spacing of the epilogue values when sending); "overhead_pct" is how much longer
// the whole synchronisation took (goal: within 5 %).
//
// BM_ConsoleFileSave / BM_ConsoleFileLoad: the ".QAR" body of a full model
// (the console library's own model, every library) written and read through
// the memory interface's document object (goal: under 50 ms each).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>

#include "console/library/mem_lib_base.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/memapi/mem_qobject.h"
#include "console/memapi/mem_sync_task.h"
#include "console/memapi/mem_sysex_cmd.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/console_simulator.h"
#include "tests/support/link_sim_bulk.h"
#include "tests/support/link_test_model.h"

namespace {

void FillConsole(TLinkSimBulk& bulk, TLinkStore& console, TLinkTestModel& model)
{
    model.params = 4;
    model.channels = 8;
    for (int l : {0, 3, 4, 5, 6, 7, 8, 9}) {
        model.libCounts[l] = {1, 40, 0, 2048};
        bulk.lastEntry[l] = 40;
        for (int e = 1; e <= 40; e += 2)
            console.blocks[l][e] = QByteArray(1500 + e, char(e));
    }
    const TDataBlockRec* t = DataBlockTable(kDataBlockTableKind);
    for (const TDataBlockRec* r = t; r->recordType != kTableEnd; ++r)
        if ((r->flags & 0x06) == 0x06)
            for (int j = 0; j < r->count; ++j)
                console.blocks[r->blockNumber][r->firstModelItem + j] = QByteArray(3000, char(j));
    console.blocks[0][0x200] = QByteArray(9000, 's');
}

void RunSync(benchmark::State& state, bool send)
{
    qarnTestApp();
    double pacingMs = 0, totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TLinkStore console;
        ConsoleSimulator sim;
        sim.useStore(&console);
        TLinkSimBulk bulk(sim);
        TLinkTestModel model;
        model.pacing = true;
        // Replies at once, on the sending thread: no thread hand-over in the
        // measured time.
        model.Attach(sim, false);
        FillConsole(bulk, console, model);
        if (send) {
            model.store.blocks = console.blocks;
            // The model addresses collection items by their low nine bits.
            for (auto& [l, items] : model.store.blocks) {
                if (l >= 0)
                    continue;
                std::map<int, QByteArray> byIndex;
                for (auto& [k, d] : items)
                    byIndex[k & 0x1FF] = d;
                items = byIndex;
            }
        }
        TSyncRunner runner(&model, nullptr);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        long r = runner.Synchronize(nullptr, send, 0, nullptr, nullptr, nullptr, 0);
        totalMs += double(clock.nsecsElapsed()) / 1e6;
        // The pauses the rules impose: the pacing pauses, and the 3 ms before
        // every epilogue value that a sending synchronisation writes.
        int epilogue = 0;
        if (send)
            for (const auto& m : model.sent)
                epilogue += m.size() == 18 && m[5] == 0x01 && !(m[6] == 0x03 && m[7] == 0x4C);
        pacingMs += model.pacingPauses * 30.0 + epilogue * 3.0;
        if (r != 0)
            state.SkipWithError("synchronisation failed");
        state.counters["messages"] = double(model.sent.size());
    }
    state.counters["pacing_ms"] = pacingMs / double(state.iterations());
    state.counters["total_ms"] = totalMs / double(state.iterations());
    state.counters["overhead_pct"] = pacingMs > 0 ? 100.0 * (totalMs - pacingMs) / pacingMs : 0;
}

void BM_FullSyncReceive(benchmark::State& state) { RunSync(state, false); }
void BM_FullSyncSend(benchmark::State& state) { RunSync(state, true); }

// The memory interface with every user entry of every library stored.
PellorIMemAPI* FullModel()
{
    qarnTestApp();
    static PellorIMemAPI* model = [] {
        auto* m = new PellorIMemAPI;
        for (uint32_t l : {0u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) {
            CLibraryBase* lib = m->model() ? m->model()->Library(l) : nullptr;
            if (!lib)
                continue;
            for (uint32_t e = lib->FirstUserEntry() + lib->LastPresetEntry() + (lib->FirstUserEntry() == 0 ? 1 : 0);
                 e <= lib->LastEntry(); ++e)
                lib->StoreEntry(0, 0, e, 2031, 0);
        }
        return m;
    }();
    return model;
}

void BM_ConsoleFileSave(benchmark::State& state)
{
    PellorIMemAPI* model = FullModel();
    for (auto _ : state) {
        QByteArray out;
        QBuffer buf(&out);
        buf.open(QIODevice::WriteOnly);
        QDataStream s(&buf);
        if (model->documentObj()->DSL_saveDocument(s, 1) != 0)
            state.SkipWithError("save failed");
        state.counters["bytes"] = double(out.size());
    }
}

void BM_ConsoleFileLoad(benchmark::State& state)
{
    PellorIMemAPI* model = FullModel();
    QByteArray image;
    {
        QBuffer buf(&image);
        buf.open(QIODevice::WriteOnly);
        QDataStream s(&buf);
        model->documentObj()->DSL_saveDocument(s, 1);
    }
    for (auto _ : state) {
        QBuffer buf(&image);
        buf.open(QIODevice::ReadOnly);
        QDataStream s(&buf);
        if (model->documentObj()->DSL_loadDocument(s, 1) != 0)
            state.SkipWithError("load failed");
    }
    state.counters["bytes"] = double(image.size());
}

} // namespace

BENCHMARK(BM_FullSyncReceive)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FullSyncSend)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ConsoleFileSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsoleFileLoad)->Unit(benchmark::kMillisecond);
