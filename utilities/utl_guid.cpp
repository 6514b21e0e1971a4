/*
 * Converts a W_GUID_qarn3 to and from QUuid and text through its 16 raw bytes in RFC 4122 order,
 * so its memory layout must stay exactly those bytes.
 */
#include "utilities/utl_guid.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QRegularExpression>

QUuid W_GUID_qarn3::toQUuid() const
{
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(this), 16));
}

W_GUID_qarn3 W_GUID_qarn3::fromQUuid(const QUuid& u)
{
    const QByteArray b = u.toRfc4122();
    return fromBytes(b.constData());
}

QString W_GUID_qarn3::toString() const { return toQUuid().toString(QUuid::WithoutBraces).toUpper(); }

W_GUID_qarn3 W_GUID_qarn3::fromString(const QString& text, bool* ok)
{
    static const QRegularExpression form(
        QStringLiteral("^\\{?[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}?$"));
    const QString t = text.trimmed();
    // The pattern makes each brace optional on its own; this comparison refuses text with only one
    // of them. Refused text yields the default GUID and false in ok.
    const bool valid = form.match(t).hasMatch() && (t.startsWith('{') == t.endsWith('}'));
    const QUuid u = valid ? QUuid::fromString(t) : QUuid();
    if (ok)
        *ok = valid;
    return valid ? fromQUuid(u) : W_GUID_qarn3();
}

bool W_GUID_qarn3::isNull() const { return *this == W_GUID_qarn3(); }

size_t qHash(const W_GUID_qarn3& g, size_t seed) { return qHashBits(&g, 16, seed); }
