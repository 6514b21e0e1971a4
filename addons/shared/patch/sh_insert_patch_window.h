#pragma once
// CInsertPatchWindow_qarn3: the insert patch of a set of channels in two
// grids side by side that share their rows (the channels) and scroll
// together vertically. INSERT OUT: a ball in a column marks the channel whose
// insert send feeds that port (the port parameter holds the channel's insert
// output value); INSERT IN: a ball marks the port a channel's insert return
// comes from. The columns are the same ports in both grids: the ES-network
// console's omni outputs 1-8, the slot channels, the rack inputs.
//
// The input insert and output insert add-ons are one table each
// (TInsertPatchKind) over this window.

#include <QSize>

#include "addons/shared/patch/sh_patch_editor.h"
#include "addons/shared/patch/sh_patch_window.h"

class QFrame;
class QScrollArea;
namespace NSPatchPorts {
class TPortColumns;
}

// A notifier address of the INSERT IN rows: channels 0 .. count-1 of a key.
struct TInsertRowWatch {
    const char* key; // "kPatchInInsertMix/kPatchIn"
    int count; // 0: as many as the window has rows
};

struct TInsertPatchKind {
    const char* formName; // "II_Patch"; the focus handling finds the window by it
    const char* layoutName;
    const char* rowLayoutName;
    const char* caption;
    const char* siteNames[2]; // INSERT OUT, INSERT IN
    QSize siteMinimum; // empty: none
    int titleSpacers[2]; // widths of the spacers right of the two titles
    QSize minimumWindow;
    int rows[3]; // by console model: 32-channel, 48-channel, ES-network
    bool outputRows; // output row header (bus captions, names bound afterwards); else input rows
    bool followsPairMode;
    quint16 insertOutOffset; // the insert output value of row 0
    const char* insertInAddress;
    TInsertRowWatch insertInRows[3];
    // Pictures: the INSERT OUT grid's (corner, header, row header, ball,
    // cursor strip) and the ES-network forms; the INSERT IN grid's header.
    TPatchImages images;
    const char* columnHeaderEs;
    const char* cursorOffEs;
    const char* cursorOnEs;
    const char* insertInHeader;
    const char* insertInHeaderEs;
    QColor cursorLine;
    TRowColours normal;
    TRowColours highlight;
    // The insert destination of a row ("INS CH1", "INS MIX1") in the questions.
    QString (*rowText)(const CPatchWindow_qarn3& window, int row);
};

class CInsertPatchWindow_qarn3 : public CPatchWindow_qarn3 {
    Q_OBJECT
public:
    CInsertPatchWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn, const TInsertPatchKind& kind,
                             QWidget* parent = nullptr);

    CPatchEditor* outEditor() const { return editors().value(0); }
    CPatchEditor* inEditor() const { return editors().value(1); }
    const NSPatchPorts::TPortColumns& ports() const;
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }

public slots:
    void confirmPatchInsertOutput(CGrid_qarn3* grid, int row, int column, int newValue);
    void confirmPatchInsertInput(CGrid_qarn3* grid, int row, int column, int newValue);
    void updateInsertIn(int value);

protected:
    void bindWidgets(IMemAPI* model) override;
    void attached(IMemAPI* model) override;

private:
    // Moves the other grid to the vertical position of grid side (0 INSERT
    // OUT, 1 INSERT IN), and the INSERT OUT row header with it.
    void couple(int side);
    QFrame* buildSide(QLayout* row, int side, const char* frameName, const char* titleImage);
    // The first rack input of a rack holding a GEQ already fed by source;
    // its position (2 x rack + input) or -1.
    int rackInputFedBy(int source) const;

    const TInsertPatchKind& m_kind;
    QFrame* m_sites[2] = {nullptr, nullptr};
    bool m_es = false;
    int m_rows = 0;
    int m_columns = 0;
};
