// Related procedures of the channel pairs and of the mix, matrix, stereo and
// DCA channels: pairing, partner copies, fader backups and tracking offsets,
// effective-on copies, DCA assignment counts, mix minus and pan links.
#include "console/logic/mem_proc_common.h"
#include "platform/sdk/console_facts.h"

#include <initializer_list>

namespace RelatedProcs {

namespace {

// The elements of one channel kind.
struct OutputKind {
    // A 0 here means that no pair lookup may be made, so the shared fader code tests this field
    // before it calls Paired.
    uint32_t pair; // 0: none (DCA)
    uint32_t on; // 0: none
    uint32_t activeOn;
    uint32_t faderBackup;
    uint32_t cue;
    uint32_t tracking; // 0: none (inputs)
    uint32_t trackingFader;
};
const OutputKind kMixKind {kMixPair,
                           kMixOn,
                           kBackupActiveMixOn,
                           kBackupMixFader,
                           kSetupCueMix,
                           kSetupTrackingRecallMix,
                           kBackupTrackingMixFader};
const OutputKind kMatrixKind {kMatrixPair,
                              kMatrixOn,
                              kBackupActiveMatrixOn,
                              kBackupMatrixFader,
                              kSetupCueMatrix,
                              kSetupTrackingRecallMatrix,
                              kBackupTrackingMatrixFader};
const OutputKind kStereoKind {kStereoPair,
                              kStereoOn,
                              kBackupActiveStereoOn,
                              kBackupStereoFader,
                              kSetupCueStereo,
                              kSetupTrackingRecallStereo,
                              kBackupTrackingStereoFader};
// DCA channels have no pair and no on element, so this kind goes through the fader code and not
// through OnOrGroup.
const OutputKind kDCAKind {0, 0, 0, kBackupDCAFader, kSetupCueDCA, kSetupTrackingRecallDCA, kBackupTrackingDCAFader};

// What a pair copies to the partner channel when it is made.
const uint32_t kMixPairCopy[] = {kMixPostToStereo,
                                 kMixStMonoLCR,
                                 kMixLCR,
                                 kMixFadeTime,
                                 kMixInsert,
                                 kMixOn,
                                 kMixBalance,
                                 kMixFader,
                                 kMixAttenuator,
                                 kMixDynamics,
                                 kMixEQLink,
                                 kMixEQ,
                                 kMixToStereo,
                                 kMixToMono,
                                 kMixGroup,
                                 kMixDCA,
                                 kMuteSafeMix,
                                 kSetupCueMix,
                                 kSceneFocusRecallMix,
                                 kSetupRecallSafeMix,
                                 kUK_Mix_Processing,
                                 kUK_Mix_On_Fad,
                                 kUK_With_Mix_Send};
const uint32_t kMatrixPairCopy[] = {kMatrixFadeTime,
                                    kMatrixInsert,
                                    kMatrixOn,
                                    kMatrixBalance,
                                    kMatrixFader,
                                    kMatrixAttenuator,
                                    kMatrixDynamics,
                                    kMatrixEQLink,
                                    kMatrixEQ,
                                    kMatrixGroup,
                                    kMatrixDCA,
                                    kMuteSafeMatrix,
                                    kSetupCueMatrix,
                                    kSceneFocusRecallMatrix,
                                    kSetupRecallSafeMatrix,
                                    kUK_Matrix_Processing,
                                    kUK_Matrix_On_Fad,
                                    kUK_With_Matrix_Send};
// First bit of the kind's channels in kMixMatrixSelectorMask.
constexpr uint32_t kMixSelectorBit = 4;
// Both first bits are even, so the two channels of a pair sit on neighbouring bits that differ in
// the lowest bit of their number.
constexpr uint32_t kMatrixSelectorBit = 20;
// Fixed bus type: sends to such a bus stand at 0 dB and are switched by the bus.
constexpr int32_t kFixedBus = ConsoleFacts::kBusFixed;

uint32_t Ch(const ChangeRec* r) { return uint32_t(r->channel); }
uint32_t Par(const ChangeRec* r) { return uint32_t(r->parameter); }
uint32_t El(const ChangeRec* r) { return uint32_t(r->element); }

// Copies from the channel whose pair setting was changed to its partner, whichever of the two is
// the even one. The cue element is in both lists, so a caller that needs the old cue states must
// read them first.
void CopyPairSettings(CElement** el, bool mix, uint32_t c, uint32_t mask)
{
    const uint32_t partner = c ^ 1;
    auto copy = [&](uint32_t e) {
        CElement* x = E(el, e);
        if (x == nullptr)
            return;
        // The side chain and key-in choices stay separate for each channel of a pair. Dynamics()
        // keeps to the same rule for later changes.
        const bool dynamics = e == kMixDynamics || e == kMatrixDynamics;
        for (uint32_t p = 0; p < x->ParamCount(); ++p) {
            if (dynamics && (p == kLeftSideChain || p == kDynaKeyIn))
                continue;
            Put(el, e, partner, p, x->GetRawValue(c, p), mask);
        }
    };
    if (mix)
        for (uint32_t e : kMixPairCopy)
            copy(e);
    else
        for (uint32_t e : kMatrixPairCopy)
            copy(e);
    const uint32_t base = mix ? kMixSelectorBit : kMatrixSelectorBit;
    const uint32_t selector = uint32_t(Raw(el, kGroupSelectorMask, 0, kMixMatrixSelectorMask));
    const uint32_t own = 1u << (base + c), other = 1u << (base + partner);
    // The partner's selection bit takes the state of this channel's bit, set or cleared. When mix
    // 4 is paired with mix 5, bit 8 is copied to bit 9.
    const uint32_t updated = (selector & own) != 0 ? (selector | other) : (selector & ~other);
    Put(el, kGroupSelectorMask, 0, kMixMatrixSelectorMask, int32_t(updated), mask);
    // The on switches, mute groups, DCA assignments and mute safes were just copied, so the
    // effective-on copies are worked out again once all of them are in place.
    UpdateAllActiveOn(el, mask);
}

void ApplyFaderSideEffects(CElement** el, const ChangeRec* r, const OutputKind& k, uint32_t mask)
{
    const uint32_t c = Ch(r);
    // The backup takes the value from the record, because the fader element itself is not written
    // for this channel here.
    Put(el, k.faderBackup, c, kFader, r->value, mask);
    if (k.pair != 0 && Paired(el, k.pair, c)) {
        // The partner's fader is written directly, so its backup has to be brought up to date here
        // as well.
        Put(el, El(r), c ^ 1, Par(r), r->value, mask);
        Put(el, k.faderBackup, c ^ 1, kFader, r->value, mask);
    }
    // Raising a fader from minus infinity releases its cue.
    if (Raw(el, kSetupCue, 0, kFaderCueRelease) != 0 && r->value != 0 && Raw(el, k.cue, c, kCueOn) != 0) {
        // The cue procedure runs while the store still shows the cue as on, and the stored state
        // is cleared after it.
        RunProc(el, k.cue, c, kCueOn, 0, mask);
        Put(el, k.cue, c, kCueOn, 0, mask);
    }
}

// Keeps the distance between the fader and its tracked position as an offset limited to 15 dB
// either way. Nothing is changed while the offsets are locked or tracking is off for the channel.
void UpdateTrackingOffset(CElement** el, const ChangeRec* r, const OutputKind& k, uint32_t mask)
{
    const uint32_t c = Ch(r);
    if (Raw(el, kSetupTrackingRecallMaster, 0, kTrackingOffsetLock) != 0)
        return;
    if (Raw(el, k.tracking, c, kTrackingOn) == 0)
        return;
    const int16_t* level = FaderLevels();
    const int32_t tracked = Raw(el, k.trackingFader, c, kFader);
    int32_t offset; // tenths of a dB
    if (r->value != 0) {
        // Both positions index the level table, so a value outside it ends the update and leaves
        // the old offset.
        if (r->value < 0 || r->value >= kFaderPositions || tracked < 0 || tracked >= kFaderPositions)
            return;
        const int32_t d = int32_t(level[r->value]) - int32_t(level[tracked]);
        // The table is in hundredths of a dB and the offset in tenths. Levels of -500 and -1250
        // differ by 750, which gives 75, or 7.5 dB; a difference of 2000 is held at 150.
        offset = d > 1500 ? 150 : d < -1500 ? -150 : d / 10;
    } else {
        // Position 0 is minus infinity and has no useful difference. The offset goes to its lower
        // limit, or to 0 when the tracked fader is at the bottom too.
        offset = tracked != 0 ? -150 : 0;
    }
    Put(el, k.tracking, c, kTrackingOffset, offset, mask);
    if (k.pair != 0 && Paired(el, k.pair, c))
        Put(el, k.tracking, c ^ 1, kTrackingOffset, offset, mask);
}

int Fader(CElement** el, ChangeRec* r, uint32_t mask, const OutputKind& k)
{
    ApplyFaderSideEffects(el, r, k, mask);
    UpdateTrackingOffset(el, r, k, mask);
    return 1;
}

// Mirrors a dynamics change to the pair partner, except for the side chain and key-in choices. A
// change of type also resets the settings from attack to threshold on both channels.
int Dynamics(CElement** el, ChangeRec* r, uint32_t mask, uint32_t pair)
{
    const uint32_t c = Ch(r), p = Par(r), e = El(r);
    if (p == kLeftSideChain || p == kDynaKeyIn)
        return 1;
    if (p != kDynaType) {
        CopyToPairPartner(el, r, pair, mask);
        return 1;
    }
    const bool paired = Paired(el, pair, c);
    Put(el, e, c, p, r->value, mask);
    if (paired)
        Put(el, e, c ^ 1, p, r->value, mask);
    for (uint32_t q = kDynaAttack; q <= kDynaThreshold; ++q) {
        // Each channel is reset to its own default, so nothing is read from the other channel of
        // the pair.
        Put(el, e, c, q, Default(el, e, c, q), mask);
        if (paired)
            Put(el, e, c ^ 1, q, Default(el, e, c ^ 1, q), mask);
    }
    return 1;
}

int Equalizer(CElement** el, ChangeRec* r, uint32_t mask, uint32_t pair)
{
    if (Par(r) != kEQFlat) {
        CopyToPairPartner(el, r, pair, mask);
        return 1;
    }
    // Flat is a command: every band gain and both filters go to 0 on both channels of a pair.
    NotifyMutedScope announce(el, false);
    for (uint32_t p : {kEQ1HPFOn, kEQ4LPFOn, kEQ1G, kEQ2G, kEQ3G, kEQ4G}) {
        // The partner copy works from a record, and r names the flat command, so each band gets a
        // record of its own with value 0.
        ChangeRec band {r->element, r->channel, int32_t(p), 0};
        Put(el, El(r), Ch(r), p, 0, mask);
        CopyToPairPartner(el, &band, pair, mask);
    }
    // The command itself is not a lasting setting: it is marked momentary and answered with 0,
    // unlike the band changes above.
    MarkMomentary(el, r);
    return 0;
}

// El(r) may be the on switch or a mute group, while k.on and k.activeOn name the elements for the
// effective state. On each channel the value is stored before UpdateActiveOn, which is not given
// it.
int OnOrGroup(CElement** el, ChangeRec* r, uint32_t mask, const OutputKind& k)
{
    const uint32_t c = Ch(r);
    if (Paired(el, k.pair, c)) {
        Put(el, El(r), c ^ 1, Par(r), r->value, mask);
        UpdateActiveOn(el, k.on, k.activeOn, c ^ 1, mask);
    }
    Put(el, El(r), c, Par(r), r->value, mask);
    UpdateActiveOn(el, k.on, k.activeOn, c, mask);
    return 1;
}

// The count covers mixes, matrices and stereo channels together. The partner is written first so
// that the loop finds it: assigning a pair to an unused DCA counts 1 for the partner and 1 from
// the record, giving 2.
int DCAAssign(CElement** el, ChangeRec* r, uint32_t mask, uint32_t pair)
{
    const uint32_t c = Ch(r), d = Par(r);
    if (Paired(el, pair, c))
        Put(el, El(r), c ^ 1, d, r->value, mask);
    int32_t count = r->value != 0 ? 1 : 0;
    for (uint32_t e : {kMixDCA, kMatrixDCA, kStereoDCA})
        for (uint32_t i = 0; i < Inst(el, e); ++i)
            if (!(e == El(r) && i == c) && Raw(el, e, i, d) == 1)
                ++count;
    Put(el, kDCAAssignNum, d, kDCAAssignOut, count, mask);
    // The store must hold the new assignment before the effective-on copies are worked out.
    Put(el, El(r), c, d, r->value, mask);
    UpdateAllActiveOn(el, mask);
    return 1;
}

// A send of a mix or stereo channel to a matrix.
int SendToMatrix(CElement** el, ChangeRec* r, uint32_t mask, uint32_t sourcePair)
{
    const uint32_t c = Ch(r), p = Par(r), e = El(r);
    if (p < SendOn(0))
        return 1;
    // Three parameters belong to each matrix, so the division gives the matrix number for any of
    // them.
    const uint32_t d = (p - SendOn(0)) / 3;
    const bool sourcePaired = Paired(el, sourcePair, c);
    // With a paired matrix the value goes to both matrices, and with a paired source to both
    // sources as well. For mix 0 to matrix 2, both paired, the writes are mix 0 to matrix 3 and
    // mix 1 to matrices 2 and 3.
    if (Paired(el, kMatrixPair, d)) {
        const uint32_t q = PartnerSend(p, d);
        Put(el, e, c, q, r->value, mask);
        if (sourcePaired) {
            Put(el, e, c ^ 1, p, r->value, mask);
            Put(el, e, c ^ 1, q, r->value, mask);
        }
    } else if (sourcePaired && Max(el, e, c, p) == 1) {
        // To an unpaired matrix the two sources share just the parameters with a maximum of 1, the
        // switches. Their levels stay independent.
        Put(el, e, c ^ 1, p, r->value, mask);
    }
    return 1;
}

// The cue states of a pair agree once it is made: the odd channel follows the even one.
void AlignPairCue(CElement** el, const ChangeRec* r, uint32_t cue, int32_t evenCue, int32_t oddCue, uint32_t mask)
{
    // The states come from the caller, read before the settings were copied. If they already
    // agreed, there is nothing to run.
    if (evenCue == oddCue)
        return;
    const uint32_t even = Ch(r) & ~1u, odd = Ch(r) | 1u;
    // The pair setting is stored on both channels before the cue procedure runs, so that it finds
    // the pair complete. ProcPair writes the partner's setting only after this.
    Put(el, El(r), even, Par(r), r->value, mask);
    Put(el, El(r), odd, Par(r), r->value, mask);
    RunProc(el, cue, odd, kCueOn, oddCue, mask);
}

// Making a pair gives the odd attenuator the even one's value, so that ganged moves start level.
// Breaking it clears the gang on both and leaves the attenuations alone.
void GangAttenuators(CElement** el, uint32_t att, uint32_t even, bool pairing, uint32_t mask)
{
    if (pairing)
        Put(el, att, even | 1, kAtt, Raw(el, att, even, kAtt), mask);
    Put(el, att, even, kAttGang, pairing ? 1 : 0, mask);
    Put(el, att, even | 1, kAttGang, pairing ? 1 : 0, mask);
}

void MixPairChange(CElement** el, const ChangeRec* r, uint32_t mask)
{
    const uint32_t c = Ch(r), even = c & ~1u, odd = c | 1u;
    if (r->value != 0) {
        // Read now, because CopyPairSettings overwrites the partner's cue state.
        const int32_t evenCue = Raw(el, kSetupCueMix, even, kCueOn), oddCue = Raw(el, kSetupCueMix, odd, kCueOn);
        CopyPairSettings(el, true, c, mask);
        // The pair becomes a left and right signal: the even mix goes to the lowest stereo pan and
        // the odd one to the highest. This must follow the copy of the settings, which makes both
        // pans equal.
        Put(el, kMixToStereo, even, kMixToStereoPan, Min(el, kMixToStereo, even, kMixToStereoPan), mask);
        Put(el, kMixToStereo, odd, kMixToStereoPan, Max(el, kMixToStereo, odd, kMixToStereoPan), mask);
        // The input sends run from the even mix to the odd one, even when the pair was made from
        // the odd channel. CopyPairSettings, in contrast, starts from the changed channel.
        for (uint32_t i = 0; i < kInputChannels; ++i)
            for (uint32_t k = 0; k < 3; ++k)
                Put(el, kInputToMix, i, SendOn(odd) + k, Raw(el, kInputToMix, i, SendOn(even) + k), mask);
        AlignPairCue(el, r, kSetupCueMix, evenCue, oddCue, mask);
        GangAttenuators(el, kMixAttenuator, even, true, mask);
        for (uint32_t m = 0; m < kMatrixChannels; m += 2) {
            const bool matrixPaired = Paired(el, kMatrixPair, m);
            for (uint32_t d : {m, m + 1}) {
                Put(el, kMixToMatrix, odd, SendOn(d), Raw(el, kMixToMatrix, even, SendOn(d)), mask);
                Put(el, kMixToMatrix, odd, SendPos(d), Raw(el, kMixToMatrix, even, SendPos(d)), mask);
                // Levels and pans are shared just for paired matrices, while the two switches are
                // copied for all. SendToMatrix follows the same rule for later changes.
                if (matrixPaired)
                    Put(el, kMixToMatrix, odd, SendLevel(d), Raw(el, kMixToMatrix, even, SendLevel(d)), mask);
            }
            if (matrixPaired)
                Put(el, kMixToMatrixPan, odd, m / 2, Raw(el, kMixToMatrixPan, even, m / 2), mask);
        }
        Put(el, kSetupGlobalPasteChSelOut, c ^ 1, kGlobalPasteChOn,
            Raw(el, kSetupGlobalPasteChSelOut, c, kGlobalPasteChOn), mask);
    } else {
        // Breaking the pair puts the pans and balances that had a meaning for the pair back to 0.
        // The input send pans are indexed by pair, so mixes 4 and 5 both use index 2.
        for (uint32_t i = 0; i < kInputChannels; ++i)
            Put(el, kInputToMixPan, i, c / 2, 0, mask);
        Put(el, kMixToStereo, even, kMixToStereoPan, 0, mask);
        Put(el, kMixToStereo, odd, kMixToStereoPan, 0, mask);
        GangAttenuators(el, kMixAttenuator, even, false, mask);
        Put(el, kMixBalance, c, kBalance, 0, mask);
        Put(el, kMixBalance, c ^ 1, kBalance, 0, mask);
    }
    // The pan link is cleared when a pair is made as well as when it is broken, so a new pair
    // starts with its send pans independent of the channel pans.
    Put(el, kMixFromInPanLink, c, kVariPanLink, 0, mask);
    Put(el, kMixFromInPanLink, c ^ 1, kVariPanLink, 0, mask);
}

void MatrixPairChange(CElement** el, const ChangeRec* r, uint32_t mask)
{
    const uint32_t c = Ch(r), even = c & ~1u, odd = c | 1u;
    if (r->value != 0) {
        // Both states are needed after CopyPairSettings has made them equal, so they are read
        // before it.
        const int32_t evenCue = Raw(el, kSetupCueMatrix, even, kCueOn), oddCue = Raw(el, kSetupCueMatrix, odd, kCueOn);
        CopyPairSettings(el, false, c, mask);
        // Each row holds a send element and the pair element of its sources. The 0 for the inputs
        // means that they are not checked for pairs here.
        const uint32_t sources[][2] = {{kInputToMatrix, 0}, {kMixToMatrix, kMixPair}, {kStereoToMatrix, kStereoPair}};
        for (const auto& s : sources)
            for (uint32_t i = 0; i < Inst(el, s[0]); ++i) {
                // The loop goes upwards, so the even source has already had its own odd send
                // filled in when its partner copies from it.
                if ((i & 1) != 0 && s[1] != 0 && Paired(el, s[1], i)) {
                    // An odd channel of a paired source takes all six sends from its even partner.
                    for (uint32_t d : {even, odd})
                        for (uint32_t k = 0; k < 3; ++k)
                            Put(el, s[0], i, SendOn(d) + k, Raw(el, s[0], i ^ 1, SendOn(d) + k), mask);
                } else {
                    for (uint32_t k = 0; k < 3; ++k)
                        Put(el, s[0], i, SendOn(odd) + k, Raw(el, s[0], i, SendOn(even) + k), mask);
                }
            }
        AlignPairCue(el, r, kSetupCueMatrix, evenCue, oddCue, mask);
        GangAttenuators(el, kMatrixAttenuator, even, true, mask);
        // Mixes and matrices share this element, with the matrices after the mixes, hence the
        // offset by kMixChannels.
        Put(el, kSetupGlobalPasteChSelOut, kMixChannels + (c ^ 1), kGlobalPasteChOn,
            Raw(el, kSetupGlobalPasteChSelOut, kMixChannels + c, kGlobalPasteChOn), mask);
    } else {
        // The sources of all three kinds lose their pan for this pair, which has no meaning for
        // two single matrices.
        for (uint32_t pan : {kInputToMatrixPan, kMixToMatrixPan, kStereoToMatrixPan})
            for (uint32_t i = 0; i < Inst(el, pan); ++i)
                Put(el, pan, i, c / 2, 0, mask);
        GangAttenuators(el, kMatrixAttenuator, even, false, mask);
        Put(el, kMatrixBalance, c, kBalance, 0, mask);
        Put(el, kMatrixBalance, c ^ 1, kBalance, 0, mask);
    }
    Put(el, kMatrixFromInPanLink, c, kVariPanLink, 0, mask);
    Put(el, kMatrixFromInPanLink, c ^ 1, kVariPanLink, 0, mask);
}

} // namespace

int ProcSolo(CElement** el, ChangeRec* r, uint32_t mask)
{
    // Stored first, because the update of the effective-on copies is not handed the value. All
    // channels are updated, since a solo or mute master change can reach beyond one channel.
    Put(el, El(r), Ch(r), Par(r), r->value, mask);
    UpdateAllActiveOn(el, mask);
    return 1;
}
int ProcMuteMaster(CElement** el, ChangeRec* r, uint32_t mask) { return ProcSolo(el, r, mask); }

int ProcBalance(CElement** el, ChangeRec* r, uint32_t mask)
{
    // The factor is -1, where ganged attenuators use 1: the partner's balance moves the opposite
    // way.
    FollowRelative(el, r, Ch(r) ^ 1, -1, mask);
    return 1;
}

// Gives both buses the same type and resets the sends of every input to both when the fixed type
// is chosen or left. A change between two other types leaves the sends as they are.
int ProcBusType(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t c = Ch(r);
    const int32_t old = Stored(el, r);
    Put(el, El(r), c ^ 1, Par(r), r->value, mask);
    const uint32_t send = El(r) == kMixBusType ? kInputToMix : kInputToMatrix;
    int32_t on, level;
    if (r->value == kFixedBus) {
        // On a fixed bus the sends begin switched off at unity level. On leaving it they are
        // switched on with the level at the bottom, so no input is suddenly heard at full level.
        on = 0;
        level = kFaderUnity;
    } else if (old == kFixedBus) {
        on = 1;
        level = 0;
    } else {
        return 1;
    }
    for (uint32_t i = 0; i < kInputChannels; ++i)
        for (uint32_t d : {c, c ^ 1}) {
            Put(el, send, i, SendOn(d), on, mask);
            Put(el, send, i, SendPos(d), 0, mask);
            Put(el, send, i, SendLevel(d), level, mask);
        }
    return 1;
}

int ProcDCAFader(CElement** el, ChangeRec* r, uint32_t mask) { return Fader(el, r, mask, kDCAKind); }
int ProcMatrixFader(CElement** el, ChangeRec* r, uint32_t mask) { return Fader(el, r, mask, kMatrixKind); }
int ProcMixFader(CElement** el, ChangeRec* r, uint32_t mask) { return Fader(el, r, mask, kMixKind); }
int ProcStereoFader(CElement** el, ChangeRec* r, uint32_t mask) { return Fader(el, r, mask, kStereoKind); }

int ProcMatrixDynamics(CElement** el, ChangeRec* r, uint32_t mask) { return Dynamics(el, r, mask, kMatrixPair); }
int ProcMixDynamics(CElement** el, ChangeRec* r, uint32_t mask) { return Dynamics(el, r, mask, kMixPair); }
int ProcStereoDynamics(CElement** el, ChangeRec* r, uint32_t mask) { return Dynamics(el, r, mask, kStereoPair); }

int ProcMatrixEQ(CElement** el, ChangeRec* r, uint32_t mask) { return Equalizer(el, r, mask, kMatrixPair); }
int ProcMixEQ(CElement** el, ChangeRec* r, uint32_t mask) { return Equalizer(el, r, mask, kMixPair); }
int ProcStereoEQ(CElement** el, ChangeRec* r, uint32_t mask) { return Equalizer(el, r, mask, kStereoPair); }

int ProcMatrixGroup(CElement** el, ChangeRec* r, uint32_t mask) { return OnOrGroup(el, r, mask, kMatrixKind); }
int ProcMatrixOn(CElement** el, ChangeRec* r, uint32_t mask) { return OnOrGroup(el, r, mask, kMatrixKind); }
int ProcMixGroup(CElement** el, ChangeRec* r, uint32_t mask) { return OnOrGroup(el, r, mask, kMixKind); }
int ProcMixOn(CElement** el, ChangeRec* r, uint32_t mask) { return OnOrGroup(el, r, mask, kMixKind); }
int ProcStereoGroup(CElement** el, ChangeRec* r, uint32_t mask) { return OnOrGroup(el, r, mask, kStereoKind); }
int ProcStereoOn(CElement** el, ChangeRec* r, uint32_t mask) { return OnOrGroup(el, r, mask, kStereoKind); }

int ProcMatrixPartnerCopy(CElement** el, ChangeRec* r, uint32_t mask)
{
    CopyToPairPartner(el, r, kMatrixPair, mask);
    return 1;
}
int ProcMixPartnerCopy(CElement** el, ChangeRec* r, uint32_t mask)
{
    CopyToPairPartner(el, r, kMixPair, mask);
    return 1;
}
int ProcStereoPartnerCopy(CElement** el, ChangeRec* r, uint32_t mask)
{
    CopyToPairPartner(el, r, kStereoPair, mask);
    return 1;
}

int ProcMatrixDCA(CElement** el, ChangeRec* r, uint32_t mask) { return DCAAssign(el, r, mask, kMatrixPair); }
int ProcMixDCA(CElement** el, ChangeRec* r, uint32_t mask) { return DCAAssign(el, r, mask, kMixPair); }
int ProcStereoDCA(CElement** el, ChangeRec* r, uint32_t mask) { return DCAAssign(el, r, mask, kStereoPair); }

int ProcMixLCR(CElement** el, ChangeRec* r, uint32_t mask)
{
    CopyToPairPartner(el, r, kMixPair, mask);
    if (Par(r) != kLCROn)
        return 1;
    // The changed mix is judged by the record and the others by the store. The partner was written
    // above, so switching off the only lit pair clears the indicator; without that order the
    // partner would still count.
    bool lit = r->value != 0;
    for (uint32_t m = 0; m < kMixChannels && !lit; ++m)
        if (m != Ch(r) && Raw(el, kMixLCR, m, kLCROn) != 0)
            lit = true;
    Put(el, kBackupIndicator, 1, kIndicator, lit ? 1 : 0, mask);
    return 1;
}

// Sends every input to the chosen mix at unity except one input, or its pair, which is kept out.
// The mix and the input are read from the backup element, and the record merely starts the action.
int ProcMixMinus(CElement** el, ChangeRec* r, uint32_t mask)
{
    if (Par(r) != kDoMixMinus || r->value != 1)
        return 1;
    const uint32_t m = uint32_t(Raw(el, kBackupMixMinus, 0, kMixChannel));
    const uint32_t in = uint32_t(Raw(el, kBackupMixMinus, 0, kInputChannel));
    // A negative stored channel becomes a very large number in the unsigned conversion, so this
    // test turns it away too.
    if (m >= kMixChannels)
        return 1;
    const bool mixPaired = Paired(el, kMixPair, m);
    Put(el, kMixPostToStereo, m, kPostToStereo, 1, mask);
    if (mixPaired)
        Put(el, kMixPostToStereo, m ^ 1, kPostToStereo, 1, mask);
    {
        // The block sets the life of this object: it ends before the command is marked momentary
        // below.
        NotifyMutedScope quiet(el, true);
        const bool inputPaired = Paired(el, kInputPair, in);
        for (uint32_t i = 0; i < kInputChannels; ++i) {
            const bool excluded = i == in || (inputPaired && i == (in ^ 1));
            for (uint32_t d : {m, m ^ 1}) {
                // Without a pair just the chosen mix is written, and its neighbour keeps its
                // sends.
                if (d != m && !mixPaired)
                    continue;
                int32_t level = kFaderUnity, on = 1;
                if (excluded) {
                    // On a fixed bus the level has to stay at unity, so the input is kept out by
                    // its switch. On other buses the switch stays on and the level goes to 0.
                    const bool fixed = Raw(el, kMixBusType, d, kBusType) == kFixedBus;
                    level = fixed ? kFaderUnity : 0;
                    on = fixed ? 0 : 1;
                }
                Put(el, kInputToMix, i, SendLevel(d), level, mask);
                Put(el, kInputToMix, i, SendOn(d), on, mask);
            }
            if (mixPaired) {
                // An input whose send follows its pan keeps the send pan. In pan mode 3 the
                // setting of the neighbouring input counts as well.
                const bool follows =
                    Raw(el, kInputToMix, i, kFollowPan) != 0 ||
                    (Raw(el, kInputPan, i, kPanMode) == 3 && Raw(el, kInputToMix, i ^ 1, kFollowPan) != 0);
                if (!follows)
                    Put(el, kInputToMixPan, i, m / 2, 0, mask);
            }
        }
    }
    MarkMomentary(el, r);
    // The command is finished, so the record is put back to 0 and the answer is 0.
    r->value = 0;
    return 0;
}

int ProcMixToMatrixPan(CElement** el, ChangeRec* r, uint32_t mask)
{
    // The parameter is the number of a matrix pair, so twice that number is its even matrix. A
    // common pan needs a pair on both sides.
    if (Paired(el, kMixPair, Ch(r)) && Paired(el, kMatrixPair, 2 * Par(r)))
        Put(el, El(r), Ch(r) ^ 1, Par(r), r->value, mask);
    return 1;
}
int ProcStereoToMatrixPan(CElement** el, ChangeRec* r, uint32_t mask)
{
    // Stereo channels 0 and 1 share the pan without a pair lookup. Channel 2 is the mono channel
    // and has no partner.
    if (Ch(r) <= 1 && Paired(el, kMatrixPair, 2 * Par(r)))
        Put(el, El(r), Ch(r) ^ 1, Par(r), r->value, mask);
    return 1;
}

int ProcMixToMatrix(CElement** el, ChangeRec* r, uint32_t mask) { return SendToMatrix(el, r, mask, kMixPair); }
int ProcStereoToMatrix(CElement** el, ChangeRec* r, uint32_t mask) { return SendToMatrix(el, r, mask, kStereoPair); }

// Keeps the link setting equal on both channels. Switching it on brings the input send pans of
// this pair to the channel pans at once; switching it off leaves them where they are.
int ProcFromInPanLink(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t c = Ch(r);
    Put(el, El(r), c ^ 1, Par(r), r->value, mask);
    if (r->value != 0) {
        const uint32_t pan = El(r) == kMixFromInPanLink ? kInputToMixPan : kInputToMatrixPan;
        for (uint32_t i = 0; i < kInputChannels; ++i)
            Put(el, pan, i, c / 2, Raw(el, kInputPan, i, kChannelPan), mask);
    }
    return 1;
}

// Does the extra work for mix and matrix pairs, then mirrors the setting to the partner. Other
// pair elements get the mirroring alone. Both channels hold the same setting afterwards, so Paired
// can be asked about either one.
int ProcPair(CElement** el, ChangeRec* r, uint32_t mask)
{
    if (El(r) == kMixPair && Par(r) == kPair)
        MixPairChange(el, r, mask);
    else if (El(r) == kMatrixPair)
        MatrixPairChange(el, r, mask);
    Put(el, El(r), Ch(r) ^ 1, Par(r), r->value, mask);
    return 1;
}

} // namespace RelatedProcs
