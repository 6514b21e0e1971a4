/*
 * Hands built replies and bulk blocks to the response handlers and checks which ones they take and
 * with what result. matchMessage decides whether a message belongs to the handler and reads it;
 * waitCompleted then returns the result, or a timeout if nothing completed the handler. The bulk
 * receive tests also look into the store of the link model, where a finished dump ends up, to see
 * that a refused one leaves nothing behind.
 */
#include "console/memapi/mem_response_handlers.h"
#include "console/memapi/mem_sysex_cmd.h"
#include "console/model/mem_element_index.h"
#include "tests/support/link_test_model.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The first byte of the tail is position 17 in the numbering used below. The tail brings its own
// F7, so a test can put another byte in its place.
TSysExBytes Reply(const char* id, const char* type, std::initializer_list<uint8_t> tail)
{
    TSysExBytes m;
    BuildLibCommandHeader(m, 0, id, type, false);
    m.insert(m.end(), tail);
    return m;
}

TEST(ResponseHandlers, LibraryRepliesMatchOnIdsEntryAndTerminator)
{
    // Edit reply: entry at 17-18, result at 23-27, F7 at 28.
    auto clr = Reply("RLibClr_", "INEQ____", {0x00, 0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0x05, 0xF7});
    TLibEditResponseHandler other("INEQ____", 8, "RLibClr_");
    EXPECT_FALSE(other.matchMessage(clr.data(), int(clr.size()))) << "another entry";
    TLibEditResponseHandler wrongType("GEQ_____", 7, "RLibClr_");
    EXPECT_FALSE(wrongType.matchMessage(clr.data(), int(clr.size())));
    TLibEditResponseHandler shortId("INEQ____", 7, "RLib");
    EXPECT_FALSE(shortId.matchMessage(clr.data(), int(clr.size()))) << "a reply id must be 8 characters";
    TLibEditResponseHandler h("INEQ____", 7, "RLibClr_");
    EXPECT_FALSE(h.matchMessage(clr.data(), int(clr.size()) - 1)) << "truncated";
    ASSERT_TRUE(h.matchMessage(clr.data(), int(clr.size())));
    // The five result bytes 0, 0, 0, 0, 5 read as 5. A wait of 0 is enough, since matchMessage has
    // already completed the handler.
    EXPECT_EQ(h.waitCompleted(0), 5);

    // Store reply: result at 21-25, F7 at 26; another entry is ignored.
    auto str = Reply("RLibStr_", "SCENE___", {0x00, 0x03, 0, 0, 0, 0, 0, 0, 0, 0xF7});
    TLibStoreRecallResponseHandler s4("SCENE___", 4, "RLibStr_");
    EXPECT_FALSE(s4.matchMessage(str.data(), int(str.size())));
    TLibStoreRecallResponseHandler s3("SCENE___", 3, "RLibStr_");
    ASSERT_TRUE(s3.matchMessage(str.data(), int(str.size())));
    EXPECT_EQ(s3.waitCompleted(0), 0);

    // Attribute reply: no entry, result at 17-21.
    auto atr = Reply("RLibAtrb", "SCENE___", {0, 0, 0, 0, 0x01, 0xF7});
    // Entry 99 does not prevent the match, as this reply carries no entry to compare it with.
    TLibAttrResponseHandler a("SCENE___", 99, "RLibAtrb", 325, 0, 0);
    ASSERT_TRUE(a.matchMessage(atr.data(), int(atr.size())));
    EXPECT_EQ(a.waitCompleted(0), 1);
}

TEST(ResponseHandlers, ExistsReplyWithoutTerminatorLeavesOutputsCleared)
{
    uint8_t used = 9;
    short first = 9, last = 9;
    // The constructor already clears the outputs: the 9s are 0 before a message comes, and a
    // refused reply must leave them so.
    TLibExistsResponseHandler h(&used, &first, &last, "DYNA____");
    EXPECT_EQ(used, 0);
    EXPECT_EQ(first, 0);
    auto bad = Reply("LibExist", "DYNA____", {1, 0, 0, 0, 5, 0, 9, 0x00});
    EXPECT_FALSE(h.matchMessage(bad.data(), int(bad.size())));
    EXPECT_EQ(used, 0);
    EXPECT_EQ(last, 0);
    // After the 1 for used and a pair 0, 0 come the pairs 0, 5 for first and 0, 9 for last.
    auto good = Reply("LibExist", "DYNA____", {1, 0, 0, 0, 5, 0, 9, 0xF7});
    ASSERT_TRUE(h.matchMessage(good.data(), int(good.size())));
    EXPECT_EQ(used, 1);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 9);
}

