// Meters: segment strips lit, dark and stepped, needle meters and group
// assignment cells.
#include "resources/art/generator/art_drawers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

#include <algorithm>

#include "resources/art/generator/art_draw_helpers.h"
#include "resources/art/generator/art_font.h"

namespace qarn::art::paint {

namespace {

// Paints level displays into a cell r: segment strips, needle meters and columns of numbered
// cells. The strip drawers fill the background and hand over to meterSegments, which walks the
// long axis and asks this function for a colour by relative position, unless the caller passes a
// valid fixed one. Positions up to 0.72 are green, up to 0.9 yellow and above that red; with 10
// segments the indices 0 to 6, 7 to 8 and 9. drawMeterSteps turns a frame number into a lit length
// in pixels, while drawVu turns it into a needle angle.
QColor segmentColour(double pos)
{
    if (pos > 0.9)
        return QColor(255, 60, 48);
    if (pos > 0.72)
        return QColor(255, 214, 40);
    return QColor(80, 230, 70);
}

// Segments along the meter's long axis. litLength (pixels from the start,
// -1 for all) limits the lit part; a segment it cuts is lit in part.
void meterSegments(QPainter& p, const QRect& r, bool lit, const QColor& fixed, bool fromTop, int litLength = -1,
                   double darkMix = 0.82)
{
    const bool vertical = r.height() >= r.width();
    const int len = vertical ? r.height() : r.width();
    // Short strips get thinner segments, and below 12 pixels no gaps, so that some steps remain
    // visible.
    const int seg = len >= 40 ? 3 : 2;
    const int gap = len >= 12 ? 1 : 0;
    const int pitch = seg + gap;
    // The last segment needs no gap after it, hence len + gap: 40 pixels at pitch 4 give 41 / 4 =
    // 10 segments over 39 pixels. At least one is drawn even in a tiny strip.
    const int count = std::max(1, (len + gap) / pitch);
    // Maps an offset a and a length n along the axis to a rectangle. Upright strips grow from the
    // bottom and level ones from the left; fromTop swaps this to the top or the right. The + 1 is
    // there because bottom() and right() name the last pixel inside.
    auto place = [&](int a, int n) {
        if (vertical)
            return fromTop ? QRect(r.left(), r.top() + a, r.width(), n)
                           : QRect(r.left(), r.bottom() - a - n + 1, r.width(), n);
        return fromTop ? QRect(r.right() - a - n + 1, r.top(), n, r.height())
                       : QRect(r.left() + a, r.top(), n, r.height());
    };
    for (int i = 0; i < count; ++i) {
        const double pos = double(i) / std::max(1, count - 1);
        // An invalid QColor is the callers' way to ask for the colours by position.
        const QColor col = fixed.isValid() ? fixed : segmentColour(pos);
        const QColor dark = mix(col, kInk, darkMix);
        const int a = i * pitch;
        // The dark segment goes down first even when lit, so the rest of a partly lit one still
        // shows.
        p.fillRect(place(a, seg).intersected(r), dark);
        if (!lit)
            continue;
        // Gaps count towards the length: with pitch 4 and litLength 10, two segments are full, the
        // third gets 10 - 8 = 2 pixels and the fourth none.
        const int litPart = litLength < 0 ? seg : std::clamp(litLength - a, 0, seg);
        if (litPart > 0)
            p.fillRect(place(a, litPart).intersected(r), col);
    }
}

} // namespace

void drawMeterOn(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    p.fillRect(r, kInk);
    // Cells this low are filled solid, whatever their width, as they leave no room for segments.
    if (r.height() <= 5) {
        p.fillRect(r, accentOf(e, QStringLiteral("green")));
        return;
    }
    meterSegments(p, r, true, e.hasFlag(QStringLiteral("accent")) ? accentOf(e) : QColor(), false);
}

void drawMeterGr(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    p.fillRect(r, kInk);
    // One colour throughout, growing from the top, or from the right in a level strip.
    meterSegments(p, r, true, accentOf(e, QStringLiteral("orange")), true);
}

void drawMeterOff(QPainter& p, const ArtEntry&, int, int, const QRect& r)
{
    p.fillRect(r, kInk);
    // The frame depends on the size alone: width 7 or 8 gets one, width 6 does not. It takes a
    // pixel from each side of the segment area.
    const bool framed = r.width() >= 5 && r.height() >= 7 && (r.width() % 2 == 1 || r.width() == 8);
    QRect in = framed ? r.adjusted(1, 1, -1, -1) : r;
    if (framed) {
        p.setPen(kLine.darker(130));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (in.height() <= 5)
        return;
    meterSegments(p, in, false, QColor(), false);
}

// N-frame meter strips: frame k lights k of the N - 1 steps.
void drawMeterSteps(QPainter& p, const ArtEntry& e, int f, int c, const QRect& r)
{
    p.fillRect(r, kInk);
    QRect bar = r;
    if (r.height() > 6 && r.width() > 6)
        bar = r.adjusted(1, 1, -1, -1);
    const bool reverse = e.hasFlag(QStringLiteral("reverse"));
    // Image sets side by side get their own colour.
    const QColor fixed = e.categories > 1                      ? categoryColour(c)
                         : e.hasFlag(QStringLiteral("accent")) ? accentOf(e)
                                                               : QColor();
    // Text that is no number converts to 0, which the lower limit raises to one bar.
    const int bars = std::max(1, e.flag(QStringLiteral("bars"), QStringLiteral("1")).toInt());
    const bool vertical = bar.height() > bar.width();
    const int len = vertical ? bar.height() : bar.width();
    // Frame 0 lights nothing and the last frame everything: frame 5 of 11 over 40 pixels lights
    // 20. A single-frame entry is fully lit, which also avoids dividing by zero.
    const int lit = e.frames > 1 ? int(std::lround(double(f) * len / (e.frames - 1))) : len;
    for (int b = 0; b < bars; ++b) {
        QRect br = bar;
        if (bars > 1) {
            // The bars are stacked with 4 pixels between them: two in 20 pixels are 8 high, at 0
            // and 12. All show the same level.
            const int bh = (bar.height() - (bars - 1) * 4) / bars;
            br = QRect(bar.left(), bar.top() + b * (bh + 4), bar.width(), bh);
        }
        // Image sets side by side keep their colour visible even when dark.
        meterSegments(p, br, true, fixed, reverse, lit, e.categories > 1 ? 0.45 : 0.82);
    }
}

// Needle meter: the needle swings over the frames.
void drawVu(QPainter& p, const ArtEntry& e, int f, int c, const QRect& r)
{
    const bool off = e.hasFlag(QStringLiteral("off"));
    const bool reverse = e.hasFlag(QStringLiteral("reverse"));
    p.save();
    static const QColor tints[] = {QColor(255, 72, 60), QColor(255, 176, 24), QColor(96, 226, 80),
                                   QColor(102, 204, 255)};
    const int deck = e.flag(QStringLiteral("deck"), QStringLiteral("0")).toInt();
    QColor face = categoryTint(QColor(226, 212, 168), c, e.categories);
    // Decks count from 1, so deck 1 takes the first tint and deck 5 takes it again; 0 leaves the
    // face plain.
    if (deck > 0)
        face = mix(face, tints[(deck - 1) % 4], 0.12);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, off ? face.darker(260) : face);
    g.setColorAt(1, off ? face.darker(320) : face.darker(135));
    p.fillRect(r, g);
    p.setPen(QColor(20, 20, 20));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing, true);
    // The pivot lies below the cell by 35% of its height, which flattens the arc of the scale.
    const QPointF pivot(r.center().x() + 0.5, r.bottom() + r.height() * 0.35);
    const double len = r.height() * 1.05;
    const double a0 = 130.0, a1 = 50.0; // degrees, left to right
    QPen scale(off ? QColor(60, 56, 44) : QColor(40, 34, 24), 1);
    p.setPen(scale);
    const QRectF arc(pivot.x() - len * 0.8, pivot.y() - len * 0.8, len * 1.6, len * 1.6);
    p.drawArc(arc, int(a1 * 16), int((a0 - a1) * 16));
    QPen red(off ? QColor(80, 40, 30) : QColor(200, 30, 20), 2);
    p.setPen(red);
    // The red part covers 50 to 68 degrees, the right-hand end of the 80-degree scale.
    p.drawArc(arc, int(a1 * 16), int(18 * 16));
    p.setPen(scale);
    for (int i = 0; i <= 10; ++i) {
        const double a = qDegreesToRadians(a0 - (a0 - a1) * i / 10.0);
        // The sine is negated because y grows downwards on screen.
        const QPointF d(std::cos(a), -std::sin(a));
        p.drawLine(pivot + d * (len * 0.8), pivot + d * (len * (i % 5 == 0 ? 0.7 : 0.75)));
    }
    if (!e.labelAt(0).isEmpty() && r.height() >= 20)
        PixelFont::drawCentred(p, QRect(r.left(), r.top() + r.height() / 2, r.width(), 9), e.labelAt(0),
                               off ? QColor(70, 64, 50) : QColor(40, 34, 24));
    if (!off) {
        // Frame 5 of 11 gives 0.5 and an upright needle at 90 degrees. With reverse, frame 0 rests
        // at the right end.
        double t = e.frames > 1 ? double(f) / (e.frames - 1) : 0.0;
        if (reverse)
            t = 1.0 - t;
        const double a = qDegreesToRadians(a0 - (a0 - a1) * t);
        const QPointF d(std::cos(a), -std::sin(a));
        p.setPen(QPen(QColor(16, 16, 16), 1.4));
        p.drawLine(pivot + d * (len * 0.25), pivot + d * (len * 0.86));
    }
    p.restore();
}

// Column of 8 group cells (DCA or mute assignments of one channel).
void drawBits(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    p.fillRect(r, kPanel);
    const int n = std::max(1, e.flag(QStringLiteral("cells"), QStringLiteral("8")).toInt());
    const bool lit = e.hasFlag(QStringLiteral("lit"));
    const QColor acc = accentOf(e, QStringLiteral("yellow"));
    // Whole pixels only: 75 high with 8 cells gives pitch 9, and the 3 rows left over stay
    // panel-coloured at the bottom.
    const int pitch = r.height() / n;
    for (int i = 0; i < n; ++i) {
        QRect cell(r.left(), r.top() + i * pitch + 1, r.width(), pitch - 2);
        p.fillRect(cell, lit ? acc : QColor(44, 44, 52));
        // A digit is centred as 5 by 7 pixels, and the cell is 2 lower than its pitch, so 9 is the
        // smallest pitch that holds one.
        if (pitch >= 9 && r.width() >= 5)
            PixelFont::draw(p, cell.left() + (cell.width() - 5) / 2, cell.top() + (cell.height() - 7) / 2,
                            QString::number(i + 1), lit ? kInk : QColor(80, 80, 90));
    }
}

} // namespace qarn::art::paint
