// The library and scene lists' buttons over the real windows and their
// library rows: the rows drawn selected are the rows Store, Clear and Protect
// act on, the buttons follow them, also after the boxes the operations put up
// (which take the focus, as on a display); and those boxes come up with no
// progress box over them.

#include "addons/libtemplate/tests/lib_windows_fixture.h"

#include <QtTest/QTest>

#include "addons/shared/library/sh_lib_entry.h"
#include "widgets/controls/librarylist/wdg_paired_list.h"
#include "widgets/controls/wdg_onoff_button.h"

namespace {

using namespace NSLibraryList;

class ListOperations : public LibWindows {
protected:
    void SetUp() override
    {
        LibWindows::SetUp();
        prefs.SetPref(CListWidge_qarn3::kPrefConfirmStore, true);
        withPreferences();
        dialogs.boxesTakeFocus = true;
    }
    void TearDown() override
    {
        elsewhere.reset();
        LibWindows::TearDown();
    }
    // A click as the display delivers it to a window that a box left
    // inactive: the press, then the window becomes active, then the release.
    void click(QWidget* target, const QPoint& at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(target, Qt::LeftButton, modifiers, at);
        QApplication::setActiveWindow(target->window());
        QCoreApplication::processEvents();
        QTest::mouseRelease(target, Qt::LeftButton, modifiers, at);
        QCoreApplication::processEvents();
    }
    CListWidgeItem_qarn3* rowOf(CListWidge_qarn3* list, int entry)
    {
        for (int i = 0; i < list->rowCount(); ++i)
            if (CListWidgeItem_qarn3* r = list->row(i); r && !r->isSpacer() && r->entryNumber() == entry)
                return r;
        ADD_FAILURE() << "no row for entry " << entry;
        return nullptr;
    }
    void clickRow(CListWidge_qarn3* list, int entry, Qt::KeyboardModifiers modifiers = {})
    {
        CListWidgeItem_qarn3* r = rowOf(list, entry);
        list->scrollToItem(r);
        const QRect rect = list->visualItemRect(r);
        click(list->viewport(), QPoint(rect.left() + 5, rect.center().y()), modifiers);
    }
    void clickButton(QWidget* window, const char* name)
    {
        auto* button = window->findChild<COnOffButton_qarn3*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        click(button, button->rect().center());
    }
    // Whether the row is painted on the selection's background (not on the
    // list's own), looked at in its first text cell.
    bool drawnSelected(CListWidge_qarn3* list, int entry)
    {
        CListWidgeItem_qarn3* r = rowOf(list, entry);
        list->scrollToItem(r);
        auto shown = [&](int column) {
            const QRect cell = list->cellRect(r, column);
            return !cell.isEmpty() && list->viewport()->rect().contains(cell.topLeft() + QPoint(2, 3));
        };
        int column = 0;
        while (column < list->columnCount() && !(shown(column) && r->isTextCell(list->getRealColumn(column, 0), 0)))
            ++column;
        const QRect cell = list->cellRect(r, column);
        const QImage shot = list->viewport()->grab().toImage();
        return shot.pixelColor(cell.left() + 2, cell.top() + 3) != list->viewport()->palette().color(QPalette::Base);
    }
    QList<int> drawnSelected(CListWidge_qarn3* list, const QList<int>& entries)
    {
        QList<int> drawn;
        for (int e : entries)
            if (drawnSelected(list, e))
                drawn << e;
        return drawn;
    }
    QList<int> valid(CListWidge_qarn3* list, const QList<int>& entries)
    {
        QList<int> out;
        for (int e : entries)
            if (rowOf(list, e)->isEntryValid())
                out << e;
        return out;
    }
    // Runs a sequence of steps, separated by blanks: "41" clicks row 41,
    // "+43" adds row 43 with Ctrl held, "STORE:yn" presses STORE and answers
    // its questions Yes, No (CLEAR, PROTECT, RECALL likewise), "AWAY" makes
    // another window active and "BACK" the list's window again. Returns the
    // questions asked, each as the entry asked about (or the question).
    QStringList run(QWidget* window, CListWidge_qarn3* list, const QString& steps)
    {
        dialogs.asked.clear();
        for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("BACK")) {
                QApplication::setActiveWindow(window);
                QCoreApplication::processEvents();
                continue;
            }
            if (step == QLatin1String("AWAY")) {
                // The user goes to another window: the list's window loses
                // the activation, and the list its focus.
                elsewhere = std::make_unique<QWidget>();
                elsewhere->show();
                QApplication::setActiveWindow(elsewhere.get());
                QCoreApplication::processEvents();
                continue;
            }
            if (step[0].isDigit() || step[0] == QLatin1Char('+')) {
                const bool add = step[0] == QLatin1Char('+');
                clickRow(list, (add ? step.mid(1) : step).toInt(), add ? Qt::ControlModifier : Qt::NoModifier);
                continue;
            }
            const QString button = step.section(QLatin1Char(':'), 0, 0);
            const QString replies = step.section(QLatin1Char(':'), 1);
            int next = 0;
            dialogs.whileAsking = [&] {
                dialogs.buttonAnswer = next < replies.size() && replies[next] == QLatin1Char('y') ? 0 : 1;
                ++next;
            };
            const QByteArray name = "onoff" + button.left(1).toLatin1() + button.mid(1).toLower().toLatin1();
            clickButton(window, name.constData());
            dialogs.whileAsking = nullptr;
        }
        QStringList asked;
        for (const QString& q : std::as_const(dialogs.asked)) {
            const int hash = int(q.lastIndexOf(QLatin1Char('#')));
            asked << (hash >= 0 ? q.mid(hash + 1).chopped(1) : q);
        }
        return asked;
    }
    // The other window of an "AWAY" step.
    std::unique_ptr<QWidget> elsewhere;
    // Store asks about exactly the rows drawn selected, and its button is lit
    // exactly when some are (none of them protected here).
    void expectStoreActsOnTheDrawnRows(QWidget* window, CListWidge_qarn3* list, const QList<int>& entries)
    {
        const QList<int> drawn = drawnSelected(list, entries);
        auto* store = window->findChild<COnOffButton_qarn3*>(QStringLiteral("onoffStore"));
        EXPECT_EQ(store->isEnabled(), !drawn.isEmpty()) << "STORE follows the rows drawn selected";
        QStringList expected;
        for (int e : drawn)
            expected << QString::asprintf("%03d", e);
        if (store->isEnabled()) {
            EXPECT_EQ(run(window, list, QStringLiteral("STORE:nnnnnn")).join(QLatin1Char(';')).toStdString(),
                      expected.join(QLatin1Char(';')).toStdString())
                << "Store asks about the rows drawn selected, and only those";
        }
    }
};

