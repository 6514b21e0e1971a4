/*
 * Reads and writes model parameters by element number, mostly through E, Raw and ByIndex, which
 * reach the whole model from elements[0]; that entry must therefore be non-null, and a missing
 * element reads as 0. One group of functions derives values, such as effective on states and
 * head-amp settings, and copies them into backup elements. Another sets recall masks so that
 * linked channels or parameters are protected together. The rest count patch uses, build
 * four-character channel names, fill fader banks and search level tables. Nothing is cached
 * between calls, so each result reflects the element values at the time of the call.
 */
#include "console/model/mem_model_utils.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "console/model/mem_utility.h"
#include "platform/sdk/console_facts.h"

using namespace ElemIdx;

namespace {

inline CElement* E(CElement** elements, uint32_t index) { return elements[0]->Model()->Element(index); }
// Reads 0 when the element does not exist, so callers see an absent element as off, unassigned or
// unpatched and need no null check of their own.
inline int32_t Raw(CElement** elements, uint32_t e, uint32_t c, uint32_t p)
{
    CElement* el = E(elements, e);
    return el ? el->GetRawValue(c, p) : 0;
}
// The mask here is handed on to SetValueByIndex; it is unrelated to the recall masks that other
// functions set with SetRecallMask.
inline void ByIndex(CElement** elements, uint32_t e, uint32_t c, uint32_t p, int32_t v, uint32_t mask)
{
    elements[0]->SetValueByIndex(e, c, p, v, mask);
}

// Element numbers that belong to one channel family. All are indexed by the same channel c; group
// and dca also take the group or DCA number as parameter.
struct OnRow {
    uint32_t on, safe, group, soloSafe, cue, dca;
};
// Looked up by the on field, so the order of the rows is free, but each row's values must follow
// the member order of OnRow.
const OnRow kOnRows[] = {
    {kInputOn, kMuteSafeInput, kInputMute, kSetupSoloSafeInput, kSetupCueInput, kInputDCA},
    {kMixOn, kMuteSafeMix, kMixGroup, kSetupSoloSafeMix, kSetupCueMix, kMixDCA},
    {kMatrixOn, kMuteSafeMatrix, kMatrixGroup, kSetupSoloSafeMatrix, kSetupCueMatrix, kMatrixDCA},
    {kStereoOn, kMuteSafeStereo, kStereoGroup, kSetupSoloSafeStereo, kSetupCueStereo, kStereoDCA},
};

// Sources written into the omni outputs of the ES model by default: the 16
// mixes, the 8 matrices, the stereo and mono outputs and the monitor.
const int32_t kDefaultOmniOutPatch[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                          17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 0,  0};

} // namespace

bool IsESModel(CElement** elements) { return elements[0]->Model()->IsESModel(); }

