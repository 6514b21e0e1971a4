#pragma once
// PellorIMemAPI: the console model interface of this editor.
//
// It owns the console model (PellorCMixerMemory), the console link, the undo
// buffers and, through the console link's own files, the documents, library
// access, synchronisation, meters and version checks. Clients reach it as
// IMemAPI (MemAPI_Factory, mem_factory.h) and as IMemAPIxtnd (MAPI_xtnd).
//
// Every operation that touches the model takes the recursive model mutex
// (StdIMemAPI_qarn3::modelMutex).

#include <QBuffer>
#include <QElapsedTimer>
#include <atomic>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUuid>

#include "platform/memapi/imemapi_xtnd.h"

class CElement;
class CMixerMemory;
class PellorCMixerMemory;
class PellorIMemAPIQObject;
struct MemAPINotifyRec;

class PellorIMemAPI : public IMemAPIxtnd {
public:
    // outer: aggregating object or null; factoryId: the instance is counted for
    // that factory when registerInstance is set (the model factory passes none).
    PellorIMemAPI(IUnknown* outer = nullptr, const CFUUIDBytes* factoryId = nullptr, bool registerInstance = false);

    // ---- IUnknown ----
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // ---- object, error texts, window controls (mem_imemapi.cpp, mem_factory.cpp) ----
    HRESULT MAPI_translateErrorCode(long code, QString* text) override;
    IMemAPIxtnd* MAPI_xtnd(int* err) override;
    int MAPI_constant84(int* err) override;
    HRESULT MAPI_registerWindowControl(const QString& id, const QUuid& classId, int kind, quint16 key) override;
    HRESULT MAPI_sendWindowControl(const QString& id, quint16 key) override;

    // ---- parameter value access (mem_value_access.cpp) ----
    qint16 MAPI_pairChannels(short element, short a, short b, short c) override;
    qint16 MAPI_unpairChannels(short element, short a, short b) override;
    int MAPI_elementCount(int* err) override;
    int MAPI_paramCount(short element, int* err) override;
    int MAPI_channelCount(short element, int* err) override;
    int MAPI_getDefault(short element, short parameter, short channel, int kind, int* err) override;
    int MAPI_getMinimum(short element, short parameter, short channel, int* err) override;
    int MAPI_getMaximum(short element, short parameter, short channel, int* err) override;
    int MAPI_getValue(short element, short parameter, short channel, int unused, int* err) override;
    HRESULT MAPI_setValue(short element, short parameter, short channel, int value, unsigned changeMask,
                          int send) override;
    unsigned MAPI_allClientsMask(int* err = nullptr) override;
    unsigned MAPI_alertClientMask(int* err = nullptr) override;
    unsigned MAPI_consoleClientMask(int* err = nullptr) override;
    MemAPITask_qarn3* MAPI_task(int* err) override;
    HRESULT MAPI_readValue(int* out, short element, short parameter, short channel) override;
    HRESULT MAPI_hasPendingChange(short element, unsigned changeMask) override;
    HRESULT MAPI_testChange(short element, short parameter, short channel, unsigned changeMask, bool clear) override;
    bool MAPI_pasteCompatible(short element, short a, short b, int* err) override;
    HRESULT MAPI_setValueLocal(short element, short parameter, short channel, int value, unsigned changeMask) override;

    // ---- named addresses and binding (mem_named_address.cpp) ----
    HRESULT MAPI_resolveNamedAddress(TMemAddressRecord_qarn3* record, const QString& text) override;
    HRESULT MAPI_connectProxy(TMemProxy_qarn3* proxy, int channelIndex) override;
    HRESULT MAPI_connectWidgetTree(QObject* root, int channelIndex) override;
    HRESULT MAPI_forceRecursiveUpdate(QWidget* widget) override;
    HRESULT MAPI_resolveNameTable(TMemNameTableRec_qarn3* table) override;

    // ---- console link traffic (mem_link_traffic.cpp) ----
    HRESULT MAPI_sendMIDI(const quint8* bytes, int length) override;
    HRESULT MAPI_sendParamChange(short element, short parameter, short channel, quint32 value) override;
    HRESULT MAPI_receiveSysEx(const quint8* bytes, int length, bool withoutF0, bool ignore) override;
    HRESULT MAPI_setOnline(quint32 state) override;
    HRESULT MAPI_setResponseHandler(TResponseHandler_qarn3* handler) override;
    HRESULT MAPI_reqTimeCodeCounter(bool on, TMemProxyBasic_qarn3* proxy) override;
    // The host's notifications; PortReconnectedId: consoleMetAgain().
    HRESULT MAPI_MPNotify(const tagMPMSG& message) override;

