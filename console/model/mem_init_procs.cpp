/*
 * Fills the model with starting values through two tables of procedures that work on one shared
 * array of elements. The first table writes defaults, partly constants and partly limits asked
 * from the elements. The second mostly derives working data from what the model then holds: backup
 * copies, effective switch states, patch use counts and indicators. Both run from first to last.
 * On a reset the defaults must come first, since Post02, for one, reads the kSetupTallow values
 * that Init12 writes.
 */
#include "console/model/mem_init_procs.h"

#include <cstdio>

#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "console/model/mem_proc_access.h"
#include "console/model/mem_model_utils.h"
#include "console/model/mem_utility.h"

using namespace ElemIdx;
using namespace ProcAccess;

namespace {

constexpr uint32_t kBlanks = 0x20202020u;

inline int Set(CElement** el, uint32_t e, uint32_t c, uint32_t p, int32_t v, uint32_t mask)
{
    CElement* x = E(el, e);
    return x ? int(x->SetValue(c, p, v, mask, kOriginUser)) : int(kMemOutOfRange);
}

// Packs four characters with the first in the top byte, so "AD 1" becomes 0x41442031. The text
// needs at least four readable bytes; later ones are ignored. The uint8_t casts keep characters
// above 0x7F from spreading sign bits over their neighbours.
uint32_t Text(const char* s)
{
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
           uint32_t(uint8_t(s[3]));
}

// Copies every parameter of every instance of one element into another.
void CopyElement(CElement** el, uint32_t from, uint32_t to, uint32_t mask)
{
    CElement* s = E(el, from);
    if (s == nullptr)
        return;
    for (uint32_t c = 0; c < s->Instances(); ++c)
        for (uint32_t p = 0; p < s->ParamCount(); ++p)
            Set(el, to, c, p, s->GetRawValue(c, p), mask);
}

// ---------------------------------------------------------------------------
// Initialise to default

void Init01(CElement** el)
{
    CElement* e = E(el, kTallowHost);
    if (!e)
        return;
    // Parameter 0 is not touched here; Post01 sets it to 1 on instance 0.
    for (uint32_t c = 0; c < e->Instances(); ++c)
        for (uint32_t p : {1u, 2u})
            e->SetValue(c, p, e->GetIndParamTypeDefault(p), kMaskAll, kOriginUser);
}
void Init02(CElement** el)
{
    CElement* e = E(el, kTallowSetup);
    if (!e)
        return;
    for (uint32_t c = 0; c < e->Instances(); ++c)
        e->SetValue(c, 2, e->GetIndParamDefault(c, 2), kMaskAll, kOriginUser);
}
// Empty, but it holds the third place so that procedure numbers match table positions.
void Init03(CElement**) { }
void Init04(CElement** el)
{
    for (uint32_t c = 0; c < Inst(el, kBackupInputPan); ++c)
        for (uint32_t p : {0u, 1u})
            Set(el, kBackupInputPan, c, p, Raw(el, kInputPan, c, p), 10);
}
void Init05(CElement** el) { AssignFaderBank(el, uint32_t(Raw(el, kBackupKeySelect, 0, 50)), 10); }
void Init06(CElement** el)
{
    CElement* e = E(el, kBackupLibrary);
    if (!e)
        return;
    for (uint32_t c = 0; c < e->Instances(); ++c) {
        // GetIndParamMin takes the parameter first and the instance second, the reverse of
        // SetValue and GetIndParamDefault.
        for (uint32_t p : {0u, 1u, 5u, 6u, 9u, 12u})
            e->SetValue(c, p, e->GetIndParamMin(p, c), kMaskAll, kOriginUser);
        for (uint32_t p : {2u, 3u})
            e->SetValue(c, p, 0, kMaskAll, kOriginUser);
    }
}
void Init07(CElement** el)
{
    for (uint32_t c = 0; c <= 10; ++c)
        Set(el, kBackupNavigationSel, c, 0, int32_t(8 * c), kMaskAll);
}
void Init08(CElement** el)
{
    for (uint32_t e : {uint32_t(kSetupPasteFilterIn), uint32_t(kSetupPasteFilterOut),
                       uint32_t(kSetupGlobalPasteFilterIn), uint32_t(kSetupGlobalPasteFilterOut)})
        Set(el, e, 0, 0, 1, kMaskAll);
}
// A name takes two words of four characters. The second is filled with blanks here, so just the
// first four characters of the text count.
void PortName(CElement** el, uint32_t e, uint32_t c, const char* text)
{
    Set(el, e, c, 0, int32_t(Text(text)), kMaskAll);
    Set(el, e, c, 1, int32_t(kBlanks), kMaskAll);
}
void Init09(CElement** el)
{
    char t[16];
    for (uint32_t c = 0; c < Inst(el, kSetupPortNameAD); ++c) {
        // A blank pads numbers below ten: instance 8 gives "AD 9", instance 9 "AD10". From 48 on,
        // two instances share a number: 48 is "ST1L", 49 "ST1R" and 50 "ST2L".
        if (c < 48)
            std::snprintf(t, sizeof t, c < 9 ? "AD %u" : "AD%u", c + 1);
        else
            std::snprintf(t, sizeof t, "ST%u%c", (c - 48) / 2 + 1, ((c - 48) & 1) ? 'R' : 'L');
        PortName(el, kSetupPortNameAD, c, t);
    }
    for (uint32_t e : {uint32_t(kSetupPortNameSlotIn), uint32_t(kSetupPortNameSlotOut)}) {
        for (uint32_t c = 0; c < Inst(el, e); ++c) {
            // Sixteen ports make a slot, so instance 9 is "S110" (slot 1, port 10) and instance 16
            // is "S2 1".
            uint32_t slot = c / 16 + 1, port = c % 16 + 1;
            std::snprintf(t, sizeof t, port < 10 ? "S%u %u" : "S%u%u", slot, port);
            PortName(el, e, c, t);
        }
    }
    for (uint32_t c = 0; c < Inst(el, kSetupPortNameD2TrOut) && c < 2; ++c)
        PortName(el, kSetupPortNameD2TrOut, c, c == 0 ? "2D1L" : "2D1R");
}
void Init10(CElement** el)
{
    static const int32_t kBytes[8] = {1, 1, 5, 2, 2, 0, 0, 0};
    for (uint32_t c = 0; c < 8; ++c)
        Set(el, kSetupPreferenceByte, c, 0, kBytes[c], kMaskAll);
    // Must follow the writes above, because both backups are read back from the setup element.
    // Instances past the first eight are copied too, with the value they already had.
    for (uint32_t c = 0; c < Inst(el, kSetupPreferenceByte); ++c) {
        Set(el, kBackupPreferenceByteAdmin, c, 0, Raw(el, kSetupPreferenceByte, c, 0), kMaskAll);
        Set(el, kBackupPreferenceByteGuest, c, 0, Raw(el, kSetupPreferenceByte, c, 0), kMaskAll);
    }
}
void Init11(CElement** el)
{
    // Instances that start at 1. The others below 48 are written as 0 explicitly, so an earlier
    // setting does not survive.
    static const uint32_t kOn[] = {0,  1,  2,  3,  4,  9,  12, 15, 16, 17, 18, 23,
                                   24, 26, 28, 30, 31, 32, 35, 37, 41, 42, 46, 47};
    for (uint32_t c = 0; c < 48; ++c) {
        bool on = false;
        for (uint32_t k : kOn)
            on = on || k == c;
        Set(el, kSetupPreference, c, 0, on ? 1 : 0, kMaskAll);
    }
    for (uint32_t c = 0; c < Inst(el, kSetupPreference); ++c) {
        Set(el, kBackupPreferenceAdmin, c, 0, Raw(el, kSetupPreference, c, 0), kMaskAll);
        Set(el, kBackupPreferenceGuest, c, 0, Raw(el, kSetupPreference, c, 0), kMaskAll);
    }
}
void Init12(CElement** el)
{
    for (uint32_t c = 0; c < 6; ++c)
        Set(el, kSetupTallow, c, 0, int32_t(c + 1), kMaskAll);
}
void Init13(CElement** el)
{
    CElement* e = E(el, kSetupBrightness);
    if (!e)
        return;
    // Instance 0 starts at the top of each range and instance 1 at the bottom, except that its
    // parameter 2 starts 7 above the minimum.
    for (uint32_t p = 0; p < 3; ++p)
        e->SetValue(0, p, e->GetIndParamMax(p, 0), 11, kOriginUser);
    e->SetValue(1, 0, e->GetIndParamMin(0, 1), 11, kOriginUser);
    e->SetValue(1, 1, e->GetIndParamMin(1, 1), 11, kOriginUser);
    e->SetValue(1, 2, e->GetIndParamMin(2, 1) + 7, 11, kOriginUser);
}
void Init14(CElement** el)
{
    // Each row holds eight consecutive numbers: rows 0 to 2 run from 0x19 to 0x30, rows 3 to 5
    // from 0x41 to 0x58. Row 4, column 2 gives 0x41 + 8 + 2 = 0x4B.
    for (uint32_t i = 0; i < 6; ++i)
        for (uint32_t j = 0; j < 8; ++j)
            Set(el, kSetupDCAAssign, i, j, int32_t(i < 3 ? 0x19 + 8 * i + j : 0x41 + 8 * (i - 3) + j), kMaskAll);
}
void Init15(CElement** el)
{
    for (uint32_t c : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 24u, 25u, 28u, 29u})
        Set(el, kSetupDIOCascadeIO, c, 2, 1, kMaskAll);
}
void Init16(CElement** el)
{
    static const int32_t kP0[6] = {0, 1, 2, 3, 0, 0};
    for (uint32_t c = 0; c < 6; ++c)
        Set(el, kSetupSurrBusAssign, c, 0, kP0[c], kMaskAll);
    for (uint32_t c = 0; c < 6; ++c)
        Set(el, kSetupSurrBusAssign, c, 1, int32_t(c), kMaskAll);
    // Parameter 2 is filled for eight instances, two more than the other parameters; instance 7
    // goes back to 0.
    for (uint32_t c = 0; c < 7; ++c)
        Set(el, kSetupSurrBusAssign, c, 2, int32_t(c), kMaskAll);
    Set(el, kSetupSurrBusAssign, 7, 2, 0, kMaskAll);
}
void Init17(CElement** el)
{
    static const int32_t kCalib[2][3] = {{75, 955, 0}, {108, 905, 0}};
    for (uint32_t c = 0; c < 2; ++c)
        for (uint32_t p = 0; p < 3; ++p)
            Set(el, kBackupTouchPanelCalib, c, p, kCalib[c][p], kMaskAll);
}
void Init18(CElement** el)
{
    static const int32_t kKeys[12][3] = {{17, 24, 0}, {17, 25, 0}, {11, 0, 0}, {11, 0, 0}, {11, 0, 0}, {11, 0, 0},
                                         {11, 0, 0},  {11, 0, 0},  {8, 0, 0},  {8, 1, 0},  {21, 2, 0}, {2, 0, 1}};
    // The same twelve rows go to the setup element and both backups, so all three are given equal
    // keys.
    for (uint32_t e : {uint32_t(kSetupUserDefine), uint32_t(kBackupUserDefineAdmin), uint32_t(kBackupUserDefineGuest)})
        for (uint32_t c = 0; c < 12; ++c)
            for (uint32_t p = 0; p < 3; ++p)
                Set(el, e, c, p, kKeys[c][p], 10);
}

