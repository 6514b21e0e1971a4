#pragma once
// The console elements that the patch confirmations and patch popups read,
// by their element keys (the numbers of the console memory map).

namespace NSPatchCommon {

enum PatchElement : short {
    kRackMount = 125,
    kPatchInInput = 138,
    kPatchInInsertInput = 139,
    kPatchInInsertMix = 140,
    kPatchInInsertMatrix = 141,
    kPatchInInsertStereo = 142,
    kPatchOutOmniOutSrc = 149,
    kPatchOutSlotOutSrc = 150,
    kPatchOutRackSrc = 151,
    kPatchOutD2trSrc = 152,
};

// Value-to-text tables of the patch texts.
enum PatchTextTable : int {
    kTableInputSources = 15, // input-side sources (input and insert-in patches)
    kTableOutputSources = 16, // output-side sources (rack and GEQ insert patches, port occupants)
    kTableChannelCaption = 23, // the caption of a channel index
    kTableInputDestinations = 151, // destinations numbered as in the input map
    kTableOutputPorts = 152, // output ports numbered as in the output map
};

// Preferences that ask for the confirmations.
enum PatchPreference : int {
    kPrefPatchConfirmation = 5, // "Patch Confirmation": every patch change asks (default off)
    kPrefStealConfirmation = 13, // "Steal Patch Confirmation": taking a used port asks (default on)
};

} // namespace NSPatchCommon
