// The related-parameter procedures that keep dependent parameters
// consistent on every write (description table 6), the pre-store
// procedures run before a library entry or collection snapshot is filled
// (description table 12), and the scene library's pre-recall (table 14).
// The parameter logic registers them with the model (mem_logic_parts.cpp).
#pragma once

#include "console/model/mem_desc_types.h"
#include "console/model/mem_proc_types.h"

extern const RelatedProcFn kRelatedProcTable[kQarnRelatedProcCount];
extern const PreReadProcFn kPreStoreProcTable[kQarnPreReadProcCount];

// True when the related procedure of this index has its own body; the
// others let the write go on unchanged.
bool RelatedProcHasBody(unsigned index);

// The scene library's pre-recall: recall safe and focus recall.
int ScenePreRecall(CElement** elements, RecallProcRec* rec, uint32_t mask, int zero, int flag);
