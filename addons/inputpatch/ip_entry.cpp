// The input patch add-on: one window kind, the input patch grid, without a
// menu item of its own (the patch tab window shows it as a page).

#include "addons/common/ac_editor_guids.h"
#include "addons/inputpatch/ip_window.h"

namespace {

QWidget* createInputPatch(CAddOnEntry_qarn3& addOn, unsigned) { return new InputPatchIEditorExtensions(&addOn); }

const TAddOnKind_qarn3 kInputPatchKinds[] = {
    {.title = "InputPatch Editor", .flags = 0, .create = createInputPatch},
};

} // namespace

class InputPatchAddOn : public TPatchAddOn {
public:
    InputPatchAddOn() : TPatchAddOn("InputPatchAddOn", InputPatchEditorGuid, kInputPatchKinds) { }
};

QARN_ADDON_FACTORY(InputPatchAddOn)
