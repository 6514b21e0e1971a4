// Window churn in the host program: the editor online with the console
// simulator on the socket port, every item of its Windows menu (every window
// of every add-on of the bundle: an add-on built into the bundle joins by
// itself) opened and its window closed with the menu's Close, cycle after
// cycle. A closed window goes with everything it made (its widgets,
// notifiers, observers, timers) and leaves the workspace's list, or is kept
// hidden and reused: after the second cycle the editor holds as many objects
// after each cycle as before, and as many frames.
//
// QARN_CHURN_CYCLES sets the number of cycles (default 3); from 50 on, the
// resident memory after cycle 50 and after the last are printed and the last
// is held within 10 % of the first. scripts/ci-extra.sh runs the test under
// AddressSanitizer with leak detection.

#include "genericeditor/ge_plugin.h"
#include "platform/host/host_midi.h"
#include "platform/host/host_session.h"
#include "platform/host/host_window.h"
#include "platform/host/tests/host_sim_server.h"
#include "platform/host/tests/host_test_run.h"
#include "platform/memapi/imemapi.h"
#include "platform/sdk/console_facts.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_proc_params.h"
#include "tests/support/console_simulator.h"
#include "tests/support/qarn_test_app.h"

#include <QAction>
#include <QApplication>
#include <QAbstractEventDispatcher>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <unistd.h>

// The toolkit's hooks on the life of every object (QtCore exports them for
// tools that follow objects, qhooks_p.h): the test counts the objects alive.
extern "C" Q_DECL_IMPORT quintptr qtHookData[];

namespace {

constexpr int kHookVersion = 0, kHookAddQObject = 3, kHookRemoveQObject = 4;
// The workspace's own items of the Windows menu (Close All, Close, Cascade, Tile).
constexpr int kCloseAllItem = 81, kCloseItem = 82, kTileItem = 84;

std::atomic<long> g_liveObjects {0};

struct ObjectCounter {
    quintptr previous[2];
    ObjectCounter()
    {
        previous[0] = qtHookData[kHookAddQObject];
        previous[1] = qtHookData[kHookRemoveQObject];
        qtHookData[kHookAddQObject] = reinterpret_cast<quintptr>(+[](QObject*) { ++g_liveObjects; });
        qtHookData[kHookRemoveQObject] = reinterpret_cast<quintptr>(+[](QObject*) { --g_liveObjects; });
    }
    ~ObjectCounter()
    {
        qtHookData[kHookAddQObject] = previous[0];
        qtHookData[kHookRemoveQObject] = previous[1];
    }
};

// The toolkit's objects for QTimer::singleShot are children of the thread's
// event dispatcher until they fire.
bool singleShotPending()
{
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        for (QObject* o : d->children())
            if (qstrcmp(o->metaObject()->className(), "QSingleShotTimer") == 0)
                return true;
    return false;
}

long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// The items of the menu and its submenus that open windows, and the Close item.
void windowItems(QMenu* menu, bool top, QList<QAction*>* items, QAction** close)
{
    for (QAction* a : menu->actions()) {
        const int id = a->data().toInt();
        if (a->menu())
            windowItems(a->menu(), false, items, close);
        else if (top && id == kCloseItem)
            *close = a;
        else if (!a->isSeparator() && !(top && id >= kCloseAllItem && id <= kTileItem))
            *items << a;
    }
}

} // namespace

