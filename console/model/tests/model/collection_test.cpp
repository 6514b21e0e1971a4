#include <gtest/gtest.h>

#include <vector>

#include "console/library/mem_lib_base.h"
#include "console/model/mem_col_base.h"
#include "console/model/tests/model/model_fixture.h"

using namespace ElemIdx;

namespace {
int g28 = 0, g37 = 0;
int On28(MemAPINotifyRec*) { return ++g28; }
int On37(MemAPINotifyRec*) { return ++g37; }
} // namespace

// Collection 7: the EQ of one input channel, 64 bytes.
TEST(Collections, InputEQBlockMatchesTheWorkedLayout)
{
    TestModel t;
    CCollectionBase* c = t.model->Collection(7);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->DataSize(), 64u);
    CElement* eq = t.E(kInputEQ);
    CElement* hpf = t.E(kInputHPF);
    const uint32_t ch = 5;
    hpf->SetValueGuarded(ch, 0, 1, kMaskAll, kOriginUser);
    hpf->SetValueGuarded(ch, 1, 40, kMaskAll, kOriginUser);
    eq->SetValueGuarded(ch, 9, 90, kMaskAll, kOriginUser); // kEQ1F
    eq->SetValueGuarded(ch, 10, -35, kMaskAll, kOriginUser); // kEQ1G (snapped to whole steps of 5)
    eq->SetValueGuarded(ch, 14, 60, kMaskAll, kOriginUser); // kEQ2G
    eq->SetValueGuarded(ch, 22, -120, kMaskAll, kOriginUser); // kEQ4G

    std::vector<uint8_t> block(64, 0xEE);
    ASSERT_EQ(c->ReadData(0, ch, block.data(), uint32_t(block.size())), 0);
    EXPECT_EQ(ReadBE16(block.data() + 16), c->Descriptor()->currentVersion);
    EXPECT_EQ(block[28], 1); // kEQHPFOn
    EXPECT_EQ(block[29], 40); // kEQHPFFreq
    EXPECT_EQ(block[39], 90); // kEQ1F
    EXPECT_EQ(int16_t(ReadBE16(block.data() + 40)), eq->GetRawValue(ch, 10));
    EXPECT_EQ(block[45], 0); // pad before kEQ2G
    EXPECT_EQ(int16_t(ReadBE16(block.data() + 46)), 60);
    EXPECT_EQ(int16_t(ReadBE16(block.data() + 58)), -120);
    EXPECT_TRUE(CheckBlockChecksum(block.data(), 64));
    EXPECT_EQ(ReadBE32(block.data() + 60), BlockChecksum(block.data(), 64));
}

TEST(Collections, ABadChecksumIsRefusedAndAppliesNothing)
{
    TestModel t;
    CCollectionBase* c = t.model->Collection(7);
    std::vector<uint8_t> block(64);
    ASSERT_EQ(c->ReadData(0, 2, block.data(), 64), 0);
    // Change a value in the block and seal it: applying it to channel 9 changes channel 9 only.
    WriteBE16(block.data() + 46, uint16_t(int16_t(45)));
    SealBlockChecksum(block.data(), 64);
    std::vector<uint8_t> bad = block;
    bad[63] ^= 1;
    CElement* eq = t.E(kInputEQ);
    int32_t before = eq->GetRawValue(9, 14);
    EXPECT_EQ(c->WriteData(0, 9, kMaskAll, bad.data(), 64, 0, kOriginInternal), kMemBadChecksum);
    EXPECT_EQ(eq->GetRawValue(9, 14), before);
    EXPECT_EQ(c->ValidateData(bad.data(), 64), kMemBadChecksum);

    ASSERT_EQ(t.model->RegisterCallback(28, kMaskAll, On28), 1);
    ASSERT_EQ(t.model->RegisterCallback(37, kMaskAll, On37), 1);
    g37 = 0;
    EXPECT_EQ(c->ValidateData(block.data(), 64), 0);
    EXPECT_EQ(c->WriteData(0, 9, kMaskAll, block.data(), 64, 0, kOriginInternal), 0);
    EXPECT_EQ(eq->GetRawValue(9, 14), 45);
    EXPECT_EQ(g37, 1);
    // Applying the same block again changes nothing and stores nothing.
    g28 = 0;
    EXPECT_EQ(c->ApplyBlockToElements(kOriginInternal, 9, kMaskAll, 1, block.data()), 0);
    EXPECT_EQ(g28, 0);
}

