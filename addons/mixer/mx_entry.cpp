// The mix overview add-on: the MIX overview window.

#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_addon_entry.h"
#include "addons/mixer/mx_window.h"

namespace {

QWidget* createOverview(CAddOnEntry_qarn3& addOn, unsigned) { return new MixerIEditorExtensions(&addOn); }

const TAddOnKind_qarn3 kMixerKinds[] = {
    {.title = "MIX",
     .menuPath = "&Windows[/]Overview[/]MIX",
     .shortcut = "Ctrl+Alt+5",
     .windowTag = "OVERVIEW",
     .menuGroup = 300,
     .menuOrder = 305,
     .flags = kEditorSingleInstance | kEditorHideOnClose,
     .windowControlNumber = 4,
     .create = createOverview},
};

} // namespace

class MixerAddOn : public CAddOnEntry_qarn3 {
public:
    MixerAddOn() : CAddOnEntry_qarn3("MixerAddOn", MixerOverviewGuid, kMixerKinds) { }
    // A kind this add-on does not have is a failure.
    QWidget* CreateEditor(unsigned kind, int* hr) override
    {
        QWidget* window = CAddOnEntry_qarn3::CreateEditor(kind, hr);
        if (!window && hr)
            *hr = E_FAIL;
        return window;
    }
};

QARN_ADDON_FACTORY(MixerAddOn)
