/*
 * Converts between plot positions and frequencies or levels, finds the handle nearest a press, and
 * turns a drag into a new value. Hit test and drag both go through VEQAxes, so they round to the
 * same columns and rows.
 */
#include "widgets/displays/dsp/veq_graph_geometry.h"

#include <cmath>
#include <cstdint>

namespace NS_Displays {

namespace {

// The axis length in powers of ten: 20 to 20000 Hz gives 3.
double decades(double fmin, double fmax) { return std::log(fmax / fmin) / std::log(10.0); }

int distance(int dx, int dy) { return int(std::sqrt(double(dx) * dx + double(dy) * dy)); }

} // namespace

int veqFreqToBin(double freq, double fmin, double fmax, int n)
{
    // freq must be above zero for the logarithm to be finite; a frequency below fmin by a column
    // or more gives a negative column.
    return int16_t(std::trunc(std::log10(freq / fmin) / (decades(fmin, fmax) / n)));
}

double veqBinToFreq(int bin, double fmin, double fmax, int n)
{
    return fmin * std::pow(10.0, bin * decades(fmin, fmax) / n);
}

double veqBinToLev(int bin, double top, double bottom, int n) { return top - (top - bottom) * bin / n; }

int veqLevToBin(double level, double top, double bottom, int n)
{
    return int16_t(std::trunc(n * (top - level) / (top - bottom)));
}

VEQHit veqSearchHandle(const VEQModel& model, const VEQAxes& axes, int x, int y)
{
    VEQHit hit;
    int best = 0;
    for (int b = 1; b <= kVeqBands; ++b) {
        if (!model.bandOn(b))
            continue;
        const int d = distance(x - kVeqPlotLeft - axes.column(model.bandFrequency(b)),
                               y - kVeqPlotTop - axes.row(model.bandGain(b)));
        // Distances are truncated to whole pixels, so near-equal ones tie, and >= keeps the lower
        // band.
        if (hit.band != 0 && d >= best)
            continue;
        best = d;
        hit.band = b;
        hit.frequencyCode = VEQModel::frequencyCode(b);
        hit.gainCode = VEQModel::gainCode(b);
        hit.qCode = VEQModel::qCode(b);
        hit.frequency = model.bandFrequency(b);
        hit.gain = model.bandGain(b);
        hit.q = model.bandQ(b);
    }
    return hit;
}

double veqDraggedFrequency(const VEQAxes& axes, double pressFrequency, int pressX, int x)
{
    // Adding the displacement to the handle's own column keeps the grab offset, so the handle does
    // not jump to the pointer.
    return axes.frequencyAt(axes.column(pressFrequency) - pressX + x);
}

double veqDraggedGain(const VEQAxes& axes, double pressGain, int pressY, int y)
{
    return axes.levelAt(axes.row(pressGain) - pressY + y);
}

} // namespace NS_Displays
