/*
 * Converts in both directions between integer raw values and model values, by a straight line, an
 * exponential curve, a plain cast or a table of frequencies. VEQParam::create() picks the mapper.
 * The linear and logarithmic toRaw() pass their result through rawWithinRange(), while the cast
 * and the table ignore the raw limits.
 */
#include "widgets/displays/dsp/veq_param.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace NS_Displays {

namespace {

const std::array<double, kVeqFrequencyCount>& frequencies()
{
    static const std::array<double, kVeqFrequencyCount> table = [] {
        std::array<double, kVeqFrequencyCount> t {};
        for (int i = 0; i < kVeqFrequencyCount; ++i)
            t[i] = std::pow(10.0, 1.2 + i / 40.0);
        return t;
    }();
    return table;
}

// A float converted toward zero, kept within int (NaN gives 0).
int truncToInt(double v)
{
    // NaN is caught first because std::clamp would pass it on, and casting NaN or an out-of-range
    // double to int is undefined.
    if (!(v == v))
        return 0;
    return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

} // namespace

double veqFrequencyTable(int index) { return frequencies()[std::clamp(index, 0, kVeqFrequencyCount - 1)]; }

std::unique_ptr<VEQParam> VEQParam::create(int kind, int rawMin, int rawMax, float low, float high)
{
    switch (kind) {
    case Linear:
        return std::make_unique<LinearVEQParam>(rawMin, rawMax, low, high);
    case Log:
        return std::make_unique<LogVEQParam>(rawMin, rawMax, low, high);
    case Null:
        return std::make_unique<NullVEQParam>(rawMin, rawMax, low, high);
    case FreqTbl:
        return std::make_unique<FreqTblVEQParam>(rawMin, rawMax, low, high);
    default:
        return nullptr;
    }
}

int VEQParam::rawWithinRange(double raw) const
{
    // Truncates, so 62.5 gives 62. min and max put the limits in order, since std::clamp needs low
    // <= high and a mapper can be built with rawMin above rawMax.
    const int v = truncToInt(raw);
    return std::clamp(v, std::min(m_rawMin, m_rawMax), std::max(m_rawMin, m_rawMax));
}

float LinearVEQParam::toValue(int raw) const
{
    if (m_rawMax == m_rawMin)
        return m_low;
    return m_low + (float(raw - m_rawMin) / float(m_rawMax - m_rawMin)) * (m_high - m_low);
}

int LinearVEQParam::toRaw(float value) const
{
    if (m_high == m_low)
        return m_rawMin;
    return rawWithinRange(float(m_rawMin) + ((value - m_low) / (m_high - m_low)) * float(m_rawMax - m_rawMin));
}

float LogVEQParam::toValue(int raw) const
{
    if (m_rawMax == m_rawMin)
        return m_low;
    const float fraction = float(raw - m_rawMin) / float(m_rawMax - m_rawMin);
    return float(double(m_low) * std::exp(double(fraction * std::log(m_high / m_low))));
}

int LogVEQParam::toRaw(float value) const
{
    if (!(value > 0.0f) || !(m_low > 0.0f))
        return m_rawMin;
    // With raw 0..100 and values 1..100, the value 20 gives ln 20 / ln 100 = 0.65 and so raw 65.
    const double ratio = std::log(double(value) / double(m_low)) / double(std::log(m_high / m_low));
    return rawWithinRange(m_rawMin + ratio * (m_rawMax - m_rawMin));
}

int NullVEQParam::toRaw(float value) const { return truncToInt(value); }

float FreqTblVEQParam::toValue(int raw) const { return float(veqFrequencyTable(raw)); }

int FreqTblVEQParam::toRaw(float value) const
{
    const auto& t = frequencies();
    // Rounds up to the first frequency not below value: 16 Hz gives index 1 (16.788 Hz). A value
    // above the table gives the last index.
    for (int i = 0; i < kVeqFrequencyCount - 1; ++i)
        if (!(t[i] < value))
            return i;
    return kVeqFrequencyCount - 1;
}

} // namespace NS_Displays
