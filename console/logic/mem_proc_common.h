// What the related-parameter procedures of the channels, patching, racks and
// panel share: derived writes, pair partners, effective-on copies, the fader
// level table and the hand-over of input changes to the channel link groups.
// Internal to the parameter logic.
#pragma once

#include <cstdint>

#include "console/model/mem_proc_params.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "console/model/mem_proc_access.h"
#include "platform/sdk/console_facts.h"

namespace RelatedProcs {

using namespace ElemIdx;
using namespace ParamIdx;
using namespace ProcAccess;

// A command parameter (flat, mix minus) is marked for the clients this way and not kept.
constexpr uint32_t kMaskMomentary = 18;
constexpr uint32_t kInputChannels = ConsoleFacts::kInputChannels;
constexpr uint32_t kMixChannels = ConsoleFacts::kMixes;
constexpr uint32_t kMatrixChannels = ConsoleFacts::kMatrices;
constexpr uint32_t kStereoChannels = ConsoleFacts::kStereoChannels;
// Fader position of 0 dB, the level a send of a fixed bus stands at.
constexpr int32_t kFaderUnity = ConsoleFacts::kFaderNominal;

// The send triple of destination d (0-based) in kInputToMix and the *ToMatrix elements.
using ConsoleFacts::kSendParams;
constexpr uint32_t SendOn(uint32_t d) { return ConsoleFacts::sendParam(int(d), ConsoleFacts::kSendOn); }
constexpr uint32_t SendPos(uint32_t d) { return ConsoleFacts::sendParam(int(d), ConsoleFacts::kSendPosition); }
constexpr uint32_t SendLevel(uint32_t d) { return ConsoleFacts::sendParam(int(d), ConsoleFacts::kSendLevel); }
// The same send to the other destination of a destination pair.
constexpr uint32_t PartnerSend(uint32_t parameter, uint32_t d)
{
    return (d & 1) == 0 ? parameter + kSendParams : parameter - kSendParams;
}

// A derived write: stored when it differs, marked for the set's clients; no
// check and no further procedure. 0 when it changed the value.
inline int Put(CElement** el, uint32_t e, uint32_t c, uint32_t p, int32_t v, uint32_t mask)
{
    return el[0]->SetValueByIndex(e, c, p, v, mask);
}
// A derived write that runs the target's own checks and procedure (origin 2).
inline int Cascade(CElement** el, uint32_t e, uint32_t c, uint32_t p, int32_t v, uint32_t mask)
{
    CElement* x = E(el, e);
    return x ? int(x->SetValueGuarded(c, p, v, mask, kOriginUser)) : int(kMemOutOfRange);
}
// Runs another element's procedure for a value written directly.
inline int32_t RunProc(CElement** el, uint32_t e, uint32_t c, uint32_t p, int32_t v, uint32_t mask)
{
    CElement* x = E(el, e);
    return x ? x->RunRelatedProc(c, p, v, 1, mask) : v;
}
// The stored value of the record's parameter (the value before the change).
inline int32_t Stored(CElement** el, const ChangeRec* r)
{
    return Raw(el, uint32_t(r->element), uint32_t(r->channel), uint32_t(r->parameter));
}
inline bool Paired(CElement** el, uint32_t pairElement, uint32_t c)
{
    return c < Inst(el, pairElement) && Raw(el, pairElement, c, kPair) != 0;
}
// The clients still see a change that the procedure refuses after doing its work.
inline void MarkMomentary(CElement** el, const ChangeRec* r)
{
    if (CElement* x = E(el, uint32_t(r->element)))
        x->SetChanged(uint32_t(r->channel), uint32_t(r->parameter), kMaskMomentary);
}
inline int32_t Min(CElement** el, uint32_t e, uint32_t c, uint32_t p)
{
    CElement* x = E(el, e);
    return x ? x->GetIndParamMin(p, c) : 0;
}
inline int32_t Max(CElement** el, uint32_t e, uint32_t c, uint32_t p)
{
    CElement* x = E(el, e);
    return x ? x->GetIndParamMax(p, c) : 0;
}
inline int32_t Default(CElement** el, uint32_t e, uint32_t c, uint32_t p)
{
    CElement* x = E(el, e);
    return x ? x->GetIndParamDefault(c, p) : 0;
}
// Every parameter of one instance takes its default (or its type default).
void ResetInstance(CElement** el, uint32_t e, uint32_t c, uint32_t mask, bool typeDefaults);

// The notify-muted flag of the current client, set for a scope and restored after.
class NotifyMutedScope {
public:
    NotifyMutedScope(CElement** el, bool muted) : m_el(el[0]), m_saved(el[0]->IsNotifyMuted())
    {
        m_el->SetNotifyMuted(muted);
    }
    ~NotifyMutedScope() { m_el->SetNotifyMuted(m_saved); }
    NotifyMutedScope(const NotifyMutedScope&) = delete;
    NotifyMutedScope& operator=(const NotifyMutedScope&) = delete;

private:
    CElement* m_el;
    bool m_saved;
};
// The library-buffer flag of the current client, raised for a scope.
class LibraryBufferScope {
public:
    explicit LibraryBufferScope(CElement** el) : m_el(el[0]), m_saved(el[0]->IsLibraryBufferActive())
    {
        m_el->SetLibraryBufferActive(true);
    }
    ~LibraryBufferScope() { m_el->SetLibraryBufferActive(m_saved); }
    LibraryBufferScope(const LibraryBufferScope&) = delete;
    LibraryBufferScope& operator=(const LibraryBufferScope&) = delete;

private:
    CElement* m_el;
    bool m_saved;
};

// The record's value at the pair partner when the parameter follows a partner
// (nonzero link class) and the channel is paired; true when that changed it.
bool CopyToPairPartner(CElement** el, const ChangeRec* r, uint32_t pairElement, uint32_t mask);
// The channel's effective on state into its effective-on copy.
void UpdateActiveOn(CElement** el, uint32_t onElement, uint32_t copyElement, uint32_t c, uint32_t mask);
// The same for every channel of the input, mix, matrix and stereo kinds.
void UpdateAllActiveOn(CElement** el, uint32_t mask);
// A change of one channel that its partner follows the opposite way (sign -1,
// balance) or the same way (sign 1, ganged attenuators): the change is reduced
// so that the partner stays within its range; the record takes the reduced value.
void FollowRelative(CElement** el, ChangeRec* r, uint32_t partner, int sign, uint32_t mask);
// Focus recall and recall safe: selecting the whole channel (bit 0) keeps only
// bit 10 beside it; selecting a detail clears bit 0.
int32_t ApplyFocusBitRule(int32_t stored, int32_t value);

// The fader level table: the level of each fader position 0..1023 in hundredths
// of a dB; position 0 is minus infinity (-32768), 823 is 0 dB, 1023 +10 dB.
const int16_t* FaderLevels();
constexpr int kFaderPositions = 1024;

// --- the channel link groups of the inputs

// Spread the change regardless of the link groups' selection.
constexpr uint32_t kLinkAlways = 0x3fffffff;
// The destination code of a change of the record's own parameter.
constexpr uint32_t kOwnParameter = 20021965;
// Link kinds (bits of kSelectorMask).
enum : uint32_t {
    kLinkHeadAmp = 0x01,
    kLinkDynamics1 = 0x02,
    kLinkDynamics2 = 0x04,
    kLinkEQ = 0x08,
    kLinkOn = 0x10,
    kLinkFader = 0x20,
    kLinkInsert = 0x40,
    kLinkDirectOut = 0x80
};

// A step run for every linked channel that a propagation changed.
struct LinkStepRec {
    void (*step)(CElement** el, int32_t first, int32_t second, uint32_t channel, uint32_t mask);
    int32_t first;
    int32_t second;
};

// Hands a change of an input channel to its link group, which writes it into
// the other members and into the partner of a stereo input before the model
// stores the changed value. The number of channels changed, 0, or negative
// when the group refuses the change.
int PropagateInput(CElement** el, uint32_t mask, ChangeRec* r, uint32_t linkKind,
                   const uint32_t* sendSelector = nullptr, int32_t referenceElement = -1,
                   const LinkStepRec* step = nullptr, uint32_t destination = kOwnParameter);
// The group change of kGroupID_Input; 0 lets the record's group be stored.
int ChangeInputGroup(CElement** el, uint32_t mask, ChangeRec* r);
// Every link group aligns its members to its first member for the selection.
void AlignLinkGroups(CElement** el, uint32_t selectorMask, uint32_t sendMask);

// --- the families, in the order of their procedure indices

// Pairs, mixes, matrices, stereo and DCA channels.
int ProcSolo(CElement**, ChangeRec*, uint32_t);
int ProcBalance(CElement**, ChangeRec*, uint32_t);
int ProcBusType(CElement**, ChangeRec*, uint32_t);
int ProcDCAFader(CElement**, ChangeRec*, uint32_t);
int ProcMatrixDCA(CElement**, ChangeRec*, uint32_t);
int ProcMatrixDynamics(CElement**, ChangeRec*, uint32_t);
int ProcMatrixEQ(CElement**, ChangeRec*, uint32_t);
int ProcMatrixFader(CElement**, ChangeRec*, uint32_t);
int ProcMatrixGroup(CElement**, ChangeRec*, uint32_t);
int ProcMatrixOn(CElement**, ChangeRec*, uint32_t);
int ProcMatrixPartnerCopy(CElement**, ChangeRec*, uint32_t);
int ProcMixDCA(CElement**, ChangeRec*, uint32_t);
int ProcMixDynamics(CElement**, ChangeRec*, uint32_t);
int ProcMixEQ(CElement**, ChangeRec*, uint32_t);
int ProcMixFader(CElement**, ChangeRec*, uint32_t);
int ProcMixGroup(CElement**, ChangeRec*, uint32_t);
int ProcMixLCR(CElement**, ChangeRec*, uint32_t);
int ProcMixMinus(CElement**, ChangeRec*, uint32_t);
int ProcMixOn(CElement**, ChangeRec*, uint32_t);
int ProcMixPartnerCopy(CElement**, ChangeRec*, uint32_t);
int ProcMixToMatrixPan(CElement**, ChangeRec*, uint32_t);
int ProcMixToMatrix(CElement**, ChangeRec*, uint32_t);
int ProcMuteMaster(CElement**, ChangeRec*, uint32_t);
int ProcPair(CElement**, ChangeRec*, uint32_t);
int ProcFromInPanLink(CElement**, ChangeRec*, uint32_t);
int ProcStereoDCA(CElement**, ChangeRec*, uint32_t);
int ProcStereoDynamics(CElement**, ChangeRec*, uint32_t);
int ProcStereoEQ(CElement**, ChangeRec*, uint32_t);
int ProcStereoFader(CElement**, ChangeRec*, uint32_t);
int ProcStereoGroup(CElement**, ChangeRec*, uint32_t);
int ProcStereoOn(CElement**, ChangeRec*, uint32_t);
int ProcStereoPartnerCopy(CElement**, ChangeRec*, uint32_t);
int ProcStereoToMatrixPan(CElement**, ChangeRec*, uint32_t);
int ProcStereoToMatrix(CElement**, ChangeRec*, uint32_t);

// Input channels and link groups.
int ProcGlobalPasteSelIn(CElement**, ChangeRec*, uint32_t);
int ProcInputGroup(CElement**, ChangeRec*, uint32_t);
int ProcGroupRelative(CElement**, ChangeRec*, uint32_t);
int ProcGroupSelector(CElement**, ChangeRec*, uint32_t);
int ProcAttenuator(CElement**, ChangeRec*, uint32_t);
int ProcInputDCA(CElement**, ChangeRec*, uint32_t);
int ProcInputDynamics(CElement**, ChangeRec*, uint32_t);
int ProcInputEQ(CElement**, ChangeRec*, uint32_t);
int ProcInputFader(CElement**, ChangeRec*, uint32_t);
int ProcInputHPF(CElement**, ChangeRec*, uint32_t);
int ProcInputLCR(CElement**, ChangeRec*, uint32_t);
int ProcInputMute(CElement**, ChangeRec*, uint32_t);
int ProcInputOn(CElement**, ChangeRec*, uint32_t);
int ProcInputRouting(CElement**, ChangeRec*, uint32_t);
int ProcInputPan(CElement**, ChangeRec*, uint32_t);
int ProcInputStMonoLCR(CElement**, ChangeRec*, uint32_t);
int ProcInputToMatrixPan(CElement**, ChangeRec*, uint32_t);
int ProcInputToMatrix(CElement**, ChangeRec*, uint32_t);
int ProcInputToMixPan(CElement**, ChangeRec*, uint32_t);
int ProcInputToMix(CElement**, ChangeRec*, uint32_t);
int ProcFocusRecallIn(CElement**, ChangeRec*, uint32_t);
int ProcRecallSafeIn(CElement**, ChangeRec*, uint32_t);

// Patching, head amps, converters, racks and effects.
int ProcTallow(CElement**, ChangeRec*, uint32_t);
int ProcTallowSetup(CElement**, ChangeRec*, uint32_t);
int ProcBackupInputHA(CElement**, ChangeRec*, uint32_t);
int ProcKeySelectGEQ(CElement**, ChangeRec*, uint32_t);
int ProcEffect(CElement**, ChangeRec*, uint32_t);
int ProcGEQ(CElement**, ChangeRec*, uint32_t);
int ProcInputHA(CElement**, ChangeRec*, uint32_t);
int ProcPatchInInput(CElement**, ChangeRec*, uint32_t);
int ProcInsertPatch(CElement**, ChangeRec*, uint32_t);
int ProcRackSource(CElement**, ChangeRec*, uint32_t);
int ProcRackMount(CElement**, ChangeRec*, uint32_t);
int ProcSetupTallow(CElement**, ChangeRec*, uint32_t);
int ProcSetupTallowType(CElement**, ChangeRec*, uint32_t);

// Panel, key selection, preferences and user levels.
int ProcIndicator(CElement**, ChangeRec*, uint32_t);
int ProcLCDPage(CElement**, ChangeRec*, uint32_t);
int ProcLibraryStatus(CElement**, ChangeRec*, uint32_t);
int ProcPanel(CElement**, ChangeRec*, uint32_t);
int ProcInputSelBits(CElement**, ChangeRec*, uint32_t);
int ProcStereoSelBits(CElement**, ChangeRec*, uint32_t);
int ProcToMatrixShortCut(CElement**, ChangeRec*, uint32_t);
int ProcToMixShortCut(CElement**, ChangeRec*, uint32_t);
int ProcUserDefineCopy(CElement**, ChangeRec*, uint32_t);
int ProcMultiPartText(CElement**, ChangeRec*, uint32_t);
int ProcCurrentFs(CElement**, ChangeRec*, uint32_t);
int ProcLibraryTitle(CElement**, ChangeRec*, uint32_t);
int ProcKeySelect(CElement**, ChangeRec*, uint32_t);
int ProcPreferenceByte(CElement**, ChangeRec*, uint32_t);
int ProcPreference(CElement**, ChangeRec*, uint32_t);
int ProcRemoteFunc(CElement**, ChangeRec*, uint32_t);
int ProcMeterSetup(CElement**, ChangeRec*, uint32_t);
int ProcRemoteLearn(CElement**, ChangeRec*, uint32_t);
int ProcUserDefine(CElement**, ChangeRec*, uint32_t);
int ProcUseCue(CElement**, ChangeRec*, uint32_t);
int ProcUserLevel(CElement**, ChangeRec*, uint32_t);

} // namespace RelatedProcs
