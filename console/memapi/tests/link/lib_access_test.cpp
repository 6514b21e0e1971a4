// Library access and library events of the memory interface over the real
// model: writes and clears, recall destinations, store events with and without
// the console, incoming library commands and the selective reception.
#include "console/memapi/tests/interface/memapi_fixture.h"

#include <QElapsedTimer>
#include <QMap>
#include <QMdiArea>
#include <QPointer>
#include <QSignalSpy>

#include "console/library/mem_lib_base.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_utility.h"
#include "console/memapi/mem_lib_info.h"
#include "console/memapi/mem_link_memapi.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/memapi/mem_qobject.h"
#include "console/memapi/mem_sysex_cmd.h"
#include "console/memapi/mem_lib_senders.h"
#include "tests/support/link_client_services.h"
#include "tests/support/link_sim_bulk.h"

#include <atomic>
#include <thread>

namespace {

// Exercises library stores, recalls, clears and meters from both ends: tests call the model
// directly or feed it SysEx messages through the simulated console, then look at entry validity,
// change flags, opened windows or the messages written to the port. Traffic moves while the link
// is pumped, so a test pumps or waits between an action and its check. Counts of sent messages
// cover what was written since the port was last cleared, which is why setup traffic is cleared
// away first. The client mask given to a store, recall or undo decides whether the console is
// told: 2047 includes its bit, 16, and 2031 leaves it out.
class LinkLibraries : public MemFixture {
protected:
    TLinkClientServices cs;
    CLibraryBase* Lib(int n) { return model->model()->Library(uint32_t(n)); }
    // Spins for at least the given time, alternating link traffic with Qt events, so that queued
    // signals and timers run as well as port messages. Sleeping instead would hold up both, since
    // they are served on this thread.
    void Wait(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            // Without a link only the Qt events are served.
            if (link)
                link->pump();
            // The 5 ms limit brings control back to the link even when Qt events keep coming.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    // Builds a message as the console would send it: the header with the two eight-character
    // names, then the numbers in the order given, each through Put14. The meaning of a number
    // depends on its place, so the order in the list matters.
    QByteArray Command(const char* cmd, const char* type, std::initializer_list<int> numbers)
    {
        TSysExBytes m;
        BuildLibCommandHeader(m, 0, cmd, type, false);
        for (int n : numbers)
            Put14(m, n);
        // 0xF7 is the MIDI end-of-exclusive byte; without it the message would not be complete.
        m.push_back(0xF7);
        return QByteArray(reinterpret_cast<const char*>(m.data()), int(m.size()));
    }
    // Counts written messages whose bytes 6 to 13 equal the name and whose byte 5 is 0. The name
    // must have at least eight characters, padded with underscores as in "LibStr__", because eight
    // bytes are read from it whatever its length. The size test comes first and keeps the index
    // within short messages.
    int SentCommands(const char* id)
    {
        int n = 0;
        for (const QByteArray& m : link->port().written())
            n += m.size() > 14 && quint8(m[5]) == 0 && m.mid(6, 8) == QByteArray(id, 8);
        return n;
    }
};

TEST_F(LinkLibraries, ClearingAnEmptySceneCountsAsDone)
{
    CLibraryBase* scenes = Lib(0);
    ASSERT_NE(scenes, nullptr);
    int e = int(scenes->LastEntry());
    // Null data of length 0 asks for a clear. The first call leaves the entry empty whatever it
    // held, so the second is sure to meet an empty one.
    EXPECT_EQ(model->MAPI_writeLibData(0, e, 0, nullptr, 0, 1), 0);
    EXPECT_EQ(model->MAPI_writeLibData(0, e, 0, nullptr, 0, 1), 0) << "already empty";
    EXPECT_EQ(model->MAPI_writeLibData(2, 1, 0, nullptr, 0, 1), -3) << "no such library";
    // Here real data is offered, one byte long, and the answer is the same -3 as for the clear
    // above.
    EXPECT_EQ(model->MAPI_writeLibData(-37, 0, 0, "x", 1, 1), -3);
    EXPECT_EQ(model->MAPI_writeLibData(kSpecialLibraryNumber, 0, 0, "x", 1, 1), -3);
}

TEST_F(LinkLibraries, ClearingAStoredSceneEmptiesIt)
{
    CLibraryBase* scenes = Lib(0);
    const uint32_t e = scenes->LastEntry();
    // The mask 2031 is 2047 - 16, so this store is not repeated at the console.
    ASSERT_EQ(locked([&] { return scenes->StoreEntry(0, 0, e, 2031, 0); }), 0);
    ASSERT_TRUE(scenes->IsEntryValid(e, true));
    EXPECT_EQ(model->MAPI_writeLibData(0, int(e), 0, nullptr, 0, 1), 0);
    EXPECT_FALSE(scenes->IsEntryValid(e)) << "cleared by the memory interface";
    // Stored again because the first clear emptied the entry; otherwise the clear through the info
    // object would have nothing to remove.
    ASSERT_EQ(locked([&] { return scenes->StoreEntry(0, 0, e, 2031, 0); }), 0);
    CPellorLibInfoBase* info = nullptr;
    ASSERT_EQ(model->MAPI_getLibInfo(0, short(e), &info, nullptr, false), 0);
    ASSERT_NE(info, nullptr);
    // Writing an empty array to the property acts as a clear, the counterpart of null data in
    // MAPI_writeLibData.
    info->setProperty("lib_buffer", QByteArray());
    EXPECT_FALSE(scenes->IsEntryValid(e)) << "cleared through the info object";
    EXPECT_TRUE(info->property("lib_buffer").toByteArray().isEmpty());
}

TEST_F(LinkLibraries, EntryDataRoundTripsThroughTheInfoObject)
{
    CLibraryBase* eq = Lib(5);
    ASSERT_NE(eq, nullptr);
    TMemLibCounts_qarn3 counts;
    // With no info pointer asked for, the call serves only to fill in the counts.
    ASSERT_EQ(model->MAPI_getLibInfo(5, 0, nullptr, &counts, false), 0);
    int e = counts.lastEntry;
    // Store the current channel into the last entry, then read it back.
    ASSERT_EQ(locked([&] { return eq->StoreEntry(0, 0, uint32_t(e), 2031, 0); }), 0);
    CPellorLibInfoBase* info = nullptr;
    ASSERT_EQ(model->MAPI_getLibInfo(5, short(e), &info, nullptr, false), 0);
    ASSERT_NE(info, nullptr);
    // The bytes are kept in a separate array, so they survive the clear that follows and can be
    // written back.
    QByteArray data = info->property("lib_buffer").toByteArray();
    ASSERT_FALSE(data.isEmpty());
    // The entry is emptied in between, so that the data found at the end can only come from the
    // write.
    ASSERT_EQ(model->MAPI_writeLibData(5, e, 0, nullptr, 0, 1), 0);
    // The same info object is read before the clear, after it and after the write: its buffer
    // follows the entry and is not a snapshot from the first read.
    EXPECT_TRUE(info->property("lib_buffer").toByteArray().isEmpty());
    EXPECT_EQ(model->MAPI_writeLibData(5, e, 0, data.constData(), int(data.size()), 1), 0);
    EXPECT_EQ(info->property("lib_buffer").toByteArray(), data);
}

TEST_F(LinkLibraries, RecallDestinations)
{
    // The third argument is the destination; 90 is refused for library 4, as 8 is for library 8
    // below.
    EXPECT_EQ(model->MAPI_recallLibEntry(4, 1, 90, 0, 1), long(E_FAIL));
    EXPECT_EQ(model->MAPI_recallLibEntry(8, 1, 8, 0, 1), long(E_FAIL));
    // Destination 0 does not help here, because library 2 does not exist.
    EXPECT_EQ(model->MAPI_recallLibEntry(2, 1, 0, 0, 1), long(E_FAIL));
    EXPECT_EQ(model->MAPI_recallLibEntry(0, 1, 1, 0, 1), long(E_FAIL)) << "scenes recall to destination 0";
}

TEST_F(LinkLibraries, StoreWithoutTheConsoleSendsNothingButTellsTheWindows)
{
    connect();
    QSignalSpy spy(model->documentObj(), &PellorIMemAPIQObject::libAttrChanged);
    link->port().clearWritten();
    CLibraryBase* eq = Lib(5);
    ASSERT_EQ(locked([&] { return eq->StoreEntry(0, 0, eq->LastEntry(), 2031, 0); }), 0);
    Wait(50);
    // The queue is drained before the count, so that a command still waiting in it would be seen
    // and not missed.
    model->linkState()->commands.Drain();
    EXPECT_EQ(SentCommands("LibStr__"), 0);
    EXPECT_GE(spy.count(), 1);
    // With the console among the clients the store is repeated at the console.
    ASSERT_EQ(locked([&] { return eq->StoreEntry(0, 0, eq->LastEntry() - 1, 2047, 0); }), 0);
    QElapsedTimer t;
    t.start();
    // The command leaves some time after the store returns, so the loop polls until the first one
    // appears, for 2 seconds at most.
    while (SentCommands("LibStr__") == 0 && t.elapsed() < 2000)
        Wait(10);
    EXPECT_EQ(SentCommands("LibStr__"), 1);
    model->MAPI_cancelRecall();
}

// After a store the last stored entry counts as changed for every client but
// the console, although its value stays what it was.
TEST_F(LinkLibraries, StoreMarksTheLastStoredEntryChangedForAllButTheConsole)
{
    connect();
    CElement* backup = model->model()->Element(ElemIdx::kBackupLibrary);
    ASSERT_NE(backup, nullptr);
    // The clients whose flags the element keeps, but the console and the
    // observers (whose flag their alert takes at once).
    QList<uint32_t> tracked;
    // 16 << 7 is 2048, so the bit runs from 1 to 1024, the same eleven bits that 2047 covers. Bit
    // 16 is the console and bit 2 the observers.
    for (uint32_t bit = 1; bit < 16u << 7; bit <<= 1)
        if (bit != 16 && bit != 2 && (model->MAPI_allClientsMask() & bit)) {
            // With true as its last argument IsChanged takes the flag as it reads it. Each client
            // is probed this way: take, set, take again. One whose flag reads back is tracked, and
            // its flag is down again afterwards, so a flag found later comes from the store.
            backup->IsChanged(0, kLibLast, bit, true);
            backup->SetChanged(0, kLibLast, bit);
            if (backup->IsChanged(0, kLibLast, bit, true))
                tracked << bit;
        }
    // With no tracked client the loop over them below would pass without checking anything.
    ASSERT_FALSE(tracked.isEmpty());
    CLibraryBase* eq = Lib(5);
    ASSERT_EQ(locked([&] { return eq->StoreEntry(0, 0, eq->LastEntry(), 2031, 0); }), 0);
    // The mark is looked up at index 0 although the store went to library 5; the recall test below
    // looks at index 5 instead.
    for (uint32_t bit : tracked)
        EXPECT_TRUE(backup->IsChanged(0, kLibLast, bit)) << "client " << bit;
    EXPECT_FALSE(backup->IsChanged(0, kLibLast, 16)) << "not sent to the console";
    model->MAPI_cancelRecall();
}

// A recall sets the library's states while the model's notifications are
// muted: the entry now and last recalled and the edit marks count as changed
// for every client but the console, at the library's channel, and their
// observers are told.
TEST_F(LinkLibraries, RecallMarksTheLibrarysStatesChangedForAllButTheConsole)
{
    connect();
    CElement* backup = model->model()->Element(ElemIdx::kBackupLibrary);
    ASSERT_NE(backup, nullptr);
    constexpr uint32_t kLibrary = 5;
    const uint32_t states[] = {kLibNow, kLibLast, kLibEditFlag, kLibEditTitleFlag};
    QList<uint32_t> tracked;
    for (uint32_t bit = 1; bit < 16u << 7; bit <<= 1)
        if (bit != 16 && bit != 2 && (model->MAPI_allClientsMask() & bit)) {
            // The probe uses kLibLast alone; the clients it finds are then expected to keep flags
            // for the other three states too.
            backup->SetChanged(kLibrary, kLibLast, bit);
            if (backup->IsChanged(kLibrary, kLibLast, bit, true))
                tracked << bit;
        }
    ASSERT_FALSE(tracked.isEmpty());
    CLibraryBase* eq = Lib(int(kLibrary));
    const uint32_t entry = eq->LastEntry();
    ASSERT_EQ(locked([&] { return eq->StoreEntry(0, 0, entry, 2031, 0); }), 0);
    // The store just made can raise these flags itself. Taking them here leaves only what the
    // recall sets.
    for (const uint32_t state : states)
        for (uint32_t bit : tracked)
            backup->IsChanged(kLibrary, state, bit, true);
    // The console's flag is taken as well, so that one left from earlier cannot spoil the check
    // that the recall does not raise it.
    backup->IsChanged(kLibrary, kLibLast, 16, true);
    ASSERT_EQ(locked([&] { return eq->RecallEntry(0, 0, entry, 2031, 0, 0); }), 0);
    for (const uint32_t state : states) {
        for (uint32_t bit : tracked)
            EXPECT_TRUE(backup->IsChanged(kLibrary, state, bit)) << "state " << state << ", client " << bit;
        EXPECT_FALSE(backup->IsChanged(kLibrary, state, 16)) << "state " << state << " not sent to the console";
    }
    model->MAPI_cancelRecall();
}

TEST_F(LinkLibraries, ConsoleStoreIsRepeatedAndUnstoredEntriesAreFetchedOnce)
{
    connect();
    // Associating the client services lets the test see which windows the model opens and what
    // they are told to run.
    model->MAPI_associate(&link->port(), &prefs, 0, &cs);
    CLibraryBase* eq = Lib(5);
    int e = int(eq->LastEntry());
    // Cleared first, so that a valid entry afterwards proves the console's command was carried
    // out.
    ASSERT_EQ(model->MAPI_writeLibData(5, e, 0, nullptr, 0, 1), 0);
    sim.send(Command("LibStr__", "INEQ____", {e, 3}));
    link->pump();
    EXPECT_TRUE(eq->IsEntryValid(uint32_t(e), true)) << "stored from the console's command";
    sim.send(Command("LibUnStr", "INEQ____", {e - 1}));
    sim.send(Command("LibUnStr", "INEQ____", {e - 2}));
    link->pump();
    // The window does not open at once; the wait leaves time for both entries to be gathered into
    // a single one.
    Wait(1800);
    ASSERT_EQ(cs.opened.size(), 1) << "one window for both entries";
    EXPECT_EQ(cs.opened[0].second, 3);
    ASSERT_TRUE(cs.window);
    ASSERT_EQ(cs.window->executed.size(), 1);
    EXPECT_FALSE(cs.window->executed[0].upload);
    // The window receives only a selection number. The selection itself is kept in the link state,
    // by library, with one bit per entry.
    const TSyncSelection& sel = model->linkState()->selections.value(cs.window->executed[0].selection);
    ASSERT_TRUE(sel.contains(5));
    EXPECT_TRUE(sel[5].testBit(e - 1));
    EXPECT_TRUE(sel[5].testBit(e - 2));
    // The client services belong to this derived fixture and are destroyed before the members of
    // its base, so the model is detached from them here.
    model->MAPI_associate(&link->port(), &prefs, 0, nullptr);
}

TEST_F(LinkLibraries, SendersWaitForTheConsolesAnswer)
{
    // This object makes the simulated console answer library commands and counts the stores it
    // receives; the senders below wait for those answers.
    TLinkSimBulk bulk(sim);
    connect();
    std::atomic<bool> done {false};
    long cleared = -1;
    // The sender blocks until its answer arrives, and the answer arrives only while the link is
    // pumped. It therefore needs a thread of its own while this one pumps.
    std::thread t([&] {
        cleared = SendLibEditCommand(model.get(), 2, 7, 0, 0, "INEQ____");
        done = true;
    });
    EXPECT_TRUE(link->pumpUntil([&] { return done.load(); }, 5000));
    t.join();
    EXPECT_EQ(cleared, 0) << "answered with RLibClr_";
    // A store at the console: answered with RLibStr_, and the console holds the entry then.
    CLibraryBase* consoleEq = sim.model()->Library(5);
    const uint32_t entry = consoleEq->LastEntry();
    ASSERT_FALSE(consoleEq->IsEntryValid(entry, true));
    // Reset before the second thread starts; left true, the next pump would end at once.
    done = false;
    long stored = -1, attribute = -1;
    // Both sends share one thread, so the attribute message leaves only after the store has
    // returned.
    std::thread s([&] {
        stored = SendLibStoreRecall(model.get(), "LibStr__", TLibEntryRec {5, int(entry), 0, 3});
        attribute = SendLibAttributeMessage(model.get(), TLibEntryValueRec {5, int(entry), 1, 325, 0, 0});
        done = true;
    });
    EXPECT_TRUE(link->pumpUntil([&] { return done.load(); }, 5000));
    s.join();
    EXPECT_EQ(stored, 0) << "answered with RLibStr_";
    EXPECT_EQ(attribute, 0) << "answered with RLibAtrb";
    EXPECT_EQ(bulk.storesReceived(), 1);
    EXPECT_TRUE(consoleEq->IsEntryValid(entry, true));
    // 16384 is 2^14, one more than the largest number that fits in 14 bits, so the command is
    // refused.
    EXPECT_EQ(SendLibEditCommand(model.get(), 2, 16384, 0, 0, "INEQ____"), kResultFail);
    EXPECT_EQ(SendLibEntryValue(model.get(), 11, 1, 2, 0, 0), kResultFail);
    // This runs on the test thread with nothing pumping meanwhile, and still returns 0: it does
    // not wait for an answer.
    EXPECT_EQ(SendChannelPairCommand(model.get(), 1, 2, "PAIRONCP"), 0);
    link->pump();
    EXPECT_EQ(SentCommands("ChlPirCp"), 1);
}

TEST_F(LinkLibraries, ConsoleSceneEditsAndChannelCommandsAreRepeated)
{
    connect();
    CLibraryBase* scenes = Lib(0);
    // The last two scenes serve as source and target: a is filled, b has to be empty, so that b
    // becoming valid shows the paste.
    const int a = int(scenes->LastEntry()) - 1, b = int(scenes->LastEntry());
    ASSERT_EQ(locked([&] { return scenes->StoreEntry(0, 0, uint32_t(a), 2031, 0); }), 0);
    ASSERT_FALSE(scenes->IsEntryValid(uint32_t(b)));
    auto entryData = [&](int e) {
        CPellorLibInfoBase* info = nullptr;
        model->MAPI_getLibInfo(0, short(e), &info, nullptr, false);
        return info ? info->libBuffer() : QByteArray();
    };
    sim.send(Command("LibCpy__", "SCENE___", {a, 0, 0}));
    sim.send(Command("LibPst__", "SCENE___", {a, 0, b}));
    link->pump();
    ASSERT_TRUE(scenes->IsEntryValid(uint32_t(b), true)) << "pasted from the console's copy";
    // The first 28 bytes are left out of the comparison; only the data after them has to agree.
    EXPECT_EQ(entryData(b).mid(28), entryData(a).mid(28));
    sim.send(Command("LibEdtUd", "SCENE___", {b, 0, 0}));
    link->pump();
    EXPECT_FALSE(scenes->IsEntryValid(uint32_t(b))) << "paste undone";
    // Pasted again because the undo emptied the entry. Both messages are handled by the one pump
    // that follows, the paste before the clear.
    sim.send(Command("LibPst__", "SCENE___", {a, 0, b}));
    sim.send(Command("LibClr__", "SCENE___", {b, b, b}));
    link->pump();
    EXPECT_FALSE(scenes->IsEntryValid(uint32_t(b))) << "cleared by the console";
    // The console copies input channel 1 onto channel 2.
    const int fader = model->MAPI_getValue(ElemIdx::kInputFader, 0, 0, 0, nullptr) == 100 ? 200 : 100;
    // The value is chosen to differ from the present one: a fader at 100 is set to 200, any other
    // to 100. The next check makes sure the target channel does not hold it already.
    ASSERT_EQ(model->MAPI_setValue(ElemIdx::kInputFader, 0, 0, fader, 2031, 0), 0);
    ASSERT_NE(model->MAPI_getValue(ElemIdx::kInputFader, 0, 1, 0, nullptr), fader);
    // Channels count from 0 in the messages, so the copy names 0 for input channel 1 and the paste
    // names 1 for channel 2.
    sim.send(Command("ChCPMvCl", "CHCOPY__", {0, 0, 0, 0}));
    sim.send(Command("ChCPMvCl", "CHPASTE_", {0, 1, 1, 0}));
    link->pump();
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 1, 0, nullptr), fader);
}

