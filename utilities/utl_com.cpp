/*
 * Supplies the atomic add, the malloc-allocated 16-bit strings and the creation of plug-in
 * objects. Both string overloads end in copyUnits, and CreateIUnknown hands out an instance only
 * after any setup it offers has succeeded.
 */
#include "utilities/utl_com.h"

#include "platform/osutil/osutil.h"
#include "utilities/utl_helpers.h"

#include <cstdlib>
#include <cstring>

// Returns the value before the add, so callers add delta themselves to get the new one.
long InterlockedExchangeAdd(long* target, long delta) { return __atomic_fetch_add(target, delta, __ATOMIC_SEQ_CST); }

namespace {

unsigned short* copyUnits(const unsigned short* text, size_t length)
{
    auto* out = static_cast<unsigned short*>(std::malloc((length + 1) * sizeof(unsigned short)));
    if (!out)
        return nullptr;
    // A null text arrives with length 0 and must not reach memcpy.
    if (length)
        std::memcpy(out, text, length * sizeof(unsigned short));
    out[length] = 0;
    return out;
}

} // namespace

unsigned short* CreateOLEString(const unsigned short* text)
{
    return copyUnits(text, text ? size_t(NS_Utilities::wideStrLen(text)) : 0);
}

unsigned short* CreateOLEString(const QString& text)
{
    // The length comes from QString, so a 0 unit inside the text does not cut the copy short.
    return copyUnits(reinterpret_cast<const unsigned short*>(text.utf16()), size_t(text.size()));
}

IUnknown* CreateIUnknown(const W_GUID_qarn3& typeId, const W_GUID_qarn3& factoryId)
{
    IUnknown* instance = NS_OsUtil::createInstance(factoryId.toUUIDBytes(), typeId.toUUIDBytes());
    if (!instance)
        return nullptr;
    void* setupPtr = nullptr;
    const HRESULT queried = instance->QueryInterface(kIID_IInstanceSetup_qarn3.toUUIDBytes(), &setupPtr);
    if (queried < 0)
        return instance;
    auto* setup = static_cast<IInstanceSetup_qarn3*>(setupPtr);
    // A query that succeeds but yields a null pointer counts as a failed setup.
    if (!setup || setup->SetupInstance(factoryId.toUUIDBytes(), typeId.toUUIDBytes()) < 0) {
        if (setup)
            setup->Release();
        instance->Release();
        return nullptr;
    }
    // Gives back the reference from QueryInterface; the one from createInstance passes to the
    // caller.
    setup->Release();
    return instance;
}
