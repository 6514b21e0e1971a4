/*
 * Checks the filter classes mostly through the level they report: each test designs a filter, then
 * reads its response in dB at frequencies where the right value is known from theory. The
 * IIRCascade tests cover order bookkeeping, pass filters, shelves and repeated design of one
 * object. The VEQBandFilter tests design a band first and pass the resulting k back into the
 * response functions. Most objects are local to a test and no audio samples are processed.
 */
#include "widgets/displays/dsp/iir_cascade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace NS_Displays;

namespace {

constexpr double kFs = 48000.0;
constexpr double kNyquist = kFs / 2.0;
// Takes the place of 0 Hz in DC gain checks. With a 1000 Hz corner it is a million times lower, so
// a low-pass deviates from 0 dB by far less than the 1e-9 tolerance.
constexpr double kNearDc = 0.001;

double db(double v) { return 20.0 * std::log10(v); }

} // namespace

TEST(IIRCascade, OrderDecidesSectionsAndFirstOrder)
{
    IIRCascade c;
    EXPECT_EQ(c.order(), 2);
    EXPECT_EQ(c.sectionCount(), 1);
    EXPECT_FALSE(c.hasFirstOrder());
    EXPECT_DOUBLE_EQ(c.responseDb(1000, kFs), kSilentDb); // all coefficients zero

    // Order 5 splits into two second-order sections and one first-order section, 2 x 2 + 1.
    c.butterworthHighPass(5, 1000, kFs);
    EXPECT_EQ(c.sectionCount(), 2);
    EXPECT_TRUE(c.hasFirstOrder());
    c.setOrder(0);
    EXPECT_DOUBLE_EQ(c.responseDb(1000, kFs), 0.0); // no section: H = 1
}

TEST(IIRCascade, ButterworthCornersAndSlopes)
{
    IIRCascade hp;
    hp.butterworthHighPass(2, 1000, kFs);
    // A Butterworth filter has half its power at the corner whatever its order: 10 log10(0.5) =
    // -3.0103 dB. The order 3 and low-pass checks therefore expect the same number.
    EXPECT_NEAR(hp.responseDb(1000, kFs), -3.0103, 1e-3);
    EXPECT_NEAR(hp.responseDb(kNyquist, kFs), 0.0, 1e-9);
    EXPECT_NEAR(hp.responseDb(250, kFs) - hp.responseDb(125, kFs), 12.0, 0.3); // 12 dB per octave

    hp.butterworthHighPass(3, 1000, kFs);
    EXPECT_NEAR(hp.responseDb(1000, kFs), -3.0103, 1e-3);
    // Each order adds 6 dB per octave, so order 3 gives 18. The octave is measured three octaves
    // below the corner, where the slope has settled.
    EXPECT_NEAR(hp.responseDb(125, kFs) - hp.responseDb(62.5, kFs), 18.0, 0.2);

    IIRCascade lp;
    lp.butterworthLowPass(2, 1000, kFs);
    EXPECT_NEAR(lp.responseDb(1000, kFs), -3.0103, 1e-3);
    EXPECT_NEAR(lp.responseDb(kNearDc, kFs), 0.0, 1e-9);
    lp.butterworthLowPass(3, 1000, kFs);
    EXPECT_NEAR(lp.responseDb(1000, kFs), -3.0103, 1e-3);
}

TEST(IIRCascade, OnePolePoles)
{
    IIRCascade lp;
    lp.onePoleLowPass(1000, kFs);
    // The pole is stored with a positive sign: exp(-0.1309) is about 0.8773.
    EXPECT_DOUBLE_EQ(lp.firstOrder().c1, std::exp(-2.0 * M_PI * 1000 / kFs));
    EXPECT_NEAR(lp.responseDb(kNearDc, kFs), 0.0, 1e-9);

    IIRCascade hp;
    hp.onePoleHighPass(1000, kFs);
    const double alpha = 1.0 - std::exp(-2.0 * M_PI * 1000 / kFs);
    // The two one-pole designs place their poles differently for the same frequency. Here alpha is
    // about 0.1227, so the high-pass pole is 0.9387 against 0.8773 for the low-pass.
    EXPECT_DOUBLE_EQ(hp.firstOrder().c1, 1.0 - alpha / 2.0); // not 1 - alpha
    EXPECT_LT(hp.responseDb(kNearDc, kFs), -60.0);
}

