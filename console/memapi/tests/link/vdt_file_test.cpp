/*
 * Checks the container format from both ends: records go through the encoder into a byte image,
 * which is compared with hand-written bytes or damaged at a known offset, and then read back by
 * the decoder. Image copies the finished bytes out of an encoder and DecodeAll walks an image into
 * a list of records; the tests are built on these two. Starting with the header text and type 0x05
 * gives a root that nests other files, while starting with a number and a record type gives a
 * plain one. Multi-byte numbers in an image are big-endian, so the tests that patch single bytes
 * depend on exact offsets.
 */
#include "console/memapi/mem_vdt_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Image(CVdtDataEncoder_qarn3& enc)
{
    // The bytes are copied because callers such as SmallConsoleImage return the image after their
    // encoder has been destroyed.
    unsigned long size = 0;
    unsigned char* p = enc.End(&size);
    return std::vector<uint8_t>(p, p + size);
}

struct Rec {
    unsigned short type;
    short id;
    std::vector<uint8_t> data;
};

// ok reports the result of Start alone. A null from GetData ends the walk whether the records ran
// out or one was refused, so tests on damaged images must also look at how many records came back.
std::vector<Rec> DecodeAll(const std::vector<uint8_t>& img, bool* ok, bool* tooNew = nullptr)
{
    CVdtDataDecoder_qarn3 dec;
    char name[32];
    std::vector<Rec> out;
    *ok = dec.Start(0, name, img.data(), img.size(), 0, tooNew);
    if (!*ok)
        return out;
    unsigned short t;
    short id;
    unsigned long n;
    // An empty record has to come back as a non-null pointer with length 0, or the loop would end
    // there and lose it; the nesting test relies on this.
    while (const unsigned char* p = dec.GetData(&t, &id, &n))
        out.push_back({t, id, std::vector<uint8_t>(p, p + n)});
    return out;
}

TEST(VdtContainer, EmptyConsoleHeaderIs56Bytes)
{
    CVdtDataEncoder_qarn3 enc;
    ASSERT_EQ(enc.Start(kVdtHeaderText, kVdtHeaderTextLength, 0x05), 1);
    auto img = Image(enc);
    // Bytes 4 to 7 hold 40, the length of what follows the first 8 bytes: 8 more header bytes, 23
    // of text and 9 zeros. The empty directory adds 8, so 8 + 40 + 8 = 56.
    std::vector<uint8_t> expect = {0x01, 0, 0, 0, 0, 0, 0, 40, 0x03, 0x00, 0x05, 0xC0, 0, 0, 0, 0};
    expect.insert(expect.end(), kVdtHeaderText, kVdtHeaderText + 23);
    expect.insert(expect.end(), 9, 0);
    std::vector<uint8_t> dir = {0x02, 0, 0, 0, 0, 0, 0, 0};
    expect.insert(expect.end(), dir.begin(), dir.end());
    EXPECT_EQ(img, expect);
    bool ok = false;
    EXPECT_TRUE(DecodeAll(img, &ok).empty());
    EXPECT_TRUE(ok);
}

TEST(VdtContainer, OddRecordIsPaddedAndDecodesToItsLength)
{
    CVdtDataEncoder_qarn3 enc;
    ASSERT_EQ(enc.Start(7, 0x51), 1);
    uint8_t data[3] = {0xAA, 0xBB, 0xCC};
    EXPECT_EQ(enc.SetData(0x51, 9, data, 3), 3u);
    auto img = Image(enc);
    // header 16, directory 8 + one entry, record 8 + 4
    ASSERT_EQ(img.size(), 16u + 16u + 12u);
    const std::vector<uint8_t> header = {0x01, 0, 0, 0, 0, 0, 0, 8, 0x03, 0x00, 0x51, 0x00, 0, 1, 0, 7};
    EXPECT_TRUE(std::equal(header.begin(), header.end(), img.begin()));
    // The directory entry carries id 9 and offset 32, counted from the start of the image: 16
    // bytes of header and 16 of directory. The record stores length 4, pad byte included, yet must
    // decode to 3 bytes.
    const std::vector<uint8_t> dirAndRec = {0x02, 0,  0,    0, 0, 0, 0, 8, 0, 9, 0,    0,    0,    0,
                                            0,    32, 0x03, 1, 0, 0, 0, 0, 0, 4, 0xAA, 0xBB, 0xCC, 0};
    EXPECT_TRUE(std::equal(dirAndRec.begin(), dirAndRec.end(), img.begin() + 16));
    bool ok = false;
    auto recs = DecodeAll(img, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].type, 0x51);
    EXPECT_EQ(recs[0].id, 9);
    EXPECT_EQ(recs[0].data, std::vector<uint8_t>(data, data + 3));
}

