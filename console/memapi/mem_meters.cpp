/*
 * Turns the demand for console meters into paced MIDI requests and spreads the returned levels
 * over per-slot observers. CountRequest records the users of a range under a packed key, and
 * RequestKey sends only a counted key, so counting comes before requestRange. Readings enter at
 * receiveData, which works out slots and calls Input; a chain of timed updates then passes the
 * gathered levels on through trigger and ends when nothing new came. Proxy and observers share one
 * recursive lock, because Input and the reset slots can run while the proxy already holds it.
 */
#include "console/memapi/mem_meters.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <utility>

#include "console/memapi/mem_sysex_cmd.h"
#include "console/model/mem_element_index.h"
#include "platform/appserver/app_server.h"
#include "platform/appserver/marshall_event.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"

namespace {

// A meter type, point or first channel of 7F in a request or a reading
// stands for all of them.
constexpr uint8_t kMeterAll = 0x7F;
// The request key that stops every meter.
constexpr uint32_t kMeterStopKey = uint32_t(kMeterAll) << 24;
// A reading: 43 1n 3E 11 21, type, point, first channel, the levels, F7.
constexpr int kReadingTypeAt = 5, kReadingPointAt = 6, kReadingFirstChannelAt = 7, kReadingLevelsAt = 8;

// F0 43 3n 3E 11 21, the key's upper three bytes, 0, its low byte, F7.
// Without mayWait, kSendWouldWait (nothing sent) instead of a pacing pause.
long SendMeterRequest(ILinkModel* link, uint32_t key, bool mayWait = true)
{
    // The frame fills this exactly: five header bytes, the sub-id, five key bytes and F7 make 12.
    // A longer request needs a larger buffer.
    uint8_t msg[12];
    const size_t n = TSysExFrame(msg, sizeof msg, kDeviceRequest, link->deviceNumber())
                         .Byte(kSubIdMeter)
                         .Byte(uint8_t(key >> 24))
                         .Byte(uint8_t(key >> 16))
                         .Byte(uint8_t(key >> 8))
                         .Byte(0)
                         .Byte(uint8_t(key))
                         .End();
    return mayWait ? link->sendMIDI(msg, int(n)) : link->sendMIDIWithoutWaiting(msg, int(n));
}

// Columns are channels, points, first slot. Each row starts where the one before ends: 56 * 9 =
// 504, then 504 + 16 * 6 = 600, and the last ends at 1012 + 24 * 5 = 1132, which is kMeterSlots.
// Changing a row's size shifts every firstSlot after it and the slot total.
const TMeterRow kMeterRows[kMeterTypes] = {
    {56, 9, 0},   {16, 6, 504}, {8, 6, 600},  {3, 6, 648},  {3, 1, 666},   {2, 1, 669},
    {2, 1, 671},  {1, 1, 673},  {56, 1, 674}, {56, 1, 730}, {3, 16, 786},  {3, 16, 834},
    {1, 32, 882}, {2, 1, 914},  {8, 4, 916},  {4, 16, 948}, {24, 5, 1012},
};

// Must stay the index of the 24 by 5 row in kMeterRows; its readings are packed one bit per
// channel instead of one byte.
constexpr int kSigmaType = 16;

// The level of a gain-reduction point at rest (no reduction): 63, 127.
constexpr uint16_t kGainReductionRest = (63 << 8) | 127;

bool OnGuiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void PostToGui(QObject* receiver, TMarshallEvent_qarn3::Callback cb)
{
    QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher, new TMarshallEvent_qarn3(receiver, cb));
}

// Calls the proxy's slot after ms on the GUI thread, from whichever thread
// asks (the timer of another thread would never run).
template <int Ms, void (TMeterObserverProxy::*Slot)()> void SingleShotOnGui(TMeterObserverProxy* proxy)
{
    if (OnGuiThread()) {
        QTimer::singleShot(Ms, proxy, Slot);
        return;
    }
    // The cast is repeated on the GUI thread because the callback is handed a plain QObject; a
    // failed cast gives null and starts no timer.
    PostToGui(proxy, [](QObject* r) {
        if (auto* p = qobject_cast<TMeterObserverProxy*>(r))
            QTimer::singleShot(Ms, p, Slot);
    });
}

} // namespace