// Decides in a fixed order: the channel's own on, then mute groups, then solo. An earlier step
// that returns 0 cannot be undone by a later one, so a soloed channel that is switched off stays
// silent. An element outside kOnRows gives 0.
int GetEffectiveOn(CElement** elements, uint32_t onElement, uint32_t c)
{
    const OnRow* row = nullptr;
    for (const OnRow& r : kOnRows)
        if (r.on == onElement)
            row = &r;
    if (row == nullptr)
        return 0;
    const bool input = onElement == kInputOn;
    if (Raw(elements, row->on, c, 0) == 0)
        return 0;
    // A mute-safe channel skips the mute groups. Otherwise one group is enough to silence it, if
    // the channel belongs to the group and that group's master is 1.
    if (Raw(elements, row->safe, c, 0) == 0) {
        for (uint32_t i = 0; i < 8; ++i)
            if (Raw(elements, row->group, c, i) == 1 && Raw(elements, kSceneMuteMaster, i, 0) == 1)
                return 0;
    }
    // With this value at 0 none of the solo rules below apply, and a channel that passed the on
    // and mute checks sounds.
    if (Raw(elements, kSetupCue, 0, 1) == 0)
        return 1;
    const int32_t z = Raw(elements, row->soloSafe, c, 0);
    bool toStep7 = false;
    // While kBackupSolo parameter 1 is nonzero, any nonzero kSetupCueDCA entry from 8 to 11 leads
    // straight to the DCA rules and bypasses the switch on the cue mode.
    if (Raw(elements, kBackupSolo, 0, 1) != 0) {
        if (z != 0)
            return 1;
        for (uint32_t i = 8; i < 12; ++i)
            if (Raw(elements, kSetupCueDCA, i, 0) != 0)
                toStep7 = true;
    }
    // A solo-safe channel sounds on both routes, so z is 0 whenever the DCA rules further down are
    // reached.
    if (!toStep7) {
        if (z != 0)
            return 1;
        // Mode 5 continues to the DCA rules. Mode 6 silences output channels that are not cued and
        // leaves inputs alone; mode 4 does the reverse. Other values silence nothing.
        switch (Raw(elements, kSetupCue, 0, 4)) {
        case 5:
            toStep7 = true;
            break;
        case 6:
            return input ? 1 : Raw(elements, row->cue, c, 0) != 0;
        case 4:
            return input ? Raw(elements, row->cue, c, 0) != 0 : 1;
        default:
            return 1;
        }
    }
    // Membership of one cued DCA is enough to sound, so this must run before the rules below,
    // which treat the channel as outside the soloed DCAs.
    for (uint32_t i = 0; i < 8; ++i)
        if (Raw(elements, row->dca, c, i) == 1 && Raw(elements, kSetupCueDCA, i, 0) != 0)
            return 1;
    // Over the cued DCAs, e records input assignments and f output assignments. A cued DCA with
    // neither counts as e if nothing was recorded before it. The scan order matters: an empty DCA
    // followed by an output-only one ends with e = 1, f = 1, the opposite order with e = 0, f = 1.
    int e = 0, f = 0;
    for (uint32_t i = 0; i < 8; ++i) {
        if (Raw(elements, kSetupCueDCA, i, 0) == 0)
            continue;
        int32_t in = Raw(elements, kDCAAssignNum, i, 0);
        int32_t out = Raw(elements, kDCAAssignNum, i, 1);
        if (in) {
            e = 1;
            if (out)
                f = 1;
        } else if (e == 1) {
            if (out)
                f = 1;
        } else if (out || f) {
            f = 1;
            e = 0;
        } else {
            e = 1;
            f = 0;
        }
    }
    // Each cued DCA leaves at least one of e and f set, so both are 0 only if none of DCAs 0 to 7
    // is cued. In that case kBackupSolo parameter 0 decides whether the silencing rules still
    // apply.
    if (e || f || Raw(elements, kBackupSolo, 0, 0) == 0) {
        switch (Raw(elements, kBackupSolo, 0, 1)) {
        case 2:
            return input ? 1 : 0;
        case 3:
            return 0;
        case 1:
            return input ? 0 : 1;
        // With only e set, inputs are silent and outputs sound; with e and f set, both are silent;
        // without e, inputs sound and outputs are silent.
        default:
            if (e)
                return (!input && !f) ? 1 : 0;
            return input ? 1 : 0;
        }
    }
    return 1;
}

// Stores GetEffectiveOn for each channel in the matching backup element. It has to run again after
// a change to any on, mute, cue or DCA value, since the stored states do not follow by themselves.
void UpdateEffectiveOnStates(CElement** elements, uint32_t mask)
{
    static const uint32_t kPairs[4][2] = {{kInputOn, kBackupActiveInputOn},
                                          {kMixOn, kBackupActiveMixOn},
                                          {kMatrixOn, kBackupActiveMatrixOn},
                                          {kStereoOn, kBackupActiveStereoOn}};
    for (const auto& p : kPairs) {
        CElement* on = E(elements, p[0]);
        if (on == nullptr)
            continue;
        for (uint32_t c = 0; c < on->Instances(); ++c)
            ByIndex(elements, p[1], c, 0, GetEffectiveOn(elements, p[0], c), mask);
    }
}

