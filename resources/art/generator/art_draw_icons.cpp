// Icons and pictures: icon images, effect type and channel icons, tempo
// note values, tape decks and the about picture.
#include "resources/art/generator/art_drawers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "resources/art/generator/art_draw_helpers.h"
#include "resources/art/generator/art_font.h"

namespace qarn::art::paint {

namespace {

// Paints the icon images, effect and channel pictures, note values, tape decks, tape strip and
// about picture, one cell r per call. Each drawer covers its background first and then adds shapes
// and pixel-font text, reading flags and labels from the entry where it takes them. An effect
// picture runs from the frame number through fxFamily to a family, which picks the colour, the
// name and the curve that fxCurve samples. The order of these enumerators is therefore also the
// index order of the names in effectPictureFamily and the colours in drawFxIcon, and the three
// must change together.
enum FxFamily { kReverb, kDelay, kModulation, kPitch, kFilter, kDistortion, kCombined, kDynamics, kSpecial };

// The family of each effect type's picture, by type code (the frame of the
// strip), as the console's type list names them: 0-6 reverbs, 7-11 delays,
// 12-17 modulation, 18-19 pitch, 20-21 modulation, 22 filter, 23-24
// distortion and amp, 25 filter, 26-27 modulation, 28-39 combinations,
// 40 filter, 41 freeze, 42-44 reverbs, 45-48 surround modulation, 49-55
// dynamics, 56 equalizer, 57 tape, 58-60 reverbs, 61 dynamics, 62 reverb,
// 63-64 surround movers, 65 rotary, 66-67 phasers.
constexpr FxFamily kFxFamilies[] = {
    kReverb,     kReverb,     kReverb,     kReverb,     kReverb,     kReverb,     kReverb,     kDelay,      kDelay,
    kDelay,      kDelay,      kDelay,      kModulation, kModulation, kModulation, kModulation, kModulation, kModulation,
    kPitch,      kPitch,      kModulation, kModulation, kFilter,     kDistortion, kDistortion, kFilter,     kModulation,
    kModulation, kCombined,   kCombined,   kCombined,   kCombined,   kCombined,   kCombined,   kCombined,   kCombined,
    kCombined,   kCombined,   kCombined,   kCombined,   kFilter,     kSpecial,    kReverb,     kReverb,     kReverb,
    kModulation, kModulation, kModulation, kModulation, kDynamics,   kDynamics,   kDynamics,   kDynamics,   kDynamics,
    kDynamics,   kDynamics,   kFilter,     kSpecial,    kReverb,     kReverb,     kReverb,     kDynamics,   kReverb,
    kSpecial,    kSpecial,    kModulation, kModulation, kModulation};

// The bounds test keeps the index inside the table, which holds codes 0 to 67; -1 or 68 comes out
// as kSpecial, so callers need no check of their own.
FxFamily fxFamily(int code) { return code >= 0 && code < int(std::size(kFxFamilies)) ? kFxFamilies[code] : kSpecial; }

// The curve of a family's picture at x in 0..1 (0 top, 1 bottom); f varies
// it from type to type.
double fxCurve(FxFamily family, double x, int f)
{
    // Because 0 is the top, a smaller result is drawn higher. Results may leave 0..1 a little,
    // since drawFxIcon clamps them. kPitch, kFilter and kDistortion ignore f, so types of one of
    // these families share the same curve.
    switch (family) {
    case kReverb: // a decay
        return 1.0 - std::exp(-3.5 * x) * (0.6 + 0.4 * std::cos(x * (8 + f)));
    case kDelay: { // repeats, each lower than the one before
        // f picks 4, 5 or 6 repeats, each a pulse over the first 12% of its period. Code 7 gives 7
        // % 3 = 1, so five periods of 0.2: the pulse at x = 0 reaches 0.15, the one at 0.8 just
        // 0.77, against a floor of 0.9.
        const double period = 1.0 / (4 + f % 3);
        const double phase = std::fmod(x, period) / period;
        return phase < 0.12 ? 0.9 - 0.75 * std::exp(-2.2 * x) : 0.9;
    }
    case kModulation: // a sweep
        return 0.5 + 0.4 * std::sin(x * 2 * M_PI * (1 + f % 4));
    case kPitch: // steps
        // Four levels climb from 0.85 through 0.62 and 0.38 to 0.15. At exactly x = 1 the floor
        // gives 4 and the result is about -0.08, which the caller's clamp turns into 0.
        return 0.85 - 0.7 * std::floor(x * 4) / 3.0;
    case kFilter: // a pass band with a resonance before the slope
        // The bell term is strongest at x = 0.5, where it lifts the line from 0.35 to 0.1. From
        // 0.55 on the line falls steadily to about 0.94 at the right edge.
        return x < 0.55 ? 0.35 - 0.25 * std::exp(-std::pow((x - 0.5) * 12, 2)) : 0.35 + (x - 0.55) * 1.3;
    case kDistortion: // a clipped wave
        return 0.5 - 0.35 * std::clamp(2.2 * std::sin(x * 2 * M_PI * 2), -1.0, 1.0);
    case kCombined: // a decay carrying a sweep
        // The factor 1 - x shrinks the swing to nothing at the right edge; f sets 3 to 9 half
        // waves, so code 28 draws 3.
        return 0.5 + 0.35 * std::sin(x * M_PI * (f % 7 + 3)) * (1 - x);
    case kDynamics: // a transfer line with its knee
        // Both halves meet at 0.5, so the line has no jump at the knee. Code 49 gives 49 % 6 = 1
        // and a slope of 0.3 after it, ending at 0.35.
        return x < 0.5 ? 1.0 - x : 0.5 - (x - 0.5) * (0.2 + 0.1 * (f % 6));
    case kSpecial:
        break;
    }
    // A square wave for kSpecial, in 3 to 8 equal parts that start low at 0.8. Code 41 gives 41 %
    // 6 = 5 and so 8 parts.
    return (int(x * (3 + f % 6)) % 2) ? 0.2 : 0.8;
}

} // namespace

// Gives the family's name for an effect type code, the same text that drawFxIcon prints on wide
// pictures. A code outside the table yields SPECIAL.
QString effectPictureFamily(int code)
{
    static const char* const names[] = {"REVERB",     "DELAY",    "MODULATION", "PITCH",  "FILTER",
                                        "DISTORTION", "COMBINED", "DYNAMICS",   "SPECIAL"};
    return QString::fromLatin1(names[fxFamily(code)]);
}

// The flags are tried in a fixed order and the first match ends the drawing: blank, then round,
// then a named icon, and last the plain label. An entry with both round and an icon thus shows its
// label on a knob and no glyph.
void drawIconKind(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    const bool lit = e.hasFlag(QStringLiteral("lit"));
    const bool dim = e.hasFlag(QStringLiteral("dim"));
    const bool pressed = e.hasFlag(QStringLiteral("pressed"));
    const QColor acc = accentOf(e, QStringLiteral("green"));
    p.fillRect(r, kPanel);
    if (e.hasFlag(QStringLiteral("blank")))
        return;
    const QString icon = e.flag(QStringLiteral("icon"));
    // dim wins over lit here. The colour serves the glyph and the unlit label; the round button
    // and the lit label choose their own.
    QColor col = dim ? QColor(70, 70, 76) : (lit ? acc : kTextDim);
    if (e.hasFlag(QStringLiteral("round"))) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        // The gradient's centre lies 15% up and to the left of the middle, which makes the button
        // look lit from that side. lit also takes precedence over pressed when the base colour is
        // chosen.
        QRadialGradient g(QRectF(r).center() - QPointF(r.width() * 0.15, r.height() * 0.15), r.width() * 0.7);
        const QColor base = lit ? acc : (pressed ? QColor(110, 112, 124) : QColor(70, 72, 84));
        g.setColorAt(0, base.lighter(140));
        g.setColorAt(1, base.darker(150));
        p.setBrush(g);
        p.setPen(QPen(QColor(12, 12, 14), 1));
        // The inset of 1.5 leaves room for the outline, which straddles the ellipse's edge by half
        // a pixel on each side.
        p.drawEllipse(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5));
        // Restoring before the label turns antialiasing off again for the pixel text and drops the
        // gradient brush, which later shapes would otherwise be filled with.
        p.restore();
        drawLabel(p, r, e.labelAt(0), lit ? kInk : kText);
        return;
    }
    if (!icon.isEmpty()) {
        drawIcon(p, r, icon, col);
        return;
    }
    if (lit && !e.labelAt(0).isEmpty()) {
        p.fillRect(r.adjusted(1, 1, -1, -1), mix(acc, kPanel, 0.3));
        drawLabel(p, r, e.labelAt(0), kInk);
    } else {
        drawLabel(p, r, e.labelAt(0), col);
    }
}

