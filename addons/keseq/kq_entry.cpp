// The branded equalizer add-on: its editor in nine kinds, one per effect
// unit, found through the editor association of its effect type.

#include "addons/common/ac_editor_guids.h"
#include "addons/keseq/kq_keseq.h"
#include "addons/shared/effect/sh_effect_model_entry.h"

QARN_EFFECT_MODEL_ADDON(Keseq_AddOn, Keseq, KeseqEditorGuid, "KESEQUALIZER", 52)
