// The scene library's pre-recall: before a scene is recalled, the recall mask
// (one bit per value of memory area 0; a set bit keeps the value) is set from
// the scene's focus recall (what the scene recalls) and the console's recall
// safe (what is never recalled, also for strips whose SEL key is held), with
// consistent masks for pairs, patches and head amps.
#include <algorithm>
#include <utility>
#include <vector>

#include "console/library/mem_lib_base.h"
#include "console/logic/mem_proc_common.h"
#include "console/logic/mem_proc_helpers.h"
#include "console/logic/mem_related_proc.h"
#include "console/model/mem_assert.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_model_utils.h"
#include "platform/sdk/console_facts.h"

using namespace ElemIdx;
using namespace ProcAccess;

namespace {

// ScenePreRecall drives the work: it clears the masks, loads the scene's own focus, pair and
// surround settings into live memory, runs the rule table, then lets the pair, surround, patch and
// head amp steps correct single bits. A rule joins parameter groups to a deciding element;
// selectors copy that element's switches, and ApplyRule hands each selected group to MaskGroup.
// The shared state is the mask bits held in the elements, so order carries meaning: a later step
// overrides an earlier one, and recall safe runs after focus. Some live values are written on the
// way too: the preloaded settings, the fader backups for tracking and, for some pairs, a pan mode.
constexpr uint32_t kFocusRecallMode = 1, kRecallSafeMode = 1;
// These two are bit masks within a mode value, while the two constants above are the index of the
// parameter that holds the mode. 1024 is 1 << 10, the bit of group 10.
constexpr uint32_t kModeAll = 1, kSendsBit = 1024;
constexpr int16_t kLastParam = -1;

// {element, first parameter, last parameter}; -1 as first or last means the element's first or last.
struct ParamGroup {
    uint16_t element;
    // Both ends are inclusive: Params(e, 0, 2) covers parameters 0, 1 and 2.
    int16_t first;
    int16_t last;
};
using GroupList = std::vector<std::vector<ParamGroup>>;

ParamGroup Whole(uint32_t e) { return ParamGroup {uint16_t(e), kLastParam, kLastParam}; }
ParamGroup Params(uint32_t e, int16_t first, int16_t last) { return ParamGroup {uint16_t(e), first, last}; }

// ---------------------------------------------------------------------------
// Selectors: which channels a rule touches and which of its groups for a channel.

class TChSelector {
public:
    virtual ~TChSelector() = default;
    virtual bool IsSelected(uint32_t channel) const = 0;
    virtual uint32_t Count() const = 0;
};

// Selects a channel by one on/off parameter of a deciding element, optionally starting some
// instances into it.
class TLinearChSelector : public TChSelector {
public:
    // The switches are copied here, so later writes to the element do not change an existing
    // selector. A missing element counts as zero channels and selects nothing; the offset is
    // asserted only when there are instances.
    TLinearChSelector(CElement** el, uint32_t element, uint32_t parameter, uint32_t offset)
    {
        CElement* e = E(el, element);
        m_numChannels = e ? e->Instances() : 0;
        m_offset = offset;
        if (m_numChannels != 0) {
            const uint32_t mOffset = m_offset, mNumChannels = m_numChannels;
            MEM_ASSERT(mOffset < mNumChannels);
        }
        m_bits.assign(m_numChannels, 0);
        for (uint32_t c = 0; c < m_numChannels; ++c)
            m_bits[c] = e->GetRawValue(c, parameter) != 0 ? 1 : 0;
    }
    // The channel is the rule's own number and the offset leads to the deciding instance. The
    // effects rule uses offset 4 on the rack element, so effect 0 is decided by rack instance 4
    // and effect 1 by instance 5.
    bool IsSelected(uint32_t c) const override { return c + m_offset < m_numChannels && m_bits[c + m_offset] != 0; }
    // Leaves out the instances before the offset, so a loop up to Count() stays inside m_bits. The
    // comparison comes first because the unsigned subtraction would wrap if the offset were
    // larger.
    uint32_t Count() const override { return m_numChannels > m_offset ? m_numChannels - m_offset : 0; }

protected:
    std::vector<uint8_t> m_bits;
    uint32_t m_numChannels = 0;
    uint32_t m_offset = 0;
};

// Adds the held SEL keys of the strips.
class TSafeChSelectorStrip : public TLinearChSelector {
public:
    TSafeChSelectorStrip(CElement** el, uint32_t keyElement, uint32_t keyParameter, uint32_t element,
                         uint32_t parameter)
        : TLinearChSelector(el, element, parameter, 0), m_keys(el, keyElement, keyParameter, 0)
    {
    }
    // A held key is enough even when the strip's safe switch is off. Count() still comes from the
    // safe element, so a key past its last instance is not reached by ApplyRule.
    bool IsSelected(uint32_t c) const override { return m_keys.IsSelected(c) || TLinearChSelector::IsSelected(c); }

private:
    TLinearChSelector m_keys;
};

// Answers which groups of a rule apply to a channel. The group number is the position in the
// GroupList, and for strips that position is also the bit number in the mode.
class TPrmSelector {
public:
    TPrmSelector(const GroupList& groups) : m_groups(groups) { }
    virtual ~TPrmSelector() = default;
    virtual bool IsSelected(uint32_t channel, uint32_t group) const = 0;
    uint32_t Count() const { return uint32_t(m_groups.size()); }
    // Null past the last group. ApplyRule dereferences the result without a test because it stays
    // below Count().
    const std::vector<ParamGroup>* Group(uint32_t i) const { return i < m_groups.size() ? &m_groups[i] : nullptr; }

private:
    // Only a reference is held, so the list must outlive the selector. The rules pass lists from
    // the static table, which meet this; a temporary list would leave it dangling.
    const GroupList& m_groups;
};

class TThroughPrmSelector : public TPrmSelector {
public:
    using TPrmSelector::TPrmSelector;
    bool IsSelected(uint32_t, uint32_t) const override { return true; }
};

// One group per mix or matrix: its sends, when that bus keeps (or recalls) them.
class TSendPrmSelector : public TPrmSelector {
public:
    TSendPrmSelector(const GroupList& groups, CElement** el, uint32_t element, uint32_t mask) : TPrmSelector(groups)
    {
        // Group g is decided by instance g of the bus element: parameter 0 must be on and the mode
        // in parameter 1 must contain the mask. With mask 1024, a mode of 1024 or 1025 selects the
        // sends, while mode 1 alone does not. Groups without a matching instance are off.
        for (uint32_t g = 0; g < Count(); ++g)
            m_on.push_back(g < Inst(el, element) && Raw(el, element, g, 0) != 0 &&
                           (uint32_t(Raw(el, element, g, 1)) & mask) != 0);
    }
    // The channel is ignored, since the destination bus decides for the sends of all its sources.
    // That is why RunRule can apply this selector with no channel selector.
    bool IsSelected(uint32_t, uint32_t g) const override { return g < m_on.size() && m_on[g]; }

private:
    std::vector<bool> m_on;
};

// Reads a mode word per channel and treats it as a set of group bits. T sets how many groups can
// be addressed by a bit of their own.
template <class T> class TBitPrmSelector : public TPrmSelector {
public:
    TBitPrmSelector(const GroupList& groups, CElement** el, uint32_t element, uint32_t parameter, T fixedMask)
        : TPrmSelector(groups), m_fixed(fixedMask)
    {
        for (uint32_t c = 0; c < Inst(el, element); ++c)
            m_values.push_back(T(Raw(el, element, c, parameter)));
    }
    bool IsSelected(uint32_t c, uint32_t g) const override
    {
        if (c >= m_values.size())
            return false;
        // Any bit of the fixed mask selects every group; otherwise group g needs bit g. Mode 34 is
        // 2 + 32, so it selects groups 1 and 5, for an input the equalizer and the fader. The
        // width test keeps the shift within T: with a 16-bit T, group 16 is reached only through
        // the fixed mask.
        return (m_values[c] & m_fixed) != 0 || (g < sizeof(T) * 8 && ((m_values[c] >> g) & 1) != 0);
    }

private:
    std::vector<T> m_values;
    T m_fixed;
};

// Adds the held SEL keys: a held key selects the whole strip.
class TSafePrmSelectorStrip : public TBitPrmSelector<unsigned long> {
public:
    TSafePrmSelectorStrip(const GroupList& groups, CElement** el, uint32_t keyElement, uint32_t keyParameter,
                          uint32_t element, uint32_t parameter, unsigned long fixedMask)
        : TBitPrmSelector<unsigned long>(groups, el, element, parameter, fixedMask),
          m_keys(el, keyElement, keyParameter, 0)
    {
    }
    bool IsSelected(uint32_t c, uint32_t g) const override
    {
        // The key is needed here as well as in the channel selector. That one only lets the strip
        // through; without this test a held key would still keep just the groups named in the
        // stored mode.
        return m_keys.IsSelected(c) || TBitPrmSelector<unsigned long>::IsSelected(c, g);
    }

private:
    TLinearChSelector m_keys;
};

// ---------------------------------------------------------------------------
// Rule application.

void MaskGroup(CElement** el, const ParamGroup& g, int32_t channel, bool on)
{
    CElement* e = E(el, g.element);
    // Groups may name elements that are absent or outside area 0. They are skipped here, so the
    // rule table needs no checks of its own.
    if (e == nullptr || !e->HasStorage() || e->Area() != 0)
        return;
    const uint32_t first = g.first < 0 ? 0 : uint32_t(g.first);
    // With no parameters the subtraction wraps to the largest unsigned value; the p < ParamCount()
    // test in the loop then ends it at once.
    const uint32_t last = g.last < 0 ? e->ParamCount() - 1 : uint32_t(g.last);
    const uint32_t c0 = channel < 0 ? 0 : uint32_t(channel);
    // A negative channel means all instances. A single channel past the element's end does
    // nothing, because the loop also tests Instances(); this matters when the deciding element has
    // more channels than the masked one.
    const uint32_t c1 = channel < 0 ? e->Instances() : uint32_t(channel) + 1;
    for (uint32_t c = c0; c < c1 && c < e->Instances(); ++c)
        for (uint32_t p = first; p <= last && p < e->ParamCount(); ++p)
            e->SetRecallMask(c, p, on);
}

// Sets the bits when on is true and clears them otherwise; groups that are not selected keep the
// bits they had. That is what lets several rules touch the same element one after another.
void ApplyRule(const TChSelector* channels, const TPrmSelector& params, CElement** el, bool on)
{
    // Without a channel selector the groups are asked for channel 0 only and then applied to all
    // instances, so this form suits parameter selectors that ignore the channel.
    if (channels == nullptr) {
        for (uint32_t g = 0; g < params.Count(); ++g)
            if (params.IsSelected(0, g))
                for (const ParamGroup& pg : *params.Group(g))
                    MaskGroup(el, pg, -1, on);
        return;
    }
    for (uint32_t c = 0; c < channels->Count(); ++c) {
        if (!channels->IsSelected(c))
            continue;
        for (uint32_t g = 0; g < params.Count(); ++g)
            if (params.IsSelected(c, g))
                for (const ParamGroup& pg : *params.Group(g))
                    MaskGroup(el, pg, int32_t(c), on);
    }
}

// ---------------------------------------------------------------------------
// The parameter groups of the rules. A strip's group g is kept or recalled by
// bit g of its mode (bit 0: the whole strip; bit 10 the sends, handled by the
// send rules; bit 11 the head amp and phase; bit 15 the insert; bit 16 the direct out).

GroupList InputStrip()
{
    // The position in this list is the mode bit, so an entry must not be removed or moved. The
    // empty groups at 13 and 14 hold their places so that the insert stays at 15 and the direct
    // out at 16.
    return {
        {Whole(kInputLCR), Whole(kInputStMonoLCR), Whole(kInputFadeTime), Whole(kInputSurround)},
        {Whole(kInputHPF), Whole(kInputEQ), Whole(kInputEQLink)},
        {Whole(kInputDynamics1), Whole(kInputDyna1Link)},
        {Whole(kInputDynamics2), Whole(kInputDyna2Link)},
        {Whole(kInputAttenuator)},
        {Whole(kInputFader)},
        {Whole(kInputOn)},
        {Whole(kInputPan)},
        {Whole(kInputToStereo), Whole(kInputToMono)},
        {Whole(kInputMute), Whole(kInputDCA)},
        {Params(kInputToMix, 0, 2), Params(kInputToMatrix, 0, 2)},
        {Whole(kInputPhase)},
        {Whole(kSceneFocusRecallIn)},
        {},
        {},
        {Whole(kInputInsert)},
        {Whole(kInputDirectOut)},
    };
}
GroupList BusStrip(uint32_t lcr, uint32_t fade, uint32_t insert, uint32_t on, uint32_t balance, uint32_t fader,
                   uint32_t att, uint32_t dyna, uint32_t dynaLink, uint32_t eq, uint32_t eqLink, uint32_t group,
                   uint32_t dca, std::vector<ParamGroup> toStereo)
{
    // Uses the same bit positions as the input strip. A bus has one dynamics block, so group 3 is
    // empty, and groups 10 to 14 are empty so that the insert lands on bit 15.
    GroupList g = {
        {Whole(fade)},
        {Whole(eq), Whole(eqLink)},
        {Whole(dyna), Whole(dynaLink)},
        {},
        {Whole(att)},
        {Whole(fader)},
        {Whole(on)},
        {Whole(balance)},
        toStereo,
        {Whole(group), Whole(dca)},
        {},
        {},
        {},
        {},
        {},
        {Whole(insert)},
    };
    // Element index 0 stands for "none" here, as it does in the rule table. The matrix and stereo
    // strips pass 0; only the mixes add an element.
    if (lcr != 0)
        g[0].push_back(Whole(lcr));
    return g;
}
// The three send parameters of bus m (on, position, level).
int16_t SendFirst(int16_t m) { return int16_t(ConsoleFacts::sendParam(m, ConsoleFacts::kSendOn)); }
int16_t SendLast(int16_t m) { return int16_t(ConsoleFacts::sendParam(m, ConsoleFacts::kSendLevel)); }
// One group per bus: the sends of every source to it.
GroupList MixSends()
{
    // Pan positions are shared by two neighbouring mixes, hence m / 2: mixes 4 and 5 both cover
    // pan parameter 2. Keeping or recalling the sends of one of them therefore does the same to
    // the pan of the other.
    GroupList g(16);
    for (int16_t m = 0; m < 16; ++m)
        g[size_t(m)] = {Params(kInputToMix, SendFirst(m), SendLast(m)),
                        Params(kInputToMixPan, int16_t(m / 2), int16_t(m / 2))};
    return g;
}
GroupList MatrixSends()
{
    // Each matrix gets six entries, a send range and a pan parameter for each of its three source
    // kinds. As with the mixes, neighbouring matrices share a pan parameter.
    GroupList g(8);
    for (int16_t m = 0; m < 8; ++m)
        for (uint32_t e : {kInputToMatrix, kMixToMatrix, kStereoToMatrix}) {
            g[size_t(m)].push_back(Params(e, SendFirst(m), SendLast(m)));
            g[size_t(m)].push_back(Params(e == kInputToMatrix ? kInputToMatrixPan
                                          : e == kMixToMatrix ? kMixToMatrixPan
                                                              : kStereoToMatrixPan,
                                          int16_t(m / 2), int16_t(m / 2)));
        }
    return g;
}

// Tells RunRule how to read the deciding element: by channel and mode bit (strip), by bus (send),
// by channel alone (linear), by channel with SEL keys on the safe side (DCA), or by one switch for
// the whole rule.
enum RuleProc { kNoRule, kStripRule, kSendRule, kLinearRule, kDCARule, kWholeRule };

struct RuleRec {
    GroupList groups;
    // The deciding elements for recall safe and for focus recall. 0 means that the rule takes no
    // part in that pass, and RulePasses skips it.
    uint32_t safe;
    uint32_t focus;
    // Only the safe side of strip and DCA rules reads this, so a safe strip rule needs it set;
    // RunRule asserts that.
    uint32_t selKeyElement;
    uint32_t keyParameter;
    uint32_t offset;
    RuleProc proc;
};

const std::vector<RuleRec>& Rules()
{
    // Built on the first call and kept for the life of the program. The selectors refer to these
    // lists, so the table must not change while rules run.
    static const std::vector<RuleRec> rules = [] {
        const GroupList input = InputStrip();
        const GroupList mix =
            BusStrip(kMixLCR, kMixFadeTime, kMixInsert, kMixOn, kMixBalance, kMixFader, kMixAttenuator, kMixDynamics,
                     kMixDynaLink, kMixEQ, kMixEQLink, kMixGroup, kMixDCA,
                     {Whole(kMixToStereo), Whole(kMixToMono), Whole(kMixPostToStereo), Whole(kMixToMatrix),
                      Whole(kMixToMatrixPan)});
        const GroupList matrix =
            BusStrip(0, kMatrixFadeTime, kMatrixInsert, kMatrixOn, kMatrixBalance, kMatrixFader, kMatrixAttenuator,
                     kMatrixDynamics, kMatrixDynaLink, kMatrixEQ, kMatrixEQLink, kMatrixGroup, kMatrixDCA, {});
        const GroupList stereo =
            BusStrip(0, kStereoFadeTime, kStereoInsert, kStereoOn, kStereoBalance, kStereoFader, kStereoAttenuator,
                     kStereoDynamics, kStereoDynaLink, kStereoEQ, kStereoEQLink, kStereoGroup, kStereoDCA,
                     {Whole(kStereoToMatrix), Whole(kStereoToMatrixPan)});
        const GroupList geq = {{Whole(kRackMount), Whole(kGEQ), Whole(kPEQ)}};
        const GroupList fx = {{Whole(kEffect)}};
        const GroupList dca = {{Whole(kDCAFader), Whole(kDCAMute)}};
        // Overlaps the plain DCA rule in the fader and mute. In the focus pass either rule can
        // open those two, and in the safe pass either can keep them.
        const GroupList dcaAll = {
            {Whole(kDCAFader), Whole(kDCAMute), Whole(kDCAName), Whole(kIconDCA), Whole(kDCAFadeTime)}};
        const GroupList muteMaster = {{Whole(kSceneMuteMaster)}};
        const GroupList inName = {{Whole(kNameInputChannel), Whole(kIconInputChannel)}};
        const GroupList outName = {{Whole(kNameMixModule), Whole(kNameMatrixModule), Whole(kNameStereoOutModule),
                                    Whole(kIconMixChannel), Whole(kIconMatrixChannel), Whole(kIconStereoChannel)}};
        const GroupList inPatch = {{Whole(kPatchInInput), Whole(kPatchInInsertInput)}};
        const GroupList outPatch = {
            {Whole(kPatchOutOmniOutSrc), Whole(kPatchOutSlotOutSrc), Whole(kPatchOutRackSrc), Whole(kPatchOutD2trSrc)}};
        const GroupList headAmps = {{Whole(kInputHA), Whole(kTallow)}};
        constexpr uint32_t kSelPress = 0;
        // Strips have two rows, one for safe and one for focus, because only the safe one uses SEL
        // keys. The last row has no safe element: head amps of safe inputs are kept by
        // HeadAmpSteps instead, which must first find out which head amp feeds the input.
        return std::vector<RuleRec> {
            {input, kSetupRecallSafeIn, 0, kBackupSelPressIn, kSelPress, 0, kStripRule},
            {input, 0, kSceneFocusRecallIn, 0, 0, 0, kStripRule},
            {MixSends(), kSetupRecallSafeMix, kSceneFocusRecallMix, 0, 0, 0, kSendRule},
            {mix, kSetupRecallSafeMix, 0, kBackupSelPressMix, kSelPress, 0, kStripRule},
            {mix, 0, kSceneFocusRecallMix, 0, 0, 0, kStripRule},
            {matrix, kSetupRecallSafeMatrix, 0, kBackupSelPressMatrix, kSelPress, 0, kStripRule},
            {matrix, 0, kSceneFocusRecallMatrix, 0, 0, 0, kStripRule},
            {MatrixSends(), kSetupRecallSafeMatrix, kSceneFocusRecallMatrix, 0, 0, 0, kSendRule},
            {stereo, kSetupRecallSafeStereo, 0, kBackupSelPressStereo, kSelPress, 0, kStripRule},
            {stereo, 0, kSceneFocusRecallStereo, 0, 0, 0, kStripRule},
            {geq, kSetupRecallSafeRack, kSceneFocusRecallRack, 0, 0, 0, kLinearRule},
            {fx, kSetupRecallSafeRack, kSceneFocusRecallRack, 0, 0, 4, kLinearRule},
            {dca, kSetupRecallSafeDCA, kSceneFocusRecallDCA, 0, 0, 0, kLinearRule},
            {dcaAll, kSetupRecallSafeDCAAll, kSceneFocusRecallDCAAll, kBackupSelPressDCA, kSelPress, 0, kDCARule},
            {muteMaster, kSetupRecallSafeMuteMaster, kSceneFocusRecallMuteMaster, 0, 0, 0, kWholeRule},
            {inName, kSetupRecallSafeInputName, kSceneFocusRecallInputName, 0, 0, 0, kWholeRule},
            {outName, kSetupRecallSafeOutputName, kSceneFocusRecallOutputName, 0, 0, 0, kWholeRule},
            {inPatch, kSetupRecallSafeInputPatch, kSceneFocusRecallInputPatch, 0, 0, 0, kWholeRule},
            {outPatch, kSetupRecallSafeOutputPatch, kSceneFocusRecallOutputPatch, 0, 0, 0, kWholeRule},
            {outPatch, kSetupRecallSafeOutputPatch, kSceneFocusRecallOutputPatch, 0, 0, 0, kNoRule},
            {headAmps, 0, kSceneFocusRecallHA, 0, 0, 0, kWholeRule},
        };
    }();
    return rules;
}

// Protects (on) or opens every group of a rule.
void AllGroups(CElement** el, const RuleRec& r, bool on)
{
    TThroughPrmSelector all(r.groups);
    ApplyRule(nullptr, all, el, on);
}

// focus: the focus element decides and the selected bits are cleared; else the safe element sets them.
void RunRule(CElement** el, const RuleRec& r, bool focus)
{
    // The two passes share this code but pull in opposite directions, so a switch that is on
    // clears bits under focus and sets them under safe. A switch that is off leaves the bits
    // alone.
    const uint32_t decider = focus ? r.focus : r.safe;
    switch (r.proc) {
    case kWholeRule:
        if (Raw(el, decider, 0, 0) != 0)
            AllGroups(el, r, !focus);
        break;
    case kLinearRule: {
        TLinearChSelector channels(el, decider, 0, r.offset);
        TThroughPrmSelector all(r.groups);
        ApplyRule(&channels, all, el, !focus);
        break;
    }
    case kStripRule:
        if (focus) {
            TLinearChSelector channels(el, decider, 0, 0);
            // The focus mode is read as 16 bits, while the safe branch below reads an unsigned
            // long. Bit 16 can thus be named by a safe mode but not by a focus mode, where only
            // bit 0 reaches that group.
            TBitPrmSelector<unsigned short> params(r.groups, el, decider, kFocusRecallMode, kModeAll);
            ApplyRule(&channels, params, el, false);
        } else {
            const RuleRec* suit = &r;
            MEM_ASSERT(suit->selKeyElement != 0);
            TSafeChSelectorStrip channels(el, r.selKeyElement, r.keyParameter, decider, 0);
            // Both selectors get the same keys: the first lets a strip with a held key through,
            // the second then selects its groups.
            TSafePrmSelectorStrip params(r.groups, el, r.selKeyElement, r.keyParameter, decider, kRecallSafeMode,
                                         kModeAll);
            ApplyRule(&channels, params, el, true);
        }
        break;
    case kDCARule:
        if (focus) {
            TLinearChSelector channels(el, decider, 0, 0);
            TThroughPrmSelector all(r.groups);
            ApplyRule(&channels, all, el, false);
        } else {
            TSafeChSelectorStrip channels(el, r.selKeyElement, r.keyParameter, decider, 0);
            TThroughPrmSelector all(r.groups);
            ApplyRule(&channels, all, el, true);
        }
        break;
    case kSendRule: {
        // No channel selector, since each group already names one destination bus and applies to
        // every source channel.
        TSendPrmSelector params(r.groups, el, decider, kSendsBit);
        ApplyRule(nullptr, params, el, !focus);
        break;
    }
    case kNoRule:
        break;
    }
}

void ClearEveryRule(CElement** el)
{
    for (const RuleRec& r : Rules())
        AllGroups(el, r, false);
}

void RulePasses(CElement** el)
{
    // With focus on, the starting point is that nothing in the rule groups is recalled, and focus
    // then opens parts of it. With focus off, the groups start open.
    if (Raw(el, kSceneFocusRecallMaster, 0, kFocusRecallMode) != 0) {
        // This loop must finish before any focus rule runs. Rules share elements, such as the
        // input strip rows, so protecting and opening in one loop would let a later row close what
        // an earlier one had opened.
        for (const RuleRec& r : Rules())
            AllGroups(el, r, true);
        for (const RuleRec& r : Rules())
            if (r.focus != 0)
                RunRule(el, r, true);
    } else {
        ClearEveryRule(el);
    }
    // Safe runs last and only sets bits, so it wins where focus and safe name the same parameter.
    for (const RuleRec& r : Rules())
        if (r.safe != 0)
            RunRule(el, r, false);
}

// ---------------------------------------------------------------------------
// Pairs, surround buses, patches and head amps.

struct PairRange {
    uint32_t pair;
    std::vector<uint32_t> elements;
};

// Elements whose masks must agree between the two channels of a pair. The input pan is left out
// because PairSteps has to compare pan modes for it, and the balances of the bus strips are not
// listed either.
const std::vector<PairRange>& PairTables()
{
    static const std::vector<PairRange> tables = {
        {kInputPair,
         {kInputLCR, kInputStMonoLCR, kInputFadeTime, kInputInsert, kInputDirectOut, kInputOn, kInputFader,
          kInputAttenuator, kInputDynamics1, kInputDynamics2, kInputHPF, kInputEQ, kInputMute, kInputDCA,
          kInputToStereo, kInputToMono, kInputToMix, kInputToMatrix}},
        {kMixPair,
         {kMixFadeTime, kMixInsert, kMixOn, kMixFader, kMixAttenuator, kMixDynamics, kMixEQ, kMixGroup, kMixDCA,
          kMixToStereo, kMixToMono, kMixToMatrix}},
        {kMatrixPair,
         {kMatrixFadeTime, kMatrixInsert, kMatrixOn, kMatrixFader, kMatrixAttenuator, kMatrixDynamics, kMatrixEQ,
          kMatrixGroup, kMatrixDCA}},
        {kStereoPair,
         {kStereoFadeTime, kStereoInsert, kStereoOn, kStereoFader, kStereoAttenuator, kStereoDynamics, kStereoEQ,
          kStereoGroup, kStereoDCA, kStereoToMatrix}},
    };
    return tables;
}

// The first two are parameter indexes of the input pan element; kStereoPanMode is a value of its
// mode parameter.
constexpr uint32_t kPanMode = 0, kChannelPan = 1, kStereoPanMode = 3;

// The send elements to each kind of paired destination.
struct PairSends {
    uint32_t pair;
    uint32_t sends;
};
constexpr PairSends kPairSends[] = {{kMixPair, kInputToMix},
                                    {kMatrixPair, kInputToMatrix},
                                    {kMatrixPair, kMixToMatrix},
                                    {kMatrixPair, kStereoToMatrix}};

// Gives the value the recall would bring, from the block when the entry is 0xFFFF and from the
// library entry otherwise. When it cannot be read the live value comes back, so a caller comparing
// the two sees no change. The parameter comes before the channel here, the reverse of GetRawValue.
int32_t SceneValue(CLibraryBase* scenes, const RecallProcRec* rec, uint32_t e, uint32_t p, uint32_t c, int32_t live)
{
    int32_t v = live;
    if (scenes == nullptr)
        return v;
    if (rec->entry == 0xFFFF) {
        if (rec->block == nullptr || scenes->ReadBlockParam(e, p, c, &v, rec->block) != 0)
            return live;
    } else if (scenes->ReadEntryParam(rec->entry, e, p, c, &v) != 0) {
        return live;
    }
    return v;
}

// A follow-pan switch that the recall changes carries the pan's recall-mask
// bit of its channel into the pans of its sends: a kept pan keeps the send pans
// that follow it, a recalled one recalls them.
void FollowPanSteps(CElement** el, CLibraryBase* scenes, const RecallProcRec* rec)
{
    constexpr uint32_t kFollowPan = 2;
    CElement* sends = E(el, kInputToMix);
    CElement* pans = E(el, kInputToMixPan);
    CElement* pan = E(el, kInputPan);
    if (sends == nullptr || pans == nullptr || pan == nullptr)
        return;
    for (uint32_t c = 0; c < sends->Instances() && c < pans->Instances(); ++c) {
        const int32_t live = sends->GetRawValue(c, kFollowPan);
        // A switch that is itself kept will not change, whatever the scene holds, so the pans keep
        // the bits the send rules gave them.
        if (sends->GetRecallMask(c, kFollowPan) || SceneValue(scenes, rec, kInputToMix, kFollowPan, c, live) == live)
            continue;
        const bool kept = pan->GetRecallMask(c, kChannelPan);
        // Writes the bit in both directions, so it replaces what the send rules decided for this
        // channel's pans. The pan's own bit must be final by now, which is why this runs after the
        // input pairs.
        for (uint32_t p = 0; p < pans->ParamCount(); ++p)
            pans->SetRecallMask(c, p, kept);
    }
}

// Equalizers linked to one another share their settings: what one of them keeps,
// all of them keep.
void LinkedGEQMasks(CElement** el)
{
    constexpr uint32_t kGEQLink = 1;
    CElement* geq = E(el, kGEQ);
    if (geq == nullptr)
        return;
    for (uint32_t a = 0; a < geq->Instances(); ++a) {
        const int32_t link = geq->GetRawValue(a, kGEQLink);
        if (link == 0)
            continue;
        // Comparing each unit with the later ones is enough for a larger group. If only the third
        // of three linked units keeps a parameter, the first takes it over in its own round and
        // the second in the next.
        for (uint32_t b = a + 1; b < geq->Instances(); ++b) {
            if (geq->GetRawValue(b, kGEQLink) != link)
                continue;
            // The link parameter is left out, so each unit's own mask decides whether its link is
            // recalled.
            for (uint32_t p = 0; p < geq->ParamCount(); ++p)
                if (p != kGEQLink && geq->GetRecallMask(a, p) != geq->GetRecallMask(b, p)) {
                    geq->SetRecallMask(a, p, true);
                    geq->SetRecallMask(b, p, true);
                }
        }
    }
}

// Runs after the rule passes, because it reconciles the bits they left. Within it, input pans come
// first, then the strip elements, then the follow-pan switches, which read the bits of both.
void PairSteps(CElement** el, CLibraryBase* scenes, const RecallProcRec* rec)
{
    CElement* pan = E(el, kInputPan);
    for (uint32_t c = 0; c + 1 < Inst(el, kInputPair); c += 2) {
        if (!ProcWrite::Paired(el, kInputPair, c))
            continue;
        const bool m0 = pan->GetRecallMask(c, kPanMode), m1 = pan->GetRecallMask(c + 1, kPanMode);
        // One side keeps its pan mode and the other would recall it, which could leave the pair
        // with two different modes. The branches below settle that from the live and stored mode
        // of the side to be recalled.
        if (m0 != m1) {
            const uint32_t open = m0 ? c + 1 : c, kept = m0 ? c : c + 1;
            const int32_t live = pan->GetRawValue(open, kPanMode);
            const int32_t stored = SceneValue(scenes, rec, kInputPan, kPanMode, open, live);
            // The recall would take this side into or out of stereo mode while its partner stays.
            // Its mode and pan are kept instead: with live mode 3 and stored mode 1, both channels
            // stay at 3.
            if ((live == kStereoPanMode) != (stored == kStereoPanMode)) {
                pan->SetRecallMask(open, kPanMode, true);
                pan->SetRecallMask(open, kChannelPan, true);
            } else if (live == kStereoPanMode) {
                // Stereo before and after: mode and pan are kept on both channels, so the two
                // positions stay as they are together.
                for (uint32_t k : {c, c + 1}) {
                    pan->SetRecallMask(k, kPanMode, true);
                    pan->SetRecallMask(k, kChannelPan, true);
                }
            } else if (live != stored) {
                // Both modes are other than stereo but differ, so the kept side is opened and both
                // channels recall their mode.
                pan->SetRecallMask(kept, kPanMode, false);
            } else {
                // The stored mode equals the live one, so the recall changes nothing on the open
                // side. The kept side is set to that same mode directly, since its mask bit stays
                // set.
                ProcWrite::ByIndex(el, kInputPan, kept, kPanMode, stored, 0);
            }
        }
    }
    for (const PairRange& t : PairTables()) {
        for (uint32_t c = 0; c + 1 < Inst(el, t.pair); c += 2)
            for (uint32_t e : t.elements) {
                CElement* x = E(el, e);
                // An element with no parameters must be skipped, as ParamCount() - 1 would wrap
                // and spill into the half that holds the pair element.
                if (x == nullptr || x->ParamCount() == 0 || c + 1 >= x->Instances())
                    continue;
                // Each argument packs two numbers: the element below and the first parameter above
                // bit 16, then the last parameter below and the pair element above. The shift
                // binds tighter than the |, so no brackets are needed around it.
                SyncPairMaskRange(el, c, e | 0u << 16, (x->ParamCount() - 1) | t.pair << 16);
            }
    }
    FollowPanSteps(el, scenes, rec);
    // The sends to a paired mix or matrix: the on, position and level triples of
    // the two destinations lie three parameters apart in every source channel.
    for (const PairSends& t : kPairSends)
        for (uint32_t d = 0; d + 1 < Inst(el, t.pair); d += 2)
            SyncPairMaskOffset3(el, d, t.sends | RelatedProcs::SendOn(d) << 16,
                                RelatedProcs::SendLevel(d) | t.pair << 16);
    // Placed last, after the pair work, and it only adds kept bits.
    LinkedGEQMasks(el);
}

void OpenSurroundBusTypes(CElement** el)
{
    // Read from live memory, where Preload has already put the scene's own mode if it could be
    // read. Modes 1, 2 and 3 cover 4, 6 and 8 buses; other values give 0 and leave the masks
    // alone.
    const int32_t mode = Raw(el, kSceneSurroundMode, 0, 0);
    const uint32_t count = mode == 1 ? 4 : mode == 2 ? 6 : mode == 3 ? 8 : 0;
    // The set-up chooses which half of the buses carries the surround channels. Mode 2 with the
    // group switch on opens the types of buses 8 to 13.
    const uint32_t first = Raw(el, kSetupSurrBusGroup, 0, 0) != 0 ? 8 : 0;
    if (CElement* types = E(el, kMixBusType))
        for (uint32_t c = first; c < first + count && c < types->Instances(); ++c)
            types->SetRecallMask(c, 0, false);
}

constexpr int32_t kFirstInputSource = 31, kLastInputSource = 126;

// The output patches. A source of an input channel follows the recall safe of
// that input. With the output patch safe, a live patch whose source is neither
// kept nor safe is recalled; without it, the port rules of the recall-safe mixes,
// matrices and stereo channels keep every patch whose live or stored source is
// one of their outputs.
void PatchSteps(CElement** el, CLibraryBase* scenes, const RecallProcRec* rec)
{
    constexpr uint32_t kOmniOut = 0, kMaxOutPatchNumber = 182;
    CElement** elements = el;
    MEM_ASSERT(kMaxOutPatchNumber == uint32_t(elements[kPatchOutOmniOutSrc]->GetIndParamMax(kOmniOut, 0)));
    // When this is on, the safe pass has already kept all four patch elements, so the port rules
    // further down have nothing to add.
    const bool outSafe = Raw(el, kSetupRecallSafeOutputPatch, 0, 0) != 0;
    for (uint32_t e : {kPatchOutOmniOutSrc, kPatchOutSlotOutSrc, kPatchOutRackSrc, kPatchOutD2trSrc}) {
        CElement* x = E(el, e);
        if (x == nullptr)
            continue;
        for (uint32_t c = 0; c < x->Instances(); ++c)
            for (uint32_t p = 0; p < x->ParamCount(); ++p) {
                const int32_t source = x->GetRawValue(c, p);
                if (source >= kFirstInputSource && source <= kLastInputSource) {
                    const bool kept = x->GetRecallMask(c, p);
                    if (MaskIfInputSafe(el, e, p, c, uint32_t(source)) == 0 && outSafe && !kept)
                        x->SetRecallMask(c, p, false);
                    continue;
                }
                if (outSafe || x->GetRecallMask(c, p))
                    continue;
                const int32_t stored = SceneValue(scenes, rec, e, p, c, source);
                // Both sources are tested because a recall could break a patch in either
                // direction: by taking a safe bus off this port, or by putting one on it in place
                // of something else. Sources of 0 or less are not looked up.
                if ((source > 0 && CheckPortRange(el, uint32_t(source)) != 0) ||
                    (stored > 0 && CheckPortRange(el, uint32_t(stored)) != 0))
                    x->SetRecallMask(c, p, true);
            }
    }
}

// The head amp that feeds a patch source: the console's own, or a converter channel.
void MaskHeadAmpOf(CElement** el, int32_t source)
{
    constexpr int32_t kOwnInputs = 56, kFirstRemote = 57, kUnitPorts = 8, kUnits = 6;
    // Own inputs are numbered from 1 in the patch and from 0 for the head amp, so source 1 is head
    // amp 0 and source 56 is head amp 55.
    if (source >= 1 && source <= kOwnInputs) {
        MaskInputHeadAmp(el, uint32_t(source - 1));
        return;
    }
    // Catches 0 and negative sources, which have no head amp to keep.
    if (source < kFirstRemote)
        return;
    // Sources from 57 on come in blocks of eight. Source 74 gives (74 - 57) / 8 + 1 = 3 and port
    // 17 % 8 = 1. Anything past the sixth block is held at 6.
    const int32_t kind = std::min((source - kFirstRemote) / kUnitPorts + 1, int32_t(kUnits));
    const uint32_t port = uint32_t((source - kFirstRemote) % kUnitPorts);
    // The block number is matched against the units' set-up values, not used as a unit index. The
    // first unit that matches is masked; if there is none, nothing is kept.
    for (uint32_t u = 0; u < Inst(el, kSetupTallow) && u < uint32_t(kUnits); ++u)
        if (Raw(el, kSetupTallow, u, 0) == kind) {
            MaskTallowChannel(el, u, port);
            return;
        }
}

// Needs the input patch bits from the rule passes, since they decide which source an input will
// have after the recall. The converter part at the end comes last, so its bits add to those of the
// safe inputs.
void HeadAmpSteps(CElement** el, CLibraryBase* scenes, const RecallProcRec* rec, uint32_t mask)
{
    CElement** elements = el;
    constexpr uint32_t kPatchIn = 0, kTallowPort = 0;
    constexpr uint8_t kUInt8 = 1;
    constexpr uint32_t kHABit = 1u << 11, kInsertBit = 1u << 15;
    MEM_ASSERT(kUInt8 == elements[kPatchInInput]->GetIndParamSize(kPatchIn));
    MEM_ASSERT(kUInt8 == elements[kTallowSetup]->GetIndParamSize(kTallowPort));
    CElement* phase = E(el, kInputPhase);
    for (uint32_t c = 0; c < Inst(el, kSetupRecallSafeIn); ++c) {
        const bool safe = Raw(el, kBackupSelPressIn, c, 0) != 0 || Raw(el, kSetupRecallSafeIn, c, 0) != 0;
        if (!safe)
            continue;
        // A held key stands for the whole strip, so it sets every mode bit and the stored mode is
        // not consulted.
        const uint32_t mode = Raw(el, kBackupSelPressIn, c, 0) != 0 ? ~0u : uint32_t(Raw(el, kSetupRecallSafeIn, c, 1));
        for (auto [element, bit] : {std::pair {kPatchInInput, kHABit}, std::pair {kPatchInInsertInput, kInsertBit}}) {
            // The input's patch source counts with bit 0 or the head amp bit, the insert's with
            // bit 0 or the insert bit. A strip safe only for its fader, mode 32, keeps no head amp
            // here.
            if ((mode & (kModeAll | bit)) == 0)
                continue;
            CElement* patch = E(el, element);
            const int32_t live = patch->GetRawValue(c, 0);
            // The patch may be recalled although the strip is safe. Then the head amp of the
            // scene's source has to be kept, because that is the one feeding the input afterwards;
            // with a kept patch it is the live source.
            const int32_t source = patch->GetRecallMask(c, 0) ? live : SceneValue(scenes, rec, element, 0, c, live);
            if (element == kPatchInInput && phase)
                phase->SetRecallMask(c, 0, true);
            MaskHeadAmpOf(el, source);
        }
    }
    // A converter unit on another port in the scene: none of its head amps is recalled.
    if (rec->entry == 0xFFFF || scenes == nullptr)
        return;
    uint32_t moved = 0;
    for (uint32_t u = 0; u < Inst(el, kTallowSetup); ++u) {
        const int32_t live = Raw(el, kTallowSetup, u, 0);
        if (SceneValue(scenes, rec, kTallowSetup, 0, u, live) == live)
            continue;
        // One bit per unit: units 0 and 2 give 1 + 4 = 5. The same word goes into the notification
        // below.
        moved |= 1u << u;
        for (uint32_t port = 0; port < 8; ++port)
            MaskTallowChannel(el, u, port);
    }
    // Sent once for all moved units, and only when at least one moved.
    if (moved != 0 && el[0]->NotificationsEnabled()) {
        constexpr uint32_t kUnitMovedMask = 256;
        MemAPINotifyRec r {kEventRecallResult, M(el), 0, 0, 0, 0, 0, 0, 0};
        r.value = kLibraryHeadAmp;
        r.parameter = moved;
        (void)mask;
        NotifyCallbackList(M(el)->CallbackList(kEventRecallResult), kUnitMovedMask, &r);
    }
}

// Settings that the rules and the steps after them read from live memory. They must come from the
// scene being recalled, or the masks would be worked out from the previous scene's focus and
// pairs.
const uint32_t kPreloadList[] = {kSceneFocusRecallMaster,
                                 kSceneFocusRecallHA,
                                 kSceneFocusRecallIn,
                                 kSceneFocusRecallMix,
                                 kSceneFocusRecallMatrix,
                                 kSceneFocusRecallStereo,
                                 kSceneFocusRecallRack,
                                 kSceneFocusRecallDCA,
                                 kSceneFocusRecallDCAAll,
                                 kSceneFocusRecallMuteMaster,
                                 kSceneFocusRecallInputName,
                                 kSceneFocusRecallOutputName,
                                 kSceneFocusRecallInputPatch,
                                 kSceneFocusRecallOutputPatch,
                                 kInputPair,
                                 kMixPair,
                                 kMatrixPair,
                                 kStereoPair,
                                 kSceneSurroundMode};

// The scene's own focus, pairs and surround mode, for all channels.
void Preload(CElement** el, CLibraryBase* scenes, const RecallProcRec* rec, uint32_t mask)
{
    for (uint32_t e : kPreloadList) {
        CElement* x = E(el, e);
        if (x == nullptr || !x->HasStorage())
            continue;
        for (uint32_t p = 0; p < x->ParamCount(); ++p) {
            // A parameter's values are collected for all channels before any is stored. One failed
            // read drops the whole parameter, so live memory does not end up with some channels
            // from the scene and some from before.
            std::vector<int32_t> values(x->Instances());
            bool ok = true;
            for (uint32_t c = 0; c < x->Instances() && ok; ++c) {
                int32_t v = 0;
                // A missing block counts as a failed read. The library itself is not tested here,
                // so the caller must pass one.
                ok = (rec->entry == 0xFFFF
                          ? (rec->block != nullptr ? scenes->ReadBlockParam(e, p, c, &v, rec->block) : -1)
                          : scenes->ReadEntryParam(rec->entry, e, p, c, &v)) == 0;
                values[c] = v;
            }
            if (!ok)
                continue;
            for (uint32_t c = 0; c < x->Instances(); ++c)
                if (x->StoreIfChanged(c, p, values[c], mask) == 0)
                    x->MarkChanged(c, p, mask);
        }
    }
}

// A negative parameter keeps all of them. It only sets bits, so it has to run after the steps that
// clear masks or its work is lost.
void Protect(CElement** el, uint32_t e, int32_t parameter)
{
    CElement* x = E(el, e);
    if (x == nullptr)
        return;
    for (uint32_t c = 0; c < x->Instances(); ++c)
        for (uint32_t p = 0; p < x->ParamCount(); ++p)
            if (parameter < 0 || p == uint32_t(parameter))
                x->SetRecallMask(c, p, true);
}

void ClearAllMasks(CElement** el)
{
    CMixerMemory* model = M(el);
    for (uint32_t i = 0; i < model->ElementCount(); ++i)
        if (CElement* x = model->Element(i); x != nullptr && x->HasStorage() && x->Area() == 0)
            x->SetAllRecallMask(0);
}

// Links a per-channel tracking switch to the fader it concerns and to the element that receives
// the fader's value before the recall.
struct TrackingRow {
    uint32_t tracking, fader, store;
};
constexpr TrackingRow kTracking[] = {{kSetupTrackingRecallIn, kInputFader, kBackupTrackingInputFader},
                                     {kSetupTrackingRecallMix, kMixFader, kBackupTrackingMixFader},
                                     {kSetupTrackingRecallMatrix, kMatrixFader, kBackupTrackingMatrixFader},
                                     {kSetupTrackingRecallStereo, kStereoFader, kBackupTrackingStereoFader},
                                     {kSetupTrackingRecallDCA, kDCAFader, kBackupTrackingDCAFader}};

} // namespace

