/*
 * Turns band gains into the bars of a graphic EQ curve. geqResponse picks a bell for each non-zero
 * gain from a cache built on first use, adds it around the band's centre and clamps the running
 * sum; geqBars then samples those levels once per pixel column. Both need the same display mode,
 * since it fixes the clamp range and the bars' baseline. Copy, paste and reset work on the gains
 * alone.
 */
#include "widgets/displays/dsp/geq_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace NS_Displays {

namespace {

constexpr int kQClasses = 8;
constexpr int kGainSteps = 24;
constexpr double kClassQ[kQClasses] = {10, 9, 8, 7, 6.3, 5.6, 5, 4.5};
constexpr int kPositionsPerDecade = 90;
constexpr int kMaxDistance = kGeqPositions - 1;

// Shape (class, gain index): the bell's level at distances 0 .. its last
// non-zero distance.
const std::vector<int16_t>& shape(int qClass, int gainIndex)
{
    static const auto shapes = [] {
        std::vector<std::vector<int16_t>> all;
        for (int c = 0; c < kQClasses; ++c) {
            for (int g = 0; g < kGainSteps; ++g) {
                const double q = kClassQ[c];
                const double k = std::pow(10.0, (g + 1) / 20.0);
                std::vector<int16_t> values;
                int last = 0;
                for (int d = 0; d <= kMaxDistance; ++d) {
                    // One side is enough because the bell is symmetric in log frequency. At d = 0,
                    // w is 1 and the ratio is k itself, so gain index 5 peaks at 6 dB, stored as
                    // 3072.
                    const double w = std::pow(10.0, double(d) / kPositionsPerDecade);
                    const double re = 1.0 - w * w;
                    const double num = std::sqrt(re * re + (k / q * w) * (k / q * w));
                    const double den = std::sqrt(re * re + (w / q) * (w / q));
                    const int16_t v = int16_t(std::floor(512.0 * 20.0 * std::log10(num / den) + 0.5));
                    values.push_back(v);
                    if (v != 0)
                        last = d;
                }
                // With the trailing zeros cut off, the vector's size tells geqResponse how far the
                // bell reaches.
                values.resize(last + 1);
                all.push_back(values);
            }
        }
        return all;
    }();
    return shapes[qClass * kGainSteps + gainIndex];
}

} // namespace

// Centres run 0, 8, 17 up to 269; the first would fall at -1 and is moved onto the grid.
int geqBandCentre(int band) { return band <= 0 ? 0 : 9 * band - 1; }

int geqQClass(int gain)
{
    const int a = std::abs(gain);
    if (a <= 10)
        return 7;
    if (a <= 35)
        return 6;
    if (a <= 60)
        return 5;
    if (a <= 85)
        return 4;
    if (a <= 160)
        return 3;
    if (a <= 170)
        return 2;
    if (a <= 180)
        return 1;
    return 0;
}

int geqGainIndex(int gain)
{
    const int a = std::abs(gain);
    // Tenths are dropped: 35 (3.5 dB) gives index 2, the 3 dB bell. Anything below 20 uses the 1
    // dB bell.
    return a < 20 ? 0 : std::min(a / 10 - 1, kGainSteps - 1);
}

GeqRange geqRangeFor(int mode)
{
    return mode <= kGeqBoostAndCutModes ? GeqRange {10240, -10240} : GeqRange {0, -20480};
}

GeqLevels geqResponse(const GeqGains& gains, int mode)
{
    GeqLevels levels {};
    const GeqRange range = geqRangeFor(mode);
    for (int band = 0; band < kGeqBands; ++band) {
        const int v = gains[band];
        if (v == 0)
            continue;
        const std::vector<int16_t>& s = shape(geqQClass(v), geqGainIndex(v));
        const int sign = v < 0 ? -1 : 1;
        const int last = int(s.size()) - 1;
        const int centre = geqBandCentre(band);
        for (int p = std::max(0, centre - last); p <= std::min(kGeqPositions - 1, centre + last); ++p) {
            const int sum = levels[p] + sign * s[std::abs(p - centre)];
            // Clamping inside the loop makes band order matter: a boost beyond the upper limit is
            // lost before a later cut is subtracted.
            levels[p] = int16_t(std::clamp(sum, int(range.lower), int(range.upper)));
        }
    }
    return levels;
}

QList<GeqBar> geqBars(const GeqLevels& levels, int mode, int width, int height)
{
    QList<GeqBar> bars;
    const bool boostAndCut = mode <= kGeqBoostAndCutModes;
    for (int i = 0; i < width - 2; ++i) {
        const int r = levels[i * kGeqPositions / width];
        const double db = std::abs(r) / 512.0;
        const int length = boostAndCut ? int(db * (height / 2) / 20.0) : int(db * height / 40.0);
        if (length <= 0)
            continue;
        // Cut-only bars hang from row 0. Otherwise, at height 100, +10 dB gives 25 pixels from row
        // 25 and -10 dB gives 25 from row 51.
        int y = 0;
        if (r > 0)
            y = height / 2 - length;
        else if (boostAndCut)
            y = height / 2 + 1;
        bars.append({i + 1, y, length});
    }
    return bars;
}

QList<GeqRecord> geqCopy(const GeqGains& gains)
{
    QList<GeqRecord> records;
    for (int band = 0; band < kGeqBands; ++band)
        records.append({band, gains[band]});
    return records;
}

QList<GeqRecord> geqPaste(const QList<GeqRecord>& records, const std::function<bool(int, int)>& compatible)
{
    QList<GeqRecord> writes;
    // Surplus records are ignored, and a band without an accepted record gets no write.
    for (int band = 0; band < kGeqBands && band < records.size(); ++band)
        if (compatible(band, records[band].band))
            writes.append({band, records[band].value});
    return writes;
}

QList<GeqRecord> geqReset(const GeqGains& defaults) { return geqCopy(defaults); }

} // namespace NS_Displays
