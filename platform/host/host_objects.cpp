/*
 * Gives a plug-in its view of the host's MIDI ports through reference-counted interfaces.
 * HostObject lists ports, records which client channel opened which port, and passes notifications
 * to the subscribed sinks, with m_mutex guarding the sinks and the open-port records.
 * HostMakeMidiEvent turns a message into a record and HostEventList hands each record out at most
 * once; in the other direction HostAsyncOutput rebuilds messages from records and gives them to
 * HostMidiSystem::send. The objects hold HostMidiSystem by plain pointer, so it must outlive them.
 */
#include "platform/host/host_objects.h"
#include "platform/host/host_midi.h"

#include <QMutexLocker>

#include <cstdlib>
#include <cstring>

namespace {
// The query of an object with one interface: IUnknown and its own id give
// the object (self, one reference added through it).
HRESULT querySingle(REFIID iid, const CFUUIDBytes& own, IUnknown* self, void** out)
{
    if (!out)
        return E_OUTOFMEMORY;
    // The IUnknown pointer is stored for both ids, which suits only classes where the interface
    // and IUnknown share one address, as with single inheritance.
    if (iid == IUnknownUUID || iid == own) {
        *out = self;
        self->AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}
} // namespace

// ---------------------------------------------------------------------------
HostObject::HostObject(HostMidiSystem* midi) : m_midi(midi)
{
    // The parts have no count of their own and forward to the host object through o, so o must be
    // set before an interface is handed out.
    m_enumerator.o = this;
    m_selection.o = this;
    m_container.o = this;
    m_point.o = this;
    m_prefs.o = this;
}

HostObject::~HostObject()
{
    // Drops the reference that Advise kept for each sink still subscribed.
    for (auto& [cookie, sink] : m_sinks)
        sink->Release();
    // An id stands here once for each successful open not yet closed, so these calls balance the
    // port's count of users.
    for (auto& [key, ids] : m_open)
        for (const QUuid& id : ids)
            m_midi->closePort(id);
}

ULONG HostObject::Release()
{
    return m_ref.release(this, [](void* p) { delete static_cast<HostObject*>(p); });
}

HRESULT HostObject::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_OUTOFMEMORY;
    *out = nullptr;
    // Each cast picks the address of the part that implements the interface; the caller uses the
    // void pointer as exactly that type.
    if (iid == IUnknownUUID)
        *out = static_cast<IUnknown*>(this);
    else if (iid == IMPPortEnumeratorUUID)
        *out = static_cast<IMPPortEnumerator*>(&m_enumerator);
    else if (iid == IMPPortSelectionUUID)
        *out = static_cast<IMPPortSelection*>(&m_selection);
    else if (iid == IConnectionPointContainerUUID)
        *out = static_cast<IConnectionPointContainer*>(&m_container);
    else if (iid == IMPHostPrefsUUID)
        *out = static_cast<IMPHostPrefs*>(&m_prefs);
    if (!*out)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT HostObject::Enumerator::MPEnumPorts(bool output, tagMPPORTLIST* list)
{
    if (!list)
        return E_INVALIDARG;
    // Cleared first, so that the caller finds an empty list when there are no ports or the array
    // can't be allocated.
    list->count = 0;
    list->ports = nullptr;
    const QList<HostPortInfo> ports = o->m_midi->ports(output);
    if (ports.isEmpty())
        return S_OK;
    auto* array = static_cast<tagMPPORT*>(std::calloc(size_t(ports.size()), sizeof(tagMPPORT)));
    if (!array)
        return E_OUTOFMEMORY;
    // Counts the entries whose name was allocated too; when a name fails, the list ends before
    // that port.
    uint32_t n = 0;
    for (const HostPortInfo& p : ports) {
        tagMPPORT& e = array[n];
        e.handle = p.handle;
        e.identifier = UuidToHostBytes(p.id);
        // One unit more for the terminating zero: a name of 4 UTF-16 units takes 10 bytes.
        e.name = static_cast<unsigned short*>(std::malloc(size_t(p.name.size() + 1) * sizeof(unsigned short)));
        if (!e.name)
            break;
        std::memcpy(e.name, p.name.utf16(), size_t(p.name.size()) * sizeof(unsigned short));
        e.name[p.name.size()] = 0;
        ++n;
    }
    list->count = n;
    list->ports = array;
    return S_OK;
}

HRESULT HostObject::Selection::MPSelectPort(int action, const CFUUIDBytes* port, const unsigned short*,
                                            const CFUUIDBytes*, IUnknown* client, int channel)
{
    const QUuid id = port ? UuidFromHostBytes(*port) : QUuid();
    // 1 input only, 2 output only, 3 both (a socket port), 0 unknown.
    auto directions = [this](const QUuid& p) {
        int d = 0;
        for (const HostPortInfo& info : o->m_midi->ports(false))
            if (info.id == p)
                d |= 1;
        for (const HostPortInfo& info : o->m_midi->ports(true))
            if (info.id == p)
                d |= 2;
        return d;
    };
    // Held across the calls into HostMidiSystem, so that the record and the port's state change
    // together. The mutex is not recursive: nothing called from openPort or closePort may come
    // back to a method here that locks it.
    QMutexLocker lock(&o->m_mutex);
    // Creates an empty entry for a new client and channel, even if the action then fails; readers
    // must expect empty lists.
    std::vector<QUuid>& open = o->m_open[std::make_pair(client, channel)];
    switch (action) {
    case kMPPortOpen:
        if (id.isNull() || !o->m_midi->openPort(id))
            return E_FAIL;
        // A port opened twice is listed twice and needs two closes.
        open.push_back(id);
        return S_OK;
    case kMPPortClose:
        // Only a port that this client opened on this channel can be closed here, so one client
        // can't use up another's open. The loop must end after erase, which invalidates the
        // iterator.
        for (auto it = open.begin(); it != open.end(); ++it) {
            if (*it == id) {
                o->m_midi->closePort(id);
                open.erase(it);
                return S_OK;
            }
        }
        return E_FAIL;
    case kMPPortChange: {
        // The client moves the port of id's direction to id.
        const int wanted = directions(id);
        // The new port is opened before the old one is closed: a failure leaves the old selection
        // as it was, and changing to the same port never drops its count to zero in between.
        if (!wanted || !o->m_midi->openPort(id))
            return E_FAIL;
        for (QUuid& old : open) {
            const int d = directions(old);
            // Replaces the first port that shares a direction or is no longer offered (0). With an
            // output open (2) and an input wanted (1), 2 & 1 is 0, so the output stays and the
            // input is added.
            if (d == 0 || (d & wanted)) {
                o->m_midi->closePort(old);
                old = id;
                return S_OK;
            }
        }
        open.push_back(id);
        return S_OK;
    }
    default:
        return E_INVALIDARG;
    }
}

QUuid HostObject::selectedPort(int channel) const
{
    QMutexLocker lock(&m_mutex);
    // The map is ordered by client first, so with several clients on one channel the first in that
    // order with an open port answers. Null when none has one.
    for (const auto& [key, ids] : m_open)
        if (key.second == channel && !ids.empty())
            return ids.front();
    return QUuid();
}

HRESULT HostObject::Container::FindConnectionPoint(REFIID id, IConnectionPoint** out)
{
    if (!out)
        return E_OUTOFMEMORY;
    *out = nullptr;
    if (id != IMPNotificationSinkUUID)
        return E_NOINTERFACE;
    *out = &o->m_point;
    // The reference goes to the host object, which keeps the point alive as its member.
    o->AddRef();
    return S_OK;
}

HRESULT HostObject::Point::QueryInterface(REFIID iid, void** out)
{
    // Unlike the other parts, the point answers for itself: asked for IUnknown it gives the point,
    // and the host object's interfaces can't be reached from it.
    return querySingle(iid, IConnectionPointUUID, static_cast<IConnectionPoint*>(this), out);
}

HRESULT HostObject::Point::Advise(IUnknown* sink, uint32_t* cookie)
{
    if (!sink || !cookie)
        return E_INVALIDARG;
    void* p = nullptr;
    // The reference added by this query is the one kept in m_sinks, until Unadvise or the
    // destructor releases it.
    if (sink->QueryInterface(IMPNotificationSinkUUID, &p) != S_OK || !p)
        return E_NOINTERFACE;
    QMutexLocker lock(&o->m_mutex);
    *cookie = o->m_nextCookie++;
    o->m_sinks[*cookie] = static_cast<IMPNotificationSink*>(p);
    return S_OK;
}

HRESULT HostObject::Point::Unadvise(uint32_t cookie)
{
    IMPNotificationSink* sink = nullptr;
    {
        QMutexLocker lock(&o->m_mutex);
        auto it = o->m_sinks.find(cookie);
        if (it == o->m_sinks.end())
            return E_FAIL;
        sink = it->second;
        o->m_sinks.erase(it);
    }
    // Released after unlocking, since the last release may run the sink's destructor, which could
    // call back into this object.
    sink->Release();
    return S_OK;
}

int HostObject::notify(const tagMPMSG& message)
{
    // The sinks are copied with a reference each and called without the lock, so MPNotify may
    // itself subscribe, unsubscribe or select a port. A sink removed meanwhile stays alive and may
    // still get this message.
    std::vector<IMPNotificationSink*> sinks;
    {
        QMutexLocker lock(&m_mutex);
        for (auto& [cookie, sink] : m_sinks) {
            sink->AddRef();
            sinks.push_back(sink);
        }
    }
    for (IMPNotificationSink* sink : sinks) {
        sink->MPNotify(&message);
        sink->Release();
    }
    return int(sinks.size());
}

void HostObject::notifyPortConfigurationChanged()
{
    tagMPMSG message {};
    message.id = PortConfigurationChangedId;
    notify(message);
}

void HostObject::notifyPortReconnected(const QUuid& port)
{
    const CFUUIDBytes id = UuidToHostBytes(port);
    tagMPMSG message {};
    message.id = PortReconnectedId;
    message.length = sizeof id;
    // Points to a local variable, so a sink must copy the identifier before MPNotify returns.
    message.data = &id;
    notify(message);
}

int HostObject::sinkCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_sinks.size());
}

