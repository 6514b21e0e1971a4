/*
 * Binds Qt objects to console parameters, turning model changes into signals and edits into model
 * writes. A model change arrives in process(), which moves to the GUI thread where needed, reads
 * the current value or name and emits it if it differs from the last one. Edits take the opposite
 * path through setValue or setLongName. The range proxy adds clamping and a passive mode that
 * keeps its value locally, and the name observer treats a run of consecutive parameters as one
 * text.
 */
#include "platform/memapi/mem_notifier.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QThread>
#include <QVariant>

#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_repaint_limit.h"
#include "platform/memapi/std_imemapi.h"

namespace {
// Without an application every thread counts as the GUI thread.
bool onGuiThread() { return QCoreApplication::instance() == nullptr || StdIMemAPI_qarn3::onGuiThread(); }

// The "channel" property of the object or of its nearest ancestor that has one.
int channelFromAncestors(QObject* object)
{
    // A property that is not a number or is negative does not end the search: with -1 on the
    // object and 5 on its parent the result is 5. With no usable value up to the root it is 0.
    for (QObject* o = object; o; o = o->parent()) {
        QVariant v = o->property("channel");
        if (v.isValid()) {
            bool ok = false;
            int c = v.toInt(&ok);
            if (ok && c >= 0)
                return c;
        }
    }
    return 0;
}
} // namespace

// ---- CSimpleNotifier_qarn3 ----

CSimpleNotifier_qarn3::CSimpleNotifier_qarn3(QObject* parent, const char* name) : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_undoEnable = false;
    m_numDefaultKind = 0;
}

CSimpleNotifier_qarn3::~CSimpleNotifier_qarn3() = default;

// A notifier passed in is reused with its own thread and parent; otherwise a new one is made that
// the receiver owns. The signal is connected before the binding, so the first report already
// reaches the receiver. Returns null only for a null receiver.
CSimpleNotifier_qarn3* CSimpleNotifier_qarn3::Create(IMemAPI& model, QObject* receiver, const QString& namedAddress,
                                                     int index, const char* member, CSimpleNotifier_qarn3* notifier,
                                                     void* data)
{
    if (!receiver)
        return nullptr;
    CSimpleNotifier_qarn3* n = notifier;
    if (!n) {
        // The notifier lives on the receiver's thread, whichever thread creates it.
        const bool sameThread = receiver->thread() == QThread::currentThread();
        // A QObject cannot have a parent living on another thread, so in that case it is created
        // without one, moved, and parented afterwards.
        n = new CSimpleNotifier_qarn3(sameThread ? receiver : nullptr, nullptr);
        if (!sameThread) {
            n->moveToThread(receiver->thread());
            n->setParent(receiver);
        }
    }
    n->setData(data);
    n->setNamedAddress(namedAddress);
    if (member && *member) {
        // member may be a slot (SLOT()) or a signal (SIGNAL()) of the receiver.
        QObject::connect(n, SIGNAL(valueChanged(int)), receiver, member);
    }
    // A negative index means that the channel comes from the "channel" property of the receiver or
    // its ancestors.
    const int channel = index < 0 ? channelFromAncestors(receiver) : index;
    model.MAPI_connectProxy(n, channel);
    // The current value is reported once right away.
    if (onGuiThread()) {
        n->report(n->value(), true);
    } else {
        // The call runs later from the event loop, and the notifier may be deleted before then;
        // the QPointer turns the call into a no-op in that case.
        QPointer<CSimpleNotifier_qarn3> guard(n);
        QMetaObject::invokeMethod(
            n,
            [guard]() {
                if (guard)
                    guard->report(guard->value(), true);
            },
            Qt::QueuedConnection);
    }
    return n;
}

int CSimpleNotifier_qarn3::value() const { return currentValue(); }

void CSimpleNotifier_qarn3::connectMemAPI() { TMemProxy_qarn3::connectMemAPI(); }

void CSimpleNotifier_qarn3::disconnectMemAPI() { TMemProxy_qarn3::disconnectMemAPI(); }

void CSimpleNotifier_qarn3::process(const quint8* data, int type, quint32 flags)
{
    if (!memAPIReady())
        return;
    if (!onGuiThread()) {
        // Signals are not emitted from a foreign thread; the change is posted as an observer event
        // instead.
        MAPI_postObserverEvent(m_memAPI, this);
        return;
    }
    switch (type) {
    case kProcessValueChanged:
        // A refresh is reported even when the value is the same, while an ordinary change is
        // dropped if it repeats the last report.
        report(value(), flags == kProcessRefresh);
        break;
    case kProcessResetDefault:
    case kProcessResetAltDefault: {
        const bool alternative = type == kProcessResetAltDefault;
        int useDefault = 0;
        int v = m_memAPI->MAPI_getDefault(m_element, m_parameter, m_channel, alternative ? 1 : 0, &useDefault);
        // A non-zero error from the alternative default, such as when the parameter has none,
        // falls back to the plain default (kind 0).
        if (alternative && useDefault != 0)
            v = m_memAPI->MAPI_getDefault(m_element, m_parameter, m_channel, 0, nullptr);
        setValue(v);
        break;
    }
    case kProcessPaste:
        if (data) {
            TParamInfoReader_qarn3 reader(data);
            // Both parameters are compared before pasting, so a value copied from an incompatible
            // one leaves this one unchanged.
            if (reader.ok() && m_memAPI->MAPI_pasteCompatible(m_element, m_parameter, reader.parameter(), nullptr))
                setValue(reader.value());
        }
        break;
    case kProcessCopy:
        if (data)
            TParamInfoWriter_qarn3(this, value(), data, -1);
        break;
    default:
        break;
    }
}

