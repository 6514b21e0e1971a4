#include "console/memapi/mem_sync_task.h"
#include "console/memapi/mem_response_handlers.h"
#include "console/memapi/mem_sysex_cmd.h"
#include "console/model/mem_element_index.h"
#include "platform/sdk/host_interfaces.h"
#include "tests/support/console_simulator.h"
#include "tests/support/link_sim_bulk.h"
#include "tests/support/link_test_model.h"
#include "tests/support/qarn_test_app.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

class RecordingProgress : public IMPClientProgressHandler {
public:
    HRESULT MPProgress(void*, int progress, int total, const unsigned short* text) override
    {
        last = QString::fromUtf16(reinterpret_cast<const char16_t*>(text));
        texts << last;
        lastProgress = progress;
        lastTotal = total;
        ++reports;
        return 0;
    }
    HRESULT MPResult(void*, HRESULT code) override
    {
        result = code;
        return 0;
    }
    QString last;
    QStringList texts; // every text reported, in order
    int lastProgress = 0, lastTotal = 0, reports = 0;
    HRESULT result = 0;
    ~RecordingProgress() override = default;
};

QByteArray Bytes(int n, int seed)
{
    QByteArray b(n, 0);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 31 + seed * 17) & 0xFF);
    return b;
}

// The fake model joined to the console simulator, whose memory is a plain
// store (console); replies travel on the simulator's delivery thread.
struct SyncFixture : ::testing::Test {
    TLinkStore console;
    ConsoleSimulator sim;
    TLinkSimBulk bulk {sim};
    TLinkTestModel model; // detaches from the simulator first
    TSyncTimeouts fast;

    void SetUp() override
    {
        qarnTestApp();
        sim.useStore(&console);
        model.Attach(sim);
        model.params = 1;
        model.channels = 1;
        fast.consoleInfoMs = 40;
        fast.paramMs = 200;
        fast.libCommandMs = 200;
        fast.bulkBlockMs = 200;
        fast.bulkRequestMs = 200;
        fast.fastSyncSettleMs = 0;
        fast.epiloguePauseMs = 0;
        fast.retryPauseMs = 1;
        // Libraries known on both sides: scenes 1..6, effects 1..4.
        model.libCounts[0] = {1, 6, 0, 64};
        model.libCounts[9] = {1, 4, 0, 64};
        bulk.lastEntry[0] = 6;
        bulk.lastEntry[9] = 4;
        // The console's current data and entries.
        const TDataBlockRec* t = DataBlockTable(kDataBlockTableKind);
        int seed = 1;
        for (const TDataBlockRec* r = t; r->recordType != kTableEnd; ++r)
            if ((r->flags & 0x06) == 0x06)
                for (int j = 0; j < r->count; ++j)
                    console.blocks[r->blockNumber][r->firstModelItem + j] = Bytes(40 + seed, seed), ++seed;
        console.blocks[0][0x200] = Bytes(5000, 99); // two blocks
        console.blocks[0][2] = Bytes(300, 2);
        console.blocks[0][3] = Bytes(301, 3);
        console.blocks[0][5] = Bytes(7, 5);
        console.blocks[9][1] = Bytes(33, 9);
        console.values[TLinkStore::Key(ElemIdx::kBackupModelName, 0, 0)] = 48;
        console.values[TLinkStore::Key(ElemIdx::kSetupPasteFilterOut, 0, 0)] = -5;
    }

    long Run(bool send, long* cancel = nullptr, IMPClientProgressHandler* progress = nullptr,
             const TSyncSelection* sel = nullptr, unsigned flags = 0)
    {
        TSyncRunner runner(&model, nullptr);
        runner.SetTimeouts(fast);
        return runner.Synchronize(sel, send, flags, progress, cancel, nullptr, 0);
    }

    // Library data of the console that the model should now hold.
    void ExpectModelHoldsConsole()
    {
        for (auto& [lib, items] : console.blocks)
            for (auto& [key, data] : items) {
                if (lib == -30)
                    continue;
                EXPECT_EQ(model.store.blocks[lib][lib < 0 ? key & 0x1FF : key], data) << lib << ":" << key;
            }
    }
};

