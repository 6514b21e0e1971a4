#pragma once
// The output patch window: one row per bus source (mixes, matrices, stereo,
// mono and the monitor outputs), one column per output port (omni or
// ES-network and omni outputs, slot outputs, rack inputs, two-track
// outputs); a ball marks the bus feeding the port. Ports fed by other
// sources (direct, insert and cascade outputs) show no ball. The monitor
// rows cannot feed the rack inputs.

#include "addons/shared/sh_patch_window.h"

class QFrame;
namespace NSPatchPorts {
class TPortColumns;
}

class OutputPatchIEditorExtensions : public CPatchWindow_qarn3 {
    Q_OBJECT
public:
    static constexpr int kRows = 30;
    static constexpr int kBusRows = 27; // the monitor rows follow

    explicit OutputPatchIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr);

    const NSPatchPorts::TPortColumns& ports() const;
    // The text of a bus source row in the confirmation.
    QString rowText(int row) const;

public slots:
    void confirmPatch(CGrid_qarn3* grid, int row, int column, int proposedValue);

protected:
    void bindWidgets(IMemAPI* model) override;
    void attached(IMemAPI* model) override;

private:
    QFrame* m_patchSite = nullptr;
    bool m_es = false;
};
