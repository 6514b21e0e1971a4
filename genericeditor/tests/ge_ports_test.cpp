// The port object, the event buffer and the event filter.

#include "genericeditor/ge_event_filter.h"
#include "genericeditor/ge_input_output.h"
#include "genericeditor/tests/ge_test_support.h"
#include "console/memapi/mem_factory.h"
#include "console/memapi/mem_link_messages.h"
#include "console/model/mem_element_index.h"
#include "platform/memapi/imemapi.h"
#include "platform/transport/midi_transport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace ge_test;

namespace {

// The real model, made through the model factory.
struct Model {
    IUnknown* factory = MemAPI_Factory();
    IMemAPI* model = nullptr;
    // The HRESULT is not looked at. p starts as null, and the first test asserts on the pointer
    // before it uses the model.
    Model()
    {
        void* p = nullptr;
        factory->QueryInterface(IMemAPI_IID, &p);
        model = static_cast<IMemAPI*>(p);
    }
    ~Model()
    {
        // The model hears of the shutdown while its reference is still held. That reference goes
        // next, and the factory that supplied the model goes last.
        if (model) {
            model->MAPI_closingDown(true);
            model->Release();
        }
        factory->Release();
    }
};

// The payload comes from malloc because the record's owner changes: MPEventBuffer::freeRecord
// frees it, a refused push frees it, and the full-ring test resizes it with realloc. Whoever holds
// the record last must free it exactly once.
tagMPEVENT record(uint32_t port, uint32_t kind = kMPEventMIDIData)
{
    tagMPEVENT e {};
    e.kind = kind;
    e.port = port;
    e.length = 4;
    e.payload = static_cast<unsigned char*>(std::malloc(4));
    return e;
}

// One input with handle 11 and one output with handle 12, each under a fresh UUID. Index 0 of
// host.ports is the input side and index 1 the output side, the same order as in the id arrays
// passed to selectPorts.
struct Ports : ::testing::Test {
    FakeHost host;
    FakeOutput output;
    QUuid in = QUuid::createUuid(), out = QUuid::createUuid();
    void SetUp() override
    {
        qarnTestApp();
        host.ports[0] = {{11, in, QStringLiteral("Console In")}};
        host.ports[1] = {{12, out, QStringLiteral("Console Out")}};
    }
};

} // namespace

TEST_F(Ports, WriteOfTheExampleToTheByte)
{
    Model m;
    ASSERT_NE(m.model, nullptr);
    TInputOutput_qarn3 port(nullptr, &output, 0, host.unknown());
    const unsigned char msg[6] = {0xF0, 0x43, 0x10, 0x3E, 0x11, 0xF7};
    // Before a model or an output port: nothing is sent.
    EXPECT_EQ(port.write(6, msg), 0);
    // With the model connected but no output port selected, the next write still returns 0, so
    // both conditions are checked separately.
    port.connect(*m.model);
    EXPECT_EQ(port.write(6, msg), 0);
    const QUuid ids[2] = {in, out};
    port.selectPorts(ids, 0);
    // The counter is static and shared by all port objects, so its value depends on what ran
    // before. The test therefore compares with a reading taken just before the write. Reading does
    // not advance it: the record carries seq itself, and the counter stands at seq + 1 afterwards.
    const uint64_t seq = TInputOutput_qarn3::NextSequence();
    EXPECT_EQ(port.write(6, msg), 1);
    ASSERT_EQ(output.sent.size(), 1u);
    const tagMPEVENT& e = output.sent[0].record;
    EXPECT_EQ(e.kind, 0x10000u);
    EXPECT_EQ(e.port, 12u);
    EXPECT_EQ(e.sequence, seq);
    EXPECT_EQ(e.one, 1u);
    // Six bytes went in and five come out: the leading F0 is left off the payload, while the
    // closing F7 stays.
    EXPECT_EQ(e.length, 5u);
    // ORing the four fields checks in one line that each of them is zero.
    EXPECT_EQ(e.reserved1 | e.reserved2 | e.reserved3 | e.reserved4, 0u);
    EXPECT_EQ(output.sent[0].payload, QByteArray("\x43\x10\x3E\x11\xF7", 5));
    EXPECT_EQ(TInputOutput_qarn3::NextSequence(), seq + 1);
    // A message that is not SysEx is reported as sent and not passed on.
    const unsigned char note[3] = {0x90, 0x40, 0x7F};
    EXPECT_EQ(port.write(3, note), 1);
    EXPECT_EQ(output.sent.size(), 1u);
}

