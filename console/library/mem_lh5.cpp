/*
 * Expands one compressed block into the caller's buffer. Decode reads the stated length, fills the
 * bit window and then takes one symbol at a time: a literal byte, or a match length followed by a
 * distance into the circular window. DecodeSymbol reads new code tables whenever the symbol count
 * of a code block is used up. Each lookup peeks at the 16-bit window, goes through a table and,
 * for long codes, a tree, and only then consumes the bits of the code found. Failures travel up as
 * false and end in kDamaged.
 */
#include "console/library/mem_lh5.h"

#include <cstring>

namespace {
constexpr uint32_t kLengthBytes = 4;
constexpr uint8_t kWindowPreset = 0x20;
constexpr uint32_t kMaxCodeLength = 16;
constexpr uint32_t kMatchBase = 253; // symbol - 253 = match length 3..255
constexpr uint32_t kSymbolCountBits = 16;
constexpr uint32_t kSymbolLengthCountBits = 9;
constexpr uint32_t kAuxCountBits = 5, kAuxSpecial = 3;
constexpr uint32_t kDistanceCountBits = 4;
// These widths must match the table arrays: 12 bits index the 4096 entries of m_symbolTable, 8
// bits the 256 of m_auxTable.
constexpr uint32_t kSymbolTableBits = 12, kAuxTableBits = 8;
} // namespace

CLH5Decomp::CLH5Decomp() = default;
CLH5Decomp::~CLH5Decomp() = default;

void CLH5Decomp::FillBytes(uint8_t* buffer, uint32_t length, uint8_t value) { std::memset(buffer, value, length); }

void CLH5Decomp::CopyBytes(const uint8_t* source, uint8_t* destination, uint32_t length)
{
    std::memcpy(destination, source, length);
}

// Drops n bits from the top of the window and refills it from below. With n = 3 and 2 bits
// buffered, those 2 bits go in first, a new byte is fetched, and its top bit fills the last place,
// leaving 7 buffered.
void CLH5Decomp::FillBits(uint32_t n)
{
    m_consumedBits += n;
    uint32_t window = uint32_t(m_bitWindow) << n;
    while (n > m_bufferedBits) {
        n -= m_bufferedBits;
        window |= uint32_t(m_byteBuffer) << n;
        // Past the end the reader sees zero bits; wanting them refuses the stream.
        m_byteBuffer = m_input < m_inputEnd ? *m_input++ : 0;
        m_bufferedBits = 8;
    }
    // The byte keeps its bits already taken; shifted in again they land on
    // the same bits of the window or beyond its 16.
    m_bufferedBits = uint8_t(m_bufferedBits - n);
    window |= uint32_t(m_byteBuffer) >> m_bufferedBits;
    m_bitWindow = uint16_t(window);
}

uint32_t CLH5Decomp::GetBits(uint32_t n)
{
    if (n == 0)
        return 0;
    const uint32_t value = uint32_t(m_bitWindow) >> (16 - n);
    FillBits(n);
    return value;
}

void CLH5Decomp::InitBitReader()
{
    m_bitWindow = 0;
    m_byteBuffer = 0;
    m_bufferedBits = 0;
    // Loads the first two bytes as look-ahead. The buffer fields must be 0 before this, because
    // the decoder object can be used for more than one block.
    FillBits(16);
    m_consumedBits = 0; // the look-ahead is not consumed
    m_symbolsLeft = 0;
}

// A value below `symbols` is a decoded symbol, anything from there up is a tree node. With 12
// table bits the mask starts at bit 3, the thirteenth bit of the window; when it runs out after
// the sixteenth bit, no code matches.
bool CLH5Decomp::WalkTree(uint32_t* j, uint32_t symbols, uint32_t firstBits)
{
    uint32_t mask = 1u << (15 - firstBits);
    while (*j >= symbols) {
        if (mask == 0 || *j >= kNodes)
            return false;
        *j = (m_bitWindow & mask) ? m_right[*j] : m_left[*j];
        mask >>= 1;
    }
    return true;
}