struct Sequence {
    const char* steps;
    const char* asked; // the entries (or questions) asked about, in order, ";"-separated
    QList<int> written; // the entries that hold data afterwards
    QList<int> drawn; // the rows drawn selected afterwards
    QList<int> protectedEntries = {};
};

TEST_F(ListOperations, DynamicsLibraryStoresWhatItShowsSelected)
{
    const Sequence cases[] = {
        {"42 STORE:y 199 STORE:y", "042;199", {42, 199}, {199}},
        {"42 STORE:n 43 STORE:y", "042;043", {43}, {43}},
        {"42 +44 STORE:yn 45 STORE:y", "042;044;045", {42, 45}, {45}},
        {"42 STORE:y STORE:y", "042;042", {42}, {42}},
        {"42 STORE:y +43 STORE:ny", "042;042;043", {42, 43}, {42, 43}},
        {"42 STORE:y CLEAR:y 43 STORE:y", "042;Are you sure you want to clear selection?;043", {43}, {43}},
        {"42 STORE:y CLEAR:n 44 STORE:n", "042;Are you sure you want to clear selection?;044", {42}, {44}},
        // Away from the window its rows are not shown selected, STORE is dark,
        // and a row clicked before the window is active again is the one
        // selected; coming back without a click brings the rows back.
        {"42 AWAY", "", {}, {}},
        {"42 AWAY 43 STORE:n", "043", {}, {43}},
        {"42 +44 AWAY +45 STORE:nn", "045", {}, {45}},
        {"42 +44 AWAY BACK STORE:nn", "042;044", {}, {42, 44}},
    };
    const QList<int> touched {42, 43, 44, 45, 199};
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.steps);
        qDeleteAll(windows);
        windows.clear();
        set(kElemBackupKeySelect, kParamKeySelectSelCh, 0, 10); // an input channel
        LibTemplateExtensions* w = library(kDynamicsLibrary);
        w->resize(800, 600);
        w->targetSelector()->setValue(0);
        focus(w, w->consoleList());
        for (int e : touched)
            rowOf(w->consoleList(), e)->clearEntry();
        ASSERT_TRUE(valid(w->consoleList(), touched).isEmpty());
        EXPECT_EQ(run(w, w->consoleList(), QString::fromLatin1(c.steps)).join(QLatin1Char(';')).toStdString(), c.asked);
        EXPECT_EQ(valid(w->consoleList(), touched), c.written);
        EXPECT_EQ(drawnSelected(w->consoleList(), touched), c.drawn);
        expectStoreActsOnTheDrawnRows(w, w->consoleList(), touched);
        EXPECT_EQ(valid(w->consoleList(), touched), c.written) << "answered No: nothing more written";
    }
}

