// The raw byte stream of a console port as the host receives it (a socket or
// an RtMidi input): cut into messages by the SysEx assembler that the host's
// ports share (platform/transport), fed in chunks
// of any size, carried through the event filter's ring (which fills up and
// drops), and handed by the port to the real memory interface as the event
// pusher does. The first byte chooses the chunk size.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "console/memapi/mem_imemapi.h"
#include "genericeditor/ge_event_filter.h"
#include "genericeditor/ge_input_output.h"
#include "platform/transport/sysex_assembler.h"
#include "tests/support/qarn_test_app.h"

namespace {

constexpr unsigned kRingRecords = 8; // small, so that a burst fills it
constexpr int kMessageLimit = 1 << 16; // small, so that over-long messages occur

struct Path {
    PellorIMemAPI& model = *new PellorIMemAPI; // kept for the whole run
    TInputOutput_qarn3 port {nullptr, nullptr, 0};
    MPEventBuffer ring {kRingRecords};
    Path()
    {
        model.MAPI_setOnline(1); // a port is associated: messages are handled
        port.connect(model);
    }
    // The event pusher's drain: every record to the port, its payload freed.
    void drain()
    {
        model.MAPI_lock(true);
        while (!ring.isEmpty()) {
            tagMPEVENT e = ring.pop();
            if (e.kind == kMPEventMIDIData)
                port.read(int(e.length), e.payload, true, false);
            MPEventBuffer::freeRecord(e);
        }
        model.MAPI_lock(false);
    }
};

Path* TheOne()
{
    static QApplication* app = qarnTestApp();
    static Path* path = new Path;
    (void)app;
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Path* path = TheOne();
    const size_t chunk = size_t(data[0] % 64) + 1;
    ++data;
    --size;
    // The filter's copy of a message: the bytes after F0, the payload its own.
    TSysExAssembler_qarn3 assembler(kMessageLimit);
    auto toRing = [path](const QByteArray& message) {
        tagMPEVENT e {};
        e.kind = kMPEventMIDIData;
        e.one = 1;
        e.length = uint32_t(message.size() - 1);
        e.payload = static_cast<unsigned char*>(std::malloc(size_t(message.size())));
        if (!e.payload)
            return;
        std::memcpy(e.payload, message.constData() + 1, size_t(message.size() - 1));
        if (path->ring.isFull() && (e.length & 1)) // now and then a full ring drops
            path->drain();
        path->ring.push(e);
    };
    for (size_t at = 0; at < size; at += chunk)
        assembler.feed(reinterpret_cast<const char*>(data + at), int(size - at < chunk ? size - at : chunk), toRing);
    path->drain();
    return 0;
}
