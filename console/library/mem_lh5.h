// Decoder of the lh5 block method as the console compresses stored data: a
// 4-byte big-endian output length, then static-Huffman LZ77 code blocks with
// a 1024-byte window preset with blanks. The decoder holds every table and
// its window; a decode allocates nothing.
//
// Input and output are bounded: a stream that breaks the format (a length
// count or run larger than its table, code lengths that form no complete
// prefix code, bits wanted past the end of the input) is refused, and the
// output never receives more than the stated length.
#pragma once

#include <cstdint>

class CLH5Base {
public:
    virtual ~CLH5Base() = default;
};

class CLH5Decomp : public CLH5Base {
public:
    enum Result : int32_t { kDamaged = -1, kTooShort = -6, kOutputTooSmall = -16 };

    CLH5Decomp();
    ~CLH5Decomp() override;

    // The output length a block states (its first four bytes); kTooShort below four bytes.
    static int64_t StatedLength(const uint8_t* input, uint32_t inputLength);
    // Expands the block into output; the stated output length on success, else a Result.
    int64_t Decode(const uint8_t* input, uint32_t inputLength, uint8_t* output, uint32_t outputCapacity);

private:
    static constexpr uint32_t kWindowSize = 1024;
    static constexpr uint32_t kSymbols = 509; // 256 literals and 253 match lengths
    static constexpr uint32_t kAuxSymbols = 19;
    static constexpr uint32_t kDistanceClasses = 11;
    static constexpr uint32_t kNodes = 2 * kSymbols - 1;

    void FillBits(uint32_t n);
    uint32_t GetBits(uint32_t n);
    void InitBitReader();
    bool ReadAuxCodeLengths(uint32_t count, uint32_t width, int32_t special);
    bool ReadSymbolCodeLengths();
    bool MakeTable(uint32_t symbols, const uint8_t* lengths, uint32_t tableBits, uint16_t* table);
    bool DecodeSymbol(uint32_t* symbol);
    bool DecodeDistance(uint32_t* distance);
    // Walks the overflow tree from node j with the bits after the first `firstBits`.
    bool WalkTree(uint32_t* j, uint32_t symbols, uint32_t firstBits);
    static void FillBytes(uint8_t* buffer, uint32_t length, uint8_t value);
    static void CopyBytes(const uint8_t* source, uint8_t* destination, uint32_t length);

    uint32_t m_outputLength = 0;
    uint8_t m_window[kWindowSize];
    uint8_t m_symbolLengths[kSymbols];
    uint8_t m_auxLengths[kAuxSymbols];
    uint16_t m_symbolTable[4096];
    uint16_t m_auxTable[256];
    uint8_t m_byteBuffer = 0; // the last fetched byte; its low m_bufferedBits bits are still to come
    uint8_t m_bufferedBits = 0;
    const uint8_t* m_input = nullptr;
    uint16_t m_windowPosition = 0;
    uint16_t m_bitWindow = 0;
    uint16_t m_symbolsLeft = 0;
    uint16_t m_left[kNodes];
    uint16_t m_right[kNodes];
    // Bounds of the input: its end, and the stream bits consumed against those it holds.
    const uint8_t* m_inputEnd = nullptr;
    uint64_t m_consumedBits = 0;
    uint64_t m_streamBits = 0;
};
