// The output meter add-on: one window without a menu item, opened by the
// meter tab as its second page; a kind it does not have is a failure.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/outputMeter/om_window.h"

namespace {

constexpr char kWindowName[] = "OutputMeter";
const TAddOnKind_qarn3 kOutputMeterKinds[] = {
    {.title = "output Meter", .create = createWindow<outputMeterIEditorExtensions, kWindowName>}};

} // namespace

QARN_ADDON_FACTORY("outputMeterAddOn", OutputMeterEditorGuid, kOutputMeterKinds,
                   {.unknownKind = EUnknownKind_qarn3::Fail})
