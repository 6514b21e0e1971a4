#include "platform/memapi/std_imemapi.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QMutexLocker>
#include <QThread>

#include <QVarLengthArray>
#include <algorithm>

#include "platform/memapi/mem_clock.h"
#include "platform/memapi/mem_observer_proxy.h"
#include "platform/memapi/mem_proxy.h"
#include "platform/memapi/mem_repaint_limit.h"
#include "platform/memapi/mem_response_handler.h"
#include "platform/memapi/mem_task.h"
#include "platform/memapi/midi_proxy.h"

namespace {
// Models alive in the process; posted events check it before they touch one.
QMutex g_liveMutex;
// Models ended so far: a delivery asks whether its model lives only once
// this moved.
std::atomic<quint64> g_modelsGone {0};
QSet<const StdIMemAPI_qarn3*>& liveModels()
{
    static QSet<const StdIMemAPI_qarn3*> set;
    return set;
}
QSet<const IMemAPI*>& liveInterfaces()
{
    static QSet<const IMemAPI*> set;
    return set;
}
// The longest message passed on: 65536 bytes before its F7.
constexpr int kMaxAssembledMessage = 65536 + 1;

// Room for the port's proxy and stream assembler.
void growPorts(QVector<TMIDIProxyInOut_qarn3*>& ports, std::vector<TSysExAssembler_qarn3>& assemblers, int port)
{
    if (ports.size() <= port)
        ports.resize(port + 1);
    if (int(assemblers.size()) <= port)
        assemblers.resize(size_t(port) + 1, TSysExAssembler_qarn3(kMaxAssembledMessage));
}

constexpr qint64 kNsPerMs = 1000000;

} // namespace

