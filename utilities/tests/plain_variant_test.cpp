// Reading values from files and sessions: every plain type comes back as it
// was written, in both stream versions the editor uses; a type the toolkit
// would size from the data (bit arrays, lists, maps) is refused unread.

#include <QBitArray>
#include <QBuffer>
#include <QRect>
#include <QUuid>

#include <functional>

#include "utilities/utl_plain_variant.h"

#include <gtest/gtest.h>

namespace {

constexpr QDataStream::Version kVersions[] = {QDataStream::Qt_3_3, QDataStream::Qt_6_4};

// Returns the bytes that the callback streams out. The version is set before the callback runs,
// since it affects only what is written afterwards, and a reader must set the same one.
QByteArray written(QDataStream::Version version, const std::function<void(QDataStream&)>& write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(version);
    write(out);
    return bytes;
}

} // namespace

TEST(PlainVariant, PlainValuesComeBackAsWritten)
{
    // The last two entries need more than 32 bits: 1 shifted by 40 is 1099511627776, and a reader
    // that kept only the low 32 bits would return 0. The first entry is an invalid QVariant, which
    // must still count as a successful read.
    const QList<QVariant> values = {QVariant(),
                                    QVariant(QStringLiteral("CH 1")),
                                    QVariant(-7),
                                    QVariant(7u),
                                    QVariant(true),
                                    QVariant(2.5),
                                    QVariant(QByteArray("\x01\x02", 2)),
                                    QVariant(QRect(1, 2, 300, 400)),
                                    QVariant(QSize(3, 4)),
                                    QVariant(QPoint(-5, 6)),
                                    QVariant(qlonglong(-1) << 40),
                                    QVariant(qulonglong(1) << 40)};
    for (QDataStream::Version version : kVersions) {
        for (const QVariant& v : values) {
            // The 42 marks the end of the value. A reader that takes a byte too few or too many
            // could still return the right value, but 42 would then not come back.
            QByteArray bytes = written(version, [&](QDataStream& s) { s << v << qint32(42); });
            QDataStream in(&bytes, QIODevice::ReadOnly);
            in.setVersion(version);
            QVariant read;
            ASSERT_TRUE(NS_Utilities::readPlainVariant(in, &read)) << v.typeName() << " version " << version;
            EXPECT_EQ(read, v) << v.typeName() << " version " << version;
            qint32 after = 0;
            in >> after;
            EXPECT_EQ(after, 42) << "the value was read whole";
        }
    }
    // Identifiers (the preferences' port ids) in the session's version.
    const QVariant id(QUuid::createUuid());
    QByteArray bytes = written(QDataStream::Qt_6_4, [&](QDataStream& s) { s << id; });
    QDataStream in(&bytes, QIODevice::ReadOnly);
    in.setVersion(QDataStream::Qt_6_4);
    QVariant read;
    ASSERT_TRUE(NS_Utilities::readPlainVariant(in, &read));
    EXPECT_EQ(read, id);
}

TEST(PlainVariant, TypesSizedFromTheDataAreRefusedUnread)
{
    QBitArray bits(16, true);
    const QList<QVariant> values = {QVariant(bits), QVariant(QVariantList {1, 2}),
                                    QVariant(QStringList {QStringLiteral("a")}),
                                    QVariant(QVariantMap {{QStringLiteral("k"), 1}})};
    for (QDataStream::Version version : kVersions) {
        for (const QVariant& v : values) {
            QByteArray bytes = written(version, [&](QDataStream& s) { s << v; });
            // The stream reads from a named buffer so that the device position can be checked
            // after the refusal.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QDataStream in(&buffer);
            in.setVersion(version);
            // Starts out valid, so the isValid check below shows that a refusal clears the result
            // and does not just leave it alone.
            QVariant read(5);
            EXPECT_FALSE(NS_Utilities::readPlainVariant(in, &read)) << v.typeName() << " version " << version;
            EXPECT_EQ(in.status(), QDataStream::ReadCorruptData);
            EXPECT_FALSE(read.isValid());
            // Position 0 includes the type number, so even the bytes that identify the type count
            // as not consumed.
            EXPECT_EQ(buffer.pos(), 0) << "nothing of it was read";
        }
    }
}

TEST(PlainVariant, ShortAndDamagedMapsAreRefusedEmpty)
{
    const QMap<int, QVariant> prefs = {{514, QVariant(3)}, {8, QVariant(QStringLiteral("port"))}};
    for (QDataStream::Version version : kVersions) {
        QByteArray bytes = written(version, [&](QDataStream& s) { s << prefs; });
        {
            QDataStream in(&bytes, QIODevice::ReadOnly);
            in.setVersion(version);
            QMap<int, QVariant> read;
            ASSERT_TRUE(NS_Utilities::readPlainVariantMap(in, &read));
            EXPECT_EQ(read, prefs);
        }
        // Cut anywhere inside, the map is refused and left empty.
        for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
            QByteArray part = bytes.left(cut);
            QDataStream in(&part, QIODevice::ReadOnly);
            in.setVersion(version);
            // Holds an entry beforehand, so that being empty afterwards proves the old contents
            // were dropped too.
            QMap<int, QVariant> read = {{1, QVariant(1)}};
            EXPECT_FALSE(NS_Utilities::readPlainVariantMap(in, &read)) << "cut at " << cut;
            EXPECT_TRUE(read.isEmpty());
        }
        // A bit array with an enormous count among the values.
        QByteArray damaged = written(version, [&](QDataStream& s) {
            // Spells out a map by hand: the count 2, then key and value twice. The first pair is
            // good and the second is refused, so the entry already read must not remain in the
            // result.
            s << quint32(2) << qint32(1) << QVariant(1) << qint32(2) << QVariant(QBitArray(8));
        });
        QDataStream in(&damaged, QIODevice::ReadOnly);
        in.setVersion(version);
        QMap<int, QVariant> read;
        EXPECT_FALSE(NS_Utilities::readPlainVariantMap(in, &read));
        EXPECT_TRUE(read.isEmpty());
    }
}
