/*
 * Holds the equaliser's settings and computes its frequency response in dB. Writes arrive through
 * setParameter, which stores a value and at once redesigns the filters that depend on it;
 * responseDb then evaluates the designed filters. On flags and middle-band gain signs are read at
 * evaluation time instead. Since a new sampling rate is only stored, the parameters have to be
 * applied again before the response reflects it.
 */
#include "widgets/displays/dsp/veq_model.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace NS_Displays {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSqrt10 = 3.1622776601683795;
constexpr double kInvSqrt10 = 0.31622776601683794;
constexpr double kDefaultFrequencies[kVeqBands] = {100, 200, 400, 800, 1600, 3200};
constexpr double kMaxEvaluatedFraction = 0.48; // of the sampling rate

// A level in dB as a linear factor; -100 dB exactly is silence.
double linearFromDb(float db) { return db == -100.0f ? 0.0 : std::pow(10.0, db / 20.0); }

// The frequency whose prewarped K is factor times that of freq.
double warped(double freq, double rate, double factor)
{
    // tan(pi * freq / rate) is the prewarped K; it is scaled and turned back into a frequency. For
    // 1000 Hz at 48 kHz and factor 10 the result is about 8865 Hz rather than 10000, and the
    // arctangent keeps it below half the rate.
    return rate / kPi * std::atan(factor * std::tan(kPi * freq / rate));
}

// The position is the code, and values are applied in that order. The 0 in slot 1 therefore
// triggers a full reset before any band value is set; moved later, it would wipe them.
constexpr float kInitPreset[VEQModel::kPresetSize] = {
    0, 0, 0, 2,    1, 0, 100, 1,    0, 1, 200,    1,      0,      1,      400,   1, 0, 1,    800,
    1, 0, 1, 1600, 2, 1, 0,   3200, 0, 0, 307.4f, 10.53f, 0.029f, -1.32f, 1.84f, 0, 0, 44100};

} // namespace

VEQModel::VEQModel()
{
    // Only the settings are filled in here and no filter is designed, so apply a preset or the
    // parameters before asking for a response.
    for (int b = 0; b < kVeqBands; ++b) {
        m_on[b] = 1;
        m_gain[b] = 0.0;
        m_freq[b] = kDefaultFrequencies[b];
    }
    std::fill(std::begin(m_q), std::end(m_q), 1.0);
    std::fill(std::begin(m_aux), std::end(m_aux), 0.0);
    m_aux[29 - kAux0] = 1000.0;
    // Codes 32 and 33 are kept as linear factors, so 1.0 means 0 dB.
    m_aux[32 - kAux0] = 1.0;
    m_aux[33 - kAux0] = 1.0;
}

const char* VEQModel::initPresetName() { return "Init"; }

const float* VEQModel::initPreset() { return kInitPreset; }

void VEQModel::applyPreset(const float* values)
{
    for (int code = 0; code < kPresetSize; ++code)
        setParameter(code, values[code]);
}

int VEQModel::frequencyCode(int band)
{
    static constexpr int codes[kVeqBands] = {6, 10, 14, 18, 22, 26};
    return valid(band) ? codes[band - 1] : -1;
}

int VEQModel::gainCode(int band)
{
    static constexpr int codes[kVeqBands] = {5, 8, 12, 16, 20, 25};
    return valid(band) ? codes[band - 1] : -1;
}

// Only the middle bands have a Q: codes 9, 13, 17 and 21.
int VEQModel::qCode(int band) { return (band >= 2 && band <= 5) ? 9 + 4 * (band - 2) : -1; }

void VEQModel::setParameter(int code, float x)
{
    // This check also protects the band arithmetic at the end: code 40 would otherwise give band
    // 10 and index past the arrays.
    if (code < 0 || code > kLastCode)
        return;
    switch (code) {
    case kMode:
        m_mode = int16_t(x);
        // A mode write redesigns all six bands from the stored settings and the current rate.
        designLowBand();
        designHighBand();
        for (int b = 2; b <= 5; ++b)
            designMiddleBand(b);
        return;
    case kReset:
        if (x == kResetGainsOnly) {
            std::fill(std::begin(m_gain), std::end(m_gain), 0.0);
            // The type returns to the shelf only for a band that is on; a band that is off keeps
            // its pass filter.
            if (m_on[0])
                m_type1 = 2;
            if (m_on[5])
                m_type6 = 2;
        } else {
            for (int b = 0; b < kVeqBands; ++b) {
                m_on[b] = 1;
                m_gain[b] = 0.0;
                m_freq[b] = kDefaultFrequencies[b];
            }
            std::fill(std::begin(m_q), std::end(m_q), 1.0);
            m_type1 = m_type6 = 2;
            m_level1 = m_level2 = 1.0;
        }
        designLowBand();
        designHighBand();
        for (int b = 2; b <= 5; ++b)
            designMiddleBand(b);
        return;
    case kLevel1:
        m_level1 = linearFromDb(x);
        return;
    case kLevel2:
        m_level2 = linearFromDb(x);
        return;
    case 32:
    case 33:
        m_aux[code - kAux0] = linearFromDb(x);
        return;
    case 28:
    case 34:
    case 35:
        // These three codes hold whole numbers, so a fraction is dropped towards zero.
        m_aux[code - kAux0] = std::trunc(x);
        return;
    case 29:
    case 30:
    case 31:
        m_aux[code - kAux0] = x;
        return;
    case kBand1Type:
        m_type1 = int16_t(x);
        designLowBand();
        return;
    case kBand6Type:
        m_type6 = int16_t(x);
        designHighBand();
        return;
    case kBand1Gain:
        m_gain[0] = x;
        designLowBand();
        return;
    case kBand1Freq:
        m_freq[0] = x;
        designLowBand();
        return;
    case kBand6Gain:
        m_gain[5] = x;
        designHighBand();
        return;
    case kBand6Freq:
        m_freq[5] = x;
        designHighBand();
        return;
    case kBand1On:
        // No redesign is needed, because the flag is only looked at when the whole response is
        // summed.
        m_on[0] = int16_t(x);
        return;
    case kBand6On:
        m_on[5] = int16_t(x);
        return;
    default:
        break;
    }
    // Bands 2 .. 5: on, gain, Q, frequency.
    const int b = 2 + (code - kBand2On) / 4;
    // Each middle band owns four consecutive codes. Code 14 is 7 past kBand2On: 7 / 4 = 1 selects
    // band 3 and 7 % 4 = 3 its frequency.
    switch ((code - kBand2On) % 4) {
    case 0:
        m_on[b - 1] = int16_t(x);
        return;
    case 1:
        m_gain[b - 1] = x;
        break;
    case 2:
        m_q[b - 2] = x;
        break;
    default:
        m_freq[b - 1] = x;
        break;
    }
    designMiddleBand(b);
}

