#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "console/logic/mem_channel_copy.h"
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
// channels (16 channels): the link propagation that the fader's procedure
// runs (levels along the fader table, the backup faders) and the set itself.
void BM_LinkedFaderEdit(benchmark::State& state)
{
    constexpr double kGoalMicroseconds = 50.0;
    Blocks blocks;
    CMixerMemory model;
    model.BuildModel(MixerMemoryDescRec {}, blocks.Rec(), 1, nullptr, nullptr);
    model.ResetModel(1);
    model.RegisterCallbackAll(kMaskAll, Observer);
    using namespace ElemIdx;
    model.Element(kGroupSelectorMask)->StoreIfChanged(0, 0, 0x3FFFFFFF, 0);
    model.Element(kGroupIsRelative)->StoreIfChanged(0, 0, 1, 0);
    for (uint32_t c = 0; c < 16; ++c) {
        model.Element(kInputPair)->StoreIfChanged(c, 0, 1, 0);
        model.Element(kGroupID_Input)->StoreIfChanged(c, 0, 1, 0);
        model.Element(kInputFader)->StoreIfChanged(c, 0, int32_t(400 + 20 * c), 0);
        model.Element(kRP_Input_Fader)->StoreIfChanged(c, 0, int32_t(400 + 20 * c), 0);
    }
    CChannelCopyPaste* groups = model.ChannelCopyPaste();
    CElement* fader = model.Element(kInputFader);
    int32_t v = 400;
    double total = 0;
    for (auto _ : state) {
        v = v == 400 ? 600 : 400;
        const auto start = std::chrono::steady_clock::now();
        ChangeRec rec {int32_t(kInputFader), 0, 0, v};
        groups->PropagateLinkedChange(kMaskAll, rec, 0, 0x20, nullptr, int32_t(kRP_Input_Fader), nullptr,
                                      CChannelCopyPaste::kIdentityMapping);
        benchmark::DoNotOptimize(fader->SetValueGuarded(0, 0, rec.value, kMaskAll, kOriginUser));
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    const double perEdit = state.iterations() ? total / double(state.iterations()) : 0;
    state.counters["us_per_edit"] = perEdit;
    state.counters["ratio_to_goal"] = perEdit / kGoalMicroseconds;
    state.SetLabel("goal: under 50 us (ratio below 1)");
}
BENCHMARK(BM_LinkedFaderEdit);

} // namespace
