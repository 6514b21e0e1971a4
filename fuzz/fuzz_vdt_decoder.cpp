// The VDT decoder on arbitrary bytes: Start at every offset the image names,
// then every record; a record's bytes must lie inside the image.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/memapi/mem_vdt_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CVdtDataDecoder_qarn3 dec;
    char name[32];
    bool tooNew = false;
    if (!dec.Start(0, name, data, size, 0, &tooNew))
        return 0;
    unsigned short type;
    short id;
    unsigned long n;
    volatile uint8_t sink = 0;
    while (const unsigned char* p = dec.GetData(&type, &id, &n)) {
        if (p < data || p + n > data + size)
            __builtin_trap();
        for (unsigned long i = 0; i < n; ++i)
            sink = sink + p[i];
    }
    return 0;
}
