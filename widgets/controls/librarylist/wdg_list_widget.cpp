// CListWidge_qarn3: columns and titles, appearance, navigation, centred
// selection and the cell editors.

#include "widgets/controls/librarylist/wdg_list_widget.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include "platform/memapi/imemapi.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_num_edit.h"
#include "widgets/controls/librarylist/wdg_list_header_style.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

namespace {
// Pixels the list may grow beyond its first width before resizeEvent switches to wide mode.
constexpr int kExpandMargin = 10;
constexpr int kPopupColumns = 10;
constexpr int kPopupFontPoints = 8;
constexpr int kPopupDrop = 10;
// One notch of a common mouse wheel in the units of QWheelEvent::angleDelta.
constexpr int kWheelNotch = 120;
const QString kNewColumn = QStringLiteral("New Column");

// Paints every cell through its row.
class CListRowDelegate : public QStyledItemDelegate {
public:
    explicit CListRowDelegate(CListWidge_qarn3* list) : QStyledItemDelegate(list), m_list(list) { }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // An item that is not one of the list's own row type is left unpainted.
        auto* row = dynamic_cast<CListWidgeItem_qarn3*>(m_list->rowFromIndex(index));
        if (!row)
            return;
        // The row may change pen, font or clipping as it likes: save and restore keep that from
        // reaching the next cell.
        painter->save();
        row->paintCell(*painter, option.rect, index.column(), option.state & QStyle::State_Selected);
        painter->restore();
    }
    // The list has uniform row heights, so the view measures one row and uses the result for the
    // others. The height comes from the list, not from the row.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return {m_list->columnWidth(index.column()), m_list->iRowHeight()};
    }

private:
    CListWidge_qarn3* m_list;
};

// The edit box's validator: what the expression accepts, within the length;
// a text one blank too long loses the blank.
class ListWidgeValidator : public QRegularExpressionValidator {
public:
    ListWidgeValidator(const QRegularExpression& re, int maxLength, QObject* parent)
        : QRegularExpressionValidator(re, parent), m_max(maxLength)
    {
    }
    // Works together with doEditBox, which lets the box hold one character more than the slot, so
    // that an overlong text gets here at all. With a length of 4, "abc " plus an "x" typed after
    // "b" arrives as "abxc " and becomes "abxc"; "abcd" plus "x" does not end in a blank and is
    // refused.
    State validate(QString& input, int& pos) const override
    {
        if (input.size() > m_max) {
            if (!input.endsWith(QLatin1Char(' ')))
                return Invalid;
            input.truncate(m_max);
            // The cursor may have stood behind the blank that was cut off; it must not point past
            // the end of the text.
            pos = qMin(pos, int(input.size()));
        }
        return QRegularExpressionValidator::validate(input, pos);
    }

private:
    int m_max;
};

// The chosen alternative of a width or title part ("normal?wide").
QString alternative(const QString& text, bool wide)
{
    const int q = text.indexOf(QLatin1Char('?'));
    if (q < 0)
        return text;
    return wide ? text.mid(q + 1) : text.left(q);
}

// The flags digit of a width text: the first digit after its first point.
int widthFlags(const QString& text)
{
    const int point = text.indexOf(QLatin1Char('.'));
    if (point < 0 || point + 1 >= text.size() || !text[point + 1].isDigit())
        return 0;
    return text[point + 1].digitValue();
}

// Splitting an empty text would yield one empty entry, and so one column; an unset property has to
// count as no columns.
QStringList entriesOf(const QString& text) { return text.isEmpty() ? QStringList() : text.split(QLatin1Char(';')); }
} // namespace

// Row clicks and selection are connected by the setDoCentreSel call at the end, so the constructor
// makes no such connections itself. The header style has to exist before the colour setters run,
// since they use m_headerStyle unchecked.
CListWidge_qarn3::CListWidge_qarn3(QWidget* parent, const char* name) : QTreeWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_StaticContents);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAllColumnsShowFocus(true);
    setItemDelegate(new CListRowDelegate(this));
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Turns off the view's own scrolling at the edges during a drag; the list has a timer for
    // this, which calls scrollTimerDone every 100 ms while it runs.
    setAutoScroll(false);
    setColumnCount(0);
    m_headerStyle = new CPellorStyle(this, m_colTitle, m_colTitleBorder, m_colourTitleTxt);
    // A widget does not take ownership of the style it is given, so the list becomes the parent
    // and deletes it.
    m_headerStyle->setParent(this);
    m_headerStyle->blockSignals(true);
    header()->setStyle(m_headerStyle);
    header()->setSectionsMovable(false);
    // Column widths come from strColSizes alone: the user cannot drag them, and the last column is
    // not stretched to fill the view.
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    setSortingEnabled(false);
    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setInterval(100);
    connect(m_scrollTimer, &QTimer::timeout, this, &CListWidge_qarn3::scrollTimerDone);
    setDoCentreSel(false);
}

