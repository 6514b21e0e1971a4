/*
 * Synchronises the model with the console on a thread of its own, in either direction. A run first
 * counts its steps, then requests console information and the prologue lists, transfers current
 * data and library entries, and on a full run ends with the epilogue. Traffic that needs a reply
 * goes through Wait, mostly inside Retry; a timeout or cancel ends the run, while other item
 * errors are kept as a soft error. Progress and result are shared under m_mutex and reported
 * through posted events. The runner owns the task, starts it, blocks its caller until it ends and
 * passes cancels on.
 */
#include "console/memapi/mem_sync_task.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "console/model/mem_proc_params.h"
#include "console/memapi/mem_link_messages.h"
#include "console/memapi/mem_response_handlers.h"
#include "console/memapi/mem_sysex_cmd.h"
#include "console/model/mem_element_index.h"
#include "platform/appserver/app_server.h"
#include "platform/appserver/marshall_event.h"
#include "platform/memapi/mem_task.h"
#include "platform/sdk/host_interfaces.h"

using ParamIdx::kCodecActive;

namespace {

// The loops over these lists run while element is 0 or more, so every list must end with this
// record.
constexpr TSyncParamRec kEnd = {-1, 0, 0};
// Unused library entries emptied under one hold of the model lock.
constexpr int kClearGroup = 64;

// The replies feed decisions in run(): parameter 0 of the codec element is compared with the local
// codec's code, and the two console information values tell whether the console is busy.
const TSyncParamRec kConsoleInfo[] = {{ElemIdx::kCodec, 0, 0},
                                      {ElemIdx::kCodec, 1, 0},
                                      {ElemIdx::kConsoleInfo, 2, 0},
                                      {ElemIdx::kConsoleInfo, 3, 0},
                                      kEnd};

// Requested first on a full run, because a run that sends asks codesMatch() after it, before
// anything else goes on. kSyncAll stands for every parameter or every channel of the element.
const TSyncParamRec kInitialPrologue[] = {
    {ElemIdx::kBackupModelName, kSyncAll, 0}, {ElemIdx::kUK_Password_Admin, kSyncAll, 0},
    {ElemIdx::kBackupCurrentFs, kSyncAll, 0}, {ElemIdx::kSetupTallow, 1, kSyncAll},
    {ElemIdx::kSetupTallowType, 0, kSyncAll}, {ElemIdx::kBackupPhantomMaster, 0, kSyncAll},
    {ElemIdx::kUK_UserLevel, 0, 0},           kEnd};

// A selective run requests this one value instead of both full prologue lists.
const TSyncParamRec kPartialPrologue[] = {{ElemIdx::kUK_UserLevel, 0, 0}, kEnd};

// Requested on full runs in both directions, with the model's procedures switched off meanwhile.
// The requests leave in the order of the records.
const TSyncParamRec kPrologue[] = {{ElemIdx::kSetupPasteFilterOut, kSyncAll, kSyncAll},
                                   {ElemIdx::kSetupBrightnessBank, 0, 0},
                                   {ElemIdx::kSetupBrightness, 0, kSyncAll},
                                   {ElemIdx::kSetupBrightness, 1, kSyncAll},
                                   {ElemIdx::kSetupBrightness, 2, kSyncAll},
                                   {ElemIdx::kBackupEffect, 2, kSyncAll},
                                   {ElemIdx::kBackupEffect, 3, kSyncAll},
                                   {ElemIdx::kBackupEffect, 4, kSyncAll},
                                   {ElemIdx::kBackupEffect, 6, kSyncAll},
                                   {ElemIdx::kBackupEffect, 0, kSyncAll},
                                   {ElemIdx::kBackupOperationLock, kSyncAll, 0},
                                   {ElemIdx::kSetupCue, kSyncAll, 0},
                                   {ElemIdx::kSetupCueInput, 0, kSyncAll},
                                   {ElemIdx::kSetupCueMix, 0, kSyncAll},
                                   {ElemIdx::kSetupCueMatrix, 0, kSyncAll},
                                   {ElemIdx::kSetupCueStereo, 0, kSyncAll},
                                   {ElemIdx::kSetupCueDCA, 0, kSyncAll},
                                   {ElemIdx::kSetupCueKeyIn, 0, kSyncAll},
                                   {ElemIdx::kSetupCueEffect, 0, kSyncAll},
                                   {ElemIdx::kSetupCueExternal, 0, kSyncAll},
                                   {ElemIdx::kSetupCueStack, 0, kSyncAll},
                                   {ElemIdx::kSetupCueStackInput, 0, kSyncAll},
                                   {ElemIdx::kSetupCueStackMix, 0, kSyncAll},
                                   {ElemIdx::kSetupCueStackMatrix, 0, kSyncAll},
                                   {ElemIdx::kSetupCueStackStereo, 0, kSyncAll},
                                   {ElemIdx::kSetupCueStackDCA, 0, kSyncAll},
                                   {ElemIdx::kSetupVandralPort, 0, 0},
                                   {ElemIdx::kSetupVandralPort, 1, 0},
                                   {ElemIdx::kSetupVandralPort, 2, 0},
                                   {ElemIdx::kSetupMIDIRx, 0, 0},
                                   {ElemIdx::kSetupMIDIRx, 1, 0},
                                   {ElemIdx::kSetupMIDIRx, 2, 0},
                                   {ElemIdx::kSetupMIDITx, 0, 0},
                                   {ElemIdx::kSetupMIDITx, 1, 0},
                                   {ElemIdx::kSetupMIDITx, 2, 0},
                                   {ElemIdx::kSetupMIDIThruPort, 0, kSyncAll},
                                   {ElemIdx::kSetupMIDIThruPort, 1, kSyncAll},
                                   {ElemIdx::kSetupRemote, 7, kSyncAll},
                                   {ElemIdx::kSetupRemote, 8, kSyncAll},
                                   {ElemIdx::kSetupMachineConfig, 0, kSyncAll},
                                   {ElemIdx::kSetupMachineConfig, 1, kSyncAll},
                                   {ElemIdx::kSetupMachineConfig, 2, kSyncAll},
                                   {ElemIdx::kSetupMachineConfig, 3, kSyncAll},
                                   {ElemIdx::kSetupMachineConfig, 4, kSyncAll},
                                   {ElemIdx::kSetupMachineConfig, 5, kSyncAll},
                                   {ElemIdx::kSetupMachineConfig, 6, kSyncAll},
                                   kEnd};

// Sent or requested, according to the direction of a full run. With the selected-channel link off,
// the key-select parameters 18 to 27, 32 and 33 are passed over, which is 12 of the 23 listed
// here.
const TSyncParamRec kEpilogue[] = {{ElemIdx::kBackupLibraryTitle, 0, kSyncAll},
                                   {ElemIdx::kBackupLibraryTitle, 1, kSyncAll},
                                   {ElemIdx::kBackupLibraryTitle, 2, kSyncAll},
                                   {ElemIdx::kBackupLibraryTitle, 3, kSyncAll},
                                   {ElemIdx::kBackupLibrary, kSyncAll, kSyncAll},
                                   {ElemIdx::kBackupEffect, 44, kSyncAll},
                                   {ElemIdx::kBackupEffect, 45, kSyncAll},
                                   {ElemIdx::kBackupKeySelect, 18, 0},
                                   {ElemIdx::kBackupKeySelect, 19, 0},
                                   {ElemIdx::kBackupKeySelect, 20, 0},
                                   {ElemIdx::kBackupKeySelect, 21, 0},
                                   {ElemIdx::kBackupKeySelect, 22, 0},
                                   {ElemIdx::kBackupKeySelect, 23, 0},
                                   {ElemIdx::kBackupKeySelect, 24, 0},
                                   {ElemIdx::kBackupKeySelect, 25, 0},
                                   {ElemIdx::kBackupKeySelect, 26, 0},
                                   {ElemIdx::kBackupKeySelect, 27, 0},
                                   {ElemIdx::kBackupKeySelect, 28, 0},
                                   {ElemIdx::kBackupKeySelect, 29, 0},
                                   {ElemIdx::kBackupKeySelect, 30, 0},
                                   {ElemIdx::kBackupKeySelect, 31, 0},
                                   {ElemIdx::kBackupKeySelect, 32, 0},
                                   {ElemIdx::kBackupKeySelect, 33, 0},
                                   {ElemIdx::kBackupKeySelect, 34, 0},
                                   {ElemIdx::kBackupKeySelect, 35, 0},
                                   {ElemIdx::kBackupKeySelect, 36, 0},
                                   {ElemIdx::kBackupKeySelect, 37, 0},
                                   {ElemIdx::kBackupKeySelect, 38, 0},
                                   {ElemIdx::kBackupKeySelect, 39, 0},
                                   {ElemIdx::kBackupKeySelect, 40, 0},
                                   {ElemIdx::kBackupNavigationSel, 0, kSyncAll},
                                   kEnd};

// The cue input element has four channels more than the model counts: 72 becomes 76. Counting and
// transferring both go through here, so that their step numbers agree.
int ChannelsOf(ILinkModel* model, int element)
{
    int n = model->channelCount(element);
    return element == ElemIdx::kSetupCueInput ? n + 4 : n;
}

// The first character becomes the highest byte: "NONE" gives 0x4E4F4E45. The cast to uint8_t keeps
// a character above 0x7F from spreading its sign into the higher bytes.
uint32_t CodeFromChars(const char c[4])
{
    return (uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
           uint8_t(c[3]);
}

// The buffer is sized before its data pointer is taken. Callers reuse one buffer for a whole list.
void BuildParamRequest(TSysExBytes& out, uint8_t device, int e, int p, int c)
{
    out.resize(MemLinkMsg::kParamRequestLength);
    MemLinkMsg::paramRequest(out.data(), device, e, p, c);
}

// Runs when the posted progress event is handled. The cast gives null for a null receiver or an
// object of another class, and then nothing is reported.
void ReportOnGui(QObject* receiver)
{
    if (auto* task = qobject_cast<TTotalRecallTask*>(receiver))
        task->ReportProgress();
}

// Fast synchronisation over the tries of a bulk transfer: off from the second
// try on, and on again when the transfer ends, however it ends.
class FastSyncForRetries {
public:
    FastSyncForRetries(std::function<void(bool)> set, bool on) : m_set(std::move(set)), m_on(on) { }
    ~FastSyncForRetries()
    {
        // Restores Fast Sync just when this object switched it off; a transfer that began without
        // it ends without it.
        if (m_switchedOff)
            m_set(true);
    }
    bool on() const { return m_on; }
    // May be called on every further try: after the first call m_on is false and the rest return
    // at once. Blocks built afterwards see on() as false and carry no marker byte.
    void retrying()
    {
        if (!m_on)
            return;
        m_set(false);
        m_on = false;
        m_switchedOff = true;
    }

private:
    std::function<void(bool)> m_set;
    bool m_on;
    bool m_switchedOff = false;
};

} // namespace

const TSyncParamRec* TTotalRecallTask::ConsoleInfoList() { return kConsoleInfo; }
const TSyncParamRec* TTotalRecallTask::InitialPrologueList() { return kInitialPrologue; }
const TSyncParamRec* TTotalRecallTask::PartialPrologueList() { return kPartialPrologue; }
const TSyncParamRec* TTotalRecallTask::PrologueList() { return kPrologue; }
const TSyncParamRec* TTotalRecallTask::EpilogueList() { return kEpilogue; }

// Parameters that follow the selected channel. They are left out of requests and sends when the
// model's selected-channel link is off.
bool TTotalRecallTask::IsSelectedChannelParam(int element, int parameter)
{
    if (element == ElemIdx::kBackupKeySelect)
        return (parameter >= 2 && parameter <= 5) || (parameter >= 18 && parameter <= 27) || parameter == 32 ||
               parameter == 33 || parameter == 50 || parameter == 51;
    // The range test relies on the cue elements from input to stereo having consecutive indexes;
    // another element placed between them would be caught too.
    return parameter == 0 && ((element >= int(ElemIdx::kSetupCueInput) && element <= int(ElemIdx::kSetupCueStereo)) ||
                              element == ElemIdx::kSetupCueKeyIn);
}

// Gives the progress steps of a list and must expand kSyncAll just as RequestParamList and
// SendParamList do. An element with 3 parameters and 16 channels, both kSyncAll, counts 48.
// Parameters skipped for the selected channel count too, since those methods advance the progress
// past them.
int TTotalRecallTask::CountParamMessages(ILinkModel* model, const TSyncParamRec* list)
{
    int n = 0;
    for (const TSyncParamRec* r = list; r->element >= 0; ++r) {
        int params = r->parameter == kSyncAll ? model->paramCount(r->element) : 1;
        int channels = r->channel == kSyncAll ? ChannelsOf(model, r->element) : 1;
        if (params > 0 && channels > 0)
            n += params * channels;
    }
    return n;
}

// Keeps the pointers without copying what they point to, so selection, model, progress handler and
// codec must stay alive until the thread has ended. A null selection means a full run; a true
// direction sends to the console.
TTotalRecallTask::TTotalRecallTask(const TSyncSelection* selection, ILinkModel* model, bool direction, unsigned flags,
                                   IMPClientProgressHandler* progress, uint8_t device, void* frameworkObject,
                                   ILinkCompression* compression, QObject* parent)
    : QThread(parent), m_selection(selection), m_model(model), m_direction(direction), m_flags(flags),
      m_progress(progress), m_device(device), m_framework(frameworkObject), m_compression(compression)
{
}

TTotalRecallTask::~TTotalRecallTask()
{
    // The owner stops and joins the thread before deleting the task; make sure.
    Cancel(kResultCancelled);
    wait();
}

// Marks the run as cancelled but does not wake a thread that waits for a reply; the runner calls
// abortReply() for that. A later call replaces the code of an earlier one.
void TTotalRecallTask::Cancel(long code)
{
    QMutexLocker lock(&m_mutex);
    // The result first: a thread that sees the cancel reads it.
    m_result = code;
    m_cancelled.store(true, std::memory_order_release);
}

// Pairs with the release store in Cancel(): a thread that reads true here also sees the result
// stored before it. No mutex is needed.
bool TTotalRecallTask::IsCancelled() { return m_cancelled.load(std::memory_order_acquire); }

QString TTotalRecallTask::ProgressText()
{
    QMutexLocker lock(&m_mutex);
    return m_text;
}

// Changes the text without reporting it. RequestBulkItem reads it back as the pattern for its
// handler, with the item and block markers still open.
void TTotalRecallTask::SetProgressText(const QString& text)
{
    QMutexLocker lock(&m_mutex);
    m_text = text;
}

int TTotalRecallTask::TotalSteps()
{
    QMutexLocker lock(&m_mutex);
    return m_total;
}

int TTotalRecallTask::DoneSteps()
{
    QMutexLocker lock(&m_mutex);
    return m_done;
}

// Adds steps, takes over the text if one is given and reports both, either through an event or
// straight from the calling thread. After a cancel nothing is counted or reported.
void TTotalRecallTask::AdvanceProgress(int steps, const QString* text, bool post)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_cancelled)
            return;
        m_done += steps;
        if (text)
            m_text = *text;
        // The report uses this copy, so a later SetProgressText() does not change what an event
        // already on its way will show.
        m_reported = m_text;
        if (post) {
            // One event stands for all the reports made until it is handled. Three quick calls
            // leave m_pending at 3 but post one event, and ReportProgress then tells the newest
            // state and sets the count back to 0.
            if (m_pending++ == 0)
                QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher,
                                            new TMarshallEvent_qarn3(this, &ReportOnGui));
            return;
        }
    }
    // Called after the block above has released m_mutex, because ReportProgress takes it again.
    ReportProgress();
}

