// The one frame of every message the editor sends: the messages each former
// writer produced, byte for byte, and a buffer that is too small.

#include "console/memapi/mem_sysex_frame.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/memapi/mem_link_messages.h"
#include "console/memapi/mem_sysex_cmd.h"

namespace {

// The message is built through a callable, so it is made only when its case is compared, and the
// name tells which one failed.
struct FrameCase {
    const char* name;
    std::function<TSysExBytes()> build;
    TSysExBytes expected;
};

// A message written into a fixed buffer, returned as the bytes End() counted.
TSysExBytes Fixed(size_t capacity, const std::function<size_t(uint8_t*, size_t)>& write)
{
    // The capacity is both the vector's size and the limit given to the writer. A message that
    // does not fit makes End() return 0, so the result is empty and the comparison fails.
    TSysExBytes buffer(capacity);
    buffer.resize(write(buffer.data(), capacity));
    return buffer;
}

TEST(SysExFrame, EveryMessageKind)
{
    const FrameCase cases[] = {
        {"parameter change, device masked to its low nibble",
         [] {
             TSysExBytes m(MemLinkMsg::kParamChangeLength);
             // Device 0x13 is cut to 3 and joined with the command's 0x10. 305 becomes 02 31 (2 *
             // 128 + 49), and 0x1FF goes out as 01 7F, its low eight bits. The 32-bit value takes
             // five bytes, the first holding only the top four bits, 0F.
             MemLinkMsg::paramChange(m.data(), 0x13, 305, 0x1FF, 130, 0xFFFFFFFFu);
             return m;
         },
         {0xF0, 0x43, 0x13, 0x3E, 0x11, 0x01, 0x02, 0x31, 0x01, 0x7F, 0x01, 0x02, 0x0F, 0x7F, 0x7F, 0x7F, 0x7F, 0xF7}},
        {"parameter request",
         [] {
             TSysExBytes m(MemLinkMsg::kParamRequestLength);
             // The sub-id is the same 01 as in a parameter change; the high digit of the device
             // byte, 3 instead of 1, marks the request, which ends without a value.
             MemLinkMsg::paramRequest(m.data(), 2, 50, 0, 47);
             return m;
         },
         {0xF0, 0x43, 0x32, 0x3E, 0x11, 0x01, 0x00, 0x32, 0x00, 0x00, 0x00, 0x2F, 0xF7}},
        {"compatibility request",
         [] {
             return Fixed(7, [](uint8_t* b, size_t n) {
                 return TSysExFrame(b, n, kDeviceRequest, 4).Byte(kSubIdCompatibility).End();
             });
         },
         {0xF0, 0x43, 0x34, 0x3E, 0x11, 0x32, 0xF7}},
        {"time-code stop",
         [] {
             return Fixed(8, [](uint8_t* b, size_t n) {
                 return TSysExFrame(b, n, kDeviceRequest, 0).Byte(kSubIdTimeCode).Byte(0x7F).End();
             });
         },
         {0xF0, 0x43, 0x30, 0x3E, 0x11, 0x2B, 0x7F, 0xF7}},
        {"meter request",
         [] {
             return Fixed(12, [](uint8_t* b, size_t n) {
                 // The length is passed explicitly because the data contains zero bytes, which
                 // would end an ordinary C string after two.
                 return TSysExFrame(b, n, kDeviceRequest, 1).Byte(kSubIdMeter).Bytes("\x01\x02\x00\x00\x18", 5).End();
             });
         },
         {0xF0, 0x43, 0x31, 0x3E, 0x11, 0x21, 0x01, 0x02, 0x00, 0x00, 0x18, 0xF7}},
        {"library command",
         [] {
             TSysExBytes m;
             BuildLibStoreRecall(m, 1, "LibRcl__", "SCENE___", 3, 0x200);
             return m;
         },
         {0xF0, 0x43, 0x11, 0x3E, 0x11, 0x00, 'L', 'i', 'b',  'R',  'c',  'l',  '_', '_',
          'S',  'C',  'E',  'N',  'E',  '_',  '_', '_', 0x00, 0x03, 0x04, 0x00, 0xF7}},
        {"bulk request",
         [] {
             TSysExBytes m;
             BuildBulkRequest(m, 0, 'S', 0x201);
             return m;
         },
         {0xF0, 0x43, 0x20, 0x3E, 0x11, 'S', 0x04, 0x01, 0xF7}},
        {"bulk block: byte count before the model byte, checksum before F7",
         [] {
             TSysExBytes m;
             const uint8_t data[1] = {0x81};
             // 0x81 packs to 40 01, so the count is 6 + 2 = 8. From the model byte on the sum is
             // 163, or 35 modulo 128, and 128 - 35 gives the checksum 0x5D.
             BuildBulkBlock(m, 2, 'M', 0x200, 0, 0, data, 1);
             return m;
         },
         {0xF0, 0x43, 0x02, 0x3E, 0x00, 0x08, 0x11, 'M', 0x04, 0x00, 0x00, 0x00, 0x40, 0x01, 0x5D, 0xF7}},
    };
    for (const FrameCase& c : cases)
        EXPECT_EQ(c.build(), c.expected) << c.name;
}

TEST(SysExFrame, TooSmallABufferIsNeverWrittenPast)
{
    // The buffer is one byte longer than the capacity given to the frame. The 0xAA in that last
    // byte reveals a write past the limit without leaving the array.
    uint8_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), 0xAA);
    // Seven bytes fit; the eighth would be F7 but the value needs five more.
    EXPECT_EQ(TSysExFrame(buffer, 7, kDeviceCommand, 0).Byte(kSubIdParameter).Value32(1).End(), 0u);
    EXPECT_EQ(buffer[7], 0xAA);
    // Exactly the message's size fits.
    EXPECT_EQ(TSysExFrame(buffer, 7, kDeviceRequest, 0).Byte(kSubIdCompatibility).End(), 7u);
    EXPECT_EQ(buffer[6], kSysExEnd);
}

TEST(SysExFrame, VectorFormStartsAfresh)
{
    // The three old bytes must vanish when the frame is constructed, so one vector can be reused
    // for message after message. Size() counts 7 bytes before the end, and End() adds F7 to make
    // 8.
    TSysExBytes m {1, 2, 3};
    TSysExFrame f(m, kDeviceRequest, 5);
    f.Byte(kSubIdVersion).Byte(1);
    EXPECT_EQ(f.Size(), kSysExHeaderLength + 2);
    EXPECT_EQ(f.End(), 8u);
    EXPECT_EQ(m, (TSysExBytes {0xF0, 0x43, 0x35, 0x3E, 0x11, 0x31, 0x01, 0xF7}));
}

} // namespace
