// The 26 console parameters (11 .. 36 of the effect element) that the visual
// EQ graph binds, their mappers and model codes, and the writes that the
// graph's commands produce. Widget-free: the graph reads and writes the
// console model; this decides what is read into the model and what is written.
#pragma once

#include "widgets/displays/dsp/veq_model.h"
#include "widgets/displays/dsp/veq_param.h"

#include <QList>

#include <array>
#include <memory>

namespace NS_Displays {

inline constexpr int kVeqFirstParam = 11;
inline constexpr int kVeqParamCount = 26;
// "Default" resets one parameter more than the graph binds: 11 .. 37.
inline constexpr int kVeqLastDefaultParam = 37;

struct VEQBindingRow {
    int parameter; // console parameter of the effect element
    int code; // VEQModel code
    VEQParam::Kind kind;
    float low, high; // value range of the linear and log mappers
};

// Row i describes console parameter 11 + i.
const VEQBindingRow& veqBindingRow(int index);
// The row index of a model code, or -1 when no console parameter carries it.
int veqIndexOfCode(int code);

struct VEQRawRange {
    int min = 0;
    int max = 0;
};

// One write to a console parameter of the graph's element and channel.
struct VEQParamWrite {
    int parameter;
    int value;
    bool operator==(const VEQParamWrite&) const = default;
};

using VEQRawValues = std::array<int, kVeqParamCount>; // parameters 11 .. 36
using VEQRawRanges = std::array<VEQRawRange, kVeqParamCount>;

class VEQBinding {
public:
    // Builds one mapper per parameter from the console's raw ranges.
    void rebuild(const VEQRawRanges& ranges);
    const VEQParam* mapper(int index) const;

    // The console's answer for the sampling rate: 44100, 88200 and 96000 as
    // they are, anything else 48000.
    static double sampleRateFor(int answer);
    // The top of the graph's frequency axis at a sampling rate.
    static double maxFrequencyFor(double sampleRate);

    // Resynchronises the whole model from the console's values.
    void apply(VEQModel& model, double sampleRate, const VEQRawValues& raw) const;

    // The write of a dragged value (a model code and its value), or false when
    // no bound parameter carries the code.
    bool writeFor(int code, float value, VEQParamWrite* write) const;

    // A flat equaliser: band 1 and band 6 off where they are pass filters, and
    // every gain with a linear mapper at the centre of its raw range.
    QList<VEQParamWrite> flatWrites(const VEQModel& model) const;
    // After a change of the sampling rate every band frequency is written
    // again, one step below its value and then its value, so that the console
    // recomputes the band at the new rate (a band at the bottom of its range
    // has the first write clipped back by the model).
    static QList<VEQParamWrite> sampleRateWrites(const VEQRawValues& current);

private:
    std::array<std::unique_ptr<VEQParam>, kVeqParamCount> m_mappers;
};

} // namespace NS_Displays
