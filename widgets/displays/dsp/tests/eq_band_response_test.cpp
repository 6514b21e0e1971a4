#include "widgets/displays/dsp/eq_band_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

using namespace NS_Displays;

namespace {

// A grid of one table position per point: point i lies at position i.
struct Grid {
    std::vector<int32_t> levels;
    T_EQ_CURVE curve;
    explicit Grid(int fmin = 0, int fmax = 240, int n = 241) : levels(n, 12345)
    {
        curve = {levels.data(), n, uint16_t(fmin), uint16_t(fmax)};
    }
};

T_EQ_BAND band(uint8_t code, int32_t gain, uint16_t position, uint8_t shapeCode = 40, uint8_t group = 0)
{
    T_EQ_BAND b;
    b.code = code;
    b.gain = gain;
    b.position = position;
    b.shapeCode = shapeCode;
    b.group = group;
    return b;
}

T_EQ_DATASET setOf(std::initializer_list<T_EQ_BAND> bands)
{
    T_EQ_DATASET s;
    for (const T_EQ_BAND& b : bands)
        s.bands[s.count++] = b;
    return s;
}

// The level of an analog prototype at a distance (1/80 decade) from its centre.
int expectedLevel(const std::function<std::complex<double>(std::complex<double>)>& h, double distance)
{
    const double w = std::pow(10.0, distance / 80.0);
    return int(std::floor(512.0 * 20.0 * std::log10(std::abs(h({0.0, w}))) + 0.5));
}

std::complex<double> bell(std::complex<double> s, double gainDb, double q)
{
    const double k = std::pow(10.0, gainDb / 20.0);
    return (s * s + (k / q) * s + 1.0) / (s * s + s / q + 1.0);
}

} // namespace

TEST(EqBandResponse, BellOfSixDbAtQOneFollowsItsPrototype)
{
    Grid g;
    ASSERT_TRUE(disp_CalcEqCurve(g.curve, setOf({band(kEqBandPeq1, 600, 120, 40)})));
    EXPECT_EQ(g.levels[120], 3072);
    for (int d : {1, 5, 20, 60, 120}) {
        const int expected = expectedLevel([](auto s) { return bell(s, 6.0, 1.0); }, d);
        EXPECT_NEAR(g.levels[120 - d], expected, 1) << d;
        EXPECT_EQ(g.levels[120 - d], g.levels[120 + d]) << d;
    }
    // A cut of the same size mirrors the boost.
    Grid cut;
    ASSERT_TRUE(disp_CalcEqCurve(cut.curve, setOf({band(kEqBandPeq1, -600, 120, 40)})));
    for (int i = 0; i < 241; ++i)
        ASSERT_EQ(cut.levels[i], -g.levels[i]) << i;
}

TEST(EqBandResponse, TheCurveEditorsGrid)
{
    // 191 points over the positions 0 .. 254 (a 192-pixel graph); a band at the
    // model's frequency 64 sits at position 128.
    std::vector<int32_t> levels(191);
    T_EQ_CURVE curve {levels.data(), 191, 0, 254};
    ASSERT_TRUE(disp_CalcEqCurve(curve, setOf({band(kEqBandPeq1, 600, 128, 40)})));
    const int centre = int(128 * 190 / 254.0f);
    EXPECT_EQ(centre, 95);
    EXPECT_EQ(levels[centre], 3072);
    EXPECT_EQ(levels[centre - 10], levels[centre + 10]);
    // Ten grid steps of 254/190 positions lie at table position 226: distance 14.
    EXPECT_NEAR(levels[centre - 10], expectedLevel([](auto s) { return bell(s, 6.0, 1.0); }, 14), 1);

    // A single point is the response at fmin.
    int32_t one = 0;
    T_EQ_CURVE single {&one, 1, 128, 254};
    ASSERT_TRUE(disp_CalcEqCurve(single, setOf({band(kEqBandPeq1, 600, 128, 40)})));
    EXPECT_EQ(one, 3072);
}

