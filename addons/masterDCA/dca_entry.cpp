// The DCA master overview add-on: the eight DCA groups side by side.

#include "addons/common/ac_addon_entry.h"
#include "addons/masterDCA/dca_strip.h"

namespace {

// BA017FF8-2A53-42CA-B39C-E56EA927E017
const W_GUID_qarn3 MasterDCAOverviewGuid(0xBA017FF8, 0x2A53, 0x42CA, 0xB3, 0x9C, 0xE5, 0x6E, 0xA9, 0x27, 0xE0, 0x17);

// Strip k is bound to DCA k.
class MasterDCAIEditorExtensions : public TLayerWindow<CMasterDCA> {
public:
    explicit MasterDCAIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn)
        : TLayerWindow<CMasterDCA>(addOn, "CMasterDCA", nullptr, CMasterDCA::kDCAs, QStringLiteral("DCA"), 1, 0, 1)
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
    HRESULT HostNotify(int) override { return S_OK; }
};

QARN_ADDON_FACTORY(MasterDCAAddOn)
