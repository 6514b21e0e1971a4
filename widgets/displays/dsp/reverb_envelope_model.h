// The computation behind the reverb graph: the level envelope of the reverb
// tail in three bands (100 Hz, 1 kHz, 10 kHz), the response of the reverb's
// input filters and the reverb time across frequency, from the reverb
// parameters of one effect unit.
//
// Each reverb family (hall, room, plate) is one measured decay shape sampled at
// 44.1 kHz: a linear build-up followed by exponential decay segments. The shape
// is stretched so that it ends at the requested reverb time, its build-up
// follows the delay parameter, and each band decays faster or slower by the
// high and low ratios.
#pragma once

#include "widgets/displays/dsp/iir_cascade.h"

#include <cstdint>
#include <vector>

namespace NS_Displays {

enum EReverbFamily : int16_t { kReverbHall = 0, kReverbRoom = 1, kReverbPlate = 2 };

inline constexpr int kReverbTimeCount = 70; // reverb-time indices 0 .. 69
inline constexpr int kReverbFrequencyCount = 61; // 20 Hz .. 20 kHz
inline constexpr int kReverbBands = 3; // 100 Hz, 1 kHz, 10 kHz
inline constexpr float kReverbFloorDb = -96.0f;

float reverbTimeTable(int index); // seconds
float reverbFrequencyTable(int index); // Hz
float reverbBandFrequency(int band);
// The family's reference room size: each step above lengthens the reverb by
// 3.5 %, each step below shortens it by 3.5 %.
int reverbReferenceSize(int family);

// Reverb time in seconds of a family at a room size and reverb-time index,
// rounded to whole milliseconds.
float reverbTimeSeconds(int family, int roomSize, int rtIndex);

struct ReverbOnsetRecord {
    int samples; // length of the build-up
    double slope; // amplitude per sample
};

struct ReverbSegmentRecord {
    int start; // amplitude at the segment's start
    double rate; // natural-log decay per sample
};

class ReverbDecayShape {
public:
    static constexpr int kSegmentSamples = 4000;

    // Builds the level table of one family's data.
    void load(int family, const ReverbOnsetRecord* onset, const ReverbSegmentRecord* segments, int count);

    // Level in dB of the raw shape at a whole millisecond.
    float levelDbAtMs(int ms) const;
    // Refreshes the time mapping after a change of reverb time, size, delay or
    // band ratios.
    void recompute();
    // The level at a native time (ms), interpolated in the table and continued
    // beyond it with the last segment's slope.
    float nativeLevel(float nativeMs) const;
    // The native time of a displayed time t (ms after the initial delay).
    float nativeTime(float t, int band) const;

    int tableLength = 0;
    float nativeOnsetMs = 0;
    std::vector<float> levels;
    float onsetScale = 1.0f;
    float bandScale[kReverbBands] = {1.0f, 1.0f, 1.0f};
    float bandOffset[kReverbBands] = {0, 0, 0};
    float onsetMs = 0;
    float tailRatePerMs = 0;
    float predelayMs = 0;
    int16_t rtIndex = 0, roomSize = 0, delay = 0, hiRatio = 10, lowRatio = 10;
    float nativeRtMs = 0;
    float onsetFraction = 0;
    float sampleRate = 44100.0f;
    int16_t family = kReverbHall;
    int16_t nativeRtIndex = 0, nativeSize = 0, nativeDelay = 0;
    float ratio10k = 1.0f, ratio1k = 1.0f, ratio100 = 1.0f;
    float delayStep = 0;

private:
    const ReverbOnsetRecord* m_onset = nullptr;
    const ReverbSegmentRecord* m_segments = nullptr;
    int16_t m_count = 0;
};

class ReverbEnvelopeModel {
public:
    ReverbEnvelopeModel();
    ReverbEnvelopeModel(const ReverbEnvelopeModel&) = delete;
    ReverbEnvelopeModel& operator=(const ReverbEnvelopeModel&) = delete;

    // Values arrive as the console's integers; every setter limits its value.
    void setFamily(int f);
    void setReverbTimeIndex(int i);
    void setRoomSize(int s);
    void setDelay(int d);
    void setInitialDelay(int v); // tenths of a millisecond
    void setHpf(int i);
    void setLpf(int i);
    void setHiRatio(int r); // tenths
    void setLowRatio(int r); // tenths
    void setLowFreq(int i);
    void setDiffusion(int d);
    void setExtra(int e);

    void updateBandRatios();
    // One level per column for a band (0 .. 2): -96 dB plus the filter gain
    // where the reverb is silent.
    void envelopeLevels(int band, float* out) const;
    // The input filters' response at n frequencies from 20 Hz up, at least -96.
    void filterCurve(float* out, int n) const;
    // Where the reverb of each of n frequencies ends, in ms on the time axis.
    void reverbTimeCurve(float* out, int n) const;

    const ReverbDecayShape& current() const { return *m_current; }
    const ReverbDecayShape& shape(int f) const { return m_shapes[f]; }

    int16_t family = kReverbHall;
    int16_t rtIndex = 26;
    int16_t initialDelay = 0;
    int16_t diffusion = 0;
    int16_t roomSize = 30;
    int16_t delay = 51;
    int16_t hpfIndex = 0;
    int16_t lpfIndex = 60;
    int16_t hiRatio = 10;
    int16_t lowRatio = 10;
    int16_t lowFreqIndex = 1;
    int16_t extra = 1;
    float spanMs = 800.0f;
    int columns = 1024;
    double sampleRate = 44100.0;
    float initialDelayMs = 0;
    float hpfHz = 20.0f, lpfHz = 20000.0f, lowFreqHz = 22.0f;

    const IIRCascade& hpf() const { return m_hpf; }
    const IIRCascade& lpf() const { return m_lpf; }
    const IIRCascade& hiShelf() const { return m_hiShelf; }
    const IIRCascade& lowShelf() const { return m_lowShelf; }

private:
    double db(const IIRCascade& filter, double freq) const { return filter.responseDb(freq, sampleRate); }
    void designLowShelf();

    ReverbDecayShape m_shapes[3];
    ReverbDecayShape* m_current = nullptr;
    IIRCascade m_hpf, m_lpf, m_hiShelf, m_lowShelf;
};

} // namespace NS_Displays
