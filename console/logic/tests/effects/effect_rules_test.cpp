// The effect display over the real model: presence, ranges, result bits,
// the rules that keep an effect's parameters consistent, tempo sync and
// the surround geometry.

#include "effect_fixture.h"

#include "console/logic/effects/effect_rules.h"
#include "console/logic/effects/effect_tempo.h"
#include "console/model/mem_utility.h"

using namespace EffectDisplayFlag;

TEST_F(EffectFixture, ARackBeyondTheTypesAnswersTwoAndChangesNothing)
{
    for (int type : {70, 255}) {
        setType(0, type);
        setParam(0, 1, 7);
        EffectParamDisplayRec rec {};
        EXPECT_EQ(disp->GetParamDisplay(0, 0, &rec, kAll), 2) << type;
        EXPECT_EQ(disp->GetParamDisplay(0, 64, &rec, kAll), 2) << type;
        EXPECT_EQ(set(0, 0, 9), 2) << type;
        EXPECT_EQ(set(0, 64, 9), 2) << type;
        EXPECT_EQ(param(0, 1), 7) << type;
        char text[17];
        EXPECT_EQ(CEffectDisp::GetRackEffectName(model->model()->Elements(), 0, text), 2);
    }
}

TEST_F(EffectFixture, PresenceOfDisplayIndicesAndSpecialControls)
{
    setType(0, 4); // EARLY REF.: display index 7 is empty
    EffectParamDisplayRec rec {};
    rec.present = 9;
    EXPECT_EQ(disp->GetParamDisplay(0, 7, &rec, kPresent), 1);
    EXPECT_EQ(rec.present, 0);
    EXPECT_EQ(disp->GetParamDisplay(0, 7, &rec, kValue), 4);
    EXPECT_EQ(disp->GetParamDisplay(0, 40, &rec, kValue), 4);
    // The tempo exists only for the tempo types; its minimum is 25.
    setType(0, 0);
    EXPECT_EQ(disp->GetParamDisplay(0, 66, &rec, kPresent), 1);
    EXPECT_EQ(rec.present, 0);
    EXPECT_EQ(disp->GetParamDisplay(0, 66, &rec, kValue), 2);
    setType(0, 7);
    setTempo(0, 120);
    ASSERT_EQ(disp->GetParamDisplay(0, 66, &rec, kPresent | kMinimum | kValue | kText | kName | kElement | kParameter),
              1);
    EXPECT_EQ(rec.present, 1);
    EXPECT_EQ(rec.minimum, 25);
    EXPECT_EQ(rec.value, 120);
    EXPECT_STREQ(rec.text, "120");
    EXPECT_STREQ(rec.name, "BPM");
    EXPECT_EQ(rec.element, 127u);
    EXPECT_EQ(rec.parameter, 4u);
    // A full request of an effect parameter.
    setType(0, 0);
    setParam(0, 1, 83);
    ASSERT_EQ(disp->GetParamDisplay(0, 0, &rec, kAll), 1);
    EXPECT_EQ(rec.value, 83);
    EXPECT_EQ(rec.maximum, 83);
    EXPECT_STREQ(rec.name, "REV TIME");
    EXPECT_STREQ(rec.text, "  99.0s ");
    EXPECT_EQ(rec.parameter, 12u);
    EXPECT_EQ(rec.group, 0);
    EXPECT_EQ(rec.result, 1u);
    EXPECT_STREQ(rec.maximumText, "99.0");
    EXPECT_STREQ(rec.minimumText, "0.3");
    EXPECT_EQ(disp->GetParamDisplay(0, 132, &rec, kValue), 4);
    EXPECT_EQ(disp->GetParamDisplay(0, 40, &rec, kValue), 4);
}

TEST_F(EffectFixture, SettingClampsAndReportsResultBits)
{
    setType(0, 0);
    // Beyond its kind: the kind's maximum is stored.
    EXPECT_EQ(set(0, 0, 500), 1);
    EXPECT_EQ(param(0, 1), 83);
    EXPECT_EQ(set(0, 0, -3), 1);
    EXPECT_EQ(param(0, 1), 0);
    // Unchanged: success, nothing written.
    EXPECT_EQ(set(0, 0, 0), 1);
    // Refused by the user's rights: 16, the value stays.
    CElement* rights = element(376);
    for (uint32_t c = 0; c < rights->Instances(); ++c)
        rights->StoreRaw(c, 0, 1, 0);
    rights->StoreRaw(4 % rights->Instances(), 0, 0, 0);
    element(361)->StoreRaw(0, 0, 1, 0); // user level 1
    EXPECT_EQ(set(0, 0, 10), 16);
    EXPECT_EQ(param(0, 1), 0);
    element(361)->StoreRaw(0, 0, 0, 0);
    EXPECT_EQ(set(0, 0, 10), 1);
    EXPECT_EQ(param(0, 1), 10);
}

