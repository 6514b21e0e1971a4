/*
 * Decides which cues are on when one is switched, and keeps the active kind, the saved groups, the
 * indicators and the effective on states in step. CueProcedure is the core: a more urgent kind
 * puts the active group aside on a stack, a less urgent one discards it, and releasing the last
 * cue can bring a saved group back. The key-in, external and effect handlers add their own
 * exclusions around it. The other handlers derive monitor, delay, talkback and surround settings
 * from one change. A handler returns 1 to accept the record, sometimes with an altered value, and
 * 0 to refuse it.
 */
#include "console/logic/mem_proc_cue_solo.h"

#include <atomic>

#include "console/logic/mem_proc_helpers.h"
#include "console/model/mem_proc_params.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_model_utils.h"

using namespace ElemIdx;
using namespace ProcAccess;
using namespace ProcWrite;

namespace {

// Up from the first entry into CueProcedure until that outermost call ends; read from outside
// through CueProcedureRunning.
std::atomic<bool> gCueRunning {false};

// kSetupCue parameters.
constexpr uint32_t kSoloOn = 1, kCueLast = 2, kCueActive = 4, kFaderCueRelease = 13, kClearCue = 14;
constexpr uint32_t kCueOn = 0;
constexpr uint32_t kPreferenceCueSelect = 46; // kSetupPreference channel: a cue selects its channel
constexpr uint32_t kUnpairedChannels = 4; // the last channels of the bus cue elements
// Entry 0 of kSetupCueStack is the top, and kKindNone marks an empty entry.
constexpr uint32_t kStackDepth = 6;
// Secondary writes use the mask without bit 5, because that bit is set on its own for cues
// released on account of their fader.
constexpr uint32_t kMaskNoFaderRelease = ~uint32_t(32);
constexpr uint32_t kMaskCueRelease = 32;
constexpr uint32_t kMaskMomentary = 18;

// Cue kinds; a lower number pre-empts a higher one.
enum : int32_t {
    kKindNone = 0,
    kKindExternal = 1,
    kKindEffect = 2,
    kKindKeyIn = 3,
    kKindInput = 4,
    kKindDCA = 5,
    kKindBus = 6
};

// Indicator channels of kBackupIndicator.
enum : uint32_t {
    kIndInput = 2,
    kIndMix = 3,
    kIndMatrix = 4,
    kIndStereo = 5,
    kIndDCA = 6,
    kIndKeyIn = 7,
    kIndEffect = 8,
    kIndExternal = 9
};

// One cue element with the elements that belong to it. Kinds are compared by number, and several
// rows may share one kind, as the three bus rows do.
struct CueRow {
    uint32_t cue;
    uint32_t pair; // 0 none
    uint32_t stack; // 0 none
    int32_t kind;
    uint32_t fader; // 0 none
    uint32_t selectBase;
};
// The order matters: kBusRows relies on the input, DCA, mix, matrix and stereo rows coming first.
// Code also compares row addresses, so pass rows by pointer or reference and never as copies.
constexpr CueRow kRows[8] = {
    {kSetupCueInput, kInputPair, kSetupCueStackInput, kKindInput, kInputFader, 0},
    {kSetupCueDCA, 0, kSetupCueStackDCA, kKindDCA, kDCAFader, 0},
    {kSetupCueMix, kMixPair, kSetupCueStackMix, kKindBus, kMixFader, 56},
    {kSetupCueMatrix, kMatrixPair, kSetupCueStackMatrix, kKindBus, kMatrixFader, 72},
    {kSetupCueStereo, kStereoPair, kSetupCueStackStereo, kKindBus, kStereoFader, 80},
    {kSetupCueKeyIn, 0, 0, kKindKeyIn, 0, 0},
    {kSetupCueEffect, 0, 0, kKindEffect, 0, 0},
    {kSetupCueExternal, 0, 0, kKindExternal, 0, 0},
};
constexpr unsigned kBusRows = 5; // rows 0..4 take part in pairing and selection

const CueRow* RowOf(uint32_t element)
{
    for (const CueRow& r : kRows)
        if (r.cue == element)
            return &r;
    return nullptr;
}
// Valid only for a pointer into kRows, since it is a pointer difference.
unsigned RowIndex(const CueRow* r) { return unsigned(r - kRows); }

// Channels of a row that take part in pairing and channel selection.
uint32_t PairedRange(CElement** el, const CueRow& r)
{
    // An element with four or fewer channels yields 0, which also keeps the unsigned subtraction
    // from wrapping. Rows from index 5 on yield 0 as well.
    uint32_t n = Inst(el, r.cue);
    return RowIndex(&r) < kBusRows && n > kUnpairedChannels ? n - kUnpairedChannels : 0;
}
bool RowPaired(CElement** el, const CueRow& r, uint32_t c)
{
    return r.pair != 0 && c < PairedRange(el, r) && Paired(el, r.pair, c);
}

int32_t Active(CElement** el) { return Raw(el, kSetupCue, 0, kCueActive); }
void SetActive(CElement** el, int32_t k, uint32_t mask) { ByIndex(el, kSetupCue, 0, kCueActive, k, mask); }

// Moves the on states of a kind into its stack elements and leaves its cues off. A row without a
// stack element is only cleared, so its states cannot come back.
void SaveCueGroup(CElement** el, int32_t kind, uint32_t mask)
{
    for (const CueRow& r : kRows) {
        if (r.kind != kind)
            continue;
        for (uint32_t c = 0; c < Inst(el, r.cue); ++c) {
            // The copy has to come before the clearing below, or zeros would be saved.
            if (r.stack != 0)
                ByIndex(el, r.stack, c, kCueOn, Raw(el, r.cue, c, kCueOn), mask);
            ByIndex(el, r.cue, c, kCueOn, 0, mask);
        }
    }
}
// The reverse of SaveCueGroup; the saved copy is emptied as it is read, so one save is restored at
// most once.
void RestoreCueGroup(CElement** el, int32_t kind, uint32_t mask)
{
    for (const CueRow& r : kRows) {
        if (r.kind != kind || r.stack == 0)
            continue;
        for (uint32_t c = 0; c < Inst(el, r.stack); ++c) {
            ByIndex(el, r.cue, c, kCueOn, Raw(el, r.stack, c, kCueOn), mask);
            ByIndex(el, r.stack, c, kCueOn, 0, mask);
        }
    }
}
// Drops a kind for good: both the live cues and any saved copy go to 0.
void ClearCueGroup(CElement** el, int32_t kind, uint32_t mask)
{
    for (const CueRow& r : kRows) {
        if (r.kind != kind)
            continue;
        for (uint32_t c = 0; c < Inst(el, r.cue); ++c)
            ByIndex(el, r.cue, c, kCueOn, 0, mask);
        for (uint32_t c = 0; r.stack != 0 && c < Inst(el, r.stack); ++c)
            ByIndex(el, r.stack, c, kCueOn, 0, mask);
    }
}

// The stack is never marked for a client.
void Push(CElement** el, int32_t kind)
{
    // Shifts from the deep end so that each entry is read before it is overwritten. With six
    // entries in use, the deepest one drops out.
    for (uint32_t i = kStackDepth - 1; i > 0; --i)
        ByIndex(el, kSetupCueStack, i, 0, Raw(el, kSetupCueStack, i - 1, 0), 0);
    ByIndex(el, kSetupCueStack, 0, 0, kind, 0);
}
int32_t Top(CElement** el) { return Raw(el, kSetupCueStack, 0, 0); }
// Removes the top entry and fills the bottom with 0. External and effect are removed like the
// others but reported as kKindNone, so the caller does not make them active again.
int32_t Pop(CElement** el)
{
    int32_t top = Top(el);
    for (uint32_t i = 0; i + 1 < kStackDepth; ++i)
        ByIndex(el, kSetupCueStack, i, 0, Raw(el, kSetupCueStack, i + 1, 0), 0);
    ByIndex(el, kSetupCueStack, kStackDepth - 1, 0, 0, 0);
    return (top == kKindExternal || top == kKindEffect) ? kKindNone : top;
}

bool AnyOn(CElement** el, uint32_t cue)
{
    for (uint32_t c = 0; c < Inst(el, cue); ++c)
        if (Raw(el, cue, c, kCueOn) != 0)
            return true;
    return false;
}

void SetIndicator(CElement** el, uint32_t channel, int32_t on, uint32_t mask)
{
    ByIndex(el, kBackupIndicator, channel, 0, on, mask);
}

// Shows the active kind only, after switching all eight indicators off. It reads the stored cue
// states, so the changed value must be in the model before the call.
void Indicators(CElement** el, const CueRow& row, int32_t v, uint32_t mask)
{
    for (uint32_t i = kIndInput; i <= kIndExternal; ++i)
        SetIndicator(el, i, 0, mask);
    switch (Active(el)) {
    case kKindExternal:
        if (AnyOn(el, kSetupCueExternal))
            SetIndicator(el, kIndExternal, 1, mask);
        break;
    case kKindEffect:
        if (AnyOn(el, kSetupCueEffect))
            SetIndicator(el, kIndEffect, 1, mask);
        break;
    case kKindKeyIn:
        if (AnyOn(el, kSetupCueKeyIn))
            SetIndicator(el, kIndKeyIn, 1, mask);
        break;
    case kKindInput:
        SetIndicator(el, kIndInput, 1, mask);
        break;
    case kKindDCA:
        SetIndicator(el, kIndDCA, 1, mask);
        break;
    case kKindBus:
        // A bus cue just switched on lights its own indicator alone, even if other bus elements
        // have cues on. On a release, each bus element that still has a cue lights up.
        if (v != 0 && row.kind == kKindBus) {
            SetIndicator(el,
                         row.cue == kSetupCueMix      ? kIndMix
                         : row.cue == kSetupCueMatrix ? kIndMatrix
                                                      : kIndStereo,
                         1, mask);
        } else {
            if (AnyOn(el, kSetupCueMix))
                SetIndicator(el, kIndMix, 1, mask);
            if (AnyOn(el, kSetupCueMatrix))
                SetIndicator(el, kIndMatrix, 1, mask);
            if (AnyOn(el, kSetupCueStereo))
                SetIndicator(el, kIndStereo, 1, mask);
        }
        break;
    default:
        break;
    }
}

// Cues of one kind that are on; a paired couple counts once.
int CountOn(CElement** el, int32_t kind)
{
    int n = 0;
    for (const CueRow& r : kRows) {
        if (r.kind != kind)
            continue;
        for (uint32_t c = 0; c < Inst(el, r.cue); ++c) {
            if (Raw(el, r.cue, c, kCueOn) == 0)
                continue;
            // The odd channel of a couple is skipped when the even one is on too. Channels 2 and 3
            // paired and both on count as 1; with only channel 3 on, the count is also 1.
            if ((c & 1) && RowPaired(el, r, c) && Raw(el, r.cue, c ^ 1, kCueOn) != 0)
                continue;
            ++n;
        }
    }
    return n;
}

// The cue procedure shared by the cue elements.
int CueProcedure(CElement** el, ChangeRec* rec, uint32_t mask)
{
    // An element outside the table leaves before the running flag is raised, so there is nothing
    // to lower on that path.
    const CueRow* row = RowOf(uint32_t(rec->element));
    if (row == nullptr)
        return 1;
    // A released cue runs this procedure again inside; the flag stays up until the outer one ends.
    const bool outer = !gCueRunning.exchange(true);
    const uint32_t ch = uint32_t(rec->channel);
    const int32_t v = rec->value;
    const uint32_t m = mask & kMaskNoFaderRelease;
    // Read once at the start; the mode decides whether groups may be stacked at all.
    const bool last = Raw(el, kSetupCue, 0, kCueLast) != 0;
    const bool paired = RowPaired(el, *row, ch);

    // Last-cue mode: one cue at a time, the paired partner with it.
    if (last) {
        for (const CueRow& r : kRows)
            for (uint32_t c = 0; c < Inst(el, r.cue); ++c) {
                if (&r == row && c == ch)
                    continue;
                // The partner follows the new value in both directions, so a release switches the
                // couple off together.
                if (&r == row && paired && c == (ch ^ 1))
                    ByIndex(el, r.cue, c, kCueOn, v, m);
                else
                    ByIndex(el, r.cue, c, kCueOn, 0, m);
            }
    }

    // The active kind and the stack.
    const int32_t k = row->kind;
    const int32_t d = Active(el);
    // Example: a DCA cue is on (active 5) and an input cue (4) comes on. The DCA group is saved, 5
    // is pushed and 4 becomes active. Releasing that input cue pops 5, restores the DCA cues and
    // makes 5 active again.
    if (v != 0) {
        if (!last) {
            if (k < d) {
                SaveCueGroup(el, d, m);
                Push(el, d);
            } else if (k > d) {
                // A less urgent kind ends the active one. Stack entries up to k are then dropped,
                // stopping once k itself is popped: with 4 active and 5 on the stack, a bus cue
                // (6) clears the input group, pops 5 and leaves the stack empty.
                ClearCueGroup(el, d, m);
                while (Top(el) != kKindNone && Top(el) <= k)
                    if (Pop(el) == k)
                        break;
            }
        }
        SetActive(el, k, mask);
    } else if (CountOn(el, k) <= 1) {
        // The cue being released is still stored as on, so a count of 1 means it is the last of
        // its kind. While others remain, the active kind and the stack stay as they are.
        int32_t f = kKindNone;
        if (!last) {
            f = Pop(el);
            // Only a kind less urgent than the one that was active comes back from its stack
            // elements.
            if (f > d)
                RestoreCueGroup(el, f, m);
        }
        // Must precede the nested runs below, because they read the active kind again and would
        // otherwise compare against the kind that just ended.
        SetActive(el, f, mask);
        if (!last) {
            // With fader release on, a restored cue is dropped at once if its fader is no longer
            // at 0. Each one runs through the whole procedure, so releasing the last of them may
            // bring back the next saved kind.
            if (Raw(el, kSetupCue, 0, kFaderCueRelease) != 0) {
                for (const CueRow& r : kRows) {
                    if (r.kind != f || r.fader == 0)
                        continue;
                    for (uint32_t c = 0; c < Inst(el, r.cue) && c < Inst(el, r.fader); ++c) {
                        if (Raw(el, r.cue, c, kCueOn) == 0 || Raw(el, r.fader, c, 0) == 0)
                            continue;
                        E(el, r.cue)->RunRelatedProc(c, kCueOn, 0, 0, mask);
                        E(el, r.cue)->SetChanged(c, kCueOn, kMaskCueRelease);
                    }
                }
            }
            if (f == kKindInput || f == kKindBus) {
                for (const CueRow& r : kRows) {
                    if (r.kind != f || r.pair == 0)
                        continue;
                    // A restored cue whose paired partner is off switches the partner on,
                    // whichever side of the couple it is. The first hit completes the couple, so
                    // the other side then fails the test.
                    for (uint32_t c = 0; c < PairedRange(el, r); ++c) {
                        if (!Paired(el, r.pair, c) || Raw(el, r.cue, c, kCueOn) == 0 ||
                            Raw(el, r.cue, c ^ 1, kCueOn) != 0)
                            continue;
                        E(el, r.cue)->RunRelatedProc(c ^ 1, kCueOn, 1, 0, mask);
                        ByIndex(el, r.cue, c ^ 1, kCueOn, 1, m);
                    }
                }
            }
        }
    }

    // Channel selection by cue, and the paired partner.
    if (RowIndex(row) < kBusRows && ch < PairedRange(el, *row)) {
        // Only switching on selects a channel, and a DCA cue never does. The selection number is
        // the row's base plus the channel: mix channel 3 gives 56 + 3 = 59.
        if (v == 1 && Raw(el, kSetupPreference, kPreferenceCueSelect, 0) == 1 && row->kind != kKindDCA) {
            Guarded(el, kBackupKeySelect, 0, ParamIdx::kKeySelectSelCh, int32_t(row->selectBase + ch), mask);
            // An input cue also ends the key-in cue of the same channel.
            if (row->cue == kSetupCueInput)
                ByIndex(el, kSetupCueKeyIn, ch, kCueOn, 0, m);
        }
        if (paired)
            ByIndex(el, row->cue, ch ^ 1, kCueOn, v, m);
    }

    // The value itself, and the channels' effective on states.
    ByIndex(el, row->cue, ch, kCueOn, v, mask);
    UpdateEffectiveOnStates(el, mask);

    // The indicators.
    Indicators(el, *row, v, mask);
    // Nested runs leave the flag alone; lowering it there would end it while the outer run is
    // still writing.
    if (outer)
        gCueRunning = false;
    return 1;
}

// Empties the stack along with the cues, so that a later release finds no kind to return to. The
// effective on states follow once all cues are off.
void ClearAllCues(CElement** el, uint32_t mask)
{
    for (const CueRow& r : kRows)
        for (uint32_t c = 0; c < Inst(el, r.cue); ++c)
            ByIndex(el, r.cue, c, kCueOn, 0, mask);
    for (uint32_t i = 0; i < kStackDepth; ++i)
        ByIndex(el, kSetupCueStack, i, 0, 0, 0);
    SetActive(el, kKindNone, mask);
    UpdateEffectiveOnStates(el, mask);
    for (uint32_t i = kIndInput; i <= kIndExternal; ++i)
        Guarded(el, kBackupIndicator, i, 0, 0, mask);
}

// Both first and last are included, and the element's size limits the range. Passing ~0u as the
// exception spares no channel.
void ClearChannels(CElement** el, uint32_t cue, uint32_t first, uint32_t last, uint32_t except, uint32_t mask)
{
    for (uint32_t c = first; c <= last && c < Inst(el, cue); ++c)
        if (c != except)
            ByIndex(el, cue, c, kCueOn, 0, mask);
}
// The last index given is one past the end; the size check in ClearChannels stops the loop before
// it.
void ClearAll(CElement** el, uint32_t cue, uint32_t mask) { ClearChannels(el, cue, 0, Inst(el, cue), ~0u, mask); }
// Writes only channels that are still on. The channel whose release led here is already stored as
// 0 by CueProcedure and is therefore skipped.
void SwitchOffGuarded(CElement** el, uint32_t cue, uint32_t count, uint32_t mask)
{
    for (uint32_t c = 0; c < count && c < Inst(el, cue); ++c)
        if (Raw(el, cue, c, kCueOn) != 0)
            Guarded(el, cue, c, kCueOn, 0, mask);
}

constexpr uint32_t kKeyInChannels = 56;

// --- monitor
constexpr uint32_t kMonitorStereoA = 1, kMonitorStereoLCR = 3, kMonitorDefineAssignL = 4, kMonitorDefineAssignR = 5,
                   kMonitorSurrLevel = 12, kMonitorLevel = 13;
constexpr int32_t kFirstSecondRangeSource = 13; // define-assign sources 1..12, then 13 and above
constexpr uint32_t kMaskMonitorLevel = ~uint32_t(0x14);

// 0 and below mean no source, 1 to 12 the first range, 13 and above the second.
int SourceRange(int32_t v) { return v <= 0 ? 0 : v < kFirstSecondRangeSource ? 1 : 2; }

// --- surround monitor
constexpr uint32_t kMonitorMatrix = 0, kBassManagePattern = 29, kBassManageHPF = 31, kMonitorBusSolo = 41,
                   kSurrMonitorSPL85 = 43, kMonitorSurrSPL85Level = 44, kSnapToSPL85 = 45, kSpeakerOscOn = 46,
                   kSpeakerOscRotOn = 47;
constexpr uint32_t kMonitorBusOnBK = 3, kSpeakerOscBus = 4;
constexpr uint32_t kSurroundBusChannels = 8;

// HPF, HPF2, HPF3, LPF1, LPF2, ATT, ATT2, AMP by pattern.
constexpr int32_t kBassPatterns[5][8] = {{1, 1, 1, 1, 1, 0, 0, 10},
                                         {1, 1, 1, 3, 1, 0, 0, 10},
                                         {1, 1, 1, 1, 1, -3, -3, 10},
                                         {1, 1, 1, 3, 1, -3, -3, 10},
                                         {0, 0, 0, 0, 3, 0, 0, 0}};

// Number of buses in use for the stored surround mode; any mode other than 1, 2 or 3 gives two.
uint32_t SurroundBuses(CElement** el)
{
    switch (Raw(el, kSceneSurroundMode, 0, 0)) {
    case 1:
        return 4;
    case 2:
        return 6;
    case 3:
        return 7;
    default:
        return 2;
    }
}
// Derived surround writes are mostly skipped while notifications are muted, leaving the values as
// they are set one by one.
bool Live(CElement** el) { return !el[0]->IsNotifyMuted(); }
int32_t SurrMon(CElement** el, uint32_t p) { return Raw(el, kSetupSurrMonitor, 0, p); }

} // namespace

