/*
 * Builds the popup's list window and turns a pointer or key pick into a selection on the button.
 * Entries are cut into groups, the groups into grid rows of entry indices, and one label per entry
 * is placed by that table. A pick runs from the label through customClose to the button's
 * setSelectionConfirm; cancelClose then closes the window and schedules its deletion, and
 * closeEvent sends the button a mouse release. Pointer and arrow keys share one cursor, m_hover,
 * while m_current marks the selected entry.
 */
#include "widgets/controls/wdg_popup_list.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "widgets/controls/wdg_helpers.h"
#include "widgets/controls/wdg_popup.h"

// ---- CPopupLabel ----

CPopupLabel::CPopupLabel(const QString& text, int index, CPopupItem* list)
    : QPushButton(text, list), m_index(index), m_list(list)
{
    // The labels refuse focus so that key presses stay with the list window, whose keyPressEvent
    // moves the cursor.
    setFocusPolicy(Qt::NoFocus);
    m_normal = palette();
    m_hover = m_normal;
    // Only the Active colours change, because paintEvent reads just that colour group whatever the
    // window's state.
    m_hover.setColor(QPalette::Active, QPalette::Button, m_normal.color(QPalette::Highlight));
    m_hover.setColor(QPalette::Active, QPalette::ButtonText, m_normal.color(QPalette::HighlightedText));
    m_selected = m_normal;
    m_selected.setColor(QPalette::Active, QPalette::Button, m_normal.color(QPalette::Highlight).darker(200));
    m_selected.setColor(QPalette::Active, QPalette::ButtonText, m_normal.color(QPalette::BrightText));
    m_inUse = m_saved = m_normal;
    connect(this, &QAbstractButton::clicked, this, &CPopupLabel::customPressed);
}

void CPopupLabel::applyPalette(const QPalette& p)
{
    m_inUse = p;
    setPalette(p);
    update();
}

void CPopupLabel::customPressed() { m_list->customClose(this, true); }

void CPopupLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Active, QPalette::Button));
    p.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
    // An entry too long for its cell is drawn condensed, as the popup draws it.
    NS_Widgets::drawFittedText(p, rect(), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// No leave handler resets the look: the last entered entry keeps its highlight until another takes
// it, and the arrow keys go on from there.
void CPopupLabel::enterEvent(QEnterEvent* e)
{
    QPushButton::enterEvent(e);
    m_list->hoverLabel(this);
}

// ---- layout of the groups ----

QList<int> CPopupItem::groupSizes(const QStringList& entries, bool grouping, const QList<qint16>& overrides,
                                  int matchCount)
{
    const int n = int(entries.size());
    QList<int> groups;
    if (!grouping) {
        if (n > 0)
            groups.append(n);
        return groups;
    }
    const int prefixLength = std::max(1, matchCount);
    int first = 0;
    for (int k = 0; first < n; ++k) {
        int size = 0;
        // The last override repeats for later groups: overrides 3, 2 over 8 entries give 3, 2, 2
        // and, cut to what is left, 1. An override of zero or less lets the prefix decide for that
        // group.
        if (!overrides.isEmpty())
            size = overrides.at(std::min<qsizetype>(k, overrides.size() - 1));
        if (size <= 0) {
            // Only neighbours are joined: with a prefix length of 1, A1, A2, B1, A3 gives groups
            // of 2, 1 and 1.
            const QString prefix = entries.at(first).left(prefixLength);
            size = 1;
            while (first + size < n && entries.at(first + size).startsWith(prefix))
                ++size;
        }
        size = std::min(size, n - first);
        groups.append(size);
        first += size;
    }
    return groups;
}

QList<QList<int>> CPopupItem::rowTable(const QList<int>& groups, int columns)
{
    columns = std::max(1, columns);
    QList<QList<int>> rows;
    int next = 0;
    for (int size : groups) {
        const int n = (size + columns - 1) / columns;
        int remaining = size;
        for (int r = 0; r < n; ++r) {
            // Spreads a group evenly over the fewest rows that hold it: 13 entries in 12 columns
            // need 2 rows, ceil(13/2) = 7 in the first and 6 in the second, not 12 and 1.
            const int inRow = int(std::ceil(float(remaining) / float(n - r)));
            QList<int> row(columns, -1);
            for (int c = 0; c < inRow && c < columns; ++c)
                row[c] = next++;
            remaining -= std::min(inRow, columns);
            rows.append(row);
        }
    }
    return rows;
}

// ---- CPopupItem ----

CPopupItem::CPopupItem(CPopup_qarn3* popup, const QStringList& entries, QWidget* parent)
    : QLabel(parent, Qt::Popup), m_entries(entries), m_parent(popup)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_current = popup ? popup->currentSelection() : -1;
    const int columns = popup ? std::max(1, popup->columnsCount()) : 1;
    const QList<int> groups = popup
                                  ? groupSizes(entries, popup->grouping(), popup->groupSizes(), popup->groupMatchCnt())
                                  : QList<int> {int(entries.size())};
    m_rows = rowTable(groups, columns);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(popup ? popup->cellMargin() : 3, popup ? popup->cellMargin() : 3,
                             popup ? popup->cellMargin() : 3, popup ? popup->cellMargin() : 3);
    grid->setSpacing(popup ? popup->cellSpacing() : 1);
    for (int i = 0; i < entries.size(); ++i) {
        // Labels are appended in entry order, so a position in m_labels, a label's index and a
        // number in m_rows all mean the same entry.
        auto* label = new CPopupLabel(entries.at(i), i, this);
        if (popup) {
            label->setFixedSize(popup->labelSize());
            label->setFont(popup->font());
        }
        if (i == m_current)
            label->useSelected();
        m_labels.append(label);
    }
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < m_rows[r].size(); ++c)
            if (m_rows[r][c] >= 0)
                grid->addWidget(m_labels.at(m_rows[r][c]), r, c);
}