// Sets the done steps to the total, which closes the gap left by steps that were counted but not
// needed, such as a second console information request.
void TTotalRecallTask::CompleteProgress(const QString* text, bool post)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_cancelled)
            return;
        m_done = m_total;
    }
    AdvanceProgress(0, text, post);
}

bool TTotalRecallTask::HasPendingProgress()
{
    QMutexLocker lock(&m_mutex);
    return m_pending != 0;
}

// Returns whether no report is pending any more, waiting up to timeoutMs. The thread that handles
// the events must keep running meanwhile, or the wait lasts its full time.
bool TTotalRecallTask::WaitProgressDelivered(int timeoutMs)
{
    // One deadline covers all turns of the loop, so repeated wake-ups do not lengthen the wait.
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_deliveredMutex);
    while (HasPendingProgress()) {
        // After the deadline the count is looked at once more, as the last report may have come
        // just then.
        if (!m_delivered.wait(&m_deliveredMutex, deadline))
            return !HasPendingProgress();
    }
    return true;
}

void TTotalRecallTask::ReportProgress()
{
    // Read before m_mutex is taken, so that the task's mutex is not held over a call into the
    // model.
    bool fastSync = m_model && m_model->value(ElemIdx::kCodec, kCodecActive, 0) != 0;
    QString text;
    int done, total;
    // Whoever waits for the report hears of it once the handler has it.
    struct WakeAtEnd {
        TTotalRecallTask* task;
        // Runs on the early return as well, so a waiter is also woken when nothing is told. It is
        // declared outside the locked block below: m_mutex is free again before m_deliveredMutex
        // is taken, whereas WaitProgressDelivered takes m_deliveredMutex first and m_mutex inside
        // it. Holding both here could deadlock.
        ~WakeAtEnd()
        {
            QMutexLocker lock(&task->m_deliveredMutex);
            task->m_delivered.wakeAll();
        }
    } wake {this};
    {
        QMutexLocker lock(&m_mutex);
        m_pending = 0;
        if (m_cancelled || !m_progress)
            return;
        text = fastSync ? QStringLiteral("%1 via Fast Sync").arg(m_reported) : m_reported;
        done = m_done;
        total = m_total;
    }
    // The handler is called with m_mutex released, so it may take its time or ask the task for its
    // state. The text pointer belongs to the local string and is good for the length of the call.
    m_progress->MPProgress(m_framework, done, total, reinterpret_cast<const unsigned short*>(text.utf16()));
}

