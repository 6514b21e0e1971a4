// The host program's core: SysEx assembly of raw MIDI bytes, the host's
// protocol objects, and the editor end to end against the console simulator
// through the socket port.

#include "genericeditor/ge_input_output.h"
#include "genericeditor/ge_plugin.h"
#include "platform/host/host_allocator.h"
#include "platform/host/host_midi.h"
#include "platform/host/host_objects.h"
#include "platform/host/host_session.h"
#include "platform/host/host_sysex_assembler.h"
#include "platform/host/host_window.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_link_memapi.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/memapi/mem_response_handlers.h"
#include "console/memapi/mem_sync_task.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_proc_params.h"
#include "console/model/mem_mixer.h"
#include "platform/host/tests/host_sim_player.h"
#include "platform/host/tests/host_sim_server.h"
#include "platform/memapi/imemapi.h"
#include "platform/sdk/console_facts.h"
#include "platform/sdk/prefs_query.h"
#include "tests/support/test_dialogs.h"
#include "tests/support/console_simulator.h"
#include "tests/support/link_sim_bulk.h"
#include "platform/host/tests/host_test_run.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/short_sync_waits.h"
#include "tests/support/test_child_process.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QPushButton>
#include <QSemaphore>
#include <QSettings>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QMenuBar>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int v : b)
        out.append(char(v));
    return out;
}

// A bundle in a temporary folder: the build's libraries and one add-on (the
// test add-on unless another is named) in its plug-in folder; the editor is
// loaded from it while it lives.
struct AddOnBundle {
    QTemporaryDir tmp;
    QDir dir {tmp.path()};
    QByteArray previous = qgetenv("QARN_BUNDLE_DIR");
    bool ok = false;
    explicit AddOnBundle(const char* addOn = GE_TEST_ADDON, const char* name = "test.so")
    {
        dir.mkpath(QStringLiteral("Resources/Plugins"));
        ok = QFile::link(QStringLiteral(QARN_TEST_BUNDLE_DIR "/lib"), dir.filePath(QStringLiteral("lib"))) &&
             QFile::copy(QString::fromLocal8Bit(addOn),
                         dir.filePath(QStringLiteral("Resources/Plugins/") + QLatin1String(name)));
        qputenv("QARN_BUNDLE_DIR", tmp.path().toUtf8());
    }
    ~AddOnBundle() { qputenv("QARN_BUNDLE_DIR", previous); }
};

// A bundle in a temporary folder with the build's libraries and no add-on.
struct BundleWithoutAddOns {
    QTemporaryDir tmp;
    QDir dir {tmp.path()};
    QByteArray previous = qgetenv("QARN_BUNDLE_DIR");
    bool ok = false;
    BundleWithoutAddOns()
    {
        dir.mkpath(QStringLiteral("Resources/Plugins"));
        ok = QFile::link(QStringLiteral(QARN_TEST_BUNDLE_DIR "/lib"), dir.filePath(QStringLiteral("lib")));
        qputenv("QARN_BUNDLE_DIR", tmp.path().toUtf8());
    }
    ~BundleWithoutAddOns() { qputenv("QARN_BUNDLE_DIR", previous); }
};

// The test add-on's "&Windows[/]Selected Channel[/]Overview" item.
QAction* overviewItem(QMainWindow* frame)
{
    for (QAction* a : frame->menuBar()->actions())
        if (a->menu() && a->text() == QStringLiteral("&Windows"))
            for (QAction* b : a->menu()->actions())
                if (b->menu())
                    for (QAction* c : b->menu()->actions())
                        if (c->text() == QStringLiteral("Overview"))
                            return c;
    return nullptr;
}

} // namespace

TEST(HostSysEx, CutsTheStreamIntoWholeMessages)
{
    struct Case {
        const char* name;
        QList<QByteArray> pieces;
        QList<QByteArray> expected;
        int truncated, oversize;
    };
    const QByteArray m1 = bytes({0xF0, 0x43, 0x10, 0x3E, 0x11, 0x01, 0xF7});
    const QByteArray m2 = bytes({0xF0, 0x43, 0x30, 0x3E, 0xF7});
    QByteArray big(5000, 0x22);
    big[0] = char(0xF0);
    big[big.size() - 1] = char(0xF7);
    const Case cases[] = {
        {"whole", {m1}, {m1}, 0, 0},
        {"split in bytes", {m1.left(1), m1.mid(1, 3), m1.mid(4)}, {m1}, 0, 0},
        {"two in one piece", {m1 + m2}, {m1, m2}, 0, 0},
        {"real time inside", {m1.left(3) + bytes({0xF8, 0xFE}) + m1.mid(3)}, {m1}, 0, 0},
        {"channel messages around", {bytes({0x90, 0x40, 0x7F}) + m1 + bytes({0x80, 0x40, 0})}, {m1}, 0, 0},
        {"cut by a status byte", {m1.left(4) + bytes({0x90, 0x40}) + m2}, {m2}, 1, 0},
        {"cut by a new start", {m1.left(4) + m2}, {m2}, 1, 0},
        {"large message whole", {big.left(1000), big.mid(1000)}, {big}, 0, 0},
    };
    for (const Case& c : cases) {
        QList<QByteArray> got;
        HostSysExAssembler a([&](const QByteArray& m) { got << m; });
        for (const QByteArray& p : c.pieces)
            a.feed(p);
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(a.truncatedCount(), c.truncated) << c.name;
        EXPECT_EQ(a.oversizeCount(), c.oversize) << c.name;
    }
    QList<QByteArray> got;
    HostSysExAssembler limited([&](const QByteArray& m) { got << m; }, 100);
    limited.feed(big + m1);
    EXPECT_EQ(got, QList<QByteArray> {m1});
    EXPECT_EQ(limited.oversizeCount(), 1);
}

TEST(HostObjects, EventListHandsEachRecordOnceAndFreesTheRest)
{
    HostEventList* list = new HostEventList;
    list->append(HostMakeMidiEvent(3, bytes({0xF0, 0x43, 0xF7})));
    list->append(HostMakeMidiEvent(4, bytes({0xF0, 0x44, 0xF7})));
    void* pos = nullptr;
    tagMPEVENT rec {};
    int more = 0;
    ASSERT_EQ(list->MPFirstEvent(&pos, &rec, &more, kMPEventMaskAll), S_OK);
    EXPECT_EQ(rec.port, 3u);
    EXPECT_EQ(rec.length, 2u);
    EXPECT_EQ(rec.payload[0], 0x43);
    EXPECT_EQ(more, 1);
    std::free(rec.payload); // the taker owns it
    EXPECT_EQ(list->handedOut(), 1u);
    delete list; // frees the record nobody took
}

TEST(HostObjects, MemoryStreamReadsWhatIsThere)
{
    HostMemoryStream* s = HostMemoryStream::create(QByteArray("abcdef"));
    char buf[8] = {};
    uint32_t done = 0;
    EXPECT_EQ(s->Read(buf, 4, &done), S_OK);
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(s->Read(buf, 4, &done), E_FAIL);
    EXPECT_EQ(done, 2u);
    EXPECT_EQ(s->Read(buf, 1, &done), E_FAIL);
    EXPECT_EQ(done, 0u);
    s->Release();
}

// A socket named without a folder is found where the simulator's server
// (a toolkit local server) places it: in the temporary folder. A name that
// does not fit a socket address is refused with its reason.
TEST(HostSocketPort, APlainNameIsTheServersNameAndATooLongPathIsRefused)
{
    qarnTestApp();
    const QString name = QStringLiteral("qarn-host-test-%1.sock").arg(QCoreApplication::applicationPid());
    HostSimulatorServer server(name, 1000);
    ASSERT_TRUE(server.listening()) << qPrintable(server.errorString());
    HostMidiSystem midi;
    QString error;
    EXPECT_TRUE(midi.addSocketPort(name, &error)) << qPrintable(error);
    EXPECT_TRUE(midi.socketConnected());

    HostMidiSystem other;
    EXPECT_FALSE(other.addSocketPort(QStringLiteral("/tmp/") + QString(200, QLatin1Char('x')), &error, 100));
    EXPECT_TRUE(error.contains(QStringLiteral("too long"))) << qPrintable(error);
}

