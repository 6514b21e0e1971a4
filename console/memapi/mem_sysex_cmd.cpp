/*
 * Turns library commands, requests and bulk data into SysEx byte messages, and takes a received
 * bulk block apart again. On the way out BulkBlockCount says how many blocks an item needs and
 * BuildBulkBlock packs, frames and sums one of them; on the way in ParseBulkBlock checks the frame
 * and UnpackBulkData restores the eight-bit bytes. Builders that can refuse check their arguments
 * before writing and leave the vector empty on refusal. The lookups walk constant tables and hand
 * out pointers into them, which the caller must not free. No state is kept between calls.
 */
#include "console/memapi/mem_sysex_cmd.h"

#include <cstring>

// ---- number encodings ------------------------------------------------------

// The number encodings are the single-parameter messages' own.
void Put14(TSysExBytes& out, int value)
{
    uint8_t b[2];
    // put14 masks each half to seven bits and refuses nothing: 200 becomes 01 48, but 16384 would
    // become 00 00.
    MemLinkMsg::put14(b, value);
    out.insert(out.end(), b, b + 2);
}

// Loses no bits, since the groups hold 4 + 7 + 7 + 7 + 7 = 32 of them: 0xFFFFFFFF becomes 0F 7F 7F
// 7F 7F.
void Put32As5(TSysExBytes& out, uint32_t value)
{
    uint8_t b[5];
    MemLinkMsg::putValue(b, value);
    out.insert(out.end(), b, b + 5);
}

// Reads two bytes without a length check, so the caller makes sure they are there. Top bits are
// masked off, which keeps the result within 0..16383.
int Get14(const uint8_t* p) { return MemLinkMsg::get14(p); }

uint32_t Get32From5(const uint8_t* p) { return MemLinkMsg::getValue(p); }

// ---- packing -----------------------------------------------------------------

size_t PackBulkData(const uint8_t* data, size_t length, uint8_t* out)
{
    if (!data || !out)
        return 0;
    size_t o = 0;
    // Each group of up to seven bytes becomes a leading byte with their top bits, then the bytes
    // cut to seven bits. 80 01 FF packs to 50 00 01 7F: bytes 0 and 2 had the top bit set, giving
    // 0x40 | 0x10.
    for (size_t i = 0; i < length; i += 7) {
        size_t k = length - i < 7 ? length - i : 7;
        uint8_t lead = 0;
        // Byte j owns bit 6 - j even in a short last group, so the unpacker needs no group size to
        // find a bit.
        for (size_t j = 0; j < k; ++j)
            if (data[i + j] & 0x80)
                lead |= uint8_t(1u << (6 - j));
        out[o++] = lead;
        for (size_t j = 0; j < k; ++j)
            out[o++] = data[i + j] & 0x7F;
    }
    return o;
}

long UnpackBulkData(const uint8_t* in, size_t length, uint8_t* out, size_t outCapacity)
{
    // Null pointers are an error only when there was something to unpack.
    if (!in || !out)
        return length ? -1 : 0;
    size_t o = 0;
    // Writing never overtakes reading: each group shrinks by its leading byte.
    for (size_t i = 0; i < length; i += 8) {
        size_t k = length - i < 8 ? length - i : 8;
        if (k < 2)
            break; // a lone leading byte carries no data
        // Read before the group's first write, because when unpacking in place that write lands on
        // this very byte in the first group.
        uint8_t lead = in[i];
        for (size_t j = 0; j + 1 < k; ++j) {
            // Checked before every write, so a result of -1 still leaves the bytes that did fit in
            // out.
            if (o >= outCapacity)
                return -1;
            uint8_t b = in[i + 1 + j] & 0x7F;
            if (lead & (1u << (6 - j)))
                b |= 0x80;
            out[o++] = b;
        }
    }
    return long(o);
}

// Chosen so that the bytes and the checksum add up to a multiple of 128. For 11 53 the sum is 0x64
// and the checksum 0x1C, together 0x80. Wrapping of the unsigned sum does no harm, as only the low
// seven bits count.
uint8_t BulkChecksum(const uint8_t* bytes, size_t length)
{
    unsigned sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum += bytes[i];
    return uint8_t((0u - sum) & 0x7F);
}

// ---- tables ------------------------------------------------------------------

