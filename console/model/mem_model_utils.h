// Functions over the model's element array that several parts of the model
// need: effective on states, head-amp lookups through the input patch,
// recall-mask helpers, patch counts and channel short names.
#pragma once

#include <cstdint>

#include "console/model/mem_proc_types.h"

class CElement;

struct TallowHeadAmpRec {
    uint16_t unit; // 0..5 a remote unit, 6 the console's own head amps
    uint16_t port;
    uint16_t gain;
    uint8_t unitType;
    uint8_t hpfFrequency;
    uint8_t hpfOn;
    uint8_t phantom;
};

// 1 when the channel of the on element (kInputOn, kMixOn, kMatrixOn, kStereoOn) sounds.
int GetEffectiveOn(CElement** elements, uint32_t onElement, uint32_t channel);
void UpdateEffectiveOnStates(CElement** elements, uint32_t mask);
void GetTallowFromInpatch(CElement** elements, uint32_t source, TallowHeadAmpRec* out, int* found);
// Addresses of the gain, phantom, high-pass on and high-pass frequency that feed an input source.
bool GetHeadAmpParamAddresses(CElement** elements, uint32_t source, ElementAddressRec out[4]);
void CopyHeadAmpToInputs(CElement** elements, uint32_t mask);
void CopyTallowSetup(CElement** elements, uint32_t mask, int unused, int flag);
void SetDefaultOmniOutPatch(CElement** elements, uint32_t mask, int force);
void MaskInputHeadAmp(CElement** elements, uint32_t channel);
void MaskTallowChannel(CElement** elements, uint32_t unit, uint32_t port);
int CheckPortRange(CElement** elements, uint32_t port);
int MaskIfInputSafe(CElement** elements, uint32_t element, uint32_t parameter, uint32_t channel, uint32_t port);
void SyncPairMask(CElement** elements, uint32_t element, uint32_t parameter, uint32_t channel, uint32_t mask);
void SyncPairMaskFromEntry(CElement** elements, uint32_t element, uint32_t parameter, uint32_t channel, uint32_t mask,
                           const RecallProcRec* rec);
void SyncPairMaskRange(CElement** elements, uint32_t channel, uint32_t elementAndFirst, uint32_t lastAndCondition);
void SyncPairMaskOffset3(CElement** elements, uint32_t channel, uint32_t elementAndFirst, uint32_t lastAndCondition);
uint32_t CountPatchUses(CElement** elements, bool outputs, int32_t source);
// Four characters of a channel's short name (channel 0..90); -1 above 90.
int ChannelShortName(CElement** elements, uint32_t channel, char text[4], ElementAddressRec* address);
int ChannelShortNameFixed(uint32_t channel, char* buffer, bool upper, bool terminate);
void CopyChannelBackups(CElement** elements, uint32_t mask);
// The bank's channel numbers into the fader-bank assignment.
void AssignFaderBank(CElement** elements, uint32_t bank, uint32_t mask);
// Index of the last entry of an ascending table of 1024 levels not above the value.
uint32_t BinarySearch1024(const uint16_t* table, int32_t value);
// True for the ES model (kBackupModelName/kModelName2 holds "-ES ").
bool IsESModel(CElement** elements);
