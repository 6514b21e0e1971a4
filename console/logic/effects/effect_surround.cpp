// Surround geometry of the room early reflections (type 62), the Doppler
// path (type 63) and the field rotation (type 64).

#include <cmath>
#include <complex>

#include "console/logic/effects/effect_display.h"

namespace {

// atan(k / 128) in whole degrees, k = 0..128.
const uint8_t* arctangent()
{
    // Built once on first use. Entry 64 is 27 and entry 128 is 45; steeper angles are obtained by
    // AngleOf from the swapped ratio.
    static const auto table = [] {
        static uint8_t t[129];
        for (int k = 0; k <= 128; ++k)
            t[k] = uint8_t(std::lround(std::atan(k / 128.0) * 180.0 / M_PI));
        return t;
    }();
    return table;
}

int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The divergence link: the link switch copies front to rear, an edit of
// either goes to both.
void divergenceLink(int i, int front, EffectParamSet* S)
{
    const int link = front + 2;
    if ((i != front && i != front + 1 && i != link) || S->values[link] != 1)
        return;
    if (i == link) {
        S->values[front + 1] = S->values[front];
    } else {
        S->values[front] = S->values[front + 1] = S->values[i];
    }
}

constexpr int32_t kTimeMask = 0x7FFFFFF;
constexpr int32_t kFirstTimeLimit = 51119999;
constexpr int32_t kSecondTimeLimit = 51839999;

// A time is 27 bits wide, split into 13 high and 14 low bits: halves 1 and 5 give 16389. The mask
// drops bit 13 of the high half, which is not part of the time.
int32_t joinHalves(int32_t high, int32_t low) { return ((high << 14) | low) & kTimeMask; }

} // namespace

// Angle of the vector (a, b) in degrees, measured from the positive b axis towards positive a: (1,
// 1) gives 45 and (1, 0) gives 90. The smaller magnitude is divided by the larger, so the table
// index stays within 0 to 128. The result can be 360 for a tiny negative a, so callers reduce it.
int CEffectDisp::AngleOf(int a, int b)
{
    const uint8_t* T = arctangent();
    if (a == 0)
        return b > 0 ? 0 : 180;
    if (a > 0 && b >= 0)
        return a < b ? T[(a * 128) / b] : 90 - T[(b * 128) / a];
    if (a > 0)
        return a < -b ? 180 - T[(a * 128) / -b] : 90 + T[(-b * 128) / a];
    if (b < 0)
        return a < b ? 270 - T[(-b * 128) / -a] : 180 + T[(-a * 128) / -b];
    return -a < b ? 360 - T[(-a * 128) / b] : 270 + T[(b * 128) / -a];
}

int CEffectDisp::AdjustRoomEr(int, int i, EffectParamSet* S, int)
{
    if (S->type != 62)
        return 1;
    // Frame length and key frames.
    if (i >= 20 && i <= 22) {
        uint16_t length = uint16_t(S->values[20]), key1 = uint16_t(S->values[21]), key2 = uint16_t(S->values[22]);
        // Establishes key1 <= key2 <= length. Keys 50 and 30 become 30 and 30, but a key2 of 0 is
        // raised to key1 instead.
        if (key1 > key2) {
            if (key2 == 0)
                key2 = key1;
            else
                key1 = key2;
        }
        if (length < key2)
            length = key2;
        S->values[20] = length;
        S->values[21] = key1;
        S->values[22] = key2;
    }
    // Source and listener facing each other inside the room rectangle.
    if (i == 0 || i == 1 || i == 4 || i == 5 || i == 9 || i == 12 || i == 13) {
        const int f = S->values[9];
        int lrLo = 0, lrHi = 126, frLo = 0, frHi = 126;
        // Up to 29 the front-rear range is narrowed, above that the left-right range, both around
        // 63. A value of 20 gives k = 28 and so 35 to 91; 30 gives k = 63, the full 0 to 126. The
        // split also keeps both divisors at 10 or more.
        if (f <= 29) {
            const int k = ((((10240 / (40 - f)) * 280 - 28735) >> 11) + 1) >> 1;
            frLo = 63 - k, frHi = 63 + k;
        } else {
            const int k = ((((10240 / (f - 20)) * 280 - 28735) >> 11) + 1) >> 1;
            lrLo = 63 - k, lrHi = 63 + k;
        }
        const int sLR = clampInt(S->values[0], lrLo, lrHi), sFR = clampInt(S->values[1], frLo, frHi);
        const int lLR = clampInt(S->values[4], lrLo, lrHi), lFR = clampInt(S->values[5], frLo, frHi);
        // Two equal positions have no direction between them, so the stored angles are kept. The
        // limited positions serve the angle alone and are not written back.
        const bool differ = sLR != lLR || sFR != lFR;
        // 630 is 270 plus a full turn, which keeps the remainder from going negative. A vector at
        // 90 gives 180; the other angle uses the reversed vector and gives 0.
        if (S->values[12] == 2 && differ)
            S->values[2] = (630 - AngleOf(lFR - sFR, lLR - sLR)) % 360;
        if (S->values[13] == 2 && differ)
            S->values[6] = (630 - AngleOf(sFR - lFR, sLR - lLR)) % 360;
    }
    divergenceLink(i, 24, S);
    return 1;
}

