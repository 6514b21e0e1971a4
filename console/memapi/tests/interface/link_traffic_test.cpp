// Console link traffic: message bytes, pacing, the receive dispatcher, the
// online state and the start sequence.

#include <QElapsedTimer>
#include <QThread>
#include <random>

#include "console/memapi/mem_link_messages.h"
#include "console/memapi/mem_qobject.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "memapi_fixture.h"

namespace {

struct ChangeCase {
    int element, parameter, channel;
    qint32 value;
    std::initializer_list<int> expected;
};

} // namespace

TEST(LinkMessages, ParameterChangeBytes)
{
    const ChangeCase cases[] = {
        {50,
         0,
         5,
         823,
         {0xF0, 0x43, 0x10, 0x3E, 0x11, 0x01, 0x00, 0x32, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x06, 0x37, 0xF7}},
        // A negative value: its top four bits travel in the first group.
        {49,
         0,
         0,
         -63,
         {0xF0, 0x43, 0x10, 0x3E, 0x11, 0x01, 0x00, 0x31, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x7F, 0x7F, 0x7F, 0x41, 0xF7}},
        // Element and channel above 127; the parameter field holds the low 8 bits.
        {437,
         300,
         130,
         0x2D333220,
         {0xF0, 0x43, 0x10, 0x3E, 0x11, 0x01, 0x03, 0x35, 0x00, 0x2C, 0x01, 0x02, 0x02, 0x69, 0x4C, 0x64, 0x20, 0xF7}},
    };
    for (const ChangeCase& c : cases) {
        quint8 out[18];
        MemLinkMsg::paramChange(out, 0, c.element, c.parameter, c.channel, quint32(c.value));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out), 18), bytes(c.expected)) << c.element << "/" << c.value;
        EXPECT_EQ(qint32(MemLinkMsg::getValue(out + 12)), c.value);
    }
}

TEST_F(MemFixture, SendsChangesAndRequestsWithTheDeviceNumber)
{
    attach();
    model->setDeviceNumber(3);
    model->MAPI_setOnline(3);
    link->port().clearWritten();
    ASSERT_EQ(model->MAPI_sendParamChange(ElemIdx::kBackupCurrentFs, 0, 0, 2), 0);
    ASSERT_EQ(model->sendParamRequest(ElemIdx::kSetupTallow, 1, 4), 0);
    const QList<QByteArray> sent = link->port().written();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], bytes({0xF0, 0x43, 0x13, 0x3E, 0x11, 0x01, 0x02, 0x58, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                              0x00, 0x02, 0xF7}));
    EXPECT_EQ(sent[1], bytes({0xF0, 0x43, 0x33, 0x3E, 0x11, 0x01, 0x01, 0x36, 0x00, 0x01, 0x00, 0x04, 0xF7}));
}

TEST_F(MemFixture, RequestBytes)
{
    attach();
    model->setDeviceNumber(5);
    model->MAPI_setOnline(3);
    link->port().clearWritten();
    struct TimeCodeObserver : QObject, TMemProxy_qarn3 {
    } tc;
    ASSERT_EQ(model->sendRequestSubId32(), 0);
    ASSERT_EQ(model->sendRequestVersion(0), 0);
    ASSERT_EQ(model->sendRequestVersion(1), 0);
    ASSERT_EQ(model->MAPI_reqTimeCodeCounter(true, &tc), 0);
    ASSERT_EQ(model->MAPI_reqTimeCodeCounter(false, &tc), 0);
    ASSERT_EQ(model->sendParamRequest(ElemIdx::kBackupModelName, 1, 0), 0);
    ASSERT_EQ(model->sendParamRequest(ElemIdx::kInputFader, 0, 55), 0);
    const QList<QByteArray> sent = link->port().written();
    const QByteArray expected[] = {
        bytes({0xF0, 0x43, 0x35, 0x3E, 0x11, 0x32, 0xF7}),
        bytes({0xF0, 0x43, 0x35, 0x3E, 0x11, 0x31, 0x00, 0xF7}),
        bytes({0xF0, 0x43, 0x35, 0x3E, 0x11, 0x31, 0x01, 0xF7}),
        bytes({0xF0, 0x43, 0x35, 0x3E, 0x11, 0x2B, 0x00, 0xF7}),
        bytes({0xF0, 0x43, 0x35, 0x3E, 0x11, 0x2B, 0x7F, 0xF7}),
        bytes({0xF0, 0x43, 0x35, 0x3E, 0x11, 0x01, 0x03, 0x35, 0x00, 0x01, 0x00, 0x00, 0xF7}),
        bytes({0xF0, 0x43, 0x35, 0x3E, 0x11, 0x01, 0x00, 0x32, 0x00, 0x00, 0x00, 0x37, 0xF7}),
    };
    ASSERT_EQ(sent.size(), int(std::size(expected)));
    for (int i = 0; i < sent.size(); ++i)
        EXPECT_EQ(sent[i], expected[i]) << i;
}

