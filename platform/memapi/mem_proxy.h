#pragma once
// The mix-in of every parameter-bound object (controls, notifiers, name
// observers) and its helpers.
//
// A bound class derives from its toolkit class first and from TMemProxy_qarn3
// last. The model binds it (IMemAPI::MAPI_connectProxy) by its named address:
// the binding fills the resolved fields below, sets the ready flag when an
// alternative of the address covers the channel index and calls
// applyConnection(index), whose default calls connectMemAPI(), whose default
// registers the object as an observer under MAPI_ObserverKey(element,
// parameter, channel). From then on the model calls process(nullptr, kProcessValueChanged, 0)
// on the GUI thread whenever that parameter changes.
//
// The type codes of process() are TMemProcessType_qarn3.

#include <QString>

#include "platform/memapi/memapi_types.h"

class QDataStream;
class QMouseEvent;
class QWidget;

// What a process(data, type, flags) call asks of a bound object.
enum TMemProcessType_qarn3 : int {
    kProcessValueChanged = 0, // the parameter changed (data: the time-code counter for its observer)
    kProcessResetDefault = 1, // take the default
    kProcessPaste = 2, // data is a QDataStream* holding a TParamInfo
    kProcessCopy = 3, // data is a QDataStream* to write the TParamInfo into
    kProcessResetAltDefault = 4, // take the alternative default
};
// Flags of kProcessValueChanged: refresh even if the value is unchanged.
constexpr quint32 kProcessRefresh = 1;
// A meter reading reaches a meter's process() as (its bytes, kMeterReadingBytes,
// 0): level high and low 7 bits, peak high and low 7 bits.
inline constexpr int kMeterReadingBytes = 4;

class TMemProxyBasic_qarn3 {
public:
    TMemProxyBasic_qarn3();
    virtual ~TMemProxyBasic_qarn3();

    // slot 2: take a value from the model, or serve copy, paste and defaults.
    virtual void process(const quint8* data, int type, quint32 flags);
    // slot 3: true keeps the model's event filter from recording undo for this object.
    virtual bool autoUndoDisabled() const;

    // True while the object exists (proxies register themselves on construction).
    static bool isLive(const TMemProxyBasic_qarn3* proxy);

    TMemProxyBasic_qarn3(const TMemProxyBasic_qarn3&) = delete;
    TMemProxyBasic_qarn3& operator=(const TMemProxyBasic_qarn3&) = delete;
};

class TMemProxy_qarn3 : public TMemProxyBasic_qarn3 {
public:
    TMemProxy_qarn3();
    ~TMemProxy_qarn3() override; // unregisters the observer and frees the address record

    // slots 4..22 in slot order.
    virtual TMemProxy_qarn3* realMemoryProxy(QMouseEvent* event);
    virtual void connectMemAPI();
    virtual void disconnectMemAPI();
    // Writes one TParamInfo {element, channel, parameter, current value} (nothing
    // while not ready).
    virtual void copyParameters(QDataStream& stream, unsigned flags);
    // process(&stream, kProcessPaste, flags).
    virtual void pasteParameters(const QDataStream& stream, unsigned flags);
    // process(nullptr, kProcessResetDefault, flags) and process(nullptr, kProcessResetAltDefault, flags).
    virtual void reset2defaults(unsigned flags);
    virtual void reset2AltDefaults(unsigned flags);
    // value, minimum, maximum of the bound parameter; valid false while not ready.
    virtual void getInformation(double& value, double& minimum, double& maximum, bool& valid);
    // Writes the value (all clients, sent) while ready and not silent.
    virtual void setInformation(const double& value);
    // Last step of binding: calls connectMemAPI().
    virtual void applyConnection(int channelIndex);
    virtual bool disableAutoHide() const;
    virtual QString namedAddress() const;
    // Stores the text and drops the resolved record, so the next binding resolves it again.
    virtual void setNamedAddress(const QString& address);
    virtual bool isUndoEnable() const;
    virtual void setUndoEnable(bool on);
    virtual int numDefaultKind() const;
    virtual void setNumDefaultKind(int kinds);
    virtual bool disabledUI() const;
    virtual void setDisabledUI(bool disabled);

