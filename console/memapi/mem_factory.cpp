/*
 * Hands out one shared, reference-counted factory whose QueryInterface builds a new memory
 * interface per request. g_factoryMutex guards both the global pointer and the count, so getting
 * and releasing the factory can't cross. After the last release the next MemAPI_Factory() call
 * creates a fresh one.
 */
#include "console/memapi/mem_factory.h"

#include <QAtomicInteger>
#include <QMutex>
#include <QMutexLocker>

#include "console/memapi/mem_imemapi.h"

namespace {
QMutex g_factoryMutex;
PellorMemAPIFactory_qarn3* g_factory = nullptr;
} // namespace

IUnknown* MemAPI_Factory()
{
    QMutexLocker lock(&g_factoryMutex);
    if (!g_factory) {
        g_factory = new PellorMemAPIFactory_qarn3; // count 1
        return g_factory;
    }
    ++g_factory->m_refCount;
    return g_factory;
}

PellorMemAPIFactory_qarn3::PellorMemAPIFactory_qarn3() = default;

PellorMemAPIFactory_qarn3::~PellorMemAPIFactory_qarn3() = default;

HRESULT PellorMemAPIFactory_qarn3::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_NOINTERFACE;
    *out = nullptr;
    if (iid == IMemAPI_IID) {
        auto* model = new PellorIMemAPI(nullptr, nullptr, false);
        *out = static_cast<IMemAPI*>(model);
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG PellorMemAPIFactory_qarn3::AddRef()
{
    QMutexLocker lock(&g_factoryMutex);
    return ULONG(++m_refCount);
}

ULONG PellorMemAPIFactory_qarn3::Release()
{
    int count;
    {
        QMutexLocker lock(&g_factoryMutex);
        count = --m_refCount;
        // Cleared under the lock that lowered the count: a concurrent MemAPI_Factory() either
        // added its reference before, or finds null and never gets the dying object.
        if (count == 0 && g_factory == this)
            g_factory = nullptr;
    }
    if (count == 0)
        delete this;
    return ULONG(count < 0 ? 0 : count);
}

int PellorMemAPIFactory_qarn3::referenceCount() const
{
    QMutexLocker lock(&g_factoryMutex);
    return m_refCount;
}