TEST_F(EffectFixture, SpecialControlRules)
{
    setType(0, 49);
    EXPECT_EQ(set(0, 81, 5), 1); // above 1 stored as 1
    EXPECT_EQ(fx->GetRawValue(0, 40), 1);
    setType(0, 62);
    fx->StoreRaw(0, 27, 1, 0);
    EXPECT_EQ(set(0, 95, 2), 4); // only the value 1 selects
    EXPECT_EQ(fx->GetRawValue(0, 27), 1);
    EXPECT_EQ(set(0, 95, 1), 1);
    EXPECT_EQ(fx->GetRawValue(0, 27), 0);
    EffectParamDisplayRec rec {};
    ASSERT_EQ(disp->GetParamDisplay(0, 95, &rec, kValue), 1);
    EXPECT_EQ(rec.value, 1);
    // Bit 13 of parameter 38 is its own switch.
    fx->StoreRaw(0, 38, 0x1ABC, 0);
    EXPECT_EQ(set(0, 97, 1), 1);
    EXPECT_EQ(fx->GetRawValue(0, 38), 0x3ABC);
    // The composite of parameters 38 and 39 keeps that bit.
    EXPECT_EQ(set(0, 103, (0x0123 << 14) | 0x0456), 1);
    EXPECT_EQ(fx->GetRawValue(0, 38), 0x2123);
    EXPECT_EQ(fx->GetRawValue(0, 39), 0x0456);
    // A switch asked on keeps a value of 2.
    setType(0, 0);
    setParam(0, 1, 2);
    EXPECT_EQ(disp->SetParamSwitch(0, 0, true, kMask, kOrigin), 1);
    EXPECT_EQ(param(0, 1), 2);
    setParam(0, 1, 1);
    EXPECT_EQ(disp->SetParamSwitch(0, 0, false, kMask, kOrigin), 1);
    EXPECT_EQ(param(0, 1), 0);
}

TEST(EffectTempoMath, NotesTimesAndFrequencies)
{
    EXPECT_EQ(TimeFromNote(9, 120), 5000); // a quarter note at 120 BPM: 500.0 ms
    EXPECT_EQ(NoteFromTime(5000, 120), 9);
    EXPECT_EQ(NoteFromTime(2500, 120), 6);
    EXPECT_EQ(NoteFromTime(0, 120), 0);
    EXPECT_EQ(TimeFromNote(14, 60), 80000);
    for (int note = 1; note <= 14; ++note)
        EXPECT_EQ(NoteFromTime(TimeFromNote(note, 100), 100), note) << note;
    EXPECT_EQ(FrequencyFromNote(7, 120), 39); // a quarter note at 120 BPM: 2.00 Hz
    EXPECT_EQ(NoteFromFrequency(0, 120), 12);
    EXPECT_EQ(RoundedQuotient(10, 4), 3);
    EXPECT_EQ(ScaleTime(5000, 120, 60, 27300), 10000);
    EXPECT_EQ(ScaleTime(20000, 120, 60, 27300), 27300);
    using namespace EffectTempo;
    EXPECT_EQ(RoleEntry(3, 0), 0x020C); // type 10: delay L with its note
    EXPECT_EQ(RoleEntry(3, 12), 0x0500);
    EXPECT_EQ(RoleEntry(0, 1), kNoRole);
    EXPECT_EQ(RoleEntry(25, 0), 0);
}

