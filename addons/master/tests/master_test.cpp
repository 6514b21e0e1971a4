// The master add-on over the real model: its records, Offline Edit, the
// scene display, one refresh per burst of channel changes, and against the
// console simulator a scene stored from the strip, recalled, the recall
// undone, and a synchronisation run from the dialog.

#include "addons/common/tests/addon_window_fixture.h"

#include <QTest>
#include <QTimer>

#include "addons/common/ac_editor_guids.h"
#include "addons/master/ms_progress_text.h"
#include "addons/master/ms_master_window.h"
#include "addons/master/ms_sync_dialog.h"
#include "console/library/mem_lib_entry_info.h"
#include "platform/memapi/mem_notifier.h"
#include "tests/support/link_sim_bulk.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_state_display.h"

class MasterTest : public AddOnWindowFixture<MasterEditor> {
protected:
    void SetUp() override
    {
        AddOnWindowFixture::SetUp();
        addOn->Initialise(model.get(), nullptr);
    }
    MasterEditor* open()
    {
        int hr = -1;
        window = dynamic_cast<MasterEditor*>(addOn->CreateEditor(1, &hr));
        EXPECT_EQ(hr, S_OK);
        if (window)
            window->Attach(model.get());
        deliver();
        return window;
    }
    CPellorLibInfoBase* scene(int n)
    {
        CPellorLibInfoBase* info = nullptr;
        model->MAPI_getLibInfo(0, short(n), &info, nullptr, false);
        return info;
    }
    // The deliveries (and, online, the console's answers) are over and the
    // channel refresh they asked for (posted to the GUI thread) has run.
    void settle()
    {
        const auto round = [this] {
            if (link)
                link->pump();
            deliver();
        };
        for (int i = 0; i < 5; ++i)
            round();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                round();
                return !window->refreshPending();
            },
            5000))
            << "the channel refresh never ran";
    }
    static void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }
    // The window open and shown, with `last` the last recalled scene.
    MasterEditor* openShownAt(int last)
    {
        writeDelivered("kBackupLibrary/kLibLast", 0, last);
        if (open())
            window->show();
        return window;
    }
    CLabelDisplay_qarn3* sceneLabel() const
    {
        return window->control<CLabelDisplay_qarn3>(QStringLiteral("scene_label"));
    }
    COnOffButton_qarn3* button(const char* name) const
    {
        return window->control<COnOffButton_qarn3>(QLatin1String(name));
    }
    // For a case of a table: the window of the last case closed, and the
    // model joined to the console simulator when asked (it stays joined).
    void startCase(bool online)
    {
        delete window;
        window = nullptr;
        if (online && !link) {
            goOnline();
            ASSERT_EQ(model->MAPI_online() & 3, 3u);
        }
    }
};

