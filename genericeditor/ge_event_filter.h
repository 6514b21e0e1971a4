#pragma once
// The host's MIDI events reach the model through the event filter: the host's
// call copies the records of the editor's ports into a 1024-record ring and
// wakes the EventPusher thread, which feeds them to the model under the
// model lock.
//
// Ordering with the disconnect: a drain runs while holding the delivery
// mutex; disabling the filter takes that mutex, so once Enable(false) has
// returned no record is being delivered and none will be until the filter
// is enabled again. The port table is read and changed under its own mutex.

#include "platform/sdk/com_pattern.h"
#include "platform/sdk/host_interfaces.h"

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
    // The oldest record, or a record of kind 1 when empty.
    tagMPEVENT pop();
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

protected:
    void run() override;

private:
    CompIMPEventFilter* m_filter;
    bool m_stop = false;
    QMutex m_wakeMutex;
    QWaitCondition m_wake;
    bool m_pending = false;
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

    MPEventBuffer* Buffer() const { return m_buffer; }
    EventPusher* Pusher() const { return m_pusher; }

    // Called on the pusher thread.
    void Drain();

    static constexpr unsigned kBufferSize = 1024;

protected:
    void Teardown() override;
    ~CompIMPEventFilter() override;

private:
    CompIMPInitialise* m_plugin;
    std::vector<TInputOutput_qarn3*> m_ports;
    QMutex m_portsMutex;
    IMemAPI* m_model = nullptr;
    bool m_enabled = false;
    QMutex m_mutex; // guards m_enabled
    QMutex m_deliverMutex; // held by a drain; taken by Enable(false)
    QMutex m_createMutex; // the first accepted call creates buffer and pusher
    MPEventBuffer* m_buffer = nullptr;
    EventPusher* m_pusher = nullptr;
};
