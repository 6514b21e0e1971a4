// The sends-on-fader add-on: one window kind, the palette, under the Windows
// menu with Ctrl+2, a floating tool window that stays on top.

#include "addons/common/ac_editor_guids.h"
#include "addons/sendsOnFader/sf_window.h"

namespace {

const TAddOnKind_qarn3 kSendsOnFaderKinds[] = {
    {.title = "Sends On Fader",
     .menuPath = "&Windows[/]Sends On Fader",
     .shortcut = "Ctrl+2",
     .windowTag = "SENDS_ON",
     .menuGroup = 300,
     .menuOrder = 200,
     .flags = kEditorSingleInstance | kEditorToolWindow,
     .create = createWindow<SendsOnFaderIEditorExtensions>},
};

constexpr TAddOnPolicy_qarn3 kSendsOnFaderPolicy = {.unknownKind = EUnknownKind_qarn3::Fail};

} // namespace

SendsOnFaderAddOn::SendsOnFaderAddOn()
    : CAddOnEntry_qarn3("SendsOnFaderAddOn", SendsOnFaderEditorGuid, kSendsOnFaderKinds, kSendsOnFaderPolicy)
{
}

HRESULT SendsOnFaderAddOn::Initialise(IMemAPI* model, IClientServices* services)
{
    stayOnTop = true;
    return CAddOnEntry_qarn3::Initialise(model, services);
}

QARN_ADDON_FACTORY(SendsOnFaderAddOn)
