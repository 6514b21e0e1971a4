// The dispatch of the related procedures: which indices have their own body,
// and what running another element's procedure answers.
#include "console/logic/mem_related_proc.h"

#include <string_view>
#include <utility>

#include "console/model/mem_names.h"
#include "proc_fixture.h"

namespace {

// The procedure indices of the channel, input, patch and rack, and panel families.
const unsigned kFamilyIndices[] = {11, 15, 16, 19, 55, 56, 57,  58,  59,  60,  61,  62,  63,  64,  65,  66, 67, 68,  69,
                                   70, 71, 72, 76, 79, 80, 119, 120, 121, 122, 123, 124, 125, 126, 127, 26, 28, 32,  33,
                                   34, 35, 36, 37, 38, 40, 41,  42,  43,  44,  45,  47,  48,  49,  50,  51, 89, 109, 1,
                                   2,  4,  5,  22, 24, 39, 83,  84,  85,  88,  96,  97,  3,   6,   7,   8,  9,  10,  12,
                                   13, 14, 17, 18, 21, 46, 52,  86,  87,  91,  105, 111, 118, 130, 131};

// Every listed index is checked with its number in the message, so one run shows all the
// procedures that lack a body and not just the first.
TEST(RelatedProcDispatch, EveryProcedureOfTheFamiliesHasABody)
{
    for (unsigned i : kFamilyIndices)
        EXPECT_TRUE(RelatedProcHasBody(i)) << "procedure " << i;
    // The list runs, with gaps, from 1 to 131; 0 and 132 lie just outside it at either end.
    // Indices in the gaps are not checked here.
    EXPECT_FALSE(RelatedProcHasBody(0));
    EXPECT_FALSE(RelatedProcHasBody(132));
}

// The parameter numbers the procedures use are those of the name table.
TEST(RelatedProcDispatch, ParameterNumbersAgreeWithTheNameTable)
{
    // Each sample gives a name twice, as the text to look up in the table and as the constant the
    // procedures are compiled with. The two spellings must agree, or the lookup compares the
    // constant with another parameter's position.
    const std::pair<const char*, uint32_t> samples[] = {{"kBalance", kBalance},
                                                        {"kAtt", kAtt},
                                                        {"kEQFlat", kEQFlat},
                                                        {"kDynaThreshold", kDynaThreshold},
                                                        {"kKeySelectSelCh", kKeySelectSelCh},
                                                        {"kKeySelectNavigationLock", kKeySelectNavigationLock},
                                                        {"kTallowGain1", kTallowGain1},
                                                        {"kTallowPhantom1", kTallowPhantom1},
                                                        {"kGEQGainR1", kGEQGainR1},
                                                        {"kEffectType", kEffectType},
                                                        {"kMixMatrixSelectorMask", kMixMatrixSelectorMask},
                                                        {"kHAConnected", kHAConnected},
                                                        {"kCodecActive", kCodecActive},
                                                        {"kDynaKnee", kDynaKnee},
                                                        {"kEffectParam32", kEffectParam32},
                                                        {"kEffectPlayFlag", kEffectPlayFlag},
                                                        {"kEffectRecFlag", kEffectRecFlag},
                                                        {"kEffectVUAdjust", kEffectVUAdjust},
                                                        {"kKeySelectEQUpper", kKeySelectEQUpper},
                                                        {"kKeySelectGEQ", kKeySelectGEQ},
                                                        {"kKeySelectPreview", kKeySelectPreview},
                                                        {"kKeySelectStereoB", kKeySelectStereoB},
                                                        {"kKeySelectStereoIn4", kKeySelectStereoIn4},
                                                        {"kMix1On", kMix1On},
                                                        {"kMix1Level", kMix1Level},
                                                        {"kMix16Level", kMix16Level},
                                                        {"kMatrix1On", kMatrix1On},
                                                        {"kMatrix1Level", kMatrix1Level},
                                                        {"kMatrix8Level", kMatrix8Level},
                                                        {"kModelName2", kModelName2},
                                                        {"kOutPortTrimInit", kOutPortTrimInit},
                                                        {"kPEQLFlat", kPEQLFlat},
                                                        {"kPEQRFlat", kPEQRFlat},
                                                        {"kDateTime", kDateTime},
                                                        {"kTallowType", kTallowType},
                                                        {"kTallowPortValidity", kTallowPortValidity}};
    for (const auto& s : samples) {
        // Starts again for each sample and ends both loops at the first match. A name that occurs
        // under several elements is therefore compared at its first place only.
        bool found = false;
        for (unsigned e = 0; e < kQarnElementNameCount && !found; ++e)
            for (unsigned p = 0; p < QarnParamNameCount(e) && !found; ++p)
                if (std::string_view(QarnParamKey(e, p)) == s.first) {
                    // The parameter's position within its element is its number, so inserting a
                    // name into the table ahead of a sampled one shows up here.
                    EXPECT_EQ(p, s.second) << s.first;
                    found = true;
                }
        // Without this check a name missing from the table would pass unnoticed, because the
        // comparison in the loop would not be reached.
        EXPECT_TRUE(found) << s.first;
    }
}

// Adds nothing to ProcFixture but a suite name of its own. The call of the same name in the test
// below is looked up in the element's class, so the two do not clash.
class RunRelatedProc : public ProcFixture { };

// The record's value comes back, as the procedure left it: a balance that its
// partner cannot follow all the way is reduced.
TEST_F(RunRelatedProc, AnswersTheRecordsValueNotTheFlag)
{
    Seed(kMixBalance, 3, kBalance, 50); // partner of 2 near the left limit of -63 .. 63
    // Channel 2 goes from 0 to -30, which would push its partner from 50 to 80. The limit of 63
    // leaves room for 13 steps, so the edit is cut to -13, and that value is the answer.
    EXPECT_EQ(t.E(kMixBalance)->RunRelatedProc(2, kBalance, -30, 1, kMaskAll), -13);
    // The partner is written by the same call and stands at its limit.
    EXPECT_EQ(Get(kMixBalance, 3, kBalance), 63);
    // An element without a procedure answers the value it was given.
    EXPECT_EQ(t.E(kNumModules)->RunRelatedProc(0, 0, 7, 1, kMaskAll), 7);
}

} // namespace