void VEQModel::designLowBand()
{
    const double f = m_freq[0], g = m_gain[0], fs = m_sampleRate;
    // The pass filters take no gain, so a gain write changes nothing audible in the curve for
    // types 0 and 1. The shelves are designed from their flat edge, which is why the corner is
    // shifted upwards first.
    if (m_type1 <= 0)
        m_low.butterworthHighPass(2, f, fs);
    else if (m_type1 == 1)
        m_low.onePoleHighPass(f, fs);
    else if (m_type1 == 2)
        m_low.firstOrderLowShelfFlatEdge(warped(f, fs, 10.0), g, fs);
    else
        m_low.secondOrderLowShelfFlatEdge(warped(f, fs, kSqrt10), g, fs);
}

void VEQModel::designHighBand()
{
    // Mirrors the low band: the flat edge of a high shelf lies below the corner, so the factors
    // are the reciprocals.
    const double f = m_freq[5], g = m_gain[5], fs = m_sampleRate;
    if (m_type6 <= 0)
        m_high.butterworthLowPass(2, f, fs);
    else if (m_type6 == 1)
        m_high.onePoleLowPass(f, fs);
    else if (m_type6 == 2)
        m_high.firstOrderHighShelfFlatEdge(warped(f, fs, 0.1), g, fs);
    else
        m_high.secondOrderHighShelfFlatEdge(warped(f, fs, kInvSqrt10), g, fs);
}

void VEQModel::designMiddleBand(int b)
{
    // Frequency and gain arrays cover six bands and start at band 1, while Q and the filters cover
    // four and start at band 2; hence the two offsets.
    m_middle[b - 2].design(m_freq[b - 1], m_sampleRate, m_q[b - 2], m_gain[b - 1]);
}

// The sign is dropped because the callers use it to choose boost or cut: +12 and -12 dB both give
// 2.98, and 0 dB gives 0, a band without effect.
double VEQModel::bandK(int b) const { return std::pow(10.0, std::fabs(m_gain[b - 1]) / 20.0) - 1.0; }

double VEQModel::responseDb(double freq, int band) const
{
    const double fs = m_sampleRate;
    const double v = std::min(freq, kMaxEvaluatedFraction * fs);
    if (band == 1)
        return m_low.responseDb(v, fs);
    if (band == kVeqBands)
        return m_high.responseDb(v, fs);
    if (band >= 2 && band <= 5) {
        const VEQBandFilter& f = m_middle[band - 2];
        return m_gain[band - 1] < 0.0 ? f.cutResponseDb(v, fs, bandK(band)) : f.boostResponseDb(v, fs, bandK(band));
    }
    if (band != 0)
        return 0.0;

    // The outer bands are in series with the rest, so their dB values simply add.
    double d = 0.0;
    if (m_on[0])
        d += m_low.responseDb(v, fs);
    if (m_on[5])
        d += m_high.responseDb(v, fs);
    // Boost bands act together in the numerator, cut bands in the denominator.
    std::complex<double> boost(1.0, 0.0), cut(1.0, 0.0);
    for (int b = 2; b <= 5; ++b) {
        if (!m_on[b - 1])
            continue;
        // Boosts add up before the logarithm is taken: two bands of +12 dB at one frequency and Q
        // give 1 + 2.98 + 2.98 = 6.96, about 16.9 dB and not 24.
        const std::complex<double> kbp = bandK(b) * m_middle[b - 2].bandResponse(v, fs);
        if (m_gain[b - 1] >= 0.0)
            boost += kbp;
        else
            cut += kbp;
    }
    // Multiplying by the conjugate and dividing by the squared magnitude is the complex quotient
    // boost / cut.
    const std::complex<double> h = boost * std::conj(cut) / std::norm(cut);
    const double m2 = std::norm(h);
    // A magnitude of zero has no logarithm, so -100 dB stands in for silence.
    return m2 > 0.0 ? 10.0 * std::log10(m2) + d : d - 100.0;
}

} // namespace NS_Displays
