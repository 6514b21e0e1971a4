/*
 * Holds the effect tables and answers every question about them through small bounds-checked
 * lookups. Tables that need reshaping are built once, on first use, inside function statics; the
 * inverse and group rows are computed from the display rows, so a change to the display lists
 * reaches them by itself. The address functions then use the display rows to turn a control into
 * an element and parameter, and the inverse rows to go back. Range texts come from the kind
 * record, from the formatter, or from tables chosen by sampling rate or room size.
 */
#include "console/logic/effects/effect_tables.h"

#include <array>
#include <cstring>

#include "console/logic/effects/effect_value_text.h"
#include "console/model/mem_handlers.h"

using namespace EffectTables;

namespace {

// The position in this list is the kind number, so entries must keep their order: KindOf returns
// these numbers and rateTexts switches on them.
const EffectKindRec kKinds[kKindCount] = {
#include "console/logic/effects/effect_kinds.inc"
};

struct ByteRow {
    std::array<uint8_t, kParamCount> v;
};
struct KindRow {
    std::array<uint16_t, kParamCount> v;
};

// Lists padded to 32 entries with "none".
template <typename T, typename Row> Row padded(std::initializer_list<T> list, T none)
{
    // The row is filled with the none value first, so indices past the end of a short list read as
    // none. Nothing checks the length: a list must not exceed kParamCount entries.
    Row r;
    r.v.fill(none);
    size_t i = 0;
    for (T x : list)
        r.v[i++] = x;
    return r;
}

const ByteRow* displayMaps()
{
    // A function static is built on the first call and lives until the program ends, so the
    // returned pointer stays valid. The same pattern serves the other row tables here.
    static const auto rows = [] {
        std::array<ByteRow, kTypeCount> a {};
        const std::initializer_list<uint8_t> lists[kTypeCount] = {
#include "console/logic/effects/effect_display_maps.inc"
        };
        for (int t = 0; t < kTypeCount; ++t)
            a[t] = padded<uint8_t, ByteRow>(lists[t], kNone);
        return a;
    }();
    return rows.data();
}

const KindRow* kindLists()
{
    static const auto rows = [] {
        std::array<KindRow, 64> a {};
        const std::initializer_list<uint16_t> lists[64] = {
#include "console/logic/effects/effect_kind_lists.inc"
        };
        // These 64 rows are indexed by an effect type's mapIndex, not by the type number, so types
        // with the same mapIndex share one parameter list.
        for (int m = 0; m < 64; ++m)
            a[m] = padded<uint16_t, KindRow>(lists[m], kNoKind);
        return a;
    }();
    return rows.data();
}

// Parameters that have a special control instead of a display index.
struct ExtraControl {
    uint8_t type, parameterIndex, control;
};
// Each triple is type, parameter index, control. The first twelve agree with EffectParamToAddress,
// where controls 81 to 83 lead to parameters 40 to 42, which are indices 29 to 31 after
// kFirstParam.
const ExtraControl kExtraControls[] = {
    {49, 29, 81}, {49, 30, 82}, {49, 31, 83}, {50, 29, 81}, {50, 30, 82}, {50, 31, 83}, {51, 29, 81}, {51, 30, 82},
    {51, 31, 83}, {61, 29, 81}, {61, 30, 82}, {61, 31, 83}, {56, 26, 87}, {18, 7, 155}, // a number that no control has
};

const ByteRow* inverseMaps()
{
    // Turns each display row around: if display index 4 shows parameter 9, entry 9 becomes 4.
    // Parameters that no display index shows stay kNone, and if two display indices show one
    // parameter the higher one wins.
    static const auto rows = [] {
        std::array<ByteRow, kTypeCount> a {};
        for (int t = 0; t < kTypeCount; ++t) {
            a[t].v.fill(kNone);
            for (int d = 0; d < kParamCount; ++d) {
                const uint8_t p = displayMaps()[t].v[d];
                if (p < kParamCount)
                    a[t].v[p] = uint8_t(d);
            }
        }
        // This runs after the display rows are inverted because an extra control has to replace
        // any display index already stored for its parameter.
        for (const ExtraControl& x : kExtraControls)
            a[x.type].v[x.parameterIndex] = x.control;
        return a;
    }();
    return rows.data();
}

// Group bytes of the display indices. Types 0, 41 and 56 have their own
// rows; every other type groups its display indices by the console's pages
// of eight (0, 1, 2, 3).
const ByteRow* groupRows()
{
    static const auto rows = [] {
        std::array<ByteRow, kTypeCount> a {};
        const ByteRow type0 = padded<uint8_t, ByteRow>({0, 0, 0, 0, 0, 0, 1, 1, 32, 32, 2, 2, 2, 2}, kNone);
        const ByteRow type41 = padded<uint8_t, ByteRow>({0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, kNone, 1, 1, 1}, kNone);
        const ByteRow type56 = padded<uint8_t, ByteRow>(
            {2, 2, 2, 2, 0, 0, 0, 0, 1, 1, 1, 1, 3, 3, 3, 3, 5, 5, 5, 5, 4, 4, 4, 4, 6, 6}, kNone);
        for (int t = 0; t < kTypeCount; ++t) {
            // Display index 17 gives group 2, since 17 / 8 is 2, but only if the type shows a
            // parameter there; an empty position gets kNone.
            for (int d = 0; d < kParamCount; ++d)
                a[t].v[d] = displayMaps()[t].v[d] < kParamCount ? uint8_t(d / 8) : kNone;
        }
        // The three special rows replace the computed ones whole, so for these types the groups do
        // not follow the display map and must be edited by hand when it changes.
        a[0] = type0;
        a[41] = type41;
        a[56] = type56;
        return a;
    }();
    return rows.data();
}

// Range texts that replace the stored ones, by sampling-rate index.
struct RateTexts {
    // The index 0..3 means 44.1, 48, 88.2 and 96 kHz, the same order as kSampleRates in the value
    // formatter.
    const char* maximum[4];
    const char* minimum[4]; // null: the stored text
};
const RateTexts kHoldTexts = {{"2.13", "1.96", "1.06", "981m"}, {"0.02m", "0.02m", "0.01m", "0.01m"}};
const RateTexts kDecayTexts = {{"46.0", "42.3", "23.0", "21.1"}, {"6m", "5m", "3m", "3m"}};
const RateTexts kFreezeTexts = {{"5941m", "5458m", "2970m", "2729m"}, {nullptr, nullptr, nullptr, nullptr}};
const RateTexts kEqBandTexts = {{"20.0k", "20.0k", "40.0k", "40.0k"}, {nullptr, nullptr, nullptr, nullptr}};
const RateTexts kEqHighTexts = {{"20.0k", "20.0k", "40.0k", "40.0k"}, {"16.0", "16.0", "1.0k", "1.0k"}};

// Kinds that share a range share one record. A null result means the range does not depend on the
// sampling rate, which GetRangeText reports as 4.
const RateTexts* rateTexts(uint16_t kind)
{
    switch (kind) {
    case 12:
        return &kHoldTexts;
    case 13:
    case 173:
    case 174:
    case 175:
    case 296:
        return &kDecayTexts;
    case 139:
    case 140:
    case 141:
        return &kFreezeTexts;
    case 246:
    case 250:
    case 254:
    case 258:
    case 262:
        return &kEqBandTexts;
    case 266:
        return &kEqHighTexts;
    default:
        return nullptr;
    }
}

// Reverb time range of types 58, 59, 60 by room size 0..28.
const char* const kSpireMax[3][29] = {
    {"10.30", "10.68", "11.06", "11.46", "11.88", "12.31", "12.76", "13.22", "13.70", "14.20",
     "14.71", "15.25", "15.80", "16.37", "16.97", "17.58", "18.22", "18.88", "19.56", "20.27",
     "21.01", "21.77", "22.56", "23.38", "24.23", "25.10", "26.02", "26.96", "27.94"},
    {"15.25", "15.80", "16.37", "16.97", "17.58", "18.22", "18.88", "19.56", "20.27", "21.01",
     "21.77", "22.56", "23.38", "24.23", "25.10", "26.02", "26.96", "27.94", "28.95", "30.00",
     "31.05", "32.14", "33.26", "34.43", "35.63", "36.88", "38.17", "39.5",  "40.89"},
    {"17.58", "18.22", "18.88", "19.56", "20.27", "21.01", "21.77", "22.56", "23.38", "24.23",
     "25.10", "26.02", "26.96", "27.94", "28.95", "30.00", "31.05", "32.14", "33.26", "34.43",
     "35.63", "36.88", "38.17", "39.50", "40.89", "42.32", "43.80", "45.33", "46.92"}};
// Rows are types 58, 59 and 60. The matching maximum is 30.00 at room size 19 for type 59 and 15
// for type 60, the base sizes FormatKindValue uses for kind 206, so tables and formula must change
// together.
const char* const kSpireMin[3][29] = {{"0.10", "0.11", "0.11", "0.11", "0.12", "0.12", "0.13", "0.13", "0.14", "0.14",
                                       "0.15", "0.15", "0.16", "0.16", "0.17", "0.18", "0.18", "0.19", "0.20", "0.20",
                                       "0.21", "0.22", "0.23", "0.23", "0.24", "0.25", "0.26", "0.27", "0.28"},
                                      {"0.15", "0.16", "0.16", "0.17", "0.18", "0.18", "0.19", "0.20", "0.20", "0.21",
                                       "0.22", "0.23", "0.23", "0.24", "0.25", "0.26", "0.27", "0.28", "0.29", "0.30",
                                       "0.31", "0.32", "0.33", "0.34", "0.36", "0.37", "0.38", "0.40", "0.41"},
                                      {"0.18", "0.18", "0.19", "0.20", "0.20", "0.21", "0.22", "0.23", "0.23", "0.24",
                                       "0.25", "0.26", "0.27", "0.28", "0.29", "0.30", "0.31", "0.32", "0.33", "0.34",
                                       "0.36", "0.37", "0.38", "0.40", "0.41", "0.42", "0.44", "0.45", "0.47"}};

// Range end texts of the kinds that store none: the formatted end value,
// blanks trimmed, without the unit.
struct DerivedTexts {
    // Nine bytes hold the longest result, six characters and a terminator, with room to spare.
    char maximum[kKindCount][9];
    char minimum[kKindCount][9];
};
// Looks only at characters 0 to 5, the value field; the unit in 6 and 7 is left out. "    25"
// becomes "25", and six blanks become an empty string.
void trimmedValue(const char* formatted, char* out)
{
    int b = 0, e = 6;
    while (b < e && formatted[b] == ' ')
        ++b;
    while (e > b && formatted[e - 1] == ' ')
        --e;
    std::memcpy(out, formatted + b, size_t(e - b));
    out[e - b] = 0;
}
// Formats the value 0 and the maximum of each kind once and keeps the trimmed texts. The status is
// ignored: a kind that cannot be formatted leaves blanks and so gets an empty text.
const DerivedTexts& derivedTexts()
{
    static const DerivedTexts texts = [] {
        DerivedTexts t {};
        EffectFormatContext context; // 44.1 kHz, 30 frames
        for (int k = 0; k < kKindCount; ++k) {
            char text[9];
            FormatKindValue(uint16_t(k), kKinds[k], int32_t(kKinds[k].maximum), context, text);
            trimmedValue(text, t.maximum[k]);
            FormatKindValue(uint16_t(k), kKinds[k], 0, context, text);
            trimmedValue(text, t.minimum[k]);
        }
        return t;
    }();
    return texts;
}

} // namespace

