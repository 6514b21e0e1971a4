/*
 * Computes static dynamics curves in whole dB and turns them into pixel positions. The level
 * functions map one input level to an output level; compCurveOutput() converts stored parameters
 * to their units and picks the function. The two dot builders walk the input axis, cut the output
 * to the visible range and join neighbouring levels through addDots(). Nothing here keeps state
 * between calls.
 */
#include "widgets/displays/dsp/dynamics_curves.h"

#include <algorithm>
#include <cstdlib>

namespace NS_Displays {

// Output change per dB of input, the reciprocal of the ratio: entry 5 is 0.5 for 2:1, and the last
// entry, 0, stands for a flat limit.
const double kDynaRatioFactors[kDynaRatioCount] = {
    1.0,         0.869565217, 0.769230769, 0.666666666666666, 0.588235294, 0.5, 0.4,  0.333333333333333,
    0.285714285, 0.25,        0.2,         0.166666666666666, 0.125,       0.1, 0.05, 0.0};

namespace {

constexpr int kAxisBottom = -72; // dB at the left and bottom edge
constexpr int kAxisTop = 18; // dB at the right and top edge
constexpr int kAxisSteps = kAxisTop - kAxisBottom;
// Indexes into kDynaRatioFactors, not ratios: 10 selects the factor 0.2 and 3 selects 0.666.
constexpr int kHardCompanderRatio = 10;
constexpr int kSoftCompanderRatio = 3;

bool visible(int level) { return level >= kAxisBottom && level <= kAxisTop; }
int clampToAxis(int level) { return std::clamp(level, kAxisBottom, kAxisTop); }

double ratioFactor(int index) { return kDynaRatioFactors[std::clamp(index, 0, kDynaRatioCount - 1)]; }

// One pixel per step along the longer of the two directions.
void addDots(QList<QPoint>& dots, int x0, int y0, int x1, int y1)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    // The longer direction is stepped so that the line has no gaps, and both ends are included.
    // From (0,0) to (4,2) the rows are 0, 0, 1, 1, 2. Equal points are handled apart, as dx would
    // be a zero divisor.
    if (std::abs(dx) >= std::abs(dy)) {
        if (dx == 0) {
            dots.append(QPoint(x0, y0));
            return;
        }
        const int s = dx > 0 ? 1 : -1;
        for (int k = 0; k != dx + s; k += s)
            dots.append(QPoint(x0 + k, y0 + k * dy / dx));
    } else {
        const int s = dy > 0 ? 1 : -1;
        for (int k = 0; k != dy + s; k += s)
            dots.append(QPoint(x0 + k * dx / dy, y0 + k));
    }
}

} // namespace

// Rounds the corner at the threshold, more strongly the smaller the distance h. The code carries
// the knee number doubled, so callers pass twice the knee setting and the shift recovers it.
double dynaKneeTerm(uint16_t kneeCode, int h)
{
    switch (kneeCode >> 1) {
    case 1:
        return h <= 2 ? 2 : 0;
    case 2:
        return h <= 4 ? 2 : 0;
    case 3:
        return h <= 0 ? 4 : h <= 6 ? 2 : 0;
    case 4:
        return h <= 2 ? 4 : h <= 10 ? 2 : 0;
    case 5:
        return h <= 0 ? 6 : h <= 4 ? 4 : h <= 14 ? 2 : 0;
    default:
        return 0;
    }
}

// Unity slope below the threshold, the factor's slope from there on. With threshold -20 and factor
// 0.5, input 0 gives -10; at input -20 with knee code 6 the knee term is 4, which lowers the
// output to -22.
int compressorCurveLevel(int in, int threshold, uint16_t kneeCode, double factor)
{
    const double g = factor == 1.0 ? 0.0 : dynaKneeTerm(kneeCode, std::abs(in - threshold));
    const int y = in < threshold ? in : int((in - threshold) * factor + threshold);
    return int(y - (1.0 - factor) * g);
}

int expanderCurveLevel(int in, int threshold, uint16_t kneeCode, double factor)
{
    // Avoids dividing by zero below; the slope under the threshold becomes 100 dB per dB instead.
    if (factor == 0.0)
        factor = 0.01;
    const double g = factor == 1.0 ? 0.0 : dynaKneeTerm(kneeCode, std::abs(in - threshold));
    const int y = in >= threshold ? in : int((in - threshold) / factor + threshold);
    return int(y - (1.0 - factor) * g);
}

int companderCurveLevel(int in, int threshold, int width, double factor, double expandFactor, int offset)
{
    const double g = (factor != 1.0 && std::abs(in - threshold) <= 4) ? 2.0 : 0.0;
    const int y = in < threshold ? in : int((in - threshold) * factor + threshold);
    int v = int(y - (1.0 - factor) * g) - offset;
    v = std::min(v, 0);
    // Expansion starts width dB below the threshold. With threshold -20, width 5, expandFactor 0.2
    // and offset 0, input -30 lies 5 below d and drops by 5 * 4 to -50.
    const int d = int16_t(threshold - width);
    if (in < d)
        v = int(v - (d - in) * (1.0 / expandFactor - 1.0));
    return v;
}