TEST_F(LinkLibraries, WindowControlKeysOpenTheirEditor)
{
    connect();
    QMdiArea workspace;
    model->MAPI_setWorkspace(&workspace);
    model->MAPI_associate(&link->port(), &prefs, 0, &cs);
    const QUuid editor(0x11112222, 0x3333, 0x4444, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC);
    ASSERT_EQ(model->MAPI_registerWindowControl(QStringLiteral("SCENE___"), editor, 2, 7), 0);
    // Preference 10 switches the window controls. The same message is sent with it off and then
    // on, so only the preference can explain the different outcome.
    prefs.SetPref(10, 0);
    sim.send(Command("WindCtrl", "SCENE___", {7}));
    link->pump();
    // The event loop gets time to run, so a window opened late would still be noticed.
    Wait(20);
    EXPECT_TRUE(cs.opened.isEmpty()) << "window controls are off";
    prefs.SetPref(10, 1);
    sim.send(Command("WindCtrl", "SCENE___", {7}));
    link->pump();
    Wait(20);
    ASSERT_EQ(cs.opened.size(), 1);
    EXPECT_EQ(cs.opened[0].first, editor);
    EXPECT_EQ(cs.opened[0].second, 3);
    model->MAPI_associate(&link->port(), &prefs, 0, nullptr);
    // The workspace is local to this test, so the model must let go of it before it is destroyed.
    model->MAPI_setWorkspace(nullptr);
}

