// The output patch add-on: one window kind, the output patch grid, without
// a menu item of its own (the patch tab window shows it as a page).

#include "addons/common/ac_editor_guids.h"
#include "addons/outputpatch/op_window.h"

namespace {

QWidget* createOutputPatch(CAddOnEntry_qarn3& addOn, unsigned) { return new OutputPatchIEditorExtensions(&addOn); }

const TAddOnKind_qarn3 kOutputPatchKinds[] = {
    {.title = "OutputPatch Editor", .flags = 0, .create = createOutputPatch},
};

} // namespace

class OutputPatchAddOn : public TPatchAddOn {
public:
    OutputPatchAddOn() : TPatchAddOn("OutputPatchAddOn", OutputPatchEditorGuid, kOutputPatchKinds) { }
};

QARN_ADDON_FACTORY(OutputPatchAddOn)
