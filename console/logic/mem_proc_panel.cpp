// Related procedures of the console surface as the model mirrors it: key
// selection and the selected channel, fader banks, the LCD page, selection
// bits, library status flags, preferences and user-defined keys per user
// level, and the names and titles that travel in several parts.
#include "console/logic/mem_proc_common.h"

#include <initializer_list>

#include "console/logic/mem_proc_cue_solo.h"
#include "console/model/mem_model_utils.h"
#include "console/model/mem_utility.h"
#include "platform/sdk/console_facts.h"

namespace RelatedProcs {

namespace {

uint32_t Ch(const ChangeRec* r) { return uint32_t(r->channel); }
uint32_t Par(const ChangeRec* r) { return uint32_t(r->parameter); }
uint32_t El(const ChangeRec* r) { return uint32_t(r->element); }

// Selected channel numbers.
constexpr int32_t kFirstStereoIn = ConsoleFacts::kFirstStereoInputChannel, kFirstMix = ConsoleFacts::kFirstMixChannel,
                  kFirstMatrix = ConsoleFacts::kFirstMatrixChannel, kFirstStereo = ConsoleFacts::kFirstStereoChannel,
                  kLastStereo = ConsoleFacts::kLastChannel;
// Fader banks and their first channels: 0..6 inputs, 7 and 8 mixes, 9 matrices, 10 stereo.
constexpr uint32_t kBankCount = 12;
// The position in the table is the bank number that NavigationKey and SelectChannel work with.
// Each bank up to 10 starts eight channels after the one before, which is why ProcKeySelect can
// get a bank by dividing a channel number by kStripsPerBank.
constexpr int32_t kBankFirst[kBankCount] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 83};
constexpr uint32_t kMatrixBank = 9, kStereoBank = 10, kLastBank = 11, kLastInputBank = 6;
constexpr uint32_t kStripsPerBank = 8, kStereoStrips = 3;
// kSetupPreference channels.
constexpr uint32_t kPrefNavigateInput = 41, kPrefNavigateOutput = 42, kPrefSelectMovesBank = 43;
constexpr uint32_t kPrefMeterFollowsMix = 21, kPrefFastFall = 22;
// LCD pages (four characters, the first in the most significant byte).
constexpr uint32_t kPageGEQ = 0x47455150; // "GEQP"
const uint32_t kEffectPages[] = {0x45464641, 0x4546464C, 0x45464650};
// kBackupKeySelect parameters written for a remote selection: kKeySelectSelRmt1 .. 4.
constexpr uint32_t kRemoteLearnSwitches[] = {kSetupRemoteOnLearn, kSetupRemoteFdLearn, kSetupRemoteEncOnLearn,
                                             kSetupRemoteEncLearn};
constexpr uint32_t kUserLevelAdmin = 0, kUserLevelGuest = 1;

// Shorthands for instance 0 of kBackupKeySelect, which holds the selection state that nearly every
// procedure here reads or changes.
int32_t Key(CElement** el, uint32_t p) { return Raw(el, kBackupKeySelect, 0, p); }
void SetKey(CElement** el, uint32_t p, int32_t v, uint32_t mask) { Put(el, kBackupKeySelect, 0, p, v, mask); }
bool Pref(CElement** el, uint32_t channel) { return Raw(el, kSetupPreference, channel, kPreference) == 1; }

// Numbers the eight panel strips from first upwards, so 16 gives 16 to 23. The stereo bank has
// only three channels, and its strips 3 to 7 get -1 in place of a channel number.
void SetPanelStrip(CElement** el, int32_t first, uint32_t mask)
{
    for (uint32_t i = 0; i < kStripsPerBank; ++i)
        Put(el, kBackupQuellane, i, kPanelChStrip,
            first == kFirstStereo && i >= kStereoStrips ? -1 : first + int32_t(i), mask);
}

// Records the channel as the last one selected in its bank, which is where NavigationKey later
// finds it again. The faders move to that bank only when the preference asks for it, and the
// navigation key is then updated to match.
void SelectChannel(CElement** el, int32_t channel, uint32_t bank, uint32_t mask)
{
    Put(el, kBackupNavigationSel, bank, kNavigationSel, channel, mask);
    if (Pref(el, kPrefSelectMovesBank)) {
        ::AssignFaderBank(el, bank, mask);
        SetKey(el, kKeySelectNavigationKey, int32_t(bank), mask);
    }
}

// Mixes 0 to 7 sit on bank 7 and the rest on bank 8, so mix 7 gives bank 7 and mix 8 gives bank 8.
uint32_t MixBank(int32_t mix) { return mix < 8 ? 7 : 8; }

// In fader-flip mode the cue follows the selected mix or matrix while a cue is
// on. While the cue logic runs, it is the cue procedure that moves the selection
// to the channel it cues: there is nothing to follow then.
void CueFollow(CElement** el, uint32_t cue, int32_t before, int32_t now, uint32_t mask)
{
    if (CueProcedureRunning() || Raw(el, kSetupCue, 0, kCueActive) == 0 || before == now)
        return;
    // Read before the cues are cleared below, because it depends on cue states that the clear is
    // there to change. A negative before means that there was no earlier selection and is skipped;
    // now is used as an index unchecked and must be a valid channel of the cue element.
    const bool cued =
        (before >= 0 && Raw(el, cue, uint32_t(before), kCueOn) != 0) || Raw(el, cue, uint32_t(now), kCueOn) != 0;
    // The clear is requested even when neither the old nor the new channel was cued, but a new cue
    // is switched on only if one of them was.
    Cascade(el, kSetupCue, 0, kClearCue, 1, mask);
    if (cued)
        Cascade(el, cue, uint32_t(now), kCueOn, 1, mask);
}

// Selects mix m, counted from 0 within the mixes, and brings every key that describes the
// selection into line. With follow set, an active cue moves along; ProcKeySelect leaves it unset
// when fader flip is just being switched on.
void SelectMix(CElement** el, int32_t m, bool follow, uint32_t mask)
{
    // Has to come before the keys are written: kKeySelectMix still holds the previous mix here,
    // and CueFollow does nothing when old and new are equal.
    if (follow)
        CueFollow(el, kSetupCueMix, Key(el, kKeySelectMix), m, mask);
    SetKey(el, kKeySelectSelCh, kFirstMix + m, mask);
    SetKey(el, kKeySelectOut, m, mask);
    SetKey(el, kKeySelectMix, m, mask);
    SelectChannel(el, kFirstMix + m, MixBank(m), mask);
}

void SelectMatrix(CElement** el, int32_t x, bool follow, uint32_t mask)
{
    if (follow)
        CueFollow(el, kSetupCueMatrix, Key(el, kKeySelectMatrix), x, mask);
    SetKey(el, kKeySelectSelCh, kFirstMatrix + x, mask);
    // kKeySelectOut counts outputs from the first mix, so matrix x comes after all the mixes.
    SetKey(el, kKeySelectOut, kFirstMatrix - kFirstMix + x, mask);
    SetKey(el, kKeySelectMatrix, x, mask);
    SelectChannel(el, kFirstMatrix + x, kMatrixBank, mask);
}

// Keeps the input key, and for a stereo input also the key of its pair, in step with channel s.
// The fourth stereo input channel, offset 3, belongs to pair 3 / 2 = 1, so the key after
// kKeySelectStereoIn1 is set. The side comes from s & 1, which relies on pairs starting at an even
// channel number.
void SelectInputKeys(CElement** el, int32_t s, uint32_t mask)
{
    SetKey(el, kKeySelectIn, s, mask);
    if (s >= kFirstStereoIn && s < kFirstMix)
        SetKey(el, kKeySelectStereoIn1 + uint32_t(s - kFirstStereoIn) / 2, s & 1, mask);
}

void SelectStereoKeys(CElement** el, int32_t s, uint32_t mask)
{
    SetKey(el, kKeySelectStereo, s - kFirstStereo, mask);
    // The last stereo channel is not one of a pair, so kKeySelectStereoA keeps its former side
    // when that channel is selected.
    if (s < kLastStereo)
        SetKey(el, kKeySelectStereoA, s & 1, mask);
}

// An output channel selected by its number (kKeySelectSelCh already holds it).
void SelectOutputKeys(CElement** el, int32_t s, uint32_t mask)
{
    SetKey(el, kKeySelectOut, s - kFirstMix, mask);
    // Outside fader-flip mode only the selection keys change. In flip mode the flip target (0 for
    // mix, 1 for matrix), the cue and the encoder key follow as well, so that the encoder
    // selection agrees with the selected channel.
    const bool flip = Key(el, kKeySelectFaderFlip) != 0;
    if (s < kFirstMatrix) {
        const int32_t m = s - kFirstMix;
        // Saved before the key is overwritten in the next step, as CueFollow needs the old mix to
        // tell whether the selection really moved.
        const int32_t before = Key(el, kKeySelectMix);
        SetKey(el, kKeySelectMix, m, mask);
        if (flip) {
            SetKey(el, kKeySelectFaderFlipSel, 0, mask);
            CueFollow(el, kSetupCueMix, before, m, mask);
            SetKey(el, kKeySelectEncMix, m, mask);
        }
    } else if (s < kFirstStereo) {
        const int32_t x = s - kFirstMatrix;
        const int32_t before = Key(el, kKeySelectMatrix);
        SetKey(el, kKeySelectMatrix, x, mask);
        if (flip) {
            SetKey(el, kKeySelectFaderFlipSel, 1, mask);
            CueFollow(el, kSetupCueMatrix, before, x, mask);
            SetKey(el, kKeySelectEncMatrix, x, mask);
        }
    } else {
        SelectStereoKeys(el, s, mask);
    }
}

// Assigns the bank and then, if the preference for inputs or outputs allows it, selects again the
// channel last used there. It sets the keys directly and does not go through SelectChannel, since
// the bank is already assigned and its remembered channel is unchanged.
void NavigationKey(CElement** el, uint32_t bank, uint32_t mask)
{
    ::AssignFaderBank(el, bank, mask);
    // Bank 11 can be assigned to the faders but has no remembered channel to return to.
    if (bank >= kLastBank)
        return;
    const int32_t s = Raw(el, kBackupNavigationSel, bank, kNavigationSel);
    if (bank <= kLastInputBank) {
        if (!Pref(el, kPrefNavigateInput))
            return;
        SetKey(el, kKeySelectSelCh, s, mask);
        SelectInputKeys(el, s, mask);
    } else {
        if (!Pref(el, kPrefNavigateOutput))
            return;
        SetKey(el, kKeySelectSelCh, s, mask);
        SelectOutputKeys(el, s, mask);
    }
}

// Every channel of a cue element that is on is announced and switched off.
void SwitchCuesOff(CElement** el, uint32_t cue, uint32_t mask)
{
    for (uint32_t c = 0; c < Inst(el, cue); ++c) {
        const int32_t old = Raw(el, cue, c, kCueOn);
        if (old == 0)
            continue;
        // The notice goes out before the cue is switched off and carries the old value, so a
        // listener learns what the cue was set to.
        if (M(el)->NotificationsEnabled()) {
            MemAPINotifyRec n {kEventCueSwitchedOff, M(el), 0, cue, kCueOn, c, uint32_t(old), 0, 0};
            M(el)->Notify(&n, kMaskAll);
        }
        Cascade(el, cue, c, kCueOn, 0, mask);
    }
}

void ClearRemoteLearn(CElement** el, uint32_t channel, uint32_t mask)
{
    for (uint32_t p : kRemoteLearnSwitches)
        Put(el, kSetupRemote, channel, p, 0, mask);
}
void ClearAllRemoteLearn(CElement** el, uint32_t mask)
{
    for (uint32_t c = 0; c < Inst(el, kSetupRemote); ++c)
        ClearRemoteLearn(el, c, mask);
}

bool IsEffectPage(uint32_t page)
{
    // The effect pages are treated as one group: ProcLCDPage keeps the effect cues while the user
    // moves between them and drops them only on leaving the group.
    for (uint32_t p : kEffectPages)
        if (p == page)
            return true;
    return false;
}

// The copy of the current user level (admin, or guest with a guest key); 0 for none.
uint32_t LevelCopy(CElement** el, uint32_t admin, uint32_t guest)
{
    // Uses the stored user level. A guest without a guest key, or any other level, gets 0, and
    // callers then leave the copies untouched. ProcUserLevel applies the same rule to the incoming
    // level, so the two have to be changed together.
    const int32_t level = Raw(el, kUK_UserLevel, 0, kUserLevel);
    if (level == int32_t(kUserLevelAdmin))
        return admin;
    if (level == int32_t(kUserLevelGuest) && Raw(el, kUK_UserSetup_Load, 0, kGuestKey) != 0)
        return guest;
    return 0;
}

// Marks every other parameter of the record's channel, so that a text in several parts travels whole.
void MarkOtherParts(CElement** el, const ChangeRec* r, uint32_t mask)
{
    CElement* x = E(el, El(r));
    if (x == nullptr)
        return;
    // The record's own parameter is left out; only its sibling parts are marked, and their values
    // stay as they are.
    for (uint32_t p = 0; p < x->ParamCount(); ++p)
        if (p != Par(r))
            x->SetChanged(Ch(r), p, mask);
}

// A user-defined key's new function starts with its parameters at their minimum.
void ResetUserDefineParams(CElement** el, uint32_t e, uint32_t c, uint32_t mask)
{
    // The minimums are looked up at the time of the call, so callers store the new function first.
    // Otherwise any limits that depend on the function would still be those of the old one.
    Put(el, e, c, kUdefParam1, Min(el, e, c, kUdefParam1), mask);
    Put(el, e, c, kUdefParam2, Min(el, e, c, kUdefParam2), mask);
}

// Stores the mix layer and then explicitly runs the procedure for that parameter with the same
// value, so that what depends on the layer follows a shortcut too.
void KeyLayerShortCut(CElement** el, int32_t layer, uint32_t mask)
{
    SetKey(el, kKeySelectMixLayer, layer, mask);
    RunProc(el, kBackupKeySelect, 0, kKeySelectMixLayer, layer, mask);
}

} // namespace

