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

void drawGraphEq(QPainter& p, const ArtEntry&, int, int, const QRect& r)
{
    gridFrame(p, r);
    const QRect g = r.adjusted(1, 1, -2, -2);
    // Log frequency lines 20 Hz .. 20 kHz.
    const double lo = std::log10(20.0), hi = std::log10(20000.0);
    for (double dec : {10.0, 100.0, 1000.0, 10000.0}) {
        for (int k = 2; k <= 10; ++k) {
            const double fq = dec * k;
            if (fq < 20 || fq > 20000)
                continue;
            const int x = g.left() + int((std::log10(fq) - lo) / (hi - lo) * g.width());
            p.setPen(k == 10 ? kGridHi : kGrid);
            if (k == 10 || g.width() > 80)
                p.drawLine(x, g.top(), x, g.bottom());
        }
    }
    const int lines = g.height() > 60 ? 6 : 2;
    for (int i = 1; i < lines * 2; ++i) {
        const int y = g.top() + g.height() * i / (lines * 2);
        p.setPen(i == lines ? kGridHi.lighter(130) : kGrid);
        p.drawLine(g.left(), y, g.right(), y);
    }
    if (g.width() >= 150 && g.height() >= 60) {
        static const char* const f[] = {"100", "1K", "10K"};
        const double fq[] = {100, 1000, 10000};
        for (int i = 0; i < 3; ++i) {
            const int x = g.left() + int((std::log10(fq[i]) - lo) / (hi - lo) * g.width());
            PixelFont::draw(p, x + 2, g.bottom() - 8, QString::fromLatin1(f[i]), kGridHi);
        }
        PixelFont::draw(p, g.left() + 2, g.top() + 2, QStringLiteral("+18"), kGridHi);
        PixelFont::draw(p, g.left() + 2, g.top() + g.height() / 2 - 8, QStringLiteral("0"), kGridHi);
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