CListWidge_qarn3::~CListWidge_qarn3()
{
    // Rows are deleted by the tree; they must not call back into this list.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (auto* r = row(i))
            r->detachFromList();
}

// ---- rows ----

CListWidgeItem_qarn3* CListWidge_qarn3::rowFromIndex(const QModelIndex& index) const
{
    return dynamic_cast<CListWidgeItem_qarn3*>(itemFromIndex(index));
}

// Rows go in at the top, so a caller that wants slots in ascending order inserts the last slot
// first. Colours and lines are copied to the row here and again by applyRowColours; a new
// appearance property needs both places. A null row is ignored.
void CListWidge_qarn3::insertItem(CListWidgeItem_qarn3* r)
{
    if (!r)
        return;
    r->setLineColours(m_colHoriLines, m_colVertLines);
    r->setLineThick(m_lineThick);
    r->setNorm(m_colNormText, viewport()->palette().color(QPalette::Base));
    r->setSelectedCol(m_colSelectText, m_colSelectBack);
    r->setExpanded(m_expanded);
    insertTopLevelItem(0, r);
    r->setRowHeight(m_rowHeight);
}

void CListWidge_qarn3::removeAllRows()
{
    // Quietly: a paired list must not follow a selection of rows that are
    // going (it still points at them).
    const QSignalBlocker quiet(this);
    // With signals blocked and the rows deleted, identities kept from before could otherwise
    // select new rows with the same identity at the next focus.
    m_rememberedSelection.clear();
    clear();
}

CListWidgeItem_qarn3* CListWidge_qarn3::row(int index) const
{
    return dynamic_cast<CListWidgeItem_qarn3*>(topLevelItem(index));
}

// Gives -1 for null and for a row that is not in the list; rowAbove and rowBelow rely on this and
// then return null.
int CListWidge_qarn3::indexOf(const CListWidgeItem_qarn3* r) const
{
    return r ? indexOfTopLevelItem(const_cast<CListWidgeItem_qarn3*>(r)) : -1;
}

CListWidgeItem_qarn3* CListWidge_qarn3::rowAbove(const CListWidgeItem_qarn3* r) const
{
    const int i = indexOf(r);
    return i > 0 ? row(i - 1) : nullptr;
}

CListWidgeItem_qarn3* CListWidge_qarn3::rowBelow(const CListWidgeItem_qarn3* r) const
{
    const int i = indexOf(r);
    return i >= 0 ? row(i + 1) : nullptr;
}

// Walks the rows instead of asking the selection model for its list, because that one follows the
// order of selection and not the order on screen.
CListWidge_qarn3::Rows CListWidge_qarn3::selectedRows() const
{
    Rows out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (CListWidgeItem_qarn3* r = row(i); r && selectionModel()->isSelected(indexFromItem(r)))
            out.append(r);
    return out;
}

CListWidgeItem_qarn3* CListWidge_qarn3::findByIdentity(quint32 identity) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (CListWidgeItem_qarn3* r = row(i); r && r->identity() == identity)
            return r;
    return nullptr;
}

// These members are plain pointers that do not notice a deletion, so a new member that points to a
// row must be cleared here too. The remembered selection needs nothing: it holds identities, and
// one without a row is skipped when the selection comes back.
void CListWidge_qarn3::forgetRow(CListWidgeItem_qarn3* r)
{
    if (m_dragStart == r)
        m_dragStart = nullptr;
    if (m_dropMark == r)
        m_dropMark = nullptr;
    if (m_dropMark2 == r)
        m_dropMark2 = nullptr;
    if (m_editRow == r)
        m_editRow = nullptr;
    if (m_popupRow == r)
        m_popupRow = nullptr;
    m_dragged.removeAll(r);
}

