/*
 * Binds controls to the head amp behind a channel's patched source. Connecting a phantom switch or
 * gain knob resolves its base address, creates the notifiers, looks up the remote address and then
 * calls process() to show the value. A notifier's slot leads to rebind(), which drops the old
 * remote address before looking up the new one. CHADial_qarn3 works apart from this binding: its
 * notifiers make it read a connected flag and show or hide itself.
 */
#include "widgets/controls/wdg_head_amp.h"

#include <QEvent>

#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/named_address.h"
#include "platform/memapi/std_imemapi.h"
#include "utilities/utl_helpers.h"

namespace {
constexpr int kRemoteUnits = 16;
const QString kPatchAddress = QStringLiteral("FEkPatchInInput/kPatchIn");
const QString kHostAddress = QStringLiteral("00kTallowHost/kTallowHostID");
const QString kHAConnectedAddress = QStringLiteral("FEkBackupInputHA/kHAConnected");
// This form goes to MAPI_resolveNameTable(), while the notifiers take the address form above.
const char* const kHAConnectedName = "kBackupInputHA/kHAConnected";
} // namespace

// ---- CHeadAmpBinding ----

void CHeadAmpBinding::resolveBase(IMemAPI* model, const QString& xtraInfo)
{
    // Runs until it succeeds once: a failed lookup leaves -1, so the next call tries again.
    // Element 0 counts as not found.
    if (baseElement != -1 || !model)
        return;
    // Must outlive the table, which holds a bare pointer into these bytes. The entry with the null
    // name ends the table.
    const QByteArray name = xtraInfo.toLatin1();
    TMemNameTableRec_qarn3 table[] = {{name.constData(), -1, -1}, {nullptr, -1, -1}};
    if (model->MAPI_resolveNameTable(table) == S_OK && table[0].element > 0) {
        baseElement = table[0].element;
        baseIndex = table[0].parameter;
    }
}

void CHeadAmpBinding::createNotifiers(IMemAPI* model, QObject* receiver, int channel)
{
    // patchNotifier doubles as the mark that the whole set exists, so rebinding does not create a
    // second one.
    if (patchNotifier)
        return;
    // SLOT() makes a string of the signature, so renaming the slot in a receiver class would not
    // be caught by the compiler.
    const char* slot = SLOT(handle_patchInChange(int));
    for (int unit = 0; unit < kRemoteUnits; ++unit)
        CSimpleNotifier_qarn3::Create(*model, receiver, namedAddress(unit, QStringLiteral("kSetupTallow/kTallowPort")),
                                      unit, slot, nullptr, nullptr);
    CSimpleNotifier_qarn3::Create(*model, receiver, kHostAddress, 0, slot, nullptr, nullptr);
    patchNotifier = CSimpleNotifier_qarn3::Create(*model, receiver, kPatchAddress, channel, slot, nullptr, nullptr);
}

void CHeadAmpBinding::bindRemote(IMemAPI* model, TMemProxyBasic_qarn3* proxy, short channel)
{
    // Set before the lookup, so that a call which fills in nothing leaves the control unavailable
    // and no observer registered.
    unavailable = true;
    remote = {};
    model->MAPI_getTallowFromInpatch(baseElement, baseIndex, channel, &unavailable, &remote, nullptr);
    if (!unavailable)
        model->MAPI_registerObserver(proxy, MAPI_ObserverKey(remote.element, remote.parameter, remote.channel),
                                     nullptr);
}

void CHeadAmpBinding::unbindRemote(IMemAPI* model, TMemProxyBasic_qarn3* proxy)
{
    // Uses the address stored by bindRemote(), so it has to run before the next bindRemote()
    // overwrites it. The live check covers a model that has gone before the control.
    if (!unavailable && model && StdIMemAPI_qarn3::isLiveInterface(model))
        model->MAPI_unregisterObserver(proxy, MAPI_ObserverKey(remote.element, remote.parameter, remote.channel));
    // Makes a second call harmless, as when release() follows disconnectMemAPI().
    unavailable = true;
}

