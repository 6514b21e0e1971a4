/*
 * Cuts a byte stream into whole SysEx messages and hands each to the sink; the state lives in
 * members, so a message may span several calls.
 */
#include "platform/host/host_sysex_assembler.h"

void HostSysExAssembler::feed(const char* data, int length)
{
    for (int i = 0; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        if (b >= 0xF8)
            continue;  // real time: may appear anywhere
        if (b == 0xF0) {
            if (m_inMessage)
                ++m_truncated;
            m_inMessage = true;
            m_overflow = false;
            m_buffer.clear();
            m_buffer.append(char(b));
            continue;
        }
        if (!m_inMessage)
            continue;
        if (b == 0xF7) {
            m_inMessage = false;
            // An overlong message stays open until its end byte, so its remaining bytes are
            // skipped and it is counted once.
            if (m_overflow) {
                ++m_oversize;
            } else {
                m_buffer.append(char(b));
                m_sink(m_buffer);
            }
            m_buffer.clear();
            continue;
        }
        if (b & 0x80) {  // another status byte: the message was cut short
            ++m_truncated;
            m_inMessage = false;
            m_buffer.clear();
            continue;
        }
        if (m_overflow)
            continue;
        // Room for this byte and the closing F7: with a limit of 4, two data bytes fit and a third
        // overflows.
        if (m_buffer.size() + 2 > m_limit) {
            m_overflow = true;
            m_buffer.clear();
            continue;
        }
        m_buffer.append(char(b));
    }
}
