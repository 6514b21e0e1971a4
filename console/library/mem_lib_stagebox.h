// The scene stage-box conversion (the console's own head amps against
// external units), the omni-output sources of the ES model's initial scene
// and the user-key permission helpers.
#pragma once

#include <cstdint>

class CElement;

constexpr uint32_t kSceneEntryBytes = 14824;
constexpr uint32_t kESOmniOutCount = 32;

// Exchanges the head-amp settings, patch sources and omni/slot outputs of one
// scene block in place and reseals it; a second call restores it. -1 for a
// block whose data version is not 2.
int ConvertSceneStageBox(uint8_t* scene, bool bothSlots);
// The same conversion under the name the console link calls it by.
inline int FinalizeDataBlock(uint8_t* scene, bool bothSlots) { return ConvertSceneStageBox(scene, bothSlots); }
// The sources of omni outputs 1..32 in the ES model's initial scene.
const uint8_t* ESOmniOutDefaults();
// Writes them into a scene block and reseals it; -16 below a whole scene.
int ApplyESOmniOutDefaults(uint8_t* scene, uint32_t* length);
// Sets one column (0 guest, 1 current, 2 create key) of every permission element.
int SetUserKeyColumn(CElement** elements, uint32_t column, int32_t value, uint32_t mask);
// Whether the current user level may reach inputs first..last.
bool InputsAccessibleToUserLevel(CElement** elements, uint32_t first, uint32_t last);
