#pragma once
// MuteIEditorExtensions: the mute group assignment window, the input grid
// (mute groups over the 56 input channels) and the output grid (over the 16
// mixes, 8 matrices, stereo L/R and mono) of the group grid window, with the
// mute masters and the mute safes of the form.

#include "addons/shared/patch/sh_group_grid_window.h"

class MuteIEditorExtensions : public CGroupGridWindow_qarn3 {
    Q_OBJECT
public:
    static constexpr int kInputGrid = 0, kOutputGrid = 1;
    static constexpr int kInputs = 56;

    explicit MuteIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn);

    // The input mute safe button of input instance id (0-55), or null.
    QWidget* inputMuteSafe(int id) const;

private:
    void initInputMuteSafeButtons();
};
