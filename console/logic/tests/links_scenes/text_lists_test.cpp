// Name, title and patch lists as text, both ways, over the real model.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/library/mem_lib_base.h"
#include "console/logic/mem_text_lists.h"
#include "logic_fixture.h"

using namespace ElemIdx;

namespace {

// Turns the model's name, title and patch lists into text and back, and compares the bytes, the
// stored values and the answer codes. Write asks for a list's size and fills a buffer of exactly
// that size; Read hands a text to the test's model, while Put and Raw set and check the records
// behind it. The name and patch round trips read into a second model, so a matching value must
// come from the text; the scene title round trip alters the text before reading it back.
constexpr uint32_t kInNames = 0, kStNames = 1, kDCANames = 3, kInPatch = 4, kOutPatch = 5, kSceneTitles = 6;

// Packs four characters into one value, first character highest: "Kick" gives 0x4B69636B. The
// array type admits only four-character literals with their terminator, and the uint8_t casts stop
// a character above 0x7F from spreading its sign bit.
int32_t Name(const char (&t)[5])
{
    return int32_t(uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
                   uint8_t(t[3]));
}

struct TextListTest : ::testing::Test {
    LogicModel m;
    std::string Write(uint32_t kind)
    {
        uint32_t size = 0;
        EXPECT_EQ(GetListTextSize(m.model.get(), kind, &size), 0);
        std::string text(size, '\0');
        // The length goes in as the buffer's capacity and comes back as the bytes written, which
        // must equal the size announced before.
        uint32_t length = size;
        EXPECT_EQ(WriteList(m.model.get(), kind, text.data(), &length), 0);
        EXPECT_EQ(length, size);
        return text;
    }
    int Read(uint32_t kind, const std::string& text)
    {
        return ReadList(m.model.get(), kind, text.data(), text.data() + text.size());
    }
};

TEST_F(TextListTest, NamesAreWrittenExactly)
{
    m.Put(kNameInputChannel, 0, 0, Name("Kick"));
    m.Put(kNameInputChannel, 47, 0, Name("Vox "));
    const std::string text = Write(kInNames);
    // The header with CR LF is 9 bytes, and each of the 48 lines is 10: "_", two digits, a comma,
    // four characters and CR LF.
    EXPECT_EQ(text.size(), 9u + 48 * 10);
    EXPECT_EQ(text.substr(0, 19), "IN,NAME\r\n_01,Kick\r\n");
    EXPECT_EQ(text.substr(text.size() - 10), "_48,Vox \r\n");
}

TEST_F(TextListTest, NameLinesAreReadByTheirRules)
{
    // The instance is where the name should land: in the stereo list "_03" means instance 50, not
    // 2. The name column counts only when the result is 0.
    const struct {
        const char* what;
        uint32_t kind;
        std::string text;
        int result;
        uint32_t instance;
        const char* name;
    } cases[] = {
        {"another header", kInNames, "ST,NAME\r\n_01,Abcd\r\n", -17, 0, "    "},
        {"a stereo half by its list position", kStNames, "ST,NAME\r\n_03,Gtr \r\n", 0, 50, "Gtr "},
        {"one digit is no name line", kStNames, "ST,NAME\r\n_3,Gtr \r\n", -17, 50, "    "},
        {"blanks, tabs and a short name", kInNames, "IN,NAME\r\n  _05 ,\tAb\r\n", 0, 4, "Ab  "},
        {"a long name is cut, control characters become blanks", kInNames,
         "IN,NAME\r\n_06,A\x01"
         "CDEFG\r\n",
         0, 5, "A CD"},
        {"a position outside the list is skipped", kDCANames, "DCA,NAME\r\n_09,Drum\r\n_02,Bass", 0, 1, "Bass"},
        {"a header without CR LF and nothing else", kInNames, "IN,NAME", -17, 0, "    "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogicModel fresh;
        // Model and blocks change places together, so each case starts on a new model and the
        // previous one is destroyed at the end of the pass.
        m.model.swap(fresh.model);
        std::swap(m.blocks, fresh.blocks);
        const uint32_t element = c.kind == kDCANames ? kDCAName : kNameInputChannel;
        const int32_t before = m.Raw(element, c.instance, 0);
        EXPECT_EQ(Read(c.kind, c.text), c.result);
        // Name takes an array of five characters, not a pointer, hence the copy.
        char name[5];
        std::memcpy(name, c.name, 5);
        EXPECT_EQ(m.Raw(element, c.instance, 0), c.result == 0 ? Name(name) : before);
    }
}

TEST_F(TextListTest, NamesGoRoundTheTextUnchanged)
{
    // The number is added to the last blank, 0x20, and reaches at most 0x4F, so no carry touches
    // the other characters. Channel 12 gets 0x2C, a comma, which must survive as part of the name.
    for (uint32_t i = 0; i < 48; ++i)
        m.Put(kNameInputChannel, i, 0, Name("Ch  ") + int32_t(i));
    const std::string text = Write(kInNames);
    LogicModel other;
    ASSERT_EQ(ReadList(other.model.get(), kInNames, text.data(), text.data() + text.size()), 0);
    for (uint32_t i = 0; i < 48; ++i)
        EXPECT_EQ(other.Raw(kNameInputChannel, i, 0), m.Raw(kNameInputChannel, i, 0)) << i;
}

TEST_F(TextListTest, PatchListsCheckEveryPort)
{
    m.Put(kPatchInInput, 0, 0, 5);
    m.Put(kPatchInInput, 55, 0, 12);
    m.Put(kPatchOutSlotOutSrc, 2, 15, 33);
    const std::string in = Write(kInPatch);
    EXPECT_EQ(in.substr(0, 28), "IN PATCH,SOURCE\r\nCH01,0005\r\n");
    EXPECT_EQ(in.substr(in.size() - 11), "ST4R,0012\r\n");
    const std::string out = Write(kOutPatch);
    EXPECT_EQ(out.substr(out.size() - 11), "S316,0033\r\n");
    LogicModel other;
    ASSERT_EQ(ReadList(other.model.get(), kInPatch, in.data(), in.data() + in.size()), 0);
    EXPECT_EQ(other.Raw(kPatchInInput, 0, 0), 5);
    EXPECT_EQ(other.Raw(kPatchInInput, 55, 0), 12);
    ASSERT_EQ(ReadList(other.model.get(), kOutPatch, out.data(), out.data() + out.size()), 0);
    EXPECT_EQ(other.Raw(kPatchOutSlotOutSrc, 2, 15), 33);
    // Exchanging one port label for another of equal length keeps the layout intact, yet the list
    // is refused.
    std::string wrong = in;
    wrong.replace(wrong.find("CH02"), 4, "CH03");
    EXPECT_EQ(Read(kInPatch, wrong), -17);
}

TEST_F(TextListTest, SizesAndErrorCodes)
{
    // Starts at 7 so that the 0 expected after the refusal must have been written by the call.
    uint32_t size = 7;
    EXPECT_EQ(GetListTextSize(m.model.get(), 18, &size), -1);
    EXPECT_EQ(size, 0u);
    uint32_t largest = 0, one = 0;
    EXPECT_EQ(GetListTextSize(m.model.get(), kTextListLargest, &largest), 0);
    for (uint32_t k = 0; k < kTextListKinds; ++k) {
        EXPECT_EQ(GetListTextSize(m.model.get(), k, &one), 0);
        EXPECT_LE(one, largest) << k;
    }
    char small[8];
    uint32_t length = sizeof small;
    EXPECT_EQ(WriteList(m.model.get(), kInNames, small, &length), -16);
    EXPECT_EQ(WriteList(m.model.get(), 17, small, &length), -1);
    EXPECT_EQ(ReadList(m.model.get(), 17, small, small), -1);
}

TEST_F(TextListTest, SceneTitlesAreWrittenAndRead)
{
    CLibraryBase* scenes = m.model->Library(0);
    const std::string text = Write(kSceneTitles);
    // Entries without data carry the number only: "_001," and CR LF.
    EXPECT_NE(text.find("SCENE,TITLE\r\n"), std::string::npos);
    EXPECT_NE(text.find("_001,\r\n"), std::string::npos);
    uint32_t size = 0;
    GetListTextSize(m.model.get(), kSceneTitles, &size);
    uint32_t empty = 0, entries = scenes->LastEntry() - scenes->FirstEntry() + 1;
    for (uint32_t e = scenes->FirstEntry(); e <= scenes->LastEntry(); ++e)
        empty += scenes->IsEntryValid(e) ? 0 : 1;
    EXPECT_EQ(size, 13u + entries * 23 - empty * 16);
    // A title line for an entry outside the library is skipped.
    EXPECT_EQ(Read(kSceneTitles, "SCENE,TITLE\r\n_999,Nothing here    \r\n"), -17);
}

TEST_F(TextListTest, SceneTitlesGoRoundTheText)
{
    CLibraryBase* scenes = m.model->Library(0);
    const uint32_t scene = scenes->FirstUserEntry();
    // The entry needs data before it gets a title, since entries without data are written with
    // their number only.
    ASSERT_EQ(scenes->StoreEntry(0, 0, scene, kMaskAll, 0), 0);
    ASSERT_EQ(scenes->SetEntryTitle(scene, "Opening Act     ", kMaskAll, 0), 0);
    std::string text = Write(kSceneTitles);
    char line[32];
    std::snprintf(line, sizeof line, "_%03u,Opening Act     \r\n", scene);
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    // Skips the five bytes of "_nnn," and puts in 7 + 9 = 16 bytes, so the line keeps its length.
    text.replace(at + 5, 16, std::string("Finale\x02", 7) + std::string(9, ' '));
    EXPECT_EQ(Read(kSceneTitles, text), 0);
    char title[17] = {};
    scenes->GetEntryTitle(scene, title);
    // In a title the control character becomes 0x7F, where a channel name gets a blank.
    EXPECT_EQ(std::string(title, 16), std::string("Finale\x7F") + std::string(9, ' '));
}

} // namespace
