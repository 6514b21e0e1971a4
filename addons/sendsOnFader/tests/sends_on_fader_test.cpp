// The sends-on-fader palette over the real model: its record, the writes of
// a mix click and a matrix press in their order, a press on the selected
// target, the strips by target number and pairing, a pair's button and
// names, the names as the buttons paint them (at creation and after a
// rename), the mode going off (on top and not), and a pick that reaches the
// console simulator and follows it.

#include "addons/sendsOnFader/sf_button.h"
#include "addons/sendsOnFader/sf_window.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "utilities/utl_helpers.h"

#include <QKeySequence>
#include <QTest>

using Window = SendsOnFaderIEditorExtensions;

// Starts from a model with the key selection and the mix pair flags at 0, and adds helpers that
// open the palette, fetch its buttons and list the writes it made.
class SendsOnFaderTest : public AddOnWindowFixture<Window> {
protected:
    void SetUp() override
    {
        AddOnWindowFixture::SetUp();
        flip = resolve("kBackupKeySelect/kKeySelectFaderFlip");
        flipSel = resolve("kBackupKeySelect/kKeySelectFaderFlipSel");
        encMix = resolve("kBackupKeySelect/kKeySelectEncMix");
        encMatrix = resolve("kBackupKeySelect/kKeySelectEncMatrix");
        mixPair = resolve("kMixPair/kPair");
        // Zero throughout means mode off with the first mix selected, so a test that wants the
        // full three writes has to click some other button.
        for (const TMemNameTableRec_qarn3& k : {flip, flipSel, encMix, encMatrix})
            set(k.element, k.parameter, 0, 0);
        for (short i = 0; i < 16; ++i)
            set(mixPair.element, mixPair.parameter, i, 0);
    }
    Window* open()
    {
        openWindow(1);
        window->show();
        // Cleared last, so that keyWrites() later returns just what the test itself caused after
        // opening.
        model->clearWrites();
        return window;
    }
    CSendsOnFaderButton* mix(int i) const { return window->button(true, i); }
    CSendsOnFaderButton* matrix(int i) const { return window->button(false, i); }
    // Lists parameter and value of the recorded writes in the order they were made. The element is
    // left out, so a write is recognised by its parameter alone.
    QList<QPair<short, int>> keyWrites() const
    {
        QList<QPair<short, int>> out;
        for (const auto& w : model->writes()) {
            // A non-fatal check is required here, because the fatal ASSERT macros cannot be used
            // in a function that returns a value.
            EXPECT_EQ(w.send, 1);
            out << qMakePair(w.parameter, w.value);
        }
        return out;
    }
    // Stores the name over two consecutive parameters of one instance, from n.parameter to
    // n.parameter + 1.
    void setName(const char* key, int instance, const char* name)
    {
        const TMemNameTableRec_qarn3 n = resolve(key);
        model->MAPI_xtnd(nullptr)->MAPI_setStringParams(n.element, n.parameter, short(n.parameter + 1), short(instance),
                                                        QLatin1String(name), MAPI_ALL_CLIENTS, 0);
    }
    TMemNameTableRec_qarn3 flip, flipSel, encMix, encMatrix, mixPair;
};

