// The DCA master overview add-on: the eight DCA groups side by side.

#include "addons/common/ac_editor_guids.h"
#include "addons/masterDCA/dca_strip.h"
#include "addons/shared/overview/sh_overview_kind.h"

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

const TAddOnKind_qarn3 kMasterDCAKinds[] = {overviewKind(7, "DCA", "&Windows[/]Overview[/]DCA", "Ctrl+Alt+8",
                                                         createWindow<MasterDCAIEditorExtensions>,
                                                         kEditorSingleInstance)};

} // namespace

QARN_ADDON_FACTORY("MasterDCAAddOn", MasterDCAOverviewGuid, kMasterDCAKinds)
