/*
 * Turns the raw parameters of four effect racks into display records and carries edits back to
 * them. A control number below 64 is a display slot that DisplayMap() translates to a parameter
 * index for the rack's type, while 64 to 131 are special controls resolved by describe(). Reads go
 * through Raw() into a working EffectParamSet, so a value can be tried without touching the model.
 * Edits load a set and a cache, apply the rules to the set and store the slots that differ. In
 * result codes bit 0 means success, so callers test rc & 1. Attach() must supply the element table
 * first.
 */
#include "console/logic/effects/effect_display.h"

#include <cstdio>
#include <cstring>

#include "console/logic/effects/effect_value_text.h"
#include "console/library/mem_lib_base.h"
#include "console/model/mem_element.h"

using namespace EffectTables;
using namespace EffectDisplayFlag;
using namespace EffectResult;

namespace {

// A mask value and not a bit number: 16 is 0x10, so a mask of 0x1F becomes 0x0F once
// StoreParamSet() takes it out.
constexpr uint32_t kConsoleBit = 16;

// The target must hold nine bytes. All nine are cleared and at most eight copied, so the text
// stays terminated even when the name fills the field.
void putName(char* out, const char* name)
{
    std::memset(out, 0, 9);
    std::strncpy(out, name, 8);
}

bool isKind(uint16_t k, std::initializer_list<uint16_t> kinds)
{
    for (uint16_t x : kinds)
        if (x == k)
            return true;
    return false;
}

bool isType(int t, std::initializer_list<int> types)
{
    for (int x : types)
        if (x == t)
            return true;
    return false;
}

// The address fields of a display record that flags ask for.
void putAddress(EffectParamDisplayRec* rec, uint32_t flags, uint32_t element, uint32_t channel, uint32_t parameter)
{
    if (flags & kElement)
        rec->element = element;
    if (flags & kChannel)
        rec->channel = channel;
    if (flags & kParameter)
        rec->parameter = parameter;
}

// A control the effect has: present and of its kind, as flags ask.
void putPresent(EffectParamDisplayRec* rec, uint32_t flags, uint32_t kind)
{
    if (flags & kPresent)
        rec->present = 1;
    if (flags & kKind)
        rec->kind = kind;
}

// A control the effect lacks: asked with kPresent, a record saying so (kOk);
// otherwise the refusal.
int putAbsent(EffectParamDisplayRec* rec, uint32_t flags, int refusal)
{
    if (!(flags & kPresent))
        return refusal;
    rec->present = 0;
    return kOk;
}

// A write of the value already held counts as accepted. Without kMemSameParam here, setting a
// control to its present value would be reported as kRefused.
bool setAccepted(int rc) { return rc == kMemOK || rc == kMemSameParam || rc == kMemEditFlagSet; }

} // namespace

// The object comes from new and belongs to the caller. The element table is kept as a pointer and
// not copied, so it must outlive the object. A null out creates nothing.
void CreateEffectDisp(CEffectDisp** out, CElement** elements)
{
    if (!out)
        return;
    *out = new CEffectDisp();
    (*out)->Attach(elements);
}

CEffectDisp::CEffectDisp() = default;
CEffectDisp::~CEffectDisp() = default;

CEffectDisp* CEffectDisp::Attach(CElement** elements)
{
    m_elements = elements;
    return this;
}

// A missing table, a missing element, or a channel or parameter beyond the element's counts all
// read as 0, which a caller can't tell from a stored 0. The element number itself is not checked
// and must lie within the table.
int32_t CEffectDisp::Raw(uint32_t element, uint32_t channel, uint32_t parameter) const
{
    if (!m_elements || !m_elements[element])
        return 0;
    CElement* e = m_elements[element];
    if (channel >= e->Instances() || parameter >= e->ParamCount())
        return 0;
    return e->GetRawValue(channel, parameter);
}

// A rack outside 0 to 3 gives kTypeCount, one past the last type, so the callers' single test for
// type >= kTypeCount turns away a bad rack as well as a bad type.
int CEffectDisp::RackType(int rack) const
{
    if (rack < 0 || rack > 3)
        return kTypeCount;
    return Raw(FxAddr::kEffect, uint32_t(rack), FxAddr::kEffectType);
}

int CEffectDisp::SampleRateIndex() const { return Raw(FxAddr::kBackupCurrentFs, 0, FxAddr::kCurrentFs); }

// A missing element answers kMemOutOfRange, a code that setAccepted() does not list, so the
// callers report it as kRefused.
int16_t CEffectDisp::Set(uint32_t element, uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask,
                         int origin)
{
    if (!m_elements || !m_elements[element])
        return kMemOutOfRange;
    return m_elements[element]->SetValueGuarded(channel, parameter, value, mask, origin);
}

// ---- working sets ----

void CEffectDisp::ReadParamSet(int rack, EffectParamSet* set) const
{
    // Slot i of values holds parameter kFirstParam + i. All kParamCount slots are read whatever
    // the type uses, and no cache is filled, so this set serves display and current-value lookups,
    // not StoreParamSet().
    std::memset(set, 0, sizeof *set);
    const uint32_t r = uint32_t(rack);
    set->type = uint8_t(Raw(FxAddr::kEffect, r, FxAddr::kEffectType));
    set->bypass = uint8_t(Raw(FxAddr::kEffect, r, FxAddr::kEffectBypass));
    set->tempo = uint16_t(Raw(FxAddr::kEffect, r, FxAddr::kEffectBPM));
    set->mix = uint8_t(Raw(FxAddr::kEffect, r, FxAddr::kEffectMix));
    set->utility = uint8_t(Raw(FxAddr::kEffect, r, FxAddr::kEffectUtility));
    for (int i = 0; i < kParamCount; ++i)
        set->values[i] = Raw(FxAddr::kEffect, r, uint32_t(kFirstParam + i));
}

namespace {
// Parameters beyond a type's count that its rules read and write: the
// special controls of the multiband types, the level sums of the tape deck
// and the times of the Doppler path.
struct ExtraRange {
    // In each row of extraRanges() the first parameter minus the first index is 11, so the extra
    // parameters sit at the same offset from their slots. Parameters 40 to 42, for example, use
    // slots 29 to 31.
    int firstParameter, lastParameter, firstIndex;
};
// The comma expression fills out[0] and then returns 1. No type has more than one range, so the
// callers' arrays hold one entry; a type with a second range would need larger arrays in all three
// callers.
int extraRanges(int type, ExtraRange* out)
{
    if (type == 49 || type == 50 || type == 51 || type == 61)
        return out[0] = {40, 42, 29}, 1;
    if (type == 57)
        return out[0] = {22, 23, 11}, 1;
    if (type == 63)
        return out[0] = {27, 40, 16}, 1;
    return 0;
}
} // namespace

