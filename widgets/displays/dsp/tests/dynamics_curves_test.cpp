#include "widgets/displays/dsp/dynamics_curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace NS_Displays;

namespace {

constexpr int kSize = 91; // one pixel per dB: column x is input x - 72, row y output 18 - y

CompCurveParams compressor(int thresholdDb, int ratio, int knee = 0, int gainTenths = 0)
{
    CompCurveParams p;
    p.threshold = thresholdDb * 10;
    p.thresholdMin = -720;
    p.thresholdMax = 0;
    p.gain = gainTenths;
    p.gainMax = 180;
    p.knee = knee;
    p.ratio = ratio;
    p.curveType = kCurveCompressor;
    return p;
}

} // namespace

TEST(DynamicsCurves, LevelFunctions)
{
    struct Case {
        const char* what;
        int in, threshold, knee;
        double factor;
        int out;
    } compressorCases[] = {
        {"ratio 1: no knee correction", -10, -20, 10, 1.0, -10},
        {"below the threshold", -30, -20, 0, 0.5, -30},
        {"above, hard knee", -10, -20, 0, 0.5, -15},
        {"above, cut toward zero", -19, -20, 0, 0.5, -19},
        {"knee 1 at the threshold", -20, -20, 2, 0.5, -21},
        {"knee 1 just above", -19, -20, 2, 0.5, -20},
        {"knee 1 outside its width", -17, -20, 2, 0.5, -18},
        {"knee 5 at the threshold", -20, -20, 10, 0.5, -23},
        {"knee above 5: hard again", -20, -20, 12, 0.5, -20},
        {"factor 0: flat above", 0, -20, 0, 0.0, -20},
    };
    for (const Case& c : compressorCases)
        EXPECT_EQ(compressorCurveLevel(c.in, c.threshold, uint16_t(c.knee), c.factor), c.out) << c.what;

    const Case expanderCases[] = {
        {"above the threshold", -10, -20, 0, 0.5, -10},
        {"below", -30, -20, 0, 0.5, -40},
        {"factor 0 as 0.01", -30, -20, 0, 0.0, -1020},
        {"factor 0 with knee: 1 - factor is 0.99", -21, -20, 2, 0.0, -121},
    };
    for (const Case& c : expanderCases)
        EXPECT_EQ(expanderCurveLevel(c.in, c.threshold, uint16_t(c.knee), c.factor), c.out) << c.what;

    EXPECT_EQ(companderCurveLevel(0, -20, 10, 0.5, 0.2, 0), -10);
    EXPECT_EQ(companderCurveLevel(-40, -20, 10, 0.5, 0.2, 0), -80); // expanded below threshold - width
    EXPECT_EQ(companderCurveLevel(10, 0, 10, 1.0, 0.2, -5), 0); // never above 0 dB
    EXPECT_EQ(companderCurveLevel(-18, -20, 10, 0.5, 0.2, 0), -20); // knee of 2 within 4 dB
}

