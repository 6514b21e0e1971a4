// Texts: state captions, printed texts, text boxes, column headings, and
// the numbered cursor strips and headers of the patch grids.
#include "resources/art/generator/art_drawers.h"

#include <QPainter>

#include <algorithm>

#include "resources/art/generator/art_draw_helpers.h"
#include "resources/art/generator/art_font.h"

namespace qarn::art::paint {

// State captions: one text a frame; frame 0 plain, then lit, then dim.
void drawCaption(QPainter& p, const ArtEntry& e, int f, int c, const QRect& r)
{
    // With several frames the frame picks the state; with a single frame the category does.
    const int idx = e.frames > 1 ? f : c;
    const QColor acc = accentOf(e, QStringLiteral("sky"));
    p.fillRect(r, kPanel);
    // From state 2 on the colour lies halfway between accent and plain text, darkened by a factor
    // that repeats every four states: 130 for state 2, 140 for 3, 110 for 4, 120 for 5.
    QColor text = idx == 0 ? kText : (idx == 1 ? acc : mix(acc, kText, 0.5).darker(110 + 10 * (idx % 4)));
    const QString icon = e.flag(QStringLiteral("icon"));
    if (e.hasFlag(QStringLiteral("leds"))) {
        // One lamp per text; frame i lights lamp i.
        const QStringList l = e.labels();
        const bool vertical = e.hasFlag(QStringLiteral("vertical"));
        // At least 1, because the cell sizes are divided by n; should the list be empty,
        // l.value(i) yields an empty text for that one cell.
        const int n = std::max(1, int(l.size()));
        // Antialiasing, pen and brush are undone by the restore before the early return; otherwise
        // they would carry over into whatever the painter draws next.
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        for (int i = 0; i < n; ++i) {
            // Lamps one above the other; with texts, each text right of its lamp.
            const QRect cell(r.left(), r.top() + i * r.height() / n, r.width(), r.height() / n);
            // An idx past the last lamp lights none, so an extra frame shows all lamps off.
            const bool on = i == idx;
            // The lamp is 7 pixels wide, or less in a low cell: a cell 8 high gets 6. With d = 7
            // the lamp beside a text covers x 2 to 9, and the text's room starts at 12.
            const double d = std::min(cell.height() - 2, 7);
            const QPointF lc(cell.left() + (vertical ? cell.width() / 2.0 : d / 2 + 2), cell.center().y() + 0.5);
            p.setPen(QColor(10, 10, 10));
            p.setBrush(on ? acc : mix(acc, kInk, 0.8));
            p.drawEllipse(lc, d / 2, d / 2);
            if (!vertical)
                drawLabel(p, cell.adjusted(int(d) + 5, 0, 0, 0), l.value(i), on ? kText : kTextOff,
                          Qt::AlignLeft | Qt::AlignVCenter);
        }
        p.restore();
        return;
    }
    if (e.hasFlag(QStringLiteral("boxed"))) {
        // One pixel less each way, since drawRect with a one pixel pen covers an extra column and
        // row at the right and bottom.
        QRect b = r.adjusted(0, 0, -1, -1);
        p.fillRect(r, idx == 0 ? kInk : QColor(6, 20, 44));
        p.setPen(idx == 0 ? kLine : acc.darker(130));
        p.drawRect(b);
    }
    if (!icon.isEmpty()) {
        // The icon takes the place of the caption, on the boxed ground if there is one. A state
        // missing from the list reads as an empty string and gets the accent: with "off,alert",
        // state 0 is in the off colour, 1 red and 2 in the accent.
        const QStringList states = e.flag(QStringLiteral("states")).split(QLatin1Char(','));
        const QString st = states.value(idx);
        QColor ic = st == QLatin1String("off") ? kTextOff : (st == QLatin1String("alert") ? QColor(255, 72, 60) : acc);
        drawIcon(p, r, icon, ic);
        return;
    }
    QString label = e.labelAt(idx);
    Qt::Alignment a = e.hasFlag(QStringLiteral("top")) ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignCenter;
    drawLabel(p, e.hasFlag(QStringLiteral("top")) ? r.adjusted(0, 4, 0, 0) : r, label, text, a);
    // r.bottom() is the last row inside r, so the line stays in the cell. Two empty texts compare
    // equal too and get the line as well.
    if (e.frames > 1 && idx > 0 && label == e.labelAt(0)) {
        // The same text in another state: underline it in the state colour.
        p.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 2, 1), text);
    }
}