namespace EffectTables {

const EffectTypeRec* Type(int type) { return QarnEffectType(type); }

const EffectKindRec* Kind(uint16_t kind) { return kind < kKindCount ? &kKinds[kind] : nullptr; }

// The index must lie within the type's own paramCount as well as the table's 32 columns; otherwise
// the result is kNoKind, which Kind turns into null.
uint16_t KindOf(int type, int parameterIndex)
{
    const EffectTypeRec* t = Type(type);
    if (!t || parameterIndex < 0 || parameterIndex >= t->paramCount || parameterIndex >= kParamCount)
        return kNoKind;
    return kindLists()[t->mapIndex].v[size_t(parameterIndex)];
}

uint8_t DisplayMap(int type, int displayIndex)
{
    if (type < 0 || type >= kTypeCount || displayIndex < 0 || displayIndex >= kParamCount)
        return kNone;
    return displayMaps()[type].v[size_t(displayIndex)];
}

uint8_t InverseMap(int type, int parameterIndex)
{
    if (type < 0 || type >= kTypeCount || parameterIndex < 0 || parameterIndex >= kParamCount)
        return kNone;
    return inverseMaps()[type].v[size_t(parameterIndex)];
}

uint8_t GroupOf(int type, int displayIndex)
{
    if (type < 0 || type >= kTypeCount || displayIndex < 0 || displayIndex >= kParamCount)
        return kNone;
    return groupRows()[type].v[size_t(displayIndex)];
}

bool IsTempoType(int type)
{
    // A tempoRow of 255 marks a type without tempo parameters.
    const EffectTypeRec* t = Type(type);
    return t && t->tempoRow != 255;
}

// Writes through maximum only when it returns true, so a caller must not read it after false. The
// signature has to match what SetEffectMaximumLookup takes, as this function is registered at the
// end of the file.
bool StaticParamMaximum(int type, int parameterIndex, uint32_t* maximum)
{
    const EffectTypeRec* t = Type(type);
    if (!t || parameterIndex < 0 || parameterIndex >= kParamCount)
        return false;
    uint16_t kind = KindOf(type, parameterIndex);
    // An alias kind borrows the range of the parameter seven places before it: index 12 takes the
    // maximum of index 5. Only one step is followed, and below index 7 the alias kind's own
    // maximum is used.
    if (kind == kAliasKind && parameterIndex >= kAliasDistance)
        kind = KindOf(type, parameterIndex - kAliasDistance);
    if (const EffectKindRec* k = Kind(kind)) {
        *maximum = k->maximum;
        return true;
    }
    return false;
}

// Gives the stored text if the kind has one, otherwise the derived one. The result is never null,
// and a kind out of range gives an empty string.
const char* MaximumText(uint16_t kind)
{
    if (kind >= kKindCount)
        return "";
    return kKinds[kind].maximumText ? kKinds[kind].maximumText : derivedTexts().maximum[kind];
}

const char* MinimumText(uint16_t kind)
{
    if (kind >= kKindCount)
        return "";
    return kKinds[kind].minimumText ? kKinds[kind].minimumText : derivedTexts().minimum[kind];
}

} // namespace EffectTables

