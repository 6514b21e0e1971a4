// CGrid_qarn3, widget side: cell geometry, the size and disabled-area
// strings, painting, the line cursor and the gestures that request a change.

#include "widgets/controls/patchgrid/wdg_grid.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include "widgets/controls/patchgrid/wdg_grid_data.h"

namespace {
constexpr int kDefaultCell = 13;
constexpr int kMinCell = 2, kMaxCell = 50;
constexpr int kDefaultLine = 1;
constexpr int kMinLine = 1, kMaxLine = 14;
constexpr int kDefaultRowLine = 2;
constexpr int kMinCursor = 2, kMaxCursor = 13;
const QColor kDefaultGridLine(58, 58, 71);
const QColor kDisabledFill(200, 200, 200);

const QRegularExpression& commaSeparator()
{
    static const QRegularExpression re(QStringLiteral("\\s*,\\s*"));
    return re;
}
const QRegularExpression& semicolonSeparator()
{
    static const QRegularExpression re(QStringLiteral("\\s*;\\s*"));
    return re;
}
const QRegularExpression& rectangleForm()
{
    static const QRegularExpression re(QStringLiteral("^\\(\\d+,\\d+,\\d+,\\d+\\)"));
    return re;
}
} // namespace

CGrid_qarn3::CGrid_qarn3(QWidget* parent, const char*)
    : QWidget(parent), TBoundControl_qarn3(this), d(std::make_unique<CGridData>()), m_cursorColour(Qt::red),
      m_gridColour(kDefaultGridLine)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    if (parent) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, parent->palette().color(QPalette::Window));
        setPalette(pal);
    }
    applyDefaultStyle();
    resize(gridWidth(), gridHeight());
    TBoundControl_qarn3::setNumDefaultKind(0);
    TBoundControl_qarn3::setUndoEnable(false);
}

CGrid_qarn3::~CGrid_qarn3() { unwatchKeys(); }

// ---- geometry ----

int CGrid_qarn3::cellLeft(int column) const
{
    int x = 0;
    for (int k = 0; k < column && k < d->columns.size(); ++k)
        x += d->columns[k].size + d->columns[k].line;
    return x;
}
int CGrid_qarn3::cellRight(int column) const { return cellLeft(column) + cellWidth(column); }
int CGrid_qarn3::cellTop(int row) const
{
    int y = 0;
    for (int k = 0; k < row && k < d->rows.size(); ++k)
        y += d->rows[k].size + d->rows[k].line;
    return y;
}
int CGrid_qarn3::cellBottom(int row) const { return cellTop(row) + cellHeight(row); }
int CGrid_qarn3::cellWidth(int column) const
{
    return column >= 0 && column < d->columns.size() ? d->columns[column].size : 0;
}
int CGrid_qarn3::cellHeight(int row) const { return row >= 0 && row < d->rows.size() ? d->rows[row].size : 0; }
int CGrid_qarn3::gridWidth(int column) const
{
    return column >= 0 && column < d->columns.size() ? d->columns[column].line : 0;
}
int CGrid_qarn3::gridHeight(int row) const { return row >= 0 && row < d->rows.size() ? d->rows[row].line : 0; }
void CGrid_qarn3::setCellWidth(int column, int width)
{
    if (column >= 0 && column < d->columns.size())
        d->columns[column].size = width;
}
void CGrid_qarn3::setCellHeight(int row, int height)
{
    if (row >= 0 && row < d->rows.size())
        d->rows[row].size = height;
}
void CGrid_qarn3::setGridWidth(int column, int width)
{
    if (column >= 0 && column < d->columns.size())
        d->columns[column].line = width;
}
void CGrid_qarn3::setGridHeight(int row, int height)
{
    if (row >= 0 && row < d->rows.size())
        d->rows[row].line = height;
}
int CGrid_qarn3::gridWidth() const { return d->columns.isEmpty() ? 0 : cellRight(cols() - 1); }
int CGrid_qarn3::gridHeight() const { return d->rows.isEmpty() ? 0 : cellBottom(rows() - 1); }
int CGrid_qarn3::cols() const { return int(d->columns.size()); }
int CGrid_qarn3::rows() const { return int(d->rows.size()); }
int CGrid_qarn3::channels() const { return d->orientation == ChannelsAcross ? cols() : rows(); }
int CGrid_qarn3::fields() const { return d->orientation == ChannelsAcross ? rows() : cols(); }
int CGrid_qarn3::getChannelIndex(int row, int col) const { return d->orientation == ChannelsAcross ? col : row; }
int CGrid_qarn3::getFieldIndex(int row, int col) const { return d->orientation == ChannelsAcross ? row : col; }
int CGrid_qarn3::getGridCol(int channel, int field) const { return d->orientation == ChannelsAcross ? channel : field; }
int CGrid_qarn3::getGridRow(int channel, int field) const { return d->orientation == ChannelsAcross ? field : channel; }

