/*
 * Keeps effect values that depend on other values consistent, along two paths. The free functions
 * work on the element array: recall and collection events arrive at the two callbacks, which
 * re-derive values from the stored ones and write them back under a DerivedWrites guard. The
 * CEffectDisp members work on an EffectParamSet instead, where ApplyParamValue takes one edit
 * through limits, tempo coupling and per-type rules, and ApplyTempo takes a tempo change. Both
 * paths share the tempo base in kBackupEffect, the reference from which later tempo changes are
 * scaled, so whatever changes a time or frequency has to refresh it.
 */
#include "console/logic/effects/effect_rules.h"

#include "console/library/mem_lib_base.h"
#include "console/logic/effects/effect_display.h"
#include "console/logic/effects/effect_tempo.h"
#include "console/model/mem_element.h"
#include "console/model/mem_mixer.h"

using namespace EffectTables;
using namespace EffectTempo;
using namespace EffectResult;

namespace {

// Equals kAllClients without bit 4: 2047 - 16 = 2031. The tempo base writes use it.
constexpr uint32_t kRelatedMask = 2031;
constexpr uint32_t kAllClients = 2047;
constexpr int kOriginDerived = 0;
constexpr uint32_t kTempoCollection = 19;
constexpr uint32_t kFreezeLimitSingle = 131000;
constexpr uint32_t kFreezeLimitDouble = 262000;

// A missing array, a null element or an index out of range reads as 0, so callers cannot tell an
// absent value from a stored 0.
int32_t raw(CElement** el, uint32_t e, uint32_t c, uint32_t p)
{
    return el && el[e] && c < el[e]->Instances() && p < el[e]->ParamCount() ? el[e]->GetRawValue(c, p) : 0;
}
void write(CElement** el, uint32_t e, uint32_t c, uint32_t p, int32_t v, uint32_t mask)
{
    if (el && el[e])
        el[e]->SetValueGuarded(c, p, v, mask, kOriginDerived);
}
// Bit 1 is set for the sampling-rate indices 2 and 3, which is what selects the doubled limits.
bool doubleRate(CElement** el) { return (raw(el, FxAddr::kBackupCurrentFs, 0, FxAddr::kCurrentFs) & 2) != 0; }
int rackType(CElement** el, int rack) { return raw(el, FxAddr::kEffect, uint32_t(rack), FxAddr::kEffectType); }

// Derived writes: notifications muted, and the document's modified flag kept.
class DerivedWrites {
public:
    // The flags are read and restored through element 0, whichever element the guarded code writes
    // to, so a null element 0 turns the guard off.
    DerivedWrites(CElement** el, bool mute) : m_first(el ? el[0] : nullptr), m_mute(mute)
    {
        if (!m_first)
            return;
        m_modified = m_first->IsModified();
        m_muted = m_first->IsNotifyMuted();
        if (m_mute)
            m_first->SetNotifyMuted(true);
    }
    // Runs on every way out of the guarded function. The mute state goes back to what it was
    // before, not simply to off, so a guard inside an already muted section leaves that section
    // muted.
    ~DerivedWrites()
    {
        if (!m_first)
            return;
        if (m_mute)
            m_first->SetNotifyMuted(m_muted);
        m_first->SetModified(m_modified, false);
    }

private:
    CElement* m_first;
    bool m_mute;
    bool m_modified = false;
    bool m_muted = false;
};

// Start and end may come in either order. With start 5000 and end 1000, a loop of 7000 becomes
// 5000 and a loop of 200 becomes 1000.
void clampLoop(uint32_t start, uint32_t end, uint32_t* loop)
{
    const uint32_t lo = start < end ? start : end, hi = start < end ? end : start;
    if (*loop < lo)
        *loop = lo;
    if (*loop > hi)
        *loop = hi;
}

} // namespace

// ---- derived procedures ----

void CopyTempoBase(CElement** el, int rack)
{
    const int type = rackType(el, rack);
    const EffectTypeRec* t = Type(type);
    // A tempoRow of 255 marks a type without tempo roles; its old base stays as it is.
    if (!t || t->tempoRow == 255)
        return;
    DerivedWrites guard(el, true);
    const uint32_t r = uint32_t(rack);
    // Copies the whole parameter list, not just the times and frequencies, together with the BPM
    // they belong to. Values and BPM must stay a pair, because ApplyTempo scales by the ratio of
    // new tempo to base tempo.
    for (int k = 0; k < t->paramCount; ++k)
        write(el, FxAddr::kBackupEffect, r, FxAddr::kEffectTempoBasePrm1 + uint32_t(k),
              raw(el, FxAddr::kEffect, r, uint32_t(kFirstParam + k)), kRelatedMask);
    write(el, FxAddr::kBackupEffect, r, FxAddr::kEffectTempoBaseBPM, raw(el, FxAddr::kEffect, r, FxAddr::kEffectBPM),
          kRelatedMask);
}

