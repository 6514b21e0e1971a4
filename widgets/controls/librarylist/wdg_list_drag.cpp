// CListWidge_qarn3: dragging slots, the drop markers, the drop confirmation,
// and the replace and insert that a drop makes.
//
// Drag data (format "orla_type:<content type>"): records, each a 32-bit length
// in the machine's byte order followed by that many bytes. Record 0 holds one
// 32-bit row identity per slot record: identities are valid only inside this
// program and are looked up in the source list on drop, never used as
// pointers. Each slot record starts with a kind byte: kSlotData followed by
// the slot's stored payload, or the single byte kSlotEmpty for an empty slot (so
// stored payload that itself begins with 0xFF survives the drop). A truncated
// sequence, an unknown kind or a header that does not match the records is
// refused before anything changes.

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <cstring>
#include <optional>

#include "utilities/utl_user_dialogs.h"
#include "widgets/controls/librarylist/wdg_list_widget.h"

namespace {
constexpr char kSlotData = 0x01;
// The cast makes the constant compare equal to a stored 0xFF byte whether char is signed or not.
constexpr char kSlotEmpty = char(0xFF);
// Pixels above the viewport's top edge in which a drag scrolls up; kFooterZone lies inside the
// viewport, at its bottom edge.
constexpr int kHeaderZone = 15;
constexpr int kFooterZone = 10;
constexpr int kScrollPixels = 40;

// One decoded slot with its kind byte already removed; payload stays empty when empty is set.
struct SlotRecord {
    bool empty = false;
    QByteArray payload;
};

// The two lists run in parallel: identities[i] names the row that records[i] was read from. decode
// refuses data in which their sizes differ.
struct DragContent {
    QList<quint32> identities;
    QList<SlotRecord> records;
};

void appendRecord(QByteArray& out, const QByteArray& record)
{
    // An empty record writes nothing at all, not even a zero length.
    if (record.isEmpty())
        return;
    const quint32 length = quint32(record.size());
    out.append(reinterpret_cast<const char*>(&length), sizeof length);
    out.append(record);
}

// Splits the bytes into records first and interprets them afterwards. For example, one slot with a
// 3-byte payload and one empty slot give a header of 4+8 bytes, a slot of 4+4 and a slot of 4+1,
// so at moves through 12 and 20 to 25, the full size.
std::optional<DragContent> decode(const QByteArray& bytes)
{
    QList<QByteArray> records;
    qsizetype at = 0;
    while (bytes.size() - at >= qsizetype(sizeof(quint32))) {
        quint32 length = 0;
        // Copied with memcpy because a length can start at any offset, aligned or not.
        std::memcpy(&length, bytes.constData() + at, sizeof length);
        at += sizeof length;
        // Compared with the bytes that remain before at is advanced, so a huge length cannot push
        // the position past the end.
        if (length > quint32(bytes.size() - at))
            return std::nullopt; // runs past the end
        records.append(bytes.mid(at, qsizetype(length)));
        at += qsizetype(length);
    }
    // One to three leftover bytes end the loop without forming a length, which leaves at short of
    // the size.
    if (at != bytes.size() || records.size() < 2)
        return std::nullopt; // a truncated tail, or no slot at all
    DragContent content;
    const QByteArray& header = records.first();
    if (header.size() % qsizetype(sizeof(quint32)) != 0)
        return std::nullopt;
    for (qsizetype i = 0; i < header.size(); i += sizeof(quint32)) {
        quint32 id = 0;
        std::memcpy(&id, header.constData() + i, sizeof id);
        content.identities.append(id);
    }
    for (int i = 1; i < records.size(); ++i) {
        const QByteArray& r = records[i];
        if (r.size() == 1 && r[0] == kSlotEmpty)
            content.records.append(SlotRecord {true, {}});
        else if (r[0] == kSlotData)
            content.records.append(SlotRecord {false, r.mid(1)});
        else
            return std::nullopt; // not a slot record of this program
    }
    if (content.identities.size() != content.records.size())
        return std::nullopt;
    return content;
}
} // namespace