// The set is the working copy that the rules change, and the cache keeps the values as read, so a
// later comparison shows what changed. Slots past count that belong to no extra range stay 0 in
// both and therefore compare equal, which keeps StoreParamSet() from writing them.
void CEffectDisp::LoadParamSet(int rack, EffectParamSet* set, int count, EffectParamCache* cache) const
{
    std::memset(set, 0, sizeof *set);
    std::memset(cache, 0, sizeof *cache);
    const uint32_t r = uint32_t(rack);
    cache->type = uint32_t(Raw(FxAddr::kEffect, r, FxAddr::kEffectType));
    cache->tempo = uint32_t(Raw(FxAddr::kEffect, r, FxAddr::kEffectBPM));
    set->type = uint8_t(cache->type);
    set->tempo = uint16_t(cache->tempo);
    set->bypass = uint8_t(Raw(FxAddr::kEffect, r, FxAddr::kEffectBypass));
    set->mix = uint8_t(Raw(FxAddr::kEffect, r, FxAddr::kEffectMix));
    set->utility = uint8_t(Raw(FxAddr::kEffect, r, FxAddr::kEffectUtility));
    for (int i = 0; i < count && i < kParamCount; ++i) {
        set->values[i] = Raw(FxAddr::kEffect, r, uint32_t(kFirstParam + i));
        cache->values[i] = uint32_t(set->values[i]);
    }
    ExtraRange extra[1];
    // The type just read picks the range. For type 49 parameters 40, 41 and 42 land in slots 29,
    // 30 and 31, whatever count was asked for.
    for (int n = extraRanges(set->type, extra), x = 0; x < n; ++x) {
        for (int p = extra[x].firstParameter, i = extra[x].firstIndex; p <= extra[x].lastParameter; ++p, ++i) {
            set->values[i] = Raw(FxAddr::kEffect, r, uint32_t(p));
            cache->values[i] = uint32_t(set->values[i]);
        }
    }
}

// Writes just the slots whose value differs from the cache, which must come from the
// LoadParamSet() call that filled the set. Type, bypass, mix, utility and tempo are not written
// here. A refused write does not stop the loop: the remaining slots are still stored and the
// result ends as kRefused.
int CEffectDisp::StoreParamSet(int rack, int changedIndex, const EffectParamSet& set, const EffectParamCache& cache,
                               uint32_t mask, int origin)
{
    const EffectTypeRec* t = Type(set.type);
    if (!t)
        return kBadType;
    int result = kOk;
    const uint32_t r = uint32_t(rack);
    for (int k = 0; k < t->paramCount && k < kParamCount; ++k) {
        if (uint32_t(set.values[k]) == cache.values[k])
            continue;
        // The slot the user changed keeps the whole mask, and slots that moved with it lose
        // kConsoleBit. With changedIndex 4 and mask 0x1F, slot 4 is written with 0x1F and a
        // dependent slot 5 with 0x0F. SetTempoControl() passes its control number 66, so then no
        // slot counts as the changed one and all of them lose the bit.
        const uint32_t m = (k == changedIndex && changedIndex != 66) ? mask : (mask & ~kConsoleBit);
        const int rc = Set(FxAddr::kEffect, r, uint32_t(kFirstParam + k), set.values[k], m, origin);
        if (!setAccepted(rc)) {
            result = kRefused;
            continue;
        }
        const uint16_t kind = KindOf(set.type, k);
        // Kinds 139 to 141 have a second parameter kAliasDistance further on. It gets the same
        // value here, with the whole mask, so that both stay equal. The result of this copy is not
        // looked at, and a refused first write skips it.
        if (kind >= 139 && kind <= 141)
            Set(FxAddr::kEffect, r, uint32_t(kFirstParam + k + kAliasDistance), set.values[k], mask, origin);
    }
    ExtraRange extra[1];
    for (int n = extraRanges(set.type, extra), x = 0; x < n; ++x) {
        for (int p = extra[x].firstParameter, i = extra[x].firstIndex; p <= extra[x].lastParameter; ++p, ++i) {
            if (uint32_t(set.values[i]) == cache.values[i])
                continue;
            if (!setAccepted(Set(FxAddr::kEffect, r, uint32_t(p), set.values[i], mask, origin)))
                result = kRefused;
        }
    }
    return result;
}

// Unlike StoreParamSet(), this gives every written parameter the whole mask and makes no alias
// copies. The set's type chooses which slots are written, but the type itself is not stored.
int CEffectDisp::WriteParamSet(int rack, const EffectParamSet& set, uint32_t mask, int origin)
{
    // The rack's current values stand in for the cache.
    EffectParamSet current;
    EffectParamCache cache;
    LoadParamSet(rack, &current, kParamCount, &cache);
    const EffectTypeRec* t = Type(set.type);
    if (!t)
        return kBadType;
    int result = kOk;
    const uint32_t r = uint32_t(rack);
    for (int k = 0; k < t->paramCount && k < kParamCount; ++k) {
        if (uint32_t(set.values[k]) == cache.values[k])
            continue;
        if (!setAccepted(Set(FxAddr::kEffect, r, uint32_t(kFirstParam + k), set.values[k], mask, origin)))
            result = kRefused;
    }
    ExtraRange extra[1];
    for (int n = extraRanges(set.type, extra), x = 0; x < n; ++x) {
        for (int p = extra[x].firstParameter, i = extra[x].firstIndex; p <= extra[x].lastParameter; ++p, ++i) {
            // The extra slots are compared with the live parameter instead of the cache.
            // LoadParamSet() picks its extra range by the rack's own type, so this comparison also
            // holds when set.type is a different one.
            if (set.values[i] == Raw(FxAddr::kEffect, r, uint32_t(p)))
                continue;
            if (!setAccepted(Set(FxAddr::kEffect, r, uint32_t(p), set.values[i], mask, origin)))
                result = kRefused;
        }
    }
    return result;
}

// ---- tables through the model ----

int CEffectDisp::GetParamName(int type, int parameterIndex, char* text) const
{
    const EffectTypeRec* t = Type(type);
    if (!t)
        return kBadType;
    const EffectKindRec* k = Kind(KindOf(type, parameterIndex));
    if (!k)
        return kBadControl;
    // The text needs nine bytes. An alias kind is looked up under its own record, whereas
    // GetParamMaximum() and GetSetValue() go to the parameter it stands for.
    putName(text, k->name);
    return kOk;
}

