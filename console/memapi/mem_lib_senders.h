// The library command senders of the console link: each takes the memory
// interface first and returns 0 or an error code (0x80000008 for a bad
// argument, else the result of the send or of the wait for the console's
// answer). Senders that wait block the calling thread for up to 10 s and must
// be called without the model lock held.
#pragma once

#include <cstdint>

class IMemAPI;

struct TLibEntryRec {
    int library, entry, channelKind, index;
};
struct TLibEntryValueRec {
    int library, entry;
    uint32_t value;
    int element, parameter, instance;
};

// "LibStr__" (waits for "RLibStr_") or "LibRcl__".
long SendLibStoreRecall(IMemAPI* model, const char* commandId, const TLibEntryRec& rec);
// kind 1 "LibStrUd", 2 "LibRclUd".
long SendLibUndoCommand(IMemAPI* model, int library, int kind);
// index 0..6: "LibCpy__", "LibPst__", "LibClr__" (waits for "RLibClr_"), "LibCut__", "LibIns__", "LibMov__", "LibEdtUd".
long SendLibEditCommand(IMemAPI* model, int commandIndex, int entry, int n2, int n3, const char* dataTypeId);
// "LibAtrbt"; waits for "RLibAtrb" for element 325 parameter 0.
long SendLibAttributeMessage(IMemAPI* model, const TLibEntryValueRec& rec);
long SendChannelPairCommand(IMemAPI* model, int first, int second, const char* pairingId);
// "LibAtrbt" with the value the entry stores (read under the model lock).
long SendLibEntryValue(IMemAPI* model, int library, int entry, int element, int parameter, int instance);
long SendSceneFocusMaster(IMemAPI* model, int library, int entry);
long SendSceneRemoteTransport(IMemAPI* model, int library, int entry);
long SendSceneGPIOut(IMemAPI* model, int library, int entry, int instance);
long SendSceneDateTime(IMemAPI* model, int library, int entry);
long SendSceneMIDI(IMemAPI* model, int library, int entry, int count);
long SendSceneTitle(IMemAPI* model, int library, int entry);
long SendSceneHALink(IMemAPI* model, int library, int entry);
long SendSceneOutPatchLink(IMemAPI* model, int library, int entry);
long SendSceneInPatchLink(IMemAPI* model, int library, int entry);
long SendLibAttribute(IMemAPI* model, int library, int entry);
long SendLibTitle(IMemAPI* model, int library, int entry);
