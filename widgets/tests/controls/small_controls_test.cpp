// The state display, the pixmap switcher, the name editor and the bound
// radio button.

#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QValidator>

#include "control_cases.h"
#include "widget_fixture.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_pixmap_switcher.h"

// In boolean mode row 1 stands for a value equal to the compare value and row 0 for others: with 3
// set, 3 gives 1 while 2 and 0 give 0. Otherwise the value is the row, held within the strip: with
// four rows, -5 gives 0 and 9 gives 3.
TEST(StateDisplay, RowsByValueAndBooleanMode)
{
    qarnTestApp();
    StateDisplayWidget_qarn3 d;
    d.setnSubImages(2);
    d.setBooleanLogic(true);
    d.setCmpValue(3);
    EXPECT_EQ(d.pixmapId(3), 1);
    EXPECT_EQ(d.pixmapId(2), 0);
    EXPECT_EQ(d.pixmapId(0), 0);
    d.setBooleanLogic(false);
    d.setnSubImages(4);
    EXPECT_EQ(d.pixmapId(-5), 0);
    EXPECT_EQ(d.pixmapId(9), 3);
    EXPECT_EQ(d.pixmapId(2), 2);
}

class StateDisplayTest : public WidgetFixture { };

TEST_F(StateDisplayTest, ALeftClickReportsTheWindowsChannelIndexARightClickNothing)
{
    auto* d = new StateDisplayWidget_qarn3(window.get());
    d->setNamedAddress(QStringLiteral("FEkInputOn/kChannelOn;10FEkMixOn/kChannelOn"));
    d->resize(10, 10);
    window->show();
    // The window's index runs on past the channels, so the seventh mix is the channel count plus
    // 6, while the control is bound to model channel 6. The two numbers must differ for the last
    // checks to tell them apart.
    const int index = model->MAPI_channelCount(48, nullptr) + 6; // the seventh mix
    bindWindow(index);
    ASSERT_TRUE(d->memAPIReady());
    QSignalSpy clicks(d, &StateDisplayWidget_qarn3::clicked);
    QTest::mouseClick(d, Qt::RightButton);
    EXPECT_TRUE(clicks.isEmpty());
    QTest::mouseClick(d, Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), index);
    EXPECT_EQ(d->boundChannel(), 6) << "the model channel differs from the window's index";
}

// Four rows in a strip 40 high make a widget 10 high. indexChanged stays quiet for the index
// already shown and for 4, which lies outside 0..3.
TEST(PixmapSwitcher, IgnoresTheCurrentIndexAndPicksTabsByPosition)
{
    qarnTestApp();
    CPixmapSwitcher_qarn3 s;
    QPixmap strip(100, 40);
    strip.fill(Qt::gray);
    s.setCombinedImage(strip);
    s.setnSubImages(4);
    EXPECT_EQ(s.size(), QSize(100, 10));
    QSignalSpy changes(&s, &CPixmapSwitcher_qarn3::indexChanged);
    s.setCurrentImage(0);
    EXPECT_TRUE(changes.isEmpty());
    s.setCurrentImage(4);
    EXPECT_TRUE(changes.isEmpty());
    s.setTabbed(true);
    s.setTabArea(QRect(0, 0, 100, 10));
    s.show();
    // Four tabs share 100 pixels, 25 each, so x = 60 falls in tab 60 / 25 = 2.
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(60, 5));
    EXPECT_EQ(s.getCurrentImageID(), 2);
    // From 2 the first toggle gives 3 and the second returns to 0.
    s.toggleImage();
    s.toggleImage();
    EXPECT_EQ(s.getCurrentImageID(), 0) << "wraps after the last";
}

