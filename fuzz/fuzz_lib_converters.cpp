// The converters of stored blocks of older versions, on arbitrary bytes: the
// first byte picks a converter, the second how much of the destination is
// given; the rest is the source, in a buffer of its own size. Then the same
// source goes through a model's ConvertData with a fixed header, as a library
// entry write or a received collection block does.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "console/library/mem_lib_base.h"
#include "console/library/mem_lib_convert.h"
#include "console/model/mem_desc_types.h"
#include "console/model/mem_utility.h"
#include "console/model/tests/model/model_fixture.h"

namespace {
struct Row {
    unsigned kind, version;
    int library, collection; // the owner in the model
};
constexpr Row kRows[] = {{0, 0, 0, -1},  {0, 1, 0, -1},   {3, 0, 3, -1},   {20, 0, -1, 0},
                         {20, 1, -1, 0}, {42, 0, -1, 22}, {43, 0, -1, 23}, {44, 0, -1, 24}};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 32768)
        return 0;
    const Row& row = kRows[data[0] % std::size(kRows)];
    const uint32_t current = QarnLayoutDataSize(row.kind, kQarnLayoutGroups[row.kind].versionCount - 1u);
    const uint32_t slack = data[1] & 0x80 ? data[1] & 0x7Fu : 0u;
    const uint32_t given = current > slack ? current - slack : 0u;
    std::vector<uint8_t> source(data + 2, data + size);
    std::vector<uint8_t> destination(given, 0xA5);
    const int rc = LibraryConverterOf(row.kind, row.version)(source.data(), uint32_t(source.size()), destination.data(),
                                                             uint32_t(destination.size()));
    if (rc == 0 && !CheckBlockChecksum(destination.data(), current))
        __builtin_trap();
    if (rc != 0 && destination != std::vector<uint8_t>(given, 0xA5))
        __builtin_trap(); // a refusal writes nothing

    static TestModel model(true);
    CCollectionBase* owner = row.library >= 0
                                 ? static_cast<CCollectionBase*>(model.model->Library(uint32_t(row.library)))
                                 : model.model->Collection(uint32_t(row.collection));
    if (source.size() >= 32) {
        WriteBE16(source.data() + 16, uint16_t(row.version));
        source[19] = 0;
        SealBlockChecksum(source.data(), uint32_t(source.size()));
    }
    std::vector<uint8_t> out(owner->DataSize(), 0x5A);
    if (owner->ConvertData(source.data(), uint32_t(source.size()), out.data(), uint32_t(out.size())) == 0 &&
        !CheckBlockChecksum(out.data(), current))
        __builtin_trap();
    return 0;
}
