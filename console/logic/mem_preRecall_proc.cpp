// The scene library's pre-recall: recall safe and focus recall limit what a
// scene recall changes. The selectors are not carried out by the editor yet:
// a scene recall applies every parameter its entry holds.
#include "console/logic/mem_related_proc.h"

int ScenePreRecall(CElement**, RecallProcRec*, uint32_t, int, int) { return 0; }
