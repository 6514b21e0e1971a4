// The host's menu bar as a user works it with the mouse and the keyboard:
// the editor online with the console simulator, every add-on of the bundle
// loaded, each item of every menu of the bar (and of their submenus) clicked
// with the mouse, the bar's item first and then the menu's, and its action
// runs; each key the menus show, pressed in a workspace window, runs its
// item. scripts/ci-extra.sh runs the test on an X server (the xcb platform)
// too, where the menus are windows of the window system and the desktop's
// keys are those of X. Help > Help opens the user guide that the build puts
// into the bundle.

#include "genericeditor/ge_plugin.h"
#include "platform/host/host_midi.h"
#include "platform/host/host_session.h"
#include "platform/host/host_window.h"
#include "platform/host/tests/host_test_run.h"
#include "platform/memapi/imemapi.h"
#include "tests/support/document_catcher.h"
#include "tests/support/qarn_test_app.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The editor's user guide, where Help > Help looks for it.
const QString kGuide = QStringLiteral(QARN_TEST_BUNDLE_DIR "/Resources/VD_QARN_V3.pdf");

// Closes every modal dialog an item opens, and counts them; a question
// whether to save is answered No.
struct ModalCloser {
    QTimer timer;
    int closed = 0;
    QStringList boxTexts;
    ModalCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            ++closed;
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box)
                boxTexts << box->text();
            if (box && box->button(QMessageBox::No))
                box->button(QMessageBox::No)->click();
            else
                modal->close();
        });
        timer.start(50);
    }
};

// An item of a menu of the bar, by the titles of the menus on the way to it
// (outermost first) and its text: some menus make their items afresh each
// time they open.
struct Item {
    QStringList path;
    QString text;
    QString name() const { return (path + QStringList {text}).join(QStringLiteral(" > ")).remove(QLatin1Char('&')); }
};
void itemsOf(QStringList path, QMenu* menu, QList<Item>* out)
{
    path << menu->title();
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (a->menu())
            itemsOf(path, a->menu(), out);
        else
            *out << Item {path, a->text()};
    }
}

QAction* actionIn(const QList<QAction*>& actions, const QString& text, bool submenu)
{
    for (QAction* a : actions)
        if (!a->isSeparator() && a->isVisible() && bool(a->menu()) == submenu &&
            (submenu ? a->menu()->title() : a->text()) == text)
            return a;
    return nullptr;
}

