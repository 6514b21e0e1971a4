// Single parameters and scene fields inside stored entries and free buffers.
#include "console/library/mem_lib_access.h"
#include "console/library/mem_lib_stagebox.h"
#include "library_fixture.h"

using namespace ElemIdx;

namespace {
// Shared by all tests here because the callback has no argument for a test's own data. A test that
// counts events must start from an empty list.
std::vector<MemAPINotifyRec> g_events;
// Stores a copy of the record, so a test can look at it after the call that raised the event has
// returned.
int Record(MemAPINotifyRec* r)
{
    g_events.push_back(*r);
    return 0;
}
} // namespace

// Starts each test with scene 3 stored and no events left over from an earlier test. The current
// scene stays separate from that entry, and several tests check that an edit of one leaves the
// other alone.
class SceneFieldTest : public LibraryTest {
protected:
    void SetUp() override
    {
        g_events.clear();
        StoreScene(3, "Three           ");
    }
};

TEST_F(SceneFieldTest, PatchLinksAreBoundByTheLinkedLibrary)
{
    // The limit comes from the linked patch library and not from the width of the field: here 2 is
    // accepted and 3 is one too many.
    EXPECT_EQ(Lib(0)->SetSceneInPatchLink(3, 3, true, kMaskAll), kMemOutOfRange);
    ASSERT_EQ(Lib(0)->SetSceneInPatchLink(3, 2, true, kMaskAll), 0);
    uint16_t number = 0;
    uint8_t on = 0;
    ASSERT_EQ(Lib(0)->GetSceneInPatchLink(3, &number, &on), 0);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(on, 1);
    EXPECT_TRUE(Lib(0)->IsEntryValid(3, true)) << "the scene is resealed";
    EXPECT_EQ(Get(kSceneInPatchLink, 0, 1), 0) << "the current scene is untouched";
    // Entry 0 holds data but cannot be edited, so its answer differs from that of entry 4, which
    // this test has not stored.
    EXPECT_EQ(Lib(0)->SetSceneHALink(0, 1, true, kMaskAll), kMemReadOnly);
    EXPECT_EQ(Lib(0)->SetSceneOutPatchLink(4, 1, true, kMaskAll), kMemNotAvailable) << "an empty scene";
    EXPECT_EQ(Lib(3)->SetSceneOutPatchLink(3, 1, true, kMaskAll), kMemNotAvailable) << "no scene fields";
}

TEST_F(SceneFieldTest, CommentsHoldAtMost32Bytes)
{
    const std::string tooLong(33, 'x');
    // A text that is too long is refused as a whole, not cut. The length is passed separately, so
    // the text needs no terminator.
    EXPECT_EQ(Lib(0)->SetSceneComment(3, tooLong.data(), 33, kMaskAll, 0), kMemOutOfRange);
    ASSERT_EQ(Lib(0)->SetSceneComment(3, "Hello", 5, kMaskAll, 0), 0);
    // Room for 32 bytes and the terminator.
    char text[33];
    ASSERT_EQ(Lib(0)->GetSceneComment(3, text), 0);
    EXPECT_STREQ(text, "Hello");
    // text was not initialised, so the 28 zero bytes after "Hello" must have been written by
    // GetSceneComment. A caller can rely on the terminator even for a shorter comment.
    for (int i = 5; i < 33; ++i)
        EXPECT_EQ(text[i], 0) << i;
}

TEST_F(SceneFieldTest, GPIOutAboveItsMaximumChangesNothing)
{
    // Asks the element for its limit, so the test follows the parameter definition instead of
    // repeating a number.
    const int32_t max = t.E(kSceneGPIOut)->GetIndParamMax(0, 0);
    // The whole block is kept, so a refused write that changed another field or the checksum would
    // be noticed as well.
    const std::vector<uint8_t> before = Block(0, 3);
    EXPECT_EQ(Lib(0)->SetSceneGPIOut(3, 0, uint32_t(max) + 1, kMaskAll), kMemOutOfRange);
    // Here the output index is at fault and not the value: 0 would be accepted for a valid output.
    EXPECT_EQ(Lib(0)->SetSceneGPIOut(3, 12, 0, kMaskAll), kMemOutOfRange);
    EXPECT_EQ(Block(0, 3), before);
    ASSERT_EQ(Lib(0)->SetSceneGPIOut(3, 5, uint32_t(max), kMaskAll), 0);
    uint8_t value = 0;
    ASSERT_EQ(Lib(0)->GetSceneGPIOut(3, 5, &value), 0);
    EXPECT_EQ(value, max);
}

