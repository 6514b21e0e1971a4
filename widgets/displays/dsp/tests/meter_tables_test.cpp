#include "widgets/displays/dsp/meter_tables.h"

#include <gtest/gtest.h>

using namespace NS_Displays;

namespace {

// Feeds one reading and shows it, as the meter display does on the GUI thread.
bool feed(MeterScale& m, int level, int peak = 0)
{
    const uint8_t data[4] = {uint8_t(level / 128), uint8_t(level % 128), uint8_t(peak / 128), uint8_t(peak % 128)};
    const bool changed = m.takeReading(data);
    if (changed)
        m.showReading();
    return changed;
}

MeterScale meter(int selector, int length) { return MeterScale(selector, length); }

} // namespace

TEST(MeterTables, TablesHaveTheirEntriesAndLengths)
{
    struct Case {
        int selector, entries, length;
    } cases[] = {
        {eMtr_Normal, 64, 136},  {eMtr_Sigma, 4, 3},         {eMtr_Layer, 64, 31}, {eMtr_SelCh, 64, 103},
        {eMtr_CompOut, 74, 82},  {eMtr_Normal_Eff, 64, 103}, {eMtr_GR, 45, 111},   {eMtr_CompGR, 8, 30},
        {eMtr_GR_SelCh, 35, 69}, {eMtr_GR_Eff, 49, 88},
    };
    for (const Case& c : cases) {
        const MeterLevelTable* t = meterLevelTable(c.selector);
        ASSERT_NE(t, nullptr) << c.selector;
        EXPECT_EQ(t->count, c.entries) << c.selector;
        EXPECT_EQ(t->totalLength(), c.length) << c.selector;
        EXPECT_EQ(t->entries[t->count - 1].threshold, 65535) << c.selector;
        for (int i = 1; i < t->count; ++i) {
            ASSERT_GT(t->entries[i].threshold, t->entries[i - 1].threshold) << c.selector << " " << i;
            ASSERT_GE(t->entries[i].offset, t->entries[i - 1].offset) << c.selector << " " << i;
        }
    }
    for (int none : {int(eMtr_Normal_Offset), int(eMtr_GR_Offset), 7, 99, 105})
        EXPECT_EQ(meterLevelTable(none), nullptr) << none;
}

TEST(MeterTables, LitRowsPerReading)
{
    struct Case {
        int selector, length, reading;
        MeterSpan lit;
    } cases[] = {
        // Level meters light from the bottom up.
        {eMtr_Normal, 136, 0, {136, 0}},
        {eMtr_Normal, 136, 46, {136, 0}},
        {eMtr_Normal, 136, 47, {135, 1}},
        {eMtr_Normal, 136, 48, {134, 2}},
        {eMtr_Normal, 136, 100, {136 - 57, 57}},
        {eMtr_Normal, 136, 125, {3, 133}},
        {eMtr_Normal, 136, 126, {3, 133}},
        {eMtr_Normal, 136, 127, {0, 136}},
        {eMtr_Normal, 136, 200, {0, 136}},
        {eMtr_Normal, 136, 8191, {0, 136}},
        {eMtr_CompOut, 82, 46, {80, 2}},
        {eMtr_CompOut, 82, 127, {0, 82}},
        // Gain-reduction meters light from the top down.
        {eMtr_GR, 111, 0, {0, 111}},
        {eMtr_GR, 111, 124, {0, 3}},
        {eMtr_GR, 111, 125, {0, 0}},
        {eMtr_GR, 111, 8191, {0, 0}},
        {eMtr_CompGR, 30, 86, {0, 30}},
        {eMtr_CompGR, 30, 87, {0, 25}},
        {eMtr_CompGR, 30, 98, {0, 25}},
        {eMtr_CompGR, 30, 122, {0, 5}},
        {eMtr_CompGR, 30, 125, {0, 5}},
        {eMtr_CompGR, 30, 126, {0, 0}},
        // The lamp: all or nothing.
        {eMtr_Sigma, 12, 126, {0, 0}},
        {eMtr_Sigma, 12, 127, {0, 12}},
        {eMtr_Sigma, 12, 8190, {0, 12}},
        {eMtr_Sigma, 12, 8191, {0, 12}},
        // A meter of half the table's length scales it.
        {eMtr_Normal, 68, 47, {68, 0}},
        {eMtr_Normal, 68, 127, {0, 68}},
    };
    for (const Case& c : cases) {
        MeterScale m = meter(c.selector, c.length);
        feed(m, c.reading);
        EXPECT_EQ(m.litSpan(), c.lit) << c.selector << " reading " << c.reading;
        EXPECT_EQ(m.peakSpan(), MeterSpan {}) << c.selector << " reading " << c.reading;
    }
}

