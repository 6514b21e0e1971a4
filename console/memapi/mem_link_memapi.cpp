/*
 * Lets the console link work on the memory interface: model calls are forwarded, and reply
 * handlers are wrapped in bridges that the interface can offer incoming messages to. Waits take
 * turns, and a wait may name the request that follows it, which the thread matching the first
 * reply then sends at once. A worker thread runs library commands that block. The link state owns
 * all of this and stops its threads before deleting the objects they may use.
 */
#include "console/memapi/mem_link_memapi.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMutexLocker>

#include <vector>

#include "console/library/mem_lib_base.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_lib_info.h"
#include "console/memapi/mem_meters.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/memapi/mem_qobject.h"
#include "console/memapi/mem_user_key_file.h"
#include "console/memapi/mem_version_check.h"
#include "console/model/mem_element.h"
#include "platform/memapi/mem_task.h"
#include "platform/sdk/client_services.h"
#include "platform/sdk/prefs_query.h"

// ---- handler bridge ------------------------------------------------------------------

TLinkHandlerBridge::TLinkHandlerBridge(IMemAPI* model, TLinkResponseHandler* inner)
    : TResponseHandler_qarn3(model), m_inner(inner)
{
}

// Passes the inner handler's result on to the bridge, whose own wait then ends. The inner handler
// has completed already, so the timeout of 0 does not hold up the matching thread.
void TLinkHandlerBridge::Complete()
{
    if (m_inner->completed())
        msgReceived(m_inner->waitCompleted(0));
}

bool TLinkHandlerBridge::match(const unsigned char* s, int length)
{
    // Once completed, further messages are refused, so a second similar reply is left to others.
    if (!s || length <= 0 || completed())
        return false;
    // The dispatcher's message starts four bytes before s (43 dd 3E xx); the
    // console link's handlers read whole messages, F0 included.
    std::vector<uint8_t> whole;
    // F0, four bytes before s and length bytes from s: a length of 20 makes 25. The caller must
    // keep those four bytes readable.
    whole.reserve(size_t(length) + 5);
    whole.push_back(0xF0);
    whole.insert(whole.end(), s - 4, s + length);
    bool taken = m_inner->matchMessage(whole.data(), int(whole.size()));
    Complete();
    // Taken and completed are separate: a handler may take a message and still wait for more.
    return taken;
}

void TLinkHandlerBridge::completing(long result)
{
    // An aborted or failed wait must not set off the request that was to follow a good reply.
    if (result != 0)
        return;
    if (TMemApiLinkModel* link = m_followUp.load(std::memory_order_acquire))
        link->SendNextRequest(this);
}

bool TLinkHandlerBridge::match(short element, short parameter, short channel)
{
    if (completed())
        return false;
    bool taken = m_inner->matchParam(element, parameter, channel);
    Complete();
    return taken;
}

// ---- the memory interface as the link's model -------------------------------------------

int TMemApiLinkModel::elementCount() { return m_owner->MAPI_elementCount(nullptr); }
int TMemApiLinkModel::paramCount(int element) { return m_owner->MAPI_paramCount(short(element), nullptr); }
int TMemApiLinkModel::channelCount(int element) { return m_owner->MAPI_channelCount(short(element), nullptr); }

int TMemApiLinkModel::value(int element, int parameter, int channel, long* err)
{
    int e = 0;
    int v = m_owner->MAPI_getValue(short(element), short(parameter), short(channel), 0, &e);
    if (err)
        *err = e;
    return v;
}

long TMemApiLinkModel::setValue(int element, int parameter, int channel, int value, unsigned mask, bool send)
{
    return m_owner->MAPI_setValue(short(element), short(parameter), short(channel), value, mask, send ? 1 : 0);
}

long TMemApiLinkModel::sendParamChange(int element, int parameter, int channel, uint32_t value)
{
    return m_owner->MAPI_sendParamChange(short(element), short(parameter), short(channel), value);
}

