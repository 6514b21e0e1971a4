// Blocks of older data versions converted into the current layout.
#include "console/library/mem_lib_convert.h"
#include "library_fixture.h"

using namespace ElemIdx;

namespace {

// The braces in the tests follow this order: {kInputInsert, 1, 0, 1} sets parameter 1 of instance
// 0 to 1.
struct Value {
    uint32_t element, parameter, instance;
    int32_t value;
};

class ConvertTest : public LibraryTest {
protected:
    // A library number of 0 or more wins; -1 there selects the model's collection instead.
    CCollectionBase* Owner(int library, int collection) const
    {
        return library >= 0 ? static_cast<CCollectionBase*>(Lib(uint32_t(library)))
                            : t.model->Collection(uint32_t(collection));
    }
    // An old block of the owner: its current header with the old version, the values at their old places.
    std::vector<uint8_t> OldBlock(CCollectionBase* owner, uint32_t version, const std::vector<Value>& values)
    {
        std::vector<uint8_t> now(owner->DataSize());
        EXPECT_EQ(owner->ReadData(0, 0, now.data(), uint32_t(now.size())), 0);
        // The size comes from the layout table for the old version, not from the owner, whose
        // DataSize describes the current layout.
        std::vector<uint8_t> old(QarnLayoutDataSize(owner->Descriptor()->kind, version), 0);
        // The copy below takes 28 bytes and the title, version and attribute are written at fixed
        // places, so a missing layout has to stop here.
        if (old.size() < 32 || now.size() < 32) {
            ADD_FAILURE() << "no layout of version " << version;
            return old;
        }
        std::memcpy(old.data(), now.data(), 28);
        std::memcpy(old.data(), "An older block  ", 16);
        old[18] = 1;
        // The version is written before the values because SetBlockValue is given no version
        // argument, only the block that carries it.
        WriteBE16(old.data() + 16, uint16_t(version));
        for (const Value& v : values)
            EXPECT_EQ(owner->SetBlockValue(v.element, v.parameter, v.instance, v.value, old.data()), 0)
                << "element " << v.element << " parameter " << v.parameter;
        // Sealing comes last, since the title, version and values all change the bytes the
        // checksum is to match.
        SealBlockChecksum(old.data(), uint32_t(old.size()));
        return old;
    }
    int32_t ValueOf(CCollectionBase* owner, const std::vector<uint8_t>& block, uint32_t e, uint32_t p, uint32_t k)
    {
        // Starts at -1 so that a failed read cannot pass for the 0 many tests expect.
        int32_t v = -1;
        EXPECT_EQ(owner->GetBlockValue(e, p, k, &v, block.data()), 0) << "element " << e << " parameter " << p;
        return v;
    }
};

} // namespace

TEST_F(ConvertTest, AVersion0SceneGetsTheCurrentLayout)
{
    CCollectionBase* scenes = Owner(0, -1);
    // Instance 15 is the last output set here; instances 16 to 31 are expected to come out as 0
    // further down.
    const std::vector<uint8_t> old = OldBlock(scenes, 0, {{kInputInsert, 1, 0, 1}, {kPatchOutOmniOutSrc, 0, 15, 9}});
    ASSERT_EQ(old.size(), 14676u);
    // Filled with 0xEE so that a byte the conversion leaves unwritten does not pass for a zero.
    std::vector<uint8_t> block(scenes->DataSize(), 0xEE);
    ASSERT_EQ(scenes->ConvertData(old.data(), uint32_t(old.size()), block.data(), uint32_t(block.size())), 0);
    EXPECT_EQ(ReadBE16(block.data() + 16), 2);
    EXPECT_EQ(0, std::memcmp(block.data(), "An older block  ", 16));
    EXPECT_EQ(block[18], 1) << "the attribute is kept";
    EXPECT_TRUE(CheckBlockChecksum(block.data(), 14824));
    EXPECT_EQ(ValueOf(scenes, block, kInputInsert, 1, 0), 1) << "the insert-location bit became a byte";
    // The old block holds no 28: apart from its header and two set values it is zero, so the
    // conversion supplies this one.
    EXPECT_EQ(ValueOf(scenes, block, kInputHA, 2, 0), 28);
    EXPECT_EQ(ValueOf(scenes, block, kInputHA, 3, 55), 0);
    EXPECT_EQ(ValueOf(scenes, block, kPatchOutOmniOutSrc, 0, 15), 9);
    for (uint32_t k = 16; k < 32; ++k)
        EXPECT_EQ(ValueOf(scenes, block, kPatchOutOmniOutSrc, 0, k), 0) << "omni " << k;
    EXPECT_EQ(ValueOf(scenes, block, kTallowHost, 1, 0), 1);
    EXPECT_EQ(ValueOf(scenes, block, kTallowHost, 2, 0), 0);
    // The converted scene is a valid stored entry.
    ASSERT_EQ(Lib(0)->WriteEntryData(20, old.data(), uint32_t(old.size()), kMaskAll, 1), 0);
    // The block was handed over in its old form, so this shows that writing an entry also accepts
    // version 0.
    EXPECT_TRUE(Lib(0)->IsEntryValid(20, true));
}

