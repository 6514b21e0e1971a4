/*
 * Exercises the model from build to library editing. Models made with false are examined as built,
 * while those made with true start from the state a reset gives. The tests then change live values
 * through elements and move them through libraries by store, recall, undo, raw blocks and entry
 * edits, reading them back from the element or the stored entry. Each test makes its own model, so
 * changes do not carry over, but inside a test the order of calls matters, because an undo acts on
 * the last operation.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "console/library/mem_lib_base.h"
#include "console/model/mem_init_procs.h"
#include "console/model/tests/model/model_fixture.h"

using namespace ElemIdx;

TEST(ModelBuild, EverythingFitsItsAreas)
{
    TestModel t(false);
    EXPECT_EQ(t.model->AreaUsed(1), 0u);
    EXPECT_EQ(t.model->ElementCount(), 530u);
    EXPECT_EQ(t.model->LibraryCount(), 11u);
    EXPECT_EQ(t.model->CollectionCount(), 36u);
    EXPECT_TRUE(t.model->NotificationsEnabled());
    EXPECT_FALSE(t.model->IsRangeCheckOff());
}

TEST(ModelBuild, MarksEveryValueChangedInArrays013)
{
    TestModel t(false);
    for (uint32_t i = 0; i < t.model->ElementCount(); ++i) {
        CElement* e = t.E(i);
        if (!e->HasStorage())
            continue;
        // Bit k of an element's flags says that it has change array k. The same bit serves as the
        // mask for IsChanged, so array 3 is asked for with 8.
        for (unsigned k : {0u, 1u, 3u}) {
            if (!(e->Flags() & (1u << k)))
                continue;
            for (uint32_t c = 0; c < e->Instances(); ++c)
                for (uint32_t p = 0; p < e->ParamCount(); ++p)
                    ASSERT_TRUE(e->IsChanged(c, p, 1u << k))
                        << "element " << i << " array " << k << " c " << c << " p " << p;
        }
    }
}

TEST(ModelBuild, ANullDescriptionBuildsTheBuiltInModel)
{
    TestModel a(false, CMixerMemory::BuiltInDescription());
    TestModel b(false);
    // Only the first two blocks are compared. The third depends on the pointer width, and pointers
    // differ between two models at different addresses.
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_EQ(a.blocks[i], b.blocks[i]) << "block " << i;
}

TEST(ModelBuild, KeySelectPreviewLeftOnIsClearedByTheBuild)
{
    // Find where the value lives, then seed a fresh image with 1 there.
    uint32_t offset = 0, size = 0, bit = 0;
    uint8_t* address = nullptr;
    {
        TestModel probe(false);
        ASSERT_EQ(probe.E(kBackupKeySelect)->GetValueLocation(0, 44, &address, &size, &bit), 0);
        // The two models have separate blocks, so the address found in the probe is kept as an
        // offset, which holds for any model built from the same description.
        offset = uint32_t(address - probe.blocks[0].data());
    }
    TestModel t(false, [&](TestModel& m) {
        // Size 0 means a value of one bit, which is set without touching its neighbours. For a
        // wider value a 1 in the last byte makes it nonzero in either byte order.
        if (size == 0)
            m.blocks[0][offset] = uint8_t(m.blocks[0][offset] | (1u << bit));
        else
            m.blocks[0][offset + size - 1] = 1;
    });
    EXPECT_EQ(t.E(kBackupKeySelect)->GetRawValue(0, 44), 0);
}

TEST(ModelReset, GivesTheInitialStateAgain)
{
    TestModel t(true);
    // A full copy of the first block, taken before any change, for the byte comparison after the
    // second reset.
    std::vector<uint8_t> first(t.blocks[0]);
    // Names are read as words of four characters. Instances count from 0, so instance 9 is "AD10".
    EXPECT_EQ(uint32_t(t.E(kSetupPortNameAD)->GetRawValue(9, 0)), TextWord("AD10"));
    EXPECT_EQ(uint32_t(t.E(kSetupPortNameAD)->GetRawValue(48, 0)), TextWord("ST1L"));
    EXPECT_EQ(uint32_t(t.E(kUK_UserName_Guest)->GetRawValue(0, 0)), TextWord("Gues"));
    // The initial scene (the scene library's entry 0) is recalled into the zeroed image.
    EXPECT_EQ(t.E(kNumModules)->GetRawValue(0, 0), 56);
    EXPECT_EQ(t.E(kBackupLibrary)->GetRawValue(0, 2), 0);
    t.E(kInputFader)->SetValueGuarded(4, 0, 777, kMaskAll, kOriginUser);
    // Zero differs from the initial value 1, so the check after the reset shows that the value was
    // set again.
    t.E(kSetupTallow)->SetValueGuarded(0, 0, 0, kMaskAll, kOriginUser);
    t.model->ResetModel(1);
    EXPECT_NE(t.E(kInputFader)->GetRawValue(4, 0), 777);
    EXPECT_EQ(t.E(kSetupTallow)->GetRawValue(0, 0), 1);
    EXPECT_TRUE(t.blocks[0] == first) << "a reset is reproducible";
    EXPECT_EQ(t.model->AreaUsed(1), 0u);
}

TEST(ModelReset, PostInitialiseKeepsTheLibraryEditFlags)
{
    TestModel t(true);
    CElement* lib = t.E(kBackupLibrary);
    // One flag is set and the next cleared, so a post-initialise step that forced all flags to
    // either value would fail one of the two checks.
    lib->SetValue(3, 2, 1, kMaskAll, kOriginUser);
    lib->SetValue(4, 2, 0, kMaskAll, kOriginUser);
    RunPostInitialise(t.model->Elements());
    EXPECT_EQ(lib->GetRawValue(3, 2), 1);
    EXPECT_EQ(lib->GetRawValue(4, 2), 0);
}

TEST(ModelReset, PatchUseCountsCountEveryInput)
{
    TestModel t(true);
    t.E(kPatchInInput)->SetValueGuarded(0, 0, 7, kMaskAll, kOriginUser);
    t.E(kPatchInInput)->SetValueGuarded(1, 0, 7, kMaskAll, kOriginUser);
    // The counts are worked out again from the patch, so the two inputs now on source 7 must both
    // be counted.
    RunPostInitialise(t.model->Elements());
    // At least two rather than exactly two, which leaves room for other inputs patched to the same
    // source.
    EXPECT_GE(t.E(kBackupPatchAssignIn)->GetRawValue(7, 0), 2);
}

TEST(ModelLibraries, NumberingOfTheLibraries)
{
    TestModel t(true);
    CLibraryBase* eq = t.model->Library(5);
    EXPECT_EQ(eq->FirstEntry(), 1u);
    // Entries 1 to 40 are presets and 41 to 199 are for the user, so 41 is empty after a reset.
    EXPECT_EQ(eq->LastPresetEntry(), 40u);
    EXPECT_EQ(eq->PresetEntries(), 40u);
    EXPECT_EQ(eq->TotalEntries(), 199u);
    EXPECT_TRUE(eq->IsEntryValid(40));
    EXPECT_FALSE(eq->IsEntryValid(41));
    CLibraryBase* scenes = t.model->Library(0);
    EXPECT_EQ(scenes->PresetEntries(), 1u);
    // Scene numbering starts at 0 with the one preset, so 300 user scenes give 301 entries and the
    // first empty one is 1.
    EXPECT_EQ(scenes->TotalEntries(), 301u);
    EXPECT_EQ(scenes->FirstEmptyEntry(), 1u);
}

TEST(ModelLibraries, StoreAndRecallAnInputEQEntry)
{
    TestModel t(true);
    CLibraryBase* lib = t.model->Library(5);
    CElement* eq = t.E(kInputEQ);
    eq->SetValueGuarded(3, 14, 50, kMaskAll, kOriginUser);
    // The source channel is 3 and the recall below goes to channel 6, so a correct value there can
    // only have come through entry 45.
    ASSERT_EQ(lib->StoreEntry(0, 3, 45, kMaskAll, 0), 0);
    EXPECT_TRUE(lib->IsEntryValid(45));
    EXPECT_TRUE(lib->IsEntryValid(45, true));
    int32_t v = 0;
    EXPECT_EQ(lib->ReadEntryParam(45, kInputEQ, 14, 0, &v), 0);
    EXPECT_EQ(v, 50);
    EXPECT_EQ(lib->RecallEntry(0, 6, 45, kMaskAll, 0, 0), 0);
    EXPECT_EQ(eq->GetRawValue(6, 14), 50);
    // Entry 46 was not stored, and an empty entry is reported as a bad checksum.
    EXPECT_EQ(lib->RecallEntry(0, 6, 46, kMaskAll, 0, 0), kMemBadChecksum);
    // Entry 10 lies in the preset range 1 to 40, which refuses a store.
    EXPECT_EQ(lib->StoreEntry(0, 3, 10, kMaskAll, 0), kMemReadOnly);
}

TEST(ModelLibraries, SceneStoreUndoAndRecallUndoAlternate)
{
    TestModel t(true);
    CLibraryBase* scenes = t.model->Library(0);
    CElement* fader = t.E(kInputFader);
    fader->SetValueGuarded(0, 0, 100, kMaskAll, kOriginUser);
    ASSERT_EQ(scenes->StoreEntry(0, 0, 5, kMaskAll, 0), 0);
    fader->SetValueGuarded(0, 0, 200, kMaskAll, kOriginUser);
    ASSERT_EQ(scenes->StoreEntry(0, 0, 5, kMaskAll, 0), 0); // over a valid entry: store undo saved
    // The undo exchanges the entry with the saved copy: entry 5 goes from 200 back to 100 and the
    // 200 is kept. The second undo therefore brings 200 back.
    ASSERT_EQ(scenes->ExecStoreUndo(kMaskAll, 0), 0);
    int32_t v = 0;
    ASSERT_EQ(scenes->ReadEntryParam(5, kInputFader, 0, 0, &v), 0);
    EXPECT_EQ(v, 100);
    ASSERT_EQ(scenes->ExecStoreUndo(kMaskAll, 0), 0);
    ASSERT_EQ(scenes->ReadEntryParam(5, kInputFader, 0, 0, &v), 0);
    EXPECT_EQ(v, 200);

    fader->SetValueGuarded(0, 0, 300, kMaskAll, kOriginUser);
    ASSERT_EQ(scenes->RecallEntry(0, 0, 5, kMaskAll, 0, 0), 0);
    EXPECT_EQ(fader->GetRawValue(0, 0), 200);
    // The recall replaced the live 300 by 200 and kept the 300. As with the store undo, each call
    // swaps the two states.
    ASSERT_EQ(scenes->ExecRecallUndo(kMaskAll, 0, 0), 0);
    EXPECT_EQ(fader->GetRawValue(0, 0), 300);
    ASSERT_EQ(scenes->ExecRecallUndo(kMaskAll, 0, 0), 0);
    EXPECT_EQ(fader->GetRawValue(0, 0), 200) << "two undos return to the recalled state";
}

TEST(ModelLibraries, ReceivedEntryIsAppliedWithoutBeingStored)
{
    TestModel t(true);
    CLibraryBase* lib = t.model->Library(5);
    CElement* eq = t.E(kInputEQ);
    eq->SetValueGuarded(1, 14, 35, kMaskAll, kOriginUser);
    std::vector<uint8_t> block(lib->DataSize());
    // Takes channel 1's settings as a complete block with its checksum, the form in which an entry
    // is received.
    ASSERT_EQ(lib->ReadData(0, 1, block.data(), uint32_t(block.size())), 0);
    EXPECT_EQ(lib->WriteData(0, 8, kMaskAll, block.data(), uint32_t(block.size()), 1, 0), 0);
    EXPECT_EQ(eq->GetRawValue(8, 14), 35);
    // Flipping one bit in the last byte breaks the checksum, so the same block is now refused.
    block[block.size() - 1] ^= 0x40;
    EXPECT_EQ(lib->WriteData(0, 9, kMaskAll, block.data(), uint32_t(block.size()), 1, 0), kMemBadChecksum);
    // Still the first user entry, so neither write put anything into the library.
    EXPECT_EQ(lib->FirstEmptyEntry(), lib->FirstUserEntry());
}

TEST(ModelLibraries, AClientViewsAStoredSceneInPlace)
{
    TestModel t(true);
    CLibraryBase* scenes = t.model->Library(0);
    CElement* fader = t.E(kInputFader);
    fader->SetValueGuarded(6, 0, 444, kMaskAll, kOriginUser);
    ASSERT_EQ(scenes->StoreEntry(0, 0, 7, kMaskAll, 0), 0);
    // The live fader now differs from the stored scene, so the next reads tell which buffer the
    // element is looking at.
    fader->SetValueGuarded(6, 0, 10, kMaskAll, kOriginUser);
    ASSERT_EQ(fader->SelectLibraryEntry(7), 0);
    EXPECT_EQ(fader->GetRawValue(6, 0), 444) << "the scene's data is an image of the scene-memory area";
    // Going back to the home buffer shows the live value again; viewing the scene did not recall
    // it.
    fader->SetClientBuffer(fader->GetHomeBuffer(), false);
    EXPECT_EQ(fader->GetRawValue(6, 0), 10);
    // A selection past the last scene is refused and leaves the element on its home buffer.
    EXPECT_EQ(fader->SelectLibraryEntry(999), kMemOutOfRange);
    EXPECT_TRUE(fader->ViewsHomeBuffer());
}

TEST(ModelLibraries, AnInputChannelRecallKeepsTheChannelsPanAndAttenuator)
{
    TestModel t(true);
    CLibraryBase* lib = t.model->Library(3);
    CElement* pan = t.E(kInputPan);
    CElement* att = t.E(kInputAttenuator);
    CElement* fader = t.E(kInputFader);
    fader->SetValueGuarded(2, 0, 321, kMaskAll, kOriginUser);
    pan->SetValueGuarded(2, 1, -20, kMaskAll, kOriginUser);
    ASSERT_EQ(lib->StoreEntry(0, 2, 12, kMaskAll, 0), 0);
    // Channel 9 gets a pan unlike the stored -20, so the recall would visibly change it if pan
    // were not left out.
    pan->SetValueGuarded(9, 1, 17, kMaskAll, kOriginUser);
    int32_t attBefore = att->GetRawValue(9, 1);
    ASSERT_EQ(lib->RecallEntry(0, 9, 12, kMaskAll, 0, 0), 0);
    // The fader shows that the recall did take place, which gives the unchanged pan and attenuator
    // their meaning.
    EXPECT_EQ(fader->GetRawValue(9, 0), 321);
    EXPECT_EQ(pan->GetRawValue(9, 1), 17);
    EXPECT_EQ(att->GetRawValue(9, 1), attBefore);
}

TEST(ModelLibraries, SceneCutInsertAndUndoRotateTheEntries)
{
    TestModel t(true);
    CLibraryBase* scenes = t.model->Library(0);
    CElement* fader = t.E(kInputFader);
    // Scenes 5, 6 and 9 get faders 50, 60 and 90, so each scene can be recognised by its value
    // after it moves. The gap at 7 and 8 shows that empty entries move too.
    for (uint32_t e : {5u, 6u, 9u}) {
        fader->SetValueGuarded(0, 0, int32_t(e * 10), kMaskAll, kOriginUser);
        ASSERT_EQ(scenes->StoreEntry(0, 0, e, kMaskAll, 0), 0);
    }
    // Reads the fader stored in a scene without recalling it. The start value -1 matches none of
    // the stored levels, so a read that delivers nothing cannot pass for one.
    auto faderOf = [&](uint32_t e) {
        int32_t v = -1;
        scenes->ReadEntryParam(e, kInputFader, 0, 0, &v);
        return v;
    };
    EXPECT_EQ(scenes->PasteEntries(7, kMaskAll), kMemNotAvailable) << "nothing copied";
    // Removing scene 5 moves the later ones down by one: 6 becomes 5, 9 becomes 8, and the last
    // number, 300, is left empty.
    ASSERT_EQ(scenes->CutEntries(5, 0, kMaskAll), 0);
    EXPECT_EQ(faderOf(5), 60) << "scene 6 answers as 5";
    EXPECT_EQ(faderOf(8), 90);
    EXPECT_FALSE(scenes->IsEntryValid(300));
    ASSERT_EQ(scenes->UndoEdit(kMaskAll), 0);
    EXPECT_EQ(faderOf(5), 50);
    EXPECT_EQ(faderOf(6), 60);
    EXPECT_EQ(scenes->UndoEdit(kMaskAll), kMemNotAvailable) << "only the last edit is undone";

    ASSERT_EQ(scenes->CopyEntries(9, kMaskAll), 0);
    // The copied scene goes in at 5 and the others move up, so 50 is now at 6 and 60 at 7.
    ASSERT_EQ(scenes->InsertEntries(5, kMaskAll), 0);
    EXPECT_EQ(faderOf(5), 90);
    EXPECT_EQ(faderOf(6), 50);
    EXPECT_EQ(faderOf(7), 60);
    ASSERT_EQ(scenes->UndoEdit(kMaskAll), 0);
    EXPECT_EQ(faderOf(5), 50);
    EXPECT_EQ(scenes->PasteEntries(0, kMaskAll), kMemOutOfRange);
    EXPECT_EQ(scenes->CopyEntries(100, kMaskAll), kMemBadChecksum) << "an empty scene";
    ASSERT_EQ(scenes->ClearEntries(6, 1, kMaskAll), 0);
    EXPECT_FALSE(scenes->IsEntryValid(6));
    ASSERT_EQ(scenes->UndoEdit(kMaskAll), 0);
    EXPECT_EQ(faderOf(6), 60);
}

TEST(ModelLibraries, AnInputChannelRecallLeavesTheOddMixSendOfAPairAlone)
{
    TestModel t(true);
    CLibraryBase* lib = t.model->Library(3);
    CElement* send = t.E(kInputToMix);
    ASSERT_EQ(t.E(kMixPair)->MakeChannelPair(kMixPair, 0, 1, 0, kMaskAll), 0);
    // The library's filter alone: with the related procedures on, a send to one
    // mix of a pair also sets the same send to the other mix.
    t.E(kNumModules)->SetProceduresEnabled(false, true);
    // The level parameters of neighbouring mixes are three apart: 5, 8 and 11 for mixes 1, 2 and
    // 3.
    send->SetValueGuarded(2, 5, 600, kMaskAll, kOriginUser); // level to mix 1 (even)
    send->SetValueGuarded(2, 8, 610, kMaskAll, kOriginUser); // level to mix 2 (odd of the pair)
    send->SetValueGuarded(2, 11, 620, kMaskAll, kOriginUser); // level to mix 3 (not paired)
    ASSERT_EQ(lib->StoreEntry(0, 2, 4, kMaskAll, 0), 0);
    send->SetValueGuarded(5, 8, 100, kMaskAll, kOriginUser);
    // The value is read back rather than taken to be 100, so the later check compares with what
    // the element really holds.
    int32_t odd = send->GetRawValue(5, 8);
    // The recall may put another filter in place while it runs, so the current one is noted for
    // comparison.
    ElementCallbackFn own = lib->GetCallback();
    ASSERT_EQ(lib->RecallEntry(0, 5, 4, kMaskAll, 0, 0), 0);
    EXPECT_EQ(lib->GetCallback(), own) << "the library's own filter is back after the recall";
    EXPECT_EQ(send->GetRawValue(5, 11), 620);
    EXPECT_EQ(send->GetRawValue(5, 8), odd) << "the pair filter keeps the odd mix's send";
}

TEST(ModelLibraries, EntryTextsAndAttributes)
{
    TestModel t(true);
    CLibraryBase* eq = t.model->Library(5);
    // Three places for the number, a full stop and the closing zero.
    char number[5];
    ASSERT_EQ(eq->FormatEntryNumber(5, number), 0);
    EXPECT_STREQ(number, "  5.");
    ASSERT_EQ(eq->FormatEntryNumber(120, number), 0);
    EXPECT_STREQ(number, "120.");
    ASSERT_EQ(eq->FormatEntryNumber(-1, number), 0);
    EXPECT_STREQ(number, "  U.");
    // The last entry is 199, so 200 is refused, while -1 is accepted above as the undo entry.
    EXPECT_EQ(eq->FormatEntryNumber(200, number), kMemOutOfRange);
    char title[17];
    ASSERT_EQ(eq->GetBlockTitle(60, title, eq->EntryDataOrNull(60)), 0);
    // An empty entry gives 16 blanks, which with the closing zero fill the buffer of 17.
    EXPECT_STREQ(title, "                ");
    ASSERT_EQ(eq->GetBlockTitle(-1, title, nullptr), 0);
    EXPECT_STREQ(title, "   Undo Data    ");
    EXPECT_TRUE(eq->IsEntryProtected(250)) << "past the last entry";
    EXPECT_FALSE(eq->IsEntryProtected(60)) << "an empty entry";
    ASSERT_EQ(eq->StoreEntry(0, 0, 60, kMaskAll, 0), 0);
    ASSERT_EQ(eq->SetEntryProtect(60, true, kMaskAll, 0), 0);
    EXPECT_TRUE(eq->IsEntryProtected(60));
    // The protect flag is part of what the checksum covers, so the entry must get a new checksum
    // when the flag changes or it would no longer be valid.
    EXPECT_TRUE(eq->IsEntryValid(60, true)) << "resealed";
    EXPECT_EQ(eq->StoreEntry(0, 0, 60, kMaskAll, 0), kMemProtected);
    // A checksum word off by one: not valid by the data test, refused by ConvertData.
    std::vector<uint8_t> block(eq->DataSize());
    uint32_t length = uint32_t(block.size());
    ASSERT_EQ(eq->ReadEntryData(60, block.data(), &length), 0);
    block[length - 1] = uint8_t(block[length - 1] + 1);
    EXPECT_EQ(eq->WriteEntryData(61, block.data(), length, kMaskAll, 0), kMemBadChecksum);
    // The refused write leaves entry 61 empty.
    EXPECT_FALSE(eq->IsEntryValid(61));
}