// The posted delivery of a model's queued alerts: a plain event to a plain
// object of the GUI thread, which costs less on the way than a queued call
// to the application object.
class TAlertDeliveryEvent : public QEvent {
public:
    explicit TAlertDeliveryEvent(StdIMemAPI_qarn3* model) : QEvent(type()), m_model(model) { }
    static QEvent::Type type()
    {
        static const QEvent::Type t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    StdIMemAPI_qarn3* model() const { return m_model; }

private:
    StdIMemAPI_qarn3* m_model;
};

class TAlertDeliveryReceiver : public QObject {
public:
    // Made on first use and never deleted (posted events may still be on
    // their way at exit); it lives on the application's thread.
    static QObject* instance()
    {
        static QObject* receiver = [] {
            auto* r = new TAlertDeliveryReceiver;
            if (QCoreApplication* app = QCoreApplication::instance())
                r->moveToThread(app->thread());
            return r;
        }();
        return receiver;
    }
    bool event(QEvent* e) override
    {
        if (e->type() != TAlertDeliveryEvent::type())
            return QObject::event(e);
        StdIMemAPI_qarn3::deliverPosted(static_cast<TAlertDeliveryEvent*>(e)->model());
        return true;
    }
};

bool StdIMemAPI_qarn3::TEditorKey::operator<(const TEditorKey& o) const
{
    if (element != o.element)
        return element < o.element;
    if (parameter != o.parameter)
        return parameter < o.parameter;
    if (channel != o.channel)
        return channel < o.channel;
    return value < o.value;
}

StdIMemAPI_qarn3::StdIMemAPI_qarn3()
{
    QMutexLocker lock(&g_liveMutex);
    liveModels().insert(this);
    liveInterfaces().insert(static_cast<const IMemAPI*>(this));
}

StdIMemAPI_qarn3::~StdIMemAPI_qarn3()
{
    {
        QMutexLocker lock(&g_liveMutex);
        liveModels().remove(this);
        liveInterfaces().remove(static_cast<const IMemAPI*>(this));
        g_modelsGone.fetch_add(1);
    }
    stopTask(-1);
}

bool StdIMemAPI_qarn3::onGuiThread()
{
    // Asked on every edit and delivery: once the GUI thread has been seen, the
    // answer is a comparison of thread ids (no thread-local lookup).
    static std::atomic<QCoreApplication*> s_seenApp {nullptr};
    static std::atomic<Qt::HANDLE> s_guiThreadId {nullptr};
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return false;
    const Qt::HANDLE id = QThread::currentThreadId();
    if (s_seenApp.load(std::memory_order_acquire) == app)
        return id == s_guiThreadId.load(std::memory_order_relaxed);
    if (QThread::currentThread() != app->thread())
        return false;
    s_guiThreadId.store(id, std::memory_order_relaxed);
    s_seenApp.store(app, std::memory_order_release);
    return true;
}

quint64 StdIMemAPI_qarn3::goneModelCount() { return g_modelsGone.load(); }

bool StdIMemAPI_qarn3::isLiveModel(const StdIMemAPI_qarn3* model)
{
    QMutexLocker lock(&g_liveMutex);
    return liveModels().contains(model);
}

bool StdIMemAPI_qarn3::isLiveInterface(const IMemAPI* model)
{
    QMutexLocker lock(&g_liveMutex);
    return liveInterfaces().contains(model);
}

void StdIMemAPI_qarn3::initialize()
{
    m_closing.storeRelaxed(0);
    m_suspendCount.storeRelaxed(0);
    m_online.storeRelaxed(0);
}

void StdIMemAPI_qarn3::terminate()
{
    m_closing.storeRelaxed(1);
    stopTask(10000);
    QMutexLocker lock(&m_observerMutex);
    m_observers.clear();
}

void StdIMemAPI_qarn3::stopTask(int timeoutMs)
{
    MemAPITask_qarn3* task = m_task;
    if (!task)
        return;
    task->stop();
    if (timeoutMs < 0) {
        task->wait();
    } else if (!task->wait(QDeadlineTimer(timeoutMs))) {
        task->terminate();
        task->wait();
    }
    m_task = nullptr;
    delete task;
}

// ---- small base slots ----

HRESULT StdIMemAPI_qarn3::MAPI_associateEditor(short element, short parameter, short channel, int value,
                                               const QUuid& classId, int instance)
{
    QMutexLocker lock(&m_modelMutex);
    m_associatedEditors.insert(TEditorKey {element, parameter, channel, value}, qMakePair(classId, instance));
    return S_OK;
}

HRESULT StdIMemAPI_qarn3::MAPI_getAssociatedEditor(short element, short parameter, short channel, int value,
                                                   QUuid& classId, int& instance)
{
    QMutexLocker lock(&m_modelMutex);
    auto it = m_associatedEditors.constFind(TEditorKey {element, parameter, channel, value});
    if (it == m_associatedEditors.constEnd())
        return E_FAIL;
    classId = it->first;
    instance = it->second;
    return S_OK;
}

QBuffer* StdIMemAPI_qarn3::MAPI_createUndoObject() { return new QBuffer; }

HRESULT StdIMemAPI_qarn3::MAPI_recallFeatureSet(int*, unsigned short**, int*, bool*, int*) { return E_NOTIMPL; }

bool StdIMemAPI_qarn3::MAPI_ignoreIntermediateChanges() { return m_ignoreIntermediate; }

void StdIMemAPI_qarn3::MAPI_setIgnoreIntermediateChanges(bool ignore) { m_ignoreIntermediate = ignore; }

HRESULT StdIMemAPI_qarn3::MAPI_closingDown(bool closing)
{
    if (closing) {
        m_closing.storeRelaxed(1);
        return S_OK;
    }
    return m_closing.loadRelaxed() ? S_OK : E_FAIL;
}

QObject* StdIMemAPI_qarn3::MAPI_qself() { return m_documentObject; }

quint32 StdIMemAPI_qarn3::MAPI_online() { return m_online.loadAcquire(); }

void StdIMemAPI_qarn3::storeOnline(quint32 state)
{
    const quint32 old = m_online.fetchAndStoreOrdered(state);
    if ((old & 3u) != 3u && (state & 3u) == 3u && m_task)
        m_task->alert();
}

// ---- observers ----

HRESULT StdIMemAPI_qarn3::MAPI_registerObserver(TMemProxyBasic_qarn3* proxy, quint32 key,
                                                TObserverProxy_qarn3* observer)
{
    if (!proxy && !observer)
        return E_FAIL;
    QMutexLocker lock(&m_observerMutex);
    TObserverList& list = m_observers[key];
    for (const TObserverEntry& e : list) {
        if (e.proxy == proxy && e.observer == observer)
            return S_OK; // already there
    }
    list.append(TObserverEntry {proxy, observer});
    return S_OK;
}

HRESULT StdIMemAPI_qarn3::MAPI_unregisterObserver(TMemProxyBasic_qarn3* proxy, quint32 key)
{
    QMutexLocker lock(&m_observerMutex);
    auto it = m_observers.find(key);
    if (it == m_observers.end())
        return E_FAIL;
    // A null proxy removes the registrations made without a proxy (observer proxies).
    TObserverList& list = it.value();
    const qsizetype before = list.size();
    list.removeIf([proxy](const TObserverEntry& e) { return e.proxy == proxy; });
    const bool found = list.size() != before;
    if (list.isEmpty())
        m_observers.erase(it);
    return found ? S_OK : E_FAIL;
}

TMemProxyBasic_qarn3* StdIMemAPI_qarn3::MAPI_findObserver(quint32 key, int* err)
{
    QMutexLocker lock(&m_observerMutex);
    auto it = m_observers.constFind(key);
    if (it == m_observers.constEnd() || it->isEmpty()) {
        if (err)
            *err = E_FAIL;
        return nullptr;
    }
    if (err)
        *err = S_OK;
    const TObserverEntry& newest = it->last();
    if (newest.observer)
        return newest.observer;
    return newest.proxy;
}

int StdIMemAPI_qarn3::observerCount(quint32 key)
{
    QMutexLocker lock(&m_observerMutex);
    auto it = m_observers.constFind(key);
    return it == m_observers.constEnd() ? 0 : int(it->size());
}

void StdIMemAPI_qarn3::alertObserversNow(quint32 key, quint32 flags)
{
    QVarLengthArray<TMemProxyBasic_qarn3*, 8> targets;
    {
        QMutexLocker lock(&m_observerMutex);
        auto it = m_observers.constFind(key);
        if (it == m_observers.constEnd())
            return;
        for (qsizetype i = it->size() - 1; i >= 0; --i) {
            const TObserverEntry& e = it->at(i);
            TMemProxyBasic_qarn3* target = e.observer ? static_cast<TMemProxyBasic_qarn3*>(e.observer) : e.proxy;
            if (target && !targets.contains(target))
                targets.append(target);
        }
        if (targets.isEmpty())
            return;
    }
    const quint64 modelsGone = goneModelCount();
    const bool limitRepaints = NS_RepaintLimit::delivering();
    for (qsizetype i = 0; i < targets.size(); ++i) {
        // An observer may release the model's last reference while it is
        // alerted (a change of the console's model reopens the editors,
        // which may end the session): nothing more is alerted from it then.
        // (Asked only once some model went meanwhile.)
        if (i > 0 && goneModelCount() != modelsGone && !isLiveModel(this))
            return;
        // An observer may unregister (or delete) another while it is alerted.
        if (!TMemProxyBasic_qarn3::isLive(targets[i]))
            continue;
        // Its window repaints at most once per 50 ms for the deliveries.
        if (limitRepaints)
            NS_RepaintLimit::touch(dynamic_cast<QObject*>(targets[i]));
        targets[i]->process(nullptr, kProcessValueChanged, flags);
    }
}

// ---- locks and notifications ----

void StdIMemAPI_qarn3::MAPI_lock(bool lock)
{
    if (lock)
        m_modelMutex.lock();
    else
        m_modelMutex.unlock();
}

bool StdIMemAPI_qarn3::MAPI_tryLock() { return m_modelMutex.tryLock(); }

void StdIMemAPI_qarn3::MAPI_suspendNotifications(bool suspend)
{
    if (suspend) {
        m_suspendCount.fetchAndAddOrdered(1);
        return;
    }
    int before = m_suspendCount.fetchAndAddOrdered(-1);
    if (before <= 0) {
        m_suspendCount.storeRelaxed(0); // unbalanced resume
        return;
    }
    if (before == 1) {
        if (m_task)
            m_task->alert();
        else
            deliverAlerts();
    }
}

bool StdIMemAPI_qarn3::MAPI_suspended() { return m_suspendCount.loadRelaxed() > 0; }

bool StdIMemAPI_qarn3::MAPI_blocked() { return MAPI_suspended() || closingDown(); }

// ---- ports, preferences, services, workspace ----

HRESULT StdIMemAPI_qarn3::MAPI_associate(TMIDIProxyInOut_qarn3* proxy, IPrefsQuery* prefs, int port,
                                         IClientServices* services)
{
    if (port < 0 || port > 255)
        return E_FAIL;
    QMutexLocker lock(&m_modelMutex);
    QMutexLocker writeLock(&m_portWriteMutex);
    QMutexLocker portLock(&m_portMutex);
    growPorts(m_ports, m_portAssemblers, port);
    m_ports[port] = proxy;
    m_portAssemblers[size_t(port)].reset();
    m_prefs = prefs;
    m_services = services;
    // A new port may carry the values raised meanwhile.
    if (proxy && m_task)
        m_task->alert();
    return S_OK;
}

HRESULT StdIMemAPI_qarn3::MAPI_setWorkspace(QMdiArea* workspace)
{
    m_workspace = workspace;
    return S_OK;
}

QMdiArea* StdIMemAPI_qarn3::MAPI_workspace(int* err)
{
    if (err)
        *err = S_OK;
    return m_workspace.data();
}

TMIDIProxyInOut_qarn3* StdIMemAPI_qarn3::MAPI_ioProxy(int port)
{
    QMutexLocker lock(&m_portMutex);
    if (port < 0 || port >= m_ports.size())
        return nullptr;
    return m_ports[port];
}

bool StdIMemAPI_qarn3::writeToPort(int port, int length, const quint8* bytes)
{
    QMutexLocker writeLock(&m_portWriteMutex);
    TMIDIProxyInOut_qarn3* proxy = MAPI_ioProxy(port);
    return proxy && proxy->write(length, bytes);
}

int StdIMemAPI_qarn3::MAPI_proxiesNeeded() { return 1; }

IClientServices* StdIMemAPI_qarn3::MAPI_cs() { return m_services.load(); }

IPrefsQuery* StdIMemAPI_qarn3::MAPI_prefs() { return m_prefs.load(); }

quint8 StdIMemAPI_qarn3::blinkState() const
{
    const int period = m_blinkPeriodMs.loadRelaxed();
    quint8 phase = m_blink.loadRelaxed();
    if (period > 0)
        phase ^= quint8((TClock::now() / (period * kNsPerMs)) & 1);
    return phase;
}

int StdIMemAPI_qarn3::msToBlinkTurn() const
{
    const int period = m_blinkPeriodMs.loadRelaxed();
    if (period <= 0)
        return -1;
    // The phase turns when the clock reaches the next multiple of the period;
    // a timer of this length, rounded up (never early), ends at or after it.
    const qint64 periodNs = period * kNsPerMs;
    const qint64 leftNs = periodNs - TClock::now() % periodNs;
    return int((leftNs + kNsPerMs - 1) / kNsPerMs);
}

HRESULT StdIMemAPI_qarn3::MAPI_blinkingTimer(bool* phase, int* err)
{
    if (err)
        *err = S_OK;
    if (!phase)
        return E_FAIL;
    *phase = blinkState() != 0;
    return S_OK;
}

HRESULT StdIMemAPI_qarn3::MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, bool connect)
{
    if (!m_documentObject || !signal || !receiver || !slot)
        return E_FAIL;
    bool ok = connect ? bool(QObject::connect(m_documentObject, signal, receiver, slot))
                      : QObject::disconnect(m_documentObject, signal, receiver, slot);
    return ok ? S_OK : E_FAIL;
}