TEST(DynamicsCurves, TypesMapByElement)
{
    struct Case {
        int element, type, curve;
    } cases[] = {
        {kDynaInputDynamics1, kDynaCompressor, kCurveCompressor},
        {kDynaInputDynamics1, kDynaExpander, kCurveExpander},
        {kDynaInputDynamics1, kDynaCompanderHard, kDynaCompanderHard}, // no curve: stays
        {kDynaInputDynamics2, kDynaExpander, kCurveExpander},
        {kDynaInputDynamics2, kDynaCompanderHard, kCurveCompanderHard},
        {kDynaInputDynamics2, kDynaCompanderSoft, kCurveCompanderSoft},
        {kDynaInputDynamics2, kDynaDeEsser, kCurveCompressor},
        {kDynaMixDynamics, kDynaCompanderSoft, kCurveCompanderSoft},
        {kDynaMatrixDynamics, kDynaDeEsser, kDynaDeEsser},
        {kDynaStereoDynamics, kDynaGate, kDynaGate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compCurveTypeFor(c.element, c.type), c.curve) << c.element << " " << c.type;
}

TEST(DynamicsCurves, CompressorCurveDots)
{
    // Ratio 1 without gain: the diagonal, every column.
    const QList<QPoint> straight = compCurveDots(compressor(-20, 0), kSize, kSize);
    std::set<int> columns;
    for (const QPoint& d : straight) {
        EXPECT_EQ(d.x() + d.y(), 90) << d.x();
        columns.insert(d.x());
    }
    EXPECT_EQ(columns.size(), 91u);

    // Ratio 15 (factor 0) is flat above the threshold of -20 dB (row 38).
    for (const QPoint& d : compCurveDots(compressor(-20, 15), kSize, kSize)) {
        if (d.x() >= 52) {
            EXPECT_EQ(d.y(), 38) << d.x();
        }
    }

    // Make-up gain of 6 dB pushes the top off the display: the curve ends at
    // the top row, nothing is drawn outside.
    const QList<QPoint> gained = compCurveDots(compressor(-20, 0, 0, 60), kSize, kSize);
    ASSERT_FALSE(gained.isEmpty());
    for (const QPoint& d : gained) {
        EXPECT_GE(d.y(), 0);
        EXPECT_LE(d.x(), 84);
    }

    // A threshold beyond its range is drawn at the nearest limit.
    CompCurveParams low = compressor(-20, 15);
    low.threshold = -1000;
    const QList<QPoint> clamped = compCurveDots(low, kSize, kSize);
    EXPECT_TRUE(std::all_of(clamped.begin(), clamped.end(), [](const QPoint& d) { return d.y() == 90; }));

    // Curve types without a curve draw nothing.
    CompCurveParams other = compressor(-20, 5);
    other.curveType = 5;
    EXPECT_TRUE(compCurveDots(other, kSize, kSize).isEmpty());

    // A compander never draws above 0 dB (row 18).
    CompCurveParams compander = compressor(-10, 5, 9, 180);
    compander.curveType = kCurveCompanderHard;
    const QList<QPoint> comp = compCurveDots(compander, kSize, kSize);
    ASSERT_FALSE(comp.isEmpty());
    for (const QPoint& d : comp)
        EXPECT_GE(d.y(), 18);

    // A smaller display scales the 90 dB onto its pixels.
    for (const QPoint& d : compCurveDots(compressor(-20, 0), 46, 31)) {
        EXPECT_LE(d.x(), 45);
        EXPECT_LE(d.y(), 30);
        EXPECT_GE(d.y(), 0);
    }
}

TEST(DynamicsCurves, GateCurveDots)
{
    GateCurveParams gate {-300, -720, 0, -40, -70, 0, 0};
    for (const QPoint& d : gateCurveDots(gate, kSize, kSize)) {
        const int level = d.x() - 72;
        if (level > -29) {
            EXPECT_EQ(d.y(), 90 - d.x()) << d.x(); // open above the threshold
        }
        EXPECT_GE(d.x(), 39); // closed below it: 40 dB down, off the display
    }
    GateCurveParams ducking = gate;
    ducking.gateType = 1;
    ducking.range = -10;
    for (const QPoint& d : gateCurveDots(ducking, kSize, kSize)) {
        if (d.x() < 42) {
            EXPECT_EQ(d.y(), 90 - d.x()) << d.x();
        }
    }

    // A larger display: the gate covers only its lower left 91 x 91 pixels.
    const QList<QPoint> big = gateCurveDots(gate, 200, 150);
    ASSERT_FALSE(big.isEmpty());
    for (const QPoint& d : big) {
        EXPECT_LE(d.x(), 90);
        EXPECT_GE(d.y(), 149 - 90);
    }
    // A range beyond its limits is clamped.
    GateCurveParams deep = gate;
    deep.range = -200;
    EXPECT_EQ(gateCurveDots(deep, kSize, kSize),
              gateCurveDots(GateCurveParams {-300, -720, 0, -70, -70, 0, 0}, kSize, kSize));
}
