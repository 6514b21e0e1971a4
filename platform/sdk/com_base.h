// The COM-style base of every interface that crosses deliverables: IUnknown
// and interface identifiers passed by value as 16 bytes in the platform UUID
// byte order. Header only; every deliverable may include it.
#pragma once

#include "platform/sdk/result_codes.h"

#include <cstdint>
#include <cstring>

using ULONG = uint32_t;

// 16 identifier bytes, most significant byte first (the usual written form
// 0958ECA1-6709-... reads byte0 = 0x09, byte1 = 0x58, ...).
struct CFUUIDBytes {
    uint8_t byte0, byte1, byte2, byte3, byte4, byte5, byte6, byte7;
    uint8_t byte8, byte9, byte10, byte11, byte12, byte13, byte14, byte15;
};
using REFIID = CFUUIDBytes;
using CLSID = CFUUIDBytes;

inline bool operator==(const CFUUIDBytes& a, const CFUUIDBytes& b)
{
    return std::memcmp(&a, &b, sizeof(CFUUIDBytes)) == 0;
}
inline bool operator!=(const CFUUIDBytes& a, const CFUUIDBytes& b) { return !(a == b); }

// Builds the bytes from the written form's fields.
constexpr CFUUIDBytes MakeUUIDBytes(uint32_t d1, uint16_t d2, uint16_t d3, uint8_t b0, uint8_t b1, uint8_t b2,
                                    uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7)
{
    return CFUUIDBytes {uint8_t(d1 >> 24),
                        uint8_t(d1 >> 16),
                        uint8_t(d1 >> 8),
                        uint8_t(d1),
                        uint8_t(d2 >> 8),
                        uint8_t(d2),
                        uint8_t(d3 >> 8),
                        uint8_t(d3),
                        b0,
                        b1,
                        b2,
                        b3,
                        b4,
                        b5,
                        b6,
                        b7};
}

// 00000000-0000-0000-C000-000000000046
constexpr CFUUIDBytes IUnknownUUID =
    MakeUUIDBytes(0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// Releases the interface held in p (when any) and clears p.
template <class T> inline void ReleaseInterface(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}
