#pragma once
// LoopbackLink: joins a memory interface and a ConsoleSimulator in process.
//
// The memory interface writes to a LoopbackPort (its port 0); the bytes queue
// for the simulator. What the simulator sends queues for the memory
// interface, which receives it through the port's read(), under the model lock
// as the host bridge's event pusher delivers it. Nothing is delivered inside a
// write: pump() (or pumpUntil()) moves the queued messages both ways on the
// calling thread, so a test decides when each side sees the other's words.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QUuid>
#include <functional>

#include "platform/memapi/midi_proxy.h"

class IMemAPI;
class IPrefsQuery;
class ConsoleSimulator;

class LoopbackPort : public TMIDIProxyInOut_qarn3 {
public:
    explicit LoopbackPort(IMemAPI* model, int portNumber = 0);
    ~LoopbackPort() override;

    int read(int length, const void* bytes, bool withoutF0, bool ignore) override;
    int write(int length, const void* bytes) override;
    QUuid portIdentity(int direction) override;
    int selectPorts(const QUuid ids[2], int portNumber) override;
    void setReceiveChannelMessages(bool on) override { m_channelMessages = on; }
    bool receiveChannelMessages() override { return m_channelMessages; }

    // Every message written, in order; messages not yet taken by the peer.
    QList<QByteArray> written() const;
    QList<QByteArray> takeOutgoing();
    void clearWritten();
    // While set, write() reports failure and keeps nothing.
    void setWriteFails(bool fails) { m_writeFails = fails; }
    int portNumber() const { return m_port; }

private:
    IMemAPI* m_model;
    int m_port;
    bool m_channelMessages = false;
    bool m_writeFails = false;
    QUuid m_ids[2];
    mutable QMutex m_mutex;
    QList<QByteArray> m_written;
    QList<QByteArray> m_outgoing;
};

class LoopbackLink {
public:
    // Associates the port with the model (port 0) and the simulator's output
    // with the model's input. prefs may be null.
    LoopbackLink(IMemAPI* model, ConsoleSimulator* simulator, IPrefsQuery* prefs = nullptr);
    ~LoopbackLink(); // detaches the port from the model

    LoopbackPort& port() { return m_port; }
    // Moves queued messages both ways until both queues are empty (at most
    // maxRounds exchanges); returns the number of messages moved.
    int pump(int maxRounds = 10000);
    // Pumps and processes the application's events until done() holds or the
    // time runs out; returns done().
    bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 3000);
    // Messages from the console still queued for the editor.
    int pendingForEditor() const;

private:
    IMemAPI* m_model;
    ConsoleSimulator* m_simulator;
    LoopbackPort m_port;
    mutable QMutex m_mutex;
    QList<QByteArray> m_toEditor;
};