TEST_F(MasterTest, RecordsOfflineEditAndResyncOffline)
{
    ASSERT_EQ(addOn->GetEditorCount(nullptr), 3u);
    const struct {
        const char* path;
        int group, order, flags;
    } records[] = {{"&Windows[/]Master", 300, 100, 0xC1},
                   {"&Synchronization[/]Offline Edit", 400, 200, 0x01},
                   {"&Synchronization[/]Re-Synchronize...", 400, 100, 0x28}};
    for (unsigned k = 1; k <= 3; ++k) {
        EditorInfo* info = addOn->GetEditorInfo(k, nullptr);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->classId.toQUuid(), MasterEditorGuid.toQUuid());
        EXPECT_EQ(*info->menuPath, QLatin1String(records[k - 1].path));
        EXPECT_EQ(info->menuGroup, records[k - 1].group);
        EXPECT_EQ(info->menuOrder, records[k - 1].order);
        EXPECT_EQ(info->flags, records[k - 1].flags);
        addOn->FreeEditorInfo(info);
    }
    int hr = 0;
    EXPECT_EQ(addOn->GetEditorInfo(4, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    // Offline, the synchronisation is refused.
    EXPECT_NE(model->MAPI_online() & 3, 3u);
    EXPECT_EQ(addOn->CreateEditor(3, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    const quint32 before = model->MAPI_online();
    EXPECT_EQ(addOn->CreateEditor(2, &hr), nullptr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(model->MAPI_online(), before ^ 1);
    addOn->CreateEditor(2, &hr);
    EXPECT_EQ(model->MAPI_online(), before);
}

TEST_F(MasterTest, SceneNumberTexts)
{
    EXPECT_EQ(MasterEditor::sceneText(7, false), QStringLiteral(" 007 "));
    EXPECT_EQ(MasterEditor::sceneText(300, false), QStringLiteral(" 300 "));
    EXPECT_EQ(MasterEditor::sceneText(301, true), QStringLiteral(" Ud "));
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(window->formErrors().isEmpty()) << window->formErrors().join(QLatin1Char('\n')).toStdString();
    auto* label = window->control<CLabelDisplay_qarn3>(QStringLiteral("scene_label"));
    ASSERT_NE(label, nullptr);
    window->handle_sceneSelected(301);
    EXPECT_EQ(label->text(), QStringLiteral(" Ud "));
    window->handle_sceneSelected(12);
    EXPECT_EQ(label->text(), QStringLiteral(" 012 "));
}

TEST_F(MasterTest, ABurstOfChannelChangesGivesOneRefresh)
{
    ASSERT_NE(open(), nullptr);
    const TMemNameTableRec_qarn3 sel = resolve("kBackupKeySelect/kKeySelectSelCh");
    for (int ch : {3, 9, 60, 61, 20})
        set(sel.element, sel.parameter, 0, ch);
    deliver();
    deliver();
    EXPECT_EQ(window->channelProxy()->value(), 20);
    const int before = window->refreshCount();
    for (int i = 0; i < 20; ++i)
        window->handle_channelChanged(i);
    for (int i = 0; i < 3; ++i)
        deliver();
    EXPECT_EQ(window->refreshCount(), before + 1);
}

// The scene arrows, pressed with the mouse, browse: the display shows the
// next scene and blinks after the window has settled, from scene 300 the next
// is the special one, and from the read-only first scene the next can be
// stored.
TEST_F(MasterTest, SceneArrowsBrowse)
{
    ASSERT_NE(openShownAt(5), nullptr);
    auto* label = sceneLabel();
    auto* next = button("scene_next_btn");
    auto* prev = button("scene_prev_btn");
    ASSERT_TRUE(label && next && prev);
    settle();
    EXPECT_EQ(label->text(), QStringLiteral(" 005 "));
    click(next);
    settle();
    EXPECT_EQ(label->text(), QStringLiteral(" 006 "));
    EXPECT_EQ(window->sceneProxy()->value(), 6);
    EXPECT_TRUE(label->isBlinking());
    // A channel chosen meanwhile refreshes the strip; the browsing goes on.
    const int refreshes = window->refreshCount();
    writeDelivered("kBackupKeySelect/kKeySelectSelCh", 0, 3);
    settle();
    EXPECT_EQ(window->refreshCount(), refreshes + 1);
    EXPECT_EQ(window->channelProxy()->value(), 3);
    EXPECT_EQ(label->text(), QStringLiteral(" 006 "));
    EXPECT_TRUE(label->isBlinking());
    click(prev);
    click(prev);
    settle();
    EXPECT_EQ(label->text(), QStringLiteral(" 004 "));

    writeDelivered("kBackupLibrary/kLibLast", 0, 300);
    settle();
    EXPECT_EQ(label->text(), QStringLiteral(" 300 "));
    EXPECT_FALSE(label->isBlinking()) << "a recall ends the browsing";
    click(next);
    settle();
    EXPECT_EQ(label->text(), QStringLiteral(" Ud "));

    // From the read-only first scene, the STORE button comes with the next.
    writeDelivered("kBackupLibrary/kLibLast", 0, 0);
    settle();
    QWidget* store = window->control(QStringLiteral("scene_store_btn"));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral(" 000 "));
    EXPECT_FALSE(store->isVisible());
    click(next);
    settle();
    EXPECT_EQ(label->text(), QStringLiteral(" 001 "));
    EXPECT_TRUE(store->isVisible());
}

// After a recall made in the editor (the strip's RECALL, a recall from
// another window, a local write of the last scene), offline and against the
// console, the up arrow browses: once the deliveries and the refresh that
// the step asks for are over, the next number shows and blinks, and stays
// through a refresh of every window's bindings; from scene 300 the next is
// the special one.
TEST_F(MasterTest, TheArrowsBrowseAfterARecallMadeInTheEditor)
{
    enum class Recall { FromTheStrip, FromAnotherWindow, ByALocalWrite };
    const struct {
        bool online;
        Recall how;
    } cases[] = {{false, Recall::FromTheStrip}, {false, Recall::FromAnotherWindow}, {false, Recall::ByALocalWrite},
                 {true, Recall::FromTheStrip},  {true, Recall::FromAnotherWindow},  {true, Recall::ByALocalWrite}};
    const TMemNameTableRec_qarn3 last = resolve("kBackupLibrary/kLibLast");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.online ? "online" : "offline") << ", recall " << int(c.how));
        ASSERT_NO_FATAL_FAILURE(startCase(c.online));
        ASSERT_NE(open(), nullptr);
        window->show();
        auto* label = sceneLabel();
        auto* next = button("scene_next_btn");
        auto* recall = button("scene_recall_btn");
        ASSERT_TRUE(label && next && recall);
        // Scene 300 holds data; storing it leaves the scenes unedited.
        scene(300)->setProperty("lib_store", 1);
        settle();
        ASSERT_TRUE(scene(300)->lib_valid());
        for (int n : {0, 300}) {
            SCOPED_TRACE(testing::Message() << "scene " << n);
            switch (c.how) {
            case Recall::FromTheStrip:
                window->sceneProxy()->setValue(n);
                settle();
                ASSERT_TRUE(recall->isVisible());
                click(recall);
                break;
            case Recall::FromAnotherWindow:
                scene(n)->setProperty("lib_recall_lib", 1);
                break;
            case Recall::ByALocalWrite:
                model->MAPI_setValue(last.element, last.parameter, 0, n, MAPI_ALL_CLIENTS, 1);
                break;
            }
            settle();
            ASSERT_EQ(get(last.element, last.parameter, 0), n);
            ASSERT_EQ(label->text().toStdString(), MasterEditor::sceneText(n, false).toStdString());
            ASSERT_FALSE(label->isBlinking());
            const std::string shown = MasterEditor::sceneText(n + 1, n + 1 > MasterEditor::kUserScenes).toStdString();
            click(next);
            settle();
            EXPECT_EQ(window->shownScene(), n + 1);
            EXPECT_EQ(label->text().toStdString(), shown);
            EXPECT_TRUE(label->isBlinking());
            model->MAPI_forceRecursiveUpdate(window);
            settle();
            EXPECT_EQ(label->text().toStdString(), shown) << "after a refresh of the bindings";
            EXPECT_TRUE(label->isBlinking());
        }
    }
}

