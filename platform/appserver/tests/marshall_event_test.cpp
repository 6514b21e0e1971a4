// Marshalled calls: once, on the GUI thread, after the post, in order, and
// never for a receiver that is gone.
#include "platform/appserver/appserver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Record {
    QString what;
    QThread* thread;
};

// The callbacks are lambdas without captures, as plain function pointers require, so they reach
// the fixture's records through this global.
std::vector<Record>* g_records = nullptr;

// Takes no lock, since the callbacks that call it are expected on the GUI thread. It needs
// g_records set, so it may run only between SetUp() and TearDown().
void note(const QString& what) { g_records->push_back({what, QThread::currentThread()}); }

// Runs the GUI thread's events until pred holds or 5 s pass.
template <class Pred> bool spinUntil(Pred pred)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition met by the last batch of events still counts
    // when the time is up.
    return pred();
}

// Gives each test an empty record list and a server taken in SetUp() and released in TearDown().
// Tests post through post() and then spin the event loop, because a callback runs only when the
// GUI thread handles its events.
class MarshallEventTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = CAppServer_qarn3::Instance();
        g_records = &records;
    }
    void TearDown() override
    {
        // Callbacks still queued, after a failed assertion for instance, must run while g_records
        // is set; note() would otherwise go through a null pointer.
        QCoreApplication::sendPostedEvents();
        g_records = nullptr;
        CAppServer_qarn3::release();
    }
    // The queue takes ownership, so a test must not delete or reuse the event.
    void post(TMarshallEvent_qarn3* e) { QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher, e); }

    CAppServer_qarn3* server = nullptr;
    std::vector<Record> records;
};

TEST_F(MarshallEventTest, EveryFormRunsOnceAfterThePostInPostingOrder)
{
    QObject receiver;
    receiver.setObjectName("r");
    QObject argument;
    argument.setObjectName("arg");
    QString text = "some text";

    post(new TMarshallEvent_qarn3(&receiver, [](QObject* o) { note("plain " + o->objectName()); }));
    post(new TMarshallEvent_qarn3(
        &receiver, [](QObject* o, int v) { note(QString("int %1 %2").arg(o->objectName()).arg(v)); }, 7));
    post(new TMarshallEvent_qarn3(
        &receiver, [](QObject*, int a, int b, int c) { note(QString("int3 %1 %2 %3").arg(a).arg(b).arg(c)); }, 1, -2,
        3));
    post(new TMarshallEvent_qarn3(
        &receiver, [](QObject*, QString* s) { note("string " + *s); }, &text));
    // The event already holds its own copy, so the callback still has to see "some text".
    text = "changed after posting";
    // The cast selects the pointer constructor; the callback must receive null, not a pointer to
    // an empty string.
    post(new TMarshallEvent_qarn3(
        &receiver, [](QObject*, QString* s) { note(s ? "string " + *s : "null string"); },
        static_cast<const QString*>(nullptr)));
    post(new TMarshallEvent_qarn3(
        &receiver, [](QObject*, QObject* a) { note("object " + a->objectName()); }, &argument));

    // Nothing runs inside the posting call.
    EXPECT_TRUE(records.empty());

    ASSERT_TRUE(spinUntil([&] { return records.size() >= 6; }));
    // Six records end the wait, so this further pass gives an event that would run twice the
    // chance to add a seventh, which the size check then catches.
    QCoreApplication::processEvents();
    const std::vector<QString> expected = {"plain r",          "int r 7",     "int3 1 -2 3",
                                           "string some text", "null string", "object arg"};
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(records[i].what, expected[i]);
        EXPECT_EQ(records[i].thread, qApp->thread());
    }
}

