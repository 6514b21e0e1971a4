// The patch list add-on: one window kind without a menu item of its own
// (the patch tab window shows it as its last page).

#include "addons/common/ac_editor_guids.h"
#include "addons/patchlist/pl_window.h"
#include "addons/shared/patch/sh_patch_window.h"

namespace {

QWidget* createPatchList(CAddOnEntry_qarn3& addOn, unsigned) { return new PatchListIEditorExtensions(&addOn); }

const TAddOnKind_qarn3 kPatchListKinds[] = {
    {.title = "PatchList Editor", .flags = 0, .create = createPatchList},
};

} // namespace

class PatchListAddOn : public TPatchAddOn {
public:
    PatchListAddOn() : TPatchAddOn("PatchListAddOn", PatchListEditorGuid, kPatchListKinds) { }
};

QARN_ADDON_FACTORY(PatchListAddOn)
