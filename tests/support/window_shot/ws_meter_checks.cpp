// The window shot's check of the meters: while the console sends no
// readings (no signal; offline, or online before any meter data), every
// meter shows the least lit of its pictures. A meter's pictures are the
// cells of its frame strip (a pixmap or threshold meter) or its background
// picture (a bar meter); "lit" counts the pixels of a bright, saturated
// colour, which is what a lit segment or lamp has and a dark segment, a
// needle face, a caption or a frame has not.
#include "tests/support/window_shot/ws_window_shot.h"

#include "widgets/displays/meters/wdg_meter.h"
#include "widgets/displays/meters/wdg_meter_display.h"
#include "widgets/displays/meters/wdg_pixmap_meter.h"
#include "widgets/displays/meters/wdg_threshold_meter.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <climits>

namespace {

// A pixel is lit when its brightest channel reaches this...
constexpr int kLitValue = 150;
// ...and its channels spread by at least this (a colour, not a grey or cream).
constexpr int kLitSpread = 80;
// A meter is lit when it shows more lit pixels than its least lit picture,
// by more than this share of its area (about a third of one step of a 20-step strip).
constexpr double kLitShare = 0.02;

int litPixels(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            const int high = std::max({r, g, b}), low = std::min({r, g, b});
            if (high >= kLitValue && high - low >= kLitSpread)
                ++lit;
        }
    }
    return lit;
}

// The fewest lit pixels among the cells of a strip of columns x rows cells.
int leastLitCell(const QPixmap& strip, int columns, int rows)
{
    if (strip.isNull() || columns < 1 || rows < 1)
        return -1;
    const QImage image = strip.toImage();
    const QSize cell(image.width() / columns, image.height() / rows);
    if (cell.isEmpty())
        return -1;
    int least = INT_MAX;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            least =
                std::min(least, litPixels(image.copy(QRect(QPoint(column * cell.width(), row * cell.height()), cell))));
    return least;
}

// The lit pixels of the meter's least lit picture; -1 for a meter without pictures.
int litAtRest(CMeterDisplay_qarn3* meter)
{
    if (auto* pixmap = qobject_cast<CPixmapMeter_qarn3*>(meter)) {
        const bool frameColumns = pixmap->subDirection() == CPixmapMeter_qarn3::RowImages;
        const int frames = pixmap->nSubImages(), categories = pixmap->nImageCategories();
        return leastLitCell(pixmap->combinedImage(), frameColumns ? frames : categories,
                            frameColumns ? categories : frames);
    }
    if (auto* threshold = qobject_cast<CThresholdMeter_qarn3*>(meter))
        return leastLitCell(threshold->combinedImage(), 1, threshold->nSubImages());
    if (auto* bar = qobject_cast<CMeter_qarn3*>(meter)) {
        const QPixmap background = bar->meterBgndImage();
        if (background.isNull() || bar->meterImage().isNull())
            return -1;
        return litPixels(background.toImage().copy(bar->rect()));
    }
    return -1;
}

} // namespace

QStringList CWindowShot::litMeters(QWidget* root)
{
    QStringList lit;
    QList<CMeterDisplay_qarn3*> meters = root->findChildren<CMeterDisplay_qarn3*>();
    if (auto* self = qobject_cast<CMeterDisplay_qarn3*>(root))
        meters.prepend(self);
    for (CMeterDisplay_qarn3* meter : meters) {
        if (!meter->isVisibleTo(root) || meter->size().isEmpty())
            continue;
        const int atRest = litAtRest(meter);
        if (atRest < 0)
            continue;
        const int shown = litPixels(meter->grab().toImage());
        const int area = meter->width() * meter->height();
        if (shown - atRest > kLitShare * area)
            lit << QStringLiteral("%1 (%2): %3 of %4 pixels lit, %5 at rest")
                       .arg(meter->objectName(), QString::fromLatin1(meter->metaObject()->className()))
                       .arg(shown)
                       .arg(area)
                       .arg(atRest);
    }
    return lit;
}
