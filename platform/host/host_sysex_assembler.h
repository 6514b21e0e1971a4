#pragma once
// The host's SysEx input: the bytes of a port or socket cut into whole
// messages by the shared assembler (platform/transport/sysex_assembler.h),
// each handed to the sink. Messages up to 1 MiB pass whole.

#include <QByteArray>
#include <functional>

#include "platform/transport/sysex_assembler.h"

class HostSysExAssembler {
public:
    using Sink = std::function<void(const QByteArray& message)>; // F0 ... F7
    static constexpr int kLimit = 1 << 20;

    explicit HostSysExAssembler(Sink sink, int limit = kLimit) : m_sink(std::move(sink)), m_assembler(limit) { }

    void feed(const char* data, int length) { m_assembler.feed(data, length, m_sink); }
    void feed(const QByteArray& data) { m_assembler.feed(data, m_sink); }
    void reset() { m_assembler.reset(); }

    // Counts of messages dropped because they were cut short or too long.
    int truncatedCount() const { return m_assembler.truncatedCount(); }
    int oversizeCount() const { return m_assembler.oversizeCount(); }

private:
    Sink m_sink;
    TSysExAssembler_qarn3 m_assembler;
};
