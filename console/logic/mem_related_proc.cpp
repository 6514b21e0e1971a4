#include "console/logic/mem_related_proc.h"

#include "console/logic/mem_proc_common.h"
#include "console/logic/mem_proc_cue_solo.h"
#include "console/logic/mem_proc_scene_setup.h"

#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "console/model/mem_proc_access.h"

using namespace ElemIdx;
using namespace ProcAccess;
using namespace RelatedProcs;

namespace {

// A related procedure whose rule is not carried out by the editor: the write
// goes on as requested.
int RelatedPassThrough(CElement**, ParamAccessRec*, uint32_t) { return 1; }

// Copies every parameter of every instance of one element into another.
void CopyAll(CElement** el, uint32_t from, uint32_t to, uint32_t mask, bool byIndex)
{
    CElement* s = E(el, from);
    CElement* t = E(el, to);
    if (s == nullptr || t == nullptr)
        return;
    for (uint32_t c = 0; c < s->Instances(); ++c)
        for (uint32_t p = 0; p < s->ParamCount(); ++p) {
            int32_t v = s->GetRawValue(c, p);
            if (byIndex)
                el[0]->SetValueByIndex(to, c, p, v, mask);
            else
                t->SetValue(c, p, v, mask, kOriginUser);
        }
}

int Store0(CElement**, RecallProcRec*, uint32_t) { return 0; }
int Store1(CElement** el, RecallProcRec*, uint32_t mask)
{
    CopyAll(el, kSetupTallow, kTallowSetup, mask, true);
    return 0;
}
int Store2(CElement** el, RecallProcRec*, uint32_t mask)
{
    CopyAll(el, kSceneSurroundMode, kBackupSurroundMode, mask, false);
    CopyAll(el, kMixPair, kBackupMixPair, mask, false);
    CopyAll(el, kMixBusType, kBackupMixBusType, mask, false);
    CopyAll(el, kSetupSurrBusGroup, kBackupSurrBusGroup, mask, false);
    CopyAll(el, kSetupSurrBusAssign, kBackupSurrBusAssign, mask, false);
    return 0;
}
int SetVariant(CElement** el, uint32_t channel, int32_t v, uint32_t mask)
{
    if (CElement* x = E(el, kBackupLibraryExtra))
        x->SetValue(channel, 0, v, mask, kOriginUser);
    return 0;
}
int Store3(CElement** el, RecallProcRec* r, uint32_t mask)
{
    SetVariant(el, 4, r->memberSet, mask);
    CopyAll(el, kMatrixPair, kBackupMatrixPair, mask, false);
    return 0;
}
int Store4(CElement** el, RecallProcRec* r, uint32_t mask) { return SetVariant(el, 6, r->memberSet, mask); }
int Store5(CElement** el, RecallProcRec* r, uint32_t mask) { return SetVariant(el, 7, r->memberSet, mask); }
int Store6(CElement** el, RecallProcRec* r, uint32_t mask)
{
    if (r->entry == 0xFFFF)
        return 0;
    CElement* title = E(el, kBackupLibraryTitle);
    CElement* fx = E(el, kEffect);
    if (title == nullptr || fx == nullptr)
        return 0;
    for (uint32_t p = 0; p < 4; ++p)
        fx->SetValue(r->channel, p, title->GetRawValue(9, p), mask, kOriginUser);
    return 0;
}
int Store7(CElement** el, RecallProcRec*, uint32_t mask)
{
    CopyAll(el, kSetupTallow, kTallowSetup, mask, false);
    return 0;
}
int Store8(CElement** el, RecallProcRec* r, uint32_t mask)
{
    CElement* src = E(el, kSetupRemoteTitle);
    CElement* title = E(el, kBackupLibraryTitle);
    if (src == nullptr || title == nullptr)
        return 0;
    for (uint32_t p = 0; p < 4; ++p)
        title->SetValue(13, p, src->GetRawValue(r->channel, p), mask, kOriginUser);
    return 0;
}

} // namespace