// What ends a browsing: the scene edit flags cleared (not their report while
// clear) and a control-click on an arrow, which goes back to the scene shown
// before without a step.
TEST_F(MasterTest, TheEditFlagsClearingAndAControlClickEndTheBrowsing)
{
    ASSERT_NE(openShownAt(7), nullptr);
    auto* label = sceneLabel();
    auto* next = button("scene_next_btn");
    ASSERT_TRUE(label && next);
    const auto clearFlags = [this] {
        for (int ch : {0, 1, 2, 11})
            writeDelivered("kBackupLibrary/kLibEditFlag", ch, 0);
        settle();
    };
    clearFlags();
    for (int flag : {0, 1}) {
        writeDelivered("kBackupLibrary/kLibEditFlag", 1, flag);
        settle();
        click(next);
        settle();
        ASSERT_EQ(label->text(), QStringLiteral(" 008 "));
        ASSERT_TRUE(label->isBlinking());
        clearFlags();
        EXPECT_EQ(label->isBlinking(), flag == 0) << "flags cleared from " << flag;
        EXPECT_EQ(label->text(), flag == 0 ? QStringLiteral(" 008 ") : QStringLiteral(" 007 "));
        EXPECT_EQ(window->sceneProxy()->value(), flag == 0 ? 8 : 7);
        if (flag == 0) {
            QTest::mouseClick(next, Qt::LeftButton, Qt::ControlModifier, next->rect().center());
            settle();
            EXPECT_FALSE(label->isBlinking());
            EXPECT_EQ(label->text(), QStringLiteral(" 007 "));
            EXPECT_EQ(window->sceneProxy()->value(), 7);
        }
    }
}

