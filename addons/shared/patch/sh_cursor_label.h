#pragma once
// CCursorLabel: a strip of header cells beside an assignment or patch grid.
// It draws one picture of all its cells and, over it, the highlighted form of
// the one cell under the grid's cursor, copied from a second picture of the
// same layout. It binds no parameter and takes no input; its window moves
// the highlight from the grid's cursor signals.
//
// The cells start at cyclic pitches: "14;15" puts cell i (i >= 1) at the sum
// of the first i pitches taken in turn (0, 14, 29, 43, ...), "15;15;15;17"
// leaves a wider gap after every fourth cell.

#include <QFrame>
#include <QPixmap>
#include <QString>
#include <vector>

class CCursorLabel : public QFrame {
    Q_OBJECT
public:
    // Images are found by file name in the add-on's images; an empty name
    // leaves that image null, and a strip lacking either image draws nothing.
    // x and y: the cells' x (vertical strip) or y (horizontal strip), and the
    // start offset along the strip.
    CCursorLabel(QWidget* parent, const char* name, const QString& offImage, const QString& onImage, int cellCount,
                 int cellWidth, int cellHeight, const QString& cellSizes, bool horizontal, int x, int y);

    // Moves the highlight to cell index (clamped to the last cell; a
    // negative index shows none). Nothing without cells or for the current cell.
    void setCursorIndex(int index);
    // Removes the highlight; the previous index keeps the cell it was on.
    void hideCursor();
    // The start of the cell along the strip; 0 outside the strip.
    virtual int cellOffset(int index) const;

    int cursorIndex() const { return m_cursor; }
    int previousIndex() const { return m_previous; }
    int cellCount() const { return m_count; }
    bool isHorizontal() const { return m_horizontal; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildOffsets(const QString& cellSizes);

    int m_previous = -1;
    int m_cursor = -1;
    int m_count;
    int m_cellWidth;
    int m_cellHeight;
    int m_x;
    int m_y;
    bool m_horizontal;
    QPixmap m_on;
    QPixmap m_off;
    std::vector<int> m_offsets;
};