// A listening Unix-domain socket made under another name and moved to the
// given path once it listens: a port watching the folder sees one change.
int listenAndMoveTo(const QString& path)
{
    const QByteArray made = QFile::encodeName(path + QStringLiteral(".new"));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, made.constData(), size_t(made.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0 || ::rename(made.constData(), QFile::encodeName(path).constData()) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// A closed socket port tries a few times, one retry interval apart, and then
// sleeps until its socket's name changes in the folder: another file there
// does not wake it, a console that comes is reached by one attempt, and a
// console that drops the connection but goes on listening is reached again
// by the next timed retry.
TEST(HostSocketPort, AClosedPortSleepsUntilItsSocketComes)
{
    qarnTestApp();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("console.sock"));
    HostMidiSystem midi;
    const int retryMs = 20;
    midi.setSocketRetryInterval(retryMs);
    QString error;
    EXPECT_FALSE(midi.addSocketPort(path, &error, 0));
    const quint64 timed = 1 + 5; // the first attempt and the timed retries after it
    ASSERT_TRUE(pump([&] { return midi.socketAttempts() >= timed; }, 5000)) << midi.socketAttempts();
    QFile other(dir.filePath(QStringLiteral("other.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    QThread::msleep(10 * retryMs);
    EXPECT_EQ(midi.socketAttempts(), timed) << "a port with nothing to reach woke";

    const int listener = listenAndMoveTo(path);
    ASSERT_GE(listener, 0) << std::strerror(errno);
    EXPECT_TRUE(pump([&] { return midi.socketConnected(); }, 2000));
    EXPECT_EQ(midi.socketAttempts(), timed + 1);

    // Dropped by a console that stays: the next retry reaches it.
    const int accepted = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    ::close(accepted);
    EXPECT_TRUE(pump([&] { return midi.socketAttempts() > timed + 1 && midi.socketConnected(); }, 2000));
    EXPECT_EQ(midi.socketAttempts(), timed + 2);
    midi.shutdown();
    ::close(listener);
}

// A closed socket port's status says what the port does: while its timed
// retries last, that it tries again; once they are spent, that it waits for
// the console to open its socket or for Rescan, told as it changes (the
// window's label follows the signal); Rescan's attempt leaves it waiting,
// and the console that comes is reached.
TEST(HostSocketPort, TheStatusOfAClosedPortSaysWhetherItRetriesOrWaits)
{
    qarnTestApp();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("console.sock"));
    HostMidiSystem midi;
    midi.setSocketRetryInterval(200);
    QueuedSpy<QString> status(&midi, &HostMidiSystem::statusChanged);
    EXPECT_FALSE(midi.addSocketPort(path, nullptr, 0));
    const QString closed = QStringLiteral("socket %1 closed: nothing is listening there (no socket yet); ").arg(path);
    EXPECT_TRUE(midi.statusText().endsWith(closed + QStringLiteral("trying again"))) << qPrintable(midi.statusText());

    const QString waiting = closed + QStringLiteral("waiting for the console to open it, or for Rescan");
    ASSERT_TRUE(pump([&] { return !status.isEmpty() && status.last().at(0).toString().endsWith(waiting); }, 5000))
        << qPrintable(midi.statusText());
    EXPECT_EQ(midi.socketAttempts(), 1u + 5u) << "waiting before the timed retries were spent";

    midi.rescan();
    ASSERT_TRUE(pump([&] { return midi.socketAttempts() == 1u + 5u + 1u; }, 2000)) << midi.socketAttempts();
    EXPECT_TRUE(midi.statusText().endsWith(waiting)) << qPrintable(midi.statusText());

    const int listener = listenAndMoveTo(path);
    ASSERT_GE(listener, 0) << std::strerror(errno);
    ASSERT_TRUE(pump([&] { return midi.socketConnected(); }, 2000));
    EXPECT_TRUE(midi.statusText().endsWith(QStringLiteral("socket %1 connected").arg(path)))
        << qPrintable(midi.statusText());
    midi.shutdown();
    ::close(listener);
}

class HostEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        qarnTestApp();
        QStandardPaths::setTestModeEnabled(true);
        if (qEnvironmentVariableIsEmpty("QARN_BUNDLE_DIR"))
            qputenv("QARN_BUNDLE_DIR", QByteArray(QARN_TEST_BUNDLE_DIR));
        qputenv("XDG_CONFIG_HOME", QByteArray(m_config.path().toUtf8()));
    }
    // The run's model once it is online, with the link's waits shortened for
    // a line that loses replies; null when it did not come online.
    static PellorIMemAPI* onlineWithShortWaits(HostRun& run)
    {
        auto* model = dynamic_cast<PellorIMemAPI*>(static_cast<CompIMPInitialise*>(run.session->Plugin())->Model());
        if (!model || !pump([&] { return (model->MAPI_online() & 3) == 3; }, 20000))
            return nullptr;
        model->linkState()->sync.SetTimeouts(ShortSyncWaits());
        return model;
    }
    // The titles of the windows that open at start.
    static QStringList startWindows() { return {QStringLiteral("CH 1-16"), QStringLiteral("Master")}; }
    // The run started in the shown window, online and showing the windows
    // that open at start: its model, or null with the reason in *why.
    static IMemAPI* onlineWithStartWindows(HostRun& run, HostMainWindow& window, PageWindows& page, QString* why)
    {
        window.show();
        if (!run.start(window.PageHandle(), window.PageRect())) {
            *why = run.message();
            return nullptr;
        }
        IMemAPI* model = static_cast<CompIMPInitialise*>(run.session->Plugin())->Model();
        if (!page.find(window.PageContainer()) || !model) {
            *why = QStringLiteral("no page or model");
            return nullptr;
        }
        if (!pump([&] { return (model->MAPI_online() & 3) == 3; }, 20000)) {
            *why = QStringLiteral("not online: %1").arg(model->MAPI_online());
            return nullptr;
        }
        if (!pump([&] { return page.titles() == startWindows(); }, 20000)) {
            *why = QStringLiteral("windows at start: ") + page.titles().join(QLatin1Char(','));
            return nullptr;
        }
        return model;
    }
    QTemporaryDir m_config;
};

TEST_F(HostEndToEnd, SocketPortEditOutChangeInAndCleanShutdown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("console.sock"));
    // A thread started and ended first: a helper thread that the runtime keeps
    // from the first thread start on (the thread sanitizer's) is then in the
    // count before.
    std::thread([] {}).join();
    const int threadsBefore = threadCount();
    {
        HostSimulatorServer server(path, 200);
        ASSERT_TRUE(server.listening()) << qPrintable(server.errorString());

        HostMidiSystem midi; // no MIDI system: only the socket port
        QString error;
        ASSERT_TRUE(midi.addSocketPort(path, &error)) << qPrintable(error);
        EXPECT_TRUE(midi.statusText().contains(QStringLiteral("connected")));

        HostRun run(midi);
        HostSession* session = run.session;
        // Made before the start: a console that answers at once turns the
        // lamp on while the session is still starting.
        QueuedSpy<bool> online(session, &HostSession::onlineChanged);
        ASSERT_TRUE(run.start(0, QRect(0, 0, 996, 716))) << qPrintable(run.message());

        auto* plugin = static_cast<CompIMPInitialise*>(session->Plugin());
        ASSERT_NE(plugin, nullptr);
        IMemAPI* model = plugin->Model();
        ASSERT_NE(model, nullptr);
        // The socket is the console port of this run.
        ASSERT_NE(plugin->Port(0), nullptr);
        EXPECT_EQ(plugin->Port(0)->portIdentity(0), midi.socketPortId());
        EXPECT_EQ(plugin->Port(0)->portIdentity(1), midi.socketPortId());
        EXPECT_TRUE(midi.isOpen(midi.socketPortId()));

        // The console speaks: the editor goes online, and the host's lamp with it.
        ASSERT_TRUE(pump([&] { return (model->MAPI_online() & 3) == 3; }, 20000)) << model->MAPI_online();
        EXPECT_TRUE(pump([&] { return !online.isEmpty() && online.last().at(0).toBool(); }));

        // An edit goes out (input fader of channel 3).
        const int element = 50, parameter = 0, channel = 2;
        const int old = model->MAPI_getValue(element, parameter, channel, 0, nullptr);
        const int wanted = old == 100 ? 200 : 100;
        EXPECT_EQ(model->MAPI_setValue(element, parameter, channel, wanted, int(model->MAPI_allClientsMask()), 1), 0);
        EXPECT_TRUE(pump([&] {
            for (const auto& c : server.simulator().changesReceived())
                if (c.element == element && c.parameter == parameter && c.channel == channel && c.value == wanted)
                    return true;
            return false;
        })) << "the console did not receive the edit";

        // A change on the console comes in.
        const int other = wanted == 100 ? 300 : 400;
        ASSERT_TRUE(server.simulator().setValue(element, parameter, channel + 1, other, true));
        EXPECT_TRUE(pump([&] { return model->MAPI_getValue(element, parameter, channel + 1, 0, nullptr) == other; }))
            << model->MAPI_getValue(element, parameter, channel + 1, 0, nullptr);

        // The host's port configuration changes: the editor selects the
        // same ports again and keeps talking to the console.
        EXPECT_EQ(session->Host()->sinkCount(), 1);
        QMetaObject::invokeMethod(session, "notifyPortsChanged", Qt::QueuedConnection);
        pump([] { return false; }, 300);
        EXPECT_EQ(plugin->Port(0)->portIdentity(1), midi.socketPortId());
        EXPECT_NE(plugin->Port(0)->selected(1).handle, 0u);
        model->MAPI_setValue(element, parameter, channel, old, int(model->MAPI_allClientsMask()), 1);
        EXPECT_TRUE(pump([&] {
            const auto changes = server.simulator().changesReceived();
            return !changes.isEmpty() && changes.last().value == old;
        }));

        ASSERT_TRUE(run.shutdown());
        pump([] { return false; }, 200);
    }
    // Every thread of the editor, the host and the simulator has ended. The
    // toolkit's own idle image workers (its global thread pool, used while
    // the windows opened at start decoded their images) are told to end too.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(pump([&] { return threadCount() <= threadsBefore; })) << threadCount() << " > " << threadsBefore;
}

// The program itself, as the README starts it: offscreen, with
// --midi-socket against the simulator. It talks to the console, and SIGTERM
// quits it cleanly, the session kept for the next start.
TEST_F(HostEndToEnd, ProgramTalksThroughTheSocketAndQuitsOnSigterm)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("console.sock"));
    HostSimulatorServer server(path, 200);
    ASSERT_TRUE(server.listening()) << qPrintable(server.errorString());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    QProcess editor;
    endWithTheTest(editor);
    struct Stop {
        QProcess& p;
        ~Stop() { stopProcess(p); }
    } stopEditor {editor};
    editor.setProcessEnvironment(env);
    editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    editor.start(QStringLiteral(QARN_TEST_BUNDLE_DIR "/bin/qarn-editor"), {QStringLiteral("--midi-socket"), path});
    ASSERT_TRUE(editor.waitForStarted(5000)) << qPrintable(editor.errorString());
    EXPECT_TRUE(pump([&] { return server.clientConnected() && server.simulator().receivedTotal() > 0; }, 20000))
        << "the editor said nothing to the console";
    ::kill(pid_t(editor.processId()), SIGTERM);
    ASSERT_TRUE(editor.waitForFinished(20000));
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0);
    EXPECT_TRUE(
        QFileInfo::exists(dir.filePath(QStringLiteral("data/qarn-editor/qarn-editor/last-session.qarnsession"))));
}

// The host's synchronisation through the editor's services: it runs on the
// host thread with the host's progress handler; a value changed only on the
// console comes over, and the editor quits cleanly afterwards.
TEST_F(HostEndToEnd, SynchronisationFromTheHost)
{
    SocketConsole console;
    ASSERT_TRUE(console.connected) << qPrintable(console.error);
    HostSimulatorServer& server = console.server;
    HostRun run(console.midi);
    ASSERT_TRUE(run.start(0, QRect(0, 0, 996, 716))) << qPrintable(run.message());
    IMemAPI* model = static_cast<CompIMPInitialise*>(run.session->Plugin())->Model();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(pump([&] { return (model->MAPI_online() & 3) == 3; }, 20000)) << model->MAPI_online();

    QueuedSpy<int, QString> synced(run.session, &HostSession::synchronised);
    QueuedSpy<int, int, QString> progress(run.session, &HostSession::progress);
    const int element = 50, parameter = 0, channel = 7;
    const int wanted = model->MAPI_getValue(element, parameter, channel, 0, nullptr) == 555 ? 556 : 555;
    ASSERT_TRUE(server.simulator().setValue(element, parameter, channel, wanted, false));
    QMetaObject::invokeMethod(run.session, "synchronise", Qt::QueuedConnection, Q_ARG(bool, false));
    ASSERT_TRUE(pump([&] { return !synced.isEmpty(); }, 60000));
    EXPECT_EQ(synced.at(0).at(0).toInt(), 0) << qPrintable(synced.at(0).at(1).toString());
    EXPECT_FALSE(progress.isEmpty());
    EXPECT_EQ(model->MAPI_getValue(element, parameter, channel, 0, nullptr), wanted);

    // "PC -> Console": a value changed only in the editor goes over.
    const int mine = wanted == 555 ? 777 : 778;
    const int notToConsole = int(model->MAPI_allClientsMask()) & ~16;
    ASSERT_EQ(model->MAPI_setValue(element, parameter, channel + 1, mine, notToConsole, 1), 0);
    QMetaObject::invokeMethod(run.session, "synchronise", Qt::QueuedConnection, Q_ARG(bool, true));
    ASSERT_TRUE(pump([&] { return synced.size() > 1; }, 60000));
    EXPECT_EQ(synced.at(1).at(0).toInt(), 0) << qPrintable(synced.at(1).at(1).toString());
    EXPECT_EQ(server.simulator().value(element, parameter, channel + 1), mine);
    EXPECT_TRUE(run.shutdown());
}

