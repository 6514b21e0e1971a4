// Magnitude response of a parametric equaliser on a grid of display points
// spaced evenly in log frequency, for the EQ curve editor.
//
// Responses are never computed from filter coefficients: every band type has a
// family of response shapes on a fixed log-frequency grid (1/80 decade per
// position), and a band adds its shape, shifted to its centre and scaled, to the
// curve. Bands of one group combine in parallel (linear amplitudes added), the
// groups in series (levels added).
//
// Units: a level counts 1/512 dB (3072 = 6 dB = one doubling of amplitude); a
// band gain counts 0.01 dB; a frequency position counts 1/80 decade (the
// console's EQ frequency value times 2).
#pragma once

#include <cstdint>

namespace NS_Displays {

// The calculation target, owned by the caller.
struct T_EQ_CURVE {
    int32_t* data = nullptr; // one output level per grid point
    int32_t count = 0; // number of grid points N
    uint16_t fmin = 0; // frequency position of point 0
    uint16_t fmax = 0; // frequency position of point N - 1
};

struct T_EQ_BAND {
    uint8_t group = 0; // consecutive records with equal numbers form one parallel group
    uint8_t code = 0; // band function, EEqBandCode
    int32_t gain = 0; // 0.01 dB
    uint16_t position = 0; // centre or corner
    uint8_t shapeCode = 0; // 80 - 2 x Q value for bells; 34 for the pass filters
    uint8_t tableSet = 1;
    uint8_t unity = 0; // in a parallel group: amplitude added whole (else amplitude - 1)
    uint8_t on = 1;
    uint8_t bypass = 0;
};

inline constexpr int kEqMaxBands = 16;

struct T_EQ_DATASET {
    uint8_t count = 0; // records in use
    uint8_t absMode = 0; // 1: a negative parallel sum counts by its magnitude
    T_EQ_BAND bands[kEqMaxBands];
};

enum EEqBandCode : uint8_t {
    kEqBandNone = 0,
    kEqBandPeq1 = 1, // bell of the EQ type 0
    kEqBandHpf = 2,
    kEqBandLpf = 3,
    kEqBandHighShelf = 4,
    kEqBandLowShelf = 5,
    kEqBandNotch = 6,
    kEqBandPeq2 = 7, // bell of the EQ type 1
};

// The largest grid the calculation serves (its scratch buffers).
inline constexpr int kEqMaxPoints = 576;
// The mark of a point where a parallel group sums to no output.
inline constexpr int32_t kEqNoOutput = -65536;
// Q of shape code c: kEqQValues[c / 2]; the notch family continues the list.
inline constexpr int kEqQCount = 57;
extern const double kEqQValues[kEqQCount];

// Fills target.data[0 .. count - 1]. False when a band record in use has a code
// above 7 (the output is then incomplete), and, refusing to write anything,
// when the grid is unusable: no points or more than kEqMaxPoints, no data, or
// fmax not above fmin.
bool disp_CalcEqCurve(T_EQ_CURVE& target, const T_EQ_DATASET& set);

// The band functions, in the order of their codes. Each adds (add != 0) its
// shape to target and returns false when its shape family has no shape for the
// record.
bool disp_BandNone(T_EQ_CURVE& target, const T_EQ_BAND& band, int add);
bool disp_BandPeq1(T_EQ_CURVE& target, const T_EQ_BAND& band, int add);
bool disp_BandHpf(T_EQ_CURVE& target, const T_EQ_BAND& band, int add);
bool disp_BandLpf(T_EQ_CURVE& target, const T_EQ_BAND& band, int add);
bool disp_BandHighShelf(T_EQ_CURVE& target, const T_EQ_BAND& band, int add);
bool disp_BandLowShelf(T_EQ_CURVE& target, const T_EQ_BAND& band, int add);
bool disp_BandNotch(T_EQ_CURVE& target, const T_EQ_BAND& band, int add);
bool disp_BandPeq2(T_EQ_CURVE& target, const T_EQ_BAND& band, int add);

// Linear amplitude of a level (2^(level / 3072)), table driven.
float eqLevelAmplitude(int32_t level);

} // namespace NS_Displays
