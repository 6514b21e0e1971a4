// The console link's part of the console simulator: bulk dump requests
// answered with dumps of the simulator's own model, bulk dumps from the editor
// acknowledged ("RBulkPkt", "RBulkRcv") and stored, "LibExist" usage queries
// and "LibClr__" answered. Faults: lose or damage the n-th block of the next
// dumps.
#pragma once

#include <QByteArray>
#include <QMutex>

class ConsoleSimulator;

struct TLinkSimFaults {
    int loseBlocks = 0;   // the next n dump blocks are not sent
    int damageBlocks = 0; // the next n dump blocks carry a wrong checksum
};

class TLinkSimBulk {
public:
    // Installs the handlers (first in line) into the simulator.
    explicit TLinkSimBulk(ConsoleSimulator& simulator);

    TLinkSimFaults faults;
    int dumpsRequested() const { return m_requests; }
    int itemsReceived() const { return m_items; }

private:
    bool Handle(ConsoleSimulator& sim, const QByteArray& bytes);
    void SendDump(ConsoleSimulator& sim, char letter, int item);
    void ReceiveBlock(ConsoleSimulator& sim, const QByteArray& bytes);

    QMutex m_mutex;
    int m_requests = 0;
    int m_items = 0;
    QByteArray m_incoming;
};
