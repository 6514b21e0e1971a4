/*
 * Shows which cell of a set of port tables names a given source, and writes the user's pick back
 * into those tables. A caller adds the sections first and then gives the model, which joins the
 * popup to a shared watch on the cells. A changed cell travels from its notifier through the watch
 * to each joined popup, which searches its sections again and sets the selection. A pick runs the
 * other way through setValue: clear, write, then search again. m_selecting keeps the first path
 * from starting the second.
 */
#include "addons/common/ac_searchable_popup.h"

#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/mem_repaint_limit.h"
#include "platform/memapi/named_address.h"
#include "widgets/controls/wdg_popup.h"

#include <algorithm>
#include <utility>

CSearchablePopup::CSearchablePopup(QObject* parent) : QObject(parent) { }

CSearchablePopup::~CSearchablePopup()
{
    // The watch must forget this popup before it is gone; the last popup to leave also ends the
    // watch.
    if (m_watch)
        m_watch->leave(this);
}

int CSearchablePopup::notifierCount() const { return m_watch ? int(m_watch->notifiers().size()) : 0; }

const CSimpleNotifier_qarn3* CSearchablePopup::notifier(int i) const
{
    return m_watch ? m_watch->notifiers().value(i) : nullptr;
}

void CSearchablePopup::setPopup(CPopup_qarn3* popup, bool raw)
{
    if (popup == m_popup)
        return;
    // The old popup's picks must no longer write into these cells.
    if (m_popup)
        disconnect(m_popup, nullptr, this, nullptr);
    m_popup = popup;
    m_raw = raw;
    if (!popup)
        return;
    if (raw)
        connect(popup, &CPopup_qarn3::rawSelectionChanged, this, &CSearchablePopup::setValue);
    else
        connect(popup, qOverload<int>(&CPopup_qarn3::selectionChanged), this, &CSearchablePopup::setValue);
}

void CSearchablePopup::setMemAPI(IMemAPI* model)
{
    // A null model is ignored, so the earlier model and its watch stay in use.
    if (!model)
        return;
    m_model = model;
    // The watch is made from the sections present now; a section added later is searched but not
    // watched until the model is set again.
    rebuildNotifiers();
}

void CSearchablePopup::setSearchValueSource(CSimpleNotifier_qarn3* source) { m_source = source; }

// The source is held by a guarded pointer, so once it is destroyed the fixed value takes over.
int CSearchablePopup::searchValue() const { return m_source ? m_source->value() : m_fixedValue; }

void CSearchablePopup::addSection(int element, int parameterBase, int columns, int rows, const QString& namePattern,
                                  int offset, quint16 threshold, quint16 alternativeOffset)
{
    addSectionFromRow(element, parameterBase, columns, rows, 0, namePattern, offset, threshold, alternativeOffset);
}

void CSearchablePopup::addSectionFromRow(int element, int parameterBase, int columns, int rows, int startRow,
                                         const QString& namePattern, int offset, quint16 threshold,
                                         quint16 alternativeOffset)
{
    m_sections.append(
        Section {element, parameterBase, columns, rows, namePattern, offset, threshold, alternativeOffset, startRow});
}

int CSearchablePopup::offsetFor(const Section& section, int value)
{
    // With offset 0, threshold 10 and alternative offset 5, value 9 is looked for as 9 and value
    // 10 as 15. A threshold of 0 switches the alternative off.
    if (section.threshold != 0 && value >= section.threshold)
        return section.alternativeOffset;
    return section.offset;
}

int CSearchablePopup::cellCount() const
{
    int total = 0;
    // Rows 2 to 9 in 4 columns give (10 - 2) * 4 = 32 cells; a start row past the end counts as no
    // cells instead of a negative number.
    for (const Section& s : m_sections)
        total += qMax(0, s.rows - s.startRow) * s.columns;
    return total;
}

