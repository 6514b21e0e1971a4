#pragma once
// Effect values the model re-derives after recalls: the tempo base copy,
// the freeze ranges, the tape deck level sums, the equalizer frequency
// limits at the sampling rate and which racks work in the rack mount
// configuration; and their registration on the model's recall events.

#include <cstdint>

class CElement;
class CLibraryStorage;
struct MemAPINotifyRec;

void CopyTempoBase(CElement** elements, int rack);
void LimitFreezeRange(CElement** elements, int rack);
void UpdateTapeSums(CElement** elements, int rack);
void LimitEqFrequencies(CElement** elements, int rack);
void UpdateRackUtility(CElement** elements);
int GetRackMountConfig(CElement** elements);

int OnLibraryRecalled(MemAPINotifyRec* record);
int OnCollectionChanged(MemAPINotifyRec* record);
// Refreshes the derived values of the four racks and registers the two
// callbacks; once per model build, before the effect display is created.
void SetupEffectCallbacks(CElement** elements, CLibraryStorage** libraries);
