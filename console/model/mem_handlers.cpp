/*
 * Holds the per-parameter rules of the console memory as small functions that are reached by
 * number through the five tables at the end. A range handler gets a record whose value is the
 * static bound and answers the minimum or maximum in force; a default handler answers a default
 * value. Set-checks and constraints work on the record in place, and a set-check refuses a write
 * by returning a nonzero code. The rules read related values from the model's elements on each
 * call, so the answers follow the current state. The only state kept here is the effect maximum
 * lookup.
 */
#include "console/model/mem_handlers.h"

#include <cstdio>

#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_library_storage.h"
#include "console/model/mem_mixer.h"
#include "console/model/mem_model_utils.h"
#include "console/model/mem_proc_access.h"
#include "console/model/mem_proc_params.h"
#include "console/model/mem_utility.h"
#include "platform/sdk/console_facts.h"

using namespace ElemIdx;
using namespace ProcAccess;

namespace {

inline uint32_t U(int32_t v) { return uint32_t(v); }
inline int32_t Static(CElement** el, const ParamAccessRec* r)
{
    (void)el;
    return r->value;
}
// The mute switch is read through element 0, so one switch answers for whichever element a check
// is working on.
inline bool Muted(CElement** el) { return el[0]->IsNotifyMuted(); }
inline int32_t TypeDefault(CElement** el, uint32_t e, uint32_t p)
{
    // An element that is not present gives 0, so callers need no null test of their own.
    CElement* x = E(el, e);
    return x ? x->GetIndParamTypeDefault(p) : 0;
}

// --- range handlers (which: 0 minimum, 1 maximum) --------------------------

int32_t R0(CElement**, ParamAccessRec*, int) { return 0; }

int32_t R1(CElement** el, ParamAccessRec* r, int which)
{
    // Parameter 2 of the same channel picks the span: 0 gives 0..4, 3 gives 2..4, 4 pins the value
    // at 1, and other settings pin it at 0.
    int32_t m = Raw(el, U(r->element), U(r->channel), 2);
    if (which == 0)
        return m == 3 ? 2 : m == 4 ? 1 : 0;
    return (m == 0 || m == 3) ? 4 : m == 4 ? 1 : 0;
}

int32_t R2(CElement** el, ParamAccessRec* r, int which)
{
    // The value can be 0 or 1 only while parameter 5 of the channel is 0; otherwise both bounds
    // are 0.
    if (which == 0)
        return 0;
    return Raw(el, U(r->element), U(r->channel), 5) == 0 ? 1 : 0;
}

int32_t UndoRange(CElement** el, ParamAccessRec* r, int which, uint32_t bit)
{
    // The channel is the library number. Numbers above 10 and absent libraries get 0 for both
    // bounds.
    CLibraryStorage* lib = r->channel <= 10 ? Lib(el, U(r->channel)) : nullptr;
    if (lib == nullptr)
        return 0;
    if (which == 0)
        return int32_t(lib->FirstUserEntry());
    // Without the capability bit the maximum falls back to the minimum, so the first user entry is
    // the one value left instead of an empty range.
    return (lib->UndoCapabilities() & bit) ? int32_t(lib->LastEntry()) : int32_t(lib->FirstUserEntry());
}
// R3, R8, R21 and R23 share UndoRange and differ only in the capability bit they test: 4, 8, 2 and
// 1.
int32_t R3(CElement** el, ParamAccessRec* r, int which) { return UndoRange(el, r, which, 4); }
int32_t R8(CElement** el, ParamAccessRec* r, int which) { return UndoRange(el, r, which, 8); }
int32_t R21(CElement** el, ParamAccessRec* r, int which) { return UndoRange(el, r, which, 2); }
int32_t R23(CElement** el, ParamAccessRec* r, int which) { return UndoRange(el, r, which, 1); }

int32_t R4(CElement** el, ParamAccessRec* r, int)
{
    // The which argument is ignored, so minimum and maximum are equal and the parameter has
    // exactly one legal value per channel.
    return r->channel == 0 ? 523 : TypeDefault(el, U(r->element), U(r->parameter));
}

int32_t R5(CElement** el, ParamAccessRec* r, int which)
{
    // The channels are the fields of a calendar clock, counted from zero for month and day: year,
    // month, day, hour, minute, second.
    if (which == 0)
        return 0;
    switch (r->channel) {
    case 0:
        return 255;
    case 1:
        return 11;
    // The day's limit depends on the year and month now stored in channels 0 and 1 of the same
    // parameter. With year 24 and month 1 the date lies in February 2024, which has 29 days, so
    // the maximum is 28.
    case 2: {
        int32_t year = 2000 + Raw(el, U(r->element), 0, U(r->parameter));
        int32_t month = Raw(el, U(r->element), 1, U(r->parameter));
        return DaysInMonth(year, month) - 1;
    }
    case 3:
        return 23;
    case 4:
    case 5:
        return 59;
    default:
        // Channels past the seconds keep the static bound that came in with the record.
        return r->value;
    }
}

int32_t R6(CElement** el, ParamAccessRec* r, int which)
{
    // Parameter 1 holds the type that decides which parameters get tighter bounds. For type 6,
    // parameter 12 runs 72..116 and parameter 15 stops at 5. Combinations not listed fall through
    // to the static bound, so a case may override one end only.
    int32_t t = Raw(el, U(r->element), U(r->channel), 1);
    int32_t p = r->parameter;
    if (which == 1) {
        if (p == 12 && t == 6)
            return 116;
        if (p == 13 && (t == 4 || t == 5))
            return 14;
        if (p == 15 && (t == 2 || t == 3 || t == 6))
            return 5;
    } else {
        if (p == 12 && t == 6)
            return 72;
        if (p == 16 && t != 0)
            return -540;
    }
    return r->value;
}

int32_t R7(CElement**, ParamAccessRec*, int which) { return which == 0 ? 0 : 3; }

// Null until SetEffectMaximumLookup installs a function; until then R9 answers the static maximum.
EffectMaximumLookup gEffectMaximum = nullptr;

// Largest value of each effect parameter by the rack's effect type; a
// parameter the type does not use keeps the static range (and no maximum
// exceeds what the parameter's storage holds).
int32_t R9(CElement** el, ParamAccessRec* r, int which)
{
    if (which == 0)
        return 0;
    // The rack's effect type is parameter 10 of the effect element, and the type's own parameters
    // are numbered from parameter 11, hence the subtraction below.
    const int32_t type = Raw(el, kEffect, U(r->channel), 10);
    uint32_t maximum = 0;
    // The lookup may only tighten the range. The comparison is done in 64 bits because a maximum
    // above the signed 32-bit range would turn negative if it were cast first and would then pass
    // as a smaller bound.
    if (gEffectMaximum && gEffectMaximum(type, r->parameter - 11, &maximum) && int64_t(maximum) < r->value)
        return int32_t(maximum);
    return r->value;
}

int32_t R10(CElement** el, ParamAccessRec* r, int which)
{
    if (which == 0)
        return 0;
    CElement* e = nullptr;
    switch (r->channel) {
    case 0:
    case 1:
        e = E(el, kSetupGPIOutput);
        break;
    case 2:
        e = E(el, kSetupFaderStart);
        break;
    case 3:
        e = E(el, kSetupUserDefine);
        break;
    default:
        return 0;
    }
    // The maximum is the instance count itself, not the count minus one, so an element with 8
    // instances allows 0..8.
    return e ? int32_t(e->Instances()) : 0;
}

int32_t R11(CElement** el, ParamAccessRec* r, int which)
{
    if (which == 0)
        return r->value;
    // Parameter 0 of the channel is the mode. Mode 1 allows up to 12 for each parameter served
    // here; modes 2 and 3 open parameter 1 only, to its static maximum and to 1. In the remaining
    // modes the maximum is 0.
    int32_t m = Raw(el, U(r->element), U(r->channel), 0);
    if (r->parameter == 1)
        return m == 2 ? r->value : m == 3 ? 1 : m == 1 ? 12 : 0;
    return m == 1 ? 12 : 0;
}

uint32_t CascadeSlot(CElement** el, bool* valid)
{
    // Values from 9 up name a slot in blocks of eight: 9..16 is slot 0 and 17..24 is slot 1. Lower
    // values name no slot, and valid tells that case apart from a real slot 0.
    int32_t b = Raw(el, kSetupDIOParam, 0, 0);
    *valid = b >= 9;
    return b >= 9 ? uint32_t(b - 9) / 8 : 0;
}

int32_t R12(CElement** el, ParamAccessRec* r, int which)
{
    // The number stored for the slot selects the pair of bounds, and numbers without a case get
    // 0..2.
    int32_t k = Raw(el, kBackupDIOSlot, U(r->channel), 0);
    bool valid;
    uint32_t slot = CascadeSlot(el, &valid);
    bool cascade = valid && slot == U(r->channel);
    int32_t lo = 0, hi = 2;
    switch (k) {
    case 4:
    case 6:
        lo = 2;
        hi = 2;
        break;
    case 16:
    case 17:
        // Being the slot that CascadeSlot names lowers the minimum: 16 gives 0..2 there and 1..2
        // in other slots, while 19 gives 0..1 there and is pinned at 1 elsewhere.
        lo = cascade ? 0 : 1;
        hi = 2;
        break;
    case 0:
    case 1:
    case 2:
    case 5:
    case 14:
    case 15:
        lo = 1;
        hi = 2;
        break;
    case 19:
        lo = cascade ? 0 : 1;
        hi = 1;
        break;
    case 12:
    case 13:
    case 18:
        lo = 0;
        hi = 1;
        break;
    case 10:
        lo = 0;
        hi = 0;
        break;
    default:
        break;
    }
    return which == 0 ? lo : hi;
}

int32_t R13(CElement** el, ParamAccessRec* r, int which)
{
    // Same scheme as R12 with different cases, so the two must be changed separately: here 3 is
    // pinned at 2 and 11 at 0, 4 and 6 get the full 0..2, and 16 and 17 start at 1 even in the
    // cascade slot.
    int32_t k = Raw(el, kBackupDIOSlot, U(r->channel), 0);
    bool valid;
    uint32_t slot = CascadeSlot(el, &valid);
    bool cascade = valid && slot == U(r->channel);
    int32_t lo = 0, hi = 2;
    switch (k) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 14:
    case 15:
    case 16:
    case 17:
        lo = 1;
        hi = 2;
        break;
    case 3:
        lo = 2;
        hi = 2;
        break;
    case 19:
        lo = cascade ? 0 : 1;
        hi = 1;
        break;
    case 12:
    case 13:
    case 18:
        lo = 0;
        hi = 1;
        break;
    case 11:
        lo = 0;
        hi = 0;
        break;
    default:
        break;
    }
    return which == 0 ? lo : hi;
}