TEST_F(EffectFixture, TempoSyncFitsNotesAndTempo)
{
    setType(3, 7); // MONO DELAY: delay 0, SYNC 5, note 6
    setTempo(3, 120);
    setParam(3, 5, 1);
    EXPECT_EQ(set(3, 6, 9), 1);
    EXPECT_EQ(param(3, 0), 5000);
    EXPECT_EQ(set(3, 0, 2500), 1);
    EXPECT_EQ(param(3, 6), 6);
    EXPECT_EQ(element(FxAddr::kBackupEffect)->GetRawValue(3, FxAddr::kEffectTempoBasePrm1), 2500);
    EXPECT_EQ(element(FxAddr::kBackupEffect)->GetRawValue(3, FxAddr::kEffectTempoBaseBPM), 120);
    // A new tempo rescales from the base.
    EXPECT_EQ(set(3, 66, 60), 1);
    EXPECT_EQ(param(3, 0), 5000);
    EXPECT_EQ(fx->GetRawValue(3, FxAddr::kEffectBPM), 60);
    // When the longest delay would pass its maximum, the tempo is raised just enough.
    EXPECT_EQ(set(3, 0, 20000), 1);
    EXPECT_EQ(set(3, 66, 30), 1);
    EXPECT_EQ(fx->GetRawValue(3, FxAddr::kEffectBPM), 43);
    EXPECT_EQ(param(3, 0), 27300);
    // Without sync only the tempo changes.
    setParam(3, 5, 0);
    EXPECT_EQ(set(3, 66, 100), 1);
    EXPECT_EQ(param(3, 0), 27300);
    EXPECT_EQ(fx->GetRawValue(3, FxAddr::kEffectBPM), 100);
}

TEST_F(EffectFixture, FreezePointsKeepTheLoopBetweenStartAndEnd)
{
    setType(0, 41);
    setSampleRate(0);
    EXPECT_EQ(set(0, 5, 1000), 1); // START
    EXPECT_EQ(set(0, 6, 500), 1); // END
    EXPECT_EQ(set(0, 7, 2000), 1); // LOOP
    EXPECT_EQ(param(0, 7), 1000);
    EXPECT_EQ(param(0, 6), 500);
    // Each point's sample count follows it.
    EXPECT_EQ(param(0, 12), 1000);
    EXPECT_EQ(param(0, 13), 500);
    EXPECT_EQ(param(0, 14), 1000);
    // Editing the sample count edits the point.
    EXPECT_EQ(set(0, 13, 700), 1);
    EXPECT_EQ(param(0, 5), 700);
}

TEST_F(EffectFixture, ModelledEffectRules)
{
    // Equalizer band frequencies: 136 at 96 kHz, 124 at 48 kHz.
    setType(0, 56);
    setSampleRate(3);
    EXPECT_EQ(set(0, 17, 140), 1); // display 17 is LO F (parameter index 1)
    EXPECT_EQ(param(0, 1), 136);
    setSampleRate(1);
    setParam(0, 1, 0);
    EXPECT_EQ(set(0, 17, 140), 1);
    EXPECT_EQ(param(0, 1), 124);
    // Tape deck make-up link.
    setType(1, 57);
    setParam(1, 1, 500);
    setParam(1, 5, 300);
    setParam(1, 10, 1);
    setParam(1, 11, 500);
    setParam(1, 12, 800);
    EXPECT_EQ(set(1, 1, 510), 1); // REC LVL
    EXPECT_EQ(param(1, 5), 290);
    EXPECT_EQ(param(1, 11), 510);
    EXPECT_EQ(set(1, 3, 250), 1); // REPR LVL: editing it turns the switch off
    EXPECT_EQ(param(1, 10), 0);
    EXPECT_EQ(param(1, 12), 760);
}

TEST(EffectGeometry, Angles)
{
    struct Case {
        int a, b, degrees;
    } cases[] = {{0, 5, 0},    {0, -5, 180}, {5, 5, 45},   {5, 0, 90},
                 {-5, 0, 270}, {-5, 5, 315}, {5, -5, 135}, {-5, -5, 225}};
    for (const Case& c : cases)
        EXPECT_EQ(CEffectDisp::AngleOf(c.a, c.b), c.degrees) << c.a << "," << c.b;
}

TEST_F(EffectFixture, RotationSnapsToItsStep)
{
    setType(0, 64);
    setParam(0, 1, 7); // 45 degrees
    EXPECT_EQ(set(0, 0, 100), 1);
    EXPECT_EQ(param(0, 0), 90);
    EXPECT_EQ(set(0, 0, 350), 1);
    EXPECT_EQ(param(0, 0), 0);
}

