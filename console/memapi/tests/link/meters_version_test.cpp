/*
 * Runs the meter proxy and the version check against TLinkTestModel, which keeps the sent messages
 * for comparison. The meter tests count requested ranges, post the requests, feed readings through
 * receiveData and look at Level, the value collected since the last update, or at Snapshot, the
 * value that update took over. Repeats, screen updates and the end of the version check come from
 * the event loop, so the tests process events for a stretch of real time. The version tests
 * exchange the application's dialogs for recording ones to see what the user would be told.
 */
#include "console/memapi/mem_meters.h"
#include "console/memapi/mem_version_check.h"
#include "console/model/mem_element_index.h"
#include "tests/support/link_test_model.h"
#include "tests/support/qarn_test_app.h"
#include "utilities/utl_user_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {

struct MeterFixture : ::testing::Test {
    TLinkTestModel link;
    void SetUp() override { qarnTestApp(); }
    // A stop message has the same length and sub-id as a request and is counted too, so tests
    // clear link.sent where that matters. The seven-byte filler of the pacing test is not counted.
    int Sends(uint8_t sub) const
    {
        int n = 0;
        for (auto& m : link.sent)
            n += m.size() == 12 && m[5] == sub;
        return n;
    }
    // The body is the type, a second index, the first channel and then the readings: {0, 0, 5, 90}
    // sets channel 5 of kMeterInput to 90. The 7 extra bytes are the six of the header and the
    // closing F7.
    static std::vector<uint8_t> Meter(std::initializer_list<uint8_t> body)
    {
        std::vector<uint8_t> m;
        m.reserve(body.size() + 7);
        for (uint8_t b : {0xF0, 0x43, 0x10, 0x3E, 0x11, 0x21})
            m.push_back(b);
        for (uint8_t b : body)
            m.push_back(b);
        m.push_back(0xF7);
        return m;
    }
};

TEST_F(MeterFixture, TableSlotsAndKeys)
{
    EXPECT_EQ(MeterSlot(ElemIdx::kMeterInput, 0, 0), 0);
    EXPECT_EQ(MeterSlot(ElemIdx::kMeterMix, 1, 2), 504 + 16 + 2);
    EXPECT_EQ(MeterSlot(ElemIdx::kMeterEffect, 15, 3), 948 + 15 * 4 + 3);
    // The sigma types share rows of 24 from slot 1012: input channel 30 is row 1, column 6, slot
    // 1042. Stereo channel 15 takes the last column of row 4, 1012 + 96 + 23 = 1131, so channel 16
    // has no slot left.
    EXPECT_EQ(MeterSlot(ElemIdx::kMeterInputSigma, 0, 30), 1012 + 1 * 24 + 6);
    EXPECT_EQ(MeterSlot(ElemIdx::kMeterStereoSigma, 0, 15), 1012 + 4 * 24 + 23);
    EXPECT_EQ(MeterSlot(ElemIdx::kMeterStereoSigma, 0, 16), -1) << "beyond slot 1131";
    // The key packs type, second index and channel count: 0x01020010 is type 1, index 2 and 0x10 =
    // 16 channels, the same values that the request for 483 and 2 carries.
    EXPECT_EQ(MeterRequestKey(ElemIdx::kMeterMix, 2), 0x01020010u);
    EXPECT_EQ(MeterRequestKey(ElemIdx::kMeterMixSigma, 0), 0x107F0001u);
}

TEST_F(MeterFixture, TwoWidgetsShareOneRequestKey)
{
    TMeterObserverProxy proxy(&link, nullptr);
    // CountRequest returns the number of users of a range and sends nothing. postMeterRequest
    // sends one message for the range, however many users it has.
    EXPECT_EQ(proxy.CountRequest(true, 482, 3), 1);
    EXPECT_EQ(proxy.CountRequest(true, 482, 3), 2);
    proxy.postMeterRequest();
    ASSERT_EQ(Sends(0x21), 1);
    EXPECT_EQ(link.sent.back(), (std::vector<uint8_t> {0xF0, 0x43, 0x30, 0x3E, 0x11, 0x21, 0, 3, 0, 0, 56, 0xF7}));
    EXPECT_EQ(proxy.CountRequest(false, 482, 3), 1);
    link.sent.clear();
    proxy.postMeterRequest();
    EXPECT_EQ(Sends(0x21), 1) << "the range stays requested";
}

