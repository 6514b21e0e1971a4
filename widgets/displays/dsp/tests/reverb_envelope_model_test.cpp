/*
 * Checks how the reverb model turns its integer parameters into a decay shape, and how it draws
 * envelopes and curves from that shape. Each family has a stored level table with native settings;
 * other settings stretch time, shift the build-up and scale the three bands relative to it. The
 * tests call setters and then read current(), whose values are already up to date. Drawing
 * envelopes also needs columns and spanMs to be set, and the caller supplies the output buffers.
 */
#include "widgets/displays/dsp/reverb_envelope_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace NS_Displays;

namespace {

// The settings at which a family's table is used unstretched, with the table length and reverb
// time expected there. Index 26, for example, stands for 2.9 s, hence 2900 ms.
struct Native {
    int family, rtIndex, size, delay;
    int tableLength;
    float nativeRtMs;
};
constexpr Native kNatives[] = {
    {kReverbHall, 26, 30, 51, 1909, 2900.0f},
    {kReverbRoom, 2, 19, 26, 517, 500.0f},
    {kReverbPlate, 25, 15, 0, 2113, 2800.0f},
};

// A model as the graph sets it up: a family, then its parameters.
void setUp(ReverbEnvelopeModel& m, const Native& n, int hiRatio = 10, int lowRatio = 10)
{
    m.setFamily(n.family);
    m.setReverbTimeIndex(n.rtIndex);
    m.setRoomSize(n.size);
    m.setDelay(n.delay);
    m.setInitialDelay(0);
    m.setHpf(0);
    m.setLpf(60);
    // Ratios count in tenths: 10 means 1.0, so by default the low and high bands decay as fast as
    // the middle one.
    m.setHiRatio(hiRatio);
    m.setLowRatio(lowRatio);
    m.setLowFreq(20);
}

} // namespace

