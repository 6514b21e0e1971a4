#include "tests/support/link_sim_bulk.h"

#include <QMutexLocker>

#include <cstring>
#include <vector>

#include "console/library/mem_lib_base.h"
#include "console/memapi/mem_sysex_cmd.h"
#include "console/model/mem_col_base.h"
#include "console/model/mem_mixer.h"
#include "tests/support/console_simulator.h"

namespace {

const uint8_t* U(const QByteArray& b) { return reinterpret_cast<const uint8_t*>(b.constData()); }

QByteArray Q(const TSysExBytes& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size())); }

// The row and the number of a bulk item; current data when current is set.
const TDataBlockRec* Locate(char letter, int item, int* modelItem, bool* current)
{
    const TDataBlockRec* t = DataBlockTable(kDataBlockTableKind);
    for (const TDataBlockRec* r = t; r->recordType != kTableEnd; ++r)
        if (r->letter == letter && item >= r->firstBulkItem && item < r->firstBulkItem + r->count) {
            *modelItem = r->firstModelItem + (item - r->firstBulkItem);
            *current = true;
            return r;
        }
    for (const TDataBlockRec* r = t; r->recordType != kTableEnd; ++r)
        if (r->letter == letter && r->blockNumber >= 0 && item < 0x200) {
            *modelItem = item;
            *current = false;
            return r;
        }
    return nullptr;
}

QByteArray ReadItem(CMixerMemory* model, const TDataBlockRec* row, int modelItem, bool current)
{
    CCollectionBase* col = row->blockNumber < 0 ? model->Collection(uint32_t(-row->blockNumber - 1))
                                                : model->Library(uint32_t(row->blockNumber));
    if (!col)
        return QByteArray();
    QByteArray data(int(col->DataSize()), 0);
    if (row->blockNumber < 0 || current) {
        int channel = row->blockNumber < 0 ? (modelItem & 0x1FF) : modelItem - 512;
        if (col->ReadData(0, uint32_t(channel), reinterpret_cast<uint8_t*>(data.data()), uint32_t(data.size())) != 0)
            return QByteArray();
        return data;
    }
    auto* lib = static_cast<CLibraryBase*>(col);
    uint32_t length = uint32_t(data.size());
    if (!lib->IsEntryValid(uint32_t(modelItem), true) ||
        lib->ReadEntryData(uint32_t(modelItem), reinterpret_cast<uint8_t*>(data.data()), &length, 1) != 0)
        return QByteArray();
    data.truncate(int(length));
    return data;
}

} // namespace

TLinkSimBulk::TLinkSimBulk(ConsoleSimulator& simulator)
{
    simulator.addHandler([this](ConsoleSimulator& sim, const ConsoleSimulator::Message& m) { return Handle(sim, m.bytes); });
}

bool TLinkSimBulk::Handle(ConsoleSimulator& sim, const QByteArray& bytes)
{
    if (bytes.size() < 7 || uint8_t(bytes[0]) != 0xF0 || uint8_t(bytes[1]) != 0x43 || uint8_t(bytes[3]) != 0x3E)
        return false;
    if (sim.silent())
        return true;
    const uint8_t cls = uint8_t(bytes[2]) & 0xF0;
    if (cls == kDeviceBulkRequest && bytes.size() == 9) {
        SendDump(sim, char(bytes[5]), Get14(U(bytes) + 6));
        return true;
    }
    if (cls == kDeviceBulk && uint8_t(bytes[4]) != 0x11) {
        ReceiveBlock(sim, bytes);
        return true;
    }
    if (uint8_t(bytes[4]) == 0x11 && uint8_t(bytes[5]) == 0x00 && bytes.size() >= 25) {
        const char* cmd = bytes.constData() + 6;
        const char* id = bytes.constData() + 14;
        int entry = Get14(U(bytes) + 22);
        TSysExBytes r;
        if (cls == kDeviceRequest && std::memcmp(cmd, "LibExist", 8) == 0) {
            // Nothing is stored at this console's libraries.
            BuildLibCommandHeader(r, sim.deviceNumber(), "LibExist", id, false);
            for (int i = 0; i < 7; ++i)
                r.push_back(0);
            r.push_back(0xF7);
            sim.send(Q(r));
            return true;
        }
        if (std::memcmp(cmd, "LibClr__", 8) == 0) {
            BuildLibCommandHeader(r, sim.deviceNumber(), "RLibClr_", id, false);
            Put14(r, entry);
            r.insert(r.end(), 4, 0);
            Put32As5(r, 0);
            r.push_back(0xF7);
            sim.send(Q(r));
            return true;
        }
    }
    return false;
}

void TLinkSimBulk::SendDump(ConsoleSimulator& sim, char letter, int item)
{
    int modelItem = 0;
    bool current = false;
    const TDataBlockRec* row = Locate(letter, item, &modelItem, &current);
    if (!row)
        return;
    QByteArray data = ReadItem(sim.model(), row, modelItem, current);
    int blocks = BulkBlockCount(size_t(data.size()));
    {
        QMutexLocker lock(&m_mutex);
        ++m_requests;
    }
    for (int b = 0; b < blocks; ++b) {
        int off = b * kBulkBlockBytes;
        TSysExBytes m;
        BuildBulkBlock(m, sim.deviceNumber(), letter, item, blocks - 1, b, U(data) + off,
                       size_t(std::min<int>(kBulkBlockBytes, int(data.size()) - off)));
        {
            QMutexLocker lock(&m_mutex);
            if (faults.loseBlocks > 0) {
                --faults.loseBlocks;
                continue;
            }
            if (faults.damageBlocks > 0) {
                --faults.damageBlocks;
                m[m.size() - 2] ^= 0x01;
            }
        }
        sim.send(Q(m));
    }
}

void TLinkSimBulk::ReceiveBlock(ConsoleSimulator& sim, const QByteArray& bytes)
{
    TBulkBlockView v;
    if (!ParseBulkBlock(U(bytes), size_t(bytes.size()), &v) || !v.checksumOk)
        return;
    int modelItem = 0;
    bool current = false;
    const TDataBlockRec* row = Locate(v.letter, v.item, &modelItem, &current);
    if (!row)
        return;
    QMutexLocker lock(&m_mutex);
    if (v.block == 0)
        m_incoming.clear();
    m_incoming.append(reinterpret_cast<const char*>(v.packed), int(v.packedLength));
    bool last = v.block == v.lastBlock;
    TSysExBytes ack;
    BuildLibCommandHeader(ack, sim.deviceNumber(), last ? "RBulkRcv" : "RBulkPkt", row->id, false);
    Put14(ack, v.item);
    if (last) {
        ++m_items;
        Put32As5(ack, 0);
    } else {
        ack.push_back(uint8_t(v.block));
        ack.push_back(uint8_t(v.lastBlock));
    }
    ack.push_back(0xF7);
    lock.unlock();
    sim.send(Q(ack));
}
