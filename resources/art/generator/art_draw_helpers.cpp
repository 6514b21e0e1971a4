/*
 * Gives the drawing functions their common colours, labels, edges and icons, and turns the text
 * flags of an art entry into rectangles, numbers and printed captions. Colours start from a named
 * accent, which may then be tinted for its image set. Labels pass through a chain of fallbacks,
 * from the normal font to the small one to plain tick marks, as the space shrinks. Nothing is kept
 * between calls except constant tables. The icon and panel functions restore the painter, but the
 * bevel and the tick marks leave their pen set, so callers must set their own afterwards.
 */
#include "resources/art/generator/art_draw_helpers.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "resources/art/generator/art_font.h"

namespace qarn::art::paint {

namespace {

// An unknown name gives the same green as "green", so a misspelt accent still draws and raises no
// error.
QColor accentColour(const QString& name)
{
    static const QHash<QString, QColor> colours = {
        {QStringLiteral("green"), QColor(96, 226, 80)},    {QStringLiteral("red"), QColor(255, 72, 60)},
        {QStringLiteral("amber"), QColor(255, 176, 24)},   {QStringLiteral("yellow"), QColor(255, 226, 64)},
        {QStringLiteral("sky"), QColor(102, 204, 255)},    {QStringLiteral("blue"), QColor(72, 124, 255)},
        {QStringLiteral("reddish"), QColor(238, 96, 104)}, {QStringLiteral("purple"), QColor(178, 112, 255)},
        {QStringLiteral("orange"), QColor(255, 153, 0)},   {QStringLiteral("white"), QColor(236, 236, 236)},
        {QStringLiteral("gray"), QColor(128, 128, 132)},   {QStringLiteral("cream"), QColor(232, 220, 186)},
    };
    return colours.value(name, QColor(96, 226, 80));
}

int fontScaleFor(int w, int h, const QString& text)
{
    // Double size needs 26 pixels of height and 8 pixels to spare beside the text.
    if (h >= 26 && PixelFont::textWidth(text, 2) <= w - 8)
        return 2;
    return 1;
}

void drawMiniAligned(QPainter& p, const QRect& r, const QString& text, const QColor& c, Qt::Alignment a)
{
    const QString t = [&] {
        QString x = text;
        // The loop also stops at an empty text, so a very narrow box draws nothing.
        while (!x.isEmpty() && PixelFont::miniTextWidth(x) > r.width())
            x.chop(1);
        return x;
    }();
    const int w = PixelFont::miniTextWidth(t);
    // Centred is the default, and the left or right flag replaces it. Vertically only the top flag
    // counts; any other alignment is centred.
    int x = r.x() + (r.width() - w) / 2;
    if (a & Qt::AlignLeft)
        x = r.x();
    else if (a & Qt::AlignRight)
        x = r.x() + r.width() - w;
    // The added 1 puts an odd spare pixel above the text: of 3 spare pixels, 2 go above and 1
    // below.
    int y = r.y() + (r.height() - PixelFont::kMiniHeight + 1) / 2;
    if (a & Qt::AlignTop)
        y = r.y();
    PixelFont::drawMini(p, x, y, t, c);
}

} // namespace

QColor accentOf(const ArtEntry& e, const QString& fallback)
{
    // The entry's own "accent" wins over the fallback, and both are names looked up in the same
    // table.
    return accentColour(e.flag(QStringLiteral("accent"), fallback));
}

// t = 0 gives a and t = 1 gives b, alpha included. A red of 100 mixed with 200 at 0.25 becomes
// 125.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// The colour of the k-th image set side by side (deck types, ...).
QColor categoryColour(int k)
{
    static const QColor tints[] = {QColor(255, 72, 60),   QColor(255, 176, 24),  QColor(96, 226, 80),
                                   QColor(102, 204, 255), QColor(178, 112, 255), QColor(238, 96, 104),
                                   QColor(255, 226, 64)};
    // Colours repeat after seven sets, so set 8 looks like set 1. The 7 must match the length of
    // the table, and k must not be negative.
    return tints[k % 7];
}

// A base colour tinted by the k-th of n image sets.
QColor categoryTint(const QColor& base, int k, int n)
{
    // A single set needs no telling apart and keeps its exact colour.
    if (n <= 1)
        return base;
    return mix(base, categoryColour(k), 0.55);
}

// The weights add up to 1, so the result lies between 0 for black and 1 for white; drawButton
// compares it with 0.5 to choose its text colour.
double luminance(const QColor& c) { return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF(); }

// Text that fits: drops characters from the end until it fits the width.
QString fitText(const QString& text, int width, int scale)
{
    QString t = text;
    // The result can be empty if not even one character fits.
    while (!t.isEmpty() && PixelFont::textWidth(t, scale) > width)
        t.chop(1);
    return t;
}

void drawLabel(QPainter& p, const QRect& r, const QString& text, const QColor& c, Qt::Alignment a, int scale)
{
    if (text.isEmpty() || r.width() < 3)
        return;
    if (r.height() < PixelFont::kMiniHeight) {
        // Too low for any font: a row of tick marks stands for the text.
        p.setPen(c);
        const int n = int(text.size());
        // The ticks are spread over the width with a gap at both ends: 4 characters in 20 pixels
        // stand at 4, 8, 12 and 16. A space draws no tick but keeps its place, so word gaps stay
        // visible.
        const int step = std::max(2, r.width() / std::max(1, n + 1));
        for (int i = 0; i < n; ++i) {
            if (text.at(i).isSpace())
                continue;
            const int x = r.x() + step * (i + 1);
            p.drawLine(x, r.y(), x, r.bottom());
        }
        return;
    }
    // A scale of 0 or less asks for the size to be chosen from the box.
    if (scale <= 0)
        scale = fontScaleFor(r.width(), r.height(), text);
    const bool fits = PixelFont::textWidth(text, scale) <= r.width() && r.height() >= PixelFont::kGlyphHeight;
    // The small font is taken if the box is too low for the normal one, or if it can show the
    // whole text where the normal one can't. If the text is too wide for both, the normal font is
    // used and the text is cut.
    if (!fits && (r.height() < PixelFont::kGlyphHeight || PixelFont::miniTextWidth(text) <= r.width())) {
        drawMiniAligned(p, r, text, c, a);
        return;
    }
    PixelFont::drawCentred(p, r, fitText(text, r.width(), scale), c, scale, a);
}

void bevel(QPainter& p, const QRect& r, const QColor& light, const QColor& dark)
{
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // The dark edges are drawn second and so own the two corners shared with the light ones. Lines
    // include their end points, so r must be the exact outer rectangle, without the extra pixel
    // that drawRect adds.
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void panelBox(QPainter& p, const QRect& r, const QColor& fill, bool rounded)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, rounded);
    p.setPen(kLine);
    p.setBrush(fill);
    // The half-pixel inset puts the one-pixel outline on whole pixels when smoothing is on. Boxes
    // of 8 pixels or less get square corners, as the curves would take up most of them.
    if (rounded && r.width() > 8 && r.height() > 8)
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    else
        p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

// Reads "x,y,w,h,label|..." into sections in the order given.
QVector<Section> sectionsOf(const QString& spec)
{
    QVector<Section> out;
    for (const QString& s : spec.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList f = s.split(QLatin1Char(','));
        // A record without all four numbers is skipped, while a number that can't be read becomes
        // 0.
        if (f.size() < 4)
            continue;
        Section sec;
        sec.rect = QRect(f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt());
        // The rest is joined again so that a label may contain commas: "0,0,80,20,A,B" has the
        // label "A,B". A "|" always ends the record.
        sec.label = f.size() > 4 ? f.mid(4).join(QLatin1Char(',')) : QString();
        out.push_back(sec);
    }
    return out;
}

// "x,y,TEXT|..." lists of printed labels.
void printedTexts(QPainter& p, const ArtEntry& e, const QColor& c)
{
    for (const QString& s : e.flag(QStringLiteral("texts")).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList f = s.split(QLatin1Char(','));
        if (f.size() < 3)
            continue;
        // As in sectionsOf, the text keeps its own commas.
        const QString text = f.mid(2).join(QLatin1Char(','));
        // A leading "~" asks for the small font.
        if (text.startsWith(QLatin1Char('~')))
            PixelFont::drawMini(p, f[0].toInt(), f[1].toInt(), text.mid(1), c);
        else
            PixelFont::draw(p, f[0].toInt(), f[1].toInt(), text, c);
    }
}

QVector<int> intList(const QString& spec)
{
    QVector<int> out;
    // Empty items are skipped and unreadable ones become 0, so "14,,x" gives 14 and 0. A skipped
    // item moves later ones forward; callers that need a fixed count must check the size.
    for (const QString& s : spec.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.push_back(s.toInt());
    return out;
}

// Offsets of n cells at cyclic pitches (cursor strips, grid rows).
QVector<int> cellOffsets(int n, const QVector<int>& pitches)
{
    QVector<int> out;
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        out.push_back(sum);
        // The sum is advanced after it is stored, so the first cell is at 0. Five cells with
        // pitches 10 and 20 give 0, 10, 30, 40 and 60; without pitches each step is 14.
        sum += pitches.isEmpty() ? 14 : pitches.at(i % pitches.size());
    }
    return out;
}

QString outputCaption(int i)
{
    // Output buses in the console's order: 16 mixes, 8 matrices, stereo L/R and mono.
    if (i < 16)
        return QString::number(i + 1);
    // Matrices count from 1 again: i = 16 gives M1 and i = 23 gives M8.
    if (i < 24)
        return QStringLiteral("M%1").arg(i - 15);
    static const char* const st[] = {"L", "R", "C", "ML", "MR", "MC"};
    return QString::fromLatin1(st[std::min(i - 24, 5)]);
}

QPoint meterCellOrigin(bool outputs, int i, QPoint origin, int rowPitch)
{
    // Cells 25 pixels apart with 11 more after every eighth, counted from
    // the first cell as the windows' layouts count them. The input window's
    // 48 channels fill a row of 32 and one of 16, followed by the 8 stereo
    // input cells under the first row's last eight; the output window's 16
    // mixes and 8 matrices fill two rows, and its stereo/mono, monitor and
    // cue cells stand in a group of their own from x 531 on the first row.
    static const int kOutputGroup[] = {0, 25, 75, 160, 185, 210, 300, 325};
    // From here on cells count from 1, so the limits 16, 24, 32 and 48 are the last cells of their
    // groups.
    const int index = i + 1;
    if (outputs) {
        // This group ignores origin.x and takes only the row from the origin. Indices past the
        // last cell land on it.
        if (index > 24)
            return QPoint(531 + kOutputGroup[std::min(index - 25, 7)], origin.y());
        // Cell 21 has k = 4 on the second row, 100 pixels from the origin; a ninth cell has k = 8
        // and lies at 200 + 11 = 211.
        const int k = index <= 16 ? index - 1 : index - 17;
        return QPoint(origin.x() + 25 * k + 11 * (k / 8), origin.y() + (index > 16 ? rowPitch : 0));
    }
    const int y = origin.y() + (index > 32 ? rowPitch : 0);
    // The constant lines these cells up with the row above: cell 49 gives 1225 - 592 = 633, the
    // same as channel 25 with 600 + 33.
    if (index > 48)
        return QPoint(origin.x() + 25 * index - 592, y);
    const int k = index <= 32 ? index - 1 : index - 33;
    return QPoint(origin.x() + 25 * k + 11 * (k / 8), y);
}

QString meterCellCaption(bool outputs, int i)
{
    // Stereo inputs go in pairs: i = 48 is 1L, 49 is 1R and 55 is 4R.
    if (!outputs)
        return i < 48 ? QString::number(i + 1)
                      : QStringLiteral("%1%2").arg((i - 48) / 2 + 1).arg(i % 2 ? QLatin1Char('R') : QLatin1Char('L'));
    // The output window's cells: stereo L/R, mono, monitor L/R/C, cue L/R.
    static const char* const group[] = {"L", "R", "C", "ML", "MR", "MC", "CL", "CR"};
    // The last group has its own table because it includes the cue cells, which outputCaption does
    // not name.
    return i < 24 ? outputCaption(i) : QString::fromLatin1(group[std::min(i - 24, 7)]);
}

// ------------------------------------------------------------------ icons
void drawIcon(QPainter& p, const QRect& r, const QString& icon, const QColor& c)
{
    // Pen, brush and smoothing are changed below and restored at the end. A name that matches no
    // branch draws nothing.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF m = QRectF(r).center();
    // Most shapes scale with the smaller side, so they keep their proportions in a wide or tall
    // box.
    const double s = std::min(r.width(), r.height());
    QPen pen(c, std::max(1.0, s / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(c);
    auto tri = [&](QPointF a, QPointF b, QPointF d) {
        QPolygonF poly;
        poly << a << b << d;
        p.drawPolygon(poly);
    };
    const double k = s * 0.28;
    if (icon == QLatin1String("left"))
        tri(m + QPointF(-k, 0), m + QPointF(k * 0.7, -k), m + QPointF(k * 0.7, k));
    else if (icon == QLatin1String("right"))
        tri(m + QPointF(k, 0), m + QPointF(-k * 0.7, -k), m + QPointF(-k * 0.7, k));
    else if (icon == QLatin1String("up"))
        tri(m + QPointF(0, -k), m + QPointF(-k, k * 0.7), m + QPointF(k, k * 0.7));
    else if (icon == QLatin1String("down"))
        tri(m + QPointF(0, k), m + QPointF(-k, -k * 0.7), m + QPointF(k, -k * 0.7));
    else if (icon == QLatin1String("popup")) {
        // This arrow has a fixed size and a fixed distance from the right edge, so r should be the
        // whole control and not just its icon area.
        const QPointF t(r.right() - 7, m.y());
        tri(t + QPointF(-3, -2), t + QPointF(3, -2), t + QPointF(0, 2));
    } else if (icon == QLatin1String("lock")) {
        p.setBrush(Qt::NoBrush);
        const QRectF body(m.x() - s * 0.3, m.y() - s * 0.05, s * 0.6, s * 0.4);
        // From 0 over 180 degrees is the upper half of the ellipse, the shackle; the filled body
        // is drawn below it.
        p.drawArc(QRectF(m.x() - s * 0.2, m.y() - s * 0.38, s * 0.4, s * 0.5), 0, 180 * 16);
        p.setBrush(c);
        p.drawRect(body);
    } else if (icon == QLatin1String("warning")) {
        p.setBrush(Qt::NoBrush);
        QPolygonF poly;
        poly << QPointF(m.x(), r.top() + 3) << QPointF(r.right() - 3, r.bottom() - 3)
             << QPointF(r.left() + 3, r.bottom() - 3);
        p.drawPolygon(poly);
        p.drawLine(QPointF(m.x(), m.y() - s * 0.12), QPointF(m.x(), m.y() + s * 0.14));
        p.drawPoint(QPointF(m.x(), m.y() + s * 0.28));
    } else if (icon == QLatin1String("link")) {
        p.setBrush(Qt::NoBrush);
        // The rings overlap by 0.14 of the side around the middle, which makes them look linked.
        // They need the empty brush, or the second would cover part of the first.
        p.drawEllipse(QRectF(m.x() - s * 0.38, m.y() - s * 0.18, s * 0.45, s * 0.36));
        p.drawEllipse(QRectF(m.x() - s * 0.07, m.y() - s * 0.18, s * 0.45, s * 0.36));
    } else if (icon == QLatin1String("list")) {
        for (int i = -1; i <= 1; ++i)
            p.drawLine(QPointF(m.x() - s * 0.25, m.y() + i * s * 0.22),
                       QPointF(m.x() + s * 0.25, m.y() + i * s * 0.22));
    } else if (icon == QLatin1String("hpf") || icon == QLatin1String("lpf") || icon == QLatin1String("shelf_h") ||
               icon == QLatin1String("shelf_l")) {
        // The filter curves use a thin pen at any size, so that their bends stay readable in a
        // small button.
        pen.setWidthF(1.0);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        // The insets keep the stroke off the border. Since t is the top, a curve ending at t
        // rises: the high-pass climbs from b to t, and the low-pass falls from t to b.
        const double l = r.left() + 2, rr = r.right() - 1.5, t = r.top() + 3, b = r.bottom() - 2.5, mid = m.y();
        if (icon == QLatin1String("hpf")) {
            path.moveTo(l, b);
            path.cubicTo(m.x() - 1, b, m.x() - 1, t, m.x() + 1, t);
            path.lineTo(rr, t);
        } else if (icon == QLatin1String("lpf")) {
            path.moveTo(l, t);
            path.lineTo(m.x() - 1, t);
            path.cubicTo(m.x() + 1, t, m.x() + 1, b, rr, b);
        } else if (icon == QLatin1String("shelf_h")) {
            // The shelves run between the top and a level just below the middle, which sets them
            // apart from the pass filters that reach the bottom.
            path.moveTo(l, mid + 1.5);
            path.cubicTo(m.x(), mid + 1.5, m.x(), t, rr, t);
        } else {
            path.moveTo(l, t);
            path.cubicTo(m.x(), t, m.x(), mid + 1.5, rr, mid + 1.5);
        }
        p.drawPath(path);
    } else if (icon == QLatin1String("dot")) {
        // Without an outline the dot keeps its exact radius of 0.22 of the side.
        p.setPen(Qt::NoPen);
        p.drawEllipse(m, s * 0.22, s * 0.22);
    }
    p.restore();
}

} // namespace qarn::art::paint
