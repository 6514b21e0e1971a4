// The channel link add-on: one window kind, the channel link window, without
// a menu item of its own (the group and link tab window shows it as a page).

#include "addons/channelLink/cl_window.h"
#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"

namespace {

const TAddOnKind_qarn3 kChannelLinkKinds[] = {
    {.title = "ChannelLInk", .create = createWindow<ChannelLinkIEditorExtensions>},
};

constexpr TAddOnPolicy_qarn3 kChannelLinkPolicy = {.unknownKind = EUnknownKind_qarn3::Fail};

} // namespace

QARN_ADDON_FACTORY("ChannelLinkAddOn", ChannelLinkEditorGuid, kChannelLinkKinds, kChannelLinkPolicy)
