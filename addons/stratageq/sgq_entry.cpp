// The branded GEQ add-on: the branded GEQ editor and its linking dialog,
// in the kinds of both GEQ add-ons. The windows are opened by class id
// (the rack module window, the editor itself for its dialog).

#include "addons/common/ac_editor_guids.h"
#include "addons/shared/geq/sh_geq_kinds.h"
#include "addons/stratageq/sgq_linking.h"
#include "addons/stratageq/sgq_window.h"

using StrataGEQKinds = TGEQAddOnKinds<StrataGEQIEditorExtensions, StrataGEQLinkingIEditorExtensions>;

QARN_ADDON_FACTORY("StrataGEQAddOn", StrataGEQEditorGuid, StrataGEQKinds::kinds, kGEQAddOnPolicy)
