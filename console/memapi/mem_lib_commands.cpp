/*
 * Turns console command messages into calls on an ILibCommandTarget. DispatchLibCommand checks the
 * sub-id and looks up the 8-character command id in a shared map; ExecuteLibCommand then decodes
 * the data and picks the target's method. The map exists only from the first AcquireCommandMap to
 * the matching last ReleaseCommandMap, and outside that span every id is unknown and nothing runs.
 * CAppServer_qarn3::s_lock guards the map and its use count; the lookup gives it up before the
 * target is called.
 */
#include "console/memapi/mem_lib_commands.h"

#include <QMap>
#include <QMutexLocker>

#include "console/memapi/mem_sysex_cmd.h"
#include "console/model/mem_library_storage.h"
#include "platform/appserver/app_server.h"

namespace {

struct TCommandMap {
    QMap<QByteArray, int> ids;
    int uses = 0;
};
TCommandMap* g_map = nullptr;

// Each id must be exactly eight characters, padded with underscores, because the map keys are
// built from eight bytes without looking for a terminator. A number must not be 0, which stands
// for an unknown id, and needs its own branch in ExecuteLibCommand to have an effect.
const struct {
    const char* id;
    LibCommand number;
} kCommands[] = {{"LibStr__", kCmdLibStr},   {"LibRcl__", kCmdLibRcl},   {"LibUnStr", kCmdLibUnStr},
                 {"LibUnRcl", kCmdLibUnRcl}, {"LibStrUd", kCmdLibStrUd}, {"LibRclUd", kCmdLibRclUd},
                 {"LibCpy__", kCmdLibCpy},   {"LibPst__", kCmdLibPst},   {"LibClr__", kCmdLibClr},
                 {"LibCut__", kCmdLibCut},   {"LibIns__", kCmdLibIns},   {"LibMov__", kCmdLibMov},
                 {"LibEdtUd", kCmdLibEdtUd}, {"LibAtrbt", kCmdLibAtrbt}, {"WindCtrl", kCmdWindCtrl},
                 {"ColUnStr", kCmdColUnStr}, {"ChCPMvCl", kCmdChCPMvCl}};

// A command message: the sub-id, the command id, then the command's data.
constexpr int kCommandIdLength = 8;
constexpr int kCommandDataOffset = 1 + kCommandIdLength;
// The command's data: the data-type id, then the 14-bit numbers N1 .. N4.
constexpr int kDataTypeIdLength = 8;
// "LibUnRcl" and "ColUnStr" mark an entry above the stored ones: "LibUnRcl"
// the entry of its item (items from 0x400 on less far up), or one entry for
// the libraries that keep a single current set.
constexpr int kMarkedEntryOffset = 512, kUpperItemEntryOffset = 256, kFirstUpperItem = 1024;

} // namespace

// The first call fills the map and later ones only raise the count, so each call needs its own
// ReleaseCommandMap.
void AcquireCommandMap()
{
    QMutexLocker lock(CAppServer_qarn3::s_lock);
    if (!g_map) {
        g_map = new TCommandMap;
        for (const auto& c : kCommands)
            g_map->ids.insert(QByteArray(c.id, 8), c.number);
    }
    ++g_map->uses;
}

void ReleaseCommandMap()
{
    QMutexLocker lock(CAppServer_qarn3::s_lock);
    // A release without a map does nothing. The last one also resets the pointer, so a later
    // acquire builds the map afresh.
    if (g_map && --g_map->uses <= 0) {
        delete g_map;
        g_map = nullptr;
    }
}

// id8 must have eight readable bytes and needs no terminator. Returns 0 for null, for an unknown
// id and while no map exists.
int LibCommandNumber(const char* id8)
{
    QMutexLocker lock(CAppServer_qarn3::s_lock);
    if (!g_map || !id8)
        return 0;
    return g_map->ids.value(QByteArray(id8, 8), 0);
}

long DispatchLibCommand(ILibCommandTarget* target, const uint8_t* s, int length)
{
    // The minimum of 9 bytes covers the sub-id and the whole command id, so the lookup stays
    // inside the message; the command's data may still be empty.
    if (target && s && length >= kCommandDataOffset && s[0] == kSubIdCommand) {
        int number = LibCommandNumber(reinterpret_cast<const char*>(s + 1));
        if (number)
            ExecuteLibCommand(target, s + kCommandDataOffset, length - kCommandDataOffset, number);
    }
    return kResultFail;
}