int CEffectDisp::GetParamMaximum(int type, int parameterIndex, int32_t* out) const
{
    if (!Type(type))
        return kBadType;
    uint16_t kind = KindOf(type, parameterIndex);
    if (kind == kNoKind)
        return kBadControl;
    // An alias has no limit of its own, so the kind is taken from the parameter kAliasDistance
    // before it. Without this step an alias of kind 139 would miss the type 41 case below.
    if (kind == kAliasKind)
        kind = KindOf(type, parameterIndex - kAliasDistance);
    const EffectKindRec* k = Kind(kind);
    if (!k)
        return kBadControl;
    // Rate indices 2 and 3 have this bit set, 0 and 1 do not. It picks the larger of two limits
    // for a few kinds, so their maximum changes with the sample rate while the stored value stays.
    const bool doubleRate = (SampleRateIndex() & 2) != 0;
    if (type == 41 && kind >= 139 && kind <= 141)
        *out = doubleRate ? 262000 : 131000;
    else if (type == 56 && isKind(kind, {246, 250, 254, 258, 262, 266}))
        *out = doubleRate ? 136 : 124;
    else
        *out = int32_t(k->maximum);
    return kOk;
}

// Gives the value as it should be shown, which is not always the stored one. An alias reads the
// slot of its source, and its own slot is ignored. On a refusal the output is left untouched.
int CEffectDisp::GetSetValue(int parameterIndex, const EffectParamSet& set, int32_t* out) const
{
    if (!Type(set.type))
        return kBadType;
    uint16_t kind = KindOf(set.type, parameterIndex);
    if (kind == kNoKind)
        return kBadControl;
    int index = parameterIndex;
    if (kind == kAliasKind) {
        index -= kAliasDistance;
        kind = KindOf(set.type, index);
    }
    int32_t v = set.values[index];
    // A value set at the double rate can exceed what the single rate allows. A stored 200000 then
    // reads as 131000 at rate index 0 or 1, and as 200000 again at index 2. The set itself is not
    // altered.
    if (set.type == 41 && kind >= 139 && kind <= 141 && !(SampleRateIndex() & 2) && v > 131000)
        v = 131000;
    *out = v;
    return kOk;
}

// Takes the element's parameter number, with kFirstParam already added, and not a slot index. A
// lookup that fails falls through to the parameter type's default, so a known type gives kOk in
// any case.
int CEffectDisp::GetPresetValue(int type, int parameterNumber, int32_t* out) const
{
    const EffectTypeRec* t = Type(type);
    if (!t)
        return kBadType;
    // A type without preset entry, or no effect library: the parameter type's default.
    CLibraryStorage* library = nullptr;
    if (m_elements && m_elements[0]) {
        CLibraryStorage** libraries = m_elements[0]->GetLibraries();
        library = libraries ? libraries[kLibraryEffect] : nullptr;
    }
    int32_t v = 0;
    // Entry 0 marks a type without a preset. The looked-up value goes into a local first, so a
    // failed lookup leaves nothing half written in the output.
    if (t->presetEntry != 0 && library &&
        library->GetEntryValue(t->presetEntry, FxAddr::kEffect, uint32_t(parameterNumber), 0, &v) == 0) {
        *out = v;
        return kOk;
    }
    *out = m_elements && m_elements[FxAddr::kEffect]
               ? m_elements[FxAddr::kEffect]->GetIndParamTypeDefault(uint32_t(parameterNumber))
               : 0;
    return kOk;
}

int CEffectDisp::FormatParamValue(int parameterIndex, const EffectParamSet& set, char* text) const
{
    if (!Type(set.type))
        return kBadType;
    const uint16_t kind = KindOf(set.type, parameterIndex);
    const EffectKindRec* k = Kind(kind);
    if (!k)
        return kBadControl;
    int32_t value = 0;
    GetSetValue(parameterIndex, set, &value);
    // Some texts depend on more than the value: the sample rate, the frame rate, the type and slot
    // 5 of the same set. Taking slot 5 from the set and not from the model lets an override of
    // that slot take effect in the text.
    EffectFormatContext context;
    context.fs = SampleRateIndex();
    context.frameRate = Raw(FxAddr::kSetupTCEventParams, 0, FxAddr::kTCEventFrameRate);
    context.type = set.type;
    context.roomSize = set.values[5];
    // The result may carry bits above the success bit; GetEffectParamDisplay() hands 0x20, 0x40
    // and 0x80 on to its caller.
    return FormatKindValue(kind, *k, value, context, text);
}

// ---- the display record ----

int CEffectDisp::GetParamDisplay(int rack, int control, EffectParamDisplayRec* record, uint32_t flags,
                                 const int32_t* valueOverride)
{
    if (!record)
        return kBadControl;
    const int type = RackType(rack);
    int result = type >= kTypeCount ? kBadType
                 : control < 64     ? GetEffectParamDisplay(rack, type, control, record, flags, valueOverride)
                                    : GetSpecialControlDisplay(rack, type, control, record, flags, valueOverride);
    // The result goes into the record on refusals too, so a caller that keeps records can see
    // later why one is empty. A null record is the exception and returns before this.
    if (flags & kResult)
        record->result = uint32_t(result);
    return result;
}

int CEffectDisp::GetEffectParamDisplay(int rack, int type, int d, EffectParamDisplayRec* rec, uint32_t flags,
                                       const int32_t* valueOverride)
{
    if (flags & kType)
        rec->type = uint8_t(type);
    if (d < 0 || d >= kParamCount)
        return kBadControl;
    const int p = DisplayMap(type, d);
    const EffectTypeRec* t = Type(type);
    // A display slot without a parameter reads as absent; any other lack is refused.
    if (p >= t->paramCount || KindOf(type, p) == kNoKind)
        return p == kNone ? putAbsent(rec, flags, kBadControl) : kBadControl;
    // This private copy is what makes valueOverride harmless to the model: the value, the text and
    // the range index are all worked out from it.
    EffectParamSet set;
    ReadParamSet(rack, &set);
    const uint16_t kind = KindOf(type, p);
    // For an alias the override goes into the source slot, because GetSetValue() reads from there.
    // Put into the alias slot it would have no effect.
    if (valueOverride)
        set.values[kind == kAliasKind ? p - kAliasDistance : p] = *valueOverride;
    int result = kOk;
    if (flags & kValue) {
        const int rc = GetSetValue(p, set, &rec->value);
        // A refusal returns at once, so fields handled further down stay unfilled even when their
        // flags were set.
        if (!(rc & 1))
            return rc;
    }
    if (flags & kMaximum) {
        const int rc = GetParamMaximum(type, p, &rec->maximum);
        if (!(rc & 1))
            return rc;
    }
    if (flags & kMinimum)
        rec->minimum = 0;
    if (flags & kName) {
        const int rc = GetParamName(type, p, rec->name);
        if (!(rc & 1))
            return rc;
    }
    if (flags & kText) {
        const int rc = FormatParamValue(p, set, rec->text);
        if (!(rc & 1))
            return rc;
        // The formatter's extra bits are added to kOk. A caller that compares the result with kOk
        // would take such a success for a failure, so it has to test bit 0.
        result |= rc & (0x20 | 0x40 | 0x80);
    }
    putAddress(rec, flags, FxAddr::kEffect, uint32_t(rack), uint32_t(p + kFirstParam));
    putPresent(rec, flags, 0);
    if (flags & kGroup)
        rec->group = GroupOf(type, d);
    if (flags & (kMaximumText | kMinimumText)) {
        const int rate = SampleRateIndex();
        // Kind 206 looks up its range text by slot 5 of the set, the value also used as room size
        // for formatting. The other kinds use the sample rate index.
        const int index = kind == 206 ? set.values[5] : rate;
        if (flags & kMaximumText) {
            rec->maximumText = MaximumText(kind);
            // The general text is set first and then replaced for kinds whose range depends on the
            // type or index. The list for the minimum is shorter: 139 to 141 and 246, 250, 254,
            // 258 and 262 have a varying maximum but a fixed minimum text.
            if (isKind(kind, {12, 13, 139, 140, 141, 173, 174, 175, 206, 246, 250, 254, 258, 262, 266, 296}))
                GetRangeText(kind, type, index, &rec->maximumText, true);
        }
        if (flags & kMinimumText) {
            rec->minimumText = MinimumText(kind);
            if (isKind(kind, {12, 13, 173, 174, 175, 206, 266, 296}))
                GetRangeText(kind, type, index, &rec->minimumText, false);
        }
    }
    if (flags & kDefault) {
        const int parameterNumber = (kind == kAliasKind ? p - kAliasDistance : p) + kFirstParam;
        int32_t preset = 0;
        const int rc = GetPresetValue(type, parameterNumber, &preset);
        if (!(rc & 1))
            return rc;
        // The preset is put into a copy and read back through GetSetValue(), so the default obeys
        // the same limit as the value. A preset of 200000 for kind 139 of type 41 shows as 131000
        // at the single rate. The copy keeps the current set intact.
        EffectParamSet defaults = set;
        defaults.values[parameterNumber - kFirstParam] = preset;
        GetSetValue(p, defaults, &rec->defaultValue);
    }
    return result;
}

