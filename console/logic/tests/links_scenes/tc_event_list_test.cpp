// The time-code event list over the real model.
#include <gtest/gtest.h>

#include "console/logic/mem_tc_event_list.h"
#include "logic_fixture.h"

using namespace ElemIdx;

namespace {

// The last three fields are the frame count, the kind and the scene. Kind 0 has a clock time, kind
// 1 a distance in frames, and kind 2 no time at all.
TCEventRec Absolute(uint8_t h, uint8_t m, uint8_t s, uint8_t f, uint16_t scene)
{
    return TCEventRec {h, m, s, f, 0, 0, scene};
}
TCEventRec Relative(uint16_t frames, uint16_t scene) { return TCEventRec {0, 0, 0, 0, frames, 1, scene}; }
TCEventRec Waiting(uint16_t scene) { return TCEventRec {0, 0, 0, 0, 0, 2, scene}; }

// Starts each test with one event of each kind, for scenes 10, 11 and 12. The list works on the
// model it is given, so m has to be declared before it.
struct TCListTest : ::testing::Test {
    LogicModel m;
    CTimeCodeEventList list {m.model.get()};
    void SetUp() override
    {
        ASSERT_EQ(list.InsertEvent(0, Absolute(1, 0, 0, 0, 10)), 0);
        ASSERT_EQ(list.InsertEvent(1, Relative(45, 11)), 0);
        ASSERT_EQ(list.InsertEvent(2, Waiting(12)), 0);
    }
    uint16_t SceneAt(int32_t position)
    {
        TCEventRec e {};
        // ASSERT_EQ can't be used in a function that returns a value; after a failed read the
        // scene is still the 0 set above.
        EXPECT_EQ(list.GetEvent(position, &e, false), 0);
        return e.scene;
    }
};

TEST_F(TCListTest, EventsReadBackAndRelativeTimesResolve)
{
    EXPECT_EQ(list.Count(), 3);
    TCEventRec e {};
    // With true, the relative time is worked out from the event before it: 1:00:00:00 plus 45
    // frames is 1:00:01:15. The kind stays relative.
    ASSERT_EQ(list.GetEvent(1, &e, true), 0);
    EXPECT_EQ(e.kind, 1);
    EXPECT_EQ(e.hours, 1);
    EXPECT_EQ(e.seconds, 1); // 45 frames at 30 frames per second
    EXPECT_EQ(e.frames, 15);
    uint8_t kind = 9;
    EXPECT_EQ(list.GetEventKind(2, &kind), 0);
    EXPECT_EQ(kind, 2);
    // Position 3 is just past the last event and answers -3; 1000 is beyond the list's largest
    // index and answers -1.
    EXPECT_EQ(list.GetEventKind(3, &kind), -3);
    EXPECT_EQ(list.GetEventKind(1000, &kind), -1);
    EXPECT_EQ(m.Raw(kSetupTCEvent, 2, 0), int32_t(0xC0000000u));
    // The scene is stored one higher than its number, 12 as 13.
    EXPECT_EQ(m.Raw(kSetupTCEvent, 2, 1), 13);
}

TEST_F(TCListTest, PositionsAtTheEndAreRefusedAndLoseNothing)
{
    EXPECT_EQ(list.DeleteEvent(3), -1);
    EXPECT_EQ(list.MoveEvent(3, true), -1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(SceneAt(2), 12);
    EXPECT_EQ(list.MoveEvent(0, false), -3); // an absolute time keeps its place
    EXPECT_EQ(list.MoveEvent(2, false), -3); // nothing below the last
    EXPECT_EQ(list.MoveEvent(2, true), 0);
    EXPECT_EQ(SceneAt(1), 12);
    EXPECT_EQ(SceneAt(2), 11);
    EXPECT_EQ(list.DeleteEvent(2), 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(m.Raw(kSetupTCEventValid, 2, 0), 0);
    // Undo takes back the deletion alone: the earlier swap stays, so scene 11 returns to position
    // 2 and its valid flag is set again.
    EXPECT_EQ(list.UndoEdit(), 0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(SceneAt(2), 11);
    EXPECT_EQ(m.Raw(kSetupTCEventValid, 2, 0), 1);
}

TEST_F(TCListTest, RecordsAreCheckedAgainstTheFrameRate)
{
    constexpr uint32_t kFrameRate = 5;
    EXPECT_EQ(list.SetEvent(0, Absolute(24, 0, 0, 0, 1)), -1);
    EXPECT_EQ(list.SetEvent(0, Absolute(23, 59, 59, 29, 1)), 0);
    // A relative time needs at least one frame, and 10000 is already too many.
    EXPECT_EQ(list.SetEvent(1, Relative(0, 1)), -1);
    EXPECT_EQ(list.SetEvent(1, Relative(10000, 1)), -1);
    EXPECT_EQ(list.SetEvent(3, Waiting(1)), -1);
    // At this rate frames run from 0 to 24, so frame 27, which would pass at 30 frames per second,
    // is refused.
    m.Put(kSetupTCEventParams, 0, kFrameRate, 4); // 25 frames per second
    EXPECT_EQ(list.IsValidTime(0, 0, 0, 25), -1);
    EXPECT_EQ(list.IsValidTime(0, 0, 0, 24), 0);
    EXPECT_EQ(list.InsertEvent(0, Absolute(0, 0, 0, 27, 1)), -1);
}

TEST_F(TCListTest, ClearAndTheListLimit)
{
    EXPECT_EQ(list.ClearEvents(), 0);
    EXPECT_EQ(list.Count(), 0);
    // Clearing an empty list is refused and does not use up the undo, which still brings back the
    // three events.
    EXPECT_EQ(list.ClearEvents(), -3);
    EXPECT_EQ(list.UndoEdit(), 0);
    EXPECT_EQ(list.Count(), 3);
    // Inserting at a position equal to the count appends, so this fills the list from 3 to 1000
    // events.
    for (int i = 3; i < CTimeCodeEventList::kMaxEvents; ++i)
        ASSERT_EQ(list.InsertEvent(i, Waiting(1)), 0) << i;
    EXPECT_EQ(list.InsertEvent(0, Waiting(2)), -20);
    EXPECT_EQ(list.Count(), 1000);
}

} // namespace
