/*
 * Builds an EQ curve by adding precomputed band shapes into a grid of levels. disp_CalcEqCurve
 * sorts the records by group number and calls the band functions through kBandFunctions. A group
 * of one adds straight into the target; a larger group goes through scratch levels, linear
 * amplitudes and back to levels. The band functions that draw something fetch a shape from
 * EqShapeTables and pass it to addSymmetric or addOneSided, which place it with a BandGrid. They
 * add to what the grid already holds, so it must be cleared beforehand.
 */
#include "widgets/displays/dsp/eq_band_response.h"

#include "widgets/displays/dsp/eq_shape_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace NS_Displays {

namespace {

// Where a band sits on the target's grid.
struct BandGrid {
    int n1 = 0; // last point
    float step = 0; // table positions per grid step
    int centre = 0; // grid point of the band's centre (may lie outside 0 .. n1)

    // Needs at least two points, since step divides by n1. With 128 points over positions 0 .. 254
    // a grid step is 254 / 127 = 2 positions, and a band at position 100 is centred on point 100 *
    // 127 / 254 = 50.
    BandGrid(const T_EQ_CURVE& t, const T_EQ_BAND& b)
    {
        n1 = t.count - 1;
        const int span = int(t.fmax) - int(t.fmin);
        step = float(span) / float(n1);
        centre = int(float((int(b.position) - int(t.fmin)) * n1) / float(span));
    }
    // Table position of the points i grid steps away from the centre.
    int position(int i) const { return int(240.0f - float(i) * step); }
    bool inside(int point) const { return point >= 0 && point <= n1; }
};

bool bandSilent(const T_EQ_BAND& b) { return b.bypass == 1 || b.on == 0; }

int16_t keep16(double v) { return int16_t(int32_t(v)); }

// Adds a symmetric shape, each table value passed through scale(), with sign.
template <typename Scale>
void addSymmetric(T_EQ_CURVE& t, const T_EQ_BAND& b, const EqSymmetricShape& shape, int sign, Scale scale)
{
    const BandGrid g(t, b);
    const int start = shape.start();
    for (int i = 0; i <= g.n1; ++i) {
        const int q = g.position(i);
        // Positions fall as i grows, so the first one before the shape's start ends both flanks.
        if (q < start)
            break;
        // Widened to 32 bits before the sign is applied: the notch centre holds -32768, whose
        // negative does not fit 16 bits.
        const int32_t v = sign * int32_t(scale(shape.byDistance[240 - q]));
        if (i <= g.centre && g.inside(g.centre - i))
            t.data[g.centre - i] += v;
        // i > 0 keeps the centre point from being added twice.
        if (i > 0 && i <= g.n1 - g.centre && g.inside(g.centre + i))
            t.data[g.centre + i] += v;
    }
}

// Adds a one-sided shape. With plateauBelow the points below the centre take
// the positions up to 240 (the high-pass and the low shelf); otherwise the
// sides are exchanged (the low-pass and the high shelf).
void addOneSided(T_EQ_CURVE& t, const T_EQ_BAND& b, const EqOneSidedShape& shape, int sign, bool plateauBelow)
{
    const BandGrid g(t, b);
    const int dir = plateauBelow ? -1 : 1;
    // The side of the positions 0 .. 240: i = 0 .. the distance to the grid's end.
    const int nearCount = plateauBelow ? g.centre : g.n1 - g.centre;
    // Skips the distances that fall off the grid. With the plateau below, centre 130 and n1 127,
    // the loop starts at i = 3, which is point 127.
    const int nearFirst = plateauBelow ? std::max(0, g.centre - g.n1) : std::max(0, -g.centre);
    for (int i = nearFirst; i <= nearCount; ++i) {
        const int q = g.position(i);
        const int point = g.centre + dir * i;
        // Beyond the table's lower end its first value is held, so a plateau or a deep cut runs on
        // flat to the grid's edge.
        if (g.inside(point))
            t.data[point] += sign * shape.values[q < 0 ? 0 : q];
    }
    // The other side: positions 480 - q until the table ends.
    const int farCount = plateauBelow ? g.n1 - g.centre : g.centre;
    // Starts at 1 or later because the near side has already added the centre point.
    const int farFirst = plateauBelow ? std::max(1, -g.centre) : std::max(1, g.centre - g.n1);
    for (int i = farFirst; i <= farCount; ++i) {
        const int p = 480 - g.position(i);
        if (p >= shape.length())
            break;
        const int point = g.centre - dir * i;
        if (g.inside(point))
            t.data[point] += sign * shape.values[p];
    }
}

// Shapes are stored for boost; a cut is the same shape negated, and taking a band away (add 0)
// flips the sign once more.
int gainSign(const T_EQ_BAND& b, int add)
{
    const int s = b.gain < 0 ? -1 : 1;
    return add ? s : -s;
}

bool shelf(T_EQ_CURVE& t, const T_EQ_BAND& b, int add, bool plateauBelow)
{
    // Gain 0 has to leave here: (0 - 1) / 50 truncates to step 0, which would draw a 0.5 dB shelf
    // for a flat band.
    if (bandSilent(b) || b.gain == 0)
        return true;
    // Half-dB steps, rounded up and not scaled afterwards: gain 120 gives 119 / 50 = 2, the 1.5 dB
    // shape.
    const int step = (std::abs(b.gain) - 1) / 50;
    const EqOneSidedShape* shape = EqShapeTables::instance().shelf(b.tableSet, step);
    if (!shape)
        return false;
    addOneSided(t, b, *shape, gainSign(b, add), plateauBelow);
    return true;
}

bool pass(T_EQ_CURVE& t, const T_EQ_BAND& b, int add, bool highPass)
{
    if (bandSilent(b))
        return true;
    // The low-pass uses this table too; addOneSided mirrors it.
    const EqOneSidedShape* shape = EqShapeTables::instance().highPass(b.tableSet, b.shapeCode);
    if (!shape)
        return false;
    addOneSided(t, b, *shape, add ? 1 : -1, highPass);
    return true;
}

using BandFunction = bool (*)(T_EQ_CURVE&, const T_EQ_BAND&, int);

// Indexed by the record's code, so the order must stay that of EEqBandCode.
constexpr BandFunction kBandFunctions[] = {disp_BandNone,      disp_BandPeq1,     disp_BandHpf,   disp_BandLpf,
                                           disp_BandHighShelf, disp_BandLowShelf, disp_BandNotch, disp_BandPeq2};
constexpr int kBandFunctionCount = int(sizeof(kBandFunctions) / sizeof(kBandFunctions[0]));

} // namespace

