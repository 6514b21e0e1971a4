/*
 * Designs digital filters and evaluates their magnitude response at single frequencies. Each
 * cascade design first calls prepare to get the right number of sections, then overwrites their
 * coefficients; responseDb multiplies the responses of those sections. The band filter works the
 * same way in two steps: design stores the coefficients, and the response methods read them. The
 * two classes store feedback with opposite signs: the cascade's c1 and c2 are added in the
 * recursion, while the band's a1 and a2 belong to the denominator as written.
 */
#include "widgets/displays/dsp/iir_cascade.h"

#include <cmath>

namespace NS_Displays {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSqrt2 = 1.4142135623730951;

// The bilinear transform bends the frequency axis; the tangent compensates so that the design
// frequency lands exactly where asked. It needs freq below half the sampling rate, where the
// tangent grows without bound.
double prewarp(double freq, double sampleRate) { return std::tan(kPi * freq / sampleRate); }

// The comparison keeps zero away from the logarithm, and a NaN fails it too, so both come back as
// kSilentDb.
double dbOfSquaredMagnitude(double m2) { return m2 > 0.0 ? 10.0 * std::log10(m2) : kSilentDb; }

// a / b formed as a conj(b) / |b|^2, as the filters' responses are defined.
std::complex<double> quotient(std::complex<double> a, std::complex<double> b)
{
    return a * std::conj(b) / std::norm(b);
}

} // namespace

void IIRCascade::setOrder(int n)
{
    if (n < 0)
        n = 0;
    m_order = n;
    m_odd = n % 2;
    // Order 5 gives two sections plus the first-order one. Fresh sections are all zero, so the
    // response is silent until a design fills them; order 0 has none and reads 0 dB.
    const int s = n / 2;
    m_sections.assign(s, Section {});
    m_states.assign(s, SectionState {});
    m_first = {};
    m_firstState = {};
}

void IIRCascade::clear()
{
    for (Section& s : m_sections)
        s = {};
    for (SectionState& s : m_states)
        s = {};
    m_first = {};
    m_firstState = {};
}

void IIRCascade::prepare(int n)
{
    if (n != m_order) {
        setOrder(n);
        clear();
    }
}

double IIRCascade::responseDb(double freq, double sampleRate) const
{
    const double w = 2.0 * kPi * freq / sampleRate;
    // z1 stands for z^-1 on the unit circle at this frequency, and z2 for z^-2.
    const std::complex<double> z1(std::cos(w), -std::sin(w));
    const std::complex<double> z2 = z1 * z1;
    std::complex<double> h(1.0, 0.0);
    // c1 and c2 are subtracted here because they are the gains of the fed-back outputs, moved to
    // the denominator.
    for (const Section& s : m_sections)
        h *= quotient(s.b0 + s.b1 * z1 + s.b2 * z2, 1.0 - s.c1 * z1 - s.c2 * z2);
    if (m_odd)
        h *= quotient(m_first.b0 + m_first.b1 * z1, 1.0 - m_first.c1 * z1);
    return dbOfSquaredMagnitude(std::norm(h));
}

void IIRCascade::onePoleLowPass(double freq, double sampleRate)
{
    prepare(1);
    const double alpha = 1.0 - std::exp(-2.0 * kPi * freq / sampleRate);
    m_first = {alpha, 0.0, 1.0 - alpha};
}

void IIRCascade::onePoleHighPass(double freq, double sampleRate)
{
    prepare(1);
    const double alpha = 1.0 - std::exp(-2.0 * kPi * freq / sampleRate);
    // With b0 = -b1 the response is exactly zero at 0 Hz. The pole lies at 1 - alpha / 2, not at
    // the low-pass's 1 - alpha, so the two designs are not complements for the same freq.
    const double x = 1.0 - alpha / 2.0;
    m_first = {x, -x, x};
}

void IIRCascade::butterworth(int n, double freq, double sampleRate, bool highPass)
{
    prepare(n);
    const double k = prewarp(freq, sampleRate);
    const double k2 = k * k;
    for (int j = 0; j < int(m_sections.size()); ++j) {
        // Angle of one left-half-plane pole per conjugate pair, so its cosine is negative and a is
        // positive. For n = 2 it is 135 degrees and a = 1.414 k; for n = 3 it is 120 degrees and a
        // = k, with the real pole left to the first-order section.
        const double theta = (n + 1 + 2 * j) * kPi / (2.0 * n);
        const double a = -2.0 * std::cos(theta) * k;
        const double b = k2;
        const double d = 1.0 + a + b;
        Section& s = m_sections[j];
        if (highPass) {
            s.b0 = 1.0 / d;
            s.b1 = -2.0 / d;
            s.b2 = 1.0 / d;
        } else {
            s.b0 = k2 / d;
            s.b1 = 2.0 * k2 / d;
            s.b2 = k2 / d;
        }
        s.c1 = 2.0 * (1.0 - b) / d;
        s.c2 = -(1.0 - a + b) / d;
    }
    if (m_odd) {
        if (highPass)
            m_first = {1.0 / (1.0 + k), -1.0 / (1.0 + k), (1.0 - k) / (1.0 + k)};
        else
            m_first = {k / (1.0 + k), k / (1.0 + k), (1.0 - k) / (1.0 + k)};
    }
}