namespace {

#define BULK(sub, off, name, letter, id, type, number, bulk, model, count, flags)                                      \
    {                                                                                                                  \
        sub, off, name, letter, id, type, number, bulk, model, count, 0, flags, 0                                      \
    }

// A block number or id may fill several rows, one for each channel kind, as number 7 does; lookups
// return the first match, so row order matters. The kTableEnd row must stay last, since it alone
// stops the loops. Flags 0x36 combine kBlockFull, kBlockFullCurrent, kBlockSelectiveEntries and
// kBlockSelectiveCurrent.
const TDataBlockRec kDataBlocks[] = {
    BULK(0, 0, "Mixer Setting", 'S', "MIXERSET", 0x51, -23, 0x201, 0x200, 1, 0x36),
    BULK(0, 0, "Output Port", 'S', "OUT_PORT", 0x52, -24, 0x202, 0x200, 1, 0x36),
    BULK(0, 0, "Monitor", 'S', "MONITOR_", 0x53, -25, 0x203, 0x200, 1, 0x36),
    BULK(0, 0, "MIDI Setting", 'S', "MIDI_SET", 0x54, -26, 0x204, 0x200, 1, 0x36),
    BULK(0, 0, "Library Number", 'S', "LIB_NUM_", 0x12, -29, 0x205, 0x200, 1, 0x36),
    BULK(0, 0, "Scene", 'M', "SCENE___", 0x10, 0, 0x200, 0x200, 1, 0x36),
    BULK(0, 0, "Program Change", 'P', "PRGMCHG_", 0x60, -5, 0x200, 0x200, 1, 0x36),
    BULK(0, 0, "Control Change", 'C', "CTRLCHG_", 0x70, -6, 0x200, 0x200, 1, 0x36),
    BULK(0, 0, "Current User Levels", 's', "UKEY_CUR", 0x40, -30, 0x20D, 0x200, 1, 0x36),
    BULK(0, 0, "Guest User Levels", 's', "UKEY_GST", 0x4A, -32, 0x20E, 0x200, 1, 0x36),
    BULK(0, 0, "Admin Preferences", 's', "PREF_ADM", 0x47, -33, 0x210, 0x200, 1, 0x36),
    BULK(0, 0, "Guest Preferences", 's', "PREF_GST", 0x49, -34, 0x20F, 0x200, 1, 0x36),
    BULK(0, 0, "Current Preferences", 's', "PREFEREN", 0x45, -27, 0x20C, 0x200, 1, 0x36),
    BULK(0, 0, "Admin UDEF Keys", 's', "UDEF_ADM", 0x46, -35, 0x208, 0x200, 4, 0x36),
    BULK(0, 0, "Guest UDEF Keys", 's', "UDEF_GST", 0x48, -36, 0x204, 0x200, 4, 0x36),
    BULK(0, 0, "Current UDEF Keys", 's', "USERDEF_", 0x43, -2, 0x200, 0x200, 4, 0x36),
    BULK(0, 1, "Input EQ Library", 'Q', "INEQ____", 0x31, 5, 0x200, 0x200, 56, 0x32),
    BULK(0, 1, "Dynamics Library", 'Y', "DYNA____", 0x3E, 7, 0x200, 0x200, 56, 0x32),
    BULK(2, 1, "Dynamics Library", 'Y', "DYNA____", 0x3E, 7, 0x300, 0x300, 16, 0x20),
    BULK(3, 1, "Dynamics Library", 'Y', "DYNA____", 0x3E, 7, 0x400, 0x400, 8, 0x20),
    BULK(4, 1, "Dynamics Library", 'Y', "DYNA____", 0x3E, 7, 0x500, 0x500, 3, 0x20),
    BULK(1, 1, "Dynamics Library", 'Y', "DYNA____", 0x3E, 7, 0x600, 0x600, 56, 0x20),
    BULK(0, 1, "Effects Library", 'E', "EFFECT__", 0x34, 9, 0x200, 0x200, 4, 0x32),
    BULK(0, 0, "GEQ Library", 'F', "GEQ_____", 0x36, 8, 0x200, 0x200, 8, 0x32),
    BULK(0, 1, "Output EQ Library", 'q', "OUTEQ___", 0x3C, 6, 0x300, 0x300, 16, 0x32),
    BULK(1, 1, "Output EQ Library", 'q', "OUTEQ___", 0x3C, 6, 0x400, 0x400, 8, 0x20),
    BULK(2, 1, "Output EQ Library", 'q', "OUTEQ___", 0x3C, 6, 0x500, 0x500, 3, 0x20),
    BULK(0, 0, "Input Channel Library", 'H', "INCHNNL_", 0x35, 3, 0x200, 0x200, 56, 0x32),
    BULK(0, 0, "Output Channel Library", 'h', "OUTCHNNL", 0x3D, 4, 0x300, 0x300, 16, 0x32),
    BULK(1, 0, "Output Channel Library", 'h', "OUTCHNNL", 0x3D, 4, 0x400, 0x400, 8, 0x20),
    BULK(2, 0, "Output Channel Library", 'h', "OUTCHNNL", 0x3D, 4, 0x500, 0x500, 3, 0x20),
    BULK(0, 0, nullptr, 0, nullptr, kTableEnd, 0, 0, 0, 0, 0),
};

// File rows have no letter and a null id, and one item number serves as both the bulk and the
// model item.
#define FILEROW(name, type, number, item, count, flags, off)                                                           \
    {                                                                                                                  \
        0, off, name, 0, nullptr, type, number, item, item, count, 0, flags, 0                                         \
    }

// Flags 0x09 ask for both the stored entries and the current data. The library rows carry 0x01,
// entries only, and have no items of their own.
const TDataBlockRec kConsoleFileBlocks[] = {
    FILEROW("Mixer Setting", 0x51, -23, 0x200, 1, 0x09, 0),
    FILEROW("Output Port", 0x52, -24, 0x200, 1, 0x09, 0),
    FILEROW("Monitor", 0x53, -25, 0x200, 1, 0x09, 0),
    FILEROW("MIDI Setting", 0x54, -26, 0x200, 1, 0x09, 0),
    FILEROW("Program Change", 0x60, -5, 0x200, 1, 0x09, 0),
    FILEROW("Control Change", 0x70, -6, 0x200, 1, 0x09, 0),
    FILEROW("Scene", 0x10, 0, 0x200, 1, 0x09, 0),
    FILEROW("Library Number", 0x12, -29, 0x200, 1, 0x09, 0),
    FILEROW("Input EQ Library", 0x31, 5, 0, 0, 0x01, 0),
    FILEROW("Output EQ Library", 0x3C, 6, 0, 0, 0x01, 0),
    FILEROW("Dynamics Library", 0x3E, 7, 0, 0, 0x01, 0),
    FILEROW("Effects Library", 0x34, 9, 0, 0, 0x01, 1),
    FILEROW("GEQ Library", 0x36, 8, 0, 0, 0x01, 0),
    FILEROW("Input Channel Library", 0x35, 3, 0, 0, 0x01, 0),
    FILEROW("Output Channel Library", 0x3D, 4, 0, 0, 0x01, 0),
    FILEROW("Admin UDEF Keys", 0x46, -35, 0x200, 1, 0x09, 0),
    FILEROW("Admin Preferences", 0x47, -33, 0x200, 1, 0x09, 0),
    FILEROW("Guest User Levels", 0x4A, -32, 0x200, 1, 0x09, 0),
    FILEROW("Guest UDEF Keys", 0x48, -36, 0x200, 1, 0x09, 0),
    FILEROW("Guest Preferences", 0x49, -34, 0x200, 1, 0x09, 0),
    FILEROW(nullptr, kTableEnd, 0, 0, 0, 0, 0),
};

const TDataBlockRec kUserKeyFileBlocks[] = {
    FILEROW("User Level", 0x40, -31, 0x200, 1, 0x09, 0), FILEROW("User Setup Memory", 0x43, -2, 0x200, 4, 0x09, 0),
    FILEROW("Preference", 0x45, -27, 0x200, 1, 0x09, 0), FILEROW("MIDI Remote", 0x41, -3, 0x200, 4, 0x09, 0),
    FILEROW("Event List", 0x20, -7, 0x200, 1, 0x09, 0),  FILEROW(nullptr, kTableEnd, 0, 0, 0, 0, 0),
};

#undef BULK
#undef FILEROW

// These counts have to change together with the rows of their tables.
static_assert(sizeof(kDataBlocks) / sizeof(kDataBlocks[0]) == 32, "31 rows and the end marker");
static_assert(sizeof(kConsoleFileBlocks) / sizeof(kConsoleFileBlocks[0]) == 21, "20 rows and the end marker");
static_assert(sizeof(kUserKeyFileBlocks) / sizeof(kUserKeyFileBlocks[0]) == 6, "5 rows and the end marker");

// One run of items for a library and channel kind; first and last are both included.
struct TItemMapRec {
    int library, channelKind, first, last;
};

// These are not the model items of kDataBlocks: library 7, channel kind 2 starts at 256 here and
// at 0x300 there. Runs of one library must not overlap, or an item would no longer lead back to a
// single channel kind.
const TItemMapRec kItemMap[16] = {
    {0, 0, 512, 512}, {5, 0, 0, 55},    {6, 0, 256, 271},   {6, 1, 512, 519},   {6, 2, 1024, 1027}, {7, 0, 0, 55},
    {7, 2, 256, 271}, {7, 3, 512, 519}, {7, 4, 1024, 1027}, {7, 1, 1280, 1335}, {8, 0, 0, 7},       {9, 0, 0, 3},
    {3, 0, 0, 55},    {4, 0, 256, 271}, {4, 1, 512, 519},   {4, 2, 1024, 1027},
};

// Stops at the first zero, so a shorter string is not read past its end. A longer one passes, and
// the builders send its first eight characters.
bool IsId8(const char* id)
{
    if (!id)
        return false;
    for (int i = 0; i < 8; ++i)
        if (id[i] == 0)
            return false;
    return true;
}

// Needed ahead of Number14, which would cut a larger value down to 14 bits without a sign of it.
bool InRange14(int v) { return v >= 0 && v <= kMaxNumber14; }

} // namespace

