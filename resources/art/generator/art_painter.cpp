/*
 * Draws an entry by looking up its kind in a table of drawing functions and calling the one found
 * for each cell of the film strip. knownKinds reads its names from the same table, so the two
 * cannot disagree. Contact sheets are built in three passes: each entry is rendered and reduced to
 * a tile, the tiles are given a page and a position, and then the pages are painted. Painting
 * comes last because the heading states the total number of pages.
 */
#include "resources/art/generator/art_painter.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <functional>

#include "resources/art/generator/art_draw_helpers.h"
#include "resources/art/generator/art_drawers.h"
#include "resources/art/generator/art_font.h"

namespace qarn::art {

using namespace paint;

namespace {

// ------------------------------------------------------------------ drawers
using Drawer = std::function<void(QPainter&, const ArtEntry&, int frame, int cat, const QRect& r)>;

// The table is built on the first call and shared afterwards. A new kind needs a line here, spelt
// exactly as in the manifest's kind column.
const QHash<QString, Drawer>& drawers()
{
    static const QHash<QString, Drawer> table = {
        {QStringLiteral("background"), drawBackground},
        {QStringLiteral("panel"), drawPanel},
        {QStringLiteral("button"), drawButton},
        {QStringLiteral("knob"), drawKnob},
        {QStringLiteral("thumb"), drawThumb},
        {QStringLiteral("scale"), drawScale},
        {QStringLiteral("meter_on"), drawMeterOn},
        {QStringLiteral("meter_off"), drawMeterOff},
        {QStringLiteral("meter_gr"), drawMeterGr},
        {QStringLiteral("meter_steps"), drawMeterSteps},
        {QStringLiteral("vu"), drawVu},
        {QStringLiteral("bits"), drawBits},
        {QStringLiteral("caption"), drawCaption},
        {QStringLiteral("text"), drawText},
        {QStringLiteral("textbox"), drawTextbox},
        {QStringLiteral("led"), drawLed},
        {QStringLiteral("icon"), drawIconKind},
        {QStringLiteral("module"), drawModule},
        {QStringLiteral("cells"), drawCells},
        {QStringLiteral("colheads"), drawColHeads},
        {QStringLiteral("rowheads"), drawRowHeads},
        {QStringLiteral("ball"), drawBall},
        {QStringLiteral("handle"), drawHandle},
        {QStringLiteral("graph_eq"), drawGraphEq},
        {QStringLiteral("graph_veq"), drawGraphVeq},
        {QStringLiteral("graph_dyn"), drawGraphDyn},
        {QStringLiteral("graph_geq"), drawGraphGeq},
        {QStringLiteral("graph_rev"), drawGraphRev},
        {QStringLiteral("faderbank"), drawFaderBank},
        {QStringLiteral("fxicons"), drawFxIcon},
        {QStringLiteral("icons"), drawChannelIcon},
        {QStringLiteral("bar"), drawBar},
        {QStringLiteral("bar_end"), drawBarEnd},
        {QStringLiteral("numbers"), drawNumbers},
        {QStringLiteral("numbers_v"), drawNumbersV},
        {QStringLiteral("header"), drawHeader},
        {QStringLiteral("popup"), drawPopup},
        {QStringLiteral("note"), drawNote},
        {QStringLiteral("toggle"), drawToggle},
        {QStringLiteral("deck"), drawDeck},
        {QStringLiteral("about"), drawAbout},
        {QStringLiteral("tape"), drawTape},
        {QStringLiteral("rev_handle"), drawRevHandle},
    };
    return table;
}

} // namespace

QStringList knownKinds()
{
    QStringList k = drawers().keys();
    k.sort();
    return k;
}

QImage renderEntry(const ArtEntry& e)
{
    QImage img(e.imageSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // drawPanel is the value returned for a kind that the table lacks.
    const Drawer draw = drawers().value(e.kind, drawPanel);
    // A list row's picture: the selected row's frame is the plain one,
    // brighter, on the list's selection colour.
    const bool selectedRow = e.hasFlag(QStringLiteral("selrow"));
    for (int c = 0; c < e.categories; ++c) {
        for (int f = 0; f < e.frames; ++f) {
            // Categories move right and frames move down: with cells of 40 x 20, category 1 and
            // frame 2 start at (40, 40).
            const QRect cell(c * e.width, f * e.height, e.width, e.height);
            // Saving and restoring around each call keeps the clip and the pen of one cell from
            // reaching the next, and the clip stops a drawer from painting over its neighbours.
            p.save();
            p.setClipRect(cell);
            draw(p, e, selectedRow ? 0 : f, c, cell);
            p.restore();
        }
    }
    // The painter has to let go of the image before its pixels are changed directly below.
    p.end();
    // Frame 0 stays as drawn; the later frames hold copies of it and are recoloured here.
    if (selectedRow)
        for (int f = 1; f < e.frames; ++f)
            for (int y = f * e.height; y < (f + 1) * e.height; ++y)
                for (int x = 0; x < img.width(); ++x) {
                    // rgb() leaves alpha out, so a half transparent pixel in the panel colour
                    // counts as background too. Fully transparent pixels are left alone.
                    const QColor c = img.pixelColor(x, y);
                    if (c.alpha() == 0)
                        continue;
                    // The background takes the selection colour, the picture brightens.
                    img.setPixelColor(x, y, c.rgb() == kPanel.rgb() ? kSelectedRow : c.lighter(160));
                }
    return img;
}

QVector<QImage> renderContactSheets(const QVector<const ArtEntry*>& entries, const QString& title)
{
    struct Tile {
        const ArtEntry* entry;
        QImage image;
    };
    constexpr int kMaxTile = 560;
    constexpr int kSamples = 6;
    constexpr int kMinSlot = 150;
    constexpr int kTop = 40;
    QVector<Tile> tiles;
    for (const ArtEntry* e : entries) {
        const QImage full = renderEntry(*e);
        // Strips show a few frames side by side; categories stay side by side.
        const int n = std::min(e->frames, kSamples);
        // A strip shows its first category alone, while a picture with a single frame shows up to
        // 12 categories.
        const int cats = std::min(e->categories, e->frames > 1 ? 1 : 2 * kSamples);
        const int cw = e->width * cats;
        // Two pixels separate the samples: a strip 25 wide with 61 frames gives 6 samples and 25 *
        // 6 + 5 * 2 = 160 pixels.
        const int tw = cw * n + (n - 1) * 2;
        QImage tile(tw, e->height, QImage::Format_ARGB32_Premultiplied);
        tile.fill(QColor(0, 0, 0, 0));
        QPainter tp(&tile);
        for (int i = 0; i < n; ++i) {
            // Spreads the samples from the first frame to the last: 61 frames give 0, 12, 24, 36,
            // 48 and 60. The test for one sample avoids a division by zero.
            const int f = n == 1 ? 0 : (e->frames - 1) * i / (n - 1);
            tp.drawImage(QPoint(i * (cw + 2), 0), full, QRect(0, f * e->height, cw, e->height));
        }
        tp.end();
        // Pictures are only ever scaled down; small ones keep their exact pixels.
        if (tile.width() > kMaxTile || tile.height() > kMaxTile)
            tile = tile.scaled(kMaxTile, kMaxTile, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        tiles.push_back({e, tile});
    }
    // Flow layout: a row until the width is used up, a page until its height
    // is. Every slot is as wide as its picture or its full name.
    struct Placed {
        QPoint at;
        int index;
    };
    // Starts with one page, so an empty list of entries still gives a sheet with its title.
    QVector<QVector<Placed>> pages(1);
    QVector<int> pageHeights;
    int x = 10, y = kTop, rowH = 0;
    for (int i = 0; i < tiles.size(); ++i) {
        // Taking the name's width into account keeps a long name under a small picture from
        // running into the next slot.
        const int w = std::max({tiles[i].image.width(), kMinSlot, PixelFont::textWidth(tiles[i].entry->name)});
        const int h = tiles[i].image.height() + PixelFont::textHeight() + 7;
        // The test on x lets a slot that is first in its row stay there however wide it is,
        // instead of leaving an empty row above it.
        if (x + w > kContactSheetWidth - 10 && x > 10) {
            x = 10;
            y += rowH + 12;
            rowH = 0;
        }
        if (y + h > kContactSheetMaxHeight - 20 && y > kTop) {
            pageHeights.push_back(y);
            pages.push_back({});
            y = kTop;
        }
        pages.last().push_back({QPoint(x, y), i});
        x += w + 14;
        rowH = std::max(rowH, h);
    }
    pageHeights.push_back(y + rowH + 20);
    QVector<QImage> sheets;
    for (int n = 0; n < pages.size(); ++n) {
        QImage sheet(kContactSheetWidth, std::min(pageHeights[n], kContactSheetMaxHeight),
                     QImage::Format_ARGB32_Premultiplied);
        sheet.fill(QColor(24, 24, 28));
        QPainter p(&sheet);
        const QString heading =
            pages.size() == 1 ? title : QStringLiteral("%1  PAGE %2 OF %3").arg(title).arg(n + 1).arg(pages.size());
        PixelFont::draw(p, 10, 10, heading, QColor(102, 204, 255), 2);
        for (const Placed& pl : pages[n]) {
            const Tile& t = tiles[pl.index];
            p.drawImage(pl.at, t.image);
            PixelFont::draw(p, pl.at.x(), pl.at.y() + t.image.height() + 3, t.entry->name, QColor(140, 140, 150));
        }
        p.end();
        sheets.push_back(sheet);
    }
    return sheets;
}

} // namespace qarn::art