TEST_F(MeterFixture, DisableStopsOnceAndEnableRequestsAgain)
{
    TMeterObserverProxy proxy(&link, nullptr);
    proxy.CountRequest(true, 482, 0);
    proxy.CountRequest(true, 483, 1);
    CMeterObserverElement* e = proxy.ObserverFor(ElemIdx::kMeterInput, 0, 5);
    auto m = Meter({0, 0, 5, 90});
    proxy.receiveData(m.data(), int(m.size()));
    EXPECT_EQ(e->Level(), 90);
    link.sent.clear();
    proxy.Enable(false);
    proxy.Enable(false);
    // The second Enable(false) must add nothing, since the meters are stopped already.
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0], (std::vector<uint8_t> {0xF0, 0x43, 0x30, 0x3E, 0x11, 0x21, 0x7F, 0, 0, 0, 0, 0xF7}));
    EXPECT_EQ(e->Level(), 0) << "reset";
    proxy.receiveData(m.data(), int(m.size()));
    EXPECT_EQ(e->Level(), 0) << "ignored while disabled";
    link.sent.clear();
    proxy.Enable(true);
    EXPECT_EQ(Sends(0x21), 2);
    // Suspension for a synchronisation.
    link.sent.clear();
    proxy.Suspend();
    proxy.Suspend();
    proxy.Resume();
    EXPECT_EQ(link.sent.size(), 1u) << "one stop, no request while still suspended";
    proxy.Resume();
    // Suspensions nest, so the second Resume is the one that requests. The list was not cleared
    // after the stop: 3 is that stop plus the two counted ranges.
    EXPECT_EQ(Sends(0x21), 3);
}