// Start, end and loop sit at parameters 16 to 18 and are repeated at 23 to 25. The guard does not
// mute here, unlike in the tape and equalizer functions.
void LimitFreezeRange(CElement** el, int rack)
{
    if (rackType(el, rack) != 41)
        return;
    DerivedWrites guard(el, false);
    const uint32_t r = uint32_t(rack), limit = doubleRate(el) ? kFreezeLimitDouble : kFreezeLimitSingle;
    auto limited = [&](uint32_t p) {
        // The unsigned cast sends a negative raw value to the upper limit: -1 becomes 4294967295
        // and is cut to 131000 or 262000.
        const uint32_t v = uint32_t(raw(el, FxAddr::kEffect, r, p));
        return v < limit ? v : limit;
    };
    const uint32_t start = limited(16), end = limited(17);
    uint32_t loop = limited(18);
    // Start and end have to be limited first, since they bound the loop. At the single rate, start
    // 140000, end 100000 and loop 50000 become 131000, 100000 and 100000.
    clampLoop(start, end, &loop);
    const uint32_t values[3] = {start, end, loop};
    for (uint32_t i = 0; i < 3; ++i) {
        write(el, FxAddr::kEffect, r, 16 + i, int32_t(values[i]), kAllClients);
        write(el, FxAddr::kEffect, r, 23 + i, int32_t(values[i]), kAllClients);
    }
}

void UpdateTapeSums(CElement** el, int rack)
{
    if (rackType(el, rack) != 57)
        return;
    DerivedWrites guard(el, true);
    const uint32_t r = uint32_t(rack);
    const int32_t record = raw(el, FxAddr::kEffect, r, 12);
    write(el, FxAddr::kEffect, r, 22, record, kAllClients);
    // The sum is kept in 16 bits, so a negative one wraps: -100 + 50 is stored as 65486.
    // ApplyParamValue undoes this by casting its difference to int16_t.
    write(el, FxAddr::kEffect, r, 23, int32_t(uint16_t(record + raw(el, FxAddr::kEffect, r, 16))), kAllClients);
}

void LimitEqFrequencies(CElement** el, int rack)
{
    if (rackType(el, rack) != 56)
        return;
    DerivedWrites guard(el, true);
    const uint32_t r = uint32_t(rack);
    const int32_t limit = raw(el, FxAddr::kBackupCurrentFs, 0, FxAddr::kCurrentFs) < 2 ? 124 : 136;
    // Six frequencies spaced four parameters apart. ApplyParamValue applies the same 124 or 136
    // limit to single edits, so the two places must change together.
    for (uint32_t p : {12u, 16u, 20u, 24u, 28u, 32u}) {
        const int32_t v = raw(el, FxAddr::kEffect, r, p);
        write(el, FxAddr::kEffect, r, p, v > limit ? limit : v, kAllClients);
    }
}

// Returns the index 0 to 4 of the mount code pair of racks 0 and 1. Codes {2, 1} give 2; a pair
// that is not in the table, such as {4, 2}, gives 0 just like {1, 1}.
int GetRackMountConfig(CElement** el)
{
    int codes[2];
    for (int i = 0; i < 2; ++i) {
        // A rack whose mount is not of type 3, or whose effect type is unknown, counts as code 1.
        const bool effect = raw(el, FxAddr::kRackMount, uint32_t(4 + i), FxAddr::kRackMountType) == 3;
        const EffectTypeRec* t = Type(rackType(el, i));
        codes[i] = effect && t ? t->mountCode : 1;
    }
    static const int pairs[5][2] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {4, 1}};
    for (int c = 0; c < 5; ++c)
        if (pairs[c][0] == codes[0] && pairs[c][1] == codes[1])
            return c;
    return 0;
}

