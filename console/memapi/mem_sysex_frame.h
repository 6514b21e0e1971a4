// The frame of every message the editor sends to the console, and the number
// encodings of its bodies.
//
// A message is F0, the maker byte 43, a device byte (a class in the high
// nibble, the device number in the low one), the group 3E, the model 11, a
// body that starts with a sub-id, and F7. A bulk dump carries its byte count
// between the group and the model byte. 14-bit numbers travel as two bytes,
// high 7 bits first; a 32-bit value as five groups of bits 31..28, 27..21,
// 20..14, 13..7, 6..0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using TSysExBytes = std::vector<uint8_t>;

enum : uint8_t {
    kSysExStart = 0xF0,
    kSysExEnd = 0xF7,
    kSysExMaker = 0x43,
    kSysExGroup = 0x3E,
    kSysExModel = 0x11,
    kDeviceBulk = 0x00,
    kDeviceCommand = 0x10,
    kDeviceBulkRequest = 0x20,
    kDeviceRequest = 0x30,
    kSubIdCommand = 0x00,
    kSubIdParameter = 0x01,
    kSubIdMeter = 0x21,
    kSubIdTimeCode = 0x2B,
    kSubIdVersion = 0x31,
    kSubIdCompatibility = 0x32,
    kSubIdAlive = 0x7F // the console's sign of life: F0 43 1n 3E 11 7F F7
};

// Bytes before the body: F0 43 device 3E 11.
constexpr size_t kSysExHeaderLength = 5;

namespace MemLinkMsg {
inline void put14(uint8_t* at, int v)
{
    at[0] = uint8_t((v >> 7) & 0x7F);
    at[1] = uint8_t(v & 0x7F);
}
inline int get14(const uint8_t* at) { return (int(at[0] & 0x7F) << 7) | int(at[1] & 0x7F); }
// True when every byte of the range is a 7-bit data byte (no status byte,
// which a message received whole never holds before its F7).
inline bool dataBytes(const uint8_t* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] & 0x80)
            return false;
    return true;
}

inline void putValue(uint8_t* at, uint32_t v)
{
    at[0] = uint8_t((v >> 28) & 0x0F);
    at[1] = uint8_t((v >> 21) & 0x7F);
    at[2] = uint8_t((v >> 14) & 0x7F);
    at[3] = uint8_t((v >> 7) & 0x7F);
    at[4] = uint8_t(v & 0x7F);
}
inline uint32_t getValue(const uint8_t* at)
{
    return (uint32_t(at[0] & 0x0F) << 28) | (uint32_t(at[1] & 0x7F) << 21) | (uint32_t(at[2] & 0x7F) << 14) |
           (uint32_t(at[3] & 0x7F) << 7) | uint32_t(at[4] & 0x7F);
}
} // namespace MemLinkMsg

// Writes one message, either into a caller's buffer of fixed capacity (nothing
// is written past it) or into a byte vector. The constructor writes the
// header, the calls append the body in order, End() appends F7.
class TSysExFrame {
public:
    TSysExFrame(uint8_t* buffer, size_t capacity, uint8_t deviceClass, uint8_t device)
        : m_buffer(buffer), m_capacity(capacity)
    {
        Header(deviceClass, device);
        Byte(kSysExModel);
    }
    // out is cleared first.
    TSysExFrame(TSysExBytes& out, uint8_t deviceClass, uint8_t device) : m_out(&out)
    {
        out.clear();
        Header(deviceClass, device);
        Byte(kSysExModel);
    }

    // A bulk dump: F0 43 0n 3E, the byte count from the model byte to the
    // checksum, then 11.
    static TSysExFrame Bulk(TSysExBytes& out, uint8_t device, int byteCount)
    {
        TSysExFrame f(out);
        f.Header(kDeviceBulk, device);
        f.Number14(byteCount);
        f.Byte(kSysExModel);
        return f;
    }

    TSysExFrame& Byte(uint8_t b)
    {
        if (uint8_t* at = Append(1))
            *at = b;
        return *this;
    }
    TSysExFrame& Bytes(const void* data, size_t length)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        if (uint8_t* at = Append(length))
            for (size_t i = 0; i < length; ++i)
                at[i] = p[i];
        return *this;
    }
    TSysExFrame& Number14(int v)
    {
        if (uint8_t* at = Append(2))
            MemLinkMsg::put14(at, v);
        return *this;
    }
    TSysExFrame& Value32(uint32_t v)
    {
        if (uint8_t* at = Append(5))
            MemLinkMsg::putValue(at, v);
        return *this;
    }
    // length new bytes for the caller to fill; null when they do not fit.
    uint8_t* Append(size_t length)
    {
        if (m_out) {
            m_out->resize(m_size + length);
            uint8_t* at = m_out->data() + m_size;
            m_size += length;
            return at;
        }
        if (m_overflow || length > m_capacity - m_size) {
            m_overflow = true;
            return nullptr;
        }
        uint8_t* at = m_buffer + m_size;
        m_size += length;
        return at;
    }
    // The bytes written so far.
    const uint8_t* Data() const { return m_out ? m_out->data() : m_buffer; }
    size_t Size() const { return m_size; }
    // Appends F7; the message's length, 0 when it did not fit the buffer.
    size_t End()
    {
        Byte(kSysExEnd);
        return m_overflow ? 0 : m_size;
    }

private:
    explicit TSysExFrame(TSysExBytes& out) : m_out(&out) { out.clear(); }
    void Header(uint8_t deviceClass, uint8_t device)
    {
        Byte(kSysExStart);
        Byte(kSysExMaker);
        Byte(uint8_t(deviceClass | (device & 0x0F)));
        Byte(kSysExGroup);
    }

    uint8_t* m_buffer = nullptr;
    size_t m_capacity = 0;
    TSysExBytes* m_out = nullptr;
    size_t m_size = 0;
    bool m_overflow = false;
};