bool disp_BandNone(T_EQ_CURVE&, const T_EQ_BAND&, int) { return true; }

bool disp_BandPeq1(T_EQ_CURVE& t, const T_EQ_BAND& b, int add)
{
    if (bandSilent(b) || b.gain == 0)
        return true;
    const int magnitude = std::abs(b.gain);
    // Gain 250 gives step 2, the 3 dB shape with 1536 at its centre; scaled by 250 / 300 that is
    // 1280, or 2.5 dB.
    const int step = (magnitude - 1) / 100;
    const EqSymmetricShape* shape = EqShapeTables::instance().bell0(b.shapeCode, step);
    if (!shape)
        return false;
    // The whole-dB shape at or above the gain, scaled down to the gain.
    const double scale = double(magnitude) / ((step + 1) * 100.0);
    addSymmetric(t, b, *shape, gainSign(b, add), [scale](int16_t v) { return keep16(std::trunc(v * scale + 0.5)); });
    return true;
}

bool disp_BandHpf(T_EQ_CURVE& t, const T_EQ_BAND& b, int add) { return pass(t, b, add, true); }

bool disp_BandLpf(T_EQ_CURVE& t, const T_EQ_BAND& b, int add) { return pass(t, b, add, false); }

bool disp_BandHighShelf(T_EQ_CURVE& t, const T_EQ_BAND& b, int add) { return shelf(t, b, add, false); }

bool disp_BandLowShelf(T_EQ_CURVE& t, const T_EQ_BAND& b, int add) { return shelf(t, b, add, true); }

bool disp_BandNotch(T_EQ_CURVE& t, const T_EQ_BAND& b, int add)
{
    if (bandSilent(b))
        return true;
    const EqSymmetricShape* shape = EqShapeTables::instance().notch(b.shapeCode);
    if (!shape)
        return false;
    addSymmetric(t, b, *shape, add ? 1 : -1, [](int16_t v) { return v; });
    return true;
}

