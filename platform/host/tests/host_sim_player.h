#pragma once
// The console simulator playing a console for someone trying the editor:
// it sends the levels of every meter the editor asked for, once each meter
// period as the console does, and now and then moves a fader or switches a
// channel on or off on its surface, so that the editor's meters move and its
// windows follow the console.

#include <QList>
#include <QMutex>

#include <random>

class ConsoleSimulator;

class HostSimPlayer {
public:
    // The console's meter period, and the periods between two surface changes.
    static constexpr int kMeterPeriodMs = 50;
    static constexpr int kPeriodsPerChange = 40;

    explicit HostSimPlayer(ConsoleSimulator& simulator, unsigned seed = 1);

    // One meter period: the levels of every meter asked for, and, every
    // kPeriodsPerChange periods, one change on the console's surface.
    void tick();

    // The meters the editor asked for, as the request keys (type index
    // << 24 | point << 16 | channel count); a stop request clears them.
    QList<quint32> meters() const;

private:
    void surfaceChange();

    ConsoleSimulator& m_simulator;
    mutable QMutex m_mutex;
    QList<quint32> m_meters;
    std::mt19937 m_random;
    int m_period = 0;
};