void CHeadAmpBinding::bind(IMemAPI* model, const QString& xtraInfo, QObject* receiver, TMemProxyBasic_qarn3* proxy,
                           short channel)
{
    // The order matters: bindRemote() passes on the base element and index that resolveBase()
    // fills in.
    resolveBase(model, xtraInfo);
    createNotifiers(model, receiver, channel);
    bindRemote(model, proxy, channel);
}

void CHeadAmpBinding::release(IMemAPI* model, TMemProxyBasic_qarn3* proxy)
{
    unbindRemote(model, proxy);
    delete patchNotifier.data();
}

// ---- C48V_qarn3 ----

C48V_qarn3::C48V_qarn3(QWidget* parent, const char*) : THeadAmpControl(parent) { }

void C48V_qarn3::process(const quint8* payload, int type, quint32)
{
    if (!memAPIReady())
        return;
    if (!onGuiThreadOrRepost())
        return;
    // A clip value of 0 could not be told from off, so 1 stands in for it.
    const int onv = boolClipValue() != 0 ? boolClipValue() : 1;
    const IMemAPI::TSingleBaseAddress& r = m_binding.remote;
    const bool available = m_binding.available();
    int value = available ? m_memAPI->MAPI_getValue(r.element, r.parameter, r.channel, 0, nullptr) : 0;
    setEnabled(available);
    switch (type) {
    case kProcessValueChanged:
        break;
    case kProcessCopy:
        // For a copy the payload is the QDataStream to write to, and the button's own state stays
        // untouched. For a paste it is the data to read.
        if (payload) {
            TParamInfo info;
            info.element = r.element;
            info.channel = r.channel;
            info.parameter = r.parameter;
            info.value = value;
            TParamInfoWriter_qarn3(info, *const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(payload)));
        }
        return;
    case kProcessResetDefault:
        // The default comes from the control's own address; the current value above comes from the
        // remote one.
        value = m_memAPI->MAPI_getDefault(m_element, m_parameter, m_channel, 0, nullptr);
        break;
    case kProcessPaste:
        if (payload) {
            TParamInfoReader_qarn3 reader(payload);
            if (reader.ok() && m_memAPI->MAPI_pasteCompatible(m_element, m_parameter, reader.parameter(), nullptr))
                value = reader.value();
        }
        break;
    default:
        return;
    }
    // With onv 1, any nonzero value gives 1 == 1 and the button is on; inverted logic turns the
    // same value into off.
    const bool on = (onv == int(value != 0)) != invertedLogic();
    applyForType(type, [&] {
        if (on != isChecked())
            setChecked(on);
        updateErasePixmap(nullptr);
    });
}

void C48V_qarn3::handleStateChanged(int state)
{
    if (!NS_Utilities::mainThreadRunning() || !m_memAPI)
        return;
    // Writes only when not silenced, so that a value just taken from the model is not sent back to
    // it.
    if (m_silent == 0 && m_binding.available()) {
        const int onv = boolClipValue() != 0 ? boolClipValue() : 1;
        const bool on = state != 0;
        // With onv 1, switching on writes 1, or 0 under inverted logic; switching off writes the
        // opposite.
        const int value = invertedLogic() ? (on ? 0 : onv) : (on ? onv : 0);
        const IMemAPI::TSingleBaseAddress& r = m_binding.remote;
        m_memAPI->MAPI_setValue(r.element, r.parameter, r.channel, value, m_memAPI->MAPI_allClientsMask(nullptr), 1);
    }
    updateErasePixmap(nullptr);
}

// ---- C48VDial_qarn3 ----

C48VDial_qarn3::C48VDial_qarn3(QWidget* parent, const char*) : THeadAmpControl(parent) { }

void C48VDial_qarn3::setNamedAddress(const QString& address)
{
    setEnabled(true);
    CDial_qarn3::setNamedAddress(address);
}

