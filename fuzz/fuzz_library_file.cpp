// The library file reader of the scene memory and library list windows on
// arbitrary bytes, over the real memory interface: the first byte picks the
// library, the rest is the file. The dry run and the load must agree; a
// refused file places nothing, and every entry placed has the library's
// entry size.
#include <cstddef>
#include <cstdint>

#include "addons/libtemplate/lt_library_file_format.h"
#include "console/memapi/mem_imemapi.h"
#include "tests/support/qarn_test_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int kLibraries[] = {0, 3, 4, 5, 6, 7, 8, 9, 1};
    if (size < 1 || size > 1 << 20)
        return 0;
    static QApplication* app = qarnTestApp();
    static PellorIMemAPI* model = new PellorIMemAPI;
    (void)app;
    const int library = kLibraries[data[0] % std::size(kLibraries)];
    const QByteArray image(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    int entrySize = 0;
    x->MAPI_libDataSize(library, &entrySize);
    int placed = 0;
    const long dry =
        NSLibraryFile::readLibraryFile(image, library, x, false, [&](int, const QByteArray&) { ++placed; });
    if (placed != 0)
        __builtin_trap();
    const long load = NSLibraryFile::readLibraryFile(image, library, x, true, [&](int, const QByteArray& block) {
        if (block.size() != entrySize)
            __builtin_trap();
        ++placed;
    });
    if (load != dry || (load != 0 && placed != 0))
        __builtin_trap();
    return 0;
}
