/*
 * Plays the console's side of the bulk and library protocol for a ConsoleSimulator. The handler
 * registered in the constructor sorts incoming messages into dump requests, dump blocks and
 * library commands. Dump requests and blocks find their row through Locate, commands through
 * FindBlockById; the data then comes from or goes to the simulator's TLinkStore if it has one,
 * else its mixer model. Replies are built as SysEx messages, with the configured faults applied to
 * dumps and their acknowledgements. One mutex covers the counters, faults and reassembly buffer;
 * messages are sent after it is released.
 */
#include "tests/support/link_sim_bulk.h"

#include <QMutexLocker>

#include <cstring>
#include <functional>
#include <vector>

#include "console/library/mem_lib_base.h"
#include "console/memapi/mem_link_model.h"
#include "console/memapi/mem_sysex_cmd.h"
#include "console/model/mem_col_base.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "tests/support/console_simulator.h"
#include "tests/support/link_store.h"

namespace {

// Passed as the mask of the model writes below, so the model sees them as coming from the console
// and not from the editor.
constexpr uint32_t kConsoleMask = 2031; // a change made at the console

// The pointer refers to the array's own buffer and is valid only while that array lives unchanged.
const uint8_t* U(const QByteArray& b) { return reinterpret_cast<const uint8_t*>(b.constData()); }

// Copies the bytes, so the result stays valid after the vector is gone.
QByteArray Q(const TSysExBytes& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size())); }

} // namespace

// A bulk item as the console keeps it: its row, the block number, the model
// item (current data) or entry number, and which of the two it is.
struct TLinkSimBulk::Item {
    // Null when no row matches; callers must test this before they use the other fields.
    const TDataBlockRec* row = nullptr;
    // Negative for a collection of the model, whose index is -number - 1 (-1 is collection 0, -3
    // is collection 2); otherwise the library number.
    int number = 0;
    // For current data, the row's firstModelItem plus the offset into its bulk range; for a stored
    // entry, the entry number itself.
    int key = 0;
    bool current = false;

    // Maps a bulk letter and item number to a place in memory. The ranges of current data are
    // tried first, so a number that falls in one is never taken for an entry. With firstBulkItem
    // 512, count 96 and firstModelItem 512, item 515 gives key 515 as current data.
    static Item Locate(char letter, int item)
    {
        const TDataBlockRec* t = DataBlockTable(kDataBlockTableKind);
        for (const TDataBlockRec* r = t; r->recordType != kTableEnd; ++r)
            if (r->letter == letter && item >= r->firstBulkItem && item < r->firstBulkItem + r->count)
                return {r, r->blockNumber, r->firstModelItem + (item - r->firstBulkItem), true};
        // Second pass: what no current range claimed is an entry number, provided it is below 512
        // and the letter has a row with a library (blockNumber not negative).
        for (const TDataBlockRec* r = t; r->recordType != kTableEnd; ++r)
            if (r->letter == letter && r->blockNumber >= 0 && item < 0x200)
                return {r, r->blockNumber, item, false};
        return {};
    }
};

TLinkSimBulk::TLinkSimBulk(ConsoleSimulator& simulator) : m_sim(simulator)
{
    // The handler captures this, so the object must stay alive for as long as the simulator can
    // still pass messages to it.
    simulator.addHandler([this](ConsoleSimulator&, const ConsoleSimulator::Message& m) { return Handle(m.bytes); });
}

int TLinkSimBulk::dumpsRequested() const
{
    QMutexLocker lock(&m_mutex);
    return m_dumps;
}

// Counts dump requests by letter, including those whose item could not be located; find keeps a
// query for an unseen letter from adding it to the map.
int TLinkSimBulk::requestsReceived(char letter) const
{
    QMutexLocker lock(&m_mutex);
    auto it = m_requests.find(letter);
    return it == m_requests.end() ? 0 : it->second;
}

// Counts blocks built for sending, so a block dropped by the loseBlocks fault is included.
int TLinkSimBulk::blocksSent() const
{
    QMutexLocker lock(&m_mutex);
    return m_blocksSent;
}

