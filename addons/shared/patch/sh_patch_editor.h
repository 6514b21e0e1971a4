#pragma once
// addons/shared/patch/: the patch and assignment grids, their headers and windows, the rack patch labels.
//
// CPatchEditor: one patch grid with its headers, built inside a host frame
// of a patch window: a corner picture, a column header picture with a
// cursor strip, an optional row header of channel name cells, and a scroll
// view holding the CGrid_qarn3. The headers follow the scrolled grid and the
// strip follows the grid's cursor column.
//
// The grid reports a change it is about to write as (channel, field) of its
// own orientation; the editor passes it on once, as aboutToPatch(grid, row,
// column, value) with the grid row and column of the clicked cell, so every
// patch window reads the same order whatever its grid's orientation.
//
// inputPatchRowHeader and outputPatchRowHeader build the row header cells:
// a caption label and a short-name editor per row, 121 x 13, at a row pitch
// of 15 with 17 after every fourth row (the grid's "2224" gaps).

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "utilities/utl_grid_layout.h"

class CCursorLabel;
class CGrid_qarn3;
class CNameEditor_qarn3;
class IMemAPI;
class QFrame;
class QScrollArea;
class QScrollBar;
class QWidget;

// The pictures of a patch grid, by image file name; an empty name leaves
// that part out (no corner, no column header, no row header).
struct TPatchImages {
    QString corner;
    QString columnHeader;
    QString rowHeader;
    QString ball;
    QString cursorOff;
    QString cursorOn;
};

class CPatchEditor : public QObject {
    Q_OBJECT
public:
    static constexpr int kHeaderCell = 13; // cursor strip cells: 13 x 13
    static constexpr int kCursorStripY = 30; // the strip's place in the column header
    static constexpr const char* kColumnPitches = "14;15";

    // Builds nothing for a null host frame (every field stays null). The row
    // header layout builds the row cells; noScrollBarFiller leaves out the
    // frame under the row header that stands beside the horizontal scroll bar.
    CPatchEditor(QWidget* hostFrame, const char* name, const QString& address, quint16 rowCount, quint16 columnCount,
                 const TPatchImages& images, const QString& rowGapPattern, const QString& columnGapPattern,
                 NS_Utilities::CGridLayout_qarn3* rowHeaderLayout, NS_Utilities::CGridLayout_qarn3* columnHeaderLayout,
                 bool noScrollBarFiller = false);

    // The gaps of count rows (or columns) from a pattern of digits:
    // pattern[i mod n] for every i, each followed by ","; empty for an empty pattern.
    static QString expandGapPattern(const QString& pattern, int count);

    // Gives the row (input) or output header builders the model, which binds
    // their name editors.
    void connectHeaderNames(IMemAPI* api, bool input);
    // The grid column of a field the grid named (the inverse of its removed
    // field ranges); -1 when no column shows it.
    int columnOfField(int field) const;

    QWidget* hostFrame = nullptr;
    QFrame* outerFrame = nullptr;
    QWidget* columnHeader = nullptr;
    QWidget* rowHeader = nullptr;
    CGrid_qarn3* grid = nullptr;
    QScrollArea* scrollView = nullptr;
    CCursorLabel* cursorLabel = nullptr;
    NS_Utilities::CGridLayout_qarn3* rowHeaderLayout = nullptr;
    NS_Utilities::CGridLayout_qarn3* columnHeaderLayout = nullptr;
    quint16 rowCount = 0;
    quint16 columnCount = 0;
    QFrame* scrollBarFiller = nullptr;
    QScrollBar* watchedScrollBar = nullptr;

public slots:
    // Moves the column header to -x and the row header to -y.
    void scroll(int x, int y);
    // From the grid: re-emitted as aboutToPatch in row, column order.
    void gridValueAboutToChange(CGrid_qarn3* grid, int channel, int field, int value);
    // From the grid, which names the column first.
    void cursorMoved(int column, int row);
    void cursorOff();

signals:
    void aboutToPatch(CGrid_qarn3* grid, int row, int column, int value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The row header builders: one cell per row, numbered from 1. A builder
// made before the model is known keeps its name editors until setMemAPI.
class CPatchRowHeader : public NS_Utilities::CGridLayout_qarn3 {
    Q_OBJECT
public:
    static constexpr int kCellWidth = 121, kCellHeight = 13;
    static constexpr int kRowsPerGroup = 4, kGroupGap = 2;

    // The caption label colour of cell number (from 1).
    virtual QColor captionColour(int number) const = 0;
    // The grid channel whose short name cell number shows.
    virtual int channelOfCell(int number) const = 0;
    virtual QString caption(int number) const = 0;

    QWidget* createWidget(QWidget* frame, const QPoint& position, int number, int tag) override;
    void setMemAPI(IMemAPI* api);
    IMemAPI* memAPI() const { return m_api; }

protected:
    CPatchRowHeader(IMemAPI* api, QObject* parent, const QPoint& origin, int tag, int count, int perLine, int hSpacing,
                    int vSpacing, bool lineRunsAcross, const QPoint& start);

private:
    IMemAPI* m_api;
    QList<QPointer<CNameEditor_qarn3>> m_waiting;
};

// Input channel rows: blue captions, names of channels 0, 1, 2, ...
class inputPatchRowHeader : public CPatchRowHeader {
    Q_OBJECT
public:
    inputPatchRowHeader(IMemAPI* api, QObject* parent, const QPoint& origin, int tag, int count, int perLine,
                        int hSpacing, int vSpacing, bool lineRunsAcross, const QPoint& start);
    QColor captionColour(int number) const override;
    int channelOfCell(int number) const override { return number - 1; }
    QString caption(int number) const override;
};

// Output rows: "MIX 1" .. "MONITOR C" in orange (the monitors in white),
// names of outputs 64, 65, ...
class outputPatchRowHeader : public CPatchRowHeader {
    Q_OBJECT
public:
    static constexpr int kBuses = 27;

    outputPatchRowHeader(IMemAPI* api, QObject* parent, const QPoint& origin, int tag, int count, int perLine,
                         int hSpacing, int vSpacing, bool lineRunsAcross, const QPoint& start);
    QColor captionColour(int number) const override;
    int channelOfCell(int number) const override { return 64 + number - 1; }
    QString caption(int number) const override;
};
