// The popup button's own rules (entries, offsets, removals, the confirmation
// veto, the model's text for a value outside the list) and its list's grid.

#include <QSignalSpy>

#include "control_cases.h"
#include "widget_fixture.h"

namespace {
// Stands in for the user's decision: it gives the same answer to each question and records the
// current and the proposed entry. In the tests below 0 lets a pick go and 0x80000008 refuses it.
class Veto : public NS_Utilities::IConfirmUserAction {
public:
    explicit Veto(long answer) : m_answer(answer) { }
    long confirmUserAction(QObject*, int current, int proposed) override
    {
        asked.append({current, proposed});
        return m_answer;
    }
    QList<QPair<int, int>> asked;

private:
    long m_answer;
};
} // namespace

TEST(PopupEntries, EmptyPartsAreDroppedAndTheSameTextIsNotParsedAgain)
{
    // Qt needs its application object before the first widget is constructed. These tests have no
    // fixture, so they ask for it themselves.
    qarnTestApp();
    CPopup_qarn3 popup;
    popup.setLabels(QStringLiteral("A;B;;C"));
    EXPECT_EQ(popup.entries(), (QStringList {"A", "B", "C"}));
    popup.setLabelSizeToContents(true);
    popup.setLabels(QStringLiteral("A;B;C")); // equal to the current entries: nothing happens
    EXPECT_EQ(popup.labelSize(), QSize(37, 16));
}

TEST(PopupEntries, RemovalsKeepTheRawValuesOfTheOthers)
{
    qarnTestApp();
    CPopup_qarn3 popup;
    popup.setLabels(QStringLiteral("a;b;c;d"));
    popup.removeMenuEntry(1);
    // Entries are removed by raw value, not by present position: after "b" is gone "d" stands at
    // index 2, but it is still addressed as 3.
    popup.removeMenuEntry(3);
    EXPECT_EQ(popup.entries(), (QStringList {"a", "c"}));
    EXPECT_EQ(popup.calculateValueFromIndex(0), 0);
    // Index 1 is now "c", which keeps the raw value 2 it had in the full list.
    EXPECT_EQ(popup.calculateValueFromIndex(1), 2);
    popup.removeMenuEntry(3); // no entry has it any more
    EXPECT_EQ(popup.entries().size(), 2);
}

TEST(PopupEntries, GroupOverrideReadsEmptyAfterwards)
{
    qarnTestApp();
    CPopup_qarn3 popup;
    popup.setGroupOverride(QStringLiteral("1;x;16"));
    // A part that isn't a number counts as 0 and keeps its place, unlike an empty label, which is
    // dropped.
    EXPECT_EQ(popup.groupSizes(), (QList<qint16> {1, 0, 16}));
    EXPECT_TRUE(popup.getGroupOverride().isEmpty());
}

TEST(PopupList, GroupsByPrefixOverrideAndRows)
{
    const QStringList inputs {"IN1", "IN2", "IN3", "IN4", "IN5", "IN6", "IN7", "IN8", "ST1", "ST2"};
    const QList<int> byPrefix = CPopupItem::groupSizes(inputs, true, {}, 2);
    EXPECT_EQ(byPrefix, (QList<int> {8, 2}));
    // A group starts on a new row: eight entries in 4 columns take two rows, and the two of the
    // next group take a third.
    EXPECT_EQ(CPopupItem::rowTable(byPrefix, 4).size(), 3);
    // The override wins over the prefixes, and its last size repeats until the entries run out: 3
    // + 3 + 3 leaves 1 of the 10.
    EXPECT_EQ(CPopupItem::groupSizes(inputs, true, {3}, 1), (QList<int> {3, 3, 3, 1}));
    EXPECT_EQ(CPopupItem::groupSizes(inputs, false, {}, 1), QList<int> {10});
    // Five entries need two rows of 4 columns and are spread 3 and 2, not 4 and 1. Cells without
    // an entry hold -1.
    const auto rows = CPopupItem::rowTable({5}, 4);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QList<int> {0, 1, 2, -1}));
    EXPECT_EQ(rows[1], (QList<int> {3, 4, -1, -1}));
    EXPECT_EQ(CPopupItem::rowTable({3}, 0).size(), 3) << "a column count below 1 counts as 1";
}