// Counts dumps whose last block was processed, whatever result the write gave and even if the
// acknowledgement was then dropped.
int TLinkSimBulk::itemsReceived() const
{
    QMutexLocker lock(&m_mutex);
    return m_items;
}

int TLinkSimBulk::storesReceived() const
{
    QMutexLocker lock(&m_mutex);
    return m_stores;
}

// Read afresh for each dump sent and each block received, so a test switches the mode by changing
// the parameter. It must not change in the middle of an incoming dump, because the two modes fill
// m_incoming differently.
bool TLinkSimBulk::FastSync() const { return m_sim.value(ElemIdx::kCodec, 1, 0) != 0; }

// Returns true when the message belongs to this protocol, even if it then goes unanswered, and
// false when it is addressed to another device or has another form.
bool TLinkSimBulk::Handle(const QByteArray& bytes)
{
    if (bytes.size() < 7 || uint8_t(bytes[0]) != kSysExStart || uint8_t(bytes[1]) != kSysExMaker ||
        uint8_t(bytes[3]) != kSysExGroup || (uint8_t(bytes[2]) & 0x0F) != m_sim.deviceNumber())
        return false;
    // Byte 2 carries the message class in its high four bits and the device number in the low
    // four: 0x12 would be class 0x10 for device 2.
    const uint8_t cls = uint8_t(bytes[2]) & 0xF0;
    // The minimum of 25 bytes covers the command name at 6 to 13, the data type id at 14 to 21 and
    // the first 14-bit number at 22, which the handlers read.
    const bool command = uint8_t(bytes[4]) == kSysExModel && uint8_t(bytes[5]) == kSubIdCommand && bytes.size() >= 25;
    // A dump's byte 4 is the high byte of its byte count, which may well be 0x11.
    const bool bulk = (cls == kDeviceBulkRequest && bytes.size() == 9) || cls == kDeviceBulk;
    const bool usage = command && cls == kDeviceRequest && std::memcmp(bytes.constData() + 6, "LibExist", 8) == 0;
    const bool clear = command && std::memcmp(bytes.constData() + 6, "LibClr__", 8) == 0;
    const bool store = command && cls == kDeviceCommand && std::memcmp(bytes.constData() + 6, "LibStr__", 8) == 0;
    const bool recall = command && cls == kDeviceCommand && std::memcmp(bytes.constData() + 6, "LibRcl__", 8) == 0;
    const bool attribute = command && cls == kDeviceCommand && std::memcmp(bytes.constData() + 6, "LibAtrbt", 8) == 0;
    if (!bulk && !usage && !clear && !store && !recall && !attribute)
        return false;
    // A silent console still takes the message, but it neither answers nor counts it.
    if (m_sim.silent())
        return true;
    if (cls == kDeviceBulkRequest)
        SendDump(char(bytes[5]), Get14(U(bytes) + 6));
    else if (cls == kDeviceBulk)
        ReceiveBlock(bytes);
    else if (usage)
        AnswerUsage(bytes);
    else if (clear)
        AnswerClear(bytes);
    else if (store)
        AnswerStore(bytes);
    else if (recall)
        Recall(bytes);
    else
        AnswerAttribute(bytes);
    return true;
}

// "LibRcl__": the console recalls its own entry into the current data (the
// editor waits for no answer).
void TLinkSimBulk::Recall(const QByteArray& bytes)
{
    // The length is checked before the numbers are read: 22 bytes up to the end of the id, two
    // 14-bit numbers of two bytes each and the end byte make 27.
    const TDataBlockRec* row = FindBlockById(bytes.constData() + 14);
    if (!row || bytes.size() != 27)
        return;
    const int entry = Get14(U(bytes) + 22), item = Get14(U(bytes) + 24);
    QMutexLocker lock(&m_mutex);
    ++m_recalls;
    // With a store there is no model to recall into, so the command is only counted.
    if (m_sim.store())
        return;
    if (CLibraryBase* lib = m_sim.model()->Library(uint32_t(row->blockNumber))) {
        int kind = 0, index = 0;
        LibChannelForItem(row->blockNumber, item, &kind, &index);
        lib->RecallEntry(uint32_t(kind), uint32_t(index), uint32_t(entry), kConsoleMask, 0, 0);
    }
}

