// The scene window over the real model: its three records for one window,
// the page each record shows, hosted pages filled once and tried again after
// a failure, the fade-time page with its side buttons as one undo step, and
// the close check.

#include <QCloseEvent>
#include <QKeySequence>
#include <QMouseEvent>

#include "addons/common/ac_editor_guids.h"
#include "addons/scene/sc_scene_window.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "addons/shared/window/tests/page_services.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_vd_tab_widget.h"

// Drives the window through the add-on's own interface and checks results in the model. Tests call
// open() first, then settle() after each action whose effects are delivered later, and read
// channel states with fadeOn().
class SceneWindowTest : public AddOnServicesFixture<SceneWindow, TPageServices> {
protected:
    void prepareServices() override
    {
        // Only the two hosted pages have an editor to publish; the fade-time page is built by the
        // window itself.
        services.published = {LibraryTemplateEditorGuid.toQUuid(), RecallSafeEditorGuid.toQUuid()};
    }
    SceneWindow* open(unsigned record, int consoleModel = 1)
    {
        // The console model has to be set before Attach, since the window decides then whether to
        // hide inputs 33-48. The default 1 keeps them visible, 0 hides them.
        model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(consoleModel);
        int hr = -1;
        // The window is always created as kind 1, so it starts at page 0 whatever the record;
        // SelectEditorInstance below then moves it to page record - 1.
        window = dynamic_cast<SceneWindow*>(addOn->CreateEditor(1, &hr));
        EXPECT_EQ(hr, S_OK);
        if (!window)
            return nullptr;
        window->Attach(model.get());
        settle();
        EXPECT_EQ(addOn->SelectEditorInstance(window, record), S_OK);
        settle();
        return window;
    }
    void settle()
    {
        // Several rounds are run so that work queued during one delivery can still be handled by a
        // later one.
        for (int i = 0; i < 4; ++i)
            deliver();
    }
    TMemNameTableRec_qarn3 resolve(const char* key) const
    {
        // The -1 values are filled in by the model, and the empty second record marks the end of
        // the table.
        TMemNameTableRec_qarn3 names[2] = {{key, -1, -1}, {}};
        model->MAPI_resolveNameTable(names);
        return names[0];
    }
    int fadeOn(const char* element, int channel)
    {
        // The key is built as, for example, "kDCAFadeTime/kFadeLevelOn". Channels count from 0, so
        // DCA 8 is channel 7.
        const TMemNameTableRec_qarn3 n = resolve(QByteArray(element).append("/kFadeLevelOn").constData());
        return get(n.element, n.parameter, short(channel));
    }
};

