// The grid layout: cell positions and the frame around them.
#include "utilities/utl_grid_layout.h"

#include "tests/support/qarn_test_app.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QWidget>

#include <set>
#include <vector>

using namespace NS_Utilities;

namespace {

// Stands in for a concrete grid: createGroup() asks createWidget() for each cell, and this
// override logs the request and hands back a 20 by 10 widget, or null for cells listed in empty.
// The frame position (5, 7) and tag 99 are fixed here, so the test can look for them afterwards.
class Cells : public CGridLayout_qarn3 {
public:
    Cells(int cellCount, int cellsPerLine, int hs, int vs, bool byRows)
        : CGridLayout_qarn3(nullptr, QPoint(5, 7), 99, cellCount, cellsPerLine, hs, vs, byRows, QPoint(0, 0))
    {
    }
    std::set<int> empty; // cells left empty
    std::vector<QPoint> positions;
    std::vector<int> tags;

    QWidget* createWidget(QWidget* frame, const QPoint& position, int number, int cellTag) override
    {
        // Logged before the empty check, so tags gets an entry for every request while positions
        // gets one per widget made.
        tags.push_back(cellTag);
        if (empty.count(number))
            return nullptr;
        auto* w = new QWidget(frame);
        w->setGeometry(QRect(position, QSize(20, 10)));
        positions.push_back(position);
        return w;
    }
};

TEST(GridLayoutTest, CellsAndFrame)
{
    qarnTestApp(QarnTestSettings::Private);
    struct Case {
        const char* what;
        int count, perLine, hs, vs;
        bool rowMajor;
        std::set<int> empty;
        std::vector<QPoint> positions;
        QSize frame;
    };
    // Steps are widget size plus gap: 20 + 2 = 22 across, 10 + 4 = 14 down. Three across and two
    // down give a frame of 3 * 20 + 2 * 2 = 64 by 2 * 10 + 4 = 24.
    const Case cases[] = {
        {"5 cells, 3 a row", 5, 3, 2, 4, true, {}, {{0, 0}, {22, 0}, {44, 0}, {0, 14}, {22, 14}}, {64, 24}},
        // No line full: one cell and one gap more than the cells use.
        {"2 cells, 3 a row", 2, 3, 2, 2, true, {}, {{0, 0}, {22, 0}}, {64, 10}},
        {"6 cells, 3 a row", 6, 3, 2, 4, true, {}, {{0, 0}, {22, 0}, {44, 0}, {0, 14}, {22, 14}, {44, 14}}, {64, 24}},
        {"5 cells, 3 a column", 5, 3, 2, 4, false, {}, {{0, 0}, {0, 14}, {0, 28}, {22, 0}, {22, 14}}, {42, 38}},
        // An empty cell leaves the cursor where it was.
        {"empty cell 2", 3, 3, 2, 4, true, {2}, {{0, 0}, {22, 0}}, {42, 10}},
    };
    for (const Case& c : cases) {
        QWidget parent;
        Cells grid(c.count, c.perLine, c.hs, c.vs, c.rowMajor);
        // Must be set before createGroup(), which is when createWidget() reads it.
        grid.empty = c.empty;
        int created = 0;
        QObject::connect(&grid, &CGridLayout_qarn3::widgetCreated, [&](QWidget*) { ++created; });
        QFrame* frame = grid.createGroup(&parent);
        ASSERT_NE(frame, nullptr) << c.what;
        EXPECT_EQ(frame->parentWidget(), &parent) << c.what;
        EXPECT_EQ(grid.positions, c.positions) << c.what;
        EXPECT_EQ(frame->pos(), QPoint(5, 7)) << c.what;
        EXPECT_EQ(frame->size(), c.frame) << c.what;
        EXPECT_EQ(created, c.count) << c.what; // also for empty cells
        // Parentheses matter: braces would build a two-element vector of count and 99.
        EXPECT_EQ(grid.tags, std::vector<int>(size_t(c.count), 99)) << c.what;
    }
}

} // namespace
