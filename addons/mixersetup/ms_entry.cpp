// The mixer setup add-on: the File menu's bus configuration dialog.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/mixersetup/ms_mixer_setup.h"

namespace {

// The number is ignored because this add-on has one kind of editor. The host's main window becomes
// the dialog's parent.
QWidget* createMixerSetup(CAddOnEntry_qarn3& addOn, unsigned)
{
    return new MixerSetupIEditorExtensions(hostMainWindow(addOn.clientServices()));
}

// The single entry is editor number 1; a request for number 2 finds no record.
const TAddOnKind_qarn3 kMixerSetupKinds[] = {
    {.title = "Mixer Setup",
     .menuPath = "&File[/]Mixer Setup...",
     .menuGroup = 100,
     .menuOrder = 600,
     .flags = kEditorSingleInstance | kEditorCommand,
     .create = createMixerSetup},
};

} // namespace

class MixerSetupAddOn : public CAddOnEntry_qarn3 {
public:
    MixerSetupAddOn() : CAddOnEntry_qarn3("MixerSetupAddOn", MixerSetupEditorGuid, kMixerSetupKinds) { }
};

QARN_ADDON_FACTORY(MixerSetupAddOn)
