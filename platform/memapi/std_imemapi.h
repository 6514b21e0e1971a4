#pragma once
// StdIMemAPI_qarn3: the default implementation of the model interface.
//
// It keeps the state that every model interface shares (model mutex, online
// word, device number, observers, ports, preferences, client services,
// workspace, blink phase) and answers the operations marked "base" in
// imemapi.h. The console library's PellorIMemAPI derives from it (through
// IMemAPIxtnd) and implements the rest.
//
// The pending-change service: servicePendingChanges() makes one pass over the
// model. Values whose console flag (16) is raised are sent with
// MAPI_sendParamChange while the console is connected (the flag is cleared by
// MAPI_testChange); raised alert flags (2) and the addresses queued with
// MemAPITask_qarn3::alertProxy become observer alerts: every observer
// registered under the address's key gets process(nullptr, kProcessValueChanged, 0) on the GUI
// thread. The notification task (MAPI_task) runs that pass in its own thread
// whenever it is alerted (every writer alerts it, and so does the link
// becoming connected); tests and benchmarks may call it directly.

#include <QAtomicInteger>
#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSet>
#include <QUuid>
#include <QVarLengthArray>
#include <QVector>

#include <atomic>
#include <optional>
#include <vector>

#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_task.h"
#include "platform/transport/sysex_assembler.h"

class StdIMemAPI_qarn3 : public IMemAPI {
public:
    StdIMemAPI_qarn3();
    ~StdIMemAPI_qarn3() override;