TEST_F(LinkLibraries, UndoneStoresAndRecallsAreRepeatedAtTheConsole)
{
    connect();
    CLibraryBase* scenes = Lib(0);
    const uint32_t e = scenes->LastEntry();
    // Two stores from the console: the second saves the store undo. Neither is sent back.
    ASSERT_EQ(locked([&] { return scenes->StoreEntry(0, 0, e, 2031, 0); }), 0);
    ASSERT_EQ(locked([&] { return scenes->StoreEntry(0, 0, e, 2031, 0); }), 0);
    ASSERT_EQ(scenes->RecallEntry(0, 0, e, 2031, 0, 0), 0);
    // Cleared after the setup, so that only messages caused by the undos are counted.
    link->port().clearWritten();
    ASSERT_EQ(scenes->ExecStoreUndo(2047, 0), 0);
    ASSERT_EQ(scenes->ExecRecallUndo(2047, 0, 0), 0);
    // From the console's own undo nothing is echoed.
    ASSERT_EQ(scenes->ExecStoreUndo(2031, 0), 0);
    QElapsedTimer t;
    t.start();
    // The loop ends as soon as each undo has been seen once. The drain and the short wait after it
    // give a wrongly echoed second command the chance to show up in the exact counts.
    while ((SentCommands("LibStrUd") < 1 || SentCommands("LibRclUd") < 1) && t.elapsed() < 2000)
        Wait(10);
    model->linkState()->commands.Drain();
    Wait(20);
    EXPECT_EQ(SentCommands("LibStrUd"), 1);
    EXPECT_EQ(SentCommands("LibRclUd"), 1);
}