// Effect type pictures: a family shape and the type's number and name.
void drawFxIcon(QPainter& p, const ArtEntry&, int f, int, const QRect& r)
{
    p.fillRect(r, kInk);
    p.setPen(kLine);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // so the right and bottom edges are pulled in to keep the frame inside r. The other frames
    // here do the same.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const FxFamily family = fxFamily(f);
    static const QColor famCol[] = {QColor(102, 204, 255), QColor(96, 226, 80),   QColor(255, 176, 24),
                                    QColor(255, 120, 200), QColor(120, 230, 220), QColor(255, 72, 60),
                                    QColor(230, 230, 120), QColor(255, 140, 60),  QColor(178, 112, 255)};
    const QColor c = famCol[family];
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c, r.height() > 40 ? 1.6 : 1.0));
    // The larger top margin keeps the curve below the row that holds the number and the name;
    // pictures up to 40 pixels high get a smaller one and a thinner line.
    const QRectF g = QRectF(r).adjusted(4, r.height() > 40 ? 14 : 10, -4, -4);
    QPainterPath path;
    // 80 steps give 81 points, so that x reaches both 0 and 1 exactly. Steps and pulses come out
    // as steep slopes between neighbouring points.
    const int steps = 80;
    for (int i = 0; i <= steps; ++i) {
        const double x = double(i) / steps;
        const double y = fxCurve(family, x, f);
        const QPointF pt(g.left() + x * g.width(), g.top() + std::clamp(y, 0.0, 1.0) * g.height());
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    p.drawPath(path);
    p.restore();
    // Codes count from 0 but the printed number counts from 1: code 7 shows 8.
    PixelFont::draw(p, r.left() + 3, r.top() + 2, QString::number(f + 1), kText);
    // The name starts 20 pixels in, after the number, and the width less 24 leaves 4 pixels free
    // on the right.
    if (r.width() >= 90)
        PixelFont::draw(p, r.left() + 20, r.top() + 2, fitText(effectPictureFamily(f), r.width() - 24), c);
}

