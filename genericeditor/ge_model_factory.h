#pragma once
// The console model factory of the console library (MemAPI_Factory).

#include "platform/sdk/com_base.h"

// A new model factory with one reference for the caller, or null.
IUnknown* GE_CreateModelFactory();
