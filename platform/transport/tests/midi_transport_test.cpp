// The transport library's port lists, as the setup windows read them.

#include "platform/transport/midi_port_accessor.h"
#include "platform/transport/midi_transport.h"

#include <QString>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstring>

namespace {
class Accessor : public IMIDIPortAccessor_qarn3 {
public:
    QMap<QUuid, QString> maps[2];
    void Release() override { }
    QUuid portIdentity(const QString&, bool) override { return QUuid(); }
    QString portName(const QUuid&) override { return QString(); }
    int numberOfPlugs(bool output) override { return int(maps[output ? 1 : 0].size()); }
    QMap<QUuid, QString> plugs(bool output) override { return maps[output ? 1 : 0]; }
};

QString nameOf(const TMIDITransport_qarn3::PortEntry& e)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(e.name));
}

QUuid idOf(const TMIDITransport_qarn3::PortEntry& e)
{
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(e.identifier), 16));
}
} // namespace

TEST(Transport, ListsTheAccessorsPortsOfOneDirection)
{
    Accessor a;
    const QUuid in1 = QUuid::fromString(QStringLiteral("{00000001-0000-0000-0000-000000000000}"));
    const QUuid in2 = QUuid::fromString(QStringLiteral("{0958eca1-6709-4267-9696-33d56fec4f6a}"));
    const QUuid out1 = QUuid::createUuid();
    a.maps[0] = {{in2, QStringLiteral("12;Desk In; port A")}, {in1, QStringLiteral("3;Socket /tmp/x")}};
    a.maps[1] = {{out1, QStringLiteral("4;Desk Out")}};

    TMIDITransport_qarn3::PortList inputs {0, nullptr};
    ASSERT_EQ(TMIDITransport_qarn3::MIDIPorts(&a, false, &inputs), 0);
    ASSERT_EQ(inputs.count, 2);
    // In the accessor's order; the handle before the first ';', the name after it.
    EXPECT_EQ(idOf(inputs.entries[0]), in1);
    EXPECT_EQ(inputs.entries[0].handle, 3u);
    EXPECT_EQ(nameOf(inputs.entries[0]), QStringLiteral("Socket /tmp/x"));
    EXPECT_EQ(idOf(inputs.entries[1]), in2);
    EXPECT_EQ(inputs.entries[1].handle, 12u);
    EXPECT_EQ(nameOf(inputs.entries[1]), QStringLiteral("Desk In; port A"));
    // The identifier bytes are in the platform order: most significant first.
    EXPECT_EQ(inputs.entries[1].identifier[0], 0x09);
    EXPECT_EQ(inputs.entries[1].identifier[15], 0x6A);

    // Filling again replaces what the list held; the other direction.
    ASSERT_EQ(TMIDITransport_qarn3::MIDIPorts(&a, true, &inputs), 0);
    ASSERT_EQ(inputs.count, 1);
    EXPECT_EQ(idOf(inputs.entries[0]), out1);
    EXPECT_EQ(nameOf(inputs.entries[0]), QStringLiteral("Desk Out"));

    // No accessor, or no ports: an empty list.
    ASSERT_EQ(TMIDITransport_qarn3::MIDIPorts(nullptr, true, &inputs), 0);
    EXPECT_EQ(inputs.count, 0);
    EXPECT_EQ(inputs.entries, nullptr);
    a.maps[1].clear();
    EXPECT_EQ(TMIDITransport_qarn3::MIDIPorts(&a, true, &inputs), 0);
    EXPECT_EQ(inputs.count, 0);
    EXPECT_EQ(TMIDITransport_qarn3::MIDIPorts(&a, true, nullptr), 0);
    TMIDITransport_qarn3::FreePortList(&inputs);
    TMIDITransport_qarn3::FreePortList(nullptr);
    EXPECT_EQ(inputs.count, 0);
}