int TLinkSimBulk::recallsReceived() const
{
    QMutexLocker lock(&m_mutex);
    return m_recalls;
}

// ---- the console's memory ----

QByteArray TLinkSimBulk::Read(const Item& item) const
{
    if (TLinkStore* store = m_sim.store()) {
        auto lib = store->blocks.find(item.number);
        if (lib == store->blocks.end())
            return QByteArray();
        // Lookups go through find, so reading a missing item gives empty data without creating an
        // entry that would later count as used.
        auto it = lib->second.find(item.key);
        return it == lib->second.end() ? QByteArray() : it->second;
    }
    CMixerMemory* model = m_sim.model();
    CCollectionBase* col =
        item.number < 0 ? model->Collection(uint32_t(-item.number - 1)) : model->Library(uint32_t(item.number));
    if (!col)
        return QByteArray();
    QByteArray data(int(col->DataSize()), 0);
    uint8_t* out = reinterpret_cast<uint8_t*>(data.data());
    if (item.number < 0 || item.current) {
        const int channel = item.number < 0 ? (item.key & 0x1FF) : item.key - 512;
        return col->ReadData(0, uint32_t(channel), out, uint32_t(data.size())) == 0 ? data : QByteArray();
    }
    // The cast holds because a number that is not negative was looked up with Library above.
    auto* lib = static_cast<CLibraryBase*>(col);
    uint32_t length = uint32_t(data.size());
    if (!lib->IsEntryValid(uint32_t(item.key), true) || lib->ReadEntryData(uint32_t(item.key), out, &length, 1) != 0)
        return QByteArray();
    // The buffer was sized by DataSize; ReadEntryData reports through length how much of it the
    // entry fills.
    data.truncate(int(length));
    return data;
}

// Stores a complete item and returns the result code that goes into the acknowledgement: 0 on
// success, -3 when the model has no such collection or library.
int TLinkSimBulk::Write(const Item& item, const QByteArray& data)
{
    if (TLinkStore* store = m_sim.store()) {
        store->blocks[item.number][item.key] = data;
        return 0;
    }
    CMixerMemory* model = m_sim.model();
    const uint8_t* bytes = U(data);
    if (item.number < 0) {
        CCollectionBase* col = model->Collection(uint32_t(-item.number - 1));
        return col ? col->WriteData(0, uint32_t(item.key & 0x1FF), kConsoleMask, bytes, uint32_t(data.size()), 0, 0)
                   : -3;
    }
    CLibraryBase* lib = model->Library(uint32_t(item.number));
    if (!lib)
        return -3;
    if (item.current) {
        // The row's sub-block is selected before the write that names it. The index counts from
        // the start of the row: key 515 with firstModelItem 512 writes index 3.
        lib->SelectMemberSet(item.row->subBlock);
        return lib->WriteData(item.row->subBlock, uint32_t(item.key - item.row->firstModelItem), kConsoleMask, bytes,
                              uint32_t(data.size()), 0, 0);
    }
    // An empty dump of an entry means clearing it. The codes -2 and -3 from ClearEntry are
    // reported as success.
    if (data.isEmpty()) {
        const int rc = lib->ClearEntry(uint32_t(item.key), kConsoleMask, 0);
        return rc == -2 || rc == -3 ? 0 : rc;
    }
    return lib->WriteEntryData(uint32_t(item.key), bytes, uint32_t(data.size()), kConsoleMask, 1);
}

// ---- dumps to the editor ----