int GetEffectTypeName(int type, char* text)
{
    const EffectTypeRec* t = Type(type);
    if (!t || !text)
        return 2;
    // Copies the terminator too, so the caller's buffer needs at least 17 bytes.
    std::memcpy(text, t->name, 17);
    return 1;
}

// Works in two directions. With a name it looks up the type and, if asked, its category; with a
// null name it takes *type as input and returns only the category. The category is the type's
// mapIndex.
int FindEffectType(const char* name, int* type, int* category)
{
    if (name && type) {
        *type = -1;
        for (int i = 0; i < kTypeCount; ++i) {
            // All 16 bytes must agree, padding included, so a shorter name has to be padded as in
            // the records. With no match *type stays -1 and the result is 2.
            if (std::memcmp(name, Type(i)->name, 16) == 0) {
                *type = i;
                if (category)
                    *category = Type(i)->mapIndex;
                return 1;
            }
        }
        return 2;
    }
    if (!name && type && category && Type(*type)) {
        *category = Type(*type)->mapIndex;
        return 1;
    }
    return 2;
}

uint8_t GetEffectParamIndex(int type, int displayIndex) { return DisplayMap(type, displayIndex); }

namespace {
bool isOneOf(int type, std::initializer_list<int> types)
{
    for (int t : types)
        if (t == type)
            return true;
    return false;
}
} // namespace