TEST_F(SceneWindowTest, ThreeRecordsOfOneWindow)
{
    ASSERT_EQ(addOn->GetEditorCount(nullptr), 3u);
    const char* paths[] = {"Scene Memory", "Recall Safe", "Fade Time"};
    // Records count from 1 and pages from 0: record 2 has menu order 1002 and window parameter 1.
    // Class id, title, tag and editor kind are the same for all three, as they lead to one window.
    for (unsigned n = 1; n <= 3; ++n) {
        EditorInfo* info = addOn->GetEditorInfo(n, nullptr);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{5F6C011C-83DC-4D07-8B6C-618FB7192221}")));
        EXPECT_EQ(*info->title, QStringLiteral("Scene"));
        EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Scene[/]") + QLatin1String(paths[n - 1]));
        EXPECT_EQ(info->menuGroup, 300);
        EXPECT_EQ(info->menuOrder, 1000 + n);
        EXPECT_EQ(info->flags, kEditorSingleInstance);
        EXPECT_EQ(info->editorKind, 1);
        EXPECT_STREQ(info->windowTag, "SCENE___");
        EXPECT_EQ(info->windowControlParam, int(n - 1));
        if (n == 1)
            EXPECT_EQ(*info->shortcut, QKeySequence(QStringLiteral("Ctrl+9")));
        else
            EXPECT_EQ(info->shortcut, nullptr);
        addOn->FreeEditorInfo(info);
    }
    // Starting from 0 proves that the failing call writes E_FAIL itself.
    int hr = 0;
    EXPECT_EQ(addOn->GetEditorInfo(4, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(addOn->HostNotify(0), E_NOTIMPL);
    // A widget that is not a scene window must be refused, even with a valid record number.
    QWidget other;
    EXPECT_EQ(addOn->SelectEditorInstance(&other, 1), E_FAIL);
}

// Record n shows page n - 1; a page's editor is opened when the page is
// first shown, once.
TEST_F(SceneWindowTest, RecordChoosesThePageAndPagesFillOnce)
{
    open(3);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->formErrors().isEmpty()) << window->formErrors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->objectName(), QStringLiteral("SceneWindow"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Scene"));
    const char* pages[] = {"page_SceneMemory", "page_RecallSafe", "page_FadeTime"};
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(window->page(n)->page->objectName(), QLatin1String(pages[n]));
    EXPECT_EQ(window->currentPage(), 2);
    // The library template editor is already open although record 3 was asked for, because the
    // window was created at page 0 before the record was selected.
    EXPECT_EQ(services.opened, QList<QUuid>({LibraryTemplateEditorGuid.toQUuid()})) << "no recall safe yet";
    // Each hosted page is visited twice, yet the list checked afterwards gains only the recall
    // safe editor, on its first visit.
    for (unsigned record : {2u, 1u, 2u, 1u}) {
        addOn->SelectEditorInstance(window, record);
        settle();
        EXPECT_EQ(window->currentPage(), int(record) - 1);
    }
    EXPECT_EQ(services.opened, QList<QUuid>({LibraryTemplateEditorGuid.toQUuid(), RecallSafeEditorGuid.toQUuid()}));
    QVariant saved;
    // The private data is the index of the current page; record 1 was selected last, hence 0.
    ASSERT_EQ(window->SavePrivateData(saved), S_OK);
    EXPECT_EQ(saved.toInt(), 0);
}

TEST_F(SceneWindowTest, AFailedPageIsTriedAgainOnItsNextShow)
{
    // Every opening fails while the window opens at its first page.
    services.failures = 100;
    open(3);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->page(0)->created);
    // The number of failed attempts during opening is not fixed, so it is recorded and the later
    // count is compared with it.
    const int tries = services.opened.count(LibraryTemplateEditorGuid.toQUuid());
    EXPECT_GE(tries, 1);
    services.failures = 0;
    addOn->SelectEditorInstance(window, 1);
    settle();
    EXPECT_TRUE(window->page(0)->created);
    addOn->SelectEditorInstance(window, 3);
    settle();
    addOn->SelectEditorInstance(window, 1);
    settle();
    // Exactly one more opening is allowed: the successful one. Leaving the page and coming back
    // must not add another.
    EXPECT_EQ(services.opened.count(LibraryTemplateEditorGuid.toQUuid()), tries + 1);
    EXPECT_NE(window->page(0)->page->findChild<QWidget*>(LibraryTemplateEditorGuid.toQUuid().toString()), nullptr);
}

TEST_F(SceneWindowTest, FadeButtonsSitAtTheirColumns)
{
    open(3);
    ASSERT_NE(window, nullptr);
    // Columns are 41 pixels apart with 2 more after every fourth button: k = 5 gives 205 + 2 =
    // 207, and k = 15 gives 615 + 6 = 621.
    for (int k = 0; k < 16; ++k) {
        QWidget* mix = window->control(QStringLiteral("mix_Fade%1").arg(k + 1));
        ASSERT_NE(mix, nullptr);
        EXPECT_EQ(mix->geometry(), QRect(41 * k + 2 * (k / 4), 0, 39, 13)) << k;
        QWidget* input = window->control(QStringLiteral("input_Fade%1").arg(33 + k));
        EXPECT_EQ(input->pos(), QPoint(41 * k + 2 * (k / 4), 56)) << k;
    }
    EXPECT_EQ(window->control(QStringLiteral("stereo_Fade_L"))->x(), 41);
    EXPECT_EQ(window->control(QStringLiteral("stereo_Fade_Mono"))->x(), 123);
    EXPECT_EQ(window->group(QStringLiteral("input_BGroup")).size(), 48);
    EXPECT_EQ(window->group(QStringLiteral("input_BGroup")).first()->objectName(), QStringLiteral("input_Fade13"));
    EXPECT_TRUE(window->control(QStringLiteral("input_Fade40"))->isVisibleTo(window));
}

// On a 32-channel console inputs 33-48 are hidden, yet the side buttons
// switch them, and one undo restores the whole side.
TEST_F(SceneWindowTest, SideSetAllIsOneUndoStepWithTheHiddenInputs)
{
    // Only channel 5 starts on, so the undo has to bring back a mixed state and not merely switch
    // everything off. The 56 channels are the 48 inputs followed by the 8 ST IN buttons' channels.
    for (int ch = 0; ch < 56; ++ch)
        set(resolve("kInputFadeTime/kFadeLevelOn").element, resolve("kInputFadeTime/kFadeLevelOn").parameter, short(ch),
            ch == 5);
    open(3, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->control(QStringLiteral("input_Fade33"))->isVisibleTo(window));
    EXPECT_FALSE(window->control(QStringLiteral("input_Fade48"))->isVisibleTo(window));
    EXPECT_TRUE(window->control(QStringLiteral("input_Fade32"))->isVisibleTo(window));
    window->control<COnOffButton_qarn3>(QStringLiteral("setAll_Input"))->click();
    settle();
    // Channels 32, 40 and 47 belong to hidden inputs 33, 41 and 48; 48 and 55 are the first and
    // last of ST IN.
    for (int ch : {0, 32, 40, 47, 48, 55})
        EXPECT_EQ(fadeOn("kInputFadeTime", ch), 1) << ch;
    EXPECT_EQ(fadeOn("kDCAFadeTime", 7), 1);
    EXPECT_EQ(fadeOn("kMixFadeTime", 0), 0) << "the output side stays";
    // The argument true asks for undo. A single call must restore the inputs, ST IN and DCA
    // together.
    ASSERT_EQ(model->MAPI_performUndoRedo(true), S_OK);
    settle();
    for (int ch : {0, 32, 40, 47, 48, 55})
        EXPECT_EQ(fadeOn("kInputFadeTime", ch), 0) << ch;
    EXPECT_EQ(fadeOn("kInputFadeTime", 5), 1);
    EXPECT_EQ(fadeOn("kDCAFadeTime", 7), 0);
    window->control<COnOffButton_qarn3>(QStringLiteral("setAll_Output"))->click();
    settle();
    // Channel 2 is the mono button, third in the stereo group.
    EXPECT_EQ(fadeOn("kStereoFadeTime", 2), 1);
    window->control<COnOffButton_qarn3>(QStringLiteral("clearAll_Output"))->click();
    settle();
    EXPECT_EQ(fadeOn("kMatrixFadeTime", 7), 0);
}

TEST_F(SceneWindowTest, APressNeverReachesTheFadeTimeText)
{
    open(3);
    QWidget* text = window->control(QStringLiteral("tsFadeTime"));
    ASSERT_NE(text, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 4), QPointF(5, 4), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 4), QPointF(5, 4), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The filter is called directly so that its answer can be read: true swallows the event, false
    // lets it go on to the text.
    EXPECT_TRUE(window->eventFilter(text, &press));
    EXPECT_FALSE(window->eventFilter(text, &twice));
}

