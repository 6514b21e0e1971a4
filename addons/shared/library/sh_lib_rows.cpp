/*
 * Makes the rows of the library lists and answers what a list asks of them. A row is defined by
 * library, entry and side: element() turns these into a property object through the registered
 * lookup, and the row operations read or write that object's lib_* properties. Library and side
 * therefore have to be set before setupEntry(), which looks the entry up and has buildCells() fill
 * m_cells. A click passes from routeClick() through targetColumn() to one cell, and a cell that
 * reports a change marks the library file modified. LibraryListFiller asks a temporary row for the
 * entry range and then inserts one row per entry.
 */
#include "addons/shared/library/sh_lib_rows.h"

#include <QScrollBar>

#include "addons/shared/library/sh_lib_cells.h"
#include "addons/shared/library/sh_lib_entry.h"
#include "addons/shared/library/sh_lib_layouts.h"
#include "utilities/utl_docu_save_load.h"
#include "widgets/controls/librarylist/wdg_list_widget.h"

namespace {
constexpr int kNumberColumn = 0;
constexpr int kTitleColumn = 1;
constexpr int kProtectColumn = 2;
} // namespace

// ---- CBaseListItem ----

CBaseListItem::CBaseListItem(int number, CListWidge_qarn3* list, IMemAPI* model)
    : CListWidgeItem_qarn3(number, list), m_model(model)
{
}

// The row owns its cells: setCell() deletes a cell it replaces, and the ones still held go here.
CBaseListItem::~CBaseListItem() { qDeleteAll(m_cells); }

QObject* CBaseListItem::element() const
{
    // Without an entry or a library nothing is looked up and the pointer held so far is returned;
    // setEntry(-1) has already made it null.
    if (m_entry == -1 || m_library == -1)
        return m_object;
    // The counts start afresh for each lookup, so a failed one leaves no numbers of an earlier
    // entry behind.
    m_counts = TMemLibCounts_qarn3();
    const NSLibraryList::TEntryLookup lookup = NSLibraryList::entryLookup();
    m_object = lookup && m_model ? lookup(m_model, m_library, m_entry, m_fileSide, &m_counts) : nullptr;
    return m_object;
}

void CBaseListItem::setEntry(int entry)
{
    m_entry = entry;
    if (entry == -1)
        m_object = nullptr;
    element();
}

void CBaseListItem::setCell(int column, CBaseListItemElem* cell)
{
    // Setting the same cell again must not delete it, since the pointer goes straight back into
    // the map.
    if (CBaseListItemElem* old = m_cells.value(column); old && old != cell)
        delete old;
    m_cells.insert(column, cell);
}

QVariant CBaseListItem::entryProperty(const char* name) const
{
    QObject* object = element();
    return object && name && *name ? object->property(name) : QVariant();
}

bool CBaseListItem::setEntryProperty(const char* name, const QVariant& value)
{
    QObject* object = element();
    // The result is also false when the object does not declare a property of that name, because
    // QObject::setProperty() then only adds a dynamic one.
    return object && name && *name && object->setProperty(name, value);
}

// The counts come as a by-product of looking up an entry, so the row stays on the entry passed in.
// firstEntry() and lastPresetEntry() work the same way.
int CBaseListItem::lastEntry(int entry)
{
    setEntry(entry);
    return element() ? int(m_counts.lastEntry) : 0;
}

int CBaseListItem::firstEntry(int entry)
{
    setEntry(entry);
    return element() ? int(m_counts.firstEntry) : 0;
}

int CBaseListItem::lastPresetEntry(int entry)
{
    setEntry(entry);
    return element() ? int(m_counts.lastPresetEntry) : 0;
}

int CBaseListItem::entryNumber() const
{
    if (isSpacer())
        return number();
    // The number is read from the cell in column 0 and not from m_entry, so a row that got no
    // cells reports -1 even though it was given an entry.
    auto* id = dynamic_cast<CItemElemId*>(m_cells.value(kNumberColumn));
    return id ? id->number() : -1;
}

void CBaseListItem::setSecondCellValue(int value)
{
    if (auto* id = dynamic_cast<CItemElemId*>(m_cells.value(kTitleColumn)))
        id->setNumber(value);
}