// ---- special controls ----

namespace {

// kParameter belongs to the mirrored controls 73 to 78, whose text comes from their display slot.
// kNone leaves the text empty.
enum class TextStyle { kNone, kOnOff, kPercent, kTempo, kGrSelect, kParameter };

// What one special control is for a given type. A control with present but without hasValue has
// just a name and a kind and no parameter behind it. The defaults describe an absent control, so a
// case that does nothing means the type lacks it.
struct SpecialInfo {
    bool present = false;
    bool hasValue = false;
    uint32_t element = FxAddr::kEffect;
    uint32_t parameter = 0;
    bool channelZero = false;
    const char* name = "";
    TextStyle text = TextStyle::kNone;
    uint32_t kind = 0;
    int mirroredDisplayIndex = -1; // 73-78: the parameter they show
    // Any negative number means that the element is asked for the maximum.
    int32_t fixedMaximum = -1;
    // Selects the computation in GetSpecialControlDisplay(). It is usually the control's own
    // number, but 104 to 106 use 103 because their values are packed the same way.
    int derived = 0; // 94..108: values computed from parameters
};

// Depends on nothing but its arguments and reads no model state. Display, address lookup and
// setting share this table, while ChangeFlag() keeps a parameter table of its own, so a control
// moved to another parameter has to be changed in both.
SpecialInfo describe(int type, int control, bool tempo)
{
    SpecialInfo s;
    auto value = [&](uint32_t element, uint32_t parameter, const char* name, TextStyle text, uint32_t kind = 0) {
        s.present = true;
        s.hasValue = true;
        s.element = element;
        s.parameter = parameter;
        s.name = name;
        s.text = text;
        s.kind = kind;
    };
    auto bare = [&](const char* name, uint32_t kind) {
        s.present = true;
        s.name = name;
        s.kind = kind;
    };
    const bool multiband = isType(type, {49, 50, 51, 61});
    switch (control) {
    case 64:
        value(FxAddr::kEffect, FxAddr::kEffectMix, "MIX BAL.", TextStyle::kPercent);
        break;
    case 65:
        value(FxAddr::kEffect, FxAddr::kEffectBypass, "BYPASS", TextStyle::kOnOff);
        break;
    case 66:
        if (tempo)
            value(FxAddr::kEffect, FxAddr::kEffectBPM, "BPM", TextStyle::kTempo);
        break;
    case 67:
        if (tempo)
            value(FxAddr::kBackupEffect, FxAddr::kEffectMidiClkFlag, "MIDI CLK", TextStyle::kOnOff);
        break;
    case 68:
        if (tempo)
            bare("TAPTEMPO", 1);
        break;
    case 69:
        if (type == 41)
            value(FxAddr::kBackupEffect, FxAddr::kEffectPlayFlag, "PLAY", TextStyle::kOnOff, 2);
        break;
    case 70:
        if (type == 41)
            value(FxAddr::kBackupEffect, FxAddr::kEffectRecFlag, "REC", TextStyle::kOnOff, 3);
        break;
    case 71:
        if (type == 41)
            value(FxAddr::kBackupEffect, FxAddr::kEffectRecTimer, "PROGRESS", TextStyle::kNone, 0);
        break;
    case 72:
        if (type == 43)
            value(FxAddr::kBackupKeySelect, FxAddr::kKeySelectEffLink, "JOY CTRL", TextStyle::kOnOff);
        // This is set even when the type lacks the control. It does no harm, since the callers
        // look at present before they use the channel.
        s.channelZero = true;
        break;
    case 73:
    case 74:
    case 75:
    case 76:
    case 77:
    case 78:
        if (type == 43) {
            static const int indices[6] = {9, 10, 12, 13, 16, 17};
            static const char* const names[6] = {"POS", "POS", "ER", "ER", "REV", "REV"};
            static const uint32_t kinds[6] = {4, 4, 5, 5, 6, 6};
            const int i = control - 73;
            // Parameter 0 is just a filler, as the real address comes from the mirrored display
            // slot. Control 76 gives i = 3, hence slot 13, the name "ER" and kind 5.
            value(FxAddr::kEffect, 0, names[i], TextStyle::kParameter, kinds[i]);
            s.mirroredDisplayIndex = indices[i];
        }
        break;
    case 79:
        if (type == 45)
            value(FxAddr::kBackupEffect, FxAddr::kEffectPanTrig, "TRIGGER", TextStyle::kOnOff);
        break;
    case 80:
        if (type == 45)
            bare("RESET", 7);
        break;
    case 81:
    case 82:
    case 83:
        if (multiband) {
            static const char* const names[3] = {"LOW", "MID", "HIGH"};
            // Controls 81, 82 and 83 go to parameters 40, 41 and 42, the extra range of the
            // multiband types. Control 82 is thus parameter 41 with the name "MID".
            value(FxAddr::kEffect, uint32_t(40 + control - 81), names[control - 81], TextStyle::kOnOff);
            s.fixedMaximum = 1;
        }
        break;
    case 84:
        if (multiband)
            bare("GR METER", 8);
        break;
    case 85:
        if (type == 50 || type == 51)
            value(FxAddr::kBackupEffect, FxAddr::kEffectGRSelect, "GR SEL", TextStyle::kGrSelect);
        break;
    case 86:
        if (type == 56)
            bare("FLAT", 11);
        break;
    case 87:
    case 88:
        if (type == 56) {
            value(FxAddr::kEffect, 37, control == 87 ? "CLEAN" : "DRIVE", TextStyle::kNone);
            s.fixedMaximum = 1;
        }
        break;
    case 89:
        if (type == 56)
            bare("", 12);
        break;
    case 90:
        if (type == 53 || type == 55)
            bare("GR METER", 9);
        break;
    case 91:
        if (type == 52 || type == 54)
            bare("GR METER", 10);
        break;
    case 92:
        if (type == 62 || type == 63)
            bare("", 0);
        break;
    case 93:
        if (isType(type, {62, 63, 64}))
            value(FxAddr::kBackupKeySelect, FxAddr::kKeySelectEffLink, "JOY CTRL", TextStyle::kOnOff);
        s.channelZero = true;
        break;
    case 94:
    case 95:
    case 96:
        // The three controls are exclusive choices on one parameter: 94 is on at 2, 95 at 0 and 96
        // at 1. The comma keeps the derived assignment under the same if, so an absent control
        // does not get it.
        if (isType(type, {62, 63, 64}))
            value(FxAddr::kEffect, type == 62 ? 27 : 19, "", TextStyle::kNone), s.derived = control;
        break;
    case 97:
        if (type == 62 || type == 63)
            value(FxAddr::kEffect, type == 62 ? 38 : 27, "", TextStyle::kNone), s.derived = 97;
        break;
    case 98:
        if (type == 62 || type == 63)
            value(FxAddr::kEffect, type == 62 ? 30 : 21, "", TextStyle::kNone);
        break;
    case 99:
    case 100:
    case 101:
        if (type == 62)
            bare("", 0);
        break;
    case 102:
        if (type == 63)
            value(FxAddr::kEffect, 20, "", TextStyle::kNone);
        break;
    case 103:
        if (type == 62)
            value(FxAddr::kEffect, 38, "", TextStyle::kNone), s.derived = 103;
        break;
    case 104:
    case 105:
    case 106:
        // Each control owns a pair of neighbouring parameters, high part first: 104 uses 27 and
        // 28, 105 uses 29 and 30, 106 uses 31 and 32.
        if (type == 63)
            value(FxAddr::kEffect, uint32_t(27 + 2 * (control - 104)), "", TextStyle::kNone), s.derived = 103;
        break;
    case 107:
    case 108:
        if (type == 64)
            value(FxAddr::kEffect, 40, "", TextStyle::kNone), s.derived = control;
        break;
    case 109:
    case 110:
    case 111:
        // One control for each type: 109 for 62, 110 for 63 and 111 for 64.
        if (type == 62 + control - 109)
            bare("", 0);
        break;
    default:
        // These controls show single parameters unpacked: 112 to 116 are parameters 38 to 42, and
        // 117 to 130 are 27 to 40. They overlap the packed controls, so 117 shows the high part of
        // what 104 shows whole.
        if (control >= 112 && control <= 116 && type == 62)
            value(FxAddr::kEffect, uint32_t(38 + control - 112), "", TextStyle::kNone);
        else if (control >= 117 && control <= 130 && type == 63)
            value(FxAddr::kEffect, uint32_t(27 + control - 117), "", TextStyle::kNone);
        else if (control == 131 && type == 64)
            value(FxAddr::kEffect, 40, "", TextStyle::kNone);
        break;
    }
    return s;
}

} // namespace

