/*
 * Plays both ends of the console link in memory: a test model that sends SysEx and a peer that
 * answers as the console, with a run-length codec between them. What the model sends is recorded
 * and handed to the peer on the caller's thread; the peer updates its own store and queues
 * replies. Its delivery thread, or the caller itself with inlineReplies, hands them to the one
 * handler that waitReply has registered. The peer's m_mutex guards its queue and counters, while
 * the model uses m_data for its store and m_handlerMutex for the handler. The model must outlive
 * the peer, whose destructor still writes to it.
 */
#include "tests/support/link_console_peer.h"

#include <cstring>

#include "console/memapi/mem_sysex_cmd.h"

using Clock = std::chrono::steady_clock;

// An address that was never set reads as 0, so a test only has to fill in the values it cares
// about.
int TLinkStore::Value(int e, int p, int c) const
{
    auto it = values.find(Key(e, p, c));
    return it == values.end() ? 0 : it->second;
}

namespace {

// The row and the number under which the console keeps a bulk item.
bool LocateItem(char letter, int item, const TDataBlockRec** rowOut, int* number, int* key)
{
    const TDataBlockRec* t = DataBlockTable(kDataBlockTableKind);
    // Rows with an explicit bulk range come first. With firstBulkItem 512, count 10 and
    // firstModelItem 0, item 515 is kept under key 3.
    for (const TDataBlockRec* r = t; r->recordType != kTableEnd; ++r) {
        if (r->letter == letter && item >= r->firstBulkItem && item < r->firstBulkItem + r->count) {
            *rowOut = r;
            *number = r->blockNumber;
            *key = r->firstModelItem + (item - r->firstBulkItem);
            return true;
        }
    }
    // Otherwise the item number is itself the key, in the first row of that letter whose block
    // number is not negative.
    for (const TDataBlockRec* r = t; r->recordType != kTableEnd; ++r) {
        if (r->letter == letter && r->blockNumber >= 0 && item < 0x200) {
            *rowOut = r;
            *number = r->blockNumber;
            *key = item;
            return true;
        }
    }
    return false;
}

// Returns only the start of a reply: the caller appends the data and then kSysExEnd.
std::vector<uint8_t> CommandReply(const char* replyId, const char* dataTypeId)
{
    TSysExBytes m;
    BuildLibCommandHeader(m, 0, replyId, dataTypeId, false);
    return m;
}

} // namespace

// ---- codec ---------------------------------------------------------------------

long TLinkTestCodec::MaxCompressedSize(unsigned long inLength, unsigned long* outLength)
{
    *outLength = 2 * inLength + 2;
    return 0;
}

long TLinkTestCodec::CodecId(char code[4])
{
    std::memcpy(code, "RLE1", 4);
    return 0;
}

// Writes pairs of run length and byte value. dstLength holds the room on entry and the size used
// on success; on failure it is left as it was.
long TLinkTestCodec::Compress(const uint8_t* src, unsigned long length, uint8_t* dst, unsigned long* dstLength)
{
    unsigned long o = 0;
    for (unsigned long i = 0; i < length;) {
        // A run stops at 255 because its length has to fit one byte: 300 equal bytes become the
        // pairs 255 and 45, four bytes in all.
        unsigned long run = 1;
        while (i + run < length && src[i + run] == src[i] && run < 255)
            ++run;
        if (o + 2 > *dstLength)
            return -1;
        dst[o++] = uint8_t(run);
        dst[o++] = src[i];
        i += run;
    }
    *dstLength = o;
    // Counts each successful call, even when SendDump then sends the block raw because packing did
    // not shorten it.
    ++compressed;
    return 0;
}

long TLinkTestCodec::Decompress(const uint8_t* src, unsigned long length, uint8_t* dst, unsigned long* dstLength)
{
    unsigned long o = 0;
    // Compress writes whole pairs only, so an odd length cannot be its output.
    if (length % 2)
        return -1;
    for (unsigned long i = 0; i < length; i += 2) {
        // A zero run never comes from Compress, and a run that would pass the end of dst is
        // refused before anything of it is written.
        if (src[i] == 0 || o + src[i] > *dstLength)
            return -1;
        std::memset(dst + o, src[i + 1], src[i]);
        o += src[i];
    }
    *dstLength = o;
    ++decompressed;
    return 0;
}

// ---- console peer --------------------------------------------------------------

TLinkConsolePeer::TLinkConsolePeer(TLinkTestModel* model) : m_model(model)
{
    m_model->peer = this;
    m_thread = std::thread([this] { DeliveryLoop(); });
}

