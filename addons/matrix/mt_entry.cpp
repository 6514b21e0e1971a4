// The matrix overview add-on: the MATRIX overview window.

#include "addons/common/ac_addon_entry.h"
#include "addons/matrix/mt_window.h"

namespace {

// A10B8F09-8960-4E7F-998D-EC4BE8E35FC5
const W_GUID_qarn3 MatrixOverviewGuid(0xA10B8F09, 0x8960, 0x4E7F, 0x99, 0x8D, 0xEC, 0x4B, 0xE8, 0xE3, 0x5F, 0xC5);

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
    HRESULT HostNotify(int) override { return S_OK; }
    // Every kind opens the one window.
    QWidget* CreateEditor(unsigned, int* hr) override { return CAddOnEntry_qarn3::CreateEditor(1, hr); }
};

QARN_ADDON_FACTORY(MatrixAddOn)
