// The matrix overview add-on: the MATRIX overview window.

#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_addon_entry.h"
#include "addons/matrix/mt_window.h"

namespace {

QWidget* createOverview(CAddOnEntry_qarn3& addOn, unsigned) { return new MatrixIEditorExtensions(&addOn); }

const TAddOnKind_qarn3 kMatrixKinds[] = {
    {.title = "MATRIX",
     .menuPath = "&Windows[/]Overview[/]MATRIX",
     .shortcut = "Ctrl+Alt+6",
     .windowTag = "OVERVIEW",
     .menuGroup = 300,
     .menuOrder = 306,
     .flags = kEditorSingleInstance | kEditorHideOnClose,
     .windowControlNumber = 5,
     .create = createOverview},
};

} // namespace

class MatrixAddOn : public CAddOnEntry_qarn3 {
public:
    MatrixAddOn() : CAddOnEntry_qarn3("MatrixAddOn", MatrixOverviewGuid, kMatrixKinds) { }
    // Every kind opens the one window.
    QWidget* CreateEditor(unsigned, int* hr) override { return CAddOnEntry_qarn3::CreateEditor(1, hr); }
};

QARN_ADDON_FACTORY(MatrixAddOn)