namespace {
QString labelText(QMainWindow& window, const char* name)
{
    auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}
} // namespace

// Synchronisations from the console over a bad line, with the faults of the
// simulator's command line: some replies lost or damaged, some messages of the
// editor lost, one byte in 50,000 or 0.1 % of the console's bytes damaged; the
// link's waits are shortened. Each completes or stops with the console's
// time-out (none hangs, none reports a damaged transfer as done). At 0.1 % no
// dump of the current scene (five blocks of 4 KB, each arriving whole one
// time in sixty) gets through in the five attempts: that run stops, with the
// time-out or with the damaged data's code. A clean one afterwards leaves the
// editor's model equal to the console's.
TEST_F(HostEndToEnd, SynchronisationsOverABadLine)
{
    SocketConsole console;
    ASSERT_TRUE(console.connected) << qPrintable(console.error);
    HostSimulatorServer& server = console.server;
    HostRun run(console.midi);
    QueuedSpy<int, QString> synced(run.session, &HostSession::synchronised);
    ASSERT_TRUE(run.start(0, QRect(0, 0, 996, 716))) << qPrintable(run.message());
    PellorIMemAPI* model = onlineWithShortWaits(run);
    ASSERT_NE(model, nullptr) << "not online";
    // The console's memory starts out other than the editor's.
    const int element = 50, parameter = 0;
    for (int channel = 0; channel < 8; ++channel)
        ASSERT_TRUE(server.simulator().setValue(element, parameter, channel, 300 + channel, false));

    using Faults = ConsoleSimulator::LineFaults;
    struct Case {
        const char* name;
        Faults faults;
        bool stops = false; // the line damages more than a dump of the scene gets through
    };
    auto faults = [](auto set) {
        Faults f;
        set(f);
        return f;
    };
    const Case cases[] = {
        {"lost replies", faults([](Faults& f) { f.loseReplyEvery = 60; })},
        {"damaged replies", faults([](Faults& f) { f.damageReplyEvery = 60; })},
        {"lost requests", faults([](Faults& f) { f.loseRequestEvery = 60; })},
        {"one byte in 50,000 damaged", faults([](Faults& f) { f.damageByteRate = 0.00002; })},
        {"0.1 % damaged bytes", faults([](Faults& f) { f.damageByteRate = 0.001; }), true},
        {"clean", Faults()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.simulator().setLineFaults(c.faults);
        const int before = int(synced.size());
        QElapsedTimer took;
        took.start();
        QMetaObject::invokeMethod(run.session, "synchronise", Qt::QueuedConnection, Q_ARG(bool, false));
        ASSERT_TRUE(pump([&] { return int(synced.size()) > before; }, 60000)) << "the synchronisation hangs";
        const int code = synced.last().at(0).toInt();
        const ConsoleSimulator::LineFaultCounts n = server.simulator().lineFaultCounts();
        std::printf("%s: code %d after %lld ms (faults so far: %d replies lost, %d damaged, %d requests lost, "
                    "%d bytes damaged)\n",
                    c.name, code, took.elapsed(), n.lostReplies, n.damagedReplies, n.lostRequests, n.damagedBytes);
        if (c.stops)
            EXPECT_TRUE(code == int(kResultTimeout) || code == int(kBulkRcvBadData))
                << code << ": " << qPrintable(synced.last().at(1).toString());
        else
            EXPECT_TRUE(code == 0 || code == int(kResultTimeout))
                << code << ": " << qPrintable(synced.last().at(1).toString());
        if (!c.faults.loseReplyEvery && !c.faults.damageReplyEvery && !c.faults.loseRequestEvery &&
            c.faults.damageByteRate == 0) {
            EXPECT_EQ(code, 0);
        }
        // The console is back to online once the line is quiet.
        server.simulator().setLineFaults(Faults());
        EXPECT_TRUE(pump([&] { return (model->MAPI_online() & 3) == 3; }, 10000)) << model->MAPI_online();
    }
    EXPECT_EQ(server.simulator().collectionsDifferingFrom(model->model()), QStringList());
    for (int channel = 0; channel < 8; ++channel)
        EXPECT_EQ(model->MAPI_getValue(element, parameter, channel, 0, nullptr), 300 + channel);
    EXPECT_TRUE(run.shutdown());
}

// PC -> Console from the host over a line that loses one reply in every 20:
// each lost reply is asked again and the upload completes. With every reply
// lost it ends, and its message says why and where, not only the code; so
// does a Console -> PC that gave up an item and went on.
TEST_F(HostEndToEnd, UploadOutlivesLostRepliesAndNamesTheCauseOfAFailure)
{
    SocketConsole console;
    ASSERT_TRUE(console.connected) << qPrintable(console.error);
    HostSimulatorServer& server = console.server;
    HostRun run(console.midi);
    QueuedSpy<int, QString> synced(run.session, &HostSession::synchronised);
    ASSERT_TRUE(run.start(0, QRect(0, 0, 996, 716))) << qPrintable(run.message());
    PellorIMemAPI* model = onlineWithShortWaits(run);
    ASSERT_NE(model, nullptr) << "not online";
    const int element = 50, parameter = 0, channel = 3;
    const int mine = server.simulator().value(element, parameter, channel) == 321 ? 322 : 321;
    const int notToConsole = int(model->MAPI_allClientsMask()) & ~16;
    ASSERT_EQ(model->MAPI_setValue(element, parameter, channel, mine, notToConsole, 1), 0);

    ConsoleSimulator::LineFaults faults;
    faults.loseReplyEvery = 20;
    server.simulator().setLineFaults(faults);
    QMetaObject::invokeMethod(run.session, "synchronise", Qt::QueuedConnection, Q_ARG(bool, true));
    ASSERT_TRUE(pump([&] { return !synced.isEmpty(); }, 120000)) << "the synchronisation hangs";
    EXPECT_EQ(synced.at(0).at(0).toInt(), 0) << qPrintable(synced.at(0).at(1).toString());
    EXPECT_GT(server.simulator().lineFaultCounts().lostReplies, 0);
    EXPECT_EQ(server.simulator().value(element, parameter, channel), mine);

    faults.loseReplyEvery = 1; // every reply (the console stays online)
    server.simulator().setLineFaults(faults);
    QMetaObject::invokeMethod(run.session, "synchronise", Qt::QueuedConnection, Q_ARG(bool, true));
    ASSERT_TRUE(pump([&] { return synced.size() > 1; }, 120000)) << "the synchronisation hangs";
    EXPECT_EQ(synced.at(1).at(0).toInt(), int(kResultTimeout));
    const QString message = synced.at(1).at(1).toString();
    EXPECT_TRUE(message.startsWith(QLatin1String("Synchronisation ended: the console did not answer in time (code ")))
        << qPrintable(message);
    EXPECT_TRUE(message.contains(QLatin1String("at \"Receiving initial Prologue...["))) << qPrintable(message);
    server.simulator().setLineFaults(ConsoleSimulator::LineFaults());

    // Console -> PC with the current scene's dump damaged in every try: the
    // run goes on past it to its end, and its message says what failed, in
    // words, and names that item, not the last step the run reached.
    TLinkSimFaults damaged;
    damaged.damagedLetter = 'M';
    damaged.damagedItem = 0x200;
    server.setBulkFaults(damaged);
    QMetaObject::invokeMethod(run.session, "synchronise", Qt::QueuedConnection, Q_ARG(bool, false));
    ASSERT_TRUE(pump([&] { return synced.size() > 2; }, 120000)) << "the synchronisation hangs";
    server.setBulkFaults(TLinkSimFaults());
    EXPECT_EQ(synced.at(2).at(0).toInt(), int(kResultDamagedData));
    EXPECT_EQ(synced.at(2).at(1).toString().toStdString(),
              "Synchronisation ended: the data arrived damaged (code 23), at \"Receiving Current Scene... [512]\".");
    EXPECT_TRUE(run.shutdown());
}

TEST_F(HostEndToEnd, OfflineWithoutMidiAndSessionRoundTrip)
{
    TestDialogs dialogs; // the editor's own boxes answer at once
    BundleWithoutAddOns bundle; // the build's bundle holds the add-ons built so far
    ASSERT_TRUE(bundle.ok);
    HostMidiSystem midi;
    EXPECT_FALSE(midi.online());
    EXPECT_FALSE(midi.canReachConsole());
    EXPECT_FALSE(midi.statusText().contains(QStringLiteral("Offline"))) << "the online state alone says offline";
    HostRun run(midi);
    HostSession* session = run.session;
    QueuedSpy<bool, QString> saved(session, &HostSession::sessionSaved);
    QueuedSpy<bool, QString> loaded(session, &HostSession::sessionLoaded);
    QueuedSpy<bool> lamp(session, &HostSession::onlineChanged);
    HostMainWindow window(session);
    window.show();
    ASSERT_TRUE(run.start(window.PageHandle(), window.PageRect())) << qPrintable(run.message());
    // Without a console the host's lamp is off.
    pump([] { return false; }, 600);
    ASSERT_FALSE(lamp.isEmpty());
    for (const QList<QVariant>& v : lamp)
        EXPECT_FALSE(v.at(0).toBool());
    EXPECT_TRUE(pump([&] {
        return labelText(window, "OnlineState") == QStringLiteral("Offline: no MIDI system or console socket");
    })) << qPrintable(labelText(window, "OnlineState"));
    // The editor's frame sits in the host window with its workspace; without
    // add-ons its menu bar is empty (the Windows menu comes with an add-on's
    // menu path) and the host's File menu is there.
    QMainWindow* frame = nullptr;
    ASSERT_TRUE(pump([&] { return (frame = window.PageContainer()->findChild<QMainWindow*>()) != nullptr; }));
    QMdiArea* workspace = frame->findChild<QMdiArea*>();
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(workspace->objectName(), QStringLiteral("QARN V3"));
    EXPECT_TRUE(workspace->isVisible());
    QStringList menus;
    for (QAction* a : frame->menuBar()->actions())
        menus << a->text();
    EXPECT_TRUE(menus.isEmpty()) << qPrintable(menus.join(QLatin1Char(',')));
    QStringList hostMenus;
    for (QAction* a : window.menuBar()->actions())
        hostMenus << a->text();
    EXPECT_EQ(hostMenus.value(0), QStringLiteral("&File"));
    IMemAPI* model = static_cast<CompIMPInitialise*>(session->Plugin())->Model();
    ASSERT_NE(model, nullptr);
    const int old = model->MAPI_getValue(50, 0, 5, 0, nullptr);
    const int wanted = old == 123 ? 321 : 123;
    model->MAPI_setValue(50, 0, 5, wanted, int(model->MAPI_allClientsMask()), 1);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.qarnsession"));
    // The user's own old files beside the session are not the editor's to
    // remove.
    const QString userFile = dir.filePath(QStringLiteral("s.qarnsession.backup"));
    {
        QFile f(userFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's");
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    QMetaObject::invokeMethod(session, "saveSession", Qt::QueuedConnection, Q_ARG(QString, file));
    ASSERT_TRUE(pump([&] { return saved.count() > 0; }));
    ASSERT_TRUE(saved.at(0).at(0).toBool()) << qPrintable(saved.at(0).at(1).toString());
    EXPECT_TRUE(QFileInfo::exists(userFile));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary left
    EXPECT_EQ(QFileInfo(file).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        << "a new session holds the administrator code: its owner's alone";
    model->MAPI_setValue(50, 0, 5, old, int(model->MAPI_allClientsMask()), 1);
    QMetaObject::invokeMethod(session, "loadSession", Qt::QueuedConnection, Q_ARG(QString, file));
    ASSERT_TRUE(pump([&] { return loaded.count() > 0; }));
    EXPECT_TRUE(loaded.at(0).at(0).toBool()) << qPrintable(loaded.at(0).at(1).toString());
    EXPECT_EQ(model->MAPI_getValue(50, 0, 5, 0, nullptr), wanted);

    // A file that is not a session is refused and changes nothing (the
    // window's message box stays out of the test).
    QObject::disconnect(session, &HostSession::sessionLoaded, &window, nullptr);
    QFile junk(dir.filePath(QStringLiteral("junk.qarnsession")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("\x7F\xFF\xFF\xFFgarbage");
    junk.close();
    QMetaObject::invokeMethod(session, "loadSession", Qt::QueuedConnection, Q_ARG(QString, junk.fileName()));
    ASSERT_TRUE(pump([&] { return loaded.count() > 1; }));
    EXPECT_FALSE(loaded.at(1).at(0).toBool());
    EXPECT_EQ(model->MAPI_getValue(50, 0, 5, 0, nullptr), wanted);

    // A session whose window list lost its end loads in part, and says so:
    // the console data is taken, the window list keeps what it held.
    QFile whole(file);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QByteArray cut = whole.readAll();
    whole.close();
    cut.chop(3);
    const quint32 n = quint32(cut.size() - 4);
    const char header[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    cut.replace(0, 4, QByteArray(header, 4));
    QFile partial(dir.filePath(QStringLiteral("partial.qarnsession")));
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.write(cut);
    partial.close();
    model->MAPI_setValue(50, 0, 5, old, int(model->MAPI_allClientsMask()), 1);
    QMetaObject::invokeMethod(session, "loadSession", Qt::QueuedConnection, Q_ARG(QString, partial.fileName()));
    ASSERT_TRUE(pump([&] { return loaded.count() > 2; }));
    EXPECT_FALSE(loaded.at(2).at(0).toBool());
    EXPECT_TRUE(loaded.at(2).at(1).toString().contains(QStringLiteral("loaded in part")))
        << qPrintable(loaded.at(2).at(1).toString());
    EXPECT_EQ(model->MAPI_getValue(50, 0, 5, 0, nullptr), wanted);
    // The editor tells which part it did not restore.
    ASSERT_TRUE(pump([&] { return !dialogs.informed.isEmpty(); }));
    EXPECT_TRUE(dialogs.informed.last().contains(QLatin1String("window list"))) << qPrintable(dialogs.informed.last());

    ASSERT_TRUE(run.shutdown());
}

// Real MIDI ports through RtMidi's JACK backend: a JACK server of our own
// with its dummy driver, a peer client with virtual ports, SysEx messages of
// 7 and 4000 bytes both ways, each arriving whole.
#include <QProcess>
#include <QStandardPaths>

#include <RtMidi.h>

#include <mutex>

TEST(HostJack, SysExWholeBothWays)
{
    qarnTestApp();
    const QString jackd = QStandardPaths::findExecutable(QStringLiteral("jackd"));
    if (jackd.isEmpty())
        GTEST_SKIP() << "jackd is not installed";
    const QString server = QStringLiteral("qarnhost%1").arg(QCoreApplication::applicationPid());
    qputenv("JACK_DEFAULT_SERVER", server.toUtf8());
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    QProcess jack;
    endWithTheTest(jack);
    jack.start(jackd, {QStringLiteral("-n"), server, QStringLiteral("--no-realtime"), QStringLiteral("-d"),
                       QStringLiteral("dummy")});
    if (!jack.waitForStarted(5000))
        GTEST_SKIP() << "jackd does not start here";
    struct Stop {
        QProcess& p;
        ~Stop() { stopProcess(p, 5000); }
    } stop {jack};

    // What the peer and the host receive outlives the ports that fill it,
    // also when an assertion ends the test early.
    std::mutex mutex;
    std::vector<std::vector<unsigned char>> atPeer;
    std::pair<std::mutex*, std::vector<std::vector<unsigned char>>*> peerSink(&mutex, &atPeer);
    QList<QByteArray> atHost;
    std::mutex hostMutex;
    std::unique_ptr<RtMidiOut> peerOut;
    std::unique_ptr<RtMidiIn> peerIn;
    // The server takes a moment to come up.
    QElapsedTimer t;
    t.start();
    while (!peerIn && t.elapsed() < 10000) {
        try {
            auto out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "peer");
            out->openVirtualPort("to-editor");
            auto in = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, "peer");
            in->ignoreTypes(false, true, true);
            in->setCallback(
                [](double, std::vector<unsigned char>* m, void* user) {
                    auto* self = static_cast<std::pair<std::mutex*, std::vector<std::vector<unsigned char>>*>*>(user);
                    std::lock_guard<std::mutex> lock(*self->first);
                    self->second->push_back(*m);
                },
                &peerSink);
            in->openVirtualPort("from-editor");
            peerOut = std::move(out);
            peerIn = std::move(in);
        } catch (const RtMidiError&) {
            QThread::msleep(200);
        }
    }
    if (!peerIn)
        GTEST_SKIP() << "the JACK server did not come up here: " << jack.readAllStandardError().toStdString();

    HostMidiSystem midi;
    ASSERT_TRUE(midi.startSystem(QStringLiteral("JACK"))) << qPrintable(midi.statusText());
    EXPECT_TRUE(midi.online());
    HostPortInfo in, out;
    for (const HostPortInfo& p : midi.ports(false))
        if (p.name.contains(QStringLiteral("to-editor")))
            in = p;
    for (const HostPortInfo& p : midi.ports(true))
        if (p.name.contains(QStringLiteral("from-editor")))
            out = p;
    ASSERT_FALSE(in.id.isNull());
    ASSERT_FALSE(out.id.isNull());
    midi.setReceiver([&](uint32_t handle, const QList<QByteArray>& messages) {
        std::lock_guard<std::mutex> lock(hostMutex);
        if (handle == in.handle)
            atHost << messages;
    });
    ASSERT_TRUE(midi.openPort(in.id));
    ASSERT_TRUE(midi.openPort(out.id));
    QThread::msleep(200);

    auto sysex = [](int n) {
        std::vector<unsigned char> m(size_t(n), 0x35);
        m.front() = 0xF0;
        m[1] = 0x43;
        m.back() = 0xF7;
        return m;
    };
    for (int n : {7, 4000}) {
        const std::vector<unsigned char> m = sysex(n);
        peerOut->sendMessage(&m);
        const QByteArray expected(reinterpret_cast<const char*>(m.data()), qsizetype(m.size()));
        EXPECT_TRUE(pump([&] {
            std::lock_guard<std::mutex> lock(hostMutex);
            return atHost.contains(expected);
        })) << "the host did not receive the "
            << n << "-byte message whole";
        EXPECT_TRUE(midi.send(out.handle, expected));
        EXPECT_TRUE(pump([&] {
            std::lock_guard<std::mutex> lock(mutex);
            for (const auto& got : atPeer)
                if (got == m)
                    return true;
            return false;
        })) << "the peer did not receive the "
            << n << "-byte message whole";
    }

    // The console's port goes away and comes back while the host keeps it
    // open: the next listing closes it, the one after opens it again.
    peerOut.reset();
    ASSERT_TRUE(pump([&] {
        midi.refreshPorts();
        return !midi.portAvailable(in.id);
    })) << "the port that went away is still listed";
    EXPECT_TRUE(midi.isOpen(in.id));
    peerOut = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "peer");
    peerOut->openVirtualPort("to-editor");
    ASSERT_TRUE(pump([&] {
        midi.refreshPorts();
        return midi.portAvailable(in.id);
    })) << "the port that came back is not listed";
    const std::vector<unsigned char> again = sysex(9);
    const QByteArray expectedAgain(reinterpret_cast<const char*>(again.data()), qsizetype(again.size()));
    EXPECT_TRUE(pump([&] {
        peerOut->sendMessage(&again);
        std::lock_guard<std::mutex> lock(hostMutex);
        return atHost.contains(expectedAgain);
    })) << "the port that came back was not opened again";

    midi.closePort(in.id);
    midi.closePort(out.id);
    midi.shutdown();
    peerIn->cancelCallback();
    peerIn.reset();
    peerOut.reset();
}

// The host creates the plug-in on its own thread: add-on menus and windows
// still work on the GUI thread.
TEST_F(HostEndToEnd, AddOnMenusAndWindowsFromTheHostThread)
{
    AddOnBundle bundle;
    ASSERT_TRUE(bundle.ok);

    HostMidiSystem midi;
    HostRun run(midi);
    {
        HostMainWindow window(run.session);
        window.show();
        ASSERT_TRUE(run.start(window.PageHandle(), window.PageRect())) << qPrintable(run.message());
        QMainWindow* frame = nullptr;
        ASSERT_TRUE(pump([&] { return (frame = window.PageContainer()->findChild<QMainWindow*>()) != nullptr; }));
        QMdiArea* workspace = frame->findChild<QMdiArea*>();
        ASSERT_NE(workspace, nullptr);
        // The editor flagged to open at start is open.
        ASSERT_TRUE(pump([&] { return workspace->subWindowList().size() == 1; }));
        QAction* overview = overviewItem(frame);
        ASSERT_NE(overview, nullptr);
        overview->trigger();
        EXPECT_TRUE(pump([&] { return workspace->subWindowList().size() == 2; }));
        // One menu bar: the host's File menu, then the add-ons' menus; the
        // frame's own bar is hidden.
        QStringList bar;
        EXPECT_TRUE(pump([&] {
            bar.clear();
            for (QAction* a : window.menuBar()->actions())
                bar << a->text();
            return bar.size() > 1;
        })) << qPrintable(bar.join(QLatin1Char(',')));
        EXPECT_EQ(bar.value(0), QStringLiteral("&File"));
        EXPECT_EQ(bar.count(QStringLiteral("&Windows")), 1) << qPrintable(bar.join(QLatin1Char(',')));
        EXPECT_TRUE(frame->menuBar()->isHidden());
        QAction* closeAll = nullptr;
        for (QAction* a : window.menuBar()->actions())
            if (a->menu() && a->text() == QStringLiteral("&Windows"))
                closeAll = a->menu()->actions().value(1);
        ASSERT_NE(closeAll, nullptr);
        EXPECT_EQ(closeAll->text(), QStringLiteral("Close All"));
        closeAll->trigger();
        EXPECT_TRUE(pump([&] { return workspace->subWindowList().isEmpty(); }));

        ASSERT_TRUE(run.shutdown());
    }
}

// The window list is kept at quit and comes back with the next start.
TEST_F(HostEndToEnd, WindowListSurvivesARestart)
{
    AddOnBundle bundle;
    ASSERT_TRUE(bundle.ok);
    const QString kept = bundle.dir.filePath(QStringLiteral("kept.qarnsession"));

    // Runs one session; returns the names of its windows after the start.
    auto run = [&](const QString& restore, const std::function<void(QMdiArea*, QMainWindow*)>& act) {
        QStringList names;
        HostMidiSystem midi;
        HostRun session(midi);
        {
            HostMainWindow window(session.session);
            window.show();
            EXPECT_TRUE(session.start(window.PageHandle(), window.PageRect(), restore))
                << qPrintable(session.message());
            QMainWindow* frame = nullptr;
            EXPECT_TRUE(pump([&] { return (frame = window.PageContainer()->findChild<QMainWindow*>()) != nullptr; }));
            QMdiArea* workspace = frame ? frame->findChild<QMdiArea*>() : nullptr;
            if (workspace) {
                pump([&] { return !workspace->subWindowList().isEmpty(); });
                for (QMdiSubWindow* s : workspace->subWindowList(QMdiArea::CreationOrder))
                    names << s->widget()->objectName();
                act(workspace, frame);
            }
            EXPECT_TRUE(session.shutdown(kept));
        }
        return names;
    };

    const QStringList first = run(QString(), [](QMdiArea*, QMainWindow* frame) {
        if (QAction* overview = overviewItem(frame))
            overview->trigger();
        pump([] { return false; }, 100);
    });
    EXPECT_EQ(first, QStringList {QStringLiteral("TestEditor1")}); // the one flagged to open at start
    ASSERT_TRUE(QFileInfo::exists(kept));
    const QStringList second = run(kept, [](QMdiArea*, QMainWindow*) {});
    EXPECT_EQ(second.size(), 2);
    EXPECT_TRUE(second.contains(QStringLiteral("TestEditor1")));
    EXPECT_TRUE(second.contains(QStringLiteral("TestEditor2")));
}

namespace {
// Answers the next modal dialog once it shows: answer gets the dialog and
// returns true when it has answered it.
void answerNextDialog(const std::function<bool(QWidget*)>& answer)
{
    auto* timer = new QTimer(qarnTestApp());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && answer(modal))
            timer->deleteLater();
    });
    timer->start(20);
}

// Presses the message box's button with the role, after noting its text.
std::function<bool(QWidget*)> pressButton(QMessageBox::StandardButton button, QString* text = nullptr,
                                          QMessageBox::StandardButton* defaultButton = nullptr)
{
    return [=](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box)
            return false;
        if (text)
            *text = box->text();
        if (defaultButton)
            *defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        box->button(button)->click();
        return true;
    };
}

} // namespace

