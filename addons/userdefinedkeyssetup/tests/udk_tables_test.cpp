// The function table and the page bookmark table as read from their XML
// resources, and the parameter list over them.

#include "addons/userdefinedkeyssetup/udk_page_bookmarks.h"
#include "addons/userdefinedkeyssetup/udk_param_name_table.h"
#include "addons/userdefinedkeyssetup/udk_parameter_list.h"
#include "tests/support/cut_texts.h"
#include "tests/support/qarn_test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {

using Item = ParamNameTable::Item;

// Counts the item itself and then all its descendants by recursion, so a leaf yields 1 and a total
// taken from the root includes the root.
int countItems(const Item* item)
{
    int n = 1;
    for (int i = 0; i < item->childCount(); ++i)
        n += countItems(item->child(i));
    return n;
}

// Searches the direct children only and returns the first exact match. A null parent gives null
// instead of a crash, so calls can be nested: if the outer name is missing, the inner call passes
// the null on to the caller's check.
const Item* named(const Item* parent, const char* name)
{
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->name() == QLatin1String(name))
            return parent->child(i);
    return nullptr;
}

// Column 0 of the top-level rows in list order, whether or not the list is shown.
QStringList texts(const QTreeWidget* list)
{
    QStringList t;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        t << list->topLevelItem(i)->text(0);
    return t;
}

} // namespace

TEST(FunctionTable, ItemsValuesPositionsAndModels)
{
    const ParamNameTable& table = ParamNameTable::instance();
    const Item* root = table.root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(countItems(root), 473);
    // Only children are numbered by position. The root has no parent to number it, so it keeps the
    // -1 that stands for an entry without a value.
    EXPECT_EQ(root->value(), -1);
    ASSERT_EQ(root->childCount(), 22);
    EXPECT_EQ(root->child(0)->name(), QStringLiteral("NO ASSIGN"));
    EXPECT_EQ(root->child(0)->value(), 0);
    EXPECT_EQ(root->child(21)->name(), QStringLiteral("HOME"));
    EXPECT_EQ(root->child(21)->value(), 21);

    const Item* direct = named(named(root, "SCENE"), "DIRECT RECALL");
    ASSERT_NE(direct, nullptr);
    // Entries 0 to 300, where index, scene number and value agree, as entry 150 shows.
    EXPECT_EQ(direct->childCount(), 301);
    EXPECT_EQ(direct->child(150)->name(), QStringLiteral("SCENE #150"));
    EXPECT_EQ(direct->child(150)->value(), 150);

    const Item* setBySel = named(root, "SET BY SEL");
    QList<int> values;
    for (int i = 0; i < setBySel->childCount(); ++i)
        values << setBySel->child(i)->value();
    // Table order is not value order here: the entry at index 2 has value 6, which position
    // numbering could not give. A stored parameter must therefore be looked up by value and not
    // used as a child index.
    EXPECT_EQ(values, (QList<int> {0, 1, 6, 7, 2, 3, 4, 5}));
    EXPECT_EQ(setBySel->child(1)->labelPixmapName(), QStringLiteral("qarn_udk_label_set_phi.png"));
    EXPECT_EQ(setBySel->child(1)->pixmapName(), QStringLiteral("qarn_udk_icon_set_phi.png"));

    // Value 4 of SOURCE SELECT by model; CH33-48 only where there are 48 channels.
    const Item* source = named(named(root, "MONITOR"), "SOURCE SELECT");
    // Several siblings share value 4 and differ in their model masks, so the lookup has to match
    // both value and model bit. Models 0, 1 and 2 test bits 1, 2 and 4.
    EXPECT_EQ(ParamNameTable::findChildForModel(source, 4, 0)->name(), QStringLiteral("STIN 1"));
    EXPECT_EQ(ParamNameTable::findChildForModel(source, 4, 1)->name(), QStringLiteral("STIN 1"));
    EXPECT_EQ(ParamNameTable::findChildForModel(source, 4, 2)->name(), QStringLiteral("OMNI1-2"));
    const Item* overview = named(named(root, "QARN EDITOR CONTROL"), "OVERVIEW");
    EXPECT_EQ(ParamNameTable::findChildForModel(overview, 2, 0), nullptr);
    EXPECT_NE(ParamNameTable::findChildForModel(overview, 2, 2), nullptr);
}

// Positions count siblings of every model; a value that is no number is 0;
// an unknown model matches none; text that does not parse has no root.
TEST(FunctionTable, ParsingRules)
{
    // The four children cover one rule each. The first has neither value nor model, the second a
    // model only, the third an unknown model and a value that is no number, and the fourth two
    // models and an element that the item parser does not know.
    const ParamNameTable t(QStringLiteral("<item><name>root</name><item><name>a</name></item>"
                                          "<item><model>QARN_ES</model><name>b</name></item>"
                                          "<item><model>OTHER</model><name>c</name><value>x7</value></item>"
                                          "<item><model>QARN_32/QARN_48</model><name>d</name><junk/></item></item>"));
    ASSERT_NE(t.root(), nullptr);
    ASSERT_EQ(t.root()->childCount(), 4);
    EXPECT_EQ(t.root()->child(1)->value(), 1);
    EXPECT_EQ(t.root()->child(1)->modelMask(), 4);
    // The value element is present, so its fallback 0 stands and position 2 is not used. Only an
    // entry left at -1 is numbered.
    EXPECT_EQ(t.root()->child(2)->value(), 0);
    // With no bit set, findChildForModel cannot return this entry for a model, yet it still takes
    // up position 2, which is why the next one has value 3.
    EXPECT_EQ(t.root()->child(2)->modelMask(), 0);
    EXPECT_EQ(t.root()->child(3)->value(), 3);
    EXPECT_EQ(t.root()->child(3)->modelMask(), 3);
    EXPECT_EQ(ParamNameTable(QStringLiteral("<item><name>")).root(), nullptr);
}

