// Console link traffic: paced sends, single-parameter messages, the receive
// dispatcher, received parameter changes and the online state.

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>
#include <chrono>
#include <mutex>
#include <thread>

#include "console/model/mem_proc_params.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_link_messages.h"
#include "console/memapi/mem_qobject.h"
#include "console/model/mem_element_index.h"
#include "platform/sdk/host_interfaces.h"
#include "platform/memapi/mem_observer_proxy.h"
#include "platform/memapi/mem_response_handler.h"
#include "platform/memapi/midi_proxy.h"

namespace {
constexpr qint64 kPacingGapMs = 30;
constexpr int kPacingBurst = 48;
constexpr int kResponseTimeoutMs = 5000;

// A parameter change: the sub-id, element, parameter and channel (14 bits
// each), then a 32-bit value in five bytes per channel, F7. Channel 126
// carries every channel of the element, the cue inputs with four more.
constexpr int kChangeValuesAt = 7;
constexpr int kValueBytes = 5;
constexpr int kEveryChannel = 126;
constexpr int kCueInputsBeyondCount = 4;

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

using MemLinkMsg::dataBytes;

const PellorIMemAPI::TRequestRow PellorIMemAPI::kConnectRequestList[] = {
    {ElemIdx::kBackupModelName, kEveryRow, 0},
    {ElemIdx::kUK_Password_Admin, kEveryRow, 0},
    {ElemIdx::kBackupCurrentFs, kEveryRow, 0},
    {ElemIdx::kSetupTallow, ParamIdx::kTallowPortValidity, kEveryRow},
    {ElemIdx::kSetupTallowType, ParamIdx::kTallowType, kEveryRow},
    {ElemIdx::kBackupPhantomMaster, 0, kEveryRow}, // kPhantomMaster
    {ElemIdx::kUK_UserLevel, 0, 0},
    {-1, 0, 0},
};

// ---- sending ----

HRESULT PellorIMemAPI::MAPI_sendMIDI(const quint8* bytes, int length) { return sendPaced(bytes, length, true); }

HRESULT PellorIMemAPI::sendParamChangeNow(short element, short parameter, short channel, quint32 value)
{
    quint8 msg[MemLinkMsg::kParamChangeLength];
    MemLinkMsg::paramChange(msg, deviceNumber(), element, parameter, channel, value);
    return sendPaced(msg, MemLinkMsg::kParamChangeLength, false);
}

HRESULT PellorIMemAPI::sendPaced(const quint8* bytes, int length, bool mayWait)
{
    if (!bytes || length <= 0)
        return E_FAIL;
    if (!MAPI_ioProxy(0) || !isConnected())
        return E_FAIL;
    std::unique_lock<QMutex> lock(m_sendMutex, std::defer_lock);
    if (mayWait)
        lock.lock();
    else if (!lock.try_lock())
        return kSendWouldWait; // another send is under way (perhaps in its pause)
    // Pacing: a burst of closely spaced sends is broken by a pause. One clock
    // reading a send, another only after a pause.
    qint64 now = steadyNs();
    if (m_lastSendNs >= 0) {
        if (now - m_lastSendNs < kPacingGapMs * 1000000) {
            if (!mayWait && m_sendCounter.loadRelaxed() + 1 > kPacingBurst)
                return kSendWouldWait; // this send would pause
            if (m_sendCounter.fetchAndAddOrdered(1) + 1 > kPacingBurst) {
                m_sendCounter.storeRelaxed(0);
                m_pacingPauses.fetchAndAddRelaxed(1);
                // To the deadline, not longer: the pause is what the console
                // needs, and an absolute deadline keeps a late wake-up of an
                // idle processor from adding to it.
                std::this_thread::sleep_until(std::chrono::steady_clock::now() +
                                              std::chrono::milliseconds(kPacingGapMs));
                now = steadyNs();
            }
        }
    } else {
        m_sendCounter.storeRelaxed(0);
    }
    m_lastSendNs = now;
    // The port is looked up again for the write: it may have been detached
    // during the pause.
    return writeToPort(0, length, bytes) ? S_OK : E_FAIL;
}

HRESULT PellorIMemAPI::MAPI_sendParamChange(short element, short parameter, short channel, quint32 value)
{
    quint8 msg[MemLinkMsg::kParamChangeLength];
    MemLinkMsg::paramChange(msg, deviceNumber(), element, parameter, channel, value);
    return MAPI_sendMIDI(msg, MemLinkMsg::kParamChangeLength);
}

HRESULT PellorIMemAPI::sendParamRequest(short element, short parameter, short channel)
{
    quint8 msg[MemLinkMsg::kParamRequestLength];
    MemLinkMsg::paramRequest(msg, deviceNumber(), element, parameter, channel);
    return MAPI_sendMIDI(msg, MemLinkMsg::kParamRequestLength);
}

HRESULT PellorIMemAPI::sendRequestSubId32()
{
    quint8 msg[7];
    const size_t n = TSysExFrame(msg, sizeof msg, kDeviceRequest, deviceNumber()).Byte(kSubIdCompatibility).End();
    return MAPI_sendMIDI(msg, int(n));
}

HRESULT PellorIMemAPI::sendRequestVersion(int unit)
{
    quint8 msg[8];
    const size_t n = TSysExFrame(msg, sizeof msg, kDeviceRequest, deviceNumber())
                         .Byte(kSubIdVersion)
                         .Byte(quint8(unit & 0x7F))
                         .End();
    return MAPI_sendMIDI(msg, int(n));
}

HRESULT PellorIMemAPI::sendRequestList(const TRequestRow* rows)
{
    if (!rows)
        return S_OK;
    for (const TRequestRow* row = rows; row->element >= 0; ++row) {
        const int params = row->parameter == kEveryRow ? MAPI_paramCount(row->element, nullptr) : 1;
        const int channels = row->channel == kEveryRow ? MAPI_channelCount(row->element, nullptr) : 1;
        for (int pi = 0; pi < params; ++pi) {
            const short p = row->parameter == kEveryRow ? short(pi) : row->parameter;
            for (int ci = 0; ci < channels; ++ci) {
                const short c = row->channel == kEveryRow ? short(ci) : row->channel;
                const HRESULT hr = sendParamRequest(row->element, p, c);
                if (hr != S_OK)
                    return hr;
            }
        }
    }
    return S_OK;
}

HRESULT PellorIMemAPI::MAPI_reqTimeCodeCounter(bool on, TMemProxyBasic_qarn3* proxy)
{
    MAPI_unregisterObserver(proxy, MAPI_TIMECODE_OBSERVER_KEY);
    if (on && proxy)
        MAPI_registerObserver(proxy, MAPI_TIMECODE_OBSERVER_KEY, nullptr);
    quint8 msg[8];
    const size_t n =
        TSysExFrame(msg, sizeof msg, kDeviceRequest, deviceNumber()).Byte(kSubIdTimeCode).Byte(on ? 0x00 : 0x7F).End();
    return MAPI_sendMIDI(msg, int(n));
}

HRESULT PellorIMemAPI::MAPI_setResponseHandler(TResponseHandler_qarn3* handler)
{
    // Atomic: the dispatcher offers each message to the handler it finds then
    // (see offerToResponseHandler), so installing needs no model mutex.
    setResponseHandlerPtr(handler);
    return S_OK;
}

// ---- online state ----

HRESULT PellorIMemAPI::MAPI_setOnline(quint32 state)
{
    const quint32 old = MAPI_online();
    storeOnline(state);
    if ((old & 3u) == 3u || (state & 3u) != 3u)
        return S_OK;
    // The start sequence after every change to connected.
    QMutexLocker lock(&modelMutex());
    if (!m_model || !linkVersionCheckBegin())
        return E_FAIL;
    const HRESULT sent = sendRequestSubId32();
    linkVersionTimerStart();
    if (sent == S_OK) {
        for (int unit = 0; unit < 2; ++unit) {
            if (sendRequestVersion(unit) != S_OK)
                break;
        }
        sendRequestList(kConnectRequestList);
    }
    return S_OK;
}

void PellorIMemAPI::consoleAlive()
{
    PellorIMemAPIQObject* doc = m_document;
    if (!doc || !doc->inService())
        return;
    m_lastAliveMs.store(steadyMs(), std::memory_order_release);
    if (!onGuiThread() && QCoreApplication::instance()) {
        // The console's message every second changes nothing while it is
        // online and its timer runs: the GUI thread is not woken for it; the
        // timer, when it runs out, finds this message's time and waits on.
        if (m_aliveAnnounced.load(std::memory_order_acquire) && (MAPI_online() & 2u) &&
            m_aliveAnnouncedState.load(std::memory_order_relaxed) == ((MAPI_online() & 3u) == 3u))
            return;
        QPointer<PellorIMemAPIQObject> guard(doc);
        QMetaObject::invokeMethod(
            doc,
            [guard]() {
                if (guard && guard->inService())
                    guard->owner()->consoleAlive();
            },
            Qt::QueuedConnection);
        return;
    }
    doc->restartResponseTimer(kResponseTimeoutMs);
    const quint32 state = MAPI_online() | 2u;
    MAPI_setOnline(state);
    m_aliveAnnouncedState.store((state & 3u) == 3u, std::memory_order_relaxed);
    m_aliveAnnounced.store(true, std::memory_order_release);
    emit doc->onlineChanged((state & 3u) == 3u);
}

void PellorIMemAPI::responseTimerRanOut()
{
    PellorIMemAPIQObject* doc = m_document;
    const qint64 since = steadyMs() - m_lastAliveMs.load(std::memory_order_acquire);
    if (doc && m_aliveAnnounced.load(std::memory_order_acquire) && since >= 0 && since < kResponseTimeoutMs) {
        doc->restartResponseTimer(int(kResponseTimeoutMs - since));
        return;
    }
    consoleNotResponding();
}

void PellorIMemAPI::consoleNotResponding()
{
    PellorIMemAPIQObject* doc = m_document;
    bool wentOffline = false;
    {
        QMutexLocker lock(&modelMutex());
        if (linkSynchronisationRunning()) {
            if (doc)
                doc->restartResponseTimer(kResponseTimeoutMs);
            return;
        }
        m_aliveAnnounced.store(false, std::memory_order_release);
        MAPI_setOnline(MAPI_online() & ~2u);
        wentOffline = true;
    }
    if (wentOffline && doc)
        emit doc->onlineChanged(false);
}

HRESULT PellorIMemAPI::MAPI_MPNotify(const tagMPMSG& message)
{
    if (message.id == PortReconnectedId)
        consoleMetAgain();
    return S_OK;
}

void PellorIMemAPI::consoleMetAgain()
{
    bool wasAlive = false;
    {
        QMutexLocker lock(&modelMutex());
        // Whatever the console before it said is not this one's word.
        m_aliveAnnounced.store(false, std::memory_order_release);
        wasAlive = (MAPI_online() & 2u) != 0;
        if (wasAlive)
            MAPI_setOnline(MAPI_online() & ~2u);
    }
    PellorIMemAPIQObject* doc = m_document;
    if (!wasAlive || !doc)
        return;
    // Told on the GUI thread, before the new console's alive message that
    // is posted after it.
    QPointer<PellorIMemAPIQObject> guard(doc);
    QMetaObject::invokeMethod(
        doc,
        [guard] {
            if (guard)
                emit guard->onlineChanged(false);
        },
        Qt::QueuedConnection);
}

// ---- receiving ----

HRESULT PellorIMemAPI::MAPI_receiveSysEx(const quint8* bytes, int length, bool withoutF0, bool ignore)
{
    if (ignore || !bytes || length <= 0)
        return S_OK;
    const quint8* m = withoutF0 ? bytes : bytes + 1;
    const int n = withoutF0 ? length : length - 1; // bytes from m on
    if (!withoutF0 && bytes[0] != kSysExStart)
        return S_OK;
    if (n < 4)
        return S_OK;
    const quint8 device = deviceNumber();
    // m: maker, device, group, model, then the body from its sub-id on.
    constexpr int kBodyAt = 4;
    const bool ours = n > kBodyAt && m[0] == kSysExMaker && m[1] == quint8(kDeviceCommand | device) &&
                      m[2] == kSysExGroup && m[3] == kSysExModel;
    QMutexLocker lock(&modelMutex());
    if (ours && n >= kBodyAt + 2 && m[kBodyAt] == kSubIdAlive && m[kBodyAt + 1] == kSysExEnd) {
        lock.unlock();
        consoleAlive();
        return S_OK;
    }
    if (!(MAPI_online() & 1u))
        return S_OK;
    if (ours) {
        const quint8* s = m + kBodyAt;
        const int sn = n - kBodyAt;
        switch (s[0]) {
        case kSubIdCommand:
            offerToResponseHandler([&](TResponseHandler_qarn3* h) { h->match(s, sn); });
            linkIncomingCommand(s, sn);
            break;
        case kSubIdParameter:
            dispatchParamChange(s, sn);
            break;
        case kSubIdMeter:
            if (auto* meter = dynamic_cast<TObserverProxy_qarn3*>(MAPI_findObserver(MAPI_METER_OBSERVER_KEY, nullptr)))
                meter->receiveData(m, n);
            break;
        case kSubIdTimeCode:
            // Four counter bytes (hours, minutes, seconds, frames) follow the sub-id.
            if (sn >= 5 && dataBytes(s + 1, 4)) {
                if (TMemProxyBasic_qarn3* tc = MAPI_findObserver(MAPI_TIMECODE_OBSERVER_KEY, nullptr))
                    tc->process(s + 1, kProcessValueChanged, 0);
            }
            break;
        case kSubIdVersion:
            // The unit, ten characters of version text, F7.
            offerToResponseHandler([&](TResponseHandler_qarn3* h) { h->match(s, sn); });
            if (sn >= 12 && s[11] == kSysExEnd)
                linkVersionReply(s[1], reinterpret_cast<const char*>(s + 2));
            break;
        case kSubIdCompatibility:
            // A 21-bit answer in three data bytes, F7.
            if (sn >= 5 && s[4] == kSysExEnd && dataBytes(s + 1, 3))
                linkCompatibilityAnswer((quint32(s[1]) << 14) | (quint32(s[2]) << 7) | quint32(s[3]));
            break;
        default:
            break;
        }
        return S_OK;
    }
    // A bulk dump: 43 0n 3E, then the byte count.
    if (n > kBodyAt && m[0] == kSysExMaker && m[1] == quint8(kDeviceBulk | device) && m[2] == kSysExGroup) {
        offerToResponseHandler([&](TResponseHandler_qarn3* h) { h->match(m + kBodyAt, n - kBodyAt); });
    }
    return S_OK;
}

void PellorIMemAPI::dispatchParamChange(const quint8* s, int sn)
{
    // s: 01, element (2), parameter (2), channel (2), values (5 each), F7.
    // Every length is checked before it is read: a short or damaged message is
    // ignored as a whole.
    if (sn < kChangeValuesAt + 1 || !dataBytes(s + 1, kChangeValuesAt - 1))
        return;
    const int element = MemLinkMsg::get14(s + 1);
    const int parameter = MemLinkMsg::get14(s + 3);
    const int channel = MemLinkMsg::get14(s + 5);
    if (element >= MAPI_elementCount(nullptr) || element < 1)
        return;
    int first = channel, count = 1;
    const int channels = MAPI_channelCount(short(element), nullptr);
    const bool everyChannel = channel == kEveryChannel && channels <= kEveryChannel;
    if (everyChannel) {
        first = 0;
        count = channels + (element == ElemIdx::kSetupCueInput ? kCueInputsBeyondCount : 0);
    }
    const int needed = kChangeValuesAt + kValueBytes * count + 1;
    if (sn < needed || s[needed - 1] != kSysExEnd || !dataBytes(s + kChangeValuesAt, kValueBytes * count))
        return;
    if (!everyChannel && element == ElemIdx::kBackupKeySelect && parameter == ParamIdx::kKeySelectPreview)
        return;
    if (isSelectedChannelParam(short(element), short(parameter)) && !MAPI_selChLink(nullptr))
        return;
    // Stored as raw writes, alerted, never sent back.
    for (int k = 0; k < count; ++k) {
        const quint32 value = MemLinkMsg::getValue(s + kChangeValuesAt + kValueBytes * k);
        MAPI_setValueLocal(short(element), short(parameter), short(~(first + k)), int(value), MAPI_FROM_CONSOLE);
    }
    offerToResponseHandler(
        [&](TResponseHandler_qarn3* h) { h->match(short(element), short(parameter), short(channel)); });
}
