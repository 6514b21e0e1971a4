/*
 * Keeps the installed entry lookup in one process-wide pointer and reads the selected channel,
 * answering 0 when there is no model.
 */
#include "addons/shared/library/sh_lib_entry.h"

#include "platform/memapi/imemapi.h"

namespace NSLibraryList {

namespace {
TEntryLookup g_lookup = nullptr;
} // namespace

void setEntryLookup(TEntryLookup lookup) { g_lookup = lookup; }

TEntryLookup entryLookup() { return g_lookup; }

int selectedChannel(IMemAPI* model)
{
    return model ? model->MAPI_getValue(kElemBackupKeySelect, kParamKeySelectSelCh, 0, 0, nullptr) : 0;
}

} // namespace NSLibraryList
