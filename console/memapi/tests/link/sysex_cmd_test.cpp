/*
 * Checks the byte-level rules of the link's messages against fixed vectors: 7-bit packing and
 * checksum, the splitting and framing of bulk dumps, the command builders, and the tables that map
 * library blocks and channels to item numbers. The cases build on each other's rules. Packing
 * makes room for data inside a message, the block limit keeps that packing aligned, and the frame
 * adds a count and a checksum which the parser verifies. No console or thread takes part, so each
 * test stands alone.
 */
#include "console/memapi/mem_sysex_cmd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

namespace {

TEST(SysExPacking, KnownVectors)
{
    // Each group of up to seven bytes is preceded by a byte holding their top bits, the first data
    // byte's in bit 6 and the seventh's in bit 0. Here 0x80 and 0xFF have theirs set, which gives
    // 0x41, and the data bytes keep only their low seven bits.
    const uint8_t seven[7] = {0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0xFF};
    uint8_t out[32];
    ASSERT_EQ(PackBulkData(seven, 7, out), 8u);
    const uint8_t expect[8] = {0x41, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x7F};
    EXPECT_EQ(std::memcmp(out, expect, 8), 0);

    // An eighth byte opens a second group with its own leading byte, so 8 bytes become 8 + 2 = 10.
    // A short group still fills from bit 6 down, hence 0x40 for the one byte 0x88.
    const uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 0x88};
    ASSERT_EQ(PackBulkData(eight, 8, out), 10u);
    EXPECT_EQ(out[8], 0x40);
    EXPECT_EQ(out[9], 0x08);

    EXPECT_EQ(PackBulkData(seven, 0, out), 0u);
    EXPECT_EQ(PackBulkData(nullptr, 7, out), 0u);
    EXPECT_EQ(PackBulkData(seven, 7, nullptr), 0u);
}

TEST(SysExPacking, RoundTripAndBoundedUnpack)
{
    // The lengths lie on and around the edges of seven-byte groups. 3556 is 508 full groups and
    // packs to 4064 bytes; 3557 needs one more group and packs to 4066.
    for (size_t n : {1u, 6u, 7u, 8u, 13u, 14u, 3556u, 3557u}) {
        std::vector<uint8_t> data(n);
        for (size_t i = 0; i < n; ++i)
            data[i] = uint8_t(i * 37 + 0x81);
        std::vector<uint8_t> packed(PackedSize(n));
        ASSERT_EQ(PackBulkData(data.data(), n, packed.data()), packed.size());
        for (uint8_t b : packed)
            ASSERT_LT(b, 0x80);
        std::vector<uint8_t> back(n);
        ASSERT_EQ(UnpackBulkData(packed.data(), packed.size(), back.data(), n), long(n));
        EXPECT_EQ(back, data);
        // The capacity is one byte short, so the unpacker must answer -1 rather than a shortened
        // length. A single byte is left out because its bound would be zero.
        if (n > 1) {
            EXPECT_EQ(UnpackBulkData(packed.data(), packed.size(), back.data(), n - 1), -1) << "bound is kept";
        }
        // In place, as the receiver does after the last block.
        ASSERT_EQ(UnpackBulkData(packed.data(), packed.size(), packed.data(), packed.size()), long(n));
        // The packed buffer is longer than the data, so only its first n bytes are compared; what
        // follows them is left over from the packing.
        EXPECT_TRUE(std::equal(data.begin(), data.end(), packed.begin()));
    }
}

TEST(SysExPacking, BlocksOfAnItemJoinIntoOnePacking)
{
    std::vector<uint8_t> data(3557);
    std::iota(data.begin(), data.end(), 0);
    std::vector<uint8_t> whole(PackedSize(data.size()));
    PackBulkData(data.data(), data.size(), whole.data());
    // 3556 is a multiple of seven, so the first block ends on a full group and the two packings
    // can simply be put end to end: 4064 + 2 = 4066 bytes. A block size that is not a multiple of
    // seven would leave a short group in the middle, and the joined bytes could not be unpacked in
    // one go.
    std::vector<uint8_t> joined(PackedSize(3556) + PackedSize(1));
    size_t a = PackBulkData(data.data(), 3556, joined.data());
    PackBulkData(data.data() + 3556, 1, joined.data() + a);
    EXPECT_EQ(joined, whole);
}

TEST(SysExChecksum, SevenBitTwosComplement)
{
    const uint8_t bytes[] = {0x11, 0x4D, 0x04, 0x00, 0x00, 0x00, 0x01, 0x02};
    unsigned sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    // The bytes add up to 101, so the checksum is 128 - 101 = 27. The outer remainder matters when
    // the sum is a multiple of 128: the result must then be 0, since 128 does not fit in seven
    // bits.
    EXPECT_EQ(BulkChecksum(bytes, sizeof bytes), uint8_t((128 - sum % 128) % 128));
    EXPECT_EQ((BulkChecksum(bytes, sizeof bytes) + sum) % 128, 0u);
    EXPECT_EQ(BulkChecksum(bytes, 0), 0);
}