TEST_F(SceneFieldTest, AParameterArrayCopiedBetweenScenesNeedsRoomForAllItsInstances)
{
    StoreScene(4, "Four            ");
    const int32_t max = t.E(kSceneGPIOut)->GetIndParamMax(0, 5);
    // With a maximum of 0 the copied value could not be told from an output that was left at zero.
    ASSERT_GT(max, 0);
    ASSERT_EQ(Lib(0)->SetSceneGPIOut(3, 5, uint32_t(max), kMaskAll), 0);
    std::vector<uint8_t> area(256, 0);
    uint32_t bytes = 0;
    // Finds the array's size by trying: the read is repeated with one byte more until it stops
    // answering kMemBufferTooSmall, so bytes ends as the smallest size accepted. The bound on
    // area.size() keeps the claimed size within the real buffer.
    while (bytes < area.size() &&
           Lib(0)->GetEntryParamArray(3, kSceneGPIOut, 0, bytes, area.data()) == kMemBufferTooSmall)
        ++bytes;
    // Also keeps bytes - 1 below from wrapping round to a huge unsigned size.
    ASSERT_GT(bytes, 0u);
    // The loop also ends on any other error or at 256 bytes; this read confirms that it ended on
    // success and that area holds scene 3's values.
    ASSERT_EQ(Lib(0)->GetEntryParamArray(3, kSceneGPIOut, 0, bytes, area.data()), 0);
    // One byte short must be refused here too, since the write would otherwise take the last
    // instance from beyond the size the caller gave.
    EXPECT_EQ(Lib(0)->SetEntryParamArray(4, kSceneGPIOut, 0, bytes - 1, area.data(), kMaskAll, 0), kMemBufferTooSmall);
    ASSERT_EQ(Lib(0)->SetEntryParamArray(4, kSceneGPIOut, 0, bytes, area.data(), kMaskAll, 0), 0);
    uint8_t value = 0;
    ASSERT_EQ(Lib(0)->GetSceneGPIOut(4, 5, &value), 0);
    EXPECT_EQ(value, max);
    EXPECT_TRUE(Lib(0)->IsEntryValid(4, true)) << "the scene is resealed";
}

TEST_F(SceneFieldTest, CurrentStateFieldsAreWrittenDirectly)
{
    uint16_t message[20] = {0xF0, 0x43, 0x10};
    // Entry number 0xFFFF stands for the current scene, so the write goes into the live elements,
    // where Get() can see it, and not into a stored block.
    EXPECT_EQ(Lib(0)->SetSceneMIDIMessage(0xFFFF, message, true, kMaskAll), 0);
    EXPECT_EQ(Get(kSceneMIDIMessage, 1, 0), 0x43);
    EXPECT_EQ(Get(kSceneMIDITx, 0, 0), 1);
    uint8_t six[6] = {26, 11, 30, 23, 59, 58};
    // This half goes to stored scene 3 again; the six bytes must come back in the same order.
    ASSERT_EQ(Lib(0)->SetSceneDateTime(3, six, kMaskAll), 0);
    uint8_t back[6] = {};
    ASSERT_EQ(Lib(0)->GetSceneDateTime(3, back), 0);
    EXPECT_EQ(0, std::memcmp(six, back, 6));
}

