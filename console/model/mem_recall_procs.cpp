/*
 * Runs the work that has to happen around a recall, apart from applying the recalled values. Three
 * tables at the end map procedure numbers to functions: pre-recall procedures save or neutralise
 * values and may put a filter on the library, and recall procedures write saved values back,
 * remove the filter and update what depends on the new values. The two halves meet in a
 * FilterState kept per model, so P2, P3 and P5 have to run before Q2, Q3 and Q7 on the same model,
 * and one channel recall has to finish before the next one starts.
 */
#include "console/model/mem_recall_procs.h"

#include <map>
#include <mutex>

#include "console/model/mem_col_base.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_library_storage.h"
#include "console/model/mem_mixer.h"
#include "console/model/mem_model_utils.h"
#include "console/model/mem_proc_access.h"
#include "console/model/mem_utility.h"
#include "platform/sdk/console_facts.h"

using namespace ElemIdx;
using namespace ProcAccess;

namespace {

inline int Guarded(CElement** el, uint32_t e, uint32_t c, uint32_t p, int32_t v, uint32_t mask)
{
    CElement* x = E(el, e);
    return x ? int(x->SetValueGuarded(c, p, v, mask, kOriginUser)) : int(kMemOutOfRange);
}
inline int ByIndex(CElement** el, uint32_t e, uint32_t c, uint32_t p, int32_t v, uint32_t mask)
{
    return el[0]->SetValueByIndex(e, c, p, v, mask);
}

// The model-wide state of the temporary element filters.
struct FilterState {
    ElementCallbackFn saved = nullptr;
    bool installed = false;
    // Bit k stands for the buses 2k and 2k + 1: with mixes 4 and 5 paired, bit 2 of mixPair is
    // set.
    uint8_t mixPair = 0, mixPanLink = 0, matrixPair = 0, matrixPanLink = 0;
    bool fallback = false;
    int32_t keptPan[2] = {0, 0};
    int32_t keptAtt[2] = {0, 0};
    // The link values found in the entry for dynamics and EQ, read before the entry's links may be
    // set to 0.
    int32_t keptLinks[2] = {0, 0};
    // Parameter 0 of the first eight kTallow instances, saved by P5 and written back by Q7.
    uint8_t tallowWork[8] = {};
};
// One state per model; a model is only used under its own mutex, the map under this one.
std::map<const CMixerMemory*, FilterState> gStates;
std::mutex gStatesMutex;
FilterState& State(CElement** el)
{
    // The lock covers just the lookup. The returned reference outlives it because std::map does
    // not move its nodes when others are added or erased; it ends when ReleaseRecallFilterState
    // erases the model.
    std::lock_guard<std::mutex> lock(gStatesMutex);
    return gStates[M(el)];
}

// A library without an earlier callback refuses nothing. With one, its refusal is final, so the
// filters can narrow the choice but not widen it.
bool AskSaved(CElement** el, uint32_t e, uint32_t p, uint32_t i)
{
    ElementCallbackFn saved = State(el).saved;
    return saved == nullptr || saved(el, e, p, i, 0);
}

// Used for entry 0. The input head amp, name and icon and elements 153 to 158 are held back; for
// an input channel Q2 then sets the name and icon to their defaults.
bool ChannelFilter(CElement** el, uint32_t e, uint32_t p, uint32_t i, int)
{
    if (!AskSaved(el, e, p, i))
        return false;
    return !(e == kInputHA || e == kNameInputChannel || e == kIconInputChannel || (e >= 153 && e <= 158));
}

// Used for stored entries when some bus is paired or has its pan link on, as noted in the bit
// masks that P2 fills. It holds back the head amp and the send and pan values that the masks
// select.
bool PairFilter(CElement** el, uint32_t e, uint32_t p, uint32_t i, int)
{
    if (!AskSaved(el, e, p, i))
        return false;
    const FilterState& s = State(el);
    if (e == kInputHA)
        return false;
    if (e == kInputToMixPan && p < 8 && (s.mixPanLink >> p & 1))
        return false;
    if (e == kInputToMix && p >= 6) {
        // Sends take six parameters per pair from 6 on, three for each bus. Parameter 20 gives 14
        // / 6 = 2 with remainder 2, the lower bus of pair 2, and is held back if that pair is on;
        // parameter 21 has remainder 3, the upper bus, and passes.
        uint32_t k = (p - 6) / 6;
        if ((p - 6) % 6 <= 2 && k < 8 && (s.mixPair >> k & 1))
            return false;
    }
    if (e == kInputToMatrixPan && p < 8 && (s.matrixPanLink >> p & 1))
        return false;
    if (e == kInputToMatrix && p >= 6) {
        uint32_t k = (p - 6) / 6;
        if ((p - 6) % 6 <= 2 && k < 8 && (s.matrixPair >> k & 1))
            return false;
    }
    return true;
}

bool FallbackFilter(CElement** el, uint32_t e, uint32_t p, uint32_t i, int)
{
    if (!AskSaved(el, e, p, i))
        return false;
    return e != kInputHA;
}

void Install(CElement** el, CCollectionBase* lib, ElementCallbackFn filter)
{
    FilterState& s = State(el);
    if (lib == nullptr)
        return;
    // Saves the callback only while no filter is in place. Otherwise the filter itself would be
    // saved, and AskSaved would call it again without end.
    if (!s.installed)
        s.saved = lib->GetCallback();
    s.installed = true;
    lib->SetElementCallback(filter);
}

void Restore(CElement** el, CCollectionBase* lib)
{
    FilterState& s = State(el);
    if (lib != nullptr && s.installed)
        lib->SetElementCallback(s.saved);
    s.installed = false;
    s.fallback = false;
    s.saved = nullptr;
}

// Reads a value of the entry (or block) of a recall record.
int32_t EntryValue(CElement** el, CLibraryStorage* lib, const RecallProcRec* r, uint32_t e, uint32_t p, uint32_t c)
{
    int32_t v = 0;
    if (lib == nullptr)
        return 0;
    if (r->entry == 0xFFFF) {
        if (r->block)
            lib->GetBlockValue(e, p, c, &v, r->block);
    } else {
        lib->GetEntryValue(r->entry, e, p, c, &v);
    }
    (void)el;
    return v;
}

void SetEntryLink(CLibraryStorage* lib, const RecallProcRec* r, uint32_t e, int32_t v)
{
    if (lib == nullptr)
        return;
    if (r->entry == 0xFFFF) {
        if (r->block)
            lib->SetBlockValue(e, 0, 0, v, r->block);
    } else {
        lib->SetEntryValue(r->entry, e, 0, 0, v, 0);
    }
}

// --- pre-recall ------------------------------------------------------------

int P0(CElement**, RecallProcRec*, uint32_t, int, int) { return 0; }

// Prepares the recall of an input channel: saves pan and attenuator, opens links that do not
// match, and picks the filter. Q2 ends these temporary changes.
int P2(CElement** el, RecallProcRec* r, uint32_t mask, int, int)
{
    CLibraryStorage* lib = Lib(el, kLibraryInputChannel);
    FilterState& s = State(el);
    uint32_t c = r->channel;
    Guarded(el, kGroupID_Input, c, 0, 0, mask);
    s.keptPan[0] = Raw(el, kInputPan, c, 0);
    s.keptPan[1] = Raw(el, kInputPan, c, 1);
    s.keptAtt[0] = Raw(el, kInputAttenuator, c, 0);
    s.keptAtt[1] = Raw(el, kInputAttenuator, c, 1);
    // Must follow the reads above, as parameter 1 of both elements is set to 0 here for the first
    // 48 channels.
    if (c < 48) {
        Guarded(el, kInputPan, c, 1, 0, mask);
        Guarded(el, kInputAttenuator, c, 1, 0, mask);
    }
    const uint32_t links[2] = {kInputDyna2Link, kInputEQLink};
    for (int k = 0; k < 2; ++k) {
        int32_t entryLink = EntryValue(el, lib, r, links[k], 0, 0);
        int32_t own = Raw(el, links[k], c, 0);
        // A link stays on only if the channel is linked and the entry has the same link. With 2 in
        // both nothing changes; with 2 in the channel and 3 in the entry both are set to 0 until
        // Q2 runs.
        if (own == 0 || own != entryLink) {
            Guarded(el, links[k], c, 0, 0, mask);
            SetEntryLink(lib, r, links[k], 0);
        }
        // Keeps the entry's value as it was before SetEntryLink, since Q2 writes it back to the
        // entry and also gives it to the channel.
        s.keptLinks[k] = entryLink;
    }
    s.installed = false;
    // The filter depends on the entry: 0 gets ChannelFilter, a stored entry gets PairFilter if
    // some mask bit is set, and the rest, a directly handed block included, falls through to
    // FallbackFilter.
    if (r->entry != 0 && r->entry != 0xFFFF) {
        s.mixPair = s.mixPanLink = s.matrixPair = s.matrixPanLink = 0;
        for (uint32_t k = 0; k < 8; ++k) {
            if (Raw(el, kMixPair, 2 * k, 0))
                s.mixPair |= uint8_t(1u << k);
            if (Raw(el, kMixFromInPanLink, 2 * k, 0))
                s.mixPanLink |= uint8_t(1u << k);
            if (k < 4 && Raw(el, kMatrixPair, 2 * k, 0))
                s.matrixPair |= uint8_t(1u << k);
            if (k < 4 && Raw(el, kMatrixFromInPanLink, 2 * k, 0))
                s.matrixPanLink |= uint8_t(1u << k);
        }
        if (s.mixPair | s.mixPanLink | s.matrixPair | s.matrixPanLink)
            Install(el, lib, PairFilter);
    } else if (r->entry == 0) {
        Install(el, lib, ChannelFilter);
    }
    if (!s.installed) {
        Install(el, lib, FallbackFilter);
        s.fallback = true;
    }
    return 0;
}

int P3(CElement** el, RecallProcRec* r, uint32_t mask, int, int)
{
    CLibraryStorage* lib = Lib(el, kLibraryOutputChannel);
    FilterState& s = State(el);
    // Picks the row for mix (0), matrix (1) or stereo (2). Entry 0 takes it from the record's own
    // member set, other entries from the member set of the entry; a number above 2 counts as mix.
    uint32_t variant = r->entry == 0 ? r->memberSet : r->entryMemberSet;
    static const uint32_t kLinks[3][2] = {
        {kMixDynaLink, kMixEQLink}, {kMatrixDynaLink, kMatrixEQLink}, {kStereoDynaLink, kStereoEQLink}};
    if (variant > 2)
        variant = 0;
    for (int k = 0; k < 2; ++k) {
        uint32_t e = kLinks[variant][k];
        int32_t entryLink = EntryValue(el, lib, r, e, 0, 0);
        int32_t own = Raw(el, e, r->channel, 0);
        if (own == 0 || own != entryLink) {
            Guarded(el, e, r->channel, 0, 0, mask);
            SetEntryLink(lib, r, e, 0);
        }
        s.keptLinks[k] = entryLink;
    }
    s.installed = false;
    // The filter goes on for entry 0 only, and Q3 removes it under the same condition; the two
    // tests have to stay alike.
    if (r->entry == 0)
        Install(el, lib, ChannelFilter);
    return 0;
}

// Resets one side of kGEQ before the recall. Parameter 7 (left) or 8 (right) goes to its maximum.
// If the rack's mount value is 2, the side's 31 gains (9 to 39 left, 40 to 70 right) go to 0 as
// well, and with parameter 2 nonzero the other side is treated the same way.
int GeqSide(CElement** el, RecallProcRec* r, uint32_t mask, bool left)
{
    CElement* g = E(el, kGEQ);
    if (g == nullptr)
        return 0;
    uint32_t c = r->channel;
    auto side = [&](bool l) {
        uint32_t avail = l ? 7 : 8;
        g->SetValueGuarded(c, avail, g->GetIndParamMax(avail, c), mask, kOriginUser);
    };
    auto gains = [&](bool l) {
        for (uint32_t p = l ? 9 : 40; p <= (l ? 39u : 70u); ++p)
            g->SetValueGuarded(c, p, 0, mask & ~0x14u, kOriginUser);
    };
    side(left);
    if (Raw(el, kRackMount, c, 0) == 2) {
        gains(left);
        if (g->GetRawValue(c, 2) != 0) {
            side(!left);
            gains(!left);
        }
    }
    return 0;
}
int P7(CElement** el, RecallProcRec* r, uint32_t mask, int, int) { return GeqSide(el, r, mask, true); }
int P8(CElement** el, RecallProcRec* r, uint32_t mask, int, int) { return GeqSide(el, r, mask, false); }
int P4(CElement** el, RecallProcRec* r, uint32_t mask, int a, int b)
{
    P7(el, r, mask, a, b);
    return P8(el, r, mask, a, b);
}

int P5(CElement** el, RecallProcRec* r, uint32_t, int, int flag)
{
    // Q7 has the same test, so a block handed over without the flag skips both the saving and the
    // writing back.
    if (r->entry == 0xFFFF && !flag)
        return 0;
    FilterState& s = State(el);
    for (uint32_t c = 0; c < Inst(el, kTallow) && c < 8; ++c)
        s.tallowWork[c] = uint8_t(Raw(el, kTallow, c, 0));
    if (CElement* host = E(el, kTallowHost))
        for (uint32_t c = 0; c < host->Instances(); ++c)
            for (uint32_t p = 0; p <= 2; ++p)
                host->SetRecallMask(c, p, true);
    if (CElement* setup = E(el, kTallowSetup))
        for (uint32_t c = 0; c < setup->Instances(); ++c)
            setup->SetRecallMask(c, 2, true);
    return 0;
}

int P6(CElement** el, RecallProcRec*, uint32_t, int, int)
{
    if (CElement* t = E(el, kSetupTrackingRecallMaster))
        t->SetValue(0, 1, 0, kMaskAll, kOriginUser);
    for (uint32_t c = 0; c < Inst(el, kSetupTallow); ++c)
        Guarded(el, kSetupTallow, c, 0, 0, kMaskAll);
    if (CElement* host = E(el, kTallowHost))
        for (uint32_t c = 0; c < host->Instances(); ++c) {
            host->SetRecallMask(c, 0, true);
            host->SetRecallMask(c, 1, false);
            host->SetRecallMask(c, 2, false);
        }
    return 0;
}

// --- recall ----------------------------------------------------------------

int Q0(CElement**, RecallProcRec*, uint32_t, int, int) { return 0; }

// Moves faders by their tracking offset after a scene recall. The store element receives the
// recalled level, not the moved position, so it shows where the fader stood before the offset.
int FaderTracking(CElement** el, uint32_t d, uint32_t tracking, uint32_t fader, uint32_t store)
{
    const uint16_t* law = el[0]->GetFaderLawTable();
    if (law == nullptr)
        return 0;
    CElement* f = E(el, fader);
    if (f == nullptr)
        return 0;
    for (uint32_t c = 0; c < f->Instances(); ++c) {
        if (Raw(el, tracking, c, 0) != 1)
            continue;
        int32_t level = f->GetRawValue(c, 0);
        int32_t offset = Raw(el, tracking, c, 1);
        // Level 0 is left alone, so a positive offset does not open a closed fader, and the bounds
        // keep law[level] inside its 1024 entries.
        if (Raw(el, kSetupTrackingRecallMaster, 0, 0) != 0 && !f->GetRecallMask(c, 0) && level != 0 && offset != 0 &&
            level >= 0 && level < 1024) {
            // Offsets are added in the units of the law table, ten per step: an offset of -3 takes
            // 30 from law[level], and the search turns the sum back into a fader position.
            uint32_t pos = BinarySearch1024(law, int32_t(law[level]) + offset * 10);
            if (int32_t(pos) != level) {
                ByIndex(el, fader, c, 0, int32_t(pos), d);
                // Compares with the level stored last time, so it has to come before the store is
                // overwritten below. A fader that lands there loses its change mark.
                if (int32_t(pos) == Raw(el, store, c, 0))
                    f->ClearChanged(c, 0, 1);
            }
        }
        ByIndex(el, store, c, 0, level, d);
    }
    return 0;
}

void Indicators(CElement** el, uint32_t mask)
{
    bool input = false, mix = false;
    for (uint32_t c = 0; c < Inst(el, kInputLCR); ++c)
        input = input || Raw(el, kInputLCR, c, 0) != 0;
    for (uint32_t c = 0; c < Inst(el, kMixLCR); ++c)
        mix = mix || Raw(el, kMixLCR, c, 0) != 0;
    ByIndex(el, kBackupIndicator, 0, 0, input ? 1 : 0, mask);
    ByIndex(el, kBackupIndicator, 1, 0, mix ? 1 : 0, mask);
}

// Brings dependent values up to date after a scene recall. The mask d is the caller's mask cut
// down by the scene library's apply mask, or the caller's mask alone without that library.
int Q1(CElement** el, RecallProcRec* r, uint32_t mask, int, int flag)
{
    CLibraryStorage* scenes = Lib(el, kLibraryScene);
    uint32_t d = mask & (scenes ? scenes->GetApplyMask() : kMaskAll);
    UpdateEffectiveOnStates(el, d);
    if (r->entry != 0xFFFF) {
        if (r->entry == 0)
            CopyTallowSetup(el, d, 0, 0);
        if (!flag) {
            FaderTracking(el, d, kSetupTrackingRecallIn, kInputFader, kBackupTrackingInputFader);
            FaderTracking(el, d, kSetupTrackingRecallMix, kMixFader, kBackupTrackingMixFader);
            FaderTracking(el, d, kSetupTrackingRecallMatrix, kMatrixFader, kBackupTrackingMatrixFader);
            FaderTracking(el, d, kSetupTrackingRecallStereo, kStereoFader, kBackupTrackingStereoFader);
            FaderTracking(el, d, kSetupTrackingRecallDCA, kDCAFader, kBackupTrackingDCAFader);
        }
        if (Raw(el, kSetupTrackingRecallMaster, 0, 0) == 0 && Raw(el, kSetupTrackingRecallMaster, 0, 1) == 0) {
            for (uint32_t t : {uint32_t(kSetupTrackingRecallIn), uint32_t(kSetupTrackingRecallMix),
                               uint32_t(kSetupTrackingRecallMatrix), uint32_t(kSetupTrackingRecallStereo),
                               uint32_t(kSetupTrackingRecallDCA)})
                for (uint32_t c = 0; c < Inst(el, t); ++c)
                    ByIndex(el, t, c, 1, 0, d);
        }
        // Comes after the tracking so that the copies hold the moved positions.
        for (uint32_t c = 0; c < Inst(el, kRP_Input_Fader); ++c)
            ByIndex(el, kRP_Input_Fader, c, 0, Raw(el, kInputFader, c, 0), d);
    }
    // Fader cue release.
    if (Raw(el, kSetupCue, 0, 13) != 0) {
        static const uint32_t kRows[5][3] = {{kInputFader, kSetupCueInput, kInputFadeTime},
                                             {kMixFader, kSetupCueMix, kMixFadeTime},
                                             {kMatrixFader, kSetupCueMatrix, kMatrixFadeTime},
                                             {kStereoFader, kSetupCueStereo, kStereoFadeTime},
                                             {kDCAFader, kSetupCueDCA, kDCAFadeTime}};
        for (const auto& row : kRows) {
            CElement* cue = E(el, row[1]);
            if (cue == nullptr)
                continue;
            for (uint32_t c = 0; c < cue->Instances(); ++c) {
                if (cue->GetRawValue(c, 0) == 0 || Raw(el, row[0], c, 0) == 0)
                    continue;
                if (Raw(el, row[2], c, 0) && Raw(el, row[2], c, 1) && Raw(el, row[2], c, 2))
                    continue;
                cue->RunRelatedProc(c, 0, 0, 1, d);
            }
        }
    }
    Indicators(el, d);
    uint32_t f = d | 0x20;
    if (Raw(el, kSetupCue, 0, 2) == 0) {
        int32_t active = Raw(el, kSetupCue, 0, 4);
        auto follow = [&](uint32_t cueElement, uint32_t pairElement) {
            CElement* cue = E(el, cueElement);
            if (cue == nullptr)
                return;
            // If either channel of a pair is cued, both are. Testing c + 1 keeps the last channel
            // of an odd count out.
            for (uint32_t c = 0; c + 1 < cue->Instances(); c += 2) {
                if (Raw(el, pairElement, c, 0) == 0)
                    continue;
                if (cue->GetRawValue(c, 0) || cue->GetRawValue(c + 1, 0)) {
                    ByIndex(el, cueElement, c, 0, 1, f);
                    ByIndex(el, cueElement, c + 1, 0, 1, f);
                }
            }
        };
        if (active == 3)
            follow(kSetupCueKeyIn, kInputDyna1Pair);
        if (active == 4)
            follow(kSetupCueInput, kInputPair);
        if (active == 6) {
            follow(kSetupCueMix, kMixPair);
            follow(kSetupCueMatrix, kMatrixPair);
            follow(kSetupCueStereo, kStereoPair);
        }
    }
    // Effect k belongs to rack k + 4, so effect 1 looks at rack 5; its cue is cleared unless the
    // mount value is 3.
    for (uint32_t k = 0; k < 4; ++k)
        if (Raw(el, kSetupCueEffect, k, 0) == 1 && Raw(el, kRackMount, k + 4, 0) != 3)
            ByIndex(el, kSetupCueEffect, k, 0, 0, f);
    KeyInCueCheck(el, f);
    M(el)->RebuildPatchCaches();
    CopyHeadAmpToInputs(el, d);
    // Columns are channel count, pair element and first index in the selection element. For matrix
    // pair 2/3, index 16 + 2 = 18 is copied to 19.
    static const uint32_t kPairRows[3][3] = {{16, kMixPair, 0}, {8, kMatrixPair, 16}, {2, kStereoPair, 24}};
    for (const auto& row : kPairRows)
        for (uint32_t k = 0; k < row[0]; k += 2)
            if (Raw(el, row[1], k, 0) == 1)
                ByIndex(el, kSetupGlobalPasteChSelOut, k + row[2] + 1, 0,
                        Raw(el, kSetupGlobalPasteChSelOut, k + row[2], 0), mask | 8);
    return 0;
}

// Finishes what P2 began: puts back pan, attenuator and links, sets defaults for entry 0, and
// takes the filter off. It relies on the values P2 left in the state.
int Q2(CElement** el, RecallProcRec* r, uint32_t mask, int, int)
{
    FilterState& s = State(el);
    CLibraryStorage* lib = Lib(el, kLibraryInputChannel);
    uint32_t c = r->channel;
    Guarded(el, kInputPan, c, 0, s.keptPan[0], mask);
    Guarded(el, kInputPan, c, 1, s.keptPan[1], mask);
    Guarded(el, kInputAttenuator, c, 0, s.keptAtt[0], mask);
    Guarded(el, kInputAttenuator, c, 1, s.keptAtt[1], mask);
    if (r->entry == 0) {
        if (Raw(el, kSetupPreference, 20, 0) == 1)
            Guarded(el, kInputFader, c, 0, ConsoleFacts::kFaderNominal, mask);
        for (uint32_t m = 0; m < Inst(el, kMixBusType) && m < ConsoleFacts::kMixes; ++m)
            if (Raw(el, kMixBusType, m, 0) == ConsoleFacts::kBusFixed)
                Guarded(el, kInputToMix, c, ConsoleFacts::sendParam(int(m)), 0, mask);
        if (CElement* icon = E(el, kIconInputChannel))
            icon->SetValueGuarded(c, 0, icon->GetIndParamDefault(c, 0), mask, kOriginUser);
    }
    const uint32_t links[2] = {kInputDyna2Link, kInputEQLink};
    for (int k = 0; k < 2; ++k) {
        // The entry gets its own link back, and the channel takes the same value, so a recalled
        // link is set after the recalled values are in place.
        SetEntryLink(lib, r, links[k], s.keptLinks[k]);
        Guarded(el, links[k], c, 0, s.keptLinks[k], mask);
    }
    CopyHeadAmpToInputs(el, mask);
    // ChannelFilter kept the recall off the name and icon, so for entry 0 they are set to the
    // channel's defaults here.
    if (r->entry == 0) {
        if (CElement* name = E(el, kNameInputChannel))
            for (uint32_t p = 0; p < 2; ++p)
                name->SetValueGuarded(c, p, name->GetIndParamDefault(c, p), mask, kOriginUser);
        if (CElement* icon = E(el, kIconInputChannel))
            icon->SetValueGuarded(c, 0, icon->GetIndParamDefault(c, 0), mask, kOriginUser);
    }
    if (s.installed)
        Restore(el, lib);
    // The filters hold back kInputHA, so the library does not apply the entry's head amp values to
    // the channel; they are kept in kBackupInputHA instead.
    int32_t ha0 = EntryValue(el, lib, r, kInputHA, 0, 0), ha1 = EntryValue(el, lib, r, kInputHA, 1, 0);
    Guarded(el, kBackupInputHA, c, 0, ha0, mask);
    Guarded(el, kBackupInputHA, c, 1, ha1, mask);
    KeyInCueCheck(el, mask);
    return 0;
}

int Q3(CElement** el, RecallProcRec* r, uint32_t mask, int, int)
{
    FilterState& s = State(el);
    CLibraryStorage* lib = Lib(el, kLibraryOutputChannel);
    // Has to choose the same row as P3, or the kept links would go to elements of another kind.
    uint32_t variant = r->entry == 0 ? r->memberSet : r->entryMemberSet;
    if (variant > 2)
        variant = 0;
    static const uint32_t kLinks[3][2] = {
        {kMixDynaLink, kMixEQLink}, {kMatrixDynaLink, kMatrixEQLink}, {kStereoDynaLink, kStereoEQLink}};
    static const uint32_t kNames[3] = {kNameMixModule, kNameMatrixModule, kNameStereoOutModule};
    static const uint32_t kIcons[3] = {kIconMixChannel, kIconMatrixChannel, kIconStereoChannel};
    for (int k = 0; k < 2; ++k) {
        SetEntryLink(lib, r, kLinks[variant][k], s.keptLinks[k]);
        Guarded(el, kLinks[variant][k], r->channel, 0, s.keptLinks[k], mask);
    }
    if (r->entry == 0) {
        if (CElement* n = E(el, kNames[variant]))
            for (uint32_t p = 0; p < 2; ++p)
                n->SetValueGuarded(r->channel, p, n->GetIndParamDefault(r->channel, p), mask, kOriginUser);
        if (CElement* i = E(el, kIcons[variant]))
            i->SetValueGuarded(r->channel, 0, i->GetIndParamDefault(r->channel, 0), mask, kOriginUser);
        if (s.installed)
            Restore(el, lib);
    }
    return 0;
}

int Q5(CElement** el, RecallProcRec*, uint32_t mask, int, int)
{
    KeyInCueCheck(el, mask);
    return 0;
}

int Q6(CElement** el, RecallProcRec* r, uint32_t mask, int, int flag)
{
    if (r->entry == 0xFFFF && !flag)
        return 0;
    for (uint32_t p = 0; p < 4; ++p)
        Guarded(el, kEffect, r->channel, p, Raw(el, kBackupLibraryTitle, kLibraryEffect, p), mask);
    return 0;
}

int Q7(CElement** el, RecallProcRec* r, uint32_t mask, int, int flag)
{
    if (r->entry == 0xFFFF && !flag)
        return 0;
    FilterState& s = State(el);
    if (r->entry != 0 && r->entry != 0xFFFF) {
        // One bit per unit whose kTallowSetup and kSetupTallow values differ; unit 3 gives 8. This
        // must run before the loop below, which copies one to the other. The 32-bit word limits it
        // to 32 units.
        uint32_t units = 0;
        for (uint32_t u = 0; u < Inst(el, kSetupTallow) && u < 32; ++u)
            for (uint32_t p = 0; p < 2; ++p)
                if (Raw(el, kTallowSetup, u, p) != Raw(el, kSetupTallow, u, p))
                    units |= 1u << u;
        if (units != 0 && M(el)->NotificationsEnabled()) {
            MemAPINotifyRec rec {kEventRecallResult, M(el), kLibraryHeadAmp, r->entry, units, 0, 0, 0, 0};
            NotifyCallbackList(M(el)->CallbackList(kEventRecallResult), mask ? mask : kMaskAll, &rec);
        }
    }
    for (uint32_t u = 0; u < Inst(el, kSetupTallow); ++u)
        for (uint32_t p = 0; p < 2; ++p)
            Guarded(el, kTallowSetup, u, p, Raw(el, kSetupTallow, u, p), mask);
    for (uint32_t u = 0; u < Inst(el, kTallow); ++u) {
        // For type 2, parameters 5 to 12 are rounded up to a multiple of 6: 7 becomes 12, -7
        // becomes -6, and 12 stays. Negative values are handled apart because integer division
        // cuts toward zero.
        if (Raw(el, kSetupTallowType, u, 0) == 2)
            for (uint32_t p = 5; p <= 12; ++p) {
                int32_t g = Raw(el, kTallow, u, p);
                int32_t up = g >= 0 ? (g + 5) / 6 * 6 : -(-g / 6 * 6);
                if (up != g)
                    Guarded(el, kTallow, u, p, up, mask);
            }
        // Parameter 0 gets back its value from before the recall, as P5 saved it; tallowWork has
        // room for eight units.
        if (u < 8)
            Guarded(el, kTallow, u, 0, s.tallowWork[u], mask);
    }
    if (r->entry == 0 || r->entry == 1) {
        uint32_t m = mask;
        if (!M(el)->IsRangeCheckOff())
            m = Raw(el, kBackupKeySelect, 0, 44) ? 1739u : kMaskAll;
        if (CElement* link = E(el, kSceneHALink))
            link->SetValueGuarded(0, 1, int32_t(r->entry) + 1, m, kOriginUser);
    }
    return 0;
}

int Q8(CElement** el, RecallProcRec*, uint32_t mask, int, int)
{
    for (uint32_t c : {0u, 1u})
        Guarded(el, kSetupTCEventSetting, c, 5, 0, mask);
    return 0;
}

// Marks a parameter as changed under kMaskConsole without writing a value. The constant 0 lets the
// procedures below return the result directly.
int MarkConsole(CElement** el, uint32_t e, uint32_t c, uint32_t p)
{
    if (CElement* x = E(el, e))
        x->SetChanged(c, p, kMaskConsole);
    return 0;
}
int Q9(CElement** el, RecallProcRec* r, uint32_t, int, int) { return MarkConsole(el, kInputEQ, r->channel, 2); }
int Q10(CElement** el, RecallProcRec* r, uint32_t, int, int) { return MarkConsole(el, kMixEQ, r->channel, 2); }
int Q11(CElement** el, RecallProcRec* r, uint32_t, int, int) { return MarkConsole(el, kMatrixEQ, r->channel, 2); }
int Q12(CElement** el, RecallProcRec* r, uint32_t, int, int) { return MarkConsole(el, kStereoEQ, r->channel, 2); }
int Q13(CElement** el, RecallProcRec* r, uint32_t, int, int)
{
    MarkConsole(el, kInputDynamics1, r->channel, 0);
    KeyInCueCheck(el, 18);
    return 0;
}
int Q14(CElement** el, RecallProcRec* r, uint32_t, int, int) { return MarkConsole(el, kInputDynamics2, r->channel, 0); }
int Q15(CElement** el, RecallProcRec* r, uint32_t, int, int) { return MarkConsole(el, kMixDynamics, r->channel, 0); }
int Q16(CElement** el, RecallProcRec* r, uint32_t, int, int) { return MarkConsole(el, kMatrixDynamics, r->channel, 0); }
int Q17(CElement** el, RecallProcRec* r, uint32_t, int, int) { return MarkConsole(el, kStereoDynamics, r->channel, 0); }
int Q18(CElement** el, RecallProcRec* r, uint32_t, int, int)
{
    for (uint32_t p = 0; p < 4; ++p)
        MarkConsole(el, kEffect, r->channel, p);
    return 0;
}

// The rights elements whose current key follows the guest key at user level 1.
const uint32_t kRightsElements[] = {kUK_Admin_Power_Users,
                                    kUK_Input_Processing,
                                    kUK_Input_On_Fad,
                                    kUK_Mix_Processing,
                                    kUK_Mix_On_Fad,
                                    kUK_Matrix_Processing,
                                    kUK_Matrix_On_Fad,
                                    kUK_St_Mono_Processing,
                                    kUK_St_Mono_On_Fad,
                                    kUK_DCA1_8,
                                    kUK_Rack1_8,
                                    kUK_HA,
                                    kUK_Mute_Assign,
                                    kUK_DCA_Assign,
                                    kUK_Input_Module_Patch,
                                    kUK_Output_Module_Patch,
                                    kUK_Input_Name,
                                    kUK_Output_Name,
                                    kUK_With_Mix_Send,
                                    kUK_With_Matrix_Send};

// Copies by position, so the target needs the same instances and parameters as the source; the
// results of the writes are not reported.
void CopyRights(CElement** el, uint32_t from, uint32_t to, uint32_t mask)
{
    CElement* s = E(el, from);
    if (s == nullptr)
        return;
    for (uint32_t c = 0; c < s->Instances(); ++c)
        for (uint32_t p = 0; p < s->ParamCount(); ++p)
            Guarded(el, to, c, p, s->GetRawValue(c, p), mask);
}
// Acts only if the current user level equals the given one. The last argument is a procedure
// number of the recall table; 20 and 22 copy from the admin backups, 21 and 23 from the guest
// ones.
int UserKeys(CElement** el, uint32_t mask, int32_t level, uint32_t which)
{
    if (Raw(el, kUK_UserLevel, 0, 0) != level)
        return 0;
    switch (which) {
    case 20:
        CopyRights(el, kBackupPreferenceAdmin, kSetupPreference, mask);
        CopyRights(el, kBackupPreferenceByteAdmin, kSetupPreferenceByte, mask);
        break;
    case 21:
        CopyRights(el, kBackupPreferenceGuest, kSetupPreference, mask);
        CopyRights(el, kBackupPreferenceByteGuest, kSetupPreferenceByte, mask);
        break;
    case 22:
        CopyRights(el, kBackupUserDefineAdmin, kSetupUserDefine, mask);
        break;
    case 23:
        CopyRights(el, kBackupUserDefineGuest, kSetupUserDefine, mask);
        break;
    }
    return 0;
}
int Q19(CElement** el, RecallProcRec*, uint32_t mask, int, int)
{
    if (Raw(el, kUK_UserLevel, 0, 0) != 1)
        return 0;
    for (uint32_t e : kRightsElements) {
        CElement* x = E(el, e);
        if (x == nullptr)
            continue;
        for (uint32_t c = 0; c < x->Instances(); ++c)
            Guarded(el, e, c, 1, x->GetRawValue(c, 0), mask);
    }
    return UserKeys(el, mask, 1, 20);
}
int Q20(CElement** el, RecallProcRec*, uint32_t mask, int, int) { return UserKeys(el, mask, 1, 20); }
int Q21(CElement** el, RecallProcRec*, uint32_t mask, int, int) { return UserKeys(el, mask, 0, 21); }
int Q22(CElement** el, RecallProcRec*, uint32_t mask, int, int) { return UserKeys(el, mask, 1, 22); }
int Q23(CElement** el, RecallProcRec*, uint32_t mask, int, int) { return UserKeys(el, mask, 0, 23); }

int Q25(CElement** el, RecallProcRec* r, uint32_t, int, int)
{
    constexpr uint32_t kLastScene = 300;
    constexpr uint32_t kEditUndoStatusParam = 11; // kBackupLibrary's kLibEditUndoStatus
    if (r->entry == kLastScene && Raw(el, kBackupLibrary, kLibraryScene, kEditUndoStatusParam) == 1)
        if (CElement* lib = E(el, kBackupLibrary))
            lib->SetValue(kLibraryScene, kEditUndoStatusParam, 0, kMaskAll, kOriginUser);
    return 0;
}

// Writes the head amp settings behind the channel's patched input into the entry or block. They
// are read from the addresses of the patched source, so they show its current state.
int Q26(CElement** el, RecallProcRec* r, uint32_t, int, int)
{
    CLibraryStorage* lib = Lib(el, kLibraryInputChannel);
    uint32_t source = uint32_t(Raw(el, kPatchInInput, r->channel, 0));
    ElementAddressRec a[4];
    int32_t v[4] = {0, 0, 0, 0}; // phantom, gain, high-pass frequency, high-pass on
    if (GetHeadAmpParamAddresses(el, source, a)) {
        // The address list and v are ordered differently: the addresses run gain, phantom,
        // high-pass on, high-pass frequency.
        v[0] = Raw(el, a[1].element, a[1].channel, uint32_t(a[1].parameter));
        v[1] = Raw(el, a[0].element, a[0].channel, uint32_t(a[0].parameter));
        v[2] = Raw(el, a[3].element, a[3].channel, uint32_t(a[3].parameter));
        v[3] = Raw(el, a[2].element, a[2].channel, uint32_t(a[2].parameter));
    } else if (CElement* ha = E(el, kInputHA)) {
        // Without head amp addresses for the source the other three values stay 0, and the
        // frequency gets its type default.
        v[2] = ha->GetIndParamTypeDefault(2);
    }
    if (r->entry == 0xFFFF) {
        if (r->block == nullptr)
            return 0;
        // Bytes 28 to 31 hold phantom, gain, frequency and high-pass on, cut to eight bits. The
        // checksum has to be sealed after they are written, since they change the block's content.
        r->block[28] = uint8_t(v[0]);
        r->block[29] = uint8_t(v[1]);
        r->block[31] = uint8_t(v[3]);
        r->block[30] = uint8_t(v[2]);
        SealBlockChecksum(r->block, 328);
    } else if (lib != nullptr) {
        lib->SetEntryValue(r->entry, kInputHA, 0, 0, v[0], 0);
        lib->SetEntryValue(r->entry, kInputHA, 1, 0, v[1], 0);
        lib->SetEntryValue(r->entry, kInputHA, 3, 0, v[3], 0);
        lib->SetEntryValue(r->entry, kInputHA, 2, 0, v[2], 0);
    }
    return 0;
}

} // namespace