void TLinkSimBulk::SendDump(char letter, int number)
{
    // Blocks are collected here under the lock and sent once it is released, so a message that
    // arrives in response to a send can take the mutex.
    std::vector<TSysExBytes> out;
    {
        QMutexLocker lock(&m_mutex);
        ++m_requests[letter];
        const Item item = Item::Locate(letter, number);
        if (!item.row)
            return;
        ++m_dumps;
        const QByteArray data = Read(item);
        const bool fast = FastSync();
        const int blocks = BulkBlockCount(size_t(data.size()));
        for (int b = 0; b < blocks; ++b) {
            const int off = b * kBulkBlockBytes;
            // Every block is full except possibly the last, which gets what remains.
            const int n = std::min<int>(kBulkBlockBytes, int(data.size()) - off);
            const uint8_t* bytes = U(data) + off;
            TSysExBytes m;
            if (fast) {
                // A flag byte, then the block compressed when that is shorter.
                std::vector<uint8_t> block(1, 0);
                // Leaves room for a codec that turns each byte into a pair, as run-length coding
                // can: 100 bytes get a buffer of 202.
                std::vector<uint8_t> packed(2 * size_t(n) + 2);
                unsigned long pl = static_cast<unsigned long>(packed.size());
                // Blocks of 64 bytes or fewer are not compressed, and a packed result is used only
                // if it is shorter than the input; otherwise the flag stays 0 and the plain bytes
                // follow.
                if (codec && n > 64 && codec->Compress(bytes, static_cast<unsigned long>(n), packed.data(), &pl) == 0 &&
                    pl < static_cast<unsigned long>(n)) {
                    block[0] = 1;
                    block.insert(block.end(), packed.begin(), packed.begin() + long(pl));
                } else {
                    block.insert(block.end(), bytes, bytes + n);
                }
                BuildBulkBlock(m, m_sim.deviceNumber(), letter, number, blocks - 1, b, block.data(), block.size());
            } else {
                BuildBulkBlock(m, m_sim.deviceNumber(), letter, number, blocks - 1, b, bytes, size_t(n));
            }
            ++m_blocksSent;
            // Only a block that matches the index uses up the fault: with loseBlocks 1 and
            // loseBlockIndex 2, blocks 0 and 1 go out, block 2 is lost and later ones are sent
            // again as normal.
            if (faults.loseBlocks > 0 && (faults.loseBlockIndex < 0 || faults.loseBlockIndex == b)) {
                --faults.loseBlocks;
                continue;
            }
            const bool damagedItem = letter == faults.damagedLetter && number == faults.damagedItem;
            if (faults.badChecksums > 0 || damagedItem) {
                // The damaged item is spoiled in every block each time it is requested, without
                // using up badChecksums.
                if (!damagedItem)
                    --faults.badChecksums;
                // The checksum stands just before the end byte; flipping its lowest bit makes it
                // wrong but keeps it a valid 7-bit data byte.
                m[m.size() - 2] ^= 0x01;
            }
            out.push_back(std::move(m));
        }
    }
    for (const TSysExBytes& m : out)
        m_sim.send(Q(m));
}

// ---- dumps from the editor ----