HRESULT HostObject::Prefs::MPConsolePortOverride(bool, CFUUIDBytes* port)
{
    // Failure means that no override is set. The direction is ignored: one port serves both.
    if (!port || o->m_override.isNull())
        return E_FAIL;
    *port = UuidToHostBytes(o->m_override);
    return S_OK;
}

// ---------------------------------------------------------------------------
HRESULT HostAsyncOutput::QueryInterface(REFIID iid, void** out)
{
    return querySingle(iid, IMPAsyncOutputUUID, static_cast<IMPAsyncOutput*>(this), out);
}

ULONG HostAsyncOutput::Release()
{
    return m_ref.release(this, [](void* p) { delete static_cast<HostAsyncOutput*>(p); });
}

HRESULT HostAsyncOutput::MPOutputEvents(const tagMPEVENT* events, int count)
{
    if (!events || count < 0)
        return E_INVALIDARG;
    bool allSent = true;
    for (int i = 0; i < count; ++i) {
        const tagMPEVENT& e = events[i];
        if (e.kind != kMPEventMIDIData || !e.payload)
            continue;
        // The record carries the message without its leading F0.
        QByteArray message;
        message.reserve(qsizetype(e.length) + 1);
        message.append(char(0xF0));
        message.append(reinterpret_cast<const char*>(e.payload), qsizetype(e.length));
        // A failed send doesn't stop the rest; E_FAIL tells only that at least one message wasn't
        // sent.
        if (!m_midi->send(e.port, message))
            allSent = false;
    }
    return allSent ? S_OK : E_FAIL;
}

