/*
 * Answers the meter requests the simulator receives and makes up the traffic of a console in use.
 * The handler set in the constructor keeps the list of requested meters, and tick sends levels for
 * each entry and at intervals calls surfaceChange. Only that list is guarded by m_mutex; the
 * period counter and the random generator are not, so tick belongs to one thread.
 */
#include "platform/host/tests/host_sim_player.h"

#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "tests/support/console_simulator.h"

#include <QMutexLocker>

#include <cmath>

namespace {
constexpr quint8 kRequestClass = 0x30;
constexpr quint8 kMeterSubId = 0x21;
constexpr quint8 kStopType = 0x7F;
// F0 43 3n 3E 11 21 type point 00 00 count F7
constexpr int kRequestLength = 12;
constexpr int kInputChannels = 48;
constexpr int kFaderParameter = 0;
constexpr int kOnParameter = 0;
constexpr int kLevelTop = 127;
} // namespace

HostSimPlayer::HostSimPlayer(ConsoleSimulator& simulator, unsigned seed) : m_simulator(simulator), m_random(seed)
{
    m_simulator.setHandler(kRequestClass, kMeterSubId, [this](ConsoleSimulator&, const ConsoleSimulator::Message& m) {
        if (m.bytes.size() != kRequestLength)
            return false;
        const quint8 type = quint8(m.bytes[6]);
        // Bytes 8 and 9 stay out of the key: type 2, point 1, count 24 gives 0x02010018.
        const quint32 key = quint32(type) << 24 | quint32(quint8(m.bytes[7])) << 16 | quint8(m.bytes[10]);
        QMutexLocker lock(&m_mutex);
        // A stop empties the whole list, whatever its point and count.
        if (type == kStopType)
            m_meters.clear();
        else if (!m_meters.contains(key))
            m_meters.append(key);
        return true;
    });
}

QList<quint32> HostSimPlayer::meters() const
{
    QMutexLocker lock(&m_mutex);
    return m_meters;
}

void HostSimPlayer::tick()
{
    ++m_period;
    // Levels that swell and fall, each channel a little apart from the next.
    const double phase = m_period * 0.15;
    std::uniform_int_distribution<int> noise(-6, 6);
    // Loops over a copy, so m_mutex is not held while sending.
    for (quint32 key : meters()) {
        const int channels = int(key & 0x7F);
        QByteArray levels;
        for (int c = 0; c < channels; ++c) {
            const double swell = 0.5 + 0.5 * std::sin(phase + c * 0.4);
            // The sum runs from -6 to 106; the clamp keeps a negative one from becoming a byte
            // above 127.
            levels.append(char(std::clamp(int(swell * 100) + noise(m_random), 0, kLevelTop)));
        }
        m_simulator.sendMeterData(int(key >> 24), int((key >> 16) & 0x7F), levels);
    }
    if (m_period % kPeriodsPerChange == 0)
        surfaceChange();
}

void HostSimPlayer::surfaceChange()
{
    const int channel = std::uniform_int_distribution<int>(0, kInputChannels - 1)(m_random);
    // Mostly a fader move, sometimes a channel switched on or off.
    if (std::uniform_int_distribution<int>(0, 3)(m_random) == 0) {
        const qint32 on = m_simulator.value(ElemIdx::kInputOn, kOnParameter, channel);
        m_simulator.setValue(ElemIdx::kInputOn, kOnParameter, channel, on ? 0 : 1);
        return;
    }
    // Without a model or fader element there is no range to draw from, and this change is skipped.
    CElement* fader = m_simulator.model() ? m_simulator.model()->Element(ElemIdx::kInputFader) : nullptr;
    if (!fader)
        return;
    const int low = fader->GetIndParamMin(kFaderParameter, uint32_t(channel));
    const int high = fader->GetIndParamMax(kFaderParameter, uint32_t(channel));
    m_simulator.setValue(ElemIdx::kInputFader, kFaderParameter, channel,
                         std::uniform_int_distribution<int>(low, high)(m_random));
}