bool TMemApiLinkModel::selChLink() { return m_owner->MAPI_selChLink(nullptr); }

// Returns the earlier setting so that the caller can restore it later; without an element 0
// nothing changes and the answer is true.
bool TMemApiLinkModel::setProceduresEnabled(bool on)
{
    QMutexLocker lock(&m_owner->modelMutex());
    CElement* e = m_owner->elementAt(0);
    if (!e)
        return true;
    bool was = e->GetProceduresEnabled();
    e->SetProceduresEnabled(on, true);
    return was;
}

QString TMemApiLinkModel::translateErrorCode(long code)
{
    QString text;
    m_owner->MAPI_translateErrorCode(code, &text);
    return text;
}

uint8_t TMemApiLinkModel::deviceNumber() { return m_owner->deviceNumber(); }
bool TMemApiLinkModel::connected() { return m_owner->isConnected(); }
quint32 TMemApiLinkModel::onlineState() { return m_owner->MAPI_online(); }
void TMemApiLinkModel::setOnlineState(quint32 state) { m_owner->MAPI_setOnline(state); }
QWidget* TMemApiLinkModel::dialogParent() { return m_owner->MAPI_workspace(nullptr); }

long TMemApiLinkModel::sendMIDI(const uint8_t* bytes, int length) { return m_owner->MAPI_sendMIDI(bytes, length); }

long TMemApiLinkModel::sendMIDIWithoutWaiting(const uint8_t* bytes, int length)
{
    // The result is passed on unchanged, so link callers can recognise it only while both
    // constants are equal.
    static_assert(ILinkModel::kSendWouldWait == PellorIMemAPI::kSendWouldWait);
    return m_owner->sendWithoutWaiting(bytes, length);
}

long TMemApiLinkModel::waitReply(TLinkResponseHandler* handler, const uint8_t* msg, int length, int timeoutMs)
{
    // A wait that names no request to follow it.
    return waitReplyThen(handler, msg, length, timeoutMs, {nullptr, nullptr, 0, nullptr});
}

// Waits for one reply and may prepare the next request. With A now and B next, A's reply sends B;
// the following call with B's handler finds its bridge ready and only waits. After a call that
// named a next request, the same thread must wait again or call dropNextRequest, or the turn stays
// taken and other waiters block.
long TMemApiLinkModel::waitReplyThen(TLinkResponseHandler* handler, const uint8_t* msg, int length, int timeoutMs,
                                     const TNextRequest& next)
{
    if (!handler)
        return kResultFail;
    TakeTurn();
    bool sent = false;
    std::unique_ptr<TLinkHandlerBridge> bridge = TakeNext(handler, &sent);
    if (!bridge)
        bridge = std::make_unique<TLinkHandlerBridge>(m_owner, handler);
    if (next.handler && next.msg && next.length > 0) {
        QMutexLocker lock(&m_nextMutex);
        m_next = std::make_unique<TLinkHandlerBridge>(m_owner, next.handler);
        // The message is copied, but the handler and the cancel flag are only pointed to, so both
        // must outlive the pending request.
        m_nextMsg.assign(next.msg, next.msg + next.length);
        m_nextCancelled = next.cancelled;
        m_nextSent = false;
        // A reply that came already does not send it: the next wait does.
        bridge->SetFollowUp(this);
    }
    const long r = Wait(bridge.get(), sent, msg, length, timeoutMs);
    EndTurn();
    return r;
}

// The mutex is not recursive: a thread that kept its turn would deadlock by locking it again, so
// it only clears the mark. Only the keeping thread stores its own id, so no other thread can pass
// this test.
void TMemApiLinkModel::TakeTurn()
{
    // Kept from this thread's last wait, or taken now.
    if (m_turnKeeper.load(std::memory_order_acquire) == QThread::currentThreadId())
        m_turnKeeper.store(nullptr, std::memory_order_release);
    else
        m_waitMutex.lock();
}