TEST_F(MasterTest, SyncFailureTexts)
{
    const struct {
        long result, returned;
        const char* reason;
    } cases[] = {{-666, 0, "Console is busy. Please try again later."},
                 {-665, 5, "Console is busy. Please try again later."},
                 {-664, 0, "Admin Password is wrong. Please confirm it."},
                 {-3, -3, "Some data transfer was not complete."},
                 {-3, 0, "Please ensure that your cables are connected."}};
    for (const auto& c : cases)
        EXPECT_EQ(AskUser2Sync::failureReason(c.result, c.returned), QLatin1String(c.reason)) << c.result;
    AskUser2Sync dialog(nullptr, nullptr);
    EXPECT_EQ(dialog.Attach(model.get()), S_OK);
    EXPECT_EQ(dialog.Attach(model.get()), E_FAIL);
}

// Store a scene from the strip, recall it, undo the recall, and synchronise
// from the dialog, against the console simulator.
TEST_F(MasterTest, StoreRecallUndoAndSynchroniseAgainstTheConsole)
{
    TLinkSimBulk bulk(sim);
    goOnline();
    ASSERT_EQ(model->MAPI_online() & 3, 3u);
    ASSERT_NE(open(), nullptr);
    const TMemNameTableRec_qarn3 fader = resolve("kInputFader/kFader");
    model->MAPI_setValue(fader.element, fader.parameter, 0, 500, MAPI_ALL_CLIENTS, 1);
    link->pump();
    deliver();
    window->sceneProxy()->setValue(9);
    EXPECT_EQ(window->shownScene(), 9);
    window->doStoreScene();
    link->pump();
    deliver();
    ASSERT_TRUE(scene(9)->lib_valid());
    model->MAPI_setValue(fader.element, fader.parameter, 0, 100, MAPI_ALL_CLIENTS, 1);
    window->doRecallScene();
    link->pump();
    deliver();
    EXPECT_EQ(get(fader.element, fader.parameter, 0), 500);
    ASSERT_TRUE(scene(9)->lib_has_undo());
    scene(9)->setProperty("lib_undo", true);
    link->pump();
    deliver();
    EXPECT_EQ(get(fader.element, fader.parameter, 0), 100);

    int hr = -1;
    auto* sync = dynamic_cast<AskUser2Sync*>(addOn->CreateEditor(3, &hr));
    ASSERT_NE(sync, nullptr);
    sync->Attach(model.get());
    QPointer<AskUser2Sync> alive(sync);
    AskUser2Sync::s_runChoice = [](QDialog*) { return int(QDialog::Accepted); };
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, [this] { link->pump(); });
    pump.start(1);
    EXPECT_EQ(sync->Execute(), S_OK);
    pump.stop();
    AskUser2Sync::s_runChoice = nullptr;
    EXPECT_TRUE(dialogs.informed.isEmpty()) << dialogs.informed.join(QLatin1Char('\n')).toStdString();
    deliver();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "the dialog deletes itself";
}