// A click as a hand makes it: the button is held for a moment, while the
// program runs its events.
void click(QWidget* w, const QPoint& at)
{
    QTest::mouseMove(w, at);
    pump([] { return false; }, 50);
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    pump([] { return false; }, 100);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

// Clicks the way to the item with the mouse: the bar's item, then each
// submenu's item; returns the item in its open menu (null, with why, when a
// menu does not open or the item is not there).
QAction* openTo(QMenuBar* bar, const Item& item, QMenu** open, QString* why)
{
    QAction* step = actionIn(bar->actions(), item.path.first(), true);
    if (!step) {
        *why = QStringLiteral("the menu is gone from the bar");
        return nullptr;
    }
    const QPoint onBar = bar->actionGeometry(step).center();
    click(bar, onBar);
    QMenu* menu = step->menu();
    if (!pump([&] { return menu->isVisible(); }, 5000)) {
        *why = QStringLiteral("the bar's item did not open its menu");
        return nullptr;
    }
    for (int i = 1; i < item.path.size(); ++i) {
        QAction* sub = actionIn(menu->actions(), item.path.at(i), true);
        if (!sub) {
            *why = QStringLiteral("the submenu %1 is not there").arg(item.path.at(i));
            return nullptr;
        }
        const QPoint at = menu->actionGeometry(sub).center();
        click(menu, at);
        menu = sub->menu();
        if (!pump([&] { return menu->isVisible(); }, 5000)) {
            *why = QStringLiteral("the submenu %1 did not open").arg(item.path.at(i));
            return nullptr;
        }
    }
    QAction* action = actionIn(menu->actions(), item.text, false);
    if (!action) {
        *why = QStringLiteral("the item is not in the open menu");
        return nullptr;
    }
    *open = menu;
    return action;
}

// Moves onto the item of the open menu and clicks it.
void clickItem(QMenu* menu, QAction* action)
{
    const QPoint at = menu->actionGeometry(action).center();
    click(menu, at);
}

// The editor online with the console simulator in a host window, as a user
// starts it: start() returns once the synchronisation that the editor starts
// by itself when the console comes online is over.
struct OnlineEditor {
    SocketConsole console;
    HostRun run {console.midi};
    HostMainWindow window {run.session};
    ::testing::AssertionResult start()
    {
        if (!console.connected)
            return ::testing::AssertionFailure() << qPrintable(console.error);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return ::testing::AssertionFailure() << "the window is not shown";
        if (!run.start(window.PageHandle(), window.PageRect()))
            return ::testing::AssertionFailure() << qPrintable(run.message());
        IMemAPI* model = static_cast<CompIMPInitialise*>(run.session->Plugin())->Model();
        if (!model || !pump([&] { return (model->MAPI_online() & 3) == 3; }, 20000))
            return ::testing::AssertionFailure() << "the console did not come online";
        if (!pump([&] { return window.editorItem(QStringLiteral("Save Session...")) != nullptr; }, 10000))
            return ::testing::AssertionFailure() << "the editor's menus did not come";
        pump([] { return QApplication::activeModalWidget() == nullptr; }, 30000);
        pump([] { return false; }, 1000);
        return ::testing::AssertionSuccess();
    }
};

// The build's bundle with every add-on, settings of the test's own.
class HostMenuMouse : public ::testing::Test {
protected:
    void SetUp() override { qarnTestApp(); }

private:
    HostTestSettings m_settings;
};

// An item of the bar's menus that has keys, by its name.
struct KeyedItem {
    QString name;
    QAction* action;
};
void keyedItemsOf(const QString& path, QMenu* menu, QList<KeyedItem>* out)
{
    const QString here = path + QString(menu->title()).remove(QLatin1Char('&')) + QStringLiteral(" > ");
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (a->menu())
            keyedItemsOf(here, a->menu(), out);
        else if (!a->shortcuts().isEmpty())
            *out << KeyedItem {here + QString(a->text()).remove(QLatin1Char('&')), a};
    }
}

// Makes one of the workspace's windows the active one, with the keyboard's
// focus inside it as a click into it leaves it: the n-th, in the order they
// were made, of those shown (after opening one with the item when none is).
// Null when the focus is not there.
QMdiSubWindow* focusInWindow(QMainWindow* host, const PageWindows& page, int n, QAction* open)
{
    if (page.visible().isEmpty()) {
        open->trigger();
        pump([&] { return !page.visible().isEmpty(); }, 10000);
    }
    const QList<QMdiSubWindow*> shown = page.visible();
    if (shown.isEmpty())
        return nullptr;
    QMdiSubWindow* sub = shown.at(n % shown.size());
    host->activateWindow();
    if (!QTest::qWaitForWindowActive(host))
        return nullptr;
    page.workspace->setActiveSubWindow(sub);
    const auto inside = [sub] {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == sub || sub->isAncestorOf(focus));
    };
    // A window may be active with no focus widget (Sends On Fader opens
    // so): its frame then takes the focus itself.
    if (!pump(inside, 500))
        sub->setFocus(Qt::MouseFocusReason);
    return pump(inside, 2000) ? sub : nullptr;
}

// The texts of the actions whose triggered() came while it was there, each as
// often as it came.
struct TriggerLog {
    QObject receiver;
    QStringList ran;
    explicit TriggerLog(const QList<QAction*>& watched)
    {
        for (QAction* a : watched)
            QObject::connect(a, &QAction::triggered, &receiver, [this, text = a->text()] { ran << text; });
    }
};

} // namespace