TEST_F(MemFixture, SendFailsWhileNotConnected)
{
    attach(); // associated, the console has not answered
    const quint8 msg[] = {0xF0, 0x43, 0x10, 0x3E, 0x11, 0x7F, 0xF7};
    EXPECT_EQ(model->MAPI_sendMIDI(msg, 7), E_FAIL);
    EXPECT_TRUE(link->port().written().isEmpty());
    model->MAPI_setOnline(3);
    link->port().clearWritten();
    EXPECT_EQ(model->MAPI_sendMIDI(msg, 7), 0);
    EXPECT_EQ(model->MAPI_sendMIDI(nullptr, 7), E_FAIL);
    EXPECT_EQ(model->MAPI_sendMIDI(msg, 0), E_FAIL);
    link->port().setWriteFails(true);
    EXPECT_EQ(model->MAPI_sendMIDI(msg, 7), E_FAIL);
}

// The pacing rule: the counter grows with each send less than 30 ms after the
// previous one and the pause comes when it exceeds 48, that is before the
// 50th send of a burst (the first send starts the clock with the counter at 0).
TEST_F(MemFixture, PacingPausesOnceBeforeTheFiftiethQuickSend)
{
    model->MAPI_setOnline(3); // connected before a port exists: nothing was sent yet
    attach();
    const quint8 msg[] = {0xF0, 0x43, 0x10, 0x3E, 0x11, 0x7F, 0xF7};
    const int before = model->pacingPauses();
    for (int i = 0; i < 49; ++i)
        ASSERT_EQ(model->MAPI_sendMIDI(msg, 7), 0);
    EXPECT_EQ(model->pacingPauses() - before, 0);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(model->MAPI_sendMIDI(msg, 7), 0);
    EXPECT_EQ(model->pacingPauses() - before, 1);
    EXPECT_GE(clock.elapsed(), 29);
    // A gap does not count (nor reset the counter); it only restarts the clock.
    QThread::msleep(35);
    for (int i = 0; i < 49; ++i)
        model->MAPI_sendMIDI(msg, 7);
    EXPECT_EQ(model->pacingPauses() - before, 1);
    model->MAPI_sendMIDI(msg, 7);
    EXPECT_EQ(model->pacingPauses() - before, 2);
}

TEST_F(MemFixture, ReceivedChangeIsStoredAlertedAndNotEchoed)
{
    connect();
    link->port().clearWritten();
    receive(ConsoleSimulator::paramChange(0, 50, 0, 7, 600));
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 7, 0, nullptr), 600);
    EXPECT_EQ(model->MAPI_testChange(ElemIdx::kInputFader, 0, 7, MAPI_CONSOLE_CLIENT, false), 1); // no console flag
    // (The library edit flag that the write raised may leave; the value does not.)
    model->servicePendingChanges();
    const QByteArray echo = ConsoleSimulator::paramChange(0, 50, 0, 7, 600);
    for (const QByteArray& m : link->port().written())
        EXPECT_NE(m, echo);
}