TEST(SysExBulk, BlockSplitAt3556)
{
    EXPECT_EQ(BulkBlockCount(3556), 1);
    EXPECT_EQ(BulkBlockCount(3557), 2);
    EXPECT_EQ(BulkBlockCount(0), 1) << "an empty item still goes as one empty block";
    EXPECT_EQ(BulkBlockCount(127 * 3556), 127);
    // 127 * 3556 is 451612, so one byte more would need a 128th block. Zero is the refusal, which
    // is why an empty item has to count as 1.
    EXPECT_EQ(BulkBlockCount(451613), 0) << "more than 127 blocks is not sent";
}

TEST(SysExBulk, BlockFrameAndParse)
{
    std::vector<uint8_t> data(3556, 0xA5);
    TSysExBytes msg;
    ASSERT_EQ(BuildBulkBlock(msg, 3, 'Y', 0x600, 1, 0, data.data(), data.size()), 0);
    size_t packed = PackedSize(3556);
    ASSERT_EQ(msg.size(), 14 + packed);
    EXPECT_LE(msg.size(), size_t(kMaxHandledMessage));
    EXPECT_EQ(msg[0], 0xF0);
    EXPECT_EQ(msg[2], 0x03);
    // The count covers the six bytes from the model byte through the two block bytes, plus the
    // packed data: 6 + 4064 = 4070. The checksum and F7 are not in it, nor is anything before the
    // model byte.
    EXPECT_EQ(Get14(&msg[4]), int(6 + packed));
    EXPECT_EQ(msg[6], 0x11);
    EXPECT_EQ(msg[7], 'Y');
    EXPECT_EQ(Get14(&msg[8]), 0x600);
    EXPECT_EQ(msg[10], 1);
    EXPECT_EQ(msg[11], 0);
    EXPECT_EQ(msg.back(), 0xF7);
    TBulkBlockView v;
    ASSERT_TRUE(ParseBulkBlock(msg.data(), msg.size(), &v));
    EXPECT_TRUE(v.checksumOk);
    EXPECT_EQ(v.packedLength, packed);
    // One flipped bit inside the packed data leaves the frame well formed. Parsing therefore
    // succeeds and reports the damage through checksumOk alone, so callers must test both.
    msg[20] ^= 0x01;
    ASSERT_TRUE(ParseBulkBlock(msg.data(), msg.size(), &v));
    EXPECT_FALSE(v.checksumOk);
    EXPECT_FALSE(ParseBulkBlock(msg.data(), msg.size() - 1, &v)) << "truncated";
    EXPECT_EQ(BuildBulkBlock(msg, 0, 'Y', 0x4000, 0, 0, data.data(), 1), kResultFail);
}

TEST(SysExCommands, FramesAndLengths)
{
    TSysExBytes m;
    ASSERT_EQ(BuildLibStoreRecall(m, 2, "LibStr__", "SCENE___", 5, LibItemFor(0, 0, 0)), 0);
    ASSERT_EQ(m.size(), 27u);
    const uint8_t head[] = {0xF0, 0x43, 0x12, 0x3E, 0x11, 0x00};
    EXPECT_EQ(std::memcmp(m.data(), head, 6), 0);
    EXPECT_EQ(std::memcmp(&m[6], "LibStr__SCENE___", 16), 0);
    EXPECT_EQ(Get14(&m[22]), 5);
    // Numbers travel as two 7-bit bytes, high part first: 512 is 4 * 128 + 0, sent as 04 00.
    EXPECT_EQ(Get14(&m[24]), 512);

    ASSERT_EQ(BuildLibUndo(m, 0, 2, "SCENE___"), 0);
    EXPECT_EQ(m.size(), 27u);
    EXPECT_EQ(std::memcmp(&m[6], "LibRclUd", 8), 0);
    ASSERT_EQ(BuildLibEdit(m, 0, 2, 7, 7, 7, "INEQ____"), 0);
    EXPECT_EQ(m.size(), 29u);
    EXPECT_EQ(std::memcmp(&m[6], "LibClr__", 8), 0);
    // An operation number without a command is refused, even though the entry numbers are in
    // range.
    EXPECT_EQ(BuildLibEdit(m, 0, 7, 0, 0, 0, "INEQ____"), kResultFail);
    ASSERT_EQ(BuildLibAttribute(m, 0, "SCENE___", 3, 325, 0, 0, 0x80000001u), 0);
    EXPECT_EQ(m.size(), 36u);
    EXPECT_EQ(Get32From5(&m[30]), 0x80000001u);
    ASSERT_EQ(BuildChannelPair(m, 0, 1, 2, "PAIRONCP"), 0);
    EXPECT_EQ(m.size(), 27u);
    ASSERT_EQ(BuildLibExist(m, 1, "DYNA____", 0), 0);
    EXPECT_EQ(m.size(), 25u);
    EXPECT_EQ(m[2], 0x31);
    BuildRequestSubId32(m, 4);
    EXPECT_EQ(m, (TSysExBytes {0xF0, 0x43, 0x34, 0x3E, 0x11, 0x32, 0xF7}));
    BuildRequestVersion(m, 0, 1);
    EXPECT_EQ(m, (TSysExBytes {0xF0, 0x43, 0x30, 0x3E, 0x11, 0x31, 0x01, 0xF7}));
    ASSERT_EQ(BuildBulkRequest(m, 0, 'S', 0x201), 0);
    EXPECT_EQ(m, (TSysExBytes {0xF0, 0x43, 0x20, 0x3E, 0x11, 'S', 0x04, 0x01, 0xF7}));
}

