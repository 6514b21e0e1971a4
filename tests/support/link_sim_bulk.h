// The console link's part of the console simulator: the console's side of the
// bulk protocol. Bulk dump requests are answered with dumps of the console's
// memory; bulk dumps from the editor are reassembled, acknowledged ("RBulkPkt"
// after each block, "RBulkRcv" after the last) and stored; "LibExist" usage
// queries, "LibClr__", "LibStr__" (the console stores the entry), "LibRcl__" (it
// recalls one) and the library
// attribute ("LibAtrbt" of element 325) are answered. With Fast Sync on at the console
// (element 460 parameter 1) every block carries the flag byte, and a codec, when
// given, compresses and decompresses as the editor's service does.
//
// The console's memory is the simulator's: its model, or the store it was
// given (ConsoleSimulator::useStore), where items are kept under their block
// number and model item (library entries under their entry number).
//
// Faults (counted down as they strike): lost dump blocks (any, or only those
// with one block index), dump blocks with a wrong checksum, lost
// acknowledgements. Silence, late replies and damaged messages are the
// simulator's own faults and apply to everything said here as well.
#pragma once

#include <QByteArray>
#include <QMutex>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class ConsoleSimulator;
class ILinkCompression;

struct TLinkSimFaults {
    int loseBlocks = 0; // the next n dump blocks are not sent
    int loseBlockIndex = -1; // only blocks with this index are lost (-1: any)
    int badChecksums = 0; // the next n dump blocks carry a wrong checksum
    // Every block of every dump of one item carries a wrong checksum (letter 0: none).
    char damagedLetter = 0;
    int damagedItem = -1;
    int dropAcks = 0; // the next n acknowledgements of received blocks are lost
};

class TLinkSimBulk {
public:
    // Installs the handlers (first in line) into the simulator.
    explicit TLinkSimBulk(ConsoleSimulator& simulator);

    // Set while the link is idle (or from the simulator's receive hook).
    TLinkSimFaults faults;
    // With a store as the console's memory: the last entry number of each
    // library the console knows (the usage answers end there).
    std::map<int, int> lastEntry;
    // The console's side of Fast Sync (null: blocks travel raw behind their flag).
    ILinkCompression* codec = nullptr;

    int dumpsRequested() const;
    int requestsReceived(char letter) const;
    int blocksSent() const;
    int itemsReceived() const;
    int storesReceived() const;
    int recallsReceived() const;

private:
    struct Item;
    bool Handle(const QByteArray& bytes);
    void SendDump(char letter, int item);
    void ReceiveBlock(const QByteArray& bytes);
    void AnswerUsage(const QByteArray& bytes);
    void AnswerClear(const QByteArray& bytes);
    void AnswerStore(const QByteArray& bytes);
    void Recall(const QByteArray& bytes);
    void AnswerAttribute(const QByteArray& bytes);
    // Sends a command reply: the header with both ids, what fill appends, F7.
    void Reply(const char* replyId, const char* dataTypeId, const std::function<void(std::vector<uint8_t>&)>& fill);
    QByteArray Read(const Item& item) const;
    int Write(const Item& item, const QByteArray& data); // 0, or the memory's error
    bool FastSync() const;

    ConsoleSimulator& m_sim;
    mutable QMutex m_mutex;
    int m_dumps = 0;
    int m_items = 0;
    int m_stores = 0;
    int m_recalls = 0;
    int m_blocksSent = 0;
    std::map<char, int> m_requests;
    QByteArray m_incoming; // the dump the editor is sending
};
