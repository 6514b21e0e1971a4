#include "console/logic/mem_proc_scene_setup.h"

#include "console/logic/mem_proc_helpers.h"
#include "console/model/mem_element_index.h"
#include "platform/sdk/console_facts.h"

using namespace ElemIdx;
using namespace ProcAccess;
using namespace ProcWrite;

namespace {

constexpr uint32_t kFocusRecallOn = 0, kFocusRecallMode = 1;
constexpr int32_t kModeAll = 0x001, kModeSends = 0x400;

// Bit 0 selects everything; setting it keeps only bit 10, setting another bit clears bit 0.
int32_t FocusBitRule(int32_t stored, int32_t v)
{
    const int32_t added = v & ~stored;
    if (added & kModeAll)
        return v & (kModeAll | kModeSends);
    if (added & ~(kModeAll | kModeSends))
        return v & ~kModeAll;
    return v;
}

uint32_t PairElementOf(uint32_t element)
{
    switch (element) {
    case kSceneFocusRecallMix:
    case kSetupRecallSafeMix:
        return kMixPair;
    case kSceneFocusRecallMatrix:
    case kSetupRecallSafeMatrix:
        return kMatrixPair;
    default:
        return kStereoPair;
    }
}

void CopyToPairPartner(CElement** el, uint32_t pairElement, const ChangeRec* rec, uint32_t mask)
{
    const uint32_t c = uint32_t(rec->channel);
    if (Paired(el, pairElement, c))
        ByIndex(el, uint32_t(rec->element), c ^ 1, uint32_t(rec->parameter), rec->value, mask);
}

struct FocusRow {
    uint32_t element;
    int32_t bit;
    bool mode;
};
constexpr FocusRow kFocusRows[] = {
    {kSceneFocusRecallHA, 1, false},          {kSceneFocusRecallIn, 16, true},
    {kSceneFocusRecallMix, 32, true},         {kSceneFocusRecallMix, 64, false},
    {kSceneFocusRecallMatrix, 32, true},      {kSceneFocusRecallMatrix, 64, false},
    {kSceneFocusRecallStereo, 32, true},      {kSceneFocusRecallRack, 8, false},
    {kSceneFocusRecallDCAAll, 16, false},     {kSceneFocusRecallInputName, 2, false},
    {kSceneFocusRecallOutputName, 4, false},  {kSceneFocusRecallInputPatch, 2, false},
    {kSceneFocusRecallOutputPatch, 4, false},
};
constexpr int32_t kFocusOutputs = 32, kFocusSends = 64, kFocusUnsetDefault = 63;
constexpr int32_t kModeWithSends = 1025;

void FillAll(CElement** el, uint32_t e, uint32_t p, int32_t v, uint32_t mask)
{
    for (uint32_t c = 0; c < Inst(el, e); ++c)
        ByIndex(el, e, c, p, v, mask);
}

// Last 0-based day of a 0-based month.
int32_t LastDay(int32_t yearOffset, int32_t month)
{
    static constexpr int32_t kLast[12] = {30, 27, 30, 29, 30, 29, 30, 30, 29, 30, 29, 30};
    if (month < 0 || month > 11)
        return 30;
    const int32_t y = 2000 + yearOffset;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return kLast[month] + (month == 1 && leap ? 1 : 0);
}

// Clears a MIDI port setting that another port setting now uses.
void CheckPort(CElement** el, uint32_t element, uint32_t channel, int32_t terminal, int32_t port, uint32_t mask)
{
    CElement* x = E(el, element);
    if (x == nullptr || channel >= x->Instances())
        return;
    if (x->GetRawValue(channel, 0) != terminal)
        return;
    if (terminal != 1 && x->GetRawValue(channel, 1) != port)
        return;
    ByIndex(el, element, channel, 0, 0, mask);
    ByIndex(el, element, channel, 1, 0, mask);
}
// The terminal and port of a changed port setting; false when neither changed.
bool ChangedPort(CElement** el, const ChangeRec* rec, int32_t* terminal, int32_t* port)
{
    const uint32_t p = uint32_t(rec->parameter);
    if (p > 1)
        return false;
    const uint32_t e = uint32_t(rec->element), c = uint32_t(rec->channel);
    *terminal = p == 0 ? rec->value : Raw(el, e, c, 0);
    *port = p == 1 ? rec->value : Raw(el, e, c, 1);
    return true;
}

int PasteFilter(CElement** el, ChangeRec* rec, uint32_t mask, bool mixes)
{
    constexpr uint32_t kAll = 0, kGroupsLast = 13, kHeadAmp = 16, kMixFirst = 18, kMatrixFirst = 34;
    const uint32_t e = uint32_t(rec->element), c = uint32_t(rec->channel);
    const int32_t v = rec->value;
    if (c == kAll && v == 1) {
        for (uint32_t i = 1; i <= kGroupsLast; ++i)
            ByIndex(el, e, i, 0, 0, mask);
        ByIndex(el, e, kHeadAmp, 0, 0, mask);
    } else if (((c >= 1 && c <= kGroupsLast) || c == kHeadAmp) && v == 1) {
        ByIndex(el, e, kAll, 0, 0, mask);
    } else if (mixes && c >= kMixFirst && c < kMixFirst + 16) {
        if (Paired(el, kMixPair, c - kMixFirst))
            ByIndex(el, e, kMixFirst + ((c - kMixFirst) ^ 1), 0, v, mask);
    } else if (c >= kMatrixFirst && c < kMatrixFirst + 8) {
        if (Paired(el, kMatrixPair, c - kMatrixFirst))
            ByIndex(el, e, kMatrixFirst + ((c - kMatrixFirst) ^ 1), 0, v, mask);
    }
    return 1;
}

constexpr uint32_t kThruHostChannel = 1;

} // namespace

