#pragma once
// The send cells of the Selected Channel window: three grids of identical
// cells (number, level knob, on and pre buttons, value display) for the sends
// to the 16 mixes, to the 8 matrices, and of stereo L, R and mono to a
// matrix. They are built in code by one grid builder driven by the kind of
// grid; the first knob of a pair of buses becomes its pan knob while the
// pair is stereo.

#include "utilities/utl_grid_layout.h"

#include <QList>
#include <QPoint>

class CSendLayout : public NS_Utilities::CGridLayout_qarn3 {
    Q_OBJECT
public:
    enum Kind { kMixSends, kMatrixSends, kStMonoSends };
    CSendLayout(QObject* parent, Kind kind);

    QWidget* createWidget(QWidget* frame, const QPoint& position, int number, int tag) override;

    // Every image the cells of the grids show.
    static QStringList images();
    // The knob address of pair k (0-based) of the mix or matrix grid.
    static QString pairKnobAddress(bool mix, int pair, bool paired);

signals:
    void cellCreated(QWidget* cell);
    void pairCreated(QWidget* sign);

private:
    Kind m_kind;
    int m_count;
    int m_hGap;
};
