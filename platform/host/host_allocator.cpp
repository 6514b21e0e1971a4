/*
 * Sets malloc's mapping threshold explicitly, which also stops its automatic adjustment.
 */
#include "platform/host/host_allocator.h"

#include <malloc.h>

namespace NS_Host {

void returnLargeBlocksToTheSystem() { mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes); }

} // namespace NS_Host