uint32_t TimeCodeFrameLimit(int32_t rate)
{
    static constexpr uint32_t kLimits[6] = {30, 30, 29, 29, 25, 24};
    return rate >= 0 && rate <= 5 ? kLimits[rate] : 30;
}

namespace SceneProcs {

int FocusBus(CElement** el, ChangeRec* rec, uint32_t mask)
{
    if (uint32_t(rec->parameter) == kFocusRecallMode)
        rec->value =
            FocusBitRule(Raw(el, uint32_t(rec->element), uint32_t(rec->channel), kFocusRecallMode), rec->value);
    CopyToPairPartner(el, PairElementOf(uint32_t(rec->element)), rec, mask);
    return 1;
}

// The whole-DCA switch and the per-DCA switches of the focus and the recall
// safe exclude each other: switching one on clears the other.
int ClearOtherDCASwitch(CElement** el, ChangeRec* rec, uint32_t other, uint32_t mask)
{
    if (rec->value != 0)
        ByIndex(el, other, uint32_t(rec->channel), 0, 0, mask);
    return 1;
}

int FocusDCAAll(CElement** el, ChangeRec* rec, uint32_t mask)
{
    return ClearOtherDCASwitch(
        el, rec, uint32_t(rec->element) == kSceneFocusRecallDCAAll ? kSceneFocusRecallDCA : kSetupRecallSafeDCA, mask);
}

int FocusDCA(CElement** el, ChangeRec* rec, uint32_t mask)
{
    return ClearOtherDCASwitch(
        el, rec, uint32_t(rec->element) == kSceneFocusRecallDCA ? kSceneFocusRecallDCAAll : kSetupRecallSafeDCAAll,
        mask);
}

int FocusMaster(CElement** el, ChangeRec* rec, uint32_t)
{
    if (uint32_t(rec->parameter) != kFocusRecallMode)
        return 1;
    int32_t v = rec->value;
    if ((v & kFocusSends) && !(v & kFocusOutputs))
        v &= ~kFocusSends;
    rec->value = v;
    const int32_t stored = Raw(el, kSceneFocusRecallMaster, 0, kFocusRecallMode);
    if (v == stored)
        return 1;
    // These writes are not marked for any client.
    if (v == 0) {
        for (const FocusRow& r : kFocusRows) {
            FillAll(el, r.element, kFocusRecallOn, 1, 0);
            if (r.mode)
                FillAll(el, r.element, kFocusRecallMode, 1, 0);
        }
        FillAll(el, kSceneFocusRecallDCA, kFocusRecallOn, 0, 0);
        return 1;
    }
    const int32_t old = stored == 0 ? kFocusUnsetDefault : stored;
    for (const FocusRow& r : kFocusRows) {
        if (((old ^ v) & r.bit) == 0)
            continue;
        const bool set = (v & r.bit) != 0;
        if (r.bit == kFocusSends) {
            FillAll(el, r.element, kFocusRecallMode, set ? kModeWithSends : 1, 0);
        } else {
            FillAll(el, r.element, kFocusRecallOn, set ? 1 : 0, 0);
            if (set && r.element == kSceneFocusRecallDCAAll)
                FillAll(el, kSceneFocusRecallDCA, kFocusRecallOn, 0, 0);
        }
    }
    return 1;
}

int FadeTimeMaster(CElement** el, ChangeRec* rec, uint32_t)
{
    constexpr uint32_t kFadeTimeMaster = 3, kFadeTime = 2;
    if (uint32_t(rec->parameter) != kFadeTimeMaster)
        return 1;
    for (uint32_t e : {kInputFadeTime, kMixFadeTime, kMatrixFadeTime, kStereoFadeTime, kDCAFadeTime})
        FillAll(el, e, kFadeTime, rec->value, 0);
    return 1;
}

int DateTime(CElement** el, ChangeRec* rec, uint32_t mask)
{
    constexpr uint32_t kYear = 0, kMonth = 1, kDay = 2;
    const uint32_t e = uint32_t(rec->element), c = uint32_t(rec->channel);
    if (c != kYear && c != kMonth)
        return 1;
    const int32_t year = c == kYear ? rec->value : Raw(el, e, kYear, 0);
    const int32_t month = c == kMonth ? rec->value : Raw(el, e, kMonth, 0);
    const int32_t last = LastDay(year, month);
    if (Raw(el, e, kDay, 0) > last)
        ByIndex(el, e, kDay, 0, last, mask);
    return 1;
}

int ExcludeTrigger(CElement**, ChangeRec* rec, uint32_t)
{
    rec->value = 0;
    return 1;
}

int GPIInput(CElement** el, ChangeRec* rec, uint32_t mask)
{
    constexpr uint32_t kGPIFunc = 1, kGPIParam = 2;
    if (uint32_t(rec->parameter) == kGPIFunc)
        ByIndex(el, kSetupGPIInput, uint32_t(rec->channel), kGPIParam, 0, mask);
    return 1;
}

int GlobalPasteChSelOut(CElement** el, ChangeRec* rec, uint32_t mask)
{
    const uint32_t c = uint32_t(rec->channel);
    const uint32_t pair = c < 16 ? kMixPair : c < 24 ? kMatrixPair : kStereoPair;
    const uint32_t base = c < 16 ? 0 : c < 24 ? 16 : 24;
    if (Paired(el, pair, c - base))
        ByIndex(el, uint32_t(rec->element), c ^ 1, uint32_t(rec->parameter), rec->value, mask);
    return 1;
}

int PasteFilterIn(CElement** el, ChangeRec* rec, uint32_t mask) { return PasteFilter(el, rec, mask, true); }
int PasteFilterOut(CElement** el, ChangeRec* rec, uint32_t mask) { return PasteFilter(el, rec, mask, false); }

int MIDIRxTx(CElement** el, ChangeRec* rec, uint32_t mask)
{
    int32_t t, p;
    if (!ChangedPort(el, rec, &t, &p))
        return 1;
    CheckPort(el, kSetupMIDIThruPort, kThruHostChannel, t, p, mask);
    CheckPort(el, kSetupVandralPort, 0, t, p, mask);
    return 1;
}

int MIDIThru(CElement** el, ChangeRec* rec, uint32_t mask)
{
    int32_t t, p;
    if (!ChangedPort(el, rec, &t, &p))
        return 1;
    if (uint32_t(rec->channel) == 0) {
        CheckPort(el, kSetupMIDIThruPort, kThruHostChannel, t, p, mask);
    } else {
        CheckPort(el, kSetupMIDIThruPort, 0, t, p, mask);
        CheckPort(el, kSetupMIDIRx, 0, t, p, mask);
        CheckPort(el, kSetupMIDITx, 0, t, p, mask);
        CheckPort(el, kSetupVandralPort, 0, t, p, mask);
    }
    return 1;
}

int HostPort(CElement** el, ChangeRec* rec, uint32_t mask)
{
    int32_t t, p;
    if (!ChangedPort(el, rec, &t, &p))
        return 1;
    CheckPort(el, kSetupMIDIRx, 0, t, p, mask);
    CheckPort(el, kSetupMIDITx, 0, t, p, mask);
    CheckPort(el, kSetupMIDIThruPort, kThruHostChannel, t, p, mask);
    return 1;
}

int Cascade(CElement** el, ChangeRec* rec, uint32_t mask)
{
    constexpr uint32_t kFrom = 2, kTo = 3, kInPortSel = 4, kOutSrcSel = 5, kOn = 6;
    const uint32_t c = uint32_t(rec->channel), p = uint32_t(rec->parameter);
    CElement* x = E(el, kSetupDIOCascade);
    auto reclamp = [&](uint32_t q) {
        const int32_t v = x->GetRawValue(c, q);
        const int32_t lo = x->GetIndParamMin(q, c), hi = x->GetIndParamMax(q, c);
        const int32_t clamped = v < lo ? lo : v > hi ? hi : v;
        if (clamped != v)
            x->SetValueGuarded(c, q, clamped, mask, kOriginUser);
    };
    if (p == kOutSrcSel) {
        ByIndex(el, kSetupDIOCascade, c, p, rec->value, mask);
        reclamp(kTo);
    } else if (p == kFrom) {
        ByIndex(el, kSetupDIOCascade, c, p, rec->value, mask);
        reclamp(kInPortSel);
    }
    if (p != kOn)
        ByIndex(el, kSetupDIOCascade, c, kOn, 0, mask);
    return 1;
}

int Oscillator(CElement** el, ChangeRec* rec, uint32_t mask)
{
    constexpr uint32_t kForm = 1, kLevel1 = 2, kLevel2 = 3;
    if (uint32_t(rec->parameter) == kForm)
        ByIndex(el, kSetupOscSetting, 0, kLevel2, Raw(el, kSetupOscSetting, 0, kLevel1), mask);
    return 1;
}

int SurroundBusAssign(CElement** el, ChangeRec* rec, uint32_t mask)
{
    const uint32_t c = uint32_t(rec->channel), p = uint32_t(rec->parameter);
    const int32_t stored = Raw(el, kSetupSurrBusAssign, c, p);
    uint32_t q = c;
    for (uint32_t i = 0; i < Inst(el, kSetupSurrBusAssign); ++i)
        if (i != c && Raw(el, kSetupSurrBusAssign, i, p) == rec->value)
            q = i;
    if (q == c)
        return 1;
    ByIndex(el, kSetupSurrBusAssign, q, p, stored, mask);
    const uint32_t g = uint32_t(Raw(el, kSetupSurrBusGroup, 0, 0));
    // The mix sends' On switches.
    const uint32_t a = ConsoleFacts::sendParam(int(g * 8 + c)), b = ConsoleFacts::sendParam(int(g * 8 + q));
    CElement* sends = E(el, kInputToMix);
    if (sends == nullptr || a >= sends->ParamCount() || b >= sends->ParamCount())
        return 1;
    for (uint32_t i = 0; i < sends->Instances(); ++i) {
        const int32_t va = sends->GetRawValue(i, a), vb = sends->GetRawValue(i, b);
        ByIndex(el, kInputToMix, i, a, vb, mask);
        ByIndex(el, kInputToMix, i, b, va, mask);
    }
    return 1;
}

int TCFrameRate(CElement** el, ChangeRec* rec, uint32_t mask)
{
    constexpr uint32_t kFrameRate = 5, kOffsetTime = 6, kStartTime = 7;
    if (uint32_t(rec->parameter) != kFrameRate)
        return 1;
    const int32_t limit = int32_t(TimeCodeFrameLimit(rec->value));
    for (uint32_t p : {kOffsetTime, kStartTime}) {
        const int32_t v = Raw(el, kSetupTCEventParams, 0, p);
        // Frame numbers run from 0 to one below the rate's count.
        if ((v & 0xFF) >= limit)
            ByIndex(el, kSetupTCEventParams, 0, p, (v & ~0xFF) | (limit - 1), mask);
    }
    return 1;
}

int TCEvent(CElement** el, ChangeRec* rec, uint32_t mask)
{
    if (CElement* valid = E(el, kSetupTCEventValid))
        valid->MarkChanged(uint32_t(rec->channel), 0, mask);
    return 1;
}

int OperationLock(CElement** el, ChangeRec* rec, uint32_t mask)
{
    const uint32_t p = uint32_t(rec->parameter);
    if (p <= 3)
        E(el, kBackupOperationLock)->MarkChanged(0, p ^ 1, mask);
    return 1;
}

} // namespace SceneProcs