TEST_F(LinkLibraries, InfoObjectsOutliveTheLibraryEvents)
{
    TLinkSimBulk bulk(sim);
    connect();
    CLibraryBase* eq = Lib(5);
    const uint32_t e = eq->LastEntry();
    CPellorLibInfoBase* info = nullptr;
    ASSERT_EQ(model->MAPI_getLibInfo(5, short(e), &info, nullptr, false), 0);
    // A QPointer turns null when its object is deleted, so it reveals whether the store event
    // destroyed the info object.
    QPointer<CPellorLibInfoBase> kept(info);
    // A store in the editor goes to the console, and the window keeps its object.
    ASSERT_EQ(locked([&] { return eq->StoreEntry(0, 0, e, 2047, 0); }), 0);
    EXPECT_TRUE(link->pumpUntil([&] { return bulk.storesReceived() == 1; }, 5000));
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->libBuffer().isEmpty());
    CPellorLibInfoBase* again = nullptr;
    ASSERT_EQ(model->MAPI_getLibInfo(5, short(e), &again, nullptr, false), 0);
    // Asking twice for the same entry yields the same object, so windows showing one entry share
    // it.
    EXPECT_EQ(again, info);
    // An entry number beyond 14 bits has no object (its key would name another library).
    CPellorLibInfoBase* beyond = info;
    EXPECT_EQ(model->MAPI_getLibInfo(3, 16384, &beyond, nullptr, false), 0);
    EXPECT_EQ(beyond, nullptr);
}

