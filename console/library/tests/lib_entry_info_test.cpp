// Entry property objects over the real memory interface: their properties on
// the console side and the file side, their undo list, and what the console
// simulator hears of an edited or stored scene.
#include <QElapsedTimer>
#include <QPointer>

#include "console/library/mem_lib_base.h"
#include "console/library/mem_lib_entry_info.h"
#include "console/memapi/mem_link_memapi.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/memapi/mem_sysex_cmd.h"
#include "console/memapi/tests/interface/memapi_fixture.h"
#include "console/model/mem_element_index.h"
#include "tests/support/link_client_services.h"
#include "tests/support/link_sim_bulk.h"

namespace {

// Converts to true for the file argument of Object(), which then fetches the file side's object
// for the entry.
constexpr int kFileSide = 1;

// Objects are fetched through model and edited by property name, while what the console hears is
// read from the raw bytes written to link's port. A test can so compare the object, the library
// behind it and the messages for one entry.
class EntryObjects : public MemFixture {
protected:
    CLibraryBase* Lib(int n) { return model->model()->Library(uint32_t(n)); }
    // The EXPECT lets the test go on after a failed fetch and the pointer may then still be null,
    // so a test that wants to stop there has to assert on the result itself.
    CPellorLibInfoBase* Object(int library, int entry, bool file = false)
    {
        CPellorLibInfoBase* info = nullptr;
        EXPECT_EQ(model->MAPI_getLibInfo(library, short(entry), &info, nullptr, file), 0);
        return info;
    }
    // Changes the selected channel in the model. A store into library 5 picks its source from this
    // selection, so the call has to come before lib_store is written.
    void SelectChannel(int selected) { model->MAPI_setValue(305, 18, 0, selected, 2047, 0); }
    // LibAtrbt messages written to the console, as (element, parameter, value).
    std::vector<std::array<int, 3>> Attributes(int entry)
    {
        std::vector<std::array<int, 3>> out;
        // Looks through everything the port has recorded, so a test that cares about one edit
        // calls clearWritten() just before it.
        for (const QByteArray& m : link->port().written()) {
            // The size is tested first because the fixed offsets below read up to byte 34 and
            // would run past a shorter message.
            if (m.size() != 36 || m.mid(6, 8) != "LibAtrbt")
                continue;
            const auto* u = reinterpret_cast<const uint8_t*>(m.constData());
            if (Get14(u + 22) != entry)
                continue;
            uint32_t value = 0;
            // The value arrives as five 7-bit groups, most significant first: groups 0, 0, 0, 2, 5
            // give 2 * 128 + 5 = 261. Five groups carry 35 bits, so the top three bits of the
            // first group drop out of the 32-bit value.
            for (int i = 0; i < 5; ++i)
                value = (value << 7) | u[30 + i];
            out.push_back({Get14(u + 24), Get14(u + 26), int(value)});
        }
        return out;
    }
};

} // namespace

TEST_F(EntryObjects, BufferWritesUndoAndRedoInTurn)
{
    CLibraryBase* in = Lib(3);
    ASSERT_EQ(in->StoreEntry(0, 0, 10, 2047, 0), 0);
    CPellorLibInfoBase* info = Object(3, 10);
    ASSERT_NE(info, nullptr);
    const QByteArray before = info->property("lib_buffer").toByteArray();
    ASSERT_FALSE(before.isEmpty());
    // The copy shares its bytes with before until the next line writes to it; QByteArray then
    // detaches, so before keeps the first state for the comparisons.
    QByteArray after = before;
    after[100] = char(after[100] ^ 1);
    // Flipping a bit makes the block's checksum stale, so the copy is sealed again before it is
    // handed over as an entry.
    in->SealBlock(reinterpret_cast<uint8_t*>(after.data()));
    info->setProperty("lib_buffer", after);
    ASSERT_EQ(info->property("lib_buffer").toByteArray(), after);
    EXPECT_TRUE(info->property("lib_has_undo").toBool());
    // Each replay puts back the recorded block and records the one it replaces, so the direction
    // turns round every time: the first undoes the write, the second redoes it, the third undoes
    // it again.
    for (const QByteArray& expected : {before, after, before}) {
        info->setProperty("lib_undo", false); // any value replays
        EXPECT_EQ(info->property("lib_buffer").toByteArray(), expected);
    }
    // The double negative asks that lib_undo reads true. Three replays have used nothing up, since
    // each one leaves a record for the way back.
    EXPECT_FALSE(info->property("lib_undo").toBool() == false) << "records remain";
    // As with lib_undo, the write itself is the trigger: the value false still clears the list.
    info->setProperty("lib_clear_undo", false);
    EXPECT_FALSE(info->property("lib_has_undo").toBool());
}