// The drop of one drag: confirmation, fill and make-space.
class CListDropper {
public:
    CListDropper(CListWidge_qarn3& list, const QObject* source, const CListWidge_qarn3::Rows& dragged,
                 const QList<SlotRecord>& records)
        : m_list(list), m_source(source), m_dragged(dragged), m_records(records)
    {
    }

    // Runs the checks that can refuse a drop, then asks the user if the preference wants it.
    // Nothing is changed here, so the caller may drop the operation on false. Only a replace asks;
    // an insert that passes its checks goes ahead without a question.
    bool confirmed(CListWidgeItem_qarn3* marked, bool replace) const
    {
        if (replace && !checkNoProtected(marked))
            return false;
        if (!replace && !checkInsertValid())
            return false;
        if (m_list.isOwnSource(m_source) && !m_list.checkDropLocation(m_source, marked, m_dragged, replace))
            return false;
        if (!marked->preference(CListWidge_qarn3::kPrefConfirmStore) || !replace)
            return true;
        // Counts the marked row and all rows below it. With 3 rows left and 5 records the user is
        // warned, because fill stops at the last row and the other 2 records are not stored.
        int rowsLeft = 0;
        for (CListWidgeItem_qarn3* r = marked; r; r = m_list.rowBelow(r))
            ++rowsLeft;
        QString question;
        if (rowsLeft < m_records.size())
            question =
                QStringLiteral("Too many rows are selected. ") + QLatin1Char('\n') + QStringLiteral("Store anyway?");
        else if (m_records.size() == 1)
            question = QString::asprintf("Store to %s #%03d?", marked->libraryName().toLocal8Bit().constData(),
                                         marked->entryNumber());
        else
            question = QStringLiteral("Store to multiple locations");
        return m_list.askYesNo(question);
    }

    // Writes the records into consecutive rows from start downwards, ending at the last record or
    // the last row, whichever comes first. A null start does nothing. The written rows become the
    // new selection; rows that were cleared do not join it.
    void fill(CListWidgeItem_qarn3* start)
    {
        if (!start)
            return;
        m_list.CListWidge_qarn3::clearSelection();
        // NoUpdate moves the current item without selecting it, so the selection is built only by
        // the loop below.
        m_list.setCurrentItem(start, 0, QItemSelectionModel::NoUpdate);
        CListWidgeItem_qarn3* row = start;
        for (const SlotRecord& record : m_records) {
            if (!row)
                break;
            if (record.empty) {
                row->clearEntry();
            } else {
                row->writeLibBuffer(record.payload);
                row->setSelected(true);
                // Tested after the write, so a row that reports protection at this point ends up
                // unprotected.
                if (row->isProtected())
                    row->toggleProtect();
            }
            m_list.repaintRow(row);
            row = m_list.rowBelow(row);
        }
    }

