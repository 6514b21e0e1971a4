// The meter tab add-on: one window with the input and the output meter as
// its pages, reached by two menu items that bring their page to the front.

#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_addon_entry.h"
#include "addons/meter/mt_window.h"

namespace {

QWidget* createMeterTab(CAddOnEntry_qarn3& addOn, unsigned kind)
{
    auto* window = new MeterIEditorExtensions(&addOn, addOn.clientServices());
    window->showPage(int(kind) - 1);
    return window;
}

// Both kinds open the one window (editor kind 1, single instance); the host
// then selects the kind's page.
const TAddOnKind_qarn3 kMeterKinds[] = {
    {.title = "Meter - Input Meter",
     .menuPath = "&Windows[/]Meter[/]Input Meter",
     .shortcut = "Ctrl+7",
     .windowTag = "METER___",
     .menuGroup = 300,
     .menuOrder = 801,
     .editorKind = 1,
     .windowControlNumber = 0,
     .windowControlParam = 0,
     .create = createMeterTab},
    {.title = "Meter - Output Meter",
     .menuPath = "&Windows[/]Meter[/]Output Meter",
     .windowTag = "METER___",
     .menuGroup = 300,
     .menuOrder = 802,
     .editorKind = 1,
     .windowControlNumber = 1,
     .windowControlParam = 1,
     .create = createMeterTab},
};

HRESULT showMeterPage(QWidget* window, unsigned instance)
{
    auto* meter = dynamic_cast<MeterIEditorExtensions*>(window);
    if (!meter)
        return E_FAIL;
    meter->showPage(int(instance) - 1);
    return S_OK;
}

// The meter tab answers no host notification.
constexpr TAddOnPolicy_qarn3 kMeterPolicy = {.hostNotify = E_NOTIMPL, .selectInstance = showMeterPage};

} // namespace

QARN_ADDON_FACTORY("MeterAddOn", MeterTabEditorGuid, kMeterKinds, kMeterPolicy)