void UpdateRackUtility(CElement** el)
{
    // Rows 0 to 4 follow the mount configuration and rows 5 to 9 are the same configurations at
    // the double rates. Only -1 matters to the write below; 0 and 1 both store 1. Configuration 1
    // at a double rate uses row 6, which leaves rack 0 alone enabled.
    static const int8_t rows[10][4] = {{0, 0, 1, 1},    {0, 0, 1, -1},  {0, -1, 1, 1},   {0, -1, 1, -1},
                                       {0, -1, -1, -1}, {0, -1, 1, -1}, {0, -1, -1, -1}, {0, -1, -1, -1},
                                       {0, -1, -1, -1}, {0, -1, -1, -1}};
    DerivedWrites guard(el, false);
    const int row = GetRackMountConfig(el) + (doubleRate(el) ? 5 : 0);
    for (uint32_t r = 0; r < 4; ++r)
        write(el, FxAddr::kEffect, r, FxAddr::kEffectUtility, rows[row][r] != -1, kAllClients);
}

namespace {
// Each of the three checks for its own effect type, so at most one of them acts on a rack and
// their order is free.
void refreshRack(CElement** el, int rack)
{
    LimitFreezeRange(el, rack);
    UpdateTapeSums(el, rack);
    LimitEqFrequencies(el, rack);
}
CElement** elementsOf(MemAPINotifyRec* record) { return record && record->model ? record->model->Elements() : nullptr; }
} // namespace

int OnLibraryRecalled(MemAPINotifyRec* record)
{
    CElement** el = elementsOf(record);
    if (!el || (record->event != kEventLibRecall && record->event != kEventLibRecallDone))
        return 0;
    // A scene replaces the effects of all four racks, while an effect recall concerns the rack
    // given in channel.
    if (record->value == kLibraryScene) {
        for (int r = 0; r < 4; ++r)
            CopyTempoBase(el, r);
        UpdateRackUtility(el);
        for (int r = 0; r < 4; ++r)
            refreshRack(el, r);
    } else if (record->value == kLibraryEffect && record->channel < 4) {
        CopyTempoBase(el, int(record->channel));
        // Needed for a single rack too, because the types in racks 0 and 1 together decide which
        // of the four racks work.
        UpdateRackUtility(el);
        refreshRack(el, int(record->channel));
    }
    return 0;
}

int OnCollectionChanged(MemAPINotifyRec* record)
{
    CElement** el = elementsOf(record);
    // For this event, value is the collection and channel the rack. The rack utility flags are not
    // touched on this path.
    if (!el || record->value != kTempoCollection || record->channel >= 4)
        return 0;
    CopyTempoBase(el, int(record->channel));
    refreshRack(el, int(record->channel));
    return 0;
}

// The derived values are brought up to date before the callbacks are registered. Both callbacks go
// on the scene library's storage; without it the values are still refreshed, but nothing is
// registered.
void SetupEffectCallbacks(CElement** el, CLibraryStorage** libraries)
{
    if (!el)
        return;
    UpdateRackUtility(el);
    for (int r = 0; r < 4; ++r)
        CopyTempoBase(el, r);
    for (int r = 0; r < 4; ++r)
        UpdateTapeSums(el, r);
    if (libraries && libraries[kLibraryScene]) {
        libraries[kLibraryScene]->RegisterCallback(kEventLibRecall, kMaskObservers, &OnLibraryRecalled);
        libraries[kLibraryScene]->RegisterCallback(kEventCollectionChanged, kMaskObservers, &OnCollectionChanged);
    }
}

// ---- the rules of a working set ----

void CEffectDisp::RefreshTempoBase(int rack) { CopyTempoBase(m_elements, rack); }

namespace {
// The kind-39 (SYNC) parameter of a type, -1 when it has none.
int syncIndex(int type)
{
    const EffectTypeRec* t = Type(type);
    for (int k = 0; t && k < t->paramCount; ++k)
        if (KindOf(type, k) == 39)
            return k;
    return -1;
}
// Returns 0 for a kind without a record, which is why FitTempo checks timeMaximum before dividing
// by it.
uint32_t kindMaximum(int type, int index)
{
    const EffectKindRec* k = Kind(KindOf(type, index));
    return k ? k->maximum : 0;
}
} // namespace