// Events posted from worker threads run on the GUI thread, each exactly once
// and in each thread's posting order; a worker may wait for its callback.
TEST_F(MarshallEventTest, CallsFromThreadsRunOnceInOrderWhileTheirPosterWaits)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    // Static so that the captureless callbacks can use them. Statics keep their values if the test
    // is repeated in one process, hence the resets below.
    static std::atomic<int> s_runs[kThreads][kPerThread];
    static std::atomic<int> s_lastSeq[kThreads];
    static std::atomic<int> s_outOfOrder;
    static std::atomic<int> s_offGui;
    static QMutex s_mutex;
    static QWaitCondition s_woken;
    static bool s_answered;
    for (auto& row : s_runs)
        for (auto& r : row)
            r = 0;
    // With -1 as the start, sequence 0 passes the order check, which expects the previous value to
    // be seq - 1.
    for (auto& l : s_lastSeq)
        l = -1;
    s_outOfOrder = 0;
    s_offGui = 0;
    s_answered = false;

    QObject receiver;
    std::atomic<bool> waitedOk {false};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the worker runs.
        workers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                post(new TMarshallEvent_qarn3(
                    &receiver,
                    [](QObject*, int thread, int seq, int) {
                        if (QThread::currentThread() != qApp->thread())
                            ++s_offGui;
                        s_runs[thread][seq]++;
                        // exchange() stores this number and returns the one before. If 5 followed
                        // 3, it would return 3 where 4 is expected, and the event counts as out of
                        // order.
                        if (s_lastSeq[thread].exchange(seq) != seq - 1)
                            ++s_outOfOrder;
                    },
                    t, i, 0));
            }
            if (t == 0) {
                // The teardown pattern: post, wake the GUI thread, wait.
                QMutexLocker lock(&s_mutex);
                // Posted with the mutex held. The callback needs the same mutex, so it cannot
                // answer until wait() has released it, and its wake-up cannot be lost.
                post(new TMarshallEvent_qarn3(&receiver, [](QObject*) {
                    QMutexLocker l(&s_mutex);
                    s_answered = true;
                    s_woken.wakeAll();
                }));
                CAppServer_qarn3::wakeUpGuiThread();
                // The flag is tested again after each wake-up, as a condition variable may wake
                // without cause. A wait of 4 s without an answer gives up and leaves waitedOk
                // false.
                while (!s_answered)
                    if (!s_woken.wait(&s_mutex, 4000))
                        break;
                waitedOk = s_answered;
            }
        });
    }
    // The GUI thread must keep handling events here and not join first: worker 0 ends its wait
    // only when its callback has run. Done means each thread's last number is 499 and the answer
    // has come.
    ASSERT_TRUE(spinUntil([&] {
        for (int t = 0; t < kThreads; ++t)
            if (s_lastSeq[t] != kPerThread - 1)
                return false;
        return waitedOk.load();
    }));
    for (auto& w : workers)
        w.join();
    // Posting is over once the workers are joined, so this pass brings out leftover or repeated
    // events before the counts are read.
    QCoreApplication::processEvents();

    EXPECT_TRUE(waitedOk);
    EXPECT_EQ(s_outOfOrder, 0);
    EXPECT_EQ(s_offGui, 0);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(s_runs[t][i], 1) << "thread " << t << " event " << i;
}

// Destroys a receiver and an argument while their events are still queued. A lost receiver drops
// the whole call, but a lost argument only turns into null.
TEST_F(MarshallEventTest, EventForDestroyedReceiverIsDropped)
{
    auto receiver = std::make_unique<QObject>();
    auto argument = std::make_unique<QObject>();
    QObject live;
    live.setObjectName("live");

    post(new TMarshallEvent_qarn3(receiver.get(), [](QObject*) { note("ran for destroyed receiver"); }));
    post(new TMarshallEvent_qarn3(
        receiver.get(), [](QObject*, int) { note("ran for destroyed receiver"); }, 1));
    post(new TMarshallEvent_qarn3(
        &live, [](QObject*, QObject* a) { note(a ? "argument alive" : "argument null"); }, argument.get()));
    receiver.reset();
    argument.reset();
    // Posted last as a marker: delivery keeps posting order, so once it has run the three events
    // before it have been dealt with.
    post(new TMarshallEvent_qarn3(&live, [](QObject* o) { note("after " + o->objectName()); }));

    ASSERT_TRUE(spinUntil([&] { return !records.empty() && records.back().what.startsWith("after"); }));
    // Four events were posted; the two for the destroyed receiver must leave no record.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].what, "argument null");
    EXPECT_EQ(records[1].what, "after live");
}

} // namespace

namespace {

TEST(ForeignWindowWrapperTest, SitsInTheHostWidgetUntilDetached)
{
    CAppServer_qarn3::Instance();
    QWidget host;
    host.resize(300, 200);
    // winId() creates the native window if there is none yet, which gives the wrapper an id to
    // look up.
    const int handle = int(host.winId());

    CForeignWindowWrapper_qarn3 frame(handle, nullptr, nullptr);
    EXPECT_TRUE(frame.isAttached());
    EXPECT_EQ(frame.parentWidget(), &host);
    EXPECT_EQ(frame.geometry(), host.rect());
    // A hidden widget gets its resize event only when shown, so the host is shown before the
    // resize that the wrapper's event filter must follow.
    host.show();
    host.resize(400, 250);
    EXPECT_EQ(frame.size(), QSize(400, 250));

    frame.mySetParent(0, nullptr, nullptr, false);
    EXPECT_FALSE(frame.isAttached());
    EXPECT_EQ(frame.parentWidget(), nullptr);
    EXPECT_TRUE(frame.isWindow());

    // No widget of that handle: an ordinary top-level window.
    const QPoint at(10, 20);
    const QSize size(640, 480);
    CForeignWindowWrapper_qarn3 loose(12345678, &at, &size);
    // The handle counts as attached because it is not 0, although no widget was found and the
    // given size therefore applies.
    EXPECT_TRUE(loose.isAttached());
    EXPECT_TRUE(loose.isWindow());
    EXPECT_EQ(loose.size(), size);
    CAppServer_qarn3::release();
}

} // namespace
