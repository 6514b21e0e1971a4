#pragma once
// The synchronisation's waits shortened for the tests that run it over a bad
// line: a lost or damaged reply costs a quarter of a second instead of the
// console's ten or fifteen.

#include "console/memapi/mem_sync_task.h"

inline TSyncTimeouts ShortSyncWaits()
{
    TSyncTimeouts quick;
    quick.paramMs = 250;
    quick.libCommandMs = 250;
    quick.bulkBlockMs = 500;
    quick.bulkRequestMs = 250;
    return quick;
}