TEST(ResponseHandlers, BulkAcknowledgements)
{
    // The item is sent as two 7-bit halves, high one first: 0x04, 0x00 is 4 * 128 = 512 = 0x200.
    auto pkt = Reply("RBulkPkt", "SCENE___", {0x04, 0x00, 0, 1, 0xF7});
    // After the last block the handler has to wait for RBulkRcv, which carries the result;
    // completing on RBulkPkt would end the wait without it.
    TBulkResponseHandler lastBlock("SCENE___", 0x200, true);
    EXPECT_FALSE(lastBlock.matchMessage(pkt.data(), int(pkt.size()))) << "RBulkPkt to the last block is ignored";
    EXPECT_EQ(lastBlock.waitCompleted(10), kResultTimeout);
    TBulkResponseHandler middle("SCENE___", 0x200, false);
    EXPECT_TRUE(middle.matchMessage(pkt.data(), int(pkt.size())));
    auto rcv = Reply("RBulkRcv", "SCENE___", {0x04, 0x00, 0, 0, 0, 0, 0x17, 0xF7});
    TBulkResponseHandler done("SCENE___", 0x200, true);
    ASSERT_TRUE(done.matchMessage(rcv.data(), int(rcv.size())));
    EXPECT_EQ(done.waitCompleted(0), 0x17);
}

struct BulkRcvFixture : ::testing::Test {
    TLinkTestModel model;
    // Each block names the last block, blocks - 1, and then its own number. Empty data must still
    // give one block, of size 0, because the empty dump test uses the first element.
    std::vector<TSysExBytes> Dump(const QByteArray& data, char letter = 'M', int item = 0x200)
    {
        std::vector<TSysExBytes> out;
        int blocks = BulkBlockCount(size_t(data.size()));
        for (int b = 0; b < blocks; ++b) {
            int off = b * kBulkBlockBytes;
            TSysExBytes m;
            BuildBulkBlock(m, 0, letter, item, blocks - 1, b, reinterpret_cast<const uint8_t*>(data.constData()) + off,
                           size_t(std::min<int>(kBulkBlockBytes, int(data.size()) - off)));
            out.push_back(m);
        }
        return out;
    }
};

TEST_F(BulkRcvFixture, ReassemblesInOrderAndRefusesOutOfOrder)
{
    QByteArray data(5000, 0);
    // Steps of 7 run through all 256 byte values, so the data includes bytes with the top bit set,
    // which have to survive the transport in 7-bit bytes.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    auto blocks = Dump(data);
    ASSERT_EQ(blocks.size(), 2u);
    TBulkRcvResponseHandler h(QStringLiteral("Receiving Current Scene... [%1:%2:%3]"), nullptr, &model, nullptr, 0x200,
                              'M', 0);
    // The refusal leaves the handler usable: it still takes block 0 and then block 1.
    EXPECT_FALSE(h.matchMessage(blocks[1].data(), int(blocks[1].size()))) << "out of order";
    EXPECT_TRUE(h.matchMessage(blocks[0].data(), int(blocks[0].size())));
    EXPECT_FALSE(h.completed());
    EXPECT_TRUE(h.matchMessage(blocks[1].data(), int(blocks[1].size())));
    EXPECT_EQ(h.waitCompleted(0), 0);
    EXPECT_EQ(model.store.blocks[0][0x200], data);
}

TEST_F(BulkRcvFixture, EmptyDumpWritesAnEmptyBlockAndBadChecksumFails)
{
    // The old value shows that an empty dump replaces what was there: the store has no entry for
    // 0x200 afterwards.
    model.store.blocks[0][0x200] = QByteArray("old");
    auto blocks = Dump(QByteArray());
    TBulkRcvResponseHandler h(QStringLiteral("%1 %2 %3"), nullptr, &model, nullptr, 0x200, 'M', 0);
    ASSERT_TRUE(h.matchMessage(blocks[0].data(), int(blocks[0].size())));
    EXPECT_EQ(h.waitCompleted(0), 0);
    EXPECT_EQ(model.store.blocks[0].count(0x200), 0u);

    auto bad = Dump(QByteArray("abcdefgh"));
    // The byte before F7 is the checksum. With one bit flipped the message is still well formed,
    // so it is matched and ends the wait with an error, unlike the damage in the next test, which
    // is not matched at all.
    bad[0][bad[0].size() - 2] ^= 1;
    TBulkRcvResponseHandler h2(QStringLiteral("%1 %2 %3"), nullptr, &model, nullptr, 0x200, 'M', 0);
    ASSERT_TRUE(h2.matchMessage(bad[0].data(), int(bad[0].size())));
    EXPECT_EQ(h2.waitCompleted(0), kBulkRcvBadData);
}