TEST(VdtContainer, RefusedRecordsAndTypes)
{
    CVdtDataEncoder_qarn3 enc;
    EXPECT_EQ(enc.Start(0, 0x01), 0) << "type 0x01 is in no row";
    ASSERT_EQ(enc.Start(kVdtHeaderText, kVdtHeaderTextLength, 0x05), 1);
    uint8_t b = 1;
    for (uint8_t container : {0x00, 0x02, 0x03, 0x04, 0x05})
        EXPECT_EQ(enc.SetData(container, 0, &b, 1), 0u);
    EXPECT_EQ(enc.SetData(0x51, 0, nullptr, 0), 0u) << "a zero-length record returns its length";
    EXPECT_EQ(enc.SetData(0x99, 1, &b, 1), 1u) << "a type the table does not hold is accepted";
    // Starting again on the same encoder has to drop the 0x99 record accepted above, since the
    // decode below expects an empty list.
    ASSERT_EQ(enc.Start(0, 0x51), 1);
    EXPECT_EQ(enc.SetData(0x52, 0, &b, 1), 0u) << "a plain root takes only its own type";
    bool ok = false;
    auto recs = DecodeAll(Image(enc), &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(recs.empty());
}

TEST(VdtContainer, NestingStartsANewFileWhenTheTypeChanges)
{
    // nestedFiles counts runs of equal neighbouring types. 0x51, 0x51, 0x52 has two runs; 0x51,
    // 0x52, 0x51 has three, because a type that returns does not rejoin its earlier file.
    struct Case {
        std::vector<uint8_t> types;
        int nestedFiles;
    } cases[] = {{{0x51, 0x51, 0x52}, 2}, {{0x51, 0x52, 0x51}, 3}};
    for (const Case& c : cases) {
        CVdtDataEncoder_qarn3 enc;
        ASSERT_EQ(enc.Start(kVdtHeaderText, kVdtHeaderTextLength, 0x05), 1);
        short id = 0;
        for (uint8_t t : c.types) {
            uint8_t payload[2] = {t, uint8_t(id)};
            enc.SetData(t, id++, payload, 2);
        }
        enc.SetData(0x10, 5, nullptr, 0);
        auto img = Image(enc);
        // Bytes 12 and 13 count the entries of the root. The empty 0x10 record adds one to the
        // nested files, so the first case expects 3.
        EXPECT_EQ((img[12] << 8) | img[13], c.nestedFiles + 1);
        bool ok = false;
        auto recs = DecodeAll(img, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(recs.size(), c.types.size() + 1);
        for (size_t i = 0; i < c.types.size(); ++i) {
            EXPECT_EQ(recs[i].type, c.types[i]);
            EXPECT_EQ(recs[i].id, short(i));
            EXPECT_EQ(recs[i].data, (std::vector<uint8_t> {c.types[i], uint8_t(i)}));
        }
        EXPECT_EQ(recs.back().type, 0x10);
        EXPECT_TRUE(recs.back().data.empty());
    }
}

std::vector<uint8_t> SmallConsoleImage()
{
    CVdtDataEncoder_qarn3 enc;
    enc.Start(kVdtHeaderText, kVdtHeaderTextLength, 0x05);
    uint8_t a[5] = {1, 2, 3, 4, 5};
    enc.SetData(0x51, 0, a, 5);
    enc.SetData(0x52, 0, a, 4);
    return Image(enc);
}

TEST(VdtContainer, HeaderChecks)
{
    auto base = SmallConsoleImage();
    bool ok = false, tooNew = false;
    DecodeAll(base, &ok, &tooNew);
    ASSERT_TRUE(ok);

    auto v = base;
    v[9] = 0x01; // version 0x0301
    DecodeAll(v, &ok, &tooNew);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(tooNew);

    v = base;
    v[8] = 0x02; // version 0x0200 passes
    DecodeAll(v, &ok, &tooNew);
    EXPECT_TRUE(ok);
    // tooNew is still true from the case before, so this holds only if Start also writes it for an
    // image it accepts.
    EXPECT_FALSE(tooNew);

    v = base;
    v[11] = 0x00; // length 40 with kind 0x00
    DecodeAll(v, &ok, &tooNew);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(tooNew);

    CVdtDataEncoder_qarn3 enc;
    enc.Start(0, 0x51);
    auto plain = Image(enc);
    plain[11] = 0x40; // length 8 with kind 0x40
    DecodeAll(plain, &ok);
    EXPECT_FALSE(ok);
}

TEST(VdtContainer, NestedContainerTypesAreRefused)
{
    auto img = SmallConsoleImage();
    // Root directory: first entry at 56, second at 64.
    auto first = img;
    first[57] = 0x04; // first entry names a container type
    bool ok = true;
    DecodeAll(first, &ok);
    EXPECT_FALSE(ok);

    auto later = img;
    later[65] = 0x03;
    auto recs = DecodeAll(later, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(recs.size(), 1u) << "a later container entry ends the walk";

    // A nested file that itself claims to nest is refused (one level only).
    auto deep = img;
    // Bytes 60 to 63 close the first 8-byte entry and give the offset of its nested file; bytes 10
    // and 11 of that file are its type and kind.
    size_t nestedAt = (size_t(img[60]) << 24) | (img[61] << 16) | (img[62] << 8) | img[63];
    deep[nestedAt + 10] = 0x05;
    deep[nestedAt + 11] = 0x80;
    DecodeAll(deep, &ok);
    EXPECT_FALSE(ok);
}

TEST(VdtContainer, EveryTruncationIsRefusedOrEndsCleanly)
{
    auto img = SmallConsoleImage();
    for (size_t n = 0; n < img.size(); ++n) {
        std::vector<uint8_t> cut(img.begin(), img.begin() + n);
        bool ok = false;
        auto recs = DecodeAll(cut, &ok);
        // The last record has 4 data bytes and needs no padding, so cutting even one byte off the
        // image must lose it.
        EXPECT_LT(recs.size(), 2u) << "length " << n;
    }
    // A record length past the end is refused.
    auto big = img;
    // The last record is 8 header bytes and 4 data bytes, so its length field starts 8 bytes
    // before the end. 0x7F in the top byte turns 4 into 0x7F000004.
    big[img.size() - 8] = 0x7F; // stored length of the last record
    bool ok = false;
    auto recs = DecodeAll(big, &ok);
    EXPECT_LT(recs.size(), 2u);
}

} // namespace