QString CBaseListItem::cellText(int column, int sub) const
{
    CBaseListItemElem* cell = m_cells.value(column);
    return cell && cell->isText(0) ? cell->text(sub) : m_emptyText;
}

QPixmap CBaseListItem::cellPixmap(int column, bool selected) const
{
    CBaseListItemElem* cell = m_cells.value(column);
    return cell ? cell->pixmap(selected) : m_emptyImage;
}

bool CBaseListItem::readLibBuffer(QByteArray& data) const
{
    const QVariant v = entryProperty("lib_buffer");
    // A null array counts as no data and leaves the caller's buffer as it was; an array that is
    // empty but not null is accepted.
    if (!v.isValid() || v.toByteArray().isNull())
        return false;
    data = v.toByteArray();
    return true;
}

void CBaseListItem::writeLibBuffer(const QByteArray& data) { setEntryProperty("lib_buffer", data); }

bool CBaseListItem::isTextCell(int column, int sub) const
{
    CBaseListItemElem* cell = m_cells.value(column);
    return cell && cell->isText(sub);
}

void CBaseListItem::setCellSelection(int column, int value, int sub)
{
    if (CBaseListItemElem* cell = m_cells.value(column))
        cell->acceptChoice(value, sub);
}

void CBaseListItem::setCellText(int column, const QString& text)
{
    if (CBaseListItemElem* cell = m_cells.value(column))
        cell->acceptText(text);
}

QString CBaseListItem::storeEntry()
{
    if (!element())
        return QString(QLatin1String(""));
    // Writing the property performs the store, with the list's storeSource as its value. The error
    // text has to be read after it to belong to this store.
    setEntryProperty("lib_store", list() ? list()->storeSource : -1);
    return entryProperty("lib_recallstoreerr").toString();
}

QString CBaseListItem::recallEntry()
{
    if (!element())
        return QString(QLatin1String(""));
    setEntryProperty("lib_recall_lib", list() ? list()->storeSource : -1);
    return entryProperty("lib_recallstoreerr").toString();
}

QString CBaseListItem::clearEntry()
{
    setEntryProperty("lib_clear", true);
    return QString();
}

void CBaseListItem::undoEntry() { setEntryProperty("lib_undo", true); }

QString CBaseListItem::toggleProtect()
{
    if (element())
        setEntryProperty("lib_protect", !entryProperty("lib_protect").toBool());
    return QString();
}

bool CBaseListItem::isReadOnly() const
{
    // The cell in column 2 is checked first: where it is no image cell the answer is no, whatever
    // the entry's property says. isProtected() follows the same rule.
    return dynamic_cast<CItemElemPix*>(m_cells.value(kProtectColumn)) && entryProperty("lib_read_only").toBool();
}

bool CBaseListItem::isProtected() const
{
    return dynamic_cast<CItemElemPix*>(m_cells.value(kProtectColumn)) && entryProperty("lib_protect").toBool();
}

bool CBaseListItem::isEntryValid() const { return entryProperty("lib_valid").toBool(); }

bool CBaseListItem::hasEntryUndo() const { return entryProperty("lib_has_undo").toBool(); }

void CBaseListItem::clearEntryUndo() { setEntryProperty("lib_clear_undo", true); }

QString CBaseListItem::libraryName() const { return libraryTitle(m_library); }

QColor CBaseListItem::unselectedTextColour() const { return isEntryValid() ? QColor(255, 255, 255) : normText(); }

QString CBaseListItem::libraryTitle(int library)
{
    switch (library) {
    case NSLibraryList::kSceneLibrary:
        return QStringLiteral("Scene Memory");
    case NSLibraryList::kInputChannelLibrary:
        return QStringLiteral("Input Channel Library");
    case NSLibraryList::kOutputChannelLibrary:
        return QStringLiteral("Output Channel Library");
    case NSLibraryList::kInputEQLibrary:
        return QStringLiteral("Input EQ Library");
    case NSLibraryList::kOutputEQLibrary:
        return QStringLiteral("Output EQ Library");
    case NSLibraryList::kDynamicsLibrary:
        return QStringLiteral("Dynamics Library");
    case NSLibraryList::kGEQLibrary:
        return QStringLiteral("GEQ Library");
    case NSLibraryList::kEffectLibrary:
        return QStringLiteral("Effect Library");
    default:
        return QString(QLatin1String(""));
    }
}