TEST(Collections, ValidateRefusesOutOfRangeValuesAndWrongVersions)
{
    TestModel t;
    CCollectionBase* c = t.model->Collection(7);
    std::vector<uint8_t> block(64);
    ASSERT_EQ(c->ReadData(0, 0, block.data(), 64), 0);
    std::vector<uint8_t> range = block;
    range[39] = 200; // kEQ1F above its maximum
    SealBlockChecksum(range.data(), 64);
    EXPECT_EQ(c->ValidateData(range.data(), 64), kMemOutOfRange);
    std::vector<uint8_t> version = block;
    WriteBE16(version.data() + 16, 9);
    SealBlockChecksum(version.data(), 64);
    EXPECT_EQ(c->ValidateData(version.data(), 64), kMemWrongVersion);
    EXPECT_EQ(c->ValidateData(block.data(), 80), kMemOutOfRange);
}

TEST(Collections, BlockValuesByLayoutPosition)
{
    TestModel t;
    CCollectionBase* c = t.model->Collection(7);
    std::vector<uint8_t> block(64);
    ASSERT_EQ(c->ReadData(0, 0, block.data(), 64), 0);
    int32_t v = 0;
    EXPECT_EQ(c->SetBlockValue(kInputEQ, 14, 0, -15, block.data()), 0);
    EXPECT_EQ(c->SetBlockValue(kInputEQ, 14, 0, -15, block.data()), kMemSameParam);
    EXPECT_EQ(c->GetBlockValue(kInputEQ, 14, 0, &v, block.data()), 0);
    EXPECT_EQ(v, -15);
    EXPECT_EQ(int16_t(ReadBE16(block.data() + 46)), -15);
    EXPECT_EQ(c->GetBlockValue(kInputFader, 0, 0, &v, block.data()), kMemOutOfRange);
    EXPECT_EQ(c->GetBlockValue(kInputEQ, 14, 0, &v, nullptr), kMemNotAvailable);
}

TEST(Collections, ChecksumRule)
{
    uint8_t b[8] = {'a', 'b', 'c', 'd', 0, 0, 0, 0};
    SealBlockChecksum(b, 8);
    EXPECT_EQ(b[4], 0x9E);
    EXPECT_EQ(b[5], 0x9D);
    EXPECT_EQ(b[6], 0x9C);
    EXPECT_EQ(b[7], 0x9B);
    // The last whole word holds it, also for a length that is not a multiple of four.
    uint8_t c[10] = {0, 0, 0, 1, 0, 0, 0, 0, 0x55, 0x55};
    SealBlockChecksum(c, 10);
    EXPECT_EQ(ReadBE32(c + 4), 0xFFFFFFFEu);
    EXPECT_EQ(c[8], 0x55);
}

// Lengths around the 16-byte steps of the sum: every word before the last
// whole one counts once, in big-endian order.
TEST(Collections, ChecksumOfLongBlocks)
{
    for (uint32_t length : {16u, 20u, 36u, 38u, 64u, 1030u}) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> b(length);
        for (uint32_t i = 0; i < length; ++i)
            b[i] = uint8_t(i * 37 + 11);
        uint32_t sum = 0;
        const uint32_t last = (length & ~3u) - 4;
        for (uint32_t off = 0; off < last; off += 4)
            sum += uint32_t(b[off]) << 24 | uint32_t(b[off + 1]) << 16 | uint32_t(b[off + 2]) << 8 | b[off + 3];
        EXPECT_EQ(BlockChecksum(b.data(), length), ~sum);
        SealBlockChecksum(b.data(), length);
        EXPECT_EQ(ReadBE32(b.data() + last), ~sum);
        EXPECT_TRUE(CheckBlockChecksum(b.data(), length));
        b[last - 1] ^= 0x80;
        EXPECT_FALSE(CheckBlockChecksum(b.data(), length));
    }
}

