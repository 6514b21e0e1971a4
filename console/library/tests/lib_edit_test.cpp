// The scene list's edit commands: cut, copy, paste, insert, clear and their undo.
#include "library_fixture.h"

using namespace ElemIdx;

TEST_F(LibraryTest, CutMovesTheLaterScenesUpAndUndoRestoresThem)
{
    StoreScene(5, "Five            ");
    StoreScene(6, "Six             ");
    StoreScene(300, "Last            ");
    // The second argument is the force flag; 0 is enough because scene 5 is not protected.
    ASSERT_EQ(Lib(0)->CutEntries(5, 0, kMaskAll), 0);
    EXPECT_EQ(Title(0, 5), "Six             ");
    // The shift reaches the end of the list: 300 moves to 299 and leaves 300 empty.
    EXPECT_EQ(Title(0, 299), "Last            ");
    EXPECT_FALSE(Lib(0)->IsEntryValid(300));
    ASSERT_EQ(Lib(0)->UndoEdit(kMaskAll), 0);
    EXPECT_EQ(Title(0, 5), "Five            ");
    EXPECT_EQ(Title(0, 6), "Six             ");
    EXPECT_EQ(Title(0, 300), "Last            ");
    EXPECT_EQ(Lib(0)->UndoEdit(kMaskAll), kMemNotAvailable) << "only the last edit can be undone";
}

TEST_F(LibraryTest, InsertOfACopyThenUndoBringsBackTheOldLastScene)
{
    StoreScene(9, "Nine            ");
    StoreScene(300, "Last            ");
    ASSERT_EQ(Lib(0)->CopyEntries(9, kMaskAll), 0);
    ASSERT_EQ(Lib(0)->InsertEntries(5, kMaskAll), 0);
    EXPECT_EQ(Title(0, 5), "Nine            ");
    EXPECT_EQ(Title(0, 10), "Nine            ") << "scene 9 moved down by one";
    // Entry 300 now holds what was in 299, so the old last scene survives only in what the undo
    // keeps.
    EXPECT_NE(Title(0, 300), "Last            ") << "the last scene fell off";
    ASSERT_EQ(Lib(0)->UndoEdit(kMaskAll), 0);
    EXPECT_EQ(Title(0, 300), "Last            ");
    EXPECT_EQ(Title(0, 9), "Nine            ");
    EXPECT_FALSE(Lib(0)->IsEntryValid(5));
}

TEST_F(LibraryTest, PasteNeedsACopyAndAUserEntry)
{
    StoreScene(4, "Four            ");
    // This has to run before the first copy, because a copy stays available for later pastes.
    EXPECT_EQ(Lib(0)->PasteEntries(5, kMaskAll), kMemNotAvailable) << "nothing copied";
    ASSERT_EQ(Lib(0)->CopyEntries(4, kMaskAll), 0);
    // Entry 0 can be copied from, as a later test does, but not pasted over.
    EXPECT_EQ(Lib(0)->PasteEntries(0, kMaskAll), kMemOutOfRange) << "the initial data";
    ASSERT_EQ(Lib(0)->PasteEntries(5, kMaskAll), 0);
    EXPECT_EQ(Title(0, 5), "Four            ");
    ASSERT_EQ(Lib(0)->UndoEdit(kMaskAll), 0);
    // Entry 5 was empty before the paste, so undoing it means an invalid entry again, not an older
    // title.
    EXPECT_FALSE(Lib(0)->IsEntryValid(5));
    EXPECT_EQ(Lib(0)->CopyEntries(6, kMaskAll), kMemBadChecksum) << "an empty scene";
}

TEST_F(LibraryTest, ProtectedScenesAreCutOnlyByForce)
{
    StoreScene(7, "Seven           ");
    ASSERT_EQ(Lib(0)->SetEntryProtect(7, true, kMaskAll, 0), 0);
    // The refused cut leaves scene 7 in place, so the forced clear that follows has something to
    // remove.
    EXPECT_EQ(Lib(0)->CutEntries(7, 0, kMaskAll), kMemProtected);
    EXPECT_EQ(Lib(0)->ClearEntries(7, 1, kMaskAll), 0) << "the console's clear passes force";
    EXPECT_FALSE(Lib(0)->IsEntryValid(7));
}

TEST_F(LibraryTest, ACopyOfTheInitialSceneTakesTheFaderPreferenceAndTheUnits)
{
    // The preference is set before the copy and the paste, so it is in force whichever of them
    // applies it.
    Set(kSetupPreference, 20, 0, 1);
    // The unit ports as the setup holds them (the initial scene has its own).
    for (uint32_t c = 0; c < t.E(kSetupTallow)->Instances(); ++c)
        t.E(kSetupTallow)->SetValue(c, 0, int32_t(c + 1), kMaskAll, kOriginInternal);
    ASSERT_EQ(Lib(0)->CopyEntries(0, kMaskAll), 0);
    ASSERT_EQ(Lib(0)->PasteEntries(5, kMaskAll), 0);
    EXPECT_TRUE(Lib(0)->IsEntryValid(5, true));
    int32_t value = 0;
    ASSERT_EQ(Lib(0)->EntryParamValue(5, kInputFader, 3, 0, &value), 0);
    EXPECT_EQ(value, 823);
    for (uint32_t c = 0; c < t.E(kSetupTallow)->Instances(); ++c) {
        ASSERT_EQ(Lib(0)->EntryParamValue(5, kTallowSetup, c, 0, &value), 0);
        // Compared with the setup's current value, not with the initial scene's own ports, which
        // the copy must not keep.
        EXPECT_EQ(value, Get(kSetupTallow, c, 0)) << "unit " << c;
    }
    EXPECT_FALSE(Lib(0)->IsEntryProtected(5));
}
