#include "widgets/displays/dsp/reverb_value_scales.h"

#include <gtest/gtest.h>

using namespace NS_Displays;

namespace {

const ReverbKnobInfo& knobOf(int kind)
{
    for (const ReverbKnobInfo& k : kReverbKnobs)
        if (k.kind == kind)
            return k;
    return kReverbKnobs[0];
}

// A hall at its native values, with a given initial delay (0.1 ms).
void hall(ReverbEnvelopeModel& m, int initialDelay = 0, int rtIndex = 26)
{
    m.setFamily(kReverbHall);
    m.setReverbTimeIndex(rtIndex);
    m.setRoomSize(30);
    m.setDelay(51);
    m.setInitialDelay(initialDelay);
    m.setHiRatio(10);
    m.setLowRatio(10);
    m.setLowFreq(32);
    m.columns = 280;
    m.spanMs = 5000;
}

} // namespace

TEST(ReverbValueScales, FrequencyScales)
{
    // The rows of the graph: 100 Hz, 1 kHz and 10 kHz along 90 pixels from x 39.
    EXPECT_EQ(logPixel(100, 39, 129), 59);
    EXPECT_EQ(logPixel(1000, 39, 129), 89);
    EXPECT_EQ(logPixel(10000, 39, 129), 119);
    EXPECT_NEAR(logFrequency(0, 90), 20.0f, 1e-4);
    EXPECT_NEAR(logFrequency(90, 90), 20000.0f, 1.0f);
    EXPECT_NEAR(logFrequency(30, 90), 200.0f, 0.01f);

    struct Case {
        float f;
        int index, hpf, lpf, lowFreq;
    } cases[] = {
        {10, 0, 0, 34, 1},      {20, 0, 0, 34, 1},       {20.9f, 0, 0, 34, 1},
        {21, 1, 1, 34, 1},      {1000, 34, 34, 34, 34},  {1050, 35, 35, 35, 35},
        {8000, 52, 52, 52, 52}, {20000, 60, 52, 60, 59}, {25000, 60, 52, 60, 59},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frequencyIndexFor(c.f), c.index) << c.f;
        EXPECT_EQ(hpfIndexFor(c.f), c.hpf) << c.f;
        EXPECT_EQ(lpfIndexFor(c.f), c.lpf) << c.f;
        EXPECT_EQ(lowFreqIndexFor(c.f), c.lowFreq) << c.f;
    }
}

TEST(ReverbValueScales, ConsoleAndGraphValues)
{
    const ReverbKnobInfo& lpf = knobOf(kReverbKindLpf);
    EXPECT_EQ(reverbGraphValue(kReverbKindLpf, 0, 0, 26, lpf), 34.0f); // 1 kHz
    EXPECT_EQ(reverbGraphValue(kReverbKindLpf, 26, 0, 26, lpf), 60.0f); // 20 kHz
    EXPECT_EQ(reverbConsoleValue(kReverbKindLpf, 60.0f, 0, 26, lpf), 26);
    for (int kind : {int(kReverbKindHiRatio), int(kReverbKindLowRatio), int(kReverbKindLowFreq)}) {
        EXPECT_EQ(reverbGraphValue(kind, 0, 0, 9, knobOf(kind)), 1.0f) << kind;
        EXPECT_EQ(reverbConsoleValue(kind, 1.0f, 0, 9, knobOf(kind)), 0) << kind;
    }
    const ReverbKnobInfo& delay = knobOf(kReverbKindInitialDelay);
    EXPECT_EQ(reverbGraphValue(kReverbKindInitialDelay, 125, 0, 250, delay), 625.0f);
    EXPECT_EQ(reverbConsoleValue(kReverbKindInitialDelay, 625.0f, 0, 250, delay), 125);
    EXPECT_EQ(reverbGraphValue(kReverbKindTime, 26, 0, 69, knobOf(kReverbKindTime)), 26.0f);
}

