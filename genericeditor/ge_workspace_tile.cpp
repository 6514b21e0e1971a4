#include "genericeditor/ge_workspace_tile.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>
#include <QScrollBar>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace NS_WorkspaceTile {

namespace {

// ---- Packing without overlap ----

// A run of the skyline of the windows placed so far: the columns from x on,
// width wide, are taken from the top down to y.
struct TRun {
    int x, width, y;
};

// The skyline after a window of the width was placed at x with its bottom at y.
void raise(std::vector<TRun>& skyline, int x, int width, int y)
{
    const int end = x + width;
    std::vector<TRun> next;
    bool placed = false;
    for (const TRun& r : skyline) {
        const int runEnd = r.x + r.width;
        if (r.x < x)
            next.push_back({r.x, std::min(runEnd, x) - r.x, r.y});
        if (!placed && runEnd > x) {
            next.push_back({x, width, y});
            placed = true;
        }
        if (runEnd > end) {
            const int from = std::max(r.x, end);
            next.push_back({from, runEnd - from, r.y});
        }
    }
    skyline.clear();
    for (const TRun& r : next) {
        if (!skyline.empty() && skyline.back().y == r.y)
            skyline.back().width += r.width;
        else
            skyline.push_back(r);
    }
}

// Places the windows in the order given, each as high and then as far left
// as it fits inside the area beside or below those placed before it; false
// when one does not fit.
bool pack(const QSize& area, const QList<TTileWindow>& windows, const QList<int>& order, QList<QPoint>* positions)
{
    std::vector<TRun> skyline {{0, area.width(), 0}};
    QList<QPoint> at(windows.size());
    for (int i : order) {
        const QSize size = windows[i].size;
        int bestX = -1, bestY = 0;
        for (size_t r = 0; r < skyline.size(); ++r) {
            const int x = skyline[r].x;
            if (x + size.width() > area.width())
                break;
            int y = 0;
            for (size_t k = r; k < skyline.size() && skyline[k].x < x + size.width(); ++k)
                y = std::max(y, skyline[k].y);
            if (y + size.height() <= area.height() && (bestX < 0 || y < bestY)) {
                bestX = x;
                bestY = y;
            }
        }
        if (bestX < 0)
            return false;
        at[i] = QPoint(bestX, bestY);
        raise(skyline, bestX, size.width(), bestY + size.height());
    }
    *positions = at;
    return true;
}

// ---- Rows or columns that overlap ----

int along(const QSize& s, bool rows) { return rows ? s.width() : s.height(); }
int across(const QSize& s, bool rows) { return rows ? s.height() : s.width(); }

// The first index of each of `groups` consecutive groups of the lengths, so
// that the longest group is as short as it can be.
QList<int> split(const QList<int>& lengths, int groups)
{
    const int n = int(lengths.size());
    std::vector<qint64> prefix(n + 1, 0);
    for (int i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + lengths[i];
    constexpr qint64 kNone = std::numeric_limits<qint64>::max();
    // longest[k][j]: the longest group when the first j lengths make k groups.
    std::vector<std::vector<qint64>> longest(groups + 1, std::vector<qint64>(n + 1, kNone));
    std::vector<std::vector<int>> start(groups + 1, std::vector<int>(n + 1, 0));
    longest[0][0] = 0;
    for (int k = 1; k <= groups; ++k)
        for (int j = k; j <= n; ++j)
            for (int i = k - 1; i < j; ++i) {
                if (longest[k - 1][i] == kNone)
                    continue;
                const qint64 l = std::max(longest[k - 1][i], prefix[j] - prefix[i]);
                if (l < longest[k][j]) {
                    longest[k][j] = l;
                    start[k][j] = i;
                }
            }
    QList<int> starts(groups);
    for (int k = groups, j = n; k > 0; j = start[k][j], --k)
        starts[k - 1] = start[k][j];
    return starts;
}

// Where runs of the lengths go in the room, in order from 0: side by side
// while they fit; else each later one over the one before, the first at 0
// and the last at the far end, and each inside the room where it can be.
QList<int> spread(const QList<int>& lengths, int room)
{
    const qint64 total = std::accumulate(lengths.cbegin(), lengths.cend(), qint64(0));
    const int last = lengths.isEmpty() ? 0 : lengths.last();
    const bool overlap = total > room;
    QList<int> at;
    qint64 prefix = 0;
    for (int length : lengths) {
        qint64 p = prefix;
        if (overlap)
            p = total > last ? prefix * std::max(0, room - last) / (total - last) : 0;
        at << int(std::clamp<qint64>(p, 0, std::max(0, room - length)));
        prefix += length;
    }
    return at;
}

// The windows sorted by the room they take across the groups, tallest (or
// widest) first, in `groups` rows or columns of about the same length; each
// later window over the earlier ones.
TTiling groupsOf(const QSize& area, const QList<TTileWindow>& windows, bool rows, int groups)
{
    QList<int> order(windows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return across(windows[a].size, rows) > across(windows[b].size, rows); });
    QList<int> lengths;
    for (int i : order)
        lengths << along(windows[i].size, rows);
    QList<int> starts = split(lengths, groups);
    starts << int(order.size());
    QList<int> extents;
    for (int g = 0; g < groups; ++g) {
        int extent = 0;
        for (int k = starts[g]; k < starts[g + 1]; ++k)
            extent = std::max(extent, across(windows[order[k]].size, rows));
        extents << extent;
    }
    const QList<int> groupAt = spread(extents, across(area, rows));
    TTiling t;
    t.positions.resize(windows.size());
    for (int g = 0; g < groups; ++g) {
        const QList<int> at = spread(lengths.mid(starts[g], starts[g + 1] - starts[g]), along(area, rows));
        for (int k = starts[g]; k < starts[g + 1]; ++k) {
            const int a = at[k - starts[g]], c = groupAt[g];
            t.positions[order[k]] = rows ? QPoint(a, c) : QPoint(c, a);
        }
    }
    t.stacking = order;
    return t;
}

// ---- How well a tiling shows the windows ----

qint64 areaOf(const QRegion& region)
{
    qint64 a = 0;
    for (const QRect& r : region)
        a += qint64(r.width()) * r.height();
    return a;
}

struct TScore {
    int titlesHidden = 0; // windows whose title bar is less than half in sight
    qint64 covered = 0; // the window area out of sight: under other windows or outside the area
    bool operator<(const TScore& o) const
    {
        return titlesHidden != o.titlesHidden ? titlesHidden < o.titlesHidden : covered < o.covered;
    }
};

TScore scoreOf(const QSize& area, const QList<TTileWindow>& windows, const TTiling& t)
{
    TScore s;
    const QRegion room(QRect(QPoint(0, 0), area));
    QRegion above;
    for (int k = int(t.stacking.size()) - 1; k >= 0; --k) {
        const int i = t.stacking[k];
        const QRect rect(t.positions[i], windows[i].size);
        const QRegion seen = QRegion(rect).intersected(room).subtracted(above);
        s.covered += qint64(rect.width()) * rect.height() - areaOf(seen);
        const QRect title(rect.topLeft(), QSize(rect.width(), windows[i].titleHeight));
        if (2 * areaOf(seen.intersected(title)) < qint64(title.width()) * title.height())
            ++s.titlesHidden;
        above += rect;
    }
    return s;
}

// ---- The workspace ----

// The size a frame keeps: its own within the bounds of its window (a window
// of fixed size gives its frame that size and the frame's decoration) and,
// where the bounds allow, within the area.
QSize frameSize(const QMdiSubWindow* frame, const QSize& area)
{
    const QMargins m = frame->contentsMargins();
    const QSize decoration(m.left() + m.right(), m.top() + m.bottom());
    QSize largest = frame->maximumSize();
    if (const QWidget* w = frame->widget())
        largest = largest.boundedTo(w->maximumSize() + decoration);
    const QSize smallest = frame->minimumSizeHint().expandedTo(frame->minimumSize());
    return frame->size().boundedTo(area).boundedTo(largest).expandedTo(smallest);
}

} // namespace

