// TTotalRecallTask: the synchronisation between the editor's model and the
// console, on a thread of its own. Receiving ("Console -> PC") fetches the
// console's state into the model; sending ("PC -> Console") writes the model
// into the console. A full synchronisation covers the console information,
// the prologue parameters, every block of the data-block table with the
// library entries, and the epilogue; a selective one only marked items.
#pragma once

#include <QBitArray>
#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "console/memapi/mem_link_model.h"

struct TDataBlockRec;
class IMPClientProgressHandler;

// One row of a parameter list: 127 means every parameter or every channel.
struct TSyncParamRec {
    short element, parameter, channel;
};
constexpr short kSyncAll = 127;

// The task's waits. The defaults are the console's; tests shorten them.
struct TSyncTimeouts {
    int consoleInfoMs = 300;
    int paramMs = 10000;
    int libCommandMs = 10000;
    int bulkBlockMs = 30000;
    int bulkRequestMs = 15000;
    int fastSyncSettleMs = 50;
    int retryPauseMs = 10;
    int epiloguePauseMs = 3;
    int pendingPollMs = 10;
    int pendingPolls = 1000;
};

constexpr unsigned kSyncNoLibraries = 0x01;
constexpr unsigned kSyncFastSyncAllowed = 0x1000;
constexpr long kSyncConsoleBusy1 = -666;
constexpr long kSyncConsoleBusy2 = -665;
constexpr long kSyncAdminCodeWrong = -664;
constexpr int kSyncAttempts = 5;

// Map from library number to the entries (or items) to transfer.
using TSyncSelection = QMap<int, QBitArray>;

class TTotalRecallTask : public QThread, public ILinkProgressSink {
    Q_OBJECT
public:
    TTotalRecallTask(const TSyncSelection* selection, ILinkModel* model, bool direction, unsigned flags,
                     IMPClientProgressHandler* progress, uint8_t device, void* frameworkObject,
                     ILinkCompression* compression, QObject* parent = nullptr);
    ~TTotalRecallTask() override;

    void SetTimeouts(const TSyncTimeouts& t) { m_timeouts = t; }

    // Stops the run with the code (any thread).
    void Cancel(long code);
    bool IsCancelled();

    QString ProgressText() override;
    void SetProgressText(const QString& text) override;
    void AdvanceProgress(int steps, const QString* text, bool post) override;
    void CompleteProgress(const QString* text, bool post);
    // GUI thread: hands the current state to the host's progress handler.
    void ReportProgress();
    bool HasPendingProgress();
    // Waits until no progress report is pending or the time is up; true when
    // none is pending. The report's delivery wakes it.
    bool WaitProgressDelivered(int timeoutMs);

    long ResultCode() const { return m_result; }
    long SoftError() const { return m_softError; }
    // The result of the synchronisation (the soft error once the run is over).
    long Result() const { return m_softError; }
    int FinishedCount() const { return m_finished.load(); }
    int TotalSteps();
    int DoneSteps();
    bool FastSyncUsed() const { return m_fastSyncTried; }

