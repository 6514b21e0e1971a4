// The response shapes of the EQ band calculation: one family per band type,
// each shape the magnitude of an analog prototype on the 1/80-decade grid, in
// levels of 1/512 dB. Built once, on first use, from the prototypes (the
// EQ-type-0 bells one by one, as they are asked for).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace NS_Displays {

// A shape symmetric about its centre (bells, notch): the value at each distance
// 0 .. maxDistance() from the centre; larger distances count as 0.
struct EqSymmetricShape {
    std::vector<int16_t> byDistance;
    int maxDistance() const { return int(byDistance.size()) - 1; }
    // The first table position it holds (positions run up to 240, the centre).
    int start() const { return 240 - maxDistance(); }
};

// A one-sided shape (shelves, high-pass): position p holds the response at
// w = 10^((p - 240 - shift) / 80); positions below 0 repeat position 0.
struct EqOneSidedShape {
    std::vector<int16_t> values;
    int length() const { return int(values.size()); }
};

inline constexpr int kEqShapeCodes = 89; // bell and pass-filter shape codes 0 .. 88
inline constexpr int kEqNotchCodes = 113; // notch shape codes 0 .. 112
inline constexpr int kEqBellGainSteps = 24; // EQ-type-0 bells: 1 .. 24 dB
inline constexpr int kEqShelfGainSteps = 36; // shelves: 0.5 .. 18 dB

class EqShapeTables {
public:
    static const EqShapeTables& instance();

    // Null when the family has no shape for the index.
    const EqSymmetricShape* bell0(int shapeCode, int gainStep) const;
    const EqSymmetricShape* bell1(int shapeCode) const;
    const EqSymmetricShape* notch(int shapeCode) const;
    const EqOneSidedShape* highPass(int tableSet, int shapeCode) const;
    const EqOneSidedShape* shelf(int tableSet, int gainStep) const;
    // Entry k of the amplitude table: 2^(k / 600), k = 0 .. 1800.
    float amplitude(int k) const { return m_amplitude[k]; }

private:
    EqShapeTables();

    // (code / 2) x 24 + gain step; each made on first use, under the mutex.
    mutable std::vector<std::optional<EqSymmetricShape>> m_bell0;
    mutable std::mutex m_bell0Mutex;
    std::vector<EqSymmetricShape> m_bell1; // code / 2
    std::vector<EqSymmetricShape> m_notch; // code / 2
    std::vector<EqOneSidedShape> m_highPass1; // code / 2
    EqOneSidedShape m_highPass0;
    std::vector<EqOneSidedShape> m_shelf1;
    std::vector<EqOneSidedShape> m_shelf0;
    std::vector<float> m_amplitude;
};

} // namespace NS_Displays