void CSimpleNotifier_qarn3::setValue(int v)
{
    // While m_silent is set the write is dropped, not kept for later.
    if (!memAPIReady() || m_silent)
        return;
    m_memAPI->MAPI_setValue(m_element, m_parameter, m_channel, v, m_memAPI->MAPI_allClientsMask(nullptr), 1);
}

void CSimpleNotifier_qarn3::triggerValueChanged() { report(value(), true); }

void CSimpleNotifier_qarn3::report(int v, bool force)
{
    // m_reported lets the first value through even if it happens to equal the initial
    // m_lastReported.
    if (!force && m_reported && v == m_lastReported)
        return;
    // Stored before the emit, so a slot that leads back here with the same value stops at the test
    // above instead of looping.
    m_reported = true;
    m_lastReported = v;
    emit valueChanged(v);
}

// ---- CValueRangeProxy_qarn3 ----

CValueRangeProxy_qarn3::CValueRangeProxy_qarn3(QObject* parent, const char* name) : CSimpleNotifier_qarn3(parent, name)
{
}

void CValueRangeProxy_qarn3::setRange(int minimum, int maximum)
{
    if (minimum > maximum)
        std::swap(minimum, maximum);
    m_min = minimum;
    m_max = maximum;
    m_rangeSet = true;
    // The local value is pulled into the new range without a signal: 12 becomes 10 when the range
    // is set to 0..10.
    m_value = clampValue(m_value);
}

void CValueRangeProxy_qarn3::disableActiveMode() { m_active = false; }

int CValueRangeProxy_qarn3::clampValue(int v) const
{
    if (!m_rangeSet)
        return v;
    return v < m_min ? m_min : (v > m_max ? m_max : v);
}

int CValueRangeProxy_qarn3::value() const
{
    // The model's value is returned as it stands, without clamping; the range applies to values
    // set through this proxy.
    if (m_active && memAPIReady())
        return currentValue();
    return m_value;
}

void CValueRangeProxy_qarn3::process(const quint8* data, int type, quint32 flags)
{
    if (!m_active)
        return; // a passive proxy does not follow the model
    CSimpleNotifier_qarn3::process(data, type, flags);
}

void CValueRangeProxy_qarn3::setValue(int v)
{
    v = clampValue(v);
    // With no model to answer, the value is kept here and reported directly, and only if it
    // changed.
    if (!m_active || !memAPIReady()) {
        m_value = v;
        report(v, false);
        return;
    }
    // Kept as well as sent, so that value() has the last set value to return if the proxy later
    // turns passive or loses its model.
    m_value = v;
    CSimpleNotifier_qarn3::setValue(v);
}

// Stops at the end of a set range: at 10 in 0..10 the sum 11 is clamped back to 10. Without a
// range nothing limits it here.
void CValueRangeProxy_qarn3::incValue() { setValue(value() + 1); }

void CValueRangeProxy_qarn3::decValue() { setValue(value() - 1); }

// ---- TNameObserver_qarn3 ----

TNameObserver_qarn3::TNameObserver_qarn3(QObject* parent, const QString& namedAddress, int parameters, int maxLength)
    : QObject(parent), m_parameters(parameters < 1 ? 1 : parameters), m_maxLength(maxLength < 1 ? 16 : maxLength)
{
    m_undoEnable = false;
    m_numDefaultKind = 0;
    TMemProxy_qarn3::setNamedAddress(namedAddress);
}

TNameObserver_qarn3::~TNameObserver_qarn3()
{
    // The pointer may outlive the model, so it is checked before the extra keys are unregistered
    // through it.
    if (m_memAPI && StdIMemAPI_qarn3::isLiveInterface(m_memAPI)) {
        for (quint32 key : m_extraKeys)
            m_memAPI->MAPI_unregisterObserver(this, key);
    }
    m_extraKeys.clear();
}

