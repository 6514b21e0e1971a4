// The lh5 block decoder on arbitrary bytes: the output buffer is exactly the
// stated length (at most 1 MB), so a write past it or a read past the input
// is caught by the sanitizers; a decode gives the stated length or a refusal.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/library/mem_lh5.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const int64_t stated = CLH5Decomp::StatedLength(data, uint32_t(size));
    if (stated < 0 || stated > (1 << 20))
        return 0;
    // The input in a buffer of its own size, so that a read past it is seen.
    std::vector<uint8_t> input(data, data + size);
    std::vector<uint8_t> output(static_cast<size_t>(stated));
    static CLH5Decomp decoder;
    const int64_t rc = decoder.Decode(input.data(), uint32_t(input.size()), output.data(), uint32_t(output.size()));
    if (rc >= 0 && rc != stated)
        __builtin_trap();
    return 0;
}
