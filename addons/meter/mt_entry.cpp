// The meter tab add-on: one window with the input and the output meter as
// its pages, reached by two menu items that bring their page to the front.

#include "addons/common/ac_addon_entry.h"
#include "addons/meter/mt_window.h"

namespace {

// 43E8E2A4-68E3-4A4D-9030-5A1C02DEE859
const W_GUID_qarn3 MeterTabEditorGuid(0x43E8E2A4, 0x68E3, 0x4A4D, 0x90, 0x30, 0x5A, 0x1C, 0x02, 0xDE, 0xE8, 0x59);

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

} // namespace

class MeterAddOn : public CAddOnEntry_qarn3 {
public:
    MeterAddOn() : CAddOnEntry_qarn3("MeterAddOn", MeterTabEditorGuid, kMeterKinds) { }
    HRESULT SelectEditorInstance(QWidget* window, unsigned instance) override
    {
        auto* meter = dynamic_cast<MeterIEditorExtensions*>(window);
        if (!meter)
            return E_FAIL;
        meter->showPage(int(instance) - 1);
        return S_OK;
    }
};

QARN_ADDON_FACTORY(MeterAddOn)
