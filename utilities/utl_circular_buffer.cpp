/*
 * Moves bytes through a fixed ring in which the stored count is what one side learns of the
 * other's progress. write raises the count only after its bytes are in place, and read lowers it
 * only after copying out, so neither side touches bytes the other is still using. Changing that
 * order would break the ring.
 */
#include "utilities/utl_circular_buffer.h"

#include "utilities/utl_com.h"

#include <algorithm>
#include <cstring>

CircularBuffer::CircularBuffer(long size)
    : m_storage(size > 0 ? new unsigned char[size] : nullptr), m_size(size > 0 ? size : 0)
{
}

CircularBuffer::~CircularBuffer() { delete[] m_storage; }

long CircularBuffer::avail() const { return InterlockedExchangeAdd(&m_count, 0); }

long CircularBuffer::head() const { return InterlockedExchangeAdd(&m_write, 0); }

long CircularBuffer::tail() const { return InterlockedExchangeAdd(&m_read, 0); }

long CircularBuffer::write(const unsigned char* src, long len)
{
    if (!src || len <= 0 || m_size == 0)
        return 0;
    len = std::min(len, m_size - avail());
    long done = 0;
    while (done < len) {
        const long pos = head();
        // A copy stops at the end of the storage and goes on at 0: with size 8, position 6 and 5
        // bytes to write, the pieces are 2 and 3.
        const long piece = std::min(len - done, m_size - pos);
        std::memcpy(m_storage + pos, src + done, size_t(piece));
        // The add returns the old position, hence the second + piece. Wrapping at m_size keeps the
        // next piece from being empty.
        if (InterlockedExchangeAdd(&m_write, piece) + piece == m_size)
            InterlockedExchangeAdd(&m_write, -m_size);
        done += piece;
    }
    InterlockedExchangeAdd(&m_count, done);
    return done;
}

long CircularBuffer::read(unsigned char* dst, long len)
{
    if (len <= 0 || m_size == 0)
        return 0;
    len = std::min(len, avail());
    long done = 0;
    while (done < len) {
        const long pos = tail();
        const long piece = std::min(len - done, m_size - pos);
        if (dst)
            std::memcpy(dst + done, m_storage + pos, size_t(piece));
        if (InterlockedExchangeAdd(&m_read, piece) + piece == m_size)
            InterlockedExchangeAdd(&m_read, -m_size);
        done += piece;
    }
    InterlockedExchangeAdd(&m_count, -done);
    return done;
}

const void* CircularBuffer::contiguous(long len) const
{
    if (len < 0 || m_size == 0)
        return nullptr;
    const long pos = tail();
    // With size 8, read position 6 and 4 bytes stored, a request for 2 succeeds and one for 3
    // gives null.
    if (avail() >= len && m_size - pos >= len)
        return m_storage + pos;
    return nullptr;
}
