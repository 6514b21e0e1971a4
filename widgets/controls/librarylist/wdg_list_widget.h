#pragma once
// CListWidge_qarn3: the list of the scene memory and library windows. One row
// (CListWidgeItem_qarn3) per library slot; columns with sub-columns and two
// title lines; Store, Recall, Clear, Undo and Protect buttons acting on the
// selected rows; cell editors; keyboard and wheel navigation with an optional
// centred-selection mode; drag and drop of slots between lists of one content
// type (drop on a row replaces, between rows inserts).
//
// Column texts:
//  strColTitles: columns ";", sub-columns ":", upper and lower title ",",
//    normal and wide alternatives "?"; a lower title "@name" is an image.
//  strColSizes: columns ";", sub-columns ":", alternatives "?"; the first
//    decimal digit of a width holds flags: 1 centred, 2 divide line
//    ("60.3" is 60 pixels, centred and divided).

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QVector>
#include <memory>

#include "widgets/controls/librarylist/wdg_list_item.h"

class COnOffButton_qarn3;
class CPopup_qarn3;
class CNameEditor_qarn3;
class QMimeData;
class QTimer;
class CPellorStyle;
namespace NS_Utilities {
class CNumEdit_qarn3;
}

class CListWidge_qarn3 : public QTreeWidget {
    Q_OBJECT
    Q_PROPERTY(QColor colTitle READ colTitle WRITE setColTitle)
    Q_PROPERTY(QColor colTitleBorder READ colTitleBorder WRITE setcolTitleBorder)
    Q_PROPERTY(QColor colNormText READ colNormText WRITE setColNormText)
    Q_PROPERTY(QColor colSelectBack READ colSelectBack WRITE setColSelectBack)
    Q_PROPERTY(QColor colSelectText READ colSelectText WRITE setColSelectText)
    Q_PROPERTY(QColor colVertLines READ colVertLines WRITE setVertLines)
    Q_PROPERTY(QColor colHoriLines READ colHoriLines WRITE setHoriLines)
    Q_PROPERTY(QString strColTitles READ strColTitles WRITE setColTitles)
    Q_PROPERTY(QColor colourTitleTxt READ colourTitleTxt WRITE setColourTitleTxt)
    Q_PROPERTY(QString strColSizes READ strColSizes WRITE setColSizes)
    Q_PROPERTY(int iLineThick READ iLineThick WRITE setLineThick)
    Q_PROPERTY(int iRowHeight READ iRowHeight WRITE setRowHeight)
    Q_PROPERTY(bool bDoCentreSel READ bDoCentreSel WRITE setDoCentreSel)
    Q_PROPERTY(int iContentType READ contentType WRITE setContentType)
public:
    using Rows = QVector<CListWidgeItem_qarn3*>;
    class ButtonEnablePred {
    public:
        virtual ~ButtonEnablePred() = default;
        virtual bool isEnabled(const Rows& rows) const = 0;
    };
    class DropEnablePred {
    public:
        virtual ~DropEnablePred() = default;
        virtual bool isDropEnabled(const Rows& rows) const = 0;
    };

    // The preferences that ask before a store (also a drop that stores) and a recall.
    static constexpr int kPrefConfirmStore = 6;
    static constexpr int kPrefConfirmRecall = 7;

    explicit CListWidge_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CListWidge_qarn3() override;

    // ---- rows ----
    // Gives the row the list's colours, lines and height and inserts it first.
    void insertItem(CListWidgeItem_qarn3* row);
    // Deletes every row; the entries they show keep their data (ClearAll
    // empties the entries instead).
    void removeAllRows();
    CListWidgeItem_qarn3* row(int index) const;
    CListWidgeItem_qarn3* rowFromIndex(const QModelIndex& index) const;
    int rowCount() const { return topLevelItemCount(); }
    int indexOf(const CListWidgeItem_qarn3* row) const;
    CListWidgeItem_qarn3* rowAbove(const CListWidgeItem_qarn3* row) const;
    CListWidgeItem_qarn3* rowBelow(const CListWidgeItem_qarn3* row) const;
    // Selected rows in list order.
    Rows selectedRows() const;
    CListWidgeItem_qarn3* findByIdentity(quint32 identity) const;
    // A row being destroyed: every reference the list keeps to it goes.
    void forgetRow(CListWidgeItem_qarn3* row);
    virtual void repaintRow(CListWidgeItem_qarn3* row);
    // Clears the selection and forgets the selection kept while unfocused.
    virtual void clearSelection();

    // ---- columns ----
    QString strColTitles() const { return m_titles; }
    QString strColSizes() const { return m_sizes; }
    QString getSubWidths(unsigned column) const;
    int getTitleWidth(unsigned column) const;
    bool TitleCentred(int column, int sub) const;
    bool ColumnDivide(int column) const;
    // The width of one sub-column width text in the current mode.
    int subWidth(const QString& widthText) const;