// Turns an input patch source into the head amp behind it: 1 to 56 are the console's own, 57 to
// 104 belong to slots of eight ports, and 0 or anything above 104 has none.
void GetTallowFromInpatch(CElement** elements, uint32_t s, TallowHeadAmpRec* out, int* found)
{
    TallowHeadAmpRec r {};
    int ok = 0;
    // The empty record still carries the default high-pass frequency, and its unit and port of 0
    // look like a real address. Callers must test found before using them.
    auto notFound = [&] {
        r = TallowHeadAmpRec {};
        CElement* t = E(elements, kTallow);
        r.hpfFrequency = t ? uint8_t(t->GetIndParamTypeDefault(21)) : 0;
        ok = 0;
    };
    if (s >= 1 && s <= 56) {
        // Unit 6 marks the console's own head amps. Unit type and high-pass fields stay 0 on this
        // path; only gain and phantom are read.
        r.unit = 6;
        r.port = uint16_t(s - 1);
        r.gain = uint16_t(Raw(elements, kInputHA, s - 1, 1));
        r.phantom = uint8_t(Raw(elements, kInputHA, s - 1, 0));
        ok = 1;
    } else if (s >= 57) {
        uint32_t d = s - 57;
        // The range test comes before the read so that a source above 104 never indexes the
        // cascade element. A cascade value of 1 to 32 means no head amp is reported for that slot
        // input.
        int32_t cascade = d < 48 ? Raw(elements, kBackupSlotCascade, d, 0) : 0;
        if (d >= 48 || (cascade >= 1 && cascade <= 32)) {
            notFound();
        } else {
            // Source 75 gives kind 3 (73 to 80) and port (75 - 57) % 8 = 2, the third port of that
            // slot.
            uint32_t kind = s <= 64 ? 1 : s <= 72 ? 2 : s <= 80 ? 3 : s <= 88 ? 4 : s <= 96 ? 5 : 6;
            uint32_t port = (s - 57) % 8;
            int unit = -1;
            // The unit is the first of the six whose kSetupTallow value equals the kind; when two
            // units hold the same kind, the lower one wins.
            for (uint32_t u = 0; u < 6; ++u)
                if (uint32_t(Raw(elements, kSetupTallow, u, 0)) == kind) {
                    unit = int(u);
                    break;
                }
            if (unit < 0) {
                notFound();
            } else {
                r.unit = uint16_t(unit);
                r.port = uint16_t(port);
                // Each setting takes eight consecutive parameters, one per port: gain from 5,
                // high-pass on from 13, high-pass frequency from 21, phantom from 29. Port 2
                // therefore uses 7, 15, 23 and 31. The functions below that address or mask
                // kTallow rely on the same offsets.
                r.gain = uint16_t(Raw(elements, kTallow, uint32_t(unit), port + 5));
                r.unitType = uint8_t(Raw(elements, kTallow, uint32_t(unit), 0));
                r.hpfFrequency = uint8_t(Raw(elements, kTallow, uint32_t(unit), port + 21));
                r.hpfOn = Raw(elements, kTallow, uint32_t(unit), port + 13) != 0;
                r.phantom = Raw(elements, kTallow, uint32_t(unit), port + 29) != 0;
                ok = 1;
            }
        }
    } else {
        notFound();
    }
    // Either result pointer may be null. The record is written even when nothing was found.
    if (out)
        *out = r;
    if (found)
        *found = ok;
}

// Fills out in the order gain, phantom, high-pass on, high-pass frequency for both kinds of head
// amp. When it returns false, out is left untouched.
bool GetHeadAmpParamAddresses(CElement** elements, uint32_t source, ElementAddressRec out[4])
{
    // Handled before the lookup because GetTallowFromInpatch reports these as unit 6, which is not
    // a channel of kTallow.
    if (source >= 1 && source <= 56) {
        uint16_t c = uint16_t(source - 1);
        out[0] = {uint16_t(kInputHA), 1, c};
        out[1] = {uint16_t(kInputHA), 0, c};
        out[2] = {uint16_t(kInputHA), 3, c};
        out[3] = {uint16_t(kInputHA), 2, c};
        return true;
    }
    TallowHeadAmpRec r;
    int found = 0;
    GetTallowFromInpatch(elements, source, &r, &found);
    if (!found)
        return false;
    uint16_t u = r.unit;
    out[0] = {uint16_t(kTallow), int16_t(r.port + 5), u};
    out[1] = {uint16_t(kTallow), int16_t(r.port + 29), u};
    out[2] = {uint16_t(kTallow), int16_t(r.port + 13), u};
    out[3] = {uint16_t(kTallow), int16_t(r.port + 21), u};
    return true;
}

