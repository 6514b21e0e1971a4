/*
 * Defines tracing as a no-op.
 */
#include "genericeditor/ge_com_pattern.h"

// Callers still evaluate the arguments, which are dropped unformatted.
void GE_Trace(const char*, ...) {}