CPopupItem::~CPopupItem() = default;

void CPopupItem::popup()
{
    if (m_parent)
        move(m_parent->mapToGlobal(QPoint(0, 0)));
    for (CPopupLabel* l : m_labels) {
        if (l->index() == m_current)
            l->useSelected();
        else
            l->useNormal();
    }
    adjustPositionToRect();
}

void CPopupItem::adjustPositionToRect()
{
    show();
    if (m_parent)
        move(m_parent->mapToGlobal(QPoint(0, 0)));
    QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect r = frameGeometry();
    if (area.contains(r))
        return;
    // right() is the last pixel inside, hence the + 1: with a right edge of 1919 and a width of
    // 200, x becomes 1720. A list wider than the area lines up with its left edge; the vertical
    // case works alike.
    int x = r.x(), y = r.y();
    if (r.width() > area.width() || r.left() < area.left())
        x = area.left();
    else if (r.right() > area.right())
        x = area.right() - r.width() + 1;
    if (r.height() > area.height() || r.top() < area.top())
        y = area.top();
    else if (r.bottom() > area.bottom())
        y = area.bottom() - r.height() + 1;
    move(x, y);
}

void CPopupItem::hoverLabel(CPopupLabel* label)
{
    // The old label is restored before the new one is saved. When the pointer re-enters the same
    // label, the reverse order would save the hover look as the one to return to.
    if (CPopupLabel* previous = this->label(m_hover))
        previous->restoreLook();
    label->saveLook();
    label->useHover();
    m_hover = label->index();
}

void CPopupItem::updateSelected(int index)
{
    // Cleared before the new mark is set, so passing the present index leaves it marked; an index
    // with no label, such as -1, just clears the mark.
    if (CPopupLabel* old = label(m_current))
        old->useNormal();
    if (CPopupLabel* now = label(index))
        now->useSelected();
    m_current = index;
}

void CPopupItem::customClose(CPopupLabel* label, bool choose)
{
    if (m_closing)
        return;
    // The selection call runs code outside this class, which could delete the list; the guard then
    // turns null and cancelClose is skipped.
    QPointer<CPopupItem> guard(this);
    if (choose && label) {
        label->useSelected();
        const int index = int(m_entries.indexOf(label->text()));
        m_current = index;
        if (m_parent)
            m_parent->setSelectionConfirm(index);
    }
    if (guard)
        cancelClose();
}

void CPopupItem::cancelClose()
{
    if (m_closing)
        return;
    // Set before close(), because closeEvent sends the button an event at once, and a call back
    // into customClose or cancelClose must return early.
    m_closing = true;
    close();
    deleteLater();
}

void CPopupItem::closeEvent(QCloseEvent* e)
{
    e->accept();
    if (m_parent) {
        // Ends the button's pressed state and lets it report the closing.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), m_parent->mapToGlobal(QPointF(0, 0)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_parent, &release);
    }
}

bool CPopupItem::cellOf(int index, int* row, int* column) const
{
    for (int r = 0; r < m_rows.size(); ++r) {
        // index must not be negative: -1 would match an empty cell.
        const int c = int(m_rows[r].indexOf(index));
        if (c >= 0) {
            *row = r;
            *column = c;
            return true;
        }
    }
    return false;
}

int CPopupItem::stepInColumn(int index, bool down) const
{
    int row = 0, column = 0;
    if (m_rows.isEmpty() || !cellOf(index, &row, &column))
        return -1;
    const int rows = int(m_rows.size());
    const int columns = int(m_rows.first().size());
    // At most one full pass over the grid; empty cells are skipped.
    for (int step = 0; step < rows * columns; ++step) {
        // Past the end of a column the walk goes on in the next: in rows {0, 1} and {2, -1}, down
        // from 2 reaches 1, and down from 1 skips the empty cell and reaches 0. Up runs the
        // reverse way; adding columns - 1 keeps the remainder from going negative.
        if (down) {
            if (++row >= rows) {
                row = 0;
                column = (column + 1) % columns;
            }
        } else {
            if (--row < 0) {
                row = rows - 1;
                column = (column + columns - 1) % columns;
            }
        }
        const int at = m_rows[row][column];
        if (at >= 0)
            return at;
    }
    return -1;
}

void CPopupItem::moveCursorTo(int index)
{
    CPopupLabel* target = label(index);
    if (!target)
        return;
    if (CPopupLabel* previous = label(m_hover))
        previous->restoreLook();
    target->saveLook();
    target->useHover();
    m_hover = index;
}

void CPopupItem::keyPressEvent(QKeyEvent* e)
{
    const int count = int(m_labels.size());
    // The keys start from the highlighted entry, or from the selected one while nothing has been
    // highlighted. With neither, Left enters at the last entry and the other arrows at the first.
    const int cursor = m_hover >= 0 ? m_hover : m_current;
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (CPopupLabel* l = label(cursor)) {
            customClose(l, true);
            return;
        }
        break;
    case Qt::Key_Left:
        if (count > 0)
            moveCursorTo(cursor <= 0 ? count - 1 : cursor - 1);
        break;
    case Qt::Key_Right:
        if (count > 0)
            moveCursorTo(cursor < 0 || cursor >= count - 1 ? 0 : cursor + 1);
        break;
    case Qt::Key_Down:
        moveCursorTo(cursor < 0 ? 0 : stepInColumn(cursor, true));
        break;
    case Qt::Key_Up:
        moveCursorTo(cursor < 0 ? 0 : stepInColumn(cursor, false));
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(e);
}