// Gives each input channel a copy of the settings of whichever head amp is patched to it, so that
// readers of kBackupInputHA need not follow the patch.
void CopyHeadAmpToInputs(CElement** elements, uint32_t mask)
{
    CElement* patch = E(elements, kPatchInInput);
    if (patch == nullptr)
        return;
    uint16_t sources[64] = {};
    uint32_t n = patch->Instances() < 56 ? patch->Instances() : 56;
    uint8_t kind = patch->GetIndParamKind(0);
    int rc = 0;
    // The bulk read fills 16-bit entries directly, so it is used only when the low seven bits of
    // the kind are 2; other kinds are read and narrowed one by one.
    if ((kind & 0x7F) == 2) {
        rc = patch->GetIndParamArray(0, sizeof(sources), sources);
    } else {
        for (uint32_t i = 0; i < n; ++i)
            sources[i] = uint16_t(patch->GetRawValue(i, 0));
    }
    // A failed bulk read leaves all copies as they were.
    if (rc != 0)
        return;
    for (uint32_t i = 0; i < n; ++i) {
        ElementAddressRec a[4];
        if (GetHeadAmpParamAddresses(elements, sources[i], a)) {
            // The address order differs from the parameter order of kBackupInputHA, which matches
            // kInputHA: a[1] (phantom) goes to 0, a[0] (gain) to 1, a[3] (frequency) to 2 and a[2]
            // (high-pass on) to 3.
            ByIndex(elements, kBackupInputHA, i, 0, Raw(elements, a[1].element, a[1].channel, uint32_t(a[1].parameter)),
                    mask);
            ByIndex(elements, kBackupInputHA, i, 1, Raw(elements, a[0].element, a[0].channel, uint32_t(a[0].parameter)),
                    mask);
            ByIndex(elements, kBackupInputHA, i, 3, Raw(elements, a[2].element, a[2].channel, uint32_t(a[2].parameter)),
                    mask);
            ByIndex(elements, kBackupInputHA, i, 2, Raw(elements, a[3].element, a[3].channel, uint32_t(a[3].parameter)),
                    mask);
            // Parameter 4 records whether a head amp was found. Without one, only it and phantom
            // are cleared, so the other copied values mean something only while it is 1.
            ByIndex(elements, kBackupInputHA, i, 4, 1, mask);
        } else {
            ByIndex(elements, kBackupInputHA, i, 4, 0, mask);
            ByIndex(elements, kBackupInputHA, i, 0, 0, mask);
        }
    }
}

void CopyTallowSetup(CElement** elements, uint32_t mask, int, int flag)
{
    // With this preference at 1, the input faders are first set to the nominal level, through the
    // guarded setter and with the user as origin.
    if (Raw(elements, kSetupPreference, 20, 0) == 1) {
        if (CElement* f = E(elements, kInputFader))
            for (uint32_t c = 0; c < f->Instances(); ++c)
                f->SetValueGuarded(c, 0, ConsoleFacts::kFaderNominal, mask, kOriginUser);
    }
    CElement* src = E(elements, kSetupTallow);
    if (src != nullptr)
        for (uint32_t c = 0; c < src->Instances(); ++c)
            for (uint32_t p = 0; p < src->ParamCount(); ++p)
                ByIndex(elements, kTallowSetup, c, p, src->GetRawValue(c, p), mask);
    // A nonzero flag suppresses the default omni patch. The call does not force it, so outputs
    // with a recall mask keep their source.
    if (!flag && IsESModel(elements))
        SetDefaultOmniOutPatch(elements, mask, 0);
}

// Output i receives source i + 1 for the first 30 outputs and 0 for the last two. With force at 0,
// outputs that are masked against recall are passed over.
void SetDefaultOmniOutPatch(CElement** elements, uint32_t mask, int force)
{
    CElement* omni = E(elements, kPatchOutOmniOutSrc);
    if (omni == nullptr)
        return;
    for (uint32_t i = 0; i < 32 && i < omni->Instances(); ++i) {
        if (!force && omni->GetRecallMask(i, 0))
            continue;
        ByIndex(elements, kPatchOutOmniOutSrc, i, 0, kDefaultOmniOutPatch[i], mask);
    }
}

void MaskInputHeadAmp(CElement** elements, uint32_t channel)
{
    if (CElement* ha = E(elements, kInputHA))
        for (uint32_t p = 0; p < 4; ++p)
            ha->SetRecallMask(channel, p, true);
}

// Masks all four settings of one port together, so that a recall cannot change part of a head amp:
// port 2 masks parameters 7, 15, 23 and 31.
void MaskTallowChannel(CElement** elements, uint32_t unit, uint32_t port)
{
    if (CElement* t = E(elements, kTallow))
        for (uint32_t off : {5u, 13u, 21u, 29u})
            t->SetRecallMask(unit, port + off, true);
}