    // ---- appearance ----
    QColor colTitle() const { return m_colTitle; }
    QColor colTitleBorder() const { return m_colTitleBorder; }
    QColor colNormText() const { return m_colNormText; }
    QColor colSelectBack() const { return m_colSelectBack; }
    QColor colSelectText() const { return m_colSelectText; }
    QColor colVertLines() const { return m_colVertLines; }
    QColor colHoriLines() const { return m_colHoriLines; }
    QColor colourTitleTxt() const { return m_colourTitleTxt; }
    int iLineThick() const { return m_lineThick; }
    int iRowHeight() const { return m_rowHeight; }
    bool bDoCentreSel() const { return m_centreSel; }
    int contentType() const { return m_contentType; }
    QString dragFormat() const;
    bool isExpandedMode() const { return m_expanded; }
    int expandThreshold() const { return m_expandThreshold; }

    // ---- members set by the library windows ----
    int storeSource = -1;
    CListWidge_qarn3* linkedList = nullptr;
    bool recallAllowed = true;
    QPointer<QWidget> conflictIndicator;
    void setStoreEnablePred(ButtonEnablePred* pred) { m_storeEnablePred.reset(pred); }
    void setRecallEnablePred(ButtonEnablePred* pred) { m_recallEnablePred.reset(pred); }
    void setDropEnablePred(DropEnablePred* pred) { m_dropEnablePred.reset(pred); }
    void setConflictIndicator(QWidget* widget, ButtonEnablePred* pred);

    // ---- buttons and operations ----
    void setStore(COnOffButton_qarn3* button);
    void setRecall(COnOffButton_qarn3* button);
    void setClear(COnOffButton_qarn3* button);
    void setUndo(COnOffButton_qarn3* button);
    void setProtect(COnOffButton_qarn3* button);
    void disableAllButtons();
    void Store();
    // True when the row was recalled (not declined, no error).
    bool Recall();
    void Clear();
    void ClearAll();
    void Protect();
    void Undo(bool both);
    void goClearAllUndo(bool both);
    bool isUndoAvailable(bool both) const;
    bool editing() const { return m_editing; }
    virtual void setEditing(bool on);

    // ---- cell editors (called by rows from their click handlers) ----
    void doEditBox(CListWidgeItem_qarn3* row, int column, const QString& text, const QRect& rect, int maxLength);
    void doNumEditBox(CListWidgeItem_qarn3* row, QObject* receiver, const QString& text, const QString& format,
                      const QRect& rect);
    void doPopup(CListWidgeItem_qarn3* row, int column, int current, const QRect& rect, int tableId, IMemAPI* model,
                 int extra, const QSize& labelSize);
    CNameEditor_qarn3* editBox() const { return m_editBox; }
    CPopup_qarn3* cellPopup() const { return m_popup; }
    // The visual rectangle of a row's column (viewport coordinates).
    QRect cellRect(CListWidgeItem_qarn3* row, int column) const;

