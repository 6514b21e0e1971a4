/*
 * Translates a channel's stored EQ values into the records that disp_CalcEqCurve works on, and
 * converts between pixels and values for the editor. eqBandSet fills the four bands as bells,
 * overrides the outer two by their type, appends the extra records and numbers the groups last,
 * when the count is known. The EqCurveAxes methods depend on nothing but the axis limits and the
 * widget size.
 */
#include "widgets/displays/dsp/eq_band_set.h"

#include <algorithm>
#include <cmath>

namespace NS_Displays {

namespace {
constexpr uint8_t kPassShapeCode = 34;

bool isShelfOrPass(int type) { return type == 1 || type == 2; }
} // namespace

T_EQ_DATASET eqBandSet(const EqChannelValues& v)
{
    T_EQ_DATASET set;
    const uint8_t defaultCode = v.eqType == 0 ? kEqBandPeq1 : kEqBandPeq2;
    for (int b = 0; b < kEqBands; ++b) {
        T_EQ_BAND& r = set.bands[b];
        r.gain = v.gain[b] * 10;
        r.position = uint16_t(v.freq[b] * 2);
        // The stored Q value runs backwards: 0 gives code 80, Q 10, and 40 gives code 0, Q 0.1.
        r.shapeCode = uint8_t(80 - 2 * v.q[b]);
        r.tableSet = 1;
        r.unity = 0;
        r.bypass = uint8_t(v.bypass[b] != 0 ? 1 : 0);
        r.code = defaultCode;
        r.on = 1;
    }
    if (v.band1Type == 1) {
        set.bands[0].code = kEqBandLowShelf;
    } else if (v.band1Type == 2) {
        set.bands[0].code = kEqBandHpf;
        set.bands[0].shapeCode = kPassShapeCode;
        set.bands[0].on = v.band1Switch != 0;
    }
    if (v.band4Type == 1) {
        set.bands[3].code = kEqBandHighShelf;
    } else if (v.band4Type == 2) {
        set.bands[3].code = kEqBandLpf;
        set.bands[3].shapeCode = kPassShapeCode;
        set.bands[3].on = v.band4Switch != 0;
    }
    int count = kEqBands;
    // Exactly one record gets the unity flag. Without it flat bands would sum to amplitude 0, and
    // with two of them to 2, a 6 dB lift.
    if (isShelfOrPass(v.band1Type)) {
        set.bands[0].unity = 1;
    } else if (isShelfOrPass(v.band4Type)) {
        set.bands[3].unity = 1;
    } else {
        T_EQ_BAND& u = set.bands[count++];
        u = T_EQ_BAND {};
        u.code = kEqBandNone;
        u.tableSet = 0;
        u.unity = 1;
    }
    // Must be appended last: the grouping below recognises this filter as record count - 1.
    if (v.element == kEqInputElement) {
        T_EQ_BAND& h = set.bands[count++];
        h = T_EQ_BAND {};
        h.code = kEqBandHpf;
        h.position = uint16_t(v.hpfFreq * 2);
        h.shapeCode = kPassShapeCode;
        h.tableSet = 1;
        h.on = v.hpfOn != 0;
    }
    set.count = uint8_t(count);
    set.absMode = 1;
    for (int k = 0; k < count; ++k) {
        // For a non-zero type the bands act in parallel as group 0, followed in series by the
        // input high-pass; for type 0 each record is its own group.
        if (v.eqType != 0)
            set.bands[k].group = (v.element == kEqInputElement && k == count - 1) ? 1 : 0;
        else
            set.bands[k].group = uint8_t(k);
    }
    return set;
}

int EqCurveAxes::xPosToFreqMem(int x) const
{
    if (count <= 0)
        return 8;
    // With 510 points and the default limits, x = 101 gives 255 / 510 * 100 = 50.
    const int f = int(float(fmax - fmin + 1) / float(count) * float(x - 1));
    return std::clamp(std::clamp(f, fmin, fmax), 8, 248);
}

int EqCurveAxes::freqMemToXPos(int p) const
{
    const float s = float(count) / float(fmax - fmin + 1);
    return std::clamp(int(float(p - fmin) * s), int(float(fmin) * s), int(float(fmax) * s));
}

int EqCurveAxes::yPosToGainMem(int y) const
{
    const int h1 = height - 1;
    if (h1 <= 0)
        return 0;
    // Height 101 gives 50 units per pixel around row 50: y = 40 is 500 (5 dB), while y = 0 is 2500
    // and is cut to 1800.
    const int g = int(float(gainMax - gainMin) / float(h1) * float((h1 + 1) / 2 - y));
    return std::clamp(std::clamp(g, gainMin, gainMax), -1800, 1800);
}

int EqCurveAxes::gainMemToYPos(int g) const
{
    const int h1 = height - 1;
    const float s = float(h1) / float(gainMax - gainMin);
    // Rows count downwards, so the scaled gain is subtracted from the middle row; gains outside
    // the axis stay on its edge.
    return (h1 + 1) / 2 - std::clamp(int(float(g) * s), int(float(gainMin) * s), int(float(gainMax) * s));
}

} // namespace NS_Displays
