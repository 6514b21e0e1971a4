// Store, recall (to the next and previous entry too), clear, whole-entry
// writes and the store and recall undo records.
#include "library_fixture.h"

#include "console/model/mem_proc_params.h"

using namespace ElemIdx;

namespace {
// Flags passed in place of an entry number; the search then starts from the library's kLibLast.
constexpr uint32_t kNext = 0x1000, kPrevious = 0x2000;
}

TEST_F(LibraryTest, NextAndPreviousRecallsFindTheNeighbouringStoredScene)
{
    StoreScene(5, "Five            ");
    StoreScene(17, "Seventeen       ");
    // Only 5 and 17 hold scenes that were stored here. From 6, itself empty, the next one is 17;
    // from 17 the previous one is 5, across the empty entries between. Below 5 nothing is found,
    // as entry 0 does not count, and 300 is the last entry, so next has nowhere to go. Each
    // failure leaves kLibLast alone.
    struct Case {
        int32_t last;
        uint32_t flag;
        int result;
        int32_t recalled; // kLibLast afterwards
    } const cases[] = {
        {5, kNext, 0, 17},
        {6, kNext, 0, 17},
        {17, kPrevious, 0, 5},
        {300, kNext, kMemOutOfRange, 300},
        {1, kPrevious, kMemNotAvailable, 1},
        {5, kPrevious, kMemNotAvailable, 5},
        {0, kPrevious, kMemNotAvailable, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kLibLast " << c.last << " flag " << std::hex << c.flag);
        // Set again for each row, because a successful recall moves it.
        SetState(0, kLibLast, c.last);
        EXPECT_EQ(Lib(0)->RecallEntry(0, 0, c.flag, kMaskAll, 0, 0), c.result);
        EXPECT_EQ(State(0, kLibLast), c.recalled);
    }
    // A plain recall brings the stored title back as the current one.
    ASSERT_EQ(Lib(0)->RecallEntry(0, 0, 17, kMaskAll, 0, 0), 0);
    char title[17] = {};
    Lib(0)->GetCurrentTitle(title);
    EXPECT_STREQ(title, "Seventeen       ");
}

TEST_F(LibraryTest, StoredSceneRecallsItsValues)
{
    Set(kSceneGPIOut, 2, 0, 1);
    StoreScene(9, "Nine            ");
    // Moves the current value away from the stored one, so that the 1 read below can come only
    // from the recall.
    Set(kSceneGPIOut, 2, 0, 0);
    ASSERT_EQ(Lib(0)->RecallEntry(0, 0, 9, kMaskAll, 0, 0), 0);
    EXPECT_EQ(Get(kSceneGPIOut, 2, 0), 1);
    EXPECT_EQ(State(0, kLibNow), 9);
    EXPECT_TRUE(Lib(0)->IsEntryValid(9, true));
}

TEST_F(LibraryTest, OutputEQEntriesRecallAcrossVariants)
{
    CLibraryBase* eq = Lib(6);
    // The first argument picks the variant, 0 for mix, 1 for matrix and 2 for stereo, and the
    // second the channel within it. The entry remembers its variant, and a recall onto another one
    // has to convert it or refuse.
    ASSERT_EQ(eq->StoreEntry(1, 0, 10, kMaskAll, 0), 0); // stored from matrix 1
    EXPECT_EQ(eq->RecallEntry(0, 3, 10, kMaskAll, 0, 0), 0) << "onto a mix without the data check";
    EXPECT_EQ(eq->RecallEntry(2, 0, 10, kMaskAll, 0, 0), 0) << "onto the stereo";
    EXPECT_EQ(eq->RecallEntry(3, 0, 10, kMaskAll, 0, 0), kMemDifferentKind);
    ASSERT_EQ(eq->StoreEntry(0, 0, 11, kMaskAll, 0), 0);
    EXPECT_EQ(eq->RecallEntry(2, 0, 11, kMaskAll, 0, 0), 0) << "mix and stereo need no conversion";
}

TEST_F(LibraryTest, MatrixEntryOntoAMixTakesTheMixDefaults)
{
    CLibraryBase* ch = Lib(4);
    Set(kMatrixFader, 0, 0, 700);
    ASSERT_EQ(ch->StoreEntry(1, 0, 20, kMaskAll, 0), 0);
    const int32_t sendDefault = t.E(kMixToMatrix)->GetIndParamDefault(0, 0);
    // Sets the send to something other than its default. The matrix entry has no such value, so
    // finding the default afterwards shows that the recall wrote it.
    Set(kMixToMatrix, 4, 0, sendDefault == 0 ? 1 : 0);
    // Differs from the stored 700, so the fader must really be carried over.
    Set(kMixFader, 4, 0, 100);
    ASSERT_EQ(ch->RecallEntry(0, 4, 20, kMaskAll, 0, 0), 0);
    EXPECT_EQ(Get(kMixFader, 4, 0), 700) << "the fader both variants hold is carried over";
    EXPECT_EQ(Get(kMixToMatrix, 4, 0), sendDefault) << "the mix's own sends take their default";
}

TEST_F(LibraryTest, EffectTypesThatAUnitCannotRunAreRefusedButRemembered)
{
    CLibraryBase* fx = Lib(9);
    Set(kEffect, 0, 10, 18);
    ASSERT_EQ(fx->StoreEntry(0, 0, 60, kMaskAll, 0), 0);
    EXPECT_EQ(fx->RecallEntry(0, 1, 60, kMaskAll, 0, 0), kMemEffectNotAvailable);
    // The refused recall still moves both state numbers to the entry and notes it for unit 1,
    // unlike the failed searches for a next or previous scene, which leave kLibLast alone.
    EXPECT_EQ(State(9, kLibNow), 60);
    EXPECT_EQ(State(9, kLibLast), 60);
    EXPECT_EQ(Get(kBackupEffectLibrary, 1, 0), 60);
    EXPECT_EQ(fx->RecallEntry(0, 2, 60, kMaskAll, 0, 0), 0) << "unit 2 runs it";
    EXPECT_EQ(Title(9, 56), "Reserved        ");
}

// The factory presets of the effect library: each entry holds the type
// whose preset it is, read as a recall reads it (the type a unit takes),
// with the parameters' defaults.
TEST_F(LibraryTest, EachEffectPresetHoldsTheTypeWhosePresetItIs)
{
    CLibraryBase* fx = Lib(9);
    ASSERT_EQ(fx->LastPresetEntry(), 57u);
    // Indexed by entry number, so place 0 is unused and keeps -1.
    std::vector<int32_t> expected(58, -1);
    // Up to entry 43 the type runs one behind the entry, so entry 43 holds type 42. Entry 44 jumps
    // to 49, and from there the table is needed.
    for (int n = 1; n <= 43; ++n)
        expected[n] = n - 1; // REVERB HALL .. ST REVERB
    const struct {
        int entry, type;
    } tail[] = {{44, 49}, {45, 61}, {46, 58}, {47, 59}, {48, 60}, {49, 52}, {50, 53},
                {51, 54}, {52, 55}, {53, 56}, {54, 57}, {55, 65}, {56, 66}, {57, 67}};
    for (const auto& t : tail)
        expected[t.entry] = t.type;
    for (uint32_t n = 1; n <= 57; ++n) {
        SCOPED_TRACE(testing::Message() << "entry " << n);
        int32_t stored = -1;
        ASSERT_EQ(fx->GetEntryValue(n, kEffect, ParamIdx::kEffectType, 0, &stored), 0);
        EXPECT_EQ(stored, expected[n]);
        // Puts another type and parameter value in place, so that both must come from the recall.
        // Entry 4 holds type 3 itself, and there the check of parameter 11 does the work.
        Set(kEffect, 0, ParamIdx::kEffectType, 3);
        Set(kEffect, 0, 11, 1);
        ASSERT_EQ(fx->RecallEntry(0, 0, n, kMaskAll, 0, 0), 0);
        EXPECT_EQ(Get(kEffect, 0, ParamIdx::kEffectType), expected[n]);
        EXPECT_EQ(Get(kEffect, 0, 11), t.E(kEffect)->GetIndParamTypeDefault(11));
    }
}

TEST_F(LibraryTest, TwoStoreUndosSwapBack)
{
    StoreScene(5, "First           ");
    const std::vector<uint8_t> first = Block(0, 5);
    Set(kSceneGPIOut, 0, 0, 1);
    StoreScene(5, "Second          ");
    const std::vector<uint8_t> second = Block(0, 5);
    // Equal blocks would let the comparisons below pass without any undo.
    ASSERT_NE(first, second);
    // The undo exchanges the entry with the recorded block, so the second call is a redo and not a
    // step further back.
    ASSERT_EQ(Lib(0)->ExecStoreUndo(kMaskAll, 0), 0);
    EXPECT_EQ(Block(0, 5), first);
    ASSERT_EQ(Lib(0)->ExecStoreUndo(kMaskAll, 0), 0);
    EXPECT_EQ(Block(0, 5), second);
}

TEST_F(LibraryTest, StoreIntoAnEmptyEntryLeavesNoStoreUndo)
{
    StoreScene(7, "Seven           ");
    // The store replaced nothing, so there is no earlier block to bring back.
    EXPECT_EQ(Lib(0)->ExecStoreUndo(kMaskAll, 0), kMemNotAvailable);
}

TEST_F(LibraryTest, ProtectedEntriesRefuseStoreAndKeepTheirData)
{
    StoreScene(8, "Eight           ");
    ASSERT_EQ(Lib(0)->SetEntryProtect(8, true, kMaskAll, 0), 0);
    const std::vector<uint8_t> before = Block(0, 8);
    // Changes the current state, so that a store which got through would alter the block.
    Set(kSceneGPIOut, 1, 0, 1);
    EXPECT_EQ(Lib(0)->StoreEntry(0, 0, 8, kMaskAll, 0), kMemProtected);
    EXPECT_EQ(Block(0, 8), before);
    EXPECT_TRUE(Lib(0)->IsEntryProtected(8));
    // A number out of range counts as protected, so code that asks first will not go on to write
    // there.
    EXPECT_TRUE(Lib(0)->IsEntryProtected(301)) << "past the last entry";
}

TEST_F(LibraryTest, TwoRecallUndosReturnToTheRecalledState)
{
    Set(kSceneGPIOut, 3, 0, 1);
    StoreScene(4, "Four            ");
    Set(kSceneGPIOut, 3, 0, 0);
    ASSERT_EQ(Lib(0)->RecallEntry(0, 0, 4, kMaskAll, 0, 0), 0);
    ASSERT_EQ(Get(kSceneGPIOut, 3, 0), 1);
    // As with the store undo, the state being replaced is recorded, and the next call returns to
    // it.
    ASSERT_EQ(Lib(0)->ExecRecallUndo(kMaskAll, 0, 0), 0);
    EXPECT_EQ(Get(kSceneGPIOut, 3, 0), 0);
    ASSERT_EQ(Lib(0)->ExecRecallUndo(kMaskAll, 0, 0), 0);
    EXPECT_EQ(Get(kSceneGPIOut, 3, 0), 1);
}

TEST_F(LibraryTest, WholeEntryWritesRefuseDamagedOrShortBlocksAndChangeNothing)
{
    StoreScene(12, "Twelve          ");
    std::vector<uint8_t> good = Block(0, 12);
    const std::vector<uint8_t> before = good;
    std::vector<uint8_t> damaged = good;
    damaged[100] ^= 1;
    // A single flipped bit is enough, and the refusal must come before the stored entry is
    // touched.
    EXPECT_EQ(Lib(0)->WriteEntryData(12, damaged.data(), uint32_t(damaged.size()), kMaskAll, 1), kMemBadChecksum);
    EXPECT_EQ(Block(0, 12), before);
    // Covers nothing at all, where the vector's data pointer may be null, and lengths that end
    // inside the header or soon after it.
    for (uint32_t size : {0u, 3u, 17u, 20u, 31u, 400u}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> shortBlock(good.begin(), good.begin() + size);
        // Sealing gives these short blocks a valid checksum, so they have to be refused for their
        // length. Smaller ones cannot be sealed this way.
        if (size >= 8)
            SealBlockChecksum(shortBlock.data(), size);
        EXPECT_NE(Lib(0)->WriteEntryData(12, shortBlock.data(), size, kMaskAll, 1), 0);
        EXPECT_EQ(Block(0, 12), before);
    }
    // The same bytes at full length are accepted into another entry, and the title travels inside
    // the block.
    EXPECT_EQ(Lib(0)->WriteEntryData(13, good.data(), uint32_t(good.size()), kMaskAll, 1), 0);
    EXPECT_EQ(Title(0, 13), "Twelve          ");
}

TEST_F(LibraryTest, ClearOfAChannelLibraryEntry)
{
    CLibraryBase* in = Lib(3);
    ASSERT_EQ(in->StoreEntry(0, 0, 30, kMaskAll, 0), 0);
    EXPECT_TRUE(in->IsEntryValid(30));
    EXPECT_EQ(in->ClearEntry(30, kMaskAll, 0), 0);
    EXPECT_FALSE(in->IsEntryValid(30));
    // The cleared entry no longer holds a valid block, so a second clear reports the checksum and
    // not success.
    EXPECT_EQ(in->ClearEntry(30, kMaskAll, 0), kMemBadChecksum);
    EXPECT_EQ(Lib(0)->ClearEntry(5, kMaskAll, 0), kMemNotAvailable) << "the scenes clear through the edit commands";
}

TEST_F(LibraryTest, EntryNumbersShowAsTheListsNumberTheirRows)
{
    struct Case {
        uint32_t library;
        int32_t entry;
        // Three places aligned to the right and a full stop, four characters in all; -1 shows as U
        // in the last place.
        const char* shown;
    } const cases[] = {{0, 0, "  0."}, {0, 5, "  5."},   {0, 300, "300."},
                       {5, 5, "  5."}, {5, 120, "120."}, {0, -1, "  U."}};
    for (const Case& c : cases) {
        char text[5] = {};
        ASSERT_EQ(Lib(c.library)->FormatEntryNumber(c.entry, text), 0);
        EXPECT_STREQ(text, c.shown) << "library " << c.library << " entry " << c.entry;
    }
}

TEST_F(LibraryTest, ReadDataCapturesASealedEntryAndRefusesSmallBuffers)
{
    std::vector<uint8_t> buffer(Lib(3)->DataSize());
    // One byte less than the entry needs must be refused, since a full entry would run past the
    // end.
    EXPECT_EQ(Lib(3)->ReadData(0, 2, buffer.data(), uint32_t(buffer.size()) - 1), kMemBufferTooSmall);
    ASSERT_EQ(Lib(3)->ReadData(0, 2, buffer.data(), uint32_t(buffer.size())), 0);
    EXPECT_TRUE(Lib(3)->CheckBlock(buffer.data()));
    EXPECT_EQ(Lib(3)->SceneReserved1(5, true, kMaskAll), kMemNotAvailable);
    // The 7s show that the refused call still sets both outputs to 0.
    uint8_t a = 7, b = 7;
    EXPECT_EQ(Lib(0)->SceneReserved3(5, &a, &b), kMemNotAvailable);
    EXPECT_EQ(a + b, 0);
}
