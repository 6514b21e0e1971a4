#pragma once
// The library lists reach one library entry through its entry property
// object, which the model keeps per library, entry and side (console or
// library file) and which they read and write by property name ("lib_title",
// "lib_store", ...). The object's class lives in the console library, which
// the list base does not include; the add-on that links the console library
// installs the lookup once (setEntryLookup), and the rows call it for every
// operation. Without a lookup installed every row is a row without object.
//
// Also the console parameters the list rows and windows read, by element and
// parameter number of the console memory map.

#include <QObject>
#include <QVariant>

#include "platform/memapi/memapi_types.h"

class IMemAPI;

namespace NSLibraryList {

// The entry property object of (library, entry, side), filling counts; null
// when the library has none (libraries 1, 2 and 10) or the lookup fails.
using TEntryLookup = QObject* (*)(IMemAPI* model, int library, int entry, bool fileSide, TMemLibCounts_qarn3* counts);
void setEntryLookup(TEntryLookup lookup);
TEntryLookup entryLookup();

// The library numbers of the console.
enum Library : int {
    kSceneLibrary = 0,
    kInputPatchLibrary = 1,
    kOutputPatchLibrary = 2,
    kInputChannelLibrary = 3,
    kOutputChannelLibrary = 4,
    kInputEQLibrary = 5,
    kOutputEQLibrary = 6,
    kDynamicsLibrary = 7,
    kGEQLibrary = 8,
    kEffectLibrary = 9,
    kHeadAmpLibrary = 10,
};

// Console elements and parameters the lists and their windows read.
enum ConsoleElement : short {
    kElemRackMount = 125, // kRackMount; channel = rack 0-7
    kElemEffect = 127, // kEffect; channel = effect rack
    kElemGroupIDInput = 133, // kGroupID_Input; channel = input channel
    kElemSetupPreference = 162, // kSetupPreference
    kElemTCEventSetting = 254, // kSetupTCEventSetting
    kElemTCEvent = 256, // kSetupTCEvent; channel = event 0-999
    kElemBackupKeySelect = 305, // kBackupKeySelect
};
enum ConsoleParameter : short {
    kParamRackMountType = 0, // kRackMountType: 0 blank, 1 31-band GEQ, 2 Strata GEQ, 3 effect
    kParamEffectType = 10, // kEffectType
    kParamGroupID = 0, // kGroupID: 1-26 when linked
    kParamKeySelectSelCh = 18, // kKeySelectSelCh: the selected channel 0-82
    kParamKeySelectEff = 38, // kKeySelectEff: effect rack 0-3 (racks 5-8)
    kParamKeySelectGEQ = 39, // kKeySelectGEQ: 0 none, 2r+1 and 2r+2 for rack r
};

// Rack contents (kRackMountType).
enum RackType : int { kRackBlank = 0, kRack31BandGEQ = 1, kRackStrataGEQ = 2, kRackEffect = 3 };

// The selected channel: 0-55 inputs, 56-71 mixes, 72-79 matrices, 80-82 stereo and mono.
constexpr int kLastInputChannel = 55;
constexpr int kFirstMix = 56;
constexpr int kFirstMatrix = 72;
constexpr int kFirstStereo = 80;
constexpr int kLastStereo = 82;

// The console's selected channel (kKeySelectSelCh).
int selectedChannel(IMemAPI* model);

} // namespace NSLibraryList