// Returns 1 when the output channel behind the port has recall safe enabled and the matching bit
// set, and 0 otherwise, including for ports in no range, such as 28 to 126.
int CheckPortRange(CElement** elements, uint32_t port)
{
    // {enable element, bit, first port, last port}: the recall-safe settings of the output ports.
    struct Row {
        uint32_t element, bit, first, last;
    };
    static const Row kRows[8] = {
        {kSetupRecallSafeIn, 0, 1, 56},        {kSetupRecallSafeIn, 1, 57, 104},
        {kSetupRecallSafeMix, 1, 1, 16},       {kSetupRecallSafeMatrix, 1, 17, 24},
        {kSetupRecallSafeStereo, 1, 25, 27},   {kSetupRecallSafeMix, 2, 127, 142},
        {kSetupRecallSafeMatrix, 2, 143, 150}, {kSetupRecallSafeStereo, 2, 151, 153},
    };
    for (const Row& r : kRows) {
        // The input rows use port numbers that overlap those of the outputs, for example 1 to 16,
        // so matching them here would pick the wrong element.
        if (r.element == kSetupRecallSafeIn)
            continue;
        if (port < r.first || port > r.last)
            continue;
        uint32_t off = port - r.first;
        if (Raw(elements, r.element, off, 0) == 0)
            return 0;
        // The bit tested is one above the table's value: rows with 1 test 4, rows with 2 test 8.
        // Port 130 falls in 127 to 142, so it tests 8 in the settings of mix 3, counted from 0.
        return (uint32_t(Raw(elements, r.element, off, 1)) & (1u << (r.bit + 1))) ? 1 : 0;
    }
    return 0;
}

// Sets the recall mask of the given parameter when the input behind the port is recall safe, and
// returns 1 in that case.
int MaskIfInputSafe(CElement** elements, uint32_t element, uint32_t parameter, uint32_t channel, uint32_t port)
{
    // Two port ranges map onto the same inputs: 31 to 78 and 79 upwards both start at input 0, so
    // ports 40 and 88 both give 9. The port must be at least 31, because the subtraction is
    // unsigned.
    uint32_t off = port > 78 ? port - 79 : port - 31;
    uint32_t bits;
    if (Raw(elements, kBackupSelPressIn, off, 0) != 1) {
        if (Raw(elements, kSetupRecallSafeIn, off, 0) != 1)
            return 0;
        bits = uint32_t(Raw(elements, kSetupRecallSafeIn, off, 1));
    } else {
        // A value of 1 in kBackupSelPressIn stands in for the stored safe bits. Bit 0 is in both
        // masks tested below, so such an input passes whichever port range it came from.
        bits = 1;
    }
    if ((bits & (port < 79 ? 0x10001u : 0x8001u)) == 0)
        return 0;
    if (CElement* e = E(elements, element))
        e->SetRecallMask(channel, parameter, true);
    return 1;
}

// For a pair c and c + 1 with only one side masked, masks both and writes 0 to both. Pairs whose
// masks already agree keep their masks and values. The channel c + 1 must exist.
void SyncPairMask(CElement** elements, uint32_t element, uint32_t parameter, uint32_t c, uint32_t mask)
{
    CElement* e = E(elements, element);
    if (e == nullptr)
        return;
    if (e->GetRecallMask(c, parameter) == e->GetRecallMask(c + 1, parameter))
        return;
    e->SetRecallMask(c, parameter, true);
    e->SetRecallMask(c + 1, parameter, true);
    ByIndex(elements, element, c, parameter, 0, mask);
    ByIndex(elements, element, c + 1, parameter, 0, mask);
}

