#pragma once
// The host's side of the plug-in protocol: the host object handed to
// MPConnect (port enumerator, port selection, notification subscription,
// host preferences), the asynchronous MIDI output, the event list of one
// filter call and an in-memory stream.

#include "platform/sdk/host_interfaces.h"
#include "platform/sdk/host_uuid.h"

#include <QByteArray>
#include <QMutex>
#include <QUuid>

#include <atomic>
#include <map>
#include <vector>

class HostMidiSystem;

// Reference counting shared by the host's objects.
class HostRefCounted {
public:
    ULONG addRef() { return ++m_count; }
    ULONG release(void* self, void (*destroy)(void*))
    {
        const ULONG n = --m_count;
        if (n == 0)
            destroy(self);
        return n;
    }
    ULONG count() const { return m_count.load(); }

private:
    std::atomic<ULONG> m_count {1};
};

// The host object. Reached by the plug-in through QueryInterface:
// IMPPortEnumerator, IMPPortSelection, IConnectionPointContainer (one
// connection point, for IMPNotificationSink) and IMPHostPrefs.
class HostObject : public IUnknown {
public:
    explicit HostObject(HostMidiSystem* midi);

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return m_ref.addRef(); }
    ULONG Release() override;

    // The console port that the plug-in is to use for this run.
    void setConsolePortOverride(const QUuid& id) { m_override = id; }

    // Sends a notification to every subscribed sink; returns how many took it.
    int notify(const tagMPMSG& message);
    void notifyPortConfigurationChanged();
    // The port came back (PortReconnectedId); any thread.
    void notifyPortReconnected(const QUuid& port);
    int sinkCount() const;

    // Which port each client channel has open (for tests and the status).
    QUuid selectedPort(int channel) const;

private:
    ~HostObject() override;

    // The host object's interfaces; each counts on the host object.
    template <class Interface> struct Part : Interface {
        HostObject* o = nullptr;
        HRESULT QueryInterface(REFIID iid, void** out) override { return o->QueryInterface(iid, out); }
        ULONG AddRef() override { return o->AddRef(); }
        ULONG Release() override { return o->Release(); }
    };
    struct Enumerator : Part<IMPPortEnumerator> {
        HRESULT MPEnumPorts(bool output, tagMPPORTLIST* list) override;
    } m_enumerator;
    struct Selection : Part<IMPPortSelection> {
        HRESULT MPSelectPort(int action, const CFUUIDBytes* port, const unsigned short* label,
                             const CFUUIDBytes* clientClass, IUnknown* client, int channel) override;
    } m_selection;
    struct Container : Part<IConnectionPointContainer> {
        HRESULT FindConnectionPoint(REFIID id, IConnectionPoint** out) override;
    } m_container;
    struct Point : Part<IConnectionPoint> {
        HRESULT QueryInterface(REFIID iid, void** out) override;
        HRESULT Advise(IUnknown* sink, uint32_t* cookie) override;
        HRESULT Unadvise(uint32_t cookie) override;
    } m_point;
    struct Prefs : Part<IMPHostPrefs> {
        HRESULT MPConsolePortOverride(bool output, CFUUIDBytes* port) override;
    } m_prefs;

    HostRefCounted m_ref;
    HostMidiSystem* m_midi;
    QUuid m_override;
    mutable QMutex m_mutex;
    std::map<uint32_t, IMPNotificationSink*> m_sinks;
    uint32_t m_nextCookie = 1;
    // (client, channel) -> the ports it opened (one per direction)
    std::map<std::pair<IUnknown*, int>, std::vector<QUuid>> m_open;
};

// The host's MIDI output: sends every MIDI data record to its port.
class HostAsyncOutput : public IMPAsyncOutput {
public:
    explicit HostAsyncOutput(HostMidiSystem* midi) : m_midi(midi) { }
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return m_ref.addRef(); }
    ULONG Release() override;
    HRESULT MPOutputEvents(const tagMPEVENT* events, int count) override;

private:
    ~HostAsyncOutput() override = default;
    HostRefCounted m_ref;
    HostMidiSystem* m_midi;
};

// The records of one filter call. A record handed out by MPFirstEvent or
// MPNextEvent belongs to the filter (it frees or keeps its payload); the
// records it never took are freed by the list's destructor.
class HostEventList : public IMPEventList {
public:
    HostEventList() = default;
    ~HostEventList() override;
    void append(const tagMPEVENT& record) { m_records.push_back(record); }
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return 1; } // lives on the caller's stack
    ULONG Release() override { return 1; }
    uint32_t MPEventCount() override { return uint32_t(m_records.size()); }
    HRESULT MPFirstEvent(void** position, tagMPEVENT* record, int* more, uint32_t kindMask) override;
    HRESULT MPNextEvent(void** position, tagMPEVENT* record, int* more, uint32_t kindMask) override;
    size_t handedOut() const { return m_next; }

private:
    HRESULT hand(void** position, tagMPEVENT* record, int* more, uint32_t kindMask);
    std::vector<tagMPEVENT> m_records;
    size_t m_next = 0;
};

// Makes the record of one received system-exclusive message (F0 ... F7): the
// payload (without F0) is malloc'ed; null payload when allocation fails.
tagMPEVENT HostMakeMidiEvent(uint32_t port, const QByteArray& message);

// A stream over a byte array. Reads past the end read what is there and
// report how much; a read of more than is left fails when nothing is left.
class HostMemoryStream : public IStream {
public:
    HostMemoryStream() = default;
    explicit HostMemoryStream(const QByteArray& data) : m_data(data) { }
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return m_ref.addRef(); }
    ULONG Release() override;
    HRESULT Read(void* buffer, uint32_t count, uint32_t* done) override;
    HRESULT Write(const void* buffer, uint32_t count, uint32_t* done) override;
    const QByteArray& data() const { return m_data; }
    qsizetype position() const { return m_pos; }

    static HostMemoryStream* create(const QByteArray& data = QByteArray()) { return new HostMemoryStream(data); }

private:
    ~HostMemoryStream() override = default;
    HostRefCounted m_ref;
    QByteArray m_data;
    qsizetype m_pos = 0;
};