TEST_F(MemFixture, ChannelOneTwentySixCarriesEveryChannel)
{
    connect();
    // kSetupCueInput reports 56 channels, and the message carries 60 values.
    QByteArray m = bytes({0xF0, 0x43, 0x10, 0x3E, 0x11, 0x01, 0x01, 0x5A, 0x00, 0x00, 0x00, 0x7E});
    for (int c = 0; c < 60; ++c) {
        quint8 v[5];
        MemLinkMsg::putValue(v, quint32(c % 2));
        m.append(reinterpret_cast<const char*>(v), 5);
    }
    m.append(char(0xF7));
    prefs.SetPref(26, 1); // kCueOn follows the console only with the link option on
    receive(m);
    for (int c = 0; c < 60; ++c)
        EXPECT_EQ(model->MAPI_getValue(ElemIdx::kSetupCueInput, 0, short(c), 0, nullptr), c % 2) << c;
    // One value short: nothing at all is written.
    model->MAPI_setValueLocal(ElemIdx::kSetupCueInput, 0, short(~1), 0, MAPI_FROM_CONSOLE);
    QByteArray shortMsg = m.left(m.size() - 6);
    shortMsg.append(char(0xF7));
    receive(shortMsg);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kSetupCueInput, 0, 1, 0, nullptr), 0);
}

TEST_F(MemFixture, PreviewKeyFollowsOnlyEveryChannelChanges)
{
    connect();
    // kBackupKeySelect (305) parameter 44, kKeySelectPreview: a single-channel
    // change is not applied, the every-channel form (channel 126) is. (With
    // procedures on, the model's own check refuses any write of the key.)
    model->model()->Element(0)->SetProceduresEnabled(false, false);
    receive(ConsoleSimulator::paramChange(0, 305, 44, 0, 3));
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kBackupKeySelect, 44, 0, 0, nullptr), 0);
    receive(ConsoleSimulator::paramChange(0, 305, 44, 126, 3));
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kBackupKeySelect, 44, 0, 0, nullptr), 3);
    // Another parameter of the element follows both forms.
    receive(ConsoleSimulator::paramChange(0, 305, 45, 0, 1));
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kBackupKeySelect, 45, 0, 0, nullptr), 1);
}

TEST_F(MemFixture, TruncatedDamagedAndForeignMessagesAreIgnored)
{
    connect();
    const int before = model->MAPI_getValue(ElemIdx::kInputFader, 0, 3, 0, nullptr);
    const QByteArray good = ConsoleSimulator::paramChange(0, 50, 0, 3, 700);
    const QByteArray cases[] = {
        good.left(5), // header only
        good.left(11), // no channel
        good.left(15), // value cut short
        good.left(17), // no F7
        ConsoleSimulator::paramChange(1, 50, 0, 3, 700), // another device
        bytes({0xF0, 0x41, 0x10, 0x3E, 0x11, 0x01, 0x00, 0x32, 0xF7}), // another maker
        bytes({0xF0, 0x43, 0x10, 0x3E, 0x12, 0x01, 0x00, 0x32, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x05, 0x3C,
               0xF7}), // another model id
        bytes({0xF0, 0x43}),
        ConsoleSimulator::paramChange(0, 600, 0, 3, 700), // no such element
    };
    for (const QByteArray& m : cases) {
        receive(m);
        EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 3, 0, nullptr), before) << m.toHex().constData();
    }
    QByteArray damaged = good;
    damaged[14] = char(0x85); // a status byte inside the value
    receive(damaged);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 3, 0, nullptr), before);
    receive(good);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 3, 0, nullptr), 700);
}

