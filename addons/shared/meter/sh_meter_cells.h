#pragma once
// The cells of the meter windows and the layouts that place them.
//
// A meter cell is a 24 x 160 frame holding a level meter, an overload
// (sigma) meter and the channel's fader level as text; the cells of the
// monitor and cue outputs hold only the level meter. The level meter is
// always the cell's first meter and the sigma meter its second.
//
// Each layout fills rows of cells inside a group frame (origin, count, cells
// per row, a 42-pixel gap between rows) and leaves an extra 11 pixels after
// every eighth cell of a row; it emits its signal with every cell made.

#include <QFrame>

#include "utilities/utl_grid_layout.h"

class CMeter_qarn3;
class CTextSlider_qarn3;

namespace NS_Meter {

inline constexpr QSize kCellSize {24, 160};
inline constexpr int kRowGap = 42;

enum class ECellKind { Output, Input, LevelOnly };

// A new cell of that kind, child of parent at position.
QFrame* createMeterCell(QWidget* parent, const QPoint& position, ECellKind kind);
// The cell's level meter (first), sigma meter (second) and fader level text.
CMeter_qarn3* cellMeter(QWidget* cell, int which);
CTextSlider_qarn3* cellText(QWidget* cell);

// Builds the group of cells of a layout below parent; the group frame is
// sized to hold every cell.
class CMeterLayout_qarn3 : public NS_Utilities::CGridLayout_qarn3 {
    Q_OBJECT
public:
    CMeterLayout_qarn3(QWidget* parent, const QPoint& origin, int count, int perRow);
    QFrame* build();
    QWidget* createWidget(QWidget* frame, const QPoint& position, int number, int tag) override;

protected:
    // The cell's x within the group and its kind, by its 1-based index.
    virtual int cellX(int index) const = 0;
    virtual ECellKind cellKind(int index) const = 0;
    virtual void emitCreated(QWidget* cell) = 0;
};

// The output window's first group: mixes 1-16 in row 1, matrices 1-8 in row 2.
class meterLayoutOut1 : public CMeterLayout_qarn3 {
    Q_OBJECT
public:
    explicit meterLayoutOut1(QWidget* parent) : CMeterLayout_qarn3(parent, {62, 78}, 24, 16) { }
signals:
    void outputCreated(QWidget* cell);

protected:
    int cellX(int index) const override;
    ECellKind cellKind(int) const override { return ECellKind::Output; }
    void emitCreated(QWidget* cell) override { emit outputCreated(cell); }
};

// The output window's second group: stereo and mono, then monitor and cue.
class meterLayoutOut2 : public CMeterLayout_qarn3 {
    Q_OBJECT
public:
    explicit meterLayoutOut2(QWidget* parent) : CMeterLayout_qarn3(parent, {531, 78}, 8, 8) { }
signals:
    void outputCreated(QWidget* cell);

protected:
    int cellX(int index) const override;
    ECellKind cellKind(int index) const override { return index <= 3 ? ECellKind::Output : ECellKind::LevelOnly; }
    void emitCreated(QWidget* cell) override { emit outputCreated(cell); }
};

// The input window: channels 1-32 in row 1, 33-48 under 1-16, 49-56 under 25-32.
class meterLayout1 : public CMeterLayout_qarn3 {
    Q_OBJECT
public:
    explicit meterLayout1(QWidget* parent) : CMeterLayout_qarn3(parent, {62, 78}, 56, 32) { }
signals:
    void inputCreated(QWidget* cell);

protected:
    int cellX(int index) const override;
    ECellKind cellKind(int) const override { return ECellKind::Input; }
    void emitCreated(QWidget* cell) override { emit inputCreated(cell); }
};

} // namespace NS_Meter
