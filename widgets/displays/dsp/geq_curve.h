// The response of a 31-band graphic equaliser as the graphic EQ curve draws
// it: 271 positions 1/90 decade apart (nine per band), each band a bell shape
// whose Q narrows as its gain grows, clamped to the display's range; the bars
// of each pixel column; and the band records of copy, paste and reset.
#pragma once

#include <QList>

#include <array>
#include <cstdint>
#include <functional>

namespace NS_Displays {

inline constexpr int kGeqBands = 31;
inline constexpr int kGeqPositions = 271;
// The display mode up to which boosts and cuts show, 20 dB each way; above
// it only cuts show, 40 dB from the top.
inline constexpr int kGeqBoostAndCutModes = 2;

using GeqGains = std::array<int, kGeqBands>; // 0.1 dB
using GeqLevels = std::array<int16_t, kGeqPositions>; // 1/512 dB

// The response position of band i's centre.
int geqBandCentre(int band);
// The Q class (0 .. 7, Q 10 .. 4.5) and gain index (whole dB - 1) of a gain.
int geqQClass(int gain);
int geqGainIndex(int gain);

struct GeqRange {
    int16_t upper, lower;
};
GeqRange geqRangeFor(int mode);

// Adds the bands in order; every position is clamped to the range right
// after each band's addition to it.
GeqLevels geqResponse(const GeqGains& gains, int mode);

// One vertical bar of length pixels from row y down, at column x.
struct GeqBar {
    int x, y, length;
    bool operator==(const GeqBar&) const = default;
};
QList<GeqBar> geqBars(const GeqLevels& levels, int mode, int width, int height);

// A copied band gain: the record names the band index, not the parameter, so
// that a copy of one side pastes onto the other.
struct GeqRecord {
    int band;
    int value;
    bool operator==(const GeqRecord&) const = default;
};
QList<GeqRecord> geqCopy(const GeqGains& gains);
// The band gains that a paste sets: record i goes to band i when the console
// accepts the record's band index for it.
QList<GeqRecord> geqPaste(const QList<GeqRecord>& records,
                          const std::function<bool(int band, int recordBand)>& compatible);
// Reset: every band to its own default.
QList<GeqRecord> geqReset(const GeqGains& defaults);

} // namespace NS_Displays