TEST(NameEditor, TrimModes)
{
    const QString word = QStringLiteral("  Kick  ");
    const QString blank = QStringLiteral("   ");
    using E = CNameEditor_qarn3;
    EXPECT_EQ(E::trimmed(word, E::TrancateNone), word);
    EXPECT_EQ(E::trimmed(word, E::TrancateLeading), QStringLiteral("Kick  "));
    EXPECT_EQ(E::trimmed(word, E::TrancateTrailing), QStringLiteral("  Kick"));
    EXPECT_EQ(E::trimmed(word, E::TrancateBoth), QStringLiteral("Kick"));
    // A text of blanks alone is kept whole by the one-sided modes; only trimming both ends empties
    // it.
    EXPECT_EQ(E::trimmed(blank, E::TrancateLeading), blank);
    EXPECT_EQ(E::trimmed(blank, E::TrancateTrailing), blank);
    EXPECT_EQ(E::trimmed(blank, E::TrancateBoth), QString());
    // trimmed() is static and needs no application, but the editor is a widget and does.
    qarnTestApp();
    E editor;
    editor.setTrancateMode(E::TrancateBoth);
    // Setting the property by name must pass through the editor's own trimming, or names from the
    // model would show their outer blanks.
    editor.setProperty("text", word); // as the name observer sets it
    EXPECT_EQ(editor.text(), QStringLiteral("Kick"));
}

TEST(NameEditor, TheValidatorKeepsToTheConsolesCharacters)
{
    qarnTestApp();
    CNameEditor_qarn3 editor;
    // validate() takes the text and the position by non-const reference, hence this variable and
    // the loop copies of each text.
    int pos = 0;
    for (QString ok : {QStringLiteral("Vox 1 (L)"), QStringLiteral("a\"#\\[]-,.+"), QStringLiteral("K&B_2@?")})
        EXPECT_EQ(editor.validator()->validate(ok, pos), QValidator::Acceptable) << ok.toStdString();
    // Each text has one refused character: a tilde, a u with umlaut, a vertical bar. The result
    // must be Invalid, not Intermediate, so that such a character cannot be typed at all.
    for (QString bad : {QStringLiteral("Bass~"), QStringLiteral("Gr\u00fcn"), QStringLiteral("a|b")})
        EXPECT_EQ(editor.validator()->validate(bad, pos), QValidator::Invalid) << bad.toStdString();
}

// An edit starts with focusIn() and ends in one of two ways: Escape reports abortEdit alone, and
// losing the focus reports acceptEdit. In place, the editor also hides itself after the second.
TEST(NameEditor, EndsOfAnEdit)
{
    qarnTestApp();
    QWidget window;
    auto* editor = new CNameEditor_qarn3(&window);
    window.show();
    QSignalSpy accepted(editor, &CNameEditor_qarn3::acceptEdit);
    QSignalSpy aborted(editor, &CNameEditor_qarn3::abortEdit);
    QSignalSpy hidden(editor, &CNameEditor_qarn3::hideEdit);
    QTest::keyClick(editor, Qt::Key_Escape); // not editing: nothing
    EXPECT_TRUE(aborted.isEmpty());
    editor->focusIn();
    ASSERT_TRUE(editor->isEditing());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(aborted.size(), 1);
    EXPECT_TRUE(accepted.isEmpty());
    editor->inPlaceEditing = true;
    editor->focusIn();
    // The event is sent by hand, so the result does not hang on whether the window system gave the
    // test window the focus.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(editor, &out);
    // The count covers the whole test, so a total of one also shows that the earlier Escape
    // accepted nothing.
    EXPECT_EQ(accepted.size(), 1);
    EXPECT_EQ(hidden.size(), 1);
    EXPECT_FALSE(editor->isVisible());
}

