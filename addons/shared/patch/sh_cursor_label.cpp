/*
 * Paints a row or column of header cells from two pictures of equal layout, with at most one cell
 * taken from the highlighted picture. The constructor turns the pitch text into a table of cell
 * starts; moving or hiding the cursor only changes the index and repaints, and painting looks the
 * start up through cellOffset().
 */
#include "addons/shared/patch/sh_cursor_label.h"

#include <QPainter>

#include "utilities/utl_helpers.h"

CCursorLabel::CCursorLabel(QWidget* parent, const char* name, const QString& offImage, const QString& onImage,
                           int cellCount, int cellWidth, int cellHeight, const QString& cellSizes, bool horizontal,
                           int x, int y)
    : QFrame(parent), m_count(cellCount), m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_x(x), m_y(y),
      m_horizontal(horizontal)
{
    if (name)
        setObjectName(QLatin1String(name));
    if (!offImage.isEmpty())
        m_off = NS_Utilities::loadPixmap(offImage);
    if (!onImage.isEmpty())
        m_on = NS_Utilities::loadPixmap(onImage);
    buildOffsets(cellSizes);
}

void CCursorLabel::buildOffsets(const QString& cellSizes)
{
    std::vector<int> sizes;
    // Empty pieces are dropped, while a piece that is not a number becomes 0 and adds no distance.
    for (const QString& piece : cellSizes.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        sizes.push_back(piece.trimmed().toInt());
    m_offsets.clear();
    if (m_count <= 0)
        return;
    m_offsets.reserve(std::size_t(m_count));
    m_offsets.push_back(m_horizontal ? m_x : m_y);
    // Without a pitch the cells cannot be placed apart: they all start at
    // the origin.
    int sum = 0;
    for (std::size_t k = 0; int(m_offsets.size()) < m_count; ++k) {
        if (!sizes.empty())
            sum += sizes[k % sizes.size()];
        m_offsets.push_back(sum);
    }
}

int CCursorLabel::cellOffset(int index) const
{
    // The lookup is guarded because callers may pass an index such as -1.
    return index >= 0 && index < int(m_offsets.size()) ? m_offsets[std::size_t(index)] : 0;
}

void CCursorLabel::setCursorIndex(int index)
{
    if (m_count <= 0 || index == m_cursor)
        return;
    m_previous = m_cursor;
    // Only the upper end is clamped: with 8 cells, index 20 becomes 7, while a negative index is
    // stored as given and paintEvent tests for it.
    m_cursor = index >= m_count ? m_count - 1 : index;
    repaint();
}

void CCursorLabel::hideCursor()
{
    if (m_count <= 0)
        return;
    m_previous = m_cursor;
    m_cursor = -1;
    repaint();
}

void CCursorLabel::paintEvent(QPaintEvent*)
{
    if (m_off.isNull() || m_on.isNull())
        return;
    QPainter p(this);
    // The whole base picture is drawn each time, which also wipes the previous highlight.
    p.drawPixmap(0, 0, m_off);
    if (m_cursor < 0)
        return;
    const int o = cellOffset(m_cursor);
    const QRect cell =
        m_horizontal ? QRect(o, m_y, m_cellWidth, m_cellHeight) : QRect(m_x, o, m_cellWidth, m_cellHeight);
    // The same rectangle is source and target, so the highlighted cell lands exactly on its plain
    // form.
    p.drawPixmap(cell.topLeft(), m_on, cell);
}
