// The stereo/mono master overview add-on: one window, the STEREO/MONO strip.

#include "addons/common/ac_editor_guids.h"
#include "addons/MainStereo/ms_window.h"
#include "addons/common/ac_addon_entry.h"

namespace {

QWidget* createOverview(CAddOnEntry_qarn3& addOn, unsigned) { return new LayerIEditorExtensions(&addOn); }

const TAddOnKind_qarn3 kMainStereoKinds[] = {
    {.title = "STEREO/MONO",
     .menuPath = "&Windows[/]Overview[/]STEREO/MONO",
     .shortcut = "Ctrl+Alt+7",
     .windowTag = "OVERVIEW",
     .menuGroup = 300,
     .menuOrder = 307,
     .flags = kEditorSingleInstance | kEditorHideOnClose,
     .windowControlNumber = 6,
     .create = createOverview},
};

} // namespace

class MasterStereoAddOn : public CAddOnEntry_qarn3 {
public:
    MasterStereoAddOn() : CAddOnEntry_qarn3("MasterStereoAddOn", MainStereoOverviewGuid, kMainStereoKinds) { }
    // Every kind opens the one window.
    QWidget* CreateEditor(unsigned, int* hr) override { return CAddOnEntry_qarn3::CreateEditor(1, hr); }
};

QARN_ADDON_FACTORY(MasterStereoAddOn)