void CListWidge_qarn3::repaintRow(CListWidgeItem_qarn3* r)
{
    if (!r)
        return;
    // The item's rectangle is widened to the full viewport, so the strips beside the columns are
    // painted again as well.
    QRect area = visualItemRect(r);
    area.setLeft(0);
    area.setRight(viewport()->width());
    viewport()->update(area);
}

QRect CListWidge_qarn3::cellRect(CListWidgeItem_qarn3* r, int column) const
{
    return visualRect(indexFromItem(r, column));
}

// ---- columns ----

QStringList CListWidge_qarn3::widthEntries() const { return entriesOf(m_sizes); }

QString CListWidge_qarn3::getSubWidths(unsigned column) const
{
    const QStringList entries = widthEntries();
    return int(column) < entries.size() ? entries[int(column)] : QString();
}

QStringList CListWidge_qarn3::subWidthTexts(int column) const
{
    const QString widths = getSubWidths(unsigned(column));
    return widths.isEmpty() ? QStringList() : widths.split(QLatin1Char(':'));
}

// Picks the alternative first and cuts the flags off after that: "60.3?90.1" is 60 in normal and
// 90 in wide mode. A text that is no number counts as 0.
int CListWidge_qarn3::subWidth(const QString& widthText) const
{
    const QString chosen = alternative(widthText, m_expanded);
    return chosen.section(QLatin1Char('.'), 0, 0).trimmed().toInt();
}

int CListWidge_qarn3::getTitleWidth(unsigned column) const
{
    int sum = 0;
    for (const QString& s : subWidthTexts(int(column)))
        sum += s.section(QLatin1Char('.'), 0, 0).trimmed().toInt();
    return sum;
}

// The flag belongs to the alternative in use, so a title can be centred in one mode and not in the
// other. A sub-column out of range is not centred.
bool CListWidge_qarn3::TitleCentred(int column, int sub) const
{
    const QStringList subs = subWidthTexts(column);
    return sub >= 0 && sub < subs.size() && (widthFlags(alternative(subs[sub], m_expanded)) & 1);
}

// Looks at the first point in the text of the whole column, whatever the mode: in "40.2:50.1" the
// 2 of the first sub-column decides.
bool CListWidge_qarn3::ColumnDivide(int column) const
{
    const QString widths = getSubWidths(unsigned(column));
    return !widths.isEmpty() && (widthFlags(widths) & 2);
}

// Turns a column and sub-column into one running index over all sub-columns, by adding the ":"
// separators of the columns before it. With sizes "40;30:50;60", column 1 sub-column 1 is 2, and
// column 2 sub-column 0 is 3.
int CListWidge_qarn3::getRealColumn(const int iCol, const int iSubCol) const
{
    const QStringList entries = widthEntries();
    if (iCol >= entries.size())
        return iCol + iSubCol;
    int extra = 0;
    for (int c = 0; c < iCol; ++c)
        extra += int(entries[c].count(QLatin1Char(':')));
    return iCol + iSubCol + extra;
}

// Takes the title text apart in the order ";", ":", ",", "?", so each title line can have its own
// wide alternative. A sub-column out of range, such as -1, uses the text of the whole column.
QString CListWidge_qarn3::getColumnText(const int iCol, const int iSubColumn, const bool bLower) const
{
    const QStringList entries = entriesOf(m_titles);
    if (iCol < 0 || iCol >= entries.size())
        return {};
    const QStringList subs = entries[iCol].split(QLatin1Char(':'));
    const QString entry = (iSubColumn >= 0 && iSubColumn < subs.size()) ? subs[iSubColumn] : entries[iCol];
    const QStringList parts = entry.split(QLatin1Char(','));
    // A single part is the lower title and leaves the upper line empty: "Name" gives "" above and
    // "Name" below, "Scene,Name" gives "Scene" above and "Name" below.
    QString text;
    if (parts.size() == 1)
        text = bLower ? parts[0] : QString();
    else
        text = bLower ? parts[1] : parts[0];
    return alternative(text, m_expanded);
}

void CListWidge_qarn3::setColTitles(const QString& text)
{
    m_titles = text;
    rebuildColumns();
}

void CListWidge_qarn3::setColSizes(const QString& text)
{
    m_sizes = text;
    rebuildColumns();
}