TEST(ReverbEnvelope, ReverbTimeFollowsRoomSize)
{
    // The result is the table time times a size factor, rounded to whole milliseconds. Each size
    // step above the family's reference multiplies by 1.035 and each step below by 0.965; the two
    // are not inverses, so ten steps give 1.4106 and 0.7003.
    struct Case {
        int family, size, index;
        float seconds;
    } cases[] = {
        {kReverbHall, 30, 26, 2.9f}, // at the reference size: the table's time
        {kReverbRoom, 19, 2, 0.5f},
        {kReverbPlate, 15, 69, 30.0f},
        {kReverbHall, 40, 0, 0.423f}, // 0.3 x 1.035^10 = 0.42318
        {kReverbPlate, 5, 47, 3.501f}, // 5.0 x 0.965^10 = 3.50070
        // Ties at half a millisecond round up: the table's float 2.9 lies just
        // above 2.9 (3001.50010 ms), and 0.5 x 1.035 x 1000 lands on 517.5 in double.
        {kReverbHall, 31, 26, 3.002f},
        {kReverbRoom, 20, 2, 0.518f},
        {7, 0, 10, 1.3f}, // no family: no size factor
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(reverbTimeSeconds(c.family, c.size, c.index), c.seconds)
            << c.family << " " << c.size << " " << c.index;
    // The table's steps are uneven: 0.5 s from index 47 to 48, but 5 s from 68 to 69. One linear
    // formula cannot replace it.
    EXPECT_FLOAT_EQ(reverbTimeTable(47), 5.0f);
    EXPECT_FLOAT_EQ(reverbTimeTable(48), 5.5f);
    EXPECT_FLOAT_EQ(reverbTimeTable(58), 11.0f);
    EXPECT_FLOAT_EQ(reverbTimeTable(68), 25.0f);
}

TEST(ReverbEnvelope, ShapesAtTheirNativeValuesAreUnchanged)
{
    ReverbEnvelopeModel m;
    for (const Native& n : kNatives) {
        // One model passes through all families, so setUp has to renew the parameters that the
        // previous family left behind.
        setUp(m, n);
        const ReverbDecayShape& s = m.current();
        EXPECT_EQ(s.tableLength, n.tableLength) << n.family;
        EXPECT_FLOAT_EQ(s.nativeRtMs, n.nativeRtMs) << n.family;
        EXPECT_NEAR(s.onsetScale, 1.0f, 1e-6) << n.family;
        EXPECT_NEAR(s.onsetMs, s.nativeOnsetMs, 1e-4) << n.family;
        for (int k = 0; k < kReverbBands; ++k) {
            EXPECT_NEAR(s.bandScale[k], 1.0f, 1e-6) << n.family << " band " << k;
            EXPECT_NEAR(s.bandOffset[k], 0.0f, 1e-4) << n.family << " band " << k;
        }
        // The peak of the table lies at the end of the build-up, about 86 .. 88 dB.
        const float peak = *std::max_element(s.levels.begin(), s.levels.end());
        EXPECT_GT(peak, 85.5f) << n.family;
        EXPECT_LT(peak, 88.5f) << n.family;
    }
}

TEST(ReverbEnvelope, StretchesToTheReverbTimeAndLimitsTheBuildUp)
{
    ReverbEnvelopeModel m;
    setUp(m, kNatives[0]);
    m.setReverbTimeIndex(47); // 5 s
    const ReverbDecayShape& s = m.current();
    const float rt = 5000.0f;
    // Build-up plus decay span the reverb time again: the native end of the
    // decay (its native reverb time) is reached at 5 s.
    EXPECT_NEAR(s.nativeTime(rt, 1), s.nativeRtMs, 0.5f);
    // The build-up is a fixed fraction of the reverb time, so it lengthens along with the decay.
    EXPECT_NEAR(s.onsetMs, s.onsetFraction * rt, 0.01f);

    // A delay that would make the build-up longer than 40 % of the reverb time.
    ReverbEnvelopeModel room;
    setUp(room, kNatives[1]);
    room.setDelay(63);
    // The limit is 40 % of 500 ms, or 200 ms. The next check shows that the build-up is compressed
    // rather than cut off: at 200 ms the shape has still reached its native end of build-up.
    EXPECT_FLOAT_EQ(room.current().onsetMs, 0.4f * 500.0f);
    EXPECT_FLOAT_EQ(room.current().nativeTime(200.0f, 1), room.current().nativeOnsetMs);
}

TEST(ReverbEnvelope, LevelsBeyondTheTableFollowTheLastSegment)
{
    ReverbEnvelopeModel m;
    const ReverbDecayShape& s = m.shape(kReverbRoom);
    const int n = s.tableLength;
    EXPECT_FLOAT_EQ(s.nativeLevel(float(n)), s.levels[n - 1]);
    // Beyond the table the distance counts from n, not from the last index n - 1. The factor
    // 8.685889638 is 20 / ln 10 and turns a natural-log rate into dB: a rate of -0.001 per ms adds
    // -0.0869 dB over 10 ms.
    EXPECT_FLOAT_EQ(s.nativeLevel(float(n) + 10.0f), s.levels[n - 1] + s.tailRatePerMs * 8.685889638f * 10.0f);
    EXPECT_FLOAT_EQ(s.nativeLevel(10.5f), (s.levels[10] + s.levels[11]) / 2.0f);
    // The first entry continues the line through the next two: levels of 10 and 12 there would
    // give 8 here.
    EXPECT_FLOAT_EQ(s.levels[0], s.levels[1] - (s.levels[2] - s.levels[1]));
}

TEST(ReverbEnvelope, SettersLimitTheirValues)
{
    ReverbEnvelopeModel m;
    setUp(m, kNatives[0]);
    // Pairs a setter with the public field it writes. The cases run on one model without a reset,
    // so each check reads just the field its own setter changed.
    struct Case {
        void (ReverbEnvelopeModel::*set)(int);
        int value;
        const int16_t ReverbEnvelopeModel::*field;
        int expected;
    } cases[] = {
        {&ReverbEnvelopeModel::setLpf, 0, &ReverbEnvelopeModel::lpfIndex, 34},
        {&ReverbEnvelopeModel::setLpf, 99, &ReverbEnvelopeModel::lpfIndex, 60},
        {&ReverbEnvelopeModel::setLowFreq, 0, &ReverbEnvelopeModel::lowFreqIndex, 1},
        {&ReverbEnvelopeModel::setLowFreq, 60, &ReverbEnvelopeModel::lowFreqIndex, 59},
        {&ReverbEnvelopeModel::setHiRatio, 0, &ReverbEnvelopeModel::hiRatio, 1},
        {&ReverbEnvelopeModel::setHiRatio, 11, &ReverbEnvelopeModel::hiRatio, 10},
        {&ReverbEnvelopeModel::setLowRatio, 15, &ReverbEnvelopeModel::lowRatio, 14},
        {&ReverbEnvelopeModel::setHpf, 53, &ReverbEnvelopeModel::hpfIndex, 52},
        {&ReverbEnvelopeModel::setInitialDelay, -5, &ReverbEnvelopeModel::initialDelay, 0},
        {&ReverbEnvelopeModel::setInitialDelay, 2000, &ReverbEnvelopeModel::initialDelay, 1250},
        {&ReverbEnvelopeModel::setReverbTimeIndex, 70, &ReverbEnvelopeModel::rtIndex, 69},
        {&ReverbEnvelopeModel::setRoomSize, -1, &ReverbEnvelopeModel::roomSize, 0},
        {&ReverbEnvelopeModel::setDelay, 64, &ReverbEnvelopeModel::delay, 63},
        {&ReverbEnvelopeModel::setFamily, 3, &ReverbEnvelopeModel::family, 2},
        {&ReverbEnvelopeModel::setDiffusion, 11, &ReverbEnvelopeModel::diffusion, 10},
        {&ReverbEnvelopeModel::setExtra, 0, &ReverbEnvelopeModel::extra, 1},
    };
    for (const Case& c : cases) {
        (m.*c.set)(c.value);
        EXPECT_EQ(m.*c.field, c.expected) << c.value;
    }
    // The frequency follows from the limited index, not from the argument: 0 becomes 34, which is
    // 1 kHz.
    m.setLpf(0);
    EXPECT_FLOAT_EQ(m.lpfHz, 1000.0f);
    m.setLowFreq(0);
    EXPECT_FLOAT_EQ(m.lowFreqHz, 22.0f);
    // The initial delay counts in tenths of a millisecond, so its limit of 1250 means 125 ms.
    m.setInitialDelay(125);
    EXPECT_FLOAT_EQ(m.current().predelayMs, 12.5f);
}

TEST(ReverbEnvelope, RatiosShapeTheBands)
{
    ReverbEnvelopeModel m;
    setUp(m, kNatives[0]);
    // This reference is kept across the setter calls below and must show their results, so the
    // model has to update the current shape in place.
    const ReverbDecayShape& s = m.current();
    EXPECT_NEAR(s.ratio100, 1.0f, 1e-6); // 0 dB shelves
    EXPECT_NEAR(s.ratio10k, 1.0f, 1e-6);

    m.setHiRatio(5); // a -6 dB first-order shelf above 4 kHz: the top decays faster
    // The shelf ends at 0.5, but a first-order slope from 4 kHz has not quite arrived there at 10
    // kHz, which leaves a value slightly above it.
    EXPECT_GT(s.ratio10k, 0.5f);
    EXPECT_LT(s.ratio10k, 0.6f);
    EXPECT_NEAR(s.ratio100, 1.0f, 0.01f);
    // The scale is the inverse of the ratio: a band that lasts half as long runs through the table
    // twice as fast.
    EXPECT_NEAR(s.bandScale[2], 1.0f / s.ratio10k, 1e-4);
    m.setLowRatio(14); // the bottom lasts longer
    EXPECT_GT(s.ratio100, 1.3f);

    m.columns = 280;
    m.spanMs = 5000;
    std::vector<float> low(280), high(280);
    m.envelopeLevels(0, low.data());
    m.envelopeLevels(2, high.data());
    // Column 200 lies at 200 x 5000 / 280, about 3571 ms, late enough for the different decay
    // rates to have separated the bands.
    EXPECT_GT(low[200], high[200] + 10.0f);

    std::vector<float> rt(90);
    m.reverbTimeCurve(rt.data(), 90);
    // The curve is in milliseconds and runs from low to high frequencies. Its ends approach 4060
    // and 1450 ms; the tolerance allows for shelves that have not fully levelled out.
    EXPECT_NEAR(rt[0], 2900.0f * 1.4f, 60.0f);
    EXPECT_NEAR(rt[89], 2900.0f * 0.5f, 60.0f);
}

TEST(ReverbEnvelope, ColumnsBeforeTheInitialDelayAreSilent)
{
    ReverbEnvelopeModel m;
    setUp(m, kNatives[2]);
    m.columns = 280;
    m.spanMs = 500;
    m.setInitialDelay(1000); // 100 ms
    m.setHpf(40); // 2 kHz
    for (int band = 0; band < kReverbBands; ++band) {
        std::vector<float> out(280);
        m.envelopeLevels(band, out.data());
        const double f = reverbBandFrequency(band);
        // The filter gain at the band's frequency is added to the -96 dB floor as well, so silent
        // columns may lie below -96.
        const float g = float(m.lpf().responseDb(f, 44100) + m.hpf().responseDb(f, 44100));
        const float colMs = 500.0f / 280.0f;
        for (int i = 0; i < 280 && i * colMs < 100.0f; ++i)
            ASSERT_FLOAT_EQ(out[i], -96.0f + g) << band << " " << i;
        // Guards against an envelope that stays silent after the delay, which the loop above would
        // not notice.
        EXPECT_GT(*std::max_element(out.begin(), out.end()), -96.0f + g + 50.0f);
    }
    // A column falls on the peak of the envelope: 96 dB below the shape's peak.
    std::vector<float> mid(280);
    // Opens the high-pass again, so that its 2 kHz corner does not lower the middle band's peak.
    m.setHpf(0);
    m.envelopeLevels(1, mid.data());
    const float top = *std::max_element(m.current().levels.begin(), m.current().levels.end());
    // Columns are about 1.79 ms apart and can miss the exact peak, hence the tolerance of 0.5 dB.
    EXPECT_NEAR(*std::max_element(mid.begin(), mid.end()), top - 96.0f, 0.5f);

    std::vector<float> curve(90);
    m.setHpf(40);
    m.filterCurve(curve.data(), 90);
    for (float v : curve)
        EXPECT_GE(v, -96.0f);
    // With the high-pass at 2 kHz the low end of the curve must lie below its upper part.
    EXPECT_LT(curve[0], curve[80]);
}
