// The 31-band GEQ add-on: the GEQ editor and its linking dialog. The
// windows are opened by class id (the rack module window, the editor itself
// for its dialog).

#include "addons/common/ac_editor_guids.h"
#include "addons/geq/geq_linking.h"
#include "addons/geq/geq_window.h"
#include "addons/shared/geq/sh_geq_kinds.h"

using GEQKinds = TGEQAddOnKinds<GEQIEditorExtensions, LinkingIEditorExtensions>;

QARN_ADDON_FACTORY("GEQAddOn", GEQEditorGuid, GEQKinds::kinds, kGEQAddOnPolicy)