// Sleeps on the steady clock, so a change of the system time does not stretch or shorten it. Zero
// or less returns at once.
void TTotalRecallTask::Pause(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
}

// Sends a message and waits for the reply that handler recognises, returning its result. With a
// following message given, the link may send that one itself once this reply is good, which saves
// the time between two requests.
long TTotalRecallTask::Wait(TLinkResponseHandler* handler, const uint8_t* msg, int length, int timeoutMs,
                            TLinkResponseHandler* nextHandler, const std::vector<uint8_t>* nextMsg)
{
    {
        QMutexLocker lock(&m_mutex);
        // A cancel may have been given the code 0; kResultCancelled is returned then, so that it
        // does not pass for success.
        if (m_cancelled)
            return m_result ? m_result.load() : kResultCancelled;
    }
    // Too long a message is refused before anything is sent. A following message that is too long
    // just loses its early start, and the plain wait below is used.
    if (length > kMaxHandledMessage)
        return kResultFail;
    long r;
    if (nextHandler && nextMsg && int(nextMsg->size()) <= kMaxHandledMessage)
        r = m_model->waitReplyThen(handler, msg, length, timeoutMs,
                                   {nextHandler, nextMsg->data(), int(nextMsg->size()), &m_cancelled});
    else
        r = m_model->waitReply(handler, msg, length, timeoutMs);
    // A good reply that arrived along with the cancel still counts as good; any failure is told as
    // the cancel.
    if (IsCancelled() && r != 0)
        return m_result ? m_result.load() : kResultCancelled;
    return r;
}

// Sets the model and tells the console, as both sides must agree. The model's value also decides
// here whether bulk blocks are built and read with the marker byte in front.
void TTotalRecallTask::SetFastSync(bool on)
{
    m_model->setValue(ElemIdx::kCodec, kCodecActive, 0, on ? 1 : 0, MAPI_ALL_CLIENTS, false);
    m_model->sendParamChange(ElemIdx::kCodec, kCodecActive, 0, on ? 1u : 0u);
}

// Calls attempt with 1, 2 and so on up to kSyncAttempts, until it returns 0, asks to give up or
// the run is cancelled. The result is that of the last try made.
long TTotalRecallTask::Retry(const std::function<long(int attempt, bool& giveUp)>& attempt)
{
    long res = 0;
    for (int n = 1; n <= kSyncAttempts; ++n) {
        bool giveUp = false;
        res = attempt(n, giveUp);
        if (res == 0 || giveUp || IsLinkCancel(res) || IsCancelled())
            break;
    }
    return res;
}

// The first try leaves the text as it is; the third adds " [retry #2]".
QString TTotalRecallTask::RetryText(const QString& text, int attempt)
{
    return attempt > 1 ? text + QStringLiteral(" [retry #%1]").arg(attempt - 1) : text;
}

// Replaces the last bracket by the item alone: "Sending Scene... [%3:%4:%5]" with item 7 gives
// "Sending Scene... [7]". Both values go in with one arg() call, so a marker inside the text is
// not filled by the number. A text without a bracket is kept whole.
QString TTotalRecallTask::ItemText(const QString& phaseText, int item)
{
    return QStringLiteral("%1 [%2]").arg(phaseText.left(phaseText.lastIndexOf(QLatin1String(" ["))),
                                         QString::number(item));
}

// Remembers an error that does not stop the run. Each call replaces the one before, so the last
// failed item is the one reported at the end.
void TTotalRecallTask::KeepSoftError(long result, const QString& phaseText, int item)
{
    QMutexLocker lock(&m_mutex);
    m_softError = result;
    m_softErrorItem = ItemText(phaseText, item);
}

// Without a selection nothing is skipped. With one, a library it does not name, a negative item
// and an item beyond its bits are all skipped: ten bits cover items 0 to 9, and item 10 is left
// out.
bool TTotalRecallTask::IsItemSkipped(int library, int item) const
{
    if (!m_selection)
        return false;
    auto it = m_selection->constFind(library);
    if (it == m_selection->constEnd() || item < 0 || item >= it->size())
        return true;
    return !it->testBit(item);
}

// ---- parameter lists ---------------------------------------------------------