// Returns 1 with an address, 0 when the type does not use the control, 2 for an unknown type, and
// 256 for a control that belongs to the type but has no address. In the 0 and 256 cases the
// address is the reserved parameter; for 2 it is not written. A null address is allowed, to ask
// for the status alone.
int EffectParamToAddress(int type, int control, EffectAddress* address)
{
    if (!Type(type))
        return 2;
    EffectAddress a {FxAddr::kEffect, FxAddr::kEffectReserved};
    int result = 0;
    auto found = [&](uint32_t element, uint32_t parameter) {
        a = {element, parameter};
        result = 1;
    };
    const bool tempo = IsTempoType(type);
    if (control >= 0 && control < kParamCount) {
        const uint8_t p = DisplayMap(type, control);
        // A display index resolves to a parameter index and then to a console number: parameter
        // index 3 is console parameter 14.
        if (p < kParamCount)
            found(FxAddr::kEffect, p + uint32_t(kFirstParam));
    } else if (control == 64) {
        found(FxAddr::kEffect, FxAddr::kEffectMix);
    } else if (control == 65) {
        found(FxAddr::kEffect, FxAddr::kEffectBypass);
    } else if (control == 66) {
        if (tempo)
            found(FxAddr::kEffect, FxAddr::kEffectBPM);
    } else if (control == 67) {
        if (tempo)
            found(FxAddr::kBackupEffect, FxAddr::kEffectMidiClkFlag);
    } else if (control == 68) {
        if (tempo)
            result = 256;
    } else if (control >= 69 && control <= 71) {
        if (type == 41)
            result = 256;
    } else if (control == 72) {
        if (type == 43)
            found(FxAddr::kBackupKeySelect, FxAddr::kKeySelectEffLink);
    } else if (control >= 73 && control <= 78) {
        if (type == 43)
            result = 256;
    } else if (control == 79) {
        if (type == 45)
            found(FxAddr::kBackupEffect, FxAddr::kEffectPanTrig);
    } else if (control == 80) {
        if (type == 45)
            result = 256;
    } else if (control >= 81 && control <= 83) {
        if (isOneOf(type, {49, 50, 51, 61}))
            found(FxAddr::kEffect, uint32_t(40 + control - 81));
    } else if (control == 84) {
        if (isOneOf(type, {49, 50, 51, 61}))
            result = 256;
    } else if (control == 85) {
        if (type == 50 || type == 51)
            found(FxAddr::kBackupEffect, FxAddr::kEffectGRSelect);
    } else if (control == 86 || control == 89) {
        if (type == 56)
            result = 256;
    } else if (control == 87 || control == 88) {
        // Console parameter 37 is index 26. Controls 87 and 88 both lead here, but the way back
        // through kExtraControls gives only 87.
        if (type == 56)
            found(FxAddr::kEffect, 37);
    } else if (control == 90) {
        if (type == 53 || type == 55)
            result = 256;
    } else if (control == 91) {
        if (type == 52 || type == 54)
            result = 256;
    }
    if (result != 1)
        a = {FxAddr::kEffect, FxAddr::kEffectReserved};
    if (address)
        *address = a;
    return result;
}

