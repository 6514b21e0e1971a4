#pragma once
// Cuts a raw MIDI byte stream into whole system-exclusive messages (F0 .. F7).
//
// Bytes arrive in any pieces (a socket, a driver that splits long messages, a
// port that hands on what it read). Real-time bytes (F8..FF) are skipped
// wherever they appear; a new F0 or any other status byte ends an unfinished
// message, which is dropped. A message longer than the limit (F0 and F7
// included) is dropped whole. Bytes outside a message (channel messages,
// running status) are ignored.
//
// Header-only, so that the host program and the memory interface use it
// without linking the transport library.

#include <QByteArray>

#include <utility>

class TSysExAssembler_qarn3 {
public:
    explicit TSysExAssembler_qarn3(int limit) : m_limit(limit) { }

    // Calls sink(const QByteArray& message) for every message completed by
    // the bytes, in order.
    template <typename Sink> void feed(const char* data, int length, Sink&& sink);
    template <typename Sink> void feed(const QByteArray& data, Sink&& sink)
    {
        feed(data.constData(), int(data.size()), std::forward<Sink>(sink));
    }
    // Drops an unfinished message.
    void reset()
    {
        m_inMessage = false;
        m_overflow = false;
        m_buffer.resize(0);
    }

    int limit() const { return m_limit; }
    // Counts of messages dropped because they were cut short or too long.
    int truncatedCount() const { return m_truncated; }
    int oversizeCount() const { return m_oversize; }

private:
    int m_limit;
    bool m_inMessage = false;
    bool m_overflow = false;
    QByteArray m_buffer; // emptied with resize(0): it keeps its room for the next message
    int m_truncated = 0;
    int m_oversize = 0;
};

template <typename Sink> void TSysExAssembler_qarn3::feed(const char* data, int length, Sink&& sink)
{
    for (int i = 0; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        if (b >= 0xF8)
            continue; // real time: may appear anywhere
        if (b == 0xF0) {
            if (m_inMessage)
                ++m_truncated;
            m_inMessage = true;
            m_overflow = false;
            m_buffer.resize(0);
            m_buffer.append(char(b));
            continue;
        }
        if (!m_inMessage)
            continue;
        if (b == 0xF7) {
            m_inMessage = false;
            if (m_overflow) {
                ++m_oversize;
            } else {
                m_buffer.append(char(b));
                sink(std::as_const(m_buffer));
            }
            m_buffer.resize(0);
            continue;
        }
        if (b & 0x80) { // another status byte: the message was cut short
            ++m_truncated;
            m_inMessage = false;
            m_buffer.resize(0);
            continue;
        }
        // A run of data bytes goes in at once.
        int end = i + 1;
        while (end < length && !(static_cast<unsigned char>(data[end]) & 0x80))
            ++end;
        const int run = end - i;
        const char* first = data + i;
        i = end - 1;
        if (m_overflow)
            continue;
        // These bytes and the closing F7 must still fit.
        if (m_buffer.size() + run + 1 > m_limit) {
            m_overflow = true;
            m_buffer.resize(0);
            continue;
        }
        m_buffer.append(first, run);
    }
}
