// The user key file loader (".QAU") and its load test.
#include <cstddef>
#include <cstdint>

#include "console/memapi/mem_user_key_file.h"
#include "tests/support/link_test_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TLinkTestModel* model = new TLinkTestModel;
    static CUserKeyFile* file = new CUserKeyFile(model);
    model->store.blocks.clear();
    QByteArray image(reinterpret_cast<const char*>(data), int(size));
    CUserKeyFile::TestImage(image);
    file->LoadImage(image);
    return 0;
}