    // ---- drag and drop ----
    // The drag payload of the selected rows (null when nothing may be dragged);
    // copy is set when a read-only or protected row is among them.
    QMimeData* dragDataForSelection(bool* copy);
    virtual void setDragStartItem(CListWidgeItem_qarn3* row);
    CListWidgeItem_qarn3* dragStartItem() const { return m_dragStart; }
    const Rows& draggedItems() const { return m_dragged; }
    bool isDropEnabled() const;
    // The move step of a drag at pos (viewport coordinates): places the markers.
    // True when the drop would be accepted there.
    bool dragMoveTo(const QMimeData* payload, const QPoint& pos, Qt::DropAction proposed, QObject* source);
    // The drop step: true when the drop changed slots.
    bool dropData(const QMimeData* payload, QObject* source);
    void clearDropMarkers();
    CListWidgeItem_qarn3* dropMark() const { return m_dropMark; }
    CListWidgeItem_qarn3* dropMark2() const { return m_dropMark2; }
    virtual bool isAllowInsert(Qt::DropAction proposed, QObject* source, CListWidgeItem_qarn3* row) const;
    virtual void moveItemsUp(CListWidgeItem_qarn3* dst, CListWidgeItem_qarn3* stop, int n);
    virtual void moveItemsDown(CListWidgeItem_qarn3* dst, CListWidgeItem_qarn3* stop, int n);
    virtual bool checkDropLocation(const QObject* source, CListWidgeItem_qarn3* marked, const Rows& dragged,
                                   bool replace) const;
    // True when source is this list (or, for a paired list, its partner).
    virtual bool isOwnSource(const QObject* source) const { return source == this; }
    // The row of this list that stands for a dragged row of source (a paired
    // list's partner shows the same slots).
    virtual CListWidgeItem_qarn3* ownRowFor(CListWidgeItem_qarn3* row, const QObject*) const { return row; }

public slots:
    void scrollTimerDone();
    void editDoneUpd();
    void editDoneCan();
    void popupDoneUpd();
    void setColTitle(const QColor& colour);
    void setcolTitleBorder(const QColor& colour);
    void setColNormText(const QColor& colour);
    void setColSelectBack(const QColor& colour);
    void setColSelectText(const QColor& colour);
    void setVertLines(const QColor& colour);
    void setHoriLines(const QColor& colour);
    void setColSizes(const QString& text);
    void setColTitles(const QString& text);
    void setColourTitleTxt(const QColor& colour);
    void setLineThick(const int thickness);
    void setRowHeight(const int height);
    virtual void slotSelectionChanged();
    void setDoCentreSel(const bool on);
    void doubleClickedSlot(QTreeWidgetItem* row, int column);
    void clickedSlot(QTreeWidgetItem* row, int column);
    QString getColumnText(const int iCol, const int iSubColumn, const bool bLower) const;
    bool getExpanded() const { return m_expanded; }
    int getRealColumn(const int iCol, const int iSubCol) const;
    void setContentType(const int type);
    void numEditDone(double);

signals:
    void stored(CListWidgeItem_qarn3* row);
    void storing(CListWidgeItem_qarn3* row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void startDrag(Qt::DropActions supported) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

    // Marks a row (and, for paired lists, its pair).
    virtual void markRow(CListWidgeItem_qarn3* row, CListWidgeItem_qarn3::enum_DragInsertReplace marker);
    // Selection, current and anchor for a row (multi-selection cleared first).
    void selectOnly(CListWidgeItem_qarn3* row);
    void updateButtons();

private:
    friend class CListDropper;
    void rebuildColumns();
    void applyColumnWidths();
    QStringList widthEntries() const;
    QStringList subWidthTexts(int column) const;
    void applyRowColours();
    void moveSelectionBy(int rows);
    CListWidgeItem_qarn3* firstRealRow() const;
    CListWidgeItem_qarn3* lastRealRow() const;
    void centreOn(CListWidgeItem_qarn3* row);
    void updateSpacers();
    // Every box of the list's operations comes up through these two.
    bool askYesNo(const QString& text);
    void showError(const QString& caption, const QString& text);
    void beforeBox();
    // One operation of the buttons: its progress over the rows (shown after
    // a moment), and the focus its boxes take.
    class Operation;
    // The selection leaves the rows while the list is without the focus, and
    // comes back with the focus unless another was made meanwhile.
    void setSelectionAside();
    void takeSelectionBack();
    // True while an operation runs: the focus went to one of its boxes.
    bool keepsSelectionThroughBox();

    QString m_titles, m_sizes;
    QColor m_colTitle {197, 198, 254};
    QColor m_colTitleBorder {Qt::black};
    QColor m_colNormText {184, 208, 254};
    QColor m_colSelectBack {184, 208, 254};
    QColor m_colSelectText {17, 22, 38};
    QColor m_colVertLines {0, 0, 0};
    QColor m_colHoriLines {35, 43, 102};
    QColor m_colourTitleTxt {255, 255, 255};
    int m_lineThick = 1;
    int m_rowHeight = 24;
    bool m_centreSel = false;
    int m_contentType = -1;
    bool m_expanded = false;
    int m_expandThreshold = 0;
    bool m_editing = false;
    CPellorStyle* m_headerStyle = nullptr;

    QPointer<COnOffButton_qarn3> m_storeButton, m_recallButton, m_clearButton, m_undoButton, m_protectButton;
    std::unique_ptr<ButtonEnablePred> m_storeEnablePred, m_recallEnablePred, m_conflictPred;
    std::unique_ptr<DropEnablePred> m_dropEnablePred;

    CNameEditor_qarn3* m_editBox = nullptr;
    CListWidgeItem_qarn3* m_editRow = nullptr;
    int m_editColumn = -1;
    CPopup_qarn3* m_popup = nullptr;
    CListWidgeItem_qarn3* m_popupRow = nullptr;
    int m_popupColumn = -1;
    int m_popupExtra = 0;
    QPointer<QWidget> m_numHost;

    CListWidgeItem_qarn3* m_dragStart = nullptr;
    Rows m_dragged;
    CListWidgeItem_qarn3* m_dropMark = nullptr;
    CListWidgeItem_qarn3* m_dropMark2 = nullptr;
    QTimer* m_scrollTimer = nullptr;
    int m_scrollStep = 0;
    QList<quint32> m_rememberedSelection;
    bool m_focusMovesSelection = false;
    Operation* m_operation = nullptr;
};