TEST_F(LinkLibraries, EntryParameterWritesSendTheStoredValue)
{
    connect();
    CLibraryBase* eq = Lib(5);
    const uint32_t e = eq->LastEntry();
    ASSERT_EQ(locked([&] { return eq->StoreEntry(0, 0, e, 2031, 0); }), 0);
    int32_t stored = 0;
    ASSERT_EQ(eq->EntryParamValue(e, 60, 0, 9, &stored), 0);
    link->port().clearWritten();
    // Event 54: (value, element, parameter, channel) after the entry.
    MemAPINotifyRec r {kEventLibEntryParam, model->model(), 5, e, uint32_t(stored), 60, 9, 0, 2047};
    // The event is handed straight to the link, without changing the entry, so the message tested
    // comes from this step alone.
    model->linkLibraryEvent(&r);
    model->linkState()->commands.Drain();
    QByteArray sent;
    // The whole message is needed here, not a count, so the written ones are searched by length
    // and name.
    for (const QByteArray& m : link->port().written())
        if (m.size() == 36 && m.mid(6, 8) == "LibAtrbt")
            sent = m;
    ASSERT_EQ(sent.size(), 36);
    TSysExBytes expected;
    // The expected bytes come from the same builder with the value read from the entry. The
    // comparison thus checks which numbers the event passes on, not the layout of the message.
    ASSERT_EQ(BuildLibAttribute(expected, 0, "INEQ____", int(e), 60, 9, 0, uint32_t(stored)), 0);
    EXPECT_EQ(sent, QByteArray(reinterpret_cast<const char*>(expected.data()), int(expected.size())));
}

