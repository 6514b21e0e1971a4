#pragma once
// The input patch window: one row per input channel, one column per input
// source (inputs, stereo inputs or omni inputs, slot inputs, rack outputs);
// a ball marks the source patched to the channel. A click patches the
// source (a click on the patched cell removes the patch), after the patch
// confirmation; the AUTO SETUP buttons clear every input patch or load the
// factory patch.
//
// The 32-channel console has channels 1-32 and the stereo inputs (channels
// 48-55) and no inputs 33-48: its rows 32-39 are the stereo inputs and its
// columns from 32 on stand for sources from 49 on.

#include "addons/shared/patch/sh_patch_window.h"

class COnOffButton_qarn3;

class InputPatchIEditorExtensions : public CPatchWindow_qarn3 {
    Q_OBJECT
public:
    static constexpr int kWideRows = 56, kNarrowRows = 40;
    static constexpr int kWideColumns = 120, kNarrowColumns = 104;

    explicit InputPatchIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr);

    // The console channel of a grid row (the 32-channel console's stereo
    // rows are channels 48-55).
    int channelOfRow(int row) const;
    // The console channels the window shows, in row order.
    QList<int> shownChannels() const;
    // The factory source of a console channel: inputs 1-48 for channels
    // 0-47, the rack outputs 113-120 for the stereo inputs.
    static int presetSource(int channel);

public slots:
    void doClearAll();
    void doPreset();
    void confirmPatch(CGrid_qarn3* grid, int row, int column, int proposedValue);
    void updateGrid(int value);

protected:
    void bindWidgets(IMemAPI* model) override;
    void attached(IMemAPI* model) override;

private:
    void setupGrid(int consoleModel);

    QFrame* m_patchSite = nullptr;
    COnOffButton_qarn3* m_presetButton = nullptr;
    COnOffButton_qarn3* m_clearAllButton = nullptr;
    bool m_wide = true;
};