HRESULT StdIMemAPI_qarn3::MAPI_slotSignal(const char* signal, QObject* sender, const char* slot, bool connect)
{
    if (!m_documentObject || !signal || !sender || !slot)
        return E_FAIL;
    bool ok = connect ? bool(QObject::connect(sender, signal, m_documentObject, slot))
                      : QObject::disconnect(sender, signal, m_documentObject, slot);
    return ok ? S_OK : E_FAIL;
}

HRESULT StdIMemAPI_qarn3::MAPI_MPNotify(const tagMPMSG&) { return S_OK; }

HRESULT StdIMemAPI_qarn3::MAPI_getIndParamEditState(short, short, short, bool& independent, bool& edited)
{
    independent = false;
    edited = false;
    return S_OK;
}

HRESULT StdIMemAPI_qarn3::MAPI_saveIStream(IStream*) { return E_NOTIMPL; }

HRESULT StdIMemAPI_qarn3::MAPI_loadIStream(IStream*) { return E_NOTIMPL; }

HRESULT StdIMemAPI_qarn3::MAPI_setPortsFromPreferences() { return E_NOTIMPL; }

HRESULT StdIMemAPI_qarn3::MAPI_readMIDIFromPort(int port, const quint8* bytes, int length, bool withoutF0, bool ignore)
{
    if (!bytes || length <= 0)
        return S_OK;
    if (withoutF0) {
        MemAPITask_qarn3::HoldAlerts hold;
        MAPI_receiveSysEx(bytes, length, true, ignore);
        if (hold.alerted())
            passAfterDelivery();
        return S_OK;
    }
    // The alerts of the delivery's writes are held back: its pass runs here at
    // the end, for all of them at once, without waking the task (the task is
    // alerted when that cannot be done now).
    MemAPITask_qarn3::HoldAlerts hold;
    // Assemble whole messages; complete messages are handed on one by one,
    // after the port's lock. They are copied end to end into one buffer that
    // lives on the stack while deliveries are small (a parameter change, an
    // alive message), so that a delivery allocates nothing.
    QVarLengthArray<quint8, 512> complete;
    QVarLengthArray<int, 16> ends;
    {
        QMutexLocker lock(&m_portMutex);
        if (port < 0)
            port = 0;
        growPorts(m_ports, m_portAssemblers, port);
        m_portAssemblers[size_t(port)].feed(
            reinterpret_cast<const char*>(bytes), length, [&](const QByteArray& message) {
                complete.append(reinterpret_cast<const quint8*>(message.constData()), message.size());
                ends.append(int(complete.size()));
            });
    }
    int start = 0;
    for (int end : ends) {
        MAPI_receiveSysEx(complete.constData() + start, end - start, false, ignore);
        start = end;
    }
    if (hold.alerted())
        passAfterDelivery();
    return S_OK;
}