// Runs after either column property is set, so titles and sizes can come in any order and may
// differ in number for a while. The longer of the two decides the number of columns; a column
// without a title gets a placeholder.
void CListWidge_qarn3::rebuildColumns()
{
    const QStringList titles = entriesOf(m_titles);
    const int n = int(qMax(titles.size(), widthEntries().size()));
    setColumnCount(n);
    QStringList labels;
    for (int i = 0; i < n; ++i)
        labels << (i < titles.size() ? titles[i] : kNewColumn);
    setHeaderLabels(labels);
    // Room for the two title lines.
    header()->setFixedHeight(2 * header()->fontMetrics().height() + 4);
    applyColumnWidths();
}

void CListWidge_qarn3::applyColumnWidths()
{
    const QStringList entries = widthEntries();
    for (int i = 0; i < columnCount(); ++i) {
        // A column that has no size entry yet keeps the width it has.
        if (i >= entries.size())
            continue;
        // The column is as wide as its sub-columns together in the current mode: "30:50?80" gives
        // 80 in normal and 110 in wide mode.
        int w = 0;
        for (const QString& s : entries[i].split(QLatin1Char(':')))
            w += subWidth(s);
        setColumnWidth(i, w);
    }
    // Rows keep their own copy of the mode, so they must be told whenever it or the columns
    // change.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (auto* r = row(i))
            r->setExpanded(m_expanded);
    viewport()->update();
    header()->viewport()->update();
}

// ---- appearance ----

void CListWidge_qarn3::applyRowColours()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (auto* r = row(i)) {
            r->setLineColours(m_colHoriLines, m_colVertLines);
            r->setLineThick(m_lineThick);
            r->setNorm(m_colNormText, viewport()->palette().color(QPalette::Base));
            r->setSelectedCol(m_colSelectText, m_colSelectBack);
        }
    viewport()->update();
}

void CListWidge_qarn3::setColTitle(const QColor& colour)
{
    m_colTitle = colour;
    // The header is drawn by its own style, so title colours go there and the header is repainted;
    // the rows are not touched.
    m_headerStyle->setTitleColour(colour);
    header()->viewport()->update();
}
void CListWidge_qarn3::setcolTitleBorder(const QColor& colour)
{
    m_colTitleBorder = colour;
    m_headerStyle->setBorderColour(colour);
    header()->viewport()->update();
}
void CListWidge_qarn3::setColourTitleTxt(const QColor& colour)
{
    m_colourTitleTxt = colour;
    m_headerStyle->setTextColour(colour);
    header()->viewport()->update();
}
void CListWidge_qarn3::setColNormText(const QColor& colour)
{
    m_colNormText = colour;
    applyRowColours();
}
void CListWidge_qarn3::setColSelectBack(const QColor& colour)
{
    m_colSelectBack = colour;
    applyRowColours();
}
void CListWidge_qarn3::setColSelectText(const QColor& colour)
{
    m_colSelectText = colour;
    applyRowColours();
}
void CListWidge_qarn3::setVertLines(const QColor& colour)
{
    m_colVertLines = colour;
    applyRowColours();
}
void CListWidge_qarn3::setHoriLines(const QColor& colour)
{
    m_colHoriLines = colour;
    applyRowColours();
}
void CListWidge_qarn3::setLineThick(const int thickness)
{
    m_lineThick = thickness;
    applyRowColours();
}
// The delegate reads m_rowHeight for its size hint, so the value is stored first and the view is
// laid out again at the end; a plain repaint would keep the old row positions.
void CListWidge_qarn3::setRowHeight(const int height)
{
    m_rowHeight = height;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (auto* r = row(i))
            r->setRowHeight(height);
    doItemsLayout();
}

void CListWidge_qarn3::setContentType(const int type) { m_contentType = type; }

// The content type is part of the format name, so lists of different types offer different
// formats: type 3 gives "orla_type:3".
QString CListWidge_qarn3::dragFormat() const { return QStringLiteral("orla_type:%1").arg(m_contentType); }

// The list takes ownership of the predicate and deletes the one before it; the widget is merely
// watched and may be deleted by its owner.
void CListWidge_qarn3::setConflictIndicator(QWidget* widget, ButtonEnablePred* pred)
{
    conflictIndicator = widget;
    m_conflictPred.reset(pred);
}

// ---- wide mode ----

