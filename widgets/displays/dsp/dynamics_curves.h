// Static transfer curves of the channel dynamics processors (input level
// against output level, whole dB), and the dots that the compressor and gate
// curve displays draw for them.
#pragma once

#include <QList>
#include <QPoint>

#include <cstdint>

#include "platform/sdk/console_facts.h"

namespace NS_Displays {

// Slope above the threshold (1 / ratio) for each value of the ratio parameter.
inline constexpr int kDynaRatioCount = 16;
extern const double kDynaRatioFactors[kDynaRatioCount];

// Elements of the console whose dynamics the curves show.
enum EDynaElement : int {
    kDynaInputDynamics1 = 54,
    kDynaInputDynamics2 = 57,
    kDynaMixDynamics = 81,
    kDynaMatrixDynamics = 98,
    kDynaStereoDynamics = 112,
};

// The processor type parameter as the console stores it.
using ConsoleFacts::kDynaGate, ConsoleFacts::kDynaDucking, ConsoleFacts::kDynaCompressor, ConsoleFacts::kDynaExpander,
    ConsoleFacts::kDynaCompanderHard, ConsoleFacts::kDynaCompanderSoft, ConsoleFacts::kDynaDeEsser;

// What the compressor curve display draws.
enum ECompCurveType : int {
    kCurveCompressor = 0,
    kCurveExpander = 1,
    kCurveCompanderHard = 2, // expansion factor: ratio entry 10
    kCurveCompanderSoft = 3, // expansion factor: ratio entry 3
};

// The soft-knee correction for knee code c at the distance h = |in - threshold|.
double dynaKneeTerm(uint16_t kneeCode, int distance);

int compressorCurveLevel(int in, int threshold, uint16_t kneeCode, double factor);
int expanderCurveLevel(int in, int threshold, uint16_t kneeCode, double factor);
int companderCurveLevel(int in, int threshold, int width, double factor, double expandFactor, int offset);

// The curve type for a processor type of an element; types without a curve
// of their own stay as they are (and then draw nothing).
int compCurveTypeFor(int element, int dynaType);

// The values the compressor curve is drawn from, as the console stores them.
struct CompCurveParams {
    int threshold = 0, thresholdMin = 0, thresholdMax = 0; // 0.1 dB
    int gain = 0, gainMax = 0; // make-up gain, 0.1 dB
    int knee = 0; // knee step, or compander width minus 1 dB
    int ratio = 0; // index into kDynaRatioFactors
    int curveType = 0; // ECompCurveType
};

struct GateCurveParams {
    int threshold = 0, thresholdMin = 0, thresholdMax = 0; // 0.1 dB
    int range = 0, rangeMin = 0, rangeMax = 0; // whole dB
    int gateType = 0; // 0 gate, any other ducking
};

// The output level of the compressor curve display at input level in (dB),
// or false for a curve type that draws nothing.
bool compCurveOutput(const CompCurveParams& p, int in, int* out);

// The single-pixel dots of each curve in a display of the given size: the
// input axis runs from -72 dB at the left to +18 dB at the right, the output
// axis from -72 dB at the bottom to +18 dB at the top. The compressor scales
// these 90 dB onto the display; the gate curve is drawn one pixel per dB.
QList<QPoint> compCurveDots(const CompCurveParams& p, int width, int height);
QList<QPoint> gateCurveDots(const GateCurveParams& p, int width, int height);

} // namespace NS_Displays
