// The library list: columns and titles, wide mode, the edit box, the buttons'
// enable rules and the operations behind them.

#include <QHeaderView>
#include <QLineEdit>
#include <QWheelEvent>
#include <QTest>

#include "library_list_fixture.h"
#include "utilities/utl_num_edit.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_text_slider.h"

// Sizes and titles are parsed from strings: ';' parts columns, ':' the two halves of a column, ','
// the two title lines, and '?' the normal value from the wide one.
TEST_F(LibraryListTest, ColumnsTakeTheirWidthsFlagsAndTwoTitleLines)
{
    TestLibrary lib;
    auto* list = new CListWidge_qarn3(window.get());
    list->setColSizes(QStringLiteral("40;40:20.1;60.3?80"));
    list->setColTitles(QStringLiteral("#;Name,Title?Long name:Sub"));
    EXPECT_EQ(list->columnCount(), 3);
    // Only two titles are given for three columns, so the last one gets the default text.
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("New Column"));
    // A split column is as wide as both halves together: 40 + 20 = 60.
    EXPECT_EQ(list->columnWidth(1), 60);
    EXPECT_EQ(list->columnWidth(2), 60);
    // The digit after the dot sets the flags: 1 on the second half centres its title, and 3 on the
    // last column both centres and divides. The first half has no digit and stays uncentred.
    EXPECT_FALSE(list->TitleCentred(1, 0));
    EXPECT_TRUE(list->TitleCentred(1, 1));
    EXPECT_TRUE(list->TitleCentred(2, 0));
    EXPECT_TRUE(list->ColumnDivide(2));
    EXPECT_FALSE(list->ColumnDivide(1));
    // Real columns count the halves: column 0 is 0, the halves of column 1 are 1 and 2, so column
    // 2 becomes 3.
    EXPECT_EQ(list->getRealColumn(1, 1), 2);
    EXPECT_EQ(list->getRealColumn(2, 0), 3);
    EXPECT_EQ(list->getTitleWidth(1), 60);
    EXPECT_EQ(list->getColumnText(1, 0, false), QStringLiteral("Name"));
    EXPECT_EQ(list->getColumnText(1, 0, true), QStringLiteral("Title"));
    // The second half has a title on the lower line only, so its upper line is empty. A column
    // that does not exist, such as 5 below, also gives an empty text.
    EXPECT_EQ(list->getColumnText(1, 1, false), QString());
    EXPECT_EQ(list->getColumnText(1, 1, true), QStringLiteral("Sub"));
    EXPECT_EQ(list->getColumnText(5, 0, true), QString());

    // The first size sets the threshold of the wide mode (width + 10).
    list->resize(300, 200);
    window->show();
    // The resize takes effect through events, so they are processed before the mode is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->getExpanded());
    // One pixel over the threshold turns the wide mode on, and the values behind '?' apply: "Long
    // name" for the title and 80 for the last width. Going back to 300 turns it off again.
    list->resize(list->expandThreshold() + 1, 200);
    QCoreApplication::processEvents();
    ASSERT_TRUE(list->getExpanded());
    EXPECT_EQ(list->getColumnText(1, 0, true), QStringLiteral("Long name"));
    EXPECT_EQ(list->columnWidth(2), 80);
    list->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->getExpanded());
}

