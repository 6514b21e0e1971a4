// The recall safe add-on: one window, without a menu item, reached by its
// class id (the scene window shows it as its RECALL SAFE page).

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/recallsafe/rs_window.h"

namespace {

const TAddOnKind_qarn3 kRecallSafeKinds[] = {{.title = "RecallSafe Editor", .create = createWindow<RecallSafe>}};

constexpr TAddOnPolicy_qarn3 kRecallSafePolicy = {.unknownKind = EUnknownKind_qarn3::Fail};

} // namespace

QARN_ADDON_FACTORY("RecallSafeAddOn", RecallSafeEditorGuid, kRecallSafeKinds, kRecallSafePolicy)