// Keeps the other selection keys, the fader bank, the cue and the panel strips consistent after
// one key changes. Parameters without a case need no follow-up.
int ProcKeySelect(CElement** el, ChangeRec* r, uint32_t mask)
{
    const int32_t v = r->value;
    switch (Par(r)) {
    // The encoder keys select a channel only in fader-flip mode, and only the one that
    // kKeySelectFaderFlipSel points to: 0 for mixes, anything else for matrices. Otherwise the
    // encoder's choice has no effect on the selected channel.
    case kKeySelectEncMix:
        if (Key(el, kKeySelectFaderFlip) != 0 && Key(el, kKeySelectFaderFlipSel) == 0)
            SelectMix(el, v, true, mask);
        break;
    case kKeySelectEncMatrix:
        if (Key(el, kKeySelectFaderFlip) != 0 && Key(el, kKeySelectFaderFlipSel) != 0)
            SelectMatrix(el, v, true, mask);
        break;
    case kKeySelectFaderFlip:
        if (v == 0)
            break;
        // Switching flip on adopts the mix or matrix that the encoders already show. The cue is
        // left alone here, unlike when the flip target changes below.
        if (Key(el, kKeySelectFaderFlipSel) != 0)
            SelectMatrix(el, Key(el, kKeySelectEncMatrix), false, mask);
        else
            SelectMix(el, Key(el, kKeySelectEncMix), false, mask);
        break;
    case kKeySelectFaderFlipSel:
        if (Key(el, kKeySelectFaderFlip) == 0)
            break;
        if (v == 0)
            SelectMix(el, Key(el, kKeySelectEncMix), true, mask);
        else
            SelectMatrix(el, Key(el, kKeySelectEncMatrix), true, mask);
        break;
    case kKeySelectLeftMeterLayer:
    case kKeySelectRightMeterLayer: {
        // With byte 1 or 2 ProcPreferenceByte derives the two meter layers from the input and
        // stereo layers, so they may differ. With any other value they are tied together, and a
        // change on one side is copied to the other.
        const int32_t byte = Raw(el, kSetupPreferenceByte, 0, kPreference);
        if (byte != 1 && byte != 2)
            SetKey(el, Par(r) == kKeySelectLeftMeterLayer ? kKeySelectRightMeterLayer : kKeySelectLeftMeterLayer, v,
                   mask);
        break;
    }
    case kKeySelectPeakHold:
        Put(el, kSetupMeterSetup, 0, kMeterSetupPeakHold, v, mask);
        break;
    case kKeySelectSelCh:
        if (v >= kFirstMix) {
            SelectOutputKeys(el, v, mask);
        } else {
            SelectInputKeys(el, v, mask);
        }
        // Runs after the keys above are set. Channel 61 gives bank 61 / 8 = 7; stereo channels are
        // sent to bank 10 directly.
        SelectChannel(el, v, v < kFirstStereo ? uint32_t(v) / kStripsPerBank : kStereoBank, mask);
        break;
    case kKeySelectSelRmt1:
    case kKeySelectSelRmt2:
    case kKeySelectSelRmt3:
    case kKeySelectSelRmt4:
        // The offset from kKeySelectSelRmt1 is the remote's channel, so the four parameters must
        // stay consecutive: kKeySelectSelRmt3 clears channel 2.
        ClearRemoteLearn(el, Par(r) - kKeySelectSelRmt1, mask);
        break;
    case kKeySelectMuteDCAGroup:
        // A new group choice returns the assign number to 0 and switches off all the cue uses from
        // kUseCueDCA to kUseCueOutComp.
        Put(el, kBackupMuteDCAAssignNum, 0, kAssignNum, 0, mask);
        for (uint32_t p = kUseCueDCA; p <= kUseCueOutComp; ++p)
            Put(el, kBackupUseCue, 0, p, 0, mask);
        break;
    case kKeySelectPreview:
        SetKey(el, kKeySelectPreview, v, mask);
        break;
    case kKeySelectNavigationKey:
        NavigationKey(el, uint32_t(v), mask);
        break;
    case kKeySelectNavigationLock:
        // A value from 0 to 11 shows that bank on the strips. Any other value falls back to the
        // bank of the navigation key, and the modulo keeps that index inside the table.
        SetPanelStrip(
            el,
            kBankFirst[v >= 0 && v < int32_t(kBankCount) ? uint32_t(v)
                                                         : uint32_t(Key(el, kKeySelectNavigationKey)) % kBankCount],
            mask);
        break;
    default:
        break;
    }
    return 1;
}

