#include "genericeditor/ge_event_filter.h"
#include "genericeditor/ge_input_output.h"
#include "genericeditor/ge_plugin.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/std_imemapi.h"

#include <QMutexLocker>
#include <QVarLengthArray>

#include <cstdlib>

// ---------------------------------------------------------------------------
MPEventBuffer::MPEventBuffer(unsigned capacity) : m_capacity(capacity < 16 ? 16 : capacity), m_records(m_capacity) { }

MPEventBuffer::~MPEventBuffer() { flush(); }

void MPEventBuffer::freeRecord(tagMPEVENT& record)
{
    if (record.kind & kMPEventOwnsPayload)
        std::free(record.payload);
    record.payload = nullptr;
    record.kind = kMPEventEmpty;
}

bool MPEventBuffer::push(tagMPEVENT& record)
{
    if (tryPush(record))
        return true;
    freeRecord(record);
    return false;
}

bool MPEventBuffer::tryPush(tagMPEVENT& record)
{
    QMutexLocker lock(&m_mutex);
    if (m_count >= m_capacity)
        return false;
    m_records[(m_head + m_count) % m_capacity] = record;
    ++m_count;
    return true;
}

void MPEventBuffer::popAll(std::vector<tagMPEVENT>& out)
{
    QMutexLocker lock(&m_mutex);
    out.reserve(out.size() + m_count);
    for (; m_count > 0; --m_count) {
        out.push_back(m_records[m_head]);
        m_records[m_head] = tagMPEVENT {};
        m_head = (m_head + 1) % m_capacity;
    }
}

tagMPEVENT MPEventBuffer::pop()
{
    QMutexLocker lock(&m_mutex);
    tagMPEVENT e {};
    e.kind = kMPEventEmpty;
    if (m_count == 0)
        return e;
    e = m_records[m_head];
    m_records[m_head] = tagMPEVENT {};
    --m_count;
    m_head = (m_head + 1) % m_capacity;
    return e;
}

bool MPEventBuffer::isEmpty()
{
    QMutexLocker lock(&m_mutex);
    return m_count == 0;
}

bool MPEventBuffer::isFull()
{
    QMutexLocker lock(&m_mutex);
    return m_count >= m_capacity;
}

unsigned MPEventBuffer::count()
{
    QMutexLocker lock(&m_mutex);
    return m_count;
}

void MPEventBuffer::flush()
{
    QMutexLocker lock(&m_mutex);
    while (m_count) {
        tagMPEVENT e = pop();
        freeRecord(e);
    }
}

// ---------------------------------------------------------------------------
void EventPusher::requestStop()
{
    QMutexLocker lock(&m_wakeMutex);
    m_stop = true;
    m_pending = true;
    m_wake.wakeAll();
}

void EventPusher::wake()
{
    {
        QMutexLocker lock(&m_wakeMutex);
        // A wake-up still pending covers this one: the pusher drains all.
        if (m_pending)
            return;
        m_pending = true;
    }
    m_wakes.fetchAndAddRelaxed(1);
    // Signalled after the mutex is free, so that the woken pusher does not
    // at once wait for this thread to release it.
    m_wake.wakeAll();
}

void EventPusher::run()
{
    for (;;) {
        {
            QMutexLocker lock(&m_wakeMutex);
            if (m_stop)
                return;
            // A wake-up that came while the last drain ran is not lost.
            if (!m_pending)
                m_wake.wait(&m_wakeMutex, 5000);
            m_pending = false;
            if (m_stop)
                return;
        }
        m_filter->Drain();
    }
}

// ---------------------------------------------------------------------------
CompIMPEventFilter::CompIMPEventFilter(IUnknown* outer, TComOuter_qarn3* outerCount, CompIMPInitialise* plugin)
    : TComPattern_qarn3(outer, outerCount, IMPEventFilterUUID, "CompIMPEventFilter"), m_plugin(plugin)
{
}

CompIMPEventFilter::~CompIMPEventFilter() = default;

void CompIMPEventFilter::Teardown()
{
    Enable(false);
    if (m_pusher) {
        m_pusher->requestStop();
        if (!m_pusher->wait(5000)) {
            m_pusher->wake();
            m_pusher->wait(5000);
        }
        // A thread that still runs (a delivery stuck in the model) is never
        // deleted under its feet, nor the filter and buffer it uses: both
        // are left behind rather than freed while in use.
        if (!m_pusher->isFinished())
            return;
        delete m_pusher;
        m_pusher = nullptr;
    }
    delete m_buffer;
    m_buffer = nullptr;
    delete this;
}

void CompIMPEventFilter::Enable(bool on)
{
    if (!on) {
        // Waits for a drain in progress: no record is delivered after this.
        QMutexLocker deliver(&m_deliverMutex);
        {
            QMutexLocker lock(&m_mutex);
            m_enabled = false;
        }
        if (m_buffer)
            m_buffer->flush();
        SignalRoom(); // a host call waiting for room gives up
        return;
    }
    QMutexLocker lock(&m_mutex);
    m_enabled = true;
}

bool CompIMPEventFilter::Enabled()
{
    QMutexLocker lock(&m_mutex);
    return m_enabled;
}

void CompIMPEventFilter::SetPortCount(int n)
{
    QMutexLocker lock(&m_portsMutex);
    m_ports.assign(size_t(n < 0 ? 0 : n), nullptr);
}

