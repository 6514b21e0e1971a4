#pragma once
// The model factory through which the host bridge obtains IMemAPI.
//
// MemAPI_Factory() returns the one factory of the process (created on the
// first call with one reference; each later call adds a reference). Its
// QueryInterface with IMemAPI_IID constructs a new PellorIMemAPI, and with it
// a new console model, every time; any other identifier gives 0x80000004.

#include "platform/sdk/com_base.h"

class PellorMemAPIFactory_qarn3 : public IUnknown {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // The current reference count (tests).
    int referenceCount() const;

protected:
    ~PellorMemAPIFactory_qarn3() override;

private:
    PellorMemAPIFactory_qarn3();
    friend IUnknown* MemAPI_Factory();
    int m_refCount = 1;
};

IUnknown* MemAPI_Factory();
