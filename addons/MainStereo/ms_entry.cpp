// The stereo/mono master overview add-on: one window, the STEREO/MONO strip,
// which every kind opens.

#include "addons/common/ac_editor_guids.h"
#include "addons/MainStereo/ms_window.h"
#include "addons/shared/overview/sh_overview_kind.h"

namespace {

const TAddOnKind_qarn3 kMainStereoKinds[] = {overviewKind(6, "STEREO/MONO", "&Windows[/]Overview[/]STEREO/MONO",
                                                          "Ctrl+Alt+7", createWindow<LayerIEditorExtensions>)};

} // namespace

QARN_ADDON_FACTORY("MasterStereoAddOn", MainStereoOverviewGuid, kMainStereoKinds,
                   {.unknownKind = EUnknownKind_qarn3::FirstKind})