TEST(PageBookmarks, MapsByModel)
{
    const PageBookmarkTable& t = PageBookmarkTable::instance();
    EXPECT_EQ(t.size(0), 96);
    EXPECT_EQ(t.size(1), 96);
    // Each model has its own map, so a page listed for several models counts once in each of these
    // sizes.
    EXPECT_EQ(t.size(2), 105);
    // Packs to 0x4D524841. The same code has a different name on model 2 than on models 0 and 1,
    // so a name cannot be found from the code alone.
    const quint32 mrha = PageBookmarkTable::code("MRHA");
    EXPECT_EQ(t.pageName(mrha, 2), QStringLiteral("RACK [Dapple]"));
    EXPECT_EQ(t.pageName(mrha, 0), QStringLiteral("RACK [EXTERNAL HA]"));
    EXPECT_EQ(t.pageName(mrha, 1), QStringLiteral("RACK [EXTERNAL HA]"));
    EXPECT_EQ(t.pageName(0x4D564557, 1), QStringLiteral("OVERVIEW"));
    EXPECT_EQ(t.pageName(PageBookmarkTable::code("ZOPA"), 0), QString());
    EXPECT_EQ(t.pageName(0x4D564557, 3), QString());
    EXPECT_EQ(t.pageName(0, 0), QString());
}

TEST(ParameterListDialog, CascadeSelectionAndHiddenLists)
{
    // Qt needs an application object before the first widget is constructed, so this comes ahead
    // of the dialog.
    qarnTestApp();
    ParameterList dialog(nullptr);
    EXPECT_EQ(dialog.list(0)->topLevelItemCount(), 22);
    // The first argument is the console model. The last three are the key's stored values:
    // function 1, first parameter 2, second parameter 150, each selecting a row in its own list.
    dialog.setup(1, 0, 1, 2, 150);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("labelKeyNo"))->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.list(0)->selectedItems().value(0)->text(0), QStringLiteral("SCENE"));
    EXPECT_EQ(dialog.list(1)->selectedItems().value(0)->text(0), QStringLiteral("DIRECT RECALL"));
    EXPECT_EQ(dialog.list(2)->selectedItems().value(0)->text(0), QStringLiteral("SCENE #150"));
    EXPECT_EQ(dialog.function(), 1);
    EXPECT_EQ(dialog.parameter1(), 2);
    EXPECT_EQ(dialog.parameter2(), 150);
    dialog.show();
    EXPECT_EQ(cutTexts(&dialog), QString());
    // The picture is only written, not compared with anything. Its path starts from the test
    // program's directory, not from the current working directory.
    dialog.grab().save(QDir(QCoreApplication::applicationDirPath())
                           .filePath(QStringLiteral("../window-shots/libqarn3_userdefinedkeyssetup_addon-2.png")));

    // A function without first parameters hides both parameter lists; the
    // hidden second list keeps its selection.
    dialog.setup(1, 3, 19, 0, 999);
    // isHidden() tells whether this list itself was hidden, independent of whether the dialog
    // around it is on screen.
    EXPECT_TRUE(dialog.list(1)->isHidden());
    EXPECT_TRUE(dialog.list(2)->isHidden());
    EXPECT_EQ(dialog.parameter1(), 0);
    // The 150 is left from the first setup() on this same dialog; the 999 just passed does not
    // show up. The check depends on reusing the object and on the order of the two calls.
    EXPECT_EQ(dialog.parameter2(), 150);

    dialog.setup(1, 0, 11, 0, 0); // PAGE BOOKMARK: no second parameters
    EXPECT_TRUE(dialog.list(2)->isHidden());

    // The source list by model.
    ParameterList es(nullptr), channels48(nullptr);
    // Function 5 with first parameter 2 is MONITOR, SOURCE SELECT; only the model differs between
    // this dialog and the next.
    es.setup(2, 0, 5, 2, 1);
    EXPECT_EQ(texts(es.list(2)),
              (QStringList {"STEREO L/R", "MONO(C)", "LCR", "OMNI1-2", "OMNI3-4", "OMNI5-6", "OMNI7-8", "DEFINE"}));
    channels48.setup(1, 0, 5, 2, 1);
    // Skips the three entries that both models begin with and compares the next four, where the ES
    // list has its OMNI pairs.
    EXPECT_EQ(texts(channels48.list(2)).mid(3, 4), (QStringList {"STIN 1", "STIN 2", "STIN 3", "STIN 4"}));

    // A right click or a click below the last item changes nothing.
    channels48.show();
    QTreeWidget* sources = channels48.list(2); // eleven entries: room below them
    const QPoint below(20, sources->viewport()->height() - 2);
    // Makes sure the point really is empty; on a row, the left click below would be a valid choice
    // and the test would prove nothing.
    ASSERT_EQ(sources->itemAt(below), nullptr);
    // The selected row is the first, value 1, while this one has value 4, so a right click that
    // was wrongly accepted would be seen in parameter2().
    const QPoint onFourth = sources->visualItemRect(sources->topLevelItem(3)).center();
    for (auto [button, at] : {std::pair {Qt::RightButton, onFourth}, std::pair {Qt::LeftButton, below}}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, sources->viewport()->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        // The viewport, not the tree widget, receives mouse events in a Qt scroll area.
        // sendEvent() delivers before it returns, so the result can be read at once.
        QCoreApplication::sendEvent(sources->viewport(), &press);
        EXPECT_EQ(channels48.parameter2(), 1);
    }
}