long TTotalRecallTask::RequestParamList(const TSyncParamRec* list, const QString& phase, int timeoutMs)
{
    // The requests in order, each with the steps of the skipped parameters
    // before it, so that each wait can name the request that follows it.
    struct Request {
        short element, parameter, channel;
        int skipped;
    };
    std::vector<Request> requests;
    // Steps of skipped parameters gather here until the next request takes them. A skipped
    // parameter with 72 channels adds 72 to the following request, and what remains after the last
    // request is counted at the end.
    int skipped = 0;
    bool link = m_model->selChLink();
    for (const TSyncParamRec* r = list; r->element >= 0; ++r) {
        int params = r->parameter == kSyncAll ? m_model->paramCount(r->element) : 1;
        int channels = r->channel == kSyncAll ? ChannelsOf(m_model, r->element) : 1;
        for (int pi = 0; pi < params; ++pi) {
            int p = r->parameter == kSyncAll ? pi : r->parameter;
            if (!link && IsSelectedChannelParam(r->element, p)) {
                skipped += channels;
                continue;
            }
            for (int ci = 0; ci < channels; ++ci) {
                int c = r->channel == kSyncAll ? ci : r->channel;
                requests.push_back({r->element, short(p), short(c), skipped});
                skipped = 0;
            }
        }
    }
    TSysExBytes msg, nextMsg;
    // The handler of the next request once it was named to the link (its
    // request may be sent ahead); the link forgets it before it goes.
    std::unique_ptr<TParmResponseHandler> ahead;
    // Must stay declared after ahead: locals go in reverse order, so the link forgets the next
    // request before its handler is destroyed, on every way out of this method.
    struct DropNext {
        ILinkModel* model;
        ~DropNext() { model->dropNextRequest(); }
    } dropNext {m_model};
    for (size_t i = 0; i < requests.size(); ++i) {
        const Request& q = requests[i];
        // The skipped steps are told first, so that the progress stays in line with
        // CountParamMessages.
        if (q.skipped)
            AdvanceProgress(q.skipped, nullptr, true);
        if (IsCancelled())
            return m_result;
        QString text = phase.arg(q.element).arg(q.parameter).arg(q.channel);
        AdvanceProgress(1, &text, true);
        BuildParamRequest(msg, m_device, q.element, q.parameter, q.channel);
        const Request* following = i + 1 < requests.size() ? &requests[i + 1] : nullptr;
        if (following)
            BuildParamRequest(nextMsg, m_device, following->element, following->parameter, following->channel);
        const long res = Retry([&](int attempt, bool&) -> long {
            if (attempt > 1) {
                const QString retrying = RetryText(text, attempt);
                AdvanceProgress(0, &retrying, true);
            }
            // On the first try this is the handler already named to the link, whose reply may be
            // in by now. A new one would miss that reply and wait in vain.
            std::unique_ptr<TParmResponseHandler> h = std::move(ahead);
            if (!h || attempt > 1)
                h = std::make_unique<TParmResponseHandler>(q.element, q.parameter, q.channel);
            long r = 0;
            if (following) {
                // Made anew on each try, since a failed try drops the one before. After a good
                // reply it stays in ahead, and the next turn of the loop takes it as its own
                // handler.
                ahead = std::make_unique<TParmResponseHandler>(following->element, following->parameter,
                                                               following->channel);
                r = Wait(h.get(), msg.data(), int(msg.size()), timeoutMs, ahead.get(), &nextMsg);
            } else {
                r = Wait(h.get(), msg.data(), int(msg.size()), timeoutMs);
            }
            if (r != 0) {
                // The next request leaves only after a good reply.
                m_model->dropNextRequest();
                ahead.reset();
            }
            return r;
        });
        if (res != 0)
            return res;
    }
    if (skipped)
        AdvanceProgress(skipped, nullptr, true);
    return 0;
}

// Sends the model's values one by one. No reply is awaited; the pause before each message keeps
// the console from being flooded. The first failed send ends the list with its code.
long TTotalRecallTask::SendParamList(const TSyncParamRec* list, const QString& phase)
{
    bool link = m_model->selChLink();
    for (const TSyncParamRec* r = list; r->element >= 0; ++r) {
        int params = r->parameter == kSyncAll ? m_model->paramCount(r->element) : 1;
        int channels = r->channel == kSyncAll ? ChannelsOf(m_model, r->element) : 1;
        for (int pi = 0; pi < params; ++pi) {
            int p = r->parameter == kSyncAll ? pi : r->parameter;
            if (!link && IsSelectedChannelParam(r->element, p)) {
                // Skipped parameters still advance the steps, because CountParamMessages has
                // counted them.
                AdvanceProgress(channels, nullptr, true);
                continue;
            }
            for (int ci = 0; ci < channels; ++ci) {
                if (IsCancelled())
                    return m_result;
                int c = r->channel == kSyncAll ? ci : r->channel;
                Pause(m_timeouts.epiloguePauseMs);
                QString text = phase.arg(r->element).arg(p).arg(c + 1);
                AdvanceProgress(1, &text, true);
                long err = 0;
                int v = m_model->value(r->element, p, c, &err);
                // A value the model cannot give is passed over; its step has been counted above.
                if (err)
                    continue;
                long res = m_model->sendParamChange(r->element, p, c, uint32_t(v));
                if (res)
                    return res;
            }
        }
    }
    return 0;
}

// ---- bulk items --------------------------------------------------------------