// Tidies up what belongs to the page being left, such as cues, calibration or learn modes, so that
// nothing stays on once its page is gone.
int ProcLCDPage(CElement** el, ChangeRec* r, uint32_t mask)
{
    if (Par(r) != kLCDCurrentPage)
        return 1;
    // The stored value is taken as the page being left and the record's value as the page being
    // entered, so this has to run before the new page is stored.
    const uint32_t left = uint32_t(Stored(el, r)), page = uint32_t(r->value);
    if (IsEffectPage(left)) {
        if (!IsEffectPage(page))
            SwitchCuesOff(el, kSetupCueEffect, mask);
    } else if (left == kPageGEQ) {
        // Unless auto restore is on, leaving the GEQ page returns the encoder mode to 0. The mode
        // is marked as changed either way, and again on entering the page, so it is sent even when
        // its value is the same.
        if (Key(el, kKeySelectGEQAutoRestore) == 0)
            SetKey(el, kKeySelectEncMode, 0, mask);
        if (CElement* k = E(el, kBackupKeySelect))
            k->SetChanged(0, kKeySelectEncMode, mask);
    } else {
        switch (left) {
        case 0x49475243:
            Put(el, kBackupUseCue, 0, kUseCueInComp, 0, mask);
            break; // IGRC
        case 0x49475245:
            Put(el, kBackupUseCue, 0, kUseCueInEQ, 0, mask);
            break; // IGRE
        case 0x49475450:
            SwitchCuesOff(el, kSetupCueKeyIn, mask);
            break; // IGTP
        case 0x4D444750:
            Put(el, kSetupGPICalibration, 0, kGPICalibOn, 0, mask);
            break; // MDGP
        case 0x4D444D45:
            SwitchCuesOff(el, kSetupCueExternal, mask);
            break; // MDME
        case 0x4D44524D:
            ClearAllRemoteLearn(el, mask);
            break; // MDRM
        case 0x4F475243:
            Put(el, kBackupUseCue, 0, kUseCueOutComp, 0, mask);
            break; // OGRC
        case 0x4F475245:
            Put(el, kBackupUseCue, 0, kUseCueOutEQ, 0, mask);
            break; // OGRE
        default:
            break;
        }
    }
    if (page == kPageGEQ)
        if (CElement* k = E(el, kBackupKeySelect))
            k->SetChanged(0, kKeySelectEncMode, mask);
    return 1;
}

