/*
 * Keeps bound objects registered with their model and brings parameter changes to them on the GUI
 * thread. Each proxy enters a mutex-guarded live set on construction and leaves it on destruction,
 * so a queued delivery can tell that its target is gone. connectMemAPI registers the object under
 * a key built from its resolved fields, and disconnectMemAPI or the destructor takes it out again.
 * Copy and paste carry one TParamInfo on a QDataStream, whose address passes through process() as
 * a byte pointer.
 */
#include "platform/memapi/mem_proxy.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>
#include <QWidget>

#include "platform/memapi/std_imemapi.h"

namespace {
// Guards both sets below. It is not recursive, so code holding it must not call isLive or create
// or destroy a proxy.
QMutex g_proxyMutex;
QSet<const TMemProxyBasic_qarn3*>& liveProxies()
{
    static QSet<const TMemProxyBasic_qarn3*> set;
    return set;
}
// Posted re-deliveries not yet run, by proxy (coalescing).
QSet<const TMemProxyBasic_qarn3*>& postedProxies()
{
    static QSet<const TMemProxyBasic_qarn3*> set;
    return set;
}
} // namespace

// ---- TMemProxyBasic_qarn3 ----

TMemProxyBasic_qarn3::TMemProxyBasic_qarn3()
{
    QMutexLocker lock(&g_proxyMutex);
    liveProxies().insert(this);
}

TMemProxyBasic_qarn3::~TMemProxyBasic_qarn3()
{
    QMutexLocker lock(&g_proxyMutex);
    liveProxies().remove(this);
    // Without this, a later proxy allocated at the same address could have its first post taken
    // for a duplicate.
    postedProxies().remove(this);
}

void TMemProxyBasic_qarn3::process(const quint8*, int, quint32) { }

bool TMemProxyBasic_qarn3::autoUndoDisabled() const { return false; }

// Only compares the address, so a dangling pointer may be passed. The answer holds for the moment
// of the call, as the lock is released on return.
bool TMemProxyBasic_qarn3::isLive(const TMemProxyBasic_qarn3* proxy)
{
    QMutexLocker lock(&g_proxyMutex);
    return liveProxies().contains(proxy);
}

// ---- TMemProxy_qarn3 ----

TMemProxy_qarn3::TMemProxy_qarn3() = default;

TMemProxy_qarn3::~TMemProxy_qarn3()
{
    // The model may be gone already: its pointer is only compared, never followed, until it is known alive.
    if (m_registered && m_memAPI && StdIMemAPI_qarn3::isLiveInterface(m_memAPI))
        m_memAPI->MAPI_unregisterObserver(this, m_registeredKey);
    m_registered = false;
    m_address.clear();
}

TMemProxy_qarn3* TMemProxy_qarn3::realMemoryProxy(QMouseEvent*) { return this; }

void TMemProxy_qarn3::connectMemAPI()
{
    if (!memAPIReady())
        return;
    // Should registering call back into this object, setInformation writes nothing while the
    // counter is raised.
    TMemSilentHelper_qarn3 silent(m_silent);
    const quint32 key = observerKey();
    // Only one key is remembered, so the old one must go first: moving from channel 2 to 3
    // unregisters the channel 2 key, then registers that of channel 3.
    if (m_registered && m_registeredKey != key)
        m_memAPI->MAPI_unregisterObserver(this, m_registeredKey);
    m_memAPI->MAPI_registerObserver(this, key, nullptr);
    m_registered = true;
    m_registeredKey = key;
}

void TMemProxy_qarn3::disconnectMemAPI()
{
    if (m_ready && memAPIReady() && m_registered) {
        m_memAPI->MAPI_unregisterObserver(this, m_registeredKey);
        m_registered = false;
    }
    // Cleared last because memAPIReady() tests it. If the object was not ready, m_registered stays
    // set and the destructor can still unregister it.
    m_ready = 0;
}

void TMemProxy_qarn3::copyParameters(QDataStream& stream, unsigned)
{
    if (!memAPIReady())
        return;
    TParamInfoWriter_qarn3(this, currentValue(), stream, -1);
}

void TMemProxy_qarn3::pasteParameters(const QDataStream& stream, unsigned flags)
{
    // Passes the address of the stream object, not its contents; the receiver must cast it back,
    // as TParamInfoReader_qarn3 does.
    process(reinterpret_cast<const quint8*>(&stream), kProcessPaste, flags);
}

// The inherited process() ignores every type, so resets and pastes take effect only in a class
// that overrides it.
void TMemProxy_qarn3::reset2defaults(unsigned flags) { process(nullptr, kProcessResetDefault, flags); }

void TMemProxy_qarn3::reset2AltDefaults(unsigned flags) { process(nullptr, kProcessResetAltDefault, flags); }

void TMemProxy_qarn3::getInformation(double& value, double& minimum, double& maximum, bool& valid)
{
    valid = memAPIReady();
    if (!valid) {
        value = minimum = maximum = 0.0;
        return;
    }
    value = currentValue();
    minimum = m_memAPI->MAPI_getMinimum(m_element, m_parameter, m_channel, nullptr);
    maximum = m_memAPI->MAPI_getMaximum(m_element, m_parameter, m_channel, nullptr);
}

void TMemProxy_qarn3::setInformation(const double& value)
{
    if (!memAPIReady() || m_silent)
        return;
    // The conversion drops the fraction, so 63.9 is written as 63.
    m_memAPI->MAPI_setValue(m_element, m_parameter, m_channel, int(value), m_memAPI->MAPI_allClientsMask(nullptr), 1);
}

void TMemProxy_qarn3::applyConnection(int) { connectMemAPI(); }