TEST_F(SceneFieldTest, MIDIMessageAndRemoteTransportOfAStoredSceneGoRoundAndAreReportedOnce)
{
    ASSERT_TRUE(t.model->RegisterCallback(kEventSceneMIDI, kMaskAll, Record));
    ASSERT_TRUE(t.model->RegisterCallback(kEventSceneRemoteTransport, kMaskAll, Record));
    const uint32_t count = Lib(0)->SceneMIDIMessageCount();
    // Needed before the three writes by index below, as the vector has exactly count places.
    ASSERT_GE(count, 3u);
    std::vector<uint16_t> message(count, 0);
    message[0] = 0xF0;
    message[1] = 0x43;
    message[2] = 0x10;
    const int32_t current = Get(kSceneMIDIMessage, 1, 0);
    ASSERT_EQ(Lib(0)->SetSceneMIDIMessage(3, message.data(), true, kMaskAll), 0);
    // Filled with 0xFFFF so that a place the getter leaves unwritten would differ from the zeros
    // in message.
    std::vector<uint16_t> back(count, 0xFFFF);
    uint8_t tx = 0;
    ASSERT_EQ(Lib(0)->GetSceneMIDIMessage(3, back.data(), &tx), 0);
    EXPECT_EQ(back, message);
    EXPECT_EQ(tx, 1);
    EXPECT_EQ(Get(kSceneMIDIMessage, 1, 0), current) << "the current scene is untouched";

    CElement* remote = t.E(kSceneRemoteTransport);
    // The element holds two parameters, 0 for the assignment and 1 for the transport, each with
    // its own maximum.
    const auto assign = uint32_t(remote->GetIndParamMax(0, 0));
    const auto transport = uint32_t(remote->GetIndParamMax(1, 0));
    EXPECT_EQ(Lib(0)->SetSceneRemoteTransport(3, assign + 1, 0, kMaskAll), kMemOutOfRange);
    ASSERT_EQ(Lib(0)->SetSceneRemoteTransport(3, assign, transport, kMaskAll), 0);
    uint8_t a = 0, b = 0;
    ASSERT_EQ(Lib(0)->GetSceneRemoteTransport(3, &a, &b), 0);
    EXPECT_EQ(a, assign);
    EXPECT_EQ(b, transport);
    EXPECT_TRUE(Lib(0)->IsEntryValid(3, true)) << "the scene is resealed";
    // Two successful calls give two events: the message and its transmit flag share one, and so do
    // the two remote values. The refused call with assign + 1 must have raised none.
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].event, uint32_t(kEventSceneMIDI));
    EXPECT_EQ(g_events[1].event, uint32_t(kEventSceneRemoteTransport));
}

TEST_F(SceneFieldTest, EntryParametersRespectProtectionButNotForTheAttribute)
{
    ASSERT_EQ(Lib(0)->SetEntryProtect(3, true, kMaskAll, 0), 0);
    EXPECT_EQ(Lib(0)->SetEntryAttributes(3, kSceneGPIOut, 1, 0, 1, kMaskAll, 0, 0), kMemProtected);
    // Differs from the refused call just in the argument 1 after the mask, which overrides the
    // protection.
    EXPECT_EQ(Lib(0)->SetEntryAttributes(3, kSceneGPIOut, 1, 0, 1, kMaskAll, 1, 0), 0) << "forced";
    // Registered after the forced edit, so that the one event counted below belongs to the
    // attribute write.
    ASSERT_TRUE(t.model->RegisterCallback(54, kMaskAll, Record));
    // The protection is itself an entry parameter. Writing it has to work on a protected entry
    // without force, or protection could not be taken off this way.
    EXPECT_EQ(Lib(0)->SetEntryAttributes(3, kBackupLibraryAttribute, 0, 0, 0, kMaskAll, 0, 0), 0);
    EXPECT_FALSE(Lib(0)->IsEntryProtected(3));
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].element, 3u) << "the entry";
    int32_t value = -1;
    // Confirms that the forced value was stored and that the later attribute write left it in
    // place.
    ASSERT_EQ(Lib(0)->EntryParamValue(3, kSceneGPIOut, 1, 0, &value), 0);
    EXPECT_EQ(value, 1);
}

TEST_F(LibraryTest, PackedEntryParametersOfAChannelLibrary)
{
    CLibraryBase* in = Lib(3);
    ASSERT_EQ(in->StoreEntry(0, 0, 40, kMaskAll, 0), 0);
    // This test uses LibraryTest, whose set-up does not clear the list as SceneFieldTest's does,
    // so it clears the list itself.
    g_events.clear();
    ASSERT_TRUE(t.model->RegisterCallback(54, kMaskAll, Record));
    ASSERT_EQ(in->SetEntryAttributes(40, kInputHA, 0, 1, 33, kMaskAll, 0, 0), 0);
    int32_t value = 0;
    ASSERT_EQ(in->EntryParamValue(40, kInputHA, 0, 1, &value), 0);
    EXPECT_EQ(value, 33);
    EXPECT_TRUE(in->IsEntryValid(40, true));
    ASSERT_EQ(g_events.size(), 1u) << "an edited entry parameter is reported for the console";
    EXPECT_EQ(g_events[0].parameter, 33u) << "the value written";
    // The failing read still writes its output: the parameter's default replaces the 33 left by
    // the read above. A caller must check the result to tell a default from a stored value.
    EXPECT_EQ(in->EntryParamValue(41, kInputHA, 0, 1, &value), kMemNotAvailable);
    EXPECT_EQ(value, t.E(kInputHA)->GetIndParamDefault(0, 1)) << "an empty entry gives the default";
}

