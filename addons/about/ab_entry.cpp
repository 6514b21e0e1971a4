// The about add-on: the Help menu's picture box with the editor's version.

#include "addons/about/ab_about.h"
#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"

namespace {

// The kind number is ignored because the table has a single entry. The host's main window becomes
// the parent of the box.
QWidget* createAbout(CAddOnEntry_qarn3& addOn, unsigned)
{
    return new AboutIEditorExtensions(hostMainWindow(addOn.clientServices()));
}

const TAddOnKind_qarn3 kAboutKinds[] = {
    {.title = "Help",
     .menuPath = "&Help[/]Info for QARN V3 Editor",
     .flags = kEditorSingleInstance | kEditorSeparatorBefore | kEditorCommand,
     .create = createAbout},
};

} // namespace

// Ties the class id to the kind table; the base class serves the records and creates the box
// through createAbout().
class AboutAddOn : public CAddOnEntry_qarn3 {
public:
    AboutAddOn() : CAddOnEntry_qarn3("AboutAddOn", AboutEditorGuid, kAboutKinds) { }
};

QARN_ADDON_FACTORY(AboutAddOn)