TEST(Collections, AnOlderLayoutIsConvertedAndApplied)
{
    TestModel t;
    CCollectionBase* c = t.model->Collection(22);
    ASSERT_NE(c, nullptr);
    const uint32_t current = c->Descriptor()->currentVersion;
    ASSERT_GE(current, 1u);
    const LayoutRec* old = c->LayoutOf(current - 1);
    ASSERT_NE(old, nullptr);
    // A value that both layouts hold, of a member that is applied.
    const LayoutMemberRec* pick = nullptr;
    for (uint32_t i = 0; i < old->memberCount && pick == nullptr; ++i) {
        const LayoutMemberRec& m = old->Members()[i];
        CElement* e = t.E(m.element);
        uint32_t off, bit, n;
        if ((m.memberFlags & kMemberApplied) && e->GetIndParamKind(m.firstParam) == kParamU8 &&
            c->LocateValue(c->CurrentLayout(), m.element, m.firstParam, 0, &off, &bit, &n) == 0 &&
            e->GetIndParamMax(m.firstParam, 0) > e->GetIndParamMin(m.firstParam, 0))
            pick = &m;
    }
    ASSERT_NE(pick, nullptr);
    CElement* e = t.E(pick->element);
    int32_t want = e->GetRawValue(0, pick->firstParam) == e->GetIndParamMin(pick->firstParam, 0)
                       ? e->GetIndParamMin(pick->firstParam, 0) + 1
                       : e->GetIndParamMin(pick->firstParam, 0);
    // An old block: the current block's header, the old version, then the value at its old place.
    std::vector<uint8_t> now(c->DataSize());
    ASSERT_EQ(c->ReadData(0, 0, now.data(), uint32_t(now.size())), 0);
    uint32_t oldSize = QarnLayoutDataSize(c->Descriptor()->kind, current - 1);
    ASSERT_GT(oldSize, 32u);
    std::vector<uint8_t> block(oldSize, 0);
    std::copy(now.begin(), now.begin() + 28, block.begin());
    WriteBE16(block.data() + 16, uint16_t(current - 1));
    ASSERT_EQ(c->SetBlockValue(pick->element, pick->firstParam, 0, want, block.data()), 0);
    SealBlockChecksum(block.data(), oldSize);
    if (oldSize <= c->DataSize()) {
        EXPECT_EQ(c->WriteData(0, 0, kMaskAll, block.data(), oldSize, 0, kOriginInternal), 0);
        EXPECT_TRUE(c->WasConverted());
        EXPECT_EQ(e->GetRawValue(0, pick->firstParam), want);
    }
}

TEST(Collections, DamagedBlocksNeverCrashAndChangeNothingWhenRefused)
{
    TestModel t;
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    std::vector<uint8_t> before(t.blocks[0]);
    for (uint32_t i = 0; i < t.model->CollectionCount(); ++i) {
        CCollectionBase* c = t.model->Collection(i);
        for (int round = 0; round < 20; ++round) {
            uint32_t size = next() % (c->DataSize() + 40);
            std::vector<uint8_t> block(size + 1);
            for (auto& b : block)
                b = uint8_t(next());
            if (size >= 20 && round % 2 == 0) {
                WriteBE16(block.data() + 16, uint16_t(c->Descriptor()->currentVersion));
                block[19] = 0;
            }
            int v = c->ValidateData(block.data(), size);
            int w = c->WriteData(0, 0, kMaskAll, block.data(), size, 0, kOriginInternal);
            EXPECT_NE(v, 0) << "random data should not validate";
            if (w != 0) {
                EXPECT_EQ(t.blocks[0], before) << "collection " << i;
            }
        }
    }
}