// Damage of the line that the 7-bit checksum does not see: a byte count
// lowered so that the byte at its new end is the checksum of the shorter
// block, a data byte whose top bit was set, a block that runs on past its F7
// position. None is taken; the whole block afterwards is, and only it
// reaches the model.
TEST_F(BulkRcvFixture, BlocksWhoseLengthOrBytesAreDamagedAreNotTaken)
{
    QByteArray data(40, 0);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(0x21 + i);
    const TSysExBytes good = Dump(data).at(0);
    const int countAt = 5, dataAt = 12; // low byte of the byte count; first packed byte
    const int packed = int(good.size()) - dataAt - 2;
    struct Case {
        const char* name;
        std::function<void(TSysExBytes&)> damage;
    };
    const Case cases[] = {
        {"count shortened, its end a fitting checksum",
         [&](TSysExBytes& m) {
             const int shorter = packed - 8;
             // The count includes the six bytes in front of the data, hence 6 + shorter. With a
             // fitting checksum at the new end, only the distance to F7 shows that the count is
             // wrong.
             m[countAt] = uint8_t(6 + shorter);
             m[size_t(dataAt + shorter)] = BulkChecksum(m.data() + 6, size_t(6 + shorter));
         }},
        {"top bit of a data byte set", [&](TSysExBytes& m) { m[size_t(dataAt + 3)] |= 0x80; }},
        {"bytes after the checksum", [&](TSysExBytes& m) { m.insert(m.end() - 1, uint8_t(0x05)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSysExBytes damaged = good;
        c.damage(damaged);
        // The case before leaves the whole block in the store, which would look like a write by
        // the damaged one.
        model.store.blocks[0].erase(0x200);
        TBulkRcvResponseHandler h(QStringLiteral("%1 %2 %3"), nullptr, &model, nullptr, 0x200, 'M', 0);
        EXPECT_FALSE(h.matchMessage(damaged.data(), int(damaged.size())));
        EXPECT_FALSE(h.completed());
        EXPECT_EQ(model.store.blocks[0].count(0x200), 0u) << "nothing written";
        // A handler that completed on the damaged block can no longer show that it takes the whole
        // one, so the rest is skipped.
        if (h.completed())
            continue;
        EXPECT_TRUE(h.matchMessage(good.data(), int(good.size())));
        EXPECT_EQ(h.waitCompleted(0), 0);
        EXPECT_EQ(model.store.blocks[0][0x200], data);
    }
}

TEST_F(BulkRcvFixture, FastSyncBlockThatDoesNotFitIsRefused)
{
    model.store.values[TLinkStore::Key(ElemIdx::kCodec, 1, 0)] = 1; // Fast Sync on
    // A raw Fast Sync block of 5000 data bytes unpacks past the 4096-byte area.
    QByteArray big(5001, 'x');
    // The first byte 0 marks the block as raw and is not data, which leaves 5000 of the 5001
    // bytes.
    big[0] = 0;
    TSysExBytes m;
    ASSERT_EQ(
        BuildBulkBlock(m, 0, 'M', 0x200, 0, 0, reinterpret_cast<const uint8_t*>(big.constData()), size_t(big.size())),
        0);
    TBulkRcvResponseHandler h(QStringLiteral("%1 %2 %3"), nullptr, &model, nullptr, 0x200, 'M', 0);
    // The message itself is well formed and therefore matched; the excess size shows in the
    // result.
    ASSERT_TRUE(h.matchMessage(m.data(), int(m.size())));
    EXPECT_EQ(h.waitCompleted(0), kBulkRcvBadData);
    EXPECT_EQ(model.store.blocks[0].count(0x200), 0u) << "nothing written";

    // A compressed block without a decompressor is refused too; a raw one fits.
    QByteArray small("\x00"
                     "abc",
                     4);
    // The literal of small is split because \x00abc would be read as a single hex escape, and its
    // length 4 is given because counting would stop at the leading zero. That zero is the raw
    // marker and is dropped, so abc is stored.
    BuildBulkBlock(m, 0, 'M', 0x200, 0, 0, reinterpret_cast<const uint8_t*>(small.constData()), 4);
    TBulkRcvResponseHandler ok(QStringLiteral("%1 %2 %3"), nullptr, &model, nullptr, 0x200, 'M', 0);
    ASSERT_TRUE(ok.matchMessage(m.data(), int(m.size())));
    EXPECT_EQ(ok.waitCompleted(0), 0);
    EXPECT_EQ(model.store.blocks[0][0x200], QByteArray("abc"));
}

} // namespace
