// Geometry of the visual EQ graph: its frequency and level axes, where a
// band's handle sits, which handle a press hits and what a drag sets. The
// drawing, the hit test and the drag all use one plot area, so that a handle
// is hit where it is drawn.
#pragma once

#include "widgets/displays/dsp/veq_model.h"

namespace NS_Displays {

// The graph's frame in widget pixels (left 28, top 21, right 501, bottom 160).
inline constexpr int kVeqGraphLeft = 28;
inline constexpr int kVeqGraphTop = 21;
inline constexpr int kVeqGraphWidth = 474;
inline constexpr int kVeqGraphHeight = 140;
// The plot inside the frame: columns 0 .. 472 from x = left + 1, rows 0 .. 138
// from y = top + 1. The one width of every curve, handle and hit test.
inline constexpr int kVeqPlotLeft = kVeqGraphLeft + 1;
inline constexpr int kVeqPlotTop = kVeqGraphTop + 1;
inline constexpr int kVeqPlotWidth = VEQModel::kPlotWidth;
inline constexpr int kVeqPlotHeight = VEQModel::kPlotHeight;
static_assert(kVeqPlotWidth == kVeqGraphWidth - 1 && kVeqPlotHeight == kVeqGraphHeight - 1);

inline constexpr double kVeqMinFrequency = 20.0;

int veqFreqToBin(double freq, double fmin, double fmax, int n);
double veqBinToFreq(int bin, double fmin, double fmax, int n);
double veqBinToLev(int bin, double top, double bottom, int n);
int veqLevToBin(double level, double top, double bottom, int n);

struct VEQAxes {
    double fmin = kVeqMinFrequency;
    double fmax = 20000.0;
    double top = 18.0; // dB at the top of the plot
    double bottom = -18.0;

    // Plot column of a frequency and plot row of a level.
    int column(double freq) const { return veqFreqToBin(freq, fmin, fmax, kVeqPlotWidth); }
    double frequencyAt(int column) const { return veqBinToFreq(column, fmin, fmax, kVeqPlotWidth); }
    int row(double level) const { return int((top - level) * kVeqPlotHeight / (top - bottom)); }
    double levelAt(int row) const { return top - (top - bottom) * row / kVeqPlotHeight; }
};

struct VEQHit {
    int band = 0; // 0: nothing hit
    int frequencyCode = -1, gainCode = -1, qCode = -1;
    double frequency = 0, gain = 0, q = 0;
};

// The handle nearest to the widget point (x, y) among the bands that are on,
// measured to each handle's stored gain; ties go to the lower band.
VEQHit veqSearchHandle(const VEQModel& model, const VEQAxes& axes, int x, int y);

// What a drag from (pressX, pressY) to (x, y) sets, from the values at the
// press and the whole displacement.
double veqDraggedFrequency(const VEQAxes& axes, double pressFrequency, int pressX, int x);
double veqDraggedGain(const VEQAxes& axes, double pressGain, int pressY, int y);

} // namespace NS_Displays