TEST_F(HostMenuMouse, EveryItemOfEveryMenuRunsWhenClicked)
{
    DocumentCatcher desktop;

    OnlineEditor editor;
    ASSERT_TRUE(editor.start());
    HostRun& run = editor.run;

    QMenuBar* bar = editor.window.menuBar();
    QList<Item> items;
    for (QAction* a : bar->actions())
        if (a->menu() && a->isVisible())
            itemsOf({}, a->menu(), &items);
    QStringList menus;
    for (QAction* a : bar->actions())
        menus << a->text().remove(QLatin1Char('&'));
    for (const char* expected : {"File", "Edit", "Synchronization", "Windows", "Help"})
        EXPECT_TRUE(menus.contains(QLatin1String(expected))) << qPrintable(menus.join(QLatin1Char(',')));
    ASSERT_GT(items.size(), 10);

    // Quit comes last: it ends the session.
    std::stable_partition(items.begin(), items.end(), [](const Item& i) {
        return QString(i.text).remove(QLatin1Char('&')) != QLatin1String("Quit");
    });
    ModalCloser modal;
    QStringList clicked, missing;
    for (const Item& item : std::as_const(items)) {
        SCOPED_TRACE(qPrintable(item.name()));
        QString why;
        QMenu* menu = nullptr;
        QAction* action = openTo(bar, item, &menu, &why);
        if (!action || !action->isEnabled()) {
            // An item that another one took away (a menu made afresh) or
            // switched off.
            missing << item.name() + QStringLiteral(": ") + (action ? QStringLiteral("disabled") : why);
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            continue;
        }
        QSignalSpy triggered(action, &QAction::triggered);
        clickItem(menu, action);
        EXPECT_TRUE(pump([&] { return triggered.count() > 0; }, 5000)) << "the click did not run the item";
        // What the item opened settles; a modal dialog is closed by then.
        pump([] { return QApplication::activeModalWidget() == nullptr && !QApplication::activePopupWidget(); }, 15000);
        pump([] { return false; }, 100);
        clicked << item.name();
    }
    if (!missing.isEmpty())
        std::printf("not clicked:\n%s\n", qPrintable(missing.join(QLatin1Char('\n'))));
    for (const char* name :
         {"File > New Session", "File > Open Session...", "File > Save Session As...", "File > System Setup...",
          "File > Mixer Setup...", "File > Create User Key...", "File > Quit"})
        EXPECT_TRUE(clicked.contains(QLatin1String(name))) << name << " was not clicked:\n"
                                                           << qPrintable(clicked.join(QLatin1Char('\n')));
    // Open, Save As and the setups asked in modal dialogs; Help handed the
    // guide to the desktop without a warning; Quit ended the session.
    EXPECT_GE(modal.closed, 2);
    EXPECT_EQ(desktop.files, QStringList {QFileInfo(kGuide).absoluteFilePath()});
    EXPECT_FALSE(modal.boxTexts.join(QLatin1Char('\n')).contains(QStringLiteral("help document")))
        << qPrintable(modal.boxTexts.join(QLatin1Char('\n')));
    EXPECT_TRUE(pump([&] { return run.finished.count() > 0; }, 20000)) << "Quit did not end the session";
}