int ProcIndicator(CElement** el, ChangeRec* r, uint32_t mask)
{
    // While a library entry is previewed, the library indicators show at once.
    if (Key(el, kKeySelectPreview) == 0 || Ch(r) < 2 || Ch(r) > 9)
        return 1;
    // Has to be created before the write below and stays in force until the function returns, so
    // the write happens inside the scope.
    LibraryBufferScope buffer(el);
    Put(el, El(r), Ch(r), Par(r), r->value, mask);
    return 1;
}

int ProcLibraryStatus(CElement** el, ChangeRec* r, uint32_t mask)
{
    if (Key(el, kKeySelectPreview) == 0)
        return 1;
    LibraryBufferScope buffer(el);
    const uint32_t c = Ch(r);
    switch (Par(r)) {
    case kLibUndoStatus:
        // Undo bits are gathered, not replaced: with 1 stored, an incoming 2 becomes 3. The record
        // itself is changed too, so code that uses it afterwards sees the combined value and a 0
        // clears nothing during a preview.
        r->value |= Stored(el, r);
        Put(el, kBackupLibrary, c, kLibUndoStatus, r->value, mask);
        break;
    case kLibStoreUndoNum:
    case kLibClearUndoNum:
    case kLibEditCopyStatus:
    case kLibEditUndoStatus:
    case kLibEditUndoNum:
        Put(el, kBackupLibrary, c, Par(r), r->value, mask);
        break;
    default:
        break;
    }
    return 1;
}