// Fails for controls without a value and for the mirrored ones, whose table entry holds no real
// address; the outputs are then untouched. The channel is not reported, so the caller must use 0
// for the controls marked channelZero.
bool CEffectDisp::SpecialAddress(int type, int control, uint32_t* element, uint32_t* parameter) const
{
    const SpecialInfo s = describe(type, control, IsTempoType(type));
    if (!s.present || !s.hasValue || s.mirroredDisplayIndex >= 0)
        return false;
    *element = s.element;
    *parameter = s.parameter;
    return true;
}

int CEffectDisp::GetSpecialControlDisplay(int rack, int type, int control, EffectParamDisplayRec* rec, uint32_t flags,
                                          const int32_t* valueOverride)
{
    if (control > 131 || control < 64)
        return kBadControl;
    const SpecialInfo s = describe(type, control, IsTempoType(type));
    // With kPresent asked, an absent control gives kOk and present 0. SetSpecialControlValue()
    // depends on this and so checks the field as well as the result.
    if (!s.present)
        return putAbsent(rec, flags, kBadType);
    putPresent(rec, flags, s.kind);
    if (flags & kType)
        rec->type = uint8_t(type);
    if (flags & kName)
        putName(rec->name, s.name);
    if (!s.hasValue)
        return kOk;
    if (s.mirroredDisplayIndex >= 0) {
        // The surround position of REVERB 5.1 as its own parameter shows it.
        EffectParamDisplayRec mirrored {};
        // Name, presence and kind are left out because the special control has its own. The slot
        // fills a local record, and just the asked fields are copied over.
        const uint32_t mirrorFlags =
            flags & (kValue | kMaximum | kMinimum | kText | kElement | kChannel | kParameter | kDefault);
        const int rc = GetEffectParamDisplay(rack, type, s.mirroredDisplayIndex, &mirrored, mirrorFlags, valueOverride);
        if (!(rc & 1))
            return rc;
        if (flags & kValue)
            rec->value = mirrored.value;
        if (flags & kMaximum)
            rec->maximum = mirrored.maximum;
        if (flags & kMinimum)
            rec->minimum = 0;
        if (flags & kText)
            std::memcpy(rec->text, mirrored.text, 9);
        putAddress(rec, flags, mirrored.element, mirrored.channel, mirrored.parameter);
        if (flags & kDefault)
            rec->defaultValue = mirrored.defaultValue;
        return rc;
    }
    const uint32_t channel = s.channelZero ? 0 : uint32_t(rack);
    int32_t raw = valueOverride ? *valueOverride : Raw(s.element, channel, s.parameter);
    int32_t value = raw;
    switch (s.derived) {
    case 94:
        value = raw == 2;
        break;
    case 95:
        value = raw == 0;
        break;
    case 96:
        value = raw == 1;
        break;
    case 97:
        // Bit 13 is a switch stored above the high part of the packed value, so 0x2001 gives 1
        // here and the high part is 1.
        value = (raw >> 13) & 1;
        break;
    case 103:
        // Thirteen bits of the first parameter and fourteen of the next make a 27-bit value, and
        // the mask drops the switch in bit 13. A high part of 0x2001 and a low part of 5 give
        // 0x4005. An override is taken as the finished value and not as a high part.
        value =
            valueOverride
                ? raw
                : ((Raw(s.element, channel, s.parameter) << 14) | Raw(s.element, channel, s.parameter + 1)) & 0x7FFFFFF;
        break;
    case 107:
        value = raw == 0;
        break;
    case 108:
        value = raw == 1;
        break;
    default:
        break;
    }
    if (flags & kValue)
        rec->value = value;
    // Computed values need limits of their own, since the element's maximum describes the stored
    // parameter. The element is asked when neither a derived case, control 71 nor a fixed maximum
    // applies.
    if (flags & kMaximum) {
        int32_t maximum = s.fixedMaximum;
        if (control == 71)
            maximum = (SampleRateIndex() & 2) ? 0x3FFFF : 0x1FFFF;
        else if (s.derived >= 94 && s.derived <= 97)
            maximum = 1;
        else if (s.derived == 107 || s.derived == 108)
            maximum = 1;
        else if (s.derived == 103)
            maximum = 0x7FFFFFF;
        else if (maximum < 0 && m_elements[s.element])
            maximum = m_elements[s.element]->GetIndParamMax(s.parameter, channel);
        rec->maximum = maximum;
    }
    if (flags & kMinimum)
        rec->minimum = control == 66 ? 25 : 0;
    putAddress(rec, flags, s.element, channel, s.parameter);
    if (flags & kDefault) {
        // These switches are ordinary effect parameters, so their default comes from the type's
        // preset. The others use the default of the parameter type.
        if ((control >= 81 && control <= 83) || control == 87 || control == 88)
            GetPresetValue(control >= 87 ? 56 : type, int(s.parameter), &rec->defaultValue);
        else if (m_elements[s.element])
            rec->defaultValue = m_elements[s.element]->GetIndParamTypeDefault(s.parameter);
    }
    if (flags & kText) {
        char b[16] = {0};
        switch (s.text) {
        case TextStyle::kOnOff:
            // Just the value 1 reads as "ON"; any other number shows "OFF".
            std::snprintf(b, sizeof b, "%s", value == 1 ? "ON" : "OFF");
            break;
        case TextStyle::kPercent:
            std::snprintf(b, sizeof b, "%3d%%", value);
            break;
        case TextStyle::kTempo:
            std::snprintf(b, sizeof b, "%3d", value);
            break;
        case TextStyle::kGrSelect: {
            static const char* const texts[4] = {"L + R", "LS+RS", "  C  ", " LFE "};
            // The check guards the four-entry table. The fields handled above have already been
            // filled when this refuses.
            if (value < 0 || value > 3)
                return kBadControl;
            std::snprintf(b, sizeof b, "%s", texts[value]);
            break;
        }
        default:
            break;
        }
        std::memset(rec->text, 0, 9);
        // The text field has nine bytes: it is cleared and at most eight are copied, which keeps
        // the terminator. A value of 50 as percent becomes " 50%".
        std::memcpy(rec->text, b, 8);
    }
    return kOk;
}