// Like SyncPairMask, but the side that was not masked takes its partner's value instead of both
// being zeroed; the partner's own value is not written.
void SyncPairMaskFromEntry(CElement** elements, uint32_t element, uint32_t parameter, uint32_t c, uint32_t mask,
                           const RecallProcRec* rec)
{
    CElement* e = E(elements, element);
    if (e == nullptr)
        return;
    bool a = e->GetRecallMask(c, parameter), b = e->GetRecallMask(c + 1, parameter);
    if (a == b)
        return;
    uint32_t unmasked = a ? c + 1 : c;
    uint32_t partner = a ? c : c + 1;
    e->SetRecallMask(unmasked, parameter, true);
    // The partner's current value is the fallback, kept when there is no record, no block and no
    // entry, or when selecting the library entry fails.
    int32_t v = e->GetRawValue(partner, parameter);
    if (rec != nullptr && rec->block != nullptr) {
        // The element is pointed at the stored data just for this read. It must be back on its
        // home buffer before the write below, or later accesses would still use the stored block.
        e->SetClientBuffer(rec->block + 28, false);
        v = e->GetRawValue(partner, parameter);
        e->SetClientBuffer(e->GetHomeBuffer(), false);
    } else if (rec != nullptr && rec->entry != 0xFFFF && e->SelectLibraryEntry(rec->entry) == 0) {
        v = e->GetRawValue(partner, parameter);
        e->SetClientBuffer(e->GetHomeBuffer(), false);
    }
    ByIndex(elements, element, unmasked, parameter, v, mask);
}

namespace {
// The element and parameter range that the pair-mask procedures pack in two words (element | first << 16,
// last | condition element << 16); none while the condition element's value at channel c is 0.
CElement* PairMaskElement(CElement** elements, uint32_t c, uint32_t elementAndFirst, uint32_t lastAndCondition,
                          uint32_t* first, uint32_t* last)
{
    // For example 0x00050012 and 0x00200009 select element 18, parameters 5 to 9, with element 32
    // as condition. Condition 0 means unconditional. The range outputs are set only when the
    // condition passes.
    const uint32_t condition = lastAndCondition >> 16;
    if (condition != 0 && Raw(elements, condition, c, 0) == 0)
        return nullptr;
    *first = elementAndFirst >> 16;
    *last = lastAndCondition & 0xFFFF;
    return E(elements, elementAndFirst & 0xFFFF);
}
} // namespace

void SyncPairMaskRange(CElement** elements, uint32_t c, uint32_t elementAndFirst, uint32_t lastAndCondition)
{
    uint32_t first = 0, last = 0;
    CElement* e = PairMaskElement(elements, c, elementAndFirst, lastAndCondition, &first, &last);
    if (e == nullptr)
        return;
    // The last parameter is included. Only masks change here; unlike SyncPairMask, no values are
    // written.
    for (uint32_t p = first; p <= last; ++p)
        if (e->GetRecallMask(c, p) != e->GetRecallMask(c + 1, p)) {
            e->SetRecallMask(c, p, true);
            e->SetRecallMask(c + 1, p, true);
        }
}

// Pairs parameters p and p + 3 within one channel, for up to 56 channels; the argument c serves
// only to check the condition. A range of 2 to 4 pairs 2 with 5, 3 with 6 and 4 with 7.
void SyncPairMaskOffset3(CElement** elements, uint32_t c, uint32_t elementAndFirst, uint32_t lastAndCondition)
{
    uint32_t first = 0, last = 0;
    CElement* e = PairMaskElement(elements, c, elementAndFirst, lastAndCondition, &first, &last);
    if (e == nullptr)
        return;
    // Parameters are visited in ascending order, so in a range longer than three a mask set on p +
    // 3 is carried on to p + 6 in the same pass.
    for (uint32_t ch = 0; ch < 56 && ch < e->Instances(); ++ch)
        for (uint32_t p = first; p <= last; ++p)
            if (e->GetRecallMask(ch, p) != e->GetRecallMask(ch, p + 3)) {
                e->SetRecallMask(ch, p, true);
                e->SetRecallMask(ch, p + 3, true);
            }
}

// Counts every place that holds the source, so one source patched to three omni outputs gives 3.
// Source 0 marks an unpatched place and is not counted.
uint32_t CountPatchUses(CElement** elements, bool outputs, int32_t source)
{
    if (source == 0)
        return 0;
    uint32_t n = 0;
    if (outputs) {
        for (uint32_t el : {uint32_t(kPatchOutOmniOutSrc), uint32_t(kPatchOutSlotOutSrc), uint32_t(kPatchOutRackSrc),
                            uint32_t(kPatchOutD2trSrc)}) {
            CElement* e = E(elements, el);
            if (e == nullptr)
                continue;
            for (uint32_t c = 0; c < e->Instances(); ++c)
                for (uint32_t p = 0; p < e->ParamCount(); ++p)
                    if (e->GetRawValue(c, p) == source)
                        ++n;
        }
    } else {
        // Input patches are compared on parameter 0 alone, whereas the output elements above are
        // searched across all their parameters.
        for (uint32_t el : {uint32_t(kPatchInInput), uint32_t(kPatchInInsertInput)}) {
            CElement* e = E(elements, el);
            if (e == nullptr)
                continue;
            for (uint32_t c = 0; c < e->Instances(); ++c)
                if (e->GetRawValue(c, 0) == source)
                    ++n;
        }
    }
    return n;
}

