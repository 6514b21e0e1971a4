// Bulk reassembly: the input is cut into messages at F7 and offered, in
// order, to one bulk receiver (the first byte chooses Fast Sync and the item).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/memapi/mem_response_handlers.h"
#include "tests/support/link_test_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static TLinkTestModel* model = new TLinkTestModel;
    model->store.blocks.clear();
    model->store.values[TLinkStore::Key(460, 1, 0)] = data[0] & 1;
    char letter = (data[0] & 2) ? 'Y' : 'M';
    TBulkRcvResponseHandler h(QStringLiteral("%1 %2 %3"), nullptr, model, nullptr, 0x200, letter, 0);
    std::vector<uint8_t> msg;
    for (size_t i = 1; i < size; ++i) {
        msg.push_back(data[i]);
        if (data[i] == 0xF7) {
            h.matchMessage(msg.data(), int(msg.size()));
            msg.clear();
        }
    }
    if (!msg.empty())
        h.matchMessage(msg.data(), int(msg.size()));
    return 0;
}