    // ---- extended operations (mem_xtnd_ops.cpp) ----
    HRESULT MAPI_setConsoleModel(int model) override;
    int MAPI_consoleModel(int* err) override;
    HRESULT MAPI_setModel48(int unused) override;
    bool MAPI_isModel48orES(int* err) override;
    HRESULT MAPI_postInitialize() override;
    HRESULT MAPI_setCodeString(short element, const QString& code, int destination) override;
    QString MAPI_getCodeString(short element, int source, int* err) override;
    bool MAPI_codesMatch(int* err) override;
    HRESULT MAPI_setIntSetting(int key, int value) override;
    quint8 MAPI_intSetting(int key, int* err) override;
    HRESULT MAPI_setTextSetting(int key, const QString& text) override;
    QString MAPI_textSetting(int key, int* err) override;
    HRESULT MAPI_setStringParams(short element, short first, short last, short channel, const QString& text,
                                 unsigned changeMask, int send) override;
    QString MAPI_getStringParams(short element, short first, short last, short channel, int* err) override;
    int MAPI_lookupEffectType(const char* name, int* inOut, int* err) override;
    HRESULT MAPI_rackEffectName(int rack, QString* text) override;
    HRESULT MAPI_effectTypeName(QString* text, int type) override;
    HRESULT MAPI_effectTypeIOText(QString* text, int type) override;
    int MAPI_currentEffectRack(int* err) override;
    HRESULT MAPI_setCurrentEffectRack(int rack) override;
    HRESULT MAPI_getEffectParamInfo(int* pairFlag, int* index, QString* name, short* element, short* parameter,
                                    int rack, bool* shown) override;
    HRESULT MAPI_setSelChLink(bool on) override;
    bool MAPI_selChLink(int* err) override;
    int MAPI_getTallowFromInpatch(short element, short parameter, short channel, bool* unavailable,
                                  TSingleBaseAddress* address, int* err) override;
    HRESULT MAPI_setTallowFromInpatch(short element, short parameter, short channel, int value) override;

    // ---- value texts and display tables (mem_value_text.cpp) ----
    HRESULT MAPI_getTextList(int listId, QStringList* list) override;
    HRESULT MAPI_valueToText(short channel, int tableId, QString* text, QPixmap* image, int value, int variant,
                             short element, short parameter) override;
    int MAPI_valueFromReal(int tableId, double value, int variant) override;
    int MAPI_sampleRate(int* err) override;
    HRESULT MAPI_faderPosToValue(int* inOut, int law, int unused, int position) override;
    HRESULT MAPI_faderValueToPos(int* inOut, int law, int unused, int level) override;
    const quint16* MAPI_meterTable(int id, int& lastIndex, int* err) override;

    // ---- undo buffers (mem_undo.cpp) ----
    HRESULT MAPI_performUndoRedo(bool undo) override;
    HRESULT MAPI_save4undo(TMemProxy_qarn3* proxy) override;
    HRESULT MAPI_pushUndoObject(QBuffer* buffer) override;
    HRESULT MAPI_flushUndoBuffers() override;