void CEffectDisp::ClampDopplerTimes(int i, EffectParamSet* S)
{
    int32_t g = joinHalves(S->values[16], S->values[17]);
    int32_t r = joinHalves(S->values[18], S->values[19]);
    int32_t c = joinHalves(S->values[20], S->values[21]);
    int32_t rLo, rHi, cHi;
    if (g > kFirstTimeLimit) {
        g = kFirstTimeLimit;
        rLo = 50399999, rHi = 51839999, cHi = 51191999;
    } else {
        rLo = g - 720000, rHi = g + 720000, cHi = g + 72000 - 1;
    }
    // Moving the first time resets the other two to it. Otherwise the third is held between g and
    // g + 71999.
    if (i == 16 || i == 17) {
        r = g;
        c = g;
    } else if (c < g) {
        c = g;
    }
    if (c > g + 71999)
        c = g + 71999;
    if (c > cHi)
        c = cHi;
    r = clampInt(r, rLo, rHi);
    // Has to follow the relative clamp: for g = 100000 the lower bound is -620000, and this brings
    // it up to 0.
    r = clampInt(r, 0, kSecondTimeLimit);
    // Bit 0x2000 was masked out when the halves were joined, so it is carried over from the old
    // value.
    S->values[16] = (S->values[16] & 0x2000) | (g >> 14);
    S->values[17] = g & 0x3FFF;
    S->values[18] = r >> 14;
    S->values[19] = r & 0x3FFF;
    S->values[20] = c >> 14;
    S->values[21] = c & 0x3FFF;
}

double CEffectDisp::CubeRoot(double x)
{
    if (x == 0.0)
        return 0.0;
    const double a = std::fabs(x);
    // Starting at or above the root makes the steps fall towards it; the loop ends once a step no
    // longer decreases, which also covers NaN.
    double b = a > 1.0 ? a : 1.0;
    for (;;) {
        const double next = b + (a - b * b * b) / (2.0 * b * b + a / b);
        if (!(next < b))
            break;
        b = next;
    }
    return x < 0 ? -b : b;
}

double CEffectDisp::RefineCubeRoot(double x)
{
    if (x == 0.0)
        return 0.0;
    const double a = CubeRoot(x);
    // One Newton step on the signed root. The zero test above prevents a division by zero.
    return (x / (a * a) + 2.0 * a) / 3.0;
}