TLinkConsolePeer::~TLinkConsolePeer()
{
    {
        // The flag is set under the lock so that the delivery thread cannot miss it between
        // testing its condition and going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    // A delivery in progress is finished first; replies still queued are dropped.
    m_thread.join();
    m_model->peer = nullptr;
}

int TLinkConsolePeer::MessagesReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

int TLinkConsolePeer::BlocksSent()
{
    // Includes blocks that the loseBlocks fault then kept from being delivered.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_blocksSent;
}

int TLinkConsolePeer::RequestsReceived(char letter)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests[letter];
}

void TLinkConsolePeer::Drain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // m_busy covers the reply that has left the queue but is still with the handler. Called from a
    // handler on the delivery thread, this would wait for itself.
    m_cv.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void TLinkConsolePeer::Queue(std::vector<uint8_t> msg, bool param, int e, int p, int c)
{
    // Called with m_mutex held.
    if (inlineReplies) {
        // A parameter reply carries no bytes, only its address; the value is looked up on
        // delivery. Inline delivery happens with m_mutex held, so the handler must not call back
        // into the peer.
        if (param)
            m_model->DeliverParam(e, p, c, console.Value(e, p, c));
        else
            m_model->Deliver(msg.data(), int(msg.size()));
        return;
    }
    m_queue.push_back({Clock::now() + std::chrono::milliseconds(faults.lateMs), std::move(msg), param, e, p, c});
    // Drain waits on the same condition variable, so waking just one thread could wake the wrong
    // one.
    m_cv.notify_all();
}

void TLinkConsolePeer::DeliveryLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_cv.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop)
            return;
        Pending next = m_queue.front();
        // Only the front is looked at, so replies keep their order even if lateMs is lowered in
        // between. After the wait the loop starts again, to see m_stop and the due time afresh.
        if (Clock::now() < next.due) {
            m_cv.wait_until(lock, next.due);
            continue;
        }
        m_queue.pop_front();
        m_busy = true;
        // Delivery runs unlocked so that a handler can send the next message, which takes m_mutex
        // again in Receive.
        lock.unlock();
        if (next.param)
            m_model->DeliverParam(next.e, next.p, next.c, console.Value(next.e, next.p, next.c));
        else
            m_model->Deliver(next.msg.data(), int(next.msg.size()));
        lock.lock();
        m_busy = false;
        m_cv.notify_all();
    }
}

void TLinkConsolePeer::Receive(const uint8_t* msg, int length)
{
    std::function<void(int)> hook;
    int count = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Counted before any check, so messages that are ignored or met with silence count too.
        count = ++m_messages;
        hook = onMessage;
        if (faults.silent || length < 7 || msg[0] != kSysExStart || msg[1] != kSysExMaker || msg[3] != kSysExGroup)
            goto done;
        // The low four bits hold the device number, which is ignored here.
        uint8_t cls = msg[2] & 0xF0;
        if (cls == kDeviceBulk) {
            HandleBlock(msg, length);
        } else if (cls == kDeviceBulkRequest && length == 9) {
            // Byte 5 is the block letter and bytes 6 and 7 the item. The request is counted even
            // if no such item can be located.
            ++m_requests[char(msg[5])];
            SendDump(char(msg[5]), Get14(msg + 6));
        } else if (msg[4] == kSysExModel && msg[5] == kSubIdParameter) {
            int e = Get14(msg + 6), p = Get14(msg + 8), c = Get14(msg + 10);
            // Six header bytes, three 14-bit numbers and the end byte make 13; a change has five
            // value bytes more, hence 18.
            if (cls == kDeviceRequest && length == 13)
                Queue({}, true, e, p, c);
            else if (cls == kDeviceCommand && length == 18)
                console.values[TLinkStore::Key(e, p, c)] = int(Get32From5(msg + 12));
        } else if (msg[4] == kSysExModel && msg[5] == kSubIdCommand && length >= 25) {
            const char* cmd = reinterpret_cast<const char*>(msg + 6);
            const char* id = reinterpret_cast<const char*>(msg + 14);
            const TDataBlockRec* row = FindBlockById(id);
            if (!row)
                goto done;
            int entry = Get14(msg + 22);
            if (std::memcmp(cmd, "LibExist", 8) == 0) {
                auto& lib = console.blocks[row->blockNumber];
                int last = lastEntry.count(row->blockNumber) ? lastEntry[row->blockNumber] : 0;
                int first = -1;
                // Finds the first used entry from the requested one on, then the unbroken run
                // after it. With entries 3, 4, 5 and 9 in use and a last entry of 10, asking from
                // 0 gives 3 to 5, and asking from 6 gives 9 to 9.
                for (int e = entry; e <= last; ++e)
                    if (lib.count(e)) {
                        first = e;
                        break;
                    }
                std::vector<uint8_t> m = CommandReply("LibExist", id);
                int runEnd = first;
                while (first >= 0 && runEnd + 1 <= last && lib.count(runEnd + 1))
                    ++runEnd;
                // This flag tells "nothing found" from a run that starts at entry 0, as both
                // numbers are 0 in either case.
                m.push_back(first >= 0 ? 1 : 0);
                m.push_back(0);
                m.push_back(0);
                Put14(m, first >= 0 ? first : 0);
                Put14(m, first >= 0 ? runEnd : 0);
                m.push_back(kSysExEnd);
                Queue(std::move(m));
            } else if (std::memcmp(cmd, "LibClr__", 8) == 0 && length == 29) {
                // Clearing an entry that is not there is acknowledged in the same way.
                console.blocks[row->blockNumber].erase(entry);
                std::vector<uint8_t> m = CommandReply("RLibClr_", id);
                Put14(m, entry);
                m.insert(m.end(), 4, 0);
                Put32As5(m, 0);
                m.push_back(kSysExEnd);
                Queue(std::move(m));
            }
        }
    }