// ---- setting ----

int CEffectDisp::SetParamValue(int rack, int control, int32_t value, uint32_t mask, int origin)
{
    if (RackType(rack) >= kTypeCount)
        return kBadType;
    return control < 64 ? SetEffectParamValue(rack, control, value, mask, origin)
                        : SetSpecialControlValue(rack, control, value, mask, origin);
}

// A change can move other parameters too, so the whole set is loaded, the rules run on it and
// StoreParamSet() writes whatever differs. If the rules refuse, storing is not reached.
int CEffectDisp::SetEffectParamValue(int rack, int d, int32_t value, uint32_t mask, int origin)
{
    const int type = RackType(rack);
    const EffectTypeRec* t = Type(type);
    if (!t)
        return kBadType;
    const int p = DisplayMap(type, d);
    if (p >= t->paramCount || KindOf(type, p) == kNoKind)
        return kBadControl;
    // 2.-4.
    EffectParamSet set;
    EffectParamCache cache;
    LoadParamSet(rack, &set, t->paramCount, &cache);
    const int rc = ApplyParamValue(rack, p, value, &set, origin);
    if (!(rc & 1))
        return rc;
    // The value of an alias lives in the slot of its source, so that index is named as the changed
    // one. With the alias index the source would be stored as a mere side effect, without
    // kConsoleBit.
    const int changed = KindOf(type, p) == kAliasKind ? p - kAliasDistance : p;
    return StoreParamSet(rack, changed, set, cache, mask, origin);
}

int CEffectDisp::SetTempoControl(int rack, int32_t value, uint32_t mask, int origin)
{
    const EffectTypeRec* t = Type(RackType(rack));
    if (!t)
        return kBadType;
    EffectParamSet set;
    EffectParamCache cache;
    LoadParamSet(rack, &set, t->paramCount, &cache);
    const int rc = ApplyTempo(rack, value, &set, origin);
    if (!(rc & 1))
        return rc;
    // The dependent parameters are stored first and the tempo follows separately, because
    // StoreParamSet() does not write it. The tempo comes from the set and not from the argument,
    // so what ApplyTempo() left there counts. A refused tempo makes the whole call kRefused.
    int result = StoreParamSet(rack, 66, set, cache, mask, origin);
    if (!setAccepted(Set(FxAddr::kEffect, uint32_t(rack), FxAddr::kEffectBPM, set.tempo, mask, origin)))
        result = kRefused;
    return result;
}

