// The file side of a library entry on arbitrary bytes, as a library file
// hands a stored block to it: the first byte picks the library, the rest is
// the block. An accepted block is read field by field and edited; the block
// never changes its length, and a refused one leaves the entry as it was.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/library/mem_lib_access.h"
#include "console/library/mem_lib_base.h"
#include "console/model/tests/model/model_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int kLibraries[] = {0, 3, 4, 5, 6, 7, 8, 9};
    if (size < 1 || size > 32768)
        return 0;
    static TestModel model(true);
    const int library = kLibraries[data[0] % std::size(kLibraries)];
    CLibraryBase* lib = model.model->Library(uint32_t(library));
    CLibAccessFile file(nullptr, library, lib);
    // The bytes in a buffer of their own size, so that a read past them is seen.
    std::vector<uint8_t> block(data + 1, data + size);
    if (file.WriteEntryData(0, block.data(), uint32_t(block.size()), 2047, 1) != 0) {
        if (file.HoldsData())
            __builtin_trap();
        return 0;
    }
    char title[17] = {}, comment[33] = {};
    bool on = false;
    uint16_t number = 0, words[20] = {};
    uint8_t a = 0, b = 0;
    int16_t type = 0;
    QDateTime when;
    file.GetEntryTitle(0, title);
    file.GetEntryProtect(0, &on);
    file.GetInPatchLink(0, &number, &on);
    file.GetHaPatchLink(0, &number, &on);
    file.GetEntryComment(0, comment);
    file.GetMidiMessage(0, words, &on);
    file.GetTimeStamp(0, &when);
    file.GetGpiOut(0, data[0] % 16, &a);
    file.GetRemoteTransport(0, &a, &b);
    file.GetRecallSafe(0, &a, &b);
    file.GetEntryType(0, &type);
    file.GetFocusRecallMode(0, &type);
    file.SetEntryTitle(0, "Fuzzed          ", 0);
    file.SetEntryComment(0, "x", 1, 0);
    file.SetGpiOut(0, data[0] % 16, 1, 0);
    file.SetOutPatchLink(0, 1, true, 0);
    file.SetFadeTimeMaster(0, 100, 0);
    QByteArray out;
    if (file.ReadEntryData(0, &out) != 0 || uint32_t(out.size()) != lib->DataSize())
        __builtin_trap();
    return 0;
}
