#pragma once
// CListWidgeItem_qarn3: the abstract row of the library list. It keeps the
// row's colours and state and paints its cells sub-column by sub-column with
// grid lines and drop markers; what a cell shows, and every library
// operation on the slot, comes from the pure operations that the library
// windows implement.

#include <QByteArray>
#include <QColor>
#include <QPixmap>
#include <QString>
#include <QTreeWidgetItem>

class CListWidge_qarn3;
class IMemAPI;
class QPainter;

class CListWidgeItem_qarn3 : public QTreeWidgetItem {
public:
    // Drop markers: none, replace this row, insert before it, insert after it.
    enum enum_DragInsertReplace { eNone = 0, eReplace = 1, eInsertBefore = 3, eInsertAfter = 4 };
    // Text starts this far right of a sub-column's left edge.
    static const int TextLeftMargin = 5;
    // Slot numbers of the spacer rows kept above and below the real rows.
    static const int kSpacerAbove = -1;
    static const int kSpacerBelow = 10000;

    CListWidgeItem_qarn3(int number, CListWidge_qarn3* list);
    // A new row beside other (same list), with its colours and state.
    explicit CListWidgeItem_qarn3(const CListWidgeItem_qarn3* other);
    ~CListWidgeItem_qarn3() override;
    // Copies colours, grid, line thickness, wide mode and the spacer flag.
    CListWidgeItem_qarn3& operator=(const CListWidgeItem_qarn3& other);

    // ---- the row contract ----
    virtual int entryNumber() const = 0;
    virtual void setSecondCellValue(int value) = 0;
    virtual QString cellText(int realColumn, int sub) const = 0;
    virtual QPixmap cellPixmap(int realColumn, bool selected) const = 0;
    virtual bool readLibBuffer(QByteArray& data) const = 0;
    virtual void writeLibBuffer(const QByteArray& data) = 0;
    virtual bool isTextCell(int realColumn, int sub) const = 0;
    virtual void setCellSelection(int column, int index, int extra) = 0;
    virtual void setCellText(int column, const QString& text) = 0;
    virtual QString storeEntry() = 0;
    virtual QString recallEntry() = 0;
    virtual QString clearEntry() = 0;
    virtual void undoEntry() = 0;
    virtual QString toggleProtect() = 0;
    virtual bool isReadOnly() const = 0;
    virtual bool isProtected() const = 0;
    virtual bool isEntryValid() const = 0;
    virtual bool hasEntryUndo() const = 0;
    virtual IMemAPI* memAPI() const = 0;
    virtual void clearEntryUndo() = 0;
    virtual QString libraryName() const = 0;
    virtual bool cellDoubleClicked(int column, const QPoint& point);
    virtual bool cellClicked(int column, const QPoint& point);

    // ---- state ----
    CListWidge_qarn3* list() const { return m_list; }
    // The list is going away: the row no longer reports to it.
    void detachFromList() { m_list = nullptr; }
    int number() const { return m_number; }
    // The row's identity inside the running program (drag data names rows by it).
    quint32 identity() const { return m_identity; }
    void setNorm(const QColor& text, const QColor& back);
    void setSelectedCol(const QColor& text, const QColor& back);
    void setDraggingGraphicCol(const QColor& colour) { m_dragColour = colour; }
    void setLineColours(const QColor& horizontal, const QColor& vertical);
    void setLineThick(int thickness) { m_lineThick = thickness; }
    void setHideGrid(bool hide) { m_hideGrid = hide; }
    void setExpanded(bool wide) { m_expanded = wide; }
    bool isExpandedMode() const { return m_expanded; }
    void setSpacer(bool spacer);
    bool isSpacer() const { return m_spacer; }
    void setDragLocation(enum_DragInsertReplace marker) { m_dropMarker = marker; }
    enum_DragInsertReplace dragLocation() const { return m_dropMarker; }
    void setRowHeight(int height);
    QColor normText() const { return m_normText; }
    // The text colour of a row that is not selected (by default the normal one).
    virtual QColor unselectedTextColour() const { return m_normText; }
    QColor normBack() const { return m_normBack; }
    QColor selText() const { return m_selText; }
    QColor selBack() const { return m_selBack; }

    // Pref key of the row's model (false without one).
    bool preference(int key) const;

    void drawMyBackground(QPainter& painter, const QBrush& brush, const QRect& rect) const;
    // Paints one column of the row into rect (painter origin at the widget).
    void paintCell(QPainter& painter, const QRect& rect, int column, bool selected) const;

private:
    CListWidge_qarn3* m_list;
    int m_number;
    quint32 m_identity;
    QColor m_normText {Qt::white};
    QColor m_normBack {19, 21, 72};
    QColor m_selText {Qt::black};
    QColor m_selBack {Qt::white};
    QColor m_dragColour {0, 255, 255};
    QColor m_horiLineColour {Qt::black};
    bool m_hideGrid = false;
    QColor m_vertLineColour {Qt::black};
    int m_lineThick = 1;
    bool m_expanded = false;
    bool m_spacer = false;
    enum_DragInsertReplace m_dropMarker = eNone;
};
