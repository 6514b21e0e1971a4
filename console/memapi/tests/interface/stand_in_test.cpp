// The memory-API library: observers, re-posting, notifiers, name observers,
// response handlers, port input assembly, the closing-down question.

#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>
#include <algorithm>
#include <thread>

#include "console/memapi/mem_factory.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "memapi_fixture.h"
#include "tests/support/test_dialogs.h"

namespace {

class Counter : public QObject, public TMemProxy_qarn3 {
public:
    explicit Counter(const QString& address = QString()) { setNamedAddress(address); }
    void process(const quint8*, int, quint32) override
    {
        if (!memAPIReady())
            return;
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            MAPI_postObserverEvent(m_memAPI, this);
            return;
        }
        ++onGui;
    }
    int onGui = 0;
};

// Delivers the bytes as the event pusher does: on a thread of its own, under
// the model lock.
void receiveAsThePusher(IMemAPI* model, const QByteArray& bytes)
{
    std::thread pusher([&] {
        model->MAPI_lock(true);
        model->MAPI_readMIDIFromPort(0, reinterpret_cast<const quint8*>(bytes.constData()), int(bytes.size()), false,
                                     false);
        model->MAPI_lock(false);
    });
    pusher.join();
}

class Receiver : public QObject {
    Q_OBJECT
public slots:
    void take(int v) { values.append(v); }

public:
    QList<int> values;
};

class ParamHandler : public TResponseHandler_qarn3 {
public:
    ParamHandler(IMemAPI* m, short e, short p, short c) : TResponseHandler_qarn3(m), m_e(e), m_p(p), m_c(c) { }
    bool match(short e, short p, short c) override
    {
        if (e != m_e || p != m_p || c != m_c)
            return false;
        msgReceived(0);
        return true;
    }

private:
    short m_e, m_p, m_c;
};

} // namespace

