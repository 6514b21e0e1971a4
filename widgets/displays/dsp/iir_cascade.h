// Digital IIR filters for the displays that draw filter responses: a cascade of
// second-order sections (plus one first-order section for odd orders), its
// designs from frequency, gain and order by the bilinear transform, and the
// resonant band filter of the visual equaliser's middle bands.
//
// The displays never filter samples; they design a filter and evaluate its
// exact magnitude response at the frequencies they draw. All arithmetic is in
// double precision; the response evaluation allocates nothing.
#pragma once

#include <complex>
#include <vector>

namespace NS_Displays {

// The response of a filter whose squared magnitude is not above zero.
inline constexpr double kSilentDb = -100.0;

class IIRCascade {
public:
    // Coefficients of one second-order section:
    // y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] + c1 y[n-1] + c2 y[n-2].
    struct Section {
        double b0 = 0, b1 = 0, b2 = 0, c1 = 0, c2 = 0;
    };
    struct SectionState {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    // y[n] = b0 x[n] + b1 x[n-1] + c1 y[n-1]; it follows the second-order sections.
    struct FirstOrder {
        double b0 = 0, b1 = 0, c1 = 0;
    };
    struct FirstOrderState {
        double x1 = 0, y1 = 0;
    };

    IIRCascade() : IIRCascade(2) { }
    explicit IIRCascade(int order) { setOrder(order); }

    // Stores the order (negative orders count as 0) and gives the cascade
    // order / 2 zeroed sections and, for odd orders, the first-order section.
    void setOrder(int n);
    // Zeroes every coefficient and state, the first-order ones included.
    void clear();

    int order() const { return m_order; }
    int sectionCount() const { return int(m_sections.size()); }
    bool hasFirstOrder() const { return m_odd != 0; }
    const std::vector<Section>& sections() const { return m_sections; }
    const FirstOrder& firstOrder() const { return m_first; }

    // Magnitude response in dB at freq (Hz); kSilentDb for a zero response.
    double responseDb(double freq, double sampleRate) const;

    void onePoleLowPass(double freq, double sampleRate);
    void onePoleHighPass(double freq, double sampleRate);
    void butterworthHighPass(int n, double freq, double sampleRate);
    void butterworthLowPass(int n, double freq, double sampleRate);
    void firstOrderLowShelf(double freq, double gainDb, double sampleRate);
    void firstOrderLowShelfFlatEdge(double freq, double gainDb, double sampleRate);
    void firstOrderHighShelfFlatEdge(double freq, double gainDb, double sampleRate);
    void secondOrderLowShelfFlatEdge(double freq, double gainDb, double sampleRate);
    void secondOrderHighShelfFlatEdge(double freq, double gainDb, double sampleRate);

private:
    // Every design starts here: a new order reallocates and clears, the same
    // order keeps the states and lets the design overwrite the coefficients.
    void prepare(int n);
    void butterworth(int n, double freq, double sampleRate, bool highPass);

    int m_order = 0;
    int m_odd = 0;
    std::vector<Section> m_sections;
    std::vector<SectionState> m_states;
    FirstOrder m_first;
    FirstOrderState m_firstState;
};

// The resonant band of the visual equaliser: a band-pass core
// BP(z) = beta (1 - z^-2) / (1 + a1 z^-1 + a2 z^-2) that boosts as 1 + k BP and
// cuts by the exact reciprocal.
class VEQBandFilter {
public:
    enum Type { Cut = 1, Boost = 2, Flat = 3 };

    void design(double freq, double sampleRate, double q, double gainDb);

    std::complex<double> bandResponse(double freq, double sampleRate) const;
    double boostResponseDb(double freq, double sampleRate, double k) const;
    double cutResponseDb(double freq, double sampleRate, double k) const;

    // The bandwidth factor g that the design uses for q at freq (the
    // correction of narrow high bands depends on the sampling rate).
    static double bandwidthFactor(double freq, double sampleRate, double q);

    int order() const { return 2; }
    double a1() const { return m_a1; }
    double a2() const { return m_a2; }
    double beta() const { return m_beta; }
    int type() const { return m_type; }
    double k() const { return m_k; }
    double kBeta() const { return m_kBeta; }

private:
    double m_a1 = 0, m_a2 = 0, m_beta = 0;
    int m_type = 0;
    double m_k = 0;
    double m_kBeta = 0;
};

} // namespace NS_Displays
