#pragma once
// The host's MIDI events reach the model through the event filter: the host's
// call copies the records of the editor's ports into a 1024-record ring and
// wakes the EventPusher thread (once for the records of one call), which
// feeds them to the model under the model lock, a buffer's worth at a time.
//
// A full ring makes the host's call wait until the pusher has made room: no
// record of an enabled filter is dropped. The host's threads that call the
// filter never hold the model lock, so the pusher can always drain; a
// disconnect ends the wait (and drops what is queued, as it always does).
//
// Ordering with the disconnect: a drain runs while holding the delivery
// mutex; disabling the filter takes that mutex, so once Enable(false) has
// returned no record is being delivered and none will be until the filter
// is enabled again. The port table is read and changed under its own mutex.

#include "platform/sdk/com_pattern.h"
#include "platform/sdk/host_interfaces.h"

#include <QAtomicInteger>
#include <QMutex>
#include <QRecursiveMutex>
#include <QThread>
#include <QWaitCondition>

#include <vector>

class IMemAPI;
class TInputOutput_qarn3;
class CompIMPInitialise;

class MPEventBuffer {
public:
    explicit MPEventBuffer(unsigned capacity);
    virtual ~MPEventBuffer();

    // Copies the record in; a full buffer drops it (its payload freed, its
    // kind set to 1) and returns false.
    bool push(tagMPEVENT& record);
    // Copies the record in when there is room; a full buffer leaves it to
    // the caller (payload kept) and returns false.
    bool tryPush(tagMPEVENT& record);
    // The oldest record, or a record of kind 1 when empty.
    tagMPEVENT pop();
    // Moves every record, oldest first, to the end of out (the buffer is
    // empty then).
    void popAll(std::vector<tagMPEVENT>& out);
    bool isEmpty();
    bool isFull();
    unsigned count();
    void flush();

    static void freeRecord(tagMPEVENT& record);

private:
    unsigned m_head = 0;
    unsigned m_count = 0;
    unsigned m_capacity;
    QRecursiveMutex m_mutex;
    std::vector<tagMPEVENT> m_records;
};

class CompIMPEventFilter;

class EventPusher : public QThread {
public:
    explicit EventPusher(CompIMPEventFilter* filter) : m_filter(filter)
    {
        setObjectName(QStringLiteral("EventPusher"));
    }
    void requestStop();
    void wake();
    // Times the pusher was woken by a push (for the benchmarks).
    quint64 wakeCount() const { return m_wakes.loadRelaxed(); }

protected:
    void run() override;

private:
    CompIMPEventFilter* m_filter;
    bool m_stop = false;
    QMutex m_wakeMutex;
    QWaitCondition m_wake;
    bool m_pending = false;
    QAtomicInteger<quint64> m_wakes {0};
};

class CompIMPEventFilter : public TComPattern_qarn3<IMPEventFilter> {
public:
    CompIMPEventFilter(IUnknown* outer, TComOuter_qarn3* outerCount, CompIMPInitialise* plugin);

    HRESULT MPFilterEvents(IMPEventList* events, const tagMPFILTERCONTEXT* context) override;
    HRESULT MPGetFilterInfo(int* a, int* b, int* c) override;
    HRESULT MPAcceptsEventKind(unsigned kind) override;

    void Enable(bool on);
    bool Enabled();
    // Port table (not owned).
    void SetPortCount(int n);
    void SetPort(int i, TInputOutput_qarn3* port);
    void ClearPorts();
    // For tests: the model to use when there is no plug-in object.
    void SetModel(IMemAPI* model) { m_model = model; }

    // Made by the host's first accepted call, on its thread: read under the
    // same lock.
    MPEventBuffer* Buffer() const
    {
        QMutexLocker lock(&m_createMutex);
        return m_buffer;
    }
    EventPusher* Pusher() const
    {
        QMutexLocker lock(&m_createMutex);
        return m_pusher;
    }

    // Called on the pusher thread.
    void Drain();

    static constexpr unsigned kBufferSize = 1024;

protected:
    void Teardown() override;
    ~CompIMPEventFilter() override;

private:
    // The host's thread: waits until the buffer has room or the filter is disabled.
    void WaitForRoom();
    void SignalRoom();

    CompIMPInitialise* m_plugin;
    std::vector<TInputOutput_qarn3*> m_ports;
    QMutex m_portsMutex;
    IMemAPI* m_model = nullptr;
    bool m_enabled = false;
    QMutex m_mutex; // guards m_enabled
    QMutex m_deliverMutex; // held by a drain; taken by Enable(false)
    mutable QMutex m_createMutex; // the first accepted call creates buffer and pusher
    MPEventBuffer* m_buffer = nullptr;
    EventPusher* m_pusher = nullptr;
    QMutex m_roomMutex; // with m_room: the pusher made room in a full buffer
    QWaitCondition m_room;
    QAtomicInt m_roomWaiters {0};
    std::vector<tagMPEVENT> m_drained; // the batch being delivered (pusher thread)
};