TEST_F(Ports, SelectionCallsAndChannelFormula)
{
    struct Row {
        int direction, port, channel;
    };
    // The division is an integer one, so the direction drops out and both directions give port -
    // 1. Row {1, 3}: (1 + 6) / 2 - 1 = 3 - 1 = 2. Row {1, 0}: 1 / 2 - 1 = -1.
    for (const Row& r : {Row {0, 0, -1}, Row {1, 0, -1}, Row {0, 1, 0}, Row {1, 1, 0}, Row {0, 2, 1}, Row {1, 3, 2}})
        EXPECT_EQ(TInputOutput_qarn3::SelectionChannel(r.direction, r.port), r.channel) << r.direction << "," << r.port;

    TInputOutput_qarn3 port(nullptr, &output, 1, host.unknown());
    // A plug is listed as handle, semicolon, name, keyed by its UUID. portIdentity with a string
    // goes the other way and needs the whole text, handle included.
    EXPECT_EQ(port.plugs(true).value(out), QStringLiteral("12;Console Out"));
    EXPECT_EQ(port.portName(in), QStringLiteral("11;Console In"));
    EXPECT_EQ(port.portName(QUuid::createUuid()), QStringLiteral("<unknown port name>"));
    EXPECT_EQ(port.portIdentity(QStringLiteral("12;Console Out"), true), out);
    // The lookup by text stays within one direction: the output's text is not found among the
    // inputs and gives a null UUID.
    EXPECT_TRUE(port.portIdentity(QStringLiteral("12;Console Out"), false).isNull());
    // The argument here is a direction, 0 or 1. With 2 the answer is a null UUID.
    EXPECT_TRUE(port.portIdentity(2).isNull());

    const QUuid ids[2] = {in, out};
    port.selectPorts(ids, 1);
    // Output first, then input, each opened once with channel (d + 2p) / 2 - 1.
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0].action, kMPPortOpen);
    EXPECT_EQ(host.calls[0].port, out);
    EXPECT_EQ(host.calls[0].channel, 0);
    EXPECT_EQ(host.calls[1].port, in);
    EXPECT_EQ(port.selectedInputHandle(), 11u);
    EXPECT_EQ(port.portIdentity(1), out);
    // The same ports again: nothing is called.
    port.selectPorts(ids, 1);
    EXPECT_EQ(host.calls.size(), 2u);
    // A null identifier on an open direction closes it.
    const QUuid none[2] = {QUuid(), out};
    port.selectPorts(none, 1);
    ASSERT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[2].action, kMPPortClose);
    EXPECT_EQ(host.calls[2].port, in);
    EXPECT_FALSE(port.selected(0).open);
    EXPECT_EQ(port.selectedInputHandle(), 0u);

    // The transport library lists the same ports.
    TMIDITransport_qarn3::PortList list {0, nullptr};
    ASSERT_EQ(TMIDITransport_qarn3::MIDIPorts(&port, true, &list), 0);
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.entries[0].handle, 12u);
    // The identifier is 16 raw bytes in RFC 4122 order. The name is UTF-16 and must end in a zero,
    // since fromUtf16 gets no length here.
    EXPECT_EQ(QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(list.entries[0].identifier), 16)), out);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(list.entries[0].name)),
              QStringLiteral("Console Out"));
    // Freeing also resets the count and the pointer, so the same list can be filled again below.
    TMIDITransport_qarn3::FreePortList(&list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.entries, nullptr);
    // A null port object is not an error: the call returns 0 and the list is empty.
    EXPECT_EQ(TMIDITransport_qarn3::MIDIPorts(nullptr, false, &list), 0);
    EXPECT_EQ(list.count, 0);
}

TEST_F(Ports, HostWithoutEnumeratorSelectsNothing)
{
    host.offerEnumerator = false;
    TInputOutput_qarn3 port(nullptr, &output, 0, host.unknown());
    const QUuid ids[2] = {in, out};
    port.selectPorts(ids, 0);
    EXPECT_EQ(port.numberOfPlugs(false), 0);
    // The ids are valid, but without an enumerator they cannot be matched to a host port, so no
    // open call reaches the host.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(port.selected(1).open);
}

