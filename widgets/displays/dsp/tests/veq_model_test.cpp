/*
 * Checks the equaliser graph without a widget: the parameter mappers, the model's frequency
 * response, the binding between console values and model codes, and the plot geometry.
 * Expectations are mostly worked numbers, and filter behaviour is observed through responseDb,
 * which sees a new gain, frequency or Q once setParameter has redesigned the band. The model tests
 * start from a preset-loaded model, while the binding tests feed raw integers through mappers
 * built from one common set of ranges. Each test builds its own objects, so none depends on
 * another having run.
 */
#include "widgets/displays/dsp/veq_binding.h"
#include "widgets/displays/dsp/veq_graph_geometry.h"
#include "widgets/displays/dsp/veq_model.h"
#include "widgets/displays/dsp/veq_param.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NS_Displays;

namespace {

const double kFrequencies[] = {20, 63, 100, 315, 1000, 3150, 10000, 19000};

// The rate goes in before the preset because setSampleRate only stores it; the preset's writes
// then design the filters at that rate. The 44100 in the preset's last slot does not replace it,
// since code 36 lies past kLastCode and is ignored.
VEQModel initModel(double rate = 48000)
{
    VEQModel m;
    m.setSampleRate(rate);
    m.applyPreset(VEQModel::initPreset());
    return m;
}

// Console ranges as the effect's parameters have them: types 0..3, frequency
// indices 0..136, gains -180..180 (0.1 dB), on 0..1, Q 0..100, levels -180..180.
VEQRawRanges consoleRanges()
{
    VEQRawRanges r;
    for (int i = 0; i < kVeqParamCount; ++i) {
        switch (veqBindingRow(i).kind) {
        case VEQParam::Null:
            r[i] = {0, 3};
            break;
        case VEQParam::FreqTbl:
            r[i] = {0, 136};
            break;
        case VEQParam::Log:
            r[i] = {0, 100};
            break;
        case VEQParam::Linear:
            // On switches and gains share the Linear kind, so the upper value tells them apart: 1
            // means a switch with raw 0..1, 18 means a gain or level with raw -180..180.
            r[i] = veqBindingRow(i).high == 1.0f ? VEQRawRange {0, 1} : VEQRawRange {-180, 180};
            break;
        }
    }
    return r;
}

} // namespace