TEST_F(MemFixture, ObserversAreAlertedOnTheGuiThread)
{
    Counter c(QStringLiteral("FEkInputFader/kFader"));
    model->MAPI_connectProxy(&c, 3);
    c.onGui = 0;
    model->MAPI_setValue(ElemIdx::kInputFader, 0, 3, model->MAPI_getValue(ElemIdx::kInputFader, 0, 3, 0, nullptr) + 5,
                         MAPI_ALL_CLIENTS, 1);
    model->servicePendingChanges();
    QCoreApplication::processEvents();
    EXPECT_GE(c.onGui, 1);
    // From another thread: nothing until the GUI thread runs the posted alert.
    c.onGui = 0;
    std::thread worker([&] { c.process(nullptr, kProcessValueChanged, 0); });
    worker.join();
    EXPECT_EQ(c.onGui, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(c.onGui, 1);
    // Posts of a proxy that is gone are dropped.
    auto* gone = new Counter(QStringLiteral("FEkInputFader/kFader"));
    model->MAPI_connectProxy(gone, 3);
    MAPI_postObserverEvent(model.get(), gone);
    delete gone;
    QCoreApplication::processEvents();
}

// An observer may release the model's last reference while it is alerted (a
// change of the console's model reopens the editors, which may end the
// session): the delivery alerts no one after it, of the same address or of
// the next, and touches nothing freed.
TEST_F(MemFixture, AnObserverMayReleaseTheModelWhileAlerted)
{
    struct Releasing : Counter {
        using Counter::Counter;
        RecordingMemAPI::Ptr* owner = nullptr;
        void process(const quint8* data, int type, quint32 flags) override
        {
            Counter::process(data, type, flags);
            if (onGui > 0 && owner)
                owner->reset();
        }
    };
    // Two observers of channel 1's fader, one of channel 2's.
    std::vector<std::unique_ptr<Releasing>> observers;
    for (const int channel : {1, 1, 2}) {
        observers.push_back(std::make_unique<Releasing>(QStringLiteral("FEkInputFader/kFader")));
        model->MAPI_connectProxy(observers.back().get(), channel);
    }
    for (const int channel : {1, 2})
        model->MAPI_setValue(ElemIdx::kInputFader, 0, channel,
                             model->MAPI_getValue(ElemIdx::kInputFader, 0, channel, 0, nullptr) + 5, MAPI_ALL_CLIENTS,
                             1);
    QCoreApplication::processEvents();
    for (auto& o : observers) {
        o->onGui = 0;
        o->owner = &model;
    }
    // Raised again; the pass runs off the GUI thread and posts the delivery.
    for (const int channel : {1, 2})
        model->MAPI_setValue(ElemIdx::kInputFader, 0, channel,
                             model->MAPI_getValue(ElemIdx::kInputFader, 0, channel, 0, nullptr) + 5, MAPI_ALL_CLIENTS,
                             1);
    std::thread([&] { model->servicePendingChanges(); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(model, nullptr) << "no observer was alerted";
    int alerted = 0;
    for (auto& o : observers)
        alerted += o->onGui;
    EXPECT_EQ(alerted, 1);
    QCoreApplication::processEvents();
}

TEST_F(MemFixture, NotifierReportsAtCreationAndOnChange)
{
    Receiver r;
    CSimpleNotifier_qarn3* n = CSimpleNotifier_qarn3::Create(*model, &r, QStringLiteral("FEkInputFader/kFader"), 6,
                                                             SLOT(take(int)), nullptr, nullptr);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->parent(), &r);
    const int v = model->MAPI_getValue(ElemIdx::kInputFader, 0, 6, 0, nullptr);
    ASSERT_EQ(r.values, QList<int> {v});
    model->MAPI_setValue(ElemIdx::kInputFader, 0, 6, v + 1, MAPI_ALL_CLIENTS, 1);
    model->servicePendingChanges();
    QCoreApplication::processEvents();
    EXPECT_EQ(r.values.last(), v + 1);
    const int reports = int(r.values.size());
    model->servicePendingChanges(); // nothing new
    QCoreApplication::processEvents();
    EXPECT_EQ(r.values.size(), reports);
    n->triggerValueChanged();
    EXPECT_EQ(r.values.size(), reports + 1);
}

TEST_F(MemFixture, ValueRangeProxyInPassiveMode)
{
    Receiver r;
    auto* proxy = new CValueRangeProxy_qarn3(&r, "range");
    CSimpleNotifier_qarn3::Create(*model, &r, QStringLiteral("FEkInputFader/kFader"), 0, SLOT(take(int)), proxy,
                                  nullptr);
    proxy->setRange(0, 10);
    proxy->disableActiveMode();
    const int modelValue = model->MAPI_getValue(ElemIdx::kInputFader, 0, 0, 0, nullptr);
    proxy->setValue(50);
    EXPECT_EQ(proxy->value(), 10);
    EXPECT_EQ(r.values.last(), 10);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 0, 0, nullptr), modelValue);
    proxy->decValue();
    EXPECT_EQ(proxy->value(), 9);
}

TEST_F(MemFixture, NameObserverFollowsAndWritesTheName)
{
    QLineEdit editor;
    TNameObserver_qarn3* obs = TNameObserver_qarn3::CreateAndConnect(
        &editor, QStringLiteral("FEkNameInputChannel/kNameShort1"), true, 2, false, nullptr);
    ASSERT_NE(obs, nullptr);
    ASSERT_EQ(model->MAPI_connectWidgetTree(&editor, 4), 0);
    ASSERT_TRUE(obs->memAPIReady());
    model->MAPI_xtnd(nullptr)->MAPI_setStringParams(obs->boundElement(), obs->boundParameter(),
                                                    short(obs->boundParameter() + 1), 4, QStringLiteral("Kick In"),
                                                    MAPI_ALL_CLIENTS, 0);
    model->servicePendingChanges();
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.text(), QStringLiteral("Kick In"));
    EXPECT_EQ(obs->text(), QStringLiteral("Kick In"));
    editor.setText(QStringLiteral("Snare"));
    emit editor.editingFinished();
    EXPECT_EQ(model->MAPI_xtnd(nullptr)->MAPI_getStringParams(obs->boundElement(), obs->boundParameter(),
                                                              short(obs->boundParameter() + 1), 4, nullptr),
              QStringLiteral("Snare"));
}