void CGrid_qarn3::index2PixelRect(const QPoint& cell, QRect& rect) const
{
    rect.setLeft(cellLeft(cell.x()));
    rect.setRight(cellRight(cell.x()));
    rect.setTop(cellTop(cell.y()));
    rect.setBottom(cellBottom(cell.y()));
}

int CGrid_qarn3::pixelToIndexX(int x) const
{
    for (int k = 0; k < cols(); ++k)
        if (cellRight(k) > x)
            return k;
    return cols();
}

int CGrid_qarn3::pixelToIndexY(int y) const
{
    for (int k = 0; k < rows(); ++k)
        if (cellBottom(k) > y)
            return k;
    return rows();
}

bool CGrid_qarn3::isCellDisabled(int row, int col) const
{
    for (const QRect& r : d->disabledCells)
        if (r.contains(col, row))
            return true;
    return false;
}

// ---- sizes ----

void CGrid_qarn3::applyDefaultStyle()
{
    for (int k = 0; k < d->columns.size(); ++k)
        d->columns[k] = {kDefaultCell, (k % 2 == 0) ? 1 : 2};
    for (auto& r : d->rows)
        r = {kDefaultCell, kDefaultRowLine};
}

void CGrid_qarn3::relayout()
{
    resize(gridWidth(), gridHeight());
    repaint();
}

void CGrid_qarn3::setVerCount(int columns)
{
    if (columns < 0)
        return;
    d->columns.resize(columns);
    if (!d->customSizes)
        applyDefaultStyle();
    relayout();
}

void CGrid_qarn3::setHorCount(int rowCount)
{
    if (rowCount < 0)
        return;
    d->rows.resize(rowCount);
    if (!d->customSizes)
        applyDefaultStyle();
    relayout();
}

void CGrid_qarn3::applySizes(const QString& text, bool columns, bool cell)
{
    d->customSizes = true;
    const QStringList entries = text.split(commaSeparator());
    QVector<CCellProp>& v = columns ? d->columns : d->rows;
    const int minimum = cell ? kMinCell : kMinLine;
    const int maximum = cell ? kMaxCell : kMaxLine;
    const int fallback = cell ? kDefaultCell : kDefaultLine;
    for (int k = 0; k < v.size(); ++k) {
        int value = fallback;
        if (k < entries.size() && !entries[k].isEmpty()) {
            const int n = std::atoi(entries[k].toLatin1().constData());
            if (n >= minimum && n <= maximum)
                value = n;
        }
        (cell ? v[k].size : v[k].line) = value;
    }
    relayout();
}

void CGrid_qarn3::setCellWidths(const QString& text)
{
    d->cellWidths = text;
    applySizes(text, true, true);
}
void CGrid_qarn3::setCellHeights(const QString& text)
{
    d->cellHeights = text;
    applySizes(text, false, true);
}
void CGrid_qarn3::setGridWidths(const QString& text)
{
    d->gridWidths = text;
    applySizes(text, true, false);
}
void CGrid_qarn3::setGridHeights(const QString& text)
{
    d->gridHeights = text;
    applySizes(text, false, false);
}

void CGrid_qarn3::setDisabledRects(const QString& text)
{
    // The text replaces the rectangles set before.
    d->disabledRects = text;
    d->disabledCells.clear();
    d->disabledPixels.clear();
    for (QString entry : text.split(semicolonSeparator())) {
        entry.remove(QRegularExpression(QStringLiteral("\\s")));
        if (!rectangleForm().match(entry).hasMatch())
            continue;
        entry.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        const QStringList parts = entry.split(commaSeparator());
        if (parts.size() != 4)
            continue;
        const int x = parts[0].toInt(), y = parts[1].toInt(), w = parts[2].toInt(), h = parts[3].toInt();
        if (w <= 0 || h <= 0)
            continue;
        d->disabledCells.append(QRect(x, y, w, h));
        d->disabledPixels.append(
            QRect(QPoint(cellLeft(x), cellTop(y)), QPoint(cellLeft(x + w) - 1, cellTop(y + h) - 1)));
    }
    update();
}

// ---- settings ----

