#pragma once
// Windows > Tile: the workspace's shown windows side by side, each wholly
// inside the workspace where its size allows and at the size it has (a
// window of a fixed size keeps it exactly, its frame fitting it, so that its
// content sits right under its title bar; a resizable window keeps its size
// within its bounds and the workspace).
//
// The windows are first packed without overlapping, the tallest first, each
// as high and then as far left as it fits. When they cannot all be placed so,
// they go in rows (or columns) that overlap as little as possible: each
// later window over the earlier ones, so that every window keeps its title
// bar in sight where the room allows, and the least of all windows is
// covered.

#include <QList>
#include <QPoint>
#include <QSize>

class QMdiArea;

namespace NS_WorkspaceTile {

struct TTileWindow {
    QSize size; // the frame's, which tiling keeps
    int titleHeight = 0; // the frame's title bar, at its top
};

struct TTiling {
    QList<QPoint> positions; // the top left corner of each window, in the order given
    QList<int> stacking; // the windows from the bottom one to the top one
};

// Places windows of the given sizes in an area of the given size.
TTiling tileLayout(const QSize& area, const QList<TTileWindow>& windows);

// Tiles the shown, not minimised windows of the workspace (a maximised one
// is shown normally first).
void tileWorkspace(QMdiArea* workspace);

} // namespace NS_WorkspaceTile