TEST_F(LibraryTest, FreeBuffersCarryTitleProtectionAndSceneFields)
{
    CLibraryBase* scenes = Lib(0);
    // The four spare bytes keep a whole block starting at buffer + 1 inside the allocation for the
    // misaligned call.
    std::vector<uint8_t> block(scenes->DataSize() + 4, 0);
    uint8_t* buffer = block.data();
    // Fills the buffer with a sealed capture of the current state; the buffer calls below need a
    // valid block to work on.
    ASSERT_EQ(scenes->ReadData(0, 0, buffer, scenes->DataSize()), 0);
    EXPECT_EQ(scenes->SetBufferTitle(buffer + 1, "Misaligned      "), kMemNotAvailable);
    ASSERT_EQ(scenes->SetBufferTitle(buffer, "From a file     "), 0);
    char title[17] = {};
    ASSERT_EQ(scenes->GetBufferTitle(buffer, title), 0);
    EXPECT_STREQ(title, "From a file     ");
    ASSERT_EQ(scenes->SetBufferProtect(buffer, true), 0);
    EXPECT_TRUE(scenes->IsBufferProtected(buffer));
    ASSERT_EQ(scenes->SetBufferComment(buffer, "Note", 4), 0);
    ASSERT_EQ(scenes->SetBufferInPatchLink(buffer, 1, true), 0);
    // The limit is the same as for a stored scene, and the refused 3 must leave the 1 from the
    // line above, which is read back below.
    EXPECT_EQ(scenes->SetBufferInPatchLink(buffer, 3, true), kMemOutOfRange);
    char comment[33];
    ASSERT_EQ(scenes->GetBufferComment(buffer, comment), 0);
    EXPECT_STREQ(comment, "Note");
    uint16_t number = 0;
    uint8_t on = 0;
    ASSERT_EQ(scenes->GetBufferInPatchLink(buffer, &number, &on), 0);
    EXPECT_EQ(number, 1);
    EXPECT_TRUE(scenes->CheckBlock(buffer)) << "every write seals the buffer";
    char none[33];
    // The comma operator makes the call first and then hands the filled array to the comparison.
    EXPECT_STRNE((scenes->GetSceneComment(0xFFFF, none), none), "Note") << "the current scene is untouched";
    // Damages one byte without sealing. Reading the title then reports the checksum, while
    // IsBufferProtected answers false although the protection was set above, because it has no way
    // to report an error.
    buffer[40] ^= 0xFF;
    EXPECT_EQ(scenes->GetBufferTitle(buffer, title), kMemBadChecksum);
    EXPECT_FALSE(scenes->IsBufferProtected(buffer));
}

TEST_F(LibraryTest, TheESInitialSceneReadsItsOwnOmniOutputs)
{
    // Writes the second word of the model name; its bytes 2D 45 53 20 are the characters in the
    // note. Entry 0 has to be read after this, since the name decides which outputs it shows.
    Set(kBackupModelName, 0, 1, int32_t(0x2D455320)); // "-ES "
    std::vector<uint8_t> block(Lib(0)->DataSize());
    uint32_t length = uint32_t(block.size());
    ASSERT_EQ(Lib(0)->ReadEntryData(0, block.data(), &length, 1), 0);
    EXPECT_EQ(0, std::memcmp(block.data() + 14344, ESOmniOutDefaults(), kESOmniOutCount));
    // The outputs differ from the common initial scene, so the checksum must have been worked out
    // again for the block handed out.
    EXPECT_TRUE(CheckBlockChecksum(block.data(), length));
    int32_t omni = 0;
    // The read of a single parameter has to give the same replaced outputs as the read of the
    // whole entry.
    ASSERT_EQ(Lib(0)->EntryParamValue(0, kPatchOutOmniOutSrc, 6, 0, &omni), 0);
    EXPECT_EQ(omni, 0x19);
}