// Returns 0 when the masks are ready. Other results end the work early: 1 when range checking is
// off, or the user level or key value that stopped a recall from a block.
int ScenePreRecall(CElement** el, RecallProcRec* rec, uint32_t mask, int skipTracking, int rules)
{
    CMixerMemory* model = M(el);
    // Tested before anything is touched, so on this exit the masks of the previous recall are
    // still in place.
    if (model->IsRangeCheckOff())
        return 1;
    CLibraryBase* scenes = model->Library(kLibraryScene);
    // Limits the preload to the parts of the mask the scene library allows. Without a library the
    // mask passes unchanged, and the preload is skipped anyway.
    const uint32_t d = mask & (scenes ? scenes->RecallMask() : kMaskAll);
    // Nothing kept by an earlier recall stays protected.
    ClearAllMasks(el);
    // Entry 0xFFFF marks a recall from a block of data instead of a library entry. Such a recall
    // skips tracking here and takes the user level checks below.
    const bool stored = rec->entry != 0xFFFF;
    // The live faders must be saved before the scene replaces them. Only channels whose switch is
    // exactly 1 are saved.
    if (stored && skipTracking == 0 && Raw(el, kSetupTrackingRecallMaster, 0, 0) != 0)
        for (const TrackingRow& t : kTracking)
            for (uint32_t c = 0; c < Inst(el, t.tracking); ++c)
                if (Raw(el, t.tracking, c, 0) == 1)
                    ProcWrite::ByIndex(el, t.store, c, 0, Raw(el, t.fader, c, 0), 0);
    if (rules != 0) {
        // Has to come before the rule passes, which take the focus switches from live memory.
        if (scenes != nullptr)
            Preload(el, scenes, rec, mask & d);
        RulePasses(el);
        PairSteps(el, scenes, rec);
        OpenSurroundBusTypes(el);
        PatchSteps(el, scenes, rec);
        HeadAmpSteps(el, scenes, rec, mask);
    } else {
        ClearEveryRule(el);
    }
    if (!stored) {
        constexpr uint32_t kUserLevel = 0, kGuestKey = 0, kCurrentKey = 1;
        const int32_t level = Raw(el, kUK_UserLevel, 0, kUserLevel);
        // Level 0 and levels above 3 stop here with every mask cleared and the level as the
        // result, so level 5 returns 5.
        if (level == 0 || level > 3) {
            ClearAllMasks(el);
            return level;
        }
        // Level 1 reads its own parameter and the other levels share the second one. A value other
        // than 0 clears the masks and becomes the result.
        const int32_t key = Raw(el, kUK_SystemSetup_Load, 0, level == 1 ? kGuestKey : kCurrentKey);
        if (key != 0) {
            ClearAllMasks(el);
            return key;
        }
        // For a block, the rule groups end up open whatever the passes above decided. The two
        // parameters protected next come after this so that their bits stand.
        ClearEveryRule(el);
        constexpr uint32_t kQuickSetupOn = 1, kNetworkMode = 2;
        Protect(el, kTallowHost, kQuickSetupOn);
        Protect(el, kTallowHost, kNetworkMode);
        return 0;
    }
    constexpr uint32_t kIdentify = 2;
    // Comes after all the steps for a stored scene, so it overrides them: the mute master is kept
    // even when focus recall opened it. Of the converter set-up only parameter 2 is added, and its
    // other parameters keep the bits they have.
    Protect(el, kSceneMuteMaster, -1);
    Protect(el, kTallowHost, -1);
    Protect(el, kTallowSetup, int32_t(kIdentify));
    return 0;
}
