// The input meter add-on: one window without a menu item, opened by the
// meter tab as its first page.

#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_addon_entry.h"
#include "addons/inputMeter/im_window.h"

namespace {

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
};

QARN_ADDON_FACTORY(inputMeterAddOn)
