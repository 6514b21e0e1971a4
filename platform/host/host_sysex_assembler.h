#pragma once
// Cuts a raw MIDI byte stream into whole system-exclusive messages.
//
// Bytes arrive in any pieces (a socket, a driver that splits long messages).
// A message runs from F0 to F7; real-time bytes (F8..FF) inside it are
// skipped; any other status byte ends an unfinished message, which is dropped.
// A message longer than the limit is dropped whole. Bytes outside a message
// (channel messages, running status) are ignored.

#include <QByteArray>
#include <functional>

class HostSysExAssembler
{
public:
    using Sink = std::function<void(const QByteArray& message)>;  // F0 ... F7

    explicit HostSysExAssembler(Sink sink, int limit = 1 << 20) : m_sink(std::move(sink)), m_limit(limit) {}

    void feed(const char* data, int length);
    void feed(const QByteArray& data) { feed(data.constData(), int(data.size())); }
    void reset() { m_inMessage = false; m_overflow = false; m_buffer.clear(); }

    // Counts of messages dropped because they were cut short or too long.
    int truncatedCount() const { return m_truncated; }
    int oversizeCount() const { return m_oversize; }

private:
    Sink m_sink;
    int m_limit;
    bool m_inMessage = false;
    bool m_overflow = false;
    QByteArray m_buffer;
    int m_truncated = 0;
    int m_oversize = 0;
};
