// The window shot's check of the picture itself: a window that painted
// nothing (its updates held, its first paint skipped) grabs as one colour or
// as whatever the picture's memory held before, which differs from one grab
// to the next.
#include "tests/support/window_shot/ws_window_shot.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace {

// A drawn window shows at least this many colours...
constexpr int kFewestColours = 4;
// ...and none of them covers more than this share of it.
constexpr double kMostOneColour = 0.97;

QImage grabbed(QWidget* window) { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

} // namespace

QStringList CWindowShot::pictureFaults(QWidget* window)
{
    QStringList faults;
    // Two grabs with no event between them: the window is the same, so
    // must be its pictures.
    const QImage first = grabbed(window);
    const QImage second = grabbed(window);
    if (first.isNull() || first.size() != second.size()) {
        faults << QStringLiteral("no picture");
        return faults;
    }
    QHash<QRgb, int> counts;
    int differing = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            ++counts[a[x] | 0xFF000000u];
            if ((a[x] | 0xFF000000u) != (b[x] | 0xFF000000u))
                ++differing;
        }
    }
    const qint64 pixels = qint64(first.width()) * first.height();
    if (counts.size() < kFewestColours)
        faults << QStringLiteral("%1 colours").arg(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > kMostOneColour * double(pixels))
            faults << QStringLiteral("%1 covers %2 % of it")
                          .arg(QColor::fromRgb(it.key()).name())
                          .arg(100.0 * it.value() / double(pixels), 0, 'f', 1);
    if (differing > 0)
        faults << QStringLiteral("%1 pixels differ between two shots").arg(differing);
    return faults;
}