// Finds the point nearest to the position in values[4] and [5] on a path y = m * x * x, in
// coordinates turned by the angle in values[6]. A values[7] of 64 gives a straight path; 0 and 128
// give equal curves bent in opposite directions.
int CEffectDisp::ComputeDopplerPathPoint(EffectParamSet* S)
{
    const int l = S->values[7];
    float m = 0.0f;
    if (l < 64)
        m = float(-std::pow(2.0, (-l - 8) * 0.125) / 200.0);
    else if (l > 64)
        m = float(std::pow(2.0, (l - 136) * 0.125) / 200.0);
    const double theta = (180.0 - S->values[6]) / 180.0 * 3.14159265358979;
    const float t = float(int16_t(S->values[4] - 3200)), v = float(int16_t(S->values[5] - 3200));
    const double u = std::cos(theta), w = std::sin(theta);
    const float x0 = float(-t * u - v * w), y0 = float(t * w - v * u);
    double x = x0, y = 0.0;
    // 4., 5.
    if (m != 0.0f) {
        const double mm = double(m) * m;
        // Setting the derivative of the squared distance to zero gives the cubic x^3 + P*x + Q =
        // 0. D tells whether it has one real root or three.
        const double P = (1.0 - 2.0 * m * y0) / (2.0 * mm), Q = -double(x0) / (2.0 * mm);
        const double h = -Q / 2.0, D = Q * Q / 4.0 + P * P * P / 27.0;
        if (D >= 0) {
            x = RefineCubeRoot(h + std::sqrt(D)) - RefineCubeRoot(std::sqrt(D) - h);
        } else {
            using C = std::complex<double>;
            const C c1 = std::pow(C(h, std::sqrt(-D)), 1.0 / 3.0), c2 = std::pow(C(h, -std::sqrt(-D)), 1.0 / 3.0);
            const C omega(-0.5, 0.8660254037844386);
            const C xs[3] = {omega * c1 + omega * omega * c2, omega * omega * c1 + omega * c2, c1 + c2};
            double d[3];
            for (int k = 0; k < 3; ++k) {
                const double xr = xs[k].real();
                // Squared distance for a real root; -1 marks one whose imaginary part is too
                // large. If none remains, the function returns before writing, and the old point
                // stays.
                d[k] = std::fabs(xs[k].imag()) < 1e-10 ? (xr - x0) * (xr - x0) + (m * xr * xr - y0) * (m * xr * xr - y0)
                                                       : -1.0;
            }
            if (d[0] == -1.0 && d[1] == -1.0 && d[2] == -1.0)
                return -1;
            const double x1 = xs[0].real(), x2 = xs[1].real(), x3 = xs[2].real();
            // Distances less than 1 apart count as equal, and then the smaller x is taken.
            const double dx1 = std::fabs(d[2] - d[0]), dx2 = std::fabs(d[2] - d[1]);
            if (dx1 >= 1 && d[0] > d[2] && dx2 >= 1 && d[1] > d[2])
                x = x3;
            else if (dx1 < 1 && dx2 >= 1 && d[1] > d[2])
                x = std::min(x3, x1);
            else if (dx2 < 1 && dx1 >= 1 && d[0] > d[2])
                x = std::min(x3, x2);
            else
                x = d[0] < d[1] ? x1 : x2;
        }
        y = m * x * x;
    }
    // Turns the point back and shifts it by the origin. It is cut to an integer before 6400 is
    // added, so 0 is stored as 6400.
    S->values[26] = uint16_t(int(float(x * std::cos(theta) - y * std::sin(theta) + t)) + 6400);
    S->values[27] = uint16_t(int(float(v + x * std::sin(theta) + y * std::cos(theta))) + 6400);
    return 0;
}

int CEffectDisp::AdjustAutoDoppler(int, int i, EffectParamSet* S, int)
{
    if (S->type != 63)
        return 1;
    if (i >= 16 && i <= 21)
        ClampDopplerTimes(i, S);
    if (i == 0 || i == 4 || i == 5 || i == 6 || i == 7 || (i >= 18 && i <= 21))
        ComputeDopplerPathPoint(S);
    divergenceLink(i, 12, S);
    return 1;
}

int CEffectDisp::AdjustFieldRotation(int, int i, EffectParamSet* S, int)
{
    if (S->type != 64)
        return 1;
    static const int steps[11] = {1, 2, 3, 6, 10, 20, 30, 45, 60, 90, 120};
    if (i == 0 || i == 1) {
        const int s = steps[clampInt(S->values[1], 0, 10)];
        // Rounds to the nearest multiple of the step, wrapping at 360. With step 45, 100 becomes
        // 90 and 350 becomes 0.
        S->values[0] = s * ((uint16_t(S->values[0]) + s / 2) % 360 / s);
    }
    divergenceLink(i, 26, S);
    return 1;
}