using Proc = void (*)(CElement**);
const Proc kInitialiseToDefault[18] = {Init01, Init02, Init03, Init04, Init05, Init06, Init07, Init08, Init09,
                                       Init10, Init11, Init12, Init13, Init14, Init15, Init16, Init17, Init18};

// ---------------------------------------------------------------------------
// Post-initialise (mask 11 unless stated)

constexpr uint32_t kM = kMaskInitialise;

void Post01(CElement** el) { Set(el, kTallowHost, 0, 0, 1, kM); }
void Post02(CElement** el)
{
    CopyElement(el, kSetupTallow, kTallowSetup, kM);
    for (uint32_t c = 0; c < Inst(el, kTallow); ++c)
        Set(el, kTallow, c, 0, Raw(el, kSetupTallowType, c, 0), kM);
}
// Stores the result of GetEffectiveOn instead of the raw switch; the switch element, not the
// target, sets how many instances are written.
void ActiveOn(CElement** el, uint32_t on, uint32_t target)
{
    for (uint32_t c = 0; c < Inst(el, on); ++c)
        Set(el, target, c, 0, GetEffectiveOn(el, on, c), kM);
}
void Post03(CElement** el) { ActiveOn(el, kMatrixOn, kBackupActiveMatrixOn); }
void Post04(CElement** el) { ActiveOn(el, kMixOn, kBackupActiveMixOn); }
void Post05(CElement** el) { ActiveOn(el, kStereoOn, kBackupActiveStereoOn); }
// Holds places 6, 9 and 11 of the table, which have no work to do.
void PostNone(CElement**) { }
void Post07(CElement** el)
{
    // Parameter 43 acts as a guard: a value other than 0 leaves parameter 0 as it is.
    if (Raw(el, kBackupKeySelect, 0, 43) == 0)
        Set(el, kBackupKeySelect, 0, 0, 0, kM);
}
void Post08(CElement** el)
{
    for (uint32_t c = 0; c < Inst(el, kBackupLibrary); ++c)
        Set(el, kBackupLibrary, c, 0, Raw(el, kBackupLibrary, c, 1), kM);
}
void Post10(CElement** el) { CopyElement(el, kDCAFader, kBackupDCAFader, kM); }
void Post12(CElement** el)
{
    // All indicators are cleared first, so that one set by an earlier run goes out when its
    // condition no longer holds. Instance 0 then reports a nonzero kInputLCR value, instance 1 a
    // nonzero kMixLCR value.
    for (uint32_t c = 0; c < Inst(el, kBackupIndicator); ++c)
        Set(el, kBackupIndicator, c, 0, 0, kM);
    bool input = false, mix = false;
    for (uint32_t c = 0; c < Inst(el, kInputLCR); ++c)
        input = input || Raw(el, kInputLCR, c, 0) != 0;
    for (uint32_t c = 0; c < Inst(el, kMixLCR); ++c)
        mix = mix || Raw(el, kMixLCR, c, 0) != 0;
    if (input)
        Set(el, kBackupIndicator, 0, 0, 1, kM);
    if (mix)
        Set(el, kBackupIndicator, 1, 0, 1, kM);
}
void Post13(CElement** el) { CopyElement(el, kInputFader, kBackupInputFader, kM); }
void Post14(CElement** el) { CopyElement(el, kInputPan, kBackupInputPan, kM); }
// Passes mask 0, where the other procedures of this table pass kM or kMaskAll.
void Post15(CElement** el) { Set(el, kBackupLibraryExtra, 0, 2, 523, 0); }
void Post16(CElement** el)
{
    CElement* t = E(el, kBackupLibraryTitle);
    if (!t)
        return;
    for (uint32_t c = 11; c < t->Instances(); ++c)
        for (uint32_t p = 0; p < t->ParamCount(); ++p)
            t->SetValue(c, p, int32_t(kBlanks), kM, kOriginUser);
}
void Post17(CElement** el)
{
    for (uint32_t c : {0u, 11u})
        Set(el, kBackupLibraryVersion, c, 0, 2, kM);
    for (uint32_t c : {35u, 3u, 33u, 34u})
        Set(el, kBackupLibraryVersion, c, 0, 1, kM);
}
void Post18(CElement** el) { CopyElement(el, kMatrixFader, kBackupMatrixFader, kM); }
void Post19(CElement** el) { CopyElement(el, kMixFader, kBackupMixFader, kM); }
void Post20(CElement** el)
{
    if (CElement* e = E(el, kBackupPCCard))
        e->SetChanged(0, 0, kM);
}
// Rebuilds a use count for each input port: a port selected by two kPatchInInput instances and one
// kPatchInInsertInput instance ends at 3.
void Post21(CElement** el)
{
    CElement* target = E(el, kBackupPatchAssignIn);
    if (!target)
        return;
    // Counting adds to what is stored, so without this reset each further run would pile up on the
    // last.
    for (uint32_t c = 0; c < target->Instances(); ++c)
        target->SetValue(c, 0, 0, kM, kOriginUser);
    for (uint32_t e : {uint32_t(kPatchInInput), uint32_t(kPatchInInsertInput)}) {
        for (uint32_t c = 0; c < Inst(el, e); ++c) {
            int32_t port = Raw(el, e, c, 0);
            // A negative or too large port number has no counter and is skipped; 0 is counted like
            // the rest.
            if (port < 0 || uint32_t(port) >= target->Instances())
                continue;
            target->SetValue(uint32_t(port), 0, target->GetRawValue(uint32_t(port), 0) + 1, kM, kOriginUser);
        }
    }
}
void Post22(CElement** el)
{
    CElement* target = E(el, kBackupPatchAssignOut);
    if (!target)
        return;
    for (uint32_t c = 0; c < target->Instances(); ++c)
        target->SetValue(c, 0, 0, kM, kOriginUser);
    for (uint32_t e : {uint32_t(kPatchOutOmniOutSrc), uint32_t(kPatchOutSlotOutSrc), uint32_t(kPatchOutRackSrc),
                       uint32_t(kPatchOutD2trSrc)}) {
        CElement* s = E(el, e);
        if (!s)
            continue;
        // Counts as Post21 does, but over every parameter, so one instance can add several counts.
        for (uint32_t c = 0; c < s->Instances(); ++c)
            for (uint32_t p = 0; p < s->ParamCount(); ++p) {
                int32_t v = s->GetRawValue(c, p);
                if (v < 0 || uint32_t(v) >= target->Instances())
                    continue;
                target->SetValue(uint32_t(v), 0, target->GetRawValue(uint32_t(v), 0) + 1, kM, kOriginUser);
            }
    }
}
void Post23(CElement** el) { CopyElement(el, kStereoFader, kBackupStereoFader, kM); }
void Post24(CElement** el)
{
    if (Raw(el, kSetupTCEventSetting, 0, 4) != 0)
        Set(el, kSetupTCEventSetting, 0, 2, 0, kM);
}
void Post25(CElement** el)
{
    Set(el, kUK_UserName_Guest, 0, 0, int32_t(TextWord("Gues")), kMaskAll);
    // The fifth letter sits in the top byte and the lower three bytes are 0, giving 0x74000000,
    // while port names are padded with blanks.
    Set(el, kUK_UserName_Guest, 0, 1, int32_t(uint32_t('t') << 24), kMaskAll);
}