TEST_F(ConvertTest, SetupBlocksKeepTheirMonitorAssignmentsAndDropTheDIOSetting)
{
    CCollectionBase* setup = Owner(-1, 0);
    for (uint32_t version : {0u, 1u}) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> old = OldBlock(setup, version,
                                                  {{kSetupMonitorDefineAssign, 0, 3, 1},
                                                   {kSetupMonitorDefineAssign, 0, 29, 1},
                                                   {kSetupDIOTASCAM, 0, 1, 2},
                                                   {kSetupRecallSafeIn, 1, 5, 0x1234}});
        std::vector<uint8_t> block(setup->DataSize(), 0);
        ASSERT_EQ(setup->ConvertData(old.data(), uint32_t(old.size()), block.data(), uint32_t(block.size())), 0);
        EXPECT_EQ(ValueOf(setup, block, kSetupMonitorDefineAssign, 0, 3), 1) << "define-assign instances 0-7";
        EXPECT_EQ(ValueOf(setup, block, kSetupMonitorDefineAssign, 0, 29), 1);
        // The neighbour of instance 3 stays clear, so the assignment moved on its own.
        EXPECT_EQ(ValueOf(setup, block, kSetupMonitorDefineAssign, 0, 4), 0);
        EXPECT_EQ(ValueOf(setup, block, kSetupDIOTASCAM, 0, 1), 0) << "not carried over";
        // The two bytes of 0x1234 differ, so a swapped or misplaced half would show when the field
        // widens.
        EXPECT_EQ(ValueOf(setup, block, kSetupRecallSafeIn, 1, 5), 0x1234) << "u16 became u32";
        EXPECT_EQ(ValueOf(setup, block, kSetupMonitor, 20, 0), 0);
        EXPECT_TRUE(CheckBlockChecksum(block.data(), uint32_t(block.size())));
    }
}

TEST_F(ConvertTest, ShortOrTinyBlocksAreRefusedAndChangeNothing)
{
    CCollectionBase* scenes = Owner(0, -1);
    const std::vector<uint8_t> old = OldBlock(scenes, 1, {});
    std::vector<uint8_t> block(scenes->DataSize(), 0xEE);
    // Snapshot of the destination; a refused conversion must leave it equal to this, byte for
    // byte.
    const std::vector<uint8_t> before = block;
    for (uint32_t size : {0u, 8u, 20u, 31u, 32u, 1000u, 14743u}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> cut(old.begin(), old.begin() + size);
        // The cut block is resealed so that its length, not a stale checksum, is what gets it
        // refused. Below 32 bytes it is passed on unsealed.
        if (size >= 32)
            SealBlockChecksum(cut.data(), size);
        EXPECT_NE(scenes->ConvertData(cut.data(), size, block.data(), uint32_t(block.size())), 0);
        EXPECT_EQ(block, before);
    }
    // The converters themselves refuse short sources and small destinations.
    std::vector<uint8_t> out(14824, 0xEE);
    EXPECT_EQ(ConvertSceneV1(old.data(), 14743, out.data(), uint32_t(out.size())), -6);
    // The source is whole this time and the destination is one byte short of the 14824 a current
    // scene takes.
    EXPECT_EQ(ConvertSceneV1(old.data(), uint32_t(old.size()), out.data(), 14823), -16);
    // Neither refused call may write, so both sizes have to be checked before the first byte is
    // stored.
    EXPECT_EQ(out, std::vector<uint8_t>(14824, 0xEE));
    EXPECT_EQ(LibraryConverterOf(0, 2), nullptr) << "the current version has none";
    EXPECT_EQ(LibraryConverterOf(44, 0), ConvertMonitorV0);
}

TEST_F(ConvertTest, AVersion0MonitorBlockGainsTheDigitalAssignment)
{
    CCollectionBase* monitor = Owner(-1, 24);
    const std::vector<uint8_t> old = OldBlock(
        monitor, 0,
        {{kSetupMonitorDefineAssign, 0, 7, 1}, {kSetupMonitorDelay, 2, 0, 500}, {kSetupMonitorDelay, 0, 0, 1}});
    ASSERT_EQ(old.size(), 88u);
    std::vector<uint8_t> block(monitor->DataSize(), 0);
    // The current layout is four bytes longer than the 88 of version 0, so values may not sit
    // where they did.
    ASSERT_EQ(block.size(), 92u);
    ASSERT_EQ(monitor->ConvertData(old.data(), uint32_t(old.size()), block.data(), uint32_t(block.size())), 0);
    EXPECT_EQ(ValueOf(monitor, block, kSetupMonitor, 20, 0), 0);
    EXPECT_EQ(ValueOf(monitor, block, kSetupMonitorDefineAssign, 0, 7), 1);
    // 500 does not fit in one byte, and it differs from the 1 in parameter 0, so a truncated or
    // exchanged delay would show.
    EXPECT_EQ(ValueOf(monitor, block, kSetupMonitorDelay, 2, 0), 500);
    EXPECT_EQ(ValueOf(monitor, block, kSetupMonitorDelay, 0, 0), 1);
}
