#pragma once
// The atomic add of every reference count (declared with the COM object
// pattern in platform/sdk/com_pattern.h), 16-bit strings for the host and the
// creation of COM-style plug-in objects.

#include "platform/sdk/com_pattern.h"
#include "platform/sdk/guid.h"

#include <QString>

// A 16-bit string for the host, allocated with malloc (the receiver frees it
// with free): the units of text and a terminating 0. A null text gives an
// empty string; null when the allocation fails.
unsigned short* CreateOLEString(const unsigned short* text);
unsigned short* CreateOLEString(const QString& text);

// Creates an instance of typeId through the platform factory factoryId
// (platform/osutil/osutil.h). An instance that offers IInstanceSetup_qarn3
// is set up with (factoryId, typeId) and dropped when that fails; one that
// does not offer it is returned as it is. The caller owns one reference.
IUnknown* CreateIUnknown(const W_GUID_qarn3& typeId, const W_GUID_qarn3& factoryId);