void CListWidge_qarn3::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    if (m_expandThreshold == 0) {
        m_expandThreshold = width() + kExpandMargin;
        m_expanded = false;
    } else {
        const bool wide = width() > m_expandThreshold;
        // Columns are worked out again at a change of mode only, not at every step while the
        // window is being resized.
        if (wide != m_expanded) {
            m_expanded = wide;
            applyColumnWidths();
        }
    }
    if (m_centreSel)
        updateSpacers();
}

// ---- selection modes ----

void CListWidge_qarn3::setDoCentreSel(const bool on)
{
    m_centreSel = on;
    disconnect(this, &QTreeWidget::itemDoubleClicked, this, nullptr);
    disconnect(this, &QTreeWidget::itemClicked, this, nullptr);
    disconnect(this, &QTreeWidget::itemSelectionChanged, this, nullptr);
    if (!on) {
        connect(this, &QTreeWidget::itemDoubleClicked, this, &CListWidge_qarn3::doubleClickedSlot);
        connect(this, &QTreeWidget::itemClicked, this, &CListWidge_qarn3::clickedSlot);
        connect(this, &QTreeWidget::itemSelectionChanged, this, &CListWidge_qarn3::slotSelectionChanged);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        return;
    }
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        const Rows sel = selectedRows();
        if (!sel.isEmpty())
            centreOn(sel.first());
    });
    // A click on the row that is already selected changes no selection, so it needs its own
    // connection to bring the row back to the centre.
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { centreOn(dynamic_cast<CListWidgeItem_qarn3*>(item)); });
    updateSpacers();
}

CListWidgeItem_qarn3* CListWidge_qarn3::firstRealRow() const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (CListWidgeItem_qarn3* r = row(i); r && !r->isSpacer())
            return r;
    return nullptr;
}

CListWidgeItem_qarn3* CListWidge_qarn3::lastRealRow() const
{
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        if (CListWidgeItem_qarn3* r = row(i); r && !r->isSpacer())
            return r;
    return nullptr;
}

// Spacer rows fill the space above the first and below the last real row, so that those can reach
// the centre too. A spacer cannot stay selected: the nearest real row is selected in its place,
// and that selection comes back here and scrolls.
void CListWidge_qarn3::centreOn(CListWidgeItem_qarn3* r)
{
    if (!r)
        return;
    if (r->isSpacer()) {
        CListWidgeItem_qarn3* real =
            r->entryNumber() == CListWidgeItem_qarn3::kSpacerAbove ? firstRealRow() : lastRealRow();
        if (!real || real == r)
            return;
        selectOnly(real);
        return;
    }
    scrollToItem(r, QAbstractItemView::PositionAtCenter);
}

void CListWidge_qarn3::updateSpacers()
{
    // Also keeps a row height of 0 out of the division below.
    if (!m_centreSel || m_rowHeight <= 0)
        return;
    // Half a view of spacers is enough on each side. A viewport of 240 pixels with rows of 24
    // keeps 5; of 8 spacers above, numbers 0 to 2 are hidden and 3 to 7 shown.
    const int keep = viewport()->height() / m_rowHeight / 2;
    QList<CListWidgeItem_qarn3*> above, below;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (CListWidgeItem_qarn3* r = row(i); r && r->isSpacer())
            (r->entryNumber() == CListWidgeItem_qarn3::kSpacerAbove ? above : below).append(r);
    // Those next to the real rows stay visible.
    for (int i = 0; i < above.size(); ++i)
        above[i]->setHidden(i < above.size() - keep);
    for (int i = 0; i < below.size(); ++i)
        below[i]->setHidden(i >= keep);
}

