// Window backgrounds, section panels and rack module pictures.
#include "resources/art/generator/art_drawers.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

#include "resources/art/generator/art_draw_helpers.h"
#include "resources/art/generator/art_font.h"

namespace qarn::art::paint {

// Window backgrounds: the base colour, section panels with their captions,
// and the window's name in the lower right corner.
void drawBackground(QPainter& p, const ArtEntry& e, int, int, const QRect& whole)
{
    // A background larger than the window it is shown in has its frame and
    // name where the window ends ("visible=w,h").
    QRect r = whole;
    if (const QVector<int> v = intList(e.flag(QStringLiteral("visible"))); v.size() == 2)
        r = QRect(whole.topLeft(), QSize(v[0], v[1])).intersected(whole);
    p.fillRect(whole, kBase.darker(112));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, kBase.lighter(108));
    g.setColorAt(1, kBase.darker(112));
    p.fillRect(r, g);
    p.setPen(QColor(70, 70, 70));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QColor(30, 30, 30));
    p.drawRect(r.adjusted(1, 1, -2, -2));
    for (const Section& s : sectionsOf(e.flag(QStringLiteral("sections")))) {
        panelBox(p, s.rect, kPanel);
        if (!s.label.isEmpty())
            PixelFont::draw(p, s.rect.left() + 5, s.rect.top() + 3, s.label, QColor(102, 204, 255));
    }
    const QString grid = e.flag(QStringLiteral("grid"));
    if (!grid.isEmpty()) {
        // Meter window: a tray under each meter cell, placed as the window
        // places its cells, with the cell's caption below it.
        const QVector<int> v = intList(grid); // x, y, count, perRow, w, h, rowGap
        if (v.size() >= 7) {
            const int count = v[2], cellW = v[4], cellH = v[5];
            const bool outputs = e.flag(QStringLiteral("numbers")) == QLatin1String("out");
            QPair<int, int> skip(-1, -1);
            const QStringList sk = e.flag(QStringLiteral("skip")).split(QLatin1Char('-'));
            if (sk.size() == 2)
                skip = {sk[0].toInt(), sk[1].toInt()};
            for (int i = 0; i < count; ++i) {
                const QPoint at = meterCellOrigin(outputs, i, QPoint(v[0], v[1]), cellH + v[6]);
                const QRect cell(at.x() - 1, at.y() - 1, cellW + 2, cellH + 12);
                if (i >= skip.first && i <= skip.second) {
                    p.fillRect(cell, kBase.darker(115));
                    continue;
                }
                panelBox(p, cell, kPanel, false);
                drawLabel(p, QRect(cell.left(), cell.bottom() - 9, cell.width(), 9), meterCellCaption(outputs, i),
                          kTextDim);
            }
        }
        PixelFont::draw(p, 62, 36, QStringLiteral("PEAK"), kTextDim);
    }
    const int keys = e.flag(QStringLiteral("keys")).toInt();
    for (int i = 0; i < keys; ++i) {
        // User defined keys: four columns of 179 x 73 key rows.
        const QRect kr(14 + (i % 4) * 196, 73 + (i / 4) * 78, 179, 73);
        panelBox(p, kr.adjusted(-3, -3, 3, 3), kPanel);
        PixelFont::drawMini(p, kr.left() + 3, kr.bottom() - 8, QStringLiteral("KEY %1").arg(i + 1),
                            QColor(102, 204, 255));
    }
    printedTexts(p, e, kTextDim);
    const QString name = e.labelAt(0);
    if (!name.isEmpty()) {
        const int scale = r.width() >= 300 ? 2 : 1;
        const int w = PixelFont::textWidth(name, scale);
        PixelFont::draw(p, r.right() - w - 6, r.bottom() - PixelFont::textHeight(scale) - 5, name, QColor(86, 88, 100),
                        scale);
    }
}

