// The value text of every parameter of four loaded effects, as a bound
// control asks for it: IMemAPI::MAPI_valueToText on element 127, through
// the model mutex, the address lookup and the effect display's formatting,
// over the real model. The figure is the CPU time of the whole process per
// text (every thread counts), printed with its ratio to the goal.

#include <benchmark/benchmark.h>

#include <QString>
#include <ctime>
#include <vector>

#include "console/logic/effects/effect_tables.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/model/mem_element.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/recording_memapi.h"

namespace {

constexpr double kGoalMicroseconds = 20.0;

double processCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Text {
    short rack, parameter;
    int value;
};

void BM_FullRackValueTexts(benchmark::State& state)
{
    qarnTestApp();
    RecordingMemAPI::Ptr model = RecordingMemAPI::create();
    model->setRecording(false);
    CElement* fx = model->model()->Element(FxAddr::kEffect);
    // A multiband dynamics, the modelled equalizer, a freeze and a delay with
    // early reflections: reverb and level tables, frequency series, sample
    // times, notes and glyph texts.
    const int types[4] = {49, 56, 41, 35};
    std::vector<Text> texts;
    for (short rack = 0; rack < 4; ++rack) {
        fx->StoreRaw(uint32_t(rack), FxAddr::kEffectType, types[rack], 0);
        for (int d = 0; d < EffectTables::kParamCount; ++d) {
            const int p = EffectTables::DisplayMap(types[rack], d);
            if (p == EffectTables::kNone)
                continue;
            const short parameter = short(EffectTables::kFirstParam + p);
            texts.push_back({rack, parameter, fx->GetRawValue(uint32_t(rack), uint32_t(parameter))});
        }
    }
    QString text;
    size_t shown = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        for (const Text& t : texts) {
            model->MAPI_valueToText(t.rack, 0, &text, nullptr, t.value, 0, FxAddr::kEffect, t.parameter);
            if (text.isEmpty())
                state.SkipWithError("an effect parameter has no text");
            benchmark::DoNotOptimize(text);
        }
        shown += texts.size();
    }
    const double perText = (processCpuSeconds() - cpuStart) * 1e6 / double(shown ? shown : 1);
    state.counters["texts_per_rack_set"] = double(texts.size());
    state.counters["cpu_us_per_text"] = perText;
    state.counters["ratio_to_goal"] = perText / kGoalMicroseconds;
    state.SetLabel("goal: under 20 us of CPU per text (ratio below 1)");
}
BENCHMARK(BM_FullRackValueTexts)->Unit(benchmark::kMicrosecond);

} // namespace