TEST(EqBandResponse, BellGainsUseTheWholeDbShapeAboveAndScaleIt)
{
    struct Case {
        int32_t gain;
        int32_t centre;
    } cases[] = {
        {650, int32_t(std::trunc(3584 * 650.0 / 700.0 + 0.5))}, // the 7 dB shape scaled by 650/700
        {700, 3584},
        {100, 512},
        {1, int32_t(std::trunc(512 * 0.01 + 0.5))},
        {2400, 12288},
    };
    for (const Case& c : cases) {
        Grid g;
        ASSERT_TRUE(disp_CalcEqCurve(g.curve, setOf({band(kEqBandPeq1, c.gain, 120)})));
        EXPECT_EQ(g.levels[120], c.centre) << c.gain;
    }
    // Above 24 dB the family has no shape: the band adds nothing.
    Grid g;
    ASSERT_TRUE(disp_CalcEqCurve(g.curve, setOf({band(kEqBandPeq1, 2401, 120)})));
    EXPECT_EQ(g.levels[120], 0);
}

TEST(EqBandResponse, SilentBandsLeaveTheResponseFlat)
{
    std::vector<T_EQ_BAND> silent;
    silent.push_back(band(kEqBandPeq1, 0, 120));
    T_EQ_BAND off = band(kEqBandPeq1, 600, 120);
    off.on = 0;
    silent.push_back(off);
    T_EQ_BAND bypassed = band(kEqBandPeq2, 600, 120);
    bypassed.bypass = 1;
    silent.push_back(bypassed);
    T_EQ_BAND hpfOff = band(kEqBandHpf, 0, 120, 34);
    hpfOff.on = 0;
    silent.push_back(hpfOff);
    silent.push_back(band(kEqBandHighShelf, 0, 120));
    silent.push_back(band(kEqBandNone, 600, 120));
    for (const T_EQ_BAND& b : silent) {
        Grid g;
        ASSERT_TRUE(disp_CalcEqCurve(g.curve, setOf({b})));
        for (int i = 0; i < 241; ++i)
            ASSERT_EQ(g.levels[i], 0) << int(b.code) << " at " << i;
    }
}

TEST(EqBandResponse, ShelvesQuantiseUpToHalfDbSteps)
{
    const auto run = [](uint8_t code, int32_t gain) {
        Grid g;
        EXPECT_TRUE(disp_CalcEqCurve(g.curve, setOf({band(code, gain, 120)})));
        return g.levels;
    };
    // 0.1 dB uses the 0.5 dB shape unscaled; 0.51 dB the 1 dB shape.
    EXPECT_EQ(run(kEqBandLowShelf, 10), run(kEqBandLowShelf, 50));
    EXPECT_EQ(run(kEqBandLowShelf, 51), run(kEqBandLowShelf, 100));
    EXPECT_NE(run(kEqBandLowShelf, 50), run(kEqBandLowShelf, 100));

    // The second-order shelf of 6 dB: A = 10^(6/40), shifted by 6 positions,
    // half way (3 dB) at position 246.
    const double a = std::pow(10.0, 6.0 / 40.0);
    const auto shelf = [a](std::complex<double> s) {
        return a * (s * s + 2.0 * std::sqrt(a) * s + a) / (a * s * s + 2.0 * std::sqrt(a) * s + 1.0);
    };
    const std::vector<int32_t> low = run(kEqBandLowShelf, 600);
    EXPECT_NEAR(low[126], 1536, 1);
    for (int i : {0, 60, 110, 126, 140, 200})
        EXPECT_NEAR(low[i], expectedLevel(shelf, i - 120 - 6), 1) << i;
    EXPECT_GT(low[0], 3000);
    EXPECT_NEAR(low[240], expectedLevel(shelf, 240 - 120 - 6), 1);

    // The high shelf is the low shelf mirrored; a cut mirrors a boost.
    const std::vector<int32_t> high = run(kEqBandHighShelf, 600);
    const std::vector<int32_t> cut = run(kEqBandLowShelf, -600);
    for (int i = 0; i <= 120; ++i) {
        ASSERT_EQ(high[120 + i], low[120 - i]) << i;
        ASSERT_EQ(cut[120 - i], -low[120 - i]) << i;
    }
    // Above 18 dB the family has no shape.
    const std::vector<int32_t> tooLarge = run(kEqBandHighShelf, 1801);
    EXPECT_EQ(tooLarge, std::vector<int32_t>(241, 0));
}