TEST(EventBuffer, DropsThe1025thAndPopsEmptyAsKindOne)
{
    MPEventBuffer buffer(1024);
    // All 1024 places are usable; the ring keeps no slot free to tell full from empty.
    for (int i = 0; i < 1024; ++i) {
        tagMPEVENT e = record(5);
        ASSERT_TRUE(buffer.push(e));
    }
    EXPECT_TRUE(buffer.isFull());
    tagMPEVENT extra = record(5);
    // A refused push still takes the record over: it frees the payload and turns the record into
    // kind 1. The caller must not free it again.
    EXPECT_FALSE(buffer.push(extra));
    EXPECT_EQ(extra.kind, 1u);
    EXPECT_EQ(extra.payload, nullptr); // freed
    EXPECT_EQ(buffer.count(), 1024u);
    buffer.flush();
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(buffer.pop().kind, 1u);
    // Wrap around keeps the order.
    MPEventBuffer small(4); // at least 16
    // Ten records stay queued from i = 10 on, with eleven for a moment before each pop, so a
    // capacity of 4 would already refuse pushes. At i = 10 port 0 comes out, at i = 19 port 9,
    // which leaves ports 10 to 19 for the batch below.
    for (uint32_t i = 0; i < 20; ++i) {
        tagMPEVENT e = record(i);
        small.push(e);
        if (i >= 10) {
            tagMPEVENT p = small.pop();
            EXPECT_EQ(p.port, i - 10);
            MPEventBuffer::freeRecord(p);
        }
    }
    // Taking all at once (the pusher's batch) keeps the order across the
    // wrap and leaves the ring empty for the next records.
    std::vector<tagMPEVENT> batch;
    // The payloads move into the vector with their records, so each one is freed in the loop
    // below.
    small.popAll(batch);
    ASSERT_EQ(batch.size(), 10u);
    for (uint32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(batch[i].port, 10 + i);
        MPEventBuffer::freeRecord(batch[i]);
    }
    EXPECT_TRUE(small.isEmpty());
    tagMPEVENT after = record(77);
    ASSERT_TRUE(small.push(after));
    tagMPEVENT popped = small.pop();
    EXPECT_EQ(popped.port, 77u);
    MPEventBuffer::freeRecord(popped);
}

namespace {
// A host event list that can be walked once: next is never set back, and MPFirstEvent simply
// continues from it. The reference counts are constants because the lists live on the test's
// stack. The struct is copied out, but the payload pointer is the same one as in recs.
struct OneShotList : IMPEventList {
    std::vector<tagMPEVENT> recs;
    size_t next = 0;
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    uint32_t MPEventCount() override { return uint32_t(recs.size()); }
    HRESULT MPFirstEvent(void** pos, tagMPEVENT* r, int* more, uint32_t m) override
    {
        return MPNextEvent(pos, r, more, m);
    }
    HRESULT MPNextEvent(void** pos, tagMPEVENT* r, int* more, uint32_t) override
    {
        // An empty or used-up list answers E_FAIL. With three records, more comes back as 1, 1 and
        // 0.
        if (next >= recs.size())
            return E_FAIL;
        *r = recs[next++];
        *pos = r;
        *more = next < recs.size();
        return S_OK;
    }
};

// The constructor gets three nulls; the tests hand over the model and the ports through the
// setters instead.
class FilterOnly : public CompIMPEventFilter {
public:
    FilterOnly() : CompIMPEventFilter(nullptr, nullptr, nullptr) { }
};
} // namespace

TEST_F(Ports, FilterBuffersOnlyItsPortsAndDeliversOnlyMidiData)
{
    Model m;
    // On the heap because the object's life ends through Release, not at the end of a scope.
    auto* filter = new FilterOnly;
    OneShotList none;
    tagMPFILTERCONTEXT ctx {};
    ctx.flags = 0x40;
    // No model yet: refused.
    EXPECT_EQ(filter->MPFilterEvents(&none, &ctx), E_FAIL);
    filter->SetModel(m.model);
    TInputOutput_qarn3 port(nullptr, &output, 0, host.unknown());
    port.connect(*m.model);
    const QUuid ids[2] = {in, out};
    port.selectPorts(ids, 0);
    filter->SetPortCount(1);
    filter->SetPort(0, &port);
    // Disabled: nothing is queued.
    OneShotList early;
    early.recs = {record(11)};
    EXPECT_EQ(filter->MPFilterEvents(&early, &ctx), S_OK);
    EXPECT_EQ(filter->Buffer(), nullptr);
    // A disabled filter answers S_OK but leaves the records alone, so their payloads still belong
    // to the test and are freed here.
    MPEventBuffer::freeRecord(early.recs[0]);

    filter->Enable(true);
    OneShotList list;
    // Three cases: a handle that is not the selected input, the selected input 11 with another
    // kind, and the selected input with MIDI data.
    list.recs = {record(99), record(11, 0x20000), record(11)};
    EXPECT_EQ(filter->MPFilterEvents(&list, &ctx), S_OK);
    ASSERT_NE(filter->Buffer(), nullptr);
    // The ring is emptied on another thread, so the test has to wait for it instead of checking at
    // once.
    EXPECT_TRUE(pump([&] { return filter->Buffer()->isEmpty(); }));
    // Disable flushes what is still queued and waits for a delivery.
    filter->Enable(false);
    EXPECT_TRUE(filter->Buffer()->isEmpty());
    filter->Release(); // stops and joins the pusher
}

