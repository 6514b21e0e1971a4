#pragma once
// The console model factory of the console library (MemAPI_Factory).

#include "platform/host/sdk/host_com.h"

// A new model factory with one reference for the caller, or null.
IUnknown* GE_CreateModelFactory();
