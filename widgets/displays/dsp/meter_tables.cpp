/*
 * Converts meter readings into pixel spans for a level bar and its peak mark. Step columns are
 * summed once into threshold and offset tables; a MeterScale picks one by selector and scales its
 * offsets to the meter's length. takeReading turns raw bytes into pending table indices and
 * reports whether they differ from what is shown, showReading commits them, and the span methods
 * draw only from the committed ones. Changing the selector or length resets both sets, because
 * indices are valid for one table only.
 */
#include "widgets/displays/dsp/meter_tables.h"

#include <algorithm>
#include <vector>

namespace NS_Displays {

namespace {

constexpr int kTableCount = 10;
constexpr int kNoEntry = -1;
constexpr uint16_t kLastThreshold = 65535;

// The selectors of the step columns below, in their order.
constexpr int kColumnSelectors[kTableCount] = {eMtr_Normal, eMtr_Layer,  eMtr_SelCh,    eMtr_Normal_Eff, eMtr_CompOut,
                                               eMtr_GR,     eMtr_CompGR, eMtr_GR_SelCh, eMtr_GR_Eff,     eMtr_Sigma};

// One row per threshold: the step (pixels added) of each table's entry of that
// threshold, kNoEntry where the table has none.
struct StepRow {
    // Thresholds must ascend from row to row, since meterLevelIndex searches them by bisection.
    uint16_t threshold;
    int8_t steps[kTableCount];
};

constexpr StepRow kSteps[] = {
    {0, {0, 0, 0, 0, 0, 0, -1, 0, 0, 0}},
    {33, {-1, -1, -1, -1, 1, -1, -1, -1, -1, -1}},
    {34, {-1, -1, -1, -1, 0, -1, -1, -1, -1, -1}},
    {35, {-1, -1, -1, -1, 0, -1, -1, -1, -1, -1}},
    {37, {-1, -1, -1, -1, 0, -1, -1, -1, -1, -1}},
    {39, {-1, -1, -1, -1, 0, -1, -1, -1, -1, -1}},
    {40, {-1, -1, -1, -1, 1, -1, -1, -1, -1, -1}},
    {41, {-1, -1, -1, -1, 0, -1, -1, -1, -1, -1}},
    {42, {-1, -1, -1, -1, 0, -1, -1, -1, -1, -1}},
    {43, {-1, -1, -1, -1, 0, -1, -1, -1, -1, -1}},
    {45, {-1, -1, -1, -1, 0, -1, -1, -1, -1, -1}},
    {47, {1, 1, 1, 1, 1, -1, -1, -1, -1, -1}},
    {48, {1, 0, 1, 1, 0, -1, -1, -1, -1, -1}},
    {49, {1, 0, 1, 1, 1, -1, -1, -1, -1, -1}},
    {50, {1, 0, 1, 1, 0, -1, -1, -1, -1, -1}},
    {51, {1, 0, 1, 1, 1, -1, -1, -1, -1, -1}},
    {53, {2, 1, 1, 1, 0, -1, -1, -1, -1, -1}},
    {55, {2, 0, 0, 0, 1, -1, -1, -1, -1, -1}},
    {56, {1, 0, 1, 1, 0, -1, -1, -1, -1, -1}},
    {57, {1, 0, 1, 1, 1, -1, -1, -1, -1, -1}},
    {58, {1, 0, 1, 1, 0, -1, -1, -1, -1, -1}},
    {59, {1, 1, 1, 1, 1, -1, -1, -1, -1, -1}},
    {61, {1, 0, 1, 1, 0, -1, -1, -1, -1, -1}},
    {63, {1, 0, 1, 1, 1, -1, -1, -1, -1, -1}},
    {64, {1, 0, 1, 1, 0, -1, -1, -1, -1, -1}},
    {65, {1, 0, 1, 1, 1, -1, -1, -1, -1, -1}},
    {66, {2, 1, 1, 1, 0, -1, -1, -1, 1, -1}},
    {67, {2, 0, 0, 0, 1, -1, -1, -1, 1, -1}},
    {69, {1, 0, 1, 1, 0, -1, -1, -1, 1, -1}},
    {71, {1, 0, 1, 1, 1, -1, -1, -1, 1, -1}},
    {72, {1, 0, 1, 1, 1, -1, -1, -1, 1, -1}},
    {73, {1, 1, 1, 1, 1, 1, -1, -1, 1, -1}},
    {74, {1, 0, 1, 1, 1, 1, -1, -1, 1, -1}},
    {75, {1, 0, 1, 1, 1, 1, -1, -1, 1, -1}},
    {77, {1, 0, 1, 1, 1, 1, -1, -1, 1, -1}},
    {79, {1, 0, 1, 1, 1, 1, -1, -1, 1, -1}},
    {80, {2, 1, 1, 1, 1, 1, -1, -1, 1, -1}},
    {81, {2, 0, 0, 0, 1, 1, -1, -1, 1, -1}},
    {82, {1, 0, 1, 1, 1, 1, -1, -1, 1, -1}},
    {83, {1, 0, 1, 1, 1, 1, -1, -1, 1, -1}},
    {85, {1, 0, 1, 1, 1, 1, -1, -1, 1, -1}},
    {87, {1, 1, 1, 1, 1, 1, 5, 0, 1, -1}},
    {88, {2, 0, 1, 1, 1, 1, -1, 1, 2, -1}},
    {89, {2, 0, 2, 2, 2, 3, -1, 1, 2, -1}},
    {90, {2, 0, 2, 2, 2, 3, -1, 1, 2, -1}},
    {91, {2, 0, 2, 2, 2, 3, -1, 1, 1, -1}},
    {93, {2, 1, 1, 1, 2, 3, -1, 1, 1, -1}},
    {95, {2, 0, 1, 1, 2, 1, -1, 1, 1, -1}},
    {96, {2, 0, 1, 1, 2, 1, -1, 1, 2, -1}},
    {97, {2, 1, 2, 2, 2, 1, -1, 1, 2, -1}},
    {98, {2, 1, 2, 2, 2, 1, -1, 1, 2, -1}},
    {99, {2, 1, 2, 2, 2, 2, 5, 1, 1, -1}},
    {101, {2, 1, 1, 1, 2, 2, -1, 2, 1, -1}},
    {103, {2, 1, 1, 1, 2, 2, -1, 2, 1, -1}},
    {104, {4, 1, 3, 3, 2, 2, -1, 2, 3, -1}},
    {105, {4, 1, 3, 3, 2, 3, -1, 3, 3, -1}},
    {106, {4, 1, 3, 3, 2, 3, -1, 3, 3, -1}},
    {107, {4, 1, 3, 3, 2, 3, -1, 3, 3, -1}},
    {109, {4, 1, 3, 3, 2, 3, -1, 3, 3, -1}},
    {111, {4, 1, 3, 3, 2, 3, -1, 3, 3, -1}},
    {112, {4, 1, 3, 3, 2, 3, -1, 2, 3, -1}},
    {113, {4, 1, 3, 3, 2, 3, 5, 3, 3, -1}},
    {114, {4, 1, 3, 3, 2, 3, -1, 3, 3, -1}},
    {115, {4, 1, 3, 3, 2, 6, -1, 3, 3, -1}},
    {117, {4, 1, 3, 3, 2, 6, -1, 3, 3, -1}},
    {119, {4, 1, 3, 3, 2, 6, 5, 3, 3, -1}},
    {120, {4, 1, 3, 3, 2, 6, -1, 3, 3, -1}},
    {121, {4, 1, 3, 3, 2, 6, -1, 3, 3, -1}},
    {122, {4, 1, 3, 3, 2, 6, 5, 3, 3, -1}},
    {123, {6, 1, 5, 5, 1, 6, -1, 3, 3, -1}},
    {124, {-1, -1, -1, -1, -1, 6, -1, 3, -1, -1}},
    {125, {6, 1, 4, 4, 1, 3, -1, 3, 3, -1}},
    {126, {0, 0, 0, 0, 0, 0, 5, 3, 3, -1}},
    {127, {3, 1, 3, 3, 3, 0, 0, 0, 0, 3}},
    {8191, {-1, -1, -1, -1, -1, -1, -1, -1, -1, 0}},
    {65535, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

struct Tables {
    std::vector<MeterLevelEntry> entries[kTableCount];
    MeterLevelTable tables[kTableCount];

    Tables()
    {
        for (int t = 0; t < kTableCount; ++t) {
            int sum = 0;
            for (const StepRow& row : kSteps) {
                // A step of 0 still makes an entry, only kNoEntry skips one, so neighbouring
                // entries may share an offset while having different indices.
                if (row.steps[t] == kNoEntry)
                    continue;
                // The offset is stored before the row's own step is added, so the step shows from
                // the next entry on. In the first column thresholds 47, 48 and 49 get offsets 0, 1
                // and 2.
                entries[t].push_back({row.threshold, uint16_t(sum)});
                sum += row.steps[t];
            }
            // Taken only once the column is complete, because push_back may move the entries. The
            // object must also stay where it was built: a copy's tables would still point into the
            // original's vectors.
            tables[t] = {entries[t].data(), int(entries[t].size())};
        }
    }
};

const Tables& tables()
{
    static const Tables all;
    return all;
}

} // namespace

const MeterLevelTable* meterLevelTable(int selector)
{
    // The returned pointer leads into the static tables, so callers can keep it without owning it.
    for (int t = 0; t < kTableCount; ++t)
        if (kColumnSelectors[t] == selector)
            return &tables().tables[t];
    return nullptr;
}

int meterLevelIndex(const MeterLevelTable& table, uint16_t v)
{
    // The last entry is left out of the search so that it catches every reading at or above the
    // others; even 65535 yields a valid index. The result is the first entry whose threshold
    // exceeds v: in the eMtr_Normal table 48 finds the entry of 49, offset 2, which counts the
    // steps of 47 and 48. The table must have at least one entry.
    const MeterLevelEntry* end = table.entries + table.count - 1;
    const MeterLevelEntry* it =
        std::upper_bound(table.entries, end, v, [](uint16_t x, const MeterLevelEntry& e) { return x < e.threshold; });
    return int(it - table.entries);
}

// The table comes first because the length is taken from it; at its own total length the meter is
// unscaled.
MeterScale::MeterScale() : m_table(meterLevelTable(eMtr_Normal))
{
    m_length = m_table->totalLength();
    setupTable();
}

// Delegating first guarantees a table even when the selector has none of its own.
MeterScale::MeterScale(int selector, int length) : MeterScale()
{
    setSelector(selector);
    setLength(length);
}

bool MeterScale::setSelector(int selector)
{
    if (selector == m_selector)
        return false;
    m_selector = selector;
    // A selector without a table keeps the previous one, yet it is stored, and the call still
    // returns true.
    if (const MeterLevelTable* t = meterLevelTable(selector))
        m_table = t;
    setupTable();
    return true;
}

void MeterScale::setLength(int pixels)
{
    m_length = pixels;
    setupTable();
}

// Must follow every change of m_table or m_length: the scale depends on both, and old indices mean
// nothing in a new table.
void MeterScale::setupTable()
{
    m_lastPeakReading = 0;
    m_newPeak = 0;
    m_shownPeak = 0;
    m_scale = double(m_length) / double(m_table->totalLength());
    m_scaled = m_scale != 1.0;
    m_newLevel = restingIndex();
    m_shownLevel = m_newLevel;
}

// A gain-reduction bar is drawn as the length missing from full, so its idle state is the last
// entry; the others idle at the first.
int MeterScale::restingIndex() const { return isGainReductionSelector(m_selector) ? m_table->count - 1 : 0; }

bool MeterScale::takeReading(const uint8_t* data)
{
    // Null leaves the pending reading alone, and the result still tells whether it waits to be
    // shown.
    if (data) {
        // High part first, in units of 128: bytes 1 and 5 make 133. Bytes 2 and 3 are read only
        // when a peak is wanted, so otherwise two bytes suffice.
        const uint16_t level = uint16_t(data[0] * 128 + data[1]);
        m_newLevel = meterLevelIndex(*m_table, level);
        if (!isGainReductionSelector(m_selector) && m_peakHold) {
            const int peak = data[2] * 128 + data[3];
            // An unchanged raw peak skips the search; setupTable and reset zero the remembered
            // value along with the peak index.
            if (peak != m_lastPeakReading) {
                m_lastPeakReading = peak;
                m_newPeak = meterLevelIndex(*m_table, uint16_t(peak));
            }
        }
    }
    // Indices are compared, not pixels, so true can also mean a move between entries of equal
    // offset. It stays true until showReading is called or the readings return.
    return m_shownLevel != m_newLevel || m_shownPeak != m_newPeak;
}

void MeterScale::showReading()
{
    m_shownPeak = m_newPeak;
    m_shownLevel = m_newLevel;
}

void MeterScale::reset()
{
    // Unlike setupTable, this leaves the scale alone, as table and length are unchanged.
    m_lastPeakReading = 0;
    m_newPeak = 0;
    m_shownPeak = 0;
    m_newLevel = restingIndex();
    m_shownLevel = m_newLevel;
}

// Truncates, so a scaled bar never gets longer than its exact length.
int MeterScale::scaled(int pixels) const { return m_scaled ? int(pixels * m_scale) : pixels; }

int MeterScale::litLength() const
{
    const int index = std::clamp(m_shownLevel, 0, m_table->count - 1);
    return scaled(m_table->entries[index].offset);
}

MeterSpan MeterScale::litSpan() const
{
    const int h = m_length;
    const int index = std::clamp(m_shownLevel, 0, m_table->count - 1);
    // The sigma table's offset stays 0 up to reading 126 and is 3 from 127 on, which switches the
    // whole height.
    if (m_selector == eMtr_Sigma) // a lamp: all or nothing, never scaled
        return {0, m_table->entries[index].offset > 0 ? h : 0};
    const int l = std::clamp(litLength(), 0, h);
    // Rows count from the top. With h = 100 and l = 30, a gain-reduction bar covers the top 70
    // rows, and a level bar the bottom 30, starting at row 70.
    if (isGainReductionSelector(m_selector))
        return {0, h - l};
    return {h - l, l};
}

MeterSpan MeterScale::peakSpan() const
{
    const int p = m_shownPeak;
    // Index 0 means no peak has been taken since the last reset.
    if (isGainReductionSelector(m_selector) || !m_peakHold || p < 1 || p >= m_table->count)
        return {};
    const int f = m_table->entries[p].offset;
    const int g = scaled(f);
    const int lit = m_selector == eMtr_Sigma ? litSpan().count : litLength();
    // A bar that has risen past the peak hides the mark; at equal height the mark still coincides
    // with the bar's top.
    if (lit > g)
        return {};
    // The segment of the nearest lower entry that adds pixels.
    int below = p - 1;
    while (below >= 0 && m_table->entries[below].offset >= f)
        --below;
    if (below < 0)
        return {};
    // Peak reading 53 in the eMtr_Normal table finds offset 7, the entry below has 5, so the mark
    // is 2 pixels high. Entries of equal offset were skipped, as they would give a height of 0.
    int s = f - m_table->entries[below].offset;
    // Scaling down could truncate the height to 0, so at least one pixel is kept.
    if (m_scaled)
        s = std::max(int(s * m_scale), 1);
    return {m_length - g, s};
}

} // namespace NS_Displays