// The 80 channel icons: a pictogram a category in five colour families. The
// window writes the channel's label and name over the left part of the icon
// from its fourth row down, so the pictogram sits in the right-hand column and
// the category's name in the top strip.
void drawChannelIcon(QPainter& p, const ArtEntry&, int, int cat, const QRect& r)
{
    static const char* const names[] = {"MIC",  "VOCAL", "KICK",  "SNARE",   "TOM", "CYMBAL", "BASS", "GUITAR",
                                        "KEYS", "SYNTH", "BRASS", "STRINGS", "DI",  "PLAYER", "FX",   "SPEAKER"};
    static const QColor fam[] = {QColor(102, 204, 255), QColor(96, 226, 80), QColor(255, 176, 24), QColor(255, 72, 60),
                                 QColor(178, 112, 255)};
    // 16 pictograms times 5 colours make the 80 categories. Category 37 gives shape 5, the CYMBAL,
    // and family 2, the amber one. The names above follow the case numbers below, so a new shape
    // needs both and a new divisor here.
    const int shape = cat % 16, family = (cat / 16) % 5;
    const QColor c = fam[family];
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(40, 42, 56));
    g.setColorAt(1, QColor(18, 19, 26));
    p.fillRect(r, g);
    p.setPen(kLine);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(c, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Translating before scaling keeps 78 and 31 in icon pixels; the other way round they would
    // shrink by 0.6 too. The shapes below are drawn around the origin, and the pen of 2.0 comes
    // out 1.2 wide.
    p.translate(r.left() + 78.0, r.top() + 31.0);
    p.scale(0.6, 0.6);
    const QPointF m(0.0, 0.0);
    switch (shape) {
    case 0:
        p.drawEllipse(m + QPointF(0, -6), 6, 6);
        p.drawLine(m + QPointF(0, 0), m + QPointF(0, 14));
        break;
    case 1:
        p.drawEllipse(m + QPointF(0, -6), 7, 7);
        // Qt takes arc angles in sixteenths of a degree, counted anticlockwise from the right, so
        // this is the upper half of the ellipse.
        p.drawArc(QRectF(m.x() - 11, m.y() - 2, 22, 18), 0, 180 * 16);
        break;
    case 2:
        p.drawEllipse(m, 13, 13);
        p.drawEllipse(m, 5, 5);
        break;
    case 3:
        p.drawRect(QRectF(m.x() - 12, m.y() - 6, 24, 12));
        p.drawLine(m + QPointF(-9, -12), m + QPointF(-2, -6));
        break;
    case 4:
        p.drawEllipse(QRectF(m.x() - 12, m.y() - 7, 24, 10));
        p.drawLine(m + QPointF(-12, -2), m + QPointF(-12, 10));
        p.drawLine(m + QPointF(12, -2), m + QPointF(12, 10));
        break;
    case 5:
        p.drawLine(m + QPointF(-14, -4), m + QPointF(14, -8));
        p.drawLine(m + QPointF(0, -6), m + QPointF(0, 14));
        break;
    case 6:
        p.drawLine(m + QPointF(-14, 10), m + QPointF(10, -12));
        p.drawEllipse(m + QPointF(-10, 8), 5, 4);
        break;
    case 7:
        p.drawLine(m + QPointF(-12, 12), m + QPointF(12, -12));
        p.drawEllipse(m + QPointF(-8, 8), 7, 5);
        break;
    case 8:
        p.drawRect(QRectF(m.x() - 15, m.y() - 7, 30, 14));
        for (int i = -10; i <= 10; i += 5)
            p.drawLine(m + QPointF(i, -7), m + QPointF(i, 3));
        break;
    case 9: {
        QPainterPath s;
        s.moveTo(m + QPointF(-14, 0));
        // Each pass adds one peak and one trough 7 units further on; the last trough lands at x =
        // 14, mirroring the start at -14.
        for (int i = 0; i < 4; ++i) {
            s.lineTo(m + QPointF(-10 + i * 7, -8));
            s.lineTo(m + QPointF(-7 + i * 7, 8));
        }
        p.drawPath(s);
        break;
    }
    case 10:
        p.drawLine(m + QPointF(-14, 0), m + QPointF(6, 0));
        {
            QPolygonF b;
            b << m + QPointF(6, 0) << m + QPointF(14, -8) << m + QPointF(14, 8);
            p.drawPolygon(b);
        }
        break;
    case 11:
        p.drawEllipse(QRectF(m.x() - 7, m.y() - 12, 14, 24));
        p.drawLine(m + QPointF(0, -16), m + QPointF(0, 16));
        break;
    case 12:
        p.drawRect(QRectF(m.x() - 10, m.y() - 8, 20, 16));
        p.drawLine(m + QPointF(-14, 0), m + QPointF(-10, 0));
        p.drawLine(m + QPointF(10, 0), m + QPointF(14, 0));
        break;
    case 13:
        p.drawEllipse(m, 12, 12);
        p.drawEllipse(m, 2, 2);
        break;
    case 14:
        // Three arcs of 8, 18 and 28 units share the centre m, and each spans the quarter from -45
        // to 45 degrees that opens to the right.
        for (int i = 0; i < 3; ++i)
            p.drawArc(QRectF(m.x() - 4 - i * 5, m.y() - 4 - i * 5, 8 + i * 10, 8 + i * 10), -45 * 16, 90 * 16);
        break;
    default:
        p.drawRect(QRectF(m.x() - 11, m.y() - 14, 22, 28));
        p.drawEllipse(m + QPointF(0, 5), 6, 6);
        p.drawEllipse(m + QPointF(0, -8), 3, 3);
        break;
    }
    // The offset and scale must be gone before the name is drawn, as its position is given in the
    // coordinates of r.
    p.restore();
    PixelFont::draw(p, r.left() + 5, r.top() + 4, QString::fromLatin1(names[shape]), c);
}

