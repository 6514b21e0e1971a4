// The DCA group add-on: one window kind, the DCA group assignment window,
// without a menu item of its own (the group and link tab window shows it as
// a page).

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/dca/dca_window.h"

namespace {

const TAddOnKind_qarn3 kDcaKinds[] = {
    {.title = "DCA Group", .create = createWindow<DCAIEditorExtensions>},
};

constexpr TAddOnPolicy_qarn3 kDcaPolicy = {.unknownKind = EUnknownKind_qarn3::Fail};

} // namespace

QARN_ADDON_FACTORY("DCAAddOn", DCAGroupEditorGuid, kDcaKinds, kDcaPolicy)
