// The stereo-input overview add-on: the ST IN window.

#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_addon_entry.h"
#include "addons/stereo/st_window.h"

namespace {

QWidget* createOverview(CAddOnEntry_qarn3& addOn, unsigned) { return new StereoIEditorExtensions(&addOn); }

const TAddOnKind_qarn3 kStereoKinds[] = {
    {.title = "ST IN",
     .menuPath = "&Windows[/]Overview[/]ST IN",
     .shortcut = "Ctrl+Alt+4",
     .windowTag = "OVERVIEW",
     .menuGroup = 300,
     .menuOrder = 304,
     .flags = kEditorSingleInstance | kEditorHideOnClose,
     .windowControlNumber = 3,
     .create = createOverview},
};

} // namespace

class StereoAddOn : public CAddOnEntry_qarn3 {
public:
    StereoAddOn() : CAddOnEntry_qarn3("StereoAddOn", StereoInputOverviewGuid, kStereoKinds) { }
    // A kind this add-on does not have is a failure.
    QWidget* CreateEditor(unsigned kind, int* hr) override
    {
        QWidget* window = CAddOnEntry_qarn3::CreateEditor(kind, hr);
        if (!window && hr)
            *hr = E_FAIL;
        return window;
    }
};

QARN_ADDON_FACTORY(StereoAddOn)
