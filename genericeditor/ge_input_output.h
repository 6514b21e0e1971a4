#pragma once
// TInputOutput_qarn3: the editor's end of one console MIDI port. The model
// writes SysEx messages through it to the host's asynchronous output and
// receives the port's bytes from the event pusher. As IMIDIPortAccessor_qarn3
// it tells which ports the host offers.

#include "platform/sdk/host_interfaces.h"
#include "platform/sdk/host_uuid.h"
#include "platform/memapi/midi_proxy.h"
#include "platform/transport/midi_port_accessor.h"

#include <QMap>
#include <QObject>
#include <QUuid>

#include <atomic>

class CompIMPInitialise;
class IMemAPI;

class TInputOutput_qarn3 : public QObject, public TMIDIProxyInOut_qarn3, public IMIDIPortAccessor_qarn3 {
    Q_OBJECT
public:
    struct TIOPORTINFO {
        uint32_t handle = 0;
        QUuid identifier;
        bool open = false;
    };

    // owner gives the host object (for the port interfaces); either may be
    // null in tests, which then pass the host directly.
    TInputOutput_qarn3(CompIMPInitialise* owner, IMPAsyncOutput* output, int port, IUnknown* host = nullptr);
    ~TInputOutput_qarn3() override;

    void connect(IMemAPI& model) { m_model = &model; }

    int read(int length, const void* bytes, bool withoutF0, bool ignore) override;
    int write(int length, const void* bytes) override;
    QUuid portIdentity(int direction) override;
    int selectPorts(const QUuid ids[2], int portNumber) override;
    void setReceiveChannelMessages(bool on) override { m_receiveChannelMessages = on; }
    bool receiveChannelMessages() override { return m_receiveChannelMessages; }

    void Release() override { delete this; }
    QUuid portIdentity(const QString& text, bool output) override;
    QString portName(const QUuid& id) override;
    int numberOfPlugs(bool output) override { return int(m_plugs[output ? 1 : 0].size()); }
    QMap<QUuid, QString> plugs(bool output) override { return m_plugs[output ? 1 : 0]; }

    void updatePortInformation();
    bool referPort(const QUuid& id, int direction, unsigned long* handle);
    unsigned long selectPort(const QUuid& id, int direction, int portNumber);

    // The selected input handle (0 when none); read by the event filter.
    uint32_t selectedInputHandle() const { return m_selectedHandle[0].load(); }
    const TIOPORTINFO& selected(int direction) const { return m_selected[direction]; }
    int portNumber() const { return m_portNumber; }

    // The channel of the port selection call: (direction + 2 x port) / 2 - 1.
    static int SelectionChannel(int direction, int portNumber) { return (direction + 2 * portNumber) / 2 - 1; }
    // The next sequence number that a write will use.
    static uint64_t NextSequence() { return s_sequence.load(); }

private:
    void releasePort(TIOPORTINFO& record, int direction, int portNumber);
    IUnknown* host() const;
    void freeList(int direction);

    IMPAsyncOutput* m_output;
    IMPPortEnumerator* m_enumerator = nullptr;
    IMPPortSelection* m_selection = nullptr;
    IMemAPI* m_model = nullptr;
    CompIMPInitialise* m_owner;
    IUnknown* m_host;
    tagMPPORTLIST m_lists[2] = {{0, nullptr}, {0, nullptr}};
    TIOPORTINFO m_selected[2];
    std::atomic<uint32_t> m_selectedHandle[2] = {0, 0};
    int m_portNumber;
    bool m_receiveChannelMessages = false;
    QMap<QUuid, QString> m_plugs[2];

    static std::atomic<uint64_t> s_sequence;
};