TEST(Collections, EveryBlockOfTheResetStateValidatesAndApplies)
{
    TestModel t;
    for (uint32_t i = 0; i < t.model->CollectionCount(); ++i) {
        CCollectionBase* c = t.model->Collection(i);
        std::vector<uint8_t> block(c->DataSize());
        ASSERT_EQ(c->ReadData(0, 0, block.data(), uint32_t(block.size())), 0) << i;
        EXPECT_EQ(c->ValidateData(block.data(), uint32_t(block.size())), 0) << "collection " << i;
        EXPECT_EQ(c->WriteData(0, 0, kMaskAll, block.data(), uint32_t(block.size()), 0, kOriginInternal), 0) << i;
    }
}

// Collection 11 (input dynamics 1) is validated against instance 0: the ratio
// and threshold bounds come from a range handler that depends on that
// instance's dynamics type, so they must be asked for the checked instance.
TEST(Collections, ValidationUsesTheBoundsOfTheCheckedInstance)
{
    TestModel t;
    CCollectionBase* c = t.model->Collection(11);
    ASSERT_NE(c, nullptr);
    CElement* dyn = t.E(kInputDynamics1);
    const uint32_t size = c->DataSize();
    std::vector<uint8_t> block(size);
    ASSERT_EQ(c->ReadData(0, 0, block.data(), size), 0);
    ASSERT_EQ(c->ValidateData(std::vector<uint8_t>(block).data(), size), 0);
    const struct {
        uint32_t parameter;
        int32_t value; // inside the static bounds, outside those of type 4
    } cases[] = {{13, 15}, {16, -600}}; // kDynaRatio, kDynaThreshold
    for (const auto& k : cases) {
        SCOPED_TRACE(k.parameter);
        std::vector<uint8_t> b = block;
        ASSERT_EQ(c->SetBlockValue(kInputDynamics1, k.parameter, 0, k.value, b.data()), 0);
        SealBlockChecksum(b.data(), size);
        dyn->StoreBytes(0, 1, 0); // kDynaType 0: the static bounds hold
        std::vector<uint8_t> copy = b;
        EXPECT_EQ(c->ValidateData(copy.data(), size), 0);
        dyn->StoreBytes(0, 1, 4); // kDynaType 4: narrower bounds
        ASSERT_TRUE(k.value > dyn->GetIndParamMax(k.parameter, 0) || k.value < dyn->GetIndParamMin(k.parameter, 0));
        copy = b;
        EXPECT_EQ(c->ValidateData(copy.data(), size), kMemOutOfRange);
        EXPECT_EQ(copy, b) << "a refused block is left as it came";
        dyn->StoreBytes(0, 1, 0);
    }
}

// The scene block carries kInputModuleNum: a count outside its range is
// repaired to the maximum (and the block resealed); any other bad value still
// refuses the block.
TEST(Collections, AModuleCountOutOfRangeIsRepairedInTheReceivedBlock)
{
    TestModel t;
    CLibraryBase* scenes = t.model->Library(0);
    ASSERT_NE(scenes, nullptr);
    const uint32_t size = scenes->CurrentSetSize();
    std::vector<uint8_t> block(scenes->DataSize());
    ASSERT_EQ(scenes->ReadData(0, 0, block.data(), uint32_t(block.size())), 0);
    ASSERT_EQ(scenes->SetBlockValue(kNumModules, 0, 0, 60, block.data()), 0);
    SealBlockChecksum(block.data(), size);
    std::vector<uint8_t> received = block;
    EXPECT_EQ(scenes->ValidateData(received.data(), size), 0);
    int32_t v = 0;
    ASSERT_EQ(scenes->GetBlockValue(kNumModules, 0, 0, &v, received.data()), 0);
    EXPECT_EQ(v, 56);
    EXPECT_TRUE(CheckBlockChecksum(received.data(), size));
    ASSERT_EQ(scenes->GetBlockValue(kNumModules, 0, 0, &v, scenes->SnapshotBuffer()), 0);
    EXPECT_EQ(v, 56);

    // A fader position past its maximum is not repaired.
    ASSERT_EQ(scenes->SetBlockValue(kInputFader, 0, 3, 1024, block.data()), 0);
    SealBlockChecksum(block.data(), size);
    received = block;
    EXPECT_EQ(scenes->ValidateData(received.data(), size), kMemOutOfRange);
}