bool TMemProxy_qarn3::disableAutoHide() const { return m_disableAutoHide; }

QString TMemProxy_qarn3::namedAddress() const { return m_namedAddress; }

void TMemProxy_qarn3::setNamedAddress(const QString& address)
{
    m_namedAddress = address;
    m_address.clear();
}

bool TMemProxy_qarn3::isUndoEnable() const { return m_undoEnable; }

void TMemProxy_qarn3::setUndoEnable(bool on) { m_undoEnable = on; }

int TMemProxy_qarn3::numDefaultKind() const { return m_numDefaultKind; }

void TMemProxy_qarn3::setNumDefaultKind(int kinds) { m_numDefaultKind = kinds; }

bool TMemProxy_qarn3::disabledUI() const { return m_disabledUI; }

void TMemProxy_qarn3::setDisabledUI(bool disabled) { m_disabledUI = disabled; }

void TMemProxy_qarn3::setWidgetShowState(QWidget* widget)
{
    if (!widget)
        return;
    if (memAPIReady())
        widget->show();
    else if (!disableAutoHide())
        widget->hide();
}

// A result of 0 can be a real value or mean not ready; memAPIReady() tells them apart.
int TMemProxy_qarn3::currentValue() const
{
    if (!memAPIReady())
        return 0;
    return m_memAPI->MAPI_getValue(m_element, m_parameter, m_channel, 0, nullptr);
}

// ---- TMemSilentHelper_qarn3 ----

TMemSilentHelper_qarn3::TMemSilentHelper_qarn3(quint8& counter, int type) : m_counter(counter), m_type(type)
{
    // A counter rather than a flag, so scopes can nest: two guards raise it to 2, and the inner
    // one's end leaves 1, still silent.
    ++m_counter;
}

TMemSilentHelper_qarn3::~TMemSilentHelper_qarn3()
{
    // Keeps the unsigned counter from wrapping to 255 if it was zeroed during the scope.
    if (m_counter)
        --m_counter;
}

// ---- MAPI_postObserverEvent ----

void MAPI_postObserverEvent(IMemAPI* model, TMemProxyBasic_qarn3* proxy)
{
    if (!proxy)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return; // no GUI thread to deliver to
    {
        // Checking and marking under one lock makes two threads posting at once queue a single
        // delivery.
        QMutexLocker lock(&g_proxyMutex);
        if (!liveProxies().contains(proxy))
            return;
        if (postedProxies().contains(proxy))
            return; // one delivery is pending already
        postedProxies().insert(proxy);
    }
    // Queued even when called on the GUI thread, so process() never runs inside the poster's own
    // call.
    QMetaObject::invokeMethod(
        app,
        [model, proxy]() {
            {
                QMutexLocker lock(&g_proxyMutex);
                // Unmarked before process() runs, so a change arriving meanwhile queues a new
                // delivery instead of being lost.
                postedProxies().remove(proxy);
                if (!liveProxies().contains(proxy))
                    return;
            }
            if (model && !StdIMemAPI_qarn3::isLiveInterface(model))
                return;
            // Runs with the mutex released, since process() may create or destroy proxies, which
            // lock it too.
            proxy->process(nullptr, kProcessValueChanged, 0);
        },
        Qt::QueuedConnection);
}

// ---- TParamInfoWriter_qarn3 / TParamInfoReader_qarn3 ----

namespace {
TParamInfo infoOf(const TMemProxy_qarn3* proxy, int value, int channel)
{
    TParamInfo info;
    info.element = proxy->m_element;
    // Any negative channel selects the proxy's own; 5 would be recorded as 5.
    info.channel = channel < 0 ? proxy->m_channel : qint16(channel);
    info.parameter = proxy->m_parameter;
    info.value = value;
    return info;
}
} // namespace

TParamInfoWriter_qarn3::TParamInfoWriter_qarn3(const TMemProxy_qarn3* proxy, int value, QDataStream& stream,
                                               int channel)
{
    if (proxy)
        write(infoOf(proxy, value, channel), &stream);
}

TParamInfoWriter_qarn3::TParamInfoWriter_qarn3(const TMemProxy_qarn3* proxy, int value, const quint8* streamData,
                                               int channel)
{
    if (!proxy || !streamData)
        return;
    write(infoOf(proxy, value, channel), const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(streamData)));
}

TParamInfoWriter_qarn3::TParamInfoWriter_qarn3(const TParamInfo& info, QDataStream& stream) { write(info, &stream); }

// Puts 2 + 2 + 2 + 4 = 10 bytes on the stream; order and widths must match read().
void TParamInfoWriter_qarn3::write(const TParamInfo& info, QDataStream* stream)
{
    if (!stream)
        return;
    *stream << qint16(info.element) << qint16(info.channel) << qint16(info.parameter) << qint32(info.value);
    // A stream keeps its first error, so one that had already failed also gives false.
    m_ok = stream->status() == QDataStream::Ok;
}

TParamInfoReader_qarn3::TParamInfoReader_qarn3(QDataStream& stream) { read(&stream); }

TParamInfoReader_qarn3::TParamInfoReader_qarn3(const quint8* streamData)
{
    if (streamData)
        read(const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(streamData)));
}

void TParamInfoReader_qarn3::read(QDataStream* stream)
{
    if (!stream || stream->atEnd())
        return;
    // Read into locals first, so a short stream leaves m_info at its initial state and ok() false.
    qint16 e = 0, c = 0, p = 0;
    qint32 v = 0;
    *stream >> e >> c >> p >> v;
    if (stream->status() != QDataStream::Ok)
        return;
    m_info.element = e;
    m_info.channel = c;
    m_info.parameter = p;
    m_info.value = v;
    m_ok = true;
}