// The reverse of EffectParamToAddress. Returns 1 if at least one control shows the address, 0 if
// none does, and 2 for an unknown type, when controls is left untouched.
int AddressToEffectParam(int type, const EffectAddress& address, uint8_t controls[2])
{
    if (!Type(type))
        return 2;
    controls[0] = controls[1] = kNone;
    const uint32_t e = address.element, p = address.parameter;
    if (e == FxAddr::kEffect && p >= uint32_t(kFirstParam) && p < uint32_t(kFirstParam + kParamCount)) {
        controls[0] = InverseMap(type, int(p) - kFirstParam);
        // In type 41 a parameter shown at display index 5, 6 or 7 is also reported at 12, 13 or
        // 14, so both controls can be refreshed. GetParamControls applies the same rule.
        if (type == 41 && controls[0] >= 5 && controls[0] <= 7)
            controls[1] = uint8_t(controls[0] + kAliasDistance);
        return (controls[0] == kNone && controls[1] == kNone) ? 0 : 1;
    }
    const bool tempo = IsTempoType(type);
    uint8_t c = kNone;
    if (e == FxAddr::kEffect && p == FxAddr::kEffectMix)
        c = 64;
    else if (e == FxAddr::kEffect && p == FxAddr::kEffectBypass)
        c = 65;
    else if (e == FxAddr::kEffect && p == FxAddr::kEffectBPM && tempo)
        c = 66;
    else if (e == FxAddr::kBackupEffect && p == FxAddr::kEffectMidiClkFlag && tempo)
        c = 67;
    else if (e == FxAddr::kBackupEffect && p == FxAddr::kEffectPanTrig && type == 45)
        c = 79;
    else if (e == FxAddr::kBackupEffect && p == FxAddr::kEffectGRSelect && (type == 50 || type == 51))
        c = 85;
    else if (e == FxAddr::kBackupKeySelect && p == FxAddr::kKeySelectEffLink && type == 43)
        c = 72;
    controls[0] = c;
    return c == kNone ? 0 : 1;
}