bool CBaseListItem::operator<(const QTreeWidgetItem& other) const
{
    const auto* row = dynamic_cast<const CBaseListItem*>(&other);
    // Rows without a number cell compare as -1 and so sort before entry 0. Against an item of
    // another class the answer is false.
    return row && entryNumber() < row->entryNumber();
}

// ---- CLibTemplateListItem ----

CLibTemplateListItem::CLibTemplateListItem(int number, CListWidge_qarn3* list, IMemAPI* model, bool dragEnabled)
    : CBaseListItem(number, list, model)
{
    Qt::ItemFlags f = flags();
    f.setFlag(Qt::ItemIsDragEnabled, dragEnabled);
    setFlags(f);
}

void CLibTemplateListItem::setupEntry(int entry)
{
    setEntry(entry);
    // A library without entry objects leaves the row without cells, which the other methods treat
    // as empty text, an empty image and ignored clicks.
    if (!element())
        return;
    NSLibraryList::buildCells(*this, m_library, fileRow(), entry);
}

void CLibTemplateListItem::markFileModified()
{
    if (m_file)
        m_file->DSL_setDocumentDirty(true);
}

void CLibTemplateListItem::writeLibBuffer(const QByteArray& data)
{
    CBaseListItem::writeLibBuffer(data);
    markFileModified();
}

void CLibTemplateListItem::setCellText(int column, const QString& text)
{
    CBaseListItem::setCellText(column, text);
    markFileModified();
}

void CLibTemplateListItem::setCellSelection(int column, int value, int sub)
{
    CBaseListItem::setCellSelection(column, value, sub);
    markFileModified();
}

// A visible column may be split into parts, each standing for its own real column. With the left
// edge at 100 and parts 30 and 20 wide, x = 120 reaches part 0 and x = 140 part 1. Both
// comparisons are strict, so x = 130, on the border, falls through to the real column of part 0.
int CLibTemplateListItem::targetColumn(int column, int x) const
{
    CListWidge_qarn3* l = list();
    if (!l)
        return column;
    const int real = l->getRealColumn(column, 0);
    const QStringList subs = l->getSubWidths(unsigned(column)).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (subs.size() <= 1)
        return real;
    int left = l->cellRect(const_cast<CLibTemplateListItem*>(this), column).left();
    for (int i = 0; i < subs.size(); ++i) {
        const int right = left + l->subWidth(subs[i]);
        if (x > left && x < right)
            return l->getRealColumn(column, i);
        left = right;
    }
    return real;
}

bool CLibTemplateListItem::routeClick(int column, const QPoint& screenPos, bool doubleClick)
{
    CListWidge_qarn3* l = list();
    // The click is dropped when the column's first part has no cell or the entry holds no data, so
    // cells are not asked to act on an empty entry.
    if (!l || !m_cells.contains(l->getRealColumn(column, 0)) || !isEntryValid())
        return false;
    const QPoint at = l->viewport()->mapFromGlobal(screenPos);
    const int target = targetColumn(column, at.x());
    CBaseListItemElem* cell = m_cells.value(target);
    if (!cell)
        return false;
    // The rectangle covers the whole visible column, even when the click reached only one part of
    // it.
    QRect rect = l->cellRect(this, column);
    const bool changed =
        doubleClick ? cell->edit(this, l, rect, m_model, screenPos) : cell->click(this, l, rect, m_model, screenPos);
    if (changed)
        markFileModified();
    return changed;
}

// ---- LibraryListFiller ----

void LibraryListFiller::fill(int library)
{
    if (!model || !list)
        return;
    list->setContentType(library);
    int first = 0, last = 0;
    {
        // The probe only serves to read the range and needs no cells. Its block ends its life
        // before the real rows are made.
        CLibTemplateListItem probe(0, list, model, false);
        probe.setLibrary(library);
        last = probe.lastEntry(0);
        first = probe.firstEntry(0);
    }
    const bool drag = !list->bDoCentreSel();
    // Counting down while inserting gives a list in ascending order. A library without entry
    // objects reports 0 for both ends and still gets one row, for entry 0, without cells.
    for (int n = last; n >= first; --n) {
        auto* row = new CLibTemplateListItem(n, list, model, drag);
        row->setFileSide(false);
        row->setLibrary(library);
        row->setupEntry(n);
        list->insertItem(row);
    }
}