TEST(EffectGeometry, RoomRectangleAndFacing)
{
    EffectParamSet s {};
    s.type = 62;
    s.values[0] = 0, s.values[1] = 0; // source
    s.values[4] = 126, s.values[5] = 126; // listener
    s.values[12] = 2; // the source faces the listener
    s.values[9] = 29; // front/rear limited to 6..120
    CEffectDisp d;
    d.AdjustRoomEr(0, 9, &s, 0);
    EXPECT_EQ(s.values[2], 228);
    EXPECT_EQ(s.values[1], 0); // stored positions stay
    s.values[9] = 30; // 1/1: the full square
    d.AdjustRoomEr(0, 9, &s, 0);
    EXPECT_EQ(s.values[2], 225);
    // Key frames: the second key is not before the first, the length holds both.
    s.values[20] = 10, s.values[21] = 50, s.values[22] = 40;
    d.AdjustRoomEr(0, 21, &s, 0);
    EXPECT_EQ(s.values[21], 40);
    EXPECT_EQ(s.values[20], 40);
}

TEST(EffectGeometry, DopplerPathAndTimes)
{
    EffectParamSet s {};
    s.type = 63;
    s.values[7] = 64; // straight path: the foot point
    s.values[6] = 90;
    s.values[4] = 3300;
    s.values[5] = 3400;
    EXPECT_EQ(CEffectDisp::ComputeDopplerPathPoint(&s), 0);
    EXPECT_EQ(s.values[26], 6500);
    EXPECT_EQ(s.values[27], 6400);
    // A curved path finds a point too.
    s.values[7] = 100;
    EXPECT_EQ(CEffectDisp::ComputeDopplerPathPoint(&s), 0);
    // Editing the first time pulls the second and third to it.
    auto halves = [&](int first, int32_t t) {
        s.values[first] = t >> 14;
        s.values[first + 1] = t & 0x3FFF;
    };
    auto joined = [&](int first) { return (s.values[first] << 14 | s.values[first + 1]) & 0x7FFFFFF; };
    halves(16, 1000000);
    halves(18, 5000000);
    halves(20, 9000000);
    CEffectDisp::ClampDopplerTimes(16, &s);
    EXPECT_EQ(joined(16), 1000000);
    EXPECT_EQ(joined(18), 1000000);
    EXPECT_EQ(joined(20), 1000000);
    halves(18, 5000000);
    CEffectDisp::ClampDopplerTimes(18, &s);
    EXPECT_EQ(joined(18), 1720000); // within 720000 of the first
    EXPECT_DOUBLE_EQ(CEffectDisp::RefineCubeRoot(27.0), 3.0);
    EXPECT_NEAR(CEffectDisp::RefineCubeRoot(-8.0), -2.0, 1e-12);
}

TEST_F(EffectFixture, RecallsRederiveTheRacks)
{
    setType(3, 7);
    setParam(3, 0, 1234);
    setTempo(3, 90);
    setType(2, 41);
    setParam(2, 5, 3000), setParam(2, 6, 1000), setParam(2, 7, 9000); // LOOP outside START..END
    setSampleRate(2); // a double rate: racks 1 and 3 do not work with the default mount
    MemAPINotifyRec record {};
    record.event = 1;
    record.model = model->model();
    record.value = 0; // the scene library
    OnLibraryRecalled(&record);
    CElement* backup = element(FxAddr::kBackupEffect);
    EXPECT_EQ(backup->GetRawValue(3, FxAddr::kEffectTempoBasePrm1), 1234);
    EXPECT_EQ(backup->GetRawValue(3, FxAddr::kEffectTempoBaseBPM), 90);
    EXPECT_EQ(param(2, 7), 3000);
    EXPECT_EQ(param(2, 14), 3000); // the loop's sample count
    EXPECT_EQ(fx->GetRawValue(0, FxAddr::kEffectUtility), 1);
    EXPECT_EQ(fx->GetRawValue(1, FxAddr::kEffectUtility), 0);
    EXPECT_EQ(fx->GetRawValue(3, FxAddr::kEffectUtility), 0);
    char name[17];
    ASSERT_EQ(CEffectDisp::GetRackEffectName(model->model()->Elements(), 3, name), 1);
    EXPECT_STREQ(name, "Not Work !! ");
    // Another library's recall leaves the racks alone.
    setParam(3, 0, 99);
    record.value = 3;
    OnLibraryRecalled(&record);
    EXPECT_EQ(backup->GetRawValue(3, FxAddr::kEffectTempoBasePrm1), 1234);
}