// Sets the current row along with the selection, because moveSelectionBy and the arrow keys start
// from the current row.
void CListWidge_qarn3::selectOnly(CListWidgeItem_qarn3* r)
{
    if (!r)
        return;
    QTreeWidget::clearSelection();
    setCurrentItem(r, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    r->setSelected(true);
    scrollToItem(r);
}

// Negative goes up. Without a current row it counts from the first real row; with no real rows it
// does nothing. It stops at a spacer or at the end of the list, so a page too far lands on the
// last row it could reach.
void CListWidge_qarn3::moveSelectionBy(int rows)
{
    CListWidgeItem_qarn3* current = dynamic_cast<CListWidgeItem_qarn3*>(currentItem());
    int index = current ? indexOf(current) : indexOf(firstRealRow());
    if (index < 0)
        return;
    const int step = rows < 0 ? -1 : 1;
    int target = index;
    for (int moved = 0; moved < std::abs(rows);) {
        const int next = target + step;
        CListWidgeItem_qarn3* r = row(next);
        if (!r || r->isSpacer())
            break;
        target = next;
        // Hidden rows are passed over without counting as a step.
        if (!r->isHidden())
            ++moved;
    }
    if (target != index)
        selectOnly(row(target));
}

// ---- keys, wheel, focus ----

void CListWidge_qarn3::keyPressEvent(QKeyEvent* event)
{
    const int visibleRows = m_rowHeight > 0 ? qMax(1, viewport()->height() / m_rowHeight) : 1;
    // The selected row sits in the middle in centred mode, so half a view is one page: with 10
    // visible rows it is 5. At least one row, so the keys work in a very low list.
    const int page = m_centreSel ? qMax(1, visibleRows / 2) : visibleRows;
    switch (event->key()) {
    case Qt::Key_Home:
        selectOnly(firstRealRow());
        return;
    case Qt::Key_End:
        selectOnly(lastRealRow());
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        auto* current = dynamic_cast<CListWidgeItem_qarn3*>(currentItem());
        // Stops the arrow at the first and last real row; the base class would move on to a
        // spacer. With no current row the base class handles the key.
        CListWidgeItem_qarn3* next = event->key() == Qt::Key_Up ? rowAbove(current) : rowBelow(current);
        if (current && (!next || next->isSpacer()))
            return;
        break;
    }
    case Qt::Key_PageUp:
        moveSelectionBy(-page);
        return;
    case Qt::Key_PageDown:
        moveSelectionBy(page);
        return;
    // Swallowed, as the base class would change the selection with it.
    case Qt::Key_Space:
        return;
    case Qt::Key_Tab:
        if (linkedList) {
            linkedList->setFocus(Qt::TabFocusReason);
            return;
        }
        break;
    default:
        break;
    }
    QTreeWidget::keyPressEvent(event);
}

void CListWidge_qarn3::wheelEvent(QWheelEvent* event)
{
    if (!m_centreSel) {
        QTreeWidget::wheelEvent(event);
        return;
    }
    // Turning the wheel away from the user gives a positive angle and moves up, hence the sign: an
    // angle of 240 selects two rows higher.
    const int notches = event->angleDelta().y() / kWheelNotch;
    if (notches != 0)
        moveSelectionBy(-notches);
    event->accept();
}

// While keepsSelectionThroughBox holds, the rows stay selected although the focus is gone. A drag
// that was being prepared is dropped in either case.
void CListWidge_qarn3::focusOutEvent(QFocusEvent* event)
{
    if (!keepsSelectionThroughBox())
        setSelectionAside();
    setDragStartItem(nullptr);
    QTreeWidget::focusOutEvent(event);
}

void CListWidge_qarn3::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    takeSelectionBack();
}

// The rows leave the selection as they leave the screen: the buttons (and a
// paired list) follow, so that nothing acts on rows that are not shown
// selected.
void CListWidge_qarn3::setSelectionAside()
{
    const Rows rows = selectedRows();
    // With nothing selected, the identities set aside earlier stay as they are, so losing the
    // focus twice does not lose them.
    if (rows.isEmpty())
        return;
    m_rememberedSelection.clear();
    // Identities and not pointers, because rows may be deleted or replaced before the focus
    // returns.
    for (CListWidgeItem_qarn3* r : rows)
        m_rememberedSelection.append(r->identity());
    // Has to be set before the selection is cleared: selectionChanged would otherwise take this
    // for a new selection and forget the identities just stored.
    const QScopedValueRollback<bool> moving(m_focusMovesSelection, true);
    QTreeWidget::clearSelection();
}

void CListWidge_qarn3::takeSelectionBack()
{
    // Emptied as it is read, so a selection comes back once and not again at a later focus.
    // Identities that no longer have a row are skipped.
    const QList<quint32> remembered = std::exchange(m_rememberedSelection, {});
    const QScopedValueRollback<bool> moving(m_focusMovesSelection, true);
    for (quint32 id : remembered)
        if (CListWidgeItem_qarn3* r = findByIdentity(id))
            r->setSelected(true);
}