// Also true inside nested runs. The extra clearing that the key-in, external and effect handlers
// do after CueProcedure happens with the flag down again.
bool CueProcedureRunning() { return gCueRunning; }

namespace CueProcs {

int CueChannel(CElement** el, ChangeRec* rec, uint32_t mask) { return CueProcedure(el, rec, mask); }

// One key-in cue at a time: the one switched on clears the others among the first 56 channels and
// all effect cues.
int CueKeyIn(CElement** el, ChangeRec* rec, uint32_t mask)
{
    CueProcedure(el, rec, mask);
    if (rec->value != 0) {
        ClearChannels(el, kSetupCueKeyIn, 0, kKeyInChannels - 1, uint32_t(rec->channel), mask);
        ClearAll(el, kSetupCueEffect, mask);
    } else {
        SwitchOffGuarded(el, kSetupCueKeyIn, kKeyInChannels, mask);
    }
    return 1;
}

int CueExternal(CElement** el, ChangeRec* rec, uint32_t mask)
{
    CueProcedure(el, rec, mask);
    if (rec->value != 0) {
        ClearChannels(el, kSetupCueExternal, 1, 4, ~0u, mask);
        ClearAll(el, kSetupCueKeyIn, mask);
        ClearAll(el, kSetupCueEffect, mask);
    } else {
        SwitchOffGuarded(el, kSetupCueExternal, Inst(el, kSetupCueExternal), mask);
    }
    return 1;
}

// Other effect cues go off before CueProcedure runs, so it already finds this channel alone within
// its element. Key-in and external cues are cleared afterwards.
int CueEffect(CElement** el, ChangeRec* rec, uint32_t mask)
{
    if (rec->value != 0)
        ClearChannels(el, kSetupCueEffect, 0, Inst(el, kSetupCueEffect), uint32_t(rec->channel), mask);
    CueProcedure(el, rec, mask);
    if (rec->value != 0) {
        ClearAll(el, kSetupCueKeyIn, mask);
        ClearAll(el, kSetupCueExternal, mask);
    } else {
        SwitchOffGuarded(el, kSetupCueEffect, Inst(el, kSetupCueEffect), mask);
    }
    return 1;
}

// Changing the solo, last-cue or fader release setting starts from no cues, so none set under the
// old rules survives into the new ones.
int CueSetup(CElement** el, ChangeRec* rec, uint32_t mask)
{
    const uint32_t p = uint32_t(rec->parameter);
    if (p != kSoloOn && p != kCueLast && p != kFaderCueRelease && p != kClearCue)
        return 1;
    ClearAllCues(el, mask);
    if (p == kClearCue) {
        // A momentary command: the clients see it, the model keeps 0.
        E(el, kSetupCue)->SetChanged(uint32_t(rec->channel), p, kMaskMomentary);
        rec->value = 0;
    }
    return 1;
}

int Monitor(CElement** el, ChangeRec* rec, uint32_t mask)
{
    const uint32_t p = uint32_t(rec->parameter);
    const int32_t v = rec->value;
    // The three stereo sources exclude each other, but switching one off does not switch another
    // on.
    if (p >= kMonitorStereoA && p <= kMonitorStereoLCR && v == 1) {
        for (uint32_t q = kMonitorStereoA; q <= kMonitorStereoLCR; ++q)
            if (q != p)
                ByIndex(el, kSetupMonitor, 0, q, 0, mask);
    } else if (p == kMonitorDefineAssignL || p == kMonitorDefineAssignR) {
        const uint32_t other = p == kMonitorDefineAssignL ? kMonitorDefineAssignR : kMonitorDefineAssignL;
        const int a = SourceRange(v), b = SourceRange(Raw(el, kSetupMonitor, 0, other));
        // Left and right must come from the same source range, and no source fits either. Setting
        // left to 5 while right holds 13 resets right to 0.
        if (a != 0 && b != 0 && a != b)
            ByIndex(el, kSetupMonitor, 0, other, 0, mask);
    } else if (p == kMonitorLevel) {
        // Stores the level itself under a mask without bits 2 and 4, then returns 0 so that the
        // record is not applied a second time under the full mask.
        ByIndex(el, kSetupMonitor, uint32_t(rec->channel), p, v, mask & kMaskMonitorLevel);
        return 0;
    }
    return 1;
}

// Keeps all channels of both delay elements on one value. The other element is written only if it
// has a parameter at that index.
int Delays(CElement** el, ChangeRec* rec, uint32_t mask)
{
    const uint32_t e = uint32_t(rec->element);
    const uint32_t other = e == kSetupMonitorDelay ? kSetupCueDelay : kSetupMonitorDelay;
    const uint32_t p = uint32_t(rec->parameter);
    for (uint32_t c = 0; c < Inst(el, e); ++c)
        ByIndex(el, e, c, p, rec->value, mask);
    CElement* o = E(el, other);
    if (o != nullptr && p < o->ParamCount())
        for (uint32_t c = 0; c < o->Instances(); ++c)
            ByIndex(el, other, c, p, rec->value, mask);
    return 1;
}

int OutTrim(CElement** el, ChangeRec* rec, uint32_t mask)
{
    constexpr uint32_t kOutPortTrimInit = 1;
    if (uint32_t(rec->parameter) != kOutPortTrimInit || rec->value != 1)
        return 1;
    // The trims are reset only while notifications are enabled, but the command is marked and put
    // back to 0 either way, so it can be given again.
    if (el[0]->NotificationsEnabled())
        for (uint32_t c = 0; c < Inst(el, kBackupOutTrimLevel); ++c)
            ByIndex(el, kBackupOutTrimLevel, c, 0, 0, mask);
    CElement* t = E(el, kBackupOutTrimParam);
    t->SetChanged(uint32_t(rec->channel), kOutPortTrimInit, kMaskMomentary);
    t->StoreIfChanged(uint32_t(rec->channel), kOutPortTrimInit, 0, mask);
    return 0;
}

int Talkback(CElement** el, ChangeRec* rec, uint32_t mask)
{
    constexpr uint32_t kTalkbackOn = 0, kTalkbackNeverLatch = 3;
    // Any change of this setting, on or off, ends a talkback that is on.
    if (uint32_t(rec->parameter) == kTalkbackNeverLatch)
        ByIndex(el, kSetupTalkback, 0, kTalkbackOn, 0, mask);
    return 1;
}

// Channel 0 is on as long as one of channels 1 to 4 is.
int TalkbackDimmer(CElement** el, ChangeRec* rec, uint32_t mask)
{
    const uint32_t c = uint32_t(rec->channel);
    if (c < 1 || c > 4)
        return 1;
    if (rec->value != 0) {
        ByIndex(el, kSetupTalkbackDimmer, 0, 0, 1, mask);
        return 1;
    }
    bool other = false;
    // The released channel is still stored as on, so it is left out. With 2 and 3 on, releasing 3
    // keeps channel 0 on; releasing 2 afterwards clears it.
    for (uint32_t i = 1; i <= 4 && i < Inst(el, kSetupTalkbackDimmer); ++i)
        other = other || (i != c && Raw(el, kSetupTalkbackDimmer, i, 0) != 0);
    if (!other)
        ByIndex(el, kSetupTalkbackDimmer, 0, 0, 0, mask);
    return 1;
}

int SurroundBus(CElement** el, ChangeRec* rec, uint32_t mask)
{
    if (!Live(el))
        return 1;
    const uint32_t p = uint32_t(rec->parameter);
    const uint32_t bus = uint32_t(rec->channel);
    if (p == kMonitorBusOnBK) {
        const uint32_t n = SurroundBuses(el);
        if (bus >= n || SurrMon(el, kMonitorBusSolo) == 0)
            return 1;
        // Counts the states before this change. With six buses on, pressing bus 3 leaves only 3;
        // pressing 4 moves the solo to 4; pressing 4 again switches all six on. In these cases the
        // pressed bus ends up on, even if the record asked for off.
        uint32_t on = 0;
        for (uint32_t b = 0; b < n; ++b)
            on += Raw(el, kSetupSurrMoniBus, b, kMonitorBusOnBK) != 0 ? 1 : 0;
        if (on >= 2) {
            for (uint32_t b = 0; b < n; ++b)
                if (b != bus)
                    ByIndex(el, kSetupSurrMoniBus, b, kMonitorBusOnBK, 0, mask);
            rec->value = 1;
        } else if (on == 1) {
            const bool wasOn = Raw(el, kSetupSurrMoniBus, bus, kMonitorBusOnBK) != 0;
            for (uint32_t b = 0; b < n; ++b)
                if (b != bus)
                    ByIndex(el, kSetupSurrMoniBus, b, kMonitorBusOnBK, wasOn ? 1 : 0, mask);
            rec->value = 1;
        }
    } else if (p == kSpeakerOscBus && SurrMon(el, kSpeakerOscRotOn) != 0) {
        ByIndex(el, kSetupSurrMonitor, 0, kSpeakerOscRotOn, 0, mask);
        ByIndex(el, kSetupSurrMonitor, 0, kSpeakerOscOn, 0, mask);
        return 0;
    }
    return 1;
}

int SurroundMonitor(CElement** el, ChangeRec* rec, uint32_t mask)
{
    const uint32_t p = uint32_t(rec->parameter);
    const int32_t v = rec->value;
    const int32_t mode = Raw(el, kSceneSurroundMode, 0, 0);
    switch (p) {
    // Forces the value into what the mode allows: mode 0 takes only 2, mode 1 takes 1 or 2, mode 2
    // takes 0 to 2, other modes 0 to 3. With mode 1, a request for 3 becomes 1.
    case kMonitorMatrix:
        if (mode == 0)
            rec->value = 2;
        else if (mode == 1)
            rec->value = (v == 1 || v == 2) ? v : 1;
        else if (mode == 2)
            rec->value = (v >= 0 && v <= 2) ? v : 0;
        else
            rec->value = (v >= 0 && v <= 3) ? v : 3;
        return 1;
    case kBassManagePattern:
        // The eight entries of a pattern go to consecutive parameters, 31 to 38, so the table's
        // column order must match the parameter order. A pattern outside 0 to 4 writes nothing.
        if (Live(el) && v >= 0 && v <= 4)
            for (uint32_t i = 0; i < 8; ++i)
                ByIndex(el, kSetupSurrMonitor, 0, kBassManageHPF + i, kBassPatterns[v][i], mask);
        return 1;
    case kMonitorBusSolo:
        // Solo starts with all buses in use on and the rest off, so the first press in SurroundBus
        // singles one out.
        if (Live(el) && v == 1) {
            const uint32_t n = SurroundBuses(el);
            for (uint32_t b = 0; b < kSurroundBusChannels && b < Inst(el, kSetupSurrMoniBus); ++b)
                ByIndex(el, kSetupSurrMoniBus, b, kMonitorBusOnBK, b < n ? 1 : 0, mask);
        }
        return 1;
    case kSurrMonitorSPL85:
        if (v == 1) {
            if (!Live(el))
                return 1;
            const int32_t level = Raw(el, kSetupMonitor, 0, kMonitorSurrLevel);
            // A level of 0 cannot serve as the reference, so switching on is refused.
            if (level == 0)
                return 0;
            ByIndex(el, kSetupSurrMonitor, 0, kMonitorSurrSPL85Level, level, mask);
            // Written directly, because the kSnapToSPL85 case would refuse a 1 while the record's
            // own switch is not yet stored.
            ByIndex(el, kSetupSurrMonitor, 0, kSnapToSPL85, 1, mask);
        } else {
            ByIndex(el, kSetupSurrMonitor, 0, kSnapToSPL85, 0, mask);
        }
        return 1;
    case kMonitorSurrSPL85Level:
        if (SurrMon(el, kSurrMonitorSPL85) != 0) {
            if (v == 0)
                return 0;
            // The snap flag tells whether the reference level equals the current monitor level, so
            // changing the reference sets it anew.
            ByIndex(el, kSetupSurrMonitor, 0, kSnapToSPL85, v == Raw(el, kSetupMonitor, 0, kMonitorSurrLevel) ? 1 : 0,
                    mask);
        }
        return 1;
    case kSnapToSPL85:
        // Snap can be set only while the SPL85 switch is on, and cleared only when the two levels
        // differ.
        if (v == 1)
            return SurrMon(el, kSurrMonitorSPL85) != 0 ? 1 : 0;
        return Raw(el, kSetupMonitor, 0, kMonitorSurrLevel) != SurrMon(el, kMonitorSurrSPL85Level) ? 1 : 0;
    case kSpeakerOscOn:
        // Stopping the oscillator also stops its rotation; starting it leaves the rotation alone.
        if (Live(el) && v == 0)
            ByIndex(el, kSetupSurrMonitor, 0, kSpeakerOscRotOn, 0, mask);
        return 1;
    case kSpeakerOscRotOn:
        // The oscillator follows the rotation both ways, so ending the rotation silences it too.
        if (Live(el))
            ByIndex(el, kSetupSurrMonitor, 0, kSpeakerOscOn, v != 0 ? 1 : 0, mask);
        return 1;
    default:
        return 1;
    }
}

} // namespace CueProcs
