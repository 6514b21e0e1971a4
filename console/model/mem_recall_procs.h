// The procedures run around applying a data block: pre-recall (table 14),
// recall (table 15) and post-read (table 13, the tail of table 15).
#pragma once

#include "console/model/mem_desc_types.h"
#include "console/model/mem_proc_types.h"

extern const RecallProcFn kPreRecallProcTable[kQarnPreRecallProcCount];
extern const RecallProcFn kRecallProcTable[kQarnRecallProcCount];
extern const RecallProcFn kPostReadProcTable[kQarnPostReadProcCount];

// The entry of table 14 that the scene library's pre-recall (recall safe and
// focus recall) takes; the parameter logic supplies it, the table above holds
// a no-op there.
constexpr unsigned kScenePreRecallProc = 1;

class CMixerMemory;
// Forgets the element-filter state that the recall procedures keep for a model.
void ReleaseRecallFilterState(const CMixerMemory* model);

// The key-in cue check run after dynamics recalls.
void KeyInCueCheck(CElement** elements, uint32_t mask);
