// A complete model over the built-in description, in blocks of its own.
#pragma once

#include <memory>
#include <vector>

#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"

struct TestModel {
    std::vector<uint8_t> blocks[3];
    std::unique_ptr<CMixerMemory> model;

    // prepare: called with the block pointers before the build (to seed an image).
    template <typename Prepare>
    explicit TestModel(bool reset, Prepare&& prepare, MixerMemoryDescRec description = MixerMemoryDescRec {})
    {
        for (unsigned i = 0; i < 3; ++i)
            blocks[i].assign(CMixerMemory::BlockSize(i), 0);
        prepare(*this);
        model = std::make_unique<CMixerMemory>();
        MixerMemoryBlocksRec b {{blocks[0].data(), blocks[1].data(), blocks[2].data()}};
        model->BuildModel(description, b, 1, nullptr, nullptr);
        if (reset)
            model->ResetModel(1);
    }
    explicit TestModel(bool reset = true, MixerMemoryDescRec description = MixerMemoryDescRec {})
        : TestModel(
              reset, [](TestModel&) {}, description)
    {
    }

    CElement* E(uint32_t i) const { return model->Element(i); }
};