// Largest GPI parameter per GPI function.
const int32_t kGPIParamMax[12] = {0, 300, 8, 8, 1, 1, 12, 12, 1, 1, 1, 1};
int32_t R14(CElement** el, ParamAccessRec* r, int which)
{
    if (which == 0)
        return r->value;
    // The channel's function, parameter 1, indexes the table: function 1 allows up to 300 and
    // function 6 up to 12. A function outside the table gets a maximum of 0 instead of reading
    // past its end.
    int32_t f = Raw(el, U(r->element), U(r->channel), 1);
    return (f >= 0 && f < 12) ? kGPIParamMax[f] : 0;
}

int32_t R15(CElement**, ParamAccessRec* r, int which)
{
    // Bounds go by channel alone: 5, 6, 7 and 9 start at 1 while the others start at 0, and a
    // channel outside 0..10 is held at 0 by both bounds.
    int32_t c = r->channel;
    if (c > 10 || c < 0)
        return 0;
    if (which == 0)
        return (c == 5 || c == 6 || c == 7 || c == 9) ? 1 : 0;
    if (c == 0)
        return 300;
    if (c == 1 || c == 2 || c == 10)
        return 1;
    return 199;
}

int32_t R16(CElement**, ParamAccessRec* r, int which)
{
    if (which == 0)
        return 0;
    return (r->channel == 4 || r->channel == 6) ? 2 : r->channel == 7 ? 4 : 0;
}

int32_t R17(CElement** el, ParamAccessRec* r, int which)
{
    // While this setting is 0 the static bounds stand. Any other setting makes the minimum 0 and
    // caps parameters 0 and 1 at 99 and parameter 3 at 74; the rest keep their static maximum.
    if (Raw(el, kSetupRemoteFunc, 0, 0) == 0)
        return r->value;
    if (which == 0)
        return 0;
    if (r->parameter == 0 || r->parameter == 1)
        return 99;
    if (r->parameter == 3)
        return 74;
    return r->value;
}

int32_t R18(CElement**, ParamAccessRec* r, int which)
{
    if (which == 0)
        return r->value;
    switch (r->channel) {
    case 2:
        return 7;
    case 6:
        return 3;
    case 7:
        return 1;
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
        return 2;
    default:
        return r->value;
    }
}

int32_t R19(CElement**, ParamAccessRec* r, int which)
{
    if (which == 0)
        return 0;
    // Channel 22 is held at 0; the other channels are plain 0..1 switches.
    return r->channel == 22 ? 0 : 1;
}