TEST(HostWindowChurn, EveryWindowOfTheWindowsMenuGoesWithWhatItMadeOrIsReused)
{
    qarnTestApp();
    HostTestSettings settings;
    ASSERT_GE(qtHookData[kHookVersion], quintptr(1));
    ObjectCounter counter;

    SocketConsole console;
    ASSERT_TRUE(console.connected) << qPrintable(console.error);
    // The console is of the model a new editor starts with: the editor does
    // not make its windows again for another model while the test closes them.
    console.server.simulator().setValue(ElemIdx::kBackupModelName, ParamIdx::kModelName2, 0,
                                        qint32(ConsoleFacts::kModelName48), false);
    HostRun run(console.midi);
    HostMainWindow window(run.session);
    window.show();
    ASSERT_TRUE(run.start(window.PageHandle(), window.PageRect())) << qPrintable(run.message());
    QMainWindow* frame = nullptr;
    ASSERT_TRUE(pump([&] { return (frame = window.PageContainer()->findChild<QMainWindow*>()) != nullptr; }));
    QMdiArea* workspace = frame->findChild<QMdiArea*>();
    ASSERT_NE(workspace, nullptr);
    QMenu* windows = nullptr;
    for (QAction* a : frame->menuBar()->actions())
        if (a->menu() && a->menu()->title() == QLatin1String("&Windows"))
            windows = a->menu();
    ASSERT_NE(windows, nullptr) << "no Windows menu: the bundle holds no add-on";
    QList<QAction*> items;
    QAction* close = nullptr;
    windowItems(windows, true, &items, &close);
    ASSERT_FALSE(items.isEmpty());
    ASSERT_NE(close, nullptr);
    // The console is online: the windows bind to a model that talks to it.
    IMemAPI* model = static_cast<CompIMPInitialise*>(run.session->Plugin())->Model();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(pump([&] { return (model->MAPI_online() & 3) == 3; }, 20000)) << model->MAPI_online();
    ASSERT_EQ(uint32_t(model->MAPI_getValue(ElemIdx::kBackupModelName, ParamIdx::kModelName2, 0, 0, nullptr)),
              ConsoleFacts::kModelName48);
    // A window item that asks something in a modal box is answered No.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    answer.start(50);

    auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    };
    auto visibleFrames = [&] {
        QList<QMdiSubWindow*> shown;
        for (QMdiSubWindow* s : workspace->subWindowList())
            if (s->isVisible())
                shown << s;
        return shown;
    };
    // The windows that open at start are there before the first cycle.
    auto visibleTitles = [&] {
        QStringList titles;
        for (QMdiSubWindow* s : visibleFrames())
            titles << s->widget()->windowTitle();
        return titles;
    };
    ASSERT_TRUE(pump(
        [&] {
            return visibleTitles().contains(QStringLiteral("CH 1-16")) &&
                   visibleTitles().contains(QStringLiteral("Master"));
        },
        20000))
        << qPrintable(visibleTitles().join(QLatin1Char(',')));
    const int cycles = qMax(3, qEnvironmentVariableIntValue("QARN_CHURN_CYCLES"));
    long objectsAfterTwo = 0, kibAfterFifty = 0;
    qsizetype framesAfterTwo = 0;
    for (int c = 1; c <= cycles; ++c) {
        for (QAction* item : items) {
            SCOPED_TRACE(item->text().toStdString());
            item->trigger();
            settle();
            // A frame that went meanwhile (closed with another) is not handed on.
            QList<QPointer<QMdiSubWindow>> shown;
            for (QMdiSubWindow* s : visibleFrames())
                shown << s;
            for (const QPointer<QMdiSubWindow>& s : std::as_const(shown)) {
                if (!s || !s->isVisible())
                    continue;
                workspace->setActiveSubWindow(s);
                emit windows->aboutToShow(); // as the user opens the menu: its items are enabled
                close->trigger();
                settle();
            }
            pump([&] { return visibleFrames().isEmpty(); }, 15000); // a loaded machine closes slowly
            ASSERT_TRUE(visibleFrames().isEmpty())
                << "the menu's Close left a window open: " << qPrintable(visibleTitles().join(QLatin1Char(',')));
        }
        QThreadPool::globalInstance()->waitForDone();
        pump([] { return false; }, 20);
        // A single-shot timer still pending (a deferred refresh, a meter
        // screen update) is the toolkit's object until it fires: whether one
        // is pending at the count depends on timing, so they fire first.
        pump([] { return !singleShotPending(); }, 3000);
        // What the simulator recorded of the traffic is the test's, not the editor's.
        console.server.simulator().clearReceived();
        if (c == 2) {
            objectsAfterTwo = g_liveObjects.load();
            framesAfterTwo = workspace->subWindowList().size();
        } else if (c > 2) {
            EXPECT_EQ(workspace->subWindowList().size(), framesAfterTwo)
                << "closed windows stay in the workspace's list (cycle " << c << ")";
        }
        if (c == 50)
            kibAfterFifty = residentKiB();
    }
    const long objects = g_liveObjects.load();
    const long kib = residentKiB();
    std::printf("window churn: %lld window items, %d cycles; objects alive after cycle 2: %ld, after cycle %d: %ld; "
                "frames kept: %lld; resident after cycle 50: %ld KiB, after cycle %d: %ld KiB\n",
                qlonglong(items.size()), cycles, objectsAfterTwo, cycles, objects, qlonglong(framesAfterTwo),
                kibAfterFifty, cycles, kib);
    EXPECT_EQ(objects, objectsAfterTwo) << "objects of windows that are gone stay alive";
    if (kibAfterFifty > 0 && cycles > 50) {
        EXPECT_LE(kib, kibAfterFifty * 11 / 10) << "resident memory grows with the cycles";
    }
    answer.stop();
    EXPECT_TRUE(run.shutdown());
}