// Both passes lose the focus to the editor's own menu. With the flag set the edit goes on; without
// it the edit ends and is accepted.
TEST(NameEditor, ItsOwnContextMenuKeepsTheEditOnlyWhenAsked)
{
    qarnTestApp();
    QWidget window;
    auto* editor = new CNameEditor_qarn3(&window);
    window.show();
    QSignalSpy accepted(editor, &CNameEditor_qarn3::acceptEdit);
    for (bool keeps : {true, false}) {
        editor->contextMenuKeepsFocus = keeps;
        editor->focusIn();
        // The menu belongs to the caller here, so each pass deletes its own.
        QMenu* menu = editor->createPopupMenu();
        menu->popup(editor->mapToGlobal(QPoint(0, 0)));
        QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(editor, &out);
        EXPECT_EQ(editor->isEditing(), keeps);
        menu->close();
        delete menu;
    }
    // Only the second pass, with the flag off, may add to this count.
    EXPECT_EQ(accepted.size(), 1);
}

class RadioTest : public WidgetFixture {
protected:
    // Each button shows and writes its own on-value for the same address. Its x is onValue * 25
    // with a width of 20, so buttons for 0, 1 and 2 start at 0, 25 and 50 and do not overlap.
    CRadioButton_qarn3* radio(int onValue)
    {
        auto* r = new CRadioButton_qarn3(window.get());
        r->setGeometry(onValue * 25, 0, 20, 20);
        r->setOnValue(onValue);
        r->setNamedAddress(QStringLiteral("FEkInputAttenuator/kAtt"));
        return r;
    }
};

TEST_F(RadioTest, ThreeButtonsOnOneAddressFormASelector)
{
    CRadioButton_qarn3* r[] = {radio(0), radio(1), radio(2)};
    window->show();
    bindWindow(0);
    EXPECT_TRUE(r[0]->isChecked());
    QTest::mouseClick(r[1], Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(model->writes().size(), 1);
    EXPECT_EQ(model->writes()[0].value, 1);
    // The fixture pauses the delivery of changes, so the other buttons hear of the write only
    // after this call.
    model->servicePendingChanges();
    QCoreApplication::processEvents();
    EXPECT_FALSE(r[0]->isChecked());
    EXPECT_TRUE(r[1]->isChecked());
    model->clearWrites();
    // A selector has no off click: pressing the chosen button must neither clear it nor write its
    // value again.
    QTest::mouseClick(r[1], Qt::LeftButton, {}, QPoint(5, 5)); // already on
    EXPECT_TRUE(r[1]->isChecked());
    EXPECT_TRUE(model->writes().isEmpty());
    // A change from elsewhere moves the selection too: value 2 clears button 1 and checks button
    // 2.
    modelChange(r[1]->boundElement(), r[1]->boundParameter(), r[1]->boundChannel(), 2);
    EXPECT_FALSE(r[1]->isChecked());
    EXPECT_TRUE(r[2]->isChecked());
}

TEST_F(RadioTest, TheTrackingLookStaysForTheClickDelayAndASecondPressIsIgnored)
{
    auto* r = radio(3);
    QPixmap look(20, 20);
    look.fill(Qt::yellow);
    r->setTrackingState(look);
    r->setClickDelay(100);
    window->show();
    bindWindow(0);
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(5, 5));
    // The click has already been released; the look is held by the 100 ms delay, not by the mouse.
    EXPECT_TRUE(r->isPressedLook());
    model->clearWrites();
    QTest::mousePress(r, Qt::LeftButton, {}, QPoint(5, 5)); // within the delay: ignored
    // Waits longer than the 100 ms with the event loop running. The second press is never
    // released, yet the look must end.
    QTest::qWait(150);
    EXPECT_FALSE(r->isPressedLook());
}

// The same strip is refused with two rows and used with three, so the row count alone decides
// whether currentPicture() has something to return.
TEST_F(RadioTest, AStripOfTwoRowsIsNotUsed)
{
    auto* r = radio(1);
    QPixmap strip(20, 40);
    strip.fill(Qt::red);
    r->setCombinedImage(strip);
    r->setnSubImages(2);
    EXPECT_TRUE(r->currentPicture().isNull()) << "the separate images (none here) or the default look";
    r->setnSubImages(3);
    EXPECT_FALSE(r->currentPicture().isNull());
}
