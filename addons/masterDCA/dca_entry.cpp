// The DCA master overview add-on: the eight DCA groups side by side.

#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_addon_entry.h"
#include "addons/masterDCA/dca_strip.h"

namespace {

// Strip k is bound to DCA k.
class MasterDCAIEditorExtensions : public TLayerWindow<CMasterDCA> {
public:
    explicit MasterDCAIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn)
        : TLayerWindow<CMasterDCA>(
              addOn, {.stripClass = "CMasterDCA", .caption = QStringLiteral("DCA"), .stripCount = CMasterDCA::kDCAs})
    {
    }
};

QWidget* createOverview(CAddOnEntry_qarn3& addOn, unsigned) { return new MasterDCAIEditorExtensions(&addOn); }

const TAddOnKind_qarn3 kMasterDCAKinds[] = {
    {.title = "DCA",
     .menuPath = "&Windows[/]Overview[/]DCA",
     .shortcut = "Ctrl+Alt+8",
     .windowTag = "OVERVIEW",
     .menuGroup = 300,
     .menuOrder = 308,
     .flags = kEditorSingleInstance,
     .windowControlNumber = 7,
     .create = createOverview},
};

} // namespace

class MasterDCAAddOn : public CAddOnEntry_qarn3 {
public:
    MasterDCAAddOn() : CAddOnEntry_qarn3("MasterDCAAddOn", MasterDCAOverviewGuid, kMasterDCAKinds) { }
};

QARN_ADDON_FACTORY(MasterDCAAddOn)