class PopupTest : public WidgetFixture {
protected:
    // The popup belongs to the fixture's window and follows the model only after bindWindow().
    CPopup_qarn3* popup(const char* address, const QString& labels)
    {
        auto* p = new CPopup_qarn3(window.get(), "popup");
        p->resize(40, 14);
        p->setLabels(labels);
        p->setNamedAddress(QString::fromLatin1(address));
        return p;
    }
};

TEST_F(PopupTest, TheFirstEntryWritesTheParametersMinimum)
{
    auto* p = popup("FEkInputPan/kChannelPan", QStringLiteral("L63;L62;L61"));
    window->show();
    bindWindow(4);
    // The offset is added to the index to get the parameter value: index 0 gives -63, and index 1,
    // "L62", would give -62.
    EXPECT_EQ(p->valueOffset(), -63);
    p->setSelection(0);
    ASSERT_EQ(model->writes().size(), 1);
    EXPECT_EQ(model->writes()[0].value, -63);
}

TEST_F(PopupTest, AValueOutsideTheListShowsTheModelsTextAndNoSelection)
{
    auto* p = popup("FEkInputHA/kHAGain", QStringLiteral("0;1;2"));
    window->show();
    bindWindow(0);
    QSignalSpy selections(p, qOverload<int>(&CPopup_qarn3::selectionChanged));
    // The list covers the values 0 to 2. For 7 the selection becomes -1, while the raw selection
    // keeps the model's value, and nothing may be written back over it.
    modelChange(p->boundElement(), p->boundParameter(), p->boundChannel(), 7);
    EXPECT_EQ(p->currentSelection(), -1);
    EXPECT_EQ(p->currentRawSelection(), 7);
    ASSERT_FALSE(selections.isEmpty());
    EXPECT_EQ(selections.last().at(0).toInt(), -1);
    EXPECT_TRUE(model->writes().isEmpty());
}

TEST_F(PopupTest, TheConfirmationHookVetoesOrLetsThePickGo)
{
    auto* p = popup("FEkInputHA/kHAGain", QStringLiteral("0;1;2;3"));
    window->show();
    bindWindow(0);
    Veto refuse(0x80000008L);
    p->setUserConfirmAction(&refuse);
    p->setSelectionConfirm(2);
    ASSERT_EQ(refuse.asked.size(), 1);
    // The hook is asked before anything changes, with the current entry 0 and the proposed entry
    // 2.
    EXPECT_EQ(refuse.asked[0], qMakePair(0, 2));
    EXPECT_EQ(p->currentSelection(), 0);
    EXPECT_TRUE(model->writes().isEmpty());
    Veto allow(0);
    p->setUserConfirmAction(&allow);
    // The same pick as before, so only the hook's answer can account for the different outcome.
    p->setSelectionConfirm(2);
    EXPECT_EQ(p->currentSelection(), 2);
    ASSERT_EQ(model->writes().size(), 1);
    EXPECT_EQ(model->writes()[0].value, 2);
}

TEST_F(PopupTest, SelectingTheCurrentEntryAgainEmitsOnlyWithAlwaysEmit)
{
    auto* p = popup("FEkInputHA/kHAGain", QStringLiteral("0;1;2"));
    bindWindow(0);
    QSignalSpy selections(p, qOverload<int>(&CPopup_qarn3::selectionChanged));
    // Entry 0 is already current after binding, so this is no change of selection.
    p->setSelection(0);
    EXPECT_TRUE(selections.isEmpty());
    p->setAlwaysEmitSelectionChanged(true);
    p->setSelection(0);
    EXPECT_EQ(selections.size(), 1);
}

