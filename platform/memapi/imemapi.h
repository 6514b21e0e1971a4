#pragma once
// IMemAPI: the console model interface, and IMemAPIxtnd, its extension.
//
// Every window, bound control and the host bridge reach the console mirror
// through these interfaces. The console library implements them
// (PellorIMemAPI); StdIMemAPI_qarn3 (std_imemapi.h) answers the operations
// marked "base" below.
//
// Arguments: element, parameter and channel are 16-bit model numbers. "err"
// is an optional int* that receives 0 or an error code. Results are HRESULTs:
// 0 success, E_FAIL (0x80000008) failure or bad argument, or the model's
// own small negative codes (see MAPI_translateErrorCode).
//
// Slots are declared in the interface's slot order.

#include "platform/memapi/memapi_types.h"

// 276D36C7-A738-442A-A2E4-A54D6C41E304
constexpr CFUUIDBytes IMemAPI_IID =
    MakeUUIDBytes(0x276D36C7, 0xA738, 0x442A, 0xA2, 0xE4, 0xA5, 0x4D, 0x6C, 0x41, 0xE3, 0x04);

class IMemAPI : public IUnknown {
public:
    // A console address: element, channel (instance), parameter.
    struct TSingleBaseAddress {
        qint16 element = -1;
        qint16 channel = -1;
        qint16 parameter = -1;
    };