done:
    // The lock is released by now, so the hook may call the peer's counters or send another
    // message.
    if (hook)
        hook(count);
}

// Called with m_mutex held. An item that cannot be located gets no answer, while one that is
// merely not stored is treated as empty data.
void TLinkConsolePeer::SendDump(char letter, int item)
{
    const TDataBlockRec* row = nullptr;
    int number = 0, key = 0;
    if (!LocateItem(letter, item, &row, &number, &key))
        return;
    auto lib = console.blocks.find(number);
    QByteArray data;
    if (lib != console.blocks.end()) {
        auto it = lib->second.find(key);
        if (it != lib->second.end())
            data = it->second;
    }
    int blocks = BulkBlockCount(size_t(data.size()));
    for (int b = 0; b < blocks; ++b) {
        int off = b * kBulkBlockBytes;
        int n = std::min<int>(kBulkBlockBytes, int(data.size()) - off);
        TSysExBytes m;
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data.constData()) + off;
        if (FastSync()) {
            // A flag byte, then the block compressed when that is shorter.
            std::vector<uint8_t> block(1, 0);
            // Twice the input plus two is the bound that TLinkTestCodec::MaxCompressedSize gives.
            std::vector<uint8_t> packed(2 * size_t(n) + 2);
            unsigned long pl = packed.size();
            // Blocks of up to 64 bytes go raw, as do those that packing does not make strictly
            // shorter; the flag then stays 0.
            if (codec && n > 64 && codec->Compress(bytes, static_cast<unsigned long>(n), packed.data(), &pl) == 0 &&
                pl < static_cast<unsigned long>(n)) {
                block[0] = 1;
                block.insert(block.end(), packed.begin(), packed.begin() + long(pl));
            } else {
                block.insert(block.end(), bytes, bytes + n);
            }
            BuildBulkBlock(m, 0, letter, item, blocks - 1, b, block.data(), block.size());
        } else {
            BuildBulkBlock(m, 0, letter, item, blocks - 1, b, bytes, size_t(n));
        }
        ++m_blocksSent;
        // A negative loseBlockIndex loses whichever blocks come next; otherwise only the block
        // with that index is lost, once in each dump until loseBlocks runs out. A lost block does
        // not use up a bad checksum.
        if (faults.loseBlocks > 0 && (faults.loseBlockIndex < 0 || faults.loseBlockIndex == b)) {
            --faults.loseBlocks;
            continue;
        }
        if (faults.badChecksums > 0) {
            --faults.badChecksums;
            // The checksum is the byte before the end byte. Flipping its lowest bit makes it wrong
            // but keeps it a valid 7-bit data byte.
            m[m.size() - 2] ^= 0x01;
        }
        Queue(std::move(m));
    }
}