int CEffectDisp::SetSurroundControl(int rack, int type, int control, int32_t value, uint32_t mask, int origin)
{
    const uint32_t r = uint32_t(rack);
    // Writes one parameter straight to the rack, without the set and its rules.
    auto direct = [&](uint32_t parameter, int32_t v) {
        return setAccepted(Set(FxAddr::kEffect, r, parameter, v, mask, origin)) ? kOk : kRefused;
    };
    if (control >= 94 && control <= 96) {
        // As exclusive choices these can be switched on but not off: another one has to be chosen.
        // The table is the inverse of the tests used for display, so control 94 stores 2.
        if (value != 1)
            return kBadControl;
        static const int32_t stored[3] = {2, 0, 1};
        return direct(type == 62 ? 27 : 19, stored[control - 94]);
    }
    if (control == 97) {
        const uint32_t parameter = type == 62 ? 38 : 27;
        const int32_t old = Raw(FxAddr::kEffect, r, parameter);
        // The switch shares its parameter with the high part of a packed value, so the low 13 bits
        // are kept. An old 0x0005 with value 1 becomes 0x2005.
        return direct(parameter, (old & 0x1FFF) | ((value & 1) << 13));
    }
    if (control == 98)
        return direct(type == 62 ? 30 : 21, value);
    if (control == 102)
        return direct(20, value);
    if (control == 103) {
        const int32_t old = Raw(FxAddr::kEffect, r, 38);
        // Splits the value the way the display joins it: 0x4005 gives a high part of 1 and a low
        // part of 5. Bit 13 is carried over from the old parameter, or moving the value would flip
        // the switch of control 97. Both halves are tried even if the first is refused.
        const int a = direct(38, ((value >> 14) & 0x1FFF) | (old & 0x2000));
        const int b = direct(39, value & 0x3FFF);
        return (a == kOk && b == kOk) ? kOk : kRefused;
    }
    if (control >= 104 && control <= 106) {
        EffectParamSet set;
        EffectParamCache cache;
        LoadParamSet(rack, &set, Type(type)->paramCount, &cache);
        // Slot 16 holds parameter 27, so control 105 uses slots 18 and 19, which are parameters 29
        // and 30. Just the first pair has the switch of control 97 in bit 13, hence the special
        // case for 104.
        const int first = 16 + 2 * (control - 104);
        const int32_t keep = control == 104 ? (set.values[first] & 0x2000) : 0;
        set.values[first] = ((value >> 14) & 0x1FFF) | keep;
        set.values[first + 1] = value & 0x3FFF;
        // The adjustment works on the set with the new pair already in it. WriteParamSet() then
        // compares with the rack, so slots changed by the adjustment are written along with the
        // pair.
        AdjustAutoDoppler(rack, first, &set, origin);
        return WriteParamSet(rack, set, mask, origin);
    }
    // Controls 107 and 108 are opposite views of parameter 40: 107 is on at 0 and 108 at 1.
    // Setting 107 to 0 stores 1, which switches 108 on.
    if (control == 107)
        return direct(40, value == 0 ? 1 : 0);
    if (control == 108)
        return direct(40, value > 0 ? 1 : 0);
    if (control >= 112 && control <= 116)
        return direct(uint32_t(38 + control - 112), value);
    if (control >= 117 && control <= 130)
        return direct(uint32_t(27 + control - 117), value);
    if (control == 131)
        return direct(40, value);
    return kBadControl;
}

int CEffectDisp::SetSpecialControlValue(int rack, int control, int32_t value, uint32_t mask, int origin)
{
    const int type = RackType(rack);
    if (type >= kTypeCount)
        return kBadType;
    EffectParamDisplayRec rec {};
    // Asks for presence alone. A number outside 64 to 131 fails here, and one the type lacks comes
    // back as success with present 0.
    const int rc = GetSpecialControlDisplay(rack, type, control, &rec, kPresent, nullptr);
    if (!(rc & 1))
        return rc;
    if (!rec.present)
        return kBadControl;
    const SpecialInfo s = describe(type, control, IsTempoType(type));
    switch (control) {
    case 64:
    case 65:
    case 67:
    case 72:
    case 79:
    case 85: {
        const uint32_t channel = s.channelZero ? 0 : uint32_t(rack);
        return setAccepted(Set(s.element, channel, s.parameter, value, mask, origin)) ? kOk : kRefused;
    }
    case 66:
        return SetTempoControl(rack, value, mask, origin);
    case 81:
    case 82:
    case 83:
    case 87:
    case 88:
        // The value is limited to 0 or 1, so 5 becomes 1 and -3 becomes 0. A step past either end
        // therefore stays at that end.
        return setAccepted(Set(FxAddr::kEffect, uint32_t(rack), s.parameter, value > 1 ? 1 : (value < 0 ? 0 : value),
                               mask, origin))
                   ? kOk
                   : kRefused;
    case 93:
        return setAccepted(Set(FxAddr::kBackupKeySelect, 0, FxAddr::kKeySelectEffLink, value, mask, origin)) ? kOk
                                                                                                             : kRefused;
    default:
        if ((control >= 94 && control <= 98) || (control >= 102 && control <= 108) ||
            (control >= 112 && control <= 131))
            return SetSurroundControl(rack, type, control, value, mask, origin);
        // Present controls can end here too: the buttons, the meters, the play, record and
        // progress displays 69 to 71 and the mirrored 73 to 78 are not set through this path.
        return kBadControl;
    }
}

int CEffectDisp::StepParamValue(int rack, int control, int32_t delta, uint32_t mask, int origin)
{
    const int type = RackType(rack);
    if (type >= kTypeCount)
        return kBadType;
    if (control >= 64) {
        if (!isType(control, {64, 65, 66, 67, 72, 79, 81, 82, 83, 85}))
            return kBadControl;
        uint32_t element = 0, parameter = 0;
        if (!SpecialAddress(type, control, &element, &parameter))
            return kBadType;
        // Control 72 is the one in the list above that lives on channel 0 instead of the rack's
        // channel.
        const uint32_t channel = (control == 72) ? 0 : uint32_t(rack);
        return SetSpecialControlValue(rack, control, Raw(element, channel, parameter) + delta, mask, origin);
    }
    const int p = DisplayMap(type, control);
    EffectParamSet set;
    ReadParamSet(rack, &set);
    int32_t current = 0;
    // The step starts from the value as shown, not as stored. With 200000 stored for kind 139 of
    // type 41 at the single rate, a step of -1 asks for 130999.
    const int rc = GetSetValue(p, set, &current);
    if (!(rc & 1))
        return rc;
    return SetEffectParamValue(rack, control, current + delta, mask, origin);
}

int CEffectDisp::SetParamSwitch(int rack, int control, bool on, uint32_t mask, int origin)
{
    const int type = RackType(rack);
    if (type >= kTypeCount)
        return kBadType;
    int32_t current = 0;
    if (control >= 64) {
        if (!isType(control, {65, 67, 72, 79, 81, 82, 83, 85}))
            return kBadControl;
        uint32_t element = 0, parameter = 0;
        if (!SpecialAddress(type, control, &element, &parameter))
            return kBadType;
        current = Raw(element, control == 72 ? 0 : uint32_t(rack), parameter);
    } else {
        EffectParamSet set;
        ReadParamSet(rack, &set);
        const int rc = GetSetValue(DisplayMap(type, control), set, &current);
        if (!(rc & 1))
            return rc;
    }
    int32_t next = current;
    // Just 0 and 1 are toggled. A parameter that holds 2 or more keeps its value in both
    // directions, and the same value is sent again through the normal setter.
    if (on && current == 0)
        next = 1;
    else if (!on && current == 1)
        next = 0;
    return control >= 64 ? SetSpecialControlValue(rack, control, next, mask, origin)
                         : SetEffectParamValue(rack, control, next, mask, origin);
}

// ---- change flags ----

namespace {
enum FlagOperation { kTest, kSet, kClear };
}

