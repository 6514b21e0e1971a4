#pragma once
// DCAIEditorExtensions: the DCA group assignment window, the eight DCA
// groups over the 56 input channels in the group grid window, with each
// group's short name edited at its row head; the head of the cursor's row
// is highlighted.

#include "addons/shared/patch/sh_group_grid_window.h"

class DCAIEditorExtensions : public CGroupGridWindow_qarn3 {
    Q_OBJECT
public:
    explicit DCAIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn);

    // Row head `row` (0-7) highlighted or not; false outside 0-7.
    bool setHeaderSelected(int row, bool select) { return CGroupGridWindow_qarn3::setHeaderSelected(0, row, select); }
};
