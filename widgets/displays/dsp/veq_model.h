// The local model of the six-band equaliser effect that the visual EQ graph
// draws: band 1 a low pass filter or shelf, bands 2 to 5 resonant peak/dip
// bands, band 6 a high pass filter or shelf. Values are addressed by parameter
// code (VEQModel::Code) in the model's units.
#pragma once

#include "widgets/displays/dsp/iir_cascade.h"

#include <cstdint>

namespace NS_Displays {

inline constexpr int kVeqBands = 6;

class VEQModel {
public:
    enum Code {
        kMode = 0,
        kReset = 1,
        kLevel1 = 2,
        kBand1Type = 3,
        kBand1On = 4,
        kBand1Gain = 5,
        kBand1Freq = 6,
        // Bands 2 .. 5: on, gain, Q, frequency from 7 + 4 (band - 2).
        kBand2On = 7,
        kBand6Type = 23,
        kBand6On = 24,
        kBand6Gain = 25,
        kBand6Freq = 26,
        kLevel2 = 27,
        kAux0 = 28, // 28 .. 35 take no part in the response
        kLastCode = 35,
        kPresetSize = 37, // a preset holds one value more, which is ignored
    };
    // The reset value that clears the gains only.
    static constexpr float kResetGainsOnly = 2.0f;
    // The plot the graph draws the model in: one column per frequency, one row
    // per level step. Curves, handles, hit tests and drags all use these.
    static constexpr int kPlotWidth = 473;
    static constexpr int kPlotHeight = 139;

    VEQModel();

    void setParameter(int code, float value);
    // Stores the rate only; the caller re-applies every parameter so that the
    // filters are designed at the new rate.
    void setSampleRate(double rate) { m_sampleRate = rate; }
    double sampleRate() const { return m_sampleRate; }

    // Response in dB at freq: band 0 the whole equaliser, 1 .. 6 one band
    // (on or not), any other band 0 dB.
    double responseDb(double freq, int band) const;

    // Band b = 1 .. 6.
    bool bandOn(int b) const { return valid(b) && m_on[b - 1] != 0; }
    double bandGain(int b) const { return valid(b) ? m_gain[b - 1] : 0.0; }
    double bandFrequency(int b) const { return valid(b) ? m_freq[b - 1] : 0.0; }
    double bandQ(int b) const { return (b >= 2 && b <= 5) ? m_q[b - 2] : 0.0; }
    int band1Type() const { return m_type1; }
    int band6Type() const { return m_type6; }
    int mode() const { return m_mode; }
    double level1() const { return m_level1; }
    double level2() const { return m_level2; }
    double auxValue(int code) const { return (code >= kAux0 && code <= kLastCode) ? m_aux[code - kAux0] : 0.0; }

    // The codes of a band's frequency, gain and Q (-1 where it has none).
    static int frequencyCode(int band);
    static int gainCode(int band);
    static int qCode(int band);

    // The "Init" preset: 37 values, value i going to code i.
    static const char* initPresetName();
    static const float* initPreset();
    void applyPreset(const float* values);

private:
    static bool valid(int b) { return b >= 1 && b <= kVeqBands; }
    void designLowBand();
    void designHighBand();
    void designMiddleBand(int b);
    double bandK(int b) const;

    double m_sampleRate = 44100.0;
    int16_t m_mode = 0;
    int16_t m_on[kVeqBands];
    double m_gain[kVeqBands];
    double m_freq[kVeqBands];
    double m_q[4];
    int16_t m_type1 = 2;
    int16_t m_type6 = 2;
    double m_level1 = 1.0;
    double m_level2 = 1.0;
    double m_aux[kLastCode - kAux0 + 1];
    IIRCascade m_low;
    IIRCascade m_high;
    VEQBandFilter m_middle[4];
};

} // namespace NS_Displays
