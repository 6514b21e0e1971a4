#pragma once
// The port proxy through which a model interface reaches one MIDI port.
//
// The host bridge's port object (TInputOutput_qarn3) derives from it and is
// associated with the model by IMemAPI::MAPI_associate. The model writes
// whole messages with write(); the port hands what it receives to read(),
// which passes it on to IMemAPI::MAPI_readMIDIFromPort.

#include <QUuid>

class TMIDIReaderRefConInterface {
public:
    // Bytes received from the port; returns the number of bytes taken.
    virtual int read(int length, const void* bytes, bool withoutF0, bool ignore) = 0;

protected:
    virtual ~TMIDIReaderRefConInterface() = default;
};

class TMIDIProxyInOut_qarn3 : public TMIDIReaderRefConInterface {
public:
    ~TMIDIProxyInOut_qarn3() override = default;
    // Sends one whole message; nonzero means sent.
    virtual int write(int length, const void* bytes) = 0;
    // The selected port identifier of direction 0 (input) or 1 (output).
    virtual QUuid portIdentity(int direction) = 0;
    virtual int selectPorts(const QUuid ids[2], int portNumber) = 0;
    virtual void setReceiveChannelMessages(bool on) = 0;
    virtual bool receiveChannelMessages() = 0;
};