void TLinkConsolePeer::HandleBlock(const uint8_t* msg, int length)
{
    TBulkBlockView v;
    // A damaged block is dropped without an answer, so the sender notices only by the missing
    // acknowledgement.
    if (!ParseBulkBlock(msg, size_t(length), &v) || !v.checksumOk)
        return;
    const TDataBlockRec* row = nullptr;
    int number = 0, key = 0;
    if (!LocateItem(v.letter, v.item, &row, &number, &key))
        return;
    // Blocks are appended as they arrive, so a sender that repeats an item has to begin again at
    // block 0.
    if (v.block == 0)
        m_incoming.clear();
    if (FastSync()) {
        // In fast sync each block is unpacked by itself, because its first unpacked byte says
        // whether the rest is compressed. Without it the packed bytes are gathered and unpacked
        // together after the last block.
        std::vector<uint8_t> area(v.packedLength);
        long got = UnpackBulkData(v.packed, v.packedLength, area.data(), area.size());
        if (got < 1)
            return;
        if (area[0] == 1) {
            std::vector<uint8_t> out(kBulkBlockBytes);
            unsigned long ol = out.size();
            if (!codec || codec->Decompress(area.data() + 1, static_cast<unsigned long>(got - 1), out.data(), &ol) != 0)
                return;
            m_incoming.insert(m_incoming.end(), out.begin(), out.begin() + long(ol));
        } else {
            m_incoming.insert(m_incoming.end(), area.begin() + 1, area.begin() + got);
        }
    } else {
        m_incoming.insert(m_incoming.end(), v.packed, v.packed + v.packedLength);
    }
    // An item of a single block has block and lastBlock both 0 and so gets only the final
    // acknowledgement, RBulkRcv.
    bool last = v.block == v.lastBlock;
    std::vector<uint8_t> ack = CommandReply(last ? "RBulkRcv" : "RBulkPkt", row->id);
    Put14(ack, v.item);
    if (last) {
        std::vector<uint8_t> out(m_incoming.size());
        long n = long(m_incoming.size());
        if (FastSync())
            out = m_incoming;
        else
            n = UnpackBulkData(m_incoming.data(), m_incoming.size(), out.data(), out.size());
        console.blocks[number][key] = QByteArray(reinterpret_cast<const char*>(out.data()), int(n < 0 ? 0 : n));
        Put32As5(ack, 0);
    } else {
        ack.push_back(uint8_t(v.block));
        ack.push_back(uint8_t(v.lastBlock));
    }
    ack.push_back(kSysExEnd);
    // The data has been taken by this point, so the fault leaves the sender without an answer to a
    // block that did arrive.
    if (faults.dropAcks > 0) {
        --faults.dropAcks;
        return;
    }
    Queue(std::move(ack));
}

// ---- test model ----------------------------------------------------------------

TLinkTestModel::TLinkTestModel() = default;
TLinkTestModel::~TLinkTestModel() = default;

int TLinkTestModel::value(int e, int p, int c, long* err)
{
    std::lock_guard<std::recursive_mutex> lock(m_data);
    if (err)
        *err = 0;
    return store.Value(e, p, c);
}

// The value stays in the store even when sending fails; only the result tells. A negative value
// travels as its 32-bit pattern, so -1 is -1 again at the console.
long TLinkTestModel::setValue(int e, int p, int c, int v, unsigned, bool send)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_data);
        store.values[TLinkStore::Key(e, p, c)] = v;
    }
    return send ? sendParamChange(e, p, c, uint32_t(v)) : 0;
}

long TLinkTestModel::sendParamChange(int e, int p, int c, uint32_t v)
{
    TSysExBytes m = {kSysExStart, kSysExMaker, kDeviceCommand, kSysExGroup, kSysExModel, kSubIdParameter};
    Put14(m, e);
    Put14(m, p);
    Put14(m, c);
    Put32As5(m, v);
    m.push_back(kSysExEnd);
    return sendMIDI(m.data(), int(m.size()));
}

// Returns the former state so that the caller can put it back.
bool TLinkTestModel::setProceduresEnabled(bool on)
{
    bool was = procedures;
    procedures = on;
    return was;
}

long TLinkTestModel::sendMIDI(const uint8_t* bytes, int length)
{
    if (!bytes || length <= 0 || !isConnected)
        return kLinkFail;
    if (pacing) {
        auto now = Clock::now();
        if (m_sendClockStarted) {
            // Counts messages that follow the last one within 30 ms; a longer gap leaves the count
            // as it is. In an unbroken burst the 50th message is the first to be held back.
            if (now - m_lastSend < std::chrono::milliseconds(30) && ++m_sendCounter > 48) {
                m_sendCounter = 0;
                ++pacingPauses;
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        } else {
            m_sendCounter = 0;
            m_sendClockStarted = true;
        }
        m_lastSend = Clock::now();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_data);
        sent.emplace_back(bytes, bytes + length);
    }
    // Runs without m_data held. With no peer attached the message is just recorded and counts as
    // sent.
    if (peer)
        peer->Receive(bytes, length);
    return 0;
}