int MeterTypeIndex(int element)
{
    // The subtraction relies on the element constants from kMeterInput to kMeterEffect being
    // consecutive and in the order of kMeterRows. kMeterInput itself takes the fallback below,
    // which gives the same 0.
    if (element >= int(ElemIdx::kMeterMix) && element <= int(ElemIdx::kMeterEffect))
        return element - int(ElemIdx::kMeterInput);
    if (element >= int(ElemIdx::kMeterInputSigma) && element <= int(ElemIdx::kMeterStereoSigma))
        return kSigmaType;
    return 0;
}

const TMeterRow& MeterRow(int typeIndex)
{
    // An index out of range yields row 0, so the reference is valid for any argument.
    return kMeterRows[typeIndex < 0 || typeIndex >= kMeterTypes ? 0 : typeIndex];
}

int MeterSlot(int element, int point, int channel)
{
    // The slot is firstSlot + point * channels + channel. For type 1, point 2, channel 3 that is
    // 504 + 2 * 16 + 3 = 539.
    int type = MeterTypeIndex(element);
    // Sigma elements share one row, so the caller's point is replaced by one derived from the
    // element. Input channel 30 becomes point 1, channel 6, slot 1012 + 24 + 6 = 1042. Matrix and
    // stereo share point 4, stereo starting at channel 8, so stereo channel 0 is slot 1116.
    if (type == kSigmaType) {
        int c = channel;
        switch (element) {
        case ElemIdx::kMeterInputSigma:
            point = c / 24;
            channel = c % 24;
            break;
        case ElemIdx::kMeterMixSigma:
            point = 3;
            break;
        case ElemIdx::kMeterMatrixSigma:
            point = 4;
            break;
        default:
            point = 4;
            channel = c + 8;
            break;
        }
    }
    const TMeterRow& row = MeterRow(type);
    if (point < 0 || channel < 0)
        return -1;
    int slot = row.firstSlot + point * row.channels + channel;
    return slot >= 0 && slot < kMeterSlots ? slot : -1;
}

uint32_t MeterRequestKey(int element, int point)
{
    // Type 0 at point 5 gives 0x00050038, 0x38 being its 56 channels. Every sigma element gives
    // 0x107F0001 whatever the point, so they all share one use count and one request.
    int type = MeterTypeIndex(element);
    if (type == kSigmaType)
        return (uint32_t(type) << 24) | (uint32_t(kMeterAll) << 16) | 1u;
    return (uint32_t(type) << 24) | (uint32_t(point & 0xFF) << 16) | uint32_t(MeterRow(type).channels & 0xFF);
}

bool MeterIsInverted(int element, int point)
{
    // The answer picks the rest level and the direction of comparison in CMeterObserverElement,
    // and is fixed when the element is created.
    if (element == ElemIdx::kMeterInput)
        return point == 7 || point == 8;
    if (element >= int(ElemIdx::kMeterMix) && element <= int(ElemIdx::kMeterStereo))
        return point == 5;
    if (element == ElemIdx::kMeterEffect)
        return point >= 0 && point <= 7;
    return false;
}

// ---- observer element ---------------------------------------------------------------

CMeterObserverElement::CMeterObserverElement(IMemAPI* model, bool inverted, QRecursiveMutex* lock)
    : TObserverProxy_qarn3(model), m_inverted(inverted), m_lock(lock)
{
    // The member's initial 0 is the rest level of normal meters only; an inverted one has to start
    // at 63, 127.
    ResetLevel();
}

uint16_t CMeterObserverElement::RestLevel() const { return m_inverted ? kGainReductionRest : 0; }

void CMeterObserverElement::ResetLevel() { m_level = RestLevel(); }

void CMeterObserverElement::Input(uint8_t high, uint8_t low)
{
    // This is the proxy's own lock, already held when receiveData calls in, which is why it has to
    // be recursive.
    QMutexLocker lock(m_lock);
    uint16_t v = uint16_t((high << 8) | low);
    // Between two screen updates the extreme reading wins: 40, 90, 60 leaves 90 on a normal meter,
    // while 100, 70, 85 leaves 70 on an inverted one. The first reading after an update is taken
    // whatever its value, so a drop to 0 still reaches the screen. Peaks are gathered for normal
    // meters only.
    if (!m_inverted) {
        if (!m_hasValue || v > m_level) {
            m_level = v;
            m_changed = true;
        }
        if (m_peakHold && v > m_peak) {
            m_peak = v;
            m_changed = true;
        }
    } else if (!m_hasValue || v < m_level) {
        m_level = v;
        m_changed = true;
    }
    m_hasValue = true;
}