TEST(EqBandResponse, PassFiltersMirrorEachOther)
{
    Grid hp, lp;
    ASSERT_TRUE(disp_CalcEqCurve(hp.curve, setOf({band(kEqBandHpf, 0, 120, 34)})));
    ASSERT_TRUE(disp_CalcEqCurve(lp.curve, setOf({band(kEqBandLpf, 0, 120, 34)})));
    // Q 0.7 at the corner: 20 log10(0.7) dB.
    EXPECT_EQ(hp.levels[120], int(std::floor(512 * 20 * std::log10(0.7) + 0.5)));
    EXPECT_LT(hp.levels[0], -20000);
    EXPECT_NEAR(hp.levels[240], 0, 1);
    for (int i = 0; i <= 120; ++i)
        ASSERT_EQ(lp.levels[120 + i], hp.levels[120 - i]) << i;
}

TEST(EqBandResponse, NotchIsSilentAtItsCentre)
{
    Grid g;
    ASSERT_TRUE(disp_CalcEqCurve(g.curve, setOf({band(kEqBandNotch, 0, 120, 80)})));
    EXPECT_EQ(g.levels[120], -32768);
    EXPECT_LT(g.levels[119], -1000);
    EXPECT_EQ(g.levels[0], 0);
    // A shape code beyond the notch family adds nothing.
    Grid none;
    ASSERT_TRUE(disp_CalcEqCurve(none.curve, setOf({band(kEqBandNotch, 0, 120, 113)})));
    EXPECT_EQ(none.levels[120], 0);
}

TEST(EqBandResponse, EqTypeOneBellsFollowTheirOneDbShapes)
{
    // Values at the distances 1, 2, 5, 10, 20, 40, 80, 160 for shape codes
    // 0, 20, 40, 60, 80, within two units.
    struct Row {
        uint8_t code;
        int values[8];
    } rows[] = {
        {0, {512, 512, 511, 511, 509, 497, 396, 69}}, {20, {512, 511, 510, 505, 486, 408, 193, 22}},
        {40, {511, 509, 497, 459, 362, 210, 70, 7}},  {60, {505, 488, 406, 285, 163, 75, 22, 2}},
        {80, {460, 372, 208, 114, 57, 25, 7, 0}},
    };
    const int distances[8] = {1, 2, 5, 10, 20, 40, 80, 160};
    for (const Row& r : rows) {
        Grid g(0, 400, 401);
        ASSERT_TRUE(disp_CalcEqCurve(g.curve, setOf({band(kEqBandPeq2, 100, 200, r.code)})));
        EXPECT_EQ(g.levels[200], 512);
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(g.levels[200 + distances[k]], r.values[k], 2) << int(r.code) << " at " << distances[k];
        for (int d = 1; d < 200; ++d)
            ASSERT_LE(g.levels[200 + d], g.levels[200 + d - 1]) << int(r.code) << " at " << d;
    }
    // Scaled by the gain: 6 dB is six times the 1 dB shape.
    Grid g;
    ASSERT_TRUE(disp_CalcEqCurve(g.curve, setOf({band(kEqBandPeq2, 600, 120, 40)})));
    EXPECT_EQ(g.levels[120], 3072);
}

TEST(EqBandResponse, SeriesBandsAddAndTailsReachIntoTheGrid)
{
    Grid one, both;
    ASSERT_TRUE(disp_CalcEqCurve(one.curve, setOf({band(kEqBandPeq1, 600, 120)})));
    ASSERT_TRUE(
        disp_CalcEqCurve(both.curve, setOf({band(kEqBandPeq1, 600, 120, 40, 0), band(kEqBandPeq1, 600, 120, 40, 1)})));
    for (int i = 0; i < 241; ++i)
        ASSERT_EQ(both.levels[i], 2 * one.levels[i]) << i;

    // A centre below and one above the grid: only their tails land on it.
    Grid below(60, 300, 241), above(0, 60, 61);
    ASSERT_TRUE(disp_CalcEqCurve(below.curve, setOf({band(kEqBandPeq1, 600, 0)})));
    ASSERT_TRUE(disp_CalcEqCurve(above.curve, setOf({band(kEqBandPeq1, 600, 100)})));
    for (int j = 0; j <= 60; ++j)
        ASSERT_EQ(below.levels[j], one.levels[120 + 60 + j]) << j;
    // A shape reaches as many grid steps from its centre as the grid has.
    for (int j = 40; j <= 60; ++j)
        ASSERT_EQ(above.levels[j], one.levels[120 + 100 - j]) << j;
    EXPECT_EQ(above.levels[39], 0);
    EXPECT_GT(below.levels[0], 0);
}