TTiling tileLayout(const QSize& area, const QList<TTileWindow>& windows)
{
    TTiling t;
    const int n = int(windows.size());
    if (n == 0)
        return t;
    QList<int> given(n);
    std::iota(given.begin(), given.end(), 0);
    auto sortedBy = [&](auto key) {
        QList<int> order = given;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return key(windows[a].size) > key(windows[b].size); });
        return order;
    };
    const QList<int> orders[] = {sortedBy([](const QSize& s) { return s.height(); }),
                                 sortedBy([](const QSize& s) { return qint64(s.width()) * s.height(); }),
                                 sortedBy([](const QSize& s) { return s.width(); }), given};
    // Without overlap: the packing that leaves the most room at the bottom.
    int lowest = std::numeric_limits<int>::max();
    for (const QList<int>& order : orders) {
        QList<QPoint> positions;
        if (!pack(area, windows, order, &positions))
            continue;
        int bottom = 0;
        for (int i = 0; i < n; ++i)
            bottom = std::max(bottom, positions[i].y() + windows[i].size.height());
        if (bottom < lowest) {
            lowest = bottom;
            t.positions = positions;
            t.stacking = given;
        }
    }
    if (!t.positions.isEmpty())
        return t;
    // Else the rows or columns that keep the most in sight.
    TScore best;
    for (bool rows : {true, false})
        for (int groups = 1; groups <= n; ++groups) {
            const TTiling candidate = groupsOf(area, windows, rows, groups);
            const TScore score = scoreOf(area, windows, candidate);
            if (t.positions.isEmpty() || score < best) {
                best = score;
                t = candidate;
            }
        }
    return t;
}

void tileWorkspace(QMdiArea* workspace)
{
    if (!workspace)
        return;
    QList<QMdiSubWindow*> frames;
    for (QMdiSubWindow* frame : workspace->subWindowList(QMdiArea::CreationOrder))
        if (frame->isVisible() && !frame->isMinimized())
            frames << frame;
    if (frames.isEmpty())
        return;
    for (QMdiSubWindow* frame : frames)
        if (frame->isMaximized())
            frame->showNormal();
    // From the workspace's origin, over the room its scroll bars take while
    // windows lie outside it: once all are inside, the bars go.
    QScrollBar* across = workspace->horizontalScrollBar();
    QScrollBar* down = workspace->verticalScrollBar();
    across->setValue(0);
    down->setValue(0);
    QSize area = workspace->viewport()->size();
    if (down->isVisible())
        area.rwidth() += down->width();
    if (across->isVisible())
        area.rheight() += across->height();
    QList<TTileWindow> windows;
    for (QMdiSubWindow* frame : frames)
        windows << TTileWindow {frameSize(frame, area), frame->contentsMargins().top()};
    const TTiling t = tileLayout(area, windows);
    for (int i = 0; i < frames.size(); ++i)
        frames[i]->setGeometry(QRect(t.positions[i], windows[i].size));
    for (int i : t.stacking)
        frames[i]->raise();
}

} // namespace NS_WorkspaceTile