TEST_F(MemFixture, OfflineDropsEverythingButTheAliveMessage)
{
    // Not associated: online bit 0 clear.
    model->MAPI_setOnline(0);
    receive(ConsoleSimulator::paramChange(0, 50, 0, 2, 500));
    EXPECT_NE(model->MAPI_getValue(ElemIdx::kInputFader, 0, 2, 0, nullptr), 500);
    receive(bytes({0xF0, 0x43, 0x10, 0x3E, 0x11, 0x7F, 0xF7}));
    EXPECT_EQ(model->MAPI_online(), 2u);
    EXPECT_TRUE(model->documentObj()->responseTimerActive());
}

TEST_F(MemFixture, StartSequenceAfterTheFirstAliveMessage)
{
    attach();
    EXPECT_EQ(model->MAPI_online(), 1u);
    sim.sendAlive();
    link->pump();
    EXPECT_EQ(model->MAPI_online(), 3u);
    EXPECT_EQ(sim.receivedCount(0x30, 0x32), 1); // compatibility request
    EXPECT_EQ(sim.receivedCount(0x30, 0x31), 2); // versions of units 0 and 1
    // The connect request list: element by element, parameters outside channels.
    const QList<ConsoleSimulator::Change> requests = sim.requestsReceived();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.first().element, 437);
    EXPECT_EQ(requests.last().element, 361);
    int tallowRows = 0;
    for (const auto& r : requests) {
        if (r.element == ElemIdx::kSetupTallow) {
            EXPECT_EQ(r.parameter, 1);
            EXPECT_EQ(r.channel, tallowRows++);
        }
    }
    EXPECT_EQ(tallowRows, sim.channelCount(182));
    int expected = 0;
    for (int e : {ElemIdx::kBackupModelName, ElemIdx::kUK_Password_Admin, ElemIdx::kBackupCurrentFs})
        expected += model->MAPI_paramCount(short(e), nullptr);
    for (int e : {ElemIdx::kSetupTallow, ElemIdx::kSetupTallowType, ElemIdx::kBackupPhantomMaster})
        expected += model->MAPI_channelCount(short(e), nullptr);
    EXPECT_EQ(requests.size(), expected + 1);
    // Further alive messages do not repeat it; a new connection does.
    sim.clearReceived();
    sim.sendAlive();
    link->pump();
    EXPECT_EQ(sim.receivedCount(0x30, 0x32), 0);
    model->consoleNotResponding();
    EXPECT_EQ(model->MAPI_online(), 1u);
    sim.sendAlive();
    link->pump();
    EXPECT_EQ(sim.receivedCount(0x30, 0x32), 1);
    EXPECT_EQ(sim.requestsReceived().size(), expected + 1);
}

TEST_F(MemFixture, SilenceOfFiveSecondsGoesOffline)
{
    connect();
    bool lastState = true;
    int changes = 0;
    QObject::connect(model->documentObj(), &PellorIMemAPIQObject::onlineChanged, [&](bool on) {
        lastState = on;
        ++changes;
    });
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(link->pumpUntil([&] { return (model->MAPI_online() & 2u) == 0; }, 15000));
    EXPECT_GE(clock.elapsed(), 4900);
    EXPECT_EQ(model->MAPI_online(), 1u);
    EXPECT_FALSE(lastState);
    EXPECT_EQ(changes, 1);
}

TEST_F(MemFixture, RandomMessagesNeverCrashTheDispatcher)
{
    connect();
    std::mt19937 rng(20261231);
    const int subIds[] = {0x00, 0x01, 0x21, 0x2B, 0x31, 0x32, 0x7F, 0x55};
    for (int i = 0; i < 3000; ++i) {
        QByteArray m = bytes({0xF0, 0x43, 0x10, 0x3E, 0x11});
        m.append(char(subIds[rng() % 8]));
        const int n = int(rng() % 70);
        for (int k = 0; k < n; ++k)
            m.append(char(rng() % 3 == 0 ? rng() % 256 : rng() % 128));
        if (rng() % 2)
            m.append(char(0xF7));
        receive(m);
    }
    // Still working afterwards.
    receive(ConsoleSimulator::paramChange(0, 50, 0, 1, 640));
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 1, 0, nullptr), 640);
}
