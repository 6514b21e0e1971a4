#pragma once
// TTapTempo: the tempo of taps. Each tap measures the time since the one
// before; intervals of 1..2999 ms are kept (the last three) and give a tempo
// of 60000 / their mean, truncated; a longer pause, or two taps within the
// same millisecond, ends the series. The first tap of all only starts one.

#include <QElapsedTimer>
#include <QList>

#include <optional>

class TTapTempo {
public:
    static constexpr int kIntervals = 3;
    static constexpr qint64 kLongestMs = 3000;

    // A tap after `ms` milliseconds (measured by the caller): the tempo, or
    // none when the tap starts a series.
    std::optional<int> tapAfter(qint64 ms);
    // A tap now, timed by the tap clock (invalid until the first tap).
    std::optional<int> tap();

    void addTapInterval(float ms);
    void clearTapIntervals() { m_intervals.clear(); }
    int averageBPM() const;
    const QList<float>& intervals() const { return m_intervals; }

private:
    QElapsedTimer m_clock;
    QList<float> m_intervals;
};
