// The stereo-input overview add-on: the ST IN window; a kind it does not
// have is a failure.

#include "addons/common/ac_editor_guids.h"
#include "addons/shared/overview/sh_overview_kind.h"
#include "addons/stereo/st_window.h"

namespace {

const TAddOnKind_qarn3 kStereoKinds[] = {
    overviewKind(3, "ST IN", "&Windows[/]Overview[/]ST IN", "Ctrl+Alt+4", createWindow<StereoIEditorExtensions>)};

} // namespace

QARN_ADDON_FACTORY("StereoAddOn", StereoInputOverviewGuid, kStereoKinds, {.unknownKind = EUnknownKind_qarn3::Fail})