// An unknown kind gets the data-block table, so the result is never null.
const TDataBlockRec* DataBlockTable(int kind)
{
    switch (kind) {
    case kConsoleFileTableKind:
        return kConsoleFileBlocks;
    case kUserKeyFileTableKind:
        return kUserKeyFileBlocks;
    default:
        return kDataBlocks;
    }
}

int DataBlockTableSize(int kind)
{
    int n = 0;
    for (const TDataBlockRec* r = DataBlockTable(kind); r->recordType != kTableEnd; ++r)
        ++n;
    return n;
}

// Searches the data-block table only: -31, which is found just in the user key file table, gives
// null. For a library with several rows the first is returned; FindBlockByItem tells them apart.
const TDataBlockRec* FindBlockByNumber(int number)
{
    for (const TDataBlockRec* r = kDataBlocks; r->recordType != kTableEnd; ++r)
        if (r->blockNumber == number)
            return r;
    return nullptr;
}

// Compares exactly eight bytes, so id8 needs no terminator but must have eight readable bytes. The
// end row's null id is never compared, because the loop stops before it.
const TDataBlockRec* FindBlockById(const char* id8)
{
    if (!id8)
        return nullptr;
    for (const TDataBlockRec* r = kDataBlocks; r->recordType != kTableEnd; ++r)
        if (std::memcmp(r->id, id8, 8) == 0)
            return r;
    return nullptr;
}