int32_t R20(CElement** el, ParamAccessRec* r, int which)
{
    if (which == 0)
        return 0;
    int32_t c = r->channel;
    // The channel is again the library number. A library that is absent or cannot undo a recall
    // leaves 0 as the only value.
    CLibraryStorage* lib = (c >= 0 && c <= 10) ? Lib(el, U(c)) : nullptr;
    if (lib == nullptr || !(lib->UndoCapabilities() & kUndoRecall))
        return 0;
    // Parameter 8 of the same library's backup record says which kind of channel is meant, and so
    // whose instances are counted. For library 4, variant 0 counts the mix faders and variant 1
    // the matrix faders.
    int32_t variant = Raw(el, kBackupLibrary, U(c), 8);
    auto count = [&](uint32_t e) {
        CElement* x = E(el, e);
        return x ? int32_t(x->Instances()) : 0;
    };
    switch (c) {
    case 3:
    case 5:
        return count(kInputFader);
    case 4:
    case 6:
        return variant == 0   ? count(kMixFader)
               : variant == 1 ? count(kMatrixFader)
               : variant == 2 ? count(kStereoFader)
                              : 0;
    case 7:
        // Library 7 has one more variant than libraries 4 and 6: 0 and 1 both count input
        // channels, which shifts mix, matrix and stereo to 2, 3 and 4.
        return variant <= 1   ? count(kInputFader)
               : variant == 2 ? count(kMixFader)
               : variant == 3 ? count(kMatrixFader)
               : variant == 4 ? count(kStereoFader)
                              : 0;
    case 8:
        return count(kGEQ);
    case 9:
        return count(kEffect);
    default:
        return 0;
    }
}

int32_t R22(CElement** el, ParamAccessRec* r, int which)
{
    if (which == 0)
        return 0;
    int32_t c = r->channel;
    CLibraryStorage* lib = (c >= 0 && c <= 10) ? Lib(el, U(c)) : nullptr;
    if (lib == nullptr || !(lib->UndoCapabilities() & kUndoRecall))
        return 0;
    // These maxima match the highest variants R20 tells apart: 2 for libraries 4 and 6, and 4 for
    // library 7. A new variant has to be added in both places.
    return (c == 4 || c == 6) ? 2 : c == 7 ? 4 : 0;
}

// Frames per second of the time-code frame rates.
const int32_t kFramesPerSecond[4] = {24, 25, 30, 30};
int32_t FramesPerSecond(CElement** el)
{
    // A stored rate outside the table counts as 30 frames, so callers can rely on a nonzero
    // result.
    int32_t rate = Raw(el, kSetupTCEventParams, 0, 5);
    return (rate >= 0 && rate < 4) ? kFramesPerSecond[rate] : 30;
}

int32_t R24(CElement** el, ParamAccessRec*, int which)
{
    if (which == 0)
        return 0;
    // Time codes are packed one byte each as hours, minutes, seconds and frames. Adding the rate
    // to this constant carries into the seconds byte: at 30 frames it gives 0x173B3B1D, which is
    // 23:59:59 and frame 29, the last frame of the day.
    return int32_t(0x173B3AFFu + uint32_t(FramesPerSecond(el)));
}

// User-defined keys: the function and the sub-mode (the first parameter)
// bound the parameters after the sub-mode.
enum : int32_t {
    kUdkScene = 1,
    kUdkTalkback = 2,
    kUdkOscillator = 3,
    kUdkMonitor = 5,
    kUdkPageChange = 11,
    kUdkEditorControl = 18
};
enum : int32_t {
    kUdkSelectedChAssign = 1, // talkback, oscillator, monitor
    kUdkDirectRecall = 2, // scene
    kUdkSourceSelect = 2, // monitor
    kUdkPageBookmark = 0, // page change
    kUdkOverview = 1 // editor control
};

int32_t R25(CElement** el, ParamAccessRec* r, int which)
{
    // The sub-mode itself keeps the bounds of its type: bounding it by its
    // own value would lock a key in the sub-mode it has.
    if (U(r->parameter) == ParamIdx::kUdefParam1)
        return r->value;
    // The function and sub-mode are read from the same key, so changing either one changes the
    // bounds of the key's later parameters.
    int32_t f = Raw(el, U(r->element), U(r->channel), ParamIdx::kUdefFunc);
    int32_t s = Raw(el, U(r->element), U(r->channel), ParamIdx::kUdefParam1);
    // A monitor source starts at 1; all other minimums stay static, including those of sub-modes
    // whose maximum then rules out every value.
    if (which == 0)
        return (f == kUdkMonitor && s == kUdkSourceSelect && U(r->parameter) == ParamIdx::kUdefParam2) ? 1 : r->value;
    if (f == kUdkScene && s == kUdkDirectRecall)
        return 300;
    if (f == kUdkTalkback && s == 0)
        return 1;
    // These sub-modes take no further parameter. The marker is returned as a maximum, below the
    // minimum, which is how a range says that no value is allowed.
    if ((f == kUdkOscillator || f == kUdkTalkback || f == kUdkMonitor) && s == kUdkSelectedChAssign)
        return kRangeNothingAllowed;
    if (f == kUdkMonitor && s == kUdkSourceSelect)
        return 8;
    if (f == kUdkPageChange && s == kUdkPageBookmark) {
        // The second parameter is the page code the console sets; nothing
        // else is allowed.
        return U(r->parameter) == ParamIdx::kUdefParam2 ? r->value : kRangeNothingAllowed;
    }
    if (f == kUdkEditorControl && s == kUdkOverview)
        return 7;
    return r->value;
}

// --- default handlers ------------------------------------------------------

int32_t D0(CElement**, CLibraryStorage**, uint32_t, uint32_t, uint32_t) { return 0; }

int32_t D1(CElement** el, CLibraryStorage**, uint32_t e, uint32_t p, uint32_t c)
{
    // The default is the lower bound for this very channel, so it moves with the range when a
    // handler computes the bounds.
    CElement* x = E(el, e);
    return x ? x->GetIndParamMin(p, c) : 0;
}

int32_t D2(CElement**, CLibraryStorage**, uint32_t, uint32_t, uint32_t c) { return c == 0 ? 523 : 28; }

// Dynamics library preset of each dynamics type.
const uint32_t kDynamicsPresetOfType[8] = {1, 2, 3, 4, 5, 6, 7, 8};
int32_t D3(CElement** el, CLibraryStorage** libs, uint32_t e, uint32_t p, uint32_t c)
{
    // Parameters 0..8 have ordinary type defaults; only those after them depend on the channel's
    // dynamics type.
    if (p <= 8)
        return TypeDefault(el, e, p);
    int32_t t = Raw(el, e, c, 1);
    CLibraryStorage* dyn = libs ? libs[7] : nullptr;
    int32_t v = 0;
    // GetEntryValue answers 0 on success. The value is read at channel 0 of the preset because an
    // entry's data is not spread over the console's channels: type 2 reads entry 3, whatever c is.
    // A missing library, an unknown type or a failed read falls through to the type default.
    if (dyn && t >= 0 && t < 8 && dyn->GetEntryValue(kDynamicsPresetOfType[t], e, p, 0, &v) == 0)
        return v;
    return TypeDefault(el, e, p);
}