// Every key that the menus show, pressed while the keyboard's focus is in a
// workspace window (whose frame has keys of its own), runs its item and no
// other; so does each key the frames keep for their own items, which no menu
// item holds; and Alt with a menu's underlined letter opens that menu there.
TEST_F(HostMenuMouse, EveryKeyOfTheMenusRunsItsItemFromAWorkspaceWindow)
{
    DocumentCatcher desktop;
    OnlineEditor editor;
    ASSERT_TRUE(editor.start());
    PageWindows page;
    ASSERT_TRUE(page.find(editor.window.PageContainer()));
    QAction* open = page.item({QStringLiteral("&Windows"), QStringLiteral("Overview"), QStringLiteral("CH 1-16")});
    ASSERT_NE(open, nullptr);

    QMenuBar* bar = editor.window.menuBar();
    QList<KeyedItem> items;
    for (QAction* a : bar->actions())
        if (a->menu() && a->isVisible())
            keyedItemsOf(QString(), a->menu(), &items);
    QList<QAction*> itemActions;
    QList<QKeySequence> itemKeys;
    for (const KeyedItem& item : std::as_const(items)) {
        itemActions << item.action;
        itemKeys << item.action->shortcuts();
    }
    ASSERT_GT(items.size(), 20);
    // Quit comes last: it ends the session. (It has the desktop's key, which
    // the offscreen platform has none for.)
    const auto isQuit = [](const KeyedItem& i) { return i.name == QLatin1String("File > Quit"); };
    std::stable_partition(items.begin(), items.end(), [&](const KeyedItem& i) { return !isQuit(i); });

    ModalCloser modal;
    int turn = 0;
    const auto nextWindow = [&] { return focusInWindow(&editor.window, page, turn++, open); };
    // Presses the key with the focus in the window: it runs the action once
    // and nothing else of the menus and the frame, and then done() comes.
    const auto press = [&](QMdiSubWindow* sub, const QKeySequence& key, QAction* expected,
                           const std::function<bool()>& done) {
        if (!sub) {
            ADD_FAILURE() << "no workspace window takes the focus";
            return;
        }
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 in %2").arg(key.toString(), sub->widget()->windowTitle())));
        QList<QAction*> others = itemActions + sub->actions();
        others.removeAll(expected);
        TriggerLog log(others);
        QSignalSpy triggered(expected, &QAction::triggered);
        QTest::keySequence(QApplication::focusWidget(), key);
        EXPECT_EQ(triggered.count(), 1) << "the key did not run its item";
        EXPECT_EQ(log.ran, QStringList()) << "the key ran other items";
        EXPECT_TRUE(pump(done, 15000)) << "what the item does did not happen";
        // What the item opened settles; a modal dialog is closed by then.
        pump([] { return QApplication::activeModalWidget() == nullptr && !QApplication::activePopupWidget(); }, 15000);
        pump([] { return false; }, 100);
    };

    for (QAction* title : bar->actions()) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(title->text());
        if (!title->menu() || !title->isVisible() || mnemonic.isEmpty())
            continue;
        SCOPED_TRACE(qPrintable(title->text()));
        QMenu* menu = title->menu();
        QMdiSubWindow* sub = nextWindow();
        ASSERT_NE(sub, nullptr);
        TriggerLog log(itemActions + sub->actions());
        QTest::keySequence(QApplication::focusWidget(), mnemonic);
        EXPECT_TRUE(pump([&] { return menu->isVisible(); }, 5000)) << qPrintable(mnemonic.toString());
        EXPECT_EQ(log.ran, QStringList());
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // The frames' own keys: the frame's Close closes it.
    QMdiSubWindow* sub = nextWindow();
    ASSERT_NE(sub, nullptr);
    const QList<QAction*> own = sub->actions();
    for (int i = 0; i < own.size(); ++i)
        for (const QKeySequence& key : own.at(i)->shortcuts()) {
            EXPECT_FALSE(itemKeys.contains(key)) << qPrintable(key.toString()) << " of the frame's "
                                                 << qPrintable(own.at(i)->text()) << " is a menu item's key";
            QPointer<QMdiSubWindow> frame(nextWindow());
            const bool closes = own.at(i)->text() == QMdiSubWindow::tr("&Close");
            press(frame, key, frame ? frame->actions().value(i) : nullptr,
                  [&] { return !closes || !frame || !frame->isVisible(); });
        }

    QStringList pressed, disabled;
    for (const KeyedItem& item : std::as_const(items)) {
        SCOPED_TRACE(qPrintable(item.name));
        if (!item.action->isEnabled()) {
            disabled << item.name;
            continue;
        }
        // Close closes the window the focus is in; Quit ends the session.
        const bool closes = item.name == QLatin1String("Windows > Close");
        const bool quits = isQuit(item);
        for (const QKeySequence& key : item.action->shortcuts()) {
            QPointer<QMdiSubWindow> sub(nextWindow());
            press(sub, key, item.action, [&] {
                if (closes)
                    return !sub || !sub->isVisible();
                return !quits || editor.run.finished.count() > 0;
            });
        }
        pressed << item.name;
    }
    EXPECT_EQ(disabled, QStringList());
    for (const char* name : {"Windows > Close", "Windows > Close All", "Windows > Tile", "Windows > Cascade",
                             "File > Save Session As...", "Help > Help"})
        EXPECT_TRUE(pressed.contains(QLatin1String(name))) << name << " was not pressed:\n"
                                                           << qPrintable(pressed.join(QLatin1Char('\n')));
    EXPECT_EQ(desktop.files, QStringList {QFileInfo(kGuide).absoluteFilePath()});
}

