/*
 * Checks the stateless helpers on literal values, then the effective on state and the channel
 * copy, paste, clear and move functions on a full model. The later steps of a model test build on
 * the earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "console/logic/mem_channel_copy.h"
#include "console/model/mem_model_utils.h"
#include "console/model/mem_utility.h"
#include "console/model/tests/model/model_fixture.h"

using namespace ElemIdx;

TEST(ModelUtilities, ByteAndBitHelpers)
{
    uint8_t a[4] = {0x00, 0x00, 0x00, 0x00}, b[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(SwapBitRanges(a, b, 10, 3, 3), 0);
    // Bits 3..12 moved across the byte border, the others stay.
    EXPECT_EQ(a[0], 0xF8);
    // Bits count from the lowest one of each byte. The ten bits from 3 take five in byte 0 (0xF8)
    // and five in byte 1 (0x1F), and b keeps the complement.
    EXPECT_EQ(a[1], 0x1F);
    EXPECT_EQ(a[2], 0x00);
    EXPECT_EQ(b[0], 0x07);
    EXPECT_EQ(b[1], 0xE0);
    EXPECT_EQ(SwapBitRanges(nullptr, b, 1, 0, 0), -1);
    uint8_t x[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(SwapByteRanges(x, x, 2, 0, 4), 0);
    EXPECT_EQ(x[0], 5);
    EXPECT_EQ(x[4], 1);
    // Each byte holds one field, frames lowest. At 30 frames a second the times are 59 * 30 + 29 =
    // 1799 and 60 * 30 = 1800 frames.
    EXPECT_EQ(TimeCodeDistance(0x00003B1D, 0x00010000), 1); // 00:00:59:29 to 00:01:00:00
    uint16_t two = 0x1234;
    EXPECT_EQ(Checksum16(&two, 2), 0xFFFF) << "a two-byte buffer sums no words";
    EXPECT_EQ(SwapBytes16(0x80FF), int16_t(0xFF80));
    EXPECT_EQ(SwapBytes32(0x11223344u), 0x44332211u);
    // Both outputs start at 9, a value neither check expects, so a result that is not written
    // shows up.
    uint32_t kind = 9, offset = 9;
    EXPECT_EQ(SplitModuleIndex(60, &kind, &offset), 0);
    EXPECT_EQ(kind, 1u);
    EXPECT_EQ(offset, 4u);
    EXPECT_EQ(SplitModuleIndex(83, &kind, &offset), -1);
}

TEST(ModelUtilities, ErrorTexts)
{
    char text[40];
    ModelErrorText(-2, text);
    EXPECT_STREQ(text, "MEM:Invalid Check Sum");
    ModelErrorText(-12, text);
    EXPECT_STREQ(text, "EFF:Not Available");
    ModelErrorText(-13, text);
    EXPECT_STREQ(text, "");
}

TEST(ModelUtilities, EffectiveOnStates)
{
    TestModel t;
    CElement** el = t.model->Elements();
    t.E(kInputOn)->StoreRaw(3, 0, 1, 0);
    t.E(kInputOn)->StoreRaw(4, 0, 0, 0);
    t.E(kSetupCue)->StoreRaw(0, 1, 0, 0); // no solo
    EXPECT_EQ(GetEffectiveOn(el, kInputOn, 3), 1);
    EXPECT_EQ(GetEffectiveOn(el, kInputOn, 4), 0) << "an off channel is off whatever the groups say";
    // A muted mute group silences the channel unless it is mute safe.
    t.E(kInputMute)->StoreRaw(3, 2, 1, 0);
    // Group 2 appears twice: as parameter 2 of the channel's kInputMute and as instance 2 of the
    // master.
    t.E(kSceneMuteMaster)->StoreRaw(2, 0, 1, 0);
    EXPECT_EQ(GetEffectiveOn(el, kInputOn, 3), 0);
    t.E(kMuteSafeInput)->StoreRaw(3, 0, 1, 0);
    EXPECT_EQ(GetEffectiveOn(el, kInputOn, 3), 1);
    // Channel 3 is on at this point, so the 0 comes from passing an element that is not an on
    // switch.
    EXPECT_EQ(GetEffectiveOn(el, kInputFader, 3), 0);
}

TEST(ChannelCopyPaste, PastesOneCopyOntoSeveralChannelsAndFitsAMatrix)
{
    TestModel t;
    CChannelCopyPaste* cp = t.model->ChannelCopyPaste();
    CElement* fader = t.E(kInputFader);
    fader->SetValueGuarded(2, 0, 640, kMaskAll, kOriginUser);
    EXPECT_EQ(cp->CopyChannel(0, 2, 0, false), 0);
    EXPECT_EQ(cp->PasteChannels(0, 10, 3, kMaskAll, 0, true, false), 0);
    for (uint32_t c = 10; c < 13; ++c)
        EXPECT_EQ(fader->GetRawValue(c, 0), 640) << c;
    // This copy replaces the input channel held so far, which is why the next paste onto an input
    // is refused.
    EXPECT_EQ(cp->CopyChannel(2, 3, 0, false), 0) << "a matrix needs 735 words";
    EXPECT_EQ(cp->PasteChannels(0, 0, 1, kMaskAll, 0, true, false), -995) << "the slot holds a matrix";
    EXPECT_EQ(cp->CopyChannel(4, 0, 0, false), -995);
    EXPECT_EQ(cp->CopyChannel(1, 16, 0, false), -997);
    EXPECT_EQ(cp->ClearChannels(0, 10, 1, kMaskAll, false), 0);
    EXPECT_EQ(fader->GetRawValue(10, 0), fader->GetIndParamDefault(10, 0));
}

TEST(ChannelCopyPaste, MovingAnInputShiftsTheChannelsBetween)
{
    TestModel t;
    CChannelCopyPaste* cp = t.model->ChannelCopyPaste();
    CElement* fader = t.E(kInputFader);
    CElement* patch = t.E(kPatchInInput);
    // Every channel gets its own fader and patch value, so the checks can tell where each one came
    // from.
    for (uint32_t c = 2; c <= 5; ++c) {
        fader->SetValueGuarded(c, 0, int32_t(100 + c), kMaskAll, kOriginUser);
        patch->SetValueByIndex(kPatchInInput, c, 0, int32_t(10 + c), kMaskAll);
    }
    t.E(kPatchOutOmniOutSrc)->SetValueGuarded(0, 0, 31 + 2, kMaskAll, kOriginUser); // direct out of channel 2
    // Channel 2 lands on 5, and 3, 4 and 5 each move down by one, giving faders 103, 104, 105,
    // 102. The direct out source is 31 plus the channel and follows it from 33 to 36.
    EXPECT_EQ(cp->MoveChannel(0, 2, 5, kMaskAll, false), 0);
    EXPECT_EQ(fader->GetRawValue(2, 0), 103);
    EXPECT_EQ(fader->GetRawValue(4, 0), 105);
    EXPECT_EQ(fader->GetRawValue(5, 0), 102);
    EXPECT_EQ(patch->GetRawValue(5, 0), 12) << "the patch moves with the channel";
    EXPECT_EQ(patch->GetRawValue(2, 0), 13);
    EXPECT_EQ(t.E(kPatchOutOmniOutSrc)->GetRawValue(0, 0), 31 + 5);
    EXPECT_EQ(cp->MoveChannel(0, 48, 3, kMaskAll, false), -997) << "a stereo half onto a mono input";
    EXPECT_EQ(cp->MoveChannel(0, 3, 3, kMaskAll, false), -997);
}