// Static text in one cell. The ground is painted first, then the flags adjust it: "lit" overrides
// the colour chosen by "accent" or "title", "boxed" repaints the ground but keeps the text colour,
// and "left" wins over "right".
void drawText(QPainter& p, const ArtEntry& e, int f, int c, const QRect& r)
{
    p.fillRect(r, kPanel);
    const bool title = e.hasFlag(QStringLiteral("title"));
    const bool lit = e.hasFlag(QStringLiteral("lit"));
    QColor col = e.hasFlag(QStringLiteral("accent")) ? accentOf(e) : (title ? QColor(102, 204, 255) : kText);
    if (lit) {
        p.fillRect(r, kTitle);
        col = kCyan;
    }
    if (e.hasFlag(QStringLiteral("boxed"))) {
        p.fillRect(r, kTitle);
        p.setPen(kLine);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    Qt::Alignment a = Qt::AlignCenter;
    if (e.hasFlag(QStringLiteral("left")))
        a = Qt::AlignLeft | Qt::AlignVCenter;
    else if (e.hasFlag(QStringLiteral("right")))
        a = Qt::AlignRight | Qt::AlignVCenter;
    // Only an entry with a single image splits its label at '|' into lines; otherwise the frame,
    // or with one frame the category, picks one text.
    const QStringList lines = (e.frames == 1 && e.categories == 1) ? e.label.split(QLatin1Char('|'))
                                                                   : QStringList {e.labelAt(e.frames > 1 ? f : c)};
    const int n = int(lines.size());
    // The division rounds down, and spare pixels stay empty at the bottom: 3 lines in 40 pixels
    // get 13 each, leaving 1.
    const int lh = r.height() / std::max(1, n);
    for (int i = 0; i < n; ++i) {
        // Text aligned to a side keeps 2 pixels clear of that side; centred text uses the full
        // width.
        QRect lr(r.left() + (a & Qt::AlignLeft ? 2 : 0), r.top() + i * lh,
                 r.width() - (a & Qt::AlignRight ? 2 : 0) - (a & Qt::AlignLeft ? 2 : 0), lh);
        drawLabel(p, lr, lines.at(i), col, a);
    }
}

// Sunken input fields stacked in one cell, with optional dividers.
void drawTextbox(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    // A value that is not a number reads as 0 and is raised to 1, which keeps the division by rows
    // valid.
    const int rows = std::max(1, e.flag(QStringLiteral("rows"), QStringLiteral("1")).toInt());
    p.fillRect(r, kPanel);
    const int rh = r.height() / rows;
    for (int i = 0; i < rows; ++i) {
        // Several rows are 2 pixels apart: 60 pixels with 3 rows give boxes 18 high at a pitch of
        // 20. A single box takes the full height.
        QRect b(r.left(), r.top() + i * rh, r.width(), rh - (rows > 1 ? 2 : 0));
        p.fillRect(b, kInk);
        bevel(p, b, QColor(4, 4, 6), QColor(86, 88, 98));
    }
    p.setPen(QColor(40, 42, 52));
    // Drawn last, or the box fills would cover them. Each x counts from the left edge, and the
    // line lies just before it, so the next part begins at x.
    for (int x : intList(e.flag(QStringLiteral("split"))))
        p.drawLine(r.left() + x - 1, r.top() + 1, r.left() + x - 1, r.bottom() - 1);
}

// Column headings of the recall safe grids: frame 0 plain, frame c + 1
// highlights column c.
void drawHeader(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    p.fillRect(r, kPanel);
    const QStringList cols = e.labels();
    const int first = e.flag(QStringLiteral("first"), QStringLiteral("13")).toInt();
    // start: where the first column begins (a heading over a grid that has
    // a column of buttons in front of it).
    int x = r.left() + e.flag(QStringLiteral("start"), QStringLiteral("0")).toInt();
    for (int i = 0; i < cols.size(); ++i) {
        // Only the first column has a width of its own. The gaps after the columns alternate 2 and
        // 1, so with a first width of 13 they start at 0, 15, 29, 44 and 58 from the start.
        const int w = i == 0 ? first : 13;
        const QRect col(x, r.top(), w, r.height());
        const bool hi = f == i + 1;
        p.fillRect(col.adjusted(0, 0, 0, 0), hi ? kTitle : kPanel);
        // Vertical text, bottom to top.
        p.save();
        p.translate(col.left() + (w - 7) / 2 + 7, col.bottom() - 3);
        p.rotate(-90);
        // The text runs along the column's height, so the height less a margin is the room it must
        // fit.
        PixelFont::draw(p, 0, 0, fitText(cols.at(i), r.height() - 6), hi ? kCyan : kText);
        p.restore();
        x += w + (i % 2 == 0 ? 2 : 1);
        if (x >= r.right())
            break;
    }
}

// Cursor strips: numbered cells of 13 pixels, off image dark, on image lit.
void drawCells(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    const int count = std::max(1, e.flag(QStringLiteral("count"), QStringLiteral("1")).toInt());
    const bool lit = e.hasFlag(QStringLiteral("lit"));
    const bool vertical = e.hasFlag(QStringLiteral("vertical"));
    const bool outputs = e.hasFlag(QStringLiteral("outputs"));
    const QString prefix = e.flag(QStringLiteral("prefix"));
    QVector<int> pitch = intList(e.flag(QStringLiteral("pitch")));
    if (pitch.isEmpty())
        pitch = {14, 15};
    // Cells are 13 pixels long, so pitches of 14 and 15 leave 1 or 2 pixels of the base colour
    // between them.
    const QVector<int> offs = cellOffsets(count, pitch);
    p.fillRect(r, kBase);
    for (int i = 0; i < count; ++i) {
        QRect cell = vertical ? QRect(r.left(), r.top() + offs[i], r.width(), 13)
                              : QRect(r.left() + offs[i], r.top(), 13, r.height());
        p.fillRect(cell, lit ? kCyan : kPanel);
        QString t = outputs ? outputCaption(i) : prefix + QString::number(i + 1);
        // Unlit numbers change colour every four cells: 1 to 4 blue, 5 to 8 in the text colour, 9
        // to 12 blue again.
        const QColor tc = lit ? kInk : ((i / 4) % 2 ? kText : QColor(102, 204, 255));
        if (!vertical && PixelFont::textWidth(t) > 13) {
            // Two digits: the narrower tens digit above is not possible at 13 pixels; show the last two characters tight.
            t = t.right(2);
            PixelFont::draw(p, cell.left() + 1, cell.top() + 3, t.left(1), tc);
            PixelFont::draw(p, cell.left() + 7, cell.top() + 3, t.mid(1, 1), tc);
            continue;
        }
        drawLabel(p, cell, t, tc);
    }
}

// Patch column header: port numbers above the cursor strip area.
void drawColHeads(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    const int count = std::max(1, e.flag(QStringLiteral("count"), QStringLiteral("1")).toInt());
    const QVector<int> offs = cellOffsets(count, {14, 15});
    p.fillRect(r, kPanel);
    p.setPen(kLine);
    p.drawLine(r.left(), r.top() + 29, r.right(), r.top() + 29);
    for (int i = 0; i < count; ++i) {
        const int x = r.left() + offs[i];
        // Ports count 1 to 16 within a block, and the block's own number stands above its first
        // port: i = 17 is port 2 of block 2.
        const int n = i % 16 + 1;
        if (i % 16 == 0) {
            p.setPen(kLine);
            p.drawLine(x - 1, r.top(), x - 1, r.top() + 29);
            PixelFont::draw(p, x + 1, r.top() + 2, QStringLiteral("%1").arg(i / 16 + 1), QColor(102, 204, 255));
        }
        const QString t = QString::number(n);
        const QColor c = (i / 4) % 2 ? kText : kTextDim;
        // Two digits are stacked, tens above ones; a single digit sits on the ones row so that the
        // units line up.
        if (t.size() == 1) {
            PixelFont::draw(p, x + 4, r.top() + 20, t, c);
        } else {
            PixelFont::draw(p, x + 4, r.top() + 11, t.left(1), c);
            PixelFont::draw(p, x + 4, r.top() + 20, t.mid(1), c);
        }
    }
    // Starts right below the line at 29 and is 13 high, the height of a cursor cell.
    p.fillRect(QRect(r.left(), r.top() + 30, r.width(), 13), kPanel.darker(120));
}

// Patch row header: a band per row at the grid's row pitch.
void drawRowHeads(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    const int count = std::max(1, e.flag(QStringLiteral("count"), QStringLiteral("1")).toInt());
    // Bands of 13 pixels at these pitches are 2 apart, with 4 after every fourth row.
    const QVector<int> offs = cellOffsets(count, {15, 15, 15, 17});
    p.fillRect(r, kBase);
    for (int i = 0; i < count; ++i) {
        const QRect cell(r.left(), r.top() + offs[i], r.width(), 13);
        // Two fields of fixed width with one pixel of base colour between them: 56 + 1 + 64 = 121,
        // so r needs at least that width to hold both.
        p.fillRect(QRect(cell.left(), cell.top(), 56, 13), kPanel);
        p.fillRect(QRect(cell.left() + 57, cell.top(), 64, 13), kInk);
    }
}

} // namespace qarn::art::paint