void ExecuteLibCommand(ILibCommandTarget* t, const uint8_t* data, int length, int command)
{
    // This command and the channel command carry no data-type id, so they must branch off before
    // the length and block checks below.
    if (command == kCmdWindCtrl) {
        if (t->WindowControlsOn())
            t->WindowControl(data, length);
        return;
    }
    if (command == kCmdChCPMvCl) {
        t->ChannelCommand(data, length);
        t->Alert(kCmdChCPMvCl);
        return;
    }
    // Data-type id and N1; the further numbers are read only when present.
    if (length < kDataTypeIdLength + 2)
        return;
    const TDataBlockRec* row = FindBlockById(reinterpret_cast<const char*>(data));
    if (!row)
        return;
    // Number i starts at byte 8 + 2 * i: N3 (i = 2) is at 12 and needs 14 bytes of data. A missing
    // number gives -1, which no 14-bit value can equal; N1 is present after the length check
    // above.
    auto number = [&](int i) {
        const int at = kDataTypeIdLength + 2 * i;
        return at + 2 <= length ? Get14(data + at) : -1;
    };
    const int L = row->blockNumber;
    const int E = number(0);
    const int N2 = number(1), N3 = number(2), N4 = number(3);
    const unsigned mask = kLibCommandMask;
    // The three commands excepted here only mark an entry for reception, so they go on even when
    // the target lacks the library.
    if (!t->HasLibrary(L) && L != kSpecialLibraryNumber && command != kCmdLibUnStr && command != kCmdLibUnRcl &&
        command != kCmdColUnStr)
        return;
    int kind = 0, index = 0;
    switch (command) {
    case kCmdLibStr:
        // This branch comes before the N2 check because marking needs only N1.
        if (L == kSpecialLibraryNumber) {
            t->MarkForReception(L, E);
            return;
        }
        if (N2 < 0)
            return;
        LibChannelForItem(L, N2, &kind, &index);
        t->StoreEntry(L, kind, index, E, mask);
        t->LibAttrChanged(L, E, N2);
        t->Alert(command);
        return;
    case kCmdLibRcl:
        if (N2 < 0)
            return;
        LibChannelForItem(L, N2, &kind, &index);
        t->RecallEntry(L, kind, index, E, mask);
        t->LibAttrChanged(L, E, N2);
        t->Alert(command);
        return;
    case kCmdLibUnStr:
        t->MarkForReception(L, E);
        return;
    case kCmdLibUnRcl: {
        int x;
        if (L == kLibraryScene || L == kLibraryInputPatch || L == kLibraryOutputPatch || L == kLibraryHeadAmp)
            x = kMarkedEntryOffset;
        else if (N2 < 0)
            return;
        else
            x = N2 < kFirstUpperItem ? N2 + kMarkedEntryOffset : N2 + kUpperItemEntryOffset;
        t->MarkForReception(L, x);
        return;
    }
    case kCmdLibStrUd:
        if (L == kLibraryScene) {
            t->ExecStoreUndo(mask);
            // A missing N2 is reported as 0 here, while a plain store without N2 is dropped.
            t->LibAttrChanged(kLibraryScene, E, N2 < 0 ? 0 : N2);
        }
        return;
    case kCmdLibRclUd:
        if (L == kLibraryScene) {
            t->ExecRecallUndo(mask);
            t->Alert(command);
        }
        return;
    case kCmdLibCpy:
        if (L == kLibraryScene) {
            t->CopyEntries(E, mask);
            t->LibAttrChanged(kLibraryScene, E, 0);
        }
        return;
    case kCmdLibPst:
        // The destination is N3, not N1, so data shorter than 14 bytes is ignored.
        if (L == kLibraryScene && N3 >= 0) {
            t->PasteEntries(N3, mask);
            t->LibAttrChanged(kLibraryScene, N3, 0);
        }
        return;
    case kCmdLibClr:
        if (L != kLibraryScene)
            t->ClearEntry(L, E, mask);
        else
            t->ClearEntries(kLibraryScene, E, 1, mask);
        t->LibAttrChanged(L, E, 0);
        return;
    case kCmdLibCut:
        if (L == kLibraryScene) {
            t->CutEntries(E, mask);
            t->LibAttrChanged(kLibraryScene, E, 0);
        }
        return;
    case kCmdLibIns:
        if (L == kLibraryScene && N3 >= 0) {
            t->InsertEntries(N3, mask);
            t->LibAttrChanged(kLibraryScene, N3, 0);
        }
        return;
    case kCmdLibMov: // nothing
        return;
    case kCmdLibEdtUd:
        if (L == kLibraryScene) {
            t->UndoEdit(mask);
            t->LibAttrChanged(kLibraryScene, E, 0);
        }
        return;
    case kCmdLibAtrbt: { // entry, element, parameter, instance, 32-bit value
        constexpr int kValueAt = kDataTypeIdLength + 2 * 4; // after N1 .. N4
        // The value starts at byte 16 and takes five bytes, so at least 21 are needed.
        if (length < kValueAt + 5 || N4 < 0)
            return;
        int32_t value = int32_t(Get32From5(data + kValueAt));
        t->SetEntryAttributes(L, E, N2, N3, N4, value, mask);
        t->LibAttrChanged(L, E, 0);
        t->Alert(command);
        return;
    }
    case kCmdColUnStr:
        // The offset is added to N1 here, not to N2 as for "LibUnRcl": entry 3 gives 515.
        t->MarkForReception(L, E + kMarkedEntryOffset);
        return;
    default:
        return;
    }
}