    // 3: texts of a value list (0, or E_INVALIDARG for a null list or an unknown id).
    virtual HRESULT MAPI_getTextList(int listId, QStringList* list) = 0;
    // 4: "%1 (%2)": the message of the code and the code in decimal.
    virtual HRESULT MAPI_translateErrorCode(long code, QString* text) = 0;
    // 5: refreshes every bound control below the widget (every window for null); coalesced.
    virtual HRESULT MAPI_forceRecursiveUpdate(QWidget* widget) = 0;
    // 6, 7 (base): an editor associated with a parameter value.
    virtual HRESULT MAPI_associateEditor(short element, short parameter, short channel, int value, const QUuid& classId,
                                         int instance) = 0;
    virtual HRESULT MAPI_getAssociatedEditor(short element, short parameter, short channel, int value, QUuid& classId,
                                             int& instance) = 0;
    // 8: files {class, kind} under id + ";" + key; id must have exactly 8 characters.
    virtual HRESULT MAPI_registerWindowControl(const QString& id, const QUuid& classId, int kind, quint16 key) = 0;
    // 9: always E_NOTIMPL (this console has no window-control messages).
    virtual HRESULT MAPI_sendWindowControl(const QString& id, quint16 key) = 0;
    // 10..13: undo (undo = true) or redo; snapshot of a control; push a snapshot; empty both lists.
    virtual HRESULT MAPI_performUndoRedo(bool undo) = 0;
    virtual HRESULT MAPI_save4undo(TMemProxy_qarn3* proxy) = 0;
    virtual HRESULT MAPI_pushUndoObject(QBuffer* buffer) = 0;
    virtual HRESULT MAPI_flushUndoBuffers() = 0;
    // 14 (base): a fresh, closed QBuffer for one undo step (the caller owns it
    // until it hands it to MAPI_pushUndoObject).
    virtual QBuffer* MAPI_createUndoObject() = 0;
    // 15: synchronisation without a progress dialog.
    virtual HRESULT MAPI_totalRecall(unsigned items, bool direction, unsigned flags, IMPClientProgressHandler* progress,
                                     long* cancel) = 0;
    // 16 (base): the recall options of the host's session (two numbers, an
    // option text, the offline flag, a third number, as the host asks for
    // them); not offered by this console: E_NOTIMPL, nothing written.
    virtual HRESULT MAPI_recallFeatureSet(int* a = nullptr, unsigned short** options = nullptr, int* b = nullptr,
                                          bool* offline = nullptr, int* c = nullptr) = 0;
    // 17: cancels a running synchronisation, waits up to 10000 ms.
    virtual HRESULT MAPI_cancelRecall() = 0;
    // 18, 19 (base): the ignore-intermediate-changes flag.
    virtual bool MAPI_ignoreIntermediateChanges() = 0;
    virtual void MAPI_setIgnoreIntermediateChanges(bool ignore) = 0;
    // 20 (base): MAPI_closingDown(true) marks the model as closing down (0).
    // MAPI_closingDown(false) only asks: it answers E_FAIL (non-zero) while
    // the model is in service and 0 once it is closing down, so "nothing happens
    // unless MAPI_closingDown(false) answers non-zero" skips work at shutdown.
    virtual HRESULT MAPI_closingDown(bool closing) = 0;
    // 21 (base): the model's QObject (the document object).
    virtual QObject* MAPI_qself() = 0;
    // 22 (base): online bits: 1 a console port is associated, 2 the console answers;
    // (state & 3) == 3 means connected.
    virtual quint32 MAPI_online() = 0;
    // 23: stores the online state; entering the connected state runs the start sequence.
    virtual HRESULT MAPI_setOnline(quint32 state) = 0;
    // 24, 25: channel pairing.
    virtual qint16 MAPI_pairChannels(short element, short a, short b, short c) = 0;
    virtual qint16 MAPI_unpairChannels(short element, short a, short b) = 0;
    // 26..28: counts (530 elements; element 218 reports 56 channels).
    virtual int MAPI_elementCount(int* err) = 0;
    virtual int MAPI_paramCount(short element, int* err) = 0;
    virtual int MAPI_channelCount(short element, int* err) = 0;
    // 29..31: library data and entry objects.
    virtual HRESULT MAPI_readLibData(bool raw, int library, int entry, int reserved, void* buffer, int size,
                                     int* dataSize) = 0;
    virtual qint16 MAPI_writeLibData(int library, int entry, int reserved, const void* data, int length, int flag) = 0;
    virtual HRESULT MAPI_getLibInfo(int library, short entry, CPellorLibInfoBase** info, TMemLibCounts_qarn3* counts,
                                    bool fileSide) = 0;
    // 32..34 (base): observers by 32-bit key (MAPI_ObserverKey). A key may hold
    // many observers. The observer proxy, when given, is what is found and
    // alerted under the key instead of the proxy.
    virtual HRESULT MAPI_registerObserver(TMemProxyBasic_qarn3* proxy, quint32 key, TObserverProxy_qarn3* observer) = 0;
    virtual HRESULT MAPI_unregisterObserver(TMemProxyBasic_qarn3* proxy, quint32 key) = 0;
    // The first observer registered under the key (its observer proxy when one
    // was given), or null with err E_FAIL.
    virtual TMemProxyBasic_qarn3* MAPI_findObserver(quint32 key, int* err) = 0;
    // 35..39: defaults, range, value, write.
    virtual int MAPI_getDefault(short element, short parameter, short channel, int kind, int* err) = 0;
    virtual int MAPI_getMinimum(short element, short parameter, short channel, int* err) = 0;
    virtual int MAPI_getMaximum(short element, short parameter, short channel, int* err) = 0;
    virtual int MAPI_getValue(short element, short parameter, short channel, int unused, int* err) = 0;
    virtual HRESULT MAPI_setValue(short element, short parameter, short channel, int value, unsigned changeMask,
                                  int send) = 0;
    // 40..42: 2047, 2, 16.
    virtual unsigned MAPI_allClientsMask(int* err = nullptr) = 0;
    virtual unsigned MAPI_alertClientMask(int* err = nullptr) = 0;
    virtual unsigned MAPI_consoleClientMask(int* err = nullptr) = 0;
    // 43..45: named addresses and binding.
    virtual HRESULT MAPI_resolveNamedAddress(TMemAddressRecord_qarn3* record, const QString& text) = 0;
    virtual HRESULT MAPI_connectProxy(TMemProxy_qarn3* proxy, int channelIndex) = 0;
    virtual HRESULT MAPI_connectWidgetTree(QObject* root, int channelIndex) = 0;
    // 46..48 (base): the model lock (the recursive model mutex) across a group of
    // calls; try-lock; suspend (true) or resume (false) observer notifications
    // (counted; alerts raised meanwhile are delivered on the last resume).
    virtual void MAPI_lock(bool lock) = 0;
    virtual bool MAPI_tryLock() = 0;
    virtual void MAPI_suspendNotifications(bool suspend) = 0;
    // 49: the handler that incoming replies are offered to (null removes it).
    virtual HRESULT MAPI_setResponseHandler(TResponseHandler_qarn3* handler) = 0;
    // 50: the notification task, created and started on first use.
    virtual MemAPITask_qarn3* MAPI_task(int* err) = 0;
    // 51 (base): true while observer notifications are suspended or the model is
    // closing down (callers then post their alerts instead of delivering them).
    virtual bool MAPI_blocked() = 0;
    // 52, 53: paced send; receive dispatcher.
    virtual HRESULT MAPI_sendMIDI(const quint8* bytes, int length) = 0;
    virtual HRESULT MAPI_receiveSysEx(const quint8* bytes, int length, bool withoutF0, bool ignore) = 0;
    // 54..60 (base): ports, preferences, client services, workspace.
    virtual HRESULT MAPI_associate(TMIDIProxyInOut_qarn3* proxy, IPrefsQuery* prefs, int port,
                                   IClientServices* services) = 0;
    virtual HRESULT MAPI_setWorkspace(QMdiArea* workspace) = 0;
    virtual QMdiArea* MAPI_workspace(int* err) = 0;
    virtual TMIDIProxyInOut_qarn3* MAPI_ioProxy(int port) = 0;
    virtual int MAPI_proxiesNeeded() = 0;
    virtual IClientServices* MAPI_cs() = 0;
    virtual IPrefsQuery* MAPI_prefs() = 0;
    // 61..63: raw read; pending console/alert changes.
    virtual HRESULT MAPI_readValue(int* out, short element, short parameter, short channel) = 0;
    virtual HRESULT MAPI_hasPendingChange(short element, unsigned changeMask) = 0;
    // 0 when the flag was set, 1 when not, E_FAIL for a bad address.
    virtual HRESULT MAPI_testChange(short element, short parameter, short channel, unsigned changeMask, bool clear) = 0;
    // 64..68: value texts, sampling rate, fader law.
    virtual int MAPI_valueFromReal(int tableId, double value, int variant) = 0;
    virtual HRESULT MAPI_valueToText(short channel, int tableId, QString* text, QPixmap* image, int value, int variant,
                                     short element, short parameter) = 0;
    virtual int MAPI_sampleRate(int* err) = 0;
    // Fader law: law is the fader element as a code (50 "2", 77 "M", 94 "^", 108 "l", 121 "y",
    // 66 "B", 68 "D"); *inOut holds the 8-bit screen maximum on entry and the result on return.
    virtual HRESULT MAPI_faderPosToValue(int* inOut, int law, int unused, int position) = 0;
    virtual HRESULT MAPI_faderValueToPos(int* inOut, int law, int unused, int level) = 0;
    // 69: this object as IMemAPIxtnd.
    virtual IMemAPIxtnd* MAPI_xtnd(int* err) = 0;
    // 70: resolves a static name table in place.
    virtual HRESULT MAPI_resolveNameTable(TMemNameTableRec_qarn3* table) = 0;
    // 71: 84.
    virtual int MAPI_constant84(int* err) = 0;
    // 72 (base): the shared blinking phase (toggled every 500 ms while the model lives).
    virtual HRESULT MAPI_blinkingTimer(bool* phase, int* err) = 0;
    // 73: one parameter-change message.
    virtual HRESULT MAPI_sendParamChange(short element, short parameter, short channel, quint32 value) = 0;
    // 74: whether a value copied from parameter b may be pasted into parameter a.
    virtual bool MAPI_pasteCompatible(short element, short a, short b, int* err) = 0;
    // 75, 76 (base): connect (true) or disconnect (false) a signal of the model's
    // QObject to a receiver's slot, and a receiver's signal to a slot of the
    // model's QObject. Signal and slot strings as made by SIGNAL() and SLOT().
    virtual HRESULT MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, bool connect) = 0;
    virtual HRESULT MAPI_slotSignal(const char* signal, QObject* sender, const char* slot, bool connect) = 0;
    // 77: periodic service of the documents.
    virtual HRESULT MAPI_serviceFrequentTasks() = 0;
    // 78 (base): a host notification (0).
    virtual HRESULT MAPI_MPNotify(const tagMPMSG& message) = 0;
    // 79, 80: the editor document as a stream.
    virtual HRESULT MAPI_saveViaStream(QDataStream& stream) = 0;
    virtual HRESULT MAPI_loadViaStream(QDataStream& stream) = 0;
    // 81 (base): per-parameter edit state (never editable-independent here).
    virtual HRESULT MAPI_getIndParamEditState(short element, short parameter, short channel, bool& independent,
                                              bool& edited) = 0;
    // 82, 83 (base): E_NOTIMPL: the host bridge handles the host stream.
    virtual HRESULT MAPI_saveIStream(IStream* stream) = 0;
    virtual HRESULT MAPI_loadIStream(IStream* stream) = 0;
    // 84 (base): bytes received on a port; SysEx messages go to MAPI_receiveSysEx.
    virtual HRESULT MAPI_readMIDIFromPort(int port, const quint8* bytes, int length, bool a, bool b) = 0;
    // 85 (base): re-selects the MIDI ports of the preferences (the host bridge does it).
    virtual HRESULT MAPI_setPortsFromPreferences() = 0;
    // 86, 87: head-amp parameters behind an input patch source.
    virtual int MAPI_getTallowFromInpatch(short element, short parameter, short channel, bool* unavailable,
                                          TSingleBaseAddress* address, int* err) = 0;
    virtual HRESULT MAPI_setTallowFromInpatch(short element, short parameter, short channel, int value) = 0;
    // 88..92: meters, meter tables, time code, sampling-rate notifier, post-initialise.
    virtual HRESULT MAPI_reqMeterData(bool on, TMemProxyBasic_qarn3* proxy, short element, short parameter,
                                      short channel) = 0;
    virtual const quint16* MAPI_meterTable(int id, int& lastIndex, int* err) = 0;
    virtual HRESULT MAPI_reqTimeCodeCounter(bool on, TMemProxyBasic_qarn3* proxy) = 0;
    virtual QObject* MAPI_fsNotifier(int* err) = 0;
    virtual HRESULT MAPI_postInitialize() = 0;

    // 93, 94.
    virtual ~IMemAPI() = default;
};

class IMemAPIxtnd;
