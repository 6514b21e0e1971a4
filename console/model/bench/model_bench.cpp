#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"

namespace {

struct Blocks {
    std::vector<uint8_t> b[3];
    Blocks()
    {
        for (unsigned i = 0; i < 3; ++i)
            b[i].assign(CMixerMemory::BlockSize(i), 0);
    }
    MixerMemoryBlocksRec Rec() { return MixerMemoryBlocksRec {{b[0].data(), b[1].data(), b[2].data()}}; }
};

void BM_BuildAndReset(benchmark::State& state)
{
    for (auto _ : state) {
        Blocks blocks;
        auto model = std::make_unique<CMixerMemory>();
        model->BuildModel(MixerMemoryDescRec {}, blocks.Rec(), 1, nullptr, nullptr);
        model->ResetModel(1);
        benchmark::DoNotOptimize(model->AreaUsed(1));
    }
    state.SetLabel("goal: under 20 ms");
}
BENCHMARK(BM_BuildAndReset)->Unit(benchmark::kMillisecond);

void BM_Reset(benchmark::State& state)
{
    Blocks blocks;
    CMixerMemory model;
    model.BuildModel(MixerMemoryDescRec {}, blocks.Rec(), 1, nullptr, nullptr);
    for (auto _ : state)
        model.ResetModel(1);
}
BENCHMARK(BM_Reset)->Unit(benchmark::kMillisecond);

int Observer(MemAPINotifyRec* r)
{
    benchmark::DoNotOptimize(r->value);
    return 0;
}

// A user edit of an input fader: clamp, set-check, access rights, related
// procedure, store, edit marking, change flags and the observers' events.
void BM_GuardedWrite(benchmark::State& state)
{
    Blocks blocks;
    CMixerMemory model;
    model.BuildModel(MixerMemoryDescRec {}, blocks.Rec(), 1, nullptr, nullptr);
    model.ResetModel(1);
    model.RegisterCallbackAll(kMaskAll, Observer);
    CElement* fader = model.Element(ElemIdx::kInputFader);
    int32_t v = 0;
    for (auto _ : state) {
        v = (v + 1) & 1023;
        benchmark::DoNotOptimize(fader->SetValueGuarded(7, 0, v, kMaskAll, kOriginUser));
    }
    state.SetLabel("goal: well under a microsecond");
}
BENCHMARK(BM_GuardedWrite);

void BM_CheckedRead(benchmark::State& state)
{
    Blocks blocks;
    CMixerMemory model;
    model.BuildModel(MixerMemoryDescRec {}, blocks.Rec(), 1, nullptr, nullptr);
    CElement* eq = model.Element(ElemIdx::kInputEQ);
    for (auto _ : state)
        benchmark::DoNotOptimize(eq->GetValue(5, 10));
}
BENCHMARK(BM_CheckedRead);

} // namespace