// Types 18 and 41 depend on the rack: 2 on racks 1 and 3, 0 on racks 0 and 2.
int ClassifyRackType(int rack, int type)
{
    if (type >= kTypeCount || type < 0 || rack > 3 || rack < 0)
        return 1;
    if (type == 18 || type == 41)
        return (rack == 1 || rack == 3) ? 2 : 0;
    if ((type <= 17) || (type >= 19 && type <= 40) || type == 42 || type == 49 || (type >= 52 && type <= 61))
        return 0;
    if (type >= 65 && type <= 67)
        return 3;
    // The types left over, such as 43 to 48, 50 and 51, share the result of an invalid rack or
    // type.
    return 1;
}

uint16_t GetParamControls(int type, int parameterIndex)
{
    if (parameterIndex < 0 || parameterIndex > 31 || !Type(type))
        return 0xFFFF;
    const uint8_t entry = InverseMap(type, parameterIndex);
    const uint8_t second = (type == 41 && entry >= 5 && entry <= 7) ? uint8_t(entry + kAliasDistance) : kNone;
    // The first control is in the low byte and the second in the high byte. Type 41 with entry 5
    // gives 0x0C05, a single control 5 gives 0xFF05, and no control gives 0xFFFF, the same as bad
    // input.
    return uint16_t(entry | (second << 8));
}

// Returns 4 when the kind has no special text and 1 otherwise. A result of 1 does not promise that
// *text was written, so the caller should put the stored text there first.
int GetRangeText(uint16_t kind, int type, int index, const char** text, bool maximum)
{
    if (kind == 206) {
        if (type < 58 || type > 60)
            return 1;
        if (index < 0)
            index = 0;
        if (index > 28)
            index = 28;
        *text = maximum ? kSpireMax[type - 58][index] : kSpireMin[type - 58][index];
        return 1;
    }
    const RateTexts* r = rateTexts(kind);
    if (!r)
        return 4;
    // An index outside 0..3 is read as 48 kHz, so kind 12 with index 7 has the maximum "1.96".
    if (index < 0 || index > 3)
        index = 1;
    const char* t = maximum ? r->maximum[index] : r->minimum[index];
    // A null entry, such as the minimum of kinds 139 to 141, leaves the caller's text in place.
    if (t)
        *text = t;
    return 1;
}

namespace {
// The element's range handler of kEffectParam1..32 asks these tables.
const struct RegisterEffectMaximum {
    // The constructor runs during static initialisation and installs the lookup; no code refers to
    // the object by name, yet removing it would leave the lookup unregistered.
    RegisterEffectMaximum() { SetEffectMaximumLookup(&EffectTables::StaticParamMaximum); }
} kRegisterEffectMaximum;
} // namespace
