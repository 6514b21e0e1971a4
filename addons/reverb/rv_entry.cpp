// The reverb add-on: the hall, room and plate editors, nine kinds each (one
// per effect unit), found through the editor association of their effect
// types. The host's instance selection sets a window's unit and marks its
// title with it.

#include "addons/common/ac_editor_guids.h"
#include "addons/reverb/rv_reverb_form.h"
#include "addons/shared/effect/sh_effect_model_entry.h"

namespace {
// The effect types by their names in the console's effect type list and
// their positions there.
const TEffectModel_qarn3 kReverbs[] = {
    TEffectModelOf<reverbEffect>::model("REVERB_AddOn", ReverbEditorGuid, "SPIRE HALL", 45),
    TEffectModelOf<reverbRoomEffect>::model("REVERB_AddOn", ReverbEditorGuid, "SPIRE ROOM", 46),
    TEffectModelOf<reverbPlateEffect>::model("REVERB_AddOn", ReverbEditorGuid, "SPIRE PLATE", 47),
};
constexpr TEffectModelStyle_qarn3 kReverbStyle {
    .kindTitle = "SPIRE COMPOSITE - %1", .kindInRecord = true, .lockedInstances = true, .needsModel = true};
} // namespace

class REVERB_AddOn : public CEffectModelAddOn_qarn3 {
public:
    REVERB_AddOn() : CEffectModelAddOn_qarn3(kReverbs, kReverbStyle) { }
};

QARN_ADDON_FACTORY(REVERB_AddOn)