// Either leaves the mutex locked and notes this thread as keeper, or unlocks it; the next TakeTurn
// or dropNextRequest on this thread relies on that mark.
void TMemApiLinkModel::EndTurn()
{
    bool keep;
    {
        QMutexLocker lock(&m_nextMutex);
        keep = m_next != nullptr;
    }
    // While the request that follows is pending, no other waiter's handler
    // takes its reply.
    if (keep)
        m_turnKeeper.store(QThread::currentThreadId(), std::memory_order_release);
    else
        m_waitMutex.unlock();
}

// Hands out the prepared bridge only if it was made for this very handler, with sent telling
// whether its message is out already. If it was not sent, the caller's own msg is used, so it must
// be passed again. A bridge for another handler is discarded.
std::unique_ptr<TLinkHandlerBridge> TMemApiLinkModel::TakeNext(TLinkResponseHandler* handler, bool* sent)
{
    std::unique_ptr<TLinkHandlerBridge> taken, stale;
    {
        QMutexLocker lock(&m_nextMutex);
        if (m_next && m_next->Inner() == handler) {
            taken = std::move(m_next);
            *sent = m_nextSent;
        } else {
            stale = std::move(m_next);
        }
        m_nextSent = false;
    }
    // Done after m_nextMutex is left, so no handler code runs under it.
    if (stale)
        stale->release();
    return taken;
}

long TMemApiLinkModel::Wait(TLinkHandlerBridge* bridge, bool sent, const uint8_t* msg, int length, int timeoutMs)
{
    {
        // Published so that abortReply can reach the wait; the mutex is not held during the wait
        // itself, or an abort would have to sit it out.
        QMutexLocker lock(&m_bridgeMutex);
        m_bridge = bridge;
    }
    // A request sent ahead is only waited for (its reply may be in already).
    const long r = sent ? bridge->awaitReply(timeoutMs) : bridge->wait(msg, length, timeoutMs);
    // Cleared before the caller destroys the bridge; abortReply uses the pointer under the same
    // mutex and so cannot touch a dead one.
    QMutexLocker lock(&m_bridgeMutex);
    m_bridge = nullptr;
    return r;
}

// Runs on the thread that delivers replies, so it must not block and uses the send that gives up
// instead of waiting.
void TMemApiLinkModel::SendNextRequest(TLinkHandlerBridge* done)
{
    QMutexLocker lock(&m_nextMutex);
    // Nothing to send if the request was dropped or taken over by a wait, or has left already; the
    // last test avoids sending it twice.
    if (!m_next || m_nextSent || m_nextMsg.empty())
        return;
    // A cancelled request stays in its slot unsent until a later wait or dropNextRequest removes
    // it.
    if (m_nextCancelled && m_nextCancelled->load(std::memory_order_acquire))
        return;
    // Installed before it leaves: its reply finds it.
    m_owner->MAPI_setResponseHandler(m_next.get());
    const bool sentNow = m_owner->sendWithoutWaiting(m_nextMsg.data(), int(m_nextMsg.size())) == S_OK;
    if (sentNow) {
        m_nextSent = true;
        return;
    }
    // Not sent now (the sender would have to wait): the waiting thread sends it.
    m_owner->MAPI_setResponseHandler(done);
}

// Gives up the prepared request and, on the thread that kept the turn, the turn too. On another
// thread only the request goes, as a QMutex must be unlocked by the thread that locked it.
void TMemApiLinkModel::dropNextRequest()
{
    std::unique_ptr<TLinkHandlerBridge> dropped;
    {
        QMutexLocker lock(&m_nextMutex);
        dropped = std::move(m_next);
        m_nextSent = false;
        m_nextMsg.clear();
    }
    if (dropped)
        dropped->release();
    if (m_turnKeeper.load(std::memory_order_acquire) == QThread::currentThreadId()) {
        m_turnKeeper.store(nullptr, std::memory_order_release);
        m_waitMutex.unlock();
    }
}