QList<CSearchablePopup::Cell> CSearchablePopup::search(int value, bool firstOnly) const
{
    QList<Cell> hits;
    if (!m_model)
        return hits;
    int flat = 0;
    for (const Section& s : m_sections) {
        // The offset depends on the value as well as the section, so the number looked for is
        // worked out anew for each section.
        const int wanted = value + offsetFor(s, value);
        for (int row = s.startRow; row < s.rows; ++row) {
            // The flat index advances for cells that do not match too, which keeps it equal to the
            // numbering that cellAt reverses.
            for (int column = 0; column < s.columns; ++column, ++flat) {
                const int parameter = s.parameterBase + column;
                if (m_model->MAPI_getValue(short(s.element), short(parameter), short(row), 0, nullptr) != wanted)
                    continue;
                hits.append(Cell {s.element, parameter, row, flat});
                if (firstOnly)
                    return hits;
            }
        }
    }
    return hits;
}

std::optional<CSearchablePopup::Cell> CSearchablePopup::cellAt(int flatIndex) const
{
    if (flatIndex < 0)
        return std::nullopt;
    int before = 0;
    for (const Section& s : m_sections) {
        const int size = qMax(0, s.rows - s.startRow) * s.columns;
        if (flatIndex < before + size) {
            // With 2 columns and rows 1 to 2, inside index 3 is column 3 % 2 = 1 and row 1 + 3 / 2
            // = 2.
            const int inside = flatIndex - before;
            return Cell {s.element, s.parameterBase + inside % s.columns, s.startRow + inside / s.columns, flatIndex};
        }
        before += size;
    }
    return std::nullopt;
}

void CSearchablePopup::selectValue(int value)
{
    if (!m_popup)
        return;
    const QList<Cell> hits = search(value, true);
    // Entry 0 means none, so the cell with flat index 0 is entry 1.
    const int entry = hits.isEmpty() ? 0 : hits.first().flatIndex + 1;
    // A caller may already hold the guard through setSelecting; it is released below only if this
    // call took it.
    const bool wasSelecting = m_selecting;
    m_selecting = true;
    if (m_raw)
        m_popup->setRawSelection(entry);
    else
        m_popup->setSelection(entry);
    if (!wasSelecting)
        m_selecting = false;
}

void CSearchablePopup::changeUpdate(int)
{
    // A recall changes many of the cells in one delivery: the search over
    // all of them runs once, after it.
    if (NS_RepaintLimit::onceAfterDelivery(this, &CSearchablePopup::reselect))
        return;
    selectValue(searchValue());
}

void CSearchablePopup::reselect(QObject* popup)
{
    // The value is read when the delayed call runs, so a source that changed during the delivery
    // is searched with its latest value.
    auto* self = static_cast<CSearchablePopup*>(popup);
    self->selectValue(self->searchValue());
}

void CSearchablePopup::setValue(int entry)
{
    // A selection set by selectValue is not a user's pick and must not be written to the model.
    if (m_selecting || !m_model)
        return;
    const int value = searchValue();
    std::optional<Cell> picked;
    if (entry != 0) {
        picked = cellAt(entry - 1);
        // An entry past the last cell names no port: the channel keeps its
        // patches rather than losing them to a selection that goes nowhere.
        if (!picked)
            return;
    }
    const unsigned mask = m_model->MAPI_allClientsMask();
    // The search finishes before the first write. Clearing has to come before the new value is
    // written, since the picked cell may already name this value and would otherwise end up as 0.
    for (const Cell& hit : search(value))
        m_model->MAPI_setValue(short(hit.element), short(hit.parameter), short(hit.row), 0, mask, 1);
    if (picked) {
        int previous = 0;
        // The section that holds the picked cell supplies the offset for the written value, the
        // same one search will apply when it looks for it.
        for (const Section& s : m_sections) {
            const int size = qMax(0, s.rows - s.startRow) * s.columns;
            if (picked->flatIndex < previous + size) {
                m_model->MAPI_setValue(short(picked->element), short(picked->parameter), short(picked->row),
                                       value + offsetFor(s, value), mask, 1);
                break;
            }
            previous += size;
        }
    }
    // Searching again makes the popup show what the model now holds, not merely what was picked.
    if (!m_sections.isEmpty())
        selectValue(value);
}

void CSearchablePopup::rebuildNotifiers()
{
    // Leaving first means a sole user's old watch is deleted and a new one built, while a watch
    // with other popups lives on and can be joined again.
    CSearchCellWatch* was = std::exchange(m_watch, nullptr);
    if (was)
        was->leave(this);
    m_watch = CSearchCellWatch::join(m_model, m_sections, this);
    // The cells' first reports came once, when the watch was made: the
    // search over all the cells runs once.
    if (m_watch->reported())
        selectValue(searchValue());
}

