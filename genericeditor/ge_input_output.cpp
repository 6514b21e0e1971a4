/*
 * Finds the host's MIDI ports, keeps one input and one output selected per object, and carries
 * SysEx between them and the model. A refresh reads the host's port lists into m_lists and
 * m_plugs; a selection looks an identifier up in m_lists and has the host open, change or close
 * the port. A refresh zeroes the selected handles but keeps the identifiers, so a selection has to
 * follow before write sends again. In each array index 0 is input and 1 is output.
 */
#include "genericeditor/ge_input_output.h"
#include "genericeditor/ge_plugin.h"
#include "platform/memapi/imemapi.h"
#include "utilities/utl_helpers.h"

#include <cstdlib>
#include <cstring>

// One numbering for the whole class: SysEx written through different ports draws from the same
// counter, starting at 0.
std::atomic<uint64_t> TInputOutput_qarn3::s_sequence {0};

TInputOutput_qarn3::TInputOutput_qarn3(CompIMPInitialise* owner, IMPAsyncOutput* output, int port, IUnknown* host)
    : QObject(nullptr), m_output(output), m_owner(owner), m_host(host), m_portNumber(port)
{
    updatePortInformation();
}

TInputOutput_qarn3::~TInputOutput_qarn3()
{
    // The ports are closed first, because closing needs m_selection, which is released further
    // down.
    releasePort(m_selected[1], 1, m_portNumber);
    releasePort(m_selected[0], 0, m_portNumber);
    freeList(0);
    freeList(1);
    m_plugs[0].clear();
    m_plugs[1].clear();
    if (m_selection)
        m_selection->Release();
    if (m_enumerator)
        m_enumerator->Release();
}

IUnknown* TInputOutput_qarn3::host() const
{
    // A host passed directly wins over the owner's; no reference is added here.
    if (m_host)
        return m_host;
    return m_owner ? m_owner->Host() : nullptr;
}

void TInputOutput_qarn3::freeList(int direction) { FreeMPPortList(&m_lists[direction]); }

int TInputOutput_qarn3::read(int length, const void* bytes, bool withoutF0, bool ignore)
{
    if (!m_model)
        return 0;
    // Any nonzero result, a positive one included, counts as nothing read.
    const HRESULT r =
        m_model->MAPI_readMIDIFromPort(m_portNumber, static_cast<const quint8*>(bytes), length, withoutF0, ignore);
    return r == 0 ? length : 0;
}

// The answer is a flag, not a byte count: a 4-byte message taken by the host gives 1.
int TInputOutput_qarn3::write(int length, const void* bytes)
{
    // The handle is read once: a port refresh on the GUI thread may change it.
    const uint32_t handle = m_selectedHandle[1].load();
    if (!m_model || !m_output || handle == 0)
        return 0;
    if (length < 1 || !bytes)
        return 0;
    const auto* b = static_cast<const unsigned char*>(bytes);
    if (b[0] != 0xF0)
        return 1; // reported as sent, not passed on
    tagMPEVENT e {};
    e.kind = kMPEventMIDIData;
    e.port = handle;
    e.sequence = s_sequence.fetch_add(1);
    e.one = 1;
    // The leading F0 is left out: for F0 01 02 F7 the length is 3 and the payload starts at 01,
    // still inside the caller's buffer.
    e.length = uint32_t(length - 1);
    e.payload = const_cast<unsigned char*>(b + 1);
    return m_output->MPOutputEvents(&e, 1) == 0 ? 1 : 0;
}

QUuid TInputOutput_qarn3::portIdentity(int direction)
{
    if (direction != 0 && direction != 1)
        return QUuid();
    // The identifier last asked for, even if the host does not offer that port at present.
    return m_selected[direction].identifier;
}

int TInputOutput_qarn3::selectPorts(const QUuid ids[2], int portNumber)
{
    selectPort(ids[1], 1, portNumber);
    selectPort(ids[0], 0, portNumber);
    return 0;
}

QUuid TInputOutput_qarn3::portIdentity(const QString& text, bool output)
{
    const auto& map = m_plugs[output ? 1 : 0];
    // The whole "handle;name" text has to match, so a text kept from before a refresh may no
    // longer be found.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.value() == text)
            return it.key();
    return QUuid();
}

QString TInputOutput_qarn3::portName(const QUuid& id)
{
    auto in = m_plugs[0].constFind(id);
    if (in != m_plugs[0].constEnd())
        return in.value();
    auto out = m_plugs[1].constFind(id);
    if (out != m_plugs[1].constEnd())
        return out.value();
    return QStringLiteral("<unknown port name>");
}

