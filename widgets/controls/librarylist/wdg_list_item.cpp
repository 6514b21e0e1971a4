// CListWidgeItem_qarn3: colours, state and cell painting of a library list row.

#include "widgets/controls/librarylist/wdg_list_item.h"

#include <QAtomicInteger>
#include <QPainter>
#include <QPolygon>
#include <QVariant>

#include "platform/memapi/imemapi.h"
#include "platform/sdk/prefs_query.h"
#include "widgets/controls/librarylist/wdg_list_widget.h"

namespace {
constexpr int kMarkerInset = 5;
constexpr int kTriangleInset = 4;

quint32 nextIdentity()
{
    // fetchAndAddRelaxed returns the old value, so the first row gets 1. Relaxed order is enough,
    // as the numbers need only be distinct, not ordered against other memory.
    static QAtomicInteger<quint32> counter(0);
    return counter.fetchAndAddRelaxed(1) + 1;
}
} // namespace

CListWidgeItem_qarn3::CListWidgeItem_qarn3(int number, CListWidge_qarn3* list)
    : QTreeWidgetItem(UserType), m_list(list), m_number(number), m_identity(nextIdentity())
{
}

// The copy keeps the slot number but gets an identity of its own, so drag data can tell the two
// rows apart. It enters the list while only this base part is constructed, so insertItem() must
// not call the pure operations on it.
CListWidgeItem_qarn3::CListWidgeItem_qarn3(const CListWidgeItem_qarn3* other)
    : QTreeWidgetItem(UserType), m_list(other->m_list), m_number(other->m_number), m_identity(nextIdentity())
{
    *this = *other;
    if (m_list)
        m_list->insertItem(this);
}

CListWidgeItem_qarn3::~CListWidgeItem_qarn3()
{
    // The derived part is already destroyed here, so forgetRow() may use the pointer and the base
    // state but not the row contract. After detachFromList() the pointer is null and nothing is
    // reported.
    if (m_list)
        m_list->forgetRow(this);
}

CListWidgeItem_qarn3& CListWidgeItem_qarn3::operator=(const CListWidgeItem_qarn3& other)
{
    // Number, identity, list and drop marker stay those of this row, and the base class's
    // assignment is not called, so item data such as size hints is not copied either.
    if (this == &other)
        return *this;
    m_normText = other.m_normText;
    m_normBack = other.m_normBack;
    m_selText = other.m_selText;
    m_selBack = other.m_selBack;
    m_dragColour = other.m_dragColour;
    m_horiLineColour = other.m_horiLineColour;
    m_vertLineColour = other.m_vertLineColour;
    m_hideGrid = other.m_hideGrid;
    m_lineThick = other.m_lineThick;
    m_expanded = other.m_expanded;
    // Goes through the setter instead of copying the field, so that the drag flag follows the
    // spacer state.
    setSpacer(other.m_spacer);
    return *this;
}

bool CListWidgeItem_qarn3::cellDoubleClicked(int, const QPoint&) { return false; }
bool CListWidgeItem_qarn3::cellClicked(int, const QPoint&) { return false; }

void CListWidgeItem_qarn3::setNorm(const QColor& text, const QColor& back)
{
    m_normText = text;
    m_normBack = back;
}

void CListWidgeItem_qarn3::setSelectedCol(const QColor& text, const QColor& back)
{
    m_selText = text;
    m_selBack = back;
}

void CListWidgeItem_qarn3::setLineColours(const QColor& horizontal, const QColor& vertical)
{
    m_horiLineColour = horizontal;
    m_vertLineColour = vertical;
}

void CListWidgeItem_qarn3::setSpacer(bool spacer)
{
    m_spacer = spacer;
    // A spacer stays selectable so that the list can move a selection that
    // lands on it to the nearest slot.
    Qt::ItemFlags f = flags();
    f.setFlag(Qt::ItemIsDragEnabled, !spacer);
    setFlags(f);
}

void CListWidgeItem_qarn3::setRowHeight(int height)
{
    // A new tree item has no columns until data is set, so at least column 0 gets the hint. The
    // width of -1 leaves only the height as a request.
    for (int c = 0; c < qMax(1, columnCount()); ++c)
        setSizeHint(c, QSize(-1, height));
}