TEST_F(EntryObjects, UndoListsStayBoundedAndStillRestoreTheFirstState)
{
    CLibraryBase* in = Lib(3);
    ASSERT_EQ(in->StoreEntry(0, 0, 11, 2047, 0), 0);
    ASSERT_EQ(in->SetEntryTitle(11, "First           ", 2047, 0), 0);
    CPellorLibInfoBase* info = Object(3, 11);
    // Taken after the title was set through the library. That write did not go through the object,
    // so it belongs to the state the undo has to return to.
    const QByteArray first = info->property("lib_buffer").toByteArray();
    // Makes 600 writes to one entry. Keeping the list short by simply dropping its oldest record
    // would lose the first state, which the single undo below must still reach.
    for (int i = 0; i < 300; ++i) {
        info->setProperty("lib_title", QStringLiteral("Edit %1").arg(i));
        info->setProperty("lib_protect", i % 2 == 0);
    }
    EXPECT_LE(info->UndoCount(), CPellorLibInfoBase::kMaxUndoRecords);
    info->setProperty("lib_undo", true);
    EXPECT_EQ(info->property("lib_buffer").toByteArray(), first) << "one undo goes back before the first change";
    // Other entries through the same object: the oldest records go first.
    for (int e = 20; e < 20 + 2 * CPellorLibInfoBase::kMaxUndoRecords; ++e) {
        info->setProperty("lib_index_buffer", e);
        info->setProperty("lib_clear", true);
    }
    EXPECT_EQ(info->UndoCount(), CPellorLibInfoBase::kMaxUndoRecords);
}

TEST_F(EntryObjects, TitlesAndTheirUndo)
{
    CLibraryBase* in = Lib(3);
    ASSERT_EQ(in->StoreEntry(0, 0, 12, 2047, 0), 0);
    CPellorLibInfoBase* info = Object(3, 12);
    in->SetEntryTitle(12, "Old title       ", 2047, 0);
    info->setProperty("lib_title", QStringLiteral("New title"));
    EXPECT_EQ(info->property("lib_title").toString(), QStringLiteral("New title"));
    info->setProperty("lib_undo", true);
    // The padding shows which write is in force: the library stored 16 characters with trailing
    // spaces, while a title set through the object reads back at its own length.
    EXPECT_EQ(info->property("lib_title").toString(), QStringLiteral("Old title       "));
    info->setProperty("lib_undo", true);
    EXPECT_EQ(info->property("lib_title").toString(), QStringLiteral("New title"));
    EXPECT_FALSE(info->setProperty("lib_valid", false)) << "read-only properties refuse writes";
}

