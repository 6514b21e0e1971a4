/*
 * Checks how values reach an element and what each write leaves behind: the stored value, the
 * change flags per mask, the notifications and the library edit flag. The fixture registers one
 * recording callback on all lists, so a test can count events after a write. A second group builds
 * the model on a description with replaceable set-check and related-procedure tables, and swaps
 * entries while the model is alive. The remaining tests cover change flags, whole-parameter copies
 * and stepping.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console/model/tests/model/model_fixture.h"

using namespace ElemIdx;

namespace {

// Global because a callback is a plain function pointer and carries no test object; SetUp empties
// it so that tests do not see each other's events.
std::vector<MemAPINotifyRec> gEvents;
int Record(MemAPINotifyRec* r)
{
    gEvents.push_back(*r);
    return 0;
}
// The default element number is a wildcard, so Count(28) counts event 28 from every element.
size_t Count(uint32_t event, uint32_t element = 0xFFFFFFFFu)
{
    size_t n = 0;
    for (const auto& e : gEvents)
        n += e.event == event && (element == 0xFFFFFFFFu || e.element == element);
    return n;
}

class ElementWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        gEvents.clear();
        ASSERT_TRUE(t.model->RegisterCallbackAll(kMaskAll, Record));
        // Cleared again so that anything recorded during registration cannot disturb a test's
        // counts.
        gEvents.clear();
    }
    TestModel t;
};

} // namespace

TEST_F(ElementWrites, StoresNotifiesAndGivesMinus4ForTheSameValue)
{
    CElement* fader = t.E(kInputFader);
    ASSERT_EQ(fader->SetValueGuarded(3, 0, 500, kMaskAll, kOriginUser), 0);
    EXPECT_EQ(fader->GetRawValue(3, 0), 500);
    // One successful store sends event 28 and event 27 once each for the fader. The edit flag is a
    // store of its own in kBackupLibrary, which is why counts are taken per element.
    EXPECT_EQ(Count(28, kInputFader), 1u);
    EXPECT_EQ(Count(27, kInputFader), 1u);
    EXPECT_EQ(Count(28, kBackupLibrary), 1u) << "the first edit raises the library edit flag";
    EXPECT_TRUE(fader->IsChanged(3, 0, kMaskConsole));
    gEvents.clear();
    // Writing the stored value again stops early: no event is sent, not even for the edit flag.
    EXPECT_EQ(fader->SetValueGuarded(3, 0, 500, kMaskAll, kOriginUser), kMemSameParam);
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(ElementWrites, ClampsIntoTheRangeUnlessTheOverrideIsOn)
{
    CElement* fader = t.E(kInputFader);
    int32_t max = fader->GetIndParamMax(0, 0);
    // Clamping is not reported to the caller: the result is 0 and the maximum is stored.
    EXPECT_EQ(fader->SetValueGuarded(0, 0, max + 500, kMaskAll, kOriginUser), 0);
    EXPECT_EQ(fader->GetRawValue(0, 0), max);
    fader->SetRangeOverride(true);
    EXPECT_EQ(fader->SetValue(0, 0, max + 1, kMaskAll, kOriginUser), 0);
    fader->SetRangeOverride(false);
    // Switching the override off does not pull the stored value back into range. GetRawValue shows
    // what is stored, whereas GetValue checks it first.
    EXPECT_EQ(fader->GetRawValue(0, 0), max + 1);
    // A checked read of the out-of-range value gives the default.
    EXPECT_EQ(fader->GetValue(0, 0), fader->GetIndParamDefault(0, 0));
}

TEST_F(ElementWrites, BadAddressesAreRefusedAndReadsPastTheEndAreSafe)
{
    CElement* fader = t.E(kInputFader);
    uint32_t n = fader->Instances();
    EXPECT_EQ(fader->SetValueGuarded(n, 0, 1, kMaskAll, kOriginUser), kMemOutOfRange);
    EXPECT_EQ(fader->SetValueGuarded(0, 1, 1, kMaskAll, kOriginUser), kMemOutOfRange);
    // A bad instance reads as the type default of the parameter, but a bad parameter reads as 0.
    EXPECT_EQ(fader->GetValue(n, 0), fader->GetIndParamTypeDefault(0));
    EXPECT_EQ(fader->GetValue(0, 5), 0);
    EXPECT_EQ(fader->SetValueByIndex(9999, 0, 0, 1, kMaskAll), kMemOutOfRange);
    EXPECT_EQ(t.E(kMeterOscSigma)->StoreRaw(0, 0, 1, kMaskAll), kMemNotAvailable);
    EXPECT_EQ(t.E(kMeterOscSigma)->GetRawValue(0, 0), 0);
}

TEST_F(ElementWrites, ARefusingSetCheckStoresNothing)
{
    // A nonzero balance needs a paired mix.
    CElement* balance = t.E(kMixBalance);
    // Mix 2 must start unpaired, otherwise the set check would have no reason to refuse the
    // balance.
    ASSERT_EQ(t.E(kMixPair)->GetRawValue(2, 0), 0);
    int32_t before = balance->GetRawValue(2, 0);
    EXPECT_EQ(balance->SetValueGuarded(2, 0, before + 3, kMaskAll, kOriginUser), kMemOutOfRange);
    EXPECT_EQ(balance->GetRawValue(2, 0), before);
    // Counted over all elements, so a refused write does not raise the library edit flag either.
    EXPECT_EQ(Count(28), 0u);
}

TEST_F(ElementWrites, StoresIntoExcludedAddressesDoNotRaiseTheLibraryEditFlag)
{
    CElement* lib = t.E(kBackupLibrary);
    ASSERT_EQ(lib->GetRawValue(0, 2), 0);
    // The result 0 matters here: the comment text was really stored, so the flag stays 0 because
    // the address is excluded and not because the write failed.
    ASSERT_EQ(t.E(kSceneComment)->SetValueGuarded(0, 0, int32_t(TextWord("abcd")), kMaskAll, kOriginUser), 0);
    EXPECT_EQ(lib->GetRawValue(0, 2), 0);
    ASSERT_EQ(t.E(kInputFader)->SetValueGuarded(7, 0, 100, kMaskAll, kOriginUser), 0);
    EXPECT_EQ(lib->GetRawValue(0, 2), 1);
}

TEST_F(ElementWrites, StepValueAndValueLists)
{
    CElement* fader = t.E(kInputFader);
    fader->SetValueGuarded(1, 0, 100, kMaskAll, kOriginUser);
    EXPECT_EQ(fader->StepValue(1, 0, 0, kMaskAll), kMemSameParam);
    EXPECT_EQ(fader->StepValue(1, 0, -7, kMaskAll), 0);
    EXPECT_EQ(fader->GetRawValue(1, 0), 93);
    // The list starts with its record count, then holds element, channel, parameter and value for
    // each record.
    int32_t list[] = {2, int32_t(kInputFader), 4, 0, 300, int32_t(kInputFader), 5, 0, 301};
    EXPECT_EQ(fader->SetValueList(list, kMaskAll), 0);
    EXPECT_EQ(fader->GetRawValue(4, 0), 300);
    EXPECT_EQ(fader->GetRawValue(5, 0), 301);
    // Records are value and channel pairs, ended by the pointer past the last one. The third
    // repeats the second and changes nothing, so the result is 2.
    int32_t records[] = {400, 8, 401, 9, 401, 9};
    EXPECT_EQ(fader->SetValuesForChannels(0, records, records + 6, kMaskAll), 2);
}

TEST_F(ElementWrites, PackedParamsRoundTrip)
{
    CElement* eq = t.E(kInputEQ);
    uint8_t bytes[128];
    // The range includes both ends, 7 to 10. Reading it first fills the bytes of the other
    // parameters with their current values, so writing the block back changes only parameter 10.
    ASSERT_EQ(eq->GetPackedParams(4, 7, 10, bytes), 0);
    // kEQ1G is signed 16 bits, stored big-endian.
    int32_t want = -35;
    uint32_t off = 0;
    // Parameter 10 lies after 7, 8 and 9; one whose size is given as 0 still takes one byte in the
    // block.
    for (uint32_t p = 7; p < 10; ++p)
        off += eq->GetIndParamSize(p) ? eq->GetIndParamSize(p) : 1;
    WriteBE16(bytes + off, uint16_t(int16_t(want)));
    EXPECT_EQ(eq->SetPackedParams(4, 7, 10, bytes, kMaskAll, kOriginUser), 0);
    EXPECT_EQ(eq->GetRawValue(4, 10), want);
    EXPECT_EQ(eq->GetPackedParams(99, 7, 10, bytes), kMemOutOfRange);
}

// A description whose set-check and related-procedure tables are test doubles.
namespace {
// Writable copies of the two tables. The description points at them, so replacing an entry also
// affects a model that already exists.
SetCheckFn gSetChecks[kQarnSetCheckCount];
RelatedProcFn gRelated[kQarnRelatedProcCount];
int DropSilently(CElement**, ParamAccessRec*, uint32_t) { return kMemDropSilently; }
// Starts at 0xFF so that a procedure that never ran cannot pass for a guard value of 0 or 1.
uint8_t gGuardInside = 0xFF;
// Makes a guarded write to another element from inside the outer one, then notes the guard after
// the inner write has returned. Returning 1 lets the outer write go on; Refuse returns 0 to stop
// it.
int NestedWrite(CElement** el, ParamAccessRec* r, uint32_t mask)
{
    CElement* on = el[0]->Model()->Element(kInputOn);
    // Flipping the current value makes sure the nested write is a real change and does not end as
    // a same-value write.
    on->SetValueGuarded(uint32_t(r->channel), 0, on->GetRawValue(uint32_t(r->channel), 0) ? 0 : 1, mask, kOriginUser);
    gGuardInside = el[0]->Client()->inSetGuard;
    return 1;
}
int Refuse(CElement**, ParamAccessRec*, uint32_t) { return 0; }

// Copies both built-in tables afresh on each call, which also undoes replacements made earlier.
MixerMemoryDescRec TestDescription()
{
    MixerMemoryDescRec d = CMixerMemory::BuiltInDescription();
    const SetCheckFn* sc = static_cast<const SetCheckFn*>(d.table[kDescSetChecks]);
    const RelatedProcFn* rp = static_cast<const RelatedProcFn*>(d.table[kDescRelatedProcs]);
    for (unsigned i = 0; i < kQarnSetCheckCount; ++i)
        gSetChecks[i] = sc[i];
    for (unsigned i = 0; i < kQarnRelatedProcCount; ++i)
        gRelated[i] = rp[i];
    d.table[kDescSetChecks] = gSetChecks;
    d.table[kDescRelatedProcs] = gRelated;
    return d;
}
} // namespace

TEST(ElementGuardedWrite, DropSilentlyNestedGuardsAndRefusingProcedures)
{
    MixerMemoryDescRec d = TestDescription();
    TestModel t(true, d);
    CElement* balance = t.E(kMixBalance);
    const ParamTypeRec* type = balance->ParamType(0);
    ASSERT_NE(type->setCheck, 0);
    gSetChecks[type->setCheck] = DropSilently;
    // A silent drop looks like success to the caller; only the unchanged value gives it away.
    EXPECT_EQ(balance->SetValueGuarded(0, 0, 5, kMaskAll, kOriginUser), 0);
    EXPECT_EQ(balance->GetRawValue(0, 0), 0);

    CElement* fader = t.E(kInputFader);
    uint32_t proc = fader->Descriptor()->relatedProc;
    // Entry 0 is later copied over this one to let writes through. If both were the same entry,
    // that copy would leave NestedWrite in place.
    ASSERT_NE(proc, 0u);
    gRelated[proc] = NestedWrite;
    // Flags are cleared on both elements so that those found below come from this one write.
    fader->ClearAllChanges(kMaskAll);
    t.E(kInputOn)->ClearAllChanges(kMaskAll);
    int32_t on = t.E(kInputOn)->GetRawValue(2, 0);
    EXPECT_EQ(fader->SetValueGuarded(2, 0, 600, kMaskAll, kOriginUser), 0);
    EXPECT_EQ(gGuardInside, 1) << "the nested write must not clear the outer guard";
    EXPECT_EQ(fader->Client()->inSetGuard, 0);
    EXPECT_NE(t.E(kInputOn)->GetRawValue(2, 0), on);
    EXPECT_TRUE(t.E(kInputOn)->IsChanged(2, 0, 2)) << "the nested guarded write marks its change";
    EXPECT_TRUE(fader->IsChanged(2, 0, 2));

    // An unguarded write stores without marking; a refusing procedure stores nothing.
    fader->ClearAllChanges(kMaskAll);
    gRelated[proc] = gRelated[0];
    EXPECT_EQ(fader->SetValue(2, 0, 601, kMaskAll, kOriginUser), 0);
    EXPECT_FALSE(fader->IsChanged(2, 0, 2));
    gRelated[proc] = Refuse;
    // A refusal by the related procedure comes back as kMemSameParam, unlike the kMemOutOfRange of
    // a refusing set check.
    EXPECT_EQ(fader->SetValueGuarded(2, 0, 700, kMaskAll, kOriginUser), kMemSameParam);
    EXPECT_EQ(fader->GetRawValue(2, 0), 601);
}

TEST(ElementChangeFlags, ClearingTheLastBitClearsTheSummary)
{
    TestModel t;
    CElement* fader = t.E(kInputFader);
    fader->ClearAllChanges(kMaskAll);
    EXPECT_FALSE(fader->HasChanges(kMaskConsole));
    fader->SetChanged(5, 0, kMaskConsole);
    EXPECT_TRUE(fader->HasChanges(kMaskConsole));
    // The last argument clears the flag as it is read. It was the only one set, so the summary has
    // to fall with it.
    EXPECT_TRUE(fader->IsChanged(5, 0, kMaskConsole, true));
    EXPECT_FALSE(fader->HasChanges(kMaskConsole));
    EXPECT_EQ(fader->SetChanged(5, 0, 0), kMemOutOfRange);
    EXPECT_EQ(fader->MarkAllChanged(kMaskConsole), 0);
    EXPECT_TRUE(fader->IsChanged(fader->Instances() - 1, 0, kMaskConsole));
}

TEST(ElementEditMarking, AChangeFromTheConsoleDoesNotEchoTheEditFlag)
{
    TestModel t;
    CElement* lib = t.E(kBackupLibrary);
    lib->ClearAllChanges(kMaskAll);
    // The mask leaves the console out, and the edit flag raised by this write takes over that
    // mask: observers are marked, the console is not.
    ASSERT_EQ(t.E(kInputFader)->SetValueGuarded(1, 0, 200, kMaskAllButConsole, kOriginInternal), 0);
    EXPECT_EQ(lib->GetRawValue(0, 2), 1);
    EXPECT_TRUE(lib->IsChanged(0, 2, kMaskObservers));
    EXPECT_FALSE(lib->IsChanged(0, 2, kMaskConsole));
    EXPECT_FALSE(t.E(kInputFader)->IsChanged(1, 0, kMaskConsole));
}

TEST(ElementArrays, WholeParameterCopiesCheckSizeAndAlignment)
{
    TestModel t;
    CElement* fader = t.E(kInputFader);
    uint32_t n = fader->Instances();
    std::vector<uint16_t> values(n);
    for (uint32_t c = 0; c < n; ++c)
        values[c] = uint16_t(c * 3);
    // Each value takes two bytes, so this size is one byte short of the full parameter.
    EXPECT_EQ(fader->SetIndParamArray(0, n * 2 - 1, values.data(), kMaskAll), kMemBufferTooSmall);
    EXPECT_EQ(fader->SetIndParamArray(0, n * 2, values.data(), kMaskAll), 0);
    EXPECT_EQ(fader->GetRawValue(7, 0), 21);
    // The spare element keeps the odd-address call below within the buffer: n * 2 bytes still fit
    // after skipping one.
    std::vector<uint16_t> back(n + 1);
    EXPECT_EQ(fader->GetIndParamArray(0, n * 2, back.data()), 0);
    EXPECT_EQ(back[9], 27);
    EXPECT_EQ(fader->GetIndParamArray(0, n * 2, reinterpret_cast<uint8_t*>(back.data()) + 1), kMemNotAvailable);
    std::vector<uint8_t> raw(n * 2);
    EXPECT_EQ(fader->CopyParamRaw(0, raw.data(), uint32_t(raw.size())), 0);
    // Instance 7 starts at byte 14 and holds 7 * 3 = 21. The raw copy keeps the stored byte order,
    // while GetIndParamArray gives host values.
    EXPECT_EQ(ReadBE16(raw.data() + 14), 21) << "stored big-endian";
    EXPECT_EQ(CElement::CopyParamArray(fader, 0, t.E(kInputOn), 0), kMemNotAvailable) << "type codes differ";
    // Matching types are not enough: the copy also needs equal instance counts, so the expected
    // result is worked out from them.
    EXPECT_EQ(CElement::CopyParamArray(fader, 0, t.E(kBackupTrackingInputFader), 0),
              t.E(kBackupTrackingInputFader)->Instances() == n ? 0 : kMemNotAvailable);
}

TEST(ElementArrays, EQGainStepsMoveOneSnapStepEach)
{
    TestModel t;
    CElement* eq = t.E(kInputEQ);
    ASSERT_EQ(eq->GetRawValue(3, 14), 0);
    // A step is 5 for this gain: two steps up give 10, then three down give 10 - 15 = -5.
    EXPECT_EQ(eq->StepValue(3, 14, 2, kMaskAll), 0);
    EXPECT_EQ(eq->GetRawValue(3, 14), 10);
    EXPECT_EQ(eq->StepValue(3, 14, -3, kMaskAll), 0);
    EXPECT_EQ(eq->GetRawValue(3, 14), -5);
    eq->ClearAllChanges(kMaskAll);
    // The return value reports that nothing changed, yet the flag is set, so the console is still
    // marked for this value.
    EXPECT_EQ(eq->SetValueAndMark(3, 14, -5, kMaskConsole), kMemSameParam);
    EXPECT_TRUE(eq->IsChanged(3, 14, kMaskConsole)) << "marked although unchanged";
}