// The requested ranges are asked for again every 8 seconds, and not sooner.
// A meter window opens on the GUI thread: a new range that the link's pacing
// would hold for its pause is sent after the pause instead of holding the
// window for it.
TEST_F(MeterFixture, ARequestThatWouldPauseIsSentAfterThePauseWithoutWaiting)
{
    TMeterObserverProxy proxy(&link, nullptr);
    link.pacing = true;
    const uint8_t other[] = {0xF0, 0x43, 0x10, 0x3E, 0x11, 0x7F, 0xF7};
    // These 49 sends must themselves pass without a pause, or the pause count further down would
    // say nothing about the request.
    for (int i = 0; i < 49; ++i) // a burst: the next send would pause
        link.sendMIDI(other, int(sizeof other));
    ASSERT_EQ(link.pacingPauses, 0);
    proxy.CountRequest(true, 483, 2);
    proxy.requestRange(483, 2);
    EXPECT_EQ(link.pacingPauses, 0) << "the caller did not wait for the pause";
    EXPECT_EQ(Sends(0x21), 0);
    QElapsedTimer t;
    t.start();
    // The held request is sent from the event loop, so the test has to process events; the 5
    // seconds only bound the wait if it does not come.
    while (Sends(0x21) < 1 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(Sends(0x21), 1) << "sent after the pause";
    EXPECT_EQ(link.sent.back(), (std::vector<uint8_t> {0xF0, 0x43, 0x30, 0x3E, 0x11, 0x21, 1, 2, 0, 0, 16, 0xF7}));
    EXPECT_EQ(link.pacingPauses, 0);
}

TEST_F(MeterFixture, RangesAreRequestedAgainAfterEightSeconds)
{
    TMeterObserverProxy proxy(&link, nullptr);
    proxy.CountRequest(true, 483, 2);
    proxy.postMeterRequest();
    ASSERT_EQ(Sends(0x21), 1);
    QElapsedTimer t;
    t.start();
    // Ending 700 ms before the period leaves room for slow event handling, so a punctual repeat is
    // not mistaken for an early one.
    while (t.elapsed() < kMeterRequestMs - 700)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(Sends(0x21), 1) << "not before the 8 seconds";
    while (Sends(0x21) < 2 && t.elapsed() < kMeterRequestMs + 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(Sends(0x21), 2);
    EXPECT_EQ(link.sent.back(), (std::vector<uint8_t> {0xF0, 0x43, 0x30, 0x3E, 0x11, 0x21, 1, 2, 0, 0, 16, 0xF7}));
    proxy.Suspend();
    // Cleared after Suspend, because Sends would count its stop message as a request.
    link.sent.clear();
    t.restart();
    while (t.elapsed() < kMeterRequestMs + 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(Sends(0x21), 0) << "nothing is requested during a synchronisation";
}

// The screen updates run while readings come (from the receiving thread, as
// the event pusher delivers them) and sleep when they stop; offline nothing
// is requested.
TEST_F(MeterFixture, ScreenUpdatesFollowTheReadings)
{
    TMeterObserverProxy proxy(&link, nullptr);
    proxy.CountRequest(true, 482, 0);
    CMeterObserverElement* e = proxy.ObserverFor(ElemIdx::kMeterInput, 0, 3);
    int updates = 0;
    QObject::connect(&proxy, &TMeterObserverProxy::meterUpdate, [&] { ++updates; });
    auto runFor = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    proxy.postMeterRequest();
    runFor(3 * kMeterUpdateMs);
    // Taken after three periods, when an update for the reset state is over. The later checks
    // compare with this figure, not with zero.
    const int atRest = updates;
    EXPECT_LE(atRest, 1) << "the reset state shown once at most";
    runFor(5 * kMeterUpdateMs);
    EXPECT_EQ(updates, atRest) << "no updates without readings";

    std::atomic<bool> stop {false};
    // The thread uses proxy and stop by reference and must be joined before this scope ends; a
    // std::thread destroyed while joinable terminates the program. A check that returns early,
    // such as ASSERT_EQ, therefore does not belong before the join.
    std::thread console([&] {
        auto m = Meter({0, 0, 3, 77});
        while (!stop.load()) {
            proxy.receiveData(m.data(), int(m.size()));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    runFor(6 * kMeterUpdateMs);
    stop = true;
    console.join();
    EXPECT_GE(updates - atRest, 3) << "updates while readings come";
    EXPECT_EQ(e->Snapshot()[1], 77);
    runFor(3 * kMeterUpdateMs);
    const int after = updates;
    runFor(5 * kMeterUpdateMs);
    EXPECT_EQ(updates, after) << "the updates sleep once the readings stop";

    // Offline: no request; a reading wakes the sleeping updates again.
    link.isConnected = false;
    proxy.handleResetMeter(false);
    link.sent.clear();
    proxy.postMeterRequest();
    EXPECT_EQ(Sends(0x21), 0);
    auto m = Meter({0, 0, 3, 55});
    proxy.receiveData(m.data(), int(m.size()));
    runFor(3 * kMeterUpdateMs);
    EXPECT_EQ(e->Snapshot()[1], 55);
}

TEST_F(MeterFixture, SigmaBitsAndGainReduction)
{
    TMeterObserverProxy proxy(&link, nullptr);
    proxy.CountRequest(true, 514, 0);
    CMeterObserverElement* c0 = proxy.ObserverFor(ElemIdx::kMeterInputSigma, 0, 0);
    CMeterObserverElement* c1 = proxy.ObserverFor(ElemIdx::kMeterInputSigma, 0, 1);
    // The four reading bytes hold bits instead of levels, with channel 0 in the lowest bit of the
    // last byte. A set bit reads as 127, a clear one as 0.
    auto m = Meter({16, 0, 0, 0x00, 0x00, 0x00, 0x01});
    proxy.receiveData(m.data(), int(m.size()));
    EXPECT_EQ(c0->Level(), 127);
    EXPECT_EQ(c1->Level(), 0);

    CMeterObserverElement* gr = proxy.ObserverFor(ElemIdx::kMeterInput, 7, 0);
    ASSERT_TRUE(gr->Inverted());
    // An inverted meter starts at (63 << 8) | 127 = 16255, above any 7-bit reading, so the first
    // reading replaces it and after that the lower one wins: 40, 20, 30 leaves 20.
    EXPECT_EQ(gr->Level(), (63 << 8) | 127);
    for (uint8_t v : {40, 20, 30}) {
        auto d = Meter({0, 7, 0, v});
        proxy.receiveData(d.data(), int(d.size()));
    }
    EXPECT_EQ(gr->Level(), 20) << "follows the lowest level";
    // updateMeter moves the collected level into the snapshot and puts the level back to its
    // start, so a later reading of 30 would count again.
    gr->updateMeter();
    EXPECT_EQ(gr->Snapshot()[1], 20);
    EXPECT_EQ(gr->Level(), (63 << 8) | 127);

    // A truncated or foreign message changes nothing.
    CMeterObserverElement* in = proxy.ObserverFor(ElemIdx::kMeterInput, 0, 0);
    auto cut = Meter({0, 0, 0});
    // Three bytes stop inside the header; the whole message has its address but no reading.
    proxy.receiveData(cut.data(), 3);
    proxy.receiveData(cut.data(), int(cut.size()));
    EXPECT_EQ(in->Level(), 0);
    auto badType = Meter({40, 0, 0, 50});
    proxy.receiveData(badType.data(), int(badType.size()));
    EXPECT_EQ(in->Level(), 0);
}

// Answers a question with the escape choice that the caller passed, and a file question with an
// empty name, so no test waits for a user. inform keeps text, caption and icon at matching
// indexes.
class RecordingDialogs : public NS_Utilities::IUserDialogs_qarn3 {
public:
    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override { return {}; }
    int askButtons(QWidget*, Icon, const QString&, const QString&, const QStringList&, int, int esc) override
    {
        return esc;
    }
    QMessageBox::StandardButton askStandard(QWidget*, Icon, const QString&, const QString&,
                                            QMessageBox::StandardButtons, QMessageBox::StandardButton,
                                            QMessageBox::StandardButton e) override
    {
        return e;
    }
    void inform(QWidget*, Icon icon, const QString& caption, const QString& text) override
    {
        texts << text;
        captions << caption;
        icons << icon;
    }
    QStringList texts, captions;
    QList<Icon> icons;
};

struct VersionFixture : ::testing::Test {
    TLinkTestModel link;
    RecordingDialogs dialogs;
    NS_Utilities::IUserDialogs_qarn3* previous = nullptr;
    void SetUp() override
    {
        qarnTestApp();
        previous = NS_Utilities::setUserDialogs(&dialogs);
    }
    // The recording dialogs are a member of the fixture, so the earlier ones must be back in place
    // before it is destroyed.
    void TearDown() override { NS_Utilities::setUserDialogs(previous); }
    void RunFor(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

TEST_F(VersionFixture, Answers)
{
    struct Case {
        bool reply;
        quint32 answer;
        bool online;
        QString text;
    } cases[] = {{true, 0, true, QString()},
                 {true, 1, false, MemVersionInfo::FirmwareText()},
                 {false, 0, false, MemVersionInfo::NoReplyText()}};
    for (const Case& c : cases) {
        dialogs.texts.clear();
        // Two of the cases take the link offline, so both low bits are set again for each.
        link.online = 3;
        MemVersionInfo v(&link);
        v.StartCheck(30);
        if (c.reply) {
            v.SetReceived(true);
            v.SetAnswer(c.answer);
        }
        // The outcome is decided while the loop runs, so a reply has to be entered before this
        // call. The third case enters none.
        RunFor(80);
        EXPECT_EQ((link.online & 3) == 3, c.online);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(dialogs.texts.isEmpty());
        } else {
            ASSERT_EQ(dialogs.texts.size(), 1);
            EXPECT_EQ(dialogs.texts[0], c.text);
            EXPECT_EQ(dialogs.captions[0], QStringLiteral("QARN V3"));
            EXPECT_EQ(dialogs.icons[0], NS_Utilities::IUserDialogs_qarn3::Warning);
        }
    }
}

TEST_F(VersionFixture, OfflineBeforeTheCheckDoesNothingAndTextsAreKept)
{
    link.online = 3;
    MemVersionInfo v(&link);
    v.StartCheck(30);
    // With one of the two bits gone before the check ends, no dialog appears and online keeps the
    // value 1.
    link.online = 1; // the console stopped answering
    RunFor(80);
    EXPECT_TRUE(dialogs.texts.isEmpty());
    EXPECT_EQ(link.online, 1u);

    FirmVersionInfo f(&link);
    // Index 2 is refused with 0 and index 1 taken with 1; index 0, for which no text was set,
    // reads as 0. The blanks at the end of the text are kept.
    EXPECT_EQ(f.SetVersionText(2, QStringLiteral("V3.05   ")), 0);
    EXPECT_EQ(f.SetVersionText(1, QStringLiteral("V3.05   ")), 1);
    QString t;
    EXPECT_EQ(f.VersionText(0, &t), 0);
    EXPECT_EQ(f.VersionText(1, &t), 1);
    EXPECT_EQ(t, QStringLiteral("V3.05   "));
}

} // namespace