TEST(SyncProgress, TheSynchronisationsPhasesReadAsSentences)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Receiving Epilogue...[323:2:2]", "Receiving Epilogue..."},
        {"Receiving Console Information...[460:0:0]", "Receiving Console Information..."},
        {"Sending initial Prologue...[12:0:3] via Fast Sync", "Sending initial Prologue... via Fast Sync"},
        {"Receiving Current Scene... [3:1:2]", "Receiving Current Scene 3..."},
        {"Sending Scene... [12:2:2] [retry #1]", "Sending Scene 12... [retry #1]"},
        {"Skipping Current Scene... [7]", "Skipping Current Scene 7..."},
        {"Receiving Current Scene... [512] [retry #2]", "Receiving Current Scene 512... [retry #2]"},
        {"Operation succeeded [4 secs]", "Operation succeeded [4 secs]"},
        {"Failure [Time out]", "Failure [Time out]"},
    };
    for (const auto& [text, sentence] : cases)
        EXPECT_EQ(syncProgressSentence(QLatin1String(text)).toStdString(), sentence) << text;
}

// The scene number blinks while the arrows browse: in its off phase the
// display stays, empty (every pixel where the number stood is the display's
// own black), and nothing printed on the panel shows through.
TEST_F(MasterTest, TheBlinkingNumbersOffPhaseLeavesTheEmptyDisplay)
{
    ASSERT_NE(open(), nullptr);
    window->show();
    auto* label = window->control<CLabelDisplay_qarn3>(QStringLiteral("scene_label"));
    auto* next = window->control<COnOffButton_qarn3>(QStringLiteral("scene_next_btn"));
    ASSERT_TRUE(label && next);
    const QColor display = label->palette().color(label->backgroundRole());
    ASSERT_EQ(display, QColor(Qt::black));
    const QRect place(label->mapTo(window, QPoint(0, 0)), label->size());
    // How many pixels of the display's place are not the display's colour.
    const auto otherPixels = [&] {
        const QImage shot = window->grab(place).toImage();
        int other = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                other += shot.pixelColor(x, y).rgb() != display.rgb();
        return other;
    };
    QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
    deliver();
    ASSERT_TRUE(label->isBlinking());
    EXPECT_GT(otherPixels(), 0) << "the number shows in the on phase";
    label->timerUpdate();
    ASSERT_TRUE(label->isHidden()) << "the off phase";
    EXPECT_EQ(otherPixels(), 0);
    label->timerUpdate();
    EXPECT_FALSE(label->isHidden());
}