void TLinkSimBulk::ReceiveBlock(const QByteArray& bytes)
{
    TBulkBlockView v;
    // A malformed block or one with a wrong checksum gets no acknowledgement and leaves the
    // reassembly untouched.
    if (!ParseBulkBlock(U(bytes), size_t(bytes.size()), &v) || !v.checksumOk)
        return;
    TSysExBytes ack;
    {
        QMutexLocker lock(&m_mutex);
        const Item item = Item::Locate(v.letter, v.item);
        if (!item.row)
            return;
        // Block 0 starts a new dump and discards any unfinished one. There is a single buffer, so
        // dumps must come one at a time with their blocks in order.
        if (v.block == 0)
            m_incoming.clear();
        const bool fast = FastSync();
        if (fast) {
            // Unpacking never yields more bytes than it is given, so the packed length is enough
            // room.
            std::vector<uint8_t> area(v.packedLength);
            const long got = UnpackBulkData(v.packed, v.packedLength, area.data(), area.size());
            // At least one byte is needed, since the first is the compression flag.
            if (got < 1)
                return;
            if (area[0] == 1) {
                std::vector<uint8_t> plain(kBulkBlockBytes);
                unsigned long length = static_cast<unsigned long>(plain.size());
                if (!codec ||
                    codec->Decompress(area.data() + 1, static_cast<unsigned long>(got - 1), plain.data(), &length) != 0)
                    return;
                m_incoming.append(reinterpret_cast<const char*>(plain.data()), int(length));
            } else {
                m_incoming.append(reinterpret_cast<const char*>(area.data()) + 1, int(got - 1));
            }
        } else {
            // Without Fast Sync the blocks are gathered still packed and unpacked together after
            // the last one; with it, m_incoming already holds plain data.
            m_incoming.append(reinterpret_cast<const char*>(v.packed), int(v.packedLength));
        }
        const bool last = v.block == v.lastBlock;
        BuildLibCommandHeader(ack, m_sim.deviceNumber(), last ? "RBulkRcv" : "RBulkPkt", item.row->id, false);
        Put14(ack, v.item);
        if (last) {
            // Shares its bytes with m_incoming until data() detaches it, so the unpacking below
            // reads from one buffer and writes to another.
            QByteArray data = m_incoming;
            if (!fast) {
                data.resize(m_incoming.size());
                const long n = UnpackBulkData(U(m_incoming), size_t(m_incoming.size()),
                                              reinterpret_cast<uint8_t*>(data.data()), size_t(data.size()));
                data.truncate(int(n < 0 ? 0 : n));
            }
            // The console answers with the result of storing the item.
            const int stored = Write(item, data);
            ++m_items;
            // A negative result travels as its unsigned bit pattern: -3 becomes 0xFFFFFFFD.
            Put32As5(ack, uint32_t(stored));
        } else {
            ack.push_back(uint8_t(v.block));
            ack.push_back(uint8_t(v.lastBlock));
        }
        ack.push_back(kSysExEnd);
        // The drop comes after the item was stored and counted, so the editor hears nothing
        // although the console has the data.
        if (faults.dropAcks > 0) {
            --faults.dropAcks;
            return;
        }
    }
    m_sim.send(Q(ack));
}

// ---- library commands ----

void TLinkSimBulk::Reply(const char* replyId, const char* dataTypeId, const std::function<void(TSysExBytes&)>& fill)
{
    TSysExBytes r;
    BuildLibCommandHeader(r, m_sim.deviceNumber(), replyId, dataTypeId, false);
    fill(r);
    r.push_back(kSysExEnd);
    m_sim.send(Q(r));
}

// Answers with the first run of used entries at or after the requested one. With entries 3, 4, 5
// and 9 in use and last entry 10, a request from 0 yields 3 to 5, from 6 yields 9 to 9, and from
// 10 a zero flag with zero numbers. An unknown id also gets the zero answer.
void TLinkSimBulk::AnswerUsage(const QByteArray& bytes)
{
    const char* id = bytes.constData() + 14;
    const TDataBlockRec* row = FindBlockById(id);
    const int from = Get14(U(bytes) + 22);
    int first = -1, runEnd = -1;
    if (row) {
        QMutexLocker lock(&m_mutex);
        std::function<bool(int)> used;
        int last = 0;
        if (TLinkStore* store = m_sim.store()) {
            auto known = lastEntry.find(row->blockNumber);
            // A library missing from lastEntry is searched only at entry 0, so tests that use a
            // store must set the count.
            last = known == lastEntry.end() ? 0 : known->second;
            const auto& entries = store->blocks[row->blockNumber];
            used = [&entries](int e) { return entries.count(e) != 0; };
        } else if (CLibraryBase* lib = m_sim.model()->Library(uint32_t(row->blockNumber))) {
            last = int(lib->LastEntry());
            used = [lib](int e) { return lib->IsEntryValid(uint32_t(e), true); };
        }
        // Testing used first covers a library the model does not have: the function is then empty,
        // first stays -1 and the loop below does not call it either.
        for (int e = from; used && e <= last && first < 0; ++e)
            if (used(e))
                first = e;
        runEnd = first;
        while (first >= 0 && runEnd + 1 <= last && used(runEnd + 1))
            ++runEnd;
    }
    Reply("LibExist", id, [&](TSysExBytes& r) {
        r.push_back(first >= 0 ? 1 : 0);
        r.push_back(0);
        r.push_back(0);
        Put14(r, first >= 0 ? first : 0);
        Put14(r, first >= 0 ? runEnd : 0);
    });
}

