/*
 * Converts between console values, model values, times or frequencies, and knob positions on the
 * reverb graph. Going forward, a console integer becomes a graph value, and the knob is placed
 * from that value or from the model's state. Going back, a drag becomes a time or a frequency,
 * which is turned into a limited model value, and reverbConsoleValue() then undoes the console
 * offset. The functions keep no state of their own. Those that take the model read its current
 * shape, so a new value must be in the model before its knob is placed.
 */
#include "widgets/displays/dsp/reverb_value_scales.h"

#include <algorithm>
#include <cmath>

namespace NS_Displays {

// The last two numbers of an entry are its value range and match the limits of the model's
// setters. Every track runs to the right and either level or upward, so trackEnd never has the
// larger y; the std::clamp calls in reverbKnobPosition() depend on that order.
const ReverbKnobInfo kReverbKnobs[kReverbKnobCount] = {
    {kReverbKindTime,
     "ReverbTineKnob",
     "ReverbTimeKnobWithAlpha.png",
     {36, 317},
     {316, 317},
     {89, 0},
     36,
     false,
     0,
     69},
    {kReverbKindInitialDelay,
     "ReverbInitialDelayKnob",
     "ReverbInitialDelayWithAlpha.png",
     {36, 331},
     {316, 331},
     {83, 0},
     42,
     false,
     0,
     1250},
    {kReverbKindHiRatio,
     "ReverbHiRatioKnob",
     "ReverbHiRatioWithAlpha.png",
     {126, 94},
     {406, 94},
     {61, 0},
     18,
     true,
     1,
     10},
    {kReverbKindLowRatio,
     "ReverbLowRatioKnob",
     "ReverbLowRatioWithAlpha.png",
     {126, 108},
     {406, 108},
     {73, 0},
     18,
     true,
     1,
     14},
    {kReverbKindDiffusion,
     "ReverbDiffusionKnob",
     "ReverbDiffusionWithAlpha.png",
     {126, 122},
     {406, 122},
     {71, 0},
     12,
     false,
     0,
     10},
    {kReverbKindRoomSize,
     "ReverbRoomSizeKnob",
     "ReverbRoomSizeWithAlpha.png",
     {36, 359},
     {316, 359},
     {75, 0},
     12,
     true,
     0,
     31},
    {kReverbKindDelay, "ReverbDelayKnob", "ReverbDelayWithAlpha.png", {36, 345}, {316, 345}, {54, 0}, 12, false, 0, 63},
    {kReverbKindLowFreq,
     "ReverbLowFreqKnob",
     "ReverbLowFreqWithAlpha.png",
     {320, 294},
     {410, 204},
     {30, 10},
     36,
     false,
     1,
     59},
    {kReverbKindHpf, "ReverbHPFKnob", "ReverbHPFWithAlpha.png", {36, 125}, {126, 35}, {4, 10}, 36, false, 0, 52},
    {kReverbKindLpf, "ReverbLPFKnob", "ReverbLPFWithAlpha.png", {0, 90}, {90, 0}, {4, 10}, 36, false, 34, 60},
};

namespace {

constexpr int kLastFrequency = kReverbFrequencyCount - 1;
constexpr int kLpfOffset = 34;
const double kLn1000 = std::log(1000.0);

// The size factor of reverbTimeSeconds() without its rounding, so that rtIndexForTime() can divide
// it out.
float sizeFactor(int family, int size)
{
    const int reference = reverbReferenceSize(family);
    if (reference < 0)
        return 1.0f;
    return reference > size ? float(std::pow(0.965, reference - size)) : float(std::pow(1.035, size - reference));
}

float currentRtMs(const ReverbDecayShape& s) { return 1000.0f * reverbTimeSeconds(s.family, s.roomSize, s.rtIndex); }

// The largest room size whose reverb of the family's native time ends by x ms.
float largestSizeFor(const ReverbDecayShape& s, float x)
{
    // Solves a * 0.965^b = x for the steps below the reference size, or uses 1.035 for steps above
    // it. Hall at 3000 ms: ln(3000 / 2900) / ln 1.035 is 0.99, so the size is 30.99. The logarithm
    // needs x above 0, which the callers check.
    const float a = 1000.0f * reverbTimeTable(s.nativeRtIndex);
    const float b = a > x ? float((std::log(x) - std::log(a)) / std::log(0.965))
                          : float(-(std::log(x) - std::log(a)) / std::log(1.035));
    return float(reverbReferenceSize(s.family)) - b;
}

} // namespace

int logPixel(float f, int p0, int p1)
{
    // 20 Hz falls on p0 and 20 kHz on p1. With p1 below p0 the divisor is negative, which lets the
    // same formula serve a vertical axis that rises. f must be above 0.
    const float divisor = float(kLn1000 / (p1 - p0));
    return int(p0 + std::log(f / 20.0) / divisor);
}

float logFrequency(int pos, int range)
{
    // The inverse of logPixel() for a position counted from the start of the axis: a third of the
    // range gives 200 Hz. The range must not be 0.
    const float factor = float(kLn1000 / range);
    return float(20.0 * std::exp(double(factor) * pos));
}

int frequencyIndexFor(float f)
{
    if (f > reverbFrequencyTable(kLastFrequency))
        return kLastFrequency;
    int i = 0;
    while (i < kLastFrequency && reverbFrequencyTable(i) < f)
        ++i;
    if (i == 0)
        return 0;
    const double below = reverbFrequencyTable(i - 1), above = reverbFrequencyTable(i);
    // Comparing squares puts the border at the geometric mean, the middle on a logarithmic axis.
    // Between 700 and 800 Hz it lies near 748 Hz, so 750 Hz already gives the index of 800.
    return double(f) * f > below * above ? i : i - 1;
}

int hpfIndexFor(float f) { return std::clamp(frequencyIndexFor(f), 0, 52); }

int lpfIndexFor(float f)
{
    const int i = frequencyIndexFor(f);
    // Frequencies that fall below 1 kHz take index 34, the low end of the low-pass range.
    return i > 60 ? 60 : i <= 33 ? 34 : i;
}

int lowFreqIndexFor(float f)
{
    const int i = frequencyIndexFor(f);
    return i > 59 ? 59 : i <= 0 ? 1 : i;
}

// The console counts several parameters from 0 where the model does not: low-pass value 0 is index
// 34, and a ratio value of 9 is ten tenths. Only the initial delay is scaled from the parameter's
// own range.
float reverbGraphValue(int kind, int console, int paramMin, int paramMax, const ReverbKnobInfo& knob)
{
    switch (kind) {
    case kReverbKindInitialDelay:
        // An empty parameter range would divide by zero.
        if (paramMax == paramMin)
            return knob.minValue;
        return knob.minValue + float(console - paramMin) / float(paramMax - paramMin) * (knob.maxValue - knob.minValue);
    case kReverbKindLpf:
        return float(console + kLpfOffset);
    case kReverbKindHiRatio:
    case kReverbKindLowRatio:
    case kReverbKindLowFreq:
        return float(console + 1);
    default:
        return float(console);
    }
}

// The inverse of reverbGraphValue(), so an offset changed in one must change in the other.
// Fractions are cut off, not rounded.
int reverbConsoleValue(int kind, float graph, int paramMin, int paramMax, const ReverbKnobInfo& knob)
{
    switch (kind) {
    case kReverbKindInitialDelay:
        if (knob.maxValue == knob.minValue)
            return paramMin;
        return int(paramMin + (graph - knob.minValue) / (knob.maxValue - knob.minValue) * float(paramMax - paramMin));
    case kReverbKindLpf:
        return int(graph) - kLpfOffset;
    case kReverbKindHiRatio:
    case kReverbKindLowRatio:
    case kReverbKindLowFreq:
        return int(graph) - 1;
    default:
        return int(graph);
    }
}

// The initial delay has a fixed span that zooming leaves alone. Placing and dragging both ask
// here, so a knob stays under the same scale in both directions.
float reverbKnobSpanMs(int kind, float zoomSpanMs)
{
    return kind == kReverbKindInitialDelay ? kReverbInitialDelaySpanMs : zoomSpanMs;
}

float reverbKnobTimeMs(const ReverbEnvelopeModel& model, int kind)
{
    const ReverbDecayShape& s = model.current();
    const float rt = currentRtMs(s);
    const float p = s.predelayMs;
    float t = 0.0f;
    switch (kind) {
    case kReverbKindTime:
        t = rt + p;
        break;
    case kReverbKindInitialDelay:
        t = p;
        break;
    case kReverbKindRoomSize:
        // Uses the native reverb-time index, so this knob moves with the size and not with the
        // reverb time; largestSizeFor() inverts the same relation.
        t = 1000.0f * reverbTimeSeconds(s.family, s.roomSize, s.nativeRtIndex) + p;
        break;
    case kReverbKindHiRatio:
        // The ratio is in tenths: 5 at a reverb time of 2900 ms ends at 1450 ms plus the initial
        // delay.
        t = s.hiRatio * rt * 0.1f + p;
        break;
    case kReverbKindLowRatio:
        t = s.lowRatio * rt * 0.1f + p;
        break;
    case kReverbKindDelay: {
        // The peak of the envelope, at least three columns after the initial delay.
        const float colMs = model.spanMs / float(model.columns);
        // Truncating to whole columns picks the column on which envelopeLevels() samples the peak:
        // 185.92 ms at 0.78125 ms per column gives 237 columns, or 185.16 ms.
        const float columns =
            std::max(std::trunc(model.initialDelayMs / colMs) + 3.0f, std::trunc((s.onsetMs + p) / colMs));
        t = columns * colMs;
        break;
    }
    default:
        break;
    }
    return std::max(t, 0.0f);
}

// Knobs on the time axis ignore value and follow the model, while the frequency knobs and
// diffusion are placed from value alone.
QPoint reverbKnobPosition(const ReverbEnvelopeModel& model, const ReverbKnobInfo& knob, float value, float zoomSpanMs)
{
    const QPoint a = knob.trackStart, b = knob.trackEnd;
    switch (knob.kind) {
    case kReverbKindTime:
    case kReverbKindInitialDelay:
    case kReverbKindRoomSize:
    case kReverbKindHiRatio:
    case kReverbKindLowRatio:
    case kReverbKindDelay: {
        const float span = reverbKnobSpanMs(knob.kind, zoomSpanMs);
        const float t = reverbKnobTimeMs(model, knob.kind);
        // A time beyond the span parks the knob at the right end of its track.
        const int left = int(std::lround(a.x() + std::min(t, span) / span * (b.x() - a.x())));
        return {std::clamp(left, a.x(), b.x()), a.y()};
    }
    case kReverbKindHpf:
    case kReverbKindLpf:
    case kReverbKindLowFreq: {
        const int lo = knob.kind == kReverbKindHpf ? 0 : knob.kind == kReverbKindLpf ? 34 : 1;
        const int hi = knob.kind == kReverbKindHpf ? 52 : knob.kind == kReverbKindLpf ? 60 : 59;
        const float f = std::clamp(reverbFrequencyTable(std::clamp(int(value), lo, hi)), 20.0f, 20000.0f);
        // Both coordinates come from the same frequency, which keeps the knob on the diagonal. The
        // y limits are swapped because the track's end is the higher point on screen.
        return {std::clamp(logPixel(f, a.x(), b.x()), a.x(), b.x()),
                std::clamp(logPixel(f, a.y(), b.y()), b.y(), a.y())};
    }
    default: {
        const float range = knob.maxValue - knob.minValue;
        const float h = range != 0.0f ? (value - knob.minValue) / range : 0.0f;
        // Diffusion 5 of 0 .. 10 lies halfway along its track, at 126 + 280 * 0.5 = 266.
        const int left = int(a.x() + (b.x() - a.x()) * h);
        const int top = int(a.y() + (b.y() - a.y()) * h);
        return {std::clamp(left, a.x(), b.x()), std::clamp(top, b.y(), a.y())};
    }
    }
}

bool reverbKnobShownInSpan(const ReverbEnvelopeModel& model, int kind, float zoomSpanMs)
{
    const ReverbDecayShape& s = model.current();
    const float span = reverbKnobSpanMs(kind, zoomSpanMs);
    switch (kind) {
    case kReverbKindRoomSize: {
        const float x = span - s.predelayMs;
        // Without time left after the initial delay the logarithm must not be taken; otherwise
        // some size above 0 has to fit the span.
        return x > 0.0f && std::clamp(largestSizeFor(s, x), 0.0f, 31.0f) > 0.0f;
    }
    case kReverbKindHiRatio:
    case kReverbKindLowRatio: {
        // The largest ratio, in tenths, whose end fits the span. With 800 ms and no initial delay,
        // a reverb of 2900 ms gives 2.8 and shows the knob; one of 10 s gives 0.8, is raised to 1
        // and hides it.
        const float fits = (span - s.predelayMs) / currentRtMs(s) * 10.0f;
        return std::clamp(fits, 1.0f, kind == kReverbKindHiRatio ? 10.0f : 14.0f) > 1.0f;
    }
    default:
        return true;
    }
}

// Removes the knob offset so that the track's start means 0 ms. The result is not limited and may
// be negative; the functions that turn it into a value do the limiting.
float reverbDragTimeMs(const ReverbKnobInfo& knob, float zoomSpanMs, QPoint h)
{
    const QPoint a = knob.trackStart, b = knob.trackEnd;
    return reverbKnobSpanMs(knob.kind, zoomSpanMs) * float(h.x() - (a.x() + kReverbKnobOffset.x())) /
           float(b.x() - a.x());
}

float reverbDragFrequency(const ReverbKnobInfo& knob, QPoint h)
{
    const QPoint a = knob.trackStart, b = knob.trackEnd;
    // The average of the horizontal and vertical travel along the diagonal.
    const int pos = ((h.x() - (a.x() + kReverbKnobOffset.x())) + ((a.y() + kReverbKnobOffset.y()) - h.y())) / 2;
    // On a track of 90 by 90 pixels the range is 90. Moving 30 right and 30 up gives position 30,
    // as does moving 60 right alone, and both mean 200 Hz.
    const int range = ((b.x() - a.x()) + (a.y() - b.y())) / 2;
    return logFrequency(pos, range);
}

float reverbDragDiffusion(const ReverbKnobInfo& knob, int mouseX)
{
    const QPoint a = knob.trackStart, b = knob.trackEnd;
    // Counts from 0, the low end of the diffusion range, and is not limited here.
    return float(mouseX - a.x() - 10) / float(b.x() - a.x()) * (knob.maxValue - knob.minValue);
}

int rtIndexForTime(const ReverbEnvelopeModel& model, float tMs)
{
    const ReverbDecayShape& s = model.current();
    // Takes off the initial delay and the size factor, leaving seconds that compare directly with
    // the time table.
    const float y = (tMs - s.predelayMs) / sizeFactor(s.family, s.roomSize) / 1000.0f;
    int d = 0;
    while (d + 1 < kReverbTimeCount && reverbTimeTable(d + 1) <= y)
        ++d;
    // Moves to the next entry when it is nearer: 5.3 s stops at 5.0 (index 47) and goes on to 5.5
    // (index 48). The limit of 68 keeps d + 1 inside the table.
    if (d >= 1 && d <= 68 && std::fabs(reverbTimeTable(d + 1) - y) < std::fabs(y - reverbTimeTable(d)))
        ++d;
    return std::clamp(d, 0, kReverbTimeCount - 1);
}

int initialDelayForTime(float tMs)
{
    // Dragging works in whole milliseconds although the value is in tenths: 12.7 ms gives 120.
    const int ms = tMs < 0.1f ? 0 : tMs > 125.0f ? 125 : int(tMs);
    return std::clamp(ms * 10, 0, 1250);
}

int sizeForTime(const ReverbEnvelopeModel& model, float tMs)
{
    const ReverbDecayShape& s = model.current();
    const float x = tMs - s.predelayMs;
    if (!(x > 0.0f))
        return 0;
    // Cutting off the fraction keeps the reverb within the dragged time: 30.99 gives size 30.
    return std::clamp(int(largestSizeFor(s, x)), 0, 31);
}

namespace {

int ratioForTime(const ReverbEnvelopeModel& model, float tMs, int most)
{
    const ReverbDecayShape& s = model.current();
    const float r = (tMs - s.predelayMs) / currentRtMs(s) * 10.0f;
    // The negated test also catches NaN. Above 1 the fraction is dropped, so 1000 ms at a reverb
    // time of 2900 ms gives 3 tenths.
    if (!(r >= 1.0f))
        return 1;
    return r > float(most) ? most : int(r);
}

} // namespace

int hiRatioForTime(const ReverbEnvelopeModel& model, float tMs) { return ratioForTime(model, tMs, 10); }

int lowRatioForTime(const ReverbEnvelopeModel& model, float tMs) { return ratioForTime(model, tMs, 14); }

int delayForTime(const ReverbEnvelopeModel& model, float tMs)
{
    const ReverbDecayShape& s = model.current();
    // The wanted build-up relative to the native one, both as fractions of the reverb time; this
    // is the factor s of ReverbDecayShape::recompute().
    const float x = (tMs - s.predelayMs) / currentRtMs(s) / s.onsetFraction;
    if (!(x > 0.0f))
        return 0;
    // Solves that exponential for the delay and rounds by adding 0.5. Half of hall's native
    // build-up gives 51 - 15.75 + 0.5 = 35.75, hence delay 35.
    const float d = std::log(x) / s.delayStep + float(s.nativeDelay) + 0.5f;
    return std::clamp(int(d), 0, 63);
}

} // namespace NS_Displays
