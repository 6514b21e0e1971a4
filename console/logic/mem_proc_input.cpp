// Related procedures of the input channels: each change goes to the channel's
// link group first; the procedures keep the backups, effective-on copies, DCA
// counts and pan links up to date, and handle the link group settings.
#include "console/logic/mem_proc_common.h"
#include "platform/sdk/console_facts.h"

#include <initializer_list>

namespace RelatedProcs {

namespace {

uint32_t Ch(const ChangeRec* r) { return uint32_t(r->channel); }
uint32_t Par(const ChangeRec* r) { return uint32_t(r->parameter); }
uint32_t El(const ChangeRec* r) { return uint32_t(r->element); }

// kMixMatrixSelectorMask: the send kinds and the destination bits.
constexpr uint32_t kSelMixLevel = 0x1, kSelMixOn = 0x2, kSelMatrixLevel = 0x4, kSelMatrixOn = 0x8;
constexpr uint32_t kSelMixKinds = kSelMixLevel | kSelMixOn, kSelMatrixKinds = kSelMatrixLevel | kSelMatrixOn;
constexpr uint32_t kSelMixFirst = 4, kSelMatrixFirst = 20;
// The send kinds take bits 0 to 3, the mixes bits 4 to 19 and the matrices bits 20 to 27, so one
// word can name kinds and destinations together.
constexpr uint32_t kSelMixBits = 0xFFFFu << kSelMixFirst, kSelMatrixBits = 0xFFu << kSelMatrixFirst;
constexpr uint32_t kFixedBus = ConsoleFacts::kBusFixed;
// The destination codes of sends: the reference mapping of a mix or matrix send.
constexpr uint32_t kMixDestination = 16u << 16, kMatrixDestination = 8u << 16;

int Propagate(CElement** el, ChangeRec* r, uint32_t mask, uint32_t kind) { return PropagateInput(el, mask, r, kind); }

// The value written, and the propagation of it when it changed something.
void PutAndPropagate(CElement** el, uint32_t e, uint32_t c, uint32_t p, int32_t v, uint32_t mask)
{
    if (Put(el, e, c, p, v, mask) != 0)
        return;
    // The link groups work from a change record, and the caller's own record names a different
    // element, so a new one is built for this write.
    ChangeRec derived {int32_t(e), int32_t(c), int32_t(p), v};
    PropagateInput(el, mask, &derived, kLinkAlways);
}

// A link step that refreshes the effective-on copy of each linked channel.
void StepActiveOn(CElement** el, int32_t, int32_t, uint32_t channel, uint32_t mask)
{
    UpdateActiveOn(el, kInputOn, kBackupActiveInputOn, channel, mask);
}

// Shared by the on and mute procedures, which differ just in the link kind. The linked channels
// are handled first, each with its effective-on copy refreshed by the step. UpdateActiveOn is
// handed no value, so the channel's own state has to be stored before it is called.
int OnOrMute(CElement** el, ChangeRec* r, uint32_t mask, uint32_t kind)
{
    const LinkStepRec step {StepActiveOn, 0, 0};
    PropagateInput(el, mask, r, kind, nullptr, -1, &step);
    Put(el, El(r), Ch(r), Par(r), r->value, mask);
    UpdateActiveOn(el, kInputOn, kBackupActiveInputOn, Ch(r), mask);
    return 1;
}

// A new dynamics type: the type is written and the time and level settings take their defaults.
void StepDynamicsType(CElement** el, int32_t element, int32_t type, uint32_t channel, uint32_t mask)
{
    // Runs both as a link step and directly for the changed channel. The reset includes
    // kDynaThreshold itself, and each default is asked for the channel being written.
    const uint32_t e = uint32_t(element);
    Put(el, e, channel, kDynaType, type, mask);
    for (uint32_t q = kDynaAttack; q <= kDynaThreshold; ++q)
        Put(el, e, channel, q, Default(el, e, channel, q), mask);
}

// The pan-linked pairs of the mixes (or matrices): pair element, pan link element, send pan element.
struct PanLinkKind {
    uint32_t pair, link, pan, pairs;
};
const PanLinkKind kMixPanLink {kMixPair, kMixFromInPanLink, kInputToMixPan, kMixChannels / 2};
const PanLinkKind kMatrixPanLink {kMatrixPair, kMatrixFromInPanLink, kInputToMatrixPan, kMatrixChannels / 2};

// The even channel of the pair answers for both: pair 3 is tested at channel 6. A link setting on
// an unpaired destination has no effect.
bool PanLinked(CElement** el, const PanLinkKind& k, uint32_t pair)
{
    return Paired(el, k.pair, 2 * pair) && Raw(el, k.link, 2 * pair, kVariPanLink) != 0;
}
// The send pan elements are indexed by pair, not by destination, so q is the parameter. A skipPair
// of -1 matches no pair and leaves none out.
void WritePanLinked(CElement** el, const PanLinkKind& k, uint32_t c, int32_t v, int32_t skipPair, uint32_t mask)
{
    for (uint32_t q = 0; q < k.pairs; ++q)
        if (int32_t(q) != skipPair && PanLinked(el, k, q))
            PutAndPropagate(el, k.pan, c, q, v, mask);
}

// A send pan to a pan-linked pair moves the channel pan and every other linked send pan.
int SendPan(CElement** el, ChangeRec* r, uint32_t mask, const PanLinkKind& own, const PanLinkKind& other)
{
    Propagate(el, r, mask, kLinkAlways);
    if (!PanLinked(el, own, Par(r)))
        return 1;
    // The pair that was moved is skipped because the record already carries its value. Its own
    // kind is written first, then the channel pan, then the linked pairs of the other kind.
    WritePanLinked(el, own, Ch(r), r->value, int32_t(Par(r)), mask);
    PutAndPropagate(el, kInputPan, Ch(r), kChannelPan, r->value, mask);
    WritePanLinked(el, other, Ch(r), r->value, -1, mask);
    return 1;
}

// The linked channel's send, copied into the same send to the partner destination.
void StepPartnerSend(CElement** el, int32_t element, int32_t parameters, uint32_t channel, uint32_t mask)
{
    // The two parameters travel in one integer, the source in the low half and the partner send in
    // the high half. Source 7 and partner 10 arrive as 0x000A0007.
    const uint32_t e = uint32_t(element), p = uint32_t(parameters) & 0xFFFF, q = uint32_t(parameters) >> 16;
    Put(el, e, channel, q, Raw(el, e, channel, p), mask);
}

// Handles a send to a mix or matrix: corrects the value for a fixed bus, copies it to the partner
// send of a paired destination and hands it to the link group. Parameters below the first send
// leave at once and are not propagated.
int Send(CElement** el, ChangeRec* r, uint32_t mask, bool mix)
{
    const uint32_t p = Par(r);
    if (p < SendOn(0))
        return 1;
    // Each destination has three parameters in a row, with k 0 the on switch and k 2 the level. An
    // offset of 7 gives destination 2 and k 1.
    const uint32_t m = (p - SendOn(0)) / 3, k = (p - SendOn(0)) % 3;
    const uint32_t busType = mix ? kMixBusType : kMatrixBusType;
    const uint32_t pair = mix ? kMixPair : kMatrixPair;
    // A fixed bus keeps its level at unity and the middle parameter at 0, while the on switch
    // stays free. The record is changed before the partner copy and the propagation, so both pass
    // on the corrected value.
    if (uint32_t(Raw(el, busType, m, kBusType)) == kFixedBus) {
        if (k == 1)
            r->value = 0;
        if (k == 2)
            r->value = kFaderUnity;
    }
    const bool paired = Paired(el, pair, m);
    LinkStepRec step {StepPartnerSend, r->element, 0};
    if (paired) {
        const uint32_t q = PartnerSend(p, m);
        Put(el, El(r), Ch(r), q, r->value, mask);
        // The linked channels need their partner send written too, so the step gets both parameter
        // numbers packed together.
        step.second = int32_t(p | (q << 16));
    }
    const uint32_t first = mix ? kSelMixFirst : kSelMatrixFirst;
    const uint32_t partner = paired ? (m ^ 1) : m;
    const uint32_t kindBit = mix ? (k == 0 ? kSelMixOn : kSelMixLevel) : (k == 0 ? kSelMatrixOn : kSelMatrixLevel);
    // The selector names both destinations of a pair and the kind of send. A level change to mix
    // 2, paired with mix 3, gives 0x40 | 0x80 | 0x1 = 0xC1. Unpaired, both destination bits are
    // the same one. The middle parameter counts as a level.
    const uint32_t selector = (1u << (first + m)) | (1u << (first + partner)) | kindBit;
    PropagateInput(el, mask, r, kLinkAlways, &selector, -1, paired ? &step : nullptr,
                   (mix ? kMixDestination : kMatrixDestination) + m);
    return 1;
}

// Records every member's fader as the reference of a relative link group.
void CaptureFaderReferences(CElement** el, uint32_t group, uint32_t mask)
{
    // Group 0 means no group on a channel, but as the argument it asks for the members of every
    // group.
    for (uint32_t i = 0; i < kInputChannels; ++i) {
        const int32_t g = Raw(el, kGroupID_Input, i, kGroupID);
        if (g != 0 && (group == 0 || uint32_t(g) == group))
            Put(el, kRP_Input_Fader, i, kRP_Level, Raw(el, kInputFader, i, kFader), mask);
    }
}

int32_t LcrIndicator(CElement** el, const ChangeRec* r)
{
    if (r->value != 0)
        return 1;
    // The store still holds the old state of the changed channel, so that channel is skipped and
    // judged by the record. When the last lit channel is switched off, the result is therefore 0.
    for (uint32_t i = 0; i < kInputChannels; ++i)
        if (i != Ch(r) && Raw(el, kInputLCR, i, kLCROn) != 0)
            return 1;
    return 0;
}

} // namespace

int ProcGlobalPasteSelIn(CElement** el, ChangeRec* r, uint32_t mask)
{
    Propagate(el, r, mask, kLinkAlways);
    return 1;
}

// The result is turned round: a 0 from ChangeInputGroup becomes 1. It also answers 0 when there is
// no link group object.
int ProcInputGroup(CElement** el, ChangeRec* r, uint32_t mask) { return ChangeInputGroup(el, mask, r) == 0 ? 1 : 0; }

int ProcGroupRelative(CElement** el, ChangeRec* r, uint32_t mask)
{
    // Instance 0 of this setting belongs to group 1, since group number 0 stands for no group.
    // References are taken when the setting is switched on, not when it is switched off.
    if (r->value != 0)
        CaptureFaderReferences(el, Ch(r) + 1, mask);
    return 1;
}

// Completes the selection for paired destinations, works out which bits are new and aligns the
// link groups for those. Bits that were taken away need no alignment, so a change that just
// removes some ends early.
int ProcGroupSelector(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t c = Ch(r), p = Par(r);
    const uint32_t old = uint32_t(Stored(el, r));
    uint32_t value = uint32_t(r->value);
    if (p == kMixMatrixSelectorMask) {
        // A paired mix or matrix is selected with its partner.
        const uint32_t flipped = old ^ value;
        // Walks the destination bits and lets a changed bit pull its partner along. If both bits
        // of a pair changed in opposite directions, the even one decides, because its partner is
        // rewritten before the loop gets there.
        for (uint32_t b = kSelMixFirst; b < kSelMatrixFirst + kMatrixChannels; ++b) {
            const bool mixBit = b < kSelMixFirst + kMixChannels;
            const uint32_t channel = mixBit ? b - kSelMixFirst : b - kSelMatrixFirst;
            if ((flipped & (1u << b)) == 0 || !Paired(el, mixBit ? kMixPair : kMatrixPair, channel))
                continue;
            // Both first bits are even, so flipping the lowest bit of b finds the partner: mix 2
            // is bit 6 and its partner bit 7.
            const uint32_t partnerBit = 1u << (b ^ 1);
            value = (value & (1u << b)) != 0 ? (value | partnerBit) : (value & ~partnerBit);
        }
        r->value = int32_t(value);
    }
    const uint32_t added = value & ~old;
    if (added == 0)
        return 1;
    uint32_t selector = 0, sends = 0;
    if (p == kSelectorMask) {
        selector = added;
    } else {
        // A kind means nothing without a destination, and the reverse, so a new bit brings in the
        // counterparts already selected. With mix 0 selected (0x10), adding the level kind (0x1)
        // gives sends 0x11.
        sends = added;
        if ((added & kSelMixKinds) != 0)
            sends |= value & kSelMixBits;
        if ((added & kSelMixBits) != 0)
            sends |= value & kSelMixKinds;
        if ((added & kSelMatrixKinds) != 0)
            sends |= value & kSelMatrixBits;
        if ((added & kSelMatrixBits) != 0)
            sends |= value & kSelMatrixKinds;
    }
    if ((selector & kLinkFader) != 0)
        CaptureFaderReferences(el, 0, mask);
    // The new mask is stored before the alignment, which is told just the added bits and not the
    // whole selection.
    Put(el, El(r), c, p, r->value, mask);
    AlignLinkGroups(el, selector, sends);
    return 1;
}

int ProcAttenuator(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t c = Ch(r);
    if (El(r) == kInputAttenuator) {
        Propagate(el, r, mask, kLinkEQ);
        return 1;
    }
    // Output attenuators of a pair may be ganged; the mono channel has no partner.
    if (El(r) == kStereoAttenuator && c == 2)
        return 1;
    // The gang switch is kept equal on both channels. With it set, a change of the attenuation
    // moves the partner relatively instead of copying the value.
    if (Par(r) == kAttGang)
        Put(el, El(r), c ^ 1, kAttGang, r->value, mask);
    else if (Par(r) == kAtt && Raw(el, El(r), c, kAttGang) != 0)
        FollowRelative(el, r, c ^ 1, 1, mask);
    return 1;
}

int ProcInputDCA(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t c = Ch(r), d = Par(r);
    Propagate(el, r, mask, kLinkAlways);
    // The changed channel is counted from the record and the others from the store. The
    // propagation above has already written the linked channels, so they are included. With two
    // others assigned, switching this one on gives 3.
    int32_t count = r->value != 0 ? 1 : 0;
    for (uint32_t i = 0; i < kInputChannels; ++i)
        if (i != c && Raw(el, kInputDCA, i, d) == 1)
            ++count;
    Put(el, kDCAAssignNum, d, kDCAAssignIn, count, mask);
    // Stored here because UpdateAllActiveOn is handed no value and must find the new assignment in
    // place.
    Put(el, El(r), c, d, r->value, mask);
    UpdateAllActiveOn(el, mask);
    return 1;
}

int ProcInputDynamics(CElement** el, ChangeRec* r, uint32_t mask)
{
    const bool first = El(r) == kInputDynamics1;
    const uint32_t kind = first ? kLinkDynamics1 : kLinkDynamics2;
    if (Par(r) != kDynaType) {
        PropagateInput(el, mask, r, kind);
        return 1;
    }
    const LinkStepRec step {StepDynamicsType, r->element, r->value};
    PropagateInput(el, mask, r, kind, nullptr, -1, &step);
    StepDynamicsType(el, r->element, r->value, Ch(r), mask);
    if (first && r->value > 1) {
        // A gate or ducker of dynamics 1 takes its key from its own channel: its key-in cue ends.
        const uint32_t c = Ch(r);
        // With group 0 the loop touches this channel alone, as ungrouped channels must not count
        // as linked to each other.
        const int32_t group = Raw(el, kGroupID_Input, c, kGroupID);
        for (uint32_t i = 0; i < kInputChannels; ++i)
            if (i == c || (group != 0 && Raw(el, kGroupID_Input, i, kGroupID) == group))
                Cascade(el, kSetupCueKeyIn, i, kCueOn, 0, mask | 0x22);
    }
    return 1;
}

int ProcInputEQ(CElement** el, ChangeRec* r, uint32_t mask)
{
    if (Par(r) != kEQFlat) {
        Propagate(el, r, mask, kLinkEQ);
        return 1;
    }
    // Each write goes through its own procedure, so that the linked channels are flattened too.
    const uint32_t c = Ch(r);
    for (uint32_t p : {kEQ1G, kEQ2G, kEQ3G, kEQ4G, kEQ1HPFOn, kEQ4LPFOn})
        Cascade(el, kInputEQ, c, p, 0, mask);
    Cascade(el, kInputHPF, c, kEQHPFOn, 0, mask);
    // Flat is a command and not a lasting setting, so it is marked momentary and answered with 0,
    // where the ordinary path gives 1.
    MarkMomentary(el, r);
    return 0;
}

int ProcInputFader(CElement** el, ChangeRec* r, uint32_t mask)
{
    // The reference element is the one CaptureFaderReferences fills, so a relative group can keep
    // the distances between its faders.
    PropagateInput(el, mask, r, kLinkFader, nullptr, int32_t(kRP_Input_Fader));
    Put(el, kBackupInputFader, Ch(r), kFader, r->value, mask);
    return 1;
}

int ProcInputHPF(CElement** el, ChangeRec* r, uint32_t mask)
{
    Propagate(el, r, mask, kLinkEQ);
    return 1;
}

int ProcInputLCR(CElement** el, ChangeRec* r, uint32_t mask)
{
    Propagate(el, r, mask, kLinkAlways);
    // Done after the propagation, so that the scan of the channels sees the linked ones in their
    // new state. Indicator 0 stands for the inputs; the mixes use 1.
    if (Par(r) == kLCROn)
        Put(el, kBackupIndicator, 0, kIndicator, LcrIndicator(el, r), mask);
    return 1;
}

int ProcInputMute(CElement** el, ChangeRec* r, uint32_t mask) { return OnOrMute(el, r, mask, kLinkAlways); }
int ProcInputOn(CElement** el, ChangeRec* r, uint32_t mask) { return OnOrMute(el, r, mask, kLinkOn); }

int ProcInputRouting(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t kind = El(r) == kInputInsert ? kLinkInsert : El(r) == kInputDirectOut ? kLinkDirectOut : kLinkAlways;
    Propagate(el, r, mask, kind);
    return 1;
}

int ProcInputPan(CElement** el, ChangeRec* r, uint32_t mask)
{
    Propagate(el, r, mask, kLinkAlways);
    if (Par(r) != kChannelPan)
        return 1;
    // Both kinds follow the channel pan with no pair left out. Other parameters of the element
    // have no effect on the sends.
    WritePanLinked(el, kMixPanLink, Ch(r), r->value, -1, mask);
    WritePanLinked(el, kMatrixPanLink, Ch(r), r->value, -1, mask);
    Put(el, kBackupInputPan, Ch(r), kChannelPan, r->value, mask);
    return 1;
}

int ProcInputStMonoLCR(CElement** el, ChangeRec* r, uint32_t mask)
{
    Propagate(el, r, mask, kLinkAlways);
    return 1;
}

int ProcInputToMatrixPan(CElement** el, ChangeRec* r, uint32_t mask)
{
    return SendPan(el, r, mask, kMatrixPanLink, kMixPanLink);
}
int ProcInputToMixPan(CElement** el, ChangeRec* r, uint32_t mask)
{
    return SendPan(el, r, mask, kMixPanLink, kMatrixPanLink);
}

int ProcInputToMatrix(CElement** el, ChangeRec* r, uint32_t mask) { return Send(el, r, mask, false); }
int ProcInputToMix(CElement** el, ChangeRec* r, uint32_t mask) { return Send(el, r, mask, true); }

int ProcFocusRecallIn(CElement** el, ChangeRec* r, uint32_t mask)
{
    // The rule needs the old and the new bits together, and is applied before the propagation so
    // that linked channels receive the adjusted value.
    r->value = ApplyFocusBitRule(Stored(el, r), r->value);
    Propagate(el, r, mask, kLinkAlways);
    return 1;
}
int ProcRecallSafeIn(CElement** el, ChangeRec* r, uint32_t mask) { return ProcFocusRecallIn(el, r, mask); }

} // namespace RelatedProcs