void IIRCascade::butterworthHighPass(int n, double freq, double sampleRate) { butterworth(n, freq, sampleRate, true); }

void IIRCascade::butterworthLowPass(int n, double freq, double sampleRate) { butterworth(n, freq, sampleRate, false); }

void IIRCascade::firstOrderLowShelf(double freq, double gainDb, double sampleRate)
{
    prepare(1);
    const double k = prewarp(freq, sampleRate);
    // v is the size of the gain, at least 1. The cut swaps the boost's numerator and denominator,
    // so -6 dB mirrors +6 dB exactly. The boost's pole sits at freq, where most of a large gain is
    // already reached.
    const double v = std::pow(10.0, std::fabs(gainDb) / 20.0);
    if (gainDb >= 0.0)
        m_first = {(1.0 + v * k) / (1.0 + k), (v * k - 1.0) / (1.0 + k), (1.0 - k) / (1.0 + k)};
    else
        m_first = {(1.0 + k) / (1.0 + v * k), (k - 1.0) / (1.0 + v * k), (1.0 - v * k) / (1.0 + v * k)};
}

void IIRCascade::firstOrderLowShelfFlatEdge(double freq, double gainDb, double sampleRate)
{
    prepare(1);
    const double k = prewarp(freq, sampleRate);
    // The gain enters with its sign: a cut has v below 1.
    const double v = std::pow(10.0, gainDb / 20.0);
    // Here the boost's zero sits at freq and its pole v times lower on the warped scale, so the
    // gain at freq stays within about 3 dB of flat: +20 dB gives 2.97 dB there. The cut keeps its
    // pole at freq and is the reciprocal of the equal boost, because its v is already the inverse.
    if (gainDb >= 0.0)
        m_first = {v * (1.0 + k) / (v + k), v * (k - 1.0) / (v + k), (v - k) / (v + k)};
    else
        m_first = {(1.0 + v * k) / (1.0 + k), (v * k - 1.0) / (1.0 + k), (1.0 - k) / (1.0 + k)};
}

void IIRCascade::firstOrderHighShelfFlatEdge(double freq, double gainDb, double sampleRate)
{
    prepare(1);
    const double k = prewarp(freq, sampleRate);
    const double v = std::pow(10.0, std::fabs(gainDb) / 20.0);
    // The mirror image of the low shelf: unity at 0 Hz, v at half the sampling rate, with the
    // boost's pole v times above freq.
    if (gainDb >= 0.0)
        m_first = {v * (1.0 + k) / (1.0 + v * k), v * (k - 1.0) / (1.0 + v * k), (1.0 - v * k) / (1.0 + v * k)};
    else
        m_first = {(1.0 + v * k) / (v * (1.0 + k)), (v * k - 1.0) / (v * (1.0 + k)), (1.0 - k) / (1.0 + k)};
}

void IIRCascade::secondOrderLowShelfFlatEdge(double freq, double gainDb, double sampleRate)
{
    prepare(2);
    const double k = prewarp(freq, sampleRate);
    const double k2 = k * k;
    const double v = std::pow(10.0, std::fabs(gainDb) / 20.0);
    // The boost's poles move down by sqrt(v) on the warped scale; r is sqrt(2) / sqrt(v), which
    // keeps their Butterworth damping at the moved frequency.
    const double r = std::sqrt(2.0 / v);
    Section& s = m_sections[0];
    if (gainDb >= 0.0) {
        const double d = 1.0 + r * k + k2 / v;
        s.b0 = (1.0 + kSqrt2 * k + k2) / d;
        s.b1 = 2.0 * (k2 - 1.0) / d;
        s.b2 = (1.0 - kSqrt2 * k + k2) / d;
        s.c1 = 2.0 * (1.0 - k2 / v) / d;
        s.c2 = -(1.0 - r * k + k2 / v) / d;
    } else {
        const double d = 1.0 + kSqrt2 * k + k2;
        s.b0 = (1.0 + r * k + k2 / v) / d;
        s.b1 = 2.0 * (k2 / v - 1.0) / d;
        s.b2 = (1.0 - r * k + k2 / v) / d;
        s.c1 = 2.0 * (1.0 - k2) / d;
        s.c2 = -(1.0 - kSqrt2 * k + k2) / d;
    }
}