TEST_F(PopupTest, RemovedEntriesKeepWritingTheirOwnValues)
{
    auto* p = popup("FEkInputHA/kHAGain", QStringLiteral("0;1;2;3;4;5"));
    window->show();
    bindWindow(0);
    // Both ends are included: the raw values 1, 2 and 3 go. Index 1 is then "4", and selecting it
    // must write 4, not 1.
    p->removeMenuRange(1, 3);
    EXPECT_EQ(p->entries(), (QStringList {"0", "4", "5"}));
    p->setSelection(1);
    ASSERT_EQ(model->writes().size(), 1);
    EXPECT_EQ(model->writes()[0].value, 4);
}

TEST_F(PopupTest, ADisabledPopupWithoutGreyShowsDashes)
{
    auto* p = popup("FEkInputHA/kHAGain", QStringLiteral("0;1;2"));
    window->show();
    bindWindow(0);
    EXPECT_EQ(p->text(), QStringLiteral("0"));
    p->setEnabled(false);
    EXPECT_EQ(p->text(), QStringLiteral("---"));
    p->setGreyOnDisable(true);
    // The popup is enabled and disabled again so that it goes through the change with the new
    // setting in force.
    p->setEnabled(true);
    p->setEnabled(false);
    EXPECT_EQ(p->text(), QStringLiteral("0"));
}

TEST_F(PopupTest, ListKeysWalkTheColumnsAndSameTextsChooseTheFirst)
{
    // "A2" stands at both 1 and 5, which the last step relies on. With grouping off below, the six
    // entries form one block of two rows.
    auto* p = popup("FEkInputHA/kHAGain", QStringLiteral("A1;A2;A3;A4;A5;A2"));
    p->setColumnsCount(4);
    p->setGrouping(false);
    window->show();
    bindWindow(0);
    p->dynamicPopup();
    CPopupItem* list = p->PopupItem();
    ASSERT_NE(list, nullptr);
    // Rows: [0 1 2 -] [3 4 5 -]. Down from entry 3 (last row, column 0) goes to the top of column 1.
    QTest::keyClick(list, Qt::Key_Right); // cursor from the current entry 0 to 1
    EXPECT_EQ(list->hoverIndex(), 1);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->hoverIndex(), 4);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->hoverIndex(), 2);
    // Three steps left from entry 2 pass 1 and 0 and wrap round to 5.
    QTest::keyClick(list, Qt::Key_Left);
    QTest::keyClick(list, Qt::Key_Left);
    QTest::keyClick(list, Qt::Key_Left);
    EXPECT_EQ(list->hoverIndex(), 5) << "left from the first entry goes to the last";
    QTest::keyClick(list, Qt::Key_Return); // "A2" twice: the first one is chosen
    EXPECT_EQ(p->currentSelection(), 1);
    ASSERT_EQ(model->writes().size(), 1);
    EXPECT_EQ(model->writes()[0].value, 1);
}

TEST_F(PopupTest, EntriesFromAModelListAreBuiltOnceAndRebuiltOnRequest)
{
    auto* p = popup("FEkInputHA/kHAGain", QString());
    p->setTableId(1001);
    // The spy must exist before the window is shown and bound, or it would miss the first creation
    // of the list.
    QSignalSpy created(p, &CPopup_qarn3::dynamicListCreated);
    window->show();
    bindWindow(0);
    QStringList list;
    ASSERT_EQ(model->MAPI_getTextList(1001, &list), 0);
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(p->entries(), list);
    EXPECT_EQ(p->tableId(), 1001);
    EXPECT_EQ(created.size(), 1);
    // An entry other than the first is chosen, so that the value written again after the rebuild
    // can't be mistaken for a fall back to 0.
    p->setSelection(2);
    model->clearWrites();
    p->forceDynamicListRecreation(0);
    EXPECT_EQ(created.size(), 2);
    ASSERT_EQ(model->writes().size(), 1) << "the current entry is written again";
    EXPECT_EQ(model->writes()[0].value, 2);
}