TEST_F(SyncFixture, ReceiveCopiesTheConsoleIntoTheModel)
{
    model.store.blocks[0][4] = Bytes(10, 4); // used in the editor, unused at the console
    RecordingProgress progress;
    EXPECT_EQ(Run(false, nullptr, &progress), 0);
    ExpectModelHoldsConsole();
    EXPECT_EQ(model.store.blocks[0].count(4), 0u) << "an entry unused at the console is cleared";
    EXPECT_EQ(model.value(ElemIdx::kBackupModelName, 0, 0), 48);
    EXPECT_EQ(model.value(ElemIdx::kSetupPasteFilterOut, 0, 0), -5);
    EXPECT_EQ(model.value(ElemIdx::kCodec, 1, 0), 0) << "Fast Sync stays off without a service";
    EXPECT_TRUE(model.procedures) << "procedures are switched back on";
    EXPECT_TRUE(progress.last.startsWith(QStringLiteral("Operation succeeded [")));
    EXPECT_EQ(progress.lastProgress, progress.lastTotal);
}

TEST_F(SyncFixture, LostBlockAndBadChecksumAreRetried)
{
    bulk.faults.loseBlocks = 1;
    bulk.faults.loseBlockIndex = 1; // the second block of the two-block scene
    bulk.faults.badChecksums = 0;
    EXPECT_EQ(Run(false), 0);
    ExpectModelHoldsConsole();
    EXPECT_EQ(bulk.requestsReceived('M'), 1 + 1 + 3) << "current scene twice, three used entries once";

    model.store.blocks.clear();
    bulk.faults.badChecksums = 1;
    EXPECT_EQ(Run(false), 0);
    ExpectModelHoldsConsole();
}

// An item whose dumps never arrive whole (a block lost in every attempt, as
// on a line that damages each one): every attempt is told with the item and
// its retry number as it starts, whether or not the attempt before got a
// block, so that the step the run ended at names that item, not the one
// received before it.
TEST_F(SyncFixture, RetriesOfAnItemNameItAsTheyStart)
{
    struct Case {
        int firstLost, laterLost; // block of the two-block current scene lost in the first and later attempts
    };
    const Case cases[] = {{0, 0}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLost);
        // Each request of the library number (the item before the current
        // scene) or of the scene sets the loss for the scene's next dump.
        sim.setReceiveHook([&](int) {
            const QByteArray m = sim.received().last().bytes;
            if (m.size() != 9 || (quint8(m[2]) & 0xF0) != kDeviceBulkRequest)
                return;
            const int item = Get14(reinterpret_cast<const uint8_t*>(m.constData()) + 6);
            if ((m[5] == 'S' && item == 0x205) || (m[5] == 'M' && item == 0x200)) {
                bulk.faults.loseBlocks = 1;
                bulk.faults.loseBlockIndex = m[5] == 'S' ? c.firstLost : c.laterLost;
            }
        });
        const int before = bulk.requestsReceived('M');
        RecordingProgress progress;
        EXPECT_EQ(Run(false, nullptr, &progress), kResultTimeout);
        sim.setReceiveHook(nullptr);
        bulk.faults = TLinkSimFaults();
        EXPECT_EQ(bulk.requestsReceived('M') - before, kSyncAttempts) << "the current scene, in every attempt";
        QStringList starts, expected;
        for (const QString& t : progress.texts)
            if (t.contains(QLatin1String("Scene")))
                starts << t;
        if (c.firstLost > 0)
            expected << QStringLiteral("Receiving Current Scene... [512:1:2]");
        for (int retry = 1; retry < kSyncAttempts; ++retry)
            expected << QStringLiteral("Receiving Current Scene... [512] [retry #%1]").arg(retry);
        EXPECT_EQ(starts.join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
        // The last step before the run's own end names the item and its last try.
        ASSERT_GE(progress.texts.size(), 2);
        EXPECT_EQ(progress.texts[progress.texts.size() - 2].toStdString(), expected.last().toStdString());
        EXPECT_TRUE(progress.last.startsWith(QLatin1String("Failure ["))) << qPrintable(progress.last);
    }
}

