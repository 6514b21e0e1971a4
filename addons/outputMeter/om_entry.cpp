// The output meter add-on: one window without a menu item, opened by the
// meter tab as its second page.

#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_addon_entry.h"
#include "addons/outputMeter/om_window.h"

namespace {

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
