#pragma once
// boundTo: whether a bound control resolved to the parameter of a key
// ("kElement/kParameter") at a channel. (A bound control's own address text
// is not kept once the model resolved it.)

#include <gtest/gtest.h>

#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_proxy.h"

inline testing::AssertionResult boundTo(IMemAPI* model, const TMemProxy_qarn3* proxy, const char* key, int channel)
{
    if (!proxy)
        return testing::AssertionFailure() << "no control";
    TMemNameTableRec_qarn3 names[2] = {{key, -1, -1}, {}};
    model->MAPI_resolveNameTable(names);
    if (names[0].element < 0)
        return testing::AssertionFailure() << key << " does not resolve";
    if (!proxy->memAPIReady())
        return testing::AssertionFailure() << "not bound";
    if (proxy->boundElement() != names[0].element || proxy->boundParameter() != names[0].parameter ||
        proxy->boundChannel() != channel)
        return testing::AssertionFailure() << "bound to " << proxy->boundElement() << "/" << proxy->boundParameter()
                                           << " channel " << proxy->boundChannel() << ", not " << key << " ("
                                           << names[0].element << "/" << names[0].parameter << ") channel " << channel;
    return testing::AssertionSuccess();
}