// An item whose dump arrives damaged in every attempt (the current scene, a
// stored scene) is given up and the run goes on to its end: its code is the
// run's result, and the step before the run's own end names that item, not
// the last step the run reached.
TEST_F(SyncFixture, AnItemDamagedInEveryAttemptIsNamedAtTheEnd)
{
    struct Case {
        int item; // scene dump damaged in every attempt
        const char* named;
    };
    const Case cases[] = {{0x200, "Receiving Current Scene... [512]"}, {2, "Receiving Scene... [2]"}};
    const short epilogue = TTotalRecallTask::EpilogueList()[0].element;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        model.store.blocks.clear();
        console.values[TLinkStore::Key(epilogue, 0, 0)] = 70 + c.item % 7;
        bulk.faults.damagedLetter = 'M';
        bulk.faults.damagedItem = c.item;
        const int before = bulk.requestsReceived('M');
        RecordingProgress progress;
        EXPECT_EQ(Run(false, nullptr, &progress), kBulkRcvBadData);
        bulk.faults = TLinkSimFaults();
        EXPECT_EQ(progress.result, HRESULT(kBulkRcvBadData));
        EXPECT_EQ(bulk.requestsReceived('M') - before, 3 + kSyncAttempts) << "the item in every attempt";
        // The run went on: the last stored scene and the epilogue came over.
        EXPECT_EQ(model.store.blocks[0][5], console.blocks[0][5]);
        EXPECT_EQ(model.value(epilogue, 0, 0), 70 + c.item % 7);
        ASSERT_GE(progress.texts.size(), 2);
        EXPECT_EQ(progress.texts[progress.texts.size() - 2].toStdString(), c.named);
        EXPECT_TRUE(progress.last.startsWith(QLatin1String("Failure ["))) << qPrintable(progress.last);
    }
}

TEST_F(SyncFixture, SilentConsoleEndsWithTimeoutAndChangesNoBlock)
{
    sim.setSilent(true);
    model.store.blocks[0][2] = Bytes(3, 3);
    auto before = model.store.blocks;
    QElapsedTimer t;
    t.start();
    // The GUI thread keeps serving its events while the task waits in vain.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    EXPECT_EQ(Run(false), kResultTimeout);
    EXPECT_EQ(model.store.blocks, before);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_GE(ticks, 5);
}

TEST_F(SyncFixture, LateRepliesStillComplete)
{
    sim.setReplyDelay(5);
    EXPECT_EQ(Run(false), 0);
    ExpectModelHoldsConsole();
}

TEST_F(SyncFixture, CancelStopsTheRunPromptly)
{
    std::atomic<long> cancelAt {0};
    long cancel = 0;
    // From the 40th message on the console stays silent, so the run can only
    // end early through the cancel.
    sim.setReceiveHook([&](int n) {
        if (n == 40) {
            sim.setSilent(true);
            cancelAt = 1;
        }
    });
    // The GUI-thread loop reads *cancel; flip it from the simulator's hook.
    std::thread flip([&] {
        while (!cancelAt)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::atomic_ref<long>(cancel).store(kResultCancelled, std::memory_order_release);
    });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Run(false, &cancel), kResultCancelled);
    flip.join();
    EXPECT_LT(t.elapsed(), 3000);
    int after = sim.receivedTotal();
    QThread::msleep(50);
    EXPECT_EQ(sim.receivedTotal(), after) << "nothing is sent after the run ended";
}

TEST_F(SyncFixture, BusyConsoleStopsBeforeAnyBlock)
{
    console.values[TLinkStore::Key(ElemIdx::kConsoleInfo, 2, 0)] = 0x0800;
    EXPECT_EQ(Run(false), kSyncConsoleBusy1);
    EXPECT_EQ(bulk.requestsReceived('M'), 0);
    console.values[TLinkStore::Key(ElemIdx::kConsoleInfo, 2, 0)] = 0x1000; // bit 12 passes
    EXPECT_EQ(Run(false), 0);
}

