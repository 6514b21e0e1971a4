/*
 * Passes the console library's model factory on to the editor.
 */
#include "genericeditor/ge_model_factory.h"
#include "console/memapi/mem_factory.h"

IUnknown* GE_CreateModelFactory() { return MemAPI_Factory(); }
