#pragma once
// The pattern of every COM-style object that crosses deliverables: a use
// count that starts at 1 and changes only through InterlockedExchangeAdd, an
// optional outer (aggregating) object that is not reference-counted, and the
// object's own non-delegating query.
//
// With an outer object QueryInterface and AddRef go to the outer object;
// Release goes to it while the outer's use count is not 0 (an aggregated
// object whose outer is being destroyed thus releases itself). The last
// Release runs Teardown(), which deletes the object unless it keeps itself.

#include "platform/sdk/com_base.h"
#include "platform/sdk/guid.h"

// Atomically adds delta to *target and returns the value held BEFORE the
// addition; an add of 0 is an atomic read. Any thread. The atomic add of every
// reference count, defined by libqarn3_utilities (utilities/utl_com.cpp).
long InterlockedExchangeAdd(long* target, long delta);

// 814B47E3-F1BF-4F0B-BFA4-2F52C04383B7: the interface through which
// CreateIUnknown (utilities/utl_com.h) hands a new instance its factory and
// type identifiers.
inline constexpr W_GUID_qarn3 kIID_IInstanceSetup_qarn3(0x814B47E3, 0xF1BF, 0x4F0B, 0xBF, 0xA4, 0x2F, 0x52, 0xC0, 0x43,
                                                        0x83, 0xB7);

class IInstanceSetup_qarn3 : public IUnknown {
public:
    // Called with (factory identifier, type identifier) in this order;
    // a negative result makes the creation fail.
    virtual HRESULT SetupInstance(REFIID factoryId, REFIID typeId) = 0;
};

// The trace hook of construction and reference counts; does nothing.
inline void GE_Trace(const char*, ...) { }

class TComOuter_qarn3 {
public:
    virtual long OuterUseCount() = 0;

protected:
    virtual ~TComOuter_qarn3() = default;
};

template <class Interface> class TComPattern_qarn3 : public Interface {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (m_outer)
            return m_outer->QueryInterface(iid, out);
        return InnerQuery(iid, out);
    }

    ULONG AddRef() override
    {
        if (m_outer)
            return m_outer->AddRef();
        const long n = InterlockedExchangeAdd(&m_useCount, 1) + 1;
        GE_Trace("%s:: AddRef() yields:%ld", m_className, n);
        return ULONG(n);
    }

    ULONG Release() override
    {
        if (m_outer && m_outerCount && m_outerCount->OuterUseCount() != 0)
            return m_outer->Release();
        const long n = InterlockedExchangeAdd(&m_useCount, -1) - 1;
        GE_Trace("%s::Release() yields:%ld", m_className, n);
        if (n == 0)
            Teardown();
        return ULONG(n < 0 ? 0 : n);
    }

    // The non-delegating query: IUnknown and the class's own id.
    virtual HRESULT InnerQuery(REFIID iid, void** out)
    {
        if (!out)
            return E_OUTOFMEMORY;
        if (iid == IUnknownUUID || iid == m_ownId) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

    long UseCount() { return InterlockedExchangeAdd(&m_useCount, 0); }

protected:
    TComPattern_qarn3(IUnknown* outer, TComOuter_qarn3* outerCount, const CFUUIDBytes& ownId, const char* className)
        : m_outer(outer), m_outerCount(outerCount), m_ownId(ownId), m_className(className)
    {
        GE_Trace("%s::%s() Constructor called - useCount: %ld", className, className, m_useCount);
    }
    virtual ~TComPattern_qarn3() = default;

    virtual void Teardown() { delete this; }

    long m_useCount = 1;
    IUnknown* m_outer;
    TComOuter_qarn3* m_outerCount;
    CFUUIDBytes m_ownId;
    const char* m_className;
};