// The keyboard: Save Session As has the desktop's key, and the arrow keys
// move through an open menu.
TEST_F(HostMenuMouse, SaveAsHasItsKeyAndTheArrowsMoveThroughAMenu)
{
    HostMidiSystem midi;
    HostRun run(midi);
    HostMainWindow window(run.session);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(run.start(window.PageHandle(), window.PageRect())) << qPrintable(run.message());
    QAction* saveAs = nullptr;
    ASSERT_TRUE(
        pump([&] { return (saveAs = window.editorItem(QStringLiteral("Save Session As..."))) != nullptr; }, 10000));
    EXPECT_EQ(saveAs->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")))
        << qPrintable(saveAs->shortcut().toString());
    pump([] { return false; }, 500);

    QMenuBar* bar = window.menuBar();
    QMenu* file = bar->actions().value(0) ? bar->actions().value(0)->menu() : nullptr;
    ASSERT_NE(file, nullptr);
    const QPoint onBar = bar->actionGeometry(file->menuAction()).center();
    click(bar, onBar);
    ASSERT_TRUE(pump([&] { return file->isVisible(); }));
    QList<QAction*> enabled;
    for (QAction* a : file->actions())
        if (!a->isSeparator() && a->isEnabled() && a->isVisible())
            enabled << a;
    ASSERT_GE(enabled.size(), 3);
    // Down selects the first item, then the next ones, Up goes back; each
    // stays selected while the hand moves to the next key.
    const auto onItem = [&](QAction* a) {
        return pump([&] { return file->activeAction() == a; }, 2000) &&
               !pump([&] { return file->activeAction() != a; }, 150);
    };
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(file, Qt::Key_Down);
        EXPECT_TRUE(onItem(enabled.at(i))) << "Down #" << i + 1 << " is on "
                                           << qPrintable(file->activeAction() ? file->activeAction()->text() : "none");
    }
    QTest::keyClick(file, Qt::Key_Up);
    EXPECT_TRUE(onItem(enabled.at(1)));
    QTest::keyClick(file, Qt::Key_Escape);
    EXPECT_TRUE(pump([&] { return !file->isVisible(); }));
    EXPECT_TRUE(run.shutdown());
}

// The bundle carries the user guide, a PDF of a few pages, and Help > Help
// (F1) hands it to the desktop's viewer without a warning.
TEST_F(HostMenuMouse, HelpOpensTheGuideOfTheBundle)
{
    QFile guide(kGuide);
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly)) << qPrintable(kGuide);
    const QByteArray pdf = guide.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_GE(pdf.count("/Type /Page\n"), 2) << "the guide has fewer pages than it should";

    DocumentCatcher desktop;
    HostMidiSystem midi;
    HostRun run(midi);
    HostMainWindow window(run.session);
    window.show();
    ASSERT_TRUE(run.start(window.PageHandle(), window.PageRect())) << qPrintable(run.message());
    QAction* help = nullptr;
    ASSERT_TRUE(pump([&] { return (help = window.editorItem(QStringLiteral("Help"))) != nullptr; }, 10000));
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    ModalCloser modal;
    help->trigger();
    EXPECT_TRUE(pump([&] { return !desktop.files.isEmpty() || modal.closed > 0; }, 10000));
    EXPECT_EQ(desktop.files, QStringList {QFileInfo(kGuide).absoluteFilePath()});
    EXPECT_TRUE(modal.boxTexts.isEmpty()) << qPrintable(modal.boxTexts.join(QLatin1Char('\n')));
    EXPECT_TRUE(run.shutdown());
}