// Filling a block reads the values the current client sees: while it views a
// stored scene, the block holds the scene's values (bits, bytes and words).
TEST(Collections, ABlockIsFilledFromTheClientsView)
{
    TestModel t;
    CLibraryBase* scenes = t.model->Library(0);
    CCollectionBase* c = t.model->Collection(7);
    CElement* eq = t.E(kInputEQ);
    CElement* hpf = t.E(kInputHPF);
    const uint32_t ch = 4;
    hpf->SetValueGuarded(ch, 0, 1, kMaskAll, kOriginUser);
    eq->SetValueGuarded(ch, 9, 90, kMaskAll, kOriginUser);
    eq->SetValueGuarded(ch, 14, 60, kMaskAll, kOriginUser);
    ASSERT_EQ(scenes->StoreEntry(0, 0, 5, kMaskAll, 0), 0);
    hpf->SetValueGuarded(ch, 0, 0, kMaskAll, kOriginUser);
    eq->SetValueGuarded(ch, 9, 70, kMaskAll, kOriginUser);
    eq->SetValueGuarded(ch, 14, -30, kMaskAll, kOriginUser);

    std::vector<uint8_t> block(64);
    ASSERT_EQ(eq->SelectLibraryEntry(5), 0);
    ASSERT_EQ(c->ReadData(0, ch, block.data(), 64), 0);
    EXPECT_EQ(block[28], 1);
    EXPECT_EQ(block[39], 90);
    EXPECT_EQ(int16_t(ReadBE16(block.data() + 46)), 60);
    eq->SetClientBuffer(eq->GetHomeBuffer(), false);
    ASSERT_EQ(c->ReadData(0, ch, block.data(), 64), 0);
    EXPECT_EQ(block[28], 0);
    EXPECT_EQ(block[39], 70);
    EXPECT_EQ(int16_t(ReadBE16(block.data() + 46)), -30);
    EXPECT_TRUE(CheckBlockChecksum(block.data(), 64));
}

// What a library's pre-store procedure copies is stored with the entry: the
// stage-box units of the head-amp library, the bus set-up of the input channel
// library.
TEST(Collections, PreStoreCopiesAreStoredWithTheEntry)
{
    TestModel t;
    // Unit 2 gives up its port (the units start on ports 1..6).
    ASSERT_EQ(t.E(kSetupTallow)->SetValueGuarded(2, 0, 0, kMaskAll, kOriginUser), 0);
    CLibraryBase* headAmps = t.model->Library(10);
    ASSERT_EQ(headAmps->StoreEntry(0, 0, 1, kMaskAll, 0), 0);
    int32_t v = -1;
    ASSERT_EQ(headAmps->ReadEntryParam(1, kTallowSetup, 0, 2, &v), 0);
    EXPECT_EQ(v, 0);
    ASSERT_EQ(headAmps->ReadEntryParam(1, kTallowSetup, 0, 3, &v), 0);
    EXPECT_EQ(v, 4);

    ASSERT_EQ(t.E(kMixBusType)->SetValueGuarded(5, 0, 2, kMaskAll, kOriginUser), 0);
    ASSERT_EQ(t.E(kSetupSurrBusAssign)->SetValueGuarded(4, 1, 5, kMaskAll, kOriginUser), 0);
    CLibraryBase* inputs = t.model->Library(3);
    ASSERT_EQ(inputs->StoreEntry(0, 0, 3, kMaskAll, 0), 0);
    ASSERT_EQ(inputs->ReadEntryParam(3, kBackupMixBusType, 0, 5, &v), 0);
    EXPECT_EQ(v, 2);
    ASSERT_EQ(inputs->ReadEntryParam(3, kBackupSurrBusAssign, 1, 4, &v), 0);
    EXPECT_EQ(v, 5);
}