TEST_F(EntryObjects, FileEntriesHoldABlockOnlyOnceWritten)
{
    CPellorLibInfoBase* file = Object(0, 7, kFileSide);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->property("lib_valid").toBool());
    // With no block behind it the entry answers with a blank title at the full width of 16, not
    // with an empty string.
    EXPECT_EQ(file->property("lib_title").toString(), QString(16, QLatin1Char(' ')));
    EXPECT_EQ(file->property("lib_in_patch_num").toInt(), -2) << "reads create no block";
    EXPECT_FALSE(file->property("lib_valid").toBool());
    // This first write brings the block into being. The property cuts a long text to 32
    // characters, whereas the library's SetSceneComment refuses one that is too long.
    file->setProperty("lib_comment", QStringLiteral("A comment that is longer than thirty-two characters"));
    EXPECT_TRUE(file->property("lib_valid").toBool());
    EXPECT_EQ(file->property("lib_comment").toString(), QStringLiteral("A comment that is longer than th"));
    // -1 has to stay distinct from the -2 read above, which is what an entry without a block
    // gives.
    file->setProperty("lib_in_patch_num", -1);
    EXPECT_EQ(file->property("lib_in_patch_num").toInt(), -1) << "link number 0 with the link on";
    EXPECT_FALSE(file->property("lib_recallsafeonoff").toBool());
    file->setProperty("lib_recallsafeonoff", true);
    // Setting the property reports nothing by itself; the reason for a refusal is read from
    // lib_recallstoreerr afterwards.
    EXPECT_EQ(file->property("lib_recallstoreerr").toString(), QStringLiteral("Not available."));
    // A store from the console: capture into the block, then recall it back.
    file->setProperty("lib_store", 0);
    // Success is a null string, not merely an empty one, and the store has replaced the text left
    // by the refused write above.
    EXPECT_TRUE(file->property("lib_recallstoreerr").toString().isNull());
    file->setProperty("lib_recall_lib", 0);
    EXPECT_TRUE(file->property("lib_recallstoreerr").toString().isNull());
    EXPECT_EQ(file->property("lib_has_undo").toBool(), true) << "the writes recorded data";
}

TEST_F(EntryObjects, StoresResolveTheirTargetFromTheSelectedChannel)
{
    CPellorLibInfoBase* eq = Object(5, 60);
    SelectChannel(60); // a mix
    eq->setProperty("lib_store", 0);
    // The refusal happens before anything is stored, so the entry must still be empty afterwards.
    EXPECT_EQ(eq->property("lib_recallstoreerr").toString(), QStringLiteral("Different Kinds of Data"));
    EXPECT_FALSE(Lib(5)->IsEntryValid(60));
    SelectChannel(3);
    eq->setProperty("lib_store", 0);
    EXPECT_TRUE(eq->property("lib_recallstoreerr").toString().isNull());
    EXPECT_TRUE(Lib(5)->IsEntryValid(60));
    // Channel 3 is still selected and was accepted a moment ago, so the refusal here comes from
    // the entry being a preset and not from the kind of data.
    CPellorLibInfoBase* preset = Object(5, 3);
    preset->setProperty("lib_store", 0);
    EXPECT_EQ(preset->property("lib_recallstoreerr").toString(), QStringLiteral("Read only."));
    EXPECT_TRUE(preset->property("lib_read_only").toBool());
    EXPECT_FALSE(preset->property("lib_has_undo").toBool()) << "a failed store empties the list";
}