namespace {
// The window's editor item once the editor's menus have joined the bar.
QAction* waitForItem(HostMainWindow& window, const QString& text)
{
    QAction* item = nullptr;
    pump([&] { return (item = window.editorItem(text)) != nullptr; }, 10000);
    return item;
}
} // namespace

#ifdef SYSTEM_SETUP_ADDON
// The ports chosen in the system setup window are the ones the host opens,
// at once and after a restart, and a restored session that was saved with
// other ports does not replace the newer choice.
TEST_F(HostEndToEnd, ChosenPortsAreOpenedAndOutliveARestoredSession)
{
    AddOnBundle bundle(SYSTEM_SETUP_ADDON, "libqarn3_systemsetup_addon.so");
    ASSERT_TRUE(bundle.ok);
    // The settings store of this test alone.
    QTemporaryDir store;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("console.sock"));
    HostSimulatorServer server(path, 200);
    ASSERT_TRUE(server.listening()) << qPrintable(server.errorString());
    const QString kept = bundle.dir.filePath(QStringLiteral("kept.qarnsession"));

    // One run: the socket port comes after the start (so it is no console
    // port the host names for the run, only a port to choose); act gets the
    // host window and the console port the host opened once the ports were
    // looked at again. Returns that port.
    auto runOnce = [&](const QString& restore, const QString& keep,
                       const std::function<void(HostMainWindow&, HostObject*)>& act) {
        HostMidiSystem midi;
        HostRun run(midi);
        QUuid opened;
        {
            HostMainWindow window(run.session);
            window.show();
            EXPECT_TRUE(run.start(window.PageHandle(), window.PageRect(), restore)) << qPrintable(run.message());
            QString error;
            EXPECT_TRUE(midi.addSocketPort(path, &error)) << qPrintable(error);
            QMetaObject::invokeMethod(run.session, "notifyPortsChanged", Qt::QueuedConnection);
            HostObject* host = run.session->Host();
            pump([&] { return host && !host->selectedPort(-1).isNull(); }, 1500);
            opened = host ? host->selectedPort(-1) : QUuid();
            act(window, host);
            EXPECT_TRUE(run.shutdown(keep));
        }
        return opened;
    };
    // Chooses the port of the entry in both port combos of the system setup
    // window and presses OK.
    auto choosePorts = [](HostMainWindow& window, int entry) {
        QAction* setup = waitForItem(window, QStringLiteral("System Setup..."));
        ASSERT_NE(setup, nullptr);
        bool answered = false;
        answerNextDialog([&answered, entry](QWidget* w) {
            auto* in = w->findChild<QComboBox*>(QStringLiteral("combobox_inp_item"));
            auto* out = w->findChild<QComboBox*>(QStringLiteral("combobox_iout_tem"));
            if (!in || !out)
                return false;
            EXPECT_EQ(in->count(), 2) << "Not Assigned and the socket";
            in->setCurrentIndex(entry);
            out->setCurrentIndex(entry);
            w->findChild<QPushButton*>(QStringLiteral("buttonOk"))->click();
            answered = true;
            return true;
        });
        setup->trigger();
        EXPECT_TRUE(pump([&] { return answered; }));
    };
    QUuid socket;
    {
        HostMidiSystem probe;
        QString error;
        probe.addSocketPort(path, &error, 0);
        socket = probe.socketPortId();
        probe.shutdown();
    }

    // Nothing chosen yet: no port. The socket chosen: the host opens it, and
    // the session kept at quit holds it.
    EXPECT_TRUE(runOnce(QString(), kept, [&](HostMainWindow& window, HostObject* host) {
                    choosePorts(window, 1);
                    EXPECT_TRUE(pump([&] { return host->selectedPort(-1) == socket; }));
                }).isNull());
    ASSERT_TRUE(QFileInfo::exists(kept));
    // A new start opens the chosen port; then "Not Assigned" is chosen, and
    // the session of this run is not kept.
    EXPECT_EQ(runOnce(QString(), QString(),
                      [&](HostMainWindow& window, HostObject* host) {
                          choosePorts(window, 0);
                          EXPECT_TRUE(pump([&] { return host->selectedPort(-1).isNull(); }));
                      }),
              socket);
    // The older session, saved with the socket, leaves the newer choice alone.
    EXPECT_TRUE(runOnce(kept, QString(), [](HostMainWindow&, HostObject*) {}).isNull());
}
#endif