    // ---- base slots of IMemAPI ----
    HRESULT MAPI_associateEditor(short element, short parameter, short channel, int value, const QUuid& classId,
                                 int instance) override;
    HRESULT MAPI_getAssociatedEditor(short element, short parameter, short channel, int value, QUuid& classId,
                                     int& instance) override;
    QBuffer* MAPI_createUndoObject() override;
    HRESULT MAPI_recallFeatureSet(int* a, unsigned short** options, int* b, bool* offline, int* c) override;
    bool MAPI_ignoreIntermediateChanges() override;
    void MAPI_setIgnoreIntermediateChanges(bool ignore) override;
    HRESULT MAPI_closingDown(bool closing) override;
    QObject* MAPI_qself() override;
    quint32 MAPI_online() override;
    HRESULT MAPI_registerObserver(TMemProxyBasic_qarn3* proxy, quint32 key, TObserverProxy_qarn3* observer) override;
    HRESULT MAPI_unregisterObserver(TMemProxyBasic_qarn3* proxy, quint32 key) override;
    TMemProxyBasic_qarn3* MAPI_findObserver(quint32 key, int* err) override;
    void MAPI_lock(bool lock) override;
    bool MAPI_tryLock() override;
    void MAPI_suspendNotifications(bool suspend) override;
    bool MAPI_blocked() override;
    HRESULT MAPI_associate(TMIDIProxyInOut_qarn3* proxy, IPrefsQuery* prefs, int port,
                           IClientServices* services) override;
    HRESULT MAPI_setWorkspace(QMdiArea* workspace) override;
    QMdiArea* MAPI_workspace(int* err) override;
    TMIDIProxyInOut_qarn3* MAPI_ioProxy(int port) override;
    int MAPI_proxiesNeeded() override;
    IClientServices* MAPI_cs() override;
    IPrefsQuery* MAPI_prefs() override;
    HRESULT MAPI_blinkingTimer(bool* phase, int* err) override;
    HRESULT MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, bool connect) override;
    HRESULT MAPI_slotSignal(const char* signal, QObject* sender, const char* slot, bool connect) override;
    HRESULT MAPI_MPNotify(const tagMPMSG& message) override;
    HRESULT MAPI_getIndParamEditState(short element, short parameter, short channel, bool& independent,
                                      bool& edited) override;
    HRESULT MAPI_saveIStream(IStream* stream) override;
    HRESULT MAPI_loadIStream(IStream* stream) override;
    // Collects the bytes of each port into whole SysEx messages (F0 .. F7, see
    // platform/transport/sysex_assembler.h) and hands each to MAPI_receiveSysEx;
    // other bytes are dropped. With withoutF0 set the bytes are one whole
    // message without its F0. `ignore` is passed on to MAPI_receiveSysEx. A
    // message of more than 65536 bytes before its F7 is dropped. Always 0.
    HRESULT MAPI_readMIDIFromPort(int port, const quint8* bytes, int length, bool withoutF0, bool ignore) override;
    // Around several received messages handed to MAPI_readMIDIFromPort one
    // by one on this thread (the event pusher's batch): the alerts of their
    // writes are held back and their pass runs once, at the scope's end,
    // instead of once for each message. A model that is not of this library
    // holds nothing.
    class ReceiveScope {
    public:
        explicit ReceiveScope(IMemAPI* model);
        ~ReceiveScope();
        ReceiveScope(const ReceiveScope&) = delete;
        ReceiveScope& operator=(const ReceiveScope&) = delete;

    private:
        StdIMemAPI_qarn3* m_model;
        std::optional<MemAPITask_qarn3::HoldAlerts> m_hold;
    };
    HRESULT MAPI_setPortsFromPreferences() override;

    // ---- additions of the base (slots 95..97) ----
    // True while observer notifications are suspended (MAPI_suspendNotifications).
    virtual bool MAPI_suspended();
    // Called once at set-up and at teardown by the derived class.
    virtual void initialize();
    virtual void terminate();

    // ---- services for the console library, the stand-in's own classes and tests ----
    QRecursiveMutex& modelMutex() { return m_modelMutex; }
    quint8 deviceNumber() const { return m_deviceNumber; }
    void setDeviceNumber(quint8 n) { m_deviceNumber = quint8(n & 0x0F); }
    // The model's QObject: receiver of posted events, sender of the model's signals.
    void setDocumentObject(QObject* object) { m_documentObject = object; }
    QObject* documentObject() const { return m_documentObject; }
    bool closingDown() const { return m_closing.loadRelaxed() != 0; }
    bool isConnected() { return (MAPI_online() & 3u) == 3u; }
    // The shared blinking phase: with a period set, it turns by TClock (no
    // timer wakes the GUI thread for it); a toggle inverts it.
    quint8 blinkState() const;
    // The milliseconds until the clock next turns the phase (at least 1), or
    // -1 when no period is set.
    int msToBlinkTurn() const;
    void toggleBlinkState() { m_blink.storeRelaxed(m_blink.loadRelaxed() ? 0 : 1); }
    void setBlinkPeriod(int ms) { m_blinkPeriodMs.storeRelaxed(ms > 0 ? ms : 0); }
    TResponseHandler_qarn3* currentResponseHandler() const { return m_responseHandler.load(); }
    // Offers a received message to the installed handler: f(handler) runs
    // unless none is installed. Called by the receive dispatcher under the
    // model mutex. A handler is installed and removed without that mutex
    // (a waiter whose reply came goes on with its next request while the
    // delivery still holds the model); removal waits only for an offer to
    // the same handler that is under way.
    template <class F> void offerToResponseHandler(F&& f)
    {
        TResponseHandler_qarn3* h = m_responseHandler.load();
        if (!h)
            return;
        m_handlerInUse.store(h);
        if (m_responseHandler.load() == h)
            f(h);
        m_handlerInUse.store(nullptr);
    }
    // Removes the handler when it is still the installed one, and waits
    // while it is being offered a message.
    void releaseResponseHandler(TResponseHandler_qarn3* handler);
    // The task when it exists (no creation).
    MemAPITask_qarn3* existingTask() const { return m_task; }

    // One pass of the pending-change sender and the alert scanner (see above).
    // Returns the number of parameter changes sent.
    int servicePendingChanges();
    // The same pass on the calling thread without ever waiting: false when
    // another pass runs or a send would have to wait (a pacing pause is due,
    // another send is under way); what was not sent is then left, raised,
    // for the task, which the caller alerts.
    bool servicePendingChangesNow();
    // What sendParamChangeNow answers when the send would have to wait.
    static constexpr HRESULT kSendWouldWait = 1;
    // True when the last pass could not send a value while the link stays
    // connected: the task passes again shortly.
    bool sendsToRetry() const { return m_sendsToRetry.loadRelaxed() != 0; }
    // Queues the observers of one address for an alert (a negative element or
    // parameter queues nothing: the observers of a whole element are reached
    // through its raised alert flags).
    void queueAlert(short element, short parameter, short channel);
    // Delivers the queued alerts now: on the GUI thread directly, from another
    // thread through one posted event (coalesced). Without an application object
    // the alerts are delivered on the calling thread.
    void deliverAlerts();
    // Calls process(nullptr, kProcessValueChanged, flags) of every observer registered under the key,
    // on the calling thread.
    void alertObserversNow(quint32 key, quint32 flags = 0);
    // Number of observers registered under the key (tests).
    int observerCount(quint32 key);
    // True on the application's GUI thread (false while there is no application).
    static bool onGuiThread();
    // True when the model is alive (for posted events and proxies that outlive it).
    static bool isLiveModel(const StdIMemAPI_qarn3* model);
    // How many models ended so far in the process: while it stays the same,
    // every model alive before is alive.
    static quint64 goneModelCount();
    // The same for an interface pointer, without touching the object: true only
    // for a model interface of this library that still exists.
    static bool isLiveInterface(const IMemAPI* model);

    // One raised change flag found by the pending-change pass.
    struct TChange {
        qint16 element;
        qint16 parameter;
        qint16 channel;
        qint32 value; // what is sent: read for the console's flag only (0 for an alert)
        quint16 mask; // the client flag that was raised (2 or 16)
    };