// In mode 1 value is a note, shortened if its time at the set's tempo would exceed the maximum.
// Otherwise value is a tempo, moved so that the base values scaled to it stay in range. Types
// without tempo roles get value back unchanged.
int32_t CEffectDisp::FitTempo(int mode, const EffectParamSet& set, const int32_t* baseValues, int32_t value,
                              int32_t baseTempo) const
{
    const EffectTypeRec* t = Type(set.type);
    if (!t || t->tempoRow == 255)
        return value;
    const int32_t* values = baseValues ? baseValues : set.values;
    int32_t longest = 0, frequency = 0;
    uint32_t timeMaximum = 0, frequencyMaximum = 0;
    bool hasTime = false, hasFrequency = false;
    for (int k = 0; k < t->paramCount; ++k) {
        const uint8_t role = RoleOf(RoleEntry(t->tempoRow, k));
        if (IsTimeRole(role)) {
            hasTime = true;
            // The longest time reaches the maximum first when the tempo drops, so it alone
            // decides. The maximum itself comes from the last time parameter found.
            if (values[k] > longest)
                longest = values[k];
            timeMaximum = kindMaximum(set.type, k);
        } else if (IsFrequencyRole(role)) {
            hasFrequency = true;
            frequency = values[k];
            frequencyMaximum = kindMaximum(set.type, k);
        }
    }
    if (mode == 1) {
        if (hasTime && TimeFromNote(value, set.tempo) > int32_t(timeMaximum))
            return NoteFromTime(int32_t(timeMaximum), set.tempo);
        return value;
    }
    // Times grow as the tempo falls, so this raises a tempo that is too low. With base tempo 120,
    // longest time 1000 and maximum 2000, a tempo of 40 would need 3000 and becomes 120 * 1000 /
    // 2000 = 60.
    if (hasTime && value > 0 && RoundedQuotient(int64_t(baseTempo) * longest, value) > int64_t(timeMaximum) &&
        timeMaximum > 0)
        return int32_t(int64_t(baseTempo) * longest / timeMaximum);
    // Frequencies grow with the tempo and are stored one below the number that scales. With base
    // tempo 120, stored frequency 49 and maximum 99, a tempo of 300 would give 124 and becomes 100
    // * 120 / 50 = 240.
    if (hasFrequency && baseTempo > 0 &&
        RoundedQuotient(int64_t(value) * (frequency + 1), baseTempo) - 1 > int64_t(frequencyMaximum))
        return int32_t(int64_t(frequencyMaximum + 1) * baseTempo / (frequency + 1));
    return value;
}

// Runs when the sync switch is edited, before its new value is stored. The current times and
// frequencies are the source: their partner notes are recomputed from them, and they become the
// new tempo base.
void CEffectDisp::UpdateTempoBase(int rack, EffectParamSet* S, int origin)
{
    const EffectTypeRec* t = Type(S->type);
    if (!t || t->tempoRow == 255)
        return;
    const uint32_t r = uint32_t(rack);
    for (int k = 0; k < t->paramCount; ++k) {
        const uint16_t entry = RoleEntry(t->tempoRow, k);
        const uint8_t role = RoleOf(entry);
        if (!IsTimeRole(role) && !IsFrequencyRole(role))
            continue;
        S->values[PartnerOf(entry)] =
            IsTimeRole(role) ? NoteFromTime(S->values[k], S->tempo) : NoteFromFrequency(S->values[k], S->tempo);
        Set(FxAddr::kBackupEffect, r, FxAddr::kEffectTempoBasePrm1 + uint32_t(k), S->values[k], kRelatedMask, origin);
    }
    Set(FxAddr::kBackupEffect, r, FxAddr::kEffectTempoBaseBPM, S->tempo, kRelatedMask, origin);
}

