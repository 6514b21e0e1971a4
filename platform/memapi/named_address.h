#pragma once
// An instance-prefixed named address: the instance as two hexadecimal digits
// of a signed byte (-2, the bound channel, is "FE"), then the element and
// parameter keys: namedAddress(3, "kMixPair/kPair") is "03kMixPair/kPair".
// The digits are upper-case; the name resolver reads either case.

#include <QString>

// The two digits alone.
inline QString instancePrefix(int instance) { return QString::asprintf("%02X", unsigned(instance) & 0xFFu); }

inline QString namedAddress(int instance, const QString& keys) { return instancePrefix(instance) + keys; }
