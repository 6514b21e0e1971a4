// The mute group add-on: one window kind, the mute group assignment window,
// without a menu item of its own (the group and link tab window shows it as
// a page).

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/mute/mt_window.h"

namespace {

const TAddOnKind_qarn3 kMuteKinds[] = {
    {.title = "Mute Group", .create = createWindow<MuteIEditorExtensions>},
};

constexpr TAddOnPolicy_qarn3 kMutePolicy = {.unknownKind = EUnknownKind_qarn3::Fail};

} // namespace

QARN_ADDON_FACTORY("MuteAddOn", MuteGroupEditorGuid, kMuteKinds, kMutePolicy)
