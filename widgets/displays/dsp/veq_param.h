// Mappers between the console's raw values of the visual equaliser's
// parameters and the model's units (Hz, dB, Q, filter type, on/off).
#pragma once

#include <memory>

namespace NS_Displays {

// 40 steps per decade from 15.849 Hz (index 0) to 39810.7 Hz (index 136).
inline constexpr int kVeqFrequencyCount = 137;
double veqFrequencyTable(int index);

class VEQParam {
public:
    enum Kind { Linear = 0, Log = 1, Null = 2, FreqTbl = 3 };

    VEQParam(int rawMin, int rawMax, float low, float high)
        : m_rawMin(rawMin), m_rawMax(rawMax), m_low(low), m_high(high)
    {
    }
    virtual ~VEQParam() = default;

    virtual float toValue(int raw) const = 0;
    virtual int toRaw(float value) const = 0;
    virtual Kind kind() const = 0;

    int rawMin() const { return m_rawMin; }
    int rawMax() const { return m_rawMax; }
    float low() const { return m_low; }
    float high() const { return m_high; }

    // A new mapper of the kind, or null for an unknown kind.
    static std::unique_ptr<VEQParam> create(int kind, int rawMin, int rawMax, float low, float high);

protected:
    // A raw value computed in floating point, limited to the raw range.
    int rawWithinRange(double raw) const;

    int m_rawMin;
    int m_rawMax;
    float m_low;
    float m_high;
};

class LinearVEQParam : public VEQParam {
public:
    using VEQParam::VEQParam;
    float toValue(int raw) const override;
    int toRaw(float value) const override;
    Kind kind() const override { return Linear; }
};

class LogVEQParam : public VEQParam {
public:
    using VEQParam::VEQParam;
    float toValue(int raw) const override;
    int toRaw(float value) const override;
    Kind kind() const override { return Log; }
};

class NullVEQParam : public VEQParam {
public:
    using VEQParam::VEQParam;
    float toValue(int raw) const override { return float(raw); }
    int toRaw(float value) const override;
    Kind kind() const override { return Null; }
};

// The raw value is the index into the frequency table.
class FreqTblVEQParam : public VEQParam {
public:
    using VEQParam::VEQParam;
    float toValue(int raw) const override;
    int toRaw(float value) const override;
    Kind kind() const override { return FreqTbl; }
};

} // namespace NS_Displays