#define RP RelatedPassThrough
const RelatedProcFn kRelatedProcTable[kQarnRelatedProcCount] = {
    RP, // 0: never called
    ProcTallow, // 1 kTallow
    ProcTallowSetup, // 2 kTallowSetup
    ProcIndicator, // 3 kBackupIndicator
    ProcBackupInputHA, // 4 kBackupInputHA
    ProcKeySelectGEQ, // 5 kBackupKeySelectGEQ
    ProcLCDPage, // 6 kBackupLCD
    ProcLibraryStatus, // 7 kBackupLibrary
    ProcPanel, // 8 kBackupPanel
    ProcInputSelBits, // 9 kBackupSelBitIn kBackupSelPressIn
    ProcStereoSelBits, // 10 kBackupSelBitStereo kBackupSelPressStereo
    ProcSolo, // 11 kBackupSolo
    ProcToMatrixShortCut, // 12 kBackupToMatrix
    ProcToMixShortCut, // 13 kBackupToMix
    ProcUserDefineCopy, // 14 kBackupUserDefineAdmin kBackupUserDefineGuest
    ProcBalance, // 15 kMixBalance kMatrixBalance kStereoBalance
    ProcBusType, // 16 kMixBusType kMatrixBusType
    ProcMultiPartText, // 17 kSceneComment kNameInputChannel kNameMixModule kNameMatrixModule kNameStereoOutModule ...
    ProcCurrentFs, // 18 kBackupCurrentFs
    ProcDCAFader, // 19 kDCAFader
    SceneProcs::DateTime, // 20 kSceneDateTime kSetupDateTime
    ProcLibraryTitle, // 21 kBackupLibraryTitle
    ProcEffect, // 22 kEffect
    SceneProcs::ExcludeTrigger, // 23 kBackupExcludeTrigger
    ProcGEQ, // 24 kGEQ
    SceneProcs::GPIInput, // 25 kSetupGPIInput
    ProcGlobalPasteSelIn, // 26 kSetupGlobalPasteChSelIn
    SceneProcs::GlobalPasteChSelOut, // 27 kSetupGlobalPasteChSelOut
    ProcInputGroup, // 28 kGroupID_Input
    RP, // 29 kGroupID_Matrix
    RP, // 30 kGroupID_Mix
    RP, // 31 kGroupID_Stereo
    ProcGroupRelative, // 32 kGroupIsRelative
    ProcGroupSelector, // 33 kGroupSelectorMask
    ProcAttenuator, // 34 kInputAttenuator kMixAttenuator kMatrixAttenuator kStereoAttenuator
    ProcInputDCA, // 35 kInputDCA
    ProcInputDynamics, // 36 kInputDynamics1 kInputDynamics2
    ProcInputEQ, // 37 kInputEQ
    ProcInputFader, // 38 kInputFader
    ProcInputHA, // 39 kInputHA
    ProcInputHPF, // 40 kInputHPF
    ProcInputLCR, // 41 kInputLCR
    ProcInputMute, // 42 kInputMute
    ProcInputOn, // 43 kInputOn kMuteSafeInput
    ProcInputRouting, // 44 kInputFadeTime kInputInsert kInputDirectOut kInputToStereo kInputToMono
    ProcInputPan, // 45 kInputPan
    ProcInputSelBits, // 46 kUK_Input_Processing kUK_Input_On_Fad kUK_HA
    ProcInputStMonoLCR, // 47 kInputStMonoLCR
    ProcInputToMatrixPan, // 48 kInputToMatrixPan
    ProcInputToMatrix, // 49 kInputToMatrix
    ProcInputToMixPan, // 50 kInputToMixPan
    ProcInputToMix, // 51 kInputToMix
    ProcKeySelect, // 52 kBackupKeySelect
    SceneProcs::MIDIRxTx, // 53 kSetupMIDIRx kSetupMIDITx
    SceneProcs::MIDIThru, // 54 kSetupMIDIThruPort
    ProcMatrixDCA, // 55 kMatrixDCA
    ProcMatrixDynamics, // 56 kMatrixDynamics
    ProcMatrixEQ, // 57 kMatrixEQ
    ProcMatrixFader, // 58 kMatrixFader
    ProcMatrixGroup, // 59 kMatrixGroup
    ProcMatrixOn, // 60 kMatrixOn kMuteSafeMatrix
    ProcMatrixPartnerCopy, // 61 kMatrixFadeTime kMatrixInsert kUK_Matrix_Processing kUK_Matrix_On_Fad ...
    ProcMixDCA, // 62 kMixDCA
    ProcMixDynamics, // 63 kMixDynamics
    ProcMixEQ, // 64 kMixEQ
    ProcMixFader, // 65 kMixFader
    ProcMixGroup, // 66 kMixGroup
    ProcMixLCR, // 67 kMixLCR
    ProcMixMinus, // 68 kBackupMixMinus
    ProcMixOn, // 69 kMixOn kMuteSafeMix
    ProcMixPartnerCopy, // 70 kMixPostToStereo kMixStMonoLCR kMixFadeTime kMixInsert kMixToStereo kMixToMono ...
    ProcMixToMatrixPan, // 71 kMixToMatrixPan
    ProcMixToMatrix, // 72 kMixToMatrix
    RP, // 73 kBackupModelName
    CueProcs::Delays, // 74 kSetupMonitorDelay kSetupCueDelay
    CueProcs::Monitor, // 75 kSetupMonitor
    ProcMuteMaster, // 76 kSceneMuteMaster
    SceneProcs::OperationLock, // 77 kBackupOperationLock
    CueProcs::OutTrim, // 78 kBackupOutTrimParam
    ProcPair, // 79 kMixPair kMatrixPair kInputPair kStereoPair
    ProcFromInPanLink, // 80 kMixFromInPanLink kMatrixFromInPanLink
    SceneProcs::PasteFilterIn, // 81 kSetupPasteFilterIn kSetupGlobalPasteFilterIn
    SceneProcs::PasteFilterOut, // 82 kSetupPasteFilterOut kSetupGlobalPasteFilterOut
    ProcPatchInInput, // 83 kPatchInInput
    ProcInsertPatch, // 84 kPatchInInsertInput kPatchInInsertMix kPatchInInsertMatrix kPatchInInsertStereo
    ProcRackSource, // 85 kPatchOutRackSrc
    ProcPreferenceByte, // 86 kSetupPreferenceByte
    ProcPreference, // 87 kSetupPreference
    ProcRackMount, // 88 kRackMount
    ProcFocusRecallIn, // 89 kSceneFocusRecallIn
    SceneProcs::FocusBus, // 90 kSceneFocusRecallMix kSceneFocusRecallMatrix kSceneFocusRecallStereo
    ProcRemoteFunc, // 91 kSetupRemoteFunc
    SceneProcs::FadeTimeMaster, // 92 kSceneFadeTimeEnable
    SceneProcs::FocusDCAAll, // 93 kSceneFocusRecallDCAAll
    SceneProcs::FocusDCA, // 94 kSceneFocusRecallDCA
    SceneProcs::FocusMaster, // 95 kSceneFocusRecallMaster
    ProcSetupTallow, // 96 kSetupTallow
    ProcSetupTallowType, // 97 kSetupTallowType
    CueProcs::CueEffect, // 98 kSetupCueEffect
    CueProcs::CueExternal, // 99 kSetupCueExternal
    CueProcs::CueKeyIn, // 100 kSetupCueKeyIn
    CueProcs::CueChannel, // 101 kSetupCueInput kSetupCueMix kSetupCueMatrix kSetupCueStereo kSetupCueDCA
    CueProcs::CueSetup, // 102 kSetupCue
    RP, // 103 kSetupDIOCascadeIO
    SceneProcs::Cascade, // 104 kSetupDIOCascade
    ProcMeterSetup, // 105 kSetupMeterSetup
    SceneProcs::Oscillator, // 106 kSetupOscSetting
    SceneProcs::FocusDCAAll, // 107 kSetupRecallSafeDCAAll
    SceneProcs::FocusDCA, // 108 kSetupRecallSafeDCA
    ProcRecallSafeIn, // 109 kSetupRecallSafeIn
    SceneProcs::FocusBus, // 110 kSetupRecallSafeMix kSetupRecallSafeMatrix kSetupRecallSafeStereo
    ProcRemoteLearn, // 111 kSetupRemote
    SceneProcs::SurroundBusAssign, // 112 kSetupSurrBusAssign
    CueProcs::SurroundBus, // 113 kSetupSurrMoniBus
    CueProcs::SurroundMonitor, // 114 kSetupSurrMonitor
    SceneProcs::TCFrameRate, // 115 kSetupTCEventParams
    SceneProcs::TCEvent, // 116 kSetupTCEvent
    CueProcs::Talkback, // 117 kSetupTalkback
    ProcUserDefine, // 118 kSetupUserDefine
    ProcStereoDCA, // 119 kStereoDCA
    ProcStereoDynamics, // 120 kStereoDynamics
    ProcStereoEQ, // 121 kStereoEQ
    ProcStereoFader, // 122 kStereoFader
    ProcStereoGroup, // 123 kStereoGroup
    ProcStereoOn, // 124 kStereoOn kMuteSafeStereo
    ProcStereoPartnerCopy, // 125 kStereoFadeTime kStereoInsert kUK_St_Mono_Processing kUK_St_Mono_On_Fad
    ProcStereoToMatrixPan, // 126 kStereoToMatrixPan
    ProcStereoToMatrix, // 127 kStereoToMatrix
    SceneProcs::HostPort, // 128 kSetupVandralPort
    CueProcs::TalkbackDimmer, // 129 kSetupTalkbackDimmer
    ProcUseCue, // 130 kBackupUseCue
    ProcUserLevel, // 131 kUK_UserLevel
    nullptr};
#undef RP

bool RelatedProcHasBody(unsigned index)
{
    return index >= 1 && index < kQarnRelatedProcCount && kRelatedProcTable[index] != nullptr &&
           kRelatedProcTable[index] != RelatedPassThrough;
}

const PreReadProcFn kPreStoreProcTable[kQarnPreReadProcCount] = {Store0, Store1, Store2, Store3, Store4,
                                                                 Store5, Store6, Store7, Store8};