TEST(EqBandResponse, ParallelGroupsAddAmplitudes)
{
    // Two members without a unity flag and nothing to add: the sum is 0.
    Grid zero;
    ASSERT_TRUE(disp_CalcEqCurve(zero.curve, setOf({band(kEqBandNone, 0, 0), band(kEqBandNone, 0, 0)})));
    for (int i = 0; i < 241; ++i)
        ASSERT_EQ(zero.levels[i], kEqNoOutput) << i;

    // The unity member adds its whole amplitude, the other amplitude - 1.
    T_EQ_BAND unity = band(kEqBandPeq1, 600, 100);
    unity.unity = 1;
    T_EQ_BAND far = band(kEqBandPeq1, 600, 380, 80);
    Grid g(0, 400, 401);
    ASSERT_TRUE(disp_CalcEqCurve(g.curve, setOf({unity, far})));
    EXPECT_EQ(g.levels[100], 3072);
    EXPECT_EQ(g.levels[380], 3072); // 1 + (2 - 1)

    // absMode takes a negative sum by its magnitude.
    T_EQ_BAND cut = band(kEqBandPeq1, -2400, 120, 80);
    T_EQ_DATASET negative = setOf({band(kEqBandNone, 0, 0), cut});
    Grid noAbs;
    ASSERT_TRUE(disp_CalcEqCurve(noAbs.curve, negative));
    EXPECT_EQ(noAbs.levels[120], kEqNoOutput); // 0 + (1/16 - 1) < 0
    negative.absMode = 1;
    Grid withAbs;
    ASSERT_TRUE(disp_CalcEqCurve(withAbs.curve, negative));
    // The cut's level of 24 dB is 12288 units, an amplitude of 1/16.
    EXPECT_EQ(withAbs.levels[120], std::lround(3072 * std::log2(1.0 - 1.0 / 16.0)));
}

TEST(EqBandResponse, BadRecordsAndGridsAreRefused)
{
    Grid g;
    EXPECT_FALSE(disp_CalcEqCurve(g.curve, setOf({band(8, 600, 120)})));
    EXPECT_FALSE(disp_CalcEqCurve(g.curve, setOf({band(kEqBandPeq1, 600, 120), band(200, 0, 0)})));

    struct Case {
        const char* what;
        int fmin, fmax, n;
    } cases[] = {{"no point", 0, 240, 0}, {"too many points", 0, 240, kEqMaxPoints + 1}, {"no span", 100, 100, 10}};
    for (const Case& c : cases) {
        std::vector<int32_t> levels(kEqMaxPoints + 1, 7);
        T_EQ_CURVE curve {levels.data(), c.n, uint16_t(c.fmin), uint16_t(c.fmax)};
        EXPECT_FALSE(disp_CalcEqCurve(curve, setOf({band(kEqBandPeq1, 600, 120)}))) << c.what;
        EXPECT_EQ(levels[0], 7) << c.what;
    }
    T_EQ_CURVE none {nullptr, 10, 0, 240};
    EXPECT_FALSE(disp_CalcEqCurve(none, setOf({})));
}

TEST(EqBandResponse, LevelAmplitudes)
{
    EXPECT_FLOAT_EQ(eqLevelAmplitude(0), 1.0f);
    EXPECT_NEAR(eqLevelAmplitude(3072), 2.0f, 1e-3);
    EXPECT_NEAR(eqLevelAmplitude(-3072), 0.5f, 1e-3);
    EXPECT_NEAR(eqLevelAmplitude(12000), std::pow(2.0f, 12000 / 3072.0f), 1e-3); // beyond the table
    EXPECT_NEAR(eqLevelAmplitude(-12000), std::pow(2.0f, -12000 / 3072.0f), 1e-5);
}
