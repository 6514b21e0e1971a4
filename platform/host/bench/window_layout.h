#pragma once
// Where the benchmark puts the workspace's windows: boxes packed without
// overlap, and what of each window a user then sees.

#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPoint>
#include <QRegion>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>

namespace {

// Places boxes without overlap, the tallest first, each as high and then as
// far left as it fits within width (and height, if given), at a corner that
// the boxes placed before make. A box that fits nowhere stays out (no
// position).
QList<std::optional<QPoint>> packBoxes(const QList<QSize>& sizes, int width, std::optional<int> height = {})
{
    QList<int> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sizes[a].height() > sizes[b].height(); });
    QList<std::optional<QPoint>> at(sizes.size());
    QList<QRect> placed;
    std::set<int> xs {0}, ys {0}; // the corners' columns and rows
    for (int i : order) {
        const auto fits = [&](const QRect& r) {
            if (r.x() + r.width() > width || (height && r.y() + r.height() > *height))
                return false;
            return std::none_of(placed.cbegin(), placed.cend(), [&](const QRect& p) { return p.intersects(r); });
        };
        std::optional<QRect> spot;
        for (auto y = ys.cbegin(); y != ys.cend() && !spot; ++y)
            for (auto x = xs.cbegin(); x != xs.cend() && !spot; ++x)
                if (const QRect r(QPoint(*x, *y), sizes[i]); fits(r))
                    spot = r;
        if (!spot)
            continue;
        placed << *spot;
        at[i] = spot->topLeft();
        xs.insert(spot->x() + spot->width());
        ys.insert(spot->y() + spot->height());
    }
    return at;
}

// The part of each of the workspace's shown windows that no window above it
// covers, within the workspace's view (in the view's coordinates). On a
// display, within the screen as well: the window system keeps no pixels of
// a window beyond it (the offscreen platform keeps a window's whole picture).
QHash<QMdiSubWindow*, QRegion> visibleParts(QMdiArea* workspace)
{
    QHash<QMdiSubWindow*, QRegion> parts;
    QWidget* viewport = workspace->viewport();
    QRect view = viewport->rect();
    if (QGuiApplication::platformName() != QLatin1String("offscreen") && viewport->screen()) {
        const QRect screen = viewport->screen()->geometry();
        view &= QRect(viewport->mapFromGlobal(screen.topLeft()), screen.size());
    }
    const QList<QMdiSubWindow*> stack = workspace->subWindowList(QMdiArea::StackingOrder); // bottom first
    QRegion covered;
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        QMdiSubWindow* sub = *it;
        if (!sub->isVisible())
            continue;
        const QRect r = sub->geometry() & view;
        parts.insert(sub, QRegion(r) - covered);
        covered += r;
    }
    return parts;
}

} // namespace