// The library starts empty here, so a slot gets a key only if the edit box writes to it through
// setCellText.
TEST_F(LibraryListTest, TheEditBoxRefusesTextBeyondTheLengthButDropsATrailingBlank)
{
    TestLibrary lib;
    auto* list = makeList(lib, 4);
    window->show();
    list->doEditBox(list->row(1), 1, QString(), list->cellRect(list->row(1), 1), 16);
    QLineEdit* box = list->editBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), QStringLiteral("Edit"));
    EXPECT_TRUE(list->editing());
    // Seventeen letters are typed against a limit of 16, so the Q is refused and the sixteen
    // before it stay.
    QTest::keyClicks(box, QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    EXPECT_EQ(box->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    // The text is already full, so the blank must neither be added nor push out a letter.
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(box->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(list->editing());
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(lib.entries.value(1), QByteArray("ABCDEFGHIJKLMNOP"));
    // Escape takes nothing over.
    list->doEditBox(list->row(2), 1, QStringLiteral("x"), list->cellRect(list->row(2), 1), 16);
    // The list uses the same editor object again, so the pointer from the first edit still serves.
    QTest::keyClicks(box, QStringLiteral("changed"));
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(lib.entries.contains(2));
}

TEST_F(LibraryListTest, TheEditBoxTakesOnlyNameCharactersAndAcceptsWhenItLosesTheFocus)
{
    TestLibrary lib;
    auto* list = makeList(lib, 4);
    auto* elsewhere = new QWidget(window.get());
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    window->show();
    window->activateWindow();
    // Focus changes are delivered only in an active window, and the test relies on one to end the
    // edit.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    list->doEditBox(list->row(1), 1, QString(), list->cellRect(list->row(1), 1), 16);
    CNameEditor_qarn3* box = list->editBox();
    ASSERT_TRUE(box->isEditing());
    QTest::keyClicks(box, QStringLiteral("Kick~ {In}#1"));
    EXPECT_EQ(box->text(), QStringLiteral("Kick In#1")) << "the console stores no tilde or braces";
    // Losing the focus accepts the text just as Return does.
    elsewhere->setFocus();
    EXPECT_FALSE(list->editing());
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(lib.entries.value(1), QByteArray("Kick In#1"));
    // The next edit keeps the rule and its own length.
    list->doEditBox(list->row(2), 1, QString(), list->cellRect(list->row(2), 1), 4);
    // Refused characters do not use up the length: '|' and '~' drop out, a, b, c and d fill the
    // four places, and e and f find no room.
    QTest::keyClicks(box, QStringLiteral("a|b~cdef"));
    EXPECT_EQ(box->text(), QStringLiteral("abcd"));
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(lib.entries.contains(2));
}

// Six rows with all five buttons installed. Slots 1 to 3 hold data; 0, 4 and 5 are empty. Tests
// change the library directly, which signals nothing, so they select again to bring the buttons up
// to date.
class ListButtonsTest : public LibraryListTest {
protected:
    void SetUp() override
    {
        LibraryListTest::SetUp();
        list = makeList(lib, 6);
        // The loop runs over the addresses of the members, so each pointer itself is filled in.
        for (auto** b : {&store, &recall, &clear, &undo, &protect}) {
            *b = new COnOffButton_qarn3(window.get(), "button");
            (*b)->setCheckable(true);
        }
        list->setStore(store);
        list->setRecall(recall);
        list->setClear(clear);
        list->setUndo(undo);
        list->setProtect(protect);
        lib.entries[1] = "one";
        lib.entries[2] = "two";
        lib.entries[3] = "three";
    }
    TestLibrary lib;
    CListWidge_qarn3* list = nullptr;
    COnOffButton_qarn3 *store = nullptr, *recall = nullptr, *clear = nullptr, *undo = nullptr, *protect = nullptr;
};

TEST_F(ListButtonsTest, ButtonsFollowTheSelection)
{
    EXPECT_FALSE(store->isEnabled()) << "installing a button disables it";
    select(list, {1});
    EXPECT_TRUE(store->isEnabled());
    EXPECT_TRUE(recall->isEnabled());
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_TRUE(protect->isEnabled());
    EXPECT_FALSE(protect->isChecked());
    EXPECT_FALSE(undo->isEnabled());
    select(list, {1, 2});
    EXPECT_FALSE(recall->isEnabled()) << "Recall needs exactly one valid slot";
    lib.protectedSlots.insert(2);
    // The same rows again, now with slot 2 protected: one protected row is enough to turn Store
    // and Clear off for the whole selection.
    select(list, {1, 2});
    EXPECT_FALSE(store->isEnabled());
    EXPECT_FALSE(clear->isEnabled());
    select(list, {2});
    EXPECT_TRUE(protect->isChecked()) << "all selected entries hold data and are protected";
    lib.readOnly.insert(4);
    select(list, {4});
    EXPECT_FALSE(store->isEnabled());
    EXPECT_FALSE(protect->isEnabled()) << "an empty read-only slot";
    // Slot 5 is empty but writable, so it can be stored to although there is nothing in it to
    // clear.
    select(list, {5});
    EXPECT_TRUE(store->isEnabled());
    EXPECT_FALSE(clear->isEnabled()) << "nothing to clear";
    list->recallAllowed = false;
    // Slot 3 is a single row with data, so only recallAllowed keeps Recall off.
    select(list, {3});
    EXPECT_FALSE(recall->isEnabled());
    list->setEditing(true);
    // Called directly, because the selection itself does not change here.
    list->slotSelectionChanged();
    EXPECT_FALSE(store->isEnabled()) << "every button is off while a cell is edited";
}

// toggleProtect flips a single row, so the list has to choose which rows to flip. With only slot 2
// protected, flipping all four would protect 1 and 3 instead of leaving nothing protected.
TEST_F(ListButtonsTest, ProtectOnAMixedSelectionUnprotectsTheProtectedOnes)
{
    lib.protectedSlots.insert(2);
    select(list, {1, 2, 3, 4});
    list->Protect();
    EXPECT_TRUE(lib.protectedSlots.isEmpty());
    // Nothing is protected now, so the same call protects the rows that hold data; slot 4 is empty
    // and is skipped.
    select(list, {1, 2, 3, 4});
    list->Protect();
    EXPECT_EQ(lib.protectedSlots, (QSet<int> {1, 2, 3})) << "empty entries are left alone";
}

TEST_F(ListButtonsTest, StoreAsksForEveryRowWhenThePreferenceSaysSoAndGoesOnAfterAnError)
{
    prefs.SetPref(CListWidge_qarn3::kPrefConfirmStore, true);
    dialogs.buttonAnswer = 0; // Yes
    // Only the middle row fails, which shows whether the loop carries on to slot 4.
    lib.storeErrors[2] = QStringLiteral("Slot 2 is busy");
    QList<int> stored;
    // Collects the rows that report success; the row with the error must not appear among them.
    QObject::connect(list, &CListWidge_qarn3::stored, list,
                     [&](CListWidgeItem_qarn3* row) { stored.append(row->entryNumber()); });
    select(list, {1, 2, 4});
    list->Store();
    // The question comes before the attempt, so slot 2 is asked about even though its store then
    // fails.
    EXPECT_EQ(dialogs.asked, (QStringList {QStringLiteral("Store to Scene Memory #001?"),
                                           QStringLiteral("Store to Scene Memory #002?"),
                                           QStringLiteral("Store to Scene Memory #004?")}));
    EXPECT_EQ(dialogs.informed, QStringList {QStringLiteral("Slot 2 is busy")});
    EXPECT_EQ(stored, (QList<int> {1, 4}));
    dialogs.asked.clear();
    dialogs.buttonAnswer = 1; // No
    select(list, {5});
    list->Store();
    // Slot 5 was empty, so a missing key proves that the answer No prevented the store.
    EXPECT_FALSE(lib.entries.contains(5));
}

// An operation's error box comes up with no progress box over it (the
// progress box's delay runs out while the user reads the box), and once it is
// answered the operation goes on with the next row.
TEST_F(ListButtonsTest, ErrorBoxesComeUpWithNoProgressBoxOverThem)
{
    enum Operation { Store, Clear, Protect };
    struct Case {
        Operation operation;
        bool confirm;
        const char* name;
    } cases[] = {{Store, false, "store"},
                 {Store, true, "store after its question"},
                 {Clear, false, "clear"},
                 {Protect, false, "protect"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.SetPref(CListWidge_qarn3::kPrefConfirmStore, c.confirm);
        // The cases share one library, and the earlier ones store to, clear or protect slot 2, so
        // data, protection and errors are set afresh each time.
        lib.entries[1] = "one";
        lib.entries[2] = "two";
        lib.protectedSlots.clear();
        lib.storeErrors = {{1, QStringLiteral("Slot 1 is busy")}};
        lib.clearErrors = lib.storeErrors;
        lib.protectErrors = lib.storeErrors;
        dialogs.informed.clear();
        dialogs.buttonAnswer = 0; // Yes
        QStringList covering;
        // Called while the error box is open, the only moment at which a covering progress box
        // could be seen.
        dialogs.whileInforming = [&] { covering << TestDialogs::progressBoxesShownAfterTheirDelay(); };
        select(list, {1, 2});
        switch (c.operation) {
        case Store:
            list->Store();
            EXPECT_EQ(lib.entries.value(2), QByteArray("stored")) << "the next row is stored";
            break;
        case Clear:
            list->Clear();
            EXPECT_FALSE(lib.entries.contains(2)) << "the next row is cleared";
            break;
        case Protect:
            list->Protect();
            EXPECT_TRUE(lib.protectedSlots.contains(2)) << "the next row is protected";
            break;
        }
        // The callback refers to covering, which ends with this pass of the loop, so it must be
        // removed before then.
        dialogs.whileInforming = nullptr;
        EXPECT_EQ(dialogs.informed, QStringList {QStringLiteral("Slot 1 is busy")});
        EXPECT_TRUE(covering.isEmpty()) << "a progress box covered the error";
        EXPECT_EQ(lib.entries.value(1), QByteArray("one")) << "the row with the error keeps its data";
    }
}

// Runs on one library from start to end, so each step depends on the data the steps before it left
// behind.
TEST_F(ListButtonsTest, RecallClearAndUndo)
{
    prefs.SetPref(CListWidge_qarn3::kPrefConfirmRecall, true);
    dialogs.buttonAnswer = 1;
    select(list, {3});
    list->Recall();
    EXPECT_EQ(dialogs.asked, QStringList {QStringLiteral("Recall from Scene Memory #003?")});
    // recallEntry does nothing but write to the log, so the log tells whether the recall took
    // place.
    EXPECT_FALSE(lib.log.contains(QStringLiteral("recall 3")));
    dialogs.buttonAnswer = 0;
    list->Recall();
    EXPECT_TRUE(lib.log.contains(QStringLiteral("recall 3")));

    select(list, {1});
    // Storing replaces "one" with "stored" and keeps "one" as the undo data, which Undo then puts
    // back.
    list->Store();
    EXPECT_TRUE(undo->isEnabled());
    list->Undo(true);
    EXPECT_EQ(lib.entries.value(1), QByteArray("one"));

    lib.protectedSlots.insert(2);
    select(list, {1, 2});
    list->Clear();
    EXPECT_FALSE(lib.entries.contains(1));
    EXPECT_TRUE(lib.entries.contains(2)) << "a protected slot is not cleared";
    // ClearAll ignores the selection: slot 3 was not selected and still goes, while the protected
    // slot 2 stays.
    list->ClearAll();
    EXPECT_EQ(lib.entries.keys(), QList<int> {2});
}

// Lists that keep the selected row in the middle of the view. Spacer rows at both ends let the
// first and last slots reach the middle too.
class CentredListTest : public LibraryListTest {
protected:
    // Five spacer rows above and below ten slots.
    CListWidge_qarn3* centredList(TestLibrary& lib)
    {
        auto* list = new CListWidge_qarn3(window.get(), "centred");
        list->setColSizes(QStringLiteral("40;120"));
        list->setColTitles(QStringLiteral("#;Title"));
        auto spacer = [&](int number) {
            auto* r = new SlotRow(number, list, &lib, model.get());
            r->setSpacer(true);
            list->insertItem(r);
        };
        // Rows go in at the top, so the spacers for the bottom come first. The finished list has
        // spacers in rows 0 to 4, slots in 5 to 14 and spacers in 15 to 19.
        for (int i = 0; i < 5; ++i)
            spacer(CListWidgeItem_qarn3::kSpacerBelow);
        for (int n = 9; n >= 0; --n)
            list->insertItem(new SlotRow(n, list, &lib, model.get()));
        for (int i = 0; i < 5; ++i)
            spacer(CListWidgeItem_qarn3::kSpacerAbove);
        list->setDoCentreSel(true);
        list->move(0, 0);
        // Leaves room for exactly five rows of 24 pixels besides the header and the frame; the
        // spacer and page counts in the test follow from this.
        list->resize(200, list->header()->height() + 24 * 5 + 2 * list->frameWidth());
        window->show();
        QCoreApplication::processEvents();
        return list;
    }
    int selectedNumber(CListWidge_qarn3* list)
    {
        // No selection or several rows give -99, so a comparison with a slot number fails in both
        // cases.
        const auto rows = list->selectedRows();
        return rows.size() == 1 ? rows.first()->entryNumber() : -99;
    }
    // Counts the spacers of one kind that are not hidden; the list hides those it does not need
    // for the height of its view.
    int visibleSpacers(CListWidge_qarn3* list, int number)
    {
        int n = 0;
        for (int i = 0; i < list->rowCount(); ++i)
            if (list->row(i)->isSpacer() && list->row(i)->entryNumber() == number && !list->row(i)->isHidden())
                ++n;
        return n;
    }
};

TEST_F(CentredListTest, SpacersKeepTheSelectionCentredAndAreNeverSelected)
{
    TestLibrary lib;
    fillSlots(lib, 10);
    auto* list = centredList(lib);
    // Five rows are in view, so the middle one has two above and two below it; the other three
    // spacers on each side are hidden.
    EXPECT_EQ(visibleSpacers(list, CListWidgeItem_qarn3::kSpacerAbove), 2) << "half a view of spacers above";
    EXPECT_EQ(visibleSpacers(list, CListWidgeItem_qarn3::kSpacerBelow), 2);
    list->row(3)->setSelected(true); // a spacer above the slots
    EXPECT_EQ(selectedNumber(list), 0) << "a spacer above gives the first slot";
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(selectedNumber(list), 9);
    // The next row is a spacer, and moving onto it would leave no slot selected.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(selectedNumber(list), 9) << "Down onto a spacer is swallowed";
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_PageDown);
    // From slot 0, half of five rows rounded down is 2.
    EXPECT_EQ(selectedNumber(list), 2) << "half a page of five rows";
    // A delta of -120 is one notch of a standard wheel.
    QWheelEvent towardsUser(QPointF(20, 40), list->viewport()->mapToGlobal(QPointF(20, 40)), QPoint(), QPoint(0, -120),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &towardsUser);
    EXPECT_EQ(selectedNumber(list), 3) << "one notch towards the user moves down one slot";
    EXPECT_FALSE(list->isExpandedMode());
}

TEST_F(LibraryListTest, TheNumericCellEditorDeliversTheNumberToItsReceiver)
{
    TestLibrary lib;
    auto* list = makeList(lib, 4);
    auto* receiver = new CTextSlider_qarn3(window.get());
    receiver->setNamedAddress(QStringLiteral("FEkSetupOmniDelay/kDelayTime"));
    // One whole unit in the text is 48 steps of the value, so the "2.0" entered below arrives as 2
    // * 48 = 96.
    receiver->setRangeDiv(48);
    receiver->move(250, 0);
    window->show();
    bindWindow(0);
    // The receiver has to be bound to the model before the editor can deliver to it.
    ASSERT_TRUE(receiver->memAPIReady());
    list->doNumEditBox(list->row(1), receiver, QStringLiteral("1.0"), QString(), list->cellRect(list->row(1), 1));
    auto* box = list->viewport()->findChild<QLineEdit*>(QString::fromLatin1(NS_Utilities::CNumEdit_qarn3::kBoxName));
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("2.0"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(receiver->value(), 96);
    // Objects given to deleteLater go only when their deferred delete event is handled, so these
    // events are sent by hand before looking for the box again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list->viewport()->findChild<QLineEdit*>(QString::fromLatin1(NS_Utilities::CNumEdit_qarn3::kBoxName)),
              nullptr)
        << "the editor's host goes when the entry is done";
}

TEST_F(LibraryListTest, TheValuePopupOfACellShowsTheModelsListAndReportsTheChoice)
{
    TestLibrary lib;
    auto* list = makeList(lib, 4);
    window->show();
    QStringList texts;
    // The expected entries come from the model itself, so the test holds whatever texts the list
    // contains.
    ASSERT_EQ(model->MAPI_getTextList(15, &texts), S_OK);
    list->doPopup(list->row(2), 1, 1, list->cellRect(list->row(2), 1), 15, model.get(), 7, QSize(40, 12));
    CPopup_qarn3* popup = list->cellPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), QStringLiteral("popup"));
    EXPECT_EQ(popup->entries(), texts);
    EXPECT_TRUE(list->editing());
    // Stands in for the user closing the popup, which is what makes the list report the choice to
    // the row.
    emit popup->closePopup();
    EXPECT_FALSE(list->editing());
    ASSERT_FALSE(lib.log.isEmpty());
    // The log line reads "select", row, column, index, extra. The index is left open, and the 7 at
    // the end is the extra value handed to doPopup, passed through unchanged.
    EXPECT_TRUE(lib.log.last().startsWith(QStringLiteral("select 2 1 "))) << qPrintable(lib.log.last());
    EXPECT_TRUE(lib.log.last().endsWith(QStringLiteral(" 7")));
    EXPECT_TRUE(list->row(2)->isSelected());
}
