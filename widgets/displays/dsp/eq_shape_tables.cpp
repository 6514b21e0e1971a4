/*
 * Computes the response shapes and the amplitude table that the band functions look up. The
 * constructor evaluates analogue prototypes, normalised to a centre or corner at w = 1, at 80
 * positions per decade and stores them as rounded levels. The type 0 bells are left empty and
 * filled by bell0() on first request. The lookup methods check the codes they use and return
 * pointers into the single shared instance, or null where a code has no shape.
 */
#include "widgets/displays/dsp/eq_shape_tables.h"

#include "widgets/displays/dsp/eq_band_response.h"

#include <cmath>
#include <complex>
#include <functional>
#include <mutex>

namespace NS_Displays {

const double kEqQValues[kEqQCount] = {
    0.1, 0.11, 0.125, 0.14, 0.16, 0.18, 0.2, 0.22, 0.25, 0.28, 0.32, 0.35, 0.4, 0.45, 0.5, 0.56, 0.63, 0.7, 0.8,
    0.9, 1.0,  1.1,   1.25, 1.4,  1.6,  1.8, 2.0,  2.2,  2.5,  2.8,  3.2,  3.5, 4.0,  4.5, 5.0,  5.6,  6.3, 7.0,
    8.0, 9.0,  10,    11,   12.5, 14,   16,  18,   20,   22,   25,   28,   32,  35,   40,  45,   50,   56,  63};

namespace {

using Prototype = std::function<std::complex<double>(std::complex<double>)>;

constexpr int kCentre = 240;
constexpr int kMaxDistance = 240;
constexpr int kMaxOneSidedLength = 1600;

double exactLevel(const Prototype& h, double w) { return 512.0 * 20.0 * std::log10(std::abs(h({0.0, w}))); }

int16_t toLevel(double exact)
{
    // Written as a negated comparison so that NaN lands here as well.
    if (!(exact > -32768.0)) // also the -infinity of a zero
        return -32768;
    if (exact > 32767.0)
        return 32767;
    return int16_t(std::floor(exact + 0.5));
}

// Distance 80 is ten times the centre frequency, 240 a thousand times.
double wAtDistance(int d) { return std::pow(10.0, d / 80.0); }

// Values for distances 0 .. the largest whose rounded value is not 0 (each
// value worked out once).
EqSymmetricShape symmetricShape(const std::function<int16_t(int)>& valueAt)
{
    EqSymmetricShape s;
    int last = 0;
    for (int d = 0; d <= kMaxDistance; ++d) {
        s.byDistance.push_back(valueAt(d));
        if (s.byDistance.back() != 0)
            last = d;
    }
    // Drops the trailing zeros but keeps at least the centre entry, so readers can stop where the
    // shape ends.
    s.byDistance.resize(size_t(last) + 1);
    return s;
}

// The EQ-type-0 bell of a Q value and gain step.
EqSymmetricShape bell0Shape(double q, int step)
{
    // At s = j the terms s * s + 1 cancel and the response is exactly k, so step 2 peaks at 3 dB.
    const double k = std::pow(10.0, (step + 1) / 20.0);
    const Prototype h = [q, k](std::complex<double> s) { return (s * s + (k / q) * s + 1.0) / (s * s + s / q + 1.0); };
    return symmetricShape([&](int d) { return toLevel(exactLevel(h, wAtDistance(d))); });
}

EqOneSidedShape oneSidedShape(const Prototype& h, double shift)
{
    EqOneSidedShape s;
    for (int p = 0; p < kMaxOneSidedLength; ++p) {
        // A positive shift moves the curve towards higher positions: w = 1 then falls on position
        // 240 + shift.
        const int16_t v = toLevel(exactLevel(h, std::pow(10.0, (p - kCentre - shift) / 80.0)));
        s.values.push_back(v);
        // A zero ends the table above the centre only: addOneSided reads positions 0 .. 240
        // without checking the length, so these must all exist.
        if (p > kCentre && v == 0)
            break;
    }
    return s;
}

double qOfCode(int code) { return kEqQValues[code / 2]; }

} // namespace

const EqShapeTables& EqShapeTables::instance()
{
    // Built on the first call; the language guarantees that concurrent first calls construct it
    // once.
    static const EqShapeTables tables;
    return tables;
}

EqShapeTables::EqShapeTables()
{
    const int qCount = (kEqShapeCodes + 1) / 2; // 45 distinct Q values
    // The EQ-type-0 bells (45 x 24 shapes, most of the tables' work) are
    // worked out as they are asked for: a scene uses few of them.
    m_bell0 = std::vector<std::optional<EqSymmetricShape>>(size_t(qCount) * kEqBellGainSteps);
    for (int qi = 0; qi < qCount; ++qi) {
        const double q = qOfCode(2 * qi);
        // The EQ-type-1 bell: a 1 dB shape, 512 at the centre, falling as the
        // amplitude 1 + 1/sqrt(1 + Q^2 (w - 1/w)^2) does.
        m_bell1.push_back(symmetricShape([q](int d) {
            if (d == 0)
                return int16_t(512);
            const double w = wAtDistance(d);
            const double x = q * (w - 1.0 / w);
            // Rounds down, unlike toLevel, so the bell ends as soon as its value drops below 1.
            return int16_t(std::floor(512.0 * std::log2(1.0 + 1.0 / std::sqrt(1.0 + x * x))));
        }));
        const Prototype hp = [q](std::complex<double> s) { return s * s / (s * s + s / q + 1.0); };
        m_highPass1.push_back(oneSidedShape(hp, 0.0));
    }
    // First order, so there is no Q and one shape serves all codes.
    m_highPass0 = oneSidedShape([](std::complex<double> s) { return s / (s + 1.0); }, 0.0);

    const int notchCount = (kEqNotchCodes + 1) / 2; // 57
    for (int qi = 0; qi < notchCount; ++qi) {
        const double q = qOfCode(2 * qi);
        const Prototype h = [q](std::complex<double> s) { return (s * s + 1.0) / (s * s + s / q + 1.0); };
        // The notch ends where its exact value first rises above -1.6; that
        // last entry reads -1.
        EqSymmetricShape shape;
        for (int d = 0; d <= kMaxDistance; ++d) {
            // The response at the centre is zero, whose logarithm is minus infinity; toLevel turns
            // that into -32768.
            const double exact = d == 0 ? -HUGE_VAL : exactLevel(h, wAtDistance(d));
            if (exact > -1.6) {
                shape.byDistance.push_back(-1);
                break;
            }
            shape.byDistance.push_back(toLevel(exact));
        }
        m_notch.push_back(shape);
    }

    for (int step = 0; step < kEqShelfGainSteps; ++step) {
        const double g = 0.5 * (step + 1);
        // At s = 0 the prototype below gives a * a = 10^(g / 20), the full g dB, and at high s it
        // tends to 1. The shelves of the other set have the same two limits with a first-order
        // slope.
        const double a = std::pow(10.0, g / 40.0);
        const double ra = std::sqrt(a);
        m_shelf1.push_back(oneSidedShape(
            [a, ra](std::complex<double> s) {
                return a * (s * s + 2.0 * ra * s + a) / (a * s * s + 2.0 * ra * s + 1.0);
            },
            g));
        const double rk = std::sqrt(std::pow(10.0, g / 20.0));
        m_shelf0.push_back(oneSidedShape([rk](std::complex<double> s) { return (s + rk) / (s + 1.0 / rk); }, 2.0 * g));
    }

    // Covers 0 .. 18 dB in 0.01 dB steps, the index range eqLevelAmplitude uses; entry 600 is
    // exactly 2.
    for (int k = 0; k <= 1800; ++k)
        m_amplitude.push_back(float(std::pow(2.0, k / 600.0)));
}

const EqSymmetricShape* EqShapeTables::bell0(int shapeCode, int gainStep) const
{
    if (shapeCode < 0 || shapeCode >= kEqShapeCodes || gainStep < 0 || gainStep >= kEqBellGainSteps)
        return nullptr;
    // Guards the filling on first use. The returned pointer stays valid after the lock is
    // released, because the vector keeps its size and a filled entry is not replaced.
    const std::lock_guard<std::mutex> lock(m_bell0Mutex);
    // One row per Q, one column per gain step: code 80 and step 2 give 40 * 24 + 2 = 962. An odd
    // code shares the row of the even code below it.
    std::optional<EqSymmetricShape>& shape = m_bell0[size_t((shapeCode / 2) * kEqBellGainSteps + gainStep)];
    if (!shape)
        shape = bell0Shape(qOfCode(shapeCode), gainStep);
    return &*shape;
}

const EqSymmetricShape* EqShapeTables::bell1(int shapeCode) const
{
    if (shapeCode < 0 || shapeCode >= kEqShapeCodes)
        return nullptr;
    return &m_bell1[shapeCode / 2];
}

const EqSymmetricShape* EqShapeTables::notch(int shapeCode) const
{
    if (shapeCode < 0 || shapeCode >= kEqNotchCodes)
        return nullptr;
    return &m_notch[shapeCode / 2];
}

const EqOneSidedShape* EqShapeTables::highPass(int tableSet, int shapeCode) const
{
    // Checked before the shape code, which the first-order filter ignores.
    if (tableSet != 1)
        return &m_highPass0;
    if (shapeCode < 0 || shapeCode >= kEqShapeCodes)
        return nullptr;
    return &m_highPass1[shapeCode / 2];
}

const EqOneSidedShape* EqShapeTables::shelf(int tableSet, int gainStep) const
{
    if (gainStep < 0 || gainStep >= kEqShelfGainSteps)
        return nullptr;
    return tableSet == 1 ? &m_shelf1[gainStep] : &m_shelf0[gainStep];
}

} // namespace NS_Displays