namespace {

void drawCaptionInRoom(QPainter& p, QPoint at, const QString& label, int room, const QColor& colour)
{
    QStringList words = label.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (!words.isEmpty()) {
        const QString text = words.join(QLatin1Char(' '));
        if (PixelFont::textWidth(text) <= room) {
            PixelFont::draw(p, at.x(), at.y(), text, colour);
            return;
        }
        if (PixelFont::miniTextWidth(text) <= room) {
            PixelFont::drawMini(p, at.x(), at.y() + 1, text, colour);
            return;
        }
        words.removeLast();
    }
}

} // namespace

// Section panels of strips and dialogs.
void drawPanel(QPainter& p, const ArtEntry& e, int f, int c, const QRect& r)
{
    const bool dim = e.hasFlag(QStringLiteral("dim")) || (e.hasFlag(QStringLiteral("states")) && f == 1);
    const QColor fill = dim ? kPanel.darker(130) : kPanel;
    p.fillRect(r, kBase);
    panelBox(p, r, fill, r.width() > 20 && r.height() > 20);
    QString label = e.frames > 1 ? e.labelAt(f) : e.labelAt(c);
    const QColor capCol = dim ? QColor(80, 82, 92) : QColor(102, 204, 255);
    if (e.hasFlag(QStringLiteral("corner"))) {
        p.fillRect(r, kPanel);
        p.setPen(kLine);
        p.drawLine(r.topLeft(), r.bottomRight());
        PixelFont::draw(p, r.right() - 34, r.top() + 4, QStringLiteral("PORT"), kTextDim);
        PixelFont::draw(p, r.left() + 4, r.bottom() - 10, QStringLiteral("CH"), kTextDim);
        return;
    }
    const QVector<int> rowPitch = intList(e.flag(QStringLiteral("rows")));
    if (!rowPitch.isEmpty() && r.width() < 60 && rowPitch.size() > 1) {
        // Strip send background: header band, then one band per layer.
        int y = r.top() + rowPitch[0];
        p.setPen(kLine);
        for (int i = 1; i < rowPitch.size(); ++i) {
            p.drawLine(r.left() + 1, y, r.right() - 1, y);
            y += rowPitch[i];
        }
    } else if (!rowPitch.isEmpty()) {
        // Tiled row headings: a band per row.
        const QVector<int> offs = cellOffsets(64, rowPitch);
        for (int o : offs) {
            if (o + 13 > r.height())
                break;
            p.fillRect(QRect(r.left() + 1, r.top() + o, r.width() - 2, 13), kPanelHi);
        }
    }
    const QVector<int> grooves = intList(e.flag(QStringLiteral("slots")));
    if (grooves.size() >= 8) {
        // The grooves of a strip's send bars (x, first y, width, height,
        // pitch, count, sends per layer, gap before a layer): a send at its
        // lowest level draws no bar, its groove still shows where it is.
        int y = r.top() + grooves[1];
        for (int i = 0; i < grooves[5]; ++i) {
            if (i > 0 && grooves[6] > 0 && i % grooves[6] == 0)
                y += grooves[7];
            const QRect groove(r.left() + grooves[0], y, grooves[2], grooves[3]);
            p.fillRect(groove.adjusted(-1, -1, 1, 1), kLine);
            p.fillRect(groove, kLineDark);
            y += grooves[4];
        }
    }
    const int groups = e.flag(QStringLiteral("groups")).toInt();
    if (groups > 0) {
        const QVector<int> offs = cellOffsets(groups, {15, 15, 15, 17});
        for (int i = 0; i < groups; ++i) {
            const QRect row(r.left() + 2, r.top() + 33 + offs[i], r.width() - 4, 11);
            p.fillRect(row, kPanelHi);
            PixelFont::draw(p, row.left() + 2, row.top() + 2, QStringLiteral("%1").arg(i + 1), kTextDim);
        }
    }
    const QString linkmap = e.flag(QStringLiteral("linkmap"));
    if (!linkmap.isEmpty()) {
        const int chans = linkmap.toInt();
        for (int i = 0; i < 52; ++i) {
            int x = 0, y = 0;
            const int row = i / 16, col = i % 16;
            x = col * 41 + (col / 4) * 2;
            y = row == 3 ? 146 : row * 44;
            const QRect cell(x + 12, y + 40, 41, 28);
            const bool hidden = chans == 32 && i >= 32 && i < 48;
            p.fillRect(cell.adjusted(0, 0, -2, -2), hidden ? kBase : kPanelHi);
            if (!hidden)
                PixelFont::draw(p, cell.left() + 2, cell.top() + 2,
                                i < 48 ? QString::number(i + 1) : QStringLiteral("ST%1").arg(i - 47), kTextDim);
        }
    }
    const QString dialgrid = e.flag(QStringLiteral("dialgrid"));
    if (!dialgrid.isEmpty()) {
        const QVector<int> v = intList(dialgrid); // x, y, pitchX, pitchY, cols, rows of the dials
        if (v.size() >= 6) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(kLine.darker(140));
            p.setBrush(kPanelHi);
            for (int j = 0; j < v[5]; ++j)
                for (int i = 0; i < v[4]; ++i)
                    p.drawRoundedRect(QRectF(v[0] + i * v[2] - 7.5, v[1] + j * v[3] - 17.5, 45, 66), 3, 3);
            p.restore();
        }
    }
    const QString listrows = e.flag(QStringLiteral("listrows"));
    if (!listrows.isEmpty()) {
        const QVector<int> v = intList(listrows); // rows per column, columns
        if (v.size() >= 2) {
            const int colW = (r.width() - 16) / v[1];
            for (int c2 = 0; c2 < v[1]; ++c2)
                for (int i = 0; i < v[0]; ++i) {
                    const int y = r.top() + 11 + i * 15 + (i / 4) * 2;
                    if (y + 13 > r.bottom() - 2)
                        break;
                    p.fillRect(QRect(r.left() + 8 + c2 * colW, y, colW - 4, 13), kPanelHi);
                }
        }
    }
    if (!label.isEmpty()) {
        // Dialog panels carry a large caption; a strip's sections (at most
        // three columns wide) a small one under their top row of buttons.
        const int scale = (r.height() >= 150 && r.width() >= 300) ? 2 : 1;
        if (e.hasFlag(QStringLiteral("center")))
            drawLabel(p, r, label, capCol, Qt::AlignCenter, scale);
        else if (e.hasFlag(QStringLiteral("bottom")))
            // Under the controls that fill the rest of the panel.
            drawLabel(p, QRect(r.left(), r.bottom() - 9, r.width(), 8), label, capCol, Qt::AlignCenter, 1);
        else if (e.hasFlag(QStringLiteral("left")))
            drawLabel(p, r.adjusted(4, 0, 0, 0), label, capCol, Qt::AlignLeft | Qt::AlignVCenter, scale);
        else if (r.width() <= 60 && r.height() < 60 && !e.hasFlag(QStringLiteral("top")))
            // Narrow strip sections: caption low in the section, below the
            // controls (unless a readout sits there: "top").
            drawLabel(p, QRect(r.left(), r.bottom() - 9, r.width(), 8), label, QColor(70, 80, 100), Qt::AlignCenter, 1);
        else if (e.hasFlag(QStringLiteral("room")))
            // Left of the section's first control: the caption in the room
            // the flag gives, in the small font where the large one is too
            // wide, and as many whole words as fit.
            drawCaptionInRoom(p, QPoint(r.left() + 2, r.top() + 4), label, e.flag(QStringLiteral("room")).toInt(),
                              capCol);
        else
            PixelFont::draw(p, r.left() + 5, r.top() + 4, fitText(label, r.width() - 10, scale), capCol, scale);
    }
    // The wells of the readouts that sit on the panel: black as the
    // readouts themselves, so that a readout that blinks leaves its empty
    // display in its off phase.
    for (const Section& well : sectionsOf(e.flag(QStringLiteral("wells")))) {
        p.fillRect(well.rect.adjusted(-1, -1, 1, 1), kLine);
        p.fillRect(well.rect, Qt::black);
    }
    printedTexts(p, e, kTextDim);
}