    // ---- non-virtual helpers ----
    // True when the object has a model and its ready flag is set.
    bool memAPIReady() const { return m_memAPI != nullptr && m_ready != 0; }
    // Shows a ready object's widget; hides an unbound one unless disableAutoHide().
    void setWidgetShowState(QWidget* widget);
    // Storage behind disableAutoHide() for classes that publish it as a property.
    void setDisableAutoHideFlag(bool on) { m_disableAutoHide = on; }
    quint32 observerKey() const { return MAPI_ObserverKey(m_element, m_parameter, m_channel); }
    IMemAPI* memAPI() const { return m_memAPI; }
    short boundElement() const { return m_element; }
    short boundChannel() const { return m_channel; }
    short boundParameter() const { return m_parameter; }
    short channelBase() const { return m_channelBase; }
    // The current value of the bound parameter (0 while not ready).
    int currentValue() const;
    // Replaces the address text without dropping the resolved record (the
    // model's binding does so once the text is resolved).
    void replaceAddressText(const QString& text) { m_namedAddress = text; }

    // ---- state written by the model's binding (read by the controls) ----
    IMemAPI* m_memAPI = nullptr; // model interface; set when bound
    quint8 m_ready = 0; // an alternative of the address matched the channel
    qint16 m_element = 0; // resolved element
    qint16 m_channel = 0; // resolved instance
    qint16 m_parameter = 0; // resolved parameter
    qint16 m_channelBase = 0; // first channel index of the matched alternative
    qint16 m_count = 0; // channel indices covered by the matched alternative
    quint8 m_silent = 0; // non-zero: do not write the value to the model
    quint8 m_nesting = 0; // raised while the model's widget-tree pass visits the object
    bool m_filterInstalled = false; // the model's event filter is installed on the widget
    bool m_registered = false; // registered as observer under m_registeredKey
    quint32 m_registeredKey = 0;
    TMemAddressRecord_qarn3 m_address; // resolved named address (owned)

protected:
    QString m_namedAddress;
    bool m_undoEnable = true;
    int m_numDefaultKind = 1;
    bool m_disabledUI = false;
    bool m_disableAutoHide = false;
};

// Scope guard of the silent counter: raises it for the scope's life, so that a
// value taken over from the model is not written back. The type is that of the
// process call being served; it is kept for the caller's use.
class TMemSilentHelper_qarn3 {
public:
    TMemSilentHelper_qarn3(quint8& counter, int type = 0);
    ~TMemSilentHelper_qarn3();
    int type() const { return m_type; }

    TMemSilentHelper_qarn3(const TMemSilentHelper_qarn3&) = delete;
    TMemSilentHelper_qarn3& operator=(const TMemSilentHelper_qarn3&) = delete;

private:
    quint8& m_counter;
    int m_type;
};

// Re-posts an observer alert to the GUI thread: there the proxy's
// process(nullptr, kProcessValueChanged, 0) runs once, provided the proxy and the model still
// exist. Posts of one proxy that are not yet delivered coalesce into one.
void MAPI_postObserverEvent(IMemAPI* model, TMemProxyBasic_qarn3* proxy);

// Writes one TParamInfo on a stream: {int16 element, int16 channel, int16
// parameter, int32 value} in this order. The stream may be given as the
// QDataStream* that process() receives as data. channel -1 records the proxy's
// own channel.
class TParamInfoWriter_qarn3 {
public:
    TParamInfoWriter_qarn3(const TMemProxy_qarn3* proxy, int value, QDataStream& stream, int channel = -1);
    TParamInfoWriter_qarn3(const TMemProxy_qarn3* proxy, int value, const quint8* streamData, int channel = -1);
    TParamInfoWriter_qarn3(const TParamInfo& info, QDataStream& stream);
    bool ok() const { return m_ok; }

private:
    void write(const TParamInfo& info, QDataStream* stream);
    bool m_ok = false;
};

// Reads one TParamInfo from a stream (ok() false at the end or on a short stream).
class TParamInfoReader_qarn3 {
public:
    explicit TParamInfoReader_qarn3(QDataStream& stream);
    explicit TParamInfoReader_qarn3(const quint8* streamData);
    bool ok() const { return m_ok; }
    const TParamInfo& info() const { return m_info; }
    qint16 element() const { return m_info.element; }
    qint16 channel() const { return m_info.channel; }
    qint16 parameter() const { return m_info.parameter; }
    qint32 value() const { return m_info.value; }

private:
    void read(QDataStream* stream);
    TParamInfo m_info;
    bool m_ok = false;
};
