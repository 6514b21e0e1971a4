// Faders: thumbs, fader backgrounds and banks, and the parts of the send
// controls (bars, their end pieces, selected-number columns).
#include "resources/art/generator/art_drawers.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

#include "resources/art/generator/art_draw_helpers.h"
#include "resources/art/generator/art_font.h"

namespace qarn::art::paint {

// Fader thumb (knob cap); several frames are normal, pressed and disabled,
// or on and off with "states".
void drawThumb(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    QColor acc = accentOf(e, QStringLiteral("white"));
    const bool states = e.hasFlag(QStringLiteral("states"));
    // The meaning of frames 1 and 2 depends on "states": off and pressed with it, pressed and
    // disabled without it. Frame 0 sets none of the three.
    bool off = false, pressed = false, disabled = false;
    if (states)
        off = f == 1, pressed = f == 2;
    else
        pressed = f == 1, disabled = f == 2;
    p.save();
    p.fillRect(r, Qt::transparent);
    QColor body = disabled ? QColor(70, 70, 74) : (off ? QColor(96, 96, 100) : QColor(180, 182, 190));
    if (pressed)
        body = body.lighter(125);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, body.lighter(130));
    // The two stops close to the middle make the shade change sharply there, which looks like the
    // ridge of a cap.
    g.setColorAt(0.45, body);
    g.setColorAt(0.55, body.darker(140));
    g.setColorAt(1, body.darker(110));
    p.fillRect(r, g);
    p.setPen(QColor(20, 20, 24));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // Only a thumb in use shows its accent; off and disabled ones get a dark line.
    const QColor lineCol = disabled || off ? QColor(40, 40, 44) : acc;
    p.setPen(lineCol);
    // The mark runs across the direction of travel, so a horizontal fader gets an upright line. A
    // narrow thumb gets one without the flag: 10 by 24 qualifies, since 10 is less than 12.
    if (e.hasFlag(QStringLiteral("horizontal")) || r.width() < r.height() / 2) {
        const int x = r.center().x();
        p.drawLine(x, r.top() + 1, x, r.bottom() - 1);
        // Larger thumbs get a line two pixels thick; on a small one that would hide too much of
        // the cap.
        if (r.width() >= 6)
            p.drawLine(x + 1, r.top() + 1, x + 1, r.bottom() - 1);
    } else {
        const int y = r.top() + r.height() / 2;
        p.drawLine(r.left() + 1, y, r.right() - 1, y);
        if (r.height() >= 12)
            p.drawLine(r.left() + 1, y - 1, r.right() - 1, y - 1);
    }
    p.restore();
}

// Fader background with its slot and dB scale.
void drawScale(QPainter& p, const ArtEntry&, int, int, const QRect& r)
{
    p.fillRect(r, kPanel);
    const int cx = r.center().x();
    p.fillRect(QRect(cx - 2, r.top() + 6, 4, r.height() - 12), kInk);
    bevel(p, QRect(cx - 2, r.top() + 6, 4, r.height() - 12), kLineDark, kLine);
    static const char* const marks[] = {"10", "5", "0", "5", "10", "20", "30", "40", "60", "-"};
    const int n = 10;
    for (int i = 0; i < n; ++i) {
        // Multiplying before dividing keeps rounding errors from adding up from mark to mark. At a
        // height of 196 the marks fall 20 pixels apart, from 8 to 188 below the top.
        const int y = r.top() + 8 + (r.height() - 16) * i / (n - 1);
        p.setPen(i == 2 ? kText : kLine);
        p.drawLine(cx - 9, y, cx - 5, y);
        p.drawLine(cx + 5, y, cx + 9, y);
        // Only every second mark is labelled, so the texts 10, 0, 10, 30 and 60 appear; the other
        // entries just hold their places. Narrow backgrounds show the marks alone.
        if (r.width() >= 40 && i % 2 == 0)
            PixelFont::draw(p, r.left() + 1, y - 3, QString::fromLatin1(marks[i]), kTextDim);
    }
}

void drawFaderBank(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    p.fillRect(r, kPanel);
    // Text that is no number reads as 0 and is raised to 1, so at least one slot is drawn.
    const int n = std::max(1, e.flag(QStringLiteral("faders"), QStringLiteral("31")).toInt());
    for (int i = 1; i < 8; ++i) {
        // The lines divide a fixed span of 77 pixels, whatever the height of r; the brighter
        // fourth one lies 5 + 38 = 43 pixels down.
        const int y = r.top() + 5 + 77 * i / 8;
        p.setPen(i == 4 ? kTextDim : QColor(50, 52, 64));
        p.drawLine(r.left() + 8, y, r.right() - 8, y);
    }
    for (int i = 0; i < n; ++i) {
        // Slots stand 19 pixels apart, the first 22 from the left edge and the second 41.
        const int x = r.left() + 18 + 19 * i + 4;
        p.fillRect(QRect(x, r.top() + 7, 2, 73), kInk);
    }
}

// Composite send bars and their end pieces.
void drawBar(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    const QColor acc = accentOf(e, QStringLiteral("green"));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, acc.lighter(130));
    g.setColorAt(1, acc.darker(160));
    p.fillRect(r, g);
    if (e.hasFlag(QStringLiteral("pre"))) {
        // "pre" bars carry a dark stripe every fourth pixel, painted over the gradient.
        for (int x = r.left() + 3; x < r.right(); x += 4)
            p.fillRect(QRect(x, r.top(), 1, r.height()), acc.darker(220));
    }
}

// The default accent is the one drawBar uses, so a bar and its end match when neither names a
// colour.
void drawBarEnd(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    p.fillRect(r, accentOf(e, QStringLiteral("green")).lighter(160));
}

// Selected-number columns of a send control: column s shows number s + 1
// lit in the band of its layer.
void drawNumbers(QPainter& p, const ArtEntry& e, int, int c, const QRect& r)
{
    p.fillRect(r, kPanel);
    const QVector<int> rows = intList(e.flag(QStringLiteral("rows"), QStringLiteral("14,40,40,40,41")));
    // Only the first value of "rows" is used, as the height of the header; the bands below are
    // always 40 pixels high.
    const int header = rows.value(0, 14);
    const int layer = c / 4, pos = c % 4;
    // Each band holds four numbers 9 pixels apart. For c = 6 the layer is 1 and the position 2,
    // which gives 14 + 40 + 4 + 18 = 76 pixels below the top.
    const int y = r.top() + header + 40 * layer + 4 + 9 * pos;
    const QRect cell(r.left(), y, r.width(), 9);
    p.fillRect(cell.adjusted(0, 0, 0, -1), kTitle);
    drawLabel(p, cell, e.labelAt(c), kCyan, r.width() >= 20 ? Qt::AlignCenter : Qt::AlignCenter);
}

void drawNumbersV(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    p.fillRect(r, kPanel);
    // Each label box is 9 pixels high, so a smaller pitch would make the labels overlap.
    const int pitch = std::max(9, e.flag(QStringLiteral("pitch"), QStringLiteral("24")).toInt());
    const QStringList l = e.labels();
    for (int i = 0; i < l.size(); ++i)
        drawLabel(p, QRect(r.left(), r.top() + i * pitch + 6, r.width(), 9), l.at(i), kTextDim);
}

} // namespace qarn::art::paint