// Ends the wait in progress with this code; with no wait running it does nothing and is not
// remembered for a later one.
void TMemApiLinkModel::abortReply(long code)
{
    QMutexLocker lock(&m_bridgeMutex);
    if (m_bridge)
        m_bridge->msgReceived(code);
}

long TMemApiLinkModel::libInfo(int library, TMemLibCounts_qarn3* counts)
{
    return m_owner->MAPI_getLibInfo(library, 0, nullptr, counts, false);
}

long TMemApiLinkModel::readLibData(bool raw, int library, int entry, QByteArray* out)
{
    int size = 0;
    // The first call, without a buffer, only asks for the size; the second fills an array of that
    // size. A negative size counts as 0.
    if (long r = m_owner->MAPI_readLibData(raw, library, entry, 0, nullptr, 0, &size))
        return r;
    out->resize(qsizetype(size < 0 ? 0 : size));
    return m_owner->MAPI_readLibData(raw, library, entry, 0, out->data(), int(out->size()), &size);
}

long TMemApiLinkModel::entryBuffer(int library, int entry, QByteArray* out)
{
    // Emptied first, so a failed lookup leaves no old bytes behind. An entry without an info
    // object also gives an empty array, but with result 0.
    out->clear();
    CPellorLibInfoBase* info = nullptr;
    if (long r = m_owner->MAPI_getLibInfo(library, short(entry), &info, nullptr, false))
        return r;
    if (info)
        *out = info->libBuffer();
    return 0;
}

long TMemApiLinkModel::writeLibData(int library, int entry, const void* data, int length, int flag)
{
    return m_owner->MAPI_writeLibData(library, entry, 0, data, length, flag);
}

long TMemApiLinkModel::checkLibData(int library, int entry, const void* data, int length)
{
    return m_owner->checkLibData(library, entry, data, length);
}

void TMemApiLinkModel::alertNotifications()
{
    if (MemAPITask_qarn3* task = m_owner->MAPI_task(nullptr))
        task->alert();
}

void TMemApiLinkModel::lockModel(bool on) { m_owner->MAPI_lock(on); }

QString TMemApiLinkModel::codeString(int element, int source)
{
    return m_owner->MAPI_getCodeString(short(element), source, nullptr);
}

long TMemApiLinkModel::setCodeString(int element, const QString& code, int destination)
{
    return m_owner->MAPI_setCodeString(short(element), code, destination);
}

bool TMemApiLinkModel::codesMatch() { return m_owner->MAPI_codesMatch(nullptr); }

// ---- document host --------------------------------------------------------------------

int TMemApiDocumentHost::currentEffectRack() { return m->MAPI_currentEffectRack(nullptr); }
void TMemApiDocumentHost::setCurrentEffectRack(int rack) { m->MAPI_setCurrentEffectRack(rack); }
bool TMemApiDocumentHost::hasPreferences() { return m->MAPI_prefs() != nullptr; }
// This and the two calls below use the preferences without a null test, so ask hasPreferences
// first.
long TMemApiDocumentHost::savePreferences(QDataStream& s, int flag) { return m->MAPI_prefs()->SaveToStream(s, flag); }
long TMemApiDocumentHost::loadPreferences(QDataStream& s, int flag) { return m->MAPI_prefs()->LoadFromStream(s, flag); }
long TMemApiDocumentHost::checkPreferences(QDataStream& s, int flag) { return m->MAPI_prefs()->CheckStream(s, flag); }
bool TMemApiDocumentHost::hasClientServices() { return m->MAPI_cs() != nullptr; }
// The window calls likewise need hasClientServices to be true.
long TMemApiDocumentHost::saveWindows(QDataStream& s) { return m->MAPI_cs()->SaveEditorWindows(s); }
long TMemApiDocumentHost::loadWindows(QDataStream& s) { return m->MAPI_cs()->LoadEditorWindows(s); }
long TMemApiDocumentHost::checkWindows(QDataStream& s) { return m->MAPI_cs()->CheckEditorWindows(s); }
int TMemApiDocumentHost::consoleModel() { return m->MAPI_consoleModel(nullptr); }
void TMemApiDocumentHost::setConsoleModel(int model) { m->MAPI_setConsoleModel(model); }

