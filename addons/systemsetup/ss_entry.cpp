// The system setup add-on: two commands of the File menu, the system setup
// dialog and the console user key dialog, both modal and parented to the
// host's main window.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/systemsetup/ss_system_setup.h"
#include "addons/systemsetup/ss_user_key_gen.h"

namespace {

QWidget* createSystemSetup(CAddOnEntry_qarn3& addOn, unsigned)
{
    IClientServices* services = addOn.clientServices();
    return new SystemSetupIEditorExtensions(services, hostMainWindow(services));
}

QWidget* createUserKey(CAddOnEntry_qarn3& addOn, unsigned)
{
    IClientServices* services = addOn.clientServices();
    return new UserKeyGenIEditorExtensions(services, hostMainWindow(services));
}

const TAddOnKind_qarn3 kSystemSetupKinds[] = {
    {.title = "System Setup",
     .menuPath = "&File[/]System Setup...",
     .menuGroup = 100,
     .menuOrder = 500,
     .flags = kEditorSingleInstance | kEditorSeparatorBefore | kEditorCommand,
     .create = createSystemSetup},
    {.title = "User Key",
     .menuPath = "&File[/]Create User Key...",
     .menuGroup = 100,
     .menuOrder = 700,
     .flags = kEditorSingleInstance | kEditorCommand,
     .create = createUserKey},
};

} // namespace

class SystemSetupAddOn : public CAddOnEntry_qarn3 {
public:
    SystemSetupAddOn() : CAddOnEntry_qarn3("SystemSetupAddOn", SystemSetupEditorGuid, kSystemSetupKinds) { }
};

QARN_ADDON_FACTORY(SystemSetupAddOn)
