/*
 * Makes and breaks channel pairs in a fresh model and checks the pair flags, the values carried
 * over to the partner and the number of events sent. Events 26 and 36 are counted by callbacks
 * registered with the model. Each counting test sets its counter to 0 after registering and before
 * the calls it measures.
 */
#include <gtest/gtest.h>

#include "console/model/tests/model/model_fixture.h"

using namespace ElemIdx;

namespace {
// The callbacks are plain functions without a context argument, so the counts live in globals and
// outlast a single test.
int g26 = 0, g36 = 0;
int On26(MemAPINotifyRec*) { return ++g26; }
int On36(MemAPINotifyRec*) { return ++g36; }
} // namespace

TEST(ChannelPairing, RefusesNonAdjacentAndAcceptsTheSameChannel)
{
    TestModel t;
    CElement* pair = t.E(kMixPair);
    ASSERT_EQ(t.model->RegisterCallback(26, kMaskAll, On26), 1);
    g26 = 0;
    EXPECT_EQ(pair->MakeChannelPair(kMixPair, 4, 6, 0, kMaskAll), kMemOutOfRange);
    EXPECT_EQ(pair->MakeChannelPair(kMixPair, 5, 5, 0, kMaskAll), 0);
    EXPECT_EQ(pair->GetRawValue(5, 0), 0);
    EXPECT_EQ(pair->MakeChannelPair(kInputFader, 4, 5, 0, kMaskAll), kMemOutOfRange);
    // 15 and 16 are neighbours, so adjacency alone does not get a pair accepted.
    EXPECT_EQ(pair->MakeChannelPair(kMixPair, 15, 16, 0, kMaskAll), kMemOutOfRange);
    EXPECT_EQ(g26, 0);
}

TEST(ChannelPairing, CopyModeGivesTheOddMixTheEvenMixSends)
{
    TestModel t;
    CElement* send = t.E(kInputToMix);
    // Level of mix 2 (parameter 5 + 3 * 2) of a few inputs.
    for (uint32_t i = 0; i < 4; ++i)
        send->SetValueGuarded(i, 11, int32_t(100 + i), kMaskAll, kOriginUser);
    ASSERT_EQ(t.model->RegisterCallback(26, kMaskAll, On26), 1);
    g26 = 0;
    EXPECT_EQ(t.E(kMixPair)->MakeChannelPair(kMixPair, 2, 3, 0, kMaskAll), 0);
    EXPECT_EQ(t.E(kMixPair)->GetRawValue(2, 0), 1);
    // Parameter 14 is 5 + 3 * 3, the level of mix 3, which must now equal the level written for
    // mix 2.
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(send->GetRawValue(i, 14), int32_t(100 + i)) << i;
    EXPECT_EQ(g26, 1) << "one event 26 per pairing";
}

TEST(ChannelPairing, ResetModePansAnInputPairHardLeftAndRight)
{
    TestModel t;
    CElement* pan = t.E(kInputPan);
    EXPECT_EQ(t.E(kInputPair)->MakeChannelPair(kInputPair, 10, 11, 1, kMaskAll), 0);
    EXPECT_EQ(t.E(kInputPair)->GetRawValue(10, 0), 1);
    if (pan->GetIndParamPairRule(1) == 4) {
        EXPECT_EQ(pan->GetRawValue(10, 1), pan->GetIndParamMin(1, 10));
        EXPECT_EQ(pan->GetRawValue(11, 1), pan->GetIndParamMax(1, 11));
    }
}

TEST(ChannelPairing, BreakingClearsBothFlagsAndSendsOneEvent)
{
    TestModel t;
    CElement* pair = t.E(kMatrixPair);
    ASSERT_EQ(pair->MakeChannelPair(kMatrixPair, 0, 1, 0, kMaskAll), 0);
    // Registered after the pair is made, so the count covers the break alone.
    ASSERT_EQ(t.model->RegisterCallback(36, kMaskAll, On36), 1);
    g36 = 0;
    EXPECT_EQ(pair->BreakChannelPair(kMatrixPair, 0, 1, kMaskAll), 0);
    EXPECT_EQ(pair->GetRawValue(0, 0), 0);
    EXPECT_EQ(pair->GetRawValue(1, 0), 0);
    EXPECT_EQ(g36, 1);
    EXPECT_EQ(pair->BreakChannelPair(kMatrixPair, 0, 2, kMaskAll), kMemOutOfRange);
}