protected:
    // Collects (and clears) the raised flags of the mask in one element. The
    // default walks every parameter and channel through MAPI_testChange and
    // MAPI_readValue; the console library replaces it with a walk of the storage.
    virtual void collectChanges(short element, unsigned mask, QVector<TChange>& out);
    // The same over every element (the default calls collectChanges per element).
    virtual void collectAllChanges(unsigned mask, QVector<TChange>& out);
    // MAPI_sendParamChange when it can go at once, else kSendWouldWait
    // (nothing sent); the default never sends.
    virtual HRESULT sendParamChangeNow(short element, short parameter, short channel, quint32 value);
    // Raises the flags of the mask again for a change that could not be sent;
    // the default does nothing (the interface has no slot for it).
    virtual void restoreChange(const TChange& change, unsigned mask);
    // Writes the bytes to the port's proxy; false when it has none or the
    // write failed. A new association (or a detach) waits for a write under
    // way, so that a port is never taken away while a send uses it.
    bool writeToPort(int port, int length, const quint8* bytes);
    // The task: created by the derived class's MAPI_task.
    void setTask(MemAPITask_qarn3* task) { m_task = task; }
    // Stops the task and waits up to timeoutMs (-1: without limit); then deletes it.
    void stopTask(int timeoutMs);
    void setResponseHandlerPtr(TResponseHandler_qarn3* handler) { m_responseHandler.store(handler); }
    // Stores the online word; becoming connected alerts the task, so that the
    // values raised while offline leave.
    void storeOnline(quint32 state);

private:
    struct TObserverEntry {
        TMemProxyBasic_qarn3* proxy;
        TObserverProxy_qarn3* observer;
    };
    struct TEditorKey {
        short element, parameter, channel;
        int value;
        bool operator<(const TEditorKey& o) const;
    };
    void postDelivery();
    // After a delivery whose writes alerted: the pass on this thread, or the
    // task when that cannot be done now.
    void passAfterDelivery();
    // One pass (under m_passMutex); now: sends through sendParamChangeNow.
    int runPass(bool now);
    // Queues one key unless it is queued already (under m_alertMutex).
    void queueAlertKey(quint32 key);
    // The model mutex for a pass; false when the notification task running the
    // pass is asked to stop meanwhile (whoever stops it may hold the mutex).
    bool lockModelForPass(bool now);
    static void deliverPosted(StdIMemAPI_qarn3* model);
    friend class TAlertDeliveryReceiver;

    QRecursiveMutex m_modelMutex;
    QObject* m_documentObject = nullptr;
    MemAPITask_qarn3* m_task = nullptr;
    std::atomic<TResponseHandler_qarn3*> m_responseHandler {nullptr};
    std::atomic<TResponseHandler_qarn3*> m_handlerInUse {nullptr}; // offered a message now
    quint8 m_deviceNumber = 0;
    QAtomicInteger<quint32> m_online {0};
    QAtomicInteger<quint8> m_blink {0};
    QAtomicInteger<int> m_blinkPeriodMs {0};
    QAtomicInteger<int> m_closing {0};
    QAtomicInteger<int> m_suspendCount {0};
    QAtomicInteger<int> m_sendsToRetry {0};
    bool m_ignoreIntermediate = false;

    QMutex m_observerMutex;
    // The observers of each key, the newest last (alerted and found newest
    // first): one lookup reaches all of a key's entries.
    using TObserverList = QVarLengthArray<TObserverEntry, 1>;
    QHash<quint32, TObserverList> m_observers;

    QMutex m_alertMutex;
    QVector<quint32> m_alertKeys; // in the order queued, each key once
    QSet<quint32> m_alertKeySet; // the keys of m_alertKeys, once it is long
    static constexpr int kAlertKeysSearched = 32; // queues shorter than this are searched
    bool m_deliveryPosted = false;
    QMutex m_passMutex; // one pending-change pass at a time
    QVector<TChange> m_passChanges; // (under m_passMutex)
    QVector<TChange> m_passSends;
    bool m_handOver = false; // (under m_passMutex) a pass now left sends to the task

    QMutex m_portMutex; // the ports and their stream assemblers
    QMutex m_portWriteMutex; // held by a write to a port and by a change of the ports
    QVector<TMIDIProxyInOut_qarn3*> m_ports;
    std::vector<TSysExAssembler_qarn3> m_portAssemblers;
    // Set by the host's thread as it connects and disconnects, read by any
    // thread (the GUI thread's windows ask for the services while a
    // disconnect may be under way).
    std::atomic<IPrefsQuery*> m_prefs {nullptr};
    std::atomic<IClientServices*> m_services {nullptr};
    QPointer<QMdiArea> m_workspace;
    QMap<TEditorKey, QPair<QUuid, int>> m_associatedEditors;
};