// A selection made while the rows are set aside (a click that comes before
// the window has the focus again, a row the program selects) is the one the
// user sees: the rows set aside do not come back over it.
void CListWidge_qarn3::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (!m_focusMovesSelection)
        m_rememberedSelection.clear();
    QTreeWidget::selectionChanged(selected, deselected);
}

void CListWidge_qarn3::clearSelection()
{
    // Needed here although selectionChanged does it too: when nothing is selected, clearing
    // changes nothing and selectionChanged is not called.
    m_rememberedSelection.clear();
    QTreeWidget::clearSelection();
}

// ---- clicks ----

void CListWidge_qarn3::doubleClickedSlot(QTreeWidgetItem* item, int column)
{
    auto* r = dynamic_cast<CListWidgeItem_qarn3*>(item);
    if (!r || column < 0 || column >= columnCount())
        return;
    // The buttons go off before the row sees the click, since its handler may open a cell editor;
    // updateButtons sets them afterwards. The handler's result says whether the row has to be
    // painted again.
    disableAllButtons();
    if (r->cellDoubleClicked(column, QCursor::pos()))
        repaintRow(r);
    updateButtons();
}

void CListWidge_qarn3::clickedSlot(QTreeWidgetItem* item, int column)
{
    auto* r = dynamic_cast<CListWidgeItem_qarn3*>(item);
    if (!r || column < 0 || column >= columnCount())
        return;
    disableAllButtons();
    if (r->cellClicked(column, QCursor::pos()))
        repaintRow(r);
    updateButtons();
}

// ---- cell editors ----

void CListWidge_qarn3::setEditing(bool on)
{
    m_editing = on;
    if (on)
        disableAllButtons();
}

// One box is created at the first edit and reused for every cell, so text, length, position and
// target row are set anew each time. The scroll bar stays connected as well; editDoneUpd ignores
// it while no edit is running.
void CListWidge_qarn3::doEditBox(CListWidgeItem_qarn3* r, int column, const QString& text, const QRect& rect,
                                 int maxLength)
{
    if (!m_editBox) {
        m_editBox = new CNameEditor_qarn3(viewport(), "Edit");
        m_editBox->setAttribute(Qt::WA_InputMethodEnabled, false);
        connect(m_editBox, &CNameEditor_qarn3::acceptEdit, this, &CListWidge_qarn3::editDoneUpd);
        connect(m_editBox, &CNameEditor_qarn3::abortEdit, this, &CListWidge_qarn3::editDoneCan);
        // The list scrolling under the box ends the edit.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CListWidge_qarn3::editDoneUpd);
    }
    // The name editor's expression, limited to the slot's length.
    if (auto* old = qobject_cast<const QRegularExpressionValidator*>(m_editBox->validator())) {
        const QRegularExpression re = old->regularExpression();
        m_editBox->setValidator(new ListWidgeValidator(re, maxLength, m_editBox));
        delete old;
    }
    m_editBox->setGeometry(rect.x() + CListWidgeItem_qarn3::TextLeftMargin - 1, rect.y(), rect.width() - 5,
                           rect.height() - 1);
    m_editBox->setFrame(false);
    // One more than the slot holds, so that the validator can see the extra character and drop a
    // blank at the end.
    m_editBox->setMaxLength(maxLength + 1);
    m_editBox->setText(text);
    m_editBox->selectAll();
    m_editRow = r;
    m_editColumn = column;
    setEditing(true);
    // Shows the box and starts its edit (Return accepts, Escape aborts).
    m_editBox->focusIn();
}

// Several events lead here: accepting the text, scrolling, and whatever these set off. Editing is
// switched off first, so that a second call caused by the focus change or by hiding the box
// returns at the top and the text is stored once.
void CListWidge_qarn3::editDoneUpd()
{
    if (!m_editBox || !m_editBox->isVisible() || !m_editing)
        return;
    setEditing(false);
    const QString text = m_editBox->text();
    // m_editRow is null when the row was deleted during the edit; the text is then discarded. An
    // unchanged text leaves both the cell and goClearAllUndo alone.
    if (m_editRow && text != m_editRow->cellText(m_editColumn, 0)) {
        goClearAllUndo(true);
        m_editRow->setCellText(m_editColumn, text);
    }
    // The list takes the focus before the box is hidden, or Qt would choose the next widget. If
    // the focus has already gone elsewhere it is left there.
    if (m_editBox->hasFocus())
        setFocus();
    m_editBox->hide();
    repaintRow(m_editRow);
    updateButtons();
}