TEST_F(MemFixture, ResponseHandlerWaitsForItsReplyOrTimesOut)
{
    connect();
    // The reply arrives on the delivering thread while the sender waits.
    auto handler = std::make_unique<ParamHandler>(model.get(), 50, 0, 9);
    std::thread console([&] {
        QThread::msleep(30);
        const QByteArray reply = ConsoleSimulator::paramChange(0, 50, 0, 9, 321);
        model->MAPI_lock(true);
        model->MAPI_receiveSysEx(reinterpret_cast<const quint8*>(reply.constData()), int(reply.size()), false, false);
        model->MAPI_lock(false);
    });
    const quint8 request[] = {0xF0, 0x43, 0x30, 0x3E, 0x11, 0x01, 0x00, 0x32, 0x00, 0x00, 0x00, 0x09, 0xF7};
    EXPECT_EQ(handler->wait(request, 13, 2000), 0);
    console.join();
    EXPECT_EQ(model->currentResponseHandler(), nullptr);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 9, 0, nullptr), 321);
    auto silent = std::make_unique<ParamHandler>(model.get(), 50, 0, 10);
    EXPECT_EQ(silent->wait(request, 13, 50), long(kResultTimeout));
    model->MAPI_setOnline(1); // not connected: the send fails at once
    auto refused = std::make_unique<ParamHandler>(model.get(), 50, 0, 10);
    EXPECT_EQ(refused->wait(request, 13, 5000), long(E_FAIL));
}

TEST_F(MemFixture, PortInputIsCutIntoWholeMessages)
{
    connect();
    QByteArray stream = ConsoleSimulator::paramChange(0, 50, 0, 11, 111);
    stream.prepend(bytes({0x90, 0x40, 0x7F, 0xF8})); // a note and a clock byte first
    stream.append(ConsoleSimulator::paramChange(0, 50, 0, 12, 222));
    const int cut = 4 + 18 + 5; // inside the second message
    model->MAPI_readMIDIFromPort(0, reinterpret_cast<const quint8*>(stream.constData()), cut, false, false);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 11, 0, nullptr), 111);
    EXPECT_NE(model->MAPI_getValue(ElemIdx::kInputFader, 0, 12, 0, nullptr), 222);
    model->MAPI_readMIDIFromPort(0, reinterpret_cast<const quint8*>(stream.constData()) + cut, int(stream.size()) - cut,
                                 false, false);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 12, 0, nullptr), 222);
}

TEST_F(MemFixture, ClosingDownQuestionAndObserverKeys)
{
    EXPECT_EQ(model->MAPI_closingDown(false), E_FAIL); // in service
    Counter c;
    EXPECT_EQ(model->MAPI_registerObserver(&c, 0x1234, nullptr), 0);
    EXPECT_EQ(model->MAPI_findObserver(0x1234, nullptr), &c);
    EXPECT_EQ(model->MAPI_unregisterObserver(&c, 0x1234), 0);
    int err = 0;
    EXPECT_EQ(model->MAPI_findObserver(0x1234, &err), nullptr);
    EXPECT_EQ(err, E_FAIL);
    EXPECT_EQ(MAPI_ObserverKey(ElemIdx::kInputFader, 3, 7), (50u << 22) | (3u << 11) | 7u);
    quint8 counter = 0;
    {
        TMemSilentHelper_qarn3 guard(counter, 2);
        EXPECT_EQ(counter, 1);
        EXPECT_EQ(guard.type(), 2);
    }
    EXPECT_EQ(counter, 0);
}

