// The library storage's part of every model: registered with the model when
// the console library is loaded.
#include "console/library/mem_lib_base.h"
#include "console/library/mem_lib_convert.h"
#include "console/model/mem_model_parts.h"

namespace {

const ModelLibraryRec kLibrary = {
    .newLibrary = [](CMixerMemory* model) -> CLibraryStorage* { return new CLibraryBase(model); },
    .converterOf = LibraryConverterOf,
};

[[maybe_unused]] const bool kRegistered = (RegisterModelLibrary(kLibrary), true);

} // namespace
