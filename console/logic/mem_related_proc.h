// The related-parameter procedures that keep dependent parameters
// consistent on every write (description table 6), and the pre-store
// procedures run before a library entry or collection snapshot is filled
// (description table 12).
#pragma once

#include "console/model/mem_desc_types.h"
#include "console/model/mem_proc_types.h"

extern const RelatedProcFn kRelatedProcTable[kQarnRelatedProcCount];
extern const PreReadProcFn kPreStoreProcTable[kQarnPreReadProcCount];

// True when the related procedure of this index has its own body; the
// others let the write go on unchanged.
bool RelatedProcHasBody(unsigned index);