StdIMemAPI_qarn3::ReceiveScope::ReceiveScope(IMemAPI* model) : m_model(dynamic_cast<StdIMemAPI_qarn3*>(model))
{
    if (m_model)
        m_hold.emplace();
}

StdIMemAPI_qarn3::ReceiveScope::~ReceiveScope()
{
    if (m_model && m_hold->alerted())
        m_model->passAfterDelivery();
}

void StdIMemAPI_qarn3::passAfterDelivery()
{
    MemAPITask_qarn3* task = m_task;
    if (!task || task->paused() || !servicePendingChangesNow()) {
        if (task)
            task->alert();
        else
            deliverAlerts();
    }
}

void StdIMemAPI_qarn3::releaseResponseHandler(TResponseHandler_qarn3* handler)
{
    TResponseHandler_qarn3* expected = handler;
    m_responseHandler.compare_exchange_strong(expected, nullptr);
    // An offer that found the handler before it was removed ends first (it
    // is short: the match and its completion).
    while (m_handlerInUse.load() == handler)
        QThread::yieldCurrentThread();
}

// ---- the pending-change pass ----

void StdIMemAPI_qarn3::collectChanges(short element, unsigned mask, QVector<TChange>& out)
{
    for (unsigned bit : {MAPI_ALERT_CLIENT, MAPI_CONSOLE_CLIENT}) {
        if (!(mask & bit) || MAPI_hasPendingChange(element, bit) != S_OK)
            continue;
        const int params = MAPI_paramCount(element, nullptr);
        const int channels = MAPI_channelCount(element, nullptr);
        for (int p = 0; p < params; ++p) {
            for (int c = 0; c < channels; ++c) {
                if (MAPI_testChange(element, short(p), short(c), bit, true) == S_OK) {
                    int value = 0;
                    if (bit == MAPI_CONSOLE_CLIENT)
                        MAPI_readValue(&value, element, short(p), short(c));
                    out.append(TChange {element, qint16(p), qint16(c), value, quint16(bit)});
                }
            }
        }
    }
}

