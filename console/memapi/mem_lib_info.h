// Library entry property objects (one per library entry and side) and their
// accessors live with the libraries; the memory interface makes and keeps them.
#pragma once

#include "console/library/mem_lib_access.h"
#include "console/library/mem_lib_entry_info.h"

using CLibAccessBase = ILibAccessor;