// The item picks the row among those sharing a number. Number 7 with item 0x305 finds the row for
// 0x300..0x30F, channel kind 2; item 0x310 lies between rows and gives null.
const TDataBlockRec* FindBlockByItem(int number, int item)
{
    for (const TDataBlockRec* r = kDataBlocks; r->recordType != kTableEnd; ++r)
        if (r->blockNumber == number && item >= r->firstModelItem && item < r->firstModelItem + r->count)
            return r;
    return nullptr;
}

const TDataBlockRec* FindBlockByRecordType(int kind, int recordType)
{
    for (const TDataBlockRec* r = DataBlockTable(kind); r->recordType != kTableEnd; ++r)
        if (r->recordType == recordType)
            return r;
    return nullptr;
}

int LibItemFor(int library, int channelKind, int index)
{
    // Library 7, channel kind 2, index 3 gives 256 + 3 = 259. A one-item row ignores the index, so
    // library 0 gives 512 for any. The index is added unchecked, and the way back through
    // LibChannelForItem holds only while it stays within the row.
    for (const TItemMapRec& r : kItemMap)
        if (r.library == library && r.channelKind == channelKind)
            return r.first == r.last ? r.first : r.first + index;
    return index;
}

void LibChannelForItem(int library, int item, int* channelKind, int* index)
{
    for (const TItemMapRec& r : kItemMap) {
        // Item 259 of library 7 falls in 256..271 and yields channel kind 2, index 3.
        if (r.library == library && item >= r.first && item <= r.last) {
            *channelKind = r.channelKind;
            *index = r.first == r.last ? 0 : item - r.first;
            return;
        }
    }
    *channelKind = item;
    *index = 0;
}

// ---- builders ----------------------------------------------------------------

const char* const kLibEditCommands[7] = {"LibCpy__", "LibPst__", "LibClr__", "LibCut__",
                                         "LibIns__", "LibMov__", "LibEdtUd"};

