// The input meter add-on: one window without a menu item, opened by the
// meter tab as its first page.

#include "addons/common/ac_addon_entry.h"
#include "addons/inputMeter/im_window.h"

namespace {

// 42D0D534-3D24-44F1-B668-B559CBFC18D5
const W_GUID_qarn3 InputMeterEditorGuid(0x42D0D534, 0x3D24, 0x44F1, 0xB6, 0x68, 0xB5, 0x59, 0xCB, 0xFC, 0x18, 0xD5);

QWidget* createInputMeter(CAddOnEntry_qarn3& addOn, unsigned)
{
    auto* window = new inputMeterIEditorExtensions(&addOn);
    window->setObjectName(QStringLiteral("InputMeter"));
    return window;
}

const TAddOnKind_qarn3 kInputMeterKinds[] = {
    {.title = "input Meter", .create = createInputMeter},
};

} // namespace

class inputMeterAddOn : public CAddOnEntry_qarn3 {
public:
    inputMeterAddOn() : CAddOnEntry_qarn3("inputMeterAddOn", InputMeterEditorGuid, kInputMeterKinds) { }
    HRESULT HostNotify(int) override { return S_OK; }
};

QARN_ADDON_FACTORY(inputMeterAddOn)