TEST(MemFactory, OneFactoryNewModelsPerQuery)
{
    qarnTestApp();
    IUnknown* f1 = MemAPI_Factory();
    IUnknown* f2 = MemAPI_Factory();
    EXPECT_EQ(f1, f2);
    EXPECT_EQ(static_cast<PellorMemAPIFactory_qarn3*>(f1)->referenceCount(), 2);
    void* a = nullptr;
    void* b = nullptr;
    ASSERT_EQ(f1->QueryInterface(IMemAPI_IID, &a), 0);
    ASSERT_EQ(f1->QueryInterface(IMemAPI_IID, &b), 0);
    EXPECT_NE(a, b);
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(f1->QueryInterface(IUnknownUUID, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    auto* ma = static_cast<IMemAPI*>(a);
    auto* mb = static_cast<IMemAPI*>(b);
    ma->MAPI_setValue(ElemIdx::kInputFader, 0, 0, 500, MAPI_ALL_CLIENTS, 0);
    EXPECT_NE(mb->MAPI_getValue(ElemIdx::kInputFader, 0, 0, 0, nullptr), 500);
    EXPECT_EQ(ma->Release(), 0u);
    EXPECT_EQ(mb->Release(), 0u);
    f2->Release();
    f1->Release();
}

TEST(MemThreads, AModelMadeOnAHostThreadLivesOnTheGuiThread)
{
    qarnTestApp();
    TestDialogs dialogs;
    RecordingMemAPI::Ptr made;
    std::thread host([&] { made = RecordingMemAPI::create(); });
    host.join();
    ASSERT_TRUE(made);
    QObject* doc = made->MAPI_qself();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->thread(), QCoreApplication::instance()->thread());
    for (QObject* child : doc->children())
        EXPECT_EQ(child->thread(), doc->thread());
    QObject* fs = made->MAPI_fsNotifier(nullptr);
    ASSERT_NE(fs, nullptr);
    EXPECT_EQ(fs->thread(), doc->thread());
    QCoreApplication::processEvents();
    std::thread release([&] { made.reset(); });
    release.join();
    QCoreApplication::processEvents();
}

TEST(MemThreads, ProxiesMayOutliveTheirModel)
{
    qarnTestApp();
    TestDialogs dialogs;
    auto counter = std::make_unique<Counter>(QStringLiteral("FEkInputFader/kFader"));
    {
        RecordingMemAPI::Ptr m = RecordingMemAPI::create();
        m->MAPI_connectProxy(counter.get(), 2);
        ASSERT_TRUE(counter->memAPIReady());
        MAPI_postObserverEvent(m.get(), counter.get());
    }
    QCoreApplication::processEvents(); // a posted alert that finds its model gone does nothing
    EXPECT_TRUE(counter->memAPIReady()); // still holds the (dead) model pointer ...
    counter.reset(); // ... yet its destructor touches nothing freed
}

// A document load holds the model lock while it rebuilds the model; the
// notification task, waiting for that lock inside a pass, must not hold the
// rebuild up for its whole stop timeout.
TEST_F(MemFixture, RebuildUnderTheModelLockDoesNotWaitForTheTask)
{
    ASSERT_NE(model->MAPI_task(nullptr), nullptr);
    model->MAPI_lock(true);
    model->MAPI_setValue(ElemIdx::kInputFader, 0, 1, 700, MAPI_ALL_CLIENTS, 1); // wakes the task, whose pass now waits
    QThread::msleep(30);
    QElapsedTimer clock;
    clock.start();
    model->rebuildModel(true);
    EXPECT_LT(clock.elapsed(), 2000);
    model->MAPI_lock(false);
    EXPECT_NE(model->model(), nullptr);
    EXPECT_NE(model->MAPI_task(nullptr), nullptr); // a new task on first use
}

#include "stand_in_test.moc"

// The notification task sleeps while nothing is pending, and every way a
// value comes to be pending wakes it: a flag raised while the model's
// notifications are muted (as recalls and loads raise them), and the console
// answering after values were raised offline.
TEST_F(MemFixture, TaskSleepsUntilSomethingIsPending)
{
    connect();
    MemAPITask_qarn3* task = model->MAPI_task(nullptr);
    ASSERT_NE(task, nullptr);
    link->pumpUntil([] { return false; }, 100); // what the connect left settles
    const int idle = task->passes();
    QThread::msleep(300);
    EXPECT_LE(task->passes() - idle, 1) << "the task passes while nothing is pending";

    // Raised silently: no writer alerts the task, the model says it did so.
    CElement* fader = model->model()->Element(ElemIdx::kInputFader);
    CElement* root = model->model()->Element(0);
    ASSERT_TRUE(fader && root);
    root->SetNotifyMuted(true);
    fader->StoreRaw(4, 0, 640, 0);
    fader->SetChanged(4, 0, MAPI_CONSOLE_CLIENT);
    root->SetNotifyMuted(false);
    EXPECT_TRUE(link->pumpUntil([&] { return sim.value(ElemIdx::kInputFader, 0, 4) == 640; }));

    // Raised while offline: it leaves when the console answers again.
    model->MAPI_setOnline(model->MAPI_online() & ~2u);
    ASSERT_EQ(model->MAPI_setValue(ElemIdx::kInputFader, 0, 5, 650, MAPI_ALL_CLIENTS, 1), 0);
    link->pump();
    QThread::msleep(50);
    link->pump();
    EXPECT_NE(sim.value(ElemIdx::kInputFader, 0, 5), 650);
    sim.sendAlive();
    EXPECT_TRUE(link->pumpUntil([&] { return sim.value(ElemIdx::kInputFader, 0, 5) == 650; }));
}

// A change that comes while the notification task sleeps reaches its
// observer on the GUI thread, whichever thread raised it: a received change
// delivered as the event pusher delivers it (its pass runs on that thread and
// posts the alerts), and an edit of a thread that is not the GUI's (the task
// is woken for it). Each round starts with the task asleep.
TEST_F(MemFixture, ChangesRaisedWhileTheTaskSleepsReachTheirObservers)
{
    connect();
    MemAPITask_qarn3* task = model->MAPI_task(nullptr);
    ASSERT_NE(task, nullptr);
    link->pumpUntil([] { return false; }, 100);
    Counter c(QStringLiteral("FEkInputFader/kFader"));
    model->MAPI_connectProxy(&c, 7);
    auto alerted = [&] {
        QElapsedTimer t;
        t.start();
        while (c.onGui == 0 && t.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return c.onGui > 0;
    };
    for (int round = 0; round < 4; ++round) {
        QThread::msleep(30);
        c.onGui = 0;
        const int v = 300 + round;
        receiveAsThePusher(model.get(), ConsoleSimulator::paramChange(0, ElemIdx::kInputFader, 0, 7, v));
        EXPECT_TRUE(alerted()) << "received change " << round;
        EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 7, 0, nullptr), v);
    }
    QThread::msleep(30);
    c.onGui = 0;
    std::thread writer([&] { model->MAPI_setValue(ElemIdx::kInputFader, 0, 7, 420, MAPI_ALL_CLIENTS, 1); });
    writer.join();
    EXPECT_TRUE(alerted()) << "edit of another thread";
    EXPECT_TRUE(link->pumpUntil([&] { return sim.value(ElemIdx::kInputFader, 0, 7) == 420; }));
}

