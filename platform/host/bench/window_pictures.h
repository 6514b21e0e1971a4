#pragma once
// What a user sees of a window, and what the window would show if painted
// anew: the check for a lost update (a window that changed but whose
// picture did not follow).
//
// The shown picture is read from the platform: the screen's grab of the
// top-level window (offscreen, the pixels its backing store flushed; on a
// display, the screen's). The fresh picture renders the same rectangle of
// the top-level from what its widgets hold now (QWidget::grab paints every
// widget in it afresh, the workspace's background and any window over
// another included), so the two are equal pixel for pixel unless a change
// was never repainted.

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace {

QImage shownPixels(QWidget* top, const QRect& rect)
{
    QScreen* screen = top->screen();
    if (!screen)
        return QImage();
    return screen->grabWindow(top->winId(), rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage freshPixels(QWidget* top, const QRect& rect)
{
    return top->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels in which two pictures differ (all of them when their sizes do).
qint64 differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return qint64(std::max(a.width() * a.height(), b.width() * b.height()));
    qint64 n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            n += pa[x] != pb[x] ? 1 : 0;
    }
    return n;
}

// The smallest rectangle that holds the pixels in which two pictures of one
// size differ.
QRect differingRect(const QImage& a, const QImage& b)
{
    QRect r;
    if (a.size() != b.size())
        return QRect(QPoint(0, 0), a.size().expandedTo(b.size()));
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (pa[x] != pb[x])
                r |= QRect(x, y, 1, 1);
    }
    return r;
}

// Keeps both pictures of a window that differ, for a look; the first path.
QString keepPictures(const QString& name, const QImage& shown, const QImage& fresh)
{
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    const QString base = QDir(QDir::tempPath()).filePath(QStringLiteral("windows_bench-") + file);
    shown.save(base + QStringLiteral("-shown.png"));
    fresh.save(base + QStringLiteral("-fresh.png"));
    return base + QStringLiteral("-shown.png");
}

} // namespace
