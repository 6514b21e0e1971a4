// Incoming library commands: when the user stores, recalls or edits library
// entries at the console, the console sends the same command messages to the
// editor, which repeats them on its own libraries (without echoing them),
// marks entries for a later selective reception, or hands window-control and
// channel commands on.
#pragma once

#include <QString>

#include <cstdint>

constexpr unsigned kLibCommandMask = 2047u & ~16u; // every client but the console

// The number of each command id in the command map; an alert carries it.
enum LibCommand : int {
    kCmdLibStr = 1, // "LibStr__": store an entry
    kCmdLibRcl = 2, // "LibRcl__": recall an entry
    kCmdLibUnStr = 3, // "LibUnStr"
    kCmdLibUnRcl = 4, // "LibUnRcl"
    kCmdLibStrUd = 5, // "LibStrUd": store undo
    kCmdLibRclUd = 6, // "LibRclUd": recall undo
    kCmdLibCpy = 7, // "LibCpy__"
    kCmdLibPst = 8, // "LibPst__"
    kCmdLibClr = 9, // "LibClr__"
    kCmdLibCut = 10, // "LibCut__"
    kCmdLibIns = 11, // "LibIns__"
    kCmdLibMov = 12, // "LibMov__"
    kCmdLibEdtUd = 13, // "LibEdtUd": edit undo
    kCmdLibAtrbt = 14, // "LibAtrbt": an entry's attribute
    kCmdWindCtrl = 17, // "WindCtrl": window control
    kCmdColUnStr = 24, // "ColUnStr"
    kCmdChCPMvCl = 25, // "ChCPMvCl": channel copy, paste, move and clear
};

// What the commands act on: the model's libraries and the memory interface.
class ILibCommandTarget {
public:
    virtual ~ILibCommandTarget() = default;
    virtual bool HasLibrary(int library) = 0;
    virtual int StoreEntry(int library, int kind, int index, int entry, unsigned mask) = 0;
    virtual int RecallEntry(int library, int kind, int index, int entry, unsigned mask) = 0;
    virtual int ClearEntry(int library, int entry, unsigned mask) = 0;
    virtual int ClearEntries(int library, int first, int count, unsigned mask) = 0;
    virtual int ExecStoreUndo(unsigned mask) = 0;
    virtual int ExecRecallUndo(unsigned mask) = 0;
    virtual int CopyEntries(int entry, unsigned mask) = 0;
    virtual int PasteEntries(int entry, unsigned mask) = 0;
    virtual int CutEntries(int entry, unsigned mask) = 0;
    virtual int InsertEntries(int entry, unsigned mask) = 0;
    virtual int UndoEdit(unsigned mask) = 0;
    virtual int SetEntryAttributes(int library, int entry, int element, int parameter, int instance, int32_t value,
                                   unsigned mask) = 0;
    virtual void MarkForReception(int library, int entry) = 0;
    virtual void LibAttrChanged(int library, int entry, int channel) = 0;
    virtual void Alert(int command) = 0;
    virtual bool WindowControlsOn() = 0; // preference 10
    virtual void WindowControl(const uint8_t* data, int length) = 0;
    virtual void ChannelCommand(const uint8_t* data, int length) = 0;
};

// The shared command map (id to number), reference-counted under the
// application server's lock.
void AcquireCommandMap();
void ReleaseCommandMap();
// The number of a command id, 0 when unknown (or without a map).
int LibCommandNumber(const char* id8);

// A command message from its sub-id on (s[0] = 0x00, s[1..8] command id,
// s[9..] data). Unknown ids and short messages are ignored. Returns
// 0x80000008 in every case, as the dispatcher expects.
long DispatchLibCommand(ILibCommandTarget* target, const uint8_t* s, int length);
// The command's data: data-type id, then 14-bit numbers N1 (entry) .. N4 and,
// for "LibAtrbt", a 32-bit value.
void ExecuteLibCommand(ILibCommandTarget* target, const uint8_t* data, int length, int command);
