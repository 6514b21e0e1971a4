#include "utilities/utl_plain_variant.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// The plain types as a stream of the toolkit's own numbering names them
// (streams of version 4 and later).
constexpr int kPlainTypes[] = {
    QMetaType::UnknownType, QMetaType::Bool,   QMetaType::Int,     QMetaType::UInt,       QMetaType::LongLong,
    QMetaType::ULongLong,   QMetaType::Double, QMetaType::QString, QMetaType::QByteArray, QMetaType::QRect,
    QMetaType::QSize,       QMetaType::QPoint, QMetaType::QUuid,   QMetaType::Short,      QMetaType::UShort,
    QMetaType::Char,        QMetaType::UChar,  QMetaType::SChar,   QMetaType::Float,
};

// The same in the numbering of version 3 streams (the console and editor
// files): Invalid 0, String 3, Rect 8, Size 9, Point 14, Int 16, UInt 17,
// Bool 18, Double 19, CString 20, ByteArray 29, LongLong 33, ULongLong 34.
constexpr quint32 kPlainTypesV3[] = {0, 3, 8, 9, 14, 16, 17, 18, 19, 20, 29, 33, 34};

bool plainType(quint32 id, int version)
{
    if (version < QDataStream::Qt_4_0)
        return std::find(std::begin(kPlainTypesV3), std::end(kPlainTypesV3), id) != std::end(kPlainTypesV3);
    return std::find(std::begin(kPlainTypes), std::end(kPlainTypes), int(id)) != std::end(kPlainTypes);
}

} // namespace

namespace NS_Utilities {

bool readPlainVariant(QDataStream& stream, QVariant* value)
{
    *value = QVariant();
    if (stream.status() != QDataStream::Ok)
        return false;
    QIODevice* device = stream.device();
    if (!device)
        return false;
    // The type comes first, as four bytes in the stream's byte order.
    char head[4];
    if (device->peek(head, sizeof head) != qint64(sizeof head)) {
        stream.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    quint32 id;
    std::memcpy(&id, head, sizeof id);
    id = stream.byteOrder() == QDataStream::BigEndian ? qFromBigEndian(id) : qFromLittleEndian(id);
    if (!plainType(id, stream.version())) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    stream >> *value;
    if (stream.status() != QDataStream::Ok) {
        *value = QVariant();
        return false;
    }
    return true;
}

bool readPlainVariantMap(QDataStream& stream, QMap<int, QVariant>* map)
{
    map->clear();
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        qint32 key = 0;
        QVariant value;
        stream >> key;
        if (!readPlainVariant(stream, &value))
            break;
        map->insert(key, value);
    }
    if (stream.status() != QDataStream::Ok) {
        map->clear();
        return false;
    }
    return true;
}

} // namespace NS_Utilities