long TTotalRecallTask::SendBulkItem(int item, int ackItem, const TDataBlockRec* row, const QByteArray& data)
{
    // The step is still advanced, as the counting pass includes this block like the others.
    if (row->blockNumber == -30) {
        // The current user-level block is never sent.
        AdvanceProgress(1, nullptr, true);
        return 0;
    }
    int blocks = BulkBlockCount(size_t(data.size()));
    // Data for which no block count can be given is not sent, nor is a try made.
    if (blocks == 0)
        return kResultFail;
    FastSyncForRetries fastSync([this](bool on) { SetFastSync(on); },
                                m_model->value(ElemIdx::kCodec, kCodecActive, 0) != 0);
    TSysExBytes msg, nextMsg;
    QByteArray chunk;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    struct DropNext {
        ILinkModel* model;
        ~DropNext() { model->dropNextRequest(); }
    } dropNext {m_model};
    // The message of block b (compressed while Fast Sync is on).
    auto build = [&](int b, TSysExBytes& out) -> bool {
        int offset = b * kBulkBlockBytes;
        // The last block takes what is left. With blocks of 3556 bytes, 8000 bytes split at 0,
        // 3556 and 7112, and the third block has 888.
        int n = int(data.size()) - offset < kBulkBlockBytes ? int(data.size()) - offset : kBulkBlockBytes;
        const uint8_t* blockData = bytes + offset;
        size_t blockLength = size_t(n);
        // While Fast Sync is on, each block starts with a marker byte: 1 before compressed data, 0
        // before plain data. TBulkRcvResponseHandler reads the same form on the way back.
        if (fastSync.on()) {
            chunk.clear();
            bool compressed = false;
            unsigned long maxOut = 0;
            // Blocks of 64 bytes or less are not compressed. The codec is asked for its largest
            // output first, so that the buffer below has room for it.
            if (n > 64 && m_compression &&
                m_compression->MaxCompressedSize(static_cast<unsigned long>(n), &maxOut) == 0 && maxOut > 0) {
                QByteArray out(qsizetype(maxOut), 0);
                unsigned long outLength = maxOut;
                // The compressed form is used just when it is smaller than the plain block; a
                // failed or useless compression falls back to the plain form with marker 0.
                if (m_compression->Compress(blockData, static_cast<unsigned long>(n),
                                            reinterpret_cast<uint8_t*>(out.data()), &outLength) == 0 &&
                    outLength < static_cast<unsigned long>(n)) {
                    chunk.append(char(1));
                    chunk.append(out.constData(), qsizetype(outLength));
                    compressed = true;
                }
            }
            if (!compressed) {
                chunk.append(char(0));
                chunk.append(reinterpret_cast<const char*>(blockData), n);
            }
            // Points into chunk, which the next call of build clears, so the message has to be
            // built before that.
            blockData = reinterpret_cast<const uint8_t*>(chunk.constData());
            blockLength = size_t(chunk.size());
        }
        // The message carries the index of the last block, not the number of blocks: three blocks
        // give 2.
        return BuildBulkBlock(out, m_device, row->letter, item, blocks - 1, b, blockData, blockLength) == 0;
    };
    return Retry([&](int attempt, bool& giveUp) -> long {
        if (attempt > 1) {
            Pause(m_timeouts.retryPauseMs);
            // Has to come before the first build, as that looks at on() to choose the form of the
            // block. Every try starts again from block 0.
            fastSync.retrying();
        }
        long res = 0;
        // The handler of the block sent as soon as the last one's reply came.
        std::unique_ptr<TBulkResponseHandler> ahead;
        if (!build(0, msg)) {
            // A block that cannot be built would fail in the same way again, so no further try is
            // made.
            giveUp = true;
            return kResultFail;
        }
        for (int b = 0; b < blocks && res == 0; ++b) {
            if (IsCancelled())
                return m_result;
            QString text = RetryText(QStringLiteral("%1 %2... [%3:%4:%5]")
                                         .arg(QStringLiteral("Sending"), QString::fromLatin1(row->name))
                                         .arg(item)
                                         .arg(b + 1)
                                         .arg(blocks),
                                     attempt);
            // The whole item is one step, counted with its first block on the first try; further
            // blocks and tries change just the text.
            AdvanceProgress(b == 0 && attempt == 1 ? 1 : 0, &text, true);
            std::unique_ptr<TBulkResponseHandler> h = std::move(ahead);
            // The last flag decides which reply is expected: "RBulkPkt" after a block in the
            // middle, "RBulkRcv" with a result after the final one.
            if (!h)
                h = std::make_unique<TBulkResponseHandler>(row->id, short(ackItem), b == blocks - 1);
            if (b + 1 < blocks) {
                // The following block is built before the current one is sent, so that it is ready
                // to leave when the reply comes.
                if (!build(b + 1, nextMsg)) {
                    giveUp = true;
                    return kResultFail;
                }
                ahead = std::make_unique<TBulkResponseHandler>(row->id, short(ackItem), b + 1 == blocks - 1);
                res = Wait(h.get(), msg.data(), int(msg.size()), m_timeouts.bulkBlockMs, ahead.get(), &nextMsg);
                if (res != 0) {
                    // The next block leaves only after a good reply.
                    m_model->dropNextRequest();
                    ahead.reset();
                }
                // The block just prepared becomes the current message of the next turn, and its
                // old buffer is reused for the block after that.
                msg.swap(nextMsg);
            } else {
                res = Wait(h.get(), msg.data(), int(msg.size()), m_timeouts.bulkBlockMs);
            }
        }
        return res;
    });
}

// Requests one bulk dump; the handler stores it in the model under modelItem. When next is given,
// that request is named to the link as well, and its handler waits in m_bulkAhead for the
// following call, which must ask for the same item and row to make use of it.
long TTotalRecallTask::RequestBulkItem(int item, int modelItem, const TDataBlockRec* row, const TBulkNext* next)
{
    TSysExBytes msg, nextMsg;
    if (BuildBulkRequest(msg, m_device, row->letter, item) != 0)
        return kResultFail;
    // A following request that cannot be built does not fail this one; the two are just not
    // chained.
    if (next && BuildBulkRequest(nextMsg, m_device, next->row->letter, next->item) != 0)
        next = nullptr;
    // The handler made when this request was named as the next one.
    std::unique_ptr<TLinkResponseHandler> ahead = std::move(m_bulkAhead);
    // Another item is asked for than the one named before. The link has to forget the old handler
    // before it is destroyed, as it was given a bare pointer.
    if (ahead && (m_bulkAheadItem != item || m_bulkAheadRow != row)) {
        m_model->dropNextRequest();
        ahead.reset();
    }
    FastSyncForRetries fastSync([this](bool on) { SetFastSync(on); },
                                m_model->value(ElemIdx::kCodec, kCodecActive, 0) != 0);
    // The pattern set by the caller. The handler fills its open markers with item, block and block
    // count as the blocks arrive.
    const QString text = ProgressText();
    // A retry is told as it starts, with the item alone ("Receiving Current
    // Scene... [512] [retry #1]", as a skipped item is named): no block may
    // come to tell it, and the step under way is this item's, not the one
    // whose last block came before.
    const QString alone = ItemText(text, item);
    return Retry([&](int attempt, bool&) -> long {
        const QString t = RetryText(text, attempt);
        if (attempt > 1) {
            const QString retrying = RetryText(alone, attempt);
            AdvanceProgress(0, &retrying, true);
            fastSync.retrying();
        }
        // A dump that stopped halfway is re-requested from its first block.
        std::unique_ptr<TLinkResponseHandler> h = std::move(ahead);
        // The first try takes over the handler that may already have received blocks. Later tries
        // need a fresh one, because a handler keeps its block number and its gathered bytes.
        if (!h || attempt > 1)
            h = std::make_unique<TBulkRcvResponseHandler>(t, this, m_model, m_compression, short(item), row->letter,
                                                          row->blockNumber, short(modelItem));
        if (!next)
            return Wait(h.get(), msg.data(), int(msg.size()), m_timeouts.bulkRequestMs);
        // Kept in the task rather than on the stack, since it has to outlive this call and receive
        // the next dump.
        m_bulkAhead = std::make_unique<TBulkRcvResponseHandler>(next->text, this, m_model, m_compression,
                                                                short(next->item), next->row->letter,
                                                                next->row->blockNumber, short(next->modelItem));
        m_bulkAheadItem = next->item;
        m_bulkAheadRow = next->row;
        const long r =
            Wait(h.get(), msg.data(), int(msg.size()), m_timeouts.bulkRequestMs, m_bulkAhead.get(), &nextMsg);
        if (r != 0) {
            // The next request leaves only after a good reply.
            m_model->dropNextRequest();
            m_bulkAhead.reset();
        }
        return r;
    });
}

// Marks the entries the console does not use, by asking from q on for the next used range. With
// lastEntry 100, a reply of 5 to 10 marks 0 to 4 and goes on at 11; a reply of none then marks 11
// to 100. On an error the bits set so far stay.
long TTotalRecallTask::QueryUsage(const TDataBlockRec* row, int lastEntry, QBitArray* unused)
{
    TSysExBytes msg;
    int q = 0;
    while (q <= lastEntry && !IsCancelled()) {
        QString text = QStringLiteral("%1 %2... [%3]")
                           .arg(QStringLiteral("Requesting Usage for"), QString::fromLatin1(row->name))
                           .arg(q);
        AdvanceProgress(0, &text, true);
        if (BuildLibExist(msg, m_device, row->id, q) != 0)
            return kResultFail;
        // The handler writes its answer into these locals, which live until the wait is over.
        uint8_t used = 0;
        short first = 0, last = 0;
        TLibExistsResponseHandler h(&used, &first, &last, row->id);
        long res = Wait(&h, msg.data(), int(msg.size()), m_timeouts.libCommandMs);
        if (res != 0)
            return res;
        // Nothing from q on is in use, so the rest is marked and no further query is needed.
        if (!used) {
            for (int e = q; e <= lastEntry && e < unused->size(); ++e)
                unused->setBit(e);
            return 0;
        }
        for (int e = q; e < first && e < unused->size(); ++e)
            unused->setBit(e);
        // A reply that does not move the query on ends it (a console that
        // answered the same range again would otherwise be asked forever).
        if (last < q)
            return 0;
        q = last + 1;
    }
    return 0;
}