// Ends the references handed out by State for this model, so it must not run during a recall on
// it.
void ReleaseRecallFilterState(const CMixerMemory* model)
{
    std::lock_guard<std::mutex> lock(gStatesMutex);
    gStates.erase(model);
}

void KeyInCueCheck(CElement** el, uint32_t mask)
{
    CElement* dyn = E(el, kInputDynamics1);
    if (dyn == nullptr || !dyn->HasChanges(1))
        return;
    CElement* cue = E(el, kSetupCueKeyIn);
    if (cue == nullptr)
        return;
    // Looks only at the first cued channel: with channels 3 and 7 cued, 7 is not examined. The cue
    // is released when parameter 1 of the dynamics is above 1; 0 and 1 leave it on.
    for (uint32_t c = 0; c < cue->Instances(); ++c) {
        if (cue->GetRawValue(c, 0) != 1)
            continue;
        if (dyn->GetRawValue(c, 1) > 1)
            cue->SetValueGuarded(c, 0, 0, mask | 0x12, kOriginUser);
        break;
    }
}

// The position is the procedure number, so the order must not change; numbers without work hold
// P0.
const RecallProcFn kPreRecallProcTable[kQarnPreRecallProcCount] = {P0, P0, P2, P3, P4, P5, P6, P7, P8};

// From Q1 on, a function's number is its position here. Q0 also fills 4 and 24 so that the later
// numbers keep their places.
const RecallProcFn kRecallProcTable[kQarnRecallProcCount] = {Q0,  Q1,  Q2,  Q3,  Q0,  Q5,  Q6,  Q7,  Q8,
                                                             Q9,  Q10, Q11, Q12, Q13, Q14, Q15, Q16, Q17,
                                                             Q18, Q19, Q20, Q21, Q22, Q23, Q0,  Q25, Q26};

const RecallProcFn kPostReadProcTable[kQarnPostReadProcCount] = {Q0, Q25, Q26};