    // Inserts the dragged block between above and below.
    void makeSpace(CListWidgeItem_qarn3* above, CListWidgeItem_qarn3* below)
    {
        // Shifts the rows between the old and the new place by n, then writes the dragged block
        // into the gap. The shift may overwrite the dragged rows, because fill takes their
        // contents from the decoded records and not from the rows.
        const int n = int(m_dragged.size());
        if (n < 1)
            return;
        CListWidgeItem_qarn3* first = m_dragged.first();
        const int firstNumber = first->entryNumber();
        // No row above means the block goes to the very top; -1 sorts before every valid entry
        // number.
        const int aboveNumber = above ? above->entryNumber() : -1;
        if (firstNumber < aboveNumber) {
            if (above == first)
                return;
            // Dragging 2 and 3 to between 6 and 7: the shift copies 4 to 7 into 2 to 5, then fill
            // starts at 5 and writes the block to 5 and 6. Row 7 keeps its content.
            m_list.moveItemsUp(first, rowsBelow(above, n - 1), n);
            fill(rowsAbove(above, n - 1));
        } else if (firstNumber > aboveNumber) {
            // Dragging 6 and 7 to between 2 and 3: the shift copies 5, 4 and 3 into 7, 6 and 5,
            // stops at row 2, and fill writes the block to 3 and 4.
            m_list.moveItemsDown(rowsBelow(first, n - 1), above, n);
            fill(below);
        }
    }

private:
    // Goes k rows down but stops at the last existing row, so a block near the end of the list
    // still gets a usable limit.
    CListWidgeItem_qarn3* rowsBelow(CListWidgeItem_qarn3* r, int k) const
    {
        CListWidgeItem_qarn3* last = r;
        for (int i = 0; i < k && r; ++i) {
            r = m_list.rowBelow(r);
            if (r)
                last = r;
        }
        return r ? r : last;
    }
    // Unlike rowsBelow, gives null when the list ends before k steps are done.
    CListWidgeItem_qarn3* rowsAbove(CListWidgeItem_qarn3* r, int k) const
    {
        for (int i = 0; i < k && r; ++i)
            r = m_list.rowAbove(r);
        return r;
    }

    bool checkNoProtected(CListWidgeItem_qarn3* marked) const
    {
        if (m_dragged.isEmpty())
            return false;
        CListWidgeItem_qarn3* row = marked;
        // Covers as many rows as there are records, because fill will overwrite that many; it ends
        // early at the bottom of the list. The first locked row is reported and refuses the whole
        // drop.
        for (int i = 0; i < m_records.size() && row; ++i, row = m_list.rowBelow(row)) {
            const char* word = row->isReadOnly() ? "Read only" : row->isProtected() ? "Protected" : nullptr;
            if (word) {
                m_list.showError(QStringLiteral("Error"), QString::asprintf("(%d) Is %s", row->entryNumber(), word));
                return false;
            }
        }
        return true;
    }

    bool checkInsertValid() const
    {
        // Each number must be one more than the one before: 4, 5, 6 passes, while 4, 6 is refused.
        // makeSpace shifts by a single distance and so needs an unbroken block in ascending order.
        for (int i = 1; i < m_dragged.size(); ++i)
            if (m_dragged[i]->entryNumber() != m_dragged[i - 1]->entryNumber() + 1) {
                m_list.showError(QStringLiteral("Error"),
                                 QStringLiteral("Unsupported Operation: Separated rows cannot be inserted."));
                return false;
            }
        return true;
    }

    // A reference, not a copy: the list must outlive the dropper, which dropData keeps on its
    // stack.
    CListWidge_qarn3& m_list;
    const QObject* m_source;
    CListWidge_qarn3::Rows m_dragged;
    QList<SlotRecord> m_records;
};

// ---- starting a drag ----

void CListWidge_qarn3::setDragStartItem(CListWidgeItem_qarn3* r) { m_dragStart = r; }

// Collects the selected rows into m_dragged and encodes their contents. Returns null when no row
// gave a record or when any selected row is not draggable; copy is written only on success. The
// caller takes over the returned object.
QMimeData* CListWidge_qarn3::dragDataForSelection(bool* copy)
{
    m_dragged.clear();
    setDragStartItem(nullptr);
    bool allDraggable = true, anyLocked = false;
    QByteArray header;
    QList<QByteArray> records;
    for (CListWidgeItem_qarn3* r : selectedRows()) {
        // The first selected row becomes the start item, which dragMoveTo refuses as a target.
        if (!m_dragStart)
            setDragStartItem(r);
        allDraggable = allDraggable && (r->flags() & Qt::ItemIsDragEnabled);
        anyLocked = anyLocked || r->isReadOnly() || r->isProtected();
        QByteArray record;
        if (r->isEntryValid()) {
            QByteArray payload;
            if (r->readLibBuffer(payload))
                record = kSlotData + payload;
        } else {
            record = QByteArray(1, kSlotEmpty);
        }
        // A valid row whose content could not be read adds neither identity nor record, which
        // keeps the two in step. It still joins m_dragged.
        if (!record.isEmpty()) {
            const quint32 id = r->identity();
            header.append(reinterpret_cast<const char*>(&id), sizeof id);
            records.append(record);
        }
        m_dragged.append(r);
    }
    if (records.isEmpty() || !allDraggable)
        return nullptr;
    QByteArray encoded;
    appendRecord(encoded, header);
    for (const QByteArray& r : std::as_const(records))
        appendRecord(encoded, r);
    auto* mime = new QMimeData;
    mime->setData(dragFormat(), encoded);
    if (copy)
        *copy = anyLocked;
    return mime;
}

