// The console link over the real memory interface and the console simulator
// (loopback port): synchronisation, a lost block, the version check and the
// console file of the real model.
#include "console/memapi/tests/interface/memapi_fixture.h"

#include <QBuffer>
#include <QElapsedTimer>

#include <atomic>
#include <thread>

#include "console/library/mem_lib_base.h"
#include "console/model/mem_col_base.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "console/memapi/mem_link_memapi.h"
#include "console/memapi/mem_link_messages.h"
#include "console/memapi/mem_response_handlers.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/memapi/mem_qobject.h"
#include "console/memapi/mem_version_check.h"
#include "tests/support/link_sim_bulk.h"
#include "tests/support/short_sync_waits.h"

namespace {

class LinkEndToEnd : public MemFixture {
protected:
    std::unique_ptr<TLinkSimBulk> bulk;
    void SetUp() override
    {
        MemFixture::SetUp();
        bulk = std::make_unique<TLinkSimBulk>(sim);
    }
    long Synchronize(bool upload, unsigned flags)
    {
        std::atomic<bool> done {false};
        long result = 0;
        std::thread t([&] {
            result = model->MAPI_synchronize(0, upload, flags, nullptr, nullptr, nullptr);
            done = true;
        });
        bool finished = link->pumpUntil([&] { return done.load(); }, 240000);
        if (!finished)
            model->MAPI_cancelRecall();
        t.join();
        EXPECT_TRUE(finished);
        return result;
    }
    QByteArray Request(int element)
    {
        QByteArray m(MemLinkMsg::kParamRequestLength, 0);
        MemLinkMsg::paramRequest(reinterpret_cast<quint8*>(m.data()), model->deviceNumber(), element, 0, 0);
        return m;
    }
    static const uint8_t* Bytes(const QByteArray& m) { return reinterpret_cast<const uint8_t*>(m.constData()); }
    // Sends requests until the pacing pauses once: the next 48 quick sends
    // then leave without a pause.
    void StartPacingAfresh()
    {
        const int pauses = model->pacingPauses();
        const QByteArray any = Request(ElemIdx::kSetupBrightnessBank);
        while (model->pacingPauses() == pauses)
            model->MAPI_sendMIDI(reinterpret_cast<const quint8*>(any.constData()), int(any.size()));
        link->pump();
        link->port().clearWritten();
    }
    QByteArray EditorItem(int library, int item)
    {
        int size = 0;
        model->MAPI_readLibData(true, library, item, 0, nullptr, 0, &size);
        QByteArray b(size, 0);
        model->MAPI_readLibData(true, library, item, 0, b.data(), size, &size);
        return b;
    }
};

TEST_F(LinkEndToEnd, ReceiveTakesTheConsolesBlocksAndRetriesALostOne)
{
    connect();
    sim.setValue(ElemIdx::kSetupBrightnessBank, 0, 0, 1, false); // a prologue parameter
    QByteArray before = EditorItem(-23, 0x200);
    bulk->faults.loseBlocks = 1; // the first dump block is lost once
    TSyncTimeouts quick;
    quick.bulkRequestMs = 1000;
    model->linkState()->sync.SetTimeouts(quick);
    EXPECT_EQ(Synchronize(false, 0x01), 0);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kSetupBrightnessBank, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(EditorItem(-23, 0x200).size(), before.size());
    EXPECT_GT(bulk->dumpsRequested(), 16) << "every current block, one of them twice";
    EXPECT_EQ(model->MAPI_online() & 3u, 3u) << "the console stays online during the run";
}

TEST_F(LinkEndToEnd, SendWritesEveryCurrentBlock)
{
    connect();
    const QByteArray mixer = EditorItem(-23, 0x200);
    CCollectionBase* consoleMixer = sim.model()->Collection(22);
    ASSERT_NE(consoleMixer, nullptr);
    QByteArray held(int(consoleMixer->DataSize()), 0);
    ASSERT_EQ(consoleMixer->ReadData(0, 0, reinterpret_cast<uint8_t*>(held.data()), uint32_t(held.size())), 0);
    // The console's mixer setting starts out other than the editor's (element
    // 164 belongs to it).
    ASSERT_TRUE(sim.setValue(ElemIdx::kSetupPairMode, 0, 0, sim.value(ElemIdx::kSetupPairMode, 0, 0) ^ 1, false));
    ASSERT_EQ(consoleMixer->ReadData(0, 0, reinterpret_cast<uint8_t*>(held.data()), uint32_t(held.size())), 0);
    ASSERT_NE(held, mixer);
    EXPECT_EQ(Synchronize(true, 0x01), 0);
    // Every current block but the current user levels, which are never sent.
    EXPECT_EQ(bulk->itemsReceived(), 15 + 3 * 3);
    // The console now holds the editor's mixer setting.
    ASSERT_EQ(consoleMixer->ReadData(0, 0, reinterpret_cast<uint8_t*>(held.data()), uint32_t(held.size())), 0);
    EXPECT_EQ(held, mixer);
}

TEST_F(LinkEndToEnd, LibraryEntriesFollowTheConsolesUsage)
{
    connect();
    CLibraryBase* eq = model->model()->Library(5);
    ASSERT_NE(eq, nullptr);
    const uint32_t e = eq->LastEntry();
    ASSERT_EQ(locked([&] { return eq->StoreEntry(0, 0, e, 2031, 0); }), 0);
    // Sending: the editor's stored entry travels as a bulk dump of its data.
    int before = bulk->itemsReceived();
    EXPECT_EQ(Synchronize(true, 0), 0);
    EXPECT_GE(bulk->itemsReceived() - before, 15 + 9 + 1);
    CLibraryBase* consoleEq = sim.model()->Library(5);
    ASSERT_TRUE(consoleEq->IsEntryValid(e, true)) << "the console stores the entry it received";
    QByteArray sent(int(eq->DataSize()), 0), stored(int(eq->DataSize()), 0);
    uint32_t sentLength = uint32_t(sent.size()), storedLength = uint32_t(stored.size());
    ASSERT_EQ(eq->ReadEntryData(e, reinterpret_cast<uint8_t*>(sent.data()), &sentLength, 1), 0);
    ASSERT_EQ(consoleEq->ReadEntryData(e, reinterpret_cast<uint8_t*>(stored.data()), &storedLength, 1), 0);
    EXPECT_EQ(stored.left(int(storedLength)), sent.left(int(sentLength)));
    // Receiving after the entry was cleared at the console: the editor's entry is cleared too.
    ASSERT_EQ(consoleEq->ClearEntry(e, 2031, 0), 0);
    EXPECT_EQ(Synchronize(false, 0), 0);
    EXPECT_FALSE(eq->IsEntryValid(e, true));
}

// The user entries right after the presets travel too: entries stored at the
// first and the last user place of every library with presets (and of the
// scenes) reach the console, and come back from it into an editor whose
// entries were emptied.
TEST_F(LinkEndToEnd, UserEntriesAfterThePresetsRoundTrip)
{
    connect();
    struct Stored {
        uint32_t library, entry;
        QByteArray data;
    };
    std::vector<Stored> stored;
    auto entryData = [](CLibraryBase* lib, uint32_t e) {
        QByteArray b(int(lib->DataSize()), 0);
        uint32_t length = uint32_t(b.size());
        if (lib->ReadEntryData(e, reinterpret_cast<uint8_t*>(b.data()), &length, 1) != 0)
            return QByteArray();
        return b.left(int(length));
    };
    for (uint32_t n = 0; n <= 10; ++n) {
        CLibraryBase* lib = model->model()->Library(n);
        const bool presets = lib && lib->LastPresetEntry() >= lib->FirstEntry() && lib->LastPresetEntry() > 0;
        if (!lib || (!presets && n != 0))
            continue;
        for (uint32_t e : {lib->FirstUserEntry(), lib->LastEntry()}) {
            ASSERT_EQ(locked([&] { return lib->StoreEntry(0, 0, e, 2031, 0); }), 0) << n << ":" << e;
            stored.push_back({n, e, entryData(lib, e)});
            ASSERT_FALSE(stored.back().data.isEmpty()) << n << ":" << e;
        }
    }
    ASSERT_GE(stored.size(), 2u * 4u) << "the scenes, the dynamics and the two EQ libraries at least";
    EXPECT_EQ(Synchronize(true, 0), 0);
    for (const Stored& s : stored) {
        CLibraryBase* console = sim.model()->Library(s.library);
        EXPECT_TRUE(console->IsEntryValid(s.entry, true)) << "console " << s.library << ":" << s.entry;
        EXPECT_TRUE(entryData(console, s.entry) == s.data) << "console " << s.library << ":" << s.entry;
    }
    for (const Stored& s : stored)
        ASSERT_EQ(locked([&] { return model->model()->Library(s.library)->ClearUserEntries(); }), 0);
    for (const Stored& s : stored)
        ASSERT_FALSE(model->model()->Library(s.library)->IsEntryValid(s.entry, true));
    EXPECT_EQ(Synchronize(false, 0), 0);
    for (const Stored& s : stored) {
        CLibraryBase* lib = model->model()->Library(s.library);
        EXPECT_TRUE(lib->IsEntryValid(s.entry, true)) << "editor " << s.library << ":" << s.entry;
        EXPECT_TRUE(entryData(lib, s.entry) == s.data) << "editor " << s.library << ":" << s.entry;
    }
}

// PC -> Console over a line that loses one reply in every n: each lost reply
// is asked again, so the upload completes and the console holds the editor's
// entries; every loss cost one attempt, none the whole synchronisation.
TEST_F(LinkEndToEnd, UploadOutlivesLostReplies)
{
    connect();
    model->linkState()->sync.SetTimeouts(ShortSyncWaits());
    CLibraryBase* dynamics = model->model()->Library(7);
    const uint32_t entry = dynamics->FirstUserEntry();
    ASSERT_EQ(locked([&] { return dynamics->StoreEntry(0, 0, entry, 2031, 0); }), 0);
    // A used entry at the console that the editor holds empty is cleared there.
    CLibraryBase* consoleDynamics = sim.model()->Library(7);
    ASSERT_EQ(consoleDynamics->StoreEntry(0, 0, entry + 1, 2031, 0), 0);
    for (int every : {20}) {
        SCOPED_TRACE(every);
        ConsoleSimulator::LineFaults faults;
        faults.loseReplyEvery = every;
        sim.setLineFaults(faults);
        const int lostBefore = sim.lineFaultCounts().lostReplies;
        EXPECT_EQ(Synchronize(true, 0), 0);
        sim.setLineFaults(ConsoleSimulator::LineFaults());
        EXPECT_GT(sim.lineFaultCounts().lostReplies, lostBefore) << "replies were lost";
        EXPECT_TRUE(consoleDynamics->IsEntryValid(entry, true));
        EXPECT_FALSE(consoleDynamics->IsEntryValid(entry + 1, true));
        ASSERT_EQ(consoleDynamics->StoreEntry(0, 0, entry + 1, 2031, 0), 0);
    }
}

// Console -> PC over a line that damages the console's bytes (seeded, so that
// the same bytes are damaged in every run; with this seed some dump blocks
// arrive with a wrong checksum and some messages are cut by a status byte):
// every damaged reply is refused and asked again, the run completes, and the
// model then equals the console's memory, the values the console changed
// since the last run included.
TEST_F(LinkEndToEnd, ReceiveOverADamagingLineCompletesWithTheConsolesMemory)
{
    connect();
    model->linkState()->sync.SetTimeouts(ShortSyncWaits());
    // A clean run: the dumps it asks for, once each.
    int dumps = bulk->dumpsRequested();
    ASSERT_EQ(Synchronize(false, 0), 0);
    const int items = bulk->dumpsRequested() - dumps;
    const int element = ElemIdx::kInputFader, parameter = 0;
    for (int channel = 0; channel < 8; ++channel)
        ASSERT_TRUE(sim.setValue(element, parameter, channel, 300 + channel, false));
    ConsoleSimulator::LineFaults faults;
    faults.damageByteRate = 0.00002;
    faults.seed = 40;
    sim.setLineFaults(faults);
    dumps = bulk->dumpsRequested();
    EXPECT_EQ(Synchronize(false, 0), 0);
    sim.setLineFaults(ConsoleSimulator::LineFaults());
    const ConsoleSimulator::LineFaultCounts n = sim.lineFaultCounts();
    std::printf("%d bytes damaged, %d dumps asked for (%d items)\n", n.damagedBytes, bulk->dumpsRequested() - dumps,
                items);
    EXPECT_GT(n.damagedBytes, 0);
    EXPECT_GT(bulk->dumpsRequested() - dumps, items) << "a damaged dump was asked for again";
    EXPECT_EQ(sim.collectionsDifferingFrom(model->model()), QStringList());
    for (int channel = 0; channel < 8; ++channel)
        EXPECT_EQ(model->MAPI_getValue(element, parameter, channel, 0, nullptr), 300 + channel);
}

// A host stream whose preferences are damaged loads the rest, answers
// S_FALSE and tells the user which part was not restored.
TEST_F(LinkEndToEnd, SessionLoadedInPartSaysWhatWasNotRestored)
{
    // Preferences that take a part of the stream.
    struct SessionPrefs : TestPrefs {
        int SaveToStream(QDataStream& s, int) override
        {
            s << QByteArray("the preferences");
            return 0;
        }
        int CheckStream(QDataStream& s, int) override
        {
            QByteArray b;
            s >> b;
            return s.status() == QDataStream::Ok && b == "the preferences" ? 0 : -1;
        }
        int LoadFromStream(QDataStream& s, int flag) override { return CheckStream(s, flag); }
    } sessionPrefs;
    connect();
    model->MAPI_associate(&link->port(), &sessionPrefs, 0, nullptr);
    QByteArray image;
    {
        QDataStream out(&image, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        ASSERT_EQ(model->MAPI_saveViaStream(out), S_OK);
    }
    // The end of the console data: the version, its length and bytes, three integers.
    qint64 consoleEnd = 0;
    {
        QDataStream in(image);
        in.setVersion(QDataStream::Qt_6_4);
        QVariant version;
        quint32 length = 0;
        in >> version >> length;
        in.skipRawData(int(length) + 3 * 4);
        ASSERT_EQ(in.status(), QDataStream::Ok);
        consoleEnd = in.device()->pos();
    }
    ASSERT_GT(image.size(), consoleEnd + 4) << "the preferences follow";
    image.truncate(int(consoleEnd + 2));
    QDataStream in(image);
    in.setVersion(QDataStream::Qt_6_4);
    EXPECT_EQ(model->MAPI_loadViaStream(in), S_FALSE);
    ASSERT_TRUE(link->pumpUntil([&] { return !dialogs.informed.isEmpty(); }, 5000)) << "the user is not told";
    ASSERT_EQ(dialogs.informed.size(), 1);
    EXPECT_TRUE(dialogs.informed[0].contains(QLatin1String("its preferences could not be restored")))
        << qPrintable(dialogs.informed[0]);
    model->MAPI_associate(&link->port(), &prefs, 0, nullptr);
}

// A console file load rebuilds the model while a synchronisation runs: the
// synchronisation is stopped and its thread joined first; nothing hangs and
// the new model is in place.
TEST_F(LinkEndToEnd, ModelRebuildStopsARunningSynchronisation)
{
    connect();
    const int before = int(sim.requestsReceived().size());
    std::atomic<bool> done {false};
    long result = 0;
    std::thread t([&] {
        result = model->MAPI_synchronize(0, false, 0x01, nullptr, nullptr, nullptr);
        done = true;
    });
    // Let the run get into its parameter requests, then keep it waiting there.
    ASSERT_TRUE(link->pumpUntil(
        [&] { return model->linkSynchronisationRunning() && sim.requestsReceived().size() > before + 5; }, 20000));
    sim.setSilent(true);
    std::atomic<bool> rebuilt {false};
    std::thread watchdog([&] {
        for (int i = 0; i < 300 && !rebuilt; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!rebuilt) {
            ADD_FAILURE() << "the model rebuild hangs behind the synchronisation";
            std::abort();
        }
    });
    model->documentObj()->DSL_beginLoad(1);
    rebuilt = true;
    watchdog.join();
    EXPECT_TRUE(link->pumpUntil([&] { return done.load(); }, 20000));
    t.join();
    EXPECT_EQ(result, kResultCancelled) << "the run ends as cancelled";
    EXPECT_NE(model->model(), nullptr);
}

TEST_F(LinkEndToEnd, IncompatibleOrSilentConsoleGoesOfflineWithTheWarning)
{
    sim.setCompatibilityAnswer(1);
    connect();
    ASSERT_TRUE(link->pumpUntil([&] { return (model->MAPI_online() & 1u) == 0; }, 5000));
    ASSERT_TRUE(link->pumpUntil([&] { return !dialogs.informed.isEmpty(); }, 2000));
    EXPECT_EQ(dialogs.informed.last(), MemVersionInfo::FirmwareText());
}

TEST_F(LinkEndToEnd, SilentConsoleGoesOfflineWithTheNoReplyWarning)
{
    attach();
    sim.sendAlive();
    sim.setSilent(true);
    link->pump();
    QCoreApplication::processEvents();
    link->pump();
    ASSERT_TRUE(link->pumpUntil([&] { return (model->MAPI_online() & 1u) == 0; }, 5000));
    ASSERT_TRUE(link->pumpUntil([&] { return !dialogs.informed.isEmpty(); }, 2000));
    EXPECT_EQ(dialogs.informed.last(), MemVersionInfo::NoReplyText());
}

// The synchronisation names the request that follows each one: the thread
// that matches a good reply sends it at once, and its reply can be in before
// the task waits for it. That wait finds it (no wake-up is lost) and does not
// send the request again.
TEST_F(LinkEndToEnd, NextRequestLeavesWithTheReplyAndItsEarlyReplyIsFound)
{
    connect();
    StartPacingAfresh();
    TMemApiLinkModel& console = model->linkState()->link;
    const QByteArray first = Request(ElemIdx::kSetupBrightnessBank), second = Request(ElemIdx::kSetupBrightness);
    TParmResponseHandler h1(ElemIdx::kSetupBrightnessBank, 0, 0), h2(ElemIdx::kSetupBrightness, 0, 0);
    std::atomic<bool> cancelled {false};
    std::atomic<int> stage {0};
    long r1 = -1, r2 = -1;
    qint64 secondWaitMs = -1;
    std::thread task([&] {
        r1 = console.waitReplyThen(&h1, Bytes(first), int(first.size()), 2000,
                                   {&h2, Bytes(second), int(second.size()), &cancelled});
        stage = 1;
        while (stage.load() != 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QElapsedTimer t;
        t.start();
        r2 = console.waitReply(&h2, Bytes(second), int(second.size()), 2000);
        secondWaitMs = t.elapsed();
        stage = 3;
    });
    ASSERT_TRUE(link->pumpUntil([&] { return stage.load() == 1; }, 3000));
    link->pump();
    EXPECT_TRUE(h2.completed()) << "the second reply is in before its wait";
    stage = 2;
    EXPECT_TRUE(link->pumpUntil([&] { return stage.load() == 3; }, 3000));
    task.join();
    EXPECT_EQ(r1, 0);
    EXPECT_EQ(r2, 0);
    EXPECT_LT(secondWaitMs, 500);
    EXPECT_EQ(link->port().written(), (QList<QByteArray> {first, second})) << "each request left once, in order";
}

// The next request leaves only after a good reply, never after a timeout,
// a damaged reply or once the run is cancelled; dropped, it gives the turn
// back to other waiters.
TEST_F(LinkEndToEnd, NextRequestStaysUnsentWithoutAGoodReply)
{
    connect();
    enum Fault { Silent, Damaged, Cancelled };
    for (Fault fault : {Silent, Damaged, Cancelled}) {
        SCOPED_TRACE(int(fault));
        StartPacingAfresh();
        TMemApiLinkModel& console = model->linkState()->link;
        const QByteArray first = Request(ElemIdx::kSetupBrightnessBank), second = Request(ElemIdx::kSetupBrightness);
        TParmResponseHandler h1(ElemIdx::kSetupBrightnessBank, 0, 0), h2(ElemIdx::kSetupBrightness, 0, 0);
        std::atomic<bool> cancelled {fault == Cancelled};
        sim.setSilent(fault == Silent);
        if (fault == Damaged)
            sim.damageNextReplies(1);
        std::atomic<bool> done {false};
        long r1 = -1;
        std::thread task([&] {
            r1 = console.waitReplyThen(&h1, Bytes(first), int(first.size()), 200,
                                       {&h2, Bytes(second), int(second.size()), &cancelled});
            console.dropNextRequest();
            done = true;
        });
        EXPECT_TRUE(link->pumpUntil([&] { return done.load(); }, 3000));
        task.join();
        link->pump();
        sim.setSilent(false);
        EXPECT_EQ(r1, fault == Cancelled ? 0 : long(kResultTimeout));
        EXPECT_EQ(link->port().written(), QList<QByteArray> {first});
        EXPECT_FALSE(h2.completed());
        // Another thread's wait takes its turn.
        TParmResponseHandler h3(ElemIdx::kSetupBrightnessBank, 0, 0);
        std::atomic<bool> other {false};
        long r3 = -1;
        std::thread waiter([&] {
            r3 = console.waitReply(&h3, Bytes(first), int(first.size()), 2000);
            other = true;
        });
        EXPECT_TRUE(link->pumpUntil([&] { return other.load(); }, 3000));
        waiter.join();
        EXPECT_EQ(r3, 0);
    }
}

TEST_F(LinkEndToEnd, ConsoleFileOfTheRealModelRoundTrips)
{
    QByteArray image;
    {
        QBuffer buf(&image);
        buf.open(QIODevice::WriteOnly);
        QDataStream s(&buf);
        ASSERT_EQ(model->documentObj()->DSL_saveDocument(s, 1), 0);
    }
    QByteArray mixer = EditorItem(-23, 0x200);
    ASSERT_EQ(model->MAPI_setValue(ElemIdx::kSetupBrightnessBank, 0, 0, 1, MAPI_ALL_CLIENTS, 0), 0);
    QBuffer buf(&image);
    buf.open(QIODevice::ReadOnly);
    QDataStream s(&buf);
    EXPECT_EQ(model->documentObj()->DSL_loadTest(s, 1), 0);
    buf.seek(0);
    EXPECT_EQ(model->documentObj()->DSL_loadDocument(s, 1), 0);
    EXPECT_EQ(EditorItem(-23, 0x200), mixer);
}

} // namespace