// The buffer needs four bytes, or five with terminate. A channel above 93 still fills it with
// blanks, so the text is usable although an error is returned; a null buffer is only reported.
int ChannelShortNameFixed(uint32_t channel, char* buffer, bool upper, bool terminate)
{
    if (buffer == nullptr)
        return kMemOutOfRange;
    // Larger than the four characters used, because snprintf also writes a terminator; only the
    // first four are copied out.
    char t[16] = "    ";
    if (channel > 93) {
        std::memcpy(buffer, "    ", 4);
        if (terminate)
            buffer[4] = 0;
        return kMemOutOfRange;
    }
    if (channel < 48) {
        // The format pads single digits to keep the width at four: channel 0 gives "ch 1" and
        // channel 9 gives "ch10".
        std::snprintf(t, sizeof t, channel < 9 ? "ch %u" : "ch%u", channel + 1);
    } else if (channel < 56) {
        uint32_t k = channel - 48;
        // Two channels share a number: 48 is "Rt1L", 49 "Rt1R" and 50 "Rt2L".
        std::snprintf(t, sizeof t, "Rt%u%c", k / 2 + 1, (k & 1) ? 'R' : 'L');
    } else if (channel < 72) {
        std::snprintf(t, sizeof t, channel - 56 < 9 ? "MX %u" : "MX%u", channel - 55);
    } else if (channel < 80) {
        std::snprintf(t, sizeof t, "MT %u", channel - 71);
    } else if (channel < 83) {
        static const char* const kSt[3] = {"ST L", "ST R", "MONO"};
        std::memcpy(t, kSt[channel - 80], 4);
    } else if (channel == 83) {
        std::memcpy(t, "TB  ", 4);
    } else if (channel == 84) {
        std::memcpy(t, "OSCL", 4);
    } else if (channel == 85) {
        std::memcpy(t, "OSCR", 4);
    } else {
        std::snprintf(t, sizeof t, "DCA%u", channel - 85);
    }
    // The case change covers the whole name, so with upper false "MX 1" becomes "mx 1".
    for (int i = 0; i < 4; ++i)
        buffer[i] = char(upper ? std::toupper(uint8_t(t[i])) : std::tolower(uint8_t(t[i])));
    if (terminate)
        buffer[4] = 0;
    return 0;
}

// Mode 2 shows the stored channel names, mode 1 the names of the ports patched to inputs, and
// everything else the fixed names. The text has no terminator, and the address is filled only in
// mode 2.
int ChannelShortName(CElement** elements, uint32_t channel, char text[4], ElementAddressRec* address)
{
    if (channel > 90) {
        std::memcpy(text, "    ", 4);
        return kMemOutOfRange;
    }
    int32_t mode = Raw(elements, kSetupPreferenceByte, 4, 0);
    if (mode == 2) {
        uint32_t element, c;
        if (channel < 56) {
            element = kNameInputChannel;
            c = channel;
        } else if (channel < 72) {
            element = kNameMixModule;
            c = channel - 56;
        } else if (channel < 80) {
            element = kNameMatrixModule;
            c = channel - 72;
        } else if (channel < 83) {
            element = kNameStereoOutModule;
            c = channel - 80;
        } else {
            element = kDCAName;
            c = channel - 83;
        }
        // The name is held as one 32-bit value with its first character in the highest byte, so it
        // is written big-endian to give the right order on any host.
        WriteBE32(text, uint32_t(Raw(elements, element, c, 0)));
        if (address)
            *address = ElementAddressRec {uint16_t(element), 0, uint16_t(c)};
        return 0;
    }
    // Only inputs have a port name here; other channels in this mode fall through to the fixed
    // names. Port 56 reads AD name 55, and port 57 reads slot name 0.
    if (mode == 1 && channel < 56) {
        int32_t port = Raw(elements, kPatchInInput, channel, 0);
        if (port == 0) {
            std::memcpy(text, "NONE", 4);
        } else if (port <= 56) {
            WriteBE32(text, uint32_t(Raw(elements, kSetupPortNameAD, uint32_t(port - 1), 0)));
        } else {
            WriteBE32(text, uint32_t(Raw(elements, kSetupPortNameSlotIn, uint32_t(port - 57), 0)));
        }
        return 0;
    }
    char buffer[5];
    // This numbering has no talkback or oscillator channels, so from 83 on it skips three: 83
    // becomes 86, "DCA1", and 90 becomes 93, "DCA8". The five-byte buffer is not terminated, and
    // just four bytes are copied.
    int rc = ChannelShortNameFixed(channel < 83 ? channel : channel + 3, buffer, true, false);
    std::memcpy(text, buffer, 4);
    return rc;
}