    // ---- helpers of this class (not interface slots) ----
    PellorCMixerMemory* model() const { return m_model; }
    PellorIMemAPIQObject* documentObj() const { return m_document; }
    // The element object, or null for a bad number or without a model.
    CElement* elementAt(short element) const;
    // The alert routine: observers of the element (parameter < 0) or of one
    // address; on the GUI thread at once when direct is set.
    void alertAddress(short element, short parameter, short channel, bool direct = false);
    // Console alive received: restarts the response timer, raises online bit 1.
    void consoleAlive();
    // The console stopped answering: online bit 1 clears (unless a
    // synchronisation runs).
    void consoleNotResponding();
    // The console port came back (any thread, before the new peer's first
    // message): the console there is taken for one just switched on, so that
    // its first alive message brings the start sequence and the online state.
    void consoleMetAgain();
    // The response timer ran out: an alive message that came meanwhile
    // without restarting it (see consoleAlive) keeps the console online for
    // the rest of its time; else consoleNotResponding().
    void responseTimerRanOut();
    // Sends a parameter request (F0 43 3n 3E 11 01 e e p p c c F7).
    HRESULT sendParamRequest(short element, short parameter, short channel);
    // kEveryRow as the parameter or the channel: every one of the element.
    static constexpr qint16 kEveryRow = 127;
    struct TRequestRow {
        qint16 element;
        qint16 parameter;
        qint16 channel;
    };
    // F0 43 3n 3E 11 32 F7 and F0 43 3n 3E 11 31 unit F7.
    HRESULT sendRequestSubId32();
    HRESULT sendRequestVersion(int unit);
    // Walks a request list (ends at a negative element); first error or 0.
    HRESULT sendRequestList(const TRequestRow* rows);
    static const TRequestRow kConnectRequestList[];
    // The selected-channel parameters that follow the console only with the link option on.
    static bool isSelectedChannelParam(short element, short parameter);
    static bool isUndoFlushingParam(short element, short parameter);
    static bool isTriggerParam(short element, short parameter);
    static bool marksDocument(short element, short parameter);
    // MAPI_sendMIDI when the message can leave at once; kSendWouldWait
    // (nothing sent) when another send is under way or a pacing pause is due.
    HRESULT sendWithoutWaiting(const quint8* bytes, int length) { return sendPaced(bytes, length, false); }
    // Pacing counters (tests).
    int sendCounter() const { return m_sendCounter.loadRelaxed(); }
    int pacingPauses() const { return m_pacingPauses.loadRelaxed(); }
    int undoCount() const { return m_undoList.size(); }
    int redoCount() const { return m_redoList.size(); }
    // Rebuilds the model (build = true) or tears it down (build = false).
    void rebuildModel(bool build);
    // Reverse lookup of the name table: keys of an element and parameter ("" when unknown).
    static bool reverseLookup(int element, int parameter, QString* elementKey, QString* parameterKey);
    // Undo append (clearRedo empties the redo list first).
    void appendUndo(QBuffer* buffer, bool toUndoList, bool clearRedo);
    // The document object's mouse filter for bound controls.
    bool filterControlEvent(QObject* watched, QEvent* event);
    // Commands of the console passed on by the incoming library commands:
    // "WindCtrl" data (8-character id, 14-bit key) opens or closes the editor
    // filed for it; "ChCPMvCl" data (command, four 14-bit numbers: kind, first
    // channel, count or second channel, variant) copies, pastes, moves or clears
    // channels. False for short or unknown data.
    bool handleWindowControl(const quint8* data, int length);
    bool handleChannelCommand(const quint8* data, int length);
    // The window control filed under id and key; false when none.
    bool windowControl(const QString& id, quint16 key, QUuid* classId, int* kind);
    // Fader-law table (1024 ascending levels, one per fader position).
    static const quint16* faderLawTable();
    // Notes that change flags of the element were raised (the model's
    // change-flag event): the next pending-change pass looks at it first.
    void noteChangedElement(uint32_t element);
    // Flags were raised without the change-flag event: the next pass sweeps
    // every element, and the task is alerted for it.
    void noteSilentChanges();

    // ---- link: documents, library access, synchronisation ----
    // (defined in the console link's own files: mem_link_slots.cpp)
    HRESULT MAPI_serviceFrequentTasks() override;
    HRESULT MAPI_saveViaStream(QDataStream& stream) override;
    HRESULT MAPI_loadViaStream(QDataStream& stream) override;
    QObject* MAPI_fsNotifier(int* err) override;
    HRESULT MAPI_readLibData(bool raw, int library, int entry, int reserved, void* buffer, int size,
                             int* dataSize) override;
    qint16 MAPI_writeLibData(int library, int entry, int reserved, const void* data, int length, int flag) override;
    // The checks of MAPI_writeLibData alone: 0 when it would take the data, else -3.
    qint16 checkLibData(int library, int entry, const void* data, int length);
    HRESULT MAPI_getLibInfo(int library, short entry, CPellorLibInfoBase** info, TMemLibCounts_qarn3* counts,
                            bool fileSide) override;
    HRESULT MAPI_totalRecall(unsigned items, bool direction, unsigned flags, IMPClientProgressHandler* progress,
                             long* cancel) override;
    HRESULT MAPI_cancelRecall() override;
    HRESULT MAPI_recallEffectLib(int entry, int rack) override;
    HRESULT MAPI_recallLibEntry(int library, int entry, int destination, int subKind, int allClients) override;
    HRESULT MAPI_recallChannelPreset(int kind, int entry, int destination) override;
    long MAPI_synchronize(unsigned items, bool upload, unsigned flags, IMPClientProgressHandler* progress, long* cancel,
                          QProgressDialog* dialog) override;
    HRESULT MAPI_clearLibInfoUndo(int library) override;
    HRESULT MAPI_libDataSize(int library, int* size) override;
    HRESULT MAPI_convertLibData(int library, const void* data, unsigned long size, void* out,
                                unsigned long outSize) override;
    HRESULT MAPI_convertStageBoxData(bool toOrFromES) override;
    HRESULT MAPI_reqMeterData(bool on, TMemProxyBasic_qarn3* proxy, short element, short parameter,
                              short channel) override;
    HRESULT MAPI_enableMeters(bool on) override;
    HRESULT MAPI_saveUserKeyFile(QWidget* parent) override;
    // Hooks called by this class's own code:
    void linkSetUp(); // at set-up: version objects, timers, synchronisation hooks
    void linkBeforeModelTeardown(); // before a rebuild or teardown: stops the synchronisation
    void linkFinalTeardown(); // at final teardown: meters, command list, link objects
    void linkAfterModelBuild(); // after a build: library command list, first empty entries
    // The connect start sequence: marks the compatibility answer pending; false
    // when the version objects are missing (the sequence then stops).
    bool linkVersionCheckBegin();
    // Starts the version objects' answer timer (after the compatibility request).
    void linkVersionTimerStart();
    // Replies of sub-id 31 (unit, 8 characters) and 32 (21-bit answer).
    void linkVersionReply(int unit, const char* text8);
    void linkCompatibilityAnswer(quint32 answer);
    // Sub-id 00 messages after the response handler saw them (s = m + 4).
    void linkIncomingCommand(const quint8* s, int length);
    // True while a synchronisation task runs (the response timer then keeps the link online).
    bool linkSynchronisationRunning();
    // The model-wide library-event callback (every change but the console client's).
    void linkLibraryEvent(MemAPINotifyRec* record);
    // The console link's objects of this interface (console/memapi/mem_link_memapi.h).
    class TLinkState* linkState() const;

private:
    class TLinkState* m_linkState = nullptr;

public:
    // ---- end of link block ----

protected:
    ~PellorIMemAPI() override;
    void collectChanges(short element, unsigned mask, QVector<TChange>& out) override;
    void collectAllChanges(unsigned mask, QVector<TChange>& out) override;
    void restoreChange(const TChange& change, unsigned mask) override;
    HRESULT sendParamChangeNow(short element, short parameter, short channel, quint32 value) override;
    // MAPI_sendMIDI; without mayWait it returns kSendWouldWait (nothing sent)
    // instead of waiting for another send or for a pacing pause.
    HRESULT sendPaced(const quint8* bytes, int length, bool mayWait);

private:
    void setUp();
    void finalTeardown();
    void createNotifiers();
    void deleteNotifiers();
    void widgetTreePass(int mode, QObject* object, int index);
    void refreshWidgetTree(QWidget* widget);
    void buildErrorTexts();
    void dispatchParamChange(const quint8* s, int length);
    int clampForModel(short element, short parameter, int value);
    // The smallest or largest value of a parameter (MAPI_getMinimum, MAPI_getMaximum).
    int paramBound(short element, short parameter, short channel, bool maximum);
    int textVariant(int id, int callerVariant);
    HRESULT effectValueText(short rack, int tableId, QString* text, QPixmap* image, int value, short parameter);