bool disp_BandPeq2(T_EQ_CURVE& t, const T_EQ_BAND& b, int add)
{
    if (bandSilent(b) || b.gain == 0)
        return true;
    // This family has one shape per Q, so the width does not change with gain: the centre value
    // 512 at gain 250 becomes 512 * 2.5 = 1280.
    const EqSymmetricShape* shape = EqShapeTables::instance().bell1(b.shapeCode);
    if (!shape)
        return false;
    // The 1 dB shape scaled by the gain.
    const double scale = std::abs(b.gain) / 100.0;
    addSymmetric(t, b, *shape, gainSign(b, add), [scale](int16_t v) { return keep16(std::trunc(v * scale + 0.5)); });
    return true;
}

float eqLevelAmplitude(int32_t level)
{
    const EqShapeTables& tables = EqShapeTables::instance();
    // Level 3072 gives index 600, amplitude 2. The index truncates towards zero, so levels -5 .. 5
    // read as amplitude 1. Negative levels take the reciprocal, and levels beyond 18 dB either way
    // are computed directly.
    const int k = int(level * 0.1953125); // the level in 0.01 dB
    if (k >= 0 && k <= 1800)
        return tables.amplitude(k);
    if (k < 0 && k >= -1800)
        return 1.0f / tables.amplitude(-k);
    return std::pow(2.0f, float(level) / 3072.0f);
}

bool disp_CalcEqCurve(T_EQ_CURVE& target, const T_EQ_DATASET& set)
{
    // The limit on count also bounds the stack buffers sum and scratchLevels below.
    if (!target.data || target.count < 1 || target.count > kEqMaxPoints || target.fmax <= target.fmin)
        return false;
    if (target.count == 1) {
        // One point has no grid step: it is the first point of a grid of two.
        int32_t pair[2];
        T_EQ_CURVE two {pair, 2, target.fmin, target.fmax};
        const bool ok = disp_CalcEqCurve(two, set);
        target.data[0] = pair[0];
        return ok;
    }
    const int n = target.count;
    std::memset(target.data, 0, sizeof(int32_t) * n);

    // Records with equal group numbers, in record order, under their number.
    int members[kEqMaxBands][kEqMaxBands];
    int memberCount[kEqMaxBands] = {};
    const int used = std::min<int>(set.count, kEqMaxBands);
    for (int r = 0; r < used; ++r) {
        const int group = set.bands[r].group;
        if (group < kEqMaxBands)
            members[group][memberCount[group]++] = r;
    }

    float sum[kEqMaxPoints];
    int32_t scratchLevels[kEqMaxPoints];
    // Stops at the first unused number, so groups must be numbered from 0 without gaps.
    for (int group = 0; group < kEqMaxBands && memberCount[group] > 0; ++group) {
        // A lone record adds its level directly; its unity flag and absMode play no part.
        if (memberCount[group] == 1) {
            const T_EQ_BAND& band = set.bands[members[group][0]];
            if (band.code >= kBandFunctionCount)
                return false;
            // The result is not passed on: a band without a shape adds nothing and the rest is
            // still drawn.
            kBandFunctions[band.code](target, band, 1);
            continue;
        }
        for (int i = 0; i < n; ++i)
            sum[i] = 0.0f;
        for (int m = 0; m < memberCount[group]; ++m) {
            const T_EQ_BAND& band = set.bands[members[group][m]];
            if (band.code >= kBandFunctionCount)
                return false;
            // Cleared for each band, because its own level is needed alone to turn it into an
            // amplitude.
            std::memset(scratchLevels, 0, sizeof(int32_t) * n);
            T_EQ_CURVE scratch {scratchLevels, target.count, target.fmin, target.fmax};
            kBandFunctions[band.code](scratch, band, 1);
            for (int i = 0; i < n; ++i) {
                // With a unity record of level 0 (amplitude 1) and two bells at 3072 (amplitude
                // 2), the sum is 1 + 1 + 1 = 3, which becomes level 4869, about 9.5 dB. A silent
                // band contributes 1 - 1 = 0.
                sum[i] += eqLevelAmplitude(scratchLevels[i]);
                if (!band.unity)
                    sum[i] -= 1.0f;
            }
        }
        for (int i = 0; i < n; ++i) {
            float c = sum[i];
            if (set.absMode == 1 && c < 0.0f)
                c = -c;
            // The logarithm needs a positive sum. The mark replaces whatever earlier groups left
            // in this point.
            if (c > 0.0f)
                target.data[i] += int32_t(std::lround(3072.0f * std::log10(c) / std::log10(2.0f)));
            else
                target.data[i] = kEqNoOutput;
        }
    }
    return true;
}

} // namespace NS_Displays
