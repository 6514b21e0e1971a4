#pragma once
// W_GUID_qarn3: the 128-bit identifier of every interface and editor class.
//
// It is stored in the platform UUID byte order: data1 (32 bits) and data2,
// data3 (16 bits) big-endian, then the eight bytes of data4 as written. The
// record is therefore the platform's 16 UUID bytes, and converting to or from
// them is a plain copy. Identifiers compare byte for byte.
//
// The constructor takes the usual written form: 814B47E3-F1BF-4F0B-BFA4-
// 2F52C04383B7 is W_GUID_qarn3(0x814B47E3, 0xF1BF, 0x4F0B, 0xBF, 0xA4, 0x2F,
// 0x52, 0xC0, 0x43, 0x83, 0xB7).

#include "platform/sdk/com_base.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QRegularExpression>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <cstring>

struct W_GUID_qarn3 {
    // The fields as stored: big-endian whatever the processor. Use
    // value1(), value2(), value3() for their numeric values.
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    constexpr W_GUID_qarn3() = default;
    constexpr W_GUID_qarn3(uint32_t d1, uint16_t d2, uint16_t d3, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                           uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7)
        : data1(toBig32(d1)), data2(toBig16(d2)), data3(toBig16(d3)), data4 {b0, b1, b2, b3, b4, b5, b6, b7}
    {
    }

    constexpr uint32_t value1() const { return toBig32(data1); }
    constexpr uint16_t value2() const { return toBig16(data2); }
    constexpr uint16_t value3() const { return toBig16(data3); }

    // The 16 bytes, in the platform UUID order.
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(this); }
    static W_GUID_qarn3 fromBytes(const void* sixteenBytes)
    {
        W_GUID_qarn3 g;
        std::memcpy(static_cast<void*>(&g), sixteenBytes, 16);
        return g;
    }
    CFUUIDBytes toUUIDBytes() const
    {
        CFUUIDBytes u;
        std::memcpy(&u, this, 16);
        return u;
    }
    static W_GUID_qarn3 fromUUIDBytes(const CFUUIDBytes& u) { return fromBytes(&u); }
    // QUuid's RFC 4122 bytes are the same order.
    QUuid toQUuid() const { return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(this), 16)); }
    static W_GUID_qarn3 fromQUuid(const QUuid& u)
    {
        const QByteArray b = u.toRfc4122();
        return fromBytes(b.constData());
    }
    // "814B47E3-F1BF-4F0B-BFA4-2F52C04383B7" (upper case, no braces).
    QString toString() const { return toQUuid().toString(QUuid::WithoutBraces).toUpper(); }
    // Accepts the written form with or without braces; null GUID when the
    // text is not an identifier (ok, when given, says which).
    static W_GUID_qarn3 fromString(const QString& text, bool* ok = nullptr)
    {
        static const QRegularExpression form(
            QStringLiteral("^\\{?[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}?$"));
        const QString t = text.trimmed();
        const bool valid = form.match(t).hasMatch() && (t.startsWith('{') == t.endsWith('}'));
        const QUuid u = valid ? QUuid::fromString(t) : QUuid();
        if (ok)
            *ok = valid;
        return valid ? fromQUuid(u) : W_GUID_qarn3();
    }

    bool isNull() const { return *this == W_GUID_qarn3(); }

    friend bool operator==(const W_GUID_qarn3& a, const W_GUID_qarn3& b) { return std::memcmp(&a, &b, 16) == 0; }
    friend bool operator!=(const W_GUID_qarn3& a, const W_GUID_qarn3& b) { return !(a == b); }
    friend bool operator<(const W_GUID_qarn3& a, const W_GUID_qarn3& b) { return std::memcmp(&a, &b, 16) < 0; }

private:
    // On a little-endian processor the stored form of a field is its
    // byte-swapped value; swapping is its own inverse.
    static constexpr bool kLittle = (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    static constexpr uint32_t toBig32(uint32_t v)
    {
        return kLittle ? ((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24)) : v;
    }
    static constexpr uint16_t toBig16(uint16_t v) { return kLittle ? uint16_t((v >> 8) | (v << 8)) : v; }
};

static_assert(sizeof(W_GUID_qarn3) == 16, "W_GUID_qarn3 is the 16 platform UUID bytes");

inline size_t qHash(const W_GUID_qarn3& g, size_t seed = 0) { return qHashBits(&g, 16, seed); }
