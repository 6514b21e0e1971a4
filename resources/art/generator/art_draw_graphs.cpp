// Graph backgrounds (EQ, dynamics, graphic EQ, reverb) and their handles.
#include "resources/art/generator/art_drawers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "resources/art/generator/art_draw_helpers.h"
#include "resources/art/generator/art_font.h"

namespace qarn::art::paint {

namespace {

void gridFrame(QPainter& p, const QRect& r)
{
    p.fillRect(r, kGraph);
    p.setPen(kLine.darker(120));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

namespace {

// The EQ curve's axes (the widget's own): a curve of N points over a picture
// seen W x H places frequency step i of the console's 128 (16 Hz .. 23.6 kHz,
// geometric) at x = 1 + 2i x (W - 1) / 255, and a gain of g dB at
// y = H / 2 - g x (H - 1) / 50 (50 dB span the height, 0 dB at the middle row).
int eqCurveX(double freq, int seenWidth)
{
    const double step = 127.0 * std::log(freq / 16.0) / std::log(23600.0 / 16.0);
    return 1 + int(2.0 * step * double(seenWidth - 1) / 255.0);
}

int eqCurveY(double db, int seenHeight)
{
    const int h1 = seenHeight - 1;
    return (h1 + 1) / 2 - int(db * 100.0 * double(h1) / 5000.0);
}

// A label on a graph, on a cleared box so that no grid line runs through it.
void graphLabel(QPainter& p, int x, int y, const QString& text)
{
    p.fillRect(QRect(x - 1, y - 1, PixelFont::textWidth(text) + 2, PixelFont::kGlyphHeight + 2), kGraph);
    PixelFont::draw(p, x, y, text, kGridHi);
}

} // namespace

// The background of an EQ curve: a grid on the curve's own axes in the part of
// the picture that its window shows ("visible=w,h"; the whole by default),
// and with "labels" the levels +18, 0 and -18 at the left, each above its
// line, and the frequencies 100, 1K and 10K centred on theirs below the
// lowest line.
void drawGraphEq(QPainter& p, const ArtEntry& e, int, int, const QRect& whole)
{
    QRect r = whole;
    if (const QVector<int> v = intList(e.flag(QStringLiteral("visible"))); v.size() == 2)
        r = QRect(whole.topLeft(), QSize(v[0], v[1])).intersected(whole);
    p.fillRect(whole, kGraph);
    gridFrame(p, r);
    const QRect g = r.adjusted(1, 1, -2, -2);
    const bool dense = g.width() > 80;
    for (double dec : {10.0, 100.0, 1000.0, 10000.0}) {
        for (int k = 2; k <= 10; ++k) {
            const double fq = dec * k;
            if (fq < 20 || fq > 20000 || (!dense && k != 10))
                continue;
            const int x = r.left() + eqCurveX(fq, r.width());
            p.setPen(k == 10 ? kGridHi : kGrid);
            p.drawLine(x, g.top(), x, g.bottom());
        }
    }
    const QList<int> levels = g.height() > 60 ? QList<int> {-18, -12, -6, 6, 12, 18} : QList<int> {-12, 12};
    p.setPen(kGrid);
    for (int db : levels)
        p.drawLine(g.left(), r.top() + eqCurveY(db, r.height()), g.right(), r.top() + eqCurveY(db, r.height()));
    p.setPen(kGridHi.lighter(130));
    p.drawLine(g.left(), r.top() + eqCurveY(0, r.height()), g.right(), r.top() + eqCurveY(0, r.height()));
    if (!e.hasFlag(QStringLiteral("labels")))
        return;
    const int above = PixelFont::kGlyphHeight + 2;
    for (const auto& [db, text] : {std::pair {18, "+18"}, {0, "0"}, {-18, "-18"}})
        graphLabel(p, g.left() + 2, r.top() + eqCurveY(db, r.height()) - above, QString::fromLatin1(text));
    const int freqRow = r.top() + eqCurveY(-18, r.height()) + 3;
    for (const auto& [fq, text] : {std::pair {100.0, "100"}, {1000.0, "1K"}, {10000.0, "10K"}}) {
        const QString label = QString::fromLatin1(text);
        graphLabel(p, r.left() + eqCurveX(fq, r.width()) - PixelFont::textWidth(label) / 2, freqRow, label);
    }
}

// The background of the visual EQ graph: its frame, frequency and level
// scales are the graph's own; the picture holds the grid inside the graph's
// rectangle ("area=x,y,w,h"), on the graph's axes: 20 Hz .. 20 kHz on a log
// scale and the level range in eight rows, the middle one 0 dB.
void drawGraphVeq(QPainter& p, const ArtEntry& e, int, int, const QRect& whole)
{
    p.fillRect(whole, kGraph);
    const QVector<int> a = intList(e.flag(QStringLiteral("area")));
    if (a.size() != 4)
        return;
    const QRect area(whole.left() + a[0], whole.top() + a[1], a[2], a[3]);
    const int w = area.width() - 2, h = area.height() - 2; // the graph's own w and h
    const double span = std::log10(20000.0 / 20.0);
    for (double dec : {10.0, 100.0, 1000.0, 10000.0}) {
        for (int k = 1; k <= 9; ++k) {
            const double fq = dec * k;
            if (fq <= 20 || fq >= 20000)
                continue;
            const int x = area.left() + 1 + int(std::log10(fq / 20.0) / (span / w));
            p.setPen(k == 1 ? kGridHi : kGrid);
            p.drawLine(x, area.top() + 1, x, area.bottom() - 1);
        }
    }
    for (int i = 1; i < 8; ++i) {
        const int y = area.top() + 1 + int(i * double(h) / 8.0);
        p.setPen(i == 4 ? kGridHi.lighter(130) : kGrid);
        p.drawLine(area.left() + 1, y, area.right() - 1, y);
    }
}

void drawGraphDyn(QPainter& p, const ArtEntry&, int, int, const QRect& r)
{
    gridFrame(p, r);
    const QRect g = r.adjusted(1, 1, -2, -2);
    for (int i = 1; i < 6; ++i) {
        const int x = g.left() + g.width() * i / 6;
        const int y = g.top() + g.height() * i / 6;
        p.setPen(kGrid);
        p.drawLine(x, g.top(), x, g.bottom());
        p.drawLine(g.left(), y, g.right(), y);
    }
    p.setPen(kGridHi);
    p.drawLine(g.bottomLeft(), g.topRight());
}

void drawGraphGeq(QPainter& p, const ArtEntry&, int, int, const QRect& r)
{
    gridFrame(p, r);
    const QRect g = r.adjusted(1, 1, -2, -2);
    for (int i = 0; i < 31; ++i) {
        const int x = g.left() + g.width() * i / 31;
        p.fillRect(QRect(x + 1, g.top(), g.width() / 31 - 2, g.height()), QColor(16, 22, 36));
    }
    for (int i = 1; i < 4; ++i) {
        const int y = g.top() + g.height() * i / 4;
        p.setPen(i == 2 ? kGridHi.lighter(130) : kGrid);
        p.drawLine(g.left(), y, g.right(), y);
    }
}

void drawGraphRev(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    gridFrame(p, r);
    const QRect g = r.adjusted(36, 12, -12, -24);
    p.setPen(kGridHi);
    p.drawRect(g);
    // Time axis: ten divisions labelled for the zoom of this frame.
    const QString span = e.labelAt(f);
    const double seconds = span.toDouble();
    for (int i = 1; i < 10; ++i) {
        const int x = g.left() + g.width() * i / 10;
        p.setPen(kGrid);
        p.drawLine(x, g.top(), x, g.bottom());
    }
    for (int i = 0; i <= 10; i += 2) {
        const int x = g.left() + g.width() * i / 10;
        const double t = seconds * i / 10.0;
        const QString txt = t < 1.0 && t > 0 ? QStringLiteral("%1MS").arg(int(std::lround(t * 1000)))
                                             : QStringLiteral("%1S").arg(t, 0, 'g', 3);
        PixelFont::draw(p, x - PixelFont::textWidth(txt) / 2, g.bottom() + 6, txt, kGridHi);
    }
    for (int i = 1; i < 6; ++i) {
        const int y = g.top() + g.height() * i / 6;
        p.setPen(kGrid);
        p.drawLine(g.left(), y, g.right(), y);
        PixelFont::draw(p, r.left() + 4, y - 3, QString::number(-12 * i), kGridHi);
    }
    PixelFont::draw(p, g.right() - PixelFont::textWidth(span + QStringLiteral("S")) - 4, g.top() + 4,
                    span + QStringLiteral("S"), QColor(102, 204, 255));
}

// EQ handles: one coloured disc a band. With "bands=n" the strip holds n
// plain handles and then the same n selected (ringed in white).
void drawHandle(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    p.fillRect(r, QColor(0, 0, 0)); // the curve masks out the colour of pixel (0, 0)
    static const QColor bands[] = {QColor(255, 72, 60),   QColor(255, 176, 24),  QColor(96, 226, 80),
                                   QColor(102, 204, 255), QColor(178, 112, 255), QColor(238, 96, 104),
                                   QColor(255, 226, 64),  QColor(72, 124, 255),  QColor(236, 236, 236)};
    const int n = e.flag(QStringLiteral("bands")).toInt();
    const bool selected = n > 0 && f >= n;
    const QColor c = bands[(n > 0 ? f % n : f) % 9];
    p.save();
    if (r.width() < 7) {
        p.fillRect(r.adjusted(1, 1, -1, -1), c);
        if (selected) {
            p.setPen(QColor(255, 255, 255));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    } else {
        p.setPen(selected ? QColor(255, 255, 255) : c.darker(200));
        p.setBrush(c);
        p.drawEllipse(r.adjusted(1, 1, -2, -2));
    }
    p.restore();
}

// Reverb graph handles: a marker with its caption; frame 1 pressed, frame 2
// off-scale.
void drawRevHandle(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    const QColor acc = f == 0 ? QColor(255, 176, 24) : (f == 1 ? QColor(255, 226, 64) : QColor(110, 110, 116));
    p.fillRect(r, QColor(0, 0, 0, 0));
    p.fillRect(QRect(r.left(), r.top(), std::min(8, r.width()), r.height()), acc);
    if (r.width() > 14)
        drawLabel(p, r.adjusted(10, 0, 0, 0), e.labelAt(0), acc, Qt::AlignLeft | Qt::AlignVCenter);
    else
        p.fillRect(QRect(r.left() + 2, r.top() + 2, std::max(1, r.width() - 4), std::max(1, r.height() - 4)),
                   acc.darker(160));
}

} // namespace qarn::art::paint
