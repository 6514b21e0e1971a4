#pragma once
// CGrid_qarn3: the assignment grid of the patching and group windows. One
// axis carries channels, the other fields (what a channel can be connected
// to); a ball marks every connected cell.
//
// A cell is stored in one of three ways:
//  - bit-mask mode (valueAsBitMask, the default): each channel has one
//    parameter whose bits are the fields (bit order and group start map a
//    field to its bit);
//  - channel-number mode: each channel's parameter holds the 1-based number of
//    the one field it is connected to, 0 for none;
//  - per-field mode (entered by appendAddress): each field has a parameter of
//    its own holding the connected channel plus an offset, 0 for none.
// Multi mode spreads the bits of the first two modes over consecutive
// parameters, one bit each.
//
// A click (press and release on one cell) or Space/Return/Enter on the cursor
// cell emits aboutToChangeValue(grid, channel, field, new value) first; a
// receiver refuses the change with setChangeOperationCancelled(true). A change
// that is written keeps one undo step; a write that fails keeps none.

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <memory>

#include "widgets/controls/wdg_bound_control.h"

class QBuffer;
struct CGridData;

class CGrid_qarn3 : public QWidget, public TBoundControl_qarn3 {
    Q_OBJECT
public:
    enum GridOrientation { ChannelsDown = 0, ChannelsAcross = 1 };
    Q_ENUM(GridOrientation)

private:
    Q_PROPERTY(QPixmap ballImg READ ballImg WRITE setBallImg)
    Q_PROPERTY(int horCount READ horCount WRITE setHorCount)
    Q_PROPERTY(int verCount READ verCount WRITE setVerCount)
    Q_PROPERTY(int groupIndexStart READ groupIndexStart WRITE setGroupIndexStart)
    Q_PROPERTY(QString cellWidths READ cellWidths WRITE setCellWidths)
    Q_PROPERTY(QString cellHeights READ cellHeights WRITE setCellHeights)
    Q_PROPERTY(QString gridWidths READ gridWidths WRITE setGridWidths)
    Q_PROPERTY(QString gridHeights READ gridHeights WRITE setGridHeights)
    Q_PROPERTY(QString bitOrder READ bitOrder WRITE setBitOrder)
    Q_PROPERTY(QString disabledRects READ disabledRects WRITE setDisabledRects)
    Q_PROPERTY(int cursorThickness READ cursorThickness WRITE setCursorThickness)
    Q_PROPERTY(GridOrientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(bool valueAsBitMask READ valueAsBitMask WRITE setValueAsBitMask)
    QARN_BOUND_CONTROL_PROPERTIES
    Q_PROPERTY(QColor cursorLineColor READ cursorLineColor WRITE setCursorLineColor)
    Q_PROPERTY(QColor gridLineColor READ gridLineColor WRITE setGridLineColor)
    Q_PROPERTY(bool multiMode READ multiMode WRITE setMultiMode)

public:
    // One address of the proxy's resolved address list.
    struct ChannelAddress {
        short element = 0;
        short parameter = 0;
        short instance = -1;
    };

    explicit CGrid_qarn3(QWidget* parent, const char* name = nullptr);
    ~CGrid_qarn3() override;

    // ---- geometry ----
    int cellLeft(int column) const;
    int cellRight(int column) const;
    int cellTop(int row) const;
    int cellBottom(int row) const;
    int cellWidth(int column) const;
    int cellHeight(int row) const;
    int gridWidth(int column) const;
    int gridHeight(int row) const;
    void setCellWidth(int column, int width);
    void setCellHeight(int row, int height);
    void setGridWidth(int column, int width);
    void setGridHeight(int row, int height);
    int gridWidth() const;
    int gridHeight() const;
    int cols() const;
    int rows() const;
    int verCount() const { return cols(); }
    int horCount() const { return rows(); }
    int channels() const;
    int fields() const;
    int getChannelIndex(int row, int col) const;
    int getFieldIndex(int row, int col) const;
    int getGridCol(int channel, int field) const;
    int getGridRow(int channel, int field) const;
    // point: x column, y row.
    void index2PixelRect(const QPoint& cell, QRect& rect) const;
    int pixelToIndexX(int x) const;
    int pixelToIndexY(int y) const;
    void clearBG() { }
    bool isCellDisabled(int row, int col) const;

    // ---- appearance and settings ----
    QPixmap ballImg() const;
    void setBallImg(const QPixmap& ball);
    int groupIndexStart() const;
    QString cellWidths() const;
    QString cellHeights() const;
    QString gridWidths() const;
    QString gridHeights() const;
    QString bitOrder() const;
    QString disabledRects() const;
    int cursorThickness() const;
    GridOrientation orientation() const;
    bool valueAsBitMask() const;
    QColor cursorLineColor() const;
    QColor gridLineColor() const;
    bool multiMode() const;
    bool cursorShown() const;
    QPoint cursorCell() const;

    // ---- cell binding ----
    // Binds field n (the n-th call) to its own parameter; registers the grid as
    // its observer. Needs the model (call after the grid is bound).
    void appendAddress(short element, short parameter, short channel, int offset, int altOffset);
    void setAltChannelThreshold(quint16 threshold);
    void removeFieldRange(quint16 first, quint16 last);
    void swapChannels(unsigned a, unsigned b, unsigned c, unsigned d);
    void setAutoUpdates(bool on);
    void setChangeOperationCancelled(bool cancelled);
    bool changeOperationCancelled() const;
    int allFieldIndex() const;

    // True when the cell is connected; info (may be null) receives the
    // parameter behind the cell for copy.
    bool valueAt(int row, int col, TParamInfo* info) const;
    // Per-field mode: field n's value less its offset; otherwise channel n's
    // value. -1 without a model or an address.
    int getValue(int n, bool ignoreAlt) const;
    // Toggles one cell after the confirmation; withUndo keeps an undo step.
    void connectionChange(int row, int col, bool withUndo);
    void clearRow(int row);

    int getBitParam(short element, short parameter, short channel) const;
    HRESULT setBitParam(short element, short parameter, short channel, int value);
    quint32 getMemApiBitMask(int channel, int field) const;
    int fieldToValue(int index) const;
    bool lookupAddress(int channel, ChannelAddress* address) const;
    int lookup_multiAddressModeOffset(short element, int channel, bool ignoreAlt) const;
    int remapSwapValues(int value, bool useA) const;

    // TMemProxy_qarn3
    void process(const quint8* payload, int type, quint32 flags) override;
    void connectMemAPI() override;
    void disconnectMemAPI() override;
    void copyParameters(QDataStream& stream, unsigned flags) override;

public slots:
    QARN_BOUND_CONTROL_SETTER_SLOTS
    void setHorCount(int rows);
    void setVerCount(int columns);
    void setGroupIndexStart(int start);
    void setCellWidths(const QString& text);
    void setCellHeights(const QString& text);
    void setGridWidths(const QString& text);
    void setGridHeights(const QString& text);
    void setBitOrder(const QString& text);
    void setDisabledRects(const QString& text);
    void setCursorThickness(const int thickness);
    void setOrientation(const GridOrientation orientation);
    void setValueAsBitMask(bool on);
    void setAllFieldIndex(const int field);
    void setAllChannelsForField(const int field, const bool on);
    void setAllFieldsForChannel(const int channel, const int on);
    void clearAll();
    void onAutoUpdate();
    void onUpdate();
    void setCursorLineColor(const QColor& colour);
    void setGridLineColor(const QColor& colour);
    void setMultiMode(bool on);

signals:
    void patchUpdated(int row, int col, bool state);
    void cursorMoved(int col, int row);
    void kbCursorMoved(int col, int row);
    void aboutToChangeValue(CGrid_qarn3* grid, int channel, int field, int value);
    void cursorOff();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

    void applyModelValue(int, int, bool) override { update(); }

private:
    // The parameter behind a cell and whether it is connected; false when no
    // address serves the cell.
    bool cellState(int row, int col, bool* connected, TParamInfo* info) const;
    void applyDefaultStyle();
    void relayout();
    void applySizes(const QString& text, bool columns, bool cell);
    void moveCursorTo(int col, int row);
    // Writes every parameter that a channel's value spans (one, or one per
    // field in multi mode) into the stream.
    void recordChannel(QDataStream& stream, const ChannelAddress& address) const;
    // connectionChange; true when the cell was written.
    bool changeCell(int row, int col, bool withUndo);
    void watchKey(quint32 key);
    void unwatchKeys();

    std::unique_ptr<CGridData> d;
    QColor m_cursorColour;
    QColor m_gridColour;
};