TNameObserver_qarn3* TNameObserver_qarn3::CreateAndConnect(QObject* editor, const QString& namedAddress, bool longName,
                                                           int parameters, bool deferBinding, IMemAPI* model)
{
    if (!editor)
        return nullptr;
    const int params = longName ? (parameters < 1 ? 1 : parameters) : 1;
    // Each parameter holds four characters, so four parameters allow a name of 16, and a short
    // name is limited to 4.
    auto* observer = new TNameObserver_qarn3(editor, namedAddress, params, params * 4);
    observer->m_editor = editor;
    // One signal at most is connected, so an editor having both does not write twice. An editor
    // with neither still shows the name but does not send edits by itself.
    const QMetaObject* meta = editor->metaObject();
    if (meta->indexOfSignal("editingFinished()") >= 0)
        QObject::connect(editor, SIGNAL(editingFinished()), observer, SLOT(editorEdited()));
    else if (meta->indexOfSignal("returnPressed()") >= 0)
        QObject::connect(editor, SIGNAL(returnPressed()), observer, SLOT(editorEdited()));
    if (model && !deferBinding && !namedAddress.isEmpty()) {
        model->MAPI_connectProxy(observer, channelFromAncestors(editor));
    }
    return observer;
}

void TNameObserver_qarn3::setNamedAddress(const QString& address) { TMemProxy_qarn3::setNamedAddress(address); }

QString TNameObserver_qarn3::readName() const
{
    if (!memAPIReady())
        return QString();
    IMemAPIxtnd* x = m_memAPI->MAPI_xtnd(nullptr);
    if (!x)
        return QString();
    // The last parameter is inclusive: four parameters from 20 on are read as 20 to 23.
    QString name =
        x->MAPI_getStringParams(m_element, m_parameter, short(m_parameter + m_parameters - 1), m_channel, nullptr);
    return name.left(m_maxLength).trimmed();
}

void TNameObserver_qarn3::reloadValues()
{
    if (!onGuiThread()) {
        MAPI_postObserverEvent(m_memAPI, this);
        return;
    }
    const QString name = readName();
    // The first read counts as a change even when the name is empty, so listeners get a starting
    // value.
    const bool changed = !m_haveText || name != m_text;
    m_text = name;
    m_haveText = true;
    // Compared with the editor's own text, not with the previous name: rejected or shortened input
    // is replaced even if the stored name stayed the same, and a matching text is not set again.
    if (m_editor && m_editor->property("text").toString() != name)
        m_editor->setProperty("text", name);
    if (changed)
        emit nameChange(name);
}

void TNameObserver_qarn3::process(const quint8*, int type, quint32)
{
    if (!memAPIReady() || type != kProcessValueChanged)
        return;
    // A delivery that changes the name changes several of its parameters
    // (a scene recall all of them): the name is read once, at its end.
    if (!NS_RepaintLimit::onceAfterDelivery(this, &TNameObserver_qarn3::reloadValuesOf))
        reloadValues();
}

void TNameObserver_qarn3::reloadValuesOf(QObject* observer)
{
    // Runs at the end of a delivery, by which time the observer may have lost its binding, hence
    // the second readiness test.
    auto* o = static_cast<TNameObserver_qarn3*>(observer);
    if (o->memAPIReady())
        o->reloadValues();
}

void TNameObserver_qarn3::connectMemAPI()
{
    if (!memAPIReady())
        return;
    TMemProxy_qarn3::connectMemAPI();
    // Keys of an earlier binding go first; a key can hold many observers, so connecting again
    // would otherwise leave stale or double registrations.
    for (quint32 key : m_extraKeys)
        m_memAPI->MAPI_unregisterObserver(this, key);
    m_extraKeys.clear();
    // Starts at 1 to add the parameters after the first: with four from 20 on, the extra keys are
    // for 21, 22 and 23. A change in any part of the name then reaches process().
    for (int i = 1; i < m_parameters; ++i) {
        const quint32 key = MAPI_ObserverKey(m_element, m_parameter + i, m_channel);
        m_memAPI->MAPI_registerObserver(this, key, nullptr);
        m_extraKeys.append(key);
    }
    reloadValues();
}

void TNameObserver_qarn3::disconnectMemAPI()
{
    if (m_memAPI) {
        for (quint32 key : m_extraKeys)
            m_memAPI->MAPI_unregisterObserver(this, key);
    }
    m_extraKeys.clear();
    TMemProxy_qarn3::disconnectMemAPI();
}

void TNameObserver_qarn3::setLongName(const QString& name)
{
    if (!memAPIReady())
        return;
    IMemAPIxtnd* x = m_memAPI->MAPI_xtnd(nullptr);
    if (!x)
        return;
    x->MAPI_setStringParams(m_element, m_parameter, short(m_parameter + m_parameters - 1), m_channel,
                            name.left(m_maxLength), m_memAPI->MAPI_allClientsMask(nullptr), 1);
    // Read back so that the editor shows the name as the model holds it, cut and trimmed.
    reloadValues();
}

void TNameObserver_qarn3::editorEdited()
{
    if (!m_editor)
        return;
    const QString text = m_editor->property("text").toString();
    // editingFinished() also comes when a line edit merely loses focus, so a text equal to the
    // known name, apart from outer spaces, is not written again.
    if (m_haveText && text.trimmed() == m_text)
        return;
    setLongName(text);
}
