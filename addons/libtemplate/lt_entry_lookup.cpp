/*
 * Answers the library lists' requests for an entry's property object and its library's counts, and
 * registers that answer as the lists' lookup during static initialisation.
 */
#include "addons/libtemplate/lt_entry_lookup.h"

#include "addons/shared/library/sh_lib_entry.h"
#include "console/library/mem_lib_base.h"
#include "console/library/mem_lib_entry_info.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_pellor_model.h"

namespace NSLibTemplate {

QObject* lookUpEntry(IMemAPI* model, int library, int entry, bool fileSide, TMemLibCounts_qarn3* counts)
{
    CPellorLibInfoBase* info = nullptr;
    // On failure the result is null and the first-entry correction below is skipped.
    if (!model || model->MAPI_getLibInfo(library, short(entry), &info, counts, fileSide) != S_OK)
        return nullptr;
    // The memory interface counts from the first entry above the presets.
    auto* pellor = dynamic_cast<PellorIMemAPI*>(model);
    // With any other kind of model the counts stay as MAPI_getLibInfo left them.
    if (counts && pellor && pellor->model())
        if (CLibraryBase* lib = pellor->model()->Library(uint32_t(library)))
            counts->firstEntry = quint16(lib->FirstEntry());
    return info;
}

void installEntryLookup() { NSLibraryList::setEntryLookup(lookUpEntry); }

namespace {
const bool kInstalled = (installEntryLookup(), true);
} // namespace

} // namespace NSLibTemplate
