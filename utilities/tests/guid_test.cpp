// GUIDs are kept in the platform UUID byte order: both ways are a copy.
#include "platform/sdk/guid.h"

#include <gtest/gtest.h>

#include <QUuid>

namespace {

// The first three values are given as numbers, the last eight as single bytes.
constexpr W_GUID_qarn3 kSample(0x814B47E3, 0xF1BF, 0x4F0B, 0xBF, 0xA4, 0x2F, 0x52, 0xC0, 0x43, 0x83, 0xB7);
// The same GUID with each number's high byte first: 0x814B47E3 becomes 81 4B 47 E3, whatever the
// byte order of the processor.
const unsigned char kSampleBytes[16] = {0x81, 0x4B, 0x47, 0xE3, 0xF1, 0xBF, 0x4F, 0x0B,
                                        0xBF, 0xA4, 0x2F, 0x52, 0xC0, 0x43, 0x83, 0xB7};

TEST(GuidTest, BytesBothWays)
{
    EXPECT_EQ(0, std::memcmp(kSample.bytes(), kSampleBytes, 16));
    // The accessors must turn the stored bytes back into numbers.
    EXPECT_EQ(kSample.value1(), 0x814B47E3u);
    EXPECT_EQ(kSample.value2(), 0xF1BFu);
    EXPECT_EQ(kSample.value3(), 0x4F0Bu);

    const CFUUIDBytes uuid = kSample.toUUIDBytes();
    EXPECT_EQ(0, std::memcmp(&uuid, kSampleBytes, 16));
    EXPECT_TRUE(uuid == MakeUUIDBytes(0x814B47E3, 0xF1BF, 0x4F0B, 0xBF, 0xA4, 0x2F, 0x52, 0xC0, 0x43, 0x83, 0xB7));
    EXPECT_EQ(W_GUID_qarn3::fromUUIDBytes(uuid), kSample);
    EXPECT_EQ(W_GUID_qarn3::fromBytes(kSampleBytes), kSample);

    EXPECT_EQ(kSample.toString(), "814B47E3-F1BF-4F0B-BFA4-2F52C04383B7");
    // Starts false, so the true expected below has to come from fromString().
    bool ok = false;
    // Parsing accepts braces and lower case, though toString() writes neither.
    EXPECT_EQ(W_GUID_qarn3::fromString("{814b47e3-f1bf-4f0b-bfa4-2f52c04383b7}", &ok), kSample);
    EXPECT_TRUE(ok);
    EXPECT_EQ(kSample.toQUuid(), QUuid("{814B47E3-F1BF-4F0B-BFA4-2F52C04383B7}"));
    EXPECT_EQ(W_GUID_qarn3::fromQUuid(kSample.toQUuid()), kSample);

    // The last group is missing. ok still holds true from the earlier parse, so fromString() must
    // actively clear it.
    W_GUID_qarn3::fromString("814B47E3-F1BF-4F0B-BFA4", &ok);
    EXPECT_FALSE(ok);

    // Byte-for-byte comparison: one differing byte of data4 tells them apart.
    constexpr W_GUID_qarn3 other(0x814B47E3, 0xF1BF, 0x4F0B, 0xBF, 0xA4, 0x2F, 0x52, 0xC0, 0x43, 0x83, 0xB8);
    EXPECT_NE(other, kSample);
}

} // namespace