// Shared by the three calls below. kTest answers 1 or 0 instead of kOk, and clear matters to kTest
// alone, where it is passed on to IsChanged().
int CEffectDisp::ChangeFlag(int rack, int control, uint32_t mask, int operation, bool clear)
{
    const int type = RackType(rack);
    if (type >= kTypeCount)
        return kBadType;
    uint32_t element = FxAddr::kEffect, parameter = 0, channel = uint32_t(rack);
    if (control < 64) {
        const int p = DisplayMap(type, control);
        if (p >= kParamCount)
            return kBadControl;
        parameter = uint32_t(p + kFirstParam);
        // While marks are suppressed a set request for a display slot does nothing and still
        // reports success. Special controls do not pass this check.
        if (operation == kSet && m_elements[0] && m_elements[0]->IsMarkSuppressed())
            return kOk;
    } else if (control == 89) {
        if (operation != kTest)
            return kBadControl;
        if (type != 56)
            return kBadType;
        bool any = false;
        // IsChanged() stands before "|| any" on purpose. In the other order the first hit would
        // skip the remaining calls, and with clear set their marks would stay. Parameters 11 to 34
        // are all asked.
        for (uint32_t q = 11; q <= 34; ++q)
            any = m_elements[FxAddr::kEffect]->IsChanged(channel, q, mask, clear) || any;
        return any ? 1 : 0;
    } else {
        switch (control) {
        case 64:
            parameter = FxAddr::kEffectMix;
            break;
        case 65:
            parameter = FxAddr::kEffectBypass;
            break;
        case 66:
            parameter = FxAddr::kEffectBPM;
            break;
        case 67:
            element = FxAddr::kBackupEffect, parameter = FxAddr::kEffectMidiClkFlag;
            break;
        case 69:
        case 70:
        case 71:
            if (operation == kSet)
                return kBadControl;
            // Counts on from the play flag, so the record flag and the timer must follow it
            // directly in the numbering. These three can be tested and cleared but not set.
            element = FxAddr::kBackupEffect, parameter = FxAddr::kEffectPlayFlag + uint32_t(control - 69);
            break;
        case 72:
        case 93:
            element = FxAddr::kBackupKeySelect, parameter = FxAddr::kKeySelectEffLink, channel = 0;
            break;
        // Controls that share a parameter share its mark: clearing it through 81 also clears it
        // for 107, 108, 114, 130 and 131.
        case 81:
        case 107:
        case 108:
        case 114:
        case 130:
        case 131:
            parameter = 40;
            break;
        case 82:
        case 115:
            parameter = 41;
            break;
        case 83:
        case 116:
            parameter = 42;
            break;
        case 85:
            element = FxAddr::kBackupEffect, parameter = FxAddr::kEffectGRSelect;
            break;
        case 87:
        case 88:
        case 127:
            parameter = 37;
            break;
        case 102:
            parameter = 20;
            break;
        case 112:
        case 128:
            parameter = 38;
            break;
        case 113:
        case 129:
            parameter = 39;
            break;
        case 94:
        case 95:
        case 96:
            // The parameter number of 94 to 98 depends on the type, so these cases check it before
            // choosing.
            if (!isType(type, {62, 63, 64}))
                return kBadType;
            parameter = type == 62 ? 27 : 19;
            break;
        case 97:
        case 98:
            if (!isType(type, {62, 63}))
                return kBadType;
            parameter = control == 97 ? (type == 62 ? 38 : 27) : (type == 62 ? 30 : 21);
            break;
        default:
            if (control >= 117 && control <= 126) {
                parameter = uint32_t(27 + control - 117);
                break;
            }
            return kBadControl;
        }
    }
    CElement* e = m_elements[element];
    if (!e)
        return kRefused;
    switch (operation) {
    case kTest:
        return e->IsChanged(channel, parameter, mask, clear) ? 1 : 0;
    case kSet:
        return e->SetChanged(channel, parameter, mask) == 0 ? kOk : kRefused;
    default:
        return e->ClearChanged(channel, parameter, mask) == 0 ? kOk : kRefused;
    }
}

int CEffectDisp::IsParamChanged(int rack, int control, uint32_t mask, bool clear)
{
    return ChangeFlag(rack, control, mask, kTest, clear);
}
int CEffectDisp::SetParamChanged(int rack, int control, uint32_t mask)
{
    return ChangeFlag(rack, control, mask, kSet, false);
}
int CEffectDisp::ClearParamChanged(int rack, int control, uint32_t mask)
{
    return ChangeFlag(rack, control, mask, kClear, false);
}

// ---- rack texts ----

int CEffectDisp::GetRackEffectName(CElement** elements, int rack, char* text)
{
    if (!elements || !elements[FxAddr::kEffect] || rack < 0 || rack > 3)
        return kBadType;
    CElement* e = elements[FxAddr::kEffect];
    const int type = e->GetRawValue(uint32_t(rack), FxAddr::kEffectType);
    const EffectTypeRec* t = Type(type);
    if (!t)
        return kBadType;
    if (e->GetRawValue(uint32_t(rack), FxAddr::kEffectUtility) == 0) {
        std::memcpy(text, "Not Work !! ", 13);
    } else if (ClassifyRackType(rack, type) == 3) {
        std::memset(text, ' ', 12);
        text[12] = 0;
    } else {
        // Copies twelve bytes without looking for a terminator, so the names in the type table
        // must be padded to that width.
        std::memcpy(text, t->name, 12);
        text[12] = 0;
    }
    return kOk;
}

int CEffectDisp::GetInOutText(CElement** elements, int type, char* text)
{
    const EffectTypeRec* t = Type(type);
    if (!t)
        return kBadType;
    // Without elements the mode stays 0, which counts as neither 1 nor 3 and gives the middle
    // figures, 5 for code 0xD and 6 for 0xE.
    int mode = 0;
    if (elements && elements[FxAddr::kSceneSurroundMode])
        mode = elements[FxAddr::kSceneSurroundMode]->GetRawValue(0, FxAddr::kSurroundMode);
    // The high half of the code says whether the count follows the surround mode; otherwise the
    // low half is the count itself. In mode 3, codes 0x02 and 0xD0 give "2IN/6OUT".
    auto count = [mode](uint8_t code) {
        switch (code >> 4) {
        case 0xD:
            return mode == 1 ? 4 : (mode == 3 ? 6 : 5);
        case 0xE:
            return mode == 1 ? 4 : (mode == 3 ? 7 : 6);
        default:
            return code & 0x0F;
        }
    };
    char b[32];
    std::snprintf(b, sizeof b, "%dIN/%dOUT", count(t->inCode), count(t->outCode));
    // Eight characters fit two single-digit counts exactly. A longer text is cut here, so the
    // caller's buffer needs nine bytes.
    b[8] = 0;
    std::strcpy(text, b);
    return kOk;
}
