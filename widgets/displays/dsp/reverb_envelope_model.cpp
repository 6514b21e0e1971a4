/*
 * Turns a reverb's parameters into curves that can be drawn. The constructor converts each
 * family's segment records into a table of dB levels per millisecond; later parameter changes
 * alter only the time mapping that recompute() derives, not the table. The setters for reverb
 * time, size, delay and ratios limit a value, store it, copy it into the shape m_current points to
 * and refresh what depends on it. The two shelf filters supply the decay ratios of the three
 * bands. The curve methods only read this shared state, so they show what the last setters left.
 */
#include "widgets/displays/dsp/reverb_envelope_model.h"

#include <algorithm>
#include <cmath>

namespace NS_Displays {

namespace {

constexpr float kFrequencies[kReverbFrequencyCount] = {
    20,   22,   25,   28,   32,   36,   40,    45,    50,    56,    63,    70,    80,   90,   100,  110,
    125,  140,  160,  180,  200,  225,  250,   280,   315,   355,   400,   450,   500,  560,  630,  700,
    800,  900,  1000, 1100, 1200, 1400, 1600,  1800,  2000,  2200,  2500,  2800,  3200, 3600, 4000, 4500,
    5000, 5600, 6300, 7000, 8000, 9000, 10000, 11000, 12000, 14000, 16000, 18000, 20000};

constexpr float kBandFrequencies[kReverbBands] = {100.0f, 1000.0f, 10000.0f};

// 0.3 .. 5.0 s in 0.1 s steps, 5.5 .. 10 in 0.5, 11 .. 20 in 1, then 25 and 30.
const float* reverbTimes()
{
    // The static vector lives until the program ends, so the pointer from data() stays valid.
    // Index 0 is 0.3 s, 48 is 5.5 s, 58 is 11 s and 69 is 30 s. The number of entries must equal
    // kReverbTimeCount, which bounds the index in reverbTimeTable().
    static const auto table = [] {
        std::vector<float> t;
        for (int i = 3; i <= 50; ++i)
            t.push_back(float(i / 10.0));
        for (int i = 11; i <= 20; ++i)
            t.push_back(float(i / 2.0));
        for (int i = 11; i <= 20; ++i)
            t.push_back(float(i));
        t.push_back(25.0f);
        t.push_back(30.0f);
        return t;
    }();
    return table.data();
}

struct FamilyData {
    int16_t nativeRtIndex, nativeSize, nativeDelay;
    ReverbOnsetRecord onset;
    const ReverbSegmentRecord* segments;
    int count;
};

// A segment lasts kSegmentSamples and ends where the next one starts: 21268 * exp(4000 *
// -8.585911e-05) is about 15086. Changing one start or rate alone puts a step into the curve.
constexpr ReverbSegmentRecord kHall[] = {
    {21268, -8.585911e-05}, {15086, -5.561609e-05}, {12077, -3.675003e-05}, {10426, -2.859895e-05},
    {9299, -9.654691e-05},  {6320, -0.0001023373},  {4197, -7.413425e-05},  {3120, -0.000141996},
    {1768, -0.0001444703},  {992, -3.194689e-05},   {873, -8.717215e-05},   {616, -3.38471e-05},
    {538, -6.976134e-05},   {407, -6.090552e-05},   {319, -2.296696e-05},   {291, -5.450054e-05},
    {234, -1.770651e-05},   {218, -8.159232e-06},   {211, -2.620852e-05}};

constexpr ReverbSegmentRecord kRoom[] = {
    {24015, -0.000244}, {9051, -0.000323}, {2489, -0.00032}, {691, -0.000324}, {189, -0.000318}};

constexpr ReverbSegmentRecord kPlate[] = {
    {19763, -9.93e-05}, {13284, -9.64e-05}, {9033, -7.37e-05}, {6726, -6.61e-05}, {5162, -8.21e-05}, {3716, -7.45e-05},
    {2757, -5.86e-05},  {2180, -5.95e-05},  {1717, -4.51e-05}, {1433, -6.58e-05}, {1101, -5.76e-05}, {874, -4.96e-05},
    {716, -5.45e-05},   {575, -4.87e-05},   {473, -6.03e-05},  {371, -3.59e-05},  {321, -5.68e-05},  {255, -3.09e-05},
    {225, -4.64e-05},   {186, -1.49e-05},   {175, -1.62e-05},  {163, -3.74e-05},  {140, -2.2e-05}};

// The build-up has to arrive at the first segment's start, as 8199 * 2.593975 gives hall's 21268,
// or the peak would jump. The native sizes 30, 19 and 15 equal reverbReferenceSize(), so a native
// reverb time is the plain table value.
constexpr FamilyData kFamilies[3] = {
    {26, 30, 51, {8199, 2.593975}, kHall, int(std::size(kHall))},
    {2, 19, 26, {2808, 8.55235}, kRoom, int(std::size(kRoom))},
    {25, 15, 0, {1219, 16.212469}, kPlate, int(std::size(kPlate))},
};

constexpr float kDbPerNeper = 8.685889638f; // 20 / ln 10
constexpr float kMaxOnsetFraction = 0.4f; // the build-up never exceeds 40 % of the reverb time
constexpr double kHiShelfHz = 4000.0;

// A ratio in tenths as a shelf gain in dB.
double ratioGainDb(int tenths)
{
    // Ten tenths give 0 dB and five about -6 dB. A ratio of 0 has no finite level, so kSilentDb
    // marks it and ratioOfDb() turns exactly that value back into 0.
    const double r = tenths * 0.1;
    return r > 0.0 ? 20.0 * std::log10(r) : kSilentDb;
}

float ratioOfDb(float d) { return d == float(kSilentDb) ? 0.0f : float(std::pow(10.0, d / 20.0)); }

} // namespace

float reverbTimeTable(int index) { return reverbTimes()[std::clamp(index, 0, kReverbTimeCount - 1)]; }

float reverbFrequencyTable(int index) { return kFrequencies[std::clamp(index, 0, kReverbFrequencyCount - 1)]; }

float reverbBandFrequency(int band) { return kBandFrequencies[std::clamp(band, 0, kReverbBands - 1)]; }

int reverbReferenceSize(int family)
{
    switch (family) {
    case kReverbHall:
        return 30;
    case kReverbRoom:
        return 19;
    case kReverbPlate:
        return 15;
    default:
        // With -1, reverbTimeSeconds() leaves the table time unscaled.
        return -1;
    }
}

float reverbTimeSeconds(int family, int roomSize, int rtIndex)
{
    const double base = reverbTimeTable(rtIndex);
    double t = base;
    const int reference = reverbReferenceSize(family);
    if (reference >= 0) {
        const int d = reference - roomSize;
        // Hall at size 28 and index 26 lies two steps below 30: 2.9 s * 0.965^2 = 2.70055 s, which
        // is rounded below to 2.701 s.
        t = d > 0 ? base * std::pow(0.965, d) : base * std::pow(1.035, -d);
    }
    return float(int(t * 1000.0 + 0.5) * 0.001);
}

// Fills the table, then makes the native parameters the current ones, so that the closing
// recompute() yields a one-to-one time mapping while the band ratios are 1. The count must be at
// least 1, because the last segment is read for the tail.
void ReverbDecayShape::load(int familyIndex, const ReverbOnsetRecord* onset, const ReverbSegmentRecord* segments,
                            int count)
{
    m_onset = onset;
    m_segments = segments;
    m_count = int16_t(count);
    const FamilyData& data = kFamilies[std::clamp(familyIndex, 0, 2)];
    family = int16_t(familyIndex);
    nativeRtIndex = data.nativeRtIndex;
    nativeSize = data.nativeSize;
    nativeDelay = data.nativeDelay;
    delayStep = float(std::log(16.0) / 63.0);

    const int onsetSamples = onset->samples;
    tableLength = int((count * kSegmentSamples + onsetSamples) / double(sampleRate) * 1000.0);
    // At least three entries, because the extrapolation of levels[0] reads entries 1 and 2.
    levels.assign(std::max(tableLength, 3), 0.0f);
    for (int ms = 1; ms < tableLength; ++ms) {
        const int n = int(ms * double(sampleRate) * 0.001);
        double amplitude;
        if (n < onsetSamples) {
            amplitude = n * onset->slope;
        } else {
            const int k = std::min((n - onsetSamples) / kSegmentSamples, count - 1);
            amplitude = segments[k].start * std::exp((n - onsetSamples - kSegmentSamples * k) * segments[k].rate);
        }
        levels[ms] = float(20.0 * std::log(amplitude) / std::log(10.0));
    }
    // The amplitude at 0 ms is 0, whose logarithm is not finite, so entry 0 continues the line
    // through the next two. Hall's 41.1 and 47.2 dB give about 35.1 dB.
    levels[0] = levels[1] - (levels[2] - levels[1]);

    nativeOnsetMs = float(onsetSamples / double(sampleRate) * 1000.0);
    // In nepers per millisecond and negative for a decay; nativeLevel() converts it to dB. Hall's
    // last segment falls by about 0.01 dB per ms.
    tailRatePerMs = float(sampleRate * segments[count - 1].rate * 0.001);
    nativeRtMs = 1000.0f * reverbTimeSeconds(family, nativeSize, nativeRtIndex);
    onsetFraction = nativeOnsetMs / nativeRtMs;
    rtIndex = nativeRtIndex;
    roomSize = nativeSize;
    delay = nativeDelay;
    recompute();
}

float ReverbDecayShape::levelDbAtMs(int ms) const { return levels[std::clamp(ms, 0, tableLength - 1)]; }

// Maps displayed time to native time in two parts: 0 .. onsetMs covers the native build-up, and at
// a band ratio of 1 the tail takes rt to nativeRtMs. It must run after a change to a field it
// reads, or nativeTime() keeps the old mapping.
void ReverbDecayShape::recompute()
{
    const float rt = 1000.0f * reverbTimeSeconds(family, roomSize, rtIndex);
    // The delay range 0 .. 63 spans a factor of 16; at the native delay s is 1.
    const float s = std::exp(float(delay - nativeDelay) * delayStep);
    // Room at delay 63 would reach 0.127 * 5.1 = 0.65 and is held at 0.4. The limit also keeps the
    // divisor 1 - g away from 0.
    const float g = std::min(onsetFraction * s, kMaxOnsetFraction);
    const float b = (nativeRtMs / rt) * (1.0f - onsetFraction) / (1.0f - g);
    // A smaller ratio gives a larger scale, so the band runs through the native tail sooner: 0.5
    // doubles its decay speed.
    bandScale[0] = b / ratio100;
    bandScale[1] = b / ratio1k;
    bandScale[2] = b / ratio10k;
    onsetMs = g * rt;
    onsetScale = nativeOnsetMs / onsetMs;
    // The offset makes both parts meet at onsetMs, where every band reads nativeOnsetMs; otherwise
    // the curve would jump at its peak.
    for (int k = 0; k < kReverbBands; ++k)
        bandOffset[k] = nativeOnsetMs - bandScale[k] * onsetMs;
}

float ReverbDecayShape::nativeTime(float t, int band) const
{
    if (t <= onsetMs)
        return t * onsetScale;
    const int k = std::clamp(band, 0, kReverbBands - 1);
    // A band ratio of 0 ends the band's tail at once.
    if (!std::isfinite(bandScale[k]))
        return HUGE_VALF;
    // An infinite scale comes with an offset of minus infinity, and this sum would be NaN; hence
    // the test above.
    return t * bandScale[k] + bandOffset[k];
}

float ReverbDecayShape::nativeLevel(float x) const
{
    const int n = tableLength;
    // An infinite x from nativeTime() gives minus infinity here, which envelopeLevels() turns into
    // silence.
    if (x > float(n))
        return levels[n - 1] + tailRatePerMs * kDbPerNeper * (x - float(n));
    // Written as a negation so that NaN also ends here instead of reaching the conversion to int.
    if (!(x >= 0.0f))
        return levels[0];
    const int i = int(x);
    if (i >= n - 1)
        return levels[n - 1];
    const float w = x - float(i);
    return levels[i] + (levels[i + 1] - levels[i]) * w;
}

ReverbEnvelopeModel::ReverbEnvelopeModel()
{
    for (int f = 0; f < 3; ++f) {
        const FamilyData& data = kFamilies[f];
        // load() divides by the shape's sample rate, so the rate is set first.
        m_shapes[f].sampleRate = float(sampleRate);
        m_shapes[f].load(f, &data.onset, data.segments, data.count);
    }
    m_current = &m_shapes[kReverbHall];
    lowFreqHz = reverbFrequencyTable(lowFreqIndex);
    hpfHz = reverbFrequencyTable(hpfIndex);
    lpfHz = reverbFrequencyTable(lpfIndex);
}

// Each shape keeps its own parameters, so m_current moves first and the setters then write the
// model's values into the new shape. The high-pass and low-pass filters belong to the model and
// need no copy.
void ReverbEnvelopeModel::setFamily(int f)
{
    family = int16_t(std::clamp(f, 0, 2));
    m_current = &m_shapes[family];
    setReverbTimeIndex(rtIndex);
    setInitialDelay(initialDelay);
    setRoomSize(roomSize);
    setDelay(delay);
    setHiRatio(hiRatio);
    setLowRatio(lowRatio);
    setLowFreq(lowFreqIndex);
}

void ReverbEnvelopeModel::setReverbTimeIndex(int i)
{
    rtIndex = int16_t(std::clamp(i, 0, kReverbTimeCount - 1));
    m_current->rtIndex = rtIndex;
    m_current->recompute();
}

void ReverbEnvelopeModel::setRoomSize(int s)
{
    roomSize = int16_t(std::clamp(s, 0, 31));
    m_current->roomSize = roomSize;
    m_current->recompute();
}

void ReverbEnvelopeModel::setDelay(int d)
{
    delay = int16_t(std::clamp(d, 0, 63));
    m_current->delay = delay;
    m_current->recompute();
}

void ReverbEnvelopeModel::setInitialDelay(int v)
{
    initialDelay = int16_t(std::clamp(v, 0, 1250));
    initialDelayMs = initialDelay / 10.0f;
    // No recompute() is needed: the time mapping starts after the initial delay and does not use
    // it.
    m_current->predelayMs = initialDelayMs;
}

void ReverbEnvelopeModel::setHpf(int i)
{
    hpfIndex = int16_t(std::clamp(i, 0, 52));
    hpfHz = reverbFrequencyTable(hpfIndex);
    m_hpf.onePoleHighPass(hpfHz, sampleRate);
}

void ReverbEnvelopeModel::setLpf(int i)
{
    // Index 34 is 1 kHz, the lowest low-pass frequency.
    lpfIndex = int16_t(std::clamp(i, 34, 60));
    lpfHz = reverbFrequencyTable(lpfIndex);
    m_lpf.onePoleLowPass(lpfHz, sampleRate);
}

void ReverbEnvelopeModel::setHiRatio(int r)
{
    // At least one tenth, so the shelf gain stays at -20 dB or above.
    hiRatio = int16_t(r <= 0 ? 1 : std::min(r, 10));
    m_current->hiRatio = hiRatio;
    m_hiShelf.firstOrderHighShelfFlatEdge(kHiShelfHz, ratioGainDb(hiRatio), sampleRate);
    updateBandRatios();
}

void ReverbEnvelopeModel::setLowRatio(int r)
{
    lowRatio = int16_t(r <= 0 ? 1 : std::min(r, 14));
    m_current->lowRatio = lowRatio;
    designLowShelf();
    updateBandRatios();
}

void ReverbEnvelopeModel::setLowFreq(int i)
{
    lowFreqIndex = int16_t(i <= 0 ? 1 : std::min(i, 59));
    lowFreqHz = reverbFrequencyTable(lowFreqIndex);
    designLowShelf();
    updateBandRatios();
}

void ReverbEnvelopeModel::designLowShelf()
{
    m_lowShelf.firstOrderLowShelf(lowFreqHz, ratioGainDb(lowRatio), sampleRate);
}

// Diffusion and extra are only stored; no curve of this model reads them.
void ReverbEnvelopeModel::setDiffusion(int d) { diffusion = int16_t(std::clamp(d, 0, 10)); }

void ReverbEnvelopeModel::setExtra(int e) { extra = int16_t(e <= 0 ? 1 : std::min(e, 127)); }

// Reads the ratios off the combined shelf response at the band frequencies. Adding the gains in dB
// multiplies the two ratios, so a band can feel both shelves.
void ReverbEnvelopeModel::updateBandRatios()
{
    float* ratios[kReverbBands] = {&m_current->ratio100, &m_current->ratio1k, &m_current->ratio10k};
    for (int k = 0; k < kReverbBands; ++k) {
        const double f = kBandFrequencies[k];
        const float d = float(db(m_hiShelf, f) + db(m_lowShelf, f));
        *ratios[k] = ratioOfDb(d);
        m_current->recompute();
    }
}

void ReverbEnvelopeModel::envelopeLevels(int band, float* out) const
{
    const int k = std::clamp(band, 0, kReverbBands - 1);
    const ReverbDecayShape& s = *m_current;
    const float colMs = spanMs / float(columns);
    // Shift the sampling grid so that one column falls on the end of the
    // build-up, the envelope's peak.
    const float peak = s.onsetMs + s.predelayMs;
    // With 800 ms over 1024 columns a column is 0.78125 ms. A peak at 185.92 ms lies in column
    // 237, which starts at 185.16 ms, so the grid moves by 0.76 ms and that column samples the
    // peak itself.
    const float phase = peak - std::trunc(peak / colMs) * colMs;
    for (int i = 0; i < columns; ++i) {
        const float at = float(i) * colMs;
        if (at < initialDelayMs) {
            out[i] = 0.0f;
            continue;
        }
        const float level = s.nativeLevel(s.nativeTime(at - initialDelayMs + phase, k));
        out[i] = level < 0.0f ? 0.0f : level;
    }
    const double bandHz = kBandFrequencies[k];
    const float g = float(db(m_lpf, bandHz) + db(m_hpf, bandHz));
    // The zeros written above become the floor here. Hall's peak of about 86.6 dB shows at -9.4 dB
    // when the filters are flat.
    for (int i = 0; i < columns; ++i)
        out[i] = out[i] + kReverbFloorDb + g;
}

void ReverbEnvelopeModel::filterCurve(float* out, int n) const
{
    for (int i = 0; i < n; ++i) {
        // Even steps on a logarithmic axis that stop one short of 20 kHz: with n = 300, i = 100
        // gives 200 Hz.
        const double f = 20.0 * std::exp(std::log(1000.0) / n * i);
        out[i] = std::max(float(db(m_lpf, f) + db(m_hpf, f)), kReverbFloorDb);
    }
}

void ReverbEnvelopeModel::reverbTimeCurve(float* out, int n) const
{
    const float rt = 1000.0f * reverbTimeSeconds(family, roomSize, rtIndex);
    for (int i = 0; i < n; ++i) {
        const double f = 20.0 * std::exp(std::log(1000.0) / n * i);
        out[i] = rt * ratioOfDb(float(db(m_hiShelf, f) + db(m_lowShelf, f)));
    }
    // The initial delay is added after the ratios, because it shifts the reverb's end without
    // being stretched by them.
    for (int i = 0; i < n; ++i)
        out[i] += m_current->predelayMs;
}

} // namespace NS_Displays