// A meter widget: a QObject with the process slot the meter observer drives.
class MeterWidget : public QObject, public TMemProxyBasic_qarn3 {
    Q_OBJECT
public slots:
    void process(const quint8* data, int type, quint32) override
    {
        // Only a block of type 4 with data updates the level, taken from its second byte. Calls
        // without data still count.
        if (data && type == 4)
            last = data[1];
        ++calls;
    }

public:
    // A level is an unsigned byte, so -1 can only mean that none has arrived.
    int last = -1;
    int calls = 0;
};

TEST_F(LinkLibraries, MeterLevelsReachTheWidget)
{
    connect();
    MeterWidget w;
    link->port().clearWritten();
    ASSERT_EQ(model->MAPI_reqMeterData(true, &w, 483, 2, 4), 0);
    link->pump();
    int requests = 0;
    // A request is 12 bytes long with 0x21 at byte 5, then the meter type, 1 for the mix meters,
    // and the point, 2 as asked for above.
    for (const QByteArray& m : link->port().written())
        requests += m.size() == 12 && quint8(m[5]) == 0x21 && m[6] == 1 && m[7] == 2;
    EXPECT_EQ(requests, 1);
    // Mix meters at point 2 from channel 0: level 88 for channel 4.
    QByteArray msg = QByteArray::fromHex("F043103E1121010200");
    // Sixteen levels follow the nine header bytes, so channel 4 is byte 13. The others carry 1,
    // which would show up in the widget if the wrong channel were picked.
    for (int c = 0; c < 16; ++c)
        msg.append(char(c == 4 ? 88 : 1));
    msg.append(char(0xF7));
    sim.send(msg);
    link->pump();
    QElapsedTimer t;
    t.start();
    // The level reaches the widget some time after the message, so it is polled for up to 2
    // seconds.
    while (w.last != 88 && t.elapsed() < 2000)
        Wait(20);
    EXPECT_EQ(w.last, 88);
    // The widget is local, so its meter is withdrawn before it goes out of scope.
    ASSERT_EQ(model->MAPI_reqMeterData(false, &w, 483, 2, 4), 0);
    EXPECT_EQ(model->MAPI_enableMeters(false), 0);
}