// The console port is a socket that is not there at start: the port is kept,
// the editor reaches the console when it comes, and again after it was
// restarted. The window's icon and text say online or offline, and why,
// together.
TEST_F(HostEndToEnd, SocketPortReconnectsAfterTheConsoleRestarts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("console.sock"));
    HostMidiSystem midi;
    midi.setSocketRetryInterval(100);
    QString error;
    EXPECT_FALSE(midi.addSocketPort(path, &error, 200));
    EXPECT_TRUE(error.contains(QStringLiteral("nothing is listening"))) << qPrintable(error);
    EXPECT_FALSE(error.contains(QStringLiteral("Invalid name"))) << qPrintable(error);
    ASSERT_FALSE(midi.socketPortId().isNull()) << "the socket port was dropped";
    EXPECT_TRUE(midi.statusText().contains(path)) << qPrintable(midi.statusText());

    HostRun run(midi);
    QObject::connect(&midi, &HostMidiSystem::statusChanged, run.session, &HostSession::notifyMidiStatusChanged,
                     Qt::QueuedConnection);
    HostMainWindow window(run.session);
    window.show();
    QueuedSpy<bool, QString> states(run.session, &HostSession::connectionChanged);
    ASSERT_TRUE(run.start(window.PageHandle(), window.PageRect())) << qPrintable(run.message());
    IMemAPI* model = static_cast<CompIMPInitialise*>(run.session->Plugin())->Model();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(pump([&] { return !states.isEmpty(); }));
    EXPECT_FALSE(states.last().at(0).toBool());
    EXPECT_TRUE(pump([&] {
        return labelText(window, "OnlineState").startsWith(QStringLiteral("Offline: Socket ") + path);
    })) << qPrintable(labelText(window, "OnlineState"));
    // Its timed retries spent, the port waits for the console, and the state says so.
    EXPECT_TRUE(pump(
        [&] {
            return labelText(window, "OnlineState") ==
                   QStringLiteral("Offline: Socket %1 is closed; waiting for the console to open it, or for Rescan")
                       .arg(path);
        },
        5000))
        << qPrintable(labelText(window, "OnlineState"));

    const int element = 50, parameter = 0, channel = 4;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the console comes late" : "the console was restarted");
        QElapsedTimer gone;
        {
            if (round == 1)
                midi.setSocketRetryInterval(60000); // no timed retry: the new socket or Rescan brings it back
            HostSimulatorServer server(path, 200);
            ASSERT_TRUE(server.listening()) << qPrintable(server.errorString());
            if (round == 1) {
                // The socket thread emits too: recorded on this thread.
                QueuedSpy<QString> status(&midi, &HostMidiSystem::statusChanged);
                midi.rescan();
                EXPECT_TRUE(pump([&] { return midi.socketConnected(); }, 2000)) << qPrintable(midi.statusText());
                EXPECT_TRUE(midi.statusText().contains(QStringLiteral("socket %1 connected").arg(path)))
                    << qPrintable(midi.statusText());
                EXPECT_TRUE(pump([&] { return !status.isEmpty(); }, 2000));
                midi.setSocketRetryInterval(100);
            }
            ASSERT_TRUE(pump([&] { return (model->MAPI_online() & 3) == 3; }, 20000)) << model->MAPI_online();
            ASSERT_TRUE(pump([&] { return !states.isEmpty() && states.last().at(0).toBool(); }));
            EXPECT_EQ(states.last().at(1).toString(), QStringLiteral("Online: console on Socket ") + path);
            EXPECT_TRUE(pump([&] { return labelText(window, "OnlineState") == states.last().at(1).toString(); }));
            // The edits reach this console.
            const int wanted = 200 + round;
            model->MAPI_setValue(element, parameter, channel, wanted, int(model->MAPI_allClientsMask()), 1);
            EXPECT_TRUE(pump([&] {
                for (const auto& c : server.simulator().changesReceived())
                    if (c.element == element && c.channel == channel && c.value == wanted)
                        return true;
                return false;
            }));
            states.clear();
            gone.start();
        }
        // The console went: the state changes at once, not after the
        // console's silence.
        ASSERT_TRUE(pump([&] { return !states.isEmpty() && !states.last().at(0).toBool(); }, 3000));
        EXPECT_LT(gone.elapsed(), 2000);
        EXPECT_EQ(states.last().at(1).toString(),
                  QStringLiteral("Offline: Socket %1 is closed; trying again").arg(path));
        EXPECT_TRUE(pump([&] { return labelText(window, "OnlineState") == states.last().at(1).toString(); }));
        // It stays away long enough to be taken for offline by the editor.
        ASSERT_TRUE(pump([&] { return (model->MAPI_online() & 2) == 0; }, 20000));
    }
    {
        SCOPED_TRACE("the console was restarted at once");
        auto server = std::make_unique<HostSimulatorServer>(path, 200);
        ASSERT_TRUE(pump([&] { return (model->MAPI_online() & 3) == 3; }, 20000)) << model->MAPI_online();
        server.reset();
        server = std::make_unique<HostSimulatorServer>(path, 200);
        ASSERT_TRUE(server->listening()) << qPrintable(server->errorString());
        // The editor, which still held the console for online, greets the
        // new one as a console switched on: the start sequence goes out and
        // the console is online.
        EXPECT_TRUE(pump([&] { return server->simulator().receivedCount(0x30, 0x32) > 0; }, 5000))
            << "no start sequence for the restarted console";
        EXPECT_TRUE(
            pump([&] { return (model->MAPI_online() & 3) == 3 && !states.isEmpty() && states.last().at(0).toBool(); },
                 5000));
    }
    ASSERT_TRUE(run.shutdown());
}