int compCurveTypeFor(int element, int dynaType)
{
    switch (dynaType) {
    case kDynaCompressor:
        return kCurveCompressor;
    case kDynaExpander:
        return kCurveExpander;
    case kDynaCompanderHard:
        return element == kDynaInputDynamics1 ? dynaType : kCurveCompanderHard;
    case kDynaCompanderSoft:
        return element == kDynaInputDynamics1 ? dynaType : kCurveCompanderSoft;
    case kDynaDeEsser:
        return element == kDynaInputDynamics2 ? kCurveCompressor : dynaType;
    default:
        return dynaType;
    }
}

bool compCurveOutput(const CompCurveParams& p, int in, int* out)
{
    // Threshold and gain are stored in tenths of a dB; the curves work in whole dB.
    const int threshold = std::clamp(p.threshold, p.thresholdMin, p.thresholdMax) / 10;
    const int gain = p.gain / 10;
    const double factor = ratioFactor(p.ratio);
    switch (p.curveType) {
    case kCurveCompressor:
        *out = gain + compressorCurveLevel(in, threshold, uint16_t(2 * p.knee), factor);
        return true;
    case kCurveExpander:
        *out = std::clamp(gain + expanderCurveLevel(in, threshold, uint16_t(2 * p.knee), factor), -128, 127);
        return true;
    case kCurveCompanderHard:
    case kCurveCompanderSoft: {
        const double expand =
            ratioFactor(p.curveType == kCurveCompanderHard ? kHardCompanderRatio : kSoftCompanderRatio);
        // Normalises the output against the compressed level at input 0. With threshold -20 and
        // factor 0.5 that level is -10; at full gain the offset is -10 and input 0 comes out at 0,
        // while a gain 60 tenths lower gives -4.
        const int offset =
            std::min(std::max(compressorCurveLevel(0, threshold, 4, factor), -18) + (p.gainMax - p.gain) / 10, 6);
        *out = std::clamp(companderCurveLevel(in, threshold, uint16_t(p.knee + 1), factor, expand, offset), -128, 127);
        return true;
    }
    // False makes compCurveDots() return an empty list, as the type is the same at every step.
    default:
        return false;
    }
}

QList<QPoint> compCurveDots(const CompCurveParams& p, int width, int height)
{
    QList<QPoint> dots;
    const int w1 = width - 1;
    const int h1 = height - 1;
    if (w1 < 0 || h1 < 0)
        return dots;
    const auto column = [w1](int f) { return f * w1 / kAxisSteps; };
    const auto row = [h1](int level) { return h1 + h1 * (kAxisBottom - level) / kAxisSteps; };
    int f0 = 0;
    while (f0 < kAxisSteps) {
        int f1 = f0 + 1;
        // On a narrow widget several dB steps share a column and are skipped. At width 46 the
        // column is f / 2, so the walk goes from step 0 to step 2.
        while (f1 <= kAxisSteps && column(f1) <= column(f0))
            ++f1;
        if (f1 > kAxisSteps)
            break;
        int l0 = 0, l1 = 0;
        if (!compCurveOutput(p, f0 + kAxisBottom, &l0) || !compCurveOutput(p, f1 + kAxisBottom, &l1))
            return dots;
        int endStep = f1;
        if (visible(l0) || visible(l1)) {
            // A segment leaving the visible range ends at the edge one step early; one entering it
            // starts at the edge.
            if (!visible(l1)) {
                l1 = clampToAxis(l1);
                endStep = f1 - 1;
            } else if (!visible(l0)) {
                l0 = clampToAxis(l0);
            }
            addDots(dots, column(f0), row(l0), column(endStep), row(l1));
        }
        f0 = f1;
    }
    return dots;
}

QList<QPoint> gateCurveDots(const GateCurveParams& p, int width, int height)
{
    QList<QPoint> dots;
    const int w1 = width - 1;
    const int h1 = height - 1;
    const int threshold = std::clamp(p.threshold, p.thresholdMin, p.thresholdMax) / 10;
    const int range = std::clamp(p.range, p.rangeMin, p.rangeMax);
    // The range shifts the attenuated side. With threshold -30 and range -20, type 0 turns -40
    // into -60 and leaves -20 alone; the other types leave -40 alone and turn -20 into -40.
    const auto output = [&](int level) {
        if (p.gateType == 0)
            return level > threshold ? level : level + range;
        return level <= threshold ? level : level + range;
    };
    // Not scaled to the height: one row per dB, with -72 on the bottom row.
    const auto row = [h1](int level) { return h1 - (level - kAxisBottom); };
    for (int g = 0; g < w1; ++g) {
        int l0 = output(g + kAxisBottom);
        int l1 = output(g + kAxisBottom + 1);
        if (!visible(l0) && !visible(l1))
            continue;
        int endColumn = g + 1;
        if (!visible(l1)) {
            l1 = clampToAxis(l1);
            endColumn = g;
        } else if (!visible(l0)) {
            l0 = clampToAxis(l0);
        }
        addDots(dots, g, row(l0), endColumn, row(l1));
    }
    return dots;
}

} // namespace NS_Displays