// Returns the value to store, which can be smaller than v for a note. The caller must have checked
// that the type exists and has a tempo row, since t is used without a test.
int32_t CEffectDisp::ApplyTempoSync(int rack, int i, int32_t v, EffectParamSet* S, int origin)
{
    const EffectTypeRec* t = Type(S->type);
    const int sync = syncIndex(S->type);
    const int32_t T = S->tempo;
    const uint16_t entry = RoleEntry(t->tempoRow, i);
    // Without active sync the partner keeps its value, and just the tempo base below follows the
    // edit.
    if (sync < 0 || S->values[sync] == 0) {
        S->values[i] = v;
    } else {
        if (!HasRole(entry))
            return v;
        const int p = PartnerOf(entry);
        switch (RoleOf(entry)) {
        case kTime:
        case kTimeOfSeveral:
            S->values[p] = NoteFromTime(v, T);
            S->values[i] = v;
            break;
        case kNoteOfTime:
        case kNoteOfSeveralTimes:
            // The note has to be fitted before it is converted, so that the derived time stays
            // within its maximum.
            v = FitTempo(1, *S, nullptr, v, Raw(FxAddr::kBackupEffect, uint32_t(rack), FxAddr::kEffectTempoBaseBPM));
            S->values[p] = TimeFromNote(v, T);
            break;
        case kFrequency:
        case kFrequencyOfSeveral:
            S->values[p] = NoteFromFrequency(v, T);
            S->values[i] = v;
            break;
        case kNoteOfFrequency:
        case kNoteOfSeveralFrequencies:
            S->values[p] = FrequencyFromNote(v, T);
            break;
        default:
            break;
        }
    }
    // The tempo base follows the edit.
    const uint32_t r = uint32_t(rack);
    for (int k = 0; k < t->paramCount; ++k) {
        if (!HasRole(RoleEntry(t->tempoRow, k)))
            continue;
        // The note cases leave S->values[i] to the caller, so the edited entry must be taken from
        // v or the base would receive the old note.
        const int32_t value = k == i ? v : S->values[k];
        Set(FxAddr::kBackupEffect, r, FxAddr::kEffectTempoBasePrm1 + uint32_t(k), value, kRelatedMask, origin);
    }
    Set(FxAddr::kBackupEffect, r, FxAddr::kEffectTempoBaseBPM, T, kRelatedMask, origin);
    return v;
}

int CEffectDisp::ApplyTempo(int rack, int32_t tempo, EffectParamSet* S, int origin)
{
    (void)origin;
    const EffectTypeRec* t = Type(S->type);
    if (!t || t->tempoRow == 255)
        return kBadType;
    const uint32_t r = uint32_t(rack);
    int32_t base[32] = {0};
    // Scaling starts from the base rather than the current values, so rounding does not build up
    // over repeated tempo changes. The array requires paramCount to be at most 32.
    for (int k = 0; k < t->paramCount; ++k)
        base[k] = Raw(FxAddr::kBackupEffect, r, FxAddr::kEffectTempoBasePrm1 + uint32_t(k));
    int32_t B = Raw(FxAddr::kBackupEffect, r, FxAddr::kEffectTempoBaseBPM);
    // An unset base tempo falls back to the set's own tempo, and to 120 if that is 0 as well.
    if (B <= 0)
        B = S->tempo > 0 ? S->tempo : 120;
    const int32_t limited = tempo < 25 ? 25 : (tempo > 300 ? 300 : tempo);
    const int32_t N = FitTempo(0, *S, base, limited, B);
    const int sync = syncIndex(S->type);
    // With sync switched off just the tempo changes. A type without a sync parameter goes on to
    // the scaling.
    if (sync >= 0 && S->values[sync] != 1) {
        S->tempo = uint16_t(N);
        return kOk;
    }
    for (int k = 0; k < t->paramCount; ++k) {
        const uint8_t role = RoleOf(RoleEntry(t->tempoRow, k));
        if (IsTimeRole(role))
            S->values[k] = ScaleTime(base[k], B, N, kindMaximum(S->type, k));
        else if (IsFrequencyRole(role))
            S->values[k] = ScaleFrequency(base[k], B, N, kindMaximum(S->type, k));
    }
    S->tempo = uint16_t(N);
    return kOk;
}