TEST_F(EntryObjects, SceneFieldsOfTheConsoleSide)
{
    CPellorLibInfoBase* scene = Object(0, 9);
    // Library 0 hands out the derived class, which has the scene's own properties; the cast checks
    // this before they are used.
    ASSERT_TRUE(qobject_cast<CPellorLibInfo*>(scene));
    scene->setProperty("lib_store", 0);
    ASSERT_TRUE(scene->property("lib_valid").toBool());
    // The expected value depends on library 1: with a last entry above zero the link reads 0,
    // otherwise -1, the reading for link number 0.
    EXPECT_EQ(scene->property("lib_in_patch_num").toInt(), Lib(1)->LastEntry() > 0 ? 0 : -1)
        << "a scene links to the input patch it was stored with";
    EXPECT_TRUE(scene->property("lib_transport_string").toString().isEmpty()) << "no remote";
    // Two bytes go in, yet the property reads back at the fixed length kMidiMessageBytes, so a
    // reader cannot take the message length from the array size.
    scene->setProperty("lib_midi_msg", QByteArray("\xF0\x43", 2));
    const QByteArray midi = scene->property("lib_midi_msg").toByteArray();
    ASSERT_EQ(midi.size(), CPellorLibInfo::kMidiMessageBytes);
    EXPECT_EQ(midi.mid(2), QByteArray(CPellorLibInfo::kMidiMessageBytes - 2, 0)) << "padded with zero bytes";
    const QDateTime stamped = scene->property("lib_data_time").toDateTime();
    EXPECT_TRUE(stamped.isValid());
    scene->setProperty("lib_gpi_3", 1);
    EXPECT_EQ(scene->property("lib_gpi_3").toInt(), 1);
    scene->setProperty("lib_recall_lib", 0);
    EXPECT_TRUE(scene->property("lib_recallstoreerr").toString().isNull());
    EXPECT_TRUE(scene->property("lib_has_undo").toBool());
    CPellorLibInfoBase* initial = Object(0, 0);
    EXPECT_FALSE(initial->property("lib_data_time").toDateTime().isValid()) << "entry 0 has no time stamp";
}

TEST_F(EntryObjects, AStoredSceneReachesTheConsoleWithItsTitleAndProtection)
{
    // Created before connect() so that it is in place for every block the simulator receives, and
    // the count of stores below starts from zero.
    TLinkSimBulk bulk(sim);
    connect();
    CPellorLibInfoBase* scene = Object(0, 14);
    // Drops the traffic of the connection, so that Attributes() sees just what the three edits
    // send.
    link->port().clearWritten();
    scene->setProperty("lib_store", 0);
    scene->setProperty("lib_title", QStringLiteral("Opening"));
    scene->setProperty("lib_protect", true);
    // The block of the store and the attribute messages are sent while the link is pumped, not
    // inside setProperty, so both have to be waited for.
    EXPECT_TRUE(link->pumpUntil([&] { return bulk.storesReceived() == 1; }, 5000));
    // Five messages are expected, four title words and the protection. The result is left
    // unchecked because, after a time-out, the searches below name the attribute that is absent.
    link->pumpUntil([&] { return Attributes(14).size() >= 5; }, 3000);
    const auto sent = Attributes(14);
    // Gives the words 0x4F70656E ("Open"), 0x696E6700 ("ing" and a zero byte), 0 and 0. Padding
    // with spaces would give other values for the last three.
    const char title[17] = "Opening"; // the object fills the title with zero bytes
    for (int p = 0; p < 4; ++p) {
        const int word = int(ReadBE32(title + 4 * p));
        // Searches instead of comparing positions, so neither the order of the messages nor a
        // repeated one matters.
        EXPECT_NE(std::find(sent.begin(), sent.end(), std::array<int, 3> {323, p, word}), sent.end())
            << "title word " << p;
    }
    EXPECT_NE(std::find(sent.begin(), sent.end(), std::array<int, 3> {325, 0, 1}), sent.end()) << "protection";
}

TEST_F(EntryObjects, AnEditedEntryParameterIsSentToTheConsole)
{
    connect();
    CLibraryBase* in = Lib(3);
    ASSERT_EQ(in->StoreEntry(0, 0, 15, 2031, 0), 0);
    // The store above is not what is being tested, so its messages are removed and the first
    // attribute seen belongs to the edit.
    link->port().clearWritten();
    // The editor changes one stored parameter: event 54 reaches the console.
    ASSERT_EQ(in->SetEntryAttributes(15, ElemIdx::kInputHA, 0, 1, 33, 2047, 0, 0), 0);
    EXPECT_TRUE(link->pumpUntil([&] { return !Attributes(15).empty(); }, 3000));
    const auto sent = Attributes(15);
    // Has to stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (std::array<int, 3> {int(ElemIdx::kInputHA), 1, 33}));
}

