// Blocks of the lh5 method written bit by bit, decoded and refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/library/mem_lh5.h"

namespace {

// Writes a block: the output length, then bits most significant first.
class BlockWriter {
public:
    explicit BlockWriter(uint32_t outputLength)
    {
        for (int s = 24; s >= 0; s -= 8)
            m_bytes.push_back(uint8_t(outputLength >> s));
    }
    BlockWriter& Bits(uint32_t value, uint32_t count)
    {
        for (uint32_t i = count; i > 0; --i) {
            if (m_bit == 0)
                m_bytes.push_back(0);
            if ((value >> (i - 1)) & 1)
                m_bytes.back() = uint8_t(m_bytes.back() | (0x80 >> m_bit));
            m_bit = (m_bit + 1) % 8;
        }
        return *this;
    }
    // A code block whose every symbol is `symbol` and every distance class `distanceClass` (no bits per symbol).
    BlockWriter& SingleSymbolBlock(uint32_t count, uint32_t symbol, uint32_t distanceClass)
    {
        return Bits(count, 16).Bits(0, 5).Bits(0, 5).Bits(0, 9).Bits(symbol, 9).Bits(0, 4).Bits(distanceClass, 4);
    }
    std::vector<uint8_t> Done() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_bit = 0;
};

std::string DecodeText(const std::vector<uint8_t>& block, int64_t* result = nullptr)
{
    CLH5Decomp d;
    const int64_t stated = CLH5Decomp::StatedLength(block.data(), uint32_t(block.size()));
    std::vector<uint8_t> out(stated > 0 ? size_t(stated) : 0);
    const int64_t rc = d.Decode(block.data(), uint32_t(block.size()), out.data(), uint32_t(out.size()));
    if (result)
        *result = rc;
    return rc < 0 ? std::string() : std::string(out.begin(), out.end());
}

// A literal 'x' and a match of length 10 at distance 1, with two-symbol codes.
std::vector<uint8_t> RepeatBlock(uint32_t zeroRunExtra = 100)
{
    BlockWriter w(11);
    w.Bits(2, 16);
    // Auxiliary lengths: four of them, symbols 2 and 3 one bit long; no zeros after the third.
    w.Bits(4, 5).Bits(0, 3).Bits(0, 3).Bits(1, 3).Bits(0, 2).Bits(1, 3);
    // Symbol lengths up to symbol 263: 120 zeros, 'x' = 1, 142 zeros, 263 = 1 (aux 2 is code 0, aux 3 code 1).
    w.Bits(264, 9).Bits(0, 1).Bits(zeroRunExtra, 9).Bits(1, 1).Bits(0, 1).Bits(122, 9).Bits(1, 1);
    // One distance class, 0 (distance 1).
    w.Bits(0, 4).Bits(0, 4);
    // 'x' is code 0, the match code 1.
    w.Bits(0, 1).Bits(1, 1);
    return w.Done();
}

} // namespace

TEST(LH5, DecodesLiteralsMatchesAndThePresetWindow)
{
    EXPECT_EQ(DecodeText(RepeatBlock()), std::string(11, 'x')) << "a distance-1 repeat";
    EXPECT_EQ(DecodeText(BlockWriter(5).SingleSymbolBlock(5, 'A', 0).Done()), "AAAAA");
    // A match reaching back before the first byte copies the blanks of the preset window.
    EXPECT_EQ(DecodeText(BlockWriter(3).SingleSymbolBlock(1, 256, 10).Bits(0x155, 9).Done()), "   ");
    // Whole windows only: two full copies.
    EXPECT_EQ(DecodeText(BlockWriter(2048).SingleSymbolBlock(2048, 'z', 0).Done()), std::string(2048, 'z'));
    int64_t rc = -99;
    EXPECT_EQ(DecodeText(BlockWriter(0).Bits(0, 16).Done(), &rc), "");
    EXPECT_EQ(rc, 0);
}

TEST(LH5, AFinalMatchStopsAtTheStatedLength)
{
    // A match of 255 bytes into an output of 10.
    const std::vector<uint8_t> block = BlockWriter(10).SingleSymbolBlock(1, 508, 0).Done();
    CLH5Decomp d;
    std::vector<uint8_t> out(10);
    EXPECT_EQ(d.Decode(block.data(), uint32_t(block.size()), out.data(), uint32_t(out.size())), 10);
    EXPECT_EQ(std::string(out.begin(), out.end()), std::string(10, ' '));
}

TEST(LH5, DamagedOrShortInputIsRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
        int64_t result;
    } const cases[] = {
        {"no length", {0, 0, 1}, CLH5Decomp::kTooShort},
        {"a zero run of 531 against 264 lengths", RepeatBlock(511), CLH5Decomp::kDamaged},
        {"510 symbol lengths", BlockWriter(4).Bits(1, 16).Bits(0, 5).Bits(0, 5).Bits(510, 9).Done(),
         CLH5Decomp::kDamaged},
        {"a single symbol past the table",
         BlockWriter(4).Bits(1, 16).Bits(0, 5).Bits(0, 5).Bits(0, 9).Bits(509, 9).Done(), CLH5Decomp::kDamaged},
        {"a distance class past the table", BlockWriter(4).SingleSymbolBlock(1, 256, 12).Done(), CLH5Decomp::kDamaged},
        {"an incomplete code", BlockWriter(4).Bits(1, 16).Bits(1, 5).Bits(1, 3).Done(), CLH5Decomp::kDamaged},
        {"a stream that ends early", BlockWriter(100).SingleSymbolBlock(1, 'q', 0).Done(), CLH5Decomp::kDamaged},
    };
    for (const Case& c : cases) {
        int64_t rc = 0;
        DecodeText(c.block, &rc);
        EXPECT_EQ(rc, c.result) << c.what;
    }
    const std::vector<uint8_t> block = BlockWriter(5).SingleSymbolBlock(5, 'A', 0).Done();
    std::vector<uint8_t> small(4);
    CLH5Decomp d;
    EXPECT_EQ(d.Decode(block.data(), uint32_t(block.size()), small.data(), 4), CLH5Decomp::kOutputTooSmall);
    // Cutting the repeat block anywhere refuses it.
    const std::vector<uint8_t> whole = RepeatBlock();
    for (size_t n = 4; n + 1 < whole.size(); ++n) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(n));
        int64_t rc = 0;
        DecodeText(cut, &rc);
        EXPECT_EQ(rc, CLH5Decomp::kDamaged) << n << " bytes";
    }
}
