#pragma once
// A byte ring for one writing and one reading thread, without a lock.
// Positions and count change only through InterlockedExchangeAdd; the writer
// moves the write position, the reader the read position, both the count.

class CircularBuffer {
public:
    explicit CircularBuffer(long size);
    ~CircularBuffer();
    CircularBuffer(const CircularBuffer&) = delete;
    CircularBuffer& operator=(const CircularBuffer&) = delete;

    // Copies up to the free space; returns the number of bytes written.
    long write(const unsigned char* src, long len);
    // Copies up to the bytes stored; a null dst skips them. Returns the
    // number of bytes read.
    long read(unsigned char* dst, long len);
    // The storage at the read position when len bytes are stored and lie
    // there without a wrap; else null. Consumes nothing.
    const void* contiguous(long len) const;

    long avail() const; // bytes stored
    long head() const; // write position
    long tail() const; // read position
    long size() const { return m_size; }

private:
    mutable long m_write = 0;
    mutable long m_read = 0;
    mutable long m_count = 0;
    unsigned char* m_storage = nullptr;
    long m_size = 0;
};
