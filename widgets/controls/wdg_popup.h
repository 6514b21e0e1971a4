#pragma once
// CPopup_qarn3: the bound selection button. It shows the text of its current
// entry (or a film-strip image) and opens the grid of its entries
// (CPopupItem) when pressed. Entries come from a ";"-separated label string
// or from one of the model's value lists (table id). An index mapping, made
// by the first entry removal, keeps each remaining entry's raw value; a
// confirmation hook may veto a user's pick.

#include <QList>
#include <QPointer>
#include <QStringList>
#include <optional>

#include "widgets/controls/wdg_confirm_user_action.h"
#include "widgets/controls/wdg_onoff_button.h"

class CPopupItem;

class CPopup_qarn3 : public COnOffButton_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QString labels READ labels WRITE setLabels)
    Q_PROPERTY(int columnsCount READ columnsCount WRITE setColumnsCount)
    Q_PROPERTY(QSize labelSize READ labelSize WRITE setLabelSize)
    Q_PROPERTY(int cellMargin READ cellMargin WRITE setCellMargin)
    Q_PROPERTY(int cellSpacing READ cellSpacing WRITE setCellSpacing)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(QColor buttonTextColor READ buttonTextColor WRITE setButtonTextColor)
    Q_PROPERTY(bool grouping READ grouping WRITE setGrouping)
    Q_PROPERTY(bool labelSizeToContents READ labelSizeToContents WRITE setLabelSizeToContents)
    Q_PROPERTY(QString groupOverride READ getGroupOverride WRITE setGroupOverride)
    Q_PROPERTY(int groupMatchCnt READ groupMatchCnt WRITE setgroupMatchCnt)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(int alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool enableFocusRect READ enableFocusRect WRITE setEnableFocusRect)
    Q_PROPERTY(bool greyOnDisable READ greyOnDisable WRITE setGreyOnDisable)
public:
    // Added to the widest and the tallest entry text by labelSizeToContents.
    static const int smallBorder = 6;
    static const int smallBorderHeight = 4;

    explicit CPopup_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPopup_qarn3() override;

    QString labels() const { return m_labels.join(QLatin1Char(';')); }
    const QStringList& entries() const { return m_labels; }
    int columnsCount() const { return m_columns; }
    QSize labelSize() const { return m_labelSize; }
    int cellMargin() const { return m_margin; }
    int cellSpacing() const { return m_spacing; }
    // The table id as set (a built list stores it as its one's complement).
    int tableId() const { return m_tableId < 0 ? ~m_tableId : m_tableId; }
    QColor buttonTextColor() const { return m_textColour; }
    bool grouping() const { return m_grouping; }
    bool labelSizeToContents() const { return m_sizeToContents; }
    QString getGroupOverride() const { return m_groupOverrideText; }
    const QList<qint16>& groupSizes() const { return m_groupSizes; }
    int groupMatchCnt() const { return m_matchCount; }
    QColor focusColor() const { return m_focusColour; }
    int alignment() const { return m_alignment; }
    bool enableFocusRect() const { return m_focusRect; }
    bool greyOnDisable() const { return m_greyOnDisable; }

    int currentSelection() const { return m_current; }
    int currentRawSelection() const { return m_raw; }
    int valueOffset() const { return m_valueOffset; }
    NS_Utilities::IConfirmUserAction* setUserConfirmAction(NS_Utilities::IConfirmUserAction* hook)
    {
        return m_confirm = hook;
    }
    void setAlwaysEmitSelectionChanged(bool on) { m_alwaysEmit = on; }
    void setLabelContains(QRect rect) { m_labelContains = rect; }
    // A right-button press opens the list as a left-button press does.
    bool rightButtonOpensList = false;
    void setRefCon(unsigned value) { m_refCon = value; }
    unsigned refCon() const { return m_refCon; }
    // Closes an open list; true when one was open.
    bool cancel();
    void removeMenuRange(int low, int high);
    void removeMenuEntry(int raw);
    void mappingsDelete() { m_mapping.reset(); }
    bool hasMapping() const { return m_mapping.has_value(); }
    // The raw value of entry i (entry 0 for an index out of range).
    int calculateValueFromIndex(int i) const;
    // The entry of a raw value (-1 when none).
    int indexFromRaw(int raw) const;
    void createDynamicStringList();
    void updateLabelSize();
    CPopupItem* PopupItem() const { return m_list.data(); }

public slots:
    void process(const quint8* stream, int type, quint32 flags) override;
    void setAlignment(int alignment) { m_alignment = alignment; }
    void setFocusColor(const QColor& colour);
    void setLabels(const QString& text);
    void setColumnsCount(int n) { m_columns = n; }
    void setLabelSize(const QSize& size) { m_labelSize = size; }
    void setCellMargin(int margin) { m_margin = margin; }
    void setCellSpacing(int spacing) { m_spacing = spacing; }
    bool setSelection(int index);
    void setRawSelection(int raw);
    void setSelectionConfirm(int index);
    void setSelectText(int index) { setSelectText(index, false); }
    void setSelectText(int index, bool mapped);
    void updateErasePixmapBridge() { updateErasePixmap(nullptr); }
    void setTableId(int id) { m_tableId = id; }
    void setButtonTextColor(const QColor& colour);
    void setGrouping(bool on) { m_grouping = on; }
    void setLabelSizeToContents(bool on) { m_sizeToContents = on; }
    void setGroupOverride(const QString& text);
    void setgroupMatchCnt(int n) { m_matchCount = n; }
    void dynamicPopup();
    void forceDynamicListRecreation(int);
    void setEnableFocusRect(bool on);
    void setGreyOnDisable(bool on) { m_greyOnDisable = on; }

signals:
    void selectionChanged(int);
    void selectionChanged(int, CPopup_qarn3*);
    void rawSelectionChanged(int);
    void updateTableId(int);
    void closePopup();
    void dynamicListCreated(CPopup_qarn3*);
    void labelEdit();
    void hideLabel();

protected:
    void applyModelValue(int value, int type, bool forced) override;
    void drawButtonImage(QPainter& painter) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool hasFilmStrip() const { return nSubImages() > 0; }

private:
    void ensureEntries();
    void drawAll(QPainter& painter);
    QString entryText(int index) const;
    void emitSelection(int index, int raw);

    QPointer<CPopupItem> m_list;
    QStringList m_labels;
    QColor m_textColour {165, 207, 211};
    std::optional<QList<int>> m_mapping;
    int m_columns = 12;
    QSize m_labelSize {37, 16};
    int m_margin = 3;
    int m_spacing = 1;
    int m_tableId = 0;
    int m_current = -1;
    int m_raw = -1;
    unsigned m_refCon = 0;
    QColor m_focusColour;
    bool m_focusRect = false;
    NS_Utilities::IConfirmUserAction* m_confirm = nullptr;
    int m_alignment = Qt::AlignCenter;
    int m_valueOffset = 0;
    bool m_grouping = true;
    bool m_sizeToContents = false;
    int m_matchCount = 1;
    QList<qint16> m_groupSizes;
    QString m_groupOverrideText;
    bool m_greyOnDisable = false;
    bool m_alwaysEmit = false;
    QRect m_labelContains;
};