TEST(MeterTables, HeldPeak)
{
    struct Case {
        int length, level, peak;
        MeterSpan segment;
    } cases[] = {
        {136, 0, 127, {0, 3}}, // the step of threshold 127
        {136, 0, 125, {3, 6}}, // threshold 126 adds nothing: the step of 125
        {136, 0, 126, {3, 6}}, {136, 127, 127, {0, 3}}, // drawn within the full bar
        {136, 110, 100, {}}, // the level covers the peak
        {136, 0, 0, {}},       {68, 0, 48, {67, 1}}, // a segment that scales to 0 is one row
    };
    for (const Case& c : cases) {
        MeterScale m = meter(eMtr_Normal, c.length);
        feed(m, c.level, c.peak);
        EXPECT_EQ(m.peakSpan(), c.segment) << c.length << " " << c.level << " " << c.peak;
    }
    MeterScale full = meter(eMtr_Normal, 136);
    feed(full, 127, 127);
    EXPECT_EQ(full.litSpan(), (MeterSpan {0, 136}));

    // Peak hold off: no segment, and the peak bytes are not looked at.
    MeterScale off = meter(eMtr_Normal, 136);
    off.setPeakHoldEnabled(false);
    feed(off, 0);
    EXPECT_FALSE(feed(off, 0, 127));
    EXPECT_EQ(off.shownPeakIndex(), 0);
    EXPECT_EQ(off.peakSpan(), MeterSpan {});

    // Gain-reduction meters hold no peak.
    MeterScale gr = meter(eMtr_GR, 111);
    feed(gr, 124, 127);
    EXPECT_EQ(gr.peakSpan(), MeterSpan {});
}

TEST(MeterTables, OnlyChangesAskForARepaint)
{
    MeterScale m = meter(eMtr_Normal, 136);
    EXPECT_TRUE(feed(m, 0)); // entry 1, lit length 0: another index than the reset's
    EXPECT_FALSE(feed(m, 0));
    EXPECT_TRUE(feed(m, 101, 110));
    EXPECT_FALSE(feed(m, 101, 110));
    EXPECT_FALSE(feed(m, 102, 110)); // 102 lies in the same entry as 101
    EXPECT_TRUE(feed(m, 101, 127));
    EXPECT_FALSE(m.takeReading(nullptr)); // a re-delivery without data
}

TEST(MeterTables, SelectorsWithoutATableKeepTheCurrentOne)
{
    MeterScale m = meter(eMtr_CompOut, 82);
    EXPECT_FALSE(m.setSelector(eMtr_CompOut));
    EXPECT_TRUE(m.setSelector(eMtr_GR_Offset));
    EXPECT_EQ(m.table().count, 74);
    feed(m, 127);
    EXPECT_EQ(m.litSpan(), (MeterSpan {0, 82})); // 100 is a level meter
    m.setSelector(eMtr_Normal_Offset);
    EXPECT_EQ(m.table().count, 74);
    m.setSelector(eMtr_CompGR);
    EXPECT_EQ(m.table().count, 8);
}

TEST(MeterTables, ResetShowsNothing)
{
    for (int selector : {int(eMtr_Normal), int(eMtr_SelCh), int(eMtr_GR), int(eMtr_GR_SelCh)}) {
        const MeterLevelTable* t = meterLevelTable(selector);
        MeterScale m = meter(selector, t->totalLength());
        feed(m, 110, 120);
        m.reset();
        EXPECT_EQ(m.litSpan().count, 0) << selector;
        EXPECT_EQ(m.peakSpan(), MeterSpan {}) << selector;
        EXPECT_EQ(m.shownPeakIndex(), 0) << selector;
        // The same reading again counts as new after the reset.
        EXPECT_TRUE(feed(m, 110, 120)) << selector;
    }
}

TEST(MeterTables, ReadingToIndex)
{
    const MeterLevelTable& t = *meterLevelTable(eMtr_Normal);
    EXPECT_EQ(meterLevelIndex(t, 0), 1);
    EXPECT_EQ(meterLevelIndex(t, 46), 1);
    EXPECT_EQ(meterLevelIndex(t, 47), 2);
    EXPECT_EQ(meterLevelIndex(t, 127), t.count - 1);
    EXPECT_EQ(meterLevelIndex(t, 65535), t.count - 1);
    // The lamp's table passes both entries of 127 and 8191.
    const MeterLevelTable& lamp = *meterLevelTable(eMtr_Sigma);
    EXPECT_EQ(meterLevelIndex(lamp, 8191), lamp.count - 1);
}
