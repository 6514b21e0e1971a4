// The second compressor model's single add-on: its editor in nine kinds,
// one per effect unit, found through the editor association.

#include "addons/common/ac_editor_guids.h"
#include "addons/shared/effect/sh_effect_model_entry.h"
#include "addons/vtx/vx_vantler.h"

QARN_EFFECT_MODEL_ADDON(VTXS_AddOn, VTXS, VantlerSingleEditorGuid, "VANTLERS", 51)