const Proc kPostInitialise[25] = {Post01, Post02,   Post03, Post04, Post05, PostNone, Post07, Post08, PostNone,
                                  Post10, PostNone, Post12, Post13, Post14, Post15,   Post16, Post17, Post18,
                                  Post19, Post20,   Post21, Post22, Post23, Post24,   Post25};

} // namespace

void RunInitialiseToDefault(CElement** elements)
{
    if (elements == nullptr)
        return;
    for (Proc p : kInitialiseToDefault)
        p(elements);
    // Init06 has already cleared this parameter; clearing it again at the end means that nothing
    // the later procedures cause there survives.
    CElement* lib = E(elements, kBackupLibrary);
    if (lib)
        for (uint32_t c = 0; c < lib->Instances(); ++c)
            lib->SetValue(c, 2, 0, kMaskAll, kOriginUser);
}

int RunPostInitialise(CElement** elements)
{
    if (elements == nullptr)
        return kMemNotAvailable;
    // Parameter 2 is saved before the procedures and put back after them, so changes they cause to
    // it do not last. The buffer holds 16 values, so saving and restoring both stop at instance
    // 15.
    CElement* lib = E(elements, kBackupLibrary);
    int32_t saved[16] = {};
    uint32_t n = lib ? (lib->Instances() < 16 ? lib->Instances() : 16) : 0;
    for (uint32_t c = 0; c < n; ++c)
        saved[c] = lib->GetValue(c, 2);
    for (Proc p : kPostInitialise)
        p(elements);
    // The result is that of the last restored instance, or 0 when there was nothing to restore;
    // results of the procedures are not part of it.
    int rc = 0;
    for (uint32_t c = 0; c < n; ++c)
        rc = lib->SetValue(c, 2, saved[c], kMaskAll, kOriginUser);
    return rc;
}