QPixmap CGrid_qarn3::ballImg() const { return d->ball; }
void CGrid_qarn3::setBallImg(const QPixmap& ball)
{
    d->ball = ball;
    if (!d->ball.isNull())
        d->ball.setMask(d->ball.createHeuristicMask(true));
    update();
}
int CGrid_qarn3::groupIndexStart() const { return d->groupIndexStart; }
void CGrid_qarn3::setGroupIndexStart(int start) { d->groupIndexStart = start; }
QString CGrid_qarn3::cellWidths() const { return d->cellWidths; }
QString CGrid_qarn3::cellHeights() const { return d->cellHeights; }
QString CGrid_qarn3::gridWidths() const { return d->gridWidths; }
QString CGrid_qarn3::gridHeights() const { return d->gridHeights; }
QString CGrid_qarn3::bitOrder() const { return d->bitOrder; }
QString CGrid_qarn3::disabledRects() const { return d->disabledRects; }
int CGrid_qarn3::cursorThickness() const { return d->cursorThickness; }
void CGrid_qarn3::setCursorThickness(const int thickness)
{
    if (thickness < kMinCursor || thickness > kMaxCursor)
        return;
    d->cursorThickness = thickness;
    update();
}
CGrid_qarn3::GridOrientation CGrid_qarn3::orientation() const { return d->orientation; }
void CGrid_qarn3::setOrientation(const GridOrientation orientation)
{
    d->orientation = orientation;
    update();
}
bool CGrid_qarn3::valueAsBitMask() const { return d->valueAsBitMask; }
void CGrid_qarn3::setValueAsBitMask(bool on) { d->valueAsBitMask = on; }
QColor CGrid_qarn3::cursorLineColor() const { return m_cursorColour; }
void CGrid_qarn3::setCursorLineColor(const QColor& colour)
{
    m_cursorColour = colour;
    update();
}
QColor CGrid_qarn3::gridLineColor() const { return m_gridColour; }
void CGrid_qarn3::setGridLineColor(const QColor& colour)
{
    m_gridColour = colour;
    update();
}
bool CGrid_qarn3::multiMode() const { return d->multiMode; }
void CGrid_qarn3::setMultiMode(bool on) { d->multiMode = on; }
bool CGrid_qarn3::cursorShown() const { return d->cursorShown; }
QPoint CGrid_qarn3::cursorCell() const { return {d->cursorCol, d->cursorRow}; }

// ---- painting ----

void CGrid_qarn3::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    for (const QRect& r : d->disabledPixels)
        p.fillRect(r, kDisabledFill);
    if (d->cursorShown) {
        const int t = d->cursorThickness;
        p.fillRect(0, cellTop(d->cursorRow) + (cellHeight(d->cursorRow) - t) / 2, width(), t, m_cursorColour);
        p.fillRect(cellLeft(d->cursorCol) + (cellWidth(d->cursorCol) - t) / 2, 0, t, height(), m_cursorColour);
    }
    p.setPen(m_gridColour);
    for (int k = 0; k < cols(); ++k)
        for (int j = 0; j < gridWidth(k); ++j)
            p.drawLine(cellRight(k) + j, 0, cellRight(k) + j, height());
    for (int k = 0; k < rows(); ++k)
        for (int j = 0; j < gridHeight(k); ++j)
            p.drawLine(0, cellBottom(k) + j, width(), cellBottom(k) + j);
    if (d->ball.isNull() || !memAPIReady())
        return;
    for (int c = 0; c < cols(); ++c)
        for (int r = 0; r < rows(); ++r) {
            if (isCellDisabled(r, c) || !valueAt(r, c, nullptr))
                continue;
            p.drawPixmap((cellLeft(c) + cellRight(c)) / 2 - d->ball.width() / 2,
                         (cellTop(r) + cellBottom(r)) / 2 - d->ball.height() / 2, d->ball);
        }
}

// ---- cursor and gestures ----

void CGrid_qarn3::moveCursorTo(int col, int row)
{
    d->cursorCol = col;
    d->cursorRow = row;
}

void CGrid_qarn3::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int col = pixelToIndexX(pos.x()), row = pixelToIndexY(pos.y());
    if (col != d->cursorCol || row != d->cursorRow)
        moveCursorTo(col, row);
    emit cursorMoved(d->cursorCol, d->cursorRow);
    update();
}

void CGrid_qarn3::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    d->pressCol = pixelToIndexX(pos.x());
    d->pressRow = pixelToIndexY(pos.y());
}

void CGrid_qarn3::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const int col = pixelToIndexX(pos.x()), row = pixelToIndexY(pos.y());
    const bool same = col == d->pressCol && row == d->pressRow;
    d->pressCol = d->pressRow = -1;
    if (same && col < cols() && row < rows())
        connectionChange(row, col, true);
}

void CGrid_qarn3::keyPressEvent(QKeyEvent* event)
{
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (d->cursorCol < cols() && d->cursorRow < rows())
            connectionChange(d->cursorRow, d->cursorCol, true);
        event->accept();
        return;
    default:
        event->accept();
        return;
    }
    moveCursorTo(std::clamp(d->cursorCol + dx, 0, std::max(0, cols() - 1)),
                 std::clamp(d->cursorRow + dy, 0, std::max(0, rows() - 1)));
    emit cursorMoved(d->cursorCol, d->cursorRow);
    emit kbCursorMoved(d->cursorCol, d->cursorRow);
    update();
    event->accept();
}

void CGrid_qarn3::enterEvent(QEnterEvent*)
{
    d->cursorShown = d->cursorShownSaved = true;
    update();
}

void CGrid_qarn3::leaveEvent(QEvent*)
{
    d->cursorShown = d->cursorShownSaved = false;
    emit cursorOff();
    update();
}

void CGrid_qarn3::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        d->cursorShownSaved = d->cursorShown;
        d->cursorShown = false;
    } else {
        d->cursorShown = d->cursorShownSaved;
        if (d->cursorShown && !underMouse()) {
            d->cursorShown = false;
            emit cursorOff();
        }
    }
    update();
}