void IIRCascade::secondOrderHighShelfFlatEdge(double freq, double gainDb, double sampleRate)
{
    prepare(2);
    const double k = prewarp(freq, sampleRate);
    const double k2 = k * k;
    const double v = std::pow(10.0, std::fabs(gainDb) / 20.0);
    // The poles move up by sqrt(v) here, so r is sqrt(2) times sqrt(v).
    const double r = std::sqrt(2.0 * v);
    Section& s = m_sections[0];
    if (gainDb >= 0.0) {
        const double d = 1.0 + r * k + v * k2;
        s.b0 = v * (1.0 + kSqrt2 * k + k2) / d;
        s.b1 = 2.0 * v * (k2 - 1.0) / d;
        s.b2 = v * (1.0 - kSqrt2 * k + k2) / d;
        s.c1 = 2.0 * (1.0 - v * k2) / d;
        s.c2 = -(1.0 - r * k + v * k2) / d;
    } else {
        const double d = 1.0 + kSqrt2 * k + k2;
        // Only the feedforward terms carry the extra 1 / v; dividing the feedback terms as well
        // would move the poles.
        s.b0 = (1.0 + r * k + v * k2) / (v * d);
        s.b1 = 2.0 * (v * k2 - 1.0) / (v * d);
        s.b2 = (1.0 - r * k + v * k2) / (v * d);
        s.c1 = 2.0 * (1.0 - k2) / d;
        s.c2 = -(1.0 - kSqrt2 * k + k2) / d;
    }
}

double VEQBandFilter::bandwidthFactor(double freq, double sampleRate, double q)
{
    struct Row {
        double threshold, l, h, m;
    };
    static constexpr Row kBelow48k {2000, 1.25513, 0.0301, 4.817e-05};
    static constexpr Row kBelow88k {2000, 1.25686, 0.02143, 4.103e-05};
    static constexpr Row kBelow96k {4000, 1.29486, 0.0317, 2.462e-05};
    static constexpr Row kFrom96k {4000, 1.21531, 0.02382, 2.004e-05};
    const Row& row = sampleRate < 48000   ? kBelow48k
                     : sampleRate < 88200 ? kBelow88k
                     : sampleRate < 96000 ? kBelow96k
                                          : kFrom96k;
    // Above the threshold, e below 1 widens the band. For q = 4 at 10 kHz and 48 kHz sampling, the
    // kBelow88k row gives e = 0.804 and a factor of 0.311 instead of 0.25.
    const double e = row.l - row.h * std::log2(q) - row.m * freq;
    if (freq <= row.threshold || e > 1.0)
        return 1.0 / q;
    // e can fall to zero or below at high frequencies, so the factor is capped at 10.
    return q * e > 0.1 ? 1.0 / (q * e) : 10.0;
}

void VEQBandFilter::design(double freq, double sampleRate, double q, double gainDb)
{
    m_type = gainDb < 0.0 ? Cut : gainDb == 0.0 ? Flat : Boost;
    const double g = bandwidthFactor(freq, sampleRate, q);
    // The band core is exactly 1 at freq, so 1 + m_k there is the full linear gain; +6 dB gives
    // m_k = 0.995.
    m_k = std::pow(10.0, std::fabs(gainDb) / 20.0) - 1.0;
    const double t = 1.0 / sampleRate;
    const double w = (2.0 / t) * std::tan(2.0 * kPi * freq * t / 2.0);
    const double r = (w * t) * (w * t);
    const double a = 2.0 * w * g * t;
    const double d = a + 4.0 + r;
    m_a1 = (2.0 * r - 8.0) / d;
    m_a2 = (r + 4.0 - a) / d;
    m_beta = a / d;
    m_kBeta = m_k * m_beta;
}

std::complex<double> VEQBandFilter::bandResponse(double freq, double sampleRate) const
{
    const double w = 2.0 * kPi * freq / sampleRate;
    const std::complex<double> z1(std::cos(w), -std::sin(w));
    const std::complex<double> z2 = z1 * z1;
    return quotient(m_beta * (1.0 - z2), 1.0 + m_a1 * z1 + m_a2 * z2);
}

// Uses the k passed in, not the designed m_k or m_type, so the caller picks boost or cut and
// normally hands over k(). With k = 0 both read 0 dB.
double VEQBandFilter::boostResponseDb(double freq, double sampleRate, double k) const
{
    return dbOfSquaredMagnitude(std::norm(1.0 + k * bandResponse(freq, sampleRate)));
}

double VEQBandFilter::cutResponseDb(double freq, double sampleRate, double k) const
{
    const std::complex<double> t = 1.0 + k * bandResponse(freq, sampleRate);
    return dbOfSquaredMagnitude(std::norm(std::conj(t) / std::norm(t)));
}

} // namespace NS_Displays