void CListWidge_qarn3::startDrag(Qt::DropActions)
{
    // One read-only or protected row turns the whole drag into a copy. isAllowInsert refuses
    // copies, so such a drag can replace slots but not move them.
    bool copy = false;
    QMimeData* mime = dragDataForSelection(&copy);
    if (!mime)
        return;
    auto* drag = new QDrag(this);
    // The drag object takes ownership of the data.
    drag->setMimeData(mime);
    drag->exec(copy ? Qt::CopyAction : Qt::MoveAction, copy ? Qt::CopyAction : Qt::MoveAction);
}

// ---- moving ----

bool CListWidge_qarn3::isDropEnabled() const { return !m_dropEnablePred || m_dropEnablePred->isDropEnabled(m_dragged); }

bool CListWidge_qarn3::isAllowInsert(Qt::DropAction proposed, QObject* source, CListWidgeItem_qarn3* r) const
{
    // Inserting reorders rows within the source, so it needs a move from an own source, and a
    // target row that exists and is not read-only.
    return isOwnSource(source) && proposed != Qt::CopyAction && r && !r->isReadOnly();
}

void CListWidge_qarn3::markRow(CListWidgeItem_qarn3* r, CListWidgeItem_qarn3::enum_DragInsertReplace marker)
{
    // Null is accepted so that callers can pass the neighbour of the first or last row unchecked.
    if (!r)
        return;
    r->setDragLocation(marker);
    repaintRow(r);
}

void CListWidge_qarn3::clearDropMarkers()
{
    // The rows are reset and repainted before the pointers are forgotten; otherwise a marker would
    // stay on screen.
    markRow(m_dropMark, CListWidgeItem_qarn3::eNone);
    markRow(m_dropMark2, CListWidgeItem_qarn3::eNone);
    m_dropMark = m_dropMark2 = nullptr;
}

