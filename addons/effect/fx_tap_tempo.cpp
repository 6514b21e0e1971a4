/*
 * Turns the gaps between taps into a tempo: tap() measures, tapAfter() keeps or drops,
 * averageBPM() averages.
 */
#include "addons/effect/fx_tap_tempo.h"

#include <cmath>

std::optional<int> TTapTempo::tapAfter(qint64 ms)
{
    if (ms > 0 && ms < kLongestMs) {
        addTapInterval(float(ms));
        return averageBPM();
    }
    clearTapIntervals();
    return std::nullopt;
}

std::optional<int> TTapTempo::tap()
{
    if (!m_clock.isValid()) {
        m_clock.start();
        clearTapIntervals();
        return std::nullopt;
    }
    // restart() also rezeroes the clock, so even a tap that ends a series times the next one.
    return tapAfter(m_clock.restart());
}

void TTapTempo::addTapInterval(float ms)
{
    if (m_intervals.size() >= kIntervals)
        m_intervals.removeFirst();
    m_intervals.append(ms);
}

int TTapTempo::averageBPM() const
{
    if (m_intervals.isEmpty())
        return 0;
    double sum = 0;
    for (float v : m_intervals)
        sum += v;
    // 500 and 600 ms give 60000 / 550 = 109.09, so 109.
    return int(std::trunc(60.0 * 1000.0 / (sum / m_intervals.size())));
}