namespace {
// Answers the next file dialog with the path (its Save or Open button).
void answerFileDialog(const QString& path, bool* asked, QString* caption = nullptr)
{
    answerNextDialog([=](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        auto* name = d ? d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        auto* buttons = d ? d->findChild<QDialogButtonBox*>() : nullptr;
        if (!name || !buttons)
            return false;
        *asked = true;
        if (caption)
            *caption = d->windowTitle();
        if (path.isEmpty()) {
            d->reject();
            return true;
        }
        name->setText(path);
        QPushButton* ok = buttons->button(QDialogButtonBox::Save) ? buttons->button(QDialogButtonBox::Save)
                                                                  : buttons->button(QDialogButtonBox::Open);
        if (!ok)
            return false;
        ok->click();
        return true;
    });
}

// The texts of a menu of the host's bar, separators as "-".
QStringList menuTexts(QMainWindow& window, const QString& title)
{
    QStringList texts;
    for (QAction* menu : window.menuBar()->actions())
        if (menu->menu() && menu->text() == title)
            for (QAction* a : menu->menu()->actions())
                texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

} // namespace

// A console of another model comes online while windows are open: the
// editor makes its windows again for that model. The windows open then come
// back; a start window ("Master", "CH 1-16") that the user had closed stays
// closed, and with every window closed none opens.
TEST_F(HostEndToEnd, AConsoleOfAnotherModelBringsBackOnlyTheWindowsOpen)
{
    using ConsoleFacts::kModelName48;
    using ConsoleFacts::kModelNameES;
    SocketConsole console;
    ASSERT_TRUE(console.connected) << qPrintable(console.error);
    ConsoleSimulator& sim = console.server.simulator();
    auto consoleModel = [&](uint32_t name, bool tell) {
        sim.setValue(ElemIdx::kBackupModelName, ParamIdx::kModelName2, 0, qint32(name), tell);
    };
    consoleModel(kModelName48, false); // the model a new editor starts with
    HostRun run(console.midi);
    HostMainWindow window(run.session);
    PageWindows page;
    QString why;
    IMemAPI* model = onlineWithStartWindows(run, window, page, &why);
    ASSERT_NE(model, nullptr) << qPrintable(why);
    const QStringList start = startWindows();
    auto editorModel = [&] {
        return uint32_t(model->MAPI_getValue(ElemIdx::kBackupModelName, ParamIdx::kModelName2, 0, 0, nullptr));
    };
    ASSERT_EQ(editorModel(), kModelName48);

    ASSERT_TRUE(page.close(page.window(QStringLiteral("Master"))));
    QPointer<QMdiSubWindow> channels(page.window(QStringLiteral("CH 1-16")));
    consoleModel(kModelNameES, true);
    // CH 1-16 is made again: another frame of the same title.
    EXPECT_TRUE(pump([&] { return !channels && page.titles() == QStringList {QStringLiteral("CH 1-16")}; }, 20000))
        << qPrintable(page.titles().join(','));
    EXPECT_EQ(editorModel(), kModelNameES);

    // Nothing open: the next change opens nothing. (The editor keeps the
    // model it follows in its preferences when it has followed a change.)
    IPrefsQuery* prefs = model->MAPI_prefs();
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(pump([&] { return prefs->GetPref(kPrefConsoleModel).toInt() == 2; }));
    ASSERT_TRUE(page.close(page.window(QStringLiteral("CH 1-16"))));
    consoleModel(kModelName48, true);
    ASSERT_TRUE(pump([&] { return prefs->GetPref(kPrefConsoleModel).toInt() == 1; }, 20000));
    EXPECT_EQ(page.titles().join(QLatin1Char(',')), QString());
    EXPECT_TRUE(run.shutdown());
}

namespace {
// The run started in the shown window, once the editor's session items are
// in its menus: its model, or null.
IMemAPI* startedWithSessionItems(HostRun& run, HostMainWindow& window)
{
    window.show();
    if (!run.start(window.PageHandle(), window.PageRect()) || !waitForItem(window, QStringLiteral("Save Session...")))
        return nullptr;
    return static_cast<CompIMPInitialise*>(run.session->Plugin())->Model();
}

// Changes one value of the model, as an edit does: the session has unsaved
// changes then.
void changeAValue(IMemAPI* model)
{
    const int old = model->MAPI_getValue(50, 0, 6, 0, nullptr);
    model->MAPI_setValue(50, 0, 6, old == 99 ? 98 : 99, int(model->MAPI_allClientsMask()), 1);
}

// Holds the host's thread until released, at the latest when it goes (so
// that an early failure does not hold the shutdown).
struct BusyHost {
    QSemaphore busy;
    explicit BusyHost(HostRun& run)
    {
        QMetaObject::invokeMethod(
            run.session, [this] { busy.acquire(); }, Qt::QueuedConnection);
    }
    ~BusyHost() { busy.release(); }
};

// A session started offline in its window, with an unsaved change (model is
// null when it did not start).
struct ChangedSession {
    HostMidiSystem midi;
    HostRun run {midi};
    HostMainWindow window {run.session};
    IMemAPI* model = startedWithSessionItems(run, window);
    ChangedSession()
    {
        if (model)
            changeAValue(model);
    }
};
} // namespace

// Quitting with unsaved changes asks "Save changes to the session?", also
// right after the change, before the title marks it: Cancel keeps the
// editor running, Yes runs the editor's own save (which asks the untitled
// session for a name: cancelling it keeps the editor running too), then
// quits.
TEST_F(HostEndToEnd, QuittingWithUnsavedChangesAsks)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("named"));
    HostMidiSystem midi;
    HostRun run(midi);
    HostMainWindow window(run.session);
    IMemAPI* model = startedWithSessionItems(run, window);
    ASSERT_NE(model, nullptr) << qPrintable(run.message());
    // Unmarked yet: the title follows the session's look once a second.
    ASSERT_FALSE(window.windowTitle().contains(QStringLiteral(" *")));
    QString asked;
    QMessageBox::StandardButton preset = QMessageBox::NoButton;
    answerNextDialog(pressButton(QMessageBox::Cancel, &asked, &preset));
    changeAValue(model);
    window.close();
    ASSERT_TRUE(pump([&] { return !asked.isEmpty() || run.finished.count() > 0; })) << "the editor quit without asking";
    EXPECT_EQ(asked, QStringLiteral("Save changes to the session?"));
    EXPECT_EQ(preset, QMessageBox::Yes);
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral(" *"))) << qPrintable(window.windowTitle());
    pump([] { return false; }, 300);
    EXPECT_FALSE(window.quitting());
    EXPECT_EQ(run.finished.count(), 0);

    // Yes, then the name is not given: nothing is saved and nothing quits.
    bool named = false;
    answerNextDialog([&](QWidget* w) {
        if (!pressButton(QMessageBox::Yes)(w))
            return false;
        answerFileDialog(QString(), &named);
        return true;
    });
    window.close();
    ASSERT_TRUE(pump([&] { return named && !window.quitting(); }, 10000)) << "the quit did not stop";
    EXPECT_EQ(run.finished.count(), 0);
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral(" *")));

    // Yes and a name: the session is saved under it, then the editor quits.
    named = false;
    QString caption;
    answerNextDialog([&](QWidget* w) {
        if (!pressButton(QMessageBox::Yes)(w))
            return false;
        answerFileDialog(file, &named, &caption);
        return true;
    });
    window.close();
    ASSERT_TRUE(pump([&] { return run.finished.count() > 0; }, 20000)) << "the editor did not quit";
    EXPECT_TRUE(named);
    EXPECT_EQ(caption, QStringLiteral("Choose a filename to save under"));
    EXPECT_GT(QFileInfo(file + QStringLiteral(".WSE")).size(), 4) << "the changes were not saved";
}

