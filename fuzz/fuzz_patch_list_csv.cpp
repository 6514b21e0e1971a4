// The patch list's CSV name and patch files through the real memory
// interface: the first byte chooses the file, the rest is its content. A
// refused file must ask for no change, a read one only for values the
// parameters hold, and none may crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "addons/patchlist/pl_csv.h"
#include "console/memapi/mem_imemapi.h"
#include "tests/support/qarn_test_app.h"

namespace {

PellorIMemAPI* Model()
{
    static QApplication* app = qarnTestApp();
    static PellorIMemAPI* model = new PellorIMemAPI;
    (void)app;
    return model;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    PellorIMemAPI* model = Model();
    const int index = data[0] % NSPatchList::kCsvFileCount;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    const NSPatchList::TCsvRead read = NSPatchList::parseListFile(index, bytes, *model);
    if (!read.refusal.isEmpty() && (!read.writes.isEmpty() || !read.skippedLines.isEmpty()))
        abort(); // a refusal changes nothing
    for (const NSPatchList::TCsvWrite& w : read.writes)
        if (w.value < 0 || w.value > model->MAPI_getMaximum(w.element, w.parameter, w.channel, nullptr))
            abort();
    NSPatchList::applyWrites(*model, read.writes);
    return 0;
}
