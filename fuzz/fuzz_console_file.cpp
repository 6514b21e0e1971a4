// The console file loader (".QAR" body) and its load test.
#include <cstddef>
#include <cstdint>

#include "console/memapi/mem_documents.h"
#include "tests/support/link_test_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TLinkTestModel* model = [] {
        auto* m = new TLinkTestModel;
        for (int l : {0, 3, 4, 5, 6, 7, 8, 9})
            m->libCounts[l] = {1, 8, 0, 64};
        return m;
    }();
    // The model is static and survives from one input to the next, so the stored blocks are
    // emptied to keep an earlier image from affecting this load.
    model->store.blocks.clear();
    QByteArray image(reinterpret_cast<const char*>(data), int(size));
    TestConsoleData(image);
    LoadConsoleData(model, image);
    return 0;
}