bool TInputOutput_qarn3::referPort(const QUuid& id, int direction, unsigned long* handle)
{
    if (handle)
        *handle = 0;
    const tagMPPORTLIST& list = m_lists[direction];
    if (id.isNull())
        return false;
    // The first match wins here, whereas m_plugs keeps the last of two ports with the same
    // identifier.
    for (uint32_t i = 0; list.ports && i < list.count; ++i) {
        if (UuidFromHostBytes(list.ports[i].identifier) == id) {
            if (handle)
                *handle = list.ports[i].handle;
            return true;
        }
    }
    return false;
}

unsigned long TInputOutput_qarn3::selectPort(const QUuid& id, int direction, int portNumber)
{
    unsigned long handle = 0;
    const bool found = referPort(id, direction, &handle);
    TIOPORTINFO& rec = m_selected[direction];
    // Both directions of a port share a channel: port 2 gives 4 / 2 - 1 = 1 for input and 5 / 2 -
    // 1 = 1 for output.
    const int channel = SelectionChannel(direction, portNumber);
    IUnknown* client = m_owner ? static_cast<IUnknown*>(static_cast<IMPInitialise*>(m_owner)) : host();
    if (m_selection) {
        const CFUUIDBytes cls = EditorFrameworkClassId;
        // An open port selected again needs no host call; only its handle is taken anew. A null
        // identifier is never found, so selecting it closes the open port.
        if (rec.open && found) {
            if (id != rec.identifier) {
                const CFUUIDBytes b = UuidToHostBytes(id);
                m_selection->MPSelectPort(kMPPortChange, &b, nullptr, &cls, client, channel);
            }
        } else if (rec.open && !found) {
            // The close names the old port from the record, since id is the one that was not
            // found.
            const CFUUIDBytes b = UuidToHostBytes(rec.identifier);
            m_selection->MPSelectPort(kMPPortClose, &b, nullptr, &cls, client, channel);
            rec.open = false;
        } else if (!rec.open && found) {
            const CFUUIDBytes b = UuidToHostBytes(id);
            // A refused open leaves the record closed, so the next selection tries again.
            rec.open = m_selection->MPSelectPort(kMPPortOpen, &b, nullptr, &cls, client, channel) >= 0;
        }
    } else {
        rec.open = found;
    }
    // Kept even when the port was not found (handle 0 then), so a port that comes back can be
    // selected again by its identifier.
    rec.identifier = id;
    rec.handle = uint32_t(handle);
    m_selectedHandle[direction] = uint32_t(handle);
    return handle;
}

void TInputOutput_qarn3::releasePort(TIOPORTINFO& rec, int direction, int portNumber)
{
    if (m_selection && rec.open) {
        const CFUUIDBytes cls = EditorFrameworkClassId;
        const CFUUIDBytes b = UuidToHostBytes(rec.identifier);
        IUnknown* client = m_owner ? static_cast<IUnknown*>(static_cast<IMPInitialise*>(m_owner)) : host();
        m_selection->MPSelectPort(kMPPortClose, &b, nullptr, &cls, client, SelectionChannel(direction, portNumber));
    }
    // Cleared only after the close call, which still needs the identifier.
    rec = TIOPORTINFO();
    m_selectedHandle[direction] = 0;
}

void TInputOutput_qarn3::updatePortInformation()
{
    IUnknown* h = host();
    // Fetched once and kept; if the host gives none, the next refresh asks again.
    if (!m_enumerator && h) {
        void* p = nullptr;
        if (h->QueryInterface(IMPPortEnumeratorUUID, &p) == S_OK)
            m_enumerator = static_cast<IMPPortEnumerator*>(p);
    }
    if (m_enumerator) {
        for (int d = 0; d < 2; ++d) {
            NS_Utilities::milisecondDelay(50);
            freeList(d);
            // The identifier and the open flag stay, so the next selectPort can tell whether to
            // keep, change or close the port.
            m_selected[d].handle = 0;
            m_selectedHandle[d] = 0;
            m_plugs[d].clear();
            m_enumerator->MPEnumPorts(d == 1, &m_lists[d]);
        }
    }
    if (!m_selection && h) {
        void* p = nullptr;
        if (h->QueryInterface(IMPPortSelectionUUID, &p) == S_OK)
            m_selection = static_cast<IMPPortSelection*>(p);
    }
    for (int d = 0; d < 2; ++d) {
        const tagMPPORTLIST& list = m_lists[d];
        for (uint32_t i = 0; list.ports && i < list.count; ++i) {
            const tagMPPORT& port = list.ports[i];
            const QString name =
                port.name ? QString::fromUtf16(reinterpret_cast<const char16_t*>(port.name)) : QString();
            // Handle 7 with the name Synth gives "7;Synth". The name goes in last, so a % sign in
            // it is not taken for a place marker.
            m_plugs[d][UuidFromHostBytes(port.identifier)] = QStringLiteral("%1;%2").arg(port.handle).arg(name);
        }
    }
}