void StdIMemAPI_qarn3::collectAllChanges(unsigned mask, QVector<TChange>& out)
{
    const int count = MAPI_elementCount(nullptr);
    for (int e = 1; e < count; ++e)
        collectChanges(short(e), mask, out);
}

int StdIMemAPI_qarn3::servicePendingChanges()
{
    if (closingDown())
        return 0;
    QMutexLocker pass(&m_passMutex);
    return runPass(false);
}

bool StdIMemAPI_qarn3::servicePendingChangesNow()
{
    if (closingDown() || !m_passMutex.tryLock())
        return false;
    m_handOver = false;
    runPass(true);
    const bool handOver = m_handOver;
    m_passMutex.unlock();
    return !handOver;
}

HRESULT StdIMemAPI_qarn3::sendParamChangeNow(short, short, short, quint32) { return kSendWouldWait; }

int StdIMemAPI_qarn3::runPass(bool now)
{
    // The pass's lists keep their capacity from pass to pass.
    QVector<TChange>& changes = m_passChanges;
    QVector<TChange>& toSend = m_passSends;
    changes.clear();
    toSend.clear();
    if (!lockModelForPass(now))
        return 0;
    {
        const bool connected = isConnected() && MAPI_ioProxy(0) != nullptr;
        collectAllChanges(MAPI_ALERT_CLIENT | (connected ? MAPI_CONSOLE_CLIENT : 0u), changes);
    }
    m_modelMutex.unlock();
    {
        // Only addresses that someone observes are queued: an alert of an
        // address without observers would do nothing at delivery (an observer
        // bound later reads the value as it binds).
        QMutexLocker observers(&m_observerMutex);
        QMutexLocker lock(&m_alertMutex);
        for (const TChange& c : changes) {
            if (c.mask != MAPI_ALERT_CLIENT) {
                toSend.append(c);
                continue;
            }
            const quint32 key = MAPI_ObserverKey(c.element, c.parameter, c.channel);
            if (m_observers.contains(key))
                queueAlertKey(key);
        }
    }
    int sent = 0;
    bool failed = false;
    for (int i = 0; i < toSend.size(); ++i) {
        const TChange& c = toSend[i];
        const HRESULT r = now ? sendParamChangeNow(c.element, c.parameter, c.channel, quint32(c.value))
                              : MAPI_sendParamChange(c.element, c.parameter, c.channel, quint32(c.value));
        if (r == S_OK) {
            ++sent;
        } else if (r == kSendWouldWait) {
            // The rest is the task's: its flags are raised again.
            m_handOver = true;
            if (!lockModelForPass(now))
                break;
            for (int j = i; j < toSend.size(); ++j)
                restoreChange(toSend[j], MAPI_CONSOLE_CLIENT);
            m_modelMutex.unlock();
            break;
        } else {
            // Not sent (the link went down meanwhile): the flag is raised again so
            // that the value leaves with a later pass while connected.
            failed = true;
            m_handOver = m_handOver || now;
            if (!lockModelForPass(now))
                break;
            restoreChange(c, MAPI_CONSOLE_CLIENT);
            m_modelMutex.unlock();
        }
    }
    m_sendsToRetry.storeRelaxed(failed && isConnected() ? 1 : 0);
    if (!now) {
        deliverAlerts();
    } else if (!MAPI_suspended() && !closingDown()) {
        // The writer's own observers hear of it as from the task: later, from
        // the event loop, never inside the write.
        bool queued = false;
        {
            QMutexLocker lock(&m_alertMutex);
            queued = !m_alertKeys.isEmpty();
        }
        if (queued && QCoreApplication::instance())
            postDelivery();
        else if (queued)
            deliverAlerts();
    }
    return sent;
}