bool CListWidgeItem_qarn3::preference(int key) const
{
    IMemAPI* model = memAPI();
    IPrefsQuery* prefs = model ? model->MAPI_prefs() : nullptr;
    // Without a model or its preferences the answer is false, so Store() and Recall() then go
    // ahead without asking.
    return prefs && prefs->GetPref(key).toBool();
}

void CListWidgeItem_qarn3::drawMyBackground(QPainter& painter, const QBrush& brush, const QRect& rect) const
{
    painter.fillRect(rect, brush);
}

void CListWidgeItem_qarn3::paintCell(QPainter& p, const QRect& rect, int column, bool selected) const
{
    // Filled before the list is checked, so a detached row still shows its background. Without a
    // list or sub-widths, neither grid nor drop marker follows.
    drawMyBackground(p, selected ? m_selBack : m_normBack, rect);
    const QColor textColour = selected ? m_selText : unselectedTextColour();
    p.setPen(textColour);
    if (!m_list)
        return;
    const QString widths = m_list->getSubWidths(unsigned(column));
    if (widths.isEmpty())
        return;
    const QStringList subs = widths.split(QLatin1Char(':'));
    const int t = m_lineThick;
    int x = rect.left();
    for (int i = 0; i < subs.size(); ++i) {
        const int w = m_list->subWidth(subs[i]);
        const int right = x + w;
        if (!m_hideGrid) {
            // The lines lie inside the sub-column: with x 10, width 50 and thickness 1, right is
            // 60 and the vertical line covers pixel 59. Cell content is drawn after them and may
            // cover them.
            p.fillRect(QRect(right - t, rect.top(), t, rect.height()), m_vertLineColour);
            p.fillRect(QRect(x, rect.top() + rect.height() - t, w, t), m_horiLineColour);
        }
        if (!m_spacer) {
            // The row contract counts cells by real column, so the pair of header column and
            // sub-column is translated before the row is asked.
            const int c = m_list->getRealColumn(column, i);
            if (isTextCell(c, 0)) {
                const QString text = cellText(c, 0);
                if (!text.isEmpty()) {
                    p.setPen(textColour);
                    // Cells follow the alignment of their title. For left-aligned text the width
                    // is held at 0 or more, since a sub-column narrower than the margin would give
                    // a negative one.
                    if (m_list->TitleCentred(column, i))
                        p.drawText(QRect(x, rect.top(), w, rect.height()), Qt::AlignCenter | Qt::TextSingleLine, text);
                    else
                        p.drawText(QRect(x + TextLeftMargin, rect.top(), qMax(0, w - TextLeftMargin), rect.height()),
                                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
                }
            } else {
                p.drawPixmap(x, rect.top(), cellPixmap(c, selected));
            }
        }
        // Also done for spacers, whose grid runs on through all sub-columns although they show no
        // content.
        x = right;
    }
    // Drop markers.
    const int r = rect.right(), top = rect.top(), bottom = rect.bottom();
    p.setPen(m_dragColour);
    // Each column draws its own piece of the marker. For an insertion, column 0 draws a short
    // slanted tick, for example from (94, 25) to (99, 20) when right is 99 and top is 20, and the
    // other columns continue it as a line along the row's edge.
    switch (m_dropMarker) {
    case eInsertBefore:
        if (column == 0)
            p.drawLine(r - kMarkerInset, top + kMarkerInset, r, top);
        else
            p.drawLine(rect.left(), top, r, top);
        break;
    case eInsertAfter:
        if (column == 0)
            p.drawLine(r - kMarkerInset, bottom - kMarkerInset, r, bottom);
        else
            p.drawLine(rect.left(), bottom, r, bottom);
        break;
    case eReplace:
        // Only column 0 shows the replace marker, a filled triangle pointing right at the row. The
        // brush is reset so that later shapes are not filled.
        if (column == 0) {
            const QPolygon triangle({QPoint(r - kMarkerInset, top + kTriangleInset), QPoint(r - 1, rect.center().y()),
                                     QPoint(r - kMarkerInset, bottom - kTriangleInset)});
            p.setBrush(m_dragColour);
            p.drawPolygon(triangle);
            p.setBrush(Qt::NoBrush);
        }
        break;
    default:
        break;
    }
}