// Empties one entry on the console. The request is built once and sent unchanged on each try,
// while each try gets a handler of its own.
long TTotalRecallTask::ClearConsoleEntry(const TDataBlockRec* row, int entry, const QString& text)
{
    TSysExBytes msg;
    if (long res = BuildLibEdit(msg, m_device, 2, entry, entry, entry, row->id))
        return res;
    // Asked again after a lost reply, as a bulk item is sent again: one lost
    // reply must not end the whole synchronisation.
    return Retry([&](int attempt, bool&) -> long {
        if (attempt > 1) {
            const QString retrying = RetryText(text, attempt);
            AdvanceProgress(0, &retrying, true);
            Pause(m_timeouts.retryPauseMs);
        }
        TLibEditResponseHandler h(row->id, short(entry), "RLibClr_");
        return Wait(&h, msg.data(), int(msg.size()), m_timeouts.libCommandMs);
    });
}

// Walks the block table twice, for the current data and for the library entries. With countOnly it
// transfers nothing and adds up the steps. Both uses must visit the same items, or the progress
// would not match its total. A timeout or cancel returns at once; other errors are kept and the
// walk goes on.
long TTotalRecallTask::TransferDataBlocks(bool send, bool countOnly, int* steps)
{
    int count = 0;
    bool selective = m_selection != nullptr;
    const TDataBlockRec* table = DataBlockTable(kDataBlockTableKind);
    const QString current = send ? QStringLiteral("Sending Current") : QStringLiteral("Receiving Current");
    // A bulk request named as the next one and never sent is forgotten.
    struct DropAhead {
        TTotalRecallTask* task;
        ~DropAhead()
        {
            // Runs on every return. The link is told to forget the request first, and then its
            // handler is destroyed.
            if (task->m_bulkAhead)
                task->m_model->dropNextRequest();
            task->m_bulkAhead.reset();
        }
    } dropAhead {this};
    // A full run takes a row just when both flags are set, hence the comparison with the whole
    // mask; testing for non-zero would accept either one.
    auto takeCurrent = [&](const TDataBlockRec* row) {
        return selective ? (row->flags & kBlockSelectiveCurrent) != 0
                         : (row->flags & (kBlockFull | kBlockFullCurrent)) == (kBlockFull | kBlockFullCurrent);
    };
    // The two names go in with one arg() call and fill %1 and %2. The markers %3 to %5 stay open
    // for item, block and block count.
    auto currentText = [&](const TDataBlockRec* row) {
        return QStringLiteral("%1 %2... [%3:%4:%5]").arg(current, QString::fromLatin1(row->name));
    };
    // The current item requested after (row, j), if any.
    auto nextCurrent = [&](const TDataBlockRec* row, int j, TBulkNext* next) -> bool {
        // Looks on from the item after j in the same row, then from the start of each later row.
        // It must pass over the same items as the loop below, or the request named ahead would be
        // the wrong one and be dropped.
        for (const TDataBlockRec* r = row; r->recordType != kTableEnd; ++r) {
            if (!takeCurrent(r))
                continue;
            for (int k = r == row ? j + 1 : 0; k < r->count; ++k) {
                if (selective && IsItemSkipped(r->blockNumber, r->firstModelItem + k))
                    continue;
                *next = {r->firstBulkItem + k, r->firstModelItem + k, r, RetryText(currentText(r), 1)};
                return true;
            }
        }
        return false;
    };
    // Pass 1: the current data of the blocks.
    for (const TDataBlockRec* row = table; row->recordType != kTableEnd; ++row) {
        if (!takeCurrent(row))
            continue;
        for (int j = 0; j < row->count; ++j) {
            if (countOnly) {
                // Counted before the selection is looked at, because a skipped item also advances
                // one step.
                ++count;
                continue;
            }
            if (IsCancelled())
                return m_result;
            int item = row->firstModelItem + j;
            int bulkItem = row->firstBulkItem + j;
            if (selective && IsItemSkipped(row->blockNumber, item)) {
                QString text = QStringLiteral("%1 %2... [%3]")
                                   .arg(QStringLiteral("Skipping Current"), QString::fromLatin1(row->name))
                                   .arg(item);
                AdvanceProgress(1, &text, true);
                continue;
            }
            QString text = currentText(row);
            long res;
            if (send) {
                QByteArray data;
                res = m_model->readLibData(true, row->blockNumber, item, &data);
                SetProgressText(text);
                // The item was readable. Otherwise its step is counted without a transfer, and the
                // read error is kept as a soft error further down.
                if (res == 0)
                    res = SendBulkItem(bulkItem, bulkItem, row, data);
                else
                    AdvanceProgress(1, nullptr, true);
            } else {
                SetProgressText(text);
                TBulkNext next;
                res = RequestBulkItem(bulkItem, item, row, nextCurrent(row, j, &next) ? &next : nullptr);
            }
            // A silent console or a cancel ends the transfer here. Any other error concerns this
            // item alone and lets the next one go on.
            if (res == kResultTimeout || IsLinkCancel(res) || IsCancelled())
                return res;
            if (res != 0)
                KeepSoftError(res, text, bulkItem);
        }
    }
    // Pass 2: the stored library entries.
    if (!(m_flags & kSyncNoLibraries)) {
        for (const TDataBlockRec* row = table; row->recordType != kTableEnd; ++row) {
            // Rows with a negative block number have no library entries and are left to the first
            // pass.
            if (row->blockNumber < 0 || !(row->flags & (selective ? kBlockSelectiveEntries : kBlockFull)))
                continue;
            TMemLibCounts_qarn3 counts;
            if (m_model->libInfo(row->blockNumber, &counts) != 0)
                continue;
            int last = counts.lastEntry;
            // Every entry after the presets: the library information's first
            // entry is already the first one above them. Entry 0 (the scenes'
            // initial data) is never transferred.
            int start = counts.firstEntry == 0 ? 1 : counts.firstEntry;
            if (countOnly) {
                // Both ends are included: entries 1 to 300 make 300 steps. A library whose last
                // entry lies before the start adds none.
                if (last >= start)
                    count += last - start + 1;
                continue;
            }
            // All bits start as used. An entry beyond the 512 bits is treated as used too, so it
            // is transferred rather than emptied.
            QBitArray unused(512);
            // A selective receive does without the query and requests every chosen entry. A query
            // that fails without a cancel does not stop the run; entries not marked by then are
            // treated as used.
            if (!selective || send) {
                long q = QueryUsage(row, last, &unused);
                if (IsLinkCancel(q) || IsCancelled())
                    return IsCancelled() ? m_result.load() : q;
            }
            // The entries the console does not use are emptied here one after
            // another, in groups under the model lock (as the event pusher
            // feeds a drain), with their alerts held: the notification task
            // and the GUI thread, woken by each write, would otherwise take
            // the model mutex between every two.
            std::optional<MemAPITask_qarn3::HoldAlerts> held;
            int inGroup = 0;
            // Ends a group and does nothing when none is open. Whether alerts were held back is
            // read before the holder goes, and the notifications are woken after the unlock, so
            // that they do not run straight into the locked model.
            auto release = [&] {
                if (!held)
                    return;
                const bool alerted = held->alerted();
                held.reset();
                m_model->lockModel(false);
                inGroup = 0;
                if (alerted)
                    m_model->alertNotifications();
            };
            // The phase text of this library's entries, and of an entry done
            // at once (its one block of one).
            const QString text = QStringLiteral("%1 %2... [%3:%4:%5]")
                                     .arg(send ? QStringLiteral("Sending") : QStringLiteral("Receiving"),
                                          QString::fromLatin1(row->name));
            const QString one = QStringLiteral("1");
            for (int e = start; e <= last; ++e) {
                if (IsCancelled()) {
                    release();
                    return m_result;
                }
                if (selective && IsItemSkipped(row->blockNumber, e)) {
                    QString skipping = QStringLiteral("%1 %2... [%3]")
                                           .arg(QStringLiteral("Skipping"), QString::fromLatin1(row->name))
                                           .arg(e);
                    AdvanceProgress(1, &skipping, true);
                    continue;
                }
                bool consoleUnused = e < unused.size() && unused.testBit(e);
                long res = 0;
                if (send) {
                    QByteArray data;
                    m_model->entryBuffer(row->blockNumber, e, &data);
                    SetProgressText(text);
                    // An entry with data in the model is sent. An empty one is cleared on the
                    // console, unless the console does not use it anyway.
                    if (!data.isEmpty()) {
                        res = SendBulkItem(e, e, row, data);
                    } else {
                        const QString done = text.arg(QString::number(e), one, one);
                        AdvanceProgress(1, &done, true);
                        if (!consoleUnused)
                            res = ClearConsoleEntry(row, e, done);
                    }
                } else if (consoleUnused) {
                    const QString done = text.arg(QString::number(e), one, one);
                    // The first unused entry opens the group, and the following ones share its
                    // lock.
                    if (!held) {
                        m_model->lockModel(true);
                        held.emplace();
                    }
                    // A write without data empties the entry in the model.
                    res = m_model->writeLibData(row->blockNumber, e, nullptr, 0, 1);
                    AdvanceProgress(1, &done, true);
                    // The lock is given up after each 64 entries. A run of 200 unused ones is thus
                    // written in groups of 64, 64, 64 and 8, the last ended by the next release().
                    if (++inGroup == kClearGroup)
                        release();
                } else {
                    // The model must not stay locked while this thread waits for the console.
                    release();
                    SetProgressText(text);
                    // The entry after it, when it is fetched too, is asked for
                    // as soon as this one's dump is in.
                    TBulkNext next {e + 1, e + 1, row, text};
                    // Chained just when the next turn will really request that entry: it is within
                    // the range, selected, and not known as unused.
                    const bool chained = e + 1 <= last && !(selective && IsItemSkipped(row->blockNumber, e + 1)) &&
                                         !(e + 1 < unused.size() && unused.testBit(e + 1));
                    res = RequestBulkItem(e, e, row, chained ? &next : nullptr);
                }
                if (res == kResultTimeout || IsLinkCancel(res) || IsCancelled()) {
                    release();
                    return res;
                }
                if (res != 0)
                    KeepSoftError(res, text, e);
            }
            // Closes a group that ended with the library, before the next one queries the console.
            release();
        }
    }
    if (steps)
        *steps = count;
    return 0;
}