// Rack module pictures: a faceplate with miniature faders or channels.
void drawModule(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    const bool states = e.hasFlag(QStringLiteral("states"));
    const bool halves = e.hasFlag(QStringLiteral("halves"));
    bool offA = states && (f % 2 == 1), offB = false;
    if (halves) {
        offA = (f & 1) != 0;
        offB = (f & 2) != 0;
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(60, 62, 76));
    g.setColorAt(1, QColor(34, 35, 46));
    p.fillRect(r, g);
    p.setPen(kLine);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    for (int sx : {4, r.width() - 6}) {
        p.setPen(QColor(20, 20, 20));
        p.setBrush(QColor(120, 120, 124));
        p.drawEllipse(QPoint(r.left() + sx + 1, r.top() + 5), 2, 2);
        p.drawEllipse(QPoint(r.left() + sx + 1, r.bottom() - 5), 2, 2);
    }
    const QString label = e.labelAt(e.frames > 1 && e.labels().size() == e.frames ? f : 0);
    PixelFont::draw(p, r.left() + 10, r.top() + 4, label, offA ? QColor(90, 92, 104) : QColor(102, 204, 255));
    const int faders = e.flag(QStringLiteral("faders")).toInt();
    if (faders > 0 && e.hasFlag(QStringLiteral("knobgrid"))) {
        // The slots under the rack slot's miniature knobs: knob b at x 8b,
        // travelling 13..47 (one row) or 5..25 and 32..52 (two rows).
        const int tops[2] = {halves ? 8 : 16, 35};
        const int bottoms[2] = {halves ? 28 : 50, 55};
        for (int row = 0; row < (halves ? 2 : 1); ++row) {
            const bool off = row == 0 ? offA : offB;
            // The band of a channel that is off is greyed.
            p.fillRect(QRect(r.left() + 6, r.top() + tops[row] - 2, 8 * faders + 2, bottoms[row] - tops[row] + 4),
                       off ? QColor(70, 72, 84) : QColor(24, 25, 34));
            for (int i = 1; i <= faders; ++i)
                p.fillRect(QRect(r.left() + 8 * i + 1, r.top() + tops[row], 2, bottoms[row] - tops[row]),
                           off ? QColor(50, 50, 56) : QColor(14, 14, 18));
        }
    } else if (faders > 0) {
        const int rows = halves ? 2 : 1;
        for (int row = 0; row < rows; ++row) {
            const bool off = row == 0 ? offA : offB;
            const int top = r.top() + 14 + row * ((r.height() - 18) / rows);
            const int hgt = (r.height() - 18) / rows - 2;
            const int x0 = r.left() + 40, span = r.width() - 60;
            for (int i = 0; i < faders; ++i) {
                const int x = x0 + span * i / std::max(1, faders - 1);
                p.fillRect(QRect(x, top, 1, hgt), off ? QColor(50, 50, 56) : QColor(14, 14, 18));
            }
            if (halves)
                PixelFont::draw(p, r.left() + 28, top + hgt / 2 - 3,
                                row == 0 ? QStringLiteral("A") : QStringLiteral("B"),
                                off ? QColor(90, 92, 104) : kText);
        }
    }
    const int channels = e.flag(QStringLiteral("channels")).toInt();
    if (channels > 0 && !offA) {
        for (int i = 0; i < channels; ++i) {
            const QRect ch(r.left() + 34 + 33 * i, r.top() + 4, 30, r.height() - 8);
            p.fillRect(ch, QColor(28, 29, 38));
            PixelFont::draw(p, ch.left() + 12, ch.bottom() - 8, QString::number(i + 1), kTextDim);
        }
    }
    if (offA && channels > 0)
        drawLabel(p, r, e.labelAt(1), QColor(90, 92, 104));
}

} // namespace qarn::art::paint