int TMemApiDocumentHost::preferredConsoleModel()
{
    IPrefsQuery* p = m->MAPI_prefs();
    // Without preferences the model in use now stands in for the preferred one.
    return p ? p->GetPref(kPrefConsoleModel).toInt() : m->MAPI_consoleModel(nullptr);
}

// Associates again with the port, preferences and client services already in use.
void TMemApiDocumentHost::reassociatePort() { m->MAPI_associate(m->MAPI_ioProxy(0), m->MAPI_prefs(), 0, m->MAPI_cs()); }

// ---- command queue -------------------------------------------------------------------

TLinkCommandQueue::TLinkCommandQueue() { start(); }

TLinkCommandQueue::~TLinkCommandQueue() { Stop(); }

// Jobs run one at a time in the order posted. After Stop a job is dropped silently.
void TLinkCommandQueue::Post(std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop)
        return;
    m_jobs.push_back(std::move(job));
    m_cv.notify_all();
}

// Discards the jobs still queued, lets the running one finish and joins the thread. A second call
// does no harm, which matters because the link state calls it before the destructor does.
void TLinkCommandQueue::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
    }
    m_cv.notify_all();
    wait();
}

void TLinkCommandQueue::Drain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue is not enough, since the last job has left it while still running; m_busy
    // covers that time. A stop ends the wait as well.
    m_cv.wait(lock, [this] { return m_stop || (m_jobs.empty() && !m_busy); });
}

void TLinkCommandQueue::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_cv.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop)
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        // Unlocked while the job runs, so that others, and the job itself, can post. m_busy is set
        // before this, so Drain never sees an idle gap.
        lock.unlock();
        job();
        lock.lock();
        m_busy = false;
        // Wakes Drain, which shares the condition variable with this loop.
        m_cv.notify_all();
    }
}

// ---- state ---------------------------------------------------------------------------

TLinkState::TLinkState(PellorIMemAPI* o) : owner(o), link(o), sync(&link, nullptr) { }

TLinkState::~TLinkState()
{
    sync.StopAndJoin();
    // A library command still waiting for its answer gives up at once.
    link.abortReply(kResultCancelled);
    // Joins the worker before the info objects its jobs may use are deleted. The abort comes first
    // because this call waits for the running job, which could otherwise sit out its whole reply
    // timeout.
    commands.Stop();
    ClearLibraryObjects();
    delete userKeyFile;
    delete meters;
    delete firm;
    delete version;
    delete selectiveTimer;
}

// The map owns the info objects, and each deletes its accessor in turn, so pointers taken from it
// earlier are dead afterwards.
void TLinkState::ClearLibraryObjects()
{
    qDeleteAll(infos);
    infos.clear();
    receiveSet.clear();
    uploadSet.clear();
    selections.clear();
}

// Notes an entry for sending or fetching. Marking one twice has no further effect, and a library
// seen for the first time gets its bit array here. No lock is taken, so callers must keep other
// users of the sets out.
void TLinkState::Mark(bool upload, int library, int entry)
{
    if (entry < 0)
        return;
    QBitArray& bits = (upload ? uploadSet : receiveSet)[library];
    // Grows with room to spare: entry 10 in an empty array gives 266 bits, so marks up to 265 need
    // no further resize.
    if (bits.size() <= entry)
        bits.resize(entry + 256);
    bits.setBit(entry);
    // A QTimer must be started on its own thread, hence the queued call. Each mark restarts the
    // 1500 ms, so a burst of marks is handled together once it pauses.
    if (selectiveTimer)
        QMetaObject::invokeMethod(
            selectiveTimer, [t = selectiveTimer] { t->start(1500); }, Qt::QueuedConnection);
}