void StdIMemAPI_qarn3::restoreChange(const TChange&, unsigned) { }

bool StdIMemAPI_qarn3::lockModelForPass(bool now)
{
    // A pass now runs on the writer's thread, never the task's.
    auto* task = now ? nullptr : qobject_cast<MemAPITask_qarn3*>(QThread::currentThread());
    while (!m_modelMutex.tryLock(5)) {
        if (closingDown() || (task && task->stopping()))
            return false;
    }
    return true;
}

void StdIMemAPI_qarn3::queueAlert(short element, short parameter, short channel)
{
    if (element < 0 || parameter < 0)
        return;
    const quint32 key = MAPI_ObserverKey(element, parameter, channel < 0 ? 0 : channel);
    QMutexLocker lock(&m_alertMutex);
    queueAlertKey(key);
}

void StdIMemAPI_qarn3::queueAlertKey(quint32 key)
{
    // Each key is queued once until it is delivered, however often its
    // address changes meanwhile (a burst, or the GUI thread busy). A short
    // queue is searched as it stands; the set of its keys is built only when
    // the queue grows long (a burst), so that a single change allocates nothing.
    if (m_alertKeys.size() < kAlertKeysSearched) {
        if (m_alertKeys.contains(key))
            return;
        m_alertKeys.append(key);
        if (m_alertKeys.size() == kAlertKeysSearched)
            m_alertKeySet = QSet<quint32>(m_alertKeys.cbegin(), m_alertKeys.cend());
        return;
    }
    if (m_alertKeySet.contains(key))
        return;
    m_alertKeySet.insert(key);
    m_alertKeys.append(key);
}

