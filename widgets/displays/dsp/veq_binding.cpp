/*
 * Translates between the console's raw parameter values and the model's codes by way of one
 * constant table, in which a row pairs a console parameter with a model code and a mapper kind.
 * rebuild has to run first, because it turns the rows and the console's raw ranges into mappers.
 * After that apply carries values from console to model, and writeFor carries a dragged value
 * back. The list-returning functions only describe writes; sending them, in list order, is left to
 * the caller.
 */
#include "widgets/displays/dsp/veq_binding.h"

#include <algorithm>

namespace NS_Displays {

namespace {

constexpr float kGainDb = 18.0f;

// clang-format off
constexpr VEQBindingRow kRows[kVeqParamCount] = {
    {11,  3, VEQParam::Null,    0, 0},         // band 1 type
    {12,  6, VEQParam::FreqTbl, 0, 0},         // band 1 frequency
    {13,  5, VEQParam::Linear, -kGainDb, kGainDb},
    {14,  4, VEQParam::Linear,  0, 1},         // band 1 on
    {15,  9, VEQParam::Log,     0.5f, 16},     // band 2 Q
    {16, 10, VEQParam::FreqTbl, 0, 0},
    {17,  8, VEQParam::Linear, -kGainDb, kGainDb},
    {18,  7, VEQParam::Linear,  0, 1},
    {19, 13, VEQParam::Log,     0.5f, 16},     // band 3
    {20, 14, VEQParam::FreqTbl, 0, 0},
    {21, 12, VEQParam::Linear, -kGainDb, kGainDb},
    {22, 11, VEQParam::Linear,  0, 1},
    {23, 17, VEQParam::Log,     0.5f, 16},     // band 4
    {24, 18, VEQParam::FreqTbl, 0, 0},
    {25, 16, VEQParam::Linear, -kGainDb, kGainDb},
    {26, 15, VEQParam::Linear,  0, 1},
    {27, 21, VEQParam::Log,     0.5f, 16},     // band 5
    {28, 22, VEQParam::FreqTbl, 0, 0},
    {29, 20, VEQParam::Linear, -kGainDb, kGainDb},
    {30, 19, VEQParam::Linear,  0, 1},
    {31, 23, VEQParam::Null,    0, 0},         // band 6 type
    {32, 26, VEQParam::FreqTbl, 0, 0},
    {33, 25, VEQParam::Linear, -kGainDb, kGainDb},
    {34, 24, VEQParam::Linear,  0, 1},
    {35,  2, VEQParam::Linear, -kGainDb, kGainDb}, // level 1
    {36, 27, VEQParam::Linear, -kGainDb, kGainDb}, // level 2
};
// clang-format on

constexpr int kBand1OnParam = 14;
// These constants hold console parameter numbers, not model codes; subtract kVeqFirstParam to get
// a row, mapper or raw value index.
constexpr int kBand6OnParam = 34;
constexpr int kGainParams[] = {13, 17, 21, 25, 29, 33};
constexpr int kFrequencyParams[] = {12, 16, 20, 24, 28, 32};

bool isPassFilter(int type) { return type == 0 || type == 1; }

} // namespace

// An index outside the table gets the first or last row, so the reference is always valid.
const VEQBindingRow& veqBindingRow(int index) { return kRows[std::clamp(index, 0, kVeqParamCount - 1)]; }

int veqIndexOfCode(int code)
{
    for (int i = 0; i < kVeqParamCount; ++i)
        if (kRows[i].code == code)
            return i;
    return -1;
}

void VEQBinding::rebuild(const VEQRawRanges& ranges)
{
    // Row i, range i and mapper i must describe the same parameter. Assigning a new mapper
    // destroys the old one, so pointers obtained from mapper() do not survive a rebuild.
    for (int i = 0; i < kVeqParamCount; ++i)
        m_mappers[i] = VEQParam::create(kRows[i].kind, ranges[i].min, ranges[i].max, kRows[i].low, kRows[i].high);
}

const VEQParam* VEQBinding::mapper(int index) const
{
    return (index >= 0 && index < kVeqParamCount) ? m_mappers[index].get() : nullptr;
}

double VEQBinding::sampleRateFor(int answer)
{
    return (answer == 44100 || answer == 88200 || answer == 96000) ? double(answer) : 48000.0;
}

double VEQBinding::maxFrequencyFor(double sampleRate) { return sampleRate < 88200.0 ? 20000.0 : 40000.0; }

void VEQBinding::apply(VEQModel& model, double sampleRate, const VEQRawValues& raw) const
{
    // The rate must come first: it is only stored, and the parameter writes that follow design the
    // filters with it. No row carries the reset code, so the loop cannot undo its own earlier
    // writes.
    model.setSampleRate(sampleRate);
    for (int i = 0; i < kVeqParamCount; ++i) {
        const VEQParam* m = m_mappers[i].get();
        model.setParameter(kRows[i].code, m ? m->toValue(raw[i]) : 0.0f);
    }
}

bool VEQBinding::writeFor(int code, float value, VEQParamWrite* write) const
{
    const int i = veqIndexOfCode(code);
    // On failure the caller's write is left untouched. This covers both a code without a row and a
    // row whose mapper is missing.
    if (i < 0 || !m_mappers[i])
        return false;
    *write = {kRows[i].parameter, m_mappers[i]->toRaw(value)};
    return true;
}

QList<VEQParamWrite> VEQBinding::flatWrites(const VEQModel& model) const
{
    QList<VEQParamWrite> writes;
    if (isPassFilter(model.band1Type()))
        writes.append({kBand1OnParam, 0});
    if (isPassFilter(model.band6Type()))
        writes.append({kBand6OnParam, 0});
    for (int p : kGainParams) {
        const VEQParam* m = m_mappers[p - kVeqFirstParam].get();
        // Only a linear scale has its 0 dB point at the raw centre when the value range is
        // symmetric, as -18..18 is.
        if (m && m->kind() == VEQParam::Linear)
            writes.append({p, int(float(m->rawMin()) + float(m->rawMax() - m->rawMin()) * 0.5f)});
    }
    return writes;
}

QList<VEQParamWrite> VEQBinding::sampleRateWrites(const VEQRawValues& current)
{
    QList<VEQParamWrite> writes;
    for (int p : kFrequencyParams) {
        const int v = current[p - kVeqFirstParam];
        // The order within the pair matters: raw 72 is sent as 71 and then 72, so the band ends on
        // its original value.
        writes.append({p, v - 1});
        writes.append({p, v});
    }
    return writes;
}

} // namespace NS_Displays
