// Port and class identifiers between the host's 16 bytes (platform UUID
// byte order: the 32-bit and both 16-bit fields big-endian, the last eight
// bytes as they are) and QUuid. Header only; both sides of the protocol use it.
#pragma once

#include "platform/sdk/com_base.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QUuid>

#include <cstring>

inline QUuid UuidFromHostBytes(const CFUUIDBytes& bytes)
{
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(&bytes), 16));
}

inline CFUUIDBytes UuidToHostBytes(const QUuid& id)
{
    CFUUIDBytes b {};
    const QByteArray raw = id.toRfc4122();
    std::memcpy(&b, raw.constData(), sizeof(b));
    return b;
}