// ---------------------------------------------------------------------------
HostEventList::~HostEventList()
{
    // Starts at m_next because earlier records were either handed to the filter or freed by hand()
    // when skipped; freeing them here would be a second free.
    for (size_t i = m_next; i < m_records.size(); ++i)
        if (m_records[i].kind & kMPEventOwnsPayload)
            std::free(m_records[i].payload);
}

HRESULT HostEventList::QueryInterface(REFIID iid, void** out)
{
    return querySingle(iid, IMPEventListUUID, static_cast<IMPEventList*>(this), out);
}

HRESULT HostEventList::hand(void** position, tagMPEVENT* record, int* more, uint32_t kindMask)
{
    if (!position || !record)
        return E_INVALIDARG;
    while (m_next < m_records.size()) {
        tagMPEVENT& e = m_records[m_next++];
        // A record outside the mask is used up and freed, so a later call with another mask won't
        // find it.
        if (!(e.kind & kindMask)) {
            if (e.kind & kMPEventOwnsPayload)
                std::free(e.payload);
            continue;
        }
        *record = e;
        *position = &e;
        // Tells whether records are left, whatever their kind: it can be 1 although the next call
        // finds no match for its mask.
        if (more)
            *more = m_next < m_records.size() ? 1 : 0;
        return S_OK;
    }
    *position = nullptr;
    if (more)
        *more = 0;
    return E_FAIL;
}