// Decides whether the position is a valid target and sets the markers that dropData later reads.
// True means a drop is possible there.
bool CListWidge_qarn3::dragMoveTo(const QMimeData* payload, const QPoint& pos, Qt::DropAction proposed, QObject* source)
{
    if (!payload || !payload->hasFormat(dragFormat()))
        return false;
    // Automatic scrolling near the edges.
    const QRect vp = viewport()->rect();
    // A viewport spanning y 0 to 199 scrolls up for y from -15 to -1 and down for y from 190 to
    // 199, provided x is within its width.
    const bool inside = pos.x() >= vp.left() && pos.x() <= vp.right();
    m_scrollStep = 0;
    if (inside && pos.y() < vp.top() && pos.y() >= vp.top() - kHeaderZone)
        m_scrollStep = -kScrollPixels;
    else if (inside && pos.y() <= vp.bottom() && pos.y() > vp.bottom() - kFooterZone)
        m_scrollStep = kScrollPixels;
    if (m_scrollStep != 0) {
        // While scrolling there is no target row, so the markers go and the position is refused.
        clearDropMarkers();
        if (!m_scrollTimer->isActive())
            m_scrollTimer->start();
        return false;
    }
    m_scrollTimer->stop();

    auto* r = dynamic_cast<CListWidgeItem_qarn3*>(itemAt(pos));
    auto* sourceList = qobject_cast<const CListWidge_qarn3*>(source);
    // The source list is asked, since its predicate judges the rows that it is dragging.
    const bool enabled = sourceList ? sourceList->isDropEnabled() : true;
    if (!r || r == m_dragStart || r->isSpacer() || !enabled) {
        clearDropMarkers();
        return false;
    }
    // The pointer is on the partner row of the marked gap. The markers stay as they are, and
    // m_dropMark remains the row that the drop refers to.
    if (r == m_dropMark2)
        return true;
    const bool insertAllowed = isAllowInsert(proposed, source, r);
    const QRect rowRect = visualItemRect(r);
    // The outer thirds of a row mean insert and the middle means replace. At a height of 18 the
    // band is 6: y from 0 to 5 inserts before, 6 to 12 replaces, 13 to 17 inserts after. Without
    // inserting the band is 0 and the whole row replaces.
    const int band = insertAllowed ? rowRect.height() / 3 : 0;
    const int y = pos.y() - rowRect.top();
    // Must come before the assignment below, because it resets m_dropMark to null.
    clearDropMarkers();
    m_dropMark = r;
    if (y >= band && y <= rowRect.height() - band) {
        markRow(r, CListWidgeItem_qarn3::eReplace);
    } else if (y < band) {
        markRow(r, CListWidgeItem_qarn3::eInsertBefore);
        // Both rows beside the gap are marked; at the top of the list there is no partner and the
        // pointer stays null.
        m_dropMark2 = rowAbove(r);
        markRow(m_dropMark2, CListWidgeItem_qarn3::eInsertAfter);
    } else {
        markRow(r, CListWidgeItem_qarn3::eInsertAfter);
        m_dropMark2 = rowBelow(r);
        markRow(m_dropMark2, CListWidgeItem_qarn3::eInsertBefore);
    }
    return true;
}

void CListWidge_qarn3::scrollTimerDone()
{
    if (m_scrollStep != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + m_scrollStep);
}

