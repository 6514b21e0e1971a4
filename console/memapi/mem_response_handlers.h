// Response handlers: each recognises the console's reply to one request and
// completes the sender's wait with the reply's result. TBulkRcvResponseHandler
// also reassembles a received bulk dump and writes it into the model.
//
// Offsets in the comments count from byte 5 of the received message (the
// sub-id of a command, the low byte of the byte count of a bulk dump), where
// the console's replies start to differ; every read is checked against the
// length.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

#include "console/memapi/mem_link_model.h"

// Result codes of the bulk receiver.
constexpr long kBulkRcvBadData = kResultDamagedData; // checksum mismatch, bad packing or failed decompression
constexpr long kBulkRcvMissingData = -108;
// Largest item: 127 blocks of 3556 bytes.
constexpr int kBulkMaxItemBytes = 127 * 3556;
// Area one Fast Sync block is unpacked into.
constexpr int kFastSyncBlockArea = 4096;

// A parameter change with the same element, parameter and channel; result 0.
class TParmResponseHandler : public TLinkResponseHandler {
public:
    TParmResponseHandler(short element, short parameter, short channel);
    bool matchParam(short element, short parameter, short channel) override;

private:
    short m_element, m_parameter, m_channel;
};

// "RBulkPkt" after a block, "RBulkRcv" (with a result) after the last one.
class TBulkResponseHandler : public TLinkResponseHandler {
public:
    TBulkResponseHandler(const char* dataTypeId, short item, bool lastBlock);
    bool matchMessage(const uint8_t* msg, int length) override;

private:
    char m_id[8];
    short m_item;
    bool m_last;
};

// Library edit replies ("RLibClr_" ...): reply id, data-type id, entry, result at 23-27.
class TLibEditResponseHandler : public TLinkResponseHandler {
public:
    TLibEditResponseHandler(const char* dataTypeId, short entry, const char* replyId);
    bool matchMessage(const uint8_t* msg, int length) override;

protected:
    // Offset of the five-byte result and of the F7; whether the entry is compared.
    virtual int ResultOffset() const { return 23; }
    virtual bool ComparesEntry() const { return true; }
    char m_id[8];
    short m_entry;
    char m_reply[8];
    bool m_replyValid = false;
};

// "RLibStr_": as the edit reply, result at 21-25.
class TLibStoreRecallResponseHandler : public TLibEditResponseHandler {
public:
    using TLibEditResponseHandler::TLibEditResponseHandler;

protected:
    int ResultOffset() const override { return 21; }
};

// "RLibAtrb": no entry, result at 17-21.
class TLibAttrResponseHandler : public TLibEditResponseHandler {
public:
    TLibAttrResponseHandler(const char* dataTypeId, short entry, const char* replyId, short element, short parameter,
                            short instance);

protected:
    int ResultOffset() const override { return 17; }
    bool ComparesEntry() const override { return false; }

public:
    // The attribute the reply answers (kept, not compared).
    short Element() const { return m_element; }
    short Parameter() const { return m_parameter; }
    short Instance() const { return m_instance; }

private:
    short m_element, m_parameter, m_instance;
};

// "LibExist": used flag at 17, first entry at 20-21, last entry at 22-23, F7 at 24.
class TLibExistsResponseHandler : public TLinkResponseHandler {
public:
    TLibExistsResponseHandler(uint8_t* used, short* firstEntry, short* lastEntry, const char* dataTypeId);
    bool matchMessage(const uint8_t* msg, int length) override;

private:
    uint8_t* m_used;
    short* m_first;
    short* m_last;
    char m_id[8];
};

// The blocks of one bulk dump, in order, reassembled and written into the model.
class TBulkRcvResponseHandler : public TLinkResponseHandler {
public:
    TBulkRcvResponseHandler(const QString& progressText, ILinkProgressSink* task, ILinkModel* model,
                            ILinkCompression* compression, short item, char letter, short blockNumber,
                            short modelItem = -1);
    bool matchMessage(const uint8_t* msg, int length) override;

    int NextBlock() const { return m_nextBlock; }
    long LastError() const { return m_error; }

private:
    void Fail(long code);

    QString m_text;
    ILinkProgressSink* m_task;
    ILinkModel* m_model;
    ILinkCompression* m_compression;
    short m_item;
    char m_letter;
    short m_blockNumber;
    short m_modelItem; // the item the model stores the dump under (the dump's item when -1)
    int m_nextBlock = 0;
    long m_error = 0;
    QByteArray m_buffer;
};

// Whether a whole message is a command-class message of the console
// (F0 43 1n 3E 11 ...); the offsets of the handlers start at byte 5.
bool IsConsoleCommandMessage(const uint8_t* msg, int length);