// Nothing else depends on these parameters; it returns 1 like the other procedures.
int ProcPanel(CElement**, ChangeRec*, uint32_t) { return 1; }

int ProcInputSelBits(CElement** el, ChangeRec* r, uint32_t mask)
{
    // Stereo inputs are selected in pairs, so the bits are copied to the partner. Flipping the
    // lowest bit finds it from either side: 50 gives 51 and 51 gives 50. Plain inputs have no
    // partner and are left alone.
    if (Ch(r) >= uint32_t(kFirstStereoIn) && Ch(r) < kInputChannels)
        Put(el, El(r), Ch(r) ^ 1, Par(r), r->value, mask);
    return 1;
}

int ProcStereoSelBits(CElement** el, ChangeRec* r, uint32_t mask)
{
    // Channels 0 and 1 mirror each other; a higher channel has no partner.
    if (Ch(r) <= 1)
        Put(el, El(r), Ch(r) ^ 1, Par(r), r->value, mask);
    return 1;
}

int ProcToMatrixShortCut(CElement** el, ChangeRec* r, uint32_t mask)
{
    if (Par(r) != kToMatrixShortCut)
        return 1;
    // -1 means that there is nothing to do. Pressing moves from layer 0 to 1, and releasing goes
    // back only if the flag shows that this shortcut made the move, so a layer the user had
    // already chosen survives.
    int32_t layer = -1;
    if (r->value == 1 && Key(el, kKeySelectMixLayer) == 0)
        layer = 1;
    if (r->value == 0 && Raw(el, kBackupToMatrix, 0, kToMatrixLayerChanged) == 1)
        layer = 0;
    if (layer < 0)
        return 1;
    KeyLayerShortCut(el, layer, mask);
    // The layer doubles as the flag: 1 after the shortcut has changed the layer, 0 once it is
    // restored.
    Put(el, kBackupToMatrix, 0, kToMatrixLayerChanged, layer, mask);
    return 1;
}