TEST(SysExCommands, Entry16384IsRefusedEverywhere)
{
    // 16384 is the first value that two 7-bit bytes cannot hold. The message starts empty and must
    // end empty, so a refused command leaves no partial bytes to be sent.
    TSysExBytes m;
    EXPECT_EQ(BuildLibStoreRecall(m, 0, "LibRcl__", "SCENE___", 16384, 0), kResultFail);
    EXPECT_EQ(BuildLibEdit(m, 0, 0, 16384, 0, 0, "SCENE___"), kResultFail);
    EXPECT_EQ(BuildLibAttribute(m, 0, "SCENE___", 16384, 1, 0, 0, 0), kResultFail);
    EXPECT_EQ(BuildLibExist(m, 0, "SCENE___", 16384), kResultFail);
    EXPECT_EQ(BuildBulkRequest(m, 0, 'M', 16384), kResultFail);
    EXPECT_TRUE(m.empty());
}

TEST(DataBlockTables, CountsAndTellingRows)
{
    EXPECT_EQ(DataBlockTableSize(0), 31);
    EXPECT_EQ(DataBlockTableSize(kConsoleFileTableKind), 20);
    EXPECT_EQ(DataBlockTableSize(kUserKeyFileTableKind), 5);
    const TDataBlockRec* r = FindBlockById("DYNA____");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->blockNumber, 7);
    EXPECT_EQ(r->firstBulkItem, 0x200);
    r = FindBlockByItem(7, 0x605);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->subBlock, 1u);
    EXPECT_EQ(FindBlockByItem(7, 0x638), nullptr);
    EXPECT_EQ(FindBlockByNumber(-30)->letter, 's');
    EXPECT_EQ(FindBlockById("NOSUCHID"), nullptr);
    const TDataBlockRec* table = DataBlockTable(0);
    for (int i = 0; i < 31; ++i) {
        // Row 23 sits between the two ranges and keeps offset 0, so they must not be merged into
        // one.
        bool offset1 = (i >= 16 && i <= 22) || (i >= 24 && i <= 26);
        EXPECT_EQ(table[i].firstEntryOffset, offset1 ? 1u : 0u) << i;
    }
    EXPECT_EQ(FindBlockByRecordType(kConsoleFileTableKind, 0x34)->firstEntryOffset, 1u);
    EXPECT_EQ(FindBlockByRecordType(kUserKeyFileTableKind, 0x41)->count, 4);
}

TEST(DataBlockTables, ItemMapBothWays)
{
    struct Case {
        int library, kind, index, item;
    } cases[] = {{0, 0, 3, 512}, {4, 1, 3, 515}, {7, 1, 2, 1282}, {6, 2, 0, 1024}, {9, 0, 3, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(LibItemFor(c.library, c.kind, c.index), c.item);
        // Starting at -1 makes an output that was never written show up as a failure.
        int kind = -1, index = -1;
        LibChannelForItem(c.library, c.item, &kind, &index);
        EXPECT_EQ(kind, c.kind);
        // Library 0 maps index 3 to the same item as index 0, 512, so the index cannot be
        // recovered and comes back as 0.
        EXPECT_EQ(index, c.library == 0 ? 0 : c.index);
    }
    EXPECT_EQ(LibItemFor(2, 0, 9), 9) << "a pair not in the map sends the index";
    int kind = 0, index = 1;
    // For an unmapped item the way back is not the inverse: the item number lands in kind and the
    // index is set to 0.
    LibChannelForItem(2, 77, &kind, &index);
    EXPECT_EQ(kind, 77);
    EXPECT_EQ(index, 0);
}

} // namespace
