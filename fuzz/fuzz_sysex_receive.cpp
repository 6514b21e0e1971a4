// The SysEx receive path of the memory interface: every message the console
// may send (parameter changes, library commands, meter data, version replies,
// bulk dumps offered to an installed handler). The input is cut into
// messages at F7.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_link_memapi.h"
#include "console/memapi/mem_response_handlers.h"
#include "tests/support/qarn_test_app.h"

namespace {

PellorIMemAPI* Model()
{
    static QApplication* app = qarnTestApp();
    static PellorIMemAPI* model = [] {
        auto* m = new PellorIMemAPI;
        m->MAPI_setOnline(1); // a port is associated: messages are handled
        return m;
    }();
    (void)app;
    return model;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PellorIMemAPI* model = Model();
    // A bulk receiver and a library reply handler see the messages too.
    TBulkRcvResponseHandler bulk(QStringLiteral("%1 %2 %3"), nullptr,
                                 model->linkState() ? &model->linkState()->link : nullptr, nullptr, 0x201, 'S', -23,
                                 0x200);
    TLinkHandlerBridge bridge(model, &bulk);
    model->MAPI_setResponseHandler(&bridge);
    std::vector<uint8_t> msg;
    for (size_t i = 0; i < size; ++i) {
        msg.push_back(data[i]);
        if (data[i] == 0xF7) {
            model->MAPI_receiveSysEx(msg.data(), int(msg.size()), false, false);
            msg.clear();
        }
    }
    if (!msg.empty())
        model->MAPI_receiveSysEx(msg.data(), int(msg.size()), msg[0] != 0xF0, false);
    model->MAPI_setResponseHandler(nullptr);
    return 0;
}