void CListWidge_qarn3::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the format is checked on entry; whether a given row can take the drop is decided on
    // each move.
    if (event->mimeData()->hasFormat(dragFormat()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CListWidge_qarn3::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasFormat(dragFormat()))
        return;
    if (dragMoveTo(event->mimeData(), event->position().toPoint(), event->proposedAction(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CListWidge_qarn3::dragLeaveEvent(QDragLeaveEvent* event)
{
    clearDropMarkers();
    m_scrollTimer->stop();
    event->accept();
}

void CListWidge_qarn3::dropEvent(QDropEvent* event)
{
    if (dropData(event->mimeData(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// ---- dropping ----

bool CListWidge_qarn3::dropData(const QMimeData* payload, QObject* source)
{
    // Carries out a drop at the place dragMoveTo marked last. Everything is decoded and looked up
    // before any slot is touched, and true is returned once the drop was confirmed and handed to
    // the dropper.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_scrollTimer->stop();
    bool changed = false;
    std::optional<DragContent> content;
    auto* sourceList = qobject_cast<CListWidge_qarn3*>(source);
    if (m_dropMark && payload && payload->hasFormat(dragFormat()))
        content = decode(payload->data(dragFormat()));
    // The rows named by the identities, looked up in the source list of this
    // program; a drop from elsewhere, or naming rows that are gone, is refused.
    Rows dragged;
    if (content && sourceList) {
        // One unknown identity refuses the whole drop, so the rows and the records always match
        // one to one.
        for (quint32 id : std::as_const(content->identities)) {
            CListWidgeItem_qarn3* r = sourceList->findByIdentity(id);
            if (!r) {
                content.reset();
                break;
            }
            dragged.append(ownRowFor(r, source));
        }
    } else {
        content.reset();
    }
    // Restored before the confirmation, which may open a message box.
    QApplication::restoreOverrideCursor();
    if (content) {
        setFocus();
        CListDropper dropper(*this, source, dragged, content->records);
        CListWidgeItem_qarn3* marked = m_dropMark;
        switch (marked->dragLocation()) {
        case CListWidgeItem_qarn3::eReplace:
            if (dropper.confirmed(marked, true)) {
                // Called only after confirmation, so a refused drop leaves undo as it was, and
                // before the first slot is written.
                goClearAllUndo(true);
                dropper.fill(marked);
                changed = true;
            }
            break;
        case CListWidgeItem_qarn3::eInsertBefore:
            if (dropper.confirmed(marked, false)) {
                goClearAllUndo(true);
                // For the first row, rowAbove gives null, which makeSpace takes as the top of the
                // list.
                dropper.makeSpace(rowAbove(marked), marked);
                changed = true;
            }
            break;
        case CListWidgeItem_qarn3::eInsertAfter:
            if (dropper.confirmed(marked, false)) {
                goClearAllUndo(true);
                dropper.makeSpace(marked, rowBelow(marked));
                changed = true;
            }
            break;
        default:
            break;
        }
        // Runs once the event loop is reached again, after this drop has been handled; with this
        // as context it is cancelled if the list is destroyed first.
        QTimer::singleShot(0, this, [this] { setFocus(); });
    }
    // The drag state is cleared on every outcome, including refused and undecodable drops.
    clearDropMarkers();
    setDragStartItem(nullptr);
    updateButtons();
    return changed;
}

bool CListWidge_qarn3::checkDropLocation(const QObject*, CListWidgeItem_qarn3* marked, const Rows& dragged,
                                         bool replace) const
{
    if (dragged.isEmpty())
        return false;
    // The first and last rows stand for the whole range, which holds for inserts because confirmed
    // has already checked that the rows are consecutive.
    const int first = dragged.first()->entryNumber(), last = dragged.last()->entryNumber();
    if (first < 0 || last < 0)
        return false;
    if (replace)
        return true;
    const int at = marked->entryNumber();
    // A block cannot be inserted relative to one of its own rows: with 4 to 6 dragged, a mark on 5
    // is refused while 3 and 7 pass.
    return at < first || at > last;
}

// ---- shifting slots ----

namespace {
// An empty source clears the destination, so empty slots travel with the shift; a destination that
// is already empty is not cleared again.
void copyElemToElem(CListWidge_qarn3& list, CListWidgeItem_qarn3* src, CListWidgeItem_qarn3* dst)
{
    if (src->isEntryValid()) {
        QByteArray payload;
        if (src->readLibBuffer(payload))
            dst->writeLibBuffer(payload);
    } else if (dst->isEntryValid()) {
        dst->clearEntry();
    }
    list.repaintRow(dst);
}
} // namespace

// Copies each row n places down, starting with the lowest destination, so every source is read
// before it is overwritten. stop itself is not copied; null runs to the top of the list.
void CListWidge_qarn3::moveItemsDown(CListWidgeItem_qarn3* dst, CListWidgeItem_qarn3* stop, int n)
{
    CListWidgeItem_qarn3* src = dst;
    for (int i = 0; i < n && src; ++i)
        src = rowAbove(src);
    while (src && dst && src != stop) {
        copyElemToElem(*this, src, dst);
        src = rowAbove(src);
        dst = rowAbove(dst);
    }
}

// The mirror image: works from the top downwards for the same reason, but here stop is the last
// row to be copied.
void CListWidge_qarn3::moveItemsUp(CListWidgeItem_qarn3* dst, CListWidgeItem_qarn3* stop, int n)
{
    CListWidgeItem_qarn3* src = dst;
    for (int i = 0; i < n && src; ++i)
        src = rowBelow(src);
    // Null when stop is the last row; the loop then ends as src runs off the list.
    CListWidgeItem_qarn3* end = rowBelow(stop);
    while (src && dst && src != end) {
        copyElemToElem(*this, src, dst);
        src = rowBelow(src);
        dst = rowBelow(dst);
    }
}