void CMeterObserverElement::updateMeter()
{
    {
        QMutexLocker lock(m_lock);
        if (!m_changed)
            return;
        // The snapshot is taken before the level goes back to rest, so each update covers just the
        // readings of its own interval. The peak is left alone and carries over.
        m_snapshot[0] = quint8(m_level >> 8);
        m_snapshot[1] = quint8(m_level);
        m_snapshot[2] = quint8(m_peak >> 8);
        m_snapshot[3] = quint8(m_peak);
        // A change without a reading, such as a reset, leaves this false, and ShownReading then
        // reports the rest levels.
        m_snapshotHeld = m_hasValue;
        ResetLevel();
        m_changed = false;
        m_hasValue = false;
    }
    // Emitted after this method's lock is released, so receivers are not run under a lock taken
    // here.
    emit trigger(m_snapshot, kMeterReadingBytes, 0);
}

void CMeterObserverElement::ShownReading(quint8 out[kMeterReadingBytes]) const
{
    QMutexLocker lock(m_lock);
    if (m_snapshotHeld) {
        std::copy(m_snapshot, m_snapshot + kMeterReadingBytes, out);
        return;
    }
    const uint16_t rest = RestLevel();
    out[0] = quint8(rest >> 8);
    out[1] = quint8(rest);
    out[2] = out[3] = 0;
}

void CMeterObserverElement::peakHoldChange(int on)
{
    QMutexLocker lock(m_lock);
    m_peakHold = on != 0;
    // Switching peak hold off drops the stored peak; switching it on starts from whatever Input
    // sees next.
    if (!m_peakHold)
        m_peak = 0;
    m_changed = true;
}

void CMeterObserverElement::positionChange(int point)
{
    QMutexLocker lock(m_lock);
    // The same point again keeps the gathered level and peak and only asks for a repaint. A new
    // point discards them, since they were measured elsewhere in the signal path.
    if (point != m_point) {
        m_point = point;
        ResetLevel();
        m_peak = 0;
        m_hasValue = false;
        m_snapshotHeld = false;
    }
    m_changed = true;
}

void CMeterObserverElement::resetMeter()
{
    QMutexLocker lock(m_lock);
    ResetLevel();
    m_peak = 0;
    m_hasValue = false;
    m_snapshotHeld = false;
    // Marked changed although no reading came, so that the next update sends the rest level to the
    // widget.
    m_changed = true;
}

// ---- proxy ---------------------------------------------------------------------------

TMeterObserverProxy::TMeterObserverProxy(ILinkModel* link, IMemAPI* model, bool enabled, QObject* parent)
    : TObserverProxy_qarn3(model, parent), m_link(link), m_enabled(enabled)
{
    // Without a model the notifiers stay null and NotifierValue answers 0 for each setting.
    if (model) {
        m_peakHold =
            CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupPeakHold"), 0,
                                          SLOT(handlePeakHoldChanged(int)), nullptr, nullptr);
        m_inpPoint =
            CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupInpPoint"), 0,
                                          SLOT(handleMeterPointChanged(int)), nullptr, nullptr);
        m_outPoint =
            CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupOutPoint"), 0,
                                          SLOT(handleMeterPointChanged(int)), nullptr, nullptr);
        // SIGNAL and SLOT are matched by text at run time, so renaming handleResetMeter or
        // altering its parameters breaks the connection without a compile error.
        if (QObject* self = model->MAPI_qself())
            connect(self, SIGNAL(onlineChanged(bool)), this, SLOT(handleResetMeter(bool)));
    }
}

TMeterObserverProxy::~TMeterObserverProxy()
{
    if (Active())
        SendStop();
    // Makes Active() false, so requests and readings are turned away from here on.
    m_suspend = 1;
    // The timer has no parent, so this object owns it and must delete it.
    delete m_timer;
    for (CMeterObserverElement*& e : m_slots) {
        delete e;
        e = nullptr;
    }
}

int TMeterObserverProxy::NotifierValue(CSimpleNotifier_qarn3* n) const { return n ? n->value() : 0; }