int ProcToMixShortCut(CElement** el, ChangeRec* r, uint32_t mask)
{
    if (Par(r) != kToMixShortCut)
        return 1;
    // Mirrors ProcToMatrixShortCut in the other direction, from layer 1 to 0 and back. The flag is
    // therefore the opposite of the layer and is written as its own value.
    if (r->value == 1 && Key(el, kKeySelectMixLayer) == 1) {
        KeyLayerShortCut(el, 0, mask);
        Put(el, kBackupToMix, 0, kToMixLayerChanged, 1, mask);
    } else if (r->value == 0 && Raw(el, kBackupToMix, 0, kToMixLayerChanged) == 1) {
        KeyLayerShortCut(el, 1, mask);
        Put(el, kBackupToMix, 0, kToMixLayerChanged, 0, mask);
    }
    return 1;
}

int ProcUserDefineCopy(CElement** el, ChangeRec* r, uint32_t mask)
{
    // While notification is muted the parameters are not reset, so values written along with the
    // function are kept.
    if (Par(r) != kUdefFunc || el[0]->IsNotifyMuted())
        return 1;
    Put(el, El(r), Ch(r), kUdefFunc, r->value, mask);
    ResetUserDefineParams(el, El(r), Ch(r), mask);
    return 1;
}

int ProcUserDefine(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t copy = LevelCopy(el, kBackupUserDefineAdmin, kBackupUserDefineGuest);
    // The change goes into the current level's copy even while notification is muted; only the
    // reset below is skipped then. As the copy receives the new function here, its own minimums
    // are looked up with that function in place.
    if (copy != 0)
        Put(el, copy, Ch(r), Par(r), r->value, mask);
    if (Par(r) == kUdefFunc && !el[0]->IsNotifyMuted()) {
        Put(el, El(r), Ch(r), kUdefFunc, r->value, mask);
        ResetUserDefineParams(el, El(r), Ch(r), mask);
        if (copy != 0)
            ResetUserDefineParams(el, copy, Ch(r), mask);
    }
    return 1;
}