// Effect tempo note values.
void drawNote(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    p.fillRect(r, kInk);
    const QColor c = accentOf(e, QStringLiteral("white"));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c, 1));
    p.setBrush(c);
    // The head spans x 2 to 6 and the stem stands at 5.5, so it rises from the head's right side.
    // The label starts at 10 to stay clear of both.
    p.drawEllipse(QRectF(r.left() + 2, r.bottom() - 3.5, 4, 3));
    p.drawLine(QPointF(r.left() + 5.5, r.bottom() - 2), QPointF(r.left() + 5.5, r.top() + 0.5));
    p.restore();
    PixelFont::draw(p, r.left() + 10, r.top() + 1, fitText(e.labelAt(0), r.width() - 10), c);
}

// Tape-deck pictures: two reels and the deck's name, a frame a deck type.
void drawDeck(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    const bool rec = e.hasFlag(QStringLiteral("rec"));
    static const QColor tints[] = {QColor(255, 72, 60), QColor(255, 176, 24), QColor(96, 226, 80),
                                   QColor(102, 204, 255)};
    // The plate takes a slight tint from a cycle of four colours, so frame 5 has the tint of frame
    // 1.
    const QColor plate = mix(QColor(62, 60, 56), tints[f % 4], 0.16);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, plate.lighter(120));
    g.setColorAt(1, plate.darker(170));
    p.fillRect(r, g);
    p.setPen(QColor(20, 20, 20));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The left flag gives two reels, at a quarter and three quarters of the width; without it a
    // single reel sits in the middle. Their height is fixed at 80 pixels below the top, whatever
    // the size of r.
    const int reels = e.hasFlag(QStringLiteral("left")) ? 2 : 1;
    for (int i = 0; i < reels; ++i) {
        const QPointF c(r.left() + r.width() * (reels == 2 ? (i == 0 ? 0.25 : 0.75) : 0.5), r.top() + 80);
        p.setPen(QPen(QColor(20, 20, 20), 1.5));
        p.setBrush(QColor(150, 150, 156));
        p.drawEllipse(c, 34, 34);
        p.setBrush(QColor(40, 40, 44));
        p.drawEllipse(c, 10, 10);
        for (int k = 0; k < 3; ++k) {
            // The three holes stand 120 degrees apart and turn 15 degrees per frame: frame 2 has
            // them at 120, 240 and 360. From frame 8 on the positions repeat.
            const double a = qDegreesToRadians(90.0 + 120.0 * k + 15.0 * f);
            p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * 22, 6, 6);
        }
    }
    p.restore();
    // The label index is the frame, so the entry's labels must be in frame order.
    const QString name = e.labelAt(f);
    PixelFont::draw(p, r.left() + 8, r.bottom() - 16, name, rec ? QColor(255, 72, 60) : QColor(232, 220, 186));
    if (rec)
        PixelFont::draw(p, r.right() - 24, r.bottom() - 16, QStringLiteral("REC"), QColor(255, 72, 60));
}

