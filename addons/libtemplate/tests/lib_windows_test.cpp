// The library-template add-on over the real memory interface: its records
// and windows, the library list window and the scene memory window.

#include "addons/libtemplate/tests/lib_windows_fixture.h"

#include "addons/common/ac_editor_guids.h"

#include <QtTest/QTest>

namespace {

TEST_F(LibTemplateAddOnTest, RecordsAndWindows)
{
    int hr = 1;
    EXPECT_EQ(addOn->GetEditorCount(&hr), 1u);
    // 0 and 13 lie just outside the records, 1 to 12, so both ends of the range are checked.
    for (unsigned n = 0; n <= 13; ++n) {
        // 1 is neither S_OK nor E_FAIL, so a call that left hr unwritten would fail the check
        // below.
        hr = 1;
        EditorInfo* info = addOn->GetEditorInfo(n, &hr);
        const bool record = n >= 1 && n <= 12;
        EXPECT_EQ(info != nullptr, record) << n;
        EXPECT_EQ(hr, record ? S_OK : E_FAIL) << n;
        if (info) {
            EXPECT_EQ(info->classId.toQUuid(), LibraryTemplateEditorGuid.toQUuid());
            EXPECT_EQ(info->flags & kEditorSingleInstance, 0);
            EXPECT_EQ(info->title, nullptr);
            EXPECT_EQ(info->menuPath, nullptr);
            addOn->FreeEditorInfo(info);
        }
    }
    EXPECT_EQ(create(2, &hr), nullptr) << "no window before Initialise";
    EXPECT_EQ(hr, E_FAIL);
    addOn->Initialise(model.get(), nullptr);
    // Kind 12 has a record but opens no window here; 0 and 13 have neither.
    for (unsigned kind : {0u, 12u, 13u}) {
        EXPECT_EQ(create(kind, &hr), nullptr) << kind;
        EXPECT_EQ(hr, E_FAIL);
    }
    QWidget* scene = create(1, &hr);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->objectName(), QStringLiteral("PatchEditorWindow"));
    EXPECT_NE(dynamic_cast<LibTemplateExtensions2*>(scene), nullptr);
    for (unsigned kind = 2; kind <= 11; ++kind) {
        auto* w = dynamic_cast<LibTemplateExtensions*>(create(kind, &hr));
        ASSERT_NE(w, nullptr) << kind;
        EXPECT_EQ(w->objectName(), QStringLiteral("Library list window"));
        // The library is the kind less one: kinds 2 to 11 open libraries 1 to 10.
        EXPECT_EQ(w->library(), int(kind) - 1);
        EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    }
    // Both windows stay alive in the fixture's list until TearDown, so equal addresses could only
    // mean a shared window.
    EXPECT_NE(create(8), create(8)) << "every request makes a new window";
    EXPECT_EQ(addOn->GetEditorExtensions(nullptr, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
}

} // namespace

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QDir>
#include <QProgressDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include "addons/libtemplate/lt_entry_lookup.h"
#include "addons/shared/library/sh_lib_entry.h"
#include "console/library/mem_lib_base.h"
#include "console/memapi/mem_pellor_model.h"
#include "tests/support/link_sim_bulk.h"
#include "widgets/controls/librarylist/wdg_paired_list.h"
#include "widgets/controls/wdg_onoff_button.h"

namespace {

using namespace NSLibraryList;

// Changes are counted as pending and answered by one delayed refresh, which sets the count back to
// 0. The ten calls come without the event loop running, so no delayed refresh can slip in between
// them.
TEST_F(LibWindows, TenChangesWithinTheDelayRepaintOnceAndAttachingAgainChangesNothing)
{
    LibTemplateExtensions* w = library(kInputEQLibrary);
    w->Attach(model.get());
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 10; ++i)
        libraryChanged();
    // A second connection from the second Attach would count each change twice and give 20.
    EXPECT_EQ(w->link().pending, 10) << "one connection although attached twice";
    EXPECT_EQ(w->link().refreshes, 0);
    // Ends at the first refresh, or after three seconds, so that a missing one fails the test
    // instead of hanging it.
    while (w->link().refreshes == 0 && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(w->link().refreshes, 1);
    EXPECT_GE(t.elapsed(), NSLibTemplate::kRefreshDelayMs - 10);
    EXPECT_EQ(w->link().pending, 0);
    // Leaves time for a surplus second refresh to show itself.
    QTest::qWait(100);
    EXPECT_EQ(w->link().refreshes, 1);
}

TEST_F(LibWindows, WithNoListFocusedOnlyUndoActsOnTheConsoleList)
{
    LibTemplateExtensions* w = library(kInputEQLibrary);
    CBaseListItem* row = select(w->consoleList(), 150);
    storeInto(row);
    ASSERT_TRUE(row->isEntryValid());
    w->show();
    w->consoleList()->clearFocus();
    w->fileList()->clearFocus();
    // Answer 0 is Yes, so if Clear or Protect did put a question, the answer would not be what
    // stops them.
    dialogs.buttonAnswer = 0;
    w->MainClearEvent();
    w->MainProtectEvent();
    EXPECT_TRUE(row->isEntryValid()) << "Clear needs a focused list";
    EXPECT_FALSE(row->isProtected());
    // The store made the empty entry valid and undoing it makes it invalid again, which is how the
    // test sees the list that Undo chose.
    w->MainUndoEvent();
    EXPECT_FALSE(row->isEntryValid()) << "Undo acts on the console list";
}

TEST_F(LibWindows, GEQAndEffectSelectorsFollowAndSetTheKeySelect)
{
    LibTemplateExtensions* geq = library(kGEQLibrary);
    set(kElemRackMount, kParamRackMountType, 2, kRackStrataGEQ);
    set(kElemRackMount, kParamRackMountType, 3, kRack31BandGEQ);
    set(kElemBackupKeySelect, kParamKeySelectGEQ, 0, 6); // the second GEQ of rack 3
    deliver();
    // Racks count from 0 here and take two key-select places each: 5 and 6 belong to rack 2, and 7
    // is the first of rack 3. So key-select 6 gives target 2.
    EXPECT_EQ(geq->targetValue(), 2) << "the console's GEQ key-select shows its rack";
    EXPECT_TRUE(geq->rackButton(2)->isEnabled());
    EXPECT_FALSE(geq->rackButton(0)->isEnabled()) << "a blank rack";
    // A rack that already holds the selected GEQ keeps the selection; going to its first GEQ would
    // have given 5.
    geq->rackNoChanged(2);
    EXPECT_EQ(get(kElemBackupKeySelect, kParamKeySelectGEQ, 0), 6) << "already in this Strata rack";
    geq->rackNoChanged(3);
    EXPECT_EQ(get(kElemBackupKeySelect, kParamKeySelectGEQ, 0), 7) << "a 31-band rack selects its first GEQ";

    LibTemplateExtensions* fx = library(kEffectLibrary);
    set(kElemRackMount, kParamRackMountType, 1, kRackEffect);
    set(kElemRackMount, kParamRackMountType, 6, kRackEffect);
    set(kElemBackupKeySelect, kParamKeySelectEff, 0, 0);
    deliver();
    // Rack 1 was mounted as an effect rack above, so its position rules it out, not its mount
    // type.
    fx->rackNoChanged(1);
    EXPECT_EQ(get(kElemBackupKeySelect, kParamKeySelectEff, 0), 0) << "racks 1-4 are not effect racks";
    // Effect key-selects count the racks from 4 on: rack 6 gives 6 - 4 = 2, and effectChanged(2)
    // below leads back to 6.
    fx->rackNoChanged(6);
    EXPECT_EQ(get(kElemBackupKeySelect, kParamKeySelectEff, 0), 2);
    fx->effectChanged(2);
    EXPECT_EQ(fx->targetValue(), 6);
    EXPECT_TRUE(fx->rackButton(6)->isChecked()) << "effect key-select 2 shows rack 7";
    // An effect number without a rack is ignored, not clamped: the target stays at the 6 set by
    // the call above.
    for (int no : {4, 5, 7, -1}) {
        fx->effectChanged(no);
        EXPECT_EQ(fx->targetValue(), 6) << no << " names no rack";
    }
}

TEST_F(LibWindows, DynamicsSelectorTakesOnlyTheTwoProcessors)
{
    LibTemplateExtensions* w = library(kDynamicsLibrary);
    EXPECT_TRUE(w->targetStack()->isVisible() || !w->isVisible());
    set(kElemBackupKeySelect, kParamKeySelectSelCh, 0, 10);
    deliver();
    w->setProperty("dynamicsId", 1);
    EXPECT_EQ(w->dynamicsId(), 1);
    EXPECT_EQ(w->targetValue(), 1);
    set(kElemBackupKeySelect, kParamKeySelectSelCh, 0, 60); // a mix: one processor
    deliver();
    // Processor 1 was selected, but a mix has only processor 0, so the selection falls back and
    // the second button is disabled.
    EXPECT_EQ(w->dynamicsId(), 0);
    EXPECT_EQ(w->targetValue(), 0);
    EXPECT_FALSE(w->findChild<COnOffButton_qarn3*>(QStringLiteral("onoffDynamics2"))->isEnabled());
    set(kElemBackupKeySelect, kParamKeySelectSelCh, 0, 10);
    // Back on a channel with two processors, so that value 1 can be stored from below.
    deliver();

    CBaseListItem* row = select(w->consoleList(), 150);
    focus(w, w->consoleList());
    // A row is selected and its list focused, so the value 3 alone stops this store; value 1 then
    // stores into the same row.
    w->targetSelector()->setValue(3);
    w->MainStoreEvent();
    EXPECT_FALSE(row->isEntryValid()) << "a selector value that names no processor stores nothing";
    w->targetSelector()->setValue(1);
    w->MainStoreEvent();
    EXPECT_TRUE(row->isEntryValid());
    EXPECT_EQ(w->consoleList()->storeSource, 1);
}

// The Store question stays up while the user thinks it over: no progress
// box comes over it, and the Yes pressed then stores.
TEST_F(LibWindows, NoProgressBoxCoversTheStoreQuestion)
{
    prefs.SetPref(CListWidge_qarn3::kPrefConfirmStore, true);
    withPreferences();
    LibTemplateExtensions* w = library(kInputEQLibrary);
    CBaseListItem* row = select(w->consoleList(), 145);
    ASSERT_FALSE(row->isEntryValid());
    focus(w, w->consoleList());
    auto* store = w->findChild<COnOffButton_qarn3*>(QStringLiteral("onoffStore"));
    ASSERT_TRUE(store && store->isVisible() && store->isEnabled());
    QStringList covering;
    // Called while the question is open. It captures locals by reference, so it is taken out again
    // after the click.
    dialogs.whileAsking = [&] {
        // The progress box's own delay elapses while the question is up.
        covering << TestDialogs::progressBoxesShownAfterTheirDelay();
    };
    dialogs.buttonAnswer = 0; // Yes
    QTest::mouseClick(store, Qt::LeftButton, {}, store->rect().center());
    dialogs.whileAsking = nullptr;
    EXPECT_EQ(dialogs.asked, QStringList {QStringLiteral("Store to Input EQ Library #145?")});
    EXPECT_TRUE(covering.isEmpty()) << "a progress box covered the question";
    EXPECT_TRUE(row->isEntryValid());
}

TEST_F(LibWindows, ChannelLinkNoteOnlyAfterARecallThatHappened)
{
    prefs.SetPref(CListWidge_qarn3::kPrefConfirmRecall, true);
    withPreferences();
    LibTemplateExtensions* w = library(kInputChannelLibrary);
    set(kElemBackupKeySelect, kParamKeySelectSelCh, 0, 3);
    set(kElemGroupIDInput, kParamGroupID, 3, 5);
    // Channel 3 is selected and belongs to group 5, so that a recall onto it has a group to leave.
    ASSERT_EQ(get(kElemGroupIDInput, kParamGroupID, 3), 5);
    ASSERT_EQ(selectedChannel(model.get()), 3);
    CBaseListItem* row = select(w->consoleList(), 100);
    storeInto(row);
    // select() ran while the entry was still empty, so the list handles the selection again now
    // that the entry holds data.
    w->consoleList()->slotSelectionChanged();
    focus(w, w->consoleList());
    // The refusal has to come first: informed collects its messages, so after a Yes the note would
    // still be in it.
    dialogs.buttonAnswer = 1; // No
    w->MainRecallEvent();
    EXPECT_FALSE(dialogs.informed.contains(QString::fromLatin1(CLibTemplate::kChannelLinkNote)))
        << "declined: nothing left the group";
    dialogs.buttonAnswer = 0; // Yes
    w->MainRecallEvent();
    EXPECT_TRUE(dialogs.informed.contains(QString::fromLatin1(CLibTemplate::kChannelLinkNote)))
        << dialogs.informed.join(QLatin1Char('|')).toStdString() << " / "
        << dialogs.asked.join(QLatin1Char('|')).toStdString();
}

TEST_F(LibWindows, SceneWindowUndoKeysAndModifiedFlags)
{
    auto* w = open<LibTemplateExtensions2>(1);
    ASSERT_NE(w, nullptr);
    CBaseListItem* row = select(w->consoleList(), 7);
    storeInto(row);
    ASSERT_TRUE(row->isEntryValid());
    w->show();
    // The two flags start out different, so finding them equal after the save attempt shows that
    // they were brought together.
    w->fileA().DSL_setDocumentDirty(false);
    w->fileB().DSL_setDocumentDirty(true);
    w->MainUndoEvent();
    EXPECT_FALSE(row->isEntryValid()) << "unfocused Undo acts on the console list";
    w->FileSaveEvent(); // nothing to save: refused, but the flags meet
    EXPECT_EQ(w->fileA().DSL_documentDirty(), w->fileB().DSL_documentDirty());

    struct KeyCounter : QObject {
        int keys = 0;
        // Returning false lets the key go on to the list: the filter counts and swallows nothing.
        bool eventFilter(QObject*, QEvent* e) override
        {
            keys += e->type() == QEvent::KeyPress;
            return false;
        }
    } counter;
    w->fileList2()->installEventFilter(&counter);
    for (int key : {Qt::Key_Left, Qt::Key_Right}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent calls the handlers directly, so the count is ready after the loop. The keys go
        // to the left list and are counted on the right one.
        QCoreApplication::sendEvent(w->fileList(), &press);
    }
    EXPECT_EQ(counter.keys, 2) << "Left and Right reach the right list";
}

// File Close empties the scene file and leaves its two lists with one row
// per scene, still paired row by row.
TEST_F(LibWindows, SceneFileCloseKeepsOnePairedRowPerScene)
{
    auto* w = open<LibTemplateExtensions2>(1);
    ASSERT_NE(w, nullptr);
    CBaseListItem* row = select(w->consoleList(), 7);
    storeInto(row);
    // Slot 7 of the file side gets the block of the stored console entry, so that Close has
    // something to empty.
    QObject* fileEntry = NSLibTemplate::lookUpEntry(model.get(), kSceneLibrary, 7, true, nullptr);
    ASSERT_NE(fileEntry, nullptr);
    fileEntry->setProperty("lib_buffer", row->element()->property("lib_buffer"));
    ASSERT_TRUE(fileEntry->property("lib_valid").toBool());
    w->fileA().DSL_setDocumentDirty(false);
    const int rows = w->fileList()->rowCount();
    ASSERT_EQ(w->fileList2()->rowCount(), rows);
    w->FileCloseEvent();
    EXPECT_FALSE(fileEntry->property("lib_valid").toBool());
    ASSERT_EQ(w->fileList()->rowCount(), rows);
    ASSERT_EQ(w->fileList2()->rowCount(), rows);
    // Pairing is asked from both sides, since each list answers for its own rows.
    for (int i = 0; i < rows; ++i) {
        EXPECT_EQ(w->fileList()->pairedRow(w->fileList()->row(i)), w->fileList2()->row(i)) << i;
        EXPECT_EQ(w->fileList2()->pairedRow(w->fileList2()->row(i)), w->fileList()->row(i)) << i;
    }
    // A selection in one list is followed by the other.
    w->fileList()->row(3)->setSelected(true);
    EXPECT_TRUE(w->fileList2()->row(3)->isSelected());
}

// A console entry stored, copied into the library file, saved, read back
// onto the console's entry and recalled, against the console simulator.
TEST_F(LibWindows, EntryGoesFromTheConsoleToAFileAndBack)
{
    TLinkSimBulk bulk(sim);
    withPreferences();
    sim.sendAlive();
    link->pump();
    deliver();
    LibTemplateExtensions* w = library(kInputEQLibrary);
    set(kElemBackupKeySelect, kParamKeySelectSelCh, 0, 0);
    const short kEQ1G = 10;
    // Sets the value on the simulator, then pumps the link and delivers, so the model holds the
    // new value when this returns.
    auto consoleSets = [&](int value) {
        sim.setValue(60, kEQ1G, 0, value, true);
        link->pump();
        deliver();
    };
    consoleSets(12);
    const int stored = get(60, kEQ1G, 0);
    ASSERT_EQ(stored, sim.value(60, kEQ1G, 0));
    CLibraryBase* consoleEq = sim.model()->Library(kInputEQLibrary);
    const int entry = 150;
    // The entry must start empty on the console, or finding it valid later would not prove that
    // the store arrived.
    ASSERT_FALSE(consoleEq->IsEntryValid(uint32_t(entry), true));

    CBaseListItem* consoleRow = select(w->consoleList(), entry);
    focus(w, w->consoleList());
    w->MainStoreEvent();
    ASSERT_TRUE(consoleRow->isEntryValid());
    // The row is valid at once, while the console hears of the store over the link, hence the
    // pumping for up to five seconds.
    EXPECT_TRUE(link->pumpUntil([&] { return consoleEq->IsEntryValid(uint32_t(entry), true); }, 5000))
        << "the console stored it too";

    // Into the file (as a drop does), saved, closed and read back.
    QByteArray data;
    ASSERT_TRUE(consoleRow->readLibBuffer(data));
    CBaseListItem* fileRow = select(w->fileList(), entry);
    fileRow->writeLibBuffer(data);
    QTemporaryDir dir;
    dialogs.saveFileName = dir.filePath(QStringLiteral("eq.QAR"));
    w->FileSaveAsEvent();
    ASSERT_TRUE(QFile::exists(dialogs.saveFileName));
    w->FileCloseEvent();
    EXPECT_FALSE(w->libraryFile().hasFileData());
    ASSERT_NE(select(w->fileList(), entry), nullptr) << "a closed file leaves empty rows to store into";
    dialogs.openFileName = dialogs.saveFileName;
    w->FileOpenEvent();
    // The row is looked up again, because the pointer from before Close may no longer belong to
    // the list.
    fileRow = select(w->fileList(), entry);
    QByteArray back;
    ASSERT_TRUE(fileRow && fileRow->readLibBuffer(back));
    EXPECT_EQ(back, data);

    // Onto the console's entry again, and recalled after the console changed.
    consoleRow->writeLibBuffer(back);
    // Moves the EQ away from the stored value, or the recall would pass without having changed
    // anything.
    consoleSets(40);
    ASSERT_NE(get(60, kEQ1G, 0), stored);
    select(w->consoleList(), entry);
    focus(w, w->consoleList());
    w->MainRecallEvent();
    // Model and console are checked separately: the model has the value back at once, and the
    // console must have received exactly one recall.
    EXPECT_EQ(get(60, kEQ1G, 0), stored) << "the stored EQ came back";
    EXPECT_TRUE(link->pumpUntil([&] { return bulk.recallsReceived() == 1; }, 5000));
    EXPECT_EQ(sim.value(60, kEQ1G, 0), stored) << "the console recalled it as well";
}

} // namespace

namespace {

// The time-code event list: a row per event, the current event selected,
// the cells of events beyond the valid count hidden, a scene's title shown.
TEST_F(LibWindows, EventListFollowsTheCurrentAndTheValidEvents)
{
    const short kTCEventSetting = 254, kTCEvent = 256;
    const short kNow = 0, kNumValid = 4, kTime = 0, kScene = 1;
    QObject* scene = NSLibTemplate::lookUpEntry(model.get(), 0, 5, false, nullptr);
    ASSERT_NE(scene, nullptr);
    // Scene 5 is stored and titled first, because the event list shows that title beside the scene
    // number.
    scene->setProperty("lib_store", -1);
    scene->setProperty("lib_title", QStringLiteral("Verse"));
    set(kTCEvent, kTime, 2, 0x01020304);
    set(kTCEvent, kScene, 2, 6); // scene 5
    set(kTCEventSetting, kNumValid, 0, 3);
    set(kTCEventSetting, kNow, 0, 2);

    auto* w = new EventTemplateExtensions(addOn, nullptr, nullptr, "CEventTemplate", {});
    // Built directly and not through create(), so it joins the list by hand for TearDown to delete
    // it.
    windows << w;
    w->resize(700, 530);
    w->goSetupWindow(model.get(), 0);
    w->Attach(model.get());
    w->show();
    QTest::qWait(30);
    deliver();
    CListWidge_qarn3* list = w->eventList();
    // Spacer rows are passed over, and an event without a row gives null.
    auto rowOf = [&](int event) -> CEventListListItem* {
        for (int i = 0; i < list->rowCount(); ++i)
            if (auto* r = dynamic_cast<CEventListListItem*>(list->row(i));
                r && !r->isSpacer() && r->eventNumber() == event)
                return r;
        return nullptr;
    };
    ASSERT_NE(rowOf(999), nullptr) << "every event has its row";
    CEventListListItem* two = rowOf(2);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->isSelected());
    EXPECT_EQ(two->cellText(0, 0), QStringLiteral("002"));
    // One byte per field from the top: 0x01020304 reads 01:02:03.04.
    EXPECT_EQ(two->cellText(1, 0), QStringLiteral("01:02:03.04"));
    // The event holds the scene number plus one, so the 6 set above shows as 005.
    EXPECT_EQ(two->cellText(2, 0), QStringLiteral("005"));
    EXPECT_EQ(two->cellText(3, 0), QStringLiteral("Verse"));
    EXPECT_TRUE(rowOf(3)->cellText(0, 0).isEmpty() == false) << "a row never shown keeps its number";
    EXPECT_TRUE(rowOf(3)->cellText(1, 0).isEmpty());
    EXPECT_TRUE(rowOf(1)->cellText(2, 0).isEmpty()) << "no scene: no number and no title";
    const QString dir =
        QFileInfo(QStringLiteral(QARN_ADDON_FILE)).absolutePath() + QStringLiteral("/../../../window-shots");
    // Saving an image creates no folders, so the path is made first.
    QDir().mkpath(dir);
    EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/libqarn3_libtemplate_addon-event-list.png")));

    set(kTCEventSetting, kNumValid, 0, 0);
    set(kTCEventSetting, kNow, 0, 500);
    // A count of 0 leaves no event valid, and moving the current event to 500 takes the selection
    // away from row 2.
    deliver();
    EXPECT_TRUE(two->cellText(0, 0).isEmpty()) << "beyond the valid count every cell hides, the number too";
    EXPECT_FALSE(two->isSelected());
}

} // namespace