bool CLH5Decomp::MakeTable(uint32_t symbols, const uint8_t* lengths, uint32_t tableBits, uint16_t* table)
{
    uint32_t count[kMaxCodeLength + 1] = {};
    uint32_t weight[kMaxCodeLength + 1] = {};
    uint32_t start[kMaxCodeLength + 2] = {};
    for (uint32_t i = 0; i < symbols; ++i) {
        if (lengths[i] > kMaxCodeLength)
            return false;
        count[lengths[i]]++;
    }
    // start[l] becomes the first code of length l, aligned to 16 bits. Lengths 1, 2, 2 give
    // start[2] = 0x8000 and end at 0x10000, which is exactly full.
    for (uint32_t l = 1; l <= kMaxCodeLength; ++l)
        start[l + 1] = start[l] + (count[l] << (kMaxCodeLength - l));
    // Only a complete prefix code fills the table and the tree exactly.
    if (start[kMaxCodeLength + 1] != (1u << kMaxCodeLength))
        return false;
    const uint32_t jut = kMaxCodeLength - tableBits;
    // For codes that fit the table, starts and weights change from 16-bit codes to table slots: in
    // an 8-bit table a code of length 3 covers 32 slots.
    for (uint32_t l = 1; l <= tableBits; ++l) {
        start[l] >>= jut;
        weight[l] = 1u << (tableBits - l);
    }
    for (uint32_t l = tableBits + 1; l <= kMaxCodeLength; ++l)
        weight[l] = 1u << (kMaxCodeLength - l);
    const uint32_t tableSize = 1u << tableBits;
    // The slots behind the short codes lead into the tree. They are cleared because 0 means that
    // no node exists yet; a leftover from an earlier table would be followed as a node.
    const uint32_t e = start[tableBits + 1] >> jut;
    if (e != 0)
        for (uint32_t i = e; i < tableSize; ++i)
            table[i] = 0;
    uint32_t nextFree = symbols;
    const uint32_t mask = 1u << (15 - tableBits);
    for (uint32_t ch = 0; ch < symbols; ++ch) {
        const uint32_t l = lengths[ch];
        if (l == 0)
            continue;
        uint32_t k = start[l];
        const uint32_t next = k + weight[l];
        if (l <= tableBits) {
            if (next > tableSize)
                return false;
            for (uint32_t i = k; i < next; ++i)
                table[i] = uint16_t(ch);
        } else {
            if ((k >> jut) >= tableSize)
                return false;
            uint16_t* p = &table[k >> jut];
            // Follows or creates one node for each bit beyond the table width. The mask stays on
            // the first of those bits while k moves up beneath it.
            for (uint32_t i = l - tableBits; i > 0; --i) {
                if (*p == 0) {
                    if (nextFree >= kNodes)
                        return false;
                    m_right[nextFree] = m_left[nextFree] = 0;
                    *p = uint16_t(nextFree++);
                }
                if (*p >= kNodes)
                    return false;
                p = (k & mask) ? &m_right[*p] : &m_left[*p];
                k <<= 1;
            }
            *p = uint16_t(ch);
        }
        start[l] = next;
    }
    return true;
}

// Reads both the code for the symbol lengths and the distance code, into the same two arrays. The
// second use destroys the first, so the symbol lengths must be read in between.
bool CLH5Decomp::ReadAuxCodeLengths(uint32_t count, uint32_t width, int32_t special)
{
    const uint32_t n = GetBits(width);
    if (n == 0) {
        const uint32_t c = GetBits(width);
        if (c >= count)
            return false;
        FillBytes(m_auxLengths, kAuxSymbols, 0);
        // A lone symbol needs no bits: every slot yields it and its length is 0.
        for (uint16_t& t : m_auxTable)
            t = uint16_t(c);
        return true;
    }
    if (n > count)
        return false;
    uint32_t i = 0;
    while (i < n) {
        // Lengths 0 to 6 take three bits. From 7 on, each further 1 bit adds one and a 0 ends the
        // run: 1110 is 7 in four bits, 11110 is 8 in five, hence c - 3.
        uint32_t c = m_bitWindow >> 13;
        if (c == 7) {
            uint32_t mask = 1u << 12;
            while (mask & m_bitWindow) {
                mask >>= 1;
                ++c;
            }
            if (c > kMaxCodeLength)
                return false;
        }
        FillBits(c < 7 ? 3 : c - 3);
        m_auxLengths[i++] = uint8_t(c);
        // After the third length a 2-bit count of zero lengths follows. The distance code passes
        // -1, which never matches.
        if (int32_t(i) == special) {
            const uint32_t zeros = GetBits(2);
            if (i + zeros > count)
                return false;
            for (uint32_t z = 0; z < zeros; ++z)
                m_auxLengths[i++] = 0;
        }
    }
    while (i < count)
        m_auxLengths[i++] = 0;
    return MakeTable(count, m_auxLengths, kAuxTableBits, m_auxTable);
}

