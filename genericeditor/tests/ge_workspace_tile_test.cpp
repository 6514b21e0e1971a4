// Windows > Tile: the layout of windows of given sizes (a table: sets that
// fit side by side, beside a tall one, and sets larger than the workspace),
// and a workspace of windows of fixed size, some of their frames larger than
// their windows, one maximised, one resizable and larger than the
// workspace: afterwards each frame fits its window again, with the window
// right under the title bar, inside the workspace and in sight.

#include "genericeditor/ge_workspace_tile.h"
#include "tests/support/qarn_test_app.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace NS_WorkspaceTile;

namespace {

constexpr int kTitle = 24;

QList<TTileWindow> windowsOf(const QList<QSize>& sizes)
{
    QList<TTileWindow> windows;
    for (const QSize& s : sizes)
        windows << TTileWindow {s, kTitle};
    return windows;
}

// The part of window i's title bar that no window above it covers, as a
// share of the title bar.
double titleInSight(const QSize& area, const QList<TTileWindow>& windows, const TTiling& t, int i)
{
    const QRect title(t.positions[i], QSize(windows[i].size.width(), windows[i].titleHeight));
    QRegion seen = QRegion(title).intersected(QRect(QPoint(0, 0), area));
    for (int k = int(t.stacking.indexOf(i)) + 1; k < t.stacking.size(); ++k)
        seen -= QRect(t.positions[t.stacking[k]], windows[t.stacking[k]].size);
    qint64 a = 0;
    for (const QRect& r : seen)
        a += qint64(r.width()) * r.height();
    return double(a) / (qint64(title.width()) * title.height());
}

} // namespace

TEST(WorkspaceTile, EveryWindowInsideAndInSightOverlappingOnlyWhenTheRoomIsShort)
{
    // The windows a user opens at once: CH 1-16, Master, Selected Channel,
    // Scene, Rack and a rack module's editor, with their frames.
    const QList<QSize> desk = {{874, 678}, {148, 478}, {833, 643}, {1032, 668}, {648, 732}, {844, 496}};
    const struct {
        const char* name;
        QSize area;
        QList<QSize> sizes;
        bool roomForAll; // the windows fit side by side
    } cases[] = {
        {"one window", {800, 600}, {{300, 200}}, true},
        {"six alike", {1300, 700}, QList<QSize>(6, QSize(400, 300)), true},
        {"two beside a tall one", {1300, 700}, {{400, 300}, {800, 600}, {400, 300}}, true},
        {"a tall one and a row of small ones",
         {1000, 700},
         {{200, 150}, {300, 650}, {200, 150}, {200, 150}, {200, 150}, {200, 150}, {200, 150}},
         true},
        {"the user's desk", {1600, 959}, desk, false},
        {"the user's desk on a smaller screen", {1280, 760}, desk, false},
        {"nine alike in the room of four", {800, 600}, QList<QSize>(9, QSize(400, 300)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<TTileWindow> windows = windowsOf(c.sizes);
        const TTiling t = tileLayout(c.area, windows);
        ASSERT_EQ(t.positions.size(), windows.size());
        QList<int> stacking = t.stacking;
        std::sort(stacking.begin(), stacking.end());
        for (int i = 0; i < windows.size(); ++i)
            EXPECT_EQ(stacking.value(i), i) << "each window once in the stacking";
        for (int i = 0; i < windows.size(); ++i) {
            const QRect r(t.positions[i], windows[i].size);
            EXPECT_TRUE(QRect(QPoint(0, 0), c.area).contains(r)) << "window " << i << " at " << r.x() << "," << r.y();
            EXPECT_GE(titleInSight(c.area, windows, t, i), 0.5) << "the title bar of window " << i;
            for (int j = 0; j < i && c.roomForAll; ++j)
                EXPECT_FALSE(r.intersects(QRect(t.positions[j], windows[j].size))) << i << " over " << j;
        }
    }
    // A window larger than the area starts at its top left corner, the
    // others inside it.
    const QList<TTileWindow> large = windowsOf({{300, 200}, {1000, 800}});
    const TTiling t = tileLayout({800, 600}, large);
    EXPECT_EQ(t.positions[1], QPoint(0, 0));
    EXPECT_TRUE(QRect(0, 0, 800, 600).contains(QRect(t.positions[0], large[0].size)));
}

TEST(WorkspaceTile, FramesFitTheirWindowsInsideTheWorkspaceInSight)
{
    qarnTestApp();
    QMdiArea workspace;
    workspace.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    workspace.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    workspace.resize(1400, 900);
    workspace.show();
    const QList<QSize> fixed = {{866, 650}, {140, 450}, {825, 615}, {640, 704}, {836, 468}};
    QList<QMdiSubWindow*> frames;
    for (const QSize& s : fixed) {
        auto* w = new QWidget;
        w->setFixedSize(s);
        frames << workspace.addSubWindow(w);
        frames.last()->show();
    }
    // A resizable window larger than the workspace.
    auto* free = new QWidget;
    free->setMinimumSize(300, 200);
    frames << workspace.addSubWindow(free);
    frames.last()->resize(1600, 1000);
    frames.last()->show();
    // Frames larger than their windows (as the toolkit's own tiling leaves
    // them), one far outside the workspace, one maximised.
    frames[3]->setGeometry(2000, 700, 1033, 733);
    frames[4]->resize(1033, 733);
    frames[2]->showMaximized();
    tileWorkspace(&workspace);
    QCoreApplication::processEvents();

    const QRect room(QPoint(0, 0), workspace.viewport()->size());
    EXPECT_FALSE(workspace.horizontalScrollBar()->isVisible() || workspace.verticalScrollBar()->isVisible())
        << "no scroll bars: every window is inside";
    for (int i = 0; i < frames.size(); ++i) {
        QMdiSubWindow* f = frames[i];
        SCOPED_TRACE(i);
        const QMargins m = f->contentsMargins();
        EXPECT_FALSE(f->isMaximized());
        if (i < fixed.size()) {
            EXPECT_EQ(f->size(), fixed[i] + QSize(m.left() + m.right(), m.top() + m.bottom()));
        }
        EXPECT_EQ(f->widget()->geometry(), f->contentsRect()) << "the window right under the title bar";
        EXPECT_TRUE(room.contains(f->geometry()));
        // Half its title bar or more in sight: where the workspace shows this frame there.
        int inSight = 0;
        for (int x = f->x(); x < f->x() + f->width(); ++x) {
            QWidget* at = workspace.viewport()->childAt(x, f->y() + m.top() / 2);
            inSight += at && (at == f || f->isAncestorOf(at)) ? 1 : 0;
        }
        EXPECT_GE(2 * inSight, f->width());
    }
    EXPECT_EQ(frames[5]->size(), room.size().boundedTo(QSize(1600, 1000)));
}
