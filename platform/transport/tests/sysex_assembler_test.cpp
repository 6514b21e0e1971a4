// The one SysEx stream assembler of the host and the memory interface: the
// stream cut into whole messages, whatever the pieces, with the edge cases
// both former copies handled.

#include "platform/transport/sysex_assembler.h"

#include <gtest/gtest.h>

#include <QList>

#include <initializer_list>

namespace {

// Taking int values lets the callers write status bytes above 0x7F in braces without a cast;
// char(v) keeps the low eight bits.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// A message of n bytes in all, F0 and F7 included.
QByteArray Message(int n)
{
    // The filler lies below 0x80, so it is a data byte and cannot end the message early. n must be
    // at least 2, or F7 overwrites F0.
    QByteArray m(n, 0x22);
    m[0] = char(0xF0);
    m[n - 1] = char(0xF7);
    return m;
}

// The pieces go in order into one assembler, and both counts are read after the last piece.
struct AssemblerCase {
    const char* name;
    int limit;
    QList<QByteArray> pieces;
    QList<QByteArray> expected;
    int truncated;
    int oversize;
};

TEST(SysExAssembler, CutsTheStreamIntoWholeMessages)
{
    const QByteArray m1 = Bytes({0xF0, 0x43, 0x10, 0x3E, 0x11, 0x01, 0xF7});
    const QByteArray m2 = Bytes({0xF0, 0x43, 0x30, 0x3E, 0xF7});
    const QByteArray big = Message(5000);
    // The limit counts F0 and F7 too: 5000 bytes pass a limit of 5000 and fail one of 4999. A
    // message over the limit counts as oversize once its F7 comes; if a new F0 cuts it first, it
    // counts as truncated instead, as the last case shows.
    const AssemblerCase cases[] = {
        {"whole", 100, {m1}, {m1}, 0, 0},
        {"split in single bytes", 100, {m1.left(1), m1.mid(1, 1), m1.mid(2, 3), m1.mid(5)}, {m1}, 0, 0},
        {"two in one piece", 100, {m1 + m2}, {m1, m2}, 0, 0},
        {"real time inside and between",
         100,
         {Bytes({0xF8}) + m1.left(3) + Bytes({0xF8, 0xFE}) + m1.mid(3)},
         {m1},
         0,
         0},
        {"channel messages around", 100, {Bytes({0x90, 0x40, 0x7F}) + m1 + Bytes({0x80, 0x40, 0})}, {m1}, 0, 0},
        {"F7 without a start", 100, {Bytes({0x01, 0xF7}) + m2}, {m2}, 0, 0},
        {"cut by a status byte", 100, {m1.left(4) + Bytes({0x90, 0x40}) + m2}, {m2}, 1, 0},
        {"cut by a new start", 100, {m1.left(4) + m2}, {m2}, 1, 0},
        {"unfinished at the end", 100, {m2 + m1.left(4)}, {m2}, 0, 0},
        {"large message in pieces", 1 << 20, {big.left(1000), big.mid(1000)}, {big}, 0, 0},
        {"exactly the limit passes", 5000, {big}, {big}, 0, 0},
        {"one byte over the limit is dropped whole", 4999, {big + m1}, {m1}, 0, 1},
        {"a start after an overlong message begins afresh", 100, {big.left(300) + m2}, {m2}, 1, 0},
    };
    for (const AssemblerCase& c : cases) {
        // A new assembler for each case keeps unfinished bytes and counts from reaching the next
        // one.
        TSysExAssembler_qarn3 a(c.limit);
        QList<QByteArray> got;
        for (const QByteArray& p : c.pieces)
            a.feed(p, [&](const QByteArray& m) { got << m; });
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(a.truncatedCount(), c.truncated) << c.name;
        EXPECT_EQ(a.oversizeCount(), c.oversize) << c.name;
    }
}

TEST(SysExAssembler, ResetDropsTheUnfinishedMessage)
{
    const QByteArray m = Bytes({0xF0, 0x43, 0x10, 0x3E, 0x11, 0x01, 0xF7});
    TSysExAssembler_qarn3 a(100);
    QList<QByteArray> got;
    auto sink = [&](const QByteArray& message) { got << message; };
    a.feed(m.left(4), sink);
    // Without the reset the next piece, 11 01 F7, would complete the message begun above. After it
    // those bytes have no start and give nothing, while the whole message fed last shows that the
    // assembler still works.
    a.reset();
    a.feed(m.mid(4), sink);
    EXPECT_TRUE(got.isEmpty());
    a.feed(m, sink);
    EXPECT_EQ(got, QList<QByteArray> {m});
}

} // namespace