TEST(IIRCascade, ShelvesReachTheirGainAndStayFlatOpposite)
{
    using Design = void (IIRCascade::*)(double, double, double);
    // The designs share one signature (frequency, gain in dB, sample rate), so a member pointer
    // selects them. lowShelf tells which end of the spectrum must carry the gain.
    struct Case {
        const char* name;
        Design design;
        bool lowShelf;
    } cases[] = {
        {"firstOrderLowShelf", &IIRCascade::firstOrderLowShelf, true},
        {"firstOrderLowShelfFlatEdge", &IIRCascade::firstOrderLowShelfFlatEdge, true},
        {"firstOrderHighShelfFlatEdge", &IIRCascade::firstOrderHighShelfFlatEdge, false},
        {"secondOrderLowShelfFlatEdge", &IIRCascade::secondOrderLowShelfFlatEdge, true},
        {"secondOrderHighShelfFlatEdge", &IIRCascade::secondOrderHighShelfFlatEdge, false},
    };
    for (const Case& c : cases) {
        for (double gain : {6.0, -6.0, 12.0, -12.0}) {
            IIRCascade f;
            (f.*c.design)(1000, gain, kFs);
            const double shelfSide = c.lowShelf ? f.responseDb(kNearDc, kFs) : f.responseDb(kNyquist, kFs);
            const double flatSide = c.lowShelf ? f.responseDb(kNyquist, kFs) : f.responseDb(kNearDc, kFs);
            EXPECT_NEAR(shelfSide, gain, 1e-6) << c.name << " " << gain;
            EXPECT_NEAR(flatSide, 0.0, 1e-6) << c.name << " " << gain;
        }
        // A gain of 0 dB must cancel the filter at every probed frequency, not just at its two
        // ends.
        IIRCascade flat;
        (flat.*c.design)(1000, 0.0, kFs);
        for (double f : {20.0, 1000.0, 15000.0})
            EXPECT_NEAR(flat.responseDb(f, kFs), 0.0, 1e-9) << c.name << " at " << f;
    }
}

TEST(IIRCascade, SecondOrderLowShelfFlatEdgeAtItsCorner)
{
    IIRCascade f;
    f.secondOrderLowShelfFlatEdge(1000, 12.0, kFs);
    const double v = std::pow(10.0, 12.0 / 20.0);
    // The corner does not sit at half the gain in dB. With v = 3.981 the ratio is about 1.3716, or
    // 2.745 dB of the 12; for large boosts it approaches 3.01 dB.
    EXPECT_NEAR(f.responseDb(1000, kFs), db(std::sqrt(2.0) * v / std::sqrt(v * v + 1.0)), 1e-9);
    EXPECT_NEAR(f.responseDb(1000, kFs), 2.745, 1e-3);
}

TEST(IIRCascade, SameOrderKeepsStatesNewOrderReallocates)
{
    IIRCascade f;
    f.butterworthHighPass(4, 1000, kFs);
    const double before = f.responseDb(300, kFs);
    // Designing another frequency and returning must overwrite the coefficients completely, so
    // that the first response comes back.
    f.butterworthHighPass(4, 2000, kFs);
    f.butterworthHighPass(4, 1000, kFs);
    EXPECT_DOUBLE_EQ(f.responseDb(300, kFs), before);
    f.onePoleLowPass(1000, kFs);
    EXPECT_EQ(f.order(), 1);
    EXPECT_EQ(f.sectionCount(), 0);
}

TEST(VEQBandFilter, BoostAndCutMirrorEachOther)
{
    VEQBandFilter boost, cut;
    boost.design(1000, kFs, 2.0, 12.0);
    cut.design(1000, kFs, 2.0, -12.0);
    EXPECT_EQ(boost.type(), VEQBandFilter::Boost);
    EXPECT_EQ(cut.type(), VEQBandFilter::Cut);
    // k does not depend on the sign of the gain; the choice between the boost and cut responses
    // supplies the direction.
    EXPECT_DOUBLE_EQ(boost.k(), cut.k());
    EXPECT_NEAR(boost.boostResponseDb(1000, kFs, boost.k()), 12.0, 1e-9);
    EXPECT_NEAR(cut.cutResponseDb(1000, kFs, cut.k()), -12.0, 1e-9);
    for (double f : {50.0, 400.0, 1000.0, 3000.0, 18000.0})
        EXPECT_NEAR(boost.boostResponseDb(f, kFs, boost.k()), -cut.cutResponseDb(f, kFs, cut.k()), 1e-9) << f;

    VEQBandFilter flat;
    flat.design(1000, kFs, 1.0, 0.0);
    EXPECT_EQ(flat.type(), VEQBandFilter::Flat);
    EXPECT_DOUBLE_EQ(flat.boostResponseDb(1000, kFs, flat.k()), 0.0);
}

TEST(VEQBandFilter, NarrowHighBandsAreCorrectedBySampleRate)
{
    // The expected factor is 1 / (q e), where e is 1 up to a threshold that depends on the sample
    // rate. The first row gives 1 / 0.84656, about 1.181. The last row shows the upper limit of
    // 10, reached once q e falls to 0.1.
    struct Case {
        double freq, rate, q, g;
    } cases[] = {
        {10000, 48000, 1, 1.0 / (1.25686 - 0.41030)}, // e = 0.84656
        {1000, 48000, 1, 1.0}, // at or below the threshold: 1/q
        {2000, 48000, 1, 1.0},
        {10000, 44100, 1, 1.0 / (1.25513 - 0.4817)},
        {10000, 96000, 4, 1.0 / (4 * (1.21531 - 0.02382 * 2 - 0.2004))},
        {3000, 88200, 1, 1.0}, // below that row's threshold of 4 kHz
        {40000, 48000, 16, 10.0}, // q e at or below 0.1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(VEQBandFilter::bandwidthFactor(c.freq, c.rate, c.q), c.g, 1e-4) << c.freq << " " << c.rate;
}
