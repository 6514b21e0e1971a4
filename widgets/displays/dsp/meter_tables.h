// The level tables of the bar meters and the state a meter keeps between
// readings: which table entry a reading reaches, the held peak, and which rows
// of the lit image are shown. Widget-free; the meter display draws what
// litSpan() and peakSpan() give.
//
// A table entry pairs a threshold (a console meter reading) with the offset of
// its lit length (the sum of the steps of all earlier entries); every table
// ends with the entry (65535, total length).
#pragma once

#include <atomic>
#include <cstdint>

namespace NS_Displays {

enum EMeterSelector : int {
    eMtr_Normal_Offset = 0, // keeps the current table
    eMtr_Normal = 1,
    eMtr_Sigma = 2, // signal-present lamp
    eMtr_Layer = 3,
    eMtr_SelCh = 4,
    eMtr_CompOut = 5,
    eMtr_Normal_Eff = 6,
    eMtr_GR_Offset = 100, // keeps the current table
    eMtr_GR = 101, // gain-reduction meters light from the top down
    eMtr_CompGR = 102,
    eMtr_GR_SelCh = 103,
    eMtr_GR_Eff = 104,
};

struct MeterLevelEntry {
    uint16_t threshold;
    uint16_t offset; // lit pixels of a reading that reaches this entry
};

struct MeterLevelTable {
    const MeterLevelEntry* entries = nullptr;
    int count = 0;
    int totalLength() const { return entries[count - 1].offset; }
};

// The table of a selector; null for the selectors that keep the current one
// (0, 100 and every value without a table).
const MeterLevelTable* meterLevelTable(int selector);

// Gain-reduction meters: selectors above 100.
inline bool isGainReductionSelector(int selector) { return selector > eMtr_GR_Offset; }

// The index of the first entry (the last excepted) whose threshold is above v,
// or count - 1 when v reaches them all; the entry there holds v's lit length.
int meterLevelIndex(const MeterLevelTable& table, uint16_t v);

// Rows (or, for a horizontal meter, columns counted from its right edge)
// first .. first + count - 1 along the meter's axis, 0 at the top.
struct MeterSpan {
    int first = 0;
    int count = 0;
    bool operator==(const MeterSpan&) const = default;
};

// The state of one meter between readings. Readings may arrive on the model's
// notification thread (takeReading); everything else runs on the GUI thread.
class MeterScale {
public:
    MeterScale();
    MeterScale(int selector, int length);

    // Selects a table (a selector without one keeps the current table) and
    // sets the meter up again. False when the selector is already the current.
    bool setSelector(int selector);
    int selector() const { return m_selector; }
    // The meter's length along its axis in pixels; a length other than the
    // table's total length scales the table.
    void setLength(int pixels);
    int length() const { return m_length; }
    void setPeakHoldEnabled(bool on) { m_peakHold = on; }
    bool peakHoldEnabled() const { return m_peakHold; }

    // Takes a reading of four 7-bit bytes (level high, level low, peak high,
    // peak low). True when what the meter shows must change, that is when the
    // level or peak index differs from the shown one; then showReading() on the
    // GUI thread makes it shown.
    bool takeReading(const uint8_t* data);
    void showReading();
    // Nothing lit and no peak; so is a meter whose console went offline.
    void reset();

    int shownLevelIndex() const { return m_shownLevel; }
    int shownPeakIndex() const { return m_shownPeak; }
    const MeterLevelTable& table() const { return *m_table; }

    // The lit part of the bar and the held-peak segment (count 0: none).
    MeterSpan litSpan() const;
    MeterSpan peakSpan() const;

private:
    void setupTable();
    int restingIndex() const;
    int litLength() const;
    int scaled(int pixels) const;

    int m_selector = eMtr_Normal;
    const MeterLevelTable* m_table = nullptr;
    int m_length = 0;
    double m_scale = 1.0;
    bool m_scaled = false;
    bool m_peakHold = true;
    std::atomic<int> m_newLevel {0};
    std::atomic<int> m_newPeak {0};
    std::atomic<int> m_lastPeakReading {0};
    int m_shownLevel = 0;
    int m_shownPeak = 0;
};

} // namespace NS_Displays
