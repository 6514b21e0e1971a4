#pragma once
// The private record of CGrid_qarn3, shared by its widget side
// (wdg_grid.cpp) and its cell binding (wdg_grid_cells.cpp).

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QVector>
#include <array>

#include "widgets/controls/patchgrid/wdg_grid.h"

// One column or row: the cell's size, then the width of the grid line after it.
struct CCellProp {
    int size = 13;
    int line = 1;
};

// Channels low..high map field i to bit map[i].
struct CBitOrderEntry {
    int low = 0;
    int high = 0;
    std::array<int, 32> map {};
};

struct CGridData {
    static constexpr int kDefaultCount = 16;

    QPixmap ball;
    int groupIndexStart = 1;
    int pressCol = -1, pressRow = -1;
    int cursorCol = 0, cursorRow = 0;
    QVector<CCellProp> columns = QVector<CCellProp>(kDefaultCount);
    QVector<CCellProp> rows = QVector<CCellProp>(kDefaultCount);
    QString cellWidths, cellHeights, gridWidths, gridHeights;
    bool customSizes = false;
    int cursorThickness = 3;
    bool cursorShown = false;
    bool cursorShownSaved = false;
    CGrid_qarn3::GridOrientation orientation = CGrid_qarn3::ChannelsAcross;
    QString bitOrder;
    QList<CBitOrderEntry> bitOrders;
    bool valueAsBitMask = true;
    int allFieldIndex = -1;
    bool changeCancelled = false;
    QVector<TParamInfo> cellAddresses;
    QMap<qint16, int> offsets, altOffsets;
    quint16 altChannelThreshold = 65535;
    QList<QPair<quint16, quint16>> removedRanges; // (start, count)
    bool multiMode = false;
    QMap<unsigned, int> swapA, swapB;
    int pendingUpdates = 0;
    bool autoUpdates = false;
    QString disabledRects;
    QList<QRect> disabledCells; // in cells
    QList<QRect> disabledPixels; // in widget pixels
    QList<quint32> extraKeys; // observer keys besides the primary one
};