int32_t EffectPresetValue(CElement** el, CLibraryStorage** libs, uint32_t e, uint32_t p, uint32_t c, bool title)
{
    CLibraryStorage* fx = libs ? libs[9] : nullptr;
    if (fx != nullptr) {
        int32_t type = Raw(el, kEffect, c, 10);
        // Finds the first entry whose stored effect type equals the rack's current type. Each call
        // walks the library again, so the default follows a change of type at once.
        for (uint32_t n = fx->FirstUserEntry(); n <= fx->LastPresetEntry(); ++n) {
            int32_t t = 0;
            if (fx->GetEntryValue(n, kEffect, 10, 0, &t) != 0 || t != type)
                continue;
            int32_t v = 0;
            // D5 wants the preset's title, which lies in another element of the entry, so e serves
            // only for the fallback in that case. If the matching entry cannot supply the value,
            // the search goes on to the next one.
            if (title ? fx->GetEntryValue(n, kBackupLibraryTitle, p, 0, &v) == 0
                      : fx->GetEntryValue(n, e, p, 0, &v) == 0)
                return v;
        }
    }
    return TypeDefault(el, e, p);
}
int32_t D4(CElement** el, CLibraryStorage** libs, uint32_t e, uint32_t p, uint32_t c)
{
    return EffectPresetValue(el, libs, e, p, c, false);
}
int32_t D5(CElement** el, CLibraryStorage** libs, uint32_t e, uint32_t p, uint32_t c)
{
    return EffectPresetValue(el, libs, e, p, c, true);
}

// Effect type of each rack by default.
const int32_t kRackEffectType[8] = {0, 1, 3, 7, 0, 1, 3, 7};
// The bound test keeps a rack number past the eighth from reading beyond the table; such racks get
// type 0.
int32_t D6(CElement**, CLibraryStorage**, uint32_t, uint32_t, uint32_t c) { return c < 8 ? kRackEffectType[c] : 0; }
int32_t D7(CElement**, CLibraryStorage**, uint32_t, uint32_t, uint32_t c) { return c < 48 ? 22 : 29; }
int32_t D8(CElement**, CLibraryStorage**, uint32_t, uint32_t, uint32_t c) { return c < 12 ? 39 : 29; }
int32_t D10(CElement**, CLibraryStorage**, uint32_t, uint32_t, uint32_t c) { return c == 0 ? 259 : 258; }