// The order matters: resolve the alias, limit the value, couple it to the tempo, apply the type
// rules that may still change v, store it, then run the rules that read the stored set. An
// unchanged value returns early and triggers no dependent rule.
int CEffectDisp::ApplyParamValue(int rack, int i, int32_t v, EffectParamSet* S, int origin)
{
    const int type = S->type;
    const EffectTypeRec* t = Type(type);
    if (!t)
        return kBadType;
    if (i < 0 || i >= t->paramCount || KindOf(type, i) == kNoKind)
        return kBadControl;
    // An alias stands for the parameter kAliasDistance places before it; from here on i and the
    // limits refer to that one.
    if (KindOf(type, i) == kAliasKind)
        i -= kAliasDistance;
    const uint16_t f = KindOf(type, i);
    const int32_t old = S->values[i];
    const bool doubleRate = (SampleRateIndex() & 2) != 0;
    if (v < 0)
        v = 0;
    // The freeze positions of type 41 depend on the sampling rate, so their limit replaces the
    // fixed maximum of the kind.
    const uint32_t limit = (type == 41 && f >= 139 && f <= 141) ? (doubleRate ? kFreezeLimitDouble : kFreezeLimitSingle)
                                                                : kindMaximum(type, i);
    if (uint32_t(v) > limit)
        v = int32_t(limit);
    if (v == old)
        return kOk;
    if (t->tempoRow != 255) {
        if (f == 39)
            UpdateTempoBase(rack, S, origin);
        else
            v = ApplyTempoSync(rack, i, v, S, origin);
    }
    if (type == 41 && f >= 139 && f <= 141) {
        const uint32_t l = doubleRate ? kFreezeLimitDouble : kFreezeLimitSingle;
        auto lim = [&](int32_t x) { return uint32_t(x) > l ? l : uint32_t(x); };
        uint32_t start = lim(S->values[5]), end = lim(S->values[6]), loop = lim(S->values[7]);
        if (f == 139)
            start = uint32_t(v);
        else if (f == 140)
            end = uint32_t(v);
        else
            loop = uint32_t(v);
        clampLoop(start, end, &loop);
        S->values[5] = int32_t(start);
        S->values[6] = int32_t(end);
        S->values[7] = int32_t(loop);
        // The clamp may have moved the edited loop, so v is read back; otherwise the store below
        // would undo it. With start 1000 and end 5000, a loop of 9000 ends up as 5000.
        v = S->values[i];
    }
    if (type == 49 || type == 50 || type == 51 || type == 61) {
        // Keeps the pair at lm and lm + 1 in order by pushing the other one along: with 30 and 50,
        // raising the first to 60 makes both 60.
        const int lm = type == 49 ? 20 : (type == 51 ? 12 : 11);
        if (f == 185 && S->values[lm + 1] < v)
            S->values[lm + 1] = v;
        if (f == 186 && S->values[lm] > v)
            S->values[lm] = v;
    }
    if (type == 49) {
        // Holds values[8] to at most 120 above values[14] by moving the one not edited: 300
        // against 100 pulls values[14] up to 180.
        if (f == 169 && v >= S->values[14] + 120)
            S->values[14] = v - 120;
        if (f == 170 && S->values[8] >= v + 120)
            S->values[8] = v + 120;
    }
    S->values[i] = v;
    if (type >= 58 && type <= 60 && i == 5 && m_elements[FxAddr::kEffect])
        m_elements[FxAddr::kEffect]->SetChanged(uint32_t(rack), 11, 2);
    // With the link in values[12] on, 0 to 4 and 6 to 10 mirror each other, and switching it on
    // copies the first group over the second. The new value must already be stored, as the link
    // itself may be the edit.
    if (type == 54 && S->values[12] != 0) {
        if (i == 12) {
            for (int k = 0; k <= 4; ++k)
                S->values[k + 6] = S->values[k];
        } else if (i <= 4) {
            S->values[i + 6] = v;
        } else if (i >= 6 && i <= 10) {
            S->values[i - 6] = v;
        }
    }
    if (type == 56) {
        // In modes 2 and 3 of values[20], values[21] is at least 72, whether the mode or the value
        // was edited.
        if ((i == 20 || i == 21) && (S->values[20] == 2 || S->values[20] == 3) && S->values[21] <= 71)
            S->values[21] = 72;
        if (i == 1 || i == 5 || i == 9 || i == 13 || i == 17 || i == 21) {
            const int32_t bandLimit = SampleRateIndex() >= 2 ? 136 : 124;
            if (S->values[i] > bandLimit)
                S->values[i] = bandLimit;
        }
    }
    if (type == 57 && (i == 1 || i == 5 || i == 10)) {
        int32_t w = int16_t(S->values[12] - S->values[1]);
        w = w < 0 ? 0 : (w > 1140 ? 1140 : w);
        // values[12] holds the sum of [1] and [5], and [11] the previous [1]. With [10] off the
        // sum follows. With it on, a change of [1] is made up by [5]: 100 + 200 = 300 becomes 150
        // + 150. A direct edit of [5] switches [10] off and forms a new sum.
        if (S->values[10] == 0) {
            S->values[12] = S->values[1] + S->values[5];
        } else if (S->values[1] == S->values[11] && S->values[5] != w) {
            S->values[10] = 0;
            S->values[12] = S->values[1] + S->values[5];
        } else if (S->values[1] != S->values[11]) {
            S->values[5] = w;
        }
        S->values[11] = S->values[1];
    }
    AdjustRoomEr(rack, i, S, origin);
    AdjustAutoDoppler(rack, i, S, origin);
    AdjustFieldRotation(rack, i, S, origin);
    return kOk;
}
