#pragma once
// The atomic add of every reference count, 16-bit strings for the host and
// the creation of COM-style plug-in objects.

#include "platform/sdk/com_base.h"
#include "utilities/utl_guid.h"

#include <QString>

// Atomically adds delta to *target and returns the value held BEFORE the
// addition; an add of 0 is an atomic read. Any thread.
long InterlockedExchangeAdd(long* target, long delta);

// A 16-bit string for the host, allocated with malloc (the receiver frees it
// with free): the units of text and a terminating 0. A null text gives an
// empty string; null when the allocation fails.
unsigned short* CreateOLEString(const unsigned short* text);
unsigned short* CreateOLEString(const QString& text);

// 814B47E3-F1BF-4F0B-BFA4-2F52C04383B7: the interface through which
// CreateIUnknown hands a new instance its factory and type identifiers.
inline constexpr W_GUID_qarn3 kIID_IInstanceSetup_qarn3(0x814B47E3, 0xF1BF, 0x4F0B, 0xBF, 0xA4, 0x2F, 0x52, 0xC0,
                                                         0x43, 0x83, 0xB7);

class IInstanceSetup_qarn3 : public IUnknown
{
public:
    // Called with (factory identifier, type identifier) in this order;
    // a negative result makes the creation fail.
    virtual HRESULT SetupInstance(REFIID factoryId, REFIID typeId) = 0;
};

// Creates an instance of typeId through the platform factory factoryId
// (platform/mac/mac_platform.h). An instance that offers IInstanceSetup_qarn3
// is set up with (factoryId, typeId) and dropped when that fails; one that
// does not offer it is returned as it is. The caller owns one reference.
IUnknown* CreateIUnknown(const W_GUID_qarn3& typeId, const W_GUID_qarn3& factoryId);