int32_t NameWord(const char* s)
{
    // Packs four characters with the first in the top byte, so "MT 1" becomes 0x4D542031. Exactly
    // four characters are read, with no stop at a terminator, so the text must be at least that
    // long. Going through uint8_t keeps characters above 127 from smearing sign bits over the
    // word.
    return int32_t((uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
                   uint32_t(uint8_t(s[3])));
}
int32_t D11(CElement**, CLibraryStorage**, uint32_t, uint32_t p, uint32_t c)
{
    // Only the first word of a name has text by default; the following words are 0.
    if (p != 0)
        return 0;
    char t[16];
    // The space before single digits keeps each name four characters wide: channel 0 gives "ch 1"
    // and channel 9 gives "ch10". From 48 on, two channels share a number, so 48 is "Rt1L" and 55
    // is "Rt4R".
    if (c < 48)
        std::snprintf(t, sizeof t, c < 9 ? "ch %u" : "ch%u", c + 1);
    else if (c < 56)
        std::snprintf(t, sizeof t, "Rt%u%c", (c - 48) / 2 + 1, ((c - 48) & 1) ? 'R' : 'L');
    else
        return NameWord("    ");
    return NameWord(t);
}
int32_t D12(CElement**, CLibraryStorage**, uint32_t, uint32_t p, uint32_t c)
{
    if (p != 0)
        return 0;
    char t[16];
    // One digit is all the width allows, so the number wraps and channel 9 becomes "MT 0".
    std::snprintf(t, sizeof t, "MT %u", (c + 1) % 10u);
    return NameWord(t);
}
int32_t D13(CElement**, CLibraryStorage**, uint32_t, uint32_t p, uint32_t c)
{
    if (p != 0)
        return 0;
    char t[16];
    if (c < 12)
        std::snprintf(t, sizeof t, c < 9 ? "MX %u" : "MX%u", c + 1);
    else
        std::snprintf(t, sizeof t, "Fx %u", (c - 11) % 10u);
    // The effect names restart their count at channel 12, which is "Fx 1", and keep only the last
    // digit: channel 21 is "Fx 0".
    return NameWord(t);
}
int32_t D14(CElement**, CLibraryStorage**, uint32_t, uint32_t p, uint32_t c)
{
    if (p != 0)
        return 0;
    static const char* const kNames[3] = {"ST L", "ST R", "MONO"};
    return NameWord(c < 3 ? kNames[c] : "    ");
}
int32_t D15(CElement**, CLibraryStorage**, uint32_t, uint32_t, uint32_t c) { return c <= 3 ? 1 : 3; }
int32_t D16(CElement** el, CLibraryStorage**, uint32_t e, uint32_t p, uint32_t)
{
    // A send to a fixed bus defaults to 0, whatever the type says. The parameter is turned into a
    // bus number without a test, so this handler is meant for send parameters only. D17 does the
    // same for the mix buses.
    return Raw(el, kMatrixBusType, U(ConsoleFacts::sendBusOf(int(p))), 0) == ConsoleFacts::kBusFixed
               ? 0
               : TypeDefault(el, e, p);
}
int32_t D17(CElement** el, CLibraryStorage**, uint32_t e, uint32_t p, uint32_t)
{
    return Raw(el, kMixBusType, U(ConsoleFacts::sendBusOf(int(p))), 0) == ConsoleFacts::kBusFixed
               ? 0
               : TypeDefault(el, e, p);
}
int32_t D18(CElement** el, CLibraryStorage**, uint32_t e, uint32_t p, uint32_t c)
{
    // These four parameters start at the bottom of their range; the others start at 0 even if
    // their type names another default.
    if (p == 5 || p == 6 || p == 9 || p == 12) {
        CElement* x = E(el, e);
        return x ? x->GetIndParamMin(p, c) : 0;
    }
    return 0;
}

// --- set-checks ------------------------------------------------------------

int S0(CElement**, ParamAccessRec*, uint32_t) { return 0; }

int Snap(CElement** el, ParamAccessRec* r, int32_t step)
{
    // The steps are counted from the value now stored, not from zero, so a value off the usual
    // grid keeps its offset. With 3 stored and a step of 5 the reachable values are -2, 3, 8, 13.
    int32_t b = Raw(el, U(r->element), U(r->channel), U(r->parameter));
    int32_t v = SnapToStep(b, r->value, step);
    CElement* e = E(el, U(r->element));
    if (e != nullptr) {
        int32_t lo = 0;
        int32_t hi = e->GetIndParamRange(&lo, U(r->parameter), U(r->channel));
        // Rounding can overshoot a bound, so the value is walked back by whole steps. With 3
        // stored, a maximum of 10 and 9 asked for, 13 comes back to 8. A step is taken only if it
        // stays inside the opposite bound, so a range narrower than one step cannot make the loops
        // swing back and forth.
        while (v > hi && v - step >= lo)
            v -= step;
        while (v < lo && v + step <= hi)
            v += step;
    }
    r->value = v;
    return 0;
}

int S1(CElement** el, ParamAccessRec* r, uint32_t)
{
    CLibraryStorage* ha = Lib(el, kLibraryHeadAmp);
    uint16_t entry = 0;
    // Both conditions are needed: the head amp library must report a state, and the two settings
    // must differ for this channel. The 252 returned is outside the kMem codes, so test for
    // nonzero instead of comparing with those.
    if (ha && ha->QueryState(&entry) != 0 &&
        Raw(el, kTallowSetup, U(r->channel), 0) != Raw(el, kSetupTallow, U(r->channel), 0))
        return 252;
    return 0;
}

int S2(CElement** el, ParamAccessRec* r, uint32_t mask)
{
    // S1 goes first, so a refused write leaves the record's value untouched.
    int rc = S1(el, r, mask);
    if (rc != 0)
        return rc;
    if (Raw(el, kSetupTallowType, U(r->channel), 0) == 2) {
        CLibraryStorage* ha = Lib(el, kLibraryHeadAmp);
        uint16_t entry = 0;
        // While the library reports a state, the value goes to a multiple of 6 counted from zero,
        // always downwards: 8 becomes 6 and -8 becomes -12. The added 5 is needed because integer
        // division rounds negative numbers towards zero. Otherwise Snap counts the steps from the
        // stored value.
        if (ha && ha->QueryState(&entry) != 0)
            r->value = r->value >= 0 ? r->value / 6 * 6 : -((-r->value + 5) / 6 * 6);
        else
            return Snap(el, r, 6);
    }
    return 0;
}

int S3(CElement**, ParamAccessRec*, uint32_t) { return 0; }

int S4(CElement**, ParamAccessRec* r, uint32_t)
{
    // Replaces the backup element in the record by its live counterpart and leaves channel,
    // parameter and value alone. The reading side is LiveOfBackup, so a new backup element needs a
    // case in both.
    switch (r->element) {
    case kBackupInputFader:
        r->element = kInputFader;
        return 0;
    case kBackupMixFader:
        r->element = kMixFader;
        return 0;
    case kBackupMatrixFader:
        r->element = kMatrixFader;
        return 0;
    case kBackupStereoFader:
        r->element = kStereoFader;
        return 0;
    case kBackupDCAFader:
        r->element = kDCAFader;
        return 0;
    default:
        return kMemOutOfRange;
    }
}

int S5(CElement**, ParamAccessRec* r, uint32_t)
{
    r->element = kInputPan;
    return 0;
}

int S6(CElement** el, ParamAccessRec* r, uint32_t)
{
    // A balance of 0 is accepted for every channel; any other position needs the channel to be
    // paired. Elements other than the mix and matrix balance are looked up in the stereo pairs.
    if (r->value == 0)
        return 0;
    uint32_t pair = r->element == kMixBalance ? kMixPair : r->element == kMatrixBalance ? kMatrixPair : kStereoPair;
    return Raw(el, pair, U(r->channel), 0) != 0 ? 0 : kMemOutOfRange;
}

int CueCheck(CElement** el, ParamAccessRec* r, uint32_t fader, uint32_t backup)
{
    if (Raw(el, kSetupCue, 0, 13) == 0)
        return 0;
    // With this cue setting on, the write is refused while the channel's fader is above 0 in
    // either the live element or the backup copy.
    if (Raw(el, fader, U(r->channel), 0) > 0 || (backup && Raw(el, backup, U(r->channel), 0) > 0))
        return kMemNotAvailable;
    return 0;
}
int S7(CElement** el, ParamAccessRec* r, uint32_t) { return CueCheck(el, r, kDCAFader, kBackupDCAFader); }
int S8(CElement** el, ParamAccessRec* r, uint32_t) { return CueCheck(el, r, kInputFader, kBackupInputFader); }
int S10(CElement** el, ParamAccessRec* r, uint32_t) { return CueCheck(el, r, kMatrixFader, kBackupMatrixFader); }
int S11(CElement** el, ParamAccessRec* r, uint32_t) { return CueCheck(el, r, kMixFader, kBackupMixFader); }
int S12(CElement** el, ParamAccessRec* r, uint32_t) { return CueCheck(el, r, kStereoFader, kBackupStereoFader); }

int S16(CElement** el, ParamAccessRec* r, uint32_t)
{
    CElement* e = E(el, U(r->element));
    if (e == nullptr)
        return 0;
    // Channels from 56 on may hold nothing but the type's default.
    if (r->channel > 55 && r->value != e->GetIndParamTypeDefault(U(r->parameter)))
        return kMemOutOfRange;
    int32_t lo = e->GetIndParamMin(U(r->parameter), U(r->channel));
    // The lower bound tells which kind of position this is: only ranges starting at -540 or -720
    // move in steps of 10, and others are stored as asked.
    if (lo == -540 || lo == -720)
        return Snap(el, r, 10);
    return 0;
}

int S9(CElement** el, ParamAccessRec* r, uint32_t mask)
{
    CElement* e = E(el, U(r->element));
    // The last four instances skip the S16 rules. With 60 instances, channels 0..55 are checked
    // and 56..59 accept the value as it is. Adding 4 on the left avoids an unsigned wrap when
    // there are fewer than four instances.
    if (e && U(r->channel) + 4 < e->Instances())
        return S16(el, r, mask);
    return 0;
}

int S13(CElement** el, ParamAccessRec* r, uint32_t) { return Snap(el, r, 2); }

int S15(CElement**, ParamAccessRec* r, uint32_t)
{
    int32_t t = r->value;
    bool ok = (t >= 0 && t <= 17) || (t >= 19 && t <= 40) || t == 42 || t == 49 || (t >= 52 && t <= 61) ||
              (t >= 65 && t <= 67);
    // Types 18 and 41 are left out of the list above because only racks 0 and 2 can take them.
    if ((t == 18 || t == 41) && (r->channel == 0 || r->channel == 2))
        ok = true;
    return ok ? 0 : kMemEffectNotAvailable;
}

int S17(CElement**, ParamAccessRec*, uint32_t) { return kMemNotAvailable; }

int S18(CElement** el, ParamAccessRec* r, uint32_t)
{
    return Raw(el, kRackMount, U(r->channel), 0) == 2 ? 0 : kMemNotAvailable;
}

int S19(CElement** el, ParamAccessRec* r, uint32_t)
{
    int32_t t = Raw(el, kRackMount, U(r->channel), 0);
    // Without mount type 1 or 2 there is nothing to adjust, so only a write of 0 goes through.
    if (t != 1 && t != 2)
        return r->value == 0 ? 0 : kMemNotAvailable;
    if (t == 2) {
        // The bands form two sets, from parameter 9 and from parameter 40, whose limits are kept
        // in parameters 7 and 8. Parameter 42 is therefore band 2 of the second set and is tested
        // against parameter 8.
        int32_t available = Raw(el, kGEQ, U(r->channel), r->parameter < 40 ? 7 : 8);
        int32_t band = r->parameter < 40 ? r->parameter - 9 : r->parameter - 40;
        int32_t now = Raw(el, kGEQ, U(r->channel), U(r->parameter));
        // A band beyond the limit cannot be raised from 0, but one that is already in use can
        // still be changed or returned to 0.
        if (band >= available && now == 0 && r->value != 0)
            return kMemNotAvailable;
    }
    return Snap(el, r, 5);
}

int S20(CElement**, ParamAccessRec* r, uint32_t)
{
    // Sources count from 1, so only the two members of the channel's own pair pass: channels 4 and
    // 5 both accept 5 and 6. Zero is accepted everywhere.
    if (r->value == 0 || (r->value - 1) / 2 == r->channel / 2)
        return 0;
    return kMemOutOfRange;
}

int S21(CElement** el, ParamAccessRec* r, uint32_t)
{
    return Raw(el, U(r->element), U(r->channel), 2) == 1 ? kMemNotAvailable : 0;
}

int S22(CElement** el, ParamAccessRec* r, uint32_t) { return Snap(el, r, 5); }

// Channels 48 and 49 belong to group 27, 50 and 51 to group 28, and so on. An attempt to clear
// that group reports kMemSameParam, while other writes pass.
int S23(CElement** el, ParamAccessRec* r, uint32_t)
{
    // The stereo inputs keep their fixed group.
    if (r->parameter == 0 && r->value == 0 && r->channel >= 48 &&
        Raw(el, U(r->element), U(r->channel), 0) == (r->channel - 48) / 2 + 27)
        return kMemSameParam;
    return 0;
}

int S25(CElement** el, ParamAccessRec* r, uint32_t mask)
{
    // S16 may move the value to a step, so the test for 0 has to come after it and see the final
    // value.
    int rc = S16(el, r, mask);
    if (rc != 0)
        return rc;
    if (r->value == 0 && Raw(el, kInputPair, U(r->channel), 0) != 0)
        return kMemNotAvailable;
    return 0;
}

int S26(CElement** el, ParamAccessRec*, uint32_t) { return IsESModel(el) ? 0 : kMemNotAvailable; }

int S27(CElement**, ParamAccessRec* r, uint32_t) { return (r->channel >= 48 && r->value == 0) ? kMemOutOfRange : 0; }

int S28(CElement**, ParamAccessRec* r, uint32_t) { return (r->value == 256 || r->value == 257) ? kMemOutOfRange : 0; }

int PairClear(CElement** el, ParamAccessRec* r, uint32_t pair)
{
    // The parameter cannot be switched to 0 while the channel is paired; the pair has to be broken
    // first.
    return (r->value == 0 && Raw(el, pair, U(r->channel), 0) != 0) ? kMemNotAvailable : 0;
}
int S29(CElement** el, ParamAccessRec* r, uint32_t) { return PairClear(el, r, kMatrixPair); }
int S31(CElement** el, ParamAccessRec* r, uint32_t) { return PairClear(el, r, kMixPair); }
int S53(CElement** el, ParamAccessRec* r, uint32_t) { return PairClear(el, r, kStereoPair); }

int SendRedirect(CElement** el, ParamAccessRec* r, uint32_t pair)
{
    if (r->parameter < ConsoleFacts::kFirstSendParam)
        return 0;
    int32_t bus = ConsoleFacts::sendBusOf(r->parameter);
    // Paired buses share the sends of the even one. A write to a send of bus 5 moves to the same
    // send of bus 4 when the two are paired, by going back one bus worth of parameters. The pair
    // state is read from the even bus.
    if ((bus & 1) && Raw(el, pair, U(bus - 1), 0) != 0)
        r->parameter -= ConsoleFacts::kSendParams;
    return 0;
}
int S30(CElement** el, ParamAccessRec* r, uint32_t) { return SendRedirect(el, r, kMatrixPair); }

int S32(CElement** el, ParamAccessRec* r, uint32_t)
{
    using namespace ConsoleFacts;
    if (r->parameter >= kFirstSendParam) {
        int32_t bus = sendBusOf(r->parameter);
        if (Raw(el, kMixBusType, U(bus), 0) == kBusFixed) {
            // The send to a fixed bus stands at the centre and at 0 dB.
            int32_t slot = sendSlotOf(r->parameter);
            if (slot == kSendPosition && r->value != 0)
                return kMemOutOfRange;
            if (slot == kSendLevel && r->value != kFaderNominal)
                return kMemOutOfRange;
            // The on switch of a fixed send stays free. For the other settings the legal value is
            // already stored as a rule, and writing it again reports kMemSameParam.
            if (slot != kSendOn && Raw(el, U(r->element), U(r->channel), U(r->parameter)) == r->value)
                return kMemSameParam;
        }
    }
    // The redirect comes last, so the fixed-bus rule applies to the bus that was addressed, not to
    // its partner.
    return SendRedirect(el, r, kMixPair);
}

int S33(CElement** el, ParamAccessRec* r, uint32_t)
{
    return Raw(el, kMixPair, U(r->channel), 0) != 0 ? kMemNotAvailable : 0;
}

int S34(CElement** el, ParamAccessRec* r, uint32_t)
{
    // Only switching on is limited; other values need no count.
    if (r->value != 1)
        return 0;
    CElement* e = E(el, U(r->element));
    uint32_t n = 0;
    for (uint32_t c = 0; e && c < e->Instances(); ++c)
        if (e->GetRawValue(c, U(r->parameter)) == 1)
            ++n;
    // At most eight channels can hold 1 at a time. The count includes the channel being written,
    // so with eight already on, a repeated 1 for one of them is refused too.
    return n >= 8 ? kMemNotAvailable : 0;
}

int S35(CElement** el, ParamAccessRec* r, uint32_t) { return Snap(el, r, 10); }

int S36(CElement**, ParamAccessRec* r, uint32_t)
{
    // The matrix element refuses 1..6, whereas the other elements refuse everything above 6, so
    // the groups open to them hardly overlap.
    if (r->element == kMatrixEQLink)
        return (r->value >= 1 && r->value <= 6) ? kMemOutOfRange : 0;
    return r->value > 6 ? kMemOutOfRange : 0;
}

int S37(CElement** el, ParamAccessRec* r, uint32_t)
{
    return (r->channel > 65 && !IsESModel(el)) ? kMemNotAvailable : 0;
}

int S38(CElement**, ParamAccessRec* r, uint32_t) { return (r->value >= 28 && r->value <= 78) ? kMemOutOfRange : 0; }

int S40(CElement**, ParamAccessRec* r, uint32_t)
{
    int32_t want = r->channel < 48 ? 0 : 3;
    // Each channel has a single legal value, 0 below channel 48 and 3 from there on, so the
    // parameter is in effect fixed.
    return r->value == want ? 0 : kMemOutOfRange;
}

int S41(CElement**, ParamAccessRec* r, uint32_t)
{
    int32_t c = r->channel;
    bool fixed = c == 3 || c == 10 || c == 11 || c == 16 || (c >= 18 && c <= 33);
    return (fixed && r->value != 0) ? kMemOutOfRange : 0;
}

int S42(CElement** el, ParamAccessRec* r, uint32_t)
{
    // Refuses the input ports that C10 reads as none, so the two limits must stay equal.
    int32_t limit = IsESModel(el) ? 48 : 56;
    return (r->value >= 1 && r->value <= limit) ? kMemOutOfRange : 0;
}

int S43(CElement**, ParamAccessRec*, uint32_t) { return kMemNotAvailable; }

int S44(CElement**, ParamAccessRec* r, uint32_t) { return (r->value == 3 && r->channel <= 3) ? kMemNotAvailable : 0; }

int S45(CElement**, ParamAccessRec* r, uint32_t)
{
    // Bits that this key set does not offer are dropped without an error and the rest of the write
    // goes on. S45 clears bits 10 and 17; S46 to S48 do the same with their own masks.
    r->value &= ~0x20400;
    return 0;
}
int S46(CElement**, ParamAccessRec* r, uint32_t)
{
    r->value &= ~0x128C8;
    return 0;
}
int S47(CElement**, ParamAccessRec* r, uint32_t)
{
    r->value &= ~0x12BC8;
    return 0;
}
int S48(CElement**, ParamAccessRec* r, uint32_t)
{
    r->value &= ~0x10CC8;
    return 0;
}

int S49(CElement** el, ParamAccessRec* r, uint32_t)
{
    if (r->value == 0 || Muted(el))
        return 0;
    CElement* e = E(el, U(r->element));
    // A nonzero value may belong to one channel only. The written channel is left out so that it
    // can store its own value again. Zero may repeat, and while element 0 is muted the test is
    // skipped, so duplicates can be stored then.
    for (uint32_t c = 0; e && c < e->Instances(); ++c)
        if (int32_t(c) != r->channel && e->GetRawValue(c, U(r->parameter)) == r->value)
            return kMemNotAvailable;
    return 0;
}

int S50(CElement** el, ParamAccessRec* r, uint32_t)
{
    return (r->channel > 15 && !IsESModel(el)) ? kMemNotAvailable : 0;
}

int S52(CElement**, ParamAccessRec* r, uint32_t) { return r->channel >= 48 ? kMemNotAvailable : 0; }

int S54(CElement**, ParamAccessRec* r, uint32_t)
{
    static const int32_t kMax[3] = {3, 5, 6};
    // The three limits apply to parameters 0, 1 and 2; the test of the parameter comes first so
    // that a later one does not index past the table.
    return (r->parameter < 3 && r->value > kMax[r->parameter]) ? kMemOutOfRange : 0;
}

int S55(CElement** el, ParamAccessRec* r, uint32_t)
{
    int32_t fps = FramesPerSecond(el);
    uint32_t v = uint32_t(r->value);
    // Only the frame byte is corrected, to the last frame of the current rate: at 25 frames,
    // 0x01020320 becomes 0x01020318. The other bytes are kept, and the write is never refused.
    if (int32_t(v & 0xFF) >= fps)
        r->value = int32_t((v & ~0xFFu) | uint32_t(fps - 1));
    return 0;
}

int S56(CElement** el, ParamAccessRec*, uint32_t)
{
    int32_t level = Raw(el, kUK_UserLevel, 0, 0);
    if (level == 0 || level == 3)
        return 0;
    // Levels 1 and 2 may write only while element 0 is muted. A level outside 0..3 is refused even
    // then.
    if ((level == 1 || level == 2) && Muted(el))
        return 0;
    return kMemAccessDenied;
}

int S57(CElement** el, ParamAccessRec*, uint32_t)
{
    // Stricter than S56 for level 3, which needs the mute here, but any level passes while it is
    // on.
    return (Raw(el, kUK_UserLevel, 0, 0) == 0 || Muted(el)) ? 0 : kMemAccessDenied;
}

// The guest's name is fixed; the current and the created key's names share
// its parameter type and take any text.
int S58(CElement**, ParamAccessRec* r, uint32_t) { return r->element == kUK_UserName_Guest ? kMemAccessDenied : 0; }

// --- constraints -----------------------------------------------------------

int LiveValue(CElement** el, ParamAccessRec* r, uint32_t live)
{
    // The backup's own stored value is thrown away and the live one takes its place in the record,
    // so a reader sees the current fader or pan.
    r->value = Raw(el, live, U(r->channel), U(r->parameter));
    return 0;
}
int C0(CElement**, ParamAccessRec*) { return 0; }
// The backup copies read the live element of the record's element (the six
// entries differ only in the element they serve).
int LiveOfBackup(CElement** el, ParamAccessRec* r)
{
    // An element that has no live counterpart leaves the record's value as it was.
    switch (r->element) {
    case kBackupDCAFader:
        return LiveValue(el, r, kDCAFader);
    case kBackupInputFader:
        return LiveValue(el, r, kInputFader);
    case kBackupInputPan:
        return LiveValue(el, r, kInputPan);
    case kBackupMatrixFader:
        return LiveValue(el, r, kMatrixFader);
    case kBackupMixFader:
        return LiveValue(el, r, kMixFader);
    case kBackupStereoFader:
        return LiveValue(el, r, kStereoFader);
    default:
        return 0;
    }
}
int C1(CElement** el, ParamAccessRec* r) { return LiveOfBackup(el, r); }
int C2(CElement** el, ParamAccessRec* r) { return LiveOfBackup(el, r); }
int C3(CElement** el, ParamAccessRec* r) { return LiveOfBackup(el, r); }
int C4(CElement** el, ParamAccessRec* r) { return LiveOfBackup(el, r); }
int C5(CElement** el, ParamAccessRec* r) { return LiveOfBackup(el, r); }
int C6(CElement** el, ParamAccessRec* r) { return LiveOfBackup(el, r); }
int C9(CElement** el, ParamAccessRec* r)
{
    // Values above 66 exist on the ES model only and read as 0 on the others; the stored value is
    // not changed.
    if (r->value > 66 && !IsESModel(el))
        r->value = 0;
    return 0;
}
int C10(CElement** el, ParamAccessRec* r)
{
    // An insert return patched from an input port (1..48 on the ES model, 1..56 otherwise) reads as none.
    if (r->value <= (IsESModel(el) ? 48 : 56))
        r->value = 0;
    return 0;
}
int OddSend(CElement** el, ParamAccessRec* r, uint32_t pair)
{
    if (r->parameter < ConsoleFacts::kFirstSendParam)
        return 0;
    int32_t bus = ConsoleFacts::sendBusOf(r->parameter);
    // The reading side of SendRedirect: the odd bus of a pair answers with the even bus's value,
    // so a redirected write reads back from the address it was made to. The two functions must
    // agree on the pairing test and the offset.
    if ((bus & 1) && Raw(el, pair, U(bus - 1), 0) != 0)
        r->value = Raw(el, U(r->element), U(r->channel), U(r->parameter - ConsoleFacts::kSendParams));
    return 0;
}
int C11(CElement** el, ParamAccessRec* r) { return OddSend(el, r, kMatrixPair); }
int C12(CElement** el, ParamAccessRec* r) { return OddSend(el, r, kMixPair); }
int C13(CElement** el, ParamAccessRec* r)
{
    CElement* e = E(el, U(r->element));
    // Answers 1 while the change flag for the console is still set. The flag is left standing
    // because IsChanged clears only when asked to.
    if (e && e->IsChanged(U(r->channel), U(r->parameter), kMaskConsole))
        r->value = 1;
    return 0;
}
int C14(CElement** el, ParamAccessRec* r)
{
    // Hides bit 1 of channel 0 while this backup value is nonzero; the other bits and channels
    // read as stored.
    if (r->channel == 0 && Raw(el, kBackupKeySelect, 0, 44) != 0)
        r->value &= ~2;
    return 0;
}

// --- element callbacks -----------------------------------------------------

bool CB0(CElement**, uint32_t, uint32_t, uint32_t, int) { return true; }
bool CBRecallMask(CElement** el, uint32_t e, uint32_t p, uint32_t i, int)
{
    CElement* x = E(el, e);
    // Answers false for a value under the recall mask and true otherwise, also when the element is
    // missing. The instance follows the parameter here, while GetRecallMask takes it first.
    return !(x && x->GetRecallMask(i, p));
}
// CB2 to CB5 each answer false for exactly one pairing element, so a walk using them leaves that
// element out.
bool CB2(CElement**, uint32_t e, uint32_t, uint32_t, int) { return e != kInputPair; }
bool CB3(CElement**, uint32_t e, uint32_t, uint32_t, int) { return e != kMixPair; }
bool CB4(CElement**, uint32_t e, uint32_t, uint32_t, int) { return e != kMatrixPair; }
bool CB5(CElement**, uint32_t e, uint32_t, uint32_t, int) { return e != kStereoPair; }

} // namespace