int ProcMultiPartText(CElement** el, ChangeRec* r, uint32_t mask)
{
    MarkOtherParts(el, r, mask);
    return 1;
}

int ProcLibraryTitle(CElement** el, ChangeRec* r, uint32_t mask)
{
    // Flags the title as edited for this library channel, whichever part of the text changed.
    Put(el, kBackupLibrary, Ch(r), kLibEditTitleFlag, 1, mask);
    MarkOtherParts(el, r, mask);
    return 1;
}

int ProcCurrentFs(CElement** el, ChangeRec* r, uint32_t mask)
{
    if (Par(r) != kCurrentFs)
        return 1;
    // The new value is stored before the slots are read, so that clamping works with the rate now
    // in force. Both form parameters of every slot are then rewritten with their clamped values.
    Put(el, El(r), Ch(r), kCurrentFs, r->value, mask);
    CElement* slots = E(el, kSetupSlotParam);
    for (uint32_t s = 0; slots != nullptr && s < slots->Instances(); ++s)
        for (uint32_t p : {kSlotHighFsFormIn, kSlotHighFsFormOut})
            Put(el, kSetupSlotParam, s, p, slots->GetClampedValue(s, p, true), mask);
    return 1;
}

int ProcPreferenceByte(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t c = Ch(r);
    // Only byte 0 controls the meter layers. With input layer 0 and stereo layer 1, value 1 gives
    // left 0 and right 1, value 2 gives the opposite layers, left 1 and right 0, and any other
    // value makes the right side equal to the left.
    if (c == 0) {
        const int32_t in = Key(el, kKeySelectInLayer), st = Key(el, kKeySelectStLayer);
        if (r->value == 1) {
            SetKey(el, kKeySelectLeftMeterLayer, in, mask);
            SetKey(el, kKeySelectRightMeterLayer, st, mask);
        } else if (r->value == 2) {
            SetKey(el, kKeySelectLeftMeterLayer, in == 0 ? 1 : 0, mask);
            SetKey(el, kKeySelectRightMeterLayer, st == 0 ? 1 : 0, mask);
        } else {
            SetKey(el, kKeySelectRightMeterLayer, Key(el, kKeySelectLeftMeterLayer), mask);
        }
    }
    if (uint32_t copy = LevelCopy(el, kBackupPreferenceByteAdmin, kBackupPreferenceByteGuest))
        Put(el, copy, c, kPreference, r->value, mask);
    return 1;
}