// ---- the run -----------------------------------------------------------------

void TTotalRecallTask::run()
{
    {
        QMutexLocker lock(&m_mutex);
        m_softError = 0;
        m_softErrorItem.clear();
        // A cancel that came before the thread got going keeps its code.
        if (!m_cancelled)
            m_result = 0;
        m_total = 1;
        m_done = 0;
    }
#ifdef __linux__
    // The pauses of the console's pacing end on time: this thread's timers
    // are not coalesced with others (the default lets them run 50 us late).
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    m_clock.start();
    bool selective = m_selection != nullptr;
    bool fastSyncPossible = m_compression && (m_flags & kSyncFastSyncAllowed);
    m_fastSyncTried = false;

    // Count.
    int steps = 0;
    // The counting pass uses the same direction and tables as the transfer later, so the total
    // fits the steps it will advance.
    TransferDataBlocks(m_direction, true, &steps);
    // The console information counts twice because it is requested again after Fast Sync is set.
    // If that does not happen, CompleteProgress makes up the difference, as it does for the extra
    // 1.
    int total = 1 + 2 * CountParamMessages(m_model, kConsoleInfo) +
                CountParamMessages(m_model, selective ? kPartialPrologue : kInitialPrologue) + steps;
    if (!selective)
        total += CountParamMessages(m_model, kPrologue) + CountParamMessages(m_model, kEpilogue);
    {
        QMutexLocker lock(&m_mutex);
        m_total = total;
    }

    auto ok = [this]() {
        QMutexLocker lock(&m_mutex);
        return m_result == 0 && !m_cancelled;
    };
    // Also called with 0, which keeps the run good. After a cancel it changes nothing, so the
    // cancel's code stays the result.
    auto fail = [this](long code) {
        QMutexLocker lock(&m_mutex);
        if (!m_cancelled)
            m_result = code;
    };

    if (ok())
        fail(RequestParamList(kConsoleInfo, QStringLiteral("Receiving Console Information...[%1:%2:%3]"),
                              m_timeouts.consoleInfoMs));
    long busy = 0;
    // Any bit set in the low 12 bits of the first value, or in the low 23 bits of the second,
    // means busy. A selective run goes ahead without this test.
    if (!selective) {
        if (m_model->value(ElemIdx::kConsoleInfo, 2, 0) & 0xFFF)
            busy = kSyncConsoleBusy1;
        else if (m_model->value(ElemIdx::kConsoleInfo, 3, 0) & 0x7FFFFF)
            busy = kSyncConsoleBusy2;
    }
    // A failed console information request does not stop the run; the busy codes do.
    {
        QMutexLocker lock(&m_mutex);
        if (!m_cancelled)
            m_result = busy;
    }
    if (ok() && fastSyncPossible) {
        char code[4];
        // Without a codec id the code becomes "NONE", for which Fast Sync is not used even if the
        // console reports the same.
        if (m_compression->CodecId(code) != 0)
            std::memcpy(code, "NONE", 4);
        uint32_t consoleCode = uint32_t(m_model->value(ElemIdx::kCodec, 0, 0));
        bool use = consoleCode == CodeFromChars(code) && std::memcmp(code, "NONE", 4) != 0;
        SetFastSync(use);
        m_fastSyncTried = true;
        Pause(m_timeouts.fastSyncSettleMs);
        // The outcome of this second request is not kept: the result is set back to 0 below,
        // unless the run was cancelled.
        RequestParamList(kConsoleInfo, QStringLiteral("Verifying Console Information...[%1:%2:%3]"),
                         m_timeouts.consoleInfoMs);
        QMutexLocker lock(&m_mutex);
        if (!m_cancelled)
            m_result = 0;
    } else if (ok()) {
        // Without a codec or the permission flag, Fast Sync is switched off explicitly, so that a
        // value left on in the model or console does not shape the transfer.
        SetFastSync(false);
    }

    if (ok()) {
        if (selective) {
            fail(RequestParamList(kPartialPrologue, QStringLiteral("Receiving partial Prologue...[%1:%2:%3]"),
                                  m_timeouts.paramMs));
        } else {
            fail(RequestParamList(kInitialPrologue, QStringLiteral("Receiving initial Prologue...[%1:%2:%3]"),
                                  m_timeouts.paramMs));
            // Checked just when sending, and after the initial prologue has brought in the
            // console's values. A mismatch stops the run before any data is sent.
            if (ok() && m_direction && !m_model->codesMatch())
                fail(kSyncAdminCodeWrong);
            if (ok()) {
                // The former state is put back whether or not the list succeeded, as fail()
                // returns normally.
                bool was = m_model->setProceduresEnabled(false);
                fail(
                    RequestParamList(kPrologue, QStringLiteral("Receiving Prologue...[%1:%2:%3]"), m_timeouts.paramMs));
                m_model->setProceduresEnabled(was);
            }
        }
    }
    if (ok())
        fail(TransferDataBlocks(m_direction, false, nullptr));
    // A selective run has no epilogue. The total counts it for full runs alone as well.
    if (ok() && !selective) {
        if (m_direction)
            fail(SendParamList(kEpilogue, QStringLiteral("Sending Epilogue...[%1:%2:%3]")));
        else
            fail(RequestParamList(kEpilogue, QStringLiteral("Receiving Epilogue...[%1:%2:%3]"), m_timeouts.paramMs));
    }
    // Not tied to ok(): Fast Sync must also be switched off after an error or a cancel. It covers
    // the case where the codes did not match, too.
    if (m_fastSyncTried)
        SetFastSync(false);

    m_finished.fetch_add(1);
    long result;
    bool cancelled;
    QString failedItem; // the item of a soft error that ends the run
    {
        QMutexLocker lock(&m_mutex);
        // A soft error becomes the result just when nothing fatal came before, and its item is
        // taken along for the report.
        if (m_result == 0) {
            m_result = m_softError.load();
            failedItem = m_softErrorItem;
        }
        result = m_result;
        cancelled = m_cancelled;
    }
    // A cancelled run tells nothing more; the caller gets the code from the result.
    if (!cancelled) {
        QString text = result == 0 ? QStringLiteral("Operation succeeded")
                                   : QStringLiteral("Failure [%1]").arg(m_model->translateErrorCode(result));
        if (m_progress && result != 0 && !failedItem.isEmpty()) {
            // The run went on past the item that failed: the step before the
            // end names that item, not the last step reached (a fatal error
            // ends the run at its own step, which is the last one told).
            AdvanceProgress(0, &failedItem, true);
            // Waits for the item's report to be delivered, because reports still pending are
            // merged and the closing text would replace it.
            WaitProgressDelivered(m_timeouts.pendingPolls * m_timeouts.pendingPollMs);
        }
        if (m_progress) {
            text = QStringLiteral("%1 [%2 secs]").arg(text).arg(m_clock.elapsed() / 1000);
            CompleteProgress(&text, true);
            // The last report reaches the handler before the result does.
            if (!WaitProgressDelivered(m_timeouts.pendingPolls * m_timeouts.pendingPollMs))
                Cancel(result);
            // Sent for a failure alone; success is told by the closing text and by the value
            // Synchronize returns.
            if (result != 0)
                m_progress->MPResult(nullptr, HRESULT(result));
        } else {
            SetProgressText(text);
        }
    }
    // The soft error is the synchronisation's result; keep the fatal one there too.
    m_softError = result;
}

