// The first compressor model's two-channel add-on: its editor in nine
// kinds, one per effect unit, found through the editor association.

#include "addons/common/ac_editor_guids.h"
#include "addons/shared/effect/sh_effect_model_entry.h"
#include "addons/sscomp/sc_sscomp.h"

QARN_EFFECT_MODEL_ADDON(SSComp_AddOn, SSComp, TorquinEditorGuid, "TORQUIN", 48)