void TLinkSimBulk::AnswerClear(const QByteArray& bytes)
{
    const char* id = bytes.constData() + 14;
    const TDataBlockRec* row = FindBlockById(id);
    // The 29 bytes are 22 up to the end of the id, two for the entry, four more and the end byte.
    if (!row || bytes.size() != 29)
        return;
    const int entry = Get14(U(bytes) + 22);
    {
        QMutexLocker lock(&m_mutex);
        if (TLinkStore* store = m_sim.store())
            store->blocks[row->blockNumber].erase(entry);
        else if (CLibraryBase* lib = m_sim.model()->Library(uint32_t(row->blockNumber)))
            lib->ClearEntry(uint32_t(entry), kConsoleMask, 0);
    }
    // The reply reports result 0 whether or not the entry existed.
    Reply("RLibClr_", id, [&](TSysExBytes& r) {
        Put14(r, entry);
        r.insert(r.end(), 4, 0);
        Put32As5(r, 0);
    });
}

// "LibStr__" (entry, item): the console stores the item's current state into
// the entry and answers "RLibStr_" with the entry, the item and the result.
void TLinkSimBulk::AnswerStore(const QByteArray& bytes)
{
    const char* id = bytes.constData() + 14;
    const TDataBlockRec* row = FindBlockById(id);
    if (!row || bytes.size() != 27)
        return;
    const int entry = Get14(U(bytes) + 22), item = Get14(U(bytes) + 24);
    int result = 0;
    {
        QMutexLocker lock(&m_mutex);
        ++m_stores;
        if (TLinkStore* store = m_sim.store()) {
            // The bulk item of the current data that the store item names (the
            // numbering of the incoming "LibUnRcl"): 512 for a scene, else
            // item + 512 below 1024 and item + 256 from there.
            const int bulkItem = row->blockNumber == 0 ? 0x200 : item < 1024 ? item + 512 : item + 256;
            const Item current = Item::Locate(row->letter, bulkItem);
            // If no row covers the bulk item, the entry is still created, with empty data.
            store->blocks[row->blockNumber][entry] = current.row ? Read(current) : QByteArray();
        } else if (CLibraryBase* lib = m_sim.model()->Library(uint32_t(row->blockNumber))) {
            int kind = 0, index = 0;
            LibChannelForItem(row->blockNumber, item, &kind, &index);
            // Unlike in the store branch, the result comes from the model and is passed on in the
            // reply.
            result = lib->StoreEntry(uint32_t(kind), uint32_t(index), uint32_t(entry), kConsoleMask, 0);
        } else {
            result = -3;
        }
    }
    Reply("RLibStr_", id, [&](TSysExBytes& r) {
        Put14(r, entry);
        Put14(r, item);
        Put32As5(r, uint32_t(result));
    });
}

// "LibAtrbt": answered with "RLibAtrb" (result 0) for the library attribute
// (element 325 parameter 0), the only attribute the editor waits for.
void TLinkSimBulk::AnswerAttribute(const QByteArray& bytes)
{
    const char* id = bytes.constData() + 14;
    // A request for another attribute, or one of the wrong length, is dropped without a reply; the
    // length test comes first so that both numbers can be read.
    if (!FindBlockById(id) || bytes.size() != 36 || Get14(U(bytes) + 24) != ElemIdx::kBackupLibraryAttribute ||
        Get14(U(bytes) + 26) != 0)
        return;
    Reply("RLibAtrb", id, [](TSysExBytes& r) { Put32As5(r, 0); });
}
