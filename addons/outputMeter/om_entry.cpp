// The output meter add-on: one window without a menu item, opened by the
// meter tab as its second page.

#include "addons/common/ac_addon_entry.h"
#include "addons/outputMeter/om_window.h"

namespace {

// C743D322-4638-4F51-9992-90DFE9B1DD45
const W_GUID_qarn3 OutputMeterEditorGuid(0xC743D322, 0x4638, 0x4F51, 0x99, 0x92, 0x90, 0xDF, 0xE9, 0xB1, 0xDD, 0x45);

QWidget* createOutputMeter(CAddOnEntry_qarn3& addOn, unsigned)
{
    auto* window = new outputMeterIEditorExtensions(&addOn);
    window->setObjectName(QStringLiteral("OutputMeter"));
    return window;
}

const TAddOnKind_qarn3 kOutputMeterKinds[] = {
    {.title = "output Meter", .create = createOutputMeter},
};

} // namespace

class outputMeterAddOn : public CAddOnEntry_qarn3 {
public:
    outputMeterAddOn() : CAddOnEntry_qarn3("outputMeterAddOn", OutputMeterEditorGuid, kOutputMeterKinds) { }
    HRESULT HostNotify(int) override { return S_OK; }
    // A kind this add-on does not have is a failure.
    QWidget* CreateEditor(unsigned kind, int* hr) override
    {
        QWidget* window = CAddOnEntry_qarn3::CreateEditor(kind, hr);
        if (!window && hr)
            *hr = E_FAIL;
        return window;
    }
};

QARN_ADDON_FACTORY(outputMeterAddOn)
