// The mix overview add-on: the MIX overview window; a kind it does not have
// is a failure.

#include "addons/common/ac_editor_guids.h"
#include "addons/mixer/mx_window.h"
#include "addons/shared/overview/sh_overview_kind.h"

namespace {

const TAddOnKind_qarn3 kMixerKinds[] = {
    overviewKind(4, "MIX", "&Windows[/]Overview[/]MIX", "Ctrl+Alt+5", createWindow<MixerIEditorExtensions>)};

} // namespace

QARN_ADDON_FACTORY("MixerAddOn", MixerOverviewGuid, kMixerKinds, {.unknownKind = EUnknownKind_qarn3::Fail})