long TLinkTestModel::waitReply(TLinkResponseHandler* handler, const uint8_t* msg, int length, int timeoutMs)
{
    {
        // The handler is registered before sending because the reply may arrive while sendMIDI is
        // still running. The lock is not kept, since Deliver needs it.
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        m_handler = handler;
        ++m_waits;
    }
    long r = sendMIDI(msg, length);
    if (r == 0)
        r = handler->waitCompleted(timeoutMs);
    // Taking the lock waits for a delivery in progress, so the handler is no longer in use once
    // this returns and the caller may destroy it.
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    m_handler = nullptr;
    return r;
}

void TLinkTestModel::abortReply(long code)
{
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    if (m_handler)
        m_handler->msgReceived(code);
}

int TLinkTestModel::ReplyWaits()
{
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    return m_waits;
}

void TLinkTestModel::Deliver(const uint8_t* msg, int length)
{
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    // A message that arrives while nobody waits, such as a reply after the time-out, is dropped.
    if (m_handler)
        m_handler->matchMessage(msg, length);
}

void TLinkTestModel::DeliverParam(int e, int p, int c, int v)
{
    {
        // Stored before the handler is told, so that the woken thread reads the new value, and
        // stored even if nobody waits.
        std::lock_guard<std::recursive_mutex> lock(m_data);
        store.values[TLinkStore::Key(e, p, c)] = v;
    }
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    if (m_handler)
        m_handler->matchParam(short(e), short(p), short(c));
}

long TLinkTestModel::libInfo(int library, TMemLibCounts_qarn3* counts)
{
    auto it = libCounts.find(library);
    if (it == libCounts.end())
        return kLinkFail;
    *counts = it->second;
    return 0;
}

long TLinkTestModel::readLibData(bool, int library, int entry, QByteArray* out)
{
    // Called before the lock is taken and with the entry number as given, so the hook can change
    // the store just ahead of the read.
    if (onRead)
        onRead(library, entry);
    if (library < 0)
        entry &= 0x1FF; // collections are addressed by the low nine bits, as in the model
    std::lock_guard<std::recursive_mutex> lock(m_data);
    auto lib = store.blocks.find(library);
    if (lib == store.blocks.end())
        return kLinkFail;
    auto it = lib->second.find(entry);
    if (it == lib->second.end())
        return kLinkFail;
    *out = it->second;
    return 0;
}

// Unlike readLibData, a missing entry is no error here: out is emptied and the result is still 0.
long TLinkTestModel::entryBuffer(int library, int entry, QByteArray* out)
{
    std::lock_guard<std::recursive_mutex> lock(m_data);
    out->clear();
    auto lib = store.blocks.find(library);
    if (lib != store.blocks.end()) {
        auto it = lib->second.find(entry);
        if (it != lib->second.end())
            *out = it->second;
    }
    return 0;
}

long TLinkTestModel::writeLibData(int library, int entry, const void* data, int length, int)
{
    std::lock_guard<std::recursive_mutex> lock(m_data);
    // Each failing write uses up one of the count and leaves the store untouched.
    if (writeFailures > 0) {
        --writeFailures;
        return -3;
    }
    // The same mask as in readLibData, so entry 0x205 of a collection is written and found at 5.
    if (library < 0)
        entry &= 0x1FF;
    // No data means delete. A library that loses its last entry goes too.
    if (length <= 0 || !data) {
        auto lib = store.blocks.find(library);
        if (lib != store.blocks.end()) {
            lib->second.erase(entry);
            if (lib->second.empty())
                store.blocks.erase(lib);
        }
    } else
        store.blocks[library][entry] = QByteArray(static_cast<const char*>(data), length);
    return 0;
}

QString TLinkTestModel::codeString(int element, int source)
{
    if (element != 413)
        return QString();
    return codes[source];
}

long TLinkTestModel::setCodeString(int element, const QString& code, int destination)
{
    if (element != 413 || destination < 0 || destination > 2)
        return kLinkFail;
    codes[destination] = code;
    return 0;
}

bool TLinkTestModel::codesMatch()
{
    // An empty first code counts as a match whatever the second one is.
    return codes[0].isEmpty() || codes[0] == codes[1];
}