void CompIMPEventFilter::SetPort(int i, TInputOutput_qarn3* port)
{
    QMutexLocker lock(&m_portsMutex);
    if (i >= 0 && size_t(i) < m_ports.size())
        m_ports[size_t(i)] = port;
}

void CompIMPEventFilter::ClearPorts()
{
    QMutexLocker lock(&m_portsMutex);
    for (auto& p : m_ports)
        p = nullptr;
}

HRESULT CompIMPEventFilter::MPGetFilterInfo(int* a, int* b, int* c)
{
    if (a)
        *a = 2;
    if (b)
        *b = 2;
    if (c)
        *c = 7;
    return S_OK;
}

HRESULT CompIMPEventFilter::MPAcceptsEventKind(unsigned kind) { return (kind & 7) ? S_OK : E_FAIL; }

HRESULT CompIMPEventFilter::MPFilterEvents(IMPEventList* events, const tagMPFILTERCONTEXT* context)
{
    if (!m_model && m_plugin)
        m_model = m_plugin->Model();
    if (!m_model)
        return E_FAIL;
    bool havePorts;
    {
        QMutexLocker lock(&m_portsMutex);
        havePorts = !m_ports.empty();
    }
    if (!Enabled() || !events || !havePorts || !context || !(context->flags & kMPConnectWantsSysEx))
        return S_OK;
    {
        QMutexLocker lock(&m_createMutex);
        if (!m_buffer)
            m_buffer = new MPEventBuffer(kBufferSize);
        if (!m_pusher) {
            m_pusher = new EventPusher(this);
            // Priority 5 of the toolkit's scale, its highest below time-critical.
            m_pusher->start(QThread::HighestPriority);
        }
    }
    // The ports' selected inputs as the call starts: the records of one call
    // arrived together (the pusher reads the port table under the same mutex
    // once for each batch, so the two threads do not meet at every record).
    QVarLengthArray<uint32_t, 4> inputs;
    {
        QMutexLocker lock(&m_portsMutex);
        for (TInputOutput_qarn3* port : m_ports)
            if (port && port->selectedInputHandle() != 0)
                inputs.append(port->selectedInputHandle());
    }
    void* position = nullptr;
    tagMPEVENT record {};
    int more = 0;
    bool pushed = false; // records queued since the pusher was last woken
    HRESULT r = events->MPFirstEvent(&position, &record, &more, kMPEventMaskAll);
    while (r == S_OK && position && Enabled()) {
        if (inputs.contains(record.port)) {
            // The buffer owns the payload once it took the record. A full
            // buffer: the pusher drains it while this thread waits.
            while (!m_buffer->tryPush(record)) {
                if (!Enabled()) {
                    MPEventBuffer::freeRecord(record);
                    break;
                }
                m_pusher->wake();
                pushed = false;
                WaitForRoom();
            }
            pushed = pushed || record.kind != kMPEventEmpty;
        } else if (record.kind & kMPEventOwnsPayload) {
            MPEventBuffer::freeRecord(record);
        }
        if (!more)
            break;
        r = events->MPNextEvent(&position, &record, &more, kMPEventMaskAll);
    }
    if (pushed)
        m_pusher->wake();
    return S_OK;
}

void CompIMPEventFilter::WaitForRoom()
{
    QMutexLocker lock(&m_roomMutex);
    m_roomWaiters.fetchAndAddOrdered(1);
    // Checked under the mutex that the pusher takes to signal: a pop after
    // this check signals only once this thread waits. The slice bounds a
    // wait whose wake-up went to another waiting host thread.
    if (m_buffer->isFull() && Enabled())
        m_room.wait(&m_roomMutex, 100);
    m_roomWaiters.fetchAndAddOrdered(-1);
}

void CompIMPEventFilter::SignalRoom()
{
    if (m_roomWaiters.loadAcquire() == 0)
        return;
    QMutexLocker lock(&m_roomMutex);
    m_room.wakeAll();
}

void CompIMPEventFilter::Drain()
{
    if (!m_buffer || !m_model || !Enabled())
        return;
    // The records are taken out a buffer's worth at a time: the host's call
    // refills the buffer while the batch is handed to the model, instead of
    // both threads taking turns at every record. Each batch goes to the model
    // under the model lock as one receive (one pending-change pass for all
    // its messages); between batches the lock is free for the other threads
    // (the GUI thread reads the changes of the batches handed over).
    std::vector<tagMPEVENT>& batch = m_drained;
    for (;;) {
        m_model->MAPI_lock(true);
        {
            QMutexLocker deliver(&m_deliverMutex);
            batch.clear();
            if (Enabled())
                m_buffer->popAll(batch);
            if (!batch.empty())
                SignalRoom();
            // The filter stays enabled meanwhile: disabling it waits for the
            // delivery mutex.
            StdIMemAPI_qarn3::ReceiveScope receive(m_model);
            QMutexLocker ports(&m_portsMutex);
            for (tagMPEVENT& e : batch) {
                if (e.kind == kMPEventMIDIData) {
                    for (TInputOutput_qarn3* port : m_ports)
                        if (port && port->selectedInputHandle() == e.port)
                            port->read(int(e.length), e.payload, true, false);
                }
                MPEventBuffer::freeRecord(e);
            }
        }
        m_model->MAPI_lock(false);
        if (batch.empty())
            return;
    }
}
