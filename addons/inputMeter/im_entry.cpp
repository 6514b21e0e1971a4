// The input meter add-on: one window without a menu item, opened by the
// meter tab as its first page.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/inputMeter/im_window.h"

namespace {

constexpr char kWindowName[] = "InputMeter";
const TAddOnKind_qarn3 kInputMeterKinds[] = {
    {.title = "input Meter", .create = createWindow<inputMeterIEditorExtensions, kWindowName>}};

} // namespace

QARN_ADDON_FACTORY("inputMeterAddOn", InputMeterEditorGuid, kInputMeterKinds)