void C48VDial_qarn3::process(const quint8* payload, int type, quint32)
{
    if (!memAPIReady())
        return;
    if (!onGuiThreadOrRepost())
        return;
    const IMemAPI::TSingleBaseAddress& r = m_binding.remote;
    const bool available = m_binding.available();
    {
        // Silenced because a new range can move the value, which must not reach the model as a
        // user's change. With no head amp the range shrinks to 0..0 and the knob is disabled.
        TMemSilentHelper_qarn3 silent(m_silent);
        const int minimum = available ? m_memAPI->MAPI_getMinimum(r.element, r.parameter, r.channel, nullptr) : 0;
        const int maximum = available ? m_memAPI->MAPI_getMaximum(r.element, r.parameter, r.channel, nullptr) : 0;
        setRange(minimum, maximum);
    }
    setEnabled(available);
    int value = available ? m_memAPI->MAPI_getValue(r.element, r.parameter, r.channel, 0, nullptr) : 0;
    if (type == kProcessResetDefault) {
        value = m_memAPI->MAPI_getDefault(m_element, m_parameter, m_channel, 0, nullptr);
    } else if (type == kProcessPaste && payload) {
        TParamInfoReader_qarn3 reader(payload);
        if (reader.ok() && m_memAPI->MAPI_pasteCompatible(m_element, m_parameter, reader.parameter(), nullptr))
            value = reader.value();
    } else if (type == kProcessCopy) {
        if (payload) {
            TParamInfo info;
            info.element = r.element;
            info.channel = r.channel;
            info.parameter = r.parameter;
            info.value = value;
            TParamInfoWriter_qarn3(info, *const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(payload)));
        }
    }
    TMemSilentHelper_qarn3 silent(m_silent, type);
    setValue(value);
}

int C48VDial_qarn3::changeMemApiValue()
{
    // Writes by input channel and base address, leaving the model to find the device, whereas
    // process() reads at the remote address. When unavailable nothing is written, but the value is
    // still returned.
    if (m_memAPI && m_binding.available())
        m_memAPI->MAPI_setTallowFromInpatch(baseElement(), baseIndex(), m_channel, value());
    return value();
}

void C48VDial_qarn3::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange)
        emit enabledUpdate(isEnabled());
    CDial_qarn3::changeEvent(e);
}

bool C48VDial_qarn3::event(QEvent* e)
{
    const bool result = CDial_qarn3::event(e);
    // EnabledChange comes only on a change, so the initial state is announced here for listeners.
    if (e->type() == QEvent::Polish)
        emit enabledUpdate(isEnabled());
    return result;
}

// ---- CHADial_qarn3 ----

CHADial_qarn3::CHADial_qarn3(QWidget* parent, const char*) : CDial_qarn3(parent) { }

void CHADial_qarn3::connectMemAPI()
{
    if (memAPIReady()) {
        const int index = channelIndex();
        // The old pair goes first, so that reconnecting does not make the slot run twice for one
        // change.
        delete m_patchNotifier;
        delete m_connectedNotifier;
        m_patchNotifier = CSimpleNotifier_qarn3::Create(*m_memAPI, this, kPatchAddress, index,
                                                        SLOT(handle_patchInChange(int)), nullptr, nullptr);
        m_connectedNotifier = CSimpleNotifier_qarn3::Create(*m_memAPI, this, kHAConnectedAddress, index,
                                                            SLOT(handle_patchInChange(int)), nullptr, nullptr);
    }
    CDial_qarn3::connectMemAPI();
}

void CHADial_qarn3::process(const quint8* payload, int type, quint32 flags)
{
    // The base class may show the knob while updating it, so hiding has to come afterwards.
    CDial_qarn3::process(payload, type, flags);
    if (!m_hasHeadAmp)
        hide();
}

void CHADial_qarn3::handle_patchInChange(int)
{
    if (!m_memAPI)
        return;
    TMemNameTableRec_qarn3 table[] = {{kHAConnectedName, -1, -1}, {nullptr, -1, -1}};
    m_memAPI->MAPI_resolveNameTable(table);
    const bool connected =
        m_memAPI->MAPI_getValue(table[0].element, table[0].parameter, short(channelIndex()), 0, nullptr) != 0;
    // Stored before the signal, so that a listener asking hasHeadAmp() gets the new answer;
    // process() relies on it too.
    m_hasHeadAmp = connected;
    setVisible(connected);
    emit changePatchIn(connected);
}
