// A complete model over the built-in description, procedures on, for the
// tests of the parameter logic.
#pragma once

#include <memory>
#include <vector>

#include "console/logic/mem_channel_copy.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"

struct LogicModel {
    std::vector<uint8_t> blocks[3];
    std::unique_ptr<CMixerMemory> model;

    LogicModel()
    {
        for (unsigned i = 0; i < 3; ++i)
            blocks[i].assign(CMixerMemory::BlockSize(i), 0);
        model = std::make_unique<CMixerMemory>();
        MixerMemoryBlocksRec b {{blocks[0].data(), blocks[1].data(), blocks[2].data()}};
        model->BuildModel(MixerMemoryDescRec {}, b, 1, nullptr, nullptr);
        model->ResetModel(1);
    }
    CElement* E(uint32_t i) const { return model->Element(i); }
    CElement** El() const { return model->Elements(); }
    int32_t Raw(uint32_t e, uint32_t c, uint32_t p) const { return E(e)->GetRawValue(c, p); }
    // Stores a value without any procedure.
    void Put(uint32_t e, uint32_t c, uint32_t p, int32_t v) const { E(e)->StoreIfChanged(c, p, v, 0); }
    // A user edit through the model's set.
    int Set(uint32_t e, uint32_t c, uint32_t p, int32_t v) const
    {
        return E(e)->SetValueGuarded(c, p, v, kMaskAll, kOriginUser);
    }
    CChannelCopyPaste* Groups() const { return model->ChannelCopyPaste(); }
};
