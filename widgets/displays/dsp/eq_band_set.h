// The band set of a channel's four-band parametric EQ as the EQ curve editor
// computes its response (eq_band_response.h): the four bands, the unity
// record of a parallel group and, on input channels, the separate high-pass
// filter; and the mappings between the editor's pixels and the console's
// frequency and gain values.
#pragma once

#include "widgets/displays/dsp/eq_band_response.h"

namespace NS_Displays {

// Elements of the EQ curve.
inline constexpr int kEqInputHpfElement = 59; // kInputHPF: 0 kEQHPFOn, 1 kEQHPFFreq
inline constexpr int kEqInputElement = 60;
inline constexpr int kEqMixElement = 83;
inline constexpr int kEqStereoElement = 114;
// Parameters of an EQ element.
enum EEqParam : int {
    kEQFlat = 0,
    kEQType = 1,
    kEQOn = 2,
    kEQ1Type = 3,
    kEQ4Type = 4,
    kEQ1HPFOn = 5,
    kEQ4LPFOn = 6,
    kEQFirstBandParam = 7, // band n (1 .. 4) at 3 + 4n + k: bypass, Q, frequency, gain
    kEQLastParam = 22,
};
inline constexpr int kEqBands = 4;
inline int eqBandParam(int band, int k) { return 3 + 4 * band + k; }
enum EEqBandField : int { kEqBypass = 0, kEqQ = 1, kEqFreq = 2, kEqGain = 3 };

// The console's values the band set is made of.
struct EqChannelValues {
    int element = kEqInputElement;
    int eqType = 0, band1Type = 0, band4Type = 0, band1Switch = 0, band4Switch = 0;
    int bypass[kEqBands] = {}, q[kEqBands] = {}, freq[kEqBands] = {}, gain[kEqBands] = {};
    int hpfOn = 0, hpfFreq = 0; // the input channel's high-pass filter
};

T_EQ_DATASET eqBandSet(const EqChannelValues& v);

// Pixels and console values: frequency positions (model frequency x 2) and
// gains in 0.01 dB, for a curve of count points on a widget of height h.
struct EqCurveAxes {
    int count = 0;
    int height = 0;
    int fmin = 0, fmax = 254;
    int gainMin = -2500, gainMax = 2500;

    int xPosToFreqMem(int x) const;
    int freqMemToXPos(int position) const;
    int yPosToGainMem(int y) const;
    int gainMemToYPos(int gain) const;
};

} // namespace NS_Displays