TEST(ReverbValueScales, KnobPositions)
{
    ReverbEnvelopeModel m;
    hall(m);
    const ReverbKnobInfo& time = knobOf(kReverbKindTime);
    EXPECT_EQ(reverbKnobPosition(m, time, 26, 5000), QPoint(36 + 162, 317)); // 2900 of 5000 ms over 280 px
    EXPECT_EQ(reverbKnobPosition(m, time, 26, 1000), QPoint(316, 317)); // beyond the span: its end
    // The initial delay always measures against 500 ms.
    hall(m, 1000);
    EXPECT_EQ(reverbKnobPosition(m, knobOf(kReverbKindInitialDelay), 1000, 50000), QPoint(36 + 56, 331));

    const ReverbKnobInfo& hpf = knobOf(kReverbKindHpf);
    EXPECT_EQ(reverbKnobPosition(m, hpf, 0, 5000), QPoint(36, 125));
    EXPECT_EQ(reverbKnobPosition(m, hpf, 52, 5000), QPoint(114, 46));
    EXPECT_EQ(reverbKnobPosition(m, hpf, 99, 5000), QPoint(114, 46)); // limited to its range

    const ReverbKnobInfo& diffusion = knobOf(kReverbKindDiffusion);
    EXPECT_EQ(reverbKnobPosition(m, diffusion, 5, 5000), QPoint(266, 122));
    EXPECT_NEAR(reverbDragDiffusion(diffusion, 126 + 10 + 140), 5.0f, 1e-5);

    // The delay knob marks the envelope's peak, at least three columns after the initial delay.
    hall(m, 0);
    const float colMs = 5000.0f / 280.0f;
    const float peak = reverbKnobTimeMs(m, kReverbKindDelay);
    EXPECT_FLOAT_EQ(peak, std::max(3.0f, std::trunc(m.current().onsetMs / colMs)) * colMs);
}

TEST(ReverbValueScales, KnobsBeyondTheSpan)
{
    ReverbEnvelopeModel m;
    hall(m);
    EXPECT_TRUE(reverbKnobShownInSpan(m, kReverbKindHiRatio, 500)); // 500 ms holds a 10th of 2.9 s
    EXPECT_TRUE(reverbKnobShownInSpan(m, kReverbKindRoomSize, 5000));
    hall(m, 0, 69); // 30 s
    EXPECT_FALSE(reverbKnobShownInSpan(m, kReverbKindHiRatio, 500));
    EXPECT_FALSE(reverbKnobShownInSpan(m, kReverbKindLowRatio, 2000));
    EXPECT_TRUE(reverbKnobShownInSpan(m, kReverbKindLowRatio, 50000));
    hall(m, 1250); // the initial delay fills the span
    EXPECT_FALSE(reverbKnobShownInSpan(m, kReverbKindRoomSize, 100));
    EXPECT_TRUE(reverbKnobShownInSpan(m, kReverbKindDiffusion, 100));
}

TEST(ReverbValueScales, DraggedValues)
{
    ReverbEnvelopeModel m;
    hall(m);
    struct Case {
        float tMs;
        int rtIndex;
    } times[] = {{2900, 26}, {2940, 26}, {2960, 27}, {-5, 0}, {100, 0}, {400, 1}, {60000, 69}};
    for (const Case& c : times)
        EXPECT_EQ(rtIndexForTime(m, c.tMs), c.rtIndex) << c.tMs;

    EXPECT_EQ(initialDelayForTime(0.05f), 0);
    EXPECT_EQ(initialDelayForTime(12.7f), 120);
    EXPECT_EQ(initialDelayForTime(200.0f), 1250);

    EXPECT_EQ(hiRatioForTime(m, 1450), 5);
    EXPECT_EQ(hiRatioForTime(m, 0), 1);
    EXPECT_EQ(hiRatioForTime(m, 5000), 10);
    EXPECT_EQ(lowRatioForTime(m, 5000), 14);

    // The size whose reverb at the native time ends at the dragged time.
    EXPECT_EQ(sizeForTime(m, 2900), 30);
    EXPECT_EQ(sizeForTime(m, 2800), 29); // 29.01
    EXPECT_EQ(sizeForTime(m, 3200), 31); // 32.86, beyond the largest size
    EXPECT_EQ(sizeForTime(m, -1), 0);

    // The native delay puts the build-up where the shape has it.
    EXPECT_EQ(delayForTime(m, m.current().onsetMs), 51);
    EXPECT_EQ(delayForTime(m, 0), 0);

    // A drag along the time track and along a frequency diagonal.
    const ReverbKnobInfo& time = knobOf(kReverbKindTime);
    EXPECT_FLOAT_EQ(reverbDragTimeMs(time, 5000, {36 + 13 + 140, 0}), 2500.0f);
    const ReverbKnobInfo& hpf = knobOf(kReverbKindHpf);
    EXPECT_NEAR(reverbDragFrequency(hpf, {36 + 13 + 60, 125 + 30 - 60}), 2000.0f, 0.5f);
}
