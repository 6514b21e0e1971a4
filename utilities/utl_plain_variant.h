#pragma once
// Values read from files and sessions as QVariants. The toolkit reads any
// type a stream names, and for some (bit arrays, lists, maps, images) it
// sizes its storage by a count in the data before reading it: a damaged
// count asks for gigabytes. The documents, sessions and window lists only
// ever hold plain values, so these readers look at the type a value names
// before reading it and refuse any other type as damaged data.

#include <QDataStream>
#include <QMap>
#include <QVariant>

namespace NS_Utilities {

// True when the stream's next value is of a plain type (none, a number, a
// flag, a text, bytes, a rectangle, size, point or identifier) and was read
// whole. Otherwise the stream is marked damaged (ReadCorruptData) or short
// (ReadPastEnd) and the value is left invalid.
bool readPlainVariant(QDataStream& stream, QVariant* value);

// A map of keys to plain values as `stream << QMap<int, QVariant>` writes it;
// false (and the map empty) when any entry is damaged or not plain.
bool readPlainVariantMap(QDataStream& stream, QMap<int, QVariant>* map);

} // namespace NS_Utilities
