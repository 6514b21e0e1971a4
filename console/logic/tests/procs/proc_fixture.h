// A complete model over the built-in description, with the related
// procedures of the parameter logic in force, and short ways to write and read.
#pragma once

#include <gtest/gtest.h>

#include "console/model/mem_proc_params.h"
#include "console/model/tests/model/model_fixture.h"

using namespace ElemIdx;
using namespace ParamIdx;

class ProcFixture : public ::testing::Test {
protected:
    TestModel t {true};

    // A user edit: the guarded set with every client and origin 2.
    int16_t Set(uint32_t e, uint32_t c, uint32_t p, int32_t v, uint32_t mask = kMaskAll)
    {
        return t.E(e)->SetValueGuarded(c, p, v, mask, kOriginUser);
    }
    // A value put in place without any procedure (the state a test starts from).
    void Seed(uint32_t e, uint32_t c, uint32_t p, int32_t v) { t.E(e)->StoreIfChanged(c, p, v, 0); }
    int32_t Get(uint32_t e, uint32_t c, uint32_t p) const { return t.E(e)->GetRawValue(c, p); }
    bool Marked(uint32_t e, uint32_t c, uint32_t p, uint32_t mask) const { return t.E(e)->IsChanged(c, p, mask); }
    void ClearMarks()
    {
        for (uint32_t e = 0; e < t.model->ElementCount(); ++e)
            if (CElement* x = t.E(e))
                x->ClearAllChanges(kMaskAll);
    }
};
