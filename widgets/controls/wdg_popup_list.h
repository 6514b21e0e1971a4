#pragma once
// The list window of a popup selection button: the entries as a grid of
// small buttons, grouped by common name prefix, opened over the button and
// kept on screen. A pick goes back through the button's confirming selection.

#include <QLabel>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

class CPopup_qarn3;
class CPopupItem;

// One entry of the list.
class CPopupLabel : public QPushButton {
    Q_OBJECT
public:
    CPopupLabel(const QString& text, int index, CPopupItem* list);
    int index() const { return m_index; }
    void useNormal() { applyPalette(m_normal); }
    void useHover() { applyPalette(m_hover); }
    void useSelected() { applyPalette(m_selected); }
    void saveLook() { m_saved = m_inUse; }
    void restoreLook() { applyPalette(m_saved); }
    QSize sizeHint() const override { return maximumSize(); }

public slots:
    void customPressed();

signals:
    void customClose(CPopupLabel*);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;

private:
    void applyPalette(const QPalette& p);
    int m_index;
    CPopupItem* m_list;
    QPalette m_normal, m_hover, m_selected, m_saved, m_inUse;
};

class CPopupItem : public QLabel {
    Q_OBJECT
public:
    // The sizes of the groups the entries fall into (grouping, override,
    // prefix match as the popup sets them).
    static QList<int> groupSizes(const QStringList& entries, bool grouping, const QList<qint16>& overrides,
                                 int matchCount);
    // The grid rows of the groups: entry indices, -1 for empty cells.
    static QList<QList<int>> rowTable(const QList<int>& groups, int columns);

    CPopupItem(CPopup_qarn3* popup, const QStringList& entries, QWidget* parent);
    ~CPopupItem() override;

    const QList<QList<int>>& rows() const { return m_rows; }
    int hoverIndex() const { return m_hover; }
    int currentIndex() const { return m_current; }
    CPopupLabel* label(int index) const { return index >= 0 && index < m_labels.size() ? m_labels.at(index) : nullptr; }
    // Called by a label the pointer entered.
    void hoverLabel(CPopupLabel* label);

public slots:
    void popup();
    void customClose(CPopupLabel* label, bool choose);
    void cancelClose();
    void adjustPositionToRect();
    void setPopupParent(CPopup_qarn3* popup) { m_parent = popup; }
    CPopup_qarn3* getPopupParent() const { return m_parent; }
    void setSelectedItem(int index) { m_current = index; }
    void updateSelected(int index);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void moveCursorTo(int index);
    int stepInColumn(int index, bool down) const;
    bool cellOf(int index, int* row, int* column) const;

    int m_hover = -1;
    int m_current = -1;
    QStringList m_entries;
    QPointer<CPopup_qarn3> m_parent;
    QList<QList<int>> m_rows;
    QList<CPopupLabel*> m_labels;
    bool m_closing = false;
};