// ---- the runner ----------------------------------------------------------------

TSyncRunner::TSyncRunner(ILinkModel* model, ILinkCompression* compression, Hooks hooks)
    : m_model(model), m_compression(compression), m_hooks(std::move(hooks))
{
}

TSyncRunner::~TSyncRunner() { StopAndJoin(); }

bool TSyncRunner::Running()
{
    QMutexLocker lock(&m_taskMutex);
    return m_task && m_task->isRunning();
}

// Runs one synchronisation and returns its result when the thread has ended. The finished task
// stays in m_task until the next call or StopAndJoin deletes it, so that a cancel arriving late
// still finds an object.
long TSyncRunner::Synchronize(const TSyncSelection* selection, bool direction, unsigned flags,
                              IMPClientProgressHandler* progress, long* cancel, void* frameworkObject, uint8_t device)
{
    TTotalRecallTask* task;
    {
        QMutexLocker lock(&m_taskMutex);
        // The task of the run before is joined before it is deleted, as a running thread must not
        // lose its object.
        if (m_task) {
            m_task->wait();
            delete m_task;
            m_task = nullptr;
        }
        if (m_hooks.suspendMeters)
            m_hooks.suspendMeters();
        if (m_hooks.startSynchronize)
            m_hooks.startSynchronize();
        task = new TTotalRecallTask(selection, m_model, direction, flags, progress, device, frameworkObject,
                                    m_compression);
        task->SetTimeouts(m_timeouts);
        m_task = task;
        // Tells StopAndJoin that this call still uses the task, which then joins the thread but
        // leaves the object in place.
        ++m_inSynchronize;
        task->start();
    }
    bool gui = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    bool cancelSent = false;
    while (!task->wait(5)) {
        // On the GUI thread the events are handled here, between waits of 5 ms. Otherwise the
        // progress reports posted by the task would stay undelivered while this call blocks that
        // thread.
        if (gui)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The caller sets the cancel from another thread: it is read atomically.
        const long code = cancel ? std::atomic_ref<long>(*cancel).load(std::memory_order_acquire) : 0;
        if (code && !cancelSent) {
            cancelSent = true;
            // CancelRecall wakes the pending wait and sets kResultCancelled; the call after it
            // replaces that with the caller's own code. In the other order the code would be lost.
            // The flag keeps this from being repeated on each turn.
            CancelRecall(0);
            task->Cancel(code);
        }
    }
    if (gui)
        QCoreApplication::processEvents(); // deliver the last progress report
    long result = task->Result();
    // Follows a receive that included the libraries, whatever its result, since entries may have
    // been overwritten before an error ended it.
    if (!direction && !(flags & kSyncNoLibraries) && m_hooks.clearUndo)
        m_hooks.clearUndo();
    if (m_hooks.synchronized)
        m_hooks.synchronized();
    if (m_hooks.resumeMeters)
        m_hooks.resumeMeters();
    QMutexLocker lock(&m_taskMutex);
    --m_inSynchronize;
    return result;
}

// Returns 0 whether or not a task was there or has ended in time. With timeoutMs of 0 or less it
// gives the signal and does not wait.
long TSyncRunner::CancelRecall(int timeoutMs)
{
    TTotalRecallTask* task;
    {
        QMutexLocker lock(&m_taskMutex);
        task = m_task;
        if (!task)
            return 0;
        // Cancelled before the reply is aborted: the thread woken by the abort then already finds
        // the flag set, and no further try is started.
        task->Cancel(kResultCancelled);
        m_model->abortReply(kResultCancelled);
    }
    if (timeoutMs > 0)
        task->wait(QDeadlineTimer(timeoutMs));
    return 0;
}

// Ends the thread and waits for it without a time limit. Does nothing when there is no task, so it
// can be called again from the destructor.
void TSyncRunner::StopAndJoin()
{
    QMutexLocker lock(&m_taskMutex);
    if (!m_task)
        return;
    m_task->Cancel(kResultCancelled);
    m_model->abortReply(kResultCancelled);
    m_task->wait();
    // A synchronise call still looking at the task deletes it on its next run.
    if (m_inSynchronize == 0) {
        delete m_task;
        m_task = nullptr;
    }
}