// A quit signal cannot wait for an answer: one that comes while the quit's
// question waits for the user answers it No, one that comes while the quit
// waits for the busy host's look at the unsaved changes asks nothing, and
// the editor quits.
TEST_F(HostEndToEnd, AQuitSignalWhileTheQuitAsksQuits)
{
    for (const bool hostBusy : {false, true}) {
        SCOPED_TRACE(hostBusy ? "while the quit waits for the host" : "while the question is up");
        ChangedSession session;
        HostRun& run = session.run;
        HostMainWindow& window = session.window;
        ASSERT_NE(session.model, nullptr) << qPrintable(run.message());
        // Marked: the last look at the changes asks too.
        ASSERT_TRUE(pump([&] { return window.windowTitle().contains(QStringLiteral(" *")); }));
        std::optional<BusyHost> host;
        if (hostBusy)
            host.emplace(run);
        QString asked;
        bool stayed = false;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (asked.isEmpty() && !hostBusy) {
                asked = box->text();
                window.requestQuit(false);
                return;
            }
            // Asked after the signal: it changed nothing.
            asked = box->text();
            stayed = true;
            pressButton(QMessageBox::Cancel)(box);
        });
        answerer.start(20);
        window.close();
        if (hostBusy) {
            ASSERT_TRUE(window.quitting());
            window.requestQuit(false);
            host->busy.release();
        }
        ASSERT_TRUE(pump([&] { return run.finished.count() > 0 || stayed; }, 20000)) << "the editor did not quit";
        EXPECT_FALSE(stayed) << "the quit asked after the quit signal";
        EXPECT_EQ(asked, hostBusy ? QString() : QStringLiteral("Save changes to the session?"));
        EXPECT_GT(run.finished.count(), 0) << "the editor did not quit";
    }
}

// A quit while the host's thread is busy (a synchronisation holds it) does
// not wait for it: the last look at the unsaved changes asks, and the
// session's late answer neither asks again nor quits.
TEST_F(HostEndToEnd, AQuitWhileTheHostIsBusyAsksFromTheLastLook)
{
    ChangedSession session;
    HostRun& run = session.run;
    HostMainWindow& window = session.window;
    ASSERT_NE(session.model, nullptr) << qPrintable(run.message());
    ASSERT_TRUE(pump([&] { return window.windowTitle().contains(QStringLiteral(" *")); }))
        << qPrintable(window.windowTitle());

    // The host's thread waits for the test.
    BusyHost host(run);
    QueuedSpy<bool> late(run.session, &HostSession::dirtyBeforeQuit);
    QStringList asked;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        QString text;
        if (modal && modal->isVisible() && pressButton(QMessageBox::Cancel, &text)(modal))
            asked << text;
    });
    answerer.start(20);
    window.close();
    ASSERT_TRUE(pump([&] { return !asked.isEmpty() || run.finished.count() > 0; }));
    EXPECT_EQ(asked, QStringList {QStringLiteral("Save changes to the session?")});
    EXPECT_TRUE(late.isEmpty()) << "the host was not busy";

    host.busy.release();
    ASSERT_TRUE(pump([&] { return !late.isEmpty(); }));
    pump([] { return false; }, 100); // the window's own handler of the answer
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(window.quitting());
    EXPECT_EQ(run.finished.count(), 0);
    EXPECT_TRUE(run.shutdown());
}

// One File menu: the editor's session items first, then the host's own. A
// new session is untitled: its first save asks for a name, the next one does
// not; the saved session opens again.
TEST_F(HostEndToEnd, NewSessionIsUntitledAndItsFirstSaveAsksForAName)
{
    QTemporaryDir dir;
    HostMidiSystem midi;
    HostRun run(midi);
    HostMainWindow window(run.session);
    // The window system adds the program's display name once after the title.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Session"));
    window.show();
    ASSERT_TRUE(run.start(window.PageHandle(), window.PageRect())) << qPrintable(run.message());
    QAction* save = waitForItem(window, QStringLiteral("Save Session..."));
    ASSERT_NE(save, nullptr);
    QStringList bar;
    for (QAction* a : window.menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar.count(QStringLiteral("&File")), 1) << qPrintable(bar.join(QLatin1Char(',')));
    EXPECT_EQ(bar.value(0), QStringLiteral("&File"));
    // The session items, the other add-ons' File items, then the host's.
    const QStringList file = menuTexts(window, QStringLiteral("&File"));
    EXPECT_EQ(file.mid(0, 4), (QStringList {QStringLiteral("New Session"), QStringLiteral("Open Session..."),
                                            QStringLiteral("Save Session..."), QStringLiteral("Save Session As...")}))
        << qPrintable(file.join(QLatin1Char('|')));
    EXPECT_EQ(file.mid(file.size() - 4), (QStringList {QStringLiteral("-"), QStringLiteral("&Rescan MIDI Ports"),
                                                       QStringLiteral("-"), QStringLiteral("&Quit")}))
        << qPrintable(file.join(QLatin1Char('|')));
    EXPECT_EQ(file.count(QStringLiteral("Save Session...")), 1) << qPrintable(file.join(QLatin1Char('|')));
    EXPECT_TRUE(bar.contains(QStringLiteral("&Edit"))) << qPrintable(bar.join(QLatin1Char(',')));
    EXPECT_TRUE(bar.contains(QStringLiteral("&Synchronization"))) << qPrintable(bar.join(QLatin1Char(',')));

    IMemAPI* model = static_cast<CompIMPInitialise*>(run.session->Plugin())->Model();
    ASSERT_NE(model, nullptr);
    // Nothing is changed yet: no modified mark, also after the host has
    // looked at the session a few times.
    pump([] { return false; }, 2500);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Session"));
    const int old = model->MAPI_getValue(50, 0, 9, 0, nullptr);
    const int wanted = old == 77 ? 76 : 77;
    model->MAPI_setValue(50, 0, 9, wanted, int(model->MAPI_allClientsMask()), 1);
    ASSERT_TRUE(pump([&] { return window.windowTitle() == QStringLiteral("Session *"); }))
        << qPrintable(window.windowTitle());

    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    bool asked = false;
    answerFileDialog(fresh, &asked);
    save->trigger();
    ASSERT_TRUE(pump([&] { return asked; })) << "Save did not ask for a name";
    const QString saved = fresh + QStringLiteral(".WSE");
    ASSERT_TRUE(pump([&] { return QFileInfo(saved).size() > 4; }));
    // The title names the file, without the mark.
    EXPECT_TRUE(pump([&] { return window.windowTitle() == QStringLiteral("fresh.WSE"); }))
        << qPrintable(window.windowTitle());

    // Named now: the next save writes the same file without asking.
    const QDateTime first = QFileInfo(saved).lastModified();
    model->MAPI_setValue(50, 0, 9, old, int(model->MAPI_allClientsMask()), 1);
    asked = false;
    QThread::msleep(20);
    save->trigger();
    EXPECT_TRUE(pump([&] { return QFileInfo(saved).lastModified() != first; })) << "the second save wrote nothing";
    EXPECT_FALSE(asked);

    // Open reads the file as saved last: the value of the second save.
    model->MAPI_setValue(50, 0, 9, wanted, int(model->MAPI_allClientsMask()), 1);
    bool opened = false;
    answerFileDialog(saved, &opened);
    answerNextDialog(pressButton(QMessageBox::No)); // discard the change just made
    QAction* open = window.editorItem(QStringLiteral("Open Session..."));
    ASSERT_NE(open, nullptr);
    open->trigger();
    ASSERT_TRUE(pump([&] { return opened && model->MAPI_getValue(50, 0, 9, 0, nullptr) == old; }, 10000))
        << model->MAPI_getValue(50, 0, 9, 0, nullptr);
    EXPECT_TRUE(pump([&] { return window.windowTitle() == QStringLiteral("fresh.WSE"); }))
        << qPrintable(window.windowTitle());

    // A new session is untitled again; a file opened while nothing was
    // changed names the title too.
    QAction* newSession = window.editorItem(QStringLiteral("New Session"));
    ASSERT_NE(newSession, nullptr);
    newSession->trigger();
    EXPECT_TRUE(pump([&] { return window.windowTitle() == QStringLiteral("Session"); }))
        << qPrintable(window.windowTitle());
    opened = false;
    answerFileDialog(saved, &opened);
    open->trigger();
    EXPECT_TRUE(pump([&] { return opened && window.windowTitle() == QStringLiteral("fresh.WSE"); }, 10000))
        << qPrintable(window.windowTitle());
    ASSERT_TRUE(run.shutdown());
}