// A scene recall that gives the selected channel another name shows the
// recalled name on the strip, offline and against the console: recalled
// from the strip (the scene it shows) and from elsewhere (the scene window
// recalls another scene, which the strip then shows after one refresh).
TEST_F(MasterTest, ARecallThatRenamesTheSelectedChannelShowsTheName)
{
    constexpr quint32 kKick = 0x4B49434B, kSnar = 0x534E4152, kTom = 0x544F4D20, kBlanks = 0x20202020;
    const struct {
        bool online, fromTheStrip;
    } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.online ? "online" : "offline")
                                        << (c.fromTheStrip ? ", from the strip" : ", from elsewhere"));
        ASSERT_NO_FATAL_FAILURE(startCase(c.online));
        const auto pump = [this] {
            for (int i = 0; i < 3; ++i) {
                if (link)
                    link->pump();
                deliver();
            }
        };
        const TMemNameTableRec_qarn3 name = resolve("kNameInputChannel/kNameShort1");
        const auto rename = [&](quint32 first4) {
            model->MAPI_setValue(name.element, name.parameter, 4, int(first4), MAPI_ALL_CLIENTS, 1);
            model->MAPI_setValue(name.element, short(name.parameter + 1), 4, int(kBlanks), MAPI_ALL_CLIENTS, 1);
            pump();
        };
        writeDelivered("kBackupKeySelect/kKeySelectSelCh", 0, 4);
        writeDelivered("kBackupLibrary/kLibLast", 0, 1);
        rename(kTom);
        ASSERT_NE(open(), nullptr);
        pump();
        auto* label = window->control<QLabel>(QStringLiteral("NameEditLabel"));
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->text(), QStringLiteral("TOM"));
        // Scene 13 holds "TOM", scene 12 "KICK"; 12 is the last one stored.
        for (const auto& [n, next] : {std::pair {13, kKick}, std::pair {12, kSnar}}) {
            window->sceneProxy()->setValue(n);
            window->doStoreScene();
            pump();
            ASSERT_TRUE(scene(n)->lib_valid());
            rename(next);
        }
        EXPECT_EQ(label->text(), QStringLiteral("SNAR")) << "a rename shows";
        ASSERT_EQ(window->shownScene(), 12);
        auto* edited = window->control<StateDisplayWidget_qarn3>(QStringLiteral("scene_edit_state"));
        ASSERT_NE(edited, nullptr);
        EXPECT_EQ(edited->value(), 0) << "the rename is an edit of the scene";
        const int before = window->refreshCount();
        if (c.fromTheStrip)
            window->doRecallScene();
        else
            scene(13)->setProperty("lib_recall_lib", 1);
        pump();
        EXPECT_EQ(get(name.element, name.parameter, 4), int(c.fromTheStrip ? kKick : kTom))
            << "the recall renamed the channel";
        EXPECT_EQ(label->text(), c.fromTheStrip ? QStringLiteral("KICK") : QStringLiteral("TOM"));
        EXPECT_EQ(window->shownScene(), c.fromTheStrip ? 12 : 13);
        EXPECT_EQ(edited->value(), 1) << "a recalled scene is not edited";
        if (!c.fromTheStrip)
            EXPECT_EQ(window->refreshCount(), before + 1) << "a recall elsewhere refreshes the strip once";
    }
}

// A delivery that changes the last scene (a recall) refreshes the strip at
// its end, so that the refresh is shown with the delivery's repaint, not
// after a turn of the event loop (the repaint limit held that one 50 ms).
TEST_F(MasterTest, ARecallsDeliveryRefreshesTheStripAtItsEnd)
{
    writeDelivered("kBackupLibrary/kLibLast", 0, 1);
    ASSERT_NE(open(), nullptr);
    deliver();
    ASSERT_FALSE(window->refreshPending());
    const int before = window->refreshCount();
    write("kBackupLibrary/kLibLast", 0, 2);
    model->servicePendingChanges(); // the delivery, without a turn of the event loop
    EXPECT_EQ(window->refreshCount(), before + 1);
    EXPECT_FALSE(window->refreshPending());
    deliver();
    EXPECT_EQ(window->refreshCount(), before + 1) << "one refresh";
}

// The name editor stands over the name label: a press on the name edits it
// in place of the label, the end of the edit gives the label back with the
// name the editor held.
TEST_F(MasterTest, TheNameEditorGivesTheLabelBackWhenTheEditEnds)
{
    writeDelivered("kBackupKeySelect/kKeySelectSelCh", 0, 2);
    ASSERT_NE(open(), nullptr);
    window->show();
    auto* icon = window->control<QWidget>(QStringLiteral("ch_icon_popup"));
    auto* editor = window->control<CNameEditor_qarn3>(QStringLiteral("ch_name"));
    auto* label = window->control<QLabel>(QStringLiteral("NameEditLabel"));
    ASSERT_TRUE(icon && editor && label);
    QTest::mouseClick(icon, Qt::LeftButton, {}, label->geometry().center());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(label->isVisible());
    editor->setText(QStringLiteral("VOX"));
    EXPECT_EQ(label->text(), QStringLiteral("VOX"));
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(editor, &out);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("VOX"));
    deliver();
    const TMemNameTableRec_qarn3 name = resolve("kNameInputChannel/kNameShort1");
    EXPECT_EQ(get(name.element, name.parameter, 2), 0x564F5800) << "the name written";
}
