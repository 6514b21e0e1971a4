// SysEx command messages, bulk dumps and the data-block tables of the console
// link: the number encodings on byte vectors, the 8-to-7 packing, checksums, the tables
// that name every transferable block, the item map of library commands and
// the splitting of an item into bulk blocks.
//
// Everything here is pure: builders write bytes into a caller's vector (in
// the frame of mem_sysex_frame.h) and return 0 or kResultFail; nothing
// is sent.
#pragma once

#include "platform/sdk/result_codes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/memapi/mem_sysex_frame.h"

constexpr int kMaxNumber14 = 0x3FFF;
// Data bytes of one bulk block: 7 x 508, so that the packed blocks of an item
// join into the packing of the whole item.
constexpr int kBulkBlockBytes = 3556;
constexpr int kBulkMaxBlocks = 127;
// Longest message sent through a response handler.
constexpr int kMaxHandledMessage = 4095;
constexpr int kCommandHeaderLength = 22;

// ---- number encodings ------------------------------------------------------
void Put14(TSysExBytes& out, int value);
void Put32As5(TSysExBytes& out, uint32_t value);
int Get14(const uint8_t* p);
uint32_t Get32From5(const uint8_t* p);

// ---- 8-to-7 packing ----------------------------------------------------------
// Packed size of n data bytes: one leading byte per group of up to seven.
inline size_t PackedSize(size_t n) { return n + (n + 6) / 7; }
// Largest unpacked size of n packed bytes.
inline size_t UnpackedSize(size_t n) { return n - (n + 7) / 8; }
// Packs length bytes into out (which holds PackedSize(length) bytes); returns
// the packed length, 0 for null input or output.
size_t PackBulkData(const uint8_t* data, size_t length, uint8_t* out);
// Unpacks into out, writing at most outCapacity bytes; returns the unpacked
// length, or -1 when it would not fit. out may equal in (in place).
long UnpackBulkData(const uint8_t* in, size_t length, uint8_t* out, size_t outCapacity);

// Two's complement, masked to seven bits, of the byte sum.
uint8_t BulkChecksum(const uint8_t* bytes, size_t length);

// ---- data-block tables -----------------------------------------------------
struct TDataBlockRec {
    uint32_t subBlock; // channel kind under which the library keeps the items
    uint32_t firstEntryOffset; // added to entry numbers where a table is walked by entry
    const char* name;
    char letter; // bulk type letter (0 in the file tables)
    const char* id; // eight-character data-type id (null in the file tables)
    int16_t recordType; // file record type; 0x7FFF ends a table
    int16_t blockNumber; // library kind (>= 0) or collection -(k + 1)
    uint16_t firstBulkItem;
    uint16_t firstModelItem;
    uint16_t count;
    uint16_t reserved1;
    uint16_t flags;
    uint16_t reserved2;
};

enum : uint16_t {
    kBlockFileEntries = 0x01, // file tables: every stored library entry is written
    kBlockFull = 0x02, // full synchronisation (with 0x04: current data)
    kBlockFullCurrent = 0x04,
    kBlockFileCurrent = 0x08, // file tables: the block's current data is written
    kBlockSelectiveEntries = 0x10,
    kBlockSelectiveCurrent = 0x20
};

constexpr int16_t kTableEnd = 0x7FFF;
constexpr int kDataBlockTableKind = 0;
constexpr int kConsoleFileTableKind = 1;
constexpr int kUserKeyFileTableKind = 2;
// The special library number that stands for the current user-level data.
constexpr int kSpecialLibraryNumber = 1965;

// 1 the console file table, 2 the user key file table, any other the
// data-block (bulk and synchronisation) table. Each ends at recordType 0x7FFF.
const TDataBlockRec* DataBlockTable(int kind);
int DataBlockTableSize(int kind); // rows before the end marker
const TDataBlockRec* FindBlockByNumber(int number);
const TDataBlockRec* FindBlockById(const char* id8);
const TDataBlockRec* FindBlockByItem(int number, int item);
const TDataBlockRec* FindBlockByRecordType(int kind, int recordType);

// ---- item map of "LibStr__"/"LibRcl__" --------------------------------------
// The item under which the console addresses (library kind, channel kind, index).
int LibItemFor(int library, int channelKind, int index);
// The inverse: the channel kind and index of an item (no row: kind = item, index 0).
void LibChannelForItem(int library, int item, int* channelKind, int* index);

// ---- message builders ------------------------------------------------------
// F0 43 1n|3n 3E 11 00 <command id> <data-type id>; the caller appends the arguments and F7.
long BuildLibCommandHeader(TSysExBytes& out, uint8_t device, const char* commandId, const char* dataTypeId,
                           bool request);
// "LibStr__" / "LibRcl__" for (library row id, entry, item).
long BuildLibStoreRecall(TSysExBytes& out, uint8_t device, const char* commandId, const char* dataTypeId, int entry,
                         int item);
// "LibStrUd" (kind 1) / "LibRclUd" (kind 2).
long BuildLibUndo(TSysExBytes& out, uint8_t device, int kind, const char* dataTypeId);
// Edit commands, index 0..6: "LibCpy__", "LibPst__", "LibClr__", "LibCut__", "LibIns__", "LibMov__", "LibEdtUd".
extern const char* const kLibEditCommands[7];
long BuildLibEdit(TSysExBytes& out, uint8_t device, int commandIndex, int entry, int n2, int n3,
                  const char* dataTypeId);
long BuildLibAttribute(TSysExBytes& out, uint8_t device, const char* dataTypeId, int entry, int element, int parameter,
                       int instance, uint32_t value);
long BuildChannelPair(TSysExBytes& out, uint8_t device, int first, int second, const char* pairingId);
long BuildLibExist(TSysExBytes& out, uint8_t device, const char* dataTypeId, int entry);
void BuildRequestSubId32(TSysExBytes& out, uint8_t device);
void BuildRequestVersion(TSysExBytes& out, uint8_t device, uint8_t which);
long BuildBulkRequest(TSysExBytes& out, uint8_t device, char letter, int item);
// One bulk block around data (the bytes of the block before packing).
long BuildBulkBlock(TSysExBytes& out, uint8_t device, char letter, int item, int lastBlock, int block,
                    const uint8_t* data, size_t length);
// Blocks an item of length bytes is sent in (at least one, so that an empty
// item still reaches the console); 0 when it needs more than 127.
int BulkBlockCount(size_t length);

// A parsed bulk block (offsets of the message as received, F0 included).
struct TBulkBlockView {
    uint8_t device = 0;
    char letter = 0;
    int item = 0;
    int lastBlock = 0;
    int block = 0;
    const uint8_t* packed = nullptr;
    size_t packedLength = 0;
    bool checksumOk = false;
};
// Checks the frame of a bulk block: header, byte count against the length,
// 0x11, checksum and F7. False for anything malformed.
bool ParseBulkBlock(const uint8_t* msg, size_t length, TBulkBlockView* view);