TEST_F(SyncFixture, SendWritesTheModelIntoTheConsole)
{
    console.blocks.clear();
    console.blocks[0][3] = Bytes(10, 1); // used at the console, empty in the editor
    model.store.blocks[0][0x200] = Bytes(3557, 7);
    model.store.blocks[0][1] = Bytes(100, 1);
    model.store.blocks[9][2] = Bytes(2000, 2); // its byte count's high byte is 0x11
    const TDataBlockRec* t = DataBlockTable(kDataBlockTableKind);
    for (const TDataBlockRec* r = t; r->recordType != kTableEnd; ++r)
        if ((r->flags & 0x06) == 0x06)
            for (int j = 0; j < r->count; ++j)
                if (!model.store.blocks[r->blockNumber].count(r->blockNumber < 0 ? j : r->firstModelItem + j))
                    model.store.blocks[r->blockNumber][r->blockNumber < 0 ? j : r->firstModelItem + j] = Bytes(12, j);
    bulk.faults.dropAcks = 1; // one lost acknowledgement: the item is sent again
    EXPECT_EQ(Run(true), 0);
    sim.drain();
    EXPECT_EQ(console.blocks[0][0x200], model.store.blocks[0][0x200]);
    EXPECT_EQ(console.blocks[0][1], model.store.blocks[0][1]);
    EXPECT_EQ(console.blocks[9][2], model.store.blocks[9][2]);
    EXPECT_EQ(console.blocks[0].count(3), 0u) << "cleared at the console with LibClr__";
    EXPECT_EQ(console.blocks[-30].size(), 0u) << "current user levels are never sent";
}

TEST_F(SyncFixture, SendRefusedWhenAdminCodesDiffer)
{
    model.codes[0] = QStringLiteral("ABCDEFGH");
    model.codes[1] = QStringLiteral("XXXXXXXX");
    EXPECT_EQ(Run(true), kSyncAdminCodeWrong);
}

TEST_F(SyncFixture, SelectiveWithEmptySelectionTransfersNothing)
{
    TSyncSelection none;
    RecordingProgress progress;
    EXPECT_EQ(Run(false, nullptr, &progress, &none), 0);
    EXPECT_EQ(bulk.requestsReceived('M') + bulk.requestsReceived('S') + bulk.requestsReceived('E'), 0);
    TSyncSelection some;
    some[0] = QBitArray(512);
    some[0].setBit(3);
    EXPECT_EQ(Run(false, nullptr, nullptr, &some), 0);
    EXPECT_EQ(bulk.requestsReceived('M'), 1);
    EXPECT_EQ(model.store.blocks[0][3], console.blocks[0][3]);
}

TEST_F(SyncFixture, FastSyncCompressesBothWaysAndFallsBackOnARetry)
{
    TLinkTestCodec codec;
    bulk.codec = &codec;
    console.values[TLinkStore::Key(ElemIdx::kCodec, 0, 0)] = int(TLinkTestCodec::Code());
    console.blocks[0][0x200] = QByteArray(7000, 'r'); // long runs: compressed
    bulk.faults.loseBlocks = 1;
    bulk.faults.loseBlockIndex = 1;
    TSyncRunner runner(&model, &codec);
    runner.SetTimeouts(fast);
    EXPECT_EQ(runner.Synchronize(nullptr, false, kSyncFastSyncAllowed, nullptr, nullptr, nullptr, 0), 0);
    ExpectModelHoldsConsole();
    EXPECT_GT(codec.decompressed, 0);
    EXPECT_EQ(model.value(ElemIdx::kCodec, 1, 0), 0) << "switched off at the end";

    // Sending: the editor compresses, the console decompresses.
    console.blocks.clear();
    model.store.blocks[0][0x200] = QByteArray(9000, 'z');
    int before = codec.compressed;
    EXPECT_EQ(runner.Synchronize(nullptr, true, kSyncFastSyncAllowed, nullptr, nullptr, nullptr, 0), 0);
    sim.drain();
    EXPECT_GT(codec.compressed, before);
    EXPECT_EQ(console.blocks[0][0x200], model.store.blocks[0][0x200]);

    // "NONE" on both sides keeps Fast Sync off.
    console.values[TLinkStore::Key(ElemIdx::kCodec, 0, 0)] = int(0x4E4F4E45); // "NONE"
    before = codec.decompressed;
    EXPECT_EQ(runner.Synchronize(nullptr, false, kSyncFastSyncAllowed, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(codec.decompressed, before);
}

TEST_F(SyncFixture, StopAndJoinBeforeARebuild)
{
    sim.setReplyDelay(20);
    TSyncRunner runner(&model, nullptr);
    runner.SetTimeouts(fast);
    std::thread t([&] { runner.Synchronize(nullptr, false, 0, nullptr, nullptr, nullptr, 0); });
    while (!runner.Running())
        QThread::msleep(1);
    runner.StopAndJoin();
    EXPECT_FALSE(runner.Running());
    t.join();
}

} // namespace