    // Parameter lists of the synchronisation.
    static const TSyncParamRec* ConsoleInfoList();
    static const TSyncParamRec* InitialPrologueList();
    static const TSyncParamRec* PartialPrologueList();
    static const TSyncParamRec* PrologueList();
    static const TSyncParamRec* EpilogueList();
    // Messages a list stands for (element 218 counts 60 channels).
    static int CountParamMessages(ILinkModel* model, const TSyncParamRec* list);
    // Parameters of the selected-channel set, skipped unless the link option is on.
    static bool IsSelectedChannelParam(int element, int parameter);

protected:
    void run() override;

private:
    long RequestParamList(const TSyncParamRec* list, const QString& phase, int timeoutMs);
    long SendParamList(const TSyncParamRec* list, const QString& phase);
    long TransferDataBlocks(bool send, bool countOnly, int* steps);
    long SendBulkItem(int item, int ackItem, const TDataBlockRec* row, const QByteArray& data);
    // The bulk request that follows one (its reply handler is made and its
    // request sent by the thread that matched the last block before it).
    struct TBulkNext {
        int item = -1, modelItem = -1;
        const TDataBlockRec* row = nullptr;
        QString text;
    };
    long RequestBulkItem(int item, int modelItem, const TDataBlockRec* row, const TBulkNext* next = nullptr);
    long QueryUsage(const TDataBlockRec* row, int lastEntry, QBitArray* unused);
    // "LibClr__" of one entry at the console (text: the entry's progress text).
    long ClearConsoleEntry(const TDataBlockRec* row, int entry, const QString& text);
    bool IsItemSkipped(int library, int item) const;
    void SetFastSync(bool on);
    void Pause(int ms);
    // Runs the tries of one transfer (attempt 1, 2, ... kSyncAttempts) until
    // one succeeds, the link or the user cancels, or a try gives up (sets
    // its flag: another try would fail the same way); the last try's result.
    long Retry(const std::function<long(int attempt, bool& giveUp)>& attempt);
    // The progress text of a try: from the second on, the retry's number.
    static QString RetryText(const QString& text, int attempt);
    // One item of a bulk phase, named alone: "Receiving Current Scene...
    // [512]" of the phase's text "Receiving Current Scene... [512:1:5]" (or
    // of its pattern) and the item.
    static QString ItemText(const QString& phaseText, int item);
    // A failed item that the run goes on past: its result becomes the soft
    // error, and the item is kept to be named when the run ends with it.
    void KeepSoftError(long result, const QString& phaseText, int item);
    // Sends the request and waits for its reply; with a next request, that
    // one leaves as soon as the reply is good (ILinkModel::waitReplyThen).
    long Wait(TLinkResponseHandler* handler, const uint8_t* msg, int length, int timeoutMs,
              TLinkResponseHandler* nextHandler = nullptr, const std::vector<uint8_t>* nextMsg = nullptr);

    const TSyncSelection* m_selection;
    ILinkModel* m_model;
    bool m_direction;
    unsigned m_flags;
    IMPClientProgressHandler* m_progress;
    uint8_t m_device;
    void* m_framework;
    ILinkCompression* m_compression;
    TSyncTimeouts m_timeouts;

    QRecursiveMutex m_mutex;
    // Read without the lock by the thread that sends a next request.
    std::atomic<bool> m_cancelled {false};
    // Read by the runner once the thread ended (its end is no lock the
    // sanitizer sees): the last stores and loads are ordered by themselves.
    std::atomic<long> m_result {0};
    std::atomic<long> m_softError {0};
    QString m_softErrorItem; // the item of the soft error (ItemText), under m_mutex
    std::atomic<int> m_finished {0};
    int m_total = 0;
    int m_done = 0;
    QString m_text;
    QString m_reported;
    int m_pending = 0;
    QMutex m_deliveredMutex; // with m_delivered: a report was delivered
    QWaitCondition m_delivered;
    bool m_fastSyncTried = false;
    // The handler of the bulk request named as the next one (see RequestBulkItem).
    std::unique_ptr<TLinkResponseHandler> m_bulkAhead;
    int m_bulkAheadItem = -1;
    const TDataBlockRec* m_bulkAheadRow = nullptr;
    QElapsedTimer m_clock;
};

// The memory interface's control of the synchronisation: at most one task,
// created, cancelled and deleted under the task mutex.
class TSyncRunner {
public:
    struct Hooks {
        std::function<void()> suspendMeters, resumeMeters;
        std::function<void()> startSynchronize, synchronized;
        std::function<void()> clearUndo; // receiving with library entries empties the undo lists
    };
    TSyncRunner(ILinkModel* model, ILinkCompression* compression, Hooks hooks = {});
    ~TSyncRunner();

    void SetTimeouts(const TSyncTimeouts& t) { m_timeouts = t; }
    void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // Runs one synchronisation; on the GUI thread events are processed every
    // 5 ms while it runs and a non-zero *cancel cancels it (another thread
    // stores it through std::atomic_ref). Returns its result.
    long Synchronize(const TSyncSelection* selection, bool direction, unsigned flags,
                     IMPClientProgressHandler* progress, long* cancel, void* frameworkObject, uint8_t device);
    // Cancels a running synchronisation and waits up to timeoutMs for it.
    long CancelRecall(int timeoutMs = 10000);
    // Stops a running task and joins its thread (before the model is rebuilt).
    void StopAndJoin();
    bool Running();

private:
    ILinkModel* m_model;
    ILinkCompression* m_compression;
    Hooks m_hooks;
    TSyncTimeouts m_timeouts;
    QRecursiveMutex m_taskMutex;
    TTotalRecallTask* m_task = nullptr;
    int m_inSynchronize = 0;
};