// The meter requests sent since the port was last cleared, by range (type, point).
QMap<QPair<int, int>, int> MeterRequests(const QList<QByteArray>& written)
{
    // A range that was not requested has no key, so an empty map means no request at all, and
    // comparing whole maps also catches a request for an unexpected range.
    QMap<QPair<int, int>, int> requests;
    for (const QByteArray& m : written)
        if (m.size() == 12 && quint8(m[5]) == 0x21)
            ++requests[{int(m[6]), int(m[7])}];
    return requests;
}

// A new meter asks for its own range only when no meter used it yet; the
// ranges already running are not asked again (a window of many meters
// would otherwise send the whole list once per meter).
TEST_F(LinkLibraries, ANewMeterRequestsOnlyARangeNotYetRunning)
{
    connect();
    MeterWidget a, b, c;
    link->port().clearWritten();
    ASSERT_EQ(model->MAPI_reqMeterData(true, &a, 483, 2, 4), 0);
    link->pump();
    using Range = QPair<int, int>;
    EXPECT_EQ(MeterRequests(link->port().written()), (QMap<Range, int> {{{1, 2}, 1}}));
    link->port().clearWritten();
    ASSERT_EQ(model->MAPI_reqMeterData(true, &b, 483, 2, 5), 0); // same range
    link->pump();
    EXPECT_TRUE(MeterRequests(link->port().written()).isEmpty());
    ASSERT_EQ(model->MAPI_reqMeterData(true, &c, 483, 3, 0), 0); // a new range
    link->pump();
    EXPECT_EQ(MeterRequests(link->port().written()), (QMap<Range, int> {{{1, 3}, 1}}));
    // Once a range has no meter, a new one on it asks for it again.
    ASSERT_EQ(model->MAPI_reqMeterData(false, &c, 483, 3, 0), 0);
    // Cleared after the withdrawal, so that anything the withdrawal sends is not taken for the new
    // request.
    link->port().clearWritten();
    ASSERT_EQ(model->MAPI_reqMeterData(true, &c, 483, 3, 0), 0);
    link->pump();
    EXPECT_EQ(MeterRequests(link->port().written()), (QMap<Range, int> {{{1, 3}, 1}}));
    for (MeterWidget* w : {&a, &b, &c})
        model->MAPI_reqMeterData(false, w, 483, w == &c ? 3 : 2, 0);
}

TEST_F(LinkLibraries, StageBoxConversionIsRefusedWhileConnected)
{
    connect();
    EXPECT_EQ(model->MAPI_convertStageBoxData(true), long(E_FAIL));
}

} // namespace

#include "lib_access_test.moc"
