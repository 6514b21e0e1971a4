#include "widgets/displays/dsp/geq_curve.h"
#include "widgets/displays/dsp/surround_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace NS_Displays;

namespace {

int bellLevel(double gainDb, double q, int distance)
{
    const double w = std::pow(10.0, distance / 90.0);
    const double k = std::pow(10.0, gainDb / 20.0);
    const double re = 1.0 - w * w;
    const double ratio = std::sqrt(re * re + (k / q * w) * (k / q * w)) / std::sqrt(re * re + (w / q) * (w / q));
    return int(std::floor(512.0 * 20.0 * std::log10(ratio) + 0.5));
}

GeqGains gainsWith(std::initializer_list<std::pair<int, int>> bands)
{
    GeqGains g {};
    for (const auto& [band, value] : bands)
        g[band] = value;
    return g;
}

} // namespace

TEST(GeqCurve, QNarrowsAsTheGainGrows)
{
    struct Case {
        int gain, qClass, gainIndex;
    } cases[] = {{5, 7, 0},  {-10, 7, 0},  {11, 6, 0},    {19, 6, 0},   {20, 6, 1},   {35, 6, 2},  {60, 5, 5},
                 {85, 4, 7}, {150, 3, 14}, {-160, 3, 15}, {170, 2, 16}, {180, 1, 17}, {181, 0, 17}};
    for (const Case& c : cases) {
        EXPECT_EQ(geqQClass(c.gain), c.qClass) << c.gain;
        EXPECT_EQ(geqGainIndex(c.gain), c.gainIndex) << c.gain;
    }
    EXPECT_EQ(geqBandCentre(0), 0);
    EXPECT_EQ(geqBandCentre(1), 8);
    EXPECT_EQ(geqBandCentre(30), 269);
}

TEST(GeqCurve, ResponseOfBands)
{
    const GeqLevels flat = geqResponse(GeqGains {}, 0);
    EXPECT_EQ(flat, GeqLevels {});
    EXPECT_TRUE(geqBars(flat, 0, 273, 100).isEmpty());

    // Band 1 at +15 dB: the Q 7 shape of 15 dB from position 0 up.
    const GeqLevels first = geqResponse(gainsWith({{0, 150}}), 0);
    EXPECT_EQ(first[0], 7680);
    for (int d : {1, 3, 9, 20})
        EXPECT_EQ(first[d], bellLevel(15.0, 7.0, d)) << d;

    // +0.5 dB takes the 1 dB shape whole, at Q 4.5; a cut mirrors it.
    const GeqLevels half = geqResponse(gainsWith({{10, 5}}), 0);
    EXPECT_EQ(half[89], 512);
    EXPECT_EQ(half[92], bellLevel(1.0, 4.5, 3));
    EXPECT_EQ(geqResponse(gainsWith({{10, -5}}), 0)[92], -bellLevel(1.0, 4.5, 3));

    // Adjacent bands at +15 dB clip at 20 dB.
    GeqGains many {};
    for (int b = 10; b < 20; ++b)
        many[b] = 150;
    const GeqLevels clipped = geqResponse(many, 0);
    EXPECT_EQ(*std::max_element(clipped.begin(), clipped.end()), 10240);

    // Above mode 2 boosts are cut off at 0 and cuts reach 40 dB.
    EXPECT_EQ(geqResponse(gainsWith({{5, 150}}), 3), GeqLevels {});
    const GeqLevels cutOnly = geqResponse(gainsWith({{20, -150}, {21, -150}, {22, -150}}), 3);
    EXPECT_LT(cutOnly[geqBandCentre(21)], -10240);
    EXPECT_GE(*std::min_element(cutOnly.begin(), cutOnly.end()), -20480);
}

TEST(GeqCurve, BarsPerColumn)
{
    // Width 273 maps column i to position i; half the height is 20 dB.
    const GeqLevels first = geqResponse(gainsWith({{0, 150}, {30, -150}}), 0);
    const QList<GeqBar> bars = geqBars(first, 0, 273, 100);
    ASSERT_FALSE(bars.isEmpty());
    EXPECT_EQ(bars.first(), (GeqBar {1, 50 - 37, 37})); // 15 dB of 20 over 50 pixels
    EXPECT_EQ(bars.last().y, 51); // cuts hang below the 0 dB line
    for (const GeqBar& b : bars)
        EXPECT_LE(b.x, 271);

    const GeqLevels cut = geqResponse(gainsWith({{15, -150}}), 3);
    for (const GeqBar& b : geqBars(cut, 3, 273, 100))
        EXPECT_EQ(b.y, 0); // from the top edge in the cut-only mode
}

TEST(GeqCurve, CopyPasteAndReset)
{
    GeqGains gains {};
    for (int b = 0; b < kGeqBands; ++b)
        gains[b] = b * 3 - 40;
    const QList<GeqRecord> copied = geqCopy(gains);
    ASSERT_EQ(copied.size(), kGeqBands);
    EXPECT_EQ(copied[7], (GeqRecord {7, gains[7]}));

    // Records of the other side paste band for band; refused bands keep their gain.
    const auto allButOdd = [](int band, int recordBand) { return band == recordBand && band % 2 == 0; };
    const QList<GeqRecord> pasted = geqPaste(copied, allButOdd);
    EXPECT_EQ(pasted.size(), 16);
    EXPECT_EQ(pasted[1], (GeqRecord {2, gains[2]}));
    EXPECT_TRUE(geqPaste(copied.mid(0, 3), [](int, int) { return true; }).size() == 3);

    GeqGains defaults {};
    const QList<GeqRecord> reset = geqReset(defaults);
    ASSERT_EQ(reset.size(), kGeqBands);
    for (const GeqRecord& r : reset)
        EXPECT_EQ(r.value, 0);
}

