// Related procedures of the patching, the head amps (the console's own and
// those of the remote converters), the racks with their graphic and parametric
// equalizers, and the effects.
#include "console/logic/mem_proc_common.h"

#include <initializer_list>

#include "console/model/mem_assert.h"
#include "console/model/mem_col_base.h"
#include "console/model/mem_library_storage.h"
#include "console/model/mem_model_utils.h"

namespace RelatedProcs {

namespace {

uint32_t Ch(const ChangeRec* r) { return uint32_t(r->channel); }
uint32_t Par(const ChangeRec* r) { return uint32_t(r->parameter); }
uint32_t El(const ChangeRec* r) { return uint32_t(r->element); }

// Input patch sources.
constexpr int32_t kFirstTallowSource = 57; // remote converter inputs: 8 per port from port 1
constexpr int32_t kFirstRackOutput = 105; // rack r: outputs 105 + 2r and 106 + 2r
constexpr int32_t kLastRackOutput = 120;
constexpr uint32_t kTallowInputs = 8;
// The model's collections that the rack and converter procedures watch.
constexpr uint32_t kGEQCollection = 16;
// Rack mount types.
enum : int32_t { kRackEmpty = 0, kRackGEQ = 1, kRackFlexGEQ = 2, kRackEffect = 3, kRackPEQ = 4 };
constexpr uint32_t kFirstEffectRack = 4;
constexpr uint32_t kGEQBands = 31;
constexpr uint32_t kFirstGainL = kGEQGainL1, kLastGainL = kGEQGainL1 + kGEQBands - 1;
constexpr uint32_t kFirstGainR = kGEQGainR1, kLastGainR = kGEQGainR1 + kGEQBands - 1;
constexpr int32_t kFlexGEQBands = 15;
// The head-amp gain steps of a converter of type 2 (6 dB).
constexpr int32_t kCoarseGainStep = 6;

// An insert patch element with the first insert-send source of its channels and its insert.
struct InsertKind {
    uint32_t patch;
    int32_t firstSend;
    int32_t sends; // channels with an insert send
    uint32_t insert;
};
const InsertKind kInsertKinds[] = {{kPatchInInsertInput, 79, 48, kInputInsert},
                                   {kPatchInInsertMix, 127, 16, kMixInsert},
                                   {kPatchInInsertMatrix, 143, 8, kMatrixInsert},
                                   {kPatchInInsertStereo, 151, 3, kStereoInsert}};

const InsertKind* InsertKindOf(uint32_t patchElement)
{
    for (const InsertKind& k : kInsertKinds)
        if (k.patch == patchElement)
            return &k;
    return nullptr;
}
// The insert kind and channel whose insert send a rack input source names.
const InsertKind* InsertSendOf(CElement** el, int32_t source, uint32_t* channel)
{
    for (const InsertKind& k : kInsertKinds) {
        if (source >= k.firstSend && source < k.firstSend + k.sends) {
            *channel = uint32_t(source - k.firstSend);
            return &k;
        }
    }
    return nullptr;
}

bool IsRackOutput(int32_t source) { return source >= kFirstRackOutput && source <= kLastRackOutput; }
uint32_t RackOfOutput(int32_t source) { return uint32_t(source - kFirstRackOutput) / 2; }
// Output 1 (odd source) feeds back into rack input 1, output 2 into input 2.
uint32_t RackInputOfOutput(int32_t source) { return (source & 1) != 0 ? kRackIn1 : kRackIn2; }
bool HoldsGEQ(CElement** el, uint32_t rack)
{
    const int32_t m = Raw(el, kRackMount, rack, kRackMountType);
    return m == kRackGEQ || m == kRackFlexGEQ;
}

bool LibraryRecalling(CElement** el, uint32_t library, int32_t entry)
{
    CLibraryStorage* lib = Lib(el, library);
    uint16_t recalled = 0;
    if (lib == nullptr || lib->QueryState(&recalled) != 1)
        return false;
    return entry < 0 || recalled == uint16_t(entry);
}

// Every channel patched from the rack output is unpatched; an insert loses its insert.
void UnpatchRackOutput(CElement** el, int32_t source, uint32_t mask)
{
    for (uint32_t i = 0; i < Inst(el, kPatchInInput); ++i)
        if (Raw(el, kPatchInInput, i, kPatchIn) == source)
            Put(el, kPatchInInput, i, kPatchIn, 0, mask);
    for (const InsertKind& k : kInsertKinds)
        for (uint32_t i = 0; i < Inst(el, k.patch); ++i)
            if (Raw(el, k.patch, i, kPatchIn) == source) {
                Put(el, k.patch, i, kPatchIn, 0, mask);
                Put(el, k.insert, i, kInsertOn, 0, mask);
            }
}

// The value of a head amp into the head-amp copy of every input patched from it.
void MirrorHeadAmpToInputs(CElement** el, uint32_t element, uint32_t channel, uint32_t input, int32_t value, bool gain,
                           uint32_t mask)
{
    int32_t source;
    if (element == kTallow) {
        const int32_t port = Raw(el, kSetupTallow, channel, kTallowPort);
        if (port == 0)
            return;
        source = kFirstTallowSource - int32_t(kTallowInputs) + int32_t(kTallowInputs) * port + int32_t(input);
    } else {
        source = int32_t(channel) + 1;
    }
    CElement* patch = E(el, kPatchInInput);
    MEM_ASSERT(kParamU8 == patch->GetIndParamKind(kPatchIn));
    for (uint32_t i = 0; i < patch->Instances(); ++i)
        if (patch->GetRawValue(i, kPatchIn) == source)
            Put(el, kBackupInputHA, i, gain ? kHAGain : kHAPhantom, value, mask);
}

// Type 2 converters set their gains in 6 dB steps: every gain moves to the nearest step.
void RoundTallowGains(CElement** el, uint32_t unit, uint32_t mask)
{
    for (uint32_t k = 0; k < kTallowInputs; ++k) {
        const uint32_t p = kTallowGain1 + k;
        const int32_t g = Raw(el, kTallow, unit, p);
        const int32_t rest = g % kCoarseGainStep;
        if (rest == 0)
            continue;
        int32_t rounded = rest >= 3 ? g - rest + kCoarseGainStep : g - rest;
        const int32_t hi = Max(el, kTallow, unit, p), lo = Min(el, kTallow, unit, p);
        if (rounded > hi)
            rounded -= kCoarseGainStep;
        if (rounded < lo)
            rounded += kCoarseGainStep;
        Put(el, kTallow, unit, p, rounded, mask);
        MirrorHeadAmpToInputs(el, kTallow, unit, k, rounded, true, mask);
    }
}

void LinkedGEQCopy(CElement** el, uint32_t rack, uint32_t p, int32_t v, uint32_t mask)
{
    const int32_t link = Raw(el, kGEQ, rack, kGEQLink);
    if (link == 0)
        return;
    for (uint32_t x = 0; x < Inst(el, kGEQ); ++x)
        if (x != rack && Raw(el, kGEQ, x, kGEQLink) == link)
            Put(el, kGEQ, x, p, v, mask);
}

void FlattenGEQSide(CElement** el, uint32_t rack, uint32_t first, uint32_t last, uint32_t bands, uint32_t mask)
{
    NotifyMutedScope announce(el, false);
    for (uint32_t p = first; p <= last; ++p) {
        Put(el, kGEQ, rack, p, 0, mask);
        LinkedGEQCopy(el, rack, p, 0, mask);
    }
    Put(el, kGEQ, rack, bands, kFlexGEQBands, mask);
}

// Copies one side of a rack's equalizer to the other, with its first fader assignment.
void CopyGEQSide(CElement** el, uint32_t rack, bool leftToRight, uint32_t mask)
{
    const uint32_t from = leftToRight ? kFirstGainL : kFirstGainR, to = leftToRight ? kFirstGainR : kFirstGainL;
    for (uint32_t b = 0; b < kGEQBands; ++b)
        Put(el, kGEQ, rack, to + b, Raw(el, kGEQ, rack, from + b), mask);
    const uint32_t bandsFrom = leftToRight ? kAvailableBandsL : kAvailableBandsR;
    const uint32_t onFrom = leftToRight ? kGEQOnL : kGEQOnR;
    Put(el, kGEQ, rack, leftToRight ? kAvailableBandsR : kAvailableBandsL, Raw(el, kGEQ, rack, bandsFrom), mask);
    Put(el, kGEQ, rack, leftToRight ? kGEQOnR : kGEQOnL, Raw(el, kGEQ, rack, onFrom), mask);
    const uint32_t a = 2 * rack, b = 2 * rack + 1;
    if (leftToRight)
        Put(el, kBackupKeySelectGEQ, b, kKeySelectGEQFaderAssign,
            Raw(el, kBackupKeySelectGEQ, a, kKeySelectGEQFaderAssign), mask | 2);
    else
        Put(el, kBackupKeySelectGEQ, a, kKeySelectGEQFaderAssign,
            Raw(el, kBackupKeySelectGEQ, b, kKeySelectGEQFaderAssign), mask | 2);
}

int GEQGain(CElement** el, ChangeRec* r, uint32_t mask, bool lrLinked)
{
    const uint32_t rack = Ch(r), p = Par(r);
    LinkedGEQCopy(el, rack, p, r->value, mask);
    if (Raw(el, kRackMount, rack, kRackMountType) != kRackFlexGEQ)
        return 1;
    const bool left = p <= kLastGainL;
    const uint32_t other = left ? p + kGEQBands : p - kGEQBands;
    if (lrLinked)
        Put(el, kGEQ, rack, other, r->value, mask);
    const int32_t old = Stored(el, r);
    const uint32_t bands = left ? kAvailableBandsL : kAvailableBandsR;
    int32_t free = Raw(el, kGEQ, rack, bands);
    // A flexible equalizer has a limited number of bands to lift or cut.
    if (old == 0 && r->value != 0)
        --free;
    if (old != 0 && r->value == 0)
        ++free;
    Put(el, kGEQ, rack, bands, free, mask);
    if (lrLinked)
        Put(el, kGEQ, rack, left ? kAvailableBandsR : kAvailableBandsL, free, mask);
    return 1;
}

} // namespace

int ProcTallow(CElement** el, ChangeRec* r, uint32_t mask)
{
    if (LibraryRecalling(el, kLibraryHeadAmp, -1))
        return 1;
    const uint32_t c = Ch(r), p = Par(r);
    if (p == kTallowType) {
        if (r->value == 2) {
            Put(el, kTallow, c, kTallowType, r->value, mask);
            RoundTallowGains(el, c, mask);
        }
        return 1;
    }
    if (p >= kTallowGain1 && p < kTallowGain1 + kTallowInputs) {
        const uint32_t k = p - kTallowGain1;
        if (Raw(el, kTallow, c, kTallowGainGang12 + k / 2) != 0) {
            // Ganged gains move together by the change the partner can follow.
            const uint32_t q = kTallowGain1 + (k ^ 1);
            const int32_t old = Stored(el, r);
            const int32_t other = Raw(el, kTallow, c, q);
            const int32_t lo = Min(el, kTallow, c, q), hi = Max(el, kTallow, c, q);
            int32_t delta = r->value - old;
            if (other + delta < lo)
                delta = lo - other;
            if (other + delta > hi)
                delta = hi - other;
            r->value = old + delta;
            Put(el, kTallow, c, q, other + delta, mask);
            MirrorHeadAmpToInputs(el, kTallow, c, k ^ 1, other + delta, true, mask);
        }
        MirrorHeadAmpToInputs(el, kTallow, c, k, r->value, true, mask);
        return 1;
    }
    if (p >= kTallowPhantom1 && p < kTallowPhantom1 + kTallowInputs)
        MirrorHeadAmpToInputs(el, kTallow, c, p - kTallowPhantom1, r->value, false, mask);
    return 1;
}

int ProcTallowSetup(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t c = Ch(r);
    if (Par(r) == kTallowPort) {
        // A port serves one converter: another converter on it gives it up.
        for (uint32_t u = 0; u < Inst(el, kTallowSetup); ++u)
            if (u != c && Raw(el, kTallowSetup, u, kTallowPort) == r->value)
                Put(el, kTallowSetup, u, kTallowPort, 0, mask);
    } else if (Par(r) == kIdentify) {
        Put(el, kTallowSetup, c ^ 1, kIdentify, r->value, mask);
    }
    return 1;
}

int ProcSetupTallow(CElement** el, ChangeRec* r, uint32_t mask)
{
    Put(el, kTallowSetup, Ch(r), Par(r), r->value, mask);
    Put(el, kSetupTallow, Ch(r), Par(r), r->value, mask);
    CopyHeadAmpToInputs(el, mask);
    return 1;
}

int ProcSetupTallowType(CElement** el, ChangeRec* r, uint32_t mask)
{
    Put(el, kTallow, Ch(r), kTallowType, r->value, mask);
    if (r->value == 2)
        RoundTallowGains(el, Ch(r), mask);
    return 1;
}

int ProcInputHA(CElement** el, ChangeRec* r, uint32_t mask)
{
    const int32_t source = r->channel + 1;
    for (uint32_t i = 0; i < Inst(el, kPatchInInput); ++i)
        if (Raw(el, kPatchInInput, i, kPatchIn) == source)
            Put(el, kBackupInputHA, i, Par(r), r->value, mask);
    return 1;
}

int ProcPatchInInput(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t c = Ch(r);
    ElementAddressRec a[4]; // gain, phantom, HPF on, HPF frequency
    if (GetHeadAmpParamAddresses(el, uint32_t(r->value), a)) {
        auto value = [&](const ElementAddressRec& x) { return Raw(el, x.element, x.channel, uint32_t(x.parameter)); };
        Put(el, kBackupInputHA, c, kHAPhantom, value(a[1]), mask);
        Put(el, kBackupInputHA, c, kHAGain, value(a[0]), mask);
        Put(el, kBackupInputHA, c, kESHPF, value(a[2]), mask);
        Put(el, kBackupInputHA, c, kESHPFFreq, value(a[3]), mask);
        Put(el, kBackupInputHA, c, kHAConnected, 1, mask);
    } else {
        Put(el, kBackupInputHA, c, kHAConnected, 0, mask);
        Put(el, kBackupInputHA, c, kHAPhantom, 0, mask);
    }
    return 1;
}

namespace {
// The head amp of a linked channel takes its copy's value.
void StepHeadAmp(CElement** el, int32_t parameter, int32_t, uint32_t channel, uint32_t mask)
{
    ElementAddressRec a[4];
    if (!GetHeadAmpParamAddresses(el, uint32_t(Raw(el, kPatchInInput, channel, kPatchIn)), a))
        return;
    const uint32_t slot[] = {1, 0, 3, 2}; // kHAPhantom, kHAGain, kESHPFFreq, kESHPF
    const ElementAddressRec& x = a[slot[parameter]];
    Cascade(el, x.element, x.channel, uint32_t(x.parameter), Raw(el, kBackupInputHA, channel, uint32_t(parameter)),
            mask);
}
} // namespace

int ProcBackupInputHA(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t p = Par(r);
    if (p == kHAConnected)
        return 1;
    ElementAddressRec a[4];
    if (!GetHeadAmpParamAddresses(el, uint32_t(Raw(el, kPatchInInput, Ch(r), kPatchIn)), a))
        return 0;
    const LinkStepRec step {StepHeadAmp, int32_t(p), 0};
    if (PropagateInput(el, mask, r, kLinkHeadAmp, nullptr, -1, &step) < 0)
        return 0;
    const uint32_t slot[] = {1, 0, 3, 2};
    const ElementAddressRec& x = a[slot[p]];
    Cascade(el, x.element, x.channel, uint32_t(x.parameter), r->value, mask);
    return 1;
}

int ProcInsertPatch(CElement** el, ChangeRec* r, uint32_t mask)
{
    const InsertKind* k = InsertKindOf(El(r));
    const uint32_t c = Ch(r);
    if (k == nullptr || int32_t(c) >= k->sends)
        return 1; // the stereo inputs have no insert
    const int32_t source = r->value, old = Stored(el, r);
    if (IsRackOutput(source) && HoldsGEQ(el, RackOfOutput(source))) {
        // An equalizer in an insert: its input is fed from the channel's insert send.
        UnpatchRackOutput(el, source, mask);
        Put(el, kPatchOutRackSrc, RackOfOutput(source), RackInputOfOutput(source), k->firstSend + int32_t(c), mask);
        Put(el, k->insert, c, kInsertOn, 1, mask);
    } else if (IsRackOutput(old) && HoldsGEQ(el, RackOfOutput(old))) {
        Put(el, kPatchOutRackSrc, RackOfOutput(old), RackInputOfOutput(old), 0, mask);
        Put(el, k->insert, c, kInsertOn, 0, mask);
    }
    return 1;
}

int ProcRackSource(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t rack = Ch(r);
    if (!HoldsGEQ(el, rack))
        return 1;
    const int32_t output = kFirstRackOutput + int32_t(2 * rack + Par(r));
    uint32_t channel = 0;
    if (const InsertKind* k = InsertSendOf(el, r->value, &channel)) {
        UnpatchRackOutput(el, output, mask);
        Put(el, k->patch, channel, kPatchIn, output, mask);
        Put(el, k->insert, channel, kInsertOn, 1, mask);
    } else if (const InsertKind* was = InsertSendOf(el, Stored(el, r), &channel)) {
        if (Raw(el, was->patch, channel, kPatchIn) == output) {
            Put(el, was->patch, channel, kPatchIn, 0, mask);
            Put(el, was->insert, channel, kInsertOn, 0, mask);
        }
    }
    return 1;
}

int ProcRackMount(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t rack = Ch(r);
    const int32_t old = Stored(el, r), now = r->value;
    const auto geq = [](int32_t t) { return t == kRackGEQ || t == kRackFlexGEQ; };
    if (geq(now) || geq(old)) {
        ResetInstance(el, kGEQ, rack, mask, true);
        if (now == kRackFlexGEQ)
            Put(el, kGEQ, rack, kGEQType, 1, mask);
        Put(el, kBackupKeySelectGEQ, 2 * rack, kKeySelectGEQFaderAssign, 0, mask);
        Put(el, kBackupKeySelectGEQ, 2 * rack + 1, kKeySelectGEQFaderAssign, 0, mask);
    }
    if (old == kRackGEQ) {
        Put(el, kGEQ, rack, kGEQLink, 0, mask);
        Put(el, kGEQ, rack ^ 1, kGEQLink, 0, mask);
    }
    if ((now == kRackEffect || old == kRackEffect) && rack >= kFirstEffectRack) {
        const uint32_t unit = rack - kFirstEffectRack;
        Put(el, kEffect, unit, kEffectType, Default(el, kEffect, unit, kEffectType), mask);
        ResetInstance(el, kEffect, unit, mask, false);
        if (now == kRackEffect)
            if (CElement* fx = E(el, kEffect))
                fx->SetChanged(unit, kEffectType, mask);
    }
    if (old == kRackEffect && rack >= kFirstEffectRack &&
        Raw(el, kSetupCueEffect, rack - kFirstEffectRack, kCueOn) != 0)
        Cascade(el, kSetupCueEffect, rack - kFirstEffectRack, kCueOn, 0, mask);
    if (old == kRackPEQ && now != kRackPEQ)
        ResetInstance(el, kPEQ, rack, mask, true);
    if (old != kRackEmpty) {
        Put(el, kPatchOutRackSrc, rack, kRackIn1, 0, mask);
        Put(el, kPatchOutRackSrc, rack, kRackIn2, 0, mask);
        UnpatchRackOutput(el, kFirstRackOutput + int32_t(2 * rack), mask);
        UnpatchRackOutput(el, kFirstRackOutput + int32_t(2 * rack) + 1, mask);
    }
    return 1;
}

int ProcKeySelectGEQ(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t c = Ch(r), rack = c / 2;
    const int32_t mount = Raw(el, kRackMount, rack, kRackMountType);
    if (mount == kRackGEQ && Raw(el, kGEQ, rack, kGEQLink) != 0)
        Put(el, kBackupKeySelectGEQ, 2 * (rack ^ 1), Par(r), r->value, mask);
    else if (mount == kRackFlexGEQ && Raw(el, kGEQ, rack, kGEQLRLink) != 0)
        Put(el, kBackupKeySelectGEQ, c ^ 1, Par(r), r->value, mask);
    return 1;
}

int ProcGEQ(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t rack = Ch(r), p = Par(r);
    const bool lr = Raw(el, kGEQ, rack, kGEQLRLink) != 0;
    const int32_t mount = Raw(el, kRackMount, rack, kRackMountType);
    if (p >= kFirstGainL && p <= kLastGainR)
        return GEQGain(el, r, mask, lr);
    switch (p) {
    case kGEQType: {
        if (mount != kRackGEQ && mount != kRackFlexGEQ)
            return 1;
        if (mount == kRackFlexGEQ) {
            CCollectionBase* col = M(el)->Collection(kGEQCollection);
            if (LibraryRecalling(el, kLibraryGEQ, 0) || (col != nullptr && col->IsApplying())) {
                r->value = 1;
                return 1;
            }
        }
        RunProc(el, kRackMount, rack, kRackMountType, r->value + 1, mask);
        Put(el, kRackMount, rack, kRackMountType, r->value + 1, mask);
        return 1;
    }
    case kGEQLink: {
        const int32_t v = r->value;
        if (v != 0) {
            const uint32_t first = uint32_t(v - 1), second = first ^ 1;
            Put(el, kGEQ, first, kGEQLink, v, mask);
            CElement* geqElement = E(el, kGEQ);
            for (uint32_t q = 0; geqElement != nullptr && q < geqElement->ParamCount(); ++q)
                Put(el, kGEQ, second, q, q == kGEQLink ? v : Raw(el, kGEQ, first, q), mask);
            Put(el, kBackupKeySelectGEQ, 2 * second, kKeySelectGEQFaderAssign,
                Raw(el, kBackupKeySelectGEQ, 2 * first, kKeySelectGEQFaderAssign), mask | 2);
        } else {
            const int32_t old = Stored(el, r);
            for (uint32_t x = 0; x < Inst(el, kGEQ); ++x)
                if (x != rack && old != 0 && Raw(el, kGEQ, x, kGEQLink) == old)
                    Put(el, kGEQ, x, kGEQLink, 0, mask);
        }
        return 1;
    }
    case kGEQLRLink:
        if (r->value == 1 || r->value == 2)
            CopyGEQSide(el, rack, r->value == 1, mask);
        return 1;
    case kGEQOnL:
        LinkedGEQCopy(el, rack, p, r->value, mask);
        if (mount == kRackFlexGEQ && lr)
            Put(el, kGEQ, rack, kGEQOnR, r->value, mask);
        return 1;
    case kGEQOnR:
        if (mount == kRackFlexGEQ && lr)
            Put(el, kGEQ, rack, kGEQOnL, r->value, mask);
        return 1;
    case kGEQFlatL:
    case kGEQFlatR: {
        const bool left = p == kGEQFlatL;
        FlattenGEQSide(el, rack, left ? kFirstGainL : kFirstGainR, left ? kLastGainL : kLastGainR,
                       left ? kAvailableBandsL : kAvailableBandsR, mask);
        if (mount == kRackFlexGEQ && lr)
            FlattenGEQSide(el, rack, left ? kFirstGainR : kFirstGainL, left ? kLastGainR : kLastGainL,
                           left ? kAvailableBandsR : kAvailableBandsL, mask);
        MarkMomentary(el, r);
        return 0;
    }
    case kAvailableBandsL:
    case kAvailableBandsR:
        return 0;
    default:
        return 1;
    }
}

int ProcEffect(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t unit = Ch(r), p = Par(r);
    if (p <= kTitle4) {
        // The four parts of a title travel together.
        if (CElement* fx = E(el, kEffect))
            for (uint32_t t = kTitle1; t <= kTitle4; ++t)
                if (t != p)
                    fx->SetChanged(unit, t, mask);
        return 1;
    }
    if (p != kEffectType || el[0]->IsNotifyMuted())
        return 1;
    Put(el, kEffect, unit, kEffectType, r->value, mask);
    CElement* fx = E(el, kEffect);
    for (uint32_t q = 0; fx != nullptr && q < fx->ParamCount(); ++q) {
        if ((q >= kEffectBPM && q <= kEffectReserved) || q == kEffectType)
            continue;
        Put(el, kEffect, unit, q, fx->GetIndParamDefault(unit, q), mask);
    }
    return 1;
}

} // namespace RelatedProcs