void drawTape(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    // The tape runs from left to right across the strip, one notch pitch per
    // loop; a new tape is brighter than an old one.
    const bool fresh = e.hasFlag(QStringLiteral("new"));
    p.fillRect(r, QColor(24, 22, 20));
    // Trimming a quarter of the height at the top and bottom leaves the tape as a band in the
    // middle, with dark background on either side.
    const QRect tape = r.adjusted(0, r.height() / 4, 0, -r.height() / 4);
    p.fillRect(tape, fresh ? QColor(120, 84, 52) : QColor(76, 56, 40));
    p.setPen(QColor(12, 10, 8));
    p.drawLine(tape.topLeft(), tape.topRight());
    p.drawLine(tape.bottomLeft(), tape.bottomRight());
    // This local name hides the enumerator kPitch of FxFamily inside this function; here it is the
    // distance between notches in pixels.
    constexpr int kPitch = 32;
    // Multiplying before dividing keeps the fraction: frame 3 of 8 shifts by 96 / 8 = 12. A frame
    // after the last would shift by a full 32, which looks like frame 0, so the loop closes
    // without a jump.
    const int shift = e.frames > 0 ? f * kPitch / e.frames : 0;
    const QColor mark = fresh ? QColor(210, 170, 120) : QColor(150, 120, 90);
    // Starting one pitch left of the edge lets a notch slide in from outside as the shift grows,
    // instead of leaving a gap there.
    for (int x = r.left() - kPitch + shift; x < r.right(); x += kPitch)
        p.fillRect(QRect(x, tape.top() + 3, kPitch / 4, tape.height() - 6), mark);
    PixelFont::draw(p, r.left() + 6, r.top() + 1, e.labelAt(0), QColor(232, 220, 186));
}

void drawAbout(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(20, 26, 44));
    g.setColorAt(1, QColor(6, 8, 14));
    p.fillRect(r, g);
    p.setPen(QColor(40, 60, 96));
    // 24 parallel lines, each 6 pixels below the last and rising 20 pixels from left to right.
    // They run to both edges, which is why the frame is drawn last.
    for (int i = 0; i < 24; ++i)
        p.drawLine(r.left(), r.top() + 60 + i * 6, r.right(), r.top() + 40 + i * 6);
    PixelFont::draw(p, r.left() + 30, r.top() + 40, e.labelAt(0), QColor(102, 204, 255), 4);
    PixelFont::draw(p, r.left() + 32, r.top() + 90, QStringLiteral("REMOTE EDITOR FOR THE QARN CONSOLES"), kText, 2);
    PixelFont::draw(p, r.left() + 32, r.top() + 112, QStringLiteral("32CH / 48CH / 48ES"), kTextDim, 2);
    p.setPen(kLine);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace qarn::art::paint
