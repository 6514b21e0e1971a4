// The user defined keys setup add-on: the twelve keys of a user level, and
// the parameter list record that the keys' dialog stands for.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/userdefinedkeyssetup/udk_setup_window.h"

namespace {

QWidget* createKeysSetup(CAddOnEntry_qarn3& addOn, unsigned)
{
    return new UserDefinedKeysSetupIEditorExtensions(&addOn);
}

const TAddOnKind_qarn3 kUserDefinedKeysKinds[] = {
    {.title = "User Defined Keys Setup",
     .menuPath = "&Windows[/]User Defined Keys Setup",
     .menuGroup = 300,
     .menuOrder = 1100,
     .flags = kEditorSingleInstance | kEditorSeparatorBefore,
     .create = createKeysSetup},
    // The parameter list is opened by a key row, not by the host.
    {.title = "PARAMETER LIST", .flags = kEditorSingleInstance | kEditorCommand | kEditorHandOver},
};

} // namespace

class UserDefinedKeysSetupAddOn : public CAddOnEntry_qarn3 {
public:
    UserDefinedKeysSetupAddOn()
        : CAddOnEntry_qarn3("UserDefinedKeysSetupAddOn", UserDefinedKeysEditorGuid, kUserDefinedKeysKinds)
    {
    }
    QWidget* CreateEditor(unsigned kind, int* hr) override
    {
        QWidget* w = CAddOnEntry_qarn3::CreateEditor(kind, hr);
        if (!w && hr)
            *hr = E_FAIL;
        return w;
    }
};

QARN_ADDON_FACTORY(UserDefinedKeysSetupAddOn)