CMeterObserverElement* TMeterObserverProxy::ObserverFor(int element, int point, int channel)
{
    QMutexLocker lock(&m_lock);
    int slot = MeterSlot(element, point, channel);
    // Null means the element, point and channel have no slot; callers have to check for it.
    if (slot < 0)
        return nullptr;
    // A meter bound to an element that exists already is handed what the
    // element shows at once (MAPI_reqMeterData); the meters bound to it before
    // keep their reading.
    if (CMeterObserverElement* e = m_slots[slot])
        return e;
    auto* e = new CMeterObserverElement(m_model, MeterIsInverted(element, point), &m_lock);
    m_slots[slot] = e;
    connect(this, &TMeterObserverProxy::meterUpdate, e, &CMeterObserverElement::updateMeter);
    connect(this, &TMeterObserverProxy::meterReset, e, &CMeterObserverElement::resetMeter);
    connect(this, &TMeterObserverProxy::peakHoldChanged, e, &CMeterObserverElement::peakHoldChange);
    // The signals connected here report later changes only, so a new element is given the present
    // settings directly.
    e->peakHoldChange(NotifierValue(m_peakHold));
    if (element == ElemIdx::kMeterInput) {
        connect(this, &TMeterObserverProxy::inpPointChanged, e, &CMeterObserverElement::positionChange);
        e->positionChange(NotifierValue(m_inpPoint));
    } else if (element >= int(ElemIdx::kMeterMix) && element <= int(ElemIdx::kMeterStereo)) {
        connect(this, &TMeterObserverProxy::outPointChanged, e, &CMeterObserverElement::positionChange);
        e->positionChange(NotifierValue(m_outPoint));
    } else if (element == ElemIdx::kMeterCue && m_cuePoint) {
        connect(this, &TMeterObserverProxy::cuePointChanged, e, &CMeterObserverElement::positionChange);
        e->positionChange(NotifierValue(m_cuePoint));
    }
    ScheduleUpdate();
    return e;
}

int TMeterObserverProxy::CountRequest(bool on, int element, int point)
{
    QMutexLocker lock(&m_lock);
    uint32_t key = MeterRequestKey(element, point);
    // Only the count changes here; nothing is sent. Two users of a range bring the key to 2, and
    // it leaves the map when the second one goes. A release without a matching request is ignored
    // and returns 0.
    int n = m_requests.value(key, 0) + (on ? 1 : -1);
    if (n <= 0)
        m_requests.remove(key);
    else
        m_requests[key] = n;
    return n < 0 ? 0 : n;
}

bool TMeterObserverProxy::HasUsers() const
{
    QMutexLocker lock(&m_lock);
    return !m_requests.isEmpty();
}

long TMeterObserverProxy::RequestKey(uint32_t key)
{
    QMutexLocker lock(&m_lock);
    // The count is checked at sending time, so a held-back key whose last user has gone meanwhile
    // is dropped. The 0 returned here is also the result for a key that was held back.
    if (!Active() || !HasUsers() || m_requests.value(key, 0) <= 0 || !m_link)
        return 0;
    // A window of many meters opens on the GUI thread: a request that would
    // wait for the link's pacing pause goes after it instead of holding the
    // window (and everything else) for the pause.
    const long r = SendMeterRequest(m_link, key, false);
    if (r != ILinkModel::kSendWouldWait)
        return r;
    // Each key is queued once, however often it is asked for during the pause.
    if (!m_heldBack.contains(key))
        m_heldBack.append(key);
    ScheduleRetry();
    return 0;
}

void TMeterObserverProxy::ScheduleRetry()
{
    QMutexLocker lock(&m_lock);
    // One pending retry serves all held-back keys.
    if (m_retryPosted)
        return;
    m_retryPosted = true;
    SingleShotOnGui<kMeterRetryMs, &TMeterObserverProxy::sendHeldBack>(this);
}

void TMeterObserverProxy::sendHeldBack()
{
    QMutexLocker lock(&m_lock);
    // Cleared before the loop, because RequestKey may hold a key back again and then needs to post
    // a new retry.
    m_retryPosted = false;
    // The list is emptied first and a copy walked, since RequestKey appends to m_heldBack.
    const QList<uint32_t> keys = std::exchange(m_heldBack, {});
    for (uint32_t key : keys)
        RequestKey(key); // held back again while the pause lasts
}