    QAtomicInteger<int> m_refCount {1};
    IUnknown* m_outer = nullptr;
    bool m_registered = false;
    CFUUIDBytes m_factoryId {};

    PellorCMixerMemory* m_model = nullptr;
    const void* m_descriptionCopy[16] = {};
    PellorIMemAPIQObject* m_document = nullptr;
    // The last alive message (ms of a steady clock), and whether the response
    // timer runs for it with online bit 1 set and that state announced: then
    // a later alive message only notes its time.
    std::atomic<qint64> m_lastAliveMs {0};
    std::atomic<bool> m_aliveAnnounced {false};
    std::atomic<bool> m_aliveAnnouncedState {false}; // the connected state it announced
    QObject* m_fsNotifier = nullptr;
    QObject* m_modelNameNotifier = nullptr;
    TMemProxyBasic_qarn3* m_meterObserverCache = nullptr;
    TMemProxyBasic_qarn3* m_timeCodeObserverCache = nullptr;

    QMap<int, int> m_intSettings;
    QMap<int, QString> m_textSettings;
    QMap<QString, QPair<QUuid, int>> m_windowControls;
    QString m_userKeyFileCode;
    QPointer<QWidget> m_lastPressed;
    QPointer<QWidget>
        m_lastWindowControl; // editor opened by the console's last window-control key  // widget of the last mouse press on a bound control

    QList<QBuffer*> m_undoList;
    QList<QBuffer*> m_redoList;

    qint64 m_lastSendNs = -1; // steady clock of the last send (under m_sendMutex); -1: none yet
    QAtomicInteger<int> m_sendCounter {0};
    QAtomicInteger<int> m_pacingPauses {0};
    QMutex m_sendMutex;

    // Elements with raised change flags since the last pass, one bit each. The
    // model raises flags silently while its notifications are muted (recalls,
    // bulk loads); it says so (noteSilentChanges), and the next pass then
    // sweeps every element.
    static constexpr int kDirtyWords = 16; // 1024 elements
    std::atomic<quint64> m_dirtyElements[kDirtyWords] = {};
    std::atomic<bool> m_dirtyOverflow {true};

    QMap<long, QString>* m_errorTexts = nullptr;
    QAtomicInteger<int> m_refreshPending {0};

    friend class PellorIMemAPIQObject;
    friend class PellorMemAPIFactory_qarn3;
};