// The scene list's two halves show one selection, and Store and Protect act
// on it.
TEST_F(ListOperations, SceneListStoresAndProtectsWhatItShowsSelected)
{
    const Sequence cases[] = {
        {"4 STORE:n 5 STORE:y", "004;005", {5}, {5}},
        {"4 STORE:y 5 STORE:y", "004;005", {4, 5}, {5}},
        {"4 STORE:y PROTECT 5 STORE:y", "004;005", {4, 5}, {5}, {4}},
        {"4 STORE:y +5 STORE:ny", "004;004;005", {4, 5}, {4, 5}},
        {"4 +6 STORE:yy PROTECT", "004;006", {4, 6}, {4, 6}, {4, 6}},
    };
    const QList<int> touched {4, 5, 6};
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.steps);
        qDeleteAll(windows);
        windows.clear();
        auto* w = open<LibTemplateExtensions2>(1);
        ASSERT_NE(w, nullptr);
        w->resize(1000, 700);
        focus(w, w->consoleList());
        for (int e : touched) {
            CListWidgeItem_qarn3* r = rowOf(w->consoleList(), e);
            if (r->isProtected())
                r->toggleProtect();
            r->clearEntry();
        }
        ASSERT_TRUE(valid(w->consoleList(), touched).isEmpty());
        EXPECT_EQ(run(w, w->consoleList(), QString::fromLatin1(c.steps)).join(QLatin1Char(';')).toStdString(), c.asked);
        EXPECT_EQ(valid(w->consoleList(), touched), c.written);
        QList<int> protectedEntries;
        for (int e : touched)
            if (rowOf(w->consoleList(), e)->isProtected())
                protectedEntries << e;
        EXPECT_EQ(protectedEntries, c.protectedEntries);
        EXPECT_EQ(drawnSelected(w->consoleList(), touched), c.drawn);
        EXPECT_EQ(drawnSelected(w->consoleList2(), touched), c.drawn) << "the right half shows the same rows";
        if (c.protectedEntries.isEmpty())
            expectStoreActsOnTheDrawnRows(w, w->consoleList(), touched);
    }
}

// Output EQ stored with an input channel selected: the error box comes up
// with no progress box over it (whose delay runs out while the user reads),
// with the question asked before or not.
TEST_F(ListOperations, StoreErrorBoxHasNoProgressBoxOverIt)
{
    struct Case {
        bool confirm;
        const char* steps;
        const char* asked;
        int errors;
    } cases[] = {{true, "4 STORE:y", "004", 1},
                 {false, "4 STORE", "", 1},
                 {false, "4 +5 STORE", "", 2},
                 {true, "4 +5 STORE:yy", "004;005", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        qDeleteAll(windows);
        windows.clear();
        prefs.SetPref(CListWidge_qarn3::kPrefConfirmStore, c.confirm);
        set(kElemBackupKeySelect, kParamKeySelectSelCh, 0, 10); // an input channel
        LibTemplateExtensions* w = library(kOutputEQLibrary);
        w->resize(800, 600);
        focus(w, w->consoleList());
        dialogs.informed.clear();
        QStringList covering;
        int boxes = 0;
        dialogs.whileInforming = [&] {
            ++boxes;
            covering << TestDialogs::progressBoxesShownAfterTheirDelay();
        };
        EXPECT_EQ(run(w, w->consoleList(), QString::fromLatin1(c.steps)).join(QLatin1Char(';')).toStdString(), c.asked);
        dialogs.whileInforming = nullptr;
        EXPECT_EQ(boxes, c.errors);
        EXPECT_EQ(dialogs.informed, QStringList(c.errors, QStringLiteral("Different Kinds of Data")));
        EXPECT_TRUE(covering.isEmpty()) << "a progress box covered the error";
        EXPECT_TRUE(valid(w->consoleList(), {4, 5}).isEmpty());
        const QList<int> selected = c.errors == 1 ? QList<int> {4} : QList<int> {4, 5};
        EXPECT_EQ(drawnSelected(w->consoleList(), {4, 5}), selected) << "the rows stay selected";
    }
}
} // namespace