int ProcPreference(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t c = Ch(r);
    // Takes over the current mix layer at the moment the preference is switched on; switching it
    // off leaves the meter layer where it is.
    if (c == kPrefMeterFollowsMix && r->value == 1)
        SetKey(el, kKeySelectMeterLayer, Key(el, kKeySelectMixLayer), mask);
    if (c == kPrefFastFall)
        Put(el, kSetupMeterSetup, 0, kMeterSetupFastFall, r->value, mask);
    if (uint32_t copy = LevelCopy(el, kBackupPreferenceAdmin, kBackupPreferenceGuest))
        Put(el, copy, c, kPreference, r->value, mask);
    return 1;
}

int ProcMeterSetup(CElement** el, ChangeRec* r, uint32_t mask)
{
    if (Par(r) == kMeterSetupPeakHold)
        SetKey(el, kKeySelectPeakHold, r->value, mask);
    // The fast-fall setting is held both here and as a preference, and ProcPreference writes it
    // the other way. Both use Put for this; a write that started the other procedure in turn would
    // send the two back and forth.
    if (Par(r) == kMeterSetupFastFall)
        Put(el, kSetupPreference, kPrefFastFall, kPreference, r->value, mask);
    return 1;
}

int ProcRemoteFunc(CElement** el, ChangeRec*, uint32_t mask)
{
    // The record is not looked at: any change that gets here resets instance 0.
    ResetInstance(el, kSetupLocTime422, 0, mask, true);
    return 1;
}

int ProcRemoteLearn(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t p = Par(r);
    // Switching one learn mode on first clears all of them on all remotes, so that at most one is
    // active. That includes the switch in this record, whose 1 must therefore be stored after this
    // procedure. The range test needs the learn parameters to be consecutive.
    if (p >= kSetupRemoteOnLearn && p <= kSetupRemoteEncLearn && r->value == 1)
        ClearAllRemoteLearn(el, mask);
    return 1;
}

int ProcUseCue(CElement** el, ChangeRec* r, uint32_t mask)
{
    const uint32_t p = Par(r);
    // The key group shows which cue use is on: 2 for DCA, 1 for mute and 0 for any other use or
    // when one is switched off.
    int32_t group = 0;
    if (p == kUseCueDCA && r->value != 0)
        group = 2;
    if (p == kUseCueMute)
        group = r->value != 0 ? 1 : 0;
    SetKey(el, kKeySelectMuteDCAGroup, group, mask);
    // Cue uses exclude one another, so switching one on clears the others in the range. Switching
    // one off leaves the rest alone.
    if (r->value != 0)
        for (uint32_t q = kUseCueDCA; q <= kUseCueOutComp; ++q)
            if (q != p)
                Put(el, kBackupUseCue, 0, q, 0, mask);
    return 1;
}

// Loads the preferences, preference bytes and user-defined keys of the new level from its copies.
// These are the same copies that ProcPreference, ProcPreferenceByte and ProcUserDefine keep up to
// date, so each level gets back its own settings.
int ProcUserLevel(CElement** el, ChangeRec* r, uint32_t mask)
{
    if (Par(r) != kUserLevel)
        return 1;
    const int32_t level = r->value;
    // Judged by the level in the record, not through LevelCopy, which reads the stored level and
    // could still see the old one. For a guest without a key, or any other level, the present
    // settings stay as they are.
    const bool guest = level == int32_t(kUserLevelGuest) && Raw(el, kUK_UserSetup_Load, 0, kGuestKey) != 0;
    if (level != int32_t(kUserLevelAdmin) && !guest)
        return 1;
    const uint32_t copies[][2] = {
        {kSetupPreference, guest ? kBackupPreferenceGuest : kBackupPreferenceAdmin},
        {kSetupPreferenceByte, guest ? kBackupPreferenceByteGuest : kBackupPreferenceByteAdmin},
        {kSetupUserDefine, guest ? kBackupUserDefineGuest : kBackupUserDefineAdmin}};
    for (const auto& c : copies) {
        CElement* from = E(el, c[1]);
        if (from == nullptr)
            continue;
        // Stops at the smaller of the two instance counts, so a copy with more instances than the
        // live element is not written past its end.
        for (uint32_t i = 0; i < from->Instances() && i < Inst(el, c[0]); ++i)
            for (uint32_t p = 0; p < from->ParamCount(); ++p)
                Put(el, c[0], i, p, from->GetRawValue(i, p), mask);
    }
    return 1;
}

} // namespace RelatedProcs