namespace {

// F0 43 1n|3n 3E 11 00 <command id> <data-type id>; the ids are checked by the caller.
TSysExFrame CommandFrame(TSysExBytes& out, uint8_t device, const char* commandId, const char* dataTypeId,
                         bool request = false)
{
    // Room for the longest command built here, the 36 bytes of BuildLibAttribute, so the vector
    // need not grow on the way.
    out.reserve(40);
    TSysExFrame f(out, request ? kDeviceRequest : kDeviceCommand, device);
    f.Byte(kSubIdCommand).Bytes(commandId, 8).Bytes(dataTypeId, 8);
    // The frame holds a pointer to out and its own write position, so the returned object goes on
    // appending to the same vector, which must outlive it.
    return f;
}

// Clearing makes sure that a message left in the vector from an earlier call cannot be sent by
// mistake after a failure.
long Refuse(TSysExBytes& out)
{
    out.clear();
    return kResultFail;
}

} // namespace

long BuildLibCommandHeader(TSysExBytes& out, uint8_t device, const char* commandId, const char* dataTypeId,
                           bool request)
{
    if (!IsId8(commandId) || !IsId8(dataTypeId))
        return Refuse(out);
    // The returned frame can be dropped because its bytes are already in out. Without End() the 22
    // header bytes stay open for arguments.
    CommandFrame(out, device, commandId, dataTypeId, request);
    return 0;
}

long BuildLibStoreRecall(TSysExBytes& out, uint8_t device, const char* commandId, const char* dataTypeId, int entry,
                         int item)
{
    if (!InRange14(entry) || !InRange14(item) || !IsId8(commandId) || !IsId8(dataTypeId))
        return Refuse(out);
    CommandFrame(out, device, commandId, dataTypeId).Number14(entry).Number14(item).End();
    return 0;
}

long BuildLibUndo(TSysExBytes& out, uint8_t device, int kind, const char* dataTypeId)
{
    // Any other kind leaves cmd null and is refused below.
    const char* cmd = kind == 1 ? "LibStrUd" : kind == 2 ? "LibRclUd" : nullptr;
    if (!cmd || !IsId8(dataTypeId))
        return Refuse(out);
    // The two zeros keep the layout of a store or recall message, which has an entry and an item
    // here.
    CommandFrame(out, device, cmd, dataTypeId).Number14(0).Number14(0).End();
    return 0;
}

long BuildLibEdit(TSysExBytes& out, uint8_t device, int commandIndex, int entry, int n2, int n3, const char* dataTypeId)
{
    // The index is checked before it reaches kLibEditCommands, which has seven entries. All three
    // numbers must be in range for every command, since all three are always sent.
    if (commandIndex < 0 || commandIndex > 6 || !InRange14(entry) || !InRange14(n2) || !InRange14(n3) ||
        !IsId8(dataTypeId))
        return Refuse(out);
    CommandFrame(out, device, kLibEditCommands[commandIndex], dataTypeId)
        .Number14(entry)
        .Number14(n2)
        .Number14(n3)
        .End();
    return 0;
}

long BuildLibAttribute(TSysExBytes& out, uint8_t device, const char* dataTypeId, int entry, int element, int parameter,
                       int instance, uint32_t value)
{
    // value needs no check, because Value32 carries all 32 bits.
    if (!InRange14(entry) || !InRange14(element) || !InRange14(parameter) || !InRange14(instance) || !IsId8(dataTypeId))
        return Refuse(out);
    CommandFrame(out, device, "LibAtrbt", dataTypeId)
        .Number14(entry)
        .Number14(element)
        .Number14(parameter)
        .Number14(instance)
        .Value32(value)
        .End();
    return 0;
}

long BuildChannelPair(TSysExBytes& out, uint8_t device, int first, int second, const char* pairingId)
{
    if (!InRange14(first) || !InRange14(second) || !IsId8(pairingId))
        return Refuse(out);
    CommandFrame(out, device, "ChlPirCp", pairingId).Number14(first).Number14(second).End();
    return 0;
}

long BuildLibExist(TSysExBytes& out, uint8_t device, const char* dataTypeId, int entry)
{
    if (!InRange14(entry) || !IsId8(dataTypeId))
        return Refuse(out);
    // The last argument selects the request class, 3n in the device byte, where the other commands
    // send 1n.
    CommandFrame(out, device, "LibExist", dataTypeId, true).Number14(entry).End();
    return 0;
}

