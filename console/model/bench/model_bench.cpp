#include <benchmark/benchmark.h>

#include <ctime>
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

// One user edit of a fader in a relative link group of eight paired input
// channels (16 channels), through the model's own guarded set with the
// procedures on: the fader's procedure carries the change along the fader
// table to the other fifteen members and writes the backup faders, the model
// stores and marks the values and alerts the observer. The edit wakes no other
// thread; the figure is the process CPU time per edit.
double ProcessCpuMicroseconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void BM_LinkedFaderEdit(benchmark::State& state)
{
    constexpr double kGoalMicroseconds = 50.0;
    constexpr uint32_t kMembers = 16, kGroup = 1;
    Blocks blocks;
    CMixerMemory model;
    model.BuildModel(MixerMemoryDescRec {}, blocks.Rec(), 1, nullptr, nullptr);
    model.ResetModel(1);
    model.RegisterCallbackAll(kMaskAll, Observer);
    using namespace ElemIdx;
    model.Element(kGroupSelectorMask)->StoreIfChanged(0, 0, 0x3FFFFFFF, 0);
    model.Element(kGroupSelectorMask)->StoreIfChanged(0, 1, 0x3FFFFFFF, 0);
    model.Element(kGroupIsRelative)->StoreIfChanged(kGroup - 1, 0, 1, 0);
    for (uint32_t c = 0; c < kMembers; ++c) {
        model.Element(kInputPair)->StoreIfChanged(c, 0, 1, 0);
        model.Element(kGroupID_Input)->StoreIfChanged(c, 0, int32_t(kGroup), 0);
        model.Element(kInputFader)->StoreIfChanged(c, 0, int32_t(400 + 20 * c), 0);
        model.Element(kRP_Input_Fader)->StoreIfChanged(c, 0, int32_t(400 + 20 * c), 0);
    }
    CElement* fader = model.Element(kInputFader);
    const int32_t lastBefore = fader->GetRawValue(kMembers - 1, 0);
    int32_t v = 400;
    double total = 0;
    for (auto _ : state) {
        v = v == 400 ? 600 : 400;
        const double start = ProcessCpuMicroseconds();
        benchmark::DoNotOptimize(fader->SetValueGuarded(0, 0, v, kMaskAll, kOriginUser));
        total += ProcessCpuMicroseconds() - start;
    }
    fader->SetValueGuarded(0, 0, 400, kMaskAll, kOriginUser);
    fader->SetValueGuarded(0, 0, 600, kMaskAll, kOriginUser);
    if (fader->GetRawValue(kMembers - 1, 0) == lastBefore) {
        state.SkipWithError("the edit did not reach the last member of the link group");
        return;
    }
    const double perEdit = state.iterations() ? total / double(state.iterations()) : 0;
    state.counters["us_per_edit"] = perEdit;
    state.counters["ratio_to_goal"] = perEdit / kGoalMicroseconds;
    state.SetLabel("goal: under 50 us of CPU per edit (ratio below 1)");
}
BENCHMARK(BM_LinkedFaderEdit);

} // namespace