void TMeterObserverProxy::postMeterRequest()
{
    QMutexLocker lock(&m_lock);
    // Offline nothing is requested and the repeat sleeps; going online arms it.
    if (!Active() || !HasUsers() || !m_link || !m_link->connected())
        return;
    const QList<uint32_t> keys = m_requests.keys();
    for (uint32_t key : keys)
        RequestKey(key);
    RearmTimer();
    ScheduleUpdate();
}

void TMeterObserverProxy::requestRange(int element, int point)
{
    QMutexLocker lock(&m_lock);
    if (!Active() || !m_link || !m_link->connected())
        return;
    // Sends nothing unless CountRequest has already counted this key.
    RequestKey(MeterRequestKey(element, point));
    RearmTimer();
    ScheduleUpdate();
}

void TMeterObserverProxy::RearmTimer()
{
    if (!HasUsers())
        return;
    // A QTimer must be created and started on a thread whose event loop serves it, so other
    // threads post this call to the GUI thread.
    if (!OnGuiThread()) {
        PostToGui(this, [](QObject* r) {
            if (auto* p = qobject_cast<TMeterObserverProxy*>(r))
                p->RearmTimer();
        });
        return;
    }
    if (!m_timer) {
        m_timer = new QTimer;
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &TMeterObserverProxy::postMeterRequest);
    }
    // A running timer is not restarted; otherwise frequent calls of requestRange would keep
    // pushing the repeat back.
    if (!m_timer->isActive())
        m_timer->start(kMeterRequestMs);
}

void TMeterObserverProxy::ScheduleUpdate()
{
    QMutexLocker lock(&m_lock);
    // Set even when no chain can start for lack of users, so the change is still due once a later
    // call starts one.
    m_updateDue = true;
    // m_updateRunning keeps a single chain alive. A lone reading starts it, is shown after about
    // 100 ms, and the next run finds nothing due and ends the chain.
    if (m_updateRunning || !HasUsers())
        return;
    m_updateRunning = true;
    // The screen updates go at their own pace from the GUI thread; the first
    // shows what came within one interval.
    SingleShotOnGui<kMeterUpdateMs, &TMeterObserverProxy::updateMeter>(this);
}

void TMeterObserverProxy::SendStop()
{
    if (!m_link)
        return;
    // Uses the waiting form of the send: a stop is not queued for a retry as requests are.
    SendMeterRequest(m_link, kMeterStopKey);
}

void TMeterObserverProxy::Suspend()
{
    QMutexLocker lock(&m_lock);
    // Suspensions nest, and only the first sends the stop. After two calls of Suspend, one Resume
    // leaves the count at 1 and the meters off; the second requests all counted ranges again.
    if (m_enabled && m_suspend == 0)
        SendStop();
    ++m_suspend;
}

void TMeterObserverProxy::Resume()
{
    QMutexLocker lock(&m_lock);
    if (m_suspend > 0)
        --m_suspend;
    if (m_suspend == 0 && m_enabled)
        postMeterRequest();
}

void TMeterObserverProxy::Enable(bool on)
{
    QMutexLocker lock(&m_lock);
    if (on == m_enabled)
        return;
    // While suspended, Active() is false before and after, so the switch is only recorded and the
    // last Resume acts on it.
    bool wasActive = Active();
    m_enabled = on;
    if (!wasActive && Active()) {
        postMeterRequest();
    } else if (wasActive && !Active()) {
        SendStop();
        emit meterReset();
        ScheduleUpdate();
    }
}

void TMeterObserverProxy::handleResetMeter(bool online)
{
    // Handled before the check for an unchanged state, because m_online starts out true: a first
    // report of being online must still arm the timer.
    if (online && Active())
        RearmTimer();
    else if (!online && m_timer)
        m_timer->stop();
    if (online == m_online)
        return;
    m_online = online;
    emit meterReset();
    ScheduleUpdate();
}

void TMeterObserverProxy::handlePeakHoldChanged(int)
{
    // The value is read from the notifier, not from the argument.
    emit peakHoldChanged(NotifierValue(m_peakHold));
    ScheduleUpdate();
}