void BuildRequestSubId32(TSysExBytes& out, uint8_t device)
{
    TSysExFrame(out, kDeviceRequest, device).Byte(kSubIdCompatibility).End();
}

void BuildRequestVersion(TSysExBytes& out, uint8_t device, uint8_t which)
{
    // The mask keeps the byte a data byte; with its top bit set it would read as a status byte
    // inside the message.
    TSysExFrame(out, kDeviceRequest, device).Byte(kSubIdVersion).Byte(uint8_t(which & 0x7F)).End();
}

long BuildBulkRequest(TSysExBytes& out, uint8_t device, char letter, int item)
{
    if (!InRange14(item))
        return Refuse(out);
    TSysExFrame(out, kDeviceBulkRequest, device).Byte(uint8_t(letter)).Number14(item).End();
    return 0;
}

int BulkBlockCount(size_t length)
{
    // Rounds up: 3556 bytes take one block, 3557 take two, and 451612 are the most that 127 blocks
    // hold.
    size_t n = (length + kBulkBlockBytes - 1) / kBulkBlockBytes;
    if (n == 0)
        n = 1;
    return n > size_t(kBulkMaxBlocks) ? 0 : int(n);
}

long BuildBulkBlock(TSysExBytes& out, uint8_t device, char letter, int item, int lastBlock, int block,
                    const uint8_t* data, size_t length)
{
    // A full block of 3556 bytes packs to 4064, which makes a byte count of 4070 and a message of
    // 4078 bytes, within kMaxHandledMessage.
    size_t packed = PackedSize(length);
    // lastBlock is the index of the final block, not the number of blocks, so a single block has 0
    // for both. Null data is accepted only with a length of 0.
    if ((!data && length) || !InRange14(item) || lastBlock < 0 || lastBlock > 0x7F || block < 0 || block > lastBlock ||
        6 + packed > size_t(kMaxNumber14))
        return Refuse(out);
    out.reserve(12 + packed + 2);
    // The byte count and the checksum cover the model byte up to the packed data's end.
    TSysExFrame f = TSysExFrame::Bulk(out, device, int(6 + packed));
    f.Byte(uint8_t(letter)).Number14(item).Byte(uint8_t(lastBlock)).Byte(uint8_t(block));
    // The pointer must be filled before anything else is appended, as growing the vector may move
    // its bytes.
    uint8_t* at = f.Append(packed);
    if (length)
        PackBulkData(data, length, at);
    // Six bytes precede the model byte, where the sum starts. An empty block for letter S, item
    // 0x200 sums 11 53 04 00 00 00 to 0x68 and gets checksum 0x18.
    f.Byte(BulkChecksum(f.Data() + 6, 6 + packed));
    f.End();
    return 0;
}

bool ParseBulkBlock(const uint8_t* msg, size_t length, TBulkBlockView* view)
{
    // 14 bytes is a block without data, the shortest there is. Testing the length first keeps the
    // header reads inside the message.
    if (!msg || length < 14 || msg[0] != kSysExStart || msg[1] != kSysExMaker || (msg[2] & 0xF0) != kDeviceBulk ||
        msg[3] != kSysExGroup || msg[6] != kSysExModel)
        return false;
    // The byte count, the checksum and F7 end the message; a count that
    // disagrees with the length, or a status byte inside, is damage that the
    // checksum does not see (a shortened count whose end happens to fit, a
    // flipped top bit).
    size_t count = size_t(Get14(msg + 4));
    // A count below 6 would wrap the unsigned subtraction that follows. The exact match with the
    // length also keeps the later reads in bounds.
    if (count < 6 || 6 + count + 2 != length)
        return false;
    size_t packed = count - 6;
    if (msg[12 + packed + 1] != kSysExEnd || !MemLinkMsg::dataBytes(msg + 1, int(length) - 2))
        return false;
    view->device = msg[2] & 0x0F;
    view->letter = char(msg[7]);
    view->item = Get14(msg + 8);
    view->lastBlock = msg[10];
    view->block = msg[11];
    // Points into msg, so the view is usable only as long as the caller keeps that buffer
    // unchanged. On a false return the view is not touched.
    view->packed = msg + 12;
    view->packedLength = packed;
    // A wrong checksum does not make the function return false; the caller has to look at
    // checksumOk before using the data.
    view->checksumOk = BulkChecksum(msg + 6, 6 + packed) == msg[12 + packed];
    return true;
}
