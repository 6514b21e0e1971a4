// The console link over the real memory interface and the console simulator
// (loopback port): synchronisation, a lost block, the version check and the
// console file of the real model.
#include "console/memapi/tests/interface/memapi_fixture.h"

#include <QBuffer>
#include <QElapsedTimer>

#include <atomic>
#include <thread>

#include "console/library/mem_lib_base.h"
#include "console/memapi/mem_link_memapi.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/memapi/mem_qobject.h"
#include "console/memapi/mem_version_check.h"
#include "tests/support/link_sim_bulk.h"

namespace {

// Joins a bulk-dump simulator to the fixture's console simulator. The base set-up has to run
// first, and each test gets a new object, so faults and counters start afresh.
class LinkEndToEnd : public MemFixture {
protected:
    std::unique_ptr<TLinkSimBulk> bulk;
    void SetUp() override
    {
        MemFixture::SetUp();
        bulk = std::make_unique<TLinkSimBulk>(sim);
    }
    // The synchronisation blocks its caller, so it runs on a second thread while the test's thread
    // keeps pumping the link. If it is not done after 240 seconds it is cancelled, since join()
    // would otherwise wait on it without limit. The plain result is read only after join(), which
    // makes the worker's write visible.
    long Synchronize(bool upload, unsigned flags)
    {
        std::atomic<bool> done{false};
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
    QByteArray EditorItem(int library, int item)
    {
        int size = 0;
        // The first call has no buffer and only asks for the size; the second fetches the data. A
        // size left at 0 yields an empty array.
        model->MAPI_readLibData(true, library, item, 0, nullptr, 0, &size);
        QByteArray b(size, 0);
        model->MAPI_readLibData(true, library, item, 0, b.data(), size, &size);
        return b;
    }
};

TEST_F(LinkEndToEnd, ReceiveTakesTheConsolesBlocksAndRetriesALostOne)
{
    connect();
    sim.setValue(289, 0, 0, 1, false); // a prologue parameter
    QByteArray before = EditorItem(-23, 0x200);
    bulk->faults.loseBlocks = 1; // the first dump block is lost once
    // The shorter request timeout limits how long the run waits for the lost block. It is set
    // before the run starts.
    TSyncTimeouts quick;
    quick.bulkRequestMs = 1000;
    model->linkState()->sync.SetTimeouts(quick);
    EXPECT_EQ(Synchronize(false, 0x01), 0);
    EXPECT_EQ(model->MAPI_getValue(289, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(EditorItem(-23, 0x200).size(), before.size());
    // More than 16 means at least 17 requests: 16 for the current blocks and one for the repeat.
    EXPECT_GT(bulk->dumpsRequested(), 16) << "every current block, one of them twice";
    EXPECT_EQ(model->MAPI_online() & 3u, 3u) << "the console stays online during the run";
}

TEST_F(LinkEndToEnd, SendWritesEveryCurrentBlock)
{
    connect();
    EXPECT_EQ(Synchronize(true, 0x01), 0);
    // Every current block but the current user levels, which are never sent.
    EXPECT_EQ(bulk->itemsReceived(), 15 + 3 * 3);
}

TEST_F(LinkEndToEnd, LibraryEntriesFollowTheConsolesUsage)
{
    connect();
    CLibraryBase* eq = model->model()->Library(5);
    ASSERT_NE(eq, nullptr);
    // The entry number comes from the library itself, so the test does not depend on how many
    // entries it has.
    const uint32_t e = eq->LastEntry();
    ASSERT_EQ(eq->StoreEntry(0, 0, e, 2031, 0), 0);
    // Sending: the editor's stored entry travels as a bulk dump of its data.
    int before = bulk->itemsReceived();
    EXPECT_EQ(Synchronize(true, 0), 0);
    // The 24 items of a run over current data, plus at least the entry just stored. The counter
    // keeps running, so only the difference counts.
    EXPECT_GE(bulk->itemsReceived() - before, 15 + 9 + 1);
    // Receiving: the console holds no entries, so the editor's entry is cleared.
    EXPECT_EQ(Synchronize(false, 0), 0);
    EXPECT_FALSE(eq->IsEntryValid(e, true));
}

TEST_F(LinkEndToEnd, IncompatibleOrSilentConsoleGoesOfflineWithTheWarning)
{
    // The answer is set before connecting, so it is already in place when the link asks for it.
    sim.setCompatibilityAnswer(1);
    connect();
    ASSERT_TRUE(link->pumpUntil([&] { return (model->MAPI_online() & 1u) == 0; }, 5000));
    // Going offline and showing the warning are awaited separately, because the dialog may come
    // after the online bit has dropped.
    ASSERT_TRUE(link->pumpUntil([&] { return !dialogs.informed.isEmpty(); }, 2000));
    EXPECT_EQ(dialogs.informed.last(), MemVersionInfo::FirmwareText());
}

TEST_F(LinkEndToEnd, SilentConsoleGoesOfflineWithTheNoReplyWarning)
{
    attach();
    // The console announces itself once and only then falls silent, so the link has a console to
    // query but gets no replies.
    sim.sendAlive();
    sim.setSilent(true);
    link->pump();
    QCoreApplication::processEvents();
    link->pump();
    ASSERT_TRUE(link->pumpUntil([&] { return (model->MAPI_online() & 1u) == 0; }, 5000));
    ASSERT_TRUE(link->pumpUntil([&] { return !dialogs.informed.isEmpty(); }, 2000));
    EXPECT_EQ(dialogs.informed.last(), MemVersionInfo::NoReplyText());
}

TEST_F(LinkEndToEnd, ConsoleFileOfTheRealModelRoundTrips)
{
    QByteArray image;
    {
        // The inner scope ends the writing stream and buffer before the same bytes are opened for
        // reading.
        QBuffer buf(&image);
        buf.open(QIODevice::WriteOnly);
        QDataStream s(&buf);
        ASSERT_EQ(model->documentObj()->DSL_saveDocument(s, 1), 0);
    }
    QByteArray mixer = EditorItem(-23, 0x200);
    // The parameter is changed after the save, so the model no longer matches the file when it is
    // loaded. The copy to compare with was taken before.
    ASSERT_EQ(model->MAPI_setValue(289, 0, 0, 1, MAPI_ALL_CLIENTS, 0), 0);
    QBuffer buf(&image);
    buf.open(QIODevice::ReadOnly);
    QDataStream s(&buf);
    EXPECT_EQ(model->documentObj()->DSL_loadTest(s, 1), 0);
    // The test load has already read from the stream, so the buffer is rewound before the real
    // load.
    buf.seek(0);
    EXPECT_EQ(model->documentObj()->DSL_loadDocument(s, 1), 0);
    EXPECT_EQ(EditorItem(-23, 0x200), mixer);
}

} // namespace