// A full ring makes the host's call wait for the pusher instead of dropping
// records: with the model locked (the pusher cannot drain) a call of 3000
// changes fills the ring and waits; once the model is free every change
// reaches the model, the last of each fader among them.
TEST_F(Ports, FullRingMakesTheHostWaitAndDropsNothing)
{
    Model m;
    auto* filter = new FilterOnly;
    filter->SetModel(m.model);
    TInputOutput_qarn3 port(nullptr, &output, 0, host.unknown());
    port.connect(*m.model);
    const QUuid ids[2] = {in, out};
    port.selectPorts(ids, 0);
    filter->SetPortCount(1);
    filter->SetPort(0, &port);
    filter->Enable(true);
    tagMPFILTERCONTEXT ctx {};
    ctx.flags = 0x40;

    constexpr int kChannels = 32, kRecords = 3000;
    const short fader = short(ElemIdx::kInputFader);
    OneShotList list;
    for (int i = 0; i < kRecords; ++i) {
        quint8 bytes[MemLinkMsg::kParamChangeLength];
        // The value is the round number, starting at 1, so it rises with each change of the same
        // channel. If a channel's last change were lost, the model would show a lower value.
        MemLinkMsg::paramChange(bytes, 0, fader, 0, i % kChannels, quint32(i / kChannels + 1));
        tagMPEVENT e = record(11);
        e.length = MemLinkMsg::kParamChangeLength - 1; // without F0
        e.payload = static_cast<unsigned char*>(std::realloc(e.payload, e.length));
        std::memcpy(e.payload, bytes + 1, e.length);
        list.recs.push_back(e);
    }
    // Locked before the host thread starts, so that nothing can drain while the ring fills.
    m.model->MAPI_lock(true);
    std::atomic<bool> returned {false};
    std::thread hostThread([&] {
        filter->MPFilterEvents(&list, &ctx);
        returned = true;
    });
    // The buffer is null until the filter first queues something, hence the check before isFull.
    EXPECT_TRUE(pump([&] { return filter->Buffer() && filter->Buffer()->isFull(); }));
    // A full ring alone does not prove that the caller waits. The pause gives a call that drops
    // records time to return and set the flag.
    QThread::msleep(300);
    EXPECT_FALSE(returned.load()) << "the host's call returned with a full ring";
    EXPECT_EQ(filter->Buffer()->count(), CompIMPEventFilter::kBufferSize);
    // Must come before the join: the host thread waits for room, and room appears only once the
    // model is free. The join in turn comes before the wait for an empty ring, so no more records
    // can follow.
    m.model->MAPI_lock(false);
    hostThread.join();
    EXPECT_TRUE(pump([&] { return filter->Buffer()->isEmpty(); }));
    for (int c = 0; c < kChannels; ++c) {
        // The index of the channel's last record. For c = 23: 2999 - 2976 % 32 = 2999, value 2999
        // / 32 + 1 = 94. For c = 24: 2999 - 2975 % 32 = 2968, value 93.
        const int last = kRecords - 1 - ((kRecords - 1 - c) % kChannels);
        int err = 0;
        EXPECT_EQ(m.model->MAPI_getValue(fader, 0, short(c), 0, &err), last / kChannels + 1) << "channel " << c;
    }
    // The wake-ups: far fewer than the records (one a call, and one each time the ring filled).
    EXPECT_LT(filter->Pusher()->wakeCount(), quint64(kRecords / 100));
    filter->Enable(false);
    filter->Release();
}
