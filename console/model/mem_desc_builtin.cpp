// The built-in model description: the data tables of the console's memory
// map with the handler and procedure tables of the model and the procedures
// that the parameter logic registers.
#include <vector>

#include "console/model/mem_handlers.h"
#include "console/model/mem_mixer.h"
#include "console/model/mem_model_parts.h"
#include "console/model/mem_recall_procs.h"

namespace {

struct LayoutKinds {
    std::vector<std::vector<LayoutVersionRec>> versions;
    std::vector<LayoutKindRec> kinds;
};

const LayoutKinds& BuiltInLayoutKinds()
{
    static const LayoutKinds k = [] {
        LayoutKinds out;
        auto converterOf = ModelLibrary().converterOf;
        out.versions.resize(kQarnLayoutKindCount);
        out.kinds.resize(kQarnLayoutKindCount);
        for (unsigned i = 0; i < kQarnLayoutKindCount; ++i) {
            const LayoutGroupRec& g = kQarnLayoutGroups[i];
            for (unsigned v = 0; v < g.versionCount; ++v)
                out.versions[i].push_back(
                    LayoutVersionRec {g.layouts ? g.layouts[v] : nullptr,
                                      converterOf && v + 1 < g.versionCount ? converterOf(i, v) : nullptr});
            out.kinds[i] = LayoutKindRec {g.versionCount, out.versions[i].empty() ? nullptr : out.versions[i].data()};
        }
        return out;
    }();
    return k;
}

// Table 14 with the scene library's pre-recall of the parameter logic; filled
// once, with the description.
RecallProcFn g_preRecallProcs[kQarnPreRecallProcCount];

MixerMemoryDescRec MakeDescription()
{
    const ModelLogicRec& logic = ModelLogic();
    MixerMemoryDescRec d = QarnDataDescription();
    d.table[kDescRangeHandlers] = kRangeHandlerTable;
    d.table[kDescDefaultHandlers] = kDefaultHandlerTable;
    d.table[kDescRelatedProcs] = logic.relatedProcs;
    d.table[kDescSetChecks] = kSetCheckTable;
    d.table[kDescConstraints] = kConstraintTable;
    d.table[kDescCollectionCallbacks] = kElementCallbackTable;
    d.table[kDescConverters] = BuiltInLayoutKinds().kinds.data();
    d.table[kDescPreReadProcs] = logic.preStoreProcs;
    d.table[kDescPostReadProcs] = kPostReadProcTable;
    for (unsigned i = 0; i < kQarnPreRecallProcCount; ++i)
        g_preRecallProcs[i] = kPreRecallProcTable[i];
    g_preRecallProcs[kScenePreRecallProc] = logic.scenePreRecall;
    d.table[kDescPreRecallProcs] = g_preRecallProcs;
    d.table[kDescRecallProcs] = kRecallProcTable;
    return d;
}

} // namespace

const MixerMemoryDescRec& CMixerMemory::BuiltInDescription()
{
    // The program holds the description twice; both copies point at the same tables.
    static const MixerMemoryDescRec kFirst = MakeDescription();
    static const MixerMemoryDescRec kSecond = kFirst;
    (void)kSecond;
    return kFirst;
}
