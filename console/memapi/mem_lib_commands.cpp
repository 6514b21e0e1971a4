#include "console/memapi/mem_lib_commands.h"

#include <QMap>
#include <QMutexLocker>

#include "console/memapi/mem_sysex_cmd.h"
#include "platform/appserver/app_server.h"

namespace {

struct TCommandMap {
    QMap<QByteArray, int> ids;
    int uses = 0;
};
TCommandMap* g_map = nullptr;

const struct {
    const char* id;
    int number;
} kCommands[] = {{"LibStr__", 1},  {"LibRcl__", 2},  {"LibUnStr", 3},  {"LibUnRcl", 4},  {"LibStrUd", 5},
                 {"LibRclUd", 6},  {"LibCpy__", 7},  {"LibPst__", 8},  {"LibClr__", 9},  {"LibCut__", 10},
                 {"LibIns__", 11}, {"LibMov__", 12}, {"LibEdtUd", 13}, {"LibAtrbt", 14}, {"WindCtrl", 17},
                 {"ColUnStr", 24}, {"ChCPMvCl", 25}};

} // namespace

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
    if (g_map && --g_map->uses <= 0) {
        delete g_map;
        g_map = nullptr;
    }
}

int LibCommandNumber(const char* id8)
{
    QMutexLocker lock(CAppServer_qarn3::s_lock);
    if (!g_map || !id8)
        return 0;
    return g_map->ids.value(QByteArray(id8, 8), 0);
}

long DispatchLibCommand(ILibCommandTarget* target, const uint8_t* s, int length)
{
    if (target && s && length >= 9 && s[0] == kSubIdCommand) {
        int number = LibCommandNumber(reinterpret_cast<const char*>(s + 1));
        if (number)
            ExecuteLibCommand(target, s + 9, length - 9, number);
    }
    return kResultFail;
}

void ExecuteLibCommand(ILibCommandTarget* t, const uint8_t* data, int length, int command)
{
    if (command == 17) {
        if (t->WindowControlsOn())
            t->WindowControl(data, length);
        return;
    }
    if (command == 25) {
        t->ChannelCommand(data, length);
        t->Alert(25);
        return;
    }
    // Data-type id and N1; the further numbers are read only when present.
    if (length < 10)
        return;
    const TDataBlockRec* row = FindBlockById(reinterpret_cast<const char*>(data));
    if (!row)
        return;
    auto number = [&](int i) { return 8 + 2 * i + 2 <= length ? Get14(data + 8 + 2 * i) : -1; };
    const int L = row->blockNumber;
    const int E = number(0);
    const int N2 = number(1), N3 = number(2), N4 = number(3);
    const unsigned mask = kLibCommandMask;
    if (!t->HasLibrary(L) && L != kSpecialLibraryNumber && command != 3 && command != 4 && command != 24)
        return;
    int kind = 0, index = 0;
    switch (command) {
    case 1: // "LibStr__"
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
    case 2: // "LibRcl__"
        if (N2 < 0)
            return;
        LibChannelForItem(L, N2, &kind, &index);
        t->RecallEntry(L, kind, index, E, mask);
        t->LibAttrChanged(L, E, N2);
        t->Alert(command);
        return;
    case 3: // "LibUnStr"
        t->MarkForReception(L, E);
        return;
    case 4: { // "LibUnRcl"
        int x;
        if (L == 0 || L == 1 || L == 2 || L == 10)
            x = 512;
        else if (N2 < 0)
            return;
        else
            x = N2 < 1024 ? N2 + 512 : N2 + 256;
        t->MarkForReception(L, x);
        return;
    }
    case 5:
        if (L == 0) {
            t->ExecStoreUndo(mask);
            t->LibAttrChanged(0, E, N2 < 0 ? 0 : N2);
        }
        return;
    case 6:
        if (L == 0) {
            t->ExecRecallUndo(mask);
            t->Alert(command);
        }
        return;
    case 7:
        if (L == 0) {
            t->CopyEntries(E, mask);
            t->LibAttrChanged(0, E, 0);
        }
        return;
    case 8:
        if (L == 0 && N3 >= 0) {
            t->PasteEntries(N3, mask);
            t->LibAttrChanged(0, N3, 0);
        }
        return;
    case 9:
        if (L != 0)
            t->ClearEntry(L, E, mask);
        else
            t->ClearEntries(0, E, 1, mask);
        t->LibAttrChanged(L, E, 0);
        return;
    case 10:
        if (L == 0) {
            t->CutEntries(E, mask);
            t->LibAttrChanged(0, E, 0);
        }
        return;
    case 11:
        if (L == 0 && N3 >= 0) {
            t->InsertEntries(N3, mask);
            t->LibAttrChanged(0, N3, 0);
        }
        return;
    case 12: // "LibMov__": nothing
        return;
    case 13:
        if (L == 0) {
            t->UndoEdit(mask);
            t->LibAttrChanged(0, E, 0);
        }
        return;
    case 14: { // "LibAtrbt": entry, element, parameter, instance, 32-bit value
        if (length < 8 + 8 + 5 || N4 < 0)
            return;
        int32_t value = int32_t(Get32From5(data + 16));
        t->SetEntryAttributes(L, E, N2, N3, N4, value, mask);
        t->LibAttrChanged(L, E, 0);
        t->Alert(command);
        return;
    }
    case 24: // "ColUnStr"
        t->MarkForReception(L, E + 512);
        return;
    default:
        return;
    }
}