TEST_F(SendsOnFaderTest, Record)
{
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    // Fatal, because the lines below dereference info.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{AA7DFCB9-3343-48CA-B790-9CB9F2E6DE5D}")));
    EXPECT_EQ(*info->title, QStringLiteral("Sends On Fader"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Sends On Fader"));
    EXPECT_EQ(*info->shortcut, QKeySequence(QStringLiteral("Ctrl+2")));
    EXPECT_EQ(info->menuGroup, 300);
    EXPECT_EQ(info->menuOrder, 200);
    // The numeric value of kEditorSingleInstance | kEditorToolWindow, written out so that a change
    // to either constant shows up here.
    EXPECT_EQ(info->flags, 0x81);
    EXPECT_STREQ(info->windowTag, "SENDS_ON");
    addOn->FreeEditorInfo(info);
    int hr = S_OK;
    // The add-on has one kind, numbered 1. Number 2 is unknown, and the policy
    // EUnknownKind_qarn3::Fail turns that into a null window and E_FAIL.
    EXPECT_EQ(addOn->CreateEditor(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
}

TEST_F(SendsOnFaderTest, TheWritesOfAMixClickAndAMatrixPress)
{
    open();
    EXPECT_EQ(window->size(), QSize(140, 238));
    EXPECT_EQ(mix(4)->objectName(), QStringLiteral("mix5btn"));
    // Index 4 is the left button of the third row: 17 + 17 * (4 / 2) = 51.
    EXPECT_EQ(mix(4)->pos(), QPoint(3, 51));
    EXPECT_EQ(matrix(1)->pos(), QPoint(72, 170));
    QTest::mouseClick(mix(4), Qt::LeftButton);
    // The order is part of the check: mode on, then the kind, then the index, as select() writes
    // them.
    EXPECT_EQ(keyWrites(),
              (QList<QPair<short, int>> {{flip.parameter, 1}, {flipSel.parameter, 0}, {encMix.parameter, 4}}));
    // The click leaves the button's state alone, since nextCheckState() does nothing; the button
    // comes on when the notification is delivered.
    deliver();
    EXPECT_TRUE(mix(4)->isOn());
    model->clearWrites();
    // A matrix acts at the press, before the release.
    QTest::mousePress(matrix(1), Qt::LeftButton);
    EXPECT_EQ(keyWrites(),
              (QList<QPair<short, int>> {{flip.parameter, 1}, {flipSel.parameter, 1}, {encMatrix.parameter, 1}}));
    QTest::mouseRelease(matrix(1), Qt::LeftButton);
    deliver();
    EXPECT_TRUE(matrix(1)->isOn());
    EXPECT_FALSE(mix(4)->isOn()) << "the mixes go off when a matrix is selected";
    // A press on the selected target only switches the mode on.
    write("kBackupKeySelect/kKeySelectFaderFlip", 0, 0);
    deliver();
    // Drops the record of the write that switched the mode off, so that the next check sees the
    // click alone.
    model->clearWrites();
    QTest::mouseClick(matrix(1), Qt::LeftButton);
    // One write and not three: the button is on, so its press goes to switchModeOn(), and the
    // release adds no further write.
    EXPECT_EQ(keyWrites(), (QList<QPair<short, int>> {{flip.parameter, 1}}));
    deliver();
    EXPECT_TRUE(matrix(1)->isOn());
}

TEST_F(SendsOnFaderTest, StripsByTargetAndPairing)
{
    // The indexes sit on both sides of the colour limits: 3 and 4, 7 and 8, and 12 and 15 for the
    // last group. Index 5 would be blue while on, but the off pictures ignore the index.
    struct Case {
        int index;
        bool on, paired;
        const char* image;
    } const cases[] = {
        {0, true, false, "qarn_sends_on_btn_reddish.png"}, {3, true, false, "qarn_sends_on_btn_reddish.png"},
        {4, true, false, "qarn_sends_on_btn_blue.png"},    {7, true, true, "qarn_sends_btn_st_blue.png"},
        {8, true, false, "qarn_sends_on_btn_sky.png"},     {12, true, true, "qarn_sends_btn_st_purple.png"},
        {15, true, false, "qarn_sends_on_btn_purple.png"}, {5, false, false, "qarn_sends_off_btn.png"},
        {5, false, true, "qarn_sends_off_btn_st.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Window::buttonImage(c.index, c.on, c.paired), QLatin1String(c.image)) << c.index;
    open();
    writeDelivered("kBackupKeySelect/kKeySelectFaderFlip", 0, 1);
    EXPECT_EQ(mix(0)->width(), 64);
    EXPECT_EQ(mix(0)->combinedImage().toImage(),
              NS_Utilities::loadPixmap(QStringLiteral("qarn_sends_on_btn_reddish.png")).toImage());
    // The matrices count from zero again, so index 5 gives 5 / 4 = 1 and the second colour.
    EXPECT_EQ(matrix(5)->combinedImage().toImage(),
              NS_Utilities::loadPixmap(QStringLiteral("qarn_sends_on_btn_blue.png")).toImage());
}

TEST_F(SendsOnFaderTest, APairIsOneButtonNamedByBoth)
{
    // Set before the window opens, so the first check covers names that exist when the observers
    // are created.
    setName("kNameMixModule/kNameShort1", 2, "KICK");
    setName("kNameMixModule/kNameShort1", 3, "SNARE");
    setName("kNameMixModule/kNameShort1", 5, "BASS");
    open();
    EXPECT_EQ(mix(5)->nameText(), QStringLiteral("BASS"));
    // Both members get the flag, since each button looks at its own: index 2 widens and index 3
    // hides.
    writeDelivered("kMixPair/kPair", 2, 1);
    writeDelivered("kMixPair/kPair", 3, 1);
    // From x 3 a width of 133 ends at 136, the same edge as a single button at x 72 with width 64.
    EXPECT_EQ(mix(2)->width(), 133);
    EXPECT_EQ(mix(2)->nameText(), QStringLiteral("KICK/SNARE"));
    EXPECT_FALSE(mix(3)->isVisible());
    EXPECT_TRUE(mix(3)->nameText().isEmpty());
    // Either member selected shows the first button on.
    for (int selected : {2, 3}) {
        // Written without delivery; the delivery of the next write brings both changes to the
        // window. For index 3 the first button is lit as the partner of the hidden one.
        write("kBackupKeySelect/kKeySelectEncMix", 0, selected);
        writeDelivered("kBackupKeySelect/kKeySelectFaderFlip", 0, 1);
        EXPECT_TRUE(mix(2)->isOn()) << selected;
    }
    // A later name change renames the pair's button.
    setName("kNameMixModule/kNameShort1", 3, "SN");
    // The renamed target is the hidden one, so the new text has to appear on the button before it.
    deliver();
    EXPECT_EQ(mix(2)->nameText(), QStringLiteral("KICK/SN"));
    // Clearing the second member's flag is enough to bring that button back with its own name,
    // while the flag of index 2 is still 1.
    writeDelivered("kMixPair/kPair", 3, 0);
    EXPECT_TRUE(mix(3)->isVisible());
    EXPECT_EQ(mix(3)->nameText(), QStringLiteral("SN"));
}

TEST_F(SendsOnFaderTest, TheModeGoingOff)
{
    open();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing the flag hid the window, so it is shown again before its visibility is tested.
    window->show();
    // SetUp() left the mode at 0, so it goes to 1 first to make the following 0 a real change.
    writeDelivered("kBackupKeySelect/kKeySelectFaderFlip", 0, 1);
    writeDelivered("kBackupKeySelect/kKeySelectFaderFlip", 0, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible()) << "a window on top stays open";
    // Staying open is not enough: the strips must also have gone back to the grey picture.
    EXPECT_EQ(mix(9)->combinedImage().toImage(),
              NS_Utilities::loadPixmap(QStringLiteral("qarn_sends_off_btn.png")).toImage());
    // A window that lost the style is remembered; the next one drops it and
    // closes when the mode goes off.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    // The destructor is what stores the missing style in the add-on, so the first window has to be
    // gone before the next one attaches.
    delete window;
    window = nullptr;
    // A QPointer turns null when its object is destroyed, which is how the closing is detected
    // below.
    QPointer<Window> next = static_cast<Window*>(addOn->CreateEditor(1, nullptr));
    // Sets the style explicitly, so that its absence after Attach() shows that Attach() removed
    // it.
    next->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    next->Attach(model.get());
    deliver();
    EXPECT_FALSE(next->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    next->show();
    writeDelivered("kBackupKeySelect/kKeySelectFaderFlip", 0, 1);
    writeDelivered("kBackupKeySelect/kKeySelectFaderFlip", 0, 0);
    EXPECT_TRUE(next.isNull()) << "closed and destroyed";
    // Does nothing after a pass, when the pointer is null; after a failed check it frees the
    // window that stayed open.
    delete next.data();
}

TEST_F(SendsOnFaderTest, APickReachesTheConsoleAndFollowsIt)
{
    goOnline();
    // The key selection is shared with the console while the selected
    // channel is linked.
    model->MAPI_xtnd(nullptr)->MAPI_setSelChLink(true);
    open();
    model->MAPI_task(nullptr)->setPaused(false);
    QTest::mouseClick(mix(10), Qt::LeftButton);
    // Waits for both values, because the mode and the index are separate writes.
    EXPECT_TRUE(link->pumpUntil([&] {
        return sim.value(flip.element, flip.parameter, 0) == 1 && sim.value(encMix.element, encMix.parameter, 0) == 10;
    })) << "mix 11 picked on the console";
    // Now the other direction: the value is set in the simulator and has to come back through the
    // model to the buttons.
    ASSERT_TRUE(sim.setValue(encMix.element, encMix.parameter, 0, 6));
    EXPECT_TRUE(link->pumpUntil([&] {
        // Called inside the condition so that notifications which arrived since the last poll are
        // handled before the buttons are read.
        deliver();
        return mix(6)->isOn() && !mix(10)->isOn();
    })) << "the console's pick of mix 7 shows";
}

// What the user sees of a button, its strip with the name painted over it,
// at creation (pairs too) and after renames: the same as the button of an
// unattached palette given its picture, size and state and that name, and
// not as that button without a name.
TEST_F(SendsOnFaderTest, NamesArePaintedAtCreationAndAfterARename)
{
    // Has neither add-on nor model, so its buttons change only when the test changes them and can
    // serve as a reference.
    Window unattached(nullptr);
    auto shows = [&](bool isMix, int index, const QString& text) -> ::testing::AssertionResult {
        CSendsOnFaderButton* b = window->button(isMix, index);
        CSendsOnFaderButton* lone = unattached.button(isMix, index);
        // Picture, size and on state are copied because each affects the pixels; the name is then
        // the one thing that can differ.
        lone->setCombinedImage(b->combinedImage());
        lone->setFixedSize(b->size());
        lone->setOn(b->isOn());
        // The first grab is made without a name, and the name is set only after it.
        lone->setNameText(QString());
        const QImage seen = b->grab().toImage(), unnamed = lone->grab().toImage();
        lone->setNameText(text);
        if (lone->grab().toImage() != seen)
            return ::testing::AssertionFailure()
                   << b->objectName().toStdString() << " does not show \"" << text.toStdString() << "\"";
        // The comparison above would also pass if painting a name left no mark on either button;
        // this catches that case.
        if (!text.isEmpty() && unnamed == seen)
            return ::testing::AssertionFailure() << b->objectName().toStdString() << " shows no name";
        return ::testing::AssertionSuccess();
    };
    // Names and pair flags are in the model before open(), so the first four checks cover what the
    // buttons show from creation on.
    setName("kNameMixModule/kNameShort1", 0, "BASS");
    setName("kNameMixModule/kNameShort1", 2, "KICK");
    setName("kNameMixModule/kNameShort1", 3, "SNARE");
    setName("kNameMatrixModule/kNameShort1", 7, "FOH");
    write("kMixPair/kPair", 2, 1);
    write("kMixPair/kPair", 3, 1);
    open();
    EXPECT_TRUE(shows(true, 0, QStringLiteral("BASS")));
    // This mix was given no name, and with an empty text the check for a visible name is skipped.
    EXPECT_TRUE(shows(true, 1, QString()));
    EXPECT_TRUE(shows(true, 2, QStringLiteral("KICK/SNARE")));
    EXPECT_TRUE(shows(false, 7, QStringLiteral("FOH")));
    setName("kNameMixModule/kNameShort1", 0, "BAS2");
    // Renames the second member of the pair, which must repaint button 2 with both names.
    setName("kNameMixModule/kNameShort1", 3, "SN");
    setName("kNameMatrixModule/kNameShort1", 7, "MON");
    deliver();
    EXPECT_TRUE(shows(true, 0, QStringLiteral("BAS2")));
    EXPECT_TRUE(shows(true, 2, QStringLiteral("KICK/SN")));
    EXPECT_TRUE(shows(false, 7, QStringLiteral("MON")));
}