HRESULT HostEventList::MPFirstEvent(void** position, tagMPEVENT* record, int* more, uint32_t kindMask)
{
    // Doesn't rewind: both calls advance the same m_next, because a record's payload changes owner
    // when it is handed out.
    return hand(position, record, more, kindMask);
}

HRESULT HostEventList::MPNextEvent(void** position, tagMPEVENT* record, int* more, uint32_t kindMask)
{
    return hand(position, record, more, kindMask);
}

tagMPEVENT HostMakeMidiEvent(uint32_t port, const QByteArray& message)
{
    tagMPEVENT e {};
    e.kind = kMPEventMIDIData;
    e.port = port;
    e.one = 1;
    // F0 41 10 F7 gives the payload 41 10 F7 and length 3. A message of one byte or none gives a
    // record with a null payload, which MPOutputEvents skips.
    const qsizetype n = message.size() - 1; // without F0
    if (n <= 0)
        return e;
    // Must come from malloc, as HostEventList releases payloads with free.
    e.payload = static_cast<unsigned char*>(std::malloc(size_t(n)));
    if (!e.payload) {
        e.kind = kMPEventEmpty;
        return e;
    }
    std::memcpy(e.payload, message.constData() + 1, size_t(n));
    e.length = uint32_t(n);
    return e;
}

// ---------------------------------------------------------------------------
HRESULT HostMemoryStream::QueryInterface(REFIID iid, void** out)
{
    return querySingle(iid, IStreamUUID, static_cast<IStream*>(this), out);
}

ULONG HostMemoryStream::Release()
{
    return m_ref.release(this, [](void* p) { delete static_cast<HostMemoryStream*>(p); });
}

HRESULT HostMemoryStream::Read(void* buffer, uint32_t count, uint32_t* done)
{
    if (done)
        *done = 0;
    if (!buffer && count)
        return E_INVALIDARG;
    const qsizetype left = m_data.size() - m_pos;
    const qsizetype n = qMin<qsizetype>(left, qsizetype(count));
    if (n <= 0 && count > 0)
        return E_FAIL;
    if (n > 0)
        std::memcpy(buffer, m_data.constData() + m_pos, size_t(n));
    m_pos += n;
    if (done)
        *done = uint32_t(n);
    // A short read still copies and advances: with 3 bytes left and 5 asked for, done is 3 and the
    // result E_FAIL. Asking for 0 bytes succeeds, even at the end.
    return n == qsizetype(count) ? S_OK : E_FAIL;
}

HRESULT HostMemoryStream::Write(const void* buffer, uint32_t count, uint32_t* done)
{
    if (done)
        *done = 0;
    if (!buffer && count)
        return E_INVALIDARG;
    // Writes go to the end wherever the position was, and the position follows, so a Read right
    // after finds nothing left.
    m_data.append(static_cast<const char*>(buffer), qsizetype(count));
    m_pos = m_data.size();
    if (done)
        *done = count;
    return S_OK;
}