namespace {
// The watches by model and cells (GUI thread).
QList<CSearchCellWatch*>& watches()
{
    static QList<CSearchCellWatch*> all;
    return all;
}

// Offsets and thresholds are not compared: they change what a popup looks for, not which cells it
// watches, so popups that differ only there share a watch.
bool sameCells(const CSearchablePopup::Section& a, const CSearchablePopup::Section& b)
{
    return a.element == b.element && a.parameterBase == b.parameterBase && a.columns == b.columns && a.rows == b.rows &&
           a.namePattern == b.namePattern && a.startRow == b.startRow;
}
} // namespace

CSearchCellWatch* CSearchCellWatch::join(IMemAPI* model, const QVector<CSearchablePopup::Section>& sections,
                                         CSearchablePopup* popup)
{
    const auto same = [&](const CSearchCellWatch* w) {
        // The sizes are compared first because std::equal reads as many sections from the second
        // list as the first one has.
        return w->m_model == model && w->m_sections.size() == sections.size() &&
               std::equal(sections.cbegin(), sections.cend(), w->m_sections.cbegin(), sameCells);
    };
    const auto it = std::find_if(watches().cbegin(), watches().cend(), same);
    CSearchCellWatch* watch = it != watches().cend() ? *it : new CSearchCellWatch(model, sections);
    if (it == watches().cend())
        watches().append(watch);
    watch->m_popups.append(popup);
    return watch;
}

void CSearchCellWatch::leave(CSearchablePopup* popup)
{
    // Entries whose popup has already been destroyed are dropped too, so they cannot keep the
    // watch alive.
    m_popups.removeIf([popup](const QPointer<CSearchablePopup>& p) { return !p || p == popup; });
    if (!m_popups.isEmpty())
        return;
    // Taken off the list at once, even if deletion has to wait, so that no later join picks up a
    // watch that is ending.
    watches().removeAll(this);
    // A popup that leaves while a change reaches them: the delivery deletes
    // the watch when it ends (a posted deletion could run after the add-on
    // that holds this code is unloaded).
    if (m_delivering)
        m_orphaned = true;
    else
        delete this;
}

void CSearchCellWatch::changeUpdate(int value)
{
    if (m_building) {
        m_reported = true;
        return;
    }
    // A count and not a flag, because a delivery can start inside another; only the outermost one
    // may delete the watch.
    ++m_delivering;
    // A popup may join or leave while it is being told, so the loop runs over a copy, and the
    // guarded pointers skip those destroyed meanwhile.
    const QList<QPointer<CSearchablePopup>> popups = m_popups;
    for (const QPointer<CSearchablePopup>& p : popups)
        if (p)
            p->changeUpdate(value);
    // Deleting must be the last step, as no member may be touched after it.
    if (--m_delivering == 0 && m_orphaned)
        delete this;
}

CSearchCellWatch::~CSearchCellWatch() { qDeleteAll(m_notifiers); }

CSearchCellWatch::CSearchCellWatch(IMemAPI* model, const QVector<CSearchablePopup::Section>& sections)
    : m_model(model), m_sections(sections)
{
    // Each new notifier reports its cell at once: the popups search when
    // the last is in place.
    m_building = true;
    for (const CSearchablePopup::Section& s : m_sections) {
        for (int row = s.startRow; row < s.rows; ++row) {
            for (int column = 0; column < s.columns; ++column) {
                // The replacement works on a copy, so each column starts from the pattern with its
                // %1 still in place; column 0 becomes 1.
                QString pattern = s.namePattern;
                if (pattern.contains(QLatin1String("%1")))
                    pattern.replace(QLatin1String("%1"), QString::number(column + 1));
                const QString address = namedAddress(row, pattern);
                CSimpleNotifier_qarn3* n = CSimpleNotifier_qarn3::Create(*m_model, this, address, row,
                                                                         SLOT(changeUpdate(int)), nullptr, nullptr);
                // A cell for which no notifier could be made is left out, so a position in this
                // list equals the flat index only when none was skipped.
                if (n)
                    m_notifiers.append(n);
            }
        }
    }
    m_building = false;
}