void CListWidge_qarn3::editDoneCan()
{
    setEditing(false);
    setFocus();
    if (m_editBox)
        m_editBox->hide();
    updateButtons();
}

// Unlike the text box, the number box is built for each edit, in a host that covers the cell with
// the list's background. The number goes straight to the receiver's acceptNum(double) slot, not
// through the row; without a receiver it is not passed on.
void CListWidge_qarn3::doNumEditBox(CListWidgeItem_qarn3*, QObject* receiver, const QString& text,
                                    const QString& format, const QRect& rect)
{
    auto* host = new QWidget(viewport());
    host->setPalette(palette());
    host->setAutoFillBackground(true);
    host->setGeometry(rect);
    host->show();
    m_numHost = host;
    auto* edit = new NS_Utilities::CNumEdit_qarn3(host, "numEdit");
    // Connected by name, because the receiver is known here as a plain QObject.
    if (receiver)
        connect(edit, SIGNAL(numberProposed(double)), receiver, SLOT(acceptNum(double)));
    connect(edit, &NS_Utilities::CNumEdit_qarn3::inputAccepted, this, &CListWidge_qarn3::numEditDone);
    connect(edit, &NS_Utilities::CNumEdit_qarn3::inputAborted, this, &CListWidge_qarn3::numEditDone);
    const QByteArray fmt = (format.isEmpty() ? QStringLiteral("%.1f") : format).toLatin1();
    edit->doEdit(text, fmt.constData());
}

// Accepting and aborting both end here. The signal comes from a child of the host, so the host is
// deleted later and not while that child is still running; m_numHost becomes null by itself.
void CListWidge_qarn3::numEditDone(double)
{
    if (m_numHost)
        m_numHost->deleteLater();
}

// Fills the popup with the model's text list for tableId and opens it at the cell, slightly below
// its top. Row, column and extra are kept until popupDoneUpd hands them to the row with the
// choice. Without a model nothing opens.
void CListWidge_qarn3::doPopup(CListWidgeItem_qarn3* r, int column, int current, const QRect& rect, int tableId,
                               IMemAPI* model, int extra, const QSize& labelSize)
{
    if (!model)
        return;
    if (!m_popup) {
        m_popup = new CPopup_qarn3(viewport(), "popup");
        m_popup->setObjectName(QStringLiteral("popup"));
        QFont font(QStringLiteral("Vandral Dot Font 1"));
        font.setPointSize(NS_Utilities::adjustFontSizeForMac(kPopupFontPoints));
        m_popup->setFont(font);
        m_popup->setColumnsCount(kPopupColumns);
        m_popup->m_memAPI = model;
        m_popup->hide();
        connect(m_popup, &CPopup_qarn3::closePopup, this, &CListWidge_qarn3::popupDoneUpd);
    }
    QStringList entries;
    model->MAPI_getTextList(tableId, &entries);
    m_popup->setLabels(entries.join(QLatin1Char(';')));
    m_popup->setGroupOverride(QString::number(entries.size()));
    m_popup->move(rect.left(), rect.top() + kPopupDrop);
    m_popup->setSelectText(current);
    m_popup->setTableId(tableId);
    m_popup->setFocus();
    m_popup->setLabelSize(labelSize);
    m_popupRow = r;
    m_popupColumn = column;
    m_popupExtra = extra;
    setEditing(true);
    m_popup->dynamicPopup();
}

// The row may have been deleted while the popup was open; forgetRow has then cleared m_popupRow
// and the choice is dropped.
void CListWidge_qarn3::popupDoneUpd()
{
    setEditing(false);
    if (m_popupRow && m_popup)
        m_popupRow->setCellSelection(m_popupColumn, m_popup->currentSelection(), m_popupExtra);
    if (m_popup)
        m_popup->hide();
    // The focus returns before the row is selected: focusInEvent brings back the rows set aside
    // when the popup took the focus, and the edited row is then selected as well.
    setFocus();
    if (m_popupRow) {
        m_popupRow->setSelected(true);
        repaintRow(m_popupRow);
    }
}