// Open shows the windows of the session it opens and only those (not the
// windows that open at start); an Open that is refused keeps the windows of
// the session held.
TEST_F(HostEndToEnd, OpenShowsTheSessionsWindowsAndARefusedOneKeepsThoseHeld)
{
    QTemporaryDir dir;
    SocketConsole console;
    ASSERT_TRUE(console.connected) << qPrintable(console.error);
    // Of the model a new editor starts with: no window is made again for
    // another model while the test closes and opens them.
    console.server.simulator().setValue(ElemIdx::kBackupModelName, ParamIdx::kModelName2, 0,
                                        qint32(ConsoleFacts::kModelName48), false);
    HostRun run(console.midi);
    HostMainWindow window(run.session);
    PageWindows page;
    QString why;
    IMemAPI* model = onlineWithStartWindows(run, window, page, &why);
    ASSERT_NE(model, nullptr) << qPrintable(why);
    const QStringList start = startWindows();

    // A session with the Scene window only.
    for (const QString& title : start)
        ASSERT_TRUE(page.close(page.window(title))) << qPrintable(title);
    QAction* scene = page.item({QStringLiteral("&Windows"), QStringLiteral("Scene"), QStringLiteral("Scene Memory")});
    ASSERT_NE(scene, nullptr);
    scene->trigger();
    ASSERT_TRUE(pump([&] { return page.titles().size() == 1; }));
    const QStringList sessionWindows = page.titles();
    const QString file = dir.filePath(QStringLiteral("scene-only"));
    bool asked = false;
    answerFileDialog(file, &asked);
    QAction* saveAs = waitForItem(window, QStringLiteral("Save Session As..."));
    ASSERT_NE(saveAs, nullptr);
    saveAs->trigger();
    ASSERT_TRUE(pump([&] { return asked && QFileInfo(file + QStringLiteral(".WSE")).size() > 4; }, 10000));

    // Other windows meanwhile; Open brings back the session's.
    page.item({QStringLiteral("&Windows"), QStringLiteral("Master")})->trigger();
    ASSERT_TRUE(pump([&] { return page.window(QStringLiteral("Master")) != nullptr; }));
    QAction* open = window.editorItem(QStringLiteral("Open Session..."));
    ASSERT_NE(open, nullptr);
    bool opened = false;
    answerFileDialog(file + QStringLiteral(".WSE"), &opened);
    open->trigger();
    EXPECT_TRUE(pump([&] { return opened && page.titles() == sessionWindows; }, 15000))
        << qPrintable(page.titles().join(','));
    // Once the load is done (its reopening has told the windows, and the
    // next command runs after it), still only the session's windows.
    bool refusedAsked = false;
    const QString junk = dir.filePath(QStringLiteral("junk.WSE"));
    QFile junkFile(junk);
    ASSERT_TRUE(junkFile.open(QIODevice::WriteOnly));
    junkFile.write("not an editor file at all");
    junkFile.close();
    QStringList boxes;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
        }
    });
    answer.start(20);
    answerFileDialog(junk, &refusedAsked);
    open->trigger();
    EXPECT_TRUE(pump([&] { return !boxes.filter(QStringLiteral("Load operation not complete")).isEmpty(); }, 10000))
        << qPrintable(boxes.join('|'));
    EXPECT_TRUE(refusedAsked);
    answer.stop();
    EXPECT_TRUE(pump([&] { return page.titles() == sessionWindows; }, 10000)) << qPrintable(page.titles().join(','));
    EXPECT_EQ(page.titles().join(','), sessionWindows.join(','));
    ASSERT_TRUE(run.shutdown());
}

namespace {
// Answers the synchronisation dialog: the direction, then OK or Cancel.
std::function<bool(QWidget*)> chooseSync(bool upload, bool ok, QString* caption = nullptr)
{
    return [=](QWidget* w) {
        if (w->objectName() != QLatin1String("askUser2Sync"))
            return false;
        if (caption)
            *caption = w->windowTitle();
        auto* direction = w->findChild<QAbstractButton*>(upload ? QStringLiteral("pc2console_item")
                                                                : QStringLiteral("console2pc_item"));
        auto* button = w->findChild<QPushButton*>(ok ? QStringLiteral("ok_item") : QStringLiteral("cancel_item"));
        if (!direction || !button)
            return false;
        direction->setChecked(true);
        button->click();
        return true;
    };
}
} // namespace

// The synchronisation is the editor's "Re-Synchronize..." dialog: "PC ->
// Console" replaces the console's memory only when the user chooses it and
// says OK (the dialog starts at "Console -> PC"); each direction moves its
// value; a progress dialog follows each run, and the status bar says how each
// ended.
TEST_F(HostEndToEnd, PcToConsoleAsksFirstAndEachSynchronisationSaysWhichEnded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("console.sock"));
    HostSimulatorServer server(path, 200);
    ASSERT_TRUE(server.listening()) << qPrintable(server.errorString());
    HostMidiSystem midi;
    QString error;
    ASSERT_TRUE(midi.addSocketPort(path, &error)) << qPrintable(error);
    HostRun run(midi);
    HostMainWindow window(run.session);
    window.show();
    ASSERT_TRUE(run.start(window.PageHandle(), window.PageRect())) << qPrintable(run.message());
    IMemAPI* model = static_cast<CompIMPInitialise*>(run.session->Plugin())->Model();
    ASSERT_NE(model, nullptr);
    QAction* sync = waitForItem(window, QStringLiteral("Re-Synchronize..."));
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(window.editorItem(QStringLiteral("Synchronise PC -> Console...")), nullptr) << "the host's own is back";
    ASSERT_TRUE(pump([&] { return (model->MAPI_online() & 3) == 3; }, 20000)) << model->MAPI_online();

    // The synchronisation the editor starts by itself when the console
    // comes online is over first.
    pump([] { return false; }, 2500);
    pump([] { return QApplication::activeModalWidget() == nullptr; });
    // The progress dialog of each run stays with the host's window, hidden:
    // a run's caption is that of the dialog it added.
    QSet<QObject*> seen;
    QString progressCaption;
    const auto newProgress = [&] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && !seen.contains(p)) {
                seen.insert(p);
                progressCaption = p->windowTitle();
            }
    };
    newProgress();
    progressCaption.clear();

    // Chosen, then cancelled: nothing runs.
    answerNextDialog(chooseSync(true, false));
    sync->trigger();
    pump([] { return false; }, 300);
    newProgress();
    EXPECT_TRUE(progressCaption.isEmpty()) << qPrintable(progressCaption);

    // Chosen and confirmed: a value changed only in the editor reaches the console.
    const int element = 50, parameter = 0, channel = 7;
    const int before = server.simulator().value(element, parameter, channel + 1);
    const int mine = before == 777 ? 778 : 777;
    const int notToConsole = int(model->MAPI_allClientsMask()) & ~16;
    ASSERT_EQ(model->MAPI_setValue(element, parameter, channel + 1, mine, notToConsole, 1), 0);
    answerNextDialog(chooseSync(true, true));
    sync->trigger();
    EXPECT_TRUE(pump([&] { return server.simulator().value(element, parameter, channel + 1) == mine; }, 60000));
    newProgress();
    EXPECT_EQ(progressCaption, QStringLiteral("QARN V3 - Synchronization (pc->console)"));
    pump([] { return QApplication::activeModalWidget() == nullptr; });
    // The status bar says which ended, beside the online state.
    EXPECT_TRUE(pump([&] { return labelText(window, "Message") == QStringLiteral("PC -> Console finished"); }))
        << qPrintable(labelText(window, "Message"));

    // Console -> PC: a value changed only on the console comes over.
    const int wanted = model->MAPI_getValue(element, parameter, channel, 0, nullptr) == 555 ? 556 : 555;
    ASSERT_TRUE(server.simulator().setValue(element, parameter, channel, wanted, false));
    progressCaption.clear();
    answerNextDialog(chooseSync(false, true));
    sync->trigger();
    EXPECT_TRUE(pump([&] { return model->MAPI_getValue(element, parameter, channel, 0, nullptr) == wanted; }, 60000));
    newProgress();
    EXPECT_EQ(progressCaption, QStringLiteral("QARN V3 - Synchronization (console->pc)"));
    pump([] { return QApplication::activeModalWidget() == nullptr; });
    EXPECT_TRUE(pump([&] { return labelText(window, "Message") == QStringLiteral("Console -> PC finished"); }))
        << qPrintable(labelText(window, "Message"));

    // The console falls silent: the failure keeps its box, and the status
    // bar says it too.
    window.showMessage(QString());
    QString failure;
    server.simulator().setSilent(true);
    answerNextDialog(chooseSync(false, true));
    answerNextDialog([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box)
            return false;
        failure = box->text();
        box->close();
        return true;
    });
    sync->trigger();
    EXPECT_TRUE(pump([&] { return !failure.isEmpty(); }, 120000));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Synchronization failed."))) << qPrintable(failure);
    EXPECT_TRUE(pump([&] { return labelText(window, "Message").startsWith(QStringLiteral("Console -> PC failed: ")); }))
        << qPrintable(labelText(window, "Message"));
    server.simulator().setSilent(false);
    ASSERT_TRUE(run.shutdown());
}

// The simulator playing a console: the levels of each meter asked for, every
// meter period, until the editor stops the meters; a surface change now and then.
TEST(HostSimPlayer, SendsTheMetersAskedForAndChangesTheSurfaceNowAndThen)
{
    ConsoleSimulator simulator;
    QList<QByteArray> out;
    simulator.setOutput([&out](const QByteArray& m) { out << m; });
    HostSimPlayer player(simulator);
    const auto request = [](int type, int point, int count) {
        QByteArray m = QByteArray::fromHex("F043303E1121");
        m.append(char(type)).append(char(point)).append(char(0)).append(char(0)).append(char(count));
        return m.append(char(0xF7));
    };
    simulator.receive(request(2, 1, 24));
    simulator.receive(request(9, 0, 56));
    simulator.receive(request(2, 1, 24)); // asked again: still one meter
    ASSERT_EQ(player.meters().size(), 2);
    out.clear();
    player.tick();
    ASSERT_EQ(out.size(), 2);
    // F0 43 1n 3E 11 21 type point first levels.. F7
    EXPECT_EQ(out[0].mid(0, 9), QByteArray::fromHex("F043103E1121020100"));
    EXPECT_EQ(out[0].size(), 9 + 24 + 1);
    EXPECT_EQ(out[1].size(), 9 + 56 + 1);
    for (char level : out[1].mid(9, 56))
        EXPECT_LE(quint8(level), 127);

    int meters = 0, changes = 0;
    out.clear();
    for (int i = 1; i < HostSimPlayer::kPeriodsPerChange; ++i)
        player.tick();
    for (const QByteArray& m : out)
        (quint8(m[5]) == 0x21 ? meters : changes)++;
    EXPECT_EQ(changes, 1) << "one surface change every " << HostSimPlayer::kPeriodsPerChange << " periods";
    EXPECT_EQ(meters, 2 * (HostSimPlayer::kPeriodsPerChange - 1));

    simulator.receive(request(0x7F, 0, 0));
    out.clear();
    player.tick();
    EXPECT_TRUE(out.isEmpty());
}

// A large picture freed must not make the next ones come from the heap,
// where their space stays with the process after they are freed too.
TEST(HostAllocator, BlocksOfAPictureSizeAreMappedOnTheirOwnAfterALargerOneWasFreed)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers have allocators of their own";
#else
    NS_Host::returnLargeBlocksToTheSystem();
    void* large = std::malloc(8 * 1024 * 1024);
    ASSERT_NE(large, nullptr);
    static_cast<volatile char*>(large)[0] = 1;
    std::free(large);
    const struct mallinfo2 before = mallinfo2();
    void* picture = std::malloc(NS_Host::kOwnMappingBytes + 64 * 1024);
    ASSERT_NE(picture, nullptr);
    static_cast<volatile char*>(picture)[0] = 1;
    const struct mallinfo2 held = mallinfo2();
    std::free(picture);
    EXPECT_EQ(held.hblks, before.hblks + 1) << "the block is a mapping of its own";
    EXPECT_EQ(mallinfo2().hblks, before.hblks) << "and goes back to the system when freed";
#endif
}