// A received change reaches every observer bound to its address once, each
// delivery in the same order, and no observer of the next channel or of
// another element; several observers of one address are the rule (every
// open window binds its own control).
TEST_F(MemFixture, AReceivedChangeAlertsEachObserverOfItsAddressOnce)
{
    connect();
    struct Named : Counter {
        Named(const QString& address, int id, QList<int>* log) : Counter(address), id(id), log(log) { }
        void process(const quint8* data, int type, quint32 flags) override
        {
            const int before = onGui;
            Counter::process(data, type, flags);
            if (onGui > before)
                log->append(id);
        }
        int id;
        QList<int>* log;
    };
    QList<int> log;
    std::vector<std::unique_ptr<Named>> observers;
    const std::pair<const char*, int> bindings[] = {{"FEkInputFader/kFader", 4},
                                                    {"FEkInputFader/kFader", 4},
                                                    {"FEkInputFader/kFader", 5},
                                                    {"FEkInputFader/kFader", 4},
                                                    {"FEkInputFader/kFader", 3}};
    for (const auto& [address, channel] : bindings) {
        observers.push_back(std::make_unique<Named>(QString::fromLatin1(address), int(observers.size()), &log));
        model->MAPI_connectProxy(observers.back().get(), channel);
    }
    QList<int> firstOrder;
    for (const int v : {310, 320}) {
        log.clear();
        receiveAsThePusher(model.get(), ConsoleSimulator::paramChange(0, ElemIdx::kInputFader, 0, 4, v));
        QElapsedTimer t;
        t.start();
        while (log.size() < 3 && t.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        QList<int> sorted = log;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, QList<int>({0, 1, 3})) << "value " << v;
        if (firstOrder.isEmpty())
            firstOrder = log;
        EXPECT_EQ(log, firstOrder);
    }
}
