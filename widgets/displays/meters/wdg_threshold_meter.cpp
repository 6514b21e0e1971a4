/*
 * Stores the latest reading in m_level, on whichever thread delivers it, and lets thresholdState()
 * derive the frame from it on the GUI thread. Readings, the watched state and the online flag all
 * feed that one calculation, so a change in any of them can be shown without a new reading.
 * Binding sets up the thresholds, the online flag and the notifiers before it requests readings;
 * unbinding undoes this and leaves the lamp dark.
 */
#include "widgets/displays/meters/wdg_threshold_meter.h"
#include "widgets/displays/meters/wdg_meter_reading.h"

#include <QPainter>

#include "platform/memapi/mem_notifier.h"
#include "platform/sdk/prefs_query.h"
#include "utilities/utl_helpers.h"

namespace {
// The reading from which a single-threshold lamp shows "over".
constexpr quint16 kOverLevel = 126;
} // namespace

CThresholdMeter_qarn3::CThresholdMeter_qarn3(QWidget* parent, const char*) : CMeterDisplay_qarn3(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

CThresholdMeter_qarn3::~CThresholdMeter_qarn3() { releaseMeterData(); }

void CThresholdMeter_qarn3::setCombinedImage(const QPixmap& strip)
{
    m_strip = strip;
    if (isVisible())
        invalidatePicture();
}

void CThresholdMeter_qarn3::adjustParams()
{
    // A 20 x 60 strip of 3 frames gives a 20 x 20 widget.
    if (!m_strip.isNull() && m_frames >= 1)
        setFixedSize(m_strip.width(), m_strip.height() / m_frames);
    setCurrentImage(0);
}

void CThresholdMeter_qarn3::setCurrentImage(int frame)
{
    if (!NS_Utilities::mainThreadRunning() || frame < 0 || frame >= m_frames)
        return;
    m_current = frame;
    invalidatePicture();
}

void CThresholdMeter_qarn3::resetMeter()
{
    m_level = 0;
    // Set directly, because thresholdState() can give a lit frame for level 0 while the lamp is
    // live.
    setCurrentImage(0);
}

void CThresholdMeter_qarn3::triggerUpdate() { setCurrentImage(thresholdState()); }

void CThresholdMeter_qarn3::changeState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    triggerUpdate();
}

void CThresholdMeter_qarn3::changeThreshold(int threshold)
{
    if (quint16(threshold) == m_thresholdValue)
        return;
    m_thresholdValue = quint16(threshold);
    triggerUpdate();
}

void CThresholdMeter_qarn3::applyOnline(bool online)
{
    // The old level no longer counts; onlineChange() has already stored the new m_online that
    // thresholdState() reads.
    m_level = 0;
    triggerUpdate();
}

bool CThresholdMeter_qarn3::getPreference() const
{
    IPrefsQuery* prefs = m_memAPI ? m_memAPI->MAPI_prefs() : nullptr;
    if (!prefs)
        return false;
    // Asked anew for each state calculation, so a changed preference takes effect with the next
    // reading.
    const QVariant v = prefs->GetPref(kLevelMeterPref);
    return !v.isNull() && v.toBool();
}

int CThresholdMeter_qarn3::ladderFrame(const quint16* t, int n, quint16 v)
{
    // Finds the last threshold not above v and counts frames down from it. With thresholds 100,
    // 200, 300 and n = 2, v = 150 stops at index 1, steps back to 0 and gives frame 2; v = 200
    // gives 1 and v = 300 gives 0. n must be a valid index, since t[n] is read when the loop finds
    // nothing.
    int idx = n;
    for (int i = 0; i < n; ++i)
        if (t[i] >= v) {
            idx = i;
            break;
        }
    if (idx > 0 && t[idx] > v)
        --idx;
    return n - idx;
}

int CThresholdMeter_qarn3::thresholdState() const
{
    // Copied once, so that every comparison uses the same reading even if another thread stores a
    // new one.
    const quint16 v = m_level;
    const int n = m_lastThresholdIndex;
    if (!m_online || m_state == 0 || !getPreference())
        return 0;
    if (n > 0)
        return ladderFrame(m_thresholds, n, v);
    // Tested before the over level: with a threshold of 200, a reading of 150 is still below and
    // gives 1. With a threshold of 50, 80 gives 2 and 126 gives 3.
    if (v < m_thresholds[0])
        return 1;
    return v >= kOverLevel ? 3 : 2;
}

void CThresholdMeter_qarn3::setupMeterThresholdTable()
{
    // Points at the member itself, so a later setThresholdLevel() counts without binding again.
    m_thresholds = &m_thresholdLevel;
    m_lastThresholdIndex = 0;
    if (memAPIReady() && m_tableId != 0) {
        int count = 0;
        const quint16* table = m_memAPI->MAPI_meterTable(m_tableId, count, nullptr);
        if (table && count > 0) {
            m_thresholds = table;
            m_lastThresholdIndex = quint16(count - 1);
        }
    }
    m_thresholdValue = 0;
}

void CThresholdMeter_qarn3::connected()
{
    setupMeterThresholdTable();
    followOnline(true);
    // Read here because onlineChange() reports only later changes; both low bits must be set.
    m_online = (m_memAPI->MAPI_online() & 3) == 3;
    const int index = channelIndex();
    // The old notifiers go first, so that binding again does not leave two of them calling the
    // same slot.
    delete m_stateNotifier;
    m_stateNotifier = nullptr;
    if (!m_stateAddress.isEmpty())
        m_stateNotifier = CSimpleNotifier_qarn3::Create(*m_memAPI, this, m_stateAddress, index, SLOT(changeState(int)),
                                                        nullptr, nullptr);
    delete m_thresholdNotifier;
    m_thresholdNotifier = nullptr;
    if (!m_thresholdAddress.isEmpty())
        m_thresholdNotifier = CSimpleNotifier_qarn3::Create(*m_memAPI, this, m_thresholdAddress, index,
                                                            SLOT(changeThreshold(int)), nullptr, nullptr);
    // At rest first: the request hands the meter what its address shows now,
    // against the state and online flag just read.
    resetMeter();
    startMeterData();
}

void CThresholdMeter_qarn3::disconnecting()
{
    stopMeterData();
    followOnline(false);
    m_online = false;
    delete m_stateNotifier;
    m_stateNotifier = nullptr;
    delete m_thresholdNotifier;
    m_thresholdNotifier = nullptr;
    resetMeter();
}

void CThresholdMeter_qarn3::process(const quint8* bytes, int type, quint32)
{
    if (!isMeterReading(bytes, type))
        return;
    // Stored before the thread check, as the posted call brings no bytes and works from m_level.
    // Bytes 1 and 2 give 130.
    if (bytes)
        m_level = quint16(bytes[0] * 128 + bytes[1]);
    if (!onGuiThreadOrRepostReading())
        return;
    const int s = thresholdState();
    if (s != m_current)
        setCurrentImage(s);
}

void CThresholdMeter_qarn3::repaintScreenPrimitive(QPainter& painter)
{
    if (m_strip.isNull())
        return;
    const QPoint at(0, 0);
    // setnSubImages() takes any number, so the grid is kept at least one cell high.
    NS_Utilities::drawPartialPixmap(painter, QPoint(0, m_current), m_strip, QSize(1, std::max(1, m_frames)), &at);
}