void CopyChannelBackups(CElement** elements, uint32_t mask)
{
    // {source, target, condition}: the backup copies of the faders, kept unless the scene fades them.
    struct Row {
        uint32_t source, target, condition;
    };
    static const Row kRows[] = {{kInputFader, kBackupInputFader, kInputFadeTime},
                                {kMixFader, kBackupMixFader, kMixFadeTime},
                                {kMatrixFader, kBackupMatrixFader, kMatrixFadeTime},
                                {kStereoFader, kBackupStereoFader, kStereoFadeTime},
                                {kDCAFader, kBackupDCAFader, kDCAFadeTime}};
    bool sceneFade = Raw(elements, kSceneFadeTimeEnable, 0, 0) != 0;
    for (const Row& r : kRows) {
        CElement* s = E(elements, r.source);
        if (s == nullptr)
            continue;
        for (uint32_t c = 0; c < s->Instances(); ++c) {
            // A channel is skipped only if scene fading is enabled and its own fade time is
            // nonzero; its backup then keeps the earlier level.
            if (sceneFade && Raw(elements, r.condition, c, 0) != 0)
                continue;
            for (uint32_t p = 0; p < s->ParamCount(); ++p)
                ByIndex(elements, r.target, c, p, s->GetRawValue(c, p), mask);
        }
    }
    // Pan has no fade condition, so it is copied for each input even when the faders are not.
    if (CElement* pan = E(elements, kInputPan))
        for (uint32_t c = 0; c < pan->Instances(); ++c)
            ByIndex(elements, kBackupInputPan, c, 0, pan->GetRawValue(c, 0), mask);
}

// Writes eight channel numbers, in the numbering of ChannelShortName, to kBackupQuellane. Banks
// above 11 are ignored.
void AssignFaderBank(CElement** elements, uint32_t bank, uint32_t mask)
{
    // The first channel of each fader bank: seven input banks, two mix banks,
    // the matrices, the three stereo channels and the bank after them.
    static constexpr int32_t kBankFirst[12] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 83};
    if (bank > 11)
        return;
    const int32_t f = kBankFirst[bank];
    auto strip = [&](uint32_t p) {
        for (uint32_t c = 0; c < 8; ++c) {
            // The stereo bank has just three channels, so its slots 3 to 7 are set to -1;
            // otherwise they would run on into the DCAs at 83.
            int32_t v = (f == 80 && c >= 3) ? -1 : f + int32_t(c);
            ByIndex(elements, kBackupQuellane, c, p, v, mask);
        }
    };
    // Bank 11 is left out, so parameter 1 keeps the last bank chosen among 0 to 10.
    if (bank <= 10)
        strip(1);
    // Parameter 0 follows the new bank only when the lock is negative, meaning no lock, or names
    // this same bank.
    int32_t lock = Raw(elements, kBackupKeySelect, 0, 51);
    if (lock == int32_t(bank) || lock < 0)
        strip(0);
}

// A value below the first level also gives 0, so a result of 0 does not prove that table[0] was
// reached. With levels 0, 10, 20 and so on, the value 25 gives 2.
uint32_t BinarySearch1024(const uint16_t* table, int32_t value)
{
    if (table == nullptr)
        return 0;
    // Besides handling the top end, this establishes value < table[hi] for the loop, which never
    // tests the last entry itself.
    if (value >= table[1023])
        return 1023;
    uint32_t lo = 0, hi = 1023; // table[lo] <= value < table[hi] once value >= table[0]
    if (value < table[0])
        return 0;
    while (hi - lo > 1) {
        uint32_t mid = (lo + hi) / 2;
        // Equality moves lo, so an exact match returns its own index, and among equal levels the
        // last one.
        if (table[mid] <= value)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}