void TMeterObserverProxy::handleMeterPointChanged(int)
{
    // The points are read when the delay ends, so changes made within it are included.
    QTimer::singleShot(200, this, &TMeterObserverProxy::changeMeterPoint);
}

void TMeterObserverProxy::changeMeterPoint()
{
    if (!m_inpPoint || !m_outPoint)
        return;
    emit inpPointChanged(NotifierValue(m_inpPoint));
    emit outPointChanged(NotifierValue(m_outPoint));
    if (m_cuePoint)
        emit cuePointChanged(NotifierValue(m_cuePoint));
    ScheduleUpdate();
}

void TMeterObserverProxy::updateMeter()
{
    {
        QMutexLocker lock(&m_lock);
        // Nothing came since the last update: the meters show it already, and
        // the updates sleep until the next reading or reset.
        if (!m_updateDue || !HasUsers()) {
            m_updateRunning = false;
            return;
        }
        // Cleared before the signal goes out, so a reading that arrives during the update sets it
        // again and is shown by the next run.
        m_updateDue = false;
    }
    emit meterUpdate();
    QTimer::singleShot(kMeterUpdateMs, this, &TMeterObserverProxy::updateMeter);
}

void TMeterObserverProxy::receiveData(const quint8* message, int length)
{
    if (!message || length <= 0)
        return;
    // After this the offsets are the same with or without the leading F0.
    if (message[0] == kSysExStart) {
        ++message;
        --length;
    }
    // 43 1n 3E 11 21 <type> <point> <first channel> <data> F7
    if (length < kReadingLevelsAt + 1 || message[0] != kSysExMaker || message[2] != kSysExGroup ||
        message[4] != kSubIdMeter)
        return;
    QMutexLocker lock(&m_lock);
    if (!Active())
        return;
    int type = message[kReadingTypeAt];
    if (type >= kMeterTypes)
        return;
    ScheduleUpdate();
    const TMeterRow& row = kMeterRows[type];
    int firstPoint = 0, endPoint = row.points;
    const int onePoint = message[kReadingPointAt];
    if (onePoint != kMeterAll) {
        if (onePoint >= row.points)
            return;
        firstPoint = onePoint;
        endPoint = firstPoint + 1;
    }
    // Levels are taken until the ranges are filled, the data ends or F7 comes, so a short message
    // updates just the meters it covers. MIDI data bytes stay below 0x80 and cannot be mistaken
    // for F7.
    const quint8* p = message + kReadingLevelsAt;
    const quint8* end = message + length;
    auto slotOf = [&](int point, int channel) {
        int slot = row.firstSlot + point * row.channels + channel;
        return slot < kMeterSlots ? m_slots[slot] : nullptr;
    };
    if (type == kSigmaType) {
        for (int point = firstPoint; point < endPoint; ++point) {
            if (p >= end || *p == kSysExEnd || end - p < 4)
                return;
            // Four 7-bit bytes, highest first, give 28 bits, of which the low 24 are channels 0 to
            // 23. The bytes 00 00 01 05 give 133, bits 0, 2 and 7, so those channels get 127 and
            // the others 0.
            uint32_t bits = (uint32_t(p[0] & 0x7F) << 21) | (uint32_t(p[1] & 0x7F) << 14) |
                            (uint32_t(p[2] & 0x7F) << 7) | uint32_t(p[3] & 0x7F);
            p += 4;
            for (int channel = 0; channel < 24; ++channel)
                if (CMeterObserverElement* e = slotOf(point, channel))
                    e->Input(0, (bits >> channel) & 1 ? 127 : 0);
        }
        return;
    }
    int first = message[kReadingFirstChannelAt] == kMeterAll ? 0 : message[kReadingFirstChannelAt];
    // The points of one channel lie together, so the channel loop must be the outer one. For type
    // 1 with all points from channel 0, the first six bytes go to slots 504, 520, 536, 552, 568
    // and 584, and the seventh to 505.
    for (int channel = first; channel < row.channels; ++channel) {
        for (int point = firstPoint; point < endPoint; ++point) {
            if (p >= end || *p == kSysExEnd)
                return;
            // The byte is consumed even when its slot has no observer; otherwise the following
            // levels would land on the wrong meters.
            uint8_t level = *p++;
            if (CMeterObserverElement* e = slotOf(point, channel))
                e->Input(0, level);
        }
    }
}