// Rounds v away from b to the next whole step, so any change, however small, moves at least one
// step. From 3 with a step of 5, 4 becomes 8 and 2 becomes -2. Adding s - 1 before dividing does
// the rounding up, and a step of zero or less returns v unchanged.
int32_t SnapToStep(int32_t b, int32_t v, int32_t s)
{
    if (s <= 0 || v == b)
        return v;
    if (v > b)
        return b + s * ((v - b + s - 1) / s);
    return b - s * ((b - v + s - 1) / s);
}

int32_t DaysInMonth(int32_t year, int32_t month)
{
    static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Months count from 0. A number outside the year gives 31, the widest limit, instead of
    // reading beyond the table.
    if (month < 0 || month > 11)
        return 31;
    // Century years are leap years only when divisible by 400, so 2000 and 2400 have 29 days in
    // February and 2100 has 28.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month] + ((month == 1 && leap) ? 1 : 0);
}

// The position in the table is the handler's number, so entries must keep their places and new
// ones belong at the end together with a larger count. The other four tables work the same way.
const RangeHandlerFn kRangeHandlerTable[kQarnRangeHandlerCount] = {R0,  R1,  R2,  R3,  R4,  R5,  R6,  R7,  R8,
                                                                   R9,  R10, R11, R12, R13, R14, R15, R16, R17,
                                                                   R18, R19, R20, R21, R22, R23, R24, R25};

