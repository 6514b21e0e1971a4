#pragma once
// CPortPatchWindow_qarn3: a patch grid of output ports: one row per source
// the ports can take (buses, or the channels' direct outputs), one column per
// output port; a ball in a column marks the row whose source feeds the port.
// A port parameter holds the row's value (row + value offset); ports fed by a
// source outside the rows show no ball.
//
// The output patch and direct-out patch add-ons are one table each
// (TPortPatchKind) over this window.

#include "addons/shared/patch/sh_patch_editor.h"
#include "addons/shared/patch/sh_patch_window.h"

class QFrame;
namespace NSPatchPorts {
class TPortColumns;
}

// What one port patch window is made of.
struct TPortPatchKind {
    const char* formName; // "O_Patch"; the focus handling finds the window by it
    const char* layoutName;
    const char* caption;
    int rows[3]; // by console model: 32-channel, 48-channel, ES-network
    bool outputRows; // output row header (bus captions, names bound afterwards); else input rows
    bool followsPairMode; // the input captions follow the pair mode
    quint16 valueOffset; // the value of row 0
    bool ignoreAlternative; // how the grid reads a port's row back
    // The ports of the narrow (32- and 48-channel) and of the ES-network console.
    NSPatchPorts::TPortColumns& (*ports)(bool es);
    TPatchImages images;
    const char* columnHeaderEs;
    const char* cursorOffEs;
    const char* cursorOnEs;
    QColor cursorLine;
    TRowColours normal;
    TRowColours highlight;
    int lateRow; // rows from this on have lateNormal colours; -1: none
    TRowColours lateNormal;
    // Cells that cannot be patched (the grid's rectangle list), narrow and ES-network.
    const char* disabledRects;
    const char* disabledRectsEs;
    // The text of row's source in the confirmation.
    QString (*rowText)(const CPatchWindow_qarn3& window, int row);
};

class CPortPatchWindow_qarn3 : public CPatchWindow_qarn3 {
    Q_OBJECT
public:
    CPortPatchWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn, const TPortPatchKind& kind,
                           QWidget* parent = nullptr);

    const NSPatchPorts::TPortColumns& ports() const;
    const TPortPatchKind& kind() const { return m_kind; }
    int rowCount() const { return m_rows; }

public slots:
    void confirmPatch(CGrid_qarn3* grid, int row, int column, int proposedValue);

protected:
    void bindWidgets(IMemAPI* model) override;
    void attached(IMemAPI* model) override;

private:
    const TPortPatchKind& m_kind;
    QFrame* m_patchSite = nullptr;
    bool m_es = false;
    int m_rows = 0;
};