TEST_F(LibraryTest, RecallSafeOfAnEntryIsNotKeptAndReadsZeroOnBothSides)
{
    CLibAccessFile file(nullptr, 0, Lib(0));
    CLibAccessMapi console(nullptr, 0, Lib(0));
    // The casts give both accessors one type, without which the list could not be deduced. Each
    // side then goes through the same calls.
    for (ILibAccessor* side : {static_cast<ILibAccessor*>(&file), static_cast<ILibAccessor*>(&console)}) {
        // Starts from 7 so that the zeros expected below must have been written by the failing
        // call.
        uint8_t on = 7, safe = 7;
        EXPECT_NE(side->GetRecallSafe(3, &on, &safe), 0);
        EXPECT_EQ(on, 0) << (side->IsFileAccessor() ? "file" : "console");
        EXPECT_EQ(safe, 0);
    }
    // Writing a title gives file entry 0 a block, so the refusal that follows is due to the field
    // itself and not to an empty entry.
    file.SetEntryTitle(0, "Now with a block", 0);
    uint8_t on = 7, safe = 7;
    EXPECT_NE(file.GetRecallSafe(0, &on, &safe), 0);
    EXPECT_EQ(file.LastError(), QStringLiteral("Not available."));
    // Neither value can be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(on + safe, 0);
}

// The fade and focus fields of a scene, written and read back on the
// console's library and on a file's block; the input channel library's
// phantom power; and what neither library holds.
TEST_F(SceneFieldTest, FadeAndFocusFieldsOnBothSides)
{
    // Parameter numbers inside the two elements, used to ask for the limits of the fields being
    // written.
    constexpr uint32_t kFocusMode = 1, kFadeTime = 3;
    const int16_t focus = int16_t(t.E(kSceneFocusRecallMaster)->GetIndParamMax(0, kFocusMode));
    // Takes the smaller of the maximum and 100, so the value is accepted whatever the limit and is
    // not simply the largest number.
    const uint16_t fade = uint16_t(std::min<int32_t>(t.E(kSceneFadeTimeEnable)->GetIndParamMax(0, kFadeTime), 100));
    CLibAccessFile file(nullptr, 0, Lib(0));
    CLibAccessMapi console(nullptr, 0, Lib(0));
    for (ILibAccessor* side : {static_cast<ILibAccessor*>(&file), static_cast<ILibAccessor*>(&console)}) {
        SCOPED_TRACE(side->IsFileAccessor() ? "file" : "console");
        // On the file side this first write also creates the block that the next calls add to; on
        // the console side scene 3 already exists from the set-up.
        ASSERT_EQ(side->SetFocusRecallMode(3, focus, kMaskAll), 0);
        ASSERT_EQ(side->SetFadeLevelOn(3, true, kMaskAll), 0);
        ASSERT_EQ(side->SetFadeTimeMaster(3, fade, kMaskAll), 0);
        int16_t mode = -1;
        bool on = false;
        uint16_t time = 0;
        EXPECT_EQ(side->GetFocusRecallMode(3, &mode), 0);
        EXPECT_EQ(side->GetFadeLevelOn(3, &on), 0);
        EXPECT_EQ(side->GetFadeTimeMaster(3, &time), 0);
        EXPECT_EQ(mode, focus);
        EXPECT_TRUE(on);
        EXPECT_EQ(time, fade);
        // The 7s show that a getter which fails for a scene still sets its output to 0.
        int16_t type = 7, phantom = 7;
        EXPECT_NE(side->GetEntryType(3, &type), 0) << "a scene has no type";
        EXPECT_EQ(type, 0);
        EXPECT_NE(side->GetHaPhantom(3, &phantom), 0) << "nor phantom power";
        EXPECT_EQ(phantom, 0);
        EXPECT_NE(side->NotSupportedA(), 0);
    }
    EXPECT_NE(Block(0, 3), std::vector<uint8_t>()) << "the stored scene holds the console side's fields";
    // The same accessor class serves the other libraries, so a scene field has to be refused at
    // run time by the library it was built with.
    CLibAccessFile channel(nullptr, int(kLibraryInputChannel), Lib(kLibraryInputChannel));
    int16_t mode = 0;
    EXPECT_NE(channel.SetFocusRecallMode(0, 1, kMaskAll), 0) << "only scenes have a focus recall mode";
    EXPECT_NE(channel.GetFocusRecallMode(0, &mode), 0);
}
