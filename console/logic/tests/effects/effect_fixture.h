/*
 * Gives each effect test a freshly created model and two routes into it. The raw helpers write
 * element values directly to arrange a state, while set goes through the effect display, so its
 * rules run and its result can be checked. A failed assertion in SetUp keeps the test body from
 * running with null pointers.
 */
#pragma once
// The effect display of a real model, with helpers that put a rack into a
// state without going through the display.

#include <gtest/gtest.h>

#include "console/logic/effects/effect_display.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/model/mem_element.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/recording_memapi.h"

class EffectFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kMask = 2047;
    static constexpr int kOrigin = 1;

    void SetUp() override
    {
        qarnTestApp();
        model = RecordingMemAPI::create();
        ASSERT_NE(model->model(), nullptr);
        disp = model->model()->EffectDisp();
        ASSERT_NE(disp, nullptr);
        fx = element(FxAddr::kEffect);
    }
    CElement* element(uint32_t e) const { return model->model()->Element(e); }
    // Raw stores: no range, no procedure.
    void setType(int rack, int type) { fx->StoreRaw(uint32_t(rack), FxAddr::kEffectType, type, 0); }
    // Effect parameters start at element parameter 11, so index 1 is stored at parameter 12.
    void setParam(int rack, int index, int32_t v) { fx->StoreRaw(uint32_t(rack), uint32_t(11 + index), v, 0); }
    int32_t param(int rack, int index) const { return fx->GetRawValue(uint32_t(rack), uint32_t(11 + index)); }
    void setTempo(int rack, int bpm) { fx->StoreRaw(uint32_t(rack), FxAddr::kEffectBPM, bpm, 0); }
    void setSampleRate(int fs) { element(FxAddr::kBackupCurrentFs)->StoreRaw(0, 0, fs, 0); }
    int set(int rack, int control, int32_t v) { return disp->SetParamValue(rack, control, v, kMask, kOrigin); }

    // Holds the model for the test's duration; disp and fx are plain pointers obtained from it.
    RecordingMemAPI::Ptr model;
    CEffectDisp* disp = nullptr;
    CElement* fx = nullptr;
};