TEST(VEQParam, MappersConvertBothWays)
{
    // FreqTbl needs no value range, hence the two zeros. Indices 32 and 72 stand for 100 Hz and
    // 1000 Hz, so a decade takes 40 steps here, and requests of 10 Hz and 50 kHz stop at the ends,
    // 0 and 136.
    const auto freq = VEQParam::create(VEQParam::FreqTbl, 0, 136, 0, 0);
    EXPECT_EQ(freq->toRaw(1000.0f), 72);
    EXPECT_EQ(freq->toRaw(10.0f), 0);
    EXPECT_EQ(freq->toRaw(50000.0f), 136);
    EXPECT_FLOAT_EQ(freq->toValue(72), 1000.0f);
    EXPECT_FLOAT_EQ(freq->toValue(32), 100.0f);

    // The log mapper moves by equal ratios: the middle raw value gives 0.5 * (16 / 0.5)^(50/100) =
    // 2.828, the geometric mean of the ends and not their average of 8.25.
    const auto q = VEQParam::create(VEQParam::Log, 0, 100, 0.5f, 16.0f);
    EXPECT_NEAR(q->toValue(50), 0.5 * std::sqrt(32.0), 1e-5);
    EXPECT_FLOAT_EQ(q->toValue(0), 0.5f);
    EXPECT_NEAR(q->toValue(100), 16.0f, 1e-5);
    // The factor 1.0001 keeps float rounding from leaving the value just under step 37. One step
    // is a ratio of about 1.035, so the nudge is far too small to reach step 38.
    EXPECT_EQ(q->toRaw(q->toValue(37) * 1.0001f), 37);

    // 36 dB spread over 360 raw steps makes 0.1 dB per step, so raw 60 is 6 dB and -6 dB is raw
    // -60.
    const auto gain = VEQParam::create(VEQParam::Linear, -180, 180, -18.0f, 18.0f);
    EXPECT_FLOAT_EQ(gain->toValue(0), 0.0f);
    EXPECT_FLOAT_EQ(gain->toValue(60), 6.0f);
    EXPECT_EQ(gain->toRaw(-6.0f), -60);
    EXPECT_EQ(gain->toRaw(40.0f), 180); // beyond the range: its end

    const auto on = VEQParam::create(VEQParam::Linear, 0, 1, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(on->toValue(1), 1.0f);
    const auto type = VEQParam::create(VEQParam::Null, 0, 3, 0, 0);
    EXPECT_FLOAT_EQ(type->toValue(3), 3.0f);
    // The Null mapper passes the number through and truncates on the way back, so 2.9 becomes type
    // 2, not 3.
    EXPECT_EQ(type->toRaw(2.9f), 2);
    // An unknown kind yields a null mapper, a case that VEQBinding has to handle wherever it uses
    // one.
    EXPECT_EQ(VEQParam::create(4, 0, 1, 0, 1), nullptr);
}

TEST(VEQModel, InitPresetIsFlat)
{
    const VEQModel m = initModel();
    EXPECT_EQ(m.band1Type(), 2);
    EXPECT_EQ(m.band6Type(), 2);
    for (int b = 1; b <= kVeqBands; ++b) {
        EXPECT_TRUE(m.bandOn(b)) << b;
        EXPECT_EQ(m.bandGain(b), 0.0) << b;
    }
    for (double f : kFrequencies)
        for (int band = 0; band <= kVeqBands; ++band)
            EXPECT_NEAR(m.responseDb(f, band), 0.0, 1e-9) << f << " band " << band;
    // The model widens the preset's float to double, so the expected value must start from the
    // same float; a plain double 307.4 would differ in the low digits.
    EXPECT_EQ(m.auxValue(29), double(307.4f));
    // Code 32 is given in dB but stored as a linear factor, unlike code 29 above, which is stored
    // as it comes.
    EXPECT_DOUBLE_EQ(m.auxValue(32), std::pow(10.0, -1.32f / 20.0));
    EXPECT_EQ(m.level1(), 1.0); // 0 dB
    EXPECT_STREQ(VEQModel::initPresetName(), "Init");
}

TEST(VEQModel, EqualBoostAndCutCancel)
{
    VEQModel m = initModel();
    for (int code : {10, 14}) // bands 2 and 3 at 1 kHz, Q 2
        m.setParameter(code, 1000.0f);
    // Codes 9 and 13 are the two Q values, 8 and 12 the two gains. Frequency and Q must both match
    // for the boost and the cut to have the same shape and cancel at every frequency.
    m.setParameter(9, 2.0f);
    m.setParameter(13, 2.0f);
    m.setParameter(8, 12.0f);
    m.setParameter(12, -12.0f);
    EXPECT_NEAR(m.responseDb(1000, 2), 12.0, 1e-9);
    EXPECT_NEAR(m.responseDb(1000, 3), -12.0, 1e-9);
    for (double f : kFrequencies)
        EXPECT_NEAR(m.responseDb(f, 0), 0.0, 1e-9) << f;
    // A band that is off drops out of the whole response, not out of its own.
    m.setParameter(11, 0.0f);
    // With band 3 off only the boost is left in the sum. Asking for band 3 alone still gives -12
    // dB, because a single-band query does not look at the on flag.
    EXPECT_NEAR(m.responseDb(1000, 0), 12.0, 1e-9);
    EXPECT_NEAR(m.responseDb(1000, 3), -12.0, 1e-9);
}

TEST(VEQModel, OuterBandsByType)
{
    VEQModel m = initModel();
    // The preset leaves band 1 at type 2, the first-order shelf, so its gain counts here.
    m.setParameter(VEQModel::kBand1Gain, 20.0f);
    m.setParameter(VEQModel::kBand1Freq, 1000.0f);
    EXPECT_NEAR(m.responseDb(5, 1), 20.0, 0.01); // shelf below the corner
    EXPECT_NEAR(m.responseDb(20000, 1), 0.0, 0.2); // a first-order transition
    EXPECT_NEAR(m.responseDb(5, 0), 20.0, 0.01);
    m.setParameter(VEQModel::kBand1On, 0.0f);
    EXPECT_NEAR(m.responseDb(5, 0), 0.0, 1e-9);
    m.setParameter(VEQModel::kBand1On, 1.0f);

    // A high-pass ignores the gain.
    m.setParameter(VEQModel::kBand1Type, 0.0f);
    const double hp = m.responseDb(1000, 1);
    // At its corner a second-order Butterworth filter passes half the power: 10 * log10(0.5) =
    // -3.0103 dB.
    EXPECT_NEAR(hp, -3.0103, 1e-3);
    m.setParameter(VEQModel::kBand1Gain, -6.0f);
    EXPECT_DOUBLE_EQ(m.responseDb(1000, 1), hp);

    m.setParameter(VEQModel::kBand6Type, 0.0f);
    m.setParameter(VEQModel::kBand6Freq, 5000.0f);
    EXPECT_NEAR(m.responseDb(5000, 6), -3.0103, 1e-3);
    m.setParameter(VEQModel::kBand6Type, 3.0f);
    m.setParameter(VEQModel::kBand6Gain, -12.0f);
    // 23000 Hz is chosen close to the top of the shelf yet under the 23040 Hz limit at which the
    // model stops evaluating. The wide tolerance allows for a shelf that has not fully levelled
    // out.
    EXPECT_NEAR(m.responseDb(23000, 6), -12.0, 0.5);
}

TEST(VEQModel, ResetCommands)
{
    VEQModel m = initModel();
    // Band 1 is switched off with a high-pass type while band 6 stays on with a pass type, so that
    // the gains-only reset has to treat the two differently.
    m.setParameter(VEQModel::kBand1Type, 0.0f);
    m.setParameter(VEQModel::kBand1On, 0.0f);
    m.setParameter(VEQModel::kBand6Type, 1.0f);
    m.setParameter(8, 6.0f);
    m.setParameter(10, 5000.0f);
    m.setParameter(VEQModel::kReset, VEQModel::kResetGainsOnly);
    EXPECT_EQ(m.bandGain(2), 0.0);
    EXPECT_EQ(m.band1Type(), 0); // band 1 is off: its type stays
    EXPECT_EQ(m.band6Type(), 2);
    EXPECT_EQ(m.bandFrequency(2), 5000.0);

    // Any reset value other than 2 takes the full path, which also restores on flags, frequencies,
    // Q and both types whether or not a band was on.
    m.setParameter(VEQModel::kReset, 0.0f);
    EXPECT_TRUE(m.bandOn(1));
    EXPECT_EQ(m.band1Type(), 2);
    EXPECT_EQ(m.bandFrequency(2), 200.0);
    EXPECT_EQ(m.bandQ(3), 1.0);
    m.setParameter(40, 1.0f); // beyond the codes: ignored
}

TEST(VEQModel, ResponsesAreEvaluatedBelowTheTopOfTheBand)
{
    VEQModel m = initModel();
    m.setParameter(VEQModel::kBand6Type, 0.0f);
    m.setParameter(VEQModel::kBand6Freq, 10000.0f);
    // Frequencies above 0.48 of the rate are evaluated at that limit: at 48 kHz, 30000 Hz is read
    // as 23040 Hz.
    EXPECT_DOUBLE_EQ(m.responseDb(30000, 6), m.responseDb(0.48 * 48000, 6));
    EXPECT_DOUBLE_EQ(m.responseDb(1000, 7), 0.0);
}

TEST(VEQBinding, ConsoleValuesFillTheModel)
{
    VEQBinding binding;
    binding.rebuild(consoleRanges());
    // Parameters not set below stay at raw 0, which leaves the other bands off and their gains at
    // 0 dB. Only band 1 therefore shapes the whole response checked at the end.
    VEQRawValues raw {};
    raw[14 - kVeqFirstParam] = 1; // band 1 on
    raw[13 - kVeqFirstParam] = 60; // band 1 gain +6 dB
    raw[12 - kVeqFirstParam] = 32; // 100 Hz
    raw[11 - kVeqFirstParam] = 2; // shelf
    raw[16 - kVeqFirstParam] = 72; // band 2 at 1 kHz
    raw[15 - kVeqFirstParam] = 50; // Q 2.83
    VEQModel m;
    // apply must run after rebuild, since without mappers every bound code would receive 0.
    binding.apply(m, VEQBinding::sampleRateFor(44100), raw);
    EXPECT_EQ(m.sampleRate(), 44100.0);
    EXPECT_TRUE(m.bandOn(1));
    EXPECT_FALSE(m.bandOn(2));
    EXPECT_NEAR(m.bandGain(1), 6.0, 1e-6);
    EXPECT_NEAR(m.bandFrequency(2), 1000.0, 1e-3);
    EXPECT_NEAR(m.bandQ(2), 2.828, 1e-3);
    EXPECT_NEAR(m.responseDb(10, 0), 6.0, 0.05);

    VEQParamWrite w {};
    // The path runs from band to model code to row to console parameter: band 2's frequency is
    // code 10, held by parameter 16, and 1000 Hz is raw 72.
    ASSERT_TRUE(binding.writeFor(VEQModel::frequencyCode(2), 1000.0f, &w));
    EXPECT_EQ(w, (VEQParamWrite {16, 72}));
    ASSERT_TRUE(binding.writeFor(VEQModel::gainCode(6), -3.0f, &w));
    EXPECT_EQ(w, (VEQParamWrite {33, -30}));
    // Mode has a model code but no row in the binding, so there is nothing to write.
    EXPECT_FALSE(binding.writeFor(VEQModel::kMode, 1.0f, &w));
}

TEST(VEQBinding, SampleRates)
{
    for (int r : {44100, 88200, 96000})
        EXPECT_EQ(VEQBinding::sampleRateFor(r), double(r));
    // Even 192000, a real rate, falls back to 48000 like zero and negative answers.
    for (int r : {48000, 32000, 0, -1, 192000})
        EXPECT_EQ(VEQBinding::sampleRateFor(r), 48000.0);
    EXPECT_EQ(VEQBinding::maxFrequencyFor(48000), 20000.0);
    EXPECT_EQ(VEQBinding::maxFrequencyFor(96000), 40000.0);
}

TEST(VEQBinding, ASampleRateChangeWritesEveryBandFrequencyAgain)
{
    VEQRawValues raw {};
    for (int i = 0; i < kVeqParamCount; ++i)
        raw[i] = 100 + i;
    // The expected first write is -1, below the raw range: the binding does not clip its writes
    // itself.
    raw[12 - kVeqFirstParam] = 0; // at the bottom of its range: the model clips the first write
    // raw value of parameter p = p + 89
    EXPECT_EQ(VEQBinding::sampleRateWrites(raw), (QList<VEQParamWrite> {{12, -1},
                                                                        {12, 0},
                                                                        {16, 104},
                                                                        {16, 105},
                                                                        {20, 108},
                                                                        {20, 109},
                                                                        {24, 112},
                                                                        {24, 113},
                                                                        {28, 116},
                                                                        {28, 117},
                                                                        {32, 120},
                                                                        {32, 121}}));
}

TEST(VEQBinding, FlatSwitchesPassFiltersOffAndCentresGains)
{
    VEQBinding binding;
    binding.rebuild(consoleRanges());
    VEQModel m = initModel();
    // Both outer bands are shelves in the preset, so only the six gains are written, each to the
    // centre -180 + 360 * 0.5 = 0.
    const QList<VEQParamWrite> shelves = binding.flatWrites(m);
    EXPECT_EQ(shelves, (QList<VEQParamWrite> {{13, 0}, {17, 0}, {21, 0}, {25, 0}, {29, 0}, {33, 0}}));
    m.setParameter(VEQModel::kBand1Type, 0.0f);
    const QList<VEQParamWrite> highPass = binding.flatWrites(m);
    // A pass filter has no gain to flatten, so band 1 also gets an off write, placed ahead of the
    // six gains.
    ASSERT_EQ(highPass.size(), 7);
    EXPECT_EQ(highPass.first(), (VEQParamWrite {14, 0}));

    VEQRawRanges asymmetric = consoleRanges();
    // A range with an odd span has its centre between two steps: 361 * 0.5 = 180.5 is truncated to
    // 180.
    asymmetric[13 - kVeqFirstParam] = {0, 361};
    binding.rebuild(asymmetric);
    EXPECT_EQ(binding.flatWrites(initModel()).first(), (VEQParamWrite {13, 180}));
}

TEST(VEQGraphGeometry, OnePlotForCurvesHandlesAndHits)
{
    EXPECT_EQ(kVeqPlotWidth, 473);
    const VEQAxes axes;
    // Three decades over 473 columns give log10(1000 / 20) * 473 / 3 = 267.9, truncated to 267.
    // Converting the column back gives its left edge, 987.4 Hz, so a round trip may lose up to one
    // column.
    EXPECT_EQ(axes.column(1000), 267);
    EXPECT_NEAR(axes.frequencyAt(267), 987.4, 0.05);
    EXPECT_EQ(veqFreqToBin(1000, 20, 20000, 473), 267);
    EXPECT_EQ(veqLevToBin(0, 18, -18, 139), 69);
    EXPECT_DOUBLE_EQ(veqBinToLev(0, 18, -18, 139), 18.0);

    VEQModel m = initModel();
    m.setParameter(8, 6.0f);
    m.setParameter(12, -9.0f);
    // A press on the centre of each handle as it is drawn hits that band.
    for (int b = 1; b <= kVeqBands; ++b) {
        const int x = kVeqPlotLeft + axes.column(m.bandFrequency(b));
        const int y = kVeqPlotTop + axes.row(m.bandGain(b));
        const VEQHit hit = veqSearchHandle(m, axes, x, y);
        EXPECT_EQ(hit.band, b);
        EXPECT_EQ(hit.frequencyCode, VEQModel::frequencyCode(b));
        EXPECT_EQ(hit.qCode, VEQModel::qCode(b));
    }
    // Overlapping handles: the lower band wins; bands that are off are skipped.
    m.setParameter(10, 400.0f);
    m.setParameter(8, -9.0f);
    const int x = kVeqPlotLeft + axes.column(400);
    const int y = kVeqPlotTop + axes.row(-9.0);
    EXPECT_EQ(veqSearchHandle(m, axes, x, y).band, 2);
    m.setParameter(7, 0.0f);
    EXPECT_EQ(veqSearchHandle(m, axes, x, y).band, 3);
    for (int onCode : {4, 7, 11, 15, 19, 24})
        m.setParameter(onCode, 0.0f);
    EXPECT_EQ(veqSearchHandle(m, axes, x, y).band, 0);
}

TEST(VEQGraphGeometry, DragsCountFromThePress)
{
    const VEQAxes axes;
    // The start frequency lies exactly on a column, so an unmoved drag returns it. Ten pixels to
    // the right then mean ten columns, 267 to 277.
    EXPECT_NEAR(veqDraggedFrequency(axes, axes.frequencyAt(267), 100, 100), axes.frequencyAt(267), 1e-9);
    EXPECT_NEAR(veqDraggedFrequency(axes, axes.frequencyAt(267), 100, 110), axes.frequencyAt(277), 1e-9);
    // A press snaps to the handle's row: 0 dB sits in row 69, whose level is 18 - 36 * 69 / 139 =
    // 0.13 dB, so that is expected and not 0.
    EXPECT_NEAR(veqDraggedGain(axes, 0.0, 50, 50), axes.levelAt(axes.row(0.0)), 1e-9);
    // Widget y grows downwards, so a larger y means a lower gain.
    EXPECT_LT(veqDraggedGain(axes, 0.0, 50, 60), veqDraggedGain(axes, 0.0, 50, 50));
}