// Number 9 uses D1 again, so its default is also the lower bound of the range.
const DefaultHandlerFn kDefaultHandlerTable[kQarnDefaultHandlerCount] = {D0,  D1,  D2,  D3,  D4,  D5,  D6,  D7,  D8, D1,
                                                                         D10, D11, D12, D13, D14, D15, D16, D17, D18};

// Some numbers share a function: 14 uses S0, 24 uses S17, 39 uses S37 and 51 uses S50. A change to
// one of those functions therefore reaches both numbers.
const SetCheckFn kSetCheckTable[kQarnSetCheckCount] = {
    S0,  S1,  S2,  S3,  S4,  S5,  S6,  S7,  S8,  S9,  S10, S11, S12, S13, S0,  S15, S16, S17, S18, S19,
    S20, S21, S22, S23, S17, S25, S26, S27, S28, S29, S30, S31, S32, S33, S34, S35, S36, S37, S38, S37,
    S40, S41, S42, S43, S44, S45, S46, S47, S48, S49, S50, S50, S52, S53, S54, S55, S56, S57, S58};

// Numbers 7 and 8 use C0 and leave the value as stored.
const ConstraintFn kConstraintTable[kQarnConstraintCount] = {C0, C1, C2,  C3,  C4,  C5,  C6, C0,
                                                             C0, C9, C10, C11, C12, C13, C14};

// Numbers 1 and 6 both apply the recall mask test.
const ElementCallbackFn kElementCallbackTable[kQarnCollectionCallbackCount] = {CB0, CBRecallMask, CB2,         CB3,
                                                                               CB4, CB5,          CBRecallMask};

// The function stays in force until the next call, for all models in the process. Passing null
// brings R9 back to the static maximum.
void SetEffectMaximumLookup(EffectMaximumLookup lookup) { gEffectMaximum = lookup; }
