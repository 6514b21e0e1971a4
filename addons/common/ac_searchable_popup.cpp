#include "addons/common/ac_searchable_popup.h"

#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/mem_repaint_limit.h"
#include "platform/memapi/named_address.h"
#include "widgets/controls/wdg_popup.h"

CSearchablePopup::CSearchablePopup(QObject* parent) : QObject(parent) { }

CSearchablePopup::~CSearchablePopup() { qDeleteAll(m_notifiers); }

void CSearchablePopup::setPopup(CPopup_qarn3* popup, bool raw)
{
    if (popup == m_popup)
        return;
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
    if (!model)
        return;
    m_model = model;
    rebuildNotifiers();
}

void CSearchablePopup::setSearchValueSource(CSimpleNotifier_qarn3* source) { m_source = source; }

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
    if (section.threshold != 0 && value >= section.threshold)
        return section.alternativeOffset;
    return section.offset;
}

int CSearchablePopup::cellCount() const
{
    int total = 0;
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
        const int wanted = value + offsetFor(s, value);
        for (int row = s.startRow; row < s.rows; ++row) {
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
    const int entry = hits.isEmpty() ? 0 : hits.first().flatIndex + 1;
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
    // Each new notifier reports its cell at once: the search over all the
    // cells runs once, when the last is in place.
    if (m_rebuilding) {
        m_reportedWhileRebuilding = true;
        return;
    }
    // A recall changes many of the cells in one delivery: the search over
    // all of them runs once, after it.
    if (NS_RepaintLimit::onceAfterDelivery(this, &CSearchablePopup::reselect))
        return;
    selectValue(searchValue());
}

void CSearchablePopup::reselect(QObject* popup)
{
    auto* self = static_cast<CSearchablePopup*>(popup);
    self->selectValue(self->searchValue());
}

void CSearchablePopup::setValue(int entry)
{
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
    for (const Cell& hit : search(value))
        m_model->MAPI_setValue(short(hit.element), short(hit.parameter), short(hit.row), 0, mask, 1);
    if (picked) {
        int previous = 0;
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
    if (!m_sections.isEmpty())
        selectValue(value);
}

void CSearchablePopup::rebuildNotifiers()
{
    qDeleteAll(m_notifiers);
    m_notifiers.clear();
    m_rebuilding = true;
    m_reportedWhileRebuilding = false;
    for (const Section& s : m_sections) {
        for (int row = s.startRow; row < s.rows; ++row) {
            for (int column = 0; column < s.columns; ++column) {
                QString pattern = s.namePattern;
                if (pattern.contains(QLatin1String("%1")))
                    pattern.replace(QLatin1String("%1"), QString::number(column + 1));
                const QString address = namedAddress(row, pattern);
                CSimpleNotifier_qarn3* n = CSimpleNotifier_qarn3::Create(*m_model, this, address, row,
                                                                         SLOT(changeUpdate(int)), nullptr, nullptr);
                if (n)
                    m_notifiers.append(n);
            }
        }
    }
    m_rebuilding = false;
    if (m_reportedWhileRebuilding)
        selectValue(searchValue());
}
