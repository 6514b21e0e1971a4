// The byte ring: cutting to the free space and the stored bytes, the wrap,
// and the contiguous view.
#include "utilities/utl_circular_buffer.h"
#include "utilities/utl_com.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<unsigned char> bytes(int from, int n)
{
    std::vector<unsigned char> v;
    for (int i = 0; i < n; ++i)
        v.push_back(static_cast<unsigned char>(from + i));
    return v;
}

TEST(CircularBufferTest, WritesAreCutToTheFreeSpaceAndReadsWrapInOrder)
{
    CircularBuffer ring(8);
    EXPECT_EQ(ring.write(bytes(0, 6).data(), 6), 6);
    unsigned char out[16] = {};
    EXPECT_EQ(ring.read(out, 2), 2);
    EXPECT_EQ(ring.write(bytes(6, 2).data(), 2), 2); // fills up to the end
    EXPECT_EQ(ring.head(), 0); // and wraps
    EXPECT_EQ(ring.avail(), 6);

    // Holding 6 of 8, a write of 5 takes 2.
    EXPECT_EQ(ring.write(bytes(8, 5).data(), 5), 2);
    EXPECT_EQ(ring.avail(), 8);
    EXPECT_EQ(ring.write(bytes(20, 1).data(), 1), 0);

    // A read of 10 gets the 8 stored bytes in order across the wrap.
    EXPECT_EQ(ring.read(out, 10), 8);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 8), bytes(2, 8));
    EXPECT_EQ(ring.avail(), 0);
    EXPECT_EQ(ring.head(), ring.tail());
    EXPECT_EQ(ring.read(out, 1), 0);

    // A null destination skips bytes.
    ring.write(bytes(30, 3).data(), 3);
    EXPECT_EQ(ring.read(nullptr, 2), 2);
    EXPECT_EQ(ring.read(out, 5), 1);
    EXPECT_EQ(out[0], 32);
}

TEST(CircularBufferTest, ContiguousOnlyWithoutAWrap)
{
    CircularBuffer ring(8);
    ring.write(bytes(0, 6).data(), 6);
    ring.read(nullptr, 6);
    ring.write(bytes(10, 4).data(), 4); // positions 6, 7, 0, 1

    EXPECT_EQ(ring.contiguous(4), nullptr); // only 2 lie before the end
    EXPECT_EQ(ring.contiguous(5), nullptr); // more than stored
    const auto* two = static_cast<const unsigned char*>(ring.contiguous(2));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two[0], 10);
    EXPECT_EQ(two[1], 11);
    EXPECT_EQ(ring.avail(), 4); // nothing consumed

    ring.read(nullptr, 2);
    const auto* rest = static_cast<const unsigned char*>(ring.contiguous(2));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest[0], 12);
    EXPECT_EQ(rest[1], 13);
}

TEST(InterlockedExchangeAddTest, ReturnsTheValueBeforeTheAdd)
{
    long n = 5;
    EXPECT_EQ(InterlockedExchangeAdd(&n, 1), 5);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(InterlockedExchangeAdd(&n, 0), 6);
    EXPECT_EQ(InterlockedExchangeAdd(&n, -6), 6);
    EXPECT_EQ(n, 0);
}

} // namespace