bool CLH5Decomp::ReadSymbolCodeLengths()
{
    const uint32_t n = GetBits(kSymbolLengthCountBits);
    if (n == 0) {
        const uint32_t c = GetBits(kSymbolLengthCountBits);
        if (c >= kSymbols)
            return false;
        FillBytes(m_symbolLengths, kSymbols, 0);
        for (uint16_t& t : m_symbolTable)
            t = uint16_t(c);
        return true;
    }
    if (n > kSymbols)
        return false;
    uint32_t i = 0;
    while (i < n) {
        uint32_t a = m_auxTable[m_bitWindow >> 8];
        if (!WalkTree(&a, kAuxSymbols, kAuxTableBits))
            return false;
        FillBits(m_auxLengths[a]);
        // Values 0 to 2 are runs of zero lengths: a single one, 3 to 18, or 20 to 531. A higher
        // value is a length plus 2, so 5 means length 3 and 18 means 16.
        if (a <= 2) {
            const uint32_t zeros = a == 0 ? 1 : a == 1 ? GetBits(4) + 3 : GetBits(9) + 20;
            if (i + zeros > n)
                return false;
            for (uint32_t z = 0; z < zeros; ++z)
                m_symbolLengths[i++] = 0;
        } else {
            m_symbolLengths[i++] = uint8_t(a - 2);
        }
    }
    while (i < kSymbols)
        m_symbolLengths[i++] = 0;
    return MakeTable(kSymbols, m_symbolLengths, kSymbolTableBits, m_symbolTable);
}

bool CLH5Decomp::DecodeSymbol(uint32_t* symbol)
{
    if (m_symbolsLeft == 0) {
        m_symbolsLeft = uint16_t(GetBits(kSymbolCountBits));
        if (!ReadAuxCodeLengths(kAuxSymbols, kAuxCountBits, int32_t(kAuxSpecial)) || !ReadSymbolCodeLengths() ||
            !ReadAuxCodeLengths(kDistanceClasses, kDistanceCountBits, -1))
            return false;
    }
    --m_symbolsLeft;
    uint32_t j = m_symbolTable[m_bitWindow >> 4];
    if (!WalkTree(&j, kSymbols, kSymbolTableBits))
        return false;
    FillBits(m_symbolLengths[j]);
    *symbol = j;
    return true;
}

bool CLH5Decomp::DecodeDistance(uint32_t* distance)
{
    uint32_t j = m_auxTable[m_bitWindow >> 8];
    if (!WalkTree(&j, kDistanceClasses, kAuxTableBits))
        return false;
    FillBits(m_auxLengths[j]);
    *distance = j == 0 ? 0 : (1u << (j - 1)) + GetBits(j - 1);
    return true;
}

int64_t CLH5Decomp::StatedLength(const uint8_t* input, uint32_t inputLength)
{
    if (input == nullptr || inputLength < kLengthBytes)
        return kTooShort;
    // The 64-bit result keeps a stated length above the signed 32-bit range apart from the
    // negative error codes.
    return int64_t((uint32_t(input[0]) << 24) | (uint32_t(input[1]) << 16) | (uint32_t(input[2]) << 8) | input[3]);
}

int64_t CLH5Decomp::Decode(const uint8_t* input, uint32_t inputLength, uint8_t* output, uint32_t outputCapacity)
{
    const int64_t stated = StatedLength(input, inputLength);
    if (stated < 0)
        return stated;
    m_outputLength = uint32_t(stated);
    if (m_outputLength > outputCapacity || (m_outputLength > 0 && output == nullptr))
        return kOutputTooSmall;
    m_input = input + kLengthBytes;
    m_inputEnd = input + inputLength;
    m_streamBits = uint64_t(inputLength - kLengthBytes) * 8;
    FillBytes(m_window, kWindowSize, kWindowPreset);
    InitBitReader();
    m_windowPosition = 0;
    uint8_t* out = output;
    uint32_t produced = 0;
    // Output leaves in full windows; the remainder is copied after the loop. On a damaged stream
    // the caller's buffer may therefore already hold some of the data.
    auto put = [&](uint8_t byte) {
        m_window[m_windowPosition++] = byte;
        if (m_windowPosition == kWindowSize) {
            CopyBytes(m_window, out, kWindowSize);
            out += kWindowSize;
            m_windowPosition = 0;
        }
        ++produced;
    };
    while (produced < m_outputLength) {
        uint32_t c = 0;
        if (!DecodeSymbol(&c))
            return kDamaged;
        if (c < 256) {
            put(uint8_t(c));
        } else {
            const uint32_t length = c - kMatchBase;
            uint32_t d = 0;
            if (!DecodeDistance(&d))
                return kDamaged;
            // Distance 0 is the byte just written. The added two windows keep the unsigned sum
            // from wrapping below zero: position 0 and distance 0 give 2047 % 1024 = 1023. Copying
            // byte by byte lets a match read bytes it has itself produced.
            uint32_t source = (m_windowPosition + 2 * kWindowSize - d - 1) % kWindowSize;
            // A final match is cut at the stated length.
            for (uint32_t k = 0; k < length && produced < m_outputLength; ++k)
                put(m_window[(source + k) % kWindowSize]);
        }
        // Checked after each symbol, since the bit reader itself goes on delivering zeros past the
        // end.
        if (m_consumedBits > m_streamBits)
            return kDamaged;
    }
    if (m_windowPosition != 0)
        CopyBytes(m_window, out, m_windowPosition);
    return stated;
}