TEST_F(EntryObjects, ScenesStoredAtTheConsoleAreRepeatedOrFetchedOnce)
{
    TLinkClientServices cs;
    connect();
    model->MAPI_associate(&link->port(), &prefs, 0, &cs);
    // Builds a library command as the console would send it: a header naming the command and the
    // scene library, each number as a 14-bit value, and 0xF7, which ends a MIDI system exclusive
    // message.
    auto command = [](const char* cmd, std::initializer_list<int> numbers) {
        TSysExBytes m;
        BuildLibCommandHeader(m, 0, cmd, "SCENE___", false);
        for (int n : numbers)
            Put14(m, n);
        m.push_back(0xF7);
        return QByteArray(reinterpret_cast<const char*>(m.data()), int(m.size()));
    };
    sim.send(command("LibStr__", {40, 0}));
    link->pump();
    EXPECT_TRUE(Lib(0)->IsEntryValid(40, true)) << "the console's store is repeated";
    // Unlike the store above, these two cannot be repeated from the command, so the scenes have to
    // be fetched. Both are sent before the link is pumped, so that one request can cover them.
    sim.send(command("LibUnStr", {41}));
    sim.send(command("LibUnStr", {42}));
    link->pump();
    QElapsedTimer t;
    t.start();
    // Runs for the full 1800 ms instead of stopping at the first window, so that a second
    // synchronisation would show up in the count. processEvents lets Qt's own timers and queued
    // calls run between the pumps.
    while (t.elapsed() < 1800) {
        link->pump();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_EQ(cs.opened.size(), 1) << "one synchronisation for both scenes";
    ASSERT_TRUE(cs.window);
    ASSERT_EQ(cs.window->executed.size(), 1);
    const TSyncSelection& sel = model->linkState()->selections.value(cs.window->executed[0].selection);
    // The selection is keyed by library, 0 being the scenes, and holds one bit for each entry
    // number.
    ASSERT_TRUE(sel.contains(0));
    EXPECT_TRUE(sel[0].testBit(41));
    EXPECT_TRUE(sel[0].testBit(42));
    // cs is a local object, so the model has to be told to let go of it before the test returns.
    model->MAPI_associate(&link->port(), &prefs, 0, nullptr);
}

TEST_F(EntryObjects, StageBoxConversionOfferedOfflineIsItsOwnInverse)
{
    CLibraryBase* scenes = Lib(0);
    // Input 1 patched from port 5 of the first external unit.
    model->MAPI_setValue(short(ElemIdx::kPatchInInput), 0, 0, 61, 2047, 0);
    ASSERT_EQ(scenes->StoreEntry(0, 0, 30, 2047, 0), 0);
    // Taken before the first conversion, as the reference for the whole block after the second.
    const QByteArray stored = Object(0, 30)->property("lib_buffer").toByteArray();
    // One call converts the current state and the stored scenes together. Sources 57 to 104 change
    // places with 1 to 48, so 61 becomes 61 - 56 = 5, and the second call takes 5 back to 61.
    ASSERT_EQ(model->MAPI_convertStageBoxData(false), 0);
    EXPECT_EQ(model->MAPI_getValue(short(ElemIdx::kPatchInInput), 0, 0, 0, nullptr), 5) << "the current state";
    int32_t patched = 0;
    ASSERT_EQ(scenes->EntryParamValue(30, ElemIdx::kPatchInInput, 0, 0, &patched), 0);
    EXPECT_EQ(patched, 5) << "a stored scene";
    EXPECT_TRUE(scenes->IsEntryValid(30, true));
    ASSERT_EQ(model->MAPI_convertStageBoxData(false), 0);
    EXPECT_EQ(Object(0, 30)->property("lib_buffer").toByteArray(), stored) << "the stored scene comes back whole";
}
