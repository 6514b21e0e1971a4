#include "widgets/controls/librarylist/wdg_paired_list.h"

#include <QApplication>
#include <QFocusEvent>

CPairedListWidge_qarn3::CPairedListWidge_qarn3(QWidget* parent, const char* name) : CListWidge_qarn3(parent, name)
{
    connect(this, &QTreeWidget::itemClicked, this, &CPairedListWidge_qarn3::slotClicked);
}

void CPairedListWidge_qarn3::setPair(CPairedListWidge_qarn3* other)
{
    if (m_partner == other)
        return;
    if (m_partner)
        disconnect(this, &QTreeWidget::itemSelectionChanged, m_partner, nullptr);
    m_partner = other;
    m_pairedRows.clear();
    if (!other)
        return;
    QList<CListWidgeItem_qarn3*> mine, theirs;
    for (int i = 0; i < rowCount(); ++i)
        if (!row(i)->isHidden())
            mine.append(row(i));
    for (int i = 0; i < other->rowCount(); ++i)
        if (!other->row(i)->isHidden())
            theirs.append(other->row(i));
    for (int i = 0; i < mine.size() && i < theirs.size(); ++i)
        m_pairedRows.insert(mine[i], theirs[i]);
    connect(this, &QTreeWidget::itemSelectionChanged, other, &CPairedListWidge_qarn3::slotSelectionChanged);
    other->setPair(this);
}

bool CPairedListWidge_qarn3::isOwnSource(const QObject* source) const
{
    return source == this || (m_partner && source == m_partner);
}

CListWidgeItem_qarn3* CPairedListWidge_qarn3::ownRowFor(CListWidgeItem_qarn3* row, const QObject* source) const
{
    if (m_partner && source == m_partner)
        if (CListWidgeItem_qarn3* mine = m_partner->pairedRow(row))
            return mine;
    return row;
}

void CPairedListWidge_qarn3::slotSelectionChanged()
{
    // Called by the partner's selection change: this list follows it. (Its
    // own change only updates the buttons.)
    if (m_partner && !m_mirroring && sender() == m_partner) {
        m_mirroring = true;
        for (auto it = m_pairedRows.cbegin(); it != m_pairedRows.cend(); ++it) {
            auto* mine = const_cast<CListWidgeItem_qarn3*>(it.key());
            if (mine->isSelected() != it.value()->isSelected()) {
                QSignalBlocker block(this);
                mine->setSelected(it.value()->isSelected());
                CListWidge_qarn3::repaintRow(mine);
            }
        }
        m_mirroring = false;
    }
    CListWidge_qarn3::slotSelectionChanged();
}

void CPairedListWidge_qarn3::slotClicked(QTreeWidgetItem* item)
{
    auto* r = dynamic_cast<CListWidgeItem_qarn3*>(item);
    if (!m_partner || !r)
        return;
    if (CListWidgeItem_qarn3* pair = pairedRow(r))
        m_partner->setCurrentItem(pair, 0, QItemSelectionModel::NoUpdate);
}

void CPairedListWidge_qarn3::setDragStartItem(CListWidgeItem_qarn3* r)
{
    CListWidge_qarn3::setDragStartItem(r);
    if (m_partner && !m_mirroring) {
        m_mirroring = true;
        m_partner->setDragStartItem(r ? pairedRow(r) : nullptr);
        m_mirroring = false;
    }
}

void CPairedListWidge_qarn3::setEditing(bool on)
{
    CListWidge_qarn3::setEditing(on);
    if (m_partner && !m_mirroring) {
        m_mirroring = true;
        m_partner->setEditing(on);
        m_mirroring = false;
    }
}

void CPairedListWidge_qarn3::clearSelection()
{
    CListWidge_qarn3::clearSelection();
    if (m_partner && !m_mirroring) {
        m_mirroring = true;
        m_partner->clearSelection();
        m_mirroring = false;
    }
}

void CPairedListWidge_qarn3::repaintRow(CListWidgeItem_qarn3* r)
{
    CListWidge_qarn3::repaintRow(r);
    if (m_partner && r)
        if (CListWidgeItem_qarn3* pair = pairedRow(r))
            m_partner->CListWidge_qarn3::repaintRow(pair);
}

void CPairedListWidge_qarn3::markRow(CListWidgeItem_qarn3* r, CListWidgeItem_qarn3::enum_DragInsertReplace marker)
{
    CListWidge_qarn3::markRow(r, marker);
    if (m_partner && r)
        if (CListWidgeItem_qarn3* pair = pairedRow(r)) {
            pair->setDragLocation(marker);
            m_partner->CListWidge_qarn3::repaintRow(pair);
        }
}

void CPairedListWidge_qarn3::focusInEvent(QFocusEvent* event) { CListWidge_qarn3::focusInEvent(event); }

void CPairedListWidge_qarn3::focusOutEvent(QFocusEvent* event)
{
    // Moving to the partner keeps the shared selection.
    if (m_partner && QApplication::focusWidget() && m_partner->isAncestorOf(QApplication::focusWidget())) {
        QTreeWidget::focusOutEvent(event);
        return;
    }
    if (m_partner && QApplication::focusWidget() == m_partner) {
        QTreeWidget::focusOutEvent(event);
        return;
    }
    CListWidge_qarn3::focusOutEvent(event);
}