TEST(SurroundPanner, PositionTexts)
{
    struct Case {
        QPoint p;
        const char* text;
    } cases[] = {
        {{0, 0}, "C C"}, {{-20, 0}, "L20 C"}, {{63, -63}, "R63 F63"}, {{0, 10}, "C R10"}, {{-20, -5}, "L20 F5"}};
    for (const Case& c : cases)
        EXPECT_EQ(surroundPositionText(c.p), QString::fromLatin1(c.text)) << c.text;
}

TEST(SurroundPanner, ConsoleValues)
{
    EXPECT_EQ(surroundWrites(kSurroundInputChannel, 0, {-20, 10}), (QList<SurroundWrite> {{6, -20}, {7, -10}}));
    EXPECT_EQ(surroundPositionFrom(kSurroundInputChannel, 5, 30), QPoint(5, -30));
    EXPECT_EQ(surroundWrites(kSurroundEffect, 12, {-63, 63}), (QList<SurroundWrite> {{12, 0}, {13, 126}}));
    EXPECT_EQ(surroundPositionFrom(kSurroundEffect, 0, 126), QPoint(-63, 63));
}

TEST(SurroundPanner, ScreenAndLogicalPositions)
{
    const SurroundGeometry g = SurroundGeometry::from({127, 127}, 1, {1, 1});
    EXPECT_EQ(g.range, QSize(126, 126));
    EXPECT_EQ(g.logicalFromScreen({0, 0}), QPoint(-63, -63));
    EXPECT_EQ(g.logicalFromScreen({126, 126}), QPoint(63, 63));
    EXPECT_EQ(g.logicalFromScreen({63, 63}), QPoint(0, 0));
    EXPECT_EQ(g.logicalFromScreen({-50, 500}), QPoint(-63, 63)); // clamped to the range
    EXPECT_EQ(g.puckOrigin({0, 0}), QPoint(63, 63));
    EXPECT_EQ(g.puckOrigin({-63, 63}), QPoint(1, 125));
    EXPECT_TRUE(g.puckContains({0, 0}, {63, 63}, {1, 1}));
    EXPECT_FALSE(g.puckContains({0, 0}, {70, 63}, {1, 1}));

    // A strip of two frames: one cell is half the background's height.
    const SurroundGeometry strip = SurroundGeometry::from({100, 200}, 2, {10, 10});
    EXPECT_EQ(strip.cell, QSize(100, 100));
    EXPECT_EQ(strip.range, QSize(90, 90));
    EXPECT_EQ(strip.halfPuck, QSize(5, 5));

    const SurroundGeometry none = SurroundGeometry::from({}, 1, {10, 10});
    EXPECT_EQ(none.cell, QSize(63, 63));
    EXPECT_EQ(none.logicalFromScreen({0, 0}), QPoint(0, 0));

    // Degenerate: a puck that fills the cell, a frame count of 0.
    const SurroundGeometry full = SurroundGeometry::from({20, 20}, 0, {20, 20});
    EXPECT_EQ(full.logicalFromScreen({3, 17}), QPoint(0, 0));
    EXPECT_EQ(full.puckOrigin({40, -40}), QPoint(0, 0));
}

TEST(SurroundPanner, GhostTrail)
{
    SurroundTrail trail;
    EXPECT_FALSE(trail.setMaximum(0));
    EXPECT_FALSE(trail.setMaximum(32));
    ASSERT_TRUE(trail.setMaximum(3));
    EXPECT_FALSE(trail.setMaximum(3));

    trail.pressed();
    int samples = 0;
    bool timerStarted = false;
    for (int move = 1; move <= 20; ++move) {
        timerStarted = trail.moved({move, 0}) || timerStarted;
        if (!trail.ghosts().isEmpty() && trail.ghosts().last() == QPoint(move, 0))
            ++samples;
        EXPECT_LE(trail.ghosts().size(), 3);
    }
    EXPECT_TRUE(timerStarted);
    EXPECT_EQ(samples, 5); // every fourth move
    EXPECT_EQ(trail.ghosts(), (QList<QPoint> {{12, 0}, {16, 0}, {20, 0}})); // the oldest dropped first

    // The first tick after a sample keeps the trail; at rest one ghost then
    // fades per tick, and the last one stops the timer.
    EXPECT_FALSE(trail.tick());
    EXPECT_EQ(trail.ghosts().size(), 3);
    EXPECT_FALSE(trail.tick());
    EXPECT_EQ(trail.ghosts().size(), 2);
    EXPECT_FALSE(trail.tick());
    EXPECT_TRUE(trail.tick());
    EXPECT_TRUE(trail.ghosts().isEmpty());

    // The first move after a tick samples at once.
    EXPECT_TRUE(trail.moved({1, 1}));
    EXPECT_EQ(trail.ghosts().size(), 1);
}
