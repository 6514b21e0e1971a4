#pragma once
// The console elements and parameters of the racks and effect units that
// the rack, effect and GEQ windows read and write directly (the numbers of
// the console memory map). Rack index 0-7; racks 4-7 hold effect units 0-3.

namespace NSRackElements {

enum Element : short {
    kRackMount = 125, // parameter 0: mount type, channel = rack
    kGEQ = 126, // channel = rack
    kEffect = 127, // channel = effect unit
    kSetupTallow = 182, // parameter 0: port of a remote head-amp unit
    kSetupTallowType = 183, // parameter 0: device type of a unit (0 none)
    kBackupKeySelect = 305, // channel 0
    kBackupKeySelectGEQ = 306, // parameter 0: GEQ fader assignment, channels 2r and 2r + 1
    kBackupPhantomMaster = 419, // parameter 0: phantom master of a unit
    kMeterEffect = 497,
};

enum GEQParameter : short {
    kGEQLink = 1, // 0, or the user number of the pair's source unit
    kGEQLRLink = 2, // 0, 1 side A to B, 2 side B to A
    kGEQOnL = 3,
    kGEQOnR = 4,
    kGEQFlatL = 5,
    kGEQFlatR = 6,
    kAvailableBandsL = 7,
    kAvailableBandsR = 8,
    kGEQGainL1 = 9, // ..39
    kGEQGainR1 = 40, // ..70
};

enum EffectParameter : short {
    kEffectBypass = 6,
    kEffectUtility = 7, // 0 while the unit's effect does not run in the racks' configuration
    kEffectType = 10, // the effect type code; kEffectType + n is effect parameter n
};

inline constexpr short kKeySelectGEQFaderAssign = 0;

enum KeySelectParameter : short {
    kKeySelectEff = 38, // the key-selected effect unit 0-3
    kKeySelectGEQ = 39, // 0 none, v >= 1 rack (v - 1) / 2
};

inline constexpr int kRacks = 8;
inline constexpr int kEffectUnits = 4;
inline constexpr int kFirstEffectRack = 4;

} // namespace NSRackElements
