#pragma once
// CPairedListWidge_qarn3: two library lists coupled row by row (the two
// halves of one library view). Selection, current row, drag start row,
// markers and repaints of one are mirrored on the other.

#include <QHash>

#include "widgets/controls/librarylist/wdg_list_widget.h"

class CPairedListWidge_qarn3 : public CListWidge_qarn3 {
    Q_OBJECT
public:
    explicit CPairedListWidge_qarn3(QWidget* parent = nullptr, const char* name = nullptr);

    // Pairs row i of this list with row i of other, both ways.
    void setPair(CPairedListWidge_qarn3* other);
    CPairedListWidge_qarn3* partner() const { return m_partner; }
    CListWidgeItem_qarn3* pairedRow(const CListWidgeItem_qarn3* row) const { return m_pairedRows.value(row); }

    bool isOwnSource(const QObject* source) const override;
    CListWidgeItem_qarn3* ownRowFor(CListWidgeItem_qarn3* row, const QObject* source) const override;
    void setDragStartItem(CListWidgeItem_qarn3* row) override;
    void setEditing(bool on) override;
    void clearSelection() override;
    void repaintRow(CListWidgeItem_qarn3* row) override;

public slots:
    void slotSelectionChanged() override;
    void slotClicked(QTreeWidgetItem* row);

protected:
    void markRow(CListWidgeItem_qarn3* row, CListWidgeItem_qarn3::enum_DragInsertReplace marker) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CPairedListWidge_qarn3* m_partner = nullptr;
    QHash<const CListWidgeItem_qarn3*, CListWidgeItem_qarn3*> m_pairedRows;
    bool m_mirroring = false;
};