void StdIMemAPI_qarn3::deliverAlerts()
{
    if (MAPI_suspended() || closingDown())
        return;
    {
        QMutexLocker lock(&m_alertMutex);
        if (m_alertKeys.isEmpty())
            return;
    }
    if (QCoreApplication::instance() == nullptr || onGuiThread()) {
        // The keys are copied out (on the stack while they are few) and the
        // queue keeps its room, so that a delivery allocates nothing. The
        // model is not touched once the observers ran: one of them may end it.
        QVarLengthArray<quint32, 64> keys;
        NS_RepaintLimit::DeliveryScope limitRepaints;
        {
            QMutexLocker lock(&m_alertMutex);
            keys.append(m_alertKeys.constData(), m_alertKeys.size());
            m_alertKeys.clear();
            m_alertKeySet.clear();
            m_deliveryPosted = false;
        }
        const quint64 modelsGone = goneModelCount();
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // The last observer may have released the model (see alertObserversNow).
            if (i > 0 && goneModelCount() != modelsGone && !isLiveModel(this))
                return;
            alertObserversNow(keys[i], 0);
        }
        // Changes that arrived meanwhile are delivered next.
        QMutexLocker lock(&m_alertMutex);
        if (!m_alertKeys.isEmpty())
            NS_RepaintLimit::anotherDeliveryQueued();
        return;
    }
    postDelivery();
}

void StdIMemAPI_qarn3::postDelivery()
{
    {
        QMutexLocker lock(&m_alertMutex);
        if (m_deliveryPosted)
            return;
        m_deliveryPosted = true;
    }
    StdIMemAPI_qarn3* self = this;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [self]() { deliverPosted(self); }, Qt::QueuedConnection);
}

void StdIMemAPI_qarn3::deliverPosted(StdIMemAPI_qarn3* model)
{
    if (!isLiveModel(model))
        return;
    {
        QMutexLocker lock(&model->m_alertMutex);
        model->m_deliveryPosted = false;
    }
    model->deliverAlerts();
}