// Unsaved scenes ask only while the system closes the windows, and the
// window closes whatever the answer: Don't Save drops the unsaved state; Save
// asks again while the scenes are still unsaved (here no list editor is on
// the page to save them), a few times at most, and then says so.
TEST_F(SceneWindowTest, CloseCheckAsksToSaveUnsavedScenesAndCloses)
{
    open(1);
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    // A nonzero setting 0 marks the scenes as unsaved. The close that follows still asks nothing,
    // because the system is not closing its windows yet.
    x->MAPI_setIntSetting(0, 1);
    QCloseEvent byHand;
    QCoreApplication::sendEvent(window, &byHand);
    EXPECT_TRUE(byHand.isAccepted());
    EXPECT_TRUE(dialogs.asked.isEmpty());

    // This flag puts the model in the state in which the close check takes the system to be
    // closing its windows; it is reset at the end of the test.
    model->MAPI_setIgnoreIntermediateChanges(true);
    // Answer 0 is Save and answer 1, used further down, is Don't Save. With nothing able to save,
    // Save leads to three questions and then one message.
    dialogs.buttonAnswer = 0;
    QCloseEvent unsaved;
    QCoreApplication::sendEvent(window, &unsaved);
    EXPECT_TRUE(unsaved.isAccepted());
    EXPECT_EQ(dialogs.asked, QStringList(3, QStringLiteral("Scene is not saved yet !")));
    EXPECT_EQ(dialogs.informed, QStringList({QStringLiteral("Could not be saved: Scene")}));
    EXPECT_NE(x->MAPI_intSetting(0, nullptr), 0) << "still unsaved: nothing dropped it";
    dialogs.asked.clear();
    dialogs.buttonAnswer = 1;
    QCloseEvent dropped;
    QCoreApplication::sendEvent(window, &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    EXPECT_EQ(dialogs.asked, QStringList({QStringLiteral("Scene is not saved yet !")}));
    EXPECT_EQ(x->MAPI_intSetting(0, nullptr), 0);
    dialogs.asked.clear();
    // The previous close cleared setting 0, so this one finds nothing unsaved and asks nothing,
    // though the flag is still set.
    QCloseEvent saved;
    QCoreApplication::sendEvent(window, &saved);
    EXPECT_TRUE(saved.isAccepted());
    EXPECT_TRUE(dialogs.asked.isEmpty());
    model->MAPI_setIgnoreIntermediateChanges(false);
}
